// Surface generation and its data: tile classes by quality and potential, determinism from the
// seed, the planet descriptions' tables, the height-map lists and the texture pickers.
#include "Foundation/FileRegistry.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/HeightField.h"
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Wraps the entries in the root element the reader expects. The body is pasted in as it is, so a
// test can join several Description() results or add hand-written XML between them.
std::string Descriptions(const std::string& body) {
    return "<?xml version=\"1.0\"?><PlanetDescriptions>" + body + "</PlanetDescriptions>";
}

// The name serves twice, as the description's name and as the stem of its colour scheme. The
// usable elevation band is fixed at 0.3 to 0.8, which the test of the usable band relies on.
// classes is the text "low,high" and potential a whole percentage: 80 reads back as 0.8. A
// reserved value of 1 keeps the description out of the random choice.
std::string Description(const char* name, const char* classes, int32_t potential, int32_t reserved = 0) {
    return std::string("<PlanetDescription><Name>") + name + "</Name><ClassRange>" + classes +
           "</ClassRange><UsableElevationRange>0.3,0.8</UsableElevationRange><EnhancementPotential>" +
           std::to_string(potential) + "</EnhancementPotential><ColorScheme>" + name +
           "Colours</ColorScheme><Reserved>" + std::to_string(reserved) + "</Reserved></PlanetDescription>";
}

// Adds to the shared rule tables and does not replace them: after a second call the names from the
// first can still be found. The document dies on return, so the tables cannot rest on its nodes.
void ReadDescriptions(const std::string& text) {
    pugi::xml_document document;
    document.load_string(text.c_str());
    ReadPlanetDescriptions(document);
}

// Each tile lands in exactly one counter, so the three groups together give the 72 tiles of a
// surface. levels is indexed by the level itself, 1 to 3; slot 0 stays zero because level 0 is
// counted in usable.
struct TileCounts {
    int32_t usable = 0;
    int32_t levels[4] = {};
    int32_t unusable = 0;
};

// Sorts the tiles by the sign of their level (zero usable, positive improvable, negative unusable)
// and checks on the way that the terrain code agrees. A mismatch fails the calling test, but the
// counting goes on, so the totals are still reported.
TileCounts Count(const CPlanetSurface& surface) {
    TileCounts counts;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            const int32_t level = surface.GetTileLevel(x, y);
            const int32_t terrain = surface.GetTerrain(x, y);
            if (level == 0) {
                EXPECT_EQ(terrain, kTerrainUsable);
                ++counts.usable;
            } else if (level > 0) {
                // Improvable tiles of rows 2-4 are equatorial, the others polar.
                const bool equatorial = y >= 2 && y <= 4;
                // The codes run in pairs, polar before equatorial: level 1 gives 1 and 2, level 2
                // gives 3 and 4, level 3 gives 5 and 6. A level 2 tile in row 3 is therefore 4,
                // and in row 0 it is 3.
                EXPECT_EQ(terrain, 2 * level - (equatorial ? 0 : 1)) << x << "," << y;
                ++counts.levels[level];
            } else {
                // Unusable terrain is checked only as a range of codes, because the level does not
                // tell which kind of unusable tile it is.
                EXPECT_GE(terrain, kTerrainLowAltUnusable);
                EXPECT_LE(terrain, kTerrainEquatorialUnusable);
                ++counts.unusable;
            }
        }
    }
    return counts;
}
} // namespace

