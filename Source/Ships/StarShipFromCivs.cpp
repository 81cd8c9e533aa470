// classStarShip: GetDefense, Destroy and SetToNewOwner as the civilizations call them (borrowed
// for the civilizations; the ship record keeps no fleets, routes, starbases or damage effects yet).
#include "Ships/StarShip.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"

// The argument is ignored: whatever is asked for, the answer is the one stored total, with no
// split as in the starbase record's GetDefense.
int32_t classStarShip::GetDefense(int32_t) const {
    return defenseTotal;
}

void classStarShip::Destroy(int32_t notify) {
    // A ship already destroyed leaves here, so a repeated call changes nothing and adds nothing to
    // the statistics.
    if (IsDestroyed()) {
        return;
    }
    // A ship that is itself a fleet keeps its fleetId through the steps below; it is reset only
    // near the end.
    if (!IsFleet() && fleetId != -1) {
        fleetId = -1;
    }
    SetDestroyed(1);
    classGalaxy* galaxy = GetGalaxy();
    // Without a galaxy the destruction turn keeps its old value, and the statistics below are
    // skipped too.
    if (galaxy != nullptr) {
        nDestroyedTurn = static_cast<int16_t>(galaxy->turn);
    }
    MapViewHooks().DeselectShip(this);
    DebugMessage("Destroying ship %s. Orbiting: %d", m_name.c_str(), orbitPlanet != nullptr ? 1 : 0);
    hitPoints = -1;
    ClearOrders(1);
    if (GetOwner() == g_currentPlayer) {
        RemoveSensorFootprint(this);
    }
    if (orbitPlanet != nullptr) {
        DebugMessage("Was Orbiting: %s", orbitPlanet->GetName().c_str());
        orbitPlanet->RemoveOrbitingShip(this);
    }
    SetActive(0);
    if (m_sectorMapper != nullptr) {
        m_sectorMapper->RemoveShip(this);
    }
    fleetId = -1;
    // With notify 0 the ship is still destroyed in full, but its owner's statistics do not change.
    if (notify != 0 && galaxy != nullptr) {
        galaxy->AddCivilizationStat(GetOwner(), 23, carriedPopulation);
        galaxy->AddCivilizationStat(GetOwner(), 21, 1);
    }
}

void classStarShip::SetToNewOwner(int32_t newOwner) {
    // A ship on a trade route keeps its owner. The caller gets no result, only a log line, and
    // must compare owners to notice.
    if (bOnTradeRoute != 0) {
        DebugMessage("ASSERT ERROR in file %s at line %u.", "Source/Starship", 4940u);
        return;
    }
    // Read before SetOwner overwrites it, because the branch for a ship leaving the current player
    // needs the previous owner.
    const int32_t old = GetOwner();
    SetOwner(newOwner);
    if (orbitPlanet != nullptr) {
        orbitPlanet->RemoveOrbitingShip(this);
    }
    // The new owner is tested first, so a ship passed from the current player to the same player
    // takes this branch. A transfer between two other civilizations takes neither.
    if (newOwner == g_currentPlayer) {
        UpdateSensorStamp(0);
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    } else if (old == g_currentPlayer) {
        bAIMove = 0;
        UpdateSensorStamp(1);
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    }
    ClearOrders(1);
    ClearAutomation();
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
}
