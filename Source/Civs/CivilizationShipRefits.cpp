// The player's refit orders: a payment plan for several ships, and the order itself, which books
// the plan only for the ships that really start a refit.
#include "Civs/Civilization.h"
#include "Civs/Lease.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <limits>

namespace {
// count x value without wrapping: a huge class of ships saturates instead of turning negative.
int32_t TimesShips(int32_t value, int32_t ships) {
    const int64_t product = static_cast<int64_t>(value) * ships;
    if (product > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (product < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(product);
}
} // namespace

void classCivilization::CalcRefitPlan(int32_t costPerShip, int32_t kind, int32_t ships, classLease* plan) const {
    if (plan == nullptr) {
        return;
    }
    CalcPurchasePlan(costPerShip, kind, plan);
    plan->initialCost = TimesShips(plan->initialCost, ships);
    plan->paymentPerTurn = TimesShips(plan->paymentPerTurn, ships);
}

int32_t classCivilization::OrderShipRefits(classStarShip* ship, const classShipTypes* source,
                                           const classShipTypes* target, int32_t planKind) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || source == nullptr || target == nullptr || source == target) {
        return 0;
    }
    int32_t refitted = 0;
    if (ship != nullptr) {
        if (ship->GetOwner() == slotIndex && ship->IsDestroyed() == 0 && ship->nUpgradeTurns <= 0) {
            ship->BeginUpgrade(target->designId, ship->GetUpgradeTurns(target));
            refitted = ship->nUpgradeTurns > 0 ? 1 : 0;
        }
    } else {
        refitted = galaxy->BeginUpgradeOfDesign(slotIndex, source, target);
        ReplaceShipTypeInBuildQueuesByName(source->name.c_str(), target->name.c_str(), 0);
    }
    if (refitted > 0) {
        // The plan is named, as a bought ship's is, by the picture of the design: its thumbnail
        // in the civilization's style.
        auto* plan = new classLease();
        const char* prefix = shipStyle != nullptr ? GetShipStylePrefix() : nullptr;
        target->GetThumbnailPath(prefix != nullptr ? prefix : "", raceID, plan->itemName);
        CalcRefitPlan(source->GetUpgradeCost(*target), planKind, refitted, plan);
        AddLease(plan);
    }
    return refitted;
}
