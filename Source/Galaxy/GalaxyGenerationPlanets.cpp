// Planet placement of a random map: thirteen start systems spread over the map with five planets
// each, the other planets on random stars with their quality, size, orbit, moon or ring and
// starting influence, the stars reclassified by their planets, and the queues of available stars
// and planets that start positions are taken from.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"

#include <cmath>
#include <cstdlib>
#include <deque>

namespace {
constexpr int32_t kStartSystemPlanets = 5;
// Both spreading passes use this as the count below which rejected candidates get another round at
// a smaller distance. It is not a cap: a round that starts keeps accepting past 13.
constexpr int32_t kWantedStartSystems = 13;
// CreatePlanets gives this type to a star whose best active planet has quality 1 to 19, and
// kPoorStarType to one whose best has 20 or more.
constexpr int32_t kRichStarType = 2;
constexpr int32_t kPoorStarType = 5;

// The orbit factor of a planet of that quality (before the star's size and the 0.25 margin).
float DrawPlanetOrbitFactor(int32_t quality) {
    if (quality > 0) {
        // Each point of quality pushes the orbit out by 0.015, so quality 10 contributes 0.15 and
        // a draw of 12 adds another 0.12.
        return static_cast<float>(DrawUpTo(12)) * 0.01f + static_cast<float>(quality * 150) * 0.0001f;
    }
    return static_cast<float>(DrawUpTo(699)) * 0.001f;
}

// A whole number from a (truncated) to b (rounded up; one more when both are equal), capped at b.
float DrawWholeBetween(float a, float b) {
    const auto low = static_cast<int32_t>(a);
    const auto high = static_cast<int32_t>(std::ceil(b));
    // The span is at least 1 so that the modulo never divides by zero. With a = 5 and b = 7.5 it
    // is 3, giving 5, 6 or 7. When b lies below a, the final cap returns b itself, which need not
    // be whole.
    const int32_t span = std::max(high - low, 1);
    return std::min(static_cast<float>(low + RuntimeRand() % span), b);
}

int32_t SectorColumnOf(const XRObject* object, int32_t perSector) {
    return object->GetTileX() / perSector;
}
int32_t SectorRowOf(const XRObject* object, int32_t perSector) {
    return object->GetTileY() / perSector;
}
// Both sector differences below the spread distance.
bool AreSectorsClose(const XRObject* a, const XRObject* b, int32_t spread, int32_t perSector) {
    // Two objects are far enough apart as soon as one axis differs by the spread or more. At
    // spread 1 only objects in the same sector still count as close.
    return std::abs(SectorColumnOf(a, perSector) - SectorColumnOf(b, perSector)) < spread &&
           std::abs(SectorRowOf(a, perSector) - SectorRowOf(b, perSector)) < spread;
}

int32_t GenerationTilesPerSector() {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    return mapper != nullptr && mapper->GetTilesPerSectorAcross() > 0
               ? static_cast<int32_t>(mapper->GetTilesPerSectorAcross())
               : 15;
}

// A star holds a reservation when one of its five colonised entries is set.
bool IsStarReserved(const classStar* star) {
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        if (star->GetColonisedId(slot) != -1) {
            return true;
        }
    }
    return false;
}

// The caller owns the result and has to store it in the planets array under the same id, after
// deleting the planet that was there.
classPlanet* NewGalaxyPlanet(int32_t id) {
    auto* planet = new classPlanet;
    planet->SetId(id);
    planet->SetUniqueKey(FormatText("Planet%lu", static_cast<unsigned long>(id)));
    planet->SetSectorMapper(GetGlobalSectorMapper());
    return planet;
}
} // namespace

