// The checked formatter: texts from data are formatted only when their conversions fit the values.
#include "Foundation/FormatString.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace {
// A scoped enumeration does not convert to int by itself, so the formatter has to pass on its
// underlying value, 2 for Red.
enum class Colour : int32_t { Red = 2 };
}

TEST(FormatString, FormatsLikePrintfWhenTheValuesFit) {
    std::string name = "Terra";
    // The view ends after "Vega" but the characters behind it go on with " Prime" and no
    // terminator between, so the formatter has to respect the view's length.
    std::string_view view = std::string_view("Vega Prime").substr(0, 4);
    const char* nothing = nullptr;
    struct Case {
        std::string actual;
        const char* expected;
    };
    // A size letter need not match the width of the value: %ld takes an int32_t, and %hd cuts
    // 70000 to 16 bits, 70000 - 65536 = 4464. A star takes its number from the values first, so 4
    // and 7 give a field of four holding 7. 2.25 lies exactly between 2.2 and 2.3 and goes to the
    // even digit.
    const Case cases[] = {
        {FormatText("%s has %d ships", name, 12), "Terra has 12 ships"},
        {FormatText("%ld/%lu", int32_t(-5), uint32_t(4000000000u)), "-5/4000000000"},
        {FormatText("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {FormatText("%x %X %o %#x", 255u, 255, 8, 255), "ff FF 10 0xff"},
        {FormatText("%d", uint32_t(0xFFFFFFFFu)), "-1"}, // %d reads 32 bits, as in printf
        {FormatText("%u", -1), "4294967295"},
        {FormatText("%lld", int64_t(1) << 40), "1099511627776"},
        {FormatText("%hd", 70000), "4464"},
        {FormatText("%c%c", 'O', 75), "OK"},
        {FormatText("%.2f %0.4f %e", 3.14159, 2.5f, 1000.0), "3.14 2.5000 1.000000e+03"},
        {FormatText("%.3s|%8s|%-6s|", "abcdef", "right", "left"), "abc|   right|left  |"},
        {FormatText("%*d|%.*f", 4, 7, 1, 2.25), "   7|2.2"},
        {FormatText("%s", view), "Vega"},
        {FormatText("%s", nothing), "(null)"},
        {FormatText("100%% of %d", 3), "100% of 3"},
        {FormatText("%d", Colour::Red), "2"},
        {FormatText("%d %d", true, 'A'), "1 65"},
        {FormatText("no conversions"), "no conversions"},
        {FormatText("%s and more", "extra", 5), "extra and more"}, // values left over do no harm
        {FormatText("%I64d", int64_t(-3)), "-3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatString, MismatchIsLoggedAndTheTemplateShown) {
    struct Case {
        const char* format;
        // A plain function pointer, which works because the lambdas below capture nothing and get
        // the template as their argument.
        std::string (*format_with)(const char*);
    };
    // Integers and floating-point values are not converted into each other, so %f with 3 is
    // refused just as %d with 2.5 is. Too few values, a width given as text, a width of 99999, %ls
    // and numbered positions are refused too.
    const Case cases[] = {
        {"%s has %d ships", [](const char* f) { return FormatText(f, 12, "Terra"); }},
        {"%d ships", [](const char* f) { return FormatText(f, "Terra"); }},
        {"%f", [](const char* f) { return FormatText(f, 3); }},
        {"%d", [](const char* f) { return FormatText(f, 2.5); }},
        {"%s", [](const char* f) { return FormatText(f, 7); }},
        {"%d and %d", [](const char* f) { return FormatText(f, 1); }},
        {"%n",
         [](const char* f) {
             // An int pointer is what printf expects for %n, so this case shows that the
             // conversion itself is refused and not a wrong type.
             int count = 0;
             return FormatText(f, &count);
         }},
        {"%q", [](const char* f) { return FormatText(f, 1); }},
        {"ends with %", [](const char* f) { return FormatText(f, 1); }},
        {"%*d", [](const char* f) { return FormatText(f, "wide", 1); }},
        {"%99999d", [](const char* f) { return FormatText(f, 1); }},
        {"%ls", [](const char* f) { return FormatText(f, "wide"); }},
        {"%1$s", [](const char* f) { return FormatText(f, "x"); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(c.format_with(c.format), c.format);
        EXPECT_TRUE(log.Contains("Debug Error:  FormatString: ")) << c.format;
        EXPECT_TRUE(log.Contains(std::string("\"") + c.format + "\"")) << log.Text();
    }
}

TEST(FormatString, TargetAndLength) {
    std::string target = "before";
    EXPECT_EQ(FormatString(target, nullptr, 1), 0);
    EXPECT_EQ(target, "before");
    EXPECT_EQ(FormatString(target, "", 1), 0); // an empty result leaves the target
    EXPECT_EQ(target, "before");
    // An empty result returns 0 and leaves the target, the same as a null template, so after a 0
    // the caller still has the old text.
    EXPECT_EQ(FormatString(target, "%s", ""), 0);
    EXPECT_EQ(target, "before");
    EXPECT_EQ(FormatString(target, "turn %d", 42), 7);
    EXPECT_EQ(target, "turn 42");
    LogCapture log;
    // On a mismatch the template itself becomes the result, so the 7 is the length of "turn %s"
    // and the old text is replaced.
    EXPECT_EQ(FormatString(target, "turn %s", 42), 7);
    EXPECT_EQ(target, "turn %s");
}

TEST(FormatString, LongResultIsComplete) {
    std::string big(5000, 'x');
    std::string text = FormatText("[%s]", big);
    EXPECT_EQ(text.size(), 5002u);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.back(), ']');
}

TEST(FormatString, ArbitraryTemplatesAreFormattedOrRefused) {
    const char* pieces[] = {"%", "d", "s", "f", "l", "ll", "h", "*", ".", "-", "0", "9", "#", "x", "c", " ", "n", "%%"};
    // The fixed seed gives the same templates in each run, so a failure can be repeated.
    std::mt19937 random(5);
    LogCapture log;
    for (int round = 0; round < 3000; ++round) {
        std::string format;
        int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            format += pieces[random() % std::size(pieces)];
        }
        std::string target;
        int32_t length = FormatString(target, format.c_str(), 7, "text", 2.5);
        // A result other than 0 has to equal the size of the target, whether the template was
        // formatted or copied as it stands; a negative one fails too. Rounds with no pieces give
        // an empty template and a length of 0.
        ASSERT_EQ(length, static_cast<int32_t>(length == 0 ? 0 : target.size()));
    }
}
