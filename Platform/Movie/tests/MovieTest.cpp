/*
 * Plays small movies encoded on the spot and checks counting, seeking, timing, refusal of bad
 * input, sound and texture upload. The fixture writes each movie into a temporary folder; a test
 * opens it and steps it with DoFrame, which makes the current picture, and NextFrame, which moves
 * on. Since each test frame has its own grey, one pixel tells which frame was really decoded, and
 * a list of greys from a straight play serves as the reference for seeks. The last test needs no
 * movie: it feeds a hand-made picture to CopyFrameRect.
 */
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Movie/Movie.h"
#include "Platform/Movie/MovieTexture.h"

#include "Platform/Os/tests/TempDir.h"
#include "TestMovies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace movie {
namespace {

using namespace testing;

// The members follow the byte order of the picture in memory, blue first.
struct Pixel {
    uint8_t b, g, r, a;
};

// The row step is the image's stride in bytes, which need not equal width times 4. Nothing checks
// x and y here, so they must lie inside the picture, and a frame must have been decoded first.
Pixel PixelAt(const Movie& m, uint32_t x, uint32_t y) {
    const BgraImage image = m.Picture();
    const uint8_t* p = image.pixels + y * image.stride + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The grey of the part of the picture outside the red square.
int Grey(const Movie& m) {
    // Red, green and blue are nearly equal in a grey, so one channel is enough. The point (60, 30)
    // lies well clear of the 16-pixel square in the default 80 x 48 picture.
    return PixelAt(m, 60, 30).g;
}

// GoogleTest builds a new fixture object for each test, so the tests do not share a folder.
class MovieTest : public ::testing::Test {
protected:
    // The container's name doubles as the file extension. Two movies of one container in the same
    // test need different names, or the second would overwrite the first.
    std::string Make(const TestMovieSpec& movieShape, const std::string& name = "movie") {
        const std::string path = folder / (name + "." + movieShape.container);
        const std::string error = WriteTestMovie(path, movieShape);
        EXPECT_EQ(error, "");
        return path;
    }

    // Greys of every frame, played from the start.
    std::vector<int> PlayAll(Movie& m) {
        // Leaves the movie at its end, so a caller that wants to go on has to call Goto first. The
        // greys are stored from index 0 while frames count from 1: frame n is at n - 1.
        std::vector<int> greys;
        while (!m.AtEnd()) {
            EXPECT_TRUE(m.DoFrame()) << "frame " << m.CurrentFrame();
            EXPECT_EQ(m.PictureFrame(), m.CurrentFrame());
            greys.push_back(Grey(m));
            m.NextFrame();
        }
        return greys;
    }

    testutil::TempDir folder;
};

TEST_F(MovieTest, PlaysToTheEndCountingFrames) {
    for (const char* container : {"avi", "matroska", "nut"}) {
        TestMovieSpec movieShape;
        movieShape.container = container;
        std::string error;
        auto m = Movie::Open(Make(movieShape), {}, &error);
        ASSERT_TRUE(m) << container << ": " << error;
        EXPECT_EQ(m->Width(), 80u);
        EXPECT_EQ(m->Height(), 48u);
        EXPECT_EQ(m->FrameCount(), 24u) << container;
        EXPECT_DOUBLE_EQ(m->Summary().fileFrameRate, 25.0) << container;
        EXPECT_DOUBLE_EQ(m->FrameRate(), 25.0);
        EXPECT_EQ(m->Summary().codec, "mpeg4");
        EXPECT_FALSE(m->Summary().hasSound);
        EXPECT_EQ(m->CurrentFrame(), 1u);

        const std::vector<int> greys = PlayAll(*m);
        ASSERT_EQ(greys.size(), 24u) << container;
        // Only the order is compared, not exact values, because the encoding is lossy. The source
        // luma rises by 8 a frame, which leaves room for small errors.
        for (size_t i = 1; i < greys.size(); ++i) {
            EXPECT_GT(greys[i], greys[i - 1]) << container << ": frames come in their order";
        }
        // Running off the end leaves the frame number at the last frame instead of moving it to
        // 25, and the last picture can still be read below.
        EXPECT_FALSE(m->DoFrame()) << "nothing past the end";
        EXPECT_EQ(m->CurrentFrame(), 24u);

        // The red square: red in the third byte of each pixel, opaque.
        const Pixel red = PixelAt(*m, 4, 4);
        // Loose bounds again allow for the lossy encoding and the conversion to RGB; alpha is not
        // coded in the movie and has to be exactly 255.
        EXPECT_GT(red.r, 200) << container;
        EXPECT_LT(red.b, 60) << container;
        EXPECT_EQ(red.a, 255);
    }
}

TEST_F(MovieTest, FindsKeyFramesAndSeeksToAnyFrame) {
    TestMovieSpec movieShape;
    movieShape.container = "matroska";
    std::string error;
    auto m = Movie::Open(Make(movieShape), {}, &error);
    ASSERT_TRUE(m) << error;
    const std::vector<int> reference = PlayAll(*m);
    ASSERT_EQ(reference.size(), 24u);

    // With a key frame every 6 frames, the 24 frames have them at 1, 7, 13 and 19. A next of 0
    // means that no key frame follows.
    struct KeyCase {
        uint32_t frame;
        bool strictlyAfter;
        uint32_t next;
        uint32_t atOrBefore;
    };
    // From frame 8 the next key frame is 13 and the one before is 7. Frame 13 answers itself both
    // ways, since strictlyAfter is false; frame 19 with strictlyAfter set finds nothing.
    for (const KeyCase& c : {KeyCase{1, false, 1, 1}, KeyCase{1, true, 7, 1}, KeyCase{8, false, 13, 7},
                             KeyCase{13, false, 13, 13}, KeyCase{19, true, 0, 19}, KeyCase{24, false, 0, 19}}) {
        EXPECT_EQ(m->NextKeyFrame(c.frame, c.strictlyAfter), c.next) << c.frame;
        EXPECT_EQ(m->KeyFrameAtOrBefore(c.frame), c.atOrBefore) << c.frame;
    }

    // Back, forward past key frames, to the last, to the first, one by one, and out of range.
    struct GotoCase {
        uint32_t target, lands;
    };
    // The cases run in sequence on one movie, so each starts where the one before landed. Target 0
    // is brought up to frame 1 and 99 down to frame 24.
    for (const GotoCase& c : {GotoCase{17, 17}, GotoCase{3, 3}, GotoCase{24, 24}, GotoCase{1, 1}, GotoCase{2, 2},
                              GotoCase{3, 3}, GotoCase{14, 14}, GotoCase{13, 13}, GotoCase{0, 1}, GotoCase{99, 24}}) {
        m->Goto(c.target);
        EXPECT_FALSE(m->AtEnd());
        EXPECT_EQ(m->CurrentFrame(), c.lands);
        ASSERT_TRUE(m->DoFrame()) << c.target;
        // The decoded picture must match the one from straight play, which shows that the frames
        // between the key frame and the target were decoded too, and not merely that the counter
        // moved.
        EXPECT_EQ(Grey(*m), reference[c.lands - 1]) << "Goto " << c.target;
    }
    // After the last frame a rewind plays it all again.
    m->NextFrame();
    ASSERT_TRUE(m->AtEnd());
    m->Goto(1);
    EXPECT_EQ(PlayAll(*m), reference);
}

TEST_F(MovieTest, EachFrameIsDueAtTheFrameRate) {
    std::string error;
    MovieOptions options;
    options.frameRate = 10.0; // overrides the file's 25
    auto m = Movie::Open(Make({}), options, &error);
    ASSERT_TRUE(m) << error;
    int64_t now = 0;
    // The clock reads the local variable by reference, so the test moves time by assigning to it.
    // Times are in microseconds: at 10 frames a second a frame lasts 100000.
    m->SetClock([&now] { return now; });
    EXPECT_FALSE(m->ShouldWait()) << "the first frame is due at once";
    m->NextFrame();
    now = 99999;
    EXPECT_TRUE(m->ShouldWait());
    now = 100000;
    EXPECT_FALSE(m->ShouldWait());

    // Far behind (the window was hidden for a minute): the next frame is due a frame later, not at
    // once.
    now = 60000000;
    // The late frame is due at once; the one after it counts from the present, so it falls due at
    // 60100000 and not at 200000.
    EXPECT_FALSE(m->ShouldWait());
    m->NextFrame();
    EXPECT_TRUE(m->ShouldWait());
    now += 100000;
    EXPECT_FALSE(m->ShouldWait());

    // Goto restarts the clock at the frame gone to.
    m->Goto(10);
    EXPECT_FALSE(m->ShouldWait());
    m->NextFrame();
    EXPECT_TRUE(m->ShouldWait());
}

TEST_F(MovieTest, RefusesDamagedMoviesWithAReason) {
    const std::string good = testutil::TempDir::Read(Make({}));
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) {
        // A fixed formula in place of a random source gives the same bytes on every run.
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    // Sound only: a WAV file.
    std::string wav = "RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data";
    wav += std::string("\0\x10\0\0", 4) + std::string(4096, '\0');
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"empty", ""}, Case{"garbage", garbage}, Case{"cut after the header", good.substr(0, 300)},
          Case{"text", "not a movie, only some words"}, Case{"sound only", wav}}) {
        std::string error;
        // The reason string is declared inside the loop, so a text left by one case cannot satisfy
        // the check of the next.
        EXPECT_FALSE(Movie::OpenMemory(std::make_shared<const std::string>(c.bytes), {}, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    EXPECT_FALSE(Movie::Open(folder / "missing.avi", {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(MovieTest, DamageInsideAMoviePlaysOnWithoutHarm) {
    // Damages a movie that opens properly, so the broken bytes are met while playing rather than
    // while opening.
    std::string bytes = testutil::TempDir::Read(Make({}));
    // Wipe a stretch of the pictures in the middle.
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 600; ++i) {
        bytes[i] = static_cast<char>(i * 31);
    }
    std::string error;
    auto m = Movie::OpenMemory(std::make_shared<const std::string>(bytes), {}, &error);
    ASSERT_TRUE(m) << error;
    uint32_t steps = 0;
    // The limit of 100 steps, against 24 frames in the source, turns a movie that never ends into
    // a failed check below instead of a hanging test.
    while (!m->AtEnd() && steps < 100) {
        // The result is ignored on purpose: a damaged frame may fail to decode, and playing has to
        // reach the end all the same.
        m->DoFrame();
        m->NextFrame();
        ++steps;
    }
    EXPECT_TRUE(m->AtEnd());
    // A seek into the damaged part must also come back; whether a picture results is left open.
    m->Goto(m->FrameCount() / 2);
    m->DoFrame();
}

TEST_F(MovieTest, SoundTrackPlaysThroughTheDriver) {
    // The last argument 0 keeps a driver already chosen in the environment; otherwise SDL's dummy
    // driver is used, which needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio::AudioSystem sound;
    ASSERT_TRUE(sound.Startup(44100, 16, 16)) << sound.LastError();
    // Output is paused before the movie is opened, and the test then pulls the mix itself.
    sound.PauseOutput(true);
    audio::DigitalDriver* driver = sound.OpenDigitalDriver(44100, 16, 2);
    ASSERT_TRUE(driver);

    TestMovieSpec movieShape;
    movieShape.sound = true;
    MovieOptions options;
    options.driver = driver;
    std::string error;
    auto m = Movie::Open(Make(movieShape), options, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_TRUE(m->Summary().hasSound);
    EXPECT_TRUE(m->IsSoundOn());
    // Ten frames at 25 a second cover 0.4 seconds, or 17640 sample frames at 44100, far more than
    // the 4096 mixed below.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(m->DoFrame());
        m->NextFrame();
    }
    // The mix is interleaved stereo, two floats for each sample frame: index 2 * 2000 is the left
    // channel of sample frame 2000 and the next index its right.
    std::vector<float> mix(2 * 4096);
    sound.GetMixer()->Mix(mix.data(), 4096);
    // The track's constant quarter level, at the driver's rate in both channels.
    EXPECT_NEAR(mix[2 * 2000], 0.25f, 0.01f);
    EXPECT_NEAR(mix[2 * 2000 + 1], 0.25f, 0.01f);

    m->SetSoundOn(false);
    EXPECT_FALSE(m->IsSoundOn());
    m->DoFrame();
    sound.GetMixer()->Mix(mix.data(), 1024);
    // Sound already handed over must fall silent as well, not just what later frames would add.
    EXPECT_EQ(mix[2 * 100], 0.0f);

    // Without a driver the same movie plays silent.
    auto silent = Movie::Open(Make(movieShape, "silent"), {}, &error);
    ASSERT_TRUE(silent) << error;
    EXPECT_TRUE(silent->Summary().hasSound);
    EXPECT_FALSE(silent->IsSoundOn());
}

TEST_F(MovieTest, UploadsFramesIntoTexturesByTile) {
    std::string error;
    auto m = Movie::Open(Make({}), {}, &error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->DoFrame());
    // The expected texels are computed from the decoded picture itself, so encoding losses do not
    // matter and the comparisons can be exact.
    const Pixel red = PixelAt(*m, 0, 0);
    const Pixel grey = PixelAt(*m, 70, 40);

    struct Case {
        gfx::Format format;
        uint32_t redTexel, greyTexel;
    };
    // Used for X8R8G8B8 too: its unused byte is expected as 0xFF, the picture's alpha.
    auto argb = [](Pixel p) { return 0xFF000000u | p.r << 16 | p.g << 8 | p.b; };
    auto rgb565 = [](Pixel p) { return static_cast<uint32_t>((p.r >> 3) << 11 | (p.g >> 2) << 5 | (p.b >> 3)); };
    auto rgb555 = [](Pixel p) {
        // The top bit is set because A1R5G5B5 reads it as alpha, and the picture is opaque.
        return static_cast<uint32_t>(0x8000 | (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
    };
    for (const Case& c :
         {Case{gfx::Format::A8R8G8B8, argb(red), argb(grey)}, Case{gfx::Format::X8R8G8B8, argb(red), argb(grey)},
          Case{gfx::Format::R5G6B5, rgb565(red), rgb565(grey)},
          Case{gfx::Format::A1R5G5B5, rgb555(red), rgb555(grey)}}) {
        // Two tiles of 64 x 64: the first takes the left 64 columns, the second the last 16.
        gfx::Ref<gfx::Texture> left, right;
        ASSERT_EQ(gfx::Texture::Create(64, 64, 1, 0, c.format, gfx::Pool::Managed, nullptr, left.Out()), gfx::kOk);
        ASSERT_EQ(gfx::Texture::Create(64, 64, 1, 0, c.format, gfx::Pool::Managed, nullptr, right.Out()), gfx::kOk);
        ASSERT_TRUE(UploadFrame(*m, *left, {0, 0, 64, 64}));
        // The source rectangle is x, y, width, height. This one reaches to column 128 and row 64
        // of an 80 x 48 picture, so the upload has to clip it to 16 x 48.
        ASSERT_TRUE(UploadFrame(*m, *right, {64, 0, 64, 64}));
        const uint32_t bpp = BytesPerPixel(*LayoutOfFormat(c.format));
        auto texel = [bpp](gfx::Texture& t, uint32_t x, uint32_t y) {
            const gfx::TexelLevel& level = t.Store().Level(0);
            uint32_t v = 0;
            // Only bpp bytes are copied into the zeroed value, so a 16-bit texel lands in its low
            // half on a little-endian machine.
            std::memcpy(&v, level.bytes.data() + y * level.pitch + x * bpp, bpp);
            return v;
        };
        EXPECT_EQ(texel(*left, 0, 0), c.redTexel);
        // Picture column 70 is column 6 of the second tile.
        EXPECT_EQ(texel(*right, 70 - 64, 40), c.greyTexel);
        EXPECT_EQ(texel(*right, 16, 0), 0u) << "columns beyond the picture stay as they were";
        EXPECT_EQ(texel(*left, 0, 48), 0u) << "rows beyond the picture stay as they were";
    }
    gfx::Ref<gfx::Texture> depth;
    ASSERT_EQ(gfx::Texture::Create(64, 64, 1, 0, gfx::Format::L8, gfx::Pool::Managed, nullptr, depth.Out()), gfx::kOk);
    // L8 has no entry in LayoutOfFormat, so the upload fails before it locks anything.
    EXPECT_FALSE(UploadFrame(*m, *depth, {0, 0, 64, 64})) << "a format no picture goes into";
}

TEST(FrameCopy, ConvertsAndClips) {
    // A 3 x 2 picture; its pixels' blue bytes count 1..6.
    std::vector<uint8_t> pixels;
    for (uint8_t i = 1; i <= 6; ++i) {
        pixels.insert(pixels.end(), {i, 0x80, 0xF0, 0xFF});
    }
    // The last number is the stride: 3 pixels of 4 bytes.
    const BgraImage image{pixels.data(), 3, 2, 12};
    struct Case {
        PixelLayout layout;
        uint32_t first;
    };
    // The first pixel copied is (1, 0), with blue 2, green 0x80 and red 0xF0. In Rgb565 that is 30
    // << 11 | 32 << 5 | 0 = 0xF400; in Xrgb1555 it is 0x8000 | 30 << 10 | 16 << 5 | 0 = 0xFA00.
    for (const Case& c : {Case{PixelLayout::Bgra8, 0xFFF08002u}, Case{PixelLayout::Rgba8, 0xFF0280F0u},
                          Case{PixelLayout::Rgb565, 0xF400u}, Case{PixelLayout::Xrgb1555, 0xFA00u}}) {
        const uint32_t bpp = BytesPerPixel(c.layout);
        // Room for 2 x 1 at (1, 0) of a 3 x 1 destination: one pixel, one row fit.
        std::vector<uint8_t> dest(3 * bpp, 0);
        EXPECT_EQ(CopyFrameRect(image, {1, 0, 2, 2}, dest.data(), 3 * bpp, 1, 2, 0, c.layout), 1u);
        uint32_t got = 0;
        // The pixel must land in the third and last column; the first column is checked below to
        // have stayed zero.
        std::memcpy(&got, dest.data() + 2 * bpp, bpp);
        EXPECT_EQ(got, c.first) << static_cast<int>(c.layout);
        uint32_t untouched = 0;
        std::memcpy(&untouched, dest.data(), bpp);
        EXPECT_EQ(untouched, 0u);
    }
    std::vector<uint8_t> dest(64, 0);
    // Column 3 is the first one past a picture 3 wide.
    EXPECT_EQ(CopyFrameRect(image, {3, 0, 1, 1}, dest.data(), 16, 4, 0, 0, PixelLayout::Bgra8), 0u) << "outside";
    // A pitch of 16 bytes holds 4 pixels of this layout, so column 4 is the first without room.
    EXPECT_EQ(CopyFrameRect(image, {0, 0, 1, 1}, dest.data(), 16, 4, 4, 0, PixelLayout::Bgra8), 0u) << "no room";
}

} // namespace
} // namespace movie