// Expects startStarQueue to be filled beforehand. Start systems take their stars from its front,
// and only the stars left over receive random planets, so no reserved system gains extra ones.
// Without a sector mapper nothing changes.
void classGalaxy::CreatePlanets() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    createdPlanets.clear();
    startPlanetQueue.clear();
    mapper->RebuildOccupiedTiles(-1, 1, -1);
    const int32_t perSector = GenerationTilesPerSector();
    for (int32_t c = 0; c < sectorsAcross; ++c) {
        for (int32_t r = 0; r < sectorsAcross; ++r) {
            // Blocks the outermost tiles of every sector before any planet is placed. With 15
            // tiles per sector these are offsets 0 and 14 on both axes.
            for (int32_t i = 0; i < perSector; ++i) {
                for (int32_t edge : {0, perSector - 1}) {
                    mapper->MarkTilesOccupied(c * perSector + i, r * perSector + edge, 0);
                    mapper->MarkTilesOccupied(c * perSector + edge, r * perSector + i, 0);
                }
            }
        }
    }

    // Has to run before the reservations, because it moves the well separated stars to the front,
    // where the loop below takes them.
    SpreadStartSystems();
    int32_t made = 0;
    // When the queue runs dry, the remaining slots are set to null instead of keeping an old star.
    // The running total doubles as the first id of the next system, which keeps the ids
    // consecutive.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classStar* star = nullptr;
        if (!startStarQueue.empty()) {
            star = static_cast<classStar*>(startStarQueue.front());
            startStarQueue.pop_front();
            made += ReserveStartSystem(star, made);
        }
        reservedStartStars[static_cast<size_t>(slot)] = star;
    }

    // The requested count can't fall below the ids already used: a request for 40 after 65
    // reserved planets becomes 65, and the loop below then adds none.
    planetCount = std::min(std::max(planetCount, made), kMaxPlanets - 1);
    auto left = static_cast<int32_t>(startStarQueue.size());
    if (left == 0) {
        planetCount = made;
    } else {
        for (int32_t id = made; id < planetCount; ++id) {
            classPlanet* planet = NewGalaxyPlanet(id);
            // The array owns its planets, so an earlier one under this id is freed before the slot
            // is overwritten.
            delete planets[static_cast<size_t>(id)];
            planets[static_cast<size_t>(id)] = planet;
            planet->SetFlipHorizontal(DrawUpTo(99) < 50 ? 1 : 0);
            planet->SetFlipVertical(DrawUpTo(99) < 50 ? 1 : 0);
            planet->SetTileOffset(DrawUpTo(11));
            // Once every star is full, the remaining ids still get a planet object, but it is
            // inactive, has quality 0 and belongs to no star.
            if (left == 0) {
                planet->SetActive(0);
                planet->SetQuality(0);
                planet->SetTextureSet(PickPlanetPictureIndex());
                planet->SetBaseInfluence(0);
                continue;
            }
            // The order matters: attaching reads the quality rolled here to set orbit and
            // influence, and the satellite roll afterwards needs the final orbit to size a ring.
            RollNewPlanet(planet);
            const size_t pick = DrawIndex(static_cast<size_t>(left));
            auto* star = static_cast<classStar*>(startStarQueue[pick]);
            // A star that already has four planets gets its fifth now, so it leaves the queue
            // first. The count in left must shrink with it, since it bounds the next random index.
            if (star->GetPlanetCount() >= 4) {
                startStarQueue.erase(startStarQueue.begin() + static_cast<std::ptrdiff_t>(pick));
                --left;
            }
            AttachPlanetToStar(star, planet);
            RollPlanetSatellite(planet, -1);
            if (planet->IsActive()) {
                planet->ChooseDefaultFiles();
                startPlanetQueue.push_back(planet);
                createdPlanets.push_back(planet);
            }
        }
    }

    SpreadStartPlanets();

    // Runs after all placement because the type depends on the best active planet. It also
    // corrects stars that AttachPlanetToStar marked as rich for a planet that found no tile: with
    // nothing active they fall back to type 3.
    const int32_t stars = std::min(starCount, kMaxStars);
    for (int32_t id = 0; id < stars; ++id) {
        classStar* star = this->stars[static_cast<size_t>(id)];
        if (star == nullptr) {
            continue;
        }
        bool anyActive = false;
        int32_t best = 0;
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            const classPlanet* planet = star->GetPlanet(slot);
            if (planet != nullptr && planet->IsActive()) {
                anyActive = true;
                best = std::max(best, planet->GetQuality());
            }
        }
        const int32_t type = star->GetStarType();
        if (!anyActive) {
            if (type == kRichStarType || type == kPoorStarType) {
                star->SetStarType(3);
            }
        } else if (best > 0) {
            star->SetStarType(best < 20 ? kRichStarType : kPoorStarType);
        } else if (type == kPoorStarType) {
            star->SetStarType(4);
        } else if (type == kRichStarType) {
            // A star without a habitable planet draws another type (index 0 always qualifies, so
            // the draws end).
            if (!starTypes.empty()) {
                int32_t drawn = kRichStarType;
                while (drawn == kRichStarType || drawn == kPoorStarType) {
                    drawn = static_cast<int32_t>(DrawIndex(starTypes.size()));
                }
                star->SetStarType(drawn);
            }
        }
    }
    DebugMessage("Total planets placed: %lu", static_cast<unsigned long>(createdPlanets.size() + made));
}

