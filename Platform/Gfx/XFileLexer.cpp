// The ".x" file's header, its compressed form and the tokens of its text and binary forms.
#include "Platform/Gfx/XFileInternal.h"

#include <zlib.h>

#include <cstring>

namespace gfx {
using namespace xbin;

namespace {

// Blocks of the compressed form hold at most this much plain data.
constexpr size_t kBlock = 32768;

// The result is an int, not a byte, so that -1 can mark a character that is no hex digit.
// ParseGuid tests for that before it joins two digits into a byte.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
bool ParseGuid(const char* s, size_t n, Guid* out) {
    // The length is tested first, which keeps the fixed dash positions 8, 13, 18 and 23 inside the
    // text.
    if (n != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') {
        return false;
    }
    uint8_t bytes[16];
    int b = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == '-') {
            continue;
        }
        // Digits are taken in pairs, high half first, so "3D" gives 3 * 16 + 13 = 61. A dash or
        // any other character in the second place gives -1 and refuses the text. The extra step of
        // i at the end of the loop moves past the second digit.
        int hi = HexValue(s[i]), lo = i + 1 < n ? HexValue(s[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            return false;
        }
        bytes[b++] = static_cast<uint8_t>(hi * 16 + lo);
        ++i;
    }
    // The text writes the first three fields with their highest byte first, so they are built by
    // shifts and don't depend on the machine's byte order. "3D82AB43-62DA-11CF-AB39-0020AF71E433"
    // gives data1 0x3D82AB43, data2 0x62DA, data3 0x11CF, and data4 takes the last eight bytes in
    // the order written.
    out->data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    out->data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    out->data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out->data4, bytes + 8, 8);
    return true;
}

// One reserved word of the text form, with the token kind it turns into and, for a type, the
// primitive it stands for.
struct Keyword {
    const char* text;
    XTok kind;
    XPrim prim;
};

// LexText compares whole words against this table, case included, so "word" stays a plain name.
// Several spellings share one primitive: BYTE and UCHAR both give UChar, and STRING, LPSTR,
// CSTRING and UNICODE all give String.
const Keyword kKeywords[] = {
    {"template", XTok::Template, XPrim::None}, {"array", XTok::Array, XPrim::None},
    {"WORD", XTok::Type, XPrim::Word},         {"DWORD", XTok::Type, XPrim::DWord},
    {"FLOAT", XTok::Type, XPrim::Float},       {"DOUBLE", XTok::Type, XPrim::Double},
    {"CHAR", XTok::Type, XPrim::Char},         {"UCHAR", XTok::Type, XPrim::UChar},
    {"BYTE", XTok::Type, XPrim::UChar},        {"SWORD", XTok::Type, XPrim::SWord},
    {"SDWORD", XTok::Type, XPrim::SDWord},     {"STRING", XTok::Type, XPrim::String},
    {"LPSTR", XTok::Type, XPrim::String},      {"CSTRING", XTok::Type, XPrim::String},
    {"UNICODE", XTok::Type, XPrim::String},
};

// Bytes from 0x80 up count as letters, so names in non-ASCII text stay whole. The cast is needed
// because char may be signed, and such bytes would then compare as negative.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Digits, dashes and dots may follow the first character but not start a name: "Bone-01.L" is one
// token, not a name followed by numbers.
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

// These are sizes in object data, not in the file: a Float takes 4 bytes even when the file stores
// 64-bit floats. None, which marks a member of template type, gives 0 because such a member has no
// fixed size of its own.
size_t XPrimSize(XPrim p) {
    switch (p) {
    case XPrim::Word:
    case XPrim::SWord:
        return 2;
    case XPrim::DWord:
    case XPrim::SDWord:
    case XPrim::Float:
        return 4;
    case XPrim::Double:
        return 8;
    case XPrim::Char:
    case XPrim::UChar:
        return 1;
    case XPrim::String:
        // A string member is stored as a pointer, so object layouts with strings differ between
        // 32-bit and 64-bit builds.
        return sizeof(const char*);
    default:
        return 0;
    }
}

