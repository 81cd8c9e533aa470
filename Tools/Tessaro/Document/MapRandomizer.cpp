// Random placement of stars, planets and resources over the document, through its placement
// operations, drawing from the editor's stream in a fixed order. Every loop that waits for an
// accepted draw is bounded: when the bound is reached the pass places nothing.
#include "MapDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Draws of one tile or one star before a pass gives up.
constexpr int32_t kRandomTileAttempts = 1000;
// A sector draw often hits an unmarked sector, which costs one of these draws too.
constexpr int32_t kRandomSectorAttempts = 100000;
constexpr int32_t kRandomPlanetPassAttempts = 100;
constexpr int32_t kRandomResourceAttempts = 100;

// The kind and two pairs, such as "Star [2,3].[7,4]". The first pair is the sector; stars pass the
// tile inside the sector as the second, planets and resources the tile on the whole map.
std::string RandomObjectName(const char* kind, int32_t a, int32_t b, int32_t c, int32_t d) {
    char name[96];
    std::snprintf(name, sizeof name, "%s [%d,%d].[%d,%d]", kind, a, b, c, d);
    return name;
}

// PowerFloor(17.0, 0.65f) is 6, from about 6.3.
int32_t PowerFloor(double base, float exponent) {
    return static_cast<int32_t>(std::floor(std::pow(base, static_cast<double>(exponent))));
}
} // namespace

// Tries the tiles that the star draw can reach, leaving two tiles free at each sector edge: with
// 15 tiles per sector the offsets run from 2 to 12. One tile that can be placed on and is far
// enough from the existing stars is enough.
bool CXRMap::SectorHasRoomForStar(int32_t sx, int32_t sy) const {
    const int32_t t = m_tilesPerSector;
    for (int32_t oy = 2; oy <= t - 3; ++oy) {
        for (int32_t ox = 2; ox <= t - 3; ++ox) {
            const int32_t x = sx * t + ox;
            const int32_t y = sy * t + oy;
            if (CanPlaceAt(x, y, true) != 0) {
                continue;
            }
            bool farEnough = true;
            for (const auto& star : m_stars) {
                const double dx = static_cast<double>(star->GetX()) - x;
                const double dy = static_cast<double>(star->GetY()) - y;
                // The distance is cut to a whole number before the comparison, so 3.9 counts as 3.
                if (static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) < kMinStarDistance) {
                    farEnough = false;
                    break;
                }
            }
            if (farEnough) {
                return true;
            }
        }
    }
    return false;
}

