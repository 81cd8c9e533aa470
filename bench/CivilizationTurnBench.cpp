// One civilization turn for every slot of a full galaxy: 36 civilizations holding 1,500 colonies
// in all, with a shared tech tree and some ships. Each civilization runs its treasury step (income,
// expenses, espionage, plans and agreements), pays its research in, and recomputes its statistics,
// ranks and history entry.
#include "Civs/Civilization.h"
#include "Civs/Lease.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"
#include "TestSupport/ModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a synthetic galaxy in memory and times whole turns on it. The fixture's constructor fills
// the galaxy in dependency order: techs first, then civilizations with their ships, then colonies.
// The benchmark keeps advancing that same world, so treasuries, research and history carry over
// from one iteration to the next. Each turn makes two passes over the civilizations, and ranking
// starts only once every one of them has been through the first.
constexpr int32_t kColonies = 1500;
constexpr int32_t kTechs = 200;
constexpr int32_t kShipsPerCiv = 20;

// Ownership is split. The destructor deletes the ships itself, the design objects belong to their
// vector, and the civilizations, planets and colonies are handed to the galaxy as raw pointers.
struct FullGalaxy {
    FullGalaxy() {
        SetDebugFile("/dev/null");
        BeginModelTest({});
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->SetGalaxySize(6, 0); // the largest standard size, 22 sectors across
        g_currentPlayer = 0;
        // A fixed seed gives each run the same random starting state.
        SeedRuntimeRandom(20240611);
        CTechTree* tree = galaxy->FindOrAddGameTechTree("BenchTree");
        // The techs form one chain with rising costs: Tech0 costs 50, Tech1 costs 60 and needs
        // Tech0, and Tech199 costs 2040. The prerequisite is given as a loop number, so the chain
        // relies on techs being numbered in creation order.
        for (int32_t i = 0; i < kTechs; ++i) {
            classTech* tech = galaxy->FindOrAddTech(("Tech" + std::to_string(i)).c_str());
            tech->cost = 50 + 10 * i;
            if (i > 0) {
                tech->AddPrerequisite(i - 1);
            }
            tree->AddEntry(galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, true));
        }
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->ResetState();
            civ->slotIndex = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            civ->civType = slot == 0 ? kCivTypeMajor : slot < kMaxMajorCivs ? kCivTypeComputer : kCivTypeMonsters;
            civ->intelligence = 60;
            civ->techTree = tree;
            // Reads the tech count, so the tech loop above has to run first.
            civ->ResizeTechProgress(galaxy->techCount);
            civ->currentResearch = 1;
            civ->espionageSpending = 5;
            civ->treasury = 5000;
            for (int32_t other = 0; other < kMaxCivs; ++other) {
                civ->relations[static_cast<size_t>(other)] = other == slot ? 0 : 5;
            }
            galaxy->civs[static_cast<size_t>(slot)] = civ;
            auto* payment = new classPayment;
            payment->amount = 10;
            // A count this large keeps the payment running however many turns are timed.
            payment->turnsLeft = 1000000;
            civ->AddPayment(payment);
            civ->StartLease(2, 200, "Cruiser");
            for (int32_t i = 0; i < kShipsPerCiv; ++i) {
                auto* ship = new classStarShip;
                ship->SetOwner(slot);
                // Each design has its own allocation, so the pointer stored in the ship stays
                // valid when the vector grows.
                designs.push_back(std::make_unique<classShipTypes>());
                classShipTypes* design = designs.back().get();
                design->currentStats.attack.x = static_cast<float>(10 + i);
                design->currentStats.defense.x = static_cast<float>(5 + i);
                design->currentStats.abilityFlags = kShipAbilityAttack;
                ship->pShipType = design;
                ship->nHitPoints = 40;
                ship->nAbilities = kShipAbilityAttack;
                ship->bCommissioned = 1;
                ship->nMaintenance = 3;
                ship->AddToList(galaxy->shipList);
                ships.push_back(ship);
            }
        }
        for (int32_t id = 0; id < kColonies; ++id) {
            // Owners go round robin: with 36 slots, 1500 colonies give slots 0 to 23 42 each and
            // the other slots 41.
            const int32_t owner = id % kMaxCivs;
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetOwner(owner);
            planet->SetActive(1);
            planet->SetColonised(1);
            planet->SetQuality(8);
            planet->SetBaseInfluence(5);
            galaxy->planets[static_cast<size_t>(id)] = planet;
            auto* colony = new classColony;
            // The loop number serves as planet id, colony id and index into both galaxy arrays, so
            // the three must stay equal.
            colony->planetId = id;
            colony->colonyId = id;
            colony->planet = planet;
            colony->owner = owner;
            colony->population = 2000 + 37 * id;
            colony->approval = 60;
            colony->abilityBonuses[8] = 20;
            colony->abilityBonuses[9] = 15;
            galaxy->colonies[static_cast<size_t>(id)] = colony;
        }
        // The planets were written straight into the array, so the count has to be set by hand.
        galaxy->planetCount = kColonies;
    }
    ~FullGalaxy() {
        // Drops the list head before the ships are deleted, so the galaxy holds no pointer to them
        // when KillGalaxy runs. The designs go after this body and so outlive the ships that point
        // to them.
        galaxy->shipList = nullptr;
        for (classStarShip* ship : ships) {
            delete ship;
        }
        galaxy->KillGalaxy();
        // Clears the global pointer before the object is freed, so it does not dangle.
        SetGalaxy(nullptr);
        galaxy.reset();
        DestroyGlobalSectorMapper();
        EndModelTest();
    }

    std::unique_ptr<classGalaxy> galaxy;
    std::vector<classStarShip*> ships;
    std::vector<std::unique_ptr<classShipTypes>> designs;
};

void BM_CivilizationTurn(benchmark::State& state) {
    FullGalaxy world;
    classGalaxy& galaxy = *world.galaxy;
    for (auto _ : state) {
        ++galaxy.turn;
        // Entries are dereferenced without a test, which relies on the constructor having filled
        // the slots.
        for (classCivilization* civ : galaxy.civs) {
            civ->UpdateLeases();
            civ->UpdateTreasury();
            civ->UpdatePayments();
            civ->ApplyResearchPoints(civ->researchPoints + civ->colonyResearchSum);
            civ->UpdateStatistics();
        }
        for (classCivilization* civ : galaxy.civs) {
            civ->RankStatistics();
            civ->RecordTurnHistory(galaxy.turn);
            civ->UpdateDebtTurns();
        }
        benchmark::DoNotOptimize(galaxy.civs[0]->treasury);
    }
    state.counters["civilizations"] = kMaxCivs;
    state.counters["colonies"] = kColonies;
}
BENCHMARK(BM_CivilizationTurn)->Unit(benchmark::kMillisecond);

} // namespace
