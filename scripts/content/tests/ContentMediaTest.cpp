// The generated sounds and movies through the game's own readers: every sound answered by the
// sound manager on its folder's channel and decoded (effects short, at 22,050 Hz, below full
// scale), and every movie found by its base name after the game's movie masks, opened with its
// size, rate and length, its first and last frames decoded, and shown by the movie window.
#include "ContentTestSupport.h"

#include "Window/BinkMovieWin.h"

#include "Foundation/FileRegistry.h"
#include "Foundation/SoundManager.h"

#include "Platform/Audio/SoundDecoder.h"
#include "Platform/Movie/Movie.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The parameter is unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can be. "Good_Click4" becomes "good_click4", the form in which the sets below
// hold names.
std::string MediaLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The files of a folder below the content folder with an extension, sorted.
std::vector<fs::path> MediaFiles(const std::string& folder, const std::string& extension, bool recursive) {
    std::vector<fs::path> out;
    const fs::path root = fs::path(ContentDir()) / folder;
    // A folder that is absent gives an empty list, where the directory iterator would throw. A
    // caller that needs files has to check the count itself.
    if (!fs::is_directory(root)) {
        return out;
    }
    auto take = [&](const fs::directory_entry& e) {
        // The file's extension is lowered but the argument is not, so callers pass it in lower
        // case with its dot: "A.WAV" matches ".wav". A folder with such a name is left out.
        if (e.is_regular_file() && MediaLower(e.path().extension().string()) == extension) {
            out.push_back(e.path());
        }
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            take(e);
        }
    } else {
        for (const auto& e : fs::directory_iterator(root)) {
            take(e);
        }
    }
    // Directory iteration has no fixed order; sorting makes the tests visit the files in the same
    // order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Names that differ only in case fall together here, so count() on the result answers whether a
// channel has the name in any spelling.
std::set<std::string> LowerNames(const std::vector<std::string>& names) {
    std::set<std::string> out;
    for (const std::string& n : names) {
        out.insert(MediaLower(n));
    }
    return out;
}

struct SoundFolder {
    const char* folder;
    uint32_t channel;
};
// The order matters. Index 0 is taken as the effects (".wav" files, the short limits), and the
// same index selects a folder's entry in channelNames and counted.
constexpr SoundFolder kSoundFolders[] = {
    {"Sfx", SoundManager::kSoundEffect}, {"Music", SoundManager::kMusic}, {"Event Music", SoundManager::kEventMusic}};

