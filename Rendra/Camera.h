// The scene's orbit camera: it looks at a target on a ground plane from a distance, at a pitch and
// a yaw, within limits, optionally gliding to every change over a time constant. It keeps the
// viewport and projection, projects and unprojects points and picks the ground point under a
// screen position. A free-view mode replaces the orbit by an explicit eye and direction.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/MathTypes.h"

#include <cstdint>

// Not reference-counted: the scene that holds a camera deletes it.
class RENDRA_API ICamera {
public:
    // Ground plane y = 0 (points as (x, z), +y up) instead of z = 0.
    virtual void SetYUp(bool yUp) = 0;
    // World point to screen pixels through viewport, projection and view (world identity).
    virtual gfx::Result Project(gfx::Vec2* outScreen, const gfx::Vec3* world) = 0;
    // Screen point at a depth (0 near, 1 far) back to world.
    virtual gfx::Result Unproject(gfx::Vec3* outWorld, const gfx::Vec2* screen, float depth) = 0;
    // The ground point under a screen point; kFail when the pick line runs parallel to the plane.
    virtual gfx::Result PickGround(int32_t x, int32_t y, gfx::Vec2* outGround) = 0;
    virtual gfx::Result PickGroundOrtho(int32_t x, int32_t y, gfx::Vec2* outGround) = 0;
    // The ray through a screen point (viewport offsets not subtracted).
    virtual gfx::Result GetPickRay(int32_t x, int32_t y, gfx::Vec3* outOrigin, gfx::Vec3* outDirection) = 0;
    // Pending changes: applied by Update, at once when updateNow is set.
    virtual void AddOrbit(float pitchChange, float yawChange, bool updateNow) = 0;
    virtual gfx::Result SetTarget(const gfx::Vec2& target) = 0;
    // Makes the pending target change lead to the point, so that with smoothing the camera glides.
    virtual gfx::Result MoveTargetTo(const gfx::Vec2& target) = 0;
    virtual void AddPan(const gfx::Vec2& change, bool updateNow) = 0;
    virtual void AddZoom(float distanceChange, bool updateNow) = 0;
    // Sets the distance and drops any pending distance change.
    virtual void SetDistance(float distance, bool updateNow) = 0;
    // X, Y, Width and Height are kept; MinZ and MaxZ become the near and far clip distances.
    virtual void SetViewport(const gfx::Viewport& viewport) = 0;
    virtual gfx::Viewport* GetViewport(gfx::Viewport* out) = 0;
    // Update(0), then the device's view and projection transforms.
    virtual gfx::Result Apply(gfx::Device* device) = 0;
    // Whether a pending target change lies outside -tolerance..tolerance.
    virtual bool IsPanning(float tolerance) = 0;
    virtual gfx::Result Update(float elapsedSeconds) = 0;
    virtual float GetAspect() = 0;
    // Pitch pi/2 and yaw -pi/2 (looking down +z with +y up in the default mode), from the next update.
    virtual void SetTopView() = 0;
    virtual void SetOrthographic(bool orthographic) = 0;
    virtual void SetFieldOfView(float fovY) = 0;
    virtual float GetFieldOfView() = 0;
    virtual void SetDistanceLimits(float minimum, float maximum) = 0;
    virtual float GetMinDistance() = 0;
    virtual float GetMaxDistance() = 0;
    // 1 at the minimum distance, 0 at the maximum.
    virtual float GetZoomFraction() = 0;
    virtual float GetDistance() = 0;
    virtual void SetPitchLimits(float minimum, float maximum) = 0;
    virtual void SetFreeView(bool freeView) = 0;
    virtual gfx::Result SetEyeAndDirection(const gfx::Vec3& eye, const gfx::Vec3& direction) = 0;
    virtual void GetEyeAndDirection(gfx::Vec3* outEye, gfx::Vec3* outDirection) = 0;
    // Eye and look-at point of the last update.
    virtual gfx::Vec3* GetEyePoint(gfx::Vec3* out) = 0;
    virtual gfx::Vec3* GetLookAtPoint(gfx::Vec3* out) = 0;
    // The view matrix for the view transform kind (2), the projection for 3, null otherwise.
    virtual const gfx::Matrix* GetMatrix(int transformKind) = 0;
    // A time of 0 or less becomes 0.1 s.
    virtual void SetSmoothing(bool on, float seconds) = 0;
    virtual gfx::Result ClearPending() = 0;
    virtual bool IsSmoothing() = 0;
    virtual float GetPitch() = 0;
    virtual float GetYaw() = 0;
    virtual float GetTargetX() = 0;
    virtual float GetTargetY() = 0;
    // The ground point found by unprojecting the screen point at depth 0 and following the line to
    // the eye; kFail when it runs parallel to the plane.
    virtual gfx::Result PickGroundDirect(int32_t x, int32_t y, gfx::Vec2* outGround) = 0;
    // PickGround uses PickGroundDirect while set (orthographic mode still picks its own way).
    virtual void SetDirectPicking(bool direct) = 0;

protected:
    virtual ~ICamera() = default;
};

class RENDRA_API CCamera : public ICamera {
public:
    CCamera();
    ~CCamera() override;

