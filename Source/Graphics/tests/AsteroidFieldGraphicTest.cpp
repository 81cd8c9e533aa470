// The asteroid field and asteroid graphics on the null device: one seed gives one field, the main
// asteroid stays still while the others bob near the camera, attach points, the break-up, bump
// pictures and the plain path; with the shipped models, whose rock spins, a field measures the same
// and an asteroid's attach points stay its own whatever was drawn before.
#include "GraphicsTestSupport.h"

#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/AsteroidGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"

#include "Foundation/RuntimeRandom.h"

#include "Platform/Gfx/GfxMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Frame "L0" (never an attach frame) holding the mesh, with two attach frames beside it.
D3DXFRAME_EX* AsteroidFrames(gfx::Mesh* mesh, const char* textureFile) {
    // The mesh sits in a child of the root, and that child is renamed and given its siblings
    // below.
    D3DXFRAME_EX* root = graphicstest::MakeModelFrames(mesh, {nullptr});
    root->Name = CopyRecordText("L0");
    D3DXFRAME_EX* body = root->Child();
    body->Name = CopyRecordText("L0_body");
    // A null file name leaves the material as the helper made it.
    if (textureFile != nullptr) {
        body->Container()->pMaterials[0].pTextureFilename = CopyRecordText(textureFile);
    }
    auto* dock0 = new D3DXFRAME_EX();
    dock0->Name = CopyRecordText("Dock0");
    // The two attach points lie on different axes, 10 up and 5 along x, so a test can tell from
    // the position which one it got.
    gfx::MatrixTranslation(&dock0->TransformationMatrix, 0, 10, 0);
    auto* dock1 = new D3DXFRAME_EX();
    dock1->Name = CopyRecordText("Dock1");
    gfx::MatrixTranslation(&dock1->TransformationMatrix, 5, 0, 0);
    // Linking the docks as siblings of the body makes all three children of the root.
    body->pFrameSibling = dock0;
    dock0->pFrameSibling = dock1;
    return root;
}

// Runs fields and lone asteroids on a null device with five small made-up models.
class AsteroidFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three reaches differ so that a mixed-up axis shows: 12 along z feeds the field's
        // radius and 8 along y its height.
        mesh = graphicstest::MakeSphereMesh(device.Get(), {10, 8, 12});
        for (int i = 0; i < 5; ++i) {
            // Only model 1 uses Rock1.png, which has a bump picture of its own below. The others
            // use Rock.png, which has none and so needs the general one.
            std::string file = "Asteroid_" + std::to_string(i) + ".x";
            resources.manager->frames[file] = AsteroidFrames(mesh.Get(), i == 1 ? "Rock1.png" : "Rock.png");
        }
        resources.AddSolidTexture(device.Get(), "BumpMap.png", 0xFF8080FFu);
        resources.AddSolidTexture(device.Get(), "Rock1_n.png", 0xFF7F7FFFu);
    }
    // The switches, the bump setting and the detail distance are shared beyond one test and have
    // to go back to their usual values.
    void TearDown() override {
        for (ISceneNode* node : made) {
            node->Release();
        }
        CAsteroidGraphic::Switches() = GraphicsSwitches{};
        CAsteroidGraphic::SetForceNoBump(false);
        LevelOfDetailDistance() = 800;
    }
    // Build lays the field out and must come before Init, which loads what was laid out. The
    // fixture holds the reference and releases it in TearDown.
    CAsteroidFieldGraphic* MakeField(int count, int seed) {
        auto* field = new CAsteroidFieldGraphic();
        field->AddRef();
        made.push_back(field);
        gfx::Vec3 light(0, -1, 0);
        field->Build(count, seed, light);
        EXPECT_EQ(field->Init(scene.scene), gfx::kOk);
        return field;
    }
    // Every child's local transform, asteroids and clouds.
    static std::vector<gfx::Matrix> Layout(CAsteroidFieldGraphic* field) {
        std::vector<gfx::Matrix> layout;
        for (int i = 0; i < field->GetChildCount(); ++i) {
            gfx::Matrix m;
            field->GetChild(i)->GetLocalTransform(&m);
            layout.push_back(m);
        }
        return layout;
    }
    static int CloudCount(CAsteroidFieldGraphic* field) {
        // Children that aren't asteroids are counted as clouds.
        return field->GetChildCount() - static_cast<int>(field->GetAsteroids().size());
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    gfx::Ref<gfx::Mesh> mesh;
    std::vector<ISceneNode*> made;
};

