// Texel conversions between the stored colour formats and packed ARGB.
#include "Platform/Gfx/PixelFormat.h"

#include <cstring>

namespace gfx {
namespace {

// Widens an n-bit channel to 8 bits by repeating its top bits.
uint32_t Widen(uint32_t v, int bits) {
    // Widths without a case, 8 among them, come back unchanged.
    switch (bits) {
    case 1:
        return v ? 255 : 0;
    case 4:
        // Multiplying by 17 writes the four bits twice: 0xA becomes 170, which is 0xAA.
        return v * 17;
    case 5:
        // The top three bits fill the gap the shift leaves, so 31 becomes 248 | 7 = 255 and 16
        // becomes 128 | 4 = 132. A shift alone would stop at 248 and white would turn grey.
        return (v << 3) | (v >> 2);
    case 6:
        return (v << 2) | (v >> 4);
    default:
        return v;
    }
}

// Narrows an 8-bit channel to n bits, rounding to the nearest value.
uint32_t Narrow(uint32_t v, int bits) {
    uint32_t max = (1u << bits) - 1;
    // Adding 127 before the division turns truncation into rounding. For 5 bits, 132 gives (132 *
    // 31 + 127) / 255 = 16, the value Widen made 132 from.
    return (v * max + 127) / 255;
}

// Put together byte by byte, low byte first, so the texel needs no alignment and the result does
// not depend on the host's byte order.
uint16_t Load16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Store32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

uint32_t BytesPerPixel(Format f) {
    switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::D24S8:
    case Format::D24X8:
        return 4;
    case Format::R8G8B8:
        return 3;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::D16:
        return 2;
    case Format::A8:
    case Format::L8:
        return 1;
    default:
        return 0;
    }
}

// R8G8B8 is left out although it can be decoded and encoded below: a TexelStore of that format
// gets a pitch of 0 and refuses to lock.
bool IsColorFormat(Format f) {
    switch (f) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8:
    case Format::L8:
        return true;
    default:
        return false;
    }
}

bool IsDepthFormat(Format f) {
    return f == Format::D24S8 || f == Format::D24X8 || f == Format::D16;
}

bool FormatHasAlpha(Format f) {
    return f == Format::A8R8G8B8 || f == Format::A1R5G5B5 || f == Format::A4R4G4B4 || f == Format::A8;
}

uint32_t DecodePixel(Format f, const uint8_t* p) {
    switch (f) {
    case Format::A8R8G8B8:
        return Load32(p);
    case Format::X8R8G8B8:
        // The unused top byte may hold anything, so it is overwritten with full alpha.
        return Load32(p) | 0xFF000000u;
    case Format::R8G8B8:
        // The bytes lie blue, green, red in memory.
        return MakeArgb(255, p[2], p[1], p[0]);
    case Format::R5G6B5: {
        uint32_t v = Load16(p);
        return MakeArgb(255, Widen(v >> 11, 5), Widen((v >> 5) & 0x3F, 6), Widen(v & 0x1F, 5));
    }
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        uint32_t v = Load16(p);
        // The single alpha bit reads as 0 or 255; in X1R5G5B5 the same bit is ignored.
        uint32_t a = f == Format::A1R5G5B5 ? Widen(v >> 15, 1) : 255;
        return MakeArgb(a, Widen((v >> 10) & 0x1F, 5), Widen((v >> 5) & 0x1F, 5), Widen(v & 0x1F, 5));
    }
    case Format::A4R4G4B4: {
        uint32_t v = Load16(p);
        return MakeArgb(Widen(v >> 12, 4), Widen((v >> 8) & 0xF, 4), Widen((v >> 4) & 0xF, 4), Widen(v & 0xF, 4));
    }
    case Format::A8:
        // An alpha-only texel reads as black with that alpha.
        return MakeArgb(p[0], 0, 0, 0);
    case Format::L8:
        return MakeArgb(255, p[0], p[0], p[0]);
    default:
        return 0;
    }
}

// Channels the format lacks are dropped, and unused bits are written as ones.
void EncodePixel(Format f, uint32_t argb, uint8_t* p) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (f) {
    case Format::A8R8G8B8:
        Store32(p, argb);
        break;
    case Format::X8R8G8B8:
        Store32(p, argb | 0xFF000000u);
        break;
    case Format::R8G8B8:
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        break;
    case Format::R5G6B5:
        Store16(p, (Narrow(r, 5) << 11) | (Narrow(g, 6) << 5) | Narrow(b, 5));
        break;
    case Format::X1R5G5B5:
        Store16(p, 0x8000 | (Narrow(r, 5) << 10) | (Narrow(g, 5) << 5) | Narrow(b, 5));
        break;
    case Format::A1R5G5B5:
        // One alpha bit is left, so 127 is stored as transparent and 128 as opaque.
        Store16(p, ((a >= 128 ? 1u : 0u) << 15) | (Narrow(r, 5) << 10) | (Narrow(g, 5) << 5) | Narrow(b, 5));
        break;
    case Format::A4R4G4B4:
        Store16(p, (Narrow(a, 4) << 12) | (Narrow(r, 4) << 8) | (Narrow(g, 4) << 4) | Narrow(b, 4));
        break;
    case Format::A8:
        p[0] = static_cast<uint8_t>(a);
        break;
    case Format::L8:
        // The weights add up to 256, so the shift by 8 divides them out and 128 rounds: white
        // stays 255 and pure red gives (19635 + 128) >> 8 = 77.
        p[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
        break;
    default:
        break;
    }
}

// The copy serves the format whose bytes in memory already match packed ARGB on a little-endian
// host; src and dst must not overlap.
void DecodeRow(Format f, const uint8_t* src, uint32_t* dst, size_t count) {
    if (f == Format::A8R8G8B8) {
        std::memcpy(dst, src, count * 4);
        return;
    }
    // For a format without a texel size this is 0, and DecodePixel then fills the row with 0
    // without reading src.
    uint32_t bpp = BytesPerPixel(f);
    for (size_t i = 0; i < count; ++i) {
        dst[i] = DecodePixel(f, src + i * bpp);
    }
}

// Mirrors DecodeRow; a format EncodePixel does not handle leaves dst untouched.
void EncodeRow(Format f, const uint32_t* src, uint8_t* dst, size_t count) {
    if (f == Format::A8R8G8B8) {
        std::memcpy(dst, src, count * 4);
        return;
    }
    uint32_t bpp = BytesPerPixel(f);
    for (size_t i = 0; i < count; ++i) {
        EncodePixel(f, src[i], dst + i * bpp);
    }
}

} // namespace gfx
