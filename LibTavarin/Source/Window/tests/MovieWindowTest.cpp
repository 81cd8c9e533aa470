// The movie window: a movie the test encodes played to its end with its frames counted, tiles of
// at most 256 x 256, loops and play counts, key-frame sections, the still picture for names
// without a movie and for damaged movies, skipping by key and click, and closing by hiding.
#include "WindowTestSupport.h"

#include "Platform/Movie/tests/TestMovies.h"

#include "Window/BinkMovieWin.h"
#include "Window/QV3DLib3.h"

#include "Foundation/FileRegistry.h"

#include "Platform/Os/Paths.h"

namespace {

using namespace wevent;

class MovieWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        scope.hooks.device = device.Get();
        owner.SetName("owner");
        owner.SetEventCallback(&RecordingCallback);
        owner.SetSize(320, 240);
        InitBinkSound(nullptr);
        window.SetSize(160, 96);
        window.SetClock([this] { return now; });
        // Pictures are found in the test's folder by their game path.
        SetResourceFileFinder([this](const char* name) {
            std::string n = name;
            const size_t slash = n.find_last_of("/\\");
            const std::string file = folder.File(slash == std::string::npos ? n : n.substr(slash + 1));
            return os::FileExists(file) ? file : std::string();
        });
    }
    void TearDown() override {
        SetResourceFileFinder(nullptr);
        ShutdownMovieFiles();
        EventLog::Current().Clear();
    }
    void MakeMovie(const std::string& name, const movie::testing::TestMovieSpec& movieShape) {
        ASSERT_EQ(movie::testing::WriteTestMovie(folder.File(name + ".avi"), movieShape), "");
    }
    void Register() { RegisterMovieFiles((folder.Path() + "\\*.avi").c_str(), MovieFileTag()); }
    // One frame of the program: the window draws, and a frame time passes.
    void Frame() {
        window.Render(device.Get(), nullptr);
        now += 40000;
    }
    size_t Ends() const {
        size_t n = 0;
        for (uint32_t kind : EventLog::Current().KindsOf("owner")) {
            n += kind == MovieEnded ? 1 : 0;
        }
        return n;
    }

    HooksScope scope;
    gfx::Ref<gfx::NullDevice> device = MakeNullDevice();
    TempFolder folder;
    MWin owner{GetDesktopWindow()};
    BinkMovieWin window{&owner, 0, 90};
    int64_t now = 0;
};

TEST_F(MovieWindowTest, PlaysToItsEndCountingFramesAndReportsTheEndUntilHidden) {
    movie::testing::TestMovieSpec movieShape;
    movieShape.frames = 24;
    MakeMovie("Intro", movieShape);
    Register();
    ASSERT_EQ(window.Open("Movies\\Intro.bik", 25, 0, 0), 0);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(window.GetFrameCount(), 24u);
    EXPECT_NE(window.GetFlags() & movieflag::Open, 0u);
    window.Render(device.Get(), nullptr);
    const uint32_t firstGrey = ReadTexel(window.GetTileTexture(0), 60, 30) & 0xFF;
    // Frames wait for their time.
    window.Render(device.Get(), nullptr);
    EXPECT_EQ(window.GetFramesShown(), 1u);
    now += 40000;
    int frames = 0;
    while (Ends() == 0 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(window.GetFramesShown(), 24u);
    EXPECT_TRUE(window.HasEnded());
    EXPECT_GT(ReadTexel(window.GetTileTexture(0), 60, 30) & 0xFF, firstGrey);
    // The end is reported on every frame while the window is shown; hiding closes the movie.
    Frame();
    EXPECT_EQ(Ends(), 2u);
    window.Hide(1);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.GetFlags() & movieflag::Open, 0u);
}

