// The tutorial chooser built from its package over the shipped tutorial file: its rows, playing in
// the screen with the transcript, full screen through the popups, and Back.
#include "FrontEndTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Screens/FrontEnd/TutorialWnd.h"
#include "Window/BinkMovieWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>

namespace {

// Drives the tutorial chooser through simulated clicks, over a table holding the shipped tutorials
// and one entry without a movie. SetUp makes the screen, fills the global TutorialTable() and
// creates the sprite; each test then shows the screen, selects a row and clicks Play. The table is
// shared by the whole program, so it is emptied before and after each test. The full-screen test
// also reads the shell's popup queue.
class TutorialWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        screen = std::make_unique<CTutorialWnd>(GetDesktopWindow());
        SetCreatedScreen("CTutorialWnd", screen.get());
        // The table as the shipped file fills it, and a tutorial without a movie, which is read but
        // never listed.
        TutorialTable().clear();
        pugi::xml_document document;
        // A fatal failure in SetUp keeps the test body from running, so a file that cannot be
        // loaded is reported here and not as an index past the end of the rows.
        ASSERT_TRUE(document.load_file((ContentDir() + "/Data/English/Tutorials/Tutorials.xml").c_str()));
        ReadTutorialsFile(document.document_element());
        pugi::xml_document silent;
        ASSERT_TRUE(
            silent.load_string("<Root><Tutorials><Tutorial><Title>Silent</Title></Tutorial></Tutorials></Root>"));
        // A second read adds to the table and does not replace it, which is why "Silent" ends up
        // as the last entry behind the shipped ones.
        ReadTutorialsFile(silent.document_element());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // The desktop is the screen's parent, so the screen is taken out of it before reset()
        // destroys it.
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        TutorialTable().clear();
        FrontEndTest::TearDown();
    }
    // Gives the kinds in queue order, or an empty list when the shell has no popup manager, so one
    // comparison checks both content and order.
    std::vector<int32_t> QueuedKinds() {
        std::vector<int32_t> kinds;
        PopupManager* popups = Shell().popups.get();
        for (size_t i = 0; popups != nullptr && i < popups->Count(); ++i) {
            kinds.push_back(popups->KindAt(i));
        }
        return kinds;
    }
    std::unique_ptr<CTutorialWnd> screen;
};

TEST_F(TutorialWndTest, TheTutorialsAreListedOnceAndPlayInTheScreenWithTheirTranscript) {
    const size_t read = TutorialTable().size();
    // Two entries mean at least one shipped tutorial besides the silent one, so rows[0] exists
    // once the row count below is confirmed.
    ASSERT_GE(read, 2u);
    EXPECT_EQ(TutorialTable().back().title, "Silent");
    screen->Show();
    const std::vector<CTutorialEntryWnd*> rows = screen->Rows();
    ASSERT_EQ(rows.size(), read - 1) << "each shipped tutorial once, the silent one left out";
    EXPECT_EQ(rows[0]->GetTitle(), "The First Turns");
    EXPECT_FALSE(screen->IsFullScreen());
    screen->GetList()->SelectEntry(rows[0], 1);
    Click(*screen, screen->GetObjId("Totorial_Play_Button"));
    EXPECT_EQ(screen->GetTranscriptText(), rows[0]->GetTranscript());
    EXPECT_TRUE(Visible(screen.get()));
    WriteShot(*screen, "TutorialWnd.png");
    // The movie's end stops it and clears the transcript.
    screen->OnEvent(nullptr, EventCode(wevent::MovieEnded, 0), 0, 0);
    EXPECT_EQ(screen->GetTranscriptText(), "");
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(TutorialWndTest, FullScreenPlayClosesTheChooserAndBringsItBackAfterTheMovie) {
    screen->Show();
    Click(*screen, screen->GetObjId("Totorial_Fullscreen_Checkbox"));
    EXPECT_TRUE(screen->IsFullScreen());
    // The checkbox stores the preference as soon as it is clicked, before anything is played.
    EXPECT_EQ(GameFolders().Preferences().GetInt("Tutorials", "FullScreen", 0), 1);
    screen->GetList()->SelectEntry(screen->Rows()[1], 1);
    Click(*screen, screen->GetObjId("Totorial_Play_Button"));
    EXPECT_FALSE(Visible(screen.get()));
    // The order matters: the movie comes first and the chooser waits behind it, to return when the
    // movie is over.
    EXPECT_EQ(QueuedKinds(), (std::vector<int32_t>{kPopupMovie, kPopupTutorial}));
}

TEST_F(TutorialWndTest, BackStopsTheMovieAndLeaves) {
    screen->Show();
    screen->GetList()->SelectEntry(screen->Rows()[0], 1);
    Click(*screen, screen->GetObjId("Totorial_Play_Button"));
    // Fatal because the same window is used again after Back, which closes the movie but leaves
    // its window in place.
    ASSERT_NE(screen->GetMovieWindow(), nullptr);
    Click(*screen, screen->GetObjId("Totorial_Back_Button"));
    EXPECT_FALSE(Visible(screen.get()));
    EXPECT_FALSE(screen->GetMovieWindow()->IsOpen());
}
} // namespace
