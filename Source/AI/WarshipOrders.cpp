// Orders of the computer players' armed ships with the attack assignment: whether a ship turns
// invader, guard or escort, goes home to repair, keeps or changes its target ship, gathers at a
// rally point or advances on the strongest enemy; the simpler hunt for a ship in the own sector;
// the enemy planet nearest the own territory; and the count of own chasers against a target.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"

#include <limits>

using namespace ai;

namespace {

constexpr int32_t kAbilityLogistics = 28;
constexpr int32_t kAssignmentInvade = 1;
constexpr int32_t kAssignmentEscort = 13;
// Stands for "no distance": a missing object or a negative distance gives this largest value, so a
// plain less-than test treats it as out of reach and needs no separate null check.
constexpr uint32_t kFar = std::numeric_limits<uint32_t>::max();
// The flag words the orders pass to the enemy searches.
constexpr uint32_t kPreyNearby = 25;           // strength filter, jitter, prefer troop carriers
constexpr uint32_t kWithinTargetSectors = 257; // strength filter, home and target sectors
constexpr uint32_t kNearStarbases = 0x11001;   // strength filter, starbases only, within 48 tiles
constexpr uint32_t kStrengthFilter = 1;
constexpr int32_t kTransportSearchMode = 1;

uint32_t DistanceTo(const classStarShip& ship, const XRObject* object) {
    const int32_t d = object != nullptr ? ship.GetDistanceTo(object, 0) : -1;
    return d < 0 ? kFar : static_cast<uint32_t>(d);
}

// A missing ship counts as power 0, so every rating above 0 beats it.
float Power(const classStarShip* ship) {
    return ship != nullptr ? ship->GetPowerRating() : 0.0f;
}

// Takes the target ship: orders cleared, the target set and, with a count, its chasers raised.
int32_t Take(classStarShip& ship, classStarShip* target, int32_t slot, bool count) {
    // The old orders go first, so that whatever ClearOrders resets cannot undo the target set
    // after it. With count set the target must not be null, because its chaser count is raised;
    // the callers test for that beforehand.
    ship.ClearOrders(1);
    ship.pTargetShip = target;
    if (count) {
        ++target->anTargetedBy[static_cast<size_t>(slot)];
    }
    return 1;
}

int32_t Gather(classStarShip& ship, XRObject* point) {
    ship.ClearOrders(1);
    ship.pTargetRallyPoint = point;
    return 1;
}

void MoveTo(classStarShip& ship, const PathTile& tile) {
    ship.ClearOrders(1);
    ship.HeadForTile(tile.column, tile.row);
}

// The two forms of the decision: the full one (planning effort above 0) and the plain one.
struct WarshipRules {
    bool full = true;
    int32_t topLogistics = 22; // above it the threshold is 0.8
    float rallyFactor = 0.8f;  // the plain form's fixed share in steps 14 and 15
};

// One decision for one ship: built, run once and dropped. Run fills in the shares, then tries its
// steps in a fixed order, and the first step that settles the matter ends the call. The helpers
// OnRallyPoint and EvaluateRally report -1 to pass control on, so their real results must stay at
// 0 or above.
class WarshipDecision {
public:
    WarshipDecision(classCivilization& civ, classStarShip& ship, const WarshipRules& rules)
        : civ_(civ), ship_(ship), rules_(rules), slot_(civ.slotIndex) {}

    int32_t Run();

private:
    void ComputeShares();
    bool AtWarWith(int32_t owner) const { return owner >= 0 && civ_.GetRelation(owner) == kRelationWar; }
    int32_t TakeCounted(classStarShip* target) { return Take(ship_, target, slot_, true); }
    int32_t TakeUncounted(classStarShip* target) { return Take(ship_, target, slot_, false); }
    bool InTargetSector(int32_t key) const { return civ_.IsInvasionTargetSector(key) != 0; }
    bool InHomeSector(int32_t key) const { return civ_.IsHomeSector(key) != 0; }
    // The wide search is made only when the nearby one finds nothing, so a nearby ship wins even
    // if the wide search would rate another one higher.
    classStarShip* PreyOr(uint32_t wideFlags) {
        classStarShip* found = ship_.FindEnemyShipInSector(kPreyNearby);
        return found != nullptr ? found : ship_.FindEnemyShip(wideFlags);
    }
    // Step 13 (standing on a rally point); -1 when the call goes on.
    int32_t OnRallyPoint();
    // Step 14 (the nearest rally point weighed against the nearest prey); -1 when the call goes on.
    int32_t EvaluateRally();
    int32_t LastResorts();

