// The civilization manager's pages over a seeded game: the events page's rows, dates, filters and
// rebuild after the history is cleared; the victory page's texts and its bounded research walk;
// the graphs page's current values and history; the statistics page's rankings and comparison
// bars; a screenshot of each.
#include "Foundation/StringTable.h"

#include "EmpireTestSupport.h"

#include "Civs/CivMessage.h"
#include "Foundation/FormatString.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/Empire/CivManagerEventWnd.h"
#include "Screens/Empire/CivManagerGraphsWnd.h"
#include "Screens/Empire/CivManagerStatsWnd.h"
#include "Screens/Empire/CivManagerVictoryWnd.h"
#include "Screens/Empire/DomesticStatsEntryWnd.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/GraphWnd.h"
#include "Shell/PopupManager.h"

#include "Window/CustomListBox.h"
#include "Window/SpinnerWin.h"

namespace {

// Tests four pages of the civilization manager by changing the game's model, showing or refreshing
// a page, and reading back the texts, rows and counters it holds. The fixture opens the manager
// once for each test; Open then switches to a tab and refreshes it, so model changes made before
// that call are already on the page. Changes made later need another refresh, or a click that
// makes the page fill itself again. The tests share the player's civilization and the galaxy
// through the base fixture, and edit both directly instead of playing turns.
class CivManagerPagesTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in, so both calls are wrapped:
        // without the wrapper SetUp would go on after a failed base set-up and open a manager over
        // a half-made game.
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenManager());
    }
    // The tab index and the Page type have to belong together; the cast checks that pairing at run
    // time. The explicit Refresh makes the page read whatever the test put into the model
    // beforehand.
    template <class Page> Page& Open(int32_t tab) {
        manager->SelectTab(tab);
        manager->Refresh();
        auto* page = dynamic_cast<Page*>(manager->GetPage(tab));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // The turn is given by the caller, not taken from the galaxy, so a test can date messages
    // anywhere in the calendar without moving the game's own turn.
    void AddMessage(int32_t type, int32_t turn, const char* text) {
        classCivMessage message;
        message.type = type;
        message.SetText(text);
        message.turn = turn;
        civ->AddToMessageHistory(message, false);
    }
    // The messages the events list shows, top first.
    std::vector<std::string> ShownEvents(CCivManagerEventWnd& page) {
        std::vector<std::string> out;
        // Only the rows the filters leave visible are walked, which is how the tests see a
        // filter's effect. The static cast relies on the events list holding nothing but event
        // rows.
        for (CCustomListBoxEntry* row : page.GetList()->ShownEntries()) {
            out.push_back(static_cast<CCivManagerEventEntryWnd*>(row)->GetMessageText());
        }
        return out;
    }
};

