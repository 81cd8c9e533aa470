// Civilization operations the computer players' planning reads and calls: crystals held, one-step
// relation changes, the diplomacy ratio and the strongest rival.
#include "Civs/Civilization.h"
#include "Galaxy/AscensionCrystal.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Tech.h"
#include "Ships/StarShip.h"

#include <algorithm>

namespace {

// Works out figures about crystals, diplomacy and rivals from the galaxy's lists and the
// civilization slots at the moment of the call; the crystal count can also be kept in
// ownedCrystals. The relation steps write through SetRelation, on both sides when the partner is
// the current player. The ship to give is drawn at random, so repeated calls can differ.
constexpr int32_t kHighestPeace = 8;
constexpr int32_t kAlignmentGoodAbove = 60;

bool DiseaseWithoutCure(classCivilization& civ) {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && galaxy->eventState[20] != 0 && !civ.HasTechNamed("Disease Cure");
}

} // namespace

int32_t classCivilization::CountAscensionCrystals() const {
    const classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    if (galaxy != nullptr) {
        for (const CAscensionCrystal* crystal : galaxy->crystals) {
            count += crystal != nullptr && !crystal->IsDestroyed() && crystal->GetOwner() == slotIndex;
        }
    }
    return count;
}

int32_t classCivilization::CountOwnedCrystals() {
    ownedCrystals = CountAscensionCrystals();
    return ownedCrystals;
}

void classCivilization::RaiseRelation(int32_t slot) {
    classCivilization* other = CivilizationOfSlot(slot);
    if (other == nullptr || other == this) {
        return;
    }
    // A gift or a generous trade warms a relation; a war ends by peace only (one raised to the
    // next level had both sides read "Wary" while their fleets and the player thought them at war).
    if (GetRelation(slot) == kRelationWar) {
        return;
    }
    const int32_t level = std::min(GetRelation(slot) + 1, kHighestPeace);
    SetRelation(slot, level);
    // Toward the current player the other side is given the same level, so both read alike; toward
    // the rest only this side's view moves.
    if (slot == g_currentPlayer) {
        other->SetRelation(slotIndex, level);
    }
}

void classCivilization::LowerRelation(int32_t slot) {
    classCivilization* other = CivilizationOfSlot(slot);
    if (other == nullptr || other == this) {
        return;
    }
    const int32_t level = GetRelation(slot);
    // Level 2 is the floor for single steps: the level stays, and a pending-war mark is left
    // instead. A mark that is already nonzero keeps its value.
    if (level == 2) {
        if (pendingWar[static_cast<size_t>(slot)] == 0) {
            pendingWar[static_cast<size_t>(slot)] = 1;
        }
        return;
    }
    if (level <= kRelationWar) {
        return;
    }
    SetRelation(slot, level - 1);
    if (slot == g_currentPlayer) {
        other->SetRelation(slotIndex, level - 1);
    }
}

float classCivilization::GetDiplomacyRatio(classCivilization* other) {
    if (other == nullptr) {
        return 1.0f;
    }
    // The base of 100 stays even when the disease cancels the ability bonus. A bonus of 20 with a
    // score of 70 gives 145, which against a plain 100 is a ratio of 1.45.
    auto value = [](classCivilization& civ) {
        float v = DiseaseWithoutCure(civ) ? 0.0f : static_cast<float>(civ.GetAbilityBonus(kAbilityDiplomacy));
        v += 100.0f;
        if (civ.alignmentScore > kAlignmentGoodAbove) {
            v += 25.0f;
        }
        return v;
    };
    return value(*this) / value(*other);
}

classCivilization* classCivilization::FindStrongestOtherCivilization() {
    classCivilization* best = nullptr;
    int32_t bestValue = 0;
    const std::array<int32_t, kMaxCivs> scores = GetStrengthScores();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = CivilizationOfSlot(slot);
        if (!IsLiving(civ) || civ == this || civ->civType != kCivTypeMajor) {
            continue;
        }
        int32_t value = scores[static_cast<size_t>(slot)];
        // The current player's score counts half after more than two eliminations: with three of
        // them, 900 is compared as 450.
        if (slot == g_currentPlayer && civ->civsEliminated > 2) {
            value /= 2;
        }
        // The null test lets the first candidate in even with a score of 0; on a tie the lower
        // slot stays.
        if (best == nullptr || value > bestValue) {
            best = civ;
            bestValue = value;
        }
    }
    return best;
}

classStarShip* classCivilization::PickShipToGive() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != slotIndex || ship->IsDestroyed() || ship->GetAttack(-1) <= 4 || ship->IsStarbase() ||
            ship->IsFleet() || ship->IsInFleet() || ship->CanTrade()) {
            continue;
        }
        // Each fitting ship has about one chance in four, so earlier ships in the list are
        // favoured, and the result can be null although fitting ships exist.
        if (RuntimeRand() % 4 == 0) {
            return ship;
        }
    }
    return nullptr;
}

uint32_t GetCivilizationPowerScore(const classCivilization& civ) {
    // Economy weighs one and a half times as much as the military, and the fraction is cut off:
    // 101 and 50 give 201.5, returned as 201.
    const double score = 1.5 * static_cast<uint32_t>(civ.GetEconomicStrengthRating()) +
                         static_cast<uint32_t>(civ.GetMilitaryStrengthRating());
    return static_cast<uint32_t>(score);
}

void classCivilization::ApplyTechAbilities(const classTech* tech) {
    if (tech == nullptr) {
        return;
    }
    for (int32_t i = 0; i < kAbilityCount; ++i) {
        if (tech->abilities[static_cast<size_t>(i)] != 0) {
            AddAbilityBonus(i, tech->abilities[static_cast<size_t>(i)]);
            RecalcAbility(i);
        }
    }
}