    classCivilization& civ_;
    classStarShip& ship_;
    const WarshipRules& rules_;
    int32_t slot_;
    // These values are set by ComputeShares at the start of Run and stay fixed for the whole
    // decision, even if an order changes the ship meanwhile.
    float power_ = 0.0f;
    int32_t logisticsLimit_ = 0;
    float share_ = 0.0f;
    float threshold_ = 0.0f;
    classCivilization* strongestEnemy_ = nullptr;
};

void WarshipDecision::ComputeShares() {
    power_ = ship_.GetPowerRating();
    logisticsLimit_ = civ_.GetAbilityBonus(kAbilityLogistics);
    // The part of the civilization's logistics limit this ship or fleet takes up. With logistics
    // 12 and a limit of 23 it is 12 / 24 = 0.5. The added 1 keeps the division valid when the
    // limit is 0.
    share_ = static_cast<float>(ship_.GetLogistics()) / static_cast<float>(logisticsLimit_ + 1);
    const int32_t strongest = civ_.FindStrongestEnemy();
    strongestEnemy_ = strongest >= 0 ? CivilizationOfSlot(strongest) : nullptr;
    // The share above which a force counts as big enough to advance. The checks run from low to
    // high, so the last one that applies wins: limits of 10 to 15 keep 0.66, 16 gives 0.75, and
    // one above topLogistics gives 0.8. A limit below 10 gives 0.5.
    threshold_ = 0.66f;
    if (logisticsLimit_ > 15) {
        threshold_ = 0.75f;
    }
    if (logisticsLimit_ > rules_.topLogistics) {
        threshold_ = 0.8f;
    }
    if (logisticsLimit_ < 10) {
        threshold_ = 0.5f;
    }
    // A civilization far ahead of its strongest enemy advances with smaller forces. With a might
    // of 1000 against 250, 300 > 250 holds and a threshold of 0.8 drops to 0.4.
    if (rules_.full && strongestEnemy_ != nullptr &&
        static_cast<float>(civ_.militaryMight) * 0.3f > static_cast<float>(strongestEnemy_->militaryMight)) {
        threshold_ *= 0.5f;
    }
}

int32_t WarshipDecision::Run() {
    ComputeShares();
    // A fleet member follows its fleet, which takes over the member's home colony.
    if (ship_.IsInFleet() && !ship_.IsFleet()) {
        if (rules_.full) {
            if (classStarShip* fleet = ship_.GetFleet()) {
                fleet->SetHomeColony(ship_.GetHomeColony());
            }
        }
        return 0;
    }
    // Invaders get no target here; only the assignment changes and the decision ends.
    if (ship_.CanInvade()) {
        ship_.SetAIAssignment(kAssignmentInvade);
        return 0;
    }
    // The ship stays as a guard when the planet's defence rating is low against its own power, and
    // the accepted rating rises with the threat level. With power 10 and a rating of 18, a threat
    // of 11 keeps the ship (18 <= 20), while at a threat of 10 only 11 would be accepted and the
    // decision goes on.
    if (ship_.pOrbitPlanet != nullptr) {
        const auto rating = static_cast<float>(OrbitDefenceRating(*ship_.pOrbitPlanet));
        const int32_t threat = civ_.threatLevel;
        if (rating <= 1.1f * power_ || (rating <= 2.0f * power_ && threat > 10) ||
            (rating <= 4.0f * power_ && threat > 30) || (rating <= 5.0f * power_ && threat > 50)) {
            ship_.SetAIAssignment(kAssignmentDefendHome);
            return 0;
        }
    }
    classPlanet* home = ship_.GetHomePlanet();
    // This return home and the next one do not end the decision, so the later steps still run and
    // may give the ship other orders. Fleets are left out of both.
    if (!ship_.IsFleet() && home != nullptr && home->HasDefenses() == 0) {
        ReturnToNearestColony(&ship_);
    }
    if (!ship_.IsFleet() && home != nullptr && civ_.threatLevel > 30 &&
        static_cast<float>(OrbitDefenceRating(*home)) < 3.0f * power_) {
        ReturnToNearestColony(&ship_);
    }
    // Unlike the returns above, this one is final. The third is a whole-number division: with a
    // maximum of 50 the bound is 16, so 15 hit points send the ship home and 16 do not.
    if (ship_.UpdateHitPoints() < ship_.CalcMaxHitPoints() / 3) {
        ReturnToNearestColony(&ship_);
        return 0;
    }
    if (rules_.full) {
        if (home != nullptr && civ_.IsEnemyWarshipNear(home->GetSectorKey()) != 0 &&
            ship_.GetSectorKey() != home->GetSectorKey() && DistanceTo(ship_, home) < 25) {
            ReturnToNearestColony(&ship_);
        }
        // The ship and the transport together must stay strictly below the logistics limit: with a
        // limit of 20, a ship of 8 can join a transport of 11 but not one of 12. The transport is
        // stored as the target ship without raising its chaser count.
        classStarShip* transport = ship_.FindTransportInRange(kTransportSearchMode);
        if (transport != nullptr && !transport->IsInFleet() && DistanceTo(ship_, transport) < 8 &&
            transport->GetLogistics() + ship_.GetLogistics() < logisticsLimit_) {
            ship_.ClearOrders(1);
            ship_.pTargetShip = transport;
            ship_.SetAIAssignment(kAssignmentEscort);
            return 1;
        }
    }
    // A target that is destroyed or no longer at war is dropped and the search goes on. A valid
    // one is normally kept; only civilizations with intelligence of 40 or more that are major or
    // of the one named race weigh it again below, and never when it is a starbase.
    if (classStarShip* target = ship_.pTargetShip) {
        if (target->IsDestroyed() == 0 && AtWarWith(target->GetOwner())) {
            const bool major = civ_.civType == kCategoryMajor || civ_.raceID == kRaceKeshVarin;
            if (civ_.intelligence < 40 || !major || target->IsStarbase()) {
                return 0;
            }
        } else {
            ship_.ClearOrders(1);
        }
    }
    // A damaged ship in orbit waits until its hit points are full. This stands after the target
    // check, so a ship that keeps its target has already left the decision.
    if (ship_.pOrbitPlanet != nullptr && ship_.UpdateHitPoints() < ship_.CalcMaxHitPoints()) {
        return 0;
    }
    if (classStarShip* target = ship_.pTargetShip) {
        const uint32_t x = DistanceTo(ship_, target);
        if (x < 10) {
            // Close to the target, a fleet or a stronger ship presses on. A weaker single ship
            // falls back, but only to a rally point nearer than the target: with the target at 7,
            // a point at 5 is used and one at 8 is not.
            if (ship_.IsFleet() || power_ > Power(target) + 0.1f) {
                return 0;
            }
            XRObject* point = civ_.FindNearestRallyPoint(ship_.GetTileX(), ship_.GetTileY());
            const uint32_t q = DistanceTo(ship_, point);
            if (point != nullptr && q < 10 && q < x) {
                return Gather(ship_, point);
            }
        }
        classStarShip* prey = ship_.FindEnemyShipInSector(kPreyNearby);
        // Changing targets takes a large share of the logistics limit or more than twice the new
        // prey's power. Otherwise a fleet stops here with its old target, while a single ship goes
        // on to the steps below with that target still set.
        if (prey != nullptr && prey != target && (share_ > 0.75f || power_ > 2.0f * Power(prey))) {
            return TakeCounted(prey);
        }
        if (ship_.IsFleet() || ship_.IsInFleet()) {
            return 1;
        }
    }
    // The base is taken only while this civilization's chaser count on it is 0, which spreads the
    // ships over different bases.
    classStarShip* unchased = ship_.FindEnemyShipInSector(kNearStarbases);
    if (unchased != nullptr && unchased->anTargetedBy[static_cast<size_t>(slot_)] == 0) {
        return TakeCounted(unchased);
    }
    // While a rally point is set, this block settles the decision, so the two rally helpers below
    // run only for ships without one. At 1 to 4 tiles the ship keeps going; otherwise, below 15
    // tiles, only a fleet with a share of 0.7 or more looks for prey, and from 15 tiles on every
    // ship does.
    if (XRObject* gathering = ship_.pTargetRallyPoint) {
        const uint32_t g = DistanceTo(ship_, gathering);
        if (g > 0 && g < 5) {
            return 0;
        }
        if (!(ship_.IsFleet() && share_ >= 0.7f) && g < 15) {
            return 0;
        }
        classStarShip* wide = ship_.FindEnemyShip(kPreyNearby);
        return wide != nullptr ? TakeCounted(wide) : 0;
    }
    const int32_t onPoint = OnRallyPoint();
    if (onPoint >= 0) {
        return onPoint;
    }
    const int32_t rally = EvaluateRally();
    return rally >= 0 ? rally : LastResorts();
}

int32_t WarshipDecision::OnRallyPoint() {
    const XRObject* point = civ_.FindNearestRallyPoint(ship_.GetTileX(), ship_.GetTileY());
    // Only a ship exactly on its nearest rally point is handled here; the others go on to
    // EvaluateRally.
    if (point == nullptr || DistanceTo(ship_, point) != 0) {
        return -1;
    }
    const bool enemies = civ_.enemiesMight != 0;
    // The counter rises on each decision made on the point and is compared with the patience for
    // the ship's role. A share above 0.66 halves it: 25 becomes 12, so the waiting ends on the
    // 13th count.
    ++ship_.nAIMissionTurns;
    int32_t patience = rules_.full ? 25 : 30;
    if (ship_.nRole == 4) {
        patience = rules_.full ? 62 : 75;
    } else if (ship_.nRole == 16) {
        patience = rules_.full ? 37 : 45;
    } else if (ship_.nRole == 2 && !rules_.full) {
        patience = 39;
    }
    if (share_ > 0.66f) {
        patience /= 2;
    }
    // Either a long wait or a large enough share releases the ship. The search widens in three
    // steps: nearby, then home and target sectors, then the strength filter alone.
    if ((ship_.nAIMissionTurns > patience || share_ > threshold_) && enemies) {
        classStarShip* found = PreyOr(kWithinTargetSectors);
        found = found != nullptr ? found : ship_.FindEnemyShip(kStrengthFilter);
        if (found != nullptr) {
            // In the full form the wait starts again from 0 once prey is found; when nothing is
            // found the counter stays up, so the next turn searches again at once.
            if (rules_.full) {
                ship_.nAIMissionTurns = 0;
            }
            return TakeCounted(found);
        }
    }
    if (share_ >= 0.5f && enemies) {
        classStarShip* easy = ship_.FindEnemyShipInSector(kPreyNearby);
        // Easy prey needs no waiting: with power 21 a ship attacks one of power 10 up to 9 tiles
        // away.
        if (easy != nullptr && 2.0f * Power(easy) < power_ && DistanceTo(ship_, easy) < 10) {
            return TakeCounted(easy);
        }
    }
    if (enemies && strongestEnemy_ != nullptr) {
        const classStarShip* best = strongestEnemy_->FindStrongestShip(0);
        // A ship well above the strongest enemy's best ship may attack without having waited. The
        // gate looks only at that one enemy, while the prey found below can belong to another.
        if (best != nullptr && 1.5f * Power(best) < power_) {
            classStarShip* found = PreyOr(kWithinTargetSectors);
            if (found != nullptr) {
                // The full form wants twice the prey's power and a distance below 10, the plain
                // form 1.5 times at any distance; a share above 0.8 satisfies both. With power 16
                // against 10 and a share of 0.6 the plain form attacks and the full form does not.
                const bool worth =
                    rules_.full ? (power_ > 2.0f * Power(found) && DistanceTo(ship_, found) < 10) || share_ > 0.8f
                                : power_ > 1.5f * Power(found) || share_ > 0.8f;
                if (worth) {
                    return TakeCounted(found);
                }
            }
            // This fallback is taken without weighing its power again.
            if (classStarShip* any = ship_.FindEnemyShip(kStrengthFilter)) {
                return TakeCounted(any);
            }
        }
    }
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (rules_.full) {
        classStarShip* base = ship_.FindEnemyShip(kNearStarbases);
        // The search flags reach 48 tiles, but only a base closer than 24 is taken from here.
        if (base != nullptr && base->IsStarbase() && DistanceTo(ship_, base) < 24) {
            return TakeCounted(base);
        }
        if (share_ > threshold_ && strongestEnemy_ != nullptr && mapper != nullptr) {
            // A free tile on the ring around the object, when the ship can reach it. A tile beyond
            // supply range would be refused and the orders dropped, so the next choice is tried.
            const auto reachable = [&](const XRObject& object, int32_t ring) {
                const PathTile tile = mapper->FindFreeTileAtRange(object.GetTileX(), object.GetTileY(), ring);
                const bool ok = tile.column != -1 && ship_.IsTileInRange(tile.column, tile.row, false);
                return ok ? tile : PathTile{-1, -1};
            };
            // The advance stops on a ring of tiles around the enemy, 4 from a ship or 3 from a
            // planet, and leaves the ship without a target. The planet is the one nearest to the
            // civilization's own planets, not to this ship.
            if (const classStarShip* near = ship_.FindNearestShipOfCivilization(strongestEnemy_, 6)) {
                const PathTile tile = reachable(*near, 4);
                if (tile.column != -1) {
                    MoveTo(ship_, tile);
                    return 0;
                }
            }
            if (const classPlanet* planet = civ_.FindNearestPlanetFor(strongestEnemy_, 1, 20)) {
                const PathTile tile = reachable(*planet, 3);
                if (tile.column != -1) {
                    MoveTo(ship_, tile);
                    return 0;
                }
            }
        }
        // The full form ends here; the steps below belong to the plain form alone.
        return -1;
    }
    // A move the ship cannot make (no free tile, or beyond supply range) decides nothing: the
    // call goes on as if the search had found nothing.
    if (share_ > 0.8f) {
        classStarShip* engage = ship_.FindEnemyShipToEngage(0);
        if (engage != nullptr && ship_.OrderMoveNear(engage, 1)) {
            return 0;
        }
    }
    // The draw is made only when the engagement above gave no move, so reordering these steps also
    // shifts the random numbers that later decisions receive.
    if (DrawBelow(5) == 1) {
        classPlanet* planet = civ_.GetRandomColonyPlanet();
        if (planet != nullptr && ship_.OrderMoveNear(planet, 1)) {
            return 0;
        }
    }
    return -1;
}

int32_t WarshipDecision::EvaluateRally() {
    XRObject* point = civ_.FindNearestRallyPoint(ship_.GetTileX(), ship_.GetTileY());
    if (point == nullptr) {
        return -1;
    }
    const float far = rules_.full ? threshold_ : rules_.rallyFactor;
    // A force above the threshold sees the rally point as infinitely far, which rules out every
    // gathering step below but still lets the q > 10 step send it home. A distance of 0 is also
    // possible, when OnRallyPoint passed control on; then only the step for intelligence below 40
    // can still act.
    const uint32_t q = share_ > far ? kFar : DistanceTo(ship_, point);
    classStarShip* prey = nullptr;
    uint32_t w = kFar;
    if (civ_.enemiesMight != 0) {
        prey = PreyOr(kWithinTargetSectors);
        w = DistanceTo(ship_, prey);
    }
    const auto logistics = static_cast<float>(ship_.GetLogistics());
    const float roomy = static_cast<float>(logisticsLimit_) / 1.3f;
    const int32_t ownSector = ship_.GetSectorKey();
    // Gathering comes first when the point is less than half as far as the prey. The halving drops
    // fractions: a point at 4 loses to prey at 9 (9 / 2 = 4) and wins against prey at 10. The ship
    // must also leave room under the limit: with a limit of 26 its logistics must be below 20.
    if (q > 0 && q < 10 && q < w / 2 && logistics < roomy) {
        return Gather(ship_, point);
    }
    if (q > 0 && prey != nullptr && ship_.IsFleet() && w < 8 && (!rules_.full || share_ > threshold_)) {
        return TakeUncounted(prey);
    }
    // The same choice with a milder test, where nearer than the prey is enough, but only outside
    // the target sectors so that ships already there are not pulled back.
    if (q > 0 && q < 10 && q < w && !InTargetSector(ownSector) && logistics < roomy) {
        return Gather(ship_, point);
    }
    bool sentBack = false;
    if (prey != nullptr && power_ > 1.5f * Power(prey) && q != 0) {
        // A ship already in a target sector does not leave it for prey elsewhere; from any other
        // sector the prey may be anywhere within 20 tiles.
        if (w < 20 && (!InTargetSector(ownSector) || InTargetSector(prey->GetSectorKey()))) {
            return TakeUncounted(prey);
        }
    }
    if (q != 0) {
        if (q < 20 && share_ > 0.5f && (!InTargetSector(ownSector) || InTargetSector(point->GetSectorKey()))) {
            return Gather(ship_, point);
        }
        if (q > 10 && !InHomeSector(ownSector) && !InTargetSector(ownSector)) {
            ReturnToNearestColony(&ship_);
            sentBack = true;
        }
    }
    // Leaving here keeps the hunting steps below from replacing the order to return. LastResorts
    // still runs afterwards and can do so.
    if (sentBack) {
        return -1;
    }
    // Less intelligent civilizations take whatever the unfiltered search finds, without comparing
    // power or range.
    if (civ_.intelligence < 40) {
        classStarShip* any = ship_.FindEnemyShip(0);
        return any != nullptr ? TakeUncounted(any) : -1;
    }
    if (q > 0 && InHomeSector(ownSector)) {
        classStarShip* near = ship_.FindEnemyShip(kStrengthFilter);
        // Prey beyond supply range is passed over, however weak it is.
        if (near != nullptr && (power_ > 1.5f * Power(near) || share_ > 0.8f) &&
            ship_.IsPositionInRange(static_cast<int32_t>(near->GetPosition().x),
                                    static_cast<int32_t>(near->GetPosition().y), false)) {
            return TakeUncounted(near);
        }
    }
    return -1;
}

// The end of the chain, reached when no earlier step decided. A strong force outside the target
// sectors goes for an enemy starbase; failing that, the ship may be moved near a random colony. It
// gives a final result, never -1.
int32_t WarshipDecision::LastResorts() {
    const int32_t ownSector = ship_.GetSectorKey();
    const bool pressing = rules_.full ? share_ > threshold_ : share_ > rules_.rallyFactor;
    if (pressing && !InTargetSector(ownSector)) {
        if (classStarShip* base = ship_.FindEnemyStarbase()) {
            return TakeUncounted(base);
        }
    }
    const bool idle = rules_.full ? share_ < threshold_ : share_ > rules_.rallyFactor;
    if (idle && !InTargetSector(ownSector) && !InHomeSector(ownSector)) {
        if (classPlanet* planet = civ_.GetRandomColonyPlanet()) {
            ship_.OrderMoveNear(planet, 1);
        }
    }
    return 0;
}

// The decision keeps a reference to its rules, so both sets live as long as the program. They
// differ in the limit for the 0.8 threshold too: a logistics limit of 24 gives 0.8 in the full
// form and 0.75 in the plain one.
const WarshipRules kAttackForceRules{true, 22, 0.8f};
const WarshipRules kPlainWarshipRules{false, 25, 0.8f};

} // namespace

