// The colony management screen: its layout, the planet it shows and the planet's figures, the
// surface grid with the tile query, and the event table.
#include "Screens/Planets/PlanetWnd.h"

#include "Civs/GameView.h"
#include "Screens/Planets/PlanetTypeIcon.h"
#include "Screens/Ships/ShipScreenRequests.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "MapView/Planet3DWindow.h"
#include "Platform/Os/Paths.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Planets/ImprovementSummaryWnd.h"
#include "Screens/Planets/PlanetPanelModes.h"
#include "Screens/Planets/PlanetScreenRequests.h"
#include "MapView/GameScreen.h"
#include "Screens/Planets/PlanetBuildQueueEntryWnd.h"
#include "Screens/Planets/PlanetImprovementEntryWnd.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PictoGraph.h"
#include "Window/PictureFrameWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <strings.h>

namespace {
// How a tile of the surface grid is offered: enabled for a choice, and the highlight it carries
// (a picture when its file exists, else a colour; none for a tile with an improvement).
struct PlanetTileState {
    // Decides whether the tile can be picked, independently of the highlight: a tile can be
    // highlighted and still be disabled.
    bool enabled = false;
    // Chooses between setting and clearing the tile's highlight. The picture and colour below are
    // read only when it is true.
    bool highlighted = false;
    std::string picture;
    // 0xFFFFFFFF goes with a picture; without a picture file it is the entry of kHighlightColours
    // for the tile's usability.
    uint32_t colour = 0;
};

// Type numbers under which the constructor registers the factories for the surface map and the
// model view with the control set.
constexpr uint32_t kMapWindowType = 10000;
constexpr uint32_t kModelViewType = 10001;
// The planet model turns slowly against the map's sense.
constexpr float kPlanetModelSpin = -0.0001f;
// Command numbers OnKeyCommand understands. Whoever registers the keys has to send the same
// values, and other numbers are ignored.
constexpr int32_t kKeyNextPlanet = 256;
constexpr int32_t kKeyPreviousPlanet = 257;
constexpr int32_t kKeyDemolishOrRemove = 258;

// The buttons a view-only planet still answers.
const char* const kViewOnlyButtons[] = {"Planet_Done_Button", "Planet_Previous_Button", "Planet_Next_Button",
                                        "Planet_Governor_Button", "Planet_Details_Button"};

// Caption keys of the buttons and titles, by layout name.
const char* const kPlanetCaptions[][2] = {
    {"Planet_Done_Button", "DoneBtn"},
    {"Planet_Details_Button", "PlanetDetailsBtn"},
    {"Planet_Governor_Button", "SummaryBtn"},
    {"Planet_Previous_Button", "PrevPlanetBtn"},
    {"Planet_Next_Button", "NextPlanetBtn"},
    {"Planet_Build_Button", "BuildBtn"},
    {"Planet_Ship_Details_Button", "ShipyardDetailsBtn"},
    {"Planet_Buy_Button", "BuyImpBtn"},
    {"Planet_Agent_Button", "AgentBtn"},
    {"Projects_Filter_Button_1", "ImprovementFilter01"},
    {"Projects_Filter_Button_2", "ImprovementFilter02"},
    {"Projects_Filter_Button_3", "ImprovementFilter03"},
    {"Planet_Pop_Title", "PlanetPopLabel"},
    {"Planet_Food_Title", "PlanetFoodLabel"},
    {"Planet_Approval_Title", "PlanetApprovalLabel"},
    {"Planet_Influence_Title", "PlanetInfluenceLabel"},
    {"Planet_Income_Title", "PlanetIncomeLabel"},
    {"Planet_Spend_Title", "PlanetSpendingLabel"},
    {"Planet_Maint_Title", "PlanetMaintenanceLabel"},
    {"Planet_Military_Title", "PlanetMilitaryLabel"},
    {"Planet_SociaStat_Title", "PlanetSocialLabel"},
    {"Planet_Research_Tile", "PlanetResearchLabel"},
    {"Planet_Shipyard_Title", "PlanetShipyardLabel"},
    {"Planet_Queue_Title", "PlanetBuildQueueLabel"},
    {"Planet_Manager_Title", "PlanetScreenTitleLabel"},
    {"Planet_District_Manager_Title", "PlanetMapTitleLabel"},
    {"Planet_Queue_Title2", "AvailableProjects"},
    {"Planet_Queue_Up_Button", "QueueUpBtn"},
    {"Planet_Queue_Down_Button", "QueueDownBtn"},
    {"Planet_Queue_Remove_Button", "QueueRemoveBtn"},
};

// Terrain names by terrain code 0-10.
const char* const kTerrainNames[] = {"TerrainTypePrairie",   "TerrainTypeTundra", "TerrainTypeSwamp",
                                     "TerrainTypeFoothills", "TerrainTypeJungle", "TerrainTypeFoothills",
                                     "TerrainTypeJungle",    "TerrainTypeWater",  "TerrainTypeMountain",
                                     "TerrainTypeWasteland", "TerrainTypeDesert"};
// District bonus kind and name by bonus code 1-10.
const char* const kDistrictBonusTexts[][2] = {
    {"BonusResearch", "ArtifactsBonus"},
    {"BonusFoodProduction", "FertileSoilBonus"},
    {"BonusManufacturing", "MineralDepositsBonus"},
    {"BonusApproval", "MysticSpringBonus"},
    {"BonusInfluence", "RuinsBonus"},
    {"BonusResearch", "ForerunnerArtifactsBonus"},
    {"BonusFoodProduction", "SplendidSoilBonus"},
    {"BonusManufacturing", "RareElementsBonus"},
    {"BonusResearch", "ForerunnerLibraryBonus"},
    {"BonusManufacturing", "ForerunnerMineBonus"},
};
// The terrain query pictures by terrain code 0-10.
const char* const kTerrainPictures[] = {"Prairie", "Tundra", "Swamp",    "Foothills", "Jungle", "Foothills",
                                        "Jungle",  "Water",  "Mountain", "Wasteland", "Desert"};
// Highlight colours of usability 0-3 when the picture is missing.
const uint32_t kHighlightColours[] = {0xA0006400u, 0xA0E69600u, 0xA0FA6E00u, 0xA0640000u};
// Indexed by usability 0-3 like kHighlightColours: 0 is green, 1 yellow, 2 orange and 3 red. The
// two arrays must keep the same order, as the colour stands in for a missing picture.
const char* const kHighlightFiles[] = {"GreenHighlight.png", "YellowHighlight.png", "OrangeHighlight.png",
                                       "RedHighlight.png"};

bool PlanetScreenFileExists(const std::string& path) {
    return os::FileExists(PlanetScreenFileName(path));
}

MWin* MakePlanetMapWindow(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                          gfx::Device* device) {
    return CreatePlanet3DControl(parent, memory, id, desc, flags, device);
}

// Counts by the colony's owner, skipping empty slots. A negative owner or a missing galaxy gives
// 0. RefreshPlanet uses the count to tell whether there is another planet to step to.
int32_t CountOwnedColonies(int32_t owner) {
    const classGalaxy* galaxy = GameView::Galaxy();
    int32_t count = 0;
    if (galaxy != nullptr && owner >= 0) {
        for (const classColony* colony : galaxy->colonies) {
            count += colony != nullptr && colony->owner == owner ? 1 : 0;
        }
    }
    return count;
}
} // namespace