TEST_F(CivManagerPagesTest, EventRowsAreDatedNewestFirstAndTheFiltersHideTheirTypes) {
    // The seeded game may bring messages of its own, and the comparisons below are against
    // complete lists, so the history has to start empty.
    civ->messageHistory.Clear();
    // The three types are chosen for their filters: 7 is hidden by filter 1, 8 belongs to filter
    // 0, and 40 is covered by no filter. They are added oldest first, the reverse of the order
    // expected on the page.
    AddMessage(7, 5, "Research done");
    AddMessage(8, 48, "A treaty");
    AddMessage(40, 49, "Plain news");
    auto& page = Open<CCivManagerEventWnd>(CCivManagerWnd::kEvents);
    ASSERT_NE(page.GetList(), nullptr);
    EXPECT_EQ(ShownEvents(page), (std::vector<std::string>{"Plain news", "A treaty", "Research done"}));
    auto* research = static_cast<CCivManagerEventEntryWnd*>(page.GetList()->GetEntry(2));
    EXPECT_EQ(research->GetDateText(), FormatTurnDate(5));
    // The date is also spelled out, so an error in FormatTurnDate cannot hide on both sides of the
    // comparison. A month has four turns of seven days: turn 5 is 5 / 4 = month index 1 with 1
    // turn left over, so day 1 + 7 = 8.
    EXPECT_EQ(research->GetDateText(), FormatText("%s 8, 2227", GameString("Months", "Month1")));
    EXPECT_EQ(static_cast<CCivManagerEventEntryWnd*>(page.GetList()->GetEntry(1))->GetDateText(),
              FormatText("%s 1, 2228", GameString("Months", "Month0")));
    // Filter 1 hides research messages, and shows them again.
    EXPECT_EQ(Click(page, "CivManager_Event_Filter_Image_2"), 1);
    // Control names count from 1 and filter indexes from 0, so image 2 is filter 1.
    EXPECT_FALSE(page.IsFilterOn(1));
    EXPECT_EQ(ShownEvents(page), (std::vector<std::string>{"Plain news", "A treaty"}));
    EXPECT_EQ(Click(page, "CivManager_Event_Filter_Image_2"), 1);
    EXPECT_EQ(ShownEvents(page).size(), 3u);
    // A right click leaves only its filter on; types no filter covers stay.
    EXPECT_EQ(Click(page, "CivManager_Event_Filter_Image_2", wevent::ButtonRightClicked), 1);
    for (int32_t k = 0; k < CCivManagerEventWnd::kFilters; ++k) {
        EXPECT_EQ(page.IsFilterOn(k), k == 1) << k;
    }
    EXPECT_EQ(ShownEvents(page), (std::vector<std::string>{"Plain news", "Research done"}));
    // Filter 1 was the only one on before this click. Research done disappears and A treaty
    // returns, so a right click replaces the earlier choice instead of adding to it.
    EXPECT_EQ(Click(page, "CivManager_Event_Filter_Image_1", wevent::ButtonRightClicked), 1);
    EXPECT_EQ(ShownEvents(page), (std::vector<std::string>{"Plain news", "A treaty"}));
    // Only filter 0 is on at this point, so flipping each of the others once turns the whole set
    // on again before the row count matters below.
    page.ToggleFilter(1, false);
    for (int32_t k = 2; k < CCivManagerEventWnd::kFilters; ++k) {
        page.ToggleFilter(k, false);
    }
    // A new message goes on top without the older rows being made again.
    CCustomListBoxEntry* oldest = page.GetList()->GetEntry(2);
    AddMessage(29, 50, "First contact");
    page.Refresh();
    // The pointers are compared, not the texts: the same row window must have moved from index 2
    // to 3 when one row was put above it. A rebuilt list would show equal texts in new windows.
    EXPECT_EQ(page.GetList()->GetEntry(3), oldest);
    EXPECT_EQ(ShownEvents(page).front(), "First contact");
    WriteShot(*manager, "CivEventWnd.png");
}

TEST_F(CivManagerPagesTest, EventRowsKeepTheirTextsWhenTheHistoryIsClearedAndTheListStartsAgain) {
    civ->messageHistory.Clear();
    AddMessage(7, 5, "Research done");
    AddMessage(24, 6, "A colony");
    auto& page = Open<CCivManagerEventWnd>(CCivManagerWnd::kEvents);
    ASSERT_EQ(page.GetList()->GetEntryCount(), 2);
    // A new game or a load empties the history: the rows hold their own copies.
    civ->messageHistory.Clear();
    // Read before any refresh, while the history is already empty. Index 1 is the older of the two
    // rows, since the newest stands at 0.
    EXPECT_EQ(static_cast<CCivManagerEventEntryWnd*>(page.GetList()->GetEntry(1))->GetMessageText(), "Research done");
    // Turn 1 lies before the turns 5 and 6 of the old rows, as it would in a newly started game,
    // so the page cannot treat this message as a simple continuation of what it showed.
    AddMessage(25, 1, "Trade");
    page.Refresh();
    EXPECT_EQ(ShownEvents(page), (std::vector<std::string>{"Trade"}));
    // The counter has started again too: it is 1 for the single new row, not 3 with the two
    // dropped rows included.
    EXPECT_EQ(page.GetRowsAdded(), 1u);
}

TEST_F(CivManagerPagesTest, IconsAndTintsFollowTheMessageType) {
    // These lookups are static and depend on the type alone, so no page is opened. EXPECT_STREQ
    // compares the characters of the paths, where EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(CCivManagerEventWnd::IconOfType(34), "Gfx/InfoIcons/Ship.png");
    EXPECT_STREQ(CCivManagerEventWnd::IconOfType(5), "Gfx/InfoIcons/Skull_Dropdown_Logo.png");
    EXPECT_STREQ(CCivManagerEventWnd::IconOfType(99), "Gfx/InfoIcons/Flag_Dropdown_Logo.png");
    EXPECT_EQ(CCivManagerEventWnd::TintOfType(34), 0xFF00FFFFu);
    EXPECT_EQ(CCivManagerEventWnd::TintOfType(6), 0xFF000000u);
    EXPECT_EQ(CCivManagerEventWnd::TintOfType(99), 0xFF0000FFu);
}

