/*
 * Turns mouse and key input into zoom, orbit, pan and target calls on a borrowed camera. OnPress
 * records the cursor point, and each OnDrag measures from that point and then moves it on, so a
 * drag without a press starts from an old position. Dragging, double clicks and TileAt share
 * GroundPoint to get from the screen to the map. The zoom, drag, double click and view-moving
 * calls end by running the changed hook, even when no camera is set; setup, angle reset and press
 * do not.
 */
#include "MapCameraController.h"

#include "Rendra/Camera.h"

#include <algorithm>
#include <cmath>

void CMapCameraController::Changed() {
    if (m_changed) {
        m_changed();
    }
}

void CMapCameraController::SetupCamera(int32_t width, int32_t height) {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->SetYUp(true);
    m_camera->SetFieldOfView(kFieldOfView);
    gfx::Viewport viewport;
    viewport.x = 0;
    viewport.y = 0;
    // A client area of zero or negative size, as while a window is minimised, counts as one pixel,
    // so the viewport keeps a usable aspect.
    viewport.width = static_cast<uint32_t>(width > 0 ? width : 1);
    viewport.height = static_cast<uint32_t>(height > 0 ? height : 1);
    viewport.minZ = kNearDistance;
    viewport.maxZ = kFarDistance;
    m_camera->SetViewport(viewport);
    m_camera->SetDistanceLimits(kMinDistance, kMaxDistance);
    m_camera->SetSmoothing(true, kSmoothingSeconds);
    // The limits run from 45 to 90 degrees, so the straight-down view of ResetAngles sits exactly
    // on the upper one.
    m_camera->SetPitchLimits(kMinPitch, kMaxPitch);
}

void CMapCameraController::ResetAngles() {
    if (m_camera != nullptr) {
        m_camera->SetTopView();
    }
}

void CMapCameraController::OnKeyDown(int32_t keyCode) {
    int32_t step = 0;
    // Tests that all bits of the mask are set, not that the codes are equal. A code such as 0xBF
    // holds the bits of both keys and counts as plus, because plus is tested first.
    if ((keyCode & kPlusKey) == kPlusKey) {
        step = 120;
    } else if ((keyCode & kMinusKey) == kMinusKey) {
        step = -120;
    }
    if (m_camera != nullptr && step != 0) {
        // Plus gives 120 x -2 = -240, the same zoom as a wheel delta of 120 without Shift.
        m_camera->AddZoom(static_cast<float>(step) * -2.0f, false);
    }
    Changed();
}

void CMapCameraController::OnWheel(int32_t delta, bool shift) {
    if (m_camera != nullptr) {
        m_camera->AddZoom(static_cast<float>(delta) * (shift ? -0.5f : -2.0f), false);
    }
    Changed();
}

void CMapCameraController::OnPress(int32_t x, int32_t y) {
    m_lastX = x;
    m_lastY = y;
}

void CMapCameraController::OnDrag(int32_t x, int32_t y, bool ctrl, bool middle, int32_t clientHeight) {
    if (m_camera != nullptr) {
        if (ctrl || middle) {
            // Moving 50 pixels turns the view by 0.5 radians, about 29 degrees.
            const float pitch = static_cast<float>(y - m_lastY) * kRotateStep;
            float yaw = static_cast<float>(x - m_lastX) * kRotateStep;
            if (y > clientHeight / 2) {
                yaw = -yaw;
            }
            m_camera->AddOrbit(pitch, yaw, false);
        } else {
            // Both points are picked with the camera as it stands now. If the grabbed ground was
            // at x 500 and the cursor is now over 530, the pan is -30, which brings 500 back under
            // the cursor. When either pick misses the ground, nothing pans.
            gfx::Vec2 before, now;
            if (GroundPoint(m_lastX, m_lastY, &before) && GroundPoint(x, y, &now)) {
                m_camera->AddPan(gfx::Vec2(before.x - now.x, before.y - now.y), false);
            }
        }
    }
    Changed();
    // Moves on even when nothing was panned or there is no camera, so the next step covers just
    // its own distance.
    m_lastX = x;
    m_lastY = y;
}

void CMapCameraController::OnDoubleClick(int32_t x, int32_t y) {
    gfx::Vec2 ground;
    if (m_camera != nullptr && GroundPoint(x, y, &ground)) {
        m_camera->SetTarget(ground);
    }
    Changed();
}

void CMapCameraController::CenterOnTile(int32_t tileX, int32_t tileY) {
    if (m_camera != nullptr) {
        gfx::Vec3 at;
        m_camera->GetLookAtPoint(&at);
        // The half tile leads to the centre: tile 4 gives 450. AddPan takes a difference, hence
        // the subtraction of the current look-at point.
        const float x = (static_cast<float>(tileX) + 0.5f) * kMapTileSize;
        const float z = (static_cast<float>(tileY) + 0.5f) * kMapTileSize;
        m_camera->AddPan(gfx::Vec2(x - at.x, z - at.z), false);
    }
    Changed();
}

void CMapCameraController::ShowWholeMap(int32_t tileColumns, int32_t tileRows) {
    if (m_camera != nullptr) {
        const float width = static_cast<float>(std::max(tileColumns, 1)) * kMapTileSize;
        const float height = static_cast<float>(std::max(tileRows, 1)) * kMapTileSize;
        const float aspect = m_camera->GetAspect() > 0.0f ? m_camera->GetAspect() : 1.0f;
        // The field of view is the vertical one; the width fits when half of it over the aspect does.
        const float halfView = std::tan(kFieldOfView * 0.5f);
        // For 45 by 45 tiles at aspect 1.5, the half height is 2250 and the half width over the
        // aspect 1500. The larger one over tan(22.5 degrees) is about 5432, and the margin makes
        // it about 5975.
        const float distance = std::max(height * 0.5f, width * 0.5f / aspect) / halfView * kWholeMapMargin;
        m_camera->SetDistance(std::clamp(distance, kMinDistance, kMaxDistance), true);
    }
    Changed();
}

bool CMapCameraController::GroundPoint(int32_t x, int32_t y, gfx::Vec2* out) const {
    *out = gfx::Vec2(0, 0);
    if (m_camera == nullptr) {
        return false;
    }
    return gfx::Succeeded(m_camera->PickGround(x, y, out));
}

void CMapCameraController::TileAt(int32_t x, int32_t y, int32_t* tileX, int32_t* tileY) const {
    gfx::Vec2 ground;
    // The result is ignored: without a camera the point is (0, 0), so the answer is tile 0, 0.
    // Callers that must tell this from a real hit need GroundPoint.
    GroundPoint(x, y, &ground);
    *tileX = static_cast<int32_t>(ground.x * 0.01f);
    *tileY = static_cast<int32_t>(ground.y * 0.01f);
}
