// The cheat keys, pressed on the keyboard with the main screen's key maps active: their refusals in
// order with their log lines, and the commands on a small galaxy (money, planet quality, the AITEST
// switch and its popup clear, the modified flag, a change of hands, a trade).
#include "CheatKeysSupport.h"
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "Galaxy/SectorMapper.h"
#include "Shell/CheatKeys.h"
#include "Rules/ShipTypes.h"
#include "Planets/Colony.h"
#include "Shell/DesktopEvents.h"
#include "Shell/GameScreenLink.h"
#include "Shell/MessageData.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/PopupRecordWindow.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Window/EditFieldWin.h"
#include "Window/KeyMapManager.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class CheatKeysTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        main.Open();
        screen = main.screen.get();
        map = std::make_unique<C3DWindow>(nullptr);
        SetGalaxyMapView(map.get());
        map->Show();
        previousPlayer = g_currentPlayer;
        previousObserved = g_observedPlayer;
        g_currentPlayer = 0;
        human = &Civ(0, "Zeriru");
        human->SetTreasury(100);
        galaxy->invalidDataLatch = 0;
    }
    void TearDown() override {
        g_currentPlayer = previousPlayer;
        g_observedPlayer = previousObserved;
        g_computerTestGame = false;
        main.Close();
        map.reset();
        CivTest::TearDown();
    }
    void Press(uint32_t command) { PressCheatKey(command); }

public:
    CheatKeysMainScreen main;
    CGameScreen* screen = nullptr;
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
        Press(kCheatMoney); // the press and the release are both refused
        EXPECT_EQ(human->GetTreasury(), 100);
        EXPECT_EQ(galaxy->invalidDataLatch, 0);
        EXPECT_NE(log.Text().find(c.line), std::string::npos);
    }
}

// The main screen binds its key maps again whenever it takes the keys back (a popup closed over
// it): with the map hidden at that moment no key was pressed, so no cheat warning is logged. A key
// pressed then is still refused with its warning.
TEST_F(CheatKeysTest, BindingTheKeysLogsNoWarningOnlyAKeyDoes) {
    map->Hide(1);
    const size_t before = log.Text().size();
    screen->ActivateKeyMap();
    screen->ActivateKeyMap();
    EXPECT_EQ(log.Text().find("CHEAT WARNING", before), std::string::npos) << log.Text().substr(before);
    Press(kCheatMoney);
    EXPECT_NE(log.Text().find("CHEAT WARNING: Can't cheat if not looking at the main map.", before), std::string::npos);
    EXPECT_EQ(human->GetTreasury(), 100);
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

// With cheat keys on, Ctrl+M is the money cheat rather than the main screen's music key; with them
// off the main screen does not activate them at all.
TEST_F(CheatKeysTest, TheMainScreenActivatesTheCheatKeysOnlyWhenTheyAreOn) {
    Press(kCheatMoney);
    EXPECT_EQ(human->GetTreasury(), 100 + kCheatMoneyAmount);
    Shell().switches.cheat = 0;
    screen->ActivateKeyMap();
    human->SetTreasury(100);
    Press(kCheatMoney);
    EXPECT_EQ(human->GetTreasury(), 100);
    EXPECT_EQ(log.Text().find("CHEAT WARNING: Cheat Keys Disabled."), std::string::npos)
        << "the cheat keys' map is not consulted at all";
}

// Ctrl+A makes the selected ship a veteran (the attack bonus only for an armed ship), Ctrl+Shift+H
// damages it; Ctrl+B without a "Battleship" design only logs.
TEST_F(CheatKeysTest, ShipBonusesDamageAndAnObsoleteBattleship) {
    struct Case {
        uint32_t abilities;
        int32_t attackBonus;
    };
    for (const Case& c : {Case{kShipAbilityAttack, kCheatAttackBonus}, Case{0, 0}}) {
        classStarShip& ship = Ship(0, 1, 0, c.abilities);
        ship.nDamage = 3;
        ship.nHitPoints = 1;
        ship.SetMovesLeft(0);
        galaxy->selectedShip = &ship;
        galaxy->invalidDataLatch = 0;
        Press(kCheatVeteranShip);
        EXPECT_EQ(ship.nHitPointBonus, kCheatHitPointBonus);
        EXPECT_EQ(ship.nAttackBonus, c.attackBonus);
        EXPECT_EQ(ship.nDefenseBonus, kCheatDefenseBonus);
        EXPECT_EQ(ship.nSpeedBonus, kCheatSpeedBonus);
        EXPECT_EQ(ship.nDamage, 0);
        EXPECT_EQ(ship.nHitPoints, ship.CalcMaxHitPoints());
        EXPECT_EQ(ship.nMovesLeft, ship.CalcTotalMoves());
        EXPECT_EQ(galaxy->invalidDataLatch, 1);
        const int32_t hitPoints = ship.nHitPoints;
        Press(kCheatDamageShip);
        EXPECT_EQ(ship.nDamage, kCheatDamage);
        EXPECT_EQ(ship.nHitPoints, hitPoints - kCheatDamage);
    }
    galaxy->invalidDataLatch = 0;
    Press(kCheatBattleship);
    EXPECT_NE(log.Text().find("Battleship has been obsoleted. Cannot create Battleship using cheat key"),
              std::string::npos);
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
}

// Ctrl+Shift+W hands the selected foreign ship, else the selected planet, to the human player;
// Ctrl+Shift+T asks the selected ship's owner, even the player's own, for a trade.
TEST_F(CheatKeysTest, ChangeOfHandsAndTradeActOnTheSelection) {
    classCivilization& other = Civ(1, "Orrin");
    classPlanet& planet = Colony(3, other.GetSlot());
    galaxy->selectedPlanet = &planet;
    Press(kCheatTakeOver);
    EXPECT_EQ(planet.GetOwner(), 0);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
    classStarShip& ship = Ship(other.GetSlot(), 1);
    galaxy->selectedShip = &ship;
    Press(kCheatTakeOver);
    EXPECT_EQ(ship.GetOwner(), 0);

    Shell().popups->Clear(0);
    Press(kCheatTrade);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->RequestAt(0).Civ, 0) << "the ship's owner, now the human player";
}

