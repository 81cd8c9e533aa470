#include "Platform/Audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

// Stereo frames a voice keeps decoded ahead of the resampler.
constexpr size_t kBufferFrames = 1024;
// Frames over which a volume change glides (about 6 ms at 44.1 kHz).
constexpr size_t kRampFrames = 256;
// The loudest volume a voice may be given: four times its own level.
constexpr float kMaxVolume = 4.0f;
constexpr float kMinus3dB = 0.70710678f;

// Left and right weights of each channel when a source with more than two is folded into stereo,
// in the usual order: front left, front right, centre, low frequency, back and side pairs.
constexpr float kFoldWeights[kMaxSourceChannels][2] = {
    {1, 0}, {0, 1}, {kMinus3dB, kMinus3dB}, {0, 0}, {kMinus3dB, 0}, {0, kMinus3dB}, {kMinus3dB, 0}, {0, kMinus3dB}};

uint32_t FramesToMs(uint64_t frames, uint32_t rate) {
    return static_cast<uint32_t>(std::min<uint64_t>(frames * 1000 / rate, UINT32_MAX));
}

} // namespace

struct Mixer::Voice {
    std::shared_ptr<SampleSource> source;
    uint32_t channels = 1;
    uint32_t rate = 1;
    // Source frames per output frame.
    double step = 1.0;
    std::vector<float> raw;
    // Stereo frames at the source rate; bufPos may run past bufFrames when the resampler steps over
    // frames not read yet, which the next read then skips.
    std::vector<float> buf;
    size_t bufFrames = 0;
    size_t bufPos = 0;
    double frac = 0.0;
    // The source frame under bufPos, and frames read in the current pass over the source.
    uint64_t position = 0;
    uint64_t passRead = 0;
    // Frames in one pass, known once the first pass has ended (or from the source).
    uint64_t loopLength = 0;
    // The source has nothing more to give: ended with no pass left, or a live source closed.
    bool dry = false;
    VoiceState state = VoiceState::Stopped;
    // Passes left including the current one; kLoopForever for no end.
    uint32_t loopsLeft = 1;
    float volume = 1.0f;
    float pan = kPanCentre;
    float gainL = 1.0f, gainR = 1.0f;
    float targetL = 1.0f, targetR = 1.0f;
    // Frames left in the glide from the gains to their targets.
    size_t rampLeft = 0;
    // Mixed since it last started, so a change of level must glide.
    bool heard = false;
};

Mixer::Mixer(uint32_t outputRate, uint32_t maxPlaying)
    : m_rate(std::max<uint32_t>(outputRate, 1)), m_maxPlaying(maxPlaying) {}

Mixer::~Mixer() = default;

uint32_t Mixer::AddVoice(std::shared_ptr<SampleSource> source) {
    if (!source || source->Channels() < 1 || source->Channels() > kMaxSourceChannels ||
        source->Rate() < kMinSourceRate || source->Rate() > kMaxSourceRate) {
        return 0;
    }
    auto v = std::make_unique<Voice>();
    v->channels = source->Channels();
    v->rate = source->Rate();
    v->step = static_cast<double>(v->rate) / m_rate;
    v->loopLength = source->Length();
    v->raw.resize(kBufferFrames * v->channels);
    v->buf.resize(kBufferFrames * kOutputChannels);
    v->source = std::move(source);
    std::lock_guard lock(m_lock);
    const uint32_t id = m_nextId++;
    if (m_nextId == 0) {
        m_nextId = 1;
    }
    m_voices[id] = std::move(v);
    return id;
}

void Mixer::RemoveVoice(uint32_t id) {
    std::unique_ptr<Voice> gone;
    {
        std::lock_guard lock(m_lock);
        auto it = m_voices.find(id);
        if (it == m_voices.end()) {
            return;
        }
        gone = std::move(it->second);
        m_voices.erase(it);
    }
    // The source is released outside the lock, so the output never waits on its clean-up.
}

bool Mixer::HasVoice(uint32_t id) const {
    std::lock_guard lock(m_lock);
    return Find(id) != nullptr;
}

Mixer::Voice* Mixer::Find(uint32_t id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : it->second.get();
}

void Mixer::Rewind(Voice& v) {
    v.bufFrames = v.bufPos = 0;
    v.frac = 0.0;
    v.position = v.passRead = 0;
    v.dry = false;
}

bool Mixer::Play(uint32_t id, uint32_t loopCount) {
    std::lock_guard lock(m_lock);
    Voice* v = Find(id);
    if (!v) {
        return false;
    }
    if (v->state != VoiceState::Playing) {
        if (m_maxPlaying != 0) {
            const auto playing = std::count_if(m_voices.begin(), m_voices.end(),
                                               [](const auto& e) { return e.second->state == VoiceState::Playing; });
            if (static_cast<uint32_t>(playing) >= m_maxPlaying) {
                return false;
            }
        }
        if (v->state == VoiceState::Done || (v->dry && v->bufPos >= v->bufFrames)) {
            if (!v->source->Seek(0)) {
                return false;
            }
            Rewind(*v);
        }
        v->heard = false;
        v->gainL = v->targetL;
        v->gainR = v->targetR;
        v->rampLeft = 0;
    }
    v->loopsLeft = loopCount;
    v->state = VoiceState::Playing;
    return true;
}

