// The hardpoint markers of the ship design screen.
#include "Graphics/HardPointNode.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

#include <cmath>

CHardPointNode::CHardPointNode() {
    m_material.diffuse = gfx::Color(1, 0, 0, 0.5f);
    m_material.ambient = gfx::Color(1, 0, 0, 0.5f);
    // The shine and glow colours and the power stay 0.
    // Half see-through: drawn in the scene's blended pass, over the hull it sits on.
    SetTransparent(true);
}

gfx::Result CHardPointNode::CreateMesh(gfx::Device* device, IScene* scene) {
    m_mesh = nullptr;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources != nullptr && device != nullptr) {
        m_mesh = gfx::Ref<gfx::Mesh>::Adopt(resources->GetMesh(device, "./gfx/models/", "hardpoint.x", 1, nullptr));
    }
    if (!m_mesh) {
        os::DebugOutput("ERROR: Mesh for hardpoint could not be created. ");
    }
    return gfx::kOk;
}

gfx::Result CHardPointNode::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || !m_mesh) {
        return gfx::kOk;
    }
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    // A full ambient light, so the red shows whatever lights the host's scene has (without them
    // the markers drew black).
    states->PushRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    // Lit by the material, whatever the host's scene set: unlit, the marker model drew white.
    states->PushRenderState(gfx::RenderState::Lighting, 1);
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetMaterial(&m_material);
    for (D3DXFRAME_EX* frame : m_frames) {
        if (frame == nullptr) {
            continue;
        }
        states->PushMatrix(&frame->matCombined);
        m_mesh->DrawSubset(0);
        states->PopMatrix();
    }
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::Ambient);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    return gfx::kOk;
}

gfx::Result CHardPointNode::InvalidateDeviceObjects(IScene*) {
    m_mesh = nullptr;
    return gfx::kOk;
}

gfx::Result CHardPointNode::RestoreDeviceObjects(IScene* scene) {
    return CreateMesh(scene != nullptr ? scene->GetDevice() : nullptr, scene);
}

D3DXFRAME_EX* CHardPointNode::Pick(const gfx::Vec3& origin, const gfx::Vec3& direction) const {
    return PickAmong(m_frames, origin, direction);
}

D3DXFRAME_EX* CHardPointNode::PickAmong(const FrameList& frames, const gfx::Vec3& origin,
                                        const gfx::Vec3& direction) const {
    if (!m_mesh) {
        return nullptr;
    }
    // The nearest marker the ray meets, by distance in the world (markers can overlap).
    D3DXFRAME_EX* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (D3DXFRAME_EX* frame : frames) {
        gfx::Matrix toFrame;
        float determinant = 0.0f;
        if (frame == nullptr || gfx::MatrixInverse(&toFrame, &determinant, &frame->matCombined) == nullptr ||
            std::fabs(determinant) < 1e-20f) {
            continue;
        }
        gfx::Vec3 from, way;
        gfx::Vec3TransformCoord(&from, &origin, &toFrame);
        gfx::Vec3TransformNormal(&way, &direction, &toFrame);
        if (gfx::Vec3Dot(&way, &way) <= 0.0f) {
            continue;
        }
        gfx::Vec3Normalize(&way, &way);
        float distance = 0.0f;
        if (!RayMeetsMesh(m_mesh.Get(), from, way, &distance, nullptr)) {
            continue;
        }
        // Back to the world: the hit point's distance from the ray's origin.
        const gfx::Vec3 local{from.x + way.x * distance, from.y + way.y * distance, from.z + way.z * distance};
        gfx::Vec3 hit;
        gfx::Vec3TransformCoord(&hit, &local, &frame->matCombined);
        const gfx::Vec3 offset{hit.x - origin.x, hit.y - origin.y, hit.z - origin.z};
        const float worldDistance = gfx::Vec3Dot(&offset, &offset);
        if (nearest == nullptr || worldDistance < nearestDistance) {
            nearest = frame;
            nearestDistance = worldDistance;
        }
    }
    return nearest;
}
