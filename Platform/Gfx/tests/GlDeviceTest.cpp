// Pixel tests of the OpenGL device, rendered off-screen and compared with values worked out by hand.
#include "GlTestSupport.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace gfx {
namespace {

using testing::GlDeviceFixture;
using testing::NearColor;
using testing::ScreenQuad;
using testing::ScreenVertex;

// Packed as alpha, red, green and blue from the top byte down, the form in which pixels are read
// back, so they can be compared directly.
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Adds nothing to the fixture, which supplies the device, its kSize by kSize back buffer and the
// drawing and reading helpers; it just gives these tests their own suite name.
class GlDeviceTest : public GlDeviceFixture {};

TEST_F(GlDeviceTest, ClearFillsTheViewportOrTheGivenRectanglesOnly) {
    ASSERT_EQ(device->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlue, 1.0f, 0), kOk);
    // Covers columns 8 to 23 and rows 4 to 11. The clear before it ran under the initial viewport
    // and so filled the whole buffer with blue.
    Viewport vp{8, 4, 16, 8, 0, 1};
    ASSERT_EQ(device->SetViewport(&vp), kOk);
    Rect r{0, 0, 12, 64}; // overlaps the viewport's left part only
    // The rectangle is cut by the viewport: columns 0 to 11 and 8 to 23 share 8 to 11, so 4 by 8
    // pixels turn red. The right and bottom edges are outside.
    ASSERT_EQ(device->Clear(1, &r, clear::Target, kRed, 1.0f, 0), kOk);
    auto px = ReadBackBuffer();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            bool inside = x >= 8 && x < 12 && y >= 4 && y < 12;
            // ASSERT stops at the first wrong pixel; otherwise a misplaced edge could report up to
            // 4096 of them.
            ASSERT_EQ(px[y * kSize + x], inside ? kRed : kBlue) << x << "," << y;
        }
    }
}

TEST_F(GlDeviceTest, PretransformedQuadEdgesLandOnExactPixels) {
    PlainState();
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    // The quad's right and bottom edges are exclusive, so it fills columns 10 to 29 and rows 20 to
    // 39.
    DrawScreenQuad(ScreenQuad(10, 20, 30, 40, kRed));
    // Edges a quarter pixel inside: only pixels whose centres (whole coordinates) are covered.
    std::vector<ScreenVertex> quarter = {{40.25f, 29.75f, 0, 1, kGreen, 0, 0},
                                         {40.25f, 10.25f, 0, 1, kGreen, 0, 0},
                                         {49.75f, 29.75f, 0, 1, kGreen, 0, 0},
                                         {49.75f, 10.25f, 0, 1, kGreen, 0, 0}};
    // From 40.25 to 49.75 the whole numbers are 41 to 49, and from 10.25 to 29.75 they are 11 to
    // 29. Pixels 40 and 10 are touched by the quad, but their centres are not.
    DrawScreenQuad(quarter);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            uint32_t expected = kBlack;
            if (x >= 10 && x < 30 && y >= 20 && y < 40) {
                expected = kRed;
            } else if (x >= 41 && x <= 49 && y >= 11 && y <= 29) {
                expected = kGreen;
            }
            ASSERT_EQ(px[y * kSize + x], expected) << x << "," << y;
        }
    }
}

TEST_F(GlDeviceTest, TexelsMapOneToOneOntoPixels) {
    PlainState();
    // A 4x4 texture of distinct texels, drawn at 4x4 pixels: every pixel shows its own texel.
    std::vector<uint32_t> texels(16);
    // Red rises and green falls by 16 per texel while blue repeats per row, so a swapped, shifted
    // or flipped texel gives another colour. Texel 5 is 0xFF50AF3C.
    for (uint32_t i = 0; i < 16; ++i) {
        texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 4) * 60;
    }
    Ref<Texture> tex = MakeTexture(4, 4, Format::A8R8G8B8, texels);
    device->SetTexture(0, tex.Get());
    // SelectArg1 passes one argument through unmixed, so the texels can be compared bit for bit
    // and the vertex colour plays no part.
    device->SetTextureStageState(0, TextureStageState::ColorOp, texop::SelectArg1);
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(5, 7, 9, 11, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            // Texel (x, y) belongs at pixel (5 + x, 7 + y), the quad's top left corner plus its
            // own position. An offset of half a pixel in the mapping would blur or shift this.
            EXPECT_EQ(px[(7 + y) * kSize + 5 + x], texels[y * 4 + x]) << x << "," << y;
        }
    }
}

struct BlendCase {
    const char* name;
    bool blend, alphaTest;
    uint32_t left, right; // expected colours under the texture's opaque and translucent texels
};

// Each combination of blending and alpha test is drawn from the same texture, so both the mixing
// and the rejection of pixels are covered, alone and together.
TEST_F(GlDeviceTest, TexturedQuadBlendsAndAlphaTests) {
    // Left texel opaque red, right texel green with alpha 64, over a blue background.
    Ref<Texture> tex = MakeTexture(2, 1, Format::A8R8G8B8, {0xFFFF0000u, 0x4000FF00u});
    // Blended, the right texel has a weight of 64/255: green 64 = 0x40, blue 255 - 64 = 191 =
    // 0xBF. Alpha goes through the same factors: 64 * 64 / 255 + 191 = 207 = 0xCF.
    const BlendCase cases[] = {
        {"opaque", false, false, 0xFFFF0000u, 0x4000FF00u},
        {"blended", true, false, 0xFFFF0000u, 0xCF0040BFu},
        {"alpha tested", false, true, 0xFFFF0000u, kBlue},
        {"blended and tested", true, true, 0xFFFF0000u, kBlue},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs at the start of each turn so that the case's own states are set on top of it.
        PlainState();
        device->Clear(0, nullptr, clear::Target, kBlue, 1.0f, 0);
        device->SetTexture(0, tex.Get());
        device->SetRenderState(RenderState::AlphaBlendEnable, c.blend);
        device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
        device->SetRenderState(RenderState::AlphaTestEnable, c.alphaTest);
        // With GreaterEqual, the opaque texel's 255 passes and the translucent texel's 64 does
        // not, so blue stays there even when blending is on.
        device->SetRenderState(RenderState::AlphaRef, 128);
        device->SetRenderState(RenderState::AlphaFunc, cmp::GreaterEqual);
        // Colour and alpha both modulate the texture with the white vertex colour.
        device->SetTextureStageState(0, TextureStageState::AlphaOp, texop::Modulate);
        // The second alpha argument is the vertex alpha of 255, which leaves the texture's alpha
        // unchanged for the test and the blend.
        device->SetTextureStageState(0, TextureStageState::AlphaArg2, texarg::Diffuse);
        ASSERT_EQ(device->BeginScene(), kOk);
        DrawScreenQuad(ScreenQuad(0, 0, 32, 8, 0xFFFFFFFFu));
        ASSERT_EQ(device->EndScene(), kOk);
        auto px = ReadBackBuffer();
        // The two texels are stretched over 16 columns each. Columns 8 and 24 lie near the middle
        // of their halves, away from the seam at 16.
        EXPECT_TRUE(NearColor(px[4 * kSize + 8], c.left, 1));
        EXPECT_TRUE(NearColor(px[4 * kSize + 24], c.right, 1));
        // Row 20 is below the 8 rows of the quad and must keep the background.
        EXPECT_EQ(px[20 * kSize + 8], kBlue);
    }
}

