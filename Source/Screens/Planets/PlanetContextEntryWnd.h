// One row of an orbit list: a few orbit slots, each a button framing the thumbnail of the ship in
// that slot. A click chooses the slot (its button stays pressed) and tells the owner with event
// 0x0428 and the slot number; a double click also asks the owner to launch with event 0x0429.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

constexpr uint32_t kOrbitSlotChosenEvent = 0x0428;
constexpr uint32_t kOrbitSlotLaunchEvent = 0x0429;

class CPlanetContextEntryWnd : public CCustomListBoxEntry {
public:
    // The row covers the orbit slots from firstSlot on, as many as its layout has slot buttons.
    CPlanetContextEntryWnd(CCustomListBox* list, MWin* owner, std::vector<EditFieldDef>* layoutCache,
                           int32_t firstSlot);
    ~CPlanetContextEntryWnd() override = default;

    int32_t GetFirstSlot() const { return m_firstSlot; }
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_buttons.size()); }
    bool HoldsSlot(int32_t slot) const { return slot >= m_firstSlot && slot < m_firstSlot + GetSlotCount(); }
    // Whether the control (a slot's button or picture) is one of the row's slots, and its orbit slot.
    bool IsSlot(uint32_t control) const;
    int32_t GetSlotIndex(uint32_t control) const;
    // The slot shows the picture cached under the name, enabled, its button shown and released;
    // ignored for a slot of another row.
    void SetSlot(int32_t slot, const char* imageName);
    // The slot empty: no picture, disabled, its button hidden.
    void ClearSlot(int32_t slot);
    void ClearAllSlots();
    // The tooltip of the slot at the position in this row and of its button.
    void SetSlotToolTip(int32_t position, const char* text);
    // Presses only that slot's button and tells the owner; the slot number.
    int32_t SelectSlot(uint32_t control);
    // Releases every slot button but the slot's.
    void UnlatchOtherSlots(int32_t slot);
    // The layout ID of the slot's button (tests find it on the screen).
    uint32_t SlotButtonId(int32_t slot) const;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    int32_t PositionOf(uint32_t control) const;

    int32_t m_firstSlot = 0;
    std::vector<uint32_t> m_buttons;
    std::vector<uint32_t> m_pictures;
};
