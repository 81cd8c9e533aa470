// The stacked ships list: the objects on one map tile, the chosen ship's figures and fleet forming.
#include "Screens/Ships/StackedShipsWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Screens/Ships/ListedShip.h"
#include "Screens/Ships/PlayerTint.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StackedEntryWnd.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/ScreenRequests.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Lists the objects on one map tile, shows the chosen ship's figures and forms, disbands or
// decommissions fleets from the selected rows. SetTile stores the position and gathers the
// objects; Refresh gathers again, fills the list from a pool of reusable rows, then updates the
// details and the logistics total. A row carries its object's index in m_objects and sends it back
// when clicked, so after a new gather the list must be filled again before those indices are used.
// Ships are checked against the listed ships before use, since they can vanish between gathers.
const char* const kStackedTexts = "StackedShipsWnd";
// The owner's logistics limit among the civilization's ability bonuses.
constexpr int32_t kStackedLogisticsAbility = 28;
// Rows kept in the pool at least, and the turns a smaller tile must last before it is trimmed.
constexpr size_t kStackedPoolFloor = 10;
// The tile must have been smaller for more than this many turns: after a peak on turn 20, trimming
// starts on turn 33, as 33 - 20 = 13.
constexpr int32_t kStackedPoolTrimTurns = 12;

int32_t StackedLogisticsLimit() {
    const classCivilization* civ = GameView::Civ(g_currentPlayer);
    // Without a civilization the limit is 0, which ValidateFleetSelection treats as no fleet
    // allowed.
    return civ != nullptr ? civ->GetAbilityBonus(kStackedLogisticsAbility) : 0;
}

int32_t StackedTurn() {
    const classGalaxy* galaxy = GameView::Galaxy();
    return galaxy != nullptr ? galaxy->turn : 0;
}

// Trade-route freighters and immobile starbases never join a fleet, nor another player's ships.
bool MayJoinFleet(const classStarShip& ship) {
    if (ship.IsOnTradeRoute() || ship.GetOwner() != g_currentPlayer) {
        return false;
    }
    // Ordinary ships pass at once; a starbase passes only if it is mobile.
    return !ship.IsStarbase() || ship.IsMobileStarbase(false);
}

bool IsOwnShipOrFleet(const XRObject* object) {
    return object != nullptr && object->GetKind() == kKindShip && object->GetOwner() == g_currentPlayer;
}
} // namespace

CStackedShipsWnd::CStackedShipsWnd(MWin* parent) : classEditFieldWin(parent) {
    // Nothing is created yet, so the Hide below skips the selection marks and the pool and only
    // hides the window.
    Hide(1);
    SetName("StackedShipsWnd");
}

CStackedShipsWnd::~CStackedShipsWnd() {
    // Torn down with its parent, the screen has lost its list already (which let go of the rows).
    if (HoldsWindow(*this, m_list)) {
        // The list must let go of the rows before they are deleted, or it would be left holding
        // dangling pointers.
        m_list->RemoveAllEntries();
    }
    // The pool owns the rows, including those not in the list at the moment, so they are deleted
    // here and nowhere else but in TrimRowPool.
    for (CStackedEntryWnd* row : m_pool) {
        delete row;
    }
}

void CStackedShipsWnd::LoadPanelLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\StackedShipsWnd.dxpack", "stacked_Window", {.fit = BackFit::AtOrigin});
    const std::pair<const char*, const char*> captions[] = {{"stacked_Title", "Title"},
                                                            {"stacked_Lagistics_Title", "Logistics"},
                                                            {"stacked_Fleet_Button", "CreateFleetBtn"},
                                                            {"stacked_Details_Button", "DetailsBtn"}};
    for (const auto& [control, key] : captions) {
        SetFieldText(GetObjId(control), GameString(kStackedTexts, key));
    }
    SetFieldText(GetObjId("stacked_Manage_Button"), GameString("ShipContextWnd", "Details"));
    SetPictureFrame(GetObjId("Stacked_Ship_Model"), nullptr);
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("stacked_List_Back")));
    if (m_list != nullptr) {
        // The pool keeps the rows, so emptying the list must not delete them; FillList relies on
        // this each time it reuses them.
        m_list->SetOwnsEntries(0);
        // The flag is added to the style the layout gave the list, keeping its other flags.
        m_list->SetListStyle(m_list->GetListStyle() | customlistflag::MultiSelect);
    }
}