// Fills an empty star with blank planets of quality 0, without moon or ring. A null star or one
// that already has planets returns 0, so its ids stay free for the next system.
int32_t classGalaxy::ReserveStartSystem(classStar* star, int32_t firstId) {
    if (star == nullptr || star->GetPlanetCount() != 0) {
        return 0;
    }
    for (int32_t id = firstId; id < firstId + kStartSystemPlanets && id < kMaxPlanets; ++id) {
        classPlanet* planet = NewGalaxyPlanet(id);
        delete planets[static_cast<size_t>(id)];
        planets[static_cast<size_t>(id)] = planet;
        planet->SetQuality(0);
        planet->SetTextureSet(0);
        planet->SetMoon(0, 0);
        planet->SetRing(0, 0);
        if (AttachPlanetToStar(star, planet)) {
            planet->SetActive(1);
        }
    }
    // This counts ids used, not planets placed, so the next system starts five ids further even if
    // a tile search failed here.
    return kStartSystemPlanets;
}

// Gives the planet its orbit, tile, star link, influence and name, and returns 1 only if it ends
// up active. A planet that finds no tile is still added to the star and takes up one of its
// places.
int32_t classGalaxy::AttachPlanetToStar(classStar* star, classPlanet* planet) {
    if (star == nullptr || planet == nullptr) {
        return 0;
    }
    // Quality 10 with a draw of 6 gives 0.06 + 0.15 + 0.25 = 0.46, so a star of size 10 puts the
    // planet at radius 4.6.
    const int32_t quality = planet->GetQuality();
    planet->SetOrbitRadius((DrawPlanetOrbitFactor(quality) + 0.25f) * star->GetSize());

    CSectorMapper* mapper = GetGlobalSectorMapper();
    PathTile tile;
    const PathTile centre{star->GetTileX(), star->GetTileY()};
    if (mapper != nullptr &&
        mapper->PickRandomFreeTileNear(tile, centre, 3, SectorClippedRect(*mapper, centre.column, centre.row, 3), 0)) {
        planet->SetActive(1);
        planet->MoveToTile(tile.column, tile.row);
        planet->UpdateSector();
        // Marked at once so that the next planet of this star can't be given the same place.
        mapper->MarkTilesOccupied(tile.column, tile.row, 1);
    } else {
        DebugMessage("*************** Failed To Place Planet ***************");
        planet->SetActive(0);
    }

    planet->SetStarId(star->GetId());
    star->AddPlanetId(planet->GetId());

    if (star->IsActive()) {
        // Quality 3 to 9 starts from influence 5 and quality 10 or more from 10, each plus a small
        // draw. Lower qualities keep the influence they had.
        if (quality >= 3) {
            star->SetStarType(kRichStarType);
            planet->SetBaseInfluence((quality >= 10 ? 10 : 5) + DrawUpTo(4));
            if (DrawUpTo(99) == 81) {
                planet->SetBaseInfluence(planet->GetBaseInfluence() + DrawUpTo(11));
            }
        }
    } else {
        // An inactive star overrides the successful placement above: the planet loses its quality
        // and is switched off. The rare second draw replaces the influence rather than adding to
        // it.
        planet->SetQuality(0);
        planet->SetTextureSet(PickPlanetPictureIndex());
        planet->SetActive(0);
        planet->SetBaseInfluence(DrawUpTo(1));
        if (DrawUpTo(49) == 2) {
            planet->SetBaseInfluence(1 + DrawUpTo(59));
        }
    }

    // Existing names are kept. The numeral comes from the star's planet count, read after this
    // planet was added.
    if (planet->GetName().empty()) {
        planet->SetNameKeepBase(star->GetName() + " " + FormatRomanNumeral(star->GetPlanetCount()));
    }
    return planet->IsActive() ? 1 : 0;
}

