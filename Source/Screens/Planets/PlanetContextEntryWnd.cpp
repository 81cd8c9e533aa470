// A row of orbit slots.
#include "Screens/Planets/PlanetContextEntryWnd.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

CPlanetContextEntryWnd::CPlanetContextEntryWnd(CCustomListBox* list, MWin* owner,
                                               std::vector<EditFieldDef>* layoutCache, int32_t firstSlot)
    : CCustomListBoxEntry(list), m_firstSlot(firstSlot) {
    if (LoadLayout("screens\\PlanetContextEntryWnd.dxpack", 0, layoutCache) != 0) {
        DebugMessage("PlanetContextEntryWnd: cannot load screens\\PlanetContextEntryWnd.dxpack");
    }
    SetName("PlanetContextEntryWnd");
    if (MWin* back = FindByName("PlanetContext_Entry_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    SetOwner(owner);
    // The slots in layout order: each picture framed by its button.
    for (int32_t n = 1;; ++n) {
        MWin* button = FindByName(FormatText("PlanetContext_Slot_Button_%ld", n).c_str());
        MWin* picture = FindByName(FormatText("PlanetContext_Slot_Picture_%ld", n).c_str());
        if (button == nullptr || picture == nullptr) {
            break;
        }
        m_buttons.push_back(GetObjId(FormatText("PlanetContext_Slot_Button_%ld", n).c_str()));
        m_pictures.push_back(GetObjId(FormatText("PlanetContext_Slot_Picture_%ld", n).c_str()));
        if (auto* push = dynamic_cast<PushButtonWin*>(button)) {
            push->SetPushMode(0);
        }
    }
    ClearAllSlots();
}

int32_t CPlanetContextEntryWnd::PositionOf(uint32_t control) const {
    const uint32_t id = control & 0xFFFFu;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if ((m_buttons[i] & 0xFFFFu) == id || (m_pictures[i] & 0xFFFFu) == id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool CPlanetContextEntryWnd::IsSlot(uint32_t control) const {
    return PositionOf(control) >= 0;
}

int32_t CPlanetContextEntryWnd::GetSlotIndex(uint32_t control) const {
    const int32_t position = PositionOf(control);
    return position >= 0 ? m_firstSlot + position : 0;
}

uint32_t CPlanetContextEntryWnd::SlotButtonId(int32_t slot) const {
    return HoldsSlot(slot) ? m_buttons[static_cast<size_t>(slot - m_firstSlot)] : 0xFFFFu;
}

void CPlanetContextEntryWnd::SetSlot(int32_t slot, const char* imageName) {
    if (!HoldsSlot(slot)) {
        return;
    }
    const size_t position = static_cast<size_t>(slot - m_firstSlot);
    SetPictureFrameTexture(m_pictures[position], imageName, nullptr, 0, 0);
    SetFieldDisabled(m_pictures[position], 0, 1);
    SetFieldDisabled(m_buttons[position], 0, 1);
    SetFieldHidden(m_buttons[position], 0, 0);
    if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[position]))) {
        push->SetLatched(0);
    }
}

void CPlanetContextEntryWnd::ClearSlot(int32_t slot) {
    if (!HoldsSlot(slot)) {
        return;
    }
    const size_t position = static_cast<size_t>(slot - m_firstSlot);
    SetPictureFrame(m_pictures[position], nullptr);
    SetFieldDisabled(m_pictures[position], 1, 1);
    SetFieldDisabled(m_buttons[position], 1, 1);
    SetFieldHidden(m_buttons[position], 1, 0);
}

void CPlanetContextEntryWnd::ClearAllSlots() {
    for (int32_t position = 0; position < GetSlotCount(); ++position) {
        ClearSlot(m_firstSlot + position);
    }
}

void CPlanetContextEntryWnd::SetSlotToolTip(int32_t position, const char* text) {
    if (position < 0 || position >= GetSlotCount()) {
        return;
    }
    SetFieldToolTip(m_pictures[static_cast<size_t>(position)], text);
    SetFieldToolTip(m_buttons[static_cast<size_t>(position)], text);
}

int32_t CPlanetContextEntryWnd::SelectSlot(uint32_t control) {
    const int32_t position = PositionOf(control);
    if (position < 0) {
        return 0;
    }
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[static_cast<size_t>(i)]))) {
            push->SetLatched(i == position ? 1 : 0);
        }
    }
    const int32_t slot = m_firstSlot + position;
    NotifyOwner(EventCode(kOrbitSlotChosenEvent, 0), static_cast<EventParam>(slot), 0);
    return slot;
}

void CPlanetContextEntryWnd::UnlatchOtherSlots(int32_t slot) {
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        if (m_firstSlot + i == slot) {
            continue;
        }
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(m_buttons[static_cast<size_t>(i)]))) {
            push->SetLatched(0);
        }
    }
}

int32_t CPlanetContextEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t control = code & 0xFFFFu;
    if ((kind == wevent::LeftClick || kind == wevent::ButtonClicked) && IsSlot(control)) {
        SelectSlot(control);
    } else if ((kind == wevent::LeftDoubleClick || kind == wevent::ButtonDoubleClicked) && IsSlot(control)) {
        const int32_t slot = SelectSlot(control);
        NotifyOwner(EventCode(kOrbitSlotLaunchEvent, 0), static_cast<EventParam>(slot), 0);
    }
    return 1;
}
