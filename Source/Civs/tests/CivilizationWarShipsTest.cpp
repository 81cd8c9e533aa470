// Ships a war brings or moves: the dominator's squadron (none of a design without strength, one a
// turn) and the ships that leave another's zone under the council's neutral ground.
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/CouncilLaws.h"

#include <algorithm>

namespace {

// These tests build ships and designs in a small galaxy, call the civilization's war routines on
// it and read the result back from the galaxy: which ships are in its list and whose zone of
// control they stand in. Ships made by the code under test are told from the fixture's own by
// their absence from the fixture's ships list. The neutral-ground test is one long sequence in
// which each stage builds on the zone and civilizations set up before it, so its steps can't be
// reordered freely.
class CivWarShipsTest : public CivTest {
protected:
    // Tiles are 100 units wide and the object is put at the centre of one, so column 12 gives x =
    // 1250. A spot on the edge could be read as the neighbouring tile.
    static void PlaceOnTile(XRObject& object, int32_t column, int32_t row) {
        object.SetSectorMapper(GetGlobalSectorMapper());
        object.SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
    }
    // The design goes to the galaxy by pointer. CreateDominatorSquadron is not handed it, so it
    // has to find the design through the galaxy.
    classShipTypes& SolarWing(float attack, float defense, int32_t hitPoints) {
        auto* design = new classShipTypes();
        design->name = "SolarWing";
        design->hidden = 1;
        design->currentStats.attack.x = attack;
        design->currentStats.defense.x = defense;
        design->currentStats.hitPoints = hitPoints;
        design->currentStats.abilityFlags = kShipAbilityAttack;
        galaxy->AddShipType(design);
        return *design;
    }
    int32_t SquadronShips(int32_t owner) {
        int32_t count = 0;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            // Ships the fixture made through Ship() are left out, so a count of 0 means that no
            // squadron appeared even though the owner has warships.
            count += std::find(ships.begin(), ships.end(), ship) == ships.end() && ship->GetOwner() == owner ? 1 : 0;
        }
        return count;
    }
};

} // namespace

// The squadron is sized by the warships' full hit points: a veteran counts its levels.
TEST_F(CivWarShipsTest, DominatorMightCountsTheWarshipsFullHitPoints) {
    classCivilization& civ = Civ(1);
    classStarShip& veteran = Ship(1, 200, 50);
    // The level makes the difference visible: 60 / 4 adds 15 to the might, where the base hit
    // points of 40 would add only 10.
    veteran.nBaseHitPoints = 40;
    veteran.nLevel = 10;
    ASSERT_EQ(veteran.CalcMaxHitPoints(), 60) << "40 x (10 + 20) x 5 / 100";
    EXPECT_EQ(civ.CalcDominatorMight(), static_cast<uint32_t>(60 / 4 + veteran.GetDefense(-1) + veteran.GetAttack(-1)));
}

TEST_F(CivWarShipsTest, DominatorSquadron) {
    struct Case {
        const char* what;
        float attack, defense;
        int32_t hitPoints;
        bool capital;
        bool made;
    } cases[] = {
        {"a design of no strength makes no squadron", 0.0f, 0.0f, 3, true, false},
        {"no capital and no colony", 6.0f, 4.0f, 40, false, false},
        {"a squadron at the capital", 6.0f, 4.0f, 40, true, true},
    };
    for (const Case& c : cases) {
        // A fresh galaxy for each case, so that no ship, design or turn stamp of the previous case
        // can be counted.
        TearDown();
        SetUp();
        classCivilization& civ = Civ(1);
        for (int32_t i = 0; i < 4; ++i) {
            Ship(1, 200, 50);
        }
        classShipTypes& design = SolarWing(c.attack, c.defense, c.hitPoints);
        if (c.capital) {
            classPlanet& home = Colony(3, 1);
            PlaceOnTile(home, 12, 12);
            civ.capitalPlanet = &home;
        }
        galaxy->turn = 7;
        // The size is worked out before the call, while the squadron's own ships do not exist yet
        // and can't add to the might.
        const int32_t expected = classCivilization::DominatorSquadronSize(civ.CalcDominatorMight(), design);
        civ.CreateDominatorSquadron(2);
        EXPECT_EQ(SquadronShips(1), c.made ? expected : 0) << c.what;
        EXPECT_EQ(civ.solarWingTurn, c.made ? 7 : -1) << c.what;
        if (!c.made) {
            continue;
        }
        // With an expected size of 0 the count above would agree although nothing was made, and
        // the loop below would check nothing.
        ASSERT_GE(expected, 2) << c.what;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (std::find(ships.begin(), ships.end(), ship) != ships.end()) {
                continue;
            }
            EXPECT_EQ(ship->bCommissioned, 1);
            EXPECT_EQ(ship->nRole, 2);
            EXPECT_TRUE(ship->IsActive());
            EXPECT_LE(std::abs(ship->GetTileX() - 12), 1);
            EXPECT_LE(std::abs(ship->GetTileY() - 12), 1);
        }
        // The turn is still 7, the one stamped by the first call, so the second call must add no
        // ships.
        civ.CreateDominatorSquadron(2);
        EXPECT_EQ(SquadronShips(1), expected) << "one squadron a turn";
    }
}

