// The window library drawn off-screen on the OpenGL device and read back: a layout with text, a
// button in its states and a batch of primitives, compared with a tolerance.
#include "WindowTestSupport.h"

#include "Platform/Gfx/tests/GlTestSupport.h"

#include "Window/LayoutParser.h"
#include "Window/PrimitiveBatch.h"
#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"
#include "Window/TexturePainter.h"

#include <memory>

namespace {

using gfx::testing::NearColor;

// In these ARGB colours the low byte is blue. The text check below reads only that byte against
// 0xC0: the background gives 0x40 and red gives 0, so neither can count as bright.
constexpr uint32_t kBackground = 0xFF202040u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Draws into the fixture's back buffer and compares single pixels. The hooks lend the window
// library this fixture's device, fonts and screen size, so a test needs no running program around
// it.
class WindowPixelTest : public gfx::testing::GlDeviceFixture {
protected:
    void SetUp() override {
        GlDeviceFixture::SetUp();
        scope.hooks.device = device.Get();
        scope.hooks.fonts = &fonts;
        scope.hooks.screenWidth = scope.hooks.screenHeight = kSize;
    }
    // All 16 texels are equal, so stretching or filtering the texture cannot change the colour a
    // probe inside it reads.
    gfx::Ref<gfx::Texture> Solid(uint32_t color) {
        return MakeTexture(4, 4, gfx::Format::A8R8G8B8, std::vector<uint32_t>(16, color));
    }
    // Every call starts from opaque black, so nothing of the state drawn before shows through. The
    // checks are EXPECT because a function that returns a value cannot use ASSERT.
    std::vector<uint32_t> Draw(MWin& root) {
        device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), gfx::kOk);
        SetInterfaceDrawingStates(device.Get());
        root.Render(device.Get(), &fonts);
        EXPECT_EQ(device->EndScene(), gfx::kOk);
        return ReadBackBuffer();
    }
    // Rows are kSize pixels long and follow each other without a gap. Nothing checks the range: x
    // and y must lie in 0 to kSize - 1.
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * kSize + x]; }

    HooksScope scope;
    FontManager fonts;
};

