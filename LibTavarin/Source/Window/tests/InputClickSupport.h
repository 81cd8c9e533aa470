// Clicks as a player makes them: the mouse events an SDL window reports, handed to an input
// translator over the desktop root, which routes them to the window under the pointer.
#pragma once

#include "Window/InputTranslator.h"
#include "Window/MWin.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>

#include <cstdint>

// A left click at a point of the screen: the pointer moves there, presses and releases.
inline void ClickAtThroughInput(int32_t x, int32_t y) {
    InputTranslator input(GetDesktopWindow());
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    input.HandleEvent(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    input.HandleEvent(event);
    event.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(event);
}

// A left click at the centre of a window (a control of a screen) as it lies on the screen.
inline void ClickThroughInput(MWin& window) {
    const WindowRect& rect = window.GetScreenRect();
    ClickAtThroughInput((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}