// Compares without tolerance, since the same steps from the same seed must give the same bits.
bool SameMatrix(const gfx::Matrix& a, const gfx::Matrix& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (a(r, c) != b(r, c)) {
                return false;
            }
        }
    }
    return true;
}

// The shared random stream is seeded differently before each of the first two fields, so a layout
// that drew from it would differ between them.
TEST_F(AsteroidFieldTest, OneSeedGivesOneFieldWhateverTheGraphicsStreamHolds) {
    GraphicsRandom().Seed(1);
    CAsteroidFieldGraphic* first = MakeField(12, 4711);
    GraphicsRandom().Seed(999);
    CAsteroidFieldGraphic* again = MakeField(12, 4711);
    CAsteroidFieldGraphic* other = MakeField(12, 4712);
    std::vector<gfx::Matrix> a = Layout(first), b = Layout(again), c = Layout(other);
    // Stops the test here on unequal sizes, as the loop below indexes both lists.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(SameMatrix(a[i], b[i])) << i;
    }
    // Another seed may already change the number of clouds, which counts as a difference and skips
    // the loop.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) {
        differs = !SameMatrix(a[i], c[i]);
    }
    EXPECT_TRUE(differs);
    for (CAsteroidFieldGraphic* field : {first, other}) {
        ASSERT_EQ(field->GetAsteroids().size(), 12u);
        EXPECT_GE(CloudCount(field), 8);
        EXPECT_LE(CloudCount(field), 16);
        EXPECT_GE(field->GetMainScale(), 2.3f);
        EXPECT_LE(field->GetMainScale(), 2.4f);
        // With scales from 2.3 to 2.4 the radius below runs from 12 x 2.3 + 15 = 42.6 to 43.8, so
        // the cap of 50 isn't reached with this mesh.
        EXPECT_LE(field->GetRadius(), 50.0f);
        // The main asteroid's box reaches 12 along z: radius min(12 x scale + 15, 50).
        EXPECT_NEAR(field->GetRadius(), std::min(12 * field->GetMainScale() + 15.000001f, 50.0f), 1e-3f);
        // The main asteroid is the first in the list, and the attach point tests depend on that
        // too.
        EXPECT_FALSE(field->GetAsteroids()[0]->Bobs());
        for (size_t i = 1; i < field->GetAsteroids().size(); ++i) {
            EXPECT_TRUE(field->GetAsteroids()[i]->Bobs()) << i;
            gfx::Matrix m;
            field->GetAsteroids()[i]->GetLocalTransform(&m);
            // Scaled 0.3-0.8, turned, placed within the field's wrap.
            const float scale = std::sqrt(m(0, 0) * m(0, 0) + m(0, 1) * m(0, 1) + m(0, 2) * m(0, 2));
            // Turning keeps the length of a matrix row, so the length of the first row is the
            // scale however the asteroid is turned.
            EXPECT_GE(scale, 0.3f - 1e-4f);
            EXPECT_LE(scale, 0.8f + 1e-4f);
        }
    }
    gfx::Vec3 centre;
    first->GetCenter(&centre);
    EXPECT_LE(std::fabs(centre.x), 25.0f);
    EXPECT_EQ(centre.y, 0.0f);
    // The height is the model's own reach of 8, without the main asteroid's scale.
    EXPECT_NEAR(first->GetHeight(), 8.0f, 1e-4f);
    // Building again replaces the asteroids rather than adding to them.
    gfx::Vec3 light(0, -1, 0);
    // The same count and seed must also give the same number of children, so old clouds are
    // replaced along with the asteroids.
    ASSERT_EQ(first->Build(12, 4711, light), gfx::kOk);
    EXPECT_EQ(first->GetAsteroids().size(), 12u);
    EXPECT_EQ(Layout(first).size(), a.size());
}

