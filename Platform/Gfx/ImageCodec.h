// Image files in memory: recognising PNG, JPEG, BMP, TGA and DDS, reading their size and kind,
// decoding them to packed ARGB levels, and encoding ARGB pixels as PNG, JPEG, BMP, TGA or DDS.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

enum class ImageFileFormat : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

struct ImageInfo {
    uint32_t width = 0, height = 0, depth = 1, mipLevels = 1;
    // The texture format the image loads into when no other is asked for.
    Format format = Format::Unknown;
    ResourceType resourceType = ResourceType::Texture;
    ImageFileFormat fileFormat = ImageFileFormat::Bmp;
};

// One decoded level: packed ARGB, rows from the top.
struct ArgbImage {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct DecodedImage {
    ImageInfo info;
    std::vector<ArgbImage> levels; // level 0 first; more only for files that carry a mip chain
};

// Images wider or taller than this are refused as invalid data.
constexpr uint32_t kMaxImageSize = 16384;

Result ReadImageInfo(const void* data, size_t size, ImageInfo* out);
Result DecodeImage(const void* data, size_t size, DecodedImage* out);

// Encodes one ARGB image; alpha is kept when withAlpha is set and the file kind can hold it
// (JPEG never does). DDS is written as A8R8G8B8 or X8R8G8B8.
Result EncodeImage(ImageFileFormat format, const ArgbImage& image, bool withAlpha, std::vector<uint8_t>* out);

} // namespace gfx
