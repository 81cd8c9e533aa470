// The text scanner: its steps, the expression evaluator and token replacement.
#include "Foundation/ParseBuffer.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
std::string Content(const ParseBuffer& buffer) {
    return std::string(buffer.GetCurrent(), static_cast<size_t>(buffer.GetLineEnd()) - buffer.GetPosition());
}

int32_t Evaluate(const char* text) {
    ParseBuffer buffer;
    buffer.SetText(text);
    buffer.FindLineEnd();
    return buffer.EvaluateExpression();
}
} // namespace

TEST(ParseBuffer, ContentEndStopsAtCommentsButNotAtAddresses) {
    ParseBuffer buffer;
    buffer.SetText("key = value // comment");
    buffer.FindContentEnd();
    buffer.TrimLineEnd();
    EXPECT_EQ(Content(buffer), "key = value");

    buffer.SetText("Visit http://example.org/a//b // note\r\nnext");
    buffer.FindContentEnd();
    buffer.TrimLineEnd();
    EXPECT_EQ(Content(buffer), "Visit http://example.org/a");
}

TEST(ParseBuffer, NextLineSkipsEmptyLinesInOneStep) {
    ParseBuffer buffer;
    buffer.SetText("first\r\n\r\n\n\rsecond line\nthird");
    buffer.FindLineEnd();
    buffer.NextLine();
    EXPECT_EQ(Content(buffer), "second line");
    EXPECT_EQ(buffer.GetLineStart(), buffer.GetPosition());
    buffer.NextLine();
    EXPECT_EQ(Content(buffer), "third");
    buffer.NextLine();
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(ParseBuffer, NextContentLineSkipsCommentsAndBlankLines) {
    ParseBuffer buffer;
    buffer.SetText("   // only a comment\n\n   \n  key value   // why\nlast");
    uint32_t steps = 0;
    ASSERT_EQ(buffer.NextContentLine(&steps), 0);
    EXPECT_EQ(Content(buffer), "key value");
    EXPECT_EQ(steps, 2u); // the comment line, then the line of blanks
    buffer.NextLine();
    ASSERT_EQ(buffer.NextContentLine(), 0);
    EXPECT_EQ(Content(buffer), "last");
    buffer.NextLine();
    EXPECT_EQ(buffer.NextContentLine(), 1);
}

TEST(ParseBuffer, WordsTokensAndScanning) {
    ParseBuffer buffer;
    buffer.SetText("alpha  beta\tgamma\ndelta");
    buffer.FindLineEnd();
    buffer.SkipWord();
    EXPECT_EQ(buffer.CurrentChar(), 'b');
    buffer.SkipWord(); // a tab is part of the word
    EXPECT_TRUE(buffer.GetPosition() == static_cast<uint32_t>(buffer.GetLineEnd()));
    buffer.SkipWord(); // never past the line
    EXPECT_EQ(buffer.CurrentChar(), '\n');

    buffer.SetText("a++b");
    int32_t length = 0;
    uint32_t start = 99;
    const char* token = buffer.NextToken("+-", &length, &start);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(std::string(token, length), "a");
    EXPECT_EQ(start, 0u);
    token = buffer.NextToken("+-", &length, &start);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(std::string(token, length), "b");
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(buffer.NextToken("+-", &length), nullptr);
    EXPECT_EQ(buffer.NextToken(nullptr, &length), nullptr);

    buffer.SetText("name: value");
    EXPECT_EQ(buffer.ScanTo(':'), 1); // the line end is not known yet
    buffer.FindLineEnd();
    EXPECT_EQ(buffer.ScanTo(':'), 0);
    EXPECT_EQ(buffer.GetPosition(), 4u);
    EXPECT_EQ(buffer.ScanTo('#'), 1);
    EXPECT_EQ(buffer.GetPosition(), static_cast<uint32_t>(buffer.GetLineEnd()));

    buffer.SetText("a,b,c\nd,e");
    buffer.FindLineEnd();
    EXPECT_EQ(buffer.ReplaceChar(',', ';'), 1);
    EXPECT_STREQ(buffer.GetBuffer(), "a;b;c\nd,e");
}

TEST(ParseBuffer, WriteFieldPadsAndCuts) {
    ParseBuffer buffer;
    buffer.SetText("0123456789");
    buffer.WriteField("42", 3, 5);
    EXPECT_STREQ(buffer.GetBuffer(), "01242   89");
    buffer.WriteField("toolong", 0, 3);
    EXPECT_STREQ(buffer.GetBuffer(), "too42   89");
    buffer.WriteField("x", buffer.GetCapacity() - 2, 10); // clipped at the buffer's end
    EXPECT_EQ(buffer.GetBuffer()[buffer.GetCapacity() - 1], ' ');
}

TEST(ParseBuffer, EvaluateExpressionStartsAfterTheFirstEqualsSignOfAFreshText) {
    // The text is set and evaluated at once, as the layouts do: no line end has been looked for.
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"-10=-10+5", -5},
        {"=", -48}, // nothing after the sign: its terminating zero is read as a digit
        {"1-2=5", 5},
        {"Object.Left = -10 + 5", -5},
        {"  Width =  640 - 2 * 10 ", 6380},
        {"100-20", 80},
    };
    for (const Case& c : cases) {
        ParseBuffer buffer;
        buffer.SetText(c.text);
        EXPECT_EQ(buffer.EvaluateExpression(), c.value) << c.text;
    }
}

