// A resource on the map: the animated model of its type, spinning slowly, with a pulsing
// star-burst glow behind it; drawn by "resource.fx" or on the fixed-function pipeline.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"

inline constexpr CoreGuid IID_IResourceGraphic = CoreGuid::FromString("AF0E2A50-046C-4FB6-859F-885CF90F0089");

inline constexpr int kResourceTypeCount = 6;

// The colour of a resource type (0-5); kInvalidArg, and out untouched, outside.
gfx::Result GetResourceTypeColor(gfx::Color* out, int type);

class CResourceGraphic : public CSceneNode {
public:
    CResourceGraphic() = default;
    ~CResourceGraphic() override;

    // IID_IResourceGraphic answers with the node itself.
    bool QueryInterface(const CoreGuid& iid, void** out) override;

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_model.polyCount; }

    // The glow, the effect and its technique, the spin speed, then the model and texture of the
    // stored type; kInvalidArg (and nothing held) when the type's model or texture is missing.
    gfx::Result Init(IScene* scene);
    // kInvalidArg for a type outside 0-5. Without a scene only the type is stored.
    gfx::Result SetResourceType(int type);
    // The glow's size 100 x high and its alpha pulse between low and high once a second.
    void SetGlowSize(float low, float high);

    int GetResourceType() const { return m_type; }
    float GetPulse() const { return m_pulse; }
    float GetSpinSpeed() const { return m_spinSpeed; }
    gfx::Color GetColor() const { return m_colour; }
    bool HasTechnique() const { return m_technique != nullptr; }
    ISceneNode* GetGlow() const { return m_glow; }
    gfx::Texture* GetTexture() const { return m_texture; }
    const AnimatedModel& GetModel() const { return m_model; }

    static GraphicsSwitches& Switches();

private:
    void ReleaseDeviceObjects();
    void ReleaseGlow();
    // The star-burst of the stored type (none with ForceNoTex), in place of the one held.
    void MakeGlow();

    AnimatedModel m_model;
    gfx::Texture* m_texture = nullptr;
    gfx::Effect* m_effect = nullptr;
    float m_animationTime = 0;
    // The spin's own clock: the animation time goes back to 0 at every draw.
    float m_spinTime = 0;
    float m_spinSpeed = -1;
    float m_pulse = 0;
    float m_pulseDirection = 1;
    int m_type = -1;
    gfx::Color m_colour{0, 0, 0, 1};
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, time = nullptr, diffuseTexture = nullptr;
        gfx::EffectHandle materialEmissive = nullptr, world = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    IScene* m_scene = nullptr;
    ISceneNode* m_glow = nullptr;
    // The type whose star-burst the glow shows.
    int m_glowType = -1;
};
