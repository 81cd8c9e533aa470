// A ship row of the planets and ships list and the ship rows' comparison.
#include "Screens/Planets/ShipListEntry.h"

#include "Screens/Planets/ListRowSort.h"

#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/3DWindow.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <optional>

namespace {
// Shows one ship as a list row and compares such rows for sorting. A row keeps the ship's id and
// looks the ship up again when it refreshes or handles an event, so a ship destroyed meanwhile
// counts as none. Refresh copies the ship's figures into an array indexed by column, and
// CompareShipRows sorts by those copies without touching the ship. Sorting is therefore as current
// as the last Refresh, which SetShip runs itself.
const char* const kShipRowTexts = "ShipListEntry";

// The values are both the indices into the row's figures and the column numbers CompareShipRows
// takes, so renumbering one changes the sort it stands for.
enum ShipRowColumn : int32_t {
    kShipName = 0,
    kShipClass = 1,
    kShipAttack = 2,
    kShipDefense = 3,
    kShipMass = 4,
    kShipBeam = 5,
    kShipMissile = 6,
    kShipArmor = 7,
    kShipShields = 8,
    kShipPoint = 9,
    kShipMaxHitPoints = 10,
    kShipHitPoints = 11,
    kShipLevel = 12,
    kShipCrew = 13,
    kShipTotalMoves = 14,
    kShipMovesLeft = 15,
    kShipCost = 16,
    kShipMaintenance = 17,
    kShipStatus = 18,
    kShipOrbiting = 19,
    kShipSensor = 20,
    kShipRange = 21,
    kShipSector = 22,
    kShipDestinationSector = 23,
    kShipFleet = 24,
    kShipStarbase = 25,
    kShipRally = 26,
};

} // namespace

CShipListEntry::CShipListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("ShipListEntry");
    LoadPackage(*this, "screens\\ShipListEntryWnd.dxpack", "Ship_Entry_Wnd_Back", {.cache = layoutCache});
    SetFieldText(GetObjId("Ship_Entry_Center_Button"), GameString(kShipRowTexts, "CenterButton"));
    ClearFigures();
}

// Null for a negative id, an id with no ship and a destroyed ship, so callers have one test for
// all three.
const classStarShip* CShipListEntry::FindShip() const {
    const classStarShip* ship = m_shipId >= 0 ? GameView::Ship(m_shipId) : nullptr;
    return ship != nullptr && ship->IsDestroyed() == 0 ? ship : nullptr;
}

void CShipListEntry::SetShip(const classStarShip* ship) {
    if (ship != nullptr) {
        m_shipId = ship->GetId();
        SetEntryData(m_shipId);
    } else {
        m_shipId = -1;
    }
    Refresh();
}

// The columns holding an id or a sector start at -1 for none, because 0 could be a real value
// there. Refresh writes the same -1 for a ship with no orbit or rally point.
void CShipListEntry::ClearFigures() {
    m_figures.fill(0);
    for (int32_t column : {kShipOrbiting, kShipSector, kShipDestinationSector, kShipFleet, kShipRally}) {
        m_figures[static_cast<size_t>(column)] = -1;
    }
    m_isStarbase = m_mining = m_mobile = 0;
}

// A column outside the array gives 0, so rows compared by an unknown column come out equal.
int64_t CShipListEntry::GetFigure(int32_t column) const {
    return column >= 0 && column < kShipSortColumns ? m_figures[static_cast<size_t>(column)] : 0;
}

