// classPlanet::CalcInfluence, which the zone-of-control map reads.
#include "Galaxy/Planet.h"

#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Planets/Colony.h"

#include <cmath>

namespace {
// Computes the influence a planet projects. An unowned planet gives its bare base value; with an
// owning civilization found, a population term is added, the sum is scaled by bonuses and events,
// and a term from accumulated influence follows unscaled. Except for unowned planets, results of
// zero or less become 1 and results above 500 become 500.
constexpr float kMaxPlanetInfluence = 500.0f;
} // namespace

float classPlanet::CalcInfluence() const {
    float value = static_cast<float>(m_baseInfluence);
    if (m_owner == -1) {
        return value;
    }
    const classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy ? galaxy->GetCivilization(m_owner) : nullptr;
    if (civ != nullptr) {
        const int32_t abilityInfluence = std::max(civ->GetAbilityBonus(9), 0);
        int32_t extra = 0;
        bool designated = false;
        if (const classColony* colony = GetColony()) {
            // Population 7500 gives floor(7.5) + 1 = 8, and 8 to the power 0.7 adds about 4.3; an
            // empty colony still adds 1.
            value += std::pow(std::floor(static_cast<float>(colony->population) / 1000.0f) + 1.0f, 0.7f);
            extra = colony->GetAbilityBonus(3) + GetBonus(kBonusInfluence);
            designated = galaxy->designatedPlanetSwitch != 0 && galaxy->designatedPlanetId == m_id;
        }
        // Bonuses are summed percentages: 20 + 30 + 100 gives a factor of 1.5. Only the
        // civilization's part is floored at zero.
        value *= static_cast<float>(abilityInfluence + extra + 100) * 0.01f;
        if (designated) {
            value *= 1.5f;
        }
        if (galaxy->eventState[kEventXenophileActive] != 0) {
            value *= 2.0f;
        }
        if (galaxy->eventState[kEventXenophobiaActive] != 0) {
            value *= 0.5f;
        }
        const int32_t cultureCiv = galaxy->eventState[kEventNativeCultureCiv];
        if (cultureCiv != -1 && cultureCiv != m_owner) {
            value *= 2.0f;
        }
        // The unsigned cast keeps the base from being negative, where a fractional power would
        // yield NaN.
        value += std::pow(static_cast<float>(static_cast<uint32_t>(civ->accumulatedInfluence)), 0.3f);
    }
    if (value <= 0.0f) {
        return 1.0f;
    }
    if (value > kMaxPlanetInfluence) {
        DebugMessage("Warning: Excessive Influence on planet.");
        return kMaxPlanetInfluence;
    }
    return value;
}