int32_t classCivilization::OrderAttackForce(classStarShip* ship) {
    if (ship == nullptr) {
        return 0;
    }
    return WarshipDecision(*this, *ship, kAttackForceRules).Run();
}

int32_t classCivilization::OrderWarship(classStarShip* ship) {
    if (ship == nullptr) {
        return 0;
    }
    // A planning effort above 0 selects the full form, so a caller need not choose between the two
    // functions.
    if (GetCPUUsage() > 0) {
        return OrderAttackForce(ship);
    }
    return WarshipDecision(*this, *ship, kPlainWarshipRules).Run();
}

// The nearest enemy in the ship's own sector, weighed by its defences, its weakness and what it
// carries; taken only when nearer than the target the ship held.
int32_t classCivilization::OrderHuntShip(classStarShip* ship) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (ship == nullptr || mapper == nullptr) {
        return 0;
    }
    const classStarShip* held = ship->pTargetShip;
    // A valid target is kept at once, except by a major civilization with intelligence of 50 or
    // more, which goes on to look for a better one.
    if (held != nullptr) {
        const bool atWar = held->GetOwner() >= 0 && GetRelation(held->GetOwner()) == kRelationWar;
        if (held->nHitPoints >= 0 && atWar) {
            if (!(intelligence >= 50 && civType == kCategoryMajor)) {
                return 0;
            }
        } else {
            ship->pTargetShip = nullptr;
            ship->ClearOrders(1);
        }
    }
    // The bar a candidate must beat. Without a held target it is kFar, so the first ordinary score
    // passes.
    const uint32_t limit = DistanceTo(*ship, held);
    const int32_t attack = ship->GetAttack(-1);
    std::vector<classStarShip*> candidates;
    // The sector's ships are copied first, so the scoring loop does not hold iterators into the
    // sector map while it gives orders.
    for (auto [it, end] = mapper->GetShipsInSector(ship->GetSectorKey()); it != end; ++it) {
        candidates.push_back(static_cast<classStarShip*>(it->second));
    }
    for (classStarShip* candidate : candidates) {
        const int32_t owner = candidate->GetOwner();
        // The owner is tested for being negative before GetRelation uses it as a slot.
        if (candidate == ship || ship->IsAttackAllowed(candidate, 1) == 0 ||
            (!candidate->IsActive() && candidate->pOrbitPlanet == nullptr) || owner == slotIndex || owner < 0 ||
            GetRelation(owner) != kRelationWar) {
            continue;
        }
        // Lower is better. Each candidate that passes the filter costs one draw, so the filter's
        // order and content affect the random stream.
        uint32_t score = DistanceTo(*ship, candidate) + DrawBelow(6);
        const classStarbase* base = candidate->GetStarbase();
        if (intelligence > 40 && base != nullptr &&
            static_cast<float>(base->GetStarbaseDefenseValue()) > 1.5f * static_cast<float>(attack)) {
            score *= 3u;
        }
        if (candidate->IsActive() && 2 * candidate->GetAttack(-1) < attack) {
            score = Scaled(score, 0.75);
        }
        const bool troops = candidate->HasAbility(kShipAbilityTroops) != 0;
        if (intelligence > 40 && troops) {
            score = Scaled(score, 0.5);
        }
        // These halvings come on top of the one above: a troop carrier at distance 10 with a draw
        // of 2 scores 12, then 6, and with intelligence above 55 it ends at 3.
        if (intelligence > 55) {
            if (troops) {
                score /= 2u;
            }
            if (candidate->CanConstructStarbase() && base == nullptr) {
                score /= 2u;
            }
        }
        // The first candidate below the limit is taken and ends the search, so the order of the
        // sector's list matters.
        if (score < limit) {
            return Take(*ship, candidate, slotIndex, true);
        }
    }
    return 0;
}

