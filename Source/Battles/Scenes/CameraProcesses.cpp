// The battle camera processes.
#include "Battles/Scenes/CameraProcesses.h"

#include "Battles/BattleGeometry.h"
#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Ships/StarShip.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Points a camera at a battle, either in one chosen mode or through a repeating list of random
// shots. On each update OnUpdate counts the shot down, then runs one view, which works out an eye
// and a direction from the subject's and target's current world positions. SetSubjectAndTarget
// supplies those nodes and the size that sets how high the chase views stand. The fleet camera
// replaces the wide, top and over-shoulder views with its own, the first two framed on the bounds
// of the visible ships.
float CameraLength(const gfx::Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

gfx::Vec3 ApplyMatrix(const gfx::Matrix& m, const gfx::Vec3& v) {
    gfx::Vec3 out;
    gfx::Vec3TransformCoord(&out, &v, &m);
    return out;
}

gfx::Matrix WorldOf(ISceneNode* node) {
    gfx::Matrix m = gfx::Matrix::Identity();
    node->GetWorldTransform(&m);
    return m;
}

} // namespace

CMultiModeCameraProcess::CMultiModeCameraProcess(ICamera* camera)
    : CProcess(kMultiModeCameraProcessType), m_camera(camera) {
    for (int32_t i = 0; i < kCameraShotCount; ++i) {
        // The cast drops the fraction, so a draw of 7.9 gives mode 7. A shot has to name a
        // concrete view, so a drawn automatic mode becomes 1.
        int32_t mode = static_cast<int32_t>(PresentationRandomRange(0.0f, 12.0f));
        m_shotModes[static_cast<size_t>(i)] = mode == kCameraModeAutomatic ? 1 : mode;
        m_shotSeconds[static_cast<size_t>(i)] = PresentationRandomRange(4.0f, 8.0f);
    }
}

// Gives up the references SetSubjectAndTarget took.
CMultiModeCameraProcess::~CMultiModeCameraProcess() {
    if (m_subject != nullptr) {
        m_subject->Release();
    }
    if (m_target != nullptr) {
        m_target->Release();
    }
}

void CMultiModeCameraProcess::OnInitialize() {
    if (m_camera != nullptr) {
        m_camera->SetYUp(true);
        m_camera->SetFreeView(m_mode != kCameraModePlayer);
    }
    SetSubMode(m_shotModes[static_cast<size_t>(m_shot)]);
    m_shotLeft = m_shotSeconds[static_cast<size_t>(m_shot)];
}

void CMultiModeCameraProcess::SetSubjectAndTarget(ISceneNode* subject, ISceneNode* target) {
    // The new nodes are referenced before the old ones are released, so passing the same node
    // again cannot drop its last reference in between.
    if (subject != nullptr) {
        subject->AddRef();
    }
    if (target != nullptr) {
        target->AddRef();
    }
    if (m_subject != nullptr) {
        m_subject->Release();
    }
    if (m_target != nullptr) {
        m_target->Release();
    }
    m_subject = subject;
    m_target = target;
    if (subject != nullptr) {
        CBoundBox box;
        subject->GetBounds(&box);
        // The longest side of the box becomes the base distance: 20 by 8 by 35 gives 35. An empty
        // box keeps the previous distance.
        if (!box.IsEmpty()) {
            m_baseDistance = std::max({box.Range(0), box.Range(1), box.Range(2)});
        }
    }
}

void CMultiModeCameraProcess::SetClipForMode(int32_t mode) {
    if (m_camera == nullptr) {
        return;
    }
    // The wide views stand far off and can use a distant near plane. The others need a close one:
    // the over-shoulder eye may be only 40 units from its subject, which a near plane of 100 would
    // cut away.
    const bool wide = mode == 0 || mode == 1 || mode == kCameraModePlayer;
    gfx::Viewport viewport;
    m_camera->GetViewport(&viewport);
    viewport.minZ = wide ? 100.0f : 10.0f;
    viewport.maxZ = wide ? 6000.0f : 5000.0f;
    m_camera->SetViewport(viewport);
}

