// The main game screen: its layout around the galaxy map view and the minimap, the console's
// buttons, the panel modes, console hiding, the minimap's zoom and filters, and the frame step.
#include "MapView/GameScreen.h"

#include "Civs/GameView.h"
#include "MapView/EdgeScroll.h"
#include "MapView/GameScreenShell.h"
#include "MapView/InfoIconManager.h"
#include "MapView/MiniMap.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"
#include "Window/MWinEditFields.h"
#include "Window/PictureFrameWin.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

#include "Foundation/IniSettings.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Set by the constructor and cleared by the destructor only if it still points at the screen being
// destroyed, so a newer screen that has taken the place keeps it. It does not own the screen, and
// it is null before the first one is made.
CGameScreen* g_gameScreen = nullptr;
IGameScreenShell g_defaultGameScreenShell;
// Holds a usable shell at all times: it starts at the default one, and InstallGameScreenShell puts
// that back when given null. Callers of GameScreenShell() therefore use the result without a null
// check.
IGameScreenShell* g_gameScreenShell = &g_defaultGameScreenShell;

constexpr const char* kMainTexts = "MainWnd";
constexpr const char* kTurnGlowPicture = "Gfx/models/Turn_Glow.png";

// The panel buttons and their modes.
struct PanelButton {
    const char* control;
    int32_t mode;
};
// OnButton walks this table and passes the mode to SetPanelMode with toggle set, so a second click
// on the same button closes its panel. A new panel button needs a row here and no code of its own.
constexpr std::array<PanelButton, 6> kPanelButtons = {{
    {"ShipPlanetBtn", panelmode::PlanetShipList},
    {"MainTechBtn", panelmode::Research},
    {"MainDomesticBtn", panelmode::Domestic},
    {"MainDiplomacyBtn", panelmode::Foreign},
    {"MainGraphsBtn", panelmode::CivManager},
    {"ShipYardBtn", panelmode::ShipYard},
}};

// The screen of each panel mode (none for mode 0); whether the mode hides the map area.
struct PanelModeRow {
    // Looked up by name through the shell at each opening, so a screen that is not found simply
    // leaves the mode without a window.
    const char* screen;
    bool hidesMap;
};
// SetPanelMode uses the mode number itself as the index, so the rows must stand in the order of
// the panelmode values. A row left out at the end would still compile and would read as no screen
// and a visible map. Two modes may share one screen, as the two CDomesticWnd rows do.
constexpr std::array<PanelModeRow, panelmode::Last + 1> kPanelModes = {{
    {nullptr, false},
    {"CPlanetShipListWnd", false},
    {"CResearchWnd", true},
    {"CDomesticWnd", false},
    {"CForeignWnd", false},
    {"CCivManagerWnd", true},
    {"CShipDesignScreen", true},
    {"CShipYardWnd", true},
    {"CStarportWnd", true},
    {"CPlanetWnd", true},
    {"CPlanetDetailsWnd", true},
    {"CDomesticWnd", false},
    {"CMainGraphWnd", true},
}};
// The panels hidden when another opens.
constexpr std::array<const char*, 10> kPanelScreens = {
    "CResearchWnd",      "CDomesticWnd", "CForeignWnd", "CCivManagerWnd",    "CShipYardWnd",
    "CShipDesignScreen", "CStarportWnd", "CPlanetWnd",  "CPlanetDetailsWnd", "CMainGraphWnd"};

// The minimap filter buttons: the switch each shows, its toggle, hover text and preference key.
struct MiniMapFilter {
    const char* control;
    // A pointer to member lets one loop read a different switch for each row: LatchFilterButtons
    // and SaveMiniMapSettings both apply it to the minimap's current switches.
    int32_t MiniMapSwitches::*layer;
    void (CMiniMap::*toggle)();
    const char* hoverText;
    const char* preference;
};
const std::array<MiniMapFilter, 11> kMiniMapFilters = {{
    {"Main_MiniMap_Auto_Button", &MiniMapSwitches::autoPilot, &CMiniMap::TogglePaintAutoPilot, "MM_AutoPilot",
     "PaintAutoPilot"},
    {"Main_MiniMap_Trade_Button", &MiniMapSwitches::ranges, &CMiniMap::TogglePaintRanges, "MM_Range", "PaintRanges"},
    {"Main_MiniMap_ZOC_Button", &MiniMapSwitches::ownership, &CMiniMap::TogglePaintOwnership, "MM_ZOC",
     "PaintOwnership"},
    {"Main_MiniMap_Industry_Button", &MiniMapSwitches::manufacturing, &CMiniMap::TogglePaintManufacturing,
     "MM_Industry", "PaintManufacturing"},
    {"Main_MiniMap_Pop_Button", &MiniMapSwitches::population, &CMiniMap::TogglePaintPopulation, "MM_Population",
     "PaintPopulation"},
    {"Main_MiniMap_Rally_Button", &MiniMapSwitches::rallyPoints, &CMiniMap::TogglePaintRallyPoints, "MM_RallyPoints",
     "PaintRallyPoints"},
    {"Main_MiniMap_Ship_Button", &MiniMapSwitches::ships, &CMiniMap::TogglePaintShips, "MM_Ships", "PaintShips"},
    {"Main_MiniMap_Planets_Button", &MiniMapSwitches::planets, &CMiniMap::TogglePaintPlanets, "MM_Planets",
     "PaintPlanets"},
    {"Main_MiniMap_Stars_Button", &MiniMapSwitches::stars, &CMiniMap::TogglePaintStars, "MM_Stars", "PaintStars"},
    {"Main_MiniMap_Anomoly_Button", &MiniMapSwitches::anomalies, &CMiniMap::TogglePaintAnomalies, "MM_Anomalies",
     "PaintAnomalies"},
    {"Main_MiniMap_Asteroids_Button", &MiniMapSwitches::asteroidFields, &CMiniMap::TogglePaintAsteroidFields,
     "MM_Asteroids", "PaintAsteroidFields"},
}};
// The preference keys in the order they are written.
constexpr std::array<const char*, 11> kMiniMapSaveOrder = {
    "PaintShips",      "PaintPlanets",       "PaintStars",     "PaintAnomalies", "PaintRallyPoints",   "PaintOwnership",
    "PaintPopulation", "PaintManufacturing", "PaintAutoPilot", "PaintRanges",    "PaintAsteroidFields"};