// The first half has clouds without a main asteroid, the second asteroids without clouds.
TEST_F(AsteroidFieldTest, ACountOfZeroHasOnlyCloudsAndForceNoTexHasNoClouds) {
    CAsteroidFieldGraphic* empty = MakeField(0, 3);
    EXPECT_TRUE(empty->GetAsteroids().empty());
    EXPECT_GE(empty->GetChildCount(), 8);
    gfx::Matrix point;
    // With no main asteroid to ask, the answer is -1 and the matrix is set to identity rather than
    // left as it was.
    EXPECT_EQ(empty->GetAttachPoint(&point, 0), -1);
    EXPECT_TRUE(SameMatrix(point, gfx::Matrix::Identity()));
    EXPECT_EQ(empty->GetHeight(), 0.0f);

    // Set before the field is made, because the clouds are left out while it is being set up.
    CAsteroidGraphic::Switches().SetForceNoTex(true);
    CAsteroidFieldGraphic* plain = MakeField(4, 3);
    EXPECT_EQ(CloudCount(plain), 0);
    CAsteroidGraphic* main = plain->GetAsteroids()[0];
    EXPECT_FALSE(main->HasTechnique());
    ASSERT_EQ(main->Render(scene.scene), gfx::kOk);
    gfx::Material material;
    // Read back from the device after the draw, so this is the brown that the plain path really
    // used.
    ASSERT_EQ(device->GetMaterial(&material), gfx::kOk);
    EXPECT_EQ(material.diffuse, gfx::Color(0.124f, 0.062f, 0, 1.0f));
    EXPECT_EQ(material.ambient, gfx::Color(0.25f, 0.124f, 0, 1.0f));
    EXPECT_EQ(main->Render(nullptr), gfx::kInvalidArg);
}

// The first half asks the asteroid for points in model space, the second asks the field, which
// adds scale and position.
TEST_F(AsteroidFieldTest, AttachPointsComeFromTheMainAsteroidScaledAndPlaced) {
    CAsteroidFieldGraphic* field = MakeField(3, 77);
    CAsteroidGraphic* main = field->GetAsteroids()[0];
    gfx::Matrix point;
    EXPECT_EQ(main->GetAttachPoint(&point, 0), 0);
    EXPECT_EQ(point(3, 1), 10.0f);
    EXPECT_EQ(main->GetAttachPoint(&point, 1), 1);
    EXPECT_EQ(point(3, 0), 5.0f);
    // An index of -1 or one out of range picks a point at random, so several tries are made and
    // either point is accepted.
    for (int tries = 0; tries < 8; ++tries) {
        const int picked = main->GetAttachPoint(&point, -1);
        EXPECT_TRUE(picked == 0 || picked == 1);
        EXPECT_EQ(main->GetAttachPoint(&point, 7) >= 0, true); // outside: a random one
    }
    gfx::Vec3 centre;
    field->GetCenter(&centre);
    ASSERT_EQ(field->GetAttachPoint(&point, 0), 0);
    // Dock0 has no offset along x or z, so the field's point stands right over the centre. At
    // scale 2.3 its height of 10 becomes 23.
    EXPECT_NEAR(point(3, 0), centre.x, 1e-4f);
    EXPECT_NEAR(point(3, 1), 10 * field->GetMainScale(), 1e-4f);
    EXPECT_NEAR(point(3, 2), centre.z, 1e-4f);
    // The scale also stays in the matrix's own axes, not just in the position.
    EXPECT_NEAR(point(1, 1), field->GetMainScale(), 1e-4f);
}

// The detail distance decides what counts as near: a huge value takes in any camera, a negative
// one none.
TEST_F(AsteroidFieldTest, OnlyTheOtherAsteroidsBobAndOnlyWhileTheCameraIsNear) {
    CAsteroidFieldGraphic* field = MakeField(2, 5);
    CAsteroidGraphic* main = field->GetAsteroids()[0];
    CAsteroidGraphic* small = field->GetAsteroids()[1];
    const float mainClock = main->GetClock(), smallClock = small->GetClock();
    LevelOfDetailDistance() = 1e9f;
    field->FrameMove(1);
    main->FrameMove(1);
    small->FrameMove(1);
    EXPECT_EQ(main->GetClock(), mainClock);
    // The clock rises by 1 and not by 2, so the field's own FrameMove leaves the asteroid's clock
    // to the asteroid.
    EXPECT_FLOAT_EQ(small->GetClock(), smallClock + 1);
    LevelOfDetailDistance() = -1;
    small->FrameMove(1);
    EXPECT_FLOAT_EQ(small->GetClock(), smallClock + 1);
}

