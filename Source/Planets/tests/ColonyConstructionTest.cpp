// What a colony builds: the first structures of a new colony, the starport and the ship order,
// launching a finished ship, purchases and turn estimates, and the completion of improvements.
#include "TestSupport/PlanetTestSupport.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Civs/CivMessage.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/StringTable.h"
#include "Galaxy/RallyPoint.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {
class ColonyConstruction : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        LoadContentImprovements();
        g_currentPlayer = 1;
        civ = AddCiv(1);
        civ->techTree = galaxy->FindOrAddGameTechTree("Tree_Test");
    }

    classShipTypes* AddDesign(const char* name, int32_t cost, float attack, uint32_t abilities = 0) {
        auto* design = new classShipTypes();
        design->name = name;
        design->displayName = std::string(name) + " Class";
        design->currentStats.cost = cost;
        design->currentStats.attack.x = attack;
        design->currentStats.abilityFlags = abilities;
        design->AddToList(galaxy->shipTypes);
        return design;
    }

    // A colonised planet of the quality whose first structures are placed.
    classColony* Colonise(int32_t id, int32_t quality, int32_t owner = 1) { return SettledColony(id, quality, owner); }

    // The civilization's posted messages in use of the type.
    int32_t PostedOfType(int32_t type) const {
        int32_t count = 0;
        for (const auto& record : civ->messageLog) {
            count += record->inUse != 0 && record->type == type ? 1 : 0;
        }
        return count;
    }

    classCivilization* civ = nullptr;
};
} // namespace

TEST_F(ColonyConstruction, TheFirstColonyOfAnEmpireGetsItsCapitalAndStarport) {
    civ->planetCount = 1;
    classColony* capital = Colonise(0, 9);
    CPlanetSurface* surface = capital->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->FindImprovement("CapitalCity", kImprovementBuilt), nullptr);
    EXPECT_NE(surface->FindImprovement("BasicStarport", kImprovementBuilt), nullptr);
    EXPECT_EQ(capital->hasStarport, 1);
    EXPECT_EQ(capital->abilityBonuses[kBonusFood], 10);
    EXPECT_EQ(capital->abilityBonuses[kBonusIndustry], 16);
    EXPECT_EQ(surface->CountUsableTiles(), 9);

    civ->planetCount = 3;
    classColony* later = Colonise(1, 6);
    CPlanetSurface* laterSurface = later->GetSurface();
    EXPECT_NE(laterSurface->FindImprovement("InitialColony", kImprovementBuilt), nullptr);
    EXPECT_EQ(laterSurface->FindImprovement("BasicStarport", kImprovementBuilt), nullptr);
    EXPECT_EQ(later->hasStarport, 0);
    EXPECT_EQ(laterSurface->CountImprovements(), 1);
    // The planet's free tiles are counted from its surface as the colony starts; the first
    // structure takes its own.
    classPlanet* laterPlanet = later->planet;
    const int32_t kept = laterPlanet->GetFreeTileCount();
    EXPECT_GT(kept, 0);
    laterPlanet->RecountFreeTiles();
    EXPECT_EQ(laterPlanet->GetFreeTileCount(), kept);

    // A loaded colony keeps what it has.
    later->loaded = 1;
    later->PlaceInitialColony();
    EXPECT_EQ(laterSurface->CountImprovements(), 1);
}

TEST_F(ColonyConstruction, TheFirstStructureAvoidsBonusTilesWhileItCan) {
    civ->planetCount = 5;
    classPlanet* planet = AddSurfacePlanet(2, 4, 1);
    CPlanetSurface* surface = planet->GetSurface();
    // Every usable tile carries a bonus: the smallest multiplier takes the colony.
    int32_t x = 0;
    int32_t y = 0;
    int32_t codes[] = {9, 2, 7, 6};
    int32_t next = 0;
    SurfacePos expected;
    for (x = 0; x < kSurfaceColumns; ++x) {
        for (y = 0; y < kSurfaceRows; ++y) {
            if (surface->GetTileLevel(x, y) == 0) {
                const int32_t code = codes[next++ % 4];
                surface->SetDistrictBonus(x, y, code);
                if (code == 2 && expected == SurfacePos{}) {
                    expected = {x, y};
                }
            }
        }
    }
    planet->GetColony()->PlaceInitialColony();
    IPlanetImprovement* settlement = surface->FindImprovement("InitialColony", kImprovementBuilt);
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->GetPosition(), expected);
    EXPECT_EQ(surface->GetDistrictBonus(expected), 0) << "the structure's tile loses its bonus";
}

