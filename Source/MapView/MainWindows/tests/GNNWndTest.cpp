// The news window from its generated packages over a small galaxy: the row rule by message type
// and the "EmptyQueue" option, rows made at the first refresh, the news switch written to the
// options, GoTo on a story of an own planet queueing its screen and the news again; a screenshot.
#include "MainWindowsTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "MapView/MainWindows/GNNWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/WindowEvents.h"
#include "Window/TestSupport/ScreenInput.h"

#include <memory>
#include <string>

namespace {

// Drives the news window through its own controls and reads the outcome from its list, the options
// and the popup queue. The fixture makes the window hidden over a galaxy where planet 3 belongs to
// player 0; a test then fills it with NewsMessage stories, shows and refreshes it, and clicks. The
// "GNN" and "EmptyQueue" options and Shell().popups live outside the window, so the options are
// set afresh before each test and a test that needs the queue makes its own. Stories are added
// before the first Refresh, because that call makes the rows.
classCivMessage NewsMessage(int32_t type, const char* text, int32_t planet = -1) {
    classCivMessage message;
    message.type = type;
    message.objectId = planet;
    message.SetText(text);
    message.SetPicture("Gfx\\Star05.png");
    return message;
}

class GNNWndTest : public MainWindowsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowsTest::SetUp());
        LoadMainScreenTexts();
        AddCiv(0);
        g_currentPlayer = 0;
        ownPlanet = AddPlanet(3, 5, 5);
        ownPlanet->SetOwner(0);
        // Both options are written here because tests below change them and do not put them back:
        // one ends with "GNN" at 0, another with "EmptyQueue" at 1.
        ShellPreferences().SetInt("GameOptions", "GNN", 1);
        ShellPreferences().SetInt("GameOptions", "EmptyQueue", 0);
        news = new CGNNWnd(GetDesktopWindow());
        // The window starts hidden, so a later IsHiddenInTree() of 0 means that the test or the
        // popup manager showed it.
        news->Hide(1);
        news->Create();
        ASSERT_EQ(news->CreateSprite(screen.Device()), gfx::kOk);
    }
    void TearDown() override {
        // No screen name is passed: the one test that registers this window as "CGNNWnd" takes the
        // name back itself.
        DeleteMainWindow(news, nullptr);
        MainWindowsTest::TearDown();
    }
    // A player's click on the control, through the input path at its place on the screen.
    void Click(uint32_t id) { ClickControl(*news, id); }

    // A member is built before SetUp runs, so the log also covers the creation of the window.
    LogCapture capture;
    CGNNWnd* news = nullptr;
    classPlanet* ownPlanet = nullptr;
};

TEST(NewsRows, TypesAndTheEmptyQueueOption) {
    // The range runs past both ends of the listed types, so the gaps count too: 17 gets no row, 18
    // to 23 do, 24 does not.
    for (int32_t type = 0; type <= 40; ++type) {
        const bool listed = type == 2 || type == 4 || type == 8 || (type >= 18 && type <= 23) || type == 32 ||
                            (type >= 36 && type <= 38);
        classCivMessage message;
        message.type = type;
        if (type == 1) {
            // Type 1 is the only type tried with several flag pairs. Of the three pairs it is
            // refused only for false and true.
            EXPECT_TRUE(CGNNWnd::GetsRow(message, false, false));
            EXPECT_FALSE(CGNNWnd::GetsRow(message, false, true)); // the colony still builds
            EXPECT_TRUE(CGNNWnd::GetsRow(message, true, true));
        } else {
            // The other types get the very pair that refuses type 1, which shows that it does not
            // hold back a listed type.
            EXPECT_EQ(CGNNWnd::GetsRow(message, false, true), listed) << type;
        }
    }
}

TEST_F(GNNWndTest, RowsAreMadeAtTheFirstRefreshForTheListedMessages) {
    news->ClearNews();
    news->AddNews(NewsMessage(1, "The shipyard on Halden is finished."), false);
    news->AddNews(NewsMessage(2, "A frigate leaves the yards of Halden.", 3), false);
    news->AddNews(NewsMessage(7, "Research complete."), false);
    news->AddNews(NewsMessage(4, "A derelict is sighted near Vesper."), false);
    // Type 7 never gets a row, so four messages give three. With "EmptyQueue" at 1 the type 1
    // story drops out as well and two are left; the count follows the option without a refresh.
    EXPECT_EQ(news->CountShownNews(), 3);
    ShellPreferences().SetInt("GameOptions", "EmptyQueue", 1);
    EXPECT_EQ(news->CountShownNews(), 2);
    news->Show();
    news->Refresh();
    ASSERT_NE(news->GetList(), nullptr);
    EXPECT_EQ(news->GetList()->GetEntryCount(), 2);
    // A row is selected without a click, so the GoTo tests can press the button straight after
    // Refresh.
    EXPECT_NE(news->GetList()->GetSelectedEntry(), nullptr);
    news->Refresh(); // rows are kept until the news is cleared
    EXPECT_EQ(news->GetList()->GetEntryCount(), 2);
    news->ClearNews();
    EXPECT_EQ(news->GetList()->GetEntryCount(), 0);
    EXPECT_EQ(news->CountShownNews(), 0);
}

