// Resizing ARGB images: nearest texel, bilinear, or box averaging when shrinking; and the halving
// that builds mip levels.
#pragma once

#include "Platform/Gfx/ImageCodec.h"

namespace gfx {

enum class ResampleFilter { Point, Linear, Box };

ArgbImage Resample(const ArgbImage& src, uint32_t width, uint32_t height, ResampleFilter filter);
// The next smaller level of a chain (each side halved, at least 1).
ArgbImage NextMipLevel(const ArgbImage& src, ResampleFilter filter);

} // namespace gfx