int32_t CStackedShipsWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    // The layout comes before the base class's Create, so the controls exist when the window is
    // created.
    LoadPanelLayout();
    return classEditFieldWin::Create();
}

void CStackedShipsWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    TintShipScreen(*this);
    // Cleared only after tinting, so later calls return early until a new tint is pending.
    SetTintPending(0);
}

void CStackedShipsWnd::Gather() {
    m_objects.clear();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    std::vector<XRObject*> found;
    mapper->CollectObjectsAt(m_position, found, -1, 1);
    for (XRObject* object : found) {
        if (object != nullptr && object->IsDestroyed() == 0) {
            auto* ship = object->GetKind() == kKindShip ? dynamic_cast<classStarShip*>(object) : nullptr;
            // An object that claims to be a ship but does not cast is left out; with a null ship
            // its entry could never be confirmed by GetObjectAt.
            if (object->GetKind() == kKindShip && ship == nullptr) {
                continue;
            }
            // Kind and id are copied so that an entry can be judged later without touching an
            // object that may have been freed.
            m_objects.push_back(Gathered{object, ship, object->GetKind(), object->GetId()});
        }
    }
}

void CStackedShipsWnd::SetTile(const Vec3& position) {
    // The panel may get its tile before it was ever shown, and the fleet button updated below
    // needs the layout's controls.
    if (IsCreated() == 0) {
        Create();
    }
    m_position = position;
    // From now on Refresh gathers by itself; before the first tile there is no position to gather
    // from.
    m_tileSet = true;
    Gather();
    UpdateFormFleetButton();
}

void CStackedShipsWnd::Reload() {
    Gather();
    UpdateFormFleetButton();
    SetFieldText(GetObjId("stacked_Manage_Button"), GameString("ShipContextWnd", "Details"));
}

int32_t CStackedShipsWnd::GetObjectCount() const {
    return static_cast<int32_t>(m_objects.size());
}

XRObject* CStackedShipsWnd::GetObjectAt(int32_t index) const {
    // An index out of range gives null, so m_current at -1 simply means that no ship is chosen.
    if (index < 0 || index >= GetObjectCount()) {
        return nullptr;
    }
    const Gathered& entry = m_objects[static_cast<size_t>(index)];
    if (entry.kind == kKindShip) {
        // A ship destroyed and freed since the gather is not read through its old address.
        return IsListedShip(entry.ship, entry.id) && entry.ship->IsDestroyed() == 0 ? entry.ship : nullptr;
    }
    // Other objects have no such check and are returned by their stored address, which is why
    // ForgetObject has to be told when one goes away.
    return entry.object;
}

classStarShip* CStackedShipsWnd::GetShipAt(int32_t index) const {
    if (index < 0 || index >= GetObjectCount() || m_objects[static_cast<size_t>(index)].kind != kKindShip) {
        return nullptr;
    }
    // The lookup through GetObjectAt is the test that the ship still exists; the stored pointer is
    // returned only after it.
    return GetObjectAt(index) != nullptr ? m_objects[static_cast<size_t>(index)].ship : nullptr;
}

int32_t CStackedShipsWnd::ForgetObject(const XRObject* object) {
    if (IsCreated() == 0 || object == nullptr) {
        return 0;
    }
    for (const Gathered& entry : m_objects) {
        if (entry.object == object) {
            // The whole list is dropped, as removing one entry would shift the later ones and
            // leave the rows with wrong indices. The loop's entry dies with it, so the function
            // must return straight away.
            m_objects.clear();
            m_current = -1;
            return 1;
        }
    }
    return 0;
}

