// Dials.
#include "Window/DialWin.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/PieChartWin.h"
#include "Window/StaticStringWin.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a needle and turns it to follow the mouse. Create lays out four vertices in screen
// coordinates, pointing straight up, and SetAngleRadians rotates that untouched set into the one
// Render draws. Mouse events arrive in OnWindowEvent, which gets an angle through
// SetAngleFromPoint, holds the focus lock during a drag and tells the parent through Changed. The
// angle is kept in degrees, 0 being up and growing clockwise. Render, SetColor and
// SetAngleFromPoint run Create first if it has not run yet.
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kCentreDeadZone = 0.0001f;
constexpr float kNeedleHalfWidth = 0.1f;
constexpr float kNeedleTail = 0.33333334f;
constexpr uint32_t kNeedleColor = 0xFF000000u;

} // namespace

DialWin::DialWin(MWin* parent) : MWin(parent) {
    m_callback = &DialWin::OnWindowEvent;
    m_acceptsWheel = 1;
}

int32_t DialWin::Create() {
    const WindowRect& r = GetScreenRect();
    m_radius = static_cast<float>(std::min(r.right - r.left, r.bottom - r.top)) * 0.5f;
    m_centerX = static_cast<float>(r.left + r.right) * 0.5f;
    m_centerY = static_cast<float>(r.top + r.bottom) * 0.5f;
    const float cx = m_centerX, cy = m_centerY, radius = m_radius;
    m_built[0] = {cx - radius * kNeedleHalfWidth, cy, 0, 1.0f, kNeedleColor, 0, 0};
    m_built[1] = {cx, cy - radius, 0, 1.0f, kNeedleColor, 0, 0};
    m_built[2] = {cx + radius * kNeedleHalfWidth, cy, 0, 1.0f, kNeedleColor, 0, 0};
    m_built[3] = {cx, cy + radius * kNeedleTail, 0, 1.0f, kNeedleColor, 0, 0};
    std::copy(std::begin(m_built), std::end(m_built), std::begin(m_turned));
    m_created = 1;
    // An angle set before Create is held in m_angle, so the fresh needle is turned to it here.
    SetAngleDegrees(m_angle);
    return 1;
}

// Rotates from m_built each time, so rounding errors do not pile up over many turns. Screen y
// grows downward, which makes a positive angle clockwise: at 90 degrees the tip's offset (0, -r)
// becomes (r, 0), pointing right.
void DialWin::SetAngleRadians(float angle) {
    m_angle = angle * kDegreesPerRadian;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        const float dx = m_built[i].x - m_centerX, dy = m_built[i].y - m_centerY;
        m_turned[i] = m_built[i];
        m_turned[i].x = m_centerX + dx * c - dy * s;
        m_turned[i].y = m_centerY + dx * s + dy * c;
    }
}

void DialWin::SetAngleDegrees(float angle) {
    SetAngleRadians(angle * kRadiansPerDegree);
}

float DialWin::GetAngleRadians() const {
    return m_angle * kRadiansPerDegree;
}

// A step of -90 is stored as 270. Exactly 360 stays 360, which SetAngleFromPoint treats like 0 and
// does not snap.
void DialWin::SetSnapStep(float degrees) {
    while (degrees < 0.0f) {
        degrees += 360.0f;
    }
    while (degrees > 360.0f) {
        degrees -= 360.0f;
    }
    m_snap = degrees;
}

void DialWin::SetSnapStepRadians(float radians) {
    while (radians < 0.0f) {
        radians += kTwoPi;
    }
    while (radians > kTwoPi) {
        radians -= kTwoPi;
    }
    m_snap = radians * kDegreesPerRadian;
}

void DialWin::SetColor(uint32_t argb) {
    // Create writes kNeedleColor into the vertices, so it has to run before the new color goes in,
    // not later from Render.
    if (!m_created) {
        Create();
    }
    for (int i = 0; i < 4; ++i) {
        m_built[i].color = m_turned[i].color = argb;
    }
}