TEST_F(ColonyConstruction, StarportNamesAreMatchedWithTheirCase) {
    galaxy->improvementDb->LoadFromText(ImprovementsXml(ImprovementXml("UpgradedStarport", "<Cost>1</Cost>") +
                                                        ImprovementXml("starport", "<Cost>1</Cost>"))
                                            .c_str(),
                                        true);
    classColony* colony = Colonise(3, 6);
    CPlanetSurface* surface = colony->GetSurface();
    struct Case {
        const char* name;
        int32_t starport;
    };
    for (const Case& c : {Case{"UpgradedStarport", 1}, Case{"starport", 0}}) {
        colony->hasStarport = 0;
        CoreRef<IPlanetImprovement> port = Make(c.name);
        surface->SetImprovementAt(surface->FindBestTile(Record(c.name)), port.Get(), kImprovementBuilt);
        colony->ApplyImprovementEffects(port.Get());
        EXPECT_EQ(colony->hasStarport, c.starport) << c.name;
    }
}

TEST_F(ColonyConstruction, LosingTheStarportDropsTheOrderButKeepsTheProgress) {
    civ->planetCount = 1;
    classColony* colony = Colonise(4, 9);
    classShipTypes* scout = AddDesign("Scout", 100, 0.0f);
    ASSERT_EQ(colony->BuildShip(scout, 0), 1);
    colony->shipProgress = 40;
    CPlanetSurface* surface = colony->GetSurface();
    IPlanetImprovement* port = surface->FindImprovement("BasicStarport", kImprovementBuilt);
    ASSERT_NE(port, nullptr);
    colony->RemoveImprovementEffects(port);
    EXPECT_EQ(colony->hasStarport, 0);
    EXPECT_STREQ(colony->shipDesignName, "");
    EXPECT_EQ(colony->shipProgress, 40);
    EXPECT_EQ(colony->BuildShip(scout, 0), 0) << "no starport, no order";
}

// Finishing the build outright brings the progress to the cost, so the next step launches it.
TEST_F(ColonyConstruction, FinishShipBuildLaunchesAtTheNextStep) {
    civ->planetCount = 1;
    classColony* colony = Colonise(5, 9);
    colony->FinishShipBuild(-1);
    EXPECT_EQ(colony->shipProgress, 0) << "nothing ordered, nothing to finish";
    classShipTypes* frigate = AddDesign("Frigate", 100, 5.0f, ShipAbility::Attack);
    ASSERT_EQ(colony->BuildShip(frigate, 2), 1);
    colony->shipProgress = 30;
    colony->FinishShipBuild(-1);
    EXPECT_EQ(colony->shipProgress, 100);
    EXPECT_NE(colony->AdvanceShipConstruction(), nullptr);
}

