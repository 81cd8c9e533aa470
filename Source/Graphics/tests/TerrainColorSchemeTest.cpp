// The terrain colour scheme reader: names, defaults, reused thresholds, overrides, clamps, byte
// wrap of the light colour, the stable sort, the shipped schemes and the hooks' answers.
#include "Graphics/TerrainColorScheme.h"

#include "Rules/RulesLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Feeds short colour scheme documents to the reader and checks the table it fills. Color writes
// one ColorDef, Load wraps the schemes in the root element and passes them to the reader, and the
// tests then look the schemes up by name. The table is shared by the whole program, so it is
// cleared before and after each test. Two tests go round Load: one reads the shipped file, the
// other calls the reader through the hook of the rules loader.
class TerrainColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearTerrainColorSchemes(); }
    void TearDown() override { ClearTerrainColorSchemes(); }

    static void Load(const std::string& schemes) {
        pugi::xml_document document;
        // pugixml drops comments unless parse_comments is set, and the test of a ColorDef with a
        // comment inside needs them kept as nodes. A failed assertion here leaves only Load; the
        // calling test runs on and finds no scheme.
        ASSERT_TRUE(document.load_string(("<TerrainColorSchemes>" + schemes + "</TerrainColorSchemes>").c_str(),
                                         pugi::parse_default | pugi::parse_comments));
        LoadTerrainColorSchemes(document);
    }
    // A null threshold or shadow leaves the element out altogether, which is how the tests reach
    // the reader's defaults. The threshold is written before the colour and the shadow after it.
    static std::string Color(const char* thresh, const char* rgb, const char* shadow = nullptr) {
        std::string text = "<ColorDef>";
        if (thresh != nullptr) {
            text += std::string("<Thresh>") + thresh + "</Thresh>";
        }
        text += std::string("<RGBColor>") + rgb + "</RGBColor>";
        if (shadow != nullptr) {
            text += std::string("<Shadow>") + shadow + "</Shadow>";
        }
        return text + "</ColorDef>";
    }
};

TEST_F(TerrainColorSchemeTest, AnUnnamedSchemeIsScheme0AndASecondOneReplacesIt) {
    Load("<TerrainColorScheme>" + Color("0.1", "1,2,3") + "</TerrainColorScheme><TerrainColorScheme>" +
         Color("0.2", "4,5,6") + Color("0.3", "7,8,9") + "</TerrainColorScheme>");
    ASSERT_EQ(TerrainColorSchemeTable().size(), 1u);
    const TerrainColorScheme* scheme = FindTerrainColorScheme("Scheme 0");
    ASSERT_NE(scheme, nullptr);
    // Two colours, not three: the second unnamed scheme takes the place of the first under the
    // same name and is not merged with it.
    ASSERT_EQ(scheme->mainColors.size(), 2u);
    EXPECT_EQ(scheme->mainColors[0].red, 4);
    EXPECT_EQ(scheme->polarCapExtent, 0);
    // From here on the values are defaults, as neither scheme sets any of them.
    EXPECT_EQ(scheme->lightRed, 255);
    EXPECT_EQ(scheme->types[8].shadowThrow, 2);
    EXPECT_EQ(scheme->types[8].shadowHardness, 15.0f);
    EXPECT_EQ(scheme->types[0].queryPicture, "Prairie_Query.png");
    EXPECT_EQ(scheme->types[10].terrainName, "TerrainTypeDesert");
}

TEST_F(TerrainColorSchemeTest, ColorDefsDefaultTheirShadowReuseTheThresholdAndSortStably) {
    // The third colour has no threshold and takes 0.2 from the colour before it. It then ties with
    // that colour, so a stable sort must keep 20 ahead of 21.
    Load("<TerrainColorScheme><SchemeName>A</SchemeName>" + Color("0.8", "80,0,0", "0") + Color("0.2", "20,0,0") +
         Color(nullptr, "21,0,0") + Color("0.5", "50,0,0", "1") +
         // A comment counts as a child the reader never reads: the colour never completes.
         "<ColorDef><!-- note --><Thresh>0.9</Thresh><RGBColor>9,9,9</RGBColor></ColorDef>" + "</TerrainColorScheme>");
    const TerrainColorScheme* scheme = FindTerrainColorScheme("A");
    ASSERT_NE(scheme, nullptr);
    ASSERT_EQ(scheme->mainColors.size(), 4u);
    const int reds[] = {20, 21, 50, 80};
    const float thresholds[] = {0.2f, 0.2f, 0.5f, 0.8f};
    // A colour without a Shadow element gets 1. The only 0 was written first, with threshold 0.8,
    // and has to move to the end along with its colour.
    const int shadows[] = {1, 1, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scheme->mainColors[i].red, reds[i]) << i;
        EXPECT_FLOAT_EQ(scheme->mainColors[i].threshold, thresholds[i]) << i;
        EXPECT_EQ(scheme->mainColors[i].shadow, shadows[i]) << i;
    }
}