// Captions of the console's buttons and fixed texts: (control, key).
constexpr std::array<std::pair<const char*, const char*>, 19> kMainCaptions = {{
    {"Main_Current_Tech_Title", "NowResearching"},
    {"MainFindBtn", "FindBtn"},
    {"MainTurnBtn", "TurnBtn"},
    {"MainSkipBtn", "SkipBtn"},
    {"MainMenuBtn", "MenuBtn"},
    {"Main_Current_Approval_Title", "Approval"},
    {"Main_Rally_Move_Button", "Move"},
    {"Main_Rally_Details_Button", "Details"},
    {"Main_Rally_Disband_Button", "Disband"},
    {"Main_MiniMap_Options_Title", "MM_Default"},
    {"ShipPlanetBtn", "PlanetsBtn"},
    {"MainTechBtn", "ResearchBtn"},
    {"MainDomesticBtn", "DomesticBtn"},
    {"MainDiplomacyBtn", "ForeignBtn"},
    {"MainGraphsBtn", "EmpireBtn"},
    {"ShipYardBtn", "ShipyardBtn"},
    {"Main_Hide_Button", "HideBtn"},
    {"Main_Show_Button", "ShowBtn"},
    {"Main_Rally_Normal_Button", "RallyBtn"},
}};

// The order matters: OnEvent treats the first entry differently from the rest. The backing picture
// answers a left click but not a StaticClicked event, while the other three answer both.
constexpr std::array<const char*, 4> kResearchControls = {"Main_Current_Tech_Back", "Main_Current_Tech_Name_Title",
                                                          "Main_Current_Tech_Value", "Main_Current_Tech_Status"};

// The corner pieces of the edge strips and their directions.
struct EdgeCorner {
    const char* name;
    float x, y;
};
// Each corner has two pieces with the same diagonal, one along each edge that meets there.
// Bottom_Right and Right_Bottom, for example, both hold (1, -1), which pans right and down.
constexpr std::array<EdgeCorner, 8> kEdgeCorners = {{
    {"EdgeScroll_Bottom_Right", 1, -1},
    {"EdgeScroll_Bottom_Left", -1, -1},
    {"EdgeScroll_Right_Bottom", 1, -1},
    {"EdgeScroll_Left_Bottom", -1, -1},
    {"EdgeScroll_Top_Right", 1, 1},
    {"EdgeScroll_Right_Top", 1, 1},
    {"EdgeScroll_Left_Top", -1, 1},
    {"EdgeScroll_Top_Left", -1, 1},
}};
constexpr std::array<const char*, 4> kEdgeSides = {"EdgeScrollTop", "EdgeScrollBottom", "EdgeScrollLeft",
                                                   "EdgeScrollRight"};
constexpr uint32_t kEdgePanParameter = 3;

// The window's own hidden flag (not its ancestors').
bool IsOwnHidden(const MWin* window) {
    return (window->GetFlags() & wflag::Hidden) != 0;
}

MWin* MakePropertyPageStandIn(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    // Without the shell's property page the context host is a plain empty window.
    auto* host = new MWin(parent);
    // The factory has to pass the id on, because the screen finds its controls by id through
    // GetField.
    host->SetId(id);
    return host;
}

} // namespace

IGameScreenShell& GameScreenShell() {
    return *g_gameScreenShell;
}

// The shell is kept as a bare pointer and not owned, so it must outlive its use here. Install it
// before the main screen is made: the constructor asks it for control types and map key bindings,
// and does so once.
void InstallGameScreenShell(IGameScreenShell* shell) {
    g_gameScreenShell = shell != nullptr ? shell : &g_defaultGameScreenShell;
}

CGameScreen* GetGameScreen() {
    return g_gameScreen;
}

classEditFieldWin* CreateGameScreen(MWin* parent) {
    return new CGameScreen(parent);
}

// Builds the window tree and finds the displays, but leaves captions, sizes and visibility to
// LayOut, which runs at Create. Controls missing from the layout, or of another type, leave their
// pointer null, and the later methods check for that.
CGameScreen::CGameScreen(MWin* parent) : classEditFieldWin(parent) {
    SetName("GameScreen");
    g_gameScreen = this;
    // The custom kinds must be known before LoadPackage below, since the layout names its controls
    // by kind and makes them through these factories.
    if (MWinEditFields* controls = GetControlSet()) {
        Register3DWindowType(*controls, kGameScreenMapViewType);
        RegisterMiniMapType(*controls);
        RegisterEdgeScrollType(*controls, kGameScreenEdgeScrollType);
        GameScreenShell().RegisterControlTypes(*controls);
        // A shell that registers no property page still gets the host laid out.
        controls->RegisterCustomType(kGameScreenPropertyPageType, &MakePropertyPageStandIn, nullptr, nullptr,
                                     "PropertyPage");
    }
    LoadPackage(*this, "screens\\MainWnd.dxpack", nullptr, {.tooltips = 1});
    m_layoutLoaded = true;
    m_mapView = dynamic_cast<C3DWindow*>(GetField(GetObjId("MainMapDisplay")));
    if (m_mapView != nullptr) {
        SetGalaxyMapView(m_mapView);
        // The view is given the address of a member of this screen, so the destructor has to take
        // it back with SetModes(nullptr) while the view still exists.
        m_mapView->SetModes(&m_modes);
        IGameScreenShell& shell = GameScreenShell();
        if (shell.MapKeyBindings() != nullptr) {
            m_mapView->UseDefaultKeyMap(1);
            m_mapView->SetKeyMap("StarMapKeys", shell.MapKeyBindings(), shell.MapKeyHandler());
        }
    }
    m_miniMap = dynamic_cast<CMiniMap*>(GetField(GetObjId("MiniMapDisplay")));
    if (m_miniMap != nullptr) {
        SetMainMiniMap(m_miniMap);
    }
    m_contextHost = GetField(GetObjId("MainDisplay"));
    SetFieldText(GetObjId("MainLocationTitle"), "0-0");
}

