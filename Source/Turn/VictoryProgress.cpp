// The victory progress figures the victory screens show (percent per victory kind, with their
// texts), the research-path measures behind the research figure and the ascension leader.
#include "Turn/TurnShared.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ScenarioRules.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"

#include <algorithm>
#include <cmath>

namespace {

// Must stay equal to the target of 1000 that CheckVictory tests, or the figure would drift from
// the moment the game ends.
constexpr int32_t kProgressAscensionTarget = 1000;
// The lowest whole percent that passes CheckVictory's test of more than 75.
constexpr int32_t kProgressCultureShare = 76;
constexpr int32_t kProgressCultureYear = 2228;
// Index into specialTechIds; the same entry whose knowledge ends the game in CheckVictory.
constexpr int32_t kProgressVictoryTechIndex = 1;
// The victory switches, in the order the setup keeps them.
constexpr size_t kProgressCulture = 0;
constexpr size_t kProgressResearch = 1;
constexpr size_t kProgressAlliance = 2;
// Index 3 is skipped because that switch has no figure of its own: GetVictoryProgress answers kind
// 3 with a plain 0%.
constexpr size_t kProgressAscension = 4;
constexpr int32_t kProgressRelationAllied = 9;
constexpr int32_t kProgressRelationAlliedMost = 10;
// Planets of this race's civilization count toward the planet share whatever its slot.
constexpr int32_t kProgressKeshVarinRace = 23;
// Owners in slots below this count toward the planet share; a higher slot counts only for the
// civilization of the race above.
constexpr int32_t kProgressShareSlots = 14;

// The cast matches the argument to %lu, since uint32_t need not be an unsigned long on every
// platform.
std::string ProgressPercent(uint32_t percent) {
    std::string text;
    FormatString(text, "%lu%%", static_cast<unsigned long>(percent));
    return text;
}

// The progress text of a switched-off victory kind.
uint32_t ProgressOff(std::string& text) {
    text = GameString("OptionsMenu", "OFF");
    return 0;
}

uint32_t ProgressNone(std::string& text) {
    text = "0%";
    return 0;
}

// Sets text and number from one value, so the two cannot disagree.
uint32_t ProgressOf(std::string& text, uint32_t percent) {
    text = ProgressPercent(percent);
    return percent;
}

// The civilization of the slot; -1 is the human player.
classCivilization* ProgressCiv(const classGalaxy& galaxy, int32_t civ) {
    // A slot out of range gives null here rather than a read past the array, so callers must
    // handle null.
    const int32_t slot = civ == -1 ? g_currentPlayer : civ;
    return slot >= 0 && slot < kMaxCivs ? galaxy.civs[static_cast<size_t>(slot)] : nullptr;
}

// The technology of the id in the civilization's own tree (null when the tree lacks it).
classTech* ProgressTreeTech(classCivilization& civ, int32_t id) {
    return civ.techTree != nullptr && id >= 0 ? civ.techTree->FindEntryByID(id, false) : nullptr;
}

bool ProgressKnows(classCivilization& civ, const classTech& tech) {
    return civ.HasTech(tech.id);
}

} // namespace

// Counts the unknown technologies below tech, not tech itself, by walking down its prerequisites.
// The walk stops at a known technology, so nothing behind it is counted. One reached by two paths
// is counted on each. The recursion needs a tree without cycles among unknown technologies.
int32_t classGalaxy::CountMissingPrerequisites(classTech* tech, classCivilization* civ) {
    if (tech == nullptr || civ == nullptr || ProgressKnows(*civ, *tech)) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t id : tech->prerequisites) {
        classTech* prerequisite = id >= 0 ? ProgressTreeTech(*civ, id) : nullptr;
        if (prerequisite != nullptr && !ProgressKnows(*civ, *prerequisite)) {
            count += 1 + CountMissingPrerequisites(prerequisite, civ);
        }
    }
    return count;
}

// Only the direct missing prerequisites are weighed by cost; each one deeper adds 1 through
// CountMissingPrerequisites. A missing prerequisite costing 1000 that itself lacks one technology
// gives 1000 / 100 + 1 = 11.
int32_t classGalaxy::CountMissingResearch(classTech* tech, classCivilization* civ) {
    if (tech == nullptr || civ == nullptr || ProgressKnows(*civ, *tech)) {
        return 0;
    }
    int32_t sum = 0;
    for (int32_t id : tech->prerequisites) {
        classTech* prerequisite = id >= 0 ? ProgressTreeTech(*civ, id) : nullptr;
        if (prerequisite != nullptr && !ProgressKnows(*civ, *prerequisite)) {
            sum += civ->GetResearchCost(prerequisite) / 100 + CountMissingPrerequisites(prerequisite, civ);
        }
    }
    return sum;
}

