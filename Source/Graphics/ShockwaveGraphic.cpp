// The shock wave of an explosion.
#include "Graphics/ShockwaveGraphic.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws an explosion's wave as one model that grows evenly while a strip of pictures plays over
// it. Init loads strip, effect and model by the names set beforehand, FrameMove advances the
// progress and picks the picture, and Render takes the scale from that progress. The technique
// handle found in Init decides whether Render can use the effect or must take the fixed-function
// path. RestoreDeviceObjects runs Init again, which also sets the progress back to 0.
constexpr const char* kExplosionFolder = "./gfx/explosions/";

} // namespace

// One set of switches serves every wave. Init skips the effect while forceTnL is on, so turning it
// off later does not bring the effect to a wave already initialised.
GraphicsSwitches& CShockwaveGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

CShockwaveGraphic::~CShockwaveGraphic() = default;

bool CShockwaveGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    // A void pointer keeps no type and the class has two bases, so a receiver of this interface
    // must read the pointer as a CSceneNode.
    if (iid == IID_IShockwaveGraphic) {
        return AnswerGraphicsInterface(this, static_cast<CSceneNode*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

gfx::Result CShockwaveGraphic::Init(IScene* scene) {
    const gfx::Matrix identity = gfx::Matrix::Identity();
    SetLocalTransform(&identity);
    m_scene = scene;
    m_progress = 0.0f;
    if (scene == nullptr) {
        return gfx::kInvalidArg;
    }
    gfx::Device* device = scene->GetDevice();
    IResManager* manager = scene->GetResourceManager();
    // The strip is created once and survives later Init calls; its texture is fetched again below
    // because InvalidateDeviceObjects drops it.
    if (!m_strip && !m_textureName.empty()) {
        m_strip.reset(CreateBitstripTexture(device, (std::string(kExplosionFolder) + m_textureName).c_str()));
    }
    if (m_strip) {
        m_texture = gfx::Ref<gfx::Texture>::Adopt(m_strip->GetTexture());
    }
    m_effect = nullptr;
    m_technique = nullptr;
    if (!Switches().forceTnL && manager != nullptr) {
        m_effect = gfx::Ref<gfx::Effect>::Adopt(manager->GetEffect(device, "./gfx/fx/", "shockwave.fx", 1));
        if (m_effect) {
            m_technique = m_effect->GetTechnique(0);
            m_texDiffuse = m_effect->GetParameterByName(nullptr, "texDiffuse");
            m_worldViewProj = m_effect->GetParameterByName(nullptr, "WorldViewProj");
            m_fTransparency = m_effect->GetParameterByName(nullptr, "fTransparency");
        }
    }
    m_frames =
        manager != nullptr && !m_modelName.empty()
            ? manager->GetFrameHierarchy(device, kExplosionFolder, m_modelName.c_str(), kExplosionFolder, ".dds", 1)
            : nullptr;
    m_meshFrames.clear();
    m_polyCount = 0;
    if (m_frames == nullptr) {
        return gfx::kInvalidArg;
    }
    // Render pushes each frame's matCombined, so the hierarchy is brought up to date once here,
    // from an identity root.
    gfx::Matrix start = gfx::Matrix::Identity();
    m_frames->UpdateHierarchy(&start);
    CollectMeshFrames(m_frames, m_meshFrames);
    m_polyCount = CountMeshFaces(m_frames);
    CBoundBox bounds;
    bounds.Set(gfx::Vec3(-50, -50, -50), gfx::Vec3(50, 50, 50));
    SetLocalBounds(&bounds);
    return gfx::kOk;
}

gfx::Result CShockwaveGraphic::FrameMove(float seconds) {
    if (IsPaused()) {
        return gfx::kOk;
    }
    // Progress has the speed multiplied in, and the division below takes it out again. That works
    // while the speed stays the same; a change midway shifts the picture.
    m_progress += seconds * m_speed;
    const int count = m_strip ? m_strip->GetFrameCount() : 0;
    if (count > 0) {
        // The strip plays once over the first second whatever the speed: progress / speed is the
        // time since the start (a speed of 0 holds the first frame).
        const float elapsed = m_speed != 0.0f ? m_progress / m_speed : 0.0f;
        // With speed 2 and a strip of 16 pictures, 0.25 seconds give progress 0.5, elapsed 0.25
        // and picture 4; from one second on the clamp holds picture 15.
        const float frame =
            std::clamp(std::trunc(static_cast<float>(count) * elapsed), 0.0f, static_cast<float>(count - 1));
        m_strip->SetFrame(static_cast<int>(frame));
    }
    return gfx::kOk;
}

gfx::Result CShockwaveGraphic::Render(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    // A paused wave is not drawn at all, besides not advancing.
    if (IsPaused() || m_frames == nullptr || states == nullptr) {
        return gfx::kOk;
    }
    gfx::Device* device = scene->GetDevice();
    gfx::Matrix grow;
    const float scale = GetScale();
    gfx::MatrixScaling(&grow, scale, scale, scale);
    gfx::Texture* texture = Switches().forceNoTex || !m_strip ? nullptr : m_texture.Get();
    if (UsesEffect()) {
        gfx::Effect* e = m_effect.Get();
        e->SetFloat(m_fTransparency, m_transparency);
        uint32_t passes = 0;
        e->Begin(&passes, 0);
        // Draws the first pass only, whatever count Begin reports.
        e->BeginPass(0);
        for (D3DXFRAME_EX* frame : m_meshFrames) {
            states->PushMatrix(&frame->matCombined);
            states->PushMatrix(&grow);
            gfx::Matrix worldView, worldViewProjection;
            gfx::MatrixMultiply(&worldView, states->GetWorldMatrix(), states->GetViewMatrix());
            gfx::MatrixMultiply(&worldViewProjection, &worldView, states->GetProjectionMatrix());
            e->SetMatrix(m_worldViewProj, &worldViewProjection);
            e->SetTexture(m_texDiffuse, texture);
            // Matrix and texture were set inside the pass; as with a D3DX effect, such changes
            // must be committed before the draw to take effect.
            e->CommitChanges();
            gfx::Mesh* mesh = frame->Container()->MeshData.pMesh;
            // A mesh without materials still draws subset 0; one with three draws 0, 1 and 2.
            for (uint32_t i = 0; i < std::max(frame->Container()->NumMaterials, 1u); ++i) {
                mesh->DrawSubset(i);
            }
            states->PopMatrix();
            states->PopMatrix();
        }
        e->EndPass();
        e->End();
        e->SetTexture(m_texDiffuse, nullptr);
        return gfx::kOk;
    }
    device->SetShaderProgram(nullptr);
    states->PushRenderState(gfx::RenderState::Ambient, kAmbient);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    const gfx::Color ambient(0.5f, 0.5f, 0.5f, 0.0f);
    for (D3DXFRAME_EX* frame : m_meshFrames) {
        states->PushMatrix(&frame->matCombined);
        states->PushMatrix(&grow);
        device->SetTexture(0, texture);
        D3DXMESHCONTAINER_EX* container = frame->Container();
        for (uint32_t i = 0; i < std::max(container->NumMaterials, 1u); ++i) {
            gfx::Material material;
            // Subset 0 of a mesh without materials has no array entry to read, so it keeps a
            // default material.
            if (i < container->NumMaterials) {
                material = container->pMaterials[i].MatD3D;
            }
            material.ambient = ambient;
            device->SetMaterial(&material);
            container->MeshData.pMesh->DrawSubset(i);
        }
        states->PopMatrix();
        states->PopMatrix();
    }
    device->SetTexture(0, nullptr);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::Ambient);
    return gfx::kOk;
}

gfx::Result CShockwaveGraphic::InvalidateDeviceObjects(IScene* /*scene*/) {
    m_scene = nullptr;
    m_texture = nullptr;
    if (m_strip) {
        m_strip->ReleaseDeviceObjects();
    }
    return gfx::kOk;
}

gfx::Result CShockwaveGraphic::RestoreDeviceObjects(IScene* scene) {
    // The strip's device objects come back first, since Init asks the strip for its texture.
    if (m_strip && scene != nullptr) {
        m_strip->RestoreDeviceObjects(scene->GetDevice());
    }
    return Init(scene);
}

CShockwaveGraphic* CreateShockwaveGraphic(IScene* scene, const char* model, const char* texture, float speed) {
    auto* wave = new CShockwaveGraphic();
    wave->AddRef();
    wave->SetModelName(model);
    wave->SetTextureName(texture);
    wave->SetSpeed(speed);
    wave->SetTransparent(true);
    // Names and speed must be set before Init, which loads by the names. Its result is dropped:
    // with a missing model the caller still gets a wave.
    wave->Init(scene);
    return wave;
}
