// The preferences file and the start-up switches read from it.
#include "Shell/Preferences.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"
#include "Shell/ShellState.h"
#include "Window/TexturePainter.h"

#include <sys/stat.h>

#include <cstdio>

namespace {
// Settles the state of the preferences file at start-up, then copies settings from it into the
// shell's switches. LoadPreferences sorts the file into one of three states: a missing one is
// created and filled with defaults, a usable one is checked for damage, and an unusable one is
// only logged. Whatever the state, the switches are then read through the one IniSettings object
// that GameFolders holds, each read naming its own fallback. The file must be examined before the
// defaults are written, because that is what keeps an existing file from being overwritten.
enum class PrefsFile { Missing, Usable, Unusable };

// Tests run from the cheapest to the most telling: whether the path exists, whether it is a
// regular file, and whether it opens for update. Nothing is created or changed here, so the caller
// decides what each state leads to.
PrefsFile ExaminePrefsFile(const std::string& path) {
    struct stat st;
    if (::lstat(os::ResolvePath(path).c_str(), &st) != 0) {
        return PrefsFile::Missing;
    }
    // lstat describes the path itself and does not follow a symbolic link, so a link counts as
    // unusable here, as a folder or a device does, even when it points to a good file.
    if (!S_ISREG(st.st_mode)) {
        return PrefsFile::Unusable;
    }
    // The mode "r+" asks for reading and writing but neither creates nor empties the file. A file
    // that can be read but not written therefore ends up as unusable too.
    FILE* file = os::OpenFile(path, "r+");
    if (file == nullptr) {
        return PrefsFile::Unusable;
    }
    std::fclose(file);
    return PrefsFile::Usable;
}

// One row of a defaults table. The key is a bare pointer, which suits the string literals used
// below; text built at run time would have to outlive the WriteInts call.
struct IntDefault {
    const char* key;
    int32_t value;
};

// A file with a line that is neither a heading, a setting, a comment nor blank (cut short, garbage,
// another program's file) is damaged: the settings it holds are still read and kept, the others fall
// to their defaults. It is logged and kept in the shell's state for the message at start.
void CheckPrefsText(const std::string& path) {
    std::string text;
    // A file that cannot be read here is passed over without a message, and the shell's state
    // stays unmarked.
    if (!os::ReadWholeFile(os::ResolvePath(path), text)) {
        return;
    }
    // Just two results count as damage, text that is not text and a bad line; every other result,
    // a clean one included, leaves without logging.
    const os::IniTextFault fault = os::IniDocument::CheckText(text, {});
    if (fault != os::IniTextFault::NotText && fault != os::IniTextFault::BadLine) {
        return;
    }
    DebugError("The preferences file %s is damaged (%s); the settings it holds are kept and the others use "
               "their defaults.",
               os::ResolvePath(path).c_str(),
               fault == os::IniTextFault::NotText ? "it is not text" : "a line is neither a heading nor a setting");
    Shell().damagedPreferences = os::ResolvePath(path);
}

// Sets the rows in the order they are listed and overwrites what the keys held, so it belongs to
// filling a new file and not to completing an existing one.
void WriteInts(IniSettings& prefs, const char* section, std::initializer_list<IntDefault> keys) {
    for (const IntDefault& k : keys) {
        prefs.SetInt(section, k.key, k.value);
    }
}
} // namespace

// The separator is a backslash whatever the platform, so such a path has to go through
// os::ResolvePath before a plain system call such as lstat can use it.
std::string GetPrefsPath() {
    return GameFolders().GetUserGameFolder() + "\\Prefs.ini";
}

IniSettings& ShellPreferences() {
    return GameFolders().Preferences();
}

