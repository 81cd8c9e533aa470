/*
 * Plays generated sounds through the sound manager and checks the mixed samples themselves. The
 * fixture pauses the device's output, so sound advances when a test calls Mix and fades advance
 * when it calls Update; the order and number of these calls decide each expected value. Sounds are
 * written to a temporary folder, registered, and then played by name. Constant sounds show how
 * loud a track is, and counting sounds show which frame it has reached. The last test works
 * outside the fixture because it needs another audio driver chosen before Startup.
 */
#include "Foundation/SoundManager.h"

#include "LogCapture.h"
#include "Platform/Audio/SoundDecoder.h"
#include "Platform/Audio/tests/TestSounds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using audio::testing::Constant;
using audio::testing::FromS16;
using audio::testing::MakeWav;

// The rate the driver reports too, so a frame of a generated sound is one frame of the mix and
// places can be compared exactly.
constexpr uint32_t kRate = 44100;
// Frames mixed per update: ten milliseconds.
constexpr size_t kFramesPerUpdate = 441;

std::string ContentFile(const std::string& relative) {
    return TempFolder::ReadFile(std::string(HALVANE_SOURCE_DIR) + "/Content/" + relative);
}

// Samples equal to their own frame number: what the mix holds tells where a track stands.
std::string Counting(size_t frames) {
    // A 16-bit sample can count up to 32767 before it wraps. The tests stay below that with 30000
    // frames.
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(i);
    }
    return MakeWav(samples, kRate, 1);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(sound.Startup(), 1);
        // The test mixes itself and reads what was mixed.
        sound.GetAudio().PauseOutput(true);
    }

    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(folder.File(relative)).parent_path());
        folder.Write(relative, bytes);
    }

    // Registers what the test wrote.
    void Register() { sound.RegisterSoundFiles(folder.Path().c_str()); }

    std::vector<float> Mix(size_t frames) {
        // Two interleaved samples per frame, so frame i has its left sample at 2 * i and its right
        // one at 2 * i + 1.
        std::vector<float> out(frames * 2);
        sound.GetAudio().GetMixer()->Mix(out.data(), frames);
        return out;
    }

    // One update of the manager and the ten milliseconds of sound that follow it; answers the last
    // mixed frame's left sample.
    float Step() {
        // Update comes first, so the levels it sets apply to the 441 frames mixed after it.
        sound.Update();
        return Mix(kFramesPerUpdate)[2 * (kFramesPerUpdate - 1)];
    }

    // The order of these members matters: sound is destroyed first, while its folder and the log
    // still exist, and log is built first, so it is there for messages from startup.
    LogCapture log;
    TempFolder folder;
    SoundManager sound;
};

TEST_F(SoundManagerTest, MixesTwoEffectsAndTheMusic) {
    Write("Sfx/Alarm.wav", MakeWav(Constant(kRate, 1, 8192), kRate, 1));
    Write("Sfx/Beep.wav", MakeWav(Constant(kRate, 2, 4096), kRate, 2));
    Write("Music/Theme.mp3", ContentFile("Music/Velmora_MainTheme.mp3"));
    Register();
    sound.SetSfxVolume(0.5f);
    sound.SetMusicVolume(0.8f);
    ASSERT_TRUE(sound.PlaySound("Alarm"));
    ASSERT_TRUE(sound.PlaySound("beep")) << "names are found without regard to case";
    ASSERT_TRUE(sound.PlaySound("THEME", 3));
    EXPECT_EQ(sound.GetPlayingMask(), SoundManager::kSoundEffect | SoundManager::kMusic);

    std::string error;
    // Decodes the same file a second time, apart from the manager, to have the music's own samples
    // to compare with.
    auto music = audio::SoundDecoder::OpenFile(folder.File("Music/Theme.mp3"), &error);
    ASSERT_TRUE(music) << error;
    ASSERT_EQ(music->Rate(), kRate);
    std::vector<float> reference(4096 * music->Channels());
    ASSERT_EQ(music->Read(reference.data(), 4096), 4096u);

    const auto mix = Mix(4096);
    float loudest = 0;
    for (size_t i = 0; i < 4096; ++i) {
        // The effects are constants: 8192 / 32768 = 0.25 and 4096 / 32768 = 0.125. At effect
        // volume 0.5 they add 0.1875 to the music at 0.8. The music's first channel is what both
        // sides of the mix are compared with.
        const float expected = 0.5f * (0.25f + 0.125f) + 0.8f * reference[i * music->Channels()];
        ASSERT_NEAR(mix[2 * i], expected, 1e-5f) << "frame " << i;
        ASSERT_NEAR(mix[2 * i + 1], expected, 1e-5f) << "frame " << i;
        loudest = std::max(loudest, std::abs(reference[i * music->Channels()]));
    }
    // Guards the comparison above, which would also hold if the music's opening were silent.
    EXPECT_GT(loudest, 0.05f) << "the music is heard in the mix";
}

