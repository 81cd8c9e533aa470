// Custom maps: the galaxy written as a map and read back, the size rules, the race table and the
// planets a map cannot place, and a new game made from a map.
#include "SaveGameTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Star.h"
#include "Platform/Os/Paths.h"
#include "Core/ModelServices.h"
#include "Rules/RaceConfig.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Rules/CustomStarSystems.h"
#include "Saves/CustomMapFile.h"
#include "Ships/StarShip.h"
#include "Saves/ScenarioRulesLink.h"

#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {
class CustomMapTest : public SaveGameTest {
protected:
    void TearDown() override {
        m_mapReaders.reset();
        SaveGameTest::TearDown();
    }
    // The custom map readers installed for the rest of the test, the runtime draws seeded and a new
    // game made on the setup's map: CreateGalaxy's answer.
    int32_t CreateMapGame(NewGameSetup& setup) {
        if (!m_mapReaders) {
            ModelServices services = Services();
            services.rulesLink = &ScenarioRulesLink();
            m_mapReaders = std::make_unique<ScopedModelServices>(services);
        }
        SeedRuntimeRandom(5);
        const int32_t made = galaxy->CreateGalaxy(&setup);
        mapper = GetGlobalSectorMapper();
        return made;
    }
    // Ship designs of the names and abilities given.
    void AddDesigns(std::initializer_list<std::pair<const char*, uint32_t>> designs) {
        for (const auto& [name, flags] : designs) {
            auto* design = new classShipTypes;
            design->name = name;
            design->currentStats.abilityFlags = flags;
            galaxy->AddShipType(design);
        }
    }
    std::string MapFile(const std::string& body) {
        folder.Write("test.XR2Map", "<?xml version=\"1.0\"?><XR2Map>" + body + "</XR2Map>");
        return folder.File("test.XR2Map");
    }
    // Major races of the given ids, named "Race<id>".
    static void StoreRaces(std::initializer_list<int32_t> ids) {
        for (int32_t i : ids) {
            CPropertyBucket race;
            race.AddProperty("Name", "Race" + std::to_string(i));
            race.AddProperty("DisplayName", "Race" + std::to_string(i));
            race.AddInt("RaceID", i);
            race.AddInt("CivType", 4);
            StoreRaceConfig(race, false, -1);
        }
    }
    // A new game on the custom map: each (slot, race) pair plays race "Race<race>" in that slot.
    static NewGameSetup MapGameSetup(const std::string& path,
                                     std::initializer_list<std::pair<int32_t, int32_t>> slots) {
        NewGameSetup setup;
        setup.galaxySize = 7;
        setup.customMapPath = path;
        setup.slotActive.fill(0);
        for (const auto& [slot, race] : slots) {
            setup.slotActive[static_cast<size_t>(slot)] = 1;
            setup.slotRaceName[static_cast<size_t>(slot)] = "Race" + std::to_string(race);
        }
        return setup;
    }
    // A game of the test's galaxy whose stars have names: a map finds planets' stars by name,
    // and the test's galaxy has no star name list.
    void MakeNamedGame(int32_t size, uint32_t seed) {
        MakeGame(size, seed);
        for (int32_t id = 0; id < galaxy->starCount; ++id) {
            galaxy->stars[static_cast<size_t>(id)]->RenameAll("Star" + std::to_string(id));
        }
    }

private:
    std::unique_ptr<ScopedModelServices> m_mapReaders;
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
        "<Star><X>1</X></Star><Star Name=\"Raistimor\"><RotationSpeed>-0.5</RotationSpeed><Size>75</Size></Star>"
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
                   (i == 6 ? "Nowhere" : "Raistimor") + "</Star><Owner>" + std::to_string(i == 0 ? 11 : -1) +
                   "</Owner></Planet>";
    }
    const std::string path = MapFile(
        "<Info><Size>0</Size><Stars>1</Stars><Planets>7</Planets></Info><Race><KeshVarins>11</KeshVarins></Race>"
        "<Star Name=\"Raistimor\"><X>4</X><Y>4</Y><CustomName>1</CustomName><RotationSpeed>0.001</RotationSpeed>"
        "<Size>75</Size></Star>" +
        planets);
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapPlanets(*galaxy, path));
    EXPECT_EQ(galaxy->sectorsAcross, 3);
    ASSERT_EQ(galaxy->starCount, 1);
    const classStar* star = galaxy->stars[0];
    EXPECT_EQ(star->GetName(), "Raistimor");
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

