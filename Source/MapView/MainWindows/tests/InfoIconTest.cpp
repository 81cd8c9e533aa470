// The information icons and the turn-start news over a small galaxy, on the generated packages:
// where icons slide in and stack and when they hide, moving up after a removal, fading and expiry
// at the third End Turn, the launch button taking exactly the ships still waiting in orbit, a
// click removing its icon (deleted later, not inside its own handler), the news pass making one
// entry per listed message and an icon per kind, clearing the new flags; a screenshot.
#include "MainWindowsTestSupport.h"

#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Core/GameTexts.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Planet.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/Process.h"
#include "MapView/InfoIcon.h"
#include "MapView/InfoIconManager.h"
#include "MapView/MainWindows/GNNWnd.h"
#include "MapView/MainWindows/InfoIcons.h"
#include "MapView/MainWindows/TurnStartNews.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "TestSupport/PlanetTestSupport.h"
#include "Window/WindowEvents.h"

#include <memory>
#include <string>

namespace {

// Drives the information icons by hand: each test puts icons on a host window, advances the
// process manager by chosen milliseconds or sends events straight to an icon, then reads back
// positions, tint and counts. The icons are children of the host but are also listed by one global
// manager, which deletes them after removal, so a test never deletes an icon itself. The
// turn-start test reaches the same manager from the other end, by posting messages to the human
// civilization and running the news pass. Because manager and shell state outlive a test, TearDown
// has to empty both.
class InfoIconTest : public MainWindowsTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowsTest::SetUp());
        human = AddCiv(0);
        AddCiv(1);
        g_currentPlayer = 0;
        host = new classEditFieldWin(GetDesktopWindow());
        host->SetSize(1024, 768);
        host->Show();
        ASSERT_EQ(host->CreateSprite(screen.Device()), gfx::kOk);
        // Set explicitly, so the news pass does not depend on values these preferences held
        // before.
        ShellPreferences().SetInt("GameOptions", "GNN", 1);
        ShellPreferences().SetInt("GameOptions", "EmptyQueue", 0);
        ShellPreferences().SetInt("GameOptions", "ShowQuarterlyReport", 0);
    }
    // The order matters: the icons are detached and deleted while the host still exists, the news
    // window is unregistered before it is deleted, and the device closes last, in the base class,
    // after the windows that drew on it.
    void TearDown() override {
        InfoIconManager().ClearIcons();
        InfoIconManager().FlushDeleted();
        SetCreatedScreen("CGNNWnd", nullptr);
        if (news != nullptr) {
            GetDesktopWindow()->RemoveChild(news);
            delete news;
        }
        Shell().popups.reset();
        GetDesktopWindow()->RemoveChild(host);
        delete host;
        MainWindowsTest::TearDown();
    }
    // Hands the icon to the manager and returns the same pointer, so a test can create, add and
    // keep it in one expression. The pointer is good only until the manager deletes the icon.
    CInfoIcon* Add(CInfoIcon* icon) {
        InfoIconManager().AddIcon(icon);
        return icon;
    }
    CInfoIcon* Plain(const char* text) { return Add(new CDeclareWarIcon(host, text, 1)); }
    // Runs the icons' slides and fades to their ends.
    static void Settle() {
        // 30 steps of 100 ms make 3000 ms, well past the 924 ms drop and the 480 ms move up that
        // the tests measure.
        for (int i = 0; i < 30; ++i) {
            GameProcessManager().UpdateProcesses(100);
        }
    }
    // Posts to the human player, whose new messages the turn-start pass reads; -1 stands for no
    // object or no sender.
    void Post(int32_t type, const char* text, int32_t objectId = -1, int32_t sender = -1) {
        classCivMessage message;
        message.type = type;
        message.objectId = objectId;
        message.sender = sender;
        message.SetText(text);
        human->PostMessage(message);
    }

    LogCapture capture;
    classEditFieldWin* host = nullptr;
    classCivilization* human = nullptr;
    // Set only by the turn-start test; TearDown deletes it when it is not null.
    CGNNWnd* news = nullptr;
};