int32_t classGalaxy::RollPlanetQuality() {
    // A higher setting shrinks the draw that must not exceed 4. Setting 0 gives 2^1.9, truncated
    // to 3, and a draw up to 38; setting 3 gives 21 and a draw up to 20; from setting 5 on, the
    // test can't fail.
    const auto a = static_cast<int32_t>(std::pow(static_cast<float>(habitablePlanetSetting + 2), 1.9f));
    // A setting so high that the range would be empty or negative makes every planet a candidate.
    if (DrawUpTo(std::max(41 - a, 0)) > 4) {
        return 0;
    }
    // The tests run from special to general, and the first that hits decides: 26, then the common
    // 4 to 11, then a low value that may be 0, and otherwise 5 to 20.
    if (DrawUpTo(149) == 5) {
        return 26;
    }
    if (DrawUpTo(24) > 2) {
        return 4 + DrawUpTo(7);
    }
    if (DrawUpTo(19) == 5) {
        return DrawUpTo(7);
    }
    return 5 + DrawUpTo(15);
}

void classGalaxy::RollNewPlanet(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    int32_t quality = RollPlanetQuality();
    planet->SetCustomPlanet(0);
    if (quality == 0) {
        planet->SetQuality(0);
        planet->SetType(kPlanetNoTiles);
        planet->SetTextureSet(PickPlanetPictureIndex());
        return;
    }
    int32_t sizeClass = 1;
    // Larger size classes also raise the quality by 3, so a rolled 4 becomes 7 and a rolled 26
    // becomes 29.
    if (DrawUpTo(9) > 7) {
        sizeClass = 2 + DrawUpTo(4);
        quality += 3;
    }
    planet->SetQuality(quality);
    planet->SetType(sizeClass);
    // Without a star the size counts as 1, and AttachPlanetToStar later sets the orbit again. For
    // a planet that already has a star, as in ResetStarSystem, this value is final.
    const classStar* star = planet->GetStar();
    const float starSize = star != nullptr ? star->GetSize() : 1.0f;
    planet->SetOrbitRadius((DrawPlanetOrbitFactor(quality) + 0.25f) * starSize);
}

void classGalaxy::RollPlanetSatellite(classPlanet* planet, int32_t kind) {
    if (planet == nullptr) {
        return;
    }
    // Kind -1 draws at random; 1 means a moon, 2 a ring, and other values add nothing. Below
    // quality 5 a ring is tried first, otherwise a moon. Existing satellites are not removed here.
    if (kind == -1) {
        if (planet->GetQuality() < 5) {
            kind = DrawUpTo(4) == 0 ? 2 : (DrawUpTo(4) == 0 ? 1 : 0);
        } else {
            kind = DrawUpTo(1) == 0 ? 1 : (DrawUpTo(4) == 0 ? 2 : 0);
        }
    }
    if (kind == 1) {
        planet->SetMoon(1, DrawUpTo(16));
    } else if (kind == 2) {
        planet->SetRing(1, DrawUpTo(5));
        const float orbit = planet->GetOrbitRadius();
        // For orbits under 10 the upper bound is the smaller one and wins: orbit 4 gives min(9, 6)
        // = 6. Orbit 20 gives 25 to 29. The outer radius starts at inner + 1, so it stays larger
        // than the inner one.
        const float inner = DrawWholeBetween(orbit + 5.0f, orbit * 1.5f);
        const float outer = DrawWholeBetween(inner + 1.0f, inner + 20.0f);
        planet->SetRingValue(0, inner);
        planet->SetRingValue(1, outer);
        planet->SetRingValue(2, inner);
    }
}

