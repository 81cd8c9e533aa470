// The design screen's file pieces without a window: the design name from the typed name, and the
// favourite components' file.
#include "Screens/Research/ShipDesignFiles.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShipDesignName, SpacesGoAndNamesThatAreNoPlainFileNameAreRefused) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"Heavy Lancer Mk 2", "HeavyLancerMk2"},
        {"   ", ""},
        {"", ""},
        {"..\\..\\Prefs", ""},
        {"a/b", ""},
        {"Con:", ""},
        {"Scout", "Scout"},
    };
    for (const Case& c : cases) {
        std::string name = "stale";
        EXPECT_EQ(MakeShipDesignName(c.typed, name), *c.name != '\0') << c.typed;
        EXPECT_EQ(name, c.name) << c.typed;
    }
}

TEST(ComponentFavorites, NamesNoEntryTookThisRunAreKept) {
    TempFolder folder;
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "ComponentFavorites.txt";
    std::ofstream(file) << "LaserI  MissileII\n\n" << std::string(300, 'X') << "\nArmorPlate\n";
    CComponentFavorites favorites;
    favorites.Load(file.string());
    ASSERT_EQ(favorites.Names().size(), 4u) << "a word longer than any buffer is read whole";
    EXPECT_EQ(favorites.Names()[2], std::string(300, 'X'));

    // A run that never made the entries: nothing is lost.
    favorites.Collect({});
    ASSERT_TRUE(favorites.Save(file.string()));
    EXPECT_EQ(ReadText(file), "LaserI\nMissileII\n" + std::string(300, 'X') + "\nArmorPlate\n");

    // This run made entries for two of them; one of those lost its mark, another gained one.
    EXPECT_TRUE(favorites.Take("LaserI"));
    EXPECT_TRUE(favorites.Take("ArmorPlate"));
    EXPECT_FALSE(favorites.Take("Unknown"));
    favorites.Collect({"ArmorPlate", "ShieldII", "ShieldII"});
    EXPECT_EQ(favorites.Names(),
              (std::vector<std::string>{"ArmorPlate", "ShieldII", "MissileII", std::string(300, 'X')}));
}

TEST(ComponentFavorites, AMissingFileIsEmptyAndAFailedWriteKeepsTheOld) {
    TempFolder folder;
    CComponentFavorites favorites;
    favorites.Load((std::filesystem::path(folder.Path()) / "none.txt").string());
    EXPECT_TRUE(favorites.Names().empty());
    favorites.Collect({"LaserI"});
    EXPECT_FALSE(favorites.Save((std::filesystem::path(folder.Path()) / "no" / "such" / "f.txt").string()));
    EXPECT_FALSE(favorites.Save(""));
    // Written through a temporary file: nothing but the file itself remains beside it.
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "ComponentFavorites.txt";
    ASSERT_TRUE(favorites.Save(file.string()));
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) {
        (void)item;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
