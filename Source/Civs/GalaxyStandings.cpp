// How the civilizations stand against each other: scores, leading and strongest civilizations,
// power ranks, the ratings the current player sees, the galaxy-wide ability bonuses and statistic
// counters, and the per-sector exploration and influence refreshed at the start of each turn.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/SectorMapper.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns figures kept on the civilizations and the sector map into scores, ranks, ratings and
// leaders. The strength ratings cover only civilizations the current player's one knows, while the
// leader, rival and rank searches ignore contact. For sectors, UpdateSectorInfluence fills
// sectorInfluence, GetSectorDominantCiv reads it, and RefreshSectors stores the result and marks
// explored and border sectors. RefreshSectors does not recompute influence, so that has to be up
// to date beforehand.
constexpr int32_t kMaxScore = 1000000;
// Below this a sector influence does not make a civilization dominant there.
constexpr int32_t kLeastDominantInfluence = 30;
constexpr int32_t kExploredSector = 1;
constexpr int32_t kBorderSector = 3;
// The line the assertion log names for an ability index outside the table.
constexpr uint32_t kAbilityAssertLine = 23460;

// The human player's score factor by end mode.
double EndModeFactor(int32_t endMode) {
    switch (endMode) {
    case 0:
        return 0.5;
    case 1:
        return 3.5;
    case 2:
        return 1.45;
    case 4:
        return 1.7;
    case 6:
    case 22:
        return 2.0;
    case 10:
    case 18:
    case 20:
    case 26:
    case 31:
        return 1.0;
    case 12:
    case 14:
    case 28:
        return 2.5;
    case 16:
        return 1.5;
    default:
        return 0.25;
    }
}

bool Living(const classCivilization* civ) {
    return civ != nullptr && !civ->IsDead();
}

// The viewer of the ratings: the current player's civilization (the observed one when no human plays).
const classCivilization* Viewer(const classGalaxy& galaxy) {
    return galaxy.GetCivilization(g_currentPlayer);
}

// The ratings of a value as the viewer sees them, written through the setter.
template <class Value, class Write> void RateStrength(classGalaxy& galaxy, int32_t slots, Value value, Write write) {
    const classCivilization* viewer = Viewer(galaxy);
    if (viewer == nullptr) {
        return;
    }
    slots = std::clamp(slots, 0, kMaxCivs);
    // Starting from the viewer's own value keeps it in the comparison even when slots leaves the
    // viewer's slot out.
    int32_t most = value(*viewer);
    int32_t least = most;
    int64_t sum = 0;
    int32_t counted = 0;
    std::array<int32_t, kMaxCivs> entries{};
    for (int32_t i = 0; i < slots; ++i) {
        const classCivilization* civ = galaxy.civs[static_cast<size_t>(i)];
        const bool known = civ != nullptr && !civ->IsDead() && (civ == viewer || viewer->GetRelation(i) != 0);
        if (!known) {
            // Marks a civilization that is missing, dead or unknown to the viewer; the second pass
            // rates the existing ones 0.
            entries[static_cast<size_t>(i)] = -1;
            continue;
        }
        const int32_t v = value(*civ);
        sum += v;
        ++counted;
        most = std::max(most, v);
        least = std::min(least, v);
        entries[static_cast<size_t>(i)] = v;
    }
    const int32_t average = counted > 0 ? static_cast<int32_t>(sum / counted) : 0;
    // The middle band reaches a third of the average to each side. Values 10, 40, 60, 100 and 140
    // average 70 with a third of 23, so the band is 47 to 93 and the ratings are 1, 2, 3, 4 and 5.
    const int32_t third = average / 3;
    for (int32_t i = 0; i < slots; ++i) {
        classCivilization* civ = galaxy.civs[static_cast<size_t>(i)];
        if (civ == nullptr) {
            continue;
        }
        const int32_t entry = entries[static_cast<size_t>(i)];
        int32_t rating = 3;
        if (entry == -1) {
            rating = 0;
        } else if (entry == most) {
            rating = 5;
        } else if (entry == least) {
            rating = 1;
        } else if (entry < average - third) {
            rating = 2;
        } else if (entry > average + third) {
            rating = 4;
        }
        write(*civ, rating);
    }
}
} // namespace

