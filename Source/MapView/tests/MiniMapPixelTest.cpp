// The minimap's canvas drawn on the OpenGL device and read back: the unexplored background, the
// sector grid over it and a star marker, with a picture of it written beside the other shots.
#include "MapViewTestSupport.h"

#include "MapView/MiniMap.h"

#include "Window/LayeredCanvas.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/TextureIO.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks rendered pixels rather than batches: the painters fill the minimap's canvas, the canvas
// is rendered once inside a scene, and its surface is copied to system memory and decoded so that
// a few chosen points can be compared. The fixture holds the device and the read-back, and the
// test sets up one explored sector among unexplored ones. With 450 pixels over 45 tiles, a tile is
// 10 pixels and a sector 150.
constexpr int32_t kPixelTestCanvas = 450;

class MiniMapPixelTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(mapviewtest::CreateOffscreenDevice(512, 512, device));
    }

    // The canvas's pixels as ARGB, and a PNG of them in the shots folder.
    std::vector<uint32_t> ReadMiniMapCanvas(LayeredCanvas& canvas, const std::string& shot) {
        gfx::Ref<gfx::Surface> target = gfx::Ref<gfx::Surface>::Adopt(canvas.GetSurface());
        std::vector<uint32_t> pixels;
        if (!target) {
            // ASSERT macros need a function that returns void, so a missing surface is reported
            // this way and an empty vector returned, on which the caller's size check stops.
            ADD_FAILURE() << "no canvas surface";
            return pixels;
        }
        gfx::Ref<gfx::Surface> copy;
        EXPECT_EQ(device->CreateOffscreenPlainSurface(target->Width(), target->Height(), gfx::Format::A8R8G8B8,
                                                      gfx::Pool::SystemMem, copy.Out()),
                  gfx::kOk);
        EXPECT_EQ(device->GetRenderTargetData(target.Get(), copy.Get()), gfx::kOk);
        // The picture is saved before any pixel is compared, so a failing comparison still leaves
        // it to look at.
        std::filesystem::create_directories(HALVANE_SHOTS_DIR);
        EXPECT_EQ(gfx::SaveSurfaceToFile(std::string(HALVANE_SHOTS_DIR) + "/" + shot + ".png",
                                         gfx::ImageFileFormat::Png, copy.Get(), nullptr),
                  gfx::kOk);
        pixels.resize(static_cast<size_t>(target->Width()) * target->Height());
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
        for (uint32_t y = 0; y < target->Height(); ++y) {
            // Source rows lie locked.pitch bytes apart, which may be more than width * 4, while
            // the result is packed without gaps; hence the two different row offsets.
            gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                           pixels.data() + static_cast<size_t>(y) * target->Width(), target->Width());
        }
        copy->UnlockRect();
        return pixels;
    }

    gfx::Ref<gfx::GlDevice> device;
};

TEST_F(MiniMapPixelTest, TheCanvasShowsFogGridAndAStar) {
    CSensorGrid& sensors = mapper->GetSensorGrid();
    for (int32_t y = 15; y < 30; ++y) {
        for (int32_t x = 15; x < 30; ++x) {
            sensors.SetCell(x, y, 0, 1);
        }
    }
    // The cells alone are not enough: without the sector's own mark the whole sector is filled,
    // whatever its tiles say.
    sensors.SetSectorExplored(1, 1, true);
    AddStar(0, 20, 20);

    CMiniMap minimap;
    ASSERT_TRUE(minimap.Create(device.Get(), kPixelTestCanvas, kPixelTestCanvas, galaxy->sectorsAcross,
                               galaxy->sectorsAcross, true, false));
    minimap.PaintUnexplored();
    minimap.DrawGrid();
    minimap.PaintStars();
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    ASSERT_EQ(minimap.GetCanvas()->Render(device.Get()), gfx::kOk);
    device->EndScene();

    const std::vector<uint32_t> pixels = ReadMiniMapCanvas(*minimap.GetCanvas(), "minimap-fog-grid-star");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kPixelTestCanvas * kPixelTestCanvas));
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * kPixelTestCanvas + x)]; };
    // Tile (20, 20) has its corner at x = 200 and y = 450 - 200 = 250.
    EXPECT_EQ(at(200, 250), kMiniMapStarColor);     // the star's disc at its tile corner
    EXPECT_EQ(at(60, 60), kMiniMapUnexploredColor); // an unexplored sector
    EXPECT_EQ(at(240, 200), 0xFF000000u);           // the explored sector, cleared
    // The edge between sector columns 0 and 1 lies at x = 150, and a thin line there may fill the
    // pixel on either side of it.
    EXPECT_TRUE(at(150, 60) == kMiniMapGridColor || at(149, 60) == kMiniMapGridColor); // a sector edge
}

} // namespace