TEST(ContentSounds, EverySoundIsAnsweredOnItsFoldersChannelAndDecodes) {
    SoundManager sounds;
    sounds.RegisterSoundFiles(ContentDir().c_str());
    // The names of each channel are fetched once, after registration, and then serve both the loop
    // over the files and the table of spellings at the end.
    std::set<std::string> channelNames[3];
    for (size_t k = 0; k < 3; ++k) {
        channelNames[k] = LowerNames(sounds.GetSoundNames(kSoundFolders[k].channel));
    }
    size_t counted[3] = {0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
        const SoundFolder& f = kSoundFolders[k];
        for (const fs::path& file : MediaFiles(f.folder, k == 0 ? ".wav" : ".mp3", false)) {
            const std::string name = file.stem().string();
            SCOPED_TRACE(file.string());
            ++counted[k];
            EXPECT_TRUE(sounds.HasSound(name.c_str()));
            // A sound must be on its own channel and on neither of the others: a file of "Sfx" (k
            // = 0) has to count 1, 0, 0.
            for (size_t other = 0; other < 3; ++other) {
                EXPECT_EQ(channelNames[other].count(MediaLower(name)), other == k ? 1u : 0u) << other;
            }
            std::string error;
            auto decoder = audio::SoundDecoder::OpenFile(file.string(), &error);
            // The decoder is used from here on, so a file that does not open ends the test, with
            // the decoder's own message.
            ASSERT_TRUE(decoder) << error;
            ASSERT_GT(decoder->Length(), 0u);
            // Length counts samples per channel, so dividing by the rate gives seconds: 33,075 at
            // 22,050 Hz is 1.5 s, inside the limit for effects.
            const double seconds = static_cast<double>(decoder->Length()) / decoder->Rate();
            if (k == 0) {
                // Effects: short, at the rate the callers' buffers expect, and never clipping.
                EXPECT_EQ(decoder->Rate(), 22050u);
                EXPECT_LT(seconds, 2.0);
                // One float for each channel of each sample; the read has to fill the whole length
                // in one call.
                std::vector<float> samples(decoder->Length() * decoder->Channels());
                ASSERT_EQ(decoder->Read(samples.data(), decoder->Length()), decoder->Length());
                float peak = 0.0f;
                for (float s : samples) {
                    peak = std::max(peak, std::fabs(s));
                }
                // The upper bound refuses samples at full scale, the lower one a file that decodes
                // to near silence.
                EXPECT_LT(peak, 0.99f);
                EXPECT_GT(peak, 0.05f);
            } else {
                // Music and event tracks are judged by their length only; their samples are not
                // read.
                EXPECT_GE(seconds, 19.0);
                EXPECT_LE(seconds, 41.0);
            }
        }
    }
    // The media tables make 53 effects, 71 music tracks and 3 event tracks.
    EXPECT_GE(counted[0], 53u);
    // These are minimums, so added files pass, while an empty folder, for which the loop above
    // checks nothing, fails.
    EXPECT_GE(counted[1], 71u);
    EXPECT_GE(counted[2], 3u);
    // Names as the callers spell them (any case), on their channels.
    const SoundFolder* effect = &kSoundFolders[0];
    const SoundFolder* music = &kSoundFolders[1];
    const SoundFolder* event = &kSoundFolders[2];
    const struct {
        const char* name;
        const SoundFolder* folder;
    } named[] = {{"Good_Click4", effect},
                 {"Evil_Click1", effect},
                 {"battle_elec_damage_4", effect},
                 {"XR2_SelListBok1", effect},
                 {"TerrorStarBeam", effect},
                 {"PreInvasion3", effect},
                 {"EmptyStar_Clicked", effect},
                 {"DISC", effect},
                 {"XR2_WonVote", effect},
                 {"QJ_MainTheme", music},
                 {"Race0", music},
                 {"Race00", music},
                 {"Race20", music},
                 {"losing03", music},
                 {"deepspace", music},
                 {"Velmora_MainTheme", music},
                 {"battle02", event}};
    for (const auto& n : named) {
        EXPECT_TRUE(sounds.HasSound(n.name)) << n.name;
        // The pointers all point into kSoundFolders, so the difference is the index of the
        // channel's set: event gives 2.
        const size_t k = static_cast<size_t>(n.folder - kSoundFolders);
        EXPECT_EQ(channelNames[k].count(MediaLower(n.name)), 1u) << n.name;
    }
}

// The current folder and the movie registry are shared by the whole process, so TearDown puts back
// the one and empties the other for the next test.
class ContentMovies : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder = fs::current_path();
        // The masks below are relative, so the content folder has to be current before they are
        // registered.
        fs::current_path(ContentDir());
        InitBinkSound(nullptr);
        // The masks the game registers below its install folder.
        for (const char* mask :
             {"Movies\\*.bik", "Movies\\techs\\*.bik", "Movies\\Invasion\\*.bik", "Gfx\\Tutorials\\*.bik"}) {
            RegisterMovieFiles(mask, MovieFileTag());
        }
    }
    void TearDown() override {
        ShutdownMovieFiles();
        fs::current_path(previousFolder);
    }
    // The recursive search covers the techs and Invasion folders below Movies; the tutorials lie
    // outside it and are added. The result is two sorted runs, one after the other.
    static std::vector<fs::path> AllMovies() {
        std::vector<fs::path> out = MediaFiles("Movies", ".bik", true);
        for (const fs::path& p : MediaFiles("Gfx/Tutorials", ".bik", false)) {
            out.push_back(p);
        }
        return out;
    }
    fs::path previousFolder;
};

