// Sound files (WAV, MP3, Ogg Vorbis, FLAC and the other formats libsndfile reads) decoded as they
// play from their bytes in memory, so the mixer never waits on the disk.
#pragma once

#include "Platform/Audio/SampleSource.h"

#include <memory>
#include <string>
#include <string_view>

struct sf_private_tag;

namespace audio {

class SoundDecoder : public SampleSource {
public:
    // Opens the bytes of a sound file; null with the reason in error when they are not a sound
    // this decoder reads, or name a channel count or rate outside the limits.
    static std::unique_ptr<SoundDecoder> Open(std::shared_ptr<const std::string> bytes, std::string* error);
    // Reads the file (a path as the game writes it) whole and opens its bytes.
    static std::unique_ptr<SoundDecoder> OpenFile(std::string_view path, std::string* error);

    ~SoundDecoder() override;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    uint32_t Rate() const override { return m_rate; }
    uint32_t Channels() const override { return m_channels; }
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;
    uint64_t Length() const override { return m_length; }

    // Why the last read stopped short of the end, empty when it did not.
    const std::string& Error() const { return m_error; }

    // Offsets and bytes of the file, for the read callbacks.
    struct Memory {
        std::shared_ptr<const std::string> bytes;
        int64_t offset = 0;
    };

private:
    SoundDecoder() = default;

    Memory m_memory;
    sf_private_tag* m_file = nullptr;
    uint32_t m_rate = 0;
    uint32_t m_channels = 0;
    uint64_t m_length = 0;
    std::string m_error;
};

} // namespace audio
