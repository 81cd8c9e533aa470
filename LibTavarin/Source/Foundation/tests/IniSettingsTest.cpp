// The settings cache over INI files the tests write.
#include "Foundation/IniSettings.h"

#include "Platform/Os/IniProfile.h"
#include "Platform/Os/tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// DisplayWidth is missing from the file, so the first read stores its default of 800 under that
// name, and the later default of 1024 is ignored.
TEST(IniSettings, FirstReadFixesTheValueDefaultIncluded) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[Video]\nFullscreen=0\n");
    IniSettings prefs(path);
    EXPECT_EQ(prefs.GetInt("Video", "DisplayWidth", 800), 800);
    EXPECT_EQ(prefs.GetInt("Video", "DisplayWidth", 1024), 800) << "the cached default wins";

    // Changes made behind the cache's back are not seen: repeated reads never touch the file.
    dir.Write("Prefs.ini", "[Video]\nFullscreen=0\nDisplayWidth=1280\n");
    EXPECT_EQ(prefs.GetInt("Video", "DisplayWidth", 800), 800);
    // A new object starts with an empty cache and so shows what the file holds now, 1280, while
    // prefs goes on answering 800.
    EXPECT_EQ(IniSettings(path).GetInt("Video", "DisplayWidth", 800), 1280);
}

TEST(IniSettings, WritesReachTheFileAndOnlyTheirOwnTypesCache) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[Video]\nFullscreen=0\n");
    IniSettings prefs(path);
    // Reading the value as text first puts "0" into the text cache; without this the last check of
    // that text would go to the file and could not show whether SetInt left the cache alone.
    EXPECT_EQ(prefs.GetString("Video", "Fullscreen", ""), "0");
    ASSERT_TRUE(prefs.SetInt("Video", "Fullscreen", 1));
    EXPECT_EQ(IniSettings(path).GetInt("Video", "Fullscreen", -1), 1) << "the file holds the value at once";

    // The 7 differs from both cached answers, 1 as an integer and "0" as text, so a read that went
    // back to the file would show at once.
    dir.Write("Prefs.ini", "[Video]\nFullscreen=7\n");
    EXPECT_EQ(prefs.GetInt("Video", "Fullscreen", -1), 1) << "answered from the integer cache";
    EXPECT_EQ(prefs.GetString("Video", "Fullscreen", ""), "0") << "the text cached before the write";

    // None of these three keys is in the file yet, and two of the sections are new as well: a set
    // adds whatever is missing. Reading back through another object checks the file and not the
    // cache of prefs.
    ASSERT_TRUE(prefs.SetInt("Video", "Gamma", -12));
    ASSERT_TRUE(prefs.SetString("Larkmoor", "LastLoginName", "Ada"));
    ASSERT_TRUE(prefs.SetFloat("Sound", "Volume", 0.75f));
    IniSettings reread(path);
    EXPECT_EQ(reread.GetString("Video", "Gamma", ""), "-12");
    // Section and key are found in the file whatever their case.
    EXPECT_EQ(reread.GetString("larkmoor", "lastloginname", ""), "Ada");
    // A float is stored as text with six decimals, so 0.75 becomes "0.750000".
    EXPECT_EQ(reread.GetString("Sound", "Volume", ""), "0.750000");
}

TEST(IniSettings, FailedWriteLeavesTheCacheAlone) {
    testutil::TempDir dir;
    // The folder does not exist, so no write can create the file, while reads simply give their
    // defaults.
    IniSettings prefs(dir / "missing-folder/Prefs.ini");
    EXPECT_EQ(prefs.GetInt("A", "B", 5), 5);
    EXPECT_FALSE(prefs.SetInt("A", "B", 9));
    EXPECT_FALSE(prefs.SetString("A", "S", "x"));
    // The slot was filled with 5 before the failed write. Getting 5 here, and not 9 or the new
    // default 6, shows that the write neither replaced the slot nor emptied it.
    EXPECT_EQ(prefs.GetInt("A", "B", 6), 5);
    EXPECT_EQ(prefs.GetString("A", "S", "d"), "d");
}

// A cache slot is named by section and key joined with nothing between them: "AB" with "C" and "A"
// with "BC" both give "ABC". The second read therefore answers 1 from the first one's slot,
// although the file holds 2.
TEST(IniSettings, SectionAndKeyShareOneCacheSlotWhenTheyJoinAlike) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[AB]\nC=1\n[A]\nBC=2\n");
    IniSettings prefs(path);
    EXPECT_EQ(prefs.GetInt("AB", "C", 0), 1);
    EXPECT_EQ(prefs.GetInt("A", "BC", 0), 1);
}

TEST(IniSettings, FloatsReadThroughTheTextCache) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[Camera]\nZoom=2.25\nBad=fast\n");
    IniSettings prefs(path);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Camera", "Zoom", 1.0f), 2.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Camera", "Speed", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("Camera", "Speed", "other"), "0.500000") << "the default's text entered the cache";
    // The default stands in only for a missing key. Bad is present, and its text "fast" does not
    // begin with a number, so the result is 0 and not 3.
    EXPECT_FLOAT_EQ(prefs.GetFloat("Camera", "Bad", 3.0f), 0.0f);
}

TEST(IniSettings, LongTextsAreCutTo999Characters) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[S]\nLong=" + std::string(1500, 'x') + "\n");
    IniSettings prefs(path);
    EXPECT_EQ(prefs.GetString("S", "Long", ""), std::string(999, 'x'));
}

