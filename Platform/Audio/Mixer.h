// Our software mixer: any number of voices, each a sample source played once, several times or
// without end, at its own volume and pan, converted to the output rate, summed into stereo frames.
// The output device's thread calls Mix; the program's thread adds, starts, stops and moves voices.
// Mixing needs no device, so tests and benchmarks drive it directly and read what it produced.
#pragma once

#include "Platform/Audio/SampleSource.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

// Stopped: loaded, or halted where it stands. Done: played to its end.
enum class VoiceState { Stopped, Playing, Done };

// The loop count that plays a voice until it is stopped.
constexpr uint32_t kLoopForever = 0;
// The pan of a centred voice: both sides at full volume.
constexpr float kPanCentre = 0.5f;

class Mixer {
public:
    static constexpr uint32_t kOutputChannels = 2;

    // maxPlaying: how many voices may play at once, 0 for no limit.
    explicit Mixer(uint32_t outputRate, uint32_t maxPlaying = 0);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    uint32_t OutputRate() const { return m_rate; }
    // 0 when any number may play.
    uint32_t MaxPlaying() const { return m_maxPlaying; }

    // A stopped voice at full volume, centred; answers its id (never 0).
    uint32_t AddVoice(std::shared_ptr<SampleSource> source);
    void RemoveVoice(uint32_t id);
    bool HasVoice(uint32_t id) const;

    // Plays from where the voice stands (from the start once it is done); loopCount passes of the
    // source, kLoopForever for no end. False for an unknown voice, a source that cannot go back to
    // its start, or when as many voices play as the mixer allows.
    bool Play(uint32_t id, uint32_t loopCount);
    // Halts the voice where it stands.
    void Stop(uint32_t id);
    // Done for an unknown voice.
    VoiceState State(uint32_t id) const;

    // volume is the amplitude factor (1 leaves samples as they are); pan runs from 0 (left only)
    // through kPanCentre (both sides at full volume) to 1 (right only). A playing voice glides to
    // the new levels over a few milliseconds, so the change makes no click.
    void SetVolume(uint32_t id, float volume, float pan = kPanCentre);

    // Where the voice stands in its source and how long the source is, in milliseconds (0 when not
    // known); a looping voice reports its place within the current pass.
    uint32_t PositionMs(uint32_t id) const;
    uint32_t LengthMs(uint32_t id) const;
    // Moves the voice to a place in its source (clamped to its length); a done voice becomes
    // stopped there. False for an unknown voice or a source that cannot move there.
    bool SetPositionMs(uint32_t id, uint32_t ms);

    uint32_t PlayingCount() const;
    size_t VoiceCount() const;

    // Writes the next frames of the mix: interleaved stereo at the output rate. Floats are in
    // [-1, 1] for sources that are; 16-bit samples are clipped to their range.
    void Mix(float* out, size_t frames);
    void MixS16(int16_t* out, size_t frames);

private:
    struct Voice;

    Voice* Find(uint32_t id) const;
    static void Rewind(Voice& v);
    static size_t ReadSource(Voice& v, size_t room);
    static void Refill(Voice& v);
    static size_t Render(Voice& v, float* out, size_t frames);
    static void Accumulate(Voice& v, const float* in, float* out, size_t frames);
    static void SetTargets(Voice& v);

    const uint32_t m_rate;
    const uint32_t m_maxPlaying;
    mutable std::mutex m_lock;
    std::map<uint32_t, std::unique_ptr<Voice>> m_voices;
    uint32_t m_nextId = 1;
    std::vector<float> m_scratch;
};

} // namespace audio
