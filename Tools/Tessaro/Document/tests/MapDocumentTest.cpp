// The map editor's objects and document: defaults, setter rules, the placement rules and limits,
// lookups, removal, and the randomizers over a seeded stream.
#include "MapDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {
// A document as the editor's frame makes it: style 2, 15 tiles a sector, the size of the index.
struct EditorMap {
    CXRMap map;
    // Index 0 gives 3 sectors of 15 tiles, so tiles 0 to 44 each way; index 6 gives 22 sectors, or
    // 330 tiles. The coordinates in the tests below rest on these sizes.
    explicit EditorMap(int32_t sizeIndex = 0) {
        map.SetMapStyle(2);
        map.SetTilesPerSector(15);
        map.SetMapSize(sizeIndex);
    }
};

TEST(MapObjects, DefaultsAndSetterRules) {
    CXRPlanet planet;
    EXPECT_EQ(planet.GetQuality(), 1);
    EXPECT_FLOAT_EQ(planet.GetSize(), 25.0f);
    EXPECT_FLOAT_EQ(planet.GetRotationSpeed(), 0.1f);
    EXPECT_EQ(planet.GetType(), 0);
    EXPECT_EQ(planet.GetOwner(), -1);
    EXPECT_EQ(planet.GetStar(), nullptr);
    EXPECT_EQ(planet.GetSatellite(), nullptr);
    EXPECT_EQ(planet.GetName(), "Unknown");
    CXRStar star;
    EXPECT_EQ(star.GetType(), 1);
    EXPECT_FLOAT_EQ(star.GetSize(), 75.0f);
    EXPECT_FLOAT_EQ(star.GetRotationSpeed(), 0.02f);
    EXPECT_FLOAT_EQ(star.GetPattern(), 0.2f);
    EXPECT_FLOAT_EQ(star.GetDensity(), 0.1f);
    EXPECT_EQ(star.GetName(), "");

    // An empty name does not become the default name. The first real name does, and a later one
    // changes only the shown name, so the generated "Star [0,0].[7,7]" survives the renaming to
    // "Vega".
    star.SetName("");
    EXPECT_EQ(star.GetDefaultName(), "");
    star.SetName("Star [0,0].[7,7]");
    star.SetName("Vega");
    EXPECT_EQ(star.GetName(), "Vega");
    EXPECT_EQ(star.GetDefaultName(), "Star [0,0].[7,7]");

    // A type out of range falls back to 0 instead of keeping the old one. Setting 3 first in each
    // round proves that the 0 is not left over from the round before.
    for (int32_t type : {7, -1}) {
        planet.SetType(3);
        planet.SetType(type);
        EXPECT_EQ(planet.GetType(), 0) << type;
    }
    // Unlike the type, a refused terrain offset leaves the last good value, here 5, in place.
    planet.SetTerrainTileOffset(5);
    for (int32_t offset : {12, -1}) {
        planet.SetTerrainTileOffset(offset);
        EXPECT_EQ(planet.GetTerrainTileOffset(), 5) << offset;
    }
    // These setters report the bad argument through their status and keep the value they had.
    EXPECT_EQ(planet.SetQuality(-1), E_MAP_INVALIDARG);
    EXPECT_EQ(planet.GetQuality(), 1);
    EXPECT_EQ(planet.SetStar(nullptr), E_MAP_INVALIDARG);
    EXPECT_EQ(star.SetType(7), E_MAP_INVALIDARG);
    EXPECT_EQ(star.GetType(), 1);
}

