// Picking on the map and the ships' encounters: the object under the cursor, the cycle through a
// tile clicked again, what blocks a tile, which ship a moving ship meets, its targets at a tile,
// and the ships near a ship.
#include "Civs/Civilization.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/AnomalyType.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A ship that records the ships handed to its encounter reaction.
class MeetingShip : public classStarShip {
public:
    // Each meeting is recorded before the stop test, so the ship that triggers the stop is in the
    // list too. With stopAfter at 2 the second call sets the lowest bit of nStopFlags; with 0 the
    // ship is never stopped here.
    void OnMeetShip(classStarShip* other) override {
        met.push_back(other);
        if (stopAfter != 0 && static_cast<int32_t>(met.size()) >= stopAfter) {
            nStopFlags |= 1;
        }
    }
    // Borrowed pointers in the order of the meetings; the recorder does not own the ships.
    std::vector<classStarShip*> met;
    int32_t stopAfter = 0;
};

class MapPickingTest : public MapTest {
protected:
    // Object cannot be deduced from the arguments, so the caller names it. The object gets its
    // mapper before it is moved and filed in its sector. The returned pointer is borrowed: owned
    // keeps the object until TearDown.
    template <class Object> Object* Place(int32_t column, int32_t row) {
        auto* object = new Object;
        object->SetSectorMapper(mapper);
        object->MoveToTile(column, row);
        object->UpdateSector();
        owned.emplace_back(object);
        return object;
    }
    // Creates whichever of the two civilizations is still missing, then writes 1, the war
    // relation, in both directions. A civilization that already exists keeps its other relations.
    void AtWar(int32_t a, int32_t b) {
        for (int32_t slot : {a, b}) {
            if (galaxy->civs[static_cast<size_t>(slot)] == nullptr) {
                galaxy->civs[static_cast<size_t>(slot)] = new classCivilization;
                galaxy->civs[static_cast<size_t>(slot)]->slotIndex = slot;
            }
        }
        galaxy->civs[static_cast<size_t>(a)]->relations[static_cast<size_t>(b)] = 1;
        galaxy->civs[static_cast<size_t>(b)]->relations[static_cast<size_t>(a)] = 1;
    }
    void TearDown() override {
        // The placed objects were given the mapper, so they are deleted before the base class
        // takes down the rest of the fixture.
        owned.clear();
        MapTest::TearDown();
    }
    // Objects are deleted through XRObject pointers, so whatever Place creates has to derive from
    // XRObject.
    std::vector<std::unique_ptr<XRObject>> owned;
};
} // namespace

// Nothing is removed from tile 6,6 while objects are added, so each new answer shows a precedence:
// first the ship, then the planet over the ship, then the star over both.
TEST_F(MapPickingTest, TheObjectUnderTheCursorByKind) {
    classStarShip* ship = AddShip(1, 6, 6);
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(6, 6)), ship);
    classPlanet* planet = AddPlanet(0, 6, 6);
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(6, 6)), planet) << "a planet comes before a ship";
    classStar* star = AddStar(0, 6, 6);
    EXPECT_EQ(mapper->GetObjectAt(Vec3{640.0f, 699.0f, 0.0f}), star) << "anywhere on the tile";
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(7, 6)), nullptr);

    auto* point = Place<classRallyPoint>(8, 8);
    point->SetOwner(0);
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(8, 8)), point) << "the current player's rally point";
    point->SetOwner(2);
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(8, 8)), nullptr) << "another player's is not picked";
    // The foreign rally point still stands on this tile, so the pick has to pass over it to reach
    // the asteroid field.
    auto* field = Place<CAsteroidField>(8, 8);
    EXPECT_EQ(mapper->GetObjectAt(TileCentre(8, 8)), field);
}

