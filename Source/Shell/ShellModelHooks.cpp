// The shell's model hooks.
#include "Shell/ShellModelHooks.h"

#include "Battles/BattlePresentation.h"
#include "Core/ModelServices.h"
#include "Core/TurnTimings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Shell/BattleStarters.h"
#include "Shell/DamagedFiles.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/GameFlowCommands.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Graphics/TerrainColorScheme.h"
#include "MapView/3DWindow.h"
#include "MapView/MapViewHooks.h"
#include "Rendra/ResourceManager.h"
#include "Rules/AbilityOptions.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameManager.h"
#include "Saves/Scenario.h"
#include "Saves/ScenarioRulesLink.h"
#include "Shell/GalaxySetupOptions.h"
#include "Shell/FrameDriver.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ImprovementMessageData.h"
#include "Shell/MessageData.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/ScreenRequests.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellOnlineHooks.h"
#include "Shell/ShellTurnHooks.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Shell/ShipScreensLink.h"
#include "Shell/TavarinAppHooks.h"
#include "Shell/TurnReports.h"
#include "Window/EditFieldWin.h"
#include "Galaxy/Resource.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipModelCache.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "MapView/GameScreen.h"
#include "Window/TextureCache.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"

#include <pugixml.hpp>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {
// Answers the model's requests with the shell's screens, popups, saved games, worker threads and
// sound. InstallShellServices creates one InstalledServices, keeps the service table it finds and
// puts a table pointing at these hook objects in force; RemoveShellServices puts the old table
// back before the objects go. Many hooks simply pass the request to the front-end, planet or ship
// screens or to the popup manager, and skip it when the window or object needed is absent.
// Beginning and loading a game both empty the ship caches, begin the interface and then have the
// design entries made anew.
struct InstalledServices {
    ShellGameFlowHooks gameFlow;
    ShellInterfaceHooks interfaceHooks;
    ShellGameFolders folders;
    ShellPopupHooks popups;
    ShellBattleHooks battles;
    ShellTurnHooks turn;
    ShellOnlineHooks online;
    // The table in force before installation, which RemoveShellServices puts back.
    ModelServices previous;
};
// Null while the hooks are not installed. The service table holds plain pointers into this object,
// so it must outlive their use.
std::unique_ptr<InstalledServices> g_installed;

// A game has begun or been loaded: the design screens make the entries of what the player may use.
void PreloadShipDesignEntries() {
    // Both callers send this after ForgetShipDesignEntries and after UIBeginGame. Sent earlier,
    // the entries would be made from the old definitions or dropped again at once.
    DispatchInvalidate({InvalidateKind::GameBegun});
}

// The map redraws every planet of the class (its information changed) and the planet screens shown
// refresh.
void RedrawMapPlanetsOfClass(int32_t planetClass) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->GetPlanet(id);
        // GetPlanet can give null for an id in range, so that is tested before the class is
        // compared.
        if (planet != nullptr && planet->GetType() == planetClass) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, planet);
        }
    }
    // One refresh after the loop serves all the planets; inside it, the screens would be refreshed
    // once per match.
    PlanetScreens().RefreshVisiblePlanetScreens();
}

// A game begins, is loaded or ends: the design screens let go of their component entries.
void ForgetShipDesignEntries() {
    // Neither this kind nor GameBegun has a case in ShellInterfaceHooks::Invalidate, so
    // dispatching directly gives the same result as going through the hook.
    DispatchInvalidate({InvalidateKind::ComponentDefinitions});
}
} // namespace

