// Event routing, focus, focus lock, capture and timer ticks.
#include "Window/EventRouting.h"

#include "Foundation/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The routing state is shared by all windows and owns none of them. A window has to pass through
// ForgetWindowInRouting before it goes away, or these pointers dangle.
MWin* g_capture = nullptr;
MWin* g_focus = nullptr;
MWin* g_lockHolder = nullptr;
MWin* g_hover = nullptr;

// The tick list and its busy flag. The flag is atomic so that another thread sees it; the thread
// that set it is remembered so that a tick handler on that thread can change the list without
// waiting for itself.
struct TickList {
    std::vector<MWin*> windows;
    std::atomic<bool> busy{false};
    std::atomic<std::thread::id> owner{};
    // Index of the window being ticked while ticks are delivered; removals at or before it move it
    // back so that no window is skipped.
    size_t cursor = 0;
    // True only while TickWindows walks the list. Outside a tick the cursor means nothing, and
    // removals leave it alone.
    bool ticking = false;
};

TickList& Ticks() {
    // Allocated once and never freed, so a window destroyed as late as program exit can still take
    // itself off the list.
    static TickList* list = new TickList();
    return *list;
}

constexpr auto kTickWait = std::chrono::milliseconds(100);

// Takes the busy flag, waiting in 100 ms sleeps while another thread holds it; false when the
// calling thread holds it already (inside a tick).
bool AcquireTicks(TickList& t) {
    // Only the calling thread can have stored its own ID, so a match proves that it holds the
    // flag. The false result must reach the caller, who then skips ReleaseTicks; releasing in the
    // middle of a tick would open the list to other threads.
    if (t.busy.load() && t.owner.load() == std::this_thread::get_id()) {
        return false;
    }
    bool expected = false;
    while (!t.busy.compare_exchange_weak(expected, true)) {
        // A failed exchange writes the value it found, true, into expected. Without the reset the
        // next try would succeed against a flag another thread still holds.
        expected = false;
        std::this_thread::sleep_for(kTickWait);
    }
    t.owner.store(std::this_thread::get_id());
    return true;
}

void ReleaseTicks(TickList& t) {
    // The owner is cleared while the flag is still held. In the reverse order this store could
    // wipe out the ID of a thread that took the flag in between.
    t.owner.store(std::thread::id());
    t.busy.store(false);
}

void RemoveFromTicks(TickList& t, MWin* window) {
    auto it = std::find(t.windows.begin(), t.windows.end(), window);
    if (it == t.windows.end()) {
        return;
    }
    auto index = static_cast<size_t>(it - t.windows.begin());
    t.windows.erase(it);
    // With windows A, B, C and B being ticked at cursor 1, removing B or A sets the cursor to 0
    // and the loop's increment leads to C. Removing C leaves the cursor alone.
    if (t.ticking && index <= t.cursor) {
        --t.cursor; // wraps below 0 before the loop's increment brings it back
    }
}

// The local point of a window: the event's point minus the offsets of the window and its ancestors.
EventParam LocalPoint(MWin* w, EventParam point) {
    int16_t x = 0, y = 0;
    w->ScreenToClient(PointX(point), PointY(point), &x, &y);
    return MakePointParam(x, y);
}

} // namespace

// Access to the window's protected routing fields.
class EventRoutingAccess {
public:
    static WindowBounds* Bounds(MWin* w) { return &w->m_bounds; }
    static void MarkLock(MWin* w, bool set) { w->MarkLockOnAncestors(set); }
};

MWin* GetCaptureWindow() {
    return g_capture;
}

MWin* SetCaptureWindow(MWin* window) {
    return std::exchange(g_capture, window);
}

int32_t ReleaseCaptureWindow() {
    return std::exchange(g_capture, nullptr) != nullptr ? 1 : 0;
}

MWin* GetFocusWindow() {
    return g_focus;
}

MWin* GetFocusLockHolder() {
    return g_lockHolder;
}

MWin* GetHoverWindow() {
    return g_hover;
}