TEST_F(ColonyConstruction, ShipOrdersLaunchesAndPurchases) {
    civ->planetCount = 1;
    classColony* colony = Colonise(5, 9);
    classPlanet* planet = colony->planet;
    classShipTypes* frigate = AddDesign("Frigate", 100, 5.0f, ShipAbility::Attack);
    ASSERT_EQ(colony->BuildShip(frigate, 2), 1);
    EXPECT_EQ(colony->shipCost, 100);
    colony->shipProgress = 100;
    classStarShip* ship = colony->AdvanceShipConstruction();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetOwner(), 1);
    EXPECT_EQ(ship->pHomeColony, colony);
    EXPECT_EQ(ship->pOrbitPlanet, planet);
    EXPECT_EQ(ship->nOrderMode, 2);
    EXPECT_EQ(colony->shipProgress, 0);
    EXPECT_STREQ(colony->GetLastBuiltDesign(), "Frigate");
    const auto events = hooks.CallsNamed("QueueMiniEventMessage");
    EXPECT_TRUE(events.empty()) << "a frigate is no battleship";

    // A ship placed in orbit leaves the order in place at no cost; ordered again, a purchase
    // finishes it at the next completion and a second purchase is refused.
    EXPECT_STREQ(colony->shipDesignName, "Frigate");
    ASSERT_EQ(colony->BuildShip(frigate, 0), 1);
    EXPECT_EQ(colony->PurchaseShip(300), 1);
    EXPECT_EQ(colony->shipProgress, 100);
    EXPECT_EQ(colony->PurchaseShip(300), 0);

    // With every orbit slot taken and no launch beside the planet the order is dropped.
    for (int32_t i = 0; i < kOrbitSlots; ++i) {
        if (planet->GetOrbitingShip(i) == nullptr) {
            planet->AddOrbitingShip(AddShip(1, planet->GetTileX(), planet->GetTileY()), i);
        }
    }
    EXPECT_EQ(colony->AdvanceShipConstruction(), nullptr);
    EXPECT_STREQ(colony->shipDesignName, "");
    EXPECT_EQ(colony->BuildShip(frigate, 0), 0) << "no free orbit slot";
}

// A ship built into orbit is no longer held by its colony once placed: given orders, it leaves the
// orbit with them (it was called back into the freed slot with its orders cleared while the colony
// had no new order), and a later conquest of the planet does not hand it to the new owner. A loaded
// game holds no such ship either, so the game saved and the game loaded agree.
TEST_F(ColonyConstruction, AShipPlacedInOrbitLeavesWithItsOrders) {
    civ->planetCount = 1;
    classColony* colony = Colonise(12, 9);
    classPlanet* planet = colony->planet;
    classShipTypes* frigate = AddDesign("Frigate", 100, 5.0f, ShipAbility::Attack);
    frigate->currentStats.speed = 4;
    galaxy->disableRangeRules = 1;
    ASSERT_EQ(colony->BuildShip(frigate, 0), 1);
    colony->shipProgress = 100;
    classStarShip* ship = colony->AdvanceShipConstruction();
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->pOrbitPlanet, planet);
    EXPECT_EQ(colony->launchedShip, nullptr) << "placed, so not waiting";
    EXPECT_EQ(colony->shipCost, 0) << "no new order";

    ship->OrderMoveToTile(planet->GetTileX() + 3, planet->GetTileY());
    ASSERT_TRUE(ship->HasOrders());
    planet->RemoveOrbitingShip(ship);
    EXPECT_EQ(ship->pOrbitPlanet, nullptr);
    EXPECT_TRUE(ship->HasOrders());
    for (int32_t i = 0; i < kOrbitSlots; ++i) {
        EXPECT_NE(planet->GetOrbitingShip(i), ship);
    }

    planet->ChangeOwner(2, 1, 0, -1);
    EXPECT_EQ(ship->GetOwner(), 1) << "the planet's new owner does not take a ship that has left";
}

TEST_F(ColonyConstruction, ANewShipHasItsMovesItsQualityAndItsMessage) {
    civ->planetCount = 1;
    classColony* colony = Colonise(9, 9);
    classShipTypes* frigate = AddDesign("Frigate", 100, 5.0f, ShipAbility::Attack);
    frigate->currentStats.speed = 4;
    colony->abilityBonuses[kBonusStarshipQuality] = 7;
    ASSERT_EQ(colony->BuildShip(frigate, 0), 1);
    colony->shipProgress = 100;
    classStarShip* ship = colony->AdvanceShipConstruction();
    ASSERT_NE(ship, nullptr);
    EXPECT_GT(ship->nMovesLeft, 0);
    EXPECT_EQ(ship->nMovesLeft, ship->nTotalMoves) << "the moves of its first turn";
    EXPECT_EQ(ship->nAttackPercentBonus, colony->GetStarshipQualityBonus());
    EXPECT_EQ(ship->nAttackPercentBonus, 7);
    EXPECT_EQ(PostedOfType(kMessageShipBuilt), 1) << "the owner is told of the new ship";
}

