// The text cards the screens show for a design, a ship, a fleet, a starbase, an improvement and
// a political party.
#include "Galaxy/Galaxy.h"
#include "Galaxy/InfoTextLines.h"

#include "Foundation/FormatString.h"

#include <map>
#include <strings.h>
#include "Galaxy/GalaxyModule.h"
#include "Core/GameTexts.h"
#include "Rules/InfoCardSources.h"
#include "Rules/PoliticalParty.h"
#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Rules/ShipTypes.h"

namespace {

// Composes info cards line by line from game texts and rule values. The design card takes its last
// lines from the ability text, the improvement card runs through a table of rows, and the party
// card walks the ability numbers. The methods treat the caller's string differently: the two
// design methods clear it even for a null design, the improvement card replaces it, and the party
// text is appended to it. For a null improvement or party the string stays as it was.
constexpr const char* kImprovementLine = "%s %d %s\n";

// The key reads the value from the improvement's rules, the label comes from the "Improvements"
// texts and the unit from the "PlanetWnd" texts.
struct ImprovementRow {
    const char* key;
    const char* label;
    const char* unit;
};
// The card shows its rows in this order. A further value needs just another row here, provided
// both of its texts exist.
constexpr ImprovementRow kImprovementRows[] = {
    {"Industry", "IndustryLabel", "ManufacturingUnit"},
    {"Research", "ResearchLabel", "ResearchUnit"},
    {"Food", "FoodLabel", "FoodProductionPointsUnit"},
    {"ManufactureBonus", "ManufacturingBonusLabel", "Percent"},
    {"MoraleBonus", "MoraleBonusLabel", "Percent"},
    {"EconomicBonus", "EconomicBonusLabel", "Percent"},
    {"PrestigeBonus", "PrestigeBonusLabel", "InfluencePointsUnit"},
    {"PlanetaryDefenseBonus", "PlanetaryDefenseBonusLabel", "Percent"},
    {"StarshipQualityBonus", "StarshipQualityBonusLabel", "Percent"},
    {"StarshipHPBonus", "StarshipHPBonusLabel", "Percent"},
    {"ResearchBonus", "ResearchBonusLabel", "Percent"},
    {"ResistBonus", "ResistBonusLabel", "Percent"},
};

} // namespace

void classGalaxy::DesignAbilityText(std::string& text, const classShipTypes* design) const {
    text.clear();
    if (design == nullptr) {
        return;
    }
    AppendAbilities(text, design->currentStats.abilityFlags, design->currentStats.driverStrength);
}

void classGalaxy::DesignInfoText(std::string& text, const classShipTypes* design) {
    text.clear();
    if (design == nullptr) {
        return;
    }
    const ShipDesignStats& stats = design->currentStats;
    text = design->displayName + "\n\n";
    AppendStat(text, "string_cost", stats.cost);
    AppendStat(text, "Maintenance", design->GetMaintenance());
    AppendStat(text, "string_TotalAttack", static_cast<int32_t>(design->GetAttack(-1)));
    AppendStat(text, "string_TotalDefense", static_cast<int32_t>(design->GetDefense(-1)));
    AppendStat(text, "string_Hitpoints", stats.hitPoints);
    AppendStat(text, "string_Speed", stats.speed);
    AppendRange(text, design->GetTotalRange());
    AppendStat(text, "Sensor", stats.sensorRange);
    AppendStat(text, "Logistics", design->logistics);
    std::string abilities;
    // DesignAbilityText clears the string it is given, so it gets one of its own; handing it the
    // card would wipe the lines above.
    DesignAbilityText(abilities, design);
    text += abilities;
}

void classGalaxy::ImprovementInfoText(std::string& text, const IImprovementRules* improvement) {
    if (improvement == nullptr) {
        return;
    }
    // The empty default lets an improvement without a description start directly with its figures,
    // without blank lines.
    text = improvement->GetText("S_Description", "");
    if (!text.empty()) {
        text += "\n\n";
    }
    // The currency unit the module keeps from start-up (read from the texts before that).
    const std::string unit = CreditsUnitText().empty() ? GameString("GalaxySetup", "bc") : CreditsUnitText();
    // Maintenance and cost appear even when they are 0, unlike the rows that follow.
    AppendInfoLine(text, kImprovementLine, GameString("Improvements", "MaintenanceLabel"), improvement->GetMaintenance(), unit);
    AppendInfoLine(text, kImprovementLine, GameString("Improvements", "CostLabel"), improvement->GetCost(), unit);
    for (const ImprovementRow& row : kImprovementRows) {
        int32_t value = improvement->GetIntValue(row.key, 0);
        // Only zero hides a row; a negative value is a penalty and is shown.
        if (value != 0) {
            AppendInfoLine(text, kImprovementLine, GameString("Improvements", row.label), value,
                   GameString("PlanetWnd", row.unit));
        }
    }
    // The amount decides whether there is an ability line at all. The type only picks its text:
    // type 7 looks up "Ability7".
    int32_t amount = improvement->GetAbilityAmount();
    if (amount != 0) {
        std::string abilityKey = FormatText("Ability%lu", improvement->GetIntValue("AbilityType", 0));
        AppendInfoLine(text, "%s: %d %s\n", GameString("Abilities", abilityKey.c_str()), amount,
               GameString("PlanetWnd", "Percent"));
    }
}

// The bonus number is also the number of its text. A bonus of 10 at index 4 looks up "Ability4"
// and adds that text followed by ": +10"; the sign is printed for gains too.
void classGalaxy::BuildPartyAbilityText(std::string& text, const classPoliticalPartyType* party) const {
    if (party == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kPartyAbilityCount; ++i) {
        int32_t value = party->GetBonus(i);
        if (value == 0) {
            continue;
        }
        std::string key = "Ability" + std::to_string(i);
        std::string line;
        FormatString(line, "%s: %+ld\n", GameString("Abilities", key.c_str()), value);
        text += line;
    }
}

namespace {

} // namespace

