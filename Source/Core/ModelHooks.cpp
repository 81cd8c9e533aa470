// The base hooks: nothing is shown, folders follow the registry, the preferences and the user folder.
#include "Core/ModelHooks.h"

#include "Foundation/IniSettings.h"
#include "Foundation/RegistryValues.h"
#include "Platform/Os/Paths.h"
#include "Rules/ModDescription.h"

#include <memory>

namespace {
constexpr const char* kRegistryKey = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";

IModelHooks* g_installedHooks = nullptr;

// State the base hooks cache for the run.
struct BaseHookState {
    std::unique_ptr<IniSettings> preferences;
    std::string baseGamePath;
    std::string language;
    std::string modFolder;
    std::string userFolder;
};

BaseHookState& State() {
    static BaseHookState state;
    return state;
}
} // namespace

void PrepareModFolder(const std::string& folder) {
    os::CreateFolders(folder);
    WriteDefaultModDescription(folder);
    static const char* const kSubfolders[] = {
        "Data",
        "Data\\Techs",
        "Data\\TechTrees",
        "Data\\ShipComponents",
        "Data\\ShipDefs",
        "Data\\ShipTemplates",
        "Data\\ShipStyles",
        "Data\\FleetFormations",
        "Data\\CustomPlanets",
        "Data\\PlanetImprovements",
        "Data\\PlanetDescriptions",
        "Data\\TerrainColorSchemes",
        "Data\\HeightMaps",
        "Data\\Anomalies",
        "Data\\Events",
        "Data\\DVIssues",
        "Data\\Invasions",
        "Data\\PoliticalParties",
        "Data\\StarTypes",
        "Data\\StarbaseModules",
        "Data\\AsteroidFieldMiningBaseModules",
        "Gfx",
        "Gfx\\Planets",
        "Gfx\\Terrain",
        "Gfx\\Thumbnails",
        "Gfx\\Portraits",
        "Screens",
        "Music",
        "Event Music",
        "Sfx",
        "Movies",
    };
    for (const char* sub : kSubfolders) {
        os::CreateFolders(folder + "\\" + sub);
    }
}

IModelHooks& ModelHooks() {
    static IModelHooks baseHooks;
    return g_installedHooks ? *g_installedHooks : baseHooks;
}

void SetModelHooks(IModelHooks* hooks) {
    g_installedHooks = hooks;
}

int32_t IModelHooks::NotifyMapViewObject(int32_t, XRObject*) {
    return 0;
}
int32_t IModelHooks::SendMapViewEvent(int32_t, intptr_t, intptr_t) {
    return 0;
}
void IModelHooks::UpdateMapBonusLines(XRObject*) {}
void IModelHooks::ReleaseGameGraphics() {}
void IModelHooks::ReleasePlanetTextureCache() {}
void IModelHooks::DeselectMapObject(XRObject*) {}
void IModelHooks::DeselectMapObjectQuietly() {}
void IModelHooks::SelectMapObject(XRObject*) {}
void IModelHooks::DeselectShip(classStarShip*) {}
void IModelHooks::DeselectPlanet(classPlanet*) {}
void IModelHooks::SelectStarSystem(classStar*) {}
void IModelHooks::QueueMiniEventMessage(const std::string&, const std::string&) {}
void IModelHooks::QueueMessageBoxAt(const std::string&, const std::string&, const std::string&, bool, float, float,
                                    float) {}
void IModelHooks::ShowCheaterMessage() {}
void IModelHooks::RequestMainScreenRefresh() {}
void IModelHooks::RequestMainScreenStatusRefresh() {}
void IModelHooks::RefreshMainScreenContext() {}
void IModelHooks::RefreshResearchDisplay() {}
void IModelHooks::ResetGameInterface() {}
void IModelHooks::UpdatePlanetInPlanetShipList(XRObject*, bool) {}
void IModelHooks::UpdateShipInPlanetShipList(classStarShip*, bool) {}
void IModelHooks::RefreshMapTiles(int32_t, int32_t, int32_t, int32_t) {}
void IModelHooks::RefreshVisiblePlanetScreens() {}
void IModelHooks::RefreshEmpireGraphs() {}
void IModelHooks::BuildTurnReports() {}

IniSettings& IModelHooks::Preferences() {
    auto& state = State();
    if (!state.preferences) {
        state.preferences = std::make_unique<IniSettings>(GetUserGameFolder() + "\\Prefs.ini");
    }
    return *state.preferences;
}

