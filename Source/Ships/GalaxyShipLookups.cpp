// The galaxy's lookups of ships: by id, name and place, neighbours in the ship list, the ships at a
// star or in a sector, and the selection.
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyLookupHelpers.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include <algorithm>
#include <cctype>
#include <limits>
#include <strings.h>

namespace {

// Most lookups here walk shipList from its head and take the first match in list order; ids go
// through shipIndex instead, and sector counts ask the sector mapper. AsShip casts without a
// check, so the walks rely on every node in that list being a ship, and fleets are linked there as
// well. FindObject passes a kind and id on to the lookup for that kind. The selection lives in
// selectedShip, which ClearShipMarks respects when it removes marks from the others.
classStarShip* AsShip(QVLinkedList* node) {
    return static_cast<classStarShip*>(node);
}

} // namespace

XRObject* ShipMapObject(classStarShip* ship) {
    return ship;
}

// The kind is tested before the cast, so null and objects of other kinds give null.
classStarShip* MapObjectShip(XRObject* object) {
    return object != nullptr && object->GetKind() == kKindShip ? static_cast<classStarShip*>(object) : nullptr;
}

classStarShip* classGalaxy::ShipWithId(int32_t id) const {
    return static_cast<classStarShip*>(shipIndex.Find(shipList, id));
}

// The range check also keeps a negative index from matching a ship whose target id is negative.
classStarShip* classGalaxy::FindShipWorkingOnAsteroidField(int32_t index) const {
    if (index < 0 || index >= asteroidFieldCount) {
        return nullptr;
    }
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        if (AsShip(node)->GetConstructionTargetID() == index) {
            return AsShip(node);
        }
    }
    return nullptr;
}

XRObject* classGalaxy::FindObject(int32_t kind, int32_t id) const {
    switch (kind) {
    case kKindShip:
        return ShipWithId(id);
    case kKindStar:
        return StarAt(id);
    case kKindPlanet:
        // This array is indexed directly, so the range has to be checked here.
        return id >= 0 && id < kMaxPlanets ? planets[id] : nullptr;
    case kKindAnomaly:
        return GetAnomaly(id);
    case kKindResource:
        return GetResource(id);
    // For this kind the id is that of the ship the cursor belongs to.
    case kKindDestinationCursor: {
        const classStarShip* ship = FindShip(id);
        return ship ? ship->GetDestinationCursor() : nullptr;
    }
    case kKindRallyPoint:
        return FindRallyPoint(id);
    case kKindAsteroidField:
        return GetAsteroidField(id);
    case kKindMiningBase:
        return GetMiningBase(id);
    case kKindCrystal:
        return CrystalAt(id);
    default:
        return nullptr;
    }
}

// Letter case is ignored, and of several ships with the same name the first in the list is
// returned.
classStarShip* classGalaxy::ShipNamed(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        if (strcasecmp(AsShip(node)->GetName().c_str(), name) == 0) {
            return AsShip(node);
        }
    }
    return nullptr;
}

classStarShip* classGalaxy::SearchShip(const char* text, int32_t allowPartial, int32_t scroll) {
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    NameSearch<classStarShip> search(text, allowPartial != 0);
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        // A true result from Offer ends the walk early; otherwise every ship is offered before
        // Best gives the answer.
        if (search.Offer(AsShip(node))) {
            break;
        }
    }
    classStarShip* found = search.Best();
    if (found && scroll) {
        ScrollMapViewTo(found);
    }
    return found;
}

// Finds the node whose next one is the given ship, remembering the last ship of the owner on the
// way; owner -1 accepts anyone. With A (owner 1), B (owner 2), C (owner 1), asking for C and owner
// 1 gives A. If no earlier ship belongs to the owner, the direct predecessor is returned whoever
// owns it. The first ship, or one not in the list, gives null.
classStarShip* classGalaxy::GetPreviousShipOf(const classStarShip* ship, int32_t owner) const {
    if (ship == nullptr) {
        return nullptr;
    }
    classStarShip* lastOfOwner = nullptr;
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        classStarShip* current = AsShip(node);
        if (node->GetNext() == ship) {
            if (owner == -1 || current->GetOwner() == owner) {
                return current;
            }
            return lastOfOwner ? lastOfOwner : current;
        }
        if (owner == -1 || current->GetOwner() == owner) {
            lastOfOwner = current;
        }
    }
    return nullptr;
}

// Owner -1 counts everybody's ships. Destroyed ships can still be in the list, so they are
// filtered out.
int32_t classGalaxy::CountShipsAtStar(const classStar* star, int32_t owner, int32_t includeSystem) const {
    if (star == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        const classStarShip* ship = AsShip(node);
        // A ship orbiting the star counts in either mode; includeSystem adds those elsewhere in
        // its system.
        const bool there =
            ship->GetOrbitObject() == star || (includeSystem && ship->GetSystemStarId() == star->GetId());
        if (!ship->IsDestroyed() && there && (owner == -1 || ship->GetOwner() == owner)) {
            ++count;
        }
    }
    return count;
}

// Only ships that carry the troops ability are counted, not all ships in the sector. The owner is
// compared directly, so -1 does not stand for everybody here.
int32_t classGalaxy::CountShipsInSector(int32_t owner, int32_t sectorKey) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (auto [it, end] = mapper->GetShipsInSector(sectorKey); it != end; ++it) {
        const auto* ship = static_cast<const classStarShip*>(it->second);
        if (ship->GetOwner() == owner && (ship->nAbilities & kShipAbilityTroops) != 0) {
            ++count;
        }
    }
    return count;
}

void classGalaxy::ClearShipMarks() {
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        classStarShip* ship = AsShip(node);
        // The selected ship keeps its mark, so the selection and what the map shows stay in step.
        if (ship != selectedShip && ship->IsSelected()) {
            ship->SetSelected(0);
        }
    }
}

// Null when there are no ships; the first entry may just as well be a fleet.
classStarShip* classGalaxy::GetFirstShip() const {
    return AsShip(shipList);
}

void classGalaxy::SetSelectedShip(classStarShip* ship) {
    ReplaceSelection(selectedShip, ship);
}
