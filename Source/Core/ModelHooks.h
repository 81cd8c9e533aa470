// How the game model reaches the interface: four small hook interfaces, split by who consumes
// them. The map view takes notices about map objects and the selection; the interface takes
// refresh requests and what its screens are fed; the shell answers folders and preferences; the
// popup queue takes messages. Each default does nothing, touches no disk and answers neutral
// values, so the model builds and runs with no window. The services record (ModelServices.h)
// says which implementations are in force.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPropertyBucket;
class IniSettings;
class IPlanetImprovement;
namespace pugi {
class xml_node;
}
class XRObject;
class classPlanet;
class classStar;
class classStarShip;
class classShipTypes;

// Notice codes handed to the map view with an object.
enum MapViewNotice : int32_t {
    kNoticeDestroyed = 1028,
    kNoticeHide = 1029,
    kNoticeShow = 1030,
    kNoticeRebuild = 1031,
    kNoticeMoved = 1032,
    kNoticeSelected = 1033,
    kNoticeDeselected = 1034,
    kNoticeInfoChanged = 1039,
    kNoticePopulationChanged = 1048,
    kNoticeOrbitChanged = 1049,
};

// Notices to the galaxy map view: objects, the selection, the graphics it holds, its tiles.
class IMapViewHooks {
public:
    virtual ~IMapViewHooks() = default;

    virtual int32_t NotifyMapViewObject(int32_t code, XRObject* object);
    virtual int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second);
    virtual void UpdateMapBonusLines(XRObject* object);
    virtual void ReleaseGameGraphics();
    virtual void ReleasePlanetTextureCache();
    // Redraws the map's tiles of the rectangle (both corners included) after the fog of war changed.
    virtual void RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);

    virtual void DeselectMapObject(XRObject* object);
    virtual void DeselectMapObjectQuietly();
    virtual void SelectMapObject(XRObject* object);
    virtual void DeselectShip(classStarShip* ship);
    virtual void DeselectPlanet(classPlanet* planet);
    virtual void SelectStarSystem(classStar* star);
    // Moves the interface's selection on from the ship to the next ship to command.
    virtual void SelectNextShip(classStarShip* ship);

    // --- ships on the map
    // Redraws the ship's planned-path line and destination marker.
    virtual void UpdateShipPathLine(classStarShip* ship);
    // Rebuilds the ship's graphic.
    virtual void RedrawShipGraphic(classStarShip* ship);
    // Refreshes the damage shown on the ship's graphic.
    virtual void RefreshShipDamage(classStarShip* ship);
    // Selects the ship (or fleet) on the map and refreshes the panels that show it.
    virtual void SelectShip(classStarShip* ship);
    // Scrolls the map to a world point (with onlyWhenOutside, only when it lies outside the view).
    virtual void ScrollMapToPoint(float x, float y, float z, bool onlyWhenOutside);
    // The map vector of a screen step (column and row offset) seen through the camera; the
    // default camera looks straight down, so the step is the vector.
    virtual void ScreenStepToMapVector(int32_t columnStep, int32_t rowStep, float& x, float& y);
    // Whether the galaxy map view is shown.
    virtual bool IsMapViewShown();
    // The world point at the centre of the map view; the default (no view) is the map's origin.
    virtual void GetMapViewCenter(float& x, float& y, float& z);
    // A civilization's trade route of that slot is gone: its line is rebuilt or removed.
    virtual void NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot);
};

// Screens whose cached lists a change of the model makes stale.
enum class StaleDisplay : int32_t {
    ResearchScreen = 0,
    BuildLists = 1,
    TechLists = 2,
};

