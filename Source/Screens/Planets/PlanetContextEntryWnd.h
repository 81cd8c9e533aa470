// A piece of the planet side panel's orbit row: a few orbit slots, each the picture of the ship in
// it on a push button that stays latched while that ship is chosen. Entries follow one another in
// the row, each from the slot number after the last one's. The owner is told of a chosen slot and
// of a double-clicked one, with the slot number.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <vector>

constexpr uint32_t kOrbitSlotChosenEvent = 0x0428;
constexpr uint32_t kOrbitSlotDoubleClickedEvent = 0x0429;

class CPlanetContextEntryWnd : public CCustomListBoxEntry {
public:
    // The layout is read once into the cache and copied from it by later entries.
    CPlanetContextEntryWnd(CCustomListBox* list, MWin* owner, int32_t firstSlot,
                           std::vector<EditFieldDef>* layoutCache);
    ~CPlanetContextEntryWnd() override = default;

    int32_t GetFirstSlot() const { return m_firstSlot; }
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_pictures.size()); }
    bool HoldsSlot(int32_t slot) const { return slot >= m_firstSlot && slot < m_firstSlot + GetSlotCount(); }
    bool IsSlot(uint32_t controlId) const;
    // The orbit slot number of a slot's picture or button; 0 for another control.
    int32_t GetSlotIndex(uint32_t controlId) const;
    // Shows the picture in the slot (a slot number outside the entry is ignored) and lets it be
    // chosen; its button shows, not latched.
    void SetSlot(int32_t slot, const char* image);
    // The slot empty: no picture, not to be chosen, its button hidden.
    void ClearSlot(int32_t slot);
    void ClearAllSlots();
    // The tooltip of the slot at the position in this entry, on its picture and its button.
    void SetSlotToolTip(int32_t position, const char* text);
    // Latches only that slot's button and tells the owner; the slot number.
    int32_t SelectSlot(uint32_t controlId);
    void UnlatchOtherSlots(int32_t slot);
    // The slot's button (null outside the entry).
    MWin* GetSlotButton(int32_t slot) const;

    // A click on a slot chooses it; a double click chooses it and tells the owner so.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    int32_t PositionOf(uint32_t controlId) const;

    int32_t m_firstSlot = 0;
    // Layout IDs of the slots' pictures and of the buttons that frame them, in slot order.
    std::vector<uint32_t> m_pictures;
    std::vector<uint32_t> m_buttons;
};