// Adds up known technologies that border the unknown part of the path. The recursion passes
// through unknown prerequisites and returns 0 at a known one, so what lies behind a known
// technology adds nothing.
int32_t classGalaxy::CountKnownResearch(classTech* tech, classCivilization* civ) {
    if (tech == nullptr || civ == nullptr || ProgressKnows(*civ, *tech)) {
        return 0;
    }
    int32_t sum = 0;
    for (int32_t id : tech->prerequisites) {
        classTech* prerequisite = id >= 0 ? ProgressTreeTech(*civ, id) : nullptr;
        if (prerequisite == nullptr) {
            continue;
        }
        if (ProgressKnows(*civ, *prerequisite)) {
            sum += civ->GetResearchCost(prerequisite) / 98;
        }
        sum += CountKnownResearch(prerequisite, civ);
    }
    return sum;
}

// Kinds 0, 1, 2 and 4 share their numbers with the victory switches; kind 5, the planet share,
// depends on no switch. An unknown kind returns 0 and leaves text as the caller passed it.
uint32_t classGalaxy::GetVictoryProgress(int32_t kind, std::string& text, int32_t civ) {
    switch (kind) {
    case 0:
        return GetCultureProgress(text, civ);
    case 1:
        return GetResearchProgress(text, civ);
    case 2:
        return CheckStatusOfAllianceVictory(text, civ);
    case 3:
        return ProgressNone(text);
    case 4:
        return GetAscensionProgress(text, civ);
    case 5:
        return GetPlanetShare(text, civ);
    default:
        return 0;
    }
}

uint32_t classGalaxy::GetCultureProgress(std::string& text, int32_t civ) {
    if (victorySwitches[kProgressCulture] != 1) {
        return ProgressOff(text);
    }
    classCivilization* measured = ProgressCiv(*this, civ);
    if (!IsLiving(measured) || year < kProgressCultureYear) {
        return ProgressNone(text);
    }
    // Recomputed here and stored on the civilization, as CheckVictory does before its own culture
    // test, so asking for this figure changes game state.
    measured->atWarWithMajor = 0;
    for (int32_t other = 0; other < kMaxMajorCivs; ++other) {
        if (other != measured->slotIndex && turn::LivingCivAt(*this, other) != nullptr &&
            measured->GetRelation(other) == turn::kRelationWar) {
            measured->atWarWithMajor = 1;
        }
    }
    // War with a living major civilization blocks the culture victory whatever the share, so the
    // figure drops to 0%.
    if (measured->atWarWithMajor != 0) {
        return ProgressNone(text);
    }
    const int32_t share = measured->territoryShare;
    // The climb to the needed share fills the first 90 percent: a share of 38 gives 38 / 76 * 90 =
    // 45. The floor of 0 keeps a negative value from wrapping to a huge unsigned one.
    if (share < kProgressCultureShare) {
        const float scaled = static_cast<float>(share) / static_cast<float>(kProgressCultureShare) * 90.0f;
        return ProgressOf(text, static_cast<uint32_t>(std::max(0L, std::lround(scaled))));
    }
    // The last 10 percent follow the countdown, one per turn: 90 at a countdown of 0, 100 at 10.
    // CheckVictory ends the game once the countdown passes 10.
    return ProgressOf(text, static_cast<uint32_t>(std::min(90 + cultureWinCountdown, 100)));
}

uint32_t classGalaxy::GetResearchProgress(std::string& text, int32_t civ) {
    // Both start at 1 so that a civilization already knowing the victory technology, which skips
    // the sums below, gets 1 * 100 / 1 = 100%.
    int32_t total = 1;
    int32_t done = 1;
    classCivilization* measured = ProgressCiv(*this, civ);
    classTech* victoryTech =
        measured != nullptr ? ProgressTreeTech(*measured, specialTechIds[kProgressVictoryTechIndex]) : nullptr;
    if (victoryTech != nullptr && !ProgressKnows(*measured, *victoryTech)) {
        // The victory technology's own cost is added here because CountMissingResearch covers only
        // what lies below it. A cost of 5000 with 11 missing below gives 50 + 11 = 61; with
        // nothing known on the path, done stays 1 and the figure is 100 / 61 = 1%.
        total = measured->GetResearchCost(victoryTech) / 100 + CountMissingResearch(victoryTech, measured);
        done = 1 + CountKnownResearch(victoryTech, measured);
    }
    if (victorySwitches[kProgressResearch] != 1) {
        return ProgressOff(text);
    }
    // A victory technology that costs nothing and needs nothing leaves no path to measure.
    if (total <= 0) {
        total = 1;
    }
    return ProgressOf(text, static_cast<uint32_t>(done * 100 / total));
}