// Follows one small asteroid through half a second of the break-up.
TEST_F(AsteroidFieldTest, BreakingUpSpreadsShrinksReddensAndFades) {
    CAsteroidFieldGraphic* field = MakeField(3, 9);
    CAsteroidGraphic* small = field->GetAsteroids()[1];
    gfx::Matrix before, after;
    small->GetLocalTransform(&before);
    field->FrameMove(1); // not breaking up: nothing moves
    small->GetLocalTransform(&after);
    EXPECT_TRUE(SameMatrix(before, after));
    field->SetBreakingUp(true);
    field->FrameMove(0.5f);
    small->GetLocalTransform(&after);
    // Positions grow by 5 percent while sizes shrink to about 0.931: an offset of 20 becomes 21
    // and a size of 0.5 about 0.466.
    const float grow = 1.05f, shrink = 0.978f / 1.05f;
    EXPECT_NEAR(after(3, 0), before(3, 0) * grow, 1e-3f);
    EXPECT_NEAR(after(3, 2), before(3, 2) * grow, 1e-3f);
    EXPECT_NEAR(after(0, 0), before(0, 0) * shrink, 1e-4f);
    float r = 0, g = 0, b = 0, a = 0;
    small->GetColor(&r, &g, &b, &a);
    // Red stays full while green falls to about 0.614 and blue to about 0.561, which is what turns
    // the rock red. Alpha falls by the same factor as the size.
    EXPECT_EQ(r, 1.0f);
    EXPECT_NEAR(g, 1 - 0.77246f * 0.5f, 1e-5f);
    EXPECT_NEAR(b, 1 - 0.87844f * 0.5f, 1e-5f);
    EXPECT_NEAR(a, shrink, 1e-5f);
}

TEST_F(AsteroidFieldTest, ExpandingSpreadsEveryChildOutwardAndFadesTheAsteroidsWithoutShrinkingThem) {
    CAsteroidFieldGraphic* field = MakeField(3, 9);
    // Without clouds the loop below would prove nothing about the children that aren't asteroids.
    ASSERT_GT(CloudCount(field), 0);
    const std::vector<gfx::Matrix> before = Layout(field);
    gfx::Matrix own;
    field->GetLocalTransform(&own);
    field->SetExpanding(true);
    EXPECT_TRUE(field->IsExpanding());
    // Through the interface the strike uses.
    void* answered = nullptr;
    ASSERT_TRUE(field->QueryInterface(IID_IAsteroidFieldGraphic, &answered));
    // Sets the same value a second time, which must not change the outcome. The reference from
    // QueryInterface is then given back.
    static_cast<IAsteroidFieldGraphic*>(answered)->SetExpanding(true);
    static_cast<IAsteroidFieldGraphic*>(answered)->Release();
    field->FrameMove(0.5f);
    const std::vector<gfx::Matrix> after = Layout(field);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Each child moves 5 percent further from the field's origin, while its diagonal, and
            // with it its size and turn, stays as it was.
            EXPECT_NEAR(after[i](3, c), before[i](3, c) * 1.05f, 1e-3f) << "child " << i;
            EXPECT_FLOAT_EQ(after[i](c, c), before[i](c, c)) << "child " << i;
        }
    }
    float r = 0, g = 0, b = 0, a = 0;
    field->GetAsteroids()[1]->GetColor(&r, &g, &b, &a);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 1.0f);
    // exp(-0.7) is about 0.497.
    EXPECT_NEAR(a, std::exp(-1.4f * 0.5f), 1e-5f) << "about half after half a second";
    // The field itself neither turns nor moves; switched off, nothing more happens.
    gfx::Matrix ownAfter;
    field->GetLocalTransform(&ownAfter);
    EXPECT_TRUE(SameMatrix(own, ownAfter));
    field->SetExpanding(false);
    // A whole second with the switch off must leave the layout exactly where the first half second
    // put it.
    field->FrameMove(1.0f);
    const std::vector<gfx::Matrix> still = Layout(field);
    for (size_t i = 0; i < still.size(); ++i) {
        EXPECT_TRUE(SameMatrix(still[i], after[i]));
    }
}

