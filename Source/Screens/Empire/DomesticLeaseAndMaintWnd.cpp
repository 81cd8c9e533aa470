// The leases and maintenance page: its lists, the pay-off and the two modes of the upkeep list.
#include "Screens/Empire/DomesticLeaseAndMaintWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/Lease.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Empire/DomesticLeaseEntry.h"
#include "Screens/Empire/DecommissionImprovementPrompt.h"
#include "Screens/Empire/DomesticMaintenanceEntry.h"
#include "Screens/Empire/DomesticScreenRequests.h"
#include "Shell/MessageCatalogue.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Keeps a page of two lists, the player's leases and what costs them upkeep. The layout is loaded
// once, on the first Create, which also finds the list controls and binds the buttons; ApplyTint
// calls Create itself, so it may come first. Both lists are rebuilt from the live game and add up
// their totals on the way, while button clicks and row events arrive in OnEvent. Paying off acts
// at once on the selected lease. Decommissioning only gathers IDs and tile positions for a prompt,
// whose answer leads back through RefreshDomesticMaintenance.
constexpr const char* kLeaseTexts = "DomesticLeaseAndMaintWnd";
// Number of planet indexes tried in improvements mode; an index that gives no planet is skipped,
// so gaps do no harm.
constexpr int32_t kLeasePlanetTable = 5000;

// Compares addresses only and never reads through the lease pointer, so it can be asked about a
// lease that may already have been freed. A null lease or an empty list gives false.
bool HoldsLease(const classCivilization& civ, const classLease* lease) {
    for (QVLinkedList* node = civ.GetLeases(); node != nullptr; node = node->GetNext()) {
        if (node == lease) {
            return true;
        }
    }
    return false;
}
} // namespace

CDomesticLeaseAndMaintWnd::CDomesticLeaseAndMaintWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("DomesticLeaseAndMaintWnd");
    Hide(0);
}

// A repeated call returns 0 and changes nothing, which is why ApplyTint can call it each time.
int32_t CDomesticLeaseAndMaintWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CDomesticLeaseAndMaintWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\EconomicLeaseWnd.dxpack", "Lease_Window_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    // The handlers hold a pointer to this page; the table is a member, so it ends with the page.
    // Dispatch in OnEvent runs the one bound to the clicked button.
    m_clicks.Resolve(*this, {{"Lease_Lease_Pay_Button", [this] { PaySelectedLease(); }},
                             {"Lease_Maintence_Ships_Button", [this] { SetMode(kShips); }},
                             {"Lease_Improvement_Ships_Button", [this] { SetMode(kImprovements); }},
                             {"Lease_Maintence_Decomission_Button", [this] { DecommissionMarked(); }}});
    // Each pair is a field name and the key of its text under kLeaseTexts. The field names are
    // lookup keys into the layout, so a spelling such as "Maintence" has to be changed in both
    // places or in neither.
    static constexpr const char* kTitles[][2] = {
        {"Lease_Lease_Title", "LeaseTitle"},           {"Lease_Lease_Pay_Button", "LeaseBtn"},
        {"Lease_Maintence_Title", "MaintenanceTitle"}, {"Lease_Maintence_Decomission_Button", "MaintenanceBtn"},
        {"Lease_Maintence_Ships_Button", "ShipsBtn"},  {"Lease_Improvement_Ships_Button", "ImprovementsBtn"},
    };
    for (const auto& row : kTitles) {
        SetFieldText(GetObjId(row[0]), GameString(kLeaseTexts, row[1]));
    }
    // The cast gives null when the field is missing or is no list box, so the methods below test
    // both pointers before using them.
    m_leaseList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Lease_Lease_List_Back")));
    m_maintenanceList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Lease_Maintence_List_Back")));
    SetFieldChecked(GetObjId("Lease_Maintence_Ships_Button"), 1);
    SetFieldChecked(GetObjId("Lease_Improvement_Ships_Button"), 0);
    if (m_leaseList != nullptr) {
        m_leaseList->SetListStyle(customlistflag::ReselectNotifies);
    }
    // Several upkeep rows can be marked at once, a click toggling one.
    if (m_maintenanceList != nullptr) {
        m_maintenanceList->SetListStyle(customlistflag::ReselectNotifies | customlistflag::MultiSelect |
                                        customlistflag::ClickToggles);
    }
}

void CDomesticLeaseAndMaintWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    // Has to come before any field is touched, because the page may be tinted before it was ever
    // created.
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        // Sets the top byte to 0xFF and keeps the rest of the race's colour: 0x00336699 becomes
        // 0xFF336699.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    // Each opening returns to the ships; the mode buttons follow, or they would name the other list.
    m_mode = kShips;
    // Only the mode and the buttons are set here; the rows follow at the next RefreshMaintenance.
    SetFieldChecked(GetObjId("Lease_Maintence_Ships_Button"), 1);
    SetFieldChecked(GetObjId("Lease_Improvement_Ships_Button"), 0);
    classEditFieldWin::ApplyTint();
}

void CDomesticLeaseAndMaintWnd::Refresh() {
    RefreshLeases();
    RefreshMaintenance();
}

// Walks the civilization's linked list, making a row for each lease still being paid and summing
// the payments. Without a player or a list control the old rows stay, but the total shown still
// goes to 0.
void CDomesticLeaseAndMaintWnd::RefreshLeases() {
    const classCivilization* civ = GameView::Player();
    m_leaseTotal = 0;
    if (m_leaseList != nullptr && civ != nullptr) {
        m_leaseList->RemoveAllEntries();
        int32_t count = 0;
        for (QVLinkedList* node = civ->GetLeases(); node != nullptr; node = node->GetNext()) {
            const auto* lease = static_cast<const classLease*>(node);
            // A lease with no payment due per turn gets no row, so it cannot be selected for
            // paying off either.
            if (lease->paymentPerTurn <= 0) {
                continue;
            }
            auto* entry = new CDomesticLeaseEntry(m_leaseList, &m_leaseLayout);
            // The number is given before sorting, so it tells the order in the civilization's list
            // and not the place on the screen.
            entry->SetEntryData(count++);
            entry->SetLease(lease);
            m_leaseList->AppendEntry(entry, 0, 0);
            m_leaseTotal += lease->paymentPerTurn;
        }
        m_leaseList->UpdateScrollRange();
        // The comparison is b's payment minus a's, so it is positive when b costs more: 10 for a
        // and 25 for b give 15.
        m_leaseList->SortEntries(
            [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
                return static_cast<const CDomesticLeaseEntry&>(b).GetPayment() -
                       static_cast<const CDomesticLeaseEntry&>(a).GetPayment();
            },
            1);
        // Comes after the sort, or the selection would go to the row that merely was added first.
        m_leaseList->SelectFirstEntry();
        UpdateButtonState(m_leaseList);
    }
    SetFieldText(GetObjId("Lease_Lease_Value"),
                 FormatText(GameString(kLeaseTexts, "WeeklyTotal"), static_cast<long>(m_leaseTotal)).c_str());
}