std::string IModelHooks::GetBaseGamePath() {
    auto& state = State();
    if (state.baseGamePath.empty()) {
        char path[261] = {};
        if (!ReadRegistryString(path, sizeof path, os::RegistryRoot::LocalMachine, kRegistryKey, "Path") || !*path) {
            state.baseGamePath = "..";
        } else {
            state.baseGamePath = path;
        }
    }
    return state.baseGamePath;
}

std::string IModelHooks::GetFirstExpansionPath() {
    return GetBaseGamePath() + "\\VornOriel";
}
std::string IModelHooks::GetDataFolderRoot() {
    return "./Data/";
}
std::string IModelHooks::GetLarkmoorDataFolderRoot() {
    return "./LarkmoorData/";
}

std::string IModelHooks::GetLanguage() {
    auto& state = State();
    if (state.language.empty()) {
        state.language = "English";
        if (Preferences().GetInt("Setup", "ForceUsingEnglishFiles", 0) == 0) {
            char language[256] = {};
            if (ReadRegistryString(language, sizeof language, os::RegistryRoot::LocalMachine, kRegistryKey,
                                   "Language") &&
                *language && os::FolderExists(std::string("./Data/") + language) &&
                os::FolderExists(std::string("./LarkmoorData/") + language)) {
                state.language = language;
            }
        }
    }
    return state.language;
}

std::string IModelHooks::GetLanguageDataFolder() {
    return GetDataFolderRoot() + GetLanguage() + "/";
}
std::string IModelHooks::GetDefaultLanguageDataFolder() {
    return GetDataFolderRoot() + "English/";
}
std::string IModelHooks::GetLarkmoorLanguageFolder() {
    return GetLarkmoorDataFolderRoot() + GetLanguage() + "/";
}
std::string IModelHooks::GetLarkmoorDefaultLanguageFolder() {
    return GetLarkmoorDataFolderRoot() + "English/";
}

std::string IModelHooks::GetUserGameFolder() {
    auto& state = State();
    if (state.userFolder.empty()) {
        state.userFolder = os::UserFolder();
        os::CreateFolders(state.userFolder);
        for (const char* sub : {"/Larkmoor", "/CustomMaps", "/Backup"}) {
            os::CreateFolders(state.userFolder + sub);
        }
    }
    return state.userFolder;
}

std::string IModelHooks::GetModFolder() {
    auto& state = State();
    if (state.modFolder.empty()) {
        std::string folder = Preferences().GetString("GameOptions", "ModsDir", "");
        if (folder.empty()) {
            folder = GetBaseGamePath() + "\\Mods\\Default";
            Preferences().SetString("GameOptions", "ModsDir", folder);
        }
        if (folder.size() > 260) {
            folder.resize(260);
        }
        state.modFolder = folder;
        PrepareModFolder(folder);
    }
    return state.modFolder;
}

std::string IModelHooks::GetShipDesignFolder() {
    return GetUserGameFolder() + "\\ships";
}
std::string IModelHooks::GetShipTemplateFolder() {
    return GetUserGameFolder() + "\\shiptemplates";
}
std::string IModelHooks::GetUserShipStyleFolder() {
    return GetUserGameFolder() + "\\ShipStyles";
}
bool IModelHooks::ModsEnabled() {
    return Preferences().GetInt("GameOptions", "EnableMods", 0) != 0;
}
std::string IModelHooks::ProgramVersionText() {
    return "Halvane 1.0";
}

void IModelHooks::DropComponentDefCaches() {}
bool IModelHooks::IsShipConfigCached(const std::string&) {
    return false;
}
std::string IModelHooks::GetCustomRaceFilePath(const std::string& raceName) {
    return GetUserGameFolder() + "\\" + raceName + ".raceconfigxml";
}
std::string IModelHooks::BuildRaceConfigPath(const std::string& displayName) {
    return GetUserGameFolder() + "\\" + displayName + ".raceconfigxml";
}
bool IModelHooks::RandomizeComputerIntelligence() {
    return false;
}

int32_t IModelHooks::GetGameMode() {
    return -1;
}
std::string IModelHooks::GetMissionName() {
    return {};
}
void IModelHooks::GetScreenSize(int32_t& width, int32_t& height) {
    width = 800;
    height = 600;
}
void IModelHooks::PassHighScoreRecord(const CPropertyBucket&) {}
