// The planets and ships list: filling, filters, sorting, selections and the row updates.
#include "Screens/Planets/PlanetShipListWnd.h"

#include "Screens/Planets/PlanetScreenCommon.h"
#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Planets/PlanetListEntry.h"
#include "Screens/Planets/ShipListEntry.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PlayerTint.h"
#include "Shell/ScreenCreation.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

#include <algorithm>

namespace {
// Fills one list box with either planet rows or ship rows and keeps the filter, sort column, sort
// direction and selected id of the two modes apart. Refresh is the main path: it creates the
// screen if needed, writes the summary, refills the spinner, fills the list, sorts it and selects
// the remembered row again. Choices come back through OnEvent, which stores the row's id and picks
// the object on the map unless m_restoringRow says the screen itself made the selection. The
// screen owns the rows through unique pointers and the list box borrows them, so a row must leave
// the list before it is destroyed.
const char* const kPlanetShipListTexts = "PlanetShipListWnd";
// Upper bound of the civilization slots ShowShipSummary walks, 0 to 35. A slot without a
// civilization yields null there and is skipped.
constexpr int32_t kPlanetShipListCivSlots = 36;

// The filter buttons in group order: all, own, foreign, unowned planets or starbases.
const char* const kPlanetShipListFilters[4] = {"PlanetShip_List_Filter_Button_4", "PlanetShip_List_Filter_Button_1",
                                               "PlanetShip_List_Filter_Button_2", "PlanetShip_List_Filter_Button_3"};

// The position of a key is the column number handed to ComparePlanetRows, and the spinner shows
// the names in this order: stepping to index 2 sorts by name. A key moved here without a matching
// change in the comparison would sort by something other than the text shown.
const char* const kPlanetSortKeys[kPlanetSortColumns] = {"SortByClass",
                                                         "SortByHabitability",
                                                         "SortByName",
                                                         "SortByIncome",
                                                         "SortByExpenses",
                                                         "SortByMorale",
                                                         "SortByPopulation",
                                                         "SortByMilitaryTurnsLeft",
                                                         "SortBySocialTurnsLeft",
                                                         "SortByStarSystem",
                                                         "SortByMililtaryProduction",
                                                         "SortBySocialProduction",
                                                         "SortByOverallProduction",
                                                         "SortByResearchProduction",
                                                         "SortByMilitaryProject",
                                                         "SortBySocialProject",
                                                         "SortByRallyPoint",
                                                         "SortBySector",
                                                         "SortByDefended"};

// As with the planet keys, the position is the column CompareShipRows receives. The same number
// means different things in the two modes (name is column 0 here and column 2 for planets), which
// is why the modes keep separate sort columns.
const char* const kShipSortKeys[kShipSortColumns] = {
    "SortByName",        "SortByClass",         "SortByOverallAttack", "SortByOverallDefense",
    "SortByMassDriver",  "SortByBeam",          "SortByMissile",       "SortByArmor",
    "SortByShields",     "SortByPointDefense",  "SortByMaxHitPoints",  "SortByHitPoints",
    "SortByLevel",       "SortByCrew",          "SortByTotalMoves",    "SortByMovesLeft",
    "SortByCost",        "SortByMaintenance",   "SortByStatus",        "SortByPlanetOrbiting",
    "SortBySensorRange", "SortByDistanceRange", "SortBySector",        "SortByDestinationSector",
    "SortByFleetID",     "SortByStarbase",      "SortByRallyPoint"};

// The cast is unchecked, so it may be used only on nodes of the galaxy's shipList, whose nodes are
// ships. A node of another list would be read as the wrong type.
const classStarShip* PlanetShipListShipOf(const QVLinkedList* node) {
    return static_cast<const classStarShip*>(node);
}

} // namespace

CPlanetShipListWnd* GetPlanetShipList() {
    return dynamic_cast<CPlanetShipListWnd*>(FindCreatedScreen("CPlanetShipListWnd"));
}

// Construction just hides and names the window. The layout, the row slots and the sort names wait
// for Create, so m_list and m_spinner are null until then.
CPlanetShipListWnd::CPlanetShipListWnd(MWin* parent) : classEditFieldWin(parent) {
    Hide(1);
    SetName("PlanetShipListWnd");
}

