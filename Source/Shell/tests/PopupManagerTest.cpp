// The popup queue: its queue operations, the kinds the table starts (blocking or at once, hiding
// and covering the main screen), one request per update, the purge and the clear, the AITEST
// switch, and the requests that would block the queue for good.
#include "PopupTestSupport.h"
#include "Shell/PopupRecordWindow.h"

#include "Galaxy/GameModeInfo.h"
#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"

#include <memory>
#include <vector>

namespace {

// A request with its defaults: no ship to act on and no message record to free.
PopupRequest PlainRequest() {
    return PopupRequest{};
}

TEST_F(PopupTest, NewRequestHoldsItsDefaults) {
    const PopupRequest r;
    // -1 is the empty value here, because 0 is the number of a civilization.
    EXPECT_EQ(r.Civ, -1);
    EXPECT_EQ(r.Value, -1);
    EXPECT_EQ(r.Param, 0);
    EXPECT_EQ(r.Flag, 0);
    EXPECT_EQ(r.Message, nullptr);
    EXPECT_EQ(r.Ship, nullptr);
}

// The highest valid kind is 47. A refused request leaves the queue as it was.
TEST_F(PopupTest, AddAndInsertNextRefuseKindsFromFortyEight) {
    Popups().Add(48, PlainRequest());
    Popups().InsertNext(48, PlainRequest());
    EXPECT_EQ(Popups().AddAfterSameKind(48, PlainRequest()), 0);
    EXPECT_EQ(Popups().Count(), 0u);
    Popups().Add(47, PlainRequest());
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{47}));
    Popups().Clear(0);
    Popups().InsertNext(10, PlainRequest()); // on an empty queue: an append
    Popups().Add(12, PlainRequest());
    Popups().InsertNext(22, PlainRequest());
    // Step by step: 10 alone; 12 is appended; then 22 goes in behind the head, which gives 10, 22,
    // 12.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{10, 22, 12}));
    EXPECT_TRUE(Popups().IsKindLast(12));
    EXPECT_FALSE(Popups().IsKindLast(10));
}

TEST_F(PopupTest, AddAfterSameKindQueuesBehindTheRun) {
    struct Case {
        std::vector<int32_t> before;
        std::vector<int32_t> after;
        bool nonzero;
    };
    // The new request goes behind the first unbroken run of its kind, or to the end if there is
    // none. So 22, 10, 22 takes it at index 1 and not at the end. The result is zero when it was
    // appended for lack of a run, although it is queued then, so zero alone is no sign of a
    // refusal.
    const Case cases[] = {
        {{10, 22, 22, 12}, {10, 22, 22, 22, 12}, true},
        {{10, 12}, {10, 12, 22}, false},
        {{10, 22}, {10, 22, 22}, true},
        {{}, {22}, false},
        {{22, 10, 22}, {22, 22, 10, 22}, true},
    };
    for (const Case& c : cases) {
        Popups().Clear(0);
        for (int32_t kind : c.before) {
            Popups().Add(kind, PlainRequest());
        }
        PopupRequest marked;
        // Requests of one kind look alike in the list of kinds, so the flag identifies the one
        // that was passed in.
        marked.Flag = 77;
        const int32_t result = Popups().AddAfterSameKind(22, marked);
        EXPECT_EQ(result != 0, c.nonzero);
        EXPECT_EQ(Kinds(), c.after);
        // The new request is the one after the first run of its kind.
        bool found = false;
        for (size_t i = 0; i < Popups().Count(); ++i) {
            found = found || Popups().RequestAt(i).Flag == 77;
        }
        EXPECT_TRUE(found);
    }
}

// What each blocking or at-once kind does with its screen, with the main game screen standing by.
struct KindCase {
    int32_t kind;
    const char* screen;
    // The request leaves the queue in the same update that starts its screen, and no current
    // window is set, so later requests do not wait for this screen to hide.
    bool atOnce;
    // The main game screen is hidden when this screen starts.
    bool hidesMain;
    // The screen becomes the shell's covering screen. This can happen without hiding the main
    // screen, as for kinds 13 and 16.
    bool covers;
    // False for kind 13, whose window becomes the current one on a plain request but is not shown.
    bool shown;
};