TEST_F(SoundManagerTest, TheSameMusicTwiceRestartsNothing) {
    // The bytes are a WAV under an .mp3 name, so the test depends on sounds being decoded by
    // content and not by extension.
    Write("Music/Theme.mp3", Counting(30000));
    Write("Music/Other.mp3", Counting(30000));
    Register();
    ASSERT_TRUE(sound.PlaySound("Theme"));
    Mix(4410);
    ASSERT_TRUE(sound.PlaySound("Theme"));
    // 4410 frames have been mixed, numbered 0 to 4409, so the next sample must be 4410. A restart
    // would give 0.
    EXPECT_FLOAT_EQ(Mix(1)[0], FromS16(4410)) << "the music went on where it stood";
    ASSERT_TRUE(sound.PlaySound("Other"));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.0f) << "another piece starts from its beginning";
    EXPECT_TRUE(sound.GetMusicPath().ends_with("Other.mp3")) << sound.GetMusicPath();
}

TEST_F(SoundManagerTest, EventMusicCrossFadesAndTheMusicComesBackWhereItStopped) {
    // Music that tells its place; event music at a constant half.
    Write("Music/Theme.mp3", Counting(30000));
    Write("Event Music/Battle.mp3", MakeWav(Constant(kRate, 1, 16384), kRate, 1));
    Register();
    ASSERT_TRUE(sound.PlaySound("Theme"));
    Mix(4410);
    ASSERT_TRUE(sound.PlaySound("Battle"));
    EXPECT_TRUE(sound.IsEventMusicPlaying());

    // The music fades by 0.01 an update and halts at 0; the update that halts it comes before its
    // ten milliseconds are mixed.
    int updates = 0;
    // The bound of 200 keeps a fade that never finishes from hanging the test. A fade from 1 to 0
    // by 0.01 takes 100 updates, or 101 when float rounding leaves a small rest.
    while (sound.IsMusicPlaying() && updates < 200) {
        Step();
        ++updates;
    }
    EXPECT_GE(updates, 100);
    EXPECT_LE(updates, 101);
    // The update that halts the music is followed by a mix without it, hence updates - 1. With 100
    // updates that is 4410 + 99 * 441 = 48069 frames. The piece has 30000 and loops, so it stands
    // at frame 18069.
    const uint32_t haltedAt = 4410 + static_cast<uint32_t>(updates - 1) * kFramesPerUpdate;
    EXPECT_FLOAT_EQ(Step(), 0.5f) << "the event music alone, at its full volume";

    // The event music fades out; once it has, the music plays from the place it halted at.
    sound.SetEventMusicMode(true);
    updates = 0;
    // Nothing is mixed in this loop: fades are counted in updates and not in sound played, and the
    // halted music keeps its place meanwhile.
    while (!sound.IsMusicPlaying() && updates < 200) {
        sound.Update();
        ++updates;
    }
    EXPECT_GE(updates, 100);
    EXPECT_LE(updates, 101);
    EXPECT_FALSE(sound.IsEventMusicPlaying());
    const float resumed = Mix(1)[0];
    // Places are kept in whole milliseconds.
    const auto frame = static_cast<uint32_t>(resumed * 32768.0f + 0.5f);
    // One millisecond is 44.1 frames, so a place rounded to whole milliseconds may be off by up to
    // about 45.
    EXPECT_NEAR(static_cast<double>(frame), static_cast<double>(haltedAt % 30000), 45.0);
}

TEST_F(SoundManagerTest, FadeLevelsStepByAHundredth) {
    Write("Music/Theme.mp3", MakeWav(Constant(kRate, 1, 8192), kRate, 1));
    Write("Event Music/Battle.mp3", MakeWav(Constant(kRate, 1, 16384), kRate, 1));
    Register();
    ASSERT_TRUE(sound.PlaySound("Theme"));
    ASSERT_TRUE(sound.PlaySound("Battle"));
    EXPECT_FLOAT_EQ(Mix(kFramesPerUpdate)[0], 0.25f) << "the event music starts silent";
    // Both tracks are constant, so each sum gives away both levels. At update 60 it is 0.25 * 0.4
    // + 0.5 * 0.6 = 0.4. The loop stops before the fade ends and the music halts.
    for (int k = 1; k <= 60; ++k) {
        const float level = 0.01f * static_cast<float>(k);
        ASSERT_NEAR(Step(), 0.25f * (1.0f - level) + 0.5f * level, 1e-4f) << "update " << k;
    }
}

