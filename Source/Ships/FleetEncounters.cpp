// A fleet's reactions to what stands on a tile it enters or weighs: stars, planets (one colony
// ship colonises, the members enter an own planet's orbit one by one, a fleet at war engages the
// defenders or invades, freighters found trade routes), resources and crystals built on by its
// constructors, and the starbase work its constructors do. Mining bases answer a fleet as they
// answer a ship; anomalies, rally points and asteroid fields are in FleetSiteEncounters.cpp.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/Fleet.h"
#include "Ships/Starbase.h"
#include "Ships/ShipWorld.h"

namespace {
// Decides what a fleet does with a star, planet, site or ship on a tile, mostly by switching on
// nMoveMode: path-cost questions and hidden moves at most stop the fleet or drop its orders, while
// real entries act. Where a job belongs to one ship, the handler takes a member out by its ability
// bits and that member does the job alone. Taking members can end the fleet, so handlers that go
// on afterwards ask IsDestroyed before touching orders or members again. The order fields
// pDestinationCursor and pTargetPlanet separate a tile the fleet was sent to from one it merely
// crosses.
constexpr uint32_t kConstructors = kShipAbilityConstruct;

// The colonist bits a planet of each type asks for (bit 0 plus the type's own bit).
uint32_t ColonistMask(int32_t planetType) {
    // The bits do not run in step with the types: type 3 asks for bit 21 but type 4 for bit 19, so
    // a shift computed from the type would pick the wrong colonist.
    switch (planetType) {
    case 2:
        return kShipAbilityColony | (1u << 20);
    case 3:
        return kShipAbilityColony | (1u << 21);
    case 4:
        return kShipAbilityColony | (1u << 19);
    case 5:
        return kShipAbilityColony | (1u << 22);
    case 6:
        return kShipAbilityColony | (1u << 23);
    default:
        return kShipAbilityColony;
    }
}
} // namespace

// Own undamaged-or-not makes no difference here; what counts is that both sides are alive and the
// fleet is really entering. An own ship that is not a starbase, or a fleet without constructors,
// gets no reaction at all.
void CFleet::OnMeetShip(classStarShip* other) {
    const bool entering = nMoveMode == kMoveAnimatedEnter || nMoveMode == kMoveInstantEnter;
    if (other == nullptr || !entering || other->GetOwner() != GetOwner() || other->nHitPoints < 0 ||
        other->IsDestroyed() || nHitPoints <= 0) {
        // Foreign ships, the path finder's questions and hidden jumps: as a ship would.
        classStarShip::OnMeetShip(other);
        return;
    }
    // An own starbase met by a constructor fleet that chose it: its constructors fit modules.
    if (!CanConstructStarbase() || !other->IsStarbase() || other->GetStarbase() == nullptr) {
        return;
    }
    // Without an explicit target, a human player's hand-moved fleet counts as having chosen the
    // starbase, unless it is orbiting a planet. Automatic and computer moves need the target or
    // the destination tile to match, so they pass own starbases without spending constructors.
    const bool chosen =
        other == pTargetShip || (IsHumanPlayers() && !bAIMove && !HasAutomaticMode() && pOrbitPlanet == nullptr);
    const bool destOther = pDestinationCursor->GetDistanceTo(other, kMetricChebyshev) == 0;
    if (!chosen && !destOther) {
        return;
    }
    // A mobile starbase goes to the upgrade before the council's module limit is looked at, so
    // that limit holds only for fixed ones.
    if (other->IsMobileStarbase(true)) {
        UpgradeStarbaseWithConstructors(other);
        return;
    }
    const int32_t limit = GetLawValue(kLawModuleLimit);
    // Reaching the limit is enough to refuse: with a limit of 5, a starbase holding 5 modules is
    // turned down and one holding 4 goes on.
    if (IsLawInForce(kLawModuleLimit) &&
        static_cast<uint32_t>(other->GetStarbase()->CountModules()) >= static_cast<uint32_t>(limit)) {
        if (IsHumanPlayers()) {
            ShowPlayerMessageAt("Gfx\\DavudiVizuzid_small.png",
                                FormatText(GameText("DVLaws", "RestrictModules").c_str(), limit), GetPosition());
        }
        // Orders are dropped for computer players as well, who get no message; otherwise the fleet
        // would keep an order that the law refuses.
        ClearOrders(1);
        return;
    }
    UpgradeStarbaseWithConstructors(other);
}

