// Screen-space windows and the 3D quad, checked through the vertices the recording device got.
#include "SceneTestSupport.h"

#include "Rendra/3DQuad.h"
#include "Rendra/Window.h"

namespace {

using gfx::CallKind;

// The last draw the device recorded.
const gfx::DeviceCall& LastDraw(const gfx::NullDevice& device) {
    // Searches from the end, so the first match is the newest draw. The result refers into the
    // device's own record, so use it before the calls are cleared.
    for (auto it = device.Calls().rbegin(); it != device.Calls().rend(); ++it) {
        if (it->kind == CallKind::DrawPrimitiveUP) {
            return *it;
        }
    }
    // Static, so the returned reference stays valid after the function ends. The failure is a
    // non-fatal one because gtest's fatal assertions need a function returning void.
    static const gfx::DeviceCall none;
    ADD_FAILURE() << "nothing was drawn";
    return none;
}

// Asks a window for its rectangle by message, passing the address of the result as the last
// parameter. The -1 fill stays visible when the window writes nothing.
gfx::Rect RectOf(IWindow* window, uintptr_t wParam = 0) {
    gfx::Rect rect{-1, -1, -1, -1};
    window->HandleMessage(nullptr, kWindowRectMessage, wParam, reinterpret_cast<intptr_t>(&rect));
    return rect;
}

TEST(Window, ChildIsPlacedInsideItsParent) {
    IWindow* parent = CreateWindow2D(nullptr, "Parent", {100, 50, 300, 250}, {1, 1, 1, 1});
    IWindow* child = CreateWindow2D(parent, "Child", {10, 10, 20, 20}, {1, 0, 0, 1});
    EXPECT_EQ(RectOf(parent), (gfx::Rect{100, 50, 300, 250}));
    // The child's rectangle is relative to the parent's left top corner: 10 + 100 = 110 and 10 +
    // 50 = 60, with the size of 10 x 10 kept.
    EXPECT_EQ(RectOf(child), (gfx::Rect{110, 60, 120, 70}));
    // Only the rectangle message with wParam 0 writes anything.
    EXPECT_EQ(RectOf(child, 1), (gfx::Rect{-1, -1, -1, -1}));
    gfx::Rect untouched{-1, -1, -1, -1};
    EXPECT_EQ(child->HandleMessage(nullptr, kWindowRectMessage + 1, 0, reinterpret_cast<intptr_t>(&untouched)), 0);
    EXPECT_EQ(untouched, (gfx::Rect{-1, -1, -1, -1}));
    // The right message with a null rectangle address must be answered with 0 and not written
    // through.
    EXPECT_EQ(child->HandleMessage(nullptr, kWindowRectMessage, 0, 0), 0);
    EXPECT_EQ(child->Update(), gfx::kOk);
    child->Destroy();
    parent->Destroy();
}

TEST(Window, RendersAsAScreenStrip) {
    auto device = rendratest::MakeDrawingDevice();
    // Two colour parts lie outside 0 to 1 on purpose. They are clamped, so 1.5 gives FF and -0.2
    // gives 00, while 0.5 becomes 80; with alpha first this makes 0xFFFF0080.
    IWindow* window = CreateWindow2D(nullptr, "W", {0, 0, 64, 32}, {1.5f, -0.2f, 0.5f, 1});
    ASSERT_EQ(window->Render(device.Get()), gfx::kOk);
    const gfx::DeviceCall& draw = LastDraw(*device);
    EXPECT_EQ(draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 2, 28)");
    EXPECT_EQ(draw.fvf, VERTEX2D::FVF);
    // Left-bottom, left-top, right-bottom, right-top with their texture corners.
    const float expected[4][4] = {{0, 32, 0, 1}, {0, 0, 0, 0}, {64, 32, 1, 1}, {64, 0, 1, 0}};
    // Each vertex takes 28 bytes: four position floats, the colour at 16 and the texture
    // coordinates at 20 and 24.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draw.VertexFloat(i, 0), expected[i][0]) << i;
        EXPECT_EQ(draw.VertexFloat(i, 4), expected[i][1]) << i;
        EXPECT_EQ(draw.VertexFloat(i, 12), 1.0f) << i;
        EXPECT_EQ(draw.VertexWord(i, 16), 0xFFFF0080u) << i;
        EXPECT_EQ(draw.VertexFloat(i, 20), expected[i][2]) << i;
        EXPECT_EQ(draw.VertexFloat(i, 24), expected[i][3]) << i;
    }
    window->Destroy();
}

TEST(Quad, SizeStandsOnTheOriginOrIsCentred) {
    auto device = rendratest::MakeDrawingDevice();
    I3DQuad* quad = Create3DQuad();
    quad->SetColor(0xFF00FF00u);
    quad->SetSize({2, 4});
    gfx::Vec2 size;
    EXPECT_EQ(*quad->GetSize(&size), gfx::Vec2(2, 4));

    struct Case {
        bool centred;
        float bottom, top;
    };
    // Both cases use the same quad, so the order matters: the first sees what SetSize built, the
    // second the rebuilt vertices. With height 4 the quad spans 0 to 4, or -2 to 2 when centred;
    // width 2 gives x from -1 to 1 in both.
    for (const Case& c : {Case{false, 0, 4}, Case{true, -2, 2}}) {
        if (c.centred) {
            quad->BuildVertices(true);
        }
        ASSERT_EQ(quad->Render(device.Get()), gfx::kOk);
        const gfx::DeviceCall& draw = LastDraw(*device);
        EXPECT_EQ(draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 2, 24)");
        EXPECT_EQ(draw.fvf, 0x142u);
        const float corners[4][2] = {{-1, c.bottom}, {-1, c.top}, {1, c.bottom}, {1, c.top}};
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(draw.VertexFloat(i, 0), corners[i][0]) << i;
            EXPECT_EQ(draw.VertexFloat(i, 4), corners[i][1]) << i;
            EXPECT_EQ(draw.VertexFloat(i, 8), 0.0f) << i;
            EXPECT_EQ(draw.VertexWord(i, 12), 0xFF00FF00u) << i; // the colour stays
            EXPECT_EQ(draw.VertexFloat(i, 16), uv[i][0]) << i;
            EXPECT_EQ(draw.VertexFloat(i, 20), uv[i][1]) << i;
        }
    }
    // A refused vertex format is passed on and nothing is drawn.
    device->ClearCalls();
    // Makes just the next SetFVF call fail, which Render must return before it reaches the draw.
    device->FailNext(CallKind::SetFVF, gfx::kInvalidCall);
    EXPECT_EQ(quad->Render(device.Get()), gfx::kInvalidCall);
    EXPECT_EQ(device->CountCalls(CallKind::DrawPrimitiveUP), 0u);
    EXPECT_EQ(quad->Release(), 0);
}

TEST(Quad, AnswersItsOwnInterfaceAndNothingElse) {
    I3DQuad* quad = Create3DQuad();
    // Starts non-null, so the check below shows that a refused query clears the pointer, unlike
    // the sky box, which leaves it alone.
    void* out = &out;
    EXPECT_FALSE(quad->QueryInterface(IID_ISceneNode, &out));
    EXPECT_EQ(out, nullptr);
    for (const CoreGuid& iid : {IID_I3DQuad, IID_ICoreUnknown}) {
        ASSERT_TRUE(quad->QueryInterface(iid, &out));
        EXPECT_EQ(out, quad);
        // Each query adds a reference to the one from creation, so releasing it returns 1 and
        // leaves the quad alive for the next round.
        EXPECT_EQ(quad->Release(), 1);
    }
    EXPECT_EQ(quad->Release(), 0);
}

} // namespace
