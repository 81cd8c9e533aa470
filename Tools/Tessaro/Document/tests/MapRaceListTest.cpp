// The editor's race list: colours packed, races merged by name, skipped races, lookups, and the
// content's race list file with every slot's colours.
#include "MapEditorPaths.h"
#include "MapRaceList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Puts the races one level below the root, so the reader has to find the list there. ReadRaces
// returns 0 for this good text and for malformed text alike, so callers must check the count to
// know what was read.
CMapRaceList RacesOf(const std::string& races) {
    CMapRaceList list;
    const std::string text = "<?xml version=\"1.0\"?><Root><Races>" + races + "</Races></Root>";
    EXPECT_EQ(list.ReadRaces(text.data(), text.size(), -1), 0);
    return list;
}

// A colour is packed as FF, red, green, blue and stored as a signed decimal. 0,128,255 becomes
// 0xFF0080FF, which is -16744193 as a signed 32-bit number.
TEST(MapRaceList, ColoursArePackedFromAnyColorElement) {
    const CMapRaceList list = RacesOf("<Race><Name>A</Name><BaseColor>0,128,255</BaseColor>"
                                      "<TrimColor>256,0,0</TrimColor><RaceColor>255,0,0</RaceColor>"
                                      "<Look><GlowColors>1,2</GlowColors></Look></Race>");
    ASSERT_EQ(list.GetCount(), 1u);
    const CPropertyBucket& race = list.Get(0);
    EXPECT_STREQ(race.GetString("BaseColor", ""), "-16744193");
    EXPECT_EQ(race.GetColor("BaseColor", 0), 0xFF0080FFu);
    // A part of 256 does not fit a byte. Red ends as 0 and nothing spills into the top byte.
    EXPECT_EQ(race.GetColor("TrimColor", 0), 0xFF000000u);
    EXPECT_STREQ(race.GetString("RaceColor", ""), "-65536");
    // GlowColors sits inside Look, yet its value is found on the race itself.
    EXPECT_EQ(race.GetColor("GlowColors", 0), 0xFF010200u) << "a missing part reads as 0";
}

TEST(MapRaceList, RacesMergeByNameAndSkipNoParse) {
    const CMapRaceList list =
        RacesOf("<Race><Name>A</Name><DisplayName>First</DisplayName></Race>"
                "<Race NoParse=\"0\"><Name>B</Name></Race>"
                "<Race><Name>C</Name><ConfigVersion>3</ConfigVersion><Homeworld Moons=\"2\">Terra</Homeworld></Race>"
                "<Race><Name>A</Name><DisplayName>Second</DisplayName></Race>"
                "<Race><DisplayName>Nameless</DisplayName></Race><Race><DisplayName>Nameless</DisplayName></Race>");
    // Five races are kept from six elements and two of them merge into one: A, C and two nameless
    // ones remain. Races without a name are not merged, even when their display names match.
    ASSERT_EQ(list.GetCount(), 4u);
    // The merged race keeps the place of the first A and takes the later display name.
    EXPECT_STREQ(list.Get(0).GetString("DisplayName", ""), "Second");
    // The NoParse attribute skips a race by being there; its value of 0 does not switch it off.
    EXPECT_EQ(list.FindByName("B"), nullptr);
    const CPropertyBucket* c = list.FindByName("C");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetString("ConfigVersion", ""), "3");
    EXPECT_STREQ(c->GetString("Homeworld", ""), "Terra");
    // An attribute of a child element becomes a property of the race, beside the child's own text.
    EXPECT_STREQ(c->GetString("Moons", ""), "2");
}

