// The high scores built from their package over a small galaxy: the shipped scores written on the
// first showing, the player's reports read, highest first with ties in reading order, and a logo
// path from a report used only inside the game's picture folder.
#include "FrontEndTestSupport.h"

#include "Platform/Os/Paths.h"
#include "Platform/Os/RegistryStore.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/GamePicturePath.h"
#include "Screens/FrontEnd/HighScoresWnd.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
class HighScoresWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseRegistryBaseFolder());
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        // The report reader hands its records to the screen through the installed front end.
        InstallFrontEndScreens(&link);
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        DestroySmallGalaxy(galaxy);
        InstallFrontEndScreens(nullptr);
        FrontEndTest::TearDown();
        os::testing::SetRegistryFile("");
    }
    void Make() {
        screen = std::make_unique<CHighScoresWnd>(GetDesktopWindow());
        SetCreatedScreen("CHighScoresWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void WriteReport(const std::string& name, const std::string& leader, int score, const std::string& logo) {
        std::filesystem::create_directories(m_user.Path() + "/SandboxGames");
        std::ofstream(m_user.Path() + "/SandboxGames/" + name + ".xml")
            << "<Larkmoor><Game><Score>" << score << "</Score><GalaxySize>2</GalaxySize><Difficulty>3</Difficulty>"
            << "<Weeks>2</Weeks><Months>3</Months><Years>4</Years><Alignment>50</Alignment>"
            << "<GameID>2026121504450000</GameID><RaceName>Tessellate</RaceName><LeaderName>" << leader
            << "</LeaderName><RaceLogo>" << logo << "</RaceLogo></Game></Larkmoor>";
    }
    std::vector<std::string> Leaders() const {
        std::vector<std::string> out;
        for (CHighScoresEntry* row : screen->Rows()) {
            out.push_back(row->GetRecord()->leaderName + ":" + row->GetRecord()->rankText);
        }
        return out;
    }
    FrontEndScreensLink link;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CHighScoresWnd> screen;
};

TEST_F(HighScoresWndTest, WithoutAGalaxyNothingIsRead) {
    Make();
    screen->Show();
    EXPECT_TRUE(screen->Rows().empty());
    // The shipped scores were written on the first showing all the same.
    EXPECT_TRUE(os::FolderExists(CHighScoresWnd::DefaultScoresFolder(m_user.Path() + "/base")));
}

TEST_F(HighScoresWndTest, HighestFirstTiesInReadingOrderAndZeroNeverListed) {
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    // An existing, empty default folder stays empty: only the player's games are listed.
    std::filesystem::create_directories(CHighScoresWnd::DefaultScoresFolder(m_user.Path() + "/base"));
    WriteReport("a", "Ada", 500, "gfx/race/RaceLogo_default.png");
    WriteReport("b", "Bea", 900, "../../../etc/secret.png");
    WriteReport("c", "Cyd", 500, "C:\\Windows\\logo.png");
    WriteReport("d", "Dot", 0, "gfx/race/RaceLogo_default.png");
    Make();
    screen->Show();
    EXPECT_EQ(Leaders(), (std::vector<std::string>{"Bea:1", "Ada:2", "Cyd:3"}));
    for (CHighScoresEntry* row : screen->Rows()) {
        EXPECT_EQ(row->GetRecord()->raceLogo, CHighScoresWnd::kDefaultRaceLogo) << row->GetRecord()->leaderName;
    }
    // The top game's details are shown; a date from the game id reads MM/DD/YYYY.
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("High_Scores_Race_Title")), "Tessellate");
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("High_Scores_Date_Value")), "12/15/2026");
    WriteShot(*screen, "HighScoresWnd.png");
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(HighScoresWndTest, TheShippedScoresAreListedOnTheFirstShowing) {
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    Make();
    screen->Show();
    ASSERT_EQ(screen->Rows().size(), 12u);
    // Their logos name pictures below the install folder's picture folder: kept.
    EXPECT_NE(screen->Rows().front()->GetRecord()->raceLogo, CHighScoresWnd::kDefaultRaceLogo);
    WriteShot(*screen, "HighScoresWnd_defaults.png");
}

TEST(GamePicturePathTest, OnlyPicturesInsideThePictureFolder) {
    const std::string fallback = "gfx/race/RaceLogo_default.png";
    struct Case {
        const char* name;
        bool kept;
    };
    for (const Case& c : {Case{"gfx/race/RaceLogo08.png", true}, Case{"Gfx\\Race\\Logo.PNG", true},
                          Case{"./gfx/Larkmoor/Medal.jpg", true}, Case{"gfx/../../secret.png", false},
                          Case{"/etc/passwd.png", false}, Case{"C:\\logo.png", false}, Case{"gfx/race/logo.exe", false},
                          Case{"gfx//logo.png", false}, Case{"", false}, Case{"data/logo.png", false}}) {
        EXPECT_EQ(GamePictureOrDefault(c.name, fallback), c.kept ? std::string(c.name) : fallback) << c.name;
    }
    EXPECT_EQ(GamePictureOrDefault("/opt/game/Gfx/Race/RaceLogo08.png", fallback, "/opt/game/"),
              "/opt/game/Gfx/Race/RaceLogo08.png");
    EXPECT_EQ(GamePictureOrDefault("/opt/game/../x/Gfx/a.png", fallback, "/opt/game/"), fallback);
}
} // namespace
