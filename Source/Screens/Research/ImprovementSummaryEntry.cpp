// The value lines of an improvement's summary row and the totals they add to.
#include "Screens/Research/ImprovementSummaryEntry.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Research/SummaryEntryWnd.h"
#include "Screens/Research/TechAbilityIcons.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {
// Fills one row describing what an improvement gives on a planet and adds the figures to running
// totals. FillImprovementSummaryEntry drives it: it reads the database record, turns values into
// an icon, a signed text and a label, and puts them in consecutive slots in the order maintenance,
// ability, statistics, district bonus. The lookup helpers map a statistic or district code to its
// texts and to the total it belongs to. While an agent is at work, the ability and statistics stay
// visible but are left out of the totals. The two colony checks at the end serve only to waive
// maintenance.
constexpr const char* kSummaryIconFolder = ".\\Gfx\\Improvements\\";
constexpr size_t kLargestColonies = 5;

// The order matters, because StatisticTotal picks the total from a row's position. Rows 0 to 2 are
// flat amounts and rows 3 to 14 go to bonuses[0] to bonuses[11]. One more row needs
// kSummaryBonuses raised with it, and moving a row can make kMoraleBonus or kPrestigeBonus point
// at another bonus.
constexpr ImprovementStatistic kStatistics[] = {
    {"Industry", "ImpStat_Manufacturing.png", "BuildMenuIndustryLabel", "ManufacturingUnit"},
    {"Research", "ImpStat_Research.png", "BuildMenuResearchLabel", "ResearchUnit"},
    {"Food", "ImpStat_FoodProduction.png", "BuildMenuFoodLabel", "FoodProductionPointsUnit"},
    {"ManufactureBonus", "ImpStat_Manufacturing.png", "BuildMenuManufacturingBonusLabel", "Percent"},
    {"MoraleBonus", "ImpStat_Morale.png", "BuildMenuMoraleBonusLabel", "Percent"},
    {"EconomicBonus", "ImpStat_Economics.png", "BuildMenuEconomicBonusLabel", "Percent"},
    {"PrestigeBonus", "ImpStat_Influence.png", "BuildMenuPrestigeBonusLabel", "Percent"},
    {"PlanetaryDefenseBonus", "ImpStat_Defense.png", "BuildMenuPlanetaryDefenseBonusLabel", "Percent"},
    {"StarshipQualityBonus", "ImpStat_StarshipQuality.png", "BuildMenuStarshipQualityBonusLabel", "Percent"},
    {"StarshipHPBonus", "ImpStat_HitPoints.png", "BuildMenuStarshipHPBonusLabel", "Percent"},
    {"ResearchBonus", "ImpStat_Research.png", "BuildMenuResearchBonusLabel", "Percent"},
    {"ResistBonus", "ImpStat_Resistance.png", "BuildMenuResistanceBonusLabel", "Percent"},
    {"ShipSpeedBonus", "ImpStat_ShipSpeedBonus.png", "BuildMenuShipSpeedBonusLabel", nullptr},
    {"PopulationGrowthBonus", "ImpStat_PopulationGrowth.png", "BuildMenuPopulationBonusLabel", "Percent"},
    {"FoodProductionBonus", "ImpStat_FoodProduction.png", "BuildMenuFoodProductionBonusLabel", "Percent"},
};

std::string SummaryText(const char* key) {
    return GameString("PlanetWnd", key);
}

// A field that cannot be read counts as 0, so callers treat a missing value and a zero alike.
// Where 0 is itself a meaningful value, as with AbilityType, TryGetInt is asked directly instead.
int32_t SummaryRecordInt(CPlanetImpDBRecord* record, const char* key) {
    int32_t value = 0;
    return record->TryGetInt(key, value) ? value : 0;
}

// Abilities shown by name only: the planet environments and the special ability.
bool AbilityShownByName(int32_t ability) {
    return IsEnvironmentAbility(ability) || ability == 37;
}

// A district bonus kind: its label, the record values it multiplies (the second when the first is
// 0), its unit, whether it is a percentage and the total it adds to.
enum class DistrictTotalKind : uint8_t { Research, Food, Industry, Morale, Prestige };
struct DistrictBonusRow {
    const char* label;
    const char* base;
    const char* fallback;
    const char* unit;
    bool percent;
    DistrictTotalKind total;
};

