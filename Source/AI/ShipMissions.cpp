// Ship missions of the computer players: an assignment for each own ship from its role, the index
// of own warships by tile, and the pass that turns assignments into orders (colonise, explore,
// guard, invade, escort) ship by ship in the order of the galaxy's ship list.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "AI/AIShipSupport.h"
#include "Core/GameProcesses.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

using namespace ai;

namespace {

// These values are stored in nAIAssignment and read back by both ExecuteShipMissions passes, so
// the numbers have to stay as they are. Waiting, escorting, exploring and field work have cases in
// the general pass alone; in the plain pass they fall to the default branch, which sends an idle
// ship home.
enum Assignment : int32_t {
    kMissionInvade = 1,
    kMissionColonise = 2,
    kMissionAttack = 3,
    kMissionDefendHome = 4,
    kMissionSurvey = 5,
    kMissionTrade = 6,
    kMissionBuildStarbase = 7,
    kMissionGuard = 11,
    kMissionWaitForTarget = 12,
    kMissionEscort = 13,
    kMissionExplore = 14,
    kMissionImproveField = 16,
};

constexpr uint32_t kCommandSurveyAnomalies = kCommandSurvey;
// A command number for ExecuteAICommand. It equals kMissionBuildStarbase, but that one is an
// assignment for SetAIAssignment, and the two number spaces must not be mixed.
constexpr uint32_t kCommandBuildStarbase = 7;
constexpr int32_t kLevelAtWar = 1;
// The transport searches' escort mode, and how far (tiles) an escort may trail its transport.
constexpr int32_t kEscortSearch = 1;
constexpr int32_t kEscortReach = 9;
// The influence ratio above which a Dividez colony ship passes a planet by.
constexpr float kDividezInfluenceLimit = 4.0f;

// The link to the next ship is read after the callback returns, so a callback must leave its ship
// alive and in the list. A return inside a callback ends that ship's turn, not the walk. Without a
// galaxy nothing is visited.
template <class Each> void ForEachShipOf(int32_t slot, Each each) {
    classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == slot) {
            each(*ship);
        }
    }
}

bool HasOrdersOrTarget(const classStarShip& ship) {
    return ship.HasOrders();
}

// A null target gives no order, so callers may pass a ship's target field unchecked.
void MoveToward(classStarShip& ship, const XRObject* target) {
    if (target != nullptr) {
        ship.HeadForTile(target->GetTileX(), target->GetTileY());
    }
}

// The ship's role: the one its colony order gave when the ship has none of its own yet, else the
// one its abilities give.
int32_t RoleOf(classStarShip& ship) {
    // Both 0 and -1 mean that no role is set. The copy has to come before ClassifyRole, which runs
    // on each call and has the last word on the role returned.
    if ((ship.nRole == 0 || ship.nRole == -1) && ship.nOrderMode > 0) {
        ship.nRole = ship.nOrderMode;
    }
    ship.ClassifyRole();
    return ship.nRole;
}

// The flag is the one CheckUndefendedEnemyPlanets last stored, not a fresh look at the galaxy. A
// ship whose target has become its own side's planet loses that target here but gets no assignment
// yet; a later call can give it one, since the ship is still unassigned.
void TroopRule(classStarShip& ship, const classCivilization& civ) {
    if (ship.pTargetPlanet == nullptr) {
        if (civ.undefendedEnemyPlanetFlag != 0) {
            ship.SetAIAssignment(kMissionInvade);
        }
    } else if (ship.pTargetPlanet->GetOwner() == ship.GetOwner()) {
        ship.pTargetPlanet = nullptr;
    }
}

// Gives an assignment to ships that have none, so a mission sticks until other code changes it.
// The general flag turns role 11 from guarding into home defence, and opens roles 18 and 19, which
// otherwise end at the fallback below the switch.
void Assign(classCivilization& civ, bool general) {
    ForEachShipOf(civ.slotIndex, [&](classStarShip& ship) {
        // Ships of a computer civilization are under computer control; the human player's are not.
        if (IsHuman(&civ) || ship.nAIAssignment != kNoAssignment || ship.IsDestroyed()) {
            return;
        }
        switch (RoleOf(ship)) {
        case 1:
            ship.SetAIAssignment(kMissionDefendHome);
            return;
        case 2:
        case 4:
        case 5:
        case 15:
        case 16:
            // A ship already chasing another ship keeps its target and stays unassigned for now.
            if (ship.pTargetShip == nullptr) {
                ship.SetAIAssignment(kMissionAttack);
            }
            return;
        case 3:
            TroopRule(ship, civ);
            return;
        case 6:
            ship.SetAIAssignment(kMissionSurvey);
            return;
        case 7:
            ship.SetAIAssignment(kMissionColonise);
            return;
        case 8:
            if (ship.pTargetPlanet == nullptr) {
                ship.SetAIAssignment(kMissionTrade);
            }
            return;
        case 10:
            ship.SetAIAssignment(kMissionBuildStarbase);
            return;
        case 11:
            ship.SetAIAssignment(general ? kMissionDefendHome : kMissionGuard);
            return;
        case 12:
            ship.SetAIAssignment(kMissionEscort);
            return;
        case 13:
            ship.SetAIAssignment(kMissionWaitForTarget);
            return;
        case 17:
            ship.SetAIAssignment(kMissionExplore);
            return;
        case 18:
            if (general) {
                ship.SetAIAssignment(kMissionImproveField);
                return;
            }
            break;
        case 19:
            if (general) {
                TroopRule(ship, civ);
                return;
            }
            break;
        default:
            break;
        }
        // Reached by unknown roles, and by 18 and 19 without the general flag. Only the role
        // changes here: attack 3 gives role 2, attack 2 gives role 1. A later call can then assign
        // attack or home defence, provided ClassifyRole leaves that role standing.
        ship.nRole = ship.GetAttack(-1) > 2 ? 2 : 1;
    });
}

