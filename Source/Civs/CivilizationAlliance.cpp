// Ending an alliance.
#include "Civs/Alliance.h"

#include "Civs/Civilization.h"

namespace {
// Ends an alliance on both sides: the slot number is resolved to another living civilization, then
// both relation entries change from allied to 7.
constexpr int32_t kRelationAfterAlliance = 7;
}

bool BreakAlliance(classCivilization& civ, int32_t other) {
    classCivilization* ally = other >= 0 && other < kMaxCivs ? CivilizationOfSlot(other) : nullptr;
    if (!IsLiving(ally) || ally == &civ) {
        return false;
    }
    return EndAllianceBetween(civ, *ally);
}

bool EndAllianceBetween(classCivilization& civ, classCivilization& ally) {
    // Only civ's entry is tested; ally's is overwritten whatever it held.
    if (civ.GetRelation(ally.slotIndex) != kRelationAllied) {
        return false;
    }
    civ.SetRelation(ally.slotIndex, kRelationAfterAlliance);
    ally.SetRelation(civ.slotIndex, kRelationAfterAlliance);
    return true;
}
