// The one way the game model reaches the interface: map-view notices, selection, popups,
// refreshes and the folders the shell decides. The shell installs its implementation; without
// one the model runs with the base hooks, which do nothing visible and answer the standard
// folders, so that it builds and runs headless. Tests install a recording implementation.
#pragma once

#include <cstdint>
#include <string>

class CPropertyBucket;
class IniSettings;
class XRObject;
class classPlanet;
class classStar;
class classStarShip;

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

class IModelHooks {
public:
    virtual ~IModelHooks() = default;

    // --- map view
    virtual int32_t NotifyMapViewObject(int32_t code, XRObject* object);
    virtual int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second);
    virtual void UpdateMapBonusLines(XRObject* object);
    virtual void ReleaseGameGraphics();
    virtual void ReleasePlanetTextureCache();

    // --- selection
    virtual void DeselectMapObject(XRObject* object);
    virtual void DeselectMapObjectQuietly();
    virtual void SelectMapObject(XRObject* object);
    virtual void DeselectShip(classStarShip* ship);
    virtual void DeselectPlanet(classPlanet* planet);
    virtual void SelectStarSystem(classStar* star);

    // --- popups and messages
    virtual void QueueMiniEventMessage(const std::string& image, const std::string& text);
    // A message box that can scroll the map to a position (hasPosition false: no position).
    virtual void QueueMessageBoxAt(const std::string& picture, const std::string& message, const std::string& extra,
                                   bool hasPosition, float x, float y, float z);
    virtual void ShowCheaterMessage();

    // --- refreshes
    virtual void RequestMainScreenRefresh();
    virtual void RequestMainScreenStatusRefresh();
    virtual void RefreshMainScreenContext();
    virtual void RefreshResearchDisplay();
    virtual void ResetGameInterface();

    // --- folders and settings the shell decides
    // The preferences file ("Prefs.ini" in the user folder).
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
    // The size of the screen the game shows on.
    virtual void GetScreenSize(int32_t& width, int32_t& height);

    // --- screens fed by the model
    // One record of a high score file, for the open high score screen.
    virtual void PassHighScoreRecord(const CPropertyBucket& record);

    // --- ship designs, races and styles
    // The ship design screens drop what they cache about component definitions.
    virtual void DropComponentDefCaches();
    // Whether the ship graphics' cache of loaded ship configurations holds the file name.
    virtual bool IsShipConfigCached(const std::string& fileName);
    // The path of a saved custom race: "<user folder>\<name>.raceconfigxml" (or inside the
    // running campaign's folder).
    virtual std::string GetCustomRaceFilePath(const std::string& raceName);
    // The path a custom race of that display name is written to.
    virtual std::string BuildRaceConfigPath(const std::string& displayName);
    // The opponents screen's switch that randomises computer intelligence.
    virtual bool RandomizeComputerIntelligence();

    // --- map objects, sensor footprints and the weekly step
    // Adds or refreshes an object's entry in the planet-and-ship list window when it is shown
    // (the whole list with wholeList).
    virtual void UpdatePlanetInPlanetShipList(XRObject* object, bool wholeList);
    virtual void UpdateShipInPlanetShipList(classStarShip* ship, bool wholeList);
    // Redraws the map's tiles of the rectangle (both corners included) after the fog of war changed.
    virtual void RefreshMapTiles(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);
    // Refreshes the planet screens and panels that are shown.
    virtual void RefreshVisiblePlanetScreens();
    virtual void RefreshEmpireGraphs();
    // The turn's information icons and reports (the yearly status on every twelfth turn).
    virtual void BuildTurnReports();
};

// The hooks in force: the installed ones, or the base hooks.
IModelHooks& ModelHooks();
// Installs hooks (null restores the base hooks); the caller keeps ownership.
void SetModelHooks(IModelHooks* hooks);

// Makes the mod folder ready: creates it with its standard subfolders and writes a default mod
// description when it has none.
void PrepareModFolder(const std::string& folder);
