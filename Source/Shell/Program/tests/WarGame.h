// The fixture of the scripted player's games against one opponent, on the smallest galaxy (or the
// two-player map "Duel") at the fastest technology rate: the opponent met by play, talks opened with
// it, research chosen, ships designed and bought, and the steps of a war (battles watched, fleets
// formed, planets invaded) to the game's end. Every step goes through the player's hands and checks
// what the model says after it.
#pragma once

#include "PlayerGame.h"

#include "Civs/Civilization.h"
#include "Civs/CouncilMeeting.h"
#include "Civs/TradeOffer.h"
#include "Civs/Treaty.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/Planet3DWindow.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ComponentDef.h"
#include "Screens/Diplomacy/DavudiVizuzidWnd.h"
#include "Screens/Diplomacy/ForeignWnd.h"
#include "Screens/Diplomacy/TradeWnd.h"
#include "Screens/Planets/InvasionOptionsWnd.h"
#include "Screens/Planets/InvasionWnd.h"
#include "Screens/Planets/PlaceAgentWnd.h"
#include "Screens/Planets/PlanetContextWnd.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Ships/FleetCombatWnd.h"
#include "Screens/Ships/StackedEntryWnd.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/ListBoxWin.h"
#include "Window/MWin.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The opponents page: one opponent, met as an enemy.
constexpr int32_t kOneOpponent = 0;
// End Turns the player may take to meet the enemy by play, and to see the game end.
constexpr int32_t kMostTurnsToMeet = 60;
constexpr int32_t kMostTurnsToTheEnd = 200;
// Turns of its moves the scout is sent ahead at a time.
constexpr int32_t kScoutTurnsAhead = 3;
// The options' battles setting that shows every battle of the player's on the fleet battle screen.
constexpr int32_t kWatchEveryRound = 3;
// End Turns by which an agent is trained and placed on an enemy planet in sight.
constexpr int32_t kMostTurnsToSpy = 40;
// End Turns the player may take to learn what talks need, with all the money on research.
constexpr int32_t kMostTurnsToTalks = 120;
// End Turns the player may take to learn a technology of war.
constexpr int32_t kMostTurnsToResearch = 40;
// Turns an empire at war waits between talks.
constexpr int32_t kTurnsBetweenTalksAtWar = 16;
// Where along a slider's track the player drops its thumb for "nearly all".
constexpr float kMostOfTheTrack = 0.9f;
// Wheel notches the player may scroll a list of the talks by to find a row.
constexpr int32_t kMostRowNotches = 20;

// The shown descendant of a window with that layout name, or null.
MWin* ShownChildNamed(MWin* window, const std::string& name) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return nullptr;
    }
    if (name == window->GetName()) {
        return window;
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        if (MWin* found = ShownChildNamed(window->GetChildLocked(i), name)) {
            return found;
        }
    }
    return nullptr;
}

bool IsInsideWindow(const MWin* window, const MWin* ancestor) {
    for (const MWin* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

// Whether the ship or fleet still fights: among the galaxy's ships and not destroyed (a destroyed
// one leaves the list at the next turn's start and is freed after; a pointer to it is not read then).
bool StillFights(const classStarShip* ship) {
    for (const classStarShip* other = GetGalaxy()->GetFirstShip(); other != nullptr && ship != nullptr;
         other = static_cast<const classStarShip*>(other->GetNext())) {
        if (other == ship) {
            return ship->IsDestroyed() == 0;
        }
    }
    return false;
}

// Frames the fleet battle screen may play before its Done is offered.
constexpr int32_t kBattleFrames = 3000;
// End Turns a warship sent at the enemy may take to fight, and a troop ship to reach its planet.
constexpr int32_t kMostTurnsToFight = 15;
constexpr int32_t kMostTurnsToInvade = 20;
// Troop ships the player may send before the enemy holds no planet.
constexpr int32_t kMostInvasions = 16;
// End Turns the scouts may look for an enemy planet within the fleet's reach.
constexpr int32_t kMostTurnsToFindAPlanet = 30;
// The game's end modes of a conquest and of the player's elimination.
constexpr int32_t kEndConquest = 1;
constexpr int32_t kEndPlayerEliminated = 3;
// Warships the player raises for a fleet that clears an enemy planet's orbit.
constexpr int32_t kFleetWarships = 6;
// Frames the invasion screen may play its fight in.
constexpr int32_t kInvasionFrames = 3000;

// The ships of two sides as one figure of damage and losses: each living ship's damage less this
// weight, and a destroyed one the weight (a ship taken off the galaxy's list counts nothing).
constexpr int64_t kLostShipWeight = 1000000;
int64_t WarLosses(int32_t a, int32_t b) {
    int64_t losses = 0;
    for (classStarShip* ship = GetGalaxy()->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == a || ship->GetOwner() == b) {
            losses += ship->IsDestroyed() != 0 ? kLostShipWeight : ship->nDamage - kLostShipWeight;
        }
    }
    return losses;
}

// The component class of hulls.
constexpr int32_t kHullClass = 6;
constexpr int32_t kWeaponClass = 1;
// The parts the player puts on a warship and a troop ship (as many as fit, up to these).
constexpr int32_t kWarshipWeapons = 3;
constexpr int32_t kTroopBays = 4;
// The names the player gives the designs made on the design screen.
constexpr const char* kWarshipDesign = "Lancer";
constexpr const char* kTroopShipDesign = "Lander";
// The warship the player designs for the whole war: armour first, then weapons until the hull is full.
constexpr const char* kBattleshipDesign = "Cuirass";
constexpr int32_t kBattleshipShields = 4;
constexpr int32_t kBattleshipWeapons = 10;
// A ship bought costs about six times its price; the player buys one only with this much more left.
constexpr int32_t kPurchaseFactor = 8;
constexpr int32_t kTreasuryKept = 300;
// Warships the player keeps in the capital's orbit through the whole war.
constexpr int32_t kCapitalGuardWarships = 2;
// The scout the player designs when the first can explore no nearer to the enemy: on the largest
// hull, as many life support modules (each adds to a ship's range) as it takes, up to this.
constexpr const char* kFarScoutDesign = "Farstrider";
constexpr int32_t kFarScoutLifeSupports = 8;
// Hull scores on the design screen lie above minus this.
constexpr int32_t kHullScoreFloor = 100000;

// The one opponent's slot, or -1.
int32_t EnemySlot() {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (slot != g_currentPlayer && GetGalaxy()->GetCivilization(slot) != nullptr) {
            return slot;
        }
    }
    return -1;
}

class WarGameTest : public PlayerTest {
protected:
    // A click at the centre of a window the test found itself (a row's own button among rows of
    // the same names), which must be what a click there reaches.
    // A list box takes the pointer over its entries and hands it on to the entry under it: a
    // window inside an entry of the list given is reached when the list is.
    bool ClickWindow(MWin* window, const std::string& what, CCustomListBox* list = nullptr, MWin* entry = nullptr) {
        if (window == nullptr || window->IsHiddenInTree() != 0 || window->IsDisabled() != 0) {
            ADD_FAILURE() << what << " is not shown, or disabled";
            return false;
        }
        const WindowRect& rect = window->GetScreenRect();
        const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        MWin* reached = GetDesktopWindow()->WindowAtPoint(x, y);
        const bool viaList = list != nullptr && IsInsideWindow(reached, list) && list->EntryAtPoint(x, y) == entry;
        if (!IsInsideWindow(reached, window) && !viaList) {
            ADD_FAILURE() << what << " is covered by " << (reached != nullptr ? reached->GetName() : "nothing");
            return false;
        }
        player.ClickAt(x, y);
        return true;
    }

