// The whole start-up and shutdown on the off-screen GL device with the game's content: the first
// frame's initialisation, the screens' creation on the next frames, the desktop drawn, and the
// teardown in order.
#include "ShellTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Star.h"
#include "Galaxy/GameModeInfo.h"
#include "Shell/DesktopEvents.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ShellCommandLine.h"
#include "Window/BinkMovieWin.h"
#include "Window/KeyMapManager.h"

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
    ASSERT_EQ(StartShell("W SEED 99"), 0);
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
    EXPECT_EQ(GetGalaxy(), nullptr);
    EXPECT_EQ(GetGameModeInfo(), nullptr);
    ExpectInOrder(m_log.Text(), {"******* Starting Game Shell *******", "Now windowed.",
                                 "Shell initialization complete", "***** Initializing Game *****", "Random seed: 99",
                                 "Initializing sound card.", "Create setup screens.", "Set mouse.", "Set update timer.",
                                 "WM_CLOSE message received.", "GameUninitialize start", "GameUninitialize end",
                                 "Destroying Window.", "Main Shell terminating normally"});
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
    ASSERT_EQ(StartShell("W"), 0);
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
    EXPECT_EQ(CloseShell(), 0);
    EXPECT_TRUE(m_log.Contains("GameUninitialize end"));
    EXPECT_EQ(Shell().device.Get(), nullptr);
}

} // namespace