// Several codes share one kind: 1, 6 and 9 are all research. The rows are static, so the returned
// pointer stays valid after the call, and an unlisted code gives null, on which the caller writes
// no line.
const DistrictBonusRow* DistrictBonusFor(int32_t code) {
    static constexpr DistrictBonusRow kResearch{"BonusResearch", "ResearchBonus", "Research",
                                                "ResearchUnit",  false,           DistrictTotalKind::Research};
    static constexpr DistrictBonusRow kFood{"BonusFoodProduction",      "Food", nullptr,
                                            "FoodProductionPointsUnit", false,  DistrictTotalKind::Food};
    static constexpr DistrictBonusRow kIndustry{
        "BonusManufacturing", "ManufactureBonus", "Industry", "ManufacturingUnit", false, DistrictTotalKind::Industry};
    static constexpr DistrictBonusRow kApproval{"BonusApproval", "MoraleBonus", nullptr,
                                                "Percent",       true,          DistrictTotalKind::Morale};
    static constexpr DistrictBonusRow kInfluence{"BonusInfluence",           "PrestigeBonus", nullptr, "Percent", true,
                                                 DistrictTotalKind::Prestige};
    switch (code) {
    case 1:
    case 6:
    case 9:
        return &kResearch;
    case 2:
    case 7:
        return &kFood;
    case 3:
    case 8:
    case 10:
        return &kIndustry;
    case 4:
        return &kApproval;
    case 5:
        return &kInfluence;
    default:
        return nullptr;
    }
}

// The bonus percentages in the statistics' order: morale is the second, prestige the fourth.
constexpr size_t kMoraleBonus = 1;
// PrestigeBonus is row 6 of kStatistics, and 6 less the three flat amounts is 3; MoraleBonus in
// row 4 gives 1 the same way.
constexpr size_t kPrestigeBonus = 3;

// Returns a reference so the caller can add in place. Prestige leaves the switch and takes the
// final return, so there is a result on every path.
int32_t& DistrictTotal(ImprovementSummaryTotals& totals, DistrictTotalKind kind) {
    switch (kind) {
    case DistrictTotalKind::Research:
        return totals.research;
    case DistrictTotalKind::Food:
        return totals.food;
    case DistrictTotalKind::Industry:
        return totals.industry;
    case DistrictTotalKind::Morale:
        return totals.bonuses[kMoraleBonus];
    case DistrictTotalKind::Prestige:
        break;
    }
    return totals.bonuses[kPrestigeBonus];
}

// The index must be a row of kStatistics, as there is no range test here. Row 14, the last, gives
// bonuses[11], the last element.
int32_t* StatisticTotal(ImprovementSummaryTotals& totals, size_t index) {
    switch (index) {
    case 0:
        return &totals.industry;
    case 1:
        return &totals.research;
    case 2:
        return &totals.food;
    default:
        return &totals.bonuses[index - 3];
    }
}
} // namespace

std::string SummaryIcon(const char* file) {
    return std::string(kSummaryIconFolder) + file;
}

const char* AbilityUnitKey(int32_t ability) {
    return ability == 14 ? "SensorUnit" : ability == 28 ? "LogisticsUnit" : "Percent";
}

std::string AbilityLabel(int32_t ability) {
    std::string key;
    FormatString(key, "Ability%lu", static_cast<uint32_t>(ability));
    return SummaryText(key.c_str());
}

std::span<const ImprovementStatistic> ImprovementStatistics() {
    return kStatistics;
}

std::string AbilityIconPath(int32_t ability) {
    const AbilityPresentation* look = GetAbilityPresentation(ability);
    if (look == nullptr) {
        return SummaryIcon("ImpStat_Generic.png");
    }
    return IsEnvironmentAbility(ability) ? std::string(".\\gfx\\Overlays\\") + look->icon : SummaryIcon(look->icon);
}

void ImprovementSummaryTotals::AddAbility(int32_t ability, int32_t amount) {
    // The test keeps the index inside the array, so 37 is the highest ability counted. The row can
    // still show an ability outside it, because the caller draws the line before it adds the
    // amount.
    if (ability >= 0 && ability < kSummaryAbilities) {
        abilities[static_cast<size_t>(ability)] += amount;
    }
}