// A planet the map does not name is named after its star with its place as a roman numeral, as
// every generated planet is; one the map names keeps its display name, else its own name.
TEST_F(CustomMapTest, UnnamedPlanetsTakeTheirStarsNameAndTheRomanNumeralOfTheirPlace) {
    const struct {
        const char* element;
        const char* expected;
    } planets[] = {
        {"<Planet Name=\"A\"><X>5</X><Y>5</Y><Star>Orun</Star></Planet>", "Orun I"},
        {"<Planet Name=\"B\"><X>6</X><Y>5</Y><Star>Orun</Star><CustomName>0</CustomName></Planet>", "Orun II"},
        {"<Planet Name=\"C\"><X>7</X><Y>5</Y><Star>Orun</Star><CustomName>1</CustomName>"
         "<DisplayName>Cradle</DisplayName></Planet>",
         "Cradle"},
        {"<Planet Name=\"Dusk\"><X>8</X><Y>5</Y><Star>Orun</Star><CustomName>1</CustomName></Planet>", "Dusk"},
        {"<Planet Name=\"E\"><X>9</X><Y>5</Y><Star>Orun</Star></Planet>", "Orun V"},
    };
    std::string body = "<Info><Size>0</Size><Stars>1</Stars><Planets>5</Planets></Info>"
                       "<Star Name=\"Orun\"><X>4</X><Y>4</Y><CustomName>1</CustomName></Star>";
    for (const auto& planet : planets) {
        body += planet.element;
    }
    const std::string path = MapFile(body);
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapPlanets(*galaxy, path));
    ASSERT_EQ(galaxy->planetCount, 5);
    ASSERT_EQ(galaxy->stars[0]->GetName(), "Orun");
    for (size_t i = 0; i < std::size(planets); ++i) {
        EXPECT_EQ(galaxy->planets[i]->GetName(), planets[i].expected) << i;
    }
}

// A homeworld on a predefined star system (its star named like one, or the planet named like one
// of its planets) makes its star its owner's home star; a homeworld elsewhere does not.
TEST_F(CustomMapTest, AHomeworldOnAPredefinedStarSystemMakesItsStarTheOwnersHomeStar) {
    pugi::xml_document systems;
    ASSERT_TRUE(systems.load_string("<CUSTOMPLANETS><StarSystem Name=\"Corvanis\"><DisplayName>Corvanis</DisplayName>"
                                    "<Planet><Name>Tessaly</Name><Class>22</Class></Planet></StarSystem>"
                                    "</CUSTOMPLANETS>"));
    AddCustomStarSystems(systems.child("CUSTOMPLANETS"));
    const std::string path = MapFile(
        "<Info><Size>0</Size><Stars>3</Stars><Planets>3</Planets></Info>"
        "<Star Name=\"Corvanis\"><X>4</X><Y>4</Y><CustomName>1</CustomName></Star>"
        "<Star Name=\"Orun\"><X>20</X><Y>20</Y><CustomName>1</CustomName></Star>"
        "<Star Name=\"Brask\"><X>30</X><Y>30</Y><CustomName>1</CustomName></Star>"
        "<Planet Name=\"Home\"><X>5</X><Y>5</Y><Star>Corvanis</Star><Owner>0</Owner><Homeworld>1</Homeworld></Planet>"
        "<Planet Name=\"Tessaly\"><X>21</X><Y>21</Y><Star>Orun</Star><Owner>1</Owner><Homeworld>1</Homeworld>"
        "</Planet>"
        "<Planet Name=\"Plain\"><X>31</X><Y>31</Y><Star>Brask</Star><Owner>2</Owner><Homeworld>1</Homeworld></Planet>");
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapPlanets(*galaxy, path));
    EXPECT_EQ(galaxy->reservedStartStars[0], galaxy->stars[0]) << "its star is named like the system";
    EXPECT_EQ(galaxy->reservedStartStars[1], galaxy->stars[1]) << "the planet is named like one of the system's";
    EXPECT_EQ(galaxy->reservedStartStars[2], nullptr) << "a homeworld elsewhere";
}

