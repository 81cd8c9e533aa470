// An anomaly on the map: the animated model of its kind, lit by the map's light through the resource
// effect's "LitAndTextured" technique or on the fixed-function pipeline.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"

class CAnomalyGraphic : public CSceneNode, public CLitNode {
public:
    // The light comes from (1, -1, -1).
    CAnomalyGraphic();
    ~CAnomalyGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_model.polyCount; }

    // The effect and its technique, then the model of the stored type; kInvalidArg (and no effect)
    // without the model.
    gfx::Result Init(IScene* scene);
    // Stores the type; with a scene loads "Anomaly%02d.X", or, when the node's name has two or more
    // characters, the model of that name in the models folder. A name that is not a plain file name
    // is refused: kInvalidArg.
    gfx::Result LoadModel(int type);

    int GetType() const { return m_type; }
    float GetClock() const { return m_clock; }
    bool HasTechnique() const { return m_technique != nullptr; }
    const AnimatedModel& GetModel() const { return m_model; }
    // The grey of the untextured path: diffuse (0.3, 0.3, 0.3, 1), ambient (0.5, 0.5, 0.5, 1).
    const gfx::Material& GetPlainMaterial() const { return m_material; }

    static GraphicsSwitches& Switches();

private:
    void ReleaseEffect();

    AnimatedModel m_model;
    float m_clock = 0;
    IScene* m_scene = nullptr;
    gfx::Effect* m_effect = nullptr;
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, world = nullptr, time = nullptr, materialDiffuse = nullptr;
        gfx::EffectHandle diffuseTexture = nullptr, lightDir = nullptr, lightColor = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    gfx::Material m_material;
    int m_type = 0;
};
