// The council vote popup.
#include "Screens/Diplomacy/DavudiVizuzidWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/Limits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Rules/DVIssue.h"
#include "Screens/Diplomacy/DavudiVizuzidEntryWnd.h"
#include "Shell/PlayerTint.h"
#include "Shell/ShellState.h"

#include "Window/BinkMovieWin.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PieChartWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Runs one council meeting from seating to verdict, with CCouncilMeeting holding the votes and
// choices and this window drawing them. Show builds a new meeting, seats it, draws an issue and
// fills the chart, rows, texts and voter panels in that order. Picks reach PickOption through
// OnEvent; the vote button first counts and then, on a second press, closes. The drawing methods
// branch on whether the meeting is counted, so they are called again after the count. Every route
// to hiding passes through SettleMeeting, which closes or drops a meeting still open.
constexpr const char* kCouncilTexts = "DavudiVizuzidWin";

// Adds one slice, splitting the packed colour into fractions of 255: 0x80FF0000 gives 1.0, 0.0 and
// 0.0 from the three lower bytes and about 0.5 from the top byte, which is passed last. A count of
// zero or less adds no slice but still rebuilds when asked, because the caller requests the
// rebuild only with its last slice.
void AddCouncilSlice(PieGraphWin* chart, int32_t votes, uint32_t colour, bool rebuild) {
    if (chart == nullptr || votes <= 0) {
        if (chart != nullptr && rebuild) {
            chart->Rebuild();
        }
        return;
    }
    chart->AddSlice(static_cast<uint32_t>(votes), static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                    static_cast<float>((colour >> 24) & 0xFF) / 255.0f, rebuild ? 1 : 0);
}

// Negative counts are shown as 0; cast straight to unsigned long they would print as huge numbers.
std::string CouncilVotesText(int32_t votes) {
    std::string text;
    FormatString(text, "%lu %s", static_cast<unsigned long>(votes < 0 ? 0 : votes), GameString(kCouncilTexts, "Votes"));
    return text;
}

// Layout controls for the voters are numbered from 0, so the stem "DV_Race_Logo_" with position 3
// gives "DV_Race_Logo_3".
std::string CouncilPanelName(const char* stem, int32_t position) {
    std::string name;
    FormatString(name, "%s%lu", stem, static_cast<unsigned long>(position));
    return name;
}
} // namespace

CDavudiVizuzidWnd::CDavudiVizuzidWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMovieWindowType(*controls);
    }
    SetName("DavudiVizuzidWnd");
    Hide(1);
}

CDavudiVizuzidWnd::~CDavudiVizuzidWnd() {
    // Torn down with its parent, the window has lost its list before this runs.
    if (m_list != nullptr && !HoldsWindow(*this, m_list)) {
        m_list = nullptr;
    }
    // The rows are deleted even when the list is gone, since they are tracked in m_rows.
    RemoveRows();
}

int32_t CDavudiVizuzidWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\DavudiVizuzidWnd.dxpack", "DV_Window_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtBack});
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("DV_Vote_ListBox")));
        if (m_list != nullptr) {
            // The list must not delete its entries, because RemoveRows does; otherwise each row
            // would be freed twice.
            m_list->SetOwnsEntries(0);
        }
        m_chart = dynamic_cast<PieGraphWin*>(GetField(GetObjId("DV_Player_Influance_Chart")));
        if (m_chart != nullptr) {
            m_chart->SetShaded(1);
        }
        SetFieldText(GetObjId("DV_Title"), GameString(kCouncilTexts, "DavudiVizuzid"));
        SetFieldText(GetObjId("DV_Leave_Button"), GameString(kCouncilTexts, "LeaveDV"));
        SetFieldHidden(GetObjId("DV_Leave_Button"), 1, 0);
    }
    return classEditFieldWin::Create();
}

// Returns null for an option that has no row, which includes those BuildRows skipped.
CDavudiVizuzidEntryWnd* CDavudiVizuzidWnd::GetRow(int32_t option) const {
    for (CDavudiVizuzidEntryWnd* row : m_rows) {
        if (row->GetOption() == option) {
            return row;
        }
    }
    return nullptr;
}

void CDavudiVizuzidWnd::ApplyTint() {
    // The flag is cleared only when tinting succeeded, so a failed attempt stays pending for a
    // later call.
    if (TintInPlayerColour(*this)) {
        SetTintPending(0);
    }
}

