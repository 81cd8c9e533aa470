// classCivilization::DropDeadReferences and ForgetShipDesign, which the start-of-turn purge calls.
#include "Civs/Civilization.h"

#include "Ships/StarShip.h"

#include <algorithm>

void classCivilization::DropDeadReferences() {
    ClearDestroyedWarships();
    // Removed ships are deleted a few turns later: a planning record that still named one then
    // would point at freed memory.
    for (classStarShip** noticed : {&noticedOutpost, &noticedBase}) {
        if (*noticed != nullptr && (*noticed)->IsDestroyed()) {
            *noticed = nullptr;
        }
    }
}

void classCivilization::ForgetShipDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    ForgetDesign(design);
    std::erase_if(queuedDesigns, [design](const auto& queued) { return queued.second == design; });
}
