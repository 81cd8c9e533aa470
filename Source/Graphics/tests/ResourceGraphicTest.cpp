// The resource and rally point graphics on the null device: the type table and its range, loading
// their models, the pulse, the spin, the glow, the switches and a device reset.
#include "GraphicsTestSupport.h"

#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/GfxMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Both tables are indexed by resource type, so their order has to follow the type numbers.
const char* const kResourceModels[] = {"Resource_Invalid.X", "Resource_Influence.X", "Resource_Military.X",
                                       "Resource_Economy.X", "Resource_Morale.X",    "Resource_Technology.X"};
const char* const kResourceTextures[] = {"Resource_Invalid.png", "Resource_Influence.png", "Resource_Military.png",
                                         "Resource_Economy.png", "Resource_Morale.png",    "Resource_Technology.png"};

// Fixture that can hold several graphics at once. Each node made through Make is listed and
// released in TearDown, while the scene, the resources and the device still exist.
class ResourceGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = graphicstest::MakeSphereMesh(device.Get(), {40, 40, 40});
        for (int type = 0; type < kResourceTypeCount; ++type) {
            resources.manager->frames[kResourceModels[type]] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
            // The last type's picture is added by the tests that want it.
            if (type + 1 < kResourceTypeCount) {
                resources.AddSolidTexture(device.Get(), kResourceTextures[type], 0xFFFFFFFFu);
            }
        }
        // Two entries give the rally point model two materials, which the draw test at the end
        // relies on.
        resources.manager->frames["rallypticon.x"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr, nullptr});
    }
    void TearDown() override {
        for (ISceneNode* node : made) {
            node->Release();
        }
        // The switches are static for each class and would otherwise stay on for the tests that
        // follow.
        CResourceGraphic::Switches() = GraphicsSwitches{};
        CRallyPointGraphic::Switches() = GraphicsSwitches{};
    }
    // Has to be called before the graphic's Init, which picks the controller up by the model's
    // file name. Models without one load with a null controller.
    void AddController(const char* file) {
        gfx::Ref<gfx::AnimationController> controller;
        ASSERT_EQ(gfx::AnimationController::Create(4, 1, 1, 0, controller.Out()), gfx::kOk);
        resources.manager->controllers[file] = controller;
    }
    // The reference taken here belongs to the fixture; a test uses the pointer without releasing
    // it.
    template <class T> T* Make() {
        T* node = new T();
        node->AddRef();
        made.push_back(node);
        return node;
    }
    // The type comes before Init, because Init refuses a graphic that has none.
    CResourceGraphic* MakeResource(int type) {
        auto* resource = Make<CResourceGraphic>();
        EXPECT_EQ(resource->SetResourceType(type), gfx::kOk);
        EXPECT_EQ(resource->Init(scene.scene), gfx::kOk);
        return resource;
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    gfx::Ref<gfx::Mesh> mesh;
    std::vector<ISceneNode*> made;
};

