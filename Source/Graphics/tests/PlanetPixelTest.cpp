// A ringed planet with a moon drawn off-screen on the OpenGL device, on the fixed-function path; a
// planet missing its surface picture under the shipped planet effect.
#include "GraphicsPixelSupport.h"

#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RingGraphic.h"

#include "Platform/Gfx/Sprite.h"

#include <cstddef>
#include <vector>

namespace {

class PlanetPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        resources.AddSolidTexture(device.Get(), "C03.png", 0xFF3070D0u);
        resources.AddSolidTexture(device.Get(), "R01.png", 0xFFC0A070u);
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        resources.AddSolidTexture(device.Get(), "M00.png", 0xFFB0B0B0u);
        LookAt({0, 250, -400}, {0, 0, 0});
    }
};

TEST_F(PlanetPixelTest, ARingedPlanetIsLitOnTheSunsSideItsRingAroundItAndItsMoonBeside) {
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

    // A moon a quarter of the way round its orbit of 170, stopped there.
    auto* moon = new COrbitingGraphic();
    moon->AddRef();
    moon->SetUp(1.5707964f, 18, 170, 60, "M00.png", {1, 0, 0}, {1, 1, 1, 1}, 0, 0);
    ASSERT_EQ(moon->Init(scene), gfx::kOk);
    moon->SetName("Moon");
    moon->FrameMove(1.0f);
    moon->SetPaused(true);
    scene->AddNode(moon);
    moon->Release();

    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "planet-with-ring-and-moon");
    gfx::Matrix moonWorld;
    moon->GetWorldTransform(&moonWorld);
    gfx::Vec3 moonLit(moonWorld(3, 0) - 12, moonWorld(3, 1) + 4, moonWorld(3, 2) - 10);
    uint32_t moonPixel = At(px, Project(moonLit));
    EXPECT_GT(moonPixel & 0xFF, 0x60u) << std::hex << moonPixel;
    uint32_t litSide = At(px, Project({-45, 25, -20}));
    uint32_t darkSide = At(px, Project({45, 25, -20}));
    // The lit side is the surface colour (white light), the far side only its tenth of ambient.
    EXPECT_GT(litSide & 0xFF, 0xA0u) << std::hex << litSide;
    EXPECT_LT(darkSide & 0xFF, 0x40u) << std::hex << darkSide;
    uint32_t ringLit = At(px, Project({-105, 0, 0}));
    EXPECT_GT((ringLit >> 16) & 0xFF, 0x10u) << std::hex << ringLit;
    EXPECT_EQ(At(px, Project({-160, 0, 0})) & 0x00FFFFFFu, 0u); // beyond the ring

    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

// A planet whose surface picture is missing, with the shipped planet effect at hand: it shows the
// plain blue material of its quality, the same whatever picture a drawer before it left on the device
// (a sprite here, the sky on the map).
TEST_F(PlanetPixelTest, APlanetMissingItsSurfacePictureShowsItsPlainMaterialWhateverWasDrawnBefore) {
    ASSERT_NO_FATAL_FAILURE(AddContentEffect("planet.fx"));
    resources.AddSolidTexture(device.Get(), "Red.png", 0xFFFF0000u);
    resources.AddSolidTexture(device.Get(), "Green.png", 0xFF00FF00u);

    auto* planet = new CPlanetoidGraphic();
    planet->AddRef();
    planet->SetUpWithFile(0, 60, "Missing.png", {1, 0, 0}, {1, 1, 1, 1});
    planet->SetPopulation(0);
    planet->SetQuality(5);
    ASSERT_EQ(planet->Init(scene), gfx::kOk);
    ASSERT_TRUE(planet->HasTechnique());
    ASSERT_EQ(planet->GetSurfaceTexture(), nullptr);
    scene->AddNode(planet);
    planet->Release();

    gfx::Ref<gfx::Sprite> sprite;
    ASSERT_EQ(gfx::CreateSprite(device.Get(), sprite.Out()), gfx::kOk);
    // A corner drawn with the picture just before the frame, which clears it away again.
    auto drawnAfter = [&](const char* picture) {
        gfx::Texture* texture = resources.manager->Find(picture);
        device->BeginScene();
        sprite->Begin(0);
        sprite->AddQuad(texture, 0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFFu);
        sprite->End();
        device->EndScene();
        return RenderPixels();
    };
    const std::vector<uint32_t> afterRed = drawnAfter("Red.png");
    WriteShot(afterRed, "planet-missing-its-picture");
    const std::vector<uint32_t> afterGreen = drawnAfter("Green.png");
    ASSERT_EQ(afterRed.size(), afterGreen.size());
    size_t differing = 0;
    for (size_t i = 0; i < afterRed.size(); ++i) {
        differing += afterRed[i] != afterGreen[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "the planet shows what was drawn before it";
    const uint32_t litSide = At(afterRed, Project({-45, 25, -20}));
    const uint32_t red = (litSide >> 16) & 0xFF, green = (litSide >> 8) & 0xFF, blue = litSide & 0xFF;
    EXPECT_GT(blue, 0x40u) << std::hex << litSide;
    EXPECT_GT(blue, red + 0x20u) << std::hex << litSide;
    EXPECT_GT(blue, green + 0x20u) << std::hex << litSide;
}

} // namespace
