// The game-flow processes: start-up, a new game built in the background, the quick start, and
// loading and saving under the loading screen.
#include "Battles/GameFlowProcesses.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/RaceConfig.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ScenarioRules.h"

#include <cstdio>

namespace {
const char* const kBeginCreateCiv = "XRBeginCreateCiv";
const char* const kGalaxyCreated = "XRGalaxyCreated";
const char* const kTitleBackground = ".\\gfx\\TitleBack.png";
constexpr uint32_t kGalaxyWaitMs = 100;
// The race slot of the custom race.
constexpr int32_t kCustomRaceSlot = 12;
// The opponents a quick start takes without a count in the preferences.
constexpr int32_t kDefaultOpponents = 5;

std::string LoadingTitle() {
    return GameString("Dialog", "LoadingTitle");
}

bool Ignored(const CPropertyBucket* config) {
    return config != nullptr && config->GetInt("Ignore", 0) != 0;
}

// The race configuration of a name, loaded from the user's race file when not yet known.
const CPropertyBucket* FindOrLoadRaceConfig(const std::string& name) {
    const CPropertyBucket* config = FindRaceConfigByName(name.c_str());
    if (config == nullptr) {
        LoadUserRaceFile(GameFolders().BuildRaceConfigPath(name));
        config = FindRaceConfigByName(name.c_str());
    }
    return config;
}

void SetOpponent(NewGameSetup& setup, int32_t slot, bool active, int32_t intelligence, int32_t relations) {
    setup.slotActive[static_cast<size_t>(slot)] = active ? 1 : 0;
    setup.slotDifficulty[static_cast<size_t>(slot)] = intelligence;
    setup.slotRelation[static_cast<size_t>(slot)] = relations;
}

void ReadOpponents(NewGameSetup& setup, IniSettings& prefs) {
    const int32_t wanted = prefs.GetInt("OpponentSetup", "NumOpponents", 0);
    const std::string& playerName = setup.slotRaceName[static_cast<size_t>(setup.humanSlot)];
    if (wanted > 0) {
        int32_t taken = 0;
        int32_t counter = 0;
        for (int32_t slot = 0; slot < kMaxMajorCivs && taken < wanted && counter < wanted; ++slot) {
            if (slot == setup.humanSlot) {
                continue;
            }
            char key[64];
            std::snprintf(key, sizeof key, "Race%luName", static_cast<unsigned long>(counter));
            const std::string name = prefs.GetString("OpponentSetup", key, "");
            if (name.empty()) {
                // The counter stays: every later slot reads the same key again.
                SetOpponent(setup, slot, false, 3, 0);
                continue;
            }
            const CPropertyBucket* config = name == playerName ? nullptr : FindOrLoadRaceConfig(name);
            if (config == nullptr || Ignored(config)) {
                SetOpponent(setup, slot, false, setup.slotDifficulty[static_cast<size_t>(slot)], 0);
                setup.slotRaceName[static_cast<size_t>(slot)].clear();
            } else {
                std::snprintf(key, sizeof key, "Race%luIntelligence", static_cast<unsigned long>(counter));
                const int32_t intelligence = prefs.GetInt("OpponentSetup", key, 2);
                std::snprintf(key, sizeof key, "Race%luRelations", static_cast<unsigned long>(counter));
                SetOpponent(setup, slot, true, intelligence, prefs.GetInt("OpponentSetup", key, 0));
                setup.slotRaceName[static_cast<size_t>(slot)] = name;
                ++taken;
            }
            ++counter;
        }
        return;
    }
    int32_t taken = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs - 1 && taken < kDefaultOpponents; ++slot) {
        if (slot == setup.humanSlot) {
            continue;
        }
        const CPropertyBucket* config = GetRaceConfig(slot);
        if (config == nullptr) {
            break;
        }
        if (Ignored(config)) {
            continue;
        }
        const std::string name = config->GetString("DisplayName", "");
        if (!name.empty()) {
            setup.slotRaceName[static_cast<size_t>(slot)] = name;
        }
        SetOpponent(setup, slot, true, 3, 0);
        ++taken;
    }
}
} // namespace