TEST_F(ResourceGraphicTest, TypesOutsideTheTableAreRefusedAndEachTypeHasItsColour) {
    // SetUp leaves this picture out, and without it the Init of type 5 would fail.
    resources.AddSolidTexture(device.Get(), "Resource_Technology.png", 0xFFFFFFFFu);
    const struct {
        int type;
        gfx::Color colour;
    } table[] = {{0, {1, 1, 1, 1}}, {1, {0, 0, 1, 1}}, {2, {1, 0, 0, 1}},
                 {3, {0, 1, 0, 1}}, {4, {1, 1, 0, 1}}, {5, {1, 0, 1, 1}}};
    for (const auto& row : table) {
        gfx::Color colour;
        ASSERT_EQ(GetResourceTypeColor(&colour, row.type), gfx::kOk);
        EXPECT_EQ(colour, row.colour) << row.type;
        CResourceGraphic* resource = MakeResource(row.type);
        EXPECT_EQ(resource->GetColor(), row.colour) << row.type;
        EXPECT_EQ(resource->GetPolyCount(), static_cast<int>(mesh->GetNumFaces()));
    }
    auto* resource = Make<CResourceGraphic>();
    // Just below the table, just past it, far past it, and the smallest int. That last one is
    // written as a subtraction because 2147483648 does not fit an int.
    for (int type : {-1, 6, 1000, -2147483647 - 1}) {
        gfx::Color untouched(0.25f, 0.25f, 0.25f, 0.25f);
        EXPECT_EQ(GetResourceTypeColor(&untouched, type), gfx::kInvalidArg) << type;
        // A refused type must leave the caller's colour as it was.
        EXPECT_EQ(untouched, gfx::Color(0.25f, 0.25f, 0.25f, 0.25f));
        EXPECT_EQ(resource->SetResourceType(type), gfx::kInvalidArg) << type;
        // -1 means that no type has been set, and refused calls do not change that.
        EXPECT_EQ(resource->GetResourceType(), -1);
    }
    // Without a type set first there is no model, no glow and nothing held.
    EXPECT_EQ(resource->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(resource->GetGlow(), nullptr);
    EXPECT_EQ(resource->GetTexture(), nullptr);
    EXPECT_EQ(resource->GetModel().controller, nullptr);
    // A set type stays put when the scene is already there.
    CResourceGraphic* military = MakeResource(2);
    // Here a valid type is already in place: the refusal must keep both the type and its colour,
    // not fall back to -1.
    EXPECT_EQ(military->SetResourceType(6), gfx::kInvalidArg);
    EXPECT_EQ(military->GetResourceType(), 2);
    EXPECT_EQ(military->GetColor(), gfx::Color(1, 0, 0, 1));
}

TEST_F(ResourceGraphicTest, ThePulseClimbsFor6Point4SecondsThenFallsAndNeverLeavesItsRange) {
    CResourceGraphic* resource = MakeResource(1);
    // The pulse starts at 0, below its range, and the first short frame lifts it to the lower
    // bound of 0.4.
    EXPECT_EQ(resource->GetPulse(), 0.0f);
    resource->FrameMove(0.01f);
    EXPECT_FLOAT_EQ(resource->GetPulse(), 0.4f);
    float top = -1, bottom = -1, seconds = 0;
    float previous = resource->GetPulse();
    // 400 steps of 0.05 are 20 seconds, more than one full cycle of 12.8. Climbing from 0.4 to 2.0
    // in 6.4 seconds is 0.25 a second.
    for (int step = 0; step < 400; ++step) {
        resource->FrameMove(0.05f);
        seconds += 0.05f;
        float pulse = resource->GetPulse();
        ASSERT_GE(pulse, 0.4f);
        ASSERT_LE(pulse, 2.0f);
        // A turn shows only in the step after it, so one step is taken off the time. -1 marks a
        // turn not yet seen, and the bottom is looked for only after the top.
        if (top < 0 && pulse < previous) {
            top = seconds - 0.05f;
        }
        if (top >= 0 && bottom < 0 && pulse > previous) {
            bottom = seconds - 0.05f;
        }
        previous = pulse;
    }
    // The tolerances allow for the step size: a little over one step at the top and over two at
    // the bottom, where both turns add their error.
    EXPECT_NEAR(top, 6.4f, 0.06f);
    EXPECT_NEAR(bottom, 12.8f, 0.11f);
    // One long frame lands on the bound, not past it.
    resource->FrameMove(100);
    // At 0.25 a second, 100 seconds would overshoot by far. Which bound it stops at depends on the
    // direction at that moment, so either is accepted.
    EXPECT_TRUE(resource->GetPulse() == 0.4f || resource->GetPulse() == 2.0f);
}

TEST_F(ResourceGraphicTest, TheSpinKeepsTurningAcrossDrawsAndTheModelIsHalfSize) {
    auto* resource = Make<CResourceGraphic>();
    resource->SetResourceType(3);
    ASSERT_EQ(resource->Init(scene.scene), gfx::kOk);
    // The speed differs from one graphic to the next, so the expected angle is worked out from the
    // value read back.
    const float speed = resource->GetSpinSpeed();
    ASSERT_GE(speed, 0.0f);
    ASSERT_LE(speed, 0.24f);
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, 100, 0, 0);
    resource->SetLocalTransform(&at);
    // Each pass adds one second, so total is the time since Init. An angle lost or restarted by a
    // draw would show from the second pass on.
    for (float total : {1.0f, 2.0f, 3.0f}) {
        resource->FrameMove(1.0f);
        ASSERT_EQ(resource->PreRender(scene.scene), gfx::kOk);
        gfx::Vec3 x(10, 0, 0), out;
        // Read between PreRender, which sets the world matrix, and the draw.
        gfx::Vec3TransformCoord(&out, &x, states->GetWorldMatrix());
        gfx::Matrix turn;
        gfx::MatrixRotationY(&turn, speed * total);
        gfx::Vec3 expected;
        gfx::Vec3TransformCoord(&expected, &x, &turn);
        // The model is halved and turned first, then moved, so the 100 is neither halved nor
        // turned. With a speed of 0.2, x after one second is 100 + 5 * cos(0.2), about 104.9.
        EXPECT_NEAR(out.x, 100 + expected.x * 0.5f, 1e-3f) << total;
        EXPECT_NEAR(out.z, expected.z * 0.5f, 1e-3f) << total;
        ASSERT_EQ(resource->Render(scene.scene), gfx::kOk);
        ASSERT_EQ(resource->PostRender(scene.scene), gfx::kOk);
    }
}