bool CanTradeYet(const classCivilization* civ) {
    return civ != nullptr && civ->GetMaxTradeRoutes() > 0;
}

// A trade ship whose partner cannot trade (or is gone) starts over.
void RunTrade(classStarShip& ship) {
    if (!HasOrdersOrTarget(ship)) {
        // The partner is judged by whoever owns the target planet now, so a planet that changed
        // hands is tested against its new owner. The old orders are cleared before a new trade
        // command is given.
        ship.ExecuteAICommand(kCommandTrade);
    } else if (ship.pTargetPlanet != nullptr && !CanTradeYet(CivilizationOfSlot(ship.pTargetPlanet->GetOwner()))) {
        ship.ClearOrders(1);
        ship.ExecuteAICommand(kCommandTrade);
    }
}

// Zeroes this civilization's count on each planet, because the pass that follows adds its troop
// ships again one by one. Without the reset the counts would grow from pass to pass and planets
// would look fully covered.
void ResetTroopCounts(const classCivilization& civ) {
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        if (classPlanet* planet = galaxy->planets[static_cast<size_t>(id)]) {
            planet->troopShipsHeading[static_cast<size_t>(civ.slotIndex)] = 0;
        }
    }
}

} // namespace

// Exploration and claims only grow during the pass, so each explorer checks them again on this
// shorter list.
void classCivilization::CollectExploreCandidates() {
    exploreCandidates.clear();
    classGalaxy* galaxy = GetGalaxy();
    const auto slot = static_cast<size_t>(slotIndex);
    // The scan covers the whole planet array rather than stopping at planetCount, so the null test
    // is what skips empty entries.
    for (int32_t id = 0; galaxy != nullptr && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        // Planets already claimed by an explorer are left out. Planets of quality zero or less are
        // listed for slot 0 alone.
        if (planet != nullptr && planet->GetExploredBy(slotIndex) == 0 && planet->IsActive() &&
            (planet->GetQuality() > 0 || slotIndex == 0) && planet->exploreClaim[slot] == 0) {
            exploreCandidates.push_back(planet);
        }
    }
}

// --- assignments and the warship index

void classCivilization::AssignShipMissions() {
    Assign(*this, false);
}
void classAICivilization_General::AssignShipMissions() {
    Assign(*this, true);
}

// Rebuilds the index from nothing. It is a snapshot: a ship that moves afterwards stays under its
// old tile until the next call. Starbases, destroyed ships and ships in orbit are left out.
void classCivilization::IndexOwnWarshipPositions() {
    warshipPositions.clear();
    ForEachShipOf(slotIndex, [&](classStarShip& ship) {
        if (ship.IsStarbase() || ship.IsDestroyed() || ship.pOrbitPlanet != nullptr) {
            return;
        }
        // An unarmed ship still counts if it carries troops.
        if (ship.GetAttack(-1) <= 0 && ship.HasAbility(kShipAbilityTroops) == 0) {
            return;
        }
        // A fleet stands for its members, so the members themselves are not entered.
        if (!ship.IsInFleet() || ship.IsFleet()) {
            warshipPositions.emplace(std::make_pair(ship.GetTileX(), ship.GetTileY()), &ship);
        }
    });
}

// --- carrying the missions out

int32_t classCivilization::CheckUndefendedEnemyPlanets() {
    undefendedEnemyPlanetFlag = 0;
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr) {
            continue;
        }
        const int32_t owner = planet->GetOwner();
        if (owner != -1 && owner != slotIndex && planet->HasDefenses() == 0 &&
            planet->troopShipsHeading[static_cast<size_t>(slotIndex)] < 3) {
            undefendedEnemyPlanetFlag = 1;
        }
    }
    return undefendedEnemyPlanetFlag;
}

