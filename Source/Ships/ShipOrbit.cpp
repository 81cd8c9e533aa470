// A ship at a planet: the planet reaction, orbit (entering and leaving, cargo), colonisation,
// invasion, germ warfare, the attack on orbit defenders, trade at foreign planets, and the
// terror star at a star.
#include "Civs/Civilization.h"
#include "Core/GameProcesses.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Rules/CivilizationRules.h"
#include "Rules/Tech.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>

namespace {
constexpr int32_t kAssignmentExplore = 14;

// A null civilization reads as relation 0, so callers can pass a lookup result without testing it
// first.
int32_t OwnerRelationTo(const classCivilization* civ, int32_t other) {
    return civ ? civ->GetRelation(other) : 0;
}

// Whether the civilization knows the technology of that name.
bool HasTechNamed(int32_t slot, const char* name) {
    const classGalaxy* galaxy = GetGalaxy();
    ICivilizationRules* civ = CivilizationAt(slot);
    const classTech* tech = galaxy ? galaxy->FindTech(name, false) : nullptr;
    return civ != nullptr && tech != nullptr && civ->IsTechKnown(tech->id);
}

// The range test guards the array index: an unowned planet has owner -1 and so counts as no
// embargo.
bool Embargoes(const classCivilization* civ, int32_t other) {
    return civ != nullptr && other >= 0 && other < kMaxCivs && civ->embargo[static_cast<size_t>(other)] != 0;
}

// Marks every ship and planet filed in the ship's sector as seen by its owner.
void RevealSector(const classStarShip& ship) {
    const CSectorMapper* mapper = ship.GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (CSectorMapper::Bucket bucket : {CSectorMapper::kBucketShips, CSectorMapper::kBucketPlanets}) {
        for (auto [it, end] = mapper->GetBucketRange(bucket, ship.GetSectorKey()); it != end; ++it) {
            it->second->SetExploredBy(ship.GetOwner(), 1);
        }
    }
}
} // namespace

// Returns the cargo aboard afterwards. A count of zero or less changes nothing, and without a
// planet the count is taken as it stands, with no population paying for it. From a planet, a
// request for 50 where 30 people live loads 30.
int32_t classStarShip::LoadTroops(classPlanet* from, int32_t count) {
    if (count <= 0) {
        return nCargo;
    }
    if (from == nullptr) {
        nCargo = count;
        return nCargo;
    }
    // What the ship already carries goes back to the colony first (the orbit keeps the ship then).
    if (pOrbitPlanet == from && nCargo > 0) {
        from->RemoveOrbitingShip(this);
    }
    // The troops come from the population once, no more than it holds, so people plus troops stay
    // as they were.
    const int32_t taken = std::min(count, std::max(from->GetPopulation(), 0));
    from->ReducePopulation(taken, -1);
    nCargo = taken;
    // The loaded ship leaves its slot: taking it out through the planet would hand the troops back.
    if (pOrbitPlanet == from) {
        // The slot number is saved because LeaveOrbit resets nOrbitSlot to -1, and the planet
        // still has to be told which slot to free.
        const int32_t slot = nOrbitSlot;
        SetOrbit(nullptr, from->GetOrbitExitValue());
        // LeaveOrbit can give up and keep the ship in orbit, for instance when no tile is free,
        // and then the slot must stay taken. The orbital power that SetOrbit worked out still
        // counted this slot, so it is worked out again once the slot is cleared.
        if (pOrbitPlanet == nullptr) {
            from->ClearOrbitSlot(slot);
            from->UpdateOrbitalPower();
        }
    }
    return nCargo;
}

