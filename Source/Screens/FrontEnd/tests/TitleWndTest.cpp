// The title screen built from its package on the off-screen device: the loading state before the
// screens exist, the ready state, the buttons that lead on or stay no-ops, Quit, a title movie that
// cannot play tried once per showing, and screenshots of both states.
#include "FrontEndTestSupport.h"

#include "Galaxy/GameModeInfo.h"
#include "MapView/BitstripAnimWin.h"
#include "Online/LarkmoorClient.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/LarkmoorWnd.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Screens/FrontEnd/TutorialWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Window/BinkMovieWin.h"
#include "Window/TexturePainter.h"

#include <string>

namespace {

class TitleWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        title = std::make_unique<CTitleWnd>(GetDesktopWindow());
        Shell().titleScreen = title.get(); // as the shell keeps the title screen it makes
        ASSERT_EQ(title->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        if (title) {
            GetDesktopWindow()->RemoveChild(title.get());
            title.reset();
        }
        FrontEndTest::TearDown();
    }
    std::unique_ptr<CTitleWnd> title;
};

TEST_F(TitleWndTest, FindsEveryControlAndTextOfItsPackage) {
    EXPECT_EQ(GetTitleScreen(), title.get());
    EXPECT_EQ(std::string(title->GetName()), "TitleWnd");
    EXPECT_NE(title->GetMovieWindow(), nullptr);
    EXPECT_NE(title->GetProgressWindow(), nullptr);
    const struct {
        uint32_t id;
        const char* text;
    } buttons[] = {{title->NewGameId(), "New Game"},
                   {title->QuitId(), "Quit"},
                   {title->SaveId(), "Save / Load"},
                   {title->TutorialsId(), "Tutorials"},
                   {title->ScoresId(), "High Scores"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.text);
        ASSERT_NE(b.id, 0xFFFFu);
        EXPECT_EQ(title->GetFieldText(b.id), b.text);
        EXPECT_TRUE(Disabled(*title, b.id)); // every button starts disabled
    }
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
}

TEST_F(TitleWndTest, LoadingStateShowsTheMaskAndTheBusyStripUntilTheScreensExist) {
    title->Show();
    EXPECT_TRUE(Visible(title->GetField(title->MaskId())));
    ASSERT_TRUE(Visible(title->GetProgressWindow()));
    EXPECT_GT(title->GetProgressWindow()->GetFrameCount(), 1);
    EXPECT_FALSE(title->GetMovieWindow()->IsOpen());
    title->Tick();
    // Without a galaxy creation New Game, online and Tournament are enabled; the rest wait.
    EXPECT_FALSE(Disabled(*title, title->NewGameId()));
    EXPECT_FALSE(Disabled(*title, title->OnlineId()));
    EXPECT_TRUE(Disabled(*title, title->SaveId()));
    EXPECT_TRUE(Disabled(*title, title->QuitId()));
    WriteShot(*title, "TitleWnd_loading.png");
    // New Game before the galaxy page exists does nothing but the click sound.
    EXPECT_EQ(Click(*title, title->NewGameId()), 1);
    EXPECT_TRUE(Visible(title.get()));
}

TEST_F(TitleWndTest, ReadyStateEnablesTheMenuAndPlaysTheMovie) {
    MarkScreensCreated();
    title->Show();
    title->Tick();
    EXPECT_FALSE(Visible(title->GetField(title->MaskId())));
    EXPECT_FALSE(Visible(title->GetProgressWindow()));
    for (uint32_t id : {title->NewGameId(), title->SaveId(), title->QuitId(), title->OptionsId(), title->CreditsId(),
                        title->ScoresId()}) {
        EXPECT_FALSE(Disabled(*title, id)) << id;
    }
    // No game in progress: Continue stays off; no tutorial chooser: Tutorials stays off.
    EXPECT_TRUE(Disabled(*title, title->ContinueId()));
    EXPECT_TRUE(Disabled(*title, title->TutorialsId()));
    ASSERT_NE(title->GetMovieWindow(), nullptr);
    WriteShot(*title, "TitleWnd_ready.png");
}

// Tutorials waits for a tutorial to be defined, even with the chooser there.
// The title screen as the program makes it, counting its closings (which stop its movie).
class ClosingCountTitle : public CTitleWnd {
public:
    using CTitleWnd::CTitleWnd;
    void Dismiss() override {
        ++closings;
        CTitleWnd::Dismiss();
    }
    int32_t closings = 0;
};

