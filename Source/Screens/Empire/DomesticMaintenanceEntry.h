// One upkeep row of the leases page's maintenance list: a ship, or an improvement with its
// planet, kept by their IDs.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CDomesticMaintenanceEntry : public CCustomListBoxEntry {
public:
    CDomesticMaintenanceEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CDomesticMaintenanceEntry() override = default;

    // A ship with its thumbnail picture (none when picture is null or empty).
    void SetShip(const char* name, int32_t shipId, int32_t upkeep, const char* picture = nullptr);
    // The improvement on tile (column, row) of the planet.
    void SetImprovement(const char* name, const char* planetName, int32_t planetId, const char* icon, int32_t upkeep,
                        int32_t column = -1, int32_t row = -1);
    int32_t GetUpkeep() const { return m_upkeep; }
    int32_t GetShipId() const { return m_shipId; }
    int32_t GetPlanetId() const { return m_planetId; }
    int32_t GetTileColumn() const { return m_column; }
    int32_t GetTileRow() const { return m_row; }
    const std::string& GetImprovementName() const { return m_improvementName; }

private:
    int32_t m_upkeep = 0;
    int32_t m_shipId = -1;
    int32_t m_planetId = -1;
    int32_t m_column = -1;
    int32_t m_row = -1;
    std::string m_improvementName;
};
