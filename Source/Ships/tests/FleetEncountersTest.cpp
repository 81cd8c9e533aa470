// A fleet reaching a planet: one colony ship settles a free planet, the members enter an own
// planet's orbit one by one, and an unarmed fleet without troops at an enemy planet is stopped; an
// unarmed troop ship or troop fleet at an enemy orbit that armed ships guard stops and the player is
// told why.
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "Ships/Starbase.h"
#include "ShipBattleTestSupport.h"

namespace {

// Fixture for fleets of civilization 1. The tests set up a fleet next to its goal, call the
// matching arrival handler directly instead of playing a turn, and then check orders, membership
// and what the player was told. Tests that fill an orbit empty it again before they end.
class FleetEncountersTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        civ = AddCiv(1);
        civ->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 100;
        // Civilization 1 therefore counts as a computer player unless a test makes it the current
        // one.
        g_currentPlayer = 0;
    }
    void TearDown() override {
        // Settling a planet creates a colony, so the colonies are freed here, before the base
        // fixture takes the galaxy down. Clearing the entry keeps a freed colony from being
        // reached again.
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        BattleTest::TearDown();
    }

    // A fleet of the ships beside the planet, ordered onto it and about to enter.
    CFleet* FleetBeside(classPlanet* planet, std::initializer_list<classStarShip*> members) {
        // One column to the left of the planet: the planets made here stand at (8,4), so the fleet
        // starts at (7,4), where its ships are created too.
        CFleet* fleet = Fleet(1, planet->GetTileX() - 1, planet->GetTileY(), 4);
        for (classStarShip* member : members) {
            EXPECT_EQ(fleet->AddShip(member), 1);
        }
        // Target, destination and move mode are set together, as the handlers are called as if the
        // last move onto the planet were under way.
        fleet->pTargetPlanet = planet;
        fleet->SetDestination(planet->GetPosition(), false);
        fleet->nMoveMode = kMoveInstantEnter;
        return fleet;
    }
    // The id picks the planet's table slot, and its colony is looked up under the same number. An
    // owner of -1 makes it free. The tile is the same for each, so a test uses one such planet.
    classPlanet* Planet(int32_t id, int32_t owner) {
        classPlanet* planet = AddPlanet(id, 8, 4);
        planet->SetActive(1);
        planet->SetType(1);
        planet->SetQuality(40);
        planet->SetOwner(owner);
        return planet;
    }
    classStarShip* ColonyShip() {
        classStarShip* ship = Warship(1, 7, 4, {});
        // The ability is added to the ship itself, not to its design.
        ship->nAbilities |= kShipAbilityColony;
        ship->nCargo = 250;
        return ship;
    }

    classCivilization* civ = nullptr;
};

TEST_F(FleetEncountersTest, OneColonyShipOfAFleetSettlesAFreePlanet) {
    classPlanet* planet = Planet(3, -1);
    classStarShip* first = ColonyShip();
    classStarShip* second = ColonyShip();
    classStarShip* escort = Warship(1, 7, 4, {Weapon(0, 4)});
    CFleet* fleet = FleetBeside(planet, {first, second, escort});
    fleet->OnEnterPlanet(planet);
    EXPECT_EQ(planet->GetOwner(), 1);
    ASSERT_NE(galaxy->colonies[3], nullptr);
    // 250 is one ship's cargo; had both colony ships settled, it would not match.
    EXPECT_EQ(galaxy->colonies[3]->population, 250);
    // Counted instead of naming a ship, so the test does not depend on which of the two is used.
    const int32_t settled = (first->IsDestroyed() ? 1 : 0) + (second->IsDestroyed() ? 1 : 0);
    EXPECT_EQ(settled, 1) << "exactly one colony ship is used";
    // Three members less the one that settled.
    EXPECT_EQ(fleet->GetMemberCount(), 2u) << "the rest stay in the fleet";
    EXPECT_TRUE(fleet->IsStopped());
    EXPECT_EQ(fleet->pTargetPlanet, nullptr);
}

