// What the window library's benchmarks share: an off-screen OpenGL device of a screen's size and
// application hooks that hand the library that device and a font manager.
#pragma once

#include "Window/AppHooks.h"

#include "Platform/Gfx/GlDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace windowbench {

// Lets the window benchmarks run without a visible window. The variable exists for its
// initializer, which selects SDL's offscreen video driver during static initialization, ahead of
// the calls to MakeDevice; the final 0 keeps a driver already set in the environment. MakeDevice
// then creates a hidden device, and BenchHooks answers the library's questions with fixed values
// of the same screen size.
inline const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);
constexpr uint32_t kWidth = 1024, kHeight = 768;

// A failure is only printed here, so callers must test the returned Ref before they use it.
inline gfx::Ref<gfx::GlDevice> MakeDevice() {
    gfx::GlDeviceParams p;
    p.present.backBufferWidth = kWidth;
    p.present.backBufferHeight = kHeight;
    p.hidden = true;
    gfx::Ref<gfx::GlDevice> device;
    std::string error;
    if (gfx::GlDevice::Create(p, device.Out(), &error) != gfx::kOk) {
        fprintf(stderr, "The OpenGL device could not be created: %s\n", error.c_str());
    }
    return device;
}

class BenchHooks : public ITavarinAppHooks {
public:
    std::string GetAppName() override { return "bench"; }
    std::string GetStartDirectory() override { return "."; }
    SDL_Window* GetMainWindow() override { return nullptr; }
    int32_t IsFullscreen() override { return 0; }
    int32_t IsAppActive() override { return 1; }
    int32_t IsDebugMode() override { return 0; }
    ScreenSize GetScreenSize() override { return {kWidth, kHeight}; }
    gfx::Format GetBackBufferFormat() override { return gfx::Format::X8R8G8B8; }
    uint16_t GetScreenWidth() override { return kWidth; }
    uint16_t GetScreenHeight() override { return kHeight; }
    uint32_t GetSampleRate() override { return 44100; }
    IZipPackageManager* GetPackageFileSystem() override { return nullptr; }
    int32_t ChangeDisplayMode(uint8_t, int32_t, int32_t) override { return 1; }
    void GetMousePosition(int16_t* x, int16_t* y) override { *x = *y = 0; }
    int16_t GetWheelDelta() override { return 0; }
    uint16_t GetMouseKeyState() override { return 0; }
    gfx::Device* GetDevice() override { return device; }
    FontManager* GetFontManager() override { return fonts; }
    uint32_t GetMultisampleType() override { return 0; }
    uint32_t GetMultisampleQuality() override { return 0; }
    // Both pointers are borrowed. Each benchmark sets them before installing the hooks and keeps
    // their targets alive until it calls SetAppHooks(nullptr); fonts stays null where the
    // benchmark sets no font manager.
    gfx::Device* device = nullptr;
    FontManager* fonts = nullptr;
};

} // namespace windowbench
