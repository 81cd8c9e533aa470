// The fleet side panel: status, figures, the pooled member rows and the fleet's buttons.
#include "Screens/Ships/FleetContextWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Ships/ClickableText.h"
#include "Screens/Ships/FleetContextEntryWnd.h"
#include "Screens/Ships/ListedShip.h"
#include "Screens/Ships/PlayerTint.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PlayerTint.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Keeps a side panel in step with one fleet and carries out its buttons. SetFleet and ForgetFleet
// change the fleet pointer and raise m_rebuild; the rows follow at the next Refresh, which first
// drops a fleet that is no longer listed, then rebuilds the rows if needed and rewrites the
// figures. The rows come from a pool owned by the panel, while the list merely displays them.
// OnEvent takes the rows' removal requests and the button clicks, and leaves a fleet held by a
// battle untouched.
const char* const kFleetPanelTexts = "FleetContextWnd";
// The owner's logistics limit among the civilization's ability bonuses.
constexpr int32_t kFleetPanelLogisticsAbility = 28;

// Members leave and the fleet disbands only while no shown battle holds the ships where they are.
bool IsFleetHeldByBattle(const CFleet& fleet) {
    // Both conditions must hold: a fleet in a battle can still be changed while the move block is
    // off, and the block alone does not hold a fleet without a battle.
    return g_bPreventMoveShip != 0 && fleet.pBattle != 0;
}
} // namespace

CFleetContextWnd::CFleetContextWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("FleetContextWnd");
}

CFleetContextWnd::~CFleetContextWnd() {
    // Torn down with its parent, the screen has lost its list already (which let go of the rows).
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
    // The pool holds every row ever made, including those not in the list at present, so deleting
    // from it frees each row once.
    for (CFleetContextEntryWnd* entry : m_pool) {
        delete entry;
    }
}

int32_t CFleetContextWnd::Create() {
    // Refresh also calls Create when needed, so a repeated call returns success without loading
    // the layout again.
    if (IsCreated() != 0) {
        return 1;
    }
    LoadPackage(*this, "screens\\FleetContextWnd.dxpack", "Fleet_Context_Window", {.fit = BackFit::AtOrigin});
    SetFieldText(GetObjId("Fleet_Context_Details_Button"), GameString(kFleetPanelTexts, "Manage"));
    SetFieldText(GetObjId("Fleet_Context_Disband_Button"), GameString(kFleetPanelTexts, "Disband"));
    SetFieldText(GetObjId("Fleet_Context_Assign_Button"), GameString(kFleetPanelTexts, "Assign"));
    SetFieldText(GetObjId("Fleet_Context_Rename_Button"), GameString(kFleetPanelTexts, "Rename"));
    SetFieldText(GetObjId("Fleet_Context_Lagistics_Title"), GameString(kFleetPanelTexts, "LogisticsTitle"));
    // A click on the fleet's name renames it.
    MakeTextClickable(*this, "Fleet_Context_Title");
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Fleet_Context_List_Back")));
    if (m_list != nullptr) {
        // The rows belong to m_pool, which reuses them after RemoveAllEntries and deletes them in
        // the destructor, so the list must not own them.
        m_list->SetOwnsEntries(0);
    }
    return classEditFieldWin::Create();
}

void CFleetContextWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    TintShipScreen(*this);
    SetTintPending(0);
}

void CFleetContextWnd::SetFleet(CFleet* fleet) {
    m_fleet = fleet;
    // The id is stored with the pointer because the fleet can be freed while it is shown;
    // IsListedShip takes both to tell whether the pointer may still be used.
    m_fleetId = fleet != nullptr ? fleet->GetId() : -1;
    m_rebuild = true;
    // The panel takes the colour of the fleet's owner.
    const classCivilization* owner = fleet != nullptr ? GameView::Civ(fleet->GetOwner()) : nullptr;
    // The tint is set here only once the window is created, and only when the colour differs from
    // the present one.
    if (owner != nullptr && IsCreated() != 0) {
        const uint32_t colour = InterfaceColourOf(owner);
        if (GetTintColor() != colour) {
            SetTint(colour);
        }
    }
}

// Compares addresses without reading the object, and returns 1 only if it was the fleet shown. The
// raised flag makes the next Refresh empty the list.
int32_t CFleetContextWnd::ForgetFleet(const XRObject* object) {
    if (object == nullptr || object != m_fleet) {
        return 0;
    }
    m_fleet = nullptr;
    m_rebuild = true;
    return 1;
}

// Hands out the next free row and makes a new one only when all are in use. With 3 rows pooled and
// 5 members, the first 3 are reused and 2 are added; a later fleet of 2 takes rows 0 and 1 and the
// other 3 wait in the pool. The index never passes the pool's size.
CFleetContextEntryWnd* CFleetContextWnd::NextPooledEntry() {
    if (m_poolIndex == m_pool.size()) {
        m_pool.push_back(new CFleetContextEntryWnd(m_list, this, &m_entryLayout));
    }
    return m_pool[m_poolIndex++];
}