void CMultiModeCameraProcess::SetMode(int32_t mode, bool apply) {
    // Without apply only the mode number is stored; the camera, its clip range and the orbit and
    // sway clocks stay as they were.
    if (!apply) {
        m_mode = mode;
        return;
    }
    // Leaving the player mode gives the free view back; entering it below takes it away again,
    // after the starting eye is set.
    if (m_mode == kCameraModePlayer && m_camera != nullptr) {
        m_camera->SetFreeView(true);
    }
    m_mode = mode;
    m_orbitAngle = 0.0f;
    m_swayClock = 0.0f;
    if (m_camera == nullptr) {
        return;
    }
    if (mode == kCameraModePlayer) {
        m_camera->SetEyeAndDirection(gfx::Vec3(0, 200, -400), gfx::Vec3(0, 0, 1));
        m_camera->SetFreeView(false);
    }
    SetClipForMode(mode);
    m_camera->Update(0.0f);
}

void CMultiModeCameraProcess::SetSubMode(int32_t subMode) {
    m_subMode = subMode;
    // The shot list runs on in every mode, so a fixed mode must not have its clip range replaced
    // when a shot changes.
    if (m_mode == kCameraModeAutomatic) {
        SetClipForMode(subMode);
    }
}

void CMultiModeCameraProcess::RestartShotList() {
    m_shot = 0;
    SetSubMode(m_shotModes[0]);
    m_shotLeft = m_shotSeconds[0];
}

// These limits set how long ShowRandomViewpoints holds each viewpoint; the lengths of the listed
// shots were drawn in the constructor and do not change.
void CMultiModeCameraProcess::SetShotDurationRange(float minimum, float maximum) {
    m_shotMinimum = minimum;
    m_shotMaximum = maximum;
}

gfx::Vec3 CMultiModeCameraProcess::WorldPosition(ISceneNode* node) {
    const gfx::Matrix m = WorldOf(node);
    // Row 3 of the matrix holds the translation.
    return gfx::Vec3(m(3, 0), m(3, 1), m(3, 2));
}

void CMultiModeCameraProcess::LookAt(const gfx::Vec3& eye, const gfx::Vec3& point) {
    gfx::Vec3 d = point - eye;
    const float length = CameraLength(d);
    // An eye on the point has no direction to normalise: the camera keeps its view.
    if (m_camera == nullptr || length < 0.0001f) {
        return;
    }
    m_camera->SetEyeAndDirection(eye, d / length);
}

// Keeps the direction of v and brings its length into 40 to 200, comparing squares (1600 and
// 40000) so that a vector already in the band needs no root. A length of 20 is doubled to 40, and
// 300 is cut to 200. A vector of almost no length becomes 40 along Z, so callers can divide by the
// result's length.
gfx::Vec3 CMultiModeCameraProcess::IntoDistanceBand(const gfx::Vec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (squared < 1600.0f) {
        const float length = std::sqrt(squared);
        return length > 0.0001f ? v * (40.0f / length) : gfx::Vec3(0, 0, 40.0f);
    }
    if (squared > 40000.0f) {
        return v * (200.0f / std::sqrt(squared));
    }
    return v;
}

void CMultiModeCameraProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    // The base update may have ended the process; a dead one must not move the camera.
    if (IsDead()) {
        return;
    }
    m_shotLeft -= static_cast<float>(elapsedMs) / 1000.0f;
    if (m_shotLeft <= 0.0f) {
        SetSubMode(m_shotModes[static_cast<size_t>(m_shot)]);
        m_shotLeft = m_shotSeconds[static_cast<size_t>(m_shot)];
        // A new shot starts with a fresh random viewpoint instead of the rest of an old one.
        m_viewpointLeft = 0.0f;
        m_shot = (m_shot + 1) % kCameraShotCount;
    }
    // The view is worked out again on each update, so the camera follows moving nodes. A mode
    // without a case leaves the camera where it is.
    switch (EffectiveMode()) {
    case 0:
        ShowWideView();
        break;
    case 1:
        ShowTopView();
        break;
    case 2:
        ShowChase();
        break;
    case 3:
        ShowChaseWorldAxes();
        break;
    case 4:
        ShowChaseMirrored();
        break;
    case 5:
        ShowFrontMirrored();
        break;
    case 6:
        ShowOrbit(elapsedMs);
        break;
    case 7:
        ShowFromAbove();
        break;
    case 8:
        ShowFromOrigin();
        break;
    case 9:
        ShowRandomViewpoints(elapsedMs);
        break;
    case 10:
        ShowOverShoulder(elapsedMs);
        break;
    default:
        break;
    }
}

void CMultiModeCameraProcess::ShowWideView() {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->SetYUp(true);
    m_camera->SetTopView();
    m_camera->SetFreeView(true);
    LookAt(gfx::Vec3(-400 * m_scale - 200, 1600 * m_scale, 350), gfx::Vec3(-200, 0, 350));
}

void CMultiModeCameraProcess::ShowTopView() {
    if (m_camera == nullptr) {
        return;
    }
    // Run for its camera set-up; the eye and direction it sets are replaced by a view straight
    // down.
    ShowWideView();
    m_camera->SetEyeAndDirection(gfx::Vec3(0, 1600 * m_scale, 250), gfx::Vec3(0, -1, 0));
}

void CMultiModeCameraProcess::ShowChase() {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    // The offset is in the subject's own frame, so the eye swings round as the subject turns. With
    // m_scale 0.5 and a base distance of 30 it is 80 up and 200 back along local Z.
    LookAt(ApplyMatrix(WorldOf(m_subject), gfx::Vec3(0, 100 * m_scale + m_baseDistance, -400 * m_scale)),
           WorldPosition(m_subject));
}

void CMultiModeCameraProcess::ShowChaseWorldAxes() {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    const gfx::Vec3 p = WorldPosition(m_subject);
    // The same offset along the world axes: the eye follows the subject's position but not its
    // turning.
    LookAt(p + gfx::Vec3(0, 100 * m_scale + m_baseDistance, -400 * m_scale), p);
}

void CMultiModeCameraProcess::ShowChaseMirrored() {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    gfx::Vec3 eye = ApplyMatrix(WorldOf(m_subject), gfx::Vec3(0, 100 * m_scale + m_baseDistance, -400 * m_scale));
    // Mirrors the eye across the world plane x = 0, not across the subject: an eye at x 120 moves
    // to -120 and still looks at the subject.
    eye.x = -eye.x;
    LookAt(eye, WorldPosition(m_subject));
}

void CMultiModeCameraProcess::ShowFrontMirrored() {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    gfx::Vec3 eye = ApplyMatrix(WorldOf(m_subject), gfx::Vec3(0, 100 * m_scale + m_baseDistance, 400 * m_scale));
    eye.x = -eye.x;
    LookAt(eye, WorldPosition(m_subject));
}

void CMultiModeCameraProcess::ShowOrbit(int32_t elapsedMs) {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    // The step is a twentieth of pi each second, so a full circle takes 40 seconds. SetMode resets
    // the angle; a change of shot does not, so a later orbit shot goes on from where the last
    // stopped.
    m_orbitAngle += static_cast<float>(elapsedMs) / 1000.0f * 0.15707964f;
    const gfx::Vec3 p = WorldPosition(m_subject);
    const gfx::Vec3 arm(0, 100 * m_scale + m_baseDistance, -600 * m_scale);
    const float c = std::cos(m_orbitAngle), s = std::sin(m_orbitAngle);
    const gfx::Vec3 turned(arm.x * c + arm.z * s, arm.y, -arm.x * s + arm.z * c);
    LookAt(p + turned, p);
}

