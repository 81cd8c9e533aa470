// The governors page and its rows: the five modes, the lists' filling and the swaps.
#include "Screens/Empire/CivManagerGovernorWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationGovernors.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "MapView/GameScreenShell.h"
#include "Screens/Empire/GovernorMiniMap.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/PopupManager.h"
#include "Ships/StarShip.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <strings.h>

namespace {
// Lets the player make bulk changes to build queues and rally points by pairing a row of the left
// list (what is in use now) with a row of the right list (what should replace it). The current
// mode, m_mode, decides what both lists hold, what the mini map draws and which change the Update
// button makes. LoadPageLayout finds the lists, ties the buttons and enters mode 0; EnterMode
// changes only labels and map layers, so a Refresh must follow to refill the lists. Rows keep bare
// pointers to rally points or ship designs and are rebuilt on every full Refresh.
constexpr const char* kGovernorTexts = "CivManagerGovernorWnd";
constexpr int32_t kGovernorPlanetTable = 5000;

// The first member is the name of a control in the layout; the other four are keys into the page's
// texts.
struct GovernorMode {
    const char* button;
    const char* caption;
    const char* update;
    const char* leftTitle;
    const char* rightTitle;
};
// The index is the mode number. The layer table below, the branches in Refresh and the switches in
// UpdateSelection and HighlightSelectedRow rely on the same numbering, so moving a row here means
// changing them too.
constexpr GovernorMode kGovernorModes[CCivManagerGovernorWnd::kModes] = {
    {"CivManager_Govenor_Starport_Button", "StarportConstructionBtn", "UpdateStarportBtn", "BeforeSwapTitleStarports",
     "AfterSwapTitleStarports"},
    {"CivManager_Govenor_Ship_Button", "StarshipRallypointsBtn", "UpdateShipDestinationBtn",
     "BeforeSwapTitleRallyPoints", "AfterSwapTitleRallyPoints"},
    {"CivManager_Govenor_Planet_Button", "ColonyRallypointsBtn", "UpdateColonyDestinationBtn",
     "BeforeSwapTitleRallyPoints", "AfterSwapTitleRallyPoints"},
    {"CivManager_Govenor_Shiptype_Button", "RerouteShipsBtn", "UpdateShipDestinationBtn", "ShipOfType",
     "ShouldAlwaysGo"},
    {"CivManager_Govenor_PlanetRally_Button", "ReassignColonyBtn", "UpdateStarportBtn", "StarportsWithDestination",
     "AfterSwapTitleStarports"},
};

// The mini map's layers in each mode: the player's ships with their destination lines, the rally
// points, and the marker of the right-hand selection.
struct GovernorMapLayers {
    int32_t ships;
    int32_t rallyPoints;
    int32_t selectionMarker;
};
// The columns are ships, rally points and selection marker. Mode 1, {1, 0, 1}, draws ships with
// their lines and the marker but no rally points.
constexpr GovernorMapLayers kGovernorMapLayers[CCivManagerGovernorWnd::kModes] = {
    {0, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 1, 1}};

std::string GovernorText(const char* key) {
    return GameString(kGovernorTexts, key);
}

// The rally point a colony sends its ships to; none when its id no longer names one.
XRObject* ColonyRallyPoint(const classColony& colony, const classGalaxy& galaxy) {
    return colony.rallyTargetId == -1 ? nullptr : galaxy.FindRallyPoint(colony.rallyTargetId);
}

// Calls the given function for each colony on a planet owned by the current player, in planet id
// order. Ids stop at the smaller of the galaxy's planet count and the table limit. Without a
// galaxy the function is never called, which is why the callers' lambdas can use the galaxy
// pointer unchecked.
template <class Each> void ForEachPlayerColony(Each&& each) {
    const classGalaxy* galaxy = GameView::Galaxy();
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->planetCount && id < kGovernorPlanetTable; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        const classColony* colony =
            planet != nullptr && planet->GetOwner() == g_currentPlayer ? planet->GetColony() : nullptr;
        if (colony != nullptr) {
            each(*colony);
        }
    }
}
} // namespace

