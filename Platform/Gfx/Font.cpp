// Fonts: faces through FreeType, glyphs in the device's atlas, text laid out and drawn as quads.
#include "Platform/Gfx/Font.h"

#include "Platform/Gfx/FontFaces.h"
#include "Platform/Gfx/FreeTypeShared.h"
#include "Platform/Gfx/GlyphAtlas.h"
#include "Platform/Gfx/Sprite.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/FileIo.h"

#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

namespace gfx {

namespace {

// Default cell height of a font described with height 0.
constexpr int32_t kDefaultCellHeight = 16;
// Slant of a made-up italic: x moves by a fifth of y.
constexpr FT_Fixed kObliqueShear = 0x3333;
// Tab stops of expanded tabs, in space widths.
constexpr int32_t kTabStopSpaces = 8;

// Blanks separate words in Layout and add to the running width, but never to a line's stored width
// unless a word follows them.
bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t';
}

bool IsBreak(uint8_t c) {
    return c == '\n' || c == '\r';
}

// The bytes of a font file, read once and shared by every face made from it while one lives: a
// face opened on the file itself maps the whole file again for each font (each size and style),
// and the process held a dozen mappings of one file. Called under the FreeType lock.
std::shared_ptr<const std::string> FontFileBytes(const std::string& path) {
    // The map is allocated once and never destroyed, so it stays usable during program exit. It
    // holds weak pointers, so the fonts alone decide how long a file's bytes live.
    static auto* files = new std::map<std::string, std::weak_ptr<const std::string>>();
    // Entries whose last font has gone are dropped first, which keeps the map from growing with
    // every path ever opened.
    for (auto it = files->begin(); it != files->end();) {
        it = it->second.expired() ? files->erase(it) : std::next(it);
    }
    // Indexing inserts an empty entry when the path is new, which is why the failure branch below
    // has to erase it again.
    if (auto held = (*files)[path].lock()) {
        return held;
    }
    auto bytes = std::make_shared<std::string>();
    if (!os::ReadWholeFile(path, *bytes) || bytes->empty()) {
        files->erase(path);
        return nullptr;
    }
    (*files)[path] = bytes;
    return bytes;
}

} // namespace

Font::Font(Device* device, const FontDesc& desc) : m_device(Ref<Device>::Share(device)), m_desc(desc) {}

// The face is closed in the body, before the members are destroyed, because it still reads from
// the bytes m_fileBytes owns. The lock is needed since closing a face changes the shared FreeType
// library. m_face is null when Create gave up before opening one.
Font::~Font() {
    if (m_face != nullptr) {
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        FT_Done_Face(static_cast<FT_Face>(m_face));
    }
}

