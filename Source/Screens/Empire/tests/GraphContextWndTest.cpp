// The graph side panel on a seeded game: lines of the met civilizations only, rebuilt once a turn,
// none without a chosen statistic, and nothing drawn at the first turn.
#include "EmpireTestSupport.h"

#include "Screens/Empire/GraphContextWnd.h"
#include "Screens/Empire/GraphWnd.h"

namespace {
class GraphContextWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        EmpireScreenTest::SetUp();
        for (int32_t slot = 0; slot < 3; ++slot) {
            classCivilization* other = game->Galaxy().GetCivilization(slot);
            ASSERT_NE(other, nullptr);
            other->dead = 0;
            int32_t* table = other->GetHistoryTable(2);
            for (int32_t t = 0; t < 50; ++t) {
                table[t] = (slot + 1) * 100 + t;
            }
        }
        civ->relations[1] = 5;
        civ->relations[2] = 0;
        panel = std::make_unique<CGraphContextWnd>(GetDesktopWindow());
        ASSERT_EQ(panel->CreateSprite(device.Get()), gfx::kOk);
        panel->SetTintPending(1);
        panel->Show();
    }
    void TearDown() override {
        CloseScreen(panel);
        EmpireScreenTest::TearDown();
    }
    const std::vector<GraphLine>& Lines(int32_t set) const { return *panel->GetGraph()->GetDataSet(set); }

    std::unique_ptr<CGraphContextWnd> panel;
};

TEST_F(GraphContextWndTest, AtTheFirstTurnEveryRefreshAddsLinesWithoutPoints) {
    game->Galaxy().turn = 0;
    panel->Refresh();
    const int32_t rebuilds = panel->GetRebuilds();
    panel->Refresh();
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
    ASSERT_EQ(Lines(0).size(), 2u) << "the player and the civilization it has met";
    for (const GraphLine& line : Lines(0)) {
        EXPECT_TRUE(line.points.empty());
    }
    game->Galaxy().turn = 1;
    panel->Refresh();
    for (const GraphLine& line : Lines(0)) {
        EXPECT_EQ(line.points.size(), 1u);
    }
}

TEST_F(GraphContextWndTest, TheMetCivilizationsLinesAreBuiltOnceATurn) {
    game->Galaxy().turn = 20;
    panel->Refresh();
    ASSERT_EQ(panel->GetSelection(), 0);
    EXPECT_EQ(panel->GetFieldText(panel->GetObjId("Graph_Name_Title")), "Population");
    ASSERT_EQ(Lines(0).size(), 2u);
    EXPECT_EQ(Lines(0)[0].colour, civ->raceColor | 0xFF000000u);
    ASSERT_EQ(Lines(0)[1].points.size(), 20u);
    EXPECT_EQ(Lines(0)[1].points[19].y, 219u);
    EXPECT_EQ(Lines(0)[0].xMax, 19u);
    EXPECT_EQ(Lines(0)[0].yMin, 100u);
    EXPECT_EQ(Lines(0)[0].yMax, 219u);
    const int32_t rebuilds = panel->GetRebuilds();
    // Another statistic, then back: the first is drawn again without being rebuilt.
    EXPECT_EQ(Click(*panel, "Graph_Button_2"), 1);
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
    EXPECT_EQ(Click(*panel, "Graph_Button_1"), 1);
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
    // A new turn builds it again.
    game->Galaxy().turn = 21;
    panel->Refresh();
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 2);
    panel->ResetBuiltTurns();
    panel->Refresh();
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 3);
    ExpectCleanLog();
    WriteShot(*panel, "GraphContextWnd.png");
}

TEST_F(GraphContextWndTest, AClickOnAnotherControlLeavesTheGraphAsItWas) {
    game->Galaxy().turn = 10;
    panel->Refresh();
    const int32_t rebuilds = panel->GetRebuilds();
    // The title lets the mouse through, so no player's click reaches it: its notice goes to the
    // panel's handler directly.
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(wevent::ButtonClicked, panel->GetObjId("Graph_Name_Title")), 0, 0), 1);
    EXPECT_EQ(panel->GetSelection(), -1);
    game->Galaxy().turn = 11;
    panel->Refresh();
    EXPECT_EQ(panel->GetRebuilds(), rebuilds);
    EXPECT_EQ(Click(*panel, "Graph_Button_1"), 1);
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
}
} // namespace
