// Where a mixer voice takes its samples from: a decoded sound file or a stream that another part of
// the program fills (the sound track of a movie).
#pragma once

#include <cstddef>
#include <cstdint>

namespace audio {

// Channel counts a source may have; sources with more are refused when opened.
constexpr uint32_t kMaxSourceChannels = 8;
// Sample rates a source may have, in frames per second.
constexpr uint32_t kMinSourceRate = 1000;
constexpr uint32_t kMaxSourceRate = 384000;

class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual uint32_t Rate() const = 0;
    virtual uint32_t Channels() const = 0;
    // Reads up to frames interleaved frames as floats in [-1, 1]; fewer at the end of the source
    // or, for a live source, when it holds no more for now.
    virtual size_t Read(float* out, size_t frames) = 0;
    // Moves to a frame from the start; false when the source cannot.
    virtual bool Seek(uint64_t frame) = 0;
    // Frames in the source, 0 when not known.
    virtual uint64_t Length() const = 0;

    // A live source is filled while it plays: running dry means "nothing yet", not the end.
    virtual bool IsLive() const { return false; }
    // For a live source: closed by its producer and read to the last frame.
    virtual bool Finished() const { return true; }
};

} // namespace audio
