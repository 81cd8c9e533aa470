// Texel layouts of the colour formats the layer stores, and conversion of texels to and from packed
// 32-bit ARGB (alpha in the top byte). Formats without alpha read as opaque.
#pragma once

#include "Platform/Gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>

namespace gfx {

// Bytes of one texel; 0 for a format that has no per-texel layout (compressed, index, unknown).
uint32_t BytesPerPixel(Format f);
// Colour formats a texture or surface can hold with a CPU copy.
bool IsColorFormat(Format f);
bool IsDepthFormat(Format f);
bool FormatHasAlpha(Format f);

uint32_t DecodePixel(Format f, const uint8_t* texel);
void EncodePixel(Format f, uint32_t argb, uint8_t* texel);
void DecodeRow(Format f, const uint8_t* src, uint32_t* dst, size_t count);
void EncodeRow(Format f, const uint32_t* src, uint8_t* dst, size_t count);

} // namespace gfx
