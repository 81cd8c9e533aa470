// The colony management screen of one planet: the planet's figures, its surface grid with the
// selected tile's query, the projects the tile can take with their details, the build queue, the
// spending figures with the production focus, and the shipyard. Made once, hidden; the planet
// popup gives it a planet and shows it.
//
// The operations live in files by job: PlanetWnd.cpp (layout, planet, figures, tiles, events),
// PlanetWndProjects.cpp (projects, building, buying, the build queue) and PlanetWndSpending.cpp
// (spending figures, focus, shipyard).
#pragma once

#include "Planets/PlanetImprovement.h"
#include "Screens/Planets/SurfaceGridFit.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class CModelViewWindow;
class CPlanet3DWindow;
class CPlanetBuildQueueEntryWnd;
class CPlanetImpDBRecord;
class CPlanetImprovementEntryWnd;
class IPlanetSurface;
class classColony;
class classPlanet;

// How a tile of the surface grid is offered: enabled for a choice, and the highlight it carries
// (a picture when its file exists, else a colour; none for a tile with an improvement).
struct PlanetTileState {
    bool enabled = false;
    bool highlighted = false;
    std::string picture;
    uint32_t colour = 0;
};

class CPlanetWnd : public classEditFieldWin {
public:
    explicit CPlanetWnd(MWin* parent);
    ~CPlanetWnd() override;

    int32_t Create() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;
    void Update() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // --- the planet (PlanetWnd.cpp)
    void LoadLayout();
    void SetPlanet(classPlanet* planet);
    classPlanet* GetPlanet() const { return m_planet; }
    void RefreshPanels(bool keepSelection);
    void RefreshPlanet(bool keepSelection, bool updateModel, bool resetSurfaceWindow, bool rebuildOnlyEmpty);
    void ShowNextPlanet();
    void ShowPreviousPlanet();
    void SelectTile(bool selectQueueEntry);
    void SelectInitialTile();
    void SelectNextUsableTile();
    void UpdateButtonsAndTiles();
    void RefreshTile(int32_t x, int32_t y);
    bool IsAmongFiveLargestColonies() const;
    int32_t GetInitialColonyMaintenance() const;
    void SetReturnPanelMode(int32_t mode) { m_returnPanelMode = mode; }
    int32_t GetReturnPanelMode() const { return m_returnPanelMode; }
    // Key commands 256 (next planet), 257 (previous) and 258 (demolish or remove).
    void OnKeyCommand(int32_t command);

    // The game it showed is gone: the planet and the project rows (which point to that game's
    // improvement records) are dropped; the rows are made again for the next game's records.
    void ForgetGame();

    // --- projects and the build queue (PlanetWndProjects.cpp)
    void RebuildProjectEntries();
    void RebuildProjectList(int32_t owner);
    void ShowProjectDetails();
    void ShowTileImprovementDetails();
    void ShowImprovementStats(CPlanetImpDBRecord* record);
    void AddValueStatRow(const std::string& label, int32_t value, const char* unit, const std::string& icon,
                         bool notWorking);
    void AddStatRow(const std::string& label, const std::string& value, const std::string& icon, bool notWorking);
    bool BuildSelectedProject(bool buyOutright);
    void OpenPurchase();
    // After the colony bought an improvement: the screen shows it when it shows that planet.
    void ShowPurchasedImprovement(SurfacePos tile, classPlanet* planet);
    void DemolishOrRemoveKey();
    void RebuildQueueList(bool keepSelection);
    void OnQueueSelection();
    void SelectQueueEntryAtTile();
    void MoveQueuedImprovement(int32_t step);
    void RemoveSelectedQueueEntry();
    // A filter button: 1 or 2 one group, 0 all; kept in the preferences.
    void SetProjectFilter(int32_t filter);
    // The check marks of the filter buttons and the list's group filter, from the current filter.
    void ApplyProjectFilter();

    // --- spending, focus and shipyard (PlanetWndSpending.cpp)
    void ShowSpending(classColony* colony);
    void ShowShipyardStatus();
    void OnFocusControl(int32_t focus);
    void SetFocusChecks();