// Vertex with position, normal and colour.
struct LitVertex {
    // The order matches the Xyz, Normal and Diffuse flags given to SetFVF, and the 28 bytes are
    // the stride of the draw.
    float x, y, z, nx, ny, nz;
    uint32_t color;
};

TEST_F(GlDeviceTest, LitTriangleTakesDirectionalLightAndAmbient) {
    device->SetRenderState(RenderState::ZEnable, 0);
    Matrix proj;
    // A view 2 wide and 2 high leaves x and y as they are, so the triangle's corners at -1 and 1
    // fall on the screen's edges.
    MatrixOrthoLH(&proj, 2, 2, 0, 10);
    device->SetTransform(TransformState::Projection, &proj);
    Material m;
    // The material is white, yet the expected colours follow the vertex: the diffuse term takes
    // the vertex colour, while the ambient term takes the material's white.
    m.diffuse = Color(1, 1, 1, 1);
    m.ambient = Color(1, 1, 1, 1);
    device->SetMaterial(&m);
    device->SetFVF(fvf::Xyz | fvf::Normal | fvf::Diffuse);
    // Clockwise on screen, facing the camera (normal towards -z), coloured (0.2, 0.6, 1.0).
    const uint32_t color = 0xFF3399FFu;
    // The corners are bottom left, top left and bottom right, so the triangle fills the lower left
    // half of the screen.
    LitVertex tri[3] = {{-1, -1, 1, 0, 0, -1, color}, {-1, 1, 1, 0, 0, -1, color}, {1, -1, 1, 0, 0, -1, color}};
    // At 60 degrees the channels halve: 0x33 to 0x1A, 0x99 to 0x4D, 0xFF to 0x80. Ambient adds
    // 0x40 to each, giving 0x5A, 0x8D and 0xC0. From behind, N.L is negative and counts as 0, so
    // ambient alone remains.
    struct Case {
        const char* name;
        Vec3 direction;
        uint32_t ambient;
        uint32_t expected;
    };
    // Light along +z meets the surface head on (N.L = 1); at 60 degrees N.L = 0.5; ambient adds
    // the global ambient times the material's ambient.
    const Case cases[] = {
        {"head on", Vec3(0, 0, 1), 0, 0xFF3399FFu},
        {"sixty degrees", Vec3(0.8660254f, 0, 0.5f), 0, 0xFF1A4D80u},
        {"with ambient", Vec3(0.8660254f, 0, 0.5f), 0xFF404040u, 0xFF5A8DC0u},
        {"from behind", Vec3(0, 0, -1), 0xFF404040u, 0xFF404040u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light light;
        light.type = LightType::Directional;
        light.diffuse = Color(1, 1, 1, 1);
        // The direction is the way the light travels, so it is turned round for N.L: +z against a
        // normal of -z gives 1.
        light.direction = c.direction;
        device->SetLight(0, &light);
        device->LightEnable(0, true);
        device->SetRenderState(RenderState::Ambient, c.ambient);
        device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), kOk);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(LitVertex)), kOk);
        ASSERT_EQ(device->EndScene(), kOk);
        auto px = ReadBackBuffer();
        // Column 8, row 48 is well inside the triangle. A difference of 2 per channel covers the
        // rounding of the halved values and of the sum.
        EXPECT_TRUE(NearColor(px[48 * kSize + 8], c.expected, 2));
        EXPECT_EQ(px[8 * kSize + 56], kBlack); // the other half of the screen
    }
}

TEST_F(GlDeviceTest, CullModeFollowsScreenWinding) {
    PlainState();
    std::vector<ScreenVertex> clockwise = {
        {4, 4, 0, 1, kRed, 0, 0}, {28, 4, 0, 1, kRed, 0, 0}, {4, 28, 0, 1, kRed, 0, 0}};
    // Swapping the last two corners turns the winding round while covering the same pixels.
    std::vector<ScreenVertex> counter = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        uint32_t cull;
        bool clockwiseShown, counterShown;
    };
    // The mode names the winding that is dropped: with CounterClockwise the clockwise triangle is
    // the one that shows.
    const Case cases[] = {
        {cull::None, true, true}, {cull::CounterClockwise, true, false}, {cull::Clockwise, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cull);
        for (int pass = 0; pass < 2; ++pass) {
            device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
            device->SetRenderState(RenderState::CullMode, c.cull);
            device->SetFVF(testing::kScreenVertexFvf);
            ASSERT_EQ(device->BeginScene(), kOk);
            const auto& tri = pass == 0 ? clockwise : counter;
            ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri.data(), sizeof(ScreenVertex)), kOk);
            ASSERT_EQ(device->EndScene(), kOk);
            // Pixel (8, 8) lies inside the triangle in both windings, so red there tells whether
            // it was drawn or culled.
            bool shown = ReadBackBuffer()[8 * kSize + 8] == kRed;
            EXPECT_EQ(shown, pass == 0 ? c.clockwiseShown : c.counterShown) << (pass == 0 ? "clockwise" : "counter");
        }
    }
}

