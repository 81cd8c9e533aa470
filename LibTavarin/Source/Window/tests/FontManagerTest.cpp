// The font table: keys, drawing with borders, fitting with an ellipsis, measuring, width tables,
// word wrapping and the character under a point; and reading family names from font files.
#include "WindowTestSupport.h"

#include <cstring>

namespace {

// The last draw the device recorded.
const gfx::DeviceCall& LastDraw(const gfx::NullDevice& device) {
    // Static, because the function returns a reference that must outlive the call. A device with
    // no recorded draw yields this default entry.
    static const gfx::DeviceCall none;
    // Searches from the newest call back, so calls recorded after the last draw do not matter. The
    // result refers into the device's own list, so read it before ClearCalls.
    for (auto it = device.Calls().rbegin(); it != device.Calls().rend(); ++it) {
        if (it->kind == gfx::CallKind::DrawPrimitiveUP) {
            return *it;
        }
    }
    return none;
}

class FontManagerTest : public ::testing::Test {
protected:
    // Each test starts with this one font in the table and its key in `key`, so font counts begin
    // at 1.
    void SetUp() override {
        ASSERT_EQ(fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true), gfx::kOk);
    }
    // The cast matters for characters above 127: where char is signed, '\x85' is negative, but as
    // uint8_t it indexes entry 133.
    int32_t W(char c) { return (*fonts.GetWidthTable(key.c_str()))[static_cast<uint8_t>(c)]; }

    // Declared before the font table, so it is destroyed after it, and the fonts go while the
    // device reference is still held.
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    FontManager fonts;
    std::string key;
};

TEST_F(FontManagerTest, RequestedFontsAreSharedByDescription) {
    std::string bold1, bold2;
    ASSERT_EQ(fonts.RequestFont(&bold1, "Arial", -11, true, false, device.Get(), true), gfx::kOk);
    ASSERT_EQ(fonts.RequestFont(&bold2, "Arial", -11, true, false, device.Get(), true), gfx::kOk);
    EXPECT_EQ(key, "Arial-11");
    EXPECT_EQ(bold1, "Arial-11Bold");
    EXPECT_EQ(bold2, bold1);
    // The fixture's font plus one bold font: the second bold request found the first and added
    // nothing.
    EXPECT_EQ(fonts.FontCount(), 2u);
    std::string missing;
    // With the last argument false, a description the table does not hold fails instead of
    // creating the font, as true did above.
    EXPECT_EQ(fonts.RequestFont(&missing, "Arial", -12, false, true, device.Get(), false), gfx::kFail);
    // Here the caller picks the key and gives a positive height in points: 12 * 96 / 72 = 16, held
    // as -16.
    ASSERT_EQ(fonts.CreateFont("Title", "Arial", 12, false, false, device.Get()), gfx::kOk);
    gfx::FontDesc desc;
    fonts.GetFont("Title")->GetDesc(&desc);
    EXPECT_EQ(desc.height, -16); // 12 points at 96 pixels an inch
}

TEST_F(FontManagerTest, BordersDrawFourCopiesOrAShadowBeforeTheText) {
    gfx::Ref<gfx::Sprite> sprite;
    ASSERT_EQ(gfx::Sprite::Create(device.Get(), sprite.Out()), gfx::kOk);
    WindowRect box{0, 0, 200, 40};
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    struct Case {
        int32_t border;
        bool allSides;
        uint32_t copies;
    } cases[] = {{1, true, 5}, {2, false, 2}, {0, true, 1}, {-1, true, 1}};
    // A positive border adds four copies or one shadow to the text itself, giving 5 or 2. Zero and
    // negative borders add nothing, leaving 1.
    for (const Case& c : cases) {
        sprite->Begin(gfx::spriteflag::AlphaBlend);
        EXPECT_GT(
            fonts.DrawText(key.c_str(), "Hi", box, 0, 0xFFFFFFFFu, sprite.Get(), c.border, c.allSides, 0xFF000000u, 0),
            0);
        // The sprite holds the text back until End, so clearing here leaves just the batched draw
        // to count. With the four-sided border the number expected below is 5 * 2 * 2 = 20,
        // without one 4.
        device->ClearCalls();
        sprite->End();
        ASSERT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 1u);
        EXPECT_EQ(LastDraw(*device).b, c.copies * 2 * 2) << c.border; // two glyphs a copy
    }
    EXPECT_EQ(fonts.DrawText(key.c_str(), "Hi", box, gfx::dt::CalcRect, 0, sprite.Get(), 0, false, 0, 0),
              gfx::kInvalidArg);
    EXPECT_EQ(fonts.DrawText("Nope", "Hi", box, 0, 0, sprite.Get(), 0, false, 0, 0), gfx::kInvalidArg);
    device->EndScene();
}