TEST_F(FleetEncountersTest, MembersEnterAnOwnPlanetsOrbitUntilItIsFullAndALastMemberStandsAlone) {
    classPlanet* planet = Planet(5, 1);
    std::vector<classStarShip*> parked;
    // Parked ships fill all but two slots, so two of the three arriving members find room.
    for (int32_t i = 0; i < kOrbitSlots - 2; ++i) {
        parked.push_back(Warship(1, 8, 4, {}));
        ASSERT_GE(planet->AddOrbitingShip(parked.back(), -1), 0);
    }
    classStarShip* a = Warship(1, 7, 4, {Weapon(0, 3)});
    classStarShip* b = Warship(1, 7, 4, {Weapon(0, 3)});
    classStarShip* c = Warship(1, 7, 4, {Weapon(0, 3)});
    CFleet* fleet = FleetBeside(planet, {a, b, c});
    fleet->OnEnterPlanet(planet);
    EXPECT_EQ(planet->CountFreeOrbitSlots(), 0);
    std::vector<classStarShip*> orbiting;
    for (classStarShip* ship : {a, b, c}) {
        if (ship->pOrbitPlanet == planet) {
            orbiting.push_back(ship);
        }
    }
    EXPECT_EQ(orbiting.size(), 2u) << "two free slots, two members";
    // 3 - 2 leaves one member, and that is too few for a fleet.
    EXPECT_TRUE(fleet->IsDestroyed()) << "a fleet left with one member is disbanded";
    for (classStarShip* ship : {a, b, c}) {
        // Holds for the ship left outside the orbit as well: it loses its fleet but lives on.
        EXPECT_EQ(ship->GetFleetID(), -1);
        EXPECT_FALSE(ship->IsDestroyed());
    }
    // Those that entered are removed along with the parked ones, so the planet holds no ship when
    // the fixture is taken down.
    parked.insert(parked.end(), orbiting.begin(), orbiting.end());
    for (classStarShip* ship : parked) {
        planet->RemoveOrbitingShip(ship);
    }
}

TEST_F(FleetEncountersTest, MembersAnOwnPlanetsFullOrbitCannotTakeStayInTheFleet) {
    classPlanet* planet = Planet(5, 1);
    std::vector<classStarShip*> parked;
    // One slot stays free this time, so 3 - 1 = 2 members remain and the fleet survives. Together
    // with the test above this pins the limit between disbanding and going on.
    for (int32_t i = 0; i < kOrbitSlots - 1; ++i) {
        parked.push_back(Warship(1, 8, 4, {}));
        ASSERT_EQ(planet->AddOrbitingShip(parked.back(), -1), 0);
    }
    classStarShip* a = Warship(1, 7, 4, {Weapon(0, 3)});
    classStarShip* b = Warship(1, 7, 4, {Weapon(0, 3)});
    classStarShip* c = Warship(1, 7, 4, {Weapon(0, 3)});
    CFleet* fleet = FleetBeside(planet, {a, b, c});
    fleet->OnEnterPlanet(planet);
    EXPECT_EQ(planet->CountFreeOrbitSlots(), 0);
    ASSERT_FALSE(fleet->IsDestroyed()) << "two members are left: the fleet goes on";
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    int32_t orbiting = 0;
    for (classStarShip* ship : {a, b, c}) {
        if (ship->pOrbitPlanet == planet) {
            ++orbiting;
            // Joins the parked ships so that the loop at the end takes it out of orbit too.
            parked.push_back(ship);
        } else {
            EXPECT_EQ(ship->GetFleetID(), fleet->GetFleetID()) << "no ship is left loose on the planet's tile";
            // A ship inside a fleet is not active on its own; the fleet stands for it on the map.
            EXPECT_FALSE(ship->IsActive());
        }
    }
    EXPECT_EQ(orbiting, 1);
    for (classStarShip* ship : parked) {
        planet->RemoveOrbitingShip(ship);
    }
}

TEST_F(FleetEncountersTest, AFleetWithoutTroopsAtAnEnemyPlanetStopsAndDropsItsOrders) {
    AddCiv(2);
    // The relation is kept on both sides, so both entries are set to agree.
    civ->relations[2] = 1;
    galaxy->civs[2]->relations[1] = 1;
    classPlanet* planet = Planet(7, 2);
    classStarShip* a = Warship(1, 7, 4, {});
    classStarShip* b = Warship(1, 7, 4, {});
    CFleet* fleet = FleetBeside(planet, {a, b});
    fleet->OnEnterPlanet(planet);
    EXPECT_TRUE(fleet->IsStopped());
    EXPECT_EQ(fleet->pTargetPlanet, nullptr);
    // Stopping must not change who holds the planet.
    EXPECT_EQ(planet->GetOwner(), 2);
}