// The planet of the other civilization nearest this one's planets, within the largest
// distance; with flag 1 the planets of its first colony groups count half as far, with flag 16
// only its first third of colony groups counts.
classPlanet* classCivilization::FindNearestPlanetFor(classCivilization* other, uint32_t flags, uint32_t maxDistance) {
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || galaxy == nullptr) {
        return nullptr;
    }
    classPlanet* best = nullptr;
    uint32_t bestScore = 0;
    // The id also indexes the colony groups, so the loop is bounded by both the planet count and
    // the fixed maximum.
    for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || planet->GetOwner() != other->slotIndex) {
            continue;
        }
        // Measured from this civilization's nearest planet, not from the edge of its territory.
        uint32_t score = galaxy->GetDistanceToNearestPlanetOf(slotIndex, planet->GetTileX(), planet->GetTileY());
        const int32_t group = other->colonyGroups[static_cast<size_t>(id)];
        // With 10 planets the bound is 10 / 3 = 3, so groups 4 and up are skipped.
        if ((flags & 0x10u) != 0 && group > other->planetCount / 3) {
            continue;
        }
        // The limit applies to the real distance, before the halving below. With a maximum of 20 a
        // planet at 24 is dropped although it would have scored 12, while one at 16 scores 8 and
        // beats an unhalved 9.
        if (score > maxDistance) {
            continue;
        }
        if ((flags & 1u) != 0 && group < 4) {
            score >>= 1;
        }
        // On equal scores the planet with the lower id stays.
        if (best == nullptr || score < bestScore) {
            best = planet;
            bestScore = score;
        }
    }
    return best;
}

