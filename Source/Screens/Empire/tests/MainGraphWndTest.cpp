// The statistics graph screen on a seeded game with known histories: the incremental reads, the
// span buttons, the All button, the colours and the reset for another game.
#include "EmpireTestSupport.h"

#include "Core/Limits.h"
#include "Screens/Empire/EmpireFigures.h"
#include "Screens/Empire/MainGraphWnd.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"

namespace {
// Plots history tables with known values through CMainGraphWnd, so that every expected point can
// be worked out by hand. SetUp fills the tables and sets the turn before the window is created and
// shown, because the window reads them from then on. The tests then move the galaxy's turn or
// click controls, and compare the lines in the graph's data set 0, the points kept for each
// statistic and the running count of table reads. A changed turn reaches the points through
// Refresh.
class MainGraphWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        EmpireScreenTest::SetUp();
        for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
            int32_t* table = civ->GetHistoryTable(n);
            ASSERT_NE(table, nullptr);
            for (int32_t t = 0; t < 100; ++t) {
                // The value tells both turn and series: turn 3 of series 1 holds 3 * 10 + 1 = 31,
                // so a point read from a wrong turn or table stands out.
                table[t] = t * 10 + n;
            }
        }
        // Set before the window exists, so that its first read covers turns 0 to 10, which is 11
        // points.
        game->Galaxy().turn = 10;
        screen = std::make_unique<CMainGraphWnd>(GetDesktopWindow());
        SetCreatedScreen("CMainGraphWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->SetTintPending(1);
        screen->Show();
    }
    void TearDown() override {
        // The window was built on the base fixture's device and game, so it closes before the base
        // takes those down.
        CloseScreen(screen);
        EmpireScreenTest::TearDown();
    }
    // Follows the graph and data set pointers unchecked, so the window must have its graph. Hidden
    // statistics have no line here.
    const std::vector<GraphLine>& Lines() const { return *screen->GetGraph()->GetDataSet(0); }
    // Buttons count from 1: number 1 switches series 0, and number 13, one past the last series,
    // is the All button.
    int32_t ClickSeries(int32_t number) {
        return Click(*screen, ("Graphs_Desplay_Button_" + std::to_string(number)).c_str());
    }

    std::unique_ptr<CMainGraphWnd> screen;
};

TEST_F(MainGraphWndTest, TheEconomyShowsFirstAndEachLineHasItsFixedColour) {
    ASSERT_NE(screen->GetGraph(), nullptr);
    EXPECT_TRUE(screen->IsShown(0));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].colour, 0xFFFFFF00u);
    // Turns 0 through the turn count; the range ends a turn before, so the last point is clipped.
    ASSERT_EQ(Lines()[0].points.size(), 11u);
    EXPECT_EQ(Lines()[0].points[10].y, 100u);
    EXPECT_EQ(Lines()[0].xMin, 0u);
    EXPECT_EQ(Lines()[0].xMax, 9u);
    // The highest value comes from turn 9 (9 * 10 = 90); the line's point for turn 10, which holds
    // 100, does not raise it.
    EXPECT_EQ(screen->GetHighest(), 90u) << "turns 0 to the turn count - 1";
    EXPECT_EQ(screen->GetLowest(), 0u);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Graphs_Right_Date_Value")), FormatTurnDate(10));
    EXPECT_EQ(screen->GetSpinner()->GetItemCount(), 11);
    EXPECT_EQ(ClickSeries(2), 1);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].colour, 0xFFFF0000u);
    EXPECT_EQ(Lines()[1].points[3].y, 31u);
}

TEST_F(MainGraphWndTest, ARefreshReadsOnlyTheTurnsPlayedSince) {
    const int32_t reads = screen->GetHistoryReads();
    EXPECT_EQ(reads, 11);
    screen->Refresh();
    EXPECT_EQ(screen->GetHistoryReads(), reads) << "nothing new to read";
    game->Galaxy().turn = 12;
    // Turn 10 was the last one read; its new value can only reach the points if the refresh starts
    // there and not at turn 11.
    civ->GetHistoryTable(0)[10] = 7;
    screen->Refresh();
    EXPECT_EQ(screen->GetHistoryReads(), reads + 3) << "turns 10 (read again), 11 and 12";
    ASSERT_EQ(screen->GetPoints(0).size(), 13u);
    EXPECT_EQ(screen->GetPoints(0)[10].y, 7u) << "the last turn read is read again";
    // Hiding a statistic keeps its points; showing it again reads only the new turns.
    EXPECT_EQ(ClickSeries(1), 1);
    EXPECT_EQ(screen->GetPoints(0).size(), 13u);
    game->Galaxy().turn = 14;
    screen->Refresh();
    EXPECT_EQ(ClickSeries(1), 1);
    // Turns 12 (read again), 13 and 14 add three reads to the three before, although statistic 0
    // was hidden when turn 14 came.
    EXPECT_EQ(screen->GetHistoryReads(), reads + 6);
    EXPECT_EQ(screen->GetPoints(0).size(), 15u);
}