TEST(ParseBuffer, EvaluateExpression) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"100-20", 80},
        {"-5+3", -2},
        {"7%2", 3},
        {"", -48}, // the terminating zero is read as a digit
        {"2+3*4", 20},
        {"(1024-800)/2", 112},
        {"100 - 20 / 2", 40},
        {"Width = 640 - 2*10", 6380},
        {"2*(3+4)", 14},
        {"2*(3+4)+1", 15},
        {"((1+2))", 3},
        {"2*(3+(4-1))", 12},
        {"2*-3", -3}, // a minus after an operator applies to the running value
        {"10/0", 0},
        {"7%0", 0},
        {"5+10/0", 0},
        {"2147483647+1", INT32_MIN},
        {"-2147483647-1", INT32_MIN},
        {"99999999999", static_cast<int32_t>(99999999999LL & 0xFFFFFFFF)},
        {")", 0},
        {"+", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.text), c.value) << c.text;
    }
}

TEST(ParseBuffer, ReplaceTokens) {
    const std::map<std::string, std::string> values = {{"%A%", "x"}, {"%B%", "%A%y"}, {"%C%", ""}};
    ParseBuffer buffer;
    buffer.SetText("%B% and %A%%C%!");
    const std::vector<std::string> order = {"%B%", "%A%", "%C%"};
    buffer.ReplaceTokens(values, &order);
    EXPECT_STREQ(buffer.GetBuffer(), "xy and x!");

    buffer.SetText("%B% and %A%");
    buffer.ReplaceTokens(values); // key order: %A% before %B%
    EXPECT_STREQ(buffer.GetBuffer(), "%A%y and x");

    const std::vector<std::string> missing = {"%Z%"};
    buffer.SetText("a %Z% b");
    buffer.ReplaceTokens(values, &missing);
    EXPECT_STREQ(buffer.GetBuffer(), "a  b");

    buffer.SetText(std::string(200, '@').c_str()); // a result longer than the buffer
    buffer.ReplaceTokens({{"@", "ab"}});
    EXPECT_EQ(buffer.GetLength(), 400);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        expected += "ab";
    }
    EXPECT_EQ(std::string(buffer.GetBuffer()), expected);
}

namespace {
// Replacement as the readers define it: the first occurrence, searched from the start, again and
// again until none is left.
std::string ReplacedFromTheStart(std::string text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token)) {
        text.replace(at, token.size(), value);
    }
    return text;
}

std::string Replaced(const std::string& text, const std::string& token, const std::string& value) {
    ParseBuffer buffer;
    buffer.SetText(text.c_str());
    buffer.ReplaceTokens({{token, value}});
    return std::string(buffer.GetBuffer(), static_cast<size_t>(buffer.GetLength()));
}
} // namespace

TEST(ParseBuffer, ReplacedTokensThatFormAgainAreReplacedAgain) {
    struct Case {
        const char* text;
        const char* token;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"aabb", "ab", "", ""},           // each removal joins the next pair
        {"aab", "ab", "b", "b"},          // the value completes the token with what came before
        {"aabcc", "abc", "b", "b"},       // the value is the middle of a new occurrence
        {"xabcabcy", "abc", "", "xy"},    // neighbours, each once
        {"aaaa", "aa", "a", "a"},         // the value itself starts the next occurrence
        {"abababab", "aba", "x", "xbxb"}, // overlaps resolved from the left
        {"%%A%%", "%A%", "", "%%"},       // no new occurrence
        {"ababab", "ab", "ba", "bbbaaa"}, // the value forms the token with its neighbours
        {"aabbab", "ab", "", ""},         // a removal in front of a later occurrence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Replaced(c.text, c.token, c.value), c.expected) << c.text << " " << c.token << "->" << c.value;
        EXPECT_EQ(ReplacedFromTheStart(c.text, c.token, c.value), c.expected) << c.text;
    }

    // Texts, tokens and values of a small alphabet, so that occurrences form and overlap often.
    std::mt19937 random(2024);
    auto word = [&](size_t most) {
        std::string text(random() % (most + 1), 'a');
        for (char& ch : text) {
            ch = "abc"[random() % 3];
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text = word(24), token = word(3), value = word(4);
        if (token.empty() || value.find(token) != std::string::npos) {
            continue;
        }
        ASSERT_EQ(Replaced(text, token, value), ReplacedFromTheStart(text, token, value))
            << text << " " << token << "->" << value;
    }
}

