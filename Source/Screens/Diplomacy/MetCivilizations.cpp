// The major civilizations the foreign affairs pages list.
#include "Screens/Diplomacy/MetCivilizations.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"

bool IsMetMajorCivilization(int32_t slot) {
    const classCivilization* human = GameView::Player();
    const classCivilization* civ = slot >= 0 && slot < kMaxMajorCivs ? GameView::Civ(slot) : nullptr;
    return human != nullptr && slot != g_currentPlayer && IsLiving(civ) && human->GetRelation(slot) != 0;
}

int32_t StepMetMajorCivilization(int32_t from, int32_t step) {
    if (from < 0 || from >= kMaxMajorCivs) {
        return from;
    }
    for (int32_t slot = (from + step + kMaxMajorCivs) % kMaxMajorCivs; slot != from;
         slot = (slot + step + kMaxMajorCivs) % kMaxMajorCivs) {
        if (IsMetMajorCivilization(slot)) {
            return slot;
        }
    }
    return from;
}
