// Where a computer civilization's constructors go: a near free resource, a site beside an own
// colony, an own starbase to add modules to, and no order at all where no tile is free.
#include "AITestSupport.h"

#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Ships/Starbase.h"

namespace {

class ConstructorOrdersTest : public AITest {
protected:
    // The civilization's one colony (its capital) at (7, 7), the middle of sector (0, 0); a
    // constructor beside it. The territory is measured from the capital.
    classCivilization& Setup(int32_t personality) {
        classCivilization& civ = AICiv(1, personality);
        civ.civType = 0;
        home = &Colony(1, 1);
        home->SetSectorMapper(GetGlobalSectorMapper());
        home->SetPositionXYZ(750.0f, 750.0f, 0.0f);
        civ.capitalPlanet = home;
        constructor = &Ship(1, 0, 0, kShipAbilityConstruct);
        constructor->SetSectorMapper(GetGlobalSectorMapper());
        constructor->SetPositionXYZ(850.0f, 850.0f, 0.0f);
        constructor->SetActive(1);
        return civ;
    }
    classResource& ResourceAt(int32_t column, int32_t row) {
        auto* resource = new classResource;
        resource->SetSectorMapper(GetGlobalSectorMapper());
        resource->SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
        galaxy->resources[0] = resource;
        galaxy->resourceCount = 1;
        return *resource;
    }
    classPlanet* home = nullptr;
    classStarShip* constructor = nullptr;
};

TEST_F(ConstructorOrdersTest, ANearFreeResourceBecomesAMiningSite) {
    classCivilization& civ = Setup(kPersonalityGeneral);
    classResource& resource = ResourceAt(10, 9);
    civ.freeResourceCount = 1;
    EXPECT_EQ(civ.OrderConstructor(constructor), 1);
    EXPECT_EQ(constructor->nStarbaseKindOrdered, kStarbaseMining);
    EXPECT_EQ(constructor->nDestTileX, 10);
    EXPECT_EQ(constructor->nDestTileY, 9);
    EXPECT_EQ(constructor->pTargetResource, &resource);
    // With orders the ship gets nothing more.
    EXPECT_EQ(civ.OrderConstructor(constructor), 0);
}

TEST_F(ConstructorOrdersTest, WithoutSitesOrStarbasesTheUpgradeWinsAndFails) {
    classCivilization& civ = Setup(kPersonalityGeneral);
    delete galaxy->colonies[1];
    galaxy->colonies[1] = nullptr; // no colony: no economic or military site
    // No starbase and no open module: r = 1 / 1 is above the threshold, the upgrade is drawn and
    // wins, but there is no starbase to upgrade.
    EXPECT_EQ(civ.OrderConstructor(constructor), 0);
    EXPECT_EQ(constructor->nStarbaseKindOrdered, -1);
    EXPECT_EQ(constructor->nDestTileX, -1);
    EXPECT_EQ(civ.ChooseStarbaseToUpgrade(), nullptr);
}

// Where no tile is free beside the colony the order fails and the ship keeps no random kind (a
// terror star among them) or undefined destination; with free tiles the same draws give an order
// of the personality's kinds: economic (1) beside the colony or its military site (0; a culture
// starbase, 2, for the KeshVarins and the minor races).
TEST_F(ConstructorOrdersTest, NoFreeTileNoOrderAndEachPersonalitysKinds) {
    struct Case {
        int32_t personality;
        int32_t militaryKind;
        int32_t starbases; // no upgrade score: r = 1 / 11, or 0 starbases per fitted module
    };
    for (const Case& c :
         {Case{kPersonalityGeneral, 0, 10}, Case{kPersonalityCrazy, 0, 10}, Case{kPersonalityDiplomat, 0, 10},
          Case{kPersonalityDividez, 0, 10}, Case{kPersonalityKeshVarin, 2, 0}, Case{kPersonalityMinorRace, 2, 0}}) {
        SCOPED_TRACE(c.personality);
        classCivilization& civ = Setup(c.personality);
        galaxy->turn = 150;
        civ.numStarbases = c.starbases;
        GetGlobalSectorMapper()->MarkTilesOccupied(7, 7, 7);
        SeedRandomStream(RandomStream::Planner, kSeed);
        EXPECT_EQ(civ.OrderConstructor(constructor), 0);
        EXPECT_EQ(constructor->nStarbaseKindOrdered, -1);
        EXPECT_EQ(constructor->nDestTileX, -1);

        GetGlobalSectorMapper()->ClearOccupiedTiles();
        int32_t military = 0;
        for (uint32_t seed = 0; seed < 30; ++seed) {
            SeedRandomStream(RandomStream::Planner, kSeed + seed);
            constructor->nDestTileX = -1;
            constructor->nDestTileY = -1;
            // The Diplomat forgets its economic site on a 1-in-10 frontier draw and then, without a
            // frontier star, orders nothing.
            if (civ.OrderConstructor(constructor) == 0) {
                EXPECT_EQ(c.personality, kPersonalityDiplomat);
                continue;
            }
            const int32_t kind = constructor->nStarbaseKindOrdered;
            EXPECT_TRUE(kind == kStarbaseEconomic || kind == c.militaryKind) << kind;
            military += kind == c.militaryKind ? 1 : 0;
            EXPECT_LE(std::abs(constructor->nDestTileX - 7), 7);
            EXPECT_LE(std::abs(constructor->nDestTileY - 7), 7);
        }
        // The Diplomat's economic score (a draw below 450, + 300) always beats its military one.
        EXPECT_EQ(military > 0, c.personality != kPersonalityDiplomat) << military;
        TearDown();
        SetUp();
    }
}

// The Crazy's frontier star lies beyond 0.7 times the constructor's speed from its territory and
// within it: the design's speed, whatever moves the ship has this turn. A star 8 tiles out is at
// the frontier of a constructor of speed 10 (and not of one of speed 3); on a 1-in-10 draw it
// draws a culture starbase into its sector.
TEST_F(ConstructorOrdersTest, TheFrontierIsMeasuredByTheConstructorsDesignSpeed) {
    struct Case {
        int32_t designSpeed;
        int32_t movesThisTurn;
        bool frontierOrders;
    };
    for (const Case& c : {Case{10, 3, true}, Case{3, 10, false}}) {
        SCOPED_TRACE(c.designSpeed);
        classCivilization& civ = Setup(kPersonalityCrazy);
        civ.numStarbases = 10; // no upgrade score
        constructor->pShipType->currentStats.speed = c.designSpeed;
        constructor->nTotalMoves = c.movesThisTurn;
        auto* star = new classStar;
        star->SetSectorMapper(GetGlobalSectorMapper());
        star->SetPositionXYZ(1550.0f, 750.0f, 0.0f); // tile (15, 7), sector (1, 0)
        galaxy->stars[0] = star;
        galaxy->starCount = 1;
        ASSERT_EQ(galaxy->GetDistanceFromCivilization(1, 15, 7), 8);
        int32_t atFrontier = 0;
        for (uint32_t seed = 0; seed < 60; ++seed) {
            SeedRandomStream(RandomStream::Planner, kSeed + seed);
            constructor->nDestTileX = -1;
            constructor->nDestTileY = -1;
            if (civ.OrderConstructor(constructor) == 1 && constructor->nDestTileX >= 15) {
                EXPECT_EQ(constructor->nStarbaseKindOrdered, kStarbaseCulture);
                EXPECT_LT(constructor->nDestTileX, 30);
                EXPECT_LT(constructor->nDestTileY, 15);
                ++atFrontier;
            }
        }
        EXPECT_EQ(atFrontier > 0, c.frontierOrders) << atFrontier;
        TearDown();
        SetUp();
    }
}

} // namespace

