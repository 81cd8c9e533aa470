// The game's own window and OpenGL device across a display mode change.
#include "ShellTestSupport.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Texture.h"
#include "Shell/DeviceReport.h"
#include "Shell/DisplayDevice.h"
#include "Shell/ShellState.h"

#include <SDL.h>

#include <cstdlib>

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
