// The ship report's statistics of ships and starbases.
#include "Screens/Ships/ShipReportStatistics.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/StarbaseAbilityText.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>

namespace {
const char* const kReportTexts = "ShipReportWnd";

// Crew and mass constants for one hull size class: the crew before any additions, the cap on the
// total, and the multiplier applied to the model's volume.
struct HullRow {
    int32_t crewBase;
    int32_t crewLimit;
    float massFactor;
};
// Indexed by hull size class 0 to 6. The eighth row is the fallback for any other value and
// repeats the figures of class 0, so a new class must go before it and the index check in
// HullRowOf must move with it.
constexpr HullRow kHullRows[] = {{1, 2, 0.1f},         {3, 5, 0.1f},         {20, 30, 0.5f},       {220, 400, 10.0f},
                                 {1200, 2000, 100.0f}, {3000, 5000, 200.0f}, {1400, 2000, 100.0f}, {1, 2, 0.1f}};

// Maps each class outside 0 to 6, negative ones included, to row 7, so the table is never read out
// of bounds. Class 3 gives {220, 400, 10.0f}; class 9 gives {1, 2, 0.1f}.
const HullRow& HullRowOf(int32_t hullSizeClass) {
    const bool inTable = hullSizeClass >= 0 && hullSizeClass <= 6;
    return kHullRows[inTable ? hullSizeClass : 7];
}

// A negative owner is not looked up and gives null, which the callers print as an empty
// civilization name.
const classCivilization* ReportCivilization(const classStarShip& ship) {
    return ship.GetOwner() >= 0 ? GameView::Civ(ship.GetOwner()) : nullptr;
}

// A carried population (troops, colonists) in the game's population format, whole millions.
std::string ShipReportPopulationText(int32_t count) {
    // The clamp must come before the cast: -1 converted to unsigned would read as 4294967295.
    return FormatMillionsPrecision(static_cast<uint32_t>(std::max(count, 0)), 0);
}

// The display order is beam, missile, mass, while the getters number them 1, 2 and 0. Callers
// therefore pass the results for 1, 2, 0 in that order.
std::string ThreeClasses(int32_t beam, int32_t missile, int32_t mass) {
    return FormatText("%ld / %ld / %ld", beam, missile, mass);
}
} // namespace

// Both upper branches print millions and differ only in decimals: 2500000 gives "2.5" and 250000
// gives "0.250", each followed by the Million text. The limits are exclusive, so exactly 1000 is
// still printed in full as "1000.0".
void FormatMass(std::string& text, float mass) {
    if (mass > 1000000.0f) {
        text = FormatText("%.1f %s", static_cast<double>(mass) * 0.000001, GameString(kReportTexts, "Million"));
    } else if (mass > 1000.0f) {
        text = FormatText("%.3f %s", static_cast<double>(mass) * 0.000001, GameString(kReportTexts, "Million"));
    } else {
        text = FormatText("%.1f", static_cast<double>(mass));
    }
}

int32_t GetCrewBase(int32_t hullSizeClass) {
    return HullRowOf(hullSizeClass).crewBase;
}

int32_t GetCrewLimit(int32_t hullSizeClass) {
    return HullRowOf(hullSizeClass).crewLimit;
}

float GetMassFactor(int32_t hullSizeClass) {
    return HullRowOf(hullSizeClass).massFactor;
}

// Length comes from the z extent and width from x; y counts only towards the volume behind the
// mass. With hull class 2, extents 2, 1, 4 and scale 1, the mass is 8 * 0.5 * 0.5 = 2, divided by
// kShipReportModelScale. The result never drops below 1.
ShipReportMeasures MeasureShipModel(int32_t hullSizeClass, float ex, float ey, float ez, float scale) {
    ShipReportMeasures measures;
    measures.length = ez * scale * kShipReportModelScale;
    measures.width = ex * scale * kShipReportModelScale;
    measures.mass = std::max(ex * ey * ez * GetMassFactor(hullSizeClass) * scale * 0.5f / kShipReportModelScale, 1.0f);
    return measures;
}

