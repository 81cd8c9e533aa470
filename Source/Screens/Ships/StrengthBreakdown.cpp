// The side panels' strength figures and their breakdown tooltips.
#include "Screens/Ships/StrengthBreakdown.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Ships/StarShip.h"
#include "Window/EditFieldWin.h"

namespace {
// Reads the strength of a ship or a fleet class by class and writes it to a screen's fields with
// explanatory tooltips. ReadStrength and ReadGroupStrength both start from ReadBaseAndBonus and
// differ in whose starbase help they add. ShowStrengthFigures takes the finished breakdown and
// puts one side of it, attack or defence, on the screen. Nothing is kept between calls, so a
// caller reads again after the object changes.
const char* const kBreakdownTexts = "FleetCombatWnd";

// combatClass indexes the breakdown's arrays, word becomes part of the control names and title is
// a text key.
struct StrengthFigure {
    int32_t combatClass;
    const char* word;
    const char* title;
};
// The order the figures are written in.
constexpr StrengthFigure kAttackFigureOrder[3] = {
    {1, "Beam", "BeamTitle"}, {0, "Mass", "MassTitle"}, {2, "Missile", "MissileTitle"}};
constexpr StrengthFigure kDefenceFigureOrder[3] = {
    {1, "Shield", "ShieldTitle"}, {0, "Armor", "ArmorTitle"}, {2, "Point", "PointTitle"}};

// A class outside 0 to 2 matches no row and gets the title of class 1.
const char* StrengthTitleKey(bool attack, int32_t combatClass) {
    // Both tables must keep the same length: otherwise the conditional yields a pointer, which a
    // range-for cannot walk.
    for (const StrengthFigure& figure : attack ? kAttackFigureOrder : kDefenceFigureOrder) {
        if (figure.combatClass == combatClass) {
            return figure.title;
        }
    }
    return attack ? "BeamTitle" : "ShieldTitle";
}

// Leaves every assistance at 0 for the caller to fill in.
StrengthBreakdown ReadBaseAndBonus(const classStarShip& object) {
    StrengthBreakdown strength;
    for (int32_t k = 0; k < 3; ++k) {
        const auto index = static_cast<size_t>(k);
        strength.attack[index].base = object.GetAttack(k);
        strength.attack[index].bonus = object.GetAttackBonus(k, 1, 1);
        strength.defence[index].base = object.GetDefense(k);
        strength.defence[index].bonus = object.GetDefenseBonus(k, 1);
    }
    return strength;
}
} // namespace

int32_t StrengthParts::Total() const {
    // Wrapping 32-bit sum, as the figures have always been added.
    return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(assistance) +
                                static_cast<uint32_t>(bonus));
}

// 2.9 gives 2 and -2.9 gives -2. The truncated value must fit an int32_t, or the cast is
// undefined.
int32_t TruncateAssistance(float assistance) {
    return static_cast<int32_t>(assistance);
}

StrengthBreakdown ReadStrength(const classStarShip& object) {
    StrengthBreakdown strength = ReadBaseAndBonus(object);
    const std::array<float, 3> attack = object.GetStarbaseAttackAssist();
    const std::array<float, 3> defence = object.GetStarbaseDefenseAssist();
    for (size_t k = 0; k < 3; ++k) {
        strength.attack[k].assistance = TruncateAssistance(attack[k]);
        strength.defence[k].assistance = TruncateAssistance(defence[k]);
    }
    return strength;
}

// Two members with 0.6 each give 1.2, shown as 1; truncating per member would give 0. An empty
// list leaves the assistance at 0.
StrengthBreakdown ReadGroupStrength(const classStarShip& fleet, const std::vector<classStarShip*>& members) {
    StrengthBreakdown strength = ReadBaseAndBonus(fleet);
    std::array<float, 3> attack{};
    std::array<float, 3> defence{};
    for (const classStarShip* member : members) {
        if (member == nullptr) {
            continue;
        }
        const std::array<float, 3> a = member->GetStarbaseAttackAssist();
        const std::array<float, 3> d = member->GetStarbaseDefenseAssist();
        for (size_t k = 0; k < 3; ++k) {
            attack[k] += a[k];
            defence[k] += d[k];
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        strength.attack[k].assistance = TruncateAssistance(attack[k]);
        strength.defence[k].assistance = TruncateAssistance(defence[k]);
    }
    return strength;
}

std::string StrengthTooltip(bool attack, int32_t combatClass, const StrengthParts& parts) {
    return FormatText(GameString(kBreakdownTexts, "StatBreakdown"),
                      GameString(kBreakdownTexts, StrengthTitleKey(attack, combatClass)), parts.Total(), parts.base,
                      parts.assistance, parts.bonus);
}

void ShowStrengthFigures(classEditFieldWin& screen, const char* prefix, const StrengthBreakdown& strength,
                         bool attack) {
    for (const StrengthFigure& figure : attack ? kAttackFigureOrder : kDefenceFigureOrder) {
        // Picked by class, not by loop position: beam is written first but sits at index 1.
        const StrengthParts& parts =
            (attack ? strength.attack : strength.defence)[static_cast<size_t>(figure.combatClass)];
        const std::string tip = StrengthTooltip(attack, figure.combatClass, parts);
        // A prefix "Ship_" and the word "Beam" address "Ship_Beam_Value".
        const uint32_t value = screen.GetObjId(FormatText("%s%s_Value", prefix, figure.word).c_str());
        screen.SetFieldText(value, FormatText("%ld", parts.Total()).c_str());
        screen.SetFieldToolTip(value, tip.c_str());
        screen.SetFieldToolTip(screen.GetObjId(FormatText("%s%s_Image", prefix, figure.word).c_str()), tip.c_str());
    }
}
