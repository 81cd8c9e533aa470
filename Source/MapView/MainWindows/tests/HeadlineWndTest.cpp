// The research headline from its generated package over a small galaxy: the robot movie's
// alignment bands and its plain fallback, the technology movie named by the data taken only as a
// plain name with "nanometal0" as the fallback, the player's names filled into the description,
// the popup manager handing the window its technology; a screenshot of the announcement.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "MapView/MainWindows/HeadlineWnd.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/BinkMovieWin.h"
#include "Window/WindowEvents.h"

#include <memory>
#include <string>

namespace {

// Follows a technology and the player's data into the headline window and checks which movies it
// opens and what its fields say. The movie name rules are tested on static methods without a
// window. The other tests use a hidden window, a player of alignment 70 and a technology, change
// that data, and call Refresh to have it read again. The technology arrives either through
// SetTechnology or in a popup request that the popup manager hands over on Update.
class HeadlineWndTest : public MainWindowsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowsTest::SetUp());
        LoadMainScreenTexts();
        // The game's movies by name, as the shell registers them at start (the content folder is current).
        for (const char* mask : {"Movies\\*.bik", "Movies\\techs\\*.bik"}) {
            RegisterMovieFiles(mask, MovieFileTag());
        }
        player = AddCiv(0);
        player->displayName = "Vesperan Union";
        player->raceLeader = "Ilsa Marrow";
        player->homeworld = "Vesper";
        // This is only the stem of the file name. Alignment 70 lies above 60, so the window adds
        // "_Good" and opens "Movies/NewsRobot_Alien_Good.bik".
        player->robotMovie = "NewsRobot_Alien";
        player->alignmentScore = 70;
        g_currentPlayer = 0;
        tech.displayName = "Quantum Looms";
        tech.model = "UniversalTranslator";
        // The three tokens stand for the three player names set above. No check compares the
        // filled text; it can be seen in the screenshots only.
        tech.description = "[YOUREMPIRENAME] weavers under [YOURLEADERNAME] spin ships' hulls on [YOURHOMEWORLD].";
        window = new CHeadlineWnd(GetDesktopWindow());
        window->Hide(1);
        window->Create();
        ASSERT_EQ(window->CreateSprite(screen.Device()), gfx::kOk);
    }
    void TearDown() override {
        // The name is passed because two tests register the window under it and do not take it
        // back. The window goes before the movie files it plays from are shut down.
        DeleteMainWindow(window, "CHeadlineWnd");
        ShutdownMovieFiles();
        MainWindowsTest::TearDown();
    }
    std::string FieldText(const char* name) {
        MWin* field = window->FindByName(name);
        // An absent control gives "<missing>", so a check for an empty text cannot pass just
        // because the control is not there.
        return field != nullptr ? field->GetText() : std::string("<missing>");
    }

    LogCapture capture;
    CHeadlineWnd* window = nullptr;
    classCivilization* player = nullptr;
    // The window keeps a pointer to this member, which outlives it because TearDown deletes the
    // window first.
    classTech tech;
};

TEST(HeadlineMovieNames, RobotBandsAndTechMovieFallback) {
    // The values sit on both sides of each border: up to 39 is evil, 40 to 60 neutral, 61 and
    // above good.
    const struct {
        int32_t alignment;
        const char* movie;
    } bands[] = {
        {0, "R_Evil.bik"}, {39, "R_Evil.bik"}, {40, "R_Neutral.bik"}, {60, "R_Neutral.bik"}, {61, "R_Good.bik"},
    };
    for (const auto& b : bands) {
        EXPECT_EQ(CHeadlineWnd::RobotMovieVariant("R", b.alignment), b.movie) << b.alignment;
    }
    const struct {
        const char* model;
        const char* file;
    } movies[] = {
        {"", "Movies/techs/nanometal0.bik"},
        {"antimatdrive0", "Movies/techs/antimatdrive0.bik"},
        {"Diplomatic Relations", "Movies/techs/Diplomatic Relations.bik"},
        {"../../../home/secret", "Movies/techs/nanometal0.bik"},
        {"sub/movie", "Movies/techs/nanometal0.bik"},
        {"C:movie", "Movies/techs/nanometal0.bik"},
    };
    // Only the name is judged here, as this test registers no movies. A space is allowed; a slash,
    // a drive colon or an empty name gives the fallback.
    for (const auto& m : movies) {
        classTech t;
        t.model = m.model;
        EXPECT_EQ(CHeadlineWnd::TechMovieFile(&t), m.file) << m.model;
    }
    // A null technology is accepted and gives the fallback too.
    EXPECT_EQ(CHeadlineWnd::TechMovieFile(nullptr), "Movies/techs/nanometal0.bik");
}

TEST_F(HeadlineWndTest, AnnouncesTheTechnologyWithThePlayersNamesAndMovies) {
    window->SetTechnology(&tech);
    window->Show();
    window->Refresh();
    EXPECT_EQ(window->OpenedRobotMovie(), "Movies/NewsRobot_Alien_Good.bik");
    EXPECT_EQ(window->OpenedTechMovie(), "Movies/techs/UniversalTranslator.bik");
    // The title is the display name with "Perfected" after it, while the name field below holds
    // the display name alone.
    EXPECT_EQ(FieldText("Headline_Main_Title"), "Quantum Looms Perfected");
    EXPECT_EQ(FieldText("Headline_Tech_Name_Title"), "Quantum Looms");
    EXPECT_EQ(FieldText("Headline_Ticker_Title"), "Research complete: our scientists announce a breakthrough");
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Table: HeadlineWnd"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
}

