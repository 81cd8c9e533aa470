// Profile reads and writes on INI files made by the tests.
#include "Platform/Os/IniProfile.h"

#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shared fixture. Its section Video appears twice, in different case and with Sound between,
// so that lookups and listings must join the two parts. It also holds lines that are no valid
// entries, both quote styles, and Big, which is 2^32 + 1 and so does not fit 32 bits.
constexpr const char* kPrefs = "; game preferences\n"
                               "junk before any section\n"
                               "[Video]\n"
                               "DisplayWidth = 1024\n"
                               "Fullscreen=1\n"
                               "this line is junk\n"
                               "=orphan value\n"
                               "Title=\"  Quoted  \"\n"
                               "Name='single'\n"
                               "Empty=\n"
                               "Partial=12abc\n"
                               "\n"
                               "[Sound]\n"
                               "Volume=-25\n"
                               "Big=4294967297\n"
                               "[video]\n"
                               "Extra=7\n";

// The default text can't be mistaken for a stored value, so the Empty case proves that a present
// key with no text gives "" and not the default.
TEST(IniProfile, ReadsStringsWithDefaultsAndWithoutRegardToCase) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", kPrefs);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"video", "displaywidth", "1024"},           // case-blind names, blanks around "=" dropped
        {"Video", "Title", "  Quoted  "},            // enclosing quotes removed, inner blanks kept
        {"Video", "Name", "single"},                 // single quotes too
        {"Video", "Empty", ""},                      // present but empty: not the default
        {"Video", "Missing", "<default>"},           // absent key
        {"Audio", "Volume", "<default>"},            // absent section
        {"Video", "this line is junk", "<default>"}, // a line without "=" is no key
        {"VIDEO", "Extra", "7"},                     // a second header of the same section
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::ProfileGetString(path, c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
    }
}

// The default serves for a missing key and for an empty value. Text that does not start with a
// number gives 0 instead, as 'single' does with a default of 5, and digits count up to the first
// other character, so "12abc" gives 12.
TEST(IniProfile, ReadsIntegersLikeTheProfileFunctions) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", kPrefs);
    struct Case {
        const char* section;
        const char* key;
        int32_t defaultValue;
        int32_t expected;
    } cases[] = {
        {"Video", "DisplayWidth", 800, 1024},
        {"Sound", "Volume", 5, -25},
        {"Video", "Empty", 5, 5},
        {"Video", "Missing", 800, 800},
        {"Video", "Name", 5, 0},
        {"Video", "Partial", 5, 12},
        {"Sound", "Big", 0, 1}, // wraps like a 32-bit value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::ProfileGetInt(path, c.section, c.key, c.defaultValue), c.expected) << c.key;
    }
}

// A missing file is read as an empty one: each kind of read gives its default or an empty list.
TEST(IniProfile, MissingFileGivesDefaultsAndNoSections) {
    testutil::TempDir dir;
    std::string path = dir / "absent.ini";
    EXPECT_EQ(os::ProfileGetString(path, "A", "B", "dflt"), "dflt");
    EXPECT_EQ(os::ProfileGetInt(path, "A", "B", 42), 42);
    EXPECT_TRUE(os::ProfileSectionNames(path).empty());
    EXPECT_TRUE(os::ProfileSectionEntries(path, "A").empty());
}

TEST(IniProfile, EnumeratesSectionsAndEntriesInFileOrder) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", kPrefs);
    // Video is listed once, at its first place and in its first spelling.
    EXPECT_EQ(os::ProfileSectionNames(path), (std::vector<std::string>{"Video", "Sound"}));
    // Entries of both Video parts come in one list. Blanks around "=" are dropped, but quotes
    // stay, unlike in ProfileGetString. Junk lines inside the section are listed, while the
    // comment, the blank line and the junk before the first header are not.
    std::vector<std::string> expected = {
        "DisplayWidth=1024", "Fullscreen=1", "this line is junk", "=orphan value", "Title=\"  Quoted  \"",
        "Name='single'",     "Empty=",       "Partial=12abc",     "Extra=7"};
    EXPECT_EQ(os::ProfileSectionEntries(path, "video"), expected);
    EXPECT_EQ(os::ProfileSectionEntries(path, "Sound"), (std::vector<std::string>{"Volume=-25", "Big=4294967297"}));
}

