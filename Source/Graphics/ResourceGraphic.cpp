// The resource graphic.
#include "Graphics/ResourceGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"

namespace {

// Draws a spinning, animated model with a glow billboard, chosen by resource type from a table of
// model, texture, glow picture and colour. Init makes the glow, fetches the effect and its
// handles, and leaves model and texture to SetResourceType, which can also change the type later.
// FrameMove advances the clocks and the pulse. PreRender pushes two matrices, Render draws by the
// effect or, without a technique, by the fixed-function pipeline, and PostRender pops both
// matrices again.
constexpr const char* kResourceFolder = "./gfx/models/";

struct ResourceTypeEntry {
    const char* model;
    const char* texture;
    const char* glow;
    gfx::Color colour;
};

// The type number is the row index, so the order of the rows must not change on its own. Row 0 is
// a full entry like the others: type 0 passes IsResourceType and loads its own model.
constexpr ResourceTypeEntry kResourceTypes[kResourceTypeCount] = {
    {"Resource_Invalid.X", "Resource_Invalid.png", "Starburst_Resource_Invalid.png", {1, 1, 1, 1}},
    {"Resource_Influence.X", "Resource_Influence.png", "Starburst_Resource_Influence.png", {0, 0, 1, 1}},
    {"Resource_Military.X", "Resource_Military.png", "Starburst_Resource_Military.png", {1, 0, 0, 1}},
    {"Resource_Economy.X", "Resource_Economy.png", "Starburst_Resource_Economy.png", {0, 1, 0, 1}},
    {"Resource_Morale.X", "Resource_Morale.png", "Starburst_Resource_Morale.png", {1, 1, 0, 1}},
    {"Resource_Technology.X", "Resource_Technology.png", "Starburst_Resource_Technology.png", {1, 0, 1, 1}},
};

bool IsResourceType(int type) {
    return type >= 0 && type < kResourceTypeCount;
}

constexpr float kPulseLow = 0.4f;
constexpr float kPulseHigh = 2.0f;
// Change of the pulse per second: the way from 0.4 to 2.0 takes 1.6 / 0.25 = 6.4 seconds, and
// there and back 12.8.
constexpr float kPulseRate = 0.25f;

} // namespace

// A null target or a type outside the table gives kInvalidArg and writes nothing.
gfx::Result GetResourceTypeColor(gfx::Color* out, int type) {
    if (out == nullptr || !IsResourceType(type)) {
        return gfx::kInvalidArg;
    }
    *out = kResourceTypes[type].colour;
    return gfx::kOk;
}

GraphicsSwitches& CResourceGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CResourceGraphic::~CResourceGraphic() {
    ReleaseDeviceObjects();
    // The glow needs its own call, since ReleaseDeviceObjects leaves it alone.
    ReleaseGlow();
}

