// Conversation topics: reading topic files, phrases with their tags and alternatives, and the
// search from the most particular race pair and band to the generic one.
#include "Foundation/RuntimeRandom.h"
#include "Rules/Topics.h"

#include <gtest/gtest.h>

namespace {
// Checks how conversation phrases are split, stored and found. The topics and the race table are
// global, so the fixture empties them around each test; a test then loads XML into the game or
// scenario list and asks for a phrase by topic, speaker, listener and morality. A lookup can fall
// back from a particular race pair to the generic race, and from the scenario's topics to the
// game's. The string replacement test needs none of this state and runs without the fixture.
class TopicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTopicRaces();
        ClearGameTopics();
        ClearScenarioTopics();
    }
    // The same reset again, so that no topics or races stay behind for other tests in the program.
    void TearDown() override { SetUp(); }

    // Returns void because ASSERT_TRUE needs it. A failed parse ends only this helper, not the
    // test that called it.
    void Load(TopicList& list, const char* xml) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml));
        LoadTopics(list, document);
    }
};
} // namespace

TEST_F(TopicsFixture, PhrasesKeepTheirTagsAndAlternatives) {
    struct Case {
        const char* text;
        std::vector<std::string> alternatives;
        std::vector<std::string> tags;
    };
    // Text without "#" has no alternatives, empty pieces between separators are dropped, and a
    // repeated tag is listed once, in order of first appearance.
    const Case cases[] = {
        {"[LEADER] greets you#Welcome [LEADER]", {"[LEADER] greets you", "Welcome [LEADER]"}, {"[LEADER]"}},
        {"#", {}, {}},
        {"Plain [A] and [B] and [A]", {}, {"[A]", "[B]"}},
        {"##One##", {"One"}, {}},
    };
    for (const Case& c : cases) {
        CTopicPhrase phrase;
        phrase.SetText(c.text);
        std::vector<std::string> alternatives;
        for (int32_t i = 0; i < phrase.GetTextCount(); ++i) {
            alternatives.emplace_back(phrase.GetTextAt(i));
        }
        EXPECT_EQ(alternatives, c.alternatives) << c.text;
        EXPECT_EQ(phrase.GetTags(), c.tags) << c.text;
        EXPECT_EQ(phrase.GetTextAt(-1), nullptr);
        // With no alternatives the whole text is returned, so "#" comes back as "#". Otherwise the
        // choice is random and only membership in the list can be checked.
        if (c.alternatives.empty()) {
            EXPECT_EQ(phrase.GetRandomText(), c.text);
        } else {
            const std::string& chosen = phrase.GetRandomText();
            EXPECT_NE(std::find(c.alternatives.begin(), c.alternatives.end(), chosen), c.alternatives.end());
        }
    }
}

