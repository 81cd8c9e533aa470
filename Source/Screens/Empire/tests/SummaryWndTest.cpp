// The end-of-game summary on a seeded computer game played to its end: the frame's tabs, the
// overview's title and story by end mode, the score tables' texts and the timeline graph, and
// the turn engine's request through the shell's popup queue.
#include "EmpireTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/Planet.h"
#include "Saves/Scenario.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/GraphWnd.h"
#include "Screens/Empire/SummaryEpicWnd.h"
#include "Screens/Empire/SummaryGraphWnd.h"
#include "Screens/Empire/SummaryOverviewWnd.h"
#include "Screens/Empire/SummaryTableWnd.h"
#include "Screens/Empire/SummaryWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/PropertyPageWnd.h"
#include "Shell/ShellTurnHooks.h"
#include "Turn/StoryGenerator.h"
#include "Window/PushButtonWin.h"

#include <cstdio>

namespace {
// Opens CSummaryWnd on a seeded game whose end mode and winner slot the tests set by hand. The
// title, story, table texts and scores come from static functions and are checked without showing
// the window; the derived fixtures add a scenario, a game played to its end, or more
// civilizations. Showing the window opens the overview page, and the tabs then switch pages, each
// with its own controls. The story text is kept from one call to the next, so the order of the end
// modes within a test matters.
class SummaryWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        EmpireScreenTest::SetUp();
        summary = std::make_unique<CSummaryWnd>(GetDesktopWindow());
        SetCreatedScreen("CSummaryWnd", summary.get());
        ASSERT_EQ(summary->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // The window closes before the popup queue and the base fixture's game go.
        CloseScreen(summary);
        Shell().popups.reset();
        EmpireScreenTest::TearDown();
    }
    // Takes the window as an argument because control ids are looked up in the page that owns
    // them, not in the frame.
    std::string Text(classEditFieldWin& window, const char* control) const {
        return window.GetFieldText(window.GetObjId(control));
    }
    // A page without a tab button reads as not latched.
    bool Latched(int32_t page) const {
        auto* button = dynamic_cast<PushButtonWin*>(summary->GetField(summary->TabButtonId(page)));
        return button != nullptr && button->IsChecked() != 0;
    }
    // Only for the pages from kSummary to kSocial; the cast gives null for the others, and the
    // result is used unchecked.
    CSummaryTableWnd& Table(int32_t page) { return *dynamic_cast<CSummaryTableWnd*>(summary->GetPage(page)); }

    std::unique_ptr<CSummaryWnd> summary;
};

