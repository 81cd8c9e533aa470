// The whole start-up and shutdown on the off-screen GL device with the game's content: the first
// frame's initialisation, the screens' creation on the next frames, the desktop drawn, and the
// teardown in order; the intro movie before the title screen, played out, skipped or not installed.
#include "ShellTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Star.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FileRegistry.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Gfx/GlDevice.h"
#include "Shell/DesktopEvents.h"
#include "Shell/DisplayDevice.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ShellCommandLine.h"
#include "Window/BinkMovieWin.h"
#include "Window/EventRouting.h"
#include "Window/KeyMapManager.h"
#include "Window/WindowEvents.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace {

class StartupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        ShellTest::TearDown();
    }
    std::filesystem::path m_previous;
};

// The log lines' order.
void ExpectInOrder(const std::string& log, const std::vector<const char*>& lines) {
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order";
        at = found + 1;
    }
}

TEST_F(StartupTest, StartsDrawsTheDesktopAndShutsDownInOrder) {
    ASSERT_EQ(StartShell("W NOINTRO SEED 99"), 0);
    ShellState& shell = Shell();
    ASSERT_TRUE(shell.device);
    EXPECT_EQ(shell.gameWidth, 1024);
    EXPECT_EQ(shell.fullScreen, 0);
    EXPECT_TRUE(std::filesystem::exists(UserFile("Prefs.ini")));
    // The options' mode list: sorted, ended by (0, 0).
    const std::vector<DisplayModeSize>& modes = GetDisplayModeList();
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes.back(), (DisplayModeSize{0, 0}));
    for (size_t i = 1; i + 1 < modes.size(); ++i) {
        EXPECT_TRUE(modes[i - 1].width < modes[i].width ||
                    (modes[i - 1].width == modes[i].width && modes[i - 1].height <= modes[i].height));
    }

    GameLoop(); // the first frame initialises the game
    EXPECT_EQ(shell.gameLoopInitialised, 1);
    EXPECT_EQ(shell.initialWindows, 1);
    ASSERT_NE(shell.fullscreenMovie, nullptr);
    EXPECT_TRUE(shell.fullscreenMovie->IsHiddenInTree());
    EXPECT_NE(GetGalaxy(), nullptr);
    ASSERT_NE(GetGameModeInfo(), nullptr);
    EXPECT_FALSE(GetGameModeInfo()->IsInGame());
    EXPECT_NE(GetKeyMapManager()->FindMap("GameScr"), nullptr);
    EXPECT_EQ(GetDesktopWindow()->GetEventCallback(), &DesktopEventHandler);
    // The game-initialisation process, attached by the first frame, runs in it and makes the
    // screens (those built so far) with the rule data.
    EXPECT_TRUE(IsGameWindowsCreated());
    GameLoop();
    EXPECT_TRUE(shell.mainWindowsCreated);
    EXPECT_GE(GetFrameCounters().frames, 2u);

    // The desktop is drawn: the last presented frame is the desktop's colour.
    ASSERT_TRUE(WriteScreenshotFile(UserFile("desktop.png")));
    EXPECT_GT(std::filesystem::file_size(UserFile("desktop.png")), 0u);

    EXPECT_EQ(CloseShell(), 0);
    EXPECT_EQ(shell.device.Get(), nullptr);
    EXPECT_EQ(GetDesktopWindow()->FindSprite(), nullptr) << "nothing outlives the shell holding the device";
    EXPECT_EQ(GetGalaxy(), nullptr);
    EXPECT_EQ(GetGameModeInfo(), nullptr);
    ExpectInOrder(m_log.Text(), {"******* Starting Game Shell *******", "Now windowed.",
                                 "Shell initialization complete", "***** Initializing Game *****", "Random seed: 99",
                                 "Initializing sound card.", "Create setup screens.", "Set mouse.", "Set update timer.",
                                 "WM_CLOSE message received.", "GameUninitialize start", "GameUninitialize end",
                                 "Destroying Window.", "Main Shell terminating normally"});
}