TEST_F(GlDeviceTest, DepthTestKeepsTheNearerQuad) {
    PlainState();
    // Turned on after PlainState so that it holds for this test. The depth buffer is then cleared
    // to 1, behind both quads.
    device->SetRenderState(RenderState::ZEnable, zbuffer::True);
    device->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlack, 1.0f, 0);
    auto near = ScreenQuad(0, 0, 32, 32, kRed);
    auto far = ScreenQuad(16, 16, 48, 48, kGreen);
    for (auto& v : near) {
        v.z = 0.25f;
    }
    for (auto& v : far) {
        v.z = 0.75f;
    }
    ASSERT_EQ(device->BeginScene(), kOk);
    // The nearer quad goes first on purpose: without a depth test the green one, drawn later,
    // would cover the overlap from 16 to 31.
    DrawScreenQuad(near);
    DrawScreenQuad(far);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    EXPECT_EQ(px[20 * kSize + 20], kRed);   // overlap: the nearer one
    EXPECT_EQ(px[40 * kSize + 40], kGreen); // only the far one
}

struct SpriteVertex {
    // The size follows the position directly, as the PSize flag lays it out; Xyz, PSize and
    // Diffuse together take 20 bytes.
    float x, y, z, size;
    uint32_t color;
};

// A single vertex becomes a square of 16 pixels. The width is checked by counting along a row and
// the texture's direction by one pixel above and one below the centre.
TEST_F(GlDeviceTest, PointSpritesCoverTheirSizeWithTheTextureUpright) {
    PlainState();
    // Top row red, bottom row blue.
    Ref<Texture> tex = MakeTexture(1, 2, Format::A8R8G8B8, {kRed, kBlue});
    device->SetTexture(0, tex.Get());
    device->SetRenderState(RenderState::PointSpriteEnable, 1);
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    device->SetFVF(fvf::Xyz | fvf::PSize | fvf::Diffuse);
    // Identity transforms: the point at the origin is the screen's centre (32, 32).
    SpriteVertex point{0, 0, 0.5f, 16.0f, 0xFFFFFFFFu};
    ASSERT_EQ(device->BeginScene(), kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::PointList, 1, &point, sizeof point), kOk);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    uint32_t covered = 0;
    for (uint32_t x = 0; x < kSize; ++x) {
        // Counts covered pixels over the whole row instead of testing set columns, so the width is
        // checked apart from the exact position.
        covered += px[30 * kSize + x] != kBlack ? 1 : 0;
    }
    EXPECT_EQ(covered, 16u);
    // The sprite reaches about 8 pixels up and down from row 32, so row 26 takes the top texel and
    // row 38 the bottom one.
    EXPECT_EQ(px[26 * kSize + 32], kRed);  // upper half of the sprite
    EXPECT_EQ(px[38 * kSize + 32], kBlue); // lower half
}

TEST_F(GlDeviceTest, PointScaleShrinksSpritesWithDistance) {
    PlainState();
    device->SetRenderState(RenderState::PointSpriteEnable, 1);
    device->SetRenderState(RenderState::PointScaleEnable, 1);
    // Render states hold 32-bit integers, so float values go in as their bits. A minimum of 0
    // keeps the lower limit from affecting the result.
    device->SetRenderState(RenderState::PointSizeMin, FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleA, FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleB, FloatBits(0.0f));
    // The size is scaled by sqrt(1 / (A + B*d + C*d*d)). With A and B at 0 and C at 1 that is 1 /
    // d, a tenth at distance 10.
    device->SetRenderState(RenderState::PointScaleC, FloatBits(1.0f));
    Matrix proj;
    // The point lies on the view axis, so the perspective leaves it at the screen's centre and
    // just the distance acts on its size.
    MatrixPerspectiveFovLH(&proj, kPi / 2, 1, 1, 100);
    device->SetTransform(TransformState::Projection, &proj);
    device->SetFVF(fvf::Xyz | fvf::PSize | fvf::Diffuse);
    // Screen size = viewport height * size / distance: 64 * 2.5 / 10 = 16 pixels.
    SpriteVertex point{0, 0, 10, 2.5f, 0xFFFFFFFFu};
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::PointList, 1, &point, sizeof point), kOk);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    uint32_t covered = 0;
    for (uint32_t x = 0; x < kSize; ++x) {
        covered += px[30 * kSize + x] != kBlack ? 1 : 0;
    }
    // The vertex asks for 2.5, so 16 pixels can come from the scaling alone.
    EXPECT_EQ(covered, 16u);
}

// Follows one image through three ways of reading it: as a surface, as a texture in a draw, and
// through a lock. Each must agree that the red band is at the top, although GL counts rows from
// the bottom.
TEST_F(GlDeviceTest, RenderTargetTextureReadsBackAndDrawsUpright) {
    PlainState();
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Out()),
              kOk);
    Ref<Surface> level, back;
    target->GetSurfaceLevel(0, level.Out());
    // The back buffer is kept here so that it can be made the target again later.
    device->GetRenderTarget(0, back.Out());
    ASSERT_EQ(device->SetRenderTarget(0, level.Get()), kOk);
    Viewport vp;
    device->GetViewport(&vp);
    EXPECT_EQ(vp.width, 32u); // setting a target makes the viewport cover it
    device->Clear(0, nullptr, clear::Target, kBlue, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(0, 0, 32, 8, kRed)); // top band
    ASSERT_EQ(device->EndScene(), kOk);
    // The texture must stop being the target before it is sampled below: in GL, reading a texture
    // while drawing into it gives undefined results.
    ASSERT_EQ(device->SetRenderTarget(0, back.Get()), kOk);

    auto rt = ReadTarget(level.Get());
    // The target is 32 pixels wide, so rows are 32 apart here and not kSize. Row 2 is in the red
    // band of 8 rows, row 20 below it.
    EXPECT_EQ(rt[2 * 32 + 5], kRed);
    EXPECT_EQ(rt[20 * 32 + 5], kBlue);
    // The texture, drawn as a texture, keeps its red band at the top.
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    device->SetTexture(0, target.Get());
    ASSERT_EQ(device->BeginScene(), kOk);
    // Drawn at its own size, so each texel lands on the pixel of the same position and the same
    // two rows can be checked.
    DrawScreenQuad(ScreenQuad(0, 0, 32, 32, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    EXPECT_EQ(px[2 * kSize + 5], kRed);
    EXPECT_EQ(px[20 * kSize + 5], kBlue);
    // Locking the target reads what was drawn.
    LockedRect locked;
    ASSERT_EQ(target->LockRect(0, &locked, nullptr, lock::ReadOnly), kOk);
    // The pitch is in bytes and may exceed the width, so row 2 is found through it.
    EXPECT_EQ(DecodePixel(Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits) + 2 * locked.pitch), kRed);
    target->UnlockRect(0);
}

