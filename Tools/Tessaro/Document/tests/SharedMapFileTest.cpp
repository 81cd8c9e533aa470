// The custom map file both ways between the editor and the game: a map the editor writes is read
// by the game's reader to the same objects, and a map the game writes loads into the editor.
#include "MapDocument.h"
#include "MapSerializer.h"
#include "SaveGameTestSupport.h"

#include "Galaxy/Star.h"
#include "Platform/Os/Paths.h"
#include "Saves/CustomMapFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {
class SharedMapFileTest : public SaveGameTest {};

// Saves a generated map with the editor's serializer, reads the file back with ReadCustomMapFile
// and compares the two. Stars and planets are compared index by index, so the file has to keep
// their order as well as their values.
TEST_F(SharedMapFileTest, TheGameReadsTheEditorsMap) {
    CXRMap map;
    map.SetMapStyle(2);
    map.SetTilesPerSector(15);
    map.SetMapSize(3);
    // Angle brackets and the ampersand are characters that markup formats reserve, so comparing
    // the title below also covers how both sides carry special characters.
    map.SetTitle("Shared <1> & more");
    // Seeding comes before the randomizing calls, so that what they draw from this generator is
    // the same on each run.
    map.GetRandom().Seed(21);
    map.RandomizeStars(1);
    map.RandomizePlanets(15);
    map.RandomizeResources();
    int32_t slot = 0;
    // Gives the first planets of quality above 8 to slots 0 to 5, one each. Even slots also take
    // theirs as homeworld, so slot 0 has one and slot 1 owns a planet without one, and the
    // homeworld flag is checked both ways.
    for (const auto& planet : map.GetPlanets()) {
        if (slot < 6 && planet->GetQuality() > 8) {
            planet->SetOwner(slot);
            if (slot % 2 == 0) {
                map.SetHomeworld(slot, planet.get());
            }
            ++slot;
        }
    }
    // Three owners are the least that is useful: slots 0 and 2 with homeworlds and slot 1 without.
    ASSERT_GT(slot, 2);
    const std::string path = folder.File("Shared.XR2Map");
    // The editor's Save and Load answer 1 on success, whereas the game's SaveCustomMap in the next
    // test answers 0.
    ASSERT_EQ(CXRMapSerializer().Save(map, path), 1);

    CustomMapDocument read;
    ASSERT_TRUE(ReadCustomMapFile(path, read));
    EXPECT_EQ(read.info.title, "Shared <1> & more");
    EXPECT_EQ(read.info.sizeIndex, 3);
    EXPECT_EQ(CustomMapRaceIndex(read.races[0]), 0);
    EXPECT_EQ(CustomMapRaceIndex(read.races[13]), 13);
    // The count is asserted, not just expected, because the loop indexes both lists with the same
    // i.
    ASSERT_EQ(read.stars.size(), map.GetStars().size());
    for (size_t i = 0; i < read.stars.size(); ++i) {
        const CXRStar& star = *map.GetStars()[i];
        EXPECT_EQ(read.stars[i].name, star.GetName());
        EXPECT_EQ(read.stars[i].x, star.GetX());
        EXPECT_EQ(read.stars[i].y, star.GetY());
        EXPECT_EQ(read.stars[i].type, star.GetType());
        EXPECT_FLOAT_EQ(read.stars[i].size, star.GetSize());
    }
    ASSERT_EQ(read.planets.size(), map.GetPlanets().size());
    for (size_t i = 0; i < read.planets.size(); ++i) {
        const CXRPlanet& planet = *map.GetPlanets()[i];
        EXPECT_EQ(read.planets[i].name, planet.GetName());
        EXPECT_EQ(read.planets[i].x, planet.GetX());
        EXPECT_EQ(read.planets[i].y, planet.GetY());
        EXPECT_EQ(read.planets[i].owner, planet.GetOwner());
        EXPECT_EQ(read.planets[i].quality, planet.GetQuality());
        EXPECT_EQ(read.planets[i].star, planet.GetStar()->GetName());
        // The owner test comes first, so GetHomeworld is not asked about a negative slot. An
        // unowned planet must therefore read back as no homeworld.
        EXPECT_EQ(read.planets[i].homeworld, planet.GetOwner() >= 0 && map.GetHomeworld(planet.GetOwner()) == &planet);
        EXPECT_EQ(read.planets[i].satellite, planet.GetSatellite() != nullptr);
    }
    EXPECT_EQ(read.resources.size(), map.GetResources().size());
}

