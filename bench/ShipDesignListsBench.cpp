// The ship design family's list costs over the default content of a seeded game: preloading the
// component entries for the player (their thumbnails already in the texture cache on later rounds,
// as after the first game start), and refilling one tab of the component list from the cache.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipStyle.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"

#include "Window/CustomListBox.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ShipDesignBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// A seeded game with slot 0 as the player, the content folder as the working folder, the device,
// fonts and texts.
struct ShipDesignBenchScope {
    ShipDesignBenchScope() {
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        game = std::make_unique<ComputerTestGame>(setup);
        g_currentPlayer = 0;
        previous = fs::current_path();
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        hooks.device = device.Get();
        hooks.fonts = &fonts;
        CreateZipPackageManager(&hooks.packages);
        SetAppHooks(&hooks);
        GameStrings().LoadFiles("Data/English/*.str");
        civ = game->Galaxy().GetCivilization(0);
    }
    ~ShipDesignBenchScope() {
        ClearShipDesignEntryCache();
        GameStrings().Clear();
        ClearTextureCache();
        DestroyGlobalResourceManager();
        SetAppHooks(nullptr);
        hooks.packages->Release();
        fs::current_path(previous);
        game.reset();
    }

    std::unique_ptr<ComputerTestGame> game;
    fs::path previous;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    ShipDesignBenchHooks hooks;
    classCivilization* civ = nullptr;
};

void BM_PreloadComponentEntries(benchmark::State& state) {
    ShipDesignBenchScope scope;
    int32_t made = 0;
    for (auto _ : state) {
        ClearShipDesignEntryCache();
        made = PreloadComponentEntries(*scope.civ, nullptr);
    }
    state.counters["entries"] = made;
}
BENCHMARK(BM_PreloadComponentEntries)->Unit(benchmark::kMillisecond);

void BM_WeaponsTabRefill(benchmark::State& state) {
    ShipDesignBenchScope scope;
    PreloadComponentEntries(*scope.civ, nullptr);
    CCustomListBox list(nullptr, 0);
    std::vector<CComponentEntryWnd*> entrySet;
    ComponentListCategories categories;
    ComponentListFill fill;
    fill.list = &list;
    fill.componentClass = 1;
    fill.styleName = "S0";
    int32_t listed = 0;
    for (auto _ : state) {
        listed = FillComponentList(fill, entrySet, categories);
    }
    list.RemoveAllEntries();
    ReleaseEntrySet(entrySet);
    state.counters["entries"] = listed;
}
BENCHMARK(BM_WeaponsTabRefill)->Unit(benchmark::kMillisecond);

} // namespace