// What a change of the model makes the interface show again: the screens subscribe to the kinds
// they show, so a new screen adds a subscription, not a hook operation.
enum class InvalidateKind : int32_t {
    MainScreen,           // the main screen's figures and panels, on its next frame
    MainScreenStatus,     // the main screen's status bar, on its next frame
    MainScreenContext,    // the main screen's context panel
    AgentButton,          // whether the main screen's agent button can send an agent
    ResearchStatus,       // the research status shown and the research screens
    StaleResearchScreen,  // the research screen's lists (StaleDisplay::ResearchScreen)
    StaleBuildLists,      // the build lists (StaleDisplay::BuildLists)
    StaleTechLists,       // the technology lists (StaleDisplay::TechLists)
    PlanetListPlanet,     // object: its row in the planet-and-ship list; id 1: the whole list
    PlanetListShip,       // object: the ship's row in that list; id 1: the whole list
    PlanetLists,          // the human player's planet lists, whole
    PlanetScreens,        // the planet screens and panels shown
    PlanetTile,           // object: the planet; id, second: the tile's column and row
    PlanetsOfClass,       // id: the planet class whose information changed
    EmpireGraphs,         // the empire graphs after a turn's statistics
    TurnReports,          // the turn's information icons and reports
    ComponentDefinitions, // the component definitions changed: the design screens drop their entries
    SelectedShipPanel,    // object: the ship, when it is the selected one
    ShipInfoPanel,        // object: the ship, when the ship information window shows it
    RemovedObject,        // object: purged; the panels that show it let go of it
    RetiredDesign,        // design: retired; the open design list lets go of it
    DesignComponent,      // design: its component definition goes; the design screens let go of it
    TechnologyObtainable, // id: a technology every civilization may now research
    AscensionDisplay,     // the main screen's ascension crystal display (a crystal was claimed)
    // The shell's own notices to the screens.
    GameBegun,       // a game began or was loaded: the design screens make the entries the player may use
    GameMapBuilt,    // the main screen's map was built for that game: the side panels start over
    ProgramShutdown, // the program ends: the screens keep what they keep for the next run
    ShipUpgrade,     // ship: the player asked to upgrade it; the upgrade screen opens for it
    Count,
};

// One notice: the kind and what it names (-1 and null where unused).
struct Invalidation {
    InvalidateKind what = InvalidateKind::MainScreen;
    int32_t id = -1;
    int32_t second = -1;
    XRObject* object = nullptr;
    classPlanet* planet = nullptr;
    classStarShip* ship = nullptr;
    classShipTypes* design = nullptr;
};

// What the model feeds the interface, and the one notice of what it shows again.
class IInterfaceHooks {
public:
    virtual ~IInterfaceHooks() = default;

    // The interface shows again what the notice names (the default shows nothing).
    virtual void Invalidate(const Invalidation& notice);

    // The model's names for the notices.
    void RequestMainScreenRefresh() { Invalidate({InvalidateKind::MainScreen}); }
    void RequestMainScreenStatusRefresh() { Invalidate({InvalidateKind::MainScreenStatus}); }
    void RefreshMainScreenContext() { Invalidate({InvalidateKind::MainScreenContext}); }
    void RefreshAgentButton() { Invalidate({InvalidateKind::AgentButton}); }
    void RefreshResearchDisplay() { Invalidate({InvalidateKind::ResearchStatus}); }
    void RefreshAscensionDisplay() { Invalidate({InvalidateKind::AscensionDisplay}); }
    // Adds or refreshes an object's entry in the planet-and-ship list window when it is shown
    // (the whole list with wholeList).
    void UpdatePlanetInPlanetShipList(XRObject* object, bool wholeList) {
        Invalidate({.what = InvalidateKind::PlanetListPlanet, .id = wholeList ? 1 : 0, .object = object});
    }
    void UpdateShipInPlanetShipList(classStarShip* ship, bool wholeList) {
        Invalidate({.what = InvalidateKind::PlanetListShip, .id = wholeList ? 1 : 0, .ship = ship});
    }
    void RefreshVisiblePlanetScreens() { Invalidate({InvalidateKind::PlanetScreens}); }
    void RefreshEmpireGraphs() { Invalidate({InvalidateKind::EmpireGraphs}); }
    // The turn's information icons and reports (the yearly status on every twelfth turn).
    void BuildTurnReports() { Invalidate({InvalidateKind::TurnReports}); }
    // The ship design screens drop what they cache about component definitions.
    void DropComponentDefCaches() { Invalidate({InvalidateKind::ComponentDefinitions}); }
    // Redraws one tile of the planet window when it shows the planet.
    void RefreshPlanetWindowTile(classPlanet* planet, int32_t x, int32_t y) {
        Invalidate({.what = InvalidateKind::PlanetTile, .id = x, .second = y, .planet = planet});
    }
    // Refreshes the ship (or fleet) context panel when the ship is the selected one, and the ship
    // information window when it shows the ship.
    void RefreshSelectedShipPanel(classStarShip* ship) {
        Invalidate({.what = InvalidateKind::SelectedShipPanel, .ship = ship});
    }
    void RefreshShipInfoPanel(classStarShip* ship) {
        Invalidate({.what = InvalidateKind::ShipInfoPanel, .ship = ship});
    }
    // Refreshes the human player's planet lists.
    void RefreshPlanetLists() { Invalidate({InvalidateKind::PlanetLists}); }
    // The display reloads what it lists on its next update.
    void MarkStale(StaleDisplay display);
    // The map view redraws every planet of that class.
    void RedrawPlanetsOfClass(int32_t planetClass) { Invalidate({InvalidateKind::PlanetsOfClass, planetClass}); }
    // --- the start-of-turn purge of removed objects and idle designs
    // The panels that show the object (the context panel, the planet ship list) let go of it.
    void ForgetObjectInPanels(XRObject* object) {
        Invalidate({.what = InvalidateKind::RemovedObject, .object = object});
    }
    // The open design list is refreshed after the design was removed.
    void RefreshDesignListWindow(const classShipTypes* design) {
        // Only read by the design lists: they let go of it.
        Invalidate({.what = InvalidateKind::RetiredDesign, .design = const_cast<classShipTypes*>(design)});
    }
    // The component definition a design is listed by goes with the design: the design screens
    // first let go of their entries of it (and may remove the definition themselves).
    void ForgetShipDesignComponent(classShipTypes* design) {
        Invalidate({.what = InvalidateKind::DesignComponent, .design = design});
    }
    // A technology a galaxy-wide event made obtainable for every civilization joins the research
    // screen's chart.
    void AddTechnologyToResearchScreen(int32_t techId) { Invalidate({InvalidateKind::TechnologyObtainable, techId}); }

