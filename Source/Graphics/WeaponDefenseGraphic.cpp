// The flash of a defence hit by a shot.
#include "Graphics/WeaponDefenseGraphic.h"

#include "Graphics/MeshUtilities.h"

#include "Galaxy/XRObject.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr const char* kDefenseFolder = "./gfx/weapons/";
// Squared distance scale of the glow.
constexpr float kGlowReach = 6000.0f;

} // namespace

// One set shared by all flashes. Init reads forceNoTex to decide whether to load a texture and
// Render to decide whether to bind one, so it should be set before Init.
GraphicsSwitches& CWeaponDefense::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CWeaponDefense::CWeaponDefense() = default;
CWeaponDefense::~CWeaponDefense() = default;

// Each answer is cast to a particular base first, because the bases of one object may lie at
// different addresses. Whoever asks for IID_CWeaponDefense receives a CSceneNode pointer and must
// cast down from that type.
bool CWeaponDefense::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_CWeaponDefense) {
        return AnswerGraphicsInterface(this, static_cast<CSceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Only records the settings and touches no device. Init reads the file names and the scale from
// here, so this has to run first.
gfx::Result CWeaponDefense::SetUp(const char* modelFile, const char* textureFile, float duration, float scale,
                                  XRObject* defended, ISceneNode* reference) {
    m_modelFile = modelFile != nullptr ? modelFile : "";
    m_textureFile = textureFile != nullptr ? textureFile : "";
    // A flash of no length would divide by zero: it lasts a moment instead.
    m_duration = duration > 0.0f ? duration : 0.001f;
    m_scale = scale;
    m_defended = defended;
    m_reference = reference;
    gfx::Color colour(1.0f, 1.0f, 1.0f, 0.55f);
    // The colour follows from a word in the texture's file name. The match is case-sensitive and
    // the first one wins, so a name with both "shield" and "point" gets the shield colour. Render
    // uses this material only when textures are switched off.
    if (m_textureFile.find("shield") != std::string::npos) {
        colour = gfx::Color(0.0f, 0.85f, 0.85f, 0.55f);
    } else if (m_textureFile.find("point") != std::string::npos) {
        colour = gfx::Color(0.85f, 0.85f, 0.0f, 0.55f);
    } else if (m_textureFile.find("armor") != std::string::npos) {
        colour = gfx::Color(0.6f, 0.0f, 0.0f, 0.55f);
    }
    m_material = gfx::Material();
    m_material.diffuse = colour;
    m_material.ambient = colour;
    return gfx::kOk;
}

// Needs a mesh, which callers check first. The result is 12 for a position alone and 24 with a
// normal.
uint32_t CWeaponDefense::DiffuseOffset() const {
    // Position, then the normal when there is one, then the colour.
    return 12u + ((m_mesh->GetFVF() & gfx::fvf::Normal) != 0 ? 12u : 0u);
}

// Loads the mesh and texture and restarts the flash. The old resources are dropped first, so when
// the mesh cannot be loaded or cloned the node is left without one and Render draws nothing.
gfx::Result CWeaponDefense::Init(IScene* scene) {
    m_scene = scene;
    m_mesh = nullptr;
    m_texture = nullptr;
    if (m_modelFile.empty() || scene == nullptr || scene->GetResourceManager() == nullptr) {
        return gfx::kInvalidArg;
    }
    gfx::Device* device = scene->GetDevice();
    IResManager* manager = scene->GetResourceManager();
    gfx::Ref<gfx::Mesh> shared =
        gfx::Ref<gfx::Mesh>::Adopt(manager->GetMesh(device, kDefenseFolder, m_modelFile.c_str(), 1, nullptr));
    if (!shared) {
        return gfx::kInvalidArg;
    }
    // A copy of its own with a vertex colour: the glow is written into it.
    if (gfx::Failed(
            shared->CloneMeshFVF(shared->GetOptions(), shared->GetFVF() | gfx::fvf::Diffuse, device, m_mesh.Out())) ||
        !m_mesh) {
        return gfx::kInvalidArg;
    }
    // Clears the clone's colours, so nothing glows before the first UpdateGlow.
    ResetGlow();
    // With textures on, a missing file name is an error, but the result of loading a named texture
    // is not checked.
    if (!Switches().forceNoTex) {
        if (m_textureFile.empty()) {
            return gfx::kInvalidArg;
        }
        m_texture = gfx::Ref<gfx::Texture>::Adopt(
            manager->GetTexture(device, kDefenseFolder, m_textureFile.c_str(), ".dds", 1));
    }
    m_elapsed = 0.0f;
    m_glowTimer = 0.0f;
    CBoundBox bounds;
    // A fixed box, not measured from the mesh.
    bounds.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&bounds);
    gfx::Matrix scaled;
    gfx::MatrixScaling(&scaled, m_scale, m_scale, m_scale);
    // Replaces the node's whole local matrix with a pure scale, also when the device objects are
    // restored.
    SetLocalTransform(&scaled);
    return gfx::kOk;
}

// Writes zero to every vertex colour; with alpha 0 the sphere is invisible. When the buffer can't
// be locked only the radius changes.
void CWeaponDefense::ResetGlow() {
    m_glowRadius = std::sin(m_elapsed / m_duration * gfx::kPi) * kGlowReach;
    void* bytes = nullptr;
    if (!m_mesh || gfx::Failed(m_mesh->LockVertexBuffer(0, &bytes)) || bytes == nullptr) {
        return;
    }
    const uint32_t stride = m_mesh->GetNumBytesPerVertex();
    const uint32_t offset = DiffuseOffset();
    for (uint32_t i = 0; i < m_mesh->GetNumVertices(); ++i) {
        std::memset(static_cast<uint8_t*>(bytes) + size_t{i} * stride + offset, 0, 4);
    }
    m_mesh->UnlockVertexBuffer();
}

// Recomputes every vertex colour from the recorded hits. Each hit near enough adds to the vertex's
// strength, which sets the alpha and, through its square, the grey. With k at 1 and one hit at
// squared distance 1500, a is 0.75 * 0.75 = 0.5625 and b about 0.316, giving alpha 143 and grey
// 208.
void CWeaponDefense::UpdateGlow() {
    const float k = std::sin((m_elapsed / m_duration * m_rate + m_phase) * gfx::kPi);
    // A squared distance, like the values compared with it below: at full strength 6000 reaches
    // about 77 units.
    m_glowRadius = k * kGlowReach;
    void* bytes = nullptr;
    if (!m_mesh || gfx::Failed(m_mesh->LockVertexBuffer(0, &bytes)) || bytes == nullptr) {
        return;
    }
    const gfx::Matrix* local = GetLocalTransform(nullptr);
    const uint32_t stride = m_mesh->GetNumBytesPerVertex();
    const uint32_t offset = DiffuseOffset();
    for (uint32_t i = 0; i < m_mesh->GetNumVertices(); ++i) {
        uint8_t* vertex = static_cast<uint8_t*>(bytes) + size_t{i} * stride;
        gfx::Vec3 position;
        // The position is the first 12 bytes of a vertex; copying it out avoids reading floats
        // through a byte pointer.
        std::memcpy(&position, vertex, sizeof position);
        gfx::Vec3 p;
        // The hits are kept in the reference node's space, so each vertex goes through the local
        // matrix before distances are measured.
        gfx::Vec3TransformCoord(&p, &position, local);
        float a = 0.0f;
        float b = 0.0f;
        for (const gfx::Vec3& hit : m_hits) {
            const gfx::Vec3 d = p - hit;
            const float squared = gfx::Vec3Dot(&d, &d);
            if (squared < m_glowRadius) {
                a += (1.0f - squared / kGlowReach) * 0.75f;
            }
            // This squares the running total, not the single hit's share, so overlapping hits
            // whiten quickly: two shares of 0.5625 bring b to about 1.58 and the grey to its limit
            // of 255.
            b += a * a;
        }
        int alpha = static_cast<int>(a * k * 255.0f);
        // Faint glow is cut off altogether and strong glow stops short of opaque. A single hit at
        // squared distance 3000 with k at 1 gives 95, which becomes 0.
        alpha = alpha < 128 ? 0 : std::min(alpha, 240);
        const int grey = std::min(128 + static_cast<int>(b * 255.0f), 255);
        // Packed with alpha in the top byte, then red, green and blue.
        const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(grey) << 16) |
                                (static_cast<uint32_t>(grey) << 8) | static_cast<uint32_t>(grey);
        std::memcpy(vertex + offset, &colour, 4);
    }
    m_mesh->UnlockVertexBuffer();
}

