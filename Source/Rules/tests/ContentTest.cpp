// The game's own rule set (the repository's Content folder) loads through the rules loader
// without a logged error, and every name the game looks up in the families read here exists.
#include "Rules/AnomalyType.h"
#include "Rules/RaceDefinition.h"
#include "TestSupport/GalaxyModuleScope.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ResourceType.h"
#include "Planets/PlanetImpDatabase.h"
#include "Platform/Os/Paths.h"
#include "Rules/DVIssue.h"
#include "Rules/FlavorTexts.h"
#include "Rules/InvasionTactic.h"
#include "Rules/PoliticalParty.h"
#include "Rules/RandomEvent.h"
#include "Rules/RulesDigest.h"
#include "Rules/RulesLoader.h"
#include "Rules/StarType.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"
#include "TestSupport/RulesTestSupport.h"
#include "Rules/StarbaseModule.h"

#include <filesystem>
#include <fstream>
#include <cstring>
#include <set>
#include <sstream>

using namespace rulestest;

namespace {
// One line of the name lists. The kind selects the lookup that has to find the name.
struct RequiredName {
    std::string kind;
    std::string name;
};

// Reads both lists in turn. A list that cannot be opened adds no entries and raises no error here,
// so the callers need their own check that enough names were seen.
std::vector<RequiredName> ReadRequiredNames() {
    std::vector<RequiredName> names;
    for (const char* list : {"required-names-planets.txt", "required-names-ships.txt"}) {
        std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Source/Rules/tests/data/" + list);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            RequiredName entry;
            // Only the first two tab-separated fields count, and further ones are ignored. A line
            // without a tab, or with nothing after it, fails the second read and is skipped.
            if (std::getline(fields, entry.kind, '\t') && std::getline(fields, entry.name, '\t')) {
                names.push_back(entry);
            }
        }
    }
    return names;
}

// Strings, topics and flavour text flags live outside the fixture's galaxy and would carry over
// from test to test. They are therefore reset before each test, and topics and flags again after
// it.
class ContentFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        GameStrings().Clear();
        // This path is complete, so the strings load without the working folder that the tests set
        // for the rules.
        GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
        ResetTopicRaces();
        ClearGameTopics();
        ResetFlavorTextFlags();
    }
    void TearDown() override {
        ClearGameTopics();
        ResetFlavorTextFlags();
        RulesFixture::TearDown();
    }
};
} // namespace

TEST_F(ContentFixture, TheShippedRuleSetLoadsWithoutErrors) {
    // The content is looked up relative to the working folder, so this must stand before the first
    // load.
    WorkingFolder content(HALVANE_CONTENT_DIR);
    galaxy->LoadGameData(kDataNormal);
    LoadFlavorTexts(false);
    LoadPreGameFlavorTexts(false);
    LoadConversations(false);

    // Comparing with an empty list, instead of asking whether the list is empty, prints the logged
    // lines when the test fails.
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
    EXPECT_GT(galaxy->techCount, 50);
    EXPECT_EQ(galaxy->GetTechTreeCount(), 15); // fourteen race trees and the default tree
    EXPECT_GT(galaxy->anomalyTypeCount, 0);
    EXPECT_GT(galaxy->randomEventDefCount, 0);
    EXPECT_GT(galaxy->upIssueCount, 0);
    EXPECT_GT(galaxy->invasionTacticCount, 0);
    EXPECT_GT(galaxy->politicalPartyCount, 0);
    EXPECT_GT(galaxy->starTypeCount, 0);
    EXPECT_GT(galaxy->starbaseModuleCount, 0);
    EXPECT_GT(galaxy->miningModuleCount, 0);
    EXPECT_GT(galaxy->planetPictureCount, 0);
    ASSERT_NE(galaxy->improvementDb, nullptr);
    EXPECT_GT(galaxy->improvementDb->GetCount(), 0);
    // An entry of -1 means that no technology was found for that slot.
    for (int32_t i = 0; i < kSpecialTechCount; ++i) {
        EXPECT_NE(galaxy->specialTechIds[static_cast<size_t>(i)], -1) << "special technology " << i;
    }
    // Every party's rival exists.
    for (int32_t id = 0; id < galaxy->politicalPartyCount; ++id) {
        const classPoliticalPartyType* party = galaxy->FindPoliticalParty(id);
        ASSERT_NE(party, nullptr) << id;
        EXPECT_NE(party->opposingId, -1) << party->internalName;
    }
}

