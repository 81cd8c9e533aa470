// The end of a game that is not a campaign mission, as the turn engine ends it with the shell's
// turn hooks installed: the end-of-game save, the game report the high scores then read, the
// title screen, and in a ranked game the question whether to post the outcome and its answers.
#include "FrontEndTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "Online/LarkmoorClient.h"
#include "Platform/Os/Paths.h"
#include "Platform/Os/RegistryStore.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/HighScoresWnd.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PromptClasses.h"
#include "Shell/ShellOnlineHooks.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;

// Stored as the galaxy's timestamp in SetUp and used again as the report's file name, which lets
// the tests predict its path.
constexpr const char* kEndedGameId = "2026121510450000";

// Fixture with a running two-civilization game that each test can end. The installed link and mode
// are members handed over by pointer, so TearDown uninstalls both before they are destroyed.
class GameEndTest : public FrontEndTest {
protected:
    void SetUp() override {
        // The registry folder is set up before the base fixture and its file is reset after the
        // base's TearDown, so the base runs inside that setting from start to end.
        ASSERT_NO_FATAL_FAILURE(UseRegistryBaseFolder());
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        InstallFrontEndScreens(&link);
        SetGameModeInfo(&mode);
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        classCivilization& human = PlaceCivilization(*galaxy, 0, "Tessellate Compact");
        human.raceLeader = "Ada Vell";
        // A score above zero: the high scores leave out a game without one.
        for (auto& counter : human.scoreCounters) {
            counter = 100;
        }
        galaxy->turn = 20;
        PlaceCivilization(*galaxy, 1);
        // The id has 16 characters and needs 17 bytes with its terminator. A smaller array would
        // cut it short, and the report's name would no longer match.
        std::snprintf(galaxy->gameTimestamp, sizeof(galaxy->gameTimestamp), "%s", kEndedGameId);
        // Set here so that finding it false after EndGame shows that ending the game cleared it.
        mode.SetInGame(true);
    }
    void TearDown() override {
        // Only the test that opens the high scores makes this window.
        if (scores) {
            GetDesktopWindow()->RemoveChild(scores.get());
            scores.reset();
        }
        DestroySmallGalaxy(galaxy);
        SetGameModeInfo(nullptr);
        InstallFrontEndScreens(nullptr);
        FrontEndTest::TearDown();
        os::testing::SetRegistryFile("");
    }
    bool Has(int32_t kind) const {
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            if (Shell().popups->KindAt(i) == kind) {
                return true;
            }
        }
        return false;
    }
    // The queued question whether to post the outcome, null when none is queued.
    CPostGameOutcomeToLarkmoor* PostPrompt() const {
        // Requests are told apart by the class of their message, not by their kind. The loop runs
        // to the end, so with prompts at positions 0 and 3 the one at 3 is returned.
        CPostGameOutcomeToLarkmoor* found = nullptr;
        for (size_t i = 0; i < Shell().popups->Count(); ++i) {
            if (auto* prompt = dynamic_cast<CPostGameOutcomeToLarkmoor*>(Shell().popups->RequestAt(i).Message)) {
                found = prompt;
            }
        }
        return found;
    }
    // The file name comes from the message catalogue, so a changed text moves the expected path
    // with it.
    std::string EndSave() const { return m_user.Path() + "/" + GameString("SaveGame", "EndGameSave") + ".sav"; }

    FrontEndScreensLink link;
    CGameModeInfo mode;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CHighScoresWnd> scores;
};