// Ctrl+Shift+M completes every technology of the tree, known or not, but the victory technology
// and an excluded entry; Ctrl+Shift+R completes what is unknown but the victory technology.
TEST_F(CheatKeysTest, EveryTechnologySkipsTheVictoryAndLinkedEntries) {
    const int32_t a = Tech("Alpha").id, b = Tech("Beta").id;
    const int32_t victory = Tech("Technology Victory").id, excluded = Tech("Excluded").id;
    Entry(excluded).excluded = 1;
    UseTree(*human);
    human->CompleteResearchOnTech(a, false, false, false);
    Press(kCheatEveryTech);
    EXPECT_TRUE(human->HasTech(a));
    EXPECT_TRUE(human->HasTech(b));
    EXPECT_FALSE(human->HasTech(victory));
    EXPECT_FALSE(human->HasTech(excluded));
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
    Press(kCheatAllTechs);
    EXPECT_FALSE(human->HasTech(victory));
}

// Ctrl+V gives council votes to the major civilizations without any and calls the council.
TEST_F(CheatKeysTest, CouncilVotesGoToMajorsWithoutAny) {
    classCivilization& voter = Civ(1, "Orrin");
    voter.accumulatedInfluence = 5;
    classCivilization& minor = Civ(20, "Minor");
    Shell().popups->Clear(0);
    Press(kCheatCouncilVotes);
    EXPECT_GE(human->accumulatedInfluence, kCheatMinVotes);
    EXPECT_LT(human->accumulatedInfluence, kCheatMinVotes + kCheatVoteSpan);
    EXPECT_EQ(voter.accumulatedInfluence, 5);
    EXPECT_EQ(minor.accumulatedInfluence, 0) << "only slots of major civilizations";
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupDavudiVizuzid);
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
}