// The layout cache belongs to the page and is handed to every row it adds, so it has to outlive
// this constructor call.
CCivManagerGovernorEntryWnd::CCivManagerGovernorEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CivManagerGovernorEntryWnd");
    LoadPackage(*this, "screens\\CivManagerGovernorEntryWnd.dxpack", "CivManager_Govenor_Entry_Back",
                {.cache = layoutCache});
    m_clicks.Resolve(*this, {{"CivManager_Govenor_Entry_Details_Button", [this] { ShowDetails(); }}});
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Details_Button"), GovernorText("DetailsBtn").c_str());
}

// A row stands for a rally point, a design or nothing. Each Show method sets both pointers so that
// a row can't stand for two things at once. The point must not be null, as its name and position
// are read straight away.
void CCivManagerGovernorEntryWnd::ShowRallyPoint(XRObject* point) {
    m_point = point;
    m_design = nullptr;
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Title"), point->GetName().c_str());
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Value"),
                 FormatText("%s %ld, %ld", GovernorText("Location"), point->GetTileX(), point->GetTileY()).c_str());
    SetPictureFrame(GetObjId("CivManager_Govenor_Entry_Picture"), "Gfx/InfoIcons/ShipRally.png");
}

// The design must not be null. Without a player no thumbnail is requested and the picture gets an
// empty texture name.
void CCivManagerGovernorEntryWnd::ShowDesign(classShipTypes* design) {
    m_point = nullptr;
    m_design = design;
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Title"), design->GetDisplayName());
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Value"), design->GetDescription());
    // The design's thumbnail in the player's ship style, drawn when it is not made yet.
    std::string thumbnail;
    if (const classCivilization* civ = GameView::Player()) {
        thumbnail = EnsureObjectThumbnail(design, civ->GetShipStylePrefix(), civ->raceID, civ->slotIndex);
    }
    // The thumbnail is a texture of the cache, not a file: the picture takes it by its name.
    SetPictureFrameTexture(GetObjId("CivManager_Govenor_Entry_Picture"), thumbnail.c_str(), nullptr, 0, 0);
}

// With both pointers null the row stands for "no design" or "no rally point", which makes it a
// real choice in UpdateSelection. The key picks the wording, "Nothing" in design lists and "None"
// in rally point lists.
void CCivManagerGovernorEntryWnd::ShowEmpty(const char* key) {
    m_point = nullptr;
    m_design = nullptr;
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Title"), GovernorText(key).c_str());
    SetFieldText(GetObjId("CivManager_Govenor_Entry_Value"), "");
    SetPictureFrame(GetObjId("CivManager_Govenor_Entry_Picture"), nullptr);
}

// Opens the rally point's window or the design's popup. An empty row does nothing, and neither
// does a row whose object has left the galaxy's lists.
void CCivManagerGovernorEntryWnd::ShowDetails() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // The row's pointers are compared with what the galaxy lists before they are used.
    if (m_point != nullptr) {
        // Only addresses are compared, so a pointer to a point that has since been removed is not
        // followed during the search.
        for (QVLinkedList* node = galaxy->rallyPointList; node != nullptr; node = node->GetNext()) {
            if (static_cast<const void*>(node) == static_cast<const void*>(m_point)) {
                GameScreenShell().ShowRallyPointWindow(m_point);
                return;
            }
        }
    } else if (m_design != nullptr) {
        for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
            if (node == m_design) {
                if (PopupManager* popups = GetPopupManager()) {
                    PopupRequest request;
                    request.Design = m_design;
                    popups->Add(kPopupShipDetails, request);
                }
                return;
            }
        }
    }
}

// A double click anywhere on the row does the same as its Details button. Button clicks count as
// handled even if no handler matches; other events go to the base row.
int32_t CCivManagerGovernorEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::LeftDoubleClick) {
        ShowDetails();
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
}

// Gives the name Refresh sorts by, read from the object itself and not from the title field. An
// empty row gives an empty string.
std::string CCivManagerGovernorEntryWnd::SortName() const {
    if (m_design != nullptr) {
        return m_design->GetDisplayName();
    }
    return m_point != nullptr ? m_point->GetName() : std::string();
}

CCivManagerGovernorWnd::CCivManagerGovernorWnd(MWin* parent) : classEditFieldWin(parent) {
    if (MWinEditFields* controls = GetControlSet()) {
        // The mini map's control type is registered in the constructor, ahead of LoadPageLayout,
        // because GetMiniMap expects the loaded layout to hold a control of that type.
        CGovernorMiniMap::RegisterLayoutType(*controls);
    }
    SetName("CivManagerGovernorWnd");
    Hide(0);
}