CPlanetWnd* GetPlanetScreen() {
    return dynamic_cast<CPlanetWnd*>(FindCreatedScreen("CPlanetWnd"));
}

const char* GetImprovementQueryFolder() {
    return kImprovementQueryFolder;
}
const char* GetTerrainFolder() {
    return kTerrainFolder;
}
const char* GetImprovementFolder() {
    return kImprovementFolder;
}

// Prepares what the layout will need without loading it: the highlight paths and the factories for
// the custom controls. The factories must be registered before BuildLayout loads the package, or
// its map and model fields could not be made by them.
CPlanetWnd::CPlanetWnd(MWin* parent) : CLayoutPopup(parent) {
    Hide(1);
    for (size_t i = 0; i < 4; ++i) {
        m_highlights[i] = std::string(kTerrainFolder) + kHighlightFiles[i];
        const std::string found = InterfaceHooks().FindResourceFile(m_highlights[i]);
        if (!found.empty()) {
            // A file the shell finds replaces the default path. Otherwise the default stays, and
            // BuildLayout checks whether a file exists there.
            m_highlights[i] = found;
        }
    }
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kMapWindowType, &MakePlanetMapWindow, nullptr, nullptr, "MapWindow");
        controls->RegisterCustomType(kModelViewType, &CreateModelViewControl, nullptr, nullptr, "ModelViewWind");
    }
    SetName("PlanetWnd");
}

CPlanetWnd::~CPlanetWnd() {
    // Torn down with its parent, the screen has lost its list already (which let go of the rows).
    if (HoldsWindow(*this, m_projectList)) {
        m_projectList->RemoveAllEntries();
    }
    // The project list does not own its entries, so they are deleted here, after the list has let
    // go of them.
    for (CPlanetImprovementEntryWnd* entry : m_projectEntries) {
        delete entry;
    }
    m_projectEntries.clear();
    ForgetCreatedScreen(this);
}

// Loads the package, then finds its controls by name and sets them up. Nothing by name can be
// reached before LoadPackage. A control missing from the layout leaves its pointer null, which is
// why the later code tests the pointers.
void CPlanetWnd::BuildLayout() {
    LoadPackage(*this, "screens\\PlanetWnd.dxpack", "Planet_Screen_Back", {.tooltips = 1});
    for (const auto& caption : kPlanetCaptions) {
        SetFieldText(GetObjId(caption[0]), PlanetText(caption[1]).c_str());
    }
    m_surfaceWindow = dynamic_cast<CPlanet3DWindow*>(GetField(GetObjId("Planet_Map_Window")));
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Planet_Modle_View")));
    if (m_modelView != nullptr) {
        m_modelView->SetupCamera();
        m_modelView->SetRotationSpeed(kPlanetModelSpin);
    }
    m_queueList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Planet_Queue_ListBox")));
    m_projectList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Planet_Parts_ListBox")));
    m_statList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Planet_Improvment_List")));
    if (m_queueList != nullptr) {
        m_queueList->SetListStyle(customlistflag::ReselectNotifies);
    }
    if (m_projectList != nullptr) {
        m_projectList->SetListStyle(customlistflag::ReselectNotifies);
        // The project entries are kept in m_projectEntries and deleted by this screen, so the list
        // must not delete them when it is emptied.
        m_projectList->SetOwnsEntries(0);
    }
    if (m_statList != nullptr) {
        m_statList->SetListStyle(0);
    }
    const struct {
        const char* control;
        const char* image;
    } pictographs[] = {{"Planet_Military_Pictograph", "Gfx\\MilitaryIcon.png"},
                       {"Planet_Social_Pictograph", "Gfx\\SocialIcon.png"},
                       {"Planet_Reserch_Pictograph", "Gfx\\ResearchIcon.png"}};
    for (const auto& p : pictographs) {
        if (auto* graph = dynamic_cast<PictoGraph*>(GetField(GetObjId(p.control)))) {
            std::string image = InterfaceHooks().FindResourceFile(p.image);
            // Either the file the shell found or the default name is used, and both go through
            // PlanetScreenFileName.
            graph->SetImageName((image.empty() ? PlanetScreenFileName(p.image) : PlanetScreenFileName(image)).c_str());
            graph->SetLevels(3);
            graph->SetValue(0);
        }
    }
    for (const char* back : {"Planet_Icons_Mil_Back", "Planet_Icons_Soc_Back", "Planet_Icons_Res_Back"}) {
        SetFieldDisabled(GetObjId(back), 1, 0);
    }
    SetPictureFrame(GetObjId("Planet_Icons_Soc_Shift Image"), "Gfx\\SocialIcon.png");
    SetPictureFrame(GetObjId("Planet_Shield_Icon"), "Gfx\\Overlays\\Tiny_Defended_Overlay.png");
    for (size_t i = 0; i < 4; ++i) {
        // Remembered once, so that ShowTileHighlights can choose between picture and colour for
        // each tile without going to the disk.
        m_highlightFound[i] = PlanetScreenFileExists(m_highlights[i]);
    }
    FitSurfaceWindow();
    if (m_surfaceWindow != nullptr) {
        m_surfaceWindow->Show();
    }
    RebuildProjectEntries();
    const float stored = GameFolders().Preferences().GetFloat("PlanetWnd", "ImprovementFilter", 1.0f);
    // The preference is stored as a float, cut to a whole number and held to the three filter
    // groups: 1.0 gives 1, 7.0 gives 2 and -3.0 gives 0.
    m_filter = std::clamp(static_cast<int32_t>(stored), 0, 2);
    if (m_projectList != nullptr) {
        m_projectList->SetGroupFilter(m_filter);
    }
    ShowShipyardStatus();
    SetFieldDisabled(GetObjId("Planet_Ship_Details_Button"), 0, 0);
    ShowShieldIcon(false);
}

// Fits the surface grid into its container and keeps the size difference between the map window
// and its frame. If one of the three windows is missing, the layout stays as loaded.
void CPlanetWnd::FitSurfaceWindow() {
    MWin* container = FindByName("Planet_Grid_Window_Container");
    MWin* frame = FindByName("Planet_Map_Back");
    MWin* map = FindByName("Planet_Map_Window");
    if (container == nullptr || frame == nullptr || map == nullptr) {
        return;
    }
    const WindowRect c = container->GetRect();
    const SurfaceGridFit fit =
        FitSurfaceGrid(static_cast<int16_t>(c.right - c.left), static_cast<int16_t>(c.bottom - c.top));
    const WindowRect f = frame->GetRect();
    const WindowRect m = map->GetRect();
    // Measured before the frame is resized. A map 210 wide in a frame 200 wide gives 10, so a
    // fitted width of 300 makes the map 310.
    const int16_t dw = static_cast<int16_t>((m.right - m.left) - (f.right - f.left));
    const int16_t dh = static_cast<int16_t>((m.bottom - m.top) - (f.bottom - f.top));
    frame->SetPosition(fit.x, fit.y);
    frame->SetSize(fit.width, fit.height);
    map->SetSize(static_cast<int16_t>(fit.width + dw), static_cast<int16_t>(fit.height + dh));
}

