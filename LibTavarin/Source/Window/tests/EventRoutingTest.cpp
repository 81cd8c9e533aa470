// Event routing, hover, capture, the focus lock, keyboard focus and timer ticks, driven by synthetic
// events at the desktop root.
#include "WindowTestSupport.h"

#include "Window/PushButtonWin.h"
#include "Window/StaticStringWin.h"

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace wevent;

std::unique_ptr<MWin> Make(MWin* parent, const char* name, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t id) {
    auto win = std::make_unique<MWin>(parent);
    win->SetName(name);
    win->SetId(id);
    win->SetPosition(x, y);
    win->SetSize(w, h);
    win->SetEventCallback(&RecordingCallback);
    return win;
}

class EventRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventLog::Current().Clear();
        root = GetDesktopWindow();
        root->SetName("root");
        root->SetPosition(0, 0);
        root->SetSize(800, 600);
        root->SetEventCallback(&RecordingCallback);
        screen = Make(root, "screen", 0, 0, 400, 300, 1);
    }
    void TearDown() override {
        screen.reset();
        root->SetEventCallback(nullptr);
        EventLog::Current().Clear();
    }
    int32_t Send(uint32_t kind, int16_t x, int16_t y) {
        return DispatchWindowEvent(root, EventCode(kind), root->GetId(), MakePointParam(x, y));
    }

    HooksScope scope;
    MWin* root = nullptr;
    std::unique_ptr<MWin> screen;
};

TEST_F(EventRoutingTest, MouseEventGoesToTheDeepestWindowAndBubblesUntilAnswered) {
    auto panel = Make(screen.get(), "panel", 10, 10, 100, 100, 2);
    auto leaf = Make(panel.get(), "leaf", 5, 5, 20, 20, 3);
    EventLog::Current().answers["panel"] = {LeftDown};
    EXPECT_EQ(Send(LeftDown, 20, 20), 1);
    // The leaf sees the point in its own coordinates and passes the event on.
    auto leafEvents = EventLog::Current().KindsOf("leaf");
    ASSERT_EQ(leafEvents, std::vector<uint32_t>{LeftDown});
    EXPECT_EQ(PointX(EventLog::Current().events[0].p2), 5);
    EXPECT_EQ(PointY(EventLog::Current().events[0].p2), 5);
    EXPECT_EQ(EventLog::Current().events[0].id, 3u);
    EXPECT_EQ(EventLog::Current().KindsOf("panel"), std::vector<uint32_t>{LeftDown});
    EXPECT_TRUE(EventLog::Current().KindsOf("screen").empty());
}

TEST_F(EventRoutingTest, HoverFollowsTheWindowThatHandledTheMove) {
    // A push button A and a static text B on one screen; the screen answers moves.
    PushButtonWin a(screen.get(), 10);
    a.SetName("A");
    a.SetPosition(0, 0);
    a.SetSize(50, 20);
    a.SetPushMode(1);
    auto b = Make(screen.get(), "B", 100, 0, 50, 20, 11);
    EventLog::Current().answers["screen"] = {MouseMove, MouseEnter};
    // Entering the button: enter ends the walk, so the move itself is not delivered yet.
    Send(MouseMove, 5, 5);
    EXPECT_EQ(GetHoverWindow(), &a);
    EventLog::Current().Clear();
    EventLog::Current().answers["screen"] = {MouseMove};
    Send(MouseMove, 105, 5);
    // B does not answer the move, so the walk reaches the screen, which enters too and answers the
    // move; nobody answered the hover, so the root is asked last.
    EXPECT_EQ(EventLog::Current().Sequence({MouseEnter, MouseLeave, Hover, MouseMove}),
              (std::vector<std::string>{"B:8001", "B:8500", "B:8004", "screen:8001", "screen:8500", "screen:8004",
                                        "root:8500"}));
    EXPECT_EQ(GetHoverWindow(), screen.get());
    EventLog::Current().Clear();
    EventLog::Current().answers["screen"] = {MouseMove};
    Send(MouseMove, 106, 5);
    // The screen is left and B entered again.
    EXPECT_EQ(EventLog::Current().Sequence({MouseEnter, MouseLeave}),
              (std::vector<std::string>{"screen:8002", "B:8001"}));
}

