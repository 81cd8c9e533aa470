// Starbases and mining bases on the galaxy map, drawn off-screen on the OpenGL device from the
// content's own models and configurations: a starbase in its overlay with its label, a mining base
// standing on its asteroid field with its bonus line to the planet it supplies; pixel probes where
// they stand and a screenshot.
#include "MapViewTestSupport.h"

#include "MapView/OverlayWrapper.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Graphics/AutoPilotGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "Rules/ShipDesignFile.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/PixelFormat.h"

#include <filesystem>
#include <fstream>

namespace {

class MapViewBasesPixelTest : public mapviewtest::MapViewTest {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        // The content's own models, pictures and ship configurations in place of the fixture's.
        rendra::SetGlobalResourceManager(nullptr);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        MapViewTest::SetUp();
        RegisterShipConfigFolders(false, nullptr);
        g_currentPlayer = 0;
    }
    void TearDown() override {
        FlushShipModelCaches(false);
        ResetShipConfigRegistry();
        MapViewTest::TearDown();
        DestroyGlobalResourceManager();
        std::filesystem::current_path(previous);
    }
    void MakeDevice() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::GlDeviceParams params;
        params.present.backBufferWidth = kWidth;
        params.present.backBufferHeight = kHeight;
        params.present.backBufferFormat = gfx::Format::A8R8G8B8;
        params.hidden = true;
        std::string error;
        ASSERT_EQ(gfx::GlDevice::Create(params, glDevice.Out(), &error), gfx::kOk) << error;
        device = glDevice.Get();
    }

    std::vector<uint32_t> Draw() { return mapviewtest::DrawViewPixels(*glDevice.Get(), *view, kWidth, kHeight); }

    // The brightest pixel within the radius of the map point's projection.
    int BrightestNear(const std::vector<uint32_t>& pixels, float mapX, float mapY, float height, int radius) {
        gfx::Vec3 world{mapX, height, mapY};
        gfx::Vec2 screen;
        view->GetCamera()->Project(&screen, &world);
        int best = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
                best = std::max(best, static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)));
            }
        }
        return best;
    }

    void WriteShot(const std::vector<uint32_t>& pixels, const std::string& name) {
        gfx::ArgbImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.pixels = pixels;
        std::vector<uint8_t> png;
        if (gfx::EncodeImage(gfx::ImageFileFormat::Png, image, false, &png) != gfx::kOk) {
            return;
        }
        const std::filesystem::path folder = HALVANE_SHOTS_DIR;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    gfx::Ref<gfx::GlDevice> glDevice;
    std::filesystem::path previous;
};

