// Custom map files written and read by the editor: the bytes of the written file, the reading
// rules, texts with markup characters, Save-Load-Save of a random map, and a failed save.
#include "MapDocument.h"
#include "MapSerializer.h"

#include "KilledWrites.h"
#include "LogCapture.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Gives a map the settings the editor tests share. Size index 0 makes 3 by 3 sectors, so at 15
// tiles per sector the map is 45 by 45 tiles, which bounds the positions used below.
CXRMap& NewEditorMap(CXRMap& map, int32_t sizeIndex) {
    map.SetMapStyle(2);
    map.SetTilesPerSector(15);
    map.SetMapSize(sizeIndex);
    return map;
}

// Ends each line with CR LF, the last one included, so results can be joined without a separator.
// When such a block is searched for in a file, it matches only if its lines follow each other
// directly and in this order.
std::string FileLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The race block of a map whose races were left alone: fourteen names numbered 0 to 13. It is
// compared byte for byte, so a renamed, moved or renumbered race in the writer fails the test.
const std::string kRaceLines =
    FileLines({"\t<Race>", "\t\t<Veduza>0</Veduza>", "\t\t<Dividez>1</Dividez>", "\t\t<Vodadoda>2</Vodadoda>",
               "\t\t<Zeriru>3</Zeriru>", "\t\t<Zuzeza>4</Zuzeza>", "\t\t<Ruv>5</Ruv>", "\t\t<Vodo>6</Vodo>",
               "\t\t<Vorev>7</Vorev>", "\t\t<Redivo>8</Redivo>", "\t\t<Ravavuz>9</Ravavuz>", "\t\t<Zirude>10</Zirude>",
               "\t\t<Zerar>11</Zerar>", "\t\t<Custom>12</Custom>", "\t\t<KeshVarins>13</KeshVarins>", "\t</Race>"});

// Wraps the body in the declaration and root element, loads it into the map and returns the map as
// written again. Callers may ignore the text and look at the map, which keeps what was loaded.
std::string LoadedFrom(CXRMap& map, const std::string& body) {
    CXRMapSerializer serializer;
    // EXPECT, not ASSERT: ASSERT returns without a value, which a function returning a string
    // cannot do. After a failed load the caller therefore still runs.
    EXPECT_EQ(serializer.LoadText(map, "<?xml version=\"1.0\"?><XR2Map>" + body + "</XR2Map>"), 1);
    return serializer.WriteText(map);
}

// The smallest useful body: three sectors and a star well inside their 45 tiles, near enough for a
// planet at 10,12 to belong to it.
const char* const kOneStar = "<Info><Size>0</Size></Info><Star Name=\"Sol\"><X>10</X><Y>10</Y></Star>";

TEST(MapFile, AnEmptyThreeSectorMapByteForByte) {
    CXRMap map;
    NewEditorMap(map, 0);
    // Neither title nor description was set, so no element for them is expected. The race block
    // already ends with a line end, so the closing root tag can follow at once.
    const std::string expected =
        FileLines({"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", "<XR2Map>", "\t<Info>",
                   "\t\t<Width>3</Width>", "\t\t<Height>3</Height>", "\t\t<Size>0</Size>", "\t\t<Stars>0</Stars>",
                   "\t\t<Planets>0</Planets>", "\t\t<Resources>0</Resources>", "\t\t<Ships>0</Ships>",
                   "\t\t<AsteroidFields>0</AsteroidFields>", "\t\t<HomelessPlayers>0</HomelessPlayers>",
                   "\t\t<VornOrielMap>1</VornOrielMap>", "\t</Info>"}) +
        kRaceLines + "</XR2Map>\r\n";
    EXPECT_EQ(CXRMapSerializer().WriteText(map), expected);
}