void CFleet::OnEnterStar(classStar* star) {
    // A Chebyshev distance of 0 means the cursor stands on the star's own tile.
    const bool dest = pDestinationCursor->GetDistanceTo(star, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMoveAnimatedEnter:
    case kMoveInstantEnter:
        Stop();
        if (bHasMobileStarbase) {
            // The terror star's rules run on the fleet; its strike takes the terror star out.
            classStarShip::OnEnterStar(star);
        }
        // A fleet that only ran into the star keeps its orders; one sent to the star has arrived,
        // and its order is finished.
        if (dest) {
            ClearOrders(1);
        }
        return;
    case kMovePathCost:
        Stop();
        if (dest) {
            ClearOrders(1);
        }
        return;
    case kMoveHiddenEnd:
        Stop();
        return;
    default:
        return;
    }
}

// Unlike a star, a planet acts on the fleet only when it is the target or the destination and lies
// within one tile; other planets just stop it.
void CFleet::OnEnterPlanet(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    const bool dest = pDestinationCursor->GetDistanceTo(planet, kMetricChebyshev) == 0;
    switch (nMoveMode) {
    case kMoveHiddenEnd:
        Stop();
        return;
    case kMoveStepEnded:
        return;
    case kMovePathCost:
        // For the path finder a planet blocks unless the fleet has a target planet and this one is
        // either that target or on the destination tile. With no target planet set, even a planet
        // at the destination blocks.
        if (pTargetPlanet == nullptr || (planet != pTargetPlanet && !dest)) {
            Stop();
        }
        return;
    case kMoveAnimatedEnter:
    case kMoveInstantEnter:
        break;
    default:
        return;
    }
    // Stopping comes before the check below, so a planet in the way halts the fleet but leaves its
    // orders standing.
    Stop();
    if ((planet != pTargetPlanet && !dest) || GetDistanceTo(planet, kMetricChebyshev) > 1) {
        return;
    }
    const int32_t planetOwner = planet->GetOwner();
    // An owner of -1 marks an unowned planet, which is open to colonising.
    if (planetOwner == -1) {
        ClearOrders(1);
        if (CheckColonyModules(planet, IsHumanPlayers())) {
            if (classStarShip* colonist = TakeMemberWithAbility(ColonistMask(planet->GetType()))) {
                // The order belonged to the fleet, so the member taken out is given the planet as
                // its own target before it colonises.
                colonist->pTargetPlanet = planet;
                colonist->Colonize(planet);
            }
            if (IsHumanPlayers()) {
                planet->UpdateSensorStamp(0);
            }
        }
        ClearPath(true);
        return;
    }
    if (planetOwner == GetOwner()) {
        ClearOrders(1);
        // The loop looks at the front member each time and relies on RemoveShip shortening the
        // list. Orbit is asked for first, so a refused member has not yet left the fleet.
        while (!vecMembers.empty()) {
            classStarShip* member = vecMembers.front();
            // A full orbit answers 1: the members it cannot take stay in the fleet.
            if (planet->AddOrbitingShip(member, -1) != 0) {
                break;
            }
            RemoveShip(member, 0, 1);
            // RemoveShip can end the fleet, and then nothing below may touch its members.
            if (IsDestroyed()) {
                return;
            }
        }
        // A fleet needs two members. If five arrive and three find room, two stay and the totals
        // are recounted; if four find room, the last one is released by disbanding.
        if (vecMembers.size() < 2) {
            Disband();
        } else {
            RecalcStats();
        }
        return;
    }
    OnEnterForeignPlanet(planet);
}

void CFleet::TellNeedTroops() {
    if (IsHumanPlayers()) {
        std::string text = GameText("Dialog", "NeedTroopsToInvade");
        classCivilization* owner = OwnerCivilization();
        // The hint about technology is added only when the player knows neither way of invading; a
        // player with one of them merely lacks the troops on board.
        if (owner != nullptr && !owner->HasTechNamed("Planetary Invasion") && !owner->HasTechNamed("SporeWeapons")) {
            text += " " + GameText("Dialog", "NeedInvasionTech");
        }
        ShowPlayerMessage(PlayerMessagePortrait(), text);
    }
    Stop();
    ClearOrders(1);
}

