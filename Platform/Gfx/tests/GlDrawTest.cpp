// The OpenGL device drawing from vertex and index buffers, each draw in its own place although
// they go out together, refusing draws that would read past a buffer; and effects drawing with
// their own shaders, parameters and textures.
#include "GlTestSupport.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/TextureFill.h"

#include <cstring>

namespace {

using namespace gfx;
using gfx::testing::NearColor;

// Draws small scenes through the device on a real GL context and judges them by the pixels read
// back and by the result codes. Tests share one quad: MakeQuadBuffers fills the two buffers and
// binds them, and OrthoView sets the projection, so a test calls both before it draws. Draws sit
// between BeginScene and EndScene, and pixels are read after the scene has ended. The effect tests
// swap in shaders from effect text, one checking the picture and the state left behind, the other
// the error text.
class GlDrawTest : public gfx::testing::GlDeviceFixture {
protected:
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // Has to list the parts in the order Vertex lays them out, since the stream is bound with
    // sizeof(Vertex) as its stride.
    static constexpr uint32_t kFvf = fvf::Xyz | fvf::Diffuse | fvf::Tex1;

    // A unit quad in the x-y plane around the origin, in a static vertex and index buffer.
    void MakeQuadBuffers(uint32_t color) {
        const Vertex quad[4] = {{-0.5f, -0.5f, 0, color, 0, 1},
                                {-0.5f, 0.5f, 0, color, 0, 0},
                                {0.5f, 0.5f, 0, color, 1, 0},
                                {0.5f, -0.5f, 0, color, 1, 1}};
        // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(device->CreateVertexBuffer(sizeof quad, usage::WriteOnly, kFvf, Pool::Managed, vb.Out()), kOk);
        ASSERT_EQ(device->CreateIndexBuffer(sizeof indices, usage::WriteOnly, Format::Index16, Pool::Managed, ib.Out()),
                  kOk);
        void* p = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, &p, 0), kOk);
        std::memcpy(p, quad, sizeof quad);
        // Unlocking has to come before any draw, because the device refuses to draw from a locked
        // buffer.
        vb->Unlock();
        ASSERT_EQ(ib->Lock(0, 0, &p, 0), kOk);
        std::memcpy(p, indices, sizeof indices);
        ib->Unlock();
        device->SetFVF(kFvf);
        device->SetStreamSource(0, vb.Get(), 0, sizeof(Vertex));
        device->SetIndices(ib.Get());
    }

    // An orthographic view of 64 x 64 units onto the window, y up.
    void OrthoView() {
        Matrix projection;
        // One unit is one pixel: world (-16, 16) lands on pixel (16, 16), and the origin on (32,
        // 32).
        MatrixOrthoLH(&projection, static_cast<float>(kSize), static_cast<float>(kSize), 0.0f, 10.0f);
        device->SetTransform(TransformState::Projection, &projection);
        PlainState();
    }

    // Held by the fixture so that the buffers outlive MakeQuadBuffers and a test can lock them
    // again.
    Ref<VertexBuffer> vb;
    Ref<IndexBuffer> ib;
};

TEST_F(GlDrawTest, DrawsFromBuffersEachInItsOwnPlaceInOneGlDraw) {
    constexpr uint32_t kYellow = 0xFFFFFF00u, kBlack = 0xFF000000u;
    OrthoView();
    MakeQuadBuffers(kYellow);
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    uint64_t before = device->GlDrawCount();
    // Three 8 x 8 quads centred at (-16, 16), (0, 0) and (16, -16).
    for (int i = 0; i < 3; ++i) {
        Matrix scale, move;
        MatrixScaling(&scale, 8, 8, 1);
        MatrixTranslation(&move, -16.0f + 16.0f * i, 16.0f - 16.0f * i, 1);
        // Scaling comes first. The other way round the offset would be scaled too, and -16 would
        // become -128, outside the view.
        Matrix world = scale * move;
        ASSERT_EQ(device->SetTransform(TransformState::World, &world), kOk);
        ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), kOk);
    }
    ASSERT_EQ(device->EndScene(), kOk);
    std::vector<uint32_t> px = ReadBackBuffer();
    // Counted after the scene has ended and been read back, so that draws held until then are
    // included.
    EXPECT_EQ(device->GlDrawCount() - before, 1u);
    // The first quad covers pixels 12 to 20 and the second starts at 28, so (22, 22) falls in the
    // gap. (48, 16) and (16, 48) would turn yellow if the picture were mirrored.
    const struct {
        int x, y;
        uint32_t colour;
    } kProbes[] = {{16, 16, kYellow}, {32, 32, kYellow}, {48, 48, kYellow}, {48, 16, kBlack},
                   {16, 48, kBlack},  {32, 16, kBlack},  {22, 22, kBlack}};
    for (const auto& p : kProbes) {
        EXPECT_TRUE(NearColor(px[static_cast<size_t>(p.y) * kSize + p.x], p.colour, 2)) << p.x << "," << p.y;
    }
}

