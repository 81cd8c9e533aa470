// The foreign report's factor lines: which values show a factor, with which strength, in the
// report's order.
#include "ShellTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Shell/ForeignReport.h"

#include <string>

namespace {

// Checks that BuildFactorLines turns relation numbers into lines made of a strength and a factor
// name. SetFactorTexts first loads texts cut from their own keys, so an expected line shows which
// keys were picked. The table then pairs a function that sets some factors with the lines they
// should give.
void SetFactorTexts() {
    StringTable& s = GameStrings();
    for (const char* key : {"FactorPositive", "FactorNegative", "FactorVeryPositive", "FactorVeryNegative"}) {
        // Dropping the 6 letters of "Factor" leaves "VeryPositive", for example; the added space
        // parts it from the name.
        s.SetString("ForeignReportWnd", key, (std::string(key).substr(6) + " ").c_str());
    }
    for (const char* key : {"Factor_Friendship", "Factor_Animosity", "Factor_Trust", "Factor_Military",
                            "Factor_Peaceful", "Factor_Warmonger", "Factor_Ethics", "Factor_Ascension"}) {
        // Here the underscore goes too: "Factor_Trust" from position 7 is "Trust".
        s.SetString("ForeignReportWnd", key, std::string(key).substr(7).c_str());
    }
}

TEST_F(ShellTest, FactorLinesFollowTheirThresholds) {
    SetFactorTexts();
    struct Case {
        const char* name;
        void (*set)(RelationFactors&);
        const char* lines;
    };
    // Thresholds differ by factor: friendship shows from -1, trust is silent at -2 and shows at
    // -3. The name can change with the value as well: friendship -1 reads Animosity, but -2 reads
    // VeryNegative Friendship.
    const Case cases[] = {
        {"none", [](RelationFactors&) {}, ""},
        {"friendship -1", [](RelationFactors& f) { f.friendship = -1; }, "Negative Animosity\n"},
        {"friendship -2", [](RelationFactors& f) { f.friendship = -2; }, "VeryNegative Friendship\n"},
        {"friendship 3", [](RelationFactors& f) { f.friendship = 3; }, "VeryPositive Friendship\n"},
        {"trust -2", [](RelationFactors& f) { f.trust = -2; }, ""},
        {"trust -3", [](RelationFactors& f) { f.trust = -3; }, "Negative Trust\n"},
        {"warmonger 2", [](RelationFactors& f) { f.warmonger = 2; }, "VeryPositive Peaceful\n"},
        {"warmonger -3", [](RelationFactors& f) { f.warmonger = -3; }, "VeryNegative Warmonger\n"},
        {"ascension -2", [](RelationFactors& f) { f.ascension = -2; }, "VeryNegative Ascension\n"},
        {"military both ways in order",
         [](RelationFactors& f) {
             f.military = 3;
             f.ethics = -1;
         },
         "VeryPositive Military\nNegative Ethics\n"},
        {"military negative first",
         [](RelationFactors& f) {
             f.military = -1;
             f.friendship = -1;
         },
         "Negative Military\nNegative Animosity\n"},
    };
    for (const Case& c : cases) {
        // New factors for each case, so nothing set by an earlier one adds a line.
        RelationFactors factors;
        c.set(factors);
        EXPECT_EQ(BuildFactorLines(factors), c.lines) << c.name;
    }
}

} // namespace
