// Creating a civilization in a free slot with its race, and setting a new civilization's
// difficulty: intelligence, starting treasury and computer player bonuses.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Core/ModelHooks.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Rules/RaceDefinition.h"

#include <algorithm>
#include <iterator>

namespace {

// Only FindFreeMinorSlot could hand this slot out, since FirstFreeSlot steps over it.
constexpr int32_t kReservedSlot = 23;
constexpr int32_t kFirstMinorSlot = 13;
// This personality makes CreateCivilization look the race up among the minor race configurations.
constexpr int32_t kMinorRacePersonality = 5;

// The first empty slot from the given one; the reserved slot is never chosen by this scan.
int32_t FirstFreeSlot(const classGalaxy& galaxy, int32_t from) {
    for (int32_t slot = std::max(from, 0); slot < kMaxCivs; ++slot) {
        if (slot != kReservedSlot && galaxy.civs[slot] == nullptr) {
            return slot;
        }
    }
    // One past the last slot means that none is free; CreateCivilization tests for it before
    // touching the array.
    return kMaxCivs;
}

// Race ids below kMaxMajorCivs take the lowest free slot from 0 up, so a race's id and its slot
// can differ. Other races ask FindFreeMinorSlot first and scan from 13 only when it finds nothing.
int32_t ChooseSlot(const classGalaxy& galaxy, int32_t raceId) {
    if (raceId >= 0 && raceId < kMaxMajorCivs) {
        return FirstFreeSlot(galaxy, 0);
    }
    int32_t slot = galaxy.FindFreeMinorSlot(raceId);
    return slot < kMaxCivs ? slot : FirstFreeSlot(galaxy, kFirstMinorSlot);
}

// The intelligence of each difficulty level.
constexpr int32_t kIntelligenceTable[12] = {15, 20, 30, 40, 50, 65, 80, 85, 95, 100, 120, 150};

// The band of the intelligence table a value falls in (as the custom personality page ranks it).
int32_t IntelligenceLevel(int32_t intelligence) {
    int32_t level = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kIntelligenceTable)); ++i) {
        // The table ascends, so the last entry not above the value wins: 70 passes 15 through 65
        // and lands in band 5. Values under 15 share band 0 with those from 15 to 19.
        if (intelligence >= kIntelligenceTable[i]) {
            level = i;
        }
    }
    return level;
}

// Assigned ability numbers named by their tags.
enum AbilityIndex : int32_t {
    // These numbers index assignedAbilities directly, so a changed value moves the bonus to
    // another ability.
    kEconomics = 0,
    kWeapons = 1,
    kDefense = 2,
    kMorale = 4,
    kPopulationGrowth = 5,
    kResearch = 8,
    kCulture = 9,
    kDiplomacy = 11,
    kHitpoints = 12,
    kEspionage = 15,
    kSoldiering = 16,
    kTradeRoutes = 19,
    kRange = 22,
    kLogistics = 28,
};

// The modulus must not be zero. Each call takes the next number from RuntimeRand, so the order of
// the calls decides which value each one gets.
int32_t Rand(int32_t modulus) {
    return RuntimeRand() % modulus;
}

// Race bonuses of the computer players; answers the bonus choice (which may be changed).
int32_t ApplyRaceBonuses(CivilizationRace& race, int32_t i, int32_t choice) {
    auto& a = race.assignedAbilities;
    // ApplyChoiceBonuses tests economics again after this function has added to it. A race 10
    // civilization with economics 25 and intelligence 50 gains 6 here, reaches 31 and so gets no
    // choice bonus.
    bool poor = a[kEconomics] < 30;
    switch (race.raceID) {
    // This race gets its bonus and choice 1 whatever its economics.
    case 7:
        a[kDiplomacy] += i / 8;
        return 1;
    case 0:
        if (poor) {
            a[kDiplomacy] += i / 4;
            a[kMorale] += i / 4;
            a[kEconomics] += i / 8;
            return 0;
        }
        break;
    case 10:
        if (poor) {
            a[kHitpoints] += i / 8;
            a[kEconomics] += i / 8;
            return 2;
        }
        break;
    case 1:
        if (poor) {
            a[kHitpoints] += 10;
            a[kWeapons] += 20;
            a[kEspionage] += 20;
            a[kPopulationGrowth] += i / 8;
            a[kEconomics] += i / 8;
            return 2;
        }
        break;
    case 8:
        if (poor) {
            a[kResearch] += 30;
            a[kPopulationGrowth] += i / 8;
            a[kEconomics] += i / 8;
            return 2;
        }
        break;
    default:
        break;
    }
    // The random choice survives for races without a case and for listed ones whose economics is
    // already 30 or more; for the latter ApplyChoiceBonuses then does nothing.
    return choice;
}

