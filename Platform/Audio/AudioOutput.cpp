#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {

namespace {

// Frames per device buffer: about 23 ms at 44.1 kHz, short enough that a click sounds at once.
constexpr uint16_t kDeviceFrames = 1024;
// SDL's driver without hardware.
constexpr const char* kSilentDriver = "dummy";

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open(std::shared_ptr<Mixer> mixer, uint32_t bits, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) {
            *error = std::move(why);
        }
        return nullptr;
    };
    SDL_AudioFormat format = 0;
    switch (bits) {
    case 8:
        format = AUDIO_U8;
        break;
    case 16:
        format = AUDIO_S16SYS;
        break;
    case 32:
        format = AUDIO_F32SYS;
        break;
    default:
        return fail("unsupported sample size of " + std::to_string(bits) + " bits");
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    output->m_mixer = std::move(mixer);
    output->m_bits = bits;
    std::string why;
    if (output->OpenDevice(format, &why)) {
        return output;
    }
    // Without a sound card the game runs the same on SDL's dummy driver, which pulls the mixer in
    // real time and plays nothing; the reason the card failed stays for the log.
    output->m_deviceError = why;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kSilentDriver, SDL_HINT_OVERRIDE);
    const bool silent = output->OpenDevice(format, &why);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!silent) {
        return fail(output->m_deviceError + "; " + why);
    }
    return output;
}

bool AudioOutput::OpenDevice(uint16_t format, std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(m_mixer->OutputRate());
    want.format = format;
    want.channels = Mixer::kOutputChannels;
    want.samples = kDeviceFrames;
    want.callback = &AudioOutput::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer's format holds.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        *why = std::string("cannot open an audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool AudioOutput::IsSilent() const {
    return DriverName() == kSilentDriver;
}

AudioOutput::~AudioOutput() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::SetPaused(bool paused) {
    SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

std::string AudioOutput::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void AudioOutput::Pull(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<AudioOutput*>(user);
    const size_t bytesPerFrame = Mixer::kOutputChannels * (self->m_bits / 8);
    const size_t frames = static_cast<size_t>(std::max(length, 0)) / bytesPerFrame;
    if (self->m_bits == 16) {
        self->m_mixer->MixS16(reinterpret_cast<int16_t*>(stream), frames);
    } else if (self->m_bits == 32) {
        self->m_mixer->Mix(reinterpret_cast<float*>(stream), frames);
    } else {
        thread_local std::vector<float> mix;
        mix.resize(frames * Mixer::kOutputChannels);
        self->m_mixer->Mix(mix.data(), frames);
        for (size_t i = 0; i < mix.size(); ++i) {
            stream[i] = static_cast<uint8_t>(std::lrintf(std::clamp(mix[i], -1.0f, 1.0f) * 127.0f) + 128);
        }
    }
    self->m_delivered += frames;
}

} // namespace audio
