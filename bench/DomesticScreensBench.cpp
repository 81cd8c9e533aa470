// The domestic screens' costs: the economic page's refresh over 300 colonies of the player (the
// budget recomputed from every colony and the 22 rows filled), and the leases page's upkeep list
// rebuilt over 2,000 ships of the player (rows made, sorted by upkeep, the first marked). On the off-screen OpenGL
// device with the generated packages.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Model/ModelReset.h"
#include "Planets/Colony.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"
#include "Screens/Empire/EconomicWnd.h"
#include "Ships/StarShip.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Window/CustomListBox.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDomesticBenchColonies = 300;

std::string ReadDomesticBenchFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DomesticBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, fonts and packages; the model with the
// game's texts, planet data and improvement records; the human player's civilization.
struct DomesticBenchScope {
    DomesticBenchScope() {
        previous = fs::current_path();
        folder = (fs::temp_directory_path() / "halvane-domesticscreens-bench").string();
        fs::create_directories(folder);
        SetDebugFile((folder + "/debug.err").c_str());
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
        window.device = device.Get();
        window.fonts = &fonts;
        CreateZipPackageManager(&window.packages);
        SetAppHooks(&window);

        ResetModelState();
        modelHooks = std::make_unique<RecordingModelHooks>(folder);
        SetModelServices(modelHooks->AsServices());
        GameStrings().LoadFiles("Data/English/*.str");
        InitGalaxyModule();
        delete GetGalaxy();
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->SetGalaxySize(3, 1);
        g_currentPlayer = 0;
        pugi::xml_document descriptions;
        descriptions.load_string(ReadDomesticBenchFile("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/HeightMaps", true);
        galaxy->improvementDb = new CPlanetImpDatabase();
        galaxy->improvementDb->LoadFromText(ReadDomesticBenchFile("Data/English/PlanetImprovements.xml").c_str(),
                                            false);
        civ = new classCivilization(0);
        civ->ResetState();
        civ->slotIndex = 0;
        civ->taxRate = 50;
        civ->spendingRate = 100;
        civ->treasury = 5000;
        galaxy->civs[0] = civ;
        galaxy->FindOrAddTech("Root");
        civ->techTree = galaxy->FindOrAddGameTechTree("Tree_0");
        AddTechTreeIfMissing(civ->techTree, 0);
        civ->techCount = 1;
        civ->techProgress = {-1};
        civ->obsoleteImprovements.assign(static_cast<size_t>(galaxy->improvementDb->GetCount()), 0);
        for (int32_t id = 0; id < kDomesticBenchColonies; ++id) {
            AddColony(id, static_cast<uint32_t>((id * 7919) % 20000));
        }
    }
    ~DomesticBenchScope() {
        if (economic) {
            GetDesktopWindow()->RemoveChild(economic.get());
            economic.reset();
        }
        if (leases) {
            GetDesktopWindow()->RemoveChild(leases.get());
            leases.reset();
        }
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        galaxy.reset();
        ShutdownGalaxyModule();
        SetModelServices({});
        ResetModelState();
        GameStrings().Clear();
        ClearTextureCache();
        SetAppHooks(nullptr);
        window.packages->Release();
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A colony of the human player with a plain surface and its first colony built.
    void AddColony(int32_t id, uint32_t population) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName("Colony" + std::to_string(id));
        planet->SetOwner(0);
        planet->SetActive(1);
        planet->SetQuality(8);
        planet->SetColonised(1);
        galaxy->planets[static_cast<size_t>(id)] = planet;
        galaxy->planetCount = std::max(galaxy->planetCount, id + 1);
        auto* colony = new classColony();
        colony->colonyId = id;
        colony->owner = 0;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        colony->SetPlanet(id);
        colony->population = population;
        CPlanetSurface* surface = planet->GetSurface();
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                surface->ClearDistrictBonus(x, y);
                surface->SetTileLevel({x, y}, 0);
                surface->SetTerrain(x, y, kTerrainUsable);
            }
        }
        IPlanetImprovement* made = nullptr;
        if (galaxy->improvementDb->FindRecord("InitialColony")->CreateImprovement(&made)) {
            surface->SetImprovementAt({0, 0}, made, kImprovementBuilt);
            colony->ApplyImprovementEffects(made);
            made->Release();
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
    CDomesticLeaseAndMaintWnd& Leases() {
        if (!leases) {
            leases = std::make_unique<CDomesticLeaseAndMaintWnd>(GetDesktopWindow());
            leases->CreateSprite(device.Get());
            leases->Create();
            leases->SetTintPending(1);
            leases->ApplyTint();
            leases->Show();
        }
        return *leases;
    }
    CEconomicWnd& Economic() {
        if (!economic) {
            economic = std::make_unique<CEconomicWnd>(GetDesktopWindow());
            economic->CreateSprite(device.Get());
            economic->Create();
            economic->SetTintPending(1);
            economic->ApplyTint();
            economic->Show();
        }
        return *economic;
    }

    fs::path previous;
    std::string folder;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    DomesticBenchHooks window;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    classCivilization* civ = nullptr;
    std::unique_ptr<CEconomicWnd> economic;
    std::unique_ptr<CDomesticLeaseAndMaintWnd> leases;
};

void BM_EconomicPageRefreshOf300Colonies(benchmark::State& state) {
    DomesticBenchScope scope;
    CEconomicWnd& page = scope.Economic();
    for (auto _ : state) {
        page.Refresh();
    }
}
BENCHMARK(BM_EconomicPageRefreshOf300Colonies)->Unit(benchmark::kMillisecond);

void BM_MaintenanceListOf2000Ships(benchmark::State& state) {
    DomesticBenchScope scope;
    scope.AddShips(2000);
    CDomesticLeaseAndMaintWnd& page = scope.Leases();
    for (auto _ : state) {
        page.RefreshMaintenance();
    }
    state.counters["rows"] = page.GetMaintenanceList() != nullptr ? page.GetMaintenanceList()->GetEntryCount() : 0;
}
BENCHMARK(BM_MaintenanceListOf2000Ships)->Unit(benchmark::kMillisecond);

} // namespace
