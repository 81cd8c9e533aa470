// Colony production, the census before it and the budget of the computer players, on a small
// galaxy whose colonies, designs and ships the tests set up.
#include "AITestSupport.h"

#include <cstring>
#include <utility>

namespace {

class ColonyProductionTest : public AITest {
protected:
    // A design of the role the civilization can build, costing the given production.
    classShipTypes& RoleDesign(classCivilization& civ, uint32_t role, int32_t cost = 100) {
        roleDesigns.push_back(std::make_unique<classShipTypes>());
        classShipTypes& design = *roleDesigns.back();
        design.name = "Role" + std::to_string(role);
        design.displayName = design.GetName();
        design.currentStats.cost = cost;
        civ.currentDesigns[role] = &design;
        return design;
    }
    // A colony of the civilization with a starport.
    classColony& OwnColony(classCivilization& civ, int32_t id) {
        Colony(id, civ.slotIndex, 8000);
        classColony& colony = *galaxy->colonies[static_cast<size_t>(id)];
        colony.hasStarport = 1;
        return colony;
    }
    void TearDown() override {
        for (classCivilization* civ : galaxy->civs) {
            if (civ != nullptr) {
                civ->currentDesigns.fill(nullptr);
            }
        }
        AITest::TearDown();
        roleDesigns.clear();
    }
    std::vector<std::unique_ptr<classShipTypes>> roleDesigns;
};

TEST_F(ColonyProductionTest, WithEveryDesignSlotEmptyNoColonyOrdersAnything) {
    auto& civ = AICiv(1);
    UseTree(civ);
    classColony& colony = OwnColony(civ, 3);
    civ.colonyTargetCount = 2;
    civ.ManageColonyProduction();
    EXPECT_EQ(colony.shipDesignName[0], '\0');
}

TEST_F(ColonyProductionTest, AFirstYearColonyWithTargetsOrdersItsColonyShip) {
    // Only the colony ship and the scout have designs; with targets the colony ship scores at
    // least 380, the scout 200 + 150 at most.
    auto& civ = AICiv(1, kPersonalityGeneral, 60);
    UseTree(civ);
    classColony& colony = OwnColony(civ, 3);
    RoleDesign(civ, 7);
    galaxy->year = 2227;
    civ.colonyTargetCount = 3;
    civ.ManageColonyProduction();
    EXPECT_STREQ(colony.shipDesignName, "Role7");
    EXPECT_EQ(colony.buildOrderMode, 7);
    EXPECT_EQ(civ.colonyTargetCount, 2u);
}

TEST_F(ColonyProductionTest, BestBuildItemIsJudgedAtTheReferenceColony) {
    auto& civ = AICiv(1);
    UseTree(civ);
    auto add = [&](const char* name, int32_t cost, uint32_t abilities, float defense = 0.0f) {
        auto* design = new classShipTypes();
        design->name = name;
        design->currentStats.cost = cost;
        design->currentStats.abilityFlags = abilities;
        design->currentStats.defense.x = defense;
        design->AddToList(galaxy->shipTypes);
    };
    add("Settler", 300, kShipAbilityColony);
    add("CheapSettler", 120, kShipAbilityColony);
    add("Builder", 200, kShipAbilityConstruct);
    add("Dropship", 50, kShipAbilityTroops);
    add("Lander", 100, kShipAbilityTroops, 3.0f);
    EXPECT_EQ(civ.ChooseBestBuildItem(7), nullptr) << "no colony to judge at";
    OwnColony(civ, 3);
    EXPECT_STREQ(civ.ChooseBestBuildItem(7), "CheapSettler");
    EXPECT_STREQ(civ.ChooseBestBuildItem(10), "Builder");
    EXPECT_STREQ(civ.ChooseBestBuildItem(3), "Lander") << "(3 + 1) / 100 beats (0 + 1) / 50";
    EXPECT_EQ(civ.ChooseBestBuildItem(6), nullptr) << "not a kind of the table";
    EXPECT_EQ(civ.referenceColony, galaxy->colonies[3]);
}

TEST_F(ColonyProductionTest, KeshVarinAndMinorRacesNeverOrderColonyShips) {
    int32_t slot = 1;
    for (int32_t personality : {kPersonalityKeshVarin, kPersonalityMinorRace}) {
        auto& civ = AICiv(slot, personality, 60);
        UseTree(civ);
        classColony& colony = OwnColony(civ, 2 + slot++);
        RoleDesign(civ, 7);
        galaxy->year = 2227;
        civ.colonyTargetCount = 3;
        civ.ManageColonyProduction();
        EXPECT_EQ(colony.shipDesignName[0], '\0') << personality;
    }
}

TEST_F(ColonyProductionTest, ARefusedOrderIsNeverPaidFor) {
    // Without a starport the colony refuses every order: nothing may leave the treasury.
    auto& civ = AICiv(1, kPersonalityGeneral, 90);
    UseTree(civ);
    classColony& colony = OwnColony(civ, 3);
    colony.hasStarport = 0;
    RoleDesign(civ, 7);
    galaxy->year = 2227;
    civ.colonyTargetCount = 3;
    civ.treasury = 100000;
    civ.ManageColonyProduction();
    EXPECT_EQ(colony.shipDesignName[0], '\0');
    EXPECT_EQ(civ.treasury, 100000);
    // With the starport the same order is bought: 6 x the rest of its cost (U1).
    colony.hasStarport = 1;
    civ.colonyTargetCount = 3;
    civ.ManageColonyProduction();
    EXPECT_STREQ(colony.shipDesignName, "Role7");
    EXPECT_EQ(colony.shipProgress, colony.shipCost);
    EXPECT_EQ(civ.treasury, 100000 - 6 * 100);
}

TEST_F(ColonyProductionTest, GuardRatingDecidesTheColonyRisk) {
    auto& general = AICiv(1);
    auto& kesh = AICiv(2, kPersonalityKeshVarin);
    classColony& colony = OwnColony(general, 3);
    colony.planet->guardRating = 0;
    auto& g = static_cast<classAICivilization_General&>(general);
    auto& k = static_cast<classAICivilization_General&>(kesh);
    EXPECT_EQ(g.EvalColonyRisk(&colony), 0);
    // Population + 5000 over the guards' power: at most 1000 (General), 750 (KeshVarin).
    const auto P = static_cast<uint32_t>(colony.planet->GetPopulation()) + 5000u;
    colony.planet->guardRating = P / 900u + 1u;
    EXPECT_EQ(g.EvalColonyRisk(&colony), 1);
    EXPECT_EQ(k.EvalColonyRisk(&colony), 0);
}

TEST_F(ColonyProductionTest, TheCensusCountsNeedsPerEnvironment) {
    // Every planet lies within reach; the quality bonus goes to the good planet near home.
    galaxy->disableRangeRules = 1;
    const std::pair<int32_t, uint32_t> cases[] = {{kPersonalityGeneral, 112}, {kPersonalityDividez, 105}};
    int32_t slot = 1;
    for (const auto& [personality, expected] : cases) {
        auto& civ = AICiv(slot, personality, 50);
        RoleDesign(civ, 7).currentStats.range = 40;
        // An own colonised ocean planet, and two unowned explored ocean planets it cannot settle.
        classPlanet& own = Colony(10 * slot, slot);
        own.SetType(kPlanetOceanic);
        own.SetQuality(5);
        for (int32_t quality : {12, 3}) {
            auto* planet = new classPlanet;
            const int32_t id = 10 * slot + quality;
            planet->SetId(id);
            planet->SetActive(1);
            planet->SetOwner(-1);
            planet->SetType(kPlanetOceanic);
            planet->SetQuality(quality);
            planet->SetExploredBy(slot, 1);
            galaxy->planets[static_cast<size_t>(id)] = planet;
            galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        }
        civ.AssessThreats();
        EXPECT_EQ(civ.colonizationNeeds[kPlanetOceanic], expected) << personality;
        EXPECT_EQ(civ.colonizationNeeds[1], 2u) << personality;
        EXPECT_EQ(civ.colonyTargetCount, 0u);
        ++slot;
    }
}

TEST_F(ColonyProductionTest, IdleColonyShipsCoveringEveryTargetLeaveNoTargets) {
    auto& civ = AICiv(1, kPersonalityGeneral, 90);
    RoleDesign(civ, 7);
    for (int32_t i = 0; i < 3; ++i) {
        Ship(1, 0, 0, kShipAbilityColony);
    }
    civ.AssessThreats();
    EXPECT_EQ(civ.ownColonyShipCount, 3u);
    EXPECT_EQ(civ.colonyTargetCount, 0u);
}

TEST_F(ColonyProductionTest, MonstersKeepLastTurnsCounters) {
    auto& civ = AICiv(30);
    civ.civType = 5;
    civ.ownScoutCount = 7;
    civ.AssessThreats();
    EXPECT_EQ(civ.ownScoutCount, 7u);
}

TEST_F(ColonyProductionTest, APlainCivilizationDefendsFirstAndLeavesDefendedBuildersAlone) {
    auto& civ = AICiv(1, 0, 50); // no personality class: the fixed rules
    UseTree(civ);
    RoleDesign(civ, 1);
    classColony& bare = OwnColony(civ, 3);
    classColony& busy = OwnColony(civ, 4);
    classStarShip& guard = Ship(1, 5, 5);
    guard.nHitPoints = 10;
    busy.planet->AddOrbitingShip(&guard, 0);
    std::strcpy(busy.shipDesignName, "Something");
    busy.shipCost = 100;
    civ.ManageColonyProduction();
    EXPECT_STREQ(bare.shipDesignName, "Role1");
    EXPECT_EQ(bare.buildOrderMode, 1);
    EXPECT_STREQ(busy.shipDesignName, "Something");
    // Colony ships in orbit are what the colony defender count counts, not warships.
    classStarShip& settler = Ship(1, 0, 0, kShipAbilityColony);
    busy.planet->AddOrbitingShip(&settler, 1);
    auto& general = static_cast<classAICivilization_General&>(AICiv(2));
    EXPECT_EQ(general.CountColonyDefenders(&busy), 1);
    busy.planet->RemoveOrbitingShip(&guard);
    busy.planet->RemoveOrbitingShip(&settler);
}

// A finished ship that went into orbit leaves its design's name at the colony with no cost: that is
// no order to keep, so the defended colony chooses again instead of building the same ship until
// its orbit is full. An order still being paid for stays.
TEST_F(ColonyProductionTest, AShipFinishedIntoOrbitLeavesNoOrderToKeep) {
    for (const auto& [slot, personality] : {std::pair{1, 0}, std::pair{2, kPersonalityGeneral}}) {
        auto& civ = AICiv(slot, personality, 60);
        UseTree(civ);
        classShipTypes& scout = RoleDesign(civ, 17, 60);
        RoleDesign(civ, 10, 100);
        RoleDesign(civ, 5, 100);
        classColony& colony = OwnColony(civ, slot + 2);
        galaxy->year = 2240;
        // The state the finished scout leaves: in orbit, its name kept, no cost.
        ASSERT_EQ(colony.BuildShip(&scout, 17), 1);
        classStarShip& finished = Ship(slot, 0, 0);
        finished.nHitPoints = 10;
        colony.planet->AddOrbitingShip(&finished, 0);
        colony.shipCost = 0;
        ASSERT_NE(colony.planet->HasDefenses(), 0);
        bool choseAgain = false;
        for (int32_t round = 0; round < 10 && !choseAgain; ++round) {
            civ.ManageColonyProduction();
            choseAgain = colony.shipCost != 0;
        }
        EXPECT_TRUE(choseAgain) << personality;
        std::strcpy(colony.shipDesignName, "Role5");
        colony.shipCost = 100;
        colony.shipProgress = 10;
        civ.ManageColonyProduction();
        EXPECT_STREQ(colony.shipDesignName, "Role5") << personality;
        colony.planet->RemoveOrbitingShip(&finished);
        civ.currentDesigns.fill(nullptr);
    }
}

TEST_F(ColonyProductionTest, UndefendedDividezColoniesOrderOnlyDefendersAndCivilShips) {
    // Every warship slot has a design; an undefended Dividez colony zeroes them all.
    auto& civ = AICiv(1, kPersonalityDividez, 60);
    UseTree(civ);
    for (uint32_t role : {1u, 2u, 3u, 4u, 5u, 12u, 15u, 16u}) {
        RoleDesign(civ, role);
    }
    classColony& colony = OwnColony(civ, 3);
    galaxy->year = 2240;
    civ.enemiesMight = 100;
    for (int32_t round = 0; round < 20; ++round) {
        colony.shipDesignName[0] = '\0';
        civ.ManageColonyProduction();
        EXPECT_EQ(colony.buildOrderMode, 1) << round;
    }
}

TEST_F(ColonyProductionTest, AMightyKeshVarinNeverOrdersHeavyWarships) {
    auto& civ = AICiv(1, kPersonalityKeshVarin, 60);
    UseTree(civ);
    for (uint32_t role : {5u, 15u, 16u, 2u}) {
        RoleDesign(civ, role);
    }
    classColony& colony = OwnColony(civ, 3);
    civ.militaryMight = 900;
    int32_t attackers = 0;
    for (int32_t round = 0; round < 40; ++round) {
        colony.shipDesignName[0] = '\0';
        colony.buildOrderMode = 0;
        civ.ManageColonyProduction();
        EXPECT_TRUE(colony.buildOrderMode == 0 || colony.buildOrderMode == 2) << colony.buildOrderMode;
        attackers += colony.buildOrderMode == 2 ? 1 : 0;
    }
    EXPECT_GT(attackers, 0);
}

// A defended colony keeps an order it finishes in time; an order it never finishes, having no
// production for it (-1 turns), is chosen again while colony targets remain.
TEST_F(ColonyProductionTest, AColonyWithoutProductionForItsOrderChoosesAgain) {
    auto& civ = AICiv(1, kPersonalityGeneral, 60);
    civ.SetCPUUsage(50);
    civ.militaryShare = 50;
    UseTree(civ);
    RoleDesign(civ, 7);
    auto* builder = new classShipTypes();
    builder->name = "Builder";
    builder->currentStats.cost = 100;
    builder->AddToList(galaxy->shipTypes);
    classColony& colony = OwnColony(civ, 3);
    classStarShip& guard = Ship(1, 5, 5);
    guard.nHitPoints = 10;
    colony.planet->AddOrbitingShip(&guard, 0);
    ASSERT_NE(colony.planet->HasDefenses(), 0);
    galaxy->year = 2227;
    const std::pair<int32_t, const char*> cases[] = {{0, "Role7"}, {300, "Builder"}};
    for (const auto& [industry, expected] : cases) {
        std::strcpy(colony.shipDesignName, "Builder");
        colony.shipCost = 100;
        colony.industry = industry;
        colony.CalcMilitarySpending(0); // as the colony's turn does
        const int32_t turns = colony.GetShipBuildTurns(builder, 0);
        ASSERT_TRUE(industry == 0 ? turns == -1 : turns >= 0 && turns < 15) << turns;
        civ.colonyTargetCount = 3;
        civ.ManageColonyProduction();
        EXPECT_STREQ(colony.shipDesignName, expected) << "industry " << industry;
    }
    colony.planet->RemoveOrbitingShip(&guard);
}

// The personalities count their orders as the General does for the colonies after this one: a
// colony ship takes a colony target and a constructor a free resource.
TEST_F(ColonyProductionTest, EveryPersonalityCountsItsColonyShipsAndConstructors) {
    struct Case {
        int32_t personality;
        uint32_t role;
    };
    const Case cases[] = {{kPersonalityCrazy, 7},      {kPersonalityDiplomat, 7},  {kPersonalityDividez, 7},
                          {kPersonalityCrazy, 10},     {kPersonalityDiplomat, 10}, {kPersonalityDividez, 10},
                          {kPersonalityMinorRace, 10}, {kPersonalityKeshVarin, 10}};
    int32_t slot = 1;
    for (const Case& c : cases) {
        auto& civ = AICiv(slot, c.personality, 60);
        UseTree(civ);
        RoleDesign(civ, c.role);
        classColony& colony = OwnColony(civ, 10 + slot);
        galaxy->year = 2227;
        galaxy->turn = 50;
        bool ordered = false;
        for (int32_t round = 0; round < 20 && !ordered; ++round) {
            colony.shipDesignName[0] = '\0';
            colony.shipCost = 0;
            civ.colonyTargetCount = 3;
            civ.freeResourceCount = 3;
            civ.ManageColonyProduction();
            ordered = colony.shipDesignName[0] != '\0';
        }
        ASSERT_TRUE(ordered) << c.personality << " role " << c.role;
        EXPECT_EQ(civ.colonyTargetCount, c.role == 7 ? 2u : 3u) << c.personality;
        EXPECT_EQ(civ.freeResourceCount, c.role == 10 ? 2u : 3u) << c.personality;
        ++slot;
    }
}

// A warlike KeshVarin raises its Attacker, Transport and heavy warship scores, never its
// HeavyFighter's: between Fighters and HeavyFighters it chooses as a peaceful one does.
TEST_F(ColonyProductionTest, TheKeshVarinsMilitarismLeavesTheHeavyFighterAlone) {
    auto& civ = AICiv(1, kPersonalityKeshVarin, 60);
    UseTree(civ);
    RoleDesign(civ, 4);
    RoleDesign(civ, 16);
    classColony& colony = OwnColony(civ, 3);
    civ.enemiesMight = 100;
    auto heavyFighters = [&](int32_t militarism) {
        civ.tendencies[1] = militarism;
        int32_t count = 0;
        for (uint32_t seed = 0; seed < 100; ++seed) {
            SeedRandomStream(RandomStream::Planner, kSeed + seed);
            colony.shipDesignName[0] = '\0';
            colony.shipCost = 0;
            colony.buildOrderMode = 0;
            civ.ManageColonyProduction();
            count += colony.buildOrderMode == 16 ? 1 : 0;
        }
        return count;
    };
    const int32_t peaceful = heavyFighters(0);
    EXPECT_GT(peaceful, 0);
    EXPECT_EQ(heavyFighters(9), peaceful);
}

// --- budget

class BudgetTest : public AITest {};

TEST_F(BudgetTest, TheGeneralSpendsEverythingInItsFirstTurns) {
    auto& civ = AICiv(1, kPersonalityGeneral, 50);
    galaxy->turn = 3;
    civ.spendingRate = 40;
    civ.treasury = 200;
    civ.ManageBudget();
    // SP3 sets 100, later rules only lower a rate above 80 with a treasury below 500 (SP5: 99);
    // step 5 adds only below 80.
    EXPECT_EQ(civ.spendingRate, 99);
}

TEST_F(BudgetTest, DeepDebtLeavesTheSpendingRateAtFive) {
    auto& civ = AICiv(1, kPersonalityGeneral, 50);
    galaxy->turn = 100;
    civ.spendingRate = 90;
    civ.treasury = -500;
    civ.ManageBudget();
    EXPECT_EQ(civ.spendingRate, 5);
}

TEST_F(BudgetTest, WithoutResearchTheSharesSplitBetweenMilitaryAndSocial) {
    int32_t slot = 1;
    for (int32_t personality :
         {kPersonalityGeneral, kPersonalityCrazy, kPersonalityDiplomat, kPersonalityDividez, kPersonalityMinorRace}) {
        auto& civ = AICiv(slot++, personality, 50);
        galaxy->turn = 100;
        civ.currentResearch = -1;
        civ.ManageBudget();
        EXPECT_EQ(civ.researchShare, 0) << personality;
        EXPECT_GT(civ.militaryShare + civ.socialShare, 95) << personality;
    }
}

// Rates carried past either end (a long drift of the rules, the tax rules without an upper bound)
// come back within 0-100 at the end of the budget step.
TEST_F(BudgetTest, TheRatesStayPercentages) {
    struct Case {
        int32_t spending;
        int32_t tax;
    } cases[] = {{130, 140}, {-20, -10}, {101, 0}};
    int32_t slot = 1;
    for (const Case& c : cases) {
        auto& civ = AICiv(slot++, kPersonalityGeneral, 50);
        galaxy->turn = 100;
        civ.treasury = 3000;
        civ.spendingRate = c.spending;
        civ.taxRate = c.tax;
        civ.ManageBudget();
        EXPECT_GE(civ.spendingRate, 0) << c.spending;
        EXPECT_LE(civ.spendingRate, 100) << c.spending;
        EXPECT_GE(civ.taxRate, 0) << c.tax;
        EXPECT_LE(civ.taxRate, 100) << c.tax;
    }
}

TEST_F(BudgetTest, KeshVarinTreasuryIsAlwaysTwentyThousand) {
    auto& civ = AICiv(1, kPersonalityKeshVarin, 50);
    for (int32_t treasury : {-5000, 0, 90000}) {
        civ.treasury = treasury;
        civ.spendingRate = 100;
        civ.ManageBudget();
        EXPECT_EQ(civ.treasury, 20000);
        EXPECT_LE(civ.spendingRate, 40);
    }
}

TEST_F(BudgetTest, PersonalitiesRecordTheirIdleColonyShare) {
    auto& civ = AICiv(1, kPersonalityDividez, 50);
    civ.idleColonyPercent = 7;
    civ.ManageBudget();
    EXPECT_EQ(civ.idleColonyPercent, 100u); // no colonies
}

} // namespace