// Credits queued over the title (as a finished campaign queues them) close the title screen, which
// stops its movie, rather than only hiding it.
TEST_F(TitleWndTest, QueuedCreditsCloseTheTitleAndStopItsMovie) {
    GetDesktopWindow()->RemoveChild(title.get());
    title.reset();
    auto closing = std::make_unique<ClosingCountTitle>(GetDesktopWindow());
    Shell().titleScreen = closing.get();
    MarkScreensCreated();
    StandInScreen* credits = StandIn("CCreditsWnd");
    FrontEndScreensLink link;
    InstallFrontEndScreens(&link);
    Shell().popups = std::make_unique<PopupManager>();
    closing->Show();
    closing->Tick();
    QueueCredits();
    Shell().popups->Update();
    EXPECT_TRUE(Visible(credits));
    EXPECT_FALSE(Visible(closing.get()));
    EXPECT_EQ(closing->closings, 1) << "the title was hidden with its movie playing on";
    EXPECT_FALSE(closing->GetMovieWindow()->IsOpen());
    Shell().popups.reset();
    InstallFrontEndScreens(nullptr);
    GetDesktopWindow()->RemoveChild(closing.get());
    Shell().titleScreen = nullptr;
}

TEST_F(TitleWndTest, TutorialsNeedsADefinedTutorial) {
    MarkScreensCreated();
    TutorialTable().clear();
    StandIn("CTutorialWnd");
    title->Show();
    title->Tick();
    EXPECT_TRUE(Disabled(*title, title->TutorialsId()));
    TutorialTable().push_back({"First Turns", "", "Tutorial_FirstTurns", "", ""});
    title->Tick();
    EXPECT_FALSE(Disabled(*title, title->TutorialsId()));
    TutorialTable().clear();
}

TEST_F(TitleWndTest, NewGameHandsOverToTheGalaxyPageAndSaveOpensAbove) {
    MarkScreensCreated();
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetModeWithoutData(1);
    mode.SetInGame(true);
    StandInScreen* galaxy = StandIn("CGalaxyWnd");
    StandInScreen* saves = StandIn("CSaveGameWnd");
    title->Show();
    title->Tick(); // the frame that finds the screens made enables the menu
    // Save leaves the title screen visible beneath.
    Click(*title, title->SaveId());
    EXPECT_EQ(saves->shows, 1);
    EXPECT_EQ(saves->IsPopupWindow(), 1);
    EXPECT_TRUE(Visible(title.get()));
    // Closed again, New Game dismisses the title, clears the in-game flag and sets the normal game mode.
    saves->Hide(1);
    Click(*title, title->NewGameId());
    EXPECT_EQ(galaxy->shows, 1);
    EXPECT_FALSE(Visible(title.get()));
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_EQ(mode.GetMode(), 0);
    SetGameModeInfo(nullptr);
}

// Quit asks for the window's close, as the game menu's Quit does: the close's teardown stops the
// workers before the loop ends (a quit message posted at once ended the loop with them running).
TEST_F(TitleWndTest, QuitRequestsTheWindowsClose) {
    MarkScreensCreated();
    title->Show();
    title->Tick(); // the frame that finds the screens made enables the menu
    Click(*title, title->QuitId());
    EXPECT_TRUE(capture.Contains("TitleWnd: Quit Button."));
    EXPECT_TRUE(capture.Contains("Posting WM_CLOSE message."));
    EXPECT_EQ(Shell().closing.load(), 1);
}