TEST_F(SummaryWndTest, TheTitleFollowsTheEndMode) {
    // A null key marks a mode that has no title.
    struct Case {
        int32_t mode;
        bool winner;
        const char* key;
    };
    // The winner flag decides only for mode 10, which is therefore listed with both values; the
    // other modes fix the title by themselves.
    const Case cases[] = {
        {1, false, "Victory"},  {2, false, "Victory"},  {4, false, "Victory"}, {6, false, "Victory"},
        {12, false, "Victory"}, {30, false, "Victory"}, {3, false, "Defeat"},  {5, false, "Defeat"},
        {7, false, "Defeat"},   {13, false, "Defeat"},  {29, false, "Defeat"}, {10, true, "Victory"},
        {10, false, "Defeat"},  {0, false, nullptr},    {8, false, nullptr},   {31, false, nullptr},
        {33, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* key = CSummaryOverviewWnd::TitleKeyOfEndMode(c.mode, c.winner);
        // This comparison takes two null pointers as equal, so the modes without a title need no
        // branch of their own.
        EXPECT_STREQ(key, c.key) << c.mode << " " << c.winner;
    }
}

TEST_F(SummaryWndTest, ADefeatNamesTheWinnerAndAVictoryThePlayer) {
    classGalaxy& galaxy = game->Galaxy();
    classCivilization* rival = galaxy.GetCivilization(1);
    ASSERT_NE(rival, nullptr);
    // Names the player chose are text, never formats.
    civ->displayName = "Free %s %n Worlds";
    galaxy.endMode = 3;
    galaxy.winnerSlot = 1;
    std::string story = CSummaryOverviewWnd::BuildStoryText();
    EXPECT_NE(story.find(rival->displayName), std::string::npos) << story;
    // The defeat is told about the winner in slot 1, so the player's name must not turn up at all.
    EXPECT_EQ(story.find(civ->displayName), std::string::npos) << story;
    galaxy.endMode = 1;
    galaxy.winnerSlot = 0;
    story = CSummaryOverviewWnd::BuildStoryText();
    EXPECT_NE(story.find("Free %s %n Worlds"), std::string::npos) << story;
    EXPECT_NE(story.find(civ->raceLeader), std::string::npos) << story;
    // A mode without a story keeps the last one.
    galaxy.endMode = 8;
    // The text of the last mode that had a story survives between calls, so the result here
    // depends on the call with mode 1 above.
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), story);
    // Mode 27's text stands as it is, a "%" included.
    GameStrings().SetString("SummaryOverviewWnd", "StoryTerrorStarSuicide", "100% of them are gone, %s.");
    galaxy.endMode = 27;
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), "100% of them are gone, %s.");
    // A winner slot without a civilization names "?".
    galaxy.endMode = 7;
    galaxy.winnerSlot = 9;
    // Slot 9 is past the seeded civilizations, so there is no name or leader to read.
    EXPECT_NE(CSummaryOverviewWnd::BuildStoryText().find('?'), std::string::npos);
}

// A small scenario file whose own end texts the overview tells: leader, name, name.
class ScenarioSummaryTest : public SummaryWndTest {
protected:
    void SetUp() override {
        SummaryWndTest::SetUp();
        // In the file "|" stands for a line break and "%%" for a single percent sign.
        folder.Write("Holdout.xr2scenario", "[INFO]\nVersion=2\nTitle=Holdout\n"
                                            "Victory=%s kept the %s alive.|The %s endure.\n"
                                            "Defeat=%s could not save the %s; 100%% of the %s are gone.\n");
        scenario = new CScenario;
        // The fixture holds its own reference for the whole test and gives it back in TearDown.
        scenario->AddRef();
        scenario->LoadDefinition(folder.File("Holdout.xr2scenario"));
        game->Galaxy().scenario = scenario;
    }
    void TearDown() override {
        // Cleared before the release, so the galaxy does not point to a freed scenario while the
        // base fixture shuts down.
        game->Galaxy().scenario = nullptr;
        scenario->Release();
        SummaryWndTest::TearDown();
    }
    TempFolder folder;
    CScenario* scenario = nullptr;
};

TEST_F(ScenarioSummaryTest, AScenarioTellsItsOwnVictoryOrDefeatWhateverTheMode) {
    classGalaxy& galaxy = game->Galaxy();
    // The break is already turned into a new line when the file is loaded, while the "%s" places
    // are filled only when the story is built.
    ASSERT_EQ(scenario->GetVictoryText(), "%s kept the %s alive.\nThe %s endure.");
    // Names the player chose are text, never formats.
    civ->displayName = "Free %s %n Worlds";
    const std::string victory = civ->raceLeader + " kept the Free %s %n Worlds alive.\nThe Free %s %n Worlds endure.";
    // Modes 1 and 12 are victories outside the scenario's own pair, and still the scenario's text
    // replaces theirs.
    for (int32_t mode : {14, 12, 1, 28}) {
        galaxy.endMode = mode;
        galaxy.winnerSlot = 0;
        EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), victory) << mode;
    }
    // A defeat: the scenario's defeat text, naming the player when nobody holds the winner slot,
    // else the winner.
    galaxy.endMode = 13;
    galaxy.winnerSlot = -1;
    // "100%%" becomes "100%", so these texts are formatted, while the "%s" and "%n" inside the
    // player's name pass through as plain characters.
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(),
              civ->raceLeader + " could not save the Free %s %n Worlds; 100% of the Free %s %n Worlds are gone.");
    classCivilization* rival = galaxy.GetCivilization(1);
    ASSERT_NE(rival, nullptr);
    galaxy.endMode = 3;
    galaxy.winnerSlot = 1;
    // With slot 1 as the winner, the same sentence names the rival's leader and civilization
    // instead of the player's.
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), rival->raceLeader + " could not save the " + rival->displayName +
                                                         "; 100% of the " + rival->displayName + " are gone.");

    // The overview page shows it under the mode's title.
    galaxy.endMode = 14;
    galaxy.winnerSlot = 0;
    // From here on the text is read from the page's controls and no longer from the function.
    summary->SetTintPending(1);
    summary->SetPopup(1);
    summary->Show();
    auto& overview = *summary->GetPage(CSummaryWnd::kOverview);
    EXPECT_EQ(Text(overview, "Summary_OverView_Title"), "Victory");
    EXPECT_EQ(Text(overview, "Summary_OverView_Text"), victory);
    ExpectCleanLog();
    WriteShot(*summary, "SummaryWnd_scenario.png");
}

