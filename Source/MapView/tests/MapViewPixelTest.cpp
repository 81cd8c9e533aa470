// The map view drawn off-screen on the OpenGL device: a planet made through the graphics factory on
// its tile, its selection marker under it, probed at their projected points, and a screenshot; the
// sky kept as a picture while the eye pans or zooms, and drawn with the scene while it turns.
#include "MapViewTestSupport.h"

#include "Galaxy/Planet.h"
#include "Graphics/Starbox.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/TextureIO.h"
#include "Platform/Gfx/tests/GlTestSupport.h"
#include "Rendra/ParticleEmitter.h"
#include "TestSupport/SmallGalaxy.h"
#include "Window/InputTranslator.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class MapViewPixelTest : public mapviewtest::MapViewTest {
protected:
    void MakeDevice() override {
        // The sky is scattered from the graphics stream as the view is made: the same sky whatever
        // the tests before drew (some of its nebulae fall outside the picture for other draws).
        GraphicsRandom().Seed(1);
        ASSERT_NO_FATAL_FAILURE(mapviewtest::CreateOffscreenDevice(kWidth, kHeight, glDevice));
        device = glDevice.Get();
    }

    std::vector<uint32_t> Draw() { return mapviewtest::DrawViewPixels(*glDevice.Get(), *view, kWidth, kHeight); }

    uint32_t At(const std::vector<uint32_t>& pixels, float mapX, float mapY) {
        gfx::Vec3 world{mapX, 0.0f, mapY};
        gfx::Vec2 screen;
        view->GetCamera()->Project(&screen, &world);
        return pixels[static_cast<size_t>(screen.y) * kWidth + static_cast<size_t>(screen.x)];
    }

    static void WriteShot(const std::vector<uint32_t>& pixels, const std::string& name) {
        mapviewtest::WritePixelsPng(pixels, kWidth, kHeight, "mapview-shots/" + name + ".png");
    }

    gfx::Ref<gfx::GlDevice> glDevice;
};

TEST_F(MapViewPixelTest, AnOwnPlanetIsDrawnOnItsTileWithItsMarkerUnderIt) {
    resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device, {1, 1, 1}, 32, 16);
    resources.AddSolidTexture(device, "Class_5.png", 0xFFD03020u);
    resources.AddSolidTexture(device, "selected.dds", 0xFF20E040u);
    resources.AddSolidTexture(device, "PlanetHalo.png", 0x00000000u);
    PlaceCivilization(*galaxy, 0).raceColor = 0xFFFFFFFFu;
    classPlanet* planet = AddPlanet(0, 7, 7);
    planet->SetUniqueKey("Planet0");
    planet->SetOwner(0);
    planet->SetQuality(5);
    planet->SetActive(1);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ISceneNode* graphic = Find(planet);
    ASSERT_NE(graphic, nullptr) << "the factory made the planet's graphic";
    EXPECT_EQ(graphic->GetParent(), view->GetSectorNode(0, 0));

    mapviewtest::LookStraightDown(*view, 750.0f, 750.0f, 1200.0f);
    view->Update(0.0f);
    std::vector<uint32_t> before = Draw();
    planet->SetSelected(1);
    std::vector<uint32_t> px = Draw();
    WriteShot(px, "planet-selected-near");
    // The sphere's centre is lit in its texture's red; the marker shows in the tile's corner.
    const uint32_t centre = At(px, 750.0f, 750.0f);
    EXPECT_GT((centre >> 16) & 0xFF, 0x60u) << std::hex << centre;
    EXPECT_LT(centre & 0xFF, (centre >> 16) & 0xFF) << std::hex << centre;
    const uint32_t corner = At(px, 706.0f, 794.0f);
    EXPECT_GT((corner >> 8) & 0xFF, 0x80u) << std::hex << corner;
    EXPECT_NE(At(before, 706.0f, 794.0f), corner) << "the marker was not there before the selection";
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
}

