/*
 * Copies a movie frame through a locked texture level: UploadFrame asks LayoutOfFormat first, so
 * an unmatched format is refused before the lock, and past the lock the only way out runs through
 * the unlock.
 */
#include "Platform/Movie/MovieTexture.h"

#include "Platform/Gfx/Texture.h"
#include "Platform/Movie/Movie.h"

namespace movie {

std::optional<PixelLayout> LayoutOfFormat(gfx::Format format) {
    switch (format) {
    case gfx::Format::A8R8G8B8:
    case gfx::Format::X8R8G8B8:
        return PixelLayout::Bgra8;
    case gfx::Format::R5G6B5:
        return PixelLayout::Rgb565;
    case gfx::Format::X1R5G5B5:
    case gfx::Format::A1R5G5B5:
        return PixelLayout::Xrgb1555;
    default:
        return std::nullopt;
    }
}

bool UploadFrame(const Movie& movie, gfx::Texture& texture, const FrameRect& src) {
    const std::optional<PixelLayout> layout = LayoutOfFormat(texture.GetFormat());
    if (!layout) {
        return false;
    }
    gfx::LockedRect locked;
    if (gfx::Failed(texture.LockRect(0, &locked, nullptr, 0))) {
        return false;
    }
    // The copy takes the pitch as unsigned, so a negative one would turn into a huge stride.
    if (locked.pitch > 0) {
        movie.CopyToBuffer(locked.bits, static_cast<uint32_t>(locked.pitch), texture.Height(), 0, 0, src, *layout);
    }
    texture.UnlockRect(0);
    return locked.pitch > 0;
}

} // namespace movie