TEST_F(PlanetTest, TileClassesFollowQualityAndPotential) {
    // The range 0 to 30 covers every quality tried below, so this one description serves all the
    // cases, with a potential of 0.5.
    ReadDescriptions(Descriptions(Description("Half", "0,30", 50)));
    struct Case {
        int32_t quality;
        int32_t usable;
        // Tiles expected for each of the levels 1 to 3. Quality 3: 9 x 0.7 = 6.3, so 6. Quality 8:
        // 4 x 0.5 = 2. Quality 20: 12 - 20 is raised to 1, and 1 x 0.5 is raised to 1. Quality 0
        // stands outside the formula, which would give 8: such a planet has no improvable tiles at
        // all.
        int32_t perLevel;
    };
    // k = trunc(max(max(12 - q, 1) x potential, 1)), with 0.2 more potential below quality 5.
    for (const Case& c : {Case{3, 3, 6}, Case{0, 0, 0}, Case{8, 8, 2}, Case{20, 20, 1}}) {
        classPlanet* planet = AddPlanet(c.quality, 3, 3 + c.quality);
        planet->SetQuality(c.quality);
        CoreRef<CPlanetSurface> surface(new CPlanetSurface());
        // The seed has to be in place before Initialize, which draws the tiles from it.
        surface->SetRandomSeed(99);
        surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
        const TileCounts counts = Count(*surface.Get());
        EXPECT_EQ(counts.usable, c.usable) << c.quality;
        for (int32_t level = 1; level <= 3; ++level) {
            EXPECT_EQ(counts.levels[level], c.perLevel) << c.quality << " level " << level;
        }
        // What is neither usable nor improvable must be unusable. Quality 3 leaves 72 - 3 - 18 =
        // 51 tiles, quality 20 leaves 72 - 20 - 3 = 49, and quality 0 leaves all 72.
        EXPECT_EQ(counts.unusable, 72 - c.usable - 3 * c.perLevel) << c.quality;
        EXPECT_EQ(surface->GetDescriptionName(), "Half");
    }
}

TEST_F(PlanetTest, TheSameSeedGivesTheSameSurface) {
    LoadSurfaceData();
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetQuality(9);
    // Asks for two tiles of bonus 7, and the next line for one of bonus 1. The totals at the end
    // of the test are these numbers.
    planet->SetTerrainMix(7, 2);
    planet->SetTerrainMix(1, 1);
    // Returns the saved image of a new surface, so a comparison covers everything Save writes and
    // not just a few getters. The planet is the same each time, which leaves the seed as the only
    // thing that varies.
    auto build = [planet](uint32_t seed) {
        CoreRef<CPlanetSurface> surface(new CPlanetSurface());
        surface->SetRandomSeed(seed);
        surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
        MemBuffer buffer = NewImageBuffer();
        surface->Save(buffer);
        return BytesOf(buffer);
    };
    // The game's streams are not drawn from: building a surface leaves them where they were.
    const uint32_t before = GetRandomStreamState(RandomStream::Main);
    const std::vector<uint8_t> first = build(1234);
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), before);
    // A draw between the two builds. If generation depended on the state of the runtime generator,
    // the second image with seed 1234 would differ from the first.
    RuntimeRand();
    EXPECT_EQ(build(1234), first);
    EXPECT_NE(build(1235), first);

    CoreRef<CPlanetSurface> surface(new CPlanetSurface());
    surface->SetRandomSeed(1234);
    surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    // The planet was given no height-map file, so the heights are random and their name is made
    // from the seed.
    EXPECT_EQ(surface->GetHeightMapName(), "RandomHtMap_1234");
    int32_t splendid = 0;
    int32_t artifacts = 0;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            // Bonuses are counted over the whole surface, so one placed twice or left out shows in
            // the totals. Quality 9 gives nine usable tiles, enough room for the three bonuses
            // asked for.
            splendid += surface->GetDistrictBonus(x, y) == 7 ? 1 : 0;
            artifacts += surface->GetDistrictBonus(x, y) == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(splendid, 2);
    EXPECT_EQ(artifacts, 1);
}

TEST_F(PlanetTest, MoreBonusesThanUsableTilesFillTheUsableTiles) {
    // Even with a potential of 0 there is at least one improvable tile for each level, since the
    // count is never below 1 at a positive quality. A bonus that overflowed the usable tiles would
    // thus have somewhere wrong to go.
    ReadDescriptions(Descriptions(Description("Small", "0,36", 0)));
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetQuality(2);
    // Five bonuses for two usable tiles: two are placed and the other three are dropped.
    planet->SetTerrainMix(3, 5);
    CoreRef<CPlanetSurface> surface(new CPlanetSurface());
    surface->SetRandomSeed(5);
    surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    int32_t bonusTiles = 0;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            if (surface->GetDistrictBonus(x, y) == 3) {
                EXPECT_EQ(surface->GetTileLevel(x, y), 0);
                EXPECT_FLOAT_EQ(surface->GetDistrictBonusMultiplier(x, y), 2.0f);
                ++bonusTiles;
            }
        }
    }
    // The checks inside the loop would also pass on a surface without a single bonus, so the
    // number of bonus tiles is checked as well.
    EXPECT_EQ(bonusTiles, 2);
}

