// The player's race files read into the race list: a race that borrows a shipped race's internal
// name never overwrites that race; the player's own edit of a shipped race (same display name) does
// take its place.
#include "FrontEndTestSupport.h"

#include "Foundation/PropertyBucket.h"
#include "Screens/FrontEnd/UserRaceFile.h"

#include <fstream>

namespace {

class UserRaceFileTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
    }
    std::string WriteRace(const std::string& name, const std::string& display, const std::string& description) {
        const std::string path = m_user.Path() + "/" + display + ".raceconfigxml";
        std::ofstream(path) << "<?xml version=\"1.0\" ?>\n<Races><Race Name=\"" << name
                            << "\"><RaceID>12</RaceID><CivType>4</CivType><DisplayName>" << display
                            << "</DisplayName><Description>" << description << "</Description></Race></Races>\n";
        return path;
    }
};

TEST_F(UserRaceFileTest, ARaceNeverOverwritesAnotherRaceByItsInternalName) {
    CPropertyBucket* first = GetRaceConfig(1);
    CPropertyBucket* second = GetRaceConfig(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string shippedName = first->GetString("Name", "");
    const std::string shippedDisplay = first->GetString("DisplayName", "");
    const std::string otherShippedName = second->GetString("Name", "");
    const int32_t count = GetRaceConfigCount();
    const struct {
        const char* what;
        std::string name;
        std::string display;
        int32_t stored;       // races the file gives to the list
        int32_t added;        // new entries in the list
        std::string storedAs; // the internal name it is found under ("" when not read)
    } cases[] = {
        {"its own names: added", "Velkari Pact", "Velkari Pact", 1, 1, "Velkari Pact"},
        {"a shipped name under another display name: read under its display name", shippedName, "Ossuan Drift", 1, 1,
         "Ossuan Drift"},
        {"a display name that is another shipped race's internal name: not read", shippedName, otherShippedName, 0, 0,
         ""},
        {"the player's edit of a shipped race: takes its place", shippedName, shippedDisplay, 1, 0, shippedName},
    };
    int32_t expected = count;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.display == otherShippedName && second->GetString("DisplayName", "") == otherShippedName) {
            continue; // the shipped data names that race the same both ways: nothing to tell apart
        }
        EXPECT_EQ(LoadUserRaceFile(WriteRace(c.name, c.display, c.what)), c.stored);
        expected += c.added;
        EXPECT_EQ(GetRaceConfigCount(), expected);
        // The shipped races keep their own definitions unless the player edited that very race.
        EXPECT_EQ(FindRaceConfigByName(otherShippedName.c_str())->GetString("DisplayName", ""),
                  std::string(second->GetString("DisplayName", "")));
        if (!c.storedAs.empty()) {
            CPropertyBucket* found = FindRaceConfigByDisplayName(c.display.c_str());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetString("Name", ""), c.storedAs);
            EXPECT_EQ(found->GetString("Description", ""), std::string(c.what));
        }
    }
    // The borrowed name still finds the shipped race, with its own display name (or the player's edit).
    EXPECT_EQ(FindRaceConfigByName(shippedName.c_str())->GetString("DisplayName", ""), shippedDisplay);
}

} // namespace