// The unit arrives as finished text, not as a key, so a percentage is recognised by comparing it
// with the game's own Percent text. If that text is "%", a value of 5 gives "+5%". Other units
// follow a space, and that space stays even when the unit is null or empty.
std::string FormatSignedValue(int64_t value, const char* unitText) {
    const std::string percent = SummaryText("Percent");
    std::string out;
    if (unitText != nullptr && percent == unitText) {
        FormatString(out, "%+ld%s", value, unitText);
    } else {
        FormatString(out, "%+ld %s", value, unitText != nullptr ? unitText : "");
    }
    return out;
}

void FillImprovementSummaryEntry(CSummaryEntryWnd* entry, IPlanetSurface* surface, CPlanetImpDBRecord* record,
                                 IPlanetImprovement* improvement, classPlanet* planet, bool agentMark,
                                 ImprovementSummaryTotals* totals) {
    if (entry == nullptr || record == nullptr || planet == nullptr) {
        return;
    }
    ImprovementSummaryTotals ignored;
    // With no totals given the sums go to a local that is thrown away, so the additions below need
    // no null test.
    ImprovementSummaryTotals& sums = totals != nullptr ? *totals : ignored;
    // The next free slot. It advances only when a line is written, so skipped values leave no gap
    // in the row.
    int32_t line = 0;

    // The type icon, or the one-per-planet mark.
    switch (record->GetType()) {
    case 1:
        entry->SetIcon6(SummaryIcon("ImpType_SuperProject.png").c_str(), SummaryText("ImpTypeSuperProject").c_str());
        break;
    case 2:
        entry->SetIcon6(SummaryIcon("ImpType_GalacticAchievement.png").c_str(),
                        SummaryText("ImpTypeGalacticAchievement").c_str());
        break;
    case 3:
        entry->SetIcon6(SummaryIcon("ImpType_TradeGood.png").c_str(), SummaryText("ImpTypeTradeGood").c_str());
        break;
    default:
        // Reached only for records of no special type, so a super project limited to one per
        // planet still shows its own type icon. With another limit the row's icon is not touched.
        if (SummaryRecordInt(record, "PlacementLimit") == 1) {
            entry->SetIcon6(SummaryIcon("ImpType_OnePerPlanet.png").c_str(),
                            SummaryText("ImpTypeOnePerPlanet").c_str());
        }
        break;
    }

    // Maintenance, which an agent does not stop; a good empire's first colony on one of its five
    // largest worlds costs nothing.
    const classCivilization* owner = GameView::Civ(planet->GetOwner());
    if (owner != nullptr) {
        // The ranking of colonies comes last because it copies and sorts a list; the two cheaper
        // tests usually settle the matter before it is needed.
        const bool free =
            owner->GetAlignment(false) == 0 && IsFirstColonyRecord(record) && IsAmongFiveLargestColonies(planet);
        const int32_t maintenance = SummaryRecordInt(record, "Maintenance");
        // Waived maintenance is dropped from both the row and the total, so the two stay in step.
        // A planet without an owning civilization gets no maintenance line either.
        if (!free && maintenance != 0) {
            entry->SetValueSlot(line++, SummaryIcon("ImpStat_Maintenance.png").c_str(),
                                FormatSignedValue(maintenance, GameString("Common", "bc")).c_str(),
                                SummaryText("BuildMenuMaintLabel").c_str(), false);
            sums.maintenance += maintenance;
        }
    }

    // The ability.
    int32_t ability = 0;
    const int32_t amount = SummaryRecordInt(record, "AbilityAmount");
    // Ability 0 is a valid number, so the success of the read decides whether there is an ability,
    // not its value. The amount must be non-zero even for abilities shown by name, whose line
    // never prints it.
    if (record->TryGetInt("AbilityType", ability) && amount != 0) {
        const std::string label = AbilityLabel(ability);
        const std::string value = AbilityShownByName(ability)
                                      ? label
                                      : FormatSignedValue(amount, SummaryText(AbilityUnitKey(ability)).c_str());
        entry->SetValueSlot(line++, AbilityIconPath(ability).c_str(), value.c_str(), label.c_str(), agentMark);
        // A stopped ability keeps its line, passed on with the mark, but must not raise the
        // totals.
        if (!agentMark) {
            sums.AddAbility(ability, amount);
        }
    }

    // The fifteen statistics.
    for (size_t i = 0; i < std::size(kStatistics); ++i) {
        const ImprovementStatistic& statistic = kStatistics[i];
        const int32_t value = SummaryRecordInt(record, statistic.key);
        if (value == 0) {
            continue;
        }
        // Ship speed has no unit, and the empty string stands in for the null key that SummaryText
        // must not be given.
        const std::string unit = statistic.unit != nullptr ? SummaryText(statistic.unit) : std::string();
        entry->SetValueSlot(line++, SummaryIcon(statistic.icon).c_str(), FormatSignedValue(value, unit.c_str()).c_str(),
                            SummaryText(statistic.label).c_str(), agentMark);
        if (!agentMark) {
            *StatisticTotal(sums, i) += value;
        }
    }

    // The district bonus of the improvement's tile, counted whatever an agent does.
    if (surface == nullptr || improvement == nullptr) {
        return;
    }
    const SurfacePos tile = improvement->GetPosition();
    const DistrictBonusRow* row = DistrictBonusFor(surface->GetDistrictBonus(tile.x, tile.y));
    const int32_t multiplier = static_cast<int32_t>(surface->GetDistrictBonusMultiplier(tile.x, tile.y));
    // A tile with an unknown bonus or a multiplier below 1 gets no line. A multiplier of exactly 1
    // passes and shows a gain of zero.
    if (row == nullptr || multiplier < 1) {
        return;
    }
    int32_t base = SummaryRecordInt(record, row->base);
    // A record with ResearchBonus 0 and Research 4 uses the 4. When both are 0 the line is still
    // written, with a gain of 0.
    if (base == 0 && row->fallback != nullptr) {
        base = SummaryRecordInt(record, row->fallback);
    }
    // The record's value already counts once, so only the extra multiples are the gain: multiplier
    // 3 on a base of 4 shows +8. Percentage kinds show the multiplier's own gain instead, so
    // multiplier 2 shows +100 whatever the base.
    const int32_t bonus = (multiplier - 1) * (row->percent ? 100 : base);
    // The total takes the multiplied base for percentage kinds too: MoraleBonus 25 with multiplier
    // 2 adds 25, although the line reads +100.
    DistrictTotal(sums, row->total) += (multiplier - 1) * base;
    const std::string unit = SummaryText(row->unit);
    std::string value;
    FormatString(value, row->percent ? "%+ld%s" : "%+ld %s", bonus, unit.c_str());
    std::string tooltip;
    // The tooltip gives the gain relative to the base, so multiplier 3 reads +200%. The doubled
    // percent sign prints a single one.
    FormatString(tooltip, "%s %+ld%%", SummaryText(row->label).c_str(), (multiplier - 1) * 100);
    entry->SetValueSlot(line++, surface->GetDistrictBonusImage(tile.x, tile.y).c_str(), value.c_str(), tooltip.c_str(),
                        false);
}

