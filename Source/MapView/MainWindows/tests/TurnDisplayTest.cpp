// The main screen's turn display through the shell's turn hooks: End Turn hides while the turn is
// worked out and comes back with Skip hidden when the player's turn begins; Skip follows the
// pending-moves indicator; End Turn glows once no ship awaits orders; the screen hides ahead of
// the ending movie; a new automatic design brings its information icon; a screenshot of the bar
// while the turn is worked out.
#include "ContentTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "MapView/GameScreen.h"
#include "MapView/InfoIconManager.h"
#include "MapView/MainWindows/InfoIcons.h"
#include "MapView/MainWindows/TurnStartNews.h"
#include "Rules/ShipTypes.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/TurnReports.h"
#include "Shell/ShellTurnHooks.h"

#include <memory>

namespace {

// Builds the real main screen on an off-screen device and calls the shell's hooks directly, as the
// turn code would, then reads which controls are visible. The hooks are not given the screen: they
// work on whatever GetGameScreen returns, so SetUp checks that it is this one. The last test
// deletes the screen and calls hooks again with none registered.
class TurnDisplayTest : public ContentScreenFixture {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Create();
        screen->Show();
        ASSERT_EQ(GetGameScreen(), screen.get());
    }
    // The screen is deleted here rather than with the fixture's members, because it has to go
    // before the base class closes the device it draws on.
    void TearDown() override {
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
    }
    // A control that does not exist also reads as not visible, so the first test asserts that the
    // End Turn button is there before checking that it hides.
    bool Visible(const char* control) const {
        MWin* w = screen->GetField(screen->GetObjId(control));
        return w != nullptr && w->IsHiddenInTree() == 0;
    }

    std::unique_ptr<CGameScreen> screen;
    ShellTurnHooks hooks;
};

TEST_F(TurnDisplayTest, EndTurnHidesWhileTheTurnIsWorkedOutAndComesBackWithSkipHidden) {
    ASSERT_NE(screen->GetField(screen->GetObjId("MainTurnBtn")), nullptr);
    // The glow is lit first, so that its disappearance below is due to the turn controls.
    screen->SetTurnGlow(true);
    hooks.SetTurnControls(1);
    EXPECT_FALSE(Visible("MainTurnBtn"));
    EXPECT_FALSE(Visible("Main_Turn_Button_Glow")) << "the glow goes with the button";
    WriteShot(*GetDesktopWindow(), "main-screen-turn-worked-out.png");

    // The argument runs against the name: 0 shows Skip because ships still wait, and 1 hides it.
    hooks.SetMovesPendingIndicator(0);
    EXPECT_TRUE(Visible("MainSkipBtn")) << "ships still waiting for orders";
    // Skip is showing at this point, so this call itself has to hide it as it brings End Turn
    // back.
    hooks.SetTurnControls(0);
    EXPECT_TRUE(Visible("MainTurnBtn"));
    EXPECT_FALSE(Visible("MainSkipBtn")) << "a new turn starts with Skip hidden";

    hooks.SetMovesPendingIndicator(0);
    EXPECT_TRUE(Visible("MainSkipBtn"));
    hooks.SetMovesPendingIndicator(1);
    EXPECT_FALSE(Visible("MainSkipBtn"));

    hooks.UpdateTurnDisplay();
    EXPECT_TRUE(screen->IsRefreshRequested());
    hooks.RefreshMainScreenScoreBar();
}

TEST_F(TurnDisplayTest, EndTurnGlowsOnceNoShipAwaitsOrdersAndTheScreenHidesForTheEndingMovie) {
    hooks.SetTurnControls(0);
    // True means that a ship still needs orders, which keeps the glow off.
    hooks.SetNextShipIndicator(true);
    EXPECT_FALSE(Visible("Main_Turn_Button_Glow")) << "a ship still awaits orders";
    hooks.SetNextShipIndicator(false);
    EXPECT_TRUE(Visible("Main_Turn_Button_Glow")) << "no ship awaits orders";
    hooks.SetTurnControls(1);
    EXPECT_FALSE(Visible("Main_Turn_Button_Glow")) << "no glow while End Turn is hidden";
    hooks.SetTurnControls(0);
    hooks.HideMainScreen();
    EXPECT_NE(screen->IsHiddenInTree(), 0);
}

TEST_F(TurnDisplayTest, ANewAutomaticDesignBringsItsInformationIcon) {
    // Installs the handlers that carry the interface hook's call through to the icon manager.
    RegisterTurnStartNews();
    // The manager is global, so it is emptied for the count of 1 below to mean the new icon alone.
    InfoIconManager().ClearIcons();
    classShipTypes design;
    design.name = "Lancer II";
    ShellInterfaceHooks interfaceHooks;
    interfaceHooks.AddNewDesignIcon("A new design is available.", &design);
    ASSERT_EQ(InfoIconManager().GetIconCount(), 1);
    EXPECT_NE(dynamic_cast<CShipDesignedIcon*>(InfoIconManager().GetIcon(0)), nullptr);
    InfoIconManager().ClearIcons();
    // Deletes the icon now, before TearDown deletes the main screen.
    InfoIconManager().FlushDeleted();
    // Puts back an empty set, since the registered handlers would otherwise stay in force for
    // later tests.
    SetTurnReportHandlers(TurnReportHandlers{});
}

TEST_F(TurnDisplayTest, WithoutTheMainScreenTheHooksDoNothing) {
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
    // Deleting the screen must also clear the global pointer; the calls below then only have to
    // return.
    ASSERT_EQ(GetGameScreen(), nullptr);
    hooks.SetTurnControls(1);
    hooks.SetMovesPendingIndicator(0);
    hooks.UpdateTurnDisplay();
    hooks.RefreshMainScreenScoreBar();
}

} // namespace
