// The statistics rows of a design.
#include "Screens/Research/ShipDesignStatRows.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/ShipTypes.h"

// Builds the six labelled lines of a design's statistics: labels and units are looked up through
// GameString, and the values come from currentStats or, for maintenance and range, from the
// design's own methods.
std::vector<std::string> ShipDesignStatRows(const classShipTypes& design) {
    const ShipDesignStats& stats = design.currentStats;
    auto row = [](const char* key, const std::string& value) {
        return FormatText("%s %s", GameString("GameScrStrings", key), value);
    };
    // The order here is the order of the rows. The range is divided by 15 and keeps one decimal,
    // so 100 reads 6.7.
    return {
        row("string_Hitpoints", FormatText("%ld %s", stats.hitPoints, GameString("Units", "HPUnit"))),
        row("string_cost", FormatText("%ld %s", stats.cost, GameString("GalaxySetup", "bc"))),
        row("Maintenance", FormatText("%ld %s", design.GetMaintenance(), GameString("GalaxySetup", "bc"))),
        row("string_Speed", FormatText("%ld %s", stats.speed, GameString("StarportWnd", "ParsecsPerWeek"))),
        row("Range", FormatText("%.1f %s", static_cast<double>(design.GetTotalRange()) / 15.0,
                                GameString("Units", "RangeUnit"))),
        row("Sensor", FormatText("%ld %s", stats.sensorRange, GameString("Units", "SensorUnit"))),
    };
}
