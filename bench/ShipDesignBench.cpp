// Design statistics recomputed for every ship design and template of the default content, as the
// rules loader builds them from the Content folder.
#include "Foundation/DebugLog.h"
#include "Foundation/QVLinkedList.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A galaxy with the default rule set loaded, in a temporary user folder.
class LoadedContent {
public:
    LoadedContent() {
        std::string pattern = (fs::temp_directory_path() / "halvane-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        m_root = pattern;
        SetDebugFile((m_root + "/debug.err").c_str());
        m_hooks = std::make_unique<RecordingModelHooks>(m_root);
        m_hooks->baseGamePath = m_root + "/nobase";
        m_hooks->modFolder = m_root + "/mod";
        SetModelServices(m_hooks->AsServices());
        RegisterDefaultAbilityTags();
        m_previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        m_galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(m_galaxy.get());
        m_galaxy->LoadGameData(kDataNormal);
        fs::current_path(m_previous);
    }
    ~LoadedContent() {
        m_galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        m_galaxy.reset();
        SetModelServices({});
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::vector<classShipTypes*> Designs() const {
        std::vector<classShipTypes*> designs;
        for (QVLinkedList* head : {m_galaxy->shipTypes, m_galaxy->shipTemplates}) {
            for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
                designs.push_back(static_cast<classShipTypes*>(node));
            }
        }
        return designs;
    }

private:
    std::string m_root;
    fs::path m_previous;
    std::unique_ptr<RecordingModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
};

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
