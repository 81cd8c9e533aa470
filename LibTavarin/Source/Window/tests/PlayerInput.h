// A player's mouse on the screen's windows: SDL mouse events at a window's place, handed to the
// input translator, which sends them through the window library's dispatch as the program does
// with the events SDL delivers.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/InputTranslator.h"
#include "Window/MWin.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

// The window under the point is the target or lies inside it; a list's rows are not its child
// windows, so for a row the list under the point must find that row there.
inline bool PlayerInputReaches(MWin* target, int32_t x, int32_t y) {
    auto* row = dynamic_cast<CCustomListBoxEntry*>(target);
    for (MWin* w = GetDesktopWindow()->WindowAtPoint(x, y); w != nullptr; w = w->GetParent()) {
        if (w == target) {
            return true;
        }
        if (auto* list = dynamic_cast<CCustomListBox*>(w); list != nullptr && row != nullptr) {
            return list->EntryAtPoint(x, y) == row;
        }
    }
    return false;
}

// A left click at the centre of the window: the mouse moves there, is pressed and released. Fails
// when the window is missing, hidden, disabled or covered there by another window.
inline void PlayerClick(MWin* target) {
    ASSERT_NE(target, nullptr);
    const std::string name = target->GetName();
    ASSERT_EQ(target->IsHiddenInTree(), 0) << name << " is hidden";
    ASSERT_EQ(target->IsDisabled(), 0) << name << " is disabled";
    const WindowRect& r = target->GetScreenRect();
    const int32_t x = (r.left + r.right) / 2;
    const int32_t y = (r.top + r.bottom) / 2;
    MWin* hit = GetDesktopWindow()->WindowAtPoint(x, y);
    ASSERT_TRUE(PlayerInputReaches(target, x, y))
        << name << " is covered at (" << x << ", " << y << ") by " << (hit != nullptr ? hit->GetName() : "nothing");
    InputTranslator input(GetDesktopWindow());
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    input.HandleEvent(event);
    event = SDL_Event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        event.type = type;
        input.HandleEvent(event);
    }
}