CPlanetShipListWnd::~CPlanetShipListWnd() {
    // The screen leaves the shell's record first, so GetPlanetShipList no longer finds it while
    // its rows are being destroyed.
    ForgetCreatedScreen(this);
    ReleaseAllRows();
}

// The check asks whether the list box is still held by this window and not merely whether m_list
// is set: during teardown the child window can be gone while the pointer still has its old value.
void CPlanetShipListWnd::ReleaseAllRows() {
    // The list holds the rows without owning them: it lets go of them first.
    if (HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
    // Clearing the containers destroys the rows through their unique pointers. The selected ids go
    // back to -1 with them, so that no later restore looks for a row that is gone.
    m_planetRows.clear();
    m_shipRows.clear();
    m_selectedPlanetId = -1;
    m_selectedShipId = -1;
}

// The package has to be loaded first, because GetObjId and GetField look up controls the package
// creates. A control that is missing or of another type leaves its member null, which the methods
// using m_list and m_spinner test for.
void CPlanetShipListWnd::LoadListLayout() {
    LoadPackage(*this, "screens\\PlanetShipListWnd.dxpack", "PlanetShip_List_Back", {.fit = BackFit::AtBack});
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("PlanetShip_Item_List_Back")));
    if (m_list != nullptr) {
        // The rows belong to m_planetRows and m_shipRows and are reused from one fill to the next.
        // If the list box owned them too, RemoveAllEntries would delete rows the unique pointers
        // still hold.
        m_list->SetOwnsEntries(0);
        m_list->SetHoverTracking(1);
        // A click on the row already selected brings its planet or ship into view again.
        m_list->SetListStyle(m_list->GetListStyle() | customlistflag::ReselectNotifies);
    }
    m_spinner = dynamic_cast<SpinnerWin*>(GetField(GetObjId("PlanetShip_List_Spinner_Back")));
    SetFieldText(GetObjId("PlanetShip_List_Planet_Button"), GameString(kPlanetShipListTexts, "PlanetsButton"));
    SetFieldText(GetObjId("PlanetShip_List_Ship_Button"), GameString(kPlanetShipListTexts, "ShipsButton"));
    SetFieldText(GetObjId("PlanetShip_List_Search_Button"), GameString(kPlanetShipListTexts, "SearchButton"));
    SetFieldText(GetObjId("PlanetShip_List_Close_Button"), GameString(kPlanetShipListTexts, "CloseButton"));
}

// A second call returns 1 before touching anything, so rows and sort names already built survive
// it.
int32_t CPlanetShipListWnd::Create() {
    if (IsCreated() != 0) {
        return 1;
    }
    LoadListLayout();
    const int32_t created = classEditFieldWin::Create();
    // One empty slot per possible planet id, because PlanetRow uses the id as an index. The rows
    // themselves are made when a planet is first listed or updated.
    m_planetRows.resize(kPlanetShipListMaxPlanets);
    m_planetSortNames.clear();
    m_shipSortNames.clear();
    // The texts are looked up once and kept in key order, so Refresh can refill the spinner on a
    // mode change and a spinner index stays equal to the column number.
    for (const char* key : kPlanetSortKeys) {
        m_planetSortNames.emplace_back(GameString(kPlanetShipListTexts, key));
    }
    for (const char* key : kShipSortKeys) {
        m_shipSortNames.emplace_back(GameString(kPlanetShipListTexts, key));
    }
    m_mode = kPlanetShipListPlanets;
    return created;
}

// Does its work while a tint change is pending, and brings the list back to planet mode. Ship rows
// are taken out but no planets are filled in here; that waits for the next Refresh.
void CPlanetShipListWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    if (IsCreated() != 0) {
        if (m_mode != kPlanetShipListPlanets && m_list != nullptr) {
            m_list->RemoveAllEntries();
            // m_mode still says ships at this point, so this resets the ship filter to the own
            // group and leaves the planet filter as it was.
            SelectFilter(GetObjId(kPlanetShipListFilters[1]));
        }
        m_mode = kPlanetShipListPlanets;
    }
    // Without a current civilization the old tint stays, yet the pending mark below is cleared all
    // the same.
    if (const classCivilization* civ = GameView::Civ(g_currentPlayer)) {
        SetTint(InterfaceColourOf(civ));
    }
    SetTintPending(0);
}