TEST_F(SoundManagerTest, RefusesWhatItCannotOrMayNotPlay) {
    Write("Sfx/Click.wav", MakeWav(Constant(100, 1, 1000), kRate, 1));
    Write("Sfx/Broken.wav", "RIFF\x04\0\0\0WAVE and then nothing that makes a sound");
    Write("Music/Broken Tune.mp3", std::string(3000, '\x55'));
    Write("Music/Theme.mp3", MakeWav(Constant(kRate, 1, 8192), kRate, 1));
    Register();

    EXPECT_FALSE(sound.PlaySound("Broken"));
    // A file that cannot be decoded is refused when it is played, and the log names it.
    EXPECT_TRUE(log.Contains("Broken.wav")) << log.Text();
    EXPECT_FALSE(sound.PlaySound("Broken Tune"));
    EXPECT_TRUE(log.Contains("Broken Tune.mp3")) << log.Text();
    EXPECT_FALSE(sound.PlaySound("NoSuchSound"));
    EXPECT_FALSE(sound.PlaySound(nullptr));
    EXPECT_TRUE(sound.HasSound("click"));
    EXPECT_FALSE(sound.HasSound("NoSuchSound"));

    // The game goes on: the next sound plays.
    EXPECT_TRUE(sound.PlaySound("Click"));

    sound.SetSfxDisabled(true);
    EXPECT_FALSE(sound.PlaySound("Click"));
    sound.SetMusicDisabled(true);
    EXPECT_FALSE(sound.PlaySound("Theme"));
    // Lifted before muting, so that the next refusal can come from the mute alone.
    sound.SetMusicDisabled(false);
    sound.SetMusicMuted(true);
    EXPECT_FALSE(sound.PlaySound("Theme")) << "nothing starts while muted";
    sound.SetMusicMuted(false);
    EXPECT_TRUE(sound.PlaySound("Theme"));

    // Pause takes one kind of sound at a time; 3 is none it knows, so it answers 0 and logs the
    // attempt.
    EXPECT_EQ(sound.Pause(3), 0);
    EXPECT_TRUE(log.Contains("Attempted to stop unknown format"));
}

TEST_F(SoundManagerTest, EarlierEffectsPlayOnAndAreUnloadedWhenDone) {
    // Short lasts 441 frames, one update's worth, and Long lasts 1764, four times that.
    Write("Sfx/Short.wav", MakeWav(Constant(441, 1, 4096), kRate, 1));
    Write("Sfx/Long.wav", MakeWav(Constant(1764, 1, 8192), kRate, 1));
    Register();
    audio::Mixer& mixer = *sound.GetAudio().GetMixer();
    ASSERT_TRUE(sound.PlaySound("Short"));
    ASSERT_TRUE(sound.PlaySound("Long"));
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.125f + 0.25f) << "both sound together";
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    // With the single frame mixed above this makes 442 frames, one past the end of Short and far
    // from the end of Long. The ended voice goes at the next Update, not during the mix.
    Mix(kFramesPerUpdate);
    sound.Update();
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the first was unloaded by the update after it ended";
    EXPECT_TRUE(sound.IsSfxPlaying());
    sound.Unload(SoundManager::kSoundEffect);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(SoundManagerTest, PauseResumeMuteAndSilence) {
    Write("Music/Theme.mp3", Counting(30000));
    Register();
    ASSERT_TRUE(sound.PlaySound("Theme"));
    // 2205 frames are exactly 50 ms. Places are kept in whole milliseconds, so the music can
    // resume on precisely this frame and the check below needs no tolerance.
    Mix(2205);
    EXPECT_EQ(sound.Pause(SoundManager::kMusic), 1);
    EXPECT_FALSE(sound.IsMusicPlaying());
    EXPECT_EQ(Mix(1)[0], 0.0f);
    // With no event music playing the next update brings the music back at its saved place.
    sound.Update();
    EXPECT_TRUE(sound.IsMusicPlaying());
    EXPECT_FLOAT_EQ(Mix(1)[0], FromS16(2205));

    sound.SilenceMusic(true);
    // Silencing is checked about 7 ms after the call, which leaves the level time to change. The
    // same holds when the sound is let back in.
    Mix(300);
    EXPECT_EQ(Mix(1)[0], 0.0f);
    sound.SilenceMusic(false);
    Mix(300);
    EXPECT_GT(Mix(1)[0], 0.0f);

    sound.SetMusicMuted(true);
    EXPECT_EQ(sound.GetPlayingMask(), 0u);
    sound.Update();
    EXPECT_FALSE(sound.IsMusicPlaying()) << "a muted manager brings nothing back";
    sound.SetMusicMuted(false);
    // Unmuting brings the music back by itself, with no Update in between.
    EXPECT_TRUE(sound.IsMusicPlaying());

    sound.Unload(SoundManager::kMusic);
    EXPECT_FALSE(sound.IsMusicPlaying());
    EXPECT_EQ(sound.GetMusicPath(), "");
}