// Switches the screen to another planet and its surface. Setting m_refreshNeeded makes the Refresh
// below a full one even when the turn has not changed. With null it just drops both pointers and
// refreshes nothing.
void CPlanetWnd::SetPlanet(classPlanet* planet) {
    m_planet = planet;
    m_refreshNeeded = true;
    if (planet == nullptr) {
        m_surface = nullptr;
        return;
    }
    m_surface = planet->GetSurfaceInterface();
    if (m_surface != nullptr) {
        // The surface belongs to the planet and can still carry the agent target highlight from an
        // earlier use, so it is switched off before the surface is shown.
        m_surface->SetHighlightAgentTargets(false);
    }
    Refresh();
}

// Drops what points into the old game. The project entries stay allocated but leave the list and
// are marked stale, and the two pointers to single entries are cleared with them.
void CPlanetWnd::ForgetGame() {
    SetPlanet(nullptr);
    if (m_projectList != nullptr) {
        m_projectList->RemoveAllEntries();
    }
    m_selectedProject = nullptr;
    m_demolitionEntry = nullptr;
    m_projectEntriesStale = true;
}

// Creates the screen on first use and picks a starting tile if none is set. A tile chosen earlier
// is kept when the screen is shown again.
void CPlanetWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    if (m_tile.x == -1 || m_tile.y == -1) {
        SelectInitialTile();
    }
}

// Returns 0 without doing anything when the window or a parent is already hidden.
int32_t CPlanetWnd::Hide(int32_t alsoParent) {
    if (IsHiddenInTree() != 0) {
        return 0;
    }
    // The main screen's panel modes (5: the empire's planets, else the mode kept) come back with
    // the main game screen.
    return classEditFieldWin::Hide(alsoParent);
}

// Resets the remembered project scroll and refreshes without keeping the selection. The tile is
// dropped when RefreshPanels finds a full refresh due, so callers wanting a tile afterwards must
// select one, as ShowNextPlanet does.
void CPlanetWnd::Refresh() {
    m_projectScroll = 0;
    RefreshPanels(false);
}

void CPlanetWnd::Update() {
    if (m_created) {
        Refresh();
        ShowShipyardStatus();
    }
}

// Applies a pending tint and then lets go of the planet. The screen has nothing to show until
// SetPlanet is called again, which is then a full refresh.
void CPlanetWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (m_created) {
        RebuildProjectEntries();
    } else {
        Create();
    }
    SetTint(GetInterfaceColor());
    m_planet = nullptr;
    m_surface = nullptr;
    m_refreshNeeded = true;
    SetTintPending(0);
}

// The base class passes the loss on through the window tree. Entries the project list does not
// hold at the moment are outside that tree, so the loop tells them; listed ones are left out so as
// not to be told twice.
void CPlanetWnd::OnLostDevice() {
    classEditFieldWin::OnLostDevice();
    for (CPlanetImprovementEntryWnd* entry : m_projectEntries) {
        if (entry->GetList() == nullptr || m_projectList == nullptr || m_projectList->IndexOfEntry(entry) < 0) {
            entry->OnLostDevice();
        }
    }
}

// The mirror of OnLostDevice: the unlisted entries are restored first and the window tree after
// them.
void CPlanetWnd::OnResetDevice() {
    for (CPlanetImprovementEntryWnd* entry : m_projectEntries) {
        if (entry->GetList() == nullptr || m_projectList == nullptr || m_projectList->IndexOfEntry(entry) < 0) {
            entry->OnResetDevice();
        }
    }
    classEditFieldWin::OnResetDevice();
}

// Decides between a full refresh and a light one. A pending tint or m_refreshNeeded forces the
// full one, and so does a new turn: last refreshed on turn 12, a call on turn 12 takes the light
// path and a call on turn 13 the full one.
void CPlanetWnd::RefreshPanels(bool keepSelection) {
    if (IsTintPending() != 0) {
        m_refreshNeeded = true;
    }
    SetFocusChecks();
    ApplyProjectFilter();
    RebuildQueueList(keepSelection);
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t turn = galaxy != nullptr ? galaxy->turn : 0;
    if (m_refreshNeeded || turn != m_refreshTurn) {
        RefreshPlanet(keepSelection, true, true, false);
    } else if (classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr) {
        // The colony can change within a turn (the budget, an agent expelled) without a full
        // refresh being due: its figures are shown again, the model and lists stay as they are.
        RecalcColonyFigures(colony);
        ShowPlanetFigures(colony, colony->owner);
        ShowSpending(colony);
    }
    // Written on both paths, since the number of available agents can change within a turn.
    if (const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr) {
        SetFieldToolTip(GetObjId("Planet_Agent_Button"),
                        FormatPlanetText("PlanetWnd", "Tip_Agent_Btn", owner->agentsAvailable).c_str());
    }
}

// Shows the current planet anew. keepSelection keeps the tile, updateModel rebuilds the 3D planet,
// resetSurfaceWindow hands the surface to the grid window again, and rebuildOnlyEmpty leaves a
// queue list alone that already has entries. The colony's figures are recalculated before any of
// them is written.
void CPlanetWnd::RefreshPlanet(bool keepSelection, bool updateModel, bool resetSurfaceWindow, bool rebuildOnlyEmpty) {
    if (m_planet == nullptr) {
        return;
    }
    // The flag and the turn are recorded together, so later calls of RefreshPanels in the same
    // turn take the light path.
    m_refreshNeeded = false;
    const classGalaxy* galaxy = GameView::Galaxy();
    m_refreshTurn = galaxy != nullptr ? galaxy->turn : 0;
    if (updateModel) {
        ShowPlanetModel();
    }
    classColony* colony = m_planet->GetColony();
    if (colony != nullptr) {
        RecalcColonyFigures(colony);
    }
    const int32_t owner = colony != nullptr ? colony->owner : -1;
    // Stepping between planets makes no sense for an owner with a single colony, so both buttons
    // are disabled then.
    const bool single = GameView::Civ(owner) != nullptr && CountOwnedColonies(owner) < 2;
    SetFieldDisabled(GetObjId("Planet_Previous_Button"), single ? 1 : 0, 1);
    SetFieldDisabled(GetObjId("Planet_Next_Button"), single ? 1 : 0, 1);
    // A planet without a colony has owner -1 here and so counts as view-only too. OnEvent, the
    // lists and SelectTile rely on this value, so it must be set before SelectTile runs.
    m_viewOnly = owner != g_currentPlayer;
    if (resetSurfaceWindow && m_surfaceWindow != nullptr) {
        m_surfaceWindow->SetSurface(m_surface);
    }
    ShowPlanetFigures(colony, owner);
    if (colony != nullptr) {
        ShowSpending(colony);
    } else {
        // Without a colony ShowSpending is not called, so the values are set to zero here;
        // otherwise the previous planet's figures would stay on the screen.
        for (const char* value :
             {"Planet_Approval_Value", "Planet_Military_Value", "Planet_Social_Value", "Planet_Reserch_Value"}) {
            SetFieldText(GetObjId(value), "0");
        }
        for (const char* graph :
             {"Planet_Military_Pictograph", "Planet_Social_Pictograph", "Planet_Reserch_Pictograph"}) {
            if (auto* picto = dynamic_cast<PictoGraph*>(GetField(GetObjId(graph)))) {
                picto->SetValue(0);
            }
        }
    }
    // The list is rebuilt unless the caller asked for an empty one only and it has entries.
    if (!(rebuildOnlyEmpty && m_queueList != nullptr && m_queueList->GetEntryCount() > 0)) {
        RebuildQueueList(keepSelection);
    }
    // The project list is rebuilt by SelectTile below, for the same owner (none on a view-only
    // planet, whose list stays empty either way).
    if (m_statList != nullptr) {
        m_statList->RemoveAllEntries();
    }
    SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), "");
    if (!keepSelection) {
        // The default position means no tile. It is set before SelectTile, which then shows the
        // prompt for choosing a sector or, on a view-only planet, the message that there is no
        // colony.
        m_tile = SurfacePos{};
    }
    SelectTile(true);
    ShowShipyardStatus();
    ShowShieldIcon(m_planet->HasDefenses() == 1);
    ShowPlanetTypeIcon();
}

