/*
 * Clips a rectangle of a picture against its source and its destination, then converts it row by
 * row into the destination's texel layout. CopyFrameRect settles the common width and height once,
 * which lets ConvertRow run through a row with no bounds checks of its own. No state is kept
 * between calls, and an empty overlap gives 0 rows.
 */
#include "Platform/Movie/FrameCopy.h"

#include <algorithm>
#include <cstring>

namespace movie {

uint32_t BytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::Bgra8 || layout == PixelLayout::Rgba8 ? 4 : 2;
}

namespace {

void ConvertRow(const uint8_t* in, uint8_t* out, uint32_t count, PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Bgra8:
        std::memcpy(out, in, static_cast<size_t>(count) * 4);
        break;
    case PixelLayout::Rgba8:
        for (uint32_t i = 0; i < count; ++i) {
            out[4 * i] = in[4 * i + 2];
            out[4 * i + 1] = in[4 * i + 1];
            out[4 * i + 2] = in[4 * i];
            out[4 * i + 3] = in[4 * i + 3];
        }
        break;
    case PixelLayout::Rgb565:
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t b = in[4 * i], g = in[4 * i + 1], r = in[4 * i + 2];
            // Each channel loses its low bits: r 255, g 128, b 8 become 31, 32 and 1, packed as
            // 0xFC01. The memcpy below writes the word without needing out to be aligned.
            const auto word = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            std::memcpy(out + 2 * i, &word, 2);
        }
        break;
    case PixelLayout::Xrgb1555:
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t b = in[4 * i], g = in[4 * i + 1], r = in[4 * i + 2];
            const auto word = static_cast<uint16_t>(0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            std::memcpy(out + 2 * i, &word, 2);
        }
        break;
    }
}

} // namespace

uint32_t CopyFrameRect(const BgraImage& image, const FrameRect& src, void* dest, uint32_t destPitch,
                       uint32_t destHeight, uint32_t destX, uint32_t destY, PixelLayout layout) {
    if (!image.pixels || !dest || src.x >= image.width || src.y >= image.height) {
        return 0;
    }
    const uint32_t bpp = BytesPerPixel(layout);
    const uint32_t destWidth = destPitch / bpp;
    if (destX >= destWidth || destY >= destHeight) {
        return 0;
    }
    // The early returns above guarantee that none of these unsigned subtractions wraps. With a
    // picture 100 wide, src.x 90, src.width 20 and ample room in the destination, 10 columns are
    // copied.
    const uint32_t cols = std::min({src.width, image.width - src.x, destWidth - destX});
    const uint32_t rows = std::min({src.height, image.height - src.y, destHeight - destY});
    auto* out = static_cast<uint8_t*>(dest);
    for (uint32_t row = 0; row < rows; ++row) {
        const uint8_t* from = image.pixels + static_cast<size_t>(src.y + row) * image.stride + src.x * 4;
        uint8_t* to = out + static_cast<size_t>(destY + row) * destPitch + static_cast<size_t>(destX) * bpp;
        ConvertRow(from, to, cols, layout);
    }
    return rows;
}

} // namespace movie