int32_t classGalaxy::CalcScore(int32_t slot, int32_t endMode, void*) const {
    const classCivilization* civ = GetCivilization(slot);
    if (civ == nullptr) {
        return 0;
    }
    double sum = 0.0;
    for (int32_t component : civ->scoreCounters) {
        sum += component;
    }
    // On turn 0 the divisor is 1. The fraction is cut before the factor of 100: counters adding up
    // to 1234 on turn 9 give 123.4, then 123, then 12300.
    int64_t score = static_cast<int64_t>(std::trunc(sum / (turn + 1.0))) * 100;
    score = std::min<int64_t>(score, kMaxScore);
    // Applied after the cap, so the current player's score can pass kMaxScore: a capped 1000000
    // with end mode 1 becomes 3500000.
    if (slot == g_currentPlayer) {
        score = static_cast<int64_t>(static_cast<double>(score) * EndModeFactor(endMode));
    }
    return static_cast<int32_t>(score);
}

void classGalaxy::AddCivilizationStat(int32_t slot, int32_t kind, int32_t amount) {
    classCivilization* civ = GetCivilization(slot);
    if (civ == nullptr) {
        return;
    }
    switch (kind) {
    case 10:
        civ->summaryRecords.techsResearched = static_cast<int16_t>(civ->summaryRecords.techsResearched + amount);
        break;
    case 11:
        civ->summaryRecords.techsStolen = static_cast<int16_t>(civ->summaryRecords.techsStolen + amount);
        break;
    case 20:
        civ->summaryRecords.enemyShipsDestroyed += amount;
        break;
    case 21:
        civ->summaryRecords.ownShipsDestroyed += amount;
        break;
    case 23:
        civ->summaryRecords.soldiersKilled += amount;
        break;
    default:
        break;
    }
}

int32_t classGalaxy::GetAbilityBonus(int32_t index) const {
    if (index < 0 || index >= kAbilityCount) {
        _AssertMsg("Source/galaxy", kAbilityAssertLine);
        return 0;
    }
    return abilityBonus[static_cast<size_t>(index)];
}

// Slot 0 is also the answer when no living major civilization has a strength above 0. Ties go to
// the lower slot.
int32_t classGalaxy::GetLeadingCivilization() const {
    int32_t leader = 0;
    int32_t best = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (!Living(civ)) {
            continue;
        }
        const int32_t strength = civ->GetMilitaryStrengthRating() + civ->GetEconomicStrengthRating();
        if (strength > best) {
            best = strength;
            leader = slot;
        }
    }
    return leader;
}

int32_t classGalaxy::FindStrongestRival(int32_t slot) const {
    int32_t rival = -1;
    int32_t best = 0;
    for (int32_t other = 0; other < kMaxMajorCivs; ++other) {
        const classCivilization* civ = civs[static_cast<size_t>(other)];
        if (other == slot || !Living(civ)) {
            continue;
        }
        const int32_t strength = civ->GetMilitaryStrengthRating() + civ->GetEconomicStrengthRating();
        // The first candidate is taken whatever its strength, so a rival of strength 0 is still
        // found; -1 means that no other major civilization lives.
        if (rival == -1 || strength > best) {
            rival = other;
            best = strength;
        }
    }
    return rival;
}

// Equal mights share a rank: 80, 80, 50 and 20 rank 1, 1, 3 and 4. A dead civilization or a slot
// out of range is ranked as if its might were 0. livingCount covers all slots, not just the major
// ones.
int32_t classGalaxy::GetPowerRank(int32_t slot, int32_t& livingCount) const {
    std::array<int32_t, kMaxCivs> might{};
    livingCount = 0;
    for (int32_t i = 0; i < kMaxCivs; ++i) {
        const classCivilization* civ = civs[static_cast<size_t>(i)];
        if (Living(civ)) {
            ++livingCount;
            might[static_cast<size_t>(i)] = civ->militaryMight;
        }
    }
    const int32_t own = slot >= 0 && slot < kMaxCivs ? might[static_cast<size_t>(slot)] : 0;
    return 1 + static_cast<int32_t>(std::count_if(might.begin(), might.end(), [own](int32_t v) { return v > own; }));
}

void classGalaxy::RateMilitaryStrength(int32_t slots) {
    RateStrength(
        *this, slots, [](const classCivilization& civ) { return civ.militaryMight; },
        [](classCivilization& civ, int32_t rating) { civ.militaryRating = rating; });
}

void classGalaxy::RateEconomicStrength(int32_t slots) {
    RateStrength(
        *this, slots, [](const classCivilization& civ) { return civ.grossIncome; },
        [](classCivilization& civ, int32_t rating) { civ.economicRating = rating; });
}

int32_t classGalaxy::FindBestContactFor(int32_t slot, int32_t statistic) const {
    int32_t best = -1;
    int32_t bestValue = 0;
    for (int32_t other = 0; other < kMaxMajorCivs; ++other) {
        const classCivilization* civ = civs[static_cast<size_t>(other)];
        // Contact is read from the other civilization's side.
        if (other == slot || !Living(civ) || civ->GetRelation(slot) == 0) {
            continue;
        }
        const int32_t value = civ->GetStatistic(statistic);
        // With >= a tie goes to the higher slot, unlike in FindStrongestRival.
        if (best == -1 || value >= bestValue) {
            best = other;
            bestValue = value;
        }
    }
    return best;
}

