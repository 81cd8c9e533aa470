// The orbit camera: pending changes, smoothing, limits, view and projection, picking.
#include "Rendra/Camera.h"

#include "Platform/Gfx/GfxMath.h"

#include <cmath>

namespace {

// Runs a camera that circles a target on a ground plane, or looks freely from a given eye. The Add
// methods queue changes; Update moves them into the target, pitch, yaw and distance, applies the
// limits, then rebuilds the view through SetView and finally the projection. Projecting and
// picking read the matrices as they were last built, so a change that has not gone through Update
// does not show in them. The ground is z = 0 with up towards -z, or y = 0 when m_yUp is set, and
// picks and targets use the same two ground coordinates.
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

// The ground planes: z = 0 (facing -z) and y = 0.
constexpr gfx::Plane kGroundZ(0, 0, -1, 0);
constexpr gfx::Plane kGroundY(0, 1, 0, 0);

gfx::Vec3 Rotate(const gfx::Vec3& v, const gfx::Matrix& m) {
    gfx::Vec3 out;
    gfx::Vec3TransformCoord(&out, &v, &m);
    return out;
}

} // namespace

// The default pitch range runs from level with the ground, 0, to straight above the target, a
// quarter turn.
CCamera::CCamera() : m_fov(gfx::kPi / 4), m_minPitch(0), m_maxPitch(kHalfPi) {
    SetView(m_eye, m_lookAt, m_up);
    SetPerspective();
}

CCamera::~CCamera() = default;

// Derives everything that depends on the eye in one place. Update calls this with its own eye,
// look-at and up, so a view set directly lasts until the next Update.
void CCamera::SetView(const gfx::Vec3& eye, const gfx::Vec3& lookAt, const gfx::Vec3& up) {
    m_eye = eye;
    m_lookAt = lookAt;
    m_up = up;
    gfx::Vec3 direction = lookAt - eye;
    gfx::Vec3Normalize(&m_direction, &direction);
    gfx::Vec3Cross(&m_cross, &m_direction, &m_up);
    gfx::MatrixLookAtLH(&m_view, &m_eye, &m_lookAt, &m_up);
    if (gfx::MatrixInverse(&m_billboard, nullptr, &m_view) != nullptr) {
        // The inverse view holds the camera's axes and its position. Clearing the position row
        // leaves the pure rotation that turns a quad towards the camera wherever the quad stands.
        m_billboard(3, 0) = m_billboard(3, 1) = m_billboard(3, 2) = 0.0f;
    }
}

void CCamera::SetPerspective() {
    gfx::MatrixPerspectiveFovLH(&m_projection, m_fov, m_aspect, m_near, m_far);
}

gfx::Result CCamera::Project(gfx::Vec2* outScreen, const gfx::Vec3* world) {
    if (outScreen == nullptr || world == nullptr) {
        return gfx::kPointer;
    }
    gfx::Vec3 screen;
    // The screen point also has a depth, which is dropped here; Unproject therefore needs one from
    // its caller.
    gfx::Vec3Project(&screen, world, &m_viewport, &m_projection, &m_view, nullptr);
    *outScreen = {screen.x, screen.y};
    return gfx::kOk;
}

gfx::Result CCamera::Unproject(gfx::Vec3* outWorld, const gfx::Vec2* screen, float depth) {
    if (outWorld == nullptr || screen == nullptr) {
        return gfx::kPointer;
    }
    gfx::Vec3 point(screen->x, screen->y, depth);
    return gfx::Vec3Unproject(outWorld, &point, &m_viewport, &m_projection, &m_view, nullptr) != nullptr ? gfx::kOk
                                                                                                         : gfx::kFail;
}

