// The cheat keys: their refusals in order with their log lines, and the commands on a small
// galaxy (money, planet quality, the AITEST switch and its popup clear, the modified flag).
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "Shell/CheatKeys.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "MapView/3DWindow.h"

#include <memory>

namespace {

class CheatKeysTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        Shell().switches.cheat = 1;
        Shell().popups = std::make_unique<PopupManager>();
        map = std::make_unique<C3DWindow>(nullptr);
        SetGalaxyMapView(map.get());
        map->Show();
        previousPlayer = g_currentPlayer;
        previousObserved = g_observedPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Terrans");
        human->SetTreasury(100);
        galaxy->invalidDataLatch = 0;
    }
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        g_observedPlayer = previousObserved;
        g_computerTestGame = false;
        ResetShellState();
        map.reset();
        CivTest::TearDown();
    }
    void Press(uint32_t command) { CheatKeyHandler(nullptr, static_cast<int32_t>(command), 1); }

public:
    std::unique_ptr<C3DWindow> map;
    classCivilization* human = nullptr;
    int32_t previousPlayer = 0, previousObserved = 0;
};

TEST_F(CheatKeysTest, RefusalsComeInOrderAndChangeNothing) {
    struct Case {
        const char* name;
        void (*arrange)(CheatKeysTest&);
        const char* line;
    };
    const Case cases[] = {
        {"off", [](CheatKeysTest&) { Shell().switches.cheat = 0; }, "CHEAT WARNING: Cheat Keys Disabled."},
        {"map hidden", [](CheatKeysTest& t) { t.map->Hide(1); },
         "CHEAT WARNING: Can't cheat if not looking at the main map."},
        {"no map", [](CheatKeysTest&) { SetGalaxyMapView(nullptr); },
         "CHEAT WARNING: Can't cheat if not looking at the main map."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell().switches.cheat = 1;
        map->Show();
        SetGalaxyMapView(map.get());
        c.arrange(*this);
        Press(kCheatMoney);
        CheatKeyHandler(nullptr, static_cast<int32_t>(kCheatMoney), 0); // the release is refused as well
        EXPECT_EQ(human->GetTreasury(), 100);
        EXPECT_EQ(galaxy->invalidDataLatch, 0);
        EXPECT_NE(log.Text().find(c.line), std::string::npos);
    }
}

TEST_F(CheatKeysTest, RankedAndTournamentGamesRefuseCheats) {
    for (int32_t mode : {kGameModeRanked, kGameModeTournament}) {
        hooks.gameMode = mode;
        Press(kCheatMoney);
        EXPECT_EQ(human->GetTreasury(), 100);
    }
    EXPECT_NE(log.Text().find("CHEAT WARNING: Can't Cheat in a Larkmoor or Tournament game."), std::string::npos);
    hooks.gameMode = 0;
    Press(kCheatMoney);
    EXPECT_EQ(human->GetTreasury(), 100 + kCheatMoneyAmount);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

TEST_F(CheatKeysTest, PlanetQualityStopsAtItsMaximum) {
    classPlanet& planet = Colony(3, 0);
    planet.SetQuality(35);
    galaxy->selectedPlanet = &planet;
    Press(kCheatPlanetQuality);
    Press(kCheatPlanetQuality);
    EXPECT_EQ(planet.GetQuality(), kMaxPlanetQuality);
    galaxy->selectedPlanet = nullptr;
    galaxy->invalidDataLatch = 0;
    Press(kCheatPlanetQuality); // without a planet: nothing, not even the flag
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
    classPlanet& barren = Colony(4, -1);
    barren.SetQuality(0);
    Press(kCheatQualityEverywhere);
    EXPECT_GE(barren.GetQuality(), 1);
    EXPECT_LE(barren.GetQuality(), 20);
    EXPECT_EQ(planet.GetQuality(), kMaxPlanetQuality);
}

TEST_F(CheatKeysTest, AiTestTwiceGivesTheSlotBackAndClearsTheComputerFlag) {
    Shell().popups->Add(kPopupAlert, PopupRequest{});
    Press(kCheatComputerOnly);
    EXPECT_TRUE(g_computerTestGame);
    EXPECT_EQ(g_currentPlayer, kMaxCivs);
    EXPECT_EQ(g_observedPlayer, 0);
    EXPECT_EQ(Shell().popups->Count(), 0u);
    Press(kCheatToggleAiTest);
    EXPECT_EQ(g_currentPlayer, 0);
    EXPECT_FALSE(g_computerTestGame);
    EXPECT_EQ(Shell().switches.aiTest, 0);
}

TEST_F(CheatKeysTest, DoNothingCommandLeavesTheFlag) {
    Press(kCheatNothing);
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
    Press(kCheatFlagOnly);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

TEST_F(CheatKeysTest, HealEspionageAndPlayAsAnother) {
    classStarShip& ship = Ship(0, 1);
    ship.nDamage = 7;
    ship.nHitPoints = 1;
    ship.SetMovesLeft(0);
    galaxy->selectedShip = &ship;
    Press(kCheatHealShip);
    EXPECT_EQ(ship.nDamage, 0);
    EXPECT_EQ(ship.nHitPoints, ship.CalcMaxHitPoints());
    EXPECT_EQ(ship.nMovesLeft, ship.CalcTotalMoves());
    EXPECT_EQ(galaxy->invalidDataLatch, 1);

    // Full intelligence on every slot but the human player's own and the pirates'.
    classCivilization& other = Civ(1, "Orrin");
    classCivilization& pirates = Civ(2, "Pirates!");
    pirates.name = "Pirates!";
    Press(kCheatEspionage);
    EXPECT_EQ(human->GetEspionageLevel(1), 4);
    EXPECT_NE(human->GetEspionageLevel(2), 4);
    EXPECT_EQ(human->GetEspionageLevel(5), 4); // an empty slot is not skipped

    // Playing as the owner of a selected foreign ship.
    galaxy->selectedShip = &Ship(other.GetSlot(), 1);
    galaxy->invalidDataLatch = 0;
    Press(kCheatPlayAsOther);
    EXPECT_EQ(g_currentPlayer, 1);
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
    galaxy->selectedShip = nullptr;

    // The turn log dump marks the galaxy modified even without a log.
    Press(kCheatDumpTurnLog);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

} // namespace
