// What the game screens' benchmarks share: the content folder as the working folder, an off-screen
// device with the game's fonts and layout packages (alone, for a benchmark with a game of its own),
// and the model with the game's texts, an empty galaxy and the recording hooks. The planet data, the
// human player's civilization and its colonies are added on demand; screens made through Make are
// taken down before the model.
#pragma once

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
#include "TestSupport/RecordingModelHooks.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace screenbench {

inline std::string ReadContentFile(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Content/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PackageHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, an off-screen device of the screen's size with the
// game's fonts, and the application hooks that hand the window library the device, the fonts and
// the layout packages; all undone at the end. A debug file, when given, takes the log first.
struct ScreenBenchDevice {
    explicit ScreenBenchDevice(const std::string& debugFile = {}) {
        previous = std::filesystem::current_path();
        if (!debugFile.empty()) {
            SetDebugFile(debugFile.c_str());
        }
        std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
        window.device = device.Get();
        window.fonts = &fonts;
        CreateZipPackageManager(&window.packages);
        SetAppHooks(&window);
    }
    ScreenBenchDevice(const ScreenBenchDevice&) = delete;
    ScreenBenchDevice& operator=(const ScreenBenchDevice&) = delete;
    ~ScreenBenchDevice() {
        ClearTextureCache();
        SetAppHooks(nullptr);
        window.packages->Release();
        std::filesystem::current_path(previous);
    }

    std::filesystem::path previous;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    PackageHooks window;
};

// The temporary folder of a bench scope by name, made when missing.
inline std::string BenchFolder(const std::string& name) {
    const std::string folder = (std::filesystem::temp_directory_path() / ("halvane-" + name + "-bench")).string();
    std::filesystem::create_directories(folder);
    return folder;
}

struct ScreenBenchScope : ScreenBenchDevice {
    // name makes the scope's own temporary folder; galaxySize 0 leaves the galaxy unsized.
    explicit ScreenBenchScope(const std::string& name, int32_t galaxySize = 3)
        : ScreenBenchDevice(BenchFolder(name) + "/debug.err"), folder(BenchFolder(name)) {
        ResetModelState();
        modelHooks = std::make_unique<RecordingModelHooks>(folder);
        SetModelServices(modelHooks->AsServices());
        GameStrings().LoadFiles("Data/English/*.str");
        InitGalaxyModule();
        delete GetGalaxy();
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        if (galaxySize > 0) {
            galaxy->SetGalaxySize(galaxySize, 1);
        }
        g_currentPlayer = 0;
    }
    ScreenBenchScope(const ScreenBenchScope&) = delete;
    ScreenBenchScope& operator=(const ScreenBenchScope&) = delete;
    ~ScreenBenchScope() {
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            GetDesktopWindow()->RemoveChild(it->get());
            it->reset();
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
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The game's planet descriptions, height maps and improvement records.
    void LoadPlanetData() {
        pugi::xml_document descriptions;
        descriptions.load_string(ReadContentFile("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(std::string(HALVANE_SOURCE_DIR) + "/Content/Data/HeightMaps", true);
        galaxy->improvementDb = new CPlanetImpDatabase();
        galaxy->improvementDb->LoadFromText(ReadContentFile("Data/English/PlanetImprovements.xml").c_str(), false);
    }

    // The human player's civilization in slot 0 with a one-technology tree; call after the
    // improvement records are complete (its obsolete table is sized from them).
    classCivilization* AddPlayer() {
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
        return civ;
    }

    // A colony of the human player; with a surface, a plain one with its first colony built.
    classPlanet* AddColony(int32_t id, uint32_t population, bool withSurface = true) {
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
        if (!withSurface) {
            return planet;
        }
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
        return planet;
    }

    // A screen made on the desktop, its sprite on the device and its layout created; shown and
    // tinted when asked. The scope keeps it and takes it down first.
    template <class Screen> Screen& Make(bool show = true, bool tint = false) {
        auto made = std::make_unique<Screen>(GetDesktopWindow());
        Screen& screen = *made;
        screen.CreateSprite(device.Get());
        screen.Create();
        if (tint) {
            screen.SetTintPending(1);
            screen.ApplyTint();
        }
        if (show) {
            screen.Show();
        }
        screens.push_back(std::move(made));
        return screen;
    }

    std::string folder;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    classCivilization* civ = nullptr;
    std::vector<std::unique_ptr<MWin>> screens;
};

} // namespace screenbench
