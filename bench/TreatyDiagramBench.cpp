// One frame of the treaty diagram with thirteen civilizations: the logos on their circle and the
// web of relation lines, trade lines and share arrows between every pair.
#include "Civs/Civilization.h"
#include "Civs/Treaty.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Screens/Diplomacy/TreatyDiagram.h"
#include "TestSupport/ModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times how long the treaty diagram's line segments take to compute for a full table of
// civilizations; nothing is drawn. DiagramGalaxy builds one galaxy, fills it with relations and
// active treaties, and keeps parallel lists of civilization slots and logo centres. The benchmark
// hands those lists to BuildTreatyDiagram in each iteration, so the galaxy's setup stays outside
// the timing. The galaxy is also installed as the global one, so two DiagramGalaxy objects must
// not be alive together.
constexpr int32_t kDiagramCivs = 13;

struct DiagramGalaxy {
    DiagramGalaxy() {
        SetDebugFile("/dev/null");
        BeginModelTest({});
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->SetGalaxySize(3, 0);
        g_currentPlayer = 0;
        for (int32_t slot = 0; slot < kDiagramCivs; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->ResetState();
            civ->slotIndex = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        // Every pair related: war, alliance, team or neutral in turn; every third pair shares its
        // economy both ways and every fourth its research.
        for (int32_t a = 0; a < kDiagramCivs; ++a) {
            for (int32_t b = 0; b < kDiagramCivs; ++b) {
                const int32_t levels[] = {kRelationWar, kRelationAllied, 10, 5};
                // The sum a + b is the same from either side, so both civilizations of a pair hold
                // the same level: 1 and 4 give 5 % 4 = 1, allied, in both directions.
                galaxy->civs[static_cast<size_t>(a)]->relations[static_cast<size_t>(b)] =
                    a == b ? 0 : levels[(a + b) % 4];
            }
        }
        for (int32_t a = 0; a < kDiagramCivs; ++a) {
            for (int32_t b = a + 1; b < kDiagramCivs; ++b) {
                classCivilization* first = galaxy->civs[static_cast<size_t>(a)];
                classCivilization* second = galaxy->civs[static_cast<size_t>(b)];
                if ((a + b) % 3 == 0) {
                    Share(CShareEconomyTreaty::Create(first, second, 10), first, second);
                    Share(CShareEconomyTreaty::Create(second, first, 10), second, first);
                }
                // These 18 of the 78 pairs are also the ones at war, since the same remainder
                // picks the level. Slots 0 and 12 pass both tests and so carry three treaties.
                if ((a + b) % 4 == 0) {
                    Share(CShareResearchTreaty::Create(first, second, 10), first, second);
                }
            }
        }
        for (int32_t k = 0; k < kDiagramCivs; ++k) {
            civilizations.push_back(k);
            centres.push_back(DiagramLogoCentre({300.0f, 277.0f}, 220.0f, k, kDiagramCivs));
        }
    }
    // Enters one treaty object with both civilizations, then gives up the reference held since
    // Create, so the caller must not use the pointer afterwards.
    static void Share(ITreaty* treaty, classCivilization* source, classCivilization* target) {
        treaty->SetActive(true);
        source->AddTreaty(treaty);
        target->AddTreaty(treaty);
        treaty->Release();
    }
    // The galaxy is shut down while the global pointer still reaches it, and the pointer is
    // cleared before the object is freed, so it never dangles.
    ~DiagramGalaxy() {
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        galaxy.reset();
        DestroyGlobalSectorMapper();
        EndModelTest();
    }

    std::unique_ptr<classGalaxy> galaxy;
    std::vector<int32_t> civilizations;
    std::vector<DiagramPoint> centres;
};

void BM_TreatyDiagramFrameThirteenCivilizations(benchmark::State& state) {
    DiagramGalaxy world;
    size_t segments = 0;
    for (auto _ : state) {
        std::vector<DiagramSegment> web =
            BuildTreatyDiagram(world.civilizations, world.centres, 56.0f, kDefaultDiagramColours, 0);
        segments = web.size();
        benchmark::DoNotOptimize(web.data());
    }
    // Built once more after the loop, so counting the segments adds nothing to the measured time.
    state.counters["segments"] = static_cast<double>(
        BuildTreatyDiagram(world.civilizations, world.centres, 56.0f, kDefaultDiagramColours, 0).size());
    benchmark::DoNotOptimize(segments);
}
BENCHMARK(BM_TreatyDiagramFrameThirteenCivilizations)->Unit(benchmark::kMicrosecond);

} // namespace
