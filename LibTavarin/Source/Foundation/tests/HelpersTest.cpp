// Text, file-name, time and rounding helpers.
#include "Foundation/Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string Normalized(const std::string& source) {
    std::vector<char> target(source.size() + 1, 'X');
    NormalizeTextWhitespace(source.c_str(), target.data(), static_cast<int32_t>(source.size()));
    return target.data();
}
} // namespace

TEST(Helpers, NormalizeTextWhitespace) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"a\\nb", "a\nb"},     // escape to a line feed
        {"a\\n   b", "a\nb"},  // blanks after the line feed go
        {"a \\r\t b", "a\rb"}, // a blank before the escape is replaced by it
        {"a\\tb", "a\tb"},
        {"a\\xb", "a\\xb"},       // any other escape keeps its backslash
        {"a \\xb", "a\\xb"},      // and still replaces the blank before it
        {"\\nab", "\\nab"},       // the first character is copied as it stands
        {"a    b", "a\tb"},       // four blanks make a tab
        {"a   b", "a\tb"},        // three too
        {"a  b", "a b"},          // two make one blank
        {"a \t\tb", "a\tb"},      // tabs after a first blank count in the run
        {"a\t\tb", "a\t\tb"},     // tabs alone are copied
        {"ab  \ncd", "ab\ncd"},   // blanks before a line feed are dropped
        {"ab\t\n  cd", "ab\ncd"}, // tabs too, and blanks after it
        {"Hello    world", "Hello\tworld"},
        {"x", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalized(c.source), c.expected) << "source: " << c.source;
    }
}

TEST(Helpers, NormalizeTextWhitespaceStopsAtItsCountAndHandlesNull) {
    char target[16];
    NormalizeTextWhitespace("abcdef", target, 3);
    EXPECT_STREQ(target, "abc");
    NormalizeTextWhitespace(nullptr, target, 5);
    EXPECT_STREQ(target, "");
    NormalizeTextWhitespace(nullptr, nullptr, 5); // nothing to write to
}

TEST(Helpers, RoundHalfUp) {
    const std::pair<double, int32_t> cases[] = {
        {2.5, 3}, {2.49, 2}, {-2.5, -2}, {-2.7, -2}, {0.0, 0}, {7.0, 7}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
    };
    for (auto [x, expected] : cases) {
        EXPECT_EQ(RoundHalfUp(x), expected) << x;
    }
}

TEST(Helpers, CompareSystemTimesUsesTheFirstFieldThatDiffers) {
    SystemTime a{2024, 5, 3, 10, 12, 30, 15, 999};
    SystemTime b = a;
    b.dayOfWeek = 6;
    b.milliseconds = 0;
    EXPECT_EQ(CompareSystemTimes(a, b), 0);
    b.second = 20;
    EXPECT_EQ(CompareSystemTimes(a, b), -5);
    b.minute = 31;
    EXPECT_EQ(CompareSystemTimes(a, b), -1); // the minute decides before the second
    b.month = 2;
    EXPECT_EQ(CompareSystemTimes(a, b), 3);
    b.year = 2025;
    EXPECT_EQ(CompareSystemTimes(a, b), -1);
}

TEST(Helpers, CharacterClasses) {
    for (char c : std::string("\t\n\r \0", 5)) {
        EXPECT_TRUE(IsBlankChar(c)) << int(c);
    }
    EXPECT_FALSE(IsBlankChar('a'));
    for (char c : std::string("!\"%'),.:;?]}")) {
        EXPECT_TRUE(IsClosingPunctuation(c)) << c;
    }
    for (char c : std::string("([{-a\0", 6)) {
        EXPECT_FALSE(IsClosingPunctuation(c)) << int(c);
    }
}

TEST(Helpers, ValidFileNames) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"My Race", true}, {"star*", true}, {"a.b", false},       {"a/b", false}, {"a\\b", false},
        {"a:b", false},    {"a|b", false},  {"a%b", false},       {"a,b", false}, {"a\"b", false},
        {"a<b>", false},   {"a?", false},   {"tab\there", false}, {"", false},    {"\xE9t\xE9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
    }
    EXPECT_FALSE(IsValidFileName(nullptr));
    // The code counts modulo 256.
    EXPECT_FALSE(IsValidFileNameChar('.' + 256));
    EXPECT_TRUE(IsValidFileNameChar('a' + 512));
}