// Takes the old rows out, fills as many as needed with the ships or improvements of the current
// mode, deletes the rest, then sorts and selects. Without a player, galaxy or list control the
// rows stay as they are and only the total is reset to 0.
void CDomesticLeaseAndMaintWnd::RefreshMaintenance() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    m_maintenanceTotal = 0;
    if (m_maintenanceList != nullptr && civ != nullptr && galaxy != nullptr) {
        // The rows of the last list are filled again rather than made anew: making a row's
        // controls costs far more than filling them.
        std::vector<CDomesticMaintenanceEntry*> spare;
        // Collected from the last row to the first, because makeRow takes from the back: rows A,
        // B, C are stored as C, B, A and A is handed out first.
        for (int32_t i = m_maintenanceList->GetEntryCount() - 1; i >= 0; --i) {
            if (auto* row = dynamic_cast<CDomesticMaintenanceEntry*>(m_maintenanceList->GetEntry(i))) {
                spare.push_back(row);
            }
        }
        // While the list does not own its rows, emptying it leaves them alive for the spare
        // vector. Ownership is given back straight after, so the rows appended below belong to the
        // list again.
        m_maintenanceList->SetOwnsEntries(0);
        m_maintenanceList->RemoveAllEntries();
        m_maintenanceList->SetOwnsEntries(1);
        // Hands out an old row while there is one and makes a new one after that. A reused row
        // still holds its former data, which SetShip and SetImprovement overwrite in full.
        auto makeRow = [&]() {
            if (spare.empty()) {
                return new CDomesticMaintenanceEntry(m_maintenanceList, &m_maintenanceLayout);
            }
            CDomesticMaintenanceEntry* row = spare.back();
            spare.pop_back();
            return row;
        };
        int32_t count = 0;
        if (m_mode == kShips) {
            for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
                 ship = static_cast<const classStarShip*>(ship->GetNext())) {
                // Other owners' ships, destroyed or inactive ones, fleets and ships without upkeep
                // get no row and stay out of the total.
                if (ship->GetOwner() != civ->slotIndex || ship->IsDestroyed() != 0 || ship->IsFleet() ||
                    !ship->IsActive() || ship->GetMaintenance() <= 0) {
                    continue;
                }
                auto* entry = makeRow();
                entry->SetEntryData(count++);
                entry->SetShip(ship->GetName().c_str(), ship->GetId(), ship->GetMaintenance(),
                               ship->GetThumbnailPath().c_str());
                m_maintenanceList->AppendEntry(entry, 0, 0);
                m_maintenanceTotal += ship->GetMaintenance();
            }
        } else {
            for (int32_t index = 0; index < kLeasePlanetTable; ++index) {
                const classPlanet* planet = GameView::Planet(index);
                // Ownership is settled through the read-only view first; only for the player's own
                // planets is the index looked up again through GameActions to reach the surface.
                CPlanetSurface* surface = planet != nullptr && planet->GetOwner() == civ->slotIndex
                                              ? GameActions::Planet(index)->GetSurface()
                                              : nullptr;
                if (surface == nullptr) {
                    continue;
                }
                std::vector<IPlanetImprovement*> improvements;
                surface->GetBuiltImprovements(improvements, true);
                for (IPlanetImprovement* improvement : improvements) {
                    // A null improvement counts as upkeep 0 and is skipped, so the calls below
                    // have a real object to work on.
                    const int32_t upkeep = improvement != nullptr ? improvement->GetMaintenance() : 0;
                    if (upkeep == 0) {
                        continue;
                    }
                    auto* entry = makeRow();
                    entry->SetEntryData(count++);
                    // The row keeps the planet and tile instead of a pointer to the improvement,
                    // and the decommission prompt is later given the same position.
                    const SurfacePos tile = improvement->GetPosition();
                    entry->SetImprovement(improvement->GetDisplayName().c_str(), planet->GetName().c_str(),
                                          planet->GetId(), improvement->GetIconName().c_str(), upkeep, tile.x, tile.y);
                    m_maintenanceList->AppendEntry(entry, 0, 0);
                    m_maintenanceTotal += upkeep;
                }
            }
        }
        // Rows not needed again belong neither to the list nor to anything else, so they must be
        // freed here: 12 old rows and 9 new entries leave 3.
        for (CDomesticMaintenanceEntry* row : spare) {
            delete row;
        }
        // Reused rows may still be marked from the last list. Without this, a mark would pass to
        // whatever ship or improvement now fills the row, and the decommission button would act on
        // it.
        m_maintenanceList->ClearAllSelection();
        m_maintenanceList->UpdateScrollRange();
        m_maintenanceList->SortEntries(
            [](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
                return static_cast<const CDomesticMaintenanceEntry&>(b).GetUpkeep() -
                       static_cast<const CDomesticMaintenanceEntry&>(a).GetUpkeep();
            },
            1);
        m_maintenanceList->SelectFirstEntry();
        UpdateButtonState(m_maintenanceList);
    }
    SetFieldText(GetObjId("Lease_Maintence_Value"),
                 FormatText(GameString(kLeaseTexts, "WeeklyTotal"), static_cast<long>(m_maintenanceTotal)).c_str());
}