gfx::Result CCamera::IntersectGround(const gfx::Vec3& a, const gfx::Vec3& b, gfx::Vec2* outGround) const {
    gfx::Vec3 hit;
    // The two points define a line, and which of them comes first does not matter. Without an
    // intersection the output stays as it was.
    if (gfx::PlaneIntersectLine(&hit, m_yUp ? &kGroundY : &kGroundZ, &a, &b) == nullptr) {
        return gfx::kFail;
    }
    if (outGround != nullptr) {
        *outGround = m_yUp ? gfx::Vec2(hit.x, hit.z) : gfx::Vec2(hit.x, hit.y);
    }
    return gfx::kOk;
}

gfx::Result CCamera::PickGround(int32_t x, int32_t y, gfx::Vec2* outGround) {
    // Orthographic comes first because its lines of sight are parallel, while both other ways
    // trace a line through the eye.
    if (m_orthographic) {
        return PickGroundOrtho(x, y, outGround);
    }
    if (m_directPicking) {
        return PickGroundDirect(x, y, outGround);
    }
    gfx::Vec3 origin, direction;
    GetPickRay(x, y, &origin, &direction);
    // The direction spans one unit of view depth, so multiplying by m_far puts the second point at
    // the depth of the far plane.
    return IntersectGround(origin, origin + direction * m_far, outGround);
}

gfx::Result CCamera::PickGroundOrtho(int32_t x, int32_t y, gfx::Vec2* outGround) {
    gfx::Vec3 near;
    gfx::Vec2 screen(static_cast<float>(x), static_cast<float>(y));
    gfx::Matrix inverseView;
    if (gfx::Failed(Unproject(&near, &screen, 0.0f)) || gfx::MatrixInverse(&inverseView, nullptr, &m_view) == nullptr) {
        return gfx::kFail;
    }
    // Row 2 of the inverse view is the camera's forward axis in world space, the direction shared
    // by all sight lines in a parallel projection.
    gfx::Vec3 forward(inverseView(2, 0), inverseView(2, 1), inverseView(2, 2));
    return IntersectGround(near, near + forward, outGround);
}

gfx::Result CCamera::PickGroundDirect(int32_t x, int32_t y, gfx::Vec2* outGround) {
    gfx::Vec3 near;
    gfx::Vec2 screen(static_cast<float>(x), static_cast<float>(y));
    if (gfx::Failed(Unproject(&near, &screen, 0.0f))) {
        return gfx::kFail;
    }
    // In perspective the near-plane point under the cursor and the eye lie on the same sight line,
    // so no direction has to be worked out.
    return IntersectGround(near, m_eye, outGround);
}

void CCamera::SetDirectPicking(bool direct) {
    m_directPicking = direct;
    Update(0.0f);
}

gfx::Result CCamera::GetPickRay(int32_t x, int32_t y, gfx::Vec3* outOrigin, gfx::Vec3* outDirection) {
    // Maps the pixel to -1 to 1 and undoes the projection's scale. At x = 600 in a viewport 800
    // wide this is 0.5 divided by the x scale. The y term is negated because screen rows run
    // downwards.
    float vx = (2.0f * static_cast<float>(x) / static_cast<float>(m_viewport.width) - 1.0f) / m_projection(0, 0);
    float vy = -(2.0f * static_cast<float>(y) / static_cast<float>(m_viewport.height) - 1.0f) / m_projection(1, 1);
    gfx::Matrix m = gfx::Matrix::Identity();
    gfx::MatrixInverse(&m, nullptr, &m_view);
    if (outDirection != nullptr) {
        *outDirection = {vx * m(0, 0) + vy * m(1, 0) + m(2, 0), vx * m(0, 1) + vy * m(1, 1) + m(2, 1),
                         vx * m(0, 2) + vy * m(1, 2) + m(2, 2)};
    }
    if (outOrigin != nullptr) {
        *outOrigin = {m(3, 0), m(3, 1), m(3, 2)};
    }
    return gfx::kOk;
}