TEST_F(CivWarShipsTest, NeutralGroundMovesShipsOffTheOthersZone) {
    GetGlobalSectorMapper()->GetZocMap().AddSource(20, 20, 2, 16.0f, 3.0f);
    ASSERT_EQ(galaxy->GetZocOwner(20, 20), 2);
    classCivilization& civ = Civ(1);
    civ.civType = kCivTypeMajor;
    Civ(2).civType = kCivTypeMajor;
    struct Case {
        const char* what;
        uint32_t abilities;
        bool onRoute;
        // The survey ship tells the two modes apart. The freighter has the attack ability and
        // still stays in both, so being on a route outweighs what the ship can do.
        bool movesWarshipsOnly, movesAll;
    } cases[] = {
        {"warship", kShipAbilityAttack, false, true, true},
        {"troop ship", kShipAbilityTroops, false, true, true},
        {"survey ship", kShipAbilitySurvey, false, false, true},
        {"freighter on a route", kShipAbilityAttack, true, false, false},
    };
    for (bool warshipsOnly : {true, false}) {
        for (const Case& c : cases) {
            classStarShip& ship = Ship(1, 10, 0, c.abilities);
            ship.SetOnTradeRoute(c.onRoute ? 1 : 0);
            PlaceOnTile(ship, 20, 21);
            const bool moves = warshipsOnly ? c.movesWarshipsOnly : c.movesAll;
            EXPECT_EQ(civ.MoveShipsOffNeutralGround(2, warshipsOnly), moves ? 1 : 0) << c.what << warshipsOnly;
            EXPECT_EQ(galaxy->GetZocOwner(ship.GetTileX(), ship.GetTileY()) == 2, !moves) << c.what << warshipsOnly;
            // The call returns the number of ships moved, so each case must leave none behind. A
            // survey ship left from the first pass would move in the second and make the count 2
            // instead of 1.
            ship.SetDestroyed(1);
        }
    }
    classStarShip& minorShip = Ship(1, 10);
    PlaceOnTile(minorShip, 20, 19);
    civ.civType = 5;
    EXPECT_EQ(civ.MoveShipsOffNeutralGround(2, true), 0) << "only a major civilization gives way";
    EXPECT_EQ(galaxy->GetZocOwner(minorShip.GetTileX(), minorShip.GetTileY()), 2);

    // Declaring war under the law moves the declarer's warships.
    civ.civType = kCivTypeMajor;
    UpLawRecord& law = galaxy->upLaws[kLawNeutralGround];
    law[kLawStateWord] = 1;
    civ.SetRelation(2, 5);
    galaxy->civs[2]->SetRelation(1, 5);
    // The same ship that stayed put while its owner was of type 5 now leaves the zone, this time
    // without a direct call to MoveShipsOffNeutralGround.
    civ.DeclareWarOn(2);
    EXPECT_NE(galaxy->GetZocOwner(minorShip.GetTileX(), minorShip.GetTileY()), 2);
    EXPECT_EQ(civ.GetRelation(2), kRelationWar);
}