// Routes one event in a fixed order: the capture window, the focus lock, the target's children,
// then the target itself. The first two concern only events with a screen position. A nonzero
// result means that some window handled the event.
int32_t DispatchWindowEvent(MWin* target, uint32_t code, EventParam p1, EventParam p2) {
    if (target == nullptr) {
        return 0;
    }
    uint32_t kind = EventKind(code);
    bool positional = IsPositionalKind(kind);
    // Windows are found, and their local points worked out, from the point on the screen even when
    // the focus lock makes the event's own point relative to its holder.
    const EventParam screenPoint = p2;
    if (positional) {
        if (g_capture != nullptr) {
            if (g_capture->IsHiddenInTree()) {
                _AssertMsg(__FILE__, static_cast<uint32_t>(__LINE__));
            }
            // The capture window takes the event wherever the pointer is, and its answer is final:
            // even a 0 is returned without asking another window.
            return g_capture->FireEvent(code, p1, LocalPoint(g_capture, p2));
        }
        // The lock is applied only where an event enters at a parentless window. Inside the
        // holder, the event is readdressed to it with its ID, its bounds in p1 and a local point.
        if (g_lockHolder != nullptr && target->GetParent() == nullptr) {
            MWin* holder = g_lockHolder;
            if (holder->HitTest(PointX(p2), PointY(p2))) {
                p2 = LocalPoint(holder, p2);
                code = EventCode(kind, holder->GetId());
                p1 = reinterpret_cast<EventParam>(EventRoutingAccess::Bounds(holder));
                target = holder;
            } else {
                // A press or move outside the holder ends the lock. The holder hears of it while
                // it still has the lock, and the event then goes on to its original target.
                holder->FireEvent(EventCode(wevent::FocusLockEnded), p1, p2);
                holder->UnlockFocus();
            }
        }
    }
    if (target->GetFlags() & wflag::Hidden) {
        return 0;
    }
    int32_t result = 0;
    if (target->ChildCount() > 0) {
        if (positional) {
            // Starts at the window under the pointer and climbs through its parents until one
            // answers. Each gets the point in its own coordinates, worked out anew from the screen
            // point.
            MWin* w = target->WindowAtPoint(PointX(screenPoint), PointY(screenPoint));
            MWin* hover = g_hover;
            bool hoverAnswered = false;
            const bool move = kind == wevent::MouseMove;
            while (w != nullptr) {
                EventParam local = LocalPoint(w, screenPoint);
                if (move && w != hover) {
                    if (hover != nullptr) {
                        hover->FireEvent(EventCode(wevent::MouseLeave),
                                         reinterpret_cast<EventParam>(EventRoutingAccess::Bounds(hover)), 0);
                    }
                    result = w->FireEvent(EventCode(wevent::MouseEnter), p1, local);
                }
                // Hover is offered on the way up only until one window answers; if none does, the
                // root window gets it after the loop.
                if (move && !hoverAnswered) {
                    hoverAnswered = w->FireEvent(EventCode(wevent::Hover), p1, local) != 0;
                }
                if (result != 0) {
                    break;
                }
                // A mouse-transparent window is passed over for the event itself, though it still
                // takes part in enter, leave and hover.
                if ((w->GetFlags() & wflag::MouseTransparent) == 0) {
                    result = w->FireEvent(EventCode(kind), p1, local);
                    if (result != 0) {
                        break;
                    }
                }
                w = w->GetParent();
            }
            // The window that stopped the climb becomes the hover window, or none when the parents
            // ran out. The next move over that window then brings no new MouseEnter.
            g_hover = w;
            if (move && !hoverAnswered) {
                if (MWin* root = MWin::GetRoot()) {
                    root->FireEvent(EventCode(wevent::Hover), p1, p2);
                }
            }
        } else {
            // Events without a position go to the target first, and its children are asked only
            // when it answers 0.
            result = target->FireEvent(code, p1, p2);
            if (result == 0) {
                result = target->BroadcastEvent(code, p1, p2);
            }
            if (kind == wevent::MouseLeave) {
                EventParam bounds = reinterpret_cast<EventParam>(EventRoutingAccess::Bounds(target));
                // Direct children learn of the leave whatever the answer was, with the target's
                // bounds in p1 and not their own.
                for (int i = 0;; ++i) {
                    MWin* child = target->GetChildLocked(i);
                    if (child == nullptr) {
                        break;
                    }
                    child->FireEvent(EventCode(wevent::MouseLeave), bounds, 0);
                }
            }
        }
        if (result != 0) {
            return result;
        }
    }
    if (kind == wevent::Wheel && target->AcceptsMouseWheel() == 0) {
        return result;
    }
    return target->FireEvent(code, p1, p2);
}

