// The library's INI file: values read once per type and cached, defaults, writes, and the section
// and key lists.
#include "Rendra/IniFile.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IniFile, EachKeyIsReadOnceAndTheCachesKeepToTheirOwnType) {
    TempFolder folder;
    std::string path = folder.File("emitter.ini");
    folder.Write("emitter.ini", "[EMISSION]\nMIN=5\nMAX=7.5\nNAME=smoke\n");
    CIniFile ini(path.c_str());
    ASSERT_TRUE(ini.FileExists());
    EXPECT_EQ(ini.GetInt("EMISSION", "MIN", 1), 5);
    EXPECT_FLOAT_EQ(ini.GetFloat("EMISSION", "MAX", 0), 7.5f);
    // Changing the file afterwards changes nothing this object already read.
    folder.Write("emitter.ini", "[EMISSION]\nMIN=9\nMAX=1\nNAME=fire\n");
    EXPECT_EQ(ini.GetInt("EMISSION", "MIN", 1), 5);
    EXPECT_FLOAT_EQ(ini.GetFloat("EMISSION", "MAX", 0), 7.5f);
    // The string cache has not seen MIN: it reads the file as it is now.
    EXPECT_STREQ(ini.GetString("EMISSION", "MIN", ""), "9");
    // Letter case makes another cache entry, though the file sees one key.
    EXPECT_EQ(ini.GetInt("emission", "min", 1), 9);
    EXPECT_STREQ(ini.GetString("EMISSION", "NAME", "x"), "fire");
}

TEST(IniFile, DefaultsPassThroughTheirTextForm) {
    TempFolder folder;
    std::string path = folder.File("settings.ini");
    CIniFile ini(path.c_str());
    EXPECT_FALSE(ini.FileExists());
    EXPECT_EQ(ini.GetInt("A", "Missing", 42), 42);
    // The default goes through "%f": six decimals.
    EXPECT_EQ(ini.GetFloat("A", "Tiny", 0.0000001f), 0.0f);
    // A string read first answers the float lookup that follows: "x" reads as 0.
    EXPECT_STREQ(ini.GetString("A", "Shared", "x"), "x");
    EXPECT_EQ(ini.GetFloat("A", "Shared", 5.0f), 0.0f);
    std::string longValue(1500, 'v');
    EXPECT_EQ(std::string(ini.GetString("A", "Long", longValue.c_str())).size(), 999u);
}

TEST(IniFile, WritesReachTheFileAndTheirOwnCacheOnly) {
    TempFolder folder;
    std::string path = folder.File("settings.ini");
    CIniFile ini(path.c_str());
    EXPECT_STREQ(ini.GetString("S", "K", "old"), "old");
    ASSERT_TRUE(ini.SetFloat("S", "K", 2.5f));
    EXPECT_STREQ(ini.GetString("S", "K", "old"), "old"); // the string cache keeps what it had
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "K", 0), 2.5f);
    ASSERT_TRUE(ini.SetInt("S", "N", 7));
    ASSERT_TRUE(ini.SetString("S", "T", "text"));
    CIniFile fresh(path.c_str());
    EXPECT_STREQ(fresh.GetString("S", "K", ""), "2.500000");
    EXPECT_EQ(fresh.GetInt("S", "N", 0), 7);
    EXPECT_STREQ(fresh.GetString("S", "T", ""), "text");
    // A write that cannot reach the file caches nothing.
    EXPECT_FALSE(ini.SetInt("S", "bad=key", 1));
    EXPECT_EQ(ini.GetInt("S", "bad=key", 3), 3);
}

TEST(IniFile, ListsSectionsAndKeysInFileOrder) {
    TempFolder folder;
    std::string path = folder.File("list.ini");
    folder.Write("list.ini", "[First]\nb=1\n=orphan\nplain line\na=2\n[Second]\nc=3\n");
    CIniFile ini(path.c_str());
    EXPECT_EQ(ini.GetSectionNames(1000), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(ini.GetSectionKeys("First", 1000), (std::vector<std::string>{"b", "a"}));
    // A buffer too small for the list keeps what fits.
    EXPECT_EQ(ini.GetSectionNames(9), (std::vector<std::string>{"First", "S"})); // "First\0S\0\0"
    CIniFile missing(folder.File("none.ini").c_str());
    EXPECT_TRUE(missing.GetSectionNames(1000).empty());
    EXPECT_TRUE(missing.GetSectionKeys("First", 1000).empty());
}

} // namespace