int32_t CCivManagerGovernorWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

// Runs its body once. The order matters: handlers need the controls from the package, and
// EnterMode at the end needs the buttons and the map.
void CCivManagerGovernorWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\CivManagerGovernorWnd.dxpack", "CivManager_Govenor_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"CivManager_Govenor_Update_Button", [this] {
                                  // The change must come first, because it reads the selected rows
                                  // and Refresh removes them.
                                  UpdateSelection();
                                  RepaintMiniMap();
                                  Refresh();
                              }}});
    for (int32_t mode = 0; mode < kModes; ++mode) {
        // The mode is captured by value so that each button keeps its own number after the loop
        // has moved on.
        m_clicks.Add(*this, kGovernorModes[mode].button, [this, mode] {
            EnterMode(mode);
            Refresh();
        });
    }
    // Picking a row on the left highlights matching things on the map; picking one on the right
    // moves the map's marker. Neither changes the game.
    m_listPicks.Resolve(*this, {{"CivManager_Govenor_List_1", [this] { HighlightSelectedRow(); }},
                                {"CivManager_Govenor_List_2", [this] { SelectRightRowOnMap(); }}});
    for (const GovernorMode& mode : kGovernorModes) {
        SetFieldText(GetObjId(mode.button), GovernorText(mode.caption).c_str());
    }
    SetFieldText(GetObjId("CivManager_Govenors_Title"), GovernorText("AvailableGovernors").c_str());
    SetFieldText(GetObjId("CivManager_Govenors_Map_Title"), GovernorText("Locations").c_str());
    if (CGovernorMiniMap* map = GetMiniMap()) {
        map->SetCanvasSize(256, 256);
        map->SetDiamond(0);
        map->Switches().viewFrame = 0;
        map->Show();
        // No territory, ships or stars behind the page's own picks; the rally points shown.
        MiniMapSwitches& layers = map->Switches();
        layers.ownership = 0;
        layers.ships = 0;
        layers.autoPilot = 0;
        layers.ranges = 0;
        layers.stars = 0;
        layers.rallyPoints = 1;
        map->SetDirty(1, 0);
    }
    // A control that is missing or of another type leaves the pointer null. Refresh then returns
    // at once and the other users test for it.
    m_left = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CivManager_Govenor_List_1")));
    m_right = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CivManager_Govenor_List_2")));
    // A click on the chosen row picks it out again; one row at a time.
    for (CCustomListBox* list : {m_left, m_right}) {
        if (list != nullptr) {
            // Turns the reselect flag on and the multiple selection flag off, leaving the list's
            // other style bits as they were.
            list->SetListStyle((list->GetListStyle() | customlistflag::ReselectNotifies) &
                               ~static_cast<uint32_t>(customlistflag::MultiSelect));
        }
    }
    EnterMode(0);
}

// Ignores a number outside the table and keeps the current mode. The lists still hold the old
// mode's rows on return, so callers other than the first load follow with Refresh.
void CCivManagerGovernorWnd::EnterMode(int32_t mode) {
    if (mode < 0 || mode >= kModes) {
        return;
    }
    m_mode = mode;
    // Walks all the mode buttons, not just the new one, so that the previously checked button is
    // released.
    for (int32_t m = 0; m < kModes; ++m) {
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kGovernorModes[m].button)))) {
            button->SetChecked(m == mode ? 1 : 0);
        }
    }
    const GovernorMode& row = kGovernorModes[mode];
    SetFieldText(GetObjId("CivManager_Govenor_Update_Button"), GovernorText(row.update).c_str());
    SetFieldText(GetObjId("CivManager_Govenor_List_Title_1"), GovernorText(row.leftTitle).c_str());
    SetFieldText(GetObjId("CivManager_Govenor_List_Title_2"), GovernorText(row.rightTitle).c_str());
    if (CGovernorMiniMap* map = GetMiniMap()) {
        const GovernorMapLayers& layers = kGovernorMapLayers[mode];
        MiniMapSwitches& switches = map->Switches();
        // The ships column drives two switches, the ships and their destination lines, so the two
        // are shown or hidden together.
        switches.ships = layers.ships;
        switches.autoPilot = layers.ships;
        switches.rallyPoints = layers.rallyPoints;
        switches.trackedObject = layers.selectionMarker;
        map->SetDirty(1, 0);
    }
}