// Relations are read from the human player's side whichever civ is passed.
uint32_t classGalaxy::CheckStatusOfAllianceVictory(std::string& text, int32_t civ) const {
    classCivilization* human = ProgressCiv(*this, -1);
    if (human == nullptr) {
        DebugMessage("Could not find player civ in CheckStatusOfAllianceVictory");
        text.clear();
        return 0;
    }
    int32_t counted = 0;
    int32_t allied = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (slot == civ || turn::LivingCivAt(*this, slot) == nullptr ||
            human->GetRelation(slot) == turn::kRelationWar) {
            continue;
        }
        ++counted;
        const int32_t relation = human->GetRelation(slot);
        allied += relation == kProgressRelationAllied || relation == kProgressRelationAlliedMost ? 1 : 0;
    }
    if (victorySwitches[kProgressAlliance] != 1) {
        return ProgressOff(text);
    }
    // The floor of 1 avoids a division by zero when no civilization was counted, giving 0%. Two
    // allied of three counted give 200 / 3 = 66%.
    return ProgressOf(text, static_cast<uint32_t>(allied * 100 / std::max(counted, 1)));
}

uint32_t classGalaxy::GetAscensionProgress(std::string& text, int32_t civ) {
    if (victorySwitches[kProgressAscension] != 1) {
        return ProgressOff(text);
    }
    int32_t target = kProgressAscensionTarget;
    // A scenario with rules may replace the standard target: 250 points are 25% of 1000 but 50% of
    // 500.
    if (scenario != nullptr) {
        if (IScenarioRules* rules = RulesModelLink().ScenarioRules(scenario)) {
            target = rules->GetAscensionTarget();
        }
    }
    // A scenario target of 0 or less would divide by nothing: the standard target holds then.
    if (target <= 0) {
        target = kProgressAscensionTarget;
    }
    const classCivilization* measured = ProgressCiv(*this, civ);
    const int32_t points = measured != nullptr ? measured->ascensionPoints : 0;
    return ProgressOf(text, static_cast<uint32_t>(points * 100 / target));
}

uint32_t classGalaxy::GetPlanetShare(std::string& text, int32_t civ) {
    const classCivilization* measured = ProgressCiv(*this, civ);
    const classCivilization* keshVarin = GetCivilizationByRace(kProgressKeshVarinRace);
    int32_t counted = 0;
    int32_t owned = 0;
    // Bounded by both the count and the vector's size, so a count larger than the vector cannot
    // read past its end.
    for (int32_t id = 0; id < planetCount && id < static_cast<int32_t>(planets.size()); ++id) {
        const classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet == nullptr) {
            continue;
        }
        const int32_t owner = planet->GetOwner();
        const classCivilization* holder = owner >= 0 && owner < kMaxCivs ? civs[static_cast<size_t>(owner)] : nullptr;
        // Unowned planets and those of the remaining high slots are left out of both sums, so the
        // share is of planets held by counted civilizations, not of the whole galaxy.
        if (holder == nullptr || (owner >= kProgressShareSlots && holder != keshVarin)) {
            continue;
        }
        ++counted;
        owned += holder == measured ? 1 : 0;
    }
    if (counted == 0) {
        return ProgressNone(text);
    }
    // Cut down to a whole percent: 7 of 30 planets give 700 / 30 = 23%.
    return ProgressOf(text, static_cast<uint32_t>(owned * 100 / counted));
}

classCivilization* classGalaxy::GetAscensionLeader(int32_t* turnsLeft) const {
    classCivilization* leader = nullptr;
    int32_t leaderCrystals = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = turn::LivingCivAt(*this, slot);
        if (civ == nullptr) {
            continue;
        }
        const int32_t crystals = civ->CountAscensionCrystals();
        // Without points or crystals a civilization is not in the race, so the leader can be null.
        if (civ->ascensionPoints == 0 && crystals == 0) {
            continue;
        }
        // Points decide first, crystals break a tie, and on a full tie the lower slot stays leader
        // because both comparisons are strict.
        if (leader == nullptr || civ->ascensionPoints > leader->ascensionPoints ||
            (civ->ascensionPoints == leader->ascensionPoints && crystals > leaderCrystals)) {
            leader = civ;
            leaderCrystals = crystals;
        }
    }
    if (turnsLeft != nullptr) {
        // Callers may pass null when they want only the leader. The test for no crystals must come
        // first, as the estimate divides by them; it yields -1. Otherwise 900 points with 30
        // crystals give 100 / 30 = 3, and 990 points give 0, raised to 1 because the target is not
        // yet reached.
        if (leader == nullptr || leaderCrystals == 0) {
            *turnsLeft = -1;
        } else if (leader->ascensionPoints >= kProgressAscensionTarget) {
            *turnsLeft = 0;
        } else {
            *turnsLeft = std::max((kProgressAscensionTarget - leader->ascensionPoints) / leaderCrystals, 1);
        }
    }
    return leader;
}