// Works in two stages: the switch updates the parts reached by direct calls, then
// DispatchInvalidate tells the subscribers. The cases end with break and not return, so a kind
// handled here still reaches its subscribers, and a kind without a case goes straight on to them.
// What id means depends on the kind: a flag, a tile number or a planet class.
void ShellInterfaceHooks::Invalidate(const Invalidation& notice) {
    // What the shell's own links show; then the screens subscribed to the kind.
    switch (notice.what) {
    case InvalidateKind::MainScreen:
        // Before the main screen exists there is nothing to refresh, but the notice still goes on
        // to the subscribers. The five cases below follow the same rule.
        if (CGameScreen* screen = GetGameScreen()) {
            screen->RequestRefresh();
        }
        break;
    case InvalidateKind::MainScreenStatus:
        if (CGameScreen* screen = GetGameScreen()) {
            screen->RequestTreasuryRefresh();
        }
        break;
    case InvalidateKind::MainScreenContext:
        if (CGameScreen* screen = GetGameScreen()) {
            screen->RequestContextRefresh();
        }
        break;
    case InvalidateKind::AgentButton:
        if (CGameScreen* screen = GetGameScreen()) {
            screen->UpdateAgentButton();
        }
        break;
    case InvalidateKind::ResearchStatus:
        if (CGameScreen* screen = GetGameScreen()) {
            screen->UpdateResearchStatus();
        }
        break;
    case InvalidateKind::AscensionDisplay:
        if (CGameScreen* screen = GetGameScreen()) {
            screen->UpdateAscension();
        }
        break;
    case InvalidateKind::TurnReports:
        // The handler is optional; with none registered only the subscribers hear of it.
        if (const auto handler = GetTurnReportHandlers().buildTurnReports) {
            handler();
        }
        break;
    case InvalidateKind::PlanetListPlanet:
        // For the two list kinds id is a yes or no: 0 passes false, any other value true.
        PlanetScreens().UpdatePlanetInList(notice.object, notice.id != 0);
        break;
    case InvalidateKind::PlanetListShip:
        PlanetScreens().UpdateShipInList(notice.ship, notice.id != 0);
        break;
    case InvalidateKind::PlanetLists:
        // Same call as for a single planet, with null in place of the planet because no one entry
        // is meant.
        PlanetScreens().UpdatePlanetInList(nullptr, true);
        break;
    case InvalidateKind::PlanetScreens:
        PlanetScreens().RefreshVisiblePlanetScreens();
        break;
    case InvalidateKind::PlanetTile:
        // Here id and second together pick the tile, and the planet comes from its own field and
        // not from object.
        PlanetScreens().RefreshPlanetTile(notice.planet, notice.id, notice.second);
        break;
    case InvalidateKind::PlanetsOfClass:
        // For this kind id carries the planet class that is compared with GetType().
        RedrawMapPlanetsOfClass(notice.id);
        break;
    case InvalidateKind::SelectedShipPanel:
        ShipScreens().RefreshSelectedShipPanel(notice.ship);
        break;
    case InvalidateKind::ShipInfoPanel:
        ShipScreens().RefreshShipInfoPanel(notice.ship);
        break;
    case InvalidateKind::RemovedObject:
        // The panels let go of the object before the subscribers are told of its removal.
        ShipScreens().ForgetObjectInPanels(notice.object);
        break;
    default:
        break;
    }
    // The design notices name their design; one without is not handed on.
    if ((notice.what == InvalidateKind::RetiredDesign || notice.what == InvalidateKind::DesignComponent) &&
        notice.design == nullptr) {
        // Subscribers to these two kinds can therefore count on a design being present in a notice
        // that came through this hook.
        return;
    }
    DispatchInvalidate(notice);
}

void ShellInterfaceHooks::ResetGameInterface() {
    // The creation thread asks as it stamps the new game; the starter that launched it has reset
    // the interface on the main thread already, before the windows and caches were in use by it.
    if (!OnGalaxyCreationThread()) {
        // Reached when a galaxy creation is started or restarted and when a saved game is loaded,
        // in each case before the new game's data is made or read.
        UIResetForNewGame();
    }
}

std::string ShellInterfaceHooks::FindResourceFile(const std::string& name) {
    // Without a resource manager the name answers for itself.
    const char* path = ResourceManagerFindFile(name.c_str());
    // A null path must not be given to the std::string constructor, so it becomes an empty string,
    // which is how the caller learns that there is no path.
    return path != nullptr ? std::string(path) : std::string();
}

void ShellInterfaceHooks::DropCachedShipConfig(const std::string& fileName) {
    ForgetShipConfigFile(fileName);
}

void ShellInterfaceHooks::ReleaseCachedTexture(const std::string& fileName) {
    // ReleaseDesignGraphics passes its thumbnail through this method, so a design without one is
    // skipped here. The :: on the next line picks the global function; without it the method would
    // call itself.
    if (!fileName.empty()) {
        ::ReleaseCachedTexture(fileName.c_str());
    }
}

bool ShellInterfaceHooks::NoticesOn() {
    return IsGameWindowsCreated();
}

void ShellInterfaceHooks::ChooseMusic() {
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->ChooseMusic(false, false);
    }
}

void ShellInterfaceHooks::ReportMissingTech(const std::string& baseName, const std::string& techName) {
    // Shares its message with ShellPopupHooks::PromptMissingTechForImprovement, so a change to
    // that popup shows in both places.
    ShowMiningBaseModuleTechMissing(baseName, techName);
}

void ShellInterfaceHooks::AddNewDesignIcon(const std::string& text, classShipTypes* design) {
    // With no handler registered the icon is dropped without a message.
    if (const auto handler = GetTurnReportHandlers().newDesignIcon) {
        handler(text, design);
    }
}

void ShellGameFlowHooks::HideOptionsScreen() {
    // The window is looked up by the name it was created under. If the options were never opened
    // there is nothing to hide.
    if (classEditFieldWin* options = FindCreatedScreen("COptionsWnd")) {
        options->Hide(1);
    }
}
bool ShellGameFlowHooks::AreInitialWindowsCreated() {
    return IsInitialWindowsCreated();
}
// Calls the global function of the same name; without the :: this would recurse without end. The
// notice about damaged preferences has to follow, since its message box needs the screens to
// exist.
void ShellGameFlowHooks::CreateMainWindows() {
    ::CreateMainWindows();
    // The message box stands among the screens just made.
    TellOfDamagedPreferences();
}
bool ShellGameFlowHooks::AreGameWindowsCreated() {
    return IsGameWindowsCreated();
}
// This hook and the three after it share the one ShellEvents() object, which
// WaitForCivilizationCreation waits on too. An event is known by its name alone, so both sides
// must spell it alike.
void ShellGameFlowHooks::ResetNamedEvent(const std::string& name) {
    ShellEvents().Reset(name);
}
void ShellGameFlowHooks::SignalNamedEvent(const std::string& name) {
    ShellEvents().Signal(name);
}
bool ShellGameFlowHooks::IsNamedEventSignalled(const std::string& name) {
    return ShellEvents().IsSignalled(name);
}
bool ShellGameFlowHooks::WaitForNamedEvent(const std::string& name, uint32_t milliseconds) {
    return ShellEvents().Wait(name, milliseconds);
}
// The caller keeps waitCounter from one call to the next, and RestartGalaxyThread receives it by
// reference. While it is still 0 the request counts as the first one.
bool ShellGameFlowHooks::StartGalaxyCreationThread(int32_t elapsedMs, uint32_t& waitCounter) {
    // The interface of the game before goes once, as the creation is first asked for.
    if (waitCounter == 0) {
        InterfaceHooks().ResetGameInterface();
    }
    // Only an answer of exactly 1 is reported as true; any other number means false.
    return RestartGalaxyThread(elapsedMs, waitCounter) == 1;
}
void ShellGameFlowHooks::RestartGalaxyCreationThread() {
    // No counter is involved here, so the interface is reset at every call, and StartGalaxyThread
    // is called directly.
    InterfaceHooks().ResetGameInterface();
    StartGalaxyThread();
}
void ShellGameFlowHooks::StopGalaxyCreationThread() {
    KillGalaxyThread();
}

