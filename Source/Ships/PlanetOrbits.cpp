// A planet's orbit: the ships in its slots, their power and support, and its defences.
#include "Galaxy/Planet.h"
#include "Foundation/DebugLog.h"
#include "Foundation/ImageFields.h"
#include "Foundation/MemBuffer.h"
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyLookupHelpers.h"
#include "Core/ModelHooks.h"
#include "Planets/PlanetSurface.h"
#include "Planets/PlanetImprovement.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include <algorithm>
#include <cstdio>
#include <cstring>


// Returns 0 when the ship has a place and 1 when it is refused. A usable asked slot is filled
// quietly, with no orders cleared and no notice sent; otherwise the first free slot is taken with
// the full set of arrival steps.
int32_t classPlanet::AddOrbitingShip(classStarShip* ship, int32_t slot) {
    if (ship == nullptr) {
        return 1;
    }
    // The asked slot takes a ship that orbits nothing or this planet; the ship records its place so
    // that leaving the orbit later finds it.
    if (slot >= 0 && slot < kOrbitSlots && m_orbitSlots[slot] == nullptr &&
        (ship->pOrbitPlanet == nullptr || ship->pOrbitPlanet == this)) {
        // A ship already in orbit here keeps its present slot and the call still succeeds, so it
        // never fills two slots.
        if (std::find(m_orbitSlots.begin(), m_orbitSlots.end(), ship) != m_orbitSlots.end()) {
            return 0;
        }
        m_orbitSlots[slot] = ship;
        ship->nOrbitSlot = slot;
        ship->pOrbitPlanet = this;
        return 0;
    }
    // A ship that already orbits a planet gets no automatic slot; it falls through to the refusal
    // below, which clears its orders but leaves its orbit alone.
    if (ship->pOrbitPlanet == nullptr) {
        // Takes the lowest free slot: with 0 and 2 occupied, the ship goes into 1.
        auto free = std::find(m_orbitSlots.begin(), m_orbitSlots.end(), nullptr);
        if (free != m_orbitSlots.end()) {
            *free = ship;
            ship->nOrbitSlot = static_cast<int32_t>(free - m_orbitSlots.begin());
            ship->SetOrbit(this, m_orbitExitValue);
            ship->ClearOrders(1);
            ship->ClearAutomation();
            MapViewHooks().DeselectShip(ship);
            if (IsSelectedPlanet(this)) {
                InterfaceHooks().RefreshVisiblePlanetScreens();
            }
            ship->ClearOrders(1);
            Notify(kNoticeOrbitChanged);
            return 0;
        }
    }
    ship->ClearOrders(1);
    return 1;
}

// One call does not always free the slot. A living ship with 5 colonists aboard over a colony
// unloads them and stays; a second call finds nCargo at 0 and lets it go.
void classPlanet::RemoveOrbitingShip(classStarShip* ship) {
    auto held = std::find(m_orbitSlots.begin(), m_orbitSlots.end(), ship);
    // The null test matters because searching for null would find the first empty slot and treat
    // it as held.
    if (ship == nullptr || held == m_orbitSlots.end()) {
        return;
    }
    classColony* colony = GetColony();
    if (ship->nCargo > 0 && !ship->IsDestroyed() && colony != nullptr) {
        // The carried colonists or troops go back to the colony; the ship stays in orbit.
        colony->population += ship->nCargo;
        ship->nCargo = 0;
        InterfaceHooks().UpdateShipInPlanetShipList(ship, false);
    } else {
        *held = nullptr;
        ship->SetOrbit(nullptr, m_orbitExitValue);
        // If the ship still names an orbit planet after SetOrbit, it goes back into its slot, so
        // that slot and ship do not disagree.
        if (ship->pOrbitPlanet != nullptr) {
            *held = ship;
        }
    }
    if (m_owner == g_currentPlayer && IsSelectedPlanet(this)) {
        InterfaceHooks().RefreshVisiblePlanetScreens();
    }
    AcceptColonyShip();
    // Runs after the slots have changed, so that the stored power, which HasDefenses reads,
    // matches the ships still here.
    UpdateOrbitalPower();
    Notify(kNoticeInfoChanged);
    // A ship at 0 hit points or below gets damage one short of its maximum: with a maximum of 40,
    // nDamage becomes 39.
    if (ship->nHitPoints <= 0) {
        ship->nDamage = ship->CalcMaxHitPoints() - 1;
    }
    Notify(kNoticeOrbitChanged);
}

// Counts armed ships only; a ship without attack fills a slot but is not counted.
int32_t classPlanet::CountOrbitingShips() const {
    return static_cast<int32_t>(std::count_if(m_orbitSlots.begin(), m_orbitSlots.end(),
                                              [](const classStarShip* s) { return s && s->GetAttack(-1) > 0; }));
}

// Goes by slot order, so the ship in the lowest slot that is neither destroyed nor out of hit
// points is returned, or null if there is none.
classStarShip* classPlanet::GetFirstLivingOrbitingShip() const {
    for (classStarShip* ship : m_orbitSlots) {
        if (ship && !ship->IsDestroyed() && ship->nHitPoints > 0) {
            return ship;
        }
    }
    return nullptr;
}

// Besides adding up the power this tidies the slots: a ship below 0 hit points is dropped, while
// one at exactly 0 keeps its slot and adds nothing.
void classPlanet::UpdateOrbitalPower() {
    float power = 0.0f;
    // Taken by reference so that writing null empties the slot itself.
    for (classStarShip*& ship : m_orbitSlots) {
        if (ship == nullptr) {
            continue;
        }
        if (ship->nHitPoints < 0) {
            ship = nullptr;
            continue;
        }
        if (ship->nHitPoints > 0) {
            // The fraction is cut off after each ship, not once at the end: two ratings of 2.6
            // give 2, then 4, where a plain sum would give 5.
            power = static_cast<float>(static_cast<int32_t>(power + ship->GetPowerRating()));
        }
    }
    m_orbitalPower = static_cast<int32_t>(power);
}

// Adds up only ships of roles 4 and 11, whatever their hit points, and cuts the fraction once at
// the end, unlike UpdateOrbitalPower.
int32_t classPlanet::SumOrbitingSupport() const {
    float sum = 0.0f;
    for (const classStarShip* ship : m_orbitSlots) {
        if (ship && (ship->nRole == 4 || ship->nRole == 11)) {
            sum += ship->GetPowerRating();
        }
    }
    return static_cast<int32_t>(sum);
}

// An uncolonised planet has no defences, whatever orbits it.
int32_t classPlanet::HasDefenses() const {
    if (!m_colonised) {
        return 0;
    }
    if (m_orbitalPower > 0) {
        return 1;
    }
    // The stored power can be 0 with a living ship in orbit, when its rating rounds down to
    // nothing or it arrived after the last update, so the slots are checked as well.
    return std::any_of(m_orbitSlots.begin(), m_orbitSlots.end(),
                       [](const classStarShip* s) { return s && s->nHitPoints > 0; })
               ? 1
               : 0;
}
