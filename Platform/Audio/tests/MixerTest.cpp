/*
 * Tests the mixer without a device: voices are built from sample vectors, the test asks for a
 * number of frames, and the interleaved output is compared with values worked out by hand. Time
 * passes only as frames are mixed, so positions, loop ends and glides fall on known frames.
 * Sources are often ramps, whose samples reveal which source frame was heard, or constants, where
 * only the level matters. One test feeds a voice from a live stream instead.
 */
#include "Platform/Audio/Mixer.h"
#include "Platform/Audio/PcmStream.h"

#include "TestSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace audio {
namespace {

using testing::VectorSource;

constexpr uint32_t kRate = 44100;

std::shared_ptr<VectorSource> Mono(std::vector<float> samples, uint32_t rate = kRate) {
    return std::make_shared<VectorSource>(std::move(samples), rate, 1);
}

// Each frame has its own value when step is not 0, so an output sample can be traced back to its
// place in the source.
std::vector<float> Ramp(size_t frames, float start, float step) {
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out[i] = start + step * static_cast<float>(i);
    }
    return out;
}

std::vector<float> MixFrames(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// Off centre, one side keeps full volume and the other falls in proportion: pan 0.25 is halfway to
// the left, so the right side gets 0.5 * 0.5 = 0.25. Negative and NaN volumes must come out
// silent. The volume is set before Play, so the very first frame is expected at its final level.
TEST(Mixer, VolumeAndPanScaleEachSide) {
    struct Case {
        float volume, pan, left, right;
    };
    const Case cases[] = {
        {1.0f, kPanCentre, 0.5f, 0.5f},  {0.5f, kPanCentre, 0.25f, 0.25f}, {1.0f, 0.0f, 0.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f},        {1.0f, 0.25f, 0.5f, 0.25f},       {0.0f, kPanCentre, 0.0f, 0.0f},
        {-1.0f, kPanCentre, 0.0f, 0.0f}, {NAN, kPanCentre, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer mixer(kRate);
        const uint32_t voice = mixer.AddVoice(Mono(std::vector<float>(100, 0.5f)));
        mixer.SetVolume(voice, c.volume, c.pan);
        ASSERT_TRUE(mixer.Play(voice, 1));
        const auto out = MixFrames(mixer, 10);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, SumsPlayingVoicesOnly) {
    Mixer mixer(kRate);
    const uint32_t a = mixer.AddVoice(Mono(std::vector<float>(64, 0.25f)));
    // 256 samples in two channels are 128 frames, twice as long as the first voice.
    const uint32_t b = mixer.AddVoice(std::make_shared<VectorSource>(std::vector<float>(256, 0.125f), kRate, 2));
    const uint32_t idle = mixer.AddVoice(Mono(std::vector<float>(64, 0.5f)));
    ASSERT_TRUE(mixer.Play(a, 1));
    ASSERT_TRUE(mixer.Play(b, 1));
    // 140 frames run past the end of both voices, so the tail shows silence.
    const auto out = MixFrames(mixer, 140);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[2 * 63 + 1], 0.375f);
    // a has ended after 64 frames; b goes on to 128.
    EXPECT_FLOAT_EQ(out[2 * 64], 0.125f);
    EXPECT_FLOAT_EQ(out[2 * 127 + 1], 0.125f);
    EXPECT_FLOAT_EQ(out[2 * 128], 0.0f);
    EXPECT_EQ(mixer.State(a), VoiceState::Done);
    EXPECT_EQ(mixer.State(b), VoiceState::Done);
    EXPECT_EQ(mixer.State(idle), VoiceState::Stopped);
}

TEST(Mixer, LoopsAndPositions) {
    // 441 frames = 10 ms a pass.
    Mixer mixer(kRate);
    const uint32_t thrice = mixer.AddVoice(std::make_shared<VectorSource>(Ramp(441, 0.0f, 0.001f), kRate, 1, 100));
    const uint32_t forever = mixer.AddVoice(Mono(Ramp(441, 0.0f, 0.0f)));
    ASSERT_TRUE(mixer.Play(thrice, 3));
    ASSERT_TRUE(mixer.Play(forever, kLoopForever));
    EXPECT_EQ(mixer.LengthMs(thrice), 10u);

    auto out = MixFrames(mixer, 441 + 100);
    // The second pass begins where the first did.
    EXPECT_FLOAT_EQ(out[2 * 441], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 540], 0.099f);
    // 541 frames are one pass of 441 plus 100, and 100 * 1000 / 44100 rounds down to 2 ms.
    EXPECT_EQ(mixer.PositionMs(thrice), 100u * 1000 / kRate);
    // This brings the total to 1423 frames, past the 1323 that three passes take.
    MixFrames(mixer, 2 * 441);
    EXPECT_EQ(mixer.State(thrice), VoiceState::Done);
    EXPECT_EQ(mixer.State(forever), VoiceState::Playing);

    MixFrames(mixer, 100 * 441 + 100);
    EXPECT_EQ(mixer.State(forever), VoiceState::Playing);
    // 45623 frames have been mixed in all; that is 103 passes and 200 frames, or 4 ms into the
    // pass.
    EXPECT_EQ(mixer.PositionMs(forever), 4u) << "the place within the current pass";
}

TEST(Mixer, StopResumeRestartAndMove) {
    Mixer mixer(kRate);
    const uint32_t voice = mixer.AddVoice(Mono(Ramp(1000, 0.0f, 0.0005f)));
    ASSERT_TRUE(mixer.Play(voice, 1));
    MixFrames(mixer, 300);
    mixer.Stop(voice);
    EXPECT_EQ(mixer.State(voice), VoiceState::Stopped);
    // These ten silent frames must not move the stopped voice: the next Play is expected at frame
    // 300, not 310.
    EXPECT_EQ(MixFrames(mixer, 10)[0], 0.0f);

    // Play goes on from where it stood.
    ASSERT_TRUE(mixer.Play(voice, 1));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 300 * 0.0005f);

    // Moving puts the voice there, in milliseconds of its source.
    ASSERT_TRUE(mixer.SetPositionMs(voice, 10));
    EXPECT_EQ(mixer.PositionMs(voice), 10u);
    // 10 ms at 44100 frames a second is frame 441.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 441 * 0.0005f);

    // Once done, Play starts again from the beginning.
    MixFrames(mixer, 2000);
    ASSERT_EQ(mixer.State(voice), VoiceState::Done);
    ASSERT_TRUE(mixer.Play(voice, 1));
    // Index 2 is the left side of the second frame; the ramp's first frame is 0 and could not be
    // told from silence.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 2)[2], 0.0005f);

    // Moving a done voice leaves it stopped at the new place.
    MixFrames(mixer, 2000);
    ASSERT_TRUE(mixer.SetPositionMs(voice, 20));
    EXPECT_EQ(mixer.State(voice), VoiceState::Stopped);
    ASSERT_TRUE(mixer.Play(voice, 1));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 882 * 0.0005f);
}

