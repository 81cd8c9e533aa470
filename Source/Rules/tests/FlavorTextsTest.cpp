// Which copy of the flavour texts, conversations and hints is read, and when.
#include "Rules/FlavorTexts.h"
#include "Rules/Topics.h"
#include "TestSupport/RulesTestSupport.h"

#include <filesystem>

using namespace rulestest;

namespace {
// Builds a file with one topic and one phrase. The root element is the only difference in form
// between flavour texts and conversations, so one helper serves both.
std::string TopicFile(const std::string& root, const std::string& topic, const std::string& text) {
    return Xml("<" + root + "><Topics><Topic Name=\"" + topic + "\"><Phrase Morality=\"1\"><Text>" + text +
               "</Text></Phrase></Topic></Topics></" + root + ">");
}

const std::string& TextOf(const char* topic) {
    // Static because the function answers a reference, which must outlive the call when no phrase
    // is found.
    static const std::string none = "(none)";
    CTopicPhrase* phrase = FindConversationPhrase(topic, -1, -1, 50);
    return phrase ? phrase->GetText() : none;
}

// Sets up a game folder and a mod folder with the same topics but different texts, so the text
// found tells which copy was read. Topics, load flags and hints are global and are cleared before
// and after each test.
class FlavorFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ResetTopicRaces();
        ClearGameTopics();
        ResetFlavorTextFlags();
        LoadingHints().clear();
        game = folder.Path() + "/game";
        mod = folder.Path() + "/mod";
        // The loaders learn of the mod and base folders through the hooks. The game folder is
        // found as the working folder, which each test enters itself.
        hooks.modFolder = mod;
        hooks.baseGamePath = folder.Path() + "/base";
        WriteFile(game, "Data/English/FlavorText.xml", TopicFile("FlavorText", "Street", "Language copy"));
        WriteFile(mod, "Data/FlavorText.xml", TopicFile("FlavorText", "Street", "Mod copy"));
        WriteFile(game, "Data/English/XR2_Conversations.xml", TopicFile("Conversations", "Hello", "Language hello"));
        WriteFile(mod, "Data/XR2_Conversations.xml", TopicFile("Conversations", "Hello", "Mod hello"));
    }
    void TearDown() override {
        ClearGameTopics();
        ResetFlavorTextFlags();
        LoadingHints().clear();
        RulesFixture::TearDown();
    }
    std::string game;
    std::string mod;
};
} // namespace

TEST_F(FlavorFixture, ModTextsOutsideRankedGamesAndAForcedReloadReplacesThem) {
    WorkingFolder here(game);
    hooks.modsEnabled = true;
    LoadFlavorTexts(false);
    EXPECT_EQ(TextOf("Street"), "Mod copy");

    // Ranked online: the language folder's copy, once forced.
    hooks.gameMode = 2;
    // Without force a second load keeps what is there, although the mode would now choose the
    // other copy.
    LoadFlavorTexts(false);
    EXPECT_EQ(TextOf("Street"), "Mod copy");
    LoadFlavorTexts(true);
    EXPECT_EQ(TextOf("Street"), "Language copy");
    // Still one topic: the forced load replaced "Street" and did not add a second.
    EXPECT_EQ(GameTopics().size(), 1u);
}

TEST_F(FlavorFixture, ConversationsFollowTheGalaxysMods) {
    WorkingFolder here(game);
    hooks.modsEnabled = true;
    galaxy->modsActive = 0; // a mission: mods off whatever the option says
    LoadConversations(false);
    EXPECT_EQ(TextOf("Hello"), "Language hello");
    galaxy->modsActive = 1;
    // Forced, because the conversations were already loaded and the change to modsActive would
    // otherwise have no effect.
    LoadConversations(true);
    EXPECT_EQ(TextOf("Hello"), "Mod hello");
}

TEST_F(FlavorFixture, ARereadOfAMissingOrBrokenFileKeepsItsTopics) {
    WorkingFolder here(game);
    // Both files are read once while whole, so that the failed reads below have something to lose.
    LoadFlavorTexts(false);
    LoadConversations(false);
    ASSERT_EQ(TextOf("Street"), "Language copy");
    ASSERT_EQ(TextOf("Hello"), "Language hello");

    std::filesystem::remove(game + "/Data/English/FlavorText.xml");
    // Cut off inside a tag, so the file exists but does not parse. The other file is removed,
    // which makes the two kinds of failure.
    WriteFile(game, "Data/English/XR2_Conversations.xml", "<Conversations><Topics><Topic");
    LoadFlavorTexts(true);
    LoadConversations(true);
    EXPECT_EQ(TextOf("Street"), "Language copy") << "a missing copy";
    EXPECT_EQ(TextOf("Hello"), "Language hello") << "a broken copy";
    // One topic from each file, neither lost nor doubled.
    EXPECT_EQ(GameTopics().size(), 2u);

    // A copy that reads replaces them, and brings no duplicates.
    WriteFile(game, "Data/English/XR2_Conversations.xml", TopicFile("Conversations", "Hello", "New hello"));
    LoadConversations(true);
    EXPECT_EQ(TextOf("Hello"), "New hello");
    EXPECT_EQ(GameTopics().size(), 2u);
}

TEST_F(FlavorFixture, HintsOfEveryRootInRootOrderOnce) {
    // Each file has a hint directly under the root and another in a nested Hints element. The
    // nested ones must not turn up in the list.
    auto hints = [](const std::string& text) {
        return Xml("<Hints><Hint><Text>" + text +
                   "</Text><TechTree>T</TechTree></Hint><Hints><Hint><Text>nested"
                   "</Text></Hint></Hints></Hints>");
    };
    WriteFile(folder.Path() + "/base", "Data/English/XR2_Hints.xml", hints("base"));
    WriteFile(folder.Path() + "/base", "VornOriel/Data/English/XR2_Hints.xml", hints("expansion"));
    WriteFile(game, "Data/English/XR2_Hints.xml", hints("game"));
    WorkingFolder here(game);
    LoadHints();
    // The second call must add nothing: three hints are expected, not six.
    LoadHints();
    std::vector<std::string> texts;
    for (const LoadingHint& hint : LoadingHints()) {
        texts.push_back(hint.text);
    }
    // The base folder comes first, then the expansion folder inside it, and the working folder
    // last.
    EXPECT_EQ(texts, (std::vector<std::string>{"base", "expansion", "game"}));
    EXPECT_EQ(LoadingHints()[0].techTree, "T");
}
