// The drawn shot: its length and width scales, the beam's sweep, the animation that runs more
// slowly on a longer projectile shot and ends the fire, the fire matrices of beams and
// projectiles, what a paused or finished fire does, and a model that cannot be loaded.
#include "Graphics/WeaponFireGraphic.h"

#include "GraphicsTestSupport.h"

#include "Rendra/FrameRecords.h"
#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fires are made against a device that records its calls, so a test can count draws without a
// screen. Shot.x has a controller and one piece offset by (50, 0, 4), numbers the matrix checks
// rely on; Still.x has no controller, and a name not registered here stands for a model that
// cannot be loaded. The fixture holds one reference to each fire and gives it back in TearDown.
class WeaponFireTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = graphicstest::MakeSphereMesh(device.Get(), {2, 2, 2});
        resources.manager->frames["Shot.x"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr}, {50, 0, 4});
        gfx::Ref<gfx::AnimationController> controller;
        ASSERT_EQ(gfx::AnimationController::Create(4, 1, 1, 0, controller.Out()), gfx::kOk);
        resources.manager->controllers["Shot.x"] = controller;
        resources.manager->frames["Still.x"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
    }
    void TearDown() override {
        // Released here because TearDown runs before the fixture's members are destroyed, so the
        // scene, device and models still exist.
        for (CWeaponFire* fire : made) {
            fire->Release();
        }
        // The switches are shared by the fires and outlive a test; without this reset ForceNoTex
        // would carry over into the next one.
        CWeaponFire::Switches() = GraphicsSwitches{};
    }
    CWeaponFire* Make(const char* model, bool beam) {
        CWeaponFire* fire = CreateWeaponFire(scene.scene, model, beam, 2, 20, 30);
        made.push_back(fire);
        return fire;
    }
    // Clears the recorded calls first, so the count covers this one Render. Render has to succeed
    // even where a count of 0 is expected.
    size_t Draws(CWeaponFire* fire) {
        device->ClearCalls();
        EXPECT_EQ(device->BeginScene(), gfx::kOk);
        EXPECT_EQ(fire->Render(scene.scene), gfx::kOk);
        device->EndScene();
        return device->CountCalls(gfx::CallKind::DrawIndexedPrimitive);
    }

    // Declared first because the scene holder takes the device in its initializer, and members are
    // initialized in order of declaration and destroyed in reverse.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    gfx::Ref<gfx::Mesh> mesh;
    std::vector<CWeaponFire*> made;
};

} // namespace

TEST_F(WeaponFireTest, AFireIsMadePausedHiddenAndTransparentAndKeepsItsFrames) {
    CWeaponFire* fire = Make("Shot.x", false);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->IsPaused());
    EXPECT_TRUE(fire->IsHidden());
    EXPECT_TRUE(fire->IsTransparent());
    EXPECT_EQ(std::string(fire->GetName()).rfind("Weapon Fire ", 0), 0u);
    int32_t launch = 0, impact = 0, count = 0;
    fire->GetFireInfo(&launch, &impact, &count);
    EXPECT_EQ(launch, 2);
    EXPECT_EQ(impact, 20);
    EXPECT_EQ(count, 30);
    EXPECT_NE(fire->GetController(), nullptr);
    EXPECT_EQ(fire->GetMeshFrames().size(), 1u);
    EXPECT_GT(fire->GetPolyCount(), 0);
    void* self = nullptr;
    ASSERT_TRUE(fire->QueryInterface(IID_CWeaponFire, &self));
    // The untyped pointer holds the address of the CSceneNode base, so code that casts it back
    // must go through that type.
    EXPECT_EQ(self, static_cast<CSceneNode*>(fire));
    // Balances the reference QueryInterface added; the one from Make is still given back in
    // TearDown.
    fire->Release();

    // A missing model: nothing to draw, no controller, never finished.
    CWeaponFire* lost = Make("Missing.x", false);
    // The fire object exists even though its model does not, so the calls below must cope with
    // having no frames.
    EXPECT_EQ(lost->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(lost->GetPolyCount(), 0);
    lost->SetPaused(false);
    lost->FrameMove(5.0f);
    EXPECT_FALSE(lost->IsFinished());
    EXPECT_EQ(Draws(lost), 0u);
    // A model without animation draws its rest pose and answers the controller request's failure.
    CWeaponFire* still = Make("Still.x", false);
    // This failure does not mean that the fire is undrawable: the next line still counts one draw,
    // without a call to SetHidden(false).
    EXPECT_EQ(still->Init(scene.scene), gfx::kFail);
    EXPECT_EQ(Draws(still), 1u);
}

