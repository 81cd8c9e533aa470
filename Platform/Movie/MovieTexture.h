// Puts a movie's picture into a texture of the graphics layer: a rectangle of the frame copied to
// the top left of the texture's first level, in the texture's own texel format.
#pragma once

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Movie/FrameCopy.h"

#include <optional>

namespace gfx {
class Texture;
}

namespace movie {

class Movie;

// The layout a texture format keeps its texels in; none for formats a picture cannot go into.
std::optional<PixelLayout> LayoutOfFormat(gfx::Format format);

// Copies src of the movie's current picture into level 0 of the texture, clipped to it. False
// when the texture's format takes no picture or its level cannot be locked.
bool UploadFrame(const Movie& movie, gfx::Texture& texture, const FrameRect& src);

} // namespace movie
