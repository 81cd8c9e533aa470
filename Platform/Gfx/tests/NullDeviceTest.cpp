// The recording null device: state kept and read back, calls recorded with their data, validation,
// memory targets, injected failures and device loss.
#include "GlTestSupport.h"

#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

using testing::kScreenVertexFvf;
using testing::ScreenVertex;

// Gives every test its own recording device with a 16 by 8 back buffer. GoogleTest builds a new
// fixture object per test, so states, recorded calls and injected failures from one test cannot
// leak into the next.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PresentParams p;
        p.backBufferWidth = 16;
        p.backBufferHeight = 8;
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // the device without checking it again.
        ASSERT_EQ(NullDevice::Create(p, device.Out()), kOk);
    }
    // Reads one render state as its raw 32-bit word. The check is an EXPECT because ASSERT macros
    // only compile in functions that return void.
    uint32_t Rs(RenderState s) {
        // A recognisable starting value, so a call that fails without writing cannot pass for a
        // state of 0 or 1.
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(device->GetRenderState(s, &v), kOk);
        return v;
    }
    // Outlives the locals of a test body, so resources held there drop their references before the
    // device reference goes.
    Ref<NullDevice> device;
};

TEST_F(NullDeviceTest, StartsWithTheDefaultStates) {
    struct Case {
        RenderState state;
        uint32_t value;
    };
    // States are plain 32-bit words. Float states such as PointSize travel as their bit pattern,
    // so 1.0f is compared as 0x3F800000 and not as the integer 1.
    const Case cases[] = {
        {RenderState::ZEnable, zbuffer::True},
        {RenderState::ZWriteEnable, 1},
        {RenderState::Lighting, 1},
        {RenderState::CullMode, cull::CounterClockwise},
        {RenderState::ZFunc, cmp::LessEqual},
        {RenderState::AlphaFunc, cmp::Always},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::SrcBlend, blend::One},
        {RenderState::DestBlend, blend::Zero},
        {RenderState::Ambient, 0},
        {RenderState::ColorVertex, 1},
        {RenderState::DiffuseMaterialSource, mcs::Color1},
        {RenderState::PointSize, FloatBits(1.0f)},
        {RenderState::PointScaleA, FloatBits(1.0f)},
        {RenderState::PointSizeMax, FloatBits(64.0f)},
        {RenderState::TextureFactor, 0xFFFFFFFFu},
        {RenderState::ColorWriteEnable, 0xF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rs(c.state), c.value) << RenderStateName(c.state);
    }
    // Stage defaults depend on the stage number: stage 0 modulates while stage 1 is disabled, and
    // the coordinate index of stage 3 is 3.
    uint32_t v = 0;
    device->GetTextureStageState(0, TextureStageState::ColorOp, &v);
    EXPECT_EQ(v, texop::Modulate);
    device->GetTextureStageState(1, TextureStageState::ColorOp, &v);
    EXPECT_EQ(v, texop::Disable);
    device->GetTextureStageState(0, TextureStageState::AlphaOp, &v);
    EXPECT_EQ(v, texop::SelectArg1);
    device->GetTextureStageState(3, TextureStageState::TexCoordIndex, &v);
    EXPECT_EQ(v, 3u);
    device->GetSamplerState(0, SamplerState::AddressU, &v);
    EXPECT_EQ(v, texaddress::Wrap);
    device->GetSamplerState(0, SamplerState::MinFilter, &v);
    EXPECT_EQ(v, texfilter::Point);
    Viewport vp;
    device->GetViewport(&vp);
    // The starting viewport covers the whole back buffer made in SetUp, with depth from 0 to 1.
    // Changing the size there means changing it here.
    EXPECT_EQ(vp, (Viewport{0, 0, 16, 8, 0, 1}));
    Matrix world;
    device->GetTransform(TransformState::World, &world);
    EXPECT_TRUE(world == Matrix::Identity());
}

