// The frame driver on a fake clock and the null device: the throttle, the map's capped frame time,
// presenting, device loss and restore, the message batch and application messages.
#include "ShellTestSupport.h"

#include "Foundation/TickCounter.h"
#include "Galaxy/GameModeInfo.h"
#include "Graphics/ShipGraphic.h"
#include "Rendra/ResManager.h"
#include "Rendra/ResourceManager.h"
#include "Shell/TavarinAppHooks.h"
#include "Shell/ScreenCreation.h"
#include "Shell/Shutdown.h"
#include "Window/EditFieldWin.h"
#include "Window/EventRouting.h"

#include <vector>

namespace {

struct RootEventRecord {
    uint32_t code;
    EventParam p1, p2;
};
std::vector<RootEventRecord> g_rootEvents;

int32_t RecordRootEvent(MWin*, uint32_t code, EventParam p1, EventParam p2) {
    g_rootEvents.push_back({code, p1, p2});
    return 1;
}

class FrameDriverTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        os::testing::SetFakeClock(&m_now);
        device = MakeDevice();
        // The first frame's game initialisation is tested on its own; these frames start after it.
        Shell().gameLoopInitialised = 1;
        Shell().lastCounter = os::PerformanceCounter();
        g_rootEvents.clear();
    }
    void Frame(int64_t milliseconds) {
        m_now += milliseconds * 1000000;
        GameLoop();
    }
    int64_t m_now = 1000000000;
    gfx::NullDevice* device = nullptr;
};

TEST_F(FrameDriverTest, ShortFramesSleepWhenThrottled) {
    struct Case {
        int32_t throttle;
        int64_t frameMs;
        uint64_t sleeps;
    };
    const Case cases[] = {{1, 9, 1}, {1, 10, 0}, {1, 30, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        Shell().switches.throttleFrameRate = c.throttle;
        uint64_t before = GetFrameCounters().throttleSleeps;
        Frame(c.frameMs);
        EXPECT_EQ(GetFrameCounters().throttleSleeps - before, c.sleeps) << c.throttle << " " << c.frameMs;
        EXPECT_NEAR(Shell().frameSeconds, c.frameMs / 1000.0f, 1e-4f);
    }
}

TEST_F(FrameDriverTest, EachFramePresentsWithTheFixedStateAndNoMultisampling) {
    device->ClearCalls();
    Frame(16);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::Present), 1u);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::BeginScene), 1u);
    uint32_t value = 99;
    device->GetRenderState(gfx::RenderState::MultisampleAntialias, &value);
    EXPECT_EQ(value, 0u);
    device->GetRenderState(gfx::RenderState::Ambient, &value);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    device->GetRenderState(gfx::RenderState::CullMode, &value);
    EXPECT_EQ(value, gfx::cull::None);
}

TEST_F(FrameDriverTest, ALostDeviceIsRestoredOnceItCanBeReset) {
    device->SetLost(true);
    Frame(16);
    // Still lost: released and validated, not reset.
    EXPECT_EQ(GetFrameCounters().presentFailures, 1u);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::Reset), 0u);
    EXPECT_TRUE(m_log.Contains("Attempting to reset device."));
    device->SetLost(false);
    Frame(16); // the device answers "not reset": the frame's Present fails once more and resets it
    Frame(16);
    EXPECT_GE(device->CountCalls(gfx::CallKind::Reset), 1u);
    EXPECT_EQ(ValidateDevice(), gfx::kOk);
    uint64_t failures = GetFrameCounters().presentFailures;
    Frame(16);
    EXPECT_EQ(GetFrameCounters().presentFailures, failures);
}

// The resource manager's cache lets go of its device objects with the lost device and has them again
// once the device is reset.
TEST_F(FrameDriverTest, ALostDeviceEmptiesTheResourceCacheAndTheResetFillsItAgain) {
    rendra::SetGlobalResourceManager(nullptr);
    ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
    const std::string folder = std::string(HALVANE_CONTENT_DIR) + "/Gfx/";
    // Whether the cache holds the picture, without loading it.
    const auto cached = [&] {
        gfx::Ref<gfx::Texture> texture = gfx::Ref<gfx::Texture>::Adopt(
            GetTextureFromGlobalResourceManager(device, folder.c_str(), "NewsRobotBG00.png", nullptr, 0));
        return texture.Get() != nullptr;
    };
    gfx::Ref<gfx::Texture>::Adopt(
        GetTextureFromGlobalResourceManager(device, folder.c_str(), "NewsRobotBG00.png", nullptr, 1));
    ASSERT_TRUE(cached());
    device->SetLost(true);
    Frame(16);
    EXPECT_FALSE(cached()) << "the lost device's texture stays in the cache";
    device->SetLost(false);
    device->ClearCalls();
    Frame(16);
    Frame(16);
    ASSERT_EQ(ValidateDevice(), gfx::kOk);
    EXPECT_TRUE(cached()) << "the reset device's cache is empty";
    EXPECT_GE(device->CountCalls(gfx::CallKind::CreateTexture), 1u) << "made again on the reset device";
    DestroyGlobalResourceManager();
}

