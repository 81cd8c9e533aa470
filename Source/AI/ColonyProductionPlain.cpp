// Colony production of a computer civilization without a personality class: a short list of
// fixed rules in place of the General's scores; the best design of a kind judged at the
// reference colony; colony ships in a colony's orbit.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cmath>

using namespace ai;

namespace {

// Turns a civilization's finances, strength ratio and random draws into ship orders, colony by
// colony. A pass over the owned colonies hands those with no ship order, or with no defenses, to a
// chain of rules whose sequence is their priority. A rule asks for the design in a role slot,
// orders it, and may then pay from the treasury shared by the colonies, so an earlier purchase
// lowers what later colonies can spend. Separately, a scan over the galaxy's designs filters and
// scores them for one kind and yields the winner's name, and a small count looks through a
// planet's orbit slots.
constexpr uint32_t kPlainDefender = 1;
constexpr uint32_t kPlainTransport = 3;
constexpr uint32_t kPlainFighter = 4;
constexpr uint32_t kPlainBattleship = 5;
constexpr uint32_t kPlainColonyShip = 7;
constexpr uint32_t kPlainFreighter = 8;
constexpr uint32_t kPlainAttacker = 2;
constexpr uint32_t kPlainCruiser = 11;

// Widened to 64 bits before subtracting, so that later multiples of the rest can't overflow. Zero
// or less means nothing is left to pay, which is why callers test the sign before multiplying it
// into a price.
int64_t RestOfOrder(const classColony& colony) {
    return static_cast<int64_t>(colony.shipCost) - colony.shipProgress;
}

// Pays the amount and completes the order.
void PayFor(classCivilization& civ, classColony& colony, int64_t amount) {
    civ.treasury = static_cast<int32_t>(static_cast<int64_t>(civ.treasury) - amount);
    colony.shipProgress = colony.shipCost;
}

// Orders the slot's design with the role; false when the colony refused (no design among them).
// A purchase follows only an accepted order with something left to pay: a refused order would
// otherwise buy whatever the colony was building before, and a rest below zero would pay the
// treasury back.
bool Order(classCivilization& civ, classColony& colony, uint32_t slot, int32_t role) {
    return colony.BuildShip(civ.GetRoleDesign(slot), role) != 0;
}

// The rules for one colony; true when one of them ordered.
void PlanColony(classCivilization& civ, classColony& colony) {
    classPlanet& planet = *colony.planet;
    const int64_t T = civ.treasury;
    // Clamped before the cast: an intelligence of -1 would become a huge unsigned number and pass
    // each threshold below.
    const auto I = static_cast<uint32_t>(std::max(civ.intelligence, 0));
    const uint32_t own = Might(&civ);
    const auto enemy = static_cast<uint32_t>(civ.enemiesMight);
    // Own might as a percentage of the enemy's; the added 1 keeps an enemy might of 0 from
    // dividing by zero. With 300 against 99 this gives 30000 / 100 = 300.
    const uint32_t ratio = own * 100u / (enemy + 1u);
    const auto rating = static_cast<uint32_t>(civ.GetMilitaryStrengthRating());
    if (civ.colonyTargetCount > 0) {
        if (Year() < 2250 && civ.civType == kCategoryMajor) {
            const bool ordered = Order(civ, colony, kPlainColonyShip, kPlainColonyShip);
            --civ.colonyTargetCount;
            const int64_t rem = RestOfOrder(colony);
            // An intelligence of 50 or less can't draw above 50, so such a civilization never buys
            // here. With a rest of 100, a treasury of 800 pays 700; a treasury of 500 pays 300,
            // but only when intelligence is above 90.
            if (DrawBelow(I + 1) > 50 && ordered && rem > 0) {
                if (T > 7 * rem) {
                    PayFor(civ, colony, 7 * rem);
                } else if (I > 90 && T > 3 * rem) {
                    PayFor(civ, colony, 3 * rem);
                }
            }
            return;
        }
        if (planet.HasDefenses() == 1) {
            Order(civ, colony, kPlainColonyShip, kPlainColonyShip);
            return;
        }
    }
    // An undefended colony stops at this rule whether or not the order was accepted, so nothing
    // further down is considered until it has defenses.
    if (planet.HasDefenses() == 0) {
        const bool ordered = Order(civ, colony, kPlainDefender, kPlainDefender);
        const int64_t rem = RestOfOrder(colony);
        if (ordered && rem > 0 && T > 3 * rem) {
            PayFor(civ, colony, 10 * rem);
        }
        return;
    }
    const auto flag = static_cast<uint32_t>(civ.undefendedEnemyPlanetFlag);
    // The transport limit grows with the flag: at 1, up to 4 existing transports still allow
    // another. A rating of 7 or less can't draw above 7 and never orders. The draws come last, so
    // they are made only when the cheaper tests pass.
    if (flag != 0 && civ.transportCount <= 2 * flag + 2 && DrawBelow(rating + 1) > 7 && DrawBelow(3) == 1) {
        Order(civ, colony, kPlainTransport, kPlainTransport);
        return;
    }
    const uint32_t upkeep = civ.GetShipMaintenancePercent();
    classShipTypes* battleship = civ.GetRoleDesign(kPlainBattleship);
    // Unlike the rules around it, this one returns only after a purchase; an order left unpaid
    // lets control run on to the rules below.
    if ((ratio < 400 || rating < 80) && battleship != nullptr && upkeep < 50 && DrawBelow(10) < 5 &&
        colony.GetShipBuildTurns(battleship, 0) < 100) {
        const bool ordered = Order(civ, colony, kPlainBattleship, kPlainAttacker);
        // A draw modulo an intelligence of 0 would divide by zero: it answers 0 instead.
        if (DrawBelow(I) > 20 && ordered) {
            const int64_t rem = RestOfOrder(colony);
            const classGalaxy* galaxy = GetGalaxy();
            const double margin = 120.0 - (galaxy ? galaxy->CalcAverageIntelligence() : 0);
            // The price factor is the square root of 120 minus the galaxy's average intelligence:
            // an average of 20 gives 10, so a rest of 50 costs 500. The sign test must come first,
            // since the root of a negative margin is not a number.
            if (margin >= 0.0 && rem > 0 && static_cast<double>(T) > std::sqrt(margin) * static_cast<double>(rem)) {
                PayFor(civ, colony, static_cast<int64_t>(std::sqrt(margin) * static_cast<double>(rem)));
                return;
            }
            if (I > 90 && rem > 0 && T > 2 * rem) {
                PayFor(civ, colony, 2 * rem);
                return;
            }
        }
    }
    if (civ.GetRoleDesign(kPlainFreighter) != nullptr && DrawBelow(10) == 3 &&
        civ.CountActiveTradeRoutes() < civ.GetMaxTradeRoutes()) {
        const bool ordered = Order(civ, colony, kPlainFreighter, kPlainFreighter);
        const int64_t rem = RestOfOrder(colony);
        if (DrawBelow(I + 10) > 30 && ordered && T > rem) {
            civ.treasury = static_cast<int32_t>(T - 5 * static_cast<int64_t>(colony.shipCost) + colony.shipProgress);
            colony.shipProgress = colony.shipCost;
        }
        return;
    }
    // The upkeep ceilings rise from 50 for battleships to 60 here and 70 for fighters, so at an
    // upkeep of 65 only the fighter rule of the three can still order.
    if (civ.GetRoleDesign(kPlainAttacker) != nullptr && (ratio < 300 || rating < 25) && upkeep < 60 &&
        DrawBelow(6) == 1) {
        Order(civ, colony, kPlainAttacker, kPlainAttacker);
        return;
    }
    if (civ.GetRoleDesign(kPlainFighter) != nullptr && (ratio < 300 || rating < 20) && upkeep < 70 &&
        DrawBelow(8) == 1) {
        // The slot picks the design and the last argument the role, so fighters serve in the
        // attacker role, as battleships do.
        Order(civ, colony, kPlainFighter, kPlainAttacker);
        return;
    }
    // The division drops the remainder: a population of 4999 asks for a rating of at least 4.
    // Below 1000 the quotient is 0, and no unsigned rating is under that, so nothing is ordered.
    if (civ.GetRoleDesign(kPlainCruiser) != nullptr && DrawBelow(4) == 2 &&
        OrbitDefenceRating(planet) < static_cast<uint32_t>(planet.GetPopulation()) / 1000u) {
        Order(civ, colony, kPlainCruiser, kPlainCruiser);
    }
}

// Held as floats so that the scores keep their fractions and a zero divisor doesn't trap as it
// would with integers.
struct DesignFigures {
    float A = 0.0f;
    float D = 0.0f;
    float H = 0.0f;
    float C = 0.0f;
    float M = 0.0f;
    float T = 0.0f;
};

} // namespace

