// Design statistics recomputed for every ship design and template of the default content, as the
// rules loader builds them from the Content folder.
#include "LoadedContent.h"
#include "Rules/Tech.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_RecalcEveryDefaultDesign(benchmark::State& state) {
    LoadedContent content;
    std::vector<classShipTypes*> designs = content.Designs();
    for (auto _ : state) {
        for (classShipTypes* design : designs) {
            design->RecalcStats();
            benchmark::DoNotOptimize(design->currentStats.cost);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(designs.size()));
    state.counters["designs"] = static_cast<double>(designs.size());
}
BENCHMARK(BM_RecalcEveryDefaultDesign);

} // namespace
