// A star: a sphere with an animated flame from the star effect, or a textured lit sphere without a
// usable effect, and a camera-facing glow quad around it as a child node.
#pragma once

#include "Graphics/GraphicsUtilities.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Mesh.h"

#include <string>

// Declares a star as a scene node, together with a reference-counted interface for adjusting it.
// The inline setters only store a value in a member; nothing is rebuilt or sent to the device at
// the moment of the call. Numeric members that start negative count as unset, so a caller who
// wants fixed values sets them before Init. Restoring device objects runs Init again, which makes
// Init both the first set-up and the way back after a device loss.
inline constexpr CoreGuid IID_IStarGraphic = CoreGuid::FromString("35BC36D5-22A0-4D57-AD88-A34295B7DCB4");

class IStarGraphic : public ICoreUnknown {
public:
    virtual void SetScale(float scale) = 0;
    virtual const char* GetGlowTextureName() = 0;
    virtual void SetNoiseSeed0(float value) = 0;
    virtual float GetNoiseSeed0() = 0;
    virtual void SetNoiseSeed1(float value) = 0;
    virtual float GetNoiseSeed1() = 0;
    virtual void SetQuality(float value) = 0;
    virtual float GetQuality() = 0;
    virtual void SetTurbulence(float value) = 0;
    virtual float GetTurbulence() = 0;
    // The material's ambient colour.
    virtual void SetColor(const gfx::Color& colour) = 0;
    virtual gfx::Color GetColor() = 0;
    virtual void SetTint(const gfx::Color& tint) = 0;
    virtual void SetColorShift(const gfx::Color& shift) = 0;

protected:
    // Protected and not virtual, so deleting a star through this interface does not compile; a
    // holder gives it up with Release.
    ~IStarGraphic() = default;
};

class CStarGraphic : public CSceneNode, public IStarGraphic {
public:
    CStarGraphic() = default;
    ~CStarGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    // Both bases bring reference counting, and both are led to the one count in CSceneNode. With
    // two counts, one holder could destroy the star while another still uses it.
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    // A full Init, so whatever Init loads has to stand being loaded a second time on the same
    // object.
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override;

    // Loads the effect, the sphere, the star image and makes the glow; draws the values still unset.
    gfx::Result Init(IScene* scene);
    // Noise seeds, quality and turbulence change only when given above 0; names only when given.
    void SetParameters(float speed, float size, const char* starTexture, const char* glowTexture, float noiseSeed0,
                       float noiseSeed1, float quality, float turbulence, const gfx::Color& colour);
    // The sphere model; on the fixed-function path a copy scaled to the star's radius on every axis.
    gfx::Mesh* CreateSphere();

    void SetScale(float scale) override;
    // Points into m_glowTextureName: it goes stale when that string changes or the star is
    // destroyed, so copy the text to keep it.
    const char* GetGlowTextureName() override { return m_glowTextureName.c_str(); }
    void SetNoiseSeed0(float value) override { m_noiseSeed0 = value; }
    float GetNoiseSeed0() override { return m_noiseSeed0; }
    void SetNoiseSeed1(float value) override { m_noiseSeed1 = value; }
    float GetNoiseSeed1() override { return m_noiseSeed1; }
    void SetQuality(float value) override { m_quality = value; }
    float GetQuality() override { return m_quality; }
    void SetTurbulence(float value) override { m_turbulence = value; }
    float GetTurbulence() override { return m_turbulence; }
    void SetColor(const gfx::Color& colour) override { m_material.ambient = colour; }
    gfx::Color GetColor() override { return m_material.ambient; }
    void SetTint(const gfx::Color& tint) override { m_tint = tint; }
    void SetColorShift(const gfx::Color& shift) override { m_colorShift = shift; }

    float GetSize() const { return m_size; }
    float GetSpeed() const { return m_speed; }
    bool HasTechnique() const { return m_technique != nullptr; }
    // No reference is added here; a caller who keeps the texture longer than the star holds it
    // must take one.
    gfx::Texture* GetStarTexture() const { return m_starTexture; }
    gfx::Mesh* GetSphere() const { return m_sphere; }

    static GraphicsSwitches& Switches();

private:
    void ReleaseDeviceObjects();
    void LoadStarTexture(const std::string& file);
    void MakeGlow(IScene* scene, float scale, bool named);
    void SetBoundsOfSize(float halfExtent);

    // Plain pointers with no automatic release: code that replaces or drops one has to release it
    // explicitly.
    gfx::Effect* m_effect = nullptr;
    gfx::Mesh* m_sphere = nullptr;
    gfx::Texture* m_starTexture = nullptr;
    // Effect handles belong to the effect they were looked up in, so they must not be used once
    // m_effect is released or replaced.
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, world = nullptr, view = nullptr, projection = nullptr;
        gfx::EffectHandle time = nullptr, flame = nullptr, noise = nullptr, sunSize = nullptr;
        gfx::EffectHandle noiseSeed0 = nullptr, noiseSeed1 = nullptr, quality = nullptr, turbulence = nullptr;
        gfx::EffectHandle tint = nullptr, colorShift = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    gfx::Material m_material;
    // -1 lies outside the values above 0 that SetParameters accepts, so it can mark a value as
    // unset. SetParameters with a seed of 0 leaves -1 in place, while SetNoiseSeed0(0) stores the
    // 0.
    float m_noiseSeed0 = -1, m_noiseSeed1 = -1;
    float m_size = -10, m_speed = -10;
    float m_quality = -1, m_turbulence = -1;
    gfx::Color m_tint{1, 1, 1, 1};
    gfx::Color m_colorShift{0, 0, 0, 0};
    gfx::Matrix m_scale = gfx::Matrix::Identity();
    std::string m_starTextureName, m_glowTextureName;
    float m_time = 0;
    IScene* m_scene = nullptr;
    int m_pushed = 0;
};