// The results are not used: the calls are made so that the colony brings its own figures up to
// date. They must come before ShowPlanetFigures and ShowSpending, which read the colony.
void CPlanetWnd::RecalcColonyFigures(classColony* colony) {
    colony->GetApproval();
    colony->CalcIndustry();
    colony->CalcResearchSpending(0);
    colony->CalcTaxRevenue();
}

void CPlanetWnd::ShowPlanetModel() {
    if (m_modelView == nullptr) {
        return;
    }
    // The planet alone, as the map draws it, in the view's own scene, in its star's light. The view
    // lights its model itself. The light runs along the axis the camera turns about, so the camera
    // sees the same lit share all the way round; its sign, taken from the eye's height, is the one
    // that turns the lit side toward the eye as the view draws it (the other shows the night side).
    PlanetSceneLook look;
    look.moonAndRing = false;
    if (ICamera* camera = m_modelView->GetCamera()) {
        gfx::Vec3 eye;
        camera->GetEyePoint(&eye);
        // An eye height of -5 gives a light direction of -1 along y, and a height of 0 or more
        // gives 1. Without a camera the direction stays as PlanetSceneLook has it.
        look.lightDirection = {0.0f, eye.y < 0.0f ? -1.0f : 1.0f, 0.0f};
    }
    const classStar* star = m_planet->GetStar();
    // A planet without a star is lit in plain white.
    const std::array<float, 4> light =
        star != nullptr ? star->GetLightColour() : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    m_modelView->SetLight(look.lightDirection, gfx::Color{light[0], light[1], light[2], light[3]});
    if (ISceneNode* graphic = CreatePlanetSceneGraphic(m_modelView->GetScene(), *m_planet, look)) {
        m_modelView->SetModel(graphic);
        // Gives up the reference that came with the creation. It follows SetModel, so the graphic
        // is still alive while the view takes it.
        graphic->Release();
    } else {
        // If no graphic could be made, the previous planet's model must not stay in the view.
        m_modelView->RemoveModel();
    }
    m_modelView->Show();
}

// Writes the title, the figures and their tooltips. A missing colony or civilization is allowed:
// the parts that depend on it count as 0 or are left out. RecalcColonyFigures has to run first
// where there is a colony.
void CPlanetWnd::ShowPlanetFigures(classColony* colony, int32_t owner) {
    const classCivilization* civ = GameView::Civ(owner);
    SetFieldText(GetObjId("Planet_Screen_Title"), m_planet->GetName().c_str());
    SetFieldText(GetObjId("Planet_Class_Title"),
                 FormatPlanetText("PlanetWnd", "PlanetClassFormatString", m_planet->GetEffectiveQuality()).c_str());
    const char* billion = GameString("Common", "BillionAbbreviation");
    // Negative values become 0 before the cast to unsigned. The figure is divided by 1000 for
    // display, so 2500 reads as 2.50.
    const uint32_t population = static_cast<uint32_t>(std::max(m_planet->GetPopulation(), 0));
    std::string text;
    FormatString(text, "%.2f %s (%.2f %s)", static_cast<double>(static_cast<float>(population) / 1000.0f), billion,
                 static_cast<double>(static_cast<float>(m_planet->GetMaxPopulation()) / 1000.0f), billion);
    SetFieldText(GetObjId("Planet_Pop_Value"), text.c_str());
    FormatString(text, "%d %s", colony != nullptr ? colony->GetFoodSupply() : 0,
                 PlanetText("FoodProductionPointsUnit").c_str());
    SetFieldText(GetObjId("Planet_Food_Value"), text.c_str());

    // Influence and its breakdown.
    const float influence = m_planet->CalcInfluence();
    // The fraction is cut off: 12.9 becomes 12. The field shows at least 0, while the tooltip
    // below uses the total as it is.
    const int64_t total = static_cast<int64_t>(std::trunc(influence));
    FormatString(text, "%lu %s (%0.2f)", static_cast<uint64_t>(std::max<int64_t>(total, 0)),
                 PlanetText("InfluencePointsUnit").c_str(), static_cast<double>(m_planet->GetLocalInfluence()));
    SetFieldText(GetObjId("Planet_Influence_Value"), text.c_str());
    const int64_t base = m_planet->GetBaseInfluence();
    // The whole-number division comes first, so 8000 and 8999 count the same: 8 + 1 = 9, and 9 to
    // the power 0.7 is about 4.66, cut to 4.
    const int64_t fromPopulation =
        colony != nullptr
            ? static_cast<int64_t>(std::trunc(std::pow(static_cast<double>(population / 1000) + 1.0, 0.7)))
            : 0;
    const double ability = civ != nullptr ? static_cast<double>(civ->GetAbilityBonus(9)) : 0.0;
    // The share the ability adds on top of the base: an ability of 25 with a base of 40 gives 1.25
    // * 40 - 40 = 10.
    const int64_t fromAbility = static_cast<int64_t>(
        std::trunc((ability / 100.0 + 1.0) * static_cast<double>(base) - static_cast<double>(base)));
    // The power of 0.3 flattens large shares: a territory share of 20 gives about 2.46, which is
    // cut to 2.
    const int64_t fromCulture =
        civ != nullptr ? static_cast<int64_t>(std::trunc(std::pow(static_cast<double>(civ->territoryShare), 0.3))) : 0;
    // The last figure is what the named parts leave over, so the breakdown adds up to the total. A
    // total of 60 with base 40, population 4, ability 10 and culture 2 leaves 4.
    SetFieldToolTip(GetObjId("Planet_Influence_Value"),
                    FormatPlanetText("PlanetWnd", "InfluenceText", total, base, fromPopulation, fromAbility,
                                     fromCulture, total - fromAbility - base - fromPopulation - fromCulture)
                        .c_str());

    // The approval tooltip: population, taxes and buildings always, the rest when not 0.
    if (colony != nullptr) {
        ApprovalBreakdown b;
        colony->CalcApproval(&b);
        const auto part = [](const char* key, float figure) {
            return FormatPlanetText("PlanetWnd", key, static_cast<int32_t>(figure));
        };
        std::string tip = PlanetText("Tip_Morale");
        tip += " " + part("Tip_Morale_Population", b.population);
        tip += " " + part("Tip_Morale_Taxes", b.taxes);
        tip += " " + part("Tip_Morale_Buildings", b.buildings);
        const std::pair<const char*, float> optional[] = {{"Tip_Morale_Debt", b.debt},
                                                          {"Tip_Morale_Ability", b.ability},
                                                          {"Tip_Morale_NicePlanet", b.nicePlanet},
                                                          {"Tip_Morale_PlanetBonus", b.planetBonus},
                                                          {"Tip_Morale_Misc", b.misc}};
        for (const auto& [key, figure] : optional) {
            // The test uses the same cut-off number the text would show: 0.6 becomes 0 and is left
            // out, while -1.5 becomes -1 and is listed.
            if (static_cast<int32_t>(figure) != 0) {
                tip += " " + part(key, figure);
            }
        }
        SetFieldToolTip(GetObjId("Planet_Approval_Value"), tip.c_str());
    }

    const char* currency = GameString("GalaxySetup", "bc");
    FormatString(text, "%lu %s", static_cast<uint64_t>(static_cast<uint32_t>(m_planet->GetRevenue())), currency);
    SetFieldText(GetObjId("Planet_Income_Value"), text.c_str());
    FormatString(text, "%lu %s", static_cast<uint64_t>(static_cast<uint32_t>(m_planet->GetUpkeep())), currency);
    SetFieldText(GetObjId("Planet_Spend_Value"), text.c_str());
    int32_t maintenance = m_surface != nullptr && colony != nullptr ? colony->CalcImprovementMaintenance() : 0;
    // When the alignment is 0 and the planet is among the five largest colonies, the initial
    // colony's maintenance is taken off the displayed sum: 12 with a record value of 3 shows 9.
    if (civ != nullptr && civ->GetAlignment(false) == 0 && IsAmongFiveLargestColonies()) {
        maintenance -= GetInitialColonyMaintenance();
    }
    FormatString(text, "%d %s", maintenance, currency);
    SetFieldText(GetObjId("Planet_Maint_Value"), text.c_str());
}

