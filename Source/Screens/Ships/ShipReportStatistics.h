// The ship report's statistics of one ship or starbase: the mass text, the crew, mass and hull
// tables by hull size class, and the twelve values the report shows. The report screen writes them
// into its labels and values; the measures of the model (length, width, mass) come from its model
// view, and keep 10 when there is no model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classCivilization;
class CFleet;
class classStarShip;

// Lengths shown are model extents times the model's display scale times this.
constexpr float kShipReportModelScale = 6.66666f;

// Above 1,000,000: "%.1f" millions; above 1000: "%.3f" millions; else "%.1f" of the mass itself.
void FormatMass(std::string& text, float mass);
// By hull size class (0 tiny .. 5 gigantic, 6 cargo; anything else as the last row).
int32_t GetCrewBase(int32_t hullSizeClass);
int32_t GetCrewLimit(int32_t hullSizeClass);
float GetMassFactor(int32_t hullSizeClass);

// The measures of a model: its extents at its display scale.
struct ShipReportMeasures {
    float length = 10.0f;
    float width = 10.0f;
    float mass = 10.0f;
};
// A ship's measures from its model's extents (x, y, z) and display scale.
ShipReportMeasures MeasureShipModel(int32_t hullSizeClass, float ex, float ey, float ez, float scale);
// A starbase's mass from its fitted modules.
float StarbaseReportMass(int32_t fittedModules);

// The crew of a ship: the hull's base, two per point of attack and of defence, and the truck,
// constructor and trade crews, held to the hull's limit.
int32_t ComputeShipCrew(classStarShip& ship);

using ShipReportValues = std::array<std::string, 12>;
// The twelve values of an ordinary ship; false (nothing written) for a ship without a design.
bool BuildShipStatValues(classStarShip& ship, const ShipReportMeasures& measures, ShipReportValues& values);
// A fleet member shown in the fleet's model, with the measures of its graphic.
struct FleetMemberMeasures {
    classStarShip* ship = nullptr;
    ShipReportMeasures measures;
};
// The twelve values of a fleet: the number of members and their summed cost; the largest length
// and width and the summed mass and crew of the members shown in the model; the moves, slowest
// speed, attack, defence, troops or colonists and hit points of the fleet. The names of the members
// shown, one a line, go to the list.
bool BuildFleetStatValues(CFleet& fleet, const std::vector<FleetMemberMeasures>& shown, ShipReportValues& values,
                          std::string& memberList);
// The twelve values of a starbase; false for a ship without a starbase record.
bool BuildStarbaseStatValues(classStarShip& starbase, float mass, ShipReportValues& values);
// The starbase's description: its fitted modules, one "+ name" line each.
std::string DescribeStarbaseForReport(classStarShip& starbase);
