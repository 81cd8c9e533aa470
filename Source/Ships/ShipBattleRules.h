// What the ship battle and the fleet battle share: the outcome codes of ResolveBattle and the
// per-side values every battle reads the same way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CComponentDef;
class classCivilization;
class classStarShip;

// Outcomes of ResolveBattle. A ship battle answers one of the first three; a fleet battle
// answers kBattleBothSurvive when both sides keep ships (or a side had none), where a ship battle's
// 0 would have said both were destroyed.
constexpr int32_t kBattleBothDestroyed = 0;
constexpr int32_t kBattleAttackerDestroyed = 1;
constexpr int32_t kBattleAttackerSurvives = 2;
constexpr int32_t kBattleBothSurvive = 3;

constexpr int32_t kBattleLuckAbility = 23;

// The civilization's luck as the rolls read it (negative luck counts as none).
uint32_t BattleLuck(const classCivilization* civ);
bool HasWarriorFirstStrike(const classCivilization* civ);
// The weapon components of the ship's design, one entry per installed component.
std::vector<CComponentDef*> ShipWeapons(const classStarShip& ship);
// Raises (or lowers) a side's defence assistance by the wraith aura modifier (+10, -10 or 0).
void ApplyWraithAura(std::array<float, 3>& defence, int32_t modifier);
float SumOf3(const std::array<float, 3>& values);