// Reads one colour back from the mesh. A bad index, a missing mesh or a failed lock gives 0, the
// same value a cleared vertex has.
uint32_t CWeaponDefense::VertexColour(uint32_t index) const {
    if (!m_mesh || index >= m_mesh->GetNumVertices()) {
        return 0;
    }
    void* bytes = nullptr;
    if (gfx::Failed(m_mesh->LockVertexBuffer(0, &bytes)) || bytes == nullptr) {
        return 0;
    }
    uint32_t colour = 0;
    std::memcpy(&colour,
                static_cast<uint8_t*>(bytes) + size_t{index} * m_mesh->GetNumBytesPerVertex() + DiffuseOffset(), 4);
    m_mesh->UnlockVertexBuffer();
    return colour;
}

// A paused node advances neither clock. The elapsed time stops at the duration, so their ratio
// doesn't pass 1, while the glow timer keeps growing.
gfx::Result CWeaponDefense::FrameMove(float seconds) {
    if (IsPaused()) {
        return gfx::kOk;
    }
    m_elapsed = std::min(m_elapsed + seconds, m_duration);
    m_glowTimer += seconds;
    if (m_elapsed / m_duration >= 0.5f) {
        // From half time on, UpdateGlow's sine argument is the ratio times 0.75 less 0.75, in
        // units of pi: -0.375 at the half and 0 at the end.
        m_rate = 0.75f;
        m_phase = -0.75f;
    }
    // The timer counts from Init and is not reset: past a tenth of a second the flash follows
    // every frame.
    if (m_glowTimer > 0.1f) {
        UpdateGlow();
    }
    return gfx::kOk;
}