bool CResourceGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IResourceGraphic) {
        return AnswerGraphicsInterface(this, static_cast<ISceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

void CResourceGraphic::ReleaseDeviceObjects() {
    m_model.ReleaseController();
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    // Technique and handles belong to the released effect and are useless without it, so they are
    // cleared together; a null technique also sends Render down the fixed-function path.
    m_technique = nullptr;
    m_handles = Handles{};
}

void CResourceGraphic::ReleaseGlow() {
    if (m_glow == nullptr) {
        return;
    }
    // The glow is held twice, by its parent's child list and by m_glow. It leaves the parent
    // first, while the reference in m_glow still keeps it alive.
    if (ISceneNode* parent = m_glow->GetParent()) {
        parent->RemoveChild(m_glow);
    }
    m_glow->Release();
    m_glow = nullptr;
}

void CResourceGraphic::MakeGlow() {
    ReleaseGlow();
    // Noted even when no glow gets made below, so SetResourceType tries again only when the type
    // changes.
    m_glowType = m_type;
    if (!Switches().forceNoTex && m_scene != nullptr && IsResourceType(m_type)) {
        m_glow = CreateBillboardQuad(m_scene, gfx::Vec3(0, 0, 0), gfx::Color(1, 1, 1, 1), 50, 50, kResourceFolder,
                                     kResourceTypes[m_type].glow, 0);
        if (m_glow != nullptr) {
            AddChild(m_glow);
        }
    }
}

gfx::Result CResourceGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

gfx::Result CResourceGraphic::Init(IScene* scene) {
    m_scene = scene;
    // Comes before SetResourceType because it brings m_glowType up to m_type; otherwise that call
    // could build the glow a second time.
    MakeGlow();
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "resource.fx", 1);
    }
    m_technique = nullptr;
    m_handles = Handles{};
    if (m_effect != nullptr) {
        if (!Switches().forceTnL) {
            m_technique = m_effect->GetTechniqueByName("textured");
        }
        m_handles.worldViewProjection = m_effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
        m_handles.world = m_effect->GetParameterBySemantic(nullptr, "World");
        m_handles.time = m_effect->GetParameterByName(nullptr, "time");
        m_handles.diffuseTexture = m_effect->GetParameterByName(nullptr, "diffuseTexture");
        m_handles.materialEmissive = m_effect->GetParameterByName(nullptr, "materialEmissive");
    }
    // A negative speed means none was drawn yet, so a later Init keeps the first one. A remainder
    // of 24 gives 0.24 radians a second, about 26 seconds a turn.
    if (m_spinSpeed < 0) {
        m_spinSpeed = static_cast<float>(GraphicsRandom().Next() % 25) * 0.01f;
    }
    if (gfx::Failed(SetResourceType(m_type))) {
        ReleaseDeviceObjects();
        ReleaseGlow();
        return gfx::kInvalidArg;
    }
    return gfx::kOk;
}

gfx::Result CResourceGraphic::SetResourceType(int type) {
    // The type indexes the table: one outside it never gets that far.
    if (!IsResourceType(type)) {
        return gfx::kInvalidArg;
    }
    // The controller tells whether the model is loaded. After ReleaseDeviceObjects it is gone, so
    // the same type loads again when Init runs on restore.
    if (type == m_type && m_model.controller != nullptr) {
        return gfx::kOk;
    }
    m_type = type;
    // Before Init only the type is remembered; model, texture and colour follow when Init calls
    // this again with a scene.
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    const ResourceTypeEntry& entry = kResourceTypes[type];
    if (gfx::Failed(LoadAnimatedModel(m_scene, entry.model, m_model, m_animationTime))) {
        return gfx::kInvalidArg;
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&box);
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    if (!Switches().forceNoTex) {
        m_texture = GetTextureFromFile(m_scene, kResourceFolder, entry.texture, ".dds", 1);
        if (m_texture == nullptr) {
            // Without this, the next call with the same type would find a controller and report
            // success with no texture loaded.
            m_model.ReleaseController();
            return gfx::kInvalidArg;
        }
        if (m_effect != nullptr && m_handles.diffuseTexture != nullptr) {
            m_effect->SetTexture(m_handles.diffuseTexture, m_texture);
        }
    }
    // A new type shows its own star-burst, not the one of the type before.
    if (m_glowType != type) {
        MakeGlow();
    }
    m_colour = entry.colour;
    return gfx::kOk;
}

void CResourceGraphic::SetGlowSize(float low, float high) {
    if (m_glow == nullptr) {
        return;
    }
    void* quad = nullptr;
    if (!m_glow->QueryInterface(IID_IBillboardQuad, &quad) || quad == nullptr) {
        return;
    }
    auto* billboard = static_cast<IBillboardQuad*>(quad);
    const float size[2] = {100 * high, 100 * high};
    billboard->SetSize(size, 0);
    billboard->SetPulse(true, low, high, 1);
    // Gives back only the reference QueryInterface added; m_glow keeps its own.
    billboard->Release();
}

