// The flat ring of a ringed planet on the galaxy map: a textured annulus of 64 segments, tilted,
// lit by the planet's star and drawn in the scene's transparent pass, with the ring effect or the
// fixed-function pipeline.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/RingStrip.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"

#include <string>

inline constexpr CoreGuid IID_IRingGraphic = CoreGuid::FromString("8E58C325-445C-4711-937B-7CDE2C18F1CE");

class IRingGraphic : public ICoreUnknown {
public:
    virtual void SetUp(float speed, float innerRadius, float outerRadius, float orbit, float planetSize, float tilt1,
                       float tilt2) = 0;
    virtual void SetTransparency(float transparency) = 0;

protected:
    ~IRingGraphic() = default;
};

class CRingGraphic : public CSceneNode, public CLitNode, public IRingGraphic {
public:
    static constexpr int32_t kSegments = 64;

    // Transparent from the start: the scene draws it in its transparent pass.
    CRingGraphic();
    ~CRingGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    void SetUp(float speed, float innerRadius, float outerRadius, float orbit, float planetSize, float tilt1,
               float tilt2) override;
    void SetTransparency(float transparency) override { m_transparency = transparency; }
    // SetUp, the light, and the picture: a bare name in "./gfx/planets/", a relative path in its
    // folder; any other path is refused and the ring draws untextured.
    void SetUpWithFile(float speed, float innerRadius, float outerRadius, float orbit, float planetSize,
                       const char* file, const gfx::Vec3& lightDirection, const gfx::Color& lightColor, float tilt1,
                       float tilt2);
    gfx::Result Init(IScene* scene);

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override;

    float GetSpeed() const { return m_speed; }
    bool HasTechnique() const { return m_technique != nullptr; }
    const CRingStrip& GetAnnulus() const { return m_annulus; }
    gfx::Texture* GetTexture() const { return m_texture; }
    const std::string& GetTextureFolder() const { return m_textureFolder; }
    const std::string& GetTextureName() const { return m_textureName; }
    const gfx::Material& GetPlainMaterial() const { return m_material; }

    static GraphicsSwitches& Switches();

private:
    void ReleaseDeviceObjects();
    gfx::Result DrawRing(IScene* scene, gfx::Device* device);

    gfx::Effect* m_effect = nullptr;
    CRingStrip m_annulus;
    gfx::Texture* m_texture = nullptr;
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, world = nullptr, worldInverseTranspose = nullptr;
        gfx::EffectHandle time = nullptr, diffuseTexture = nullptr, lightDir = nullptr, lightColor = nullptr;
        gfx::EffectHandle orbitCenter = nullptr, orbit = nullptr, planetSize = nullptr;
        gfx::EffectHandle ambient = nullptr, transparency = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    gfx::Material m_material;
    float m_speed = -1;
    float m_clock = 0;
    float m_orbit = -1;
    float m_planetSize = 0;
    float m_innerRadius = 0, m_outerRadius = 0;
    float m_transparency = 0;
    gfx::Matrix m_tilt = gfx::Matrix::Identity();
    IScene* m_scene = nullptr;
    std::string m_textureName, m_textureFolder;
    gfx::Vec4 m_centre;
    // Between PreRender and PostRender: the tilt is pushed.
    bool m_insideBracket = false;
};
