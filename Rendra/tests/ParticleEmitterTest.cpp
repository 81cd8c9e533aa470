// Particle emitters: spawning with its carried fraction, dying and reuse, presets, wind, settings
// files, and drawing in batches of 50 points with the preset's blending.
#include "SceneTestSupport.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"

#include "LogCapture.h"

namespace {

using gfx::CallKind;

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed, set before the emitter exists, makes the random draws of each test repeat
        // from run to run.
        GraphicsRandom().Seed(1);
        emitter = static_cast<CParticleEmitter*>(CreateParticleEmitter());
    }
    // Releases whatever the member holds at the end, so a test that replaces the emitter must
    // release the old one first.
    void TearDown() override { emitter->Release(); }
    // An emitter of exactly rate particles a second that live life seconds.
    void Steady(float rate, float life) {
        // Index 0 is the lower and 1 the upper end of a random range. Equal ends take the chance
        // out of rate and life, so tests can expect exact counts.
        for (int i : {0, 1}) {
            emitter->SetEmissionRate(i, rate);
            emitter->SetLife(i, life);
        }
    }
    size_t Active() const { return emitter->Active().size(); }

    CParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, SpawnsTheRateTimesTheStepWithTheFractionCarried) {
    emitter->SetDefaults();
    emitter->Update(0.1f);
    // The preset range times the 0.1 s step gives 10 to 50 particles.
    EXPECT_GE(Active(), 10u); // 100 to 500 a second
    EXPECT_LE(Active(), 50u);
    EXPECT_LT(emitter->EmissionCarry(), 1.0f);

    // A new emitter is needed because the old one still holds particles and a carried fraction
    // that would disturb the counts.
    emitter->Release();
    emitter = static_cast<CParticleEmitter*>(CreateParticleEmitter());
    Steady(3, 10);
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        // With a life of 10 s nothing dies during these 0.4 s, so the growth equals the number
        // spawned.
        size_t before = Active();
        emitter->Update(0.1f);
        counts.push_back(Active() - before);
    }
    // Carry 0.3, 0.6, 0.9, then 1.2: one spawned, 0.2 left.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1}));
    EXPECT_NEAR(emitter->EmissionCarry(), 0.2f, 1e-4f);
}

TEST_F(ParticleEmitterTest, RunsOutOfParticlesAtTheCapAndReusesTheLastFreed) {
    Steady(1000, 1);
    emitter->Update(0.5f);
    // The step asks for 1000 * 0.5 = 500 particles but the pool has 100. The other 400 are dropped
    // rather than carried, so they do not burst out later.
    EXPECT_EQ(Active(), 100u);
    EXPECT_EQ(emitter->EmissionCarry(), 0.0f);
    EXPECT_TRUE(emitter->Free().empty());

    // A rate of zero stops new spawns, so only ageing changes the count from here on.
    Steady(0, 1);
    CParticle* oldest = emitter->Active().front();
    emitter->Update(0.6f);
    EXPECT_EQ(Active(), 100u);
    emitter->Update(0.6f); // 1.2 s: every particle is past its life
    EXPECT_EQ(Active(), 0u);
    ASSERT_EQ(emitter->Free().size(), 100u);
    // Particles are freed in the order in which they were active, so the oldest is at the front of
    // the free list. Spawning takes from the back, which the reuse check below relies on.
    EXPECT_EQ(emitter->Free().front(), oldest);
    CParticle* lastFreed = emitter->Free().back();
    Steady(10, 1);
    emitter->Update(0.1f); // one spawned: the one freed last
    ASSERT_EQ(Active(), 1u);
    EXPECT_EQ(emitter->Active().front(), lastFreed);
}

TEST_F(ParticleEmitterTest, PresetFiveKeepsAHundredMotionlessParticles) {
    emitter->SetPreset(5);
    EXPECT_EQ(emitter->GetTextureName(), "light.png");
    emitter->SetPosition({1, 2, 3});
    emitter->Update(0.1f);
    EXPECT_EQ(Active(), 100u);
    // One step five times as long as their life neither thins them out nor moves them from the
    // emitter's position.
    emitter->Update(5.0f); // far past their life of 1
    EXPECT_EQ(Active(), 100u);
    for (const CParticle* p : emitter->Active()) {
        EXPECT_EQ(p->position, (gfx::Vec3{1, 2, 3}));
    }
}