TEST_F(WindowPixelTest, LayoutWithTextAndAButtonInItsStates) {
    LayoutParser parser;
    // The records come back in the order written, which the indices below rely on: 0 is Screen, 1
    // Label, 2 Ok.
    parser.SetText("OBJECT\nOBJID Screen\nEXPANDEDW 64\nEXPANDEDH 64\n!OBJECT\n"
                   "OBJECT\nOBJID Label\nPARENTID Screen\nTAG StaticString\nX 0\nY 0\nEXPANDEDW 64\nEXPANDEDH 24\n"
                   "!OBJECT\n"
                   "OBJECT\nOBJID Ok\nPARENTID Screen\nTAG Button\nX 8\nY 36\nEXPANDEDW 48\n"
                   "Object.Height Object.Parent.Object.Height/4\n!OBJECT\n",
                   "Pixel.ini");
    std::vector<EditFieldDef> records;
    ASSERT_EQ(parser.ParseObjects(records), 3);
    // The height is an expression over the parent: 64 / 4 = 16. With Y 36 the button covers rows
    // 36 to 51, so the probe at (30, 44) lies inside it and (4, 60) outside.
    ASSERT_EQ(records[2].height, 16);
    MWin screen(nullptr);
    screen.SetSize(64, 64);
    ASSERT_EQ(screen.CreateSprite(device.Get()), gfx::kOk);
    auto back = std::make_unique<TexturePainter>();
    screen.SetPainter(std::move(back));
    screen.UpdateRects();
    // Held in locals so that the textures outlive every Draw call of the test.
    gfx::Ref<gfx::Texture> bg = Solid(kBackground), red = Solid(kRed), green = Solid(kGreen);
    screen.GetPainter()->SetTexture(device.Get(), "bg", bg.Get(), 1, false);

    StaticStringWin label(&screen, nullptr, static_cast<uint32_t>(records[1].layoutId), 0);
    label.SetPosition(static_cast<int16_t>(records[1].x), static_cast<int16_t>(records[1].y));
    label.SetSize(static_cast<int16_t>(records[1].width), static_cast<int16_t>(records[1].height));
    std::string key;
    // The key that comes back, not the face name, is what the label is given as its font.
    ASSERT_EQ(fonts.RequestFont(&key, "Arial", -12, true, false, device.Get(), true), gfx::kOk);
    label.SetFontName(key.c_str());
    label.SetTextColor(0xFFFFFFFFu);
    label.SetTextFormat(0);
    label.SetText("Halvane");

    // Declared after the screen, the label and the button are destroyed before the parent they
    // point to.
    PushButtonWin ok(&screen, static_cast<uint32_t>(records[2].layoutId));
    ok.SetPosition(static_cast<int16_t>(records[2].x), static_cast<int16_t>(records[2].y));
    ok.SetSize(static_cast<int16_t>(records[2].width), static_cast<int16_t>(records[2].height));
    ok.SetPainter(std::make_unique<TexturePainter>());
    // The painter takes the button's place from its screen rectangle, so this has to follow
    // SetPosition and SetSize.
    ok.GetPainter()->SetRect(ok.GetScreenRect());
    ok.GetPainter()->SetTexture(device.Get(), "up", red.Get(), 1, false);
    ok.GetPainter()->SetTexture(device.Get(), "down", green.Get(), 2, false);
    ok.SetPainterStateMask(0x2);

    auto px = Draw(screen);
    // The button in its normal look, the background around it.
    EXPECT_TRUE(NearColor(At(px, 30, 44), kRed, 2));
    EXPECT_TRUE(NearColor(At(px, 4, 60), kBackground, 2));
    // Text: bright pixels in the label's upper part, none below the text line.
    int bright = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 64; ++x) {
            bright += (At(px, x, y) & 0xFF) > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 30);
    // Row 30 lies between the label, which ends at 24, and the button, which begins at 36.
    for (int x = 0; x < 64; ++x) {
        EXPECT_TRUE(NearColor(At(px, x, 30), kBackground, 2)) << x;
    }
    // Pressed: the pressed image; disabled with dimming: the normal image at 40 % over the background.
    ok.SetVisualState(2);
    px = Draw(screen);
    EXPECT_TRUE(NearColor(At(px, 30, 44), kGreen, 2));
    // Back to the first image, so that the dimmed picture blends red and not the green of the
    // pressed look.
    ok.SetVisualState(1);
    ok.SetDisabled(1, 1);
    px = Draw(screen);
    uint32_t blended = 0xFF000000u;
    // Alpha 102 of 255 is 40 %. Red gives (255 * 102 + 32 * 153) / 255 = 121, green 19 and blue
    // 38, so 0xFF791326 is expected; the tolerance of 3 takes up the rounding.
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t f = (kRed >> shift) & 0xFF, b = (kBackground >> shift) & 0xFF;
        blended |= ((f * 102 + b * (255 - 102)) / 255) << shift;
    }
    EXPECT_TRUE(NearColor(At(px, 30, 44) | 0xFF000000u, blended, 3)); // colour only: blending writes alpha too
}

TEST_F(WindowPixelTest, BatchOfPrimitivesDrawsItsShapes) {
    TriangleStripBatch rects;
    // The corners are left, top and right, bottom, with the far edge left out: 4 to 20 fills
    // pixels 4 to 19, which the probes at (19, 19) and (20, 20) pin down.
    rects.AddStripQuad(4, 4, 0, 20, 20, 0, kRed);
    rects.AddStripQuad(30, 4, 0, 60, 12, 0, kGreen);
    TriangleFanBatch disc;
    // Radius 10 around (16, 44): the probe at (16, 36) is 8 away and blue, the one at (16, 30) is
    // 14 away and black.
    disc.AddFilledCircle(16, 44, 0, 10, kBlue, 0);
    QuadBatch thick;
    // Width 6 around x = 40 covers 37 to 43, so the probes at 38 and 42 are white and the one at
    // 44 is black.
    thick.AddThickLine(40, 30, 0, 40, 60, 0, 6, 0xFFFFFFFFu);
    device->Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    SetInterfaceDrawingStates(device.Get());
    // The list's type is written out because pointers to three different classes give a braced
    // list no common type to deduce.
    for (PrimitiveBatch* b : std::initializer_list<PrimitiveBatch*>{&rects, &disc, &thick}) {
        EXPECT_EQ(b->Render(device.Get()), gfx::kOk);
    }
    ASSERT_EQ(device->EndScene(), gfx::kOk);
    auto px = ReadBackBuffer();
    struct Probe {
        int x, y;
        uint32_t color;
    } probes[] = {{4, 4, kRed},          {19, 19, kRed},       {20, 20, 0xFF000000u}, {45, 8, kGreen},
                  {16, 44, kBlue},       {16, 36, kBlue},      {16, 30, 0xFF000000u}, {38, 45, 0xFFFFFFFFu},
                  {42, 59, 0xFFFFFFFFu}, {44, 45, 0xFF000000u}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(NearColor(At(px, p.x, p.y), p.color, 2)) << p.x << "," << p.y;
    }
}

} // namespace
