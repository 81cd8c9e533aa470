// Planets handed to civilizations as colonies and taken back.
#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"

namespace {
// The change of owner a colony notes when it is founded.
constexpr int32_t kOwnershipFounded = 1;

// The galaxy's mark and the mapper's marks must be set together, or one of them would go on using
// old borders. Distances are marked for the given owner alone, and without a global mapper only
// the galaxy's mark is set.
void MarkTerritoryDirty(classGalaxy& galaxy, int32_t owner) {
    galaxy.zocDirty = 1;
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
        mapper->SetDistanceDirty(1, owner);
    }
}
} // namespace

// Planet and colony share one index, so the planet's id must fit the colonies array; a null planet
// or an id out of range gives null and changes nothing.
classColony* classGalaxy::ColonizePlanet(classPlanet* planet, int32_t owner, int32_t population) {
    if (planet == nullptr || planet->GetId() < 0 || planet->GetId() >= kMaxPlanets) {
        return nullptr;
    }
    const int32_t id = planet->GetId();
    planet->SetOwner(owner);
    MarkTerritoryDirty(*this, owner);
    planet->SetColonised(1);
    planet->ReleaseSurface();

    // A reference to the array slot, so the new colony is stored by the assignment below. A colony
    // already in the slot is reused without a Reset.
    classColony*& colony = colonies[static_cast<size_t>(id)];
    if (colony == nullptr) {
        colony = new classColony;
        colony->Reset();
    }
    colony->planetId = id;
    // The council's laws and the summaries name a colony by it.
    colony->colonyId = id;
    colony->SetOwner(owner);
    colony->AddPopulation(population);
    colony->SetPlanet(id);
    colony->SetAcquisition(turn, kOwnershipFounded, -1);

    if (classStar* star = planet->GetStar()) {
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            if (star->GetPlanetId(slot) == id) {
                star->SetColonisedId(slot, id);
                break;
            }
        }
    }
    if (owner == g_currentPlayer) {
        InterfaceHooks().UpdatePlanetInPlanetShipList(planet, false);
        planet->UpdateSensorStamp(0);
    }
    if (classCivilization* civ = GetCivilization(owner)) {
        ++civ->planetCount;
    }
    // This reaches the colony through the planet, so it must come after the colony is in its slot
    // and tied to the planet. The 0 means the improvements are not skipped.
    planet->BuildInitialImprovements(0);
    NotifyOwnerPlanets(owner);
    return colony;
}

void classGalaxy::RemoveColony(int32_t planetId) {
    if (planetId < 0 || planetId >= kMaxPlanets) {
        return;
    }
    classPlanet* planet = planets[static_cast<size_t>(planetId)];
    if (planet == nullptr) {
        return;
    }
    // Read before the planet's owner is cleared; the route, count, asteroid field and mining base
    // steps below still need the former owner.
    const int32_t owner = planet->GetOwner();
    // Usable tiles above the planet's quality are taken back: 12 usable tiles at quality 10 are
    // adjusted by -2. This happens even when the planet has no colony.
    const int32_t extraTiles = planet->GetUsableTileCount() - planet->GetQuality();
    if (extraTiles > 0) {
        planet->AdjustUsableTiles(-extraTiles);
    }
    MarkTerritoryDirty(*this, owner);

    classColony*& colony = colonies[static_cast<size_t>(planetId)];
    if (colony == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = civs[static_cast<size_t>(slot)];
        if (civ == nullptr || civ->IsDead()) {
            continue;
        }
        if (slot == owner) {
            civ->CancelRoutesFromPlanet(planet);
        } else {
            civ->ForgetPlanet(planet);
        }
    }
    colony->SetOwner(-1);
    planet->SetOwner(-1);
    planet->SetColonised(0);
    if (selectedPlanet == planet) {
        MapViewHooks().DeselectPlanet(planet);
    }
    // Runs before the delete, while ships that call this colony home can still be matched by its
    // pointer and given another.
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->pHomeColony == colony) {
            AssignHomeColony(ship);
        }
        if (ship->pOrbitPlanet == planet) {
            planet->RemoveOrbitingShip(ship);
        }
    }
    if (classCivilization* civ = GetCivilization(owner)) {
        --civ->planetCount;
    }
    // The surface has nothing to be told: it holds no pointer or figure of the colony (it reads the
    // colony through its planet each time, and finds none from here on), and a new colony releases
    // and rebuilds it.
    delete colony;
    // colony refers to the array slot, so this empties it and a later ColonizePlanet makes a new
    // colony.
    colony = nullptr;
    InterfaceHooks().UpdatePlanetInPlanetShipList(planet, false);
    ReleaseAsteroidFieldsOfPlanet(planet, owner);
    ReassignMiningBasesOfPlanet(planet, owner);
    planet->NotifyInfoChanged();
}