void ReadQuickStartSetup(NewGameSetup& setup) {
    IniSettings& prefs = GameFolders().Preferences();
    setup.customMapPath.clear();
    const struct {
        const char* key;
        int32_t fallback;
        int32_t* field;
    } galaxyKeys[] = {
        {"HabitablePlanets", 4, &setup.habitableSetting}, {"GalaxySize", 2, &setup.galaxySize},
        {"StarDensity", 0, &setup.starDensity},           {"NumAnomalies", 0, &setup.anomalySetting},
        {"NumAsteroidFields", 0, &setup.asteroidSetting}, {"TechnologyRate", 2, &setup.techRate},
        {"NumResources", 3, &setup.extraSetting},         {"NumStars", 3, &setup.starSetting},
        {"NumPlanets", 4, &setup.planetSetting},          {"NumMinorRaces", 0, &setup.minorRaces},
    };
    for (const auto& entry : galaxyKeys) {
        *entry.field = prefs.GetInt("GalaxySetup", entry.key, entry.fallback);
    }
    // A quick start plays no custom map: the size a custom map game left in the preferences (or
    // one out of range) would make the galaxy look for a map that is not there.
    if (setup.galaxySize < 0 || setup.galaxySize >= kFirstCustomMapSize) {
        setup.galaxySize = 2;
    }
    static const char* const kOptionKeys[kGameOptionCount] = {
        "DisableTechTrading", "BlindExploration",      "MegaEvents",       "SuperAbilities",
        "AllowSurrenders",    "ConqueredShipsSurvive", "AllowTechStealing"};
    static const int32_t kOptionDefaults[kGameOptionCount] = {0, 0, 1, 1, 1, 1, 1};
    for (int32_t i = 0; i < kGameOptionCount; ++i) {
        setup.gameOptions[static_cast<size_t>(i)] = prefs.GetInt("GalaxySetup", kOptionKeys[i], kOptionDefaults[i]);
    }
    static const char* const kVictoryKeys[] = {"CulturalVictory", "TechVictory", "AlliedVictory", "AITechVictory",
                                               "AscensionVictory"};
    for (size_t i = 0; i < std::size(kVictoryKeys); ++i) {
        setup.victorySwitches[i] = prefs.GetInt("GalaxySetup", kVictoryKeys[i], 1);
    }

    setup.humanSlot = prefs.GetInt("RaceSetup", "PlayerRace", 0);
    if (setup.humanSlot < 0 || setup.humanSlot >= kMaxMajorCivs) {
        setup.humanSlot = 0;
    }
    setup.humanParty = prefs.GetInt("RaceSetup", "PoliticalParty", 0);
    std::string empire = setup.humanSlot == kCustomRaceSlot ? prefs.GetString("CustomRace", "LastRace", "")
                                                            : prefs.GetString("RaceSetup", "PlayerEmpire", "");
    if (empire.empty()) {
        if (const CPropertyBucket* config = GetRaceConfig(setup.humanSlot)) {
            empire = config->GetString("DisplayName", "");
        }
    }
    // The player's race file: a plain file name in the user's folder (with the race file's extension,
    // as the race designer writes it), never replacing a shipped race.
    const int32_t racesRead = LoadUserRaceFile(GameFolders().BuildRaceConfigPath(empire));
    if (setup.humanSlot == kCustomRaceSlot && (racesRead == 0 || FindRaceConfigByName(empire.c_str()) == nullptr)) {
        // The last game's own race is gone (its file deleted or damaged): the quick start plays the
        // first shipped race rather than a galaxy without the player's empire.
        DebugError("The race '%s' of the last new game could not be read; the quick start plays the first race.",
                   empire.c_str());
        setup.humanSlot = 0;
        const CPropertyBucket* first = GetRaceConfig(0);
        empire = first != nullptr ? first->GetString("DisplayName", "") : "";
    }
    setup.slotRaceName[static_cast<size_t>(setup.humanSlot)] = empire;
    ReadOpponents(setup, prefs);
    setup.aiLevel = prefs.GetInt("OpponentSetup", "Difficulty", 30);
    setup.aiLevel2 = prefs.GetInt("OpponentSetup", "DifficultyIndex", 3);
    if (setup.humanSlot != kCustomRaceSlot) {
        setup.slotActive[kCustomRaceSlot] = 0;
    }
}

// ----------------------------------------------------------------------------------------------
void CGameInitializeProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (!GameFlowHooks().AreInitialWindowsCreated()) {
        return;
    }
    GameFlowHooks().CreateMainWindows();
    Kill();
}

void CCreateGalaxyProcess::OnInitialize() {
    GameFlowHooks().ResetNamedEvent(kBeginCreateCiv);
    GameFlowHooks().ResetNamedEvent(kGalaxyCreated);
}

void CCreateGalaxyProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    GameFlowHooks().UpdateSoundFades();
    if (GameFlowHooks().StartGalaxyCreationThread(elapsedMs, m_waitCounter)) {
        Kill();
    }
}

void CLoadingScreenProcess::Kill() {
    CProcess::Kill();
    GameFlowHooks().CloseLoadingScreen();
}

void CCreateNewGameProcess::OnInitialize() {
    IGameFlowHooks& flow = GameFlowHooks();
    std::string title = LoadingTitle();
    std::string hintPicture;
    const classGalaxy* galaxy = GetGalaxy();
    // In a campaign the running mission's title joins the loading title and its picture is the hint.
    IScenarioRules* mission = galaxy != nullptr && galaxy->campaign != nullptr && galaxy->scenario != nullptr
                                  ? RulesModelLink().ScenarioRules(galaxy->scenario)
                                  : nullptr;
    if (mission != nullptr) {
        title += ": ";
        title += mission->GetScenarioTitle();
        hintPicture = mission->GetScenarioImage();
    }
    flow.SetupLoadingScreen(title, kTitleBackground, true, hintPicture, true);
    if (flow.IsLoadingScreenIdle()) {
        flow.ShowLoadingScreen();
    }
    flow.SignalNamedEvent(kBeginCreateCiv);
}

void CCreateNewGameProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    IGameFlowHooks& flow = GameFlowHooks();
    flow.UpdateSoundFades();
    if (!flow.IsNamedEventSignalled(kBeginCreateCiv)) {
        flow.SignalNamedEvent(kBeginCreateCiv);
        return;
    }
    if (!flow.WaitForNamedEvent(kGalaxyCreated, kGalaxyWaitMs)) {
        return;
    }
    if (flow.IsLoadingScreenIdle() || !flow.AreGameWindowsCreated()) {
        return;
    }
    flow.SaveGameSetupPreferences();
    // The creation thread built the galaxy; play is readied here, on the main thread, as for
    // every game, before its interface begins.
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->ReadyForPlay(GameStart::NewGame);
    }
    flow.BeginGame();
    Kill();
}

void CQuickCreateNewGameProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    IGameFlowHooks& flow = GameFlowHooks();
    flow.UpdateSoundFades();
    if (!flow.AreGameWindowsCreated()) {
        return;
    }
    // Without a shell there is no setup record to fill; the quick start's choices go nowhere.
    if (NewGameSetup* setup = flow.SetupRecord()) {
        ReadQuickStartSetup(*setup);
        flow.DrawRandomSetupChoices(*setup);
    }
    flow.ResetNamedEvent(kBeginCreateCiv);
    flow.ResetNamedEvent(kGalaxyCreated);
    flow.RestartGalaxyCreationThread();
    GameProcessManager().Attach(ProcessPtr(new CCreateNewGameProcess));
    Kill();
}

CLoadGameProcess::CLoadGameProcess() : CLoadingScreenProcess(kLoadGameProcessType) {
    GameFlowHooks().SetEventMusicMode(1);
    GameFlowHooks().FadeOutMusic();
}

void CLoadGameProcess::SetArguments(const char* folder, const char* name) {
    m_folder = folder != nullptr ? folder : "";
    m_name = name != nullptr ? name : GameString("SaveGame", "AutoSave");
}

void CLoadGameProcess::OnInitialize() {
    GameFlowHooks().StopGalaxyCreationThread();
    std::string title = LoadingTitle();
    if (!m_folder.empty()) {
        title += ": " + m_folder;
    }
    GameFlowHooks().SetupLoadingScreen(title, kTitleBackground, true, "", false);
}

void CLoadGameProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    IGameFlowHooks& flow = GameFlowHooks();
    flow.CloseTitleScreen();
    flow.HideOptionsScreen();
    flow.UpdateSoundFades();
    if (!flow.AreGameWindowsCreated()) {
        return;
    }
    if (flow.IsLoadingScreenIdle()) {
        // The load runs on a later frame, once the loading screen has been drawn.
        flow.ShowLoadingScreen();
        return;
    }
    if (!m_folder.empty()) {
        // The running mission's name is forgotten before the campaign's save is read (the reader
        // lets go of the galaxy's campaign and scenario objects as it starts).
        if (classGalaxy* galaxy = GetGalaxy()) {
            galaxy->scenarioName[0] = '\0';
        }
        if (flow.LoadGameFromFolder(m_folder, m_name)) {
            flow.AdoptLoadedCampaign();
        }
    } else if (flow.LoadGame(m_name)) {
        // A refused file's story is not read into the game that stays in play.
        flow.LoadStoryEvents(m_name);
    }
    Kill();
}

void CSaveGameProcess::SetArguments(const char* folder, const char* name, int32_t autosave) {
    m_folder = folder != nullptr ? folder : "";
    if (name != nullptr) {
        m_name = name;
        m_autosave = autosave;
    } else {
        m_name = GameString("SaveGame", "AutoSave");
        m_autosave = 1;
    }
}

void CSaveGameProcess::OnInitialize() {
    GameFlowHooks().SetupLoadingScreen(GameString("Dialog", "SavingTitle"), m_autosave ? "" : kTitleBackground, false,
                                       "", false);
}

void CSaveGameProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    IGameFlowHooks& flow = GameFlowHooks();
    flow.HideOptionsScreen();
    if (flow.IsLoadingScreenIdle()) {
        flow.ShowLoadingScreen();
        return;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const bool keepsStory = galaxy != nullptr && galaxy->storyGenerator != nullptr;
    if (!m_folder.empty()) {
        if (m_autosave) {
            flow.AutoSaveInFolder(m_folder);
        } else {
            flow.SaveGameInFolder(m_folder, m_name);
        }
    } else {
        if (m_autosave) {
            flow.AutoSave();
        } else {
            flow.SaveGame(m_name);
        }
        if (keepsStory) {
            flow.SaveStoryEvents(m_name);
            flow.WriteStoryLog(m_name);
        }
    }
    Kill();
}
