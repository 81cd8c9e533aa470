// String tables: the file grammar, its errors, lookups and loading files by mask.
#include "Foundation/StringTable.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {
// Passes the length explicitly, so a zero byte inside the text reaches the parser instead of
// ending the string on the way. The answer is 0 for a text read to its end and 1 when a closing
// bracket is missing.
int32_t ParseText(StringTable& table, const std::string& text) {
    return table.Parse(text.data(), static_cast<uint32_t>(text.size()));
}
} // namespace

TEST(StringTable, GrammarCases) {
    using namespace std::literals;
    // The text is a string_view made with the sv suffix, which keeps the full length of the
    // literal. A plain C string would lose everything behind the zero byte in the row that tests
    // it.
    struct Case {
        std::string_view text;
        const char* table;
        const char* name;
        const char* expected; // null: the string is missing
    };
    // The rows fix the finer rules of the grammar. With two text lines under one name the last one
    // wins, as "first" and "second" give "second". Outer blanks are dropped and an inner run of
    // four becomes one tab. A written \n becomes a line break inside a text and swallows the
    // blanks after it, but stays as two characters at the very start.
    const Case cases[] = {
        {"[TABLEALIAS Menu]\n[Start]\nNew Game\n"sv, "Menu", "Start", "New Game"},
        {"[TABLEALIAS Menu]\n[Start]\nNew Game\n"sv, "menu", "Start", nullptr}, // names are case-sensitive
        {"[TABLEALIAS  Menu ]\n[Start]\nNew Game"sv, "Menu", "Start", nullptr},
        {"[TABLEALIAS  Menu ]\n[Start]\nNew Game"sv, "Menu ", "Start", "New Game"},
        {"[TABLEALIASMenu]\n[Start]\nGo"sv, "Menu", "Start", "Go"},
        {"[TABLEALIAS Menu]\r\n[Title] Main Menu\r\n"sv, "Menu", "Title", "Main Menu"},
        {"[TABLEALIAS Web]\n[Link]\nVisit http://example.org // our site\n"sv, "Web", "Link",
         "Visit http://example.org"},
        {"[TABLEALIAS T]\n[S]\n   Hello    world  \n"sv, "T", "S", "Hello\tworld"},
        {"[TABLEALIAS T]\n[S]\n\\nHello\\n  there\\t!\n"sv, "T", "S", "\\nHello\nthere\t!"},
        {"[TABLEALIAS T]\n[S]\nfirst\nsecond\n"sv, "T", "S", "second"},
        {"[TABLEALIAS T]\n[S]\n[TABLEEND]\nkept\n"sv, "T", "S", "kept"},
        {"[TABLEALIAS T]\n[TABLEEND of T][S][Other] both // names\nx"sv, "T", "Other", "x"},
        {"[TABLEALIAS T]\n[S]\n// only comments\n  \n"sv, "T", "S", nullptr},
        {"[TABLEALIAS T]\n[S]\ntext\0hidden\n[S2]\nafter"sv, "T", "S2", nullptr}, // a zero byte ends the file
        {"[TABLEALIAS T]\r[S]\rold Mac line ends\r"sv, "T", "S", "old Mac line ends"},
        {"[TABLEALIAS T]\n[S]\n\t tabbed\n"sv, "T", "S", "\t tabbed"}, // tabs are not skipped as blanks
        {"[TABLEALIAS T]\n[A]]\n"sv, "T", "A", "]"},
        {"\xC9t\xE9\n[TABLEALIAS T]\n[S]\ncaf\xE9\n"sv, "T", "S", "caf\xE9"}, // bytes stay as they are
    };
    for (const Case& c : cases) {
        // A new table for each row, so a lookup cannot be answered by a text that an earlier row
        // stored.
        StringTable table;
        // Rows that expect a missing string must still parse with 0: an unknown name or a text
        // with nothing in it is not a grammar error.
        EXPECT_EQ(ParseText(table, std::string(c.text)), 0) << c.text;
        // With true as the third argument a missing string gives null instead of the fallback
        // text, which lets the test tell "missing" from a stored text.
        const char* found = table.GetString(c.table, c.name, true, false);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.text;
        } else {
            ASSERT_NE(found, nullptr) << c.text;
            EXPECT_STREQ(found, c.expected) << c.text;
        }
    }
}

