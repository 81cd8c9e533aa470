// The civilization manager's costs: the colony list's rebuild over 500 colonies of the player,
// one row's update, and the line-graph control drawing 13 lines of 500 turns. On the off-screen
// OpenGL device with the generated packages.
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
#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/GraphWnd.h"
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

constexpr int32_t kEmpireBenchColonies = 500;

std::string ReadEmpireBenchFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EmpireBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, fonts and packages; the model with the
// game's texts, planet data and improvement records; the human player's civilization.
struct EmpireBenchScope {
    EmpireBenchScope() {
        previous = fs::current_path();
        folder = (fs::temp_directory_path() / "halvane-empirescreens-bench").string();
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
        descriptions.load_string(ReadEmpireBenchFile("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/HeightMaps", true);
        galaxy->improvementDb = new CPlanetImpDatabase();
        galaxy->improvementDb->LoadFromText(ReadEmpireBenchFile("Data/English/PlanetImprovements.xml").c_str(), false);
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
        for (int32_t id = 0; id < kEmpireBenchColonies; ++id) {
            AddColony(id, static_cast<uint32_t>((id * 7919) % 20000));
        }
    }
    ~EmpireBenchScope() {
        if (list) {
            GetDesktopWindow()->RemoveChild(list.get());
            list.reset();
        }
        if (graph) {
            GetDesktopWindow()->RemoveChild(graph.get());
            graph.reset();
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
    CCivManagerListWnd& List() {
        if (!list) {
            list = std::make_unique<CCivManagerListWnd>(GetDesktopWindow());
            list->CreateSprite(device.Get());
            list->Create();
            list->Show();
        }
        return *list;
    }
    CGraphWnd& Graph() {
        if (!graph) {
            graph = std::make_unique<CGraphWnd>(GetDesktopWindow());
            graph->SetPosition(256, 140);
            graph->SetSize(720, 460);
            graph->Show();
            graph->Create();
        }
        return *graph;
    }

    fs::path previous;
    std::string folder;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    EmpireBenchHooks window;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    classCivilization* civ = nullptr;
    std::unique_ptr<CCivManagerListWnd> list;
    std::unique_ptr<CGraphWnd> graph;
};

void BM_ColonyListRefreshOf500Colonies(benchmark::State& state) {
    EmpireBenchScope scope;
    CCivManagerListWnd& list = scope.List();
    for (auto _ : state) {
        list.Refresh();
    }
    state.counters["rows"] = static_cast<double>(list.GetList()->GetEntryCount());
}
BENCHMARK(BM_ColonyListRefreshOf500Colonies)->Unit(benchmark::kMillisecond);

void BM_ColonyListOneRowUpdate(benchmark::State& state) {
    EmpireBenchScope scope;
    CCivManagerListWnd& list = scope.List();
    list.Refresh();
    // Sorted by population, with the row's population moving each time: the re-sort is in it.
    list.SortBy(8);
    classColony* colony = scope.galaxy->colonies[250];
    uint32_t step = 0;
    for (auto _ : state) {
        colony->population = 1000 + (step++ % 2) * 5000;
        list.UpdatePlanet(250);
    }
}
BENCHMARK(BM_ColonyListOneRowUpdate)->Unit(benchmark::kMicrosecond);

void BM_ColonyListOneRowUpdateWithoutResort(benchmark::State& state) {
    EmpireBenchScope scope;
    CCivManagerListWnd& list = scope.List();
    list.Refresh();
    // Sorted by name: the population changing refills the row and leaves the order alone.
    list.SortBy(0);
    classColony* colony = scope.galaxy->colonies[250];
    uint32_t step = 0;
    for (auto _ : state) {
        colony->population = 1000 + (step++ % 2) * 5000;
        list.UpdatePlanet(250);
    }
}
BENCHMARK(BM_ColonyListOneRowUpdateWithoutResort)->Unit(benchmark::kMicrosecond);

void BM_GraphDrawThirteenLinesOf500Turns(benchmark::State& state) {
    EmpireBenchScope scope;
    CGraphWnd& graph = scope.Graph();
    graph.ClearDataSet(0);
    for (uint32_t line = 0; line < 13; ++line) {
        std::vector<GraphPoint> points;
        for (uint32_t t = 0; t < 500; ++t) {
            points.push_back({t, (t * (line + 3) * 7919u) % 1000u});
        }
        graph.AddLine(0, 0xFF000000u | (line * 0x131F7Fu), points);
    }
    graph.SetDataSetRanges(0, 0, 499, 0, 1000);
    for (auto _ : state) {
        graph.DrawDataSet(0);
        scope.device->Finish();
    }
}
BENCHMARK(BM_GraphDrawThirteenLinesOf500Turns)->Unit(benchmark::kMillisecond);

} // namespace