int32_t MWin::FireEvent(uint32_t code, EventParam p1, EventParam p2) {
    // The low 16 bits of the code are replaced by this window's ID: 0x802D0000 sent to window 0x12
    // arrives as 0x802D0012. A window without a callback hands the event to its parent with the
    // code unchanged, one level up and no further.
    if (m_callback != nullptr) {
        return m_callback(this, (code & 0xFFFF0000u) | m_id, p1, p2);
    }
    if (m_parent != nullptr && m_parent->m_callback != nullptr) {
        return m_parent->m_callback(m_parent, code, p1, p2);
    }
    return 0;
}

int32_t MWin::NotifyParent(uint32_t code, EventParam p1, EventParam p2) {
    if (m_parent == nullptr || m_parent->m_callback == nullptr) {
        return 0;
    }
    return m_parent->m_callback(m_parent, code, p1, p2);
}

// Like NotifyParent, but to the owner, which is a separate link from the parent. A missing owner
// or callback gives 0, the same as an unhandled event.
int32_t MWin::NotifyOwner(uint32_t code, EventParam p1, EventParam p2) {
    if (m_owner == nullptr || m_owner->m_callback == nullptr) {
        return 0;
    }
    return m_owner->m_callback(m_owner, code, p1, p2);
}

// Asks the deepest windows first, from the last child to the first, and this window after all its
// children. The first nonzero answer ends the search, and hidden children are skipped along with
// everything below them.
int32_t MWin::BroadcastEvent(uint32_t code, EventParam p1, EventParam p2) {
    for (int i = ChildCount() - 1; i >= 0; --i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr || child->IsHiddenInTree()) {
            continue;
        }
        if (int32_t r = child->BroadcastEvent(code, p1, p2)) {
            return r;
        }
    }
    return FireEvent(code, p1, p2);
}

MWin* MWin::SetFocus() {
    // A window that refuses the focus leaves the present holder undisturbed. Either way the result
    // is the window that had the focus when the call was made.
    if (g_focus == this || (m_flags & wflag::RefusesFocus)) {
        return g_focus;
    }
    MWin* previous = g_focus;
    KillFocus();
    g_focus = this;
    if (m_callback != nullptr) {
        // During this callback GetFocusWindow already returns the new window, but its HasFocus
        // flag is set only afterwards.
        m_callback(this, EventCode(wevent::FocusGained, m_id), 0, 0);
    }
    m_flags |= wflag::HasFocus;
    OnStateChanged();
    return previous;
}

// Takes the focus from whichever window has it, not necessarily the one it is called on. That
// window is still the focus window while it handles FocusLost.
void MWin::KillFocus() {
    MWin* focus = g_focus;
    if (focus == nullptr) {
        return;
    }
    if (focus->m_callback != nullptr) {
        focus->m_callback(focus, EventCode(wevent::FocusLost, focus->m_id), 0, 0);
    }
    focus->m_flags &= ~wflag::HasFocus;
    focus->OnStateChanged();
    g_focus = nullptr;
}

void MWin::RestoreFocus() {
    // The walk does not stop at the first marked window. If several accept the focus, each takes
    // it from the one before, and the last one visited keeps it.
    if (m_focusFlags & 1) {
        SetFocus();
    }
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        child->RestoreFocus();
    }
}

void MWin::KillFocusInTree() {
    // The flag test confines the effect to this subtree, since KillFocus alone would strike a
    // window anywhere.
    if (m_flags & wflag::HasFocus) {
        KillFocus();
    }
    for (int i = 0;; ++i) {
        MWin* child = GetChildLocked(i);
        if (child == nullptr) {
            break;
        }
        child->KillFocusInTree();
    }
}

// A null result has two meanings: the window is hidden and the lock was refused, or nobody held
// the lock before. A previous holder is released without a FocusLockEnded event.
MWin* MWin::LockFocus() {
    if (m_flags & wflag::Hidden) {
        DebugError("Unable to lock focus for hidden windows.");
        return nullptr;
    }
    MWin* previous = g_lockHolder;
    if (previous != nullptr) {
        previous->UnlockFocus();
    }
    g_lockHolder = this;
    MarkLockOnAncestors(true);
    return previous;
}

void MWin::UnlockFocus() {
    if (g_lockHolder != this) {
        return;
    }
    g_lockHolder = nullptr;
    MarkLockOnAncestors(false);
}

MWin* MWin::FindFocusLockHolder() {
    for (int i = ChildCount() - 1; i >= 0; --i) {
        MWin* child = GetChildLocked(i);
        // Marks are set along the ancestors, so only marked branches are searched, and a marked
        // window with no marked child is taken as the holder.
        if (child != nullptr && (child->m_lockMarks & wlock::FocusLock)) {
            if (MWin* found = child->FindFocusLockHolder()) {
                return found;
            }
        }
    }
    return (m_lockMarks & wlock::FocusLock) ? this : nullptr;
}

