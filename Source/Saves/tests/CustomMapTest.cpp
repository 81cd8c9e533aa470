// Custom maps: the galaxy written as a map and read back, the size rules, the race table and the
// planets a map cannot place, and a new game made from a map.
#include "SaveGameTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/Star.h"
#include "Platform/Os/Paths.h"
#include "Core/ModelServices.h"
#include "Rules/RaceConfig.h"
#include "Saves/CustomMapFile.h"
#include "Saves/ScenarioRulesLink.h"

#include <filesystem>
#include <map>
#include <utility>

namespace {
class CustomMapTest : public SaveGameTest {
protected:
    std::string MapFile(const std::string& body) {
        folder.Write("test.XR2Map", "<?xml version=\"1.0\"?><XR2Map>" + body + "</XR2Map>");
        return folder.File("test.XR2Map");
    }
};
} // namespace

TEST_F(CustomMapTest, SizesFromInfo) {
    struct Case {
        const char* info;
        bool known;
        int32_t sectors;
        int32_t index;
    };
    for (const Case& c : {Case{"<Width>12</Width><Height>15</Height>", true, 15, -1},
                          Case{"<Size>6</Size>", true, 22, 6}, Case{"<width>8</width>", true, 8, 3},
                          Case{"<Size>7</Size>", false, -1, -1}, Case{"<Title>None</Title>", false, -1, -1}}) {
        int32_t sectors = 0;
        int32_t index = 0;
        EXPECT_EQ(ReadCustomMapSize(MapFile(std::string("<Info>") + c.info + "</Info>"), sectors, index), c.known)
            << c.info;
        EXPECT_EQ(sectors, c.sectors) << c.info;
        EXPECT_EQ(index, c.index) << c.info;
    }
}

TEST_F(CustomMapTest, ElementsAndTheRaceTable) {
    const std::string path = MapFile(
        "<Info><Planets>3</Planets></Info><Race><Veduza>0</Veduza><KeshVarins>4</KeshVarins><Ruv>20</Ruv></Race>"
        "<Star><X>1</X></Star><Star Name=\"Sol\"><RotationSpeed>-0.5</RotationSpeed><Size>75</Size></Star>"
        "<AsteroidField><randomseed>9</randomseed><numasteroids>7</numasteroids></AsteroidField>"
        "<Planet Name=\"A\"><Owner>4</Owner><Homeworld>1</Homeworld></Planet><Planet><Owner>1</Owner></Planet>"
        "<Ship Name=\"S\"><X>3</X><Y>4</Y></Ship>");
    CustomMapDocument map;
    ASSERT_TRUE(ReadCustomMapFile(path, map));
    // Elements that name nothing are left out.
    ASSERT_EQ(map.stars.size(), 1u);
    ASSERT_EQ(map.planets.size(), 1u);
    ASSERT_EQ(map.asteroidFields.size(), 1u);
    EXPECT_EQ(map.asteroidFields[0].seed, 0);
    EXPECT_EQ(map.asteroidFields[0].asteroids, 7);
    // "Veduza", as the game writes race 0, is race 0; a player index outside 0-13 is refused.
    EXPECT_EQ(CustomMapSlotOfPlayer(map, 0), 0);
    EXPECT_EQ(CustomMapSlotOfPlayer(map, 4), kKeshVarinCivSlot);
    EXPECT_TRUE(log.Contains("race Ruv has the player index 20"));
    EXPECT_EQ(CountCustomMapPlayers(path), 1);
    std::vector<std::pair<int32_t, int32_t>> positions;
    EXPECT_EQ(ReadCustomMapShipPositions(path, positions), 1);
    EXPECT_EQ(positions[0], std::make_pair(3, 4));
    EXPECT_EQ(GetCustomMapTitle(path), "test");
}

