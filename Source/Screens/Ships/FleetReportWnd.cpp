// The fleet report and its two entry kinds.
#include "Screens/Ships/FleetReportWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Screens/Ships/FleetCombatWnd.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/PopupManager.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <cmath>

namespace {
// Turns a battle log into two sets of figures and two grids of lost ships, then lays them out as a
// table under a verdict. SetFleets does the counting into m_stats and the grids. Refresh formats
// what is stored there and may run repeatedly without recounting. ShowFleetReport is the way in
// and picks between silent filling, a queued popup and direct display over the battle. Showing the
// report pauses the battle screen if there is one, so closing has to go through CloseFleetReport,
// which resumes it.
CFleetReportWnd* g_fleetReport = nullptr;

const char* const kFleetReportTexts = "FleetReportWnd";
// Log kinds the report does not count.
constexpr int32_t kFirstCountedLogKind = 2;

const char* ReportText(const char* key) {
    return GameString(kFleetReportTexts, key);
}

// A destroyed ship that the galaxy still holds is treated like one that is gone, so callers need a
// single null test. The ids of -1 that SetFleets and Clear store end here as null too.
classStarShip* ReportShipById(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || id < 0) {
        return nullptr;
    }
    classStarShip* ship = galaxy->FindShip(id);
    return ship != nullptr && !ship->IsDestroyed() ? ship : nullptr;
}

// Adds the parts before cutting the fraction: 0.6, 0.6 and 0.6 give 1, while cutting them one by
// one would give 0.
int32_t SumOfAssistance(const std::array<float, 3>& parts) {
    return static_cast<int32_t>(std::trunc(parts[0] + parts[1] + parts[2]));
}

// Mixes values kept from the battle's start with live ones, so the moment of the call matters. A
// start maximum of 100 with 30 damage gives 70 initial hit points. The maximum shown is also the
// one from the start, while current hit points, attack and defence are read now.
FleetReportStats SnapshotOf(classStarShip* fleet) {
    FleetReportStats s;
    s.initialHitPoints = fleet->nBattleStartMaxHitPoints - fleet->nBattleStartDamage;
    s.currentHitPoints = fleet->nHitPoints;
    s.maximumHitPoints = fleet->nBattleStartMaxHitPoints;
    s.bonusHitPoints = fleet->nHitPointBonus;
    s.attack = fleet->GetAttack(-1);
    s.defence = fleet->GetDefense(-1);
    s.starbaseAttack = SumOfAssistance(fleet->GetStarbaseAttackAssist());
    s.starbaseDefence = SumOfAssistance(fleet->GetStarbaseDefenseAssist());
    return s;
}
} // namespace

// The report passes its m_rowLayouts to these rows and m_shipLayouts to the ship entries. The two
// caches must stay apart because the two kinds load different packages.
CFleetReportEntryWnd::CFleetReportEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("FleetReportEntryWnd");
    LoadPackage(*this, "screens\\FleetReportEntryWnd.dxpack", "FleetReport_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

CFleetReportEntryWnd::~CFleetReportEntryWnd() = default;

void CFleetReportEntryWnd::SetColumns(const std::string& label, const std::string& first, const std::string& second) {
    SetFieldText(GetObjId("FleetReport_Entry_Collum_Title_1"), label.c_str());
    SetFieldText(GetObjId("FleetReport_Entry_Collum_Title_2"), first.c_str());
    SetFieldText(GetObjId("FleetReport_Entry_Collum_Title_3"), second.c_str());
}

CFleetReportShipsEntryWnd::CFleetReportShipsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("FleetCombatShipsEntryWnd");
    LoadPackage(*this, "screens\\FleetReportShipsEntryWnd.dxpack", "FleetCombat_Ships_Entry_Back",
                {.cache = layoutCache});
    SetFieldDisabled(GetObjId("FleetCombat_Ships_Entry_Picture"), 1, 1);
}

CFleetReportShipsEntryWnd::~CFleetReportShipsEntryWnd() = default;

void CFleetReportShipsEntryWnd::SetPicture(const std::string& name) {
    SetPictureFrameTexture(GetObjId("FleetCombat_Ships_Entry_Picture"), name.c_str(), nullptr, 1, 1);
}

CFleetReportWnd* GetFleetReportScreen() {
    return g_fleetReport;
}