// Does two jobs: it counts the player's ships for the button and rebuilds m_objects without
// vanished ships, rally points, asteroid fields and mining bases. Entries move up as others are
// dropped, so this has to run before FillList hands out indices.
void CStackedShipsWnd::UpdateFormFleetButton() {
    int32_t ownShips = 0;
    std::vector<Gathered> kept;
    for (int32_t index = 0; index < GetObjectCount(); ++index) {
        XRObject* object = GetObjectAt(index);
        if (object == nullptr) {
            continue; // a ship let go since the gather
        }
        const Gathered& entry = m_objects[static_cast<size_t>(index)];
        if (IsOwnShipOrFleet(object)) {
            ++ownShips;
        } else if (entry.kind == kKindRallyPoint || entry.kind == kKindAsteroidField || entry.kind == kKindMiningBase) {
            continue;
        }
        kept.push_back(entry);
    }
    m_objects = std::move(kept);
    // Two own ships on a tile with a planet give a count of 2 and enable the button; one own ship
    // beside a foreign one does not. Ships that may not join a fleet are counted too, and are
    // sorted out when the button is pressed.
    SetFieldDisabled(GetObjId("stacked_Fleet_Button"), !m_objects.empty() && ownShips >= 2 ? 0 : 1, 1);
}

CStackedEntryWnd* CStackedShipsWnd::GetPooledRow() {
    // A new row is made only when all pooled ones are in use: with 10 rows in the pool, the
    // eleventh object on the tile adds one, and later fills reuse it.
    if (m_poolUsed == m_pool.size()) {
        m_pool.push_back(new CStackedEntryWnd(m_list, &m_entryLayout));
    }
    return m_pool[m_poolUsed++];
}

void CStackedShipsWnd::FillList() {
    m_current = -1;
    if (m_list == nullptr) {
        return;
    }
    // The rows must leave the list before the counter goes back to 0, since the same rows are then
    // handed out and appended again.
    m_list->RemoveAllEntries();
    m_poolUsed = 0;
    for (int32_t index = 0; index < GetObjectCount(); ++index) {
        XRObject* object = GetObjectAt(index);
        if (object == nullptr || object->IsDestroyed() != 0) {
            continue;
        }
        CStackedEntryWnd* row = GetPooledRow();
        m_list->AppendEntry(row, 1, 0);
        row->SetOwner(this);
        // This is the index in m_objects and not the row's place in the list; the two differ as
        // soon as an object before it was skipped.
        row->SetEntryData(index);
        classStarShip* ship = m_objects[static_cast<size_t>(index)].ship;
        if (ship == nullptr) {
            row->ShowObject(object);
            continue;
        }
        row->ShowShip(ship);
        // The selection is rebuilt from the marks on the ships, which is how it survives a refill.
        // The first marked ship becomes the current one.
        if (ship->IsSelected()) {
            m_list->SelectEntry(row, 1);
            if (m_current < 0) {
                m_current = index;
            }
        } else {
            // A reused row may still be selected from the ship it showed before.
            m_list->DeselectEntry(row);
        }
    }
    // Laid out with the scroll range counted again: a tile may hold more rows than the list shows.
    m_list->UpdateScrollRange();
    const size_t rows = static_cast<size_t>(m_list->GetEntryCount());
    // Remembers the largest fill and its turn, from which TrimRowPool tells how long the spare
    // rows have been idle.
    if (rows > m_largestRowCount) {
        m_largestRowCount = rows;
        m_largestRowTurn = StackedTurn();
    }
}

void CStackedShipsWnd::ShowHitPoints(classStarShip& ship) {
    SetFieldText(GetObjId("Stacked_Ship_HP"),
                 FormatText("%s: %ld/%ld  %s: %ld/%ld", GameString(kStackedTexts, "HP"), ship.UpdateHitPoints(),
                            ship.CalcMaxHitPoints(), GameString(kStackedTexts, "MovesLeft"), ship.nMovesLeft,
                            ship.GetTotalMoves())
                     .c_str());
}

