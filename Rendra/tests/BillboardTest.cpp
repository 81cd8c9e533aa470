// Billboards, bit strips and quad nodes on the recording device.
#include "SceneTestSupport.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/QuadNode.h"
#include "Rendra/ResourceManager.h"

#include "LogCapture.h"

#include <cmath>

namespace {

using gfx::CallKind;

// The global resource manager is destroyed before and after each test, so nothing loaded by one
// test is found by the next. The scene holder is built on the recording device, whose call list
// the tests clear just before the step they examine. Nodes are released by the tests themselves,
// before TearDown resets the scene.
class BillboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyGlobalResourceManager();
        device = rendratest::MakeDrawingDevice();
        scene = std::make_unique<rendratest::SceneHolder>(device.Get());
    }
    // The scene goes while the device is still held, and the global manager only after it.
    void TearDown() override {
        scene.reset();
        DestroyGlobalResourceManager();
    }
    // The render states a drawing set, as "name=value" in call order.
    std::vector<std::string> StatesSet() const {
        std::vector<std::string> out;
        for (const gfx::DeviceCall& c : device->Calls()) {
            if (c.kind == CallKind::SetRenderState) {
                out.push_back(std::string(gfx::RenderStateName(static_cast<gfx::RenderState>(c.a))) + "=" +
                              std::to_string(c.b));
            }
        }
        return out;
    }
    // Reads the opacity from the top byte of the first stored vertex, so no drawing is needed. The
    // cast is unchecked: the node must be a CBillboardQuad.
    uint32_t Alpha(ISceneNode* node) { return static_cast<CBillboardQuad*>(node)->Vertices()[0].color >> 24; }

    gfx::Ref<gfx::NullDevice> device;
    std::unique_ptr<rendratest::SceneHolder> scene;
};

TEST_F(BillboardTest, BlendingIsPushedOnlyForTransparentOrPulsingBillboards) {
    ISceneNode* node = CreateBillboardQuad(scene->scene, {0, 0, 0}, {1, 1, 1, 1}, 10, 20, nullptr, nullptr, 5);
    auto* billboard = static_cast<CBillboardQuad*>(node);
    float size[2], depth = -1;
    billboard->GetSize(size, &depth);
    EXPECT_EQ(size[1], 20.0f);
    EXPECT_EQ(depth, 0.0f); // creation rebuilds at depth 0, whatever the initialisation said
    device->ClearCalls();
    ASSERT_EQ(node->Render(scene->scene), gfx::kOk);
    std::vector<std::string> plain = StatesSet();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "AlphaBlendEnable=1"), 0);
    ASSERT_EQ(device->CountCalls(CallKind::DrawPrimitiveUP), 1u);
    for (const gfx::DeviceCall& c : device->Calls()) {
        if (c.kind == CallKind::DrawPrimitiveUP) {
            EXPECT_EQ(c.ToString(), "DrawPrimitiveUP(TriangleStrip, 2, 24)");
            EXPECT_EQ(c.fvf, LITVERTEX::FVF);
        }
    }

    billboard->SetTransparency(0.5f);
    // Transparency is the complement of opacity: (1 - 0.5) * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(Alpha(node), 128u);
    device->ClearCalls();
    node->Render(scene->scene);
    std::vector<std::string> faded = StatesSet();
    // Blending is switched on before any other state the drawing sets.
    EXPECT_EQ(faded.front(), "AlphaBlendEnable=1");
    EXPECT_EQ(faded.back(), "ZEnable=1"); // states come back in reverse, the depth test last
    // Starting from 1 makes sure that the 0 below was really read from the device.
    uint32_t blending = 1;
    device->GetRenderState(gfx::RenderState::AlphaBlendEnable, &blending);
    EXPECT_EQ(blending, 0u);
    gfx::Color colour;
    void* out = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_IColoredNode, &out));
    // A null colour gives kPointer here, whereas the background node answers kInvalidArg.
    EXPECT_EQ(static_cast<IColoredNode*>(out)->SetColor(0, nullptr), gfx::kPointer);
    static_cast<IColoredNode*>(out)->Release();
    node->Release();
}

TEST_F(BillboardTest, PulseSetsTheOpacityEveryFrame) {
    ISceneNode* node = CreateBillboardQuad(scene->scene, {0, 0, 0}, {1, 1, 1, 1}, 10, 10, nullptr, nullptr, 0);
    auto* billboard = static_cast<CBillboardQuad*>(node);
    billboard->SetTransparency(0.2f);
    // The last argument is the speed inside the sine, and the transparency of 0.2 set before
    // limits the peak opacity to 0.8.
    ASSERT_EQ(billboard->SetPulse(true, 0, 1, 2), gfx::kOk);
    float elapsed = 0;
    for (float step : {0.1f, 0.25f, 0.5f, 1.0f}) {
        node->FrameMove(step);
        elapsed += step;
        // The angle follows the total time, not the single step. After 0.1 s it is |sin 0.2| * 0.8
        // * 255 = 40.5, so 41. After 1.85 s the sine of 3.7 is negative and its absolute value
        // gives 108. One unit of slack covers rounding in the summed time.
        auto expected = static_cast<uint32_t>(std::fabs(std::sin(2 * elapsed)) * 0.8f * 255 + 0.5f);
        EXPECT_NEAR(Alpha(node), expected, 1) << elapsed;
    }
    node->Release();
}

