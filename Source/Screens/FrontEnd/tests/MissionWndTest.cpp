// The mission briefing built from its package over the shipped campaign's first mission: its
// objectives, teams, galaxy size and difficulty levels, and the setup Next writes.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/NewGameSetup.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/MissionWnd.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace fs = std::filesystem;

// The shipped first mission: the player is the Dividez (slot 1), the Zeriru (slot 3) are their
// teammates, the Vodo (slot 6) their opponents.
constexpr int32_t kPlayer = 1, kTeammate = 3, kOpponent = 6;

// Drives the mission briefing screen against the shipped campaign file and the shipped races, then
// reads back its texts, its slot difficulties and the shared new-game record. The fixture makes
// the campaign the running one before it builds the screen, and each test calls Show itself, since
// SetUp only creates the sprite. The last two tests feed the row builders directly, with small
// scenario files or made-up teams, to reach wordings the shipped mission does not produce.
class MissionWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
        // Leaves no process from an earlier test, so a count of one after Show belongs to this
        // screen.
        ResetGameProcessManager();
        MarkScreensCreated();
        campaign = new CCampaign;
        // The fixture holds its own reference, so the campaign outlives the running-campaign slot
        // until TearDown releases it.
        campaign->AddRef();
        campaign->LoadDefinition(ContentDir() + "/Data/English/Campaigns/MeridianWatch.xr2Campaign");
        SetRunningCampaign(campaign);
        screen = std::make_unique<CMissionWnd>(GetDesktopWindow());
        SetCreatedScreen("CMissionWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // The desktop must let go of the window before the unique_ptr destroys it, or it would
        // keep a dangling child.
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        ReleaseRunningCampaign();
        campaign->Release();
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    // Taking the expected name from the race configuration keeps the tests free of literal race
    // names; the shipped races must be loaded first.
    static std::string RaceName(int32_t slot) { return GetRaceConfig(slot)->GetString("DisplayName", ""); }
    NewGameSetup& Record() { return *GameFlowHooks().SetupRecord(); }

    CCampaign* campaign = nullptr;
    std::unique_ptr<CMissionWnd> screen;
};

TEST_F(MissionWndTest, TheBriefingShowsTheMissionsObjectivesTeamsAndSize) {
    screen->Show();
    // A pointer comparison: Show has put the very scenario it displays into the setup record.
    ASSERT_EQ(screen->GetScenario(), Record().scenario);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Campaign_Title")), "Meridian Watch");
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Campaign_Name_Title")), "The Meridian Gate");
    // The first event has its own line; the second is described; the conquest rule adds nothing
    // after them.
    const std::vector<std::string> objectives = screen->ObjectiveTexts();
    ASSERT_EQ(objectives.size(), 2u);
    EXPECT_EQ(objectives[0], "Drive the Vodo out of the gate systems.");
    // Event indices start at 0, so GetEvent(1) is the second event.
    EXPECT_EQ(objectives[1], screen->GetScenario()->GetEvent(1)->Describe());
    EXPECT_EQ(screen->TeamTexts(),
              (std::vector<std::string>{"Meridian Compact: " + RaceName(kPlayer) + " and " + RaceName(kTeammate),
                                        "Unallied: " + RaceName(kOpponent)}));
    EXPECT_EQ(screen->GetSizeText(), GameString("Common", "GalaxySizeTxt1"));
    // Showing the briefing outside a game builds the mission's galaxy in the background.
    EXPECT_EQ(CountProcesses(kNewGameProcessType), 1);
    WriteShot(*screen, "MissionWnd.png");
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(MissionWndTest, DifficultyLevelsGiveOpponentsTheLevelAndAlliesTheirOwn) {
    screen->Show();
    // No stored level: the hardest opponent's (the Vodo play at 4).
    ASSERT_NE(screen->GetDifficultySpinner(), nullptr);
    EXPECT_EQ(screen->GetDifficultySpinner()->GetIndex(), 4);
    struct Case {
        int32_t level, opponent, teammate;
    };
    // Opponents take the chosen level unchanged, but a teammate does not follow it: levels 2, 5
    // and 8 give the teammate 6, 5 and 6.
    for (const Case& c : {Case{2, 2, 6}, Case{5, 5, 5}, Case{8, 8, 6}}) {
        screen->GetDifficultySpinner()->SetIndex(c.level);
        EXPECT_EQ(screen->GetSlotDifficulty(kOpponent), c.opponent) << c.level;
        EXPECT_EQ(screen->GetSlotDifficulty(kTeammate), c.teammate) << c.level;
        // Each spinner change is stored at once, without Next; the default of -1 cannot be
        // mistaken for a stored level.
        EXPECT_EQ(GameFolders().Preferences().GetInt("MissionWnd", "Difficulty", -1), c.level);
    }
    // The stored level is the spinner's: showing again computes nothing, and the slots keep the
    // scenario's own difficulties.
    screen->Hide(1);
    // The loop left 8 in the preferences, so the spinner returns at 8 while the slots read 4 and 3
    // until the spinner is moved again.
    screen->Show();
    EXPECT_EQ(screen->GetDifficultySpinner()->GetIndex(), 8);
    EXPECT_EQ(screen->GetSlotDifficulty(kOpponent), 4);
    EXPECT_EQ(screen->GetSlotDifficulty(kTeammate), 3);
}

TEST_F(MissionWndTest, NextWritesTheMissionIntoTheSetup) {
    screen->Show();
    screen->GetDifficultySpinner()->SetIndex(5);
    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    const NewGameSetup& setup = Record();
    EXPECT_EQ(setup.galaxySize, kFirstCustomMapSize);
    EXPECT_EQ(setup.humanSlot, kPlayer);
    // Only the last of the six victory switches is on for this mission.
    EXPECT_EQ(setup.victorySwitches, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 1}));
    // Walks every major slot, so one left active or named by mistake is caught as well as the
    // three in play.
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const bool active = slot == kPlayer || slot == kTeammate || slot == kOpponent;
        EXPECT_EQ(setup.slotActive[static_cast<size_t>(slot)], active ? 1 : 0) << slot;
        EXPECT_EQ(setup.slotRaceName[static_cast<size_t>(slot)], active ? RaceName(slot) : "") << slot;
    }
    EXPECT_EQ(setup.slotDifficulty[kOpponent], 5);
    EXPECT_EQ(setup.slotRelation[kOpponent], 2);
    EXPECT_EQ(setup.slotRelation[kTeammate], kTeamRelation);
    // At level 5 the opponent and the teammate both stand at 5; the record holds ten times that
    // here and the plain 5 in aiLevel2.
    EXPECT_EQ(setup.aiLevel, 50);
    EXPECT_EQ(setup.aiLevel2, 5);
}