// A base of 750000 plus 100000 for each fitted module: five modules give 1250000.
float StarbaseReportMass(int32_t fittedModules) {
    return std::max(static_cast<float>(fittedModules) * 100000.0f + 750000.0f, 1.0f);
}

// Starts from the hull's base crew, adds two per point of attack and defense and a fixed extra per
// ability, then caps the sum. For hull class 2 with attack 3 and defense 1, 20 + 6 + 2 = 28; being
// able to trade makes it 31, which the cap cuts to 30.
int32_t ComputeShipCrew(classStarShip& ship) {
    const int32_t hull = ship.GetHullSizeClass();
    int32_t crew = GetCrewBase(hull) + 2 * ship.GetAttack(-1) + 2 * ship.GetDefense(-1);
    crew += ship.IsSpaceTruck() ? 3 : 0;
    crew += ship.CanConstructStarbase() ? 4 : 0;
    crew += ship.CanTrade() ? 3 : 0;
    return std::min(crew, GetCrewLimit(hull));
}

// Fills the twelve values by fixed position, so the order here must match the titles they are
// shown under. On false nothing has been written.
bool BuildShipStatValues(classStarShip& ship, const ShipReportMeasures& measures, ShipReportValues& values) {
    // The design's values are read below: a ship without one gets none.
    const classShipTypes* design = ship.GetDesign();
    if (design == nullptr) {
        return false;
    }
    const classCivilization* civ = ReportCivilization(ship);
    values[0] = civ != nullptr ? civ->displayName : "";
    values[1] = design->GetDisplayName();
    // The cast drops the fraction instead of rounding: 149.9 shows as 149.
    values[2] = FormatText("%ld %s", static_cast<int32_t>(measures.length), GameString(kReportTexts, "LengthUnit"));
    values[3] = FormatText("%ld %s", static_cast<int32_t>(measures.width), GameString(kReportTexts, "LengthUnit"));
    std::string mass;
    FormatMass(mass, measures.mass);
    values[4] = FormatText("%s %s", mass.c_str(), GameString(kReportTexts, "MassUnit"));
    values[5] = FormatText("%ld %s", design->currentStats.speed, GameString("StarportWnd", "ParsecsPerWeek"));
    values[6] = FormatText("%ld %s", design->GetTotalRange(), GameString("StarportWnd", "ParsecsAbbreviation"));
    values[7] = ThreeClasses(static_cast<int32_t>(design->GetAttack(1)), static_cast<int32_t>(design->GetAttack(2)),
                             static_cast<int32_t>(design->GetAttack(0)));
    values[8] = ThreeClasses(static_cast<int32_t>(design->GetDefense(1)), static_cast<int32_t>(design->GetDefense(2)),
                             static_cast<int32_t>(design->GetDefense(0)));
    const int32_t crew = ComputeShipCrew(ship);
    const char* crewWord = GameString(kReportTexts, "Crew");
    // Troops and colonists are both read from nCargo, so the ability decides the word. Invading is
    // tested first and wins for a ship that can do both.
    if (ship.CanInvade()) {
        values[9] = FormatText("%ld %s/%s %s", crew, crewWord, ShipReportPopulationText(ship.nCargo).c_str(),
                               GameString("ShipContextWnd", "Troops"));
    } else if (ship.CanColonize()) {
        values[9] = FormatText("%ld %s/%s %s", crew, crewWord, ShipReportPopulationText(ship.nCargo).c_str(),
                               GameString("ShipContextWnd", "Colonists"));
    } else {
        values[9] = FormatText("%ld %s", crew, crewWord);
    }
    values[10] = FormatText("%ld / %ld", ship.UpdateHitPoints(), design->currentStats.hitPoints);
    values[11] = FormatText("%ld %s", design->currentStats.cost, GameString("Units", "Money"));
    return true;
}