TEST_F(CustomMapTest, StarsAndPlanetsAreMadeAndWhatCannotBePlacedStaysInactive) {
    std::string planets;
    for (int32_t i = 0; i < 7; ++i) {
        planets += "<Planet Name=\"P" + std::to_string(i) + "\"><X>" + std::to_string(5 + i) + "</X><Y>5</Y><Star>" +
                   (i == 6 ? "Nowhere" : "Sol") + "</Star><Owner>" + std::to_string(i == 0 ? 11 : -1) +
                   "</Owner></Planet>";
    }
    const std::string path =
        MapFile("<Info><Size>0</Size><Planets>7</Planets></Info><Race><KeshVarins>11</KeshVarins></Race>"
                "<Star Name=\"Sol\"><X>4</X><Y>4</Y><CustomName>1</CustomName><RotationSpeed>0.001</RotationSpeed>"
                "<Size>75</Size></Star>" +
                planets);
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapPlanets(*galaxy, path));
    EXPECT_EQ(galaxy->sectorsAcross, 3);
    ASSERT_EQ(galaxy->starCount, 1);
    const classStar* star = galaxy->stars[0];
    EXPECT_EQ(star->GetName(), "Sol");
    EXPECT_FLOAT_EQ(star->GetRotationSpeed(), 0.02f);
    EXPECT_FLOAT_EQ(star->GetSize(), 60.0f);
    ASSERT_EQ(galaxy->planetCount, 7);
    EXPECT_EQ(star->GetPlanetCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(galaxy->planets[static_cast<size_t>(i)]->IsActive()) << i;
    }
    // The sixth planet of the star and the planet of an unknown star are kept inactive.
    EXPECT_FALSE(galaxy->planets[5]->IsActive());
    EXPECT_FALSE(galaxy->planets[6]->IsActive());
    // Map player 11 is no slot of its own on a map of the base game: the KeshVarins' index plays 23.
    EXPECT_EQ(galaxy->planets[0]->GetOwner(), kKeshVarinCivSlot);
    EXPECT_EQ(galaxy->mapGivesKeshVarinPlanets, 1);
}

TEST_F(CustomMapTest, CrystalsAndAsteroidFields) {
    const std::string path = MapFile(
        "<Info><Size>0</Size><AscensionCrystals>2</AscensionCrystals></Info>"
        "<Star Name=\"Sol\"><X>4</X><Y>4</Y><CustomName>1</CustomName></Star>"
        "<AscensionCrystal><X>1</X><Y>1</Y></AscensionCrystal><AscensionCrystal><X>2</X><Y>9</Y></AscensionCrystal>"
        "<AscensionCrystal><X>3</X><Y>3</Y></AscensionCrystal>"
        "<AsteroidField><X>5</X><Y>6</Y><Star>Sol</Star><NumAsteroids>8</NumAsteroids></AsteroidField>"
        "<AsteroidField><X>7</X><Y>6</Y><CustomName>1</CustomName><DisplayName>Belt</DisplayName></AsteroidField>");
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapAscensionCrystals(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapAsteroidFields(*galaxy, path));
    // The map allows two crystals: the third is not made.
    EXPECT_EQ(galaxy->crystalCount, 2);
    EXPECT_NE(galaxy->crystals[1], nullptr);
    EXPECT_EQ(galaxy->crystals[2], nullptr);
    ASSERT_EQ(galaxy->asteroidFieldCount, 2);
    EXPECT_EQ(galaxy->asteroidFields[0]->GetAsteroidCount(), 8);
    EXPECT_EQ(galaxy->asteroidFields[0]->GetStarId(), 0);
    EXPECT_EQ(galaxy->asteroidFields[1]->GetName(), "Belt");
}

TEST_F(CustomMapTest, TheGalaxyWrittenAsAMapReadsBack) {
    MakeGame(0, 9);
    ASSERT_EQ(galaxy->SaveCustomMap("My Map 2", "A test"), 0);
    const std::string path = folder.File("\\CustomMaps\\My_Map_2.XR2Map");
    const std::string resolved = os::ResolvePath(path);
    ASSERT_TRUE(std::filesystem::exists(resolved)) << resolved;
    int32_t sectors = 0;
    int32_t index = 0;
    ASSERT_TRUE(ReadCustomMapSize(resolved, sectors, index));
    EXPECT_EQ(sectors, galaxy->sectorsAcross);
    EXPECT_EQ(GetCustomMapTitle(resolved), "My Map 2");
    CustomMapDocument map;
    ASSERT_TRUE(ReadCustomMapFile(resolved, map));
    int32_t activeStars = 0;
    for (int32_t i = 0; i < galaxy->starCount; ++i) {
        activeStars += galaxy->stars[static_cast<size_t>(i)]->IsActive() ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int32_t>(map.stars.size()), activeStars);
    EXPECT_EQ(map.info.stars, activeStars);
    int32_t owned = 0;
    for (const CustomMapPlanet& planet : map.planets) {
        owned += planet.owner == 0 || planet.owner == 1 ? 1 : 0;
    }
    EXPECT_EQ(owned, 6);
    EXPECT_EQ(map.races[0], "Human");
}