TEST_F(SummaryWndTest, ScenarioModesWithoutAScenarioTellADefeatOrAVictory) {
    classGalaxy& galaxy = game->Galaxy();
    // With a scenario set, its own text would replace the ones tested here.
    ASSERT_EQ(galaxy.scenario, nullptr);
    galaxy.winnerSlot = -1;
    galaxy.endMode = 13;
    const std::string defeat = CSummaryOverviewWnd::BuildStoryText();
    // These built-in texts take the civilization's name first and the leader second, the reverse
    // of a scenario file's order.
    EXPECT_EQ(defeat,
              FormatText(GameString("SummaryOverviewWnd", "StoryScenarioDefeat"), civ->displayName, civ->raceLeader));
    EXPECT_NE(defeat.find(civ->displayName), std::string::npos) << defeat;
    EXPECT_STREQ(CSummaryOverviewWnd::TitleKeyOfEndMode(13, false), "Defeat");
    galaxy.endMode = 14;
    galaxy.winnerSlot = 0;
    const std::string victory = CSummaryOverviewWnd::BuildStoryText();
    EXPECT_EQ(victory,
              FormatText(GameString("SummaryOverviewWnd", "StoryScenarioVictory"), civ->displayName, civ->raceLeader));
    EXPECT_NE(victory.find(civ->raceLeader), std::string::npos) << victory;
    EXPECT_STREQ(CSummaryOverviewWnd::TitleKeyOfEndMode(14, false), "Victory");
    // The other condition modes follow the same rule; past them a mode without a story keeps the last.
    galaxy.endMode = 25;
    // Mode 25 tells the same defeat as 13, and mode 26 the same victory as 14. The winner slot is
    // 0 now and was -1 for the first defeat, yet the player is named both times.
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), defeat);
    galaxy.endMode = 26;
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), victory);
    galaxy.endMode = 31;
    // Mode 31 has no story, so the victory of mode 26 just before it remains.
    EXPECT_EQ(CSummaryOverviewWnd::BuildStoryText(), victory);
}

