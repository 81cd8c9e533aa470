// The presentation's read-only door: the same objects as the model's lookups, const, and null for
// what names nothing.
#include "TestSupport/CivTestSupport.h"

#include "Civs/GameView.h"
#include "Planets/Colony.h"

// Compares addresses, so the read-only lookups must hand back the galaxy's own objects and not
// copies, and checks that ids naming nothing give null. The current player is a global that
// outlives the test: it is saved, set to slot 2 for the checks, and put back at the end. The
// checks are EXPECTs, so a failed one still lets the restore run.
TEST_F(CivTest, GameViewAnswersTheGamesObjectsAndNullForWhatNamesNothing) {
    classCivilization& civ = Civ(2);
    classPlanet& planet = Colony(6, 2, 100, "Velar");
    classStarShip& ship = Ship(2, 10);
    const int32_t savedPlayer = g_currentPlayer;
    g_currentPlayer = 2;

    EXPECT_EQ(GameView::Galaxy(), galaxy.get());
    EXPECT_EQ(GameView::PlayerSlot(), 2);
    EXPECT_EQ(GameView::Player(), &civ);
    EXPECT_EQ(GameActions::Player(), &civ);
    EXPECT_EQ(GameView::Civ(2), &civ);
    EXPECT_EQ(GameView::Planet(6), &planet);
    EXPECT_EQ(GameView::Colony(6), galaxy->colonies[6]);
    EXPECT_EQ(GameView::Ship(ship.GetId()), &ship);
    EXPECT_EQ(GameActions::Ship(ship.GetId()), &ship);

    // One id below zero and two far above those made here.
    for (const int32_t id : {-1, 5000, 1 << 30}) {
        EXPECT_EQ(GameView::Civ(id), nullptr) << id;
        EXPECT_EQ(GameView::Planet(id), nullptr) << id;
        EXPECT_EQ(GameView::Colony(id), nullptr) << id;
        EXPECT_EQ(GameView::Star(id), nullptr) << id;
        EXPECT_EQ(GameView::Ship(id), nullptr) << id;
    }
    g_currentPlayer = -1;
    EXPECT_EQ(GameView::Player(), nullptr) << "no player at the screen";
    g_currentPlayer = savedPlayer;
}
