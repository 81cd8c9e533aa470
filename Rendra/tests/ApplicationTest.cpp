// The application shell: its window, the device the settings file allows, frames by the scene's
// render flags, a lost device, pausing, and the failure shown when no device fits.
#include "SceneTestSupport.h"

#include "Rendra/Application.h"
#include "Rendra/ResourceManager.h"

#include "LogCapture.h"
#include "Platform/Os/Clock.h"

#include <SDL.h>

namespace {

using gfx::CallKind;

// Runs a CApplication against a recording null device, with a clock the test moves by hand and
// message boxes collected in a vector. A test calls Make first, then advances the clock with Tick
// before each RenderFrame and reads the recorded calls through the device pointer. The clock and
// the message box presenter are process-wide hooks into this object, so TearDown takes both out
// again.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a video driver already chosen in the environment. It has to
        // be set before SDL's video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The clock is handed over by address, so Tick needs only to change the variable.
        os::testing::SetFakeClock(&clock);
        os::SetMessageBoxPresenter(
            [this](std::string_view text, std::string_view, os::MessageBoxIcon) { messages.emplace_back(text); });
        settings = folder.File("Host.ini");
    }
    void TearDown() override {
        // The pointer is null when the test has released the shell itself. The shell goes before
        // the global resource manager does.
        if (app != nullptr) {
            app->Release();
        }
        DestroyGlobalResourceManager();
        os::SetMessageBoxPresenter({});
        os::testing::SetFakeClock(nullptr);
    }
    // A shell on the recording device, with the settings file's BEHAVIOR (none when negative).
    gfx::Result Make(int behavior) {
        // A negative value writes no file but does not remove one left by an earlier Make in the
        // same test, so a case without a settings file has to come first.
        if (behavior >= 0) {
            folder.Write("Host.ini", "[DEVICE]\nBEHAVIOR=" + std::to_string(behavior) + "\n");
        }
        app = new CApplication();
        app->SetSettingsFile(settings);
        // The maker must be in place before CreateWithWindow, which asks it for the device. The
        // fixture keeps a plain pointer without a reference of its own, so it must not be used
        // once the shell has let the device go.
        app->SetDeviceMaker([this](const DeviceRequest& request, gfx::Device** out) {
            gfx::NullDevice* d = nullptr;
            gfx::Result r = gfx::NullDevice::Create(request.present, &d);
            device = d;
            *out = d;
            return r;
        });
        return app->CreateWithWindow(nullptr, nullptr);
    }
    // The clock counts nanoseconds: 0.02 seconds adds 20,000,000.
    void Tick(double seconds) { clock += static_cast<int64_t>(seconds * 1e9); }

    int64_t clock = 1'000'000'000;
    TempFolder folder;
    std::string settings;
    std::vector<std::string> messages;
    CApplication* app = nullptr;
    gfx::NullDevice* device = nullptr; // the application's
};

TEST_F(ApplicationTest, OwnWindowIs400By300AndNoSmallerThan100By100) {
    ASSERT_EQ(Make(-1), gfx::kOk);
    AppWindow window = app->GetWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(app->PresentParams().backBufferWidth, 400u);
    EXPECT_EQ(app->PresentParams().backBufferFormat, gfx::Format::A8R8G8B8);
    ASSERT_NE(app->GetScene(), nullptr);
    EXPECT_EQ(app->GetScene()->GetDevice(), app->GetDevice());
    // The default state is set on the new device.
    uint32_t ambient = 0;
    app->GetDevice()->GetRenderState(gfx::RenderState::Ambient, &ambient);
    EXPECT_EQ(ambient, 0x000F0F0Fu);
    EXPECT_TRUE(app->Active());
}

TEST_F(ApplicationTest, SettingsFileDecidesTheVertexProcessing) {
    // The -1 row stands first because every later row leaves a settings file behind. 32, 64 and
    // 128 each select one kind of vertex processing, with 32 giving the same as no file; 0 selects
    // none, so no device fits.
    const struct {
        int behavior;
        gfx::Result result;
        uint32_t flags;
    } kCases[] = {
        {-1, gfx::kOk, gfx::behavior::SoftwareVertexProcessing},
        {32, gfx::kOk, gfx::behavior::SoftwareVertexProcessing},
        {64, gfx::kOk, gfx::behavior::HardwareVertexProcessing},
        {128, gfx::kOk, gfx::behavior::MixedVertexProcessing},
        {0, apperror::NoCompatibleDevices, 0},
    };
    for (const auto& c : kCases) {
        // Emptied for every row, so the single message counted below belongs to this row's
        // failure.
        messages.clear();
        ASSERT_EQ(Make(c.behavior), c.result) << c.behavior;
        if (gfx::Succeeded(c.result)) {
            EXPECT_EQ(app->BehaviorFlags(), c.flags | gfx::behavior::Multithreaded) << c.behavior;
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0],
                      "Could not find any compatible Direct3D\ndevices.\n\nThis application will now exit.");
            EXPECT_EQ(app->GetWindow(), nullptr); // the failure closed the window
        }
        // Make overwrites the pointer, so each shell is released here first. Clearing it keeps
        // TearDown from releasing the last one twice.
        app->Release();
        app = nullptr;
        // The pause count is shared by all shells, so a pause left over from one row would carry
        // into the next.
        EXPECT_EQ(CD3DApplication::PauseCount(), 0) << c.behavior;
    }
}

