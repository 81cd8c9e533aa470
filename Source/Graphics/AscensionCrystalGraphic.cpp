// The ascension crystal graphic.
#include "Graphics/AscensionCrystalGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"

namespace {

// Draws a spinning, pulsing model at half size and keeps a starburst billboard as a child node.
// Init builds the billboard, fetches the effect and its handles, picks a spin rate once and loads
// the model with its texture. FrameMove advances the animation clock, the spin clock and the
// pulse; PreRender turns the spin clock into a matrix, Render sends the pulse to the effect, and
// PostRender undoes the matrices of PreRender. The billboard is released apart from the device
// objects, so it survives InvalidateDeviceObjects and is replaced by the next Init.
constexpr const char* kCrystalFolder = "./gfx/models/";
constexpr float kCrystalPulseLow = 0.4f;
constexpr float kCrystalPulseHigh = 2.0f;
// Pulse units per second: the way from 0.4 to 2.0 takes 1.6 / 0.25 = 6.4 seconds, and there and
// back 12.8.
constexpr float kCrystalPulseRate = 0.25f;

} // namespace

GraphicsSwitches& CAscensionCrystalGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CAscensionCrystalGraphic::~CAscensionCrystalGraphic() {
    ReleaseDeviceObjects();
    ReleaseStarburst();
}

bool CAscensionCrystalGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IAscensionCrystalGraphic) {
        // The pointer handed out is an ISceneNode pointer, so a caller has to cast the void
        // pointer back to that type.
        return AnswerGraphicsInterface(this, static_cast<ISceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

void CAscensionCrystalGraphic::ReleaseDeviceObjects() {
    // The controller goes together with the texture because the shortcut in LoadModel looks at the
    // controller alone; one left behind would keep the texture from being loaded again.
    m_model.ReleaseController();
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    m_technique = nullptr;
    m_handles = Handles{};
}

// The node is detached while the reference held here still keeps it alive, and that reference is
// given up last. Clearing the pointer makes a second call harmless.
void CAscensionCrystalGraphic::ReleaseStarburst() {
    if (m_starburst == nullptr) {
        return;
    }
    if (ISceneNode* parent = m_starburst->GetParent()) {
        parent->RemoveChild(m_starburst);
    }
    m_starburst->Release();
    m_starburst = nullptr;
}

gfx::Result CAscensionCrystalGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseDeviceObjects();
    return gfx::kOk;
}

gfx::Result CAscensionCrystalGraphic::Init(IScene* scene) {
    m_scene = scene;
    // Init also runs on every device restore, so the old billboard must go first or they would
    // pile up as children.
    ReleaseStarburst();
    if (scene != nullptr) {
        m_starburst = CreateBillboardQuad(scene, gfx::Vec3(0, 0, 0), gfx::Color(1, 1, 1, 1), 50, 50, kCrystalFolder,
                                          "Starburst_AscensionAura.png", 0);
        // A missing starburst is tolerated; the crystal is then shown without it.
        if (m_starburst != nullptr) {
            AddChild(m_starburst);
        }
    }
    // Just the effect is replaced here. The model and texture are kept, so that LoadModel can
    // return early when they are still loaded.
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
    // The initial -1 means not yet drawn, so the rate is picked once and survives later Inits. The
    // range is 0 to 0.24 radians per second: a draw of 12 gives 0.12, a full turn in about 52
    // seconds, and a draw of 0 leaves the crystal still.
    if (m_spinRate < 0) {
        m_spinRate = static_cast<float>(GraphicsRandom().Next() % 25) * 0.01f;
    }
    if (gfx::Failed(LoadModel(m_type))) {
        ReleaseDeviceObjects();
        ReleaseStarburst();
        return gfx::kInvalidArg;
    }
    return gfx::kOk;
}

// The type does not choose the file: the same model and picture are loaded for any value. It
// matters only for the shortcut, which needs both an unchanged type and a live controller.
gfx::Result CAscensionCrystalGraphic::LoadModel(int type) {
    if (type == m_type && m_model.controller != nullptr) {
        return gfx::kOk;
    }
    m_type = type;
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    if (gfx::Failed(LoadAnimatedModel(m_scene, "AscensionAura.X", m_model, m_clock))) {
        return gfx::kInvalidArg;
    }
    CBoundBox box;
    box.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&box);
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    m_texture = GetTextureFromFile(m_scene, kCrystalFolder, "AscensionAura.png", ".dds", 1);
    if (m_texture == nullptr) {
        // Without this, the next call with the same type would take the shortcut and report
        // success with no texture.
        m_model.ReleaseController();
        return gfx::kInvalidArg;
    }
    if (m_effect != nullptr && m_handles.diffuseTexture != nullptr) {
        m_effect->SetTexture(m_handles.diffuseTexture, m_texture);
    }
    m_emissive = gfx::Color(0, 1.0f, 0.95686275f, 1.0f);
    return gfx::kOk;
}

