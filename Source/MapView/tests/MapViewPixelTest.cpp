// The map view drawn off-screen on the OpenGL device: a planet made through the graphics factory on
// its tile, its selection marker under it, probed at their projected points, and a screenshot.
#include "MapViewTestSupport.h"

#include "Galaxy/Planet.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/tests/GlTestSupport.h"
#include "TestSupport/SmallGalaxy.h"

#include <filesystem>

namespace {

class MapViewPixelTest : public mapviewtest::MapViewTest {
protected:
    void MakeDevice() override {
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

    ICamera* camera = view->GetCamera();
    view->SetCameraPreset(3);
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetTarget({750.0f, 750.0f});
    camera->SetDistance(1200.0f, true);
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

} // namespace
