// What happens when a ship is about to enter a tile, ends a step on it, ends a hidden jump there or
// the path finder weighs it for the ship: the objects on the tile are asked in a fixed order, and
// each kind's reaction may stop the ship and may act.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <array>
#include <vector>

namespace {

// Calls the visit for each active object of the bucket standing on the position's tile, in
// filing order, while it answers true. The tile's objects are gathered first: a visit may take an
// object out of its bucket (a field that gets a mining base), which would end the walk's iterator.
template <class Visit>
void VisitOnTile(const CSectorMapper& mapper, CSectorMapper::Bucket bucket, const Vec3& position, Visit visit) {
    // Path costs ask this for every tile weighed: the few objects of one tile need no allocation.
    std::array<XRObject*, 16> few{};
    std::vector<XRObject*> many;
    size_t count = 0;
    // The bucket is keyed by sector, which can hold objects of other tiles as well, so the
    // distance test below keeps those on the position's own tile.
    for (auto [it, end] = mapper.GetBucketRange(bucket, mapper.GetSectorKeyAt(position)); it != end; ++it) {
        if (it->second->GetTileDistanceToPoint(position, kMetricChebyshev) != 0) {
            continue;
        }
        // The first 16 objects go into the fixed array and the rest into the vector. With 17
        // objects the last has index 16 and is read back as many[0].
        if (count < few.size()) {
            few[count] = it->second;
        } else {
            many.push_back(it->second);
        }
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        XRObject* object = i < few.size() ? few[i] : many[i - few.size()];
        // Tested at the moment of the visit and not while gathering, because the reaction to an
        // earlier object may have deactivated or destroyed this one. A skipped object does not end
        // the walk.
        if (object->IsActive() && !object->IsDestroyed() && !visit(object)) {
            return;
        }
    }
}
} // namespace

// The order of the kinds is part of the rules: once one of them stops the ship, the later ones are
// not asked, except at the end of a step. How each kind reacts depends on nMoveMode, which must be
// set before the call.
void classStarShip::AskTileObjects(const Vec3& position, TileQuestion question) {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    auto going = [this]() { return !IsStopped(); };
    // Used ahead of kinds that may fight or explore: a ship that lost its hit points earlier in
    // the order must not go on to do so.
    auto living = [this]() { return !IsStopped() && nHitPoints > 0; };
    auto ask = [&](CSectorMapper::Bucket bucket, auto react) {
        // The reaction runs before the stop is tested, so the first object of a kind is asked even
        // when the ship is already stopped. Callers that don't want this test going() or living()
        // first.
        VisitOnTile(*mapper, bucket, position, [&](XRObject* object) {
            react(object);
            return !IsStopped();
        });
    };
    auto planets = [&]() {
        ask(CSectorMapper::kBucketPlanets, [this](XRObject* o) { OnEnterPlanet(static_cast<classPlanet*>(o)); });
    };
    // Ships are not walked here: the mapper settles which ship is met. It may change the mapper,
    // hence the cast from the const pointer.
    auto ships = [&]() { const_cast<CSectorMapper*>(mapper)->ResolveShipEncounter(this, position); };
    auto stars = [&]() {
        ask(CSectorMapper::kBucketStars, [this](XRObject* o) { OnEnterStar(static_cast<classStar*>(o)); });
    };
    auto anomalies = [&]() { ask(CSectorMapper::kBucketAnomalies, [this](XRObject* o) { OnEnterAnomaly(o); }); };
    auto resources = [&]() { ask(CSectorMapper::kBucketResources, [this](XRObject* o) { OnEnterResource(o); }); };
    auto crystals = [&]() {
        if (XRObject* crystal = mapper->GetCrystalAt(position)) {
            OnEnterAscensionCrystal(crystal);
        }
    };
    auto miningBases = [&]() { ask(CSectorMapper::kBucketMiningBases, [this](XRObject* o) { OnEnterMiningBase(o); }); };
    auto fields = [&]() {
        ask(CSectorMapper::kBucketAsteroidFields, [this](XRObject* o) { OnEnterAsteroidField(o); });
    };
    auto rallyPoints = [&]() { ask(CSectorMapper::kBucketRallyPoints, [this](XRObject* o) { OnReachRallyPoint(o); }); };
    if (question == TileQuestion::StepEnded) {
        // The end of an animated step tells the objects that act on arrival; answers are not used.
        rallyPoints();
        anomalies();
        resources();
        crystals();
        miningBases();
        fields();
        return;
    }
    // Only going() is tested between kinds. Rally points are left out, so they don't influence the
    // path.
    if (question == TileQuestion::PathCost) {
        // The path finder's question: the mining bases and asteroid fields are weighed by the
        // cost callback itself.
        planets();
        if (going()) {
            ships();
        }
        if (going()) {
            stars();
        }
        if (going()) {
            anomalies();
        }
        if (going()) {
            resources();
        }
        if (going()) {
            crystals();
        }
        return;
    }
    // Planets come first without a test. Ships and mining bases precede the rest, so a fight or a
    // refusal there keeps the ship from reaching a star, an anomaly or a resource on the same
    // tile.
    planets();
    if (living()) {
        ships();
    }
    if (living()) {
        miningBases();
    }
    if (going()) {
        stars();
    }
    if (living()) {
        anomalies();
    }
    if (going()) {
        resources();
    }
    if (going()) {
        crystals();
    }
    if (going()) {
        fields();
    }
    if (going()) {
        rallyPoints();
    }
}