gfx::Result CAscensionCrystalGraphic::FrameMove(float seconds) {
    m_clock += seconds;
    m_spinClock += seconds;
    // The pulse starts at 0, below the range, so an ordinary first step lifts it straight to 0.4.
    // Near the top, 1.99 plus 0.1 seconds gives 2.015, which is cut to 2.0 and turns downwards.
    // The direction is set to a fixed sign, not negated, so that it always points back into the
    // range.
    m_pulse += seconds * m_pulseDirection * kCrystalPulseRate;
    if (m_pulse < kCrystalPulseLow) {
        m_pulse = kCrystalPulseLow;
        m_pulseDirection = 1;
    } else if (m_pulse > kCrystalPulseHigh) {
        m_pulse = kCrystalPulseHigh;
        m_pulseDirection = -1;
    }
    return gfx::kOk;
}

gfx::Result CAscensionCrystalGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local, spin, scale, spinScaled;
    GetLocalTransform(&local);
    // The local transform goes on first and the spin after it, so the model turns about its own
    // vertical axis at the place where it stands.
    states->PushMatrix(&local);
    gfx::MatrixRotationY(&spin, m_spinRate * m_spinClock);
    gfx::MatrixScaling(&scale, 0.5f, 0.5f, 0.5f);
    gfx::MatrixMultiply(&spinScaled, &spin, &scale);
    return states->PushMatrix(&spinScaled);
}

gfx::Result CAscensionCrystalGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // Two pops answer the two pushes of PreRender. Both methods leave early on the same condition,
    // a missing state manager, so the stack stays balanced.
    states->PopMatrix();
    return states->PopMatrix();
}

gfx::Result CAscensionCrystalGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_model.root == nullptr) {
        return gfx::kOk;
    }
    // Decided once, so that Begin, the passes and End agree throughout the draw.
    const bool effectPath = m_technique != nullptr && !Switches().forceTnL && m_effect != nullptr;
    m_model.Animate(m_clock);
    if (effectPath) {
        m_effect->SetTechnique(m_technique);
        // The effect's time parameter carries the pulse, a value swinging between 0.4 and 2.0,
        // rather than running seconds.
        m_effect->SetFloat(m_handles.time, m_pulse);
        gfx::Vec4 emissive(m_emissive.r, m_emissive.g, m_emissive.b, m_emissive.a);
        m_effect->SetVector(m_handles.materialEmissive, &emissive);
        m_effect->SetTexture(m_handles.diffuseTexture, m_texture);
        uint32_t passes = 0;
        m_effect->Begin(&passes, 0);
    } else {
        device->SetTexture(0, m_texture);
    }
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        gfx::Mesh* mesh = frame->Container() != nullptr ? frame->Container()->MeshData.pMesh : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        states->PushMatrix(&frame->matCombined);
        if (effectPath) {
            m_effect->SetMatrix(m_handles.worldViewProjection, states->GetWorldViewProjectionMatrix());
            m_effect->SetMatrix(m_handles.world, states->GetWorldMatrix());
            m_effect->BeginPass(0);
            m_effect->CommitChanges();
            // Subset 0 is the only one drawn, with m_texture; the container's own materials and
            // textures are not consulted.
            mesh->DrawSubset(0);
            m_effect->EndPass();
        } else {
            mesh->DrawSubset(0);
        }
        states->PopMatrix();
    }
    if (effectPath) {
        m_effect->End();
    }
    return gfx::kOk;
}