// Each name returned here, apart from "?", is also in kKeywords and maps back to the same
// primitive. Aliases are not kept: a member declared as BYTE is named UCHAR, and one declared as
// LPSTR is named STRING.
const char* XPrimName(XPrim p) {
    switch (p) {
    case XPrim::Word:
        return "WORD";
    case XPrim::DWord:
        return "DWORD";
    case XPrim::Float:
        return "FLOAT";
    case XPrim::Double:
        return "DOUBLE";
    case XPrim::Char:
        return "CHAR";
    case XPrim::UChar:
        return "UCHAR";
    case XPrim::SWord:
        return "SWORD";
    case XPrim::SDWord:
        return "SDWORD";
    case XPrim::String:
        return "STRING";
    default:
        return "?";
    }
}

bool ReadXHeader(const uint8_t* data, size_t size, XHeader* out, std::string* why) {
    // The size test must come first, since the fields at offsets 8 and 12 are read below without
    // further checks. Bytes 4 to 7 are not looked at.
    if (size < 16 || std::memcmp(data, "xof ", 4) != 0) {
        *why = "not an .x file (no \"xof \" header)";
        return false;
    }
    const char* format = reinterpret_cast<const char*>(data + 8);
    const char* floats = reinterpret_cast<const char*>(data + 12);
    if (std::memcmp(format, "txt ", 4) == 0) {
        *out = XHeader{false, false, false};
    } else if (std::memcmp(format, "bin ", 4) == 0) {
        *out = XHeader{true, false, false};
    } else if (std::memcmp(format, "tzip", 4) == 0) {
        *out = XHeader{false, true, false};
    } else if (std::memcmp(format, "bzip", 4) == 0) {
        *out = XHeader{true, true, false};
    } else {
        *why = "unknown .x file format \"" + std::string(format, 4) + "\"";
        return false;
    }
    // The format branches above reset the whole struct with doubles false, so this must come after
    // them. With "0032" the flag just stays false.
    if (std::memcmp(floats, "0064", 4) == 0) {
        out->doubles = true;
    } else if (std::memcmp(floats, "0032", 4) != 0) {
        *why = "unknown .x float size \"" + std::string(floats, 4) + "\"";
        return false;
    }
    return true;
}

bool InflateXFile(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* why) {
    // The header takes 16 bytes and the plain size 4 more, so the first block starts at offset 20.
    // Only the "bzip" mark is told apart here; the caller is expected to have passed the header
    // through ReadXHeader first.
    if (size < 20) {
        *why = "compressed .x file too short";
        return false;
    }
    uint32_t total = 0;
    std::memcpy(&total, data + 16, 4);
    // The stored size counts the plain file's 16-byte header too. A size of exactly 16 means an
    // empty body, and the loop below then doesn't run.
    if (total < 16) {
        *why = "compressed .x file has a bad size";
        return false;
    }
    out->assign(data, data + 16);
    // The plain file's header says what the compressed form held.
    std::memcpy(out->data() + 8, std::memcmp(data + 8, "bzip", 4) == 0 ? "bin " : "txt ", 4);
    const uint8_t* at = data + 20;
    const uint8_t* end = data + size;
    while (out->size() < total) {
        // Six bytes are the least a block can open with: two for the plain size, two for the
        // packed size and two for the "CK" mark.
        if (end - at < 6) {
            *why = "compressed .x file is truncated";
            return false;
        }
        uint16_t plain = 0, packed = 0;
        std::memcpy(&plain, at, 2);
        std::memcpy(&packed, at + 2, 2);
        at += 4;
        // The packed size includes the two "CK" bytes, so it can't be below 2, and inflate is
        // later given packed - 2 bytes. An empty block is refused because it would add nothing
        // towards the total, and a block that would pass the total is refused before the output
        // grows.
        if (packed < 2 || static_cast<size_t>(end - at) < packed || at[0] != 'C' || at[1] != 'K' || plain == 0 ||
            plain > kBlock || out->size() + plain > total) {
            *why = "compressed .x file has a damaged block";
            return false;
        }
        z_stream z{};
        // Negative window bits select raw deflate data, with no zlib header or checksum around it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            *why = "inflate could not start";
            return false;
        }
        // Each block may refer back into the one before it.
        size_t previous = std::min(out->size() - 16, kBlock);
        if (previous > 0) {
            // The dictionary is taken from the plain output and leaves out the 16 header bytes,
            // which were never compressed. zlib copies it into its own window, so the resize below
            // may move the buffer without harm.
            inflateSetDictionary(&z, out->data() + out->size() - previous, static_cast<uInt>(previous));
        }
        size_t start = out->size();
        out->resize(start + plain);
        z.next_in = const_cast<uint8_t*>(at + 2);
        z.avail_in = packed - 2u;
        // This pointer has to be taken after the resize, which can reallocate the buffer.
        z.next_out = out->data() + start;
        z.avail_out = plain;
        int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        // Leftover output space means the block held less than its stated plain size. Accepting it
        // would leave zero bytes in the file and shift nothing after them into place.
        if ((r != Z_STREAM_END && r != Z_OK) || z.avail_out != 0) {
            *why = "compressed .x file has a block that does not inflate";
            return false;
        }
        at += packed;
    }
    return true;
}