void ShellGameFlowHooks::DrawRandomSetupChoices(NewGameSetup& setup) {
    FrontEndScreens().DrawRandomSetupChoices(setup);
}

void ShellGameFlowHooks::SaveGameSetupPreferences() {
    IniSettings& prefs = GameFolders().Preferences();
    SaveGalaxySetupOptions(m_setup, prefs);
    // The general options above are saved for every game. A campaign game stops here, so the
    // spinner values saved earlier stay as they were.
    if (m_setup.campaign != nullptr) {
        return;
    }
    // The galaxy page's spinners, in the order the page names them.
    static const char* const kSpinnerKeys[] = {"GalaxySize", "NumAnomalies", "StarDensity",      "TechnologyRate",
                                               "NumStars",   "NumPlanets",   "HabitablePlanets", "NumAsteroidFields"};
    // The loop number is both the place in kSpinnerKeys and the spinner's number for the front
    // end: 0 is stored as GalaxySize, 4 as NumStars. Moving a key without moving its spinner would
    // save choices under the wrong names.
    for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kSpinnerKeys)); ++kind) {
        int32_t index = 0;
        // When the front end has no choice to give, the key is not written and keeps its stored
        // value.
        if (FrontEndScreens().GetSpinnerChoice(kind, &index)) {
            prefs.SetInt("GalaxySetup", kSpinnerKeys[kind], index);
        }
    }
}

void ShellGameFlowHooks::SetupLoadingScreen(const std::string& title, const std::string& background, bool hint,
                                            const std::string& hintPicture, bool raceHint) {
    FrontEndScreens().SetupLoadingScreen(title, background, hint, hintPicture, raceHint);
}
bool ShellGameFlowHooks::IsLoadingScreenIdle() {
    return FrontEndScreens().IsLoadingScreenIdle();
}
void ShellGameFlowHooks::ShowLoadingScreen() {
    FrontEndScreens().ShowLoadingScreen();
}
void ShellGameFlowHooks::CloseLoadingScreen() {
    FrontEndScreens().CloseLoadingScreen();
}
void ShellGameFlowHooks::CloseTitleScreen() {
    FrontEndScreens().CloseTitleScreen();
}

// Created on first use and kept in the shell state. All the save and load hooks share this
// manager, which is why LoadFailure() can be asked after the load has returned.
CSaveGameManager& ShellSaves() {
    ShellState& shell = Shell();
    if (!shell.saveGames) {
        shell.saveGames = std::make_unique<CSaveGameManager>();
    }
    return *shell.saveGames;
}

