// The background node.
#include "Rendra/BackgroundNode.h"

#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"

#include <new>

namespace {

// The corners' texture coordinates before the texture transform, in vertex order.
const gfx::Vec2 kCornerUv[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};

} // namespace

// The setters run before the load because LoadTexture needs the names that SetTextureName stores.
// The node is returned whether or not a texture was obtained, with the reference taken here
// passing to the caller.
ISceneNode* CreateBackground(IScene* scene, gfx::Rect rect, const char* folder, const char* file) {
    auto* node = new (std::nothrow) CBackgroundNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->SetScreenRect(&rect);
    node->SetTextureTransform(node->GetTextureTransform());
    node->SetTextureName(folder, file);
    node->LoadTexture(scene, true);
    return node;
}

CBackgroundNode::CBackgroundNode() = default;
CBackgroundNode::~CBackgroundNode() = default;

// Each cast picks the base subobject for the interface asked for; with several bases their
// addresses differ, so storing plain this would hand out a wrong pointer.
bool CBackgroundNode::QueryInterface(const CoreGuid& iid, void** out) {
    if (out != nullptr && iid == IID_IBackground) {
        *out = static_cast<IBackground*>(this);
    } else if (out != nullptr && iid == IID_IColoredNode) {
        *out = static_cast<IColoredNode*>(this);
    } else {
        return CSceneNode::QueryInterface(iid, out);
    }
    AddRef();
    return true;
}

// Does nothing once four vertices exist, so the setters can call it in any order without losing
// positions, coordinates or colour set earlier.
void CBackgroundNode::MakeVertices() {
    if (m_vertices.size() != 4) {
        m_vertices.assign(4, VERTEX2D());
        for (int i = 0; i < 4; ++i) {
            m_vertices[i].SetUV(kCornerUv[i]);
            m_vertices[i].rhw = 1.0f;
        }
    }
}

gfx::Result CBackgroundNode::SetScreenRect(const gfx::Rect* rect) {
    if (rect == nullptr) {
        return gfx::kPointer;
    }
    MakeVertices();
    // The half-pixel shift lines texels up with pixels.
    float left = static_cast<float>(rect->left) - 0.5f, right = static_cast<float>(rect->right) - 0.5f;
    float top = static_cast<float>(rect->top) - 0.5f, bottom = static_cast<float>(rect->bottom) - 0.5f;
    // Strip order, matching kCornerUv corner by corner. A rectangle from 0 to 640 across gives x
    // from -0.5 to 639.5.
    const float corners[4][2] = {{left, bottom}, {left, top}, {right, bottom}, {right, top}};
    for (int i = 0; i < 4; ++i) {
        VERTEX2D& v = m_vertices[i];
        // Passing v.u and v.v back in keeps the coordinates SetTextureTransform wrote when the
        // rectangle changes later.
        v.Set(corners[i][0], corners[i][1], 0.0f, 1.0f, m_colour, v.u, v.v);
    }
    return gfx::kOk;
}

gfx::Result CBackgroundNode::SetTextureTransform(const gfx::Matrix* matrix) {
    if (matrix == nullptr) {
        return gfx::kPointer;
    }
    m_textureTransform = *matrix;
    // Without a rectangle yet there are no vertices to carry the coordinates: make them.
    MakeVertices();
    for (int i = 0; i < 4; ++i) {
        gfx::Vec2 uv;
        // Starts from the fixed corner coordinates, not the vertices' present ones, so a second
        // call replaces the first transform instead of adding to it.
        gfx::Vec2TransformCoord(&uv, &kCornerUv[i], &m_textureTransform);
        m_vertices[i].SetUV(uv);
    }
    return gfx::kOk;
}

gfx::Result CBackgroundNode::SetColor(int index, const gfx::Color* colour) {
    if (colour == nullptr || index != 0) {
        return gfx::kInvalidArg;
    }
    m_colour = *colour;
    MakeVertices();
    uint32_t packed = PackColor(m_colour);
    for (VERTEX2D& v : m_vertices) {
        v.color = packed;
    }
    return gfx::kOk;
}

// With index 0 and a buffer the caller gets a copy; otherwise it gets the node's own colour and
// out stays untouched. Writing through that pointer does not reach the vertices until SetColor or
// SetScreenRect packs the colour again.
gfx::Color* CBackgroundNode::GetColor(int index, gfx::Color* out) {
    if (index == 0 && out != nullptr) {
        *out = m_colour;
        return out;
    }
    return &m_colour;
}

void CBackgroundNode::SetTextureName(const char* folder, const char* file) {
    if (folder != nullptr && file != nullptr) {
        m_folder = folder;
        m_file = file;
    }
}

// The old texture goes first, so a null scene, a missing resource manager or an empty file name
// leaves the node without one. RestoreDeviceObjects passes false because m_imageInfo outlives the
// device objects.
void CBackgroundNode::LoadTexture(IScene* scene, bool withImageInfo) {
    m_texture.Reset();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources == nullptr || m_file.empty()) {
        return;
    }
    m_texture = gfx::Ref<gfx::Texture>::Adopt(
        resources->GetTexture(scene->GetDevice(), m_folder.c_str(), m_file.c_str(), ".dds", 1));
    if (withImageInfo) {
        resources->GetImageInfo(&m_imageInfo, m_folder.c_str(), m_file.c_str(), ".dds");
    }
}

gfx::Result CBackgroundNode::Render(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (states == nullptr || device == nullptr) {
        return gfx::kPointer;
    }
    // Pushed after the null checks, so the early return leaves no state behind; the pop at the end
    // must stay paired with it.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    device->SetTexture(0, m_texture.Get());
    device->SetFVF(VERTEX2D::FVF);
    if (m_vertices.size() == 4) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices.data(), sizeof(VERTEX2D));
    }
    return states->PopRenderState(gfx::RenderState::ZWriteEnable);
}

// The folder and file names are kept, which is what lets RestoreDeviceObjects load the texture
// again.
gfx::Result CBackgroundNode::InvalidateDeviceObjects(IScene*) {
    m_texture.Reset();
    return gfx::kOk;
}

gfx::Result CBackgroundNode::RestoreDeviceObjects(IScene* scene) {
    LoadTexture(scene, false);
    return gfx::kOk;
}
