// The domestic screens' costs: the economic page's refresh over 300 colonies of the player (the
// budget recomputed from every colony and the 22 rows filled), and the leases page's upkeep list
// rebuilt over 2,000 ships of the player (rows made, sorted by upkeep, the first marked). On the
// off-screen OpenGL device with the generated packages.
#include "ScreenBenchSupport.h"

#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/EconomicWnd.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"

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
    // Ships of the human player in play, each with some upkeep.
    void AddShips(int32_t count) {
        for (int32_t id = 0; id < count; ++id) {
            auto* ship = new classStarShip;
            ship->SetOwner(0);
            ship->SetId(10000 + id);
            ship->SetName("Ship" + std::to_string(id));
            ship->SetActive(1);
            ship->nMaintenance = 1 + (id * 37) % 50;
            ship->AddToList(galaxy->shipList);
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

void BM_MaintenanceListOf2000Ships(benchmark::State& state) {
    DomesticBenchScope scope;
    scope.AddShips(2000);
    auto& page = scope.Make<CDomesticLeaseAndMaintWnd>(true, true);
    for (auto _ : state) {
        page.RefreshMaintenance();
    }
    state.counters["rows"] = page.GetMaintenanceList() != nullptr ? page.GetMaintenanceList()->GetEntryCount() : 0;
}
BENCHMARK(BM_MaintenanceListOf2000Ships)->Unit(benchmark::kMillisecond);

} // namespace