// Tells the lists apart by address: paying off needs a selected row, decommissioning at least one
// marked row. The null test matters because a list member may itself be null and would then match
// a null argument.
void CDomesticLeaseAndMaintWnd::UpdateButtonState(CCustomListBox* list) {
    if (list != nullptr && list == m_leaseList) {
        SetFieldDisabled(GetObjId("Lease_Lease_Pay_Button"), list->GetSelectedEntry() == nullptr ? 1 : 0, 1);
    } else if (list != nullptr && list == m_maintenanceList) {
        SetFieldDisabled(GetObjId("Lease_Maintence_Decomission_Button"), MarkedRows().empty() ? 1 : 0, 1);
    }
}

// The rows still belong to the list, and the pointers are good only until the next
// RefreshMaintenance, which refills or deletes them.
std::vector<CDomesticMaintenanceEntry*> CDomesticLeaseAndMaintWnd::MarkedRows() const {
    std::vector<CDomesticMaintenanceEntry*> marked;
    if (m_maintenanceList != nullptr) {
        for (CCustomListBoxEntry* row : m_maintenanceList->ShownEntries()) {
            if (row != nullptr && row->IsSelected() != 0) {
                if (auto* entry = dynamic_cast<CDomesticMaintenanceEntry*>(row)) {
                    marked.push_back(entry);
                }
            }
        }
    }
    return marked;
}

// Turns the marked rows into IDs or planet tiles, drops those no longer the player's and returns
// what the prompt returns. No row pointer is passed on, since the list may be rebuilt before the
// answer. The callback captures nothing for the same reason: it finds the page anew when it runs.
bool CDomesticLeaseAndMaintWnd::DecommissionMarked() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return false;
    }
    // The answer rebuilds the list of the page the shell made (this page may be a test's).
    auto afterAnswer = [] { RefreshDomesticMaintenance(); };
    if (m_mode == kShips) {
        // Rows are looked up again by ID: only the player's ships still in play count. A fleet
        // counts with its members and is disbanded only when the player confirms.
        std::vector<int32_t> ships;
        std::vector<int32_t> fleets;
        for (const CDomesticMaintenanceEntry* row : MarkedRows()) {
            const classStarShip* ship = GameView::Ship(row->GetShipId());
            // The list may be older than the game state, so a ship lost, handed over or drawn into
            // a battle since then is left out without a message.
            if (ship == nullptr || ship->GetOwner() != civ->slotIndex || ship->IsDestroyed() != 0 ||
                ship->GetBattle() != 0) {
                continue;
            }
            // The fleet and its members go into separate vectors: a fleet of three with one member
            // destroyed adds one ID to the fleets and two to the ships.
            if (auto* fleet = dynamic_cast<const CFleet*>(ship); fleet != nullptr && ship->IsFleet()) {
                fleets.push_back(fleet->GetId());
                for (classStarShip* member : fleet->GetMembers()) {
                    if (member != nullptr && member->IsDestroyed() == 0) {
                        ships.push_back(member->GetId());
                    }
                }
            } else {
                ships.push_back(ship->GetId());
            }
        }
        return AskDecommissionShipIds(ships, fleets, afterAnswer);
    }
    std::vector<CDecommissionImprovement::Item> items;
    for (const CDomesticMaintenanceEntry* row : MarkedRows()) {
        // A row that shows a ship has planet ID -1 and is turned away before the lookup.
        const classPlanet* planet = row->GetPlanetId() >= 0 ? GameView::Planet(row->GetPlanetId()) : nullptr;
        if (planet == nullptr || planet->GetOwner() != civ->slotIndex) {
            continue;
        }
        items.push_back({row->GetPlanetId(), row->GetTileColumn(), row->GetTileRow(), row->GetImprovementName(),
                         planet->GetName()});
    }
    return CDecommissionImprovement::Ask(std::move(items), afterAnswer);
}