// Registers itself at once, so GetFleetReportScreen finds the report before its layout exists. The
// lists stay null until Show or SetFleets calls Create.
CFleetReportWnd::CFleetReportWnd(MWin* parent) : CLayoutPopup(parent) {
    g_fleetReport = this;
    SetName("FleetReportWnd");
    Hide(1);
}

CFleetReportWnd::~CFleetReportWnd() {
    // If another report has registered itself in the meantime, its registration must survive the
    // end of this one.
    if (g_fleetReport == this) {
        g_fleetReport = nullptr;
    }
}

void CFleetReportWnd::BuildLayout() {
    LoadPackage(*this, "screens\\FleetReportWnd.dxpack", nullptr, {.tooltips = 1});
    m_clicks.Resolve(*this, {{"FleetReport_Close_Button", [] { CloseFleetReport(); }}});
    if (MWin* container = FindByName("FleetReport_Container")) {
        // The size runs from this window's own origin to the container's far corner, so an offset
        // of the container is included.
        const WindowRect r = container->GetRect();
        SetSize(static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom));
    }
    SetFieldText(GetObjId("FleetReport_Fleet_Table_Stat_Title"), ReportText("CombatStats"));
    SetFieldText(GetObjId("FleetReport_Close_Button"), ReportText("CloseBtn"));
    SetFieldText(GetObjId("FleetReport_Ships_Title_1"), ReportText("ShipsLost"));
    SetFieldText(GetObjId("FleetReport_Ships_Title_2"), ReportText("ShipsLost"));
    // A control that is absent or of another type leaves a null pointer here, which is why the
    // code that uses the lists tests them first.
    m_table = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetReport_Fleet_Table_List_Back")));
    m_grids[0] = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetReport_Ships_Grid_Back_1")));
    m_grids[1] = dynamic_cast<CCustomListBox*>(GetField(GetObjId("FleetReport_Ships_Grid_Back_2")));
    for (MWin* list : {static_cast<MWin*>(m_table), static_cast<MWin*>(m_grids[0]), static_cast<MWin*>(m_grids[1])}) {
        if (list != nullptr) {
            list->ComputeBounds();
        }
    }
}

// Fills the table after the window is shown and pauses the battle here, so the popup route and the
// direct route both get the pause if they show the report through this method.
void CFleetReportWnd::Show() {
    if (!m_created) {
        Create();
    }
    classEditFieldWin::Show();
    Refresh();
    if (CFleetCombatWnd* battle = GetFleetCombatScreen()) {
        battle->PauseBattle();
    }
}

// Side 1 is the first fleet and any other number the second, as in GetGrid and GetStats. The id is
// looked up on each call, so a fleet found once may be null the next time.
classStarShip* CFleetReportWnd::GetFleet(int32_t side) const {
    return ReportShipById(m_fleetIds[side == 1 ? 0 : 1]);
}

// Works before the layout is built, since the lists are tested. With the ids at -1 GetTitle falls
// back to the draw text.
void CFleetReportWnd::Clear() {
    m_fleetIds = {-1, -1};
    m_stats = {};
    for (CCustomListBox* grid : m_grids) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
    if (m_table != nullptr) {
        m_table->RemoveAllEntries();
    }
}

// The side is the one that lost the ship, not the one that shot it. A null ship is skipped, so the
// grid can hold fewer entries than shipsLost says.
void CFleetReportWnd::AddLostShip(int32_t side, classStarShip* ship) {
    CCustomListBox* grid = GetGrid(side);
    if (grid == nullptr || ship == nullptr) {
        return;
    }
    auto* entry = new CFleetReportShipsEntryWnd(grid, &m_shipLayouts);
    entry->SetPicture(EnsureShipThumbnail(ship));
    entry->SetEntryData(ship->GetId());
    entry->SetFieldToolTip(entry->GetObjId("FleetCombat_Ships_Entry_Picture"), ship->GetName().c_str());
    grid->AppendEntry(entry, 0, 1);
}