TEST_F(NullDeviceTest, KeepsEveryStateAndReadsItBack) {
    device->SetRenderState(RenderState::AlphaRef, 15);
    EXPECT_EQ(Rs(RenderState::AlphaRef), 15u);
    // The translation sits in the fourth row, so out(3, 0) below is its x part: 4 + 4 = 8 after
    // the matrix is multiplied by itself.
    Matrix t(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1), out;
    device->SetTransform(TransformState::View, &t);
    device->MultiplyTransform(TransformState::View, &t); // t * t: translation doubles
    device->GetTransform(TransformState::View, &out);
    EXPECT_EQ(out(3, 0), 8.0f);
    device->SetSamplerState(2, SamplerState::MagFilter, texfilter::Linear);
    uint32_t v = 0;
    device->GetSamplerState(2, SamplerState::MagFilter, &v);
    EXPECT_EQ(v, texfilter::Linear);
    // A light enabled before it was set is a white directional light along +z.
    Light light;
    // Light 1 does not exist yet and reading it fails. LightEnable creates it, so this check has
    // to come before that call.
    EXPECT_EQ(device->GetLight(1, &light), kInvalidCall);
    device->LightEnable(1, true);
    ASSERT_EQ(device->GetLight(1, &light), kOk);
    EXPECT_EQ(light.type, LightType::Directional);
    EXPECT_EQ(light.direction, Vec3(0, 0, 1));
    bool on = false;
    device->GetLightEnable(1, &on);
    EXPECT_TRUE(on);
    // Keys outside the tables are refused.
    EXPECT_EQ(device->SetRenderState(RenderState::Count, 1), kInvalidCall);
    // The constant is a count of stages numbered from zero, so used as an index it is the first
    // one past the end.
    EXPECT_EQ(device->SetTextureStageState(kMaxTextureStages, TextureStageState::ColorOp, 1), kInvalidCall);
    EXPECT_EQ(device->SetTransform(static_cast<TransformState>(7), &t), kInvalidCall);
}

TEST_F(NullDeviceTest, RecordsCallsInOrderWithTheirArguments) {
    // The expected list below is compared as a whole, so anything recorded before this point must
    // be dropped first.
    device->ClearCalls();
    uint32_t old = 0;
    // The recorded line holds the value that was read, here the default 1, and not the address
    // passed in.
    device->GetRenderState(RenderState::ZWriteEnable, &old);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetTextureStageState(1, TextureStageState::AlphaOp, texop::Modulate);
    device->SetFVF(kScreenVertexFvf);
    // State names are printed as text but their values as plain numbers, so Modulate appears as 4,
    // while the vertex format is printed in hexadecimal. Changing that formatting breaks this
    // comparison.
    std::vector<std::string> expected = {"GetRenderState(ZWriteEnable, 1)", "SetRenderState(ZWriteEnable, 0)",
                                         "SetTextureStageState(1, AlphaOp, 4)", "SetFVF(0x144)"};
    EXPECT_EQ(device->CallLines(), expected);
    EXPECT_EQ(device->CountCalls(CallKind::SetRenderState), 1u);
    // With recording off the call adds no entry, so the list stays at the four calls above.
    device->SetRecording(false);
    device->SetRenderState(RenderState::Lighting, 0);
    EXPECT_EQ(device->Calls().size(), 4u);
}