TEST_F(SoundManagerTest, LaterRootsReplaceEarlierSoundsOfTheSameName) {
    TempFolder mod;
    Write("Sfx/Click.wav", MakeWav(Constant(100, 1, 1000), kRate, 1));
    Write("Music/Theme.mp3", MakeWav(Constant(100, 1, 1000), kRate, 1));
    // The lower-case folder name must be recognised as the effects folder too.
    std::filesystem::create_directories(mod.File("sfx"));
    mod.Write("sfx/Click.wav", MakeWav(Constant(100, 1, 3000), kRate, 1));
    Register();
    sound.RegisterSoundFiles(mod.Path().c_str());
    ASSERT_TRUE(sound.PlaySound("Click"));
    // The two clicks differ in their level, so 3000 instead of 1000 shows that the later root's
    // file is the one played.
    EXPECT_FLOAT_EQ(Mix(1)[0], FromS16(3000));
    // Names come back in capitals, and the replaced sound is listed once. The second root has no
    // music, so the first root's Theme stays.
    EXPECT_EQ(sound.GetSoundNames(SoundManager::kSoundEffect), std::vector<std::string>{"CLICK"});
    EXPECT_EQ(sound.GetSoundNames(SoundManager::kMusic), std::vector<std::string>{"THEME"});

    // Without a folder: the working folder's own sound folders.
    TempFolder work;
    std::filesystem::create_directories(work.File("Event Music"));
    work.Write("Event Music/Siege.mp3", MakeWav(Constant(100, 1, 1000), kRate, 1));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    sound.RegisterSoundFiles(nullptr);
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and other tests run.
    std::filesystem::current_path(previous);
    EXPECT_EQ(sound.GetSoundNames(SoundManager::kEventMusic), std::vector<std::string>{"SIEGE"});
}

TEST_F(SoundManagerTest, MovieDriverOpensOnceAndShutdownSilencesAll) {
    audio::DigitalDriver* driver = sound.OpenDigitalDriverForBink();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->Rate(), kRate);
    EXPECT_EQ(driver->Channels(), 2u);
    // A second call hands out the driver already open, so its callers share one object.
    EXPECT_EQ(sound.OpenDigitalDriverForBink(), driver);
    sound.SetRedistDirectory("Miles");
    EXPECT_EQ(sound.GetRedistDirectory(), "*Miles");

    sound.Shutdown();
    EXPECT_TRUE(log.Contains("Shutting down sound system."));
    EXPECT_FALSE(sound.GetAudio().IsStarted());
    EXPECT_FALSE(sound.PlaySound("Anything"));
}

// A machine without a sound card (here a driver that cannot open) gets SDL's silent driver: the game
// plays its sounds as with a card, and the log says once that there is no sound, not at every click.
TEST(SoundManager, WithoutASoundDeviceTheGameGoesOnSilent) {
    LogCapture log;
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Sfx"));
    folder.Write("Sfx/Click.wav", MakeWav(Constant(kRate / 100, 1, 8192), kRate, 1));
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer hold once setenv changes the variable.
    const std::string previous = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundManager sound;
    const int started = sound.Startup();
    // The environment is put back as soon as Startup has read it, ahead of the ASSERT that could
    // leave the test early, so later tests do not inherit the false driver name.
    if (previous.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }
    ASSERT_EQ(started, 1) << log.Text();
    EXPECT_TRUE(sound.GetAudio().IsOutputSilent());
    EXPECT_EQ(sound.GetAudio().OutputDriverName(), "dummy");
    EXPECT_FALSE(log.Contains("Failed to startup")) << log.Text();
    EXPECT_NE(sound.OpenDigitalDriverForBink(), nullptr);
    sound.RegisterSoundFiles(folder.Path().c_str());
    // Taken after startup and registration, so whatever they logged is not held against the
    // clicks.
    const std::string afterStart = log.Text();
    for (int click = 0; click < 3; ++click) {
        EXPECT_TRUE(sound.PlaySound("Click"));
        sound.Update();
    }
    EXPECT_EQ(log.Text(), afterStart) << "clicks add nothing to the log";
    size_t said = 0;
    // Counts how often the phrase occurs by searching on from one past the last hit until none is
    // left. Contains could not tell one message from several.
    for (size_t at = log.Text().find("No sound"); at != std::string::npos; at = log.Text().find("No sound", at + 1)) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << log.Text();
}

} // namespace