// The first write makes the file, the second adds a section after a separating blank line. The
// third names VIDEO and must land in the existing [Video], above that blank line and not at the
// end of the file.
TEST(IniProfile, WritesCreateFileSectionAndKeyAtOnce) {
    testutil::TempDir dir;
    std::string path = dir / "new.ini";
    ASSERT_TRUE(os::ProfileWriteString(path, "Video", "Fullscreen", "1"));
    EXPECT_EQ(testutil::TempDir::Read(path), "[Video]\nFullscreen=1\n");
    ASSERT_TRUE(os::ProfileWriteString(path, "Sound", "Volume", "3"));
    ASSERT_TRUE(os::ProfileWriteString(path, "VIDEO", "Width", "800"));
    EXPECT_EQ(testutil::TempDir::Read(path), "[Video]\nFullscreen=1\nWidth=800\n\n[Sound]\nVolume=3\n");
    EXPECT_EQ(os::ProfileGetInt(path, "video", "width", 0), 800);
    EXPECT_EQ(dir.EntryCount(), 1u) << "no temporary file may be left beside the settings";
}

// Only the matching line is rewritten: "Width = 1024" becomes "Width=800", keeping the file's
// spelling of the key though the call said WIDTH. The new Height line takes the file's \r\n ending
// and goes after the section's last filled line, before the blank one.
TEST(IniProfile, ReplacingAValueKeepsEveryOtherLineAndTheLineEnds) {
    testutil::TempDir dir;
    std::string text = "; keep me\r\n[Video]\r\nWidth = 1024\r\njunk\r\n\r\n[Sound]\r\nVolume=3\r\n";
    std::string path = dir.Write("crlf.ini", text);
    ASSERT_TRUE(os::ProfileWriteString(path, "video", "WIDTH", "800"));
    EXPECT_EQ(testutil::TempDir::Read(path),
              "; keep me\r\n[Video]\r\nWidth=800\r\njunk\r\n\r\n[Sound]\r\nVolume=3\r\n");
    ASSERT_TRUE(os::ProfileWriteString(path, "Video", "Height", "600"));
    EXPECT_EQ(testutil::TempDir::Read(path),
              "; keep me\r\n[Video]\r\nWidth=800\r\njunk\r\nHeight=600\r\n\r\n[Sound]\r\nVolume=3\r\n");
}

// Each case would read back as something else: a line break in the value would start a new
// section, "k=x" would become key k with a value beginning "x=", "[B" looks like a header and ";k"
// like a comment. Refusal must leave the file as it was.
TEST(IniProfile, RefusesWritesThatWouldBreakTheFile) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[A]\nk=v\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "Name", "evil\n[Video]\nFullscreen=0"},
        {"A", "k=x", "1"},
        {"A]", "k", "1"},
        {"A", "[B", "1"},
        {"A", ";k", "1"},
        {"A\r", "k", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(os::ProfileWriteString(path, c.section, c.key, c.value)) << c.section << "/" << c.key;
    }
    EXPECT_EQ(testutil::TempDir::Read(path), "[A]\nk=v\n");
    // A missing folder is not created for the write.
    EXPECT_FALSE(os::ProfileWriteString(dir / "missing/folder.ini", "A", "k", "v"));
}

TEST(IniProfile, DeletesKeysAndSections) {
    testutil::TempDir dir;
    // Section A is split here, as [A] and [a], with B between.
    std::string path = dir.Write("d.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    EXPECT_TRUE(os::ProfileDeleteKey(path, "a", "X"));
    // The key went with the call before, so deleting it again reports false.
    EXPECT_FALSE(os::ProfileDeleteKey(path, "A", "x"));
    EXPECT_EQ(os::ProfileGetString(path, "A", "y", ""), "2");
    // Both parts of the section go, w=4 under [a] included, and B keeps its lines.
    EXPECT_TRUE(os::ProfileDeleteSection(path, "A"));
    EXPECT_EQ(testutil::TempDir::Read(path), "[B]\nz=3\n");
}

} // namespace