// At half the rate, output frame i stands at source frame i / 2, so 3000 source frames last 6000
// output frames and the ramp rises by 0.0001 a frame. Frame 1 lies midway between 0 and 0.0002. At
// twice the rate, frame i takes source frame 2i, and 5000 source frames last 2500.
TEST(Mixer, ConvertsRatesByInterpolation) {
    // Half the output rate: every other output frame falls between two source frames.
    {
        Mixer mixer(kRate);
        const uint32_t voice = mixer.AddVoice(Mono(Ramp(3000, 0.0f, 0.0002f), kRate / 2));
        ASSERT_TRUE(mixer.Play(voice, 1));
        const auto out = MixFrames(mixer, 8000);
        for (size_t i : {0u, 1u, 2u, 3u, 2047u, 2048u, 2049u, 5997u}) {
            EXPECT_NEAR(out[2 * i], 0.0001f * static_cast<float>(i), 1e-6f) << i;
        }
        // The last source frame stands for itself, then silence.
        EXPECT_NEAR(out[2 * 5999], 2999 * 0.0002f, 1e-6f);
        EXPECT_EQ(out[2 * 6000], 0.0f);
        EXPECT_EQ(mixer.State(voice), VoiceState::Done);
    }
    // Twice the output rate: every other source frame is heard.
    {
        Mixer mixer(kRate);
        const uint32_t voice = mixer.AddVoice(Mono(Ramp(5000, 0.0f, 0.0001f), kRate * 2));
        ASSERT_TRUE(mixer.Play(voice, 1));
        const auto out = MixFrames(mixer, 3000);
        for (size_t i : {0u, 1u, 511u, 512u, 513u, 1500u, 2499u}) {
            EXPECT_NEAR(out[2 * i], 0.0002f * static_cast<float>(i), 1e-6f) << i;
        }
        EXPECT_EQ(out[2 * 2500], 0.0f);
    }
}

// Centre and back channels are added at sqrt(0.5), about 0.707, and the low frequency channel is
// left out. The left side is 0.1 + 0.283 + 0.035 = 0.418, the right 0.2 + 0.283 + 0.018 = 0.501.
TEST(Mixer, FoldsManyChannelsIntoStereo) {
    // Six channels: front left, front right, centre, low frequency, back left, back right.
    std::vector<float> frame = {0.1f, 0.2f, 0.4f, 0.8f, 0.05f, 0.025f};
    Mixer mixer(kRate);
    const uint32_t voice = mixer.AddVoice(std::make_shared<VectorSource>(frame, kRate, 6));
    ASSERT_TRUE(mixer.Play(voice, 1));
    const auto out = MixFrames(mixer, 1);
    const float k = std::sqrt(0.5f);
    EXPECT_NEAR(out[0], 0.1f + 0.4f * k + 0.05f * k, 1e-6f);
    EXPECT_NEAR(out[1], 0.2f + 0.4f * k + 0.025f * k, 1e-6f);
}