// Exponential fading multiplies up the same however time is cut: 30 frames each give exp(-1.4 /
// 60), and their product is exp(-0.7) again. A step that is linear in the frame time would drift
// with the frame rate.
TEST_F(AsteroidFieldTest, ExpandingFadesByTheTimePassedWhateverTheFrameRate) {
    // Half a second in one frame, in 30 frames and in 120 frames: the same alpha.
    for (const int frames : {1, 30, 120}) {
        SCOPED_TRACE(frames);
        CAsteroidFieldGraphic* field = MakeField(3, 9);
        field->SetExpanding(true);
        for (int i = 0; i < frames; ++i) {
            field->FrameMove(0.5f / static_cast<float>(frames));
        }
        float r = 0, g = 0, b = 0, a = 0;
        field->GetAsteroids()[1]->GetColor(&r, &g, &b, &a);
        // The tolerance leaves room for rounding that adds up over 120 small steps.
        EXPECT_NEAR(a, std::exp(-1.4f * 0.5f), 1e-4f);
    }
}

TEST_F(AsteroidFieldTest, BumpPicturesFollowTheBaseNameThenFallBackAndCanBeSwitchedOff) {
    auto* rock = new CAsteroidGraphic();
    rock->AddRef();
    made.push_back(rock);
    rock->LoadModel(false, "Asteroid_1.x");
    ASSERT_EQ(rock->Init(scene.scene), gfx::kOk);
    // The bump picture is kept in the model's mesh container, in the slot that matches the
    // material, so the test reads it there and not from the asteroid.
    D3DXMESHCONTAINER_EX* own = resources.manager->frames["Asteroid_1.x"]->Child()->Container();
    auto* rockBump = static_cast<gfx::Texture*>(own->pUserObjects[0]);
    // Rock1.png leads to Rock1_n.png, the base name with _n added.
    EXPECT_EQ(rockBump, resources.manager->Find("Rock1_n.png"));

    auto* plain = new CAsteroidGraphic();
    plain->AddRef();
    made.push_back(plain);
    plain->LoadModel(false, "Asteroid_2.x");
    ASSERT_EQ(plain->Init(scene.scene), gfx::kOk);
    D3DXMESHCONTAINER_EX* fallback = resources.manager->frames["Asteroid_2.x"]->Child()->Container();
    // There is no Rock_n.png, so the general bump picture takes its place.
    EXPECT_EQ(static_cast<gfx::Texture*>(fallback->pUserObjects[0]), resources.manager->Find("BumpMap.png"));

    CAsteroidGraphic::SetForceNoBump(true);
    // The switch acts on Init, which must also clear the slot that the previous Init filled.
    ASSERT_EQ(plain->Init(scene.scene), gfx::kOk);
    EXPECT_EQ(fallback->pUserObjects[0], nullptr);

    auto* missing = new CAsteroidGraphic();
    missing->AddRef();
    made.push_back(missing);
    missing->LoadModel(true, "Asteroid_9.x");
    // A model that can't be found makes Init fail and leaves the asteroid with no polygons to
    // count.
    EXPECT_EQ(missing->Init(scene.scene), gfx::kInvalidArg);
    EXPECT_EQ(missing->GetPolyCount(), 0);
}

