// Sounds made by the tests: 16-bit WAV bytes built from samples and a sample source over a vector.
#pragma once

#include "Platform/Audio/SampleSource.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace audio::testing {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit PCM WAV file of interleaved samples.
inline std::string MakeWav(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) {
        PutLe(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

// The float a 16-bit sample decodes to.
inline float FromS16(int16_t s) {
    return static_cast<float>(s) / 32768.0f;
}

// frames frames of one value on every channel.
inline std::vector<int16_t> Constant(size_t frames, uint16_t channels, int16_t value) {
    return std::vector<int16_t>(frames * channels, value);
}

// A mono rise of one step per frame, from start.
inline std::vector<int16_t> Rise(size_t frames, int16_t start, int16_t step) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out[i] = static_cast<int16_t>(start + static_cast<int>(i) * step);
    }
    return out;
}

// Interleaved floats at a rate, seekable, read in pieces of at most chunk frames.
class VectorSource : public SampleSource {
public:
    VectorSource(std::vector<float> samples, uint32_t rate, uint32_t channels, size_t chunk = SIZE_MAX)
        : m_samples(std::move(samples)), m_rate(rate), m_channels(channels), m_chunk(chunk) {}
    uint32_t Rate() const override { return m_rate; }
    uint32_t Channels() const override { return m_channels; }
    size_t Read(float* out, size_t frames) override {
        const size_t left = m_samples.size() / m_channels - m_pos;
        const size_t take = std::min({frames, left, m_chunk});
        std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(m_pos * m_channels), take * m_channels, out);
        m_pos += take;
        return take;
    }
    bool Seek(uint64_t frame) override {
        m_pos = std::min<size_t>(frame, m_samples.size() / m_channels);
        return true;
    }
    uint64_t Length() const override { return m_samples.size() / m_channels; }

private:
    std::vector<float> m_samples;
    uint32_t m_rate, m_channels;
    size_t m_chunk;
    size_t m_pos = 0;
};

} // namespace audio::testing
