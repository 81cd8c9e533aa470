// An option row of the council vote.
#include "Screens/Diplomacy/DavudiVizuzidEntryWnd.h"

#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"

#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

// Shows one voting option as a list row and reports clicks on it, without ever checking itself.
// Fill must run before a click can name the right option, since the index starts at -1; the vote
// window answers the notification by calling SetChecked on its rows.
CDavudiVizuzidEntryWnd::CDavudiVizuzidEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("DavudiVizuzidEntry");
    LoadPackage(*this, "screens\\DavudiVizuzidEntryWnd.dxpack", "DV_Vote_Entry_Back", {.cache = layoutCache});
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("DV_Vote_Checkbox")))) {
        box->SetPushMode(0);
    }
}

void CDavudiVizuzidEntryWnd::Fill(const std::string& text, int32_t option) {
    // Indexes 0 to 25 give A to Z, so option 2 shows C; anything outside that range shows a
    // question mark.
    const char letter[2] = {static_cast<char>(option >= 0 && option < 26 ? 'A' + option : '?'), '\0'};
    SetFieldText(GetObjId("DV_Vote_Entry_Letter"), letter);
    SetFieldText(GetObjId("DV_Vote_Entry_Title"), text.c_str());
    m_option = option;
}

void CDavudiVizuzidEntryWnd::SetChecked(bool checked) {
    m_checked = checked;
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("DV_Vote_Checkbox")))) {
        box->SetPushMode(checked ? 1 : 0);
        box->SetLatched(checked ? 1 : 0);
        box->OnStateChanged();
    }
}

int32_t CDavudiVizuzidEntryWnd::OnEvent(MWin*, uint32_t code, EventParam, EventParam) {
    if (EventKind(code) == wevent::ButtonClicked && GetField(GetObjId("DV_Vote_Checkbox")) != nullptr) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(3);
        }
        // A row already checked still plays the click but sends nothing, so clicking it cannot
        // undo the choice.
        if (!m_checked) {
            NotifyParent(EventCode(kEventCouncilOptionPicked), static_cast<EventParam>(m_option),
                         reinterpret_cast<EventParam>(this));
        }
    }
    return 1;
}
