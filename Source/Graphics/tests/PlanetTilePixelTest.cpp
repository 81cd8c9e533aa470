// A planet surface of 8 x 4 tiles drawn the way the planet window lays it out, off-screen on the
// OpenGL device: each tile shows its own generated colours at its displayed place, with a column
// offset (negative too) and mirrored, and the thin border outlines the tile grid.
#include "GraphicsPixelSupport.h"

#include "Graphics/PlanetTerrainGraphic.h"

#include "Galaxy/HeightField.h"
#include "Planets/PlanetSurface.h"

#include "Foundation/CoreRefCount.h"

namespace {

using gfx::testing::NearColor;

constexpr int32_t kTilesAcross = 8, kTilesDown = 4, kTexels = 32;

class PlanetTilePixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        ClearTerrainColorSchemes();
        surface = CoreRef<CPlanetSurface>(new CPlanetSurface());
        surface->SetRandomSeed(5);
        surface->Initialize(nullptr, kTilesAcross, kTilesDown, kTexels);
        IHeightField* field = surface->GetHeightField();
        ASSERT_NE(field, nullptr);
        // Each tile one height, stepping through the default ramp's bands.
        const float heights[kTilesAcross] = {0.1f, 0.3f, 0.47f, 0.52f, 0.57f, 0.62f, 0.75f, 0.85f};
        const int32_t across = field->GetWidth() / kTilesAcross, down = field->GetHeight() / kTilesDown;
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                const int32_t tx = std::min(x / across, kTilesAcross - 1), ty = std::min(y / down, kTilesDown - 1);
                field->SetValue(x, y, heights[(tx + ty) % kTilesAcross]);
            }
        }
        for (int32_t x = 0; x < kTilesAcross; ++x) {
            for (int32_t y = 0; y < kTilesDown; ++y) {
                surface->SetTerrain(x, y, kTerrainUsable);
            }
        }
        // The surface lies from (0, 0) to (256, 128): one world unit a texel.
        LookAt({128, 300, 63}, {128, 0, 64});
    }
    void TearDown() override {
        for (CPlanetTerrainGraphic* tile : tiles) {
            tile->Release();
        }
        MapPixelFixture::TearDown();
    }
    void BuildTiles() {
        for (CPlanetTerrainGraphic* tile : tiles) {
            scene->GetRoot()->RemoveChild(tile);
            tile->Release();
        }
        tiles.clear();
        for (int32_t x = 0; x < kTilesAcross; ++x) {
            for (int32_t y = 0; y < kTilesDown; ++y) {
                auto* tile = new CPlanetTerrainGraphic();
                tile->AddRef();
                tile->SetLayout(kTexels, kTexels, 1);
                ASSERT_EQ(tile->Init(device.Get(), surface.Get(), kTilesAcross, kTilesDown, x, y, ""), gfx::kOk);
                tile->SetBorderShown(false);
                scene->AddNode(tile);
                tiles.push_back(tile);
            }
        }
    }
    // The CPU colour of a tile's middle texel, as ARGB.
    uint32_t TileColour(int32_t x, int32_t y) {
        auto* tile = new CPlanetTerrainGraphic();
        tile->AddRef();
        tile->SetLayout(kTexels, kTexels, 1);
        std::vector<uint16_t> texels;
        EXPECT_TRUE(tile->GenerateTileTexels(surface.Get(), kTilesAcross, kTilesDown, x, y, "", texels));
        tile->Release();
        uint32_t argb = 0;
        gfx::DecodeRow(gfx::Format::R5G6B5, reinterpret_cast<const uint8_t*>(&texels[16 * kTexels + 16]), &argb, 1);
        return argb;
    }
    // The screen pixel at the middle of a displayed column and row.
    uint32_t ShownAt(const std::vector<uint32_t>& px, int32_t column, int32_t row) {
        return At(px, Project({static_cast<float>(column * kTexels + 16), 0, static_cast<float>(row * kTexels + 16)}));
    }

    CoreRef<CPlanetSurface> surface;
    std::vector<CPlanetTerrainGraphic*> tiles;
};

TEST_F(PlanetTilePixelTest, EachTileShowsItsColoursAtItsDisplayedPlace) {
    struct Case {
        int32_t offset;
        bool mirrored;
        const char* shot;
    };
    const Case cases[] = {
        {0, false, "planet-tiles"}, {-3, false, "planet-tiles-offset"}, {2, true, "planet-tiles-mirrored"}};
    for (const Case& c : cases) {
        surface->SetTerrainTileOffset(c.offset);
        surface->SetFlipHorizontal(c.mirrored);
        BuildTiles();
        std::vector<uint32_t> px = RenderPixels();
        WriteShot(px, c.shot);
        for (int32_t x = 0; x < kTilesAcross; ++x) {
            const int32_t column =
                c.mirrored ? ((kTilesAcross + c.offset - x - 1) % kTilesAcross + kTilesAcross) % kTilesAcross
                           : ((x + c.offset) % kTilesAcross + kTilesAcross) % kTilesAcross;
            for (int32_t y = 0; y < kTilesDown; ++y) {
                EXPECT_EQ(tiles[static_cast<size_t>(x * kTilesDown + y)]->GetDisplayedColumn(), column);
                // The polar rows whiten across the tile: the middle pixel and texel may part there.
                if (y == 0 || y == kTilesDown - 1) {
                    continue;
                }
                uint32_t shown = ShownAt(px, column, y), expected = TileColour(x, y);
                EXPECT_TRUE(NearColor(shown, expected, 12))
                    << c.shot << " tile " << x << "," << y << ": " << std::hex << shown << " vs " << expected;
            }
        }
    }
    // The thin border: the grid lines between the tiles.
    for (CPlanetTerrainGraphic* tile : tiles) {
        tile->SetBorderShown(true);
    }
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "planet-tiles-grid");
    // 7 lines across and 3 down (with the outline) of about 128 and 256 pixels.
    EXPECT_GT(graphicstest::CountNear(px, 0xFF808000u, 24), 7 * 100 + 3 * 200);
    // A device loss and reset keep the tiles drawing the same picture.
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

} // namespace