TEST(StringTable, MissingBracketStopsTheFileWithItsPosition) {
    LogCapture log;
    StringTable table;
    // The closing bracket on the broken line stands behind the two slashes, so it belongs to the
    // comment and does not close the name.
    const std::string text = "[TABLEALIAS Menu]\n\n\n[Start]\r\nNew Game\n  [Broken // comment ]\n[After]\nlater\n";
    EXPECT_EQ(ParseText(table, text), 1);
    // Empty lines do not count: the broken line is the fourth; its content ends at column 9.
    EXPECT_TRUE(log.Contains("Debug Error:  String Table Parse error (4, 9): Missing closing bracket")) << log.Text();
    EXPECT_STREQ(table.GetString("Menu", "Start"), "New Game"); // what came before stays
    // Parsing ends at the error, so the well-formed [After] entry behind it is not stored.
    EXPECT_EQ(table.GetString("Menu", "After", true, false), nullptr);

    // Lines of blanks and comment lines count.
    LogCapture second;
    // Here the comment line is 1, the line of blanks is 2 and "[Open" is 3, and its five
    // characters give column 5. Only completely empty lines are left out of the count.
    EXPECT_EQ(ParseText(table, "// note\n   \n[Open"), 1);
    EXPECT_TRUE(second.Contains("String Table Parse error (3, 5): Missing closing bracket")) << second.Text();
}

// The last two arguments of GetString decide what a miss does. The third picks null over the
// fallback text, and the fourth asks for a log message. A miss that answers null stays silent even
// when logging is asked for.
TEST(StringTable, MissingStringsFallBack) {
    StringTable table;
    ParseText(table, "[TABLEALIAS Menu]\n[Start]\nNew Game\nloose text before any name is not reachable\n");
    {
        LogCapture log;
        EXPECT_STREQ(table.GetString("Menu", "Missing", false, true), StringTable::kNotFound);
        EXPECT_EQ(log.Text(), "Debug Message:  Error. String Not Found. Table: Menu String Name: Missing\n");
    }
    {
        LogCapture log;
        EXPECT_STREQ(table.GetString("Menu", "", false, true), "String Not Found");
        // Null names are accepted and appear as empty text in the message.
        EXPECT_STREQ(table.GetString(nullptr, nullptr, false, true), "String Not Found");
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                                   "Debug Message:  Error. String Not Found. Table: Menu String Name: ",
                                   "Debug Message:  Error. String Not Found. Table:  String Name: ",
                               }));
    }
    {
        // The empty log at the end covers both lookups: the null answer with logging on and the
        // fallback answer with logging off.
        LogCapture log;
        EXPECT_EQ(table.GetString("Menu", "", true, true), nullptr);
        EXPECT_STREQ(table.GetString("Menu", "Missing", false, false), "String Not Found");
        EXPECT_EQ(log.Text(), "");
    }
}

TEST(StringTable, LaterDefinitionsReplaceEarlierOnes) {
    StringTable table;
    ParseText(table, "[TABLEALIAS Menu]\n[Start]\nNew Game\n[Quit]\nQuit\n");
    // A second Parse adds to the table instead of starting it anew: Start gets its new text while
    // Quit, which this text does not mention, keeps the old one.
    ParseText(table, "[TABLEALIAS Menu]\n[Start]\nNeues Spiel\n");
    EXPECT_STREQ(table.GetString("Menu", "Start"), "Neues Spiel");
    EXPECT_STREQ(table.GetString("Menu", "Quit"), "Quit");
    table.SetString("Menu", "Quit", "Beenden");
    EXPECT_STREQ(table.GetString("Menu", "Quit"), "Beenden");
    std::string key;
    // Table and name are joined with a dot, so the long name below makes a key of 4 + 1 + 400 =
    // 405 characters.
    StringTable::MakeKey("GameTexts", "Title", key);
    EXPECT_EQ(key, "GameTexts.Title");
    std::string longName(400, 'n'); // keys past the lookup's own buffer
    table.SetString("Long", longName.c_str(), "found");
    EXPECT_STREQ(table.GetString("Long", longName.c_str()), "found");
}