TEST_F(HeadlineWndTest, MissingMoviesFallBack) {
    // Both names pass the plain name rule but have no file, so the fallback happens when the
    // window tries to open them.
    tech.model = "NoSuchMovie";
    player->robotMovie = "NoSuchRobot";
    window->SetTechnology(&tech);
    window->Show();
    window->Refresh();
    EXPECT_EQ(window->OpenedTechMovie(), "Movies/techs/nanometal0.bik");
    // The log line names the technology by its display name, not by the movie that failed.
    EXPECT_TRUE(capture.Contains("Could not play model for tech Quantum Looms"));
    // The robot has no substitute as the technology movie has: nothing is opened and its control
    // is hidden.
    EXPECT_EQ(window->OpenedRobotMovie(), "");
    ASSERT_NE(window->GetRobotMovie(), nullptr);
    EXPECT_NE(window->GetRobotMovie()->IsHiddenInTree(), 0);

    // From the Movies folder this path would lead back to a robot that exists, so the empty result
    // comes from the name rule and not from a missing file.
    player->robotMovie = "../Movies/NewsRobot_Alien"; // not a plain name: never opened
    window->Refresh();
    EXPECT_EQ(window->OpenedRobotMovie(), "");
    // With no technology the next Refresh must clear the title left by the earlier one.
    window->SetTechnology(nullptr);
    window->Refresh();
    EXPECT_EQ(FieldText("Headline_Main_Title"), "");
}

TEST_F(HeadlineWndTest, ThePopupManagerHandsTheWindowItsTechnologyAndDoneCloses) {
    Shell().popups = std::make_unique<PopupManager>();
    ASSERT_TRUE(SetCreatedScreen("CHeadlineWnd", window));
    PopupRequest request;
    // The request carries the technology. The test calls neither SetTechnology nor Show, so both
    // results below come from Update.
    request.Tech = &tech;
    Shell().popups->Add(kPopupHeadline, request);
    Shell().popups->Update();
    EXPECT_EQ(window->GetTechnology(), &tech);
    EXPECT_EQ(window->IsHiddenInTree(), 0);
    MWin* done = window->FindByName("Headline_Button_6");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetText(), "Done");
    // The button's callback is called directly, the press before the click, instead of going
    // through the screen's input path.
    done->GetEventCallback()(done, EventCode(wevent::LeftDown, done->GetId()), 0, 0);
    done->GetEventCallback()(done, EventCode(wevent::LeftClick, done->GetId()), 0, 0);
    EXPECT_NE(window->IsHiddenInTree(), 0);
    // Done only hides the window; this Update is what lets the finished request leave the queue.
    Shell().popups->Update();
    EXPECT_EQ(Shell().popups->Count(), 0u);
    // The return value tells whether the window took the event: 1 for this code, 0 for a key
    // release, which it leaves alone.
    EXPECT_EQ(window->OnEvent(window, EventCode(0x0401), 0, 0), 1);
    EXPECT_EQ(window->OnEvent(window, EventCode(wevent::KeyUp), 0, 0), 0);
}

TEST_F(HeadlineWndTest, TheAnnouncementTellsWhatTheTechnologyGrantsAndUnlocksForThePlayer) {
    GameStrings().LoadFiles((ContentDir() + "/Data/English/Rules.str").c_str());
    classTech* looms = galaxy->FindOrAddTech("QuantumLooms");
    looms->displayName = "Quantum Looms";
    looms->model = "UniversalTranslator";
    // This entry becomes the "Speed: +2" line of the expected text.
    looms->abilities[3] = 2;
    classTech* weaving = galaxy->FindOrAddTech("HullWeaving");
    weaving->displayName = "Hull Weaving";
    // The prerequisite is what puts Hull Weaving under "Leads to"; the improvement below names
    // Quantum Looms by its internal name and lands under "New improvements".
    weaving->AddPrerequisite(looms->id);
    LoadImprovements(ImprovementXml("LoomHall", "<S_TechRequirement>QuantumLooms</S_TechRequirement>"));
    CTechTree* tree = galaxy->FindOrAddGameTechTree("HeadlineTree");
    for (const classTech* t : {looms, weaving}) {
        // Both technologies go into the player's tree, since the announcement tells what is
        // unlocked for this player.
        tree->AddEntry(galaxy->CreateTechTreeEntry(t->internalName.c_str(), t->id, true));
    }
    player->techTree = tree;
    // Sized only now, because both technologies must already be counted in techCount.
    player->ResizeTechProgress(galaxy->techCount);

    // Announced as a completed technology is: queued, then shown by the popup manager.
    Shell().popups = std::make_unique<PopupManager>();
    ASSERT_TRUE(SetCreatedScreen("CHeadlineWnd", window));
    QueueHeadline(looms);
    Shell().popups->Update();
    ASSERT_EQ(window->GetTechnology(), looms);
    ASSERT_EQ(window->IsHiddenInTree(), 0);
    // The whole text is compared, so the order of the three parts, the blank lines between them
    // and the final line break all matter.
    EXPECT_EQ(FieldText("Headline_Improvments_Back"), "Abilities gained:\nSpeed: +2\n\n"
                                                      "New improvements:\nLoomHall Name\n\n"
                                                      "Leads to:\nHull Weaving\n");
    window->ApplyTint();
    screen.Shot(*window, "HeadlineWndUnlocks.png");
}

TEST_F(HeadlineWndTest, ScreenshotOfTheHeadline) {
    // Nothing is compared here; the test only has to reach the picture, which shows the
    // description with its names filled in.
    window->SetTechnology(&tech);
    window->SetPopup(1);
    window->Show();
    window->ApplyTint();
    window->Refresh();
    screen.Shot(*window, "HeadlineWnd.png");
}

} // namespace