TEST(Helpers, HashTextNoCase) {
    EXPECT_EQ(HashTextNoCase("A", 1), 65u);
    EXPECT_EQ(HashTextNoCase("ab", 2), 2146u);
    EXPECT_EQ(HashTextNoCase("AB", 2), 2146u);
    // Characters above 127 count as negative bytes.
    EXPECT_EQ(HashTextNoCase("\xE9", 1), 4969u);
    EXPECT_EQ(HashTextNoCase("Hello, World", 12), 17494791u);
    EXPECT_EQ(HashTextNoCase("hello, world", -1), 17494791u);
    EXPECT_EQ(HashTextNoCase("PLANETNAME", 10), 5980249u);
    EXPECT_EQ(HashTextNoCase("PLANETNAME", 0), 0u);
    EXPECT_EQ(HashTextNoCase(nullptr, 4), 0u);
}

TEST(Helpers, IsWithinPercent) {
    EXPECT_TRUE(IsWithinPercent(100, 110, 10));
    EXPECT_FALSE(IsWithinPercent(100, 111, 10));
    EXPECT_TRUE(IsWithinPercent(100, 90, 10));
    EXPECT_FALSE(IsWithinPercent(100, 89, 10));
    EXPECT_FALSE(IsWithinPercent(INT32_MAX, 0, 50)); // no overflow at the ends of the range
    EXPECT_TRUE(IsWithinPercent(INT32_MAX, INT32_MAX, 50));
}

TEST(Helpers, PowFloatTruncates) {
    EXPECT_EQ(PowFloat(2.0f, 10.0f), 1024);
    EXPECT_EQ(PowFloat(2.0f, 0.5f), 1);
    EXPECT_EQ(PowFloat(-2.0f, 3.0f), -8);
    EXPECT_EQ(PowFloat(10.0f, 20.0f), INT32_MAX);
}

TEST(Helpers, PrintableCharacters) {
    EXPECT_FALSE(IsPrintableChar(31));
    EXPECT_TRUE(IsPrintableChar(' '));
    EXPECT_TRUE(IsPrintableChar('~'));
    EXPECT_FALSE(IsPrintableChar(127));
    EXPECT_TRUE(IsPrintableChar(0x80)); // the euro sign of the text code page
    EXPECT_FALSE(IsPrintableChar(0x81));
    EXPECT_TRUE(IsPrintableChar(0xE9));
    EXPECT_TRUE(IsPrintableChar(0xFF));
    EXPECT_FALSE(IsPrintableChar(256));
}

TEST(Helpers, AssignStringOrClear) {
    std::string target = "old";
    AssignStringOrClear(target, "new");
    EXPECT_EQ(target, "new");
    AssignStringOrClear(target, nullptr);
    EXPECT_EQ(target, "");
}

TEST(Helpers, PlainFileNamesHoldOneNameWithOneExtensionOnly) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"AdvancedLab_Query.png", true},
        {"nanometal0", true},
        {"NewsRobot_Alien_Good.bik", true},
        {"", false},
        {"../secret.png", false},
        {"gfx/a.png", false},
        {"a\\b.png", false},
        {"C:x.png", false},
        {".png", false},
        {"a.", false},
        {"a.b.png", false},
        {"a%s.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    }
}

TEST(Helpers, SafeDataPathsStayInsideTheGameFolders) {
    EXPECT_TRUE(IsSafeDataPath("Gfx\\Race\\RaceLogo00.png"));
    EXPECT_TRUE(IsSafeDataPath("Leader.bik"));
    for (const char* bad : {"", "..\\x.png", "Gfx\\..\\..\\x.png", "C:\\x.png", "\\x.png", "/etc/x", "a\\\\b"}) {
        EXPECT_FALSE(IsSafeDataPath(bad)) << bad;
    }
}