void CCivManagerGovernorWnd::RepaintMiniMap() {
    if (CGovernorMiniMap* map = GetMiniMap()) {
        map->SetDirty(1, 0);
        map->Repaint();
    }
}

// Gives null for a missing list and for an entry that is not one of this page's rows, so callers
// need a single test.
CCivManagerGovernorEntryWnd* CCivManagerGovernorWnd::GetRow(CCustomListBox* list, int32_t index) const {
    return list != nullptr ? dynamic_cast<CCivManagerGovernorEntryWnd*>(list->GetEntry(index)) : nullptr;
}

CCivManagerGovernorEntryWnd* CCivManagerGovernorWnd::AddRow(CCustomListBox* list, bool atFront) {
    auto* row = new CCivManagerGovernorEntryWnd(list, &m_rowLayoutCache);
    if (const classCivilization* civ = GameView::Player()) {
        // The OR fills the top byte and keeps the colour below it: 0x00336699 becomes 0xFF336699.
        row->SetTint(civ->raceColor | 0xFF000000u);
    }
    if (atFront) {
        list->InsertEntry(row, 0, 0);
    } else {
        list->AppendEntry(row, 0, 0);
    }
    return row;
}

// Lists each design once however many colonies build it, plus one empty row if some colony builds
// nothing. Colonies building A, A and nothing give two rows: the empty one and A.
void CCivManagerGovernorWnd::FillDesignsUnderConstruction() {
    const classGalaxy* galaxy = GameView::Galaxy();
    std::vector<classShipTypes*> listed;
    bool idle = false;
    ForEachPlayerColony([&](const classColony& colony) {
        // A name that finds no ship type is treated like an empty name, so that colony counts as
        // idle.
        classShipTypes* design =
            colony.shipDesignName[0] != 0 ? galaxy->FindShipType(colony.shipDesignName, 1, -1) : nullptr;
        if (design == nullptr) {
            if (!idle) {
                idle = true;
                AddRow(m_left, true)->ShowEmpty("Nothing");
            }
            return;
        }
        if (std::find(listed.begin(), listed.end(), design) == listed.end()) {
            listed.push_back(design);
            AddRow(m_left, false)->ShowDesign(design);
        }
    });
}

void CCivManagerGovernorWnd::FillBuildableDesigns() {
    // Added unconditionally, so the right-hand list always offers "Nothing" as the replacement.
    AddRow(m_right, false)->ShowEmpty("Nothing");
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* civ = GameView::Player();
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr && civ != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        // A design is offered when it is neither hidden nor deleted and passes both of the
        // player's build checks.
        if (design->hidden == 0 && design->deleted == 0 && GameActions::Player()->CanBuildType(design) &&
            GameActions::Player()->CanBuildShipType(design)) {
            AddRow(m_right, false)->ShowDesign(design);
        }
    }
}

// Lists the distinct rally points that the player's living ships head for, with one "None" row if
// at least one ship has no rally point.
void CCivManagerGovernorWnd::FillShipRallyPoints() {
    const classGalaxy* galaxy = GameView::Galaxy();
    std::vector<XRObject*> listed;
    bool idle = false;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != g_currentPlayer || ship->IsDestroyed() != 0) {
            continue;
        }
        XRObject* point = ship->pTargetRallyPoint;
        if (point == nullptr) {
            if (!idle) {
                idle = true;
                AddRow(m_left, true)->ShowEmpty("None");
            }
        } else if (std::find(listed.begin(), listed.end(), point) == listed.end()) {
            listed.push_back(point);
            AddRow(m_left, false)->ShowRallyPoint(point);
        }
    }
}

void CCivManagerGovernorWnd::FillColonyRallyTargets() {
    const classGalaxy* galaxy = GameView::Galaxy();
    std::vector<XRObject*> listed;
    bool idle = false;
    ForEachPlayerColony([&](const classColony& colony) {
        // A colony whose stored id no longer finds a rally point gives null here and falls under
        // the "None" row.
        XRObject* point = ColonyRallyPoint(colony, *galaxy);
        if (point == nullptr) {
            if (!idle) {
                idle = true;
                AddRow(m_left, true)->ShowEmpty("None");
            }
        } else if (std::find(listed.begin(), listed.end(), point) == listed.end()) {
            listed.push_back(point);
            AddRow(m_left, false)->ShowRallyPoint(point);
        }
    });
}

