// Drawing utilities.
#include "Window/QV3DLib3.h"

#include "Foundation/DebugLog.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Small helpers for pixel formats, texture memory, rectangles and colours. GetPixelFormatMasks
// gives a format's channel masks, and SetPixelFormatInfo turns such masks into bit counts, kept in
// a single record that is made on first use and that GetPixelFormatInfo hands out. The texture
// functions lock level 0, work on its rows by the pitch, and unlock after every successful lock.
PixelFormatInfo& Info() {
    static PixelFormatInfo info;
    return info;
}

// Shifts the mask down to bit 0 and tests bit 5: 0x07E0 becomes 0x3F and gives 6, 0xF800 becomes
// 0x1F and gives 5. Zero must be answered first, since the shift loop would never find a set bit.
int32_t ChannelBits(uint32_t mask) {
    if (mask == 0) {
        return 5;
    }
    while ((mask & 1) == 0) {
        mask >>= 1;
    }
    return (mask & 0x20) != 0 ? 6 : 5;
}

} // namespace

const PixelFormatInfo& GetPixelFormatInfo() {
    return Info();
}

// Formats not listed get the masks of 8-bit channels. The three pointers are written without a
// check, so each must be valid.
int32_t GetPixelFormatMasks(gfx::Format format, uint32_t* red, uint32_t* green, uint32_t* blue) {
    switch (format) {
    case gfx::Format::R5G6B5:
        *red = 0xF800, *green = 0x07E0, *blue = 0x001F;
        break;
    case gfx::Format::X1R5G5B5:
    case gfx::Format::A1R5G5B5:
        *red = 0x7C00, *green = 0x03E0, *blue = 0x001F;
        break;
    default:
        *red = 0xFF0000, *green = 0x00FF00, *blue = 0x0000FF;
        break;
    }
    return 0;
}

void SetPixelFormatInfo(uint32_t red, uint32_t green, uint32_t blue) {
    PixelFormatInfo& info = Info();
    info.redBits = ChannelBits(red);
    info.greenBits = ChannelBits(green);
    info.blueBits = ChannelBits(blue);
    DebugMessage("RGB in format %d:%d:%d, Masks reported as %x:%x:%x", info.redBits, info.greenBits, info.blueBits, red,
                 green, blue);
}

// Starts at 2, so 0 and 1 also give 2; 5 gives 8 and 8 stays 8. The loop stops at 0x80000000
// because one more shift would make p zero and it would never end; a larger n therefore gets a
// result below itself.
uint32_t NextPowerOfTwo(uint32_t n) {
    uint32_t p = 2;
    while (p < n && p != 0x80000000u) {
        p <<= 1;
    }
    return p;
}

// Digits past the given decimals are cut off, not rounded: at one decimal 1.25 and 1.5 compare as
// 12 - 15 = -3, and 1.25 and 1.29 as equal. The scaled difference must fit an int32_t.
int32_t CompareAtPrecision(float a, float b, uint32_t decimals) {
    double scale = std::pow(10.0, static_cast<double>(decimals));
    return static_cast<int32_t>(std::trunc(static_cast<double>(a) * scale) -
                                std::trunc(static_cast<double>(b) * scale));
}

gfx::Result ClearSurfaceRows(gfx::Texture* texture, uint32_t rows) {
    if (texture == nullptr) {
        return gfx::kFail;
    }
    gfx::Ref<gfx::Texture> hold = gfx::Ref<gfx::Texture>::Share(texture);
    gfx::LockedRect locked;
    gfx::Result r = texture->LockRect(0, &locked, nullptr, 0);
    if (gfx::Succeeded(r)) {
        rows = std::min(rows, texture->Height());
        for (uint32_t y = 0; y < rows; ++y) {
            // Clears the whole pitch, so any padding after the last texel of the row becomes zero
            // too.
            std::memset(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch, 0,
                        static_cast<size_t>(locked.pitch));
        }
        texture->UnlockRect(0);
    }
    return r;
}