void CFleet::OnEnterForeignPlanet(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = OwnerCivilization();
    classCivilization* planetOwner = galaxy != nullptr ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
    // Relation 1 is war and anything above 8 is treated as an ally further down. A missing
    // civilization gives 0, which falls under neither.
    const int32_t relation = owner != nullptr ? owner->GetRelation(planet->GetOwner()) : 0;
    const bool defended = planet->HasDefenses() != 0;
    if (relation == 1) {
        ClearOrders(1);
        // In war, defenders must be beaten before anything lands, so spores and troops wait while
        // the planet is defended. On an open planet spores go before troops when the fleet carries
        // both.
        if (defended) {
            if (HasAbility(kShipAbilityAttack)) {
                EngagePlanetDefenders(planet);
            } else if (IsHumanPlayers()) {
                TellOrbitDefended(*planet);
            }
        } else if (HasAbility(kShipAbilitySpore)) {
            Stop();
            if (classStarShip* spore = TakeMemberWithAbility(kShipAbilitySpore)) {
                spore->UseGermWarfare(planet);
            }
        } else if (HasAbility(kShipAbilityTroops)) {
            InvadePlanet(planet);
        } else {
            TellNeedTroops();
        }
        return;
    }
    // Outside war trade comes before force: a fleet with both freighters and warships trades here
    // and never reaches the attack prompts below.
    if (HasAbility(kShipAbilityTrade)) {
        if (planetOwner != nullptr && planetOwner->GetEmbargo(GetOwner()) != 0) {
            Stop();
            ClearOrders(1);
            return;
        }
        if (owner != nullptr && owner->GetEmbargo(planet->GetOwner()) != 0) {
            Stop();
            ClearOrders(1);
            if (IsHumanPlayers() && planetOwner != nullptr) {
                ShowPlayerMessageAt("gfx\\conquered.png",
                                    FormatText(GameText("Trade", "Embargo").c_str(), planetOwner->displayName),
                                    planet->GetPosition());
            }
            return;
        }
        // The route limit is read once, before the loop; inside it, IsOnTradeRoute on each
        // freighter tells whether the trade worked.
        if (owner != nullptr && owner->CountActiveTradeRoutes() < owner->GetMaxTradeRoutes()) {
            // Freighters leave one by one and trade; the first that founds no route comes back.
            while (!IsDestroyed()) {
                classStarShip* freighter = TakeMemberWithAbility(kShipAbilityTrade);
                if (freighter == nullptr) {
                    break;
                }
                freighter->pTargetPlanet = planet;
                freighter->TradeWithPlanet(planet, owner);
                if (!freighter->IsOnTradeRoute()) {
                    // The last freighter's departure may have ended the fleet, and then the
                    // unsuccessful freighter has nothing to rejoin and stays a lone ship.
                    if (!IsDestroyed()) {
                        AddShip(freighter, 1, 1);
                    }
                    break;
                }
            }
        } else if (owner != nullptr && planetOwner != nullptr) {
            ShowPlayerMessageAt(PlayerMessagePortrait(),
                                FormatText(GameText("Trade", "TradeRouteLimit").c_str(), planet->GetName(),
                                           planetOwner->displayName, owner->displayName),
                                planet->GetPosition());
        }
        if (!IsDestroyed()) {
            ClearOrders(1);
        }
        return;
    }
    if (HasAbility(kShipAbilitySpore | kShipAbilityAttack | kShipAbilityTroops)) {
        ClearOrders(1);
        // A relation of 9 or more brings the ally prompt; 8 and below, apart from war, go on to
        // the checks for defenders and weapons.
        if (relation > 8) {
            Stop();
            if (IsHumanPlayers()) {
                PopupHooks().PromptCannotAttackAllyPlanet(this, planet);
            }
        } else if (defended) {
            if (IsHumanPlayers() && HasAbility(kShipAbilityAttack)) {
                PopupHooks().PromptStartWarPlanet(this, planet);
            } else if (IsHumanPlayers()) {
                TellOrbitDefended(*planet);
            }
        } else if (HasAbility(kShipAbilitySpore)) {
            PopupHooks().PromptStartWarPlanet(this, planet);
        } else if (HasAbility(kShipAbilityTroops)) {
            InvadePlanet(planet);
        } else {
            TellNeedTroops();
        }
        return;
    }
    Stop();
    ClearOrders(1);
}

