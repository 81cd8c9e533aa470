// Finding the objects of the running game: civilizations by slot or race, map objects by kind
// and id, planets, stars and ships by name, the ship list, the planets of a civilization, and the
// selection the interface keeps in the galaxy.
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyLookupHelpers.h"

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

#include <algorithm>
#include <cctype>
#include <limits>
#include <strings.h>

// Answers who and where questions about the running game from the galaxy's tables and lists, and
// keeps the interface's selections. Lookups by slot, id or index check the range and return null
// for a bad number or an empty entry. Searches by name scan the used part of a table: the plain
// ones want the exact name, while SearchStar and SearchPlanet go through NameSearch, which ignores
// case, skips hidden objects and can settle for a partial match. The returned pointers belong to
// the galaxy and become invalid once KillGame has run.
classCivilization* classGalaxy::SlotCivilization(int32_t slot) const {
    if (slot >= 0 && slot < kMaxCivs) {
        return civs[slot];
    }
    // One number past the last slot stands for the observed player, but only in a computer test
    // game.
    if (slot == kMaxCivs && g_computerTestGame && g_observedPlayer >= 0 && g_observedPlayer < kMaxCivs) {
        return civs[g_observedPlayer];
    }
    return nullptr;
}

classCivilization* classGalaxy::CivilizationOfRace(int32_t raceId) const {
    // A slot of -1 means that the race is not in the game.
    if (raceId < 0 || raceId >= kMaxCivs || raceSlot[raceId] == -1) {
        return nullptr;
    }
    return SlotCivilization(raceSlot[raceId]);
}

int32_t classGalaxy::GetCreationSlot(int32_t slot) const {
    if (slot < 0 || slot >= kMaxCivs) {
        return -1;
    }
    // Without a recorded creation slot the civilization's own slot is the answer.
    return creationSlot[slot] == -1 ? slot : creationSlot[slot];
}

int32_t classGalaxy::FindFreeMinorSlot(int32_t firstSlot) const {
    // A start outside 0 to kMaxCivs falls back to the first slot after the major civilizations.
    // kMaxCivs itself is accepted and leaves nothing to search, so the result is "none".
    const int32_t first = firstSlot > kMaxCivs || firstSlot < 0 ? kMaxMajorCivs : firstSlot;
    for (int32_t slot = first; slot < kMaxCivs; ++slot) {
        // Slot 23 is passed over unless the caller starts the search exactly there.
        if (slot == 23 && slot != first) {
            continue;
        }
        if (civs[slot] == nullptr) {
            return slot;
        }
    }
    // This value means that no slot is free; it is no valid index into civs.
    return kMaxCivs;
}

classStar* classGalaxy::StarAt(int32_t id) const {
    return id >= 0 && id < kMaxStars ? stars[id] : nullptr;
}

CAscensionCrystal* classGalaxy::CrystalAt(int32_t index) const {
    return index >= 0 && index < crystalCount && index < kMaxCrystals ? crystals[index] : nullptr;
}

CAsteroidField* classGalaxy::GetAsteroidField(int32_t index) const {
    // As an unsigned number -1 becomes 4294967295, so the one comparison rejects negative indexes
    // as well as those past the count.
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(asteroidFieldCount) && index < kMaxAsteroidFields
               ? asteroidFields[index]
               : nullptr;
}

CAsteroidFieldMiningBase* classGalaxy::GetMiningBase(int32_t index) const {
    // The index is checked against asteroidFieldCount, not against a count of mining bases.
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(asteroidFieldCount) && index < kMaxAsteroidFields
               ? miningBases[index]
               : nullptr;
}

XRObject* classGalaxy::FindRallyPoint(int32_t id) const {
    for (QVLinkedList* node = rallyPointList; node; node = node->GetNext()) {
        // The list links plain nodes, so the cast filters out those that are no map objects.
        auto* point = dynamic_cast<XRObject*>(node);
        if (point && point->GetId() == id) {
            return point;
        }
    }
    return nullptr;
}

int32_t classGalaxy::GetPlanetIndex(const classPlanet* planet) const {
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        // The null test keeps a null argument from matching an empty table entry.
        if (planets[i] == planet && planet != nullptr) {
            return i;
        }
    }
    // Not found is reported as kMaxPlanets, which callers must check before using the result as an
    // index.
    return kMaxPlanets;
}

