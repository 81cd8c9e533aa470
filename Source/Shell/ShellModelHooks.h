// The hooks through which the game model reaches the shell: the game-flow hooks (named events, the
// galaxy-creation thread, the screens' creation) and the interface hooks the shell answers itself
// (the surface thread, the wait for the civilizations' creation, the screen size). The shell fills
// the services record with them at start-up.
#pragma once

#include "Battles/BattleHooks.h"
#include "Battles/GameFlowHooks.h"
#include "Core/ModelHooks.h"
#include "Galaxy/NewGameSetup.h"
#include "MapView/MapViewHooks.h"
#include "Rules/RegistryGameFolders.h"

class classStarShip;
class CSaveGameManager;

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
    // The galaxy page's spinners on their random items draw the record's settings.
    void DrawRandomSetupChoices(NewGameSetup& setup) override;
    // The new game's choices are kept in the preferences for the next one; a galaxy spinner left on
    // its random item is kept as random, not as the setting drawn for this game.
    void SaveGameSetupPreferences() override;
    // The created galaxy's play begins (UIBeginGame).
    void BeginGame() override;
    // The title and loading screens are the front end's.
    void SetupLoadingScreen(const std::string& title, const std::string& background, bool hint,
                            const std::string& hintPicture, bool raceHint) override;
    bool IsLoadingScreenIdle() override;
    void ShowLoadingScreen() override;
    void CloseLoadingScreen() override;
    void CloseTitleScreen() override;
    // The load-game and save-game processes hide the options screen when they start.
    void HideOptionsScreen() override;
    // The saves go through the shell's saved-game manager.
    bool LoadGame(const std::string& name) override;
    bool LoadGameFromFolder(const std::string& folder, const std::string& name) override;
    void SaveGame(const std::string& name) override;
    void SaveGameInFolder(const std::string& folder, const std::string& name) override;
    void AutoSave() override;
    void AutoSaveInFolder(const std::string& folder) override;
    // A save's story events beside it, and read back with it.
    void SaveStoryEvents(const std::string& name) override;
    void LoadStoryEvents(const std::string& name) override;
    void WriteStoryLog(const std::string& name) override;
    // A loaded campaign game keeps its progress file and becomes the running campaign.
    void AdoptLoadedCampaign() override;
    // The program's sound manager: the fades of each loading frame, the event music's end, the
    // music's fade before a load.
    void UpdateSoundFades() override;
    void SetEventMusicMode(int32_t mode) override;
    void FadeOutMusic() override;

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
    // The folder of the setup record's campaign (CampaignFolderName); empty without one.
    std::string GetRunningCampaignFolder() override;
    // In a campaign, the title of the running scenario: the game's while one is in progress, else
    // the one the setup record starts (its scenario, or the file the campaign chose).
    std::string GetMissionName() override;
};

class ShellInterfaceHooks : public IInterfaceHooks {
public:
    // The high-score file reader's records go to the front end's high scores screen.
    void PassHighScoreRecord(const CPropertyBucket& record) override;
    void ReadTutorialDocument(pugi::xml_node root) override;
    void GetScreenSize(int32_t& width, int32_t& height) override;
    // The notices of what the model changed: the main screen's requests (taken by its frame step),
    // the turn's reports, the planet and ship panels through their links, the map's planets of a
    // class; then the screens subscribed to the kind (InvalidateNotices.h). The design notices
    // without a design go no further.
    void Invalidate(const Invalidation& notice) override;
    // The opponents page's random intelligence, as the game start committed it.
    bool RandomizeComputerIntelligence() override;
    void StopPlanetSurfaceThread() override;
    void StartPlanetSurfaceThread() override;
    // Waits for "XRBeginCreateCiv"; a stop of the creation wakes it.
    void WaitForCivilizationCreation() override;
    // The ability options the custom race screen offers are let go (the galaxy module's shutdown).
    void ReleaseCustomRaceAbilities() override;
    bool PlaySound(const std::string& name) override;
    uint32_t GetInterfaceColorRGB() override;
    void ShowPlanetScreen(classPlanet* planet, int32_t tab) override;
    // The achievement popup for a finished super project, galactic achievement or trade good
    // (ImprovementMessageData.cpp).
    void QueueImprovementMessage(IPlanetImprovement* improvement, int32_t owner, classPlanet* planet) override;
    // From the terrain colour schemes the rules data loaded.
    bool GetTerrainQueryPicture(const std::string& scheme, int32_t terrain, std::string& picture) override;
    bool GetSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b) override;
    bool GetInvasionTextures(const std::string& scheme,
                             std::vector<std::pair<std::string, std::string>>& pairs) override;
    // The ship graphics' cache of parsed ship configurations.
    bool IsShipConfigCached(const std::string& fileName) override;
    // A retired design's model leaves the ship model caches.
    void ReleaseDesignGraphics(const std::string& modelKey, const std::string& thumbnail) override;
    void SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) override;
    void LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version) override;
    // The interface of the game before is let go (UIResetForNewGame) on the main thread.
    void ResetGameInterface() override;
    // The graphics' resource manager's registered path of the name.
    std::string FindResourceFile(const std::string& name) override;
    void DropCachedShipConfig(const std::string& fileName) override;
    void ReleaseCachedTexture(const std::string& fileName) override;
    // On once the game's windows exist: the music and the notices of research follow the game.
    bool NoticesOn() override;
    // The galaxy picks its music on the main thread (the worker queue brings a worker's request here).
    void ChooseMusic() override;
    // The module message: the upgrade waits for the technology.
    void ReportMissingTech(const std::string& baseName, const std::string& techName) override;
    // The main screen's information icon of a new automatic design, through the handler the main
    // screen's windows set.
    void AddNewDesignIcon(const std::string& text, classShipTypes* design) override;
};