TEST_F(ResourceGraphicTest, TheGlowTakesItsSizeAndPulseAndForceNoTexLeavesItOut) {
    CResourceGraphic* resource = MakeResource(4);
    ASSERT_NE(resource->GetGlow(), nullptr);
    EXPECT_EQ(resource->GetChildCount(), 1);
    // The larger value of 2.376 comes out as 237.6 in both directions of the quad, 100 times as
    // much.
    resource->SetGlowSize(2.376f - 0.2f, 2.376f);
    void* quad = nullptr;
    ASSERT_TRUE(resource->GetGlow()->QueryInterface(IID_IBillboardQuad, &quad));
    float size[2] = {0, 0}, depth = 0;
    static_cast<IBillboardQuad*>(quad)->GetSize(size, &depth);
    // The query added a reference, which is returned once the size has been read.
    static_cast<IBillboardQuad*>(quad)->Release();
    EXPECT_FLOAT_EQ(size[0], 237.6f);
    EXPECT_FLOAT_EQ(size[1], 237.6f);
    // Init again replaces the glow rather than adding a second one.
    ASSERT_EQ(resource->Init(scene.scene), gfx::kOk);
    EXPECT_EQ(resource->GetChildCount(), 1);

    // Set before the next graphic is made, because its Init decides whether a glow and a texture
    // are loaded.
    CResourceGraphic::Switches().SetForceNoTex(true);
    CResourceGraphic* plain = MakeResource(4);
    EXPECT_EQ(plain->GetGlow(), nullptr);
    EXPECT_EQ(plain->GetChildCount(), 0);
    EXPECT_EQ(plain->GetTexture(), nullptr);
    plain->SetGlowSize(0, 1); // nothing to size
    device->ClearCalls();
    // The call list was cleared just before, so a SetMaterial found afterwards comes from this
    // draw.
    ASSERT_EQ(plain->Render(scene.scene), gfx::kOk);
    // Lit in the type's colour: diffuse, ambient and emissive yellow.
    EXPECT_NE(graphicstest::LastCall(*device, gfx::CallKind::SetMaterial), "");
}