TEST_F(SummaryWndTest, TheTablesFormatTheStoredFigures) {
    classGalaxy& galaxy = game->Galaxy();
    // From 1000 million on the text changes to billions and drops the rest: 1500 / 1000 gives 1.
    // One less than 1000 still reads as millions.
    EXPECT_EQ(CSummaryTableWnd::SoldiersText(1500), "1 billion soldiers");
    EXPECT_EQ(CSummaryTableWnd::SoldiersText(999), "999 million soldiers");
    EXPECT_EQ(CSummaryTableWnd::SoldiersText(1000), "1 billion soldiers");
    classPlanet* capital = civ->GetCapitalPlanet(0);
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(CSummaryTableWnd::PlanetText(galaxy, capital->GetId()), capital->GetName());
    // Negative ids, ids past the planet count, and 5000 and 5001 all read as no planet.
    for (int32_t id : {-1, 5000, 5001, galaxy.planetCount + 10}) {
        EXPECT_EQ(CSummaryTableWnd::PlanetText(galaxy, id), "None") << id;
    }
    // Modes 3, 7 and 29 are turned into 1, 2 and 28 for the scoring; a mode such as 5, with no
    // entry of its own, passes unchanged.
    EXPECT_EQ(CSummaryTableWnd::MappedEndMode(3), 1);
    EXPECT_EQ(CSummaryTableWnd::MappedEndMode(7), 2);
    EXPECT_EQ(CSummaryTableWnd::MappedEndMode(29), 28);
    EXPECT_EQ(CSummaryTableWnd::MappedEndMode(5), 5);

    civ->summaryRecords.averageNetIncome = -12;
    civ->summaryRecords.averageTaxRate = -3;
    civ->summaryRecords.cashLost = 250;
    civ->summaryRecords.bestNetIncomeMonth = "March";
    civ->summaryRecords.bestNetIncomeDate = 2231;
    // Table mode 3 is the economy and mode 1 the technology: the page number less kSummary.
    const CSummaryTableWnd::RowTexts economy = CSummaryTableWnd::BuildRowTexts(3, galaxy, *civ);
    EXPECT_EQ(economy[0], "-12 bc a month");
    // Month and year are stored in separate fields and joined into one cell.
    EXPECT_EQ(economy[1], "March 2231");
    EXPECT_EQ(economy[3], "-3%");
    civ->summaryRecords.techsResearched = 14;
    civ->summaryRecords.longestResearchName = "Hyper %s Drive";
    civ->summaryRecords.mostProductivePlanet = -1;
    const CSummaryTableWnd::RowTexts technology = CSummaryTableWnd::BuildRowTexts(1, galaxy, *civ);
    EXPECT_EQ(technology[0], "14 techs");
    // The stored name is put in as text; its "%s" must not be filled in.
    EXPECT_EQ(technology[2], "Hyper %s Drive");
    EXPECT_EQ(technology[3], "None");
    // There is no table for mode 7, so its cells stay empty.
    EXPECT_EQ(CSummaryTableWnd::BuildRowTexts(7, galaxy, *civ)[0], "");
}

TEST_F(SummaryWndTest, TheOverallScoreMapsALossForEveryoneButTheHumanWinner) {
    classGalaxy& galaxy = game->Galaxy();
    galaxy.turn = 20;
    for (int32_t slot = 0; slot < 3; ++slot) {
        // Equal counters for all three, so a difference in score cannot come from them.
        galaxy.GetCivilization(slot)->scoreCounters = {400, 300, 200, 100};
    }
    galaxy.endMode = 3;
    galaxy.winnerSlot = 1;
    // The player lost in mode 3, which counts as mode 1 in the score.
    EXPECT_EQ(CSummaryTableWnd::OverallScore(galaxy, 0), galaxy.CalcScore(0, 1, nullptr));
    // Slot 1 won, but it is not the human player, so its mode is mapped just like the loser's.
    EXPECT_EQ(CSummaryTableWnd::OverallScore(galaxy, 1), galaxy.CalcScore(1, 1, nullptr));
    galaxy.endMode = 1;
    galaxy.winnerSlot = 0;
    EXPECT_EQ(CSummaryTableWnd::OverallScore(galaxy, 0), galaxy.CalcScore(0, 1, nullptr));
    // The category scores are the counters' turn averages in the score's hundreds.
    EXPECT_EQ(CSummaryTableWnd::CategoryScore(galaxy, *civ, 0), 1900u);
    EXPECT_EQ(CSummaryTableWnd::CategoryScore(galaxy, *civ, 3), 400u);
    // There are four counters, 0 to 3; a category past them scores 0.
    EXPECT_EQ(CSummaryTableWnd::CategoryScore(galaxy, *civ, 4), 0u);
}