// Reorders startStarQueue without losing a star. The first star is accepted, and each later one
// only if it is far from all accepted so far. Sixteen sectors across give 16^0.48 = 3.78, so a
// spread of 3.
void classGalaxy::SpreadStartSystems() {
    const int32_t perSector = GenerationTilesPerSector();
    int32_t spread = static_cast<int32_t>(std::pow(static_cast<double>(sectorsAcross), 0.48));
    startSpacing = spread;
    if (startStarQueue.empty()) {
        return;
    }
    std::deque<XRObject*> accepted{startStarQueue.front()};
    std::deque<XRObject*> rejected;
    startStarQueue.pop_front();
    int32_t acceptedCount = 1;
    while (spread >= 1 && !startStarQueue.empty()) {
        XRObject* star = startStarQueue.front();
        startStarQueue.pop_front();
        const bool close = std::any_of(accepted.begin(), accepted.end(), [&](const XRObject* other) {
            return AreSectorsClose(star, other, spread, perSector);
        });
        if (close) {
            rejected.push_front(star);
        } else {
            accepted.push_back(star);
            ++acceptedCount;
        }
        // With too few accepted, the rejected stars go round again at a distance one sector
        // smaller. At spread 0 the loop ends with them back in the queue, behind which nothing is
        // left in rejected.
        if (startStarQueue.empty() && acceptedCount < kWantedStartSystems) {
            startStarQueue.swap(rejected);
            rejected.clear();
            --spread;
        }
    }
    startStarQueue.insert(startStarQueue.begin(), accepted.begin(), accepted.end());
    startStarQueue.insert(startStarQueue.end(), rejected.begin(), rejected.end());
}

// Works like SpreadStartSystems, but starts from the square root (16 sectors give 4), keeps at
// most one planet per star among the accepted and also orders by quality.
void classGalaxy::SpreadStartPlanets() {
    const int32_t perSector = GenerationTilesPerSector();
    int32_t spread = static_cast<int32_t>(std::pow(static_cast<double>(sectorsAcross), 0.5));
    startSpacing = spread;
    if (startPlanetQueue.empty()) {
        return;
    }
    std::deque<XRObject*> accepted{startPlanetQueue.front()};
    std::deque<XRObject*> rejected;
    startPlanetQueue.pop_front();
    int32_t acceptedCount = 1;
    while (spread >= 1 && !startPlanetQueue.empty()) {
        auto* planet = static_cast<classPlanet*>(startPlanetQueue.front());
        startPlanetQueue.pop_front();
        bool sameStar = false;
        bool close = false;
        int32_t farEnough = 0;
        for (const XRObject* other : accepted) {
            if (static_cast<const classPlanet*>(other)->GetStarId() == planet->GetStarId()) {
                sameStar = true;
                break;
            }
            // The scan goes on after a close neighbour, because a later entry may share the star,
            // and farEnough needs the full count.
            if (AreSectorsClose(planet, other, spread, perSector)) {
                close = true;
            } else {
                ++farEnough;
            }
        }
        if (sameStar) {
            // A second planet of an accepted planet's star leaves the queue for good.
        } else if (close) {
            // Planets far from at least four accepted ones go to the front, so they are tried
            // first in the next round.
            if (farEnough < 4) {
                rejected.push_back(planet);
            } else {
                rejected.push_front(planet);
            }
        } else {
            if (planet->GetQuality() >= 10) {
                accepted.push_front(planet);
            } else {
                accepted.push_back(planet);
            }
            ++acceptedCount;
        }
        if (startPlanetQueue.empty() && acceptedCount < kWantedStartSystems) {
            startPlanetQueue.swap(rejected);
            rejected.clear();
            --spread;
        }
    }
    // Planets still in rejected are not put back, so they leave this queue, though createdPlanets
    // still holds them. If the spread ran out instead, the last rejects are already in the queue
    // and follow the accepted ones.
    startPlanetQueue.insert(startPlanetQueue.begin(), accepted.begin(), accepted.end());
}