CGameScreen::~CGameScreen() {
    if (g_gameScreen == this) {
        g_gameScreen = nullptr;
    }
    // The layout's windows may be gone already (the tree deletes children first); the map view
    // clears the global itself when it goes, so it is touched only while it is still the one.
    if (m_mapView != nullptr && GetGalaxyMapView() == m_mapView) {
        m_mapView->SetModes(nullptr);
        SetGalaxyMapView(nullptr);
    }
    // Only the pointers are compared, so this is sound even when the minimap window has already
    // been deleted. If both are null, the call changes nothing.
    if (GetMainMiniMap() == m_miniMap) {
        SetMainMiniMap(nullptr);
    }
}

// A name the layout does not contain is passed over silently, so callers can switch optional
// controls without looking for them first.
void CGameScreen::SetHidden(const char* name, bool hide) {
    if (MWin* window = GetField(GetObjId(name))) {
        if (hide) {
            window->Hide(0);
        } else {
            window->Show();
        }
    }
}

// Sets the starting state of the controls and records the two sets of heights that HideConsole and
// ShowConsole switch between. It must run while the windows still have their laid-out sizes, which
// is why Create calls it once only.
void CGameScreen::LayOut() {
    for (const auto& [control, key] : kMainCaptions) {
        SetFieldText(GetObjId(control), GameString(kMainTexts, key));
    }
    SetFieldToolTip(GetObjId("Main_Dropdown_Control_Clear"), GameString(kMainTexts, "ClearIcons"));
    SetFieldToolTip(GetObjId("Main_Dropdown_Control_Launch"), GameString(kMainTexts, "LaunchShips"));
    SetHidden("Main_Money_Morale_Image", true);
    SetHidden("MainSkipBtn", true);
    SetHidden("Main_Dropdown_Control_Back", true);
    SetHidden("Main_Rally_Context_Back", true);
    for (const char* control : kResearchControls) {
        SetFieldTransparent(GetObjId(control), 0, 0);
    }
    if (m_mapView != nullptr) {
        m_mapView->Show();
        // The height with the console up. ShowConsole restores it, and ShowMapArea compares the
        // view's height with it to tell whether the console is showing.
        m_mapHeight = m_mapView->GetHeight();
    }
    const int16_t screenHeight = GetHeight();
    if (MWin* bar = GetField(GetObjId("MainButtonsBar"))) {
        // With the console away, the map reaches down to the buttons bar: on a screen 768 high
        // with a bar of 40, that is 728. Without a bar the value is not set here. The side heights
        // below are derived from it, so it comes first.
        m_hiddenMapHeight = static_cast<int16_t>(screenHeight - bar->GetHeight());
    }
    const auto sideHeights = [this](const char* name, int16_t& laidOut, int16_t& hidden) {
        if (MWin* side = GetField(GetObjId(name))) {
            laidOut = side->GetHeight();
            // A side panel keeps its top and is stretched to the bottom of the enlarged map. With
            // a map height of 728 and a top of 60 it becomes 668 high. A top at or below 728 gives
            // 0, and HideConsole then refuses to run.
            const int32_t h = m_hiddenMapHeight - side->GetRect().top;
            hidden = static_cast<int16_t>(h > 0 ? h : 0);
        }
    };
    sideHeights("Main_Left_Side", m_leftHeight, m_hiddenLeftHeight);
    sideHeights("Main_Right_Side", m_rightHeight, m_hiddenRightHeight);
    // The console shows: its Console button is dimmed until Hide puts it away.
    SetFieldDisabled(GetObjId("Main_Show_Button"), m_consoleHidden != 0 ? 0 : 1, 1);
    if (m_miniMap != nullptr) {
        m_miniMap->Show();
    }
    // The context area shows with the minimap; its pages show one at a time.
    if (m_contextHost != nullptr) {
        m_contextHost->Show();
    }
    SetFieldText(GetObjId("Main_MiniMap_Zoom_Title"), "100");
    if (m_miniMap != nullptr) {
        // Without preferences the minimap keeps the switches it already has. The loading comes
        // before LatchFilterButtons, so that the buttons show the loaded switches and not the
        // earlier ones.
        if (IniSettings* preferences = GameScreenShell().Preferences()) {
            m_miniMap->LoadSettings(*preferences);
        }
    }
    LatchFilterButtons();
    if (auto* glow = dynamic_cast<SlideShowWin*>(GetField(GetObjId("Main_Turn_Button_Glow")))) {
        glow->AddImage(kTurnGlowPicture);
        glow->AddImage(kTurnGlowPicture);
        // The glow is decoration, so it lets the mouse through instead of taking clicks meant for
        // the window under it.
        glow->AddFlags(wflag::MouseTransparent);
        glow->SetFadeSpeed(0.5f);
        glow->SetThresholds(0.5f, 0.6f);
    }
    SetHidden("Ascension_Back", true);
    // The standings bar runs its segments from left to right.
    if (auto* bar = dynamic_cast<PieBarWin*>(GetField(GetObjId("Main_Powerbar_Graph")))) {
        bar->SetHorizontal(1);
        bar->Rebuild();
    }
    LayOutEdgeStrips();
}

