// The beam a constructor ship shows while it builds: a cone of rings ("RingQuad" children) that
// slide down from the top, widening and fading, and start again, with a particle stream
// ("Particles") along it. The beam itself draws nothing.
#pragma once

#include "Graphics/LitNode.h"

#include "Rendra/SceneNode.h"

class CConstructionBeamGraphic : public CSceneNode, public CLitNode {
public:
    CConstructionBeamGraphic();

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    gfx::Result FrameMove(float seconds) override;

    gfx::Result Init(IScene* scene);
    // Stores the values; with a scene the rings and the stream are made again.
    void SetConstructionBeamParameters(int32_t rings, float speed, float bottomScale, float topScale, float height,
                                       const gfx::Color& colour);
    float GetScaleRate() const { return m_scaleRate; }
    float GetHeight() const { return m_height; }

private:
    int32_t m_rings = 10;
    float m_speed = 1.0f;
    float m_bottomScale = 0.0f;
    float m_topScale = 0.0f;
    float m_height = 0.0f;
    float m_scaleRate = 0.0f;
    gfx::Color m_colour{1, 1, 1, 1};
    IScene* m_scene = nullptr;
};

// A new beam with one reference for the caller, its parameters set and initialised on the scene.
CConstructionBeamGraphic* CreateConstructionBeamGraphic(IScene* scene, int32_t rings, float speed, float bottomScale,
                                                        float topScale, float height, const gfx::Color& colour);