void Mixer::Stop(uint32_t id) {
    std::lock_guard lock(m_lock);
    if (Voice* v = Find(id); v && v->state == VoiceState::Playing) {
        v->state = VoiceState::Stopped;
    }
}

VoiceState Mixer::State(uint32_t id) const {
    std::lock_guard lock(m_lock);
    const Voice* v = Find(id);
    return v ? v->state : VoiceState::Done;
}

void Mixer::SetTargets(Voice& v) {
    v.targetL = v.volume * std::min(1.0f, 2.0f * (1.0f - v.pan));
    v.targetR = v.volume * std::min(1.0f, 2.0f * v.pan);
    if (v.heard) {
        v.rampLeft = kRampFrames;
    } else {
        v.gainL = v.targetL;
        v.gainR = v.targetR;
        v.rampLeft = 0;
    }
}

void Mixer::SetVolume(uint32_t id, float volume, float pan) {
    std::lock_guard lock(m_lock);
    Voice* v = Find(id);
    if (!v) {
        return;
    }
    // NaN fails both comparisons and becomes silence (or the centre).
    v->volume = volume > 0.0f ? std::min(volume, kMaxVolume) : 0.0f;
    v->pan = pan >= 0.0f ? std::min(pan, 1.0f) : (pan < 0.0f ? 0.0f : kPanCentre);
    SetTargets(*v);
}

uint32_t Mixer::PositionMs(uint32_t id) const {
    std::lock_guard lock(m_lock);
    const Voice* v = Find(id);
    return v ? FramesToMs(v->position, v->rate) : 0;
}

uint32_t Mixer::LengthMs(uint32_t id) const {
    std::lock_guard lock(m_lock);
    const Voice* v = Find(id);
    return v ? FramesToMs(v->loopLength, v->rate) : 0;
}

bool Mixer::SetPositionMs(uint32_t id, uint32_t ms) {
    std::lock_guard lock(m_lock);
    Voice* v = Find(id);
    if (!v) {
        return false;
    }
    uint64_t frame = static_cast<uint64_t>(ms) * v->rate / 1000;
    if (v->loopLength > 0) {
        frame = std::min(frame, v->loopLength);
    }
    if (!v->source->Seek(frame)) {
        return false;
    }
    Rewind(*v);
    v->position = v->passRead = frame;
    if (v->state == VoiceState::Done) {
        v->state = VoiceState::Stopped;
    }
    return true;
}

uint32_t Mixer::PlayingCount() const {
    std::lock_guard lock(m_lock);
    return static_cast<uint32_t>(std::count_if(m_voices.begin(), m_voices.end(),
                                               [](const auto& e) { return e.second->state == VoiceState::Playing; }));
}

size_t Mixer::VoiceCount() const {
    std::lock_guard lock(m_lock);
    return m_voices.size();
}

size_t Mixer::ReadSource(Voice& v, size_t room) {
    room = std::min(room, kBufferFrames);
    size_t got = v.source->Read(v.raw.data(), room);
    if (got > 0) {
        v.passRead += got;
        return got;
    }
    if (v.source->IsLive()) {
        v.dry = v.source->Finished();
        return 0;
    }
    // The end of a pass: another begins when passes are left (an empty source never loops).
    if (v.loopsLeft == 1 || v.passRead == 0 || !v.source->Seek(0)) {
        v.dry = true;
        return 0;
    }
    if (v.loopsLeft > 1) {
        --v.loopsLeft;
    }
    v.loopLength = v.passRead;
    v.passRead = 0;
    got = v.source->Read(v.raw.data(), room);
    if (got == 0) {
        v.dry = true;
    }
    v.passRead = got;
    return got;
}

void Mixer::Refill(Voice& v) {
    size_t skip = v.bufPos > v.bufFrames ? v.bufPos - v.bufFrames : 0;
    const size_t keep = v.bufPos < v.bufFrames ? v.bufFrames - v.bufPos : 0;
    if (keep > 0 && v.bufPos > 0) {
        std::memmove(v.buf.data(), v.buf.data() + v.bufPos * kOutputChannels, keep * kOutputChannels * sizeof(float));
    }
    v.bufFrames = keep;
    v.bufPos = 0;
    while (!v.dry && v.bufFrames < kBufferFrames) {
        const size_t got = ReadSource(v, kBufferFrames - v.bufFrames);
        if (got == 0) {
            break;
        }
        const size_t drop = std::min(skip, got);
        skip -= drop;
        const float* in = v.raw.data() + drop * v.channels;
        float* out = v.buf.data() + v.bufFrames * kOutputChannels;
        const size_t count = got - drop;
        if (v.channels == 1) {
            for (size_t i = 0; i < count; ++i) {
                out[2 * i] = out[2 * i + 1] = in[i];
            }
        } else if (v.channels == 2) {
            std::memcpy(out, in, count * 2 * sizeof(float));
        } else {
            for (size_t i = 0; i < count; ++i) {
                float l = 0.0f, r = 0.0f;
                for (uint32_t c = 0; c < v.channels; ++c) {
                    l += in[i * v.channels + c] * kFoldWeights[c][0];
                    r += in[i * v.channels + c] * kFoldWeights[c][1];
                }
                out[2 * i] = l;
                out[2 * i + 1] = r;
            }
        }
        v.bufFrames += count;
    }
    if (skip > 0) {
        // The source ended inside the stretch the resampler stepped over.
        v.bufPos = v.bufFrames;
    }
}