TEST_F(FrameDriverTest, AFailedResetQuitsWithTheFailure) {
    device->SetLost(true);
    device->SetLost(false); // found again: the next validation resets
    device->FailNext(gfx::CallKind::Reset, gfx::kFail);
    EXPECT_EQ(ValidateDevice(), gfx::kFail);
    EXPECT_TRUE(m_log.Contains("ValidateDevice::Reset"));
    EXPECT_EQ(HandleNextMessage(), -1);
    EXPECT_EQ(Shell().quitCode, static_cast<int32_t>(gfx::kFail));
}

TEST_F(FrameDriverTest, ApplicationMessagesReachTheWindowTreeUntilTheQuitRequest) {
    GetDesktopWindow()->SetEventCallback(RecordRootEvent);
    PostAppMessage(0x0405, 7, 9);
    PostAppMessage(0x8005, 1, 1); // not an application message
    EXPECT_EQ(HandleNextMessage(), 1);
    EXPECT_EQ(HandleNextMessage(), 1);
    ASSERT_EQ(g_rootEvents.size(), 1u);
    EXPECT_EQ(g_rootEvents[0].code, 0x04050000u);
    EXPECT_EQ(g_rootEvents[0].p1, 7u);
    EXPECT_EQ(g_rootEvents[0].p2, 9u);
    EXPECT_EQ(DispatchAppMessage(0x0406FFFFu, 1, 2), 1);
    EXPECT_EQ(g_rootEvents.back().code, 0x04060000u);

    g_rootEvents.clear();
    Shell().closing = 1;
    PostAppMessage(0x0405, 7, 9);
    EXPECT_EQ(HandleNextMessage(), 1);
    EXPECT_TRUE(g_rootEvents.empty());
}

TEST_F(FrameDriverTest, AQuitRequestClosesRunsNoMoreFramesAndEndsTheLoop) {
    uint64_t frames = GetFrameCounters().frames;
    RequestQuit();
    EXPECT_EQ(Shell().closing, 1);
    // The pass takes the close (teardown, device released) and then the quit message.
    int32_t passes = 0;
    while (RunLoopPass() && passes < 10) {
        ++passes;
    }
    EXPECT_LT(passes, 10);
    EXPECT_EQ(Shell().quitCode, 0);
    EXPECT_EQ(GetFrameCounters().frames, frames);
    EXPECT_EQ(Shell().device.Get(), nullptr);
    EXPECT_TRUE(m_log.Contains("WM_CLOSE message received."));
    EXPECT_TRUE(m_log.Contains("Main Shell terminating normally"));
}

TEST_F(FrameDriverTest, AtMost39MessagesAreTakenBeforeAFrame) {
    GetDesktopWindow()->SetEventCallback(RecordRootEvent);
    for (int i = 0; i < 50; ++i) {
        PostAppMessage(0x0500, static_cast<uintptr_t>(i), 0);
    }
    uint64_t frames = GetFrameCounters().frames;
    m_now += 16000000;
    EXPECT_TRUE(RunLoopPass());
    EXPECT_EQ(g_rootEvents.size(), 39u);
    EXPECT_EQ(GetFrameCounters().frames, frames + 1);
}

TEST_F(FrameDriverTest, NoFrameRunsWhileInactiveAndTheMapSeesAtMostATenthOfASecond) {
    Shell().appActive = 0;
    uint64_t frames = GetFrameCounters().frames;
    m_now += 3000000000;
    EXPECT_TRUE(RunLoopPass());
    EXPECT_EQ(GetFrameCounters().frames, frames);
    // Back in a game: the pause is one long frame, which the map view sees capped.
    auto* mode = new CGameModeInfo;
    SetGameModeInfo(mode);
    mode->SetInGame(true);
    Shell().gameWindowsCreated = 1;
    Shell().appActive = 1;
    EXPECT_TRUE(RunLoopPass());
    EXPECT_EQ(GetFrameCounters().frames, frames + 1);
    EXPECT_NEAR(Shell().frameSeconds, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(GetFrameCounters().lastMapFrameTime, 0.1f);
    Frame(100);
    EXPECT_NEAR(GetFrameCounters().lastMapFrameTime, 0.1f, 1e-6f);
    Frame(40);
    EXPECT_NEAR(GetFrameCounters().lastMapFrameTime, 0.04f, 1e-4f);
    SetGameModeInfo(nullptr);
    delete mode;
}

TEST_F(FrameDriverTest, ADisplayModeChangeResetsTheDeviceOnlyWhenSomethingDiffers) {
    device->ClearCalls();
    EXPECT_EQ(SetDisplayMode(0, kWidth, kHeight), 0);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::Reset), 0u);
    EXPECT_EQ(GameAppHooks().ChangeDisplayMode(0, 32, 24), 1);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::Reset), 1u);
    EXPECT_EQ(device->GetPresentParams().backBufferWidth, 32u);
    EXPECT_EQ(GetScreenWidth(), 32);
    EXPECT_EQ(GetDesktopWindow()->GetWidth(), kWidth); // the desktop keeps its size until the screens resize
    Frame(16);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::Present), 1u);
}