// Prepares the four sides and then the corner pieces, and gathers those found in m_edgeStrips,
// whose velocities PanByEdgeStrips sums. Outside full screen the strips are hidden but still
// listed, so the list does not depend on the display mode.
void CGameScreen::LayOutEdgeStrips() {
    IGameScreenShell& shell = GameScreenShell();
    const bool fullScreen = shell.IsFullScreen();
    // Read at each use: the options screen's slider changes the preferences while a game runs.
    CEdgeScroll::SetSpeedSource([] {
        IniSettings* preferences = GameScreenShell().Preferences();
        return preferences != nullptr ? preferences->GetInt("Display", "EdgeScrollSpeed", 50)
                                      : CEdgeScroll::kDefaultSpeed;
    });
    // Emptied first so that a repeated layout does not list a strip twice, which would double its
    // share of the pan.
    m_edgeStrips.clear();
    for (const char* name : kEdgeSides) {
        auto* strip = dynamic_cast<CEdgeScroll*>(GetField(GetObjId(name)));
        if (strip == nullptr) {
            continue;
        }
        if (MWin* parent = strip->GetParent()) {
            parent->AttachChild(strip, 1);
        }
        // A side strip works out its direction here from its shape and place, so it must already
        // have its laid-out rectangle. A strip of 1000 by 4 at the top, for example, scrolls up.
        strip->Create();
        strip->ClearFlags(wflag::MouseTransparent);
        if (!fullScreen) {
            strip->Hide(0);
        }
        m_edgeStrips.push_back(strip);
    }
    m_leftStrip = GetField(GetObjId("EdgeScrollLeft"));
    m_rightStrip = GetField(GetObjId("EdgeScrollRight"));
    // The two tall strips follow the map's height when the console goes away. Their own heights
    // are kept separately because ShowConsole has to give each one back exactly what the layout
    // gave it.
    m_leftStripHeight = m_leftStrip != nullptr ? m_leftStrip->GetHeight() : 0;
    m_rightStripHeight = m_rightStrip != nullptr ? m_rightStrip->GetHeight() : 0;
    for (const EdgeCorner& corner : kEdgeCorners) {
        auto* strip = dynamic_cast<CEdgeScroll*>(GetField(GetObjId(corner.name)));
        if (strip == nullptr) {
            continue;
        }
        // Corner pieces get their diagonal from the table and no Create call, because Create would
        // derive a direction from the shape and put it in place of this one.
        strip->SetDirection(corner.x, corner.y, 0.0f);
        strip->ClearFlags(wflag::MouseTransparent);
        if (!fullScreen) {
            strip->Hide(0);
        }
        m_edgeStrips.push_back(strip);
    }
}

// Adds up the velocities of the strips and scales the sum by the time passed, so the speed of the
// pan does not depend on the tick rate. At the default speed of 50, a strip facing right has a
// velocity of 500, and a tick of 16 ms pans by 8. Returns whether the map was panned.
bool CGameScreen::PanByEdgeStrips(uint32_t elapsedMs) {
    // A pan or rotate drag already moves the view with the mouse, which may cross a strip on the
    // way. The strips are ignored until the drag ends, so the two do not add up.
    if (m_mapView == nullptr || m_mapView->IsHiddenInTree() != 0 || m_mapView->IsPanDrag() ||
        m_mapView->IsRotateDrag()) {
        return false;
    }
    float vector[3] = {0, 0, 0};
    for (const CEdgeScroll* strip : m_edgeStrips) {
        for (size_t i = 0; i < 3; ++i) {
            vector[i] += strip->GetVelocity()[i];
        }
    }
    const float seconds = static_cast<float>(elapsedMs) / 1000.0f;
    for (float& v : vector) {
        v *= seconds;
    }
    // Only x and y decide whether to pan; with both at zero no event is sent, which is the usual
    // case on a tick.
    if (vector[0] == 0.0f && vector[1] == 0.0f) {
        return false;
    }
    // The event carries the address of a local array, so the map view has to read it before
    // OnEvent returns and must not keep the pointer.
    m_mapView->OnEvent(this, EventCode(mapevent::PanByScreenVector, m_mapView->GetId()), kEdgePanParameter,
                       reinterpret_cast<EventParam>(vector));
    return true;
}

// A second call does nothing. Running LayOut again with the console hidden would record the
// enlarged map height as the normal one, and ShowConsole could no longer restore the layout. Ticks
// are switched on last, so edge panning and the glow start once everything is laid out.
int32_t CGameScreen::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LayOut();
    const int32_t result = classEditFieldWin::Create();
    EnableTickEvents();
    return result;
}

// Makes the buttons follow the minimap's switches, not the clicks. It runs after the settings are
// loaded and after each filter click, and goes over all the buttons, so a toggle that affects
// other switches is shown correctly too.
void CGameScreen::LatchFilterButtons() {
    if (m_miniMap == nullptr) {
        return;
    }
    const MiniMapSwitches& switches = m_miniMap->GetSwitches();
    for (const MiniMapFilter& filter : kMiniMapFilters) {
        auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(filter.control)));
        if (button == nullptr) {
            continue;
        }
        button->SetPushMode(1);
        // The whole && condition is the test of the conditional. A disabled button therefore stays
        // up even when its switch is on.
        button->SetLatched(button->IsDisabled() == 0 && switches.*filter.layer != 0 ? 1 : 0);
    }
}

void CGameScreen::ShowZoomPercent() {
    if (m_miniMap != nullptr) {
        char text[16];
        // The cast drops any fraction, so 133.3 shows as 133.
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(m_miniMap->GetZoomPercent()));
        SetFieldText(GetObjId("Main_MiniMap_Zoom_Title"), text);
    }
}

// The large minimap dialog is a window of its own above every screen made before it: left open
// while a panel opens or a popup covers the main screen (a key, a popup of the queue), it would
// stand over the new screen and take its clicks.
void CGameScreen::CloseMiniMapDialog() {
    // (Only a shown one: a hide would also switch off the key map it shares with other screens.)
    if (classEditFieldWin* dialog = GameScreenShell().FindScreen("CMiniMapWnd");
        dialog != nullptr && !IsOwnHidden(dialog)) {
        dialog->Hide(1);
    }
}

int32_t CGameScreen::Hide(int32_t alsoParent) {
    CloseMiniMapDialog();
    return classEditFieldWin::Hide(alsoParent);
}

