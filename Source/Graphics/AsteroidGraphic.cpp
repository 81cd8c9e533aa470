// The asteroid graphic.
#include "Graphics/AsteroidGraphic.h"

#include "Rendra/Camera.h"
#include "Rendra/ParticleEmitter.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Os/DebugOutput.h"

#include <cmath>
#include <cstring>

namespace {

// Opaque mid grey, 0x80 of 0xFF or about half in each channel. It is the scene ambient of Render's
// fixed-function path; the effect path takes its ambient from the light node instead.
constexpr uint32_t kAsteroidGrey = 0xFF808080u;

// Every frame of the hierarchy: siblings and children, depth first.
void CollectAsteroidAttachFrames(D3DXFRAME_EX* frame, FrameList& list) {
    // Siblings are walked by the loop and children by recursion, so a parent comes before its
    // children. This order fixes the index that GetAttachPoint takes. A null frame ends the walk,
    // so an empty hierarchy gives an empty list.
    for (; frame != nullptr; frame = frame->Sibling()) {
        // A frame qualifies when it carries no mesh and "L0" appears nowhere in its name:
        // "HullL01" is left out, while an unnamed frame without a mesh is taken. The null test
        // must come before strstr, which can't take a null string.
        if (frame->pMeshContainer == nullptr && (frame->Name == nullptr || std::strstr(frame->Name, "L0") == nullptr)) {
            list.push_back(frame);
        }
        CollectAsteroidAttachFrames(frame->Child(), list);
    }
}

// The bump picture of a mesh is kept in its container's first host object, shared by every user of
// the cached model.
gfx::Texture* BumpTexture(D3DXMESHCONTAINER_EX* container) {
    return static_cast<gfx::Texture*>(container->pUserObjects[0]);
}

// The slot takes over the caller's reference: nothing is added here, and the texture held before
// is released. Passing null empties the slot. Since the container is shared, the change shows on
// every asteroid using the model.
void SetBumpTexture(D3DXMESHCONTAINER_EX* container, gfx::Texture* texture) {
    if (container->pUserObjects[0] != nullptr) {
        container->pUserObjects[0]->Release();
    }
    container->pUserObjects[0] = texture;
}

// "name.png" becomes "name_n.png".
std::string BumpName(const char* textureFile) {
    std::string name(textureFile);
    size_t dot = name.rfind('.');
    size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, not to an extension: "rocks.v2/stone"
    // becomes "rocks.v2/stone_n", while "rocks/stone.png" becomes "rocks/stone_n.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + "_n";
    }
    return name.substr(0, dot) + "_n" + name.substr(dot);
}

} // namespace

// One set of switches for all asteroids, handed out by reference so that callers can change it.
// Render reads it on every draw, but Init also reads forceTnL when it stores the technique.
GraphicsSwitches& CAsteroidGraphic::Switches() {
    static GraphicsSwitches switches;
    return switches;
}

// Read while the bump maps are loaded, not while drawing, so a change shows after the next Init.
bool& CAsteroidGraphic::ForceNoBump() {
    static bool noBump = false;
    return noBump;
}

// Passed to the effect again on every draw, so a new value shows from the next frame without
// another Init.
float& CAsteroidGraphic::SpecularIntensity() {
    static float intensity = 1.0f;
    return intensity;
}

CAsteroidGraphic::CAsteroidGraphic() {
    gfx::Vec3 light(1, -1, -1);
    SetLightDirection(&light);
    // This brown material is used by the fixed-function path when textures are switched off;
    // otherwise that path starts from the materials of the model.
    m_material.diffuse = gfx::Color(0.124f, 0.062f, 0, 1.0f);
    m_material.ambient = gfx::Color(0.25f, 0.124f, 0, 1.0f);
}

CAsteroidGraphic::~CAsteroidGraphic() {
    ReleaseEffect();
    m_model.ReleaseController();
}

