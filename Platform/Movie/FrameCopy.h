// Copies a rectangle of a decoded picture (32-bit BGRA, rows from the top) into a texture's or a
// surface's memory in its own texel layout, clipped to both.
#pragma once

#include <cstdint>

namespace movie {

// Texel layouts as they lie in memory (little-endian words).
enum class PixelLayout {
    Bgra8,    // bytes B, G, R, A: the 32-bit ARGB and XRGB texture formats
    Rgba8,    // bytes R, G, B, A
    Rgb565,   // 16-bit words, red in the top five bits
    Xrgb1555, // 16-bit words with the top bit set (opaque), then five bits each of red, green, blue
};

uint32_t BytesPerPixel(PixelLayout layout);

struct FrameRect {
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// The picture: width x height pixels of 4 bytes, stride bytes between rows.
struct BgraImage {
    const uint8_t* pixels = nullptr;
    uint32_t width = 0, height = 0;
    uint32_t stride = 0;
};

// Copies src (clipped to the picture) to destX, destY of a destination destPitch bytes a row and
// destHeight rows (clipped to it: the row width is destPitch / bytes per pixel). Answers the number
// of rows written.
uint32_t CopyFrameRect(const BgraImage& image, const FrameRect& src, void* dest, uint32_t destPitch,
                       uint32_t destHeight, uint32_t destX, uint32_t destY, PixelLayout layout);

} // namespace movie