TEST_F(MovieWindowTest, AtItsEndTheMovieIsCoveredByTheWindowsColourUnlessItHoldsItsLastFrame) {
    movie::testing::TestMovieSpec movieShape;
    movieShape.frames = 4;
    MakeMovie("News", movieShape);
    Register();
    for (const bool hold : {false, true}) {
        window.SetHoldLastFrame(hold);
        ASSERT_EQ(window.Open("Movies\\News.bik", 25, 0, 0), 0);
        for (int frames = 0; frames < 20 && !window.HasEnded(); ++frames) {
            Frame();
        }
        ASSERT_TRUE(window.HasEnded());
        device->ClearCalls();
        Frame();
        const size_t tiles = window.GetTileQuads().size() / 4;
        EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), tiles + (hold ? 0u : 1u)) << hold;
        window.Close();
    }
}

TEST_F(MovieWindowTest, TilesAreAtMost256Square) {
    struct Case {
        int width, height;
        uint32_t tileWidth, tileHeight, columns, rows;
        movie::FrameRect last;
    } cases[] = {
        {640, 480, 256, 256, 3, 2, {512, 256, 128, 224}},
        {200, 100, 256, 128, 1, 1, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        movie::testing::TestMovieSpec movieShape;
        movieShape.width = c.width;
        movieShape.height = c.height;
        movieShape.frames = 2;
        const std::string name = "Tiles" + std::to_string(c.width);
        MakeMovie(name, movieShape);
        Register();
        ASSERT_EQ(window.Open(name.c_str(), 30, 0, 0), 0) << name;
        EXPECT_EQ(window.GetTileWidth(), c.tileWidth);
        EXPECT_EQ(window.GetTileHeight(), c.tileHeight);
        EXPECT_EQ(window.GetTileColumns(), c.columns);
        EXPECT_EQ(window.GetTileRows(), c.rows);
        const movie::FrameRect& last = window.GetTileRects().back();
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
        EXPECT_EQ(last.width, c.last.width);
        EXPECT_EQ(last.height, c.last.height);
        // The quads cover the window: the last one's right bottom corner is the window's.
        const PainterVertex& corner = window.GetTileQuads().back();
        EXPECT_FLOAT_EQ(corner.x, 160 - 0.5f);
        EXPECT_FLOAT_EQ(window.GetTileQuads()[window.GetTileQuads().size() - 2].y, 96 - 0.5f);
        EXPECT_FLOAT_EQ(window.GetTileQuads().back().u,
                        std::min(1.0f, static_cast<float>(c.last.width) / static_cast<float>(c.tileWidth)));
        window.Close();
    }
}

TEST_F(MovieWindowTest, LoopsPlayCountsAndSections) {
    movie::testing::TestMovieSpec movieShape;
    movieShape.frames = 12;
    movieShape.gop = 6;
    MakeMovie("Loop", movieShape);
    Register();
    ASSERT_EQ(window.Open("Loop", 25, 0, 0), 0);
    int sections = 0;
    window.SetSectionCallback([&] { ++sections; });
    window.SetPlaysLeft(1);
    for (int i = 0; i < 13; ++i) {
        Frame();
    }
    // The end was reached once: back to frame 1 (shown again at once) with no plays left.
    EXPECT_EQ(window.GetPlaysLeft(), 0);
    EXPECT_FALSE(window.HasEnded());
    EXPECT_EQ(window.GetFramesShown(), 13u);
    EXPECT_EQ(window.GetCurrentFrame(), 2u);
    EXPECT_GE(sections, 2);
    for (int i = 0; i < 30 && !window.HasEnded(); ++i) {
        Frame();
    }
    EXPECT_TRUE(window.HasEnded());
    EXPECT_EQ(window.GetFramesShown(), 24u);
    // With the loop flag it goes on.
    ASSERT_EQ(window.Open("Loop", 25, 1, 0), 0);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    EXPECT_FALSE(window.HasEnded());
    EXPECT_EQ(window.GetFramesShown(), 40u);
}

TEST_F(MovieWindowTest, NamesWithoutAMovieAndDamagedMoviesShowTheirPicture) {
    window.SetPainter(std::make_unique<TexturePainter>());
    folder.Write("Credits.png", MakePng(16, 16));
    folder.Write("Broken.png", MakePng(16, 16));
    folder.Write("Broken.avi", std::string("RIFF\x10\x00\x00\x00"
                                           "AVI LIST",
                                           16) +
                                   std::string(200, '\x7F'));
    folder.Write("Lost.avi", "not a movie at all");
    Register();
    LogCapture log;
    struct Case {
        const char* name;
        int32_t result;
        bool picture;
        const char* logged;
    } cases[] = {
        {"Credits", 0, true, nullptr},
        {"Broken", 0, true, "The movie "},
        {"Lost", 1, false, "The movie "},
        {"Nothing", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window.Open(c.name, 30, 0, 0), c.result) << c.name;
        EXPECT_EQ(window.IsShowingPicture(), c.picture) << c.name;
        EXPECT_FALSE(window.IsOpen()) << c.name;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(std::string(c.logged) + folder.Path())) << c.name;
        }
    }
    // While the picture shows, events go to the parent.
    ASSERT_EQ(window.Open("Credits", 30, 0, 0), 0);
    EXPECT_GT(window.GetPainter()->TextureCount(1), 0u);
    EXPECT_EQ(window.Render(device.Get(), nullptr), gfx::kOk);
    EventLog::Current().Clear();
    BinkMovieWin::HandleEvent(&window, EventCode(LeftClick, 90), 0, 0);
    EXPECT_EQ(EventLog::Current().KindsOf("owner"), (std::vector<uint32_t>{LeftClick}));
}

