// Small drawing utilities shared by the painter, the movie window, graph windows and the shell:
// back-buffer channel widths, texture row filling and clearing, texel reads, power-of-two sizes,
// comparisons of reals at a precision, four-value rectangles and colours, packed colour splitting.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"

#include <cstdint>

namespace gfx {
class Texture;
}

struct FloatRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};
struct IntRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct FloatColor {
    float red = 0, green = 0, blue = 0, alpha = 0;
};
// A record of two colours (the second form of the colour setter writes the second).
struct FloatColorPair {
    FloatColor first, second;
};

// Channel widths of the back buffer, set when the display mode is applied.
struct PixelFormatInfo {
    int32_t redBits = 0, greenBits = 0, blueBits = 0;
};
const PixelFormatInfo& GetPixelFormatInfo();

int32_t GetPixelFormatMasks(gfx::Format format, uint32_t* red, uint32_t* green, uint32_t* blue);
// Each width is 6 when the mask's sixth bit (from its lowest set bit) is set, else 5; logged.
void SetPixelFormatInfo(uint32_t red, uint32_t green, uint32_t blue);
// The smallest power of two not below n, at least 2.
uint32_t NextPowerOfTwo(uint32_t n);
// trunc(a * 10^decimals) - trunc(b * 10^decimals).
int32_t CompareAtPrecision(float a, float b, uint32_t decimals);
// Zeroes the first rows of level 0 (pitch-wide); kFail for a null texture.
gfx::Result ClearSurfaceRows(gfx::Texture* texture, uint32_t rows);
// Writes an ARGB value, converted to the texture's format, into the first texels of the first rows
// of level 0 (both limited to the level's size); kFail for a null texture.
gfx::Result FillTextureRows(gfx::Texture* texture, uint32_t texelsPerRow, uint32_t rows, uint32_t argb);
// The texel at (x, y) of level 0 as ARGB, whatever the texture's format; 0 outside the texture.
uint32_t ReadTexel(gfx::Texture* texture, int32_t x, int32_t y);
void SplitARGB(uint32_t color, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha);
uint8_t GetAlphaByte(uint32_t color);
void MakeFloatQuad(FloatRect* out, float a, float b, float c, float d);
void IntRectToFloat(FloatRect* out, const IntRect& in);
void CopyFloatRect(FloatRect* out, const FloatRect& in);
void FloatRectToInt(IntRect* out, const FloatRect& in);
FloatRect* OffsetFloatRect(FloatRect* rect, float dx, float dy);
void SetColorRGBA(FloatColorPair* record, float red, float green, float blue, float alpha);
void SetColorRGBAAt(FloatColorPair* record, float red, float green, float blue, float alpha);
