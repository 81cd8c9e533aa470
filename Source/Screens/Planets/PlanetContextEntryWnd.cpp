// A piece of the planet side panel's orbit row.
#include "Screens/Planets/PlanetContextEntryWnd.h"

#include "Foundation/FormatString.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <string>

// Turns a run of orbit slots into pairs of picture and button and reports clicks on them to the
// owner window. The constructor collects the pairs into two parallel lists, so index i in both
// stands for slot m_firstSlot + i, and the other methods convert between control ID, position and
// slot number by that relation. The owner fills the slots with SetSlot and ClearSlot; clicks
// arrive in OnEvent and reach the owner through SelectSlot.
CPlanetContextEntryWnd::CPlanetContextEntryWnd(CCustomListBox* list, MWin* owner, int32_t firstSlot,
                                               std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list), m_firstSlot(firstSlot) {
    SetName("PlanetContextEntryWnd");
    LoadPackage(*this, "screens\\PlanetContextEntryWnd.dxpack", "PlanetContext_Entry_Back", {.cache = layoutCache});
    // The slots in layout order: each picture on the button that frames it.
    for (int32_t position = 0;; ++position) {
        // The layout decides how many slots the entry has: names are counted up from 0 until a
        // picture or its button is missing. With pairs 0, 1 and 3 the entry has two slots. Adding
        // both IDs together keeps the lists equally long, which PositionOf relies on.
        const std::string picture = FormatText("PlanetContext_Entry_Slot_%d", position);
        const std::string button = FormatText("PlanetContext_Entry_Slot_Button_%d", position);
        MWin* pictureWindow = FindByName(picture.c_str());
        if (pictureWindow == nullptr || FindByName(button.c_str()) == nullptr) {
            break;
        }
        // The button takes the clicks on its picture.
        pictureWindow->AddFlags(wflag::MouseTransparent);
        m_pictures.push_back(GetObjId(picture.c_str()));
        m_buttons.push_back(GetObjId(button.c_str()));
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons.back()))) {
            push->SetPushMode(0);
        }
    }
    SetOwner(owner);
    // The slots start out empty and cannot be chosen until SetSlot fills them.
    ClearAllSlots();
}

int32_t CPlanetContextEntryWnd::PositionOf(uint32_t controlId) const {
    // An event code carries the control in its low 16 bits only, so full layout IDs are cut to the
    // same width before comparing.
    const uint32_t id = controlId & 0xFFFF;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        if ((m_pictures[i] & 0xFFFF) == id || (m_buttons[i] & 0xFFFF) == id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool CPlanetContextEntryWnd::IsSlot(uint32_t controlId) const {
    return PositionOf(controlId) >= 0;
}

int32_t CPlanetContextEntryWnd::GetSlotIndex(uint32_t controlId) const {
    const int32_t position = PositionOf(controlId);
    // In an entry that starts at slot 4, position 2 is slot 6. The 0 for a foreign control is also
    // a real slot number in an entry that starts at 0; IsSlot tells the two apart.
    return position >= 0 ? m_firstSlot + position : 0;
}

MWin* CPlanetContextEntryWnd::GetSlotButton(int32_t slot) const {
    return HoldsSlot(slot) ? GetField(m_buttons[static_cast<size_t>(slot - m_firstSlot)]) : nullptr;
}

void CPlanetContextEntryWnd::SetSlot(int32_t slot, const char* image) {
    if (!HoldsSlot(slot)) {
        return;
    }
    const auto position = static_cast<size_t>(slot - m_firstSlot);
    // A thumbnail drawn on demand lives in the texture cache only.
    SetPictureFrameTexture(m_pictures[position], image != nullptr ? image : "", nullptr, 0, 0);
    SetFieldDisabled(m_pictures[position], 0, 0);
    SetFieldDisabled(m_buttons[position], 0, 1);
    SetFieldHidden(m_buttons[position], 0, 0);
    if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[position]))) {
        // A ship newly shown here must not take over the latch of the one shown before.
        push->SetLatched(0);
    }
}

void CPlanetContextEntryWnd::ClearSlot(int32_t slot) {
    if (!HoldsSlot(slot)) {
        return;
    }
    const auto position = static_cast<size_t>(slot - m_firstSlot);
    SetPictureFrame(m_pictures[position], "");
    SetFieldDisabled(m_pictures[position], 1, 0);
    SetFieldDisabled(m_buttons[position], 1, 1);
    SetFieldToolTip(m_buttons[position], "");
    SetFieldHidden(m_buttons[position], 1, 0);
}

void CPlanetContextEntryWnd::ClearAllSlots() {
    for (int32_t slot = m_firstSlot; slot < m_firstSlot + GetSlotCount(); ++slot) {
        ClearSlot(slot);
    }
}

// Takes a position within this entry, not a slot number as SetSlot does.
void CPlanetContextEntryWnd::SetSlotToolTip(int32_t position, const char* text) {
    if (position < 0 || position >= GetSlotCount()) {
        return;
    }
    SetFieldToolTip(m_pictures[static_cast<size_t>(position)], text);
    SetFieldToolTip(m_buttons[static_cast<size_t>(position)], text);
}

int32_t CPlanetContextEntryWnd::SelectSlot(uint32_t controlId) {
    const int32_t position = PositionOf(controlId);
    if (position < 0) {
        return 0;
    }
    // Reaches the buttons of this entry alone; the owner releases those of its other entries
    // through UnlatchOtherSlots.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[i]))) {
            push->SetLatched(static_cast<int32_t>(i) == position ? 1 : 0);
        }
    }
    const int32_t slot = m_firstSlot + position;
    NotifyOwner(EventCode(kOrbitSlotChosenEvent, 0), static_cast<EventParam>(slot), 0);
    return slot;
}

void CPlanetContextEntryWnd::UnlatchOtherSlots(int32_t slot) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // A slot held by another entry matches nothing here, so this entry releases all its
        // buttons. The owner can thus pass the same slot to each entry.
        if (m_firstSlot + static_cast<int32_t>(i) == slot) {
            continue;
        }
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[i]))) {
            push->SetLatched(0);
        }
    }
}

int32_t CPlanetContextEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFF;
    if (!IsSlot(control)) {
        return 0;
    }
    if (kind == wevent::ButtonClicked || kind == wevent::LeftClick) {
        SelectSlot(control);
    } else if (kind == wevent::ButtonDoubleClicked || kind == wevent::LeftDoubleClick) {
        // SelectSlot has already sent the chosen event, so the owner knows the slot before the
        // double click reaches it.
        const int32_t slot = SelectSlot(control);
        NotifyOwner(EventCode(kOrbitSlotDoubleClickedEvent, 0), static_cast<EventParam>(slot), 0);
    }
    return 1;
}