TEST_F(CivManagerPagesTest, TheVictoryPageWordsEachKindAndItsResearchWalkEndsOnALoopInTheData) {
    auto& page = Open<CCivManagerVictoryWnd>(CCivManagerWnd::kVictory);
    for (int32_t n = 1; n <= 5; ++n) {
        const std::string value = page.GetFieldText(page.Id(FormatText("Victory_Condtion_Value_%d", n).c_str()));
        EXPECT_FALSE(value.empty()) << n;
    }
    // A switched-off kind shows "OFF" and the disabled text.
    game->Galaxy().victorySwitches[4] = 0;
    page.Refresh();
    EXPECT_EQ(page.GetFieldText(page.Id("Victory_Condtion_Value_5")), GameString("OptionsMenu", "OFF"));
    EXPECT_EQ(page.DescribeAscension(), GameString("CivManagerVictoryWnd", "VictoryConditionDisabled"));
    game->Galaxy().victorySwitches[4] = 1;
    // The page only shows: the player's at-war marker stays as the model left it.
    civ->atWarWithMajor = 1;
    // The marker was set to a known value just above, and the text returned by DescribeCultural is
    // dropped on purpose: the check is only that wording the page leaves the marker at 1.
    game->Galaxy().year = 2240;
    page.DescribeCultural();
    EXPECT_EQ(civ->atWarWithMajor, 1);
    // A loop of first prerequisites among unknown technologies: the walk still ends.
    CTechTree* tree = civ->GetTechTree();
    ASSERT_NE(tree, nullptr);
    std::vector<CTechTreeEntry*> unknown;
    for (CTechTreeEntry* entry : tree->entries) {
        // Technologies the player already has are passed over, because the loop must consist of
        // unknown ones for the walk to follow it. Table entries can be null, hence the first test.
        if (entry != nullptr && !civ->HasTech(entry->id) && unknown.size() < 3) {
            unknown.push_back(entry);
        }
    }
    ASSERT_EQ(unknown.size(), 3u);
    // The tree's entries are edited in place, so the first prerequisites are kept here and written
    // back once the walk has been checked.
    const std::array<int32_t, 3> saved = {unknown[0]->prerequisites[0], unknown[1]->prerequisites[0],
                                          unknown[2]->prerequisites[0]};
    // The links run 0 to 1, 1 to 2 and 2 back to 0. A walk without a bound would never return, so
    // a failure here would show as a hanging test, not as a wrong text.
    unknown[0]->prerequisites[0] = unknown[1]->id;
    unknown[1]->prerequisites[0] = unknown[2]->id;
    unknown[2]->prerequisites[0] = unknown[0]->id;
    // The research text starts its walk from this technology, so pointing it at the first link
    // leads the walk into the loop.
    game->Galaxy().specialTechIds[1] = unknown[0]->id;
    const std::string text = page.DescribeResearch();
    EXPECT_FALSE(text.empty());
    // Only the victory technology itself unknown: the plain text.
    unknown[0]->prerequisites[0] = -1;
    // With -1 as its first prerequisite the entry has nothing before it, so the walk stops at the
    // victory technology itself, although the other two are still unknown.
    EXPECT_EQ(page.DescribeResearch(), GameString("CivManagerVictoryWnd", "TechVictoryReqVictory"));
    for (size_t i = 0; i < 3; ++i) {
        unknown[i]->prerequisites[0] = saved[i];
    }
    // A civilization that has met the player fills the chart; after a tint the chart starts from
    // slot 12 and goes on to the lowest slot that qualifies.
    classCivilization* other = game->Galaxy().GetCivilization(1);
    ASSERT_NE(other, nullptr);
    // Index 0 is the player's slot, so this is the other civilization's relation towards the
    // player. Any value but 0 counts as having met; the next test sets 0 to undo it.
    other->relations[0] = 5;
    page.SetTintPending(1);
    page.ApplyTint();
    page.Refresh();
    EXPECT_EQ(page.GetChartSlot(), 1);
    EXPECT_EQ(page.GetFieldText(page.Id("Victory_Chart_Race_Name_Title")), other->displayName);
    for (int32_t n = 1; n <= 5; ++n) {
        EXPECT_FALSE(page.GetFieldText(page.Id(FormatText("Victory_Status_Bar_Value_%d", n).c_str())).empty()) << n;
    }
    // There are five kinds of victory, so a sixth bar must stay without text.
    EXPECT_TRUE(page.GetFieldText(page.Id("Victory_Status_Bar_Value_6")).empty());
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerVictoryWnd.png");
}