void classGalaxy::UpdateSectorInfluence(int32_t sx, int32_t sy) {
    if (sx < 0 || sy < 0 || sx >= kMaxSectors || sy >= kMaxSectors) {
        return;
    }
    float largest = 0.0f;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = civs[static_cast<size_t>(slot)];
        // Civilizations skipped here keep their earlier sectorInfluence entry; a dead one that
        // passes is written as 0, which clears its old influence.
        if (civ == nullptr || (civ->civType != kCivTypeMajor && civ->civType != 2)) {
            continue;
        }
        float value = 0.0f;
        if (!civ->IsDead()) {
            // The sector itself weighs as much as eight neighbours: 5 here and 2 in each neighbour
            // give 40 + 16 = 56, while in a corner of the galaxy, with three neighbours, the sum
            // is 40 + 6 = 46.
            value = 8.0f * civ->GetSectorInfluence(sx, sy);
            for (int32_t dx = -1; dx <= 1; ++dx) {
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    const int32_t nx = sx + dx;
                    const int32_t ny = sy + dy;
                    if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < sectorsAcross && ny < sectorsAcross) {
                        value += civ->GetSectorInfluence(nx, ny);
                    }
                }
            }
        }
        sectorInfluence[sx][sy][slot] = static_cast<int32_t>(value);
        // Compares the value before its fraction is cut, so less than 1 is enough to own a sector.
        // Ties keep the lower slot, and with no influence at all sectorOwner keeps its earlier
        // value.
        if (value > largest) {
            largest = value;
            sectorOwner[sx][sy] = slot;
        }
    }
}

int32_t classGalaxy::GetSectorDominantCiv(int32_t sx, int32_t sy) const {
    if (sx < 0 || sy < 0 || sx >= kMaxSectors || sy >= kMaxSectors) {
        return -1;
    }
    int32_t dominant = -1;
    int32_t best = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        int32_t value = sectorInfluence[sx][sy][slot];
        // A value of 29 counts as nothing and 30 is enough, so dominance asks for more than
        // sectorOwner does. When no one reaches the limit the result is -1.
        if (value < kLeastDominantInfluence) {
            value = 0;
        }
        if (value > best) {
            best = value;
            dominant = slot;
        }
    }
    return dominant;
}

int32_t classGalaxy::MarkExploredSector(int32_t sx, int32_t sy) {
    if (sx < 0 || sy < 0 || sx >= kMaxSectors || sy >= kMaxSectors) {
        return 0;
    }
    // Exploration is never taken back here: a marked sector returns 1 without asking the mapper. A
    // border sector does ask, and can turn into an explored one.
    if (sectorExplored[sx][sy] == kExploredSector) {
        return 1;
    }
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper != nullptr && mapper->GetSensorGrid().IsSectorExplored(sx, sy)) {
        sectorExplored[sx][sy] = kExploredSector;
        return 1;
    }
    return 0;
}

int32_t classGalaxy::MarkBorderSectors() {
    const int32_t n = std::clamp(sectorsAcross, 0, kMaxSectors);
    std::vector<std::pair<int32_t, int32_t>> borders;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            if (sectorExplored[x][y] != 0) {
                continue;
            }
            // Only the four side neighbours count: if just the middle of a 3 by 3 galaxy is
            // explored, the four sectors beside it become borders and the corners stay 0. Each
            // bounds test stands before its array read.
            const bool nextToExplored = (x + 1 < n && sectorExplored[x + 1][y] == kExploredSector) ||
                                        (x > 0 && sectorExplored[x - 1][y] == kExploredSector) ||
                                        (y + 1 < n && sectorExplored[x][y + 1] == kExploredSector) ||
                                        (y > 0 && sectorExplored[x][y - 1] == kExploredSector);
            if (nextToExplored) {
                borders.emplace_back(x, y);
            }
        }
    }
    // Marked after the walk, so that a border sector never makes its own neighbours borders.
    for (auto [x, y] : borders) {
        sectorExplored[x][y] = kBorderSector;
    }
    return 1;
}

void classGalaxy::RefreshSectors() {
    const int32_t n = std::clamp(sectorsAcross, 0, kMaxSectors);
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            sectorDominantCiv[x][y] = GetSectorDominantCiv(x, y);
            MarkExploredSector(x, y);
        }
    }
    // Has to follow the whole walk, because a sector's border state depends on neighbours that the
    // walk may mark later.
    MarkBorderSectors();
}