// Ctrl+U reveals the map and makes every living civilization meet every other.
TEST_F(CheatKeysTest, RevealShowsTheMapAndMakesContact) {
    classCivilization& first = Civ(1, "Orrin");
    classCivilization& second = Civ(2, "Vell");
    second.dead = 1;
    Press(kCheatReveal);
    EXPECT_EQ(GetGlobalSectorMapper()->GetSensorGrid().GetRevealAll(), 1);
    EXPECT_EQ(human->hasMet[1], 1);
    EXPECT_EQ(first.hasMet[0], 1);
    EXPECT_EQ(human->hasMet[2], 0) << "an eliminated civilization is not met";
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

// Ctrl+L (the land grab, not the save screen) settles for each major civilization with a ship the
// unowned planet nearest that ship, round after round, leaving barren planets alone.
TEST_F(CheatKeysTest, LandGrabSettlesTheNearestPlanets) {
    Civ(1, "Orrin");
    auto planetAt = [&](int32_t id, float x, int32_t quality) -> classPlanet& {
        classPlanet& planet = Colony(id, -1);
        delete galaxy->colonies[static_cast<size_t>(id)];
        galaxy->colonies[static_cast<size_t>(id)] = nullptr;
        planet.SetColonised(0);
        planet.SetQuality(quality);
        planet.SetPosition({x, 10.0f, 0.0f});
        return planet;
    };
    classPlanet& near0 = planetAt(7, 20.0f, 3);
    classPlanet& near1 = planetAt(8, 200.0f, 3);
    classPlanet& farther = planetAt(9, 120.0f, 2);
    classPlanet& barren = planetAt(10, 30.0f, 0);
    Ship(0, 1).SetPosition({10.0f, 10.0f, 0.0f});
    Ship(1, 1).SetPosition({210.0f, 10.0f, 0.0f});
    Press(kCheatLandGrab);
    EXPECT_EQ(near0.GetOwner(), 0);
    EXPECT_EQ(near1.GetOwner(), 1);
    EXPECT_EQ(farther.GetOwner(), 0) << "the second round: the human player's ship is nearer";
    EXPECT_EQ(barren.GetOwner(), -1);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

// Ctrl+C without a selected ship settles an unowned selected planet for the human player.
TEST_F(CheatKeysTest, CopyWithoutAShipSettlesTheSelectedPlanet) {
    classPlanet& planet = Colony(7, -1);
    delete galaxy->colonies[7];
    galaxy->colonies[7] = nullptr;
    planet.SetColonised(0);
    galaxy->selectedPlanet = &planet;
    Press(kCheatCopyShip);
    EXPECT_EQ(planet.GetOwner(), 0);
    ASSERT_NE(galaxy->GetColonyByPlanetID(7), nullptr);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
}

// Ctrl+I reports the selected ship in a message box titled "Ship Info" and in the debug log.
TEST_F(CheatKeysTest, ShipReportShowsTheSelectedShip) {
    classStarShip& ship = Ship(0, 3);
    ship.nHitPoints = 4;
    ship.nExperience = 12;
    classStarShip& foe = Ship(0, 1);
    ship.vecBattleLog.push_back(BattleLogEntry{0, &ship, &foe, 7, 1, {}});
    Shell().popups->Clear(0);
    Press(kCheatShipReport);
    EXPECT_EQ(Shell().popups->Count(), 0u) << "nothing without a selected ship";
    galaxy->selectedShip = &ship;
    Press(kCheatShipReport);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupMessageBox);
    const CMessageData* message = Shell().popups->RequestAt(0).Message;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->caption, "Ship Info");
    for (const char* line : {"Ship Name: Ship0\n", "Ship Owner: Zeriru\n", "Experience: 12\n",
                             "Log of Last Battle\nShip0 attacks Ship1 and causes 7 damage. Ship Killed: 1\n"}) {
        EXPECT_NE(message->text.find(line), std::string::npos) << line;
    }
    EXPECT_NE(log.Text().find("Ship Name: Ship0"), std::string::npos);
    EXPECT_EQ(galaxy->invalidDataLatch, 0);
}