// Hiding puts away the map view, the minimap and the context area together. Showing always brings
// back the map view, but the other two only while the console is up, since they belong to the
// console's area.
void CGameScreen::ShowMapArea(bool show) {
    if (!show) {
        if (m_mapView != nullptr) {
            m_mapView->Hide(0);
        }
        if (m_miniMap != nullptr) {
            m_miniMap->Hide(0);
        }
        if (m_contextHost != nullptr) {
            m_contextHost->Hide(0);
        }
        return;
    }
    if (m_mapView != nullptr) {
        if (IsOwnHidden(m_mapView)) {
            m_mapView->Show();
        }
        // The height tells the console's state: HideConsole makes the view taller than the
        // laid-out height, and then the minimap and the context area stay hidden.
        if (m_mapView->GetHeight() == m_mapHeight) {
            if (m_miniMap != nullptr) {
                m_miniMap->Show();
            }
            if (m_contextHost != nullptr) {
                m_contextHost->Show();
            }
        }
    }
}

// Switches the screen to one panel, or to none. It closes the old panel, records the mode, shows
// or hides the map area, shows the new panel and finally hides any other panel still open. With
// toggle set, asking for the mode already open closes it; without it, the panel is simply shown
// again.
void CGameScreen::SetPanelMode(int32_t mode, bool toggle) {
    IGameScreenShell& shell = GameScreenShell();
    shell.LeaveCursorModes();
    // Besides refusing unknown modes, this guards the table access further down, where the mode is
    // the index. Cursor modes have been left by then even if the mode is refused.
    if (mode < panelmode::None || mode > panelmode::Last) {
        return;
    }
    if (mode == m_panelMode) {
        // A panel closed by its own button (the planet and ship list's Close) leaves its mode set
        // with its window hidden: its button then opens it again at the first click rather than
        // closing what no longer shows.
        const bool closedByItself = m_panelWindow != nullptr && m_panelWindow->IsHiddenInTree() != 0;
        if (toggle && !closedByItself) {
            if (m_panelMode == panelmode::PlanetShipList && m_panelWindow != nullptr) {
                m_panelWindow->Hide(0);
            }
            mode = panelmode::None;
        }
    }
    // Asking again for the open panel skips this block, so its window is not hidden and shown
    // again. Mode None goes through it even when already set, so a window still remembered is put
    // away.
    if (mode != m_panelMode || mode == panelmode::None) {
        // m_panelMode still holds the mode being left here, so the console's research line is
        // brought up to date when the research screen closes, after the player may have changed
        // the project.
        if (m_panelMode == panelmode::Research) {
            UpdateResearchStatus();
        }
        if (m_panelWindow != nullptr) {
            m_panelWindow->Hide(0);
        }
        m_panelMode = mode;
    }
    // Cleared before the early return below. With no game in progress the mode is recorded but no
    // window is remembered for it.
    m_panelWindow = nullptr;
    if (!shell.IsGameInProgress()) {
        return;
    }
    Show();
    const PanelModeRow& row = kPanelModes[static_cast<size_t>(mode)];
    classEditFieldWin* panel = row.screen != nullptr ? shell.FindScreen(row.screen) : nullptr;
    // The map gives way only when the panel was really found; otherwise the player would be left
    // with neither the map nor a panel.
    ShowMapArea(!(row.hidesMap && panel != nullptr));
    if (panel != nullptr) {
        CloseMiniMapDialog();
        m_panelWindow = panel;
        // The planet window is shown by its caller.
        if (mode != panelmode::Planet) {
            panel->Show();
        }
        // The statistics screen is laid out on its first opening and reads the turns played since.
        if (mode == panelmode::StatisticsGraphs) {
            panel->Create();
            panel->Refresh();
        }
    }
    // Catches panels that were opened by other means and are not in m_panelWindow. The panel just
    // opened is skipped by its pointer, which also covers two modes sharing one screen. The planet
    // and ship list is not in this table; it is hidden above through m_panelWindow.
    for (const char* name : kPanelScreens) {
        classEditFieldWin* other = shell.FindScreen(name);
        if (other != nullptr && other != panel && !IsOwnHidden(other)) {
            other->Hide(0);
        }
    }
}

// For panels closed by their own button. Going through SetPanelMode clears the mode and also
// brings back the map area that the panel may have hidden.
void CGameScreen::ClosePanelIfHidden() {
    if (m_panelWindow != nullptr && m_panelWindow->IsHiddenInTree() != 0) {
        SetPanelMode(panelmode::None, false);
    }
}

// Showing End Turn puts Skip away, so the two do not show together. Hiding it puts out the glow
// but does not bring Skip up; the caller does that with HideSkipButton.
void CGameScreen::HideTurnButton(bool hide) {
    SetHidden("MainTurnBtn", hide);
    if (!hide) {
        SetHidden("MainSkipBtn", true);
    }
    if (hide) {
        SetTurnGlow(false);
    }
}

void CGameScreen::HideSkipButton(bool hide) {
    SetHidden("MainSkipBtn", hide);
}

void CGameScreen::DisableTurnButton(bool disable) {
    if (MWin* turn = GetField(GetObjId("MainTurnBtn"))) {
        turn->SetDisabled(disable ? 1 : 0, 1);
    }
}

void CGameScreen::SetTurnGlow(bool on) {
    MWin* turn = GetField(GetObjId("MainTurnBtn"));
    // A missing button counts as hidden, so the glow cannot shine without a visible End Turn
    // button, whatever the caller asks for.
    const bool turnHidden = turn == nullptr || IsOwnHidden(turn);
    SetHidden("Main_Turn_Button_Glow", turnHidden || !on);
}