// The order of the cycle differs from GetObjectAt: ships come first, in the order they were added,
// then the star, then the planet. Nine clicks make two full rounds and the start of a third, since
// click 8 gives index 8 % 4 = 0.
TEST_F(MapPickingTest, ClicksOnOneTileStepThroughItsObjectsAgainAndAgain) {
    classStarShip* first = AddShip(0, 4, 4);
    classStarShip* second = AddShip(1, 4, 4);
    classStar* star = AddStar(0, 4, 4);
    classPlanet* planet = AddPlanet(0, 4, 4);
    const XRObject* cycle[] = {first, second, star, planet};
    // Two rounds: the planet's mark is cleared with the others when a round starts again.
    for (int32_t click = 0; click < 9; ++click) {
        EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(4, 4)), cycle[click % 4]) << "click " << click + 1;
    }
    // A click on another tile of the sector clears the sector's marks first.
    AddShip(0, 5, 5);
    mapper->PickNextObjectAt(TileCentre(5, 5));
    // The ninth click had picked the first ship, so with the marks kept the answer here would be
    // the second one. Getting the first again shows that the click on tile 5,5 cleared them.
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(4, 4)), first);
}

// A ship counts as a freighter on its route through bOnTradeRoute alone, which is set by hand
// here. Being last in the order does not hide it: as the only object on the tile it is returned on
// every click.
TEST_F(MapPickingTest, AFreighterOnItsRouteIsPickedLast) {
    classStarShip* freighter = AddShip(0, 20, 20);
    freighter->bOnTradeRoute = 1;
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(20, 20)), freighter) << "alone it comes at once";
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(20, 20)), freighter);
    // The freighter is already marked by the two clicks above, so the newcomers are the unpicked
    // objects left. After both have had their turn the new round passes over the freighter,
    // although it was added first.
    classStarShip* warship = AddShip(0, 20, 20);
    classStar* star = AddStar(3, 20, 20);
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(20, 20)), warship);
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(20, 20)), star);
    // Everything else picked: the round starts again with the first ship that is no freighter.
    EXPECT_EQ(mapper->PickNextObjectAt(TileCentre(20, 20)), warship);
}

// The second argument of FindBlockerAt is the owner who wants to pass, and the third, when 1,
// leaves out inactive ships. The own ship stays on the tile through all the checks, so a null
// answer means it was seen and ignored.
TEST_F(MapPickingTest, BlockersNeverIncludeTheOwnersShips) {
    classStarShip* own = AddShip(2, 10, 10);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(10, 10), 2, 1), nullptr);
    classStarShip* foreign = AddShip(3, 10, 10);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(10, 10), 2, 1), foreign);
    foreign->SetActive(0);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(10, 10), 2, 1), nullptr);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(10, 10), 2, 0), foreign) << "inactive ships count when asked";
    classStar* star = AddStar(0, 11, 10);
    // The star belongs to the same owner who asks, and still blocks. The exemption for one's own
    // things covers ships and asteroid fields, not stars.
    star->SetOwner(2);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(11, 10), 2, 1), star) << "a star of any owner";
    auto* resource = Place<classResource>(12, 10);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(12, 10), 2, 1), resource);
    // A resource blocks only while no starbase claims it; the id 4 merely stands for some claim,
    // and no such starbase is created.
    resource->SetClaimingStarbaseId(4);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(12, 10), 2, 1), nullptr) << "a mined resource lets ships pass";
    auto* field = Place<CAsteroidField>(13, 10);
    // The same field gives two answers: owner 2 passes its own field, while owner 1 is blocked by
    // it.
    field->SetOwner(2);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(13, 10), 2, 1), nullptr);
    EXPECT_EQ(mapper->FindBlockerAt(TileCentre(13, 10), 1, 1), field);
    (void)own;
}