// Ctrl+Shift+A opens the agent placement window on the selected foreign colony while the window
// exists; with no agent left the player is told why instead.
TEST_F(CheatKeysTest, AgentPlacementOpensOnTheSelectedColony) {
    struct RecordedPlacement : IPlanetScreens {
        void ShowAgentPlacement(classPlanet* planet) override { shown.push_back(planet); }
        std::vector<classPlanet*> shown;
    } screens;
    InstallPlanetScreens(&screens);
    auto* placement = new classEditFieldWin(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CPlaceAgentWnd", placement));
    Civ(1, "Orrin");
    classPlanet& planet = Colony(3, 1);
    galaxy->selectedPlanet = &planet;
    human->agentsAvailable = 1;
    Press(kCheatAgentPlacement);
    ASSERT_EQ(screens.shown.size(), 1u);
    EXPECT_EQ(screens.shown[0], &planet);
    human->agentsAvailable = 0;
    Shell().popups->Clear(0);
    Press(kCheatAgentPlacement);
    EXPECT_EQ(screens.shown.size(), 1u) << "no agent to place";
    EXPECT_EQ(Shell().popups->Count(), 1u) << "the refusal is shown";
    InstallPlanetScreens(nullptr);
    SetCreatedScreen("CPlaceAgentWnd", nullptr);
    GetDesktopWindow()->RemoveChild(placement);
    delete placement;
}

// Ctrl+Shift+G asks for a custom map's name in the save-item window: at once while the window is
// hidden, next in the queue while it shows.
TEST_F(CheatKeysTest, SaveCustomMapAsksInTheSaveItemWindow) {
    struct SaveItemWindow : classEditFieldWin, IPopupRecordWindow {
        using classEditFieldWin::classEditFieldWin;
        bool TakePopupRecord(CMessageData* message, const PopupRequest&) override {
            taken.reset(message);
            return true;
        }
        std::unique_ptr<CMessageData> taken;
    };
    auto* window = new SaveItemWindow(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CSaveItemWnd", window));
    window->Hide(1);
    Shell().popups->Clear(0);
    Press(kCheatSaveCustomMap);
    EXPECT_NE(dynamic_cast<CSaveCustomMapPrompt*>(window->taken.get()), nullptr);
    EXPECT_EQ(window->IsHiddenInTree(), 0);
    Press(kCheatSaveCustomMap);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupSaveItem);
    EXPECT_NE(dynamic_cast<CSaveCustomMapPrompt*>(Shell().popups->RequestAt(0).Message), nullptr);
    Shell().popups->Clear(0);
    SetCreatedScreen("CSaveItemWnd", nullptr);
    GetDesktopWindow()->RemoveChild(window);
    delete window;
}

// Ctrl+J finishes the human player's colonies' builds and launches their ships; Ctrl+Shift+J
// every colony's.
TEST_F(CheatKeysTest, FinishBuildsForTheHumanPlayerThenForEveryone) {
    auto* design = new classShipTypes();
    design->name = "Frigate";
    design->currentStats.cost = 100;
    design->AddToList(galaxy->shipTypes);
    Civ(1, "Orrin");
    classColony* own = galaxy->GetColonyByPlanetID(Colony(3, 0).GetId());
    classColony* alien = galaxy->GetColonyByPlanetID(Colony(4, 1).GetId());
    for (classColony* colony : {own, alien}) {
        std::strcpy(colony->shipDesignName, "Frigate");
        colony->shipCost = 100;
        colony->shipProgress = 10;
    }
    Press(kCheatFinishOwnBuilds);
    EXPECT_EQ(own->shipProgress, 0) << "finished and launched";
    const auto launched = [&](int32_t owner) {
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->GetOwner() == owner && ship->GetDesign() == design) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(launched(0));
    EXPECT_FALSE(launched(1));
    EXPECT_EQ(alien->shipProgress, 10);
    EXPECT_EQ(galaxy->invalidDataLatch, 1);
    Press(kCheatFinishAllBuilds);
    EXPECT_EQ(alien->shipProgress, 0);
    EXPECT_TRUE(launched(1));
}

} // namespace