int32_t classGalaxy::IsAsteroidFieldTargeted(int32_t index) const {
    return FindShipWorkingOnAsteroidField(index) != nullptr ? 1 : 0;
}

classPlanet* classGalaxy::PlanetAt(int32_t id) const {
    if (id < 0 || id >= kMaxPlanets) {
        return nullptr;
    }
    return planets[static_cast<size_t>(id)];
}

classPlanet* classGalaxy::PlanetNamed(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        if (planets[i] && planets[i]->GetName() == name) {
            return planets[i];
        }
    }
    return nullptr;
}

classStar* classGalaxy::FindStarByBaseName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t count = std::min(starCount, kMaxStars);
    for (int32_t i = 0; i < count; ++i) {
        if (stars[i] && stars[i]->GetBaseName() == name) {
            return stars[i];
        }
    }
    return nullptr;
}

// An exact match ends the scan at once; otherwise the longest shared beginning wins. With partial
// matches allowed, "Sol" prefers "Solar" with 3 shared letters to "Sodor" with 2, and a single
// shared letter is enough if nothing does better.
classStar* classGalaxy::SearchStar(const char* text, int32_t allowPartial, int32_t scroll) {
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    NameSearch<classStar> search(text, allowPartial != 0);
    const int32_t count = std::min(starCount, kMaxStars);
    for (int32_t i = 0; i < count; ++i) {
        if (stars[i] && search.Offer(stars[i])) {
            break;
        }
    }
    classStar* found = search.Best();
    // The view moves only on request, so a search can also be made without disturbing the screen.
    if (found && scroll) {
        ScrollMapViewTo(found);
        MapViewHooks().SelectStarSystem(found);
    }
    return found;
}

classPlanet* classGalaxy::SearchPlanet(const char* text, int32_t allowPartial, int32_t scroll) {
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    NameSearch<classPlanet> search(text, allowPartial != 0);
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        if (planets[i] && search.Offer(planets[i])) {
            break;
        }
    }
    classPlanet* found = search.Best();
    if (found && scroll) {
        ScrollMapViewTo(found);
        // A planet has no system view of its own, so its star is the one selected.
        MapViewHooks().SelectStarSystem(found->GetStar());
    }
    return found;
}

XRObject* classGalaxy::GetFirstRallyPoint() const {
    return rallyPointList ? dynamic_cast<XRObject*>(rallyPointList) : nullptr;
}

int32_t classGalaxy::GetStarbases(std::list<classStarShip*>::const_iterator& first,
                                  std::list<classStarShip*>::const_iterator& end) const {
    // The list is static because the caller keeps the iterators after the return; those of a local
    // list would dangle.
    static const std::list<classStarShip*> kNone;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        first = kNone.begin();
        end = kNone.end();
        return 0;
    }
    return mapper->GetStarbaseList(first, end);
}

uint32_t classGalaxy::GetDistanceToCivilizationPlanets(int32_t owner, int32_t x, int32_t y) const {
    // The largest value doubles as the answer for a civilization without planets, so callers must
    // not take it for a real distance.
    uint32_t nearest = std::numeric_limits<uint32_t>::max();
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t i = 0; i < count; ++i) {
        const classPlanet* planet = planets[i];
        if (planet && planet->GetOwner() == owner) {
            nearest = std::min(nearest, static_cast<uint32_t>(planet->GetDistanceToTile(x, y, kMetricEuclidean)));
        }
    }
    return nearest;
}

// The old selection is unmarked before the new one is marked, so selecting the same object again
// leaves it marked. Null only clears the selection. The old object is still touched here, so it
// must not have been deleted in the meantime.
void classGalaxy::SetSelectedPlanet(XRObject* planet) {
    ReplaceSelection(selectedPlanet, planet);
}

void classGalaxy::SetSelectedStar(XRObject* star) {
    ReplaceSelection(selectedStar, star);
}

void classGalaxy::SetSelectedObjectA(XRObject* object) {
    ReplaceSelection(selectedObjectA, object);
}

void classGalaxy::SetSelectedObjectB(XRObject* object) {
    ReplaceSelection(selectedObjectB, object);
}