// The device's mirror is the image of a drawn picture and of a render target: neither keeps a
// copy in memory beside it, and a lock makes the copy again from the mirror, every level of it.
TEST_F(GlDeviceTest, ImagesTheDeviceHoldsKeepNoCopyUntilLocked) {
    PlainState();
    // The baseline for the check below: a CPU copy of the 64 by 64 target would add 16384 bytes of
    // texels.
    const size_t before = LiveTexelBytes();
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Out()),
              kOk);
    EXPECT_FALSE(target->Store().HoldsCpuCopy());
    EXPECT_EQ(LiveTexelBytes(), before);

    Ref<Texture> tex;
    // Two levels: 2 by 2 texels and 1 by 1. Each gets its own colour so that a later read can tell
    // which level it came from.
    ASSERT_EQ(device->CreateTexture(2, 2, 2, 0, Format::A8R8G8B8, Pool::Managed, tex.Out()), kOk);
    const uint32_t levelColours[2] = {kRed, kBlue};
    for (uint32_t level = 0; level < 2; ++level) {
        LockedRect locked;
        ASSERT_EQ(tex->LockRect(level, &locked, nullptr, 0), kOk);
        // Sets the level's first texel, the one that the reads of pixel 0 and of the locked bits
        // look at.
        EncodePixel(Format::A8R8G8B8, levelColours[level], static_cast<uint8_t*>(locked.bits));
        tex->UnlockRect(level);
    }
    // The copy is still needed here, because no draw has yet handed the picture to the device.
    EXPECT_TRUE(tex->Store().HoldsCpuCopy());
    device->SetTexture(0, tex.Get());
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    // At 2 by 2 pixels the texture is drawn one to one, so the top level is sampled.
    DrawScreenQuad(ScreenQuad(0, 0, 2, 2, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    EXPECT_EQ(ReadBackBuffer()[0], kRed);
    EXPECT_FALSE(tex->Store().HoldsCpuCopy()) << "the drawn picture kept its copy";

    // A discarding lock of the top level after the copy went: the level below keeps its picture.
    LockedRect locked;
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, lock::Discard), kOk);
    EncodePixel(Format::A8R8G8B8, kGreen, static_cast<uint8_t*>(locked.bits));
    tex->UnlockRect(0);
    ASSERT_EQ(tex->LockRect(1, &locked, nullptr, lock::ReadOnly), kOk);
    // The blue of level 1 was written before the copy was dropped, so it can have come back only
    // from the device's image. The discard applied to level 0 alone.
    EXPECT_EQ(DecodePixel(Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits)), kBlue);
    tex->UnlockRect(1);
    // The change is drawn, and a picture the CPU went back to keeps its copy from then on.
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(0, 0, 2, 2, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    EXPECT_EQ(ReadBackBuffer()[0], kGreen);
    EXPECT_TRUE(tex->Store().HoldsCpuCopy());

    // The render target, drawn into and read: the copy made for the read goes at its next use.
    Ref<Surface> level, back;
    target->GetSurfaceLevel(0, level.Out());
    device->GetRenderTarget(0, back.Out());
    ASSERT_EQ(device->SetRenderTarget(0, level.Get()), kOk);
    device->Clear(0, nullptr, clear::Target, kGreen, 1.0f, 0);
    ASSERT_EQ(device->SetRenderTarget(0, back.Get()), kOk);
    // Reading the target makes a copy in memory, which the next check confirms is still held.
    EXPECT_EQ(ReadTarget(level.Get())[5], kGreen);
    EXPECT_TRUE(target->Store().HoldsCpuCopy());
    device->SetTexture(0, target.Get());
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(0, 0, 2, 2, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    EXPECT_EQ(ReadBackBuffer()[0], kGreen);
    // Unlike the managed texture above, which kept its copy after a second lock, a render target
    // drops it once it is used in a draw.
    EXPECT_FALSE(target->Store().HoldsCpuCopy());
}

// GL storage made without data has undefined contents, so a new target has to be zeroed where the
// first clear does not reach.
TEST_F(GlDeviceTest, AFreshTargetClearedInPartKeepsZeroesAroundThePart) {
    Ref<Surface> back;
    device->GetRenderTarget(0, back.Out());
    // The upper half, rows 0 to 15.
    const Rect top{0, 0, 32, 16};
    struct Case {
        const Rect* rect; // null: the whole target
        uint32_t below;   // the pixel in the lower half after the clear
    };
    for (const Case& c : {Case{nullptr, kBlue}, Case{&top, 0u}}) {
        Ref<Texture> fresh;
        ASSERT_EQ(device->CreateTexture(32, 32, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, fresh.Out()),
                  kOk);
        Ref<Surface> level;
        fresh->GetSurfaceLevel(0, level.Out());
        ASSERT_EQ(device->SetRenderTarget(0, level.Get()), kOk);
        // A count of 0 with a null pointer clears the whole target; a count of 1 clears the
        // rectangle.
        device->Clear(c.rect != nullptr ? 1 : 0, c.rect, clear::Target, kBlue, 1.0f, 0);
        // Put back before the target is read and before its references end with this turn of the
        // loop.
        ASSERT_EQ(device->SetRenderTarget(0, back.Get()), kOk);
        const auto pixels = ReadTarget(level.Get());
        // Row 4 is inside the cleared part in both cases. Row 24 is reached by the whole clear
        // alone and must otherwise be 0, with alpha 0 as well.
        EXPECT_EQ(pixels[4 * 32 + 5], kBlue);
        EXPECT_EQ(pixels[24 * 32 + 5], c.below) << (c.rect != nullptr ? "cleared in part" : "cleared whole");
    }
}

TEST_F(GlDeviceTest, FrontBufferHoldsWhatWasPresented) {
    device->Clear(0, nullptr, clear::Target, kGreen, 1.0f, 0);
    ASSERT_EQ(device->Present(), kOk);
    device->Clear(0, nullptr, clear::Target, kRed, 1.0f, 0); // drawn after, not yet presented
    Ref<Surface> shot;
    // The destination is a surface in system memory with the back buffer's size and a 32-bit
    // format, so it can be locked and read.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(kSize, kSize, Format::A8R8G8B8, Pool::SystemMem, shot.Out()), kOk);
    ASSERT_EQ(device->GetFrontBufferData(shot.Get()), kOk);
    LockedRect locked;
    ASSERT_EQ(shot->LockRect(&locked, nullptr, lock::ReadOnly), kOk);
    // Green proves that the image comes from the last Present; the red clear after it is in the
    // back buffer and must not show.
    EXPECT_EQ(DecodePixel(Format::A8R8G8B8, static_cast<const uint8_t*>(locked.bits)), kGreen);
    shot->UnlockRect();
}

TEST_F(GlDeviceTest, DrawsUnderTheSameStateGoOutAsOneGlDraw) {
    PlainState();
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    device->SetFVF(testing::kScreenVertexFvf);
    ASSERT_EQ(device->BeginScene(), kOk);
    // The counter runs on from earlier work, so the test looks at its growth.
    uint64_t before = device->GlDrawCount();
    uint32_t factor = 0;
    // The current value is read so that the loop puts back exactly what was there; any other value
    // would be a real change of state and end the batch.
    device->GetRenderState(RenderState::TextureFactor, &factor);
    for (int i = 0; i < 8; ++i) {
        auto quad = ScreenQuad(i * 8.0f, 0, i * 8.0f + 4, 4, kRed);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad.data(), sizeof(ScreenVertex)), kOk);
        // A state changed and put back between draws (as a node pushes and pops it) keeps the batch.
        device->SetRenderState(RenderState::TextureFactor, 1);
        device->SetRenderState(RenderState::TextureFactor, factor);
    }
    // Nothing has gone to GL yet: the eight quads are still being gathered, and a state that ends
    // up unchanged before the next draw does not send them.
    EXPECT_EQ(device->GlDrawCount() - before, 0u);
    // A draw under another state sends what was gathered first.
    device->SetRenderState(RenderState::TextureFactor, 1);
    auto last = ScreenQuad(0, 8, 4, 12, kRed);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, last.data(), sizeof(ScreenVertex)), kOk);
    // The ninth quad's new state sent the first eight as one GL draw. The ninth itself is still
    // waiting, or the count would be 2.
    EXPECT_EQ(device->GlDrawCount() - before, 1u);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    for (int i = 0; i < 8; ++i) {
        // Each quad is 4 wide and starts at a multiple of 8. Black in the gaps shows that the
        // strips were joined without triangles stretching from one quad to the next.
        EXPECT_EQ(px[2 * kSize + i * 8 + 2], kRed);
        EXPECT_EQ(px[2 * kSize + i * 8 + 6], kBlack);
    }
}