TEST(MapObjects, AStarHoldsFivePlanetsAndChecksTheirSpots) {
    CXRStar star;
    CXRPlanet planets[6];
    // The planets stand at columns 10, 12, 14, 16 and 18, two apart, so none touches its neighbour
    // and only the limit of five can refuse the sixth.
    for (int32_t i = 0; i < 5; ++i) {
        planets[i].SetPosition(10 + 2 * i, 10);
        ASSERT_EQ(star.AddPlanet(&planets[i]), 0);
        EXPECT_EQ(planets[i].GetStar(), &star);
    }
    EXPECT_EQ(star.AddPlanet(&planets[5]), E_MAP_STAR_FULL);
    EXPECT_EQ(star.GetPlanetCount(), 5);
    // A refused planet must not point at the star, or the two sides of the link would disagree.
    EXPECT_EQ(planets[5].GetStar(), nullptr);

    CXRStar lone;
    CXRPlanet planet;
    planet.SetPosition(20, 20);
    lone.AddPlanet(&planet);
    // The planet at (20,20) blocks its own tile and the eight around it, diagonals included. Two
    // columns or two rows away, as at (22,20) and (20,18), a spot is free again.
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            EXPECT_FALSE(lone.IsPlanetSpotFree(20 + dx, 20 + dy, 1));
        }
    }
    EXPECT_TRUE(lone.IsPlanetSpotFree(22, 20, 1));
    EXPECT_TRUE(lone.IsPlanetSpotFree(20, 18, 1));
}

TEST(MapObjects, ShipConfigurationPaths) {
    CXRShip ship;
    ship.SetShipStyle(2);
    ship.SetModel("Frigate");
    EXPECT_EQ(ship.GetShipCfgPath(), "./Data/ShipCfg/S2_Frigate.shipcfg");
    EXPECT_EQ(ship.GetVornOrielShipCfgPath(), "./VornOriel/Data/ShipCfg/S2_Frigate.shipcfg");
    EXPECT_EQ(ship.GetVelmoraShipCfgPath(), "./Velmora/Data/ShipCfg/S2_Frigate.shipcfg");
    // Once a path has been read, a new model alone does not change it. Setting the style builds it
    // again from the new style and the current model, so callers must set the model first and the
    // style last.
    ship.SetModel("Cruiser");
    EXPECT_EQ(ship.GetShipCfgPath(), "./Data/ShipCfg/S2_Frigate.shipcfg");
    ship.SetShipStyle(3);
    EXPECT_EQ(ship.GetShipCfgPath(), "./Data/ShipCfg/S3_Cruiser.shipcfg");
    // A model that names another folder, or one too long for the path, gives no path.
    for (const std::string& model :
         {std::string("../../etc/passwd"), std::string("a/b"), std::string("a\\b"), std::string(400, 'm')}) {
        // Model before style, so that the path is really rebuilt from the bad name and the empty
        // result is not just a stale value.
        ship.SetModel(model);
        ship.SetShipStyle(1);
        EXPECT_EQ(ship.GetShipCfgPath(), "") << model.substr(0, 20);
    }
}

TEST(MapDocument, SizesAndTheEdgeBand) {
    EditorMap editor(6);
    EXPECT_EQ(editor.map.GetWidth(), 22);
    EXPECT_EQ(editor.map.GetTileColumns(), 330);
    EXPECT_EQ(editor.map.GetTileRows(), 330);
    // An index outside 0 to 6 is ignored and the map keeps its size; 7 is the first one too high.
    editor.map.SetMapSize(7);
    editor.map.SetMapSize(-1);
    EXPECT_EQ(editor.map.GetSizeIndex(), 6);
    EXPECT_EQ(editor.map.GetWidth(), 22);

    EditorMap small;
    CXRMap& map = small.map;
    // With the flag set, the three outermost tiles on each side are refused: 0 to 2 and 42 to 44
    // of 45. Without it the same tiles are accepted. Tile 3 is the first one inside the band.
    for (int32_t edge : {0, 1, 2, 42, 43, 44}) {
        EXPECT_EQ(map.CanPlaceAt(edge, 20, true), E_MAP_NEAR_EDGE) << edge;
        EXPECT_EQ(map.CanPlaceAt(20, edge, true), E_MAP_NEAR_EDGE) << edge;
        EXPECT_EQ(map.CanPlaceAt(edge, 20, false), 0) << edge;
    }
    EXPECT_EQ(map.CanPlaceAt(3, 3, true), 0);
    // Tile 45 is one past the last. A tile off the map gives the argument error whether or not the
    // edge band is checked, so it is not mistaken for a tile near the edge.
    EXPECT_EQ(map.CanPlaceAt(45, 20, true), E_MAP_INVALIDARG);
    EXPECT_EQ(map.CanPlaceAt(20, -1, false), E_MAP_INVALIDARG);
    EXPECT_EQ(map.SetDimensions(0, 5), E_MAP_INVALIDARG);
    EXPECT_EQ(map.SetDimensions(5, 100000), E_MAP_INVALIDARG);
    // Both refused calls leave the old size of 3 sectors standing.
    EXPECT_EQ(map.GetWidth(), 3);
}

