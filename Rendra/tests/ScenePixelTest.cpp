// A whole scene drawn off-screen on the OpenGL device: a sky box around the eye, a background over
// part of the window and a quad drawn by a host node, compared with the colours they must give.
#include "SceneTestSupport.h"

#include "Rendra/3DQuad.h"
#include "Rendra/BackgroundNode.h"
#include "Rendra/Skybox.h"

#include "Platform/Gfx/tests/GlTestSupport.h"

#include <cmath>

namespace {

using gfx::testing::NearColor;

using rendratest::kSkyboxFaces;
const uint32_t kFaceColours[6] = {0xFF2040C0u, 0xFFC0C020u, 0xFF20C020u, 0xFFC02020u, 0xFF808080u, 0xFF404040u};
constexpr uint32_t kBackground = 0xFFFF8000u;
constexpr uint32_t kQuad = 0xFFFF00FFu;
constexpr int kTolerance = 3;

// A node of the host's own that draws a flat quad, unlit and untextured, at its place.
class QuadNode : public CSceneNode {
public:
    QuadNode() : m_quad(Create3DQuad()) {
        m_quad->SetSize({20, 20});
        m_quad->BuildVertices(true);
        m_quad->SetColor(kQuad);
    }
    ~QuadNode() override { m_quad->Release(); }
    gfx::Result Render(IScene* scene) override {
        IRenderStateManager* states = scene->GetRenderStateManager();
        states->PushRenderState(gfx::RenderState::Lighting, 0);
        scene->GetDevice()->SetTexture(0, nullptr);
        gfx::Result r = m_quad->Render(scene->GetDevice());
        states->PopRenderState(gfx::RenderState::Lighting);
        return r;
    }
    int GetPolyCount() override { return 2; }

private:
    I3DQuad* m_quad;
};

class ScenePixelTest : public gfx::testing::GlDeviceFixture {};

TEST_F(ScenePixelTest, SkyBoxBackgroundAndQuadLandWhereTheyShould) {
    constexpr int kSize = static_cast<int>(GlDeviceFixture::kSize);
    rendratest::ResManagerInstall resources;
    for (int i = 0; i < 6; ++i) {
        resources.AddSolidTexture(device.Get(), kSkyboxFaces[i], kFaceColours[i]);
    }
    resources.AddSolidTexture(device.Get(), "Backdrop.png", kBackground);
    rendratest::SceneHolder scene(device.Get());
    ASSERT_NE(scene.scene, nullptr);
    scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
    scene->SetClearColor(0xFF000000u);
    ICamera* camera = scene->GetCamera();
    camera->SetViewport({0, 0, static_cast<uint32_t>(kSize), static_cast<uint32_t>(kSize), 1.0f, 1000.0f});
    camera->SetTopView(); // eye at (0, 0, -100) looking along +z, +y up
    camera->Update(0);

    ISceneNode* sky = CreateSkybox(scene.scene, 100.0f, "Gfx", kSkyboxFaces[0], kSkyboxFaces[1], kSkyboxFaces[2],
                                   kSkyboxFaces[3], kSkyboxFaces[4], kSkyboxFaces[5]);
    void* out = nullptr;
    ASSERT_TRUE(sky->QueryInterface(IID_ISkybox, &out));
    static_cast<ISkybox*>(out)->SetProjection(camera->GetMatrix(3));
    static_cast<ISkybox*>(out)->Release();
    gfx::Vec3 eye;
    camera->GetEyePoint(&eye);
    gfx::Matrix atEye = rendratest::Translation(eye.x, eye.y, eye.z);
    sky->SetLocalTransform(&atEye);
    ISceneNode* backdrop = CreateBackground(scene.scene, {0, 0, 16, kSize}, "Gfx", "Backdrop.png");
    auto* quad = new QuadNode();
    quad->AddRef();
    for (ISceneNode* node : {sky, backdrop, static_cast<ISceneNode*>(quad)}) {
        scene->AddNode(node);
        node->Release();
    }

    ASSERT_EQ(scene->FrameMove(0), gfx::kOk);
    ASSERT_EQ(scene->Render(), gfx::kOk);
    EXPECT_EQ(scene->GetPolyCount(), 14);
    std::vector<uint32_t> px = ReadBackBuffer();

    // Where the quad's corners fall on the screen.
    gfx::Vec2 low, high;
    gfx::Vec3 corner1(-10, -10, 0), corner2(10, 10, 0);
    camera->Project(&low, &corner1);
    camera->Project(&high, &corner2);
    float left = std::min(low.x, high.x), right = std::max(low.x, high.x);
    float top = std::min(low.y, high.y), bottom = std::max(low.y, high.y);
    ASSERT_GT(left, 17.0f); // clear of the background's strip
    int checked = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint32_t actual = px[static_cast<size_t>(y) * kSize + x];
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            bool inQuad = fx > left + 1 && fx < right - 1 && fy > top + 1 && fy < bottom - 1;
            bool nearQuadEdge = fx > left - 1 && fx < right + 1 && fy > top - 1 && fy < bottom + 1 && !inQuad;
            if (nearQuadEdge) {
                continue;
            }
            uint32_t expected = x < 16 ? kBackground : inQuad ? kQuad : kFaceColours[0];
            ASSERT_TRUE(NearColor(actual, expected, kTolerance)) << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, kSize * kSize * 3 / 4);

    // Turned to look along -x: the sky box's left face fills the view, the background stays.
    camera->AddOrbit(-camera->GetPitch(), -camera->GetYaw(), true);
    camera->GetEyePoint(&eye);
    atEye = rendratest::Translation(eye.x, eye.y, eye.z);
    sky->SetLocalTransform(&atEye);
    ASSERT_EQ(scene->Render(), gfx::kOk);
    px = ReadBackBuffer();
    for (int y = 0; y < kSize; y += 7) {
        for (int x = 0; x < kSize; x += 7) {
            if (std::abs(y - kSize / 2) < 2) {
                continue; // the quad, seen edge-on
            }
            uint32_t expected = x < 16 ? kBackground : kFaceColours[3];
            EXPECT_TRUE(NearColor(px[static_cast<size_t>(y) * kSize + x], expected, kTolerance)) << x << "," << y;
        }
    }
}

} // namespace
