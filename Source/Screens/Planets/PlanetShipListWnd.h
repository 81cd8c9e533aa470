// The planets and ships list, the main screen's side panel mode 1: every planet the player can
// see (planet mode) or every ship, fleet and starbase the player owns or sees (ship mode), with
// filter buttons (all, own, foreign, unowned or starbases), a sort column spinner whose text
// reverses the direction, four summary figures of the player's empire, and rows that select
// their planet or ship on the map. Rows are kept by the screen across refreshes and know their
// object only by id.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CPlanetListEntry;
class CShipListEntry;
class SpinnerWin;
class classPlanet;
class classStarShip;

constexpr int32_t kPlanetShipListPlanets = 0;
constexpr int32_t kPlanetShipListShips = 1;
constexpr int32_t kPlanetShipListMaxPlanets = 5000;

class CPlanetShipListWnd;
// The list the shell made (the last one constructed and not yet destroyed), else null.
CPlanetShipListWnd* GetPlanetShipList();

class CPlanetShipListWnd : public classEditFieldWin {
public:
    explicit CPlanetShipListWnd(MWin* parent);
    ~CPlanetShipListWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetMode(int32_t mode, bool refresh);
    int32_t GetMode() const { return m_mode; }
    // One planet's row (a full refresh with full set or a null planet).
    void UpdatePlanet(classPlanet* planet, bool full);
    // One ship's row (a full refresh with full set or a null ship); a foreign ship hidden by fog
    // loses its row.
    void UpdateShip(classStarShip* ship, bool full);
    void RemoveShip(const classStarShip* ship);
    void ReleaseAllRows();

    CCustomListBox* GetList() const { return m_list; }
    SpinnerWin* GetSortSpinner() const { return m_spinner; }
    int32_t GetSortColumn() const { return m_mode == kPlanetShipListShips ? m_shipSortColumn : m_planetSortColumn; }
    int32_t GetSortDirection() const {
        return m_mode == kPlanetShipListShips ? m_shipSortDirection : m_planetSortDirection;
    }
    int32_t GetFilterGroup() const { return m_mode == kPlanetShipListShips ? m_shipFilter : m_planetFilter; }
    int32_t GetSelectedPlanetId() const { return m_selectedPlanetId; }
    int32_t GetSelectedShipId() const { return m_selectedShipId; }
    bool HasShipRow(int32_t shipId) const { return m_shipRows.count(shipId) != 0; }

private:
    void LoadListLayout();
    void FillPlanets();
    void FillShips();
    void FinishFill();
    void SelectFilter(uint32_t control);
    void SortList();
    void RestorePlanetSelection();
    void RestoreShipSelection();
    void RestoreSelection();
    // A row's planet becomes the map's selection, its panel shown and the map brought to it.
    void SelectListedPlanet(classPlanet* planet);
    void ShowPlanetSummary();
    void ShowShipSummary();
    CPlanetListEntry* PlanetRow(const classPlanet* planet);
    CShipListEntry* ShipRow(const classStarShip* ship);
    void DeleteShipRow(int32_t shipId);
    int32_t PlanetGroup(const classPlanet& planet) const;
    int32_t ShipGroup(const classStarShip& ship) const;

    int32_t m_mode = kPlanetShipListPlanets;
    CCustomListBox* m_list = nullptr;
    SpinnerWin* m_spinner = nullptr;
    std::vector<std::unique_ptr<CPlanetListEntry>> m_planetRows;
    std::map<int32_t, std::unique_ptr<CShipListEntry>> m_shipRows;
    std::vector<EditFieldDef> m_planetRowLayout;
    std::vector<EditFieldDef> m_shipRowLayout;
    std::vector<std::string> m_planetSortNames;
    std::vector<std::string> m_shipSortNames;
    int32_t m_planetSortColumn = 0;
    int32_t m_planetSortDirection = 1;
    int32_t m_shipSortColumn = 0;
    int32_t m_shipSortDirection = 1;
    int32_t m_planetFilter = 0;
    int32_t m_shipFilter = 0;
    int32_t m_selectedPlanetId = -1;
    // Set while a refresh selects the remembered row again, which is no choice of the player's: its
    // planet or ship is not picked on the map again.
    bool m_restoringRow = false;
    int32_t m_selectedShipId = -1;
};
