// Searches the computer players' orders and the automatic modes pick their targets with: enemy
// starbases, the nearest ship of a civilization, troop transports to escort, and the way home to
// the nearest own colony. Each search only reads, and answers null when nothing qualifies.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t kSearchRelationWar = 1;
constexpr int32_t kEscortMode = 1;

// Every ship of the galaxy's list, in list order.
template <class Visit> void ForEachListedShip(Visit visit) {
    const classGalaxy* galaxy = GetGalaxy();
    for (classStarShip* ship = galaxy != nullptr ? galaxy->GetFirstShip() : nullptr; ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        visit(*ship);
    }
}

uint32_t SearchDistance(const XRObject& from, const XRObject& to) {
    return static_cast<uint32_t>(
        std::max(std::abs(from.GetTileX() - to.GetTileX()), std::abs(from.GetTileY() - to.GetTileY())));
}

bool OwnerAtWarWith(const classStarShip& ship, int32_t other) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = galaxy != nullptr ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    return owner != nullptr && other >= 0 && other < kMaxCivs && owner->GetRelation(other) == kSearchRelationWar;
}

// An own troop or spore carrier that is alive, orbits nothing and carries no weapons.
bool IsEscortableTransport(const classStarShip& searcher, const classStarShip& candidate) {
    return candidate.GetOwner() == searcher.GetOwner() && !candidate.IsDestroyed() && candidate.CanInvade() &&
           candidate.pOrbitPlanet == nullptr && candidate.GetAttack(-1) == 0;
}

// The nearest transport among the candidates; a fleet member counts at twice its distance.
template <class Each> classStarShip* NearestTransport(const classStarShip& searcher, Each each) {
    classStarShip* best = nullptr;
    uint32_t bestScore = std::numeric_limits<uint32_t>::max();
    each([&](classStarShip& candidate) {
        if (&candidate == &searcher || !IsEscortableTransport(searcher, candidate)) {
            return;
        }
        uint32_t score = SearchDistance(searcher, candidate);
        if (candidate.IsInFleet()) {
            score *= 2;
        }
        if (best == nullptr || score < bestScore) {
            best = &candidate;
            bestScore = score;
        }
    });
    return best;
}

} // namespace

classStarShip* classStarShip::FindEnemyStarbase() {
    classStarShip* best = nullptr;
    uint32_t bestDistance = std::numeric_limits<uint32_t>::max();
    const float power = GetPowerRating();
    ForEachListedShip([&](classStarShip& candidate) {
        if (candidate.GetStarbase() == nullptr || candidate.IsDestroyed() ||
            !(candidate.GetPowerRating() < 1.5f * power) || !OwnerAtWarWith(*this, candidate.GetOwner()) ||
            !candidate.IsInOwnTerritoryRange(false)) {
            return;
        }
        const uint32_t distance = SearchDistance(*this, candidate);
        if (best == nullptr || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    });
    return best;
}

classStarShip* classStarShip::FindNearestShipOfCivilization(const classCivilization* civ, uint32_t limit) {
    if (civ == nullptr) {
        return nullptr;
    }
    classStarShip* best = nullptr;
    uint32_t bestDistance = limit;
    ForEachListedShip([&](classStarShip& candidate) {
        if (candidate.GetOwner() != civ->slotIndex || candidate.IsDestroyed() ||
            !candidate.IsInOwnTerritoryRange(false)) {
            return;
        }
        const uint32_t distance = SearchDistance(candidate, *this);
        if (distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    });
    return best;
}

classStarShip* classStarShip::FindTransportInSector(int32_t mode) {
    const CSectorMapper* mapper = GetSectorMapper();
    if (mode != kEscortMode || mapper == nullptr) {
        return nullptr;
    }
    return NearestTransport(*this, [&](auto visit) {
        for (auto [it, end] = mapper->GetShipsInSector(GetSectorKey()); it != end; ++it) {
            visit(*static_cast<classStarShip*>(it->second));
        }
    });
}

classStarShip* classStarShip::FindTransportInRange(int32_t mode) {
    if (mode != kEscortMode) {
        return nullptr;
    }
    return NearestTransport(*this, [&](auto visit) {
        ForEachListedShip([&](classStarShip& candidate) {
            if (IsEscortableTransport(*this, candidate) &&
                IsTileInRange(candidate.GetTileX(), candidate.GetTileY(), true)) {
                visit(candidate);
            }
        });
    });
}

void ReturnToNearestColony(classStarShip* ship) {
    const classGalaxy* galaxy = GetGalaxy();
    if (ship == nullptr || galaxy == nullptr || ship->pOrbitPlanet != nullptr) {
        return;
    }
    classPlanet* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const classColony* colony : galaxy->colonies) {
        classPlanet* planet = colony != nullptr && colony->owner == ship->GetOwner() ? colony->planet : nullptr;
        if (planet == nullptr || planet->CountFreeOrbitSlots() < 1) {
            continue;
        }
        const float distance = ship->GetDistanceToPoint(planet->GetPosition(), kMetricEuclidean);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = planet;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    ship->pTargetPlanet = nearest;
    ship->ClearPath(true);
    if (ship->GetTileX() != nearest->GetTileX() || ship->GetTileY() != nearest->GetTileY()) {
        ship->HeadForTile(nearest->GetTileX(), nearest->GetTileY());
    }
}
