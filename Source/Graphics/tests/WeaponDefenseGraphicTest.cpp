// The defence flash: its colour from the texture name, the impact search through the scaled and
// moved sphere (and the miss), the glow that peaks a quarter of the way and is gone at half, glow
// that adds up near several hits, and nothing drawn without a hit.
#include "Graphics/WeaponDefenseGraphic.h"

#include "GraphicsTestSupport.h"

#include "Rendra/tests/SceneTestSupport.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Checks the flash where a shot meets a defence sphere, through vertex colours and the draw calls
// a null device records. SetUp registers a sphere of radius 40 and a reference node at x = 100,
// and Make creates a flash that stands at that node. The tests move time with FrameMove, add hits
// with AddHit, and read the outcome from the glow radius, the vertex colours or Draws. Flashes
// created on the heap are collected in made, and TearDown releases them before the reference node.
class WeaponDefenseTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.manager->meshes["Sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {40, 40, 40});
        resources.AddSolidTexture(device.Get(), "shield_texture.png", 0xFF40C0FFu);
        reference = new CSceneNode();
        reference->AddRef();
        gfx::Matrix at;
        gfx::MatrixTranslation(&at, 100, 0, 0);
        reference->SetLocalTransform(&at);
    }
    void TearDown() override {
        for (CWeaponDefense* defense : made) {
            defense->Release();
        }
        reference->Release();
        // The switches are static and would otherwise carry over into the next test.
        CWeaponDefense::Switches() = GraphicsSwitches{};
    }
    // The reference stays with made, so a test must not release the flash it gets from here.
    CWeaponDefense* Make(float scale = 1.0f, const char* texture = "shield_texture.png") {
        CWeaponDefense* defense = CreateWeaponDefense(scene.scene, "Sphere.x", texture, 1.0f, scale, nullptr, reference);
        made.push_back(defense);
        return defense;
    }
    // The vertex of the defence's mesh nearest the point (mesh space).
    static uint32_t Nearest(CWeaponDefense* defense, const gfx::Vec3& point) {
        gfx::Mesh* mesh = defense->GetMesh();
        void* bytes = nullptr;
        EXPECT_EQ(mesh->LockVertexBuffer(0, &bytes), gfx::kOk);
        uint32_t best = 0;
        float bestDistance = 1e30f;
        for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
            gfx::Vec3 p;
            // The position is read from the start of each vertex, and the step comes from the mesh
            // itself, because the flash's copy has a vertex layout of its own with a colour added.
            std::memcpy(&p, static_cast<uint8_t*>(bytes) + size_t{i} * mesh->GetNumBytesPerVertex(), sizeof p);
            const gfx::Vec3 d = p - point;
            // The squared distance orders the vertices just as well as the distance and saves the
            // root. On a tie the lower index stays.
            const float distance = gfx::Vec3Dot(&d, &d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        mesh->UnlockVertexBuffer();
        return best;
    }
    // The record is cleared first, so the result counts only the indexed draws of this one Render.
    size_t Draws(CWeaponDefense* defense) {
        device->ClearCalls();
        EXPECT_EQ(device->BeginScene(), gfx::kOk);
        defense->Render(scene.scene);
        device->EndScene();
        return device->CountCalls(gfx::CallKind::DrawIndexedPrimitive);
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    CSceneNode* reference = nullptr;
    std::vector<CWeaponDefense*> made;
};

} // namespace

TEST_F(WeaponDefenseTest, TheTextureNameChoosesTheColourShieldFirst) {
    struct Case {
        const char* texture;
        gfx::Color colour;
    };
    // The first name contains both "shield" and "point" and must get the shield colour, which
    // shows which of the two wins.
    for (const Case& c : {Case{"shield_point_texture.png", {0.0f, 0.85f, 0.85f, 0.55f}},
                          Case{"point_texture.png", {0.85f, 0.85f, 0.0f, 0.55f}},
                          Case{"armor_texture.png", {0.6f, 0.0f, 0.0f, 0.55f}},
                          Case{"plain.png", {1.0f, 1.0f, 1.0f, 0.55f}}}) {
        // This one lives on the stack and is never released, so it must not go into made. SetUp
        // alone is enough to choose the material; no scene is involved.
        CWeaponDefense defense;
        defense.SetUp("Sphere.x", c.texture, 1.0f, 1.0f, nullptr, nullptr);
        EXPECT_EQ(defense.GetMaterial().diffuse, c.colour) << c.texture;
        EXPECT_EQ(defense.GetMaterial().ambient, c.colour) << c.texture;
    }
    CWeaponDefense* defense = Make();
    EXPECT_NE(defense->GetMesh(), nullptr);
    EXPECT_TRUE(defense->IsTransparent());
    EXPECT_GT(defense->GetPolyCount(), 0);
    // Its own copy of the mesh, with a vertex colour for the glow.
    EXPECT_NE(defense->GetMesh(), resources.manager->meshes["Sphere.x"].Get());
    EXPECT_NE(defense->GetMesh()->GetFVF() & gfx::fvf::Diffuse, 0u);
    // No model: nothing to draw.
    CWeaponDefense* lost = CreateWeaponDefense(scene.scene, "Missing.x", "shield_texture.png", 1, 1, nullptr, nullptr);
    // A flash without a model is still an object with a reference to give back.
    made.push_back(lost);
    EXPECT_EQ(lost->GetMesh(), nullptr);
    EXPECT_EQ(lost->GetPolyCount(), 0);
}