// Before the screen is created the call has no effect and the mode is not remembered. With refresh
// false a changed mode leaves the list empty until the next Refresh.
void CPlanetShipListWnd::SetMode(int32_t mode, bool refresh) {
    if (IsCreated() == 0) {
        return;
    }
    if (mode != m_mode && m_list != nullptr) {
        // Rows of the old mode must go before m_mode changes, since SortList casts the listed rows
        // to the type the mode implies. The filter reset also runs under the old mode, so it is
        // the old mode's filter that returns to the own group.
        m_list->RemoveAllEntries();
        SelectFilter(GetObjId(kPlanetShipListFilters[1]));
    }
    m_mode = mode;
    if (refresh) {
        Refresh();
    }
}

// The numbers are positions in kPlanetShipListFilters. With player 0, owner -1 gives 3, owner 0
// gives 1 and owner 4 gives 2. Group 0 stands for the button showing everything and is not given
// to a row.
int32_t CPlanetShipListWnd::PlanetGroup(const classPlanet& planet) const {
    if (planet.GetOwner() < 0) {
        return 3;
    }
    return planet.GetOwner() == g_currentPlayer ? 1 : 2;
}

// The starbase test comes before the owner test, so the player's own starbase lands in group 3 and
// not among the own ships in group 1.
int32_t CPlanetShipListWnd::ShipGroup(const classStarShip& ship) const {
    if (ship.IsStarbase()) {
        return 3;
    }
    return ship.GetOwner() == g_currentPlayer ? 1 : 2;
}

// Finds the planet's row or makes it on first use; the vector keeps ownership. An id outside the
// slots gives null, for example 5000 when there are 5000 slots, and callers must skip such a
// planet. A new row has no planet yet, so SetPlanet has to follow.
CPlanetListEntry* CPlanetShipListWnd::PlanetRow(const classPlanet* planet) {
    const int32_t id = planet->GetId();
    if (id < 0 || id >= static_cast<int32_t>(m_planetRows.size())) {
        return nullptr;
    }
    std::unique_ptr<CPlanetListEntry>& row = m_planetRows[static_cast<size_t>(id)];
    if (!row) {
        row = std::make_unique<CPlanetListEntry>(m_list, &m_planetRowLayout);
    }
    return row.get();
}

// The map lookup inserts an empty slot for an unknown id and the row is made at once to fill it.
// After this call HasShipRow is therefore true, so a caller wanting to know whether the row
// existed must ask beforehand.
CShipListEntry* CPlanetShipListWnd::ShipRow(const classStarShip* ship) {
    std::unique_ptr<CShipListEntry>& row = m_shipRows[ship->GetId()];
    if (!row) {
        row = std::make_unique<CShipListEntry>(m_list, &m_shipRowLayout);
    }
    return row.get();
}

// An id without a row is ignored. The row leaves the list box before the erase, because the erase
// destroys it and the list would be left holding a dead pointer.
void CPlanetShipListWnd::DeleteShipRow(int32_t shipId) {
    auto it = m_shipRows.find(shipId);
    if (it == m_shipRows.end()) {
        return;
    }
    if (m_list != nullptr) {
        m_list->RemoveEntry(it->second.get());
    }
    m_shipRows.erase(it);
    // Forget the selection only if it was this ship's, so removing another ship does not disturb
    // it.
    if (m_selectedShipId == shipId) {
        m_selectedShipId = -1;
    }
}

void CPlanetShipListWnd::FinishFill() {
    if (m_list == nullptr) {
        return;
    }
    m_list->UpdateScrollRange();
    m_list->SetTint(GetTintColor());
    // A fill goes back to the own group, whatever filter was active before. SelectFilter also
    // scrolls to the top, so the selection is restored after it; the other way round, the scroll
    // to the remembered row would be lost.
    SelectFilter(GetObjId(kPlanetShipListFilters[1]));
    RestoreSelection();
}

// Relists the planets in id order, reusing rows from earlier fills. Without a galaxy or a list box
// it returns before clearing anything.
void CPlanetShipListWnd::FillPlanets() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_list == nullptr || galaxy == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    // Ids at or above the number of row slots are left out: a galaxy of 6000 planets would list
    // ids 0 to 4999.
    const int32_t count = std::min(galaxy->planetCount, kPlanetShipListMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        // The fog test applies to planets of other owners and unowned ones; the player's own
        // planets are listed even when marked as hidden.
        if (planet == nullptr || !planet->IsActive() ||
            (planet->GetOwner() != g_currentPlayer && planet->IsHiddenByFog() != 0)) {
            continue;
        }
        CPlanetListEntry* row = PlanetRow(planet);
        if (row == nullptr) {
            continue;
        }
        row->SetPlanet(planet);
        m_list->AppendEntry(row, PlanetGroup(*planet), 0);
    }
    FinishFill();
}