TEST_F(ContentMovies, EveryMovieIsFoundByItsBaseNameAndDecodesItsFirstAndLastFrames) {
    const std::vector<fs::path> files = AllMovies();
    EXPECT_GE(files.size(), 150u);
    // Both sets hold lower case names and are asked with the lowered base name.
    const std::set<std::string> large = {"vo_intro", "titleanim"};
    const std::set<std::string> withSound = {"vo_intro",          "titleanim",        "victory_military",
                                             "victory_alliance",  "victory_research", "victory_culture",
                                             "victory_ascension", "you_lose"};
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const std::string lower = MediaLower(name);
        SCOPED_TRACE(file.string());
        const char* found = GetMovieRegistry()->FindPath(name, MovieFileTag());
        ASSERT_NE(found, nullptr);
        movie::MovieOptions options;
        // The movie is opened without sound, yet hasSound is checked below, so the summary has to
        // describe the file and not the options.
        options.sound = false;
        std::string error;
        auto m = movie::Movie::Open(found, options, &error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->Summary().codec, "vp8");
        if (large.count(lower) != 0) {
            EXPECT_EQ(m->Width(), 640u);
            EXPECT_EQ(m->Height(), 480u);
        } else {
            EXPECT_LE(m->Width(), 320u);
            EXPECT_LE(m->Height(), 240u);
        }
        // The length follows from the rate: 40 to 80 frames at 20 a second, 60 to 120 at 30, which
        // is two to four seconds either way.
        const double rate = lower == "titleanim" ? 20.0 : 30.0;
        EXPECT_DOUBLE_EQ(m->Summary().fileFrameRate, rate);
        EXPECT_GE(m->FrameCount(), static_cast<uint32_t>(2 * rate));
        EXPECT_LE(m->FrameCount(), static_cast<uint32_t>(4 * rate));
        EXPECT_EQ(m->Summary().hasSound, withSound.count(lower) != 0);
        EXPECT_TRUE(m->DoFrame());
        // Frames count from 1, which is why going to FrameCount() reaches the last one.
        EXPECT_EQ(m->PictureFrame(), 1u);
        m->Goto(m->FrameCount());
        EXPECT_TRUE(m->DoFrame());
        EXPECT_EQ(m->PictureFrame(), m->FrameCount());
        // Not a blank frame: the generator draws stars or more on every one.
        const movie::BgraImage picture = m->Picture();
        // Only the green byte, the second of each four in BGRA order, is looked at. Rows are
        // stepped by stride, which need not equal width * 4.
        uint32_t brightest = 0;
        ASSERT_NE(picture.pixels, nullptr);
        for (uint32_t y = 0; y < picture.height; ++y) {
            for (uint32_t x = 0; x < picture.width; ++x) {
                brightest = std::max<uint32_t>(brightest, picture.pixels[y * picture.stride + x * 4 + 1]);
            }
        }
        EXPECT_GT(brightest, 64u);
    }
}

TEST_F(ContentMovies, TheMovieWindowShowsEveryMovieAndTheTechnologyNamesThatCarryTheirExtension) {
    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    scope.hooks.device = device.Get();
    MWin owner{GetDesktopWindow()};
    owner.SetSize(640, 480);
    // One window serves all the names, so Close has to leave it ready for the next Open.
    BinkMovieWin window{&owner, 0, 90};
    window.SetSize(320, 240);
    std::vector<std::string> names;
    for (const fs::path& file : AllMovies()) {
        names.push_back(file.stem().string());
    }
    // As the callers write them: the research screen adds ".bik" to a model that may carry it.
    for (const char* name : {"Movies\\techs\\stardemoc0.bik.bik", "Movies\\techs\\controlgrav0.bik.bik",
                             "movies\\You_Lose.bik", "Movies\\galaxy_map_8.bik", "RaceImage20_Small.bik",
                             "NewsRobot_Alien_Good.bik", "mini_Anomaly.bik", "Tutorial_Starbases"}) {
        names.push_back(name);
    }
    for (const std::string& name : names) {
        // Open answers 0 on success; the checks below need an open movie, so a failure ends the
        // test.
        ASSERT_EQ(window.Open(name.c_str(), 30, 0, 0), 0) << name;
        EXPECT_TRUE(window.IsOpen()) << name;
        EXPECT_FALSE(window.IsShowingPicture()) << name;
        EXPECT_GT(window.GetFrameCount(), 0u) << name;
        window.Render(device.Get(), nullptr);
        // One Render shows one frame. The count has to start afresh with each Open, or the second
        // name would already find 2.
        EXPECT_EQ(window.GetFramesShown(), 1u) << name;
        window.Close();
    }
}

} // namespace