// Enlarges the map, the side panels and the side strips to the heights worked out in LayOut, then
// hides the console. A height of zero means the layout gave no usable value, and nothing is
// changed, so the windows are not shrunk to nothing. A second call is ignored.
void CGameScreen::HideConsole() {
    if (m_hiddenMapHeight == 0 || m_hiddenLeftHeight == 0 || m_hiddenRightHeight == 0 || m_consoleHidden != 0) {
        return;
    }
    if (m_mapView != nullptr) {
        m_mapView->Show();
        m_mapView->SetSize(m_mapView->GetWidth(), m_hiddenMapHeight);
    }
    if (MWin* left = GetField(GetObjId("Main_Left_Side"))) {
        left->SetSize(left->GetWidth(), m_hiddenLeftHeight);
    }
    if (MWin* right = GetField(GetObjId("Main_Right_Side"))) {
        right->SetSize(right->GetWidth(), m_hiddenRightHeight);
    }
    for (MWin* strip : {m_leftStrip, m_rightStrip}) {
        if (strip != nullptr) {
            strip->SetSize(strip->GetWidth(), m_hiddenMapHeight);
        }
    }
    SetHidden("Main_Console", true);
    if (m_miniMap != nullptr) {
        m_miniMap->Hide(0);
    }
    if (m_contextHost != nullptr) {
        m_contextHost->Hide(0);
    }
    m_consoleHidden = 1;
    SetFieldDisabled(GetObjId("Main_Show_Button"), 0, 1);
}

// Undoes HideConsole with the heights recorded in LayOut, and does nothing when the console is
// already up. The map view's size is restored but the view is not shown here, so a panel covering
// the map has to be closed first, as OnButton does.
void CGameScreen::ShowConsole() {
    if (m_consoleHidden == 0) {
        return;
    }
    if (m_mapView != nullptr) {
        m_mapView->SetSize(m_mapView->GetWidth(), m_mapHeight);
    }
    if (MWin* left = GetField(GetObjId("Main_Left_Side"))) {
        left->SetSize(left->GetWidth(), m_leftHeight);
    }
    if (MWin* right = GetField(GetObjId("Main_Right_Side"))) {
        right->SetSize(right->GetWidth(), m_rightHeight);
    }
    if (m_leftStrip != nullptr) {
        m_leftStrip->SetSize(m_leftStrip->GetWidth(), m_leftStripHeight);
    }
    if (m_rightStrip != nullptr) {
        m_rightStrip->SetSize(m_rightStrip->GetWidth(), m_rightStripHeight);
    }
    SetHidden("Main_Console", false);
    if (m_miniMap != nullptr && IsOwnHidden(m_miniMap)) {
        m_miniMap->Show();
    }
    if (m_contextHost != nullptr && IsOwnHidden(m_contextHost)) {
        m_contextHost->Show();
    }
    m_consoleHidden = 0;
    // Shown, the console has nothing more to show: its button is dimmed, not pressed in vain.
    SetFieldDisabled(GetObjId("Main_Show_Button"), 1, 1);
}

void CGameScreen::SaveMiniMapSettings(IniSettings& settings) {
    if (m_miniMap == nullptr) {
        return;
    }
    const MiniMapSwitches& switches = m_miniMap->GetSwitches();
    // The outer loop fixes the order of writing and the inner one finds the row for each key. A
    // filter is saved only if its key is in both tables, so a new one has to be added to each.
    for (const char* key : kMiniMapSaveOrder) {
        for (const MiniMapFilter& filter : kMiniMapFilters) {
            if (std::strcmp(filter.preference, key) == 0) {
                settings.SetInt(kMiniMapSettingsSection, key, switches.*filter.layer);
            }
        }
    }
}

void CGameScreen::UpdateIconDropdown() {
    const CInfoIconManager& icons = InfoIconManager();
    const bool any = icons.GetIconCount() != 0;
    SetHidden("Main_Dropdown_Control_Back", !any);
    SetHidden("Main_Dropdown_Control_Clear", !any);
    // Launch needs both an icon in the list and one whose ships can be launched; Clear needs only
    // the icon.
    SetHidden("Main_Dropdown_Control_Launch", !any || !icons.CanLaunchAny());
}