TEST_F(ColonyConstruction, AShipLaunchedBesideThePlanetMakesForTheRallyPoint) {
    civ->planetCount = 1;
    classColony* colony = Colonise(10, 9);
    classPlanet* planet = colony->planet;
    classShipTypes* frigate = AddDesign("Frigate", 100, 5.0f, ShipAbility::Attack);
    frigate->currentStats.speed = 4;
    classRallyPoint* point = galaxy->CreateRallyPoint(1);
    point->MoveToTile(planet->GetTileX() + 6, planet->GetTileY());
    point->UpdateSector();
    colony->SetRallyTarget(point);
    galaxy->rallyPointsUseAutoLaunch = 0;
    galaxy->disableRangeRules = 1;
    galaxy->SetTurnPhase(0); // the human player's phase
    ASSERT_EQ(colony->BuildShip(frigate, 0), 1);
    colony->shipProgress = 100;
    colony->AdvanceShipConstruction();
    classStarShip* ship = nullptr;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* candidate = static_cast<classStarShip*>(node);
        if (candidate->pShipType == frigate) {
            ship = candidate;
        }
    }
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(ship->IsActive()) << "launched beside the planet";
    EXPECT_NE(ship->GetTileX(), planet->GetTileX() + 6) << "not yet there";
    EXPECT_EQ(ship->pTargetRallyPoint, point);
    EXPECT_EQ(ship->bAutoPilot, 1);
    EXPECT_EQ(ship->nPathGoalX, point->GetTileX());
    EXPECT_EQ(ship->nPathGoalY, point->GetTileY());
    EXPECT_NE(std::find(galaxy->moveQueue.begin(), galaxy->moveQueue.end(), ship), galaxy->moveQueue.end())
        << "it moves in this phase";
}

TEST_F(ColonyConstruction, LaunchingBesideAFullOrbitNeedsEnoughDefenders) {
    civ->planetCount = 1;
    classColony* colony = Colonise(6, 9);
    classShipTypes* armed = AddDesign("Armed", 50, 4.0f);
    classShipTypes* freighter = AddDesign("Freighter", 50, 0.0f);
    classShipTypes* transport = AddDesign("Transport", 50, 0.0f, ShipAbility::Troops);
    galaxy->autoLaunch = 1;
    galaxy->minDefendersInOrbit = 3;
    for (int32_t i = 0; i < 2; ++i) {
        colony->planet->AddOrbitingShip(AddShip(1, 0, 0, 5), -1);
    }
    EXPECT_FALSE(colony->CanLaunchWithoutSlot(armed));
    EXPECT_TRUE(colony->CanLaunchWithoutSlot(freighter));
    EXPECT_FALSE(colony->CanLaunchWithoutSlot(transport));
    galaxy->autoLaunchTransports = 1;
    EXPECT_TRUE(colony->CanLaunchWithoutSlot(transport));
    galaxy->autoLaunch = 0;
    EXPECT_FALSE(colony->CanLaunchWithoutSlot(freighter));
}

TEST_F(ColonyConstruction, EstimatesWithoutProductionAreUnknown) {
    civ->planetCount = 1;
    classColony* colony = Colonise(7, 9);
    classShipTypes* scout = AddDesign("Scout", 100, 0.0f);
    // A budget that gives the military nothing (and the colony's buildings all, so nothing is
    // carried over to its shipyard): no ship is ever finished.
    civ->SetSpendingShares(0, 100, 0);
    CPlanetSurface* surface = colony->GetSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement(surface->FindBestTile(Record("Farm")), farm.Get());
    EXPECT_EQ(colony->GetShipBuildTurns(scout, 0), -1);
    // All of it on the military: the production invested counts.
    civ->SetSpendingShares(100, 0, 0);
    const int32_t fromStart = colony->GetShipBuildTurns(scout, 0);
    ASSERT_GT(fromStart, 1);
    EXPECT_LT(colony->GetShipBuildTurns(scout, 60), fromStart);
    EXPECT_EQ(colony->GetShipBuildTurns(scout, 100), 0) << "paid for";
    EXPECT_EQ(colony->GetConstructionTurns(), -1) << "no order";
}