// Icon i rests at 462 - 48 * i, so the tenth stands at 30 and the eleventh would stand at -18,
// above the window. It is hidden but still counted.
TEST_F(InfoIconTest, IconsStackUpwardFromTheBottomAndTheEleventhIsHidden) {
    for (int i = 0; i < 11; ++i) {
        Plain("War");
    }
    CInfoIconManager& icons = InfoIconManager();
    ASSERT_EQ(icons.GetIconCount(), 11);
    // Each drops in from the top edge: 462 pixels at 500 a second, fading in on the way.
    EXPECT_EQ(icons.GetIcon(0)->GetRect().top, 0);
    // Half of the 924 ms drop: 231 of the 462 pixels. The alpha is then about 127.5, hence the
    // tolerance of 1 below.
    GameProcessManager().UpdateProcesses(462);
    EXPECT_EQ(icons.GetIcon(0)->GetRect().top, 231);
    EXPECT_NEAR(static_cast<double>(icons.GetIcon(0)->GetTintColor() >> 24), 128.0, 1.0);
    GameProcessManager().UpdateProcesses(462);
    EXPECT_EQ(icons.GetIcon(0)->GetRect().top, 462);
    EXPECT_EQ(icons.GetIcon(0)->GetTintColor() >> 24, 255u) << "faded in on the way";
    Settle();
    EXPECT_EQ(icons.GetIcon(0)->GetRect().left, 1024 - 64);
    EXPECT_EQ(icons.GetIcon(0)->GetRect().top, 462);
    EXPECT_EQ(icons.GetIcon(9)->GetRect().top, 462 - 48 * 9);
    EXPECT_EQ(icons.GetIcon(9)->IsHiddenInTree(), 0);
    EXPECT_NE(icons.GetIcon(10)->IsHiddenInTree(), 0);
}

TEST_F(InfoIconTest, RemovingTheSecondMovesOnlyTheThird) {
    CInfoIcon* first = Plain("one");
    CInfoIcon* second = Plain("two");
    CInfoIcon* third = Plain("three");
    Settle();
    // The third icon rests at 366 and has to reach 414. Removal only starts the move, so its
    // position is unchanged until time is advanced.
    InfoIconManager().RemoveIcon(second, true);
    EXPECT_EQ(third->GetRect().top, 462 - 96) << "moves over 480 ms";
    // Half of the 480 ms covers 24 of the 48 pixels, from 366 to 390.
    GameProcessManager().UpdateProcesses(240);
    EXPECT_EQ(third->GetRect().top, 462 - 72);
    Settle();
    ASSERT_EQ(InfoIconManager().GetIconCount(), 2);
    EXPECT_EQ(InfoIconManager().GetIcon(0), first);
    EXPECT_EQ(InfoIconManager().GetIcon(1), third);
    EXPECT_EQ(first->GetRect().top, 462);
    EXPECT_EQ(third->GetRect().top, 462 - 48);
    // The removed icon's pointer is only compared here, before the flush below deletes it.
    EXPECT_LT(host->IndexOfChild(second), 0) << "detached at once, deleted at the next operation";
    InfoIconManager().FlushDeleted();
}

TEST_F(InfoIconTest, IconsClearedForAGameThatEndsAreDeletedSafelyAfterTheirScreenIsGone) {
    // A game's icons are cleared, the main screen they stood on is deleted with the game's windows,
    // and the next game clears the icons again: the waiting icons no longer point to the screen.
    auto* gameScreen = new classEditFieldWin(host);
    Add(new CDeclareWarIcon(gameScreen, "War", 1));
    Add(new CDeclareWarIcon(gameScreen, "Peace", 1));
    InfoIconManager().ClearIcons();
    // The icons must leave their parent during ClearIcons itself, since the screen is deleted next
    // with no flush in between.
    EXPECT_EQ(gameScreen->ChildCount(), 0);
    host->RemoveChild(gameScreen);
    delete gameScreen;
    // This call meets the two icons still waiting for deletion after their former parent has been
    // freed, which is the case under test.
    InfoIconManager().ClearIcons();
    EXPECT_EQ(InfoIconManager().GetIconCount(), 0);
}

