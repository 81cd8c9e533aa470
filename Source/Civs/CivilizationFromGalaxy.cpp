// classCivilization::GetMilitaryStrengthRating, GetEconomicStrengthRating, AddMoney, CountColonies,
// GetRandomColonyPlanet and AddAbilityBonus, which the galaxy's standings and map objects call.
#include "Civs/Civilization.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"

#include <vector>

namespace {
// value x 100 / (sum over rated civilizations + 1) x (rated majors + 1), left to right, the
// division unsigned. Rated: existing, living and not a minor race.
template <class Value> int32_t Rating(const classCivilization& self, Value value) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    int64_t sum = 0;
    int32_t majors = 0;
    for (const classCivilization* civ : galaxy->civs) {
        if (civ == nullptr || civ->IsDead() || civ->civType == kCivTypeMinor) {
            continue;
        }
        sum += value(*civ, civ == &self);
        majors += civ->civType == kCivTypeMajor ? 1 : 0;
    }
    const uint32_t scaled = static_cast<uint32_t>(value(self, true) * 100);
    return static_cast<int32_t>(scaled / static_cast<uint32_t>(sum + 1) * static_cast<uint32_t>(majors + 1));
}

// Might below this counts as none in the civilization's own rating.
constexpr int32_t kLeastRatedMight = 10;
} // namespace

int32_t classCivilization::GetMilitaryStrengthRating() const {
    return Rating(*this, [](const classCivilization& civ, bool own) {
        return own && civ.militaryMight < kLeastRatedMight ? 0 : civ.militaryMight;
    });
}

int32_t classCivilization::GetEconomicStrengthRating() const {
    return Rating(*this, [](const classCivilization& civ, bool) { return civ.grossIncome; });
}

int32_t classCivilization::AddMoney(int32_t amount) {
    treasury += amount;
    return treasury;
}

int32_t classCivilization::CountColonies() {
    const classGalaxy* galaxy = GetGalaxy();
    int32_t count = 0;
    if (galaxy != nullptr) {
        for (const classColony* colony : galaxy->colonies) {
            count += colony != nullptr && colony->owner == slot ? 1 : 0;
        }
    }
    colonyCount = count;
    return count;
}

classPlanet* classCivilization::GetRandomColonyPlanet() const {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    std::vector<classPlanet*> owned;
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        const classColony* colony = galaxy->colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slot && galaxy->planets[static_cast<size_t>(id)] != nullptr) {
            owned.push_back(galaxy->planets[static_cast<size_t>(id)]);
        }
    }
    if (owned.empty()) {
        return nullptr;
    }
    return owned[static_cast<size_t>(RuntimeRand()) % owned.size()];
}

int32_t classCivilization::AddAbilityBonus(int32_t index, int32_t delta) {
    if (index >= 0 && index < kAbilityCount) {
        assignedAbilities[static_cast<size_t>(index)] += delta;
    }
    return index;
}
