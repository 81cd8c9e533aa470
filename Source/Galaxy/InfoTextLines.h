// The lines the galaxy's information texts share: ability lists, figures and ranges, formatted
// through the checked formatter.
#pragma once

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Rules/ShipTypes.h"

#include <cstdint>
#include <string>

// Builds information texts piece by piece: the append functions add to the end of a string the
// caller owns and never clear it. Labels are looked up as game texts, and figures pass through
// AppendInfoLine with one of the shared formats. The ability list comes from a table walk, so the
// order of the table, not of the flag bits, is the order on screen.
struct AbilityLine {
    uint32_t flag;
    const char* key;
};
// The order of the ability list (survey comes after monster).
inline constexpr AbilityLine kAbilityLines[] = {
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

// The label is left-aligned and padded to twelve characters so that figures line up; a longer
// label is not cut and pushes its figure to the right.
inline constexpr const char* kStatLine = "%-12s %ld\n";
inline constexpr const char* kRangeLine = "%-12s %2.1f%s\n";

template <class... Args> void AppendInfoLine(std::string& text, const char* format, const Args&... args) {
    text += FormatText(format, args...);
}

inline void AppendStat(std::string& text, const char* label, int32_t value) {
    AppendInfoLine(text, kStatLine, GameString("GameScrStrings", label), value);
}

// Fifteen tiles make one unit of the printed range. Dividing by 15.0 keeps the fraction: 40 tiles
// give 2.67, printed as 2.7 with the abbreviation directly behind it.
inline void AppendRange(std::string& text, int32_t tiles) {
    AppendInfoLine(text, kRangeLine, GameString("GameScrStrings", "Range"), tiles / 15.0,
           GameString("ShipStr", "ParsecAbbreviation"));
}

inline void AppendAbilities(std::string& text, uint32_t flags, int32_t driverStrength) {
    for (const AbilityLine& line : kAbilityLines) {
        if (flags & line.flag) {
            text += GameString("Abilities", line.key);
            text += "\n";
        }
    }
    // A strength of zero or less adds no line.
    if (driverStrength > 0) {
        AppendInfoLine(text, "%s +%ld %s\n", GameString("Abilities", "ShipAbilityDriver"), driverStrength,
               GameString("StarportWnd", "ParsecsAbbreviation"));
    }
}