TEST_F(WeaponFireTest, LengthWidthAndTheBeamsSweep) {
    CWeaponFire* shot = Make("Shot.x", false);
    // The sign is dropped, and the bounds reach half the length each way: 250 gives -125 to 125.
    EXPECT_EQ(shot->SetLength(-250.0f), gfx::kOk);
    EXPECT_FLOAT_EQ(shot->GetLength(), 250.0f);
    CBoundBox bounds;
    shot->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Lo().x, -125.0f);
    EXPECT_FLOAT_EQ(bounds.Hi().z, 125.0f);
    EXPECT_FLOAT_EQ(shot->GetSpeed(), 1.0f) << "a projectile keeps its speed";
    // A shot of no length has no sweep, so the limit is 0 and not the result of a division by
    // zero.
    shot->SetLength(0.0f);
    EXPECT_EQ(shot->GetSweepLimit(), 0.0f);

    CWeaponFire* beam = Make("Shot.x", true);
    beam->SetLength(1000.0f);
    // The scale is the length over 100, so 1000 gives 10, and a beam also takes that value as its
    // speed.
    EXPECT_FLOAT_EQ(beam->GetLengthScale(), 10.0f);
    EXPECT_FLOAT_EQ(beam->GetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(beam->GetSweepLimit(), std::atan(0.01f));
    // Paused: nothing moves.
    beam->FrameMove(1.0f);
    EXPECT_EQ(beam->GetSweepAngle(), 0.0f);
    EXPECT_EQ(beam->GetTrackTime(), 0.0f);
    beam->SetPaused(false);
    // A hundred steps of 0.01 add up to one second of track time, with a tolerance for the
    // rounding each step adds.
    for (int i = 0; i < 100; ++i) {
        beam->FrameMove(0.01f);
    }
    EXPECT_NEAR(beam->GetSweepAngle(), beam->GetSweepLimit(), 1e-6f);
    EXPECT_NEAR(beam->GetTrackTime(), 1.0f, 1e-4f);
    beam->FrameMove(1.0f);
    EXPECT_FLOAT_EQ(beam->GetSweepAngle(), beam->GetSweepLimit()) << "held at the limit";

    // A beam is stretched over the shot and turned by its sweep; a projectile's pieces keep their
    // size, spread along the shot and across it by the width.
    gfx::Matrix combined;
    gfx::MatrixTranslation(&combined, 50, 0, 4);
    const gfx::Matrix stretched = beam->FireMatrix(combined);
    gfx::Vec3 end(100, 0, 0), at;
    gfx::Matrix still = gfx::Matrix::Identity();
    gfx::Vec3TransformCoord(&at, &end, &stretched);
    // The piece's offset takes the point from x 100 to 150, and the length scale of 10 takes that
    // to 1500 while z stays 4. The distance in the x-z plane is compared because the sweep turns
    // the point without changing it.
    EXPECT_NEAR(std::hypot(at.x, at.z), std::hypot(1500.0f, 4.0f), 0.5f);
    shot->SetLength(200.0f);
    shot->SetWidthPercent(150);
    EXPECT_FLOAT_EQ(shot->GetWidthScale(), 1.5f);
    const gfx::Matrix spread = shot->FireMatrix(combined);
    // Row 3 holds the translation. A length of 200 scales x by 2, from 50 to 100, and a width of
    // 150 percent scales z from 4 to 6; the 1 on the diagonal shows that the piece itself is not
    // stretched.
    EXPECT_FLOAT_EQ(spread(3, 0), 100.0f);
    EXPECT_FLOAT_EQ(spread(3, 2), 6.0f);
    EXPECT_FLOAT_EQ(spread(0, 0), 1.0f);
    (void)still;
}