// A loaded game's interface begins as a new game's does, after the interface of the game before
// is let go (the reset keeps the load's own process).
bool ShellGameFlowHooks::LoadGame(const std::string& name) {
    // An empty folder sends the plain load down the same path, so the reset and the handling of a
    // refused file exist once.
    return LoadGameFromFolder({}, name);
}
bool ShellGameFlowHooks::LoadGameFromFolder(const std::string& folder, const std::string& name) {
    const CGameModeInfo* mode = GetGameModeInfo();
    // Noted before the reset and the load can change the mode. It decides further down whether a
    // refused file leads back to the game or to the title screen.
    const bool gameInPlay = mode != nullptr && mode->IsInGame();
    // Runs to the end of the function, so it covers the reset, the load and the new start of the
    // interface.
    ScopedTurnTiming interfaceTime(TurnTimingKind::Interface);
    InterfaceHooks().ResetGameInterface();
    // The loaded game's ships are made again; the hardpoint assignments stay cached.
    FlushShipModelCachesAtGameLoad();
    // The load replaces the component definitions the cached entries name.
    ForgetShipDesignEntries();
    CSaveGameManager& saves = ShellSaves();
    bool loaded = false;
    {
        // The inner braces end this timing as soon as the file has been read, before the interface
        // begins again.
        ScopedTurnTiming readTime(TurnTimingKind::SaveRead);
        loaded = saves.LoadGameFromFolder(folder, name) != 0;
    }
    // Three outcomes: a loaded game starts its interface, a refused file with a game in play
    // starts that game's interface again, and a refused file without one skips this block and asks
    // for the title screen below.
    if (loaded || gameInPlay) {
        // A refused file leaves the game in play (or gives it back): its interface begins again
        // as after a load.
        UIBeginGame(true);
        PreloadShipDesignEntries();
    }
    if (!loaded) {
        // The player is told which file and why; without a game in play the title screen comes
        // back under the message instead of an empty black screen.
        const std::string why = saves.LoadFailure().empty() ? "LoadFailedDamaged" : saves.LoadFailure();
        // LoadFailure() gives the key of a text and not the text itself, so it is looked up in the
        // SaveGame section. The LoadFailed template receives the file name first and the reason
        // second, and its placeholders must keep to that order.
        std::string text =
            FormatText(GameString("SaveGame", "LoadFailed"), name.c_str(), GameString("SaveGame", why.c_str()));
        if (gameInPlay) {
            text += std::string(" ") + GameString("SaveGame", "LoadFailedGameGoesOn");
        } else {
            // Queued before the message box, so that the title screen is already asked for when
            // the message is.
            QueueTitleScreen();
        }
        QueueTitledMessageBox("", text.c_str(), GameString("SaveGame", "LoadFailedTitle"), "");
    }
    return loaded;
}
void ShellGameFlowHooks::SaveGame(const std::string& name) {
    ShellSaves().SaveGame(name);
}
void ShellGameFlowHooks::SaveGameInFolder(const std::string& folder, const std::string& name) {
    ShellSaves().SaveGameInFolder(folder, name);
}
void ShellGameFlowHooks::AutoSave() {
    ShellSaves().AutoSave();
}
void ShellGameFlowHooks::AutoSaveInFolder(const std::string& folder) {
    ShellSaves().AutoSaveInFolder(folder);
}
void ShellGameFlowHooks::SaveStoryEvents(const std::string& name) {
    ShellSaves().SaveStoryEvents(name);
}
void ShellGameFlowHooks::LoadStoryEvents(const std::string& name) {
    ShellSaves().LoadStoryEvents(name);
}
void ShellGameFlowHooks::WriteStoryLog(const std::string& name) {
    ::WriteStoryLog(name);
}
void ShellGameFlowHooks::AdoptLoadedCampaign() {
    classGalaxy* galaxy = GetGalaxy();
    // A loaded game outside a campaign has nothing to adopt.
    if (galaxy == nullptr || galaxy->campaign == nullptr) {
        return;
    }
    // Progress is written first; then the front end makes this campaign the active one and gives
    // the same object to the chooser.
    galaxy->campaign->SaveProgress();
    FrontEndScreens().ActivateCampaign(galaxy->campaign);
    FrontEndScreens().GiveCampaignToChooser(galaxy->campaign);
}
void ShellGameFlowHooks::UpdateSoundFades() {
    // The shell may run without a sound object; this hook and the two after it then do nothing.
    if (SoundManager* sound = Shell().sound.get()) {
        sound->UpdateFades();
    }
}
void ShellGameFlowHooks::SetEventMusicMode(int32_t mode) {
    if (SoundManager* sound = Shell().sound.get()) {
        // Any mode other than 0 switches the event music mode on.
        sound->SetEventMusicMode(mode != 0);
    }
}
void ShellGameFlowHooks::FadeOutMusic() {
    if (SoundManager* sound = Shell().sound.get()) {
        sound->FadeOutMusic(true);
    }
}

int32_t ShellGameFolders::GetGameMode() {
    CGameModeInfo* mode = GetGameModeInfo();
    // -1 stands for having no mode information at all.
    return mode != nullptr ? mode->GetMode() : -1;
}
bool ShellGameFolders::IsGameInProgress() {
    return ::IsGameInProgress();
}
std::string ShellGameFolders::ProgramVersionText() {
    return GetVersionString();
}
bool ShellGameFolders::IsResourceFileKnown(const std::string& name) {
    return ResourceManagerFileExists(name.c_str()) != 0;
}
bool ShellGameFolders::AutoBuildShips() {
    // The default of 1 means automatic building is on until the player's preferences say
    // otherwise.
    return Preferences().GetInt("GameOptions", "AutoBuild", 1) != 0;
}

std::string ShellGameFolders::GetRunningCampaignFolder() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    // An empty string means that no campaign is set up, whether the setup record or its campaign
    // is absent.
    return setup != nullptr && setup->campaign != nullptr ? CampaignFolderName(*setup->campaign) : std::string();
}

// Gives a title only for a campaign game. It tries the scenario of the running galaxy, then the
// scenario in the setup record, and last the title read from the scenario's path.
std::string ShellGameFolders::GetMissionName() {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    if (setup == nullptr || setup->campaign == nullptr) {
        return {};
    }
    // Both a scenario and a game in progress are needed; a galaxy still being created falls
    // through to the setup record.
    if (classGalaxy* galaxy = GetGalaxy(); galaxy != nullptr && galaxy->scenario != nullptr && ::IsGameInProgress()) {
        return galaxy->scenario->GetTitle();
    }
    if (setup->scenario != nullptr) {
        return setup->scenario->GetTitle();
    }
    // Reached when no scenario object is at hand. An empty path gives an empty name without trying
    // to read a file.
    return setup->scenarioPath.empty() ? std::string() : ReadScenarioTitle(setup->scenarioPath);
}