// Tables that give a movie's name with its extension ("stardemoc0.bik") reach the window with a
// second one added; the lookup still asks for the base name, in any case.
TEST_F(MovieWindowTest, ANameThatCarriesItsExtensionTwiceFindsTheMovie) {
    movie::testing::TestMovieSpec movieShape;
    movieShape.frames = 4;
    MakeMovie("stardemoc0", movieShape);
    Register();
    for (const char* name :
         {"Movies\\techs\\stardemoc0.bik.bik", "stardemoc0.bik", "STARDEMOC0.BIK.bik", "stardemoc0"}) {
        ASSERT_EQ(window.Open(name, 30, 0, 0), 0) << name;
        EXPECT_TRUE(window.IsOpen()) << name;
        EXPECT_FALSE(window.IsShowingPicture()) << name;
        EXPECT_EQ(window.GetFrameCount(), 4u) << name;
    }
    // Only a trailing ".bik" goes: another name ending in "bik" is not cut.
    EXPECT_EQ(window.Open("stardemoc0bik", 30, 0, 0), 1);
}

TEST_F(MovieWindowTest, KeysAndLateClicksSkipTheMovie) {
    movie::testing::TestMovieSpec movieShape;
    movieShape.frames = 20;
    MakeMovie("Skip", movieShape);
    Register();
    window.SetFullScreen(1);
    ASSERT_EQ(window.Open("Skip", 25, 0, 0), 0);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    // Early clicks change nothing.
    EXPECT_EQ(BinkMovieWin::HandleEvent(&window, EventCode(LeftClick, 90), 0, 0), 1);
    EXPECT_TRUE(window.IsOpen());
    for (int i = 0; i < 8; ++i) {
        Frame();
    }
    BinkMovieWin::HandleEvent(&window, EventCode(LeftClick, 90), 0, 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(EventLog::Current().KindsOf("owner").back(), MovieSkipped);
    // A key press skips at once.
    ASSERT_EQ(window.Open("Skip", 25, 0, 0), 0);
    EventLog::Current().Clear();
    BinkMovieWin::HandleEvent(&window, EventCode(KeyDown, 90), 'A', 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(EventLog::Current().KindsOf("owner"), (std::vector<uint32_t>{MovieSkipped}));
}

} // namespace