bool DeflateXFile(const std::vector<uint8_t>& plain, std::vector<uint8_t>* out) {
    // The total is written as a 32-bit number, so a larger file can't be represented.
    if (plain.size() < 16 || plain.size() > 0xFFFFFFFFu) {
        return false;
    }
    out->assign(plain.begin(), plain.begin() + 16);
    // Only the four format bytes change. The float size at offset 12 is carried over, so
    // InflateXFile can rebuild a header that ReadXHeader accepts.
    std::memcpy(out->data() + 8, std::memcmp(plain.data() + 8, "bin ", 4) == 0 ? "bzip" : "tzip", 4);
    auto total = static_cast<uint32_t>(plain.size());
    const auto* t = reinterpret_cast<const uint8_t*>(&total);
    out->insert(out->end(), t, t + 4);
    // Blocks cover the body only. A plain file of 70016 bytes has a body of 70000 and gives blocks
    // of 32768, 32768 and 4464 bytes, with 70016 as the stored total.
    for (size_t start = 16; start < plain.size(); start += kBlock) {
        size_t n = std::min(kBlock, plain.size() - start);
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            return false;
        }
        // The first block has no dictionary, and each later one gets the full 32768 bytes before
        // it. This must match what InflateXFile supplies, or the back references would resolve to
        // other bytes.
        size_t previous = std::min(start - 16, kBlock);
        if (previous > 0) {
            deflateSetDictionary(&z, plain.data() + start - previous, static_cast<uInt>(previous));
        }
        // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
        // complete the block.
        std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(n)));
        z.next_in = const_cast<uint8_t*>(plain.data() + start);
        z.avail_in = static_cast<uInt>(n);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        int r = deflate(&z, Z_FINISH);
        size_t used = packed.size() - z.avail_out;
        deflateEnd(&z);
        // The packed size, with the "CK" mark added, has to fit its 16-bit field.
        if (r != Z_STREAM_END || used + 2 > 0xFFFF) {
            return false;
        }
        auto plainSize = static_cast<uint16_t>(n), packedSize = static_cast<uint16_t>(used + 2);
        out->insert(out->end(), reinterpret_cast<const uint8_t*>(&plainSize),
                    reinterpret_cast<const uint8_t*>(&plainSize) + 2);
        out->insert(out->end(), reinterpret_cast<const uint8_t*>(&packedSize),
                    reinterpret_cast<const uint8_t*>(&packedSize) + 2);
        out->push_back('C');
        out->push_back('K');
        out->insert(out->end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(used));
    }
    return true;
}

XLexer::XLexer(const uint8_t* data, size_t size, bool binary, bool doubles)
    : m_begin(data), m_at(data), m_end(data + size), m_binary(binary), m_doubles(doubles) {}