// Whether the own ships chasing the target carry more than three times its attack and defence.
int32_t classAICivilization_General::HaveEnoughForceAgainst(classStarShip* target) {
    classGalaxy* galaxy = GetGalaxy();
    if (target == nullptr || galaxy == nullptr) {
        return 0;
    }
    uint32_t sum = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == slotIndex && ship->IsDestroyed() == 0 && ship->pTargetShip == target) {
            sum += static_cast<uint32_t>(ship->GetAttack(-1));
        }
    }
    // Only the chasers' attack is summed, against three times the target's attack and defence
    // together. With attack 4 and defence 2 the need is 18: a sum of 19 is enough and 18 is not.
    const uint32_t need =
        3u * static_cast<uint32_t>(target->GetAttack(-1)) + 3u * static_cast<uint32_t>(target->GetDefense(-1));
    return sum > need ? 1 : 0;
}

// --- the galaxy-wide enemy search's list of candidates during a mission pass

namespace {

// Per slot: whether this civilization and the slot's are at war with each other.
std::array<uint8_t, kMaxCivs> WarMarks(const classCivilization& civ) {
    std::array<uint8_t, kMaxCivs> marks{};
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* other = CivilizationOfSlot(slot);
        // War has to stand on both sides. The own slot and empty slots stay 0.
        marks[static_cast<size_t>(slot)] = slot != civ.slotIndex && other != nullptr &&
                                                   civ.GetRelation(slot) == kRelationWar &&
                                                   other->GetRelation(civ.slotIndex) == kRelationWar
                                               ? 1
                                               : 0;
    }
    return marks;
}

} // namespace