TEST_F(ParticleEmitterTest, WindAddsToTheVelocityOncePerUpdate) {
    // Both runs cover one second, in 60 or 30 steps. Wind is added whole on each update and not
    // scaled by the step, so the final speeds are 60 and 30: the result depends on the frame rate.
    for (int steps : {60, 30}) {
        CParticleEmitter* e = static_cast<CParticleEmitter*>(CreateParticleEmitter());
        for (int i : {0, 1}) {
            e->SetEmissionRate(i, 100);
            e->SetLife(i, 100);
            e->SetSpawnDirection(i, gfx::Vec3());
        }
        // A rate of 100 for 0.01 s gives one particle, and the zero spawn direction leaves it
        // without speed, so any later velocity comes from the wind.
        e->Update(0.01f); // one particle, at rest
        ASSERT_EQ(e->Active().size(), 1u);
        // Stops spawning so that the front of the active list remains the same particle.
        e->SetEmissionRate(0, 0);
        e->SetEmissionRate(1, 0);
        e->SetWind({0, -1, 0});
        for (int i = 0; i < steps; ++i) {
            e->Update(1.0f / static_cast<float>(steps));
        }
        EXPECT_NEAR(e->Active().front()->velocity.y, -static_cast<float>(steps), 1e-3f);
        e->Release();
    }
}

TEST_F(ParticleEmitterTest, SettingsFileGivesEveryValueOrItsDefault) {
    TempFolder folder;
    folder.Write("smoke.ini", "[EMISSION]\nMIN=5\n");
    // A wind set beforehand must be reset by the load, as the file does not mention it.
    emitter->SetWind({1, 1, 1});
    ASSERT_EQ(emitter->LoadSettings(folder.File("smoke.ini").c_str()), gfx::kOk);
    EXPECT_EQ(emitter->GetEmissionRate(0), 5.0f);
    // MAX is absent and reads as 0; it is not raised to match MIN.
    EXPECT_EQ(emitter->GetEmissionRate(1), 0.0f);
    EXPECT_EQ(emitter->GetLife(0), 0.0f);
    EXPECT_EQ(emitter->GetLife(1), 1.0f);
    EXPECT_EQ(emitter->GetParticleSize(0), 1.0f);
    EXPECT_EQ(emitter->GetParticleSize(1), 1.0f);
    EXPECT_EQ(emitter->GetTextureName(), "");
    gfx::Vec3 v;
    EXPECT_EQ(*emitter->GetWind(&v), gfx::Vec3());
    EXPECT_EQ(*emitter->GetSpawnDirection(&v, 1), gfx::Vec3());
    EXPECT_EQ(*emitter->GetPosition(&v), gfx::Vec3());
    // Only indices 0 and 1 exist; another one reads as zero.
    EXPECT_EQ(emitter->GetEmissionRate(2), 0.0f);
    // The 9 shows that a failed load leaves the present settings alone.
    emitter->SetEmissionRate(0, 9);
    EXPECT_EQ(emitter->LoadSettings(folder.File("none.ini").c_str()), gfx::kInvalidArg);
    EXPECT_EQ(emitter->GetEmissionRate(0), 9.0f);
}

TEST_F(ParticleEmitterTest, SettingsFileRatesThatAreNoUsableNumberSpawnNothing) {
    // Each file's rate is read as written; the step spawns none for it and carries nothing on.
    TempFolder folder;
    // NaN needs its own cases because every ordering comparison with it is false, so a plain test
    // for negative rates would not catch it.
    const char* const rates[] = {"nan", "-nan", "-1e20", "-inf", "-3"};
    for (const char* rate : rates) {
        const std::string text = std::string("[EMISSION]\nMIN=") + rate + "\nMAX=" + rate + "\n";
        folder.Write("rate.ini", text);
        CParticleEmitter* fresh = static_cast<CParticleEmitter*>(CreateParticleEmitter());
        ASSERT_EQ(fresh->LoadSettings(folder.File("rate.ini").c_str()), gfx::kOk) << rate;
        // Several steps are run so that a bad value kept in the carry would reach a later spawn
        // count.
        for (int step = 0; step < 3; ++step) {
            fresh->Update(0.5f);
        }
        EXPECT_EQ(fresh->Active().size(), 0u) << rate;
        // The carry must be exactly zero: a NaN left there would turn each later sum into NaN as
        // well.
        EXPECT_EQ(fresh->EmissionCarry(), 0.0f) << rate;
        fresh->Release();
    }
    // A rate far beyond the pool fills it in one step, and no more.
    folder.Write("rate.ini", "[EMISSION]\nMIN=1e30\nMAX=1e30\n[PARTICLE]\nLIFE0=5\nLIFE1=5\n");
    ASSERT_EQ(emitter->LoadSettings(folder.File("rate.ini").c_str()), gfx::kOk);
    emitter->Update(0.5f);
    // The count must be limited before 5e29 is treated as a number of particles, and the 5 s life
    // keeps all of them active for this check.
    EXPECT_EQ(Active(), static_cast<size_t>(CParticleEmitter::kParticles));
}