TEST_F(PlanetTest, DescriptionTablesKeepTheLaterNameAndEveryClassEntry) {
    // Three kinds of entry in one text: a normal range, a range whose low end lies above its high
    // end, and an entry marked NoParse, which must be passed over although it has a name.
    ReadDescriptions(Descriptions(Description("Twin", "3,4", 10) + Description("Upside", "40,2", 10) +
                                  "<PlanetDescription NoParse=\"1\"><Name>Skipped</Name></PlanetDescription>"));
    // The same name in a second read. By name the newer entry wins, so the potential becomes 0.8,
    // while the class table keeps the entries of both.
    ReadDescriptions(Descriptions(Description("Twin", "4,4", 80)));
    const PlanetRuleTables& tables = PlanetRules();
    ASSERT_NE(FindPlanetDescription("Twin"), nullptr);
    EXPECT_FLOAT_EQ(FindPlanetDescription("Twin")->enhancementPotential, 0.8f);
    // Class 4 is listed once from the first range "3,4" and once from the second "4,4". Class 3
    // comes from the first range alone, so the earlier entry was not taken out of the class table
    // when its name was replaced.
    EXPECT_EQ(tables.descriptionsByClass.count(4), 2u);
    EXPECT_EQ(tables.descriptionsByClass.count(3), 1u);
    const PlanetDescription* upside = FindPlanetDescription("Upside");
    ASSERT_NE(upside, nullptr);
    EXPECT_EQ(upside->classLow, 40); // stored as read; the class table gets the clamped range
    // Bringing 40 down to 36 still leaves the low end above the high end of 2, so the range holds
    // no class and nothing is entered, not even at the clamped end.
    EXPECT_EQ(tables.descriptionsByClass.count(36), 0u);
    EXPECT_EQ(FindPlanetDescription("Skipped"), nullptr);
    EXPECT_EQ(tables.districtBonusImages.at(7), "DistrictBonus_SplendidSoil.png");
}

TEST_F(PlanetTest, ReservedDescriptionsAreNotChosenAtRandom) {
    // Both descriptions fit quality 5 and no other, so the reserved flag is the only thing that
    // can decide between them.
    ReadDescriptions(Descriptions(Description("Kept", "5,5", 10, 1) + Description("Open", "5,5", 10)));
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetQuality(5);
    // Five seeds are tried because with a single one the open description could have been drawn by
    // luck.
    for (uint32_t seed = 1; seed < 6; ++seed) {
        CoreRef<CPlanetSurface> surface(new CPlanetSurface());
        surface->SetRandomSeed(seed);
        surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, 8);
        EXPECT_EQ(surface->GetDescriptionName(), "Open") << seed;
    }
    // A planet of a named type looks for the description of that type and does not fall back on
    // its quality class: "Open" would still fit quality 5, yet the name stays empty. The missing
    // description is logged, and Initialize still returns normally.
    planet->SetType(kPlanetToxic);
    CoreRef<CPlanetSurface> toxic(new CPlanetSurface());
    toxic->Initialize(planet, kSurfaceColumns, kSurfaceRows, 8);
    EXPECT_EQ(toxic->GetDescriptionName(), "");
    EXPECT_TRUE(log.Contains("No planet description found for toxic world"));
}