// The file mixes real keys with lines that must not count: text before the first section, an entry
// with nothing before its '=', a line without '=', a comment and a blank line.
TEST(IniSettings, ReadAllSectionsListsSectionsAndKeysInFileOrder) {
    testutil::TempDir dir;
    std::string path =
        dir.Write("Races.ini", "junk before\n"
                               "[Dividez]\nName=Dividez Empire\nShips=12\n=orphan\njunk line\n; comment\n"
                               "[Zeriru]\n\n[Vodadoda]\nName=Vodadoda\n");
    IniSettings races(path);
    races.ReadAllSections();
    ASSERT_EQ(races.GetSectionCount(), 3u);
    EXPECT_EQ(races.GetSectionName(0), "Dividez");
    EXPECT_EQ(races.GetSectionName(2), "Vodadoda");
    EXPECT_EQ(races.GetSectionName(3), "") << "the index equal to the count is outside";
    EXPECT_EQ(races.GetSectionName(-1), "");

    EXPECT_EQ(races.GetSectionKeyCount("Dividez"), 2u) << "lines without a key are not counted";
    EXPECT_EQ(races.GetSectionKeyCount("Zeriru"), 0u);
    EXPECT_EQ(races.GetSectionKeyCount("Nobody"), 0u);
    std::vector<std::string> keys;
    // The pair is a begin and an end iterator, and the second member of each element is the key's
    // name. An unknown section gives two equal iterators, so a loop like this one needs no check
    // beforehand.
    for (auto [it, end] = races.GetSectionKeys("Dividez"); it != end; ++it) {
        keys.push_back(it->second);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Ships"}));
    auto none = races.GetSectionKeys("Nobody");
    EXPECT_EQ(none.first, none.second);

    // Reading again after the file lost a section keeps that section's old count; reading a
    // missing file changes nothing.
    dir.Write("Races.ini", "[Vodadoda]\nName=Vodadoda\nShips=3\n");
    races.ReadAllSections();
    EXPECT_EQ(races.GetSectionCount(), 1u);
    // The count is made afresh for a section that is read again: 2, not the old 1 plus 2.
    EXPECT_EQ(races.GetSectionKeyCount("Vodadoda"), 2u);
    EXPECT_EQ(races.GetSectionKeyCount("Dividez"), 2u);
    std::remove(path.c_str());
    races.ReadAllSections();
    EXPECT_EQ(races.GetSectionCount(), 1u);
    EXPECT_EQ(races.GetSectionName(0), "Vodadoda");
}

TEST(IniSettings, ReadAllSectionsReadsTheFileOnce) {
    // Many sections, some of them repeated under another spelling: their keys join the first.
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text +=
            "[Ship" + std::to_string(i) + "]\nHull=H" + std::to_string(i) + "\nCount=" + std::to_string(i % 7) + "\n";
        // Every fiftieth round repeats an earlier section in capitals: i = 0 adds [SHIP0], i = 50
        // adds [SHIP25], i = 200 adds [SHIP100]. Since i / 2 is never above i, the first spelling
        // already stands in the text.
        if (i % 50 == 0) {
            text += "[SHIP" + std::to_string(i / 2) + "]\nExtra=1\nloose line\n";
        }
    }
    testutil::TempDir dir;
    std::string path = dir.Write("Ships.ini", text);
    IniSettings ships(path);
    // The counter is a running total, so only the difference across the call counts.
    uint64_t readsBefore = os::testing::ProfileFileReads();
    ships.ReadAllSections();
    EXPECT_EQ(os::testing::ProfileFileReads() - readsBefore, 1u);

    // The same lists as asking the profile section by section.
    std::vector<std::string> names = os::ProfileSectionNames(path);
    ASSERT_EQ(ships.GetSectionCount(), names.size());
    // The ten repeated headings add no names: 500, not 510.
    ASSERT_EQ(names.size(), 500u);
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(ships.GetSectionName(static_cast<int32_t>(i)), names[i]);
        std::vector<std::string> expected;
        for (const std::string& entry : os::ProfileSectionEntries(path, names[i])) {
            // Finding '=' first also proves that the entry is not empty, which front() needs. The
            // loose lines drop out here.
            if (entry.find('=') != std::string::npos && entry.front() != '=') {
                expected.push_back(entry.substr(0, entry.find('=')));
            }
        }
        std::vector<std::string> keys;
        for (auto [it, end] = ships.GetSectionKeys(names[i]); it != end; ++it) {
            keys.push_back(it->second);
        }
        EXPECT_EQ(keys, expected) << names[i];
        EXPECT_EQ(ships.GetSectionKeyCount(names[i]), expected.size());
    }
    EXPECT_EQ(ships.GetSectionKeyCount("Ship100"), 3u) << "Hull and Count, and Extra under [SHIP100]";
}

TEST(IniSettings, ResetForgetsThePath) {
    testutil::TempDir dir;
    std::string path = dir.Write("Prefs.ini", "[A]\nB=3\n");
    IniSettings prefs(path);
    EXPECT_TRUE(prefs.FileExists());
    EXPECT_EQ(prefs.GetInt("A", "B", 0), 3);
    prefs.Reset();
    EXPECT_FALSE(prefs.FileExists());
    // The 3 read earlier is gone from the cache too, or it would be returned here in place of the
    // default 0.
    EXPECT_EQ(prefs.GetInt("A", "B", 0), 0);
}

} // namespace
