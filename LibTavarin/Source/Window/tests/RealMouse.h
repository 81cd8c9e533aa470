// Mouse clicks a test sends the way the shell feeds SDL's mouse events: through the input
// translator into the window library's dispatch at a point on the screen, so whatever window is
// under that point takes them, as it would from a player.
#pragma once

#include "Window/InputTranslator.h"
#include "Window/MWin.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace realmouse {

inline SDL_Event MouseEventAt(uint32_t type, int32_t x, int32_t y, uint8_t button, uint8_t clicks) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Moves the mouse to the point and presses and releases the button there; with twice set, a
// second press and release follow as SDL reports a double click.
inline void ClickAt(int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT, bool twice = false) {
    InputTranslator input(GetDesktopWindow());
    input.HandleEvent(MouseEventAt(SDL_MOUSEMOTION, x, y, 0, 0));
    for (uint8_t clicks = 1; clicks <= (twice ? 2 : 1); ++clicks) {
        input.HandleEvent(MouseEventAt(SDL_MOUSEBUTTONDOWN, x, y, button, clicks));
        input.HandleEvent(MouseEventAt(SDL_MOUSEBUTTONUP, x, y, button, clicks));
    }
}

// Whether the window is the holder or lies inside it.
inline bool HoldsOrIs(const MWin* holder, const MWin* window) {
    for (const MWin* up = window; up != nullptr; up = up->GetParent()) {
        if (up == holder) {
            return holder != GetDesktopWindow();
        }
    }
    return false;
}

// Clicks a window at the middle of its place on the screen; fails when the window is missing,
// hidden, disabled or covered there by a window that is not inside it.
inline ::testing::AssertionResult ClickWindow(MWin* window, uint8_t button = SDL_BUTTON_LEFT, bool twice = false) {
    if (window == nullptr) {
        return ::testing::AssertionFailure() << "no such window";
    }
    if (window->IsHiddenInTree() != 0) {
        return ::testing::AssertionFailure() << window->GetName() << " is hidden";
    }
    if (window->IsDisabled() != 0) {
        return ::testing::AssertionFailure() << window->GetName() << " is disabled";
    }
    const WindowRect r = window->GetScreenRect();
    const int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The window under the point is the window, one inside it, or the one that holds it and hands
    // it the mouse (a list box takes the clicks of its rows).
    MWin* hit = GetDesktopWindow()->WindowAtPoint(x, y);
    if (!HoldsOrIs(window, hit) && !HoldsOrIs(hit, window)) {
        return ::testing::AssertionFailure() << window->GetName() << " is covered at (" << x << ", " << y << ") by "
                                             << (hit != nullptr ? hit->GetName() : std::string("nothing"));
    }
    ClickAt(x, y, button, twice);
    return ::testing::AssertionSuccess();
}

} // namespace realmouse