TEST_F(PopupTest, KindsStartTheirScreensAsTheTableSays) {
    const KindCase cases[] = {
        {8, "CStarbaseWnd", false, false, false, true},     {11, "CAlertWnd", false, false, false, true},
        {12, "CRandomEventWnd", false, true, true, true},   {13, "CPlanetWnd", false, false, true, false},
        {16, "CResearchWnd", false, false, true, true},     {18, "CDavudiVizuzidWnd", false, false, false, true},
        {19, "COptionsWnd", false, true, true, true},       {21, "CQuickProjectWnd", false, false, false, true},
        {22, "CHeadlineWnd", false, true, true, true},      {23, "CShipDesignScreen", true, true, true, true},
        {24, "CShipYardWnd", true, true, true, true},       {27, "CStarportWnd", false, true, true, true},
        {28, "CSaveGameWnd", false, false, false, true},    {29, "CElectionWnd", false, false, false, true},
        {30, "CFleetCombatWnd", false, false, false, true}, {31, "CFleetReportWnd", false, false, false, true},
        {35, "CCampaignWnd", false, true, true, true},      {36, "CSummaryWnd", false, false, true, true},
        {39, "CRaceLegendWnd", false, false, false, true},  {41, "CEthicsWnd", false, false, false, true},
        {42, "CMissionWnd", false, true, true, true},       {43, "CTutorialWnd", true, true, true, true},
        {44, "CCreditsWnd", true, true, true, true},        {46, "CMiningBaseWnd", false, false, false, true},
        {47, "CShipReportWnd", false, true, true, true},
    };
    ShowCountingScreen* main = MakeScreen("CGameScreen");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Popups().Clear(0);
        // Each case starts with no covering screen and a visible main screen, since the case
        // before may have changed both.
        Shell().coveringScreen = nullptr;
        main->Show();
        ShowCountingScreen* screen = MakeScreen(c.screen);
        Popups().Add(c.kind, PlainRequest());
        // A second request waits behind the first. It shows that an at-once kind removes only
        // itself and that nothing else starts in the same update.
        Popups().Add(kPopupAlert, PlainRequest());
        Popups().Update();
        EXPECT_EQ(screen->IsHiddenInTree() == 0, c.shown);
        // Kind 36 hides the main screen too although its row says false, so it is added here by
        // number.
        EXPECT_EQ(main->IsHiddenInTree() != 0, c.hidesMain || c.kind == 36);
        EXPECT_EQ(Shell().coveringScreen == screen, c.covers);
        if (c.atOnce) {
            EXPECT_EQ(Popups().GetCurrentWindow(), nullptr);
            EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert}));
            EXPECT_FALSE(Popups().IsKindActive(c.kind));
        } else {
            EXPECT_EQ(Popups().GetCurrentWindow(), screen);
            EXPECT_EQ(Popups().GetCurrentKind(), c.kind);
            EXPECT_TRUE(Popups().IsKindActive(c.kind));
            EXPECT_EQ(Kinds(), (std::vector<int32_t>{c.kind, kPopupAlert}));
        }
        if (c.shown) {
            EXPECT_EQ(screen->IsPopupWindow(), 1);
        }
        // The screen is hidden and its name released, so that the next case starts without it.
        screen->Hide(1);
        SetCreatedScreen(c.screen, nullptr);
    }
}

