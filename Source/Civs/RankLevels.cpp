// Rank levels of the civilizations by gross income and by military might.
#include "Civs/RankLevels.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"

#include <algorithm>

// Gives living slots below count a level from 1 to 5 and leaves the others at 0. Figures of 10,
// 50, 100, 160 and 180 average 100, a third being 33, so below 67 is level 2 and above 133 level
// 4: the levels are 1, 2, 3, 4 and 5.
RankLevelTable RankLevelsOf(const classGalaxy& galaxy, int32_t count, const std::array<int64_t, kMaxCivs>& figures) {
    RankLevelTable levels{};
    count = std::clamp(count, 0, kMaxCivs);
    int64_t sum = 0;
    int64_t highest = 0;
    int64_t lowest = 0;
    int32_t counted = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        if (!IsLiving(galaxy.GetCivilization(slot))) {
            continue;
        }
        const int64_t figure = figures[static_cast<size_t>(slot)];
        // The first living figure seeds both bounds, so negative figures rank correctly too.
        highest = counted == 0 ? figure : std::max(highest, figure);
        lowest = counted == 0 ? figure : std::min(lowest, figure);
        sum += figure;
        ++counted;
    }
    if (counted == 0) {
        return levels;
    }
    const int64_t average = sum / counted;
    for (int32_t slot = 0; slot < count; ++slot) {
        if (!IsLiving(galaxy.GetCivilization(slot))) {
            continue;
        }
        const int64_t figure = figures[static_cast<size_t>(slot)];
        int32_t level = 3;
        // Tested before the lowest, so a sole survivor, or civilizations that are all equal, get
        // 5. Ties at either end share the level.
        if (figure == highest) {
            level = 5;
        } else if (figure == lowest) {
            level = 1;
        } else if (figure < average - average / 3) {
            level = 2;
        } else if (figure > average + average / 3) {
            level = 4;
        }
        levels[static_cast<size_t>(slot)] = level;
    }
    return levels;
}

// Uses the stored grossIncome as it stands, so it must be up to date before the call.
RankLevelTable RankEconomies(const classGalaxy& galaxy, int32_t count) {
    std::array<int64_t, kMaxCivs> figures{};
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (const classCivilization* civ = galaxy.GetCivilization(slot)) {
            figures[static_cast<size_t>(slot)] = civ->grossIncome;
        }
    }
    return RankLevelsOf(galaxy, count, figures);
}

// Likewise relies on the stored militaryMight; slots without a civilization keep 0.
RankLevelTable RankMilitaries(const classGalaxy& galaxy, int32_t count) {
    std::array<int64_t, kMaxCivs> figures{};
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (const classCivilization* civ = galaxy.GetCivilization(slot)) {
            figures[static_cast<size_t>(slot)] = civ->militaryMight;
        }
    }
    return RankLevelsOf(galaxy, count, figures);
}