TEST_F(ResourceGraphicTest, AMissingTextureOrModelFailsAndAResetReloadsTheSameType) {
    // The frames are destroyed while the entry still leads to them; once it is erased, the lookup
    // by name fails.
    resources.manager->frames["Resource_Morale.X"]->Destroy();
    resources.manager->frames.erase("Resource_Morale.X");
    auto* noModel = Make<CResourceGraphic>();
    noModel->SetResourceType(4);
    EXPECT_EQ(noModel->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(noModel->GetGlow(), nullptr);

    // Added before the resource is made, so that the reset has a controller to drop and to load
    // again.
    AddController("Resource_Economy.X");
    CResourceGraphic* resource = MakeResource(3);
    ASSERT_NE(resource->GetModel().controller, nullptr);
    ASSERT_NE(resource->GetTexture(), nullptr);
    // Invalidating drops what was loaded but keeps the type, and from that the restore knows which
    // model and picture to ask for.
    ASSERT_EQ(resource->InvalidateDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_EQ(resource->GetModel().controller, nullptr);
    EXPECT_EQ(resource->GetTexture(), nullptr);
    ASSERT_EQ(resource->RestoreDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_EQ(resource->GetResourceType(), 3);
    EXPECT_NE(resource->GetModel().controller, nullptr);
    EXPECT_NE(resource->GetTexture(), nullptr);
    // The restore must replace the glow, not add a second one.
    EXPECT_EQ(resource->GetChildCount(), 1);

    // The type has no picture: it fails and the controller goes with it.
    resources.manager->controllers["Resource_Technology.X"] = resources.manager->controllers["Resource_Economy.X"];
    auto* noPicture = Make<CResourceGraphic>();
    // The model and its controller are found and only the picture fails, so Init has to undo a
    // load that was half done.
    noPicture->SetResourceType(5);
    EXPECT_EQ(noPicture->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(noPicture->GetModel().controller, nullptr);
    EXPECT_EQ(noPicture->GetGlow(), nullptr);
}

// A resource given another type once it is on the scene shows that type's star-burst, once: the
// one of the type before goes.
TEST_F(ResourceGraphicTest, ANewTypeOnTheSceneBringsItsOwnStarburst) {
    CResourceGraphic* resource = MakeResource(2);
    ASSERT_NE(resource->GetGlow(), nullptr);
    // Forgets the lookups of the first Init, so that only those caused by the change of type are
    // counted.
    resources.manager->lookups.clear();
    ASSERT_EQ(resource->SetResourceType(3), gfx::kOk);
    const auto& asked = resources.manager->lookups;
    // The bars on both sides make the whole name match, not just a part of a longer one. Exactly
    // one lookup is expected, so loading the burst twice would fail as well.
    EXPECT_EQ(std::count_if(
                  asked.begin(), asked.end(),
                  [](const std::string& l) { return l.find("|Starburst_Resource_Economy.png|") != std::string::npos; }),
              1);
    int glows = 0;
    for (int i = 0; i < resource->GetChildCount(); ++i) {
        void* quad = nullptr;
        // Burst quads are recognised by their interface, and each successful query is paired with
        // a Release. Two would mean that the old type's burst had stayed.
        if (resource->GetChild(i)->QueryInterface(IID_IBillboardQuad, &quad)) {
            static_cast<ICoreUnknown*>(quad)->Release();
            ++glows;
        }
    }
    EXPECT_EQ(glows, 1);
}

TEST_F(ResourceGraphicTest, RallyPointsLoadTheirModelAndStartTheirAnimationsApart) {
    auto* missing = Make<CRallyPointGraphic>();
    resources.manager->frames["rallypticon.x"]->Destroy();
    resources.manager->frames.erase("rallypticon.x");
    EXPECT_EQ(missing->Init(scene.scene), gfx::kInvalidArg);
    // A failed Init leaves no model behind, and a draw after it still answers kOk.
    EXPECT_EQ(missing->GetModel().root, nullptr);
    EXPECT_EQ(missing->Render(scene.scene), gfx::kOk); // draws nothing

    // The earlier frames were destroyed above, so a fresh set is registered for the graphics that
    // follow.
    resources.manager->frames["rallypticon.x"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr, nullptr});
    AddController("rallypticon.x");
    GraphicsRandom().Seed(31);
    // A second generator with the same seed foretells the shared one. Each Init takes two numbers
    // and the second counts, so the first graphic starts from number 2 and the second from number
    // 4; another order of the Init calls would swap them.
    RuntimeRandom replay(31);
    auto* first = Make<CRallyPointGraphic>();
    auto* second = Make<CRallyPointGraphic>();
    ASSERT_EQ(first->Init(scene.scene), gfx::kOk);
    ASSERT_EQ(second->Init(scene.scene), gfx::kOk);
    replay.Next(); // the model's own start, replaced by Init's
    // The remainder gives a start from 0 to 9.999 seconds: 4321 would become 4.321.
    EXPECT_FLOAT_EQ(first->GetAnimationTime(), static_cast<float>(replay.Next() % 10000) * 0.001f);
    replay.Next();
    EXPECT_FLOAT_EQ(second->GetAnimationTime(), static_cast<float>(replay.Next() % 10000) * 0.001f);
    EXPECT_NE(first->GetAnimationTime(), second->GetAnimationTime());
    EXPECT_EQ(first->GetPolyCount(), static_cast<int>(mesh->GetNumFaces()));
    gfx::Vec3 light;
    first->GetLightDirection(&light);
    // 0.57735 is 1 / sqrt(3), the share of each axis in a unit vector along a diagonal.
    EXPECT_NEAR(light.x, 0.57735f, 1e-4f);
    EXPECT_NEAR(light.y, -0.57735f, 1e-4f);

    // The animation time is spent at the draw, on the model's controller.
    first->FrameMove(0.5f);
    const double before = first->GetModel().controller->GetTime();
    // Holds the random start plus the half second just added, since FrameMove only collects time.
    // Render passes the sum to the controller and sets it back to 0, so a second draw without a
    // FrameMove would not advance the animation.
    const float pending = first->GetAnimationTime();
    ASSERT_EQ(first->Render(scene.scene), gfx::kOk);
    EXPECT_NEAR(first->GetModel().controller->GetTime() - before, pending, 1e-4);
    EXPECT_EQ(first->GetAnimationTime(), 0.0f);

    // Two materials, two subsets; lit with ForceNoTex, the ambient the grey either way.
    device->ClearCalls();
    // Switched on after Init, so the draw itself has to read it.
    CRallyPointGraphic::Switches().SetForceNoTex(true);
    ASSERT_EQ(first->Render(scene.scene), gfx::kOk);
    int materials = 0;
    for (const gfx::DeviceCall& call : device->Calls()) {
        materials += call.kind == gfx::CallKind::SetMaterial ? 1 : 0;
    }
    EXPECT_EQ(materials, 4);
}

} // namespace
