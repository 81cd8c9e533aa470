/*
 * Queues interleaved samples between a producer that pushes and a reader that drains, under one
 * lock that keeps the queue a whole number of frames. A closed stream counts as finished only once
 * the queue is empty, and clearing it does not reopen it.
 */
#include "Platform/Audio/PcmStream.h"

#include <algorithm>

namespace audio {

PcmStream::PcmStream(uint32_t rate, uint32_t channels, size_t capacityFrames)
    : m_rate(rate), m_channels(std::max<uint32_t>(channels, 1)), m_capacity(std::max<size_t>(capacityFrames, 1)) {}

size_t PcmStream::Read(float* out, size_t frames) {
    std::lock_guard lock(m_lock);
    const size_t take = std::min(frames, m_samples.size() / m_channels);
    const size_t samples = take * m_channels;
    std::copy_n(m_samples.begin(), samples, out);
    m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(samples));
    m_framesRead += take;
    return take;
}

// Clear takes m_lock itself, so Seek must not hold it: std::mutex is not recursive.
bool PcmStream::Seek(uint64_t frame) {
    if (frame != 0) {
        return false;
    }
    Clear();
    return true;
}

bool PcmStream::Finished() const {
    std::lock_guard lock(m_lock);
    return m_closed && m_samples.empty();
}

// With a capacity of 1000, pushing 1500 frames into an empty stream drops the first 500, which
// m_framesRead does not count.
size_t PcmStream::Push(const float* frames, size_t count) {
    std::lock_guard lock(m_lock);
    m_samples.insert(m_samples.end(), frames, frames + count * m_channels);
    const size_t held = m_samples.size() / m_channels;
    if (held <= m_capacity) {
        return 0;
    }
    const size_t dropped = held - m_capacity;
    m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(dropped * m_channels));
    return dropped;
}

void PcmStream::Clear() {
    std::lock_guard lock(m_lock);
    m_samples.clear();
    m_framesRead = 0;
}

void PcmStream::Close() {
    std::lock_guard lock(m_lock);
    m_closed = true;
}

size_t PcmStream::Buffered() const {
    std::lock_guard lock(m_lock);
    return m_samples.size() / m_channels;
}

} // namespace audio
