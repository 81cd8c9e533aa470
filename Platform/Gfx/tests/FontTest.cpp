// Fonts through FreeType: face choice with stand-ins, text layout (alignment, word breaks, lines,
// measuring) and drawing as atlas quads gathered into few draws.
#include "Platform/Gfx/Font.h"
#include "Platform/Gfx/FontFaces.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/Sprite.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gfx {
namespace {

// Creation is checked with EXPECT because googletest's fatal ASSERT cannot be used in a function
// that returns a value. After a failure the caller still goes on with the reference that was left.
Ref<NullDevice> MakeDevice() {
    PresentParams params;
    params.backBufferWidth = 320;
    params.backBufferHeight = 240;
    Ref<NullDevice> device;
    EXPECT_EQ(NullDevice::Create(params, device.Out()), kOk);
    return device;
}

// The height goes through with its sign, and the tests pass -12 and -16. A failed creation is
// recorded together with the face name.
Ref<Font> MakeFont(Device* device, const char* face, int32_t height, uint32_t weight = 400, bool italic = false) {
    FontDesc desc;
    desc.height = height;
    desc.weight = weight;
    desc.italic = italic;
    // The copy stops one byte short of the array, so a longer name is cut there and the last byte
    // keeps the value the FontDesc began with.
    std::strncpy(desc.faceName, face, sizeof desc.faceName - 1);
    Ref<Font> font;
    EXPECT_EQ(CreateFontIndirect(device, desc, font.Out()), kOk) << face;
    return font;
}

TEST(FontFaces, FamiliesNotInstalledGetAStandInByKindWeightAndSlant) {
    struct Case {
        const char* family;
        uint32_t weight;
        bool italic;
        const char* file;
        bool substitute;
    } cases[] = {
        {"DejaVu Sans", 400, false, "DejaVuSans.ttf", false},
        {"dejavu sans", 700, true, "DejaVuSans-BoldOblique.ttf", false},
        {"Arial", 400, false, "LiberationSans-Regular.ttf", true},
        {"Arial", 700, false, "LiberationSans-Bold.ttf", true},
        {"Times New Roman", 400, true, "LiberationSerif-Italic.ttf", true},
        {"Courier New", 700, false, "LiberationMono-Bold.ttf", true},
        {"Some Game Face", 400, false, "DejaVuSans.ttf", true},
    };
    for (const Case& c : cases) {
        // A fresh match for each case keeps one family's result from passing for the next one's.
        FaceMatch m;
        ASSERT_TRUE(MatchFontFace(c.family, c.weight, c.italic, &m)) << c.family;
        // The part after the last slash is compared, so the fonts may live in any directory.
        // Without a slash, npos + 1 wraps to 0 and the whole path is compared.
        EXPECT_EQ(m.path.substr(m.path.find_last_of('/') + 1), c.file) << c.family;
        EXPECT_EQ(m.substitute, c.substitute) << c.family;
        EXPECT_FALSE(m.embolden);
    }
}

// In code page 1252 the bytes from 0x80 to 0x9F differ from Unicode: 0x80 is the euro sign and
// 0x85 the ellipsis. Letters such as 0xE9 and plain ASCII keep their number.
TEST(FontFaces, Cp1252LettersMapToTheirCodePoints) {
    EXPECT_EQ(Cp1252ToUnicode(0x80), 0x20ACu);
    EXPECT_EQ(Cp1252ToUnicode(0x85), 0x2026u);
    EXPECT_EQ(Cp1252ToUnicode(0xE9), 0xE9u);
    EXPECT_EQ(Cp1252ToUnicode('A'), 0x41u);
}

// The device is declared before the font because members are initialised in that order and
// destroyed in reverse, so the font is made from a live device and goes first.
class FontLayoutTest : public ::testing::Test {
protected:
    Ref<NullDevice> device = MakeDevice();
    Ref<Font> font = MakeFont(device.Get(), "DejaVu Sans", -12);
    // Measures without a sprite: CalcRect makes DrawText write the text's bounds into the
    // rectangle instead of drawing, and the width is read back from there.
    int32_t Width(const char* text) {
        Rect r{};
        font->DrawText(nullptr, text, -1, &r, dt::CalcRect | dt::SingleLine, 0);
        return r.right - r.left;
    }
};

TEST_F(FontLayoutTest, MeasuringSumsAdvancesAndIgnoresTrailingBlanks) {
    EXPECT_GT(font->LineHeight(), 12);
    EXPECT_EQ(Width("ab"), font->Advance('a') + font->Advance('b'));
    EXPECT_EQ(Width("ab  "), Width("ab"));
    EXPECT_EQ(Width("  ab"), 2 * font->Advance(' ') + Width("ab"));
    Rect r{10, 20, 10, 20};
    EXPECT_EQ(font->DrawText(nullptr, "", -1, &r, dt::CalcRect, 0), 0);
    // The count of 2 cuts "abc" to "ab", while -1 elsewhere takes the text up to its terminator.
    // The return value is the height, here one line.
    EXPECT_EQ(font->DrawText(nullptr, "abc", 2, &r, dt::CalcRect, 0), font->LineHeight());
    EXPECT_EQ(r.right - r.left, Width("ab"));
}

TEST_F(FontLayoutTest, WordBreaksKeepWordsWholeAndLinesWithinTheBox) {
    int32_t space = font->Advance(' ');
    int32_t word = Width("word");
    // Room for two words and a blank but not three.
    Rect box{0, 0, 2 * word + space + 2, 100};
    auto lines = font->Layout("word word word", -1, box, dt::WordBreak);
    ASSERT_EQ(lines.size(), 2u);
    // The blank at which the line broke is not counted; only the one between the two words is.
    EXPECT_EQ(lines[0].width, 2 * word + space);
    // Each "word" with its blank takes five characters, so the third word starts at index 10.
    EXPECT_EQ(lines[1].begin, 10);
    EXPECT_EQ(lines[1].width, word);
    EXPECT_EQ(lines[1].y, font->LineHeight());
    // A word longer than the box stays whole on its own line, and measuring widens to it.
    Rect narrow{0, 0, 5, 100};
    EXPECT_EQ(font->Layout("longword x", -1, narrow, dt::WordBreak).size(), 2u);
    EXPECT_EQ(font->DrawText(nullptr, "longword x", -1, &narrow, dt::WordBreak | dt::CalcRect, 0),
              2 * font->LineHeight());
    EXPECT_EQ(narrow.right, Width("longword"));
    // Line feeds break in every mode but single line.
    EXPECT_EQ(font->Layout("a\r\nb\nc", -1, box, 0).size(), 3u);
    // With a format of 0 the carriage return and line feed count as one break, giving three lines
    // rather than four.
    EXPECT_EQ(font->Layout("a\r\nb\nc", -1, box, dt::SingleLine).size(), 1u);
}

TEST_F(FontLayoutTest, AlignmentPlacesLinesInTheBox) {
    int32_t w = Width("ab");
    Rect box{100, 50, 200, 150};
    // The box is 100 by 100 with its corner at (100, 50). Halves are whole-number divisions: a
    // text 15 wide would be centred at 100 + 85 / 2 = 142.
    struct Case {
        uint32_t format;
        int32_t x, y;
    } cases[] = {
        {dt::Left, 100, 50},
        {dt::Center, 100 + (100 - w) / 2, 50},
        {dt::Right, 200 - w, 50},
        {dt::VCenter | dt::SingleLine, 100, 50 + (100 - font->LineHeight()) / 2},
        {dt::Bottom | dt::SingleLine, 100, 150 - font->LineHeight()},
    };
    for (const Case& c : cases) {
        auto lines = font->Layout("ab", -1, box, c.format);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].x, c.x) << c.format;
        EXPECT_EQ(lines[0].y, c.y) << c.format;
    }
    // Measuring a centred text gives its bounds where it would be drawn.
    Rect measured = box;
    font->DrawText(nullptr, "ab", -1, &measured, dt::Center | dt::CalcRect, 0);
    EXPECT_EQ(measured.left, 100 + (100 - w) / 2);
    EXPECT_EQ(measured.right, measured.left + w);
}