    void SetYUp(bool yUp) override { m_yUp = yUp; }
    gfx::Result Project(gfx::Vec2* outScreen, const gfx::Vec3* world) override;
    gfx::Result Unproject(gfx::Vec3* outWorld, const gfx::Vec2* screen, float depth) override;
    gfx::Result PickGround(int32_t x, int32_t y, gfx::Vec2* outGround) override;
    gfx::Result PickGroundOrtho(int32_t x, int32_t y, gfx::Vec2* outGround) override;
    gfx::Result GetPickRay(int32_t x, int32_t y, gfx::Vec3* outOrigin, gfx::Vec3* outDirection) override;
    void AddOrbit(float pitchChange, float yawChange, bool updateNow) override;
    gfx::Result SetTarget(const gfx::Vec2& target) override;
    gfx::Result MoveTargetTo(const gfx::Vec2& target) override;
    void AddPan(const gfx::Vec2& change, bool updateNow) override;
    void AddZoom(float distanceChange, bool updateNow) override;
    void SetDistance(float distance, bool updateNow) override;
    void SetViewport(const gfx::Viewport& viewport) override;
    gfx::Viewport* GetViewport(gfx::Viewport* out) override;
    gfx::Result Apply(gfx::Device* device) override;
    bool IsPanning(float tolerance) override;
    gfx::Result Update(float elapsedSeconds) override;
    float GetAspect() override { return m_aspect; }
    void SetTopView() override;
    void SetOrthographic(bool orthographic) override;
    void SetFieldOfView(float fovY) override;
    float GetFieldOfView() override { return m_fov; }
    void SetDistanceLimits(float minimum, float maximum) override;
    float GetMinDistance() override { return m_minDistance; }
    float GetMaxDistance() override { return m_maxDistance; }
    float GetZoomFraction() override;
    float GetDistance() override { return m_distance; }
    void SetPitchLimits(float minimum, float maximum) override;
    void SetFreeView(bool freeView) override { m_freeView = freeView; }
    gfx::Result SetEyeAndDirection(const gfx::Vec3& eye, const gfx::Vec3& direction) override;
    void GetEyeAndDirection(gfx::Vec3* outEye, gfx::Vec3* outDirection) override;
    gfx::Vec3* GetEyePoint(gfx::Vec3* out) override;
    gfx::Vec3* GetLookAtPoint(gfx::Vec3* out) override;
    const gfx::Matrix* GetMatrix(int transformKind) override;
    void SetSmoothing(bool on, float seconds) override;
    gfx::Result ClearPending() override;
    bool IsSmoothing() override { return m_smoothing; }
    float GetPitch() override { return m_pitch; }
    float GetYaw() override { return m_yaw; }
    float GetTargetX() override { return m_targetX; }
    float GetTargetY() override { return m_targetY; }
    gfx::Result PickGroundDirect(int32_t x, int32_t y, gfx::Vec2* outGround) override;
    void SetDirectPicking(bool direct) override;

    // The view's up vector of the last update, and the view's rotation without its translation
    // inverted: camera-facing geometry is drawn with it.
    const gfx::Vec3& GetUpVector() const { return m_up; }
    const gfx::Matrix& GetBillboardMatrix() const { return m_billboard; }
    // Distance and angles still to be applied.
    float GetPendingDistance() const { return m_pendingDistance; }
    float GetPendingPitch() const { return m_pendingPitch; }
    float GetPendingYaw() const { return m_pendingYaw; }
    gfx::Vec2 GetPendingTarget() const { return {m_pendingX, m_pendingY}; }
    float GetSmoothingTime() const { return m_smoothingTime; }

private:
    void SetView(const gfx::Vec3& eye, const gfx::Vec3& lookAt, const gfx::Vec3& up);
    void SetPerspective();
    // Where the line through a and b meets the ground plane, as a ground point.
    gfx::Result IntersectGround(const gfx::Vec3& a, const gfx::Vec3& b, gfx::Vec2* outGround) const;

    // View and projection.
    gfx::Vec3 m_eye{0, 0, 0};
    gfx::Vec3 m_lookAt{0, 0, 1};
    gfx::Vec3 m_up{0, 1, 0};
    gfx::Vec3 m_direction{0, 0, 1};
    gfx::Vec3 m_cross;
    gfx::Matrix m_view = gfx::Matrix::Identity();
    gfx::Matrix m_billboard = gfx::Matrix::Identity();
    float m_fov;
    float m_aspect = 1.0f;
    float m_near = 1.0f;
    float m_far = 1000.0f;
    gfx::Matrix m_projection = gfx::Matrix::Identity();

    // Orbit.
    float m_pitch = 0, m_yaw = 0;
    float m_targetX = 0, m_targetY = 0;
    float m_distance = 100.0f;
    float m_minDistance = 0, m_maxDistance = 1000.0f;
    float m_minPitch;
    float m_maxPitch;
    float m_pendingX = 0, m_pendingY = 0, m_pendingPitch = 0, m_pendingYaw = 0, m_pendingDistance = 0;
    float m_smoothingTime = 0.01f;
    bool m_smoothing = false;

    // Before the host gives one, a square viewport that agrees with the aspect of 1.
    gfx::Viewport m_viewport{0, 0, 512, 512, 0.0f, 1.0f};
    bool m_orthographic = false;
    bool m_freeView = false;
    gfx::Vec3 m_freeEye{0, 0, 0};
    gfx::Vec3 m_freeDirection{0, 0, 1};
    bool m_yUp = false;
    bool m_directPicking = false;
};
