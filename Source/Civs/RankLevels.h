// Rank levels 0-5 of the civilizations of the first slots by one figure, as the foreign affairs
// screens describe them: 5 the highest, 1 the lowest, 4 above the average by more than a third of
// it, 2 below it by more than a third, else 3; 0 for an empty or dead slot.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>

class classGalaxy;

using RankLevelTable = std::array<int32_t, kMaxCivs>;

// Levels of the living civilizations of slots below count from their figures.
RankLevelTable RankLevelsOf(const classGalaxy& galaxy, int32_t count, const std::array<int64_t, kMaxCivs>& figures);
// By gross income.
RankLevelTable RankEconomies(const classGalaxy& galaxy, int32_t count);
// By military might.
RankLevelTable RankMilitaries(const classGalaxy& galaxy, int32_t count);
