// The default terrain of a planet: each terrain set's picker draws a height map of its own list
// and names the texture after it; a planet picks its set by type, else by its quality band.
#include "Planets/PlanetDescriptions.h"
#include "TestSupport/PlanetTestSupport.h"

namespace {
// One row for each terrain set, holding both ways to reach it: its picker, and a planet whose type
// or quality leads to it. In rows of type 0 the quality decides. The typed rows all use quality 9,
// so only the type can tell them apart.
struct TerrainSetCase {
    HeightMapSet set;
    const char* kind;
    void (*pick)(std::string&, std::string&);
    int32_t type;
    int32_t quality;
};
// Qualities 15 and 16 stand on the two sides of the border between good and great.
const TerrainSetCase kTerrainSetCases[] = {
    {HeightMapSet::Barren, "barren", PickBarrenPlanetTextures, kPlanetBarren, 9},
    {HeightMapSet::Radioactive, "radioactive", PickRadioactivePlanetTextures, kPlanetRadioactive, 9},
    {HeightMapSet::Oceanic, "oceanic", PickOceanicPlanetTextures, kPlanetOceanic, 9},
    {HeightMapSet::Toxic, "toxic", PickToxicPlanetTextures, kPlanetToxic, 9},
    {HeightMapSet::HeavyGravity, "heavy gravity", PickHeavyGravityPlanetTextures, kPlanetHeavyGravity, 9},
    {HeightMapSet::Poor, "poor", PickPoorPlanetTextures, 0, 4},
    {HeightMapSet::Medium, "medium", PickMediumPlanetTextures, 0, 8},
    {HeightMapSet::Good, "good", PickGoodPlanetTextures, 0, 15},
    {HeightMapSet::Great, "great", PickGreatPlanetTextures, 0, 16},
};
} // namespace

TEST_F(PlanetTest, EachTerrainSetPicksFromItsOwnList) {
    for (const TerrainSetCase& c : kTerrainSetCases) {
        // Empties every list, so that later in the turn only this set has a file. A planet that
        // chose another set would end up with empty names.
        ResetPlanetRules();
        // Filled beforehand, so the empty results show that the picker clears both strings when
        // its list is empty.
        std::string texture = "old";
        std::string terrain = "old";
        c.pick(texture, terrain);
        EXPECT_EQ(texture, "") << c.kind;
        EXPECT_EQ(terrain, "") << c.kind;
        EXPECT_TRUE(log.Contains(std::string("WARNING: No ") + c.kind + " planet textures loaded")) << c.kind;

        // The set's number makes each file name different. For a set numbered 3,
        // "Set3_02_w64_h32.raw" must give the texture "Set3_02.png", with the size part dropped.
        const std::string file = std::string("Set") + std::to_string(static_cast<int>(c.set)) + "_02_w64_h32.raw";
        PlanetRules().heightMaps[static_cast<size_t>(c.set)] = {file};
        c.pick(texture, terrain);
        EXPECT_EQ(terrain, file) << c.kind;
        EXPECT_EQ(texture, "gfx\\planets\\Set" + std::to_string(static_cast<int>(c.set)) + "_02.png") << c.kind;
        std::string viaFamily;
        std::string terrainViaFamily;
        PickDefaultTerrain(c.set, viaFamily, terrainViaFamily);
        EXPECT_EQ(terrainViaFamily, file) << c.kind;

        // A planet of the set's type, or of its quality band, takes the set's files.
        classPlanet* planet = AddPlanet(static_cast<int32_t>(c.set), 3, 3);
        planet->SetType(c.type);
        planet->SetQuality(c.quality);
        planet->ChooseDefaultFiles();
        EXPECT_STREQ(planet->GetTerrainFile(), file.c_str()) << c.kind;
        EXPECT_EQ(std::string(planet->GetTextureFile()), texture) << c.kind;
    }
    // The rule tables are shared, so the files entered here would otherwise still be there for the
    // next test.
    ResetPlanetRules();
}

TEST_F(PlanetTest, AQualityOfNothingPicksNoTerrain) {
    // Every list gets a file, so the empty names below cannot come from a list without files; they
    // come from the quality of 0 alone.
    for (size_t set = 0; set < kHeightMapSetCount; ++set) {
        PlanetRules().heightMaps[set] = {"Any_01.raw"};
    }
    classPlanet* planet = AddPlanet(0, 3, 3);
    planet->SetType(0);
    planet->SetQuality(0);
    planet->ChooseDefaultFiles();
    EXPECT_STREQ(planet->GetTerrainFile(), "");
    EXPECT_STREQ(planet->GetTextureFile(), "");
    ResetPlanetRules();
}
