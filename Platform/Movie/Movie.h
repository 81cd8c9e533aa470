// A movie opened for playing picture by picture, in the shape the movie window calls: open a file
// (any container and codec the system's libavformat and libavcodec read, the game's own Bink 1
// movies among them), its size, frame count and rate, frames decoded one at a time into a 32-bit
// picture and copied out by rectangle, key frames found and gone to, and its sound track played
// through a digital driver of the sound layer while the pictures advance.
//
// Frames are numbered from 1. The picture shown is CurrentFrame: DoFrame decodes it, NextFrame
// moves on; NextFrame on the last frame leaves the movie at its end.
#pragma once

#include "Platform/Movie/FrameCopy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {
class DigitalDriver;
}

namespace movie {

// The largest width or height a movie may have; larger ones are refused as damaged.
constexpr uint32_t kMaxMovieSide = 8192;

struct MovieSummary {
    uint32_t width = 0, height = 0;
    uint32_t frameCount = 0;
    // The file's own frame rate (frames a second), 0 when it names none.
    double fileFrameRate = 0.0;
    bool hasSound = false;
    // The codec's short name ("binkvideo", "mpeg4", ...).
    std::string codec;
};

struct MovieOptions {
    // Frames a second to play at; 0 keeps the file's (30 when it names none).
    double frameRate = 0.0;
    // The sound track plays through this driver when there is one and sound is on.
    audio::DigitalDriver* driver = nullptr;
    bool sound = true;
};

class Movie {
public:
    // Opens a movie file (a path as the game writes it); null with the reason in error when it
    // cannot be read, holds no picture stream, names a codec there is no decoder for, or is damaged.
    static std::unique_ptr<Movie> Open(std::string_view path, const MovieOptions& options, std::string* error);
    // The same over the bytes of a movie file.
    static std::unique_ptr<Movie> OpenMemory(std::shared_ptr<const std::string> bytes, const MovieOptions& options,
                                             std::string* error);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    const MovieSummary& Summary() const;
    uint32_t Width() const { return Summary().width; }
    uint32_t Height() const { return Summary().height; }
    uint32_t FrameCount() const { return Summary().frameCount; }
    uint32_t CurrentFrame() const;
    // NextFrame has gone past the last frame.
    bool AtEnd() const;

    double FrameRate() const;
    void SetFrameRate(double framesPerSecond);
    // True while the current frame is not yet due at the frame rate. The clock starts at Open and
    // restarts at every Goto; a movie that falls far behind (its window was hidden) picks up from
    // where it is instead of hurrying through the frames it missed.
    bool ShouldWait();
    // The clock ShouldWait reads, in microseconds; a steady clock unless a test gives its own.
    void SetClock(std::function<int64_t()> microseconds);

    // Decodes the current frame into the picture. False when the movie is at its end or the frame
    // cannot be decoded (the picture then keeps the last good frame); a failure is logged once.
    bool DoFrame();
    void NextFrame();
    // Makes frame (clamped to 1..FrameCount) current; DoFrame then decodes from the key frame at or
    // before it, or straight on when that is nearer.
    void Goto(uint32_t frame);

    // The first key frame at or after frame (or strictly after it), 0 when there is none.
    uint32_t NextKeyFrame(uint32_t frame, bool strictlyAfter) const;
    // The last key frame at or before frame; 1 when there is none.
    uint32_t KeyFrameAtOrBefore(uint32_t frame) const;

    void SetSoundOn(bool on);
    bool IsSoundOn() const;

    // The picture of the frame DoFrame decoded last: width x height BGRA pixels, opaque.
    BgraImage Picture() const;
    // The frame the picture holds, 0 before the first DoFrame.
    uint32_t PictureFrame() const;
    // Copies a rectangle of the picture into a destination of another layout (see CopyFrameRect).
    uint32_t CopyToBuffer(void* dest, uint32_t destPitch, uint32_t destHeight, uint32_t destX, uint32_t destY,
                          const FrameRect& src, PixelLayout layout) const;

    struct State;

private:
    explicit Movie(std::unique_ptr<State> state);
    static std::unique_ptr<Movie> Start(std::unique_ptr<State> state, const MovieOptions& options, std::string* error);
    std::unique_ptr<State> m_state;
};

} // namespace movie