void classCivilization::ExecuteShipMissions() {
    // This has to run before the reset: it reads the troop counts left by the previous pass, and
    // with zeroed counts its limit of three would have no effect.
    CheckUndefendedEnemyPlanets();
    ResetTroopCounts(*this);
    // Begin and End enclose the whole ship loop. The returns in the lambda leave one ship's turn,
    // not this method, so the closing call is still reached.
    BeginEnemyShipCandidates();
    ForEachShipOf(slotIndex, [&](classStarShip& ship) {
        if (ship.nHitPoints <= 0 || ship.bOnTradeRoute != 0) {
            return;
        }
        switch (ship.nAIAssignment) {
        case kMissionInvade: {
            classPlanet* target = ship.pTargetPlanet;
            if (target == nullptr) {
                ship.ExecuteAICommand(kCommandInvade);
            } else if (target->HasDefenses() != 0 || GetRelation(target->GetOwner()) != kLevelAtWar) {
                ship.ClearOrders(1);
                ship.ExecuteAICommand(kCommandInvade);
            } else {
                ++target->troopShipsHeading[static_cast<size_t>(slotIndex)];
            }
            return;
        }
        case kMissionColonise: {
            const classPlanet* target = ship.pTargetPlanet;
            if (target != nullptr) {
                // The target is lost once somebody else owns it or it has been colonised. An own
                // planet that is not yet colonised remains a valid goal.
                if ((target->GetOwner() != -1 && target->GetOwner() != slotIndex) || target->IsColonised() != 0) {
                    ship.ClearOrders(1);
                    ship.ExecuteAICommand(kCommandColonize);
                }
            } else if (colonyTargetCount != 0) {
                ship.ExecuteAICommand(kCommandColonize);
            }
            return;
        }
        case kMissionAttack:
            if (ship.ExecuteAICommand(kCommandAttack) == 0) {
                ship.ClearOrders(1);
            } else if (ship.pTargetShip != nullptr && GetRelation(ship.pTargetShip->GetOwner()) != kLevelAtWar) {
                ship.ClearOrders(1);
            }
            return;
        case kMissionSurvey:
            ship.ExecuteAICommand(kCommandSurveyAnomalies);
            return;
        case kMissionTrade:
            if (CountActiveTradeRoutes() <= GetMaxTradeRoutes()) {
                RunTrade(ship);
            }
            return;
        case kMissionBuildStarbase:
            ship.ExecuteAICommand(kCommandBuildStarbase);
            return;
        case kMissionGuard:
            OrderGuardColonies(&ship);
            return;
        default:
            // Home defence and the missions without a case of their own end here. A ship that
            // still has orders is left to finish them.
            if (!HasOrdersOrTarget(ship)) {
                ReturnToNearestColony(&ship);
            }
            return;
        }
    });
    EndEnemyShipCandidates();
}

void classAICivilization_General::ExecuteShipMissions() {
    CheckUndefendedEnemyPlanets();
    ResetTroopCounts(*this);
    // The list must be filled before the ship loop, because OrderExplore takes an empty list as a
    // sign that it runs outside the pass and then collects one for itself. For the same reason the
    // list is emptied again after the loop.
    CollectExploreCandidates();
    BeginEnemyShipCandidates();
    ForEachShipOf(slotIndex, [&](classStarShip& ship) {
        if (ship.IsDestroyed() || ship.nHitPoints <= 0) {
            return;
        }
        // Members are covered by their fleet and ships in orbit are passed over. The mark is made
        // before the mission is carried out, so it applies to the sector the ship starts from.
        if (ship.pOrbitPlanet == nullptr && (ship.IsFleet() || !ship.IsInFleet())) {
            ship.MarkSectorExplored();
        }
        switch (ship.nAIAssignment) {
        case kMissionInvade:
            // The Order methods tested for 1 in this switch choose a target and leave the moving
            // to this pass. A 0 means there is no new move to make here, which covers both a ship
            // that should carry on and one already sent home.
            if (OrderTroopShip(&ship) == 1 && ship.pTargetPlanet != nullptr) {
                // A move the ship cannot make clears its orders, target included: the count goes
                // to the planet chosen.
                classPlanet* target = ship.pTargetPlanet;
                MoveToward(ship, target);
                ++target->troopShipsHeading[static_cast<size_t>(slotIndex)];
            }
            return;
        case kMissionColonise:
            if (OrderColonyShip(&ship) == 1) {
                MoveToward(ship, ship.pTargetPlanet);
            }
            return;
        case kMissionAttack:
            // A ship in the middle of an upgrade gets no attack orders.
            if (ship.nUpgradeTurns > 0) {
                return;
            }
            // A new order restarts the mission's turn count, and a target ship goes before a rally
            // point. Without a new order the ship is aimed again at its old target's present tile,
            // so that it keeps up with a target that moves.
            if (OrderWarship(&ship) == 1) {
                ship.nAIMissionTurns = 0;
                MoveToward(ship, ship.pTargetShip != nullptr ? static_cast<XRObject*>(ship.pTargetShip)
                                                             : ship.pTargetRallyPoint);
            } else if (ship.pTargetShip != nullptr) {
                MoveToward(ship, ship.pTargetShip);
            }
            return;
        case kMissionDefendHome:
            // Above intelligence 60 a ship in orbit stays where it is. At 60 or below the way home
            // is ordered even from orbit.
            if ((intelligence <= 60 || ship.pOrbitPlanet == nullptr) && ship.bOnTradeRoute == 0) {
                ReturnToNearestColony(&ship);
            }
            return;
        case kMissionSurvey:
            ship.ExecuteAICommand(kCommandSurveyAnomalies);
            return;
        case kMissionTrade:
            RunTrade(ship);
            return;
        case kMissionBuildStarbase:
            // A negative destination means that no building site was set, so no move is made.
            if (!ship.IsStarbase() && OrderConstructor(&ship) == 1 && ship.nDestTileX >= 0) {
                ship.HeadForTile(ship.nDestTileX, ship.nDestTileY);
            }
            return;
        case kMissionGuard:
            OrderGuardColonies(&ship);
            // Runs after the guard order, and only for a ship in orbit. The search is not a plain
            // query: it can declare war on the owner of the ship it picks.
            if (intelligence > 60 && ship.pOrbitPlanet != nullptr) {
                if (classStarShip* intruder = FindTroopShipToIntercept(&ship)) {
                    ship.FollowShip(intruder);
                }
            }
            return;
        case kMissionWaitForTarget:
            // Only the assignment changes in this pass; the attack itself begins when a later pass
            // reads it.
            if (ship.pTargetShip != nullptr) {
                ship.SetAIAssignment(kMissionAttack);
            }
            return;
        case kMissionEscort:
            if (OrderEscort(&ship) == 1 && ship.pTargetShip != nullptr) {
                MoveToward(ship, ship.pTargetShip);
            } else if (DrawBelow(20) == 1 && !ship.CanInvade()) {
                ship.SetAIAssignment(kMissionAttack);
            }
            return;
        case kMissionExplore:
            if (OrderExplore(&ship) != 0) {
                MoveToward(ship, ship.pTargetPlanet);
            } else if (ship.pOrbitPlanet == nullptr) {
                ReturnToNearestColony(&ship);
            }
            return;
        case kMissionImproveField:
            OrderImproveAsteroidField(&ship);
            return;
        default:
            // An idle ship in open space is called back only from an invasion target sector. While
            // no targets are planned, IsInvasionTargetSector answers 1 for every sector, so the
            // ship is called back from anywhere.
            if (!HasOrdersOrTarget(ship) && ship.bOnTradeRoute == 0 && ship.pOrbitPlanet == nullptr &&
                IsInvasionTargetSector(ship.GetSectorKey()) != 0) {
                ReturnToNearestColony(&ship);
            }
            // Armed fleets that have no assignment become attackers, taking effect from the next
            // pass.
            if (ship.IsFleet() && ship.GetAttack(-1) > 0 && ship.nAIAssignment == kNoAssignment) {
                ship.SetAIAssignment(kMissionAttack);
            }
            return;
        }
    });
    exploreCandidates.clear();
    EndEnemyShipCandidates();
}