TEST_F(InfoIconTest, IconsFadeAndGoAtTheThirdEndTurn) {
    CInfoIcon* icon = Plain("War");
    Plain("Peace");
    // The fade-in has to finish first, so that ageing starts from full alpha.
    Settle();
    EXPECT_EQ(icon->GetTintColor() >> 24, 255u);
    // Each End Turn takes a quarter of 255, rounded down: 191.25 gives 191 and 127.5 gives 127.
    // The third call removes the icon instead of fading it further.
    const uint32_t alphas[] = {191, 127};
    for (uint32_t alpha : alphas) {
        InfoIconManager().AgeIcons();
        ASSERT_EQ(InfoIconManager().GetIconCount(), 2);
        EXPECT_EQ(icon->GetTintColor() >> 24, alpha);
        EXPECT_EQ(icon->GetTintColor() & 0xFFFFFFu, 0xFF0000u) << "the colour stays";
    }
    InfoIconManager().AgeIcons();
    EXPECT_EQ(InfoIconManager().GetIconCount(), 0);
}

TEST_F(InfoIconTest, LaunchTakesExactlyTheShipsStillWaitingInOrbit) {
    classPlanet* yard = AddPlanet(4, 6, 6);
    yard->SetOwner(0);
    auto* waiting = new classStarShip;
    waiting->SetId(501);
    waiting->SetOwner(0);
    waiting->SetActive(1);
    // The waiting ship needs a real place on the map before it enters orbit; the second ship is
    // only listed in the galaxy and never placed.
    waiting->SetSectorMapper(mapper);
    waiting->SetPosition(yard->GetPosition());
    waiting->UpdateSector();
    waiting->AddToList(galaxy->shipList);
    // The orbit is set up from both sides, on the ship and on the planet.
    waiting->EnterOrbit(yard);
    yard->AddOrbitingShip(waiting, 0);
    auto* gone = new classStarShip;
    gone->SetId(502);
    gone->SetOwner(0);
    gone->SetActive(1);
    gone->AddToList(galaxy->shipList);
    CInfoIcon* launchable = Add(new CShipBuiltIcon(host, "Built", 4, 501));
    Add(new CShipBuiltIcon(host, "Built elsewhere", 4, 502)); // not in orbit
    Add(new CShipBuiltIcon(host, "Built and lost", 4, 999));  // no such ship
    ASSERT_EQ(waiting->pOrbitPlanet, yard);
    EXPECT_TRUE(launchable->CanLaunch());
    EXPECT_TRUE(InfoIconManager().CanLaunchAny());
    InfoIconManager().LaunchShips();
    EXPECT_EQ(waiting->pOrbitPlanet, nullptr);
    // Only the launched ship's icon goes; the two that cannot launch stay, so three become two.
    EXPECT_EQ(InfoIconManager().GetIconCount(), 2);
    EXPECT_FALSE(InfoIconManager().CanLaunchAny());
    InfoIconManager().ClearIcons();
    // The test made these ships, so it takes them off the galaxy's list before deleting them;
    // otherwise the list would keep dangling pointers into the fixture's tear-down.
    for (classStarShip* ship : {waiting, gone}) {
        ship->RemoveFromList(galaxy->shipList);
        delete ship;
    }
}

