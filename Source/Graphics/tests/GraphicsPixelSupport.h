// Off-screen pixel tests of the map graphics: a 256 x 256 OpenGL device with a scene on it, a
// camera looking down at the map, and a PNG of each picture written for people to look at.
#pragma once

#include "GraphicsTestSupport.h"

#include "Rendra/Scene.h"
#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/tests/GlTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace graphicstest {

class MapPixelFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 256;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::GlDeviceParams params;
        params.present.backBufferWidth = kSize;
        params.present.backBufferHeight = kSize;
        params.present.backBufferFormat = gfx::Format::A8R8G8B8;
        params.hidden = true;
        params.debug = true;
        std::string error;
        ASSERT_EQ(gfx::GlDevice::Create(params, device.Out(), &error), gfx::kOk)
            << "The OpenGL device could not be created: " << error;
        scene = CreateScene(device.Get());
        ASSERT_NE(scene, nullptr);
        scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
        scene->SetClearColor(0xFF000000u);
        ICamera* camera = scene->GetCamera();
        // The camera takes its near and far planes from the viewport's depth range.
        camera->SetViewport({0, 0, kSize, kSize, 1.0f, 5000.0f});
    }

    void TearDown() override {
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
        if (device) {
            EXPECT_EQ(device->GlErrorCount(), 0u);
        }
    }

    // Eye and a point to look at; the camera's own smoothing is skipped.
    void LookAt(const gfx::Vec3& eye, const gfx::Vec3& at) {
        ICamera* camera = scene->GetCamera();
        camera->SetFreeView(true);
        camera->SetEyeAndDirection(eye, at - eye);
        camera->Update(0);
    }

    gfx::Vec2 Project(const gfx::Vec3& world) {
        gfx::Vec2 screen;
        scene->GetCamera()->Project(&screen, &world);
        return screen;
    }

    // One frame of the scene after the seconds given (none by default), as the picture drawn.
    std::vector<uint32_t> RenderPixels(float seconds = 0.0f) {
        EXPECT_EQ(scene->FrameMove(seconds), gfx::kOk);
        EXPECT_EQ(scene->Render(), gfx::kOk);
        gfx::Ref<gfx::Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        gfx::Ref<gfx::Surface> copy;
        EXPECT_EQ(
            device->CreateOffscreenPlainSurface(kSize, kSize, gfx::Format::A8R8G8B8, gfx::Pool::SystemMem, copy.Out()),
            gfx::kOk);
        EXPECT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        std::vector<uint32_t> pixels(kSize * kSize);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (uint32_t y = 0; y < kSize; ++y) {
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           pixels.data() + y * kSize, kSize);
        }
        copy->UnlockRect();
        return pixels;
    }

    uint32_t At(const std::vector<uint32_t>& pixels, const gfx::Vec2& p) {
        return pixels[static_cast<size_t>(p.y) * kSize + static_cast<size_t>(p.x)];
    }

    // Writes the picture as graphics-shots/NAME.png in the working folder.
    static void WriteShot(const std::vector<uint32_t>& pixels, const std::string& name) {
        gfx::ArgbImage image;
        image.width = kSize;
        image.height = kSize;
        image.pixels = pixels;
        std::vector<uint8_t> png;
        if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) != gfx::kOk) {
            return;
        }
        std::filesystem::create_directories("graphics-shots");
        std::ofstream("graphics-shots/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The content's own effect file (in its fx folder) entered under its name.
    void AddContentEffect(const std::string& file) {
        std::ifstream in(std::string(HALVANE_CONTENT_DIR "/Gfx/fx/") + file);
        ASSERT_TRUE(in) << "the shipped effect " << file;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), text.c_str(), file, effect.Out(), &errors), gfx::kOk)
            << errors;
        resources.manager->effects[file] = effect;
    }

    // Installed before the scene is made, so the scene looks textures up in it.
    graphicstest::ModelResInstall resources;
    gfx::Ref<gfx::GlDevice> device;
    IScene* scene = nullptr;
};

// Counts the pixels of a colour within a tolerance.
inline int CountNear(const std::vector<uint32_t>& pixels, uint32_t colour, int tolerance) {
    int n = 0;
    for (uint32_t p : pixels) {
        n += gfx::testing::NearColor(p, colour, tolerance) ? 1 : 0;
    }
    return n;
}

} // namespace graphicstest
