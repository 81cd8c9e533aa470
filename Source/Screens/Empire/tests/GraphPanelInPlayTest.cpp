// The graph side panel and the statistics graph screen reached in play, through the main screen as
// the shell sets it up: the panel is a page of the context area when nothing is selected, the shell
// builds its statistics again at each new turn and when a game begins, and a click on its graph
// opens the statistics screen in place of the map until Done closes it. The shell's interface hooks
// reach the same main screen's agent button.
#include "EmpireTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/DomesticWnd.h"
#include "Screens/Empire/EmpireScreens.h"
#include "Screens/Empire/GraphContextWnd.h"
#include "Screens/Empire/GraphWnd.h"
#include "Screens/Empire/MainGraphWnd.h"
#include "Shell/ContextPages.h"
#include "Shell/GameScreenLink.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PropertyPageWnd.h"

#include "MapView/GameScreenShell.h"
#include "Window/TestSupport/ScreenInput.h"

#include <cstdlib>

namespace {
class GraphPanelInPlayTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        EmpireScreenTest::SetUp();
        for (int32_t slot = 0; slot < 3; ++slot) {
            classCivilization* other = game->Galaxy().GetCivilization(slot);
            ASSERT_NE(other, nullptr);
            other->dead = 0;
            for (int32_t history : {0, 1, 2}) {
                int32_t* table = other->GetHistoryTable(history);
                for (int32_t t = 0; t < 40; ++t) {
                    table[t] = (slot + 1) * 40 + t * (slot + 2) + history * 15;
                }
            }
        }
        civ->relations[1] = 5;
        civ->relations[2] = 5;
        game->Galaxy().turn = 24;
        if (GetGameModeInfo() == nullptr) {
            SetGameModeInfo(&m_mode);
            m_ownMode = true;
        }
        m_wasInGame = GetGameModeInfo()->IsInGame();
        GetGameModeInfo()->SetInGame(true);

        RegisterGameScreen();
        RegisterEmpireScreens();
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        SetCreatedScreen("CGameScreen", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Create();
        graphs = std::make_unique<CMainGraphWnd>(GetDesktopWindow());
        SetCreatedScreen("CMainGraphWnd", graphs.get());
        ASSERT_EQ(graphs->CreateSprite(device.Get()), gfx::kOk);
        graphs->SetTintPending(1);
        screen->SetTintPending(1);
        screen->ApplyTint();
        screen->Show();
    }
    void TearDown() override {
        SetCreatedScreen("CMainGraphWnd", nullptr);
        SetCreatedScreen("CGameScreen", nullptr);
        if (graphs) {
            GetDesktopWindow()->RemoveChild(graphs.get());
            graphs.reset();
        }
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        ResetContextPages();
        InstallGameScreenShell(nullptr);
        SetEmpireGameBegunHandler(nullptr);
        UnsubscribeInvalidate(InvalidateKind::EmpireGraphs, nullptr);
        if (GetGameModeInfo() != nullptr) {
            GetGameModeInfo()->SetInGame(m_wasInGame);
        }
        if (m_ownMode) {
            SetGameModeInfo(nullptr);
        }
        EmpireScreenTest::TearDown();
    }
    static bool Visible(const MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }
    MWin* ContextHost() const { return screen->GetField(screen->Id("MainDisplay")); }

    std::unique_ptr<CGameScreen> screen;
    std::unique_ptr<CMainGraphWnd> graphs;

private:
    CGameModeInfo m_mode;
    bool m_ownMode = false;
    bool m_wasInGame = false;
};

TEST_F(GraphPanelInPlayTest, WithNothingSelectedTheContextAreaShowsTheGraphPanelOfTheMetCivilizations) {
    EXPECT_TRUE(Visible(ContextHost())) << "the context area shows with the screen";
    ASSERT_TRUE(screen->ShowContextFor(nullptr));
    EXPECT_EQ(screen->GetContextMode(), 0);
    CGraphContextWnd* panel = GetGraphContextPanel();
    ASSERT_NE(panel, nullptr);
    // A page of the main screen's context area, laid out, showing its first statistic.
    EXPECT_EQ(panel->GetParent(), ContextHost());
    ASSERT_NE(dynamic_cast<CPropertyPageWnd*>(ContextHost()), nullptr);
    EXPECT_TRUE(Visible(panel));
    EXPECT_NE(panel->IsCreated(), 0);
    EXPECT_EQ(panel->GetSelection(), 0);
    EXPECT_EQ(panel->GetBuiltTurn(0), 24u);
    ASSERT_NE(panel->GetGraph(), nullptr);
    ASSERT_EQ(panel->GetGraph()->GetDataSet(0)->size(), 3u) << "the player and the two civilizations it has met";
    EXPECT_EQ(panel->GetGraph()->GetDataSet(0)->front().points.size(), 24u);
    // The panel fits the context area.
    EXPECT_LE(panel->GetWidth(), ContextHost()->GetWidth());
    EXPECT_LE(panel->GetHeight(), ContextHost()->GetHeight());
    // Choosing again finds the same page.
    screen->ShowContextFor(nullptr);
    EXPECT_EQ(GetGraphContextPanel(), panel);
    ClickControl(*panel, "Graph_Button_2");
    WriteShot(*GetDesktopWindow(), "MainWnd_graph_panel.png");
    ExpectCleanLog();
}