// The two interfaces sit in separate bases, so each needs its own cast to give the caller the
// right pointer. Other ids go to the scene node.
bool CAsteroidGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_ILitNode) {
        return AnswerGraphicsInterface(this, static_cast<ILitNode*>(this), out);
    }
    if (iid == IID_IAsteroidGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IAsteroidGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// The handles and the technique belong to the effect and mean nothing once it is released, so all
// three are cleared together. A null technique also sends Render down the fixed-function path.
// Calling this twice does no harm.
void CAsteroidGraphic::ReleaseEffect() {
    if (m_effect != nullptr) {
        m_effect->Release();
        m_effect = nullptr;
    }
    m_technique = nullptr;
    m_handles = Handles{};
}

// Gives up the effect and keeps the model; RestoreDeviceObjects then runs the whole of Init again,
// which loads both.
gfx::Result CAsteroidGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseEffect();
    return gfx::kOk;
}

gfx::Result CAsteroidGraphic::LoadModel(bool bobs, const char* file, RuntimeRandom* random) {
    // Both values are stored before the scene is checked, so a call made ahead of Init still
    // decides what Init loads.
    m_bobs = bobs;
    m_modelFile = file != nullptr ? file : "";
    if (m_scene == nullptr) {
        return gfx::kOk;
    }
    // These pointers and the box describe the previous model, so they are dropped before loading;
    // a failed load then leaves no attach frames and no bounds.
    m_attachFrames.clear();
    m_attachFrame = nullptr;
    m_box.SetEmpty();
    if (gfx::Failed(LoadAnimatedModel(m_scene, m_modelFile.c_str(), m_model, m_clock, random))) {
        SetLocalBounds(nullptr);
        return gfx::kInvalidArg;
    }
    CollectAsteroidAttachFrames(m_model.root, m_attachFrames);
    // Measured in the rest pose: the shared frames hold the pose of whichever asteroid of this model
    // was animated last, so one field would measure differently from one layout to the next.
    const FramePoses rest = RestPoseMatrices(m_model.root);
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        gfx::Mesh* mesh = frame->Container()->MeshData.pMesh;
        void* bits = nullptr;
        // Meshes that are missing, empty or can't be locked are passed over, and the box is built
        // from the rest.
        if (mesh == nullptr || mesh->GetNumVertices() == 0 ||
            gfx::Failed(mesh->LockVertexBuffer(gfx::lock::ReadOnly, &bits))) {
            continue;
        }
        gfx::Vec3 low, high;
        // The locked data is read as a Vec3 at the start of each vertex, stepping by the vertex
        // size, so the position has to be the first element of the vertex format.
        gfx::Result r = gfx::ComputeBoundingBox(static_cast<const gfx::Vec3*>(bits), mesh->GetNumVertices(),
                                                mesh->GetNumBytesPerVertex(), &low, &high);
        mesh->UnlockVertexBuffer();
        if (gfx::Failed(r)) {
            continue;
        }
        CBoundBox box;
        box.Set(low, high);
        gfx::Vec3 corners[8];
        // All eight corners are transformed, because a turned frame can make any of them the
        // outermost. A box from (0, 0, 0) to (2, 1, 1) turned a quarter about z spans x -1 to 0
        // and y 0 to 2, which low and high alone would not give in general.
        box.GetCornerPoints(corners);
        for (gfx::Vec3& corner : corners) {
            gfx::Vec3 placed;
            gfx::Vec3TransformCoord(&placed, &corner, &rest.at(frame));
            // The first corner starts the box as a single point, so the origin isn't drawn into it
            // when the model lies elsewhere.
            if (m_box.IsEmpty()) {
                m_box.Set(placed, placed);
            } else {
                m_box.Union(placed);
            }
        }
    }
    SetLocalBounds(m_box.IsEmpty() ? nullptr : &m_box);
    return gfx::kOk;
}

