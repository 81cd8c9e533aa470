// A campaign mission's progress towards its win, as the campaign victory page shows it: the
// largest value over the scenario's victory objectives (and the victory rules whose status the
// galaxy reports), each a whole percentage. Values above 100 are not capped; none goes below 0.
#pragma once

#include <cstdint>
#include <optional>

class CScenario;
class classGalaxy;

// A race to eliminate: 100 - (100 / H) x O, with H the planets able to hold population and O those
// the race holds (or its colony ships). An O above H gives 0, never a wrapped-around number, and
// a galaxy without such planets (H = 0) gives 0.
uint32_t RaceEliminationProgress(int32_t habitablePlanets, int32_t held);
// A relation goal: mode 0 wants the relation below the target, mode 1 above it; otherwise
// (1 - |target - relation| / 8) x 100, never below 0. No relation (0) skips the goal.
std::optional<uint32_t> RelationProgress(int32_t relation, int32_t target, int32_t mode);
// A count goal (agents placed, team members eliminated): the whole-number quotient count / target
// x 100 (8 of 4 gives 200). A count of 0 skips the goal; a target of 0 gives 0.
std::optional<uint32_t> CountProgress(int32_t count, int32_t target);
// The mission's progress over the scenario's victory objectives and rules; 0 without a scenario.
uint32_t CampaignVictoryProgress(const classGalaxy& galaxy, const CScenario* scenario);