// Each part builds a new moving ship and calls ResolveShipEncounter directly, so the meetings come
// from that one call and not from real movement. Ships of earlier parts stay on their tiles.
TEST_F(MapPickingTest, AMovingShipMeetsTheStrongestArmedEnemy) {
    AtWar(0, 1);
    auto* mover = AddShip<MeetingShip>(0, 7, 7, 5);
    // The weaker enemy is added first, so meeting the other one cannot be an effect of list order.
    // The rating check at the end confirms that the powers 10 and 20 really rank the two this way.
    classStarShip* weak = AddShip(1, 7, 7, 10);
    classStarShip* strong = AddShip(1, 7, 7, 20);
    mapper->ResolveShipEncounter(mover, mover->GetPosition());
    ASSERT_EQ(mover->met.size(), 1u);
    EXPECT_EQ(mover->met[0], strong);
    EXPECT_GT(strong->GetPowerRating(), weak->GetPowerRating());

    // An unarmed scout meets nothing in a freighter on its route.
    auto* scout = AddShip<MeetingShip>(0, 30, 30);
    classStarShip* freighter = AddShip(1, 30, 30);
    freighter->bOnTradeRoute = 1;
    mapper->ResolveShipEncounter(scout, scout->GetPosition());
    EXPECT_TRUE(scout->met.empty());

    // In the mode that meets every ship, each is met until the ship is stopped.
    auto* sweeper = AddShip<MeetingShip>(0, 7, 7, 5);
    sweeper->nMoveMode = kMovePathCost;
    // Three other ships stand on tile 7,7 by now: the mover, the weak and the strong one.
    // OnMeetShip raises the stop flag in its second call, so exactly two meetings are expected.
    sweeper->stopAfter = 2;
    mapper->ResolveShipEncounter(sweeper, sweeper->GetPosition());
    EXPECT_EQ(sweeper->met.size(), 2u);

    // A ship without hit points meets nobody.
    auto* wreck = AddShip<MeetingShip>(0, 7, 7, 5);
    // Owner, tile and power are those of the first mover, which did meet an enemy here, so the
    // missing hit points are what makes the difference.
    wreck->nHitPoints = 0;
    mapper->ResolveShipEncounter(wreck, wreck->GetPosition());
    EXPECT_TRUE(wreck->met.empty());
}

// One scan fills a separate target pointer for each kind of object, depending on what the ship is
// able to do. The tile therefore holds one of several kinds at once, with a neutral ship added
// before the enemy so that the first foreign ship is the wrong answer.
TEST_F(MapPickingTest, TheTargetsOfAShipAtATile) {
    AtWar(0, 1);
    classStarShip* ship = AddShip(0, 15, 15, 5);
    ship->nAbilities |= kShipAbilitySurvey;
    classStarShip* neutral = AddShip(2, 15, 15);
    classStarShip* enemy = AddShip(1, 15, 15);
    classPlanet* planet = AddPlanet(0, 15, 15);
    auto* anomaly = Place<classAnomaly>(15, 15);
    auto* resource = Place<classResource>(15, 15);
    auto* point = Place<classRallyPoint>(15, 15);
    point->SetOwner(0);
    auto* miningBase = Place<CAsteroidFieldMiningBase>(15, 15);
    auto* oldBase = Place<CAsteroidFieldMiningBase>(2, 2);
    ship->pTargetMiningBase = oldBase;
    // The ship starts out bound to a base on another tile, with the work mark of owner 0 set by
    // hand. The scan has to move the mark: cleared on the old base, set on the new one.
    oldBase->SetWorkMark(0, 1);

    mapper->ScanTargetTile(ship, TileCentre(15, 15));
    EXPECT_EQ(ship->pTargetShip, enemy) << "an armed ship takes the enemy";
    EXPECT_EQ(ship->pTargetPlanet, planet);
    EXPECT_EQ(ship->pTargetAnomaly, anomaly) << "it can survey";
    EXPECT_EQ(ship->pTargetResource, nullptr) << "it cannot build starbases";
    EXPECT_EQ(ship->pTargetRallyPoint, point);
    EXPECT_EQ(ship->pTargetMiningBase, miningBase);
    EXPECT_EQ(miningBase->GetWorkMark(0), 1);
    EXPECT_EQ(oldBase->GetWorkMark(0), 0);
    EXPECT_EQ(ship->pTargetCrystal, nullptr);
    (void)neutral;
    (void)resource;

    classStarShip* unarmed = AddShip(0, 15, 15);
    mapper->ScanTargetTile(unarmed, TileCentre(15, 15));
    // The first ship of the tile is the armed one from above, which has the same owner, so the
    // fallback does not look for an enemy.
    EXPECT_EQ(unarmed->pTargetShip, ship) << "without a reason to pick, the first ship of the tile";
}

