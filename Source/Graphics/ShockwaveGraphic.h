// The expanding ring of an explosion: a model of the explosions folder scaled up with time
// (progress x 35) and textured with a bit strip that plays once over the first second, drawn with
// "shockwave.fx" or on the fixed-function path in a flat grey ambient.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/MeshUtilities.h"

#include "Rendra/BitstripTexture.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/RefCounted.h"

#include <memory>
#include <string>

inline constexpr CoreGuid IID_IShockwaveGraphic = CoreGuid::FromString("471F210E-D8ED-46B8-95AC-F5ADE7F42294");

class CShockwaveGraphic : public CSceneNode, public CLitNode {
public:
    CShockwaveGraphic() = default;
    ~CShockwaveGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return m_polyCount; }

    // kInvalidArg when the model cannot be loaded (the wave then draws nothing).
    gfx::Result Init(IScene* scene);
    // Null clears the model name.
    void SetModelName(const char* name) { m_modelName = name != nullptr ? name : ""; }
    // Null keeps the current picture.
    void SetTextureName(const char* name) {
        if (name != nullptr) {
            m_textureName = name;
        }
    }
    void SetTransparency(float transparency) { m_transparency = transparency; }
    gfx::Result SetSpeed(float speed) {
        m_speed = speed;
        return gfx::kOk;
    }

    float GetProgress() const { return m_progress; }
    // The model's scale: progress x 35.
    float GetScale() const { return m_progress * 35.0f; }
    IBitstripTexture* GetBitstrip() const { return m_strip.get(); }
    bool UsesEffect() const { return m_technique != nullptr && !Switches().forceTnL; }

    // ForceNoTex does not set ForceTnL here.
    static GraphicsSwitches& Switches();
    // The flat ambient of the fixed-function path: (0.5, 0.5, 0.5, 0).
    static constexpr uint32_t kAmbient = 0x00808080u;

private:
    D3DXFRAME_EX* m_frames = nullptr; // the resource manager's, not owned
    float m_progress = 0.0f;
    float m_speed = 1.0f;
    int m_polyCount = 0;
    IScene* m_scene = nullptr;
    std::unique_ptr<IBitstripTexture> m_strip;
    gfx::Ref<gfx::Texture> m_texture;
    std::string m_textureName;
    FrameList m_meshFrames;
    gfx::Ref<gfx::Effect> m_effect;
    gfx::EffectHandle m_technique = nullptr;
    gfx::EffectHandle m_texDiffuse = nullptr;
    gfx::EffectHandle m_worldViewProj = nullptr;
    gfx::EffectHandle m_fTransparency = nullptr;
    float m_transparency = 0.0f;
    std::string m_modelName;
};

// A new shock wave with one reference for the caller: model and picture of the explosions folder,
// transparent, initialised on the scene.
CShockwaveGraphic* CreateShockwaveGraphic(IScene* scene, const char* model, const char* texture, float speed);
