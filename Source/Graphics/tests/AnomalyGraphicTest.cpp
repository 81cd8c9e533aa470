// The anomaly and ascension crystal graphics on the null device: which model an anomaly loads and
// which names it refuses, pausing, the plain path, the crystal's pulse, starburst and failures.
#include "GraphicsTestSupport.h"

#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AscensionCrystalGraphic.h"

#include "Rendra/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace {

class AnomalyGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = graphicstest::MakeSphereMesh(device.Get(), {40, 40, 40});
        // No file for kind 5 is registered, which the test of a missing model depends on.
        for (const char* file : {"Anomaly00.X", "Anomaly07.X", "Rock.X", "AscensionAura.X"}) {
            resources.manager->frames[file] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
        }
        resources.AddSolidTexture(device.Get(), "AscensionAura.png", 0xFF00FFF4u);
    }
    // The switches are shared by all nodes of a class, so a test that changes them would alter the
    // next one unless they are put back here.
    void TearDown() override {
        for (ISceneNode* node : made) {
            node->Release();
        }
        CAnomalyGraphic::Switches() = GraphicsSwitches{};
        CAscensionCrystalGraphic::Switches() = GraphicsSwitches{};
    }
    // The reference taken here belongs to the fixture and is given back in TearDown, so tests use
    // the pointer without releasing it.
    template <class T> T* Make() {
        T* node = new T();
        node->AddRef();
        made.push_back(node);
        return node;
    }
    CAnomalyGraphic* MakeAnomaly(const char* name, int type) {
        auto* anomaly = Make<CAnomalyGraphic>();
        anomaly->SetName(name);
        anomaly->LoadModel(type);
        return anomaly;
    }
    // Registers a small effect with two techniques that share one pair of shaders. It has to run
    // before Init of a node that is meant to find a technique.
    void AddEffect() {
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), R"(
float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4 materialDiffuse = {1.0, 1.0, 1.0, 1.0};
glsl PlainVertex {
    void main() { gl_Position = WorldViewProjection * vec4(aPosition.xyz, 1.0); }
}
glsl PlainFragment {
    out vec4 oColor;
    void main() { oColor = materialDiffuse; }
}
technique LitAndTextured { pass P0 { vertex = PlainVertex; fragment = PlainFragment; } }
technique textured { pass P0 { vertex = PlainVertex; fragment = PlainFragment; } }
)",
                                                "resource.fx", effect.Out(), &errors),
                  gfx::kOk)
            << errors;
        resources.manager->effects["resource.fx"] = effect;
    }

    // Members are built in this order and destroyed in reverse, so the device exists before the
    // scene that uses it and outlives it.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    gfx::Ref<gfx::Mesh> mesh;
    std::vector<ISceneNode*> made;
};

