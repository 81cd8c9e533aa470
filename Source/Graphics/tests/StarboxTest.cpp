// The star box: star and nebula counts, their random places in the order drawn, the draws per star
// image, the switches of the preferences and a device reset.
#include "GraphicsTestSupport.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/Starbox.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the sky of stars and nebulae on a null device that records calls, so the tests judge
// buffers, counts and recorded draws instead of pixels. SetUp registers the images and seeds the
// shared random generator. Each test then builds its sky into box, and TearDown gives back that
// one reference and resets the switches. Stars() copies the vertices out of the star buffer for
// the tests that look at positions. Switches and generator outlive a single test, so both are put
// into a known state around each one.
class StarboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            resources.AddSolidTexture(device.Get(), ("Star" + std::to_string(i) + ".png").c_str(), 0xFFFFFFFFu);
        }
        for (int i = 0; i < 8; ++i) {
            resources.AddSolidTexture(device.Get(), ("nebula" + std::to_string(i) + ".png").c_str(), 0x80406080u);
        }
        // A fixed seed makes the random places the same on each run. A test that replays the
        // sequence seeds again itself, just before it builds the sky.
        GraphicsRandom().Seed(99);
    }
    void TearDown() override {
        if (box != nullptr) {
            box->Release();
        }
        // The switches are static, so without this the test that forbids point sprites would leave
        // later skies without stars.
        CStarbox::ResetSwitches();
    }

    // Copies the stars out while the buffer is locked, since the pointer is not to be used after
    // Unlock. It needs a sky that has a star buffer: with point sprites forbidden GetStarBuffer()
    // is null.
    std::vector<CStarbox::StarVertex> Stars() {
        std::vector<CStarbox::StarVertex> stars(static_cast<size_t>(box->GetStarCount()));
        void* bits = nullptr;
        EXPECT_EQ(box->GetStarBuffer()->Lock(0, 0, &bits, 0), gfx::kOk);
        std::copy_n(static_cast<CStarbox::StarVertex*>(bits), stars.size(), stars.begin());
        box->GetStarBuffer()->Unlock();
        return stars;
    }

    // Members are built in the order declared, and the scene takes the device in its initialiser,
    // so the device has to stay above it.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::ResManagerInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    CStarbox* box = nullptr;
};

TEST_F(StarboxTest, CountsAreCappedByThePreferencesAndNoPointSpritesMeansNoStars) {
    box = CreateStarbox(scene.scene, 5000, 100, false);
    EXPECT_EQ(box->GetStarCount(), 1500);
    EXPECT_EQ(box->GetNebulaCount(), 40);
    // Two triangles for each of the 40 nebulae make 80; the 1500 stars add nothing to the count.
    EXPECT_EQ(box->GetPolyCount(), 80);
    // The pointer is about to be overwritten and TearDown releases only the last sky, so the first
    // one is released here.
    box->Release();

    // The switch is set before the sky is built. The stars go, buffer included, while all 10
    // nebulae stay.
    CStarbox::SetForceNoPointSprites(true);
    box = CreateStarbox(scene.scene, 500, 10, false);
    EXPECT_EQ(box->GetStarCount(), 0);
    EXPECT_EQ(box->GetStarBuffer(), nullptr);
    EXPECT_EQ(box->GetNebulae().size(), 10u);
}

TEST_F(StarboxTest, TheFirstStarIsDrawnRadiusZYXSizeThenColour) {
    GraphicsRandom().Seed(4321);
    // A second generator with the same seed yields the same numbers, so the test can work out the
    // first star by itself. Each draw below must come in the same order as in the star box, or
    // every later value is off.
    RuntimeRandom replay(4321);
    auto range = [&replay](float a, float b) {
        // The remainder runs from 0 to 10000, so the fraction runs from 0 to 1 with both ends
        // included. A remainder of 5000 between 250 and 500 gives 375.
        return a + (b - a) * static_cast<float>(replay.Next() % 10001) * 0.0001f;
    };
    box = CreateStarbox(scene.scene, 3, 0, false);
    float r = range(250, 500);
    // Declarators in one statement are evaluated left to right, which fixes the order z, y, x. As
    // arguments of a single call their order would be unspecified.
    float z = range(-1, 1), y = range(-1, 1), x = range(-1, 1);
    float length = std::sqrt(x * x + y * y + z * z);
    float size = range(5, 15);
    std::vector<CStarbox::StarVertex> stars = Stars();
    // The three draws give only a direction: dividing by their length and multiplying by r puts
    // the star exactly r from the centre.
    EXPECT_NEAR(stars[0].x, x / length * r, 1e-3f);
    EXPECT_NEAR(stars[0].y, y / length * r, 1e-3f);
    EXPECT_NEAR(stars[0].z, z / length * r, 1e-3f);
    EXPECT_FLOAT_EQ(stars[0].size, size);
    // White fills the first five of the eleven places, so remainders 0 to 4 all give a white star.
    const uint32_t colours[11] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFCBu,
                                  0xFFFFDFCBu, 0xFFFFCB6Bu, 0xFFE3CBFFu, 0xFFCBFFFFu, 0xFFCBFFCBu};
    EXPECT_EQ(stars[0].color, colours[replay.Next() % 11]);
    for (const CStarbox::StarVertex& star : stars) {
        float d = std::sqrt(star.x * star.x + star.y * star.y + star.z * star.z);
        EXPECT_GE(d, 250 - 1e-2f);
        EXPECT_LE(d, 500 + 1e-2f);
    }
}

TEST_F(StarboxTest, TheLowerHalfKeepsEveryStarAtOrBelowTheHorizon) {
    box = CreateStarbox(scene.scene, 400, 5, true);
    for (const CStarbox::StarVertex& star : Stars()) {
        ASSERT_LE(star.y, 0.0f);
    }
}

