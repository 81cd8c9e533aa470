// Fonts drawn through FreeType in the shape the window library calls: created from a description
// (height, weight, slant, face name), they draw and measure Windows-1252 texts in a rectangle with
// the usual text format flags (alignment, word breaks, single line, clipping, measuring only).
// Each glyph is rendered once into an atlas texture shared by the fonts of a device and drawn as a
// textured quad through a sprite, so a screen of text costs a few draws.
#pragma once

#include "Platform/Gfx/Device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

class Sprite;
class GlyphAtlas;

// Text format flags.
namespace dt {
enum : uint32_t {
    Top = 0x0,
    Left = 0x0,
    Center = 0x1,
    Right = 0x2,
    VCenter = 0x4,
    Bottom = 0x8,
    WordBreak = 0x10,
    SingleLine = 0x20,
    ExpandTabs = 0x40,
    NoClip = 0x100,
    CalcRect = 0x400,
};
}

struct FontDesc {
    // Negative: the character height in pixels; positive: the cell height (ascent plus descent);
    // 0: a default of 16 pixels of cell.
    int32_t height = 0;
    uint32_t width = 0;
    uint32_t weight = 400; // 700 bold
    uint32_t mipLevels = 1;
    bool italic = false;
    uint8_t charSet = 1;
    uint8_t outputPrecision = 0;
    uint8_t quality = 5;
    uint8_t pitchAndFamily = 2;
    char faceName[32] = {};
};

// One line of laid-out text: bytes [begin, end) of the text, its width without trailing blanks
// and where it starts.
struct TextLine {
    int32_t begin = 0, end = 0;
    int32_t width = 0;
    int32_t x = 0, y = 0;
};

class Font : public RefCounted {
public:
    // kInvalidCall for a null device or output; kNotAvailable when no font file can be found.
    static Result Create(Device* device, const FontDesc& desc, Font** out);

    // Draws count bytes of text (-1: up to the zero byte) in the rectangle, through the sprite when
    // one is given (it must have begun) or else at once. With dt::CalcRect nothing is drawn and the
    // rectangle becomes the bounds of the text. Returns the height of the text (with VCenter or
    // Bottom: from the rectangle's top to the bottom of the text), 0 on failure.
    int32_t DrawText(Sprite* sprite, const char* text, int32_t count, Rect* rect, uint32_t format, uint32_t color);
    Result GetDesc(FontDesc* out) const;
    Result OnLostDevice() { return kOk; }
    Result OnResetDevice() { return kOk; }
    Device* GetDevice() const { return m_device.Get(); }

    int32_t Ascent() const { return m_ascent; }
    int32_t LineHeight() const { return m_ascent + m_descent; }
    // Advance of a Windows-1252 character in pixels.
    int32_t Advance(uint8_t c);
    // The file and family drawing this font (a stand-in when the face asked for is not installed).
    const std::string& FontFile() const { return m_file; }
    const std::string& Family() const { return m_family; }
    // Lays a text out in a rectangle as DrawText would (lines, widths, positions).
    std::vector<TextLine> Layout(const char* text, int32_t count, const Rect& rect, uint32_t format);

private:
    struct Glyph {
        bool loaded = false;
        int32_t advance = 0;
        int32_t left = 0, top = 0, width = 0, height = 0; // bitmap offset from the pen and size
        int32_t page = -1, atlasX = 0, atlasY = 0;
    };

    Font(Device* device, const FontDesc& desc);
    ~Font() override;
    Glyph& GlyphOf(uint8_t c);
    int32_t TabWidth();

    Ref<Device> m_device;
    FontDesc m_desc;
    void* m_face = nullptr; // FT_Face
    // The font file's bytes the face reads (shared by every font of the file); they outlive it.
    std::shared_ptr<const std::string> m_fileBytes;
    bool m_embolden = false, m_oblique = false;
    std::string m_file, m_family;
    int32_t m_ascent = 0, m_descent = 0;
    std::array<Glyph, 256> m_glyphs;
    std::shared_ptr<GlyphAtlas> m_atlas;
};

// D3DXCreateFontIndirect's shape.
Result CreateFontIndirect(Device* device, const FontDesc& desc, Font** out);

} // namespace gfx
