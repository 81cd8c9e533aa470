// The commands the computer players and a ship's automatic modes give it (invasion, colonisation,
// attack, survey, trade, construction, retreat, sector sweep, exploration, improvement), with the
// search for an anomaly to survey, and the check of a computer player's command against the
// ship's assignment.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/MiningBaseModule.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The kind handed to UseSpaceTruck for an asteroid field; a mining base is handed its own bonus
// kind instead.
constexpr int32_t kIndustrialMining = 4;

// Drops the fractions of the map position before asking. The flag passed here is false, while the
// planet search in CommandColonize passes true, so the two checks can disagree about the same
// planet.
bool InRange(classStarShip& ship, const XRObject& object) {
    return ship.IsPositionInRange(static_cast<int32_t>(object.GetPosition().x),
                                  static_cast<int32_t>(object.GetPosition().y), false);
}

// The nearest anomaly the ship may survey: no other living surveyor of its owner heads for it, it
// is in range, and the council's anomaly law does not give it to another territory.
classAnomaly* FindAnomalyToSurvey(classStarShip& ship) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    const bool lawOfTerritory = IsLawInForce(kLawAnomalyOwnership);
    classAnomaly* nearest = nullptr;
    float best = 0.0f;
    for (classAnomaly* anomaly : galaxy->anomalies) {
        if (anomaly == nullptr || anomaly->IsDestroyed()) {
            continue;
        }
        // An id of -1 means nobody has claimed the anomaly. A recorded claim blocks it only while
        // that ship still exists, has the same owner and still targets this anomaly, so a stale
        // claim lapses without being cleared. Another owner's surveyor does not block it.
        const classStarShip* surveyor =
            anomaly->GetSurveyingShipId() == -1 ? nullptr : galaxy->FindShip(anomaly->GetSurveyingShipId());
        if (surveyor != nullptr && surveyor != &ship && !surveyor->IsDestroyed() &&
            surveyor->GetOwner() == ship.GetOwner() && surveyor->pTargetAnomaly == anomaly) {
            continue;
        }
        if (!InRange(ship, *anomaly)) {
            continue;
        }
        const int32_t zone = ZoneOwnerAt(anomaly->GetTileX(), anomaly->GetTileY());
        // Unowned space (-1) and the owner's own zone stay open under the law; only a foreign zone
        // is skipped.
        if (lawOfTerritory && zone != -1 && zone != ship.GetOwner()) {
            continue;
        }
        const float distance = ship.GetDistanceTo(anomaly);
        // The null test lets the first candidate in whatever its distance, so the starting 0 in
        // best is never compared. At equal distances the earlier anomaly in the list stays chosen.
        if (nearest == nullptr || distance < best) {
            nearest = anomaly;
            best = distance;
        }
    }
    return nearest;
}

// Nothing left to survey or improve: the human player's ship is told once and waits; a computer
// player's ship leaves its automatic modes.
void NothingLeft(classStarShip& ship, int32_t& exhausted, void (IPopupHooks::*prompt)(classStarShip*)) {
    // The flag is a reference to the ship's own field, one for surveying and another for
    // improving, so each prompt is held back separately. The human player's ship keeps its
    // automatic mode here and loses only its orders.
    if (ship.GetOwner() == g_currentPlayer) {
        if (!exhausted) {
            (PopupHooks().*prompt)(&ship);
            exhausted = 1;
        }
    } else {
        ship.ClearAutomation();
    }
    ship.ClearOrders(1);
}

bool StandsOn(const classStarShip& ship, const XRObject& object) {
    return ship.GetTileX() == object.GetTileX() && ship.GetTileY() == object.GetTileY();
}

