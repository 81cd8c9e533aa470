// A scene node of six textured faces of a cube around its origin, drawn with depth test, depth
// writes and lighting off and with a projection of its own. It follows whatever local transform
// its host gives it (hosts keep it on the eye).
#pragma once

#include "Rendra/3DQuad.h"
#include "Rendra/RendraApi.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Texture.h"

#include <string>

class RENDRA_API ISkybox : public ICoreUnknown {
public:
    // kPointer for null, else the projection the faces are drawn with.
    virtual gfx::Result SetProjection(const gfx::Matrix* projection) = 0;

protected:
    ~ISkybox() = default;
};

class RENDRA_API CSkybox : public CSceneNode, public ISkybox {
public:
    static constexpr int kFaceCount = 6;

    CSkybox();
    ~CSkybox() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return 12; }
    // Each face's texture through the scene's resource manager; then the device's current
    // projection becomes the sky box's.
    virtual gfx::Result LoadTextures(IScene* scene);

    gfx::Result SetProjection(const gfx::Matrix* projection) override;

    // Faces at +z, -z, +x, -x, +y and -y, size / 2 from the origin.
    void SetSize(float size);
    void SetTextureNames(const char* folder, const char* const faces[kFaceCount]);
    const gfx::Matrix& FaceMatrix(int face) const { return m_faces[face]; }

private:
    C3DQuad m_quad;
    float m_size = 0;
    gfx::Matrix m_faces[kFaceCount];
    gfx::Ref<gfx::Texture> m_textures[kFaceCount];
    std::string m_folder;
    std::string m_faceFiles[kFaceCount];
    gfx::Matrix m_projection = gfx::Matrix::Identity();
};

// A sky box of the size with the six face textures, one reference for the caller.
RENDRA_API ISceneNode* CreateSkybox(IScene* scene, float size, const char* folder, const char* front, const char* back,
                                    const char* right, const char* left, const char* top, const char* bottom);