// Needs a seated meeting. The other voters are added without redrawing and the player last with a
// rebuild, so the chart is redrawn once even if the player has no votes.
void CDavudiVizuzidWnd::SeatChart() {
    if (m_chart != nullptr) {
        m_chart->Clear();
    }
    for (int32_t v = 0; v < m_meeting->GetVoterCount(); ++v) {
        const CouncilVoter& voter = m_meeting->GetVoter(v);
        if (const classCivilization* civ = GameView::Civ(voter.civilization)) {
            AddCouncilSlice(m_chart, voter.votes, civ->raceColor, false);
        }
    }
    const classCivilization* human = GameView::Civ(m_meeting->GetPlayer());
    AddCouncilSlice(m_chart, m_meeting->GetPlayerVotes(), human != nullptr ? human->raceColor : 0, true);
}

void CDavudiVizuzidWnd::Show() {
    if (IsCreated() == 0) {
        ApplyTint();
    }
    Create();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // Rows left from an earlier showing are removed before their meeting is replaced.
    RemoveRows();
    // The meeting seats and counts votes on the running galaxy.
    m_meeting = std::make_unique<CCouncilMeeting>(*GameActions::Galaxy());
    m_meeting->Seat(g_currentPlayer);
    SeatChart();
    if (!m_meeting->DrawIssue()) {
        // No issue could be put to the council this year: no meeting.
        DebugMessage("Davudi Vizuzid: no issue could be drawn; the council does not meet.");
        // The meeting is dropped before Hide, so that SettleMeeting finds nothing to close for a
        // council that never met.
        m_meeting.reset();
        Hide(0);
        return;
    }
    BuildRows();
    WriteTexts();
    if (const classCivilization* human = GameView::Player()) {
        const std::string logo = CivilizationLogoPicture(human);
        SetPictureFrame(GetObjId("DV_Player_Logo"), logo.empty() ? nullptr : logo.c_str());
        SetFieldText(GetObjId("DV_Player_Title"), human->displayName.c_str());
    }
    SetFieldText(GetObjId("DV_Player_Votes_Title"), CouncilVotesText(m_meeting->GetPlayerVotes()).c_str());
    UpdateVoterPanels();
    UpdateButton();
    InterfaceHooks().PlaySound("DavudiVizuzid");
    classEditFieldWin::Show();
}

void CDavudiVizuzidWnd::BuildRows() {
    if (m_list == nullptr) {
        return;
    }
    for (int32_t i = 0; i < m_meeting->GetOptionCount(); ++i) {
        const CouncilOption& option = m_meeting->GetOption(i);
        // Skipped options leave gaps, because each row keeps its index in the meeting: if option 1
        // is left out, the rows read A and C. PickOption and the verdict letter rely on that same
        // index, while the option's value is stored separately as entry data.
        if (option.value == -1 || option.text.empty()) {
            continue;
        }
        auto* row = new CDavudiVizuzidEntryWnd(m_list, &m_rowLayoutCache);
        row->Fill(option.text, i);
        row->SetEntryData(option.value);
        m_list->AppendEntry(row, 0, 1);
        m_rows.push_back(row);
    }
}

void CDavudiVizuzidWnd::RemoveRows() {
    if (m_list != nullptr) {
        // The list lets go of the rows before they are deleted, so it never holds pointers to
        // freed windows.
        m_list->RemoveAllEntries();
    }
    // The rows are no children of the list: the window owns them.
    for (CDavudiVizuzidEntryWnd* row : m_rows) {
        delete row;
    }
    m_rows.clear();
}

void CDavudiVizuzidWnd::WriteTexts() {
    SetFieldText(GetObjId("DV_Addendum_Title"), GameString(kCouncilTexts, "Addendum"));
    SetFieldFormattedText(GetObjId("DV_Addendum_FText"), m_meeting->GetQuestion().c_str());
    SetFieldText(GetObjId("DV_Vote_Title"), m_meeting->GetSubQuestion().c_str());
    SetFieldText(GetObjId("DV_Results_Title"), GameString(kCouncilTexts, "Verdict"));
    const int32_t winner = m_meeting->GetWinner();
    // Show calls this before the vote and PressVoteButton after it. Until the count is done and
    // has a winner, the result field holds the no-verdict text.
    if (!m_meeting->IsCounted() || winner < 0) {
        SetFieldFormattedText(GetObjId("DV_Results_Text"), GameString(kCouncilTexts, "NoVerdict"));
        return;
    }
    const CouncilOption& option = m_meeting->GetOption(winner);
    std::string time;
    // A winning option of value 0 gets no duration paragraph. For other values, 0 years in effect
    // selects the "forever" text and any other number is put into the time text.
    if (option.value != 0) {
        const int32_t years = m_meeting->GetIssue()->yearsInEffect;
        if (years != 0) {
            FormatString(time, GameString(kCouncilTexts, "TimeParagraph"), years);
        } else {
            time = GameString(kCouncilTexts, "ForeverParagraph");
        }
    }
    std::string verdict;
    // The translated text must take its arguments in this order: letter, option text, tally. A
    // winner of 2 is passed as the letter C.
    FormatString(verdict, GameString(kCouncilTexts, "VerdictParagraph"), 'A' + winner, option.text.c_str(),
                 m_meeting->GetWinningTally());
    std::string text;
    FormatString(text, "%s\n\n%s", verdict.c_str(), time.c_str());
    SetFieldFormattedText(GetObjId("DV_Results_Text"), text.c_str());
}