TEST_F(GameEndTest, AnOrdinaryGameIsSavedReportedAndLeftForTheTitleScreen) {
    ASSERT_EQ(galaxy->EndGame(1), 1);
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_TRUE(fs::exists(EndSave())) << EndSave();
    const std::string report = m_user.Path() + "/SandboxGames/" + kEndedGameId + ".xml";
    ASSERT_TRUE(fs::exists(report)) << report;
    const std::string text = TempFolder::ReadFile(report);
    // The value is the argument passed to EndGame above.
    EXPECT_NE(text.find("<EndGameMode>1</EndGameMode>"), std::string::npos) << text;
    EXPECT_NE(text.find("<LeaderName>Ada Vell</LeaderName>"), std::string::npos) << text;
    EXPECT_NE(text.find("<RaceName>Tessellate Compact</RaceName>"), std::string::npos) << text;
    EXPECT_NE(text.find("<FileCheckSum>"), std::string::npos) << text;
    // The expected score is computed rather than written down, so the test survives a change of
    // the scoring rules as long as the result stays above zero.
    const int32_t score = galaxy->CalcScore(0, 1, nullptr);
    EXPECT_GT(score, 0);
    EXPECT_NE(text.find("<Score>" + std::to_string(score) + "</Score>"), std::string::npos) << text;
    EXPECT_TRUE(Has(kPopupSummary));
    EXPECT_TRUE(Has(kPopupTitle));
    EXPECT_EQ(PostPrompt(), nullptr) << "an ordinary game posts nothing";

    // The high scores list the ended game by its report.
    scores = std::make_unique<CHighScoresWnd>(GetDesktopWindow());
    SetCreatedScreen("CHighScoresWnd", scores.get());
    ASSERT_EQ(scores->CreateSprite(device.Get()), gfx::kOk);
    scores->Show();
    // The first showing also lists the shipped scores, so the player's row has no fixed place and
    // all rows are searched by leader name.
    bool listed = false;
    for (CHighScoresEntry* row : scores->Rows()) {
        listed = listed || row->GetRecord()->leaderName == "Ada Vell";
    }
    EXPECT_TRUE(listed);
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(GameEndTest, ARankedGameAsksToPostItsOutcomeAndNoLeavesForTheTitleScreen) {
    // Mode 2 is a ranked game, and it has to be set before EndGame, which takes a different course
    // for it.
    mode.SetModeWithoutData(2);
    ASSERT_EQ(galaxy->EndGame(3), 1);
    EXPECT_TRUE(fs::exists(EndSave())) << "a ranked game is saved as any other";
    EXPECT_FALSE(fs::exists(m_user.Path() + "/SandboxGames/" + std::string(kEndedGameId) + ".xml"))
        << "the report of a ranked game is written when it is posted";
    EXPECT_TRUE(Has(kPopupSummary));
    EXPECT_FALSE(Has(kPopupTitle)) << "the question comes first";
    // The pointer refers to a message held by the queue, and the test is done with it before the
    // queue is cleared below.
    CPostGameOutcomeToLarkmoor* prompt = PostPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(std::string(prompt->text), GameString("LarkmoorPostGameOutcomeDlg", "AskToPostMessage"));
    EXPECT_EQ(prompt->yesNo, 1);

    // "No": the title screen.
    prompt->OnResult("", kAnswerOk);
    EXPECT_TRUE(Has(kPopupTitle));
    // "Yes" without an online client posts nothing and also ends on the title screen.
    Shell().popups->Clear(1);
    CPostGameOutcomeToLarkmoor yes;
    // This prompt is made on the stack and answered directly, without being queued. The test pairs
    // kAnswerCancel with "Yes" and kAnswerOk with "No", so do not read the constants by their
    // names. The queue was emptied first, so the title popup found next comes from this answer.
    yes.OnResult("", kAnswerCancel);
    EXPECT_TRUE(Has(kPopupTitle));
}

TEST_F(GameEndTest, AFailedPostSaysWhyAndAsksToTryAgain) {
    ShellOnlineHooks hooks;
    const std::string retry = GameString("LarkmoorPostGameOutcomeDlg", "AskToRetryMessage");
    struct Case {
        int32_t result;
        const char* key;
    };
    // Codes 16 and 99 share the generic text: 99 stands for a result without a message of its own.
    for (const Case& c :
         {Case{1, "ErrorNoInternetConnectionMessage"}, Case{2, "ErrorBadLoginCredentialsMessage"},
          Case{3, "ErrorExpiredLoginTokenMessage"}, Case{6, "ErrorTimeoutMessage"}, Case{9, "ErrorNegativeScore"},
          Case{14, "ErrorGameAlreadySubmitted"}, Case{15, "ErrorServerDatabaseError"},
          Case{16, "ErrorGenericFailureMessage"}, Case{99, "ErrorGenericFailureMessage"}}) {
        // Without this a prompt left from the previous case could be found when the current one
        // queued nothing.
        Shell().popups->Clear(1);
        hooks.ShowPostOutcomeError(c.result);
        CPostGameOutcomeToLarkmoor* prompt = PostPrompt();
        ASSERT_NE(prompt, nullptr) << c.result;
        // Result 6, for example, must read "(6) ", then the time-out text, a line break and the
        // retry question.
        EXPECT_EQ(std::string(prompt->text), "(" + std::to_string(c.result) + ") " +
                                                 GameString("LarkmoorPostGameOutcomeDlg", c.key) + "\n" + retry)
            << c.result;
    }
    // A refused login is explained the same way; a successful post leaves for the title screen.
    Shell().popups->Clear(1);
    // This fixture makes no CLarkmoorWnd, and the call queues the question. In LarkmoorWndTest,
    // where one is registered, the same call queues kPopupLogin.
    hooks.QueueLogInForPostPopup();
    ASSERT_NE(PostPrompt(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: it gives 0 for a match and npos otherwise.
    EXPECT_EQ(std::string(PostPrompt()->text).rfind("(2) ", 0), 0u);
    hooks.ShowRankingAfterPost();
    EXPECT_TRUE(Has(kPopupTitle));
    // The expected texts come from the same catalogue as the shown ones, so a missing key could
    // look alike on both sides. The log check catches that.
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}
} // namespace