TEST(MapFile, ObjectsAsWritten) {
    CXRMap map;
    NewEditorMap(map, 0);
    CXRStar* star = nullptr;
    // The three planets below lie exactly 3 tiles from this star, at 7,10, 10,7 and 4,7. That is
    // the farthest a planet may be from its star, so the limit itself is accepted.
    ASSERT_EQ(map.PlaceStar(7, 7, &star), 0);
    CXRPlanet* owned = nullptr;
    CXRPlanet* home = nullptr;
    CXRPlanet* free = nullptr;
    ASSERT_EQ(map.AddPlanet(7, 10, &owned), 0);
    ASSERT_EQ(map.AddPlanet(10, 7, &home), 0);
    ASSERT_EQ(map.AddPlanet(4, 7, &free), 0);
    // Three forms of ownership: an owner alone, an owner with a homeworld, and neither. Each form
    // writes a different set of elements, checked below.
    owned->SetOwner(3);
    home->SetOwner(4);
    map.SetHomeworld(4, home);
    CXRShip* typeless = nullptr;
    CXRShip* named = nullptr;
    // This ship never gets a type. The map accepts it and counts it, but the writer leaves it out.
    ASSERT_EQ(map.AddShip(20, 20, &typeless), 0);
    ASSERT_EQ(map.AddShip(22, 20, &named), 0);
    named->SetName("Scout 7");
    named->SetType("Scout");
    named->SetOwner(2);
    // Crystals at x 30, 32, 34, 36 and 38 in one row, each of which must be accepted.
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(map.AddAscensionCrystal(30 + i * 2, 30), 0);
    }
    const std::string text = CXRMapSerializer().WriteText(map);
    // A star with nothing set still writes its default values, the fractions with four decimals,
    // and an empty name attribute. The whole element is searched as one block, so an extra line
    // inside it fails too.
    EXPECT_NE(text.find(FileLines({"\t<Star Name=\"\">", "\t\t<X>7</X>", "\t\t<Y>7</Y>", "\t\t<Type>1</Type>",
                                   "\t\t<CustomName>0</CustomName>", "\t\t<Size>75.0000</Size>",
                                   "\t\t<RotationSpeed>0.0200</RotationSpeed>", "\t\t<Pattern>0.2000</Pattern>",
                                   "\t\t<Density>0.1000</Density>", "\t</Star>"})),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(FileLines({"\t<Planet Name=\"Unknown\">", "\t\t<CustomName>0</CustomName>",
                                   "\t\t<Owner>3</Owner>", "\t\t<X>7</X>"})),
              std::string::npos);
    // The homeworld is marked on the planet itself, between owner and position. The race block
    // does not say which planet it is.
    EXPECT_NE(text.find(FileLines({"\t\t<Owner>4</Owner>", "\t\t<Homeworld>1</Homeworld>", "\t\t<X>10</X>"})),
              std::string::npos);
    // CustomName directly followed by X leaves no room for an owner or homeworld line, which is
    // how their absence is proved.
    EXPECT_NE(text.find(FileLines({"\t\t<CustomName>0</CustomName>", "\t\t<X>4</X>"})), std::string::npos)
        << "no Owner, no Homeworld";
    EXPECT_EQ(text.find("<Star></Star>"), std::string::npos) << "an empty star name writes no Star element";
    // The count in Info includes the typeless ship, so it says 2 although one Ship element
    // follows.
    EXPECT_NE(text.find("\t\t<Ships>2</Ships>"), std::string::npos);
    EXPECT_NE(text.find(FileLines({"\t<Ship Name=\"Scout 7\">", "\t\t<X>22</X>", "\t\t<Y>20</Y>",
                                   "\t\t<Type>Scout</Type>", "\t\t<Owner>2</Owner>", "\t</Ship>"})),
              std::string::npos);
    EXPECT_EQ(text.find("<X>20</X>\r\n\t\t<Y>20</Y>"), std::string::npos) << "the typeless ship is not written";
    size_t crystals = 0;
    // Each search starts one character past the last hit, so every opening tag is counted once.
    for (size_t at = text.find("<AscensionCrystal>"); at != std::string::npos;
         at = text.find("<AscensionCrystal>", at + 1)) {
        ++crystals;
    }
    EXPECT_EQ(crystals, 5u);
    // The plural would appear only in a count or a list element. Crystals have neither, unlike the
    // stars, planets and ships counted in Info.
    EXPECT_EQ(text.find("Crystals"), std::string::npos);

    // Reading the text into a new map shows what survives: the typeless ship is gone, so the named
    // one is now first.
    CXRMap back;
    ASSERT_EQ(CXRMapSerializer().LoadText(back, text), 1);
    ASSERT_EQ(back.GetShipCount(), 1);
    EXPECT_EQ(back.GetShips()[0]->GetName(), "Scout 7");
    EXPECT_EQ(back.GetShips()[0]->GetDisplayName(), "Scout 7");
    EXPECT_EQ(back.GetShips()[0]->GetShipStyle(), 0);
    // Planets come back in the order they were written, so the homeworld, added second, is at
    // index 1. The pointer must be the new map's own planet.
    EXPECT_EQ(back.GetHomeworld(4), back.GetPlanets()[1].get());
    // Planet 0 has owner 3 but no homeworld mark, so owning a planet does not make it the slot's
    // homeworld.
    EXPECT_EQ(back.GetHomeworld(3), nullptr);
    EXPECT_EQ(back.GetPlanets()[0]->GetOwner(), 3);
}