// The distances fit the larger of the column and row offsets. The near ship is 2 and 3 tiles away,
// which gives 3; the far one is 6 and 6 away, which gives 6, so a range of 6 takes both and a
// range of 5 only the near one.
TEST_F(MapPickingTest, ShipsNearAShipWithinItsSensorsAndADistance) {
    classStarShip* ship = AddShip(0, 14, 14);
    GiveDesign(ship, MakeDesign(0, 3));
    classStarShip* near = AddShip(1, 16, 17);
    GiveDesign(near, MakeDesign(0));
    classStarShip* far = AddShip(1, 20, 20);
    GiveDesign(far, MakeDesign(0));
    EXPECT_EQ(mapper->FindNearShip(ship, nullptr), near) << "across the sector edge, within three tiles";
    // The optional filter is asked about pairs of ships. One that refuses everything leaves no
    // result, while a null filter accepts every ship in reach.
    EXPECT_EQ(mapper->FindNearShip(ship, [](const classStarShip*, const classStarShip*) { return false; }), nullptr);
    near->nDamage = 10;
    EXPECT_EQ(mapper->FindNearShip(ship, nullptr), nullptr) << "a ship without hit points left";
    // Repaired: with its hit points back the maximum no longer marks it as wrecked.
    near->nDamage = 0;
    near->nHitPoints = 10;
    near->UpdateHitPoints();

    std::vector<classStarShip*> inRange;
    EXPECT_EQ(mapper->CollectShipsInRange(ship, 6, nullptr, inRange), 2);
    EXPECT_EQ(mapper->CollectShipsInRange(ship, 5, nullptr, inRange), 1);
    // The list is not emptied between the two calls, so the check reads its last entry, which
    // comes from the second call.
    EXPECT_EQ(inRange.back(), near);
    (void)far;
}

TEST_F(MapPickingTest, AnomalyOutcomesRedrawOnlyWhileOneCanBeAllowed) {
    for (const char* name : {"Closed", "Sealed"}) {
        galaxy->FindOrCreateAnomalyType(name)->type = kAnomalyNeverOffered;
    }
    classStarShip* ship = AddShip(0, 1, 1);
    auto* anomaly = Place<classAnomaly>(2, 2);
    // The anomaly starts with a definition that is not allowed, which forces
    // ChooseAllowedDefinition to draw. It has to return false instead of drawing forever when no
    // entry of the table can qualify.
    anomaly->SetDefinition(galaxy->anomalyTypes[0]);
    EXPECT_FALSE(anomaly->ChooseAllowedDefinition(ship)) << "no definition can be offered: the draws end";

    AnomalyType* jump = galaxy->FindOrCreateAnomalyType("Jump");
    jump->type = kAnomalyJump;
    classStarShip* foreign = AddShip(1, 1, 1);
    EXPECT_FALSE(anomaly->ChooseAllowedDefinition(ship)) << "the current player explored no sector yet";
    EXPECT_TRUE(anomaly->ChooseAllowedDefinition(foreign)) << "other owners may always jump";
    EXPECT_EQ(anomaly->GetDefinition(), jump);

    // The foreign ship's call left the jump definition in place. Putting back a forbidden one
    // makes the next call draw again, now with one explored sector, which is enough.
    anomaly->SetDefinition(galaxy->anomalyTypes[0]);
    galaxy->sectorExplored[2][1] = 1;
    EXPECT_TRUE(anomaly->ChooseAllowedDefinition(ship));

    AnomalyType* monster = galaxy->FindOrCreateAnomalyType("Monster");
    monster->type = kAnomalyMonster;
    EXPECT_FALSE(anomaly->IsDefinitionAllowed(monster, ship)) << "no monster civilization";
    galaxy->civs[30] = new classCivilization(29);
    // raceSlot leads from race 29 to index 30 of civs, so the entry and the place where the
    // civilization is stored have to agree.
    galaxy->raceSlot[29] = 30;
    EXPECT_TRUE(anomaly->IsDefinitionAllowed(monster, ship));
}

