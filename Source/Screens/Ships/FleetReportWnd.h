// The fleet report: the summary of a battle between two fleets. A verdict seen from the human
// player, each side's owner and fleet, thirteen rows of figures side by side and each side's lost
// ships. The figures are counted from the battle log when the fleets are set; the report keeps
// the fleets and the lost ships by object id, so a fleet that the battle's end disbanded is found
// missing instead of read after it is gone.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Shell/LayoutPopup.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classStarShip;

struct FleetReportStats {
    int32_t shotsFired = 0;
    int32_t damageInflicted = 0;
    int32_t shipsLost = 0;
    int32_t soldiersLost = 0;
    int32_t initialHitPoints = 0;
    int32_t currentHitPoints = 0;
    int32_t maximumHitPoints = 0;
    int32_t bonusHitPoints = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t starbaseAttack = 0;
    int32_t starbaseDefence = 0;
};

// One row of the report's table: a label and the two sides' values.
class CFleetReportEntryWnd : public CCustomListBoxEntry {
public:
    CFleetReportEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CFleetReportEntryWnd() override;
    void SetColumns(const std::string& label, const std::string& first, const std::string& second);
};

// One lost ship of a side's grid: its thumbnail; the entry's data is the ship's object id.
class CFleetReportShipsEntryWnd : public CCustomListBoxEntry {
public:
    CFleetReportShipsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CFleetReportShipsEntryWnd() override;
    void SetPicture(const std::string& name);
};

class CFleetReportWnd : public CLayoutPopup {
public:
    static constexpr int32_t kRows = 13;

    explicit CFleetReportWnd(MWin* parent);
    ~CFleetReportWnd() override;

    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Counts both sides' figures from the battle log; a missing fleet clears them and the grids.
    void SetFleets(classStarShip* first, classStarShip* second);
    // Forgets the fleets and the figures (the battle's end disbands and removes ships).
    void Clear();

    const FleetReportStats& GetStats(int32_t side) const { return side == 1 ? m_stats[0] : m_stats[1]; }
    classStarShip* GetFleet(int32_t side) const;
    CCustomListBox* GetTable() const { return m_table; }
    CCustomListBox* GetGrid(int32_t side) const { return side == 1 ? m_grids[0] : m_grids[1]; }
    std::string GetTitle() const;

private:
    void BuildLayout() override;
    void AddLostShip(int32_t side, classStarShip* ship);
    void ShowSideHeader(int32_t side);

    std::array<int32_t, 2> m_fleetIds{-1, -1};
    std::array<FleetReportStats, 2> m_stats{};
    CCustomListBox* m_table = nullptr;
    std::array<CCustomListBox*, 2> m_grids{};
    std::vector<EditFieldDef> m_rowLayouts;
    std::vector<EditFieldDef> m_shipLayouts;
    ClickTable m_clicks;
};

// The one fleet report, null before it is made.
CFleetReportWnd* GetFleetReportScreen();
// Sets the report to the two fleets (when both are given) and shows it over the fleet battle
// screen; with prepare only it is filled and stays hidden. Without the battle screen shown, the
// report is queued as popup kind 31.
void ShowFleetReport(classStarShip* first, classStarShip* second, bool prepareOnly);
// Hides the report and gives the battle its pause state back.
void CloseFleetReport();
