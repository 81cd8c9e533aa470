// The domestic screens' costs: the economic page's refresh over 300 colonies of the player (the
// budget recomputed from every colony and the 22 rows filled). On the off-screen OpenGL device
// with the generated packages.
#include "ScreenBenchSupport.h"

#include "Screens/Empire/EconomicWnd.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kDomesticBenchColonies = 300;

// The model with the game's planet data and the human player's 300 colonies.
struct DomesticBenchScope : screenbench::ScreenBenchScope {
    DomesticBenchScope() : ScreenBenchScope("domesticscreens") {
        LoadPlanetData();
        AddPlayer();
        for (int32_t id = 0; id < kDomesticBenchColonies; ++id) {
            AddColony(id, static_cast<uint32_t>((id * 7919) % 20000));
        }
    }
};

void BM_EconomicPageRefreshOf300Colonies(benchmark::State& state) {
    DomesticBenchScope scope;
    auto& page = scope.Make<CEconomicWnd>(true, true);
    for (auto _ : state) {
        page.Refresh();
    }
}
BENCHMARK(BM_EconomicPageRefreshOf300Colonies)->Unit(benchmark::kMillisecond);

} // namespace