// The player's unarmed troop ship, and a fleet of troop ships, sent at an enemy planet whose orbit
// an armed ship guards: each stops beside the planet with its orders dropped, and the player is
// told why, at the planet. A computer player's troop ship is told nothing.
TEST_F(FleetEncountersTest, AnUnarmedTroopShipAtAGuardedEnemyOrbitStopsAndThePlayerIsToldWhy) {
    AddCiv(2);
    civ->relations[2] = 1;
    galaxy->civs[2]->relations[1] = 1;
    classPlanet* planet = Planet(7, 2);
    planet->SetColonised(1);
    classStarShip* guard = Warship(2, 8, 4, {Weapon(0, 4)});
    ASSERT_GE(planet->AddOrbitingShip(guard, -1), 0);
    // Confirms that the guard counts as a defence. Without it this would be the unguarded case of
    // the test before.
    ASSERT_NE(planet->HasDefenses(), 0);
    // Makes a new ship on each call, since the single ships and the fleet below each need their
    // own.
    const auto troopShip = [this, planet] {
        classStarShip* ship = Warship(1, 7, 4, {});
        ship->nAbilities |= kShipAbilityTroops;
        ship->nCargo = 2000;
        return ship;
    };
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    planet->SetName("Verhane");
    const std::string told = FormatText(GameString("Dialog", "OrbitDefended"), planet->GetName());
    // Guards the searches below: an empty text would be found in any message, so the text must at
    // least contain the planet's name.
    ASSERT_NE(told.find("Verhane"), std::string::npos) << told;
    // The ship belongs to civilization 1 in both passes; only the current player changes, which
    // makes it first the player's ship and then a computer player's.
    for (const int32_t player : {1, 0}) {
        SCOPED_TRACE(player == 1 ? "the player's troop ship" : "a computer player's troop ship");
        g_currentPlayer = player;
        // Calls pile up over the whole test, so each step compares with the count taken just
        // before it.
        const size_t before = hooks.CallsNamed("QueueMessageBoxAt").size();
        classStarShip* ship = troopShip();
        ship->pTargetPlanet = planet;
        ship->SetDestination(planet->GetPosition(), false);
        ship->nMoveMode = kMoveInstantEnter;
        ship->OnEnterPlanet(planet);
        EXPECT_TRUE(ship->IsStopped());
        EXPECT_FALSE(ship->HasOrders());
        EXPECT_EQ(ship->pOrbitPlanet, nullptr);
        const auto messages = hooks.CallsNamed("QueueMessageBoxAt");
        // One message more for the player, none for the computer player.
        ASSERT_EQ(messages.size(), before + (player == 1 ? 1 : 0));
        if (player == 1) {
            EXPECT_NE(messages.back().text.find(told), std::string::npos) << messages.back().text;
            EXPECT_EQ(messages.back().code, 1) << "told at the planet";
        }
    }
    g_currentPlayer = 1;
    const size_t before = hooks.CallsNamed("QueueMessageBoxAt").size();
    CFleet* fleet = FleetBeside(planet, {troopShip(), troopShip()});
    fleet->OnEnterPlanet(planet);
    EXPECT_TRUE(fleet->IsStopped());
    EXPECT_EQ(fleet->pTargetPlanet, nullptr);
    EXPECT_EQ(planet->GetOwner(), 2);
    const auto messages = hooks.CallsNamed("QueueMessageBoxAt");
    // One message for the whole fleet, not one for each of its two troop ships.
    ASSERT_EQ(messages.size(), before + 1) << "the fleet stopped without a word";
    EXPECT_NE(messages.back().text.find(told), std::string::npos) << messages.back().text;
    g_currentPlayer = 0;
    // The guard leaves the orbit and the loaded texts are cleared, so neither reaches the next
    // test.
    planet->RemoveOrbitingShip(guard);
    GameStrings().Clear();
}

TEST_F(FleetEncountersTest, AConstructorFleetAtAStarbaseWithTheLawsModuleCountFitsNothing) {
    g_currentPlayer = 0;
    // The law's limit is 2 modules, which the base set up below has already reached.
    SetLaw(kLawModuleLimit, 1, 2);
    classStarShip* base = Warship(1, 9, 4, {});
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(4);
    base->pStarbase->pModuleCounts[0] = 1;
    // Entries 0 and 3 are in use. The count expected at the end is 2, so entries above 0 are
    // counted and their values 1 and 2 are not added up.
    base->pStarbase->pModuleCounts[3] = 2;
    classStarShip* a = Warship(1, 8, 4, {});
    classStarShip* b = Warship(1, 8, 4, {});
    a->nAbilities |= kShipAbilityConstruct;
    b->nAbilities |= kShipAbilityConstruct;
    CFleet* fleet = Fleet(1, 8, 4, 4);
    fleet->AddShip(a);
    fleet->AddShip(b);
    fleet->pTargetShip = base;
    fleet->nMoveMode = kMoveInstantEnter;
    fleet->OnMeetShip(base);
    EXPECT_EQ(fleet->pTargetShip, nullptr) << "the orders drop";
    // Unlike at a hostile planet, just the target is dropped.
    EXPECT_FALSE(fleet->IsStopped()) << "the fleet is not stopped";
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    // Neither constructor was used up and nothing was fitted.
    EXPECT_EQ(base->pStarbase->CountModules(), 2);
}