TEST_F(CivManagerPagesTest, WithNobodyMetTheVictoryChartStaysEmpty) {
    auto& page = Open<CCivManagerVictoryWnd>(CCivManagerWnd::kVictory);
    for (int32_t slot = 0; slot < 13; ++slot) {
        if (classCivilization* other = game->Galaxy().GetCivilization(slot); other != nullptr && other != civ) {
            // With this entry at 0 in each of the other civilizations, no slot qualifies for the
            // chart. Next and Prev must both give up their search and leave the title empty,
            // instead of circling or falling back on the player.
            other->relations[0] = 0;
        }
    }
    Click(page, "Victory_Chart_Race_Next");
    Click(page, "Victory_Chart_Race_Prev");
    EXPECT_TRUE(page.GetFieldText(page.Id("Victory_Chart_Race_Name_Title")).empty());
}

TEST_F(CivManagerPagesTest, TheGraphsPageShowsCurrentValuesOnTurnZeroAndHistoryLater) {
    auto& page = Open<CCivManagerGraphsWnd>(CCivManagerWnd::kGraphs);
    ASSERT_NE(page.GetGraph(), nullptr);
    ASSERT_NE(page.GetTimeline(), nullptr);
    game->Galaxy().turn = 0;
    page.Refresh();
    EXPECT_EQ(page.GetTimeline()->GetItemCount(), 1);
    // This pointer is kept to the end of the test and read again after each change of view, so the
    // graph must refill the same set of lines and not replace it with another.
    const auto* lines = page.GetGraph()->GetDataSet(0);
    ASSERT_NE(lines, nullptr);
    ASSERT_FALSE(lines->empty());
    for (const GraphLine& line : *lines) {
        // With no past turns there is one value for each line, drawn as two points of equal height
        // from x 0 to x 1 so that a line is visible at all.
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_EQ(line.points[0].y, line.points[1].y);
        EXPECT_EQ(line.xMax, 1u);
    }
    // Ten turns of a falling history: the range spans its lowest and highest values.
    int32_t* economy = civ->GetHistoryTable(0);
    ASSERT_NE(economy, nullptr);
    for (int32_t t = 0; t < 10; ++t) {
        // The values fall from 1000 at turn 0 to 1000 - 9 * 50 = 550 at turn 9, so the lowest is
        // the last one. A range taken from the first and last points in rising order would come
        // out wrong.
        economy[t] = 1000 - t * 50;
    }
    // The turn has to be raised before the page is filled again: with turn 10, entries 0 to 9 are
    // the past, which gives ten points with x from 0 to 9.
    game->Galaxy().turn = 10;
    page.SelectGraph(0);
    page.SetWeeksShown(10);
    ASSERT_FALSE(lines->empty());
    const GraphLine& own = lines->front();
    EXPECT_EQ(own.points.size(), 10u);
    EXPECT_EQ(own.xMin, 0u);
    EXPECT_EQ(own.xMax, 9u);
    // Only the containment is checked: the range may be wider than 550 to 1000, but it must not
    // cut off either end.
    EXPECT_LE(own.yMin, 550u);
    EXPECT_GE(own.yMax, 1000u);
    EXPECT_EQ(page.GetFieldText(page.Id("Graphs_Right_Date_Value")), FormatTurnDate(10));
    // History reads stop at the tables' length.
    EXPECT_EQ(HistoryValue(*civ, 0, 10000), 0u);
    EXPECT_EQ(HistoryValue(*civ, 12, 3), 0u);
    // "Now" shows flat current values.
    EXPECT_EQ(Click(page, "Graphs_Button_View_2"), 1);
    EXPECT_EQ(page.GetWeeksShown(), 1);
    // The line is fetched through the set again, because refilling the set may have left the
    // earlier reference to its first line invalid.
    EXPECT_EQ(lines->front().points.size(), 2u);
    EXPECT_EQ(Click(page, "Graphs_Button_View_1"), 1);
    EXPECT_EQ(lines->front().points.size(), 10u);
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerGraphsWnd.png");
}