TEST_F(CustomMapTest, CrystalsAndAsteroidFields) {
    const std::string path = MapFile(
        "<Info><Size>0</Size><Stars>1</Stars><AsteroidFields>2</AsteroidFields><AscensionCrystals>2</"
        "AscensionCrystals></Info>"
        "<Star Name=\"Raistimor\"><X>4</X><Y>4</Y><CustomName>1</CustomName></Star>"
        "<AscensionCrystal><X>1</X><Y>1</Y></AscensionCrystal><AscensionCrystal><X>2</X><Y>9</Y></AscensionCrystal>"
        "<AscensionCrystal><X>3</X><Y>3</Y></AscensionCrystal>"
        "<AsteroidField><X>5</X><Y>6</Y><Star>Raistimor</Star><NumAsteroids>8</NumAsteroids></AsteroidField>"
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
    StoreRaces({0, 1, 2, 3});
    MakeNamedGame(1, 9);
    // A free planet good enough for a home, and a poor one the map marks as a start planet (an
    // unowned homeworld): the race without map planets starts on the map's start planet.
    classPlanet* good = nullptr;
    classPlanet* start = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount && start == nullptr; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (!planet->IsActive() || planet->IsColonised() || planet->GetOwner() != -1) {
            continue;
        }
        if (good == nullptr) {
            good = planet;
            good->SetQuality(15);
        } else {
            start = planet;
            start->SetQuality(2);
            start->SetHomeworld(1, 0);
        }
    }
    ASSERT_NE(start, nullptr);
    const int32_t startId = start->GetId();
    // Ships of both map owners: owner 1's colonizer in orbit of one of its planets, owner 0's
    // warship on a tile of its own.
    AddDesigns({{"Colonizer", ShipAbility::Colonize}, {"Warship", 0u}});
    classPlanet* orbit = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount && orbit == nullptr; ++id) {
        orbit = galaxy->planets[static_cast<size_t>(id)]->GetOwner() == 1 ? galaxy->planets[static_cast<size_t>(id)]
                                                                          : nullptr;
    }
    ASSERT_NE(orbit, nullptr);
    const std::string orbitName = orbit->GetName();
    classStarShip* colonizer = galaxy->NewShip("Colonizer", 1, orbit);
    ASSERT_NE(colonizer, nullptr);
    colonizer->SetName("Ark");
    colonizer->MoveToTile(orbit->GetTileX(), orbit->GetTileY());
    colonizer->SetActive(1);
    ASSERT_EQ(orbit->AddOrbitingShip(colonizer, -1), 0);
    classStarShip* warship = galaxy->NewShip("Warship", 0, nullptr);
    ASSERT_NE(warship, nullptr);
    warship->SetName("Lance");
    warship->MoveToTile(2, 3);
    warship->SetActive(1);
    // Every playable race of the written map has planets: the map lets newcomers find homes.
    galaxy->civs[4]->civType = 3;
    ASSERT_EQ(galaxy->SaveCustomMap("Gen Map", ""), 0);
    const std::string path = os::ResolvePath(folder.File("\\CustomMaps\\Gen_Map.XR2Map"));
    CustomMapDocument map;
    ASSERT_TRUE(ReadCustomMapFile(path, map));
    const int32_t sectors = galaxy->sectorsAcross;
    ReleaseHeld();

    // Slot 0 plays race 1, a map owner; slot 1 race 3 takes the owner left (0); slot 2 race 2
    // finds no owner left and chooses a planet of its own.
    NewGameSetup setup = MapGameSetup(path, {{0, 1}, {1, 3}, {2, 2}});
    EXPECT_EQ(galaxy->CreateGalaxy(&setup), 0) << "without the map readers a custom map is refused";

    ASSERT_NE(CreateMapGame(setup), 0);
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
    EXPECT_EQ(galaxy->civs[2]->capitalPlanet->GetId(), startId) << "the map's unowned homeworld is its start planet";
    EXPECT_GE(galaxy->civs[2]->capitalPlanet->GetQuality(), 10);

    // The map's ships go to the civilizations playing their owners, and nobody gets others.
    std::map<std::string, const classStarShip*> ships;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        const auto* ship = static_cast<const classStarShip*>(node);
        EXPECT_TRUE(ships.emplace(ship->GetName(), ship).second) << ship->GetName();
    }
    std::string names;
    for (const auto& [name, ship] : ships) {
        names += name + " ";
    }
    ASSERT_EQ(ships.size(), 2u) << names;
    ASSERT_TRUE(ships.count("Ark") == 1 && ships.count("Lance") == 1) << names;
    const classStarShip* ark = ships["Ark"];
    EXPECT_EQ(ark->GetOwner(), 0) << "slot 0 plays map owner 1";
    ASSERT_NE(ark->pOrbitPlanet, nullptr);
    EXPECT_EQ(ark->pOrbitPlanet->GetName(), orbitName);
    EXPECT_EQ(ark->pOrbitPlanet->GetOwner(), 0);
    EXPECT_EQ(ark->nAIAssignment, kNoAssignment) << "the human's ship gets no computer role";
    const classStarShip* lance = ships["Lance"];
    EXPECT_EQ(lance->GetOwner(), 1) << "slot 1 plays map owner 0";
    EXPECT_EQ(lance->GetTileX(), 2);
    EXPECT_EQ(lance->GetTileY(), 3);
    EXPECT_TRUE(lance->IsActive());
    EXPECT_EQ(lance->pOrbitPlanet, nullptr);
    EXPECT_EQ(lance->nRole, 17) << "a computer player's unarmed ship without abilities is a scout";
}

