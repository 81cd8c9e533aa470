/*
 * Checks SoundDecoder against sounds whose content the tests know: WAV bytes built by hand,
 * compressed bytes that libsndfile writes into memory, damaged bytes, and the sound files kept in
 * the source tree. Where decoding should succeed, a decoder is opened over shared constant bytes
 * or a path, drained with ReadAll, and its sample count, values or peak compared. WAV samples must
 * match FromS16, while the compressed formats are held only to bounds on length and level. A
 * refusal means a null decoder together with a filled error string.
 */
#include "Platform/Audio/SoundDecoder.h"

#include "TestSounds.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace audio {
namespace {

using namespace testing;

std::shared_ptr<const std::string> Bytes(std::string s) {
    return std::make_shared<const std::string>(std::move(s));
}

// Read counts frames but the vector counts floats, hence the factor of Channels(): 3 stereo frames
// append 6 floats. The loop ends at the first Read that returns 0, so a short read in the middle
// loses nothing.
std::vector<float> ReadAll(SoundDecoder& d) {
    std::vector<float> all, chunk(1000 * d.Channels());
    while (size_t got = d.Read(chunk.data(), 1000)) {
        all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * d.Channels()));
    }
    return all;
}

// A sound file written by libsndfile itself into memory, for formats we have no hand-made writer of.
std::string Encode(const std::vector<float>& mono, int rate, int format) {
    // Stands in for a file on disk. libsndfile keeps a pointer to it while the handle is open, so
    // it has to outlive sf_close.
    struct Sink {
        std::string bytes;
        sf_count_t pos = 0;
    } sink;
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); };
    io.seek = [](sf_count_t off, int whence, void* u) {
        auto* s = static_cast<Sink*>(u);
        s->pos = (whence == SEEK_SET   ? 0
                  : whence == SEEK_CUR ? s->pos
                                       : static_cast<sf_count_t>(s->bytes.size())) +
                 off;
        return s->pos;
    };
    io.read = [](void* out, sf_count_t n, void* u) {
        auto* s = static_cast<Sink*>(u);
        // A position past the end gives a negative remainder, which max turns into an empty read:
        // 100 bytes at position 120 leave -20, so 0 bytes are taken.
        const sf_count_t take = std::max<sf_count_t>(0, std::min<sf_count_t>(n, s->bytes.size() - s->pos));
        std::copy_n(s->bytes.data() + s->pos, take, static_cast<char*>(out));
        s->pos += take;
        return take;
    };
    io.write = [](const void* in, sf_count_t n, void* u) {
        auto* s = static_cast<Sink*>(u);
        // Grows only when the write passes the end. An encoder may seek back to rewrite its
        // header, and those bytes must be replaced in place without cutting off what follows.
        if (s->bytes.size() < static_cast<size_t>(s->pos + n)) {
            s->bytes.resize(s->pos + n);
        }
        std::copy_n(static_cast<const char*>(in), n, s->bytes.data() + s->pos);
        s->pos += n;
        return n;
    };
    io.tell = [](void* u) { return static_cast<Sink*>(u)->pos; };
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning void.
    // The empty string returned below then fails in the caller's own check.
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) {
        return {};
    }
    sf_writef_float(f, mono.data(), static_cast<sf_count_t>(mono.size()));
    // Closing flushes what the encoder still holds, so the bytes are complete only after this
    // call.
    sf_close(f);
    return sink.bytes;
}

std::vector<float> Sine(size_t frames, float freq, int rate, float level) {
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out[i] = level * std::sin(2.0f * static_cast<float>(M_PI) * freq * static_cast<float>(i) / rate);
    }
    return out;
}

float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

TEST(SoundDecoder, ReadsWavSamplesExactly) {
    // Both ends of the 16-bit range are included: -32768 decodes to exactly -1, 32767 to just
    // under 1.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 12345};
    std::string error;
    auto mono = SoundDecoder::Open(Bytes(MakeWav(samples, 22050, 1)), &error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->Rate(), 22050u);
    EXPECT_EQ(mono->Channels(), 1u);
    EXPECT_EQ(mono->Length(), 6u);
    const auto all = ReadAll(*mono);
    ASSERT_EQ(all.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_FLOAT_EQ(all[i], FromS16(samples[i]));
    }

    auto stereo = SoundDecoder::Open(Bytes(MakeWav(samples, 48000, 2)), &error);
    ASSERT_TRUE(stereo) << error;
    // Length is in frames: six samples on two channels make three. Frame 2 is therefore the last
    // one, holding samples 4 and 5, and the read after it returns 0.
    EXPECT_EQ(stereo->Length(), 3u);
    ASSERT_TRUE(stereo->Seek(2));
    float frame[2];
    ASSERT_EQ(stereo->Read(frame, 1), 1u);
    EXPECT_FLOAT_EQ(frame[0], FromS16(-32768));
    EXPECT_FLOAT_EQ(frame[1], FromS16(12345));
    EXPECT_EQ(stereo->Read(frame, 1), 0u);
}