// A popup ends by being hidden, and the manager notices this only in a later Update. Here that
// makes four updates: start the alert, wait, remove it, start the options.
TEST_F(PopupTest, OneRequestStartsPerUpdateAndAHiddenPopupEndsIt) {
    ShowCountingScreen* alert = MakeScreen("CAlertWnd");
    ShowCountingScreen* options = MakeScreen("COptionsWnd");
    Popups().Add(kPopupAlert, PlainRequest());
    Popups().Add(kPopupOptions, PlainRequest());
    Popups().Update();
    EXPECT_TRUE(Popups().IsShowing());
    EXPECT_EQ(alert->shows, 1);
    Popups().Update(); // still showing: nothing else starts
    EXPECT_EQ(options->shows, 0);
    alert->Hide(1);
    EXPECT_TRUE(Popups().IsKindActive(kPopupAlert)); // until the update that finds it hidden
    Popups().Update();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupOptions}));
    EXPECT_EQ(options->shows, 0); // the next one starts in the following frame
    // Between two popups the current kind is -1, even though a request is waiting.
    EXPECT_EQ(Popups().GetCurrentKind(), -1);
    Popups().Update();
    EXPECT_EQ(options->shows, 1);
    EXPECT_TRUE(Popups().IsKindActive(kPopupOptions));
}

TEST_F(PopupTest, TitleHidesEveryScreenAndIsGoneAtOnce) {
    ShowCountingScreen* main = MakeScreen("CGameScreen");
    main->Show();
    ShowCountingScreen* title = MakeLooseScreen("TitleWnd");
    // The title screen is reached through the shell state, not through a registered screen name.
    Shell().titleScreen = title;
    Popups().Add(kPopupTitle, PlainRequest());
    Popups().Update();
    EXPECT_EQ(title->IsHiddenInTree(), 0);
    EXPECT_NE(main->IsHiddenInTree(), 0);
    EXPECT_EQ(Shell().coveringScreen, title);
    // The title stays on the screen while its request is already gone, so it does not hold up the
    // queue.
    EXPECT_EQ(Popups().Count(), 0u);
    Popups().Update();
    EXPECT_FALSE(Popups().IsKindActive(kPopupTitle));
}

TEST_F(PopupTest, NewsWaitsWhileAScreenItWouldCoverShows) {
    ShowCountingScreen* news = MakeScreen("CGNNWnd");
    ShowCountingScreen* starport = MakeScreen("CStarportWnd");
    ShowCountingScreen* design = MakeScreen("CShipDesignScreen");
    starport->Show();
    design->Show();
    // The news waits at the head and is tried again in each update. Hiding one of the two screens
    // is not enough; the news starts only when both are hidden.
    Popups().Add(kPopupNews, PlainRequest());
    Popups().Update();
    EXPECT_EQ(news->shows, 0);
    starport->Hide(1);
    Popups().Update();
    EXPECT_EQ(news->shows, 0);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupNews}));
    design->Hide(1);
    Popups().Update();
    EXPECT_EQ(news->shows, 1);
    EXPECT_TRUE(Popups().IsKindActive(kPopupNews));
}

TEST_F(PopupTest, InvasionOfAnOwnPlanetShowsNothing) {
    ShowCountingScreen* invasion = MakeScreen("CInvasionWnd");
    ShowCountingScreen* options = MakeScreen("CInvasionOptionsWnd");
    classStarShip ship;
    XRObject planet;
    // Ship and planet have the same owner, 3, so the request goes within one update and neither
    // window shows. With owner 4 for the planet, further down, the same kind of request opens the
    // invasion window.
    ship.SetOwner(3);
    planet.SetOwner(3);
    for (int32_t kind : {kPopupInvasion, kPopupInvasionOptions}) {
        PopupRequest r;
        r.Ship = &ship;
        r.Planet = &planet;
        Popups().Add(kind, r);
        Popups().Update();
        EXPECT_EQ(Popups().Count(), 0u) << kind;
    }
    EXPECT_EQ(invasion->shows + options->shows, 0);
    planet.SetOwner(4);
    PopupRequest r;
    r.Ship = &ship;
    r.Planet = &planet;
    Popups().Add(kPopupInvasion, r);
    Popups().Update();
    EXPECT_EQ(invasion->shows, 1);
}