void CCamera::AddOrbit(float pitchChange, float yawChange, bool updateNow) {
    m_pendingPitch += pitchChange;
    m_pendingYaw += yawChange;
    // Honoured like the other Add operations, so that new pitch limits clamp at once.
    if (updateNow) {
        Update(0.0f);
    }
}

gfx::Result CCamera::SetTarget(const gfx::Vec2& target) {
    m_targetX = target.x;
    m_targetY = target.y;
    return Update(0.0f);
}

gfx::Result CCamera::MoveTargetTo(const gfx::Vec2& target) {
    // Subtracts what is already queued, so that the queue ends exactly on the target. At 4 with 3
    // pending and a target of 10, the change is 3; the queue becomes 6 and 4 + 6 = 10.
    gfx::Vec2 change(target.x - m_targetX - m_pendingX, target.y - m_targetY - m_pendingY);
    AddPan(change, true);
    return gfx::kOk;
}

void CCamera::AddPan(const gfx::Vec2& change, bool updateNow) {
    m_pendingX += change.x;
    m_pendingY += change.y;
    if (updateNow) {
        // Without smoothing this applies the whole queue at once. With smoothing, zero elapsed
        // time moves nothing yet, and the change is spread over later Update calls.
        Update(0.0f);
    }
}

void CCamera::AddZoom(float distanceChange, bool updateNow) {
    m_pendingDistance += distanceChange;
    if (updateNow) {
        Update(0.0f);
    }
}

void CCamera::SetDistance(float distance, bool updateNow) {
    m_distance = distance;
    // Drops a zoom still in progress, which would otherwise carry the camera away from the
    // distance just set.
    m_pendingDistance = 0.0f;
    if (updateNow) {
        Update(0.0f);
    }
}

void CCamera::SetViewport(const gfx::Viewport& viewport) {
    // The incoming depth range is taken as the camera's near and far planes. The stored viewport
    // gets 0 to 1 instead, so that depth 0 in Unproject means the near plane. The projection
    // matrix follows at the next Update.
    m_viewport = {viewport.x, viewport.y, viewport.width, viewport.height, 0.0f, 1.0f};
    m_near = viewport.minZ;
    m_far = viewport.maxZ;
    // A viewport of zero height, such as that of a minimised window, keeps the previous aspect
    // ratio and avoids dividing by zero.
    if (viewport.height > 0) {
        m_aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    }
}

gfx::Viewport* CCamera::GetViewport(gfx::Viewport* out) {
    if (out != nullptr) {
        *out = m_viewport;
    }
    return out;
}

gfx::Result CCamera::Apply(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kPointer;
    }
    // Brings the matrices up to date with setters that only store values, such as SetViewport and
    // SetTopView, before the device gets them.
    Update(0.0f);
    gfx::Result r = device->SetTransform(gfx::TransformState::View, &m_view);
    if (gfx::Failed(r)) {
        return r;
    }
    return device->SetTransform(gfx::TransformState::Projection, &m_projection);
}

bool CCamera::IsPanning(float tolerance) {
    // Smoothing takes a share of what remains, so the queue shrinks gradually towards zero; the
    // tolerance decides when that counts as standing still.
    return m_pendingX < -tolerance || m_pendingX > tolerance || m_pendingY < -tolerance || m_pendingY > tolerance;
}