// Answers 1 when the ship was stopped and still lives. The answer 0 has two meanings, free to go
// on or no hit points left, so a caller must look at nHitPoints to tell them apart.
int32_t classStarShip::ProcessTileContents(const Vec3& position) {
    // Forgets the block met on an earlier tile; the other stop flags stay as they are.
    nStopFlags &= ~kShipStopBlocked;
    // Must be set before the objects are asked: the reactions to a hidden jump's end compare their
    // object's tile with this position.
    vLastVisitPos = position;
    // Kept aside now, because a reaction may clear the ship's orders before the target is needed
    // below.
    XRObject* rallyPoint = pTargetRallyPoint;
    AskTileObjects(position, TileQuestion::Dispatch);
    if (!IsStopped() && nHitPoints > 0) {
        return 0;
    }
    // A ship of a computer player that is halted on its rally point or next to it uses the point
    // up, and orders of ships still heading there are cancelled. Weighing a path must not have
    // this effect, so that mode is excluded.
    if (rallyPoint != nullptr && !IsHumanPlayers() && nMoveMode != kMovePathCost &&
        GetDistanceTo(rallyPoint, kMetricChebyshev) <= 1) {
        rallyPoint->SetDestroyed(1);
        if (classGalaxy* galaxy = GetGalaxy()) {
            galaxy->CancelOrdersToTarget(rallyPoint);
        }
    }
    return nHitPoints > 0 ? 1 : 0;
}

// Asks by its own rules and not through the reactions, so nothing on the tile is triggered.
// Planets, ships, asteroid fields and rally points are not considered. Without a mapper the answer
// is false.
bool classStarShip::CannotEndMoveOn(int32_t column, int32_t row) const {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    // The middle of the tile: column 3 gives x 350.
    const Vec3 position{static_cast<float>(column) * 100.0f + 50.0f, static_cast<float>(row) * 100.0f + 50.0f, 0.0f};
    bool stops = false;
    auto any = [&](CSectorMapper::Bucket bucket, auto blocks) {
        VisitOnTile(*mapper, bucket, position, [&](XRObject* object) {
            // Once something blocks, later objects are no longer tested and the result cannot turn
            // back to false.
            stops = stops || blocks(object);
            return !stops;
        });
    };
    any(CSectorMapper::kBucketStars, [](XRObject*) { return true; });
    const bool surveyor = HasAbility(kShipAbilitySurvey) != 0;
    any(CSectorMapper::kBucketAnomalies, [&](XRObject* anomaly) {
        const int32_t zone = ZoneOwnerAt(anomaly->GetTileX(), anomaly->GetTileY());
        // A survey ship is refused only when all three hold: the tile lies in a zone (not -1), the
        // zone is foreign, and the ownership law is in force.
        return !surveyor || (zone != -1 && zone != GetOwner() && IsLawInForce(kLawAnomalyOwnership));
    });
    const bool builder = CanConstructStarbase();
    any(CSectorMapper::kBucketResources, [&](XRObject*) { return !builder; });
    if (!builder && mapper->GetCrystalAt(position) != nullptr) {
        stops = true;
    }
    // The ship may end its move on a mining base of its own side, but not on a foreign one.
    any(CSectorMapper::kBucketMiningBases, [&](XRObject* base) { return base->GetOwner() != GetOwner(); });
    return stops;
}

