// An invisible pivot that carries a ship graphic round a planet: the ship hangs as its child at the
// orbit radius, a tenth of its size, and the pivot turns about its own place. Beyond the level of
// detail distance neither the pivot nor its ship is drawn.
#pragma once

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

inline constexpr CoreGuid IID_IOrbitingShipGraphic = CoreGuid::FromString("1237698E-3B1B-48BD-B650-E2C47FE2D80E");

class IOrbitingShipGraphic : public ICoreUnknown {
public:
    // Hangs the ship (which may be null) on the pivot at the radius, draws a tilt and a start time
    // from the graphics stream and sets the pivot's matrix: the result of FrameMove(0).
    virtual gfx::Result SetShip(ISceneNode* ship, float orbitRadius, float speed) = 0;

protected:
    ~IOrbitingShipGraphic() = default;
};

class COrbitingShipGraphic : public CSceneNode, public IOrbitingShipGraphic {
public:
    COrbitingShipGraphic() = default;
    ~COrbitingShipGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result SetShip(ISceneNode* ship, float orbitRadius, float speed) override;
    gfx::Result Init(IScene*) { return gfx::kOk; }

    // Turns also while paused: the pivot's matrix is a turn about y by -(time x speed), then the tilt.
    gfx::Result FrameMove(float seconds) override;
    // Fails (so the scene skips the pivot and its ship) when the camera is farther than the level of
    // detail distance.
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene*) override { return gfx::kOk; }

    ISceneNode* GetShip() const { return m_ship; }
    float GetOrbitRadius() const { return m_orbitRadius; }
    float GetSpeed() const { return m_speed; }
    float GetTime() const { return m_time; }
    float GetTiltZ() const { return m_tiltZ; }

private:
    ISceneNode* m_ship = nullptr;
    float m_orbitRadius = 0, m_speed = 0, m_time = 0, m_tiltZ = 0;
};

// A new pivot with one reference, the ship set on it, its bounds the cube of half-size 50.
COrbitingShipGraphic* CreateOrbitingShipGraphic(ISceneNode* ship, float orbitRadius, float speed);
