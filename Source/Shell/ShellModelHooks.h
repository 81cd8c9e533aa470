// The hooks through which the game model reaches the shell: the game-flow hooks (named events, the
// galaxy-creation thread, the screens' creation) and the interface hooks the shell answers itself
// (the surface thread, the wait for the civilizations' creation, the screen size). The shell fills
// the services record with them at start-up.
#pragma once

#include "Battles/GameFlowHooks.h"
#include "Core/ModelHooks.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/RegistryGameFolders.h"

class ShellGameFlowHooks : public IGameFlowHooks {
public:
    bool AreInitialWindowsCreated() override;
    void CreateMainWindows() override;
    bool AreGameWindowsCreated() override;
    void ResetNamedEvent(const std::string& name) override;
    void SignalNamedEvent(const std::string& name) override;
    bool IsNamedEventSignalled(const std::string& name) override;
    bool WaitForNamedEvent(const std::string& name, uint32_t milliseconds) override;
    bool StartGalaxyCreationThread(int32_t elapsedMs, uint32_t& waitCounter) override;
    void RestartGalaxyCreationThread() override;
    void StopGalaxyCreationThread() override;
    // The new-game record the set-up screens fill and the creation thread reads.
    NewGameSetup* SetupRecord() override { return &m_setup; }
    // The new game's choices are kept in the preferences for the next one.
    void SaveGameSetupPreferences() override;

private:
    NewGameSetup m_setup;
};

// The folders with what only the program knows: the game-mode record, the resource manager's
// files, the version and the options' switches.
class ShellGameFolders : public RegistryGameFolders {
public:
    int32_t GetGameMode() override;
    bool IsGameInProgress() override;
    std::string ProgramVersionText() override;
    bool IsResourceFileKnown(const std::string& name) override;
    bool AutoBuildShips() override;
};

class ShellInterfaceHooks : public IInterfaceHooks {
public:
    void GetScreenSize(int32_t& width, int32_t& height) override;
    void StopPlanetSurfaceThread() override;
    void StartPlanetSurfaceThread() override;
    // Waits for "XRBeginCreateCiv"; a stop of the creation wakes it.
    void WaitForCivilizationCreation() override;
    bool PlaySound(const std::string& name) override;
    uint32_t GetInterfaceColorRGB() override;
    void ShowPlanetScreen(classPlanet* planet, int32_t tab) override;
    // The ship graphics' cache of parsed ship configurations.
    bool IsShipConfigCached(const std::string& fileName) override;
    void SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) override;
    void LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version) override;
};

// The popups the model asks for, through the message catalogue and the screen requests.
class ShellPopupHooks : public IPopupHooks {
public:
    void QueueMiniEventMessage(const std::string& image, const std::string& text) override;
    void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                           bool hasPosition, float x, float y, float z) override;
    void ShowCheaterMessage() override;
    void QueueEventMessage(const std::string& title, const std::string& picture, const std::string& text) override;
    void QueueTitledMessageBox(const std::string& picture, const std::string& message,
                               const std::string& caption) override;
    void QueueTradeProposal(int32_t fromSlot, int32_t code) override;
    bool IsPopupOpen() override;
    void PromptCantAutoAttack(classStarShip* ship) override;
    void PromptCantAutoExplore(classStarShip* ship) override;
    void PromptCannotFindAnomalies(classStarShip* ship) override;
    void PromptCannotFindAsteroidFields(classStarShip* ship) override;
    bool PromptCannotAttackAlly(classStarShip* ship, XRObject* target) override;
    bool PromptStartWar(classStarShip* ship, classStarShip* other) override;
    void AskBuildStarbaseOnResource(classStarShip* ship, XRObject* resource) override;
    bool PromptStartWarPlanet(classStarShip* ship, classPlanet* planet) override;
    bool PromptCannotAttackAllyPlanet(classStarShip* ship, classPlanet* planet) override;
};

// Installs the shell's hooks, folders and sound in the services record.
void InstallShellServices();
// Puts back the record that was in force before (shutdown and tests).
void RemoveShellServices();
