// A shipped ship configuration put together and drawn off-screen on the OpenGL device through the
// real resource manager and content: the hull fills the middle, its components add pixels beside
// it, and the picture is written for people to look at.
#include "GraphicsPixelSupport.h"

#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"

#include "Rendra/ResourceManager.h"

namespace {

class ShipPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        // The content's own models and pictures in place of the fixture's in-memory ones.
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        previous = std::filesystem::current_path();
        shots = previous / "graphics-shots";
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        MapPixelFixture::SetUp();
        ClearShipConfigCache();
    }
    void TearDown() override {
        MapPixelFixture::TearDown();
        scene = nullptr;
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }
    int Lit(const std::vector<uint32_t>& pixels) {
        int n = 0;
        for (uint32_t p : pixels) {
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 30 ? 1 : 0;
        }
        return n;
    }
    void Shot(const std::vector<uint32_t>& pixels, const std::string& name) {
        std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(shots.parent_path());
        WriteShot(pixels, name);
        std::filesystem::current_path(here);
    }

    std::filesystem::path previous;
    std::filesystem::path shots;
};

} // namespace

TEST_F(ShipPixelTest, AConfiguredBattleshipDrawsItsHullAndComponents) {
    auto* ship = new CShipGraphic();
    ship->AddRef();
    ship->Init(scene);
    ASSERT_EQ(ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"), gfx::kOk);
    ASSERT_FALSE(ship->GetPlacements().empty());
    gfx::Vec3 low, high;
    ASSERT_TRUE(ship->GetModelBounds(&low, &high));
    const gfx::Vec3 centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
    const float size = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    const gfx::Vec3 eye = centre + gfx::Vec3(-0.9f, 0.7f, -1.0f) * size;
    LookAt(eye, centre);
    // Lit from the viewer's side: the light vector points towards the light.
    gfx::Vec3 light(-0.5f, 1.0f, -1.0f);
    ship->SetLightDirection(&light);
    scene->AddNode(ship);

    std::vector<uint32_t> whole = RenderPixels();
    Shot(whole, "ship-DE_Battleship");
    const gfx::Vec2 middle = Project(centre);
    EXPECT_GT(((At(whole, middle) >> 16) & 0xFF) + ((At(whole, middle) >> 8) & 0xFF) + (At(whole, middle) & 0xFF), 30u);
    const int withComponents = Lit(whole);
    EXPECT_GT(withComponents, 2000);
    // The corners stay background.
    EXPECT_EQ(whole[0] & 0x00FFFFFFu, 0u);
    EXPECT_EQ(whole[kSize * kSize - 1] & 0x00FFFFFFu, 0u);

    // The bare hull covers fewer pixels: the components are drawn too.
    std::vector<std::string> points;
    for (const auto& [key, placement] : ship->GetPlacements()) {
        points.push_back(key);
    }
    for (const std::string& key : points) {
        ASSERT_TRUE(ship->DetachComponent(key));
    }
    std::vector<uint32_t> bare = RenderPixels();
    Shot(bare, "ship-DE_Battleship-bare-hull");
    EXPECT_LT(Lit(bare), withComponents);
    EXPECT_GT(Lit(bare), 500);
    ship->Release();
}