// Colonisation: the nearest planet the ship may settle, unless it has one already; 0 when the
// target was taken meanwhile or nothing is left to settle.
int32_t CommandColonize(classStarShip& ship) {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t owner = ship.GetOwner();
    // Guards every index into colonyShipsHeading: a ship whose owner is outside 0 to kMaxCivs - 1
    // can still pick a planet, but neither reads nor sets a claim.
    const bool ownerSlot = owner >= 0 && owner < kMaxCivs;
    if (ship.pTargetPlanet == nullptr && galaxy != nullptr) {
        classPlanet* nearest = nullptr;
        float best = 0.0f;
        for (int32_t id = 0; id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
            classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
            // A planet qualifies with quality 2 or more, no colony, and either no owner or this
            // ship's owner. The claim test keeps a second colony ship of the same owner from
            // choosing a planet already being headed for.
            if (planet == nullptr || !planet->IsActive() || planet->GetQuality() <= 1 || planet->IsColonised() != 0 ||
                (planet->GetOwner() != -1 && planet->GetOwner() != owner) ||
                !ship.IsPositionInRange(static_cast<int32_t>(planet->GetPosition().x),
                                        static_cast<int32_t>(planet->GetPosition().y), true) ||
                (ownerSlot && planet->colonyShipsHeading[static_cast<size_t>(owner)] != 0) ||
                !ship.CheckColonyModules(planet, false)) {
                continue;
            }
            const float distance = ship.GetDistanceTo(planet);
            if (nearest == nullptr || distance < best) {
                nearest = planet;
                best = distance;
            }
        }
        if (nearest != nullptr) {
            ship.pTargetPlanet = nearest;
            ship.pTargetShip = nullptr;
            if (ownerSlot) {
                // Claims the planet for this owner, which makes the search above skip it for the
                // owner's later ships.
                nearest->colonyShipsHeading[static_cast<size_t>(owner)] = 1;
            }
        }
    }
    classPlanet* target = ship.pTargetPlanet;
    if (target == nullptr) {
        // With no target left, the civilization's first colonization need drops to zero.
        if (classCivilization* civ = galaxy ? galaxy->GetCivilization(owner) : nullptr) {
            civ->colonizationNeeds[0] = 0;
        }
        return 0;
    }
    // The target may come from an earlier call, so its state is tested again: a planet colonised
    // or taken by another owner since then costs the ship its orders.
    if (target->IsColonised() != 0 || (target->GetOwner() != -1 && target->GetOwner() != owner)) {
        ship.ClearOrders(1);
        return 0;
    }
    // A planet out of range stays the target and the command still answers 1; only the destination
    // cursor is moved off the map, to (-1, -1). In range, the old path is dropped first, and a
    // ship already on the planet's tile gets no new one.
    if (InRange(ship, *target)) {
        ship.ClearPath(true);
        if (!StandsOn(ship, *target)) {
            ship.HeadForTile(target->GetTileX(), target->GetTileY());
        }
    } else if (XRObject* cursor = ship.GetDestinationCursor()) {
        cursor->SetPosition(Vec3{-1.0f, -1.0f, 0.0f});
    }
    return 1;
}

// Attack: the owner's planning picks a target ship or rally point; a rally point standing on a
// blocked tile moves beside the blocker, or is given up when nothing around it is free.
int32_t CommandAttack(classStarShip& ship, classCivilization* civ) {
    // Only an answer of exactly 1 counts as an order, and the mission turn count restarts only
    // then. A target ship takes precedence over a rally point.
    if (civ == nullptr || civ->OrderWarship(&ship) != 1) {
        return 0;
    }
    ship.nAIMissionTurns = 0;
    if (classStarShip* target = ship.pTargetShip) {
        ship.HeadForTile(target->GetTileX(), target->GetTileY());
        return 1;
    }
    XRObject* point = ship.pTargetRallyPoint;
    CSectorMapper* mapper = ship.GetSectorMapper();
    if (point == nullptr || mapper == nullptr) {
        return 1;
    }
    if (XRObject* blocker = mapper->FindBlockerAt(point->GetPosition(), ship.GetOwner(), 0)) {
        const PathTile free = mapper->FindFreeTileAtRange(blocker->GetTileX(), blocker->GetTileY(), 1);
        // A negative column means no tile at range 1 from the blocker is free. The point is then
        // destroyed and deactivated, and the ship's orders go with it, yet the command still
        // answers 1.
        if (free.column < 0) {
            point->SetDestroyed(1);
            point->SetActive(0);
            ship.ClearOrders(1);
            return 1;
        }
        // The rally point itself is moved, not just this ship's destination, and its sector is
        // then updated to match the new tile.
        point->MoveToTile(free.column, free.row);
        point->UpdateSector();
    }
    if (ship.pTargetRallyPoint == point && !point->IsDestroyed()) {
        ship.HeadForTile(point->GetTileX(), point->GetTileY());
    }
    return 1;
}

// Trade: a random foreign colonised planet whose owner takes trade routes; 0 once the ship heads
// off (1 for a planet on tile (0, 0) and when none is drawn).
int32_t CommandTrade(classStarShip& ship) {
    classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    for (int32_t id = 0; galaxy != nullptr && id < std::min(galaxy->planetCount, kMaxPlanets); ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        // The draw lets through about one active planet in twenty, and the scan stops at the first
        // that also passes the other tests. With 10 suitable planets, 0.95 to the 10th is about
        // 0.6, so some 60 percent of calls choose none and answer 1. The roll comes before the
        // remaining tests, so unsuitable active planets use up random numbers too.
        if (planet == nullptr || !planet->IsActive() || RuntimeRand() % 20 != 2 || planet->IsColonised() == 0 ||
            planet->GetOwner() == ship.GetOwner() || civ == nullptr ||
            !civ->MayOpenTradeRouteWith(galaxy->GetCivilization(planet->GetOwner()))) {
            continue;
        }
        ship.pTargetPlanet = planet;
        ship.pTargetShip = nullptr;
        ship.ClearPath(true);
        // The planet is already the target at this point; on tile (0, 0) the ship keeps it but is
        // not sent anywhere.
        if (planet->GetTileX() == 0 && planet->GetTileY() == 0) {
            return 1;
        }
        ship.HeadForTile(planet->GetTileX(), planet->GetTileY());
        return 0;
    }
    return 1;
}

