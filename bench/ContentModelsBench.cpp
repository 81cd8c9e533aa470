// Loading the generated models as the game does, through the resource manager with the "Gfx"
// folder registered: every model of the content, and the largest hull alone. Each round has a
// new manager (made outside the timing), so it reads the files and their textures again.
#include "Rendra/FrameRecords.h"
#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/NullDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times model loading alone: both benchmarks build and tear down the resource manager with the
// clock paused, so only the GetFrameHierarchy calls count. Both first make the content folder the
// working folder, because the registered folder and the model folders are relative paths. The
// device is created once per benchmark call and shared by its rounds.
const std::string kContent = std::string(HALVANE_SOURCE_DIR) + "/Content";

// (folder as the game names it, file) of every model below the model, weapon and explosion folders.
std::vector<std::pair<std::string, std::string>> Models() {
    std::vector<std::pair<std::string, std::string>> out;
    // Pairs the folder's spelling on disk, used for listing, with the name passed to the loader.
    for (auto [disk, folder] : {std::pair{"Gfx/models", "./gfx/models/"}, std::pair{"Gfx/weapons", "./gfx/weapons/"},
                                std::pair{"Gfx/explosions", "./gfx/explosions/"}}) {
        for (const auto& entry : fs::directory_iterator(kContent + "/" + disk)) {
            std::string ext = entry.path().extension().string();
            // Lowercasing lets ".X" match as well as ".x". The unsigned char parameter matters
            // because tolower is undefined for negative values.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (ext == ".x") {
                out.emplace_back(folder, entry.path().filename().string());
            }
        }
    }
    // Directory iteration has no set order, so sorting gives every run the same load order.
    std::sort(out.begin(), out.end());
    return out;
}

// Scoped owner of the process-wide manager. Both constructor and destructor destroy the global
// one, so two of these must not be alive at once.
class Manager {
public:
    Manager() {
        DestroyGlobalResourceManager();
        InitializeGlobalResourceManager();
        manager = GetGlobalResourceManager();
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
    }
    ~Manager() {
        manager->Release();
        DestroyGlobalResourceManager();
    }
    CResourceManager* manager = nullptr;
};

gfx::Ref<gfx::NullDevice> Device() {
    gfx::Ref<gfx::NullDevice> device;
    gfx::NullDevice::Create(gfx::PresentParams(), device.Out());
    device->SetRecording(false);
    return device;
}

void BM_LoadEveryModel(benchmark::State& state) {
    fs::current_path(kContent);
    auto models = Models();
    auto device = Device();
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Manager>();
        state.ResumeTiming();
        for (const auto& [folder, file] : models) {
            D3DXFRAME_EX* root =
                m->manager->GetFrameHierarchy(device.Get(), folder.c_str(), file.c_str(), folder.c_str(), ".dds", 1);
            // One failed load ends the benchmark with an error, since a time over fewer models
            // would not be comparable.
            if (root == nullptr) {
                state.SkipWithError(("cannot load " + file).c_str());
                return;
            }
            benchmark::DoNotOptimize(root);
        }
        state.PauseTiming();
        // Reset here, while the clock is paused; left to the end of the scope, the teardown would
        // run after ResumeTiming and be counted.
        m.reset();
        state.ResumeTiming();
    }
    state.counters["models"] = static_cast<double>(models.size());
}
// Fixes the count at three rounds instead of letting the library choose it.
BENCHMARK(BM_LoadEveryModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLargestHull(benchmark::State& state) {
    fs::current_path(kContent);
    auto device = Device();
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Manager>();
        state.ResumeTiming();
        D3DXFRAME_EX* root = m->manager->GetFrameHierarchy(device.Get(), "./gfx/models/", "S0_Hull_Gigantic.x",
                                                           "./gfx/models/", ".dds", 1);
        if (root == nullptr) {
            state.SkipWithError("cannot load S0_Hull_Gigantic.x");
            return;
        }
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        // Torn down inside the pause, for the same reason as in the benchmark above.
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargestHull)->Unit(benchmark::kMillisecond);

} // namespace