TEST(MapFile, InfoSizes) {
    // A valid size index beats width and height: index 4 turns 10 by 6 into 12 by 12. Index 7 is
    // not accepted, so 10 by 6 stands and the index is -1, the value for a size given by width and
    // height.
    const struct {
        const char* info;
        int32_t width, height, sizeIndex;
    } cases[] = {
        {"<Width>10</Width><Height>6</Height>", 10, 6, -1},
        {"<Width>10</Width><Height>6</Height><Size>4</Size>", 12, 12, 4},
        {"<Width>10</Width><Height>6</Height><Size>7</Size>", 10, 6, -1},
        // Beyond 32 bits, and beyond any map: refused, the size stays.
        {"<Width>99999999999999</Width><Height>-5</Height>", 1, 1, -1},
    };
    for (const auto& c : cases) {
        // A new map for each case, so no size carries over. It starts at 1 by 1, which is what the
        // refused values in the last case leave.
        CXRMap map;
        LoadedFrom(map, std::string("<Info>") + c.info + "</Info>");
        EXPECT_EQ(map.GetWidth(), c.width) << c.info;
        EXPECT_EQ(map.GetHeight(), c.height) << c.info;
        EXPECT_EQ(map.GetSizeIndex(), c.sizeIndex) << c.info;
        // None of the cases gives this value, so it must stay at 15 whatever the size becomes.
        EXPECT_EQ(map.GetTilesPerSector(), 15);
    }
}

// One lower-case x or y is enough to keep an object off the map. The resource and the ship have
// one key right and are still dropped, while the crystal is placed from a lower-case x and an
// upper-case Y.
TEST(MapFile, KeysAreReadByteForByteExceptACrystalsPosition) {
    CXRMap map;
    map.SetMapStyle(2);
    LoadedFrom(map, std::string(kOneStar) +
                        "<Star><x>30</x><y>30</y></Star><Planet><x>10</x><y>12</y></Planet>"
                        "<Resource><x>20</x><Y>20</Y></Resource><Ship><X>22</X><y>22</y><Type>S</Type></Ship>"
                        "<AsteroidField><x>25</x><y>25</y></AsteroidField>"
                        "<AscensionCrystal><x>33</x><Y>34</Y></AscensionCrystal>");
    // The one star is Sol from the shared body. The second star, with lower-case keys, was not
    // added.
    EXPECT_EQ(map.GetStarCount(), 1);
    EXPECT_EQ(map.GetPlanetCount(), 0);
    EXPECT_EQ(map.GetResourceCount(), 0);
    EXPECT_EQ(map.GetShipCount(), 0);
    EXPECT_EQ(map.GetAsteroidFieldCount(), 0);
    ASSERT_EQ(map.GetAscensionCrystalCount(), 1);
    EXPECT_EQ(map.GetAscensionCrystals()[0]->GetX(), 33);
    EXPECT_EQ(map.GetAscensionCrystals()[0]->GetY(), 34);
}