// --- orders

namespace {

// The colony ship's planet search; the second search skips planets another own colony ship chose
// and doubles the score of own planets.
classPlanet* FindColonyTarget(classCivilization& civ, classStarShip& ship, bool second, bool dividez) {
    // The lowest score wins, and the score starts as the distance to the planet. Planets that fail
    // a test are skipped before any score is worked out, and null comes back when none is left.
    classGalaxy* galaxy = GetGalaxy();
    const int32_t V = civ.aiAbilities;
    const int32_t I = civ.intelligence;
    const auto slot = static_cast<size_t>(ship.GetOwner());
    classPlanet* best = nullptr;
    uint32_t bestScore = 0;
    for (int32_t id = 0; galaxy != nullptr && id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->IsActive()) {
            continue;
        }
        bool explored = planet->GetExploredBy(civ.slotIndex) != 0;
        if (!explored) {
            // Lets able civilizations aim at planets they have not explored. With intelligence 83
            // and abilities 100, an ordinary civilization may do so in the second search but not
            // in the first, which needs more than 85; the Dividez may in both. With intelligence
            // 70 and abilities 100, the Dividez may in the first search alone.
            if (dividez) {
                explored = second ? I > 80 : I > 80 || V == 100;
            } else {
                explored = (second ? I > 80 : I > 85) && V == 100;
            }
        }
        const int32_t owner = planet->GetOwner();
        if (!explored || planet->GetQuality() <= 1 || planet->IsColonised() != 0 ||
            (owner != -1 && owner != ship.GetOwner())) {
            continue;
        }
        if (second && planet->colonyShipsHeading[slot] != 0) {
            continue;
        }
        // The Dividez settles only where its own influence is not outweighed four to one.
        if (dividez && civ.GetInfluencePressure(planet->GetTileY(), planet->GetTileX(), 0) > kDividezInfluenceLimit) {
            continue;
        }
        const auto x = static_cast<int32_t>(planet->GetPosition().x);
        const auto y = static_cast<int32_t>(planet->GetPosition().y);
        if (!ship.IsPositionInRange(x, y, false) || !ship.CheckColonyModules(planet, false)) {
            continue;
        }
        auto score = static_cast<uint32_t>(ship.GetDistanceToPoint(planet->GetPosition(), 0));
        // Low abilities blur the choice with a random addition, so such a civilization can pass
        // over the nearest planet.
        if (V < 50) {
            score += DrawBelow(20);
        }
        // Good planets count as nearer. At distance 100 and quality 12, abilities above 90 bring
        // the score to about 70, and the first Dividez search halves that to about 35. In that
        // search a planet of quality 6 goes from 100 up to 150, while quality 8 to 10 stays
        // unchanged.
        if (V > 90 && planet->GetQuality() > 10) {
            score = Scaled(score, 0.7);
        }
        if (dividez && !second) {
            score = planet->GetQuality() > 10 ? score / 2 : score;
            score = planet->GetQuality() < 8 ? Scaled(score, 1.5) : score;
        }
        // An unowned planet at distance 60 beats an own one at 40, which scores 80.
        if (second && owner == ship.GetOwner()) {
            score *= 2;
        }
        // A tie keeps the planet with the lower id.
        if (best == nullptr || score < bestScore) {
            best = planet;
            bestScore = score;
        }
    }
    return best;
}