TEST_F(ContentFixture, EveryNameTheGameLooksUpInTheseFamiliesExists) {
    GalaxyModuleScope module;
    // The rules are loaded into the galaxy that GetGalaxy returns, not into the fixture's own one
    // as in the other tests.
    classGalaxy* moduleGalaxy = GetGalaxy();
    WorkingFolder content(HALVANE_CONTENT_DIR);
    moduleGalaxy->LoadGameData(kDataNormal);
    LoadFlavorTexts(false);
    LoadPreGameFlavorTexts(false);
    LoadConversations(false);

    int32_t checked = 0;
    for (const RequiredName& entry : ReadRequiredNames()) {
        const char* name = entry.name.c_str();
        // Cleared for kinds that have no lookup below. Such entries are passed over without an
        // error and are left out of the count.
        bool known = true;
        if (entry.kind == "technology") {
            EXPECT_NE(moduleGalaxy->FindTech(name, false), nullptr) << "technology " << name;
        } else if (entry.kind == "techtree") {
            EXPECT_NE(moduleGalaxy->FindTechTreeDef(name), nullptr) << "tech tree " << name;
        } else if (entry.kind == "AsteroidFieldMiningBaseModules") {
            EXPECT_NE(moduleGalaxy->FindMiningModuleByName(name), nullptr) << "mining module " << name;
        } else if (entry.kind == "DVIssues") {
            EXPECT_NE(moduleGalaxy->FindDVIssueByName(name), nullptr) << "issue " << name;
        } else if (entry.kind == "tactic") {
            // Only the first tactic is compared, so its position matters and not just its
            // presence. The assertion guards the access to index 0.
            ASSERT_GT(moduleGalaxy->invasionTacticCount, 0);
            EXPECT_EQ(moduleGalaxy->invasionTactics[0]->internalName, entry.name) << "first invasion tactic";
        } else if (entry.kind == "startype") {
            // Star types are listed by number. The name is turned into an integer and searched for
            // among the loaded types.
            bool found = false;
            for (const classStarType* type : moduleGalaxy->starTypes) {
                found = found || type->type == std::atoi(name);
            }
            EXPECT_TRUE(found) << "star type number " << name;
        } else if (entry.kind == "PlanetImprovements") {
            EXPECT_NE(moduleGalaxy->improvementDb->FindRecord(name), nullptr) << "improvement " << name;
        } else if (entry.kind == "Topics") {
            EXPECT_NE(FindTopic(name, true), nullptr) << "topic " << name;
        } else if (entry.kind == "str" || entry.kind == "string") {
            // The name is split at its first dot into table and key, so a key may itself contain
            // dots. Without a dot there is no table to ask, and the test stops.
            size_t dot = entry.name.find('.');
            ASSERT_NE(dot, std::string::npos) << entry.name;
            std::string table = entry.name.substr(0, dot);
            std::string key = entry.name.substr(dot + 1);
            EXPECT_NE(GameStrings().GetString(table.c_str(), key.c_str(), true, false), nullptr)
                << "string " << entry.name;
        } else if (entry.kind == "race" || entry.kind == "minorrace") {
            auto it = RaceNameTable().find(entry.name);
            ASSERT_NE(it, RaceNameTable().end()) << "race " << name;
            // Minor races must also have a number from 13 to 20, both included; for other races it
            // is enough that the name is in the table.
            if (entry.kind == "minorrace") {
                EXPECT_GE(it->second, 13) << name;
                EXPECT_LE(it->second, 20) << name;
            }
        } else if (entry.kind == "file" &&
                   (entry.name.rfind("Data/English/", 0) == 0 || entry.name.rfind("Gfx/Planets/C0", 0) == 0)) {
            // The part after the folder serves as the search pattern, and the extra 1 skips the
            // separator between them. One matching file is enough. Files outside the two prefixes
            // above fall through to the uncounted kinds.
            std::string folder = os::FolderOfPath(entry.name);
            std::string pattern = entry.name.substr(folder.size() + 1);
            EXPECT_FALSE(os::ListFolder(folder, pattern, os::ListKind::Files).empty()) << "file " << name;
        } else {
            known = false;
        }
        checked += known ? 1 : 0;
    }
    // Guards against a test that passes because it checked nothing, for example when the lists
    // were not found or their kinds no longer match the branches above.
    EXPECT_GT(checked, 500);
}