// The selection rectangle a Shift drag draws: each side a green line 2 pixels wide.
TEST_F(MapViewPixelTest, TheSelectionRectanglesSidesAreTwoPixelsWide) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    mapviewtest::LookStraightDown(*view, 750.0f, 750.0f, 1200.0f);
    view->Update(0.0f);
    const std::vector<uint32_t> before = Draw();
    appHooks.keyState = mousekey::Shift;
    Send(wevent::LeftDown, 200, 150);
    Send(wevent::MouseMove, 400, 300);
    ASSERT_TRUE(view->IsRectangleDrag());
    const std::vector<uint32_t> px = Draw();
    WriteShot(px, "selection-rectangle");
    Send(wevent::LeftUp, 400, 300);
    appHooks.keyState = 0;
    // The green pixels the rectangle added along a line across one side.
    const auto across = [&](int32_t x0, int32_t y0, int32_t dx, int32_t dy) {
        int32_t count = 0;
        for (int32_t i = -8; i <= 8; ++i) {
            const size_t at = static_cast<size_t>(y0 + i * dy) * kWidth + static_cast<size_t>(x0 + i * dx);
            const uint32_t c = px[at];
            const bool green = ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
            count += green && px[at] != before[at] ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(across(200, 225, 1, 0), 2) << "the left side";
    EXPECT_EQ(across(400, 225, 1, 0), 2) << "the right side";
    EXPECT_EQ(across(300, 150, 0, 1), 2) << "the top side";
    EXPECT_EQ(across(300, 300, 0, 1), 2) << "the bottom side";
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
}

// The sky is drawn once into a picture and copied while the eye only moves (a pan, a zoom); while
// the eye turns the scene draws it, and the frame after the eye stops draws the picture again. Every
// frame is the one a fresh view gives: its first frame draws the sky with the scene, its second the
// picture.
TEST_F(MapViewPixelTest, TheKeptSkyIsTheFreshSkyAfterAPanAZoomOrATurn) {
    for (int i = 0; i < 4; ++i) {
        resources.AddSolidTexture(device, ("Star" + std::to_string(i) + ".png").c_str(), 0xFFFFFFFFu);
    }
    for (int i = 0; i < 8; ++i) {
        resources.AddSolidTexture(device, ("nebula" + std::to_string(i) + ".png").c_str(),
                                  i % 2 ? 0x403050A0u : 0x40A03060u);
    }
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    // The sky made with the view looks its pictures up again, as after a device reset.
    view->OnLostDevice();
    view->OnResetDevice();
    // Far out, the sky shows all around the map of three sectors.
    mapviewtest::LookStraightDown(*view, 2250.0f, 2250.0f, 20000.0f);
    ICamera* camera = view->GetCamera();
    view->Update(0.0f);
    auto drawCounted = [this](uint64_t* draws) {
        const uint64_t before = glDevice->GlDrawCount();
        std::vector<uint32_t> pixels = Draw();
        *draws = glDevice->GlDrawCount() - before;
        return pixels;
    };
    uint64_t firstDraws = 0, pictureDraws = 0, keptDraws = 0;
    const std::vector<uint32_t> first = drawCounted(&firstDraws);
    // The nebulae tint the sky; the stars show whiter than them.
    const auto white = std::count_if(first.begin(), first.end(), [](uint32_t p) { return (p & 0xFFu) > 0xC0u; });
    EXPECT_GT(white, 20) << "stars show";
    drawCounted(&pictureDraws);
    drawCounted(&keptDraws);
    // The sky drawn by the scene is four draws of stars and six of the nebulae's faces, in place of
    // the kept picture's one copy.
    constexpr uint64_t kSkyDraws = 9;
    EXPECT_GE(firstDraws, keptDraws + kSkyDraws);
    EXPECT_GE(pictureDraws, keptDraws + kSkyDraws);
    auto countDiffering = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t differ = a.size() == b.size() ? 0 : a.size() + b.size();
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            differ += a[i] != b[i] ? 1 : 0;
        }
        return differ;
    };

    struct Move {
        const char* name;
        float pan, zoom, yaw;
        bool sceneDrawsSky;
    };
    const Move moves[] = {
        {"pan", 400.0f, 0.0f, 0.0f, false}, {"zoom", 0.0f, -3000.0f, 0.0f, false}, {"turn", 0.0f, 0.0f, 0.4f, true}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        camera->AddPan({move.pan, move.pan}, true);
        camera->AddZoom(move.zoom, true);
        camera->AddOrbit(0.0f, move.yaw, true);
        view->Update(0.0f);
        uint64_t draws = 0;
        const std::vector<uint32_t> kept = drawCounted(&draws);
        EXPECT_EQ(draws >= keptDraws + kSkyDraws, move.sceneDrawsSky);
        view->OnLostDevice();
        view->OnResetDevice();
        const std::vector<uint32_t> sceneSky = Draw();
        const std::vector<uint32_t> pictureSky = Draw();
        EXPECT_EQ(countDiffering(kept, move.sceneDrawsSky ? sceneSky : pictureSky), 0u);
        WriteShot(kept, std::string("kept-sky-") + move.name);
    }

    // Turning over three frames: each draws the sky with the scene and makes no picture. The frame
    // after the eye stops draws the picture (one draw more, its copy), and the next copies it.
    std::vector<uint64_t> draws(5);
    std::vector<uint32_t> turned;
    for (size_t frame = 0; frame < draws.size(); ++frame) {
        if (frame < 3) {
            camera->AddOrbit(0.0f, 0.1f, true);
            view->Update(0.0f);
        }
        std::vector<uint32_t> pixels = drawCounted(&draws[frame]);
        if (frame == 2) {
            turned = std::move(pixels);
        }
    }
    for (size_t frame = 0; frame < 3; ++frame) {
        EXPECT_GE(draws[frame], keptDraws + kSkyDraws) << "turning frame " << frame;
    }
    EXPECT_EQ(draws[1], draws[0]);
    EXPECT_EQ(draws[2], draws[0]);
    EXPECT_EQ(draws[3], draws[2] + 1);
    EXPECT_EQ(draws[4], keptDraws);
    view->OnLostDevice();
    view->OnResetDevice();
    EXPECT_EQ(countDiffering(turned, Draw()), 0u);
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
}

