// The anomaly graphic.
#include "Graphics/AnomalyGraphic.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Os/DebugOutput.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws an animated model lit by one directional light, through an effect technique when there is
// one and on the fixed-function pipeline otherwise. Init stores the scene, fetches the effect with
// its handles and then loads the model; LoadModel called before a scene is stored just records the
// type for that later Init. FrameMove adds time to m_clock, and Render hands that clock to the
// model before drawing its mesh frames. A null m_model.root is the sign that there is nothing to
// draw, so the failure paths clear it.
constexpr const char* kAnomalyFolder = "./gfx/models/";
constexpr size_t kLongestAnomalyModelName = 100;
constexpr uint32_t kAnomalyGrey = 0xFF808080u;

} // namespace

// One set of switches serves all anomalies. forceTnL is read in Init, where it decides whether the
// technique is looked up, and again at each draw; turning it off after Init does not bring the
// technique back until Init runs again.
GraphicsSwitches& CAnomalyGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CAnomalyGraphic::CAnomalyGraphic() {
    gfx::Vec3 light(1, -1, -1);
    SetLightDirection(&light);
    SetName("");
    m_material.diffuse = gfx::Color(0.3f, 0.3f, 0.3f, 1);
    m_material.ambient = gfx::Color(0.5f, 0.5f, 0.5f, 1);
}

// m_scene is a plain pointer taken without AddRef, so there is no reference to give back for it
// here.
CAnomalyGraphic::~CAnomalyGraphic() {
    ReleaseEffect();
    m_model.ReleaseController();
}

bool CAnomalyGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        // The cast selects the ILitNode base, whose address can differ from that of the node,
        // before the pointer passes through void.
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// The technique and the handles belong to the effect and mean nothing once it is released, so all
// three are cleared together. With m_technique null, Render takes the fixed-function path. Calling
// this twice does no harm.
void CAnomalyGraphic::ReleaseEffect() {
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    m_technique = nullptr;
    m_handles = Handles{};
}

// Only the effect is dropped and the model stays; RestoreDeviceObjects runs Init, which fetches
// the effect again.
gfx::Result CAnomalyGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseEffect();
    return gfx::kOk;
}

gfx::Result CAnomalyGraphic::LoadModel(int type) {
    m_type = type;
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    std::string file;
    const char* name = GetName();
    if (name != nullptr && std::strlen(name) > 1) {
        // A longer name is a model of the models folder, given by its plain file name only.
        std::string folder;
        // A successful split is not enough: only the file part is passed on to the loader, so a
        // name that points to another folder would otherwise lose that folder unnoticed. A name of
        // exactly 100 characters still passes the length test.
        if (std::strlen(name) > kLongestAnomalyModelName || !SplitContentPath(name, kAnomalyFolder, folder, file) ||
            folder != kAnomalyFolder) {
            os::DebugOutput(std::string("CAnomalyGraphic::LoadModel: refused model name \"") + name + "\"\n");
            // Emptying the model keeps a previously loaded one from being drawn under the refused
            // name.
            m_model.root = nullptr;
            m_model.meshFrames.clear();
            return gfx::kInvalidArg;
        }
    } else {
        char text[32];
        // Type 7 gives "Anomaly07.X" and type 12 "Anomaly12.X". Even the longest int needs 21
        // characters with the terminator, so the buffer suffices.
        std::snprintf(text, sizeof(text), "Anomaly%02d.X", type);
        file = text;
    }
    gfx::Result result = LoadAnimatedModel(m_scene, file.c_str(), m_model, m_clock);
    if (gfx::Succeeded(result)) {
        // The bounds are a fixed cube of 100 units a side, whatever the size of the loaded model.
        CBoundBox box;
        box.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
        SetLocalBounds(&box);
    }
    return result;
}

gfx::Result CAnomalyGraphic::Init(IScene* scene) {
    // Must come before LoadModel, which reads m_scene. A null scene is accepted: nothing is loaded
    // and Init still returns kOk.
    m_scene = scene;
    ReleaseEffect();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, "./gfx/fx/", "resource.fx", 1);
    }
    if (m_effect != nullptr) {
        if (!Switches().forceTnL) {
            m_technique = m_effect->GetTechniqueByName("LitAndTextured");
        }
        Handles& h = m_handles;
        h.worldViewProjection = m_effect->GetParameterBySemantic(nullptr, "WorldViewProjection");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.time = m_effect->GetParameterByName(nullptr, "time");
        h.materialDiffuse = m_effect->GetParameterByName(nullptr, "materialDiffuse");
        h.diffuseTexture = m_effect->GetParameterByName(nullptr, "diffuseTexture");
        h.lightDir = m_effect->GetParameterByName(nullptr, "lightDir");
        h.lightColor = m_effect->GetParameterByName(nullptr, "lightColor");
    }
    if (gfx::Failed(LoadModel(m_type))) {
        ReleaseEffect();
        // LoadModel empties the model only when it refuses a name, so a failure inside the loader
        // is cleaned up here.
        m_model.root = nullptr;
        m_model.meshFrames.clear();
        return gfx::kInvalidArg;
    }
    // A random start from 0 to 9.999 seconds, so that anomalies do not move in step; a draw of
    // 2500 gives 2.5. It is set after LoadModel because the loader is given m_clock too.
    m_clock = static_cast<float>(GraphicsRandom().Next() % 10000) * 0.001f;
    return gfx::kOk;
}

