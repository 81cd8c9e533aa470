// A defence showing itself when a shot hits it: a shield, point-defence screen or armour shell
// around the target whose vertices glow near the recorded impact points during the first half of
// the flash and then fade. Each defence has its own copy of the mesh, so its glow is its own.
#pragma once

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"

#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <string>
#include <vector>

namespace gfx {
class Mesh;
class Texture;
} // namespace gfx

class XRObject;

inline constexpr CoreGuid IID_CWeaponDefense = CoreGuid::FromString("962E394E-5370-4281-AC41-82EA2828F432");

class CWeaponDefense : public CSceneNode, public CLitNode {
public:
    CWeaponDefense();
    ~CWeaponDefense() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    gfx::Result FrameMove(float seconds) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override;

    // kInvalidArg without a model or texture name (ForceNoTex needs no texture) or when the mesh
    // cannot be loaded.
    gfx::Result Init(IScene* scene);
    // Stores the files, duration, scale, defended object and reference node and picks the colour
    // from the texture name ("shield", "point", "armor", else white).
    gfx::Result SetUp(const char* modelFile, const char* textureFile, float duration, float scale,
                      XRObject* defended, ISceneNode* reference);

    // What CreateWeaponDefense does after the reference: SetUp, Init (its result ignored), the
    // name when an object is defended, transparent.
    void Prepare(IScene* scene, const char* modelFile, const char* textureFile, float duration, float scale,
                 XRObject* defended, ISceneNode* reference);
    // Where the shot from origin towards target meets the defence: in world space and in the
    // reference node's space (the node's parent space, where hits are kept). A miss gives the
    // point (0, 50, 0) of the reference node's space.
    void FindImpact(const gfx::Vec3& origin, const gfx::Vec3& target, gfx::Vec3* world, gfx::Vec3* local);
    // A hit in the reference node's space; the glow is recomputed.
    void AddHit(const gfx::Vec3& point);

    const gfx::Material& GetMaterial() const { return m_material; }
    const std::vector<gfx::Vec3>& GetHits() const { return m_hits; }
    float GetElapsed() const { return m_elapsed; }
    float GetGlowRadius() const { return m_glowRadius; }
    gfx::Mesh* GetMesh() const { return m_mesh.Get(); }
    // The vertex's colour as the glow left it (0 without a mesh or for an index past the end).
    uint32_t VertexColour(uint32_t index) const;

    static GraphicsSwitches& Switches();
    static constexpr uint32_t kDefenseGrey = 0xFF808080u;

private:
    void ResetGlow();
    void UpdateGlow();
    uint32_t DiffuseOffset() const;

    gfx::Ref<gfx::Mesh> m_mesh;
    gfx::Ref<gfx::Texture> m_texture;
    float m_elapsed = 0.0f;
    float m_glowTimer = 0.0f;
    float m_duration = 1.0f;
    float m_rate = 2.0f;
    float m_phase = 0.0f;
    float m_glowRadius = 0.0f;
    float m_scale = 1.0f;
    std::string m_modelFile;
    std::string m_textureFile;
    IScene* m_scene = nullptr;
    ISceneNode* m_reference = nullptr; // not counted: the defended object's graphic, its parent
    XRObject* m_defended = nullptr;
    gfx::Material m_material;
    std::vector<gfx::Vec3> m_hits;
};

// A defence with one reference for the caller, set up and initialised on the scene, transparent;
// named "Wpn Def : <object> tex=<texture>" when it defends an object.
CWeaponDefense* CreateWeaponDefense(IScene* scene, const char* modelFile, const char* textureFile, float duration,
                                    float scale, XRObject* defended, ISceneNode* reference);