void CStackedShipsWnd::ShowCurrentObject() {
    classStarShip* ship = GetShipAt(m_current);
    if (ship == nullptr) {
        return; // the detail area keeps what it showed
    }
    const classCivilization* owner = GameView::Civ(ship->GetOwner());
    SetFieldText(GetObjId("Stacked_Race_Title"), owner != nullptr ? owner->displayName.c_str() : "");
    SetFieldText(GetObjId("Stacked_Name_Title"), ship->GetName().c_str());
    auto* fleet = ship->IsFleet() ? dynamic_cast<CFleet*>(ship) : nullptr;
    // A fleet's starbase assistance is its own, reached at its place, not the sum over its members.
    const StrengthBreakdown strength = ReadStrength(*ship);
    ShowStrengthFigures(*this, "Stacked_", strength, true);
    ShowStrengthFigures(*this, "Stacked_", strength, false);
    ShowHitPoints(*ship);
    SetFieldText(GetObjId("Stacked_Logistics_Title"),
                 FormatText("%s %ld", GameString(kStackedTexts, "Logistics"), ship->GetLogistics()).c_str());
    const std::string& picture = !ship->GetThumbnailPath().empty() ? ship->GetThumbnailPath() : ship->strOverlayImage;
    SetPictureFrame(GetObjId("Stacked_Ship_Model"), picture.empty() ? nullptr : picture.c_str());
    SetFieldText(GetObjId("stacked_Manage_Button"),
                 fleet != nullptr ? GameString("FleetContextWnd", "Manage") : GameString("ShipContextWnd", "Details"));
}