TEST(ParseBuffer, ReplaceTokensTakesEachCharacterOnce) {
    // Half a million removals that each join the next pair: searching from the start each time
    // walks the whole remaining text per removal.
    const size_t n = 500000;
    EXPECT_EQ(Replaced(std::string(n, 'a') + std::string(n, 'b') + "!", "ab", ""), "!");
    std::string text;
    for (size_t i = 0; i < 200000; ++i) {
        text += "<%NAME%>";
    }
    std::string expected;
    for (size_t i = 0; i < 200000; ++i) {
        expected += "<Vey>";
    }
    EXPECT_EQ(Replaced(text, "%NAME%", "Vey"), expected);
}

TEST(ParseBuffer, ReplaceTokensEndsWhenAValueHoldsItsToken) {
    LogCapture log;
    ParseBuffer buffer;
    buffer.SetText("T and T");
    buffer.ReplaceTokens({{"T", "<T>"}, {"", "never"}});
    EXPECT_STREQ(buffer.GetBuffer(), "<T> and <T>");
    EXPECT_TRUE(log.Contains("contains the token"));
}

TEST(ParseBuffer, BuffersGrowAndBorrowedMemoryIsLeftToItsOwner) {
    ParseBuffer buffer;
    EXPECT_EQ(buffer.GetCapacity(), 128u);
    buffer.SetBufferSize(16);
    EXPECT_EQ(buffer.GetCapacity(), 128u); // never shrinks
    std::string longText(300, 'q');
    buffer.SetText(longText.c_str());
    EXPECT_GE(buffer.GetCapacity(), 301u);
    EXPECT_EQ(buffer.GetLength(), 300);

    // A borrowed text with no terminator: every step stays within its bytes.
    std::vector<char> bytes = {'a', 'b', ' ', 'c', 'd', '=', '1', '+', '2'};
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(buffer.IsBorrowed());
    EXPECT_EQ(buffer.FindLineEnd(), 9);
    buffer.SkipWord();
    buffer.SkipWord();
    EXPECT_TRUE(buffer.AtEnd());
    buffer.SetPosition(0);
    int32_t length = 0;
    while (buffer.NextToken(" =+", &length) != nullptr) {
    }
    EXPECT_EQ(buffer.EvaluateExpression(), 3);

    // Copying a text in never writes the caller's bytes.
    std::vector<char> small = {'x', 'y'};
    buffer.Attach(small.data(), 2);
    buffer.SetText("a much longer text than two bytes");
    EXPECT_FALSE(buffer.IsBorrowed());
    EXPECT_EQ(std::string(small.begin(), small.end()), "xy");
    EXPECT_STREQ(buffer.GetBuffer(), "a much longer text than two bytes");

    char read[8] = {};
    buffer.SetPosition(2);
    EXPECT_EQ(buffer.Read(read, 4), 4u);
    EXPECT_STREQ(read, "much");
    buffer.SetPosition(30);
    EXPECT_EQ(buffer.Read(read, 8), 3u);
}

TEST(ParseBuffer, FailedAllocationIsLoggedAndLeavesAnEmptyBuffer) {
    LogCapture log;
    ParseBuffer buffer;
    GetMemPool(MemPool::Parse).FailNextAllocations(1);
    buffer.SetBufferSize(4096);
    EXPECT_TRUE(log.Contains("Debug Error:  Memory Allocation failed in ParseBuffer::SetBufferSize"));
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_TRUE(buffer.AtEnd());
    buffer.FindLineEnd();
    buffer.SkipWord();
    EXPECT_EQ(buffer.NextToken(" "), nullptr);
    buffer.SetText("back again");
    EXPECT_STREQ(buffer.GetBuffer(), "back again");
}

TEST(ParseBuffer, FreeFunctions) {
    EXPECT_EQ(RemoveBlanks(" a b  c "), "abc");
    std::string text = "one two one";
    EXPECT_TRUE(ReplaceFirst(text, "one", "1"));
    EXPECT_EQ(text, "1 two one");
    EXPECT_FALSE(ReplaceFirst(text, "three", "3"));

    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a/b\\c", {"a", "b", "c"}},
        {"/a", {"", "a"}},
        {"a//", {"a", "", ""}},
        {"file", {"file"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        EXPECT_EQ(SplitPath(c.path, parts), static_cast<int32_t>(c.parts.size())) << c.path;
        EXPECT_EQ(parts, c.parts) << c.path;
    }
    std::vector<std::string> parts;
    EXPECT_EQ(SplitPath("", parts), 0);
    EXPECT_EQ(SplitPath(nullptr, parts), 0);
    std::string longPath = std::string(300, 'x') + "/tail";
    EXPECT_EQ(SplitPath(longPath.c_str(), parts), 1); // only the first 259 characters count
    EXPECT_EQ(parts.back().size(), 259u);
}