// The move mode decides how much happens. The path-cost mode mostly settles whether the ship may
// go past the planet, the hidden end just stops it, and the two enter modes go on to the arrival
// handling below the switch.
void classStarShip::OnEnterPlanet(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    // True when the destination cursor lies on the planet's own tile, meaning the ship was sent
    // here and is not just passing.
    const bool dest = pDestinationCursor->GetDistanceTo(planet, kMetricChebyshev) == 0;
    const classCivilization* owner = OwnerCivilization();
    switch (nMoveMode) {
    case kMoveHiddenEnd:
        Stop();
        return;
    case kMovePathCost:
        if (IsStarbase()) {
            Stop();
            return;
        }
        if (bOnTradeRoute) {
            if (planet != pTargetPlanet) {
                Stop();
            }
            return;
        }
        if (Vec3NearlyEqual(GetPosition(), planet->GetPosition()) && pOrbitPlanet == nullptr) {
            if (planet->AddOrbitingShip(this, -1) == 0 && (HasOrders() || planet->GetOwner() != GetOwner())) {
                planet->RemoveOrbitingShip(this);
            }
            return;
        }
        // The target planet does not block the path, except for a trader whose owner is embargoed
        // by the planet's owner. A planet that is not the target stops the ship unless the target
        // ship is in orbit there.
        if (planet == pTargetPlanet) {
            if (CanTrade() && Embargoes(GetGalaxy()->GetCivilization(planet->GetOwner()), GetOwner())) {
                Stop();
            }
            return;
        }
        if (pTargetShip == nullptr || pTargetShip->pOrbitPlanet != planet) {
            Stop();
        }
        return;
    case kMoveAnimatedEnter:
    case kMoveInstantEnter:
        break;
    default:
        return;
    }
    // A ship on its way to a different target planet stops here without having its orders cleared,
    // and does not react to this planet.
    if (HasOrders() && !dest && pTargetPlanet != nullptr && pTargetPlanet != planet) {
        Stop();
        return;
    }
    const int32_t distance = GetDistanceTo(planet, kMetricChebyshev);
    if (IsStarbase()) {
        Stop();
        if (distance <= 1) {
            ClearOrders(0);
        }
        return;
    }
    // Route ships branch off before the distance test below because ReachRoutePlanet is given the
    // distance and deals with it itself.
    if (bOnTradeRoute) {
        ReachRoutePlanet(planet, distance);
        return;
    }
    // Chebyshev distance counts a diagonal step as one, so a ship beside the planet at any angle
    // reacts just like one on top of it.
    if (distance > 1) {
        return;
    }
    Stop();
    if (planet->GetEffectiveQuality() == 0) {
        if (dest) {
            ClearOrders(0);
        }
        return;
    }
    if (planet->GetOwner() == -1) {
        if (CheckColonyModules(planet, IsHumanPlayers())) {
            // Read before Colonize hands the ship over to the galaxy, so the sensor update does
            // not depend on the state the ship is left in.
            const bool human = IsHumanPlayers();
            Colonize(planet);
            if (human) {
                planet->UpdateSensorStamp(0);
            }
            ClearPath(true);
        } else {
            ClearOrders(0);
        }
        return;
    }
    // At an own planet a trader that already has a route index drops its orders, while other ships
    // go into orbit.
    if (planet->GetOwner() == GetOwner()) {
        if (CanTrade() && nTradeRouteIndex != -1) {
            ClearOrders(0);
        } else {
            planet->AddOrbitingShip(this, -1);
        }
        return;
    }
    OnEnterPlanetForeign(planet, OwnerRelationTo(owner, planet->GetOwner()) == kRelationWar);
}