// The selected row may point to a lease that has left the civilization since the list was built,
// so its address is checked before the lease is used. The list is rebuilt in every case, which
// also clears away such a row when nothing was paid.
void CDomesticLeaseAndMaintWnd::PaySelectedLease() {
    classCivilization* civ = GameActions::Player();
    auto* entry =
        m_leaseList != nullptr ? dynamic_cast<CDomesticLeaseEntry*>(m_leaseList->GetSelectedEntry()) : nullptr;
    if (civ != nullptr && entry != nullptr && HoldsLease(*civ, entry->GetLease())) {
        auto* lease = const_cast<classLease*>(entry->GetLease());
        civ->PayOffLease(lease);
        // A paid lease has left the list and is the caller's to free; a refused one stays listed.
        if (!HoldsLease(*civ, lease)) {
            delete lease;
        }
    }
    // After a pay-off the old row still holds the freed lease's address, and its GetPayment would
    // read it, so the rows must be replaced before anything sorts them.
    RefreshLeases();
}

// Sets both buttons so that the one for the other mode is unchecked. Choosing the current mode
// again still rebuilds the list.
void CDomesticLeaseAndMaintWnd::SetMode(int32_t mode) {
    m_mode = mode;
    SetFieldChecked(GetObjId("Lease_Maintence_Ships_Button"), mode == kShips ? 1 : 0);
    SetFieldChecked(GetObjId("Lease_Improvement_Ships_Button"), mode == kImprovements ? 1 : 0);
    RefreshMaintenance();
}

// Returns 0 only for kinds of event the page has no use for, and 1 for those it handles or
// deliberately stops.
int32_t CDomesticLeaseAndMaintWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    (void)sender;
    (void)p1;
    if (StopsAtScreen(kind) || kind == wevent::FieldChanged) {
        return 1;
    }
    if (kind == wevent::EntryActivated || kind == wevent::EntryDoubleClicked) {
        // The list: by its ID (activation), or the one holding the row the event names.
        const uint32_t listId = code & 0xFFFFu;
        // The low 16 bits of the code carry the control's ID, so the field IDs are cut to the same
        // width: 0x00012345 is compared as 0x2345.
        CCustomListBox* list = listId == (GetObjId("Lease_Lease_List_Back") & 0xFFFFu)       ? m_leaseList
                               : listId == (GetObjId("Lease_Maintence_List_Back") & 0xFFFFu) ? m_maintenanceList
                                                                                             : nullptr;
        // Used only when the ID matched neither list. The row address in p2 is compared and never
        // followed, so a value that is no row simply finds nothing.
        for (CCustomListBox* candidate : {m_leaseList, m_maintenanceList}) {
            if (list == nullptr && candidate != nullptr) {
                for (const CCustomListBoxEntry* row : candidate->ShownEntries()) {
                    if (reinterpret_cast<EventParam>(row) == p2) {
                        list = candidate;
                    }
                }
            }
        }
        if (list == nullptr) {
            return 1;
        }
        // Activating a row only updates its list's button. A double click acts: on a lease it pays
        // off the selected one, on an upkeep row it asks about all marked rows and not just the
        // one clicked.
        if (kind == wevent::EntryActivated) {
            UpdateButtonState(list);
        } else if (list == m_leaseList) {
            PaySelectedLease();
        } else if (GameView::Galaxy() != nullptr) {
            DecommissionMarked();
        }
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    // Without a galaxy the click is used up here, so no button handler runs outside a game.
    if (GameView::Galaxy() == nullptr) {
        return 1;
    }
    m_clicks.Dispatch(code);
    return 1;
}