TEST_F(NullDeviceTest, DrawsRecordACopyOfTheirVertices) {
    Ref<Texture> tex;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.Out()), kOk);
    device->SetTexture(0, tex.Get());
    device->SetFVF(kScreenVertexFvf);
    // Each vertex is seven 4-byte fields, 28 bytes in all: x, y, z, w, colour, u, v. The colour
    // therefore starts at byte 16 and v at byte 24, the offsets used in the checks below.
    ScreenVertex quad[4] = {{-0.5f, 9.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                            {-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                            {9.5f, 9.5f, 0, 1, 0xFFFFFFFFu, 1, 1},
                            {9.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0}};
    ASSERT_EQ(device->BeginScene(), kOk);
    // A strip of 2 triangles uses 2 + 2 = 4 vertices, which is how many the record must contain.
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex)), kOk);
    quad[0].x = 100; // the caller may reuse its memory at once
    // The draw below names vertex 1 as the lowest index and a range of 3 vertices, so quad[1] to
    // quad[3] are recorded. Subtracting 1 turns the indices 3, 1, 2 into 2, 0, 1.
    uint16_t indices[3] = {3, 1, 2};
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 1, 3, 1, indices, Format::Index16, quad,
                                             sizeof(ScreenVertex)),
              kOk);
    ASSERT_EQ(device->EndScene(), kOk);
    // Counted from the end of the list: EndScene is last, the indexed draw is before it and the
    // strip before that. Another recorded call in between would shift these positions.
    const DeviceCall& strip = device->Calls()[device->Calls().size() - 3];
    ASSERT_EQ(strip.kind, CallKind::DrawPrimitiveUP);
    EXPECT_EQ(strip.ToString(), "DrawPrimitiveUP(TriangleStrip, 2, 28)");
    EXPECT_EQ(strip.fvf, kScreenVertexFvf);
    // The draw also remembers the texture bound to stage 0 at the time.
    EXPECT_EQ(strip.object, tex.Get());
    ASSERT_EQ(strip.vertices.size(), 4 * sizeof(ScreenVertex));
    // Still the old x, although quad[0].x was set to 100 after the draw: the record has its own
    // copy.
    EXPECT_EQ(strip.VertexFloat(0, 0), -0.5f);
    EXPECT_EQ(strip.VertexFloat(3, 24), 0.0f);
    EXPECT_EQ(strip.VertexWord(2, 16), 0xFFFFFFFFu);
    const DeviceCall& indexed = device->Calls()[device->Calls().size() - 2];
    // Vertices from the first one used on, indices made relative to it.
    EXPECT_EQ(indexed.vertices.size(), 3 * sizeof(ScreenVertex));
    // The 16-bit indices are stored widened to 32 bits.
    EXPECT_EQ(indexed.indices, (std::vector<uint32_t>{2, 0, 1}));
    // The first recorded vertex is quad[1] with x = -0.5. Had the copy started at quad[0], this
    // would read 100.
    EXPECT_EQ(indexed.VertexFloat(0, 0), -0.5f);
}

TEST_F(NullDeviceTest, RefusesDrawsThatCannotBeMade) {
    ScreenVertex v[3] = {};
    uint16_t outside[3] = {0, 1, 5};
    // A valid format is set first, so the refusal on the next line comes from the missing scene
    // and not from the vertex layout.
    device->SetFVF(kScreenVertexFvf);
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), kInvalidCall); // no scene
    ASSERT_EQ(device->BeginScene(), kOk);
    // Scenes do not nest. The refused call leaves the first scene open, and the cases below rely
    // on that.
    EXPECT_EQ(device->BeginScene(), kInvalidCall);
    struct Case {
        const char* name;
        Result result;
    };
    // The draws run while this array is being initialised, in the order written and inside the
    // open scene. The loop afterwards only compares the stored results. The index case names 3
    // vertices from 0, so index 5 lies outside 0 to 2.
    const Case cases[] = {
        {"null data", device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, nullptr, sizeof v[0])},
        {"no primitives", device->DrawPrimitiveUP(PrimitiveType::TriangleList, 0, v, sizeof v[0])},
        {"stride below the format", device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, 8)},
        {"unknown kind", device->DrawPrimitiveUP(static_cast<PrimitiveType>(9), 1, v, sizeof v[0])},
        {"index past the range", device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, outside,
                                                                Format::Index16, v, sizeof v[0])},
        {"bad index format", device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, outside,
                                                            Format::A8R8G8B8, v, sizeof v[0])},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, kInvalidCall) << c.name;
    }
    // The arguments of the next draw are otherwise complete, which leaves the format without a
    // position as the reason for its refusal.
    device->SetFVF(fvf::Diffuse); // no position
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), kInvalidCall);
    // Has to be checked before EndScene, since Present is accepted outside a scene.
    EXPECT_EQ(device->Present(), kInvalidCall); // inside the scene
    ASSERT_EQ(device->EndScene(), kOk);
    EXPECT_EQ(device->EndScene(), kInvalidCall);
}