TEST(MapDocument, StarSpacingPlanetsNearTheirStarAndTakenTiles) {
    EditorMap editor;
    CXRMap& map = editor.map;
    CXRStar* star = nullptr;
    ASSERT_EQ(map.PlaceStar(10, 10, &star), 0);
    EXPECT_TRUE(map.IsTileReserved(10, 10));
    // The offset (3,6) is the root of 45, about 6.7 tiles, and is too close; the star at (17,10)
    // is exactly 7 away and is accepted. So 7 itself is allowed.
    EXPECT_EQ(map.PlaceStar(13, 16), E_MAP_STAR_TOO_CLOSE); // 6.7 tiles
    EXPECT_EQ(map.GetStarCount(), 1);
    EXPECT_EQ(map.PlaceStar(17, 10), 0);

    CXRPlanet* planet = nullptr;
    ASSERT_EQ(map.AddPlanet(10, 13, &planet), 0);
    EXPECT_EQ(planet->GetStar(), star);
    EXPECT_EQ(star->GetPlanetCount(), 1);
    // The planet at (10,13) was 3 tiles from its star and found it; here the offset (3,3) is
    // already too far for any star to take the planet.
    EXPECT_EQ(map.AddPlanet(7, 7), E_MAP_NO_STAR); // 4.2 tiles
    // The star is near enough, about 2.2 tiles away, but the tile touches the planet at (10,13)
    // diagonally, so the adjacency rule is the one that refuses.
    EXPECT_EQ(map.AddPlanet(11, 12), E_MAP_PLANET_ADJACENT);
    EXPECT_EQ(map.GetPlanetCount(), 1);

    // Three ways a tile becomes taken are tried against each kind of object: by a star, by a
    // planet and by a direct reservation.
    map.ReserveTiles(30, 30, 0);
    const struct { int32_t x, y; } taken[] = {{10, 10}, {10, 13}, {30, 30}};
    for (const auto& tile : taken) {
        EXPECT_EQ(map.AddShip(tile.x, tile.y), E_MAP_TILE_TAKEN);
        EXPECT_EQ(map.AddResource(tile.x, tile.y), E_MAP_TILE_TAKEN);
        EXPECT_EQ(map.AddAscensionCrystal(tile.x, tile.y), E_MAP_TILE_TAKEN);
        EXPECT_EQ(map.AddAsteroidField(tile.x, tile.y), E_MAP_TILE_TAKEN);
    }
    // A refusal must leave no object behind, so all four counts are still zero.
    EXPECT_EQ(
        map.GetShipCount() + map.GetResourceCount() + map.GetAscensionCrystalCount() + map.GetAsteroidFieldCount(), 0);
}