// The device draws with the samples the preferences ask for (4 unless changed) when a graphics card
// offers them; a renderer that draws on the processor (the tests' own) is offered none, and the
// game draws without.
TEST_F(StartupTest, TheDeviceDrawsWithThePreferredSamplesOnlyWhereAGraphicsCardOffersThem) {
    bool software = false;
    const std::vector<uint32_t> offered = gfx::GlDevice::SupportedMultisampleTypes(&software);
    ASSERT_GE(offered.back(), 4u) << "the renderer's multisampled buffers";
    ASSERT_EQ(StartShell("W NOINTRO"), 0);
    auto* gl = dynamic_cast<gfx::GlDevice*>(Shell().device.Get());
    ASSERT_NE(gl, nullptr);
    if (software) {
        EXPECT_EQ(GetMaxMultisampleType(), 0);
        EXPECT_EQ(Shell().multisampleEnabled, 0);
        EXPECT_EQ(gl->BackBufferSamples(), 0u);
        EXPECT_TRUE(m_log.Contains("The renderer draws in software: no multisampling."));
    } else {
        EXPECT_EQ(GetMaxMultisampleType(), static_cast<int32_t>(offered.back()));
        EXPECT_EQ(Shell().multisampleType, 4);
        EXPECT_EQ(Shell().multisampleEnabled, 1);
        EXPECT_EQ(gl->BackBufferSamples(), 4u);
        EXPECT_TRUE(m_log.Contains("Using multilsample setting: D3DMULTISAMPLE_4_SAMPLES"));
    }
    EXPECT_EQ(CloseShell(), 0);
}

// Where the new galaxy's stars stand.
std::vector<float> StarFingerprint() {
    std::vector<float> coordinates;
    classGalaxy* galaxy = GetGalaxy();
    for (int32_t id = 0; id < 4096 && coordinates.size() < 60; ++id) {
        if (classStar* star = galaxy->GetStar(id)) {
            coordinates.push_back(star->GetPosition().x);
            coordinates.push_back(star->GetPosition().z);
        }
    }
    return coordinates;
}

// Builds a new galaxy on the creation thread, as the new-game processes do.
std::vector<float> BuildNewGalaxy() {
    NamedEventTable& events = ShellEvents();
    events.Reset(kBeginCreateCivEvent);
    events.Reset(kGalaxyCreatedEvent);
    GameFlowHooks().SetupRecord()->galaxySize = 0;
    StartGalaxyThread();
    events.Signal(kBeginCreateCivEvent);
    EXPECT_TRUE(events.Wait(kGalaxyCreatedEvent, 120000));
    KillGalaxyThread();
    return StarFingerprint();
}

TEST_F(StartupTest, TwoNewGamesDifferAndAFixedSeedRepeats) {
    ASSERT_EQ(StartShell("W NOINTRO"), 0);
    GameLoop();
    std::vector<float> first = BuildNewGalaxy();
    std::vector<float> second = BuildNewGalaxy();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    Shell().switches.fixedSeed = true;
    Shell().switches.seed = 2024;
    std::vector<float> fixedA = BuildNewGalaxy();
    std::vector<float> fixedB = BuildNewGalaxy();
    EXPECT_EQ(fixedA, fixedB);
    EXPECT_EQ(CloseShell(), 0);
}

TEST_F(StartupTest, ClosingBeforeTheFirstFrameTouchesNothingThatWasNeverMade) {
    ASSERT_EQ(StartShell("W"), 0);
    // What the ship design screen keeps is kept before the teardown proper starts.
    const InvalidateHandler keepFavourites = [](const Invalidation&) { DebugMessage("Favourites kept."); };
    SubscribeInvalidate(InvalidateKind::ProgramShutdown, keepFavourites);
    EXPECT_EQ(CloseShell(), 0);
    UnsubscribeInvalidate(InvalidateKind::ProgramShutdown, keepFavourites);
    ExpectInOrder(m_log.Text(), {"Favourites kept.", "GameUninitialize start", "GameUninitialize end"});
    EXPECT_EQ(Shell().device.Get(), nullptr);
}

