/*
 * Ties a sample stream to a mixer voice for as long as the StreamVoice lives. The mixer is locked
 * afresh for each use, so after it is gone calls do nothing or report failure.
 */
#include "Platform/Audio/DigitalDriver.h"

#include "Platform/Audio/Mixer.h"

#include <algorithm>

namespace audio {

StreamVoice::StreamVoice(std::weak_ptr<Mixer> mixer, std::shared_ptr<PcmStream> stream)
    : m_mixer(std::move(mixer)), m_stream(std::move(stream)) {
    if (auto mix = m_mixer.lock()) {
        // Stays 0 when the mixer refuses the stream, which SetPlaying checks for.
        m_voice = mix->AddVoice(m_stream);
    }
}

StreamVoice::~StreamVoice() {
    if (auto mix = m_mixer.lock()) {
        mix->RemoveVoice(m_voice);
    }
}

bool StreamVoice::SetPlaying(bool on) {
    auto mix = m_mixer.lock();
    if (!mix || m_voice == 0) {
        return false;
    }
    if (!on) {
        mix->Stop(m_voice);
        return true;
    }
    return mix->Play(m_voice, kLoopForever);
}

bool StreamVoice::IsPlaying() const {
    auto mix = m_mixer.lock();
    return mix && mix->State(m_voice) == VoiceState::Playing;
}

void StreamVoice::SetVolume(float volume) {
    if (auto mix = m_mixer.lock()) {
        mix->SetVolume(m_voice, volume, kPanCentre);
    }
}

DigitalDriver::DigitalDriver(std::weak_ptr<Mixer> mixer, uint32_t rate, uint32_t channels)
    : m_mixer(std::move(mixer)), m_rate(std::clamp(rate, kMinSourceRate, kMaxSourceRate)),
      m_channels(std::clamp<uint32_t>(channels, 1, 2)) {}

std::unique_ptr<StreamVoice> DigitalDriver::OpenStream(size_t capacityFrames) {
    if (m_mixer.expired()) {
        return nullptr;
    }
    auto stream = std::make_shared<PcmStream>(m_rate, m_channels, capacityFrames);
    // The stream gets its own weak reference and does not need the driver afterwards.
    return std::make_unique<StreamVoice>(m_mixer, std::move(stream));
}

} // namespace audio
