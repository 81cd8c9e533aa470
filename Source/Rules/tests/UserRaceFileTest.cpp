// The player's race files read into the race list: a race that borrows a shipped race's internal
// name never overwrites that race; the player's own edit of a shipped race (same display name) does
// take its place.
#include "Rules/RaceConfig.h"

#include "Foundation/XmlParse.h"
#include "TestSupport/ShipRulesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class UserRaceFileTest : public ShipRulesFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipRulesFixture::SetUp());
        // Two shipped races whose internal names differ from their display names, and a custom one.
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(R"(<Races>
            <Race Name="Zoduru Zazazidu"><ConfigVersion>27</ConfigVersion><RaceID>0</RaceID><CivType>4</CivType>
                <DisplayName>Zoduru Collective</DisplayName><Description>shipped</Description></Race>
            <Race Name="Dividez Empire"><ConfigVersion>27</ConfigVersion><RaceID>1</RaceID><CivType>4</CivType>
                <DisplayName>Dividez Imperium</DisplayName><Description>shipped</Description></Race>
            <Race Name="Custom Race"><ConfigVersion>27</ConfigVersion><RaceID>12</RaceID><CivType>4</CivType>
                <DisplayName>Custom Race</DisplayName></Race>
        </Races>)"));
        ReadRaceConfigFile(document, false);
        ASSERT_EQ(SaveDefaultRaceConfigs(), 0);
    }
    void TearDown() override {
        ResetRaceConfigs();
        ShipRulesFixture::TearDown();
    }
    std::string WriteRace(const std::string& file, const std::string& name, const std::string& display,
                          const std::string& description) {
        const std::string path = folder.File(file + ".raceconfigxml");
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" ?>\n<Races><Race Name=\"" << name
            << "\"><ConfigVersion>27</ConfigVersion><RaceID>12</RaceID><CivType>4</CivType>";
        if (!display.empty()) {
            out << "<DisplayName>" << display << "</DisplayName>";
        }
        out << "<Description>" << description << "</Description></Race></Races>\n";
        return path;
    }
};

TEST_F(UserRaceFileTest, ARaceNeverOverwritesAnotherRaceByItsInternalName) {
    const int32_t count = GetRaceConfigCount();
    ASSERT_EQ(count, 3);
    const struct {
        const char* what;
        std::string name;
        std::string display;
        int32_t stored;       // races the file gives to the list
        int32_t added;        // new entries in the list
        std::string storedAs; // the internal name it is found under ("" when not read)
    } cases[] = {
        {"its own names: added", "Velkari Pact", "Velkari Pact", 1, 1, "Velkari Pact"},
        {"a shipped name under another display name: read under its display name", "Zoduru Zazazidu",
         "Ossuan Drift", 1, 1, "Ossuan Drift"},
        {"a display name that is another shipped race's internal name: not read", "Zoduru Zazazidu",
         "Dividez Empire", 0, 0, ""},
        {"no display name: not read", "Zoduru Zazazidu", "", 0, 0, ""},
        {"the player's edit of a shipped race: takes its place", "Zoduru Zazazidu", "Zoduru Collective", 1, 0,
         "Zoduru Zazazidu"},
    };
    int32_t expected = count;
    int32_t file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadUserRaceFile(WriteRace("race" + std::to_string(file++), c.name, c.display, c.what)),
                  c.stored);
        expected += c.added;
        EXPECT_EQ(GetRaceConfigCount(), expected);
        // The other shipped race keeps its own definition throughout.
        ASSERT_NE(FindRaceConfigByName("Dividez Empire"), nullptr);
        EXPECT_STREQ(FindRaceConfigByName("Dividez Empire")->GetString("DisplayName", ""), "Dividez Imperium");
        EXPECT_STREQ(FindRaceConfigByName("Dividez Empire")->GetString("Description", ""), "shipped");
        if (!c.storedAs.empty()) {
            CPropertyBucket* found = FindRaceConfigByDisplayName(c.display.c_str());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetString("Name", ""), c.storedAs);
            EXPECT_EQ(found->GetString("Description", ""), std::string(c.what));
        } else {
            EXPECT_STREQ(FindRaceConfigByName("Zoduru Zazazidu")->GetString("DisplayName", ""), "Zoduru Collective")
                << "a refused race leaves the shipped race of its name alone";
        }
    }
    // The borrowed name still finds the shipped race, now with the player's edit.
    EXPECT_STREQ(FindRaceConfigByName("Zoduru Zazazidu")->GetString("DisplayName", ""), "Zoduru Collective");
    EXPECT_EQ(LoadUserRaceFile(folder.File("missing.raceconfigxml")), 0) << "a missing file gives nothing";
    EXPECT_EQ(LoadUserRaceFile(""), 0) << "no path (a name that named no file) gives nothing";
    EXPECT_EQ(GetRaceConfigCount(), expected);
}

} // namespace
