// The mouse of the map view tests as a player uses it: SDL button events handed to the window
// library's input translator over the test's root window, as the shell hands on SDL input, so the
// presses, releases, clicks and double clicks reach the view (or a panel's button) through the
// real dispatch.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/InputTranslator.h"
#include "Window/MWin.h"

#include "Rendra/Camera.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace mapviewtest {

class MapViewMouse {
public:
    explicit MapViewMouse(MWin* root) : m_input(root) {}

    // A press and a release at one point; with double, a second press and release follow as SDL
    // reports a double click (the second press counts two clicks).
    void LeftClick(int32_t x, int32_t y) { Click(SDL_BUTTON_LEFT, x, y, 1); }
    void RightClick(int32_t x, int32_t y) { Click(SDL_BUTTON_RIGHT, x, y, 1); }
    // A left click at the middle of a window (a panel's button) where it shows on the screen.
    void LeftClickOn(MWin& window) {
        const WindowRect& at = window.GetScreenRect();
        LeftClick((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // The same on a screen's control by name; false when the screen has no such control or it is
    // disabled (a click on it would do nothing).
    bool LeftClickOn(classEditFieldWin& screen, const char* control) {
        MWin* button = screen.GetField(screen.GetObjId(control));
        if (button == nullptr || button->IsDisabled() != 0) {
            return false;
        }
        LeftClickOn(*button);
        return true;
    }
    void DoubleClick(int32_t x, int32_t y) {
        Click(SDL_BUTTON_LEFT, x, y, 1);
        Click(SDL_BUTTON_LEFT, x, y, 2);
    }

    void MoveTo(int32_t x, int32_t y) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        m_input.HandleEvent(move);
    }

private:
    void Click(uint8_t button, int32_t x, int32_t y, uint8_t clicks) {
        MoveTo(x, y);
        for (uint32_t type : {static_cast<uint32_t>(SDL_MOUSEBUTTONDOWN), static_cast<uint32_t>(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = clicks;
            e.button.x = x;
            e.button.y = y;
            m_input.HandleEvent(e);
        }
    }

    InputTranslator m_input;
};

// The camera over a map point (x, y), at once, from the distance the camera presets glide to
// unless told another.
inline void LookAtMapPoint(ICamera& camera, float mapX, float mapY, float distance = 1830.0f) {
    camera.SetSmoothing(false, 0.1f);
    camera.ClearPending();
    camera.SetDistance(distance, true);
    camera.SetTarget({mapX, mapY});
    camera.Update(0.0f);
}

// The screen point of a map point (x, y) on the ground, through the view's camera.
inline std::pair<int32_t, int32_t> ScreenPointOf(ICamera& camera, float mapX, float mapY) {
    gfx::Vec3 world{mapX, 0.0f, mapY};
    gfx::Vec2 screen{0.0f, 0.0f};
    camera.Project(&screen, &world);
    return {static_cast<int32_t>(std::lround(screen.x)), static_cast<int32_t>(std::lround(screen.y))};
}

} // namespace mapviewtest