// Takes a snapshot of the ships that can be hunted, so that searches in one pass need not walk the
// whole ship list. It holds plain pointers and does not follow later losses or new ships; only
// another call rebuilds it.
void classCivilization::BeginEnemyShipCandidates() {
    enemyShipCandidatesActive = true;
    enemyShipCandidates.clear();
    enemyShipCandidateWars = WarMarks(*this);
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy != nullptr ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        const int32_t owner = ship->GetOwner();
        // The owner's range is checked before it indexes the war marks. Members of a fleet are
        // left out because the fleet itself stands for them.
        if (owner >= 0 && owner < kMaxCivs && enemyShipCandidateWars[static_cast<size_t>(owner)] != 0 &&
            ship->IsDestroyed() == 0 && (ship->IsFleet() || ship->GetFleetID() == -1)) {
            enemyShipCandidates.push_back(ship);
        }
    }
}

// Clearing the list keeps no ship pointers beyond the pass.
void classCivilization::EndEnemyShipCandidates() {
    enemyShipCandidatesActive = false;
    enemyShipCandidates.clear();
}

// Null means that no pass is active, which differs from an empty list, where no enemy ship was
// found. The result points to the member itself, so a later call may change its contents.
const std::vector<classStarShip*>* classCivilization::EnemyShipCandidates() {
    if (!enemyShipCandidatesActive) {
        return nullptr;
    }
    // A war declared or ended during the pass changes the marks and rebuilds the list before it is
    // handed out.
    if (WarMarks(*this) != enemyShipCandidateWars) {
        BeginEnemyShipCandidates();
    }
    return &enemyShipCandidates;
}