TEST_F(NullDeviceTest, ClearAndPresentFillTheBuffersInMemory) {
    // Covers columns 4 to 11 and rows 2 to 5. The pixels checked below sit on both sides of these
    // edges.
    Viewport vp{4, 2, 8, 4, 0, 1};
    // Runs while the viewport still spans the whole buffer, so every pixel turns blue. The second
    // clear, after SetViewport, turns only the smaller area red.
    ASSERT_EQ(device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF0000FFu, 1.0f, 0), kOk);
    ASSERT_EQ(device->SetViewport(&vp), kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::Target, 0xFFFF0000u, 1.0f, 0), kOk);
    // The front buffer is what gets read back, so the cleared back buffer has to be presented
    // first.
    ASSERT_EQ(device->Present(), kOk);
    Ref<Surface> shot;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 8, Format::X8R8G8B8, Pool::SystemMem, shot.Out()), kOk);
    ASSERT_EQ(device->GetFrontBufferData(shot.Get()), kOk);
    LockedRect locked;
    ASSERT_EQ(shot->LockRect(&locked, nullptr, lock::ReadOnly), kOk);
    auto at = [&](int x, int y) {
        // Rows are found through the pitch the lock reports, and pixels are 4 bytes apart. The
        // result is ARGB whatever the stored format.
        return DecodePixel(Format::X8R8G8B8, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4);
    };
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(4, 2), 0xFFFF0000u);
    // The last pixel inside the viewport: 4 + 8 - 1 = 11 across and 2 + 4 - 1 = 5 down. The next
    // one to the right, at 12, must still be blue.
    EXPECT_EQ(at(11, 5), 0xFFFF0000u);
    EXPECT_EQ(at(12, 5), 0xFF0000FFu);
    shot->UnlockRect();
    Ref<Surface> small;
    device->CreateOffscreenPlainSurface(8, 8, Format::X8R8G8B8, Pool::SystemMem, small.Out());
    // The copy does not scale or crop: an 8 by 8 surface cannot receive the 16 by 8 front buffer.
    EXPECT_EQ(device->GetFrontBufferData(small.Get()), kInvalidCall);
}

TEST_F(NullDeviceTest, RenderTargetsSetTheViewportAndReadBack) {
    Ref<Texture> target;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target.Out()), kOk);
    Ref<Surface> level, plain, back;
    target->GetSurfaceLevel(0, level.Out());
    // Keeps a reference to the original target so that it can be put back at the end.
    device->GetRenderTarget(0, back.Out());
    device->CreateOffscreenPlainSurface(4, 4, Format::A8R8G8B8, Pool::SystemMem, plain.Out());
    EXPECT_EQ(device->SetRenderTarget(0, plain.Get()), kInvalidCall); // not a render target
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), kInvalidCall);
    ASSERT_EQ(device->SetRenderTarget(0, level.Get()), kOk);
    Viewport vp;
    device->GetViewport(&vp);
    // Setting a target replaces the viewport with one covering the new target, 4 by 4 instead of
    // the earlier 16 by 8.
    EXPECT_EQ(vp, (Viewport{0, 0, 4, 4, 0, 1}));
    // A width of 8 would fit the back buffer but not this target, so the limit must follow the
    // target now set.
    Viewport tooWide{0, 0, 8, 4, 0, 1};
    EXPECT_EQ(device->SetViewport(&tooWide), kInvalidCall);
    device->Clear(0, nullptr, clear::Target, 0x80112233u, 1.0f, 0);
    // The destination is a system memory surface of the same size and format, which is then locked
    // to look at the pixel.
    ASSERT_EQ(device->GetRenderTargetData(level.Get(), plain.Get()), kOk);
    LockedRect locked;
    plain->LockRect(&locked, nullptr, lock::ReadOnly);
    EXPECT_EQ(DecodePixel(Format::A8R8G8B8, static_cast<uint8_t*>(locked.bits)), 0x80112233u);
    plain->UnlockRect();
    device->SetRenderTarget(0, back.Get());
    Ref<Surface> current;
    device->GetRenderTarget(0, current.Out());
    EXPECT_EQ(current.Get(), back.Get());
}