TEST_F(GlDeviceTest, TextureChangedBetweenDrawsShowsBothContents) {
    PlainState();
    Ref<Texture> tex = MakeTexture(1, 1, Format::A8R8G8B8, {kRed});
    device->SetTexture(0, tex.Get());
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(0, 0, 8, 8, 0xFFFFFFFFu));
    LockedRect locked;
    // The first quad may still be waiting in the batch when the texture is locked. It has to be
    // drawn with the red contents before the green ones replace them.
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, 0), kOk);
    EncodePixel(Format::A8R8G8B8, kGreen, static_cast<uint8_t*>(locked.bits));
    tex->UnlockRect(0);
    DrawScreenQuad(ScreenQuad(8, 0, 16, 8, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    // Both quads use the same texture object, so a batch that held the first one back past the
    // change would show green twice.
    EXPECT_EQ(px[4 * kSize + 4], kRed);
    EXPECT_EQ(px[4 * kSize + 12], kGreen);
}

TEST_F(GlDeviceTest, TextureFormatsSampleToTheirColours) {
    // The stored colour is given with 8 bits per channel and packed into the format by
    // MakeTexture; the shown colour is what the draw must give back.
    struct Case {
        Format format;
        uint32_t stored, shown;
    };
    // Values exact in every format; formats without alpha show opaque.
    const Case cases[] = {
        {Format::A8R8G8B8, 0xFF336699u, 0xFF336699u}, {Format::X8R8G8B8, 0x00336699u, 0xFF336699u},
        {Format::R5G6B5, 0xFFFF0000u, 0xFFFF0000u},   {Format::A1R5G5B5, 0xFF00FF00u, 0xFF00FF00u},
        {Format::X1R5G5B5, 0x000000FFu, 0xFF0000FFu}, {Format::A4R4G4B4, 0xFF33CC99u, 0xFF33CC99u},
        {Format::L8, 0xFF808080u, 0xFF808080u},
    };
    // 0x33, 0xCC and 0x99 are multiples of 0x11 and so survive 4 bits; 0 and 0xFF survive 5 and 6.
    // The single L8 value comes back in red, green and blue alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        PlainState();
        Ref<Texture> tex = MakeTexture(1, 1, c.format, {c.stored});
        device->SetTexture(0, tex.Get());
        device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), kOk);
        DrawScreenQuad(ScreenQuad(0, 0, 4, 4, 0xFFFFFFFFu));
        ASSERT_EQ(device->EndScene(), kOk);
        // Reads pixel (1, 1), inside the 4 by 4 quad.
        EXPECT_TRUE(NearColor(ReadBackBuffer()[kSize + 1], c.shown, 1));
    }
}

TEST_F(GlDeviceTest, TextureMadeOnAnotherThreadDrawsAndStateCallsThereAreRefused) {
    PlainState();
    Ref<Texture> tex;
    // Written by the worker and read after join, which orders the two, so no lock is needed.
    Result refused = kOk;
    std::thread worker([&] {
        // A failing ASSERT inside the lambda leaves the lambda, not the test, which carries on
        // after the join.
        ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.Out()), kOk);
        LockedRect locked;
        ASSERT_EQ(tex->LockRect(0, &locked, nullptr, 0), kOk);
        EncodePixel(Format::A8R8G8B8, kGreen, static_cast<uint8_t*>(locked.bits));
        tex->UnlockRect(0);
        // Creating and filling a texture is allowed on this thread, but the drawing state belongs
        // to the device's own thread, so this call must return kInvalidCall.
        refused = device->SetRenderState(RenderState::Lighting, 1);
    });
    worker.join();
    EXPECT_EQ(refused, kInvalidCall);
    device->SetTexture(0, tex.Get());
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), kOk);
    DrawScreenQuad(ScreenQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    ASSERT_EQ(device->EndScene(), kOk);
    // The texels written by the worker reach GL when the device's thread draws with them.
    EXPECT_EQ(ReadBackBuffer()[kSize + 1], kGreen);
    // A texture released on another thread gives its GL name back at the next frame.
    device->SetTexture(0, nullptr);
    // The stage was emptied first so that this reference is the one that frees the texture, on a
    // thread where the GL context is not current. The lambda is mutable because Reset changes the
    // captured reference.
    std::thread([t = std::move(tex)]() mutable { t.Reset(); }).join();
    EXPECT_EQ(device->Present(), kOk);
}