namespace {

// The census's starbase needs: an upgrade wanted while a module is open, and new sites of the
// kinds short of their want weighing most.
TEST_F(ConstructorOrdersTest, TheCensusWantsUpgradesWhileModulesAreOpenAndSitesOfMissingKinds) {
    classCivilization& civ = Setup(kPersonalityGeneral);
    AICiv(2, kPersonalityGeneral);
    struct Case {
        const char* name;
        int32_t openModules;
        int32_t colonies;
        std::array<int32_t, 3> economicCultureMilitary;
        bool atWar;
        uint32_t upgrade;
        std::array<uint32_t, 3> weights;
    };
    const Case cases[] = {
        {"nothing yet", 0, 1, {0, 0, 0}, false, 0, {110, 110, 110}},
        {"a module open", 3, 1, {0, 0, 0}, false, 1, {110, 110, 110}},
        {"one of each", 0, 1, {1, 1, 1}, false, 0, {10, 10, 10}},
        {"eight colonies, a war", 0, 8, {1, 1, 1}, true, 0, {10, 210, 110}},
        {"more than wanted", 0, 1, {3, 0, 2}, false, 0, {10, 110, 10}},
    };
    for (const Case& c : cases) {
        civ.starbaseBuildableModules = c.openModules;
        civ.colonyCount = c.colonies;
        civ.numStarbasesByType[kStarbaseEconomic] = c.economicCultureMilitary[0];
        civ.numStarbasesByType[kStarbaseCulture] = c.economicCultureMilitary[1];
        civ.numStarbasesByType[kStarbaseMilitary] = c.economicCultureMilitary[2];
        civ.relations[2] = c.atWar ? 1 : 5;
        civ.UpdateStarbaseNeeds();
        EXPECT_EQ(civ.starbaseUpgradeNeed, c.upgrade) << c.name;
        EXPECT_EQ(civ.starbaseSiteWeights, c.weights) << c.name;
    }
}

} // namespace