TEST_F(MainGraphWndTest, ASpanOfOneRunsFromTheLastCompletedTurn) {
    EXPECT_EQ(Click(*screen, "Graphs_Button_View_2"), 1);
    EXPECT_EQ(screen->GetSpan(), 1u);
    EXPECT_EQ(screen->GetSpinner()->GetIndex(), 1);
    ASSERT_EQ(Lines().size(), 1u);
    // Turn 10 less a span of 1 gives turn 9, and both ends get a point.
    ASSERT_EQ(Lines()[0].points.size(), 2u);
    EXPECT_EQ(Lines()[0].points[0].x, 9u);
    EXPECT_EQ(Lines()[0].points[1].x, 10u);
    EXPECT_EQ(Lines()[0].xMin, 9u);
    // The range ends at turn count - 1 = 9, where it also starts, so it has no width.
    EXPECT_EQ(Lines()[0].xMax, 9u);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Graphs_Left_Date_Value")), FormatTurnDate(9));
    // The whole game again.
    EXPECT_EQ(Click(*screen, "Graphs_Button_View_1"), 1);
    EXPECT_EQ(screen->GetSpan(), 10u);
    EXPECT_EQ(Lines()[0].points.size(), 11u);
    // A span the program sets on the spinner waits for the next refresh.
    EXPECT_EQ(screen->OnEvent(nullptr, EventCode(wevent::SpinnerStepped, 0), 4, 1), 0);
    EXPECT_EQ(Lines()[0].points.size(), 11u);
    screen->Refresh();
    EXPECT_EQ(Lines()[0].points.size(), 5u);
}

TEST_F(MainGraphWndTest, AllSetsEveryStatisticToItsNewState) {
    // Leaves series 0 and 3 shown and the rest hidden, so a button that merely flipped each
    // statistic would fail below.
    EXPECT_EQ(ClickSeries(4), 1);
    EXPECT_EQ(ClickSeries(13), 1);
    for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
        EXPECT_TRUE(screen->IsShown(n)) << n;
        auto* button = dynamic_cast<PushButtonWin*>(
            screen->GetField(screen->GetObjId(("Graphs_Desplay_Button_" + std::to_string(n + 1)).c_str())));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsChecked(), 1) << n;
    }
    ASSERT_EQ(Lines().size(), 12u);
    for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
        EXPECT_EQ(Lines()[static_cast<size_t>(n)].colour, CMainGraphWnd::kColours[static_cast<size_t>(n)]);
    }
    ExpectCleanLog();
    WriteShot(*screen, "GraphsWnd.png");
    EXPECT_EQ(ClickSeries(13), 1);
    for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
        EXPECT_FALSE(screen->IsShown(n)) << n;
    }
    EXPECT_TRUE(Lines().empty()) << "no statistic shown, no line";
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Graphs_Grid_Top_Left_Value")), "0");
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Graphs_Grid_Bottom_Left_Value")), "0");
}

TEST_F(MainGraphWndTest, AnotherGameStartsThePointsAgainAndReadsStopAtTheTable) {
    // The turn goes back from 10 to 4, which marks another game: the 11 points read so far give
    // way to turns 0 to 4.
    game->Galaxy().turn = 4;
    screen->Refresh();
    EXPECT_EQ(screen->GetPoints(0).size(), 5u);
    EXPECT_EQ(screen->GetSpinner()->GetItemCount(), 5);
    EXPECT_EQ(screen->GetSpan(), 4u);
    // A game longer than the history tables: the turns past them read 0.
    game->Galaxy().turn = kHistoryTurns + 2;
    screen->Refresh();
    // Turns 0 to kHistoryTurns + 2, both included, make kHistoryTurns + 3 points.
    ASSERT_EQ(screen->GetPoints(0).size(), static_cast<size_t>(kHistoryTurns + 3));
    EXPECT_EQ(screen->GetPoints(0)[kHistoryTurns + 1].y, 0u);
    EXPECT_EQ(screen->GetPoints(0)[3].y, 30u);
}

} // namespace