TEST_F(EventRoutingTest, CaptureTakesEveryPositionalEventInItsOwnCoordinates) {
    auto dragger = Make(screen.get(), "dragger", 100, 100, 50, 50, 2);
    auto other = Make(screen.get(), "other", 0, 0, 50, 50, 3);
    SetCaptureWindow(dragger.get());
    Send(MouseMove, 10, 20);
    ASSERT_EQ(EventLog::Current().events.size(), 1u);
    EXPECT_EQ(EventLog::Current().events[0].window, "dragger");
    EXPECT_EQ(PointX(EventLog::Current().events[0].p2), -90);
    EXPECT_EQ(PointY(EventLog::Current().events[0].p2), -80);
    EXPECT_EQ(ReleaseCaptureWindow(), 1);
    EXPECT_EQ(ReleaseCaptureWindow(), 0);
}

TEST_F(EventRoutingTest, FocusLockRedirectsInsideAndEndsOutside) {
    auto popup = Make(screen.get(), "popup", 100, 100, 100, 100, 5);
    auto child = Make(popup.get(), "child", 10, 10, 20, 20, 6);
    auto outside = Make(screen.get(), "outside", 0, 0, 50, 50, 7);
    EXPECT_EQ(popup->LockFocus(), nullptr);
    EXPECT_EQ(screen->GetLockMarks() & wlock::FocusLock, wlock::FocusLock);
    // A click inside: the child under the point sees it first (in its own coordinates), and the
    // holder, the target, gets it last with its own ID.
    Send(LeftClick, 115, 115);
    auto clicks = EventLog::Current().Sequence({LeftClick});
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(clicks.front(), "child:8006");
    EXPECT_EQ(PointX(EventLog::Current().events.front().p2), 5);
    EXPECT_EQ(clicks[1], "popup:8006");
    EXPECT_EQ(clicks.back(), "popup:8006");
    EXPECT_EQ(EventLog::Current().events.back().id, 5u);
    EventLog::Current().Clear();
    // A move outside ends the lock and then reaches the window under the mouse normally.
    Send(MouseMove, 10, 10);
    EXPECT_EQ(EventLog::Current().KindsOf("popup").front(), FocusLockEnded);
    EXPECT_EQ(GetFocusLockHolder(), nullptr);
    EXPECT_EQ(screen->GetLockMarks() & wlock::FocusLock, 0u);
    EXPECT_EQ(EventLog::Current().KindsOf("outside").back(), MouseMove);
}

TEST_F(EventRoutingTest, WheelOverAWindowThatRefusesItIsNotDeliveredToTheTarget) {
    auto list = Make(screen.get(), "list", 0, 0, 50, 50, 2);
    // The walk up from the list reaches the root once; as the target it is skipped.
    Send(Wheel, 10, 10);
    EXPECT_EQ(EventLog::Current().KindsOf("root"), std::vector<uint32_t>{Wheel});
    EventLog::Current().Clear();
    root->SetAcceptsWheel(1);
    Send(Wheel, 10, 10);
    EXPECT_EQ(EventLog::Current().KindsOf("root"), (std::vector<uint32_t>{Wheel, Wheel}));
    root->SetAcceptsWheel(0);
}

TEST_F(EventRoutingTest, FocusMovesWithNoticesAndRefusalsChangeNothing) {
    auto first = Make(screen.get(), "first", 0, 0, 10, 10, 2);
    auto second = Make(screen.get(), "second", 20, 0, 10, 10, 3);
    auto refuser = Make(screen.get(), "refuser", 40, 0, 10, 10, 4);
    refuser->AddFlags(wflag::RefusesFocus);
    EXPECT_EQ(first->SetFocus(), nullptr);
    EXPECT_EQ(second->SetFocus(), first.get());
    EXPECT_EQ(refuser->SetFocus(), second.get());
    EXPECT_EQ(GetFocusWindow(), second.get());
    EXPECT_EQ(EventLog::Current().Sequence({FocusGained, FocusLost}),
              (std::vector<std::string>{"first:8030", "first:8031", "second:8030"}));
    EXPECT_TRUE(second->GetFlags() & wflag::HasFocus);
    EXPECT_FALSE(first->GetFlags() & wflag::HasFocus);
    // Hiding the screen kills the focus inside it; showing it restores it to the marked window.
    second->SetFocusFlags(1);
    screen->Hide(0);
    EXPECT_EQ(GetFocusWindow(), nullptr);
    screen->Show();
    EXPECT_EQ(GetFocusWindow(), second.get());
}