TEST_F(StarboxTest, NebulaeOfTheUsualSkyAre125AcrossAt250) {
    box = CreateStarbox(scene.scene, 0, 10, false);
    ASSERT_EQ(box->GetNebulae().size(), 10u);
    for (const CStarbox::Nebula& nebula : box->GetNebulae()) {
        gfx::Vec2 size;
        nebula.quad->GetSize(&size);
        EXPECT_FLOAT_EQ(size.x, 125.0f);
        EXPECT_FLOAT_EQ(size.y, 125.0f);
        // The middle of a quad is the origin of its own space, so carrying the origin through the
        // world matrix tells where the nebula stands.
        gfx::Vec3 centre(0, 0, 0), placed;
        gfx::Vec3TransformCoord(&placed, &centre, &nebula.world);
        EXPECT_NEAR(std::sqrt(placed.x * placed.x + placed.y * placed.y + placed.z * placed.z), 250.0f, 1e-2f);
        EXPECT_GE(nebula.texture, 0);
        EXPECT_LT(nebula.texture, 8);
    }
}

TEST_F(StarboxTest, Of1501StarsFourImagesDraw375EachAndAResetKeepsThemDrawing) {
    box = CreateStarbox(scene.scene, 1501, 2, false);
    // The first pass draws the sky as built, the second after the device objects were dropped and
    // restored at the end of the loop.
    for (int pass = 0; pass < 2; ++pass) {
        device->BeginScene();
        device->ClearCalls();
        ASSERT_EQ(box->Render(scene.scene), gfx::kOk);
        device->EndScene();
        std::vector<std::string> draws;
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == gfx::CallKind::DrawPrimitive) {
                draws.push_back(call.ToString());
                EXPECT_NE(call.object, nullptr); // each group with its star image
            }
        }
        // The 1501 stars asked for are capped at 1500, and 1500 / 4 images = 375 points for each
        // draw.
        EXPECT_EQ(draws, std::vector<std::string>(4, "DrawPrimitive(PointList, 375, 20)")) << "pass " << pass;
        EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 2u);
        scene->InvalidateDeviceObjects();
        scene->RestoreDeviceObjects();
    }
}

TEST_F(StarboxTest, ASunUnderTheSkyIsCulledAloneAndTheSkyIsDrawnWhereverItStands) {
    // The camera looks down +z at the origin from (0, 0, -100); the sky stands on the eye, as its
    // hosts keep it, with a sun hanging under it.
    scene->GetCamera()->SetViewport({0, 0, 640, 480, 1.0f, 1000.0f});
    scene->GetCamera()->SetTopView();
    box = CreateStarbox(scene.scene, 400, 2, false);
    const gfx::Matrix eye = rendratest::Translation(0, 0, -100);
    box->SetLocalTransform(&eye);
    scene->GetRoot()->AddChild(box);
    rendratest::Journal journal;
    rendratest::JournalNode* sun = rendratest::NewNode(&journal, "Sun");
    const CBoundBox size = rendratest::Box({-2, -2, -2}, {2, 2, 2});
    sun->SetLocalBounds(&size);
    box->AddChild(sun);
    CBoundBox bounds;
    box->GetBounds(&bounds);
    EXPECT_TRUE(bounds.IsEmpty()) << "the sky gives its parent no bounds";

    struct Case {
        const char* where;
        gfx::Vec3 offset;
        bool sunDrawn;
    };
    // Offsets are relative to the sky, which stands at z = -100. The sun ahead is therefore at z =
    // -75, 25 units in front of the eye, and the one behind is at z = -125.
    const Case cases[] = {
        {"ahead", {0, 0, 25}, true},
        {"far to the left", {-500, 0, 25}, false},
        {"behind the eye", {0, 0, -25}, false},
    };
    for (const Case& c : cases) {
        const gfx::Matrix place = rendratest::Translation(c.offset.x, c.offset.y, c.offset.z);
        sun->SetLocalTransform(&place);
        // The sun has just moved, so bounds from the previous case must not decide whether it is
        // culled in this frame.
        box->InvalidateBounds();
        scene->FrameMove(0);
        journal.clear();
        device->BeginScene();
        device->ClearCalls();
        ASSERT_EQ(scene->Render(), gfx::kOk) << c.where;
        device->EndScene();
        EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitive), 4u) << "the stars, sun " << c.where;
        EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 2u) << "the nebulae, sun " << c.where;
        EXPECT_EQ(rendratest::Only(journal, "Render").size(), c.sunDrawn ? 1u : 0u) << "sun " << c.where;
    }
    // The sun writes to the local journal, while the sky lives on until TearDown. Taking the sun
    // out and releasing it here keeps it from outliving that journal.
    box->RemoveChild(sun);
    sun->Release();
}

TEST_F(StarboxTest, ItAnswersTheSkyboxInterfaceAndRefusesANullProjection) {
    box = CreateStarbox(scene.scene, 10, 1, false);
    void* out = nullptr;
    ASSERT_TRUE(box->QueryInterface(IID_ISkybox, &out));
    auto* sky = static_cast<ISkybox*>(out);
    EXPECT_EQ(sky->SetProjection(nullptr), gfx::kPointer);
    gfx::Matrix projection;
    gfx::MatrixScaling(&projection, 2, 2, 2);
    EXPECT_EQ(sky->SetProjection(&projection), gfx::kOk);
    EXPECT_EQ(box->GetProjection(), projection);
    // A successful query hands out a reference of its own, which is returned here; TearDown
    // releases the one held by box.
    sky->Release();
    EXPECT_FALSE(box->QueryInterface(IID_IColoredNode, &out));
}

} // namespace