// Works in two passes: cost, hit points and speed come from the fleet's own members, while size,
// mass, crew and the name list come from the measured ships in shown. A member absent from shown
// adds nothing to the second group.
bool BuildFleetStatValues(CFleet& fleet, const std::vector<FleetMemberMeasures>& shown, ShipReportValues& values,
                          std::string& memberList) {
    const classCivilization* civ = ReportCivilization(fleet);
    float length = 0.0f;
    float width = 0.0f;
    float mass = 0.0f;
    int32_t crew = 0;
    int32_t cost = 0;
    // -1 means no design has been read yet; it is raised to 0 before printing if that never
    // changes.
    int32_t speed = -1;
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    uint32_t count = 0;
    for (classStarShip* member : fleet.GetMembers()) {
        if (member == nullptr) {
            continue;
        }
        ++count;
        cost += member->GetCost();
        hitPoints += member->UpdateHitPoints();
        maxHitPoints += member->CalcMaxHitPoints();
        if (const classShipTypes* design = member->GetDesign()) {
            // Keeps the slowest design's speed: 4, 2 and 3 leave 2. Members without a design do
            // not take part.
            speed = speed < 0 ? design->currentStats.speed : std::min(speed, design->currentStats.speed);
        }
    }
    memberList = std::string(GameString("ShipDetailsWnd", "ShipsInFleet")) + "\n";
    for (const FleetMemberMeasures& member : shown) {
        if (member.ship == nullptr) {
            continue;
        }
        // Length and width are those of the largest single ship, mass is the sum: ships 120 and 80
        // long give a length of 120, not 200.
        length = std::max(length, member.measures.length);
        width = std::max(width, member.measures.width);
        mass += member.measures.mass;
        crew += ComputeShipCrew(*member.ship);
        memberList += member.ship->GetName() + "\n";
    }
    values[0] = civ != nullptr ? civ->displayName : "";
    values[1] = FormatText("%lu", count);
    values[2] = FormatText("%ld %s", static_cast<int32_t>(length), GameString(kReportTexts, "LengthUnit"));
    values[3] = FormatText("%ld %s", static_cast<int32_t>(width), GameString(kReportTexts, "LengthUnit"));
    std::string massText;
    FormatMass(massText, mass);
    values[4] = FormatText("%s %s", massText.c_str(), GameString(kReportTexts, "MassUnit"));
    values[5] = FormatText("%ld %s", fleet.GetTotalMoves(), GameString("StarportWnd", "ParsecsPerWeek"));
    values[6] = FormatText("%ld %s", std::max(speed, 0), GameString("StarportWnd", "ParsecsAbbreviation"));
    values[7] = ThreeClasses(fleet.GetAttack(1), fleet.GetAttack(2), fleet.GetAttack(0));
    values[8] = ThreeClasses(fleet.GetDefense(1), fleet.GetDefense(2), fleet.GetDefense(0));
    const char* crewWord = GameString(kReportTexts, "Crew");
    if (fleet.CanInvade()) {
        values[9] = FormatText("%ld %s + %ld %s", crew, crewWord, fleet.GetTotalTroops(),
                               GameString("ShipContextWnd", "Troops"));
    } else if (fleet.CanColonize()) {
        values[9] = FormatText("%ld %s + %ld %s", crew, crewWord, fleet.GetTotalColonists(),
                               GameString("ShipContextWnd", "Colonists"));
    } else {
        values[9] = FormatText("%ld %s", crew, crewWord);
    }
    values[10] = FormatText("%ld / %ld", hitPoints, maxHitPoints);
    values[11] = FormatText("%ld %s", cost, GameString("Units", "Money"));
    return true;
}