// The leading :: names the free function, which the member of the same name would otherwise hide.
bool CPlanetWnd::IsAmongFiveLargestColonies() const {
    return ::IsAmongFiveLargestColonies(m_planet);
}

// Reads the value from the improvement database, not from this planet. A missing galaxy, database,
// record or field gives 0, so the deduction in ShowPlanetFigures then changes nothing.
int32_t CPlanetWnd::GetInitialColonyMaintenance() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    CPlanetImpDBRecord* record = galaxy != nullptr && galaxy->improvementDb != nullptr
                                     ? galaxy->improvementDb->FindRecord("InitialColony")
                                     : nullptr;
    int32_t value = 0;
    return record != nullptr && record->TryGetInt("Maintenance", value) ? value : 0;
}

// Without an owner or without the icon in the layout the method leaves the control as it is. The
// shared function does the rest, and it needs the :: because this member has the same name.
void CPlanetWnd::ShowPlanetTypeIcon() {
    const uint32_t icon = GetObjId("Planet_Habitability_Icon");
    const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
    if (owner == nullptr || icon == kMissingControl) {
        return;
    }
    // The planet's environment in the player's habitability; an ordinary world shows none.
    ::ShowPlanetTypeIcon(*this, icon, *owner, m_planet->GetType());
}

void CPlanetWnd::ShowShieldIcon(bool shown) {
    SetFieldHidden(GetObjId("Planet_Shield_Icon"), shown ? 0 : 1, 0);
}

// Steps to the next planet of the shown planet's owner, so a foreign planet leads to another of
// the same civilization. If there is none, the screen stays as it is.
void CPlanetWnd::ShowNextPlanet() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_planet == nullptr) {
        return;
    }
    if (classPlanet* next = galaxy->GetNextPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 0)) {
        SetPlanet(next);
        Refresh();
        // The refresh has dropped the tile, since positions on the old surface mean nothing on the
        // new one.
        SelectInitialTile();
    }
}

// Same steps as ShowNextPlanet in the other direction.
void CPlanetWnd::ShowPreviousPlanet() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_planet == nullptr) {
        return;
    }
    if (classPlanet* previous = galaxy->GetPreviousPlanetOfCivilization(m_planet->GetId(), m_planet->GetOwner(), 0)) {
        SetPlanet(previous);
        Refresh();
        SelectInitialTile();
    }
}

void CPlanetWnd::OnKeyCommand(int32_t command) {
    switch (command) {
    case kKeyNextPlanet:
        ShowNextPlanet();
        break;
    case kKeyPreviousPlanet:
        ShowPreviousPlanet();
        break;
    case kKeyDemolishOrRemove:
        DemolishOrRemoveKey();
        break;
    default:
        break;
    }
}

// ----------------------------------------------------------------------------------------------
// Tiles

bool CPlanetWnd::IsOwnedPlanet() const {
    // m_viewOnly is set by RefreshPlanet, so the answer fits the current planet only after a
    // refresh has run.
    return m_planet != nullptr && !m_viewOnly;
}

// Null also when no tile is selected: the coordinates are -1 then and must not reach the surface's
// lookup.
IPlanetImprovement* CPlanetWnd::ImprovementAtTile() const {
    return m_surface != nullptr && m_tile.x >= 0 && m_tile.y >= 0 ? m_surface->GetImprovement(m_tile.x, m_tile.y)
                                                                  : nullptr;
}

// Looks in the build queue instead of on the grid. During an upgrade the two differ: the grid
// still has the old improvement while the queue holds the new one for the same tile.
IPlanetImprovement* CPlanetWnd::QueuedAtTile() const {
    return m_surface != nullptr && m_tile.x >= 0 && m_tile.y >= 0 ? m_surface->FindQueuedAt(m_tile) : nullptr;
}

// Below 0 the tile is unusable, 0 is usable as it is, and 1 to 3 need an enhancement first. A
// missing surface counts as unusable.
int32_t CPlanetWnd::TileUsability(int32_t x, int32_t y) const {
    return m_surface != nullptr ? m_surface->GetTileLevel(x, y) : -1;
}

// True for an empty tile on which something can be built now: usability 0, or one
// HasEnhancementFlag accepts. A tile with an improvement is refused even if it could be upgraded.
// SelectNextUsableTile searches by this test.
bool CPlanetWnd::IsTileOffered(int32_t x, int32_t y) const {
    if (m_surface == nullptr || m_surface->GetImprovement(x, y) != nullptr) {
        return false;
    }
    const int32_t u = TileUsability(x, y);
    return u == 0 || HasEnhancementFlag(u);
}