// A topic the program's code asks for by a written name is listed above, so the shipped texts are
// checked for it: a missing one shows the player "Phrase not Found" or leaves a message out.
TEST(ContentTopics, EveryTopicTheCodeNamesIsListed) {
    std::set<std::string> listed;
    for (const RequiredName& entry : ReadRequiredNames()) {
        if (entry.kind == "Topics") {
            listed.insert(entry.name);
        }
    }
    int32_t named = 0;
    const std::filesystem::path source = std::filesystem::path(HALVANE_SOURCE_DIR) / "Source";
    for (const auto& file : std::filesystem::recursive_directory_iterator(source)) {
        const std::string path = file.path().generic_string();
        // The generic form of the path uses forward slashes on every platform, so the search for
        // "/tests/" also works on Windows.
        if (!file.is_regular_file() || file.path().extension() != ".cpp" || path.find("/tests/") != std::string::npos) {
            continue;
        }
        std::ifstream in(file.path());
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        // A written name right after the opening bracket of a lookup.
        for (const char* lookup : {"FindConversationPhrase(\"", "FindTopicPhrase(\"", "FindTopic(\""}) {
            const size_t length = std::strlen(lookup);
            for (size_t at = text.find(lookup); at != std::string::npos; at = text.find(lookup, at + length)) {
                // The name runs to the next quote. For FindTopic("Abc") the search text is 11
                // characters long, and the 3 characters after it are the name.
                const size_t end = text.find('"', at + length);
                ASSERT_NE(end, std::string::npos) << path;
                const std::string name = text.substr(at + length, end - at - length);
                ++named;
                EXPECT_TRUE(listed.count(name) != 0)
                    << "topic " << name << " (" << file.path().filename().string() << ")";
            }
        }
    }
    // Shows that the search still finds calls; if the lookups were renamed, the loop would
    // otherwise pass without checking a name.
    EXPECT_GT(named, 5);
}

TEST_F(ContentFixture, TheShippedRuleSetGivesTheExpectedOnlineDigest) {
    // The ranked games read the rule set the content ships in its LarkmoorData folder.
    WorkingFolder content(HALVANE_CONTENT_DIR);
    // This kind of load also checks the digest of the data: the flag tested below stays 0 when it
    // agrees with the built-in one, and the message prints both when it does not.
    galaxy->LoadGameData(kDataRankedOnline);
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
    EXPECT_GT(galaxy->anomalyTypeCount, 0);
    EXPECT_GT(galaxy->techCount, 50);
    EXPECT_EQ(galaxy->invalidDataFlag, 0) << "the shipped rule set's digest is now " << galaxy->dataChecksumA
                                          << " (the build's halvane_rules_digest made " << kShippedRulesDigest << ")";
    EXPECT_TRUE(hooks.CallsNamed("ShowCheaterMessage").empty());
}

TEST_F(ContentFixture, TheShippedTournamentFilesGiveTheExpectedDigest) {
    WorkingFolder content(HALVANE_CONTENT_DIR);
    EXPECT_TRUE(CheckTournamentData(galaxy.get(), false))
        << "the shipped tournament files' digest is now " << galaxy->dataChecksumB
        << " (the build's halvane_rules_digest made " << kShippedTournamentDigest << ")";
    // An empty digest would mean that none was worked out, so a true result alone is not taken as
    // enough.
    EXPECT_NE(galaxy->dataChecksumB, "");
    EXPECT_EQ(galaxy->invalidDataFlag, 0);
}
