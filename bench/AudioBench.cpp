// The mixer: one second of sound (44,100 stereo frames, mixed in device-sized blocks of 1,024) from
// N looping voices decoded as they play, at the output rate and at half of it (interpolated); and
// one second of MP3 music decoded and mixed.
#include "Platform/Audio/Mixer.h"
#include "Platform/Audio/SoundDecoder.h"

#include "Platform/Audio/tests/TestSounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace audio;

// Both the mixer's output rate and the number of frames mixed per iteration, so each iteration is
// one second of sound.
constexpr uint32_t kRate = 44100;
constexpr size_t kBlock = 1024;

// Gives one second of a sine with a peak of 8,000. The phase advances per sample, not per frame,
// so in stereo the second channel runs 0.05 radians ahead of the first.
std::shared_ptr<const std::string> ToneWav(uint32_t rate, uint16_t channels) {
    std::vector<int16_t> samples(static_cast<size_t>(rate) * channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    }
    return std::make_shared<const std::string>(testing::MakeWav(samples, rate, channels));
}

// The caller registers its benchmark with an Arg, because range(0) is read here as the voice
// count.
void MixOneSecond(benchmark::State& state, Mixer& mixer) {
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < kRate; done += kBlock) {
            // 44,100 is not a multiple of 1,024: 43 full blocks cover 44,032 frames and the 44th
            // call mixes the last 68.
            mixer.Mix(out.data(), std::min(kBlock, kRate - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
    // Counts frames times voices, so the item rate can be compared between 1 and 64 voices.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRate * state.range(0));
}

void BM_MixOneSecond(benchmark::State& state, uint32_t sourceRate) {
    Mixer mixer(kRate);
    const auto bytes = ToneWav(sourceRate, 2);
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string error;
        // Each voice gets a decoder of its own over the same shared WAV bytes.
        const uint32_t voice = mixer.AddVoice(SoundDecoder::Open(bytes, &error));
        // The last argument cycles through 0, 0.5 and 1, so the fourth voice starts again at 0.
        mixer.SetVolume(voice, 0.1f, static_cast<float>(i % 3) * 0.5f);
        mixer.Play(voice, kLoopForever);
    }
    MixOneSecond(state, mixer);
}
BENCHMARK_CAPTURE(BM_MixOneSecond, AtOutputRate, kRate)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MixOneSecond, AtHalfRate, kRate / 2)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_MixMp3Music(benchmark::State& state) {
    Mixer mixer(kRate);
    std::string error;
    auto music =
        SoundDecoder::OpenFile(std::string(HALVANE_SOURCE_DIR) + "/Content/Music/Velmora_MainTheme.mp3", &error);
    if (!music) {
        state.SkipWithError(error.c_str());
        return;
    }
    mixer.Play(mixer.AddVoice(std::move(music)), kLoopForever);
    MixOneSecond(state, mixer);
}
BENCHMARK(BM_MixMp3Music)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
