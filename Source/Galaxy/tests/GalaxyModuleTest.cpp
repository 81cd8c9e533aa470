// The galaxy module's start-up: the galaxy, the ability tags, the race names, the user folders
// and the direction tables.
#include "Foundation/QVPool.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GalaxyModule.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"
#include "LogCapture.h"
#include "Rules/RaceDefinition.h"
#include "Rules/Tech.h"

#include "Galaxy/SectorMapper.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(GalaxyModule, StartUpFillsTheProgramWideTables) {
    TempFolder folder;
    LogCapture log;
    RecordingModelHooks hooks(folder.Path());
    // The services, the credits text and the emptied tag table must be ready before the start-up,
    // so that what is found afterwards was put there by it.
    BeginModelTest(hooks.AsServices());
    GameStrings().SetString("GalaxySetup", "bc", "credits");
    ClearAbilityTags();

    InitGalaxyModule();
    ASSERT_NE(GetGalaxy(), nullptr);
    EXPECT_EQ(CreditsUnitText(), "credits");

    struct Tag {
        const char* tag;
        int32_t index;
    };
    // The lower-case tag still gives 29, so case does not matter in the lookup; an unknown tag
    // gives -1.
    const Tag tags[] = {{"EconomicsAbility", 0},
                        {"miniaturizationability", 29},
                        {"ColonizeHeavyGravityAbility", 31},
                        {"PersistentTradeRoutesAbility", 37},
                        {"HomePlanetQualityAbility", -1}};
    for (const Tag& tag : tags) {
        EXPECT_EQ(FindAbilityTag(tag.tag), tag.index) << tag.tag;
    }

    const std::map<std::string, int32_t> someRaces = {
        {"Zoduru Zazazidu", 0}, {"Custom Race", 12}, {"Nhulvar", 17}, {"Pellucid Choir", 18},
        {"Vintari Drift", 20},  {"Kesh Varins", 23}, {"Pirates", 26}};
    for (const auto& [name, id] : someRaces) {
        EXPECT_EQ(RaceNameTable().at(name), id) << name;
    }
    // With 23 names and an id as high as 26, the ids have gaps: the table's size is no upper bound
    // for them.
    EXPECT_EQ(RaceNameTable().size(), 23u);

    for (const char* sub : {"ships", "Larkmoor/ships", "shiptemplates", "ShipStyles", "Larkmoor/ShipStyles",
                            "SandboxGames", "Gfx/Logos", "Gfx/Portraits", "Gfx/Movies"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/" + sub)) << sub;
    }

    const auto& directions = NeighbourDirections();
    // Index 1 points to the tile at (-1, -1). The unit vectors scale diagonals to length 1, so
    // index 5 has x = 1/√2. The facing angles are in radians: π for index 0, 0 for index 4.
    EXPECT_FLOAT_EQ(directions[1].x, -1.0f);
    EXPECT_FLOAT_EQ(directions[1].y, -1.0f);
    EXPECT_FLOAT_EQ(NeighbourUnitDirections()[5].x, 0.70710678f);
    EXPECT_FLOAT_EQ(NeighbourFacingAngles()[0], 3.14159265f);
    EXPECT_FLOAT_EQ(NeighbourFacingAngles()[4], 0.0f);
    EXPECT_FLOAT_EQ(ScreenCentreSquare()[0].x, 300.0f);
    EXPECT_FLOAT_EQ(ScreenCentreSquare()[2].y, 400.0f);
    ASSERT_NE(MovementRecordPool(), nullptr);
    EXPECT_EQ(MovementRecordPool()->GetElementSize(), 48u);
    EXPECT_EQ(MovementRecordPool()->GetBlockCount(), 1u);

    // Sizing the map provides a sector mapper, so the null check after the shutdown shows that it
    // was really taken down, not that it never existed.
    GetGalaxy()->SetGalaxySize(3, 1);
    ASSERT_NE(GetGlobalSectorMapper(), nullptr);
    ShutdownGalaxyModule();
    EXPECT_EQ(GetGalaxy(), nullptr);
    EXPECT_EQ(MovementRecordPool(), nullptr);
    EXPECT_EQ(GetGlobalSectorMapper(), nullptr);
    EndModelTest();
}