TEST_F(WeaponFireTest, TheAnimationRunsAtHalfRateOnADoubleShotThenTheFireEndsAndDrawsNothing) {
    CWeaponFire* fire = Make("Shot.x", false);
    fire->SetLength(200.0f);
    fire->SetEndTime(1.0f);
    fire->SetPaused(false);
    fire->SetHidden(false);
    EXPECT_EQ(Draws(fire), 1u);
    // At length 200 the animation runs at half rate, so one second reaches 0.5 of the end time of
    // 1.0; the second step below reaches the end.
    fire->FrameMove(1.0f);
    EXPECT_NEAR(fire->GetController()->GetTime(), 0.5, 1e-6);
    EXPECT_FALSE(fire->IsFinished());
    fire->FrameMove(1.0f);
    EXPECT_TRUE(fire->IsFinished());
    EXPECT_EQ(Draws(fire), 0u);
    fire->FrameMove(1.0f);
    EXPECT_TRUE(fire->IsFinished()) << "until the next Init";
    EXPECT_EQ(fire->Init(scene.scene), gfx::kOk);
    EXPECT_FALSE(fire->IsFinished());
    // With ForceNoTex the stage is cleared for every material.
    CWeaponFire::Switches().SetForceNoTex(true);
    EXPECT_EQ(Draws(fire), 1u);
}

TEST_F(WeaponFireTest, EachRecolouredFireDrawsItsOwnColourAndTheModelKeepsItsOwn) {
    // Taken before any recolouring, so that a vertex format changed on the shared mesh would show.
    const uint32_t shared = mesh->GetFVF();
    CWeaponFire* red = Make("Shot.x", false);
    CWeaponFire* green = Make("Shot.x", false);
    red->SetRecolor(true, 0xFFFF0000u);
    green->SetRecolor(true, 0xFF00FF00u);
    // Init runs again after SetRecolor, and the drawn meshes are looked at only after that.
    ASSERT_EQ(red->Init(scene.scene), gfx::kOk);
    ASSERT_EQ(green->Init(scene.scene), gfx::kOk);
    EXPECT_EQ(mesh->GetFVF(), shared) << "the model's mesh, shared by every fire of the model, is left alone";
    // Returns the first vertex's colour, or 0 if the lock fails; 0 matches neither expected
    // colour, so a failed lock fails the test.
    auto colourOf = [](gfx::Mesh* drawn) {
        void* bytes = nullptr;
        uint32_t colour = 0;
        // Position and normal come first; the colour follows them.
        if (gfx::Succeeded(drawn->LockVertexBuffer(0, &bytes)) && bytes != nullptr) {
            // Three floats of position and three of normal take 24 bytes.
            std::memcpy(&colour, static_cast<uint8_t*>(bytes) + 24, 4);
            drawn->UnlockVertexBuffer();
        }
        return colour;
    };
    ASSERT_NE(red->GetDrawnMesh(0), nullptr);
    ASSERT_NE(green->GetDrawnMesh(0), nullptr);
    EXPECT_NE(red->GetDrawnMesh(0), mesh.Get());
    EXPECT_NE(red->GetDrawnMesh(0), green->GetDrawnMesh(0));
    EXPECT_EQ(colourOf(red->GetDrawnMesh(0)), 0xFFFF0000u);
    EXPECT_EQ(colourOf(green->GetDrawnMesh(0)), 0xFF00FF00u) << "a later fire of the model gets its own colour";
    // A fire that is not recoloured draws the model's own mesh.
    CWeaponFire* plain = Make("Shot.x", false);
    // Made after the two recoloured fires, so it also shows that they did not replace the mesh the
    // model hands out.
    EXPECT_EQ(plain->GetDrawnMesh(0), mesh.Get());
    EXPECT_EQ(Draws(green), 1u);
}
