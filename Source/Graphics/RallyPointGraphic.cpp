// The rally point graphic.
#include "Graphics/RallyPointGraphic.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Mesh.h"

namespace {

// Draws an animated model with the fixed-function pipeline. Init keeps the scene, loads the model
// through LoadModel and gives the animation clock a random start; restoring the device objects
// runs it again. FrameMove only advances the clock, and Render poses the model from it and draws
// its mesh frames one by one.
constexpr const char* kRallyPointModel = "rallypticon.x";

gfx::Material RallyMaterial(float r, float g, float b) {
    gfx::Material material;
    material.diffuse = material.ambient = gfx::Color(r, g, b, 1);
    return material;
}

} // namespace

// One set of switches shared by all rally points, made on the first call.
GraphicsSwitches& CRallyPointGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CRallyPointGraphic::CRallyPointGraphic() {
    gfx::Vec3 light(1, -1, -1);
    SetLightDirection(&light);
}

CRallyPointGraphic::~CRallyPointGraphic() {
    m_model.ReleaseController();
}

bool CRallyPointGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        // The cast matters: with two base classes, the ILitNode part lies at another address than
        // the scene node.
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CRallyPointGraphic::LoadModel(void* ownerData) {
    m_ownerData = ownerData;
    // Uses m_scene, so Init has to store the scene before it calls this. The bounds are set only
    // once the model is there.
    gfx::Result result = LoadAnimatedModel(m_scene, kRallyPointModel, m_model, m_animationTime);
    if (gfx::Succeeded(result)) {
        CBoundBox box;
        box.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
        SetLocalBounds(&box);
    }
    return result;
}

gfx::Result CRallyPointGraphic::Init(IScene* scene) {
    m_scene = scene;
    gfx::Result result = LoadModel(m_ownerData);
    if (gfx::Failed(result)) {
        // A null root is what makes Render draw nothing; the frame list is emptied with it so that
        // no pointers into a failed model stay behind.
        m_model.root = nullptr;
        m_model.meshFrames.clear();
        return gfx::kInvalidArg;
    }
    // Rally points made in one frame start their animations apart.
    m_animationTime = static_cast<float>(GraphicsRandom().Next() % 10000) * 0.001f;
    return result;
}

gfx::Result CRallyPointGraphic::InvalidateDeviceObjects(IScene*) {
    return gfx::kOk;
}

gfx::Result CRallyPointGraphic::FrameMove(float seconds) {
    m_animationTime += seconds;
    return gfx::kOk;
}

gfx::Result CRallyPointGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_model.root == nullptr) {
        return gfx::kOk;
    }
    // Posed before the loop, because the matCombined read there must belong to this node's own
    // time.
    m_model.Animate(m_animationTime);
    const bool noTexture = Switches().forceNoTex;
    const gfx::Color grey(0.5f, 0.5f, 0.5f, 1);
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::Ambient, kGrey);
    // With lighting off, the pipeline takes no colour from materials, so the ambient grey shows
    // only in the untextured case: it gives the cyan an ambient share of about (0, 0.5, 0.5). Both
    // states are popped in reverse order below, so a new return in between would leave them
    // pushed.
    states->PushRenderState(gfx::RenderState::Lighting, noTexture ? 1 : 0);
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        states->PushMatrix(&frame->matCombined);
        for (uint32_t i = 0; i < container->NumMaterials; ++i) {
            // The cached model is shared: the grey goes on a copy of its material.
            gfx::Material material = container->pMaterials[i].MatD3D;
            material.ambient = grey;
            device->SetMaterial(&material);
            gfx::Texture* texture = container->pTextures != nullptr ? container->pTextures[i] : nullptr;
            if (noTexture) {
                device->SetTexture(0, nullptr);
                gfx::Material cyan = RallyMaterial(0, 1, 1);
                // Replaces the grey copy set above; the last SetMaterial before DrawSubset counts.
                device->SetMaterial(&cyan);
            } else {
                device->SetTexture(0, texture);
                if (texture == nullptr) {
                    gfx::Material white = RallyMaterial(1, 1, 1);
                    device->SetMaterial(&white);
                }
            }
            mesh->DrawSubset(i);
        }
        states->PopMatrix();
    }
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::Ambient);
    return gfx::kOk;
}
