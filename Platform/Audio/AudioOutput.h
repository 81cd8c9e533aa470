// The sound card, through SDL2's audio: a device whose thread pulls the mixer's frames. Under SDL's
// dummy driver (SDL_AUDIODRIVER=dummy) the same path runs without hardware.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class Mixer;

class AudioOutput {
public:
    // Opens the default device for the mixer's rate in stereo with samples of 8, 16 or 32 (float)
    // bits; without one, SDL's dummy driver, which takes the frames in real time and plays nothing.
    // Null with SDL's reasons in error when neither opens. The device starts playing.
    static std::unique_ptr<AudioOutput> Open(std::shared_ptr<Mixer> mixer, uint32_t bits, std::string* error);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // A paused device pulls nothing, so whoever holds the mixer may drive it (tests do).
    void SetPaused(bool paused);
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;
    // Frames the device has pulled since it was opened.
    uint64_t FramesDelivered() const { return m_delivered.load(); }
    // True on SDL's dummy driver: nothing is heard.
    bool IsSilent() const;
    // Why no sound card could be opened, when the dummy driver stands in for one; else empty.
    const std::string& DeviceError() const { return m_deviceError; }

private:
    AudioOutput() = default;
    // Starts SDL's audio on the driver SDL chooses and opens its default device; false with why.
    bool OpenDevice(uint16_t format, std::string* why);
    static void Pull(void* user, uint8_t* stream, int length);

    std::shared_ptr<Mixer> m_mixer;
    uint32_t m_device = 0;
    uint32_t m_bits = 16;
    std::string m_deviceError;
    std::atomic<uint64_t> m_delivered{0};
};

} // namespace audio
