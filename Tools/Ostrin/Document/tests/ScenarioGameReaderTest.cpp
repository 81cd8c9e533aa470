// The other end of the scenario file: what the editor writes, the game's scenario reader reads
// with the same values, and a tournament scenario saved here reads in the game as before.
#include "ScenarioFile.h"

#include "LogCapture.h"
#include "Platform/Os/FileIo.h"
#include "Saves/Scenario.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// The game's universe settings the sliders fill, in the sliders' order.
constexpr int32_t kGameUniverseIndex[kScenarioUniverseSliders] = {8, 3, 5, 4, 7, 28, 9};

// The fixture owns what each test needs: a temporary folder, a log capture and the hooks handed to
// the model. GoogleTest makes a new fixture object for each test, so no file or setting passes
// from one test to the next through these members.
class ScenarioGameReaderTest : public ::testing::Test {
protected:
    void SetUp() override { BeginModelTest(hooks.AsServices()); }
    void TearDown() override { EndModelTest(); }

    TempFolder folder;
    LogCapture log;
    // The hooks take their path from the folder, and members are initialised in the order they are
    // declared, so the folder has to stay above this line.
    RecordingModelHooks hooks{folder.Path()};
};

// Every lookup of the game's reader, for a before-and-after comparison.
struct GameScenarioValues {
    // The values are stored without labels, so two readings can be compared only because
    // ReadInGame fills both in the same order. A race that is active in just one reading shows up
    // through its activity flag, which is pushed before the optional values.
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
    bool operator==(const GameScenarioValues&) const = default;
};

GameScenarioValues ReadInGame(const std::string& path) {
    CScenario scenario;
    // A failed load is recorded with EXPECT and the reading goes on, because the ASSERT macros can
    // only be used in a function that returns void.
    EXPECT_TRUE(scenario.LoadDefinition(path));
    GameScenarioValues values;
    auto& n = values.numbers;
    n.push_back(scenario.GetPlayerRace());
    n.push_back(scenario.GetKeshVarinSlot());
    n.push_back(scenario.IsRangeDisabled());
    n.push_back(scenario.AreMinorRacesDisabled());
    n.push_back(scenario.IsEspionageDisabled());
    n.push_back(scenario.GetAscensionPointsToWin());
    for (int32_t i = 0; i < kScenarioVictoryRules; ++i) {
        n.push_back(scenario.GetVictoryRule(i));
    }
    for (int32_t i = 0; i < kScenarioUniverseSettings; ++i) {
        n.push_back(scenario.GetUniverseSetting(i));
    }
    for (int32_t s = 0; s < kScenarioSlots; ++s) {
        n.push_back(scenario.GetTeam(s));
        n.push_back(scenario.IsRaceActive(s));
        // A race that takes no part keeps no morality or intelligence in the game; the editor
        // fills the keys a file lacks with its own defaults.
        if (scenario.IsRaceActive(s)) {
            n.push_back(scenario.GetMorality(s));
            n.push_back(scenario.GetIntelligence(s));
        }
        values.texts.push_back(scenario.GetTeamName(s));
        for (int32_t t = 0; t < kScenarioSlots; ++t) {
            n.push_back(scenario.GetRelation(s, t));
        }
    }
    for (int32_t i = 0; i < scenario.GetEventCount(); ++i) {
        const CXREvent* event = scenario.GetEvent(i);
        n.push_back(event->kind);
        n.push_back(event->race);
        n.push_back(event->outcome);
        values.texts.push_back(event->description);
        // The numbers above go through the base event class alone. What a derived event holds
        // beyond them, such as a planet name or a tile, enters the comparison only as far as its
        // description text shows it.
        values.texts.push_back(event->Describe());
    }
    values.texts.push_back(scenario.GetTitle());
    values.texts.push_back(scenario.GetImage());
    values.texts.push_back(scenario.GetDescription());
    values.texts.push_back(scenario.GetConversationFile());
    return values;
}
} // namespace

