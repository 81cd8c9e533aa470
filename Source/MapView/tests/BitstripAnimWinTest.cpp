// The strip animation: frames advance once more than a frame's time has passed (10 frames a second
// with 40 and 50 millisecond ticks), wrap after the last, and the current frame is drawn over the
// window's rectangle on the OpenGL device.
#include "MapViewTestSupport.h"

#include "MapView/BitstripAnimWin.h"

#include "Window/WindowEvents.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/tests/GlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The device, the root window and the read-back image are all 256 pixels square, so a window
// coordinate can be used directly as a pixel index.
constexpr uint32_t kStripShotSize = 256;
// Opaque red, green, blue and white in ARGB order. They differ clearly from each other and from
// the black clear, so one pixel tells which frame was drawn, or that none was.
constexpr uint32_t kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// SetUp builds a strip file and a window to play it, but each test loads the strip itself with
// SetStrip. Tests then move time with Tick and look at the result through GetFrame or CentrePixel.
class BitstripAnimWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(mapviewtest::CreateOffscreenDevice(kStripShotSize, kStripShotSize, device));
        // Four 8 x 8 frames side by side.
        gfx::ArgbImage image;
        image.width = 32;
        image.height = 8;
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 32; ++x) {
                // Pixels are appended row by row, so x must be the inner loop. x / 8 picks the
                // frame: columns 0 to 7 give colour 0, columns 24 to 31 give colour 3.
                image.pixels.push_back(kFrameColours[x / 8]);
            }
        }
        std::vector<uint8_t> png;
        ASSERT_EQ(gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png), gfx::kOk);
        // One file per test and process: tests of this program may run side by side.
        stripPath = (std::filesystem::temp_directory_path() /
                     ("halvane-strip-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                        .string();
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before a test's SetStrip reads it.
        std::ofstream(stripPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        root = new classEditFieldWin(nullptr);
        root->SetSize(256, 256);
        root->Show();
        strip = new CBitstripAnimWin(root);
        strip->SetPosition(64, 64);
        strip->SetSize(128, 128);
        strip->Show();
    }
    void TearDown() override {
        // The child goes before the parent it was constructed with. Both pointers start as null,
        // so this also works when SetUp stopped before creating the windows.
        delete strip;
        delete root;
        std::filesystem::remove(stripPath);
    }
    // Sends the strip a tick event carrying the elapsed milliseconds and returns the handler's
    // answer.
    uint32_t Tick(uint32_t milliseconds) {
        return static_cast<uint32_t>(strip->OnEvent(nullptr, EventCode(0x8042), milliseconds, 0));
    }
    // Draws the strip alone, copies the back buffer to system memory and returns the pixel at
    // (128, 128). The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    uint32_t CentrePixel() {
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        strip->Render(device.Get(), nullptr);
        device->EndScene();
        gfx::Ref<gfx::Surface> back, copy;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kStripShotSize, kStripShotSize, gfx::Format::A8R8G8B8,
                                                      gfx::Pool::SystemMem, copy.Out()),
                  gfx::kOk);
        EXPECT_EQ(device->GetRenderTargetData(back.Get(), copy.Get()), gfx::kOk);
        gfx::ArgbImage image;
        image.width = image.height = kStripShotSize;
        image.pixels.resize(kStripShotSize * kStripShotSize);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (uint32_t y = 0; y < kStripShotSize; ++y) {
            // Rows are found by the surface's pitch, which may be larger than the row's pixel
            // bytes, and decoded into a tightly packed image.
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           image.pixels.data() + y * kStripShotSize, kStripShotSize);
        }
        copy->UnlockRect();
        mapviewtest::WritePixelsPng(image.pixels, image.width, image.height,
                                    "graphics-shots/strip-frame-" + std::to_string(strip->GetFrame()) + ".png");
        // The strip covers 64 to 191 both ways, so row 128, column 128 lies in its middle, away
        // from the edges.
        return image.pixels[128 * kStripShotSize + 128];
    }

    // Released with the fixture, after TearDown has deleted the windows that use it.
    gfx::Ref<gfx::GlDevice> device;
    std::string stripPath;
    classEditFieldWin* root = nullptr;
    CBitstripAnimWin* strip = nullptr;
};

TEST_F(BitstripAnimWinTest, FramesAdvanceOnceMoreThanAFramesTimeHasPassed) {
    ASSERT_EQ(strip->SetStrip(device.Get(), stripPath.c_str(), 10), gfx::kOk);
    EXPECT_EQ(strip->GetFrame(), 0);
    for (uint32_t tick : {40u, 50u}) {
        const int before = strip->GetFrame();
        EXPECT_EQ(Tick(tick), 0u);
        EXPECT_EQ(Tick(tick), 0u);
        EXPECT_EQ(strip->GetFrame(), before) << tick; // 80, or exactly 100: not yet
        Tick(tick);
        EXPECT_EQ(strip->GetFrame(), before + 1) << tick; // 120 or 150
        // The excess of 20 or 50 milliseconds is dropped, not carried over, so the next round
        // starts counting from zero.
        EXPECT_EQ(strip->GetAccumulated(), 0.0f);
    }
    // Frame 2, then 3, then round to 0.
    Tick(101);
    // The counter was at zero, so a single tick of 101 passes the 100 millisecond frame time by
    // itself.
    EXPECT_EQ(strip->GetFrame(), 3);
    Tick(101);
    EXPECT_EQ(strip->GetFrame(), 0);
    EXPECT_EQ(strip->OnEvent(nullptr, EventCode(0x8006), 0, 0), 1);
    EXPECT_EQ(strip->OnEvent(nullptr, EventCode(0x8020), 0, 0), 0);
}

TEST_F(BitstripAnimWinTest, TheCurrentFrameIsDrawnOverTheWindow) {
    ASSERT_EQ(strip->SetStrip(device.Get(), stripPath.c_str(), 10), gfx::kOk);
    EXPECT_TRUE(gfx::testing::NearColor(CentrePixel(), kFrameColours[0], 4));
    Tick(101);
    EXPECT_TRUE(gfx::testing::NearColor(CentrePixel(), kFrameColours[1], 4));
    // A device loss and reset keep the frame.
    strip->OnLostDevice();
    // Only the window's two handlers run; the device is not reset and SetStrip is not called
    // again, so the strip must be drawable from what it kept.
    strip->OnResetDevice();
    EXPECT_EQ(strip->GetFrame(), 1);
    // The streamed CentrePixel runs only if the check fails, and then draws the window a second
    // time.
    EXPECT_TRUE(gfx::testing::NearColor(CentrePixel(), kFrameColours[1], 4)) << std::hex << CentrePixel();
}

} // namespace
