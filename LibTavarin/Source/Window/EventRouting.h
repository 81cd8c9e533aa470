// How events find their windows: mouse capture, the focus lock, hover tracking, the deepest window
// under the point with bubbling to the parents, broadcasts, the keyboard focus and the list of
// windows that receive timer ticks. All of it runs on the main thread; the tick list may also be
// changed from other threads.
#pragma once

#include "Window/MWin.h"

// Routes an event from a target (the desktop root, for input); non-zero when a handler took it.
int32_t DispatchWindowEvent(MWin* target, uint32_t code, EventParam p1, EventParam p2);

MWin* GetCaptureWindow();
// Returns the previous capture window.
MWin* SetCaptureWindow(MWin* window);
// 1 when a capture window was set.
int32_t ReleaseCaptureWindow();
MWin* GetFocusWindow();
MWin* GetFocusLockHolder();
MWin* GetHoverWindow();

// Passes a control's events to the window its event binding names (the binding record's first
// field is that window).
int32_t EventRelay(MWin* window, uint32_t code, EventParam p1, EventParam p2);

// The tick list. Adding a listed window, or removing one that is not listed, changes nothing.
// Another thread waits while ticks are delivered; a tick handler may change the list itself.
void EnableTickEvents(MWin* window);
void DisableTickEvents(MWin* window);
bool IsTickListed(const MWin* window);
// Sends every listed window that is not hidden in the tree a tick with the elapsed milliseconds.
void TickWindows(float seconds);

// Drops every reference the routing holds to a window that is being destroyed.
void ForgetWindowInRouting(MWin* window);
// Clears capture, focus, lock, hover and the tick list (between tests, at shutdown).
void ResetEventRouting();