TEST_F(ScenarioGameReaderTest, TheGameReadsWhatTheEditorWrites) {
    ScenarioData data = NewScenarioData();
    data.Info.Title = "Ember Reach";
    data.Info.Description = "Two\r\nlines";
    data.Info.PlayerRace = 2;
    data.Info.Conversation = "Campaigns\\talk.xml";
    data.Rules.DisableMinor = false;
    data.Rules.DisableRange = true;
    data.Rules.CulturalVictory = true;
    data.Rules.AscensionVictory = true;
    for (int32_t i = 0; i < kScenarioUniverseSliders; ++i) {
        // The sliders get 5, 15, 25 and so on up to 65. No two are equal, so a value that lands in
        // the wrong setting is noticed.
        data.Universe[static_cast<size_t>(i)] = 10 * i + 5;
    }
    for (int32_t s : {0, 2, 6, 13}) {
        data.Teams.Active[static_cast<size_t>(s)] = true;
    }
    // Slots 0 and 2 share team 1 and get no relation of their own here; the relation between them
    // is expected to come from the shared team further down.
    data.Teams.Team[0] = data.Teams.Team[2] = 1;
    data.Teams.Team[6] = 2;
    data.Teams.Names[0] = "Sunward";
    // Relations are held per direction, so both entries of a pair are set. This index is expected
    // back from the game as -1.
    data.Teams.Relation[0][6] = data.Teams.Relation[6][0] = kPermanentWarIndex;
    data.Teams.Relation[2][6] = data.Teams.Relation[6][2] = 7; // "Warm", value 6
    data.Morality[6] = 1;
    data.Intelligence[6] = 11;
    CWinLoseEvent own(kWinLosePlanetOwnership);
    own.Race = 6;
    own.Planet = "Cinder";
    own.Outcome = 1;
    CWinLoseEvent kesh(kWinLoseRaceElimination);
    kesh.Race = kScenarioKeshVarinsSlot;
    kesh.Description = "Rid the reach of them";
    CWinLoseEvent tile(kWinLoseShipTile);
    tile.Race = 0;
    // X and Y differ so that a swap of column and row would fail the checks below.
    tile.X = 12;
    tile.Y = 30;
    CWinLoseEvent team(kWinLoseTeamElimination);
    team.Team = 2;
    team.Outcome = 1;
    data.Events = {own, kesh, tile, team};
    const std::string path = folder.File("Written.xr2scenario");
    ASSERT_TRUE(WriteScenarioFile(path, data));

    CScenario scenario;
    ASSERT_TRUE(scenario.LoadDefinition(path));
    EXPECT_EQ(scenario.GetTitle(), "Ember Reach");
    // The description was given with a carriage return and a line feed; the game is expected to
    // hold the line feed alone.
    EXPECT_EQ(scenario.GetDescription(), "Two\nlines");
    EXPECT_EQ(scenario.GetPlayerRace(), 2);
    EXPECT_EQ(scenario.GetKeshVarinSlot(), kScenarioKeshVarinsSlot);
    EXPECT_FALSE(scenario.AreMinorRacesDisabled());
    EXPECT_TRUE(scenario.IsRangeDisabled());
    EXPECT_EQ(scenario.GetVictoryRule(0), 1); // cultural
    EXPECT_EQ(scenario.GetVictoryRule(1), 0); // research
    EXPECT_EQ(scenario.GetVictoryRule(4), 1); // ascension
    EXPECT_EQ(scenario.GetVictoryRule(5), 1); // conquest, not written: the game's default
    for (int32_t i = 0; i < kScenarioUniverseSliders; ++i) {
        // The table turns a slider's position into the game's setting number: slider 0 is read
        // from setting 8 and must give 5, slider 5 from setting 28 and must give 55.
        EXPECT_EQ(scenario.GetUniverseSetting(kGameUniverseIndex[i]), 10 * i + 5) << i;
    }
    for (int32_t s = 0; s < kScenarioSlots; ++s) {
        EXPECT_EQ(scenario.GetTeam(s), data.Teams.Team[static_cast<size_t>(s)]);
        EXPECT_EQ(scenario.IsRaceActive(s), data.Teams.Active[static_cast<size_t>(s)]);
        // Morality and intelligence are compared for inactive slots as well, unlike in ReadInGame,
        // because here the editor's own data is at hand for every slot.
        EXPECT_EQ(scenario.GetMorality(s), data.Morality[static_cast<size_t>(s)]);
        EXPECT_EQ(scenario.GetIntelligence(s), data.Intelligence[static_cast<size_t>(s)]);
    }
    EXPECT_EQ(scenario.GetTeamName(0), "Sunward");
    EXPECT_EQ(scenario.GetRelation(0, 6), -1);
    EXPECT_EQ(scenario.GetRelation(6, 2), 6);
    EXPECT_EQ(scenario.GetRelation(0, 2), kTeamRelation); // one team
    EXPECT_EQ(scenario.GetRelation(13, 4), -1);
    // The count is asserted, not just expected, because the lines below fetch events 0 to 3 and
    // use them directly.
    ASSERT_EQ(scenario.GetEventCount(), 4);
    auto* planet = dynamic_cast<CPlanetOwnerEvent*>(scenario.GetEvent(0));
    // The cast gives null if the game built another event class for this kind, so the test has to
    // stop here before the pointer is used.
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->race, 6);
    EXPECT_EQ(planet->planetName, "Cinder");
    EXPECT_EQ(planet->outcome, kEventVictory);
    // The editor names this race by its slot and the game by a race identifier, so the reader has
    // to translate one into the other.
    EXPECT_EQ(scenario.GetEvent(1)->race, kKeshVarinRaceId);
    EXPECT_EQ(scenario.GetEvent(1)->description, "Rid the reach of them");
    auto* ship = dynamic_cast<CShipTileLocEvent*>(scenario.GetEvent(2));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->column, 12);
    EXPECT_EQ(ship->row, 30);
    auto* teamEvent = dynamic_cast<CTeamElimEvent*>(scenario.GetEvent(3));
    ASSERT_NE(teamEvent, nullptr);
    EXPECT_EQ(teamEvent->teamNumber, 2);
}

