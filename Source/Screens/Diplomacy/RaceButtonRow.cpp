// The foreign affairs pages' row of race buttons.
#include "Screens/Diplomacy/RaceButtonRow.h"

#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Foundation/FormatString.h"

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"

#include <algorithm>

// Keeps a page's numbered race buttons in step with a list of civilization slots. Build wires the
// clicks, Fill stores the slots in m_slots and updates pictures and buttons, and a click looks its
// slot up there only when it happens, so refilling needs no rewiring. A slot of -1 marks a button
// without a civilization, which is how every button starts.
RaceButtonRow::RaceButtonRow(const char* prefix, int32_t buttons)
    : m_prefix(prefix), m_slots(static_cast<size_t>(std::max(buttons, 0)), -1) {}

std::string RaceButtonRow::ControlName(const char* kind, int32_t number) const {
    return FormatText("%s_Race_%s_%lu", m_prefix.c_str(), kind, static_cast<unsigned long>(number));
}

void RaceButtonRow::Build(classEditFieldWin& page, ClickTable& clicks, std::function<void(int32_t slot)> choose) {
    for (int32_t i = 0; i < Buttons(); ++i) {
        const std::string name = ControlName("Button", i + 1);
        // The handler captures this, so the row must stay at the same address for as long as
        // clicks can call it.
        clicks.Add(page, name.c_str(), [this, i, choose] {
            if (m_slots[static_cast<size_t>(i)] >= 0) {
                choose(m_slots[static_cast<size_t>(i)]);
            }
        });
        if (auto* button = dynamic_cast<PushButtonWin*>(page.GetField(page.GetObjId(name.c_str())))) {
            button->SetPushMode(0);
            button->SetChecked(0);
        }
    }
}

// Slots beyond the last button are dropped. With 15 buttons and 3 slots, buttons 4 to 15 get -1
// and are hidden.
void RaceButtonRow::Fill(classEditFieldWin& page, const std::vector<int32_t>& slots, int32_t chosen) {
    for (int32_t i = 0; i < Buttons(); ++i) {
        const bool listed = i < static_cast<int32_t>(slots.size());
        const int32_t slot = listed ? slots[static_cast<size_t>(i)] : -1;
        m_slots[static_cast<size_t>(i)] = slot;
        if (listed) {
            const std::string logo = CivilizationLogoPicture(GameView::Civ(slot));
            page.SetPictureFrame(page.GetObjId(ControlName("Image", i + 1).c_str()),
                                 logo.empty() ? nullptr : logo.c_str());
        }
        const uint32_t button = page.GetObjId(ControlName("Button", i + 1).c_str());
        page.SetFieldHidden(button, listed ? 0 : 1, 0);
        if (auto* push = dynamic_cast<PushButtonWin*>(page.GetField(button))) {
            // Without the listed test, a chosen value of -1 would match the -1 of every unused
            // button and check it.
            push->SetChecked(listed && slot == chosen ? 1 : 0);
        }
    }
}

int32_t RaceButtonRow::CivilizationOf(int32_t index) const {
    return index >= 0 && index < Buttons() ? m_slots[static_cast<size_t>(index)] : -1;
}