// Holds one token of lookahead: repeated calls return the same token until Next takes it. The
// reference is to the lexer's own copy, whose contents are moved out by Next, so a caller that
// still needs them must copy them first.
const XToken& XLexer::Peek() {
    if (!m_peeked) {
        m_peek = Lex();
        m_peeked = true;
    }
    return m_peek;
}

XToken XLexer::Next() {
    if (m_peeked) {
        m_peeked = false;
        return std::move(m_peek);
    }
    return Lex();
}

// The position is that of the lexer, so after a Peek it lies past the peeked token. The 16 added
// for the binary form counts the header, which the lexer isn't given.
std::string XLexer::Where() const {
    if (m_binary) {
        return "byte " + std::to_string(16 + (m_at - m_begin));
    }
    return "line " + std::to_string(m_line);
}

XToken XLexer::Fail(std::string why) {
    // The reason is kept in the lexer rather than in the token, so callers get it from Problem.
    m_problem = std::move(why);
    XToken t;
    t.kind = XTok::Error;
    m_at = m_end; // nothing more comes after an error
    m_listLeft = 0;
    return t;
}

XToken XLexer::Lex() {
    return m_binary ? LexBinary() : LexText();
}

bool XLexer::ReadU32(uint32_t* out) {
    // On too few bytes the position stays where it was. The copy through memcpy is needed because
    // binary tokens are not aligned.
    if (m_end - m_at < 4) {
        return false;
    }
    std::memcpy(out, m_at, 4);
    m_at += 4;
    return true;
}

bool XLexer::ReadU16(uint16_t* out) {
    if (m_end - m_at < 2) {
        return false;
    }
    std::memcpy(out, m_at, 2);
    m_at += 2;
    return true;
}