void ApplyChoiceBonuses(CivilizationRace& race, int32_t i, int32_t choice) {
    auto& a = race.assignedAbilities;
    if (a[kEconomics] >= 30) {
        return;
    }
    switch (choice) {
    case 0:
        a[kDiplomacy] += i / 4;
        a[kMorale] += i / 4;
        a[kCulture] += i / 16;
        a[kResearch] += i / 4;
        a[kEconomics] += i / 4;
        break;
    case 1:
        a[kCulture] += i / 4;
        a[kMorale] += i / 4;
        a[kEconomics] += i / 4;
        a[kResearch] += i / 8;
        a[kDiplomacy] += i / 8;
        break;
    // Choice 2 lands here, the variant that favours soldiering and hitpoints over culture and
    // diplomacy.
    default:
        a[kMorale] += i / 4;
        a[kEconomics] += i / 4;
        a[kResearch] += i / 8;
        a[kSoldiering] += i / 8;
        a[kHitpoints] += 10;
        break;
    }
    // The cut applies to the whole sum, not just the bonus: 20 plus 84 / 4 makes 41, which becomes
    // 28.
    if (race.raceID == 4) {
        a[kEconomics] = static_cast<int32_t>(a[kEconomics] * 0.7);
    }
}

void ApplyHighIntelligenceBonuses(ICivilizationRules& civ, int32_t i) {
    auto& a = civ.Race().assignedAbilities;
    // The roll splits about 20 points between research and arms. A roll of 7 gives research 7, and
    // weapons and defense 6 each, the odd point being lost.
    if (i > 80) {
        int32_t r = Rand(20);
        a[kResearch] += r;
        a[kWeapons] += (20 - r) / 2;
        a[kDefense] += (20 - r) / 2;
        a[kTradeRoutes] += 1;
        a[kRange] += 20;
    }
    // These come on top of the bonuses for values over 80. The tendencies must have been rolled
    // before this, since a value of 6 or more unlocks three of the additions.
    if (i > 90) {
        if (civ.GetTendency(0) > 5) {
            a[kDiplomacy] += 10;
        }
        if (civ.GetTendency(1) > 5) {
            a[kHitpoints] += 10;
        }
        a[kResearch] += 10;
        a[kLogistics] += 3;
        if (civ.GetTendency(2) > 5) {
            a[kCulture] += 10;
        }
        a[kCulture] += 10;
        a[kWeapons] += 10;
        a[kDefense] += 10;
        // At intelligence 120 this adds 40. It runs after the race and choice bonuses, so it
        // cannot push economics past their limit of 30.
        a[kEconomics] += i - 80;
    }
}

} // namespace