TEST_F(FleetEncountersTest, AtAnAnomalyOnlyASurveyingFleetGoesOnAndTheCouncilsClaimStopsIt) {
    auto* anomaly = new classAnomaly;
    anomaly->SetSectorMapper(mapper);
    anomaly->MoveToTile(9, 4);
    anomaly->SetActive(1);
    anomaly->UpdateSector();
    // The table entry and the count are set together so that they agree.
    galaxy->anomalies[0] = anomaly;
    galaxy->anomalyCount = 1;
    // Both kinds of fleet head for the anomaly itself with automatic survey on; the difference is
    // one member with the survey ability, which is enough for the whole fleet.
    auto fleetBeside = [&](bool surveyor) {
        classStarShip* a = Warship(1, 8, 4, {});
        classStarShip* b = Warship(1, 8, 4, {});
        if (surveyor) {
            a->nAbilities |= kShipAbilitySurvey;
        }
        CFleet* fleet = Fleet(1, 8, 4, 7);
        fleet->AddShip(a);
        fleet->AddShip(b);
        fleet->SetDestination(anomaly->GetPosition(), false);
        fleet->bAutoSurvey = 1;
        return fleet;
    };
    g_currentPlayer = 1;
    CFleet* blind = fleetBeside(false);
    blind->nMoveMode = kMoveAnimatedEnter;
    blind->OnEnterAnomaly(anomaly);
    EXPECT_TRUE(blind->IsStopped());
    EXPECT_FALSE(blind->HasOrders());
    // Automatic survey is switched off too, or the fleet could keep seeking anomalies it cannot
    // survey.
    EXPECT_EQ(blind->bAutoSurvey, 0);
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 1u) << "the player hears the anomaly blocks the way";

    CFleet* surveyors = fleetBeside(true);
    surveyors->nMoveMode = kMovePathCost;
    surveyors->OnEnterAnomaly(anomaly);
    EXPECT_FALSE(surveyors->IsStopped()) << "the player's own fleet heading there passes";
    // The goal is now three columns beyond the anomaly and the fleet moves by itself, so the same
    // handler that let it pass has to stop it.
    surveyors->SetDestination(TileCentre(12, 4), false);
    surveyors->bAIMove = 1;
    surveyors->OnEnterAnomaly(anomaly);
    EXPECT_TRUE(surveyors->IsStopped()) << "a fleet moving by itself avoids anomalies it is not sent to";

    // These can survey, so a stop here comes from the law and not from a missing ability.
    CFleet* claimed = fleetBeside(true);
    SetLaw(kLawAnomalyOwnership, 1);
    mapper->GetZocMap().AddSource(9, 4, 2, 16.0f, 8.0f);
    // Makes sure the tile really lies in civilization 2's zone, since the claim rests on that.
    ASSERT_EQ(galaxy->GetZocOwner(9, 4), 2);
    claimed->nMoveMode = kMoveAnimatedEnter;
    claimed->OnEnterAnomaly(anomaly);
    EXPECT_TRUE(claimed->IsStopped());
    EXPECT_FALSE(claimed->HasOrders());
}

TEST_F(FleetEncountersTest, AFleetGathersOnARallyPointAndPassesAnAsteroidField) {
    auto* point = new classRallyPoint;
    point->SetOwner(1);
    point->SetSectorMapper(mapper);
    point->MoveToTile(9, 4);
    point->SetActive(1);
    point->UpdateSector();
    point->AddToList(galaxy->rallyPointList);
    CFleet* fleet = Fleet(1, 8, 4, 7);
    fleet->AddShip(Warship(1, 8, 4, {}));
    fleet->AddShip(Warship(1, 8, 4, {}));
    fleet->SetDestination(point->GetPosition(), false);
    fleet->nMoveMode = kMoveInstantEnter;
    fleet->OnReachRallyPoint(point);
    // The fleet started one column to the left, at 8, so the handler itself moved it onto the
    // point.
    EXPECT_EQ(fleet->GetTileX(), 9);
    EXPECT_EQ(fleet->GetTileY(), 4);

    // A local object that is handed straight to the handler and is not entered in the galaxy.
    CAsteroidField field;
    field.SetSectorMapper(mapper);
    field.MoveToTile(10, 4);
    fleet->nMoveMode = kMovePathCost;
    fleet->OnEnterAsteroidField(&field);
    EXPECT_FALSE(fleet->IsStopped()) << "a field is no obstacle for a fleet's path";
    // The same fleet and field as above; the move mode and this last visited position, the field's
    // own tile, are what turn passing into stopping.
    fleet->vLastVisitPos = TileCentre(10, 4);
    fleet->nMoveMode = kMoveHiddenEnd;
    fleet->OnEnterAsteroidField(&field);
    EXPECT_TRUE(fleet->IsStopped()) << "a hidden jump ends on the field it last visited";
}

} // namespace