void CFleetReportWnd::SetFleets(classStarShip* first, classStarShip* second) {
    // The grids come from the layout. Without this step AddLostShip would find no grid and drop
    // the lost ships while the figures still counted them.
    if (!m_created) {
        Create();
    }
    m_fleetIds = {first != nullptr ? first->GetId() : -1, second != nullptr ? second->GetId() : -1};
    // The loop below adds to the figures, so a second call for the same battle would double them
    // without this reset.
    m_stats = {};
    for (CCustomListBox* grid : m_grids) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
    if (first == nullptr || second == nullptr) {
        return;
    }
    // The totals of a fleet are brought up to date before the snapshots read them. The cast relies
    // on the IsFleet test, as a lone ship can be passed as a side.
    for (classStarShip* fleet : {first, second}) {
        if (fleet->IsFleet()) {
            static_cast<CFleet*>(fleet)->RecalcStats();
        }
    }
    m_stats[0] = SnapshotOf(first);
    m_stats[1] = SnapshotOf(second);
    // One log is read, the first fleet's unless it is empty, so a shot recorded with both fleets
    // is not counted twice.
    const std::vector<BattleLogEntry>& log =
        first->GetBattleLogCount() > 0 ? first->GetBattleLog() : second->GetBattleLog();
    const int32_t sideOneOwner = first->GetOwner();
    // Walks from the newest entry to the oldest. The sums do not depend on it, but the grids list
    // the latest losses first.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->kind < kFirstCountedLogKind) {
            continue;
        }
        // The shooter's owner decides the side, and an entry without a shooter falls to side two.
        // If side one deals 12 damage and destroys a ship with a cargo of 5, m_stats[0] gains one
        // shot and 12 damage, m_stats[1] gains one lost ship and 5 soldiers, and the ship goes
        // into grid 2.
        const bool sideOne = it->shooter != nullptr && it->shooter->GetOwner() == sideOneOwner;
        FleetReportStats& shooter = m_stats[sideOne ? 0 : 1];
        FleetReportStats& loser = m_stats[sideOne ? 1 : 0];
        shooter.shotsFired += 1;
        shooter.damageInflicted += it->damage;
        if (it->targetDestroyed != 0) {
            loser.shipsLost += 1;
            loser.soldiersLost += it->target != nullptr ? it->target->nCargo : 0;
            AddLostShip(sideOne ? 2 : 1, it->target);
        }
    }
}

// The side number is also the suffix of the control names, so 1 and 2 are the usable values. When
// the fleet is no longer found, the header keeps what it showed before.
void CFleetReportWnd::ShowSideHeader(int32_t side) {
    classStarShip* fleet = GetFleet(side);
    if (fleet == nullptr) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy != nullptr ? galaxy->GetCivilization(fleet->GetOwner()) : nullptr;
    const std::string n = std::to_string(side);
    SetFieldText(GetObjId(("FleetReport_Fleet_Name_Title_" + n).c_str()),
                 civ != nullptr ? civ->displayName.c_str() : "");
    SetFieldText(GetObjId(("FleetReport_Collum_Name_Title_" + n).c_str()), fleet->GetName().c_str());
    const char* logo = civ != nullptr ? civ->Race().logo.c_str() : "";
    SetPictureFrame(GetObjId(("FleetReport_Fleet_Logo_Image_" + n).c_str()), logo);
    SetPictureFrame(GetObjId(("FleetReport_Collum_Name_Image_" + n).c_str()), logo);
}

std::string CFleetReportWnd::GetTitle() const {
    classStarShip* first = GetFleet(1);
    classStarShip* second = GetFleet(2);
    if (first == nullptr || second == nullptr) {
        return ReportText("Draw");
    }
    const int32_t h1 = first->nHitPoints;
    const int32_t h2 = second->nHitPoints;
    // A side wins when it has hit points left and the other has none: 40 against 0 is a win for
    // the first, while 40 against 10 or 0 against 0 is a draw. The live hit points are used, not
    // the snapshot.
    classStarShip* winner = h1 > 0 && h2 < 1 ? first : h2 > 0 && h1 < 1 ? second : nullptr;
    if (winner == nullptr) {
        return ReportText("Draw");
    }
    return ReportText(winner->GetOwner() == g_currentPlayer ? "Victory" : "Defeat");
}