gfx::Result FillTextureRows(gfx::Texture* texture, uint32_t texelsPerRow, uint32_t rows, uint32_t argb) {
    if (texture == nullptr) {
        return gfx::kFail;
    }
    gfx::LockedRect locked;
    gfx::Result r = texture->LockRect(0, &locked, nullptr, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    // Written in the texture's own texel size, so a 16-bit texture gets 16-bit texels and nothing
    // past a row or the last row is touched.
    gfx::Format format = texture->GetFormat();
    uint32_t size = gfx::BytesPerPixel(format);
    texelsPerRow = std::min(texelsPerRow, texture->Width());
    rows = std::min(rows, texture->Height());
    uint8_t texel[4] = {};
    // A format without a whole number of bytes per texel is left unwritten, yet the lock is still
    // released and its result returned.
    if (size > 0) {
        gfx::EncodePixel(format, argb, texel);
        for (uint32_t y = 0; y < rows; ++y) {
            uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < texelsPerRow; ++x) {
                std::memcpy(row + static_cast<size_t>(x) * size, texel, size);
            }
        }
    }
    texture->UnlockRect(0);
    return r;
}

// Returns 0 for a null texture, a position outside it or a failed lock, so a caller cannot tell
// these from a texel whose value is 0.
uint32_t ReadTexel(gfx::Texture* texture, int32_t x, int32_t y) {
    if (texture == nullptr || x < 0 || y < 0 || static_cast<uint32_t>(x) >= texture->Width() ||
        static_cast<uint32_t>(y) >= texture->Height()) {
        return 0;
    }
    gfx::Format format = texture->GetFormat();
    uint32_t size = gfx::BytesPerPixel(format);
    gfx::LockedRect locked;
    // Compressed images have no texel layout to read; they count as empty.
    if (size == 0 || gfx::Failed(texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly))) {
        return 0;
    }
    const uint8_t* at = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch +
                        static_cast<size_t>(x) * size;
    // Decoded before the unlock, because the pointer is valid only while the texture is locked.
    uint32_t value = gfx::DecodePixel(format, at);
    texture->UnlockRect(0);
    return value;
}

// Each cast keeps the low byte after the shift: 0x80FF4020 gives red 0xFF, green 0x40, blue 0x20
// and alpha 0x80.
void SplitARGB(uint32_t color, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) {
    *red = static_cast<uint8_t>(color >> 16);
    *green = static_cast<uint8_t>(color >> 8);
    *blue = static_cast<uint8_t>(color);
    *alpha = static_cast<uint8_t>(color >> 24);
}

uint8_t GetAlphaByte(uint32_t color) {
    return static_cast<uint8_t>(color >> 24);
}

void MakeFloatQuad(FloatRect* out, float a, float b, float c, float d) {
    *out = {a, b, c, d};
}

void IntRectToFloat(FloatRect* out, const IntRect& in) {
    *out = {static_cast<float>(in.left), static_cast<float>(in.top), static_cast<float>(in.right),
            static_cast<float>(in.bottom)};
}

void CopyFloatRect(FloatRect* out, const FloatRect& in) {
    *out = in;
}

// The casts drop the fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2; the values must
// lie within the int32_t range.
void FloatRectToInt(IntRect* out, const FloatRect& in) {
    *out = {static_cast<int32_t>(in.left), static_cast<int32_t>(in.top), static_cast<int32_t>(in.right),
            static_cast<int32_t>(in.bottom)};
}

// Opposite edges move by the same amount, which keeps the size; the rectangle is changed in place
// and the same pointer is returned.
FloatRect* OffsetFloatRect(FloatRect* rect, float dx, float dy) {
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return rect;
}

void SetColorRGBA(FloatColorPair* record, float red, float green, float blue, float alpha) {
    record->first = {red, green, blue, alpha};
}

// Fills the second colour of the pair, where SetColorRGBA fills the first.
void SetColorRGBAAt(FloatColorPair* record, float red, float green, float blue, float alpha) {
    record->second = {red, green, blue, alpha};
}
