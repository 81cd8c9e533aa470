// The computer players' planning pass: 13 computer civilizations of every personality on the
// largest galaxy at turn 100, with the default content's technologies, each running its
// diplomacy turn, research and designs, ship planning and threat assessment on the planner's
// stream. Also the research choice and the relation target alone, the two heaviest steps.
#include "AI/AICivilizationGeneral.h"
#include "AI/PlanningTurn.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Planet.h"
#include "LoadedContent.h"
#include "Planets/Colony.h"
#include "Rules/TechTree.h"

#include <benchmark/benchmark.h>

namespace {

// Three benchmarks time the planners' work on one galaxy that Shared() builds once and keeps for
// the whole process. Slots 0 to 12 are the computer players and slot 13 is the current player, so
// setup loops include kComputerPlayers while loops over planners stop before it. What one
// benchmark changes in the galaxy is still there for the next. The two narrow benchmarks call
// civilization methods directly, so they select the planner's random stream themselves and go back
// to the main one afterwards.
constexpr int32_t kComputerPlayers = 13;
constexpr int32_t kColoniesPerCiv = 8;
// Indexed by slot, the current player's included, so it needs at least kComputerPlayers + 1
// entries.
constexpr int32_t kPersonalities[] = {11, 8, 10, 7, 3, 5, 11, 8, 10, 7, 11, 11, 8, 11};

struct PlanningGalaxy {
    PlanningGalaxy() {
        classGalaxy& galaxy = content.Galaxy();
        galaxy.SetGalaxySize(6, 0);
        galaxy.turn = 100;
        galaxy.year = 2229;
        galaxy.month = 4;
        g_currentPlayer = kComputerPlayers; // the human player's slot holds the 14th civilization
        SeedRuntimeRandom(20261214);
        // All 14 civilizations share the first loaded tree.
        CTechTree* tree = galaxy.techTrees.empty() ? nullptr : galaxy.techTrees.front();
        int32_t planetId = 0;
        for (int32_t slot = 0; slot <= kComputerPlayers; ++slot) {
            classCivilization* civ = NewCivilizationForPersonality(kPersonalities[slot], slot);
            // Reset first, so that it can't undo the values set below.
            civ->ResetState();
            civ->slotIndex = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            civ->civType = 4;
            civ->intelligence = 40 + 8 * slot;
            civ->techTree = tree;
            // The progress table gets its size before technology 0 is marked in it.
            civ->ResizeTechProgress(galaxy.techCount);
            civ->MarkTechKnown(0);
            civ->colonyResearchSum = 20 + slot;
            // Might rises by 37 a slot, from 100 to 581, so no two civilizations are equal in it.
            civ->militaryMight = 100 + 37 * slot;
            civ->treasury = 2000;
            galaxy.civs[static_cast<size_t>(slot)] = civ;
            // planetId runs on across civilizations, so slot 2 owns planets 16 to 23 and the total
            // is 112.
            for (int32_t i = 0; i < kColoniesPerCiv; ++i, ++planetId) {
                auto* planet = new classPlanet;
                planet->SetId(planetId);
                planet->SetOwner(slot);
                // Planets lie on a grid of 40 to a row: planet 45 is in column 5 of row 1, at x
                // 3850 and y 1650.
                planet->SetPositionXYZ(350.0f + 700.0f * static_cast<float>(planetId % 40),
                                       350.0f + 1300.0f * static_cast<float>(planetId / 40), 0.0f);
                galaxy.planets[static_cast<size_t>(planetId)] = planet;
                auto* colony = new classColony;
                colony->planetId = planetId;
                colony->colonyId = planetId;
                colony->planet = planet;
                colony->owner = slot;
                colony->population = 1000;
                galaxy.colonies[static_cast<size_t>(planetId)] = colony;
            }
        }
        galaxy.planetCount = planetId;
        for (int32_t a = 0; a <= kComputerPlayers; ++a) {
            for (int32_t b = 0; b <= kComputerPlayers; ++b) {
                if (a != b) {
                    // Adding the two slots makes the value the same in both directions, within 3
                    // to 7: slots 2 and 13 give 3.
                    galaxy.civs[static_cast<size_t>(a)]->relations[static_cast<size_t>(b)] = 3 + (a + b) % 5;
                }
            }
        }
    }
    // Clears the current research of the computer players only, so that each planning pass starts
    // with none chosen. Nothing else a pass changes is put back.
    void ForgetResearch() {
        for (int32_t slot = 0; slot < kComputerPlayers; ++slot) {
            content.Galaxy().civs[static_cast<size_t>(slot)]->currentResearch = -1;
        }
    }
    LoadedContent content;
};

// Built on the first call, which each benchmark makes before its timed loop, so the setup is never
// measured.
PlanningGalaxy& Shared() {
    static PlanningGalaxy galaxy;
    return galaxy;
}

void BM_PlanningPass13ComputerPlayers(benchmark::State& state) {
    PlanningGalaxy& planning = Shared();
    // Seeded once before the loop: iterations continue the same stream instead of repeating the
    // same draws.
    SeedRandomStream(RandomStream::Planner, 7);
    for (auto _ : state) {
        planning.ForgetResearch();
        RunComputerPlayersPlanning();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlanningPass13ComputerPlayers)->Unit(benchmark::kMillisecond);

void BM_ResearchChoiceEveryPersonality(benchmark::State& state) {
    PlanningGalaxy& planning = Shared();
    SelectRandomStream(RandomStream::Planner);
    for (auto _ : state) {
        // One iteration is 13 choices, so the reported time covers all the computer players
        // together.
        for (int32_t slot = 0; slot < kComputerPlayers; ++slot) {
            planning.content.Galaxy().civs[static_cast<size_t>(slot)]->ChooseResearch();
        }
    }
    SelectRandomStream(RandomStream::Main);
}
BENCHMARK(BM_ResearchChoiceEveryPersonality)->Unit(benchmark::kMillisecond);

void BM_RelationTargetsAllPairs(benchmark::State& state) {
    PlanningGalaxy& planning = Shared();
    SelectRandomStream(RandomStream::Planner);
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t a = 0; a < kComputerPlayers; ++a) {
            // The current player is a target too but never the one choosing, which makes 13 times
            // 13, or 169, calls an iteration.
            for (int32_t b = 0; b <= kComputerPlayers; ++b) {
                if (a != b) {
                    classGalaxy& galaxy = planning.content.Galaxy();
                    sum += galaxy.civs[static_cast<size_t>(a)]->CalcRelationTarget(galaxy.civs[static_cast<size_t>(b)]);
                }
            }
        }
        // Using the sum keeps the compiler from dropping the calls as unused.
        benchmark::DoNotOptimize(sum);
    }
    SelectRandomStream(RandomStream::Main);
}
BENCHMARK(BM_RelationTargetsAllPairs)->Unit(benchmark::kMicrosecond);

} // namespace