// Construction: found or extend a starbase on the site tile, or head for a new site.
void CommandConstruct(classStarShip& ship) {
    if (ship.HasOrders() || ship.IsStarbase()) {
        return;
    }
    // Compares with the site tile stored at the end of this function by an earlier call, which is
    // how a ship that has arrived goes on to build.
    if (ship.GetTileX() == ship.nDestTileX && ship.GetTileY() == ship.nDestTileY) {
        // The construct order reads the destination cursor: it must stand on the site too, or
        // the order would hand the ship straight back to this command.
        if (XRObject* cursor = ship.GetDestinationCursor()) {
            cursor->SetPosition(ship.GetPosition());
        }
        ship.ExecuteConstructOrder(nullptr, nullptr);
        return;
    }
    const Vec3 site = ship.FindStarbaseSite();
    // An x of 0 means no site was found. Otherwise x and y are tile column and row, not a map
    // position.
    if (site.x != 0.0f) {
        // Must be read after the site search and before HeadForTile, so that the kind can be put
        // back once the ship has its orders.
        const int32_t kind = ship.nStarbaseKindOrdered;
        const auto column = static_cast<int32_t>(site.x);
        const auto row = static_cast<int32_t>(site.y);
        ship.HeadForTile(column, row);
        if (ship.HasOrders()) {
            // Heading off keeps the kind the site search ordered.
            ship.nStarbaseKindOrdered = kind;
            ship.nDestTileX = column;
            ship.nDestTileY = row;
        }
    }
}
} // namespace