void CAsteroidGraphic::LoadBumpMaps() {
    IResManager* resources = m_scene->GetResourceManager();
    gfx::Device* device = m_scene->GetDevice();
    if (resources == nullptr || device == nullptr) {
        return;
    }
    // Goes through the whole hierarchy and every container chained to a frame, not just the mesh
    // frames that Render draws.
    FrameList all;
    CollectAllFrames(m_model.root, all);
    for (D3DXFRAME_EX* frame : all) {
        for (D3DXMESHCONTAINER_EX* container = frame->Container(); container != nullptr;
             container = container->Next()) {
            if (container->MeshData.pMesh == nullptr) {
                continue;
            }
            // Emptying the slot matters because the cached model may still hold a bump map from an
            // earlier load.
            if (ForceNoBump()) {
                SetBumpTexture(container, nullptr);
                continue;
            }
            gfx::Texture* bump = nullptr;
            if (container->NumMaterials > 0 && container->pMaterials[0].pTextureFilename != nullptr) {
                bump = resources->GetTexture(device, m_modelFolder.c_str(),
                                             BumpName(container->pMaterials[0].pTextureFilename).c_str(), ".dds", 1);
            }
            // A mesh with no material, no texture name or no matching "_n" picture falls back to
            // the common one. If that is missing too, the slot keeps what it had.
            if (bump == nullptr) {
                bump = resources->GetTexture(device, m_modelFolder.c_str(), "BumpMap.png", ".dds", 1);
            }
            if (bump != nullptr) {
                SetBumpTexture(container, bump);
            }
        }
    }
}

gfx::Result CAsteroidGraphic::Init(IScene* scene, RuntimeRandom* random) {
    // Set first because LoadModel and LoadBumpMaps both work from m_scene rather than from a
    // parameter.
    m_scene = scene;
    ReleaseEffect();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (resources != nullptr && device != nullptr) {
        m_effect = resources->GetEffect(device, m_effectFolder.c_str(), "asteroid.fx", 1);
    }
    gfx::EffectHandle technique = nullptr;
    if (m_effect != nullptr) {
        Handles& h = m_handles;
        h.colMaterial = m_effect->GetParameterByName(nullptr, "colMaterial");
        h.texBase = m_effect->GetParameterByName(nullptr, "texBase");
        h.lightDir = m_effect->GetParameterByName(nullptr, "lightDir");
        h.lightAmbient = m_effect->GetParameterByName(nullptr, "lightAmbient");
        h.texBump = m_effect->GetParameterByName(nullptr, "texBump");
        h.ks = m_effect->GetParameterByName(nullptr, "Ks");
        h.world = m_effect->GetParameterBySemantic(nullptr, "World");
        h.view = m_effect->GetParameterBySemantic(nullptr, "View");
        h.viewInverse = m_effect->GetParameterBySemantic(nullptr, "ViewInverse");
        h.worldInverse = m_effect->GetParameterBySemantic(nullptr, "WorldInverse");
        h.projection = m_effect->GetParameterBySemantic(nullptr, "Projection");
        technique = m_effect->GetTechniqueByName("BaseAndBump");
        if (technique != nullptr) {
            m_effect->SetTechnique(technique);
        }
        m_effect->SetFloat(h.ks, SpecularIntensity());
    }
    // A missing effect and a missing technique end up here alike. Loading goes on, since the model
    // can still be drawn on the fixed-function path.
    if (technique == nullptr) {
        os::DebugOutput("FAILED TO LOAD ASTEROID.FX\n");
    }
    // With forceTnL on, the technique isn't kept, so turning the switch off later has no effect on
    // this asteroid until Init runs again. Turning it on works at the next draw, as Render checks
    // the switch too.
    m_technique = Switches().forceTnL ? nullptr : technique;
    if (gfx::Failed(LoadModel(m_bobs, m_modelFile.c_str(), random))) {
        ReleaseEffect();
        // Render draws nothing while the root is null, and the emptied list leaves no pointers to
        // mesh frames behind.
        m_model.root = nullptr;
        m_model.meshFrames.clear();
        return gfx::kInvalidArg;
    }
    LoadBumpMaps();
    // Starts each asteroid at its own point of the motion, from 0 to 9.999 seconds, so that
    // neighbours don't sway in step: a draw of 12345 gives 2.345. It follows LoadModel, which uses
    // the same generator and is handed the clock as well, so moving it changes the sequence of
    // draws.
    m_clock = static_cast<float>((random != nullptr ? *random : GraphicsRandom()).Next() % 10000) * 0.001f;
    return gfx::kOk;
}