TEST_F(ColonyConstruction, ImprovementsAreBuiltFromSocialProduction) {
    civ->planetCount = 1;
    classColony* colony = Colonise(8, 9);
    CPlanetSurface* surface = colony->GetSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement(surface->FindBestTile(Record("Farm")), farm.Get());
    EXPECT_EQ(colony->GetConstructionName(), "Farmstead");
    const int32_t foodBefore = colony->abilityBonuses[kBonusFood];
    EXPECT_EQ(colony->AdvanceImprovementConstruction(10), 0);
    colony->PurchaseImprovement(99);
    EXPECT_EQ(farm->GetState(), kImprovementBuilt);
    EXPECT_EQ(colony->abilityBonuses[kBonusFood], foodBefore + 3);
    EXPECT_EQ(colony->GetConstructionName(), "");
    int32_t queued = 0;
    EXPECT_EQ(colony->HasStarport(queued), 1);
    EXPECT_EQ(colony->CountImprovementsByClass(1), 2) << "the capital and the starport carry industry";
    EXPECT_EQ(colony->CountImprovementsByClass(0), 1) << "the farm carries none of the three";
}

TEST_F(ColonyConstruction, ACompletedTradeGoodIsToldToItsOwner) {
    civ->planetCount = 1;
    classColony* colony = Colonise(11, 9);
    colony->planet->SetName("Veyra");
    CPlanetSurface* surface = colony->GetSurface();
    CoreRef<IPlanetImprovement> good = Make("GravityAccelerators");
    surface->QueueImprovement(surface->FindBestTile(Record("GravityAccelerators")), good.Get());
    const size_t before = civ->messageHistory.Size();
    colony->PurchaseImprovement(1000);
    ASSERT_EQ(good->GetState(), kImprovementBuilt);
    std::vector<int32_t> types;
    for (size_t i = before; i < civ->messageHistory.Size(); ++i) {
        types.push_back(civ->messageHistory[i].type);
    }
    // The special message goes to the history; the build-complete message to the posted ones.
    ASSERT_EQ(types, std::vector<int32_t>{35});
    EXPECT_EQ(PostedOfType(kMessageImprovementBuilt), 1);
    std::string expected;
    FormatString(expected, GameString("Dialog", "TradeGoodBuilt"), good->GetDisplayName(), "Veyra");
    EXPECT_STREQ(civ->messageHistory[before].text, expected.c_str());
    EXPECT_EQ(civ->messageHistory[before].objectId, colony->planet->GetId());
}