TEST_F(TerrainColorSchemeTest, OverridesGoToTheirTypeAndValuesAreClamped) {
    Load("<TerrainColorScheme><SchemeName>B</SchemeName><PolarCapExtent>5</PolarCapExtent>"
         "<SurfaceLightColor>300,256,-1</SurfaceLightColor>" +
         Color("0", "1,1,1") + "<Override>" + Color("0.5", "99,99,99") +
         "<TerrainType>LowAltUnusable</TerrainType><BlendFactor>1.5</BlendFactor><ShadowThrow>0</ShadowThrow>"
         "<ShadowHardness>-3</ShadowHardness><QueryPicture>Sea.png</QueryPicture>"
         "<TerrainName>TerrainTypeSea</TerrainName>" +
         Color("0.7", "7,7,7") + Color("0.3", "3,3,3") + "<TerrainType>NoSuchType</TerrainType>" +
         Color("0.9", "9,9,9") +
         "</Override><Override/>"
         "<InvasionTextures><InvasionGroundTexture>G1.png</InvasionGroundTexture>"
         "<InvasionHorizonTexture>H1.png</InvasionHorizonTexture></InvasionTextures>"
         "<InvasionTextures><InvasionGroundTexture>G2.png</InvasionGroundTexture></InvasionTextures>"
         "</TerrainColorScheme>");
    const TerrainColorScheme* scheme = FindTerrainColorScheme("B");
    ASSERT_NE(scheme, nullptr);
    // The extent of 5 is cut to 3.
    EXPECT_EQ(scheme->polarCapExtent, 3);
    // The light colour wraps to a byte instead of being clamped: 300 - 256 = 44, 256 becomes 0 and
    // -1 becomes 255.
    EXPECT_EQ(scheme->lightRed, 44);
    EXPECT_EQ(scheme->lightGreen, 0);
    EXPECT_EQ(scheme->lightBlue, 255);
    // Only the colour outside the Override element counts as a main colour.
    EXPECT_EQ(scheme->mainColors.size(), 1u);
    const TerrainTypeColors& water = scheme->types[7];
    // Before the type the colour is dropped; an unknown type keeps the current one.
    ASSERT_EQ(water.overrides.size(), 3u);
    // The document gives 0.7, 0.3 and 0.9, so red 3 coming first shows that overrides are sorted
    // by threshold too.
    EXPECT_EQ(water.overrides[0].red, 3);
    EXPECT_EQ(water.overrides[2].red, 9);
    EXPECT_FLOAT_EQ(water.lowestThreshold, 0.3f);
    EXPECT_FLOAT_EQ(water.highestThreshold, 0.9f);
    // The blend factor of 1.5 is cut to 1, while the shadow throw of 0 is raised to 1 and the
    // hardness of -3 to 0.
    EXPECT_EQ(water.blendFactor, 1.0f);
    EXPECT_EQ(water.shadowThrow, 1);
    EXPECT_EQ(water.shadowHardness, 0.0f);
    EXPECT_EQ(water.queryPicture, "Sea.png");
    EXPECT_EQ(water.terrainName, "TerrainTypeSea");
    // The second InvasionTextures has a ground texture but no horizon texture, so it adds no pair.
    ASSERT_EQ(scheme->invasionTextures.size(), 1u);
    EXPECT_EQ(scheme->invasionTextures[0], std::make_pair(std::string("G1.png"), std::string("H1.png")));

    std::string picture;
    EXPECT_TRUE(FindTerrainQueryPicture("B", 7, picture));
    EXPECT_EQ(picture, "Sea.png");
    // A lookup that fails must leave the caller's string alone. Type 11 fails in a scheme that
    // exists, and "b" fails because names are compared with their case.
    picture = "kept";
    EXPECT_FALSE(FindTerrainQueryPicture("B", 11, picture));
    EXPECT_FALSE(FindTerrainQueryPicture("b", 7, picture));
    EXPECT_EQ(picture, "kept");
    uint8_t r = 1, g = 2, b = 3;
    EXPECT_FALSE(FindSurfaceLightColor("C", r, g, b));
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(FindSurfaceLightColor("B", r, g, b));
    EXPECT_EQ(r, 44);
}

TEST_F(TerrainColorSchemeTest, TheShippedSchemesLoad) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(HALVANE_CONTENT_DIR "/Data/English/TerrainColorSchemes.xml"));
    LoadTerrainColorSchemes(document);
    // The counts and values here mirror the shipped file, so a change to its schemes has to be
    // matched in this test.
    EXPECT_EQ(TerrainColorSchemeTable().size(), 11u);
    const TerrainColorScheme* temperate = FindTerrainColorScheme("Temperate");
    ASSERT_NE(temperate, nullptr);
    EXPECT_EQ(temperate->mainColors.size(), 8u);
    EXPECT_EQ(temperate->lightBlue, 235);
    EXPECT_EQ(temperate->invasionTextures.size(), 2u);
    EXPECT_FLOAT_EQ(temperate->types[0].blendFactor, 0.5f);
    for (const auto& [name, scheme] : TerrainColorSchemeTable()) {
        EXPECT_FALSE(scheme.mainColors.empty()) << name;
        // Comparing with < lets equal thresholds stand side by side, as colours that reuse a
        // threshold do.
        EXPECT_TRUE(std::is_sorted(
            scheme.mainColors.begin(), scheme.mainColors.end(),
            [](const TerrainColorEntry& a, const TerrainColorEntry& b) { return a.threshold < b.threshold; }))
            << name;
    }
}

TEST_F(TerrainColorSchemeTest, TheInstalledReaderFillsTheTableFromTheRulesLoader) {
    // The hooks are shared by the program, so a copy is kept and put back at the end; otherwise
    // later tests would run with this reader installed.
    RulesFamilyReaders keep = RuleFamilyReaders();
    InstallTerrainColorSchemeReader();
    ASSERT_TRUE(RuleFamilyReaders().terrainColorSchemes);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<TerrainColorSchemes><TerrainColorScheme><SchemeName>R</SchemeName>"
                                     "</TerrainColorScheme></TerrainColorSchemes>"));
    RuleFamilyReaders().terrainColorSchemes(document, 1);
    // The scheme has a name and no colours, and still gets its entry in the table.
    EXPECT_NE(FindTerrainColorScheme("R"), nullptr);
    RuleFamilyReaders() = keep;
}

} // namespace