TEST_F(CivManagerPagesTest, TheStatisticsPageRanksTheCategoriesAndComparesTheNineRatings) {
    auto& page = Open<CCivManagerStatsWnd>(CCivManagerWnd::kStats);
    ASSERT_NE(page.GetCategoryList(), nullptr);
    ASSERT_NE(page.GetComparisonList(), nullptr);
    EXPECT_EQ(page.GetComparisonList()->GetEntryCount(), CCivManagerStatsWnd::kRatings);
    const std::string ranks = page.GetFieldText(page.Id("DStats_Ranking_Values"));
    EXPECT_FALSE(ranks.empty());
    EXPECT_FALSE(page.GetFieldText(page.Id("DStats_Ranking_Overall_Value")).empty());
    for (int32_t c = 0; c < CCivManagerStatsWnd::kCategories; ++c) {
        Click(page, FormatText("DStats_Stats_Button%d", c + 1).c_str());
        EXPECT_EQ(page.GetCategory(), c);
        // Three counts meet here: for c = 0 the button is number 1, the category is 0 and the
        // group filter is 1.
        EXPECT_EQ(page.GetCategoryList()->GetGroupFilter(), c + 1);
    }
    // The economy always shows both headings.
    Click(page, "DStats_Stats_Button2");
    int32_t headings = 0;
    for (CCustomListBoxEntry* row : page.GetCategoryList()->ShownEntries()) {
        const auto* line = static_cast<CDomesticStatsEntryWnd*>(row);
        // Each row with either heading adds 1, so a total of 2 is expected when the income and the
        // expenses heading appear once each.
        headings += line->GetTitle() == GameString("CivManagerStatsWnd", "IncomeStatLabel") ||
                            line->GetTitle() == GameString("CivManagerStatsWnd", "ExpensesStatLabel")
                        ? 1
                        : 0;
    }
    EXPECT_EQ(headings, 2);
    // The spending rows the economic page shows are here too, each only above 0.
    auto shows = [&](const char* key) {
        // Only the shown rows are searched, so the helper answers for the category selected at
        // that moment, here the economy.
        for (CCustomListBoxEntry* row : page.GetCategoryList()->ShownEntries()) {
            if (static_cast<CDomesticStatsEntryWnd*>(row)->GetTitle() == GameString("CivManagerStatsWnd", key)) {
                return true;
            }
        }
        return false;
    };
    // The row's presence is compared with the model's figure, so the check holds whether or not
    // the seeded civilization spends anything on this item.
    EXPECT_EQ(shows("MilitaryExpenses"), civ->colonyMilitarySum > 0);
    EXPECT_EQ(shows("ResearchExpenses"), civ->colonyResearchSum > 0);
    EXPECT_EQ(shows("LeaseExpenses"), civ->leasePayments > 0);
    EXPECT_TRUE(shows("TotalExpenses"));
    // The spinner's last item compares each rating with the best civilization met.
    ASSERT_NE(page.GetSpinner(), nullptr);
    ASSERT_GE(page.GetSpinner()->GetItemCount(), 1);
    // The spinner's event is handed to the page directly, with the index of the chosen item as its
    // parameter; the last of n items is n - 1.
    page.OnEvent(nullptr, EventCode(wevent::SpinnerStepped, page.Id("Economic_Graphs_Compare_Spinner_Back")),
                 static_cast<EventParam>(page.GetSpinner()->GetItemCount() - 1), 0);
    EXPECT_TRUE(page.IsTopPlayerMode());
    ExpectCleanLog();
    WriteShot(*manager, "CivManagerStatsWnd.png");
}