bool IsFirstColonyRecord(CPlanetImpDBRecord* record) {
    if (record == nullptr) {
        return false;
    }
    std::string name;
    std::string internal;
    record->TryGetString("S_Name", name);
    record->TryGetString("S_InternalName", internal);
    // The internal name must match exactly, while the shown name is compared without regard to
    // case. An empty name matches neither.
    return internal == "InitialColony" || strcasecmp(name.c_str(), "Initial Colony") == 0;
}

// A planet without a colony is never among them, nor is any planet while there is no galaxy.
bool IsAmongFiveLargestColonies(const classPlanet* planet) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classColony* own = planet != nullptr ? planet->GetColony() : nullptr;
    if (galaxy == nullptr || own == nullptr) {
        return false;
    }
    // The pointers are copied so that sorting does not disturb the galaxy's own order.
    std::vector<const classColony*> colonies;
    for (const classColony* colony : galaxy->colonies) {
        if (colony != nullptr && colony->owner == planet->GetOwner()) {
            colonies.push_back(colony);
        }
    }
    // Largest first. The stable sort leaves equal populations in the galaxy's order, so with 9, 8,
    // 7, 6, 5, 5 the earlier of the two fives takes the fifth place, and the answer is the same on
    // each call.
    std::stable_sort(colonies.begin(), colonies.end(),
                     [](const classColony* a, const classColony* b) { return a->population > b->population; });
    // Limiting the range to the shorter of the list and five keeps the end iterator valid for an
    // owner with fewer colonies. The search then compares pointers, not populations.
    const auto last = colonies.begin() + static_cast<std::ptrdiff_t>(std::min(colonies.size(), kLargestColonies));
    return std::find(colonies.begin(), last, own) != last;
}