void ShellInterfaceHooks::PassHighScoreRecord(const CPropertyBucket& record) {
    FrontEndScreens().AddHighScoreRecord(record);
}

void ShellInterfaceHooks::ReadTutorialDocument(pugi::xml_node root) {
    FrontEndScreens().ReadTutorialDocument(root);
}
void ShellInterfaceHooks::GetScreenSize(int32_t& width, int32_t& height) {
    width = Shell().gameWidth;
    height = Shell().gameHeight;
}
bool ShellInterfaceHooks::RandomizeComputerIntelligence() {
    return FrontEndScreens().IsRandomIntelligence();
}
void ShellInterfaceHooks::StopPlanetSurfaceThread() {
    StopHiddenSurfaceThread();
}
void ShellInterfaceHooks::StartPlanetSurfaceThread() {
    StartHiddenSurfaceThread(GetGalaxy());
}
void ShellInterfaceHooks::ReleaseCustomRaceAbilities() {
    ResetAbilityOptions();
}

void ShellInterfaceHooks::WaitForCivilizationCreation() {
    // The wait can also end through the cancellation flag. Waiting on the event alone could hold
    // the thread for good once the creation is called off and the event is not signalled.
    ShellEvents().WaitOrCancel(kBeginCreateCivEvent, GalaxyCreationCancelled());
}
bool ShellInterfaceHooks::IsShipConfigCached(const std::string& fileName) {
    return IsShipConfigFileCached(fileName);
}

void ShellInterfaceHooks::ReleaseDesignGraphics(const std::string& modelKey, const std::string& thumbnail) {
    // The retired design's model leaves the ship model caches (its damaged variant stays), and its
    // thumbnail the texture cache.
    EraseShipModelKey(modelKey);
    ReleaseCachedTexture(thumbnail);
}

// Has the ship configuration cache written into a temporary buffer and takes that image apart
// again. With a count of 2 followed by lengths 3 and 5, each before its bytes, the result is two
// vectors of 3 and 5 bytes; the count and the lengths are left out. If a read fails, the vectors
// gathered so far stay in images.
void ShellInterfaceHooks::SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images) {
    // The result holds this call's configurations only, even if the caller reuses its vector.
    images.clear();
    // Written to first by SaveShipConfigCache and then read back, despite its name.
    MemBuffer reader(&GetMemPool(MemPool::UIGame));
    SaveShipConfigCache(reader);
    // The cache's image is the count and then one framed chunk per configuration: the saved game
    // frames them itself, so each goes out as its contents.
    reader.SetPosition(0);
    int32_t count = 0;
    // Without a readable count nothing is added and images stays empty.
    if (!reader.ReadValue(count)) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        // Each length stands directly before its bytes, so after a failed read the start of the
        // next chunk is unknown and the loop cannot go on.
        if (!reader.ReadValue(length)) {
            return;
        }
        const uint8_t* bytes = reader.ReadBlock(length);
        if (bytes == nullptr) {
            return;
        }
        // Copies the bytes into a vector of their own, because the buffer ends with this function.
        images.emplace_back(bytes, bytes + length);
    }
}

void ShellInterfaceHooks::LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images,
                                               int32_t version) {
    // A failure is only logged. The hook returns nothing, so loading the game goes on and the
    // configurations concerned are parsed from their files when needed.
    if (!LoadShipConfigCacheImages(images, version)) {
        DebugError("Loading ParsedHardpoints: a ship configuration could not be read; the rest is parsed again.");
    }
}

uint32_t ShellInterfaceHooks::GetInterfaceColorRGB() {
    return GetInterfaceColor();
}

void ShellInterfaceHooks::ShowPlanetScreen(classPlanet* planet, int32_t /*tab*/) {
    // The tab is the planet window's business once it lands.
    ::ShowPlanetScreen(planet, false);
}

void ShellInterfaceHooks::QueueImprovementMessage(IPlanetImprovement* improvement, int32_t owner, classPlanet* planet) {
    QueueAchievementPopup(improvement, owner, planet);
}

void ShellPopupHooks::QueueMiniEventMessage(const std::string& image, const std::string& text) {
    ::QueueMiniEventMessage(image.c_str(), text.c_str());
}

void ShellPopupHooks::QueueMessageBoxAt(const std::string& picture, const std::string& message,
                                        const std::string& extra, bool hasPosition, float x, float y, float /*z*/) {
    // The extra text rides along as the record's second text.
    CMessageData* record = new CMessageData;
    record->SetPicture(picture.c_str());
    record->SetText(message.c_str());
    record->SetSecondText(extra.c_str());
    // Without a position the record keeps its own starting values for mapX and mapY.
    if (hasPosition) {
        // The cast cuts off the fraction toward zero, so 12.7 becomes 12. The height is not used.
        record->mapX = static_cast<int32_t>(x);
        record->mapY = static_cast<int32_t>(y);
    }
    // The record is handed over here and not deleted in this method.
    DeliverMessage(record, MessageDelivery::Queue);
}

void ShellPopupHooks::ShowCheaterMessage() {
    ShowCheater();
}

void ShellPopupHooks::QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner) {
    ShowPlanetDefection(planet, formerOwner, newOwner);
}