TEST_F(TopicsFixture, LookupsFallBackToTheGenericRace) {
    // Morality is given both as an attribute and as a child element, and both must be read. The
    // last Farewell phrase names no speaker and must still belong to Zerar, the speaker of the
    // phrase before it.
    Load(GameTopics(), R"(<Conversations><MaxNumRacesInFile>20</MaxNumRacesInFile><Topics>
        <Topic Name="Greeting">
            <Phrase Morality="1"><Speaker Name="Generic">0</Speaker><Text>Hello.</Text></Phrase>
            <Phrase><Speaker Name="Zerar">0</Speaker><Listener Name="Vorev">0</Listener><Morality>2</Morality>
                <Text>Begone.</Text></Phrase>
        </Topic>
        <Topic Name="greeting"><Phrase Morality="1"><Text>Dropped.</Text></Phrase></Topic>
        <Topic Name="Farewell">
            <Phrase Morality="2"><Text>Bye.</Text></Phrase>
            <Phrase Morality="0"><Speaker Name="Zerar">0</Speaker><Text>Blessings.</Text></Phrase>
            <Phrase Morality="2"><Text>Zerar again: the speaker carries over within a topic.</Text></Phrase>
        </Topic>
        <Topic Name="OnlyGeneric"><Phrase Morality="2"><Text>Anyone.</Text></Phrase></Topic>
    </Topics></Conversations>)");
    ASSERT_EQ(GameTopics().size(), 3u); // a name already read, in any letter case, is dropped
    EXPECT_EQ(TopicRaceCount(), 20);
    int32_t generic = RaceIndexOf("Generic");
    EXPECT_EQ(GenericRaceIndex(), generic);
    int32_t zerar = RaceIndexOf("Zerar");
    int32_t vorev = RaceIndexOf("Vorev");
    EXPECT_EQ(RaceIndexOf("Never Seen"), -1);
    EXPECT_EQ(RaceIndexOf(nullptr), -1);

    struct Case {
        const char* topic;
        int32_t speaker;
        int32_t listener;
        int32_t morality;
        const char* expected;
    };
    const Case cases[] = {
        {"Greeting", zerar, vorev, 0, "Begone."},      // band 2, the exact pair
        {"Greeting", zerar, vorev, 40, "Hello."},      // band 1: the generic phrase
        {"Greeting", zerar, vorev, 119, "Hello."},     // band 0 has nothing; band 1 of the generic pair is next
        {"Greeting", -1, 999, 60, "Hello."},           // races outside the table stand for the generic race
        {"Farewell", zerar, vorev, 119, "Blessings."}, // then the speaker to anyone
        {"Farewell", vorev, zerar, 0, "Bye."},
        {"Farewell", zerar, generic, 0, "Zerar again: the speaker carries over within a topic."},
    };
    for (const Case& c : cases) {
        CTopicPhrase* phrase = FindConversationPhrase(c.topic, c.speaker, c.listener, c.morality);
        // Stops the test here, since the next check dereferences the phrase.
        ASSERT_NE(phrase, nullptr) << c.topic << " " << c.morality;
        EXPECT_EQ(phrase->GetText(), c.expected)
            << c.topic << " " << c.speaker << " " << c.listener << " " << c.morality;
    }
    // Farewell has no band 1 phrase, and its band 0 phrase needs Zerar as speaker. The generic
    // "Bye." of band 2 must not be given in their place.
    EXPECT_EQ(FindConversationPhrase("Farewell", vorev, zerar, 50), nullptr);
    // A topic defined only for the generic race answers every pair.
    EXPECT_EQ(FindConversationPhrase("OnlyGeneric", zerar, vorev, 10)->GetText(), "Anyone.");
    EXPECT_EQ(FindConversationPhrase("Missing", zerar, vorev, 10), nullptr);
}

TEST_F(TopicsFixture, ScenarioTopicsAreSearchedFirst) {
    Load(GameTopics(), R"(<X><Topics><Topic Name="T"><Phrase Morality="1"><Text>Game.</Text></Phrase></Topic>
                                      <Topic Name="U"><Phrase Morality="1"><Text>Game U.</Text></Phrase></Topic>
                          </Topics></X>)");
    Load(ScenarioTopics(), R"(<X><Topics><Topic Name="T"><Phrase Morality="1"><Text>Scenario.</Text></Phrase></Topic>
                              <Topic Name="U"><Phrase Morality="0"><Text>Other band.</Text></Phrase></Topic>
                              </Topics></X>)");
    int32_t generic = GenericRaceIndex();
    // FindTopicPhrase takes the band itself, here 1, where FindConversationPhrase takes a morality
    // value. Both lists hold T in this band, and the scenario's phrase wins.
    EXPECT_EQ(FindTopicPhrase("T", generic, generic, 1)->GetText(), "Scenario.");
    // The scenario has a topic U, but only with a band 0 phrase. Finding the topic is not enough
    // to end the search, which goes on to the game's U.
    EXPECT_EQ(FindTopicPhrase("U", generic, generic, 1)->GetText(), "Game U.");
    EXPECT_EQ(FindTopic("T", true)->GetName(), "T");
    ClearScenarioTopics();
    EXPECT_EQ(FindTopicPhrase("T", generic, generic, 1)->GetText(), "Game.");
}

TEST(TopicStrings, ReplaceEveryOccurrence) {
    struct Case {
        std::string text;
        const char* search;
        const char* replacement;
        bool replaced;
        std::string result;
    };
    // The replacement "[X][X]" contains the search text, so the search has to go on after the
    // inserted text or it would never end. A null search text changes nothing and reports false.
    const Case cases[] = {
        {"[X][X]", "[X]", "", true, ""},           {"[X] meets [X]", "[X]", "[X][X]", true, "[X][X] meets [X][X]"},
        {"nothing", "[X]", "y", false, "nothing"}, {"", "[X]", "y", false, ""},
        {"abc", nullptr, "y", false, "abc"},
    };
    // Copied by value, because ReplaceAllInString edits the string in place and the table is
    // const.
    for (Case c : cases) {
        EXPECT_EQ(ReplaceAllInString(c.text, c.search, c.replacement), c.replaced);
        EXPECT_EQ(c.text, c.result);
    }
    std::string text = "[N] ships and [N] more";
    EXPECT_TRUE(ReplaceNumberInString(text, "[N]", -4));
    EXPECT_EQ(text, "-4 ships and -4 more");
}
