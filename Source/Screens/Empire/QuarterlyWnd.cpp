// The quarterly report popup: its layout, the poll and the report option.
#include "Screens/Empire/QuarterlyWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Civs/Treaty.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MessageData.h"
#include "Shell/PlayerTint.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"

#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Shows a quarterly report with a ranking of the civilizations for one kind of poll. A popup
// record enters through TakePopupRecord, which hands its texts and poll kind to ShowReport; that
// creates the window if needed, has BuildPoll gather and sort the values from GetPollValue, and
// fills the list. The checkbox for further reports keeps no state of its own: a click changes the
// stored option and Refresh reads it back.
constexpr const char* kQuarterlyTexts = "YearlyStatsWin";
constexpr const char* kReportOptionSection = "GameOptions";
constexpr const char* kReportOption = "ShowQuarterlyReport";
// Civilizations that the galaxy's creation and its events add take no part in polls.
constexpr int32_t kUnpolledRaces[] = {26, 29, 30};
// Portraits come in alignment variants; this is the one the report shows.
constexpr int32_t kAlignmentPortrait = 1;

// Takes a non-const civilization because the figures are worked out by calls on it, which is why
// GetPollValue goes through GameActions here and not through its const view.
int32_t EconomyTotal(classCivilization& civ) {
    return civ.GetShareTreatyBonus(kTreatyShareEconomy) + civ.CalcTourismIncome() + civ.CalcTaxIncome() +
           civ.CalcTradeIncome();
}

bool ReportsShown() {
    // The 1 is the fallback, so reports count as shown until the option has been stored.
    return ShellPreferences().GetInt(kReportOptionSection, kReportOption, 1) != 0;
}
} // namespace

classEditFieldWin* CreateQuarterlyWnd(MWin* parent) {
    return new CQuarterlyWnd(parent);
}

CQuarterlyWnd::CQuarterlyWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("QuarterlyWnd");
    Hide(0);
}

int32_t CQuarterlyWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPopupLayout();
    return classEditFieldWin::Create();
}

void CQuarterlyWnd::LoadPopupLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the load, so that a nested call can't load the package again.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\QuarterlyWnd.dxpack", nullptr, {.tooltips = 1});
    FitWindowToBack(*this, "Quarterly_Window_Back");
    m_clicks.Resolve(*this, {{"Quarterly_Done_Button", [this] { Hide(1); }},
                             {"Quarterly_Show_Checkbox", [this] {
                                  // Through the options screen, whose entry for the option would show the old value.
                                  const int32_t value = ReportsShown() ? 0 : 1;
                                  // False means the options screen didn't take the change, so the
                                  // value is written straight to the preferences.
                                  if (!FrontEndScreens().SetGameOption(kReportOptionSection, kReportOption, value)) {
                                      ShellPreferences().SetInt(kReportOptionSection, kReportOption, value);
                                  }
                                  Refresh();
                              }}});
    // There may be no player yet at this point; ApplyTint sets the portrait again later.
    if (classCivilization* civ = GameActions::Player()) {
        SetPictureFrame(GetObjId("Quarterly_Desplay_Picture"), civ->GetPortraitImage(kAlignmentPortrait));
    }
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("Quarterly_ListBox")));
    if (m_list == nullptr) {
        _AssertMsg("Source\\Screens\\QuarterlyWnd", 106);
    } else {
        // The poll is read, not chosen from.
        m_list->SetInputBlocked(1);
    }
    m_checkbox = GetField(GetObjId("Quarterly_Show_Checkbox"));
    if (m_checkbox == nullptr) {
        _AssertMsg("Source\\Screens\\QuarterlyWnd", 121);
    }
    SetFieldText(GetObjId("Quarterly_Show_Title"), GameString(kQuarterlyTexts, "ShowReports"));
    SetFieldText(GetObjId("Quarterly_Done_Button"), GameString(kQuarterlyTexts, "Done"));
}

int32_t CQuarterlyWnd::GetPollValue(int32_t pollKind, int32_t slot) {
    const classGalaxy* galaxy = GameView::Galaxy();
    // The galaxy is checked before the slot is looked up, so without a galaxy every slot answers
    // kNotPolled and the poll stays empty.
    const classCivilization* civ = galaxy != nullptr ? GameView::Civ(slot) : nullptr;
    if (civ == nullptr || civ->IsDead() || civ->civType == kCivTypeMonsters || pollKind < 0 || pollKind >= kPollKinds) {
        return kNotPolled;
    }
    for (int32_t race : kUnpolledRaces) {
        if (civ->raceID == race) {
            return kNotPolled;
        }
    }
    // This test depends on the current player, so the same poll can rank different civilizations
    // for different players.
    if (civ->GetRelation(g_currentPlayer) == 0) {
        return kNotPolled;
    }
    switch (pollKind) {
    case 0:
        return GameActions::Civ(slot)->CalcMilitaryMight();
    case 1:
        return EconomyTotal(*GameActions::Civ(slot));
    case 2:
        return civ->GetAverageApproval();
    case 3:
        return civ->GetPopulation();
    case 4:
        return GameActions::Civ(slot)->CalcInfluence();
    case 5:
        return civ->alignmentScore;
    case 6:
        // Negated because BuildPoll puts the highest value first: scores of 80 and 20 become -80
        // and -20, and the civilization with 20 leads.
        return -civ->alignmentScore;
    case 7:
        return civ->industrySum;
    // Reached only by kinds from 8 up to kPollKinds - 1, as the range test above has turned the
    // others away.
    default:
        return GameActions::Civ(slot)->CalcTradeIncome();
    }
}

