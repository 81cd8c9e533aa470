// Map objects made by the graphics factory, drawn off-screen on the OpenGL device: each stands at its
// tile centre and a planet is lit from its star's tile.
#include "GraphicsPixelSupport.h"

#include "Graphics/GraphicsFactory.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/StarGraphic.h"

namespace {

using gfx::testing::NearColor;

class FactoryPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 32, 16);
        resources.AddSolidTexture(device.Get(), "Yellow.png", 0xFFFFD040u);
        resources.AddSolidTexture(device.Get(), "_Yellow.png", 0xFFFFD040u);
        resources.AddSolidTexture(device.Get(), "Glow.png", 0x00000000u);
        resources.AddSolidTexture(device.Get(), "C03.png", 0xFF3070D0u);
        resources.AddSolidTexture(device.Get(), "PlanetHalo.png", 0x00000000u);
        // The map from above, looking down on tiles (0, 0) to (4, 2).
        LookAt({250, 700, 149}, {250, 0, 150});
    }
    void AddToScene(ISceneNode* node) {
        scene->AddNode(node);
        node->Release();
    }
};

TEST_F(FactoryPixelTest, AStarAndItsPlanetStandAtTheirTileCentresAndThePlanetFacesTheStar) {
    CStarGraphic* star = CreateStarGraphic(scene, 0, 0, 0, 1, 0, 40, "Yellow.png", "Glow.png", 0.5f, 0.5f, 0.5f, 0,
                                           gfx::Color(1, 1, 1, 1));
    ASSERT_NE(star, nullptr);
    AddToScene(star);
    CPlanetoidGraphic* planet = CreatePlanetoidGraphicFromFile(scene, 0, 0, 3, 1, 0, 70, "C03.png", 0, 1, 0, 0, 0, 0);
    ASSERT_NE(planet, nullptr);
    AddToScene(planet);

    // The planet alone under its star's light (the sun's own sphere is lit by the ambient only).
    star->SetHidden(true);
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "factory-planet-lit-from-its-star");
    // The planet at (350, 0, 150): its side toward the star (west) lit, its far side dark.
    uint32_t lit = At(px, Project({350 - 25, 20, 150}));
    uint32_t dark = At(px, Project({350 + 25, 20, 150}));
    EXPECT_GT(lit & 0xFF, (dark & 0xFF) + 0x40) << std::hex << lit << " " << dark;
    EXPECT_LT(dark & 0xFF, 0x20u) << std::hex << dark;

    star->SetHidden(false);
    planet->SetHidden(true);
    device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    px = RenderPixels();
    WriteShot(px, "factory-star");
    EXPECT_TRUE(NearColor(At(px, Project({50, 0, 150})), 0xFFFFD040u, 8));
    // Nothing between them.
    EXPECT_EQ(At(px, Project({200, 0, 150})) & 0x00FFFFFFu, 0u);
}

} // namespace
