// The fixture of the content tests: the off-screen OpenGL device at a screen size, the window
// library's hooks on it, the shipped fonts installed through their slots, the content folder as
// the working folder (screens name their packages relative to it), and screenshots into the
// build folder.
#pragma once

#include "WindowTestSupport.h"

#include "Window/RenderStateStack.h"
#include "Window/TextureCache.h"
#include "Window/ToolTipWin.h"

#include "Rendra/ResManager.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/TextureIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline std::string ContentDir() {
    return HALVANE_CONTENT_DIR;
}

class ContentScreenFixture : public ::testing::Test {
protected:
    void Open(uint32_t width, uint32_t height) {
        // Cached pictures belong to the device that loaded them; each test makes its own device.
        ClearTextureCache();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::GlDeviceParams params;
        params.present.backBufferWidth = width;
        params.present.backBufferHeight = height;
        params.present.backBufferFormat = gfx::Format::A8R8G8B8;
        params.hidden = true;
        params.debug = true;
        std::string error;
        ASSERT_EQ(gfx::GlDevice::Create(params, device.Out(), &error), gfx::kOk) << error;
        ASSERT_TRUE(CreateZipPackageManager(&packages));
        scope.hooks.device = device.Get();
        scope.hooks.fonts = &fonts;
        scope.hooks.packages = packages;
        scope.hooks.debugMode = 1; // the parser then also reports tiling caps out of bounds
        scope.hooks.screenWidth = static_cast<int32_t>(width);
        scope.hooks.screenHeight = static_cast<int32_t>(height);
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(ContentDir());
        // The files the game installs at start; their slots give the shipped fonts.
        for (const char* file : {"fonts/ARLRDBD.TTF", "fonts/BankGthd.ttf"}) {
            std::string family;
            ASSERT_TRUE(fonts.AddFont(file, &family)) << file;
        }
    }
    void TearDown() override {
        SetToolTipTable(nullptr);
        ClearTextureCache();
        // The process-wide resource manager (made by the first scene) caches effects, textures and
        // meshes of the device that loaded them; the next test opens its own device, so the cache
        // goes with this one while it is still alive.
        rendra::SetGlobalResourceManager(nullptr);
        if (!previousFolder.empty()) {
            std::filesystem::current_path(previousFolder);
        }
        scope.hooks.packages = nullptr;
        if (packages != nullptr) {
            packages->Release();
        }
    }
    // A window made on the desktop with its sprite on the test's device; DropWindow takes it off the
    // desktop again (nothing when it is gone already).
    template <class Window> void MakeOnDesktop(std::unique_ptr<Window>& window) {
        window = std::make_unique<Window>(GetDesktopWindow());
        ASSERT_EQ(window->CreateSprite(device.Get()), gfx::kOk);
    }
    template <class Window> static void DropWindow(std::unique_ptr<Window>& window) {
        if (window) {
            GetDesktopWindow()->RemoveChild(window.get());
            window.reset();
        }
    }
    // The last frame drawn, copied into a surface the test can read.
    gfx::Ref<gfx::Surface> CopyBackBuffer() {
        gfx::Ref<gfx::Surface> back, copy;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        if (!back) {
            return copy;
        }
        EXPECT_EQ(device->CreateOffscreenPlainSurface(back->Width(), back->Height(), gfx::Format::A8R8G8B8,
                                                      gfx::Pool::SystemMem, copy.Out()),
                  gfx::kOk);
        EXPECT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        return copy;
    }
    // The last frame drawn as A8R8G8B8 pixels, row after row; its width goes to width when given.
    std::vector<uint32_t> ReadBackBuffer(uint32_t* width = nullptr) {
        gfx::Ref<gfx::Surface> copy = CopyBackBuffer();
        if (!copy) {
            return {};
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(copy->Width()) * copy->Height());
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (uint32_t y = 0; y < copy->Height(); ++y) {
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           pixels.data() + static_cast<size_t>(y) * copy->Width(), copy->Width());
        }
        copy->UnlockRect();
        if (width != nullptr) {
            *width = copy->Width();
        }
        return pixels;
    }
    // Draws a window on a dark ground and writes the back buffer as a PNG into the build folder.
    void WriteShot(MWin& window, const std::string& name) {
        device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        SetInterfaceDrawingStates(device.Get());
        window.Render(device.Get(), &fonts);
        ASSERT_EQ(device->EndScene(), gfx::kOk);
        EXPECT_EQ(device->GlErrorCount(), 0u);
        gfx::Ref<gfx::Surface> copy = CopyBackBuffer();
        ASSERT_TRUE(copy);
        const std::string folder = std::string(HALVANE_SHOTS_DIR);
        std::filesystem::create_directories(folder);
        EXPECT_EQ(gfx::SaveSurfaceToFile(folder + "/" + name, gfx::ImageFileFormat::Png, copy.Get(), nullptr), gfx::kOk)
            << folder << "/" << name;
    }

    // The back buffer as the last drawing left it: A8R8G8B8 values row by row.
    struct BackBufferPixels {
        uint32_t width = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    BackBufferPixels ReadShotPixels() {
        BackBufferPixels read;
        read.pixels = ReadBackBuffer(&read.width);
        if (read.pixels.empty()) {
            ADD_FAILURE() << "the back buffer cannot be read";
        }
        return read;
    }

    HooksScope scope;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    IZipPackageManager* packages = nullptr;
    std::filesystem::path previousFolder;
};