size_t Mixer::Render(Voice& v, float* out, size_t frames) {
    auto advance = [&v](size_t by) {
        v.bufPos += by;
        v.position += by;
        if (v.loopLength > 0 && v.position >= v.loopLength) {
            v.position %= v.loopLength;
        }
    };
    size_t n = 0;
    while (n < frames) {
        size_t avail = v.bufPos < v.bufFrames ? v.bufFrames - v.bufPos : 0;
        if (avail < 2) {
            Refill(v);
            avail = v.bufFrames - v.bufPos;
            if (avail == 0) {
                break;
            }
            if (avail == 1) {
                if (!v.dry) {
                    // A live source that has nothing yet: the frame waits for its neighbour.
                    break;
                }
                // The last frame of the sound has no neighbour: it stands for itself.
                const float* f = v.buf.data() + v.bufPos * kOutputChannels;
                while (n < frames && v.bufPos < v.bufFrames) {
                    out[2 * n] = f[0];
                    out[2 * n + 1] = f[1];
                    ++n;
                    v.frac += v.step;
                    const auto by = static_cast<size_t>(v.frac);
                    v.frac -= static_cast<double>(by);
                    advance(by);
                }
                continue;
            }
        }
        if (v.step == 1.0 && v.frac == 0.0) {
            const size_t count = std::min(frames - n, avail);
            std::memcpy(out + 2 * n, v.buf.data() + v.bufPos * kOutputChannels, count * 2 * sizeof(float));
            n += count;
            advance(count);
            continue;
        }
        // Between two frames: the place kept in locals so the loop runs in registers.
        const float* buf = v.buf.data();
        const size_t start = v.bufPos, last = v.bufFrames - 1;
        size_t pos = start;
        double frac = v.frac;
        const double step = v.step;
        while (n < frames && pos < last) {
            const float* a = buf + pos * kOutputChannels;
            const auto t = static_cast<float>(frac);
            out[2 * n] = a[0] + (a[2] - a[0]) * t;
            out[2 * n + 1] = a[1] + (a[3] - a[1]) * t;
            ++n;
            frac += step;
            const auto by = static_cast<size_t>(frac);
            frac -= static_cast<double>(by);
            pos += by;
        }
        v.frac = frac;
        v.bufPos = start;
        advance(pos - start);
    }
    return n;
}

void Mixer::Accumulate(Voice& v, const float* in, float* out, size_t frames) {
    size_t i = 0;
    if (v.rampLeft > 0) {
        const size_t steps = std::min(frames, v.rampLeft);
        const float dl = (v.targetL - v.gainL) / static_cast<float>(v.rampLeft);
        const float dr = (v.targetR - v.gainR) / static_cast<float>(v.rampLeft);
        for (; i < steps; ++i) {
            v.gainL += dl;
            v.gainR += dr;
            out[2 * i] += in[2 * i] * v.gainL;
            out[2 * i + 1] += in[2 * i + 1] * v.gainR;
        }
        v.rampLeft -= steps;
        if (v.rampLeft == 0) {
            v.gainL = v.targetL;
            v.gainR = v.targetR;
        }
    }
    const float gl = v.gainL, gr = v.gainR;
    for (; i < frames; ++i) {
        out[2 * i] += in[2 * i] * gl;
        out[2 * i + 1] += in[2 * i + 1] * gr;
    }
}

void Mixer::Mix(float* out, size_t frames) {
    std::fill_n(out, frames * kOutputChannels, 0.0f);
    std::lock_guard lock(m_lock);
    if (m_scratch.size() < frames * kOutputChannels) {
        m_scratch.resize(frames * kOutputChannels);
    }
    for (auto& [id, voice] : m_voices) {
        Voice& v = *voice;
        if (v.state != VoiceState::Playing) {
            continue;
        }
        const size_t made = Render(v, m_scratch.data(), frames);
        if (made > 0) {
            Accumulate(v, m_scratch.data(), out, made);
            v.heard = true;
        }
        if (v.dry && v.bufPos >= v.bufFrames) {
            v.state = VoiceState::Done;
        }
    }
}

void Mixer::MixS16(int16_t* out, size_t frames) {
    // One buffer per calling thread: the output's thread and a test's never share it.
    thread_local std::vector<float> mix;
    if (mix.size() < frames * kOutputChannels) {
        mix.resize(frames * kOutputChannels);
    }
    Mix(mix.data(), frames);
    for (size_t i = 0; i < frames * kOutputChannels; ++i) {
        const float s = std::clamp(mix[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lrintf(s * 32767.0f));
    }
}

} // namespace audio