XToken XLexer::LexText() {
    XToken t;
    for (;;) {
        // Zero bytes count as blank space, so padding after the text doesn't raise an error.
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\r' || *m_at == '\n' || *m_at == 0)) {
            m_line += *m_at == '\n' ? 1 : 0;
            ++m_at;
        }
        if (m_at < m_end && (*m_at == '#' || (*m_at == '/' && m_at + 1 < m_end && m_at[1] == '/'))) {
            // The newline is left for the blank loop above, which is where it gets counted for
            // Where.
            while (m_at < m_end && *m_at != '\n') {
                ++m_at;
            }
            continue;
        }
        break;
    }
    if (m_at >= m_end) {
        // The token is still as constructed, and its default kind is End.
        return t;
    }
    char c = static_cast<char>(*m_at);
    auto single = [&](XTok kind) {
        ++m_at;
        t.kind = kind;
        return t;
    };
    switch (c) {
    case '{':
        return single(XTok::OBrace);
    case '}':
        return single(XTok::CBrace);
    case '(':
        return single(XTok::OParen);
    case ')':
        return single(XTok::CParen);
    case '[':
        return single(XTok::OBracket);
    case ']':
        return single(XTok::CBracket);
    case '>':
        return single(XTok::CAngle);
    case ',':
        return single(XTok::Comma);
    case ';':
        return single(XTok::Semicolon);
    default:
        break;
    }
    if (c == '<') {
        // An identifier in angle brackets becomes one Guid token. If the text up to the next '>'
        // is not an identifier, only the '<' is consumed and what follows is read as ordinary
        // tokens.
        const auto* close = static_cast<const uint8_t*>(std::memchr(m_at, '>', static_cast<size_t>(m_end - m_at)));
        if (close != nullptr) {
            std::string inner(reinterpret_cast<const char*>(m_at + 1), static_cast<size_t>(close - m_at - 1));
            size_t a = inner.find_first_not_of(" \t"), b = inner.find_last_not_of(" \t");
            if (a != std::string::npos && ParseGuid(inner.c_str() + a, b - a + 1, &t.guid)) {
                m_at = close + 1;
                t.kind = XTok::Guid;
                return t;
            }
        }
        return single(XTok::OAngle);
    }
    if (c == '"') {
        const uint8_t* start = ++m_at;
        // There are no escapes: a backslash is kept as it is, so file paths come through
        // unchanged. Newlines inside the string still count towards the line number.
        while (m_at < m_end && *m_at != '"') {
            m_line += *m_at == '\n' ? 1 : 0;
            ++m_at;
        }
        if (m_at >= m_end) {
            return Fail("unterminated string");
        }
        t.kind = XTok::String;
        t.text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(m_at - start));
        ++m_at;
        return t;
    }
    auto digitAt = [&](size_t i) { return m_at + i < m_end && m_at[i] >= '0' && m_at[i] <= '9'; };
    bool sign = c == '-' || c == '+';
    // Accepts starts such as "5", "-5", ".5" and "-.5". It has to precede the test for a lone dot,
    // or ".5" would split into a dot and an integer.
    if (digitAt(0) || ((sign || c == '.') && digitAt(1)) ||
        (sign && m_at + 1 < m_end && m_at[1] == '.' && digitAt(2))) {
        const char* start = reinterpret_cast<const char*>(m_at);
        const char* stop = reinterpret_cast<const char*>(m_end);
        const char* p = start;
        if (*p == '-' || *p == '+') {
            ++p;
        }
        bool real = false;
        // A sign continues the number only right after an exponent letter: "1.5e-3" is one token,
        // while "1-2" gives 1 and then -2.
        while (p < stop && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' ||
                            ((*p == '-' || *p == '+') && (p[-1] == 'e' || p[-1] == 'E')))) {
            real = real || *p == '.' || *p == 'e' || *p == 'E';
            ++p;
        }
        std::string text(start, p);
        m_at = reinterpret_cast<const uint8_t*>(p);
        char* used = nullptr;
        if (real) {
            t.number = std::strtod(text.c_str(), &used);
            t.kind = XTok::Float;
        } else {
            long long v = std::strtoll(text.c_str(), &used, 10);
            t.kind = XTok::Integer;
            // A negative integer keeps its bit pattern here and its value in number: "-1" gives
            // integer 4294967295 and number -1.0.
            t.integer = static_cast<uint32_t>(v);
            t.number = static_cast<double>(v);
        }
        // The scan above takes any run of digits, dots and exponent letters, so malformed ones are
        // caught here: for "1.2.3" the conversion stops at the second dot, and the leftover text
        // is refused.
        if (used == nullptr || *used != 0) {
            return Fail("bad number \"" + text + "\"");
        }
        return t;
    }
    if (c == '.') {
        return single(XTok::Dot);
    }
    if (IsNameStart(c)) {
        const uint8_t* start = m_at;
        while (m_at < m_end && IsNameChar(static_cast<char>(*m_at))) {
            ++m_at;
        }
        t.text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(m_at - start));
        t.kind = XTok::Name;
        for (const Keyword& k : kKeywords) {
            if (t.text == k.text) {
                t.kind = k.kind;
                t.prim = k.prim;
            }
        }
        return t;
    }
    return Fail(std::string("unexpected character '") + c + "'");
}

