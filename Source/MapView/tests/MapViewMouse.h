// The mouse of the map view tests as a player uses it: the screen input gestures at map points,
// through the input translator over the root window the test gives (its own, when the view is not
// on the desktop), and on a panel's buttons.
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/MWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include "Rendra/Camera.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace mapviewtest {

class MapViewMouse {
public:
    explicit MapViewMouse(MWin* root) : m_root(root) {}

    void LeftClick(int32_t x, int32_t y) { ClickAt(x, y, m_root); }
    void RightClick(int32_t x, int32_t y) { RightClickAt(x, y, m_root); }
    void DoubleClick(int32_t x, int32_t y) { DoubleClickAt(x, y, m_root); }
    void MoveTo(int32_t x, int32_t y) { MoveMouseTo(x, y, m_root); }
    // A left click at the middle of a window on the desktop (a panel's button), or of a screen's
    // control by name; false, with a test failure, when a player could not click it there.
    bool LeftClickOn(MWin& window) { return ClickWindow(window); }
    bool LeftClickOn(classEditFieldWin& screen, const char* control) { return ClickControl(screen, control); }

private:
    MWin* m_root;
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