// A player who has met no one, with one colony all game, sees its own population line in the
// panel: a steady statistic runs across the graph, not along its bottom edge.
TEST_F(GraphPanelInPlayTest, ASteadyStatisticIsDrawnAcrossTheGraph) {
    civ->relations[1] = 0;
    civ->relations[2] = 0;
    civ->raceColor = 0xFFE0A020u;
    int32_t* colonies = civ->GetHistoryTable(2);
    for (int32_t t = 0; t < 24; ++t) {
        colonies[t] = 1;
    }
    ASSERT_TRUE(screen->ShowContextFor(nullptr));
    CGraphContextWnd* panel = GetGraphContextPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetSelection(), 0);
    ASSERT_EQ(panel->GetGraph()->GetDataSet(0)->size(), 1u) << "the player's own line only";
    WriteShot(*GetDesktopWindow(), "MainWnd_graph_panel_steady.png");
    // The graph's middle column, read back from the screen, away from its top and bottom edges.
    const BackBufferPixels shot = ReadShotPixels();
    ASSERT_FALSE(shot.pixels.empty());
    const WindowRect r = panel->GetGraph()->GetScreenRect();
    const int32_t x = (r.left + r.right) / 2;
    int32_t lineRows = 0;
    for (int32_t y = r.top + 3; y < r.bottom - 3; ++y) {
        const uint32_t pixel = shot.At(x, y);
        const auto near = [&](int shift) {
            return std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                            static_cast<int>((civ->raceColor >> shift) & 0xFF)) < 48;
        };
        lineRows += near(16) && near(8) && near(0) ? 1 : 0;
    }
    EXPECT_GT(lineRows, 0) << "no row of the graph's middle column shows the player's line";
    ExpectCleanLog();
}

TEST_F(GraphPanelInPlayTest, TheShellBuildsThePanelsStatisticsAgainAtEachTurnAndWhenAGameBegins) {
    ASSERT_TRUE(screen->ShowContextFor(nullptr));
    CGraphContextWnd* panel = GetGraphContextPanel();
    ASSERT_NE(panel, nullptr);
    int32_t rebuilds = panel->GetRebuilds();
    // A redraw in the same turn reads nothing again.
    screen->RefreshContext(false);
    EXPECT_EQ(panel->GetRebuilds(), rebuilds);

    // A turn's statistics were recorded: the panel is built again at once, a point longer.
    game->Galaxy().turn = 25;
    ShellInterfaceHooks hooks;
    hooks.RefreshEmpireGraphs();
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
    EXPECT_EQ(panel->GetBuiltTurn(0), 25u);
    EXPECT_EQ(panel->GetGraph()->GetDataSet(0)->front().points.size(), 25u);

    // A loaded game at a lower turn count: the statistic would be left as built for the turn 25 of
    // the last game, but the game's beginning resets it.
    rebuilds = panel->GetRebuilds();
    game->Galaxy().turn = 10;
    BuildGameScreenMap(&game->Galaxy());
    EXPECT_EQ(panel->GetRebuilds(), rebuilds + 1);
    EXPECT_EQ(panel->GetBuiltTurn(0), 10u);
    EXPECT_EQ(panel->GetGraph()->GetDataSet(0)->front().points.size(), 10u);
}