// The overall score is the galaxy's score of the game, not the sum of the category scores beside
// it (they are turn averages of their own counters): its heading on the scores page says so in its
// tooltip, and the other pages' last heading carries none.
TEST_F(SummaryWndTest, TheOverallScoresHeadingTellsItIsNotTheColumnsSum) {
    summary->SetTintPending(1);
    summary->SetPopup(1);
    summary->Show();
    ASSERT_TRUE(ClickControl(*summary, summary->TabButtonId(CSummaryWnd::kSummary)));
    // Columns count from 0, so this is the fifth heading, the one over the total.
    MWin* heading =
        Table(CSummaryWnd::kSummary).GetField(Table(CSummaryWnd::kSummary).GetObjId("Summary_Table_Collum_Title_4"));
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(heading->GetToolTip(), nullptr);
    EXPECT_NE(std::string(heading->GetToolTip()).find("Not the sum"), std::string::npos) << heading->GetToolTip();
    ASSERT_TRUE(ClickControl(*summary, summary->TabButtonId(CSummaryWnd::kTechnology)));
    MWin* other = Table(CSummaryWnd::kTechnology)
                      .GetField(Table(CSummaryWnd::kTechnology).GetObjId("Summary_Table_Collum_Title_4"));
    ASSERT_NE(other, nullptr);
    // No tooltip can mean a null pointer or an empty text; both are accepted.
    EXPECT_TRUE(other->GetToolTip() == nullptr || *other->GetToolTip() == '\0');
    ExpectCleanLog();
}

// The seeded computer game played until its turn limit ends it.
class EndedGameSummaryTest : public SummaryWndTest {
protected:
    void PlayBeforeTheShell() override {
        classGalaxy& galaxy = game->Galaxy();
        // The limit of 16 is well below the 40 asked for next, so the limit ends the game and not
        // the call's own target.
        galaxy.computerTestTurnLimit = 16;
        game->PlayUntilTurn(40, 2000000);
        // Tells a game that ended at its limit from one that stopped for another reason; the tests
        // below need an ended game.
        ASSERT_EQ(galaxy.endMode, kEndModeComputerTestTurnLimit) << "turn " << galaxy.turn;
        ASSERT_GE(galaxy.turn, 16);
    }
};