// Returns whether the control belongs to this screen. The two icon list buttons are handled first
// and leave any cursor mode in force; a click on any other button ends it, even when no branch
// below handles that button.
bool CGameScreen::OnButton(uint32_t control) {
    if (control == GetObjId("Main_Dropdown_Control_Clear")) {
        InfoIconManager().ClearIcons();
        UpdateIconDropdown();
        return true;
    }
    if (control == GetObjId("Main_Dropdown_Control_Launch")) {
        InfoIconManager().LaunchShips();
        UpdateIconDropdown();
        return true;
    }
    IGameScreenShell& shell = GameScreenShell();
    shell.LeaveCursorModes();
    if (control == GetObjId("MainTurnBtn")) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(2);
        }
        SetTurnGlow(false);
        shell.EndTurn();
        return true;
    }
    if (control == GetObjId("MainFindBtn")) {
        shell.PlayClick(1);
        shell.FindNextShip();
        return true;
    }
    if (control == GetObjId("MainSkipBtn")) {
        shell.PlayClick(2);
        // Skip ends the selected ship's moves for the turn, and those of the ship the requested end
        // of the turn waits for: the player may have selected something else meanwhile, and the
        // turn would wait for that ship with End Turn hidden and nothing else to press.
        classGalaxy* galaxy = GameActions::Galaxy();
        if (classStarShip* ship = galaxy != nullptr ? galaxy->selectedShip : nullptr) {
            ship->SetMovesLeft(0);
            RefreshContext(false);
        }
        if (classStarShip* holding = galaxy != nullptr ? galaxy->GetShipHoldingTurn() : nullptr) {
            holding->SetMovesLeft(0);
        }
        return true;
    }
    if (control == GetObjId("MainMenuBtn")) {
        shell.PlayClick(2);
        shell.OpenGameMenu();
        return true;
    }
    for (const PanelButton& button : kPanelButtons) {
        if (control == GetObjId(button.control)) {
            shell.PlayClick(1);
            // The empire button also brings the graph side panel up in the context area.
            if (button.mode == panelmode::CivManager) {
                ShowContextFor(nullptr);
            }
            SetPanelMode(button.mode, true);
            return true;
        }
    }
    if (control == GetObjId("Main_Hide_Button") || control == GetObjId("Main_Show_Button")) {
        shell.PlayClick(2);
        // The planet and ship list may stay open beside the map, but other panels are closed
        // before the console changes. Closing them first brings the map view back, so the resizing
        // that follows applies to a visible map.
        if (m_panelMode != panelmode::None && m_panelMode != panelmode::PlanetShipList) {
            SetPanelMode(panelmode::None, false);
        }
        if (control == GetObjId("Main_Hide_Button")) {
            HideConsole();
        } else {
            ShowConsole();
        }
        return true;
    }
    if (control == GetObjId("Main_Rally_Normal_Button")) {
        shell.PlayClick(2);
        shell.EnterRallyPlacement(-1);
        // A point placed from here starts with no order.
        if (m_mapView != nullptr) {
            m_mapView->SetRallyPlacement(0, 0);
        }
        return true;
    }
    if (control == GetObjId("Main_Agent_Button")) {
        // This button does nothing when espionage is disabled, while the agent icon below explains
        // it with a message. Both count as handled.
        if (!shell.IsEspionageDisabled()) {
            shell.PlayClick(2);
            shell.EnterAgentPlacement();
        }
        return true;
    }
    if (control == GetObjId("Main_Agent_Icon")) {
        if (shell.IsEspionageDisabled()) {
            shell.ShowMessage("PlaceAgentWnd", "EspionageDisabled");
        } else {
            shell.PlayClick(2);
            SetPanelMode(panelmode::Espionage, true);
        }
        return true;
    }
    if (control == GetObjId("Main_MiniMap_Zoom_In_Button") || control == GetObjId("Main_MiniMap_Zoom_Out_Button")) {
        shell.PlayClick(2);
        if (m_miniMap != nullptr) {
            if (control == GetObjId("Main_MiniMap_Zoom_In_Button")) {
                m_miniMap->ZoomIn();
            } else {
                m_miniMap->ZoomOut();
            }
            // The order matters: the minimap is centred at its new zoom, and the title then reads
            // the percentage the zoom step arrived at.
            m_miniMap->CenterOnViewFrame();
            ShowZoomPercent();
        }
        return true;
    }
    if (control == GetObjId("Main_MiniMap_Zoom_Bling")) {
        shell.PlayClick(2);
        if (classEditFieldWin* dialog = shell.FindScreen("CMiniMapWnd")) {
            dialog->Show();
        }
        return true;
    }
    if (control == GetObjId("Main_Rally_Move_Button") || control == GetObjId("Main_Rally_Details_Button") ||
        control == GetObjId("Main_Rally_Disband_Button")) {
        OnRallyButton(control);
        return true;
    }
    for (const MiniMapFilter& filter : kMiniMapFilters) {
        if (control == GetObjId(filter.control)) {
            if (m_miniMap != nullptr) {
                (m_miniMap->*filter.toggle)();
            }
            LatchFilterButtons();
            return true;
        }
    }
    return false;
}

// Receives the events of the child controls and passes them to the map view, the minimap or the
// screen's own methods. It returns 1 for events it has dealt with and 0 for those it leaves alone.
int32_t CGameScreen::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code carry the id of the control, which is what GetObjId results are
    // compared with.
    const uint32_t control = code & 0xFFFF;
    IGameScreenShell& shell = GameScreenShell();
    switch (kind) {
    case wevent::ButtonClicked:
        OnButton(control);
        return 1;
    case minimapevent::LeftPoint:
        if (m_mapView != nullptr && p2 != 0) {
            // The map view centres on a point in whole map units (x, y, height).
            const auto* point = reinterpret_cast<const float*>(p2);
            // The minimap reports the point as floats and the cast cuts them toward zero: (12.7,
            // 8.2) becomes (12, 8). The array is local, so the map view must use it during the
            // call.
            const int32_t at[3] = {static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1]), 0};
            m_mapView->OnEvent(this, EventCode(mapevent::CentreOn, m_mapView->GetId()), p1,
                               reinterpret_cast<EventParam>(at));
        }
        return 1;
    case minimapevent::RightPoint:
        if (m_mapView != nullptr) {
            m_mapView->OnEvent(this, EventCode(mapevent::MoveSelectedShips, m_mapView->GetId()), p1, p2);
        }
        return 1;
    case minimapevent::ViewFrame:
        if (m_miniMap != nullptr) {
            m_miniMap->OnEvent(this, code, p1, p2);
        }
        return 1;
    case minimapevent::ZoomChanged:
        ShowZoomPercent();
        return 1;
    case wevent::MouseMove:
        return 1;
    case wevent::RightClick:
        shell.LeaveCursorModes();
        return 1;
    case wevent::LeftClick:
    case wevent::StaticClicked: {
        shell.LeaveCursorModes();
        for (const char* name : kResearchControls) {
            if (control == GetObjId(name) && (kind == wevent::LeftClick || std::strcmp(name, kResearchControls[0]))) {
                SetPanelMode(panelmode::Research, false);
                shell.PlayClick(2);
                break;
            }
        }
        return 1;
    }
    case wevent::Character:
    case wevent::KeyDown:
        // These two keys are reported as not handled without reaching the base class, which gets
        // all other keys.
        if (p1 == 0x100 || p1 == 0x10F) {
            return 0;
        }
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    case wevent::Hover: {
        // The default stays when the control is not a filter button, so moving the mouse onto
        // another control puts the title back.
        const char* text = "MM_Default";
        for (const MiniMapFilter& filter : kMiniMapFilters) {
            if (control == GetObjId(filter.control)) {
                text = filter.hoverText;
            }
        }
        SetFieldText(GetObjId("Main_MiniMap_Options_Title"), GameString(kMainTexts, text));
        return 1;
    }
    case wevent::TimerTick:
        // A tick carries the milliseconds passed in p1, used for both the edge pan and the fading
        // glow.
        PanByEdgeStrips(static_cast<uint32_t>(p1));
        if (auto* glow = dynamic_cast<SlideShowWin*>(GetField(GetObjId("Main_Turn_Button_Glow")))) {
            glow->Tick(static_cast<uint32_t>(p1));
        }
        return 1;
    default:
        return 0;
    }
}