// Works out the state of the whole grid from the surface and hands it to the 3D window tile by
// tile. It has to run again whenever an improvement or a usability changes, since the window keeps
// what it was last told.
void CPlanetWnd::ShowTileHighlights() {
    if (m_surface == nullptr) {
        return;
    }
    int32_t columns = 0;
    int32_t rows = 0;
    m_surface->GetSize(columns, rows);
    for (int32_t x = 0; x < columns; ++x) {
        for (int32_t y = 0; y < rows; ++y) {
            PlanetTileState state;
            const int32_t u = TileUsability(x, y);
            const bool built = m_surface->GetImprovement(x, y) != nullptr;
            if (u < 0) {
                state.enabled = false;
            } else if (u <= 3 && !built) {
                state.highlighted = true;
                if (m_highlightFound[u]) {
                    state.picture = m_highlights[static_cast<size_t>(u)];
                    state.colour = 0xFFFFFFFFu;
                } else {
                    state.colour = kHighlightColours[u];
                }
                // Tiles of usability 1 to 3 show their colour in any case but can be picked only
                // when HasEnhancementFlag accepts the level.
                state.enabled = u == 0 || HasEnhancementFlag(u);
            } else if (u <= 3) {
                // A built tile stays selectable so that its improvement can be looked at; it
                // carries no highlight.
                state.enabled = true;
            } else {
                // Above 3 a tile is selectable only if something stands on it.
                state.enabled = built;
            }
            if (m_surfaceWindow != nullptr) {
                const PlanetTileRef tile{x, y};
                if (state.highlighted) {
                    m_surfaceWindow->SetTileHighlight(tile, state.picture, state.colour);
                } else {
                    // Takes away a highlight left from an earlier pass, for instance after the
                    // tile has been built on.
                    m_surfaceWindow->ClearTileHighlight(tile);
                }
                m_surfaceWindow->SetTileEnabled(tile, state.enabled);
            }
        }
    }
}

void CPlanetWnd::RefreshTile(int32_t x, int32_t y) {
    if (m_surfaceWindow != nullptr) {
        m_surfaceWindow->UpdateTileOverlay(PlanetTileRef{x, y});
    }
}

// Puts the improvement's picture over the terrain picture. An alpha of 255 shows it fully, 127
// about half transparent, and an empty name with 255 clears it.
void CPlanetWnd::SetTileOverlay(const std::string& picture, uint8_t alpha) {
    const uint32_t overlay = GetObjId("Planet_List_Overlay_Picture");
    SetPictureFrame(overlay, picture.c_str());
    if (auto* frame = dynamic_cast<PictureFrameWin*>(GetField(overlay))) {
        frame->SetImageAlpha(alpha);
    }
}

// Shows all that belongs to m_tile: project list, terrain, improvement, bonus, cursor and buttons.
// Callers set m_tile first and then call this. It ends in UpdateButtonsAndTiles or
// ShowTileImprovementDetails, depending on whether the tile is usable.
void CPlanetWnd::SelectTile(bool selectQueueEntry) {
    m_agentOnTile = m_surface != nullptr && m_tile.x >= 0 && m_tile.y >= 0 && m_surface->HasAgent(m_tile.x, m_tile.y);
    RebuildProjectList(m_viewOnly || m_planet == nullptr ? -1 : m_planet->GetOwner());
    for (const char* title : {"Planet_District_Tilte", "Planet_Grid_Bonus_Title", "Planet_Grid_Bonus_Value"}) {
        SetFieldText(GetObjId(title), " ");
    }
    const uint32_t query = GetObjId("Planet_Grid_FText");
    // No tile or no surface: the query is cleared, the cursor hidden and the buttons updated, then
    // it returns, because the code below reads the surface at m_tile.
    if (m_tile.x == -1 || m_tile.y == -1 || m_surface == nullptr) {
        SetFieldFormattedText(query, PlanetText(m_viewOnly ? "NoColonyMessage" : "NoSectorMessage").c_str());
        SetPictureFrame(GetObjId("Planet_List_Select_Picture"), "");
        SetTileOverlay("", 255);
        if (m_surfaceWindow != nullptr) {
            m_surfaceWindow->SetCursorVisible(false);
        }
        UpdateButtonsAndTiles();
        return;
    }
    const int32_t terrain = m_surface->GetTerrain(m_tile.x, m_tile.y);
    // The check keeps the code within kTerrainPictures; a terrain outside it leaves the picture as
    // it was.
    if (terrain >= 0 && terrain < kTerrainClassCount) {
        std::string picture = std::string(kTerrainFolder) + kTerrainPictures[terrain] + "_Query.png";
        SetPictureFrame(GetObjId("Planet_List_Select_Picture"), PlanetScreenFileName(picture).c_str());
    }
    const int32_t u = TileUsability(m_tile.x, m_tile.y);
    std::string status;
    if (IPlanetImprovement* built = ImprovementAtTile()) {
        const std::string overlay = std::string(kImprovementQueryFolder) + built->GetQueryGraphicName();
        const int32_t state = built->GetState();
        // A queued improvement shows half transparent with a construction text, a finished one
        // fully and without a text, and one in state 2 half transparent with the text for a
        // destroyed one.
        if (state == kImprovementQueued) {
            status = PlanetText("SectorQueryImprovementUnderConstruction");
            SetTileOverlay(PlanetScreenFileName(overlay), 127);
        } else if (state == kImprovementBuilt) {
            SetTileOverlay(PlanetScreenFileName(overlay), 255);
        } else if (state == 2) {
            status = PlanetText("SectorQueryImprovementDestroyed");
            SetTileOverlay(PlanetScreenFileName(overlay), 127);
        }
        // FindQueuedAt also returns an improvement that is itself under construction, so only a
        // different one in the queue means an upgrade. Its text replaces the one chosen above.
        if ((state == kImprovementQueued || state == kImprovementBuilt) &&
            m_surface->FindQueuedAt(built->GetPosition()) != nullptr &&
            m_surface->FindQueuedAt(built->GetPosition()) != built) {
            status = PlanetText("SectorQueryUpgradeInProgress");
        }
    } else {
        // On an empty tile the selected project's picture is laid half transparent over the
        // terrain as a preview; without a project the overlay and the project texts are cleared.
        if (m_selectedProject != nullptr) {
            std::string name;
            CPlanetImpDBRecord* record = m_selectedProject->GetItem();
            if (record != nullptr && record->TryGetString("S_QueryGraphicName", name)) {
                SetTileOverlay(PlanetScreenFileName(kImprovementQueryFolder + name), 127);
            }
        } else {
            SetTileOverlay("", 255);
            SetFieldText(GetObjId("Planet_Select_Title"), "");
            SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), "");
        }
        status = PlanetText(u < 0    ? "SectorQueryUnusableMsg"
                            : u == 1 ? "SectorQueryNeedsEnhancementMsg"
                            : u == 2 ? "SectorQueryNeedsEnhancementMsg2"
                            : u == 3 ? "SectorQueryNeedsEnhancementMsg3"
                                     : "SectorQueryUsableMsg");
    }
    // The tile's title: its terrain (a surface outside the terrain codes keeps the status text).
    std::string title = status;
    if (terrain >= 0 && terrain < kTerrainClassCount) {
        title = PlanetText(kTerrainNames[terrain]);
    }
    SetFieldText(GetObjId("Planet_District_Tilte"), title.c_str());
    const int32_t code = m_surface->GetDistrictBonus(m_tile.x, m_tile.y);
    if (code >= 1 && code <= 10) {
        // Codes start at 1 while the array starts at 0, so code 1 reads the first pair. Codes
        // outside 1 to 10 take the branch for no bonus.
        const auto& texts = kDistrictBonusTexts[code - 1];
        SetFieldFormattedText(query, GameString("PlanetBonuses", texts[1]));
        SetFieldText(GetObjId("Planet_Grid_Bonus_Title"), PlanetText(texts[0]).c_str());
        std::string value;
        // The multiplier is turned into the gain over 1: 1.25 shows as 25%.
        FormatString(value, "%.0f%%",
                     (static_cast<double>(m_surface->GetDistrictBonusMultiplier(m_tile.x, m_tile.y)) - 1.0) * 100.0);
        SetFieldText(GetObjId("Planet_Grid_Bonus_Value"), value.c_str());
        SetPictureFrame(GetObjId("Planet_District_Bonus_Image"),
                        PlanetScreenFileName(m_surface->GetDistrictBonusImage(m_tile.x, m_tile.y)).c_str());
    } else {
        SetFieldFormattedText(query, status.c_str());
        SetFieldText(GetObjId("Planet_Grid_Bonus_Title"), PlanetText("NoBonus").c_str());
        SetFieldText(GetObjId("Planet_Grid_Bonus_Value"), "");
        SetPictureFrame(GetObjId("Planet_District_Bonus_Image"), "");
    }
    // Comes after the project texts above and overwrites them, so an unusable tile explains itself
    // even when a project is selected.
    if (u < 0) {
        SetFieldText(GetObjId("Planet_Select_Title"), PlanetText("UnuseableTile").c_str());
        SetFieldFormattedText(GetObjId("Planet_Project_Ftext"), PlanetText("UnuseableTileMessage").c_str());
    } else if (ImprovementAtTile() == nullptr && m_selectedProject == nullptr) {
        SetFieldText(GetObjId("Planet_Select_Title"), "");
        if (!m_viewOnly && (u == 0 || HasEnhancementFlag(u))) {
            SetFieldText(GetObjId("Planet_Select_Title"), PlanetText("ChooseProjectPrompt").c_str());
        }
    }
    if (m_surfaceWindow != nullptr) {
        m_surfaceWindow->MoveCursorToTile(PlanetTileRef{m_tile.x, m_tile.y});
        m_surfaceWindow->SetCursorVisible(true);
    }
    // With false the queue list keeps its selection as it is.
    if (selectQueueEntry) {
        SelectQueueEntryAtTile();
    }
    if (u >= 0) {
        ShowTileImprovementDetails();
    } else {
        UpdateButtonsAndTiles();
    }
}