// Rebuilds both queues from the current state of the map. A star is listed only if at least one of
// its planets qualifies, meaning active, intact, uncolonised and of the minimum quality.
void classGalaxy::BuildAvailablePlanetLists(int32_t skipReserved, uint32_t minQuality, int32_t shuffle) {
    startStarQueue.clear();
    startPlanetQueue.clear();
    const int32_t count = std::min(starCount, kMaxStars);
    for (int32_t id = 0; id < count; ++id) {
        classStar* star = stars[static_cast<size_t>(id)];
        if (star == nullptr || star->IsDestroyed() || (skipReserved && IsStarReserved(star))) {
            continue;
        }
        bool any = false;
        for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
            classPlanet* planet = star->GetPlanet(slot);
            if (planet != nullptr && !planet->IsDestroyed() && planet->IsActive() && !planet->IsColonised() &&
                static_cast<uint32_t>(planet->GetQuality()) >= minQuality) {
                startPlanetQueue.push_back(planet);
                any = true;
            }
        }
        if (any) {
            startStarQueue.push_back(star);
        }
    }
    // The queues are shuffled separately, so equal positions don't belong together. Unshuffled,
    // planets stay in order of star id and orbit slot.
    if (shuffle) {
        ShuffleWithRuntimeRand(startStarQueue);
        ShuffleWithRuntimeRand(startPlanetQueue);
    }
}

// Returns null when no planet is available. A rebuild leaves out reserved stars and shuffles, so
// taking from the back is then a random pick.
classPlanet* classGalaxy::TakeAvailablePlanet(int32_t rebuild, uint32_t minQuality, int32_t scan) {
    if (rebuild) {
        BuildAvailablePlanetLists(1, minQuality, 1);
    }
    if (startPlanetQueue.empty()) {
        return nullptr;
    }
    // Scanning looks for a planet of quality 0. After a rebuild it can find one only if minQuality
    // was 0, since a higher minimum keeps such planets out of the queue.
    if (scan) {
        for (auto it = startPlanetQueue.begin(); it != startPlanetQueue.end(); ++it) {
            auto* planet = static_cast<classPlanet*>(*it);
            if (planet->GetQuality() == 0) {
                startPlanetQueue.erase(it);
                return planet;
            }
        }
        return static_cast<classPlanet*>(startPlanetQueue.back());
    }
    auto* planet = static_cast<classPlanet*>(startPlanetQueue.back());
    startPlanetQueue.pop_back();
    return planet;
}

// Rolls new values for the star's existing planets, which keep their ids, tiles and star. Empty
// orbit slots stay empty.
void classGalaxy::ResetStarSystem(classStar* star) {
    if (star == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kStarOrbitSlots; ++slot) {
        classPlanet* planet = star->GetPlanet(slot);
        if (planet == nullptr) {
            continue;
        }
        RollNewPlanet(planet);
        // Moon and ring are cleared before the satellite roll, which only ever adds one and would
        // otherwise leave the old one in place.
        planet->SetMoon(0, -1);
        planet->SetTextA("");
        planet->SetRing(0, -1);
        planet->SetTextB("");
        RollPlanetSatellite(planet, -1);
        // The surface is built again from the new values when next asked for.
        planet->ReleaseSurface();
        planet->ChooseDefaultFiles();
    }
    const int32_t id = star->GetId();
    // A star whose id has no entry in the name table keeps its current names.
    if (id >= 0 && id < kMaxStarNames) {
        star->RenameAll(starNames[static_cast<size_t>(id)].data());
    }
}