TEST_F(SharedMapFileTest, TheEditorLoadsTheGamesMap) {
    MakeGame(0, 9);
    // Gives each star a name of its own. The file's planets refer to their star by name, so a
    // repeated name would make the star checks below ambiguous.
    for (int32_t id = 0; id < galaxy->starCount; ++id) {
        galaxy->stars[static_cast<size_t>(id)]->RenameAll("Star" + std::to_string(id));
    }
    ASSERT_EQ(galaxy->SaveCustomMap("Game Map", "From the game"), 0);
    // The file is named after the title with the space turned into an underscore. The backslash
    // path goes through ResolvePath before the standard library looks for it.
    const std::string path = os::ResolvePath(folder.File("\\CustomMaps\\Game_Map.XR2Map"));
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The game's own reading of the file is the reference for the comparisons below, so they
    // measure the editor's loading against what was written.
    CustomMapDocument written;
    ASSERT_TRUE(ReadCustomMapFile(path, written));

    CXRMap map;
    map.SetMapStyle(2);
    ASSERT_EQ(CXRMapSerializer().Load(map, path), 1);
    EXPECT_EQ(map.GetTitle(), "Game Map");
    EXPECT_EQ(map.GetDescription(), "From the game");
    EXPECT_EQ(map.GetWidth(), galaxy->sectorsAcross);
    EXPECT_EQ(map.GetTilesPerSector(), 15);
    // Every star and planet the game wrote stands where the editor's rules allow it.
    ASSERT_EQ(map.GetStars().size(), written.stars.size());
    for (size_t i = 0; i < written.stars.size(); ++i) {
        EXPECT_EQ(map.GetStars()[i]->GetName(), written.stars[i].name);
        EXPECT_EQ(map.GetStars()[i]->GetX(), written.stars[i].x);
        EXPECT_EQ(map.GetStars()[i]->GetY(), written.stars[i].y);
    }
    // The game's galaxy puts planets into the 3-tile edge band, where the editor places nothing;
    // every other planet loads, in order, at its star.
    std::vector<const CustomMapPlanet*> placeable;
    // One bound serves both x and y, which relies on the map being as many tiles down as across.
    // With 45 tiles, coordinates 3 to 41 pass.
    const int32_t tiles = map.GetTileColumns();
    for (const CustomMapPlanet& planet : written.planets) {
        if (planet.x >= 3 && planet.y >= 3 && planet.x < tiles - 3 && planet.y < tiles - 3) {
            // The pointers lead into written.planets, which must not grow or shrink while they are
            // in use.
            placeable.push_back(&planet);
        }
    }
    // At least one planet has to lie in the edge band, otherwise the test would not show that the
    // editor drops such planets.
    ASSERT_LT(placeable.size(), written.planets.size());
    ASSERT_EQ(map.GetPlanets().size(), placeable.size());
    int32_t owned = 0;
    for (size_t i = 0; i < placeable.size(); ++i) {
        const CXRPlanet& planet = *map.GetPlanets()[i];
        EXPECT_EQ(planet.GetName(), placeable[i]->name);
        EXPECT_EQ(planet.GetX(), placeable[i]->x);
        EXPECT_EQ(planet.GetOwner(), placeable[i]->owner);
        ASSERT_NE(planet.GetStar(), nullptr);
        EXPECT_EQ(planet.GetStar()->GetName(), placeable[i]->star);
        if (placeable[i]->homeworld && placeable[i]->owner >= 0) {
            EXPECT_EQ(map.GetHomeworld(placeable[i]->owner), &planet);
        }
        owned += planet.GetOwner() >= 0 ? 1 : 0;
    }
    // Without an owned planet the owner comparisons would pass on unowned planets alone.
    EXPECT_GT(owned, 0);
    // Loading may drop resources and asteroid fields but must not add any, so just the upper bound
    // is checked.
    EXPECT_LE(map.GetResources().size(), written.resources.size());
    EXPECT_LE(map.GetAsteroidFields().size(), written.asteroidFields.size());
}
} // namespace
