// The ship design screen's hardpoint markers: a small translucent red model drawn at each listed
// hardpoint frame of a ship graphic, and the pick that tells which marker a ray meets.
#pragma once

#include "Graphics/MeshUtilities.h"

#include "Rendra/SceneNode.h"

#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/RefCounted.h"

class CHardPointNode : public CSceneNode {
public:
    CHardPointNode();
    ~CHardPointNode() override = default;

    gfx::Result Render(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return m_mesh ? static_cast<int>(m_mesh->GetNumFaces()) : 0; }

    // The marker model "hardpoint.x" of the models folder through the scene's resource manager;
    // without one (or without the model) the markers draw nothing and the reason is logged.
    // Always kOk, as a missing marker must not stop the design screen.
    gfx::Result CreateMesh(gfx::Device* device, IScene* scene);
    // The radius the marker model is meant to have (kept for a drawn sphere in its place).
    void SetRadius(float radius) { m_radius = radius; }
    float GetRadius() const { return m_radius; }
    // The frames to mark, borrowed from a ship graphic that outlives this node's use of them.
    void SetFrames(const FrameList& frames) { m_frames = frames; }
    const FrameList& GetFrames() const { return m_frames; }
    // The listed frame whose marker the ray (origin, direction, in the frames' space) meets
    // nearest to its origin; null when none.
    D3DXFRAME_EX* Pick(const gfx::Vec3& origin, const gfx::Vec3& direction) const;
    // The same over some of the frames (those a caller may choose from).
    D3DXFRAME_EX* PickAmong(const FrameList& frames, const gfx::Vec3& origin, const gfx::Vec3& direction) const;
    gfx::Mesh* GetMesh() const { return m_mesh.Get(); }
    const gfx::Material& GetMaterial() const { return m_material; }

private:
    FrameList m_frames;
    gfx::Ref<gfx::Mesh> m_mesh;
    gfx::Material m_material;
    float m_radius = 0.5f;
};