TEST_F(CustomMapTest, ANewGameIsMadeFromAMapTheGameWrote) {
    // Races 0-3; the written map's planets belong to map owners 0 and 1.
    for (int32_t i = 0; i < 4; ++i) {
        CPropertyBucket race;
        race.AddProperty("Name", "Race" + std::to_string(i));
        race.AddProperty("DisplayName", "Race" + std::to_string(i));
        race.AddInt("RaceID", i);
        race.AddInt("CivType", 4);
        StoreRaceConfig(race, false, -1);
    }
    MakeGame(1, 9);
    // The map finds planets' stars by name: the test's galaxy has no star name list.
    for (int32_t id = 0; id < galaxy->starCount; ++id) {
        galaxy->stars[static_cast<size_t>(id)]->RenameAll("Star" + std::to_string(id));
    }
    // A free planet good enough for a home: the race without map planets takes one.
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet->IsActive() && !planet->IsColonised()) {
            planet->SetQuality(15);
            break;
        }
    }
    // Every playable race of the written map has planets: the map lets newcomers find homes.
    galaxy->civs[4]->civType = 3;
    ASSERT_EQ(galaxy->SaveCustomMap("Gen Map", ""), 0);
    const std::string path = os::ResolvePath(folder.File("\\CustomMaps\\Gen_Map.XR2Map"));
    CustomMapDocument map;
    ASSERT_TRUE(ReadCustomMapFile(path, map));
    const int32_t sectors = galaxy->sectorsAcross;
    ReleaseHeld();

    NewGameSetup setup;
    setup.galaxySize = 7;
    setup.customMapPath = path;
    setup.slotActive.fill(0);
    // Slot 0 plays race 1, a map owner; slot 1 race 3 takes the owner left (0); slot 2 race 2
    // finds no owner left and chooses a planet of its own.
    for (const auto& [slot, race] : {std::pair{0, 1}, std::pair{1, 3}, std::pair{2, 2}}) {
        setup.slotActive[static_cast<size_t>(slot)] = 1;
        setup.slotRaceName[static_cast<size_t>(slot)] = "Race" + std::to_string(race);
    }
    EXPECT_EQ(galaxy->CreateGalaxy(&setup), 0) << "without the map readers a custom map is refused";

    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    SeedRuntimeRandom(5);
    ASSERT_NE(galaxy->CreateGalaxy(&setup), 0);
    mapper = GetGlobalSectorMapper();
    EXPECT_EQ(galaxy->sectorsAcross, sectors);
    EXPECT_TRUE(galaxy->IsCustomMap());
    EXPECT_EQ(galaxy->starCount, map.info.stars);
    EXPECT_EQ(galaxy->planetCount, map.info.planets);

    // The map's planets are made in its order: planet i is the map's i-th.
    const std::map<int32_t, int32_t> slotOfOwner{{1, 0}, {0, 1}};
    int32_t handedOver = 0;
    for (size_t i = 0; i < map.planets.size(); ++i) {
        const classPlanet* planet = galaxy->planets[i];
        if (map.planets[i].owner < 0) {
            continue;
        }
        SCOPED_TRACE("planet " + std::to_string(i));
        EXPECT_EQ(planet->GetOwner(), slotOfOwner.at(map.planets[i].owner));
        EXPECT_TRUE(planet->IsColonised());
        ++handedOver;
    }
    EXPECT_EQ(handedOver, 6);
    for (int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->capitalPlanet, nullptr);
        EXPECT_EQ(civ->capitalPlanet->GetOwner(), slot);
        EXPECT_TRUE(civ->capitalPlanet->IsHomeworld());
    }
    const auto home = static_cast<size_t>(galaxy->civs[2]->capitalPlanet->GetId());
    ASSERT_LT(home, map.planets.size());
    EXPECT_EQ(map.planets[home].owner, -1) << "a race without map planets takes a free one";
    EXPECT_GE(galaxy->civs[2]->capitalPlanet->GetQuality(), 10);
    EXPECT_EQ(galaxy->shipList, nullptr) << "a map without ships gives no starting ships";
}
