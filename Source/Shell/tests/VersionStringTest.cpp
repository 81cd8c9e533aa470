// Version texts as numbers and their comparison.
#include "Shell/DeviceReport.h"

#include <gtest/gtest.h>

namespace {

// Fixes how version texts become lists of numbers and how two lists are ordered. The letter after
// the second number takes a place of its own, third in the list, so that the comparison can go
// through the numbers from left to right.
TEST(VersionString, ParsesNumbersAndLetters) {
    struct Case {
        const char* text;
        std::vector<int32_t> numbers;
    };
    // "1.80c.096" gives 1, 80, 3 for the third letter, and 96; without a letter the third place
    // holds 0, and capitals count like small letters.
    const Case cases[] = {
        {"1.2", {1, 2, 0}},
        {"1.2a", {1, 2, 1}},
        {"1.91", {1, 91, 0}},
        {"1.2.3", {1, 2, 0, 3}},
        {"1.80c.096", {1, 80, 3, 96}},
        {"1.50.128", {1, 50, 0, 128}},
        {"1.80B.200", {1, 80, 2, 200}},
    };
    for (const Case& c : cases) {
        // The leftover 99 shows that parsing replaces the list instead of adding to it.
        std::vector<int32_t> out = {99};
        ParseVersionString(c.text, out);
        EXPECT_EQ(out, c.numbers) << c.text;
    }
    std::vector<int32_t> out = {99};
    ParseVersionString(nullptr, out);
    EXPECT_TRUE(out.empty());
}

TEST(VersionString, OlderIsDecidedByTheFirstNumberThatDiffers) {
    auto parse = [](const char* text) {
        std::vector<int32_t> v;
        ParseVersionString(text, v);
        return v;
    };
    // 51 against 50 decides, so the last parts, 1 and 128, are not reached.
    EXPECT_FALSE(IsVersionOlder(parse("1.51.001"), parse("1.50.128")));
    EXPECT_TRUE(IsVersionOlder(parse("1.80b.200"), parse("1.80c.096")));
    EXPECT_FALSE(IsVersionOlder(parse("1.80c.096"), parse("1.80c.096")));
    // A missing letter counts 0: before any letter.
    EXPECT_TRUE(IsVersionOlder(parse("1.80"), parse("1.80c.096")));
    EXPECT_FALSE(IsVersionOlder(parse("1.81"), parse("1.80c.096")));
}

} // namespace