TEST(StringTable, LoadFilesByMaskInNameOrder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Data/English"));
    folder.Write("Data/English/b_more.str", "[TABLEALIAS Menu]\n[Start]\nSecond\n");
    folder.Write("Data/English/a_base.STR", "[TABLEALIAS Menu]\n[Start]\nFirst\n[Quit]\nQuit\n");
    // The fourth line, "[Oops", has no closing bracket and is five characters long, which gives
    // the position (4, 5) checked below. Help stands before it and is kept; Late stands after it
    // and is lost.
    folder.Write("Data/English/broken.str", "[TABLEALIAS Menu]\n[Help]\nHelp\n[Oops\n[Late]\nlate\n");
    // This file sorts last and would overwrite Start if the mask let it in, so the check on Start
    // also shows that other extensions are left out.
    folder.Write("Data/English/notes.txt", "[TABLEALIAS Menu]\n[Start]\nNot a table\n");

    LogCapture log;
    StringTable table;
    // Backslashes and another letter case in the mask are resolved on disk.
    table.LoadFiles((folder.Path() + "\\data\\ENGLISH\\*.str").c_str());
    EXPECT_STREQ(table.GetString("Menu", "Start"), "Second"); // b_more.str is read after a_base.STR
    EXPECT_STREQ(table.GetString("Menu", "Quit"), "Quit");
    EXPECT_STREQ(table.GetString("Menu", "Help"), "Help"); // a broken file keeps what came before
    EXPECT_EQ(table.GetString("Menu", "Late", true, false), nullptr);
    EXPECT_TRUE(log.Contains("String Table Parse error (4, 5): Missing closing bracket"));

    StringTable tips;
    folder.Write("Data/English/ToolTips.tips", "[TABLEALIAS Tips]\n[Save]\nSaves the game\n");
    // A path without a wildcard works as a mask that matches one file, whatever its extension.
    tips.LoadFiles((folder.Path() + "/Data/English/ToolTips.tips").c_str());
    EXPECT_STREQ(tips.GetString("Tips", "Save"), "Saves the game");

    // The folder does not exist. That is reported with the mask as it was given and leaves the
    // table as it was.
    std::string nothing = folder.Path() + "/Data/French/*.str";
    tips.LoadFiles(nothing.c_str());
    EXPECT_TRUE(log.Contains("Debug Message:  No string tables in " + nothing));
    tips.LoadFiles(nullptr);
    tips.LoadFiles("");
    // The one string is Save from the tips file: neither the missing folder nor the null and empty
    // masks added or removed anything.
    EXPECT_EQ(tips.GetCount(), 1u);
}

TEST(StringTable, ArbitraryBytesNeverBreakTheReader) {
    // Fragments of the grammar mixed with stray bytes, so that every branch meets odd input.
    const char* pieces[] = {"[", "]",   "TABLEALIAS", "TABLEEND", " ",   "  ", "\t",   "\r", "\n",   "\r\n", "//",
                            ":", "://", "\\",         "\\n",      "\\t", "x",  "Name", "\0", "\xFF", "[S]"};
    // The fixed seed makes the same 3000 texts on every run, so a failing round can be repeated.
    std::mt19937 random(2024);
    LogCapture log;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const char* piece = pieces[random() % std::size(pieces)];
            // strlen gives 0 for the piece that is a single zero byte, so its length of 1 is set
            // by hand; otherwise that byte would never get into a text.
            text.append(piece, *piece == '\0' ? 1 : std::strlen(piece));
        }
        StringTable table;
        int32_t result = ParseText(table, text);
        ASSERT_TRUE(result == 0 || result == 1);
        // The result does not matter here. The lookup only runs over whatever the odd text left in
        // the table, and it neither logs nor needs the string to exist.
        table.GetString("T", "S", false, false);
    }
}
