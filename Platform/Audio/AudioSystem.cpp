/*
 * Starts and stops the mixer and its output device as a pair, and turns file paths or bytes into
 * decoded voices in that mixer. A handle is the mixer's voice id, so playback calls pass straight
 * through to it while the output's thread pulls the mixed frames. Startup has to succeed first,
 * since IsStarted tests only for a mixer. The system and its output own the mixer together; movie
 * drivers and their streams hold weak references and can outlast it.
 */
#include "Platform/Audio/AudioSystem.h"

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/SoundDecoder.h"

#include <algorithm>

namespace audio {

namespace {

constexpr uint32_t kMinOutputRate = 8000;
constexpr uint32_t kMaxOutputRate = 192000;

} // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    Shutdown();
}

// Returns false so that bool methods can return it directly; those giving a pointer or handle
// ignore the result. Later successes leave the text in place, and only a successful Startup clears
// it.
bool AudioSystem::Fail(std::string why) {
    m_lastError = std::move(why);
    return false;
}

bool AudioSystem::Startup(uint32_t rate, uint32_t bits, uint32_t channels) {
    // A second call changes nothing, even with other arguments; a new format needs Shutdown first.
    if (IsStarted()) {
        return true;
    }
    if (rate < kMinOutputRate || rate > kMaxOutputRate) {
        return Fail("unsupported output rate " + std::to_string(rate));
    }
    // Zero would reach the mixer as "no limit" on playing voices.
    if (channels == 0) {
        return Fail("a mixer needs at least one channel");
    }
    auto mixer = std::make_shared<Mixer>(rate, channels);
    std::string why;
    m_output = AudioOutput::Open(mixer, bits, &why);
    if (!m_output) {
        return Fail(why);
    }
    // Stored only once the device is open, so a failed Startup leaves IsStarted false and can be
    // tried again.
    m_mixer = std::move(mixer);
    m_lastError.clear();
    return true;
}

void AudioSystem::Shutdown() {
    // The output stops pulling before the mixer goes, and streams still held by a movie see the
    // mixer gone and fall silent.
    m_output.reset();
    m_drivers.clear();
    m_mixer.reset();
}

DigitalDriver* AudioSystem::OpenDigitalDriver(uint32_t rate, uint32_t bits, uint32_t channels) {
    if (!IsStarted()) {
        Fail("the sound system is not started");
        return nullptr;
    }
    if (bits != 8 && bits != 16 && bits != 32) {
        Fail("unsupported sample size of " + std::to_string(bits) + " bits");
        return nullptr;
    }
    if (rate < kMinOutputRate || rate > kMaxOutputRate || channels < 1 || channels > 2) {
        Fail("unsupported driver format " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
        return nullptr;
    }
    // Held by pointer, so the address handed out stays good as the vector grows.
    m_drivers.push_back(std::make_unique<DigitalDriver>(m_mixer, rate, channels));
    return m_drivers.back().get();
}

void AudioSystem::CloseDigitalDriver(DigitalDriver* driver) {
    // Streams already opened keep playing, as they refer to the mixer and not to the driver.
    std::erase_if(m_drivers, [driver](const auto& d) { return d.get() == driver; });
}

SoundHandle AudioSystem::Load(std::string_view path) {
    if (!IsStarted()) {
        Fail("the sound system is not started");
        return 0;
    }
    std::string why;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::OpenFile(path, &why);
    if (!decoder) {
        Fail("cannot load sound \"" + std::string(path) + "\": " + why);
        return 0;
    }
    return m_mixer->AddVoice(std::move(decoder));
}

SoundHandle AudioSystem::LoadFromMemory(std::shared_ptr<const std::string> bytes, std::string_view name) {
    if (!IsStarted()) {
        Fail("the sound system is not started");
        return 0;
    }
    std::string why;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::Open(std::move(bytes), &why);
    if (!decoder) {
        Fail("cannot load sound \"" + std::string(name) + "\": " + why);
        return 0;
    }
    return m_mixer->AddVoice(std::move(decoder));
}

SoundHandle AudioSystem::LoadAndPlay(std::string_view path, uint32_t loopCount) {
    const SoundHandle sound = Load(path);
    if (sound != 0 && !Play(sound, loopCount)) {
        // Unload leaves LastError alone, so the reason given by Play survives.
        Unload(sound);
        return 0;
    }
    return sound;
}

bool AudioSystem::Play(SoundHandle sound, uint32_t loopCount) {
    if (!IsStarted() || !m_mixer->HasVoice(sound)) {
        return Fail("no such sound");
    }
    if (!m_mixer->Play(sound, loopCount)) {
        // The mixer returns a bare false, so the cause is worked out from its counts: with a limit
        // of 2 and two voices playing, a third is busy.
        if (m_mixer->MaxPlaying() != 0 && m_mixer->PlayingCount() >= m_mixer->MaxPlaying()) {
            return Fail("cannot play: all " + std::to_string(m_mixer->MaxPlaying()) + " channels are busy");
        }
        return Fail("cannot play: the sound cannot go back to its start");
    }
    return true;
}

VoiceState AudioSystem::Status(SoundHandle sound) const {
    return IsStarted() ? m_mixer->State(sound) : VoiceState::Done;
}

void AudioSystem::Halt(SoundHandle sound) {
    if (IsStarted()) {
        // The voice keeps its place and buffered frames, so a later Play resumes there.
        m_mixer->Stop(sound);
    }
}

// The length reads 0 until it is known. With 88200 frames at 44100 Hz it is 2000 ms, and the
// position wraps to 0 on reaching the end.
uint32_t AudioSystem::MsPosition(SoundHandle sound, uint32_t* totalMs) const {
    if (totalMs) {
        *totalMs = IsStarted() ? m_mixer->LengthMs(sound) : 0;
    }
    return IsStarted() ? m_mixer->PositionMs(sound) : 0;
}

bool AudioSystem::SetMsPosition(SoundHandle sound, uint32_t ms) {
    // The mixer caps the place at a known length and turns a finished sound into a stopped one, so
    // Play continues from here and not from the start.
    if (!IsStarted() || !m_mixer->SetPositionMs(sound, ms)) {
        return Fail("cannot move the sound to " + std::to_string(ms) + " ms");
    }
    return true;
}

void AudioSystem::SetVolume(SoundHandle sound, float volume, float pan) {
    if (IsStarted()) {
        // The mixer limits both values; a pan of 0.25 keeps the left at full volume and halves the
        // right.
        m_mixer->SetVolume(sound, volume, pan);
    }
}

void AudioSystem::Unload(SoundHandle sound) {
    if (!IsStarted()) {
        return;
    }
    m_mixer->RemoveVoice(sound);
}

void AudioSystem::PauseOutput(bool paused) {
    if (m_output) {
        m_output->SetPaused(paused);
    }
}

std::string AudioSystem::OutputDriverName() const {
    return m_output ? m_output->DriverName() : std::string();
}

bool AudioSystem::IsOutputSilent() const {
    return m_output && m_output->IsSilent();
}

std::string AudioSystem::OutputDeviceError() const {
    return m_output ? m_output->DeviceError() : std::string();
}

} // namespace audio