// Expects a point in the reference node's space, as FindImpact's local output gives it. The
// colours are repainted at once, without waiting for the next frame. The list only grows, and
// Render draws nothing while it is empty.
void CWeaponDefense::AddHit(const gfx::Vec3& point) {
    m_hits.push_back(point);
    UpdateGlow();
}

// Finds where a shot from origin to target meets the mesh and returns the point in world space and
// in the reference node's space. Either output may be null.
void CWeaponDefense::FindImpact(const gfx::Vec3& origin, const gfx::Vec3& target, gfx::Vec3* world, gfx::Vec3* local) {
    // The ray is taken into the mesh's own space through the node's matrix and the reference
    // node's world matrix, so the scale and turn of both count.
    gfx::Matrix referenceWorld = gfx::Matrix::Identity();
    if (m_reference != nullptr) {
        m_reference->GetWorldTransform(&referenceWorld);
    }
    gfx::Matrix meshToWorld;
    // Local matrix first, then the reference's: vertices go from mesh to reference space and on to
    // the world.
    gfx::MatrixMultiply(&meshToWorld, GetLocalTransform(nullptr), &referenceWorld);
    gfx::Matrix worldToMesh;
    float determinant = 0.0f;
    // A matrix that flattens space, such as a zero scale, has no usable inverse, and the ray test
    // is then skipped.
    const bool invertible =
        gfx::MatrixInverse(&worldToMesh, &determinant, &meshToWorld) != nullptr && std::fabs(determinant) > 1e-12f;
    // Stands in for the impact when the ray test is not run.
    gfx::Vec3 hitPoint(0.0f, 50.0f, 0.0f);
    bool hit = false;
    if (m_mesh && invertible) {
        gfx::Vec3 from, to;
        gfx::Vec3TransformCoord(&from, &origin, &worldToMesh);
        gfx::Vec3TransformCoord(&to, &target, &worldToMesh);
        gfx::Vec3 direction = to - from;
        gfx::Vec3Normalize(&direction, &direction);
        float distance = 0.0f;
        // When origin and target coincide there is no direction, so the mesh is not tested.
        hit = gfx::Vec3Dot(&direction, &direction) > 0.0f &&
              RayMeetsMesh(m_mesh.Get(), from, direction, &distance, &hitPoint);
    }
    // Only a real hit is in mesh space and needs the local matrix. The default point is taken as
    // already being in reference space, so the node's scale does not apply to it.
    gfx::Vec3 inReference = hitPoint;
    if (hit) {
        gfx::Vec3TransformCoord(&inReference, &hitPoint, GetLocalTransform(nullptr));
    }
    if (local != nullptr) {
        *local = inReference;
    }
    if (world != nullptr) {
        gfx::Vec3TransformCoord(world, &inReference, &referenceWorld);
    }
}