void CFleetContextWnd::RebuildShipList() {
    m_rebuild = false;
    if (m_list == nullptr) {
        return;
    }
    // The list has to let go of the rows before the index returns to 0, because the same row
    // objects are refilled and appended again below. With no fleet the list simply stays empty.
    m_list->RemoveAllEntries();
    m_poolIndex = 0;
    if (m_fleet == nullptr) {
        return;
    }
    std::vector<classStarShip*> members;
    m_fleet->GetShips(members);
    for (classStarShip* ship : members) {
        CFleetContextEntryWnd* entry = NextPooledEntry();
        entry->SetEntryData(ship->GetId());
        entry->SetShip(ship, m_fleet);
        m_list->AppendEntry(entry, 1, 0);
    }
    m_list->SetGroupFilter(1);
    m_list->Layout();
    m_list->SetTint(GetTintColor());
}

// Catches members that joined or left without this panel being told. The order counts too: row i
// must show member i, so a mere reordering also causes a rebuild. Without a list or a fleet there
// is nothing to compare, and m_rebuild alone decides.
bool CFleetContextWnd::RowsMatchMembers() const {
    if (m_list == nullptr || m_fleet == nullptr) {
        return true;
    }
    std::vector<classStarShip*> members;
    m_fleet->GetShips(members);
    if (static_cast<size_t>(m_list->GetEntryCount()) != members.size()) {
        return false;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        const auto* row = dynamic_cast<const CFleetContextEntryWnd*>(m_list->GetEntry(static_cast<int32_t>(i)));
        if (row == nullptr || row->GetShip() != members[i]) {
            return false;
        }
    }
    return true;
}

void CFleetContextWnd::RefreshStatus() {
    if (m_fleet == nullptr) {
        return;
    }
    CFleet& fleet = *m_fleet;
    const classCivilization* owner = GameView::Civ(fleet.GetOwner());
    SetFieldText(GetObjId("Fleet_Context_Ships_Title"),
                 FormatText("(%lu)", static_cast<uint32_t>(fleet.GetMembers().size())).c_str());
    SetFieldText(GetObjId("Fleet_Context_Lagistics_Value"),
                 FormatText("%lu/%lu", fleet.GetLogistics(),
                            owner != nullptr ? owner->GetAbilityBonus(kFleetPanelLogisticsAbility) : 0)
                     .c_str());
    std::string destination;
    if (fleet.HasOrders()) {
        fleet.DescribeDestination(destination, false);
    } else {
        destination = GameString(kFleetPanelTexts, "NoDestination");
    }
    SetFieldText(GetObjId("Fleet_Context_Stats_Title"),
                 FormatText("%s\n%s %lu / %lu\n%s %lu / %lu\n%s", owner != nullptr ? owner->displayName.c_str() : "",
                            GameString(kFleetPanelTexts, "MovesLeft"), fleet.nMovesLeft, fleet.nTotalMoves,
                            GameString(kFleetPanelTexts, "HitPoints"), fleet.UpdateHitPoints(),
                            fleet.CalcMaxHitPoints(), destination.c_str())
                     .c_str());
}

void CFleetContextWnd::ShowAttackBreakdown() {
    if (m_fleet != nullptr) {
        ShowStrengthFigures(*this, "Fleet_Context_", ReadGroupStrength(*m_fleet, m_fleet->GetMembers()), true);
    }
}

void CFleetContextWnd::ShowDefenseBreakdown() {
    if (m_fleet != nullptr) {
        ShowStrengthFigures(*this, "Fleet_Context_", ReadGroupStrength(*m_fleet, m_fleet->GetMembers()), false);
    }
}

void CFleetContextWnd::Refresh() {
    if (IsCreated() == 0) {
        Create();
    }
    // This check has to come before anything that reads the fleet, RowsMatchMembers included.
    if (m_fleet != nullptr && !IsListedShip(m_fleet, m_fleetId)) {
        // The fleet was disbanded and freed since it was shown.
        m_fleet = nullptr;
        m_rebuild = true;
    }
    if (m_rebuild || !RowsMatchMembers()) {
        RebuildShipList();
    }
    // False without a fleet as well, which disables the Assign button below.
    const bool own = m_fleet != nullptr && m_fleet->GetOwner() == g_currentPlayer;
    if (m_fleet != nullptr) {
        const classCivilization* owner = GameView::Civ(m_fleet->GetOwner());
        if (owner != nullptr) {
            SetPictureFrame(GetObjId("Fleet_Context_Race_Logo"), owner->Race().logo.c_str());
        }
        SetFieldText(GetObjId("Fleet_Context_Title"), m_fleet->GetName().c_str());
        RefreshStatus();
        ShowAttackBreakdown();
        ShowDefenseBreakdown();
        SetFieldDisabled(GetObjId("Fleet_Context_Disband_Button"), own ? 0 : 1, 1);
    }
    SetFieldDisabled(GetObjId("Fleet_Context_Assign_Button"), own ? 0 : 1, 1);
    // The label follows what the button does for an own fleet: with a row selected it opens that
    // ship's details, otherwise the fleet's.
    const bool selected = m_list != nullptr && m_list->GetSelectedEntry() != nullptr;
    SetFieldText(GetObjId("Fleet_Context_Details_Button"),
                 GameString(kFleetPanelTexts, selected ? "Details" : "Manage"));
    classEditFieldWin::Refresh();
}

