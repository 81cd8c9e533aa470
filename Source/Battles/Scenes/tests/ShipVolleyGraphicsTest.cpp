// The battles' view of a real ship graphic: a shipped battleship's weapon frames by class with the
// weapon mounted at each, its hardpoints and frames in the node's space, its mesh pieces, fade and
// shock waves, on the generated content and the null device.
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Battles/Scenes/BattleWeaponDefense.h"
#include "Battles/Scenes/BattleWeaponFire.h"

#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"

#include "TestSupport/ShipRulesTestSupport.h"

#include "Rules/ComponentDef.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Drives the graphics interface of the volleys against a real battleship, loaded from the content
// directory onto a device that draws nothing. The fixture builds in dependency order (resource
// manager, device, file registrations, component definitions, scene, ship) and takes the ship and
// its caches down before the scene and the manager. In the tests a ship node yields frames, and a
// frame's index leads on to the weapon mounted there. Shots and defence spheres are made through
// the same interface, then driven through the interfaces they expose and checked on their concrete
// classes.
class ShipVolleyGraphicsTest : public ShipRulesFixture {
protected:
    // A failed ASSERT here leaves SetUp at once and skips the test body, but TearDown still runs,
    // so later members may still be null or empty there.
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        // The old directory is saved before the change, because the registrations and the "Data/"
        // files below use paths relative to the content directory.
        previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file("Data/English/XR2Types.xml"));
        // The component definitions are read before the ship's configuration, so that they exist
        // when the test looks up the weapons mounted on its frames.
        ReadComponentFile(document, false);
        scene = CreateScene(device.Get());
        ship = new CShipGraphic();
        ship->AddRef();
        ship->Init(scene);
        ASSERT_EQ(ship->LoadShipConfig("Data/ShipCfg/DE_Battleship.shipcfg"), gfx::kOk);
    }
    // The ship goes first, then the cached models, then the scene, and the resource manager only
    // after all of them. The null checks cover a SetUp that stopped halfway.
    void TearDown() override {
        if (ship != nullptr) {
            ship->Release();
        }
        FlushShipModelCaches(false);
        if (scene != nullptr) {
            scene->Destroy();
        }
        ClearShipConfigCache();
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            fs::current_path(previous);
        }
        ShipRulesFixture::TearDown();
    }

    // As a member the device is released after TearDown has run, so it outlives the ship, the
    // model caches and the scene.
    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
    CShipGraphic* ship = nullptr;
    fs::path previous;
    CShipVolleyGraphics graphics;
};

} // namespace

TEST_F(ShipVolleyGraphicsTest, AShipsWeaponFramesCarryTheirWeaponsAndItsHardpointsLieOnTheModel) {
    CSceneNode plain;
    // The node lives on the stack, so the test holds a reference of its own; paired AddRef and
    // Release calls elsewhere then cannot bring the count to zero.
    plain.AddRef();
    EXPECT_TRUE(graphics.IsShipGraphic(ship));
    EXPECT_FALSE(graphics.IsShipGraphic(&plain));
    std::vector<ShipGraphicFrame> frames;
    graphics.GetHardpointFrames(&plain, frames);
    EXPECT_TRUE(frames.empty());

    size_t weapons = 0;
    for (int32_t weaponClass : {kWeaponMassDriver, kWeaponBeam, kWeaponMissile}) {
        // The vector is reused for each class, so the call has to replace its contents: a frame
        // left from the class before would fail the class check below.
        graphics.GetWeaponHardpoints(ship, weaponClass, frames);
        for (const ShipGraphicFrame& frame : frames) {
            ASSERT_GE(frame.index, 0);
            const CComponentDef* weapon = graphics.GetMountedWeapon(ship, frame.index);
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->GetWeaponClass(), weaponClass);
        }
        weapons += frames.size();
    }
    // A class without mounts passes the loop unchecked, so the total makes sure that some weapon
    // was looked at.
    EXPECT_GT(weapons, 0u);

    gfx::Vec3 low, high;
    ASSERT_TRUE(ship->GetModelBounds(&low, &high));
    graphics.GetHardpointFrames(ship, frames);
    ASSERT_FALSE(frames.empty());
    for (const ShipGraphicFrame& frame : frames) {
        // One unit of tolerance is allowed on each side, and only x and z are compared; the height
        // is left open.
        EXPECT_GE(frame.local.x, low.x - 1.0f);
        EXPECT_LE(frame.local.x, high.x + 1.0f);
        EXPECT_GE(frame.local.z, low.z - 1.0f);
        EXPECT_LE(frame.local.z, high.z + 1.0f);
    }
    // A frame outside the model has no weapon.
    EXPECT_EQ(graphics.GetMountedWeapon(ship, 100000), nullptr);
    EXPECT_EQ(graphics.GetMountedWeapon(ship, -1), nullptr);

    std::vector<ShipGraphicFrame> model;
    graphics.GetModelFrames(ship, model);
    // The vector still holds the ship's hardpoint frames, which must be fewer than all the frames
    // of its model.
    EXPECT_GT(model.size(), frames.size());
    std::vector<ShipGraphicPiece> pieces;
    graphics.GetMeshPieces(ship, pieces);
    EXPECT_EQ(pieces.size(), ship->GetMeshFrames().size());
    EXPECT_TRUE(ship->OwnsFrames());

    graphics.SetTransparency(ship, 0.4f);
    EXPECT_FLOAT_EQ(ship->GetFade(), 0.4f);
    EXPECT_TRUE(ship->IsTransparent());

    ISceneNode* wave = graphics.CreateShockWave(scene);
    ASSERT_NE(wave, nullptr);
    EXPECT_GT(wave->GetPolyCount(), 0);
    // The wave comes with a reference that the caller has to release.
    wave->Release();
    EXPECT_EQ(graphics.CreateShockWave(nullptr), nullptr);

    // Without a ship behind the graphic no damage shows; with one the indicator is the ship's.
    graphics.AddDamageEffect(ship, 0, 0);
    EXPECT_EQ(ship->GetChildCount(), 0);
    graphics.SetShipOfNode(ship, nullptr, scene);
    ASSERT_NE(graphics.GetDamageIndicator(ship), nullptr);
    graphics.AddDamageEffect(ship, 0, 0);
    graphics.ClearDamageEffects(ship);
    EXPECT_EQ(ship->GetChildCount(), 0);
}