// Offers the player's rally points that are not destroyed, after a "None" row that is always
// there.
void CCivManagerGovernorWnd::FillOwnRallyPoints() {
    AddRow(m_right, false)->ShowEmpty("None");
    const classGalaxy* galaxy = GameView::Galaxy();
    for (XRObject* point = galaxy->GetFirstRallyPoint(); point != nullptr;
         point = static_cast<XRObject*>(point->GetNext())) {
        if (point->GetOwner() == g_currentPlayer && point->IsDestroyed() == 0) {
            AddRow(m_right, false)->ShowRallyPoint(point);
        }
    }
}

// Refills both lists for the current mode, then sorts, lays out and tints them and repaints the
// map. It does nothing until the lists and a galaxy exist. Earlier selections are lost, since the
// rows are made anew.
void CCivManagerGovernorWnd::Refresh() {
    if (m_left == nullptr || m_right == nullptr || GameView::Galaxy() == nullptr) {
        return;
    }
    m_left->RemoveAllEntries();
    m_right->RemoveAllEntries();
    // Modes 0 and 3 start from designs being built, 1 from the ships' rally points, 2 and 4 from
    // the colonies'. On the right, modes 0 and 4 offer designs and the others rally points. Mode 3
    // thus pairs a design with a rally point, and mode 4 a rally point with a design.
    if (m_mode == 0 || m_mode == 3) {
        FillDesignsUnderConstruction();
    } else if (m_mode == 1) {
        FillShipRallyPoints();
    } else {
        FillColonyRallyTargets();
    }
    if (m_mode == 0 || m_mode == 4) {
        FillBuildableDesigns();
    } else {
        FillOwnRallyPoints();
    }
    // By name, without regard to case; the empty row first. Equal names keep their order.
    auto byName = [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) -> int32_t {
        const auto& ra = static_cast<const CCivManagerGovernorEntryWnd&>(a);
        const auto& rb = static_cast<const CCivManagerGovernorEntryWnd&>(b);
        // The empty row is settled before names are compared, because the selection step below
        // looks for it at index 0.
        if (ra.IsEmpty() != rb.IsEmpty()) {
            return ra.IsEmpty() ? -1 : 1;
        }
        const int c = strcasecmp(ra.SortName().c_str(), rb.SortName().c_str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    for (CCustomListBox* list : {m_left, m_right}) {
        list->SortEntries(byName, 1);
        list->Layout();
        // The empty row, when there is one, is the first and starts selected.
        if (CCivManagerGovernorEntryWnd* first = GetRow(list, 0); first != nullptr && first->IsEmpty()) {
            list->SelectFirstEntry();
        }
        if (const classCivilization* civ = GameView::Player()) {
            list->SetTint(civ->raceColor | 0xFF000000u);
        }
    }
    RepaintMiniMap();
}

// Carries out the change for the current mode on the player's civilization. It needs a selected
// row in both lists; an empty row counts as selected and passes a null design or rally point on.
void CCivManagerGovernorWnd::UpdateSelection() {
    classCivilization* civ = GameActions::Player();
    auto* left = m_left != nullptr ? dynamic_cast<CCivManagerGovernorEntryWnd*>(m_left->GetSelectedEntry()) : nullptr;
    auto* right =
        m_right != nullptr ? dynamic_cast<CCivManagerGovernorEntryWnd*>(m_right->GetSelectedEntry()) : nullptr;
    if (civ == nullptr || left == nullptr || right == nullptr) {
        return;
    }
    switch (m_mode) {
    case 0:
        // Equal designs mean there is nothing to replace, and two empty rows compare equal as
        // well.
        if (left->GetDesign() != right->GetDesign()) {
            civ->ReplaceShipTypeInBuildQueues(left->GetDesign(), right->GetDesign(), 0);
        }
        break;
    case 1:
        civ->ReassignRallyPoint(left->GetRallyPoint(), right->GetRallyPoint());
        break;
    case 2:
        ReplaceColonyRallyTarget(*civ, left->GetRallyPoint(), right->GetRallyPoint());
        break;
    case 3:
        // The design's name is read here, so the empty row on the left is left out. An empty right
        // row is allowed and passes a null rally point.
        if (left->GetDesign() != nullptr) {
            RerouteShipType(*civ, left->GetDesign()->name.c_str(), right->GetRallyPoint());
        }
        break;
    case 4:
        // The mirror of mode 3: the design is now on the right and must be there, while the rally
        // point on the left may be null.
        if (right->GetDesign() != nullptr) {
            ReplaceBuildForRallyTarget(*civ, left->GetRallyPoint(), right->GetDesign()->name.c_str());
        }
        break;
    default:
        break;
    }
}

// Works only while a tint is pending. The pending mark is cleared even when there is no player to
// take a colour from.
void CCivManagerGovernorWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (const classCivilization* civ = GameView::Player()) {
        SetTint(civ->raceColor | 0xFF000000u);
    }
    SetTintPending(0);
    // The map is drawn again from the start in the new colours.
    if (CGovernorMiniMap* map = GetMiniMap()) {
        map->Reset();
        map->SetDirty(1, 0);
    }
}

// Returns 1 for events the page has dealt with and 0 for those it lets through.
int32_t CCivManagerGovernorWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    if (kind == wevent::EntryActivated) {
        m_listPicks.Dispatch(code);
        // The pick handlers only change what the map should show, so the redraw is done here once
        // for both lists.
        RepaintMiniMap();
        return 1;
    }
    if (kind == wevent::EntryDoubleClicked) {
        // The row the list names (compared with the rows of both lists, never read before).
        for (CCustomListBox* list : {m_left, m_right}) {
            for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
                CCivManagerGovernorEntryWnd* row = GetRow(list, i);
                // The row is cast to its base class before the comparison because p2 is matched as
                // a CCustomListBoxEntry address, which need not equal the derived address.
                if (row != nullptr && reinterpret_cast<EventParam>(static_cast<CCustomListBoxEntry*>(row)) == p2) {
                    row->ShowDetails();
                    return 1;
                }
            }
        }
        // A double click that matches no row is still taken as handled.
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    (void)sender;
    (void)p1;
    return 0;
}