TEST(MapDocument, PerKindLimits) {
    EditorMap editor(6);
    CXRMap& map = editor.map;
    int32_t x = 3;
    int32_t y = 3;
    // Walks the tiles row by row through columns 3 to 325, clear of the edge band of the 330-tile
    // map. The 605 objects need two rows of 323 tiles, so no tile is offered twice to a successful
    // call.
    auto next = [&] {
        if (++x >= 326) {
            x = 3;
            ++y;
        }
    };
    for (int32_t i = 0; i < 5; ++i, next()) {
        ASSERT_EQ(map.AddAscensionCrystal(x, y), 0);
    }
    // The walk does not advance after a refusal, so the first resource goes on the very tile
    // refused here. That works only if a refused crystal leaves the tile unreserved.
    EXPECT_EQ(map.AddAscensionCrystal(x, y), E_MAP_TOO_MANY_CRYSTALS);
    for (int32_t i = 0; i < 100; ++i, next()) {
        ASSERT_EQ(map.AddResource(x, y), 0);
    }
    EXPECT_EQ(map.AddResource(x, y), E_MAP_TOO_MANY_RESOURCES);
    for (int32_t i = 0; i < 500; ++i, next()) {
        ASSERT_EQ(map.AddAsteroidField(x, y), 0);
    }
    EXPECT_EQ(map.AddAsteroidField(x, y), E_MAP_TOO_MANY_ASTEROID_FIELDS);
    EXPECT_EQ(map.GetAsteroidFieldCount(), 500);
    EXPECT_FALSE(map.IsTileReserved(x, y));
}

TEST(MapDocument, HomeworldsAndRemoval) {
    EditorMap editor;
    CXRMap& map = editor.map;
    CXRStar* star = nullptr;
    ASSERT_EQ(map.PlaceStar(10, 10, &star), 0);
    CXRPlanet* planet = nullptr;
    ASSERT_EQ(map.AddPlanet(10, 12, &planet), 0);
    planet->SetOwner(2);
    EXPECT_EQ(map.SetHomeworld(2, planet), 0);
    // A planet is the homeworld of one slot at most: giving it to slot 13 empties slot 2, and
    // giving it to slot 5 empties slot 13.
    EXPECT_EQ(map.SetHomeworld(13, planet), 0);
    EXPECT_EQ(map.GetHomeworld(2), nullptr);
    EXPECT_EQ(map.SetHomeworld(5, planet), 0);
    EXPECT_EQ(map.GetHomeworld(13), nullptr) << "slot 13 is cleared too";
    EXPECT_EQ(map.GetHomeworld(5), planet);
    // The slots run from 0 to 13, one for each race. Setting outside that range fails, while
    // reading outside it gives null.
    EXPECT_EQ(map.SetHomeworld(14, planet), E_MAP_FAIL);
    EXPECT_EQ(map.SetHomeworld(-1, planet), E_MAP_FAIL);
    EXPECT_EQ(map.GetHomeworld(14), nullptr);

    auto moon = std::make_unique<CXRSatellite>();
    // The back link is set before the move, because the local pointer is empty once the planet has
    // taken the satellite over.
    moon->SetPlanet(planet);
    planet->SetSatellite(std::move(moon));
    // Removing a planet has to undo every reference to it: its homeworld slot, its place in the
    // star's list and its reserved tile. A slot left behind would still name a removed planet.
    EXPECT_EQ(map.RemovePlanet(planet), 0);
    EXPECT_EQ(map.GetHomeworld(5), nullptr);
    EXPECT_EQ(star->GetPlanetCount(), 0);
    EXPECT_FALSE(map.IsTileReserved(10, 12));
    EXPECT_EQ(map.RemovePlanet(nullptr), E_MAP_INVALIDARG);

    // A star takes its asteroid fields with it and frees their tiles; its planets forget it.
    CXRPlanet* second = nullptr;
    ASSERT_EQ(map.AddPlanet(12, 10, &second), 0);
    CXRAsteroidField* field = nullptr;
    ASSERT_EQ(map.AddAsteroidField(20, 20, &field), 0);
    star->AddAsteroidField(field);
    ASSERT_EQ(map.RemoveStar(star), 0);
    EXPECT_EQ(map.GetAsteroidFieldCount(), 0);
    EXPECT_FALSE(map.IsTileReserved(20, 20));
    EXPECT_FALSE(map.IsTileReserved(10, 10));
    EXPECT_EQ(second->GetStar(), nullptr);
    // Placing a ship on the field's old tile shows that it is usable again, beyond what the
    // reservation flag says.
    EXPECT_EQ(map.AddShip(20, 20), 0);

    // Clear also forgets the homeworlds.
    map.SetHomeworld(0, second);
    EXPECT_EQ(map.Clear(), 0);
    EXPECT_EQ(map.GetHomeworld(0), nullptr);
    EXPECT_EQ(map.GetPlanetCount() + map.GetShipCount(), 0);
    // A document that was never given a size has nothing to clear and says so with its own code.
    CXRMap fresh;
    EXPECT_EQ(fresh.Clear(), E_MAP_NO_MAP);
}