TEST_F(PopupTest, RequestsThatWouldBlockForGoodAreDroppedWithALog) {
    MakeScreen("CAlertWnd");
    RecordingMessage::Log log;
    struct Case {
        int32_t kind;
        bool withMessage;
    };
    // Kinds 2 and 3 have no screen; a movie needs a record; an invasion a planet; the rally point
    // window is not made.
    const Case cases[] = {
        {2, false}, {3, true}, {kPopupMovie, false}, {kPopupInvasion, true}, {kPopupRallyPoint, true}};
    for (const Case& c : cases) {
        PopupRequest r;
        if (c.withMessage) {
            // The record passes to the queue together with the request, so the queue has to delete
            // it when it drops the request.
            r.Message = new RecordingMessage(&log);
        }
        Popups().Add(c.kind, r);
    }
    Popups().Add(kPopupAlert, PlainRequest());
    // One request is handled per update, so five updates take away the five bad ones and leave the
    // alert waiting.
    for (size_t i = 0; i < std::size(cases); ++i) {
        Popups().Update();
    }
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert}));
    // Three of the five cases carry a record. Each is deleted without an answer, so dropping a
    // request decides nothing for the player.
    EXPECT_EQ(log.deleted, 3);
    EXPECT_EQ(log.answers, 0);
    Popups().Update();
    EXPECT_TRUE(Popups().IsKindActive(kPopupAlert));
    EXPECT_NE(m_log.Text().find("dropped"), std::string::npos);
}

TEST_F(PopupTest, KindsWithoutAScreenLeaveQuietly) {
    // 4, 14, 15 and 40 are removed without anything shown.
    for (int32_t kind : {4, 14, 15, 40}) {
        Popups().Add(kind, PlainRequest());
        // One update is enough and no window becomes current, so a request behind such a kind is
        // not held up.
        Popups().Update();
        EXPECT_EQ(Popups().Count(), 0u) << kind;
        EXPECT_EQ(Popups().GetCurrentWindow(), nullptr);
    }
}

TEST_F(PopupTest, PurgeRemovesRequestsOfDestroyedObjectsButNotTheShowingHead) {
    ShowCountingScreen* combat = MakeScreen("CFleetCombatWnd");
    classStarShip gone, alive;
    RecordingMessage::Log log;
    PopupRequest head;
    head.Ship = &gone;
    Popups().Add(kPopupFleetCombat, head);
    // The head must show before its ship is destroyed, because a showing head is spared by the
    // purge. If it were removed, the later hiding of its window would take away the request behind
    // it.
    Popups().Update(); // the head shows
    ASSERT_TRUE(Popups().IsShowing());
    PopupRequest other;
    other.Ship = &alive;
    PopupRequest battle;
    // The destroyed ship is named only as the second ship here and only as the planet further
    // down; the purge finds it in both fields.
    battle.SecondShip = &gone;
    battle.Message = new RecordingMessage(&log);
    Popups().Add(kPopupAlert, other);
    Popups().Add(kPopupFleetCombat, battle);
    Popups().Add(kPopupFleetReport, other);
    gone.SetDestroyed(1);
    Popups().PurgeDestroyed();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupFleetCombat, kPopupAlert, kPopupFleetReport}));
    // The record of the purged request is freed with it.
    EXPECT_EQ(log.deleted, 1);
    // Hiding the showing head removes that head, not the request after it.
    combat->Hide(1);
    Popups().Update();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert, kPopupFleetReport}));
    // A waiting head goes like any other request.
    PopupRequest watched;
    watched.Planet = &gone;
    Popups().Clear(0);
    // No Update has run since the Clear, so nothing shows, and being at the head alone does not
    // spare this request.
    Popups().Add(kPopupAlert, watched);
    Popups().Add(kPopupAlert, other);
    Popups().PurgeDestroyed();
    EXPECT_EQ(Popups().Count(), 1u);
    EXPECT_EQ(Popups().RequestAt(0).Ship, &alive);
    gone.SetDestroyed(0);
}