void CQuarterlyWnd::BuildPoll(int32_t pollKind, Poll& poll) {
    poll.clear();
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const int32_t value = GetPollValue(pollKind, slot);
        if (value != kNotPolled) {
            // The value goes first and the slot second; the sort compares only the value, and
            // ShowReport uses the slot to find the name.
            poll.emplace_back(value, slot);
        }
    }
    // The exchange pass: every pair (i, j) is swapped when j's value is below i's. Equal values end
    // in the order the pass leaves them (5, 5, 3, 5 in slots 0-3 ends as slots 1, 0, 3, 2).
    for (size_t i = 0; i < poll.size(); ++i) {
        // j has to start at 0, not i + 1, which with this comparison would put the lowest first.
        // For 10, 30, 20 the passes give 10, 30, 20, then 30, 10, 20, then 30, 20, 10: after pass
        // i the first i + 1 entries are in falling order.
        for (size_t j = 0; j < poll.size(); ++j) {
            if (poll[j].first < poll[i].first) {
                std::swap(poll[i], poll[j]);
            }
        }
    }
}

void CQuarterlyWnd::ShowReport(int32_t pollKind, const char* title, const char* text) {
    Create();
    const classGalaxy* galaxy = GameView::Galaxy();
    const char* screenTitle = GameString(kQuarterlyTexts, "ScreenTitle");
    // The text is a format for the month and year. If it is missing or empty, the title field is
    // left as it was.
    if (galaxy != nullptr && screenTitle != nullptr && screenTitle[0] != '\0') {
        const char* month = galaxy->GetMonthName(0);
        SetFieldText(GetObjId("Quarterly_Diologue_Title"),
                     FormatText(screenTitle, month != nullptr ? month : "", galaxy->year).c_str());
    }
    // A null title or text leaves the field with what it showed before, unlike an empty string,
    // which is written.
    if (title != nullptr) {
        SetFieldText(GetObjId("Quarterly_Report_Title"), title);
    }
    if (text != nullptr) {
        SetFieldFormattedText(GetObjId("Quarterly_Report_FText"), text);
    }
    BuildPoll(pollKind, m_poll);
    if (m_list != nullptr) {
        m_list->Clear();
        // Counts the rows added, not the poll's entries, so a skipped civilization leaves no gap
        // in the numbers. The row's value starts at 0 and the number shown at 1.
        int32_t rank = 0;
        for (const auto& [value, slot] : m_poll) {
            const classCivilization* civ = galaxy != nullptr ? GameView::Civ(slot) : nullptr;
            if (civ == nullptr) {
                _AssertMsg("Source\\Screens\\QuarterlyWnd", 199);
                continue;
            }
            const std::string line = FormatText(GameString(kQuarterlyTexts, "PollValue"), rank + 1, civ->displayName);
            m_list->AddItem(line.c_str(), rank, listplace::Last, 0, 0);
            ++rank;
        }
    }
    const std::string pollKey = FormatText("Poll%luTitle", static_cast<uint32_t>(pollKind));
    // The key is formatted for any kind, but looked up only for one in range; other kinds get an
    // empty name and so an empty title below.
    const char* pollName = pollKind >= 0 && pollKind < kPollKinds ? GameString(kQuarterlyTexts, pollKey.c_str()) : "";
    if (pollName != nullptr && pollName[0] != '\0') {
        SetFieldText(GetObjId("Quarterly_list_Title"),
                     FormatText(GameString(kQuarterlyTexts, "PollTitle"), static_cast<int32_t>(m_poll.size()), pollName)
                         .c_str());
    } else {
        // A poll without a name ranks nobody; its title says so rather than keeping the last one.
        SetFieldText(GetObjId("Quarterly_list_Title"), "");
    }
}

bool CQuarterlyWnd::TakePopupRecord(CMessageData* message, const PopupRequest& request) {
    if (message == nullptr) {
        return false;
    }
    ShowReport(request.Param, message->caption.c_str(), message->text.c_str());
    // Returning true means the message has been taken over and the caller must not use it again.
    // It is deleted only after ShowReport, whose arguments point into its strings. On a null
    // message nothing is shown and the answer is false.
    delete message;
    return true;
}

void CQuarterlyWnd::Refresh() {
    // The cast gives null for a missing checkbox as well as for a control of another type, so
    // neither needs a test of its own.
    if (auto* box = dynamic_cast<PushButtonWin*>(m_checkbox)) {
        box->SetLatched(ReportsShown() ? 1 : 0);
    }
    classEditFieldWin::Refresh();
}

void CQuarterlyWnd::ApplyTint() {
    // If the tint couldn't be applied, the pending flag stays set and the portrait is left alone,
    // so a later call can try again.
    if (!TintInPlayerColour(*this)) {
        return;
    }
    if (GameView::Player() != nullptr) {
        SetPictureFrame(GetObjId("Quarterly_Desplay_Picture"),
                        GameActions::Player()->GetPortraitImage(kAlignmentPortrait));
    }
    SetTintPending(0);
}

int32_t CQuarterlyWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerScreen(code);
}
