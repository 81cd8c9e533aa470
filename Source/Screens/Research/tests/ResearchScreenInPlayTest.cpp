// The research screen reached in play through the main screen as the shell sets it up, clicked
// with the mouse: its button on the main screen puts the screen in place of the map; Done gives
// the map and the minimap back, except on the first closing after a game begins, which opens the
// capital's planet window instead.
#include "ResearchTestSupport.h"

#include "Civs/Treaty.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/GameScreen.h"
#include "MapView/MiniMap.h"
#include "Screens/Research/ResearchTechItemEntry.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/TechTreeViewWindow.h"
#include "Shell/GameScreenLink.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"

#include "MapView/GameScreenShell.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/TestSupport/ScreenInput.h"

#include <utility>
#include <vector>

namespace {

// The planet screens as the shell reaches them, recording the planet windows it is asked to open.
class PlanetWindowOpenings : public IPlanetScreens {
public:
    void OpenPlanetScreen(classPlanet* planet, int32_t returnPanelMode) override {
        opened.emplace_back(planet, returnPanelMode);
    }
    std::vector<std::pair<classPlanet*, int32_t>> opened;
};

class ResearchScreenInPlayTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        SetGameModeInfo(&m_mode);
        m_mode.SetInGame(true);
        InstallPlanetScreens(&planets);
        RegisterGameScreen();
        // The main screen is made before the management screens, as the creation table makes them.
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(main));
        SetCreatedScreen("CGameScreen", main.get());
        main->Create();
        research = std::make_unique<CResearchWnd>(GetDesktopWindow());
        research->Hide(1);
        SetCreatedScreen("CResearchWnd", research.get());
        ASSERT_EQ(research->CreateSprite(device.Get()), gfx::kOk);
        // A game begins: every screen gets the player's colours at its next showing.
        main->SetTintPending(1);
        research->SetTintPending(1);
        main->ApplyTint();
        main->Show();
        main->SetPanelMode(panelmode::None, false);
    }
    void TearDown() override {
        SetCreatedScreen("CResearchWnd", nullptr);
        SetCreatedScreen("CGameScreen", nullptr);
        for (classEditFieldWin* w : std::initializer_list<classEditFieldWin*>{research.get(), main.get()}) {
            if (w != nullptr) {
                GetDesktopWindow()->RemoveChild(w);
            }
        }
        research.reset();
        main.reset();
        InstallGameScreenShell(nullptr);
        InstallPlanetScreens(nullptr);
        SetGameModeInfo(nullptr);
        ResearchScreenTest::TearDown();
    }
    static bool Visible(const MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }
    MWin* ResearchControl(const char* name) const { return research->GetField(research->Id(name)); }
    // The player opens the research screen with its button on the main screen.
    void OpenResearch() {
        ASSERT_TRUE(ClickControl(*main, "MainTechBtn"));
        ASSERT_EQ(main->GetPanelMode(), panelmode::Research);
        ASSERT_TRUE(Visible(research.get()));
        EXPECT_FALSE(Visible(main->GetMapView())) << "the research screen takes the map's place";
    }

    PlanetWindowOpenings planets;
    std::unique_ptr<CGameScreen> main;
    std::unique_ptr<CResearchWnd> research;

private:
    CGameModeInfo m_mode;
};

TEST_F(ResearchScreenInPlayTest, DoneOpensTheCapitalOnceThenGivesBackTheMapAndTheMinimap) {
    classPlanet* capital = civ->GetCapitalPlanet(0);
    ASSERT_NE(capital, nullptr);

    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    WriteShot(*GetDesktopWindow(), "ResearchWnd_InPlay_Open.png");
    ASSERT_TRUE(ClickControl(*research, "Research_Done_Button"));
    EXPECT_FALSE(Visible(research.get()));
    // The first closing of the game: the capital's planet window, which returns to the map.
    ASSERT_EQ(planets.opened.size(), 1u);
    EXPECT_EQ(planets.opened[0].first, capital);
    EXPECT_EQ(planets.opened[0].second, panelmode::None);

    // Every later closing gives the map and the minimap back at once.
    main->SetPanelMode(panelmode::None, false);
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    ASSERT_TRUE(ClickControl(*research, "Research_Done_Button"));
    EXPECT_FALSE(Visible(research.get()));
    EXPECT_EQ(planets.opened.size(), 1u);
    EXPECT_EQ(main->GetPanelMode(), panelmode::None);
    EXPECT_TRUE(Visible(main->GetMapView()));
    EXPECT_TRUE(Visible(main->GetMiniMap()));
    WriteShot(*GetDesktopWindow(), "ResearchWnd_InPlay_Closed.png");
    ExpectCleanLog();
}