int32_t classCivilization::ManageColonyProduction() {
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        // The planet test guards PlanColony, which dereferences the pointer unchecked. A colony
        // without defenses is planned even while it has a ship order.
        if (colony.planet != nullptr && (!HasShipOrder(colony) || colony.planet->HasDefenses() == 0)) {
            PlanColony(*this, colony);
        }
    });
    return 0;
}

const char* classCivilization::ChooseBestBuildItem(uint32_t kind) {
    classGalaxy* galaxy = GetGalaxy();
    classColony* reference = PickReferenceColony();
    if (galaxy == nullptr || reference == nullptr) {
        return nullptr;
    }
    const classShipTypes* best = nullptr;
    float bestScore = 0.0f;
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        DesignFigures f;
        // Fractions are cut before the thresholds apply: an attack of 2.9 counts as 2 and fails a
        // test for more than 2.
        f.A = std::trunc(design->GetAttack(-1));
        f.D = std::trunc(design->GetDefense(-1));
        f.H = static_cast<float>(design->currentStats.hitPoints);
        f.C = static_cast<float>(design->currentStats.cost);
        f.M = static_cast<float>(design->GetMaintenance());
        const uint32_t abilities = design->currentStats.abilityFlags;
        const bool buildable = CanBuildType(design);
        // Deferred, so the build time is worked out only for designs that pass the tests written
        // before it.
        auto turns = [&] { return static_cast<float>(reference->GetShipBuildTurns(design, 0)); };
        bool candidate = false;
        float score = 0.0f;
        switch (kind) {
        case 1:
            // Defense weighs by its cube: with 20 hit points, cost 10 and maintenance 1, defense 4
            // and attack 2 score 148 / 101, while defense 2 and attack 4 score only 52 / 101.
            candidate = buildable && turns() < 20 && f.A != 0 && f.D > 1;
            score = (f.D * f.D * f.D * f.A + f.H) / (f.C * f.C + f.M * f.M * f.M);
            break;
        case 2:
        case 14:
            candidate = buildable &&
                        (kind == 2 ? turns() < 50 && f.A > 2 && f.H > 5 : (abilities & (1u << 11)) != 0 && f.A > 10);
            // The draw adds 0 to 19 before dividing by cost, so close designs can change places
            // between calls. Designs that aren't candidates use up no draw.
            score = candidate ? (f.A * f.A + static_cast<float>(DrawBelow(20)) + f.H + f.D) / f.C : 0.0f;
            break;
        case 3:
            candidate = buildable && (abilities & kShipAbilityTroops) != 0 && turns() < 50;
            score = (f.D + 1) / f.C;
            break;
        case 4:
            candidate = buildable && turns() < 20 && f.A > 1;
            // Cost counts by its cube: at equal strength, a design twice as expensive scores an
            // eighth.
            score = (std::pow(f.A, 1.4f) + f.H + f.D) / (f.C * f.C * f.C);
            break;
        case 5:
            candidate = buildable && f.A > 4 && f.H > 5;
            score = (std::pow(f.A, 2.5f) + 2 * f.D + f.H) / f.C;
            break;
        case 7:
            candidate = (abilities & kShipAbilityColony) != 0;
            // Negated so that the cheapest wins: costs of 300 and 200 score -300 and -200, and the
            // second is kept.
            score = -f.C;
            break;
        case 8:
            candidate = buildable && (abilities & kShipAbilityTrade) != 0;
            score = candidate ? (f.D + f.H + 1) / (turns() + f.C) : 0.0f;
            break;
        case 10:
            candidate = (abilities & kShipAbilityConstruct) != 0;
            score = -f.C;
            break;
        case 11:
            candidate = buildable && turns() < 20 && f.A > 2 && f.D > 3;
            score = (f.D * f.D * f.D * f.A * f.A + f.H) / (f.C * f.C + f.M * f.M * f.M * f.M);
            break;
        default:
            return nullptr;
        }
        // The null test lets the first candidate in even with a negative score, which would never
        // beat the starting 0. On a tie the design earlier in the list stays.
        if (candidate && (best == nullptr || score > bestScore)) {
            best = design;
            bestScore = score;
        }
    }
    if (best == nullptr || ((kind == 2 || kind == 4 || kind == 14) && std::trunc(best->GetAttack(-1)) == 0)) {
        return nullptr;
    }
    return best->GetName().c_str();
}

int32_t classAICivilization_General::CountColonyDefenders(classColony* colony) {
    const classPlanet* planet = colony ? colony->planet : nullptr;
    int32_t count = 0;
    // A null colony or planet fails the loop condition at once and yields 0. Empty slots are
    // skipped, and a ship counts only if it can colonize.
    for (int32_t slot = 0; planet != nullptr && slot < kOrbitSlots; ++slot) {
        const classStarShip* ship = planet->GetOrbitingShip(slot);
        count += ship != nullptr && ship->CanColonize() ? 1 : 0;
    }
    return count;
}
