// A satellite: a textured sphere that circles its centre (a moon circling its planet), shaded by
// the satellite effect or the fixed-function pipeline. The battles reach a moon's place on its orbit
// and its fade through IOrbitingGraphic.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/Mesh.h"

#include <string>

inline constexpr CoreGuid IID_IOrbitingGraphic = CoreGuid::FromString("A3230CB1-58D0-4EC0-AD37-E57306E80CEA");

class IOrbitingGraphic : public ICoreUnknown {
public:
    // Stores the orbit; with a scene the sphere is made again at the new size.
    virtual void SetOrbit(float speed, float size, float orbitRadius, float planetSize, float tiltX, float tiltZ) = 0;
    // Where the satellite stands on its orbit now: moved along x by the orbit radius, turned about y
    // by minus the time times the speed, then tilted.
    virtual gfx::Result GetOrbitMatrix(gfx::Matrix* out) = 0;
    // 0 shown whole; above 0 drawn without depth writes, fading as the effect says.
    virtual void SetTransparency(float transparency) = 0;

protected:
    ~IOrbitingGraphic() = default;
};

class COrbitingGraphic : public CSceneNode, public CLitNode, public IOrbitingGraphic {
public:
    COrbitingGraphic();
    ~COrbitingGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    void SetOrbit(float speed, float size, float orbitRadius, float planetSize, float tiltX, float tiltZ) override;
    gfx::Result GetOrbitMatrix(gfx::Matrix* out) override;
    void SetTransparency(float transparency) override { m_transparency = transparency; }
    // The picture: a bare name in "./gfx/planets/", a relative path in its folder; any other path is
    // refused and the satellite draws untextured.
    void SetUp(float speed, float size, float orbitRadius, float planetSize, const char* texture,
               const gfx::Vec3& lightDirection, const gfx::Color& lightColor, float tiltX, float tiltZ);
    gfx::Result Init(IScene* scene);
    gfx::Mesh* CreateSphere();

    gfx::Result FrameMove(float seconds) override;
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Matrix* GetWorldTransform(gfx::Matrix* out) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return Init(scene); }
    int GetPolyCount() override;

    float GetSize() const { return m_size; }
    float GetSpeed() const { return m_speed; }
    float GetOrbitRadius() const { return m_orbitRadius; }
    float GetTransparency() const { return m_transparency; }
    bool HasTechnique() const { return m_technique != nullptr; }
    gfx::Mesh* GetSphere() const { return m_sphere; }
    gfx::Texture* GetTexture() const { return m_texture; }
    const std::string& GetTextureFolder() const { return m_textureFolder; }
    const std::string& GetTextureName() const { return m_textureName; }

    static GraphicsSwitches& Switches();

private:
    void ReleaseDeviceObjects();

    gfx::Effect* m_effect = nullptr;
    gfx::Mesh* m_sphere = nullptr;
    gfx::Texture* m_texture = nullptr;
    struct Handles {
        gfx::EffectHandle worldViewProjection = nullptr, world = nullptr, worldInverseTranspose = nullptr;
        gfx::EffectHandle time = nullptr, diffuseTexture = nullptr, size = nullptr, lightDir = nullptr;
        gfx::EffectHandle lightColor = nullptr, orbitCenter = nullptr, orbit = nullptr, planetSize = nullptr;
        gfx::EffectHandle ambient = nullptr, transparency = nullptr;
    } m_handles;
    gfx::EffectHandle m_technique = nullptr;
    float m_transparency = 0;
    float m_size = -1, m_speed = -1, m_time = 0, m_orbitRadius = -1, m_planetSize = 0;
    float m_tiltX = 0, m_tiltZ = 0;
    gfx::Matrix m_tilt = gfx::Matrix::Identity();
    gfx::Vec4 m_orbitCentre;
    std::string m_textureName, m_textureFolder;
    IScene* m_scene = nullptr;
};
