// Movie files from data folders and mods opened from their bytes: the summary, a few frames decoded
// in order and after a jump, and the picture copied into each texture layout.
#include "FuzzSupport.h"

#include "Platform/Movie/Movie.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    movie::MovieOptions options;
    options.sound = false;
    std::string error;
    std::unique_ptr<movie::Movie> film = movie::Movie::OpenMemory(bytes, options, &error);
    if (!film) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(film->Width() >= 1 && film->Height() >= 1 && film->Width() <= movie::kMaxMovieSide &&
               film->Height() <= movie::kMaxMovieSide);
    // Pictures of up to 8192 x 8192 are accepted, and a few bytes of a codec can describe one; each
    // such frame is seconds of real decoding under the sanitizers, not a fault. Frames are decoded
    // up to a size the game's movies never exceed.
    if (uint64_t{film->Width()} * film->Height() > 2048u * 2048u) {
        return 0;
    }
    for (int i = 0; i < 6 && !film->AtEnd(); ++i) {
        film->DoFrame();
        film->NextFrame();
    }
    film->Goto(film->FrameCount());
    film->DoFrame();
    film->Goto(2);
    film->DoFrame();
    // A corner of the picture into a small buffer of each layout.
    std::vector<uint32_t> buffer(32 * 32);
    movie::FrameRect corner{0, 0, 32, 32};
    for (movie::PixelLayout layout : {movie::PixelLayout::Bgra8, movie::PixelLayout::Rgba8, movie::PixelLayout::Rgb565,
                                      movie::PixelLayout::Xrgb1555}) {
        film->CopyToBuffer(buffer.data(), 32 * 4, 32, 0, 0, corner, layout);
    }
    film->KeyFrameAtOrBefore(film->FrameCount());
    film->NextKeyFrame(1, true);
    return 0;
}