    // --- what tests and other screens read
    uint32_t Id(const char* name) const { return GetObjId(name); }
    SurfacePos GetSelectedTile() const { return m_tile; }
    void SetSelectedTile(SurfacePos tile) { m_tile = tile; }
    bool IsViewOnly() const { return m_viewOnly; }
    bool IsQueueMode() const { return m_queueMode; }
    int32_t GetProjectFilter() const { return m_filter; }
    CPlanetImprovementEntryWnd* GetSelectedProject() const { return m_selectedProject; }
    CCustomListBox* GetQueueList() const { return m_queueList; }
    CCustomListBox* GetProjectList() const { return m_projectList; }
    CCustomListBox* GetStatList() const { return m_statList; }
    CPlanet3DWindow* GetSurfaceWindow() const { return m_surfaceWindow; }
    CModelViewWindow* GetModelView() const { return m_modelView; }
    const PlanetTileState* GetTileState(int32_t x, int32_t y) const;
    bool HasEnhancementFlag(int32_t level) const {
        return level >= 1 && level <= 3 && m_enhance[static_cast<size_t>(level - 1)];
    }

private:
    void FitSurfaceWindow();
    void OnButton(uint32_t control);
    void OnListActivated(CCustomListBoxEntry* entry);
    int32_t OnListDoubleClicked(CCustomListBoxEntry* entry);
    // The colony's cached approval, industry, research spending and tax revenue, figured again.
    static void RecalcColonyFigures(classColony* colony);
    void ShowPlanetFigures(classColony* colony, int32_t owner);
    void ShowPlanetModel();
    void ShowTileHighlights();
    void ShowPlanetTypeIcon();
    void ShowShieldIcon(bool shown);
    void PlayScreenSound(const char* name);
    void PlayClick();
    void AddTypeRow(int32_t type, int32_t placementLimit);
    void AddTimeRow(const char* label, int32_t weeks);
    void AddMaintenanceRow(int32_t maintenance);
    void SetTileOverlay(const std::string& picture, uint8_t alpha);
    bool IsOwnedPlanet() const;
    IPlanetSurface* Surface() const { return m_surface; }
    IPlanetImprovement* QueuedAtTile() const;
    IPlanetImprovement* ImprovementAtTile() const;
    int32_t TileUsability(int32_t x, int32_t y) const;
    bool IsTileOffered(int32_t x, int32_t y) const;
    CPlanetBuildQueueEntryWnd* SelectedQueueEntry() const;

    bool m_created = false;
    bool m_agentOnTile = false;
    CPlanet3DWindow* m_surfaceWindow = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    CCustomListBox* m_queueList = nullptr;
    CCustomListBox* m_projectList = nullptr;
    CCustomListBox* m_statList = nullptr;
    CPlanetImprovementEntryWnd* m_selectedProject = nullptr;
    CPlanetImprovementEntryWnd* m_demolitionEntry = nullptr;
    std::vector<EditFieldDef> m_projectLayout;
    std::vector<EditFieldDef> m_firstQueueLayout;
    std::vector<EditFieldDef> m_queueLayout;
    classPlanet* m_planet = nullptr;
    IPlanetSurface* m_surface = nullptr;
    SurfacePos m_tile;
    bool m_viewOnly = false;
    bool m_enhance[3] = {false, false, false};
    // The project rows point to a game that is gone until they are made again.
    bool m_projectEntriesStale = false;
    bool m_refreshNeeded = false;
    std::vector<CPlanetImprovementEntryWnd*> m_projectEntries;
    int32_t m_refreshTurn = -1;
    int32_t m_returnPanelMode = 0;
    bool m_queueMode = false;
    uint32_t m_projectScroll = 0;
    int32_t m_filter = 1;
    std::string m_highlights[4];
    // Whether each highlight picture exists, looked up once when the layout is loaded.
    bool m_highlightFound[4] = {false, false, false, false};
    std::vector<PlanetTileState> m_tileStates;
    int32_t m_gridWidth = 0;
    int32_t m_gridHeight = 0;
    std::chrono::steady_clock::time_point m_lastBuild{};
};

// The project list's order: an entry shown in normal colours before a greyed-out one, then the
// names byte by byte as unsigned characters (a prefix first); negative, zero or positive.
int32_t CompareProjectEntries(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b);

// The one colony management screen, null before it is made.
CPlanetWnd* GetPlanetScreen();