// Walks the galaxy's linked ship list. A ship that is destroyed, or foreign and under fog, loses
// its stored row as well as its place in the list, so a later UpdateShip starts it afresh.
void CPlanetShipListWnd::FillShips() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_list == nullptr || galaxy == nullptr) {
        return;
    }
    m_list->RemoveAllEntries();
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        const classStarShip* ship = PlanetShipListShipOf(node);
        if (ship->IsDestroyed() != 0 || (ship->GetOwner() != g_currentPlayer && ship->IsHiddenByFog() != 0)) {
            DeleteShipRow(ship->GetId());
            continue;
        }
        CShipListEntry* row = ShipRow(ship);
        row->SetShip(ship);
        m_list->AppendEntry(row, ShipGroup(*ship), 0);
    }
    // Rows of ships that have left the galaxy's list go with them.
    for (auto it = m_shipRows.begin(); it != m_shipRows.end();) {
        if (GameView::Ship(it->first) == nullptr) {
            // The id is copied and the iterator moved on before the delete: erasing a map element
            // invalidates the iterators to it, while the one to the next element stays good.
            const int32_t id = it->first;
            ++it;
            DeleteShipRow(id);
        } else {
            ++it;
        }
    }
    FinishFill();
}

// The captions are written again on each refresh because the fourth filter button changes meaning
// with the mode. The index i ties the filter key to its button, and the statistic controls count
// from 1, so i = 0 writes PlanetShip_List_Stat_Title_1.
void CPlanetShipListWnd::ShowPlanetSummary() {
    const char* const filters[4] = {"ShowAll", "ShowMine", "ShowAliens", "ShowUnowned"};
    const char* const titles[4] = {"Morale", "Population", "Income", "Expenses"};
    for (int32_t i = 0; i < 4; ++i) {
        SetFieldText(GetObjId(kPlanetShipListFilters[i]), GameString(kPlanetShipListTexts, filters[i]));
        SetFieldText(GetObjId(FormatText("PlanetShip_List_Stat_Title_%d", i + 1).c_str()),
                     GameString(kPlanetShipListTexts, titles[i]));
    }
    const classCivilization* civ = GameView::Civ(g_currentPlayer);
    if (civ == nullptr) {
        return;
    }
    // With no population there is no meaningful average, so the text for not applicable is shown.
    // The formatted temporary lives until the end of the full call, which keeps its c_str pointer
    // usable.
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_1"), civ->GetPopulation() > 0
                                                               ? FormatText("%d%%", civ->GetAverageApproval()).c_str()
                                                               : GameString("Common", "NotApplicable"));
    // A negative count is raised to 0 before the cast; otherwise -1 would become 4294967295.
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_2"),
                 FormatMillions(static_cast<uint32_t>(std::max(civ->GetPopulation(), 0))).c_str());
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_3"),
                 FormatText("%d %s", civ->grossIncome, GameString("Common", "BCPerTurn")).c_str());
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_4"),
                 FormatText("%d %s", civ->totalExpenses, GameString("Common", "BCPerTurn")).c_str());
}

