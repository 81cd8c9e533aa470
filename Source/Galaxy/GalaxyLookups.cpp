// Finding the objects of the running game: civilizations by slot or race, map objects by kind
// and id, planets, stars and ships by name, the ship list, the planets of a civilization, and the
// selection the interface keeps in the galaxy.
#include "Galaxy/Galaxy.h"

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
classStarShip* AsShip(QVLinkedList* node) {
    return static_cast<classStarShip*>(node);
}

std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Picks among visible candidates: the first whose name equals the text ignoring case, else (when
// allowed) the one sharing the most leading characters, the earliest winning ties.
template <class T> class NameSearch {
public:
    NameSearch(const char* text, bool allowPartial) : m_text(text), m_partial(allowPartial) {
        if (m_partial) {
            m_lowerText = Lower(text);
        }
    }
    // True when the candidate matched exactly and the search is over.
    bool Offer(T* candidate) {
        if (candidate->IsDestroyed() || !candidate->IsActive() || candidate->IsHiddenByFog()) {
            return false;
        }
        if (strcasecmp(candidate->GetName().c_str(), m_text) == 0) {
            m_best = candidate;
            return true;
        }
        if (m_partial) {
            const std::string name = Lower(candidate->GetName());
            const size_t length = std::min(name.size(), m_lowerText.size());
            size_t shared = 0;
            while (shared < length && name[shared] == m_lowerText[shared]) {
                ++shared;
            }
            if (shared > m_bestShared) {
                m_bestShared = shared;
                m_best = candidate;
            }
        }
        return false;
    }
    T* Best() const { return m_best; }

private:
    const char* m_text;
    bool m_partial;
    std::string m_lowerText;
    T* m_best = nullptr;
    size_t m_bestShared = 0;
};

void ScrollTo(XRObject* object) {
    MapViewHooks().SendMapViewEvent(1055, 3, reinterpret_cast<intptr_t>(object));
}
} // namespace

classCivilization* classGalaxy::GetCivilization(int32_t slot) const {
    if (slot >= 0 && slot < kMaxCivs) {
        return civs[slot];
    }
    if (slot == kMaxCivs && g_computerTestGame && g_observedPlayer >= 0 && g_observedPlayer < kMaxCivs) {
        return civs[g_observedPlayer];
    }
    return nullptr;
}

classCivilization* classGalaxy::GetCivilizationByRace(int32_t raceId) const {
    if (raceId < 0 || raceId >= kMaxCivs || raceSlot[raceId] == -1) {
        return nullptr;
    }
    return GetCivilization(raceSlot[raceId]);
}

classCivilization* classGalaxy::FindCivilizationByNameHash(uint32_t hash) const {
    for (classCivilization* civ : civs) {
        if (civ && civ->GetNameHash() == hash) {
            return civ;
        }
    }
    return nullptr;
}

int32_t classGalaxy::GetCreationSlot(int32_t slot) const {
    if (slot < 0 || slot >= kMaxCivs) {
        return -1;
    }
    return creationSlot[slot] == -1 ? slot : creationSlot[slot];
}

int32_t classGalaxy::FindFreeMinorSlot(int32_t firstSlot) const {
    const int32_t first = firstSlot > kMaxCivs || firstSlot < 0 ? kMaxMajorCivs : firstSlot;
    for (int32_t slot = first; slot < kMaxCivs; ++slot) {
        if (slot == 23 && slot != first) {
            continue;
        }
        if (civs[slot] == nullptr) {
            return slot;
        }
    }
    return kMaxCivs;
}

int32_t classGalaxy::GetRelationWithPlayer(int32_t slot) const {
    const classCivilization* player = GetCivilization(g_currentPlayer);
    if (player == nullptr || slot == g_currentPlayer) {
        return 0;
    }
    return player->GetEspionageLevel(slot);
}