void MWin::NavigateFocus(int32_t direction) {
    if (direction < 0 || direction > 4 || m_parent == nullptr) {
        return;
    }
    MWin* scope = m_parent;
    // Level 0 searches below the parent, level 1 below the grandparent, and so on; the climb stops
    // early at the topmost window.
    for (int32_t level = 0; level < m_navigationLevels && scope->m_parent != nullptr; ++level) {
        scope = scope->m_parent;
    }
    MWin* next = scope->FindById(m_neighbours[direction]);
    if (next != nullptr && (next->m_focusFlags & 2) && !next->IsHiddenInTree()) {
        next->SetFocus();
    }
}

int32_t EventRelay(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    if (window == nullptr || window->GetEventBinding() == nullptr) {
        return 0;
    }
    // The binding holds the address of a window pointer, read afresh for each event. Changing that
    // pointer redirects the relay without a new binding, and the pointer variable must outlive it.
    MWin* to = *static_cast<MWin**>(window->GetEventBinding());
    if (to == nullptr || to->GetEventCallback() == nullptr) {
        return 0;
    }
    return to->GetEventCallback()(to, code, p1, p2);
}

void EnableTickEvents(MWin* window) {
    if (window == nullptr) {
        return;
    }
    TickList& t = Ticks();
    bool acquired = AcquireTicks(t);
    // A window is listed once, so enabling it twice still gives one tick event. One added by a
    // tick handler goes to the end and is reached in the same round.
    if (std::find(t.windows.begin(), t.windows.end(), window) == t.windows.end()) {
        t.windows.push_back(window);
    }
    if (acquired) {
        ReleaseTicks(t);
    }
}

// While another thread delivers ticks this waits for the round to end, so that thread is not
// inside the window's handler when the call returns. A window that is not listed is no error.
void DisableTickEvents(MWin* window) {
    TickList& t = Ticks();
    bool acquired = AcquireTicks(t);
    RemoveFromTicks(t, window);
    if (acquired) {
        ReleaseTicks(t);
    }
}

bool IsTickListed(const MWin* window) {
    TickList& t = Ticks();
    bool acquired = AcquireTicks(t);
    bool listed = std::find(t.windows.begin(), t.windows.end(), window) != t.windows.end();
    if (acquired) {
        ReleaseTicks(t);
    }
    return listed;
}

void TickWindows(float seconds) {
    TickList& t = Ticks();
    bool expected = false;
    // A tick that finds the list busy is dropped.
    if (!t.busy.compare_exchange_strong(expected, true)) {
        return;
    }
    t.owner.store(std::this_thread::get_id());
    // Fractions of a millisecond are dropped: 0.0167 seconds arrive as 16.
    auto ms = static_cast<EventParam>(static_cast<uint32_t>(static_cast<int32_t>(seconds * 1000.0f)));
    t.ticking = true;
    // The size is read again at each step and windows are reached by index, because handlers may
    // add or remove entries, which would invalidate iterators.
    for (t.cursor = 0; t.cursor < t.windows.size(); ++t.cursor) {
        MWin* w = t.windows[t.cursor];
        if (!w->IsHiddenInTree()) {
            w->FireEvent(EventCode(wevent::TimerTick), ms, 0);
        }
    }
    t.ticking = false;
    ReleaseTicks(t);
}

void ForgetWindowInRouting(MWin* window) {
    // The lock goes through UnlockFocus because the marks on the ancestors must be cleared too, so
    // the window must still be linked to its parents here. Focus, capture and hover are dropped
    // without any event to the window.
    if (g_lockHolder == window) {
        window->UnlockFocus();
    }
    if (g_focus == window) {
        g_focus = nullptr;
    }
    if (g_capture == window) {
        g_capture = nullptr;
    }
    if (g_hover == window) {
        g_hover = nullptr;
    }
    DisableTickEvents(window);
}

void ResetEventRouting() {
    if (g_lockHolder != nullptr) {
        g_lockHolder->UnlockFocus();
    }
    g_capture = g_focus = g_lockHolder = g_hover = nullptr;
    TickList& t = Ticks();
    bool acquired = AcquireTicks(t);
    // Called from inside a tick handler, this also ends the running round, since the cursor is
    // then past the end of the empty list.
    t.windows.clear();
    if (acquired) {
        ReleaseTicks(t);
    }
}
