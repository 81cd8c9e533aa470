// A second output into the same mix for programs that bring their own samples: the movie player
// opens a stream on it and feeds the sound track of the movie as it decodes the pictures.
#pragma once

#include "Platform/Audio/PcmStream.h"

#include <cstdint>
#include <memory>

namespace audio {

class Mixer;

// One live voice in the mix; it plays while the object lives and leaves the mix with it.
class StreamVoice {
public:
    StreamVoice(std::weak_ptr<Mixer> mixer, std::shared_ptr<PcmStream> stream);
    ~StreamVoice();
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    PcmStream& Stream() { return *m_stream; }
    // Starts or halts the voice; a halted stream keeps what it holds. False when the sound system
    // is gone or too many voices play.
    bool SetPlaying(bool on);
    bool IsPlaying() const;
    void SetVolume(float volume);

private:
    std::weak_ptr<Mixer> m_mixer;
    std::shared_ptr<PcmStream> m_stream;
    uint32_t m_voice = 0;
};

class DigitalDriver {
public:
    DigitalDriver(std::weak_ptr<Mixer> mixer, uint32_t rate, uint32_t channels);

    // The format streams opened here take: the rate asked for when the driver was opened and one
    // or two channels.
    uint32_t Rate() const { return m_rate; }
    uint32_t Channels() const { return m_channels; }

    // A stream holding up to capacityFrames, not yet playing; null once the sound system is gone.
    std::unique_ptr<StreamVoice> OpenStream(size_t capacityFrames);

private:
    std::weak_ptr<Mixer> m_mixer;
    uint32_t m_rate;
    uint32_t m_channels;
};

} // namespace audio