TEST_F(BillboardTest, QuadIsCentredOnItsNodeAndSizedByItsBox) {
    ISceneNode* node = CreateQuad(scene->scene, {0, 0, 0}, {100, 0, 40}, {1, 0, 0, 1}, nullptr, nullptr);
    // The reference points into the node, so it may be used only until the node is released.
    const std::vector<LITVERTEX>& v = static_cast<CQuadNode*>(node)->Vertices();
    ASSERT_EQ(v.size(), 4u);
    // The box of 100 by 40 has its centre at (50, 0, 20). Subtracting that puts vertex 0 at the
    // low corner and vertex 3 at the high one.
    EXPECT_EQ((gfx::Vec3{v[0].x, v[0].y, v[0].z}), (gfx::Vec3{-50, 0, -20}));
    EXPECT_EQ((gfx::Vec3{v[3].x, v[3].y, v[3].z}), (gfx::Vec3{50, 0, 20}));
    EXPECT_EQ(v[0].color, 0xFFFF0000u);
    EXPECT_EQ(node->GetPolyCount(), 2);
    node->Release();
}

class BitstripTest : public BillboardTest {
protected:
    void SetUp() override {
        // The override replaces the base version, which must be called for the device and scene to
        // exist.
        BillboardTest::SetUp();
        strip = folder.File("blast.png");
        // The image is 256 wide and 32 high, which makes 256 / 32 = 8 square frames. It has to be
        // on disk before a texture or node is created from it.
        rendratest::WriteImage(strip, 0xFFFFFFFFu, 256, 32);
    }
    TempFolder folder;
    std::string strip;
};

TEST_F(BitstripTest, StripOfSquareFramesCopiesOneFrameAtATime) {
    IBitstripTexture* texture = CreateBitstripTexture(device.Get(), strip.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFrameCount(), 8);
    EXPECT_EQ(static_cast<CBitstripTexture*>(texture)->FrameSize(), 32);
    device->ClearCalls();
    ASSERT_EQ(texture->SetFrame(3), gfx::kOk);
    ASSERT_EQ(device->CountCalls(CallKind::UpdateSurface), 1u);
    const gfx::DeviceCall& copy = device->Calls().back();
    // Frame 3 starts at 3 * 32 = 96 and ends at 128, over the full height of 32.
    EXPECT_EQ(copy.a, 96u);
    EXPECT_EQ(copy.c, 128u);
    EXPECT_EQ(copy.d, 32u);
    // Valid frames run from 0 to 7. A refused number leaves frame 3 current.
    EXPECT_EQ(texture->SetFrame(8), gfx::kInvalidArg);
    EXPECT_EQ(texture->SetFrame(-1), gfx::kInvalidArg);
    EXPECT_EQ(texture->GetFrame(), 3);
    texture->ReleaseDeviceObjects();
    // The number 1 is valid, so this failure comes from the released device objects and has its
    // own code.
    EXPECT_EQ(texture->SetFrame(1), gfx::kFail);
    // The strip texture is freed with delete, unlike the nodes, which are given back with Release.
    delete texture;
}

TEST_F(BitstripTest, FramesFollowTheRateLoopingOrStoppingAtTheEnd) {
    // The frame is the elapsed time multiplied by the rate, rounded down: 2.3 s at 4 per second is
    // 9.2, so 9. How the time is split into steps makes no difference. The extra 0.001 s keeps 7 /
    // 30 * 30 from landing just below 7.
    const struct {
        float rate;
        bool loop;
        std::vector<float> steps;
        int frame;
    } kCases[] = {
        {30, false, {7.0f / 30 + 0.001f}, 7},
        {30, false, {7.0f / 30 + 0.001f, 1.0f}, 7}, // a strip that does not loop stays on its last frame
        {4, true, {2.3f}, 1},                       // 9 modulo 8
        {4, true, {1.0f, 1.0f, 0.3f}, 1},
    };
    for (const auto& c : kCases) {
        ISceneNode* node = CreateBitstripBillboard(scene->scene, {0, 0, 0}, {1, 1, 1, 1}, 10, 10,
                                                   (folder.Path() + "/").c_str(), "blast.png", c.rate, c.loop);
        auto* billboard = static_cast<CBitstripBillboardNode*>(node);
        ASSERT_EQ(billboard->Strip().GetFrameCount(), 8);
        for (float step : c.steps) {
            node->FrameMove(step);
        }
        EXPECT_EQ(billboard->Strip().GetFrame(), c.frame) << c.rate;
        node->Release();
    }
    ISceneNode* quad = CreateBitstripQuad(scene->scene, {0, 0, 0}, {10, 0, 10}, {1, 1, 1, 1},
                                          (folder.Path() + "/").c_str(), "blast.png", 4, true);
    // Time passed while paused is dropped, not saved up. Only the second 2.3 s counts and gives
    // frame 1; both together would be 18.4, which is frame 2 after wrapping.
    quad->SetPaused(true);
    quad->FrameMove(2.3f);
    EXPECT_EQ(static_cast<CBitstripQuadNode*>(quad)->Strip().GetFrame(), 0);
    quad->SetPaused(false);
    quad->FrameMove(2.3f);
    EXPECT_EQ(static_cast<CBitstripQuadNode*>(quad)->Strip().GetFrame(), 1);
    quad->Release();
}

} // namespace