// A hand-written map played: its Info counts hold (the elements past them are not read), the
// stars keep their pattern and density, planets without influence get a little of their own,
// a planet with its own height map and texture keeps them (unless they would leave the game's
// folders), and moons and rings get drawn looks and the ring the map's orbit.
TEST_F(CustomMapTest, AHandWrittenMapPlayedKeepsWhatItSays) {
    StoreRaces({0, 1});
    MakeNamedGame(1, 9);
    std::string planets;
    struct PlanetCase {
        const char* name;
        const char* star;
        const char* more;
    };
    const PlanetCase cases[] = {
        {"Home", "Alpha", "<Owner>0</Owner><Homeworld>1</Homeworld><Quality>12</Quality><Influence>0</Influence>"},
        {"Kept", "Alpha", "<Influence>7</Influence>"},
        {"Shaped", "Alpha",
         "<Influence>0</Influence><HeightMap>Rocky_w64_h32.raw</HeightMap><Texture>Rocky</Texture>"
         "<Ring><SatelliteSize>5.0</SatelliteSize><Orbit>40.0</Orbit><OrbitSpeed>0.5</OrbitSpeed></Ring>"},
        {"Outside", "Beta",
         "<Influence>0</Influence><HeightMap>..\\..\\Secret.raw</HeightMap><Texture>Rocky</Texture>"
         "<Moon><SatelliteSize>5.0</SatelliteSize><Orbit>46.0</Orbit></Moon>"},
        {"Mooned", "Beta", "<Influence>0</Influence><Moon><SatelliteSize>5.0</SatelliteSize></Moon>"},
        {"Ringed", "Beta",
         "<Influence>0</Influence><Ring><SatelliteSize>3.0</SatelliteSize><Orbit>20.0</Orbit></Ring>"},
        {"Uncounted", "Beta", "<Influence>9</Influence>"},
    };
    int32_t y = 1;
    for (const PlanetCase& c : cases) {
        planets += std::string("<Planet Name=\"") + c.name + "\"><CustomName>1</CustomName><X>" +
                   std::to_string(c.star[0] == 'A' ? 2 : 6) + "</X><Y>" + std::to_string(y++) + "</Y><Star>" + c.star +
                   "</Star>" + c.more + "</Planet>";
    }
    const std::string path =
        MapFile("<Info><Size>0</Size><Stars>2</Stars><Planets>6</Planets><Resources>1</Resources>"
                "<AsteroidFields>1</AsteroidFields></Info><Race><Human>0</Human></Race>"
                "<Star Name=\"Alpha\"><CustomName>1</CustomName><X>1</X><Y>1</Y><Pattern>0.25</Pattern>"
                "<Density>0.4</Density></Star>"
                "<Star Name=\"Beta\"><CustomName>1</CustomName><X>7</X><Y>7</Y><Pattern>0.75</Pattern></Star>"
                "<Star Name=\"Gamma\"><CustomName>1</CustomName><X>4</X><Y>7</Y></Star>" +
                planets +
                "<Resource><X>3</X><Y>6</Y><Type>1</Type></Resource><Resource><X>4</X><Y>6</Y><Type>2</Type></Resource>"
                "<AsteroidField><X>8</X><Y>2</Y><Star>Alpha</Star></AsteroidField>"
                "<AsteroidField><X>8</X><Y>4</Y><Star>Beta</Star></AsteroidField>");
    ReleaseHeld();

    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    SeedRuntimeRandom(5);
    galaxy->synchronousWorkers = 1;
    const NewGameSetup setup = MapGameSetup(path, {{0, 0}, {1, 1}});
    ASSERT_TRUE(galaxy->NewGame(setup));
    mapper = GetGlobalSectorMapper();

    EXPECT_EQ(galaxy->starCount, 2) << "the third star is past the map's count";
    EXPECT_EQ(galaxy->planetCount, 6);
    EXPECT_EQ(galaxy->resourceCount, 1);
    EXPECT_EQ(galaxy->asteroidFieldCount, 1);
    const classStar* alpha = galaxy->stars[0];
    const classStar* beta = galaxy->stars[1];
    EXPECT_FLOAT_EQ(alpha->GetPattern(), 0.25f);
    EXPECT_FLOAT_EQ(alpha->GetDensity(), 0.4f);
    EXPECT_FLOAT_EQ(beta->GetPattern(), 0.75f);
    EXPECT_FLOAT_EQ(beta->GetDensity(), 0.0f) << "as the map has it";

    std::map<std::string, const classPlanet*> byName;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        byName[planet->GetName()] = planet;
    }
    ASSERT_EQ(byName.count("Shaped"), 1u);
    ASSERT_EQ(byName.count("Outside"), 1u);
    ASSERT_EQ(byName.count("Mooned"), 1u);
    ASSERT_EQ(byName.count("Ringed"), 1u);
    EXPECT_EQ(byName["Kept"]->GetBaseInfluence(), 7);
    // The unowned planets without influence: each 0-4, and not all the nothing the map wrote.
    int32_t drawn = 0;
    for (const char* name : {"Shaped", "Outside", "Mooned", "Ringed"}) {
        const int32_t influence = byName[name]->GetBaseInfluence();
        EXPECT_GE(influence, 0) << name;
        EXPECT_LE(influence, 4) << name;
        drawn += influence;
    }
    EXPECT_GT(drawn, 0);

    const classPlanet* shaped = byName["Shaped"];
    EXPECT_STREQ(shaped->GetTerrainFile(), "Rocky_w64_h32.raw");
    EXPECT_STREQ(shaped->GetTextureFile(), "Rocky");
    EXPECT_EQ(shaped->IsCustomPlanet(), 1);
    EXPECT_STREQ(byName["Outside"]->GetTerrainFile(), "") << "a height map outside the game's folders is refused";
    EXPECT_EQ(byName["Outside"]->IsCustomPlanet(), 0);

    EXPECT_EQ(shaped->HasRing(), 1);
    EXPECT_FLOAT_EQ(shaped->GetRingValue(0), 40.0f);
    EXPECT_FLOAT_EQ(shaped->GetRingValue(1), 45.0f);
    EXPECT_FLOAT_EQ(shaped->GetRingValue(2), 40.0f);
    EXPECT_FLOAT_EQ(byName["Ringed"]->GetRingValue(0), 20.0f);
    EXPECT_FLOAT_EQ(byName["Ringed"]->GetRingValue(1), 23.0f);
    // The looks are drawn: moons 0-16, rings 0-5, and not every one the first.
    int32_t looks = 0;
    for (const char* name : {"Outside", "Mooned"}) {
        EXPECT_EQ(byName[name]->HasMoon(), 1) << name;
        EXPECT_LE(byName[name]->GetMoonNumber(), 16) << name;
        looks += byName[name]->GetMoonNumber();
    }
    for (const char* name : {"Shaped", "Ringed"}) {
        EXPECT_LE(byName[name]->GetRingNumber(), 5) << name;
        looks += byName[name]->GetRingNumber();
    }
    EXPECT_GT(looks, 0);
    ResetGameProcessManager();
}