int CAsteroidGraphic::GetAttachPoint(gfx::Matrix* out, int index) {
    if (m_attachFrames.empty()) {
        if (out != nullptr) {
            *out = gfx::Matrix::Identity();
        }
        return -1;
    }
    const int count = static_cast<int>(m_attachFrames.size());
    // Any index outside the list is replaced by a random one, and the index really used is
    // returned, so a caller can ask for the same frame again.
    if (index == -1 || index < 0 || index >= count) {
        index = GraphicsRandom().Next() % count;
    }
    m_attachFrame = m_attachFrames[static_cast<size_t>(index)];
    // This asteroid's own pose, as its draw poses the shared frames, not the last one drawn.
    m_model.Animate(m_clock);
    // Copied after Animate, which poses the frames. The matrix is relative to the asteroid: the
    // node's own transform and the sway, which PreRender pushes, are not in it.
    if (out != nullptr) {
        *out = m_attachFrame->matCombined;
    }
    return index;
}

// Reaches the screen through the effect's colMaterial; the fixed-function path doesn't read it.
void CAsteroidGraphic::SetColor(float red, float green, float blue, float alpha) {
    m_colour = gfx::Color(red, green, blue, alpha);
}

void CAsteroidGraphic::GetColor(float* red, float* green, float* blue, float* alpha) {
    if (red != nullptr) {
        *red = m_colour.r;
    }
    if (green != nullptr) {
        *green = m_colour.g;
    }
    if (blue != nullptr) {
        *blue = m_colour.b;
    }
    if (alpha != nullptr) {
        *alpha = m_colour.a;
    }
}

bool CAsteroidGraphic::BobsNow() const {
    // Tested first so that these asteroids sway even without a scene or a camera. The others need
    // both, and a camera exactly at the level of detail distance still counts as close.
    if (m_bobs && m_bobsAtAnyDistance) {
        return true;
    }
    if (!m_bobs || m_scene == nullptr || m_scene->GetCamera() == nullptr) {
        return false;
    }
    return m_scene->GetCamera()->GetDistance() <= LevelOfDetailDistance();
}

gfx::Result CAsteroidGraphic::FrameMove(float seconds) {
    // The clock drives both the model's animation and the sway, so beyond the distance both stand
    // still and later go on from the same moment.
    if (BobsNow()) {
        m_clock += seconds;
    }
    return gfx::kOk;
}

gfx::Result CAsteroidGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix local;
    GetLocalTransform(&local);
    states->PushMatrix(&local);
    // Counts the matrices pushed, so that PostRender takes off exactly as many even if BobsNow
    // would answer differently by then.
    m_pushed = 1;
    if (BobsNow()) {
        gfx::Matrix bob;
        // Rises and sinks by 1.5 units, one full sway taking 2π / 0.75, about 8.4 seconds. At a
        // clock of 2.09 the sine is close to 1 and the asteroid is at its highest.
        gfx::MatrixTranslation(&bob, 0, 1.5f * std::sin(0.75f * m_clock), 0);
        states->PushMatrix(&bob);
        m_pushed = 2;
    }
    return gfx::kOk;
}

gfx::Result CAsteroidGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    gfx::Result r = gfx::kOk;
    // Counting down to zero means a second call, or one after a failed PreRender, pops nothing.
    // The result is that of the last pop.
    for (; m_pushed > 0; --m_pushed) {
        r = states->PopMatrix();
    }
    return r;
}

