// Refits of obsolete ships to the current designs of their roles.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/ShipRefits.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

using namespace ai;

namespace {

// The treasury a refit pass needs before it looks at a ship.
constexpr int32_t kRefitTreasuryFloor = 500;

// Accepts armed single ships of this civilization; the Dividez rules also admit inactive ones that
// have an orbit planet. A ship built in the current year is left alone until the next.
bool IsRefitCandidate(const classCivilization& civ, classStarShip& ship, bool dividez) {
    if (ship.GetOwner() != civ.slotIndex || ship.GetAttack(-1) == 0) {
        return false;
    }
    const bool onMap = ship.IsActive() || ship.IsInFleet() || (dividez && ship.pOrbitPlanet != nullptr);
    if (!onMap || ship.IsStarbase() || ship.IsOnTradeRoute() || ship.IsDestroyed() || ship.IsFleet()) {
        return false;
    }
    return Year() > ship.nCreationYear;
}

// A cheaper target counts as a difference of 25, so going from cost 100 to 80 still has a price.
// Equal costs give 0.
int32_t CostDifference(const classShipTypes& target, const classShipTypes& current) {
    const int32_t difference = target.currentStats.cost - current.currentStats.cost;
    return difference < 0 ? 25 : difference;
}

} // namespace

// Plans without touching the civilization: prices are deducted from a local copy of the treasury,
// so each refit sees what the earlier ones left. ApplyRefits then charges the same prices for
// real.
std::vector<ShipRefit> ai::PlanObsoleteShipRefits(classCivilization& civ, bool dividez) {
    std::vector<ShipRefit> refits;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return refits;
    }
    int32_t treasury = civ.GetTreasury();
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        if (treasury < kRefitTreasuryFloor) {
            break;
        }
        auto* ship = static_cast<classStarShip*>(node);
        if (!IsRefitCandidate(civ, *ship, dividez)) {
            continue;
        }
        const classShipTypes* design = ship->GetDesign();
        if (design == nullptr) {
            // A ship without a design is merely skipped under the Dividez rules, but ends the
            // whole pass otherwise.
            if (dividez) {
                continue;
            }
            break;
        }
        classShipTypes* target = civ.GetRoleDesign(static_cast<uint32_t>(ship->nRole));
        if (!dividez) {
            if (design->GetName() == "Ranger") {
                DebugMessage("AI: Ranger");
            }
            if (target != nullptr && target->GetName() == "Ranger") {
                DebugMessage("AI: Ranger");
                break;
            }
        }
        // Hit points must match exactly, so a refit does not move a ship to a design of another
        // size in that respect.
        if (target == nullptr || target == design || target->currentStats.hitPoints != design->currentStats.hitPoints) {
            continue;
        }
        const int32_t e = CostDifference(*target, *design);
        // The treasury must exceed four times the price: a difference of 50 costs 100 and needs
        // more than 400.
        int32_t price = 2 * e;
        int64_t needed = 8LL * e;
        // The Dividez rules refit only inside the own zone of control and only to a design better
        // in both attack and defense.
        if (dividez) {
            if (galaxy->GetZocOwner(ship->GetTileX(), ship->GetTileY()) != civ.slotIndex ||
                !(target->GetAttack(-1) > design->GetAttack(-1)) ||
                !(target->GetDefense(-1) > design->GetDefense(-1))) {
                continue;
            }
            const uint32_t effort = civ.GetCPUUsage();
            if (effort > 0) {
                price /= 2;
            }
            // At effort 100 both cuts apply: a difference of 50 gives 100, then 50, then 12, and
            // the treasury must exceed 60.
            if (effort == 100) {
                price /= 4;
            }
            needed = 5LL * price;
        }
        if (treasury > needed) {
            treasury -= price;
            std::string name;
            // A target named Scout, seven years after kFirstYear, gives the name ScoutX 7.
            FormatString(name, "%sX %d", target->GetName().c_str(), Year() - kFirstYear);
            refits.push_back({ship, target, price, name});
        }
    }
    return refits;
}

namespace {
// Each refit is paid from the treasury, starts the ship's upgrade countdown to the role's design
// and gives the ship the refit's name.
void ApplyRefits(classCivilization& civ, const std::vector<ShipRefit>& refits) {
    for (const ShipRefit& refit : refits) {
        civ.SetTreasury(civ.GetTreasury() - refit.price);
        refit.ship->BeginUpgradeToDesign(refit.design);
        refit.ship->SetName(refit.newName);
    }
}
} // namespace

void classCivilization::UpgradeObsoleteShips() {
    ApplyRefits(*this, PlanObsoleteShipRefits(*this, false));
}

void classAICivilization_Dividez::UpgradeObsoleteShips() {
    ApplyRefits(*this, PlanObsoleteShipRefits(*this, true));
}