// A star stops the ship in each mode handled here. The orders go only when the star's tile is the
// destination, so a ship merely passing keeps them and can look for another way.
void classStarShip::OnEnterStar(classStar* star) {
    const bool dest = pDestinationCursor->GetDistanceTo(star, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMovePathCost:
        Stop();
        if (dest) {
            ClearOrders(0);
        }
        return;
    case kMoveHiddenEnd:
        Stop();
        return;
    case kMoveAnimatedEnter:
    case kMoveInstantEnter:
        Stop();
        // A mobile starbase acts on the star instead of being turned away, and its orders end
        // whether or not the star was the destination.
        if (!IsMobileStarbase(false)) {
            if (dest) {
                ClearOrders(0);
            }
            return;
        }
        OnTerrorStarAtStar(star);
        ClearOrders(0);
        return;
    default:
        return;
    }
}

void classStarShip::OnEnterAnomaly(XRObject* object) {
    auto* anomaly = static_cast<classAnomaly*>(object);
    if (bOnTradeRoute) {
        return;
    }
    const bool dest = pDestinationCursor->GetDistanceTo(anomaly, kMetricChebyshev) == 0;
    const int32_t zone = ZoneOwnerAt(anomaly->GetTileX(), anomaly->GetTileY());
    // A zone of -1 belongs to nobody, so such an anomaly is open to all survey ships even with the
    // law in force.
    const bool claimed = zone != -1 && zone != GetOwner() && IsLawInForce(kLawAnomalyOwnership);
    const bool surveyor = HasAbility(kShipAbilitySurvey) != 0;
    // True for computer players' ships and for moves the game makes on the player's behalf.
    const bool automatic = bAIMove || !IsHumanPlayers();
    auto tellOwnership = [this]() {
        ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AnomalyOwnership"), GetPosition());
    };
    // Neither ability nor claim is tested here: the animated entry below has already stopped ships
    // that lack the ability or face a foreign claim.
    if (nMoveMode == kMoveStepEnded) {
        anomaly->Explore(this);
        return;
    }
    if (!surveyor) {
        // Weighing a path only marks the tile as closed. The real entry also drops the orders and
        // both automatic modes when the anomaly was the destination, since the ship could not get
        // there.
        if (nMoveMode == kMoveAnimatedEnter || nMoveMode == kMovePathCost) {
            Stop();
            if (nMoveMode == kMoveAnimatedEnter && dest) {
                if (IsHumanPlayers()) {
                    ShowPlayerMessageAt(PlayerMessagePortrait(), GameText("Dialog", "AnomalyBlocked"), GetPosition());
                }
                ClearOrders(0);
                bAutoSurvey = 0;
                bAutoImprove = 0;
            }
        } else if ((nMoveMode == kMoveInstantEnter || nMoveMode == kMoveHiddenEnd) && dest) {
            Stop();
            ClearOrders(0);
        } else if (nMoveMode == kMoveInstantEnter || nMoveMode == kMoveHiddenEnd) {
            Stop();
        }
        return;
    }
    switch (nMoveMode) {
    case kMoveAnimatedEnter:
    case kMovePathCost:
        // An animated entry drops the orders even when the anomaly merely lay on the way; weighing
        // a path leaves them alone.
        if (claimed) {
            Stop();
            if (nMoveMode == kMoveAnimatedEnter) {
                if (IsHumanPlayers()) {
                    tellOwnership();
                }
                ClearOrders(0);
            }
        }
        // Automatic ships go around anomalies they aren't heading for. A ship steered by the
        // player may pass through, and any exploring waits for the end of the step.
        if (!dest && automatic) {
            Stop();
        }
        return;
    case kMoveInstantEnter:
        if (claimed) {
            Stop();
            if (dest) {
                if (IsHumanPlayers() && nFleetID != 0) {
                    tellOwnership();
                }
                ClearOrders(0);
            }
            return;
        }
        // An instant move on the game's behalf passes over an anomaly that isn't its destination.
        // Other ships explore each one they enter.
        if (dest || !bAIMove) {
            anomaly->Explore(this);
        }
        return;
    case kMoveHiddenEnd:
        if (claimed) {
            Stop();
            if (dest) {
                ClearOrders(0);
            }
        } else if (anomaly->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

namespace {
// The resource and crystal reactions share their rules; only the arrival differs.
template <class Arrive>
void EnterStarbaseSite(classStarShip& ship, XRObject* site, bool dest, bool automatic, Arrive arrive) {
    // Others are stopped in each mode, but a path query must not cost them their orders.
    if (!ship.CanConstructStarbase()) {
        ship.Stop();
        if (ship.nMoveMode != kMovePathCost) {
            ship.ClearOrders(0);
        }
        return;
    }
    switch (ship.nMoveMode) {
    case kMoveAnimatedEnter:
    case kMovePathCost:
        // Automatic builders go around a site they weren't sent to, while one steered by the
        // player may cross it.
        if (!dest && automatic) {
            ship.Stop();
        }
        return;
    case kMoveInstantEnter:
        if (!dest && ship.bAIMove) {
            return;
        }
        [[fallthrough]];
    case kMoveStepEnded:
        // Only a site without an owner (-1) receives the ship. The orders below end even if
        // someone else claimed the site in the meantime, so the builder doesn't keep heading for
        // it.
        if (site->GetOwner() == -1) {
            arrive();
        }
        if (dest) {
            ship.ClearOrders(0);
        }
        return;
    case kMoveHiddenEnd:
        if (site->GetTileDistanceToPoint(ship.vLastVisitPos, kMetricChebyshev) == 0) {
            ship.Stop();
        }
        return;
    default:
        return;
    }
}
} // namespace

void classStarShip::OnEnterResource(XRObject* object) {
    auto* resource = static_cast<classResource*>(object);
    const bool dest = pDestinationCursor->GetDistanceTo(resource, kMetricChebyshev) == 0;
    EnterStarbaseSite(*this, resource, dest, bAIMove || !IsHumanPlayers(), [&]() { resource->OnShipArrived(this); });
}

void classStarShip::OnEnterAscensionCrystal(XRObject* object) {
    auto* crystal = static_cast<CAscensionCrystal*>(object);
    const bool dest = pDestinationCursor->GetDistanceTo(crystal, kMetricChebyshev) == 0;
    EnterStarbaseSite(*this, crystal, dest, bAIMove || !IsHumanPlayers(), [&]() { crystal->OnShipArrived(this); });
}

void classStarShip::OnReachRallyPoint(XRObject* object) {
    auto* point = static_cast<classRallyPoint*>(object);
    if (bOnTradeRoute) {
        return;
    }
    const bool dest = pDestinationCursor->GetDistanceTo(point, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMoveStepEnded:
        point->OnShipArrived(this);
        return;
    case kMoveInstantEnter:
        // An instant move on the game's behalf passes over a rally point that isn't its
        // destination.
        if (!dest && bAIMove) {
            return;
        }
        // The ship is placed exactly on the point and its sector brought up to date first, so the
        // arrival finds it where it now stands.
        SetPosition(point->GetPosition());
        UpdateSector();
        point->OnShipArrived(this);
        return;
    case kMoveHiddenEnd:
        if (point->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

void classStarShip::OnEnterAsteroidField(XRObject* object) {
    auto* field = static_cast<CAsteroidField*>(object);
    if (bOnTradeRoute) {
        return;
    }
    const bool dest = pDestinationCursor->GetDistanceTo(field, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMoveInstantEnter:
        // An instant move passes over a field that isn't its destination. The end of an animated
        // step makes no such exception: each field entered that way receives the ship and uses up
        // its remaining moves.
        if (!dest) {
            return;
        }
        [[fallthrough]];
    case kMoveStepEnded:
        field->OnShipArrived(this);
        nMovesLeft = 0;
        return;
    case kMovePathCost:
        Stop();
        return;
    case kMoveHiddenEnd:
        if (field->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

// Own bases let the ship in, foreign ones are an obstacle or a target. Ships on a trade route
// ignore both.
void classStarShip::OnEnterMiningBase(XRObject* object) {
    auto* base = static_cast<CAsteroidFieldMiningBase*>(object);
    if (bOnTradeRoute) {
        return;
    }
    const bool foreign = base->GetOwner() != GetOwner();
    const bool armed = GetAttack(-1) > 0;
    switch (nMoveMode) {
    case kMoveAnimatedEnter: {
        if (!foreign) {
            nStopFlags &= ~kShipStopBlocked;
            return;
        }
        // A ship that cannot or may not attack is turned away and loses its orders, so it doesn't
        // run into the base again.
        if (!armed || IsMobileStarbase(false) || !MayAttackOwnerOf(base, 1)) {
            Stop();
            ClearOrders(0);
            return;
        }
        // Still more than one tile away: the ship keeps moving and the attack waits until it is
        // adjacent.
        if (GetDistanceTo(base, kMetricChebyshev) > 1) {
            return;
        }
        Stop();
        const classCivilization* owner = OwnerCivilization();
        const bool atWar = owner != nullptr && owner->GetRelation(base->GetOwner()) == 1;
        // Computer players strike only when already at war. The human player is asked before
        // starting a war and attacks directly during one. The orders end in each case, whatever
        // the player answers.
        if (!IsHumanPlayers()) {
            if (atWar) {
                EngageMiningBase(base);
            }
        } else if (!atWar) {
            PopupHooks().PromptStartWarMiningBase(this, base);
        } else {
            EngageMiningBase(base);
        }
        ClearOrders(0);
        return;
    }
    case kMovePathCost:
        // Weighing leaves the tile open only for an armed ship, not a mobile starbase, whose
        // ordered target is this foreign base.
        if (!(base == pTargetMiningBase && foreign && armed && !IsMobileStarbase(false))) {
            Stop();
        }
        return;
    case kMoveStepEnded:
    case kMoveInstantEnter:
        if (GetDistanceTo(base, kMetricChebyshev) == 0) {
            base->OnShipArrived(this);
        }
        return;
    case kMoveHiddenEnd:
        if (base->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

void classStarShip::OnMeetShip(classStarShip* other) {
    if (other == nullptr) {
        return;
    }
    const bool same = other->GetOwner() == GetOwner();
    const classCivilization* owner = OwnerCivilization();
    // Includes being armed: for a ship with attack 0 this is false even when the owners are at
    // war.
    const bool atWar = GetAttack(-1) != 0 && owner != nullptr && owner->GetRelation(other->GetOwner()) == 1;
    // For the human player's ship under manual control and out of orbit, whatever ship it meets
    // counts as chosen. Computer players' ships and automatic moves need it as their explicit
    // target.
    const bool chosen =
        other == pTargetShip || (IsHumanPlayers() && !bAIMove && !HasAutomaticMode() && pOrbitPlanet == nullptr);
    const bool destOther = pDestinationCursor->GetDistanceTo(other, kMetricChebyshev) == 0;
    // Destroy leaves -1 hit points, so a ship taken out of play no longer blocks; an order aimed
    // at it is dropped.
    if (other->nHitPoints < 0 || other->IsDestroyed()) {
        if (chosen) {
            ClearOrders(0);
        }
        return;
    }
    if (nHitPoints <= 0) {
        return;
    }
    switch (nMoveMode) {
    case kMoveHiddenEnd:
        if (!same && !bOnTradeRoute) {
            Stop();
        }
        return;
    case kMovePathCost:
        if (bOnTradeRoute || same) {
            return;
        }
        // A foreign ship closes the tile unless it was chosen, or is an enemy that the ship
        // auto-attacks or is heading for.
        if (!chosen && !(atWar && (bAutoAttack || destOther))) {
            Stop();
        }
        if (pOrbitPlanet != nullptr && GetDistanceTo(other, kMetricChebyshev) == 1) {
            Stop();
        }
        // Closes the way even to a chosen enemy: under this law an owner with mayTrade is kept off
        // ships on a trade route. The owner needs no null test, as atWar is true only with one.
        if (atWar && IsLawInForce(kLawTradeFederation) && owner->mayTrade && other->IsOnTradeRoute()) {
            Stop();
        }
        return;
    case kMoveAnimatedEnter:
    case kMoveInstantEnter:
        if (same) {
            OnMeetOwnShip(other, chosen, destOther);
        } else {
            OnMeetForeignShip(other, chosen, atWar, destOther);
        }
        return;
    default:
        return;
    }
}

// Own ships pass each other freely. Only a constructor reaching its own starbase does something
// here, and only when that starbase was chosen or is the destination.
void classStarShip::OnMeetOwnShip(classStarShip* other, bool chosen, bool destOther) {
    if (!CanConstructStarbase() || !other->IsStarbase() || other->GetStarbase() == nullptr) {
        return;
    }
    if (!chosen && !destOther) {
        return;
    }
    const int32_t limit = GetLawValue(kLawModuleLimit);
    // The limit itself is already full: with a limit of 5, a starbase with 4 modules is accepted
    // and one with 5 refused. Mobile starbases are exempt.
    if (!other->IsMobileStarbase(true) && IsLawInForce(kLawModuleLimit) &&
        other->GetStarbase()->CountModules() >= limit) {
        if (IsHumanPlayers()) {
            ShowPlayerMessageAt("Gfx\\DavudiVizuzid_small.png",
                                FormatText(GameText("DVLaws", "RestrictModules").c_str(), limit), GetPosition());
        }
        ClearOrders(0);
        return;
    }
    Stop();
    ClearOrders(0);
    if (CanUpgradeStarbase(other)) {
        // A true answer means the prompt has taken over the decision. Computer players, and a
        // human player for whom no prompt came up, upgrade at once.
        if (!IsHumanPlayers() || !PopupHooks().PromptUpgradeStarbase(this, other)) {
            UpgradeStarbase(other);
        }
    }
}

void classStarShip::OnMeetForeignShip(classStarShip* other, bool chosen, bool atWar, bool destOther) {
    if (bOnTradeRoute || GetDistanceTo(other, kMetricChebyshev) > 1) {
        return;
    }
    // A foreign ship in reach halts this one before anything else is decided, so each early return
    // below leaves it standing.
    Stop();
    // This ship's own charge goes first: if both can detonate, only this one does so here. The
    // orders are cleared before the blast.
    if (HasAbility(kShipAbilityDetonate)) {
        ClearOrders(0);
        Detonate();
        return;
    }
    if (other->HasAbility(kShipAbilityDetonate)) {
        ClearOrders(0);
        other->Detonate();
        return;
    }
    if (other->IsStarbase() && destOther) {
        ClearOrders(0);
    }
    // A starbase that moves does not open a fight by running into a ship.
    if (IsStarbase()) {
        ClearOrders(0);
        return;
    }
    const bool armed = GetAttack(-1) > 0;
    if (armed && (chosen || destOther || (atWar && bAutoAttack))) {
        ClearOrders(0);
        // From orbit around a planet of another owner the ship doesn't attack; its orders are
        // already gone by then.
        if (pOrbitPlanet != nullptr && pOrbitPlanet->GetOwner() != GetOwner()) {
            return;
        }
        if (IsAttackAllowed(other, 1)) {
            const classCivilization* owner = OwnerCivilization();
            const bool ownersAtWar = owner != nullptr && owner->GetRelation(other->GetOwner()) == 1;
            // With no war, the human player is asked whether to start one, while a computer
            // player's ship neither asks nor fights and has merely lost its orders.
            if (IsHumanPlayers() && !ownersAtWar) {
                PopupHooks().PromptStartWar(this, other);
            } else if (ownersAtWar) {
                EngageShip(other);
            }
        } else {
            Stop();
            ClearOrders(0);
        }
        return;
    }
    // An unarmed or uninterested ship gives up its orders only if the other stands on its
    // destination; otherwise it is halted and keeps them.
    if (destOther) {
        ClearOrders(0);
    }
}
