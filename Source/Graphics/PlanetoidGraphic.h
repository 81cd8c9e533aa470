// One planet of the galaxy map: a lit, slowly turning sphere with its surface picture, two drifting
// cloud layers, city lights on the night side and a halo billboard, and a dent and a transparency
// with which the battles crush and fade it. Lit and coloured children share its light and colours.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"

#include "Rendra/ColoredNode.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Mesh.h"

#include <string>

inline constexpr CoreGuid IID_CPlanetoidGraphic = CoreGuid::FromString("E5825A25-93E6-491E-B549-FF80CDE009C7");

// The planet switches: ForceTnL, ForceNoTex and no city lights (which the options screen changes
// while the game runs).
struct PlanetSwitches : GraphicsSwitches {
    bool forceNoCityLights = false;
};

class CPlanetoidGraphic : public CSceneNode, public CLitNode, public IColoredNode {
public:
    static constexpr float kMaxPopulation = 0.75f;

    CPlanetoidGraphic();
    ~CPlanetoidGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result Init(IScene* scene);
    void SetSize(float size) { m_size = size; }
    float GetSize() const { return m_size; }
    void SetDentPercent(float percent) { m_dentPercent = percent; }
    float GetDentPercent() const { return m_dentPercent; }
    void SetTransparency(float transparency) { m_transparency = transparency; }
    float GetTransparency() const { return m_transparency; }

    void SetUpWithTexture(float rotationSpeed, float size, gfx::Texture* texture, const gfx::Vec3& lightDirection,
                          const gfx::Color& lightColor);
    // The picture: a bare name in "./gfx/planets/", a relative path in its folder; any other path is
    // refused and the planet draws untextured.
    void SetUpWithFile(float rotationSpeed, float size, const char* file, const gfx::Vec3& lightDirection,
                       const gfx::Color& lightColor);
    void SetMirror(int32_t mirrorX, int32_t mirrorY);
    // Never more than 0.75.
    void SetPopulation(float population);
    float GetPopulation() const { return m_population; }
    void SetQuality(int32_t quality);
    gfx::Mesh* CreateSphere();
    void AddHalo(float size);

    // Lit children share the planet's light; coloured children its colours.
    void SetLightDirection(const gfx::Vec3* direction) override;
    void SetLightColor(const gfx::Color* colour) override;
    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override;

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    void UpdateBounds() override;
    // The bounds of the planet without its moon or ring (which orbit far beyond it): what the
    // markers around a planet frame.
    CBoundBox GetBoundsWithoutSatellites();
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override;

    float GetRotationSpeed() const { return m_rotationSpeed; }
    bool HasTechnique() const { return m_technique != nullptr; }
    const gfx::Material& GetPlainMaterial() const { return m_material; }
    const std::string& GetCloudName(int layer) const { return layer == 0 ? m_cloudName1 : m_cloudName2; }
    const std::string& GetTextureFolder() const { return m_textureFolder; }
    const std::string& GetTextureName() const { return m_textureName; }
    gfx::Texture* GetSurfaceTexture() const { return m_surface; }
    gfx::Texture* GetCityLightTexture() const { return m_cityLights; }
    gfx::Mesh* GetSphere() const { return m_sphere; }
    // The world matrix the effect path last drew with (mirrored as the flags say).
    const gfx::Matrix& GetLastEffectWorld() const { return m_lastEffectWorld; }

    static PlanetSwitches& Switches();

private:
    void ReleaseAll();
    void LoadSurface();
    void LoadCityLights();
    void PickClouds();
    gfx::Result DrawEffect(IScene* scene);
    void RemoveHalo();
    // Own bounds of half-extent size / 2 on each axis.
    void SetHalfSizeBounds();

    gfx::Effect* m_effect = nullptr;
    gfx::Mesh* m_sphere = nullptr;
    gfx::Texture* m_surface = nullptr;
    gfx::Texture* m_cloud1 = nullptr;
    gfx::Texture* m_cloud2 = nullptr;
    gfx::Texture* m_cityLights = nullptr;
    struct Handles {
        gfx::EffectHandle viewProjection = nullptr, world = nullptr, worldPos = nullptr,
                          worldInverseTranspose = nullptr;
        gfx::EffectHandle viewInverse = nullptr, time = nullptr, diffuseTexture = nullptr, size = nullptr;
        gfx::EffectHandle lightDir = nullptr, lightColor = nullptr, population = nullptr;
        gfx::EffectHandle cloud1 = nullptr, cloud2 = nullptr, ambient = nullptr, cityLights = nullptr;
        gfx::EffectHandle cloudTime = nullptr, dentPercent = nullptr, transparency = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    gfx::Material m_material;
    float m_size = -1;
    float m_rotationSpeed = -1;
    float m_clock = 0;
    float m_population = -1;
    float m_cloudSpeed = 0;
    float m_dentPercent = 0;
    float m_transparency = 0;
    int32_t m_mirrorY = 0, m_mirrorX = 0;
    int32_t m_quality = 0;
    std::string m_textureName, m_cloudName1, m_cloudName2, m_textureFolder;
    IScene* m_scene = nullptr;
    gfx::Matrix m_lastEffectWorld = gfx::Matrix::Identity();
    // Between PreRender and PostRender: the turn is pushed.
    bool m_insideBracket = false;
};
