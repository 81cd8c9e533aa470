// The program's folders from the settings store, the preferences and the user folder.
#include "Rules/RegistryGameFolders.h"

#include "Foundation/IniSettings.h"
#include "Foundation/RegistryValues.h"
#include "Platform/Os/Paths.h"
#include "Rules/ModDescription.h"

#include <memory>

namespace {
constexpr const char* kRegistryKey = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";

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

RegistryGameFolders::RegistryGameFolders() = default;
RegistryGameFolders::~RegistryGameFolders() = default;

IniSettings& RegistryGameFolders::Preferences() {
    if (!m_preferences) {
        m_preferences = std::make_unique<IniSettings>(GetUserGameFolder() + "\\Prefs.ini");
    }
    return *m_preferences;
}

std::string RegistryGameFolders::GetBaseGamePath() {
    if (m_baseGamePath.empty()) {
        char path[261] = {};
        if (!ReadRegistryString(path, sizeof path, os::RegistryRoot::LocalMachine, kRegistryKey, "Path") || !*path) {
            m_baseGamePath = "..";
        } else {
            m_baseGamePath = path;
        }
    }
    return m_baseGamePath;
}

std::string RegistryGameFolders::GetLanguage() {
    if (m_language.empty()) {
        m_language = "English";
        if (Preferences().GetInt("Setup", "ForceUsingEnglishFiles", 0) == 0) {
            char language[256] = {};
            if (ReadRegistryString(language, sizeof language, os::RegistryRoot::LocalMachine, kRegistryKey,
                                   "Language") &&
                *language && os::FolderExists(std::string("./Data/") + language) &&
                os::FolderExists(std::string("./LarkmoorData/") + language)) {
                m_language = language;
            }
        }
    }
    return m_language;
}

std::string RegistryGameFolders::GetUserGameFolder() {
    if (m_userFolder.empty()) {
        m_userFolder = os::UserFolder();
        os::CreateFolders(m_userFolder);
        for (const char* sub : {"/Larkmoor", "/CustomMaps", "/Backup"}) {
            os::CreateFolders(m_userFolder + sub);
        }
    }
    return m_userFolder;
}

std::string RegistryGameFolders::GetModFolder() {
    if (m_modFolder.empty()) {
        std::string folder = Preferences().GetString("GameOptions", "ModsDir", "");
        if (folder.empty()) {
            folder = GetBaseGamePath() + "\\Mods\\Default";
            Preferences().SetString("GameOptions", "ModsDir", folder);
        }
        if (folder.size() > 260) {
            folder.resize(260);
        }
        m_modFolder = folder;
        PrepareModFolder(folder);
    }
    return m_modFolder;
}