gfx::Result CAnomalyGraphic::FrameMove(float seconds) {
    if (!IsPaused()) {
        m_clock += seconds;
    }
    return gfx::kOk;
}

gfx::Result CAnomalyGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_model.root == nullptr) {
        return gfx::kOk;
    }
    // Comes before both drawing paths, since each reads the frames' matCombined.
    m_model.Animate(m_clock);
    if (m_technique != nullptr && !Switches().forceTnL && m_effect != nullptr) {
        const Handles& h = m_handles;
        m_effect->SetTechnique(m_technique);
        // The shader's time is held at 1, so the movement comes from the model's animation alone.
        m_effect->SetFloat(h.time, 1.0f);
        gfx::Vec4 direction = LightDirectionVector(), colour = LightColorVector();
        m_effect->SetVector(h.lightDir, &direction);
        m_effect->SetVector(h.lightColor, &colour);
        uint32_t passes = 0;
        m_effect->Begin(&passes, 0);
        for (D3DXFRAME_EX* frame : m_model.meshFrames) {
            D3DXMESHCONTAINER_EX* container = frame->Container();
            gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
            if (mesh == nullptr) {
                continue;
            }
            // The frame's matrix has to be on the stack before the world matrices are fetched
            // below. Frames without a mesh were skipped before this push, which keeps pushes and
            // pops paired.
            states->PushMatrix(&frame->matCombined);
            m_effect->SetMatrix(h.worldViewProjection, states->GetWorldViewProjectionMatrix());
            m_effect->SetMatrix(h.world, states->GetWorldMatrix());
            m_effect->BeginPass(0);
            for (uint32_t i = 0; i < container->NumMaterials; ++i) {
                const gfx::Color& d = container->pMaterials[i].MatD3D.diffuse;
                gfx::Vec4 diffuse(d.r, d.g, d.b, d.a);
                m_effect->SetVector(h.materialDiffuse, &diffuse);
                if (container->pTextures != nullptr && container->pTextures[i] != nullptr) {
                    m_effect->SetTexture(h.diffuseTexture, container->pTextures[i]);
                }
                // The material values are set after BeginPass, so they reach the device only
                // through CommitChanges, which has to precede the draw.
                m_effect->CommitChanges();
                mesh->DrawSubset(i);
            }
            m_effect->EndPass();
            states->PopMatrix();
        }
        m_effect->End();
        return gfx::kOk;
    }
    gfx::Light sun;
    sun.type = gfx::LightType::Directional;
    GetLightColor(&sun.diffuse);
    sun.specular = sun.diffuse;
    GetLightDirection(&sun.direction);
    // An active shader program would override the fixed-function lighting set up here.
    device->SetShaderProgram(nullptr);
    device->SetLight(0, &sun);
    device->LightEnable(0, true);
    states->PushRenderState(gfx::RenderState::Ambient, kAnomalyGrey);
    states->PushRenderState(gfx::RenderState::Lighting, 1);
    const bool noTexture = Switches().forceNoTex;
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        states->PushMatrix(&frame->matCombined);
        for (uint32_t i = 0; i < container->NumMaterials; ++i) {
            gfx::Texture* texture = container->pTextures != nullptr ? container->pTextures[i] : nullptr;
            if (noTexture) {
                device->SetTexture(0, nullptr);
                device->SetMaterial(&m_material);
            } else if (texture != nullptr) {
                // The cached model is shared: the grey ambient goes on a copy of its material.
                gfx::Material material = container->pMaterials[i].MatD3D;
                // Multiplied by the half-grey Ambient render state, this adds about a quarter of
                // full brightness: 0.5 x 128/255 is roughly 0.25.
                material.ambient = gfx::Color(0.5f, 0.5f, 0.5f, 1);
                device->SetMaterial(&material);
                device->SetTexture(0, texture);
            }
            mesh->DrawSubset(i);
        }
        states->PopMatrix();
    }
    // Popped in the reverse order of the pushes, giving later nodes their former states back.
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::Ambient);
    return gfx::kOk;
}