TEST_F(PlanetTest, HeightMapsLoadBySizeInTheirNameAndPickersNameTheTexture) {
    TempFolder maps;
    // Writes a file of equal bytes, one byte for each height sample. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before the folder is
    // scanned.
    auto write = [&maps](const std::string& name, size_t size) {
        std::ofstream(maps.Path() + "/" + name, std::ios::binary) << std::string(size, '\x80');
    };
    write("PlanetBarren_07_w512_h256.raw", 512 * 256);
    // A name without a size is read as 384 by 192, so this file needs exactly that many bytes. The
    // file before it states its own size of 512 by 256.
    write("PlanetQualPoor_01.raw", 384 * 192);
    ScanHeightMaps(maps.Path(), true);
    // Files are sorted into lists by their name: the poor map in the same folder does not end up
    // among the barren ones.
    EXPECT_EQ(PlanetRules().heightMaps[static_cast<size_t>(HeightMapSet::Barren)].size(), 1u);

    std::string texture;
    std::string heightMap;
    // The list holds a single file, so the random pick has only one possible result.
    PickBarrenPlanetTextures(texture, heightMap);
    EXPECT_EQ(heightMap, "PlanetBarren_07_w512_h256.raw");
    // The texture name drops the size part and the extension of the height map, then gets the
    // texture folder in front and .png behind. The check after it shows that a name without a size
    // part gives the same texture.
    EXPECT_EQ(texture, "gfx\\planets\\PlanetBarren_07.png");
    EXPECT_EQ(TextureNameOfHeightMap("PlanetBarren_07.raw"), "gfx\\planets\\PlanetBarren_07.png");
    // Both strings still hold the barren names here, so the empty results show that a picker with
    // an empty list clears its outputs and does not leave them as they were.
    PickGreatPlanetTextures(texture, heightMap);
    EXPECT_EQ(texture, "");
    EXPECT_EQ(heightMap, "");
    EXPECT_TRUE(log.Contains("WARNING: No great planet textures loaded"));

    for (const char* name : {"PlanetBarren_07_w512_h256.raw", "PlanetQualPoor_01.raw"}) {
        // "Planet" is six letters long, so the character at index 6 tells the two names apart: B
        // for the barren file, Q for the other.
        classPlanet* planet = AddPlanet(name[6] == 'B' ? 0 : 1, 3, 3);
        planet->SetQuality(6);
        planet->SetTerrainFile(name);
        CoreRef<CPlanetSurface> surface(new CPlanetSurface());
        surface->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
        ASSERT_NE(surface->GetHeightField(), nullptr);
        const bool wide = name[6] == 'B';
        EXPECT_EQ(surface->GetHeightField()->GetWidth(), wide ? 512 : 384) << name;
        EXPECT_EQ(surface->GetHeightField()->GetHeight(), wide ? 256 : 192) << name;
    }
}

TEST_F(PlanetTest, TheUsableBandIsTheDescriptions) {
    ReadDescriptions(Descriptions(Description("Narrow", "0,36", 0)));
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetQuality(4);
    CoreRef<CPlanetSurface> plain(new CPlanetSurface());
    plain->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    float low = 0.0f;
    float high = 0.0f;
    plain->GetUsableElevationRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.3f);
    EXPECT_FLOAT_EQ(high, 0.8f);
    // A surface that was never initialized has no description and reports the full band from 0 to
    // 1. low and high still hold 0.3 and 0.8 from the calls above, so both must really be written.
    CoreRef<CPlanetSurface> none(new CPlanetSurface());
    none->GetUsableElevationRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 1.0f);
}

namespace {
// Every value of a height field, row by row (empty without a field).
std::vector<float> HeightsOfField(IHeightField* field) {
    std::vector<float> values;
    // The null test stands in the loop condition and comes first, so a missing field ends the loop
    // before GetHeight is called on it.
    for (int32_t y = 0; field != nullptr && y < field->GetHeight(); ++y) {
        for (int32_t x = 0; x < field->GetWidth(); ++x) {
            values.push_back(field->GetValue(x, y));
        }
    }
    return values;
}

// What a planet gives its surface's generation.
struct SurfaceSourceCase {
    const char* terrainFile;
    const char* textureFile;
    int32_t quality;
    int32_t type;
};

// All four values are set before BuildSurface, because the surface is generated from what the
// planet holds at that moment. The tests below rely on later changes having no effect.
void BuildSurfaceOf(classPlanet& planet, const SurfaceSourceCase& c) {
    planet.SetQuality(c.quality);
    planet.SetType(c.type);
    planet.SetTerrainFile(c.terrainFile);
    planet.SetTextureFile(c.textureFile);
    planet.BuildSurface();
}
} // namespace