// Searches row by row from the tile after the current one, wraps at the end and tests the starting
// tile last. On an 8 by 6 grid, (7, 5) is followed by (0, 0). If no tile is offered, a valid
// selection stays as it was.
void CPlanetWnd::SelectNextUsableTile() {
    if (m_surface == nullptr) {
        return;
    }
    int32_t w = 0, h = 0;
    m_surface->GetSize(w, h);
    if (w <= 0 || h <= 0) {
        return;
    }
    const bool synthetic = m_tile.x < 0 || m_tile.y < 0;
    // With no tile selected the search starts a quarter into the grid: 8 by 6 gives (2, 1), so (3,
    // 1) is the first tile tested.
    SurfacePos start = synthetic ? SurfacePos{w / 4, h / 4} : m_tile;
    SurfacePos at = start;
    for (;;) {
        if (++at.x >= w) {
            at.x = 0;
            if (++at.y >= h) {
                at.y = 0;
            }
        }
        if (IsTileOffered(at.x, at.y)) {
            m_tile = at;
            SelectTile(true);
            return;
        }
        // Back at the start, which has just been tested too, so the whole grid has been searched.
        if (at == start) {
            break;
        }
    }
    if (synthetic) {
        // The starting point was made up for the search, so the selection ends as no tile, also
        // when just one of its coordinates was negative.
        m_tile = SurfacePos{};
    }
}

// Picks the first tile, column by column, that holds the initial colony or the capital, comparing
// names without regard to case. Without either it falls back to the next tile that can be built
// on.
void CPlanetWnd::SelectInitialTile() {
    if (m_planet == nullptr || m_surface == nullptr) {
        return;
    }
    int32_t w = 0, h = 0;
    m_surface->GetSize(w, h);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            IPlanetImprovement* improvement = m_surface->GetImprovement(x, y);
            std::string name;
            if (improvement != nullptr && improvement->GetInternalName(name) &&
                (strcasecmp(name.c_str(), "InitialColony") == 0 || strcasecmp(name.c_str(), "CapitalCity") == 0)) {
                m_tile = SurfacePos{x, y};
                SelectTile(true);
                return;
            }
        }
    }
    SelectNextUsableTile();
}

// ----------------------------------------------------------------------------------------------
// Events

void CPlanetWnd::PlayScreenSound(const char* name) {
    InterfaceHooks().PlaySound(name);
}

void CPlanetWnd::PlayClick() {
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(2);
    }
}

// Returns 1 for events handled here and 0 for the others; unlike the planets and ships list it
// does not pass them to the base class.
int32_t CPlanetWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case kPlanetTileClicked:
        // The coordinates arrive as 16-bit values. Going through int16_t keeps the sign, so 0xFFFF
        // becomes -1 and not 65535.
        m_tile =
            SurfacePos{static_cast<int32_t>(static_cast<int16_t>(p1)), static_cast<int32_t>(static_cast<int16_t>(p2))};
        PlayScreenSound("XR2_SelPlanetTile1");
        SelectTile(true);
        return 1;
    case kPlanetTileDoubleClicked:
        m_tile =
            SurfacePos{static_cast<int32_t>(static_cast<int16_t>(p1)), static_cast<int32_t>(static_cast<int16_t>(p2))};
        // A double click matters only on a tile with an agent: this screen closes and the agent
        // placement opens for the same planet.
        if (m_surface != nullptr && m_surface->HasAgent(m_tile.x, m_tile.y)) {
            Hide(1);
            ShowAgentPlacementFor(m_planet);
        }
        return 1;
    case wevent::EntryActivated:
        OnListActivated(reinterpret_cast<CCustomListBoxEntry*>(p2));
        return 1;
    case wevent::EntryDoubleClicked:
        return OnListDoubleClicked(reinterpret_cast<CCustomListBoxEntry*>(p2));
    case wevent::EntryListScrolled:
        // Several lists send this event, so the sender is checked before the position is kept as
        // the project list's.
        if (m_projectList != nullptr && GetField(control) == m_projectList) {
            m_projectScroll = static_cast<uint32_t>(p2);
        }
        return 0;
    case wevent::ButtonClicked:
        // On a view-only planet the buttons not in kViewOnlyButtons answer with a sound and do
        // nothing. This is the one check before OnButton, which does not repeat it.
        if (m_viewOnly) {
            bool allowed = false;
            for (const char* name : kViewOnlyButtons) {
                allowed = allowed || control == GetObjId(name);
            }
            if (!allowed) {
                PlayScreenSound("XR2_RemFromShip");
                return 1;
            }
        }
        OnButton(control);
        return 1;
    default:
        return 0;
    }
}

