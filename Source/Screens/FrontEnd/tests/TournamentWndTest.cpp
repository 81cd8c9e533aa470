// The tournament screen built from its packages over the shipped tournament, its leaderboard asked
// of the online tests' ranking service on the online worker: the listing, the texts of the tabs,
// the scores filled when the service answers (the best of all when the tournament has none), the
// difficulty remembered, and Play preparing the tournament's first mission.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Online/LarkmoorClient.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/TournamentWnd.h"
#include "TestRankingService.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {
// Serves both as the key of the service's score table and as the title the screen must show, so it
// has to match the tournament's own title letter for letter.
constexpr const char* kShippedTournament = "Ember Reach Cup";

// Gives each test its own service, game mode and screen. SetUp builds the screen but does not show
// it, so a test can first fill the service's tables or take the game mode away; Show is what sends
// the leaderboard request.
class TournamentWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; the macro makes this
        // one stop as well, before it uses a device that may not be there.
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        service.InstallUrls();
        ResetGameProcessManager();
        SetGameModeInfo(&mode);
        AttachOnlineClient(mode);
        screen = std::make_unique<CTournamentWnd>(GetDesktopWindow());
        SetCreatedScreen("CTournamentWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // The requests end before the client they use.
        ResetGameProcessManager();
        ReleaseRunningCampaign();
        // The fixture owns the screen while the desktop window lists it as a child, so it is
        // detached before it is deleted.
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        SetGameModeInfo(nullptr);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the problems themselves.
        EXPECT_EQ(service.Problems(), std::vector<std::string>{});
        FrontEndTest::TearDown();
    }
    // Frames until the leaderboard's request has been answered (at most ten seconds).
    void AwaitLeaderboard() {
        // The answer comes from another thread, so each pass runs the processes once and then
        // sleeps: 1000 passes of 10 ms give the ten seconds, and a lost answer fails the test
        // instead of hanging it.
        for (int32_t i = 0; i < 1000 && CountProcesses(CTournamentScoresProcess::kType) > 0; ++i) {
            GameProcessManager().UpdateProcesses(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // This only leaves the helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
        // as well.
        ASSERT_EQ(CountProcesses(CTournamentScoresProcess::kType), 0);
    }
    // Flattens the rows to "name:score" in display order, for example "Vey:1800", so that one
    // comparison checks names, scores and order together.
    std::vector<std::string> Leaders() const {
        std::vector<std::string> out;
        for (CTournamentLeaderEntryWnd* row : screen->LeaderRows()) {
            out.push_back(row->GetName() + ":" + row->GetScoreText());
        }
        return out;
    }
    std::string Text(const char* control) const { return screen->GetFieldText(screen->GetObjId(control)); }
    // Picks the leaderboard calls out of everything the service received, keeping their order, so
    // a test can tell a first request from its follow-up.
    std::vector<std::string> TournamentRequests() const {
        std::vector<std::string> data;
        for (const ReceivedRequest& request : service.Requests()) {
            if (request.method == "GetTopTournaments") {
                data.push_back(request.data);
            }
        }
        return data;
    }

    // Members are destroyed in reverse order, so the screen goes before the game mode and the
    // service.
    TestRankingService service;
    CGameModeInfo mode;
    std::unique_ptr<CTournamentWnd> screen;
};

TEST_F(TournamentWndTest, TheShippedTournamentIsListedAndItsScoresArriveWhenTheServiceAnswers) {
    service.tournaments[kShippedTournament] = {{1, 2400, kShippedTournament, 11, "Captain Ana"},
                                               {2, 1800, kShippedTournament, 31, "Vey"},
                                               {3, 4294967, kShippedTournament, 40, "Tovel"}};
    screen->Show();
    ASSERT_EQ(screen->Entries().size(), 1u);
    EXPECT_EQ(screen->Entries()[0]->GetTitle(), kShippedTournament);
    EXPECT_EQ(screen->Entries()[0]->GetIcon(), "Gfx\\Loading\\Campaign_01.png");
    EXPECT_EQ(screen->GetCampaign()->GetTitle(), kShippedTournament);
    EXPECT_EQ(Text("Tournament_Map_Name_Title"), kShippedTournament);
    EXPECT_EQ(Text("Tournament_Details_Title"), "Cinder Hollow");
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means "starts with"; the rest of the text is left open.
    EXPECT_EQ(Text("Tournament_Details_Text").rfind("The Ember Reach has gone quiet.\n", 0), 0u)
        << Text("Tournament_Details_Text");
    // The screen asked and did not wait.
    EXPECT_EQ(screen->GetLeaderboardRequests(), 1);
    // No process has been updated since Show, so rows here would mean that the screen had waited
    // for the answer.
    EXPECT_TRUE(screen->LeaderRows().empty());
    ASSERT_NO_FATAL_FAILURE(AwaitLeaderboard());
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"Captain Ana:2400", "Vey:1800", "Tovel:4294967"}));
    // At least ten rows are asked for, whatever the list shows.
    EXPECT_GE(screen->WantedRows(), 10u);
    // A tournament with scores of its own needs one request; the fallback to the best of all would
    // add a second.
    ASSERT_EQ(TournamentRequests().size(), 1u);
    EXPECT_NE(TournamentRequests()[0].find("<count>" + std::to_string(screen->WantedRows()) + "</count>"),
              std::string::npos)
        << TournamentRequests()[0];
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID")) << capture.Text();
    WriteShot(*screen, "TournamentWnd.png");

    // Refresh asks again.
    Click(*screen, screen->GetObjId("Tournament_Play_Button2"));
    EXPECT_EQ(screen->GetLeaderboardRequests(), 2);
    ASSERT_NO_FATAL_FAILURE(AwaitLeaderboard());
    // Still three rows, not six: the second answer replaces the first instead of adding to it.
    EXPECT_EQ(Leaders().size(), 3u);
}

