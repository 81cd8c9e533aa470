// Command-line switches applied to their options.
#include "Foundation/CommandLine.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// The shell's way of describing its switches, over variables of the fixture.
class CommandLineFixture : public ::testing::Test {
protected:
    // head is null until the first option is added, and Parse and TearDown both work from it, so
    // each test gets a fresh list over fresh variables.
    void SetUp() override {
        AddCommandLineOption("QUICKSTART", &bits, 1, 0, CommandLineOption::SetBits, &quickSeen, head);
        AddCommandLineOption("W", &bits, 2, 0, CommandLineOption::SetBits, nullptr, head);
        AddCommandLineOption("NOINTRO", &bits, 4, 0, CommandLineOption::ClearBits, nullptr, head);
        AddCommandLineOption("MODS", modName, 0, sizeof modName, CommandLineOption::Text, &modsSeen, head);
        AddCommandLineOption("FRAMERATE", &frameRate, 0, 0, CommandLineOption::Integer, &rateSeen, head);
        // The kind 16 stands where the other options pass a named kind, and its bit 8 must
        // therefore never reach bits.
        AddCommandLineOption("ODD", &bits, 8, 0, 16, &oddSeen, head);
    }
    void TearDown() override { head->DeleteAll(); }
    void Parse(const char* text, uint32_t flags = kCommandLinePlainWords) {
        ParseCommandLine(static_cast<CommandLineOption*>(head), text, flags);
    }

    QVLinkedList* head = nullptr;
    // Starts at 4, the bit NOINTRO clears, so that clearing is visible as well as setting.
    int32_t bits = 4;
    int32_t frameRate = 30;
    char modName[8] = "none";
    int32_t quickSeen = 0, modsSeen = 0, rateSeen = 0, oddSeen = 0;
    LogCapture log;
};
} // namespace

TEST_F(CommandLineFixture, PlainWordsMatchWithoutRegardToCase) {
    // From 4, QUICKSTART gives 4 | 1 = 5 and NOINTRO then clears 4, which leaves 1.
    Parse("quickstart NOINTRO");
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(quickSeen, 1);

    bits = 0;
    quickSeen = 0;
    // With plain words the dash is part of the word, so the switch matches nothing and is logged
    // with its dash.
    Parse("-QUICKSTART");
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(quickSeen, 0);
    EXPECT_TRUE(log.Contains("Debug Message:  Unknown command line parameter: -QUICKSTART"));
}

TEST_F(CommandLineFixture, AWordMatchesTheFirstOptionItBeginsWith) {
    Parse("WINDOWED");
    EXPECT_EQ(bits, 4 | 2);
    Parse("Quickstarter");
    EXPECT_EQ(bits, 4 | 2 | 1);
}

TEST_F(CommandLineFixture, ValuesAreReadUnlessASwitchFollows) {
    Parse("FRAMERATE 60 MODS Galaxy QUICKSTART");
    EXPECT_EQ(frameRate, 60);
    EXPECT_STREQ(modName, "Galaxy");
    EXPECT_EQ(bits & 1, 1);

    // A negative number looks like a switch: nothing is read, and -5 is a word of its own.
    frameRate = 30;
    rateSeen = 0;
    Parse("FRAMERATE -5");
    EXPECT_EQ(frameRate, 30);
    EXPECT_EQ(rateSeen, 1);
    EXPECT_TRUE(log.Contains("Unknown command line parameter: -5"));

    // The text is cut to the buffer and always terminated; a value at the end is read whole.
    Parse("MODS Andromeda");
    EXPECT_STREQ(modName, "Androme");
    Parse("MODS");
    EXPECT_STREQ(modName, "Androme");
    // MODS has matched three times by now and the variable still reads 1: it is a flag, not a
    // count.
    EXPECT_EQ(modsSeen, 1);

    // Out-of-range numbers saturate rather than wrap.
    Parse("FRAMERATE 99999999999");
    EXPECT_EQ(frameRate, INT32_MAX);
}

TEST_F(CommandLineFixture, SwitchCharactersWhenWordsAreNotPlain) {
    // With flags 0 a word needs '-' or '/' in front. The 75 is exempt because FRAMERATE takes it
    // as its value, and the unknown switch is logged without its dash.
    Parse("-W /quickstart bare -FRAMERATE 75 -unknown", 0);
    EXPECT_EQ(bits, 4 | 2 | 1);
    EXPECT_EQ(frameRate, 75);
    EXPECT_TRUE(log.Contains("Invalid command line parameter (missing '-'): bare "));
    EXPECT_TRUE(log.Contains("Unknown command line parameter: unknown"));
}

TEST_F(CommandLineFixture, OtherKindsOnlyMarkTheSwitchSeen) {
    Parse("ODD");
    EXPECT_EQ(oddSeen, 1);
    EXPECT_EQ(bits, 4);
}

TEST_F(CommandLineFixture, EmptyAndOddCommandLinesChangeNothing) {
    Parse("");
    Parse(nullptr);
    Parse("     ");
    EXPECT_EQ(bits, 4);
    EXPECT_EQ(frameRate, 30);
    EXPECT_EQ(log.Text(), "");

    // If the line feed did not end the word, "W\nQUICKSTART" would match W alone and bit 1 would
    // stay clear.
    Parse("W\nQUICKSTART\r\n"); // line breaks count as blanks
    EXPECT_EQ(bits, 4 | 2 | 1);
}

TEST_F(CommandLineFixture, LoggedWordsAreCut) {
    std::string word(60, 'Z');
    Parse(word.c_str());
    // The line feed in the expected text proves the cut: without it, 39 letters would also be
    // found inside an uncut run of 60.
    EXPECT_TRUE(log.Contains("Unknown command line parameter: " + std::string(39, 'Z') + "\n"));
}
