// The main game screen: the galaxy map view and the minimap with the console around them (End
// Turn, Find, Skip, the game menu and the panel buttons), the empire summary, the research and
// rally panels, the minimap's zoom and filters, the icon dropdown, and the switch that replaces the
// map area by a management screen (the panel modes). Made once, hidden, by the shell's screen
// creation; shown when a game begins.
#pragma once

#include "Galaxy/XRObject.h"
#include "MapView/3DWindow.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CEdgeScroll;
class CMiniMap;
class XRObject;
class IniSettings;

// The panel modes: the screen that replaces or joins the map area.
namespace panelmode {
enum : int32_t {
    None = 0,
    PlanetShipList = 1,
    Research = 2,
    Domestic = 3,
    Foreign = 4,
    CivManager = 5,
    ShipDesign = 6,
    ShipYard = 7,
    Starport = 8,
    Planet = 9,
    PlanetDetails = 10,
    Espionage = 11,
    StatisticsGraphs = 12, // the full statistics graph screen, opened from the graph side panel
    Last = StatisticsGraphs,
};
}

// The layout control type numbers the screen registers.
constexpr uint32_t kGameScreenMapViewType = 12345;
constexpr uint32_t kGameScreenPropertyPageType = 12349;
constexpr uint32_t kGameScreenEdgeScrollType = 12350;

class CGameScreen : public classEditFieldWin {
public:
    explicit CGameScreen(MWin* parent);
    ~CGameScreen() override;

    int32_t Create() override;
    // Hiding the screen also closes the large minimap dialog, which stands over its map.
    int32_t Hide(int32_t alsoParent) override;
    void ActivateKeyMap() override;
    void DeactivateKeyMap() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // --- panel modes and the console
    void SetPanelMode(int32_t mode, bool toggle);
    int32_t GetPanelMode() const { return m_panelMode; }
    int32_t GetContextMode() const { return m_contextMode; }
    int32_t GetActiveContextPage() const { return m_activeContextPage; }
    classEditFieldWin* GetPanelWindow() const { return m_panelWindow; }
    void ClosePanelIfHidden();
    // true hides End Turn; false shows it and hides Skip.
    void HideTurnButton(bool hide);
    void HideSkipButton(bool hide);
    // Dims End Turn and lets no press through while the turn cannot be asked for (a popup shows).
    void DisableTurnButton(bool disable);
    void SetTurnGlow(bool on);
    bool IsConsoleHidden() const { return m_consoleHidden != 0; }
    void HideConsole();
    void ShowConsole();
    // Writes the minimap's layer switches into "MiniMapSettings" (game shutdown).
    void SaveMiniMapSettings(IniSettings& settings);

    // --- the status displays
    void UpdateTreasury();
    void UpdateResearchStatus();
    void UpdateApproval();
    void UpdateLocationTitle();
    void UpdateAgentButton();
    void UpdateAscension();
    void UpdatePowerBar();
    // The date as the screen shows it: day (7 x week - 6), month name and year.
    static std::string FormatDate(int32_t week, const char* monthName, int32_t year);
    // The treasury's colour from the treasury and expenses against gross income.
    static uint32_t TreasuryColor(int32_t treasury, int32_t expenses, int32_t income);
    // The approval's colour: red below 45, yellow to 69, green from 70.
    static uint32_t ApprovalColor(int32_t approval);

    // --- the context panel and the rally panel
    // Chooses the context page for a map object (null: the graph page); false when the host or the
    // stacked-objects page does not exist (the rally selection is reset all the same).
    bool ShowContextFor(XRObject* object);
    void RefreshContext(bool reselectShip);
    void ShowResearchPanel();
    void ShowRallyContext();
    // Null drops the rally selection; a point selects it (its id must be the selected one).
    void SelectRallyPoint(XRObject* point);
    void SetSelectedRallyId(int32_t id) { m_selectedRallyId = id; }
    int32_t GetSelectedRallyId() const { return m_selectedRallyId; }
    bool IsRallySelected() const { return m_rallySelected; }
    void OnRallyButton(uint32_t control);

    // --- requests other parts set and the frame step consumes
    void RequestRefresh() { m_refreshRequested = true; }
    void RequestTreasuryRefresh() { m_treasuryRefreshRequested = true; }
    void RequestContextRefresh() { m_contextRefreshRequested = true; }
    bool IsRefreshRequested() const { return m_refreshRequested; }
    // Once a frame while a game runs: the map view's step and the requested refreshes.
    void UpdateFrame(float mapSeconds);
    // A new galaxy: the map view builds it again and the minimap starts over.
    void BuildGameMap(classGalaxy* galaxy);

