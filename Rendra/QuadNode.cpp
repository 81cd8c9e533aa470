// Quad nodes and bit-strip quads.
#include "Rendra/QuadNode.h"

#include "Rendra/Scene.h"

#include <new>

// Builds flat textured quads and draws them from vertices held in system memory, so only the
// texture has to follow device loss and reset. The two factory functions take a reference for the
// caller, then run Init before Create, because Create reads the box, colour and names that Init
// stores. Render draws whatever m_texture holds. The bit-strip quad reuses all of this but gives
// the base no file name, and puts its player's frame into m_texture after each base call that
// clears it.
ISceneNode* CreateQuad(IScene* scene, gfx::Vec3 corner1, gfx::Vec3 corner2, gfx::Color colour, const char* folder,
                       const char* file) {
    auto* node = new (std::nothrow) CQuadNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->Init(corner1, corner2, colour, folder, file);
    node->Create(scene);
    return node;
}

ISceneNode* CreateBitstripQuad(IScene* scene, gfx::Vec3 corner1, gfx::Vec3 corner2, gfx::Color colour,
                               const char* folder, const char* file, float framesPerSecond, bool loop) {
    auto* node = new (std::nothrow) CBitstripQuadNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->Init(corner1, corner2, colour, folder, file);
    // The virtual Init has loaded the strip by now; the rate and loop flag are set before Create
    // asks the player for its frame.
    node->SetAnimation(framesPerSecond, loop);
    node->Create(scene);
    return node;
}

CQuadNode::CQuadNode() = default;
CQuadNode::~CQuadNode() = default;

bool CQuadNode::QueryInterface(const CoreGuid& iid, void** out) {
    // The cast matters: the caller gets the IColoredNode base's own address, which differs from
    // the node's in this two-base class. Other ids go to CSceneNode.
    if (out != nullptr && iid == IID_IColoredNode) {
        *out = static_cast<IColoredNode*>(this);
        AddRef();
        return true;
    }
    return CSceneNode::QueryInterface(iid, out);
}

void CQuadNode::Init(const gfx::Vec3& corner1, const gfx::Vec3& corner2, const gfx::Color& colour, const char* folder,
                     const char* file) {
    m_extent.Set(corner1, corner2);
    m_colour = colour;
    if (folder != nullptr) {
        m_folder = folder;
    }
    if (file != nullptr) {
        m_file = file;
    }
}

void CQuadNode::LoadTexture(IScene* scene) {
    // The old texture goes first, so without a scene, manager or file name the quad ends up with
    // none.
    m_texture.Reset();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources != nullptr && !m_file.empty()) {
        m_texture = gfx::Ref<gfx::Texture>::Adopt(
            resources->GetTexture(scene->GetDevice(), m_folder.c_str(), m_file.c_str(), ".dds", 1));
    }
}

gfx::Result CQuadNode::Create(IScene* scene) {
    // Only the box's size counts: the quad is centred on the node, at half the box's height.
    float hx = m_extent.Range(0) / 2, hy = m_extent.Range(1) / 2, hz = m_extent.Range(2) / 2;
    // In strip order, so both triangles share the edge between the second and third corners. A box
    // of 4 x 2 x 6 gives x = -2 and 2, z = -3 and 3, all at y = 1.
    const float corners[4][5] = {{-hx, hy, -hz, 0, 1}, {-hx, hy, hz, 0, 0}, {hx, hy, -hz, 1, 1}, {hx, hy, hz, 1, 0}};
    m_vertices.assign(4, LITVERTEX());
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].Set(gfx::Vec3(corners[i][0], corners[i][1], corners[i][2]), m_colour,
                          gfx::Vec2(corners[i][3], corners[i][4]));
    }
    LoadTexture(scene);
    return gfx::kOk;
}

gfx::Result CQuadNode::SetColor(int, const gfx::Color* colour) {
    if (colour == nullptr) {
        return gfx::kPointer;
    }
    m_colour = *colour;
    uint32_t packed = PackColor(m_colour);
    // The colour is baked into the vertices, so they are rewritten here; before Create there are
    // none, and Create takes m_colour itself.
    for (LITVERTEX& v : m_vertices) {
        v.color = packed;
    }
    return gfx::kOk;
}

gfx::Color* CQuadNode::GetColor(int, gfx::Color* out) {
    if (out != nullptr) {
        *out = m_colour;
    }
    return &m_colour;
}

gfx::Result CQuadNode::Render(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (states == nullptr || device == nullptr) {
        return gfx::kPointer;
    }
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    device->SetTexture(0, m_texture.Get());
    device->SetShaderProgram(nullptr);
    device->SetFVF(LITVERTEX::FVF);
    // Empty until Create has run; the states are pushed and popped either way, keeping their
    // stacks level.
    if (m_vertices.size() == 4) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices.data(), sizeof(LITVERTEX));
    }
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return gfx::kOk;
}

gfx::Result CQuadNode::InvalidateDeviceObjects(IScene*) {
    m_texture.Reset();
    return gfx::kOk;
}

gfx::Result CQuadNode::RestoreDeviceObjects(IScene* scene) {
    LoadTexture(scene);
    return gfx::kOk;
}

void CBitstripQuadNode::Init(const gfx::Vec3& corner1, const gfx::Vec3& corner2, const gfx::Color& colour,
                             const char* folder, const char* file) {
    m_player.Load(folder, file);
    // Null names leave m_file empty, so the base's LoadTexture only clears m_texture.
    CQuadNode::Init(corner1, corner2, colour, nullptr, nullptr);
}

gfx::Result CBitstripQuadNode::Create(IScene* scene) {
    gfx::Texture* frame = m_player.Create(scene != nullptr ? scene->GetDevice() : nullptr);
    gfx::Result r = CQuadNode::Create(scene);
    // Must follow the base Create, whose LoadTexture would otherwise drop the frame just stored.
    m_texture = gfx::Ref<gfx::Texture>::Adopt(frame);
    return r;
}

gfx::Result CBitstripQuadNode::FrameMove(float elapsedSeconds) {
    // A paused strip stands still; a hidden one still goes to the player, told that it is hidden.
    if (!IsPaused()) {
        m_player.Advance(elapsedSeconds, IsHidden());
    }
    return gfx::kOk;
}

gfx::Result CBitstripQuadNode::InvalidateDeviceObjects(IScene* scene) {
    m_player.Release();
    return CQuadNode::InvalidateDeviceObjects(scene);
}

gfx::Result CBitstripQuadNode::RestoreDeviceObjects(IScene* scene) {
    gfx::Texture* frame = m_player.Restore(scene != nullptr ? scene->GetDevice() : nullptr);
    CQuadNode::RestoreDeviceObjects(scene);
    // Stored last for the same reason as in Create: the base restore resets m_texture.
    m_texture = gfx::Ref<gfx::Texture>::Adopt(frame);
    return gfx::kOk;
}