int32_t classGalaxy::HasPlayerMetMajorRace() const {
    const classCivilization* player = GetCivilization(g_currentPlayer);
    if (player == nullptr) {
        return 0;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = civs[slot];
        if (civ && !civ->IsDead() && civ != player && player->GetRelation(slot) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t classGalaxy::CountLivingMajorCivilizations() const {
    return static_cast<int32_t>(std::count_if(civs.begin(), civs.end(), [](const classCivilization* civ) {
        return civ && !civ->IsDead() && civ->civType == kCivTypeMajor;
    }));
}

int32_t classGalaxy::CalcAverageIntelligence() const {
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (civs[slot] && slot != g_currentPlayer) {
            sum += civs[slot]->intelligence;
            ++count;
        }
    }
    if (count > 0) {
        return sum / count;
    }
    const classCivilization* race23 = GetCivilizationByRace(23);
    return race23 ? race23->intelligence : 0;
}

classStar* classGalaxy::GetStar(int32_t id) const {
    return id >= 0 && id < kMaxStars ? stars[id] : nullptr;
}

CAscensionCrystal* classGalaxy::GetAscensionCrystal(int32_t index) const {
    return index >= 0 && index < crystalCount && index < kMaxCrystals ? crystals[index] : nullptr;
}

CAsteroidField* classGalaxy::GetAsteroidField(int32_t index) const {
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(asteroidFieldCount) && index < kMaxAsteroidFields
               ? asteroidFields[index]
               : nullptr;
}

CAsteroidFieldMiningBase* classGalaxy::GetMiningBase(int32_t index) const {
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(asteroidFieldCount) && index < kMaxAsteroidFields
               ? miningBases[index]
               : nullptr;
}

classStarShip* classGalaxy::FindShip(int32_t id) const {
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        if (AsShip(node)->GetId() == id) {
            return AsShip(node);
        }
    }
    return nullptr;
}

XRObject* classGalaxy::FindRallyPoint(int32_t id) const {
    for (QVLinkedList* node = rallyPointList; node; node = node->GetNext()) {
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
        if (planets[i] == planet && planet != nullptr) {
            return i;
        }
    }
    return kMaxPlanets;
}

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

int32_t classGalaxy::IsAsteroidFieldTargeted(int32_t index) const {
    return FindShipWorkingOnAsteroidField(index) != nullptr ? 1 : 0;
}

XRObject* classGalaxy::FindObject(int32_t kind, int32_t id) const {
    switch (kind) {
    case kKindShip:
        return FindShip(id);
    case kKindStar:
        return GetStar(id);
    case kKindPlanet:
        return id >= 0 && id < kMaxPlanets ? planets[id] : nullptr;
    case kKindAnomaly:
        return GetAnomaly(id);
    case kKindResource:
        return GetResource(id);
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
        return GetAscensionCrystal(id);
    default:
        return nullptr;
    }
}

classPlanet* classGalaxy::FindPlanetByName(const char* name) const {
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

classStarShip* classGalaxy::FindShipByName(const char* name) const {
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
    if (found && scroll) {
        ScrollTo(found);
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
        ScrollTo(found);
        MapViewHooks().SelectStarSystem(found->GetStar());
    }
    return found;
}

classStarShip* classGalaxy::SearchShip(const char* text, int32_t allowPartial, int32_t scroll) {
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    NameSearch<classStarShip> search(text, allowPartial != 0);
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        if (search.Offer(AsShip(node))) {
            break;
        }
    }
    classStarShip* found = search.Best();
    if (found && scroll) {
        ScrollTo(found);
    }
    return found;
}

classStarShip* classGalaxy::GetFirstShip() const {
    return AsShip(shipList);
}

XRObject* classGalaxy::GetFirstRallyPoint() const {
    return rallyPointList ? dynamic_cast<XRObject*>(rallyPointList) : nullptr;
}

int32_t classGalaxy::GetStarbases(std::list<classStarShip*>::const_iterator& first,
                                  std::list<classStarShip*>::const_iterator& end) const {
    static const std::list<classStarShip*> kNone;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        first = kNone.begin();
        end = kNone.end();
        return 0;
    }
    return mapper->GetStarbaseList(first, end);
}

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

classPlanet* classGalaxy::GetNextPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const {
    const classCivilization* civ = GetCivilization(owner);
    // A start outside the planets would never come round again.
    if (civ == nullptr || civ->IsDead() || startId < 0 || startId >= planetCount) {
        return nullptr;
    }
    const int32_t slot = owner == kMaxCivs ? g_observedPlayer : owner;
    int32_t i = startId + 1;
    while (i != startId) {
        if (i < kMaxPlanets) {
            classPlanet* planet = planets[i];
            if (planet && planet->GetOwner() == slot && planet->IsActive() &&
                (!starportOnly || planet->HasStarport())) {
                return planet;
            }
        }
        if (++i > planetCount) {
            i = 0;
        }
    }
    return nullptr;
}

classPlanet* classGalaxy::GetPreviousPlanetOfCivilization(int32_t startId, int32_t owner, int32_t starportOnly) const {
    const classCivilization* civ = GetCivilization(owner);
    if (civ == nullptr || civ->IsDead() || startId < 0 || startId >= planetCount) {
        return nullptr;
    }
    const int32_t slot = owner == kMaxCivs ? g_observedPlayer : owner;
    int32_t i = startId == 0 ? planetCount - 1 : startId - 1;
    while (i != startId) {
        if (i < kMaxPlanets) {
            classPlanet* planet = planets[i];
            if (planet && planet->GetOwner() == slot && planet->IsActive() &&
                (!starportOnly || planet->HasStarport())) {
                return planet;
            }
        }
        i = i == 0 ? planetCount - 1 : i - 1;
    }
    return nullptr;
}

int32_t classGalaxy::CountShipsAtStar(const classStar* star, int32_t owner, int32_t includeSystem) const {
    if (star == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        const classStarShip* ship = AsShip(node);
        const bool there = ship->GetOrbitObject() == star || (includeSystem && ship->GetSystemStarId() == star->GetId());
        if (!ship->IsDestroyed() && there && (owner == -1 || ship->GetOwner() == owner)) {
            ++count;
        }
    }
    return count;
}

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

uint32_t classGalaxy::GetDistanceToCivilizationPlanets(int32_t owner, int32_t x, int32_t y) const {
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

namespace {
template <class T> void ReplaceSelection(T*& field, T* object) {
    if (field) {
        field->SetSelected(0);
    }
    field = object;
    if (field) {
        field->SetSelected(1);
    }
}
} // namespace

void classGalaxy::SetSelectedShip(classStarShip* ship) {
    ReplaceSelection(selectedShip, ship);
}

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

void classGalaxy::ClearShipMarks() {
    for (QVLinkedList* node = shipList; node; node = node->GetNext()) {
        classStarShip* ship = AsShip(node);
        if (ship != selectedShip && ship->IsSelected()) {
            ship->SetSelected(0);
        }
    }
}