class ParticleDrawTest : public ParticleEmitterTest {
protected:
    void SetUp() override {
        ParticleEmitterTest::SetUp();
        // Starts without a resource manager left by an earlier test, before the device and scene
        // are made.
        DestroyGlobalResourceManager();
        device = rendratest::MakeDrawingDevice();
        scene = std::make_unique<rendratest::SceneHolder>(device.Get());
    }
    void TearDown() override {
        // Takes things down in reverse: the scene goes before the resource manager, and the
        // emitter last.
        scene.reset();
        DestroyGlobalResourceManager();
        ParticleEmitterTest::TearDown();
    }
    // Picks the recorded calls of one kind, in call order, as text that can be compared directly.
    std::vector<std::string> Lines(CallKind kind) const {
        std::vector<std::string> out;
        for (const gfx::DeviceCall& c : device->Calls()) {
            if (c.kind == kind) {
                out.push_back(c.ToString());
            }
        }
        return out;
    }
    gfx::Ref<gfx::NullDevice> device;
    std::unique_ptr<rendratest::SceneHolder> scene;
};

TEST_F(ParticleDrawTest, EightyParticlesGoOutAsFiftyAndThirtyWithThePresetsBlending) {
    // 800 * 0.1 = 80 stays below the pool of 100 and does not divide evenly by the batch size of
    // 50, so a part batch is drawn too.
    Steady(800, 10);
    emitter->Update(0.1f);
    ASSERT_EQ(Active(), 80u);
    for (int preset : {0, 4}) {
        emitter->SetPreset(preset);
        // Clears the log after the preset is set, so only calls made by Render are checked. No
        // update runs in between, so the 80 particles stay.
        device->ClearCalls();
        ASSERT_EQ(emitter->Render(scene->scene), gfx::kOk);
        EXPECT_EQ(Lines(CallKind::DrawPrimitiveUP), (std::vector<std::string>{"DrawPrimitiveUP(PointList, 50, 20)",
                                                                              "DrawPrimitiveUP(PointList, 30, 20)"}));
        std::vector<std::string> states = Lines(CallKind::SetRenderState);
        // Looks for a state anywhere in the log, since Render later sets states again to put them
        // back.
        auto has = [&](const std::string& s) { return std::find(states.begin(), states.end(), s) != states.end(); };
        EXPECT_TRUE(has(preset == 4 ? "SetRenderState(SrcBlend, 1)" : "SetRenderState(SrcBlend, 2)")) << preset;
        EXPECT_TRUE(has(preset == 4 ? "SetRenderState(DestBlend, 4)" : "SetRenderState(DestBlend, 2)")) << preset;
        // Starts at 1 so that the 0 checked below must come from the device.
        uint32_t sprites = 1;
        device->GetRenderState(gfx::RenderState::PointSpriteEnable, &sprites);
        EXPECT_EQ(sprites, 0u); // every state put back
    }
    // A camera farther from its target than the emitter is seen from: nothing at all happens.
    emitter->SetVisibleDistance(1.0f);
    // A camera distance of 50 against a visible distance of 1 makes Render return success before
    // it touches the device.
    scene->scene->GetCamera()->SetDistance(50.0f, true);
    device->ClearCalls();
    EXPECT_EQ(emitter->Render(scene->scene), gfx::kOk);
    EXPECT_TRUE(device->Calls().empty());
    EXPECT_EQ(emitter->Render(nullptr), gfx::kPointer);
}

} // namespace
