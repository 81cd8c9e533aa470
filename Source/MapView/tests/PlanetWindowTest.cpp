// The planet surface window headless on the OpenGL device: a synthetic 8 x 4 surface laid out and
// fitted to the window, its tiles drawn with their generated colours, mouse clicks at projected
// tile centres (through the input translator and the routing) reported as tiles (column offset,
// mirror, boundaries), overlays and the cursor, the tile highlights, and a later surface of
// another size.
#include "MapViewTestSupport.h"

#include "MapView/Planet3DWindow.h"

#include "Graphics/OverlayGraphic.h"
#include "Graphics/PlanetTerrainGraphic.h"
#include "Graphics/tests/GraphicsPixelSupport.h"

#include "Galaxy/HeightField.h"
#include "Planets/PlanetSurface.h"

#include "Foundation/CoreRefCount.h"

#include "Rendra/Camera.h"

#include "Window/EventRouting.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/WindowEvents.h"

#include <vector>

namespace {

using gfx::testing::NearColor;

// The parent on the desktop: records the tile events the window sends, and the mouse events that
// the window left to it.
class TileEventParent : public classEditFieldWin {
public:
    TileEventParent() : classEditFieldWin(GetDesktopWindow()) { SetName("PlanetScreen"); }
    struct Seen {
        uint32_t code;
        int32_t column, row;
    };
    int32_t OnEvent(MWin*, uint32_t code, EventParam p1, EventParam p2) override {
        const uint32_t kind = EventKind(code);
        if (kind == kPlanetTileClicked || kind == kPlanetTileDoubleClicked || IsPositionalKind(kind)) {
            seen.push_back({code, static_cast<int16_t>(p1), static_cast<int16_t>(p2)});
        }
        return 1;
    }
    std::vector<Seen> seen;
};

class PlanetWindowTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        ResetEventRouting();
        GetDesktopWindow()->SetPosition(0, 0);
        GetDesktopWindow()->SetSize(kSize, kSize);
        ClearTerrainColorSchemes();
        surface = MakeSurface(8, 4, 3);
        parent = new TileEventParent();
        parent->SetSize(256, 256);
        window = new CPlanet3DWindow(parent, device.Get());
        window->SetPosition(0, 64);
        window->SetSize(256, 128);
        parent->Show();
        window->Show();
    }
    void TearDown() override {
        delete window;
        delete parent;
        ResetEventRouting();
        MapPixelFixture::TearDown();
    }
    static CoreRef<CPlanetSurface> MakeSurface(int32_t columns, int32_t rows, uint32_t seed) {
        CoreRef<CPlanetSurface> made(new CPlanetSurface());
        made->SetRandomSeed(seed);
        made->Initialize(nullptr, columns, rows, kSurfaceSamplesPerTile);
        IHeightField* field = made->GetHeightField();
        // Each tile column one band of the default ramp, so neighbouring tiles differ.
        const float heights[8] = {0.1f, 0.3f, 0.47f, 0.52f, 0.57f, 0.62f, 0.75f, 0.85f};
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                const int32_t tx = std::min(x * columns / field->GetWidth(), columns - 1);
                field->SetValue(x, y, heights[tx % 8]);
            }
        }
        for (int32_t x = 0; x < columns; ++x) {
            for (int32_t y = 0; y < rows; ++y) {
                made->SetTerrain(x, y, kTerrainUsable);
            }
        }
        return made;
    }
    std::vector<uint32_t> RenderWindow() {
        device->Clear(0, nullptr, gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        EXPECT_EQ(window->Render(device.Get(), nullptr), gfx::kOk);
        device->EndScene();
        gfx::Ref<gfx::Surface> back, copy;
        EXPECT_EQ(device->GetBackBuffer(0, back.Out()), gfx::kOk);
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
    // The screen point of a displayed tile's centre.
    gfx::Vec2 TileCentreOnScreen(PlanetTileRef shown) {
        const auto unit = static_cast<float>(window->GetTileSize() * 32);
        gfx::Vec3 world((static_cast<float>(shown.column) + 0.5f) * unit, 0,
                        (static_cast<float>(shown.row) + 0.5f) * unit);
        gfx::Vec2 screen;
        window->GetCamera()->Project(&screen, &world);
        return screen;
    }
    // A player's click, or double click, at a point of the screen.
    void Click(gfx::Vec2 screen, bool twice = false) {
        const auto x = static_cast<int32_t>(screen.x), y = static_cast<int32_t>(screen.y);
        twice ? DoubleClickAt(x, y) : ClickAt(x, y);
    }

    CoreRef<CPlanetSurface> surface;
    TileEventParent* parent = nullptr;
    CPlanet3DWindow* window = nullptr;
};

TEST_F(PlanetWindowTest, TheSurfaceFillsTheWindowAndClicksReportTheirTiles) {
    window->SetSurface(surface.Get());
    const int32_t* rect = window->GetMapRect();
    EXPECT_LE(std::abs(256 - std::abs(rect[2] - rect[0])), 2) << rect[0] << " " << rect[2];
    ASSERT_NE(window->GetTileGraphic({7, 3}), nullptr);
    EXPECT_EQ(window->GetTileGraphic({8, 0}), nullptr);

    std::vector<uint32_t> px = RenderWindow();
    WriteShot(px, "planet-window");
    // Each tile shows its own colours: the middle texel of tiles in the inner rows.
    for (int32_t x = 0; x < 8; ++x) {
        auto* tile = new CPlanetTerrainGraphic();
        tile->AddRef();
        tile->SetLayout(kSurfaceSamplesPerTile, kSurfaceSamplesPerTile, 32);
        std::vector<uint16_t> texels;
        ASSERT_TRUE(tile->GenerateTileTexels(surface.Get(), 8, 4, x, 1, "", texels));
        tile->Release();
        uint32_t expected = 0;
        gfx::DecodeRow(gfx::Format::R5G6B5, reinterpret_cast<const uint8_t*>(&texels[16 * 32 + 16]), &expected, 1);
        gfx::Vec2 at = TileCentreOnScreen({x, 1});
        EXPECT_TRUE(NearColor(At(px, at), expected, 12)) << x << ": " << std::hex << At(px, at) << " vs " << expected;
    }

    struct Case {
        int32_t offset;
        bool mirrored;
    };
    for (const Case& c : {Case{0, false}, Case{-3, false}, Case{2, true}}) {
        surface->SetTerrainTileOffset(c.offset);
        surface->SetFlipHorizontal(c.mirrored);
        window->SetSurface(surface.Get());
        for (int32_t x = 0; x < 8; ++x) {
            for (int32_t y = 0; y < 4; ++y) {
                parent->seen.clear();
                const PlanetTileRef shown = window->DisplayedPosition({x, y});
                // A double click is a click, the double click and the click of its second release.
                const bool twice = x % 2 != 0;
                Click(TileCentreOnScreen(shown), twice);
                const std::vector<uint32_t> expected =
                    twice ? std::vector<uint32_t>{kPlanetTileClicked, kPlanetTileDoubleClicked, kPlanetTileClicked}
                          : std::vector<uint32_t>{kPlanetTileClicked};
                ASSERT_EQ(parent->seen.size(), expected.size()) << x << "," << y;
                for (size_t i = 0; i < expected.size(); ++i) {
                    EXPECT_EQ(parent->seen[i].code, EventCode(expected[i]));
                    EXPECT_EQ(parent->seen[i].column, x) << c.offset << " " << c.mirrored;
                    EXPECT_EQ(parent->seen[i].row, y);
                }
            }
        }
    }
    // On the map's boundary lines (the map fills the window): nothing, still taken (the parent sees
    // no mouse event).
    parent->seen.clear();
    Click({static_cast<float>(rect[0]), static_cast<float>((rect[1] + rect[3]) / 2)});
    Click({static_cast<float>((rect[0] + rect[2]) / 2), static_cast<float>(std::max(rect[1], rect[3]))});
    EXPECT_TRUE(parent->seen.empty());
}

TEST_F(PlanetWindowTest, OverlaysCursorTicksAndALargerSurface) {
    resources.AddSolidTexture(device.Get(), "MapOverlay_Cursor.png", 0xFFFFFFFFu);
    resources.AddSolidTexture(device.Get(), "Farm.png", 0xFFFF8000u);
    window->SetSurface(surface.Get());
    ASSERT_NE(window->GetCursor(), nullptr);
    EXPECT_TRUE(window->MoveCursorToTile({2, 1}));
    EXPECT_FALSE(window->MoveCursorToTile({8, 1}));
    window->SetCursorVisible(true);
    EXPECT_FALSE(window->GetCursor()->IsHidden());
    // A tick pulses the cursor.
    const int32_t alpha = window->GetCursor()->GetAlpha();
    window->OnEvent(nullptr, EventCode(0x8042), 100, 0);
    EXPECT_NE(window->GetCursor()->GetAlpha(), alpha);

    // With overlays off a newly visible overlay waits for them to be shown.
    COverlayGraphic* overlay = window->GetOverlay({1, 1});
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsHidden());
    window->ShowTileOverlays(false);
    window->SetTileOverlayVisible({1, 1}, true);
    EXPECT_TRUE(overlay->IsHidden());
    window->ShowTileOverlays(true);
    EXPECT_FALSE(overlay->IsHidden());
    window->SetTileOverlay({1, 1}, 140, 255, 255, 255, "Farm.png");
    EXPECT_EQ(overlay->GetColor() >> 24, 140u);
    std::vector<uint32_t> px = RenderWindow();
    WriteShot(px, "planet-window-overlay-cursor");
    // The orange picture at 140/255 over the tile, and the white cursor over its own tile.
    const uint32_t overlaid = At(px, TileCentreOnScreen(window->DisplayedPosition({1, 1})));
    EXPECT_GT((overlaid >> 16) & 0xFF, 0x80u) << std::hex << overlaid;
    const uint32_t cursorPixel = At(px, TileCentreOnScreen(window->DisplayedPosition({2, 1})));
    EXPECT_GT(cursorPixel & 0xFF, 0x80u) << std::hex << cursorPixel;

    // A surface with more columns and rows builds a grid of its size.
    CoreRef<CPlanetSurface> larger = MakeSurface(12, 6, 9);
    window->SetSurface(larger.Get());
    EXPECT_NE(window->GetTileGraphic({11, 5}), nullptr);
    EXPECT_NE(window->GetOverlay({11, 5}), nullptr);
    px = RenderWindow();
    WriteShot(px, "planet-window-larger-surface");
    parent->seen.clear();
    Click(TileCentreOnScreen(window->DisplayedPosition({11, 5})));
    ASSERT_EQ(parent->seen.size(), 1u);
    EXPECT_EQ(parent->seen[0].column, 11);
    EXPECT_EQ(parent->seen[0].row, 5);
}