// Matches a face, opens it over the shared file bytes, sizes it, then fills in the metrics. *out
// stays null until every step has succeeded, so a caller that gets a failure code holds no
// half-built font.
Result Font::Create(Device* device, const FontDesc& desc, Font** out) {
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    FaceMatch match;
    // The name may fill its array with no terminator, so its length is bounded by the array size.
    std::string face(desc.faceName, strnlen(desc.faceName, sizeof desc.faceName));
    if (!MatchFontFace(face, desc.weight, desc.italic, &match)) {
        os::DebugOutput("Fonts: no font file is installed for \"" + face + "\"\n");
        return kNotAvailable;
    }
    // The reference is declared outside the locked block on purpose: on an early return from that
    // block the lock is released first, and only then does the destructor run and take the same
    // mutex.
    Ref<Font> font = Ref<Font>::Adopt(new (std::nothrow) Font(device, desc));
    if (!font) {
        return kOutOfMemory;
    }
    {
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        FT_Library library = FreeTypeLibrary();
        FT_Face ftFace = nullptr;
        std::shared_ptr<const std::string> bytes = library != nullptr ? FontFileBytes(match.path) : nullptr;
        if (bytes == nullptr || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                                                   static_cast<FT_Long>(bytes->size()), match.index, &ftFace) != 0) {
            os::DebugOutput("Fonts: the font file " + match.path + " cannot be read\n");
            return kNotAvailable;
        }
        // The font takes the face and its bytes together, before sizing can fail, so the
        // destructor cleans up both. FreeType does not copy the memory a face is opened on, so the
        // bytes must live as long as the face.
        font->m_face = ftFace;
        font->m_fileBytes = std::move(bytes);
        FT_Error sized = 0;
        // A negative height gives the em size in pixels: -12 asks for 12. It is widened to 64 bits
        // before negation so that the lowest int32_t does not overflow.
        if (desc.height < 0) {
            sized = FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(-static_cast<int64_t>(desc.height)));
        } else {
            FT_Size_RequestRec request{};
            // A positive height is that of the whole cell, ascender to descender, in 26.6 fixed
            // point: the default 16 becomes 16 * 64 = 1024.
            request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
            request.height = static_cast<FT_Long>(desc.height > 0 ? desc.height : kDefaultCellHeight) * 64;
            sized = FT_Request_Size(ftFace, &request);
        }
        if (sized != 0) {
            return kNotAvailable;
        }
        if (match.oblique) {
            // The matrix is in 16.16 fixed point, and 0x3333 is about 0.2, so a point 10 pixels
            // above the baseline moves 2 pixels right. The transform stays on the face and applies
            // to each glyph loaded later.
            FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
            FT_Set_Transform(ftFace, &shear, nullptr);
        }
        // Both metrics are 26.6 values rounded up to whole pixels, so that no part of a row is
        // lost: 705 gives (705 + 63) >> 6 = 12. The descender is negative below the baseline,
        // hence the sign change.
        font->m_ascent = static_cast<int32_t>((ftFace->size->metrics.ascender + 63) >> 6);
        font->m_descent = static_cast<int32_t>((-ftFace->size->metrics.descender + 63) >> 6);
    }
    font->m_embolden = match.embolden;
    font->m_oblique = match.oblique;
    font->m_file = match.path;
    font->m_family = match.family;
    font->m_atlas = GlyphAtlas::ForDevice(device);
    *out = font.Detach();
    return kOk;
}

Result CreateFontIndirect(Device* device, const FontDesc& desc, Font** out) {
    return Font::Create(device, desc, out);
}

Result Font::GetDesc(FontDesc* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = m_desc;
    return kOk;
}

// Loads a glyph on first use and returns the stored one afterwards. A glyph that fails partway
// keeps whatever was set until then, so a failed render still has its advance.
Font::Glyph& Font::GlyphOf(uint8_t c) {
    Glyph& g = m_glyphs[c];
    if (g.loaded) {
        return g;
    }
    // Set before the work starts, so a glyph that cannot be loaded is not tried again on each
    // draw.
    g.loaded = true;
    // Control characters take no room and draw nothing.
    if (c < 32) {
        return g;
    }
    std::vector<uint8_t> coverage;
    int32_t pitch = 0;
    {
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        auto face = static_cast<FT_Face>(m_face);
        FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(c));
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
            return g;
        }
        FT_GlyphSlot slot = face->glyph;
        // Emboldening can widen the advance, so it has to come before the advance is read, and it
        // changes the outline, so it has to precede rendering.
        if (m_embolden) {
            FT_GlyphSlot_Embolden(slot);
        }
        // Rounds to the nearest pixel: 470 in 26.6 units gives (470 + 32) >> 6 = 7.
        g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return g;
        }
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int32_t>(bm.width);
        g.height = static_cast<int32_t>(bm.rows);
        pitch = g.width;
        coverage.resize(static_cast<size_t>(g.width) * g.height);
        // Bitmap rows can be padded, so they are copied one by one into a tightly packed buffer.
        // The copy also lets the lock go before the atlas is called, as the slot is overwritten by
        // the face's next load.
        for (int32_t row = 0; row < g.height; ++row) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            std::memcpy(coverage.data() + static_cast<size_t>(row) * g.width, src, static_cast<size_t>(g.width));
        }
    }
    if (g.width > 0 && g.height > 0 &&
        !m_atlas->Add(coverage.data(), pitch, g.width, g.height, &g.page, &g.atlasX, &g.atlasY)) {
        g.page = -1;
    }
    return g;
}

int32_t Font::Advance(uint8_t c) {
    if (c == '\t') {
        return GlyphOf(' ').advance;
    }
    return GlyphOf(c).advance;
}