TEST_F(PopupTest, ClearHidesTheCurrentWindowAndFreesWaitingRecords) {
    ShowCountingScreen* alert = MakeScreen("CAlertWnd");
    RecordingMessage::Log log;
    Popups().Add(kPopupAlert, PlainRequest());
    PopupRequest r;
    // The waiting request carries the record, the showing one has none. Clearing deletes the
    // record without calling for an answer.
    r.Message = new RecordingMessage(&log);
    Popups().Add(kPopupAlert, r);
    Popups().Update();
    ASSERT_TRUE(Popups().IsShowing());
    Popups().Clear(1);
    EXPECT_NE(alert->IsHiddenInTree(), 0);
    EXPECT_EQ(Popups().Count(), 0u);
    EXPECT_EQ(Popups().GetCurrentKind(), -1);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(log.answers, 0);
}

TEST_F(PopupTest, AiTestHidesEveryPopupInTheNextFrame) {
    // With this switch an open popup is hidden by the next update instead of waiting for a player.
    // Each request takes two updates, one to show it and one to hide and remove it, so three
    // requests take 3 * 2 = 6.
    Shell().switches.aiTest = 1;
    ShowCountingScreen* alert = MakeScreen("CAlertWnd");
    for (int i = 0; i < 3; ++i) {
        Popups().Add(kPopupAlert, PlainRequest());
    }
    int32_t frames = 0;
    // The limit of 20 ends the loop if the popups never close, so that the test fails instead of
    // hanging.
    while (Popups().Count() > 0 && frames < 20) {
        Popups().Update();
        ++frames;
    }
    EXPECT_EQ(alert->shows, 3);
    EXPECT_EQ(frames, 6); // shown, then hidden and removed, per request
    EXPECT_NE(alert->IsHiddenInTree(), 0);
}

TEST_F(PopupTest, MainScreenComesBackWhenTheCoveringScreenHides) {
    ShowCountingScreen* main = MakeScreen("CGameScreen");
    ShowCountingScreen* headline = MakeScreen("CHeadlineWnd");
    main->Show();
    auto mode = std::make_unique<CGameModeInfo>();
    mode->SetInGame(true);
    // The global gets a bare pointer to an object owned by this test, so it is set back to null at
    // the end, before the object is destroyed.
    SetGameModeInfo(mode.get());
    Popups().Add(kPopupHeadline, PlainRequest());
    Popups().Update();
    EXPECT_NE(main->IsHiddenInTree(), 0);
    // Hiding the headline does not bring the main screen back by itself. It takes two updates: the
    // first only removes the head, the second finds no current popup and shows the main screen.
    headline->Hide(1);
    Popups().Update(); // removes the head
    EXPECT_NE(main->IsHiddenInTree(), 0);
    Popups().Update(); // no popup current: the main screen returns
    EXPECT_EQ(main->IsHiddenInTree(), 0);
    EXPECT_EQ(Shell().coveringScreen, nullptr);
    SetGameModeInfo(nullptr);
}

TEST_F(PopupTest, DetailsAndFleetManagerWithoutShipsShowNothing) {
    ShowCountingScreen* details = MakeScreen("CShipDetailsWnd");
    ShowCountingScreen* starbaseDetails = MakeScreen("CStarbaseDetailsWnd");
    ShowCountingScreen* manager = MakeScreen("CFleetManagerWnd");
    // Without a ship the window becomes the current one but is not shown. The next update takes it
    // for a popup that was closed and removes the request, so an empty request cannot block the
    // queue.
    Popups().Add(kPopupShipDetails, PlainRequest());
    Popups().Add(kPopupFleetManager, PlainRequest());
    Popups().Update();
    EXPECT_EQ(Popups().GetCurrentWindow(), details);
    EXPECT_EQ(details->shows, 0);
    Popups().Update(); // hidden: removed
    Popups().Update();
    EXPECT_EQ(Popups().GetCurrentWindow(), manager);
    EXPECT_EQ(manager->shows, 0);
    Popups().Update();
    EXPECT_EQ(Popups().Count(), 0u);
    classStarShip ship;
    PopupRequest r;
    r.Ship = &ship;
    Popups().Add(kPopupShipDetails, r);
    Popups().Update();
    EXPECT_EQ(details->shows, 1);
    // A default ship opens the ship window; the starbase window stays unused.
    EXPECT_EQ(starbaseDetails->shows, 0);
}

