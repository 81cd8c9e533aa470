// The map editor's camera input: dragging pans the map under the cursor (left button) or turns the
// view (middle button, or left with Ctrl), the wheel and the plus and minus keys zoom, a double
// click centres on the ground point, and the view can glide to a tile. Works on the scene's orbit
// camera in ground-plane mode (ground points are (x, z) on y = 0; a tile is 100 units square). The
// window toolkit reaches it through plain calls, so it is tested without a window.
#pragma once

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <functional>

class ICamera;

inline constexpr float kMapTileSize = 100.0f;

class CMapCameraController {
public:
    static constexpr float kFieldOfView = 0.7853982f;
    static constexpr float kNearDistance = 1.0f;
    static constexpr float kFarDistance = 100000.0f;
    static constexpr float kMinDistance = 100.0f;
    static constexpr float kMaxDistance = 20000.0f;
    static constexpr float kMinPitch = 0.7853982f;
    static constexpr float kMaxPitch = 1.5707964f;
    static constexpr float kSmoothingSeconds = 0.09f;
    static constexpr float kRotateStep = 0.01f;
    // The share of the view the whole map leaves free around it.
    static constexpr float kWholeMapMargin = 1.1f;
    // The key codes of plus and minus on the main keyboard (and the masks that test them).
    static constexpr int32_t kPlusKey = 0xBB;
    static constexpr int32_t kMinusKey = 0xBD;

    // Not owned; null forgets it.
    void SetCamera(ICamera* camera) { m_camera = camera; }
    ICamera* GetCamera() const { return m_camera; }
    // Called after every input handled (also without a camera).
    void SetChangedHook(std::function<void()> hook) { m_changed = std::move(hook); }

    // Ground plane, angles reset, and the editor's view settings for a client area of that size.
    void SetupCamera(int32_t width, int32_t height);
    // Looks straight down with +z up the screen (pitch pi/2, yaw -pi/2), as the editor starts.
    void ResetAngles();

    // A key's code as the plus/minus masks see it: 120 steps closer or farther, times -2.
    void OnKeyDown(int32_t keyCode);
    // Wheel: delta x -0.5 with Shift, else x -2.
    void OnWheel(int32_t delta, bool shift);
    // A press (or the start of a drag): the point drags are measured from.
    void OnPress(int32_t x, int32_t y);
    // A drag step with the mouse captured: rotate with Ctrl or the middle button, else pan so that
    // the grabbed ground point stays under the cursor. The yaw turns the other way below the middle
    // of the client area.
    void OnDrag(int32_t x, int32_t y, bool ctrl, bool middle, int32_t clientHeight);
    // The ground point under the cursor becomes the target at once.
    void OnDoubleClick(int32_t x, int32_t y);
    // Glides the target to the tile's centre.
    void CenterOnTile(int32_t tileX, int32_t tileY);
    // Puts the camera at the distance (within its limits) from which the whole of a map that many
    // tiles across and down fits the view with a small margin, looking straight down.
    void ShowWholeMap(int32_t tileColumns, int32_t tileRows);

    // The ground point (x, z) under a client point; (0, 0) and false without a camera or a hit.
    bool GroundPoint(int32_t x, int32_t y, gfx::Vec2* out) const;
    // The tile under a client point (truncated toward zero).
    void TileAt(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) const;
    int32_t LastX() const { return m_lastX; }
    int32_t LastY() const { return m_lastY; }

private:
    void Changed();

    ICamera* m_camera = nullptr;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    std::function<void()> m_changed;
};