// A game of the same galaxy loaded again (its map cleared and built anew) keeps the sky it showed:
// the nebulae's faces and the picture are not drawn again, and the first frame is the last frame's
// picture. Another galaxy's map draws a sky of its own.
TEST_F(MapViewPixelTest, TheSameGalaxysMapBuiltAgainKeepsItsDrawnSky) {
    for (int i = 0; i < 4; ++i) {
        resources.AddSolidTexture(device, ("Star" + std::to_string(i) + ".png").c_str(), 0xFFFFFFFFu);
    }
    for (int i = 0; i < 8; ++i) {
        resources.AddSolidTexture(device, ("nebula" + std::to_string(i) + ".png").c_str(),
                                  i % 2 ? 0x403050A0u : 0x40A03060u);
    }
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    mapviewtest::LookStraightDown(*view, 2250.0f, 2250.0f, 20000.0f);
    view->Update(0.0f);
    auto drawCounted = [this](uint64_t* draws) {
        const uint64_t before = glDevice->GlDrawCount();
        std::vector<uint32_t> pixels = Draw();
        *draws = glDevice->GlDrawCount() - before;
        return pixels;
    };
    uint64_t draws = 0, keptDraws = 0;
    drawCounted(&draws);
    drawCounted(&draws);
    const std::vector<uint32_t> shown = drawCounted(&keptDraws);
    // The stars' four draws and the nebulae's six faces, or a picture drawn of them.
    constexpr uint64_t kSkyDraws = 9;

    CStarbox* sky = view->GetSkyBox();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->NebulaFacesCurrent());
    view->ClearMapView();
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(view->GetSkyBox(), sky);
    EXPECT_TRUE(sky->NebulaFacesCurrent());
    view->Update(0.0f);
    const std::vector<uint32_t> loaded = drawCounted(&draws);
    EXPECT_LT(draws, keptDraws + kSkyDraws) << "the sky was drawn again";
    EXPECT_TRUE(loaded == shown) << "the sky looks otherwise";

    view->ClearMapView();
    AddStar(0, 7, 7)->SetUniqueKey("Star0");
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ASSERT_NE(view->GetSkyBox(), nullptr);
    EXPECT_FALSE(view->GetSkyBox()->NebulaFacesCurrent());
    view->Update(0.0f);
    drawCounted(&draws);
    EXPECT_GE(draws, keptDraws + kSkyDraws) << "another galaxy's sky was not drawn";
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
}

