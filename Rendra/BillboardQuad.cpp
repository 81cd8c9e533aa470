// Billboards and bit-strip billboards.
#include "Rendra/BillboardQuad.h"

#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"

#include <cmath>
#include <new>

// Draws textured quads that turn to face the camera, with an optional pulsing alpha, and a variant
// whose texture comes from a bit-strip player. Init stores names, colour and size, Create builds
// the vertices and obtains the texture, FrameMove updates the alpha and Render places the quad.
// The alpha lives in the vertices, apart from m_colour, so transparency and pulse can change it
// without losing the colour set by the host. Invalidating drops the texture and restoring fetches
// it again, from the stored names or from the player.
ISceneNode* CreateBillboardQuad(IScene* scene, gfx::Vec3 position, gfx::Color colour, float width, float height,
                                const char* folder, const char* file, float depth) {
    auto* node = new (std::nothrow) CBillboardQuad();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->Init(position, colour, width, height, depth, folder, file);
    node->Create(scene);
    return node;
}

// Init and SetAnimation come before Create, so the player has its names and animation settings
// when it is asked for the first frame.
ISceneNode* CreateBitstripBillboard(IScene* scene, gfx::Vec3 position, gfx::Color colour, float width, float height,
                                    const char* folder, const char* file, float framesPerSecond, bool loop) {
    auto* node = new (std::nothrow) CBitstripBillboardNode();
    if (node == nullptr) {
        return nullptr;
    }
    node->AddRef();
    node->Init(position, width, height, colour, folder, file);
    node->SetAnimation(framesPerSecond, loop);
    node->Create(scene);
    return node;
}

CBillboardQuad::CBillboardQuad() = default;
CBillboardQuad::~CBillboardQuad() = default;

bool CBillboardQuad::QueryInterface(const CoreGuid& iid, void** out) {
    if (out != nullptr && iid == IID_IColoredNode) {
        *out = static_cast<IColoredNode*>(this);
    } else if (out != nullptr && iid == IID_IBillboardQuad) {
        *out = static_cast<IBillboardQuad*>(this);
    } else {
        return CSceneNode::QueryInterface(iid, out);
    }
    AddRef();
    return true;
}

// The colour must be stored before SetSize, which copies it into the vertices. A null folder or
// file leaves the stored name as it was.
void CBillboardQuad::Init(const gfx::Vec3& position, const gfx::Color& colour, float width, float height, float depth,
                          const char* folder, const char* file) {
    m_position = position;
    m_colour = colour;
    const float size[2] = {width, height};
    SetSize(size, depth);
    if (folder != nullptr) {
        m_folder = folder;
    }
    if (file != nullptr) {
        m_file = file;
    }
}

void CBillboardQuad::LoadTexture(IScene* scene) {
    m_texture.Reset();
    IResManager* resources = scene != nullptr ? scene->GetResourceManager() : nullptr;
    if (resources != nullptr && !m_file.empty()) {
        m_texture = gfx::Ref<gfx::Texture>::Adopt(
            resources->GetTexture(scene->GetDevice(), m_folder.c_str(), m_file.c_str(), ".dds", 1));
    }
}

// Uses the size Init stored, so Init has to come first. A texture that cannot be had does not
// change the result, which is kOk in any case.
gfx::Result CBillboardQuad::Create(IScene* scene) {
    const float size[2] = {m_width, m_height};
    SetSize(size, 0.0f);
    LoadTexture(scene);
    return gfx::kOk;
}

void CBillboardQuad::SetSize(const float* size, float depth) {
    if (size == nullptr) {
        return;
    }
    m_width = size[0];
    m_height = size[1];
    float w = m_width / 2, h = m_height / 2;
    // Each row is x, y, u, v in strip order, centred on the origin so that the quad turns about
    // its middle. A width of 4 and height of 2 run from (-2, -1) to (2, 1).
    const float corners[4][4] = {{-w, -h, 0, 1}, {-w, h, 0, 0}, {w, -h, 1, 1}, {w, h, 1, 0}};
    m_vertices.assign(4, LITVERTEX());
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].Set(gfx::Vec3(corners[i][0], corners[i][1], depth), m_colour,
                          gfx::Vec2(corners[i][2], corners[i][3]));
    }
}

// The depth has no field of its own; it is read back from the first vertex, or is 0 before any
// exist.
float* CBillboardQuad::GetSize(float* size, float* depth) {
    if (size != nullptr) {
        size[0] = m_width;
        size[1] = m_height;
    }
    if (depth != nullptr) {
        *depth = m_vertices.empty() ? 0.0f : m_vertices[0].z;
    }
    return size;
}

// Changes the vertices and leaves m_colour alone, so GetColor still reports the alpha the host
// set.
void CBillboardQuad::WriteAlpha(float alpha) {
    uint32_t packed = PackColor(gfx::Color(m_colour.r, m_colour.g, m_colour.b, alpha));
    for (LITVERTEX& v : m_vertices) {
        v.color = packed;
    }
}

gfx::Result CBillboardQuad::SetColor(int, const gfx::Color* colour) {
    if (colour == nullptr) {
        return gfx::kPointer;
    }
    m_colour = *colour;
    WriteAlpha(m_colour.a);
    return gfx::kOk;
}

gfx::Color* CBillboardQuad::GetColor(int, gfx::Color* out) {
    if (out != nullptr) {
        *out = m_colour;
    }
    return &m_colour;
}