TEST_F(ShipVolleyGraphicsTest, AShotsFireIsTheWeaponsAnimatedModelDrivenThroughTheFireInterface) {
    ISceneNode* node = graphics.CreateWeaponFireGraphic(scene, "Miniballs.x", false, 1, 30, 30);
    ASSERT_NE(node, nullptr);
    // A new shot neither moves nor shows until its process starts it.
    EXPECT_TRUE(node->IsPaused());
    EXPECT_TRUE(node->IsHidden());
    IWeaponFire* fire = nullptr;
    // The interface query hands out a reference besides the node's, hence the two releases after
    // the last check.
    ASSERT_TRUE(node->QueryInterface(IID_IWeaponFire, reinterpret_cast<void**>(&fire)));
    int32_t first = 0, last = 0, loop = 0;
    fire->GetFrameRange(first, last, loop);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 30);
    EXPECT_EQ(loop, 30);
    fire->SetLength(-300.0f);
    // Only the magnitude of the length counts, so -300 reads back as 300.
    EXPECT_FLOAT_EQ(fire->GetLength(), 300.0f);
    fire->SetWidth(1.5f);
    auto* graphic = static_cast<CBattleWeaponFire*>(fire);
    EXPECT_FLOAT_EQ(graphic->GetWidthScale(), 1.5f);
    fire->SetFireValue(0.0f);
    EXPECT_FLOAT_EQ(graphic->GetSpeed(), 1.0f) << "no value keeps the speed";
    // The fire ends at the time the process gives: a 100-unit shot plays at its authored rate.
    fire->SetLength(100.0f);
    // With the end set to 0.5 s, the first move reaches 0.4 s and the shot still runs; the second
    // reaches 0.6 s and it is finished.
    fire->SetStartTime(0.5f);
    node->SetPaused(false);
    node->FrameMove(0.4f);
    EXPECT_FALSE(fire->IsFinished());
    node->FrameMove(0.2f);
    EXPECT_TRUE(fire->IsFinished());
    fire->Release();
    node->Release();

    // A model that cannot be loaded makes no fire: the shot lands at once.
    EXPECT_EQ(graphics.CreateWeaponFireGraphic(scene, "NoSuchShot.x", false, 1, 30, 30), nullptr);
    EXPECT_EQ(graphics.CreateWeaponFireGraphic(nullptr, "Miniballs.x", false, 1, 30, 30), nullptr);
}

TEST_F(ShipVolleyGraphicsTest, ADefenceSphereOfTheClassStandsUnderTheTargetAndTakesTheShotsHits) {
    ISceneNode* node = graphics.CreateWeaponDefense(1, 30.0f, nullptr, ship);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetParent(), ship);
    auto* sphere = static_cast<CBattleWeaponDefense*>(static_cast<CWeaponDefense*>(static_cast<CSceneNode*>(node)));
    EXPECT_EQ(sphere->GetMaterial().diffuse, gfx::Color(0.0f, 0.85f, 0.85f, 0.55f)) << "beams meet shields";
    IWeaponDefense* defense = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_IWeaponDefense, reinterpret_cast<void**>(&defense)));
    gfx::Vec3 world, local;
    defense->HitTest({0, 0, -1000}, {0, 0, 0}, world, local);
    // The line runs from z = -1000 to the centre of a sphere of radius 30, so it meets the near
    // side at z = -30.
    EXPECT_NEAR(local.z, -30.0f, 1.0f);
    defense->AddHit(local);
    EXPECT_EQ(sphere->GetHits().size(), 1u);
    defense->Release();
    // The sphere is detached from the ship before the test gives up its own reference.
    ship->RemoveChild(node);
    node->Release();
    // No texture for another class, and no scene behind a node that is not a ship graphic.
    EXPECT_EQ(graphics.CreateWeaponDefense(5, 30.0f, nullptr, ship), nullptr);
    CSceneNode plain;
    plain.AddRef();
    EXPECT_EQ(graphics.CreateWeaponDefense(1, 30.0f, nullptr, &plain), nullptr);
}