gfx::Result CCamera::Update(float elapsedSeconds) {
    // 1. Pending changes, all at once or the share of the elapsed time.
    float* values[] = {&m_targetX, &m_targetY, &m_pitch, &m_yaw, &m_distance};
    // Paired by index with the values above, so both lists must keep the same order.
    float* pending[] = {&m_pendingX, &m_pendingY, &m_pendingPitch, &m_pendingYaw, &m_pendingDistance};
    float share = 1.0f;
    if (m_smoothing) {
        // With 0.02 seconds elapsed and a smoothing time of 0.1 the share is 0.2: a pending 10
        // moves by 2 and leaves 8, and the next such step moves by 1.6. The motion starts fast and
        // eases out.
        share = elapsedSeconds / m_smoothingTime;
        if (share > 1.0f) {
            share = 1.0f;
        }
    }
    for (int i = 0; i < 5; ++i) {
        // A full share sets the pending value to exactly zero, with no rounding remainder to keep
        // a movement alive.
        if (share == 1.0f) {
            *values[i] += *pending[i];
            *pending[i] = 0.0f;
        } else {
            float step = *pending[i] * share;
            *values[i] += step;
            *pending[i] -= step;
        }
    }

    // 2-4. Limits.
    if (m_pitch < m_minPitch) {
        m_pitch = m_minPitch;
    } else if (m_pitch > m_maxPitch) {
        m_pitch = m_maxPitch;
    }
    // Brings yaw back towards 0 to two pi by one turn per call: -0.5 becomes about 5.78. The
    // camera stands in the same place, as sine and cosine repeat.
    if (m_yaw < 0.0f) {
        m_yaw += kTwoPi;
    }
    if (m_yaw > kTwoPi) {
        m_yaw -= kTwoPi;
    }
    if (m_distance < m_minDistance) {
        // Going below the minimum puts the camera slightly outside it: with a minimum of 5, a
        // distance of 3 becomes 5.1. The maximum is met exactly.
        m_distance = m_minDistance + 0.1f;
    } else if (m_distance > m_maxDistance) {
        m_distance = m_maxDistance;
    }

    // 5-6. Eye, look-at and up.
    gfx::Vec3 eye, lookAt, up;
    if (m_freeView) {
        eye = m_freeEye;
        lookAt = eye + m_freeDirection;
        up = m_yUp ? gfx::Vec3(0, 1, 0) : gfx::Vec3(0, 0, -1);
        gfx::Vec3 direction;
        // The given direction may have any length. Normalising it makes the dot product with the
        // unit up vector a cosine, and 0.99 corresponds to about 8 degrees between the two lines.
        gfx::Vec3Normalize(&direction, &m_freeDirection);
        // An up along the view direction leaves the view undefined: take +z, or +y when the view
        // runs along z as well.
        if (std::fabs(gfx::Vec3Dot(&up, &direction)) > 0.99f) {
            up = {0, 0, 1};
            if (std::fabs(gfx::Vec3Dot(&up, &direction)) > 0.99f) {
                up = {0, 1, 0};
            }
        }
    } else {
        // The orbit starts on the +x axis at the given distance; the first matrix raises it by the
        // pitch, the second swings it around the up axis by the yaw. With z as the up axis,
        // distance 10, pitch 30 degrees and yaw 0, the eye is at about (8.66, 0, -5) from the
        // target.
        gfx::Matrix first, second;
        if (m_yUp) {
            gfx::MatrixRotationZ(&first, m_pitch);
            gfx::MatrixRotationY(&second, -m_yaw);
            up = {0, 1, 0};
        } else {
            gfx::MatrixRotationY(&first, m_pitch);
            gfx::MatrixRotationZ(&second, m_yaw);
            up = {0, 0, -1};
        }
        // Vectors are rows here, so the left matrix acts first. Swapping the factors would tilt
        // about a fixed world axis after the yaw.
        gfx::Matrix rotation = first * second;
        eye = Rotate(gfx::Vec3(m_distance, 0, 0), rotation);
        // Up is turned together with the eye, so it stays at right angles to the line of sight.
        // Straight above the target, an unturned up would lie along the view and leave it
        // undefined.
        up = Rotate(up, rotation);
        gfx::Vec3 target = m_yUp ? gfx::Vec3(m_targetX, 0, m_targetY) : gfx::Vec3(m_targetX, m_targetY, 0);
        eye += target;
        lookAt = target;
    }
    SetView(eye, lookAt, up);

    // 7. Projection.
    if (m_orthographic) {
        // Moving the eye does not change sizes in a parallel projection, so the distance must set
        // the visible width for zooming to work. With a field of view of 45 degrees, distance
        // 1000, near 1 and far 1001, the width is about 0.414 x 500 = 207.
        float width = std::tan(m_fov / 2.0f) * (m_distance - (m_far - m_near) / 2.0f);
        float height = width / (static_cast<float>(m_viewport.width) / static_cast<float>(m_viewport.height));
        gfx::MatrixOrthoLH(&m_projection, width, height, m_near, m_far);
    } else {
        SetPerspective();
    }
    return gfx::kOk;
}