// The player's destabilization spending shows among the statistics' expenses as on the budget.
TEST_F(CivManagerPagesTest, TheEconomyCategoryShowsTheDestabilizationSpending) {
    ASSERT_NE(game->Galaxy().GetCivilization(1), nullptr);
    // Set before the page is opened, so the first fill already includes the spending. Civilization
    // 1 is the target, which is why its presence is asserted first.
    civ->SetDestabilization(20, 1);
    auto& page = Open<CCivManagerStatsWnd>(CCivManagerWnd::kStats);
    EXPECT_EQ(Click(page, "DStats_Stats_Button2"), 1);
    const int32_t cost = civ->GetDestabilizationCost(-1);
    // A cost of 0 would leave nothing to look for among the expenses, so the test stops here
    // instead of failing later for an unrelated reason.
    ASSERT_GT(cost, 0);
    const std::string label = GameString("CivManagerStatsWnd", "DestabilizationExpenses");
    // Stays empty when no shown row carries the label, so a missing row fails the final comparison
    // just as a wrong figure does.
    std::string value;
    for (CCustomListBoxEntry* row : page.GetCategoryList()->ShownEntries()) {
        const auto* line = static_cast<CDomesticStatsEntryWnd*>(row);
        if (line->GetTitle() == label) {
            value = line->GetValue();
        }
    }
    EXPECT_EQ(value, FormatText("%ld %s", static_cast<long>(cost), GameString("CivManagerStatsWnd", "BCPerTurn")));
}

TEST_F(CivManagerPagesTest, ComparisonBarsAreAtLeastTenPixelsAndShareTheirBaseLine) {
    auto& page = Open<CCivManagerStatsWnd>(CCivManagerWnd::kStats);
    auto* row = static_cast<CDomesticGraphsEntryWnd*>(page.GetComparisonList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    // Both values are 0, which leaves nothing to scale by; the bars must still be 10 pixels high
    // so that they can be seen.
    row->SetBars("T", "", "", 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, "", "");
    EXPECT_EQ(row->GetBarRect(0).bottom - row->GetBarRect(0).top, 10);
    EXPECT_EQ(row->GetBarRect(1).bottom - row->GetBarRect(1).top, 10);
    row->SetBars("T", "", "", 50, 100, 0xFFFFFFFFu, 0xFFFFFFFFu, "", "");
    const WindowRect first = row->GetBarRect(0), second = row->GetBarRect(1);
    EXPECT_EQ(first.bottom, second.bottom);
    // Each bar keeps its own column.
    EXPECT_LT(first.right, second.left);
    // The larger value takes the full height of 34 and the other its share of it: 50 / 100 * 34 =
    // 17. With the bottoms equal, the bars differ only at the top.
    EXPECT_EQ(second.bottom - second.top, 34);
    EXPECT_EQ(first.bottom - first.top, 17);
    // The ratio stays within 0-1 whatever the values.
    EXPECT_EQ(CDomesticGraphsEntryWnd::BarHeight(200, 100, 60), 60);
    // A ratio below 0 counts as 0, and a maximum of 0 must not be divided by; both end at the 10
    // pixel minimum. In the line above, 200 / 100 is held at 1 and gives the full 60.
    EXPECT_EQ(CDomesticGraphsEntryWnd::BarHeight(-50, 100, 60), 10);
    EXPECT_EQ(CDomesticGraphsEntryWnd::BarHeight(5, 0, 60), 10);
}

TEST_F(CivManagerPagesTest, TheGraphsPagesLegendButtonQueuesTheRaceLegend) {
    // The button needs a popup queue to put its request in, so one is made only when the shell has
    // none yet.
    if (Shell().popups == nullptr) {
        Shell().popups = std::make_unique<PopupManager>();
    }
    auto& page = Open<CCivManagerGraphsWnd>(CCivManagerWnd::kGraphs);
    const size_t before = GetPopupManager()->Count();
    EXPECT_EQ(Click(page, "Graphs_Ledgend_Button"), 1);
    ASSERT_EQ(GetPopupManager()->Count(), before + 1);
    bool queued = false;
    // The whole queue is searched, so the test does not depend on where the new request is placed
    // among earlier ones.
    for (size_t i = 0; i < GetPopupManager()->Count(); ++i) {
        queued = queued || GetPopupManager()->KindAt(i) == kPopupRaceLegend;
    }
    EXPECT_TRUE(queued);
}

} // namespace
