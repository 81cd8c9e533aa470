// The six strength figures the side panels show for a ship or a group: per weapon class the attack
// and per defence class the defence, each the sum of the base value, the help of nearby military
// starbases (truncated toward zero once, after any summing) and the bonus. A tooltip on the value
// and on its image spells the sum out with the "StatBreakdown" text of "FleetCombatWnd".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class classEditFieldWin;
class classStarShip;

struct StrengthParts {
    int32_t base = 0;
    int32_t assistance = 0;
    int32_t bonus = 0;
    int32_t Total() const;
};

// Index 0 mass driver / armor, 1 beam / shield, 2 missile / point defence.
struct StrengthBreakdown {
    std::array<StrengthParts, 3> attack{};
    std::array<StrengthParts, 3> defence{};
};

// The starbase assistance of one class as the figures count it: truncated toward zero.
int32_t TruncateAssistance(float assistance);
// The object's own values and its own assistance (a fleet object's own, not its members').
StrengthBreakdown ReadStrength(const classStarShip& object);
// Base and bonus from the fleet object; the assistance summed as reals over the members, then
// truncated once per class.
StrengthBreakdown ReadGroupStrength(const classStarShip& fleet, const std::vector<classStarShip*>& members);

// The tooltip of one figure: the class title, the total, base, assistance and bonus.
std::string StrengthTooltip(bool attack, int32_t combatClass, const StrengthParts& parts);
// Writes the three attack figures (beam, mass driver, missile) or the three defence figures
// (shield, armor, point defence) into "<prefix>Beam_Value" and "<prefix>Beam_Image" and the like.
void ShowStrengthFigures(classEditFieldWin& screen, const char* prefix, const StrengthBreakdown& strength, bool attack);