TEST_F(FrameDriverTest, ResourcesAreFlushedEveryThirtyTicksInAGame) {
    auto* mode = new CGameModeInfo;
    SetGameModeInfo(mode);
    mode->SetInGame(true);
    Shell().gameWindowsCreated = 1;
    Shell().shellTick = std::make_unique<TickCounter>(false);
    Shell().shellTick->Start();
    Shell().shellTick->SetEventMode(false);
    Shell().shellTick->SetTickRate(50);
    auto pass = [this](int64_t milliseconds) {
        m_now += milliseconds * 1000000;
        RunLoopPass();
    };
    // The fleet-combat screen exists, hidden.
    classEditFieldWin combat(GetDesktopWindow());
    combat.Hide(1);
    SetCreatedScreen("CFleetCombatWnd", &combat);
    // Several ticks pending at one frame count once.
    pass(100);
    EXPECT_EQ(Shell().shellTickCount, 1);
    for (int i = 0; i < 28; ++i) {
        pass(20);
    }
    EXPECT_EQ(Shell().shellTickCount, 29);
    EXPECT_EQ(GetFrameCounters().resourceFlushes, 0u);
    pass(20);
    EXPECT_EQ(GetFrameCounters().resourceFlushes, 1u);
    EXPECT_EQ(Shell().shellTickCount, 0);
    // The count starts again: the 31st tick does not flush a second time.
    pass(20);
    EXPECT_EQ(GetFrameCounters().resourceFlushes, 1u);
    // Outside a game the count still wraps, without a flush.
    mode->SetInGame(false);
    for (int i = 0; i < 29; ++i) {
        pass(20);
    }
    EXPECT_EQ(Shell().shellTickCount, 0);
    EXPECT_EQ(GetFrameCounters().resourceFlushes, 1u);
    // In a game, the shown fleet-combat screen holds the flush back, and so does its absence.
    mode->SetInGame(true);
    for (bool exists : {true, false}) {
        if (exists) {
            combat.Show();
        }
        SetCreatedScreen("CFleetCombatWnd", exists ? &combat : nullptr);
        for (int i = 0; i < 30; ++i) {
            pass(20);
        }
        EXPECT_EQ(Shell().shellTickCount, 0) << exists;
        EXPECT_EQ(GetFrameCounters().resourceFlushes, 1u) << exists;
    }
    SetGameModeInfo(nullptr);
    delete mode;
}

TEST_F(FrameDriverTest, TheFrameRateTextIsComputedEveryTwoSeconds) {
    Shell().switches.frameRateDisplay = 1;
    Shell().frameRateInterval = 2 * os::PerformanceFrequency();
    Shell().lastFrameRateCounter = m_now;
    Shell().frameRateFrames = 0;
    for (int i = 0; i < 80; ++i) {
        Frame(25);
    }
    // Exactly two seconds: not more than the interval yet.
    EXPECT_TRUE(Shell().frameRateText.empty());
    Frame(25);
    EXPECT_EQ(Shell().frameRateText, "40.0 (Shader)");
    EXPECT_EQ(Shell().frameRateFrames, 0u);
    ToggleFrameRateDisplay();
    EXPECT_EQ(Shell().switches.frameRateDisplay, 0);
}

// The text says when the game is paused and names the ships' fixed-function path.
TEST_F(FrameDriverTest, TheFrameRateTextTellsAPauseAndTheShipsFixedPath) {
    struct Case {
        bool paused;
        bool tnl;
        const char* text;
    };
    const Case cases[] = {
        {true, false, "Game Paused: 40.0 (Shader)"},
        {false, true, "40.0 (TnL)"},
        {true, true, "Game Paused: 40.0 (TnL)"},
    };
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    Shell().switches.frameRateDisplay = 1;
    Shell().frameRateInterval = 2 * os::PerformanceFrequency();
    for (const Case& c : cases) {
        mode.SetPaused(c.paused);
        CShipGraphic::Switches().forceTnL = c.tnl;
        Shell().lastFrameRateCounter = m_now;
        Shell().frameRateFrames = 0;
        for (int i = 0; i < 81; ++i) {
            Frame(25);
        }
        EXPECT_EQ(Shell().frameRateText, c.text);
    }
    CShipGraphic::Switches() = ShipGraphicSwitches();
    SetGameModeInfo(nullptr);
}

} // namespace