TEST_F(EndedGameSummaryTest, TheSummaryOfAnEndedGameShowsEveryPage) {
    classGalaxy& galaxy = game->Galaxy();
    // The computer game ends at its limit; the player's story is told as a lost quick game.
    galaxy.endMode = 3;
    galaxy.winnerSlot = 1;
    // Marked dead only now, to show that the tables keep the row of a civilization that is gone.
    galaxy.GetCivilization(2)->dead = 1;
    // A game may have no story generator, so the epic's text is built here and compared further
    // down only when there is one.
    if (galaxy.storyGenerator != nullptr) {
        galaxy.storyGenerator->BuildEpic("SummaryTestEpic");
    }
    summary->SetTintPending(1);
    summary->SetPopup(1);
    summary->Show();
    EXPECT_EQ(summary->GetCurrentPage(), CSummaryWnd::kOverview);
    EXPECT_TRUE(Latched(CSummaryWnd::kOverview));
    auto& overview = *summary->GetPage(CSummaryWnd::kOverview);
    EXPECT_EQ(summary->GetPageContainer()->GetActivePage(), &overview);
    EXPECT_EQ(Text(overview, "Summary_OverView_Title"), "Defeat");
    EXPECT_NE(Text(overview, "Summary_OverView_Score_Title").find("Total score:"), std::string::npos);
    WriteShot(*summary, "SummaryWnd_overview.png");

    // Indexed by page number. The overview's place is never read, because its shot is taken above
    // and the loop starts at kSummary.
    const char* const shots[CSummaryWnd::kPages] = {"",
                                                    "SummaryWnd_scores.png",
                                                    "SummaryWnd_technology.png",
                                                    "SummaryWnd_military.png",
                                                    "SummaryWnd_economy.png",
                                                    "SummaryWnd_society.png",
                                                    "SummaryWnd_timeline.png",
                                                    "SummaryWnd_epic.png"};
    for (int32_t page = CSummaryWnd::kSummary; page < CSummaryWnd::kPages; ++page) {
        EXPECT_TRUE(ClickControl(*summary, summary->TabButtonId(page)));
        EXPECT_EQ(summary->GetCurrentPage(), page);
        for (int32_t other = 0; other < CSummaryWnd::kPages; ++other) {
            // Just one tab is latched at a time: the new one goes down and the one before it comes
            // up.
            EXPECT_EQ(Latched(other), other == page) << page << " " << other;
        }
        EXPECT_EQ(summary->GetPageContainer()->GetActivePage(), summary->GetPage(page));
        EXPECT_EQ(summary->GetPage(page)->GetFlags() & wflag::Hidden, 0u);
        WriteShot(*summary, shots[page]);
    }
    // The tables: one row per civilization in slot order, the dead one kept.
    for (int32_t page = CSummaryWnd::kSummary; page <= CSummaryWnd::kSocial; ++page) {
        ASSERT_NE(Table(page).GetList(), nullptr);
        ASSERT_EQ(Table(page).GetList()->GetEntryCount(), 3) << page;
        EXPECT_EQ(Table(page).GetTableMode(), page - CSummaryWnd::kSummary);
    }
    const CSummaryTableWnd::RowTexts first = CSummaryTableWnd::BuildRowTexts(0, galaxy, *civ);
    // The shown cell must match what the static builder gives for the same civilization, so the
    // window adds nothing of its own.
    EXPECT_EQ(Table(CSummaryWnd::kSummary).GetRow(0)->GetColumnText(4), first[4]);
    // Every empire that researched over the game shows a technology score, and each shows a total.
    for (int32_t slot = 0; slot < 3; ++slot) {
        const classCivilization* row = galaxy.GetCivilization(slot);
        ASSERT_NE(row, nullptr);
        int32_t researched = 0;
        // Counts from turn 1 and leaves out the current turn.
        for (int32_t turn = 1; turn < galaxy.turn; ++turn) {
            researched += row->history[3][static_cast<size_t>(turn)] > 0 ? 1 : 0;
        }
        const std::string technology = Table(CSummaryWnd::kSummary).GetRow(slot)->GetColumnText(1);
        const std::string total = Table(CSummaryWnd::kSummary).GetRow(slot)->GetColumnText(4);
        std::printf("[ summary ] slot %d: %d turns of research; technology %s, total %s\n", slot, researched,
                    technology.c_str(), total.c_str());
        // Scores are averages cut to whole numbers, so an empire that researched only now and then
        // may rightly show 0. The check covers those with research in more than half of the turns:
        // at turn 16, nine or more.
        if (researched > galaxy.turn / 2) {
            EXPECT_NE(technology, "0 pts") << "slot " << slot;
            EXPECT_NE(total, "0 pts") << "slot " << slot;
        }
    }
    EXPECT_EQ(Text(Table(CSummaryWnd::kMilitary), "Summary_Table_Collum_Title_3"), "Soldiers killed");
    // The timeline: every civilization a line of turn count + 1 points, three logos.
    auto& timeline = *dynamic_cast<CSummaryGraphWnd*>(summary->GetPage(CSummaryWnd::kTimeline));
    const std::vector<GraphLine>* lines = timeline.GetGraph()->GetDataSet(0);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 3u);
    // At turn 16 the line has 17 points, 0 to 16, while the range ends at 15, so the last point
    // lies outside it as on the statistics graph.
    EXPECT_EQ(lines->front().points.size(), static_cast<size_t>(galaxy.turn + 1));
    EXPECT_EQ(lines->front().xMax, static_cast<uint32_t>(galaxy.turn - 1));
    EXPECT_EQ(Text(timeline, "Summary_Grid_Top_Left_Value"), std::to_string(timeline.GetHighest()));
    EXPECT_EQ(Text(timeline, "Summary_Right_Date_Value"), FormatTurnDate(galaxy.turn));
    // Another statistic, on the shown timeline page, redraws every line from the histories.
    summary->SelectPage(CSummaryWnd::kTimeline);
    EXPECT_EQ(Click(timeline, "Summary_Influence_Button"), 1);
    // The influence button stands for statistic 6; the number of lines stays at one for each
    // civilization.
    EXPECT_EQ(timeline.GetStatistic(), 6);
    EXPECT_EQ(timeline.GetGraph()->GetDataSet(0)->size(), 3u);
    // The same tab again refreshes and keeps the latches.
    summary->SelectPage(CSummaryWnd::kEpic);
    EXPECT_TRUE(Latched(CSummaryWnd::kEpic));
    if (galaxy.storyGenerator != nullptr) {
        EXPECT_EQ(Text(*summary->GetPage(CSummaryWnd::kEpic), "Summary_Epic_Text"),
                  galaxy.storyGenerator->GetEpicText());
    }
    ExpectCleanLog();
    // Done; a second showing opens on the overview again.
    EXPECT_EQ(Click(*summary, "Summary_Done_Button"), 1);
    EXPECT_NE(summary->GetFlags() & wflag::Hidden, 0u);
    // Showing starts over on the overview, although the epic page was open when the window was
    // hidden.
    summary->Show();
    EXPECT_EQ(summary->GetCurrentPage(), CSummaryWnd::kOverview);
    EXPECT_TRUE(Latched(CSummaryWnd::kOverview));
    EXPECT_FALSE(Latched(CSummaryWnd::kEpic));
}