void CCamera::SetTopView() {
    // Looks straight down with the second ground axis pointing up the screen. This only stores the
    // angles: the next Update applies the pitch limits and turns the yaw into the equal angle of
    // three quarter turns.
    m_pitch = kHalfPi;
    m_yaw = -kHalfPi;
}

void CCamera::SetOrthographic(bool orthographic) {
    m_orthographic = orthographic;
    Update(0.0f);
}

void CCamera::SetFieldOfView(float fovY) {
    m_fov = fovY;
    // The view matrix does not depend on the field of view, so no full Update is needed.
    SetPerspective();
}

void CCamera::SetDistanceLimits(float minimum, float maximum) {
    m_minDistance = minimum;
    m_maxDistance = maximum;
    // A zero zoom runs Update, which pulls the present distance into the new limits.
    AddZoom(0.0f, true);
}

float CCamera::GetZoomFraction() {
    float range = m_maxDistance - m_minDistance;
    // Equal limits leave one distance only, the nearest: no division by a zero range.
    if (range == 0.0f) {
        return 1.0f;
    }
    // 1 is nearest and 0 farthest: with limits 10 and 110, a distance of 35 gives 0.75.
    return 1.0f - (m_distance - m_minDistance) / range;
}

void CCamera::SetPitchLimits(float minimum, float maximum) {
    m_minPitch = minimum;
    m_maxPitch = maximum;
    AddOrbit(0.0f, 0.0f, true);
}

gfx::Result CCamera::SetEyeAndDirection(const gfx::Vec3& eye, const gfx::Vec3& direction) {
    // Kept apart from the orbit values, so they affect the view only while m_freeView is set and
    // the orbit is intact afterwards.
    m_freeEye = eye;
    m_freeDirection = direction;
    return Update(0.0f);
}

void CCamera::GetEyeAndDirection(gfx::Vec3* outEye, gfx::Vec3* outDirection) {
    if (outEye != nullptr) {
        *outEye = m_freeEye;
    }
    if (outDirection != nullptr) {
        *outDirection = m_freeDirection;
    }
}

gfx::Vec3* CCamera::GetEyePoint(gfx::Vec3* out) {
    if (out != nullptr) {
        *out = m_eye;
    }
    return out;
}

gfx::Vec3* CCamera::GetLookAtPoint(gfx::Vec3* out) {
    if (out != nullptr) {
        *out = m_lookAt;
    }
    return out;
}

// The result points into the camera, so its contents change with the next Update; a caller that
// needs this moment's matrix must copy it.
const gfx::Matrix* CCamera::GetMatrix(int transformKind) {
    switch (transformKind) {
    case static_cast<int>(gfx::TransformState::View):
        return &m_view;
    case static_cast<int>(gfx::TransformState::Projection):
        return &m_projection;
    default:
        return nullptr;
    }
}

void CCamera::SetSmoothing(bool on, float seconds) {
    m_smoothing = on;
    // Update divides by this time, so zero or a negative value is replaced by a tenth of a second.
    m_smoothingTime = seconds > 0.0f ? seconds : 0.1f;
}

gfx::Result CCamera::ClearPending() {
    // Stops a smoothed movement where it stands. What has already been applied stays, so the
    // matrices need no rebuild.
    m_pendingX = m_pendingY = m_pendingPitch = m_pendingYaw = m_pendingDistance = 0.0f;
    return gfx::kOk;
}
