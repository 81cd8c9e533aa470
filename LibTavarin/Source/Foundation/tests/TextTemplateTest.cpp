// Text templates: tokens, capitalisation, contexts and bindings.
#include "Foundation/TextTemplate.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <string>

namespace {
// The result of one expansion: the rewritten text, and whether the engine got to its end. When it
// is not complete, the text still holds the part that was expanded before the stop.
struct Expansion {
    std::string text;
    bool complete;
};

// The engine rewrites its argument in place, so the template is taken by value and the caller's
// string stays as it was. Context 0, the default, works without bindings.
Expansion Expand(TextTemplate& engine, std::string text, int32_t context = 0) {
    bool complete = engine.Expand(text, context);
    return {text, complete};
}
} // namespace

// Each name has a single text, so the random choice cannot affect the expected results.
TEST(TextTemplate, FillsTokensWithOneText) {
    TextTemplate engine;
    engine.AddText("PLANETNAME", "Terra");
    engine.AddText("SHIPNAME", "Dawn Runner");
    engine.AddText("lower", "new terra");
    engine.AddText("lead", " new terra");
    engine.AddText("gaps", "a  b c");
    struct Case {
        const char* text;
        const char* expected;
        bool complete;
    };
    // The incomplete rows share one rule: expansion stops at the first element it cannot resolve,
    // and that element and everything behind it stay as written. In "%PLANETNAME% then [x]
    // %PLANETNAME%" the first token becomes Terra, [x] stops the work and the second token
    // remains. A token name without texts is no failure; it gives nothing.
    const Case cases[] = {
        {"%PLANETNAME% is under attack", "Terra is under attack", true},
        {"%SHIPNAME% orbits %PLANETNAME%.", "Dawn Runner orbits Terra.", true},
        {"%^lower%", "New Terra", true},
        {"%^lead%", " new Terra", true},     // a leading blank keeps the first word as it is
        {"%^gaps%", "A  b C", true},         // the second of two blanks is taken for a letter
        {"[%^lower%]", "[%^lower%]", false}, // no bindings without a context
        {"<%NEVERADDED%>", "<>", true},
        {"100%% sure", "100 sure", true}, // the empty token name
        {"%PLANETNAME% then [x] %PLANETNAME%", "Terra then [x] %PLANETNAME%", false},
        {"%PLANETNAME% costs 5%", "Terra costs 5%", false},
        {"%PLANETNAME% %^", "Terra %^", false},
        {"%PLANETNAME% %unclosed", "Terra %unclosed", false},
        {"no tokens at all", "no tokens at all", true},
    };
    for (const Case& c : cases) {
        Expansion result = Expand(engine, c.text);
        EXPECT_EQ(result.text, c.expected) << c.text;
        EXPECT_EQ(result.complete, c.complete) << c.text;
    }
}

TEST(TextTemplate, ChosenTextsAreExpandedInTurn) {
    TextTemplate engine;
    engine.AddText("GREETING", "hail, %^NAME%");
    engine.AddText("NAME", "captain vey");
    // The text chosen for GREETING holds a token itself, which is expanded as well: "hail,
    // %^NAME%" becomes "Hail, Captain Vey". The exclamation mark is plain text and stays.
    Expansion result = Expand(engine, "%^GREETING%!");
    EXPECT_EQ(result.text, "Hail, Captain Vey!");
    EXPECT_TRUE(result.complete);
}

// Running into the depth limit or the token limit is not a failure: the token concerned stays in
// the text, and the expansion still counts as complete. The length limit, tested further down,
// does answer false.
TEST(TextTemplate, TokensThatLeadBackToThemselvesAreCutOff) {
    LogCapture log;
    TextTemplate engine;
    engine.AddText("SELF", "x%SELF%");
    engine.AddText("PING", "%PONG%");
    engine.AddText("PONG", "%PING%");
    engine.AddText("FAN", "%FAN%%FAN%%FAN%%FAN%");

    Expansion self = Expand(engine, "<%SELF%>");
    EXPECT_TRUE(self.complete);
    // Each level adds one x and leaves one %SELF% to expand, so the number of x characters equals
    // the depth limit, and the last token remains unexpanded.
    EXPECT_EQ(self.text, "<" + std::string(TextTemplate::kMaxDepth, 'x') + "%SELF%>");
    EXPECT_TRUE(log.Contains("Debug Error:  Text template: token SELF leads too deep"));

    Expansion pingPong = Expand(engine, "%PING%");
    EXPECT_TRUE(pingPong.complete);
    // The two names take turns from level to level, so which one is left over depends on whether
    // the depth limit is odd or even.
    EXPECT_TRUE(pingPong.text == "%PING%" || pingPong.text == "%PONG%") << pingPong.text;

    // A token that multiplies itself is stopped by the limit on tokens per expansion.
    Expansion fan = Expand(engine, "%FAN%");
    EXPECT_TRUE(fan.complete);
    // Each expanded token puts 20 characters, four times %FAN%, in place of its own 5. Twenty
    // characters for each permitted token, with room for 100 more, is therefore a generous upper
    // bound.
    EXPECT_LT(fan.text.size(), 20u * (TextTemplate::kMaxTokensPerExpansion + 100));
}