TEST(MapDocument, NearestStarPrefersTheShorterWayAndMatchesTheTileScan) {
    EditorMap editor(2);
    CXRMap& map = editor.map;
    CXRStar* east = nullptr;
    CXRStar* north = nullptr;
    // From (30,30) this star is 2 tiles away and the northern one 7, both within the reach of 12.
    // From (60,60) both are more than 40 away, so the result is null.
    ASSERT_EQ(map.PlaceStar(32, 30, &east), 0);
    ASSERT_EQ(map.PlaceStar(30, 23, &north), 0);
    EXPECT_EQ(map.FindNearestStar(30, 30, 12), east);
    EXPECT_EQ(map.FindNearestStarByTiles(30, 30, 12), east);
    EXPECT_EQ(map.FindNearestStar(60, 60, 12), nullptr);
    // Equal distances: the lower column, then the lower row.
    ASSERT_EQ(map.PlaceStar(40, 40, nullptr), 0);
    ASSERT_EQ(map.PlaceStar(50, 40, nullptr), 0);
    ASSERT_EQ(map.PlaceStar(45, 47, nullptr), 0);
    ASSERT_EQ(map.PlaceStar(45, 33, nullptr), 0);
    // The sampled grid includes (45,40), which is 5 tiles from both (40,40) and (50,40), so the
    // tie rule is exercised. Both searches must return the same star there, not merely one at the
    // same distance.
    for (int32_t x = 0; x < map.GetTileColumns(); x += 3) {
        for (int32_t y = 0; y < map.GetTileRows(); y += 2) {
            ASSERT_EQ(map.FindNearestStar(x, y, 12), map.FindNearestStarByTiles(x, y, 12)) << x << "," << y;
        }
    }
}

TEST(MapRandomizer, StarsFollowTheRulesAndTheTargets) {
    const int32_t targets[] = {14, 21, 28, 52, 88, 149, 194};
    for (int32_t index = 0; index < 7; ++index) {
        EditorMap editor(index);
        CXRMap& map = editor.map;
        map.GetRandom().Seed(static_cast<uint32_t>(11 + index));
        ASSERT_EQ(map.RandomizeStars(1), 0);
        // The target is a ceiling, not a promise, since draws can be refused by the spacing rules.
        // The lower bound uses whole division: for a target of 14 it is 4, so at least 5 stars are
        // needed.
        EXPECT_LE(map.GetStarCount(), targets[index]) << index;
        EXPECT_GT(map.GetStarCount(), targets[index] / 3) << index;
        std::map<std::pair<int32_t, int32_t>, int32_t> perSector;
        for (const auto& star : map.GetStars()) {
            const int32_t sx = star->GetX() / 15;
            const int32_t sy = star->GetY() / 15;
            const int32_t ox = star->GetX() % 15;
            const int32_t oy = star->GetY() % 15;
            // Offsets 2 to 12 of 0 to 14 keep two tiles free at each side of a sector. Stars in
            // neighbouring sectors can still come as near as 5 columns, so the distance check
            // below has to cover the whole map.
            EXPECT_GE(ox, 2);
            EXPECT_LE(ox, 12);
            EXPECT_GE(oy, 2);
            EXPECT_LE(oy, 12);
            char name[64];
            // A star's second pair counts within its sector: tile (20,33) gives "Star
            // [1,2].[5,3]".
            std::snprintf(name, sizeof name, "Star [%d,%d].[%d,%d]", sx, sy, ox, oy);
            EXPECT_EQ(star->GetName(), name);
            EXPECT_LE(++perSector[std::make_pair(sx, sy)], 5);
            for (const auto& other : map.GetStars()) {
                if (other != star) {
                    const double dx = other->GetX() - star->GetX();
                    const double dy = other->GetY() - star->GetY();
                    // The distance is cut to a whole number before the comparison, so 6.7 counts
                    // as 6 and fails, while 7.3 counts as 7 and passes.
                    EXPECT_GE(static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)), 7);
                }
            }
        }
    }
}

