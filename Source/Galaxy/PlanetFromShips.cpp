// classPlanet::GetOrbitalDefender, Conquer, BuildInitialImprovements, AdjustUsableTiles and the
// orbit fleet, which the ships' encounters, colonisation and the galaxy's colonies call.
#include "Galaxy/Planet.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Ships/Fleet.h"

#include <algorithm>
#include "Ships/StarShip.h"

bool classPlanet::GetOrbitalDefender(classStarShip*& defender, int32_t) {
    defender = nullptr;
    float strongest = 0.0f;
    for (classStarShip* ship : m_orbitSlots) {
        if (ship == nullptr || ship->IsDestroyed() || ship->nHitPoints <= 0 || ship->pShipType == nullptr) {
            continue;
        }
        const float power = ship->GetPowerRating();
        if (defender == nullptr || power > strongest) {
            defender = ship;
            strongest = power;
        }
    }
    return false;
}

void classPlanet::Conquer(int32_t newOwner, int32_t bySpores) {
    SetOwner(newOwner);
    if (classColony* colony = GetColony()) {
        colony->SetOwner(newOwner);
        if (bySpores) {
            colony->SetPopulation(0);
        }
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
        mapper->SetDistanceDirty(1, newOwner);
    }
    UpdateSensorStamp(0);
    NotifyInfoChanged();
}

void classPlanet::BuildInitialImprovements(int32_t skip) {
    // The colony's first structures stand on the surface's improvements, which the tile grid does
    // not hold yet: a colonised planet starts with its tiles as they are.
    if (skip || GetColony() == nullptr) {
        return;
    }
    NotifyInfoChanged();
}

int32_t classPlanet::AdjustUsableTiles(int32_t n) {
    CPlanetSurface* surface = n != 0 ? GetSurface() : nullptr;
    if (surface == nullptr) {
        return 0;
    }
    constexpr int32_t kUsable = 0;
    constexpr int32_t kUnusable = -1;
    int32_t columns = 0;
    int32_t rows = 0;
    surface->GetGridSize(columns, rows);
    const int32_t from = n > 0 ? kUnusable : kUsable;
    const int32_t to = n > 0 ? kUsable : kUnusable;
    int32_t left = n > 0 ? n : -n;
    for (int32_t column = 0; column < columns && left > 0; ++column) {
        for (int32_t row = 0; row < rows && left > 0; ++row) {
            if (surface->GetTileState(column, row) != from || surface->HasImprovementAt(column, row)) {
                continue;
            }
            surface->SetTileState(column, row, to);
            m_freeTileCount = n > 0 ? m_freeTileCount + 1 : std::max(m_freeTileCount - 1, 0);
            --left;
        }
    }
    // No improvement stands on a tile, so none is kept.
    return 0;
}

CFleet* classPlanet::GetOrbitFleet() const {
    return static_cast<CFleet*>(m_orbitFleet);
}

void classPlanet::SetOrbitFleet(CFleet* fleet) {
    m_orbitFleet = fleet;
}
