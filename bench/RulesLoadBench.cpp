// Loading the whole rule set of the game's Content folder, as a normal game loads it and as an
// online game loads it with every rule file digested.
#include "Foundation/DebugLog.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Rules/RulesLoader.h"
#include "Rules/Tech.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;

// A working folder whose data roots are the Content folder's, a user folder, hooks and a galaxy.
class ContentSetup {
public:
    ContentSetup() {
        std::string pattern = (fs::temp_directory_path() / "halvane-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        m_root = pattern;
        fs::create_directories(m_root + "/user");
        const std::string content = HALVANE_CONTENT_DIR;
        for (const char* link : {"Data", "LarkmoorData"}) {
            fs::create_directory_symlink(content + "/Data", m_root + "/" + link);
        }
        fs::create_directory_symlink(content + "/Gfx", m_root + "/Gfx");
        SetDebugFile((m_root + "/debug.err").c_str());
        m_hooks = std::make_unique<RecordingModelHooks>(m_root + "/user");
        m_hooks->baseGamePath = m_root + "/nobase";
        m_hooks->modFolder = m_root + "/mod";
        SetModelServices(m_hooks->AsServices());
        GameStrings().LoadFiles((content + "/Data/English/*.str").c_str());
        RegisterDefaultAbilityTags();
        m_previous = fs::current_path();
        fs::current_path(m_root);
        m_galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(m_galaxy.get());
    }
    ~ContentSetup() {
        m_galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        m_galaxy.reset();
        SetModelServices({});
        fs::current_path(m_previous);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void Load(int32_t mode) {
        g_reloadDefinitions = true;
        m_galaxy->LoadGameData(mode);
        m_hooks->calls.clear();
    }
    classGalaxy& Galaxy() { return *m_galaxy; }

private:
    std::string m_root;
    fs::path m_previous;
    std::unique_ptr<RecordingModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
};

void BM_LoadRules(benchmark::State& state) {
    ContentSetup setup;
    for (auto _ : state) {
        setup.Load(kDataNormal);
    }
    state.counters["techs"] = setup.Galaxy().techCount;
}
BENCHMARK(BM_LoadRules)->Unit(benchmark::kMillisecond);

void BM_LoadRulesWithDigests(benchmark::State& state) {
    ContentSetup setup;
    for (auto _ : state) {
        setup.Load(kDataRankedOnline);
    }
    state.counters["invalid"] = setup.Galaxy().invalidDataFlag;
}
BENCHMARK(BM_LoadRulesWithDigests)->Unit(benchmark::kMillisecond);
} // namespace
