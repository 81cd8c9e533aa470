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
    // A civilization's trade route of that slot is gone: its line is rebuilt or removed.
    virtual void NotifyTradeRouteRemoved(int32_t civSlot, int32_t routeSlot);
};

// Screens whose cached lists a change of the model makes stale.
enum class StaleDisplay : int32_t {
    ResearchScreen = 0,
    BuildLists = 1,
    TechLists = 2,
};

// Refreshes of the screens and what the model feeds them.
class IInterfaceHooks {
public:
    virtual ~IInterfaceHooks() = default;

    virtual void RequestMainScreenRefresh();
    virtual void RequestMainScreenStatusRefresh();
    virtual void RefreshMainScreenContext();
    virtual void RefreshResearchDisplay();
    virtual void ResetGameInterface();
    // Adds or refreshes an object's entry in the planet-and-ship list window when it is shown
    // (the whole list with wholeList).
    virtual void UpdatePlanetInPlanetShipList(XRObject* object, bool wholeList);
    virtual void UpdateShipInPlanetShipList(classStarShip* ship, bool wholeList);
    // Refreshes the planet screens and panels that are shown.
    virtual void RefreshVisiblePlanetScreens();
    virtual void RefreshEmpireGraphs();
    // The turn's information icons and reports (the yearly status on every twelfth turn).
    virtual void BuildTurnReports();
    // One record of a high score file, for the open high score screen.
    virtual void PassHighScoreRecord(const CPropertyBucket& record);
    // The ship design screens drop what they cache about component definitions.
    virtual void DropComponentDefCaches();
    // Whether the ship graphics' cache of loaded ship configurations holds the file name.
    virtual bool IsShipConfigCached(const std::string& fileName);
    // The opponents screen's switch that randomises computer intelligence.
    virtual bool RandomizeComputerIntelligence();
    // The size of the screen the game shows on (800 x 600 without one).
    virtual void GetScreenSize(int32_t& width, int32_t& height);

    // The planet screens: redraw one tile of the planet window when it shows the planet, and show a
    // completed special improvement (the default shows nothing).
    virtual void RefreshPlanetWindowTile(classPlanet* planet, int32_t x, int32_t y);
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
    // Whether the interface takes notices (off in a game without a human player's screens).
    virtual bool NoticesOn();
    // The display reloads what it lists on its next update.
    virtual void MarkStale(StaleDisplay display);
    // The map view redraws every planet of that class.
    virtual void RedrawPlanetsOfClass(int32_t planetClass);
    // The music is chosen again for the human player's situation.
    virtual void ChooseMusic();
    // --- the start-of-turn purge of removed objects and idle designs
    // The panels that show the object (the context panel, the planet ship list) let go of it.
    virtual void ForgetObjectInPanels(XRObject* object);
    // The ship graphics drop what they cached for a design (models by "<style>_<design>_<id>", and
    // its thumbnail), and the open design list is refreshed after it was removed.
    virtual void ReleaseDesignGraphics(const std::string& modelKey, const std::string& thumbnail);
    virtual void RefreshDesignListWindow(const classShipTypes* design);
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
    // The path a custom race of that display name is written to.
    virtual std::string BuildRaceConfigPath(const std::string& displayName);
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
IGameFolders& GameFolders();
IPopupHooks& PopupHooks();
// Forgets what the default hooks hold (the default folders' preferences; the model reset).
void ResetDefaultHooks();