TEST_F(EventRoutingTest, DestroyedWindowLeavesItsParentAndEveryRoutingReference) {
    auto doomed = Make(screen.get(), "doomed", 0, 0, 50, 50, 2);
    auto child = Make(doomed.get(), "orphan", 0, 0, 10, 10, 3);
    EventLog::Current().answers["doomed"] = {MouseMove};
    Send(MouseMove, 30, 30);
    doomed->SetFocus();
    SetCaptureWindow(doomed.get());
    doomed->LockFocus();
    EnableTickEvents(doomed.get());
    ASSERT_EQ(GetHoverWindow(), doomed.get());
    LogCapture log;
    MWin* orphan = child.release(); // a child that outlives its parent
    MWin* raw = doomed.get();
    doomed.reset();
    EXPECT_EQ(screen->ChildCount(), 0);
    EXPECT_EQ(GetFocusWindow(), nullptr);
    EXPECT_EQ(GetCaptureWindow(), nullptr);
    EXPECT_EQ(GetFocusLockHolder(), nullptr);
    EXPECT_EQ(screen->GetLockMarks() & wlock::FocusLock, 0u);
    EXPECT_EQ(GetHoverWindow(), nullptr);
    EXPECT_FALSE(IsTickListed(raw));
    EXPECT_TRUE(log.Contains("Not all child windows deleted for window ID: 2, pos 0, 0, size 50, 50."));
    EXPECT_TRUE(log.Contains("Child orphan with ID: 3"));
    // The child no longer points at freed memory; routing walks the tree without touching it.
    EXPECT_EQ(orphan->GetParent(), nullptr);
    EXPECT_EQ(orphan->GetOwner(), nullptr);
    Send(MouseMove, 6, 6);
    EXPECT_NE(GetHoverWindow(), orphan);
    delete orphan;
}

TEST_F(EventRoutingTest, TicksReachVisibleListedWindowsOnceEach) {
    auto shown = Make(screen.get(), "shown", 0, 0, 10, 10, 2);
    auto hidden = Make(screen.get(), "hidden", 0, 0, 10, 10, 3);
    hidden->Hide(0);
    EnableTickEvents(shown.get());
    EnableTickEvents(shown.get());
    EnableTickEvents(hidden.get());
    TickWindows(0.0166f);
    auto ticks = EventLog::Current().Sequence({TimerTick});
    EXPECT_EQ(ticks, std::vector<std::string>{"shown:8042"});
    EXPECT_EQ(EventLog::Current().events.back().p1, 16u);
    DisableTickEvents(shown.get());
    DisableTickEvents(hidden.get());
    EXPECT_FALSE(IsTickListed(shown.get()));
}

// A tick handler that changes the tick list: it used to wait for the flag its own tick held.
int32_t SelfRemovingTick(MWin* window, uint32_t code, EventParam, EventParam) {
    if (EventKind(code) == TimerTick) {
        EventLog::Current().events.push_back({window->GetName(), TimerTick, 0, 0, 0});
        DisableTickEvents(window);
    }
    return 0;
}

TEST_F(EventRoutingTest, TickHandlerMayLeaveTheListWithoutSkippingOthers) {
    auto a = Make(screen.get(), "a", 0, 0, 10, 10, 2);
    auto b = Make(screen.get(), "b", 0, 0, 10, 10, 3);
    auto c = Make(screen.get(), "c", 0, 0, 10, 10, 4);
    a->SetEventCallback(&SelfRemovingTick);
    b->SetEventCallback(&SelfRemovingTick);
    for (MWin* w : {a.get(), b.get(), c.get()}) {
        EnableTickEvents(w);
    }
    TickWindows(0.01f);
    EXPECT_EQ(EventLog::Current().Sequence({TimerTick}), (std::vector<std::string>{"a:8042", "b:8042", "c:8042"}));
    EXPECT_FALSE(IsTickListed(a.get()));
    EXPECT_TRUE(IsTickListed(c.get()));
}

TEST_F(EventRoutingTest, AnotherThreadWaitsForTheTickToFinish) {
    std::atomic<bool> inside{false}, release{false};
    static std::atomic<bool>* insidePtr;
    static std::atomic<bool>* releasePtr;
    insidePtr = &inside;
    releasePtr = &release;
    auto slow = Make(screen.get(), "slow", 0, 0, 10, 10, 2);
    slow->SetEventCallback([](MWin*, uint32_t code, EventParam, EventParam) -> int32_t {
        if (EventKind(code) == TimerTick) {
            insidePtr->store(true);
            while (!releasePtr->load()) {
                std::this_thread::yield();
            }
        }
        return 0;
    });
    auto late = Make(screen.get(), "late", 0, 0, 10, 10, 3);
    EnableTickEvents(slow.get());
    std::thread ticker([] { TickWindows(0.02f); });
    while (!inside.load()) {
        std::this_thread::yield();
    }
    std::atomic<bool> added{false};
    std::thread adder([&] {
        EnableTickEvents(late.get());
        added.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(added.load());
    release.store(true);
    ticker.join();
    adder.join();
    EXPECT_TRUE(IsTickListed(late.get()));
    DisableTickEvents(slow.get());
    DisableTickEvents(late.get());
}

} // namespace
