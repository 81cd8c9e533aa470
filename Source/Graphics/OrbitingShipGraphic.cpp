/*
 * Carries a ship round a planet by turning its parent node instead of the ship. SetShip places the
 * ship once, and from then on FrameMove rewrites only the pivot's matrix, which the child follows
 * through the node tree. CreateOrbitingShipGraphic joins these steps and leaves the caller owning
 * one reference.
 */
#include "Graphics/OrbitingShipGraphic.h"

#include "Graphics/GraphicsUtilities.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/GfxMath.h"

#include <numbers>

namespace {
constexpr float kShipOnPivotScale = 0.1f;
// 0.3 pi is 54 degrees, so an orbit leans at most that far to either side.
constexpr float kPivotTiltLimit = 0.3f * std::numbers::pi_v<float>;
constexpr float kPivotHalfExtent = 50.0f;
constexpr float kLongestPivotStart = 10.0f;
} // namespace

COrbitingShipGraphic::~COrbitingShipGraphic() = default;

bool COrbitingShipGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (out != nullptr && iid == IID_IOrbitingShipGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IOrbitingShipGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result COrbitingShipGraphic::SetShip(ISceneNode* ship, float orbitRadius, float speed) {
    m_orbitRadius = orbitRadius;
    m_speed = speed;
    m_tiltZ = RandomRange(-kPivotTiltLimit, kPivotTiltLimit);
    m_time = RandomRange(0, kLongestPivotStart);
    // The same ship given again is only placed anew, and a null ship leaves the one already hung
    // as it was.
    if (ship != nullptr && ship != m_ship) {
        if (m_ship != nullptr) {
            RemoveChild(m_ship);
        }
        AddChild(ship);
        m_ship = ship;
    }
    if (ship != nullptr) {
        gfx::Matrix scale, move;
        // Scaling comes first so that the radius is not scaled too: at radius 200 the ship stands
        // 200 out, where the other order would give 20.
        gfx::MatrixScaling(&scale, kShipOnPivotScale, kShipOnPivotScale, kShipOnPivotScale);
        gfx::MatrixTranslation(&move, orbitRadius, 0, 0);
        gfx::Matrix local = scale * move;
        ship->SetLocalTransform(&local);
    }
    return FrameMove(0);
}

gfx::Result COrbitingShipGraphic::FrameMove(float seconds) {
    m_time += seconds;
    gfx::Matrix turn, tilt;
    gfx::MatrixRotationY(&turn, -(m_time * m_speed));
    gfx::MatrixRotationZ(&tilt, m_tiltZ);
    gfx::Matrix local = turn * tilt;
    return SetLocalTransform(&local);
}

gfx::Result COrbitingShipGraphic::PreRender(IScene* scene) {
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    // Without a camera there is no distance to test and the base class decides.
    if (camera != nullptr && camera->GetDistance() > LevelOfDetailDistance()) {
        return gfx::kFail;
    }
    return CSceneNode::PreRender(scene);
}

COrbitingShipGraphic* CreateOrbitingShipGraphic(ISceneNode* ship, float orbitRadius, float speed) {
    auto* pivot = new COrbitingShipGraphic();
    pivot->AddRef();
    pivot->SetShip(ship, orbitRadius, speed);
    CBoundBox bounds;
    bounds.Set(gfx::Vec3(-kPivotHalfExtent, -kPivotHalfExtent, -kPivotHalfExtent),
               gfx::Vec3(kPivotHalfExtent, kPivotHalfExtent, kPivotHalfExtent));
    pivot->SetLocalBounds(&bounds);
    return pivot;
}