TEST(MapRandomizer, TheSameSeedGivesTheSameMap) {
    // Builds a whole map from one seed and flattens it to a list in creation order, so a
    // difference in names, star types, planet qualities or order shows up as unequal lists.
    auto make = [](uint32_t seed) {
        EditorMap editor(3);
        editor.map.GetRandom().Seed(seed);
        editor.map.RandomizeStars(1);
        editor.map.RandomizePlanets(30);
        editor.map.RandomizeResources();
        std::vector<std::string> names;
        for (const auto& star : editor.map.GetStars()) {
            names.push_back(star->GetName() + "/" + std::to_string(star->GetType()));
        }
        for (const auto& planet : editor.map.GetPlanets()) {
            names.push_back(planet->GetName() + "/" + std::to_string(planet->GetQuality()));
        }
        for (const auto& resource : editor.map.GetResources()) {
            names.push_back(resource->GetName());
        }
        return names;
    };
    EXPECT_EQ(make(5), make(5));
    EXPECT_NE(make(5), make(6));
}

TEST(MapRandomizer, PlanetsAndResources) {
    EditorMap editor(3);
    CXRMap& map = editor.map;
    map.GetRandom().Seed(1234);
    map.RandomizeStars(1);
    const int32_t stars = map.GetStarCount();
    ASSERT_GT(stars, 0);
    map.RandomizePlanets(60);
    EXPECT_GT(map.GetPlanetCount(), 0);
    // The bound is four per star over the whole map, while a single star may hold up to five, as
    // checked below.
    EXPECT_LE(map.GetPlanetCount(), 4 * stars);
    int32_t satellites = 0;
    for (const auto& planet : map.GetPlanets()) {
        ASSERT_NE(planet->GetStar(), nullptr);
        EXPECT_LE(planet->GetStar()->GetPlanetCount(), 5);
        // With richness 60 the second draw never gives quality 1 to 10 of its own.
        EXPECT_GE(planet->GetQuality(), 1);
        // Quality 15 and above is found only at stars of type 4.
        if (planet->GetQuality() >= 15) {
            EXPECT_EQ(planet->GetStar()->GetType(), 4);
        }
        if (const CXRSatellite* satellite = planet->GetSatellite()) {
            ++satellites;
            // A generated satellite is a third of the default planet size of 25, about 8.33.
            EXPECT_FLOAT_EQ(satellite->GetSatelliteSize(), 25.0f * 0.33333334f);
            EXPECT_FLOAT_EQ(satellite->GetOrbit(), 50.0f);
            EXPECT_FLOAT_EQ(satellite->GetOrbitSpeed(), 0.2f);
        }
    }
    EXPECT_GT(satellites, 0);
    // Planets again onto full stars: the passes stop instead of drawing stars for ever.
    for (int32_t i = 0; i < 4; ++i) {
        map.RandomizePlanets(0);
    }
    for (const auto& star : map.GetStars()) {
        EXPECT_LE(star->GetPlanetCount(), 5);
    }

    map.RandomizeResources();
    EXPECT_LE(map.GetResourceCount(), 30);
    EXPECT_GT(map.GetResourceCount(), 0);
    std::set<std::pair<int32_t, int32_t>> tiles;
    for (const auto& resource : map.GetResources()) {
        EXPECT_GE(resource->GetType(), 1);
        EXPECT_LE(resource->GetType(), 5);
        // The insertion reports false for a tile already in the set, so two resources on one tile
        // fail here.
        EXPECT_TRUE(tiles.insert({resource->GetX(), resource->GetY()}).second);
        char name[64];
        // Unlike a star's name, the second pair holds the tile on the whole map: (20,33) gives
        // "Resource [1,2].[20,33]".
        std::snprintf(name, sizeof name, "Resource [%d,%d].[%d,%d]", resource->GetX() / 15, resource->GetY() / 15,
                      resource->GetX(), resource->GetY());
        EXPECT_EQ(resource->GetName(), name);
    }
}