TEST_F(MissionWndTest, TheConquestLineStandsOnlyWhenNothingCameBeforeIt) {
    const std::string path = m_user.Path() + "/Bare.xr2scenario";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before LoadDefinition reads it.
    std::ofstream(path)
        << "[INFO]\nVersion=2\nTitle=Bare\n\n[RULES]\nConquest=1\nResearchVictory=0\n\n[EVENT]\ncount=0\n";
    CScenario bare;
    bare.LoadDefinition(path);
    screen->Show();
    auto* list = dynamic_cast<CCustomListBox*>(screen->GetField(screen->GetObjId("Campaign_Objectives_List")));
    ASSERT_NE(list, nullptr);
    std::vector<EditFieldDef> layout;
    // Show has already filled this list with the mission's two objectives; entry 0 must now be the
    // bare scenario's single line, so filling replaces the old rows.
    EXPECT_EQ(FillObjectiveRows(*list, bare, layout), 1);
    EXPECT_EQ(static_cast<CMissionObjectiveEntryWnd*>(list->GetEntry(0))->GetText(),
              GameString("MissionWnd", "WinCondition5"));
    // Opening the same path again truncates it; only ResearchVictory differs from the first text.
    std::ofstream(path) << "[INFO]\nVersion=2\nTitle=Bare\n\n[RULES]\nConquest=1\nResearchVictory=1\n\n[EVENT]\n"
                           "count=0\n";
    CScenario research;
    research.LoadDefinition(path);
    EXPECT_EQ(FillObjectiveRows(*list, research, layout), 1) << "research only: conquest left out";
    EXPECT_EQ(static_cast<CMissionObjectiveEntryWnd*>(list->GetEntry(0))->GetText(),
              GameString("MissionWnd", "WinCondition1"));
}

TEST_F(MissionWndTest, TeamRowsJoinTheirMembersInWords) {
    screen->Show();
    auto* list = dynamic_cast<CCustomListBox*>(screen->GetField(screen->GetObjId("Campaign_Team_Grid_List")));
    ASSERT_NE(list, nullptr);
    std::vector<EditFieldDef> layout;
    struct Case {
        const char* name;
        std::vector<const char*> members;
        const char* text;
    };
    // An empty team name drops the "name: " prefix, two members join with "and", three take commas
    // with one before "and", and a team without members keeps its prefix and trailing space.
    for (const Case& c : {Case{"", {"A"}, "A"}, Case{"T", {"A", "B"}, "T: A and B"},
                          Case{"T", {"A", "B", "C"}, "T: A, B, and C"}, Case{"Empty", {}, "Empty: "}}) {
        // A fresh row for each case, so members do not carry over from the one before.
        CMissionTeamsEntryWnd row(list, &layout);
        row.SetTeamName(c.name);
        for (const char* member : c.members) {
            row.AddMember(member);
        }
        // A null member must add nothing: the expected texts count only the named ones.
        row.AddMember(nullptr);
        row.Refresh();
        EXPECT_EQ(row.GetShownText(), c.text);
    }
}
} // namespace
