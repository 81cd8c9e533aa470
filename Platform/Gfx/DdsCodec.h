// The DDS container: reading uncompressed layouts and block-compressed DXT1, DXT3 and DXT5 images
// (decoded here to ARGB), and writing uncompressed images in the layer's texture formats.
#pragma once

#include "Platform/Gfx/ImageCodec.h"

namespace gfx {

bool IsDdsData(const void* data, size_t size);
Result ReadDdsInfo(const void* data, size_t size, ImageInfo* out);
Result DecodeDds(const void* data, size_t size, DecodedImage* out);

// A cube map (six faces, each its levels) or a volume (one layer: every level's slices in turn).
struct DecodedLayers {
    ImageInfo info;
    std::vector<std::vector<ArgbImage>> layers;
};
Result DecodeDdsLayers(const void* data, size_t size, DecodedLayers* out);

// Writes levels already laid out in a texture format (rows pitch bytes apart, level 0 first).
struct DdsLevel {
    uint32_t width = 0, height = 0, pitch = 0;
    const uint8_t* bytes = nullptr;
};
Result EncodeDds(Format format, const std::vector<DdsLevel>& levels, std::vector<uint8_t>* out);

// Decodes one 4x4 block into 16 ARGB texels (row by row).
void DecodeDxt1Block(const uint8_t* block, uint32_t out[16]);
void DecodeDxt3Block(const uint8_t* block, uint32_t out[16]);
void DecodeDxt5Block(const uint8_t* block, uint32_t out[16]);

} // namespace gfx