// The shipped asteroid models through the real resource manager: every asteroid of one model shares
// the cached frames, and drawing one spins that model's rock to the asteroid's own time.
class AsteroidModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears away a manager left by an earlier test, so this one begins with an empty cache
        // and models in their loaded pose.
        DestroyGlobalResourceManager();
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        manager = GetGlobalResourceManager();
        // The path is saved before the change because the files are registered and loaded relative
        // to the content folder.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(HALVANE_CONTENT_DIR);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        scene = CreateScene(device.Get());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // Nodes go first, then the scene, then the manager, so that nothing is destroyed while
        // something above it still uses it.
        for (ISceneNode* node : made) {
            node->Release();
        }
        // TearDown also runs when an ASSERT in SetUp has failed, so the scene, the manager and the
        // saved path may not have been set.
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
        if (manager != nullptr) {
            manager->Release();
        }
        DestroyGlobalResourceManager();
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
        LevelOfDetailDistance() = 800;
    }
    // Takes the fixture's reference, which TearDown gives back.
    template <class Node> Node* Keep(Node* node) {
        node->AddRef();
        made.push_back(node);
        return node;
    }
    CAsteroidFieldGraphic* MakeField(int count, int seed) {
        auto* field = Keep(new CAsteroidFieldGraphic());
        gfx::Vec3 light(0, -1, 0);
        field->Build(count, seed, light);
        EXPECT_EQ(field->Init(scene), gfx::kOk);
        return field;
    }
    // A lone asteroid of the model file, its clocks drawn from the seed given.
    CAsteroidGraphic* MakeAsteroid(const std::string& file, uint32_t seed) {
        auto* asteroid = Keep(new CAsteroidGraphic());
        asteroid->LoadModel(true, file.c_str());
        // A generator of its own makes the clocks depend on the seed alone: two asteroids with
        // different seeds stand in different poses.
        RuntimeRandom random(seed);
        EXPECT_EQ(asteroid->Init(scene, &random), gfx::kOk);
        return asteroid;
    }
    // The cached frame that carries the model's mesh.
    D3DXFRAME_EX* SharedRock(const std::string& file) {
        // Asks the manager for the cached hierarchy rather than a new copy, so a turn made by
        // drawing can be seen in the frame returned.
        D3DXFRAME_EX* root =
            manager->GetFrameHierarchy(device.Get(), "./gfx/models/", file.c_str(), "./gfx/models/", ".dds", 0);
        FrameList meshes;
        CollectMeshFrames(root, meshes);
        return meshes.empty() ? nullptr : meshes.front();
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    CResourceManager* manager = nullptr;
    IScene* scene = nullptr;
    std::filesystem::path previous;
    std::vector<ISceneNode*> made;
};

struct FieldMeasure {
    float radius = 0, height = 0, scale = 0;
    gfx::Vec3 low, high, centre;
};

// The field must have at least one asteroid, as the box is read from the first.
FieldMeasure Measure(CAsteroidFieldGraphic* field) {
    FieldMeasure m;
    m.radius = field->GetRadius();
    m.height = field->GetHeight();
    m.scale = field->GetMainScale();
    const CBoundBox& box = field->GetAsteroids().front()->GetModelBox();
    m.low = box.Lo();
    m.high = box.Hi();
    field->GetCenter(&m.centre);
    return m;
}

void ExpectSameMeasure(const FieldMeasure& a, const FieldMeasure& b) {
    EXPECT_FLOAT_EQ(a.radius, b.radius);
    EXPECT_FLOAT_EQ(a.height, b.height);
    EXPECT_FLOAT_EQ(a.scale, b.scale);
    for (int c = 0; c < 3; ++c) {
        // Steps from x to y and z by index, which needs the three floats to lie next to each
        // other.
        EXPECT_FLOAT_EQ((&a.low.x)[c], (&b.low.x)[c]) << "axis " << c;
        EXPECT_FLOAT_EQ((&a.high.x)[c], (&b.high.x)[c]) << "axis " << c;
        EXPECT_FLOAT_EQ((&a.centre.x)[c], (&b.centre.x)[c]) << "axis " << c;
    }
}