// Returns 1 when a new target has been set and the caller should move the ship, else 0. A ship
// without a target goes straight to the second search. The wide first search, which ignores other
// colony ships, is run only for a ship whose target has been taken by somebody else.
int32_t OrderColonyShipOf(classCivilization& civ, classStarShip* ship, bool dividez) {
    if (ship == nullptr) {
        return 0;
    }
    const auto slot = static_cast<size_t>(ship->GetOwner());
    classPlanet* target = ship->pTargetPlanet;
    bool searchFirst = false;
    if (target != nullptr) {
        const int32_t owner = target->GetOwner();
        // Still unowned: the ship carries on with the orders it has.
        if (owner == -1) {
            return 0;
        }
        if (owner == civ.slotIndex) {
            // A target that is now this civilization's own ends the trip for an ordinary ship,
            // which searches again on a later call. A Dividez ship goes on to it until it is
            // colonised, and only then looks for another.
            if (!dividez) {
                ship->ClearOrders(1);
                return 0;
            }
            if (target->IsColonised() == 0) {
                return 0;
            }
        } else {
            searchFirst = true;
        }
    }
    if (searchFirst) {
        if (classPlanet* planet = FindColonyTarget(civ, *ship, false, dividez)) {
            // Clearing drops the target as well, so it has to come before the new one is set.
            ship->ClearOrders(1);
            ship->pTargetShip = nullptr;
            ship->pTargetPlanet = planet;
            ++planet->colonyShipsHeading[slot];
            return 1;
        }
    }
    if (classPlanet* planet = FindColonyTarget(civ, *ship, true, dividez)) {
        ship->pTargetShip = nullptr;
        ship->pTargetPlanet = planet;
        // The count makes the second search of this civilization's later colony ships skip the
        // planet, which spreads them over different targets.
        ++planet->colonyShipsHeading[slot];
        return 1;
    }
    ReturnToNearestColony(ship);
    return 0;
}

} // namespace

int32_t classCivilization::OrderColonyShip(classStarShip* ship) {
    return OrderColonyShipOf(*this, ship, false);
}
// The flag brings in the influence limit, the looser rule for unexplored planets, the quality
// weights of the first search and the continued trip to an own planet.
int32_t classAICivilization_Dividez::OrderColonyShip(classStarShip* ship) {
    return OrderColonyShipOf(*this, ship, true);
}

int32_t classCivilization::OrderExplore(classStarShip* ship) {
    if (ship == nullptr || (ship->IsInFleet() && !ship->IsFleet())) {
        return 0;
    }
    // A target that is still unexplored is kept, and 1 is returned so that the caller sends the
    // ship on towards it again.
    if (ship->pTargetPlanet != nullptr && ship->pTargetPlanet->GetExploredBy(slotIndex) == 0) {
        return 1;
    }
    const auto slot = static_cast<size_t>(slotIndex);
    // Outside the mission pass the list is made for this one call.
    const bool ownList = exploreCandidates.empty();
    if (ownList) {
        CollectExploreCandidates();
    }
    classPlanet* best = nullptr;
    uint32_t bestScore = 0;
    for (classPlanet* planet : exploreCandidates) {
        // The list was made before the ship loop, so exploration and claims by ships handled
        // earlier in the pass have to be tested again.
        if (planet->GetExploredBy(slotIndex) != 0 || planet->exploreClaim[slot] != 0 ||
            !ship->IsTileInRange(planet->GetTileX(), planet->GetTileY(), false)) {
            continue;
        }
        // The random part often outweighs the distance. A planet at 40 that draws 95 scores 135
        // and loses to one at 120 that draws 3 and scores 123, so explorers do not all take the
        // nearest planet.
        const uint32_t score =
            static_cast<uint32_t>(ship->GetDistanceToTile(planet->GetTileX(), planet->GetTileY(), 0)) + DrawBelow(100);
        if (best == nullptr || score < bestScore) {
            best = planet;
            bestScore = score;
        }
    }
    if (ownList) {
        exploreCandidates.clear();
    }
    if (best == nullptr) {
        return 0;
    }
    ship->pTargetPlanet = best;
    // The claim keeps this civilization's other explorers off the planet. It is set only once a
    // planet has been chosen, so a failed search leaves no claims behind.
    best->exploreClaim[slot] = 1;
    return 1;
}

// Unlike the Order methods that return a value, this one moves the ship itself. A ship already
// heading for an own planet is not redirected.
void classCivilization::OrderGuardColonies(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr) {
        return;
    }
    if (ship->pTargetPlanet != nullptr && ship->pTargetPlanet->GetOwner() == slotIndex) {
        return;
    }
    // The ship stays while its own defence makes up at least half of the orbit's rating: with
    // defence 4 it stays up to a rating of 8. The lower bound of 0 stops a negative defence from
    // turning into a huge unsigned number.
    if (ship->pOrbitPlanet != nullptr &&
        OrbitDefenceRating(*ship->pOrbitPlanet) <= 2u * static_cast<uint32_t>(std::max(ship->GetDefense(-1), 0))) {
        return;
    }
    // Takes the first own planet without any orbit defence in id order, not the nearest one.
    for (int32_t id = 0; id < galaxy->planetCount && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == slotIndex && planet->IsActive() &&
            OrbitDefenceRating(*planet) == 0) {
            ship->pTargetPlanet = planet;
            ship->ClearPath(true);
            MoveToward(*ship, planet);
            return;
        }
    }
    // No own planet lacks defence, so a guard in open space turns attacker. One in orbit does so
    // only on a lucky draw and when the rating exceeds a thousandth of the population, rounded
    // down: 12500 people give 12, so a rating of 13 is enough.
    if (ship->pOrbitPlanet == nullptr) {
        ship->SetAIAssignment(kMissionAttack);
    } else if (DrawBelow(5) == 2 && OrbitDefenceRating(*ship->pOrbitPlanet) >
                                        static_cast<uint32_t>(ship->pOrbitPlanet->GetPopulation()) / 1000u) {
        ship->SetAIAssignment(kMissionAttack);
    }
}