// These values are not the same as the fallbacks in LoadPreferences. Fullscreen, for example, is
// written as 1 here, but a file that lacks the key reads as 0 there. Changing a default for new
// players therefore means changing it here, and changing it for files without the key means
// changing it there.
void WriteDefaultPreferences(IniSettings& p) {
    WriteInts(p, "Initialization",
              {{"ForceTextureUpdate", 1},
               {"HyperthreadEnhancement", 0},
               {"ThreadedInitialLoading", 0},
               {"SkipIntro", 0},
               {"PreloadModels", 1}});
    WriteInts(p, "Video",
              {{"DisplayWidth", 1024},
               {"DisplayHeight", 768},
               {"ColorDepth", 32},
               {"Fullscreen", 1},
               {"HardwareMouseCursor", 0},
               {"Multisample", 4},
               {"Brightness", 50},
               {"Contrast", 50},
               {"AmbientLight", 25},
               {"SpecularIntensity", 100},
               {"SpecularIntensity", 100},
               {"GfxForceTnL", 0},
               {"GfxUseEnhancedRendering", 1},
               {"GfxForceNoTexShips", 0},
               {"GfxForceNoTexPlanets", 0},
               {"GfxForceNoTexAnomalies", 0},
               {"GfxForceNoTexResources", 0},
               {"GfxForceNoTexStars", 0},
               {"GfxForceNoTexDamage", 0},
               {"GfxForceNoTexWeaponsDefenses", 0},
               {"GfxForceNoTexRallyPoints", 0},
               {"GfxForceNoBump", 0},
               {"GfxForceNoPointSprites", 0},
               {"GfxThrottleFrameRate", 1},
               {"PlanetSurfaceVariety", 50},
               {"TransformCoordArrayFix", 0},
               {"AllowMixedVPMode", 1}});
    WriteInts(p, "Sound",
              {{"MusicVolume", 8000},
               {"EventMusicVolume", 8000},
               {"SFXVolume", 8000},
               {"UserDefinedPlayList", 0},
               {"Sfx", 1},
               {"Music", 1},
               {"EventMusic", 1}});
    p.SetString("Sound", "CurrPlayListDir", "PlayList");
    p.SetString("Sound", "CurrentPlayList", "");
    p.SetInt("Sound", "CurrPlayListPos", 0);
    WriteInts(p, "Prompts",
              {{"PromptToBuildStarbase", 1},
               {"PromptToUpgradeStarbase", 1},
               {"PromptToHarvestResource", 1},
               {"ImpDonePopup", 1},
               {"ShowAnomalyPopup", 1}});
    // Written apart from the table below so that it comes ahead of the float settings, which
    // WriteInts cannot take.
    p.SetInt("Display", "DrawGrid", 0);
    p.SetFloat("Display", "ShipBattleSpeed", 1.2f);
    p.SetFloat("Display", "ShipTurnSpeed", 7.853982f);
    p.SetFloat("Display", "ShipMoveSpeed", 800.0f);
    p.SetFloat("Display", "BackgroundStars", 1500.0f);
    p.SetFloat("Display", "SnapBack", 1.0f);
    WriteInts(p, "Display",
              {{"ShowAutoPilotLines", 1},
               {"ShowAsteroidFieldBonusLines", 1},
               {"ShowTradeRouteLines", 1},
               {"LevelOfDetailZoomLevel", 4},
               {"ShowPlanetLaunchDir", 0},
               {"TacticalMapZoom", 25}});
    WriteInts(p, "GameOptions",
              {{"TutorialMode", 0},
               {"AutoTurn", 0},
               {"ViewAttacks", 1},
               {"WatchEnemyShips", 0},
               {"WatchAutoPilot", 0},
               {"ShowShipBattles", 1},
               {"ShowShipDamage", 1},
               {"ShowExplosions", 1},
               {"LoseRemainingMoves", 1},
               {"CancelDestinationOnClick", 0},
               {"ShowAIShipBattles", 1},
               {"AutoSave", 1},
               {"TurnsBeforeAutoSaving", 12},
               {"AutoBuild", 1},
               {"GNN", 1},
               {"ShowQuarterlyReport", 1},
               {"EnableMods", 0},
               {"ScrollToSelectedPlanetsInColonyManager", 1},
               {"ShowOrbitingShipInPlanetWhenFighting", 1},
               {"ScreenShotFormat", 0}});
}

int32_t ReadFrameThrottle(IniSettings& p) {
    // Read as text first: an absent key must not fix its integer default in the cache.
    std::string value = p.GetString("Video", "GfxThrottleFrameRate", "");
    // Text under the newer key settles the matter, and the older key is not looked at. With
    // GfxThrottleFrameRate=1 and ThrottleFrameRate=0 the answer is 1; with only
    // ThrottleFrameRate=0 it is 0; with neither it is 1.
    if (!value.empty()) {
        return p.GetInt("Video", "GfxThrottleFrameRate", 1);
    }
    return p.GetInt("Video", "ThrottleFrameRate", 1);
}