TEST(TextTemplate, ExpansionsThatGrowWithoutBoundStopAtTheLengthLimit) {
    LogCapture log;
    TextTemplate engine;
    // Forty references to itself: each level multiplies the text by forty.
    std::string self;
    // The text is 40 times 3, or 120 characters. Expanding all of its tokens once gives 4,800 and
    // once more 192,000, so the length limit of 65,536 is passed within a few levels.
    for (int i = 0; i < 40; ++i) {
        self += "%A%";
    }
    engine.AddText("A", self);
    engine.AddText("B", "[b]=%A%");
    struct Case {
        const char* text;
        int32_t context;
    };
    // The runaway token is reached in four ways: directly, through a capitalised token, as the
    // value of a binding, and through a binding inside another token's text.
    const Case cases[] = {{"<%A%>", 0}, {"%^A% then %A%", 0}, {"[x]=%A% and [x]", 1}, {"%B%", 1}};
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_FALSE(engine.Expand(text, c.context)) << c.text;
        // The template's own length is added to the limit because the element that grew too long
        // and the rest of the template stay in the text unexpanded.
        EXPECT_LE(text.size(), TextTemplate::kMaxExpandedLength + std::string(c.text).size()) << c.text;
    }
    EXPECT_TRUE(log.Contains("Debug Error:  Text template: the expansion grows past 65536 characters"));

    // The text before the element that grew too long is expanded; the element and the rest stay.
    engine.AddText("NAME", "Vey");
    Expansion stopped = Expand(engine, "%NAME%: %A% %NAME%");
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.text, "Vey: %A% %NAME%");
    // The limit is per expansion: the next one starts afresh.
    Expansion next = Expand(engine, "%NAME% again");
    EXPECT_TRUE(next.complete);
    EXPECT_EQ(next.text, "Vey again");
}

TEST(TextTemplate, ContextsUseEveryTextBeforeRepeating) {
    TextTemplate engine;
    engine.SetSeed(12345);
    engine.AddText("SHIP", "Arrow");
    engine.AddText("SHIP", "Lance");
    engine.AddText("SHIP", "Spear");
    int32_t context = engine.NewContext();
    // Numbering starts at 1, since 0 stands for working without a context.
    EXPECT_EQ(context, 1);
    EXPECT_EQ(engine.NewContext(), 2);
    for (int round = 0; round < 20; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 3; ++i) {
            seen.insert(Expand(engine, "%SHIP%", context).text);
        }
        // Three draws must give three different texts whatever the seed. A set drops duplicates,
        // so a repeated text would leave it with fewer than three members.
        EXPECT_EQ(seen, (std::set<std::string>{"Arrow", "Lance", "Spear"}));
        std::string fourth = Expand(engine, "%SHIP%", context).text; // free again
        EXPECT_TRUE(fourth == "Arrow" || fourth == "Lance" || fourth == "Spear");
        // The fourth draw has already used a text again. Forgetting the context lets the next
        // round start with all three unused, under the same context number.
        engine.ForgetContext(context);
    }
}