TEST_F(MapViewBasesPixelTest, AStarbaseAndAMiningBaseOnItsFieldAreDrawnWithTheBonusLine) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF30C0FFu;
    classStar* star = AddStar(0, 8, 4);
    star->SetActive(1);
    classPlanet* planet = AddPlanet(0, 11, 7, star);
    planet->SetUniqueKey("Planet0");
    planet->SetOwner(0);
    planet->SetQuality(5);
    planet->SetActive(1);

    // An asteroid field with a research mining base of the player's, supplying the planet.
    auto* field = new CAsteroidField;
    field->SetId(0);
    field->SetSectorMapper(mapper);
    field->SetPosition(TileCentre(6, 7));
    field->UpdateSector();
    field->SetStar(star);
    field->SetOwner(0);
    field->SetAsteroidCount(6);
    field->SetSeed(7);
    field->SetActive(1);
    field->SetUniqueKey("AsteroidField0");
    field->SetMiningBaseId(0);
    galaxy->asteroidFields[0] = field;
    galaxy->asteroidFieldCount = 1;
    galaxy->AddMiningModule("ResearchMiningBase00", "Research Outpost", "", 4, 10, 100, "", "",
                            "AsteroidFieldMiningBase0", "MiningBase_Research0");
    auto* base = new CAsteroidFieldMiningBase;
    base->SetId(0);
    base->SetOwner(0);
    base->SetSectorMapper(mapper);
    base->SetPosition(field->GetPosition());
    base->UpdateSector();
    base->SetActive(1);
    base->SetAsteroidField(field);
    base->SetBonusKind(1);
    base->CompleteUpgrade();
    base->SetTargetPlanet(planet);
    galaxy->miningBases[0] = base;
    ASSERT_STREQ(base->GetCurrentModel(), "AsteroidFieldMiningBase0");

    // A starbase of the player's, drawn from the plain style's configuration of its design.
    classStarShip* starbase = AddShip(0, 4, 5);
    classShipTypes* design = MakeDesign(0);
    design->name = "Starbase";
    design->currentStats.abilityFlags |= kShipAbilityStarbase;
    GiveDesign(starbase, design);
    starbase->SetId(12);
    starbase->pStarbase = std::make_unique<classStarbase>(0);
    starbase->SetActive(1);

    ASSERT_NO_FATAL_FAILURE(BuildMap());
    view->OnObjectNotice(1031, starbase);

    // The starbase: its model inside its overlay, named and keyed by its id.
    EXPECT_EQ(starbase->GetUniqueKey(), "Starbase12");
    auto* starbaseGroup = dynamic_cast<COverlayWrapper*>(Find(starbase));
    ASSERT_NE(starbaseGroup, nullptr);
    EXPECT_NE(dynamic_cast<CShipGraphic*>(starbaseGroup->GetWrapped()), nullptr);
    EXPECT_EQ(starbaseGroup->GetParent(), view->GetSectorNode(0, 0));

    // The mining base: its module's model standing on its field, both in the field's sector.
    EXPECT_EQ(base->GetUniqueKey(), "MiningBase0");
    auto* baseGroup = dynamic_cast<COverlayWrapper*>(Find(base));
    ASSERT_NE(baseGroup, nullptr) << "the map builds the mining base's graphic";
    auto* baseModel = dynamic_cast<CShipGraphic*>(baseGroup->GetWrapped());
    ASSERT_NE(baseModel, nullptr);
    EXPECT_FLOAT_EQ(baseModel->GetModelScale(), 0.175f);
    EXPECT_GE(view->GetMiningBaseSlot(0), 0) << "it stands on an attach point of its field";
    ISceneNode* fieldGroup = Find(field);
    ASSERT_NE(fieldGroup, nullptr);
    EXPECT_EQ(baseGroup->GetParent(), fieldGroup->GetParent());
    // The bonus line runs from the field to the planet under the scene's root.
    auto* line = dynamic_cast<CAutoPilotGraphic*>(view->GetBonusLine(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), view->GetScene()->GetRoot());
    EXPECT_GT(line->GetPointCount(), 1);

    ICamera* camera = view->GetCamera();
    view->SetCameraPreset(3);
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetTarget({800.0f, 650.0f});
    camera->SetDistance(1800.0f, true);
    view->Update(0.0f);
    view->Update(0.1f);
    std::vector<uint32_t> px = Draw();
    WriteShot(px, "bases-near");
    EXPECT_GT(BrightestNear(px, 450.0f, 550.0f, 0.0f, 12), 150) << "the starbase is drawn at its tile";
    EXPECT_GT(BrightestNear(px, 650.0f, 750.0f, 0.0f, 16), 150) << "the field and its base are drawn";
    EXPECT_GT(BrightestNear(px, 900.0f, 750.0f, 0.0f, 6), 60) << "the bonus line passes between them";

    // Without the mining base's model on the field the picture differs where it stands.
    baseGroup->SetHidden(true);
    std::vector<uint32_t> without = Draw();
    int differing = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        differing += px[i] != without[i] ? 1 : 0;
    }
    EXPECT_GT(differing, 20) << "the mining base's model shows on the field";
    baseGroup->SetHidden(false);
    EXPECT_EQ(glDevice->GlErrorCount(), 0u);

    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFields[0] = nullptr;
    galaxy->asteroidFieldCount = 0;
    delete base;
    delete field;
}

} // namespace
