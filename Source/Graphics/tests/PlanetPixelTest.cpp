// A ringed planet drawn off-screen on the OpenGL device, on the fixed-function path.
#include "GraphicsPixelSupport.h"

#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RingGraphic.h"

namespace {

using gfx::testing::NearColor;

class PlanetPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        resources.AddSolidTexture(device.Get(), "C03.png", 0xFF3070D0u);
        resources.AddSolidTexture(device.Get(), "R01.png", 0xFFC0A070u);
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        LookAt({0, 250, -400}, {0, 0, 0});
    }
};

TEST_F(PlanetPixelTest, ARingedPlanetIsLitOnTheSunsSideAndItsRingShowsAroundIt) {
    auto* planet = new CPlanetoidGraphic();
    planet->AddRef();
    planet->SetUpWithFile(0, 60, "C03.png", {1, 0, 0}, {1, 1, 1, 1}); // the sun lies to the -x side
    planet->SetPopulation(0);
    planet->SetQuality(0);
    ASSERT_EQ(planet->Init(scene), gfx::kOk);
    planet->SetName("Planet");
    scene->AddNode(planet);
    planet->Release();
    auto* ring = new CRingGraphic();
    ring->AddRef();
    ring->SetUpWithFile(0, 80, 130, 0, 60, "R01.png", {1, 0, 0}, {1, 1, 1, 1}, 0, 0);
    ASSERT_EQ(ring->Init(scene), gfx::kOk);
    ring->SetName("Ring");
    scene->AddNode(ring);
    ring->Release();

    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "planet-with-ring");
    uint32_t litSide = At(px, Project({-45, 25, -20}));
    uint32_t darkSide = At(px, Project({45, 25, -20}));
    // The lit side is the surface colour (white light), the far side only its tenth of ambient.
    EXPECT_GT(litSide & 0xFF, 0xA0u) << std::hex << litSide;
    EXPECT_LT(darkSide & 0xFF, 0x40u) << std::hex << darkSide;
    uint32_t ringLit = At(px, Project({-105, 0, 0}));
    EXPECT_GT((ringLit >> 16) & 0xFF, 0x10u) << std::hex << ringLit;
    EXPECT_EQ(At(px, Project({0, 0, 160})) & 0x00FFFFFFu, 0u); // beyond the ring

    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

} // namespace