    // The game menu's options, second page: the Battles row's spinner stepped up to "Watch every
    // round", and the menu closed with Done. Battles of the player's ships then show on the fleet
    // battle screen.
    void WatchEveryBattle() {
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_TRUE(player.ClickControl("MainMenuBtn"));
        ASSERT_TRUE(player.ClickControl("Options_Tab_2"));
        const std::string title = GameString("OptionsWnd", "BattleType");
        // The row among the columns' entries whose title reads it.
        MWin* row = nullptr;
        CCustomListBox* rowList = nullptr;
        std::string shownTitles;
        for (const char* name : {"Options_ListBox_Back", "Options_ListBox_Back_2", "Options_ListBox_Back_3"}) {
            auto* column = dynamic_cast<CCustomListBox*>(player.FindControl(name));
            for (int32_t i = 0; column != nullptr && i < column->GetEntryCount(); ++i) {
                MWin* shown = ShownChildNamed(column->GetEntry(i), "Options_Entry_Text_Spinner_Title");
                if (shown != nullptr) {
                    shownTitles += shown->GetText() + "; ";
                    if (shown->GetText() == title) {
                        row = column->GetEntry(i);
                        rowList = column;
                    }
                }
            }
        }
        ASSERT_NE(row, nullptr) << "the options show no \"" << title << "\" row among " << shownTitles;
        auto* spinner = dynamic_cast<SpinnerWin*>(ShownChildNamed(row, "Options_Entry_Text_Spinner"));
        ASSERT_NE(spinner, nullptr);
        for (int32_t clicks = 0; clicks < 4 && spinner->GetIndex() < kWatchEveryRound; ++clicks) {
            ASSERT_TRUE(
                ClickWindow(ShownChildNamed(row, "Options_Entry_Text_Spinner_Up"), "the Battles arrow", rowList, row));
        }
        EXPECT_EQ(spinner->GetIndex(), kWatchEveryRound);
        player.Shot("options-battles");
        ASSERT_TRUE(player.ClickControl("Options_Done_Button"));
        EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "BattleType", 2), kWatchEveryRound);
    }

    // The title to the map: the smallest galaxy at the fastest technology rate, a premade race,
    // one opponent. atWar: the opponents page's relation set at war, so the game starts with the
    // enemy known and at war; else it is left "Not yet met", and the opponent waits to be met.
    // customMap: a custom map's title, played in place of the smallest galaxy.
    void StartTheWar(bool atWar = true, const std::string& customMap = std::string()) {
        ASSERT_NO_FATAL_FAILURE(PlayToRacePage(true, customMap));
        ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
        ASSERT_TRUE(player.ClickControl("Next"));
        MWin* empire = player.WaitForControl("CustomRace_Empire_Value");
        ASSERT_NE(empire, nullptr) << "the race designer did not open";
        ASSERT_TRUE(player.ClickControl("CustomRace_Done_Button"));
        ASSERT_NE(player.WaitForControl("Opponent_Button_Next"), nullptr) << "Done did not open the opponents page";
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Player_Spinner_Back", kOneOpponent));
        // The opponent's slot chosen, then its relation set.
        ASSERT_TRUE(player.ClickControl("Avalible_Race_Back_1"));
        ASSERT_NO_FATAL_FAILURE(SpinToFirst("Relations_Spinner_Back"));
        if (atWar) {
            ASSERT_TRUE(player.ClickControl("Relations_Spinner_Back_Up"));
        }
        auto* relations = dynamic_cast<SpinnerWin*>(player.FindControl("Relations_Spinner_Back"));
        ASSERT_NE(relations, nullptr);
        ASSERT_EQ(relations->GetIndex(), atWar ? kRelationWar : kRelationNotMet);
        player.Shot(atWar ? "opponents-at-war" : "opponents-not-met");
        ASSERT_TRUE(player.ClickControl("Opponent_Button_Next"));
        ASSERT_NO_FATAL_FAILURE(WaitForTheNewGameOnTheMap());
        player.Shot("war-map");
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_NE(civ, nullptr);
        enemy = EnemySlot();
        ASSERT_GE(enemy, 0) << "the game has no opponent";
        classCivilization* other = GetGalaxy()->GetCivilization(enemy);
        // A relation chosen on the page is an acquaintance made on both sides; none waits unmet.
        EXPECT_EQ(civ->GetRelation(enemy), atWar ? kRelationWar : kRelationNotMet);
        EXPECT_EQ(other->GetRelation(g_currentPlayer), atWar ? kRelationWar : kRelationNotMet);
        EXPECT_EQ(civ->hasMet[static_cast<size_t>(enemy)], atWar ? 1 : 0);
        EXPECT_EQ(other->hasMet[static_cast<size_t>(g_currentPlayer)], atWar ? 1 : 0);
        std::printf("[ player ] %s %s (slot %d)\n", atWar ? "at war with" : "not yet met:", other->displayName.c_str(),
                    enemy);
    }

    // End Turns until the enemy is met by play: the player's scout explores toward the enemy's
    // home turn after turn until a ship or planet of theirs comes into the player's sight; both
    // sides then stand at first contact.
    void MeetTheEnemy() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        int32_t turns = 0;
        for (; turns < kMostTurnsToMeet && civ->hasMet[static_cast<size_t>(enemy)] == 0; ++turns) {
            ASSERT_NO_FATAL_FAILURE(ExploreTowardTheEnemy());
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        ASSERT_NE(civ->hasMet[static_cast<size_t>(enemy)], 0) << "the enemy was not met in " << turns << " End Turns";
        EXPECT_EQ(civ->GetRelation(enemy), kRelationFirstContact);
        EXPECT_EQ(GetGalaxy()->GetCivilization(enemy)->GetRelation(g_currentPlayer), kRelationFirstContact);
        std::printf("[ player ] met the enemy on turn %d\n", GetGalaxy()->turn);
        player.Shot("enemy-met");
    }

    // The player's scout: the ship on the map with the longest range that can move (no colony
    // ship, no starbase), a survey ship among equals; with surveyFirst, a survey ship before any
    // other. Null when none.
    static classStarShip* TheScout(bool surveyFirst = false) {
        classStarShip* scout = nullptr;
        const auto survey = [](const classStarShip& ship) {
            return (ship.pShipType->currentStats.abilityFlags & ShipAbility::Survey) != 0;
        };
        const auto before = [&](const classStarShip& a, const classStarShip& b) {
            if (surveyFirst && survey(a) != survey(b)) {
                return survey(a);
            }
            return a.ComputeRange() > b.ComputeRange() ||
                   (a.ComputeRange() == b.ComputeRange() && survey(a) && !survey(b));
        };
        for (classStarShip* ship : PlayerShipsOnTheMap()) {
            if (ship->pShipType == nullptr || ship->CanColonize() || !ship->CanMove() || ship->GetTotalMoves() <= 0) {
                continue;
            }
            if (scout == nullptr || before(*ship, *scout)) {
                scout = ship;
            }
        }
        return scout;
    }

    // The empty tile within reach of a few turns of the scout's moves and its range that shows on
    // the screen and lies nearest to the goal: nearer to it than the scout stands, or with
    // onlyTheDark a tile not yet explored. False when none.
    static bool ExploringTile(const classStarShip& scout, const Vec3& goal, bool onlyTheDark, int32_t* column,
                              int32_t* row) {
        CSectorMapper* mapper = GetGlobalSectorMapper();
        const auto away = [&goal](const Vec3& at) { return std::hypot(at.x - goal.x, at.y - goal.y); };
        const auto unexplored = [&](int32_t c, int32_t r) { return !mapper->GetSensorGrid().IsExplored(c, r); };
        const int32_t reach = kScoutTurnsAhead * scout.GetTotalMoves();
        // A tile nearer the goal than the scout stands, or with onlyTheDark any in the dark.
        float best = onlyTheDark ? std::numeric_limits<float>::max() : away(scout.GetPosition()) - kTileSize / 2;
        bool found = false;
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            for (int32_t dy = -reach; dy <= reach; ++dy) {
                const int32_t c = scout.GetTileX() + dx, r = scout.GetTileY() + dy;
                const Vec3 at = TileCentre(c, r);
                int32_t x = 0, y = 0;
                if (away(at) < best && mapper->IsPositionInMap(at) && (!onlyTheDark || unexplored(c, r)) &&
                    mapper->PickObjectAt(at) == nullptr && scout.IsTileInRange(c, r, false) &&
                    ScriptedPlayer::MapScreenPoint(at, &x, &y)) {
                    best = away(at);
                    *column = c;
                    *row = r;
                    found = true;
                }
            }
        }
        return found;
    }

    // The player's scout that waits for orders is picked on the map and sent with a right click some
    // turns on toward the enemy's home (the map zoomed out with the wheel when the scout or its way
    // does not show); where its range stops it, a scout that reaches farther is designed and sent.
    void ExploreTowardTheEnemy() {
        classCivilization* other = GetGalaxy()->GetCivilization(enemy);
        classPlanet* home = other != nullptr ? other->GetCapitalPlanet(0) : nullptr;
        classStarShip* scout = TheScout();
        if (home == nullptr || scout == nullptr || (scoutStuck && StandsOn(*scout, stuckColumn, stuckRow))) {
            return;
        }
        bool sent = false;
        ASSERT_NO_FATAL_FAILURE(Explore(scout, home->GetPosition(), false, &sent));
        if (!sent && !scout->HasOrders() && scout->nMovesLeft > 0) {
            std::printf("[ player ] %s can explore no nearer to the enemy\n", DescribeShip(*scout).c_str());
            scoutStuck = true;
            scoutRange = scout->ComputeRange();
            stuckColumn = scout->GetTileX();
            stuckRow = scout->GetTileY();
            ASSERT_NO_FATAL_FAILURE(SendAFartherScout());
        }
    }

    // Once the enemy is met: the survey ship looks round the dark nearest the player's capital until
    // an enemy planet within its range shows (the planets the player's ships can reach).
    void ExploreNearHome() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (homeSwept || civ->hasMet[static_cast<size_t>(enemy)] == 0) {
            return;
        }
        classPlanet* capital = civ->GetCapitalPlanet(0);
        classStarShip* scout = TheScout(true);
        if (capital == nullptr || scout == nullptr) {
            return;
        }
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
            const classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            if (planet != nullptr && planet->GetOwner() == enemy && planet->IsHiddenByFog() == 0 &&
                scout->IsTileInRange(planet->GetTileX(), planet->GetTileY(), false)) {
                std::printf("[ player ] %s found within reach on turn %d\n", planet->GetName().c_str(),
                            GetGalaxy()->turn);
                homeSwept = true;
                return;
            }
        }
        bool sent = false;
        ASSERT_NO_FATAL_FAILURE(Explore(scout, capital->GetPosition(), true, &sent));
        homeSwept = !sent && !scout->HasOrders() && scout->nMovesLeft > 0;
    }

    // The scout, when it waits for orders, sent with a right click to the tile ExploringTile gives
    // (the map zoomed out until the way shows a turn of its moves or more ahead). sent: whether an
    // order was given.
    void Explore(classStarShip* scout, const Vec3& goal, bool onlyTheDark, bool* sent) {
        *sent = false;
        if (scout->HasOrders() || scout->nMovesLeft <= 0) {
            return;
        }
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        int32_t column = -1, row = -1, x = 0, y = 0;
        const auto shown = [&] {
            return ScriptedPlayer::MapScreenPoint(*scout, &x, &y) &&
                   ExploringTile(*scout, goal, onlyTheDark, &column, &row);
        };
        const auto farEnough = [&] {
            return shown() && std::max(std::abs(scout->GetTileX() - column), std::abs(scout->GetTileY() - row)) >=
                                  scout->GetTotalMoves();
        };
        const WindowRect& view = GetGameScreen()->GetMapView()->GetScreenRect();
        for (int32_t notches = 0; notches < kMostZoomNotches && !farEnough(); ++notches) {
            player.TurnWheel((view.left + view.right) / 2, (view.top + view.bottom) / 2, -1);
            ASSERT_NO_FATAL_FAILURE(WaitForTheZoomToRest());
        }
        if (!shown()) {
            // Nowhere to go within its range (or off the screen at the farthest zoom).
            return;
        }
        std::printf("[ player ] exploring with %s toward %d,%d\n", DescribeShip(*scout).c_str(), column, row);
        ASSERT_NO_FATAL_FAILURE(PickShip(scout, x, y));
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &x, &y));
        ASSERT_TRUE(player.RightClickMap(x, y));
        ASSERT_TRUE(scout->HasOrders() || StandsOn(*scout, column, row))
            << "the right click gave the scout no order: " << DescribeShip(*scout);
        *sent = true;
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
    }

    // Once: a scout of the player's own design, the largest hull with as many life support modules
    // as it takes, designed on the design screen, bought at the capital and launched; it explores on
    // from where the first had to stop.
    void SendAFartherScout() {
        if (ScriptedPlayer::PlayerCivilization()->FindOwnShipType(kFarScoutDesign) != nullptr) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(DesignAShip(
            kFarScoutDesign, "SDesign_Modules_Button", 'P', kFarScoutLifeSupports,
            [](const CComponentDef& part) { return part.GetClass() == kComponentLifeSupport && part.GetRange() > 0; },
            true));
        const classShipTypes* design = ScriptedPlayer::PlayerCivilization()->FindOwnShipType(kFarScoutDesign);
        ASSERT_NE(design, nullptr);
        classStarShip* scout = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(
            [](const classShipTypes& type) { return type.GetName() == kFarScoutDesign; }, "scout", &scout));
        ASSERT_NO_FATAL_FAILURE(LaunchFromTheCapital(scout));
        EXPECT_GT(scout->ComputeRange(), scoutRange)
            << "the scout designed reaches no farther: " << DescribeShip(*scout);
        std::printf("[ player ] %s, range %d against %d\n", DescribeShip(*scout).c_str(), scout->ComputeRange(),
                    scoutRange);
        scoutStuck = false;
    }

    // The enemy's planets taken one after another: the war paid for, a fleet of warships of the
    // player's design, built at the capital, launched, gathered on one tile and formed by hand on the
    // "Objects Here" panel, clears each planet's orbit of its defenders; then a troop ship of the
    // player's design invades it, until the enemy holds none (the game ends in the player's
    // conquest) or the player has lost its capital.
    // mostInvasions: the invasions led after which the player stops (all the enemy's planets when 0).
    void ConquerTheEnemy(int32_t mostInvasions = 0) {
        ASSERT_NO_FATAL_FAILURE(FundTheWar());
        ASSERT_NO_FATAL_FAILURE(GuardTheCapital());
        classStarShip* fleet = nullptr;
        ASSERT_NO_FATAL_FAILURE(RaiseAWarFleet(&fleet));
        for (int32_t round = 0;
             round < kMostInvasions && TheWarGoesOn() && (mostInvasions == 0 || invasionsLed < mostInvasions);
             ++round) {
            if (fleet == nullptr) {
                break; // the capital fell while the fleet was being built
            }
            ASSERT_NO_FATAL_FAILURE(GuardTheCapital());
            classPlanet* target = NearestEnemyPlanet(*fleet);
            if (target == nullptr) {
                // The enemy's planets left lie in the dark or beyond the fleet's reach: the scouts go
                // looking toward the nearest while the turns pass (a planet taken widens the reach).
                ASSERT_NO_FATAL_FAILURE(LookForTheEnemysPlanets(fleet));
                target = StillFights(fleet) ? NearestEnemyPlanet(*fleet) : nullptr;
                if (!StillFights(fleet)) {
                    ASSERT_NO_FATAL_FAILURE(RaiseAWarFleet(&fleet));
                    continue;
                }
            }
            if (target == nullptr) {
                DescribeTheEnemysPlanets(*fleet);
            }
            ASSERT_NE(target, nullptr) << "no enemy planet within the fleet's reach shows on the map";
            if (target->HasDefenses() != 0) {
                ASSERT_NO_FATAL_FAILURE(ClearTheOrbit(fleet, target));
                if (!StillFights(fleet)) {
                    ASSERT_NO_FATAL_FAILURE(RaiseAWarFleet(&fleet));
                }
                continue;
            }
            classStarShip* troopShip = nullptr;
            ASSERT_NO_FATAL_FAILURE(
                BuyAShipAtTheStarport([](const classShipTypes& design) { return design.GetName() == kTroopShipDesign; },
                                      "troop-ship", &troopShip, [this] { PlayAWarTurn(); }));
            if (troopShip == nullptr) {
                break; // the capital fell while the troop ship was being built
            }
            EXPECT_NE(troopShip->pShipType->currentStats.abilityFlags & ShipAbility::Troops, 0u)
                << "the troop ship designed carries no troops";
            ASSERT_NO_FATAL_FAILURE(InvadeAnEnemyPlanet(troopShip, &fleet, target));
        }
    }

    // The war paid for: on the domestic screen the colonies' spending goes to the military (what
    // research needed is known), so that the capital builds the fleets and the troop ships (bought,
    // a ship costs six times its price), and the agents' training stops (the spy is placed).
    void FundTheWar() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        const int32_t military = civ->militaryShare;
        ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
        ASSERT_TRUE(player.ClickControl("Domestic_Economic_Tab"));
        ASSERT_TRUE(player.DragSlider("Economic_Research_Slider", 0.0f));
        ASSERT_TRUE(player.DragSlider("Economic_Military_Slider", kMostOfTheTrack));
        EXPECT_GT(civ->militaryShare, military) << "the military slider gave the military nothing more";
        ASSERT_TRUE(player.ClickControl("Domestic_Espionage_Tab"));
        ASSERT_TRUE(player.DragSlider("Espionage_Slider_Back", 0.0f));
        EXPECT_EQ(civ->GetEspionageSpending(), 0) << "the espionage slider still trains agents";
        player.Shot("budget-war");
        ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));
        std::printf("[ player ] the war funded on turn %d: military %d%% (was %d%%), espionage off\n",
                    GetGalaxy()->turn, civ->militaryShare, military);
    }

    // A warship of the fleets' design from the capital's starport: bought at once while the treasury
    // holds its price (six times what it costs to build) with room to spare, else built by the
    // capital over the turns that pass.
    void GetAWarship(const std::string& what, classStarShip** ship) {
        const classShipTypes* design = ScriptedPlayer::PlayerCivilization()->FindOwnShipType(warshipDesign.c_str());
        ASSERT_NE(design, nullptr);
        const auto wanted = [this](const classShipTypes& type) { return type.GetName() == warshipDesign; };
        if (ScriptedPlayer::PlayerCivilization()->GetTreasury() >= kPurchaseFactor * design->currentStats.cost + kTreasuryKept) {
            ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(wanted, what, ship));
        } else {
            ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(wanted, what, ship, [this] { PlayAWarTurn(); }));
        }
    }

    // The player's warships of the fleets' design in the capital's orbit: its guard.
    std::vector<classStarShip*> TheCapitalsGuard() const {
        const classPlanet* capital = ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0);
        std::vector<classStarShip*> guard;
        for (classStarShip* ship : PlayerShipsOfDesign(warshipDesign)) {
            if (capital != nullptr && ship->IsDestroyed() == 0 && ship->pOrbitPlanet == capital) {
                guard.push_back(ship);
            }
        }
        return guard;
    }

    // The capital guarded: while fewer warships than the guard asks for wait in its orbit, the
    // capital builds more and they stay there (the enemy must beat them before its troop ships
    // may land; an unguarded capital falls to the first troop ship that reaches it).
    void GuardTheCapital() {
        for (int32_t built = 0;
             built < capitalGuard && IsGameInProgress() && static_cast<int32_t>(TheCapitalsGuard().size()) < capitalGuard;
             ++built) {
            classStarShip* ship = nullptr;
            ASSERT_NO_FATAL_FAILURE(GetAWarship("guard", &ship));
            if (ship == nullptr) {
                return; // the capital fell while the guard was being built
            }
        }
        if (capitalGuard > 0) {
            std::printf("[ player ] the capital's guard on turn %d: %zu warships in orbit\n", GetGalaxy()->turn,
                        TheCapitalsGuard().size());
        }
    }

    // Whether the war goes on: the game runs, the enemy holds a planet and the player its capital.
    bool TheWarGoesOn() const {
        return IsGameInProgress() && EnemyColonies() > 0 &&
               ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0) != nullptr;
    }

    // End Turns, the scouts sent toward the enemy's nearest planet the player cannot yet strike at,
    // until one within the fleet's reach shows on the map (the map zoomed out to find it).
    void LookForTheEnemysPlanets(classStarShip* fleet) {
        for (int32_t turns = 0;
             turns < kMostTurnsToFindAPlanet && IsGameInProgress() && StillFights(fleet) && EnemyColonies() > 0;
             ++turns) {
            ASSERT_NO_FATAL_FAILURE(ZoomOutUntil([&] { return NearestEnemyPlanet(*fleet) != nullptr; }, false));
            if (NearestEnemyPlanet(*fleet) != nullptr) {
                std::printf("[ player ] an enemy planet within reach shows after %d End Turns of looking\n", turns);
                return;
            }
            const classPlanet* sought = NearestUnreachedEnemyPlanet(*fleet);
            classStarShip* scout = TheScout();
            if (sought != nullptr && scout != nullptr) {
                bool sent = false;
                ASSERT_NO_FATAL_FAILURE(Explore(scout, sought->GetPosition(), false, &sent));
            }
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
    }

    // The enemy's planet nearest the fleet, whatever the player sees of it (where the scouts head).
    classPlanet* NearestUnreachedEnemyPlanet(const classStarShip& ship) const {
        classPlanet* nearest = nullptr;
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
            classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            if (planet != nullptr && planet->GetOwner() == enemy &&
                (nearest == nullptr || ship.GetDistanceTo(planet) < ship.GetDistanceTo(nearest))) {
                nearest = planet;
            }
        }
        return nearest;
    }

    // Where the enemy's planets stand to the fleet, for a failure's message.
    void DescribeTheEnemysPlanets(const classStarShip& fleet) const {
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
            const classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            int32_t x = 0, y = 0;
            if (planet != nullptr && planet->GetOwner() == enemy) {
                std::printf(
                    "[ player ] enemy planet %s at %d,%d: hidden %d, in the fleet's reach %d, on the screen %d, "
                    "%d tiles off\n",
                    planet->GetName().c_str(), planet->GetTileX(), planet->GetTileY(), planet->IsHiddenByFog(),
                    fleet.IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) ? 1 : 0,
                    ScriptedPlayer::MapScreenPoint(*planet, &x, &y) ? 1 : 0,
                    std::max(std::abs(planet->GetTileX() - fleet.GetTileX()),
                             std::abs(planet->GetTileY() - fleet.GetTileY())));
            }
        }
        std::printf("[ player ] the fleet: %s, range %d\n", DescribeShip(fleet).c_str(), fleet.ComputeRange());
    }

    // The wheel turned back over the map, a notch at a time, each zoom let come to rest, until what
    // the player looks for shows.
    void ZoomOutUntil(const std::function<bool()>& shown, bool mustShow = true) {
        const WindowRect& view = GetGameScreen()->GetMapView()->GetScreenRect();
        for (int32_t notches = 0; notches < kMostZoomNotches && !shown(); ++notches) {
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            player.TurnWheel((view.left + view.right) / 2, (view.top + view.bottom) / 2, -1);
            ASSERT_NO_FATAL_FAILURE(WaitForTheZoomToRest());
        }
        player.Shot("map-zoomed-out");
        if (mustShow) {
            ASSERT_TRUE(shown()) << "the map zoomed out to its farthest does not show what the player looks for";
        }
    }

    // The enemy's colonies as the model counts them.
    int32_t EnemyColonies() const {
        classCivilization* other = GetGalaxy()->GetCivilization(enemy);
        return other != nullptr && other->dead == 0 ? other->colonyCount : 0;
    }

    // The enemy's planet within the ship's range nearest to it that shows on the map, or null.
    classPlanet* NearestEnemyPlanet(const classStarShip& ship) const {
        classPlanet* nearest = nullptr;
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
            classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            int32_t x = 0, y = 0;
            if (planet != nullptr && planet->GetOwner() == enemy && planet->IsHiddenByFog() == 0 &&
                ship.IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) &&
                ScriptedPlayer::MapScreenPoint(*planet, &x, &y) &&
                (nearest == nullptr || ship.GetDistanceTo(planet) < ship.GetDistanceTo(nearest))) {
                nearest = planet;
            }
        }
        return nearest;
    }

    // Warships of the player's design built at the capital one after another and launched;
    // each picked on the map and sent with a right click to one empty tile near the capital; the
    // tile clicked shows them on the "Objects Here" panel, where a click on each row marks it and
    // Create Fleet makes them one fleet, which is then the one picked.
    void RaiseAWarFleet(classStarShip** fleet) {
        std::vector<classStarShip*> warships;
        // No more than the empire's logistics lets one fleet hold (the fleet panel tells both figures).
        const classShipTypes* design = ScriptedPlayer::PlayerCivilization()->FindOwnShipType(warshipDesign.c_str());
        ASSERT_NE(design, nullptr);
        const int32_t logistics = ScriptedPlayer::PlayerCivilization()->GetAbilityBonus(kAbilityLogistics);
        const int32_t fleetSize =
            std::max(2, std::min(kFleetWarships, logistics / std::max(1, static_cast<int32_t>(design->logistics))));
        for (int32_t bought = 0; bought < fleetSize; ++bought) {
            classStarShip* ship = nullptr;
            ASSERT_NO_FATAL_FAILURE(GetAWarship("warship", &ship));
            if (ship == nullptr) {
                *fleet = nullptr; // the capital fell while the warship was being built
                return;
            }
            ASSERT_NO_FATAL_FAILURE(LaunchFromTheCapital(ship));
            warships.push_back(ship);
        }
        // The warships launched lie off the screen (a battle shown scrolled the map): the player zooms out.
        ASSERT_NO_FATAL_FAILURE(ZoomOutUntil([&] {
            int32_t x = 0, y = 0;
            return std::all_of(warships.begin(), warships.end(),
                               [&](classStarShip* ship) { return ScriptedPlayer::MapScreenPoint(*ship, &x, &y); });
        }));
        // The meeting tile: an empty tile on the screen within the moves of every warship.
        CSectorMapper* mapper = GetGlobalSectorMapper();
        ASSERT_NE(mapper, nullptr);
        const classStarShip& first = *warships.front();
        int32_t column = -1, row = -1, tileX = 0, tileY = 0;
        for (int32_t reach = 1; reach <= 2 && column < 0; ++reach) {
            for (int32_t dx = -reach; dx <= reach && column < 0; ++dx) {
                for (int32_t dy = -reach; dy <= reach && column < 0; ++dy) {
                    const int32_t c = first.GetTileX() + dx, r = first.GetTileY() + dy;
                    const Vec3 at = TileCentre(c, r);
                    const bool allReach = std::all_of(warships.begin(), warships.end(), [&](classStarShip* ship) {
                        return ship->IsTileInRange(c, r, false) &&
                               std::max(std::abs(ship->GetTileX() - c), std::abs(ship->GetTileY() - r)) <=
                                   ship->nMovesLeft;
                    });
                    if (allReach && mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr &&
                        ScriptedPlayer::MapScreenPoint(at, &tileX, &tileY)) {
                        column = c;
                        row = r;
                    }
                }
            }
        }
        ASSERT_GE(column, 0) << "no empty tile on the screen within a turn of every warship";
        for (classStarShip* ship : warships) {
            int32_t x = 0, y = 0;
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*ship, &x, &y)) << DescribeShip(*ship);
            ASSERT_NO_FATAL_FAILURE(PickShip(ship, x, y));
            ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &tileX, &tileY));
            ASSERT_TRUE(player.RightClickMap(tileX, tileY));
            player.StepUntil([&] { return StandsOn(*ship, column, row); }, kTurnFrames);
            ASSERT_TRUE(StandsOn(*ship, column, row))
                << DescribeShip(*ship) << " did not reach " << column << "," << row;
        }
        player.Shot("warships-gathered");
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(TileCentre(column, row), &tileX, &tileY));
        ASSERT_TRUE(player.ClickMap(tileX, tileY));
        auto* list = dynamic_cast<CCustomListBox*>(player.WaitForControl("stacked_List_Back"));
        ASSERT_NE(list, nullptr) << "the tile of the warships shows no \"Objects Here\" panel";
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* entry = dynamic_cast<CStackedEntryWnd*>(list->GetEntry(i));
            classStarShip* ship = entry != nullptr ? entry->GetShip() : nullptr;
            if (ship != nullptr && entry->IsSelected() == 0 &&
                std::find(warships.begin(), warships.end(), ship) != warships.end()) {
                ASSERT_NO_FATAL_FAILURE(ShowStackRow(*list, i));
                ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", i));
                EXPECT_NE(entry->IsSelected(), 0) << "the click did not mark " << ship->GetName();
            }
        }
        player.Shot("warships-marked");
        ASSERT_TRUE(player.ClickControl("stacked_Fleet_Button"));
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
        for (classStarShip* ship : warships) {
            EXPECT_TRUE(ship->IsInFleet()) << DescribeShip(*ship) << " is in no fleet";
            EXPECT_EQ(ship->GetFleetID(), warships.front()->GetFleetID()) << "the warships are not one fleet";
        }
        *fleet = GetGalaxy()->selectedShip;
        ASSERT_TRUE(*fleet != nullptr && (*fleet)->IsFleet()) << "the new fleet is not the one picked";
        std::printf("[ player ] a fleet of %zu warships formed on turn %d: %s, attack %d\n", warships.size(),
                    GetGalaxy()->turn, DescribeShip(**fleet).c_str(), (*fleet)->GetAttack(-1));
        player.Shot("war-fleet-formed");
    }

    // The fleet, when it waits for orders or stands next to the planet with its moves (it arrived
    // there as its moves ran out), picked on the map and sent with a right click at the enemy
    // planet; a battle with the planet's defenders that the order brings is watched to its end.
    void SendTheFleetAt(classStarShip* fleet, classPlanet* target) {
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        int32_t ourX = 0, ourY = 0, theirX = 0, theirY = 0;
        if (!StillFights(fleet)) {
            return;
        }
        const bool parked = fleet->GetDistanceTo(target, kMetricChebyshev) <= 1 && fleet->nMovesLeft > 0;
        if ((fleet->HasOrders() && !parked) || !fleet->CanMove() ||
            !ScriptedPlayer::MapScreenPoint(*fleet, &ourX, &ourY) ||
            !ScriptedPlayer::MapScreenPoint(*target, &theirX, &theirY)) {
            return;
        }
        std::printf("[ player ] sending %s at %s%s\n", DescribeShip(*fleet).c_str(), target->GetName().c_str(),
                    fleet->IsTileInRange(target->GetTileX(), target->GetTileY(), false) ? "" : " (beyond range)");
        ASSERT_NO_FATAL_FAILURE(PickShip(fleet, ourX, ourY));
        ASSERT_TRUE(player.RightClickMap(theirX, theirY));
        ASSERT_NO_FATAL_FAILURE(WaitForTheMapBattle());
        player.Shot("fleet-sent");
    }

    // The fleet picked on the map and sent with a right click at the enemy planet; End Turns until
    // its orbit holds no defender, or the fleet is lost. When the planet falls beyond the fleet's
    // range (the enemy took back a planet that carried the player's territory toward it, and the
    // order is refused: "That destination is beyond our range."), the player picks another target.
    void ClearTheOrbit(classStarShip* fleet, classPlanet* target) {
        const auto inRange = [&] {
            return !StillFights(fleet) || fleet->IsTileInRange(target->GetTileX(), target->GetTileY(), false);
        };
        int32_t endTurns = 0;
        for (; endTurns < kMostTurnsToFight && target->HasDefenses() != 0 && StillFights(fleet) &&
               target->GetOwner() == enemy && inRange();
             ++endTurns) {
            ASSERT_NO_FATAL_FAILURE(SendTheFleetAt(fleet, target));
            if (target->HasDefenses() == 0 || !StillFights(fleet)) {
                break;
            }
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        std::printf("[ player ] %s after %d End Turns: defended %d, fleet %s\n", target->GetName().c_str(), endTurns,
                    target->HasDefenses(), !StillFights(fleet) ? "lost" : DescribeShip(*fleet).c_str());
        if (!inRange()) {
            std::printf("[ player ] %s lies beyond the fleet's range on turn %d (range %d, the player holds %d "
                        "planets, the enemy %d): another target\n",
                        target->GetName().c_str(), GetGalaxy()->turn, fleet->ComputeRange(),
                        ScriptedPlayer::PlayerCivilization()->colonyCount, EnemyColonies());
            return;
        }
        ASSERT_TRUE(target->HasDefenses() == 0 || !StillFights(fleet) || target->GetOwner() != enemy)
            << "the fleet neither cleared the orbit of " << target->GetName() << " nor was lost in " << endTurns
            << " End Turns";
    }

    // End Turns until the game ends; the end summary shows, and its Done leads to the title.
    // won: the game must end in the player's conquest, and the summary's overview say so.
    void PlayToTheEnd(bool won = false) {
        int32_t turns = 0;
        for (; turns < kMostTurnsToTheEnd && IsGameInProgress() && !player.IsShown("Summary_Done_Button"); ++turns) {
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        ASSERT_NE(player.WaitForControl("Summary_Done_Button", kTurnFrames), nullptr)
            << "the game did not end in " << turns << " End Turns";
        EXPECT_FALSE(IsGameInProgress());
        EXPECT_NE(GetGalaxy()->endMode, 0);
        // A conquest leaves the enemy no planet; a defeat leaves the player none.
        if (GetGalaxy()->endMode == kEndConquest) {
            EXPECT_EQ(EnemyColonies(), 0);
        } else if (GetGalaxy()->endMode == kEndPlayerEliminated) {
            EXPECT_EQ(ScriptedPlayer::PlayerCivilization()->GetCapitalPlanet(0), nullptr);
        }
        player.Shot("end-summary");
        std::printf("[ player ] the game ended on turn %d, end mode %d (%s)\n", GetGalaxy()->turn, GetGalaxy()->endMode,
                    GetGalaxy()->IsHumanVictory() != 0 ? "won" : "lost");
        if (won) {
            EXPECT_EQ(GetGalaxy()->endMode, kEndConquest) << "the war did not end in the player's conquest";
            EXPECT_NE(GetGalaxy()->IsHumanVictory(), 0);
            MWin* title = player.WaitForControl("Summary_OverView_Title", kTurnFrames);
            ASSERT_NE(title, nullptr) << "the end summary shows no overview";
            EXPECT_EQ(title->GetText(), GameString("SummaryOverviewWnd", "Victory"))
                << "the end summary does not tell the player's victory";
        }
        ASSERT_TRUE(player.ClickControl("Summary_Done_Button"));
        ASSERT_TRUE(player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                return HasFailure() || player.IsShown("NewGame_Btn");
            },
            kNewGameFrames))
            << "the end of the game did not lead to the title";
    }

    // One End Turn of the war; then, while the player has placed no spy, an agent trained is
    // placed on an enemy planet in sight.
    void PlayAWarTurn() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (IsGameInProgress() && !civ->HasTechNamed("UniversalTranslator")) {
            ASSERT_NO_FATAL_FAILURE(ResearchTowardsTalks());
        }
        if (IsGameInProgress()) {
            ASSERT_NO_FATAL_FAILURE(ExploreNearHome());
        }
        ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
        if (spiesPlaced == 0 && IsGameInProgress()) {
            PlaceASpy();
            ASSERT_FALSE(HasFailure());
        }
    }

    // A technology chosen on the research screen, then End Turns until it is known.
    void Research(const std::string& name, int32_t maxTurns) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (!civ->HasTechNamed(name.c_str())) {
            int32_t techId = -1, turns = 0;
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            ASSERT_NO_FATAL_FAILURE(
                ChooseResearch([&name](const std::string& tech) { return tech == name; }, &techId, &turns));
        }
        for (int32_t turns = 0; turns < maxTurns && !civ->HasTechNamed(name.c_str()); ++turns) {
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        ASSERT_TRUE(civ->HasTechNamed(name.c_str())) << name << " not known by turn " << GetGalaxy()->turn;
        std::printf("[ player ] %s known on turn %d\n", name.c_str(), GetGalaxy()->turn);
    }

    // The shipyard's New: the ship design screen opens; the smallest hull is clicked in its list,
    // then on the tab given the part the test takes is dragged from the list onto a free hardpoint
    // of the letter ('W' weapons, 'P' the rest) that the view shows; the design is named with the
    // keyboard and saved (its description asked and answered), which goes on to the shipyard. The
    // player's designs then hold it.
    // largestHull: the largest hull offered in place of the smallest.
    void DesignAShip(const std::string& name, const char* tab, char letter, int32_t most,
                     const std::function<bool(const CComponentDef&)>& takes, bool largestHull = false) {
        const auto bySize = [largestHull](const CComponentDef& hull) {
            return largestHull ? hull.GetSize() : -hull.GetSize();
        };
        ASSERT_NO_FATAL_FAILURE(DesignAShipOf(name, bySize, {{tab, letter, most, takes}}));
    }

    // What the player puts on a hull: on the tab given, the part the test takes (the strongest
    // offered), as many as fit on free hardpoints of the letter, up to the number.
    struct PartsWanted {
        const char* tab;
        char letter;
        int32_t most;
        std::function<bool(const CComponentDef&)> takes;
    };

    // The design screen as above, the hull that scores highest clicked (one scored below
    // -kHullScoreFloor is never taken), then each kind of part placed in turn; the first kind must
    // find a hardpoint.
    void DesignAShipOf(const std::string& name, const std::function<int32_t(const CComponentDef&)>& hullScore,
                       const std::vector<PartsWanted>& kinds) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_TRUE(player.ClickControl("ShipYardBtn"));
        ASSERT_TRUE(player.ClickControl("ShipYard_New_Button"));
        ASSERT_NE(player.WaitForControl("SDesign_Parts_ListBox_Field"), nullptr) << "New opened no design screen";
        auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
        ASSERT_NE(screen, nullptr);
        CCustomListBox* list = screen->GetComponentList();
        ASSERT_NE(list, nullptr);
        // The row of the list that scores highest for the test (a score below 0 never), scrolled
        // into view with the wheel.
        const auto showRow = [&](const std::function<int32_t(const CComponentDef&)>& score) {
            int32_t row = -1, best = -1;
            for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
                auto* entry = dynamic_cast<CComponentEntryWnd*>(list->GetEntry(i));
                const CComponentDef* part = entry != nullptr ? entry->GetComponent() : nullptr;
                const int32_t value = part != nullptr ? score(*part) : -1;
                if (value >= 0 && (row < 0 || value > best)) {
                    row = i;
                    best = value;
                }
            }
            const WindowRect& shown = list->GetScreenRect();
            for (int32_t notches = 0; row >= 0 && notches < kMostRowNotches && !EntryShown(*list, row); ++notches) {
                player.TurnWheel((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2,
                                 row < list->GetScrollPosition() ? 1 : -1);
            }
            return row >= 0 && EntryShown(*list, row) ? row : -1;
        };
        ASSERT_TRUE(player.ClickControl("SDesign_Hull_Button"));
        // Hull scores (sizes, or less than -kHullScoreFloor for a hull not taken) lifted above 0.
        const int32_t hull = showRow([&](const CComponentDef& part) {
            return part.GetClass() == kHullClass ? std::max(hullScore(part) + kHullScoreFloor, -1) : -1;
        });
        ASSERT_GE(hull, 0) << "the design screen offers no hull";
        ASSERT_TRUE(player.ClickListEntry("SDesign_Parts_ListBox_Field", hull));
        ASSERT_NE(screen->GetDesign(), nullptr) << "the hull clicked began no design";
        const size_t parts = screen->GetDesign()->GetComponents().size();
        player.Shot(name + "-hull");
        CShipDesignWindow* view = screen->GetView();
        ASSERT_NE(view, nullptr);
        for (size_t kind = 0; kind < kinds.size(); ++kind) {
            const PartsWanted& wanted = kinds[kind];
            ASSERT_TRUE(player.ClickControl(wanted.tab));
            // The strongest part of those wanted.
            const auto strongest = [&wanted](const CComponentDef& part) {
                return wanted.takes(part) ? std::max(part.GetStrength(), part.GetRange()) : -1;
            };
            const int32_t row = showRow(strongest);
            ASSERT_GE(row, 0) << "the " << wanted.tab << " list offers no part wanted for " << name;
            // As many of the part as the hull takes, up to the number asked: each dragged onto a free
            // hardpoint; a drop the hull has no room for is told, and ends the placing.
            for (int32_t placed = 0; placed < wanted.most; ++placed) {
                int32_t toX = -1, toY = -1;
                for (const std::string& hardpoint : view->FreeHardpoints(wanted.letter)) {
                    float x = 0.0f, y = 0.0f;
                    if (toX < 0 && view->HardpointScreenPoint(hardpoint, x, y) &&
                        GetDesktopWindow()->WindowAtPoint(static_cast<int32_t>(x + 0.5f),
                                                          static_cast<int32_t>(y + 0.5f)) == view) {
                        toX = static_cast<int32_t>(x + 0.5f);
                        toY = static_cast<int32_t>(y + 0.5f);
                    }
                }
                if (toX < 0) {
                    ASSERT_TRUE(placed > 0 || kind > 0) << "the view shows no free hardpoint '" << wanted.letter << "'";
                    break;
                }
                const size_t before = screen->GetDesign()->GetComponents().size();
                const int32_t shown = showRow(strongest);
                ASSERT_EQ(shown, row);
                const WindowRect& from = list->GetEntry(row)->GetScreenRect();
                player.Drag((from.left + from.right) / 2, (from.top + from.bottom) / 2, toX, toY);
                if (screen->GetDesign()->GetComponents().size() == before) {
                    ASSERT_TRUE(placed > 0 || kind > 0) << "the part dragged was not placed";
                    if (player.WaitForPopup(2)) {
                        player.Shot(name + "-no-room");
                        ASSERT_TRUE(player.AnswerPopup());
                    }
                    break;
                }
            }
        }
        EXPECT_GT(screen->GetDesign()->GetComponents().size(), parts) << "no part was placed";
        player.Shot(name + "-part-placed");
        ASSERT_TRUE(player.ClickControl("SDesign_Class_Value"));
        for (size_t i = player.FindControl("SDesign_Class_Value")->GetText().size(); i > 0; --i) {
            player.PressKey(SDLK_BACKSPACE);
        }
        player.TypeText(name);
        ASSERT_TRUE(player.ClickControl("SDesign_Button_Save"));
        // The description is asked; the player leaves it as it is.
        ASSERT_TRUE(player.WaitForPopup(ScriptedPlayer::kControlWaitFrames)) << "Save asked for no description";
        ASSERT_TRUE(player.AnswerPopup());
        ASSERT_TRUE(player.StepUntil([&] { return civ->FindOwnShipType(name.c_str()) != nullptr; },
                                     ScriptedPlayer::kControlWaitFrames))
            << "the design " << name << " was not saved among the player's";
        player.Shot(name + "-saved");
        // Save goes on to the shipyard, on the design saved; its Close gives the map back.
        ASSERT_NE(player.WaitForControl("ShipYard_Button_Close"), nullptr) << "Save did not go on to the shipyard";
        EXPECT_FALSE(player.IsShown("SDesign_Button_Close")) << "the design screen stays over the shipyard";
        ASSERT_TRUE(player.ClickControl("ShipYard_Button_Close"));
        ExpectTheMapBack("the ship design screen");
    }

    // The budget on the domestic screen: military and social spending down, all the rest on
    // research, so that talks and weapons come soon; with trainAgents, agents are trained too.
    void PutTheMoneyOnResearch(bool trainAgents = true) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        const int32_t before = civ->GetResearchShare();
        ASSERT_TRUE(player.ClickControl("MainDomesticBtn"));
        ASSERT_TRUE(player.DragSlider("Economic_Military_Slider", 0.0f));
        ASSERT_TRUE(player.DragSlider("Economic_Social_Slider", 0.0f));
        ASSERT_TRUE(player.DragSlider("Economic_Research_Slider", kMostOfTheTrack));
        EXPECT_GT(civ->GetResearchShare(), before) << "the research slider gave research nothing more";
        player.Shot("budget-research");
        if (trainAgents) {
            // The espionage page's slider up: agents are trained.
            ASSERT_TRUE(player.ClickControl("Domestic_Espionage_Tab"));
            ASSERT_TRUE(player.DragSlider("Espionage_Slider_Back", kMostOfTheTrack));
            EXPECT_GT(civ->GetEspionageSpending(), 0) << "the espionage slider trains no agents";
            player.Shot("budget-espionage");
        }
        ASSERT_TRUE(player.ClickControl("Domestic_Done_Button"));
    }

    // End Turns (each choosing the next of the technologies talks need on the research screen), until
    // the player knows the translator and the enemy takes talks again.
    void LearnToTalk() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        int32_t turns = 0;
        for (; turns < kMostTurnsToTalks &&
               (!civ->HasTechNamed("UniversalTranslator") || GetGalaxy()->turn < kTurnsBetweenTalksAtWar);
             ++turns) {
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        ASSERT_TRUE(civ->HasTechNamed("UniversalTranslator"))
            << "the translator was not learned by turn " << GetGalaxy()->turn;
        std::printf("[ player ] the translator known on turn %d\n", GetGalaxy()->turn);
    }

    // The row of a category list of the talks that the test takes, scrolled into view with the
    // wheel and clicked; answers its value, or -1 (and a failure) when none is offered.
    int32_t ClickTalksRow(CTradeWnd& trade, bool left, TradeItemKind kind, const std::function<bool(int32_t)>& takes) {
        ListBoxWin* list = trade.CategoryList(left, kind);
        if (list == nullptr || list->IsHiddenInTree() != 0) {
            ADD_FAILURE() << "the talks show no list of kind " << static_cast<int32_t>(kind);
            return -1;
        }
        const ListBoxItem* item = list->GetFirstItem();
        while (item != nullptr && !takes(item->value)) {
            item = item->next;
        }
        if (item == nullptr) {
            ADD_FAILURE() << "the talks' list of kind " << static_cast<int32_t>(kind)
                          << (left ? " (ours)" : " (theirs)") << " offers nothing wanted";
            return -1;
        }
        const WindowRect& rect = list->GetScreenRect();
        const auto rowOf = [&] {
            for (int32_t line = 0; line < list->GetVisibleLines(); ++line) {
                if (list->ItemAtRow(line) == item) {
                    return line;
                }
            }
            return -1;
        };
        for (int32_t notches = 0; notches < kMostRowNotches && rowOf() < 0; ++notches) {
            player.TurnWheel((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, -1);
        }
        const int32_t row = rowOf();
        if (row < 0) {
            ADD_FAILURE() << "the wanted row is scrolled away";
            return -1;
        }
        const int32_t height = list->GetLineHeight();
        const int32_t value = item->value;
        player.ClickAt((rect.left + rect.right) / 2, rect.top + list->GetTextOffsetY() + row * height + height / 2);
        return value;
    }

    // The foreign screen's Speak To with the enemy: the talks open.
    CTradeWnd* OpenTalksWithTheEnemy() {
        if (!player.AnswerEveryPopup(kTurnFrames, &answered) || !player.ClickControl("MainDiplomacyBtn") ||
            player.WaitForControl("Foreign_Relations_Speek_Button") == nullptr) {
            ADD_FAILURE() << "no foreign screen";
            return nullptr;
        }
        auto* foreign = dynamic_cast<CForeignWnd*>(FindCreatedScreen("CForeignWnd"));
        for (int32_t clicks = 0;
             foreign != nullptr && foreign->GetChosenCivilization() != enemy && clicks < kMaxMajorCivs; ++clicks) {
            player.ClickControl("Foreign_Relations_Race_Next");
        }
        if (foreign == nullptr || foreign->GetChosenCivilization() != enemy) {
            ADD_FAILURE() << "the foreign screen does not offer the enemy";
            return nullptr;
        }
        player.Shot("foreign-enemy");
        if (!player.ClickControl("Foreign_Relations_Speek_Button") ||
            player.WaitForControl("Trade_Send_Button") == nullptr) {
            ADD_FAILURE() << "Speak To opened no talks";
            return nullptr;
        }
        auto* trade = dynamic_cast<CTradeWnd*>(FindCreatedScreen("CTradeWnd"));
        EXPECT_TRUE(trade != nullptr && trade->Negotiation().OtherSlot() == enemy);
        return trade;
    }

    // Talks with the enemy met: a technology of the player's for one of theirs, sent, and the answer
    // read (carried out or refused as said); then a treaty of sharing proposed and its answer read;
    // then war declared.
    void ProposeASwapAndATreaty() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        classCivilization* other = GetGalaxy()->GetCivilization(enemy);
        CTradeWnd* trade = OpenTalksWithTheEnemy();
        ASSERT_NE(trade, nullptr);
        player.Shot("talks-with-the-enemy");
        const int32_t ours = ClickTalksRow(*trade, true, TradeItemKind::Tech, [](int32_t) { return true; });
        const int32_t theirs = ClickTalksRow(*trade, false, TradeItemKind::Tech, [](int32_t) { return true; });
        ASSERT_GE(ours, 0);
        ASSERT_GE(theirs, 0);
        ASSERT_EQ(trade->OfferList(true)->GetEntryCount(), 1) << "the player's technology is not in the offer";
        ASSERT_EQ(trade->OfferList(false)->GetEntryCount(), 1) << "their technology is not asked for";
        player.Shot("swap-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        const std::string swapAnswer = trade->Negotiation().upperText;
        player.Shot("swap-answered");
        std::printf("[ player ] swap of %d for %d: %s\n", ours, theirs, swapAnswer.c_str());
        EXPECT_FALSE(swapAnswer.empty()) << "the enemy gave no answer to the swap";
        // Carried out both ways, or not at all.
        EXPECT_EQ(civ->HasTech(theirs), other->HasTech(ours)) << "the swap was carried out one way only";
        if (player.IsShown("Trade_Leave_Button")) {
            ASSERT_TRUE(player.ClickControl("Trade_Leave_Button"));
        }
        if (!player.IsShown("Trade_Send_Button")) {
            // The talks ended with the answer: they are opened again for the treaty.
            trade = OpenTalksWithTheEnemy();
            ASSERT_NE(trade, nullptr);
        }
        // A treaty of sharing, proposed and answered.
        const auto sharing = [](int32_t code) {
            return code == kTradeTreatyShareResearch || code == kTradeTreatyShareEconomy;
        };
        const int32_t treaty = ClickTalksRow(*trade, true, TradeItemKind::Treaty, sharing);
        ASSERT_TRUE(sharing(treaty));
        player.Shot("treaty-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        const std::string treatyAnswer = trade->Negotiation().upperText;
        player.Shot("treaty-answered");
        std::printf("[ player ] treaty %d proposed: %s\n", treaty, treatyAnswer.c_str());
        EXPECT_FALSE(treatyAnswer.empty()) << "the enemy gave no answer to the treaty";
        if (player.IsShown("Trade_Leave_Button") && !trade->Negotiation().offer.Empty()) {
            ASSERT_TRUE(player.ClickControl("Trade_Leave_Button"));
        }
        ASSERT_TRUE(player.IsShown("Trade_Send_Button")) << "the talks ended with the treaty's answer";
        // Then war, declared in the talks: the declaration alone in the offer.
        const int32_t war = ClickTalksRow(*trade, true, TradeItemKind::Treaty,
                                          [](int32_t code) { return code == kTradeTreatyDeclareWar; });
        ASSERT_EQ(war, kTradeTreatyDeclareWar);
        player.Shot("war-offered");
        ASSERT_TRUE(player.ClickControl("Trade_Send_Button"));
        player.StepFrames(2);
        std::printf("[ player ] war declared: %s\n", trade->Negotiation().upperText.c_str());
        player.Shot("war-declared");
        EXPECT_EQ(civ->GetRelation(enemy), kRelationWar) << "the declaration made no war";
        EXPECT_EQ(other->GetRelation(g_currentPlayer), kRelationWar);
        if (player.IsShown("Trade_Button_Close")) {
            ASSERT_TRUE(player.ClickControl("Trade_Button_Close"));
        }
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        // The talks lead back to the foreign screen; its Done gives the map back.
        ASSERT_NE(player.WaitForControl("Foreign_Done_Button"), nullptr) << "the talks closed to no foreign screen";
        ASSERT_TRUE(player.ClickControl("Foreign_Done_Button"));
        ExpectTheMapBack("the foreign screen");
    }

    // The fleet battle screen, as the player watches it: the camera button steps the view, Pause
    // stops the playback and Play runs it on, the speed button steps it, the log opens with its
    // button; Done once the battle is over ends it in the model. Answers false for another popup.
    bool WatchTheBattle(const std::string& popup) {
        auto* combat = dynamic_cast<CFleetCombatWnd*>(GetPopupManager()->GetCurrentWindow());
        if (popup != "FleetCombatWnd" || combat == nullptr) {
            return false;
        }
        ++battlesWatched;
        const int64_t lossesBefore = WarLosses(g_currentPlayer, enemy);
        player.Shot("fleet-battle");
        CFleet* attacker = combat->GetAttackerFleet();
        CFleet* defender = combat->GetDefenderFleet();
        EXPECT_TRUE(attacker != nullptr && defender != nullptr) << "the battle screen shows no two sides";
        const int32_t camera = combat->GetCameraMode();
        EXPECT_TRUE(player.ClickControl("FleetCombat_Camera_Button"));
        EXPECT_NE(combat->GetCameraMode(), camera) << "the camera button did not change the view";
        const int32_t speed = combat->GetSpeedSetting();
        EXPECT_TRUE(player.ClickControl("FleetCombat_Speed_Button"));
        EXPECT_NE(combat->GetSpeedSetting(), speed) << "the speed button did not change the playback";
        if (player.IsShown("FleetCombat_Start_Button")) {
            EXPECT_TRUE(player.ClickControl("FleetCombat_Start_Button"));
        }
        // A short battle on a slow machine may play to its report within the clicks above: pausing
        // and playing on are tried only while it still plays.
        const bool playing = !player.IsShown("FleetReport_Close_Button");
        if (playing && player.IsShown("FleetCombat_Pause_Button")) {
            EXPECT_TRUE(player.ClickControl("FleetCombat_Pause_Button"));
            EXPECT_TRUE(combat->GetPauseState() || player.IsShown("FleetReport_Close_Button"))
                << "Pause did not stop the playback";
            player.Shot("fleet-battle-paused");
        }
        if (playing && player.IsShown("FleetCombat_Play_Button")) {
            EXPECT_TRUE(player.ClickControl("FleetCombat_Play_Button"));
            EXPECT_FALSE(combat->GetPauseState()) << "Play did not run the playback on";
        }
        if (player.IsShown("FleetCombat_Show_Details_Button")) {
            EXPECT_TRUE(player.ClickControl("FleetCombat_Show_Details_Button"));
            EXPECT_TRUE(combat->IsDetailsShown()) << "the log did not open";
            player.Shot("fleet-battle-log");
        }
        // Done leaves the playback where it stands: the battle's end comes at once in the model.
        // (Played out to its end on the screen, the battle leaves the turn unable to end: not yet
        // played here.)
        const bool offered = player.StepUntil(
            [this] {
                MWin* done = player.FindControl("FleetCombat_Done_Button");
                return done != nullptr && done->IsDisabled() == 0;
            },
            kBattleFrames);
        EXPECT_TRUE(offered) << "the battle never offered Done";
        player.Shot("fleet-battle-done");
        EXPECT_TRUE(player.ClickControl("FleetCombat_Done_Button"));
        EXPECT_TRUE(player.StepUntil([this] { return !player.IsShown("FleetCombat_Done_Button"); },
                                     ScriptedPlayer::kControlWaitFrames))
            << "Done left the battle screen open";
        EXPECT_NE(WarLosses(g_currentPlayer, enemy), lossesBefore) << "the battle left both sides as they were";
        return true;
    }

    // The council's vote, as the player answers it: the first option clicked, Vote pressed; the
    // council counts every seat's vote, each a choice among the issue's options, and Vote again
    // (now its Done) closes it. Answers false for another popup.
    bool AnswerTheCouncil(const std::string& popup) {
        auto* council = dynamic_cast<CDavudiVizuzidWnd*>(GetPopupManager()->GetCurrentWindow());
        if (popup != "DavudiVizuzidWnd" || council == nullptr || council->GetMeeting() == nullptr) {
            return false;
        }
        const CCouncilMeeting* meeting = council->GetMeeting();
        ++councilVotes;
        player.Shot("council");
        EXPECT_GT(meeting->GetOptionCount(), 0) << "the council's issue offers nothing to vote for";
        // The autosave's screen may cover the council for a while: the player waits for it.
        EXPECT_TRUE(player.StepUntil(
            [this] {
                MWin* list = player.FindControl("DV_Vote_ListBox");
                if (list == nullptr) {
                    return false;
                }
                const WindowRect& rect = list->GetScreenRect();
                return IsInsideWindow(
                    GetDesktopWindow()->WindowAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                    list);
            },
            kTurnFrames))
            << "the council's list stays covered";
        player.Shot("council-shown");
        EXPECT_TRUE(player.ClickListEntry("DV_Vote_ListBox", 0));
        EXPECT_EQ(meeting->GetPlayerChoice(), 0) << "the click did not choose the first option";
        EXPECT_TRUE(player.ClickControl("DV_Player_Vote_Button"));
        EXPECT_TRUE(meeting->IsCounted()) << "Vote did not count the votes";
        for (int32_t v = 0; v < meeting->GetVoterCount(); ++v) {
            const CouncilVoter& voter = meeting->GetVoter(v);
            EXPECT_TRUE(voter.choice >= 0 && voter.choice < meeting->GetOptionCount())
                << "seat " << v << " voted for option " << voter.choice << " of " << meeting->GetOptionCount();
        }
        player.Shot("council-counted");
        std::printf("[ player ] the council voted on turn %d: option %d won\n", GetGalaxy()->turn,
                    meeting->GetWinner());
        EXPECT_TRUE(player.ClickControl("DV_Player_Vote_Button"));
        return true;
    }

    // The invasion, as the player leads it: on the tactics dialog the first tactic is chosen in
    // its list and Attack pressed; on the invasion screen Attack starts the fight, the button
    // (then Skip and Done) plays it out and closes the screen. After it the planet is the
    // player's, or its defenders are fewer. Answers false for another popup.
    bool LeadTheInvasion(const std::string& popup) {
        if (popup == "InvasionOptionsWnd") {
            ++invasionsLed;
            player.Shot("invasion-tactics");
            MWin* list = player.FindControl("Invasion_Options_Listbox_back");
            auto* tactics = dynamic_cast<ListBoxWin*>(list);
            EXPECT_TRUE(tactics != nullptr && tactics->GetFirstItem() != nullptr) << "the tactics dialog offers none";
            if (tactics != nullptr && tactics->GetFirstItem() != nullptr) {
                const WindowRect& rect = tactics->GetScreenRect();
                const int32_t height = tactics->GetLineHeight();
                player.ClickAt((rect.left + rect.right) / 2, rect.top + tactics->GetTextOffsetY() + height / 2);
                EXPECT_TRUE(tactics->GetFirstItem()->IsSelected()) << "the click did not choose the first tactic";
            }
            EXPECT_TRUE(player.ClickControl("Invasion_Attack_Button"));
            return true;
        }
        auto* invasion = dynamic_cast<CInvasionWnd*>(GetPopupManager()->GetCurrentWindow());
        if (popup != "InvasionWnd" || invasion == nullptr) {
            return false;
        }
        player.Shot("invasion-screen");
        for (int32_t presses = 0; presses < 3 && player.IsShown("Invasion_Attack_Button"); ++presses) {
            EXPECT_TRUE(player.ClickControl("Invasion_Attack_Button"));
            player.StepFrames(ScriptedPlayer::kControlWaitFrames / 4);
            if (presses == 0) {
                player.Shot("invasion-fought");
            }
        }
        EXPECT_TRUE(player.StepUntil([this] { return !player.IsShown("Invasion_Attack_Button"); }, kInvasionFrames))
            << "the invasion screen never closed";
        return true;
    }

    // The player's troop ship, launched from the capital's orbit with troops aboard when it waits
    // there, sent with a right click at an enemy planet in sight; End Turns until it lands and the
    // invasion is led on the tactics dialog and the invasion screen. While it stands next to the
    // planet, the fleet clears the orbit of a defender the enemy has put there again (a fleet lost
    // to the defenders raised again first). Then the
    // planet is the player's, or holds fewer people than before.
    void InvadeAnEnemyPlanet(classStarShip* ship, classStarShip** fleet, classPlanet* chosen = nullptr) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (!ship->IsActive() || ship->pOrbitPlanet != nullptr) {
            classPlanet* capital = civ->GetCapitalPlanet(0);
            int32_t x = 0, y = 0;
            ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y));
            ASSERT_TRUE(player.ClickMap(x, y));
            ASSERT_NO_FATAL_FAILURE(ChooseInOrbit(*capital, ship));
            ASSERT_TRUE(player.ClickControl("Planet_Launch_Button"));
            ASSERT_NE(player.WaitForControl("TroopLoad_Done_Button"), nullptr) << "Launch asked for no troops";
            player.Shot("troops-aboard");
            ASSERT_TRUE(player.ClickControl("TroopLoad_Done_Button"));
            player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
            ASSERT_TRUE(ship->IsActive() && ship->pOrbitPlanet == nullptr) << "not launched: " << DescribeShip(*ship);
        }
        EXPECT_GT(ship->nCargo, 0) << "the troop ship carries no troops";
        classPlanet* target = nullptr;
        int32_t targetX = 0, targetY = 0;
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
            classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            int32_t x = 0, y = 0;
            if (planet != nullptr && planet->GetOwner() == enemy && planet->IsHiddenByFog() == 0 &&
                (chosen == nullptr || planet == chosen) &&
                ship->IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) &&
                ScriptedPlayer::MapScreenPoint(*planet, &x, &y) &&
                (target == nullptr || planet->GetPopulation() < target->GetPopulation())) {
                target = planet;
                targetX = x;
                targetY = y;
            }
        }
        ASSERT_NE(target, nullptr) << "no enemy planet in the troop ship's reach shows on the map";
        const int32_t defenders = target->GetPopulation();
        int32_t shipX = 0, shipY = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*ship, &shipX, &shipY)) << "the troop ship is off the map";
        ASSERT_NO_FATAL_FAILURE(PickShip(ship, shipX, shipY));
        std::printf("[ player ] invading %s (%d people) with %s\n", target->GetName().c_str(), defenders,
                    DescribeShip(*ship).c_str());
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        ASSERT_TRUE(ship->HasOrders()) << "the right click on the planet gave no order";
        player.Shot("troop-ship-sent");
        const int32_t led = invasionsLed;
        int32_t endTurns = 0;
        for (; endTurns < kMostTurnsToInvade && invasionsLed == led && IsGameInProgress(); ++endTurns) {
            // The troop ship lost on the way, or the planet out of the fleet's reach (a colony that
            // widened the player's reach lost again): the player chooses again what to strike at.
            if (!StillFights(ship) || (StillFights(*fleet) && target->HasDefenses() != 0 &&
                                       !(*fleet)->IsTileInRange(target->GetTileX(), target->GetTileY(), false))) {
                std::printf("[ player ] the invasion of %s given up on turn %d: %s\n", target->GetName().c_str(),
                            GetGalaxy()->turn,
                            StillFights(ship) ? "the fleet cannot reach it" : "the troop ship was lost");
                return;
            }
            // The enemy garrisons an undefended colony again (a ship built there, or one sent home);
            // an unarmed troop ship cannot enter a defended orbit, so the fleet clears it first, in
            // the turn the troop ship stands ready next to the planet.
            if (target->HasDefenses() != 0 && ship->GetDistanceTo(target, kMetricChebyshev) <= 1) {
                // A fleet lost to the defenders is raised again.
                if (!StillFights(*fleet)) {
                    ASSERT_NO_FATAL_FAILURE(RaiseAWarFleet(fleet));
                }
                ASSERT_NO_FATAL_FAILURE(SendTheFleetAt(*fleet, target));
            }
            ASSERT_NO_FATAL_FAILURE(SendAgainNextToThePlanet(ship, target));
            if (invasionsLed == led) {
                std::printf("[ player ] turn %d: %s defended %d; %s; fleet %s\n", GetGalaxy()->turn,
                            target->GetName().c_str(), target->HasDefenses(), DescribeShip(*ship).c_str(),
                            StillFights(*fleet) ? DescribeShip(**fleet).c_str() : "lost");
                ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
            }
        }
        ASSERT_GT(invasionsLed, led) << "the troop ship did not invade in " << endTurns << " End Turns";
        EXPECT_TRUE(target->GetOwner() == g_currentPlayer || target->GetPopulation() < defenders)
            << target->GetName() << " was neither taken nor lost people: " << target->GetPopulation();
        std::printf("[ player ] %s after the invasion: owner %d, %d people; the enemy holds %d planets\n",
                    target->GetName().c_str(), target->GetOwner(), target->GetPopulation(), EnemyColonies());
    }

    // A ship that stands next to the undefended planet it was sent at with its moves (it arrived
    // there as its moves ran out) is picked and sent at the planet again with a right click, which
    // carries it in at once, in the turn its orbit was cleared: after End Turn the enemy may
    // garrison it again.
    void SendAgainNextToThePlanet(classStarShip* ship, classPlanet* target) {
        int32_t shipX = 0, shipY = 0, targetX = 0, targetY = 0;
        if (ship->IsDestroyed() != 0 || target->HasDefenses() != 0 ||
            ship->GetDistanceTo(target, kMetricChebyshev) > 1 || ship->nMovesLeft <= 0 ||
            !ScriptedPlayer::MapScreenPoint(*ship, &shipX, &shipY) ||
            !ScriptedPlayer::MapScreenPoint(*target, &targetX, &targetY)) {
            return;
        }
        std::printf("[ player ] %s stands next to %s: sent again\n", DescribeShip(*ship).c_str(),
                    target->GetName().c_str());
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        ASSERT_NO_FATAL_FAILURE(PickShip(ship, shipX, shipY));
        ASSERT_TRUE(player.RightClickMap(targetX, targetY));
        ASSERT_NO_FATAL_FAILURE(WaitForTheMapBattle());
    }

    // The popups the order brought answered, and a battle shown on the map watched until it ends
    // (the map takes no click while one plays).
    void WaitForTheMapBattle() {
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
        ASSERT_TRUE(player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                return g_bPreventMoveShip == 0;
            },
            kBattleFrames))
            << "the battle on the map never ended";
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
    }

    // On the planet panel shown for the planet, the ship's slot in the orbit row clicked when other
    // ships share the orbit (Launch takes the slot chosen, else the first ship in orbit).
    void ChooseInOrbit(const classPlanet& planet, const classStarShip* ship) {
        int32_t slot = -1, others = 0;
        for (int32_t i = 0; i < kPlanetPanelOrbitSlots; ++i) {
            const classStarShip* orbiting = planet.GetOrbitingShip(i);
            slot = orbiting == ship ? i : slot;
            others += orbiting != nullptr && orbiting != ship ? 1 : 0;
        }
        if (slot < 0 || others == 0) {
            return;
        }
        CPlanetContextWnd* panel = nullptr;
        for (MWin* w = player.FindControl("Planet_Launch_Button"); w != nullptr && panel == nullptr;
             w = w->GetParent()) {
            panel = dynamic_cast<CPlanetContextWnd*>(w);
        }
        ASSERT_NE(panel, nullptr) << "the planet panel does not show";
        MWin* button = panel->GetOrbitSlotButton(slot);
        ASSERT_TRUE(button != nullptr && button->IsHiddenInTree() == 0) << "the orbit row shows no slot " << slot;
        const WindowRect& rect = button->GetScreenRect();
        player.ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ASSERT_EQ(panel->GetSelectedSlot(), slot) << "the click did not choose " << ship->GetName() << " in orbit";
        player.Shot("orbit-slot-chosen");
    }

    // The ship bought, launched from the capital's orbit: it leaves the orbit for the map.
    void LaunchFromTheCapital(classStarShip* ship) {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        ASSERT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        if (ship->IsActive() && ship->pOrbitPlanet == nullptr) {
            return;
        }
        classPlanet* capital = civ->GetCapitalPlanet(0);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ScriptedPlayer::MapScreenPoint(*capital, &x, &y));
        ASSERT_TRUE(player.ClickMap(x, y));
        ASSERT_NO_FATAL_FAILURE(ChooseInOrbit(*capital, ship));
        ASSERT_TRUE(player.ClickControl("Planet_Launch_Button"));
        if (player.WaitForControl("TroopLoad_Done_Button", ScriptedPlayer::kControlWaitFrames / 4) != nullptr) {
            ASSERT_TRUE(player.ClickControl("TroopLoad_Done_Button"));
        }
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, kTurnFrames, &answered);
        ASSERT_TRUE(ship->IsActive() && ship->pOrbitPlanet == nullptr) << "not launched: " << DescribeShip(*ship);
        std::printf("[ player ] launched %s\n", DescribeShip(*ship).c_str());
        player.Shot("ship-launched");
    }

    // The warship launched, picked on the map and sent with a right click at an enemy ship in
    // sight and within its range (else at such an enemy planet with a defender in orbit); End Turns
    // until a battle is fought and watched on the fleet battle screen. After it, one side has lost a ship or taken
    // damage.
    void FightABattle(classStarShip* warship) {
        ASSERT_NO_FATAL_FAILURE(LaunchFromTheCapital(warship));
        int32_t endTurns = 0;
        const auto fought = [&] {
            // A battle fought at the turn's end shows once the turn's popups come.
            EXPECT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
            return battlesWatched > 0 || warship->IsDestroyed() != 0;
        };
        for (; endTurns < kMostTurnsToFight && !fought(); ++endTurns) {
            int32_t ourX = 0, ourY = 0, theirX = 0, theirY = 0;
            const XRObject* target = nullptr;
            for (classStarShip* ship = GetGalaxy()->GetFirstShip(); ship != nullptr && target == nullptr;
                 ship = static_cast<classStarShip*>(ship->GetNext())) {
                if (ship->GetOwner() == enemy && ship->IsDestroyed() == 0 && ship->IsActive() &&
                    ship->IsHiddenByFog() == 0 && warship->IsTileInRange(ship->GetTileX(), ship->GetTileY(), false) &&
                    ScriptedPlayer::MapScreenPoint(*ship, &theirX, &theirY)) {
                    target = ship;
                }
            }
            for (int32_t id = 0; target == nullptr && id < std::min(GetGalaxy()->planetCount, kMaxPlanets); ++id) {
                classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
                // An undefended planet offers no battle: a warship cannot go into its orbit.
                if (planet != nullptr && planet->GetOwner() == enemy && planet->IsHiddenByFog() == 0 &&
                    planet->HasDefenses() != 0 &&
                    warship->IsTileInRange(planet->GetTileX(), planet->GetTileY(), false) &&
                    ScriptedPlayer::MapScreenPoint(*planet, &theirX, &theirY)) {
                    target = planet;
                }
            }
            if (target != nullptr && !warship->HasOrders() && warship->CanMove() &&
                ScriptedPlayer::MapScreenPoint(*warship, &ourX, &ourY)) {
                std::printf("[ player ] sending %s at %s\n", DescribeShip(*warship).c_str(), target->GetName().c_str());
                // The launch leaves the warship picked; else a click on it picks it.
                ASSERT_NO_FATAL_FAILURE(PickShip(warship, ourX, ourY));
                ASSERT_TRUE(player.RightClickMap(theirX, theirY));
                // A target within the moves left is attacked at once: the battle screen shows.
                EXPECT_TRUE(player.StepUntil(
                    [warship] {
                        return warship->HasOrders() ||
                               dynamic_cast<CFleetCombatWnd*>(GetPopupManager()->GetCurrentWindow()) != nullptr;
                    },
                    ScriptedPlayer::kControlWaitFrames))
                    << "the right click at " << target->GetName() << " gave no order and began no battle";
                player.Shot("warship-sent");
            }
            ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
        }
        ASSERT_GT(battlesWatched, 0) << "no battle was fought in " << endTurns
                                     << " End Turns: " << DescribeShip(*warship);
    }

    // The ship picked by a click on it on the map, at the point given; where it stands among other
    // objects, the click shows the "Objects Here" panel, where its row picks it.
    void PickShip(classStarShip* ship, int32_t x, int32_t y) {
        if (GetGalaxy()->selectedShip != ship) {
            ASSERT_TRUE(player.ClickMap(x, y));
        }
        if (GetGalaxy()->selectedShip != ship) {
            ASSERT_NO_FATAL_FAILURE(PickFromTheStack(ship));
        }
        ASSERT_EQ(GetGalaxy()->selectedShip, ship) << DescribeShip(*ship) << " is not picked";
    }

    // The ship picked on the "Objects Here" panel the map shows for a tile of several objects: the
    // rows of the player's other ships that are marked are clicked off, then the ship's own row is
    // clicked. The ship alone is then marked, and the one picked.
    void PickFromTheStack(classStarShip* ship) {
        auto* list = dynamic_cast<CCustomListBox*>(player.WaitForControl("stacked_List_Back"));
        ASSERT_NE(list, nullptr) << "the click on " << DescribeShip(*ship) << " neither picked it nor showed the stack";
        player.Shot("objects-here");
        const auto rowOf = [list](const classStarShip* wanted) {
            for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
                auto* row = dynamic_cast<CStackedEntryWnd*>(list->GetEntry(i));
                if (row != nullptr && row->GetShip() == wanted) {
                    return i;
                }
            }
            return -1;
        };
        const int32_t own = rowOf(ship);
        ASSERT_GE(own, 0) << "the stack does not list " << ship->GetName();
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CStackedEntryWnd*>(list->GetEntry(i));
            if (i != own && row != nullptr && row->GetShip() != nullptr && row->IsSelected() != 0) {
                ASSERT_NO_FATAL_FAILURE(ShowStackRow(*list, i));
                ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", i));
                EXPECT_EQ(row->IsSelected(), 0) << "the click did not let " << row->GetShip()->GetName() << " go";
            }
        }
        auto* row = static_cast<CStackedEntryWnd*>(list->GetEntry(own));
        if (row->IsSelected() == 0 || GetGalaxy()->selectedShip != ship) {
            if (row->IsSelected() != 0) {
                // Marked but not the one picked: a click lets it go, the next picks it.
                ASSERT_NO_FATAL_FAILURE(ShowStackRow(*list, own));
                ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", own));
            }
            ASSERT_NO_FATAL_FAILURE(ShowStackRow(*list, own));
            ASSERT_TRUE(player.ClickListEntry("stacked_List_Back", own));
        }
        EXPECT_NE(row->IsSelected(), 0) << "the click did not mark the row of " << ship->GetName();
        EXPECT_EQ(GetGalaxy()->selectedShip, ship) << "the click on its row did not pick " << ship->GetName();
        player.Shot("picked-from-the-stack");
    }

    // A row of a list scrolled into view with the wheel over the list.
    void ShowStackRow(CCustomListBox& list, int32_t row) {
        const WindowRect& shown = list.GetScreenRect();
        for (int32_t notches = 0; notches < kMostRowNotches && !EntryShown(list, row); ++notches) {
            player.TurnWheel((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2,
                             row < list.GetScrollPosition() ? 1 : -1);
        }
        ASSERT_TRUE(EntryShown(list, row)) << "the wheel did not bring row " << row << " into view";
    }

    // An enemy planet in sight clicked on the map; its panel's agent button opens the placement
    // dialog, where a built improvement's tile is clicked and Place puts an agent of the player's
    // there. Answers false (without a failure) while the player has no agent or sees no enemy planet.
    bool PlaceASpy() {
        classCivilization* civ = ScriptedPlayer::PlayerCivilization();
        if (civ->agentsAvailable <= 0) {
            return false;
        }
        classPlanet* target = nullptr;
        int32_t x = 0, y = 0;
        for (int32_t id = 0; id < std::min(GetGalaxy()->planetCount, kMaxPlanets) && target == nullptr; ++id) {
            classPlanet* planet = GetGalaxy()->planets[static_cast<size_t>(id)];
            if (planet != nullptr && planet->GetOwner() == enemy && planet->IsHiddenByFog() == 0 &&
                ScriptedPlayer::MapScreenPoint(*planet, &x, &y)) {
                target = planet;
            }
        }
        if (target == nullptr) {
            return false;
        }
        EXPECT_TRUE(player.AnswerEveryPopup(kTurnFrames, &answered));
        EXPECT_TRUE(player.ClickMap(x, y));
        EXPECT_EQ(GetGalaxy()->selectedPlanet, target) << "the click did not select " << target->GetName();
        player.Shot("enemy-planet");
        EXPECT_TRUE(player.ClickControl("PlanetContext_Build_Button"));
        CPlaceAgentWnd* dialog = GetPlaceAgentDialog();
        // Place waits for a tile to be chosen.
        EXPECT_TRUE(dialog != nullptr && player.WaitForControl("PlaceAgnet_Cancel_Button") != nullptr)
            << "the agent button opened no placement";
        if (dialog == nullptr || HasFailure()) {
            return true;
        }
        EXPECT_EQ(dialog->GetPlanet(), target);
        IPlanetSurface* surface = target->GetSurfaceInterface();
        CPlanet3DWindow* view = dialog->GetMapWindow();
        EXPECT_TRUE(surface != nullptr && view != nullptr);
        if (surface == nullptr || view == nullptr) {
            return true;
        }
        // The player tries the built improvements one by one until Place offers itself (a
        // colony's settlement takes no agent).
        int32_t width = 0, height = 0;
        surface->GetSize(width, height);
        SurfacePos tile{-1, -1};
        for (int32_t row = 0; row < height && tile.x < 0; ++row) {
            for (int32_t column = 0; column < width && tile.x < 0; ++column) {
                IPlanetImprovement* improvement = surface->GetImprovement(column, row);
                int16_t tileX = 0, tileY = 0;
                if (improvement == nullptr || !improvement->CanHaveAgents() ||
                    !view->TileScreenPoint({column, row}, tileX, tileY) ||
                    GetDesktopWindow()->WindowAtPoint(tileX, tileY) != view) {
                    continue;
                }
                player.ClickAt(tileX, tileY);
                EXPECT_EQ(dialog->GetSelectedTile(), (SurfacePos{column, row})) << "the click did not choose the tile";
                MWin* place = player.FindControl("PlaceAgnet_Place_Button");
                if (place != nullptr && place->IsDisabled() == 0) {
                    tile = {column, row};
                }
            }
        }
        EXPECT_GE(tile.x, 0) << "no improvement of " << target->GetName() << " a click reaches takes an agent";
        if (tile.x < 0) {
            return true;
        }
        const size_t placed = civ->placedAgents.size();
        const int32_t onPlanet = target->GetAgentsOnPlanet();
        player.Shot("agent-tile");
        EXPECT_TRUE(player.ClickControl("PlaceAgnet_Place_Button"));
        EXPECT_EQ(civ->placedAgents.size(), placed + 1) << "Place put no agent of the player's";
        EXPECT_EQ(target->GetAgentsOnPlanet(), onPlanet + 1) << target->GetName() << " holds no more agents";
        player.Shot("agent-placed");
        std::printf("[ player ] an agent placed on %s on turn %d\n", target->GetName().c_str(), GetGalaxy()->turn);
        if (player.IsShown("PlaceAgnet_Cancel_Button")) {
            EXPECT_TRUE(player.ClickControl("PlaceAgnet_Cancel_Button"));
        }
        ++spiesPlaced;
        return true;
    }

    // The game started at war; every battle of the player's shows on the fleet battle screen,
    // which the player watches; the council and the invasions are answered as they come; the
    // money goes to research and espionage.
    void OpenTheWar(bool atWar = true, const std::string& customMap = std::string()) {
        ASSERT_NO_FATAL_FAILURE(StartTheWar(atWar, customMap));
        player.SetPopupAnswerer([this](const std::string& popup) {
            return WatchTheBattle(popup) || AnswerTheCouncil(popup) || LeadTheInvasion(popup);
        });
        ASSERT_NO_FATAL_FAILURE(WatchEveryBattle());
        ASSERT_NO_FATAL_FAILURE(PutTheMoneyOnResearch());
    }

    // The war as far as both whole games play it: an opponent left "Not yet met" is met by play;
    // once the translator is known the player proposes a swap of technologies and a treaty in talks,
    // reads the answers, and declares war; then learns weapons, designs a warship on the design
    // screen (parts dragged onto the hull), buys it, launches it, picks it from the ships on its tile
    // and sends it at the enemy, and watches the battle on the fleet battle screen; then learns
    // invasion and designs a troop ship.
    void PlayToTheTroopShip(const std::string& customMap = std::string()) {
        ASSERT_NO_FATAL_FAILURE(OpenTheWar(false, customMap));
        ASSERT_NO_FATAL_FAILURE(MeetTheEnemy());
        ASSERT_NO_FATAL_FAILURE(LearnToTalk());
        ASSERT_NO_FATAL_FAILURE(ProposeASwapAndATreaty());
        ASSERT_NO_FATAL_FAILURE(Research("Mass Driver Theory", kMostTurnsToResearch));
        ASSERT_NO_FATAL_FAILURE(DesignAShip(kWarshipDesign, "SDesign_Weapons_Button", 'W', kWarshipWeapons,
                                            [](const CComponentDef& part) { return part.GetClass() == kWeaponClass; }));
        classStarShip* warship = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuyAShipAtTheStarport(
            [](const classShipTypes& design) { return design.GetName() == kWarshipDesign; }, "warship", &warship));
        EXPECT_GT(warship->pShipType->GetAttack(-1), 0.0f) << "the warship designed carries no weapon";
        ASSERT_NO_FATAL_FAILURE(FightABattle(warship));
        ASSERT_NO_FATAL_FAILURE(Research("Planetary Invasion", kMostTurnsToResearch));
        // The troop ship on the largest hull offered, with as many troop bays as it takes.
        ASSERT_NO_FATAL_FAILURE(DesignAShip(
            kTroopShipDesign, "SDesign_Modules_Button", 'P', kTroopBays,
            [](const CComponentDef& part) { return std::string(part.GetName()) == "TroopsModule"; }, true));
    }

    // Before the war is paid for, the player designs a warship worth its price: on the largest hull
    // known that moves by itself (more room and hit points than the smallest), armour on the
    // hardpoints for the rest, weapons on as many weapon hardpoints as the hull has room for. The
    // fleets and the capital's guard are raised from it.
    void ArmForTheWar() {
        const auto movingBySize = [](const CComponentDef& hull) {
            return hull.GetSpeed() > 0 ? hull.GetSize() : -2 * kHullScoreFloor;
        };
        ASSERT_NO_FATAL_FAILURE(DesignAShipOf(
            kBattleshipDesign, movingBySize,
            {{"SDesign_Defense_Button", 'P', kBattleshipShields,
              [](const CComponentDef& part) { return part.GetClass() == kComponentDefense; }},
             {"SDesign_Weapons_Button", 'W', kBattleshipWeapons,
              [](const CComponentDef& part) { return part.GetClass() == kWeaponClass; }}}));
        const classShipTypes* design = ScriptedPlayer::PlayerCivilization()->FindOwnShipType(kBattleshipDesign);
        ASSERT_NE(design, nullptr);
        const classShipTypes* lancer = ScriptedPlayer::PlayerCivilization()->FindOwnShipType(kWarshipDesign);
        std::printf("[ player ] %s designed on turn %d: attack %.0f, defence %.0f, hit points %d, cost %d "
                    "(%s: attack %.0f, hit points %d, cost %d)\n",
                    kBattleshipDesign, GetGalaxy()->turn, design->GetAttack(-1), design->GetDefense(-1),
                    design->currentStats.hitPoints, design->currentStats.cost, kWarshipDesign,
                    lancer != nullptr ? lancer->GetAttack(-1) : 0.0f, lancer != nullptr ? lancer->currentStats.hitPoints : 0,
                    lancer != nullptr ? lancer->currentStats.cost : 0);
        EXPECT_GT(design->GetAttack(-1), 0.0f) << "the warship designed carries no weapon";
        EXPECT_GT(design->GetDefense(-1), 0.0f) << "the warship designed carries no armour";
        warshipDesign = kBattleshipDesign;
    }

    int32_t enemy = -1;
    // The design of the warships the fleets are raised with.
    std::string warshipDesign = kWarshipDesign;
    // Warships of that design the player keeps in the capital's orbit while the fleets are away.
    int32_t capitalGuard = 0;
    // The tile where the scout could explore no further (the map is not zoomed for it again).
    bool scoutStuck = false;
    // Whether the survey ship's look round home is over (an enemy planet found, or no dark left).
    bool homeSwept = false;
    int32_t scoutRange = 0;
    int32_t stuckColumn = -1, stuckRow = -1;
    int32_t battlesWatched = 0;
    int32_t spiesPlaced = 0;
    int32_t councilVotes = 0;
    int32_t invasionsLed = 0;
};

} // namespace