// Works in two modes. Before the count it fills each panel with colour, logo, name, votes and
// portrait; after the count it writes only the voter's choice and leaves the rest as it was.
// Positions without a panel in the layout are skipped, and those without a living civilization are
// hidden.
void CDavudiVizuzidWnd::UpdateVoterPanels() {
    for (int32_t p = 0; p < CCouncilMeeting::kMaxVoters; ++p) {
        const uint32_t container = GetObjId(CouncilPanelName("DV_Race_Container_", p).c_str());
        if (GetField(container) == nullptr) {
            continue;
        }
        const CouncilVoter& voter = m_meeting->GetVoter(p);
        const classCivilization* civ = voter.civilization >= 0 ? GameView::Civ(voter.civilization) : nullptr;
        if (!IsLiving(civ)) {
            SetFieldHidden(container, 1, 0);
            continue;
        }
        const uint32_t choiceId = GetObjId(CouncilPanelName("DV_Race_Votes_Value_", p).c_str());
        if (m_meeting->IsCounted()) {
            if (voter.choice < 0) {
                DebugMessage("Davudi Vizuzid: option voted for is invalid data.");
                continue;
            }
            std::string choice;
            FormatString(choice, "%c. %s", 'A' + voter.choice, m_meeting->GetOption(voter.choice).text.c_str());
            SetFieldText(choiceId, choice.c_str());
            continue;
        }
        SetFieldHidden(container, 0, 0);
        if (MWin* panel = GetField(container)) {
            // Forces the top byte to full, so 0x00336699 becomes 0xFF336699.
            panel->SetTint(civ->raceColor | 0xFF000000u);
        }
        const std::string logo = CivilizationLogoPicture(civ);
        SetPictureFrame(GetObjId(CouncilPanelName("DV_Race_Logo_", p).c_str()), logo.empty() ? nullptr : logo.c_str());
        SetFieldText(GetObjId(CouncilPanelName("DV_Race_Name_Title_", p).c_str()), civ->displayName.c_str());
        SetFieldText(GetObjId(CouncilPanelName("DV_Race_Votes_Title_", p).c_str()),
                     CouncilVotesText(voter.votes).c_str());
        // Clears the choice a previous meeting may have left in this panel.
        SetFieldText(choiceId, "");
        auto* movie = dynamic_cast<BinkMovieWin*>(GetField(GetObjId(CouncilPanelName("DV_Race_Portrait_", p).c_str())));
        if (movie == nullptr) {
            continue;
        }
        movie->Close();
        // Names come from race files players make: only plain names are opened.
        bool open = !civ->davudiVizuzidMovie.empty() && IsSafeDataPath(civ->davudiVizuzidMovie) &&
                    movie->Open(("Movies\\" + civ->davudiVizuzidMovie).c_str(), 30.0, 1, 0) == 0;
        if (!open && !civ->portrait.empty() && IsSafeDataPath(civ->portrait)) {
            open = movie->Open(civ->portrait.c_str(), 30.0, 1, 0) == 0;
        }
        if (open) {
            const uint32_t frames = movie->GetFrameCount();
            // Starts each portrait somewhere in the first half of its movie, so the leaders do not
            // all move in step. With 100 frames the result is 1 to 50; with 3 or fewer it is
            // always 1. Frame 1 needs no seek, and the seek position is one lower than the frame
            // number.
            const uint32_t frame =
                frames > 1 ? 1 + static_cast<uint32_t>(m_frames() % (frames / 2 > 0 ? frames / 2 : 1)) : 1;
            if (frame > 1) {
                movie->Seek(static_cast<int32_t>(frame - 1));
            }
        }
    }
}

