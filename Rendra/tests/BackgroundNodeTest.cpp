// The background node: screen rectangle, texture transform, colour, texture through the resource
// manager and its drawing.
#include "SceneTestSupport.h"

#include "Rendra/BackgroundNode.h"

namespace {

using gfx::CallKind;

// Each test stores the node it creates in node, and the destructor body gives that one reference
// back before any member is destroyed. Members go in reverse order of declaration, so the scene
// and the resource manager are gone before the device they were set up with. A test that replaces
// node must release the earlier one itself.
class BackgroundNodeTest : public ::testing::Test {
protected:
    BackgroundNodeTest() : device(rendratest::MakeDrawingDevice()) {
        resources.AddSolidTexture(device.Get(), "Nebula.png", 0xFF336699u);
        scene.scene = CreateScene(device.Get());
    }
    ~BackgroundNodeTest() override {
        if (node != nullptr) {
            node->Release();
        }
    }
    // Draws the node and hands back its draw.
    gfx::DeviceCall Draw() {
        // With the record emptied first, only this render's calls remain in it, so a test can go
        // on to read the device's calls after Draw returns. The draw itself is handed back by
        // value and outlives the next clearing.
        device->ClearCalls();
        EXPECT_EQ(node->Render(scene.scene), gfx::kOk);
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == CallKind::DrawPrimitiveUP) {
                return call;
            }
        }
        // A recorded failure does not leave the function, so a default call follows as the result
        // and the test runs on with it.
        ADD_FAILURE() << "nothing was drawn";
        return {};
    }
    // The pointer handed back is borrowed: it stays good only while node keeps its own reference,
    // and the caller must not release it.
    template <class I> I* As(const CoreGuid& iid) {
        void* out = nullptr;
        EXPECT_TRUE(node->QueryInterface(iid, &out));
        node->Release(); // the test keeps its own reference
        return static_cast<I*>(out);
    }

    gfx::Ref<gfx::NullDevice> device;
    rendratest::ResManagerInstall resources;
    rendratest::SceneHolder scene{nullptr};
    ISceneNode* node = nullptr;
};

TEST_F(BackgroundNodeTest, CoversTheRectangleWithHalfPixelShift) {
    node = CreateBackground(scene.scene, {0, 0, 640, 480}, "Gfx", "Nebula.png");
    ASSERT_NE(node, nullptr);
    gfx::DeviceCall draw = Draw();
    // Two triangles from four vertices of 28 bytes: four position floats at 0 to 15, the packed
    // colour at 16, then u at 20 and v at 24. The byte offsets read below follow from this.
    EXPECT_EQ(draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 2, 28)");
    EXPECT_EQ(draw.fvf, VERTEX2D::FVF);
    EXPECT_EQ(draw.object, resources.manager->Find("Nebula.png"));
    // Strip order is bottom left, top left, bottom right, top right. Each edge is moved by half a
    // pixel, so 0 becomes -0.5, 640 becomes 639.5 and 480 becomes 479.5.
    const float corners[4][2] = {{-0.5f, 479.5f}, {-0.5f, -0.5f}, {639.5f, 479.5f}, {639.5f, -0.5f}};
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draw.VertexFloat(i, 0), corners[i][0]) << i;
        EXPECT_EQ(draw.VertexFloat(i, 4), corners[i][1]) << i;
        EXPECT_EQ(draw.VertexWord(i, 16), 0xFFFFFFFFu) << i;
        EXPECT_EQ(draw.VertexFloat(i, 20), uv[i][0]) << i;
        EXPECT_EQ(draw.VertexFloat(i, 24), uv[i][1]) << i;
    }
    // Depth writes are off while it draws and come back afterwards.
    std::vector<std::string> states;
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == CallKind::SetRenderState) {
            states.push_back(call.ToString());
        }
    }
    // Comparing the whole list also shows that drawing touches no other render state.
    EXPECT_EQ(states, (std::vector<std::string>{"SetRenderState(ZWriteEnable, 0)", "SetRenderState(ZWriteEnable, 1)"}));
    // One entry for creation and drawing together: the texture is looked up once and kept, not
    // fetched again for each draw.
    EXPECT_EQ(resources.manager->lookups, (std::vector<std::string>{"Gfx|Nebula.png|.dds|1"}));
}

TEST_F(BackgroundNodeTest, TextureTransformMapsTheCorners) {
    node = CreateBackground(scene.scene, {10, 20, 110, 70}, "Gfx", "Nebula.png");
    auto* background = As<IBackground>(IID_IBackground);
    gfx::Matrix twice;
    gfx::MatrixScaling(&twice, 2, 2, 1);
    ASSERT_EQ(background->SetTextureTransform(&twice), gfx::kOk);
    EXPECT_EQ(*background->GetTextureTransform(), twice);
    gfx::DeviceCall draw = Draw();
    // The matrix is applied to the plain corner coordinates: (1, 1) becomes (2, 2), (1, 0) becomes
    // (2, 0), and (0, 0) stays put.
    const float uv[4][2] = {{0, 2}, {0, 0}, {2, 2}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(draw.VertexFloat(i, 20), uv[i][0]) << i;
        EXPECT_FLOAT_EQ(draw.VertexFloat(i, 24), uv[i][1]) << i;
    }
    // A new rectangle keeps the coordinates.
    gfx::Rect moved{0, 0, 8, 8};
    background->SetScreenRect(&moved);
    draw = Draw();
    // Vertex 2 is the bottom right corner: x is 8 - 0.5 = 7.5, while its u is still the doubled 2.
    EXPECT_FLOAT_EQ(draw.VertexFloat(2, 0), 7.5f);
    EXPECT_FLOAT_EQ(draw.VertexFloat(2, 20), 2.0f);
    EXPECT_EQ(background->Reserved(), gfx::kNotImpl);
    EXPECT_EQ(background->SetTextureTransform(nullptr), gfx::kPointer);
}

