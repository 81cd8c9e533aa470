// Billboards: a textured rectangle that always faces the camera, placed at a point of its node,
// with a colour, an optional pulse of its opacity and a transparency; and the billboard that plays
// a bit strip as its texture.
#pragma once

#include "Rendra/BitstripTexture.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/RendraApi.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include <string>
#include <vector>

class RENDRA_API IBillboardQuad : public ICoreUnknown {
public:
    // Width and height (two floats) and the depth of the four vertices; rebuilds them.
    virtual void SetSize(const float* size, float depth) = 0;
    // Writes width and height to size and the first vertex's depth (0 without vertices); size.
    virtual float* GetSize(float* size, float* depth) = 0;
    // The opacity follows |min + sin(elapsed x frequency) x (max - min)| (frequency in radians a
    // second); applied at once.
    virtual gfx::Result SetPulse(bool enabled, float minimum, float maximum, float frequency) = 0;
    virtual void SetDepthTest(bool enabled) = 0;
    // 0 opaque to 1 invisible: the vertices' alpha becomes 1 - transparency.
    virtual void SetTransparency(float transparency) = 0;

protected:
    ~IBillboardQuad() = default;
};

class RENDRA_API CBillboardQuad : public CSceneNode, public IColoredNode, public IBillboardQuad {
public:
    CBillboardQuad();
    ~CBillboardQuad() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return 0; }

    // The index is not looked at: a billboard has one colour.
    gfx::Result SetColor(int index, const gfx::Color* colour) override;
    gfx::Color* GetColor(int index, gfx::Color* out) override;
    int GetColorCount() override { return 1; }

    void SetSize(const float* size, float depth) override;
    float* GetSize(float* size, float* depth) override;
    gfx::Result SetPulse(bool enabled, float minimum, float maximum, float frequency) override;
    void SetDepthTest(bool enabled) override { m_depthTest = enabled; }
    void SetTransparency(float transparency) override;

    void Init(const gfx::Vec3& position, const gfx::Color& colour, float width, float height, float depth,
              const char* folder, const char* file);
    // Rebuilds the vertices at depth 0 and loads the texture (".dds" when the file is missing).
    virtual gfx::Result Create(IScene* scene);

    const std::vector<LITVERTEX>& Vertices() const { return m_vertices; }
    float Transparency() const { return m_transparency; }

protected:
    void WriteAlpha(float alpha);
    void LoadTexture(IScene* scene);

    gfx::Vec3 m_position;
    gfx::Color m_colour{1, 1, 1, 1};
    float m_width = 64, m_height = 64;
    bool m_depthTest = true;
    gfx::Ref<gfx::Texture> m_texture;
    std::string m_folder, m_file;
    float m_transparency = 0;
    std::vector<LITVERTEX> m_vertices;
    bool m_pulse = false;
    float m_pulseMin = 0, m_pulseMax = 0, m_pulseFrequency = 0;
    float m_elapsed = 0;
};

class RENDRA_API CBitstripBillboardNode : public CBillboardQuad {
public:
    gfx::Result FrameMove(float elapsedSeconds) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    gfx::Result Create(IScene* scene) override;
    // Loads the strip and sets the billboard up without a texture file of its own.
    virtual void Init(const gfx::Vec3& position, float width, float height, const gfx::Color& colour,
                      const char* folder, const char* file);
    void SetAnimation(float framesPerSecond, bool loop) { m_player.SetAnimation(framesPerSecond, loop); }
    CBitstripTexture& Strip() { return m_player.Strip(); }

private:
    CStripPlayer m_player;
};

// The factories: each node comes with one reference for the caller, created on the scene.
RENDRA_API ISceneNode* CreateBillboardQuad(IScene* scene, gfx::Vec3 position, gfx::Color colour, float width,
                                           float height, const char* folder, const char* file, float depth);
RENDRA_API ISceneNode* CreateBitstripBillboard(IScene* scene, gfx::Vec3 position, gfx::Color colour, float width,
                                               float height, const char* folder, const char* file,
                                               float framesPerSecond, bool loop);