TEST_F(InfoIconTest, AClickRemovesTheIconAndTheTextShowsWhileTheMouseRests) {
    CInfoIcon* icon = Plain("The Orsk declare war.");
    const uint32_t text = icon->GetObjId("Info_Text");
    ASSERT_NE(icon->GetField(text), nullptr);
    EXPECT_NE(icon->GetField(text)->IsHiddenInTree(), 0);
    // Events are passed directly to the icon, so the result does not depend on where the mouse is.
    icon->OnEvent(icon, EventCode(wevent::MouseEnter, 0), 0, 0);
    EXPECT_EQ(icon->GetField(text)->IsHiddenInTree(), 0);
    icon->OnEvent(icon, EventCode(wevent::MouseLeave, 0), 0, 0);
    EXPECT_NE(icon->GetField(text)->IsHiddenInTree(), 0);
    // A return of 0 means the icon leaves the key unhandled.
    EXPECT_EQ(icon->OnEvent(icon, EventCode(wevent::KeyDown, 0), 0, 0), 0);
    // The icon leaves the list within this call but must stay alive until its handler returns; the
    // flush below then deletes it.
    icon->OnEvent(icon, EventCode(wevent::LeftClick, 0), 0, 0);
    EXPECT_EQ(InfoIconManager().GetIconCount(), 0);
    InfoIconManager().FlushDeleted();
}

TEST_F(InfoIconTest, TheTurnStartPassMakesEntriesAndIconsForNewMessagesOnce) {
    Shell().popups = std::make_unique<PopupManager>();
    // Registered under its screen name so that the pass fills this hidden window, whose entries
    // the test can count.
    news = new CGNNWnd(GetDesktopWindow());
    news->Hide(1);
    SetCreatedScreen("CGNNWnd", news);
    classPlanet* idle = AddSurfacePlanet(3, 60, 0);
    ASSERT_NE(idle->GetColony(), nullptr);
    // Seven messages give five entries but only four icons: the two of type 1 bring one planet
    // icon between them, and types 4 and 7 bring none. Icons keep the posting order.
    Post(1, "Idle colony.", 3);
    Post(1, "A planet without a colony.", 8);
    Post(2, "A frigate is built.", 3, 77);
    Post(4, "A derelict is sighted.");
    Post(7, "Research complete.");
    Post(18, "War.", -1, 1);
    Post(22, "An agent is found.", 3);
    EXPECT_EQ(UpdateTurnStartNews(host), 5);
    EXPECT_EQ(news->CountShownNews(), 5);
    CInfoIconManager& icons = InfoIconManager();
    ASSERT_EQ(icons.GetIconCount(), 4);
    EXPECT_NE(dynamic_cast<CPlanetIcon*>(icons.GetIcon(0)), nullptr);
    EXPECT_NE(dynamic_cast<CShipBuiltIcon*>(icons.GetIcon(1)), nullptr);
    EXPECT_NE(dynamic_cast<CDeclareWarIcon*>(icons.GetIcon(2)), nullptr);
    EXPECT_NE(dynamic_cast<CAgentDetectedIcon*>(icons.GetIcon(3)), nullptr);
    // The five entries share a single queued news popup.
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupNews);
    EXPECT_TRUE(human->GetNewMessages().empty());
    // Nothing new: the next pass empties the news and adds no icon.
    EXPECT_EQ(UpdateTurnStartNews(host), 0);
    EXPECT_EQ(news->CountShownNews(), 0);
    EXPECT_EQ(icons.GetIconCount(), 4);
}

TEST_F(InfoIconTest, ScreenshotOfThreeIcons) {
    Add(new CPlanetIcon(host, "The colony on Halden has nothing to build.", 3));
    Add(new CMakePeaceIcon(host, "The Vesperan Union makes peace.", 1));
    CInfoIcon* last = Add(new CAgentAvailableIcon(host, "A new agent is ready.", 0));
    Settle();
    // Resting the mouse on the last icon puts its text in the picture too.
    last->OnEvent(last, EventCode(wevent::MouseEnter, 0), 0, 0);
    screen.Shot(*host, "InfoIcons.png");
    // The picture is only written, not compared; what the test checks is that the log reports no
    // missing control and no failed load.
    const std::string text = capture.Text();
    EXPECT_EQ(text.find("Cannot find OBJID"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot load"), std::string::npos) << text;
}

} // namespace