// The order of the tests sets the priority: traders, then ships with no means of attack, then the
// planet's defenders, and past those spores, troops and plain warships. A ship with both spores
// and troops therefore uses its spores. Defenders must be dealt with before either can be used,
// and the visit on which they are fought ends there.
void classStarShip::OnEnterPlanetForeign(classPlanet* planet, bool atWar) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = OwnerCivilization();
    const classCivilization* planetOwner = galaxy ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
    const bool dest = pDestinationCursor->GetDistanceTo(planet, kMetricChebyshev) == 0;
    if (CanTrade()) {
        // An embargo by the planet's owner ends the trip silently; one set by the ship's own side
        // is also explained to the player.
        if (Embargoes(planetOwner, GetOwner())) {
            ClearOrders(0);
        } else if (Embargoes(owner, planet->GetOwner())) {
            ClearOrders(0);
            if (IsHumanPlayers() && planetOwner != nullptr) {
                ShowPlayerMessageAt("gfx\\conquered.png",
                                    FormatText(GameText("Trade", "Embargo").c_str(), planetOwner->displayName),
                                    planet->GetPosition());
            }
        } else if (planet->GetOwner() == GetOwner()) {
            planet->AddOrbitingShip(this, -1);
            ClearOrders(0);
        } else {
            TradeWithPlanet(planet, owner);
        }
        // TradeWithPlanet may have put the ship on a route by now, and clearing the orders then
        // would undo it. In the other outcomes the trip ends here, including the war case, where
        // TradeWithPlanet returns without clearing them.
        if (!bOnTradeRoute) {
            ClearOrders(0);
        }
        return;
    }
    const bool troops = HasAbility(kShipAbilityTroops) != 0;
    const bool spores = HasAbility(kShipAbilitySpore) != 0;
    const bool armed = GetAttack(-1) > 0;
    if (!troops && !spores && !armed) {
        if (!IsHumanPlayers() && pTargetPlanet == planet && nAIAssignment == kAssignmentExplore) {
            RevealSector(*this);
        }
        if (dest) {
            ClearOrders(0);
        } else {
            Stop();
        }
        return;
    }
    if (planet->HasDefenses()) {
        if (!armed) {
            // The player's ship sent there stops beside the planet: the player is told why.
            if (IsHumanPlayers() && (dest || pTargetPlanet == planet)) {
                TellOrbitDefended(*planet);
            }
            ClearOrders(0);
            return;
        }
        // The player is asked before a war starts: relation 9 is refused as an ally, while 8 still
        // gets the war prompt. Ships that are not the player's, and ships already at war, engage
        // at once.
        if (IsHumanPlayers() && !atWar) {
            if (OwnerRelationTo(owner, planet->GetOwner()) > 8) {
                PopupHooks().PromptCannotAttackAllyPlanet(this, planet);
                Stop();
                ClearOrders(0);
            } else {
                PopupHooks().PromptStartWarPlanet(this, planet);
            }
        } else {
            EngagePlanetDefenders(planet);
        }
        if (pPathHead != nullptr) {
            ClearOrders(0);
        }
        return;
    }
    if (spores) {
        if (atWar) {
            UseGermWarfare(planet);
        } else {
            // Without a war the spores are not used on this visit; the ship keeps them and just
            // the prompt is raised.
            PopupHooks().PromptStartWarPlanet(this, planet);
        }
        ClearOrders(0);
        return;
    }
    if (troops) {
        // The atWar flag is not passed on, because InvadePlanet looks up the relation itself and
        // handles allies and the declaration of war.
        InvadePlanet(planet);
        ClearOrders(0);
        return;
    }
    // What remains is an armed ship at an undefended planet, which cannot take it without troops
    // or spores. The hint about research is added just when neither technology is known.
    if (IsHumanPlayers()) {
        std::string text = GameText("Dialog", "NeedTroopsToInvade");
        if (!HasTechNamed(GetOwner(), "Planetary Invasion") && !HasTechNamed(GetOwner(), "SporeWeapons")) {
            text += " " + GameText("Dialog", "NeedInvasionTech");
        }
        ShowPlayerMessage(PlayerMessagePortrait(), text);
    }
    Stop();
    ClearOrders(0);
}

// With tellPlayer set, a ship unable to colonise gets its message here; for one that can, the flag
// goes on to the civilization's own check of the planet. A ship without an owner is refused.
bool classStarShip::CheckColonyModules(classPlanet* planet, bool tellPlayer) {
    if (CanColonize()) {
        classCivilization* owner = OwnerCivilization();
        return owner != nullptr && owner->CanColonizePlanet(planet, tellPlayer ? 1 : 0);
    }
    if (tellPlayer) {
        ShowPlayerMessage(PlayerMessagePortrait(), GameText("Dialog", "NoColonyModules"));
    }
    return false;
}