// Uses its own layout of the twelve values: mass, sensor range and modules sit in 2 to 4, and the
// starbase's own combat figures in 5 and 6 are followed by its assist figures in 7 and 8. Returns
// false, with nothing written, when there is no starbase record.
bool BuildStarbaseStatValues(classStarShip& starbase, float mass, ShipReportValues& values) {
    classStarbase* record = starbase.GetStarbase();
    if (record == nullptr) {
        return false;
    }
    // Indexed directly by nType, so the order matters and the range check below must grow with the
    // list.
    static const char* const kTypeKeys[] = {"MilitaryStarbase", "EconomyStarbase", "CultureStarbase",
                                            "MiningStarbase",   "TerrorStar",      "AscensionStarbase"};
    const classCivilization* civ = ReportCivilization(starbase);
    const int32_t fitted = record->CountModules();
    // The total is what is fitted plus what can still be built: 3 fitted and 5 buildable show as
    // "3 / 8".
    const int32_t total = fitted + record->CountBuildableModules(true);
    values[0] = civ != nullptr ? civ->displayName : "";
    if (record->nType >= 0 && record->nType <= 5) {
        values[1] = GameString("StarbaseWnd", kTypeKeys[record->nType]);
    } else {
        // A type outside the table shows the design's name, or nothing without a design.
        values[1] = starbase.GetDesign() != nullptr ? starbase.GetDesign()->GetName() : "";
    }
    std::string massText;
    FormatMass(massText, mass);
    values[2] = FormatText("%s %s", massText.c_str(), GameString(kReportTexts, "MassUnit"));
    values[3] = FormatText("%ld %s", starbase.GetSensorRange(), GameString("StarbaseDetailsWnd", "SpeedUnit"));
    values[4] = FormatText("%ld / %ld %s", fitted, total, GameString(kReportTexts, "QVModules"));
    values[5] = ThreeClasses(starbase.GetAttack(1), starbase.GetAttack(2), starbase.GetAttack(0));
    values[6] = ThreeClasses(starbase.GetDefense(1), starbase.GetDefense(2), starbase.GetDefense(0));
    values[7] =
        ThreeClasses(static_cast<int32_t>(record->GetAttackAssist(1)), static_cast<int32_t>(record->GetAttackAssist(2)),
                     static_cast<int32_t>(record->GetAttackAssist(0)));
    values[8] = ThreeClasses(static_cast<int32_t>(record->GetDefenseAssist(1)),
                             static_cast<int32_t>(record->GetDefenseAssist(2)),
                             static_cast<int32_t>(record->GetDefenseAssist(0)));
    // Unlike a ship's crew this has no hull base or cap: attack 10 and defense 4 give 12500 + 3400
    // + 1500 = 17400, and an unarmed starbase still has 1500.
    values[9] = FormatText("%ld %s", 1250 * starbase.GetAttack(-1) + 850 * starbase.GetDefense(-1) + 1500,
                           GameString(kReportTexts, "Crew"));
    values[10] = FormatText("%ld / %ld", starbase.UpdateHitPoints(), starbase.CalcMaxHitPoints());
    values[11] = FormatText("%ld %s", starbase.GetCost(), GameString("Units", "Money"));
    return true;
}

// The text always starts with the module heading, which is also all that is returned when the
// record or the galaxy is not available.
std::string DescribeStarbaseForReport(classStarShip& starbase) {
    std::string text = std::string(GameString(kReportTexts, "QVStat5")) + "\n";
    classStarbase* record = starbase.GetStarbase();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (record == nullptr || galaxy == nullptr) {
        return text;
    }
    // Walks the galaxy's module list and picks out those the starbase has, so the lines follow
    // that list's order. The unchecked cast relies on each node being a classStarbaseModule.
    for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr; node = node->GetNext()) {
        const auto* module = static_cast<const classStarbaseModule*>(node);
        if (record->HasModule(module->nID)) {
            text += "+ " + module->szName + "\n";
        }
    }
    const std::string abilities = DescribeStarbaseAbilities(&starbase);
    // The bonuses heading is added only when there is text to put under it.
    if (!abilities.empty()) {
        text += std::string(GameString(kReportTexts, "QVBonuses")) + "\n" + abilities + "\n";
    }
    return text;
}