    C3DWindow* GetMapView() const { return m_mapView; }
    CMiniMap* GetMiniMap() const { return m_miniMap; }
    uint32_t Id(const char* name) const { return GetObjId(name); }
    int16_t GetLaidOutMapHeight() const { return m_mapHeight; }
    int16_t GetHiddenConsoleMapHeight() const { return m_hiddenMapHeight; }
    // The edge-scroll strips of the layout in the order found (sides, then corners).
    const std::vector<CEdgeScroll*>& GetEdgeStrips() const { return m_edgeStrips; }
    // The timer's pan: the strips' summed velocity times the elapsed seconds, sent to the map
    // view unless it is hidden or dragged; false when there was nothing to pan.
    bool PanByEdgeStrips(uint32_t elapsedMs);

private:
    void LayOut();
    void LatchFilterButtons();
    bool OnButton(uint32_t control);
    // The icon dropdown shows while icons are listed, its launch button while a launch is possible.
    void UpdateIconDropdown();
    void ShowMapArea(bool show);
    void CloseMiniMapDialog();
    void SetHidden(const char* name, bool hide);
    void ShowZoomPercent();
    void LayOutEdgeStrips();

    C3DWindow* m_mapView = nullptr;
    CMiniMap* m_miniMap = nullptr;
    MWin* m_contextHost = nullptr;
    std::vector<CEdgeScroll*> m_edgeStrips;
    MWin* m_leftStrip = nullptr;
    MWin* m_rightStrip = nullptr;
    int16_t m_leftStripHeight = 0, m_rightStripHeight = 0;
    classEditFieldWin* m_panelWindow = nullptr;
    int32_t m_panelMode = panelmode::None;
    int32_t m_contextMode = 0;
    // The page the host shows (a selected rally point shows the graph page and keeps the mode), and
    // the ship or fleet handed to the ship or fleet page, with its id to tell it is still listed.
    int32_t m_activeContextPage = 0;
    XRObject* m_contextShip = nullptr;
    int32_t m_contextShipId = -1;
    // The tile the stacked objects page lists (context mode 5).
    Vec3 m_stackedPosition{};
    int16_t m_mapHeight = 0, m_hiddenMapHeight = 0;
    int16_t m_leftHeight = 0, m_rightHeight = 0, m_hiddenLeftHeight = 0, m_hiddenRightHeight = 0;
    int32_t m_consoleHidden = 0;
    bool m_rallySelected = false;
    int32_t m_selectedRallyId = -1;
    bool m_refreshRequested = false;
    bool m_treasuryRefreshRequested = false;
    bool m_contextRefreshRequested = false;
    bool m_layoutLoaded = false;

    // The interface modes the map view's clicks read: the shell's cursor modes and this screen's
    // context panel and location title.
    class ScreenModes : public IMapViewModes {
    public:
        explicit ScreenModes(CGameScreen& screen) : m_screen(screen) {}
        bool IsAsteroidMoveMode() override;
        bool IsRallyPointMode() override;
        bool IsAgentPlacementMode() override;
        bool IsLaunchPointMode() override;
        void LeaveAsteroidMoveMode() override;
        void LeaveRallyPointMode() override;
        void LeaveAgentPlacementMode() override;
        void LeaveLaunchPointMode() override;
        int32_t RallyPointToMove() override;
        void RallyPointPlaced(XRObject* point, bool created) override;
        void ShowContextFor(XRObject* object) override { m_screen.ShowContextFor(object); }
        void UpdateLocationTitle() override { m_screen.UpdateLocationTitle(); }
        void SelectShip(classStarShip* ship) override;
        void SelectPlace(XRObject* object) override;
        void ShowShipPopup(classStarShip* ship) override;
        void ShowFleetPopup(classStarShip* fleet) override;
        void ShowShipReport(classStarShip* ship) override;
        void ShowRelationLevelPrompt(int32_t level) override;
        void OpenPlanetWindow(classPlanet* planet) override;

    private:
        CGameScreen& m_screen;
    };
    ScreenModes m_modes{*this};
};

// The main screen, or null.
CGameScreen* GetGameScreen();
// The creation table's factory of the screen.
classEditFieldWin* CreateGameScreen(MWin* parent);