classStarShip* classCivilization::FindTroopShipToIntercept(classStarShip* ship) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    // A guard leaves orbit only with an attack of at least 2 and with no more than 7 orbit slots
    // free.
    if (ship == nullptr || mapper == nullptr || ship->GetAttack(-1) < 2 || ship->pOrbitPlanet == nullptr ||
        ship->pOrbitPlanet->CountFreeOrbitSlots() > 7) {
        return nullptr;
    }
    const auto own = static_cast<size_t>(slotIndex);
    const auto range = mapper->GetShipsInSector(ship->GetSectorKey());
    for (auto it = range.first; it != range.second; ++it) {
        auto* other = static_cast<classStarShip*>(it->second);
        const int32_t owner = other->GetOwner();
        // Passes over own and unowned ships, owners with a relation above 6, ships in orbit, ships
        // without troops, and ships this civilization already targets. The distance must also fit
        // into the moves the guard has left.
        if (owner == slotIndex || owner < 0 || GetRelation(owner) > 6 || other->pOrbitPlanet != nullptr ||
            !other->IsActive() || other->HasAbility(kShipAbilityTroops) == 0 || other->anTargetedBy[own] != 0 ||
            ship->GetDistanceTo(other, 0) > ship->nMovesLeft) {
            continue;
        }
        const int32_t relation = GetRelation(owner);
        if (relation == kLevelAtWar) {
            other->anTargetedBy[own] = 1;
            return other;
        }
        // The better the relation, the less likely an attack without a war. If draws are even from
        // 0 up to the limit, relation 2 gives 4 in 5 times 1 in 5, or 16 percent; relation 6 gives
        // 4 in 37 times 1 in 5, about 2 percent.
        const auto g = static_cast<uint32_t>(relation * relation);
        if (DrawBelow(g + 1) < 4 && DrawBelow(5) == 1) {
            // War is declared from both sides so that the two relations agree. The method returns
            // right afterwards, so the sector's ship range is not read again once war has been
            // declared.
            DeclareWarOn(owner);
            if (classCivilization* victim = CivilizationOfSlot(owner)) {
                victim->DeclareWarOn(slotIndex);
            }
            ++other->anTargetedBy[own];
            return other;
        }
    }
    return nullptr;
}

// Returns the first match in the mapper's order, with no regard to distance or to troop ships
// already on their way; callers that care about those test them afterwards.
classPlanet* classCivilization::FindInvadablePlanetInSector(int32_t sectorKey) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return nullptr;
    }
    const auto range = mapper->GetPlanetsInSector(sectorKey);
    for (auto it = range.first; it != range.second; ++it) {
        auto* planet = static_cast<classPlanet*>(it->second);
        const int32_t owner = planet->GetOwner();
        if (planet->GetExploredBy(slotIndex) != 0 && owner >= 0 && owner != slotIndex &&
            GetRelation(owner) == kLevelAtWar && planet->HasDefenses() == 0) {
            return planet;
        }
    }
    return nullptr;
}

void classCivilization::SendTroopShipsInSector(int32_t sectorKey) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // The ships are copied out first because the moves below may change which sector a ship
    // belongs to, and so the range being read.
    std::vector<classStarShip*> ships;
    const auto range = mapper->GetShipsInSector(sectorKey);
    for (auto it = range.first; it != range.second; ++it) {
        ships.push_back(static_cast<classStarShip*>(it->second));
    }
    for (classStarShip* ship : ships) {
        if (ship->GetOwner() != slotIndex || !ship->CanInvade() || ship->nMovesLeft <= 0) {
            continue;
        }
        // The planet is looked up again for each ship, so one that stopped being a valid target in
        // the meantime is not chosen.
        if (classPlanet* planet = FindInvadablePlanetInSector(sectorKey)) {
            ship->ClearOrders(1);
            ship->pTargetPlanet = planet;
            MoveToward(*ship, planet);
            ++planet->troopShipsHeading[static_cast<size_t>(slotIndex)];
        }
    }
}

// Counts the entries that are not -1. The callers use the result as the length of the filled front
// part, so targets must be stored without gaps: 12, 40, -1 gives 2 and both are visited.
uint32_t classCivilization::CountInvasionTargets() const {
    uint32_t count = 0;
    for (int32_t key : planningValues) {
        count += key != -1 ? 1u : 0u;
    }
    return count;
}

int32_t classCivilization::IsInvasionTargetSector(int32_t sectorKey) const {
    // An empty plan, seen from the first entry, makes every sector count as a target.
    if (planningValues[0] == -1) {
        return 1;
    }
    const uint32_t n = CountInvasionTargets();
    for (uint32_t i = 0; i < n && i < planningValues.size(); ++i) {
        if (planningValues[i] == sectorKey) {
            return 1;
        }
    }
    return 0;
}

int32_t classCivilization::IsHomeSector(int32_t sectorKey) const {
    // The test is on the invasion plan, not on the colony sectors: while nothing is planned, every
    // sector counts as home. OrderEscort then does not turn an escort into an attacker.
    if (planningValues[0] == -1) {
        return 1;
    }
    for (int32_t key : colonyGroupSectors) {
        if (key == sectorKey) {
            return 1;
        }
    }
    return 0;
}