// Transparency is the opposite of alpha: 0.25 writes 0.75. The value is also kept, because
// FrameMove scales the pulse by it and Render uses it to decide on blending.
void CBillboardQuad::SetTransparency(float transparency) {
    m_transparency = transparency;
    WriteAlpha(1.0f - transparency);
}

// A frame move of zero seconds applies the new pulse at once without advancing the clock. The call
// is virtual, so a paused bit-strip node returns before the alpha is written.
gfx::Result CBillboardQuad::SetPulse(bool enabled, float minimum, float maximum, float frequency) {
    m_pulse = enabled;
    m_pulseMin = minimum;
    m_pulseMax = maximum;
    m_pulseFrequency = frequency;
    return FrameMove(0.0f);
}

gfx::Result CBillboardQuad::FrameMove(float elapsedSeconds) {
    // The clock runs even with the pulse off, so a pulse switched on later starts at whatever
    // phase the elapsed time gives.
    m_elapsed += elapsedSeconds;
    if (m_pulse) {
        // The frequency is in radians per second. With minimum 0, maximum 1 and transparency 0.25,
        // a sine of 1 or -1 both give alpha 0.75, since the sign is dropped; the brightness then
        // peaks twice per sine period.
        float value = m_pulseMin + std::sin(m_elapsed * m_pulseFrequency) * (m_pulseMax - m_pulseMin);
        WriteAlpha(std::fabs(value) * (1.0f - m_transparency));
    }
    return gfx::kOk;
}

gfx::Result CBillboardQuad::Render(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (states == nullptr || device == nullptr) {
        return gfx::kPointer;
    }
    // The inverse view turns the quad to face the camera; the point of the node goes in its last row.
    gfx::Matrix view, facing, world;
    device->GetTransform(gfx::TransformState::View, &view);
    if (gfx::MatrixInverse(&facing, nullptr, &view) == nullptr) {
        facing = gfx::Matrix::Identity();
    }
    GetWorldTransform(&world);
    gfx::Vec3 at;
    // The world transform moves just the centre point. Its rotation and scale do not reach the
    // quad, whose orientation comes from the inverse view and whose size comes from the vertices.
    gfx::Vec3TransformCoord(&at, &m_position, &world);
    facing(3, 0) = at.x;
    facing(3, 1) = at.y;
    facing(3, 2) = at.z;
    // Kept in a local so that the push here and the pop below take the same decision. An alpha
    // below 1 in the colour alone does not turn blending on.
    bool blending = m_pulse || m_transparency > 0;
    if (blending) {
        states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    }
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::ZEnable, m_depthTest ? 1 : 0);
    if (m_texture) {
        device->SetTexture(0, m_texture.Get());
        states->SetAlphaOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    }
    states->PushMatrix(nullptr);
    states->PushMatrix(&facing);
    device->SetShaderProgram(nullptr);
    device->SetFVF(LITVERTEX::FVF);
    if (m_vertices.size() == 4) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_vertices.data(), sizeof(LITVERTEX));
    }
    // Two matrices were pushed above, so two pops are needed to leave the stack as it was found.
    states->PopMatrix();
    states->PopMatrix();
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    if (blending) {
        states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    }
    states->PopRenderState(gfx::RenderState::ZEnable);
    return gfx::kOk;
}

gfx::Result CBillboardQuad::InvalidateDeviceObjects(IScene*) {
    m_texture.Reset();
    return gfx::kOk;
}

gfx::Result CBillboardQuad::RestoreDeviceObjects(IScene* scene) {
    // A bit-strip node has no file name here, so the base leaves its texture to the player.
    if (!m_file.empty()) {
        LoadTexture(scene);
    }
    return gfx::kOk;
}

void CBitstripBillboardNode::Init(const gfx::Vec3& position, float width, float height, const gfx::Color& colour,
                                  const char* folder, const char* file) {
    m_player.Load(folder, file);
    // The null names keep m_folder and m_file empty, so the base class never loads a file for this
    // node; the player holds the names instead.
    CBillboardQuad::Init(position, colour, width, height, 0.0f, nullptr, nullptr);
}

gfx::Result CBitstripBillboardNode::Create(IScene* scene) {
    gfx::Texture* frame = m_player.Create(scene != nullptr ? scene->GetDevice() : nullptr);
    gfx::Result r = CBillboardQuad::Create(scene);
    // Must follow the base Create, whose LoadTexture resets m_texture and would throw the player's
    // frame away.
    m_texture = gfx::Ref<gfx::Texture>::Adopt(frame);
    return r;
}

gfx::Result CBitstripBillboardNode::FrameMove(float elapsedSeconds) {
    // Pausing stops both the strip and the pulse. Hiding stops neither here; it is passed on to
    // the player, and the pulse clock keeps running.
    if (IsPaused()) {
        return gfx::kOk;
    }
    m_player.Advance(elapsedSeconds, IsHidden());
    return CBillboardQuad::FrameMove(elapsedSeconds);
}

// Both sides have to let go: the player, and m_texture, which was set from the player's frame.
gfx::Result CBitstripBillboardNode::InvalidateDeviceObjects(IScene* scene) {
    m_player.Release();
    return CBillboardQuad::InvalidateDeviceObjects(scene);
}

gfx::Result CBitstripBillboardNode::RestoreDeviceObjects(IScene* scene) {
    // The player is asked with a null device when there is no scene. Its frame then replaces
    // whatever m_texture held.
    gfx::Texture* frame = m_player.Restore(scene != nullptr ? scene->GetDevice() : nullptr);
    CBillboardQuad::RestoreDeviceObjects(scene);
    m_texture = gfx::Ref<gfx::Texture>::Adopt(frame);
    return gfx::kOk;
}