// Answers null when no slot is free or no object can be made. An unknown race name does not fail:
// the civilization is still made, with a default look.
classCivilization* classGalaxy::CreateCivilization(const char* raceName, int32_t raceId, int32_t personality,
                                                   const char* description) {
    int32_t slot = ChooseSlot(*this, raceId);
    if (slot >= kMaxCivs || civs[slot] != nullptr) {
        DebugError("DANGER: Ran out of slots.");
        return nullptr;
    }
    IRulesModelLink& link = RulesModelLink();
    classCivilization* object = link.NewCivilization(personality, raceId, slot);
    ICivilizationRules* civ = link.CivilizationRules(object);
    if (object == nullptr || civ == nullptr) {
        DebugError("No civilization object could be made for %s.", raceName ? raceName : "(no name)");
        return nullptr;
    }
    // The slot is filled only after both checks, so a failed creation leaves it empty.
    civs[slot] = object;
    // The reset comes before the race, slot and budget values are written, so it cannot wipe them.
    civ->ResetState();
    CivilizationRace& race = civ->Race();
    race.raceID = raceId;
    race.aiPersonality = personality;
    civ->SetSlot(slot);
    // The intelligence tested is the one held after the reset; SetupCivilizationDifficulty sets
    // the real one later.
    if (civ->GetIntelligence() > 5) {
        civ->SetBudgetValue(static_cast<int32_t>(civ->GetBudgetValue() * 1.5));
    }
    race.description = description ? description : "";
    civ->ResizeTechProgress(techCount);

    const CPropertyBucket* config =
        personality == kMinorRacePersonality ? FindMinorRaceConfigByName(raceName) : FindRaceConfigByName(raceName);
    ApplyRaceDefinition(*civ, config, true);
    // The personality stays the one the object's class was made for, whatever the race's
    // definition names: a saved game makes the class again from it.
    race.aiPersonality = personality;
    if (config == nullptr) {
        if (raceName != nullptr) {
            race.displayName = std::string(raceName).substr(0, CivilizationRace::kShortTextLimit);
        }
        ApplyDefaultRaceLook(*civ);
    }
    return object;
}

// The row picks the entry in the difficulty list and need not equal the civilization's slot.
// Intelligence and tendencies are set for everyone, while treasury and ability bonuses go to
// computer players alone.
void classGalaxy::SetupCivilizationDifficulty(const int32_t* difficulties, int32_t row, classCivilization* object) {
    ICivilizationRules* civ = RulesModelLink().CivilizationRules(object);
    if (difficulties == nullptr || civ == nullptr || row < 0 || row >= kMaxMajorCivs) {
        return;
    }
    CivilizationRace& race = civ->Race();
    int32_t level = std::clamp(difficulties[row], 0, 11);
    int32_t intelligence = kIntelligenceTable[level];
    if (InterfaceHooks().RandomizeComputerIntelligence()) {
        // Shifts the value by -10 to +10, so the lowest level can end anywhere from 5 to 25.
        intelligence += Rand(21) - 10;
    }
    civ->SetIntelligence(intelligence);
    // Undoes the offset of 20 that both values carry: 110 and 90 average back to 80. While that
    // falls in the same band as the new intelligence, the race keeps its own uneven split;
    // otherwise both are set alike.
    if (IntelligenceLevel((race.aiAbilities + race.financialResources - 40) / 2) != IntelligenceLevel(intelligence)) {
        race.aiAbilities = intelligence + 20;
        race.financialResources = intelligence + 20;
    }
    DebugMessage("%s: Intellence -> %d", race.name.c_str(), intelligence);
    if (row == 12) {
        SetAlignmentScore(*civ, 50);
    }
    for (int32_t t = 0; t < 7; ++t) {
        civ->SetTendency(t, Rand(10));
    }
    if (race.alignmentScore < 50) {
        // Adds 0 to 3, so a tendency rolled at 9 can be set as high as 12.
        civ->SetTendency(1, civ->GetTendency(1) + Rand(4));
    }
    // g_currentPlayer must already hold the human's slot, or the human would receive the computer
    // players' bonuses.
    if (civ->GetSlot() == g_currentPlayer) {
        return;
    }
    const int32_t i = intelligence;
    // The treasury jumps at the threshold: 80 gives 3000, 81 gives 5025.
    civ->SetTreasury(i > 80 ? 25 * i + 3000 : 3000);
    int32_t choice = Rand(3);
    // The race may replace the random choice, so this has to run before the choice is applied.
    choice = ApplyRaceBonuses(race, i, choice);
    ApplyChoiceBonuses(race, i, choice);
    ApplyHighIntelligenceBonuses(*civ, i);
}