TEST_F(ApplicationTest, ConfirmRefusesPureDevicesAndBackBuffersWithoutAlpha) {
    folder.Write("Host.ini", "[DEVICE]\nBEHAVIOR=64\n");
    // This shell never gets a window or a device; ConfirmDevice is called directly, with the
    // settings file naming 64.
    CApplication shell;
    shell.SetSettingsFile(settings);
    gfx::DeviceCaps caps;
    const struct {
        uint32_t flags;
        gfx::Format back;
        // 80 is 64 plus the pure-device bit 16, so it is refused despite asking for hardware
        // processing. 32 is refused because the file allows 64. With 64 itself the back buffer
        // decides: the two formats with alpha bits pass, X8R8G8B8 and R5G6B5 do not.
        bool accepted;
    } kCases[] = {
        {64, gfx::Format::A8R8G8B8, true}, {64, gfx::Format::A1R5G5B5, true},  {64, gfx::Format::X8R8G8B8, false},
        {64, gfx::Format::R5G6B5, false},  {80, gfx::Format::A8R8G8B8, false}, {32, gfx::Format::A8R8G8B8, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(gfx::Succeeded(shell.ConfirmDevice(caps, c.flags, gfx::Format::X8R8G8B8, c.back)), c.accepted)
            << c.flags << " " << gfx::FormatName(c.back);
    }
}

TEST_F(ApplicationTest, FramesFollowTheRenderFlagsAndWaitOutALostDevice) {
    ASSERT_EQ(Make(-1), gfx::kOk);
    // A static local can be used in the callback without a capture. It keeps its value if the test
    // is run again in the same process, hence the separate reset.
    static int frames = 0;
    frames = 0;
    app->SetFrameCallback([](float) { ++frames; });
    IScene* scene = app->GetScene();
    // With no flags set a frame still succeeds, but neither the callback nor Present is reached.
    scene->SetRenderFlags(0);
    device->ClearCalls();
    Tick(0.02);
    ASSERT_EQ(app->RenderFrame(), gfx::kOk);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(device->CountCalls(CallKind::Present), 0u);
    scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd | sceneflags::FrameMove | sceneflags::Present);
    Tick(0.02);
    ASSERT_EQ(app->RenderFrame(), gfx::kOk);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(device->CountCalls(CallKind::Present), 1u);

    device->SetLost(true);
    Tick(0.02);
    ASSERT_EQ(app->RenderFrame(), gfx::kOk); // the present finds the device lost
    EXPECT_TRUE(app->DeviceLost());
    // Dropping the calls of the frame that found the loss lets the empty list below speak for the
    // three waiting frames alone.
    device->ClearCalls();
    for (int i = 0; i < 3; ++i) {
        Tick(0.02);
        EXPECT_EQ(app->RenderFrame(), gfx::kOk);
    }
    EXPECT_TRUE(device->Calls().empty()); // nothing drawn while lost
    device->SetLost(false);               // found again: reset before the next frame
    Tick(0.02);
    ASSERT_EQ(app->RenderFrame(), gfx::kOk);
    EXPECT_FALSE(app->DeviceLost());
    // The list was empty up to this frame, so the one Reset and the one Present both come from it:
    // the device is recovered and drawn to within a single RenderFrame.
    EXPECT_EQ(device->CountCalls(CallKind::Reset), 1u);
    EXPECT_EQ(device->CountCalls(CallKind::Present), 1u);
}

TEST_F(ApplicationTest, MinimisingPausesTheTimerAndRestoringResumesIt) {
    ASSERT_EQ(Make(-1), gfx::kOk);
    AppWindow w = app->GetWindow();
    EXPECT_FALSE(app->TimerStopped());
    app->HandleMessage(w, AppMessage::Size, sizekind::Minimized, 0);
    EXPECT_TRUE(app->TimerStopped());
    EXPECT_FALSE(app->Active());
    app->HandleMessage(w, AppMessage::Size, sizekind::Restored, 0);
    EXPECT_FALSE(app->TimerStopped());
    EXPECT_TRUE(app->Active());
    // Goes from minimised straight to maximised, with no Restored message between them; that alone
    // must resume the shell.
    app->HandleMessage(w, AppMessage::Size, sizekind::Minimized, 0);
    app->HandleMessage(w, AppMessage::Size, sizekind::Maximized, 0);
    EXPECT_TRUE(app->Active());
    EXPECT_EQ(CD3DApplication::PauseCount(), 0); // resumed once, not twice
    MinMaxInfo limits;
    // The message carries the address of the structure, which the handler fills in.
    app->HandleMessage(w, AppMessage::GetMinMaxInfo, 0, reinterpret_cast<MessageParam>(&limits));
    EXPECT_EQ(limits.minTrackWidth, 100);
    EXPECT_EQ(app->HandleMessage(w, AppMessage::PowerBroadcast, 0, 0), 1);
    EXPECT_EQ(app->HandleMessage(w, AppMessage::PowerBroadcast, 7, 0), 1);
    EXPECT_EQ(app->HandleMessage(w, AppMessage::PowerBroadcast, 4, 0), 0);
    // The exit command closes the window and ends the device objects.
    app->HandleMessage(w, AppMessage::Command, appcommand::Exit, 0);
    EXPECT_EQ(app->GetWindow(), nullptr);
    EXPECT_EQ(app->GetScene(), nullptr);
    // With the window gone, Run returns at once instead of waiting for events. The shell object
    // itself still exists and is released in TearDown.
    EXPECT_EQ(app->Run(), 0);
}

} // namespace
