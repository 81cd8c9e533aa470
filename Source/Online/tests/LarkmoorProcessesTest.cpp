// The online processes: a worker thread per exchange, the progress box, the time limits (a
// thread past its limit is stopped, never killed) and the result handed to the main thread.
#include "Foundation/Semaphores.h"
#include "Online/GameReport.h"
#include "Online/LarkmoorProcesses.h"
#include "OnlineTestSupport.h"
#include "Platform/Os/Sync.h"
#include "TestRankingService.h"

#include <chrono>

namespace {
using Calls = std::vector<std::string>;

class ProcessFixture : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        service.InstallUrls();
        service.accounts.push_back(
            {"ana", "s3cret", {{11, "Captain Ana", TestRankingService::CharacterXml(1200, 4, 17, 60, 5)}}});
        client.SetReportSource([](GameReportFacts& facts) {
            facts.gameId = "20261213120000002";
            facts.rankedOrTournament = true;
            return true;
        });
    }

    // Updates the process frame by frame with the given step until it is dead (at most a minute
    // of real time: the frames themselves wait a little, as the game's do).
    void RunUntilDead(CProcess& process, int32_t stepMs) {
        for (int frame = 0; frame < 30000 && !process.IsDead(); ++frame) {
            process.OnUpdate(stepMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(process.IsDead());
    }

    TestRankingService service;
    LarkmoorClient client;
    EventSem done;
    int32_t result = -1;
};
} // namespace

TEST_F(ProcessFixture, TheDownloadHandsItsResultToTheScreen) {
    CLarkmoorDownloadPlayerDataProcess process(&done, &result, &client, {"ana", "s3cret"});
    EXPECT_EQ(process.GetType(), 207);
    RunUntilDead(process, 16);
    EXPECT_EQ(result, kLarkmoorSuccess);
    EXPECT_TRUE(done.IsPosted());
    EXPECT_TRUE(client.HasCharacters());
    EXPECT_EQ(onlineHooks.Calls(),
              (Calls{"ShowProgressBox:Connecting:.\\gfx\\TitleBack.png:cancel", "HideProgressBox"}));

    // A refused login is the screen's to show.
    done.Reset();
    CLarkmoorDownloadPlayerDataProcess refused(&done, &result, &client, {"ana", "wrong"});
    RunUntilDead(refused, 16);
    EXPECT_EQ(result, kLarkmoorLoginRefused);
    EXPECT_TRUE(done.IsPosted());
}

