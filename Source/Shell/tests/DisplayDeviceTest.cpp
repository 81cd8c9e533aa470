// The game's own window and OpenGL device across a display mode change.
#include "ShellTestSupport.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Shell/DeviceReport.h"
#include "Shell/DisplayDevice.h"
#include "Shell/ShellState.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST_F(ShellTest, AModeChangeKeepsTheDeviceAndWhatWasLoadedOnIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SetDisplayMode(0, 320, 240), 0);
    gfx::Device* device = Shell().device.Get();
    ASSERT_NE(device, nullptr);
    ASSERT_NE(Shell().window, nullptr);
    gfx::Ref<gfx::Texture> picture;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, picture.Out()), gfx::kOk);

    // Textures, fonts and meshes in the caches were made on this device: it must stay.
    ASSERT_EQ(SetDisplayMode(0, 400, 300), 0);
    EXPECT_EQ(Shell().device.Get(), device);
    EXPECT_EQ(device->GetPresentParams().backBufferWidth, 400u);
    EXPECT_EQ(device->GetPresentParams().backBufferHeight, 300u);
    int width = 0, height = 0;
    SDL_GetWindowSize(Shell().window, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    gfx::Ref<gfx::Surface> back;
    ASSERT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
    EXPECT_EQ(back->Width(), 400u);

    // The texture made before the change still takes pixels and is drawn with.
    gfx::LockedRect locked;
    ASSERT_EQ(picture->LockRect(0, &locked, nullptr, 0), gfx::kOk);
    static_cast<uint32_t*>(locked.bits)[0] = 0xFFFF0000u;
    EXPECT_EQ(picture->UnlockRect(0), gfx::kOk);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    EXPECT_EQ(device->SetTexture(0, picture.Get()), gfx::kOk);
    EXPECT_EQ(device->EndScene(), gfx::kOk);
    EXPECT_EQ(device->Present(), gfx::kOk);
}

// A windowed game as wide, or as tall, as the desktop loses its caption and frame and goes to the
// desktop's top left corner; one smaller both ways keeps them.
TEST_F(ShellTest, AWindowAsWideOrAsTallAsTheDesktopGoesWithoutAFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SetDisplayMode(0, 320, 240), 0);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_GT(desktop.w, 320);
    ASSERT_GT(desktop.h, 240);
    struct Case {
        int32_t width, height;
        bool borderless;
    };
    for (const Case& c : {Case{desktop.w, 200, true}, Case{300, 200, false}, Case{300, desktop.h, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_EQ(SetDisplayMode(0, c.width, c.height), 0);
        EXPECT_EQ(Shell().windowBorderless, c.borderless);
        if (c.borderless) {
            int x = -1, y = -1;
            SDL_GetWindowPosition(Shell().window, &x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
    EXPECT_NE(m_log.Text().find("Border size reported as"), std::string::npos);
}

// A game started in full screen changes the display's mode to its own size, as a later change to
// full screen does: a window the desktop's size would stretch the picture away from the mouse.
TEST_F(ShellTest, FullScreenTakesTheGamesSizeAsTheDisplaysMode) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SetDisplayMode(1, 640, 480), 0);
    ASSERT_NE(Shell().window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(Shell().window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN);
    ASSERT_EQ(SetDisplayMode(0, 640, 480), 0);
    EXPECT_EQ(SDL_GetWindowFlags(Shell().window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    ASSERT_EQ(SetDisplayMode(1, 640, 480), 0);
    EXPECT_EQ(SDL_GetWindowFlags(Shell().window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN);
}

// Full screen presents once per vertical blank (the GL's swap interval 1); a window presents at
// once. A change of mode changes it both ways.
TEST_F(ShellTest, FullScreenWaitsForTheVerticalBlankAndAWindowDoesNot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Whether this GL lets the program choose at all: without it only the parameters can tell.
    const auto swapShown = [] { return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_SetSwapInterval(1) == 0; };
    struct Case {
        int32_t fullScreen;
        uint32_t interval;
    };
    for (const Case& c : {Case{1, 1u}, Case{0, 0u}, Case{1, 1u}}) {
        SCOPED_TRACE(c.fullScreen != 0 ? "full screen" : "windowed");
        ASSERT_EQ(SetDisplayMode(c.fullScreen, 640, 480), 0);
        ASSERT_NE(Shell().device.Get(), nullptr);
        EXPECT_EQ(Shell().device->GetPresentParams().presentInterval, c.interval);
        EXPECT_EQ(Shell().presentParams.presentInterval, c.interval);
    }
    ASSERT_EQ(SetDisplayMode(0, 640, 480), 0);
    const int windowed = SDL_GL_GetSwapInterval();
    ASSERT_EQ(SetDisplayMode(1, 640, 480), 0);
    const int fullScreen = SDL_GL_GetSwapInterval();
    if (swapShown()) {
        EXPECT_EQ(windowed, 0);
        EXPECT_EQ(fullScreen, 1);
    }
}

// The window carries the program's icon, the install folder's picture; a picture that cannot be
// read leaves the window without one (and the game goes on).
TEST_F(ShellTest, TheWindowCarriesTheProgramsIcon) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(HALVANE_CONTENT_DIR);
    ASSERT_EQ(SetDisplayMode(0, 320, 240), 0);
    ASSERT_NE(Shell().window, nullptr);
    EXPECT_TRUE(Shell().programIcon);
    EXPECT_FALSE(SetProgramIcon(Shell().window, "Gfx\\NoSuchIcon.png"));
    EXPECT_NE(m_log.Text().find("NoSuchIcon.png cannot be read"), std::string::npos);
    std::filesystem::current_path(previous);
}

// Without a colour cursor of its own (no screen), the game leaves its drawn cursor for the system
// one, which shows again, whatever the preferences asked for.
TEST_F(ShellTest, ADeviceWithoutAColourCursorShowsTheSystemCursorAgain) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SetDisplayMode(0, 320, 240), 0);
    Shell().switches.softwareCursor = 1;
    SDL_ShowCursor(SDL_DISABLE);
    ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_GE(CheckDeviceCaps(), 0);
    EXPECT_EQ(Shell().switches.softwareCursor, 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