TEST_F(ScenarioGameReaderTest, TournamentScenariosSavedHereReadAsBefore) {
    const std::filesystem::path tournaments =
        std::filesystem::path(HALVANE_SOURCE_DIR) / "Content" / "Data" / "English" / "Tournaments";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tournaments)) {
        if (entry.path().extension() != ".xr2scenario") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // The work is done on a copy in the temporary folder, so that saving never changes the
        // scenarios in the source tree.
        const std::string copy = folder.File(entry.path().filename().string());
        std::filesystem::copy_file(entry.path(), copy);
        // The first reading has to come before the save, which overwrites the same path.
        const GameScenarioValues before = ReadInGame(copy);
        ASSERT_TRUE(WriteScenarioFile(copy, ReadScenarioFile(copy)));
        EXPECT_EQ(ReadInGame(copy), before);
        ++read;
    }
    // Without this count the test would also pass if the folder held no matching file and the loop
    // compared nothing.
    EXPECT_GE(read, 2);
}

// The game's check of a cut scenario knows the editor's order: a file the editor wrote, cut at a
// line end, ends before a section the game names; the whole file, and the shipped scenarios
// (written by hand, in orders of their own), are whole to it.
TEST_F(ScenarioGameReaderTest, TheGameFindsWhereAFileTheEditorWroteWasCut) {
    ScenarioData data = NewScenarioData();
    data.Info.Title = "Ember";
    CWinLoseEvent tile(kWinLoseShipTile);
    tile.Race = 2;
    data.Events.push_back(tile);
    CWinLoseEvent team(kWinLoseTeamElimination);
    team.Team = 2;
    data.Events.push_back(team);
    // This technology gives the file the slot key that one of the cases below cuts at.
    data.Techs[4].Starting = {{"Lasers", ""}};
    std::string text;
    ASSERT_TRUE(BuildScenarioText({}, data, text));
    EXPECT_EQ(ScenarioFileCutBefore(text), "");
    const struct {
        const char* cutBefore;
        // The expected answer is the first section that is missing or incomplete. A cut at
        // "tileY=" leaves EVENT0 half written and names EVENT0, while a cut at "[EVENT1]" leaves
        // EVENT0 whole and names EVENT1.
        const char* named;
    } cases[] = {{"Version=", "TEAM"},
                 {"Details=", "TEAM"},
                 {"[ACTIVE]", "ACTIVE"},
                 {"[Vodo]", "Vodo"},
                 {"[AGENTS]", "AGENTS"},
                 {"StarbaseLimit=", "RULES"},
                 {"[TECHNOLOGY]", "TECHNOLOGY"},
                 {"Zuzeza_Starting0", "EVENT"},
                 {"count=", "EVENT"},
                 {"[EVENT0]", "EVENT0"},
                 {"tileY=", "EVENT0"},
                 {"[EVENT1]", "EVENT1"},
                 {"teamNum=", "EVENT1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutBefore);
        const size_t at = text.find(c.cutBefore);
        // The text must really occur: with npos, substr would return the whole file and the check
        // would be blamed for finding no cut.
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(ScenarioFileCutBefore(text.substr(0, at)), c.named);
    }
    // Every line end of the file but the last is a cut the game finds.
    for (size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
        // The line break is kept in the cut text, so each piece ends with a complete line. The
        // loop stops at a break that is the last character, since that piece would be the whole
        // file.
        EXPECT_NE(ScenarioFileCutBefore(text.substr(0, end + 1)), "") << text.substr(0, end + 1);
    }
    const std::string content = std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/";
    for (const char* shipped :
         {"Scenarios/OpenFrontier.XR2Scenario", "Scenarios/TwinSuns.XR2Scenario", "Tournaments/EmberReach1.xr2scenario",
          "Tournaments/EmberReach2.xr2scenario", "Campaigns/MeridianGate.xr2scenario"}) {
        SCOPED_TRACE(shipped);
        std::string bytes;
        ASSERT_TRUE(os::ReadWholeFile(content + shipped, bytes));
        EXPECT_EQ(ScenarioFileCutBefore(bytes), "");
        // The same scenario goes through both checks, first as bytes already in memory and then by
        // its path; an empty string means that nothing was found.
        EXPECT_EQ(ScenarioFileFault(content + shipped), "");
    }
}