void CMultiModeCameraProcess::ShowFromAbove() {
    if (m_camera == nullptr) {
        return;
    }
    if (m_subject == nullptr) {
        m_camera->SetEyeAndDirection(gfx::Vec3(), gfx::Vec3(0, 0, 1));
        return;
    }
    // The eye is a fixed world point; only the direction follows the subject.
    LookAt(gfx::Vec3(0, 0, 350), WorldPosition(m_subject));
}

void CMultiModeCameraProcess::ShowFromOrigin() {
    if (m_camera == nullptr) {
        return;
    }
    if (m_subject == nullptr) {
        m_camera->SetEyeAndDirection(gfx::Vec3(), gfx::Vec3(0, 0, 1));
        return;
    }
    LookAt(gfx::Vec3(), WorldPosition(m_subject));
}

void CMultiModeCameraProcess::ShowRandomViewpoints(int32_t elapsedMs) {
    if (m_subject == nullptr || m_camera == nullptr) {
        return;
    }
    const gfx::Vec3 p = WorldPosition(m_subject);
    m_viewpointLeft -= static_cast<float>(elapsedMs) / 1000.0f;
    if (m_viewpointLeft <= 0.0f) {
        m_viewpointLeft = PresentationRandomRange(m_shotMinimum, m_shotMaximum);
        const float a = PresentationRandomRange(0.0f, 6.2831855f);
        const float sign = PresentationRand() % 100 < 50 ? -1.0f : 1.0f;
        // A point on a circle of radius 600 * m_scale, raised or lowered by the same amount with
        // even chances. It is kept as an offset, so between draws the eye moves along with the
        // subject.
        m_viewpoint = gfx::Vec3(std::cos(a) * 600 * m_scale, sign * 600 * m_scale, std::sin(a) * 600 * m_scale);
    }
    LookAt(p + m_viewpoint, p);
}

void CMultiModeCameraProcess::ShowOverShoulder(int32_t elapsedMs) {
    if (m_subject == nullptr || m_target == nullptr || m_camera == nullptr) {
        return;
    }
    m_swayClock += static_cast<float>(elapsedMs) / 1000.0f;
    const gfx::Vec3 p = WorldPosition(m_subject);
    const gfx::Vec3 q = WorldPosition(m_target);
    // The line from subject to target, with a vertical sway of up to 75 that repeats about every
    // 6.3 seconds. The eye goes back along it from the subject, so both lie ahead: a target 500
    // away at scale 1 puts the eye 200 behind the subject.
    const gfx::Vec3 v = IntoDistanceBand((q - p + gfx::Vec3(0, 75 * std::sin(m_swayClock), 0)) * m_scale);
    const float length = CameraLength(v);
    m_camera->SetEyeAndDirection(p - v, v / length);
}

CFleetCameraProcess::CFleetCameraProcess(ICamera* camera, CFleetCombat* battle)
    : CMultiModeCameraProcess(camera), m_battle(battle) {}

void CFleetCameraProcess::SetSubjectAndTarget(ISceneNode* subject, ISceneNode* target) {
    // Unlike the base, a missing node leaves the former pair in place, so this call cannot clear
    // them.
    if (subject == nullptr || target == nullptr) {
        return;
    }
    classStarShip* ship = m_battle != nullptr ? m_battle->GetShipOfNode(subject) : nullptr;
    m_subjectIsStarbase = ship != nullptr && ship->IsStarbase();
    // Scale relative to a gigantic hull, which gives 1. It serves the inherited views; the three
    // fleet views below do not use it.
    m_scale = CFleetCombat::HullScaleOfNode(subject) / HullScaleFactor(kHullGigantic);
    CMultiModeCameraProcess::SetSubjectAndTarget(subject, target);
}