    virtual void ResetGameInterface();
    // One record of a high score file, for the open high score screen.
    virtual void PassHighScoreRecord(const CPropertyBucket& record);
    // Whether the ship graphics' cache of loaded ship configurations holds the file name.
    virtual bool IsShipConfigCached(const std::string& fileName);
    // The saved game's "ParsedHardpoints" table: the ship graphics' cache of parsed ship
    // configurations, one image each (none by default), and the images read back from a game.
    // A worker thread's save or load reaches these two directly (the caller waits for the table),
    // so an implementation guards what they read and replace against the main thread.
    virtual void SaveParsedHardpoints(std::vector<std::vector<uint8_t>>& images);
    virtual void LoadParsedHardpoints(const std::vector<std::pair<const uint8_t*, uint32_t>>& images, int32_t version);
    // The opponents screen's switch that randomises computer intelligence.
    virtual bool RandomizeComputerIntelligence();
    // The size of the screen the game shows on (800 x 600 without one).
    virtual void GetScreenSize(int32_t& width, int32_t& height);

    // A completed special improvement is shown (the default shows nothing).
    virtual void QueueImprovementMessage(IPlanetImprovement* improvement, int32_t owner, classPlanet* planet);
    // The terrain colour schemes of the planet graphics, by scheme name: the query picture of a
    // terrain class, the surface light colour and the invasion texture pairs (ground, horizon).
    // False (outputs untouched) for a scheme the graphics do not know; the defaults know none.
    virtual bool GetTerrainQueryPicture(const std::string& scheme, int32_t terrain, std::string& picture);
    virtual bool GetSurfaceLightColor(const std::string& scheme, uint8_t& r, uint8_t& g, uint8_t& b);
    virtual bool GetInvasionTextures(const std::string& scheme,
                                     std::vector<std::pair<std::string, std::string>>& pairs);
    // The full path under which the graphics' resource manager registered a file name, empty when
    // it is not registered; the name itself when there is no manager (the default).
    virtual std::string FindResourceFile(const std::string& name);
    // Plays the sound of that name; false when none plays.
    virtual bool PlaySound(const std::string& name);
    // One tutorials file's root element, for the tutorial screen's list.
    virtual void ReadTutorialDocument(pugi::xml_node root);
    // Tells the player which technology an upgrade needs.
    virtual void ReportMissingTech(const std::string& baseName, const std::string& techName);
    // Stops the thread that prepares hidden planet surfaces and waits for it.
    virtual void StopPlanetSurfaceThread();
    // Starts that thread (below normal priority); the default starts none.
    virtual void StartPlanetSurfaceThread();
    // Galaxy generation waits here until the new-game screens are ready for the civilizations to
    // be made; the default returns at once.
    virtual void WaitForCivilizationCreation();
    // The custom race screen lets go of the ability records it keeps.
    virtual void ReleaseCustomRaceAbilities();