TEST(MapRandomizer, OddMapsEndAndNarrowMapsAreRefused) {
    CXRMap narrow;
    narrow.SetMapStyle(2);
    narrow.SetTilesPerSector(15);
    ASSERT_EQ(narrow.SetDimensions(2, 2), 0);
    // Two sectors each way are too few: the call is refused before any star is placed, whereas the
    // 3-sector map of index 0 works.
    EXPECT_EQ(narrow.RandomizeStars(1), E_MAP_INVALIDARG);
    EXPECT_EQ(narrow.GetStarCount(), 0);

    // Wider than high: sectors below the map's rows have no room and are dropped.
    CXRMap wide;
    wide.SetMapStyle(2);
    wide.SetTilesPerSector(15);
    ASSERT_EQ(wide.SetDimensions(10, 6), 0);
    wide.GetRandom().Seed(3);
    EXPECT_EQ(wide.RandomizeStars(1), 0);
    EXPECT_GT(wide.GetStarCount(), 0);
    for (const auto& star : wide.GetStars()) {
        // Six sectors of 15 tiles make rows 0 to 89, although the columns run to 149. A star drawn
        // by the width alone could land below the last row.
        EXPECT_LT(star->GetY(), 6 * 15);
    }
    // A full map: the passes end even though no tile takes a star.
    EditorMap full;
    // Reserves all 45 by 45 tiles, so every spot the randomizer tries is refused and it must stop
    // by itself.
    for (int32_t x = 0; x < 45; ++x) {
        for (int32_t y = 0; y < 45; ++y) {
            full.map.ReserveTiles(x, y, 0);
        }
    }
    full.map.RandomizeResources();
    EXPECT_EQ(full.map.GetResourceCount(), 0);
}
} // namespace

namespace {
// The draw order pinned: one seeded stream gives these counts and this first star. A change in
// the order or number of draws moves them.
TEST(MapRandomizer, CountsOverASeededStream) {
    EditorMap editor(0);
    CXRMap& map = editor.map;
    map.GetRandom().Seed(1);
    map.RandomizeStars(1);
    map.RandomizePlanets(30);
    map.RandomizeResources();
    // Stops the test here if there are no stars, because reading the first element of an empty
    // list is undefined.
    ASSERT_GT(map.GetStarCount(), 0);
    const CXRStar& first = *map.GetStars()[0];
    EXPECT_EQ(map.GetStarCount(), 9);
    EXPECT_EQ(map.GetPlanetCount(), 15);
    EXPECT_EQ(map.GetResourceCount(), 11);
    // Sector (1,2) with offset (9,9) is tile (24,39), so the name pins the star's position as
    // well.
    EXPECT_EQ(first.GetName(), "Star [1,2].[9,9]");
    EXPECT_EQ(first.GetType(), 6);
    // The pattern, density, rotation speed and size all differ from a new star's 0.2, 0.1, 0.02
    // and 75, which shows that the randomizer sets them.
    EXPECT_FLOAT_EQ(first.GetPattern(), 96.0f);
    EXPECT_FLOAT_EQ(first.GetDensity(), 26.0f);
    EXPECT_FLOAT_EQ(first.GetRotationSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(first.GetSize(), 52.0f);
}
} // namespace