// The popups the model asks for, through the message catalogue and the screen requests.
class ShellPopupHooks : public IPopupHooks {
public:
    void QueueMiniEventMessage(const std::string& image, const std::string& text) override;
    void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                           bool hasPosition, float x, float y, float z) override;
    void ShowCheaterMessage() override;
    void QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) override;
    void QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) override;
    void QueueEventMessage(const std::string& title, const std::string& picture, const std::string& text) override;
    void QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                           const std::string& picture) override;
    void QueueTitledMessageBox(const std::string& picture, const std::string& message,
                               const std::string& caption) override;
    void QueueTradeProposal(int32_t fromSlot, int32_t code) override;
    // The diplomacy questions and notices, the senate, headlines and the news of wars, peace and
    // surrenders.
    void QueueCivilizationPopup(CivilizationPopup kind, int32_t first, int32_t second) override;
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
    // The battle starters: each settles the battle at once or shows it, and so always answers that
    // the shell took the battle over.
    bool StartInstantBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                            int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object) override;
    bool StartSimpleBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                           int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object) override;
    bool StartFleetBattle(classStarShip* attacker, classStarShip* target, XRObject* object, int32_t result) override;
    bool StartMiningBaseBattle(classStarShip* ship, XRObject* base) override;
    bool StartTerrorStarAttack(classStarShip* ship, classStar* star) override;
    // Until the game's screen opens (the game-mode record's pause) animated moves wait.
    bool IsGameInterfaceStarting() override;
    // Other civilizations' greetings, messages and technology swaps, the invasions, a constructor at
    // an own starbase, the war questions over a mining base and a terror star's strike, and the
    // starbase and module notices (ShellPopupRequests.cpp).
    void QueueAlienGreeting(const std::string& portrait, const std::string& text, const std::string& music,
                            int32_t speakerSlot, int32_t x, int32_t y) override;
    int32_t QueueRaceMessagePopup(const std::string& picture, const std::string& message, const std::string& sound,
                                  int32_t raceId, int32_t first, int32_t second) override;
    void QueueTechTradeProposal(int32_t fromSlot, int32_t code, int32_t offeredTech, int32_t wantedTech) override;
    bool ShowInvasionScreen(classPlanet* planet, classStarShip* ship) override;
    bool RequestInvasion(classPlanet* planet, classStarShip* ship) override;
    bool StartInvasionProcess(classPlanet* planet, classStarShip* ship) override;
    bool PromptUpgradeStarbase(classStarShip* ship, classStarShip* starbase) override;
    bool PromptStarbaseModule(classStarShip* ship, classStarShip* starbase) override;
    bool PromptFleetUpgradeStarbase(classStarShip* fleet, classStarShip* starbase) override;
    bool PromptStartWarMiningBase(classStarShip* ship, XRObject* base) override;
    bool PromptTerrorStarWar(classStarShip* ship, classStar* star, const std::string& text, bool war) override;
    void ReportCannotAffordStarbase(classStarShip* ship) override;
    void PromptMissingTechForImprovement(const std::string& fieldName, const std::string& techName) override;
};

// The battle processes' second halves (the shell's begin and instant battle commands) over the galaxy
// map's part of the battles' hooks.
class ShellBattleHooks : public MapViewBattleHooks {
public:
    void BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                               classPlanet* planet) override;
    void ShowInstantBattleResult(classStarShip* attacker, classStarShip* defender, const SimpleBattleResult& result,
                                 classPlanet* planet) override;
    void BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                        CAsteroidFieldMiningBase* base) override;
    void ShowInstantMiningBaseBattleResult(classStarShip* attacker, CAsteroidFieldMiningBase* base) override;
    void RefreshShownShipScreen() override;
    // The fleet side panel after a battle: its figures, or its member rows as well.
    void RequestFleetPanelRefresh() override;
    void RefreshFleetContextControls() override;
    // The fleet battle popup (kind 30) and the fleet battle screen's members, through the ship screens.
    void QueueFleetBattlePopup(const FleetBattleRecord& record) override;
    void AddFleetBattleText(const std::string& text) override;
    void EndFleetBattleFirstRound() override;
    void ShowBattleReport(classStarShip* ship, classStarShip* other, int32_t value) override;
    void AddFleetBattleMarqueeMessage(classStarShip* attacker, classStarShip* defender, int32_t value,
                                      const std::array<uint8_t, 4>& options) override;
    void AddFleetBattleDamage(classStarShip* ship, int32_t damage) override;
    void RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option) override;
};

// Copies the display preferences the galaxy map view reads into its settings.
void ApplyMapViewSettings();
// The zoom fraction from which the map hides its star field for the tactical view, from the
// "TacticalMapZoom" option (0-100, held to that range): (100 - value) / 100.
float StarFieldZoomThreshold(int32_t tacticalMapZoom);

// Installs the shell's hooks, folders and sound in the services record.
void InstallShellServices();
// The shell's saved-games manager (the user's game folder), made on first need.
CSaveGameManager& ShellSaves();
// Puts back the record that was in force before (shutdown and tests).
void RemoveShellServices();