// The steps run from most to least urgent: wait near home, flee, take a planet in this sector,
// check the present target, go through the planned sectors, let the ship search for itself, and at
// last fall back home. The first step that settles the matter returns, so their order decides the
// behaviour.
int32_t classCivilization::OrderTroopShip(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || (ship->IsInFleet() && !ship->IsFleet())) {
        return 0;
    }
    const bool unarmed = ship->GetAttack(-1) == 0;
    const bool inOrbit = ship->pOrbitPlanet != nullptr;
    const int32_t I = intelligence;
    const int32_t attack = ship->GetAttack(-1);
    const bool enemyNear = IsEnemyWarshipNear(ship->GetSectorKey()) != 0;
    // Home is the nearest own planet, not the edge of the territory.
    const uint32_t homeDistance = galaxy->GetDistanceToNearestPlanetOf(slotIndex, ship->GetTileX(), ship->GetTileY());
    // An unarmed ship near home waits while no enemy is close. A ship with orders is stopped first
    // without counting a turn; after that each call adds one, and at 5 this step no longer holds
    // it back.
    if (!inOrbit && unarmed && !enemyNear && homeDistance < 15 && ship->nAIWaitTurns < 5) {
        if (ship->HasOrders()) {
            ship->ClearOrders(1);
            ship->SetMovesLeft(0);
        } else {
            ++ship->nAIWaitTurns;
        }
        return 0;
    }
    // A weak ship flees from a stronger enemy that could reach it within two turns.
    if (enemyNear && attack < 10 && !inOrbit) {
        classStarShip* enemy = ship->FindEnemyShipInSector(0);
        // A tile the ship cannot reach at all (-1) is no reason to flee.
        const float turns = enemy != nullptr ? ship->TurnsToReach(enemy->GetTileX(), enemy->GetTileY()) : -1.0f;
        // The lower bound also covers the case of no enemy, where turns is -1, so the pointer is
        // not read when null. A ship with attack 4 flees from one with attack 6 that is 1.5 turns
        // away.
        if (turns >= 0.0f && turns < 2.0f && enemy->GetAttack(-1) > attack) {
            ship->FleeFrom(enemy->GetTileX(), enemy->GetTileY());
            return 1;
        }
    }
    if (classPlanet* prize = FindInvadablePlanetInSector(ship->GetSectorKey())) {
        // An enemy warship nearby rules the planet out unless this ship's attack is above 8.
        if (IsEnemyWarshipNear(prize->GetSectorKey()) == 0 || attack > 8) {
            ship->ClearOrders(1);
            ship->pTargetPlanet = prize;
            return 1;
        }
    }
    if (classPlanet* target = ship->pTargetPlanet) {
        const bool atWar = target->GetOwner() >= 0 && GetRelation(target->GetOwner()) == kLevelAtWar;
        // Below intelligence 40 the ship holds to an undefended target at war, even with warships
        // near it. Otherwise a kept target is not final, as the searches below may still replace
        // it.
        if (I < 40 && target->HasDefenses() == 0 && atWar) {
            return 1;
        }
        if (target->HasDefenses() != 0 || (unarmed && IsEnemyWarshipNear(target->GetSectorKey()) != 0)) {
            ship->ClearOrders(1);
        }
    }
    if (planningValues[0] != -1) {
        const uint32_t n = CountInvasionTargets();
        for (uint32_t i = 0; i < n && i < planningValues.size(); ++i) {
            classPlanet* planet = FindInvadablePlanetInSector(planningValues[i]);
            // Planned sectors are tried in their stored order. Four troop ships counted for a
            // planet in this pass are enough, and the next ship looks further down the plan.
            if (planet == nullptr || planet->troopShipsHeading[static_cast<size_t>(slotIndex)] >= 4) {
                continue;
            }
            // Warships near the target are ignored by a civilization below intelligence 50 or a
            // ship with attack above 5.
            const bool ignoreWarships = I < 50 || attack > 5;
            if (ignoreWarships || IsEnemyWarshipNear(planet->GetSectorKey()) == 0) {
                ship->ClearOrders(1);
                ship->pTargetPlanet = planet;
                return 1;
            }
        }
    }
    if (classPlanet* planet = ship->FindPlanetToInvade()) {
        if (IsEnemyWarshipNear(planet->GetSectorKey()) == 0 || attack > 0) {
            ship->ClearOrders(1);
            ship->pTargetPlanet = planet;
            return 1;
        }
    }
    if (const XRObject* point = FindNearestRallyPoint(ship->GetTileX(), ship->GetTileY())) {
        // Having reached the rally point with nothing to invade, the ship goes home instead of
        // lingering there.
        if (point->GetTileX() == ship->GetTileX() && point->GetTileY() == ship->GetTileY()) {
            ReturnToNearestColony(ship);
        }
    }
    if (enemyNear && unarmed) {
        ReturnToNearestColony(ship);
    }
    return 0;
}