    // --- ships
    // Shows the planet screen of a planet on a tab (-1: its default page).
    virtual void ShowPlanetScreen(classPlanet* planet, int32_t tab);
    // The ship graphics drop a cached ship configuration; the texture cache lets go of a picture.
    virtual void DropCachedShipConfig(const std::string& fileName);
    virtual void ReleaseCachedTexture(const std::string& fileName);
    // Whether the interface takes notices (off in a game without a human player's screens).
    virtual bool NoticesOn();
    // The music is chosen again for the human player's situation: the program answers on the main
    // thread with classGalaxy::ChooseMusic(false, false).
    virtual void ChooseMusic();
    // The ship graphics drop what they cached for a design (models by "<style>_<design>_<id>", and
    // its thumbnail).
    virtual void ReleaseDesignGraphics(const std::string& modelKey, const std::string& thumbnail);
    // The main screen's information icon telling the human player of a new automatic design,
    // with its text; the default shows nothing.
    virtual void AddNewDesignIcon(const std::string& text, classShipTypes* design);
    // The interface colour of the running game as packed red, green and blue (0 by default).
    virtual uint32_t GetInterfaceColorRGB();
};

// Popups about civilizations for the human player: what each kind shows and its two arguments
// (slots unless said otherwise; -1 when unused).
enum class CivilizationPopup : int32_t {
    ResearchComplete = 0,            // technology id
    AlignmentChoice = 1,             // -
    Election = 2,                    // the civilization holding it
    WarVote = 3,                     // the civilization the senate votes on a war against
    TradeWindow = 4,                 // the other civilization
    GovernmentHint = 5,              // 1, 2 or 3
    TechVictoryWarning = 6,          // the civilization, technology id
    HonorAlliance = 7,               // the attacked ally, the declarer
    HelpSuperOrganizer = 8,          // the organizer, its target
    WarDeclared = 9,                 // declarer, target
    PeaceMade = 10,                  // the two civilizations
    AllianceTriggeredWar = 11,       // ally, declarer
    AllianceAidPlayer = 12,          // ally, declarer
    SuperOrganizerTriggeredWar = 13, // ally, organizer
    HelpForTheSuperOrganizer = 14,   // ally, target
    Surrender = 15,                  // loser, winner
};

// Folders and settings the shell decides. The defaults answer the standard relative folders,
// an empty user folder and preferences kept in memory only.
// Race file paths longer than this are refused, never cut.
constexpr size_t kMaxRaceConfigPathChars = 260;

class IGameFolders {
public:
    IGameFolders();
    virtual ~IGameFolders();