int32_t CFleetContextWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = code >> 16;
    const uint32_t control = code & 0xFFFF;
    const auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    if (kind == kFleetMemberRemovedEvent) {
        // The event carries an id rather than a pointer, so the ship is looked up anew; if none is
        // found, the event is consumed and nothing changes.
        classStarShip* ship = m_fleet != nullptr ? GameActions::Ship(static_cast<int32_t>(p1)) : nullptr;
        if (ship == nullptr) {
            return 1;
        }
        if (IsFleetHeldByBattle(*m_fleet)) {
            return 0;
        }
        m_fleet->RemoveShip(ship, 1, 1);
        // A fleet needs at least two ships. Taking one from a fleet of 3 leaves 2 and it stays;
        // taking one from a fleet of 2 leaves 1, so it is disbanded.
        if (m_fleet->GetMembers().size() < 2) {
            m_fleet->Disband();
            InterfaceHooks().RefreshMainScreenContext();
        } else {
            // The list is rebuilt at the next refresh, outside the row's own event.
            m_rebuild = true;
            InterfaceHooks().RefreshMainScreenContext();
        }
        return 1;
    }
    if (kind == wevent::StaticClicked) {
        // Static clicks are handled before the shared check for a vanished fleet further down, so
        // the title makes its own.
        if (is("Fleet_Context_Title") && m_fleet != nullptr && IsListedShip(m_fleet, m_fleetId)) {
            AskNameShip(m_fleet);
        }
        return 1;
    }
    // Consumed here, so these mouse events do not reach the base class.
    if (kind == wevent::MouseMove || kind == wevent::LeftClick || kind == wevent::RightClick) {
        return 1;
    }
    if (kind == 0x8405) {
        // Sets the label at once, without waiting for the next Refresh to choose it.
        SetFieldText(GetObjId("Fleet_Context_Details_Button"), GameString(kFleetPanelTexts, "Details"));
        return 0;
    }
    if (kind != wevent::ButtonClicked) {
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
    // The fleet may have gone since the last Refresh, and every button below works on it. The rows
    // are left for the next Refresh to clear.
    if (m_fleet != nullptr && !IsListedShip(m_fleet, m_fleetId)) {
        m_fleet = nullptr;
        m_rebuild = true;
    }
    if (m_fleet == nullptr) {
        return 1;
    }
    CFleet* fleet = m_fleet;
    const bool own = fleet->GetOwner() == g_currentPlayer;
    if (is("Fleet_Context_Disband_Button")) {
        if (!own) {
            return 1;
        }
        // Returns 0 with nothing changed, as the removal of a member does, whereas a click on
        // another player's fleet is consumed with 1.
        if (IsFleetHeldByBattle(*fleet)) {
            return 0;
        }
        fleet->Disband();
        InterfaceHooks().RefreshMainScreenContext();
    } else if (is("Fleet_Context_Assign_Button")) {
        if (own) {
            QueueRallyPointWindow(fleet);
        }
    } else if (is("Fleet_Context_Rename_Button")) {
        AskNameShip(fleet);
    } else if (is("Fleet_Context_Details_Button") && m_list != nullptr) {
        auto* entry = dynamic_cast<CFleetContextEntryWnd*>(m_list->GetSelectedEntry());
        // A row can outlast its ship until the next rebuild, so the ship is checked by pointer and
        // id. If it is gone, or no row is selected, the button falls back to the whole fleet.
        classStarShip* selected =
            entry != nullptr && IsListedShip(entry->GetShip(), entry->GetShipId()) ? entry->GetShip() : nullptr;
        if (own) {
            if (selected != nullptr) {
                QueueShipDetailsPopup(selected);
            } else {
                QueueFleetDetailsPopup(fleet);
            }
        } else {
            // Another player's fleet gets a report in place of the details popups, for the
            // selected ship or else for the fleet itself.
            ShowShipReport(selected != nullptr ? selected : fleet, 0);
        }
    }
    return 1;
}
