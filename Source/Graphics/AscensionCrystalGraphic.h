// An ascension crystal on the map: the glowing "AscensionAura.X" model, pulsing and turning slowly,
// with a large starburst glow behind it.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"

inline constexpr CoreGuid IID_IAscensionCrystalGraphic = CoreGuid::FromString("F45E5C2B-C8E7-4CFF-8355-24B2B90DEB3D");

class CAscensionCrystalGraphic : public CSceneNode {
public:
    CAscensionCrystalGraphic() = default;
    ~CAscensionCrystalGraphic() override;

    // IID_IAscensionCrystalGraphic answers with the node itself.
    bool QueryInterface(const CoreGuid& iid, void** out) override;

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override { return m_model.polyCount; }

    // The starburst, the effect, the spin rate and the model; kInvalidArg (nothing held, no
    // starburst) without the model or its picture.
    gfx::Result Init(IScene* scene);
    // Nothing when the type is the stored one and the model is animated; with a scene loads the
    // model and its picture.
    gfx::Result LoadModel(int type);

    float GetPulse() const { return m_pulse; }
    float GetSpinRate() const { return m_spinRate; }
    gfx::Color GetEmissive() const { return m_emissive; }
    bool HasTechnique() const { return m_technique != nullptr; }
    ISceneNode* GetStarburst() const { return m_starburst; }
    gfx::Texture* GetTexture() const { return m_texture; }
    const AnimatedModel& GetModel() const { return m_model; }

    // Not tied to any preference: they stay off unless a caller sets them.
    static GraphicsSwitches& Switches();

private:
    void ReleaseDeviceObjects();
    void ReleaseStarburst();

    AnimatedModel m_model;
    float m_clock = 0;
    // The spin's own clock: the animation clock goes back to 0 at every draw.
    float m_spinClock = 0;
    IScene* m_scene = nullptr;
    gfx::Texture* m_texture = nullptr;
    gfx::Effect* m_effect = nullptr;
    float m_spinRate = -1;
    float m_pulse = 0;
    float m_pulseDirection = 1;
    int m_type = -1;
    gfx::Color m_emissive{0, 0, 0, 1};
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, time = nullptr, diffuseTexture = nullptr;
        gfx::EffectHandle materialEmissive = nullptr, world = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    ISceneNode* m_starburst = nullptr;
};
