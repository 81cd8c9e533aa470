// The camera panel of a screen's model view, used as a player uses it: its buttons clicked through
// the window library's input, and the view's camera seen to move.
#pragma once

#include "MapView/CameraControlWnd.h"
#include "Rendra/Camera.h"
#include "Window/EditFieldWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <gtest/gtest.h>

#include <cmath>

// A turn to the left, the look from above and a zoom, each clicked on the screen's camera panel
// (the layout control named panelName), leave the camera elsewhere once it has settled.
inline void ExpectCameraPanelMovesTheView(const classEditFieldWin& screen, const char* panelName, ICamera& camera) {
    auto* panel = dynamic_cast<CCameraControlWnd*>(FindControl(screen, panelName));
    ASSERT_NE(panel, nullptr) << "no camera panel " << panelName;
    struct Pose {
        float yaw, pitch, distance;
    };
    auto settled = [&camera] {
        for (int step = 0; step < 60; ++step) {
            camera.Update(0.1f);
        }
        return Pose{camera.GetYaw(), camera.GetPitch(), camera.GetDistance()};
    };
    for (const char* button : {"Camera_Rotate_Left", "Camera_Rotate_Side", "Camera_Zoom_In"}) {
        const Pose before = settled();
        ASSERT_TRUE(ClickControl(*panel, button)) << button;
        const Pose after = settled();
        const float moved = std::fabs(after.yaw - before.yaw) + std::fabs(after.pitch - before.pitch) +
                            std::fabs(after.distance - before.distance);
        EXPECT_GT(moved, 1e-3f) << button << " left the view as it was";
    }
}