void classStarShip::Colonize(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || planet == nullptr) {
        return;
    }
    classCivilization* owner = OwnerCivilization();
    SetActive(0);
    // The player's ship settles the planet it reached, any other ship settles its target planet.
    // This keeps track of which one it was, so that the capital set below is the planet really
    // colonised.
    classPlanet* settled = planet;
    if (IsHumanPlayers()) {
        if (IsSelected()) {
            MapViewHooks().SelectStarSystem(planet->GetStar());
            InterfaceHooks().ShowPlanetScreen(planet, -1);
        }
        galaxy->ColonizePlanetWithShip(planet, this);
        InterfaceHooks().RefreshPlanetLists();
        InterfaceHooks().ShowPlanetScreen(planet, -1);
    } else if (pTargetPlanet != nullptr) {
        settled = pTargetPlanet;
        // The selection is released before the ship is handed over for colonising, so the galaxy
        // does not keep a used ship selected.
        if (galaxy->selectedShip == this) {
            galaxy->SetSelectedShip(nullptr);
        }
        galaxy->ColonizePlanetWithShip(pTargetPlanet, this);
    } else {
        return;
    }
    if (owner != nullptr) {
        // A civilization without a capital gets the new colony as its capital, before the colonies
        // are counted.
        if (owner->capitalPlanet == nullptr) {
            owner->SetCapitalPlanet(settled, 1);
        }
        owner->CountColonies();
    }
}

void classStarShip::SetOrbit(classPlanet* planet, int32_t direction) {
    // Taken before the change, since LeaveOrbit clears pOrbitPlanet and the planet left behind
    // still needs its orbital power updated.
    classPlanet* affected = planet ? planet : pOrbitPlanet;
    if (planet != nullptr) {
        EnterOrbit(planet);
    } else {
        LeaveOrbit(direction);
    }
    if (affected != nullptr) {
        affected->UpdateOrbitalPower();
        affected->HasDefenses();
    }
    if (IsHumanPlayers()) {
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    }
}

// Sets only the ship's side of the orbit; no slot is assigned here. The sensor update and the
// saved tile must come before SetPosition, while the ship still stands where it came from, and
// UpdateSector comes after it so that the ship is filed under the planet's position.
void classStarShip::EnterOrbit(classPlanet* planet) {
    pOrbitPlanet = planet;
    if (IsHumanPlayers() && IsActive()) {
        UpdateSensorCoverage(1);
    }
    m_stampTileX = GetTileX();
    m_stampTileY = GetTileY();
    SetPosition(planet->GetPosition());
    SetActive(0);
    UpdateSector();
}

