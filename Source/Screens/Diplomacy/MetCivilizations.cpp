// The major civilizations the foreign affairs pages list.
#include "Screens/Diplomacy/MetCivilizations.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"

// Decides which major civilizations the player has met, and builds the list, the stepping and the
// talk request on that one test. The answer is read from the game state on each call, so nothing
// here can go stale. Without a player no slot passes: the list is empty and stepping stays put.
bool IsMetMajorCivilization(int32_t slot) {
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = slot >= 0 && slot < kMaxMajorCivs ? GameView::Civ(slot) : nullptr;
    return human != nullptr && slot != g_currentPlayer && IsLiving(civ) && human->GetRelation(slot) != 0;
}

std::vector<int32_t> MetMajorCivilizations() {
    std::vector<int32_t> met;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (IsMetMajorCivilization(slot)) {
            met.push_back(slot);
        }
    }
    return met;
}

int32_t StepMetMajorCivilization(int32_t from, int32_t step) {
    if (from < 0 || from >= kMaxMajorCivs) {
        return from;
    }
    // The walk wraps at the end of the major slots: with 8 of them, a step of 1 from 7 gives 16 %
    // 8 = 0.
    for (int32_t slot = (from + step + kMaxMajorCivs) % kMaxMajorCivs; slot != from;
         slot = (slot + step + kMaxMajorCivs) % kMaxMajorCivs) {
        if (IsMetMajorCivilization(slot)) {
            return slot;
        }
    }
    return from;
}

void RequestTalksWithMet(int32_t slot) {
    classCivilization* human = GameActions::Player();
    if (human != nullptr && IsMetMajorCivilization(slot)) {
        human->RequestTalks(slot);
    }
}