// Returns a separate vector in list order, so callers can deselect rows or disband fleets while
// walking through it. Rows whose ship has gone are included, so callers must test GetShip.
std::vector<CStackedEntryWnd*> CStackedShipsWnd::SelectedRows() const {
    std::vector<CStackedEntryWnd*> rows;
    if (m_list == nullptr) {
        return rows;
    }
    for (int32_t index = 0; index < m_list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CStackedEntryWnd*>(m_list->GetEntry(index));
        if (row != nullptr && row->IsSelected() != 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

void CStackedShipsWnd::ShowSelectedLogistics() {
    int32_t total = 0;
    for (CStackedEntryWnd* row : SelectedRows()) {
        // Selected objects that cannot join are not counted: own ships of 4 and 3 with a foreign
        // ship of 5 make 7.
        if (classStarShip* ship = row->GetShip(); ship != nullptr && MayJoinFleet(*ship)) {
            total += ship->GetLogistics();
        }
    }
    // Kept because ValidateFleetSelection compares this total with the limit instead of adding it
    // up again.
    m_selectedLogistics = total;
    SetFieldText(GetObjId("stacked_Lagistics_Value"),
                 FormatText("%lu %s %lu", total, GameString(kStackedTexts, "Of"), StackedLogisticsLimit()).c_str());
}

void CStackedShipsWnd::Refresh() {
    if (IsCreated() == 0) {
        Create();
    }
    // The main screen's context refresh only refreshes its page: the tile is gathered again so
    // ships that left, joined a fleet or were formed into one show as they are now.
    if (m_tileSet) {
        Gather();
        UpdateFormFleetButton();
    }
    // Filling comes first because it chooses the current ship and restores the selection, which
    // the next two calls read.
    FillList();
    ShowCurrentObject();
    ShowSelectedLogistics();
    classEditFieldWin::Refresh();
}

// Rewrites just the hit point line, without filling the list again. Returns 1 if it did, and 0 if
// the object is not the chosen ship or that ship has left the tile.
int32_t CStackedShipsWnd::UpdateHitPointsText(const XRObject* object) {
    classStarShip* ship = GetShipAt(m_current);
    if (ship == nullptr || ship != object) {
        return 0;
    }
    const Vec3 at = ship->GetPosition();
    const float a[3] = {at.x, at.y, at.z};
    const float b[3] = {m_position.x, m_position.y, m_position.z};
    // A ship that has moved on is still the current one until the next gather, but its figures no
    // longer belong to this tile.
    if (VectorsDiffer(a, b)) {
        return 0;
    }
    ShowHitPoints(*ship);
    return 1;
}

void CStackedShipsWnd::ClearSelectionMarks(bool keepPicked) {
    // When the picked ship is not to be kept, or there is no galaxy, picked stays null and all
    // selected ships lose their mark.
    const classGalaxy* galaxy = keepPicked ? GameView::Galaxy() : nullptr;
    const classStarShip* picked = galaxy != nullptr ? galaxy->selectedShip : nullptr;
    for (CStackedEntryWnd* row : SelectedRows()) {
        if (classStarShip* ship = row->GetShip(); ship != nullptr && ship != picked && ship->IsSelected()) {
            ship->SetSelected(0);
        }
    }
}

void CStackedShipsWnd::TrimRowPool() {
    if (m_list == nullptr || m_list->GetEntryCount() <= 0) {
        return;
    }
    const size_t rows = static_cast<size_t>(m_list->GetEntryCount());
    // Nothing is trimmed while the tile is as full as at the peak or the peak is recent, so moving
    // between full and empty tiles does not keep deleting and making rows.
    if (rows >= m_largestRowCount || StackedTurn() - m_largestRowTurn <= kStackedPoolTrimTurns) {
        return;
    }
    // A list of 4 rows keeps 10 and a list of 14 keeps 14. Never going below the list's count
    // means that no row in use is deleted.
    const size_t keep = std::max(rows, kStackedPoolFloor);
    while (m_pool.size() > keep) {
        // Rows are handed out from the front of the pool, so the ones at the back are the spare
        // ones.
        CStackedEntryWnd* row = m_pool.back();
        m_pool.pop_back();
        m_list->RemoveEntry(row);
        delete row;
    }
    // Keeps the counter within the shorter pool, as GetPooledRow compares it with the pool's size
    // and indexes by it.
    m_poolUsed = std::min(m_poolUsed, m_pool.size());
    // The wait starts over with the trimmed size as the new peak.
    m_largestRowCount = keep;
    m_largestRowTurn = StackedTurn();
}

int32_t CStackedShipsWnd::Hide(int32_t alsoParent) {
    if (IsCreated() != 0) {
        // The ship picked on a row stays the map's picked ship: it keeps the mark a right click on
        // the map sends ships by.
        ClearSelectionMarks(true);
        TrimRowPool();
    }
    return classEditFieldWin::Hide(alsoParent);
}

void CStackedShipsWnd::ShowFleetMessage(const char* key) {
    QueueTitledMessageBox(GetPlayerMessagePortrait().c_str(), GameString(kStackedTexts, key),
                          GameString(kStackedTexts, "InvalidFleet"), nullptr);
}

// Takes out of the selection what cannot join a fleet and returns whether a living ship was
// refused. However many are refused, one message is shown.
bool CStackedShipsWnd::DropInvalidSelections() {
    bool dropped = false;
    for (CStackedEntryWnd* row : SelectedRows()) {
        classStarShip* ship = row->GetShip();
        if (ship == nullptr) {
            // A row whose ship has gone, or that never had one, is deselected without a message.
            m_list->DeselectEntry(row);
        } else if (!MayJoinFleet(*ship)) {
            // Mark and row are cleared together; a mark left on the ship would select the row
            // again at the next fill.
            ship->SetSelected(0);
            m_list->DeselectEntry(row);
            dropped = true;
        }
    }
    if (dropped) {
        ShowFleetMessage("InvalidShip");
    }
    return dropped;
}

// Checks the selection in order: all ships may join, there are at least two, and their logistics
// fit the limit. The first failure shows its message and ends the check. It needs
// ShowSelectedLogistics to have run on the same selection.
bool CStackedShipsWnd::ValidateFleetSelection() {
    int32_t count = 0;
    for (CStackedEntryWnd* row : SelectedRows()) {
        classStarShip* ship = row->GetShip();
        if (ship == nullptr) {
            continue;
        }
        if (!MayJoinFleet(*ship)) {
            ShowFleetMessage("InvalidShip");
            return false;
        }
        ++count;
    }
    // A selected fleet counts as one ship here, so a fleet and one ship are enough.
    if (count <= 1) {
        ShowFleetMessage("FleetOfOne");
        return false;
    }
    const int32_t limit = StackedLogisticsLimit();
    // Reaching the limit exactly is allowed: with a limit of 20, a total of 20 passes and 21 is
    // refused. A limit of 0 or less refuses any fleet.
    if (limit <= 0 || limit < m_selectedLogistics) {
        ShowFleetMessage("FleetSize");
        return false;
    }
    return true;
}

void CStackedShipsWnd::FormFleetFromSelection() {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    std::vector<classStarShip*> ships;
    CFleet* fleet = nullptr;
    for (CStackedEntryWnd* row : SelectedRows()) {
        classStarShip* ship = row->GetShip();
        if (ship == nullptr) {
            continue;
        }
        // The first selected fleet takes in the others; a second fleet goes into the list of ships
        // to be added. A new fleet is made only when none was selected.
        if (fleet == nullptr && ship->IsFleet()) {
            fleet = dynamic_cast<CFleet*>(ship);
            continue;
        }
        ships.push_back(ship);
    }
    if (fleet == nullptr) {
        fleet = galaxy->CreateFleet(m_position, g_currentPlayer, -1);
    }
    if (fleet == nullptr) {
        return;
    }
    fleet->AddShips(ships, 1, 0);
    // Its move is queued and the fleet's forming told in the story, as for any fleet formed on a
    // tile (a new fleet that took no ship is let go).
    fleet = galaxy->FinishFormedFleet(fleet, fleet->GetTileX(), fleet->GetTileY());
    // Clearing comes before selecting: an existing fleet can itself be among the selected rows and
    // would lose its mark if the order were reversed.
    ClearSelectionMarks();
    if (fleet != nullptr) {
        MapViewHooks().SelectShip(fleet);
    }
}

void CStackedShipsWnd::FormFleet() {
    if (m_list == nullptr) {
        return;
    }
    // The result is not needed: whatever remains selected goes on to the check, which refuses it
    // if fewer than two ships are left.
    DropInvalidSelections();
    // Must follow the dropping and precede the check, which reads the total stored here.
    ShowSelectedLogistics();
    if (!ValidateFleetSelection()) {
        return;
    }
    FormFleetFromSelection();
    InterfaceHooks().RefreshMainScreenContext();
}

void CStackedShipsWnd::DisbandSelectedFleets() {
    for (CStackedEntryWnd* row : SelectedRows()) {
        classStarShip* ship = row->GetShip();
        if (ship != nullptr && ship->IsFleet() && ship->GetOwner() == g_currentPlayer) {
            if (auto* fleet = dynamic_cast<CFleet*>(ship)) {
                fleet->Disband();
            }
        }
    }
    // The disbanded fleets' rows are out of date, so the tile is gathered and the list filled
    // again.
    Reload();
    Refresh();
}

void CStackedShipsWnd::DecommissionSelection() {
    std::vector<classStarShip*> ships;
    for (CStackedEntryWnd* row : SelectedRows()) {
        classStarShip* ship = row->GetShip();
        if (ship == nullptr || ship->GetOwner() != g_currentPlayer) {
            continue;
        }
        if (!ship->IsFleet()) {
            ships.push_back(ship);
        } else if (auto* fleet = dynamic_cast<CFleet*>(ship); fleet != nullptr && fleet->GetBattle() == 0) {
            // The fleet's ships are appended to the same vector as the single ships, so the player
            // is asked once about all of them.
            fleet->DisbandInto(ships);
        }
    }
    // The fleets are already broken up at this point, so the list is updated before the question
    // is put.
    Reload();
    Refresh();
    if (!ships.empty()) {
        AskDecommissionShips(ships);
    }
}

void CStackedShipsWnd::ShowDetailsOfCurrent() {
    classStarShip* ship = GetShipAt(m_current);
    if (ship == nullptr) {
        return;
    }
    // Another player's ship or fleet gets the report; the fleet manager and the details screen are
    // for the player's own.
    if (ship->GetOwner() != g_currentPlayer) {
        ShowShipReport(ship, 0);
    } else if (ship->IsFleet()) {
        QueueFleetDetailsPopup(ship);
    } else {
        QueueShipDetailsPopup(ship);
    }
}

int32_t CStackedShipsWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = code >> 16;
    const uint32_t control = code & 0xFFFF;
    // Control ids are compared by their low 16 bits, as that is all an event code has room for.
    const auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (kind == kStackedRowChosenEvent) {
        const auto index = static_cast<int32_t>(p1);
        // The index comes from a row filled earlier, so it is checked again; if the ship has gone,
        // the current choice stays as it is.
        if (GetShipAt(index) != nullptr) {
            m_current = index;
            ShowCurrentObject();
            ShowSelectedLogistics();
        }
        return 1;
    }
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind == wevent::LeftDoubleClick) {
        ShowDetailsOfCurrent();
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        // Events that are not button clicks go on to the base class, while button clicks end here
        // even if no button matches.
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    if (is("stacked_Fleet_Button")) {
        FormFleet();
    } else if (is("stacked_Details_Button") || is("stacked_Manage_Button")) {
        ShowDetailsOfCurrent();
    }
    return 1;
}