// A technology taken from another civilization holds its effects until the next turn's start; then
// the improvements it upgrades are upgraded on the colonies as a research of it would have done.
TEST_F(ColonyConstruction, ATechnologyTakenFromAnotherUpgradesTheColoniesAtTheTurnStart) {
    civ->planetCount = 1;
    classColony* capital = Colonise(0, 9);
    CPlanetSurface* surface = capital->GetSurface();
    ASSERT_NE(surface->FindImprovement("BasicStarport", kImprovementBuilt), nullptr);
    galaxy->FindOrAddTech("Basics"); // technology 0 is known to everybody
    classTech* tech = galaxy->FindOrAddTech("Medium Scale Building");
    tech->researchable = 1;
    classCivilization* teacher = AddCiv(2);
    teacher->techTree = galaxy->FindOrAddGameTechTree("Tree_Teacher");
    teacher->techTree->AddEntry(galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, true));
    for (classCivilization* each : {civ, teacher}) {
        each->ResizeTechProgress(tech->id + 1);
        each->obsoleteImprovements.assign(static_cast<size_t>(galaxy->improvementDb->GetCount()), 0);
    }
    teacher->MarkTechKnown(tech->id);
    ASSERT_EQ(civ->TakeTechsFrom(teacher), 1);
    const auto queuedUpgrade = [surface] {
        std::vector<IPlanetImprovement*> queue;
        surface->GetQueue(queue);
        std::string names;
        for (IPlanetImprovement* entry : queue) {
            std::string name;
            entry->GetInternalName(name);
            names += name + " ";
        }
        return names;
    };
    EXPECT_EQ(queuedUpgrade().find("UpgradedStarport"), std::string::npos) << "not before the turn";
    civ->ApplyPendingTechEffects();
    EXPECT_NE(queuedUpgrade().find("UpgradedStarport"), std::string::npos) << queuedUpgrade();
}

// The player's purchase, outright build and demolition are the colony's own operations: a bought
// improvement is queued, put first and completed once a turn; an outright build takes its cost from
// the owner; a demolition takes the effects away with the improvement, and an empty tile refuses.
TEST_F(ColonyConstruction, ThePlayersPurchaseOutrightBuildAndDemolitionAreTheColonysOperations) {
    civ->planetCount = 1;
    classColony* colony = Colonise(12, 9);
    CPlanetSurface* surface = colony->GetSurface();
    ASSERT_NE(surface, nullptr);
    const int32_t foodBefore = colony->abilityBonuses[kBonusFood];

    CoreRef<IPlanetImprovement> farm = Make("Farm");
    const SurfacePos farmTile = surface->FindBestTile(Record("Farm"));
    EXPECT_TRUE(colony->BuyImprovement(farm.Get(), farmTile, 99));
    EXPECT_EQ(farm->GetState(), kImprovementBuilt);
    EXPECT_EQ(surface->GetImprovement(farmTile), farm.Get());
    EXPECT_EQ(colony->turnFlag, 1) << "one purchase a turn";
    EXPECT_EQ(colony->abilityBonuses[kBonusFood], foodBefore + 3);

    CoreRef<IPlanetImprovement> second = Make("Farm");
    const SurfacePos secondTile = surface->FindBestTile(Record("Farm"));
    const int32_t treasury = civ->treasury;
    EXPECT_TRUE(colony->BuyImprovementOutright(second.Get(), secondTile));
    EXPECT_EQ(second->GetState(), kImprovementBuilt);
    EXPECT_EQ(civ->treasury, treasury - second->GetCost());
    EXPECT_EQ(colony->abilityBonuses[kBonusFood], foodBefore + 6);

    EXPECT_TRUE(colony->DemolishImprovementAt(farmTile));
    EXPECT_EQ(surface->GetImprovement(farmTile), nullptr);
    EXPECT_EQ(colony->abilityBonuses[kBonusFood], foodBefore + 3) << "its effects leave with it";
    EXPECT_FALSE(colony->DemolishImprovementAt(farmTile)) << "nothing stands there any more";
}

// The budget sliders' rates stay percentages; the homeworld name keeps 32 characters at most and a
// missing name changes nothing.
TEST_F(ColonyConstruction, TheBudgetRatesAndTheHomeworldNameKeepTheirBounds) {
    const std::pair<int32_t, int32_t> rates[] = {{-5, 0}, {0, 0}, {45, 45}, {100, 100}, {130, 100}};
    for (const auto& [asked, kept] : rates) {
        civ->SetSpendingRate(asked);
        civ->SetTaxRate(asked);
        EXPECT_EQ(civ->spendingRate, kept) << asked;
        EXPECT_EQ(civ->taxRate, kept) << asked;
    }
    civ->SetHomeworldName("Veyra Prime");
    EXPECT_EQ(civ->homeworld, "Veyra Prime");
    civ->SetHomeworldName(nullptr);
    EXPECT_EQ(civ->homeworld, "Veyra Prime");
    civ->SetHomeworldName(std::string(40, 'N').c_str());
    EXPECT_EQ(civ->homeworld, std::string(32, 'N'));
}

