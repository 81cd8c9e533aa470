// The drawn shot of a battle weapon.
#include "Graphics/WeaponFireGraphic.h"

#include "Rendra/FrameRecords.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Os/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Draws one weapon shot by playing an animated model stretched to the shot's length. Init takes
// the model's frame hierarchy from the resource manager and a controller cloned for this fire;
// FrameMove advances that controller and Render poses the frames and draws them. The hierarchy is
// shared between fires of the same model, so each draw has to pose it again, and whatever differs
// per fire is kept in the node itself. The model file and recolouring must be set before Init, and
// the beam flag before SetLength, which ties a beam's speed to its length.
constexpr const char* kFireModelFolder = "./gfx/weapons/";
// The vertex colour's offset in a vertex of position and normal.
constexpr uint32_t kDiffuseOffset = 24;

} // namespace

GraphicsSwitches& CWeaponFire::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CWeaponFire::CWeaponFire() {
    char name[64];
    std::snprintf(name, sizeof name, "Weapon Fire %u", os::TickCount());
    SetName(name);
}

CWeaponFire::~CWeaponFire() = default;

bool CWeaponFire::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_CWeaponFire) {
        return AnswerGraphicsInterface(this, static_cast<CSceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CWeaponFire::SetLength(float distance) {
    const float d = std::fabs(distance);
    m_lengthScale = d * 0.01f;
    if (m_beam) {
        // A beam's animation runs at the same rate whatever its length.
        m_speed = m_lengthScale;
    }
    // The limit is the angle that moves the far end about 10 units sideways: a distance of 250
    // gives a length scale of 2.5 and atan(10 / 250), about 0.04 radians. The test also keeps a
    // zero distance out of the division.
    m_sweepLimit = m_lengthScale > 0.00001f ? std::atan(10.0f / d) : 0.0f;
    CBoundBox bounds;
    bounds.Set(gfx::Vec3(-d / 2, -d / 2, -d / 2), gfx::Vec3(d / 2, d / 2, d / 2));
    SetLocalBounds(&bounds);
    return gfx::kOk;
}

gfx::Result CWeaponFire::SetWidthPercent(uint32_t percent) {
    m_widthScale = static_cast<float>(percent) * 0.01f;
    return gfx::kOk;
}

gfx::Result CWeaponFire::SetSpeed(float speed) {
    m_speed = speed;
    return gfx::kOk;
}

gfx::Result CWeaponFire::SetEndTime(float seconds) {
    m_endTime = seconds;
    return gfx::kOk;
}

void CWeaponFire::SetRecolor(bool recolor, uint32_t argb) {
    m_recolor = recolor;
    m_recolorColour = argb;
}

void CWeaponFire::GetFireInfo(int32_t* launchFrame, int32_t* impactFrame, int32_t* frameCount) const {
    if (launchFrame != nullptr) {
        *launchFrame = m_launchFrame;
    }
    if (impactFrame != nullptr) {
        *impactFrame = m_impactFrame;
    }
    if (frameCount != nullptr) {
        *frameCount = m_frameCount;
    }
}

// Speed is not touched here; a beam gets its matching speed at the next SetLength.
void CWeaponFire::SetBeam(bool beam) {
    m_beam = beam;
    if (beam) {
        m_sweepAngle = 0.0f;
    }
}

// The frames are only stored for GetFireInfo; the animation and its end do not depend on them.
void CWeaponFire::SetFrames(int32_t launchFrame, int32_t impactFrame, int32_t frameCount) {
    m_launchFrame = launchFrame;
    m_impactFrame = impactFrame;
    m_frameCount = frameCount;
}

gfx::Result CWeaponFire::Init(IScene* scene) {
    m_scene = scene;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IResManager* manager = scene != nullptr ? scene->GetResourceManager() : nullptr;
    m_root = manager != nullptr && !m_modelFile.empty()
                 ? manager->GetFrameHierarchy(device, kFireModelFolder, m_modelFile.c_str(), kFireModelFolder, ".dds", 1)
                 : nullptr;
    // Emptied before the load is checked, so a failed load leaves no frame pointers from an
    // earlier hierarchy. Past that check the manager is known to exist, since without one the root
    // is null.
    m_meshFrames.clear();
    m_ownMeshes.clear();
    m_faceCount = 0;
    if (m_root == nullptr) {
        return gfx::kInvalidArg;
    }
    gfx::Matrix identity = gfx::Matrix::Identity();
    m_root->UpdateHierarchy(&identity);
    CollectMeshFrames(m_root, m_meshFrames);
    m_faceCount = CountMeshFaces(m_root);
    if (m_recolor) {
        Recolor();
    }
    // The same box SetLength would set for a distance of 100; a call to SetLength after Init
    // replaces it.
    CBoundBox bounds;
    bounds.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&bounds);
    m_finished = false;
    m_controller = nullptr;
    const gfx::Result r = manager->CloneAnimationController(m_controller.Out(), kFireModelFolder, m_modelFile.c_str());
    if (gfx::Succeeded(r) && m_controller) {
        // When Init runs again to restore the device, the new controller's track starts at the
        // unpaused time already counted instead of at 0.
        m_controller->SetTrackPosition(0, m_trackTime);
    }
    return r;
}

void CWeaponFire::Recolor() {
    gfx::Device* device = m_scene != nullptr ? m_scene->GetDevice() : nullptr;
    // One slot per mesh frame keeps the indexes of both lists aligned. A slot left null by a
    // skipped mesh makes GetDrawnMesh fall back to the shared one.
    m_ownMeshes.assign(m_meshFrames.size(), gfx::Ref<gfx::Mesh>());
    for (size_t f = 0; f < m_meshFrames.size(); ++f) {
        D3DXMESHCONTAINER_EX* container = m_meshFrames[f]->Container();
        gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
        if (mesh == nullptr || (mesh->GetFVF() & gfx::fvf::Diffuse) != 0) {
            continue;
        }
        // The colour goes after position and normal: only that layout takes it where expected.
        const uint32_t fvf = mesh->GetFVF() | gfx::fvf::Diffuse;
        gfx::Mesh* copy = nullptr;
        if (gfx::Failed(mesh->CloneMeshFVF(mesh->GetOptions(), fvf, device, &copy)) || copy == nullptr) {
            continue;
        }
        const uint32_t stride = copy->GetNumBytesPerVertex();
        void* bytes = nullptr;
        // Position and normal take 12 bytes each, so the colour fills bytes 24 to 27 and the
        // stride must be at least 28. With a stride of 36, vertex 2 is written at 2 * 36 + 24 =
        // 96.
        if (stride >= kDiffuseOffset + 4 && gfx::Succeeded(copy->LockVertexBuffer(0, &bytes)) && bytes != nullptr) {
            for (uint32_t v = 0; v < copy->GetNumVertices(); ++v) {
                std::memcpy(static_cast<uint8_t*>(bytes) + size_t{v} * stride + kDiffuseOffset, &m_recolorColour, 4);
            }
            copy->UnlockVertexBuffer();
        }
        // The copy is this fire's own: the model's hierarchy is shared by every fire of the model,
        // which keeps drawing its own colours.
        m_ownMeshes[f] = gfx::Ref<gfx::Mesh>::Adopt(copy);
    }
}

gfx::Mesh* CWeaponFire::GetDrawnMesh(size_t index) const {
    if (index >= m_meshFrames.size()) {
        return nullptr;
    }
    // The list of own meshes is empty when no recolouring was asked for, so its size is checked
    // separately.
    if (index < m_ownMeshes.size() && m_ownMeshes[index]) {
        return m_ownMeshes[index].Get();
    }
    D3DXMESHCONTAINER_EX* container = m_meshFrames[index]->Container();
    return container != nullptr ? container->MeshData.pMesh : nullptr;
}

gfx::Result CWeaponFire::FrameMove(float seconds) {
    if (IsPaused()) {
        return gfx::kOk;
    }
    m_step += seconds;
    m_sweepTimer += seconds;
    if (m_sweepTimer >= 0.01f) {
        // Time gathers until at least 0.01 seconds have passed, then moves the angle by that share
        // of the limit, so a full sweep takes about one second. With a limit of 0.04, a step of
        // 0.02 seconds adds 0.0008. The angle is advanced for projectiles too, but FireMatrix uses
        // it only for beams.
        m_sweepAngle += m_sweepLimit * std::min(1.0f, m_sweepTimer);
        if (m_sweepAngle > m_sweepLimit) {
            m_sweepAngle = m_sweepLimit;
        } else {
            m_sweepTimer = 0.0f;
        }
    }
    m_trackTime += seconds;
    if (m_root == nullptr || !m_controller) {
        return gfx::kOk;
    }
    // A longer shot plays a projectile more slowly; a length of 0 advances nothing.
    if (m_lengthScale > 0.0f) {
        // For a distance of 250 and a speed of 1, a step of 0.05 seconds advances the animation by
        // 0.05 / 2.5 = 0.02. A beam whose speed equals its length scale advances by the full 0.05.
        m_controller->AdvanceTime(static_cast<double>(m_step * m_speed / m_lengthScale));
    }
    // The end time is compared with the controller's own clock, not with elapsed seconds, so a
    // projectile slowed by its length also ends later. Once finished, the fire is no longer drawn
    // until Init clears the flag.
    if (static_cast<double>(m_endTime) <= m_controller->GetTime()) {
        m_finished = true;
        m_controller->SetTrackAnimationSet(0, nullptr);
        m_controller->ResetTime();
    } else {
        m_step = 0.0f;
    }
    return gfx::kOk;
}

gfx::Matrix CWeaponFire::FireMatrix(const gfx::Matrix& combined) const {
    gfx::Matrix out = combined;
    if (m_beam) {
        gfx::Matrix scale, turn, scaled;
        gfx::MatrixScaling(&scale, m_lengthScale, m_widthScale, m_widthScale);
        gfx::MatrixRotationY(&turn, m_sweepAngle);
        // The stretch comes before the turn, so the beam grows along its own x axis and then
        // swings about the node's origin as a whole. The other order would skew it.
        gfx::MatrixMultiply(&scaled, &combined, &scale);
        gfx::MatrixMultiply(&out, &scaled, &turn);
    } else {
        // Only the translation row changes, so pieces move apart without growing. With a length
        // scale of 2.5 and a width scale of 0.5, a piece at (40, 0, 10) lands at (100, 0, 5).
        out(3, 0) *= m_lengthScale;
        out(3, 2) *= m_widthScale;
    }
    return out;
}

gfx::Result CWeaponFire::Render(IScene* scene) {
    if (m_finished) {
        return gfx::kOk;
    }
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (m_root == nullptr || states == nullptr || device == nullptr) {
        return gfx::kOk;
    }
    // A model without animation draws its rest pose.
    if (m_controller) {
        // Advancing by zero writes this fire's current pose into the shared frames without moving
        // its clock. Another fire of the model may have posed them since, and the combined
        // matrices must be rebuilt afterwards.
        m_controller->AdvanceTime(0.0);
    }
    gfx::Matrix identity = gfx::Matrix::Identity();
    m_root->UpdateHierarchy(&identity);
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::Ambient, kFireGrey);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // With depth writes off, the blended shot does not hide what is drawn behind it later. Each
    // state pushed here is popped in reverse order at the end, so an early return between the two
    // would leave the stacks unbalanced.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    const gfx::Color grey = gfx::Color::FromArgb(kFireGrey);
    for (size_t f = 0; f < m_meshFrames.size(); ++f) {
        D3DXFRAME_EX* frame = m_meshFrames[f];
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* drawn = GetDrawnMesh(f);
        if (container == nullptr || drawn == nullptr) {
            continue;
        }
        const gfx::Matrix placed = FireMatrix(frame->matCombined);
        states->PushMatrix(&placed);
        for (uint32_t i = 0; i < container->NumMaterials; ++i) {
            // Changed as a copy because the container belongs to the shared model.
            gfx::Material material = container->pMaterials[i].MatD3D;
            material.ambient = grey;
            device->SetMaterial(&material);
            if (Switches().forceNoTex) {
                device->SetTexture(0, nullptr);
            } else if (container->pTextures != nullptr && container->pTextures[i] != nullptr) {
                device->SetTexture(0, container->pTextures[i]);
            }
            drawn->DrawSubset(i);
        }
        states->PopMatrix();
    }
    // Unbinds the shot's last texture so that it does not carry over to the next thing drawn.
    device->SetTexture(0, nullptr);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::Ambient);
    return gfx::kOk;
}

CWeaponFire* CreateWeaponFire(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame,
                              int32_t impactFrame, int32_t frameCount) {
    auto* fire = new (std::nothrow) CWeaponFire();
    if (fire == nullptr) {
        return nullptr;
    }
    // This reference belongs to the caller, who must release it. A model that fails to load still
    // yields a fire, which then draws nothing.
    fire->AddRef();
    fire->Prepare(scene, modelFile, beam, launchFrame, impactFrame, frameCount);
    return fire;
}

void CWeaponFire::Prepare(IScene* scene, const char* modelFile, bool beam, int32_t launchFrame, int32_t impactFrame,
                          int32_t frameCount) {
    // A std::string cannot be built from null, so null becomes an empty name, which Init rejects.
    // The name has to be in place before Init reads it.
    SetModelFile(modelFile != nullptr ? modelFile : "");
    Init(scene);
    SetBeam(beam);
    SetPaused(true);
    SetHidden(true);
    SetFrames(launchFrame, impactFrame, frameCount);
    SetTransparent(true);
}