bool DialWin::SetAngleFromPoint(int32_t x, int32_t y) {
    if (!m_created) {
        Create();
    }
    const float dx = static_cast<float>(x) - m_radius, dy = static_cast<float>(y) - m_radius;
    // The centre gives no direction, so the angle stays as it was.
    if (std::fabs(dx) <= kCentreDeadZone && std::fabs(dy) <= kCentreDeadZone) {
        return false;
    }
    // Clockwise from straight up, in 0..2 pi.
    float angle = std::atan2(dy, dx);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
    // atan2 measures from the right, so a quarter turn is added to measure from the top. With a
    // radius of 50, the point (100, 0) gives -45, then 315, then 405 and finally 45 degrees.
    angle += kPi / 2.0f;
    if (angle > kTwoPi) {
        angle -= kTwoPi;
    }
    float degrees = angle * kDegreesPerRadian;
    // The lower bound also keeps the loop from running forever on a step of 0. With a step of 45,
    // 100 degrees snaps to 90, which is within 22.5 of it; a tie such as 67.5 goes to 45 because
    // the first match wins.
    if (m_snap > 0.0f && m_snap < 360.0f) {
        for (float m = 0.0f; m < 360.0f; m += m_snap) {
            if (std::fabs(degrees - m) <= m_snap * 0.5f) {
                degrees = m;
                break;
            }
        }
    }
    SetAngleDegrees(degrees);
    return true;
}

// Runs for user input, not from the angle setters, so a parent that sets the angle gets no event
// back.
void DialWin::Changed() {
    if (m_parent != nullptr) {
        m_parent->FireEvent(EventCode(wevent::DialTurned), 0, 0);
    }
}

int32_t DialWin::OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2) {
    auto* self = static_cast<DialWin*>(window);
    const uint32_t kind = EventKind(code);
    if (self->IsDisabled() && kind >= 0x8004 && kind <= 0x801E) {
        return 1;
    }
    const EventPoint at = MouseEventPoint(p1, p2);
    switch (kind) {
    case wevent::LeftDown:
        if (!self->SetAngleFromPoint(at.x, at.y)) {
            return 0;
        }
        // The former lock holder is remembered so that the release can hand the lock back.
        self->m_previousHolder = self->LockFocus();
        self->m_flags |= dialflag::Dragging;
        self->Changed();
        return 1;
    case wevent::MouseMove:
    case wevent::MouseMove + 1:
        if (GetFocusLockHolder() != self || (self->m_flags & dialflag::Dragging) == 0) {
            return 0;
        }
        if (!self->SetAngleFromPoint(at.x, at.y)) {
            return 0;
        }
        self->Changed();
        return 1;
    case wevent::LeftClick:
    case wevent::LeftUp:
    case wevent::LeftUp + 1: {
        MWin* previous = self->m_previousHolder;
        self->m_previousHolder = nullptr;
        self->UnlockFocus();
        if (previous != nullptr && previous != self && !previous->IsHiddenInTree()) {
            previous->LockFocus();
        }
        // Cleared before the point is tried, so a release on the exact centre still ends the drag.
        self->m_flags &= ~dialflag::Dragging;
        if (!self->SetAngleFromPoint(at.x, at.y)) {
            return 0;
        }
        self->Changed();
        return 1;
    }
    case wevent::RightClick:
    case wevent::RightUp:
    case wevent::RightDown:
        if (!self->m_mirror) {
            return 0;
        }
        // Mirrors left and right: 90 becomes 270.
        self->SetAngleDegrees(360.0f - self->m_angle);
        self->Changed();
        return 1;
    case wevent::Wheel: {
        const float notches = static_cast<float>(GetAppHooks()->GetWheelDelta()) / kWheelNotch;
        float turn = notches * self->m_snap;
        // Without a step the wheel turns one degree a notch; with a step of 15, two notches turn
        // 30.
        if (std::fabs(turn) <= 0.00001f) {
            turn = notches;
        }
        self->SetAngleDegrees(self->m_angle + turn);
        self->Changed();
        return 1;
    }
    case wevent::Hover:
        return PassControlNotice(self, wevent::Hover, p1, p2);
    default:
        return 0;
    }
}

gfx::Result DialWin::Render(gfx::Device* device, FontManager* fonts) {
    if (!m_created) {
        Create();
    }
    gfx::Result result = MWin::Render(device, fonts);
    if (IsHiddenInTree() || device == nullptr) {
        return result;
    }
    ChartDrawStates states(device);
    return device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, m_turned, sizeof(PainterVertex));
}
