// The text cards the screens show for a design, a ship, a fleet, a starbase, an improvement and
// a political party.
#include "Galaxy/Galaxy.h"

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

struct AbilityLine {
    uint32_t flag;
    const char* key;
};
// The order of the ability list (survey comes after monster).
constexpr AbilityLine kAbilityLines[] = {
    {ShipAbility::Colonize, "ShipAbilityColonize"},
    {ShipAbility::Trade, "ShipAbilityTrade"},
    {ShipAbility::Troops, "ShipAbilityTroops"},
    {ShipAbility::Stealth, "ShipAbilityStealth"},
    {ShipAbility::DetectStealth, "ShipAbilityDetStealth"},
    {ShipAbility::ConstructStarbase, "ShipAbilityConstructStarbase"},
    {ShipAbility::Docking, "ShipAbilityDockShips"},
    {ShipAbility::Attack, "ShipAbilityAttack"},
    {ShipAbility::Detonate, "ShipAbilityDetonate"},
    {ShipAbility::Bombard, "ShipAbilityBombard"},
    {ShipAbility::Missile, "ShipAbilityMissile"},
    {ShipAbility::Vampire, "ShipAbilityVampire"},
    {ShipAbility::Heal, "ShipAbilityHeal"},
    {ShipAbility::Wraith, "ShipAbilityWraith"},
    {ShipAbility::AntiWraith, "ShipAbilityAntiWraith"},
    {ShipAbility::Starbase, "ShipAbilityStarbase"},
    {ShipAbility::Fleet, "ShipAbilityFleet"},
    {ShipAbility::Monster, "ShipAbilityMonster"},
    {ShipAbility::Survey, "ShipAbilitySurvey"},
    {ShipAbility::SpaceTruck, "ShipAbilitySpaceTruck"},
    {ShipAbility::Spore, "ShipAbilitySpore"},
};

constexpr const char* kStatLine = "%-12s %ld\n";
constexpr const char* kRangeLine = "%-12s %2.1f%s\n";
constexpr const char* kImprovementLine = "%s %d %s\n";

template <class... Args> void Append(std::string& text, const char* format, const Args&... args) {
    text += FormatText(format, args...);
}

void AppendStat(std::string& text, const char* label, int32_t value) {
    Append(text, kStatLine, GameString("GameScrStrings", label), value);
}

void AppendRange(std::string& text, int32_t tiles) {
    Append(text, kRangeLine, GameString("GameScrStrings", "Range"), tiles / 15.0,
           GameString("ShipStr", "ParsecAbbreviation"));
}

void AppendAbilities(std::string& text, uint32_t flags, int32_t driverStrength) {
    for (const AbilityLine& line : kAbilityLines) {
        if (flags & line.flag) {
            text += GameString("Abilities", line.key);
            text += "\n";
        }
    }
    if (driverStrength > 0) {
        Append(text, "%s +%ld %s\n", GameString("Abilities", "ShipAbilityDriver"), driverStrength,
               GameString("StarportWnd", "ParsecsAbbreviation"));
    }
}

struct ImprovementRow {
    const char* key;
    const char* label;
    const char* unit;
};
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

void classGalaxy::DesignAbilityText(std::string& text, const classShipTypes* design) {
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
    DesignAbilityText(abilities, design);
    text += abilities;
}

void classGalaxy::ImprovementInfoText(std::string& text, const IImprovementRules* improvement) {
    if (improvement == nullptr) {
        return;
    }
    text = improvement->GetText("S_Description", "");
    if (!text.empty()) {
        text += "\n\n";
    }
    // The currency unit the module keeps from start-up (read from the texts before that).
    const std::string unit = CreditsUnitText().empty() ? GameString("GalaxySetup", "bc") : CreditsUnitText();
    Append(text, kImprovementLine, GameString("Improvements", "MaintenanceLabel"), improvement->GetMaintenance(), unit);
    Append(text, kImprovementLine, GameString("Improvements", "CostLabel"), improvement->GetCost(), unit);
    for (const ImprovementRow& row : kImprovementRows) {
        int32_t value = improvement->GetIntValue(row.key, 0);
        if (value != 0) {
            Append(text, kImprovementLine, GameString("Improvements", row.label), value,
                   GameString("PlanetWnd", row.unit));
        }
    }
    int32_t amount = improvement->GetAbilityAmount();
    if (amount != 0) {
        std::string abilityKey = FormatText("Ability%lu", improvement->GetIntValue("AbilityType", 0));
        Append(text, "%s: %d %s\n", GameString("Abilities", abilityKey.c_str()), amount,
               GameString("PlanetWnd", "Percent"));
    }
}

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

// The text naming what a mining starbase's resource feeds, by the resource type's kind.
std::string ResourceKindText(int32_t kind) {
    switch (kind) {
    case 1:
        return GameString("Abilities", "Ability9");
    case 2:
        return GameString("StarbaseAbilities", "Military");
    case 3:
        return GameString("Abilities", "Ability0");
    case 4:
        return GameString("Abilities", "Ability4");
    case 5:
        return GameString("Abilities", "Ability8");
    default:
        return GameString("StarbaseAbilities", "Mining");
    }
}
} // namespace