    // The preferences ("Prefs.ini" in the user folder for the shell's folders).
    virtual IniSettings& Preferences();
    virtual std::string GetBaseGamePath();
    virtual std::string GetFirstExpansionPath();
    virtual std::string GetDataFolderRoot();
    virtual std::string GetLarkmoorDataFolderRoot();
    virtual std::string GetLanguage();
    virtual std::string GetLanguageDataFolder();
    virtual std::string GetDefaultLanguageDataFolder();
    virtual std::string GetLarkmoorLanguageFolder();
    virtual std::string GetLarkmoorDefaultLanguageFolder();
    // The user's game folder; empty when there is none (nothing is then written below it).
    virtual std::string GetUserGameFolder();
    virtual std::string GetModFolder();
    virtual std::string GetShipDesignFolder();
    virtual std::string GetShipTemplateFolder();
    virtual std::string GetUserShipStyleFolder();
    virtual bool ModsEnabled();
    virtual std::string ProgramVersionText();
    // The game mode of the game-mode record (0 normal, 1 campaign, 2 ranked online,
    // 3 tournament), -1 while there is no record.
    virtual int32_t GetGameMode();
    // The name of the mission a campaign is starting (empty outside campaigns).
    virtual std::string GetMissionName();
    // The path of a saved custom race: "<user folder>\<name>.raceconfigxml".
    virtual std::string GetCustomRaceFilePath(const std::string& raceName);
    // The one rule for where a custom race of that display name is kept, for the designer that
    // writes it and the opponent list and game start that read it: ranked online and tournament
    // races in "<user folder>\Larkmoor\", a running campaign's in "<user folder>\<campaign
    // folder>\", all others in the user folder. Empty for a name that is no plain file name ("*"
    // gives the folder's list pattern), without a user folder, or when the path would be longer
    // than kMaxRaceConfigPathChars (refused, never cut).
    virtual std::string BuildRaceConfigPath(const std::string& displayName);
    // The running campaign's folder name below the user folder; empty outside a campaign.
    virtual std::string GetRunningCampaignFolder();
    // Whether the resource manager knows a picture of that name (none without one).
    virtual bool IsResourceFileKnown(const std::string& name);
    // Whether the game-mode record exists and says a game is being played (false by default).
    virtual bool IsGameInProgress();
    // The options screen's "AutoBuild": a finished ship's design is ordered again (on by default).
    virtual bool AutoBuildShips();

private:
    std::unique_ptr<IniSettings> m_memoryPreferences;
};

// Messages the interface queues for the player.
class IPopupHooks {
public:
    virtual ~IPopupHooks() = default;