// Marks sectors in random crosses, then in each pass picks a marked sector with room, draws a tile
// in it and places one star. A pass that finds nothing is skipped, so the answer 0 does not
// promise the target number of stars.
int32_t CXRMap::RandomizeStars(int32_t density) {
    const int32_t w = m_width;
    const int32_t t = m_tilesPerSector;
    // The cluster draws need inner columns and rows, and the tile draws room inside a sector.
    if (w < 3 || m_height < 1 || t < 5) {
        return E_MAP_INVALIDARG;
    }
    const int32_t n = w * m_height;
    const float p = static_cast<float>(std::pow(static_cast<double>(n), static_cast<double>(0.65f)));
    // A map of 4 by 4 sectors has n = 16 and p of about 6.06, which makes a target of 21 stars,
    // before the limit of kMaxStars - 1.
    const int32_t target = std::min(static_cast<int32_t>(std::floor(3.5 * static_cast<double>(p))), kMaxStars - 1);

    std::vector<uint8_t> flags(static_cast<size_t>(w) * static_cast<size_t>(w), 0);
    std::vector<int32_t> counts(flags.size(), 0);
    // Both c and r must lie in 0 to w - 1, or the index leaves the arrays or lands in another
    // column.
    auto cell = [w](int32_t c, int32_t r) {
        return static_cast<size_t>(c) * static_cast<size_t>(w) + static_cast<size_t>(r);
    };

    // With n = 16 density 1 gives 6 crosses, density 0 gives 4 and another value 10. Crosses may
    // overlap, so fewer sectors can end up marked than five per cross.
    int32_t clusters = 0;
    if (density == 1) {
        clusters = PowerFloor(n + 1.0, 0.65f);
    } else if (density == 0) {
        clusters = PowerFloor(n + 1.0, 0.53f);
    } else {
        clusters = static_cast<int32_t>(std::floor(static_cast<double>(n) * static_cast<double>(0.6666667f)));
    }
    for (int32_t i = 0; i < clusters; ++i) {
        // Centres lie in 1 to w - 2, so the four arms stay inside the grid. The check for w < 3
        // above also keeps this divisor from being 0.
        const int32_t c = Rand() % (w - 2) + 1;
        const int32_t r = Rand() % (w - 2) + 1;
        flags[cell(c, r)] = 1;
        flags[cell(c + 1, r)] = 1;
        flags[cell(c, r + 1)] = 1;
        flags[cell(c - 1, r)] = 1;
        flags[cell(c, r - 1)] = 1;
    }
    // The crosses cannot reach the corners, as their arms extend in one direction at a time from
    // an inner centre. The corners are marked here, with four more cells near them.
    for (auto [c, r] : {std::pair{0, 0}, std::pair{0, w - 1}, std::pair{w - 1, 0}, std::pair{w - 1, w - 1},
                        std::pair{0, 1}, std::pair{1, w - 2}, std::pair{w - 2, 1}, std::pair{w - 2, w - 1}}) {
        flags[cell(c, r)] = 1;
    }
    // Counts marked sectors, not marks, and must fall by one whenever a flag is cleared, because
    // the loops below stop at 0.
    int32_t candidates = static_cast<int32_t>(std::count(flags.begin(), flags.end(), uint8_t{1}));

    ClearReservedTiles();
    for (int32_t pass = 0; pass < target && candidates > 0; ++pass) {
        int32_t sx = 0;
        int32_t sy = 0;
        bool picked = false;
        for (int32_t draw = 0; draw < kRandomSectorAttempts && candidates > 0; ++draw) {
            sx = Rand() % w;
            sy = Rand() % w;
            if (flags[cell(sx, sy)] != 0) {
                // A marked sector that holds five stars or has no room left is unmarked for good,
                // so later passes do not test it again.
                if (counts[cell(sx, sy)] == 5 || !SectorHasRoomForStar(sx, sy)) {
                    flags[cell(sx, sy)] = 0;
                    --candidates;
                }
            }
            if (flags[cell(sx, sy)] != 0) {
                picked = true;
                break;
            }
        }
        // The draws ran out while marked sectors remain, so the next pass tries again. If the last
        // marked sector was just dropped, the pass goes on with it, and the count test below skips
        // it when it is full.
        if (!picked && candidates > 0) {
            continue;
        }
        if (counts[cell(sx, sy)] > 4) {
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        bool accepted = false;
        for (int32_t attempt = 0; attempt < kRandomTileAttempts; ++attempt) {
            // Sector 2 with 15 tiles per sector gives columns 32 to 42, the same range that
            // SectorHasRoomForStar searches.
            x = sx * t + Rand() % (t - 4) + 2;
            y = sy * t + Rand() % (t - 4) + 2;
            if (CanPlaceAt(x, y, true) == 0) {
                accepted = true;
                break;
            }
        }
        if (!accepted) {
            continue;
        }
        ++counts[cell(sx, sy)];
        const int32_t type = Rand() % 7;
        // These two results are not used, but the draws move the stream on; without them the
        // values drawn afterwards would change for the same seed.
        Rand();
        Rand();
        const int32_t pattern = Rand() % 99 + 1;
        const int32_t starDensity = Rand() % 99 + 1;
        const int32_t rotation = Rand() % 20;
        const int32_t size = Rand() % 50 + 25;
        CXRStar* star = nullptr;
        // The look of the star is drawn before this call, so a refused star uses as many draws as
        // a placed one. It also stays counted in its sector.
        if (PlaceStar(x, y, &star) != 0) {
            continue;
        }
        star->SetName(RandomObjectName("Star", sx, sy, x - sx * t, y - sy * t));
        star->SetType(type);
        star->SetPattern(static_cast<float>(pattern));
        star->SetDensity(static_cast<float>(starDensity));
        star->SetRotationSpeed(static_cast<float>(rotation));
        star->SetSize(static_cast<float>(size));
    }
    return 0;
}

// Makes up to four passes per star, each adding at most one planet to a random star with room. The
// limit of 60 keeps the divisor 65 - richness at 5 or more.
int32_t CXRMap::RandomizePlanets(int32_t richness) {
    if (richness < 0 || richness > 60) {
        return E_MAP_INVALIDARG;
    }
    const int32_t starCount = GetStarCount();
    const int32_t t = m_tilesPerSector;
    if (starCount == 0 || t < 1) {
        return 0;
    }
    for (int32_t pass = 0; pass < 4 * starCount; ++pass) {
        // The star draw below repeats until it hits a star with room and has no bound of its own,
        // so at least one such star must exist. That holds through the attempts of a pass, which
        // ends at its first AddPlanet call.
        const bool anyRoom = std::any_of(m_stars.begin(), m_stars.end(), [](const auto& star) {
            return star->GetPlanetCount() < CXRStar::kMaxPlanets;
        });
        if (!anyRoom) {
            break;
        }
        // A pass whose tile leaves the star's sector in both directions is drawn again.
        for (int32_t attempt = 0; attempt < kRandomPlanetPassAttempts; ++attempt) {
            // This first quality, 1 to 20, stands when none of the branches replaces it. At
            // richness 0 the first branch takes 52 of 65 draws and gives 1 to 10; from richness 52
            // on it is not taken, which leaves 26, 12 to 16 or the first draw.
            int32_t quality = Rand() % 20 + 1;
            if (Rand() % (65 - richness) > 12) {
                quality = Rand() % 10 + 1;
            } else if (Rand() % 200 == 1) {
                quality = 26;
            } else if (Rand() % 10 > 2) {
                quality = Rand() % 5 + 12;
            }
            CXRStar* star = nullptr;
            do {
                star = m_stars[static_cast<size_t>(Rand() % starCount)].get();
            } while (star->GetPlanetCount() >= CXRStar::kMaxPlanets);
            const int32_t sx = star->GetX() / t;
            const int32_t sy = star->GetY() / t;
            const int32_t x = star->GetX() + Rand() % 9 - 4;
            const int32_t y = star->GetY() + Rand() % 9 - 4;
            // With 15 tiles per sector and a star at (16,16), the tile (14,13) is drawn again,
            // while (14,18) left in one direction and goes on to AddPlanet.
            if (x / t != sx && y / t != sy) {
                continue;
            }
            CXRPlanet* planet = nullptr;
            // A refused tile ends the pass without a planet; it is not drawn again.
            if (AddPlanet(x, y, &planet) == 0) {
                planet->SetName(RandomObjectName("Planet", sx, sy, x, y));
                planet->SetQuality(quality);
                planet->SetType(Rand() % 7);
                // A planet of quality 15 or more recolours its star, whatever type the star had.
                if (quality >= 15) {
                    star->SetType(4);
                }
                // One planet in three gets a satellite, scaled from the planet: size 25 gives a
                // satellite of about 8.3 on an orbit of 50.
                if (Rand() % 3 == 0) {
                    auto satellite = std::make_unique<CXRSatellite>();
                    satellite->SetSatelliteKind(Rand() % 2 != 0 ? CXRSatellite::kMoon : CXRSatellite::kRing);
                    satellite->SetSatelliteSize(planet->GetSize() * 0.33333334f);
                    satellite->SetOrbit(planet->GetSize() * 2.0f);
                    satellite->SetOrbitSpeed(planet->GetRotationSpeed() * 2.0f);
                    satellite->SetPlanet(planet);
                    satellite->SetMap(this);
                    satellite->SetTilt1(static_cast<float>(Rand() % 11) * 0.01f);
                    satellite->SetTilt2(static_cast<float>(Rand() % 11) * 0.01f);
                    planet->SetSatellite(std::move(satellite));
                }
            }
            break;
        }
    }
    return 0;
}

// Each pass places up to one resource of each type 1 to 5. One sector gives 3 / 5 = 0 passes, four
// give 8 / 5 = 1, and the limit of 30 allows at most 6.
int32_t CXRMap::RandomizeResources() {
    const int32_t columns = GetTileColumns();
    const int32_t rows = GetTileRows();
    if (columns < 1 || rows < 1) {
        return 0;
    }
    const int32_t n = m_width * m_height;
    const int32_t passes = std::min(static_cast<int32_t>(1.5 * n + 2.0), 30) / 5;
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t type = 1; type <= 5; ++type) {
            for (int32_t attempt = 0; attempt < kRandomResourceAttempts; ++attempt) {
                const int32_t x = Rand() % columns;
                const int32_t y = Rand() % rows;
                // An occupied tile is drawn again; a free tile ends the attempts for this type
                // even when AddResource refuses it.
                if (FindPlanetAt(x, y) != nullptr || FindResourceAt(x, y) != nullptr || FindStarAt(x, y) != nullptr ||
                    FindShipAt(x, y) != nullptr) {
                    continue;
                }
                CXRResource* resource = nullptr;
                if (AddResource(x, y, &resource) == 0) {
                    resource->SetName(RandomObjectName("Resource", x / m_tilesPerSector, y / m_tilesPerSector, x, y));
                    resource->SetType(type);
                }
                break;
            }
        }
    }
    return 0;
}