gfx::Result CResourceGraphic::FrameMove(float seconds) {
    m_animationTime += seconds;
    m_spinTime += seconds;
    // Swings between the two limits, and a step past one is cut off: from 1.99 rising, 0.1 seconds
    // gives 2.015, which becomes 2.0 with the direction turned to -1.
    m_pulse += seconds * m_pulseDirection * kPulseRate;
    if (m_pulse < kPulseLow) {
        m_pulse = kPulseLow;
        m_pulseDirection = 1;
    } else if (m_pulse > kPulseHigh) {
        m_pulse = kPulseHigh;
        m_pulseDirection = -1;
    }
    return gfx::kOk;
}

gfx::Result CResourceGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local, spin, scale, spinScaled;
    GetLocalTransform(&local);
    // Two separate pushes, the node's place and then its spin at half size, so PostRender must pop
    // twice. Without a state manager neither method touches the stack, which keeps them even.
    states->PushMatrix(&local);
    gfx::MatrixRotationY(&spin, m_spinSpeed * m_spinTime);
    gfx::MatrixScaling(&scale, 0.5f, 0.5f, 0.5f);
    gfx::MatrixMultiply(&spinScaled, &spin, &scale);
    return states->PushMatrix(&spinScaled);
}

gfx::Result CResourceGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PopMatrix();
    return states->PopMatrix();
}

gfx::Result CResourceGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_model.root == nullptr) {
        return gfx::kOk;
    }
    const bool noTexture = Switches().forceNoTex;
    if (m_technique != nullptr && !Switches().forceTnL && m_effect != nullptr) {
        m_model.Animate(m_animationTime);
        m_effect->SetTechnique(m_technique);
        // The shader's time gets the pulse, a value from 0.4 to 2.0, and not a running clock.
        m_effect->SetFloat(m_handles.time, m_pulse);
        gfx::Vec4 emissive(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
        m_effect->SetVector(m_handles.materialEmissive, &emissive);
        m_effect->SetTexture(m_handles.diffuseTexture, noTexture ? nullptr : m_texture);
        uint32_t passes = 0;
        m_effect->Begin(&passes, 0);
        for (D3DXFRAME_EX* frame : m_model.meshFrames) {
            gfx::Mesh* mesh = frame->Container() != nullptr ? frame->Container()->MeshData.pMesh : nullptr;
            if (mesh == nullptr) {
                continue;
            }
            // The frame's matrix has to be on the stack before the two matrices are read back, or
            // each mesh would be drawn without its own pose. Only pass 0 and subset 0 are drawn,
            // so further subsets of a mesh would not show.
            states->PushMatrix(&frame->matCombined);
            m_effect->SetMatrix(m_handles.worldViewProjection, states->GetWorldViewProjectionMatrix());
            m_effect->SetMatrix(m_handles.world, states->GetWorldMatrix());
            m_effect->BeginPass(0);
            m_effect->CommitChanges();
            mesh->DrawSubset(0);
            m_effect->EndPass();
            states->PopMatrix();
        }
        m_effect->End();
        return gfx::kOk;
    }
    gfx::Material material;
    // The colour is also emissive, so the untextured model shows it even where no light falls.
    material.diffuse = material.ambient = material.emissive = m_colour;
    device->SetShaderProgram(nullptr);
    if (noTexture) {
        device->SetTexture(0, nullptr);
        // Pushed only without textures and popped under the same condition after the loop;
        // noTexture is read once at the top so that both tests agree.
        states->PushRenderState(gfx::RenderState::Lighting, 1);
        device->SetMaterial(&material);
    } else {
        device->SetTexture(0, m_texture);
    }
    m_model.Animate(m_animationTime);
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        gfx::Mesh* mesh = frame->Container() != nullptr ? frame->Container()->MeshData.pMesh : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        states->PushMatrix(&frame->matCombined);
        mesh->DrawSubset(0);
        states->PopMatrix();
    }
    if (noTexture) {
        states->PopRenderState(gfx::RenderState::Lighting);
    }
    return gfx::kOk;
}