// Played, a home star on a predefined system takes that system's planets and names, and the
// civilization playing the map's owner starts on its homeworld there; another owner's home star
// keeps what the map gave it.
TEST_F(CustomMapTest, AHomeStarOnAPredefinedSystemTakesTheSystemWhenTheMapIsPlayed) {
    StoreRaces({0, 1});
    MakeNamedGame(1, 9);
    const std::string path =
        MapFile("<Info><Size>0</Size><Stars>2</Stars><Planets>2</Planets></Info><Race><Human>0</Human></Race>"
                "<Star Name=\"Corvanis\"><CustomName>1</CustomName><X>2</X><Y>2</Y></Star>"
                "<Star Name=\"Beta\"><CustomName>1</CustomName><X>30</X><Y>30</Y></Star>"
                "<Planet Name=\"Home\"><CustomName>1</CustomName><X>3</X><Y>3</Y><Star>Corvanis</Star><Owner>0</Owner>"
                "<Homeworld>1</Homeworld><Quality>12</Quality></Planet>"
                "<Planet Name=\"Plain\"><CustomName>1</CustomName><X>31</X><Y>31</Y><Star>Beta</Star><Owner>1</Owner>"
                "<Homeworld>1</Homeworld><Quality>12</Quality></Planet>");
    ReleaseHeld();
    pugi::xml_document systems;
    ASSERT_TRUE(systems.load_string("<CUSTOMPLANETS><StarSystem Name=\"Corvanis\"><DisplayName>Corvanis</DisplayName>"
                                    "<Planet><Name>Tessaly</Name><Class>22</Class></Planet></StarSystem>"
                                    "</CUSTOMPLANETS>"));
    AddCustomStarSystems(systems.child("CUSTOMPLANETS"));
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    SeedRuntimeRandom(5);
    galaxy->synchronousWorkers = 1;
    const NewGameSetup setup = MapGameSetup(path, {{0, 0}, {1, 1}});
    ASSERT_TRUE(galaxy->NewGame(setup));
    mapper = GetGlobalSectorMapper();
    ASSERT_EQ(galaxy->planetCount, 2);
    const classPlanet* home = galaxy->planets[0];
    EXPECT_EQ(home->GetName(), "Tessaly") << "the system's planet";
    EXPECT_EQ(home->GetOwner(), 0);
    ASSERT_NE(galaxy->GetCivilization(0), nullptr);
    EXPECT_EQ(galaxy->GetCivilization(0)->capitalPlanet, home);
    EXPECT_EQ(galaxy->planets[1]->GetName(), "Plain") << "a home star elsewhere keeps the map's planet";
    EXPECT_EQ(galaxy->planets[1]->GetOwner(), 1);
    ResetGameProcessManager();
}

TEST_F(CustomMapTest, AMapWrittenWithAHomelessCivilizationLetsPlayersStartWithoutAHomeworld) {
    StoreRaces({0, 1, 4});
    // Civilizations 0 and 1 own three colonies each, the first of them their homeworld;
    // civilization 4 owns none.
    MakeNamedGame(1, 9);
    std::map<int32_t, int32_t> homeOfOwner;
    classPlanet* start = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (!planet->IsActive()) {
            continue;
        }
        const int32_t owner = planet->GetOwner();
        if ((owner == 0 || owner == 1) && homeOfOwner.emplace(owner, id).second) {
            planet->SetHomeworld(1, 0);
        } else if (owner == -1 && start == nullptr) {
            // An unowned homeworld: a start planet the homeless civilization must leave alone.
            start = planet;
            start->SetQuality(12);
            start->SetHomeworld(1, 0);
        }
    }
    ASSERT_EQ(homeOfOwner.size(), 2u);
    ASSERT_NE(start, nullptr);
    const auto startId = static_cast<size_t>(start->GetId());
    ASSERT_NE(galaxy->civs[4], nullptr);
    ASSERT_EQ(galaxy->civs[4]->GetRandomColonyPlanet(), nullptr);
    ASSERT_EQ(galaxy->SaveCustomMap("Homeless", ""), 0);
    const std::string path = os::ResolvePath(folder.File("\\CustomMaps\\Homeless.XR2Map"));
    CustomMapDocument map;
    ASSERT_TRUE(ReadCustomMapFile(path, map));
    EXPECT_TRUE(map.info.homelessPlayers);
    EXPECT_EQ(map.info.players, 3);
    ReleaseHeld();

    NewGameSetup setup = MapGameSetup(path, {{0, 0}, {1, 1}, {2, 4}});
    ASSERT_NE(CreateMapGame(setup), 0);
    EXPECT_EQ(galaxy->mapKeepsPlayerPlanets, 1);

    // The map's owners keep their planets and homeworlds.
    for (int32_t slot : {0, 1}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->capitalPlanet, nullptr);
        EXPECT_EQ(civ->capitalPlanet->GetId(), homeOfOwner.at(slot));
        EXPECT_TRUE(civ->capitalPlanet->IsHomeworld());
        int32_t owned = 0;
        for (int32_t id = 0; id < galaxy->planetCount; ++id) {
            owned += galaxy->planets[static_cast<size_t>(id)]->GetOwner() == slot ? 1 : 0;
        }
        EXPECT_EQ(owned, 3);
    }
    // The race the map has no planets for starts without a homeworld, even with a start planet free.
    const classCivilization* homeless = galaxy->civs[2];
    ASSERT_NE(homeless, nullptr);
    EXPECT_EQ(homeless->capitalPlanet, nullptr);
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        EXPECT_NE(galaxy->planets[static_cast<size_t>(id)]->GetOwner(), 2) << "planet " << id;
    }
    EXPECT_FALSE(galaxy->planets[startId]->IsColonised());
}