TEST_F(FontLayoutTest, TextIsDrawnAsAtlasQuadsInOneDrawAndClippedToTheBox) {
    Ref<Sprite> sprite;
    ASSERT_EQ(Sprite::Create(device.Get(), sprite.Out()), kOk);
    Ref<Font> bold = MakeFont(device.Get(), "Arial", -16, 700);
    ASSERT_EQ(device->BeginScene(), kOk);
    ASSERT_EQ(sprite->Begin(spriteflag::AlphaBlend), kOk);
    Rect a{0, 0, 300, 40}, b{0, 40, 300, 80};
    font->DrawText(sprite.Get(), "Several words of text", -1, &a, dt::Left, 0xFFFFFFFFu);
    bold->DrawText(sprite.Get(), "and more in another font", -1, &b, dt::Left, 0xFF00FF00u);
    // Forgets the calls recorded so far, so the count below covers just what End sends for the two
    // queued texts.
    device->ClearCalls();
    ASSERT_EQ(sprite->End(), kOk);
    // Both fonts share the device's glyph atlas: one draw for both texts.
    EXPECT_EQ(device->CountCalls(CallKind::DrawPrimitiveUP), 1u);
    // Points into the device's call record, so it is used before the next ClearCalls.
    const DeviceCall* draw = nullptr;
    for (const DeviceCall& c : device->Calls()) {
        if (c.kind == CallKind::DrawPrimitiveUP) {
            draw = &c;
        }
    }
    ASSERT_NE(draw, nullptr);
    // Blanks make no quads, so the texts are counted without them: 18 + 20 = 38 glyphs, which is
    // 76 triangles.
    size_t glyphs = std::strlen("Severalwordsoftext") + std::strlen("andmoreinanotherfont");
    EXPECT_EQ(draw->b, glyphs * 2);
    // Clipping: a box that cuts the text in half vertically halves the quads' height.
    ASSERT_EQ(sprite->Begin(spriteflag::AlphaBlend), kOk);
    Rect cut{0, 0, 300, font->Ascent() / 2};
    font->DrawText(sprite.Get(), "H", -1, &cut, dt::Left, 0xFFFFFFFFu);
    device->ClearCalls();
    sprite->End();
    for (const DeviceCall& c : device->Calls()) {
        if (c.kind == CallKind::DrawPrimitiveUP) {
            for (size_t v = 0; v < 6; ++v) {
                // Each corner's y is at byte offset 4. Whole coordinates are pixel centres, so the
                // box's bottom edge lies half a pixel above its number; 0.001 allows for rounding.
                EXPECT_LE(c.VertexFloat(v, 4), static_cast<float>(cut.bottom) - 0.5f + 0.001f);
            }
        }
    }
    device->EndScene();
}

TEST_F(FontLayoutTest, SpriteEndPutsBackWhatBeginChanged) {
    Ref<Sprite> sprite;
    ASSERT_EQ(Sprite::Create(device.Get(), sprite.Out()), kOk);
    // Both states get known values first, blending being the opposite of what Begin sets, so a
    // missing restore would show.
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::CullMode, cull::Clockwise);
    ASSERT_EQ(sprite->Begin(spriteflag::AlphaBlend), kOk);
    uint32_t v = 0;
    device->GetRenderState(RenderState::AlphaBlendEnable, &v);
    EXPECT_EQ(v, 1u);
    // A second Begin before End is refused and leaves the open one intact, since the End below
    // still succeeds.
    EXPECT_EQ(sprite->Begin(spriteflag::AlphaBlend), kInvalidCall);
    ASSERT_EQ(sprite->End(), kOk);
    device->GetRenderState(RenderState::AlphaBlendEnable, &v);
    EXPECT_EQ(v, 0u);
    device->GetRenderState(RenderState::CullMode, &v);
    EXPECT_EQ(v, cull::Clockwise);
    // End needs an open Begin, and the one above has already been closed.
    EXPECT_EQ(sprite->End(), kInvalidCall);
}

} // namespace
} // namespace gfx