// Draws the glowing sphere over the scene, and nothing until a hit has been added. Each pushed
// state is popped in reverse order at the end.
gfx::Result CWeaponDefense::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (m_hits.empty() || !m_mesh || states == nullptr || device == nullptr) {
        return gfx::kOk;
    }
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::Ambient, kDefenseGrey);
    // The sphere is translucent, so it must not write depth that would hide things drawn behind it
    // later.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    // Without textures the sphere is lit and coloured by the material from SetUp; otherwise it is
    // unlit and textured, with a plain white material.
    if (Switches().forceNoTex) {
        device->SetTexture(0, nullptr);
        device->SetMaterial(&m_material);
        states->PushRenderState(gfx::RenderState::Lighting, 1);
    } else {
        states->PushRenderState(gfx::RenderState::Lighting, 0);
        device->SetTexture(0, m_texture.Get());
        gfx::Material white;
        white.diffuse = white.ambient = gfx::Color(1.0f, 1.0f, 1.0f, 1.0f);
        device->SetMaterial(&white);
    }
    // The glow lives in the vertex alpha: blended by it, so the unlit sphere stays unseen.
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    uint32_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    // Texture stage states are set directly on the device and not through the state stack, so the
    // old values are read here and put back after the draw.
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaOp, &alphaOp);
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaArg1, &alphaArg1);
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaArg2, &alphaArg2);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::SelectArg1);
    // Alpha comes from the diffuse colour alone, so the texture's own alpha has no say in what
    // shows.
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Diffuse);
    // The result is held back until the states have been restored, so a failed draw cleans up too.
    const gfx::Result r = m_mesh->DrawSubset(0);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, alphaOp);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, alphaArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, alphaArg2);
    device->SetTexture(0, nullptr);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Ambient);
    return r;
}

// Gives up the device resources but keeps the hits, from which RestoreDeviceObjects repaints.
gfx::Result CWeaponDefense::InvalidateDeviceObjects(IScene*) {
    m_mesh = nullptr;
    m_texture = nullptr;
    return gfx::kOk;
}

gfx::Result CWeaponDefense::RestoreDeviceObjects(IScene* scene) {
    const gfx::Result r = Init(scene);
    // Init has cleared the new mesh's colours, so the hits are painted in again. If there is no
    // mesh this does nothing, and Init's result is returned either way.
    UpdateGlow();
    return r;
}

int CWeaponDefense::GetPolyCount() {
    return m_mesh ? static_cast<int>(m_mesh->GetNumFaces()) : 0;
}

// Null only when memory runs out. Init's result is not passed on, so a flash whose model failed to
// load is still returned and simply draws nothing.
CWeaponDefense* CreateWeaponDefense(IScene* scene, const char* modelFile, const char* textureFile, float duration,
                                    float scale, XRObject* defended, ISceneNode* reference) {
    auto* defense = new (std::nothrow) CWeaponDefense();
    if (defense == nullptr) {
        return nullptr;
    }
    // Taken before Prepare, so a passing reference during set-up can't destroy the object. The
    // caller takes over this reference and must release it.
    defense->AddRef();
    defense->Prepare(scene, modelFile, textureFile, duration, scale, defended, reference);
    return defense;
}

void CWeaponDefense::Prepare(IScene* scene, const char* modelFile, const char* textureFile, float duration, float scale,
                             XRObject* defended, ISceneNode* reference) {
    // SetUp has to precede Init, which reads the names and scale it stores.
    SetUp(modelFile, textureFile, duration, scale, defended, reference);
    Init(scene);
    if (defended != nullptr) {
        const std::string name =
            "Wpn Def : " + defended->GetName() + " tex=" + (textureFile != nullptr ? textureFile : "");
        SetName(name.c_str());
    }
    SetTransparent(true);
}