TEST_F(MapPickingTest, AJumpDrawsItsTileInsideTheSectorTableOnTheLargestMap) {
    ASSERT_EQ(galaxy->SetGalaxySize(6, 0), 0); // 22 sectors of 15 tiles
    // The mapper is fetched again because the galaxy has just been given another size.
    mapper = GetGlobalSectorMapper();
    classStarShip* ship = AddShip(0, 1, 1);
    auto* anomaly = Place<classAnomaly>(2, 2);
    // Only the last sector of the map is explored: the tile drawn for the current player lies in it.
    galaxy->sectorExplored[21][21] = 1;
    // A fixed seed makes the draws repeatable. Sector 21 covers tiles 315 to 329, and both ends
    // divided by 15 give 21.
    SeedRuntimeRandom(7);
    const PathTile tile = anomaly->DrawJumpTile(ship);
    EXPECT_EQ(tile.column / 15, 21);
    EXPECT_EQ(tile.row / 15, 21);

    // Where no tile can qualify the draws end after their bound.
    galaxy->sectorExplored[21][21] = 0;
    const PathTile any = anomaly->DrawJumpTile(ship);
    // The map has 22 x 15 = 330 tiles a side, so 329 is the last valid index even for a fallback
    // tile.
    EXPECT_LT(any.column, 330);
    EXPECT_LT(any.row, 330);
    const PathTile destination = anomaly->ChooseJumpDestination();
    EXPECT_FALSE(mapper->IsTileOccupied(destination.column, destination.row));
}

TEST_F(MapPickingTest, RandomPicksOfTheTablesEndAndNeverDivideByZero) {
    EXPECT_EQ(galaxy->DrawAnomalyTypeByRarity(), nullptr) << "an empty table";
    EXPECT_EQ(galaxy->PickPlanetPictureIndex(), 0) << "no pictures";
    galaxy->planetPictureCount = 3;
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t index = galaxy->PickPlanetPictureIndex();
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
    }
    AnomalyType* unrated = galaxy->FindOrCreateAnomalyType("Unrated");
    unrated->commonness = 0;
    AnomalyType* negative = galaxy->FindOrCreateAnomalyType("Negative");
    negative->commonness = -4;
    for (int32_t i = 0; i < 20; ++i) {
        AnomalyType* drawn = galaxy->DrawAnomalyTypeByRarity();
        EXPECT_TRUE(drawn == unrated || drawn == negative) << "rarities of 0 or below are taken as 1";
    }
    // A rare type comes up about once in its rarity.
    galaxy->FreeDefinitionLists();
    galaxy->FindOrCreateAnomalyType("Common")->commonness = 1;
    AnomalyType* rare = galaxy->FindOrCreateAnomalyType("Rare");
    rare->commonness = 10;
    int32_t rareCount = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        rareCount += galaxy->DrawAnomalyTypeByRarity() == rare ? 1 : 0;
    }
    // With a rarity of 10 roughly 200 of the 2000 draws are expected. The wide bounds keep chance
    // from failing the test, yet catch a draw that ignores rarity, which would give about 1000.
    EXPECT_GT(rareCount, 40);
    EXPECT_LT(rareCount, 300);

    // The anomaly's name: its model, a graphic variant of the model, and its id.
    galaxy->anomalyVariantCounts[0] = 1;
    auto* anomaly = Place<classAnomaly>(2, 2);
    anomaly->SetId(17);
    // The name is put together from these parts: model 3, variant 0, the only one when the count
    // is 1, and id 17 give "Anomaly30 17".
    std::strcpy(rare->model, "3");
    anomaly->AssignDefinition(rare);
    EXPECT_EQ(anomaly->GetName(), "Anomaly30 17");
    EXPECT_EQ(galaxy->GetAnomalyVariantCount(3), 1) << "model 3 has none of its own: model 0's";
    galaxy->anomalyVariantCounts.clear();
    EXPECT_EQ(galaxy->GetAnomalyVariantCount(3), 1) << "neither has any: one";
}