// The start-up with the intro movie: queued before the title screen, the game's screens made only
// once it has ended or been skipped, and left out when no intro movie is installed.
class IntroStartupTest : public StartupTest {
protected:
    // Message loop passes until the game initialisation has been attached, at most a number of them.
    static bool RunUntilStarted(int32_t passes) {
        for (int32_t i = 0; i < passes && !Shell().processStarted; ++i) {
            if (!RunLoopPass()) {
                return false;
            }
        }
        return Shell().processStarted;
    }
    // The intro is the shown popup, the title waits behind it, and the game's screens wait too.
    static void ExpectIntroShowing() {
        ShellState& shell = Shell();
        ASSERT_NE(shell.fullscreenMovie, nullptr);
        EXPECT_FALSE(shell.processStarted);
        EXPECT_FALSE(IsGameWindowsCreated());
        EXPECT_FALSE(shell.fullscreenMovie->IsHiddenInTree());
        EXPECT_TRUE(shell.fullscreenMovie->IsOpen());
        EXPECT_EQ(shell.fullscreenMovie->GetMovieName(), "Movies\\VO_Intro.bik");
        ASSERT_EQ(shell.popups->Count(), 2u);
        EXPECT_EQ(shell.popups->KindAt(0), kPopupMovie);
        EXPECT_EQ(shell.popups->KindAt(1), kPopupTitle);
        EXPECT_EQ(shell.popups->GetCurrentWindow(), shell.fullscreenMovie);
    }
    // After the intro: the movie put away, the game initialisation attached once and run, and the
    // title's request taken from the queue.
    static void ExpectGameStarted() {
        ShellState& shell = Shell();
        EXPECT_TRUE(shell.fullscreenMovie->IsHiddenInTree());
        EXPECT_FALSE(shell.fullscreenMovie->IsOpen());
        for (int32_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(RunLoopPass());
        }
        EXPECT_TRUE(IsGameWindowsCreated());
        EXPECT_EQ(shell.popups->Count(), 0u);
        std::vector<ProcessPtr> found;
        GameProcessManager().GetProcessesOfType(kGameInitializeProcessType, found, false, 0);
        EXPECT_LE(found.size(), 1u);
    }
};

TEST_F(IntroStartupTest, TheIntroPlaysToItsEndBeforeTheGameStarts) {
    ASSERT_EQ(StartShell("W"), 0);
    GameLoop(); // the first frame queues the intro and shows it
    ASSERT_NO_FATAL_FAILURE(ExpectIntroShowing());
    // The game's movies are registered under the tag the movie windows look them up by.
    ASSERT_NE(GetMovieRegistry(), nullptr);
    EXPECT_NE(GetMovieRegistry()->FindPath("TitleAnim", MovieFileTag()), nullptr);
    EXPECT_NE(GetMovieRegistry()->FindPath("Tutorial_FirstTurns", MovieFileTag()), nullptr);
    // The movie's end reaches the main window through the message loop (about three seconds).
    ASSERT_TRUE(RunUntilStarted(2000)) << "the intro's end never started the game";
    EXPECT_GT(Shell().fullscreenMovie->GetFramesShown(), 0u);
    ExpectGameStarted();
    EXPECT_EQ(CloseShell(), 0);
}

TEST_F(IntroStartupTest, AKeySkipsTheIntro) {
    ASSERT_EQ(StartShell("W"), 0);
    GameLoop();
    ASSERT_NO_FATAL_FAILURE(ExpectIntroShowing());
    EXPECT_EQ(GetFocusWindow(), Shell().fullscreenMovie) << "the shown movie takes the keys";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_TRUE(RunUntilStarted(5));
    ExpectGameStarted();
    EXPECT_EQ(CloseShell(), 0);
}

TEST_F(IntroStartupTest, WithoutAnIntroMovieTheGameStartsAtOnce) {
    // The game's content without the intro movie.
    TempFolder content;
    const std::filesystem::path shipped = std::filesystem::current_path();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "Movies") {
            std::filesystem::create_directory_symlink(entry.path(), content.File(entry.path().filename().string()));
        }
    }
    std::filesystem::create_directory(content.File("Movies"));
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Movies")) {
        if (entry.path().filename() != "VO_Intro.bik") {
            std::filesystem::create_symlink(entry.path(), content.File("Movies/" + entry.path().filename().string()));
        }
    }
    std::filesystem::current_path(content.Path());
    ASSERT_EQ(StartShell("W"), 0);
    EXPECT_EQ(Shell().switches.introAllowed, 1);
    GameLoop();
    ShellState& shell = Shell();
    EXPECT_TRUE(shell.processStarted);
    EXPECT_TRUE(IsGameWindowsCreated());
    ASSERT_NE(shell.fullscreenMovie, nullptr);
    EXPECT_TRUE(shell.fullscreenMovie->IsHiddenInTree());
    for (size_t i = 0; i < shell.popups->Count(); ++i) {
        EXPECT_NE(shell.popups->KindAt(i), kPopupMovie);
    }
    EXPECT_EQ(CloseShell(), 0);
}

} // namespace