struct LineVertex {
    // Positions with rhw are already in screen space and pass by the transforms.
    float x, y, z, rhw;
    uint32_t color;
};

TEST_F(GlDeviceTest, LinesStripsAndFansDrawFromMemory) {
    PlainState();
    device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
    device->SetFVF(fvf::XyzRhw | fvf::Diffuse);
    // Three points make two lines: along row 2 from column 2 to 20, then down column 20 to row 20.
    LineVertex strip[3] = {{2, 2, 0, 1, kRed}, {20, 2, 0, 1, kRed}, {20, 20, 0, 1, kRed}};
    // A fan of two triangles making the square (40,40)-(56,56), indexed from a larger array.
    LineVertex fan[6] = {{0, 0, 0, 1, 0},
                         {39.5f, 39.5f, 0, 1, kGreen},
                         {55.5f, 39.5f, 0, 1, kGreen},
                         {55.5f, 55.5f, 0, 1, kGreen},
                         {39.5f, 55.5f, 0, 1, kGreen},
                         {0, 0, 0, 1, 0}};
    // The entries 0 and 5, at the origin with colour 0, are left out by these indices. Taking the
    // array from its start would pull the fan to the corner.
    uint16_t fanIndices[4] = {1, 2, 3, 4};
    ASSERT_EQ(device->BeginScene(), kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::LineStrip, 2, strip, sizeof(LineVertex)), kOk);
    // The arguments after the type are the lowest index used (1), the number of vertices from
    // there (4) and the number of triangles (2).
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleFan, 1, 4, 2, fanIndices, Format::Index16, fan,
                                             sizeof(LineVertex)),
              kOk);
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    // Starts and stops short of the corners, since which end pixels a line covers depends on the
    // rasteriser's rules.
    for (uint32_t x = 4; x < 18; ++x) {
        EXPECT_EQ(px[2 * kSize + x], kRed) << x;
    }
    for (uint32_t y = 4; y < 18; ++y) {
        EXPECT_EQ(px[y * kSize + 20], kRed) << y;
    }
    EXPECT_EQ(px[40 * kSize + 40], kGreen);
    // From 39.5 to 55.5 the covered centres are 40 to 55, so 55 is the last green pixel and 56 is
    // already outside.
    EXPECT_EQ(px[55 * kSize + 55], kGreen);
    EXPECT_EQ(px[56 * kSize + 56], kBlack);
}

// The vertex layouts the scene and window libraries draw with, element by element.
struct ColoredVertex { // 0x42
    // The smallest layout, 16 bytes. In each of these structs the order of members has to follow
    // the order of the vertex format, and sizeof is the stride.
    float x, y, z;
    uint32_t color;
};
// The texture coordinates come after the colour; 24 bytes in all.
struct TexturedColoredVertex { // 0x142
    float x, y, z;
    uint32_t color;
    float u, v;
};
// The normal sits between position and colour, which moves the colour to byte 24.
struct NormalColoredVertex { // 0x152
    float x, y, z, nx, ny, nz;
    uint32_t color;
    float u, v;
};
// Without a colour, the texture coordinates follow the normal directly at byte 24.
struct NormalTexturedVertex { // 0x112
    float x, y, z, nx, ny, nz, u, v;
};
// The fourth float makes the position a finished screen position, so the colour starts at byte 16.
struct ScreenColoredVertex { // 0x44
    float x, y, z, rhw;
    uint32_t color;
};

TEST_F(GlDeviceTest, EveryVertexLayoutOfTheLibrariesDraws) {
    // A grey texel modulated with the vertex colour (white where the layout has none).
    Ref<Texture> grey = MakeTexture(1, 1, Format::A8R8G8B8, {0xFF808080u});
    const uint32_t green = 0xFF00FF00u;
    // Corners of the screen, in the order of a strip, in transformed and screen space.
    const float cx[4] = {-1, -1, 1, 1}, cy[4] = {-1, 1, -1, 1};
    // The edges at -0.5 and 63.5 enclose the pixel centres 0 to 63, so the screen-space quad
    // covers the same 64 by 64 pixels as the transformed ones.
    const float sx[4] = {-0.5f, -0.5f, 63.5f, 63.5f}, sy[4] = {63.5f, -0.5f, 63.5f, -0.5f};
    ColoredVertex v42[4];
    TexturedColoredVertex v142[4];
    NormalColoredVertex v152[4];
    NormalTexturedVertex v112[4];
    ScreenColoredVertex v44[4];
    // The same four corners are written in each layout, so a difference in the picture comes from
    // how the layout is read.
    for (int i = 0; i < 4; ++i) {
        v42[i] = {cx[i], cy[i], 0.5f, green};
        v142[i] = {cx[i], cy[i], 0.5f, green, 0, 0};
        v152[i] = {cx[i], cy[i], 0.5f, 0, 0, -1, green, 0, 0};
        v112[i] = {cx[i], cy[i], 0.5f, 0, 0, -1, 0, 0};
        v44[i] = {sx[i], sy[i], 0.5f, 1, green};
    }
    // The expected colour is the grey texel times the vertex colour: 0x80 * 0xFF / 0xFF leaves
    // 0x80 in green for green vertices, and 0x80 in all three channels for the white of a layout
    // without colour.
    struct Case {
        const char* name;
        uint32_t fvf;
        const void* data;
        uint32_t stride;
        bool lighting;
        uint32_t expected;
    };
    // A layout without texture coordinates samples the texture at (0, 0).
    const Case cases[] = {
        {"position and colour", fvf::Xyz | fvf::Diffuse, v42, sizeof(ColoredVertex), false, 0xFF008000u},
        {"with texture", fvf::Xyz | fvf::Diffuse | fvf::Tex1, v142, sizeof(TexturedColoredVertex), false, 0xFF008000u},
        {"with normal and texture", fvf::Xyz | fvf::Normal | fvf::Diffuse | fvf::Tex1, v152,
         sizeof(NormalColoredVertex), false, 0xFF008000u},
        {"normal and texture, no colour", fvf::Xyz | fvf::Normal | fvf::Tex1, v112, sizeof(NormalTexturedVertex), false,
         0xFF808080u},
        {"screen space with colour", fvf::XyzRhw | fvf::Diffuse, v44, sizeof(ScreenColoredVertex), false, 0xFF008000u},
        // Lit without normals only the ambient term remains, and the ambient is 0.
        {"lit without normals", fvf::Xyz | fvf::Diffuse | fvf::Tex1, v142, sizeof(TexturedColoredVertex), true, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No transform is set in this test, so corners at -1 and 1 reach the screen's edges. Depth
        // and culling are off to leave just the reading of the vertices to check.
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, cull::None);
        device->SetRenderState(RenderState::Lighting, c.lighting);
        device->SetTexture(0, grey.Get());
        device->Clear(0, nullptr, clear::Target, kBlack, 1.0f, 0);
        ASSERT_EQ(device->SetFVF(c.fvf), kOk);
        ASSERT_EQ(device->BeginScene(), kOk);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, c.data, c.stride), kOk);
        ASSERT_EQ(device->EndScene(), kOk);
        auto px = ReadBackBuffer();
        // The centre and two opposite corners together show that the strip covered the whole
        // screen; a wrong offset or stride would bend or lose one of its triangles.
        EXPECT_TRUE(NearColor(px[32 * kSize + 32], c.expected, 1));
        EXPECT_TRUE(NearColor(px[0], c.expected, 1));
        EXPECT_TRUE(NearColor(px[kSize * kSize - 1], c.expected, 1));
    }
}