TEST_F(TournamentWndTest, ATournamentWithoutScoresShowsTheFiveBestOfAll) {
    // Only "All" has scores, so the request for the shipped tournament comes back empty and leads
    // to the second one.
    service.tournaments["All"] = {{1, 5100, "Other Cup", 7, "Rhen"}, {2, 4000, "Ember Reach Cup", 8, "Sil"}};
    screen->Show();
    ASSERT_NO_FATAL_FAILURE(AwaitLeaderboard());
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"Rhen:5100", "Sil:4000"}));
    const std::vector<std::string> requests = TournamentRequests();
    // Both requests finish within the single wait above, the tournament's own first and then the
    // one for "All".
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("<![CDATA[All]]>"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("<count>5</count>"), std::string::npos) << requests[1];
}

TEST_F(TournamentWndTest, WithoutAnOnlineClientTheLeaderboardStaysEmpty) {
    // SetUp has already attached a client, so the game mode is taken away before Show looks for
    // it.
    SetGameModeInfo(nullptr);
    screen->Show();
    EXPECT_EQ(screen->GetLeaderboardRequests(), 0);
    EXPECT_EQ(CountProcesses(CTournamentScoresProcess::kType), 0);
    EXPECT_TRUE(screen->LeaderRows().empty());
    EXPECT_EQ(screen->Entries().size(), 1u) << "the tournaments are listed all the same";
    SetGameModeInfo(&mode);
}

TEST_F(TournamentWndTest, TheTabsSwitchBetweenTheStoryAndTheMissionsDetails) {
    screen->Show();
    const std::string story = Text("Tournament_Details_Text");
    ASSERT_FALSE(story.empty());
    // The checked tab again changes nothing.
    Click(*screen, screen->GetObjId("Tournament_Description_Tab"));
    EXPECT_EQ(Text("Tournament_Details_Text"), story);
    EXPECT_NE(screen->IsFieldChecked(screen->GetObjId("Tournament_Description_Tab")), 0);
    Click(*screen, screen->GetObjId("Tournament_Stats_Tab"));
    EXPECT_NE(screen->IsFieldChecked(screen->GetObjId("Tournament_Stats_Tab")), 0);
    EXPECT_EQ(screen->IsFieldChecked(screen->GetObjId("Tournament_Description_Tab")), 0);
    // The first mission's statistics, a line for each fact.
    const std::string statistics = Text("Tournament_Details_Text");
    // Only the opening is compared, so later lines of the statistics may change freely.
    EXPECT_EQ(statistics.rfind("Map: 4 x 4 sectors, 8 stars, 15 planets\nEmpires: 3", 0), 0u) << statistics;
    WriteShot(*screen, "TournamentWndStatistics.png");
    Click(*screen, screen->GetObjId("Tournament_Description_Tab"));
    EXPECT_EQ(Text("Tournament_Details_Text"), story);
}

TEST_F(TournamentWndTest, PlayPreparesTheFirstMissionAtTheChosenDifficultyAndRemembersIt) {
    LoadShippedRaces();
    screen->Show();
    ASSERT_NE(screen->GetDifficultySpinner(), nullptr);
    EXPECT_EQ(screen->GetDifficultySpinner()->GetIndex(), 4) << "the default difficulty";
    // Differs from the default of 4, so the values below can only come from this choice: index 6
    // becomes level 60 in the setup and the preferences.
    screen->GetDifficultySpinner()->SetIndex(6);
    Click(*screen, screen->GetObjId("Tournament_Play_Button"));
    NewGameSetup& setup = *GameFlowHooks().SetupRecord();
    ASSERT_NE(setup.campaign, nullptr);
    EXPECT_EQ(setup.campaign->GetTitle(), kShippedTournament);
    ASSERT_NE(setup.scenario, nullptr);
    EXPECT_EQ(setup.scenario->GetTitle(), "Cinder Hollow");
    EXPECT_EQ(setup.galaxySize, kFirstCustomMapSize);
    EXPECT_EQ(setup.aiLevel, 60);
    EXPECT_EQ(setup.aiLevel2, 6);
    // The scenario's race is forced into the valid slots, so -1, for instance, would give slot 0.
    EXPECT_EQ(setup.humanSlot, std::clamp(setup.scenario->GetPlayerRace(), 0, kMaxMajorCivs - 1));
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        EXPECT_EQ(setup.slotDifficulty[static_cast<size_t>(slot)], 6) << slot;
        EXPECT_EQ(setup.slotActive[static_cast<size_t>(slot)], setup.scenario->IsRaceActive(slot) ? 1 : 0) << slot;
    }
    // Play only starts the process. No update runs in this test, so the galaxy is never finished,
    // and the reset below drops the process.
    EXPECT_EQ(CountProcesses(kNewGameProcessType), 1) << "the galaxy is being built";
    // The fallback of -1 is no valid index, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(GameFolders().Preferences().GetInt("OpponentSetup", "DifficultyIndex", -1), 6);
    EXPECT_EQ(GameFolders().Preferences().GetInt("OpponentSetup", "Difficulty", -1), 60);
    ResetGameProcessManager();

    // The next screen preselects the remembered difficulty.
    GetDesktopWindow()->RemoveChild(screen.get());
    screen = std::make_unique<CTournamentWnd>(GetDesktopWindow());
    // The assignment above constructs the new screen before it destroys the old one, so the table
    // entry is set again here to make sure it names the living screen.
    SetCreatedScreen("CTournamentWnd", screen.get());
    ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    screen->Show();
    EXPECT_EQ(screen->GetDifficultySpinner()->GetIndex(), 6);
}
} // namespace