    virtual void QueueMiniEventMessage(const std::string& image, const std::string& text);
    // A message box that can scroll the map to a position (hasPosition false: no position).
    virtual void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                                   bool hasPosition, float x, float y, float z);
    virtual void ShowCheaterMessage();
    // The human player gained the planet (then its window opens) or the mining base by culture from
    // the former owner (a slot: by the time the message shows, the object is the new owner's).
    virtual void QueueDefectionGainMessage(classPlanet* planet, int32_t formerOwner, int32_t newOwner);
    virtual void QueueMiningBaseGainMessage(XRObject* base, int32_t formerOwner, int32_t newOwner);
    // An event-screen popup with a title, a picture and a text.
    virtual void QueueEventMessage(const std::string& title, const std::string& picture, const std::string& text);
    // A message box with a picture and a caption.
    virtual void QueueTitledMessageBox(const std::string& picture, const std::string& message,
                                       const std::string& caption);
    virtual void QueueCivilizationPopup(CivilizationPopup kind, int32_t first, int32_t second);
    // A greeting of another civilization: its portrait, the text and the music to play, at a
    // map position (-1, -1 for none).
    virtual void QueueAlienGreeting(const std::string& portrait, const std::string& text, const std::string& music,
                                    int32_t speakerSlot, int32_t x, int32_t y);
    // A race's message with its voice; answers what the popup queue answers (0 when nothing is queued).
    virtual int32_t QueueRaceMessagePopup(const std::string& picture, const std::string& message,
                                          const std::string& sound, int32_t raceId, int32_t first, int32_t second);
    // The status report of an advisor (queued only while the report window exists).
    virtual void QueueAdvisorPopup(int32_t advisor, const std::string& title, const std::string& message,
                                   const std::string& picture);
    // Asks the human player whether the ship builds a starbase on the resource, and carries out
    // the answer (the interface builds it through the ship).
    virtual void AskBuildStarbaseOnResource(classStarShip* ship, XRObject* resource);
    // Tells the human player that the ship cannot pay for a starbase there.
    virtual void ReportCannotAffordStarbase(classStarShip* ship);
    // The trade window opened by a computer civilization with a proposal code (8 peace, 9 tribute,
    // 12 team up against the leader, 13 flattery, 18 a cry for help).
    virtual void QueueTradeProposal(int32_t fromSlot, int32_t code);
    // The trade window with a technology swap: the speaker offers one technology for another.
    virtual void QueueTechTradeProposal(int32_t fromSlot, int32_t code, int32_t offeredTech, int32_t wantedTech);

    // --- ships: open popups, and what the ships ask or present
    // Whether a popup window is open (an instant move of the player's ship stops while one is).
    virtual bool IsPopupOpen();
    // Whether the game's interface has not begun yet (animated steps wait meanwhile).
    virtual bool IsGameInterfaceStarting();
    // The text popups of the automatic modes, each formatted with the ship's name.
    virtual void PromptCantAutoAttack(classStarShip* ship);
    virtual void PromptCantAutoExplore(classStarShip* ship);
    virtual void PromptCannotFindAnomalies(classStarShip* ship);
    virtual void PromptCannotFindAsteroidFields(classStarShip* ship);
    virtual void PromptMissingTechForImprovement(const std::string& fieldName, const std::string& techName);
    // Questions to the human player; each answers whether it was asked. The shell carries out the
    // answer; when nothing was asked, the model goes on as a game without a human player would.
    virtual bool PromptStartWar(classStarShip* ship, classStarShip* other);
    virtual bool PromptStartWarPlanet(classStarShip* ship, classPlanet* planet);
    virtual bool PromptStartWarMiningBase(classStarShip* ship, XRObject* base);
    virtual bool PromptCannotAttackAlly(classStarShip* ship, XRObject* target);
    virtual bool PromptCannotAttackAllyPlanet(classStarShip* ship, classPlanet* planet);
    // Whether the constructor that reached an own starbase upgrades it: asked when the player wants
    // to be asked (false when not asked; the model then upgrades the starbase).
    virtual bool PromptUpgradeStarbase(classStarShip* ship, classStarShip* starbase);
    // The module choice of the human player's constructor at an own starbase; false when none opens
    // (the module is then chosen as a computer player chooses it).
    virtual bool PromptStarbaseModule(classStarShip* ship, classStarShip* starbase);
    // The same for every constructor of a fleet at an own starbase.
    virtual bool PromptFleetUpgradeStarbase(classStarShip* fleet, classStarShip* starbase);
    virtual bool PromptTerrorStarWar(classStarShip* ship, classStar* star, const std::string& text, bool war);
    // Shows a terror star's strike on the star; the presentation ends in the ship's UseTerrorStar.
    // Answers whether it runs (without one the strike happens at once).
    virtual bool StartTerrorStarAttack(classStarShip* ship, classStar* star);
    // The invasion view for the human attacker, the invasion popup of a computer attacker, and
    // the invasion between computer players; each answers whether it was presented.
    virtual bool ShowInvasionScreen(classPlanet* planet, classStarShip* ship);
    virtual bool RequestInvasion(classPlanet* planet, classStarShip* ship);
    virtual bool StartInvasionProcess(classPlanet* planet, classStarShip* ship);
    // A resolved battle handed to its presentation: the instant one (no picture), the simple
    // one, or the fleet battle. destroyed holds the outcome flags (bit 0 attacker destroyed, bit 1
    // target destroyed). Each answers whether a presentation runs (it then applies the outcome at
    // its end); unpresented, the model applies the outcome at once.
    virtual bool StartInstantBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                                    int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object);
    virtual bool StartSimpleBattle(classStarShip* attacker, classStarShip* target, int32_t destroyed,
                                   int32_t targetDamageChange, int32_t attackerDamageChange, XRObject* object);
    virtual bool StartFleetBattle(classStarShip* attacker, classStarShip* target, XRObject* object, int32_t result);
    // The battle against a mining base (the presentation decides its outcome).
    virtual bool StartMiningBaseBattle(classStarShip* ship, XRObject* base);
};

// Hooks in force for the calling thread only, ahead of the services record: a worker thread
// installs hooks that queue its effects for the main thread. Null members leave that interface to
// the services record.
struct ThreadHooks {
    IMapViewHooks* mapView = nullptr;
    IInterfaceHooks* interfaceHooks = nullptr;
    IPopupHooks* popups = nullptr;
};
void SetThreadHooks(const ThreadHooks& hooks);

// The hooks in force (the calling thread's, else the services record's, or the defaults).
IMapViewHooks& MapViewHooks();
IInterfaceHooks& InterfaceHooks();
// The services record's interface hooks (or the defaults), whatever the calling thread installed.
IInterfaceHooks& ProcessInterfaceHooks();
IGameFolders& GameFolders();
IPopupHooks& PopupHooks();
// Forgets what the default hooks hold (the default folders' preferences; the model reset).
void ResetDefaultHooks();