// Unlike the planet summary this one changes the model: it reaches the civilizations through
// GameActions to make them recount, then reads the results through GameView.
void CPlanetShipListWnd::ShowShipSummary() {
    const char* const filters[4] = {"ShowAll", "ShowMine", "ShowAliens", "ShowStarbases"};
    const char* const titles[4] = {"FleetSize", "Maintenance", "MilitaryRank", "NumStarbases"};
    for (int32_t i = 0; i < 4; ++i) {
        SetFieldText(GetObjId(kPlanetShipListFilters[i]), GameString(kPlanetShipListTexts, filters[i]));
        SetFieldText(GetObjId(FormatText("PlanetShip_List_Stat_Title_%d", i + 1).c_str()),
                     GameString(kPlanetShipListTexts, titles[i]));
    }
    // The figures are counted again before they show: the civilizations keep them.
    for (int32_t slot = 0; slot < kPlanetShipListCivSlots; ++slot) {
        classCivilization* counted = GameActions::Civ(slot);
        if (counted != nullptr && !counted->IsDead()) {
            counted->UpdateStatistics();
        }
    }
    // Ranking the player comes after the loop, when the living civilizations have brought their
    // statistics up to date.
    if (classCivilization* player = GameActions::Civ(g_currentPlayer)) {
        player->CountShipsByRole();
        player->RankStatistics();
    }
    const classCivilization* civ = GameView::Civ(g_currentPlayer);
    if (civ == nullptr) {
        return;
    }
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_1"), FormatText("%d", civ->GetNumTotalShips()).c_str());
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_2"), FormatText("%d", civ->CalcShipMaintenance()).c_str());
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_3"), FormatText("%d", civ->GetStatisticRank(0)).c_str());
    SetFieldText(GetObjId("PlanetShip_List_Stat_Value_4"), FormatText("%d", civ->GetNumStarbases(-1)).c_str());
}

// The order matters: the spinner is refilled for the mode, the rows are filled, then sorted, and
// the selection is restored last because sorting moves the rows. The window is created on first
// use.
void CPlanetShipListWnd::Refresh() {
    if (IsCreated() == 0) {
        Create();
    }
    if (const classCivilization* civ = GameView::Civ(g_currentPlayer)) {
        SetPictureFrame(GetObjId("PlanetShip_List_Stat_Image"), civ->Race().logo.c_str());
    }
    if (m_mode == kPlanetShipListPlanets || m_mode == kPlanetShipListShips) {
        const bool ships = m_mode == kPlanetShipListShips;
        if (ships) {
            ShowShipSummary();
        } else {
            ShowPlanetSummary();
        }
        if (m_spinner != nullptr) {
            m_spinner->Clear();
            for (const std::string& name : ships ? m_shipSortNames : m_planetSortNames) {
                m_spinner->AddTextItem(name.c_str(), 0);
            }
        }
        if (ships) {
            FillShips();
        } else {
            FillPlanets();
        }
        if (m_spinner != nullptr) {
            // The spinner reports the change (SpinnerStepped), which sorts the list.
            m_spinner->SetIndex(GetSortColumn());
        }
        // Sorting is also done directly, so the order does not depend on there being a spinner or
        // on SetIndex sending its event.
        SortList();
        RestoreSelection();
    }
    classEditFieldWin::Refresh();
}

// Latches the matching button, releases the other three and stores the group for the current mode.
// The first button in the array gives group 0, the next gives 1. A control matching none of them
// leaves the starting value 1, the own group, with no button latched.
void CPlanetShipListWnd::SelectFilter(uint32_t control) {
    int32_t group = 1;
    for (int32_t i = 0; i < 4; ++i) {
        const uint32_t id = GetObjId(kPlanetShipListFilters[i]);
        // Event codes carry 16 bits of the control id, so both sides are cut to 16 bits. The id
        // 0xFFFF is kept from matching.
        const bool match = (id & 0xFFFF) == (control & 0xFFFF) && id != 0xFFFF;
        if (match) {
            group = i;
        }
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            button->SetPushMode(0);
            button->SetLatched(match ? 1 : 0);
        }
    }
    if (m_mode == kPlanetShipListShips) {
        m_shipFilter = group;
    } else {
        m_planetFilter = group;
    }
    if (m_list != nullptr) {
        m_list->SetGroupFilter(group);
        // A different set of rows is now shown, so the old scroll position no longer fits.
        m_list->SetScrollPosition(0);
    }
}

// Sorts the rows with the comparison for the current mode, capturing the column by value. The
// casts give null for a row of the other kind, so the list must hold rows of the current mode,
// which SetMode ensures by clearing it.
void CPlanetShipListWnd::SortList() {
    if (m_list == nullptr) {
        return;
    }
    const bool ships = m_mode == kPlanetShipListShips;
    const int32_t column = GetSortColumn();
    // The list box sorts ascending with direction 1; the screen's direction 1 is descending.
    const int32_t listDirection = GetSortDirection() == 0 ? 1 : 0;
    if (ships) {
        m_list->SortEntries(
            [column](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
                return CompareShipRows(dynamic_cast<const CShipListEntry*>(&a), dynamic_cast<const CShipListEntry*>(&b),
                                       column);
            },
            listDirection);
    } else {
        m_list->SortEntries(
            [column](const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
                return ComparePlanetRows(dynamic_cast<const CPlanetListEntry*>(&a),
                                         dynamic_cast<const CPlanetListEntry*>(&b), column);
            },
            listDirection);
    }
    // Sorting changes the order of the entries; the layout then places them accordingly.
    m_list->Layout();
}

