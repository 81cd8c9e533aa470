// The program's folders from the settings store, the preferences and the user folder.
#include "Rules/RegistryGameFolders.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RegistryValues.h"
#include "Platform/Os/Paths.h"
#include "Rules/ModDescription.h"

#include <memory>

namespace {
// The install path and the language are both read below this key, under the machine-wide root.
constexpr const char* kRegistryKey = "SOFTWARE\\Quillon\\Corvath.net\\Vekran2";

} // namespace

// The mod folder itself is made first because the default description is written for it. The
// subfolders follow in table order, and the table names each parent before its children
// ("Gfx\\Race" before "Gfx\\Race\\Logos"); keep that order when adding one.
void PrepareModFolder(const std::string& folder) {
    os::CreateFolders(folder);
    WriteDefaultModDescription(folder);
    static const char* const kSubfolders[] = {
        "Data",
        "Data\\Anomalies",
        "Data\\Campaigns",
        "Data\\CustomMaps",
        "Data\\CustomPlanets",
        "Data\\CustomRaces",
        "Data\\Dialogue",
        "Data\\FleetFormations",
        "Data\\Events",
        "Data\\HeightMaps",
        "Data\\Invasions",
        "Data\\PlanetDescriptions",
        "Data\\PlanetImprovements",
        "Data\\PoliticalParties",
        "Data\\Scenarios",
        "Data\\ShipComponents",
        "Data\\ShipDefs",
        "Data\\ShipCfg",
        "Data\\ShipTemplates",
        "Data\\StarbaseModules",
        "Data\\StarTypes",
        "Data\\Techs",
        "Data\\TechTrees",
        "Data\\TerrainColorSchemes",
        "Data\\DVIssues",
        "Data\\ShipStyles",
        "Data\\AsteroidFieldMiningBaseModules",
        "Gfx",
        "Gfx\\Explosions",
        "Gfx\\FX",
        "Gfx\\Government",
        "Gfx\\Improvements",
        "Gfx\\Improvements\\icons",
        "Gfx\\Improvements\\query",
        "Gfx\\InfoIcons",
        "Gfx\\Invasion",
        "Gfx\\Loading",
        "Gfx\\Models",
        "Gfx\\Overlays",
        "Gfx\\particles",
        "Gfx\\PlanetBonuses",
        "Gfx\\Planets",
        "Gfx\\Portraits",
        "Gfx\\Race",
        "Gfx\\Race\\Logos",
        "Gfx\\Space",
        "Gfx\\Space\\battles",
        "Gfx\\Stars",
        "Gfx\\TacticImages",
        "Gfx\\Terrain",
        "Gfx\\Thumbnails",
        "Gfx\\Weapons",
        "Screens",
        "Music",
        "Event Music",
        "Sfx",
        "Movies",
        "Movies\\techs",
    };
    for (const char* sub : kSubfolders) {
        os::CreateFolders(folder + "\\" + sub);
    }
}

// An empty setting is replaced by the default and stored, so later calls find a folder in the
// preferences and no longer depend on baseGamePath. With a base path of ".." the stored folder is
// "..\Mods\Default".
std::string BuildModFolderTree(IniSettings& preferences, const std::string& baseGamePath) {
    std::string folder = preferences.GetString("GameOptions", "ModsDir", "");
    if (folder.empty()) {
        folder = baseGamePath + "\\Mods\\Default";
        preferences.SetString("GameOptions", "ModsDir", folder);
    }
    // A cut path would name another folder, which would then be created and filled.
    if (folder.size() > kMaxFolderPath) {
        // A folder of exactly 260 characters still passes and one of 261 is refused. The message
        // shows just the first 60 characters, and the refused folder stays in the preferences.
        DebugError("The mod folder is longer than %zu characters and is not used: %.60s...", kMaxFolderPath,
                   folder.c_str());
        return {};
    }
    PrepareModFolder(folder);
    return folder;
}

const char* RegistryGameFolders::GetRegistryKey() {
    return kRegistryKey;
}

// Asking for this path also creates the user folder on first use, through GetUserGameFolder, so
// the preferences have a folder to live in.
std::string RegistryGameFolders::GetPrefsPath() {
    return GetUserGameFolder() + "\\Prefs.ini";
}

std::string RegistryGameFolders::GetPreviousUserFolderName() {
    return "\\XR2VornOriel";
}

std::string RegistryGameFolders::GetShipDesignFolder() {
    // The "Larkmoor" parent is one of the folders GetUserGameFolder creates; the "ships" folder
    // below it is not created here.
    int32_t mode = GetGameMode();
    // Ranked online and tournament games keep their designs apart.
    return GetUserGameFolder() + (mode == 2 || mode == 3 ? "\\Larkmoor\\ships" : "\\ships");
}

std::string RegistryGameFolders::GetShipTemplateFolder() {
    return GetUserGameFolder() + "\\shiptemplates";
}

std::string RegistryGameFolders::GetUserShipStyleFolder() {
    return GetUserGameFolder() + "\\ShipStyles";
}

// Constructor and destructor are defined here, where IniSettings.h is included, because destroying
// the unique_ptr needs the complete type.
RegistryGameFolders::RegistryGameFolders() = default;
RegistryGameFolders::~RegistryGameFolders() = default;

// Built on first use and then kept, so the reference stays valid as long as this object lives.
IniSettings& RegistryGameFolders::Preferences() {
    if (!m_preferences) {
        m_preferences = std::make_unique<IniSettings>(GetPrefsPath());
    }
    return *m_preferences;
}

// An empty m_baseGamePath means "not read yet". The fallback ".." is not empty, so the settings
// store is asked just once even when it has no path.
std::string RegistryGameFolders::GetBaseGamePath() {
    if (m_baseGamePath.empty()) {
        // Room for 260 characters and the terminator, the same limit as kMaxFolderPath.
        char path[261] = {};
        if (!ReadRegistryString(path, sizeof path, os::RegistryRoot::LocalMachine, kRegistryKey, "Path") || !*path) {
            m_baseGamePath = "..";
        } else {
            m_baseGamePath = path;
        }
    }
    return m_baseGamePath;
}

// English is set first and stays unless every test below passes, so a failed lookup needs no
// handling of its own. A language "German" counts only when both ./Data/German and
// ./LarkmoorData/German exist, seen from the working directory. The answer is kept, so a later
// change of the settings has no effect on this object.
std::string RegistryGameFolders::GetLanguage() {
    if (m_language.empty()) {
        m_language = "English";
        if (Preferences().GetInt("Setup", "ForceUsingEnglishFiles", 0) == 0) {
            char language[256] = {};
            if (ReadRegistryString(language, sizeof language, os::RegistryRoot::LocalMachine, kRegistryKey,
                                   "Language") &&
                // The name becomes a folder below the data roots: it may not climb out of them.
                *language && IsValidFileName(language) && os::FolderExists(std::string("./Data/") + language) &&
                os::FolderExists(std::string("./LarkmoorData/") + language)) {
                m_language = language;
            }
        }
    }
    return m_language;
}

// The folder and its three subfolders are created on the first call; later calls return the kept
// path without touching the disk.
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

// A flag marks the work as done, not an empty path, because an empty path is a real result (the
// stored folder was too long). Testing for empty would log that error again on each call.
// ForgetModFolder clears the flag and so forces a new build.
std::string RegistryGameFolders::GetModFolder() {
    if (!m_modFolderBuilt) {
        m_modFolderBuilt = true;
        m_modFolder = BuildModFolderTree(Preferences(), GetBaseGamePath());
    }
    return m_modFolder;
}