TEST_F(NullDeviceTest, TexturesSetOnTheDeviceAreHeld) {
    Ref<Texture> tex;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.Out()), kOk);
    device->SetTexture(0, tex.Get());
    // One reference belongs to this test and one to the device.
    EXPECT_EQ(tex->RefCount(), 2u);
    Texture* got = nullptr;
    device->GetTexture(0, &got);
    EXPECT_EQ(got, tex.Get());
    // GetTexture adds a reference for its caller, who has to release it. The count goes from 2 to
    // 3 here and back to 2 below.
    EXPECT_EQ(tex->RefCount(), 3u);
    got->Release();
    // Detach hands over the pointer without lowering the count, so the Release below gives up the
    // test's own reference, from 2 to 1. After the device lets go as well, raw must not be used.
    Texture* raw = tex.Detach();
    EXPECT_EQ(raw->Release(), 1u);  // the device keeps it alive
    device->SetTexture(0, nullptr); // and frees it here
    // Resources of another device cannot be used here.
    Ref<NullDevice> other;
    ASSERT_EQ(NullDevice::Create(PresentParams(), other.Out()), kOk);
    Ref<Texture> foreign;
    // Made as a render target in the default pool so that it qualifies for both calls below,
    // leaving its owner as the reason they are refused.
    ASSERT_EQ(other->CreateTexture(2, 2, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, foreign.Out()), kOk);
    EXPECT_EQ(device->SetTexture(0, foreign.Get()), kInvalidCall);
    EXPECT_EQ(device->SetRenderTarget(0, foreign->Level(0)), kInvalidCall);
}

TEST_F(NullDeviceTest, InjectedFailuresAndDeviceLoss) {
    device->FailNext(CallKind::GetRenderState, kDeviceLost);
    // An arbitrary value that shows the failed call leaves the caller's variable alone.
    uint32_t v = 7;
    EXPECT_EQ(device->GetRenderState(RenderState::Lighting, &v), kDeviceLost);
    EXPECT_EQ(v, 7u);
    // A failed call is recorded too, together with the result it returned.
    EXPECT_EQ(device->Calls().back().result, kDeviceLost);
    EXPECT_EQ(device->GetRenderState(RenderState::Lighting, &v), kOk); // only the next call
    // Loss goes through three states: lost, then not reset once the loss ends, then usable after a
    // successful Reset. Ending the loss alone does not make the device usable.
    device->SetLost(true);
    EXPECT_EQ(device->TestCooperativeLevel(), kDeviceLost);
    EXPECT_EQ(device->Present(), kDeviceLost);
    device->SetLost(false);
    EXPECT_EQ(device->TestCooperativeLevel(), kDeviceNotReset);
    PresentParams p = device->GetPresentParams();
    ASSERT_EQ(device->Reset(p), kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), kOk);
    EXPECT_EQ(device->Present(), kOk);
}

TEST_F(NullDeviceTest, CreatesResourcesWithChecks) {
    Ref<Surface> s;
    // Each refusal has one cause: the managed pool for a plain surface here, then a colour format
    // for a depth surface.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(4, 4, Format::A8R8G8B8, Pool::Managed, s.Out()), kInvalidCall);
    EXPECT_EQ(device->CreateDepthStencilSurface(4, 4, Format::A8R8G8B8, s.Out()), kInvalidCall);
    ASSERT_EQ(device->CreateDepthStencilSurface(4, 4, Format::D24S8, s.Out()), kOk);
    LockedRect locked;
    EXPECT_EQ(s->LockRect(&locked, nullptr, 0), kInvalidCall); // depth has no CPU copy
    ASSERT_EQ(device->CreateRenderTarget(8, 8, Format::X8R8G8B8, true, s.Out()), kOk);
    EXPECT_NE(s->GetUsage() & usage::RenderTarget, 0u);
    // The recorded text has the size and format but leaves out the lockable flag passed as true.
    EXPECT_EQ(device->Calls().back().ToString(), "CreateRenderTarget(8, 8, X8R8G8B8)");
}

} // namespace
} // namespace gfx