// Values out of range meet different rules: some are refused and leave the default, some are
// clamped, some are cut to a whole number. The load succeeds in each case.
TEST(MapFile, ValuesThroughTheSetters) {
    CXRMap map;
    LoadedFrom(
        map,
        "<Info><Size>0</Size></Info>"
        "<Star Name=\"Sol\"><X>10</X><Y>10</Y><Type>9</Type></Star>"
        "<Star name=\"Vega\"><X>30</X><Y>30</Y><Type>3</Type><Type>5</Type></Star>"
        "<Planet Name=\"A\"><X>10</X><Y>12</Y><Type>1.9</Type><Moon><SatelliteSize>8</SatelliteSize></Moon></Planet>"
        "<Planet Name=\"B\"><X>12</X><Y>10</Y><Type>9</Type><Quality>-4</Quality><Moon></Moon>"
        "<Owner>99999999999</Owner><Homeworld>1</Homeworld><TerrainTileOffset>12</TerrainTileOffset></Planet>"
        "<Planet Name=\"C\"><X>8</X><Y>10</Y><Ring>x</Ring><Orbit>3.5e300</Orbit></Planet>");
    ASSERT_EQ(map.GetStarCount(), 2);
    // Type 9 is refused and the star keeps 1, the type a new star has.
    EXPECT_EQ(map.GetStars()[0]->GetType(), 1);
    EXPECT_EQ(map.GetStars()[0]->GetName(), "Sol");
    // This star's attribute is spelled name in lower case and is still read, unlike the lower-case
    // position keys.
    EXPECT_EQ(map.GetStars()[1]->GetName(), "Vega");
    EXPECT_EQ(map.GetStars()[1]->GetType(), 5) << "the last value wins";
    ASSERT_EQ(map.GetPlanetCount(), 3);
    const CXRPlanet& a = *map.GetPlanets()[0];
    // 1.9 is cut to 1, not rounded to 2.
    EXPECT_EQ(a.GetType(), 1);
    ASSERT_NE(a.GetSatellite(), nullptr);
    EXPECT_EQ(a.GetSatellite()->GetSatelliteKind(), CXRSatellite::kMoon);
    EXPECT_FLOAT_EQ(a.GetSatellite()->GetSatelliteSize(), 8.0f);
    // The moon gave only its size, so orbit, speed, tilt and name show a satellite's defaults.
    EXPECT_FLOAT_EQ(a.GetSatellite()->GetOrbit(), 100.0f);
    EXPECT_FLOAT_EQ(a.GetSatellite()->GetOrbitSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(a.GetSatellite()->GetTilt1(), 0.0f);
    EXPECT_EQ(a.GetSatellite()->GetName(), "Unknown");
    const CXRPlanet& b = *map.GetPlanets()[1];
    EXPECT_EQ(b.GetType(), 0);
    // A quality of -4 ends as 1, not as 0 or a negative number.
    EXPECT_EQ(b.GetQuality(), 1);
    // An empty Moon element creates no satellite. Planet A's moon has content and planet C's ring
    // has text, and both create one.
    EXPECT_EQ(b.GetSatellite(), nullptr);
    EXPECT_EQ(b.GetOwner(), 2147483647) << "clamped, kept as read";
    EXPECT_EQ(b.GetTerrainTileOffset(), 0);
    // Planet B asks to be a homeworld, but its clamped owner is no race slot, so no slot may point
    // to it.
    for (int32_t slot = 0; slot < kMapRaceCount; ++slot) {
        EXPECT_EQ(map.GetHomeworld(slot), nullptr);
    }
    const CXRPlanet& c = *map.GetPlanets()[2];
    ASSERT_NE(c.GetSatellite(), nullptr);
    EXPECT_EQ(c.GetSatellite()->GetSatelliteKind(), CXRSatellite::kRing);
    // Orbit stands beside the Ring element, not inside it, and still reaches the satellite.
    // 3.5e300 does not fit a float and becomes the largest finite one instead of infinity.
    EXPECT_FLOAT_EQ(c.GetSatellite()->GetOrbit(), 3.4028235e38f);
}

TEST(MapFile, EveryObjectIsPlacedThroughTheDocument) {
    CXRMap map;
    // Objects are placed in file order under the same rules as in the editor, and those refused
    // are dropped while the load still reports success. The ship at x 50 is outside the 45 tiles,
    // and the resource sits on the star's own tile.
    LoadedFrom(map, "<Info><Size>0</Size></Info>"
                    "<Planet><X>10</X><Y>12</Y></Planet>" // before its star: no star within 3 tiles
                    "<Star Name=\"Sol\"><X>10</X><Y>10</Y></Star>"
                    "<Star Name=\"Near\"><X>13</X><Y>16</Y></Star>" // 6.7 tiles
                    "<Star Name=\"Edge\"><X>1</X><Y>20</Y></Star>"
                    "<Planet><X>14</X><Y>13</Y></Planet>" // 4.2 tiles
                    "<Resource><X>10</X><Y>10</Y></Resource>"
                    "<Ship><X>50</X><Y>10</Y><Type>S</Type></Ship>"
                    "<AsteroidField><Star>Sol</Star><X>20</X><Y>20</Y><Name>Belt</Name></AsteroidField>");
    EXPECT_EQ(map.GetStarCount(), 1);
    EXPECT_EQ(map.GetPlanetCount(), 0);
    EXPECT_EQ(map.GetResourceCount(), 0);
    EXPECT_EQ(map.GetShipCount(), 0);
    ASSERT_EQ(map.GetAsteroidFieldCount(), 1);
    // The field names its star in a child element, and that name is resolved to the star already
    // loaded.
    EXPECT_EQ(map.GetAsteroidFields()[0]->GetStar(), map.GetStars()[0].get());
    EXPECT_EQ(map.GetAsteroidFields()[0]->GetName(), "Belt");
    // The field went into its star's list: removing the star takes it along.
    map.RemoveStar(map.GetStars()[0].get());
    EXPECT_EQ(map.GetAsteroidFieldCount(), 0);
}

// Markup has to survive in both places it can occur: the title and description as element text,
// the star and planet names as attributes, where a bare double quote would end the value.
TEST(MapFile, MarkupInTextsRoundTrips) {
    CXRMap map;
    NewEditorMap(map, 0);
    map.SetTitle("A<B&C");
    map.SetDescription("Line \"one\" & 'two'\r\nLine <2>");
    CXRStar* star = nullptr;
    ASSERT_EQ(map.PlaceStar(10, 10, &star), 0);
    star->SetName("R&D <Prime>");
    CXRPlanet* planet = nullptr;
    ASSERT_EQ(map.AddPlanet(10, 12, &planet), 0);
    planet->SetName("\"Quoted\"");
    CXRMapSerializer serializer;
    const std::string text = serializer.WriteText(map);
    EXPECT_NE(text.find("<Title>A&lt;B&amp;C</Title>"), std::string::npos) << text;

    CXRMap back;
    ASSERT_EQ(serializer.LoadText(back, text), 1);
    EXPECT_EQ(back.GetTitle(), "A<B&C");
    // An XML reader turns CR LF into a single line feed, so the loaded description is one
    // character shorter than the one set.
    EXPECT_EQ(back.GetDescription(), "Line \"one\" & 'two'\nLine <2>");
    ASSERT_EQ(back.GetStarCount(), 1);
    EXPECT_EQ(back.GetStars()[0]->GetName(), "R&D <Prime>");
    ASSERT_EQ(back.GetPlanetCount(), 1);
    EXPECT_EQ(back.GetPlanets()[0]->GetName(), "\"Quoted\"");
    EXPECT_EQ(back.GetPlanets()[0]->GetStar(), back.GetStars()[0].get());
    // The texts still match, so the writer gives the same line end for a lone line feed as for CR
    // LF.
    EXPECT_EQ(serializer.WriteText(back), text);
}

// A 22 by 22 random map with every kind of object, homeworlds and satellites.
void MakeFullMap(CXRMap& map, uint32_t seed) {
    // Size index 6 gives 22 sectors of 15 tiles, 330 each way, so the grid walked below, from 20
    // up to 319, stays inside the map.
    NewEditorMap(map, 6);
    map.SetTitle("Full");
    // The seed must be set before the random calls, so that the same seed gives the same map on
    // each run. Stars come before planets because a planet needs a star near it.
    map.GetRandom().Seed(seed);
    map.RandomizeStars(1);
    map.RandomizePlanets(30);
    map.RandomizeResources();
    int32_t slot = 0;
    // The first planets with a quality above 10 become homeworlds, one for each slot in order,
    // until the slots or the planets run out.
    for (const auto& planet : map.GetPlanets()) {
        if (slot < kMapRaceCount && planet->GetQuality() > 10) {
            planet->SetOwner(slot);
            map.SetHomeworld(slot, planet.get());
            ++slot;
        }
    }
    int32_t ships = 0;
    int32_t fields = 0;
    int32_t crystals = 0;
    // The outer loop stops once all three quotas are met. The inner loop still finishes its row,
    // and the last branch checks its own quota so that no sixth crystal is added there.
    for (int32_t y = 20; y < 320 && (ships < 40 || fields < 20 || crystals < 5); y += 13) {
        for (int32_t x = 20; x < 320; x += 17) {
            // A nonzero answer means the tile is refused. The Add calls below run only on tiles
            // that passed, and their results are not looked at.
            if (map.CanPlaceAt(x, y, true) != 0) {
                continue;
            }
            if (ships < 40) {
                CXRShip* ship = nullptr;
                map.AddShip(x, y, &ship);
                ship->SetName("Ship " + std::to_string(ships));
                // Every fourth ship has no type: numbers 0, 4, 8 and so on, ten of the forty.
                // These are the ships that are counted but not written.
                ship->SetType(ships % 4 == 0 ? "" : "Frigate");
                ship->SetOwner(ships % kMapRaceCount);
                ++ships;
            } else if (fields < 20) {
                CXRAsteroidField* field = nullptr;
                map.AddAsteroidField(x, y, &field);
                field->SetNumAsteroids(10 + fields);
                field->SetRandomSeed(fields * 7);
                // Odd fields stay nameless, so both named and unnamed fields go through the file.
                field->SetName(fields % 2 == 0 ? "Field " + std::to_string(fields) : "");
                // A field joins a star only if one is found within the range given here; otherwise
                // it stays without one.
                if (CXRStar* star = map.FindNearestStar(x, y, 12)) {
                    star->AddAsteroidField(field);
                }
                ++fields;
            } else if (crystals < 5) {
                map.AddAscensionCrystal(x, y);
                ++crystals;
            }
        }
    }
}

TEST(MapFile, SaveLoadSaveOfARandomMapIsByteIdentical) {
    TempFolder folder;
    CXRMap map;
    MakeFullMap(map, 77);
    // Guards the test itself: with a nearly empty map, equal files would prove little.
    ASSERT_GT(map.GetStarCount(), 100);
    ASSERT_GT(map.GetPlanetCount(), 100);
    CXRMapSerializer serializer;
    const std::string first = folder.File("first.XR2Map");
    ASSERT_EQ(serializer.Save(map, first), 1);
    CXRMap back;
    ASSERT_EQ(serializer.Load(back, first), 1);
    EXPECT_EQ(back.GetStarCount(), map.GetStarCount());
    EXPECT_EQ(back.GetPlanetCount(), map.GetPlanetCount());
    EXPECT_EQ(back.GetResourceCount(), map.GetResourceCount());
    EXPECT_EQ(back.GetAsteroidFieldCount(), map.GetAsteroidFieldCount());
    EXPECT_EQ(back.GetAscensionCrystalCount(), 5);
    // Compares by index, so the order of the planets must survive as well as their values.
    for (size_t i = 0; i < map.GetPlanets().size(); ++i) {
        const CXRPlanet& was = *map.GetPlanets()[i];
        const CXRPlanet& now = *back.GetPlanets()[i];
        EXPECT_EQ(now.GetName(), was.GetName());
        ASSERT_NE(now.GetStar(), nullptr);
        EXPECT_EQ(now.GetStar()->GetName(), was.GetStar()->GetName());
        EXPECT_EQ(now.GetSatellite() != nullptr, was.GetSatellite() != nullptr);
    }
    for (int32_t slot = 0; slot < kMapRaceCount; ++slot) {
        const CXRPlanet* was = map.GetHomeworld(slot);
        const CXRPlanet* now = back.GetHomeworld(slot);
        // Both must be null or both set before the names are compared, since the check below tests
        // only the old pointer.
        ASSERT_EQ(now == nullptr, was == nullptr) << slot;
        if (was != nullptr) {
            EXPECT_EQ(now->GetName(), was->GetName());
        }
    }
    const std::string second = folder.File("second.XR2Map");
    ASSERT_EQ(serializer.Save(back, second), 1);
    // Binary mode keeps the CR LF pairs as they are on disk, so the comparison is of real bytes.
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    std::stringstream aText;
    std::stringstream bText;
    aText << a.rdbuf();
    bText << b.rdbuf();
    // The typeless ships are counted in the first file but not written, so the second counts fewer.
    std::string expected = aText.str();
    const std::string firstCount = "<Ships>" + std::to_string(map.GetShipCount()) + "</Ships>";
    const std::string secondCount = "<Ships>" + std::to_string(back.GetShipCount()) + "</Ships>";
    // Only the ship count may differ, for example 40 in the first file and 30 in the second. Info
    // precedes the objects, so the first match is the count.
    expected.replace(expected.find(firstCount), firstCount.size(), secondCount);
    EXPECT_EQ(bText.str(), expected);
    CXRMap third;
    ASSERT_EQ(serializer.Load(third, second), 1);
    // The second file's count agrees with its ships, so from here on a load and write changes
    // nothing and needs no adjustment.
    EXPECT_EQ(serializer.WriteText(third), bText.str());
}

TEST(MapFile, MissingMalformedAndForeignFiles) {
    TempFolder folder;
    CXRMapSerializer serializer;
    // One map goes through all the loads, so each check also shows that the earlier loads left it
    // alone. The nested file comes last because it is the one that changes the width.
    CXRMap map;
    EXPECT_EQ(serializer.Load(map, folder.File("missing.XR2Map")), 0);
    folder.Write("broken.XR2Map", "<XR2Map><Info><Width>4</Width></XR2Map>");
    EXPECT_EQ(serializer.Load(map, folder.File("broken.XR2Map")), 0);
    // Width 4 stood before the error, yet the map keeps 1: a malformed file is refused before any
    // of it is applied.
    EXPECT_EQ(map.GetWidth(), 1);
    folder.Write("other.XR2Map", "<Other><Info><Width>4</Width></Info><Star><X>5</X><Y>5</Y></Star></Other>");
    // A well-formed file without the map's root element counts as loaded, but nothing in it is
    // read.
    EXPECT_EQ(serializer.Load(map, folder.File("other.XR2Map")), 1);
    EXPECT_EQ(map.GetWidth(), 1);
    EXPECT_EQ(map.GetStarCount(), 0);
    // A nested root is found anywhere in the document.
    folder.Write("nested.XR2Map", "<Outer><XR2Map><Info><Width>4</Width></Info></XR2Map></Outer>");
    EXPECT_EQ(serializer.Load(map, folder.File("nested.XR2Map")), 1);
    EXPECT_EQ(map.GetWidth(), 4);
}

// A save killed at several moments of the write leaves the map before it or the one saved, each
// whole, and the file opens.
TEST(MapFile, ASaveKilledPartWayLeavesTheOldMapOrTheNewOneWhole) {
    TempFolder folder;
    CXRMapSerializer serializer;
    CXRMap before;
    NewEditorMap(before, 0);
    const std::string path = folder.File("Killed.XR2Map");
    ASSERT_EQ(serializer.Save(before, path), 1);
    const std::string previous = folder.Read("Killed.XR2Map");
    CXRMap after;
    NewEditorMap(after, 2);
    // The two texts must differ, or old and new could not be told apart below. The shared body
    // sets size index 0 again, so the added star makes the difference.
    const std::string next = LoadedFrom(after, kOneStar);
    ASSERT_NE(next, previous);
    // The first function is the write to be killed, the second checks the file after a kill. A
    // complete file is at the path from the start, so there is no moment when a missing or partial
    // one is acceptable.
    KillRepeatedWrites([&] { serializer.Save(after, path); },
                       [&](int32_t delay) {
                           const std::string left = folder.Read("Killed.XR2Map");
                           EXPECT_TRUE(left == previous || left == next) << "killed after " << delay << " microseconds";
                       });
    // Whichever version was left by the last kill must also load, not just match as text.
    CXRMap read;
    EXPECT_EQ(serializer.Load(read, path), 1);
}

TEST(MapFile, AFailedSaveReportsFailureAndKeepsTheOldFile) {
    TempFolder folder;
    CXRMapSerializer serializer;
    CXRMap map;
    NewEditorMap(map, 0);
    // Save does not create missing folders; it returns 0, as it does for an empty path.
    EXPECT_EQ(serializer.Save(map, folder.File("no/such/folder/map.XR2Map")), 0);
    EXPECT_EQ(serializer.Save(map, ""), 0);
    // The target is a folder: nothing can replace it, and it stays.
    std::filesystem::create_directory(folder.File("taken.XR2Map"));
    EXPECT_EQ(serializer.Save(map, folder.File("taken.XR2Map")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.XR2Map")));
    // An existing file, unlike a folder, is replaced and the save reports 1.
    folder.Write("old.XR2Map", "old");
    ASSERT_EQ(serializer.Save(map, folder.File("old.XR2Map")), 1);
    // Runs after the failed saves and the successful one, so it covers what each could leave in
    // this folder. It does not look into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}
} // namespace

namespace {
TEST(MapFile, AShipTakesTheModelOfItsTemplate) {
    CPropertyBucket shipTemplate;
    shipTemplate.AddProperty("Name", "MapFileTestScout");
    shipTemplate.AddProperty("Model", "ScoutHull");
    shipTemplate.AddInt("ComponentClass", kComponentShip);
    // The template must be registered before the load, because the ship gets its model while its
    // type is being read.
    RegisterComponentDef(shipTemplate);
    CXRMap map;
    LoadedFrom(map, "<Info><Size>0</Size></Info>"
                    "<Ship Name=\"One\"><X>10</X><Y>10</Y><Type>MapFileTestScout</Type><Owner>4</Owner></Ship>"
                    "<Ship Name=\"Two\"><X>12</X><Y>10</Y><Type>NoSuchTemplate</Type></Ship>");
    // The registry outlives this test, so the template is removed before the first ASSERT, which
    // could leave the function early. The ship still knows its model afterwards.
    RemoveComponentDef(GetComponentDef("MapFileTestScout"));
    ASSERT_EQ(map.GetShipCount(), 2);
    EXPECT_EQ(map.GetShips()[0]->GetModel(), "ScoutHull");
    EXPECT_EQ(map.GetShips()[0]->GetOwner(), 4);
    // The path is built around the model name, not the template name.
    EXPECT_EQ(map.GetShips()[0]->GetShipCfgPath(), "./Data/ShipCfg/S0_ScoutHull.shipcfg");
    // An unknown type does not stop the ship from being placed; it just has no model.
    EXPECT_EQ(map.GetShips()[1]->GetModel(), "");
}
} // namespace