TEST_F(PlanetWindowTest, HighlightsAreDrawnKeptThroughRefreshesAndHiddenOnTilesNotOffered) {
    resources.AddSolidTexture(device.Get(), "GreenHighlight.png", 0xFF00FF00u);
    window->SetSurface(surface.Get());
    const std::vector<uint32_t> plain = RenderWindow();
    const auto shown = [&](const std::vector<uint32_t>& px, PlanetTileRef tile) {
        return At(px, TileCentreOnScreen(window->DisplayedPosition(tile)));
    };
    // As the colony screen names the picture: in the game's terrain folder.
    const char* picture = ".\\gfx\\Terrain\\GreenHighlight.png";
    window->SetTileHighlight({3, 2}, picture, 0xFFFFFFFFu);
    window->SetTileEnabled({3, 2}, true);
    window->SetTileHighlight({4, 2}, picture, 0xFFFFFFFFu);
    window->SetTileEnabled({4, 2}, false);
    EXPECT_TRUE(window->IsTileEnabled({3, 2}));
    EXPECT_FALSE(window->IsTileEnabled({4, 2}));
    // The surface shown again refreshes every overlay: the highlights stay.
    window->SetSurface(surface.Get());
    std::vector<uint32_t> px = RenderWindow();
    WriteShot(px, "planet-window-highlights");
    const uint32_t lit = shown(px, {3, 2});
    EXPECT_GT((lit >> 8) & 0xFF, 0xC0u) << std::hex << lit;
    EXPECT_LT((lit >> 16) & 0xFF, 0x40u) << std::hex << lit;
    EXPECT_TRUE(NearColor(shown(px, {4, 2}), shown(plain, {4, 2}), 8)) << "a tile not offered shows no highlight";

    // Cleared, the tile shows its terrain again, also after a refresh.
    window->ClearTileHighlight({3, 2});
    EXPECT_FALSE(window->HasTileHighlight({3, 2}));
    window->UpdateAllTileOverlays();
    px = RenderWindow();
    EXPECT_TRUE(NearColor(shown(px, {3, 2}), shown(plain, {3, 2}), 8)) << std::hex << shown(px, {3, 2});
    // Outside the grid nothing happens.
    window->SetTileHighlight({8, 0}, picture, 0xFFFFFFFFu);
    EXPECT_FALSE(window->HasTileHighlight({8, 0}));
}