// Relies on the matrices PreRender pushed and must run before PostRender removes them. Each mesh
// adds its frame's combined matrix on top and takes it off again before the next one.
gfx::Result CAsteroidGraphic::Render(IScene* scene) {
    if (scene == nullptr) {
        return gfx::kInvalidArg;
    }
    gfx::Device* device = scene->GetDevice();
    IRenderStateManager* states = scene->GetRenderStateManager();
    if (device == nullptr || states == nullptr || m_model.root == nullptr) {
        return gfx::kOk;
    }
    const bool noTexture = Switches().forceNoTex;
    if (m_effect == nullptr || m_technique == nullptr || Switches().forceTnL) {
        // As the anomaly's fixed-function path, with the asteroid's own material.
        m_model.Animate(m_clock);
        gfx::Light sun;
        sun.type = gfx::LightType::Directional;
        GetLightColor(&sun.diffuse);
        sun.specular = sun.diffuse;
        GetLightDirection(&sun.direction);
        device->SetShaderProgram(nullptr);
        device->SetLight(0, &sun);
        device->LightEnable(0, true);
        states->PushRenderState(gfx::RenderState::Ambient, kAsteroidGrey);
        states->PushRenderState(gfx::RenderState::Lighting, 1);
        for (D3DXFRAME_EX* frame : m_model.meshFrames) {
            D3DXMESHCONTAINER_EX* container = frame->Container();
            gfx::Mesh* mesh = container->MeshData.pMesh;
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
                    // Changed on a copy, because the container's material is shared by the other
                    // users of the model.
                    gfx::Material material = container->pMaterials[i].MatD3D;
                    material.ambient = gfx::Color(0.5f, 0.5f, 0.5f, 1);
                    device->SetMaterial(&material);
                    device->SetTexture(0, texture);
                }
                mesh->DrawSubset(i);
            }
            states->PopMatrix();
        }
        states->PopRenderState(gfx::RenderState::Lighting);
        states->PopRenderState(gfx::RenderState::Ambient);
        return gfx::kOk;
    }
    if (m_model.controller != nullptr) {
        m_model.Animate(m_clock);
    }
    const Handles& h = m_handles;
    // Set again on every draw, along with the light and the camera matrices, because the effect
    // comes from the resource manager and other asteroids may have left their own values in it.
    m_effect->SetTechnique(m_technique);
    gfx::Vec4 direction = LightDirectionVector(), ambient = AmbientColorVector();
    m_effect->SetVector(h.lightDir, &direction);
    m_effect->SetVector(h.lightAmbient, &ambient);
    m_effect->SetMatrix(h.viewInverse, states->GetInverseViewMatrix());
    m_effect->SetMatrix(h.view, states->GetViewMatrix());
    m_effect->SetMatrix(h.projection, states->GetProjectionMatrix());
    m_effect->SetFloat(h.ks, SpecularIntensity());
    uint32_t passes = 0;
    m_effect->Begin(&passes, 0);
    for (D3DXFRAME_EX* frame : m_model.meshFrames) {
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* mesh = container->MeshData.pMesh;
        if (mesh == nullptr) {
            continue;
        }
        if (noTexture) {
            m_effect->SetTexture(h.texBase, nullptr);
        } else {
            m_effect->SetTexture(h.texBump, BumpTexture(container));
        }
        states->PushMatrix(&frame->matCombined);
        // Read after the push, so the world matrix already includes this mesh's frame; its inverse
        // must come from the same moment.
        m_effect->SetMatrix(h.world, states->GetWorldMatrix());
        m_effect->SetMatrix(h.worldInverse, states->GetInverseWorldMatrix());
        m_effect->CommitChanges();
        m_effect->BeginPass(0);
        gfx::Vec4 colour(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
        m_effect->SetVector(h.colMaterial, &colour);
        gfx::Texture* base =
            container->pTextures != nullptr && container->NumMaterials > 0 ? container->pTextures[0] : nullptr;
        m_effect->SetTexture(h.texBase, noTexture ? nullptr : base);
        // Parameters changed between BeginPass and EndPass reach the device only through
        // CommitChanges, so without this call the mesh would be drawn with the previous colour and
        // texture.
        m_effect->CommitChanges();
        // This path draws subset 0 with the first texture, whereas the fixed-function path goes
        // through all materials.
        mesh->DrawSubset(0);
        m_effect->EndPass();
        states->PopMatrix();
    }
    m_effect->End();
    return gfx::kOk;
}