int32_t Font::TabWidth() {
    // At least 1, because callers take a remainder by this value and a space without width would
    // make them divide by zero.
    return std::max(1, GlyphOf(' ').advance * kTabStopSpaces);
}

std::vector<TextLine> Font::Layout(const char* text, int32_t count, const Rect& rect, uint32_t format) {
    std::vector<TextLine> lines;
    if (text == nullptr) {
        return lines;
    }
    // A negative count means the text runs to its terminator; otherwise the text ends at the
    // terminator or after count bytes, whichever comes first.
    size_t limit = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
    auto n = static_cast<int32_t>(limit);
    auto bytes = reinterpret_cast<const uint8_t*>(text);
    const bool single = (format & dt::SingleLine) != 0;
    const bool wrap = (format & dt::WordBreak) != 0 && !single;
    const bool expandTabs = (format & dt::ExpandTabs) != 0;
    const int32_t maxWidth = rect.right - rect.left;

    TextLine line;
    int32_t full = 0;     // width including trailing blanks
    bool hasWord = false; // the line holds a word, so a wrap may break before the next one
    // Stores the current line and resets the state for the next one. The caller must set
    // line.begin afterwards.
    auto finish = [&](int32_t end) {
        line.end = end;
        lines.push_back(line);
        line = TextLine();
        full = 0;
        hasWord = false;
    };
    int32_t i = 0;
    line.begin = 0;
    while (i < n) {
        uint8_t c = bytes[i];
        if (IsBreak(c) && !single) {
            int32_t end = i;
            // A CR LF pair counts as one break, so "a\r\nb" gives the ranges 0 to 1 and 3 to 4.
            // The break itself belongs to neither line.
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            finish(end);
            line.begin = i;
            continue;
        }
        if (IsBlank(c)) {
            // An expanded tab goes to the next stop: with stops every 32 pixels, a width of 40
            // grows by 32 - 8 = 24 to 64. A tab already on a stop moves a full 32.
            full += c == '\t' && expandTabs ? TabWidth() - full % TabWidth() : Advance(c);
            ++i;
            continue;
        }
        int32_t start = i, word = 0;
        while (i < n && !IsBlank(bytes[i]) && !(IsBreak(bytes[i]) && !single)) {
            word += Advance(bytes[i]);
            ++i;
        }
        // With a limit of 100, a line at 70 including blanks and a word of 35 make 105, so the
        // word starts a new line at width 0. A word that is too long by itself stays whole and
        // runs over the limit, since hasWord is false.
        if (wrap && hasWord && full + word > maxWidth) {
            // The blanks before the word end the previous line and are not drawn on either.
            finish(start);
            line.begin = start;
        }
        full += word;
        // Updated only after a word, so trailing blanks do not shift right-aligned or centred
        // text.
        line.width = full;
        hasWord = true;
    }
    // Stores the text after the last break. A break at the very end adds no empty line: "a\n"
    // gives one line.
    if (line.begin < n || (lines.empty() && n > 0)) {
        finish(n);
    }

    int32_t lineHeight = LineHeight();
    auto total = static_cast<int32_t>(lines.size()) * lineHeight;
    int32_t y = rect.top;
    // When only measuring, the lines start at the top whatever the vertical flags say. Otherwise
    // Bottom wins over VCenter, and text taller than the rectangle starts above its top.
    if ((format & dt::CalcRect) == 0) {
        if (format & dt::Bottom) {
            y = rect.bottom - total;
        } else if (format & dt::VCenter) {
            y = rect.top + (rect.bottom - rect.top - total) / 2;
        }
    }
    for (TextLine& l : lines) {
        l.y = y;
        y += lineHeight;
        if (format & dt::Right) {
            l.x = rect.right - l.width;
        } else if (format & dt::Center) {
            l.x = rect.left + (maxWidth - l.width) / 2;
        } else {
            l.x = rect.left;
        }
    }
    return lines;
}

