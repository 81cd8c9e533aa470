// The sky box node.
#include "Rendra/Skybox.h"

#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"

#include <new>

// Builds a sky box node and draws it as one quad used six times, each time with another face
// matrix and texture. Creation sets the size, then the file names, then loads the textures, as
// loading reads the names. Face order is shared by names, textures and matrices: front, back,
// right, left, top, bottom. In a frame, PreRender pushes the render states and local matrix,
// Render draws the faces under the box's own projection, and PostRender undoes the pushes. On
// device loss the textures are dropped and later loaded again from the stored names.
ISceneNode* CreateSkybox(IScene* scene, float size, const char* folder, const char* front, const char* back,
                         const char* right, const char* left, const char* top, const char* bottom) {
    auto* node = new (std::nothrow) CSkybox();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->SetSize(size);
    const char* const faces[CSkybox::kFaceCount] = {front, back, right, left, top, bottom};
    node->SetTextureNames(folder, faces);
    node->LoadTextures(scene);
    return node;
}

CSkybox::CSkybox() = default;
CSkybox::~CSkybox() = default;

// ISkybox is a separate base, so its pointer differs from the node's and has to come from this
// cast. Both interfaces share one reference count.
bool CSkybox::QueryInterface(const CoreGuid& iid, void** out) {
    if (out != nullptr && iid == IID_ISkybox) {
        *out = static_cast<ISkybox*>(this);
        AddRef();
        return true;
    }
    return CSceneNode::QueryInterface(iid, out);
}

void CSkybox::SetSize(float size) {
    m_size = size;
    m_quad.SetColor(0xFFFFFFFFu);
    m_quad.SetSize({size, size});
    m_quad.BuildVertices(true);
    // The quad is pushed out along +z, then turned onto its face.
    gfx::Matrix out, turn;
    // Row vectors: the shift applies first, then the turn. For size 10 the quad's origin goes to
    // (0, 0, 5); the half turn about y takes it to z = -5, the quarter turns about y to x = 5 and
    // x = -5, and those about x to y = 5 and y = -5.
    gfx::MatrixTranslation(&out, 0, 0, size / 2);
    m_faces[0] = out;
    gfx::MatrixRotationY(&turn, gfx::kPi);
    m_faces[1] = out * turn;
    gfx::MatrixRotationY(&turn, gfx::kPi / 2);
    m_faces[2] = out * turn;
    gfx::MatrixRotationY(&turn, -gfx::kPi / 2);
    m_faces[3] = out * turn;
    gfx::MatrixRotationX(&turn, -gfx::kPi / 2);
    m_faces[4] = out * turn;
    gfx::MatrixRotationX(&turn, gfx::kPi / 2);
    m_faces[5] = out * turn;
}

void CSkybox::SetTextureNames(const char* folder, const char* const faces[kFaceCount]) {
    m_folder = folder != nullptr ? folder : "";
    for (int i = 0; i < kFaceCount; ++i) {
        // The names are copied, so the caller's strings may go afterwards. A null name becomes
        // empty, and LoadTextures leaves that face without a texture.
        m_faceFiles[i] = faces[i] != nullptr ? faces[i] : "";
    }
}

gfx::Result CSkybox::LoadTextures(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    for (int i = 0; i < kFaceCount; ++i) {
        m_textures[i].Reset();
        if (resources != nullptr && !m_faceFiles[i].empty()) {
            // Adopt takes over the reference that comes with the texture instead of adding one.
            m_textures[i] = gfx::Ref<gfx::Texture>::Adopt(
                resources->GetTexture(device, m_folder.c_str(), m_faceFiles[i].c_str(), ".dds", 1));
        }
    }
    if (device != nullptr) {
        // Overwrites any projection set earlier, so SetProjection has to come after a load to
        // last.
        device->GetTransform(gfx::TransformState::Projection, &m_projection);
    }
    return gfx::kOk;
}

gfx::Result CSkybox::SetProjection(const gfx::Matrix* projection) {
    if (projection == nullptr) {
        return gfx::kPointer;
    }
    m_projection = *projection;
    return gfx::kOk;
}

gfx::Result CSkybox::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    // Checked before the first push, so a failed call leaves no state behind to pop.
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PushRenderState(gfx::RenderState::ZEnable, 0);
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    return CSceneNode::PreRender(scene);
}

gfx::Result CSkybox::Render(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (states == nullptr || device == nullptr) {
        return gfx::kPointer;
    }
    gfx::Matrix saved;
    // The scene's projection is put back after the last face, as later nodes draw with whatever
    // the device holds.
    device->GetTransform(gfx::TransformState::Projection, &saved);
    device->SetTransform(gfx::TransformState::Projection, &m_projection);
    for (int i = 0; i < kFaceCount; ++i) {
        // Goes on top of the local matrix pushed by PreRender, so the faces follow the node.
        states->PushMatrix(&m_faces[i]);
        device->SetTexture(0, m_textures[i].Get());
        m_quad.Render(device);
        states->PopMatrix();
    }
    device->SetTransform(gfx::TransformState::Projection, &saved);
    return gfx::kOk;
}

gfx::Result CSkybox::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PopRenderState(gfx::RenderState::ZEnable);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return CSceneNode::PostRender(scene);
}

gfx::Result CSkybox::InvalidateDeviceObjects(IScene*) {
    // File names and projection stay, as RestoreDeviceObjects needs both.
    for (auto& texture : m_textures) {
        texture.Reset();
    }
    return gfx::kOk;
}

gfx::Result CSkybox::RestoreDeviceObjects(IScene* scene) {
    // Only the textures come back; the projection keeps what it was given.
    gfx::Matrix projection = m_projection;
    LoadTextures(scene);
    // LoadTextures has just replaced it with the device's current projection, which after a reset
    // need not be the sky box's.
    m_projection = projection;
    return gfx::kOk;
}