// Looks the control up on each call and gives null when it is absent or of another type, so
// callers test the result.
CGovernorMiniMap* CCivManagerGovernorWnd::GetMiniMap() const {
    return dynamic_cast<CGovernorMiniMap*>(GetField(GetObjId("CivManager_Govenor_MiniMap_Window")));
}

void CCivManagerGovernorWnd::HighlightSelectedRow() {
    CGovernorMiniMap* map = GetMiniMap();
    CCivManagerGovernorEntryWnd* row =
        m_left != nullptr ? dynamic_cast<CCivManagerGovernorEntryWnd*>(m_left->GetSelectedEntry()) : nullptr;
    if (map == nullptr || row == nullptr) {
        return;
    }
    // The designs mode picks out the colonies building the design, the ship rally points mode the
    // point's ships, the colony rally points mode its colonies; the two mixed modes pick out nothing.
    switch (m_mode) {
    case 0:
        // An empty row passes an empty name in place of a design's.
        map->HighlightBuildItem(row->GetDesign() != nullptr ? row->GetDesign()->GetName() : std::string());
        break;
    case 1:
    case 2:
        // The second argument tells the two modes apart: 0 for the ships' rally points and 1 for
        // the colonies'. On the "None" row the first argument is null.
        map->HighlightObject(row->GetRallyPoint(), m_mode == 1 ? 0 : 1);
        break;
    default:
        break;
    }
}

void CCivManagerGovernorWnd::SelectRightRowOnMap() {
    CGovernorMiniMap* map = GetMiniMap();
    CCivManagerGovernorEntryWnd* row =
        m_right != nullptr ? dynamic_cast<CCivManagerGovernorEntryWnd*>(m_right->GetSelectedEntry()) : nullptr;
    // Only modes 1 and 2 move the marker. In the others the tracked object stays as it was.
    if (map != nullptr && row != nullptr && (m_mode == 1 || m_mode == 2)) {
        map->SetTrackedObject(row->GetRallyPoint());
    }
}