// The research screen opens by itself through the popup queue: at a game's start over the whole
// screen, after a technology is learned in the research panel's place. Its Done ends the popup, and
// the main screen's empty panel gives the map back.
TEST_F(ResearchScreenInPlayTest, TheQueueOpensTheResearchScreenAtAGamesStartAndAfterATechnologyIsLearned) {
    Shell().popups = std::make_unique<PopupManager>();
    PopupManager& popups = *Shell().popups;
    ITavarinAppHooks* hooks = GetAppHooks();
    ASSERT_NE(hooks, nullptr);
    for (const bool gameStart : {true, false}) {
        SCOPED_TRACE(gameStart ? "a game's start" : "a technology learned");
        QueueResearch(gameStart);
        popups.Update();
        ASSERT_TRUE(Visible(research.get())) << "the research screen did not open by itself";
        EXPECT_EQ(popups.GetCurrentKind(), kPopupResearch);
        EXPECT_EQ(main->GetPanelMode(), panelmode::Research);
        EXPECT_FALSE(Visible(main->GetMapView())) << "the research screen takes the map's place";
        // The whole screen at a game's start, the research panel's back otherwise.
        const WindowRect back = ResearchControl("Research_Screen_Back")->GetRect();
        const auto width = static_cast<int32_t>(gameStart ? hooks->GetScreenWidth() : back.right - back.left);
        const auto height = static_cast<int32_t>(gameStart ? hooks->GetScreenHeight() : back.bottom - back.top);
        EXPECT_EQ(static_cast<int32_t>(research->GetWidth()), width);
        EXPECT_EQ(static_cast<int32_t>(research->GetHeight()), height);
        if (gameStart) {
            WriteShot(*GetDesktopWindow(), "ResearchWnd_GameStart.png");
        }
        ASSERT_TRUE(ClickControl(*research, "Research_Done_Button"));
        popups.Update();
        EXPECT_FALSE(popups.IsShowing());
        EXPECT_EQ(popups.Count(), 0u);
        // The first closing asks for the capital's planet window (recorded here, not shown): the
        // panel left empty gives the map back.
        EXPECT_EQ(main->GetPanelMode(), panelmode::None);
        EXPECT_TRUE(Visible(main->GetMapView()));
    }
    EXPECT_EQ(planets.opened.size(), 1u);
    Shell().popups.reset();
}

// The chart's names keep their size from one opening to the next. A technology learned between
// the openings has the chart rebuilt as the screen shows; the first frame's timer tick then chose
// the name font before any entry had a place and took the largest, so "Applied Computation" wrapped
// and overflowed its entry.
TEST_F(ResearchScreenInPlayTest, TheChartsNamesKeepTheirSizeWhenTheScreenOpensAgainAfterATechnologyIsLearned) {
    SubscribeInvalidate(InvalidateKind::StaleResearchScreen, &ResearchScreensInvalidate);
    // Frames as the game loop runs them: the windows' timer ticks, then the drawing.
    auto frames = [&](const char* shot) {
        for (int i = 0; i < 3; ++i) {
            TickWindows(0.05f);
            WriteShot(*GetDesktopWindow(), shot);
        }
    };
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    CTechTreeViewWindow* chart = research->GetTreeView();
    ASSERT_NE(chart, nullptr);
    frames("ResearchWnd_Chart_FirstOpening.png");
    const int32_t font = chart->GetFontIndex();
    ASSERT_GE(font, 0) << "the chart draws its names";
    ASSERT_LT(font, CTechTreeViewWindow::kFontCount - 1) << "some name needs a smaller font than the largest";
    ASSERT_TRUE(ClickControl(*research, "Research_Done_Button"));
    main->SetPanelMode(panelmode::None, false);

    // The player learns a technology between the openings.
    const CTechTreeEntry* learned = nullptr;
    for (int32_t id = 0; id < game->Galaxy().techCount && learned == nullptr; ++id) {
        const CTechTreeEntry* entry = TreeEntry(id);
        learned = entry != nullptr && !civ->HasTech(id) ? entry : nullptr;
    }
    ASSERT_NE(learned, nullptr);
    civ->CompleteResearchOnTech(learned->id);

    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    frames("ResearchWnd_Chart_SecondOpening.png");
    EXPECT_EQ(chart->GetFontIndex(), font) << "the names are drawn in another size at the second opening";
    UnsubscribeInvalidate(InvalidateKind::StaleResearchScreen, &ResearchScreensInvalidate);
}