TEST_F(GraphPanelInPlayTest, AClickOnThePanelsGraphOpensTheStatisticsScreenInPlaceOfTheMapUntilDone) {
    ASSERT_TRUE(screen->ShowContextFor(nullptr));
    CGraphContextWnd* panel = GetGraphContextPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetGraph()->GetToolTip(), nullptr) << "the graph tells what a click on it does";
    EXPECT_STREQ(panel->GetGraph()->GetToolTip(), "Click the graph for the full statistics screen");
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(wevent::LeftClick, panel->GetObjId("Graph_Graph_Window")), 0, 0), 1);
    EXPECT_EQ(screen->GetPanelMode(), panelmode::StatisticsGraphs);
    EXPECT_EQ(screen->GetPanelWindow(), graphs.get());
    EXPECT_TRUE(Visible(graphs.get()));
    EXPECT_NE(graphs->IsCreated(), 0);
    EXPECT_FALSE(Visible(screen->GetMapView())) << "the statistics screen takes the map area";
    EXPECT_FALSE(Visible(ContextHost()));
    // Opened, it has read the player's statistics up to the current turn.
    // The player's economy runs 40 + 2t; the highest is that of the last completed turn, 23.
    EXPECT_EQ(graphs->QueryFieldText(graphs->GetObjId("Graphs_Grid_Top_Left_Value")), "86");
    EXPECT_EQ(panel->GetSelection(), 0) << "the graph is not a statistic button";
    WriteShot(*GetDesktopWindow(), "MainWnd_statistics_graphs.png");

    // Another panel mode hides it; Done on it returns to the map.
    screen->SetPanelMode(panelmode::Domestic, false);
    EXPECT_FALSE(Visible(graphs.get()));
    screen->SetPanelMode(panelmode::StatisticsGraphs, false);
    EXPECT_TRUE(Visible(graphs.get()));
    ClickControl(*graphs, "Graphs_Button_Close");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
    EXPECT_FALSE(Visible(graphs.get()));
    EXPECT_TRUE(Visible(screen->GetMapView()));
    EXPECT_TRUE(Visible(panel));
    ExpectCleanLog();
}

TEST_F(GraphPanelInPlayTest, TheEmpireButtonBringsTheGraphPanelUpAndOpensTheCivilizationManager) {
    ClickControl(*screen, "MainGraphsBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::CivManager);
    EXPECT_EQ(screen->GetContextMode(), 0);
    ASSERT_NE(GetGraphContextPanel(), nullptr);
    EXPECT_EQ(GetGraphContextPanel()->GetParent(), ContextHost());
}

// Panel mode 11 is the domestic screen on its espionage tab; mode 3 opens it on the economic page
// whatever tab it was closed on, and with espionage forbidden mode 11 stays off the espionage tab.
TEST_F(GraphPanelInPlayTest, TheEspionagePanelModeOpensTheDomesticScreenOnItsEspionageTab) {
    game->Galaxy().disableEspionage = 0;
    auto domestic = std::make_unique<CDomesticWnd>(GetDesktopWindow());
    SetCreatedScreen("CDomesticWnd", domestic.get());
    ASSERT_EQ(domestic->CreateSprite(device.Get()), gfx::kOk);
    domestic->SetTintPending(1);
    screen->SetPanelMode(panelmode::Espionage, false);
    EXPECT_TRUE(Visible(domestic.get()));
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEspionage);
    EXPECT_EQ(domestic->GetPropertyPage()->GetActivePage(), domestic->GetPage(CDomesticWnd::kEspionage));
    EXPECT_EQ(domestic->GetTabButton(CDomesticWnd::kEspionage)->IsChecked(), 1);
    screen->SetPanelMode(panelmode::None, false);
    EXPECT_FALSE(Visible(domestic.get()));
    domestic->SelectTab(CDomesticWnd::kLeases);
    screen->SetPanelMode(panelmode::Domestic, false);
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEconomy);
    domestic->SelectTab(CDomesticWnd::kLeases);
    screen->SetPanelMode(panelmode::None, false);
    game->Galaxy().disableEspionage = 1;
    screen->SetPanelMode(panelmode::Espionage, false);
    EXPECT_TRUE(Visible(domestic.get()));
    EXPECT_EQ(domestic->GetSelectedTab(), CDomesticWnd::kEconomy);
    screen->SetPanelMode(panelmode::None, false);
    SetCreatedScreen("CDomesticWnd", nullptr);
    GetDesktopWindow()->RemoveChild(domestic.get());
}
// The agent button follows the agents the player can send when the model asks for it.
TEST_F(GraphPanelInPlayTest, TheAgentButtonShowsWhenTheModelSaysAnAgentCanBeSent) {
    ShellInterfaceHooks interfaceHooks;
    MWin* agent = screen->GetField(screen->Id("Main_Agent_Button"));
    ASSERT_NE(agent, nullptr);
    civ->agentsAvailable = 0;
    interfaceHooks.RefreshAgentButton();
    EXPECT_FALSE(Visible(agent));
    civ->agentsAvailable = 2;
    interfaceHooks.RefreshAgentButton();
    EXPECT_TRUE(Visible(agent)) << "an agent can be sent";
    ExpectCleanLog();
}

} // namespace