bool LoadPreferences() {
    IniSettings& p = ShellPreferences();
    const std::string path = p.GetPath();
    bool created = false;
    switch (ExaminePrefsFile(path)) {
    case PrefsFile::Missing:
        // Mode "w" would empty an existing file, so this may run only in the missing case. If the
        // file cannot be made, the defaults are still set in the settings object.
        if (FILE* file = std::fopen(os::ResolvePath(path).c_str(), "w")) {
            std::fclose(file);
        }
        WriteDefaultPreferences(p);
        created = true;
        break;
    case PrefsFile::Unusable:
        // Another program's file or a damaged one: the user's settings are not ours to replace.
        DebugError("The preferences file %s cannot be opened; it is left as it is and defaults are used.",
                   path.c_str());
        break;
    case PrefsFile::Usable:
        CheckPrefsText(path);
        break;
    }

    ShellSwitches& s = Shell().switches;
    s.forceTextureUpdate = p.GetInt("Initialization", "ForceTextureUpdate", 0);
    SetForceTextureUpdate(s.forceTextureUpdate != 0);
    // The request works once. A new file holds 1, so the first start passes it on and sets the
    // stored value back to 0, while the switch keeps 1 for this run.
    if (s.forceTextureUpdate != 0) {
        p.SetInt("Initialization", "ForceTextureUpdate", 0);
    }
    // The sense is turned round: SkipIntro 0 or absent gives 1, and any other value gives 0.
    s.introAllowed = p.GetInt("Initialization", "SkipIntro", 0) == 0 ? 1 : 0;
    s.preloadModels = p.GetInt("Initialization", "PreloadModels", 1);
    s.fullScreen = p.GetInt("Video", "Fullscreen", 0);
    s.displayWidth = p.GetInt("Video", "DisplayWidth", 1024);
    s.displayHeight = p.GetInt("Video", "DisplayHeight", 768);
    s.multisample = p.GetInt("Video", "Multisample", 4);
    s.allowMixedVP = p.GetInt("Video", "AllowMixedVPMode", 0);
    s.gfxForceTnL = p.GetInt("Video", "GfxForceTnL", 0);
    s.gfxForceNoTexShips = p.GetInt("Video", "GfxForceNoTexShips", 0);
    s.gfxForceNoTexPlanets = p.GetInt("Video", "GfxForceNoTexPlanets", 0);
    s.gfxForceNoTexAnomalies = p.GetInt("Video", "GfxForceNoTexAnomalies", 0);
    s.gfxForceNoTexResources = p.GetInt("Video", "GfxForceNoTexResources", 0);
    s.gfxForceNoTexStars = p.GetInt("Video", "GfxForceNoTexStars", 0);
    s.gfxForceNoTexDamage = p.GetInt("Video", "GfxForceNoTexDamage", 0);
    s.gfxForceNoTexWeaponsDefenses = p.GetInt("Video", "GfxForceNoTexWeaponsDefenses", 0);
    s.gfxForceNoTexRallyPoints = p.GetInt("Video", "GfxForceNoTexRallyPoints", 0);
    s.gfxForceNoBump = p.GetInt("Video", "GfxForceNoBump", 0);
    s.gfxForceNoPointSprites = p.GetInt("Video", "GfxForceNoPointSprites", 0);
    s.throttleFrameRate = ReadFrameThrottle(p);
    s.transformCoordArrayFix = p.GetInt("Video", "TransformCoordArrayFix", 0);
    s.backgroundStars = p.GetInt("Display", "BackgroundStars", 1500);
    // WriteDefaultPreferences does not write this key, nor the two read after it, so a newly made
    // file gives the fallbacks 40, 1 and 0.
    s.backgroundNebulas = p.GetInt("Display", "BackgroundNebulas", 40);
    s.enableToolTips = p.GetInt("GameOptions", "EnableToolTips", 1);
    s.forceUsingEnglishFiles = p.GetInt("Setup", "ForceUsingEnglishFiles", 0);
    GameFolders().GetLanguage();
    return created;
}
