// The sky behind every 3D view: point-sprite stars at random places in a shell around the camera,
// in at most four draws (one per star image), and large textured quads, the nebulae, on a sphere
// facing the centre. Hosts keep the node on the eye.
#pragma once

#include "Rendra/3DQuad.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rendra/Skybox.h"

#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Texture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CStarbox : public CSceneNode, public ISkybox {
public:
    // One star: position, point size and colour; 20 bytes.
    struct StarVertex {
        float x, y, z;
        float size;
        uint32_t color;
    };
    static constexpr uint32_t kStarFvf = 0x62;
    static constexpr int kStarImages = 4;

    struct Nebula {
        I3DQuad* quad = nullptr;
        gfx::Matrix world = gfx::Matrix::Identity();
        int32_t texture = 0;
    };

    CStarbox();
    ~CStarbox() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    void SetStarCount(int32_t n) { m_starCount = n; }
    // The star shell; the nebula distance and size limit both become near.
    void SetRadiusRange(float nearRadius, float farRadius);
    void SetNebulaRange(float distance, float limit);
    void SetNebulaCount(int32_t n) { m_nebulaCount = n; }
    void SetTextureFolder(const char* folder) { m_folder = folder != nullptr ? folder : ""; }
    void AddNebulaTexture(const char* file) { m_nebulaNames.emplace_back(file != nullptr ? file : ""); }
    // Point scaling is on when scaleEnable is exactly 1.
    void SetPointSprites(int32_t scaleEnable, float sizeMax, float sizeMin, float scaleA, float scaleB, float scaleC);
    gfx::Result SetProjection(const gfx::Matrix* projection) override;
    // Builds the stars and the nebulae; cube places stars in a cube, lowerHalf below y = 0.
    gfx::Result Init(IScene* scene, bool cube, bool lowerHalf);
    // Kept nebulae: the nebulae sit at infinity, so they are drawn once into the six faces of a box
    // around the eye and each frame lays the faces over the stars (one screen of fill in place of
    // forty quarter-screen blends). Each face holds the nebulae's colour and, in alpha, how much of
    // what lies behind shows through, so the stars under them are dimmed as before.
    void SetKeepNebulae(bool on);
    bool KeepsNebulae() const { return m_keepNebulae; }
    // Whether the faces are drawn and current (the next frame only lays them).
    bool NebulaFacesCurrent() const { return m_facesCurrent; }
    static constexpr uint32_t kNebulaFaceEdge = 1024;

    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return m_nebulaCount * 2; }
    // The sky surrounds the eye: it has no bounds to be culled by, and gives its parent none. What
    // hangs under it (a sun off to one side) keeps bounds of its own and is culled by them alone,
    // never taking the whole sky out of view with it.
    const CBoundBox* GetBounds(CBoundBox* out) override;

    int32_t GetStarCount() const { return m_starCount; }
    int32_t GetNebulaCount() const { return m_nebulaCount; }
    gfx::VertexBuffer* GetStarBuffer() const { return m_stars; }
    const std::vector<Nebula>& GetNebulae() const { return m_nebulae; }
    const gfx::Matrix& GetProjection() const { return m_projection; }

    // Start-up switches from the preferences: no point sprites (no stars at all), and the most stars
    // and nebulae a star box made by CreateStarbox has.
    static void SetForceNoPointSprites(bool on);
    static void SetBackgroundLimits(int32_t stars, int32_t nebulae);
    static void ResetSwitches();
    static bool IsForceNoPointSprites();
    static int32_t GetBackgroundStarLimit();
    static int32_t GetBackgroundNebulaLimit();

private:
    void ReleaseTextures();
    void LoadStarTextures(IScene* scene);
    void LoadNebulaTextures(IScene* scene);
    void ReleaseNebulae();
    gfx::Result BuildStars(gfx::Device* device, bool cube, bool lowerHalf);
    void BuildNebulae(bool lowerHalf);
    void DrawNebulaeDirect(gfx::Device* device, IRenderStateManager* states);
    void DrawNebulaeAt(gfx::Device* device);
    bool DrawNebulaFaces(gfx::Device* device, IRenderStateManager* states);
    void LayNebulaFaces(gfx::Device* device, IRenderStateManager* states);
    void ReleaseNebulaFaces();

    CBoundBox m_unbounded;
    gfx::VertexBuffer* m_stars = nullptr;
    std::vector<Nebula> m_nebulae;
    int32_t m_starCount = 0;
    float m_starNear = 0, m_starFar = 0;
    float m_nebulaDistance = 0, m_nebulaLimit = 0;
    std::string m_folder;
    int32_t m_nebulaCount = 0;
    std::vector<gfx::Texture*> m_nebulaTextures;
    std::vector<gfx::Texture*> m_starTextures;
    std::vector<std::string> m_nebulaNames;
    gfx::Matrix m_projection = gfx::Matrix::Identity();
    bool m_pointScaleEnable = true;
    float m_pointSizeMax = 64.0f, m_pointSizeMin = 0.0f;
    float m_pointScaleA = 0.0f, m_pointScaleB = 0.0f, m_pointScaleC = 1.0f;
    bool m_keepNebulae = false;
    bool m_facesCurrent = false;
    std::array<gfx::Ref<gfx::Texture>, 6> m_nebulaFaces;
};

// A star box of the usual sky (stars 250 to 500 away, nebulae at 250, "./gfx/Space/"), with one
// reference for the caller; the counts are capped by the background limits.
CStarbox* CreateStarbox(IScene* scene, int32_t starCount, int32_t nebulaCount, bool lowerHalf);
// The same sky with the counts as given (no limits of the game's preferences).
CStarbox* MakeStarbox(IScene* scene, int32_t starCount, int32_t nebulaCount, bool lowerHalf);