TEST_F(ProcessFixture, ADownloadPastItsTimeLimitIsStopped) {
    service.rawReplies["GetCharacters"].hang = true;
    CLarkmoorDownloadPlayerDataProcess process(&done, &result, &client, {"ana", "s3cret"});
    process.OnUpdate(0);
    // Wait until the thread is held up by the silent service.
    for (int i = 0; i < 2000 && service.Methods().size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    process.OnUpdate(119000);
    EXPECT_FALSE(process.IsDead()); // 119 s: still waiting
    process.OnUpdate(1000);
    EXPECT_FALSE(process.IsDead()); // exactly 120 s: still waiting
    RunUntilDead(process, 1);
    EXPECT_EQ(result, kLarkmoorTimeout);
    EXPECT_TRUE(done.IsPosted());
    EXPECT_TRUE(log.Contains("CLarkmoorDownloadPlayerDataProcess: Connection timed out."));
    EXPECT_EQ(onlineHooks.Calls().back(), "HideProgressBox");
}

// The progress box's Cancel, while the service holds the exchange up: the next update ends it,
// its transfer stopped at once (well before any time limit), with the cancelled result.
TEST_F(ProcessFixture, ADownloadCancelledFromTheProgressBoxEndsAtOnce) {
    service.rawReplies["GetCharacters"].hang = true;
    CLarkmoorDownloadPlayerDataProcess process(&done, &result, &client, {"ana", "s3cret"});
    process.OnUpdate(0);
    for (int i = 0; i < 2000 && service.Methods().size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(onlineHooks.progressCancel) << "the progress box offers no Cancel";
    process.OnUpdate(16);
    EXPECT_FALSE(process.IsDead());
    const auto before = std::chrono::steady_clock::now();
    onlineHooks.progressCancel();
    process.OnUpdate(16);
    EXPECT_TRUE(process.IsDead());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(result, kLarkmoorCancelled);
    EXPECT_TRUE(done.IsPosted());
    EXPECT_EQ(onlineHooks.Calls().back(), "HideProgressBox");
    // A Cancel left over once the exchange is gone reaches nothing.
    onlineHooks.progressCancel();
    // The client takes the next exchange.
    service.rawReplies.clear();
    done.Reset();
    CLarkmoorDownloadPlayerDataProcess again(&done, &result, &client, {"ana", "s3cret"});
    RunUntilDead(again, 16);
    EXPECT_EQ(result, kLarkmoorSuccess);
}

TEST_F(ProcessFixture, ADownloadWhoseThreadCannotStart) {
    os::testing::FailNextCreate(os::testing::FailKind::Thread);
    CLarkmoorDownloadPlayerDataProcess process(&done, &result, &client, {"ana", "s3cret"});
    process.OnUpdate(16);
    EXPECT_TRUE(process.IsDead());
    EXPECT_EQ(result, kLarkmoorFailure);
    EXPECT_TRUE(done.IsPosted());
    EXPECT_TRUE(log.Contains("Unable to create larkmoor connection thread."));
    EXPECT_TRUE(service.Methods().empty());
}

TEST_F(ProcessFixture, APostEndsInTheScreenItsResultCallsFor) {
    struct Case {
        const char* name;
        LarkmoorCredentials login; // logged in first when the user name is set
        std::string postFailure;
        const char* last;
    };
    const Case cases[] = {
        {"posted", {"ana", "s3cret"}, "", "ShowRankingAfterPost"},
        {"refused by the service", {"ana", "s3cret"}, "ScoreLessThanZero", "ShowPostOutcomeError:9"},
        {"no password stored", {"", ""}, "", "QueueLogInForPostPopup"},
    };
    for (const Case& c : cases) {
        LarkmoorClient own;
        own.SetReportSource([](GameReportFacts& facts) {
            facts.gameId = "20261213120000003";
            return true;
        });
        if (!c.login.userName.empty()) {
            ASSERT_EQ(own.DownloadPlayerData(c.login), kLarkmoorSuccess) << c.name;
        } else {
            own.SetUserName("ana"); // a name from a saved game, without its password
        }
        service.postFailure = c.postFailure;
        CLarkmoorPostGameOutcomeProcess process(&own);
        EXPECT_EQ(process.GetType(), 208);
        RunUntilDead(process, 16);
        Calls calls = onlineHooks.Calls();
        ASSERT_GE(calls.size(), 3u) << c.name;
        EXPECT_EQ(calls[calls.size() - 3], "ShowProgressBox:Posting:.\\gfx\\TitleBack.png") << c.name;
        EXPECT_EQ(calls[calls.size() - 2], "HideProgressBox") << c.name;
        EXPECT_EQ(calls.back(), c.last) << c.name;
    }
}

TEST_F(ProcessFixture, APostPastItsTimeLimitIsStopped) {
    ASSERT_EQ(client.DownloadPlayerData({"ana", "s3cret"}), kLarkmoorSuccess);
    service.rawReplies["PostGame"].hang = true;
    CLarkmoorPostGameOutcomeProcess process(&client);
    process.OnUpdate(0);
    for (int i = 0; i < 2000 && service.Methods().back() != "PostGame"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    process.OnUpdate(60000);
    EXPECT_FALSE(process.IsDead()); // 60 s: still waiting
    process.OnUpdate(1);
    RunUntilDead(process, 0);
    EXPECT_EQ(onlineHooks.Calls().back(), "ShowPostOutcomeError:6");
    EXPECT_TRUE(log.Contains("CLarkmoorPostGameOutcomeProcess: Connection timed out."));

    // A post thread that cannot start is an unexpected failure.
    os::testing::FailNextCreate(os::testing::FailKind::Thread);
    CLarkmoorPostGameOutcomeProcess failed(&client);
    failed.OnUpdate(16);
    EXPECT_TRUE(failed.IsDead());
    EXPECT_EQ(onlineHooks.Calls().back(), "ShowPostOutcomeError:16");
}

TEST_F(ProcessFixture, AProcessKilledWhileItsThreadRunsStopsTheThread) {
    service.rawReplies["GetCharacters"].hang = true;
    auto started = std::chrono::steady_clock::now();
    {
        CLarkmoorDownloadPlayerDataProcess process(&done, &result, &client, {"ana", "s3cret"});
        process.OnUpdate(0);
        for (int i = 0; i < 2000 && service.Methods().size() < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        process.Kill();
        EXPECT_TRUE(process.IsDead());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_TRUE(done.IsPosted());
    EXPECT_EQ(result, kLarkmoorNoConnection);
}