// The entry's own list tells which of the two lists was used. Project entries are ignored on a
// view-only planet, while queue entries can still be looked at.
void CPlanetWnd::OnListActivated(CCustomListBoxEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (entry->GetList() == m_projectList && m_projectList != nullptr) {
        if (m_viewOnly) {
            return;
        }
        const auto since = std::chrono::steady_clock::now() - m_lastBuild;
        // An activation within 5 milliseconds of a handled double click is not taken as a new
        // choice: after 3 ms the selection is cleared, after 6 ms the project is shown.
        if (since < std::chrono::milliseconds(5)) {
            m_projectList->ClearSelection();
            return;
        }
        ShowProjectDetails();
    } else if (entry->GetList() == m_queueList && m_queueList != nullptr) {
        OnQueueSelection();
    }
}

// Builds the double-clicked project and moves on to the next free tile, so that several can be
// placed in a row. A double click outside the project list or on a view-only planet is consumed
// without effect.
int32_t CPlanetWnd::OnListDoubleClicked(CCustomListBoxEntry* entry) {
    if (m_viewOnly || entry == nullptr || m_projectList == nullptr || entry->GetList() != m_projectList) {
        return 1;
    }
    const SurfacePos before = m_tile;
    // Has to run first, as m_selectedProject and the state of the build button are read right
    // after it.
    ShowProjectDetails();
    if (m_selectedProject == nullptr) {
        return 0;
    }
    MWin* build = GetField(GetObjId("Planet_Build_Button"));
    const bool demolition = m_selectedProject == m_demolitionEntry;
    // A disabled build button stops the double click too, except for the demolition entry, which
    // goes ahead regardless.
    if ((build != nullptr && build->IsDisabled() == 0) || demolition) {
        if (BuildSelectedProject(false)) {
            if (classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr) {
                ShowSpending(colony);
                RebuildQueueList(true);
            }
        }
        SelectNextUsableTile();
        // No other tile was found, so the same one is shown again with the project selection
        // cleared.
        if (m_tile == before) {
            m_projectList->ClearSelection();
            SelectTile(true);
        }
        RebuildProjectList(m_planet != nullptr ? m_planet->GetOwner() : -1);
    }
    // Taken at the end, so that the 5 milliseconds OnListActivated waits start after the lists
    // have been rebuilt.
    m_lastBuild = std::chrono::steady_clock::now();
    return 1;
}

// Runs one branch per button, after the click sound. OnEvent has already turned away the buttons a
// view-only planet does not answer.
void CPlanetWnd::OnButton(uint32_t control) {
    PlayClick();
    const auto is = [&](const char* name) { return control == GetObjId(name); };
    if (is("Planet_Done_Button")) {
        if (m_planet != nullptr) {
            // The planet is told before the screen closes, so that what was changed here reaches
            // the views showing it.
            m_planet->NotifyInfoChanged();
        }
        Hide(1);
        SwitchMainPanel(m_returnPanelMode);
    } else if (is("Planet_Next_Button")) {
        ShowNextPlanet();
    } else if (is("Planet_Previous_Button")) {
        ShowPreviousPlanet();
    } else if (is("Planet_Details_Button")) {
        ShowPlanetDetailsOf(m_planet, m_returnPanelMode);
    } else if (is("Planet_Governor_Button")) {
        if (CImprovementSummaryWnd* summary = GetImprovementSummaryScreen();
            summary != nullptr && m_planet != nullptr) {
            summary->SetPopup(1);
            summary->SetPlanet(m_planet);
            summary->Show();
        }
    } else if (is("Planet_Agent_Button")) {
        const classCivilization* owner = m_planet != nullptr ? GameView::Civ(m_planet->GetOwner()) : nullptr;
        // Expelling an agent needs an available one of the owner's own. If it fails, m_agentOnTile
        // stays true.
        if (owner != nullptr && owner->agentsAvailable > 0 && m_surface != nullptr) {
            const bool removed = m_surface->ExpelAgent(m_tile.x, m_tile.y);
            m_agentOnTile = !removed;
            InterfaceHooks().RefreshAgentButton();
        }
        // Passing true keeps the tile selected, and the two calls after it use that tile.
        RefreshPanels(true);
        RefreshTile(m_tile.x, m_tile.y);
        UpdateButtonsAndTiles();
    } else if (is("Planet_Build_Button")) {
        if (BuildSelectedProject(false)) {
            SelectNextUsableTile();
        }
    } else if (is("Planet_Buy_Button")) {
        // Set before the dialog opens: a purchase changes the planet within the turn, and without
        // the flag the next refresh would take the light path.
        m_refreshNeeded = true;
        OpenPurchase();
    } else if (is("Planet_Queue_Up_Button")) {
        // Up is 1 and down is -1.
        MoveQueuedImprovement(1);
    } else if (is("Planet_Queue_Down_Button")) {
        MoveQueuedImprovement(-1);
    } else if (is("Planet_Queue_Remove_Button")) {
        RemoveSelectedQueueEntry();
        // Removing an entry changes the spending, the queue and what can be built, so all three
        // are shown again.
        if (classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr) {
            ShowSpending(colony);
            RebuildQueueList(true);
            RebuildProjectList(colony->owner);
        }
    } else if (is("Projects_Filter_Button_1")) {
        SetProjectFilter(1);
    } else if (is("Projects_Filter_Button_2")) {
        SetProjectFilter(2);
    } else if (is("Projects_Filter_Button_3")) {
        // The third button is group 0, while the first two have their own numbers as groups.
        SetProjectFilter(0);
    } else if (is("Planet_Icons_Mil_Focus_Button")) {
        OnFocusControl(kFocusMilitary);
    } else if (is("Planet_Icons_Soc_Focus_Button")) {
        OnFocusControl(kFocusSocial);
    } else if (is("Planet_Icons_Rec_Focus_Button")) {
        OnFocusControl(kFocusResearch);
    } else if (is("Planet_Ship_Details_Button")) {
        // The starport for the colony's ship under construction; the colony screen gives way.
        if (m_planet != nullptr) {
            m_planet->NotifyInfoChanged();
            // A return mode of 5 is handed on as 0 and other modes unchanged. The starport is
            // opened before this screen hides.
            ShowStarportScreen(m_planet, nullptr, m_returnPanelMode == 5 ? 0 : m_returnPanelMode);
            Hide(1);
        }
    }
}