void ShellPopupHooks::QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner) {
    ShowMiningBaseDefection(base, formerOwner, newOwner);
}

void ShellPopupHooks::QueueEventMessage(const std::string& title, const std::string& picture, const std::string& text) {
    PopupManager* popups = GetPopupManager();
    // Tested before the record is allocated, so a message that cannot be queued leaves nothing
    // behind to free.
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    request.Message = new CMessageData;
    request.Message->SetCaption(title.c_str());
    request.Message->SetPicture(picture.c_str());
    request.Message->SetText(text.c_str());
    popups->Add(kPopupRandomEvent, request);
}

void ShellPopupHooks::QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                                        const std::string& picture) {
    // The advisor's report is the quarterly report; its advisor is the poll the report shows.
    PopupManager* popups = GetPopupManager();
    // The popup is shown by the quarterly window, so that window must exist as well as the
    // manager. Both are tested before the record is allocated.
    if (popups == nullptr || FindCreatedScreen("CQuarterlyWnd") == nullptr) {
        return;
    }
    PopupRequest request;
    // Param carries the advisor's number; the texts travel in the message record.
    request.Param = advisor;
    request.Message = new CMessageData;
    request.Message->SetCaption(title.c_str());
    request.Message->SetPicture(picture.c_str());
    request.Message->SetText(message.c_str());
    popups->Add(kPopupQuarterly, request);
}

// An empty caption is passed on as null and not as empty text, while picture and message go
// through even when empty.
void ShellPopupHooks::QueueTitledMessageBox(const std::string& picture, const std::string& message,
                                            const std::string& caption) {
    ::QueueTitledMessageBox(picture.c_str(), message.c_str(), caption.empty() ? nullptr : caption.c_str(), nullptr);
}

void ShellPopupHooks::QueueTradeProposal(int32_t fromSlot, int32_t code) {
    QueueTrade(fromSlot, code);
}

void ShellPopupHooks::QueueCivilizationPopup(CivilizationPopup kind, int32_t first, int32_t second) {
    QueueCivilizationPopupFor(kind, first, second);
}

bool ShellPopupHooks::IsPopupOpen() {
    const PopupManager* popups = GetPopupManager();
    // Having no popup manager counts as having no popup open.
    return popups != nullptr && popups->IsShowing();
}

void ShellPopupHooks::PromptCantAutoAttack(classStarShip* ship) {
    ShowCantAutoAttack(ship);
}
void ShellPopupHooks::PromptCantAutoExplore(classStarShip* ship) {
    ShowCantAutoExplore(ship);
}
void ShellPopupHooks::PromptCannotFindAnomalies(classStarShip* ship) {
    ShowCannotFindAnomalies(ship);
}
void ShellPopupHooks::PromptCannotFindAsteroidFields(classStarShip* ship) {
    ShowCannotFindAsteroidFields(ship);
}

bool ShellPopupHooks::IsGameInterfaceStarting() {
    const CGameModeInfo* mode = GetGameModeInfo();
    // Missing mode information counts as still starting; otherwise the answer is simply whether
    // the mode is paused.
    return mode == nullptr || mode->IsPaused();
}

void ShellPopupHooks::ReportCannotAffordStarbase(classStarShip* ship) {
    ShowInsufficientFundsForStarbase(ship);
}

void ShellPopupHooks::PromptMissingTechForImprovement(const std::string& fieldName, const std::string& techName) {
    ShowMiningBaseModuleTechMissing(fieldName, techName);
}

bool ShellPopupHooks::PromptCannotAttackAlly(classStarShip* ship, XRObject* target) {
    // The cast gives null both for a null target and for an object that is no ship. The caller
    // then gets false and knows that no message was shown; planets have a prompt of their own.
    auto* targetShip = dynamic_cast<classStarShip*>(target);
    if (ship == nullptr || targetShip == nullptr) {
        return false;
    }
    ShowCannotAttackAlly(ship, targetShip);
    return true;
}

void ShellPopupHooks::AskBuildStarbaseOnResource(classStarShip* ship, XRObject* resource) {
    AskHarvestResource(ship, dynamic_cast<classResource*>(resource));
}

bool ShellPopupHooks::PromptStartWar(classStarShip* ship, classStarShip* other) {
    // The question needs the popup manager. False tells the caller that the player was not asked,
    // so no answer will follow; PromptStartWarPlanet keeps the same rule.
    if (ship == nullptr || other == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    AskStartWar(ship, other);
    return true;
}

bool ShellPopupHooks::PromptStartWarPlanet(classStarShip* ship, classPlanet* planet) {
    if (ship == nullptr || planet == nullptr || GetPopupManager() == nullptr) {
        return false;
    }
    AskStartWarPlanet(ship, planet);
    return true;
}

bool ShellPopupHooks::PromptCannotAttackAllyPlanet(classStarShip* ship, classPlanet* planet) {
    if (ship == nullptr || planet == nullptr) {
        return false;
    }
    ShowCannotAttackAllyPlanet(ship, planet);
    return true;
}

// The caches are emptied before UIBeginGame and the design entries are made after it. Unlike
// LoadGameFromFolder it asks for no interface reset, as the hooks that start the galaxy creation
// have done that already.
void ShellGameFlowHooks::BeginGame() {
    FlushShipModelCachesAtGameBegin();
    ForgetShipDesignEntries();
    UIBeginGame();
    PreloadShipDesignEntries();
}

bool ShellPopupHooks::StartInstantBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                                         int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object) {
    if (attacker == nullptr || target == nullptr) {
        return false;
    }
    // destroyed holds two flags: bit 1 for the attacker and bit 2 for the target. A value of 2
    // passes 0 and 1, so only the target dies; 3 passes 1 and 1. The target's damage goes before
    // the attacker's, and an object that is not a planet is passed as null.
    UIInstantBattle(attacker, target, destroyed & 1, (destroyed & 2) != 0 ? 1 : 0, targetDamageChange,
                    attackerDamageChange, dynamic_cast<classPlanet*>(object));
    return true;
}