int32_t Font::DrawText(Sprite* sprite, const char* text, int32_t count, Rect* rect, uint32_t format, uint32_t color) {
    if (text == nullptr) {
        return 0;
    }
    Rect box = rect != nullptr ? *rect : Rect{};
    if (rect == nullptr) {
        // Without a rectangle the box is empty, and clipping to it would remove every glyph.
        format |= dt::NoClip;
    }
    std::vector<TextLine> lines = Layout(text, count, box, format);
    int32_t lineHeight = LineHeight();
    auto total = static_cast<int32_t>(lines.size()) * lineHeight;
    int32_t textTop = lines.empty() ? box.top : lines.front().y;
    // For centred or bottom text the result reaches from the box's top to the end of the last
    // line: in a box 100 high, 32 pixels of centred text start at 34 and give 66.
    int32_t height =
        (format & (dt::VCenter | dt::Bottom)) && (format & dt::CalcRect) == 0 ? textTop + total - box.top : total;
    if (format & dt::CalcRect) {
        if (rect != nullptr) {
            Rect bounds{box.left, box.top, box.left, box.top + total};
            for (size_t k = 0; k < lines.size(); ++k) {
                // The first line seeds both edges, so the bounds fit the text itself rather than
                // stretching to the left edge of the box.
                bounds.left = k == 0 ? lines[k].x : std::min(bounds.left, lines[k].x);
                bounds.right =
                    k == 0 ? lines[k].x + lines[k].width : std::max(bounds.right, lines[k].x + lines[k].width);
            }
            *rect = bounds;
        }
        return height;
    }
    Ref<Sprite> own;
    // A sprite the caller has already begun is used as it is and left open; otherwise a temporary
    // one is begun here and ended after the last line.
    if (sprite == nullptr || !sprite->IsBegun()) {
        if (Failed(Sprite::Create(m_device.Get(), own.Out())) || Failed(own->Begin(spriteflag::AlphaBlend))) {
            return 0;
        }
        sprite = own.Get();
    }
    const bool clip = (format & dt::NoClip) == 0;
    const bool expandTabs = (format & dt::ExpandTabs) != 0;
    const float page = static_cast<float>(GlyphAtlas::kPageSize);
    auto bytes = reinterpret_cast<const uint8_t*>(text);
    for (const TextLine& l : lines) {
        int32_t pen = 0;
        int32_t baseline = l.y + m_ascent;
        for (int32_t k = l.begin; k < l.end; ++k) {
            uint8_t c = bytes[k];
            if (c == '\t' && expandTabs) {
                // The pen counts from the line's start, as the width does in Layout, so expanded
                // tabs reach the stops that were measured.
                pen += TabWidth() - pen % TabWidth();
                continue;
            }
            Glyph& g = GlyphOf(c);
            Texture* texture = m_atlas->Page(g.page);
            if (texture != nullptr) {
                // g.top counts upward from the baseline: at baseline 20, a top of 9 puts the
                // quad's upper edge at 11.
                float x0 = static_cast<float>(l.x + pen + g.left), y0 = static_cast<float>(baseline - g.top);
                float x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
                float u0 = static_cast<float>(g.atlasX), v0 = static_cast<float>(g.atlasY);
                float u1 = u0 + static_cast<float>(g.width), v1 = v0 + static_cast<float>(g.height);
                if (clip) {
                    // Cut the quad to the rectangle, moving the texture coordinates with its edges.
                    auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
                        if (a0 < lo) {
                            t0 += lo - a0;
                            a0 = lo;
                        }
                        // One texel covers one pixel, so both move by the same amount: a quad from
                        // 95 to 105 with texels 40 to 50, cut at 100, ends at texel 45.
                        if (a1 > hi) {
                            t1 -= a1 - hi;
                            a1 = hi;
                        }
                        return a0 < a1;
                    };
                    if (!cut(x0, x1, u0, u1, static_cast<float>(box.left), static_cast<float>(box.right)) ||
                        !cut(y0, y1, v0, v1, static_cast<float>(box.top), static_cast<float>(box.bottom))) {
                        // A glyph cut away completely still moves the pen, or the ones after it
                        // would slide into its place.
                        pen += g.advance;
                        continue;
                    }
                }
                // The atlas positions were in texels up to here, which the cutting needs; dividing
                // by the page size turns them into texture coordinates.
                sprite->AddQuad(texture, x0, y0, x1, y1, u0 / page, v0 / page, u1 / page, v1 / page, color);
            }
            pen += g.advance;
        }
    }
    if (own) {
        own->End();
    }
    return height;
}

} // namespace gfx
