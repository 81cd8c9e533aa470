// The sky box node: its faces, its textures and the states and projection it draws with.
#include "SceneTestSupport.h"

#include "Rendra/Skybox.h"

namespace {

using gfx::CallKind;

using rendratest::kSkyboxFaces;

// Builds a sky box over a recording null device and checks it through its face matrices, texture
// lookups and recorded calls. The fixture enters six textures, makes the scene, sets the device's
// projection and only then creates the node, since the box finds its textures by name and takes
// its projection from the device. Tests that draw clear the call list first, so that it holds just
// the drawing. Members are destroyed in reverse order, so the scene ends while the resource
// manager and the device still live.
class SkyboxTest : public ::testing::Test {
protected:
    SkyboxTest() : device(rendratest::MakeDrawingDevice()) {
        for (int i = 0; i < 6; ++i) {
            // The blue byte runs 0, 40, ... 200 with full alpha, so each face gets a texture of
            // its own.
            resources.AddSolidTexture(device.Get(), kSkyboxFaces[i], 0xFF000000u | (i * 40u));
        }
        scene.scene = CreateScene(device.Get());
        gfx::MatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 5000.0f);
        device->SetTransform(gfx::TransformState::Projection, &projection);
        node = CreateSkybox(scene.scene, 1000.0f, "Gfx\\Sky", kSkyboxFaces[0], kSkyboxFaces[1], kSkyboxFaces[2],
                            kSkyboxFaces[3], kSkyboxFaces[4], kSkyboxFaces[5]);
    }
    ~SkyboxTest() override {
        // Gives back the reference from CreateSkybox, unless the test did so itself and set the
        // pointer to null.
        if (node != nullptr) {
            node->Release();
        }
    }

    gfx::Ref<gfx::NullDevice> device;
    rendratest::ResManagerInstall resources;
    rendratest::SceneHolder scene{nullptr};
    gfx::Matrix projection;
    ISceneNode* node = nullptr;
};

TEST_F(SkyboxTest, FacesLieHalfTheSizeFromTheOrigin) {
    ASSERT_NE(node, nullptr);
    // Six faces of two triangles each.
    EXPECT_EQ(node->GetPolyCount(), 12);
    auto* skybox = static_cast<CSkybox*>(node);
    // Where the centre of each face ends up, and a corner direction to show it faces inwards.
    const gfx::Vec3 centres[6] = {{0, 0, 500}, {0, 0, -500}, {500, 0, 0}, {-500, 0, 0}, {0, 500, 0}, {0, -500, 0}};
    for (int i = 0; i < 6; ++i) {
        gfx::Vec3 origin, centre;
        // Transforming the origin leaves just the matrix's translation, which is the face's
        // centre.
        gfx::Vec3TransformCoord(&centre, &origin, &skybox->FaceMatrix(i));
        EXPECT_NEAR(centre.x, centres[i].x, 1e-3) << i;
        EXPECT_NEAR(centre.y, centres[i].y, 1e-3) << i;
        EXPECT_NEAR(centre.z, centres[i].z, 1e-3) << i;
        // The face is a square of side 1000: its corners lie 500 along the two other axes.
        gfx::Vec3 corner(500, 500, 0), placed;
        gfx::Vec3TransformCoord(&placed, &corner, &skybox->FaceMatrix(i));
        gfx::Vec3 offset = placed - centre;
        // sqrt(500² + 500²) = 707.1068, a length that the face's rotation does not change.
        EXPECT_NEAR(gfx::Vec3Length(&offset), 707.1068f, 1e-2) << i;
    }
    // One lookup per face, in the argument order of CreateSkybox. The fake manager writes
    // folder|file|alternate|load, so ".dds" is passed as the alternate.
    EXPECT_EQ(resources.manager->lookups.size(), 6u);
    EXPECT_EQ(resources.manager->lookups[0], "Gfx\\Sky|Front.png|.dds|1");
    EXPECT_EQ(resources.manager->lookups[5], "Gfx\\Sky|Bottom.png|.dds|1");
}