bool ShellPopupHooks::StartSimpleBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                                        int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object) {
    if (attacker == nullptr || target == nullptr) {
        return false;
    }
    // The flags and damages are unpacked as in StartInstantBattle; only the way the battle is
    // presented differs.
    UISimpleShipBattle(attacker, target, destroyed & 1, (destroyed & 2) != 0 ? 1 : 0, targetDamageChange,
                       attackerDamageChange, dynamic_cast<classPlanet*>(object));
    return true;
}

bool ShellPopupHooks::StartFleetBattle(classStarShip* attacker, classStarShip* target, XRObject* object,
                                       int32_t result) {
    if (attacker == nullptr || target == nullptr) {
        return false;
    }
    // The object goes through without a cast, so here it need not be a planet, and result is
    // passed on unchanged.
    UIFleetBattle(attacker, target, object, result);
    return true;
}

bool ShellPopupHooks::StartMiningBaseBattle(classStarShip* ship, XRObject* base) {
    // Any other kind of object casts to null and is answered with false, with no battle begun.
    auto* miningBase = dynamic_cast<CAsteroidFieldMiningBase*>(base);
    if (ship == nullptr || miningBase == nullptr) {
        return false;
    }
    UISimpleShipBattleVsAsteroidFieldMiningBase(ship, miningBase);
    return true;
}

bool ShellPopupHooks::StartTerrorStarAttack(classStarShip* ship, classStar* star) {
    if (ship == nullptr || star == nullptr) {
        return false;
    }
    UITerrorStarAttack(ship, star);
    return true;
}

// The outcome is already settled in result and is only handed on. The damage to the defender comes
// before the damage to the attacker; swapping two such numbers would go unnoticed by the compiler.
void ShellBattleHooks::BeginSimpleShipBattle(classStarShip* attacker, classStarShip* defender,
                                             const SimpleBattleResult& result, classPlanet* planet) {
    // Shown on the map when the map view can draw both ships; otherwise settled at once.
    UIBeginSimpleShipBattle(attacker, defender, result.attackerDies, result.defenderDies, result.damageToDefender,
                            result.damageToAttacker, planet);
}

void ShellBattleHooks::ShowInstantBattleResult(classStarShip* attacker, classStarShip* defender,
                                               const SimpleBattleResult& result, classPlanet* planet) {
    UIInstantBattle(attacker, defender, result.attackerDies, result.defenderDies, result.damageToDefender,
                    result.damageToAttacker, planet);
}

void ShellBattleHooks::BeginSimpleShipBattleVsAsteroidFieldMiningBase(classStarShip* attacker,
                                                                      CAsteroidFieldMiningBase* base) {
    // Shown on the map when the map view can draw the ship and the base; otherwise settled at once.
    UIBeginSimpleShipBattleVsAsteroidFieldMiningBase(attacker, base);
}

void ShellBattleHooks::ShowInstantMiningBaseBattleResult(classStarShip* attacker, CAsteroidFieldMiningBase* base) {
    UIInstantBattleVsAsteroidFieldMiningBase(attacker, base);
}

void ShellBattleHooks::RefreshShownShipScreen() {
    ShipScreens().RefreshShownShipScreen();
}

void ShellBattleHooks::RequestFleetPanelRefresh() {
    // The true tells this request apart from RefreshFleetContextControls, which makes the same
    // call with false.
    ShipScreens().RefreshFleetPanel(true);
}

void ShellBattleHooks::RefreshFleetContextControls() {
    ShipScreens().RefreshFleetPanel(false);
}

void ShellBattleHooks::QueueFleetBattlePopup(const FleetBattleRecord& record) {
    PopupManager* popups = GetPopupManager();
    if (popups == nullptr) {
        return;
    }
    PopupRequest request;
    // The record's slots hold pointers stored as numbers. Whoever fills them must put a ship in
    // the attacker and defender slots and a planet or null in the planet slot, because this cast
    // cannot check the type.
    request.Ship = reinterpret_cast<classStarShip*>(record.values[kFleetBattleRecordAttacker]);
    request.SecondShip = reinterpret_cast<classStarShip*>(record.values[kFleetBattleRecordDefender]);
    request.Planet = reinterpret_cast<classPlanet*>(record.values[kFleetBattleRecordPlanet]);
    request.Param = static_cast<int32_t>(record.values[kFleetBattleRecordResult]);
    popups->Add(kPopupFleetCombat, request);
}

void ShellBattleHooks::AddFleetBattleText(const std::string& text) {
    ShipScreens().AddFleetBattleText(text);
}