TEST_F(WeaponDefenseTest, AShotMeetsTheScaledSphereWhereItStandsAndAMissGivesThePointAbove) {
    CWeaponDefense* defense = Make(2.0f);
    gfx::Vec3 world, local;
    // The shot flies along z through the middle of the sphere and meets the near side at 40 x 2 =
    // 80, so z = -80. The local point includes the scale but not the move to x = 100, hence x = 0
    // locally and 100 in the world.
    defense->FindImpact({100, 0, -500}, {100, 0, 0}, &world, &local);
    // Radius 40 scaled by 2, standing at x = 100.
    EXPECT_NEAR(local.z, -80.0f, 0.5f);
    EXPECT_NEAR(local.x, 0.0f, 0.5f);
    EXPECT_NEAR(world.x, 100.0f, 0.5f);
    EXPECT_NEAR(world.z, -80.0f, 0.5f);
    // At y = 500 the shot passes far above the top of the sphere at 80. The answer is then the
    // fixed local point (0, 50, 0), which the scale of 2 does not touch, moved by the reference to
    // x = 100.
    defense->FindImpact({100, 500, -500}, {100, 500, 0}, &world, &local);
    EXPECT_EQ(local, gfx::Vec3(0, 50, 0));
    EXPECT_EQ(world, gfx::Vec3(100, 50, 0));
}

TEST_F(WeaponDefenseTest, TheGlowPeaksAtAQuarterAddsUpNearSeveralHitsAndIsGoneAtHalf) {
    CWeaponDefense* defense = Make();
    EXPECT_EQ(Draws(defense), 0u) << "no hit, nothing drawn";
    const uint32_t front = Nearest(defense, {0, 0, -40});
    const uint32_t back = Nearest(defense, {0, 0, 40});
    // A quarter of the duration is the peak: sin(0.25 x 2 pi) = 1, which gives the full radius of
    // 6000.
    defense->FrameMove(0.25f);
    defense->AddHit({0, 0, -40});
    EXPECT_NEAR(defense->GetGlowRadius(), 6000.0f, 1.0f);
    const uint32_t once = defense->VertexColour(front);
    // One hit gives an alpha of about 0.75 x 255 = 191. The tolerance leaves room for the nearest
    // vertex not lying exactly on the hit.
    EXPECT_NEAR(static_cast<float>(once >> 24), 0.75f * 255.0f, 8.0f);
    EXPECT_EQ(defense->VertexColour(back) >> 24, 0u) << "far from the hit";
    EXPECT_EQ(Draws(defense), 1u);
    defense->AddHit({0, 0, -40});
    // Two hits of about 191 would make 382, more than a byte holds, so the sum stops at 240.
    EXPECT_EQ(defense->VertexColour(front) >> 24, 240u) << "two hits add up, capped";
    EXPECT_GE(defense->VertexColour(front) & 0xFF, 128u);

    // From half the duration on nothing shines, whatever is added.
    defense->FrameMove(0.3f);
    defense->AddHit({0, 0, -40});
    // At 0.55 the sine is negative, about -0.31, so the radius falls below zero and the earlier
    // hits go dark as well.
    EXPECT_LE(defense->GetGlowRadius(), 0.0f);
    EXPECT_EQ(defense->VertexColour(front) >> 24, 0u);
    // Paused: time stands.
    const float elapsed = defense->GetElapsed();
    defense->SetPaused(true);
    defense->FrameMove(1.0f);
    EXPECT_EQ(defense->GetElapsed(), elapsed);
}

// Once a tenth of a second has passed the flash follows every frame, not every tenth of a second.
TEST_F(WeaponDefenseTest, PastATenthOfASecondTheGlowFollowsEveryFrame) {
    CWeaponDefense* defense = Make();
    defense->AddHit({0, 0, -40});
    const float pi = 3.14159265f;
    float elapsed = 0.0f;
    // The times reached are 0.15, 0.20, 0.23 and 0.25, with radii of about 4854, 5706, 5953 and
    // 6000. Steps after the first are shorter than a tenth of a second, so a glow renewed only
    // every tenth would lag behind and fail.
    for (const float step : {0.15f, 0.05f, 0.03f, 0.02f}) {
        defense->FrameMove(step);
        elapsed += step;
        EXPECT_NEAR(defense->GetGlowRadius(), std::sin(elapsed * 2.0f * pi) * 6000.0f, 1.0f) << "at " << elapsed;
    }
}