void CFleetCameraProcess::ShowWideView() {
    if (m_camera == nullptr || m_battle == nullptr) {
        return;
    }
    gfx::Vec3 lo, hi;
    m_battle->GetVisibleShipBounds(lo, hi);
    const float w = hi.x - lo.x, h = hi.z - lo.z;
    const gfx::Vec3 c = (lo + hi) * 0.5f;
    const float margin = m_marginOn ? std::max(w, h) / 4.0f : 0.0f;
    m_camera->SetYUp(true);
    m_camera->SetTopView();
    m_camera->SetFreeView(true);
    // The wider the spread, the farther the eye, but never under 200. A spread of 800 by 300 with
    // a tangent of 0.5 gives 1600, plus 200 when the margin is on.
    const float d = std::max(std::max(w, h) / std::tan(m_camera->GetFieldOfView() / 1.25f) + margin, 200.0f);
    gfx::Vec3 eye(c.x + 10 + 0.2f * d + margin, hi.y + d, c.z);
    // Averaging with the last eye halves the remaining gap on each update: 80, 40, 20. While
    // m_firstFrame is set the eye goes straight to its place; the other two fleet views clear it.
    if (!m_firstFrame && m_haveWideEye) {
        eye = (eye + m_wideEye) * 0.5f;
    }
    m_wideEye = eye;
    m_haveWideEye = true;
    LookAt(eye, gfx::Vec3(c.x + margin, c.y, c.z));
}

void CFleetCameraProcess::ShowTopView() {
    if (m_camera == nullptr || m_battle == nullptr) {
        return;
    }
    m_firstFrame = false;
    gfx::Vec3 lo, hi;
    m_battle->GetVisibleShipBounds(lo, hi);
    const float w = hi.x - lo.x, h = hi.z - lo.z;
    const gfx::Vec3 c = (lo + hi) * 0.5f;
    const float margin = m_marginOn ? std::max(w, h) / 4.0f : 0.0f;
    m_camera->SetYUp(true);
    m_camera->SetTopView();
    m_camera->SetFreeView(true);
    const float d = std::max(std::max(w, h) / std::tan(m_camera->GetFieldOfView() / 1.25f), 200.0f);
    // The eye stands d above the centre and d / 2 + 10 along Z from the point looked at, so the
    // view is slanted, near 63 degrees down for a large d. The margin shifts eye and point alike.
    gfx::Vec3 eye(c.x, c.y + d, c.z + d / 2 + margin + 10);
    if (m_haveTopEye) {
        eye = (eye + m_topEye) * 0.5f;
    }
    m_topEye = eye;
    m_haveTopEye = true;
    LookAt(eye, gfx::Vec3(c.x, c.y, c.z + margin));
}

void CFleetCameraProcess::ShowOverShoulder(int32_t elapsedMs) {
    m_firstFrame = false;
    if (m_subject == nullptr || m_target == nullptr || m_camera == nullptr) {
        return;
    }
    // With a starbase as subject the roles swap: the camera stands behind the target and looks
    // towards the starbase.
    ISceneNode* from = m_subjectIsStarbase ? m_target : m_subject;
    ISceneNode* to = m_subjectIsStarbase ? m_subject : m_target;
    const gfx::Matrix a = WorldOf(from);
    const gfx::Matrix b = WorldOf(to);
    m_swayClock += static_cast<float>(elapsedMs) / 1000.0f;
    const gfx::Vec3 pa(a(3, 0), a(3, 1), a(3, 2));
    const gfx::Vec3 d = gfx::Vec3(b(3, 0), b(3, 1), b(3, 2)) - pa;
    const gfx::Vec3 u = ApplyMatrix(a, gfx::Vec3(0, 0, 1));
    gfx::Vec3 side(u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x);
    const float sideLength = CameraLength(side);
    // Sways at right angles to the line between the two, by up to m_baseDistance either way. A
    // cross product of almost no length gives no sway, which avoids dividing by zero.
    side = sideLength > 0.0001f ? side * (m_baseDistance * std::sin(m_swayClock) / sideLength) : gfx::Vec3();
    const gfx::Vec3 v = IntoDistanceBand(side + d);
    m_camera->SetEyeAndDirection(pa - v, v / CameraLength(v));
}