// Selects the remembered planet again if its row is listed and its group equals the active filter;
// otherwise the first entry is taken instead.
void CPlanetShipListWnd::RestorePlanetSelection() {
    if (m_list == nullptr) {
        return;
    }
    CPlanetListEntry* row = m_selectedPlanetId >= 0 && m_selectedPlanetId < static_cast<int32_t>(m_planetRows.size())
                                ? m_planetRows[static_cast<size_t>(m_selectedPlanetId)].get()
                                : nullptr;
    // Set around both branches, because OnEvent reacts to a selected row by picking its planet and
    // scrolling the map. With the mark set it just stores the id.
    m_restoringRow = true;
    if (row != nullptr && m_list->IndexOfEntry(row) >= 0 && row->GetGroup() == m_planetFilter) {
        m_list->SelectEntry(row, 1);
        m_list->ScrollToEntry(row);
    } else {
        // Cleared before the first entry is selected: a row event raised by that selection stores
        // its own id, which a later clear would wipe out.
        m_selectedPlanetId = -1;
        m_list->SelectFirstEntry();
    }
    m_restoringRow = false;
}

// Unlike the planet version there is no fallback to the first row. A ship whose row is unlisted or
// in another group is forgotten, and the selection is left empty.
void CPlanetShipListWnd::RestoreShipSelection() {
    if (m_list == nullptr || m_selectedShipId == -1) {
        return;
    }
    auto it = m_shipRows.find(m_selectedShipId);
    if (it == m_shipRows.end()) {
        return;
    }
    CShipListEntry* row = it->second.get();
    if (m_list->IndexOfEntry(row) >= 0 && row->GetGroup() == m_shipFilter) {
        m_restoringRow = true;
        m_list->SelectEntry(row, 1);
        m_list->ScrollToEntry(row);
        m_restoringRow = false;
    } else {
        m_selectedShipId = -1;
    }
}

void CPlanetShipListWnd::RestoreSelection() {
    if (m_mode == kPlanetShipListShips) {
        RestoreShipSelection();
    } else {
        RestorePlanetSelection();
    }
}

// Refreshes one row without refilling the list. In ship mode the planet's row is brought up to
// date but not listed; the next planet fill does that.
void CPlanetShipListWnd::UpdatePlanet(classPlanet* planet, bool full) {
    if (full || planet == nullptr) {
        Refresh();
        return;
    }
    if (IsCreated() == 0 || m_list == nullptr) {
        return;
    }
    const int32_t id = planet->GetId();
    // Has to be found out before PlanetRow, which creates the missing row and would make every
    // planet look known.
    const bool known =
        id >= 0 && id < static_cast<int32_t>(m_planetRows.size()) && m_planetRows[static_cast<size_t>(id)] != nullptr;
    CPlanetListEntry* row = PlanetRow(planet);
    if (row == nullptr) {
        return;
    }
    if (!known && m_mode == kPlanetShipListPlanets) {
        m_list->AppendEntry(row, PlanetGroup(*planet), 1);
    }
    row->SetPlanet(planet);
    if (m_mode == kPlanetShipListPlanets) {
        RestorePlanetSelection();
    }
}

// Brings one ship's row up to date and moves it to another group when needed, for example from 2
// to 1 when a foreign ship becomes the player's. The stored row is updated in planet mode too, but
// is not listed there.
void CPlanetShipListWnd::UpdateShip(classStarShip* ship, bool full) {
    if (full || ship == nullptr) {
        Refresh();
        return;
    }
    if (IsCreated() == 0 || m_list == nullptr) {
        return;
    }
    if (ship->GetOwner() != g_currentPlayer && ship->IsHiddenByFog() != 0) {
        DeleteShipRow(ship->GetId());
    } else {
        const int32_t group = ShipGroup(*ship);
        const bool known = HasShipRow(ship->GetId());
        CShipListEntry* row = ShipRow(ship);
        if (m_mode == kPlanetShipListShips) {
            // A known row need not be in the list, since a mode change empties the list and keeps
            // the rows. Such a row is appended, while a listed one just changes its group, so that
            // it is not entered twice.
            if (known && m_list->IndexOfEntry(row) >= 0) {
                m_list->SetEntryGroup(group, row);
            } else {
                m_list->AppendEntry(row, group, 1);
            }
        }
        row->SetShip(ship);
    }
    if (m_mode == kPlanetShipListShips) {
        RestoreShipSelection();
    }
}

