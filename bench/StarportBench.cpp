// The starport's design list over a seeded game with 300 designs of the player: the refresh that
// fills the list (the design rows already cached, as after the first showing), sets each row's
// build time and selects the colony's design.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Ships/ShipDesigner.h"
#include "TestSupport/ComputerTestGame.h"

#include "Rendra/ResourceManager.h"

#include "Window/CustomListBox.h"
#include "Window/FontManager.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Times repeated Refresh calls on one starport window, with all its surroundings built outside the
// timed loop. The scope's constructor makes the game, device, fonts and package manager, installs
// hooks that lead to them, then adds the designs and creates the window. It calls Refresh once
// itself, so the loop measures a list that has been shown before. The current directory, the
// current player and the application hooks are process-wide, so one scope should live at a time.
class StarportBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    // Filled by CreateZipPackageManager and given back with Release in the scope's destructor; the
    // hooks object itself doesn't release it.
    IZipPackageManager* packages = nullptr;
};

struct StarportBenchScope {
    StarportBenchScope() {
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        game = std::make_unique<ComputerTestGame>(setup);
        g_currentPlayer = 0;
        previous = fs::current_path();
        // The font and string paths below are relative, so the directory must change before they
        // are loaded. The old one is kept for the destructor.
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        hooks.device = device.Get();
        hooks.fonts = &fonts;
        CreateZipPackageManager(&hooks.packages);
        SetAppHooks(&hooks);
        GameStrings().LoadFiles("Data/English/*.str");
        classGalaxy& galaxy = game->Galaxy();
        classCivilization* civ = galaxy.GetCivilization(0);
        // 300 designs of the player, each listed by the ship design screens; the graphics hold the
        // configuration of their model in the player's style.
        const char* prefix = civ->GetShipStylePrefix();
        // A null prefix must not reach std::string. The rest of the name has to match the model
        // given to the designs below.
        game->ModelHooksRecord().cachedShipConfigs.push_back(std::string(prefix != nullptr ? prefix : "") +
                                                             "_BenchModel.shipcfg");
        for (int32_t i = 0; i < 300; ++i) {
            auto* design = new classShipTypes();
            design->name = "BenchDesign" + std::to_string(i);
            design->displayName = design->name;
            design->model = "BenchModel";
            design->ownerKey = static_cast<int32_t>(civ->GetNameHash());
            design->designId = 90000 + i;
            // Odd designs are marked user-defined, so the list holds 150 of each kind.
            design->userDefined = i % 2;
            design->currentStats.cost = 100 + i;
            design->AddToList(galaxy.shipTypes);
            RegisterDesignAsComponent(design);
        }
        // Stops at the player's first planet with a colony; planet stays null if there is none,
        // which the "planet" counter then shows as 0.
        for (int32_t id = 0; id < galaxy.planetCount && planet == nullptr; ++id) {
            classPlanet* candidate = galaxy.GetPlanet(id);
            if (candidate != nullptr && candidate->GetOwner() == 0 && candidate->GetColony() != nullptr) {
                planet = candidate;
            }
        }
        starport = std::make_unique<CStarportWnd>(GetDesktopWindow());
        starport->CreateSprite(device.Get());
        starport->Create();
        starport->SetCivilizationLook(0);
        starport->SetPlanet(planet);
        starport->Refresh();
    }
    ~StarportBenchScope() {
        // The desktop must let go of the window before it is destroyed, and the hooks are cleared
        // before the package manager they return is released.
        GetDesktopWindow()->RemoveChild(starport.get());
        starport.reset();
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
    StarportBenchHooks hooks;
    classPlanet* planet = nullptr;
    std::unique_ptr<CStarportWnd> starport;
};

void BM_StarportDesignListRefresh(benchmark::State& state) {
    StarportBenchScope scope;
    for (auto _ : state) {
        scope.starport->Refresh();
    }
    CCustomListBox* list = scope.starport->GetDesignList();
    // Shows that the timed refresh really filled the list: a missing list counts as 0 rows.
    state.counters["rows"] = list != nullptr ? list->GetEntryCount() : 0;
    state.counters["planet"] = scope.planet != nullptr ? 1 : 0;
}
BENCHMARK(BM_StarportDesignListRefresh)->Unit(benchmark::kMillisecond);

} // namespace
