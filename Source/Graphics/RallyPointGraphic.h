// A rally point: the animated model "rallypticon.x" drawn on the fixed-function pipeline, unlit with
// its own textures, or lit in cyan without textures.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

class CRallyPointGraphic : public CSceneNode, public CLitNode {
public:
    // The light comes from (1, -1, -1).
    CRallyPointGraphic();
    ~CRallyPointGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_model.polyCount; }

    // Loads the model; kInvalidArg without it.
    gfx::Result Init(IScene* scene);
    // The owner's data is kept and not read.
    gfx::Result LoadModel(void* ownerData);

    float GetAnimationTime() const { return m_animationTime; }
    const AnimatedModel& GetModel() const { return m_model; }

    static GraphicsSwitches& Switches();
    // The grey the model's materials and the ambient light take: (0.5, 0.5, 0.5, 1).
    static constexpr uint32_t kGrey = 0xFF808080u;

private:
    AnimatedModel m_model;
    float m_animationTime = 0;
    IScene* m_scene = nullptr;
    void* m_ownerData = nullptr;
};