TEST_F(PlanetTest, AGeneratedSurfaceLetsItsHeightsGoAndBuildsTheSameOnRequest) {
    LoadSurfaceData();
    for (const SurfaceSourceCase& c :
         {SurfaceSourceCase{"", "", 3, kPlanetNormal}, SurfaceSourceCase{"", "", 11, kPlanetNormal},
          SurfaceSourceCase{"PlanetQualGood_01.raw", "", 12, kPlanetNormal},
          SurfaceSourceCase{"", "gfx\\planets\\Own.png", 6, kPlanetNormal},
          SurfaceSourceCase{"", "", 8, kPlanetOceanic}}) {
        // The qualities in the list all differ, so the first argument does too: 43, 51, 52, 46 and
        // 48.
        classPlanet* planet = AddPlanet(40 + c.quality, 5, 5);
        BuildSurfaceOf(*planet, c);
        CPlanetSurface* surface = planet->GetGeneratedSurface();
        ASSERT_NE(surface, nullptr) << c.quality;
        // HasHeightField only looks, while GetHeightField builds a missing field. This check must
        // therefore come before the first request for the heights.
        EXPECT_FALSE(surface->HasHeightField()) << c.quality;

        // Generation run again holds the field it classified the tiles by, smoothing included.
        CoreRef<CPlanetSurface> kept(new CPlanetSurface());
        // The second surface gets the seed of the first; with another seed the random heights
        // would have nothing in common.
        kept->SetRandomSeed(surface->GetRandomSeed());
        kept->Initialize(planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
        kept->Generate();
        ASSERT_TRUE(kept->HasHeightField()) << c.quality;
        const std::vector<float> generated = HeightsOfField(kept->GetHeightField());
        ASSERT_FALSE(generated.empty()) << c.quality;

        // Changed after the reference heights were taken and before the planet's own surface is
        // asked for its heights. A rebuild that read the planet again would see the new quality,
        // so the surface has to work from the values it was generated with.
        planet->SetQuality(c.quality + 5);
        // The values are compared exactly and without a tolerance: the rebuild has to repeat the
        // same arithmetic, smoothing included.
        EXPECT_TRUE(HeightsOfField(surface->GetHeightField()) == generated) << c.quality;
        EXPECT_TRUE(surface->HasHeightField()) << c.quality;
        EXPECT_EQ(surface->GetHeightMapName(), kept->GetHeightMapName()) << c.quality;
    }
}

TEST_F(PlanetTest, ASurfaceReadFromAnImageBuildsItsHeightsOnlyWhenAsked) {
    LoadSurfaceData();
    // A random field, a height-map file, a textured planet's wide band, and a named type.
    for (const SurfaceSourceCase& c : {SurfaceSourceCase{"", "", 7, kPlanetNormal},
                                       SurfaceSourceCase{"PlanetQualGood_01.raw", "", 12, kPlanetNormal},
                                       SurfaceSourceCase{"", "gfx\\planets\\Own.png", 4, kPlanetNormal},
                                       SurfaceSourceCase{"", "", 9, kPlanetOceanic}}) {
        classPlanet* planet = AddPlanet(20 + c.quality, 4, 4);
        BuildSurfaceOf(*planet, c);
        CPlanetSurface* built = planet->GetSurface();
        ASSERT_NE(built, nullptr) << c.quality;
        // The reference heights are taken before the planet is saved. Asking for them gives this
        // surface its field, but the loaded copy below must still come up without one.
        const std::vector<float> before = HeightsOfField(built->GetHeightField());
        ASSERT_FALSE(before.empty()) << c.quality;

        MemBuffer image = NewImageBuffer();
        const uint32_t length = planet->Save(image);
        classPlanet loaded;
        uint32_t consumed = 0;
        // Reading starts four bytes into the buffer, and length counts the bytes from there on.
        ASSERT_TRUE(loaded.Load(image.GetDataPointer() + 4, length, consumed, 72)) << c.quality;
        CPlanetSurface* surface = loaded.GetGeneratedSurface();
        ASSERT_NE(surface, nullptr) << c.quality;
        EXPECT_FALSE(surface->HasHeightField()) << c.quality;
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                EXPECT_EQ(surface->GetTerrain(x, y), built->GetTerrain(x, y));
                EXPECT_EQ(surface->GetDistrictBonus(x, y), built->GetDistrictBonus(x, y));
            }
        }
        // The planet changing later does not change the heights generation would have built.
        loaded.SetQuality(c.quality + 6);
        // Changing the file name as well matters for the height-map case: its heights must come
        // from the file the surface was generated with, not from the one the planet names now.
        loaded.SetTerrainFile("");
        EXPECT_TRUE(HeightsOfField(surface->GetHeightField()) == before) << c.quality;
        EXPECT_EQ(surface->GetHeightMapName(), built->GetHeightMapName()) << c.quality;
        EXPECT_EQ(surface->GetDescriptionName(), built->GetDescriptionName()) << c.quality;
    }
}

