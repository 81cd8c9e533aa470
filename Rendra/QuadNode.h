// Quad nodes: a flat textured rectangle in its node's x-z plane, sized from a box and centred on
// the node's origin, drawn with the node's world transform; and the quad that plays a bit strip.
#pragma once

#include "Rendra/BitstripTexture.h"
#include "Rendra/BoundBox.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/RendraApi.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include <string>
#include <vector>

class RENDRA_API CQuadNode : public CSceneNode, public IColoredNode {
public:
    CQuadNode();
    ~CQuadNode() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float) override { return gfx::kOk; }
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return 2; }

    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override { return 1; }

    virtual void Init(const gfx::Vec3& corner1, const gfx::Vec3& corner2, const gfx::Color& colour, const char* folder,
                      const char* file);
    // Builds the four vertices from the box's size and loads the texture (".dds" when missing).
    virtual gfx::Result Create(IScene* scene);

    const std::vector<LITVERTEX>& Vertices() const { return m_vertices; }

protected:
    void LoadTexture(IScene* scene);

    gfx::Color m_colour{1, 1, 1, 1};
    gfx::Ref<gfx::Texture> m_texture;
    std::string m_folder, m_file;
    CBoundBox m_extent;
    std::vector<LITVERTEX> m_vertices;
};

class RENDRA_API CBitstripQuadNode : public CQuadNode {
public:
    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    gfx::Result Create(IScene* scene) override;
    // Loads the strip from folder and file; the quad itself names no texture.
    void Init(const gfx::Vec3& corner1, const gfx::Vec3& corner2, const gfx::Color& colour, const char* folder,
              const char* file) override;
    void SetAnimation(float framesPerSecond, bool loop) { m_player.SetAnimation(framesPerSecond, loop); }
    CBitstripTexture& Strip() { return m_player.Strip(); }

private:
    CStripPlayer m_player;
};

RENDRA_API ISceneNode* CreateQuad(IScene* scene, gfx::Vec3 corner1, gfx::Vec3 corner2, gfx::Color colour,
                                  const char* folder, const char* file);
RENDRA_API ISceneNode* CreateBitstripQuad(IScene* scene, gfx::Vec3 corner1, gfx::Vec3 corner2, gfx::Color colour,
                                          const char* folder, const char* file, float framesPerSecond, bool loop);