void ShellBattleHooks::EndFleetBattleFirstRound() {
    ShipScreens().EndFleetBattleFirstRound();
}

void ShellBattleHooks::ShowBattleReport(classStarShip* /*ship*/, classStarShip* /*other*/, int32_t /*value*/) {
    ShipScreens().ShowBattleReport();
}

void ShellBattleHooks::AddFleetBattleMarqueeMessage(classStarShip* attacker, classStarShip* defender, int32_t value,
                                                    const std::array<uint8_t, 4>& options) {
    ShipScreens().AddFleetBattleLogEntry(attacker, defender, value, options);
}

void ShellBattleHooks::AddFleetBattleDamage(classStarShip* ship, int32_t damage) {
    ShipScreens().AddFleetBattleDamage(ship, damage);
}

void ShellBattleHooks::RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option) {
    ShipScreens().RemoveShipFromFleetBattleScreen(shipId, option);
}

bool ShellInterfaceHooks::PlaySound(const std::string& name) {
    SoundManager* sound = Shell().sound.get();
    // Without a sound object the answer is false, the same as for a sound that did not play.
    return sound != nullptr && sound->PlaySound(name.c_str());
}

// Copies the shell's switches into the map view's settings. A switch changed later has no effect
// on the view until this is called again.
void ApplyMapViewSettings() {
    const ShellSwitches& shell = Shell().switches;
    MapViewSettings& view = MapViewDisplaySettings();
    view.backgroundStars = shell.backgroundStars;
    view.backgroundNebulas = shell.backgroundNebulas;
    view.forceNoPointSprites = shell.gfxForceNoPointSprites != 0;
    view.showShipsInOrbit = shell.showShipsInOrbit != 0;
    view.showPlanetLaunchDir = shell.showPlanetLaunchDir != 0;
    view.showTradeRouteLines = shell.showTradeRouteLines != 0;
    view.showAsteroidFieldBonusLines = shell.showAsteroidFieldBonusLines != 0;
    view.snapBack = shell.snapBack != 0;
    // Without the setting the view keeps its own default threshold.
    const int32_t tactical = GameFolders().Preferences().GetInt("Display", "TacticalMapZoom", -1);
    // A missing setting reads as -1 and is skipped, as is any other negative value. 0 is a real
    // choice and gives a threshold of 1.0.
    if (tactical >= 0) {
        view.starFieldZoomThreshold = StarFieldZoomThreshold(tactical);
    }
}

// Turns a percentage round into a fraction: 0 gives 1.0, 30 gives 0.7 and 100 gives 0. Values
// outside the range are clamped first, so 150 also gives 0.
float StarFieldZoomThreshold(int32_t tacticalMapZoom) {
    return static_cast<float>(100 - std::clamp(tacticalMapZoom, 0, 100)) * 0.01f;
}

bool ShellInterfaceHooks::GetTerrainQueryPicture(const std::string& scheme, int32_t terrain, std::string& picture) {
    return FindTerrainQueryPicture(scheme, terrain, picture);
}

bool ShellInterfaceHooks::GetSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b) {
    return FindSurfaceLightColor(scheme, r, g, b);
}

bool ShellInterfaceHooks::GetInvasionTextures(const std::string& scheme,
                                              std::vector<std::pair<std::string, std::string>>& pairs) {
    return FindInvasionTextures(scheme, pairs);
}

void InstallShellServices() {
    // A second installation must do nothing. It would otherwise save the shell's own table as the
    // previous one, and removal would put back pointers to hook objects already destroyed.
    if (g_installed) {
        return;
    }
    // Put in place before the service table, so it is there by the time the model can call one of
    // these hooks.
    InstallTerrainColorSchemeReader();
    g_installed = std::make_unique<InstalledServices>();
    // Must be taken before SetModelServices below replaces the table.
    g_installed->previous = Services();
    // A working copy: entries not set below keep their former values, and the model sees no
    // half-filled table.
    ModelServices services = Services();
    services.gameFlow = &g_installed->gameFlow;
    services.interfaceHooks = &g_installed->interfaceHooks;
    services.folders = &g_installed->folders;
    // Scenarios and custom maps are read, and given back at a game's kill, by the saved games' library.
    services.rulesLink = &ScenarioRulesLink();
    services.popups = &g_installed->popups;
    services.battles = &g_installed->battles;
    // A test's recording turn hooks stay in force; the program has none and takes the shell's.
    if (services.turn == nullptr) {
        services.turn = &g_installed->turn;
    }
    // Follows the same rule as the turn hooks: an object already in the table stays in force.
    if (services.online == nullptr) {
        services.online = &g_installed->online;
    }
    // Takes the pointer as it is now, possibly null, so the sound manager has to be created before
    // the services are installed.
    services.sound = Shell().sound.get();
    // The galaxy map view answers the model's map notices (it drops them while no view exists).
    services.mapView = &TheGalaxyMapViewHooks();
    ApplyMapViewSettings();
    SetModelServices(services);
}

void RemoveShellServices() {
    // Removing twice, or without having installed, does nothing.
    if (!g_installed) {
        return;
    }
    // The old table goes back before the hook objects are destroyed; in the other order the table
    // would point at freed objects for a moment.
    SetModelServices(g_installed->previous);
    g_installed.reset();
}