void CDavudiVizuzidWnd::UpdateButton() {
    const uint32_t button = GetObjId("DV_Player_Vote_Button");
    // With no options there is nothing to submit: the button closes the meeting at once.
    const bool done = m_meeting == nullptr || m_meeting->IsCounted() || m_meeting->GetOptionCount() == 0;
    SetFieldText(button, GameString(kCouncilTexts, done ? "Done" : "Submit"));
    // Submit stays disabled until the player has a choice, -1 meaning none. The test of done comes
    // first because it also covers a null meeting, which must not be dereferenced here.
    SetFieldDisabled(button, !done && m_meeting->GetPlayerChoice() == -1 ? 1 : 0, 1);
}

void CDavudiVizuzidWnd::PickOption(int32_t option) {
    if (m_meeting == nullptr || m_meeting->IsCounted() || !m_meeting->Pick(option)) {
        return;
    }
    for (CDavudiVizuzidEntryWnd* row : m_rows) {
        // The choice is read back from the meeting and compared with every row, so the earlier
        // pick is unchecked in the same pass. A pick the meeting refuses returns above and leaves
        // the rows unchanged.
        row->SetChecked(row->GetOption() == m_meeting->GetPlayerChoice());
    }
    UpdateButton();
}

void CDavudiVizuzidWnd::PressVoteButton() {
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(1);
    }
    if (m_meeting == nullptr) {
        Hide(0);
        return;
    }
    if (!m_meeting->IsCounted() && m_meeting->GetOptionCount() > 0) {
        // The count has to come first: the sound compares the player's choice with the winner, and
        // the panels, texts and button all change with the counted state. With no options this
        // branch is skipped and the first press closes the window.
        m_meeting->Count();
        InterfaceHooks().PlaySound(m_meeting->GetPlayerChoice() == m_meeting->GetWinner() ? "XR2_WonVote"
                                                                                          : "XR2_LostVote");
        UpdateVoterPanels();
        WriteTexts();
        UpdateButton();
        return;
    }
    Close();
}

void CDavudiVizuzidWnd::Close() {
    // Does nothing if the window is already hidden and has no meeting; a hidden window that still
    // holds one goes on to close it.
    if (IsHiddenInTree() != 0 && m_meeting == nullptr) {
        return;
    }
    RemoveRows();
    // The council's music gives way: the event music fades out and the game's music returns.
    if (SoundManager* sound = Shell().sound.get()) {
        sound->SetEventMusicMode(true);
    }
    if (m_meeting != nullptr) {
        m_meeting->Close();
    }
    Hide(0);
}

int32_t CDavudiVizuzidWnd::Hide(int32_t alsoParent) {
    // Settling belongs here so that hiding from outside, without the vote button, also ends the
    // meeting. In the constructor's call there is no meeting yet and it returns at once.
    SettleMeeting();
    return classEditFieldWin::Hide(alsoParent);
}

void CDavudiVizuzidWnd::SettleMeeting() {
    if (m_meeting == nullptr || m_meeting->IsClosed()) {
        return;
    }
    RemoveRows();
    const classGalaxy* galaxy = GameView::Galaxy();
    // A meeting may only be closed into the galaxy it was built on, so the running galaxy is
    // compared with it first.
    if (galaxy != nullptr && m_meeting->IsOf(*galaxy)) {
        m_meeting->Close();
    } else {
        // The galaxy it sat in has gone (a game left or loaded): nothing to settle.
        m_meeting.reset();
    }
}

int32_t CDavudiVizuzidWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::MovieEnded || kind == wevent::MovieSkipped || kind == wevent::MouseMove ||
        kind == wevent::LeftClick) {
        return 1;
    }
    if (kind == kEventCouncilOptionPicked) {
        PickOption(static_cast<int32_t>(p1));
        return 0;
    }
    if (kind == wevent::EntryActivated && p2 != 0) {
        // A click anywhere on a row picks its option.
        if (auto* row = dynamic_cast<CDavudiVizuzidEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(p2))) {
            PickOption(row->GetOption());
        }
        return 0;
    }
    if (kind == wevent::RightClick) {
        if (m_chart != nullptr) {
            m_chart->Rebuild();
        }
        return 1;
    }
    // Both ids are cut to their low 16 bits, the part of the event code that carries the control.
    if (kind == wevent::ButtonClicked && (code & 0xFFFFu) == (GetObjId("DV_Player_Vote_Button") & 0xFFFFu)) {
        PressVoteButton();
        return 0;
    }
    (void)sender;
    return 0;
}