TEST_F(CustomMapTest, ShipsOfOneOwnerAndTheirRolesAndWhatTheMapCannotPlace) {
    AddDesigns(
        {{"Trooper", ShipAbility::Troops | ShipAbility::Survey}, {"Truck", ShipAbility::SpaceTruck}, {"Hulk", 0u}});
    // Ships of map player 2 (tied to the Vodadoda, slot 2) and one of player 3; the loader makes
    // player 2's for slot 5.
    const std::string path = MapFile(
        "<Info><Size>0</Size><Stars>1</Stars><Planets>1</Planets></Info><Race><Vodadoda>2</Vodadoda></Race>"
        "<Star Name=\"Raistimor\"><X>4</X><Y>4</Y></Star>"
        "<Planet Name=\"Home\"><CustomName>1</CustomName><X>5</X><Y>5</Y><Star>Raistimor</Star></Planet>"
        "<Ship Name=\"T\"><DisplayName>Troop One</DisplayName><X>5</X><Y>5</Y><Type>Trooper</Type><Owner>2</Owner>"
        "<Planet>Home</Planet></Ship>"
        "<Ship Name=\"Unknown\"><X>1</X><Y>1</Y><Type>Truck</Type><Owner>2</Owner></Ship>"
        "<Ship Name=\"Lost\"><X>2</X><Y>2</Y><Type>Hulk</Type><Owner>2</Owner><Planet>Nowhere</Planet></Ship>"
        "<Ship Name=\"Far\"><X>400</X><Y>2</Y><Type>Hulk</Type><Owner>2</Owner></Ship>"
        "<Ship Name=\"Ghost\"><X>2</X><Y>1</Y><Type>NoSuchDesign</Type><Owner>2</Owner></Ship>"
        "<Ship Name=\"Other\"><X>2</X><Y>1</Y><Type>Hulk</Type><Owner>3</Owner></Ship>");
    ASSERT_TRUE(LoadCustomMapStars(*galaxy, path));
    ASSERT_TRUE(LoadCustomMapPlanets(*galaxy, path));
    g_currentPlayer = 0;
    EXPECT_EQ(LoadCustomMapShips(*galaxy, path, 5, 2), 3) << "off the map and unknown designs are left out";
    std::map<std::string, const classStarShip*> ships;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        const auto* ship = static_cast<const classStarShip*>(node);
        ships[ship->GetName()] = ship;
        EXPECT_EQ(ship->GetOwner(), 5);
    }
    ASSERT_EQ(ships.count("Troop One"), 1u);
    EXPECT_EQ(ships["Troop One"]->pOrbitPlanet, galaxy->planets[0]);
    EXPECT_EQ(ships["Troop One"]->nRole, 3) << "troops come before survey";
    // "Unknown" names no ship: the truck keeps the name its design gives it.
    const classStarShip* truck = nullptr;
    for (const auto& [name, ship] : ships) {
        truck = ship->GetDesign()->name == "Truck" ? ship : truck;
    }
    ASSERT_NE(truck, nullptr);
    EXPECT_NE(truck->GetName(), "Unknown");
    EXPECT_EQ(truck->nRole, 18);
    EXPECT_TRUE(truck->IsActive());
    ASSERT_EQ(ships.count("Lost"), 1u);
    EXPECT_FALSE(ships["Lost"]->IsActive()) << "a ship at a planet the map does not hold stays inactive";
    EXPECT_EQ(ships["Lost"]->GetTileX(), 2);

    // The localized copy renames what it names and skips what the galaxy does not hold.
    const std::string localized = folder.File("local.XR2Map");
    folder.Write("local.XR2Map", "<?xml version=\"1.0\"?><XR2Map>"
                                 "<Star Name=\"Raistimor\"><DisplayName>Old Raistimor</DisplayName></Star>"
                                 "<Planet Name=\"Home\"><DisplayName>Foyer</DisplayName></Planet>"
                                 "<Planet Name=\"Absent\"><DisplayName>X</DisplayName></Planet>"
                                 "<Ship Name=\"Troop One\"><DisplayName>Troupe</DisplayName></Ship>"
                                 "<Ship Name=\"Unknown\"><DisplayName>Y</DisplayName></Ship></XR2Map>");
    EXPECT_EQ(ApplyCustomMapDisplayNames(*galaxy, localized, CustomMapNames::MapObjects), 2);
    EXPECT_EQ(galaxy->stars[0]->GetName(), "Old Raistimor");
    EXPECT_EQ(galaxy->planets[0]->GetName(), "Foyer") << "the planet keeps its own translation, not its star's";
    EXPECT_EQ(ApplyCustomMapDisplayNames(*galaxy, localized, CustomMapNames::Ships), 1);
    EXPECT_NE(galaxy->FindShipByName("Troupe"), nullptr);
}

