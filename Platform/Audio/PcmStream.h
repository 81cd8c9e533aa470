// A live source that its producer fills while it plays: the sound track of a movie, decoded a frame
// of video at a time. It holds a bounded amount; when the producer runs ahead of the output (the
// output is paused, say) the oldest samples give way, so memory never grows without end.
#pragma once

#include "Platform/Audio/SampleSource.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace audio {

class PcmStream : public SampleSource {
public:
    // capacityFrames: how much the stream holds before the oldest frames give way.
    PcmStream(uint32_t rate, uint32_t channels, size_t capacityFrames);

    uint32_t Rate() const override { return m_rate; }
    uint32_t Channels() const override { return m_channels; }
    size_t Read(float* out, size_t frames) override;
    // A live stream cannot go back; moving to frame 0 empties it.
    bool Seek(uint64_t frame) override;
    uint64_t Length() const override { return 0; }
    bool IsLive() const override { return true; }
    bool Finished() const override;

    // Appends interleaved frames; answers how many older frames were dropped to make room.
    size_t Push(const float* frames, size_t count);
    // Drops what is held (a seek in the movie).
    void Clear();
    // No more frames will come: the stream finishes once read to its end.
    void Close();
    size_t Buffered() const;
    // Frames the mixer has taken since the stream was made or last cleared (it takes up to a
    // buffer of about 20 ms ahead of what is heard).
    uint64_t FramesRead() const { return m_framesRead.load(); }

private:
    const uint32_t m_rate;
    const uint32_t m_channels;
    const size_t m_capacity;
    mutable std::mutex m_lock;
    std::deque<float> m_samples;
    bool m_closed = false;
    std::atomic<uint64_t> m_framesRead{0};
};

} // namespace audio
