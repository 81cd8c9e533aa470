// The quarterly report popup on a seeded game: the poll's order and exclusions, the report's
// texts, the report option and the advisor's report through the shell's popup queue.
#include "EmpireTestSupport.h"

#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Screens/Empire/QuarterlyWnd.h"
#include "Shell/FrontEndLink.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Window/ListBoxWin.h"

namespace {
// Ranks five seeded civilizations in CQuarterlyWnd's polls and checks the order, the list lines
// and the titles. SetUp makes each civilization eligible, and a test then takes some out or sets
// alignment scores before asking for a report. ShowReport fills both the poll and the list, while
// the static BuildPoll and GetPollValue need no window. The report option lives in the shell's
// preferences, where the check box changes it directly or through an installed front end. The last
// test takes the longer path: hook, popup queue, then window.
class QuarterlyWndTest : public EmpireScreenTest {
protected:
    // Slots 0 to 4; the tests address each of them by number.
    int32_t Civilizations() const override { return 5; }
    void SetUp() override {
        EmpireScreenTest::SetUp();
        // Everybody has met the player, with alignment scores the tests set.
        for (int32_t slot = 0; slot < 5; ++slot) {
            classCivilization* other = game->Galaxy().GetCivilization(slot);
            ASSERT_NE(other, nullptr) << slot;
            // Relations towards the player in slot 0. A 0 here means unmet and keeps a
            // civilization out of the polls.
            other->relations[0] = 5;
            other->civType = kCivTypeMajor;
        }
        report = std::make_unique<CQuarterlyWnd>(GetDesktopWindow());
        SetCreatedScreen("CQuarterlyWnd", report.get());
        ASSERT_EQ(report->CreateSprite(device.Get()), gfx::kOk);
        report->SetTintPending(1);
        report->ApplyTint();
    }
    void TearDown() override {
        // The report window closes while the base fixture's game and device still exist.
        CloseScreen(report);
        EmpireScreenTest::TearDown();
    }
    // Scores go to slots 0, 1, 2 and so on. A shorter list leaves the later slots as they were,
    // and a longer one would run into slots without a civilization.
    void SetAlignments(std::initializer_list<int32_t> scores) {
        int32_t slot = 0;
        for (int32_t score : scores) {
            game->Galaxy().GetCivilization(slot++)->alignmentScore = score;
        }
    }
    // Drops the values and keeps the slots in rank order, best first.
    std::vector<int32_t> PolledSlots() const {
        std::vector<int32_t> slots;
        for (const auto& [value, slot] : report->GetPoll()) {
            slots.push_back(slot);
        }
        return slots;
    }
    // Copies the texts, so they stay valid when the list is filled again.
    std::vector<std::string> ListLines() const {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < report->GetList()->GetItemCount(); ++i) {
            lines.emplace_back(report->GetList()->ColumnText(*report->GetList()->ItemAtIndex(i), 0));
        }
        return lines;
    }
    std::string Text(const char* control) const { return report->GetFieldText(report->GetObjId(control)); }

    std::unique_ptr<CQuarterlyWnd> report;
};

TEST_F(QuarterlyWndTest, EqualValuesEndInTheOrderTheExchangePassLeaves) {
    // Slot 4 takes no part: it has not met the player.
    game->Galaxy().GetCivilization(4)->relations[0] = 0;
    SetAlignments({5, 5, 3, 5, 90});
    report->ShowReport(5, "Title", "Text");
    // Slots 0, 1 and 3 tie at 5 and slot 2 trails with 3. A stable sort would give 0, 1, 3, 2; the
    // exchange pass swaps the first two, and this order is the one to keep.
    EXPECT_EQ(PolledSlots(), (std::vector<int32_t>{1, 0, 3, 2}));
    const std::vector<std::string> lines = ListLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1. " + game->Galaxy().GetCivilization(1)->displayName);
    EXPECT_EQ(lines[3], "4. " + game->Galaxy().GetCivilization(2)->displayName);
    // The title counts those polled, not the five in the galaxy. Slot 4 would have led with its
    // 90.
    EXPECT_EQ(Text("Quarterly_list_Title"), "Poll of 4: Most benevolent");
}

TEST_F(QuarterlyWndTest, TheRuthlessPollRanksTheLowestAlignmentFirst) {
    SetAlignments({40, 10, 70, 20, 55});
    CQuarterlyWnd::Poll poll;
    CQuarterlyWnd::BuildPoll(6, poll);
    ASSERT_EQ(poll.size(), 5u);
    // Kind 6 polls the negated score, so the usual highest-first order puts the lowest alignment
    // on top: -10 for slot 1 comes first and -70 for slot 2 last.
    EXPECT_EQ(poll[0], std::make_pair(-10, 1));
    EXPECT_EQ(poll[4], std::make_pair(-70, 2));
}