TEST_F(BackgroundNodeTest, TextureTransformBeforeAnyRectangleIsSafe) {
    auto* raw = new CBackgroundNode();
    // This node does not come from CreateBackground, so the reference that the fixture's
    // destructor gives back is taken by hand.
    raw->AddRef();
    node = raw;
    gfx::Matrix identity = gfx::Matrix::Identity();
    EXPECT_EQ(raw->SetTextureTransform(&identity), gfx::kOk);
    gfx::Rect rect{0, 0, 4, 4};
    raw->SetScreenRect(&rect);
    // Vertex 3 is the top right corner, whose v stays 0 under the identity matrix.
    EXPECT_FLOAT_EQ(Draw().VertexFloat(3, 24), 0.0f);
}

TEST_F(BackgroundNodeTest, ColourTintsEveryCorner) {
    node = CreateBackground(scene.scene, {0, 0, 4, 4}, "Gfx", "Nebula.png");
    auto* coloured = As<IColoredNode>(IID_IColoredNode);
    EXPECT_EQ(coloured->GetColorCount(), 1);
    const gfx::Color tint(1.5f, -0.2f, 0.5f, 1);
    // With a single colour, index 0 is the only one that can be set. The draw after both refusals
    // shows that they left the white in place.
    EXPECT_EQ(coloured->SetColor(1, &tint), gfx::kInvalidArg);
    EXPECT_EQ(coloured->SetColor(0, nullptr), gfx::kInvalidArg);
    EXPECT_EQ(Draw().VertexWord(0, 16), 0xFFFFFFFFu);
    ASSERT_EQ(coloured->SetColor(0, &tint), gfx::kOk);
    gfx::DeviceCall draw = Draw();
    for (int i = 0; i < 4; ++i) {
        // Channels are limited only when packed: 1.5 gives FF, -0.2 gives 00, and 0.5 gives 127.5,
        // rounded to 80 hexadecimal. The node itself keeps the unlimited values, as GetColor shows
        // below.
        EXPECT_EQ(draw.VertexWord(i, 16), 0xFFFF0080u) << i;
    }
    gfx::Color out;
    EXPECT_EQ(coloured->GetColor(0, &out), &out);
    EXPECT_EQ(out, tint);
    // An index out of range does not fail: the result points to a colour other than the caller's,
    // holding the same tint.
    gfx::Color* stored = coloured->GetColor(3, &out);
    EXPECT_NE(stored, &out);
    EXPECT_EQ(*stored, tint);
}

TEST_F(BackgroundNodeTest, InterfacesShareOneCount) {
    node = CreateBackground(scene.scene, {0, 0, 4, 4}, "Gfx", "Nebula.png");
    void* background = nullptr;
    void* coloured = nullptr;
    void* base = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_IBackground, &background));
    ASSERT_TRUE(node->QueryInterface(IID_IColoredNode, &coloured));
    ASSERT_TRUE(node->QueryInterface(IID_ICoreUnknown, &base));
    EXPECT_EQ(base, node);
    // The variable holds its own address as a marker, which shows that a refused query leaves the
    // output alone.
    void* skybox = &skybox;
    EXPECT_FALSE(node->QueryInterface(IID_ISkybox, &skybox));
    EXPECT_EQ(skybox, &skybox);
    // Creation gives one reference and the three queries bring the count to 4, so the first
    // release returns 3. Whichever interface is used, the same count moves, and the last reference
    // is left for the destructor.
    EXPECT_EQ(static_cast<IBackground*>(background)->Release(), 3);
    EXPECT_EQ(static_cast<IColoredNode*>(coloured)->AddRef(), 4);
    EXPECT_EQ(static_cast<IColoredNode*>(coloured)->Release(), 3);
    EXPECT_EQ(static_cast<IColoredNode*>(coloured)->Release(), 2);
    EXPECT_EQ(node->Release(), 1);
}

TEST_F(BackgroundNodeTest, TextureGoesWithTheDeviceAndComesBack) {
    node = CreateBackground(scene.scene, {0, 0, 4, 4}, "Gfx", "Nebula.png");
    gfx::Texture* texture = resources.manager->Find("Nebula.png");
    // Others may hold the texture too, so the checks are relative to the count taken while the
    // node has it: invalidating drops exactly one reference and restoring takes one again.
    uint32_t held = texture->RefCount();
    node->InvalidateDeviceObjects(scene.scene);
    EXPECT_EQ(texture->RefCount(), held - 1);
    EXPECT_EQ(Draw().object, nullptr); // drawn untextured while it has none
    node->RestoreDeviceObjects(scene.scene);
    EXPECT_EQ(texture->RefCount(), held);
    EXPECT_EQ(Draw().object, texture);
}

TEST_F(BackgroundNodeTest, MissingTextureOrNamesDrawUntextured) {
    node = CreateBackground(scene.scene, {0, 0, 4, 4}, "Gfx", "Missing.png");
    EXPECT_EQ(Draw().object, nullptr);
    // The destructor releases only the node stored last, so the first one has to go before the
    // variable is reused.
    node->Release();
    // The first node's lookups are dropped, so the empty log below speaks for the second node
    // alone.
    resources.manager->lookups.clear();
    node = CreateBackground(scene.scene, {0, 0, 4, 4}, nullptr, "Nebula.png");
    EXPECT_EQ(Draw().object, nullptr);
    EXPECT_TRUE(resources.manager->lookups.empty()); // names are kept only as a pair
}

} // namespace