TEST(SoundDecoder, ReadsCompressedFormats) {
    const auto tone = Sine(22050, 440.0f, 44100, 0.5f);
    struct Case {
        const char* name;
        int format;
    };
    for (const Case& c :
         {Case{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}, Case{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
          Case{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
        std::string error;
        auto d = SoundDecoder::Open(Bytes(Encode(tone, 44100, c.format)), &error);
        ASSERT_TRUE(d) << c.name << ": " << error;
        EXPECT_EQ(d->Rate(), 44100u) << c.name;
        const auto all = ReadAll(*d);
        // Lossy coders may add a little silence at the ends; the tone keeps its level.
        EXPECT_GE(all.size(), tone.size()) << c.name;
        EXPECT_LT(all.size(), tone.size() + 4096) << c.name;
        EXPECT_NEAR(Peak(all), 0.5f, 0.05f) << c.name;
    }
}

TEST(SoundDecoder, RefusesDamagedBytes) {
    std::string wav = MakeWav(Rise(100, 0, 7), 22050, 1);
    std::string noChannels = wav;
    noChannels[22] = 0; // channel count
    std::string hugeRate = wav;
    // Byte 27 is the top byte of the little-endian rate at offset 24, so 22050 becomes 2130728482.
    hugeRate[27] = 0x7F; // rate far beyond any card
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) {
        // A fixed formula keeps the bytes the same on every run; they begin 0, 138, 25 and so
        // match no RIFF header.
        garbage[i] = static_cast<char>((i * 7919) % 251);
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Thirty bytes end in the middle of the byte rate field, before any data chunk.
    for (const Case& c : {Case{"empty", ""}, Case{"garbage", garbage}, Case{"header cut short", wav.substr(0, 30)},
                          Case{"no channels", noChannels}, Case{"huge rate", hugeRate},
                          Case{"text", "This is not a sound file at all, just words."}}) {
        std::string error;
        EXPECT_FALSE(SoundDecoder::Open(Bytes(c.bytes), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SoundDecoder, ReadsNoFurtherThanTheBytesGo) {
    // The data chunk claims 100 frames but the file ends after 40.
    const std::string wav = MakeWav(Rise(100, 0, 7), 22050, 1);
    std::string error;
    // 44 header bytes plus 80 data bytes, which is 40 mono frames of 2 bytes.
    auto d = SoundDecoder::Open(Bytes(wav.substr(0, 44 + 80)), &error);
    ASSERT_TRUE(d) << error;
    const auto all = ReadAll(*d);
    ASSERT_EQ(all.size(), 40u);
    EXPECT_FLOAT_EQ(all[39], FromS16(39 * 7));
}

TEST(SoundDecoder, EveryContentSoundDecodes) {
    size_t files = 0;
    for (const char* folder : {"Sfx", "Music", "Event Music"}) {
        const std::filesystem::path dir = std::filesystem::path(HALVANE_SOURCE_DIR) / "Content" / folder;
        // The iterator does not descend, and whatever lies directly in the folder must open as a
        // sound.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string error;
            auto d = SoundDecoder::OpenFile(entry.path().string(), &error);
            ASSERT_TRUE(d) << entry.path() << ": " << error;
            const auto all = ReadAll(*d);
            EXPECT_GT(all.size(), d->Rate() / 50) << entry.path() << " holds at least 20 ms";
            const float peak = Peak(all);
            EXPECT_GT(peak, 0.1f) << entry.path() << " is audible";
            EXPECT_LE(peak, 1.0f) << entry.path() << " does not clip";
            ++files;
        }
    }
    // Without this, empty folders would let the test pass having decoded nothing.
    EXPECT_GT(files, 0u);
}

} // namespace
} // namespace audio
