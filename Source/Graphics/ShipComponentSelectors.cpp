// The data bubbles' component of each kind of ability.
#include "Graphics/ShipComponentSelectors.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Qualifies = std::function<bool(const CComponentDef&)>;

// A ship without a design gives an empty list, so the selectors' loops simply do not run and they
// answer null. Entries of the list may be null, which is why each loop tests them.
std::vector<CComponentDef*> DesignComponents(const classStarShip& ship) {
    const classShipTypes* design = ship.GetDesign();
    return design != nullptr ? design->GetComponents() : std::vector<CComponentDef*>();
}

Qualifies OfClass(int32_t componentClass) {
    // The class is captured by value, because the predicate outlives this call.
    return [componentClass](const CComponentDef& c) { return c.GetClass() == componentClass; };
}

// The "Ability" text compared whole, case-sensitive.
Qualifies WithAbility(const char* ability) {
    return [ability](const CComponentDef& c) { return std::string_view(c.GetString("Ability", "")) == ability; };
}

// The outcome can depend on the order of the design. With A of value 10 and cost 5 (ratio 2)
// before B of value 20 and cost 20 (ratio 1), A stays because B's ratio is lower; with B first, B
// stays because A's value is lower.
CComponentDef* BestValue(const classStarShip& ship, const Qualifies& qualifies, const char* valueName) {
    CComponentDef* chosen = nullptr;
    float bestValue = 0.0f;
    float bestRatio = 0.0f;
    for (CComponentDef* c : DesignComponents(ship)) {
        if (c == nullptr || !qualifies(*c)) {
            continue;
        }
        // A component that lacks the value reads as 0 and so cannot be chosen.
        const float value = static_cast<float>(c->GetInt(valueName, 0));
        const float cost = static_cast<float>(c->GetCost());
        // A component of no cost is free: the best ratio there is (never a division by 0).
        const float ratio =
            cost != 0.0f ? value / cost : (value > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
        // Once a free component is chosen the best ratio is infinite, and nothing later can
        // replace it.
        if (value > bestValue && ratio > bestRatio) {
            chosen = c;
            bestValue = value;
            bestRatio = ratio;
        }
    }
    return chosen;
}

CComponentDef* Cheapest(const classStarShip& ship, const Qualifies& qualifies) {
    CComponentDef* chosen = nullptr;
    for (CComponentDef* c : DesignComponents(ship)) {
        // Compared as unsigned, a negative cost counts as a very large one: -1 becomes 4294967295
        // and loses to any ordinary price. The strict comparison keeps the earlier of two equal
        // costs.
        if (c != nullptr && qualifies(*c) &&
            (chosen == nullptr || static_cast<uint32_t>(c->GetCost()) < static_cast<uint32_t>(chosen->GetCost()))) {
            chosen = c;
        }
    }
    return chosen;
}

} // namespace

CComponentDef* SelectBestWeapon(const classStarShip& ship) {
    return BestValue(ship, OfClass(1), "Damage");
}
CComponentDef* SelectBestDefense(const classStarShip& ship) {
    return BestValue(ship, OfClass(2), "Absorption");
}
CComponentDef* SelectBestColonizer(const classStarShip& ship) {
    return BestValue(ship, WithAbility("Colonize"), "MaxCapacity");
}
CComponentDef* SelectBestTroopCarrier(const classStarShip& ship) {
    return BestValue(ship, WithAbility("Troops"), "MaxCapacity");
}
CComponentDef* SelectBestSurveyor(const classStarShip& ship) {
    return BestValue(ship, WithAbility("Survey"), "MaxCapacity");
}
CComponentDef* SelectBestEngine(const classStarShip& ship) {
    return BestValue(ship, OfClass(3), "Speed");
}
CComponentDef* SelectBestRange(const classStarShip& ship) {
    return BestValue(ship, OfClass(5), "Range");
}
CComponentDef* SelectBestSensor(const classStarShip& ship) {
    return BestValue(ship, OfClass(4), "SensorRange");
}
// Unlike the best-value selectors, the cheapest ones look at no rating: having the ability or
// class is enough, and a cost of 0 wins.
CComponentDef* SelectCheapestSpaceTruck(const classStarShip& ship) {
    return Cheapest(ship, WithAbility("SpaceTruck"));
}
CComponentDef* SelectCheapestFortitude(const classStarShip& ship) {
    return Cheapest(ship, OfClass(12));
}
CComponentDef* SelectCheapestFleetDrive(const classStarShip& ship) {
    return Cheapest(ship, OfClass(11));
}
CComponentDef* SelectCheapestStarbaseBuilder(const classStarShip& ship) {
    return Cheapest(ship, WithAbility("ConstructStarbase"));
}
CComponentDef* SelectCheapestSpore(const classStarShip& ship) {
    return Cheapest(ship, WithAbility("Spore"));
}
CComponentDef* SelectCheapestTrader(const classStarShip& ship) {
    return Cheapest(ship, WithAbility("Trade"));
}

CComponentDef* SelectAtlasModule(const classStarShip& ship) {
    CComponentDef* chosen = nullptr;
    for (CComponentDef* c : DesignComponents(ship)) {
        if (c == nullptr || c->GetClass() != 10) {
            continue;
        }
        for (const char* name : kBattleRatingKeys) {
            // One rating other than 0 qualifies the module, a negative one included. The break
            // leaves only the loop over the ratings, so a later module that qualifies still
            // replaces this one.
            if (c->GetInt(name, 0) != 0) {
                chosen = c;
                break;
            }
        }
    }
    return chosen;
}

// Position in the design alone decides; neither cost nor hit points are compared.
CComponentDef* SelectFirstHitPoints(const classStarShip& ship) {
    for (CComponentDef* c : DesignComponents(ship)) {
        if (c != nullptr && c->GetClass() == 6) {
            return c;
        }
    }
    return nullptr;
}