TEST_F(SkyboxTest, DrawsEachFaceWithItsTextureStatesAndProjection) {
    gfx::Matrix skyProjection;
    // Differs from the fixture's projection in angle and depth range, so a match at the draw shows
    // which of the two was used.
    gfx::MatrixPerspectiveFovLH(&skyProjection, 1.2f, 1.0f, 10.0f, 2000.0f);
    void* out = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_ISkybox, &out));
    auto* skybox = static_cast<ISkybox*>(out);
    EXPECT_EQ(skybox->SetProjection(nullptr), gfx::kPointer);
    ASSERT_EQ(skybox->SetProjection(&skyProjection), gfx::kOk);
    // Drops the reference that the successful QueryInterface added.
    skybox->Release();

    scene->AddNode(node);
    gfx::Matrix eye = rendratest::Translation(0, 0, -100);
    node->SetLocalTransform(&eye);
    device->ClearCalls();
    ASSERT_EQ(scene->Render(), gfx::kOk);

    std::vector<std::string> states;
    std::vector<const void*> textures;
    gfx::Matrix projectionAtDraw, world;
    int draws = 0;
    // Replays the recorded calls in order. The latest world and projection matrices are
    // remembered, so each draw is checked against what was set before it, and draws doubles as the
    // face index.
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == CallKind::SetRenderState) {
            states.push_back(call.ToString());
        } else if (call.kind == CallKind::SetTransform && call.a == static_cast<uint32_t>(gfx::TransformState::World)) {
            world = call.matrix;
        } else if (call.kind == CallKind::SetTransform &&
                   call.a == static_cast<uint32_t>(gfx::TransformState::Projection)) {
            projectionAtDraw = call.matrix;
        } else if (call.kind == CallKind::DrawPrimitiveUP) {
            EXPECT_EQ(projectionAtDraw, skyProjection) << draws;
            // Each face is drawn in the box's place: face matrix times the node's transform.
            gfx::Vec3 origin, centre;
            gfx::Vec3TransformCoord(&centre, &origin, &world);
            gfx::Vec3 expected;
            // The face matrix applies first, then the node's. For the front face, the centre (0,
            // 0, 500) moves by -100 in z to (0, 0, 400).
            gfx::Matrix faceWorld = static_cast<CSkybox*>(node)->FaceMatrix(draws) * eye;
            gfx::Vec3TransformCoord(&expected, &origin, &faceWorld);
            EXPECT_NEAR(centre.x, expected.x, 1e-3) << draws;
            EXPECT_NEAR(centre.z, expected.z, 1e-3) << draws;
            EXPECT_EQ(call.vertices.size(), 4u * sizeof(LITVERTEX));
            EXPECT_EQ(call.VertexWord(0, 12), 0xFFFFFFFFu);
            textures.push_back(call.object);
            ++draws;
        }
    }
    EXPECT_EQ(draws, 6);
    // A wrong draw count does not end the test, so the second bound keeps the loop inside the
    // textures that were recorded. They are compared by address with the ones the manager holds.
    for (int i = 0; i < 6 && i < static_cast<int>(textures.size()); ++i) {
        EXPECT_EQ(textures[i], resources.manager->Find(kSkyboxFaces[i])) << i;
    }
    // The whole list must match: each state is switched off once and on once for all six faces,
    // not once per face.
    EXPECT_EQ(states, (std::vector<std::string>{
                          "SetRenderState(ZEnable, 0)",
                          "SetRenderState(ZWriteEnable, 0)",
                          "SetRenderState(Lighting, 0)",
                          "SetRenderState(ZEnable, 1)",
                          "SetRenderState(ZWriteEnable, 1)",
                          "SetRenderState(Lighting, 1)",
                      }));
    // The scene's projection is back after the faces.
    gfx::Matrix after;
    device->GetTransform(gfx::TransformState::Projection, &after);
    EXPECT_EQ(after, *scene->GetCamera()->GetMatrix(3));
    EXPECT_EQ(scene->GetPolyCount(), 12);
    node->Release();
    // Keeps the fixture's destructor from releasing the same reference again.
    node = nullptr;
}

TEST_F(SkyboxTest, TakesTheDeviceProjectionWhenLoadedAndKeepsItAcrossAReset) {
    // No projection set by the host: the faces use the device's at creation.
    scene->AddNode(node);
    device->ClearCalls();
    node->Render(scene.scene);
    gfx::Matrix used;
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == CallKind::SetTransform && call.a == static_cast<uint32_t>(gfx::TransformState::Projection)) {
            used = call.matrix;
            // Only the first projection set is the one for the faces; a later one may be the
            // scene's being put back.
            break;
        }
    }
    EXPECT_EQ(used, projection);

    gfx::Texture* front = resources.manager->Find(kSkyboxFaces[0]);
    // Counts are compared relative to this value because the manager holds a reference too.
    // Invalidating must drop exactly one, and restoring must take it back.
    uint32_t held = front->RefCount();
    scene->InvalidateDeviceObjects();
    EXPECT_EQ(front->RefCount(), held - 1);
    // The fixture's device is inside BeginScene, so the scene is closed before the reset and
    // opened again for the next drawing.
    device->EndScene();
    gfx::PresentParams params;
    ASSERT_EQ(device->Reset(params), gfx::kOk); // the device's projection is back to the identity
    device->BeginScene();
    scene->RestoreDeviceObjects();
    EXPECT_EQ(front->RefCount(), held);
    device->ClearCalls();
    node->Render(scene.scene);
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == CallKind::SetTransform && call.a == static_cast<uint32_t>(gfx::TransformState::Projection)) {
            // The device now holds the identity, so a box that read the projection again on
            // restore would fail here.
            EXPECT_EQ(call.matrix, projection);
            break;
        }
    }
}

TEST_F(SkyboxTest, AnswersItsInterfaceOverTheNodesCount) {
    // A recognisable non-null value, to show that a refused query leaves the pointer as it was.
    void* out = &out;
    EXPECT_FALSE(node->QueryInterface(IID_IBackground, &out));
    EXPECT_EQ(out, &out);
    ASSERT_TRUE(node->QueryInterface(IID_ISceneNode, &out));
    EXPECT_EQ(out, node);
    ASSERT_TRUE(node->QueryInterface(IID_ISkybox, &out));
    // The creation reference and two successful queries make 3, so this Release returns 2 and the
    // next 1. The destructor gives back the last one.
    EXPECT_EQ(static_cast<ISkybox*>(out)->Release(), 2);
    EXPECT_EQ(node->Release(), 1);
}

} // namespace