TEST_F(GlDrawTest, RefusesDrawsThatReadPastTheBuffers) {
    OrthoView();
    MakeQuadBuffers(0xFFFFFFFFu);
    ASSERT_EQ(device->BeginScene(), kOk);
    // Indices 0..3 with a base of 1 reach vertex 4 of 4.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 4, 0, 2), kInvalidCall);
    // Six indices from index 3 run past the index buffer.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 3, 2), kInvalidCall);
    // One triangle from vertex 2 needs vertices 2, 3 and 4, but the last is 3. Starting at 1 just
    // fits.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 2, 1), kInvalidCall);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 1, 1), kOk);
    // A buffer locked by the caller is not drawn from.
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), kOk);
    // The ranges are valid here, so the lock is the only ground for refusal.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), kInvalidCall);
    vb->Unlock();
    EXPECT_EQ(device->EndScene(), kOk);
}

TEST_F(GlDrawTest, EffectDrawsWithItsShaderParametersAndTexture) {
    std::string errors;
    Ref<Effect> effect;
    ASSERT_EQ(Effect::CreateFromFile(device.Get(), std::string(HALVANE_SOURCE_DIR) + "/Content/Gfx/fx/Glow.fx",
                                     effect.Out(), &errors),
              kOk)
        << errors;
    EffectHandle map = effect->GetParameterByName(nullptr, "GlowMap");
    // The effect itself names the function that fills its texture, through an annotation on the
    // parameter.
    EffectHandle function = effect->GetAnnotationByName(map, "function");
    const char* name = nullptr;
    ASSERT_EQ(effect->GetString(function, &name), kOk);
    Ref<Texture> glow;
    ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, Format::A8R8G8B8, Pool::Managed, glow.Out()), kOk);
    ASSERT_EQ(FillTexture(glow.Get(), FindTextureFunction(name), nullptr), kOk);
    ASSERT_EQ(effect->SetTexture(map, glow.Get()), kOk);
    Vec4 green(0, 1, 0, 1);
    ASSERT_EQ(effect->SetVector(effect->GetParameterBySemantic(nullptr, "diffuse"), &green), kOk);

    OrthoView();
    MakeQuadBuffers(0xFFFFFFFFu);
    Matrix scale;
    // Stretches the unit quad over the whole 64 x 64 window.
    MatrixScaling(&scale, 64, 64, 1);
    device->SetTransform(TransformState::World, &scale);
    device->Clear(0, nullptr, clear::Target, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), kOk);
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), kOk);
    ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), kOk);
    ASSERT_EQ(effect->EndPass(), kOk);
    ASSERT_EQ(effect->End(), kOk);
    ASSERT_EQ(device->EndScene(), kOk);
    std::vector<uint32_t> px = ReadBackBuffer();
    // Full green at the centre, falling off towards the edge, nothing in the corners.
    EXPECT_TRUE(NearColor(px[32 * kSize + 32], 0xFF00FF00u, 12)) << std::hex << px[32 * kSize + 32];
    // Pixel (48, 32) is halfway from the centre to the right edge; the shift by 8 picks out green.
    // The bounds rule out both a flat fill and an empty one.
    uint32_t half = (px[32 * kSize + 48] >> 8) & 0xFF;
    EXPECT_GT(half, 30u);
    EXPECT_LT(half, 200u);
    // This pixel lies inside the quad, so its blackness comes from the effect's output, not from
    // missing geometry.
    EXPECT_TRUE(NearColor(px[2 * kSize + 2], 0xFF000000u, 2));
    // The effect put back what its pass changed.
    uint32_t blending = 1, program = 0;
    device->GetRenderState(RenderState::AlphaBlendEnable, &blending);
    EXPECT_EQ(blending, 0u);
    Ref<ShaderProgram> current;
    device->GetShaderProgram(current.Out());
    EXPECT_FALSE(current);
    (void)program;
}

TEST_F(GlDrawTest, EffectThatDoesNotCompileIsRefusedWithTheCompilersWords) {
    const char kBroken[] = R"(glsl V { void main() { gl_Position = aPosition; } }
glsl F { out vec4 o; void main() { o = undefinedThing; } }
technique T { pass P { vertex = V; fragment = F; } }
)";
    std::string errors;
    Ref<Effect> effect;
    // The text comes from memory, so "Broken.fx" serves as the label that the error message must
    // repeat.
    EXPECT_EQ(Effect::CreateFromMemory(device.Get(), kBroken, "Broken.fx", effect.Out(), &errors), kInvalidData);
    EXPECT_NE(errors.find("Broken.fx: technique 'T' pass 'P' does not compile"), std::string::npos) << errors;
    // The unknown identifier shows that the shader compiler's own message is passed on, beyond the
    // line naming technique and pass.
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
}

} // namespace