// The rows cover a digit, an empty name that falls back to the kind given, and a file name that
// wins over kind 3.
TEST_F(AnomalyGraphicTest, ADigitNamesTheKindAndALongerNameIsAModelFileOfTheModelsFolder) {
    const struct {
        const char* name;
        int type;
        const char* lookup;
    } table[] = {{"7", 7, "./gfx/models/Anomaly07.X"},
                 {"", 0, "./gfx/models/Anomaly00.X"},
                 {"Rock.X", 3, "./gfx/models/Rock.X"}};
    for (const auto& row : table) {
        // Cleared for each row so that the last lookup can't be one left by an earlier row.
        resources.manager->frameLookups.clear();
        CAnomalyGraphic* anomaly = MakeAnomaly(row.name, row.type);
        ASSERT_EQ(anomaly->Init(scene.scene), gfx::kOk) << row.name;
        ASSERT_FALSE(resources.manager->frameLookups.empty());
        EXPECT_EQ(resources.manager->frameLookups.back(), row.lookup);
        EXPECT_EQ(anomaly->GetPolyCount(), static_cast<int>(mesh->GetNumFaces()));
    }
    // Anything but a plain file name is refused before any lookup.
    const std::string longest = std::string(98, 'a') + ".X", tooLong = "a" + longest;
    // Both names are registered, so the refusal of the 101-character one can only come from its
    // length, not from a missing file.
    resources.manager->frames[longest] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
    resources.manager->frames[tooLong] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
    for (const char* name : {"../Rock.X", "/tmp/Rock.X", "C:\\Rock.X", "C:Rock.X", "sub/Rock.X", "..", "Ro\"ck.X",
                             "Rock.X/", tooLong.c_str()}) {
        resources.manager->frameLookups.clear();
        CAnomalyGraphic* anomaly = MakeAnomaly(name, 0);
        EXPECT_EQ(anomaly->Init(scene.scene), gfx::kInvalidArg) << name;
        // An empty lookup list shows that the name was turned down before the resource manager was
        // asked.
        EXPECT_TRUE(resources.manager->frameLookups.empty()) << name;
        EXPECT_EQ(anomaly->GetModel().root, nullptr);
        EXPECT_EQ(anomaly->Render(scene.scene), gfx::kOk); // draws nothing
    }
    // 100 characters is still a name; a missing model fails and keeps no effect.
    AddEffect();
    CAnomalyGraphic* hundred = MakeAnomaly(longest.c_str(), 0);
    EXPECT_EQ(longest.size(), 100u);
    EXPECT_EQ(hundred->Init(scene.scene), gfx::kOk);
    // Kind 5 asks for a model that isn't registered. The effect is available by now, so the
    // missing technique below shows that the failed Init didn't keep it.
    CAnomalyGraphic* missing = MakeAnomaly("", 5);
    EXPECT_EQ(missing->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_FALSE(missing->HasTechnique());
}

TEST_F(AnomalyGraphicTest, APausedAnomalyStandsStillAndForceNoTexDrawsTheGreyMaterialOnTheFixedPath) {
    AddEffect();
    CAnomalyGraphic* anomaly = MakeAnomaly("7", 7);
    ASSERT_EQ(anomaly->Init(scene.scene), gfx::kOk);
    EXPECT_TRUE(anomaly->HasTechnique());
    // The clock is compared with its value after Init, so the test doesn't depend on where it
    // starts.
    const float clock = anomaly->GetClock();
    anomaly->SetPaused(true);
    anomaly->FrameMove(2);
    EXPECT_EQ(anomaly->GetClock(), clock);
    anomaly->SetPaused(false);
    anomaly->FrameMove(2);
    EXPECT_FLOAT_EQ(anomaly->GetClock(), clock + 2);
    ASSERT_EQ(anomaly->Render(scene.scene), gfx::kOk);

    // This setter turns on forceTnL as well. Init has to run again before the anomaly gives up its
    // technique.
    CAnomalyGraphic::Switches().SetForceNoTex(true);
    EXPECT_TRUE(CAnomalyGraphic::Switches().forceTnL);
    ASSERT_EQ(anomaly->Init(scene.scene), gfx::kOk);
    EXPECT_FALSE(anomaly->HasTechnique());
    ASSERT_EQ(anomaly->Render(scene.scene), gfx::kOk);
    gfx::Material material;
    // The material and light are read back from the device, so they show what the draw really set.
    ASSERT_EQ(device->GetMaterial(&material), gfx::kOk);
    EXPECT_EQ(material.diffuse, gfx::Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(material.ambient, gfx::Color(0.5f, 0.5f, 0.5f, 1));
    gfx::Light light;
    ASSERT_EQ(device->GetLight(0, &light), gfx::kOk);
    // 0.57735 is 1 / sqrt(3), the size of each part of a unit vector with three equal parts.
    EXPECT_NEAR(light.direction.x, 0.57735f, 1e-4f);
    EXPECT_NEAR(light.direction.z, -0.57735f, 1e-4f);
    // A device loss releases the effect; the reset brings it back.
    ASSERT_EQ(anomaly->InvalidateDeviceObjects(scene.scene), gfx::kOk);
    // Put back while the device objects are gone, so the restore finds the effect path allowed
    // again.
    CAnomalyGraphic::Switches() = GraphicsSwitches{};
    ASSERT_EQ(anomaly->RestoreDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_TRUE(anomaly->HasTechnique());
}

TEST_F(AnomalyGraphicTest, TheCrystalPulses6Point4SecondsEachWayAndGlowsTeal) {
    auto* crystal = Make<CAscensionCrystalGraphic>();
    EXPECT_EQ(crystal->GetEmissive(), gfx::Color(0, 0, 0, 1));
    GraphicsRandom().Seed(12);
    // A second generator with the same seed foretells the crystal's first draw: a whole number
    // from 0 to 24, times 0.01.
    RuntimeRandom replay(12);
    ASSERT_EQ(crystal->Init(scene.scene), gfx::kOk);
    EXPECT_FLOAT_EQ(crystal->GetSpinRate(), static_cast<float>(replay.Next() % 25) * 0.01f);
    // 0.95686275 is 244 / 255.
    EXPECT_EQ(crystal->GetEmissive(), gfx::Color(0, 1.0f, 0.95686275f, 1.0f));
    ASSERT_NE(crystal->GetStarburst(), nullptr);
    EXPECT_EQ(crystal->GetChildCount(), 1);
    // A repeated Init must not add a second starburst child.
    ASSERT_EQ(crystal->Init(scene.scene), gfx::kOk);
    EXPECT_EQ(crystal->GetChildCount(), 1);

    crystal->FrameMove(0.01f);
    // The pulse begins at its lowest value, so the first turn found below is the one at the top.
    EXPECT_FLOAT_EQ(crystal->GetPulse(), 0.4f);
    float turns[2] = {-1, -1}, previous = crystal->GetPulse(), seconds = 0;
    int found = 0;
    // 400 steps of 0.05 make 20 seconds, enough for a rise and a fall of 6.4 seconds each. The
    // loop ends early once both turns are found.
    for (int step = 0; step < 400 && found < 2; ++step) {
        crystal->FrameMove(0.05f);
        seconds += 0.05f;
        const float pulse = crystal->GetPulse();
        ASSERT_GE(pulse, 0.4f);
        ASSERT_LE(pulse, 2.0f);
        if ((found == 0 && pulse < previous) || (found == 1 && pulse > previous)) {
            // A turn is noticed one step after it happened, so it is dated one step back. Each
            // time is still only good to about a step, hence the tolerance of 0.06 for one turn
            // and 0.11 for the span between two.
            turns[found++] = seconds - 0.05f;
        }
        previous = pulse;
    }
    EXPECT_NEAR(turns[0], 6.4f, 0.06f);
    EXPECT_NEAR(turns[1] - turns[0], 6.4f, 0.11f);
}

TEST_F(AnomalyGraphicTest, ACrystalWithoutItsModelFailsAndDropsItsStarburstAndAResetReloadsIt) {
    // The frames are destroyed while the map still leads to them; erasing the entry then makes the
    // lookup fail.
    resources.manager->frames["AscensionAura.X"]->Destroy();
    resources.manager->frames.erase("AscensionAura.X");
    auto* noModel = Make<CAscensionCrystalGraphic>();
    EXPECT_EQ(noModel->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(noModel->GetStarburst(), nullptr);
    EXPECT_EQ(noModel->GetChildCount(), 0);

    resources.manager->frames["AscensionAura.X"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
    gfx::Ref<gfx::AnimationController> controller;
    // A controller is supplied so that the reset can be seen to drop it and load it again.
    ASSERT_EQ(gfx::AnimationController::Create(4, 1, 1, 0, controller.Out()), gfx::kOk);
    resources.manager->controllers["AscensionAura.X"] = controller;
    auto* crystal = Make<CAscensionCrystalGraphic>();
    ASSERT_EQ(crystal->Init(scene.scene), gfx::kOk);
    ASSERT_NE(crystal->GetModel().controller, nullptr);
    ASSERT_EQ(crystal->InvalidateDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_EQ(crystal->GetModel().controller, nullptr);
    EXPECT_EQ(crystal->GetTexture(), nullptr);
    ASSERT_EQ(crystal->RestoreDeviceObjects(scene.scene), gfx::kOk);
    EXPECT_NE(crystal->GetModel().controller, nullptr);
    EXPECT_NE(crystal->GetTexture(), nullptr);
    // The restore goes through loading again but still leaves a single starburst.
    EXPECT_EQ(crystal->GetChildCount(), 1);
    void* same = nullptr;
    ASSERT_TRUE(crystal->QueryInterface(IID_IAscensionCrystalGraphic, &same));
    EXPECT_EQ(same, static_cast<ISceneNode*>(crystal));
    // Gives back the reference taken by QueryInterface; the fixture's own is released in TearDown.
    crystal->Release();
}

} // namespace
