// The automatic ship designer on the default content: a design for every role for 13
// civilizations, and the designer's start-up (the lists each civilization may use) by one walk of
// the component registry against one walk per component class.
#include "AI/ShipDesignRequests.h"
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Ships/ShipDesigner.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Runs three benchmarks, each on a game of its own built from the same seeded setup before timing
// starts. The first turns every available role row into a request and has a design built from it;
// the other two gather component lists per civilization, so their times can be set side by side.
// All three get their civilizations through one helper that passes over empty slots.
constexpr int32_t kCivilizations = 13;

std::unique_ptr<ComputerTestGame> MakeGame() {
    ComputerTestGameSetup setup;
    setup.galaxySize = 4;
    setup.civilizations = kCivilizations;
    setup.seed = 20261214;
    return std::make_unique<ComputerTestGame>(setup);
}

// The pointers are borrowed from the galaxy, so the caller has to keep the game alive for as long
// as it uses the vector.
std::vector<classCivilization*> Civilizations(classGalaxy& galaxy) {
    std::vector<classCivilization*> civs;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy.GetCivilization(slot)) {
            civs.push_back(civ);
        }
    }
    return civs;
}

void BM_DesignEveryRoleFor13Civilizations(benchmark::State& state) {
    auto game = MakeGame();
    std::vector<classCivilization*> civs = Civilizations(game->Galaxy());
    // Seeded once, ahead of the loop: every run starts from the same state, and later iterations
    // carry on from where the stream stands.
    SeedRandomStream(RandomStream::Planner, 5);
    SelectRandomStream(RandomStream::Planner);
    int64_t designs = 0;
    for (auto _ : state) {
        for (classCivilization* civ : civs) {
            for (uint32_t role = 0; role < static_cast<uint32_t>(kDesignRoles); ++role) {
                ai::DesignRow row;
                // A role without a row for this personality builds nothing and is left out of the
                // count.
                if (!ai::PersonalityRow(*civ, ai::DesignPersonality::General, role, 12.0f, row)) {
                    continue;
                }
                ShipDesignRequest request;
                request.strName = "Bench";
                request.nRole = static_cast<int32_t>(role);
                request.nCivSlot = civ->slotIndex;
                ai::FillRequest(request, row, *civ);
                // The unique_ptr owns the design, so freeing it is part of the measured time.
                std::unique_ptr<classShipTypes> design(ai::BuildRoleDesign(*civ, request));
                benchmark::DoNotOptimize(design.get());
                ++designs;
            }
        }
    }
    // The selected stream is global state, so it goes back to Main for whatever runs next.
    SelectRandomStream(RandomStream::Main);
    // The count already covers all iterations, so it is not multiplied by them as in the list
    // benchmarks.
    state.SetItemsProcessed(designs);
    state.counters["civilizations"] = static_cast<double>(civs.size());
}
BENCHMARK(BM_DesignEveryRoleFor13Civilizations)->Unit(benchmark::kMillisecond);

void BM_DesignerListsByOneWalk(benchmark::State& state) {
    auto game = MakeGame();
    std::vector<classCivilization*> civs = Civilizations(game->Galaxy());
    for (auto _ : state) {
        for (classCivilization* civ : civs) {
            CShipDesigner designer;
            designer.Init(civ->slotIndex);
            benchmark::DoNotOptimize(designer.GetList(kComponentWeapon).size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(civs.size()));
}
BENCHMARK(BM_DesignerListsByOneWalk)->Unit(benchmark::kMicrosecond);

// The walk the lists would take class by class, for comparison.
void BM_DesignerListsByClassWalks(benchmark::State& state) {
    auto game = MakeGame();
    std::vector<classCivilization*> civs = Civilizations(game->Galaxy());
    for (auto _ : state) {
        for (classCivilization* civ : civs) {
            for (int32_t componentClass = 0; componentClass < kDesignerComponentLists; ++componentClass) {
                std::vector<CComponentDef*> all;
                // Both vectors start empty for each class, so their allocations count towards the
                // time too.
                GetComponentsOfClass(componentClass, all);
                std::vector<CComponentDef*> usable;
                for (CComponentDef* c : all) {
                    if (civ->MeetsTechRequirements(c)) {
                        usable.push_back(c);
                    }
                }
                benchmark::DoNotOptimize(usable.size());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(civs.size()));
}
BENCHMARK(BM_DesignerListsByClassWalks)->Unit(benchmark::kMicrosecond);

} // namespace