void CFleetReportWnd::Refresh() {
    if (m_table != nullptr) {
        // The rows are rebuilt from nothing, otherwise a second refresh would append them again.
        // The grids of lost ships are left alone because SetFleets fills them.
        m_table->RemoveAllEntries();
        ShowSideHeader(1);
        ShowSideHeader(2);
        const char* hp = GameString("Units", "HPUnit");
        const auto withUnit = [](int32_t value, const char* unit) { return FormatText("%d %s", value, unit); };
        const auto alone = [](int32_t value) { return FormatText("%d", value); };
        const FleetReportStats& a = m_stats[0];
        const FleetReportStats& b = m_stats[1];
        // The first string of a row is a text key, looked up when the row is made. Damage received
        // is the other side's damage inflicted, so it has no counter of its own. kRows must match
        // the number of rows: too few initialisers would compile and leave blank rows at the end.
        const std::array<std::array<std::string, 3>, kRows> rows = {{
            {"DamageInflicted", withUnit(a.damageInflicted, hp), withUnit(b.damageInflicted, hp)},
            {"DamageReceived", withUnit(b.damageInflicted, hp), withUnit(a.damageInflicted, hp)},
            {"ShipsLost", alone(a.shipsLost), alone(b.shipsLost)},
            {"CrewLost", withUnit(a.soldiersLost, GameString("Units", "Soldiers")),
             withUnit(b.soldiersLost, GameString("Units", "Soldiers"))},
            {"ShotsFired", withUnit(a.shotsFired, ReportText("Shots")), withUnit(b.shotsFired, ReportText("Shots"))},
            {"InitHP", withUnit(a.initialHitPoints, hp), withUnit(b.initialHitPoints, hp)},
            {"CurrHP", withUnit(a.currentHitPoints, hp), withUnit(b.currentHitPoints, hp)},
            {"MaxHP", withUnit(a.maximumHitPoints, hp), withUnit(b.maximumHitPoints, hp)},
            {"BonusHP", withUnit(a.bonusHitPoints, hp), withUnit(b.bonusHitPoints, hp)},
            {"Attack", alone(a.attack), alone(b.attack)},
            {"StarbaseAttack", alone(a.starbaseAttack), alone(b.starbaseAttack)},
            {"Defense", alone(a.defence), alone(b.defence)},
            {"StarbaseDefense", alone(a.starbaseDefence), alone(b.starbaseDefence)},
        }};
        for (const auto& row : rows) {
            auto* entry = new CFleetReportEntryWnd(m_table, &m_rowLayouts);
            entry->SetColumns(ReportText(row[0].c_str()), row[1], row[2]);
            m_table->AppendEntry(entry, 0, 1);
        }
    }
    SetFieldText(GetObjId("FleetReport_Title"), GetTitle().c_str());
}

// A button click counts as handled even when the click table has no action for it.
int32_t CFleetReportWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (StopsAtScreen(kind)) {
        return 1;
    }
    if (kind != wevent::ButtonClicked) {
        return 0;
    }
    m_clicks.Dispatch(code);
    return 1;
}

// The report window must already exist on each route, including the popup one.
void ShowFleetReport(classStarShip* first, classStarShip* second, bool prepareOnly) {
    CFleetReportWnd* report = GetFleetReportScreen();
    if (report == nullptr) {
        return;
    }
    CFleetCombatWnd* battle = GetFleetCombatScreen();
    if (prepareOnly) {
        // Filled for the battle about to be shown; it stays hidden.
        if (first != nullptr && second != nullptr) {
            report->SetFleets(first, second);
        }
        return;
    }
    // With no visible battle screen to lie over, the two ships travel in the request and the
    // report is not filled here.
    if (battle == nullptr || battle->IsHiddenInTree() != 0) {
        if (PopupManager* popups = GetPopupManager()) {
            PopupRequest request;
            request.Ship = first;
            request.SecondShip = second;
            popups->Add(kPopupFleetReport, request);
        }
        return;
    }
    report->SetPopup(1);
    // When a fleet is missing, the report appears with the figures it was last given, such as
    // those from an earlier prepare call.
    if (first != nullptr && second != nullptr) {
        report->SetFleets(first, second);
    }
    report->Show();
}

// Resumes the battle even if there is no report, so the pause made in Show cannot outlast it.
void CloseFleetReport() {
    if (CFleetReportWnd* report = GetFleetReportScreen()) {
        report->Hide(1);
    }
    if (CFleetCombatWnd* battle = GetFleetCombatScreen()) {
        battle->ResumeBattle();
    }
}
