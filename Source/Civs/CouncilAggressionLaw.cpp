// The anti-aggression law against the civilization's aggression marks.
#include "Civs/Civilization.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"

#include <cstdlib>

// True only while the stored mark against the target equals the current turn.
bool IsAggressionForbidden(int32_t actor, int32_t target) {
    if (!IsLawInForce(kLawAntiAggression) || target < 0 || target >= kMaxCivs) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(actor) : nullptr;
    // The mark's sign is ignored: on turn 57 both 57 and -57 match, while 56 does not.
    return civ != nullptr && std::abs(civ->warDeclaredTurn[static_cast<size_t>(target)]) == galaxy->turn;
}