// A fleet entering a starbase site (a resource or an ascension crystal): constructors found a
// starbase on an unowned site, any other fleet is stopped there with the site's blocked message.
void CFleet::EnterStarbaseSite(XRObject* site, const char* blockedKey, const std::function<void()>& build) {
    const bool dest = pDestinationCursor->GetDistanceTo(site, kMetricChebyshev) == 0;
    const bool automatic = bAIMove || !IsHumanPlayers();
    const bool builds = CanConstructStarbase();
    switch (nMoveMode) {
    case kMoveAnimatedEnter:
    case kMovePathCost:
        if (builds) {
            // A human player's constructors may pass over a site on the way, but an automatic
            // fleet is stopped unless the site is its destination.
            if (!dest && automatic) {
                Stop();
            }
        } else {
            Stop();
            // A path-cost question only blocks the way; the message and the dropping of orders
            // wait for a real entry.
            if (nMoveMode == kMoveAnimatedEnter && dest) {
                ClearOrders(1);
                if (IsHumanPlayers()) {
                    ShowPlayerMessageAt(PlayerMessagePortrait(), GameText("Dialog", blockedKey), GetPosition());
                }
            }
        }
        return;
    case kMoveStepEnded:
    case kMoveInstantEnter:
        if (nMoveMode == kMoveInstantEnter && !builds) {
            Stop();
            return;
        }
        // A computer-moved fleet crossing a site leaves it alone, yet a step that ends there still
        // builds.
        if (nMoveMode == kMoveInstantEnter && !dest && bAIMove) {
            return;
        }
        // A step can end here without constructors; build then finds no member to take and does
        // nothing.
        if (site->GetOwner() == -1) {
            build();
        }
        // Building may use up the members and end the fleet. A site that already has an owner is
        // not built on, but the order to go there is still finished.
        if (dest && !IsDestroyed()) {
            ClearOrders(1);
        }
        return;
    case kMoveHiddenEnd:
        if (!builds) {
            Stop();
            if (dest) {
                ClearOrders(1);
            }
        } else if (site->GetTileDistanceToPoint(vLastVisitPos, kMetricChebyshev) == 0) {
            Stop();
        }
        return;
    default:
        return;
    }
}

void CFleet::OnEnterResource(XRObject* object) {
    auto* resource = static_cast<classResource*>(object);
    EnterStarbaseSite(resource, "ResourceBlocked", [this, resource] { BuildStarbaseOnResource(resource); });
}

void CFleet::OnEnterAscensionCrystal(XRObject* object) {
    auto* crystal = static_cast<CAscensionCrystal*>(object);
    EnterStarbaseSite(crystal, "AscensionCrystalBlocked", [this, crystal] { BuildStarbaseOnCrystal(crystal); });
}

void CFleet::BuildStarbaseOnResource(classResource* resource) {
    std::vector<classStarShip*> constructors;
    TakeMembersWithAbility(kConstructors, constructors);
    if (constructors.empty() || resource == nullptr) {
        return;
    }
    classStarShip* first = constructors.front();
    resource->OnShipArrived(first);
    // The starbase ability on the first constructor shows that its arrival really made a starbase.
    // Only then do a computer player's other constructors have something to fit modules to.
    if (!IsHumanPlayers() && first->HasAbility(kShipAbilityStarbase)) {
        for (size_t i = 1; i < constructors.size(); ++i) {
            constructors[i]->UpgradeStarbase(first);
        }
    }
}

void CFleet::BuildStarbaseOnCrystal(CAscensionCrystal* crystal) {
    // Only one constructor is taken for a crystal, while a resource takes them all.
    classStarShip* constructor = TakeMemberWithAbility(kConstructors);
    if (constructor != nullptr && crystal != nullptr) {
        crystal->OnShipArrived(constructor);
    }
}

// Returns the starbase that the first constructor made, not a constructor, after the others have
// upgraded it; null when no member can construct or the order fails.
classStarShip* CFleet::GetConstructor(classResource* resource) {
    std::vector<classStarShip*> constructors;
    TakeMembersWithAbility(kConstructors, constructors);
    classStarShip* starbase = nullptr;
    if (!constructors.empty()) {
        starbase = constructors.front()->ExecuteConstructOrder(resource, nullptr);
        if (starbase != nullptr) {
            for (size_t i = 1; i < constructors.size(); ++i) {
                constructors[i]->UpgradeStarbase(starbase);
            }
        }
    }
    if (CSectorMapper* mapper = GetSectorMapper()) {
        mapper->SetZocDirty(1);
    }
    return starbase;
}

void CFleet::UpgradeStarbaseWithConstructors(classStarShip* starbase) {
    std::vector<classStarShip*> constructors;
    // The constructors are collected rather than taken, so they are still members when the prompt
    // or their upgrade begins. The separate list also keeps the loop valid if an upgrade changes
    // the fleet's members.
    CollectMembersWithAbility(kConstructors, constructors);
    if (!constructors.empty() && starbase != nullptr) {
        if (IsHumanPlayers()) {
            PopupHooks().PromptFleetUpgradeStarbase(this, starbase);
        } else {
            for (classStarShip* constructor : constructors) {
                constructor->UpgradeStarbase(starbase);
            }
        }
    }
    if (CSectorMapper* mapper = GetSectorMapper()) {
        mapper->SetZocDirty(1);
    }
}
