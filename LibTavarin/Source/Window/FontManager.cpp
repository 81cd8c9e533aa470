// The font table: creation, drawing with borders, fitting, measuring, wrapping and hit testing.
#include "Window/FontManager.h"

#include "Window/AppHooks.h"

#include "Foundation/Helpers.h"

#include "Platform/Gfx/FontAliases.h"
#include "Platform/Gfx/FontFaces.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Pixels an inch of the screen that point sizes are converted with.
constexpr int32_t kPixelsPerInch = 96;
constexpr int32_t kPointsPerInch = 72;
// A single byte, so DrawTextFit can look up its width in the table like that of any other
// character.
constexpr uint8_t kEllipsis = 0x85;
constexpr size_t kMaxFaceName = 31;
constexpr uint32_t kBoldWeight = 700, kNormalWeight = 400;
// A font file larger than this is not read for its family name.
constexpr int64_t kMaxFontFileSize = 64 << 20;

gfx::Rect ToGfx(const WindowRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

WindowRect FromGfx(const gfx::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Names are cut to 31 characters and a null face becomes an empty name. RequestFont compares
// against a description built here, so a longer name is cut the same way before it is compared
// with existing fonts.
gfx::FontDesc MakeDesc(const char* face, int32_t height, bool bold, bool italic) {
    gfx::FontDesc desc;
    desc.height = height;
    desc.weight = bold ? kBoldWeight : kNormalWeight;
    desc.italic = italic;
    std::snprintf(desc.faceName, sizeof desc.faceName, "%.31s", face != nullptr ? face : "");
    return desc;
}

// Font files store numbers with the high byte first. Neither reader checks bounds, so callers must
// have passed the range through Within.
uint16_t BigEndian16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// True when [at, at + size) lies within the bytes.
bool Within(const std::vector<uint8_t>& b, uint64_t at, uint64_t size) {
    // Subtracting instead of adding at and size keeps huge values from a file from wrapping round.
    // With 100 bytes, at 90 and size 20 compares 20 with 10 and fails; the first test makes sure
    // the subtraction can't go below zero.
    return at <= b.size() && size <= b.size() - at;
}

} // namespace

// The fonts are released before the files they may have been created from are unregistered.
FontManager::~FontManager() {
    m_fonts.clear();
    for (const auto& [family, path] : m_fontFiles) {
        gfx::RemoveFontFile(path);
    }
    m_fontFiles.clear();
    m_widths.clear();
}

// Reads the family name straight from a TrueType file. True means the file has the expected
// header, not that a name was found: without a usable record the result is true and the name stays
// empty.
bool FontManager::ReadFontFamilyName(const char* path, std::string* name) {
    if (path == nullptr || name == nullptr) {
        return false;
    }
    name->clear();
    int64_t size = os::FileSize(path);
    if (size < 0 || size > kMaxFontFileSize) {
        return false;
    }
    FILE* file = os::OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short read shrinks the buffer to what really arrived, so the later range checks work
    // against real data and not against the size reported earlier.
    bytes.resize(got);
    // Every offset and length the file gives is checked against its size before it is read.
    if (!Within(bytes, 0, 12) || BigEndian16(bytes, 0) != 1 || BigEndian16(bytes, 2) != 0) {
        return false;
    }
    uint16_t tableCount = BigEndian16(bytes, 4);
    for (uint32_t t = 0; t < tableCount; ++t) {
        // The table directory starts after a 12-byte header and has 16 bytes for each entry, so
        // entry 2 is at 12 + 32 = 44. A table count larger than the file can hold ends the loop at
        // the first entry that doesn't fit.
        size_t entry = 12 + static_cast<size_t>(t) * 16;
        if (!Within(bytes, entry, 16)) {
            break;
        }
        char tag[5] = {};
        std::memcpy(tag, &bytes[entry], 4);
        if (strcasecmp(tag, "name") != 0) {
            continue;
        }
        uint32_t table = BigEndian32(bytes, entry + 8);
        if (!Within(bytes, table, 6)) {
            break;
        }
        uint16_t records = BigEndian16(bytes, table + 2);
        uint16_t storage = BigEndian16(bytes, table + 4);
        for (uint32_t r = 0; r < records; ++r) {
            uint64_t rec = static_cast<uint64_t>(table) + 6 + static_cast<uint64_t>(r) * 12;
            if (!Within(bytes, rec, 12)) {
                break;
            }
            if (BigEndian16(bytes, rec + 6) != 1) {
                continue;
            }
            uint16_t length = BigEndian16(bytes, rec + 8);
            // A string's place is the sum of three offsets: with the table at 1000, its string
            // storage at 90 and the record's offset 20, the text starts at 1110. The sum is kept
            // in 64 bits so it can't wrap before the check.
            uint64_t at = static_cast<uint64_t>(table) + storage + BigEndian16(bytes, rec + 10);
            if (!Within(bytes, at, length)) {
                continue;
            }
            std::string text(reinterpret_cast<const char*>(&bytes[at]), length);
            // The text ends at its first zero byte. Latin names stored as UTF-16 begin with a zero
            // byte, so they come out empty and the search goes on to a record with one byte per
            // character.
            text.resize(strnlen(text.c_str(), text.size()));
            if (!text.empty()) {
                *name = text;
                break;
            }
        }
        break; // only the first name table counts
    }
    return true;
}

// Reads the name before registering the file, so a file that can't be parsed leaves nothing
// registered. The path is remembered under its family name for later removal, and familyName is
// written only on success.
bool FontManager::AddFont(const char* path, std::string* familyName) {
    if (path == nullptr) {
        return false;
    }
    // A font file the game names but does not ship is the shipped file of its slot.
    std::string file = gfx::ResolveFontSlot(path);
    std::string family;
    if (!ReadFontFamilyName(file.c_str(), &family)) {
        return false;
    }
    if (gfx::AddFontFile(file) == 0) {
        return false;
    }
    m_fontFiles[family] = file;
    if (familyName != nullptr) {
        *familyName = family;
    }
    return true;
}

bool FontManager::RemoveFont(const char* familyName) {
    auto it = m_fontFiles.find(familyName != nullptr ? familyName : "");
    if (it == m_fontFiles.end()) {
        return false;
    }
    gfx::RemoveFontFile(it->second);
    return true;
}

// Takes a size in points and passes it on as a negative pixel height: 10 points give (960 + 36) /
// 72 = 13, so -13. RequestFont takes the height as it stands, so finding this font there needs -13
// and not 10.
gfx::Result FontManager::CreateFont(const char* key, const char* face, int32_t points, bool bold, bool italic,
                                    gfx::Device* device) {
    if (key == nullptr) {
        return gfx::kInvalidArg;
    }
    // Rounded as a multiply-then-divide of the system does it.
    int64_t pixels = (static_cast<int64_t>(points) * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    gfx::Ref<gfx::Font> font;
    gfx::Result r =
        gfx::CreateFontIndirect(device, MakeDesc(face, -static_cast<int32_t>(pixels), bold, italic), font.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    // A font already stored under the key is replaced. Its width table has to go as well, or
    // BuildWidthTable would find the old one and text would be measured with the previous font's
    // widths.
    m_fonts[key] = font;
    m_widths.erase(key);
    return gfx::kOk;
}

gfx::Result FontManager::RequestFont(std::string* key, const char* face, int32_t height, bool bold, bool italic,
                                     gfx::Device* device, bool create) {
    gfx::FontDesc wanted = MakeDesc(face, height, bold, italic);
    // Looks for a font with the same height, face, slant and weight whatever key it was stored
    // under, so equal requests share one font. With create false the search is all that happens.
    for (const auto& [name, font] : m_fonts) {
        gfx::FontDesc d;
        font->GetDesc(&d);
        if (d.height == height && std::strcmp(d.faceName, wanted.faceName) == 0 && d.italic == italic &&
            d.weight == wanted.weight) {
            if (key != nullptr) {
                *key = name;
            }
            return gfx::kOk;
        }
    }
    if (!create) {
        return gfx::kFail;
    }
    char generated[64];
    // The key is built from the description, so Arial at height 16 in bold becomes "Arial16Bold".
    // With 31 characters of face name, 11 of height and 10 of style the key stays within the 64
    // bytes.
    std::snprintf(generated, sizeof generated, "%.31s%02d%s%s", wanted.faceName, height, bold ? "Bold" : "",
                  italic ? "Italic" : "");
    gfx::Ref<gfx::Font> font;
    gfx::Result r = gfx::CreateFontIndirect(device, wanted, font.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    m_fonts[generated] = font;
    m_widths.erase(generated);
    if (key != nullptr) {
        *key = generated;
    }
    return gfx::kOk;
}

// Fonts stay in the table while the device is lost, so keys and measured widths remain usable.
// OnResetDevice is the counterpart that has to follow once the device is back.
gfx::Result FontManager::OnLostDevice() {
    for (auto& [name, font] : m_fonts) {
        font->OnLostDevice();
    }
    return gfx::kOk;
}

gfx::Result FontManager::OnResetDevice() {
    for (auto& [name, font] : m_fonts) {
        font->OnResetDevice();
    }
    return gfx::kOk;
}

// The table keeps its own reference and the caller gets a plain pointer. That pointer shouldn't be
// held across a CreateFont with the same key, which replaces the stored font.
gfx::Font* FontManager::GetFont(const char* key) const {
    auto it = m_fonts.find(key != nullptr ? key : "");
    return it != m_fonts.end() ? it->second.Get() : nullptr;
}

// Null until BuildWidthTable has run for the key, since nothing is measured here. Creating a font
// under the same key erases the table and makes an earlier pointer invalid.
const std::array<int32_t, 256>* FontManager::GetWidthTable(const char* key) const {
    auto it = m_widths.find(key != nullptr ? key : "");
    return it != m_widths.end() ? &it->second : nullptr;
}

int32_t FontManager::DrawText(const char* key, const char* text, const WindowRect& rect, uint32_t format,
                              uint32_t color, gfx::Sprite* sprite, int32_t borderSize, bool allSides,
                              uint32_t borderColor, int32_t xOffset) {
    gfx::Font* font = GetFont(key);
    // The measuring flag is refused because the font would then compute a rectangle and draw
    // nothing; CalcTextRect does that job.
    if (font == nullptr || (format & gfx::dt::CalcRect)) {
        return gfx::kInvalidArg;
    }
    auto draw = [&](int32_t dx, int32_t dy, uint32_t c) {
        gfx::Rect r{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        return font->DrawText(sprite, text, -1, &r, format, c);
    };
    // The border is made of shifted copies in the border colour, drawn before the text so that the
    // text covers them. A border of 1 on all sides puts copies at (-1,-1), (1,-1), (1,1) and
    // (-1,1); otherwise a single copy to the lower right acts as a shadow.
    if (borderSize > 0) {
        if (allSides) {
            draw(xOffset - borderSize, -borderSize, borderColor);
            draw(xOffset + borderSize, -borderSize, borderColor);
            draw(xOffset + borderSize, borderSize, borderColor);
            draw(xOffset - borderSize, borderSize, borderColor);
        } else {
            draw(xOffset + borderSize, borderSize, borderColor);
        }
    }
    return draw(xOffset, 0, color);
}

int32_t FontManager::CalcTextRect(const char* key, const char* text, WindowRect* rect, uint32_t format) {
    gfx::Font* font = GetFont(key);
    // The measuring flag is added below, so callers pass the same format they would draw with.
    // MeasureTextRect recognises a refused call by its negative result.
    if (font == nullptr || rect == nullptr || (format & gfx::dt::CalcRect)) {
        return gfx::kInvalidArg;
    }
    gfx::Rect r = ToGfx(*rect);
    int32_t height = font->DrawText(nullptr, text, -1, &r, format | gfx::dt::CalcRect, 0);
    *rect = FromGfx(r);
    return height;
}

gfx::Result FontManager::MeasureTextRect(const char* key, const char* text, WindowRect* rect, uint32_t format,
                                         bool countTrailingSpaces, int32_t* extraWidth) {
    int32_t height = CalcTextRect(key, text, rect, format);
    if (height < 0) {
        return height;
    }
    // Spaces at the end are added by hand from the width table. extraWidth is written only when
    // there are some, so the caller has to set it beforehand.
    if (countTrailingSpaces && text != nullptr) {
        size_t n = std::strlen(text), spaces = 0;
        while (spaces < n && text[n - 1 - spaces] == ' ') {
            ++spaces;
        }
        if (spaces > 0 && gfx::Succeeded(BuildWidthTable(key))) {
            int32_t extra = static_cast<int32_t>(spaces) * m_widths[key][' '];
            if (extraWidth != nullptr) {
                *extraWidth = extra;
            }
            // The rectangle grows according to the alignment. Three spaces of 5 pixels make 15:
            // centred text moves its left edge by 7 and its right edge by 8, so an odd pixel isn't
            // lost, while right-aligned text grows only to the left.
            if (format & gfx::dt::Center) {
                rect->left -= extra / 2;
                rect->right += extra - extra / 2;
            } else if (format & gfx::dt::Right) {
                rect->left -= extra;
            } else {
                rect->right += extra;
            }
        }
    }
    return height != 0 ? gfx::kOk : gfx::kFail;
}

gfx::Result FontManager::BuildWidthTable(const char* key) {
    gfx::Font* font = GetFont(key);
    if (font == nullptr) {
        return gfx::kFail;
    }
    // Measuring takes some 250 calls into the font, so it is done once for each key. CreateFont
    // and RequestFont erase the table when they store a new font.
    if (m_widths.count(key) != 0) {
        return gfx::kOk;
    }
    constexpr uint32_t kMeasure = gfx::dt::CalcRect | gfx::dt::SingleLine;
    auto measure = [&](const char* s, int32_t* width) {
        gfx::Rect r{};
        if (font->DrawText(nullptr, s, -1, &r, kMeasure, 0) == 0) {
            return false;
        }
        *width = r.right - r.left;
        return true;
    };
    int32_t a = 0;
    // The width of a lone "a" is the baseline that is subtracted from the pairs measured below.
    measure("a", &a);
    std::array<int32_t, 256> widths{};
    for (int c = 1; c < 256; ++c) {
        // Line ends keep width 0, as does the zero byte the loop starts after, so adding them to a
        // running line width changes nothing.
        if (c == '\n' || c == '\r') {
            continue;
        }
        char s[3] = {static_cast<char>(c), 0, 0};
        int32_t w = 0;
        if (std::isalnum(c)) {
            widths[c] = measure(s, &w) ? w : 0;
        } else {
            // Blanks and marks are not measured alone: their width is what they add before a letter.
            s[1] = 'a';
            // If "-a" measures 14 pixels and "a" alone 9, the mark gets 14 - 9 + 1 = 6. A pair
            // that can't be measured gets 0.
            widths[c] = measure(s, &w) ? w - a + 1 : 0;
        }
    }
    m_widths[key] = widths;
    return gfx::kOk;
}

int32_t FontManager::MeasureWords(const char* key, const char* text, int32_t* total) {
    if (gfx::Failed(BuildWidthTable(key))) {
        return gfx::kFail;
    }
    const std::array<int32_t, 256>& w = m_widths[key];
    int32_t widest = 0, word = 0, sum = 0;
    for (const char* p = text != nullptr ? text : "";; ++p) {
        auto c = static_cast<uint8_t>(*p);
        // The width is added before the test for a blank, so each word includes the blank that
        // ends it.
        word += w[c];
        sum += w[c];
        if (IsBlankChar(static_cast<char>(c))) {
            widest = std::max(widest, word);
            word = 0;
        }
        if (c == 0) {
            break;
        }
    }
    if (total != nullptr) {
        *total = sum;
    }
    // Two spaces' width is added as slack: a widest word of 40 with spaces of 4 gives 48.
    return widest + 2 * w[' '];
}

// Wraps by turning blanks into line feeds, so the text keeps its length and its character
// positions. Out receives the unwrapped text even when the font is missing or maxWidth is 0; on a
// word too wide for a line it holds the text as wrapped so far.
gfx::Result FontManager::WrapText(const char* key, const char* text, int32_t maxWidth, std::string* out) {
    if (out == nullptr) {
        return gfx::kInvalidArg;
    }
    *out = text != nullptr ? text : "";
    if (GetFont(key) == nullptr || maxWidth == 0 || gfx::Failed(BuildWidthTable(key))) {
        return gfx::kFail;
    }
    const std::array<int32_t, 256>& w = m_widths[key];
    std::string& s = *out;
    const auto n = static_cast<int32_t>(s.size());
    int32_t lineWidth = 0, lastBreak = 0, previousBreak = 0, lineStart = 0, wordWidth = 0;
    for (int32_t i = 0; i < n; ++i) {
        auto c = static_cast<uint8_t>(s[i]);
        lineWidth += w[c];
        // A carriage return on its own becomes a line feed, while a pair of both is left alone.
        // The variable c keeps the old character, so the code below still treats it as a line end.
        if (c == '\r' && (i + 1 >= n || s[i + 1] != '\n')) {
            s[i] = '\n';
        }
        if (IsBlankChar(static_cast<char>(c))) {
            previousBreak = lastBreak;
            lastBreak = i;
            wordWidth = 0;
            if (c == '\n' || c == '\r') {
                lineWidth = 0;
                lineStart = i;
            }
        } else {
            wordWidth += w[c];
        }
        // Closing punctuation may stick out past the limit, so that it isn't the character that
        // forces a wrap. The next ordinary character triggers it if the line is still too wide.
        if (lineWidth > maxWidth && !IsClosingPunctuation(static_cast<char>(c))) {
            int32_t at = lastBreak;
            // Goes back one more blank when removing the current word wouldn't be enough. With a
            // limit of 100, a line of 112 and a word of 8, breaking at the last blank would leave
            // 104, so the previous one is used if it belongs to this line.
            if (wordWidth < lineWidth - maxWidth && previousBreak > lineStart && previousBreak < lastBreak) {
                at = previousBreak;
            }
            // No blank has been found since the line began, so the word can't be broken and
            // wrapping fails. Only an overflow by the very last character is accepted.
            if (at == lineStart) {
                return i == n - 1 ? gfx::kOk : gfx::kFail;
            }
            if (s[at] != '\n' && s[at] != '\r') {
                s[at] = '\n';
            }
            lineWidth = 0;
            wordWidth = 0;
            lineStart = at;
            // Scanning resumes just after the new line feed, so the characters already moved down
            // are measured again as part of the new line.
            i = at;
        }
    }
    return gfx::kOk;
}

// Turns a point into a character position. The rectangle is an in and out value: it comes back as
// the box of the measured text. Points above or left of that box give 0, points below or right of
// it give the text length.
int32_t FontManager::CharIndexAtPoint(const char* key, const char* text, WindowRect* rect, int16_t x, int16_t y,
                                      uint32_t format) {
    if (GetFont(key) == nullptr || rect == nullptr || gfx::Failed(BuildWidthTable(key))) {
        return 0;
    }
    const std::array<int32_t, 256>& w = m_widths[key];
    // A copy is used for the line height, because measuring writes into the rectangle it is given
    // and the real one is still needed for the text.
    WindowRect probe = *rect;
    int32_t lineHeight = CalcTextRect(key, "Ag", &probe, format);
    const char* s = text != nullptr ? text : "";
    auto length = static_cast<int32_t>(std::strlen(s));
    MeasureTextRect(key, s, rect, format, true, nullptr);
    if (x < rect->left || y < rect->top) {
        return 0;
    }
    if (x > rect->right || y > rect->bottom) {
        return length;
    }
    // A font that measures no height puts every character on the first line.
    int32_t line = lineHeight > 0 ? (y - rect->top) / lineHeight : 0;
    int32_t width = std::max(1, rect->right - rect->left);
    int32_t sum = 0, current = 0;
    // Rows are followed by width alone: once the sum passes the box width, the next character
    // starts a new row. Within the wanted row the first character whose right edge reaches x wins,
    // so with characters 10 wide and x 25 from the left, the sums 10, 20, 30 give index 2.
    for (int32_t i = 0; i < length; ++i) {
        sum += w[static_cast<uint8_t>(s[i])];
        if (current == line && rect->left + sum >= x) {
            return i;
        }
        if (sum > width) {
            ++current;
            sum = 0;
        }
    }
    return length;
}

int32_t FontManager::DrawTextFit(const char* key, const char* text, const WindowRect& rect, uint32_t format,
                                 uint32_t color, gfx::Sprite* sprite, int32_t borderSize, bool allSides,
                                 uint32_t borderColor) {
    gfx::Font* font = GetFont(key);
    WindowRect measured = rect;
    if (font == nullptr ||
        gfx::Failed(MeasureTextRect(key, text, &measured, format | gfx::dt::NoClip, false, nullptr))) {
        return 0;
    }
    gfx::FontDesc desc;
    font->GetDesc(&desc);
    int32_t boxWidth = rect.right - rect.left, boxHeight = rect.bottom - rect.top;
    // Text may exceed the box a little before it is cut, by the font's width across and by its
    // height downwards. A box 16 high with a font height of -13 still accepts text up to 29 high;
    // abs is needed because CreateFont makes heights negative.
    bool fits = (measured.right - measured.left) - boxWidth <= static_cast<int32_t>(desc.width) &&
                (measured.bottom - measured.top) - boxHeight <= std::abs(desc.height);
    if (fits) {
        return DrawText(key, text, rect, format | gfx::dt::NoClip, color, sprite, borderSize, allSides, borderColor, 0);
    }
    // The cut text is drawn from the left edge, without wrapping and clipped to the box, since its
    // length is worked out for a single row.
    format &= ~(gfx::dt::Center | gfx::dt::Right | gfx::dt::WordBreak | gfx::dt::NoClip);
    if (gfx::Failed(BuildWidthTable(key))) {
        return gfx::kFail;
    }
    const std::array<int32_t, 256>& w = m_widths[key];
    // Space for the ellipsis is set aside first. A box of 50 with an ellipsis of 8 leaves 42: with
    // letters 10 wide the fifth brings the sum to 50, the fourth is taken back, and three letters
    // plus the ellipsis take 38.
    int32_t room = boxWidth - w[kEllipsis];
    std::string cut;
    int32_t sum = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        sum += w[static_cast<uint8_t>(*p)];
        if (sum > room) {
            if (!cut.empty()) {
                cut.pop_back();
            }
            break;
        }
        cut.push_back(*p);
    }
    cut.push_back(static_cast<char>(kEllipsis));
    return DrawText(key, cut.c_str(), rect, format, color, sprite, borderSize, allSides, borderColor, 0);
}

namespace {
FontManager* g_textFontManager = nullptr;
}

// Only the pointer is stored, so the manager must live until another one, or null, is set.
void SetFontManager(FontManager* manager) {
    g_textFontManager = manager;
}

// Without a manager of its own the text code uses the one from the application hooks, so passing
// null to SetFontManager returns to that one.
FontManager* GetTextFontManager() {
    return g_textFontManager != nullptr ? g_textFontManager : GetAppHooks()->GetFontManager();
}