TEST_F(CustomMapTest, TheKeshVarinsBringTheMapShipsOfTheirOwnerIndex) {
    // The KeshVarins are map player 13 here: their planet and two ships, one under that index and
    // one under their slot (as the game's own map writer gives ships); map player 0's is not theirs.
    const std::string path = MapFile(
        "<Info><Size>0</Size><Stars>1</Stars><Planets>2</Planets></Info><Race><Human>0</Human><KeshVarins>13</"
        "KeshVarins></Race>"
        "<Star Name=\"Raistimor\"><X>4</X><Y>4</Y></Star>"
        "<Planet Name=\"Kesh\"><CustomName>1</CustomName><Homeworld>1</Homeworld><X>5</X><Y>5</Y>"
        "<Star>Raistimor</Star><Owner>13</Owner><Quality>12</Quality></Planet>"
        "<Planet Name=\"Oruvel\"><CustomName>1</CustomName><X>5</X><Y>3</Y><Star>Raistimor</Star><Quality>12</Quality>"
        "</Planet>"
        "<Ship Name=\"Raider\"><X>5</X><Y>5</Y><Type>Hulk</Type><Owner>13</Owner><Planet>Kesh</Planet></Ship>"
        "<Ship Name=\"Drifter\"><X>2</X><Y>2</Y><Type>Hulk</Type><Owner>23</Owner></Ship>"
        "<Ship Name=\"Settler\"><X>3</X><Y>3</Y><Type>Hulk</Type><Owner>0</Owner></Ship>");
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    g_currentPlayer = 0;
    // At the start of a game the map's ships come with them; arriving later they bring none.
    for (const int32_t turn : {0, 5}) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        galaxy->KillGame();
        auto* design = new classShipTypes;
        design->name = "Hulk";
        galaxy->AddShipType(design);
        ASSERT_TRUE(galaxy->CreateCustomMap(path));
        ASSERT_EQ(galaxy->mapGivesKeshVarinPlanets, 1);
        std::snprintf(galaxy->customMapName, sizeof(galaxy->customMapName), "%s", path.c_str());
        galaxy->turn = turn;
        EXPECT_EQ(galaxy->CreateKeshVarins(0, 0), 1);
        const classCivilization* kesh = galaxy->civs[kKeshVarinCivSlot];
        ASSERT_NE(kesh, nullptr);
        ASSERT_NE(kesh->capitalPlanet, nullptr);
        std::map<std::string, const classStarShip*> ships;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            const auto* ship = static_cast<const classStarShip*>(node);
            ships[ship->GetName()] = ship;
        }
        if (turn > 0) {
            EXPECT_TRUE(ships.empty());
            continue;
        }
        EXPECT_EQ(kesh->capitalPlanet->GetName(), "Kesh");
        ASSERT_EQ(ships.size(), 2u);
        ASSERT_EQ(ships.count("Raider"), 1u);
        ASSERT_EQ(ships.count("Drifter"), 1u);
        for (const auto& [name, ship] : ships) {
            EXPECT_EQ(ship->GetOwner(), kKeshVarinCivSlot) << name;
            EXPECT_EQ(ship->nRole, 17) << name << ": a computer player's ship gets a role";
        }
        EXPECT_EQ(ships["Raider"]->pOrbitPlanet, kesh->capitalPlanet);
        EXPECT_TRUE(ships["Drifter"]->IsActive());
        EXPECT_EQ(ships["Drifter"]->GetTileX(), 2);
        EXPECT_EQ(ships["Drifter"]->GetTileY(), 2);
    }
}

TEST_F(CustomMapTest, TheLocalizedCopyOfAMapIsInTheActiveLanguagesFolder) {
    struct Case {
        const char* language;
        const char* path;
        const char* localized;
    };
    for (const Case& c : {Case{"English", "./Data/CustomMaps/A.XR2Map", ""},
                          Case{"French", "./Data/CustomMaps/A.XR2Map", "./Data/French/CustomMaps/A.XR2Map"},
                          Case{"French", "/home/me/CustomMaps/A.XR2Map", ""}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.path);
        hooks.language = c.language;
        EXPECT_EQ(galaxy->LocalizedCustomMapPath(c.path), c.localized);
    }
    hooks.language = "English";
}