TEST_F(GlDeviceTest, ResetResizesTheBackBufferAndRestoresDefaultState) {
    // The default is on, as checked below, so turning lighting off first makes the reset visible.
    device->SetRenderState(RenderState::Lighting, 0);
    // Starts from the current parameters so that the reset changes the size alone.
    PresentParams p = device->GetPresentParams();
    p.backBufferWidth = 32;
    p.backBufferHeight = 16;
    ASSERT_EQ(device->Reset(p), kOk);
    uint32_t lighting = 0;
    device->GetRenderState(RenderState::Lighting, &lighting);
    EXPECT_EQ(lighting, 1u);
    // Fetched after the reset, so this is the new back buffer and not one of the old size.
    Ref<Surface> back;
    device->GetBackBuffer(0, back.Out());
    EXPECT_EQ(back->Width(), 32u);
    EXPECT_EQ(back->Height(), 16u);
    device->Clear(0, nullptr, clear::Target, kRed, 1.0f, 0);
    // The last pixel of 32 by 16, index 511: the clear must reach the far corner of the new size,
    // which also shows that the viewport follows it.
    EXPECT_EQ(ReadTarget(back.Get())[16 * 32 - 1], kRed);
    EXPECT_EQ(device->Present(), kOk);
}

} // namespace
} // namespace gfx

namespace gfx {
namespace {

class GlScissorTest : public testing::GlDeviceFixture {};

// Two draws in one scene, the first cut and the second not, check that the switch takes effect
// between draws that might otherwise be gathered together.
TEST_F(GlScissorTest, ScissorRectangleCutsDrawingOnlyWhileEnabled) {
    PlainState();
    device->Clear(0, nullptr, clear::Target, 0xFF000000u, 1.0f, 0);
    // Columns 8 to 23 and rows 4 to 19. Setting the rectangle does not turn the test on; the
    // render state does.
    Rect cut{8, 4, 24, 20};
    ASSERT_EQ(device->SetScissorRect(&cut), kOk);
    ASSERT_EQ(device->BeginScene(), kOk);
    device->SetRenderState(RenderState::ScissorTestEnable, 1);
    DrawScreenQuad(testing::ScreenQuad(0, 0, 32, 32, 0xFFFF0000u));
    device->SetRenderState(RenderState::ScissorTestEnable, 0);
    // This quad lies wholly outside the rectangle, so it appears only if the switch was off when
    // it was drawn.
    DrawScreenQuad(testing::ScreenQuad(40, 40, 48, 48, 0xFF00FF00u));
    ASSERT_EQ(device->EndScene(), kOk);
    auto px = ReadBackBuffer();
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            uint32_t expected = 0xFF000000u;
            if (x >= 8 && x < 24 && y >= 4 && y < 20) {
                expected = 0xFFFF0000u;
            } else if (x >= 40 && x < 48 && y >= 40 && y < 48) {
                expected = 0xFF00FF00u;
            }
            // Each pixel is checked, so that red outside the rectangle is caught as well as red
            // missing inside it.
            ASSERT_EQ(px[y * kSize + x], expected) << x << "," << y;
        }
    }
    Rect got;
    device->GetScissorRect(&got);
    EXPECT_EQ(got, cut);
    // The left edge 10 is beyond the right edge 5. Such a rectangle is refused instead of being
    // taken as empty.
    Rect bad{10, 10, 5, 20};
    EXPECT_EQ(device->SetScissorRect(&bad), kInvalidCall);
}