// Changes the ship's side only, so the caller frees the planet's slot. Callers must test
// pOrbitPlanet afterwards: it stays set when no tile is free or when there is nobody to load.
void classStarShip::LeaveOrbit(int32_t startDirection) {
    classPlanet* planet = pOrbitPlanet;
    if (planet == nullptr) {
        return;
    }
    if (pHomeColony == nullptr) {
        pHomeColony = planet->GetColony();
    }
    if (IsDestroyed()) {
        // A destroyed ship gives its people back to the planet and zeroes the cargo so they are
        // not counted twice. It then drops its orbit without looking for a tile.
        if (HasAbility(kShipAbilityTroops) || (CanColonize() && nCargo > 0)) {
            planet->AddPopulation(nCargo, 0);
            nCargo = 0;
        }
        nOrbitSlot = -1;
        pOrbitPlanet = nullptr;
        return;
    }
    int32_t direction = startDirection;
    float dx = 0.0f;
    float dy = 0.0f;
    float dz = 0.0f;
    // FindFreeDirection returns 0 when it found a neighbouring tile and may change the direction
    // it was given. The wider search runs just when that fails, and if it fails too the ship stays
    // in orbit.
    const bool neighbour = FindFreeDirection(&direction) == 0;
    if (!neighbour && FindEmptyTile(dx, dy, dz, 1) != 0) {
        return;
    }
    const bool troops = HasAbility(kShipAbilityTroops) != 0;
    // The player's ship loads here only when empty, while other ships add to what they carry.
    // Troop ships ask for half their capacity and colony ships for a fifth: with room for 50 that
    // is 25 or 10, and a planet of 8 people gives 8.
    if ((troops || CanColonize()) && (!IsHumanPlayers() || nCargo <= 0)) {
        const float share = troops ? 0.5f : 0.2f;
        const int32_t wanted = static_cast<int32_t>(share * static_cast<float>(GetCargoCapacity()));
        const int32_t taken = std::min(wanted, planet->GetPopulation());
        // This return must come before the ship is activated or moved, so that a ship with nobody
        // to load stays in orbit unchanged.
        if (taken <= 0) {
            return;
        }
        planet->ReducePopulation(taken, -1);
        nCargo += taken;
    }
    SetActive(1);
    const Vec3 from = planet->GetPosition();
    if (neighbour) {
        const ShipDirection& way = kShipDirections[direction];
        nMovesLeft = std::max(nMovesLeft, 1);
        // One tile is 100 units: a step of -1 column and +1 row from (300, 500) leads to (200,
        // 600).
        SetPosition(Vec3{from.x + static_cast<float>(way.columnStep * 100),
                         from.y + static_cast<float>(way.rowStep * 100), 0.0f});
        // Only directions 0 to 7 are facings; with a higher one the ship moves but keeps the way
        // it faced.
        if (direction < 8) {
            SetFacing(direction);
        }
    } else {
        SetPosition(Vec3{from.x + dx * 100.0f, from.y + dy * 100.0f, 0.0f});
        const int32_t facing = ShipDirectionBetween(0, 0, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
        if (facing < 8) {
            SetFacing(facing);
        }
    }
    UpdateSector();
    if (IsHumanPlayers()) {
        // Clears the tile that EnterOrbit recorded, before the coverage is updated for the new
        // position.
        m_stampTileX = -1;
        m_stampTileY = -1;
        UpdateSensorCoverage(0);
    }
    nOrbitSlot = -1;
    pOrbitPlanet = nullptr;
    if (IsActive() && nHitPoints > 0) {
        classGalaxy* galaxy = GetGalaxy();
        // The ship joins the move queue only during its own side's turn phase and while it can
        // still move.
        if (galaxy != nullptr && galaxy->IsCivsTurnPhase(GetOwner()) && CanMove()) {
            galaxy->QueueShipMove(this);
        }
        UpdateSensorCoverage(0);
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
}

// Returns 0 in every case, so the result does not tell whether anything was unloaded. The cargo is
// zeroed once the planet has it, otherwise a second call would add the same people again.
int32_t classStarShip::UnloadCargo(classPlanet* planet) {
    if (planet == nullptr || !(CanColonize() || HasAbility(kShipAbilityTroops))) {
        return 0;
    }
    planet->AddPopulation(nCargo, 0);
    nCargo = 0;
    return 0;
}

// Three cases: the player's ship, another ship at the current player's planet, and a fight between
// two others. In each a hook is offered the invasion first; when it returns true it has taken it
// over, and resolving it here as well would fight it twice. A council ban rules out resolving it
// at once in all three.
void classStarShip::InvadePlanet(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* owner = OwnerCivilization();
    if (galaxy == nullptr || planet == nullptr) {
        return;
    }
    const bool forbidden = IsAggressionForbidden(GetOwner(), planet->GetOwner());
    if (forbidden && IsHumanPlayers()) {
        ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AntiAggression_CantUseGermWarfare"), GetPosition());
    }
    const bool playerPlanet = planet->GetOwner() == g_currentPlayer;
    if (IsHumanPlayers()) {
        if (!forbidden) {
            if (OwnerRelationTo(owner, planet->GetOwner()) >= kRelationAllied) {
                ClearOrders(0);
                ShowPlayerMessage(PlayerMessagePortrait(), GameText("ErrorMessages", "Ally"));
            } else if (!PopupHooks().ShowInvasionScreen(planet, this)) {
                // No screen to fight it on: the invasion is resolved at once with the plain tactic.
                GameProcesses().ResolveInvasionAtOnce(planet, this, galaxy->FindInvasionTactic("TraditionalWarfare"));
            }
        }
    } else if (playerPlanet) {
        if (!forbidden && !PopupHooks().RequestInvasion(planet, this)) {
            GameProcesses().ResolveInvasionAtOnce(planet, this, nullptr);
        }
    } else {
        if (owner != nullptr && OwnerRelationTo(owner, planet->GetOwner()) != kRelationWar) {
            owner->DeclareWarOn(planet->GetOwner());
        }
        // Unpresented (no popup or process shown), the invasion is resolved at once.
        if (g_currentPlayer >= kMaxCivs) {
            if (!PopupHooks().RequestInvasion(planet, this) && !forbidden) {
                GameProcesses().ResolveInvasionAtOnce(planet, this, nullptr);
            }
        } else if (!forbidden && !PopupHooks().StartInvasionProcess(planet, this)) {
            GameProcesses().ResolveInvasionAtOnce(planet, this, nullptr);
        }
    }
    planet->UpdateSensorStamp(0);
}

void classStarShip::UseGermWarfare(classPlanet* planet) {
    classCivilization* owner = OwnerCivilization();
    if (planet == nullptr) {
        return;
    }
    // War is declared before the council law is checked. If the law then forbids the attack, the
    // ship survives with its cargo.
    if (owner != nullptr && OwnerRelationTo(owner, planet->GetOwner()) != kRelationWar) {
        owner->DeclareWarOn(planet->GetOwner());
    }
    if (IsAggressionForbidden(GetOwner(), planet->GetOwner())) {
        if (IsHumanPlayers()) {
            ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "AntiAggression_CantUseGermWarfare"),
                                GetPosition());
        }
        return;
    }
    // The ship is spent on the attack. The planet changes hands before it turns toxic, and the
    // cargo is zeroed before Destroy so that no people are left aboard to be handed back, as
    // LeaveOrbit does for a destroyed ship.
    planet->Conquer(GetOwner(), 1);
    planet->SetType(kPlanetToxic);
    nCargo = 0;
    Destroy(1);
}

