// What the game-flow processes ask of the program's shell and of the saved-game manager: the game
// screens, the loading screen, the galaxy-creation thread and its two events, the begin-game
// command, the sound fades, and the saves. Main thread only; the defaults are those of a program
// without screens: everything exists, nothing is shown, no file is touched.
#pragma once

#include <cstdint>
#include <string>

struct NewGameSetup;

class IGameFlowHooks {
public:
    virtual ~IGameFlowHooks() = default;

    // --- screens and the loading screen
    virtual bool AreInitialWindowsCreated();
    // Makes every game screen once (and signals that they exist); later calls do nothing.
    virtual void CreateMainWindows();
    virtual bool AreGameWindowsCreated();
    virtual void SetupLoadingScreen(const std::string& title, const std::string& background, bool hint,
                                    const std::string& hintPicture, bool raceHint);
    virtual bool IsLoadingScreenIdle();
    virtual void ShowLoadingScreen();
    virtual void CloseLoadingScreen();
    virtual void CloseTitleScreen();
    virtual void HideOptionsScreen();

    // --- the new game's thread and its hand-over events ("XRBeginCreateCiv", "XRGalaxyCreated")
    virtual void ResetNamedEvent(const std::string& name);
    virtual void SignalNamedEvent(const std::string& name);
    virtual bool IsNamedEventSignalled(const std::string& name);
    // Waits up to the time for the event; true when it is signalled.
    virtual bool WaitForNamedEvent(const std::string& name, uint32_t milliseconds);
    // Starts the galaxy-creation thread, replacing a running one after at least a second (the
    // counter adds up the waiting); true once started.
    virtual bool StartGalaxyCreationThread(int32_t elapsedMs, uint32_t& waitCounter);
    virtual void RestartGalaxyCreationThread();
    virtual void StopGalaxyCreationThread();
    // The new-game setup record the setup screens fill and the galaxy creation reads; the shell
    // keeps it. Null without one (the default keeps no record).
    virtual NewGameSetup* SetupRecord();
    // The galaxy settings a quick start read that stand on a random choice are drawn.
    virtual void DrawRandomSetupChoices(NewGameSetup& setup);
    virtual void SaveGameSetupPreferences();
    virtual void BeginGame();

    // --- sound
    virtual void UpdateSoundFades();
    virtual void SetEventMusicMode(int32_t mode);
    virtual void FadeOutMusic();

    // --- saved games
    // True when the game was loaded; false when the file was refused (the player is told why).
    virtual bool LoadGame(const std::string& name);
    virtual bool LoadGameFromFolder(const std::string& folder, const std::string& name);
    virtual void LoadStoryEvents(const std::string& name);
    virtual void SaveGame(const std::string& name);
    virtual void SaveGameInFolder(const std::string& folder, const std::string& name);
    virtual void AutoSave();
    virtual void AutoSaveInFolder(const std::string& folder);
    virtual void SaveStoryEvents(const std::string& name);
    virtual void WriteStoryLog(const std::string& name);
    // After a load from a campaign's folder: the loaded campaign becomes the running one.
    virtual void AdoptLoadedCampaign();
};

// The services record's hooks, else the defaults.
IGameFlowHooks& GameFlowHooks();