TEST_F(GNNWndTest, TheSwitchWritesTheOptionAndDoneCloses) {
    news->Show();
    news->Refresh();
    EXPECT_EQ(news->IsFieldChecked(news->ShowId()), 1);
    Click(news->ShowId());
    // The default passed to GetInt is the opposite of the expected value, here and after the
    // second click, so an option that was never written fails the check.
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "GNN", 1), 0);
    EXPECT_EQ(news->IsFieldChecked(news->ShowId()), 0);
    Click(news->ShowId());
    EXPECT_EQ(ShellPreferences().GetInt("GameOptions", "GNN", 0), 1);
    Click(news->DoneId());
    EXPECT_NE(news->IsHiddenInTree(), 0);
}

TEST_F(GNNWndTest, GoToOnAShipOfAnOwnPlanetQueuesTheStarportAndTheNewsAgain) {
    Shell().popups = std::make_unique<PopupManager>();
    news->ClearNews();
    news->AddNews(NewsMessage(2, "A frigate leaves the yards of Halden.", 3), false);
    news->Show();
    news->Refresh();
    Click(news->GoToId());
    EXPECT_NE(news->IsHiddenInTree(), 0);
    // The starport comes first and the news behind it, so the player returns to the news after the
    // planet's screen.
    ASSERT_EQ(Shell().popups->Count(), 2u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupStarport);
    EXPECT_EQ(Shell().popups->RequestAt(0).Planet, ownPlanet);
    EXPECT_EQ(Shell().popups->KindAt(1), kPopupNews);

    ShellPreferences().SetInt("GameOptions", "GNN", 0); // switched off: the news does not come back
    news->Show();
    Click(news->GoToId());
    // Update is never called here, so the two earlier requests still wait: 2 + 1 = 3, and the new
    // one is at index 2.
    EXPECT_EQ(Shell().popups->Count(), 3u);
    EXPECT_EQ(Shell().popups->KindAt(2), kPopupStarport);
}

// The queued news shows only when there is news to tell; otherwise its request goes without it.
TEST_F(GNNWndTest, TheQueuedNewsShowsOnlyWithNewsToTell) {
    Shell().popups = std::make_unique<PopupManager>();
    PopupManager& popups = *Shell().popups;
    // The popup manager reaches the window through this name. It must be cleared before TearDown
    // deletes the window, or the name would point to a freed window.
    SetCreatedScreen("CGNNWnd", news);
    news->ClearNews();
    news->AddNews(NewsMessage(7, "Research complete."), false); // a message without a row
    popups.Add(kPopupNews, PopupRequest{});
    popups.Update();
    EXPECT_NE(news->IsHiddenInTree(), 0) << "the news showed without news";
    EXPECT_FALSE(popups.IsShowing());
    // The queue is checked only after this second Update; the first one has to leave the window
    // hidden and nothing showing.
    popups.Update();
    EXPECT_EQ(popups.Count(), 0u);

    news->AddNews(NewsMessage(2, "A frigate leaves the yards of Halden.", 3), false);
    popups.Add(kPopupNews, PopupRequest{});
    popups.Update();
    // The test never calls Show itself, so the window is visible through the popup manager alone.
    EXPECT_EQ(news->IsHiddenInTree(), 0);
    EXPECT_TRUE(popups.IsShowing());
    Click(news->DoneId());
    // Done only hides the window; the request is gone from the queue after the next Update.
    popups.Update();
    EXPECT_EQ(popups.Count(), 0u);
    SetCreatedScreen("CGNNWnd", nullptr);
    Shell().popups.reset();
}

TEST_F(GNNWndTest, GoToOnAnAgentStoryClosesTheNewsAndAsksForPlacementOnlyWhenThePlacementWindowExists) {
    Shell().popups = std::make_unique<PopupManager>();
    // A foreign planet without a colony: placement there is refused with a message.
    AddPlanet(4, 6, 6)->SetOwner(1);
    news->ClearNews();
    news->AddNews(NewsMessage(23, "An agent of ours was caught on Vesper.", 4), false);
    news->Show();
    news->Refresh();
    Click(news->GoToId());
    EXPECT_NE(news->IsHiddenInTree(), 0);
    EXPECT_EQ(Shell().popups->Count(), 0u) << "no placement window: nothing is asked";

    // A bare window is enough, since GoTo is only meant to find something registered under this
    // name.
    auto* placement = new classEditFieldWin(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CPlaceAgentWnd", placement));
    news->Show();
    Click(news->GoToId());
    EXPECT_NE(news->IsHiddenInTree(), 0);
    // The count of 1 also shows that an agent story does not queue the news again, although "GNN"
    // is 1.
    ASSERT_EQ(Shell().popups->Count(), 1u) << "the placement was asked for and refused";
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupMessageBox);
    // The name is taken back before the window behind it is deleted.
    SetCreatedScreen("CPlaceAgentWnd", nullptr);
    GetDesktopWindow()->RemoveChild(placement);
    delete placement;
}

TEST_F(GNNWndTest, ScreenshotOfTheNews) {
    news->ClearNews();
    news->AddNews(NewsMessage(2, "A frigate leaves the yards of Halden.", 3), false);
    news->AddNews(NewsMessage(4, "A derelict is sighted near Vesper."), false);
    news->AddNews(NewsMessage(18, "The Orsk Dominion declares war on the Vesperan Union."), false);
    news->SetPopup(1);
    news->Show();
    news->Refresh();
    screen.Shot(*news, "GNNWnd.png");
    const std::string text = capture.Text();
    // The log must report neither a control id that was not found nor the GNNWnd text table; a
    // failure prints the whole log.
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
    EXPECT_EQ(text.find("Table: GNNWnd"), std::string::npos) << text;
}

} // namespace