// Drawing leaves the shared frames turned, so a layout that measured them as they stand would come
// out differently each time.
TEST_F(AsteroidModelTest, OneFieldMeasuresTheSameWhateverWasDrawnBefore) {
    constexpr int kCount = 8, kSeed = 5150;
    // The first layout, on a fresh cache, finds the model as loaded.
    CAsteroidFieldGraphic* first = MakeField(kCount, kSeed);
    // Taken before any draw; the later measurements are compared with this one.
    const FieldMeasure rest = Measure(first);
    const std::string mainModel = first->GetAsteroids().front()->GetModelFile();
    D3DXFRAME_EX* rock = SharedRock(mainModel);
    ASSERT_NE(rock, nullptr);
    // A copy, so it keeps the loaded pose when the frame itself turns.
    const gfx::Matrix loaded = rock->TransformationMatrix;

    // The cases run in order on one cache, and each begins with the pose that the one before left
    // behind.
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"laid out again with nothing drawn", [] {}},
        {"after the field was drawn",
         [&] {
             for (CAsteroidGraphic* asteroid : first->GetAsteroids()) {
                 ASSERT_EQ(asteroid->Render(scene), gfx::kOk);
             }
         }},
        {"after another asteroid of the model spun and was drawn",
         [&] {
             CAsteroidGraphic* other = MakeAsteroid(mainModel, 99);
             // Lets the asteroid spin wherever the camera is, so that 7.5 seconds surely change
             // its pose.
             other->SetBobsAtAnyDistance(true);
             other->FrameMove(7.5f);
             ASSERT_EQ(other->Render(scene), gfx::kOk);
         }},
        {"after a field of another seed was laid out and drawn",
         [&] {
             for (CAsteroidGraphic* asteroid : MakeField(kCount, kSeed + 1)->GetAsteroids()) {
                 ASSERT_EQ(asteroid->Render(scene), gfx::kOk);
             }
         }},
    };
    bool spun = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Looked at after the drawing and before the new layout, so it tells which pose that
        // layout meets. One turned case is enough, as the first case draws nothing.
        spun = spun || !SameMatrix(rock->TransformationMatrix, loaded);
        ExpectSameMeasure(Measure(MakeField(kCount, kSeed)), rest);
        // Building the first field again measures the same as well.
        gfx::Vec3 light(0, -1, 0);
        // Replaces the asteroids of the first field, so the cases ask it for its list again each
        // time.
        ASSERT_EQ(first->Build(kCount, kSeed, light), gfx::kOk);
        ExpectSameMeasure(Measure(first), rest);
    }
    // Drawing did turn the shared rock away from its loaded pose, so the layouts above met it turned.
    EXPECT_TRUE(spun);
}

TEST_F(AsteroidModelTest, AnAsteroidsAttachPointsFollowItsOwnPoseNotTheLastOneDrawn) {
    // Both asteroids use one cached model, and the different seeds set their clocks apart.
    CAsteroidGraphic* still = MakeAsteroid("Asteroid_0.x", 1);
    CAsteroidGraphic* spinning = MakeAsteroid("Asteroid_0.x", 2);
    spinning->SetBobsAtAnyDistance(true);
    ASSERT_EQ(still->Render(scene), gfx::kOk);
    // Each attach point as the asteroid is drawn: its own pose in the shared frames right after its draw.
    std::vector<gfx::Matrix> own;
    gfx::Matrix point;
    // Past the last point the answer is a random valid index or -1, neither equal to i, so the
    // loop ends by itself. With two points, i = 2 gets 0 or 1.
    for (int i = 0; still->GetAttachPoint(&point, i) == i; ++i) {
        own.push_back(point);
    }
    // A model without attach points would let the checks below pass without testing anything.
    ASSERT_FALSE(own.empty());
    for (const float seconds : {3.0f, 11.0f, 40.0f}) {
        SCOPED_TRACE(seconds);
        spinning->FrameMove(seconds);
        // Drawn last, so the shared frames now hold the spinning asteroid's pose when the other
        // one is asked.
        ASSERT_EQ(spinning->Render(scene), gfx::kOk);
        bool differs = false;
        for (size_t i = 0; i < own.size(); ++i) {
            gfx::Matrix theirs;
            // The spinning asteroid is asked first each time, so the second answer also has to
            // hold right after another asteroid's query.
            ASSERT_EQ(spinning->GetAttachPoint(&theirs, static_cast<int>(i)), static_cast<int>(i));
            ASSERT_EQ(still->GetAttachPoint(&point, static_cast<int>(i)), static_cast<int>(i));
            EXPECT_TRUE(SameMatrix(point, own[i])) << "attach point " << i;
            // One point that differs is enough, since a point on the spin axis might hardly move.
            differs = differs || !SameMatrix(theirs, own[i]);
        }
        // The other asteroid stands in another pose, so reading the last one drawn would show.
        EXPECT_TRUE(differs);
    }
}

} // namespace