TEST_F(FontManagerTest, WidthTablesMeasureCharactersAsTheyAddToText) {
    ASSERT_EQ(fonts.BuildWidthTable(key.c_str()), gfx::kOk);
    gfx::Font* font = fonts.GetFont(key.c_str());
    EXPECT_EQ(W('a'), font->Advance('a'));
    EXPECT_EQ(W(' '), font->Advance(' ') + 1); // measured before an "a", plus one
    EXPECT_EQ(W('\n'), 0);
    EXPECT_EQ(fonts.BuildWidthTable("Nope"), gfx::kFail);
    int32_t total = 0;
    // The total covers seven letters and both blanks. The widest word is the four-letter one, with
    // three blank widths added as room.
    int32_t widest = fonts.MeasureWords(key.c_str(), "aa aaaa a", &total);
    EXPECT_EQ(widest, 4 * W('a') + W(' ') + 2 * W(' '));
    EXPECT_EQ(total, 7 * W('a') + 2 * W(' '));
}

TEST_F(FontManagerTest, MeasuringPutsTrailingBlanksBack) {
    WindowRect plain{100, 0, 100, 0}, counted{100, 0, 100, 0};
    ASSERT_EQ(fonts.MeasureTextRect(key.c_str(), "ab", &plain, gfx::dt::Center, false, nullptr), gfx::kOk);
    int32_t extra = 0;
    ASSERT_EQ(fonts.MeasureTextRect(key.c_str(), "ab  ", &counted, gfx::dt::Center, true, &extra), gfx::kOk);
    EXPECT_EQ(extra, 2 * W(' '));
    // The blanks' width is split between the two sides of the centred text. Taking the right share
    // as the remainder keeps the sum equal to extra; here it is two blanks, so each side moves by
    // one.
    EXPECT_EQ(counted.left, plain.left - extra / 2);
    EXPECT_EQ(counted.right, plain.right + extra - extra / 2);
    WindowRect empty{0, 0, 10, 10};
    EXPECT_EQ(fonts.MeasureTextRect(key.c_str(), "", &empty, 0, false, nullptr), gfx::kFail);
}

TEST_F(FontManagerTest, WrappingBreaksAtBlanksButNeverBeforeClosingMarks) {
    fonts.BuildWidthTable(key.c_str());
    std::string out;
    int32_t word = 4 * W('a');
    // Two words and the blank between them fit, a third word does not. The blank at the break is
    // replaced by the line feed, not kept beside it.
    ASSERT_EQ(fonts.WrapText(key.c_str(), "aaaa aaaa aaaa", 2 * word + 2 * W(' '), &out), gfx::kOk);
    EXPECT_EQ(out, "aaaa aaaa\naaaa");
    // The mark overflows the line but is no place to break: the break comes at the next letter.
    int32_t limit = word + W(' ') + word;
    ASSERT_EQ(fonts.WrapText(key.c_str(), "aaaa aaaa. aa", limit, &out), gfx::kOk);
    // The limit holds eight letters and a blank, so the dot is what overflows. The whole word
    // moves down with its mark.
    EXPECT_EQ(out, "aaaa\naaaa. aa");
    // Twelve letters without a blank cannot fit a four-letter limit. The call fails, yet still
    // overwrites the output with the unbroken text.
    EXPECT_EQ(fonts.WrapText(key.c_str(), "aaaaaaaaaaaa b", word, &out), gfx::kFail);
    EXPECT_EQ(out, "aaaaaaaaaaaa b");
    EXPECT_EQ(fonts.WrapText(key.c_str(), "a\rb", 100, &out), gfx::kOk);
    EXPECT_EQ(out, "a\nb");
    EXPECT_EQ(fonts.WrapText(key.c_str(), "a b", 0, &out), gfx::kFail);
}

TEST_F(FontManagerTest, FittingCutsTheTextWithAnEllipsis) {
    gfx::Ref<gfx::Sprite> sprite;
    gfx::Sprite::Create(device.Get(), sprite.Out());
    fonts.BuildWidthTable(key.c_str());
    ASSERT_EQ(device->BeginScene(), gfx::kOk);
    sprite->Begin(gfx::spriteflag::AlphaBlend);
    // Exactly four letters and the ellipsis wide, the boundary case for the cut.
    WindowRect box{0, 0, 4 * W('a') + W('\x85'), 20};
    fonts.DrawTextFit(key.c_str(), "aaaaaaaaaa", box, gfx::dt::Center, 0xFFFFFFFFu, sprite.Get(), 0, false, 0);
    device->ClearCalls();
    sprite->End();
    // "aaaa" does not leave room once the ellipsis counts, so one more is dropped: three and the ellipsis.
    ASSERT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 1u);
    EXPECT_EQ(LastDraw(*device).b, 4u * 2);
    // Left-aligned from the box's left edge.
    EXPECT_NEAR(LastDraw(*device).VertexFloat(0, 0), -0.5f, 2.0f);
    device->EndScene();
}