TEST_F(QuarterlyWndTest, DeadMonstrousAddedAndUnmetCivilizationsTakeNoPart) {
    classGalaxy& galaxy = game->Galaxy();
    // Each of the four slots gets just one reason to be left out, so every exclusion is tested by
    // itself.
    galaxy.GetCivilization(1)->dead = 1;
    galaxy.GetCivilization(2)->civType = kCivTypeMonsters;
    galaxy.GetCivilization(3)->raceID = 29;
    galaxy.GetCivilization(4)->relations[0] = 0;
    for (int32_t kind = 0; kind < CQuarterlyWnd::kPollKinds; ++kind) {
        for (int32_t slot = 1; slot < 5; ++slot) {
            EXPECT_EQ(CQuarterlyWnd::GetPollValue(kind, slot), CQuarterlyWnd::kNotPolled) << kind << " " << slot;
        }
        // The player itself always takes part.
        EXPECT_NE(CQuarterlyWnd::GetPollValue(kind, 0), CQuarterlyWnd::kNotPolled) << kind;
    }
    // Only slots 0 to 4 are seeded, so the lookup must answer with the marker instead of reading a
    // civilization.
    EXPECT_EQ(CQuarterlyWnd::GetPollValue(0, 7), CQuarterlyWnd::kNotPolled) << "an empty slot";
    report->ShowReport(3, nullptr, nullptr);
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"1. " + galaxy.GetCivilization(0)->displayName}));
    EXPECT_EQ(Text("Quarterly_list_Title"), "Poll of 1: Population");
}

TEST_F(QuarterlyWndTest, APollKindAboveEightRanksNobodyAndNullTextsKeepThePreviousOnes) {
    report->ShowReport(2, "Our standing", "All is well.");
    // Kind 9 is past the last poll. The call still empties the poll and list that kind 2 filled,
    // while the title stays.
    report->ShowReport(9, nullptr, nullptr);
    EXPECT_TRUE(report->GetPoll().empty());
    EXPECT_EQ(report->GetList()->GetItemCount(), 0);
    EXPECT_EQ(Text("Quarterly_Report_Title"), "Our standing");
    EXPECT_FALSE(capture->Contains("Poll9Title")) << "no text is asked for a poll that does not exist";
    const std::string title = Text("Quarterly_Diologue_Title");
    EXPECT_NE(title.find(std::to_string(game->Galaxy().year)), std::string::npos) << title;
    EXPECT_NE(title.find(game->Galaxy().GetMonthName(0)), std::string::npos) << title;
}

TEST_F(QuarterlyWndTest, TheBoxSwitchesTheReportsOffAndOnAndDoneHides) {
    report->Show();
    // Set before Refresh, which brings the box in line with the option; the first click then
    // switches it off.
    ShellPreferences().SetInt("GameOptions", "ShowQuarterlyReport", 1);
    report->Refresh();
    EXPECT_EQ(Click(*report, "Quarterly_Show_Checkbox"), 1);
    // The fallback is the opposite of the expected value, here and below, so an entry that was
    // never written fails the check.
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "ShowQuarterlyReport", 1), 0);
    EXPECT_EQ(Click(*report, "Quarterly_Show_Checkbox"), 1);
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "ShowQuarterlyReport", 0), 1);
    EXPECT_EQ(Click(*report, "Quarterly_Done_Button"), 1);
    EXPECT_NE(report->GetFlags() & wflag::Hidden, 0u);
}

// The box sets the option through the options screen, so that the options screen's own entry
// shows the new value; the front end here writes the setting as the options screen does.
TEST_F(QuarterlyWndTest, TheBoxSetsTheReportOptionThroughTheOptionsScreen) {
    struct OptionsFrontEnd : IFrontEndScreens {
        // Stands in for the options screen: it notes the call and writes the setting itself, then
        // reports it as done.
        bool SetGameOption(const char* section, const char* key, int32_t value) override {
            calls.push_back(std::string(section) + "/" + key + "=" + std::to_string(value));
            ShellPreferences().SetInt(section, key, value);
            return true;
        }
        std::vector<std::string> calls;
    } frontEnd;
    // The shell gets a pointer to a local object, so it is taken out again below before the object
    // goes out of scope.
    InstallFrontEndScreens(&frontEnd);
    report->Show();
    ShellPreferences().SetInt("GameOptions", "ShowQuarterlyReport", 1);
    report->Refresh();
    EXPECT_EQ(Click(*report, "Quarterly_Show_Checkbox"), 1);
    EXPECT_EQ(Click(*report, "Quarterly_Show_Checkbox"), 1);
    InstallFrontEndScreens(nullptr);
    // One call for each click, in order: off, then on.
    EXPECT_EQ(frontEnd.calls,
              (std::vector<std::string>{"GameOptions/ShowQuarterlyReport=0", "GameOptions/ShowQuarterlyReport=1"}));
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "ShowQuarterlyReport", 0), 1);
}

TEST_F(QuarterlyWndTest, TheYearlyStatusReachesTheReportThroughThePopupQueue) {
    // The queue has to exist before the hook is called, since the hook puts its request there.
    Shell().popups = std::make_unique<PopupManager>();
    SetAlignments({60, 30, 50, 20, 10});
    PopupHooks().QueueAdvisorPopup(5, "A Year in Space", "Each year your advisors will report.", "Gfx\\x.png");
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupQuarterly);
    // Queueing only stores the request; Update takes it up and shows the report.
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), report.get());
    EXPECT_EQ(report->GetFlags() & wflag::Hidden, 0u);
    EXPECT_EQ(Text("Quarterly_Report_Title"), "A Year in Space");
    // Scores 60, 30, 50, 20 and 10 ranked from the highest: slot 0, then 2, 1, 3 and 4.
    EXPECT_EQ(PolledSlots(), (std::vector<int32_t>{0, 2, 1, 3, 4}));
    ExpectCleanLog();
    WriteShot(*report, "QuarterlyWnd.png");
    // The queue still has the report as its current window, so it is emptied before TearDown
    // closes that window.
    Shell().popups->Clear(1);
    Shell().popups.reset();
}
} // namespace