TEST_F(ResearchScreenInPlayTest, PuttingEveryScreenAwayWhileItIsOpenLeavesTheMainScreenHidden) {
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    // As the game menu's way back to the title screen does.
    HideAllScreens();
    EXPECT_FALSE(Visible(research.get()));
    EXPECT_FALSE(Visible(main.get()));
    EXPECT_TRUE(planets.opened.empty());
}

TEST_F(ResearchScreenInPlayTest, WithoutResearchMoneyTheScreenSaysWhyEveryTechnologyIsNeverFinished) {
    // A new player's budget gives research nothing.
    civ->researchPoints = 0;
    civ->colonyResearchSum = 0;
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    MWin* hint = ResearchControl("Research_No_Money_Text");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Visible(hint));
    EXPECT_EQ(research->GetFieldText(research->Id("Research_No_Money_Text")),
              GameString("ResearchWnd", "NoResearchMoney"));
    ASSERT_NE(research->GetListEntry(0), nullptr);
    EXPECT_NE(research->GetListEntry(0)->GetTitle().find(GameString("ResearchWnd", "Never")), std::string::npos);
    WriteShot(*GetDesktopWindow(), "ResearchWnd_NoResearchMoney.png");

    // With money for research the note goes.
    ASSERT_TRUE(ClickControl(*research, "Research_Done_Button"));
    main->SetPanelMode(panelmode::None, false);
    civ->researchPoints = 40;
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    EXPECT_FALSE(Visible(hint));
    ExpectCleanLog();
}

TEST_F(ResearchScreenInPlayTest, TheSpendingBoxShowsWhatTheBudgetPutsIntoResearchEachTurn) {
    // Between two turns, as the count of expenses left them: the budget's research spending and the
    // research the colonies' buildings add on top.
    civ->CalcTotalExpenses();
    ASSERT_GT(civ->colonyResearchSum, 0) << "the seeded budget gives research money";
    const int32_t own = civ->colonyResearchSum + civ->researchPoints;
    const int32_t treaties = civ->GetShareTreatyBonus(kTreatyShareResearch);
    ASSERT_NO_FATAL_FAILURE(OpenResearch());
    const std::string money = std::string(" ") + GameString("Units", "Money");
    EXPECT_EQ(research->GetFieldText(research->Id("Research_Spending_Value")), std::to_string(own) + money);
    EXPECT_EQ(research->GetFieldText(research->Id("Research_Treaties_Value")), std::to_string(treaties) + money);
    EXPECT_EQ(research->GetFieldText(research->Id("Research_Total_Value")), std::to_string(own + treaties) + money);
    // The total is the rate the time to complete is counted with.
    const int32_t target = civ->currentResearch;
    ASSERT_NE(target, -1);
    const int32_t remaining = civ->GetRemainingResearchCost(TreeEntry(target));
    EXPECT_EQ(civ->GetTurnsToResearch(target), (remaining + own + treaties - 1) / (own + treaties));
    EXPECT_FALSE(Visible(ResearchControl("Research_No_Money_Text")));
    WriteShot(*GetDesktopWindow(), "ResearchWnd_SpendingBox.png");
    ExpectCleanLog();
}

} // namespace