int32_t classCivilization::OrderEscort(classStarShip* ship) {
    if (ship == nullptr || aiAbilities < 50) {
        return 0;
    }
    // A member does not act for itself but sets the assignment of its fleet. A fleet able to
    // invade does so; otherwise its size decides. With a bonus of 20, logistics 16 gives 21.28 and
    // the fleet attacks, while 15 gives 19.95 and it goes on escorting.
    if (ship->IsInFleet() && !ship->IsFleet()) {
        if (classStarShip* fleet = ship->GetFleet()) {
            const auto logistics = static_cast<float>(GetAbilityBonus(28));
            if (fleet->CanInvade()) {
                fleet->SetAIAssignment(kMissionInvade);
            } else {
                fleet->SetAIAssignment(static_cast<float>(fleet->GetLogistics()) * 1.33f > logistics ? kMissionAttack
                                                                                                     : kMissionEscort);
            }
        }
        return 0;
    }
    if (classStarShip* target = ship->pTargetShip) {
        // The dead target is dropped now; a new transport is looked for on a later call.
        if (target->IsDestroyed() != 0) {
            ship->ClearOrders(1);
            return 0;
        }
        // Close enough to cover its transport: stay with it.
        if (ship->GetDistanceToTile(target->GetTileX(), target->GetTileY(), 0) <= kEscortReach) {
            return 0;
        }
        classStarShip* nearer = ship->FindTransportInSector(kEscortSearch);
        // Too far from its transport, the escort changes over only if its own sector holds a
        // different one. Otherwise it keeps the one it has.
        if (nearer == nullptr || nearer == target) {
            return 0;
        }
        ship->ClearOrders(1);
        ship->pTargetShip = nearer;
        return 1;
    }
    if (classStarShip* transport = ship->FindTransportInRange(kEscortSearch)) {
        ship->ClearOrders(1);
        ship->pTargetShip = transport;
        return 1;
    }
    // Nothing to escort: away from home, now and then, an escort with an enemy in its sector
    // turns attacker, and its fleet with it.
    if (IsHomeSector(ship->GetSectorKey()) != 0 || DrawBelow(5) != 2 || ship->FindEnemyShipInSector(0) == nullptr) {
        return 0;
    }
    ship->SetAIAssignment(kMissionAttack);
    if (ship->IsInFleet()) {
        if (classStarShip* fleet = ship->GetFleet()) {
            fleet->SetAIAssignment(kMissionAttack);
        }
    }
    return 0;
}

// A space miner works the asteroid field worth most, else upgrades an own mining base; a ship
// standing on its work has the work started on the main thread after the pass.
int32_t classCivilization::OrderImproveAsteroidField(classStarShip* ship) {
    classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || ship->IsConstructing()) {
        return 0;
    }
    const int32_t owner = ship->GetOwner();
    if (XRObject* target = ship->pTargetAsteroidField) {
        // A field that is still free or its own is worth going on to.
        if (target->GetOwner() == owner || target->GetOwner() == -1) {
            return 0;
        }
        // Someone else's field now: this civilization's claim on it goes.
        static_cast<CAsteroidField*>(target)->SetWorkMark(owner, 0);
    }
    const auto queueWork = [&](const CAsteroidField* field) {
        if (field != nullptr) {
            // Ids are queued instead of pointers, because the ship or the field may be gone by the
            // time StartQueuedFieldWork looks them up.
            queuedFieldWork.push_back({ship->GetId(), field->GetId(), ship->GetDefaultTruckImprovement()});
        }
    };
    if (CAsteroidField* field = ship->FindAsteroidFieldToImprove(1, 1)) {
        ship->ClearPath(true);
        // At distance 0 the ship already stands on the field and the work is queued. Otherwise the
        // field is marked as taken by this civilization and the ship sets out.
        if (ship->GetDistanceTo(field, kMetricChebyshev) != 0) {
            ship->pTargetAsteroidField = field;
            field->SetWorkMark(owner, 1);
            ship->HeadForTile(field->GetTileX(), field->GetTileY());
        } else {
            queueWork(field);
        }
        return 0;
    }
    if (ship->pTargetMiningBase != nullptr) {
        return 0;
    }
    CAsteroidFieldMiningBase* base = ship->FindMiningBaseToUpgrade(1, 1);
    if (base == nullptr) {
        ship->ClearOrders(1);
        // A human player's ship is left where it stands; only computer players send theirs home.
        if (!IsHuman(this)) {
            ReturnToNearestColony(ship);
        }
        return 0;
    }
    ship->ClearPath(true);
    if (ship->GetDistanceTo(base, kMetricChebyshev) != 0) {
        ship->pTargetMiningBase = base;
        base->SetWorkMark(owner, 1);
        ship->HeadForTile(base->GetTileX(), base->GetTileY());
    } else {
        // Work is queued by field, so the base is turned into the field it stands on.
        queueWork(galaxy->GetAsteroidField(base->GetAsteroidFieldId()));
    }
    return 0;
}

// Looks both ids up again and starts the work only if ship and field still exist. The queue is
// emptied in any case, so an entry that could not be started is dropped and not tried again.
void classCivilization::StartQueuedFieldWork() {
    classGalaxy* galaxy = GetGalaxy();
    for (const auto& [shipId, fieldId, kind] : queuedFieldWork) {
        classStarShip* ship = galaxy != nullptr ? galaxy->FindShip(shipId) : nullptr;
        CAsteroidField* field = galaxy != nullptr ? galaxy->GetAsteroidField(fieldId) : nullptr;
        if (ship != nullptr && !ship->IsDestroyed() && field != nullptr && !field->IsDestroyed()) {
            GameProcesses().BeginImproveAsteroidField(ship, field, kind);
        }
    }
    queuedFieldWork.clear();
}