// Runs one command for the ship. A ship able to invade has any command replaced by invasion, the
// human player's ships included. A computer player's ship is then checked by CheckAIAssignment and
// stops with 0 if it has no assignment. Most commands answer 1 even when they found nothing to do;
// trade answers 0 when the ship sets off, so callers can't read the result as plain success.
int32_t classStarShip::ExecuteAICommand(uint32_t command) {
    if (CanInvade()) {
        command = kCommandInvade;
    }
    if (!IsHumanPlayers()) {
        CheckAIAssignment(command);
        if (nAIAssignment == kNoAssignment) {
            return 0;
        }
    }
    classCivilization* civ = OwnerCivilization();
    switch (command) {
    case kCommandInvade:
        if (civ != nullptr && civ->OrderTroopShip(this) == 1) {
            nAIMissionTurns = 0;
            if (pTargetPlanet != nullptr) {
                HeadForTile(pTargetPlanet->GetTileX(), pTargetPlanet->GetTileY());
            }
        }
        return 1;
    case kCommandColonize:
        return CommandColonize(*this);
    case kCommandAttack:
        return CommandAttack(*this, civ);
    case kCommandSurveyNearest: {
        // Unlike kCommandSurvey below, this command keeps an existing target, doesn't record the
        // ship on the anomaly, and ends without a prompt when none is found.
        if (pTargetAnomaly != nullptr) {
            return 1;
        }
        classAnomaly* anomaly = FindAnomalyToSurvey(*this);
        if (anomaly == nullptr || anomaly->IsDestroyed()) {
            ClearOrders(1);
            return 1;
        }
        ClearPath(true);
        pTargetAnomaly = anomaly;
        HeadForTile(anomaly->GetTileX(), anomaly->GetTileY());
        return 1;
    }
    case kCommandTrade:
        return CommandTrade(*this);
    case kCommandConstructStarbase:
        CommandConstruct(*this);
        return 1;
    case kCommandExploreOrReturn:
        // Without an exploration target the ship returns to a colony, unless it already orbits a
        // planet, where it stays.
        if (civ != nullptr && civ->OrderExplore(this) != 0 && pTargetPlanet != nullptr) {
            HeadForTile(pTargetPlanet->GetTileX(), pTargetPlanet->GetTileY());
        } else if (pOrbitPlanet == nullptr) {
            ReturnToNearestColony(this);
        }
        return 1;
    case kCommandSurvey: {
        classAnomaly* anomaly = FindAnomalyToSurvey(*this);
        if (anomaly == nullptr) {
            NothingLeft(*this, bSurveyExhausted, &IPopupHooks::PromptCannotFindAnomalies);
            return 1;
        }
        // This id and pTargetAnomaly form the claim together: FindAnomalyToSurvey ignores one
        // without the other, and the owner's other ships could then pick the same anomaly.
        anomaly->SetSurveyingShipId(GetId());
        ClearPath(true);
        if (IsHumanPlayers()) {
            bAIMove = 1;
        }
        pTargetAnomaly = anomaly;
        HeadForTile(anomaly->GetTileX(), anomaly->GetTileY());
        return 1;
    }
    case kCommandRetreat: {
        const classPlanet* planet = NearestPlanetOfOwner(*this, GetOwner());
        if (planet == nullptr) {
            return 1;
        }
        ClearPath(true);
        // The search returns a const planet while the target field is not const; the planet isn't
        // changed here.
        pTargetPlanet = const_cast<classPlanet*>(planet);
        pTargetShip = nullptr;
        if (GetTileX() != planet->GetTileX() || GetTileY() != planet->GetTileY()) {
            HeadForTile(planet->GetTileX(), planet->GetTileY());
            if (IsHumanPlayers()) {
                bAIMove = 1;
            }
        }
        return 1;
    }
    case kCommandSectorSweep:
        SectorSweepStep();
        return 1;
    case kCommandImprove:
    case kCommandImproveField: {
        // A running job or a chosen field is left alone, so repeating the command doesn't restart
        // it.
        if (nTruckJobTurns > 0 || pTargetAsteroidField != nullptr) {
            return 1;
        }
        classGalaxy* galaxy = GetGalaxy();
        if (CAsteroidField* field = FindAsteroidFieldToImprove(1, 1)) {
            ClearPath(true);
            // The Chebyshev distance is the larger of the column and row differences, so 0 means
            // the same tile and a diagonal neighbour is 1. Only on the tile itself does work
            // start; otherwise the field becomes the target and the ship heads there.
            if (GetDistanceTo(field, kMetricChebyshev) == 0) {
                ClearOrders(1);
                UseSpaceTruck(field, kIndustrialMining);
            } else {
                SetTargetObject(field);
                HeadForTile(field->GetTileX(), field->GetTileY());
            }
            return 1;
        }
        // Tested only after the field search, so a field that turns up takes precedence over a
        // mining base the ship is already heading for.
        if (pTargetMiningBase != nullptr) {
            return 1;
        }
        if (CAsteroidFieldMiningBase* base = FindMiningBaseToUpgrade(1, 1)) {
            ClearPath(true);
            if (GetDistanceTo(base, kMetricChebyshev) == 0) {
                ClearOrders(1);
                // The job is given on the base's asteroid field, with the bonus kind the base
                // already has.
                UseSpaceTruck(galaxy ? galaxy->GetAsteroidField(base->GetAsteroidFieldId()) : nullptr,
                              base->GetBonusKind());
            } else {
                SetTargetObject(base);
                HeadForTile(base->GetTileX(), base->GetTileY());
            }
            return 1;
        }
        NothingLeft(*this, bImproveExhausted, &IPopupHooks::PromptCannotFindAsteroidFields);
        return 1;
    }
    default:
        return 0;
    }
}

// A mismatch between command and assignment is only logged; what costs the ship its assignment is
// lacking the ability the command needs. A ship with attack 5 and an invasion assignment that is
// told to attack keeps its assignment and attacks; with attack 0 it loses the assignment, and
// ExecuteAICommand returns 0.
void classStarShip::CheckAIAssignment(uint32_t command) {
    if (static_cast<int32_t>(command) != nAIAssignment) {
        DebugMessage("Giving AI ship %s with owner %lu command %lu that doesn't match assignment %lu",
                     GetName().c_str(), static_cast<unsigned long>(GetOwner()), static_cast<unsigned long>(command),
                     static_cast<unsigned long>(nAIAssignment));
    }
    // Commands without a case below need no ability and leave the assignment as it is.
    bool able = true;
    switch (command) {
    case kCommandInvade:
        able = CanInvade();
        break;
    case kCommandColonize:
        able = CanColonize();
        break;
    case kCommandAttack:
    case 4:
        able = GetAttack(-1) > 0;
        break;
    case 5:
    case kCommandSurvey:
        able = HasAbility(kShipAbilitySurvey) != 0;
        break;
    case kCommandTrade:
        able = CanTrade();
        break;
    case 7:
        able = CanConstructStarbase();
        break;
    case kCommandImprove:
    case kCommandImproveField:
        able = IsSpaceTruck();
        break;
    default:
        break;
    }
    if (!able) {
        // Logged before the reset so that the message still shows the old assignment.
        DebugMessage("Ship %s has a bad ship assignment (%lu).  Setting it to NO_ASSIGNMENT.", GetName().c_str(),
                     static_cast<unsigned long>(nAIAssignment));
        // From here on ExecuteAICommand turns down every command for this computer player's ship
        // until it is given an assignment again.
        nAIAssignment = kNoAssignment;
    }
}