TEST_F(TitleWndTest, AGalaxyCreationDisablesTheOnlineButtonsInANormalGame) {
    MarkScreensCreated();
    title->Show();
    std::atomic<bool> release{false};
    SetGalaxyCreationBody([&release] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    StartGalaxyThread();
    title->Tick();
    EXPECT_FALSE(Disabled(*title, title->NewGameId()));
    EXPECT_TRUE(Disabled(*title, title->OnlineId()));
    EXPECT_TRUE(Disabled(*title, title->TournamentId()));
    release = true;
    KillGalaxyThread();
    SetGalaxyCreationBody(nullptr);
}

// A title movie that is missing or cannot be read is tried once when the screen shows, not again
// on every tick; the next showing tries once more, and the menu works without the movie.
TEST_F(TitleWndTest, AMovieThatCannotPlayIsTriedOncePerShowing) {
    MarkScreensCreated();
    TempFolder movies;
    movies.Write("TitleAnim.bik", "not a movie at all");
    // Each try that finds no playable movie looks for the movie's still picture (there is none).
    int pictureLookups = 0;
    SetResourceFileFinder([&pictureLookups](const char* name) {
        if (std::string(name).find("TitleAnim") != std::string::npos) {
            ++pictureLookups;
        }
        return std::string();
    });
    const auto refusals = [this] {
        size_t n = 0;
        for (const std::string& line : capture.Lines()) {
            n += line.find("TitleAnim") != std::string::npos && line.find("cannot be played") != std::string::npos;
        }
        return n;
    };
    const struct {
        const char* name;
        const char* registered;
        size_t refusalsPerTry;
    } cases[] = {{"missing", "\\*.avi", 0}, {"unreadable", "\\*.bik", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownMovieFiles();
        RegisterMovieFiles((movies.Path() + c.registered).c_str(), MovieFileTag());
        pictureLookups = 0;
        const size_t refusedBefore = refusals();
        for (int showing = 1; showing <= 2; ++showing) {
            title->Show();
            for (int tick = 0; tick < 40; ++tick) {
                title->Tick();
            }
            EXPECT_EQ(pictureLookups, showing);
            EXPECT_EQ(refusals() - refusedBefore, c.refusalsPerTry * static_cast<size_t>(showing));
            EXPECT_FALSE(title->GetMovieWindow()->IsOpen());
            EXPECT_FALSE(Visible(title->GetField(title->MaskId())));
            for (uint32_t id : {title->NewGameId(), title->SaveId(), title->OptionsId(), title->QuitId()}) {
                EXPECT_FALSE(Disabled(*title, id)) << id;
            }
            title->Dismiss();
        }
    }
    SetResourceFileFinder(nullptr);
    ShutdownMovieFiles();
    title->Show();
    Click(*title, title->QuitId());
    EXPECT_TRUE(capture.Contains("TitleWnd: Quit Button."));
}

} // namespace

// The online and Tournament buttons open the ranking login over the title screen, each in its game
// mode (a tournament is chosen after the login): the login covers the whole screen with its shade,
// so the menu behind it can no longer be clicked until it closes.
TEST_F(TitleWndTest, TheOnlineLoginShadesTheMenuAndTakesItsClicks) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    AttachOnlineClient(mode);
    auto ranking = std::make_unique<CLarkmoorWnd>(GetDesktopWindow());
    SetCreatedScreen("CLarkmoorWnd", ranking.get());
    ASSERT_EQ(ranking->CreateSprite(device.Get()), gfx::kOk);
    MarkScreensCreated();
    title->Show();
    title->Tick();
    const struct {
        const char* button;
        uint32_t id;
        int32_t mode;
    } cases[] = {{"online", title->OnlineId(), 2}, {"Tournament", title->TournamentId(), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(WhyNotClickable(*FindControl(*title, title->QuitId())), "");
        ASSERT_TRUE(ClickControl(*title, c.id));
        EXPECT_EQ(mode.GetMode(), c.mode);
        CLarkmoorLoginWnd* login = ranking->GetLoginWnd(false);
        ASSERT_NE(login, nullptr) << "no login";
        ASSERT_EQ(login->IsHiddenInTree(), 0) << "the login is not shown";
        ASSERT_EQ(login->CreateSprite(device.Get()), gfx::kOk);
        for (uint32_t id : {title->NewGameId(), title->QuitId()}) {
            const std::string why = WhyNotClickable(*FindControl(*title, id));
            EXPECT_NE(why.find("LarkmoorLoginWnd"), std::string::npos) << id << ": " << why;
        }
        WriteShot(*GetDesktopWindow(), std::string("TitleWnd_login_") + c.button + ".png");
        ASSERT_TRUE(ClickControl(*login, "Larkmoor_Login_Back_Button"));
        EXPECT_EQ(WhyNotClickable(*FindControl(*title, title->QuitId())), "");
        if (title->IsHiddenInTree() != 0) {
            title->Show();
            title->Tick();
        }
    }
    GetDesktopWindow()->RemoveChild(ranking.get());
    ranking.reset();
    SetGameModeInfo(nullptr);
}
