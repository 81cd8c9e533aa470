// What an improvement gives, written into a summary row: its type icon, maintenance, ability, the
// fifteen statistics of its record and the district bonus of its tile, at most five lines, in red
// brackets while an agent stops it. The improvement summary adds the values up; the technology
// details popup shows the same rows for the improvements a technology allows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CPlanetImpDBRecord;
class CSummaryEntryWnd;
class IPlanetImprovement;
class IPlanetSurface;
class classPlanet;

// One statistic of an improvement record: its record key, icon file, label and unit keys (of the
// colony screen's texts; no unit for the ship speed) and the total it adds to.
struct ImprovementStatistic {
    const char* key;
    const char* icon;
    const char* label;
    const char* unit;
};
// The fifteen, in the order they are shown: industry, research and food, then the twelve bonus
// percentages (the index of a bonus in ImprovementSummaryTotals::bonuses is its index here less 3).
std::span<const ImprovementStatistic> ImprovementStatistics();

constexpr int32_t kSummaryAbilities = 38;
constexpr int32_t kSummaryBonuses = 12;

struct ImprovementSummaryTotals {
    int32_t maintenance = 0;
    std::array<int32_t, kSummaryAbilities> abilities{};
    int32_t industry = 0;
    int32_t research = 0;
    int32_t food = 0;
    std::array<int32_t, kSummaryBonuses> bonuses{};

    // Ability totals past the table are ignored.
    void AddAbility(int32_t ability, int32_t amount);
};

// ".\Gfx\Improvements\" and the file: where the statistic, type and totals icons are.
std::string SummaryIcon(const char* file);
// The colony screen's unit key of an ability: sensors, logistics, else a percentage.
const char* AbilityUnitKey(int32_t ability);
// The colony screen's label of an ability ("Ability<n>").
std::string AbilityLabel(int32_t ability);

// The icon file of an ability 0-37 (the generic one outside); the planet environments' icons are
// among the overlays.
std::string AbilityIconPath(int32_t ability);

// "%+ld%s" when the unit is the colony screen's "Percent" text, otherwise "%+ld %s".
std::string FormatSignedValue(int64_t value, const char* unitText);

// Fills the row's type icon and value lines for an improvement record on a planet (surface and
// improvement may be null: then no district bonus line). What it gives goes into totals when
// given: not the values an agent stops, always the maintenance and the district bonus.
void FillImprovementSummaryEntry(CSummaryEntryWnd* entry, IPlanetSurface* surface, CPlanetImpDBRecord* record,
                                 IPlanetImprovement* improvement, classPlanet* planet, bool agentMark,
                                 ImprovementSummaryTotals* totals);

// The first colony's record: known by its internal name "InitialColony", or by the shown name
// "Initial Colony" of older rules.
bool IsFirstColonyRecord(CPlanetImpDBRecord* record);

// Whether the planet's colony is among its owner's five most populous (all of them when there are
// fewer than six).
bool IsAmongFiveLargestColonies(const classPlanet* planet);
