// The program's sound system in the shape its sound code calls: start up an output, load sound
// files and play them once or looping, ask their status, halt them, read and move their place in
// milliseconds, set their volume and pan, unload them; and a digital driver for the movie player.
// Every call reports failure in its result and leaves the reason in LastError.
#pragma once

#include "Platform/Audio/DigitalDriver.h"
#include "Platform/Audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class AudioOutput;

// A loaded sound; 0 is no sound.
using SoundHandle = uint32_t;

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the output at rate frames a second with samples of bits (8, 16 or 32) and a mixer that
    // plays up to channels sounds at once. False, with the reason, when there is no output.
    bool Startup(uint32_t rate, uint32_t bits, uint32_t channels);
    // Closes the output and unloads every sound; drivers and their streams fall silent.
    void Shutdown();
    bool IsStarted() const { return m_mixer != nullptr; }
    const std::string& LastError() const { return m_lastError; }

    // An output for the movie player at its own rate and channel count (1 or 2), mixed with the
    // rest; null before Startup. It stays valid until closed or until Shutdown.
    DigitalDriver* OpenDigitalDriver(uint32_t rate, uint32_t bits, uint32_t channels);
    void CloseDigitalDriver(DigitalDriver* driver);

    // Loads a sound file (a path as the game writes it); 0 when it cannot be read or decoded.
    SoundHandle Load(std::string_view path);
    // Loads a sound from bytes; name stands for it in error texts.
    SoundHandle LoadFromMemory(std::shared_ptr<const std::string> bytes, std::string_view name);
    // Load, then Play; the sound is unloaded again when it cannot play.
    SoundHandle LoadAndPlay(std::string_view path, uint32_t loopCount);
    // Plays from where the sound stands, from its start once it has played to the end; loopCount
    // passes, kLoopForever for no end.
    bool Play(SoundHandle sound, uint32_t loopCount);
    // Done for a sound that is not loaded.
    VoiceState Status(SoundHandle sound) const;
    void Halt(SoundHandle sound);
    // The place within the sound; its length in totalMs when asked for.
    uint32_t MsPosition(SoundHandle sound, uint32_t* totalMs = nullptr) const;
    bool SetMsPosition(SoundHandle sound, uint32_t ms);
    // volume 0 (silent) to 1 (as recorded); pan 0 left, kPanCentre both, 1 right.
    void SetVolume(SoundHandle sound, float volume, float pan = kPanCentre);
    void Unload(SoundHandle sound);

    // The mixer behind the output, null before Startup. With the output paused, tests mix
    // themselves and read the result.
    Mixer* GetMixer() const { return m_mixer.get(); }
    void PauseOutput(bool paused);
    // The SDL driver the output uses, empty before Startup.
    std::string OutputDriverName() const;
    // True when the output plays nothing (SDL's dummy driver, chosen or standing in for a missing
    // sound card); false before Startup.
    bool IsOutputSilent() const;
    // Why no sound card opened when the dummy driver stands in for one; else empty.
    std::string OutputDeviceError() const;

private:
    bool Fail(std::string why);

    std::shared_ptr<Mixer> m_mixer;
    std::unique_ptr<AudioOutput> m_output;
    std::vector<std::unique_ptr<DigitalDriver>> m_drivers;
    std::string m_lastError;
};

} // namespace audio