TEST_F(SummaryWndTest, TheTurnEnginesRequestShowsTheSummaryThroughTheQueue) {
    Shell().popups = std::make_unique<PopupManager>();
    ShellTurnHooks hooks;
    // The hook only adds an entry to the queue; the window stays as it was until Update takes that
    // entry.
    hooks.QueueSummaryPopup();
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupSummary);
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->GetCurrentWindow(), summary.get());
    EXPECT_EQ(summary->GetFlags() & wflag::Hidden, 0u);
    EXPECT_EQ(summary->GetCurrentPage(), CSummaryWnd::kOverview);
    // The queue lets go of the window here, before TearDown closes it.
    Shell().popups->Clear(1);
}

// More civilizations than the legend's ten places.
class CrowdedSummaryTest : public SummaryWndTest {
protected:
    // Twelve civilizations are more than the ten logo places, and that is the case under test.
    int32_t Civilizations() const override { return 12; }
};

TEST_F(CrowdedSummaryTest, CivilizationsPastTheTenthGetLinesButNoLogo) {
    classGalaxy& galaxy = game->Galaxy();
    galaxy.turn = 6;
    // The page stands alone on the desktop without the summary frame, as a local object.
    CSummaryGraphWnd page(GetDesktopWindow());
    page.Create();
    page.Show();
    page.Refresh();
    int32_t present = 0;
    // Counts the filled slots instead of trusting the number asked for, looking one slot past the
    // twelve.
    for (int32_t slot = 0; slot < 13; ++slot) {
        present += galaxy.GetCivilization(slot) != nullptr ? 1 : 0;
    }
    // Without more civilizations than places, the checks below would prove nothing about the ones
    // left over.
    ASSERT_GT(present, CSummaryGraphWnd::kLogoPlaces);
    ASSERT_NE(page.GetGraph(), nullptr);
    // Each civilization gets a line, with or without a logo place; at turn 6 the histories are
    // short.
    EXPECT_EQ(page.GetGraph()->GetDataSet(0)->size(), static_cast<size_t>(present));
    for (int32_t place = 0; place < CSummaryGraphWnd::kLogoPlaces; ++place) {
        EXPECT_NE(page.GetField(page.GetObjId(("Summary_Graphs_Logo_" + std::to_string(place)).c_str())), nullptr);
    }
    WriteShot(page, "SummaryGraphWnd_crowded.png");
    // The desktop keeps a pointer to its children, so the page leaves it before it goes out of
    // scope.
    GetDesktopWindow()->RemoveChild(&page);
}
} // namespace