TEST_F(PopupTest, QuarterlyWithoutARecordLogsAndGoes) {
    ShowCountingScreen* quarterly = MakeScreen("CQuarterlyWnd");
    // The missing record is logged and the window stays hidden, so the second update can remove
    // the request like that of a closed popup.
    Popups().Add(kPopupQuarterly, PlainRequest());
    Popups().Update();
    EXPECT_EQ(quarterly->shows, 0);
    EXPECT_NE(m_log.Text().find("PopupManager"), std::string::npos);
    Popups().Update();
    EXPECT_EQ(Popups().Count(), 0u);
}

} // namespace

namespace {
// An alert that takes one record at a time, as the real one does.
class OneRecordAlert : public ShowCountingScreen, public IPopupRecordWindow {
public:
    OneRecordAlert() : ShowCountingScreen("CAlertWnd") {}
    // The window owns the record it has taken.
    ~OneRecordAlert() override { delete held; }
    // True hands the record over to the window. False refuses it while another one is held; the
    // caller then keeps the ownership and may offer the record again.
    bool TakePopupRecord(CMessageData* message, const PopupRequest&) override {
        if (held != nullptr) {
            return false;
        }
        held = message;
        return true;
    }
    // The record on show, or null while the window is free to take one. The tests close the alert
    // by deleting the record and setting null.
    CMessageData* held = nullptr;
};
} // namespace

TEST_F(PopupTest, AnAlertRecordTheWindowCannotTakeWaitsAtTheHeadWithItsRecord) {
    auto* alert = Adopt(new OneRecordAlert());
    RecordingMessage::Log firstLog, secondLog;
    auto* first = new RecordingMessage(&firstLog);
    alert->held = first; // shown outside the queue and not closed yet
    PopupRequest request;
    request.Message = new RecordingMessage(&secondLog);
    Popups().Add(kPopupAlert, request);
    // The window refuses the record, so the request stays at the head, still owning it, and the
    // window is not shown for it.
    Popups().Update();
    EXPECT_EQ(secondLog.deleted, 0);
    EXPECT_EQ(alert->shows, 0);
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert}));
    EXPECT_NE(Popups().RequestAt(0).Message, nullptr);
    delete alert->held; // the first alert closes
    alert->held = nullptr;
    // The window is free again, and the same head is offered to it a second time.
    Popups().Update();
    EXPECT_EQ(alert->shows, 1);
    EXPECT_EQ(secondLog.deleted, 0); // the window owns it now
    EXPECT_NE(alert->held, nullptr);
    // The pointer in the request is cleared at the handover, so that removing the request later
    // does not delete the record a second time.
    EXPECT_EQ(Popups().RequestAt(0).Message, nullptr);
    alert->Hide(1);
    Popups().Update();
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(firstLog.deleted, 1);
    // The deletion is noted in secondLog, a local of this test, whereas the alert was given to the
    // fixture by Adopt and may live longer. Leaving the record to the window's destructor could
    // write to a log that is gone.
    delete alert->held; // while its log lives
    alert->held = nullptr;
    EXPECT_EQ(secondLog.deleted, 1);
}