// Starts from cleared figures, so nothing of an earlier ship remains when the row has none now.
// The base Refresh runs last, after the texts are set.
void CShipListEntry::Refresh() {
    ClearFigures();
    const classStarShip* ship = FindShip();
    m_hasShip = ship != nullptr;
    int64_t sectorColumn = 0;
    int64_t sectorRow = 0;
    if (ship == nullptr) {
        m_shipName.clear();
        m_classText.clear();
    } else {
        m_shipName = ship->GetName();
        m_figures[kShipAttack] = ship->GetAttack(-1);
        m_figures[kShipDefense] = ship->GetDefense(-1);
        m_figures[kShipMass] = ship->GetAttack(0);
        m_figures[kShipBeam] = ship->GetAttack(1);
        m_figures[kShipMissile] = ship->GetAttack(2);
        m_figures[kShipArmor] = ship->GetDefense(0);
        m_figures[kShipShields] = ship->GetDefense(1);
        m_figures[kShipPoint] = ship->GetDefense(2);
        // The recounts of hit points and range settle the ship's own figures as they answer.
        classStarShip* recounted = GameActions::Ship(m_shipId);
        m_figures[kShipMaxHitPoints] = recounted->CalcMaxHitPoints();
        m_figures[kShipHitPoints] = recounted->UpdateHitPoints();
        m_figures[kShipLevel] = ship->nLevel;
        m_figures[kShipTotalMoves] = ship->nTotalMoves;
        m_figures[kShipMovesLeft] = ship->nMovesLeft;
        m_figures[kShipCost] = ship->GetCost();
        m_figures[kShipMaintenance] = ship->GetMaintenance();
        const XRObject* orbit = ship->GetOrbitObject();
        // The first state that applies wins: a ship on sentry in orbit gets 3, not 1, and one on a
        // trade route gets 2 whatever else is set.
        m_figures[kShipStatus] = ship->bOnTradeRoute != 0 ? 2
                                 : ship->bSentry != 0     ? 3
                                 : ship->bGuard != 0      ? 4
                                 : orbit != nullptr       ? 1
                                                          : 0;
        m_figures[kShipOrbiting] = orbit != nullptr ? orbit->GetId() : -1;
        m_figures[kShipSensor] = ship->GetSensorRange();
        m_figures[kShipRange] = recounted->GetRange();
        m_figures[kShipSector] = ListRowSector(ship);
        m_figures[kShipDestinationSector] = ListRowSector(ship->GetDestinationCursor());
        m_figures[kShipFleet] = ship->GetFleetID();
        m_figures[kShipRally] = ship->pTargetRallyPoint != nullptr ? ship->pTargetRallyPoint->GetId() : -1;
        m_isStarbase = ship->IsStarbase() ? 1 : 0;
        // Counts as mining when the starbase has a resource attached; both pointers are tested
        // because either may be null.
        m_mining = m_isStarbase != 0 && ship->pStarbase != nullptr && ship->pStarbase->pResource != nullptr ? 1 : 0;
        m_mobile = ship->IsMobileStarbase(false) ? 1 : 0;
        m_figures[kShipStarbase] = m_isStarbase;
        // Without a sector mapper the shown sector stays 0,0.
        if (ship->GetSectorMapper() != nullptr) {
            sectorColumn = ship->GetSectorX();
            sectorRow = ship->GetSectorY();
        }
        SetPictureFrame(GetObjId("Ship_Entry_Planet_Image"), ship->strOverlayImage.c_str());
    }
    SetFieldText(GetObjId("Ship_Entry_Name_Title"), m_shipName.c_str());
    // Level 2, attack 10, defense 5, 20 hit points and sector 3,7 read as 2, then 10/  5/ 20 with
    // each figure three wide, then 03,07.
    SetFieldText(GetObjId("Ship_Entry_Details_Title"),
                 FormatText("%s %ld %3ld/%3ld/%3ld %s %02ld,%02ld", GameString(kShipRowTexts, "LevelLabel"),
                            static_cast<int32_t>(m_figures[kShipLevel]), static_cast<int32_t>(m_figures[kShipAttack]),
                            static_cast<int32_t>(m_figures[kShipDefense]),
                            static_cast<int32_t>(m_figures[kShipHitPoints]), GameString(kShipRowTexts, "SectorLabel"),
                            static_cast<int32_t>(sectorColumn), static_cast<int32_t>(sectorRow))
                     .c_str());
    CCustomListBoxEntry::Refresh();
}

// Handles the kinds from mouse move to button click, and does nothing for a row whose ship is
// gone. The upper 16 bits of the code hold the kind and the lower 16 the control's id.
int32_t CShipListEntry::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = code >> 16;
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    const classStarShip* ship = FindShip();
    if (ship == nullptr) {
        return 0;
    }
    if (kind == wevent::LeftClick) {
        if (IsSelected() == 0 && GetList() != nullptr) {
            GetList()->SelectEntry(this, 1);
        }
        return 1;
    }
    if (kind == wevent::LeftDoubleClick) {
        // A ship in orbit or unable to move is not selected on the map, though the double click
        // still counts as handled.
        if (ship->GetOrbitObject() == nullptr && ship->CanMove()) {
            MapViewHooks().SelectShip(GameActions::Ship(m_shipId));
        }
        return 1;
    }
    if (kind == wevent::ButtonClicked) {
        // Centre: the player's own ship, unless it runs a trade route, heads for the map point under
        // the middle of the screen, as far as its range allows.
        C3DWindow* map = GetGalaxyMapView();
        float x = 0.0f, y = 0.0f;
        // The control id is cut to 16 bits on both sides, since the event code has room for no
        // more.
        if ((code & 0xFFFF) == (GetObjId("Ship_Entry_Center_Button") & 0xFFFF) && map != nullptr &&
            ship->GetOwner() == g_currentPlayer && !ship->IsOnTradeRoute() && map->GetScreenCenterMapPoint(x, y)) {
            GameActions::Ship(m_shipId)->SetDestination(Vec3(x, y, 0.0f), true);
        }
        return 1;
    }
    if (kind == wevent::MouseMove) {
        return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
    }
    return 0;
}

// Sends the parent the ship's id and the row itself; a row without a ship sends -1.
void CShipListEntry::OnActivate() {
    if (GetList() != nullptr) {
        NotifyParent(EventCode(kShipRowActivatedEvent, GetId() & 0xFFFF), static_cast<EventParam>(m_shipId),
                     reinterpret_cast<EventParam>(this));
    }
}

int32_t CompareShipRows(const CShipListEntry* first, const CShipListEntry* second, int32_t column) {
    // Rows without a ship are settled before the column is looked at, so the cases below compare
    // rows that both have one.
    if (const std::optional<int32_t> missing = CompareMissingListRows(first, second, &CShipListEntry::HasShip)) {
        return *missing;
    }
    switch (column) {
    case kShipName:
        return ListRowReversedText(first->GetShipName(), second->GetShipName());
    case kShipClass:
        return ListRowReversedText(first->GetClassText(), second->GetClassText());
    case kShipStarbase:
        // Starbases are first told apart from other ships, then by mining. Two mining starbases
        // tie, and mobility decides just between two that do not mine.
        if (first->IsStarbaseRow() == 0 || second->IsStarbaseRow() == 0) {
            return ListRowThreeWay(first->IsStarbaseRow(), second->IsStarbaseRow());
        }
        if (first->IsMining() != 0 || first->IsMining() != second->IsMining()) {
            return ListRowThreeWay(first->IsMining(), second->IsMining());
        }
        return ListRowThreeWay(first->IsMobile(), second->IsMobile());
    default:
        return ListRowThreeWay(first->GetFigure(column), second->GetFigure(column));
    }
}