TEST_F(FontManagerTest, CharacterUnderAPointAndAFontWithoutHeight) {
    fonts.BuildWidthTable(key.c_str());
    WindowRect box{10, 10, 300, 40};
    int32_t a = W('a');
    EXPECT_EQ(fonts.CharIndexAtPoint(key.c_str(), "aaaa", &box, static_cast<int16_t>(10 + a + 1), 12, 0), 1);
    // The box is passed by pointer, so it is set afresh to keep one call from affecting the next.
    box = {10, 10, 300, 40};
    EXPECT_EQ(fonts.CharIndexAtPoint(key.c_str(), "aaaa", &box, 5, 12, 0), 0);
    box = {10, 10, 300, 40};
    // Right of the text the answer is the length, one past the last character; left of it, 0. An
    // unknown key also gives 0, so the result alone does not show that failure.
    EXPECT_EQ(fonts.CharIndexAtPoint(key.c_str(), "aaaa", &box, 290, 12, 0), 4);
    EXPECT_EQ(fonts.CharIndexAtPoint("Nope", "aaaa", &box, 20, 12, 0), 0);
}

TEST(FontFamilyName, ReadsTheFirstFamilyRecordAndRefusesDamage) {
    std::string name;
    ASSERT_TRUE(FontManager::ReadFontFamilyName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &name));
    EXPECT_EQ(name, "DejaVu Sans");
    TempFolder folder;
    // Version 1.0 with one "name" table that points far past the end of the file.
    std::string bad("\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    // Offset 0x7FFFFFF0 plus length 0x10 is 0x80000000, just beyond a signed 32-bit integer. The
    // explicit count 16 keeps the zero bytes, at which a plain literal would end.
    bad += std::string("name\0\0\0\0\x7F\xFF\xFF\xF0\0\0\0\x10", 16);
    folder.Write("bad.ttf", bad);
    // Success with an empty name: the earlier "DejaVu Sans" is cleared, so a caller must check the
    // name as well as the result.
    EXPECT_TRUE(FontManager::ReadFontFamilyName(folder.File("bad.ttf").c_str(), &name));
    EXPECT_EQ(name, "");
    // A record whose string lies outside the file is skipped.
    std::string table("\x00\x00\x00\x01\x00\x12", 6);
    // The record claims 0xFFFF bytes of string, while the whole file has 12 + 16 + 18 = 46.
    table += std::string("\x00\x01\x00\x00\x00\x00\x00\x01\xFF\xFF\x00\x00", 12);
    std::string rec = std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8);
    std::string file("\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12);
    // Offset 0x1C is 28, the 12-byte header plus this 16-byte entry; length 0x12 is 18, the
    // table's 6 + 12 bytes.
    file += std::string("NAME\0\0\0\0\0\0\0\x1C\0\0\0\x12", 16) + table;
    folder.Write("short.ttf", file);
    EXPECT_TRUE(FontManager::ReadFontFamilyName(folder.File("short.ttf").c_str(), &name));
    EXPECT_EQ(name, "");
    // Another file signature or a missing file returns false, unlike the damaged tables above.
    folder.Write("otto.ttf", std::string("OTTO\0\0\0\0\0\0\0\0", 12));
    EXPECT_FALSE(FontManager::ReadFontFamilyName(folder.File("otto.ttf").c_str(), &name));
    EXPECT_FALSE(FontManager::ReadFontFamilyName(folder.File("missing.ttf").c_str(), &name));
    (void)rec;
}

TEST(FontFamilyName, AddedFontsAreFoundByTheirFamily) {
    TempFolder folder;
    std::string copy = folder.File("Game.ttf");
    std::string bytes = TempFolder::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    // The file name differs from the family, so the name reported below has to come from the font
    // data.
    folder.Write("Game.ttf", bytes);
    FontManager fonts;
    std::string family;
    ASSERT_TRUE(fonts.AddFont(copy.c_str(), &family));
    EXPECT_EQ(family, "DejaVu Serif");
    // Removal goes by family name, not by path, and reports false for a family that was not added.
    EXPECT_TRUE(fonts.RemoveFont("DejaVu Serif"));
    EXPECT_FALSE(fonts.RemoveFont("Never Added"));
    folder.Write("junk.ttf", "not a font");
    EXPECT_FALSE(fonts.AddFont(folder.File("junk.ttf").c_str(), &family));
}

} // namespace