TEST_F(PlanetWindowTest, AFitThatCannotBeReachedStopsAfter101Rounds) {
    window->SetSurface(surface.Get());
    // Distances held where the surface is far too small for the window.
    window->GetCamera()->SetDistanceLimits(40000, 40001);
    EXPECT_EQ(window->FitCameraToSurface(), 101);
    window->GetCamera()->SetDistanceLimits(1000, 50000);
    EXPECT_LT(window->FitCameraToSurface(), 101);
}

TEST_F(PlanetWindowTest, TheTiltedWindowDrawsTheSurfaceIntoItsPicture) {
    auto* tilted = new CTiltedPlanet3DWindow(parent, device.Get());
    tilted->SetPosition(0, 0);
    tilted->SetSize(256, 256);
    tilted->Show();
    EXPECT_EQ(tilted->GetTexture(), nullptr);
    tilted->SetSurface(surface.Get());
    ASSERT_NE(tilted->GetTileGraphic({0, 0}), nullptr);
    EXPECT_TRUE(tilted->GetTileGraphic({0, 0})->IsThickBorder());
    ASSERT_EQ(tilted->RenderToTexture(device.Get()), gfx::kOk);
    gfx::Texture* picture = tilted->GetTexture();
    ASSERT_NE(picture, nullptr);
    gfx::Ref<gfx::Surface> level, copy;
    ASSERT_EQ(picture->GetSurfaceLevel(0, level.Out()), gfx::kOk);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(CTiltedPlanet3DWindow::kPictureWidth,
                                                  CTiltedPlanet3DWindow::kPictureHeight, gfx::Format::A8R8G8B8,
                                                  gfx::Pool::SystemMem, copy.Out()),
              gfx::kOk);
    ASSERT_EQ(device->GetRenderTargetData(level.Get(), copy.Get()), gfx::kOk);
    gfx::ArgbImage image;
    image.width = CTiltedPlanet3DWindow::kPictureWidth;
    image.height = CTiltedPlanet3DWindow::kPictureHeight;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    gfx::LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, gfx::lock::ReadOnly), gfx::kOk);
    for (uint32_t y = 0; y < image.height; ++y) {
        gfx::DecodeRow(gfx::Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                       image.pixels.data() + static_cast<size_t>(y) * image.width, image.width);
    }
    copy->UnlockRect();
    picture->Release();
    mapviewtest::WritePixelsPng(image.pixels, image.width, image.height,
                                "graphics-shots/planet-window-tilted-picture.png");
    int drawn = 0;
    for (uint32_t p : image.pixels) {
        drawn += (p & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, static_cast<int>(image.pixels.size() / 4));
    delete tilted;
}

} // namespace