// The news of a finished improvement names what the colony builds next from its queue: the next
// project queued behind it, not "building nothing".
TEST_F(ColonyConstruction, TheNewsOfAFinishedImprovementNamesTheNextInTheQueue) {
    GameStrings().SetString("SocialProjects", "NowBuilding", "Now building:");
    GameStrings().SetString("SocialProjects", "NowIdle", "The colony is building nothing.");
    GameStrings().SetString("Dialog", "CompletedOn", "completed on");
    civ->planetCount = 1;
    civ->treasury = 5000;
    civ->spendingRate = 100;
    civ->SetSpendingShares(0, 100, 0);
    classColony* colony = Colonise(8, 12);
    colony->planet->SetName("Dividar");
    CPlanetSurface* surface = colony->GetSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    CoreRef<IPlanetImprovement> lab = Make("ResearchLab");
    surface->QueueImprovement(surface->FindBestTile(Record("Farm")), farm.Get());
    surface->QueueImprovement(surface->FindBestTile(Record("ResearchLab")), lab.Get());
    ASSERT_EQ(colony->GetConstructionName(), "Farmstead");
    // The turns of the colony, until the farm is done.
    for (int32_t turn = 0; turn < 200 && farm->GetState() != kImprovementBuilt; ++turn) {
        colony->ProcessTurn();
    }
    ASSERT_EQ(farm->GetState(), kImprovementBuilt) << "the farm was never built";
    ASSERT_EQ(colony->GetConstructionName(), "Laboratory");
    std::string news;
    for (const auto& record : civ->messageLog) {
        if (record->inUse != 0 && record->type == kMessageImprovementBuilt) {
            news = record->text;
        }
    }
    EXPECT_NE(news.find("Farmstead completed on Dividar."), std::string::npos) << news;
    EXPECT_NE(news.find("Now building: Laboratory"), std::string::npos) << news;
    EXPECT_EQ(news.find("building nothing"), std::string::npos) << news;
}

// A ship's build time is worked out from the colony's spending as it stands: asked twice it answers
// the same, even when the colony's figures were last worked out before the budget changed (the
// starport's list, its line and the colony screen ask one after another), and so does an
// improvement's.
TEST_F(ColonyConstruction, ABuildTimeIsTheSameWhenAskedAgain) {
    civ->planetCount = 1;
    civ->treasury = 5000;
    civ->spendingRate = 100;
    classColony* colony = Colonise(8, 12);
    classShipTypes* corvette = AddDesign("Corvette", 160, 0.0f);
    ASSERT_EQ(colony->BuildShip(corvette, 0), 1);
    civ->SetSpendingShares(100, 0, 0);
    // The figures the last turn left, from a budget that gave the military nothing.
    colony->militaryBuildSpending = 0;
    colony->militaryCarry = 0;
    const int32_t first = colony->GetShipBuildTurns(corvette, colony->shipProgress);
    const int32_t second = colony->GetShipBuildTurns(corvette, colony->shipProgress);
    ASSERT_GT(second, 0) << "the colony builds no ship";
    EXPECT_EQ(first, second) << "the answer depends on whether the colony's figures were worked out before";
    // The same for an improvement, once the budget gives the colony's buildings all.
    civ->SetSpendingShares(0, 100, 0);
    colony->socialSpending = 0;
    colony->socialCarry = 0;
    CPlanetSurface* surface = colony->GetSurface();
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement(surface->FindBestTile(Record("Farm")), farm.Get());
    const int32_t cost = farm->GetCost();
    const int32_t firstImprovement = colony->GetImprovementTurns(cost, 0);
    const int32_t secondImprovement = colony->GetImprovementTurns(cost, 0);
    ASSERT_GT(secondImprovement, 0);
    EXPECT_EQ(firstImprovement, secondImprovement);
}