// The driver's own texts for the start-up report; the tests' Mesa renderer draws on the processor.
TEST_F(GlDeviceTest, TheDriverTellsItsNamesAndWhetherItDrawsInSoftware) {
    // Asked of the live device, so the texts come from the driver that this run uses; the checks
    // below hold for any driver.
    const GlDriverInfo info = device->DriverInfo();
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_FALSE(info.version.empty());
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_EQ(info.accelerated, !IsSoftwareRenderer(info.renderer));
    // The device's own description may say more, but it has to contain the driver's renderer name.
    EXPECT_NE(device->Renderer().find(info.renderer), std::string::npos);
    struct Case {
        const char* renderer;
        bool software;
    };
    // The name Mesa alone is no sign of software drawing: the third case starts with it and runs
    // on a graphics chip, while llvmpipe and softpipe are Mesa's renderers for the processor.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                          {"softpipe", true},
                          {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                          {"Software Rasterizer", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

} // namespace
} // namespace gfx

namespace gfx {
namespace {

// The back buffer drawn with samples: a slanted edge is smoothed in the image read back, in the
// presented frame and after a reset to another size; without samples it stays hard.
class GlMultisampleTest : public testing::GlDeviceFixture {
protected:
    // Pixels along a red triangle's slanted edge that are neither black nor red.
    size_t BlendedEdgePixels(uint32_t width, uint32_t height) {
        // The size passed in must be the back buffer's, since the triangle is made to span it.
        // Failures are recorded with EXPECT, as the function returns a value.
        PlainState();
        device->Clear(0, nullptr, clear::Target | clear::ZBuffer, kBlack, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), kOk);
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        // Two edges slant: from the top left corner to 70 percent of the height at the right, and
        // from there to the bottom left. At 64 by 64 the point is (64, 44.8).
        std::vector<ScreenVertex> triangle = {
            {0, 0, 0, 1, kRed, 0, 0}, {w, h * 0.7f, 0, 1, kRed, 0, 0}, {0, h, 0, 1, kRed, 0, 0}};
        EXPECT_EQ(device->SetFVF(testing::kScreenVertexFvf), kOk);
        EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, triangle.data(), sizeof(ScreenVertex)), kOk);
        EXPECT_EQ(device->EndScene(), kOk);
        size_t blended = 0;
        for (uint32_t px : ReadBackBuffer()) {
            // A pixel whose samples are partly covered gets a mix of red and black; any colour
            // other than those two counts.
            blended += px != kBlack && px != kRed ? 1 : 0;
        }
        return blended;
    }
};

TEST(GlMultisampleTypes, TheSoftwareRendererOffersSamplesBesideNone) {
    // The final 0 keeps a video driver that is already chosen in the environment. It is set before
    // the query so that a machine without a display can still make a GL context.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::vector<uint32_t> types = GlDevice::SupportedMultisampleTypes();
    ASSERT_FALSE(types.empty());
    // The list runs upwards from 0, which means no samples, so its last entry is the largest
    // count. Another test relies on this order to pick a type that cannot be made.
    EXPECT_EQ(types.front(), 0u);
    EXPECT_GE(types.back(), 4u) << "the GL's multisampled buffers";
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
}

TEST_F(GlMultisampleTest, AnEdgeIsSmoothedOnlyWithSamples) {
    EXPECT_EQ(device->BackBufferSamples(), 0u);
    EXPECT_EQ(BlendedEdgePixels(kSize, kSize), 0u) << "without samples every pixel is in or out";
}

// A device made without samples takes them afterwards (the game asks what the GL offers on the
// device's own context, then takes the samples its preferences ask for), and gives them up again; a
// type the GL cannot make leaves it drawing without.
TEST_F(GlMultisampleTest, SamplesTakenAfterCreationSmoothTheEdgeUntilGivenUp) {
    ASSERT_TRUE(device->DrawWithSamples(4));
    // The present parameters follow the change, so a later reset that starts from them asks for
    // the same samples.
    EXPECT_EQ(device->GetPresentParams().multisampleType, 4u);
    // Half of kSize is a modest bound: the slanted edges cross all 64 columns, but not each
    // crossing needs to give a mixed pixel.
    EXPECT_GT(BlendedEdgePixels(kSize, kSize), kSize / 2);
    EXPECT_EQ(device->BackBufferSamples(), 4u);
    ASSERT_TRUE(device->DrawWithSamples(0));
    EXPECT_EQ(BlendedEdgePixels(kSize, kSize), 0u);
    EXPECT_EQ(device->BackBufferSamples(), 0u);
    // One more than the largest type offered, so the GL cannot make it.
    const uint32_t beyond = GlDevice::SupportedMultisampleTypes().back() + 1;
    EXPECT_FALSE(device->DrawWithSamples(beyond));
    // The refused call must not leave its type behind in the parameters; the device stays at 0 and
    // draws hard edges as before.
    EXPECT_EQ(device->GetPresentParams().multisampleType, 0u);
    EXPECT_EQ(BlendedEdgePixels(kSize, kSize), 0u);
    EXPECT_EQ(device->BackBufferSamples(), 0u);
}

class GlFourSampleTest : public GlMultisampleTest {
protected:
    // The type is set before the base SetUp runs, so that the device is made with four samples
    // from the start rather than switched afterwards.
    void SetUp() override {
        multisampleType = 4;
        GlMultisampleTest::SetUp();
    }
};

TEST_F(GlFourSampleTest, AnEdgeIsSmoothedInTheImageTheFrameAndAfterAReset) {
    EXPECT_EQ(device->BackBufferSamples(), 4u);
    EXPECT_GT(BlendedEdgePixels(kSize, kSize), kSize / 2);
    // Presented straight after the helper has drawn, so the front buffer read below holds the
    // triangle.
    ASSERT_EQ(device->Present(), kOk);
    Ref<Surface> front;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(kSize, kSize, Format::A8R8G8B8, Pool::SystemMem, front.Out()), kOk);
    ASSERT_EQ(device->GetFrontBufferData(front.Get()), kOk);
    LockedRect locked;
    ASSERT_EQ(front->LockRect(&locked, nullptr, lock::ReadOnly), kOk);
    size_t blended = 0;
    for (uint32_t y = 0; y < kSize; ++y) {
        // The pitch is in bytes, so the row is found on a byte pointer and then read as 32-bit
        // pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < kSize; ++x) {
            blended += row[x] != kBlack && row[x] != kRed ? 1 : 0;
        }
    }
    front->UnlockRect();
    EXPECT_GT(blended, kSize / 2) << "the presented frame is the smoothed one";

    // Takes over the current parameters, the multisample type among them, so the new back buffer
    // is made with samples again.
    PresentParams p = device->GetPresentParams();
    p.backBufferWidth = 32;
    p.backBufferHeight = 16;
    ASSERT_EQ(device->Reset(p), kOk);
    // At 32 by 16 the edges cross half as many columns, so the bound is lower too.
    EXPECT_GT(BlendedEdgePixels(32, 16), 8u);
    EXPECT_EQ(device->BackBufferSamples(), 4u);
    // Turned off by its render state, the same edge is hard again.
    device->SetRenderState(RenderState::MultisampleAntialias, 0);
    // The state is set after the reset, which would have put its default back. The helper draws
    // under it, so the same triangle gives no mixed pixels although the device was made with
    // samples.
    EXPECT_EQ(BlendedEdgePixels(32, 16), 0u);
}

} // namespace
} // namespace gfx
