// The shipped custom maps: the committed files are what their recipes write, and the game's reader
// finds the homeworlds in them.
#include "ContentMaps.h"
#include "MapDocument.h"
#include "MapSerializer.h"

#include "Platform/Os/FileIo.h"
#include "Saves/CustomMapFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ContentMapsTest, TheCommittedMapsAreWhatTheirRecipesWriteAndTheGameReadsTheirPlayers) {
    ASSERT_FALSE(ContentMapRecipes().empty());
    for (const ContentMapRecipe& recipe : ContentMapRecipes()) {
        SCOPED_TRACE(recipe.fileName);
        CXRMap map;
        ASSERT_TRUE(BuildContentMap(recipe.fileName, map));
        EXPECT_EQ(map.GetTitle(), recipe.title);
        EXPECT_GT(map.GetStarCount(), 0);
        const std::string path = std::string(HALVANE_CONTENT_DIR) + "/Data/CustomMaps/" + recipe.fileName;
        std::string committed;
        ASSERT_TRUE(os::ReadWholeFile(path, committed)) << path << " (write it with tessaro-makemap)";
        CXRMapSerializer serializer;
        EXPECT_EQ(serializer.WriteText(map), committed) << "run tessaro-makemap Content/Data/CustomMaps";
        // Read back through the editor, the file writes the same bytes again.
        CXRMap back;
        ASSERT_EQ(serializer.LoadText(back, committed), 1);
        EXPECT_EQ(serializer.WriteText(back), committed);
        EXPECT_EQ(CountCustomMapPlayers(path), 4);
    }
    CXRMap none;
    EXPECT_FALSE(BuildContentMap("Elsewhere.XR2Map", none));
}

} // namespace
