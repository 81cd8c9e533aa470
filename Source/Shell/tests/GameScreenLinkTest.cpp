// The shell's End Turn command: the next turn is asked for only in the human player's phase with
// no request pending; in the computer players' phase or with a request pending nothing is asked.
// The shell's side of the main screen answers the rally placement's questions from its own mode and
// makes a map click's mining base selection.
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/RallyPoint.h"
#include "MapView/GameScreenShell.h"
#include "Shell/GameScreenLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"

#include <gtest/gtest.h>

namespace {

class GameScreenLinkTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        Civ(0, "Zeriru");
    }
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        g_firstTurnPending = 0;
        CivTest::TearDown();
    }
    int32_t previousPlayer = -1;
};

TEST_F(GameScreenLinkTest, EndTurnAsksForTheNextTurnOnlyInThePlayersPhaseWithNoRequestPending) {
    const struct {
        const char* name;
        int32_t phase;
        int32_t pending;
        bool asked;
    } cases[] = {
        {"the computer players' phase", 2, 0, false},
        {"a request already pending", 0, 1, false},
        {"the human player's phase", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        galaxy->turnPhase = c.phase;
        galaxy->nextTurnRequested = c.pending;
        g_firstTurnPending = 1;
        EXPECT_EQ(EndTurnCommand(), c.asked);
        // Asking clears the first-turn mark; a refused click leaves it.
        EXPECT_EQ(g_firstTurnPending, c.asked ? 0 : 1);
        galaxy->turnPhase = 0;
        galaxy->nextTurnRequested = 0;
        galaxy->endTurnRequested = 0;
    }
}

TEST_F(GameScreenLinkTest, TheRallyPlacementMovesTheModesPointAndOpensANewPointsWindowInItsNewForm) {
    ResetShellState();
    Shell().popups = std::make_unique<PopupManager>();
    RegisterGameScreen();
    IGameScreenShell& side = GameScreenShell();
    // The rally panel's move button: the mode moves that point.
    side.EnterRallyPlacement(7);
    EXPECT_TRUE(side.IsCursorMode(1));
    EXPECT_EQ(side.RallyPointToMove(), 7);
    side.LeaveCursorMode(1);
    EXPECT_FALSE(side.IsCursorMode(1));
    EXPECT_EQ(side.RallyPointToMove(), -1);
    // A point just placed: its window, in the form that names a new point.
    classRallyPoint* point = galaxy->CreateRallyPoint(0);
    side.SetUpNewRallyPoint(point);
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_EQ(popups.KindAt(0), kPopupRallyPoint);
    EXPECT_EQ(popups.RequestAt(0).RallyTarget, point);
    EXPECT_EQ(popups.RequestAt(0).Flag, 1);
    InstallGameScreenShell(nullptr);
    ResetScreenCreation();
    ResetShellState();
}

TEST_F(GameScreenLinkTest, TheShellMakesAMapClicksMiningBaseSelectionWithItsSound) {
    RegisterGameScreen();
    IGameScreenShell& side = GameScreenShell();
    CAsteroidFieldMiningBase base;
    base.SetOwner(0);
    classStarShip ship;
    galaxy->SetSelectedShip(&ship);
    ASSERT_TRUE(side.SelectPlace(&base));
    EXPECT_EQ(galaxy->selectedObjectB, &base);
    EXPECT_EQ(galaxy->selectedShip, nullptr) << "the ship selection is cleared";
    const auto sounds = hooks.CallsNamed("PlaySound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().text, "XR2_ClickPlayerStar");
    EXPECT_FALSE(side.SelectPlace(&ship)) << "ships have their own selection";
    galaxy->SetSelectedObjectB(nullptr);
    InstallGameScreenShell(nullptr);
    ResetScreenCreation();
}

} // namespace