TEST(MapRaceList, Lookups) {
    const CMapRaceList list = RacesOf("<Race><Name>Veduza</Name><DisplayName>Other</DisplayName></Race>"
                                      "<Race><Name>Z</Name><DisplayName>Zoduru Zazazidu</DisplayName></Race>");
    EXPECT_EQ(list.FindByDisplayName("Zoduru Zazazidu"), &list.Get(1));
    // No race has this display name, so the search falls back to the plain name. Case counts, as
    // the next check shows.
    EXPECT_EQ(list.FindByDisplayName("Veduza"), &list.Get(0));
    EXPECT_EQ(list.FindByDisplayName("zoduru zazazidu"), nullptr);
    EXPECT_EQ(list.FindByDisplayName(""), nullptr);
    EXPECT_EQ(list.FindByDisplayName(nullptr), nullptr);
    // Slot 0 gives the second race in the list: a slot is resolved through its display name, not
    // through the position in the list.
    EXPECT_EQ(list.FindBySlot(0), &list.Get(1));
    // Slots run from 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(list.FindBySlot(14), nullptr);
    EXPECT_EQ(GetMapRaceDisplayName(-1), nullptr);
    EXPECT_STREQ(GetMapRaceDisplayName(13), "Kesh Varins");
}

TEST(MapRaceList, MissingAndMalformedFilesReadNothing) {
    // The same list is used for all three inputs, so the single count at the end covers them all.
    CMapRaceList list;
    EXPECT_EQ(list.Load("/nonexistent/MapRaceInfo.xml", -1), 0);
    // Race A is complete before the error, but malformed text adds nothing, not even the races
    // ahead of the fault.
    const std::string broken = "<Races><Race><Name>A</Name></Races>";
    EXPECT_EQ(list.ReadRaces(broken.data(), broken.size(), -1), 0);
    const std::string none = "<Other><Race><Name>A</Name></Race></Other>";
    EXPECT_EQ(list.ReadRaces(none.data(), none.size(), -1), 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(MapRaceList, TheContentsRaceListHoldsEverySlot) {
    CMapRaceList list;
    ASSERT_EQ(list.Load(MapEditorDataPath(HALVANE_SOURCE_DIR, kMapRaceInfoPath), -1), 0);
    ASSERT_EQ(list.GetCount(), 14u);
    // Finding each slot and having exactly 14 races together mean that no race in the content
    // lacks a slot.
    for (int32_t slot = 0; slot < 14; ++slot) {
        const CPropertyBucket* race = list.FindBySlot(slot);
        ASSERT_NE(race, nullptr) << slot;
        EXPECT_STREQ(race->GetString("DisplayName", ""), GetMapRaceDisplayName(slot));
        for (const char* key : {"BaseColor", "TrimColor", "EngineColor", "RaceColor"}) {
            EXPECT_TRUE(race->HasProperty(key)) << slot << " " << key;
            // A packed colour has FF in its top byte. The default of 0 does not, so a colour that
            // could not be read fails here as well.
            EXPECT_EQ(race->GetColor(key, 0) >> 24, 0xFFu);
        }
    }
}
} // namespace

namespace {
TEST(MapEditorPaths, ExpansionFoldersAreTheContentFolder) {
    // The expansion folder is dropped and the rest goes under Content, so ./Velmora/Data and
    // ./Data lead to the same place. Backslashes become slashes, and a path that climbs with ..
    // gives an empty string.
    const struct {
        const char* path;
        const char* file;
    } cases[] = {
        {"./Velmora/Data/English/MapRaceInfo.xml", "/i/Content/Data/English/MapRaceInfo.xml"},
        {"./VornOriel/Data/ShipCfg/S1_A.shipcfg", "/i/Content/Data/ShipCfg/S1_A.shipcfg"},
        {"./Data/ShipCfg/S1_A.shipcfg", "/i/Content/Data/ShipCfg/S1_A.shipcfg"},
        {".\\Velmora\\Data\\English\\XR2Ships.xml", "/i/Content/Data/English/XR2Ships.xml"},
        {"./Velmora/../../etc/passwd", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapEditorDataPath("/i", c.path), c.file) << c.path;
    }
}
} // namespace