// True means the attacking ship has no hit points left. False covers both a survived fight and an
// orbit with no living defender, so it does not prove that the orbit is clear.
bool classStarShip::AttackOrbitDefender(classPlanet* planet) {
    if (planet == nullptr) {
        return false;
    }
    // The strongest ship in orbit, or the planet's orbit fleet of the ships its logistics limit
    // lets fight together. The fleet stays with the galaxy until the end of the turn phase, so a
    // battle shown later still finds it; its dead members leave the orbit as they are destroyed
    // and the living ones keep their slots.
    classStarShip* defender = nullptr;
    planet->GetOrbitalDefender(defender, 0);
    if (defender == nullptr || defender->nHitPoints <= 0) {
        return false;
    }
    Attack(defender, nullptr);
    if (defender->nHitPoints <= 0 || defender->IsDestroyed()) {
        // The slot is freed before the power is worked out, so that the dead defender no longer
        // counts, and the notice goes out last with the new values.
        planet->ClearOrbitSlot(defender->nOrbitSlot);
        planet->UpdateOrbitalPower();
        planet->NotifyInfoChanged();
    }
    return nHitPoints <= 0;
}

void classStarShip::TradeWithPlanet(classPlanet* planet, classCivilization* owner) {
    classGalaxy* galaxy = GetGalaxy();
    const classCivilization* planetOwner = galaxy ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
    // A ship without an owner passes this test, since there is no trade ban to look up for it.
    if (owner == nullptr || owner->mayTrade) {
        if (planetOwner != nullptr && !planetOwner->mayTrade) {
            if (IsHumanPlayers()) {
                ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "NoTrade"), planet->GetPosition());
            }
            // The orders are cleared before the new trade command is given; the other way round,
            // the clearing would wipe out what the command had just set.
            ClearOrders(0);
            if (!IsHumanPlayers()) {
                ExecuteAICommand(kCommandTrade);
            }
            return;
        }
        if (owner != nullptr && OwnerRelationTo(owner, planet->GetOwner()) == kRelationWar) {
            if (IsHumanPlayers() && planetOwner != nullptr) {
                ShowPlayerMessageAt("gfx\\conquered.png",
                                    FormatText(GameText("Trade", "EnemyStarDest").c_str(), planet->GetName(),
                                               planetOwner->displayName, owner->displayName),
                                    planet->GetPosition());
            }
            return;
        }
        if (pHomeColony == nullptr && galaxy != nullptr) {
            galaxy->AssignHomeColony(this);
        }
        // A route needs a home colony, so one is assigned above if the ship has none. A nonzero
        // result means the route stands and the orders are kept; otherwise the code falls through
        // to clear them.
        if (pHomeColony != nullptr && EstablishTradeRoute(planet) != 0) {
            return;
        }
    } else if (IsHumanPlayers()) {
        ShowPlayerMessageAt(kCouncilPicture, GameText("DVLaws", "NoTrade"), planet->GetPosition());
    }
    ClearOrders(0);
}