void CPlanetShipListWnd::RemoveShip(const classStarShip* ship) {
    if (ship != nullptr) {
        DeleteShipRow(ship->GetId());
    }
}

// A null planet, as when a stored id no longer leads to one, changes neither the selection nor the
// map.
void CPlanetShipListWnd::SelectListedPlanet(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    SelectPlanet(planet);
    const Vec3& at = planet->GetPosition();
    MapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, true);
}

// The code holds the event kind in its upper 16 bits and the control in its lower 16: 0x00050012
// splits into kind 5 and control 0x12. Mouse movement and clicks are consumed here, and kinds not
// listed go to the base class.
int32_t CPlanetShipListWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = code >> 16;
    const uint32_t control = code & 0xFFFF;
    const auto is = [&](const char* name) { return control == (GetObjId(name) & 0xFFFF); };
    switch (kind) {
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case kPlanetRowActivatedEvent:
        m_selectedPlanetId = static_cast<int32_t>(p1);
        if (!m_restoringRow) {
            // The player's choice of a row selects its planet, as a click on it on the map does (its
            // panel below the map, the one place marked), and brings it into view.
            SelectListedPlanet(GameActions::Planet(m_selectedPlanetId));
        }
        return 1;
    case kShipRowActivatedEvent: {
        m_selectedShipId = static_cast<int32_t>(p1);
        // During a restore the ship stays null, so the id is stored without selecting anything on
        // the map.
        classStarShip* ship = m_restoringRow ? nullptr : GameActions::Ship(m_selectedShipId);
        if (ship != nullptr) {
            // A ship in orbit of a planet selects that planet. The cast gives null when the ship
            // orbits nothing or something else, and the ship itself is then selected.
            if (auto* planet = dynamic_cast<classPlanet*>(ship->GetOrbitObject())) {
                SelectListedPlanet(planet);
            } else {
                // As a command: its sound, its panel, the map brought to it.
                SelectShip(ship, true, true);
            }
        }
        return 1;
    }
    case wevent::ButtonClicked:
        if (is("PlanetShip_List_Planet_Button")) {
            SetMode(kPlanetShipListPlanets, true);
        } else if (is("PlanetShip_List_Ship_Button")) {
            SetMode(kPlanetShipListShips, true);
        } else if (is("PlanetShip_List_Search_Button")) {
            if (m_mode == kPlanetShipListShips) {
                AskSearchShip();
            } else {
                AskSearchPlanet();
            }
        } else if (is("PlanetShip_List_Close_Button")) {
            Hide(1);
        } else {
            // A button that is none of the four above is taken for a filter button, so a new
            // button on this screen needs its own branch before this one.
            SelectFilter(control);
            RestoreSelection();
        }
        return 1;
    case wevent::SpinnerDisplayClicked: {
        // The reference picks the current mode's direction, so reversing the ships' order leaves
        // the planets' order alone.
        int32_t& direction = m_mode == kPlanetShipListShips ? m_shipSortDirection : m_planetSortDirection;
        direction = direction == 0 ? 1 : 0;
        SortList();
        RestoreSelection();
        return 1;
    }
    case wevent::SpinnerStepped:
        if (m_list != nullptr) {
            int32_t& column = m_mode == kPlanetShipListShips ? m_shipSortColumn : m_planetSortColumn;
            const int32_t limit = m_mode == kPlanetShipListShips ? kShipSortColumns : kPlanetSortColumns;
            // p1 carries the spinner's index. It is held between 0 and the last column, because
            // the column goes straight to the row comparison and to the spinner at the next
            // refresh.
            column = std::clamp(static_cast<int32_t>(p1), 0, limit - 1);
            SortList();
            RestoreSelection();
        }
        return 1;
    default:
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    }
}
