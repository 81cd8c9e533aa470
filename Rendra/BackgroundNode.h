// A scene node that covers a screen rectangle with a texture, drawn without depth writes; its
// colour tints it and its texture transform maps the texture onto the rectangle.
#pragma once

#include "Rendra/ColoredNode.h"
#include "Rendra/RendraApi.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Texture.h"

#include <string>
#include <vector>

class IScene;

class RENDRA_API IBackground : public ICoreUnknown {
public:
    virtual gfx::Result SetScreenRect(const gfx::Rect* rect) = 0;
    // Maps the corners' texture coordinates (0,1), (0,0), (1,1), (1,0) through the matrix.
    virtual gfx::Result SetTextureTransform(const gfx::Matrix* matrix) = 0;
    // Not used; kNotImpl.
    virtual gfx::Result Reserved() = 0;
    virtual const gfx::Matrix* GetTextureTransform() = 0;

protected:
    ~IBackground() = default;
};

class RENDRA_API CBackgroundNode : public CSceneNode, public IBackground, public IColoredNode {
public:
    CBackgroundNode();
    ~CBackgroundNode() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;

    gfx::Result SetScreenRect(const gfx::Rect* rect) override;
    gfx::Result SetTextureTransform(const gfx::Matrix* matrix) override;
    gfx::Result Reserved() override { return gfx::kNotImpl; }
    const gfx::Matrix* GetTextureTransform() override { return &m_textureTransform; }

    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override { return 1; }

    // Folder and file are kept only when both are given.
    void SetTextureName(const char* folder, const char* file);
    // The texture and the file's image information, through the scene's resource manager.
    void LoadTexture(IScene* scene, bool withImageInfo);

private:
    void MakeVertices();

    std::vector<VERTEX2D> m_vertices;
    gfx::Ref<gfx::Texture> m_texture;
    std::string m_folder;
    std::string m_file;
    gfx::ImageInfo m_imageInfo;
    gfx::Matrix m_textureTransform = gfx::Matrix::Identity();
    gfx::Color m_colour{1, 1, 1, 1};
};

// A background node covering the rectangle with the texture, one reference for the caller.
RENDRA_API ISceneNode* CreateBackground(IScene* scene, gfx::Rect rect, const char* folder, const char* file);