// A notice that waits for its answer (here an alert) is raised again above a window opened after it
// that covers part of it; a window beside it, a tooltip over it, and another kind of popup (which
// may open windows of its own above it) leave the order as it is.
TEST_F(PopupTest, AWaitingNoticeStaysAboveALaterWindowThatCoversIt) {
    struct Case {
        const char* name;
        bool notice;
        // The popup spans x from 100 to 300, so a later window at 150 covers part of it and one at
        // 400 lies beside it.
        int16_t laterX;
        bool passThrough;
        // Whether the popup, rather than the later window, is expected on top after
        // KeepNoticeInFront.
        bool raised;
    };
    const Case cases[] = {
        {"a notice under a later window", true, 150, false, true},
        {"a notice beside a later window", true, 400, false, false},
        {"a notice under a tooltip", true, 150, true, false},
        {"another popup under a later window", false, 150, false, false},
    };
    auto* alert = Adopt(new OneRecordAlert());
    RecordingMessage::Log log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MWin* popup = nullptr;
        if (c.notice) {
            PopupRequest request;
            request.Message = new RecordingMessage(&log);
            Popups().Add(kPopupAlert, request);
            popup = alert;
        } else {
            popup = MakeScreen("CDavudiVizuzidWnd");
            Popups().Add(kPopupDavudiVizuzid, PlainRequest());
        }
        popup->SetPosition(100, 100);
        popup->SetSize(200, 100);
        Popups().Update();
        ASSERT_EQ(Popups().GetCurrentWindow(), popup);
        ShowCountingScreen* later = MakeLooseScreen("Later");
        later->SetPosition(c.laterX, 120);
        later->SetSize(200, 100);
        if (c.passThrough) {
            // Letting the mouse through is what marks the tooltip here; such a window may stay
            // above the notice.
            later->AddFlags(wflag::MouseTransparent);
        }
        later->Show();
        MWin* root = GetDesktopWindow();
        // The last child of the desktop is the topmost one. The later window must be there first,
        // or finding the popup on top afterwards would prove nothing.
        ASSERT_EQ(root->GetChildLocked(root->ChildCount() - 1), later);
        Popups().KeepNoticeInFront();
        EXPECT_EQ(root->GetChildLocked(root->ChildCount() - 1), c.raised ? popup : later);
        // Hides the popup and empties the queue for the next case. The alert's record already
        // belongs to the window, so clearing the queue does not delete it and it is deleted
        // separately below.
        Popups().Clear(1);
        Popups().Update();
        later->Hide(1);
        delete alert->held; // the alert closes with its record
        alert->held = nullptr;
    }
}

// The message box shown at once beside the queue answers the player's last step: it stands above the
// queue's notice, whichever showed first, and the two are not raised in turn frame after frame.
TEST_F(PopupTest, TheMessageBoxShownAtOnceStandsAboveTheQueuesNotice) {
    ShowCountingScreen* box = MakeScreen("CMessageBoxWnd");
    box->SetPosition(150, 120);
    box->SetSize(200, 100);
    auto* alert = Adopt(new OneRecordAlert());
    alert->SetPosition(100, 100);
    alert->SetSize(200, 100);
    RecordingMessage::Log log;
    // Whichever window shows last starts on top, so the two orders give opposite starting points
    // for the same expected result.
    for (const bool boxFirst : {false, true}) {
        SCOPED_TRACE(boxFirst ? "the box first" : "the notice first");
        if (boxFirst) {
            box->SetPopup(1);
            box->Show();
        }
        PopupRequest request;
        request.Message = new RecordingMessage(&log);
        Popups().Add(kPopupAlert, request);
        Popups().Update();
        ASSERT_EQ(Popups().GetCurrentWindow(), alert);
        if (!boxFirst) {
            box->SetPopup(1);
            // The box is shown directly and does not pass through the queue, so the alert remains
            // the queue's current window.
            box->Show();
        }
        MWin* root = GetDesktopWindow();
        Popups().KeepNoticeInFront();
        EXPECT_EQ(root->GetChildLocked(root->ChildCount() - 1), box);
        // The notice keeps the place right below the box.
        EXPECT_EQ(root->GetChildLocked(root->ChildCount() - 2), alert);
        // The final order alone would not reveal two windows being lifted over each other on each
        // call, so the raises are counted. Once the order is right, a further call must raise
        // neither.
        const int32_t raises = box->raises + alert->raises;
        Popups().KeepNoticeInFront();
        EXPECT_EQ(root->GetChildLocked(root->ChildCount() - 1), box);
        EXPECT_EQ(box->raises + alert->raises, raises) << "the two were raised again in the next frame";
        Popups().Clear(1);
        Popups().Update();
        box->Hide(1);
        delete alert->held; // the alert closes with its record
        alert->held = nullptr;
    }
}
