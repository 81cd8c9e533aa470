// The troop loading dialog on its package: the most that can board and the default choice, the
// steps of a hundred, and Done, which takes the ship out of orbit loaded and the people from the
// planet once (a ship that already carried people gives them back first); a load or a new game
// closes the dialog and it forgets the last game's ship.
#include "CombatScreensTestSupport.h"

#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Planets/TroopLoadingWnd.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/SliderWin.h"

namespace {

class TroopLoadingTest : public CombatScreenTest {
protected:
    void TearDown() override {
        RemoveScreen(dialog);
        CombatScreenTest::TearDown();
    }
    CTroopLoadingWnd& Dialog() { return EnsureScreen(dialog, "CTroopLoadingWnd"); }
    std::unique_ptr<CTroopLoadingWnd> dialog;
};

TEST_F(TroopLoadingTest, TheMostAndTheDefaultFollowCapacityAndPopulation) {
    struct Case {
        int32_t capacity;
        uint32_t population;
        int32_t most;
        int32_t chosen;
    };
    const Case cases[] = {{1000, 5000, 1000, 1000}, {10000, 3000, 3000, 2400}, {10, 4, 4, 3}, {3000, 3000, 3000, 2400}};
    int32_t id = 5;
    for (const Case& c : cases) {
        classPlanet* planet = AddColony(id++, 0, c.population);
        classStarShip* ship = AddTroopShip(0, c.capacity);
        CTroopLoadingWnd& wnd = Dialog();
        wnd.SetTroopLoad(planet, ship);
        EXPECT_EQ(wnd.GetMost(), c.most) << c.capacity << " " << c.population;
        EXPECT_EQ(wnd.GetChosen(), c.chosen) << c.capacity << " " << c.population;
        EXPECT_EQ(Text(wnd, "TroopLoad_Troops_Value"), std::to_string(c.most));
        EXPECT_EQ(Text(wnd, "TroopLoad_Value"), std::to_string(c.chosen));
        ASSERT_NE(wnd.GetSlider(), nullptr);
        EXPECT_EQ(wnd.GetSlider()->GetMaximum(), c.most);
    }
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
}

// The dialog says what boarding does: the troops are the planet's people, taken from its
// population, and they are counted in millions.
TEST_F(TroopLoadingTest, TheDialogSaysTheTroopsAreMillionsOfThePlanetsPeople) {
    classPlanet* planet = AddColony(5, 0, 10000);
    classStarShip* ship = AddTroopShip(0, 2000);
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    EXPECT_NE(Text(wnd, "TroopLoad_Title").find("Population"), std::string::npos) << Text(wnd, "TroopLoad_Title");
    EXPECT_NE(Text(wnd, "TroopLoad_Troops_Tile").find("millions"), std::string::npos)
        << Text(wnd, "TroopLoad_Troops_Tile");
}

TEST_F(TroopLoadingTest, StepsOfAHundredStopAtTheEnds) {
    classPlanet* planet = AddColony(5, 0, 3000);
    classStarShip* ship = AddTroopShip(0, 10000);
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    wnd.Show();
    EXPECT_EQ(Text(wnd, "TroopLoad_More_Button"), "+100");
    EXPECT_EQ(Text(wnd, "TroopLoad_Less_Button"), "-100");
    wnd.GetSlider()->SetValue(2950);
    wnd.OnEvent(nullptr, EventCode(wevent::FieldChanged, wnd.Id("TroopLoad_Slider")), 0, 0);
    EXPECT_EQ(wnd.GetChosen(), 2950);
    Click(wnd, wnd.Id("TroopLoad_More_Button"));
    EXPECT_EQ(wnd.GetChosen(), 3000);
    EXPECT_EQ(Text(wnd, "TroopLoad_Value"), "3000");
    wnd.GetSlider()->SetValue(50);
    wnd.OnEvent(nullptr, EventCode(wevent::FieldChanged, wnd.Id("TroopLoad_Slider")), 0, 0);
    Click(wnd, wnd.Id("TroopLoad_Less_Button"));
    EXPECT_EQ(wnd.GetChosen(), 0);
    EXPECT_EQ(wnd.GetSlider()->GetValue(), 0);
}

TEST_F(TroopLoadingTest, DoneLaunchesTheShipLoadedAndLowersThePopulationOnce) {
    classPlanet* planet = AddColony(5, 0, 3000);
    classStarShip* ship = AddTroopShip(0, 10000);
    ASSERT_EQ(planet->AddOrbitingShip(ship, 0), 0);
    ASSERT_EQ(ship->pOrbitPlanet, planet);
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    wnd.Show();
    WriteShot(wnd, "TroopLoadingWnd.png");
    Click(wnd, wnd.Id("TroopLoad_Done_Button"));
    EXPECT_EQ(ship->nCargo, 2400);
    EXPECT_EQ(planet->GetPopulation(), 600);
    EXPECT_EQ(ship->pOrbitPlanet, nullptr) << "the loaded ship has left the orbit";
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
}

TEST_F(TroopLoadingTest, AShipThatAlreadyCarriedPeopleKeepsPeoplePlusTroopsUnchanged) {
    classPlanet* planet = AddColony(5, 0, 3000);
    classStarShip* ship = AddTroopShip(0, 1000);
    ASSERT_EQ(planet->AddOrbitingShip(ship, 0), 0);
    ship->nCargo = 300;
    const int32_t before = planet->GetPopulation() + ship->nCargo;
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    wnd.Show();
    EXPECT_EQ(wnd.GetChosen(), 1000);
    Click(wnd, wnd.Id("TroopLoad_Done_Button"));
    EXPECT_EQ(ship->nCargo, 1000);
    EXPECT_EQ(planet->GetPopulation() + ship->nCargo, before);
    EXPECT_EQ(ship->pOrbitPlanet, nullptr);
}

TEST_F(TroopLoadingTest, DoneWithNothingChosenChangesNothingAndCloses) {
    classPlanet* planet = AddColony(5, 0, 3000);
    classStarShip* ship = AddTroopShip(0, 1000);
    ASSERT_EQ(planet->AddOrbitingShip(ship, 0), 0);
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    wnd.Show();
    wnd.GetSlider()->SetValue(0);
    wnd.OnEvent(nullptr, EventCode(wevent::FieldChanged, wnd.Id("TroopLoad_Slider")), 0, 0);
    Click(wnd, wnd.Id("TroopLoad_Done_Button"));
    EXPECT_EQ(ship->nCargo, 0);
    EXPECT_EQ(planet->GetPopulation(), 3000);
    EXPECT_EQ(ship->pOrbitPlanet, planet);
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
}

// A dialog left open when the game is let go (a load from the game menu, a new game) held the last
// game's ship, and its Done loaded troops onto the freed ship.
TEST_F(TroopLoadingTest, TheGameLetGoClosesTheDialogAndItForgetsTheShip) {
    classPlanet* planet = AddColony(5, 0, 3000);
    classStarShip* ship = AddTroopShip(0, 1000);
    ASSERT_EQ(planet->AddOrbitingShip(ship, 0), 0);
    CTroopLoadingWnd& wnd = Dialog();
    wnd.SetTroopLoad(planet, ship);
    wnd.Show();
    ASSERT_EQ(wnd.IsHiddenInTree(), 0);
    // As the program's registration subscribes it.
    SubscribeGameReset(&PlanetScreensForgetGame);
    Shell().skipFirstGameReset = 0;
    UIResetForNewGame();
    UnsubscribeGameReset(&PlanetScreensForgetGame);
    EXPECT_NE(wnd.IsHiddenInTree(), 0) << "the dialog stays open over the next game";
    EXPECT_EQ(wnd.GetShip(), nullptr);
    EXPECT_EQ(wnd.GetPlanet(), nullptr);
}

} // namespace