// Builds the active key maps from nothing: the screen's map first, then the map view's if it is
// visible, then the cheat keys. Without a manager or bindings it returns before DeactivateAll, so
// the maps already active stay as they are.
void CGameScreen::ActivateKeyMap() {
    KeyMapManager* manager = GetKeyMapManager();
    IGameScreenShell& shell = GameScreenShell();
    if (manager == nullptr || shell.MapKeyBindings() == nullptr) {
        return;
    }
    manager->DeactivateAll();
    if (manager->FindMap("GameScr") == nullptr) {
        manager->CreateKeyMap("GameScr", shell.MapKeyHandler(), this, shell.MapKeyBindings(), 0);
    } else {
        // The manager keeps a map under its name after it is first created. On later calls it only
        // has to be pointed at this window, which may be a different one from the first time.
        manager->BindWindow("GameScr", this, shell.MapKeyHandler());
    }
    manager->Activate("GameScr", 0);
    if (m_mapView != nullptr && !IsOwnHidden(m_mapView)) {
        m_mapView->ActivateKeyMap();
    }
    // Activated last, the cheat keys are consulted first: their bindings win over the screen's.
    if (shell.CheatKeysOn() && shell.CheatKeyHandler() != nullptr) {
        if (manager->FindMap("CheatKeys") == nullptr) {
            manager->CreateKeyMap("CheatKeys", shell.CheatKeyHandler(), this, CheatKeyTable(), FourCharTag("CHET"));
        } else {
            manager->BindWindow("CheatKeys", this, shell.CheatKeyHandler());
        }
        manager->Activate("CheatKeys", 0);
    }
}

void CGameScreen::DeactivateKeyMap() {
    if (KeyMapManager* manager = GetKeyMapManager()) {
        // Turns off every map of the manager, not just this screen's, so whichever screen comes
        // next has to activate its own.
        manager->DeactivateAll();
    }
}

// Gives the first day of the week as the day of the month: week 1 gives 1, week 2 gives 8 and week
// 4 gives 22. Weeks count from 1, because the result is printed as unsigned. A null month name
// leaves that part empty.
std::string CGameScreen::FormatDate(int32_t week, const char* monthName, int32_t year) {
    char text[96];
    std::snprintf(text, sizeof text, "%lu %s %lu", static_cast<unsigned long>(7 * week - 6),
                  monthName != nullptr ? monthName : "", static_cast<unsigned long>(year));
    return text;
}

void CGameScreen::Refresh() {
    if (IsCreated() == 0) {
        Create();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr) {
        SetFieldText(GetObjId("MainDateTitle"),
                     FormatDate(galaxy->week, galaxy->GetMonthName(0), galaxy->year).c_str());
        // The current player is used when it is a valid index, from 0 to kMaxCivs - 1; otherwise
        // the figures are those of the observed player.
        const int32_t player = g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs ? g_currentPlayer : g_observedPlayer;
        if (const classCivilization* civ = GameView::Civ(player)) {
            const int32_t population = civ->GetPopulation();
            SetFieldText(
                GetObjId("MainPopValue"),
                GameScreenShell().FormatPopulation(static_cast<uint32_t>(population > 0 ? population : 0)).c_str());
            SetHidden("Main_Money_Morale_Image", !civ->IsDeepInDebt());
        }
    }
    UpdateAscension();
    UpdateTreasury();
    UpdateResearchStatus();
    UpdateAgentButton();
    UpdateLocationTitle();
    UpdateApproval();
    RefreshContext(false);
    if (m_panelWindow != nullptr) {
        m_panelWindow->Update();
    }
    UpdateIconDropdown();
    m_refreshRequested = false;
}

// Does its work only while a tint is pending. The interface colour is set before the base class
// applies it, and the screen also returns to a fresh state: End Turn showing, Skip hidden and no
// rally point selected.
void CGameScreen::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (IsCreated() == 0) {
        Create();
    }
    SetTint(GameScreenShell().InterfaceColor());
    classEditFieldWin::ApplyTint();
    HideTurnButton(false);
    m_rallySelected = false;
    m_selectedRallyId = -1;
}

void CGameScreen::BuildGameMap(classGalaxy* galaxy) {
    // The layout step runs first, so the displays below find their controls set up.
    if (IsCreated() == 0) {
        Create();
    }
    // Without a galaxy the map view keeps what it has, while the minimap and the standings bar are
    // still renewed. An old map is cleared before the new one is built.
    if (m_mapView != nullptr && galaxy != nullptr) {
        m_mapView->ClearMapView();
        m_mapView->BuildMapView(galaxy);
    }
    if (m_miniMap != nullptr) {
        m_miniMap->Reset();
        m_miniMap->SetDirty(1, 0);
    }
    UpdatePowerBar();
}

// The step run once a frame. While the screen is hidden it returns at once and leaves the refresh
// requests set, so they are carried out on the first frame after it shows again.
void CGameScreen::UpdateFrame(float mapSeconds) {
    if (IsHiddenInTree() != 0) {
        return;
    }
    if (m_mapView != nullptr && m_mapView->IsMapBuilt()) {
        // One frame step a frame: the view's tick has taken it unless the view was hidden.
        m_mapView->UpdateUnlessTicked(mapSeconds);
        // The view moved: the minimap's frame and the sector title follow it.
        if (m_miniMap != nullptr && m_mapView->GetViewCorners() != m_miniMap->GetViewFrame()) {
            m_miniMap->SetViewFrame(m_mapView->GetViewCorners().data(), 1);
            UpdateLocationTitle();
        }
    }
    // Refresh itself calls RefreshContext and UpdateTreasury. The two flags below it serve
    // requests for just one of those parts, without the cost of a full refresh.
    if (m_refreshRequested) {
        Refresh();
    }
    if (m_contextRefreshRequested) {
        RefreshContext(false);
    }
    if (m_treasuryRefreshRequested) {
        UpdateTreasury();
    }
}
