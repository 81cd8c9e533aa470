// The colony management screen's costs a player waits for: RefreshPanels of a colony with 200
// improvement records, both the routine refresh (queue, filter, check marks) and the full one a
// new turn brings (figures, project list over every record, tile query); and the five-largest
// colonies test of the maintenance figure over 5,000 colonies; and the planet details screen's
// statistics fill (ten figures ranked) over 5,000 colonies. On the off-screen OpenGL device
// with the generated packages and the game's improvement records.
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
#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Screens/Planets/PlanetWnd.h"
#include "TestSupport/RecordingModelHooks.h"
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

constexpr int32_t kBenchRecords = 200;
constexpr int32_t kBenchColonies = 5000;

std::string ReadPlanetBenchFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlanetScreenBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, fonts and packages; the model with the
// game's texts, planet data and improvement records filled up to 200 with plain ones; a
// civilization of the human player that can build the records without a technology.
struct PlanetScreenBenchScope {
    PlanetScreenBenchScope() {
        previous = fs::current_path();
        folder = (fs::temp_directory_path() / "halvane-planetscreens-bench").string();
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
        descriptions.load_string(ReadPlanetBenchFile("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/HeightMaps", true);
        galaxy->improvementDb = new CPlanetImpDatabase();
        galaxy->improvementDb->LoadFromText(ReadPlanetBenchFile("Data/English/PlanetImprovements.xml").c_str(), false);
        std::string extra = "<?xml version=\"1.0\"?><PlanetImprovements>";
        for (int32_t i = galaxy->improvementDb->GetCount(); i < kBenchRecords; ++i) {
            extra += "<Improvement><S_InternalName>BenchProject" + std::to_string(i) +
                     "</S_InternalName><S_Name>Bench project " + std::to_string(i) +
                     "</S_Name><Cost>50</Cost><Food>1</Food><MoraleBonus>5</MoraleBonus></Improvement>";
        }
        extra += "</PlanetImprovements>";
        galaxy->improvementDb->LoadFromText(extra.c_str(), true);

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
    }
    ~PlanetScreenBenchScope() {
        screen.reset();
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
    classPlanet* AddColony(int32_t id, uint32_t population, bool withSurface) {
        auto* planet = new classPlanet;
        planet->SetId(id);
        planet->SetName("Colony" + std::to_string(id));
        planet->SetOwner(0);
        planet->SetActive(withSurface ? 1 : 0);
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
        if (withSurface) {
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
        return planet;
    }
    CPlanetWnd& Screen() {
        if (!screen) {
            screen = std::make_unique<CPlanetWnd>(GetDesktopWindow());
            screen->CreateSprite(device.Get());
            screen->Create();
            screen->SetTintPending(1);
            screen->ApplyTint();
        }
        return *screen;
    }

    fs::path previous;
    std::string folder;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    PlanetScreenBenchHooks window;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    classCivilization* civ = nullptr;
    std::unique_ptr<CPlanetWnd> screen;
};

void BM_RefreshPanelsRoutine(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    CPlanetWnd& screen = scope.Screen();
    screen.SetPlanet(planet);
    screen.Show();
    screen.OnEvent(nullptr, (0x425u << 16), 3, 2);
    for (auto _ : state) {
        screen.RefreshPanels(true);
    }
    state.counters["records"] = static_cast<double>(scope.galaxy->improvementDb->GetCount());
    screen.Hide(1);
    GetDesktopWindow()->RemoveChild(&screen);
}
BENCHMARK(BM_RefreshPanelsRoutine)->Unit(benchmark::kMillisecond);

void BM_RefreshPanelsNewTurn(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    CPlanetWnd& screen = scope.Screen();
    screen.SetPlanet(planet);
    screen.Show();
    // A free tile chosen, so the project list offers the records.
    screen.OnEvent(nullptr, (0x425u << 16), 3, 2);
    for (auto _ : state) {
        ++scope.galaxy->turn; // a new turn: the full refresh
        screen.RefreshPanels(true);
    }
    state.counters["records"] = static_cast<double>(scope.galaxy->improvementDb->GetCount());
    state.counters["listed"] = static_cast<double>(screen.GetProjectList()->GetEntryCount());
    screen.Hide(1);
    GetDesktopWindow()->RemoveChild(&screen);
}
BENCHMARK(BM_RefreshPanelsNewTurn)->Unit(benchmark::kMillisecond);

void BM_FiveLargestOfFiveThousandColonies(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    for (int32_t id = 4; id < kBenchColonies; ++id) {
        scope.AddColony(id, static_cast<uint32_t>((id * 7919) % 20000), false);
    }
    CPlanetWnd& screen = scope.Screen();
    screen.SetPlanet(planet);
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.IsAmongFiveLargestColonies());
    }
    GetDesktopWindow()->RemoveChild(&screen);
}
BENCHMARK(BM_FiveLargestOfFiveThousandColonies)->Unit(benchmark::kMillisecond);

void BM_DetailsStatisticsOverFiveThousandColonies(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    // The planet table is read up to its first empty slot: colonies 0 to 4999.
    classPlanet* planet = scope.AddColony(0, 3000, true);
    for (int32_t id = 1; id < kBenchColonies; ++id) {
        scope.AddColony(id, static_cast<uint32_t>((id * 7919) % 20000), false);
    }
    auto details = std::make_unique<CPlanetDetailsWnd>(GetDesktopWindow());
    details->CreateSprite(scope.device.Get());
    details->Create();
    details->ShowPlanet(planet, false);
    for (auto _ : state) {
        details->FillStatistics();
    }
    state.counters["rows"] = static_cast<double>(details->GetStatList()->GetEntryCount());
    GetDesktopWindow()->RemoveChild(details.get());
}
BENCHMARK(BM_DetailsStatisticsOverFiveThousandColonies)->Unit(benchmark::kMillisecond);

} // namespace