XToken XLexer::LexBinary() {
    XToken t;
    // While a list is being handed out, the bytes at the current position are bare values with no
    // token code, so this must be settled before a code is read.
    if (m_listLeft > 0) {
        --m_listLeft;
        if (!m_listFloats) {
            uint32_t v = 0;
            if (!ReadU32(&v)) {
                return Fail("truncated integer list");
            }
            t.kind = XTok::Integer;
            t.integer = v;
            t.number = v;
            return t;
        }
        t.kind = XTok::Float;
        if (m_doubles) {
            if (m_end - m_at < 8) {
                return Fail("truncated float list");
            }
            std::memcpy(&t.number, m_at, 8);
            m_at += 8;
        } else {
            float f = 0;
            if (m_end - m_at < 4) {
                return Fail("truncated float list");
            }
            std::memcpy(&f, m_at, 4);
            m_at += 4;
            t.number = f;
        }
        return t;
    }
    if (m_at >= m_end) {
        return t;
    }
    uint16_t code = 0;
    if (!ReadU16(&code)) {
        return Fail("truncated token");
    }
    uint32_t n = 0;
    switch (code) {
    case kName:
    case kString: {
        if (!ReadU32(&n) || static_cast<size_t>(m_end - m_at) < n) {
            return Fail("truncated name or string");
        }
        t.kind = code == kName ? XTok::Name : XTok::String;
        t.text.assign(reinterpret_cast<const char*>(m_at), n);
        m_at += n;
        if (code == kString) {
            // A string ends with the separator that follows it.
            uint16_t end = 0;
            // The separator is taken here and yields no token of its own, unlike in the text form,
            // where it comes out as the next token. Any other code is left in place.
            if (m_end - m_at >= 2) {
                std::memcpy(&end, m_at, 2);
                if (end == kSemicolon || end == kComma) {
                    m_at += 2;
                }
            }
        }
        return t;
    }
    case kInteger:
        if (!ReadU32(&t.integer)) {
            return Fail("truncated integer");
        }
        t.kind = XTok::Integer;
        t.number = t.integer;
        return t;
    case kGuid: {
        if (m_end - m_at < 16) {
            return Fail("truncated identifier");
        }
        // The fields are stored as numbers, so they are copied one by one in the machine's byte
        // order, unlike the digit order of the text form.
        std::memcpy(&t.guid.data1, m_at, 4);
        std::memcpy(&t.guid.data2, m_at + 4, 2);
        std::memcpy(&t.guid.data3, m_at + 6, 2);
        std::memcpy(t.guid.data4, m_at + 8, 8);
        m_at += 16;
        t.kind = XTok::Guid;
        return t;
    }
    case kIntegerList:
    case kFloatList: {
        if (!ReadU32(&n)) {
            return Fail("truncated list");
        }
        size_t width = code == kIntegerList ? 4 : (m_doubles ? 8 : 4);
        // Dividing the bytes left, instead of multiplying the count, avoids overflow: with 100
        // bytes left and 8-byte floats, at most 12 values are accepted.
        if (static_cast<size_t>(m_end - m_at) / width < n) {
            return Fail("list longer than the file");
        }
        m_listLeft = n;
        m_listFloats = code == kFloatList;
        // Calling again gives the list's first value, so a list never shows up as a token itself.
        // An empty list leaves nothing to hand out, and the call moves on to the token after it.
        return LexBinary();
    }
    case kOBrace:
        t.kind = XTok::OBrace;
        return t;
    case kCBrace:
        t.kind = XTok::CBrace;
        return t;
    case kOParen:
        t.kind = XTok::OParen;
        return t;
    case kCParen:
        t.kind = XTok::CParen;
        return t;
    case kOBracket:
        t.kind = XTok::OBracket;
        return t;
    case kCBracket:
        t.kind = XTok::CBracket;
        return t;
    case kOAngle:
        t.kind = XTok::OAngle;
        return t;
    case kCAngle:
        t.kind = XTok::CAngle;
        return t;
    case kDot:
        t.kind = XTok::Dot;
        return t;
    case kComma:
        t.kind = XTok::Comma;
        return t;
    case kSemicolon:
        t.kind = XTok::Semicolon;
        return t;
    case kTemplate:
        t.kind = XTok::Template;
        return t;
    case kArray:
        t.kind = XTok::Array;
        return t;
    default:
        break;
    }
    // Indexed by code - kWord, so the order must follow the codes in xbin: kUChar is 45 and picks
    // entry 5. The None at entry 8 only fills the place of kVoid, which the test below excludes,
    // so it ends as an unknown token.
    static const XPrim kTypes[] = {XPrim::Word, XPrim::DWord,  XPrim::Float,  XPrim::Double,
                                   XPrim::Char, XPrim::UChar,  XPrim::SWord,  XPrim::SDWord,
                                   XPrim::None, XPrim::String, XPrim::String, XPrim::String};
    if (code >= kWord && code <= kCString && code != kVoid) {
        t.kind = XTok::Type;
        t.prim = kTypes[code - kWord];
        return t;
    }
    return Fail("unknown token " + std::to_string(code));
}

} // namespace gfx