// The explorers' claims are kept for the whole game: the planet's image carries them, so a loaded
// game sends its explorers as the saved one would; an image written without them reads as none.
TEST_F(PlanetTest, ThePlanetImageCarriesTheExplorersClaims) {
    classPlanet* planet = AddPlanet(31, 4, 4);
    planet->exploreClaim[1] = 1;
    planet->exploreClaim[35] = 1;
    MemBuffer image = NewImageBuffer();
    const uint32_t length = planet->Save(image);
    const std::vector<uint8_t> written = BytesOf(image);

    classPlanet loaded;
    // A claim the saved planet does not have. Loading must clear it, so merging the image into the
    // existing claims would fail the comparison below.
    loaded.exploreClaim[2] = 1;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(image.GetDataPointer() + 4, length, consumed, 72));
    EXPECT_EQ(consumed, length);
    std::array<int32_t, kMaxCivs> expected{};
    expected[1] = expected[35] = 1;
    // The whole array is compared, which also proves that slot 2 is zero again.
    EXPECT_EQ(loaded.exploreClaim, expected);
    MemBuffer again = NewImageBuffer();
    loaded.Save(again);
    // Saving the loaded planet must give the same bytes, so nothing that is written gets lost or
    // altered on the way through Load.
    EXPECT_EQ(BytesOf(again), written);

    // The image without the claims (the guard rating, the count and the two slots cut off).
    classPlanet older;
    older.exploreClaim[2] = 1;
    consumed = 0;
    // Four words of four bytes each are cut off, 16 in all. Only claimed slots are written, so two
    // claims take two words. The shorter image must still load, and the claim set beforehand must
    // be gone.
    ASSERT_TRUE(older.Load(image.GetDataPointer() + 4, length - 16, consumed, 72));
    EXPECT_EQ(older.exploreClaim, (std::array<int32_t, kMaxCivs>{}));
}

// The guard rating the owner's planning pass gave the planet is read by its ship orders before the
// next pass counts it again: a planet loaded with none chose other ships than the saved game (a
// computer player's colony ordered a warship where the saved game ordered a transport). The image
// carries it; an image written before it reads as none.
TEST_F(PlanetTest, ThePlanetImageCarriesTheGuardRating) {
    classPlanet* planet = AddPlanet(32, 4, 4);
    // One claim is set so that the rating follows a list that is not empty. When the last word is
    // cut off later, this claim must still be read.
    planet->exploreClaim[3] = 1;
    planet->guardRating = 37;
    MemBuffer image = NewImageBuffer();
    const uint32_t length = planet->Save(image);

    classPlanet loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(image.GetDataPointer() + 4, length, consumed, 72));
    EXPECT_EQ(consumed, length);
    EXPECT_EQ(loaded.guardRating, 37u);
    EXPECT_EQ(loaded.exploreClaim[3], 1);
    MemBuffer again = NewImageBuffer();
    loaded.Save(again);
    EXPECT_EQ(BytesOf(again), BytesOf(image));

    // The image without the rating (its last word cut off): the claims read, the rating none.
    classPlanet older;
    // Set beforehand so that the zero below can only come from Load resetting the rating, not from
    // the planet's starting value.
    older.guardRating = 5;
    consumed = 0;
    ASSERT_TRUE(older.Load(image.GetDataPointer() + 4, length - 4, consumed, 72));
    EXPECT_EQ(older.exploreClaim[3], 1);
    EXPECT_EQ(older.guardRating, 0u);
}