TEST(Mixer, VolumeChangesGlide) {
    Mixer mixer(kRate);
    const uint32_t voice = mixer.AddVoice(Mono(std::vector<float>(10000, 0.5f)));
    ASSERT_TRUE(mixer.Play(voice, kLoopForever));
    // The voice must already be sounding when the volume changes, or there would be no level to
    // glide from.
    MixFrames(mixer, 10);
    mixer.SetVolume(voice, 0.0f);
    auto out = MixFrames(mixer, 100);
    EXPECT_GT(out[0], 0.49f);
    EXPECT_GT(out[2 * 99], 0.0f);
    EXPECT_LT(out[2 * 99], out[0]);
    out = MixFrames(mixer, 200);
    // By now 300 frames, about 7 ms, have passed since the change; the exact comparison requires
    // the glide to land on 0, not merely near it.
    EXPECT_EQ(out[2 * 199], 0.0f) << "the glide ends after a few milliseconds, across mix blocks";
}

TEST(Mixer, PlayingLimit) {
    Mixer mixer(kRate, 2);
    uint32_t ids[3];
    for (uint32_t& id : ids) {
        id = mixer.AddVoice(Mono(std::vector<float>(100, 0.1f)));
    }
    EXPECT_TRUE(mixer.Play(ids[0], 1));
    EXPECT_TRUE(mixer.Play(ids[1], 1));
    EXPECT_FALSE(mixer.Play(ids[2], 1));
    EXPECT_TRUE(mixer.Play(ids[1], 1)) << "a voice already playing takes no new channel";
    // 200 frames outlast the 100-frame sources, so both playing voices end.
    MixFrames(mixer, 200);
    EXPECT_TRUE(mixer.Play(ids[2], 1)) << "finished voices free their channels";
}

// A capacity of 1000 keeps frames 500 to 1499 of the 1500 pushed. The first mix of 600 hears 500
// to 1099; the second hears the remaining 400 and then silence. Although played with kLoopForever,
// the voice ends once its stream is closed and drained.
TEST(Mixer, LiveStreamWaitsDropsAndFinishes) {
    Mixer mixer(kRate);
    auto stream = std::make_shared<PcmStream>(kRate, 2, 1000);
    const uint32_t voice = mixer.AddVoice(stream);
    ASSERT_TRUE(mixer.Play(voice, kLoopForever));
    // Nothing yet: silence, and the voice waits.
    EXPECT_EQ(MixFrames(mixer, 64)[0], 0.0f);
    EXPECT_EQ(mixer.State(voice), VoiceState::Playing);

    std::vector<float> frames(2 * 1500);
    for (size_t i = 0; i < 1500; ++i) {
        frames[2 * i] = frames[2 * i + 1] = static_cast<float>(i) / 2000.0f;
    }
    EXPECT_EQ(stream->Push(frames.data(), 1500), 500u) << "the oldest frames give way beyond capacity";
    auto out = MixFrames(mixer, 600);
    EXPECT_FLOAT_EQ(out[0], 500.0f / 2000.0f);
    EXPECT_FLOAT_EQ(out[2 * 599], 1099.0f / 2000.0f);

    stream->Close();
    out = MixFrames(mixer, 600);
    EXPECT_FLOAT_EQ(out[2 * 399], 1499.0f / 2000.0f);
    EXPECT_EQ(out[2 * 400], 0.0f);
    EXPECT_EQ(mixer.State(voice), VoiceState::Done);
}

// The three centred voices sum to 0.75 + 0.75 - 0.25 = 1.25 on both sides. The fourth adds -1 * 4
// on the left only, giving -2.75 there. The lower limit is -32767, not -32768, so both ends have
// the same size.
TEST(Mixer, SixteenBitOutputClips) {
    Mixer mixer(kRate);
    for (float level : {0.75f, 0.75f, -0.25f}) {
        const uint32_t v = mixer.AddVoice(Mono(std::vector<float>(10, level)));
        ASSERT_TRUE(mixer.Play(v, 1));
    }
    const uint32_t low = mixer.AddVoice(Mono(std::vector<float>(10, -1.0f)));
    mixer.SetVolume(low, 4.0f, 0.0f);
    ASSERT_TRUE(mixer.Play(low, 1));
    std::vector<int16_t> out(2 * 4);
    mixer.MixS16(out.data(), 4);
    EXPECT_EQ(out[0], -32767) << "1.25 - 4 clipped";
    EXPECT_EQ(out[1], 32767) << "1.25 clipped";
}

} // namespace
} // namespace audio