TEST_F(CustomMapTest, AMissionsGalaxyHoldsTheSetupsCampaignAndScenarioBesideTheSetup) {
    // A mission's galaxy may be built twice (once in the background, again when the setup
    // changed) and is killed at the end of its game: the setup's own holds survive all of it.
    StoreRaces({0, 1});
    MakeNamedGame(1, 9);
    ASSERT_EQ(galaxy->SaveCustomMap("Mission", ""), 0);
    const std::string path = os::ResolvePath(folder.File("\\CustomMaps\\Mission.XR2Map"));
    ReleaseHeld();

    NewGameSetup setup = MapGameSetup(path, {{0, 0}, {1, 1}});
    folder.Write("Mission.campaign", "[INFO]\nTitle=Held Campaign\nMissions=1\n\n[Mission0]\nMap=Mission\n"
                                     "Scenario=Mission\n");
    auto* campaign = new CCampaign;
    campaign->AddRef();
    campaign->LoadDefinition(os::ResolvePath(folder.File("Mission.campaign")));
    auto* scenario = new CScenario;
    scenario->AddRef();
    setup.campaign = campaign;
    setup.scenario = scenario;
    ModelServices services = Services();
    services.rulesLink = &ScenarioRulesLink();
    ScopedModelServices scope(services);
    for (int32_t build = 0; build < 2; ++build) {
        SeedRuntimeRandom(5);
        ASSERT_NE(galaxy->CreateGalaxy(&setup), 0);
        mapper = GetGlobalSectorMapper();
        EXPECT_EQ(galaxy->campaign, campaign);
        EXPECT_EQ(galaxy->scenario, scenario);
        EXPECT_STREQ(galaxy->GetCampaignName(), "Held Campaign");
        EXPECT_EQ(campaign->GetRefCount(), 2);
        EXPECT_EQ(scenario->GetRefCount(), 2);
    }
    galaxy->KillGame();
    EXPECT_EQ(galaxy->campaign, nullptr);
    EXPECT_EQ(campaign->GetRefCount(), 1) << "the setup's hold is left";
    EXPECT_EQ(scenario->GetRefCount(), 1);
    campaign->Release();
    scenario->Release();
}

// The shipped two-player map, played by two races it does not name (they take its owners in slot
// order): each empire gets its homeworld, twelve tiles from the other's, and its colony ship,
// survey ship and space miner on the tiles beside it, on the map rather than in orbit; the four
// worlds between them are free.
TEST_F(CustomMapTest, TheShippedDuelMapGivesEachEmpireItsHomeAndItsFirstShipsBesideIt) {
    StoreRaces({4, 7});
    AddDesigns({{"ColonyShip", ShipAbility::Colonize},
                {"SurveyShip", ShipAbility::Survey},
                {"SpaceMiner", ShipAbility::SpaceTruck}});
    const std::string path = std::string(HALVANE_CONTENT_DIR) + "/Data/CustomMaps/Duel.XR2Map";
    EXPECT_EQ(CountCustomMapPlayers(path), 2);
    EXPECT_EQ(GetCustomMapTitle(path), "Duel");
    NewGameSetup setup = MapGameSetup(path, {{0, 4}, {1, 7}});
    ASSERT_NE(CreateMapGame(setup), 0);
    EXPECT_EQ(galaxy->sectorsAcross, 3);

    std::array<const classPlanet*, 2> homes{};
    for (int32_t slot : {0, 1}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const classCivilization* civ = galaxy->civs[static_cast<size_t>(slot)];
        ASSERT_NE(civ, nullptr);
        ASSERT_NE(civ->capitalPlanet, nullptr);
        homes[static_cast<size_t>(slot)] = civ->capitalPlanet;
        EXPECT_EQ(civ->capitalPlanet->GetName(), slot == 0 ? "Thessar" : "Ondrel");
        EXPECT_TRUE(civ->capitalPlanet->IsHomeworld());
        std::set<std::string> designs;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            const auto* ship = static_cast<const classStarShip*>(node);
            if (ship->GetOwner() != slot) {
                continue;
            }
            designs.insert(ship->GetDesign() != nullptr ? ship->GetDesign()->GetName() : std::string("?"));
            EXPECT_TRUE(ship->IsActive()) << ship->GetName();
            EXPECT_EQ(ship->pOrbitPlanet, nullptr) << ship->GetName();
            EXPECT_EQ(std::max(std::abs(ship->GetTileX() - civ->capitalPlanet->GetTileX()),
                               std::abs(ship->GetTileY() - civ->capitalPlanet->GetTileY())),
                      1)
                << ship->GetName() << " at " << ship->GetTileX() << "," << ship->GetTileY();
        }
        EXPECT_EQ(designs, (std::set<std::string>{"ColonyShip", "SpaceMiner", "SurveyShip"}));
    }
    EXPECT_EQ(std::max(std::abs(homes[0]->GetTileX() - homes[1]->GetTileX()),
                       std::abs(homes[0]->GetTileY() - homes[1]->GetTileY())),
              12);
    int32_t free = 0;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        free += planet->IsActive() && planet->GetOwner() == -1 ? 1 : 0;
    }
    EXPECT_EQ(free, 4);
}
