/*
 * Tests the sound system from loading a file to the samples that come out, with SDL's dummy driver
 * as the default device. The fixture starts the system and pauses its output, so a test pulls
 * frames from the mixer itself and can compare exact values. One test lets the device thread run
 * instead and watches the position move. The rest cover failed loads, the limit on playing sounds,
 * driver streams, shutdown and refused formats.
 */
#include "Platform/Audio/AudioSystem.h"

#include "Platform/Os/tests/TempDir.h"
#include "TestSounds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace audio {
namespace {

using namespace testing;

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests never need a sound card; an environment that chose a driver keeps it.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(audio.Startup(44100, 16, 4)) << audio.LastError();
        // The tests mix themselves and read what was mixed.
        audio.PauseOutput(true);
    }

    std::vector<float> Mix(size_t frames) {
        // Two floats a frame: left at even indices, right at odd ones.
        std::vector<float> out(frames * 2);
        audio.GetMixer()->Mix(out.data(), frames);
        return out;
    }

    AudioSystem audio;
    testutil::TempDir folder;
};

// Full scale is 32768, so 8192 reads as 0.25 and 16384 as 0.5. The second sound plays at half
// volume on the right only: the left side hears 0.25, the right 0.25 + 0.25. Mixing 441 frames (10
// ms) ends the single pass of the first and the first of two passes of the second.
TEST_F(AudioSystemTest, PlaysLoadedFilesAtTheirVolume) {
    const std::string quiet = folder.Write("Quiet.wav", MakeWav(Constant(441, 1, 8192), 44100, 1));
    const std::string loud = folder.Write("Loud.wav", MakeWav(Constant(441, 2, 16384), 44100, 2));
    const SoundHandle a = audio.LoadAndPlay(quiet, 1);
    const SoundHandle b = audio.Load(loud);
    ASSERT_NE(a, 0u) << audio.LastError();
    ASSERT_NE(b, 0u) << audio.LastError();
    EXPECT_EQ(audio.Status(b), VoiceState::Stopped);
    audio.SetVolume(b, 0.5f, 1.0f);
    ASSERT_TRUE(audio.Play(b, 2));
    EXPECT_EQ(audio.Status(b), VoiceState::Playing);

    auto out = Mix(441);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f + 0.25f);
    uint32_t total = 0;
    EXPECT_EQ(audio.MsPosition(b, &total), 0u) << "a second pass has begun";
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(audio.Status(a), VoiceState::Done);
    EXPECT_EQ(audio.Status(b), VoiceState::Playing);

    audio.Halt(b);
    EXPECT_EQ(audio.Status(b), VoiceState::Stopped);
    audio.Unload(b);
    // A handle that has been unloaded reports Done and cannot be played again.
    EXPECT_EQ(audio.Status(b), VoiceState::Done);
    EXPECT_FALSE(audio.Play(b, 1));
}

TEST_F(AudioSystemTest, RefusesDamagedFilesAndGoesOn) {
    const std::string good = folder.Write("Good.wav", MakeWav(Constant(100, 1, 4096), 44100, 1));
    // The explicit length of 16 keeps the zero bytes, at which a plain C string would end.
    const std::string bad = folder.Write("Bad.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    EXPECT_EQ(audio.LoadAndPlay(bad, 1), 0u);
    EXPECT_NE(audio.LastError().find("Bad.wav"), std::string::npos) << audio.LastError();
    EXPECT_EQ(audio.Load(folder.Path() + "/Missing.wav"), 0u);
    EXPECT_NE(audio.LastError().find("Missing.wav"), std::string::npos) << audio.LastError();

    ASSERT_NE(audio.LoadAndPlay(good, 1), 0u) << audio.LastError();
    // 4096 / 32768 = 0.125: the failed loads before it left nothing in the mix.
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.125f);
}

// Nothing is mixed here, so the four sounds stay playing and hold their channels when the fifth
// asks for one.
TEST_F(AudioSystemTest, ChannelsRunOut) {
    const std::string path = folder.Write("Tone.wav", MakeWav(Constant(100, 1, 100), 44100, 1));
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(audio.LoadAndPlay(path, 1), 0u) << i;
    }
    EXPECT_EQ(audio.LoadAndPlay(path, 1), 0u);
    EXPECT_NE(audio.LastError().find("busy"), std::string::npos) << audio.LastError();
    EXPECT_EQ(audio.GetMixer()->VoiceCount(), 4u) << "the sound that could not play was unloaded";
}

TEST_F(AudioSystemTest, DriverStreamsJoinTheMix) {
    DigitalDriver* driver = audio.OpenDigitalDriver(22050, 16, 2);
    ASSERT_NE(driver, nullptr) << audio.LastError();
    auto voice = driver->OpenStream(22050);
    ASSERT_TRUE(voice);
    // 200 floats make 100 stereo frames; Push counts frames, not floats.
    const std::vector<float> frames(2 * 100, 0.5f);
    voice->Stream().Push(frames.data(), 100);
    voice->SetVolume(0.5f);
    ASSERT_TRUE(voice->SetPlaying(true));
    auto out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 9 + 1], 0.25f);

    // A stream outliving the sound system falls silent and harms nothing.
    audio.Shutdown();
    EXPECT_FALSE(voice->SetPlaying(true));
    EXPECT_FALSE(voice->IsPlaying());
    voice.reset();
    EXPECT_EQ(audio.OpenDigitalDriver(22050, 16, 2), nullptr);
}

TEST_F(AudioSystemTest, TheDeviceThreadPullsTheMix) {
    EXPECT_FALSE(audio.OutputDriverName().empty());
    const std::string path = folder.Write("Long.wav", MakeWav(Constant(44100, 1, 100), 44100, 1));
    // Looping keeps the one-second sound from ending while the loop below polls.
    const SoundHandle sound = audio.LoadAndPlay(path, kLoopForever);
    ASSERT_NE(sound, 0u);
    audio.PauseOutput(false);
    // The dummy device pulls in real time; wait (at most a few seconds) until it has taken some.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.MsPosition(sound) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(audio.MsPosition(sound), 0u);
}

// Each case carries one odd value: 12 bits, a rate of 1000, or no channels. A fresh system per
// case keeps one failure from affecting the next, and loading after a failed start must answer 0.
TEST(AudioSystem, RefusesFormatsItCannotOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Case {
        uint32_t rate, bits, channels;
    };
    for (const Case& c : {Case{44100, 12, 16}, Case{1000, 16, 16}, Case{44100, 16, 0}}) {
        AudioSystem audio;
        EXPECT_FALSE(audio.Startup(c.rate, c.bits, c.channels));
        EXPECT_FALSE(audio.LastError().empty());
        EXPECT_FALSE(audio.IsStarted());
        EXPECT_EQ(audio.Load("whatever.wav"), 0u);
    }
}

} // namespace
} // namespace audio