// While the eye turns the scene draws the sky every frame, its nebulae laid from the six faces of a
// box drawn once in place of forty blends over the screen. With the content's own pictures, turned
// three ways, the sky is the one the nebulae drawn one by one give, to a few steps of a channel (the
// stars under the nebulae dimmed as before).
TEST_F(MapViewPixelTest, TheNebulaeLaidFromTheirFacesAreTheNebulaeDrawnOneByOne) {
    const std::string folder = std::string(HALVANE_CONTENT_DIR) + "/Gfx/Space/";
    std::vector<std::string> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back("Star" + std::to_string(i) + ".png");
    }
    for (int i = 0; i < 8; ++i) {
        pictures.push_back("nebula" + std::to_string(i) + ".png");
    }
    for (const std::string& picture : pictures) {
        gfx::Ref<gfx::Texture> texture;
        ASSERT_EQ(gfx::CreateTextureFromFile(device, folder + picture, texture.Out()), gfx::kOk) << picture;
        resources.manager->AddTexture(device, "", picture.c_str(), "", texture.Get());
    }
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    view->OnLostDevice();
    view->OnResetDevice();
    CStarbox* sky = view->GetSkyBox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->KeepsNebulae());
    mapviewtest::LookStraightDown(*view, 2250.0f, 2250.0f, 20000.0f);
    ICamera* camera = view->GetCamera();
    // Each drawn after a device reset: no kept picture, the scene draws the sky.
    auto drawSky = [this, sky](bool keep) {
        sky->SetKeepNebulae(keep);
        view->OnLostDevice();
        view->OnResetDevice();
        return Draw();
    };
    const float turns[] = {0.0f, 0.5f, 2.0f};
    for (size_t t = 0; t < std::size(turns); ++t) {
        SCOPED_TRACE(t);
        camera->AddOrbit(0.0f, turns[t], true);
        view->Update(0.0f);
        const std::vector<uint32_t> oneByOne = drawSky(false);
        EXPECT_FALSE(sky->NebulaFacesCurrent());
        const std::vector<uint32_t> laid = drawSky(true);
        EXPECT_TRUE(sky->NebulaFacesCurrent());
        ASSERT_EQ(laid.size(), oneByOne.size());
        int most = 0;
        size_t tinted = 0, apart = 0;
        for (size_t i = 0; i < laid.size(); ++i) {
            int differ = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                differ = std::max(differ, std::abs(static_cast<int>((laid[i] >> shift) & 0xFFu) -
                                                   static_cast<int>((oneByOne[i] >> shift) & 0xFFu)));
            }
            most = std::max(most, differ);
            apart += differ > 3 ? 1 : 0;
            tinted += (oneByOne[i] & 0x00FFFFFFu) != 0 ? 1 : 0;
        }
        EXPECT_GT(tinted, laid.size() / 10) << "the nebulae show";
        // Both resample the pictures; the faces once more, so a nebula's edge may fall a pixel over.
        EXPECT_LE(most, 12);
        EXPECT_LE(apart, laid.size() / 100);
        WriteShot(oneByOne, "sky-nebulae-one-by-one-" + std::to_string(t));
        WriteShot(laid, "sky-nebulae-laid-" + std::to_string(t));
    }
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);
}

} // namespace