TEST(TextTemplate, BindingsRepeatTheChosenText) {
    TextTemplate engine;
    engine.SetSeed(99);
    for (const char* name : {"Ana", "Bo", "Cy", "Dee", "Eli", "Fay"}) {
        engine.AddText("HERO", name);
    }
    for (int round = 0; round < 10; ++round) {
        int32_t context = engine.NewContext();
        // Defining a binding also writes the chosen text at that place, while "[hero]=" itself
        // disappears: with Ana chosen the result is "Ana met the council; ".
        Expansion first = Expand(engine, "[hero]=%^HERO% met the council; ", context);
        ASSERT_TRUE(first.complete);
        // Taking everything up to the first blank works because none of the names contains one.
        std::string name = first.text.substr(0, first.text.find(' '));
        // A separate call with the same context number: the binding is kept by the engine, not by
        // the text that defined it.
        Expansion later = Expand(engine, "[hero] spoke.", context);
        EXPECT_TRUE(later.complete);
        EXPECT_EQ(later.text, name + " spoke.");
        // A binding can be used in the very template that defines it, since elements are worked
        // through from left to right.
        Expansion both = Expand(engine, "[h]=%HERO% and [h]", context);
        std::string chosen = both.text.substr(0, both.text.find(' '));
        EXPECT_EQ(both.text, chosen + " and " + chosen);
        engine.ForgetContext(context);
        // With the context forgotten, [hero] is an unknown binding again and stops the expansion.
        EXPECT_FALSE(Expand(engine, "[hero]", context).complete); // forgotten
    }
    int32_t context = engine.NewContext();
    Expansion unbound = Expand(engine, "%^HERO% meets [nobody]", context);
    EXPECT_FALSE(unbound.complete);
    // Which hero was drawn is not known here, so only the untouched end of the text is checked.
    EXPECT_NE(unbound.text.find("meets [nobody]"), std::string::npos);
    // An equals sign with no token behind it defines nothing, so [x] counts as an unknown binding
    // and the whole text stays as it was.
    Expansion plain = Expand(engine, "[x]=plain and [unclosed", context);
    EXPECT_FALSE(plain.complete);
    EXPECT_EQ(plain.text, "[x]=plain and [unclosed");
}

TEST(TextTemplate, SeedAndDelimiters) {
    auto makeEngine = [] {
        TextTemplate engine;
        engine.SetSeed(424242);
        for (int i = 0; i < 10; ++i) {
            engine.AddText("N", std::to_string(i));
        }
        return engine;
    };
    TextTemplate a = makeEngine();
    TextTemplate b = makeEngine();
    std::string sequenceA, sequenceB;
    for (int i = 0; i < 20; ++i) {
        // The draws of the two engines alternate, so the sequences can only agree if each engine
        // keeps a random state of its own.
        sequenceA += Expand(a, "%N%").text;
        sequenceB += Expand(b, "%N%").text;
    }
    EXPECT_EQ(sequenceA, sequenceB);
    // Each text is one digit, so the sequence has 20 characters. This rules out an engine that
    // repeats its first choice, which would pass the comparison above.
    EXPECT_NE(sequenceA, std::string(20, sequenceA[0]));

    TextTemplate engine;
    engine.AddText("NAME", "vey");
    engine.SetDelimiter(TextTemplate::TokenOpen, '{');
    engine.SetDelimiter(TextTemplate::TokenClose, '}');
    engine.SetDelimiter(TextTemplate::Capitalise, '!');
    engine.SetDelimiter(42, '#'); // ignored
    // Once the delimiters are replaced, the percent sign is plain text. With the default ones a
    // single % at the end would make the expansion incomplete.
    EXPECT_EQ(Expand(engine, "{!NAME} at 50%").text, "Vey at 50%");
}

TEST(TextTemplate, ArbitraryTemplatesAlwaysEnd) {
    const char* pieces[] = {"%", "^", "[", "]", "=", "A", "B", "h", " ", "x"};
    std::mt19937 random(77);
    LogCapture log;
    TextTemplate engine;
    engine.SetSeed(1);
    // A and B lead to each other, and B also binds h while A may refer to it, so random templates
    // meet cycles, nested bindings and unknown bindings. The empty text for B gives some of the
    // chains a natural end.
    engine.AddText("A", "a%B%");
    engine.AddText("A", "[h]");
    engine.AddText("B", "%A%[h]=%A%");
    engine.AddText("B", "");
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        int32_t context = static_cast<int32_t>(random() % 3);
        // The answer is ignored because both outcomes are valid for such input; what counts is
        // that the call returns and the text stays bounded.
        engine.Expand(text, context);
        ASSERT_LT(text.size(), 2000000u);
    }
}
