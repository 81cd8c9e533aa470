// A textured, lit model read from an ".x" file and a particle emitter, drawn off-screen on the
// OpenGL device and compared with the colours they must give.
#include "SceneTestSupport.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"

#include "LogCapture.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/tests/GlTestSupport.h"

#include <cmath>

namespace {

using gfx::testing::NearColor;

// A unit quad facing -z, its left half textured with the left texel, its right half with the
// right one; the material is white and names the texture.
const char kPanel[] = R"(xof 0303txt 0032
Frame Panel {
 Mesh {
  4; -1;-1;0;, -1;1;0;, 1;1;0;, 1;-1;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 1; 0;0;-1;; 2; 3;0,0,0;, 3;0,0,0;; }
  MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }
  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "split.png"; } } }
 }
}
)";

class ModelPixelTest : public gfx::testing::GlDeviceFixture {
protected:
    void SetUp() override {
        GlDeviceFixture::SetUp();
        DestroyGlobalResourceManager();
        InitializeGlobalResourceManager();
        manager = GetGlobalResourceManager();
    }
    void TearDown() override {
        manager->Release();
        DestroyGlobalResourceManager();
        GlDeviceFixture::TearDown();
    }
    // Orthographic 4 x 4 units onto the 64 x 64 window, the eye on -z.
    void Ortho() {
        gfx::Matrix projection, identity = gfx::Matrix::Identity();
        gfx::MatrixOrthoLH(&projection, 4, 4, 0.1f, 100.0f);
        device->SetTransform(gfx::TransformState::Projection, &projection);
        device->SetTransform(gfx::TransformState::View, &identity);
        gfx::Matrix at = rendratest::Translation(0, 0, 5);
        device->SetTransform(gfx::TransformState::World, &at);
    }
    uint32_t Pixel(const std::vector<uint32_t>& px, int x, int y) const {
        return px[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
    }

    CResourceManager* manager = nullptr;
    TempFolder folder;
};

TEST_F(ModelPixelTest, TexturedLitModelShowsItsTextureShadedByTheLight) {
    std::string models = folder.Path() + "/";
    folder.Write("panel.x", kPanel);
    // Two texels: red on the left, blue on the right.
    gfx::ArgbImage split;
    split.width = 2;
    split.height = 1;
    split.pixels = {0xFFFF0000u, 0xFF0000FFu};
    std::vector<uint8_t> png;
    gfx::EncodeImage(gfx::ImageFileFormat::Png, split, true, &png);
    folder.Write("split.png", std::string(png.begin(), png.end()));

    D3DXFRAME_EX* root = manager->GetFrameHierarchy(device.Get(), models.c_str(), "panel.x", models.c_str(), ".dds", 1);
    ASSERT_NE(root, nullptr);
    D3DXMESHCONTAINER_EX* panel = root->Container();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->pTextures[0], nullptr);
    Ortho();
    device->SetRenderState(gfx::RenderState::Ambient, 0);
    device->SetRenderState(gfx::RenderState::ZEnable, 0);
    device->SetMaterial(&panel->pMaterials[0].MatD3D);
    device->SetTexture(0, panel->pTextures[0]);
    const struct {
        float angle; // of the light from straight on
        int level;   // the lit channel's value
    } kLights[] = {{0.0f, 255}, {gfx::kPi / 3, 128}};
    for (const auto& light : kLights) {
        gfx::Light l;
        l.type = gfx::LightType::Directional;
        l.diffuse = gfx::Color(1, 1, 1, 1);
        l.direction = gfx::Vec3(std::sin(light.angle), 0, std::cos(light.angle));
        device->SetLight(0, &l);
        device->LightEnable(0, true);
        device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), gfx::kOk);
        ASSERT_EQ(panel->MeshData.pMesh->DrawSubset(0), gfx::kOk);
        ASSERT_EQ(device->EndScene(), gfx::kOk);
        std::vector<uint32_t> px = ReadBackBuffer();
        auto level = static_cast<uint32_t>(light.level);
        // The panel covers x and y 16 .. 48: red left of 32, blue right of it, black outside.
        EXPECT_TRUE(NearColor(Pixel(px, 20, 32), 0xFF000000u | level << 16, 3)) << light.angle;
        EXPECT_TRUE(NearColor(Pixel(px, 44, 20), 0xFF000000u | level, 3)) << light.angle;
        EXPECT_TRUE(NearColor(Pixel(px, 8, 32), 0xFF000000u, 1)) << light.angle;
        EXPECT_TRUE(NearColor(Pixel(px, 32, 56), 0xFF000000u, 1)) << light.angle;
    }
}

TEST_F(ModelPixelTest, ParticleEmitterDrawsItsParticlesAsSpritesOfTheirSize) {
    rendratest::SceneHolder scene(device.Get());
    GraphicsRandom().Seed(7);
    CParticleEmitter* emitter = static_cast<CParticleEmitter*>(CreateParticleEmitter());
    for (int i : {0, 1}) {
        emitter->SetEmissionRate(i, 10);
        emitter->SetLife(i, 100);
        emitter->SetParticleSize(i, 2);
        emitter->SetSpawnDirection(i, gfx::Vec3());
    }
    emitter->SetColor(gfx::Color(0, 1, 0, 1));
    emitter->SetPosition({0, 0, 10});
    emitter->Update(0.1f); // one particle, at rest at (0, 0, 10)
    ASSERT_EQ(emitter->Active().size(), 1u);

    gfx::Matrix projection, identity = gfx::Matrix::Identity();
    gfx::MatrixPerspectiveFovLH(&projection, gfx::kPi / 2, 1.0f, 1.0f, 100.0f);
    PlainState();
    device->SetTransform(gfx::TransformState::Projection, &projection);
    device->SetTransform(gfx::TransformState::View, &identity);
    device->SetTransform(gfx::TransformState::World, &identity);
    device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    ASSERT_EQ(emitter->Render(scene.scene), gfx::kOk);
    ASSERT_EQ(device->EndScene(), gfx::kOk);
    std::vector<uint32_t> px = ReadBackBuffer();
    // Size 2 at distance 10 on a 64-pixel view: a sprite about 12.8 pixels wide at the centre.
    EXPECT_TRUE(NearColor(Pixel(px, 32, 32), 0xFF00FF00u, 2));
    EXPECT_TRUE(NearColor(Pixel(px, 27, 37), 0xFF00FF00u, 2));
    EXPECT_TRUE(NearColor(Pixel(px, 32, 24), 0xFF000000u, 2));
    EXPECT_TRUE(NearColor(Pixel(px, 41, 32), 0xFF000000u, 2));

    // With a texture from the resource manager, the sprite is the texture times the colour.
    rendratest::WriteImage(folder.File("grey.png"), 0xFF808080u);
    emitter->SetTextureName("grey.png");
    ASSERT_EQ(emitter->SetTexture(scene.scene, (folder.Path() + "/").c_str()), gfx::kOk);
    device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    ASSERT_EQ(emitter->Render(scene.scene), gfx::kOk);
    ASSERT_EQ(device->EndScene(), gfx::kOk);
    px = ReadBackBuffer();
    EXPECT_TRUE(NearColor(Pixel(px, 32, 32), 0xFF008000u, 2));
    emitter->Release();
}

} // namespace
