/*
 * Draws a flat tile in the xz plane with up to two base pictures and two icons in opposite
 * corners, and can pulse the tile's opacity. The size has to be set before Init, which builds the
 * buffers and keeps the scene that SetTextures later loads through. The tile's colour lives both
 * in the members and in the first four vertices; WriteBaseColor carries it from one to the other
 * for SetColor and for the pulse in CHighlightGraphic. The members and the stored picture names
 * are what a device restore rebuilds from.
 */
#include "Graphics/OverlayGraphic.h"

#include "Graphics/ReleaseDeviceObject.h"
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/ResManager.h"
#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Device.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr const char* kOverlayFolder = "./gfx/Terrain/";
constexpr uint32_t kOverlayWhite = 0xFFFFFFFFu;
// Three rectangles of four vertices: the tile 0 to 3, the first icon 4 to 7, the second icon 8 to
// 11.
constexpr uint32_t kOverlayVertexCount = 12;
// Six indices, two triangles, for each rectangle, so the rectangles start at index 0, 6 and 12;
// Render's draw table relies on that.
constexpr uint32_t kOverlayIndices[18] = {1, 2, 0, 0, 2, 3, 5, 6, 4, 4, 6, 7, 9, 10, 8, 8, 10, 11};

} // namespace

COverlayGraphic::~COverlayGraphic() {
    ReleaseResources();
}

bool COverlayGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IOverlayGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IOverlayGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

// Only stores the size. The vertices take it up at the next Init, which refuses a width or height
// of 0 or less.
void COverlayGraphic::SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
}

// The picture names and the colour are kept, since RestoreDeviceObjects needs them.
void COverlayGraphic::ReleaseResources() {
    ReleaseDeviceObject(m_vertices);
    ReleaseDeviceObject(m_indices);
    for (gfx::Texture*& picture : m_pictures) {
        ReleaseDeviceObject(picture);
    }
}

// Makes both buffers anew and fills them; the pictures are left alone.
gfx::Result COverlayGraphic::Init(IScene* scene, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (m_width <= 0 || m_height <= 0 || device == nullptr) {
        return gfx::kFail;
    }
    m_scene = scene;
    m_alpha = alpha, m_red = red, m_green = green, m_blue = blue;
    ReleaseDeviceObject(m_vertices);
    ReleaseDeviceObject(m_indices);
    gfx::Result r = device->CreateVertexBuffer(kOverlayVertexCount * sizeof(LITVERTEX), gfx::usage::WriteOnly,
                                               LITVERTEX::FVF, gfx::Pool::Managed, &m_vertices);
    if (gfx::Failed(r)) {
        m_vertices = nullptr;
        return r;
    }
    // 32-bit indices: the device draws them everywhere.
    r = device->CreateIndexBuffer(sizeof(kOverlayIndices), gfx::usage::WriteOnly, gfx::Format::Index32,
                                  gfx::Pool::Managed, &m_indices);
    if (gfx::Failed(r)) {
        m_indices = nullptr;
        // Without indices the vertices are of no use, so they go too and Render finds nothing to
        // draw.
        ReleaseDeviceObject(m_vertices);
        return r;
    }
    void* bits = nullptr;
    if (gfx::Succeeded(m_indices->Lock(0, 0, &bits, 0))) {
        std::memcpy(bits, kOverlayIndices, sizeof(kOverlayIndices));
        m_indices->Unlock();
    }
    r = m_vertices->Lock(0, 0, &bits, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    const auto w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    const uint32_t colour = gfx::MakeArgb(alpha, red, green, blue);
    auto* v = static_cast<LITVERTEX*>(bits);
    // Writes four corners and moves v on, so the order of the calls below decides which vertices
    // each rectangle gets. The index table and WriteBaseColor count on tile, first icon, second
    // icon.
    auto rectangle = [&v](float x0, float z0, float x1, float z1, float y, uint32_t argb) {
        const float corners[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
        // v runs against z: the picture's bottom edge lies at z0 and its top edge at z1.
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            v->x = corners[i][0], v->y = y, v->z = corners[i][1];
            v->color = argb;
            v->u = uv[i][0], v->v = uv[i][1];
            ++v;
        }
    };
    // For a tile of 90 by 60 the first icon covers (0, 0) to (30, 20) and the second (60, 40) to
    // (90, 60). Both lie at height 1, above the tile, and are white so that their pictures keep
    // their own colours.
    rectangle(0, 0, w, h, 0, colour);
    rectangle(0, 0, w / 3, h / 3, 1, kOverlayWhite);
    rectangle(2 * w / 3, 2 * h / 3, w, h, 1, kOverlayWhite);
    m_vertices->Unlock();
    return gfx::kOk;
}

// Locks just the tile's four vertices, so the icons stay white. Without a buffer nothing happens
// here; the members still hold the colour and Init writes it when it makes the buffer.
void COverlayGraphic::WriteBaseColor(uint32_t argb) {
    void* bits = nullptr;
    if (m_vertices == nullptr || gfx::Failed(m_vertices->Lock(0, 4 * sizeof(LITVERTEX), &bits, 0))) {
        return;
    }
    auto* v = static_cast<LITVERTEX*>(bits);
    for (int i = 0; i < 4; ++i) {
        v[i].color = argb;
    }
    m_vertices->Unlock();
}

void COverlayGraphic::SetColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    m_alpha = alpha, m_red = red, m_green = green, m_blue = blue;
    WriteBaseColor(gfx::MakeArgb(alpha, red, green, blue));
}

// Reads the first vertex, not the members. A 0 can mean that there is no buffer to read or that
// the tile is transparent black.
uint32_t COverlayGraphic::GetColor() {
    void* bits = nullptr;
    if (m_vertices == nullptr || gfx::Failed(m_vertices->Lock(0, sizeof(LITVERTEX), &bits, gfx::lock::ReadOnly))) {
        return 0;
    }
    uint32_t colour = static_cast<LITVERTEX*>(bits)->color;
    m_vertices->Unlock();
    return colour;
}

gfx::Result COverlayGraphic::SetTextures(const char* base, const char* firstIcon, const char* secondIcon,
                                         const char* secondBase) {
    // This order fixes the slots: 0 base, 1 first icon, 2 second icon, 3 second base. Render and
    // RestoreDeviceObjects use the same numbers.
    const char* names[4] = {base, firstIcon, secondIcon, secondBase};
    IResManager* resources = m_scene != nullptr ? m_scene->GetResourceManager() : nullptr;
    gfx::Device* device = m_scene != nullptr ? m_scene->GetDevice() : nullptr;
    gfx::Result r = gfx::kOk;
    for (size_t i = 0; i < 4; ++i) {
        // The name is stored before loading is tried, so a picture that fails now is tried again
        // at the next restore. Null and an empty name both leave the slot without a picture.
        m_names[i] = names[i] != nullptr ? names[i] : "";
        ReleaseDeviceObject(m_pictures[i]);
        if (m_names[i].empty()) {
            continue;
        }
        std::string folder, file;
        if (resources == nullptr || device == nullptr ||
            !SplitContentPath(m_names[i].c_str(), kOverlayFolder, folder, file)) {
            r = gfx::kFail;
            continue;
        }
        m_pictures[i] = resources->GetTexture(device, folder.c_str(), file.c_str(), nullptr, 1);
        r = m_pictures[i] != nullptr ? gfx::kOk : gfx::kFail;
    }
    return r;
}

gfx::Result COverlayGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // The vertices carry their finished colour and no normals to light, so lighting is off until
    // PostRender pops it.
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    return CSceneNode::PreRender(scene);
}

gfx::Result COverlayGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PopRenderState(gfx::RenderState::Lighting);
    return CSceneNode::PostRender(scene);
}

// Missing buffers are not an error: nothing is drawn and the result is kOk.
gfx::Result COverlayGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_vertices == nullptr || m_indices == nullptr) {
        return gfx::kOk;
    }
    // The texture stage setup below belongs to the fixed-function pipeline, so no shader program
    // may stay set.
    device->SetShaderProgram(nullptr);
    device->SetFVF(LITVERTEX::FVF);
    device->SetStreamSource(0, m_vertices, 0, sizeof(LITVERTEX));
    device->SetIndices(m_indices);
    // The pictures over the tile, tinted and faded by the vertex colour.
    // A flat sheet seen from either side of the view's mirror.
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // The picture is weighted by its alpha and the background by the rest: an alpha of 64 gives
    // about a quarter picture and three quarters background.
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    // Stage 0 modulates picture and vertex colour; what it did before is put back after the draws,
    // so that the next object drawn finds its stage as it left it.
    constexpr gfx::TextureStageState kStageOps[] = {
        gfx::TextureStageState::ColorOp, gfx::TextureStageState::ColorArg1, gfx::TextureStageState::ColorArg2,
        gfx::TextureStageState::AlphaOp, gfx::TextureStageState::AlphaArg1, gfx::TextureStageState::AlphaArg2};
    std::array<uint32_t, std::size(kStageOps)> before{};
    for (size_t i = 0; i < before.size(); ++i) {
        device->GetTextureStageState(0, kStageOps[i], &before[i]);
    }
    // Each texel is multiplied by the vertex colour: an opaque white texel on a tile coloured
    // 0x80FF0000 comes out as half-transparent red.
    states->SetColorOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    states->SetAlphaOperation(0, gfx::texop::Modulate, gfx::texarg::Texture, gfx::texarg::Diffuse);
    // Base, first icon, second base layer, second icon: the picture and its first index.
    const std::pair<int, uint32_t> order[4] = {{0, 0}, {1, 6}, {3, 0}, {2, 12}};
    for (const auto& [picture, firstIndex] : order) {
        if (m_pictures[static_cast<size_t>(picture)] == nullptr) {
            continue;
        }
        device->SetTexture(0, m_pictures[static_cast<size_t>(picture)]);
        // Two triangles from firstIndex on: 6 reads 5, 6, 4 and 4, 6, 7, the first icon's corners.
        // Both base pictures start at 0, so they share the tile's vertices and its tint.
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, kOverlayVertexCount, firstIndex, 2);
    }
    // Unbinds the last picture so that it does not carry over into the next object's drawing.
    device->SetTexture(0, nullptr);
    for (size_t i = 0; i < before.size(); ++i) {
        device->SetTextureStageState(0, kStageOps[i], before[i]);
    }
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::CullMode);
    return gfx::kOk;
}

gfx::Result COverlayGraphic::InvalidateDeviceObjects(IScene*) {
    ReleaseResources();
    return gfx::kOk;
}

// Init replaces only the buffers, so the pictures are released here first. Init must come before
// SetTextures because it sets the scene they load through.
gfx::Result COverlayGraphic::RestoreDeviceObjects(IScene* scene) {
    ReleaseResources();
    gfx::Result r = Init(scene, m_alpha, m_red, m_green, m_blue);
    if (gfx::Failed(r)) {
        return r;
    }
    // SetTextures assigns to m_names while it reads its arguments, so they have to point into a
    // copy. A picture that cannot be loaded does not make the restore fail.
    const std::array<std::string, 4> names = m_names;
    SetTextures(names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str());
    return gfx::kOk;
}

// The limits keep their low eight bits, so 300 becomes 44. The rate is in alpha steps per second:
// 200 down to 100 over 2 seconds gives 50, or 100 with bounce, because the way up and the way back
// must both fit into the period.
void CHighlightGraphic::SetPulse(int32_t highest, int32_t lowest, float period, bool bounce) {
    m_highest = highest & 0xFF;
    m_lowest = lowest & 0xFF;
    m_period = period;
    m_bounce = bounce;
    m_accumulator = 0;
    // A period of 0 or less would divide by zero: no pulse.
    m_rate = period > 0 ? static_cast<float>(m_highest - m_lowest) / period * (bounce ? 2.0f : 1.0f) : 0.0f;
}

// Alpha moves in whole steps and the fraction waits in the accumulator, so short frames still add
// up. At rate 100 a frame of 0.016 s gives 1.6: one step now, 0.6 kept. On the way down floor
// turns -1.6 into -2 and keeps 0.4.
gfx::Result CHighlightGraphic::FrameMove(float seconds) {
    m_accumulator += seconds * m_rate;
    const auto steps = static_cast<int32_t>(std::floor(m_accumulator));
    if (steps == 0) {
        return gfx::kOk;
    }
    m_accumulator -= static_cast<float>(steps);
    // Added up in 32 bits so that a sum above 255 or below 0 reaches the limit tests instead of
    // wrapping in a byte.
    int32_t alpha = static_cast<int32_t>(m_alpha) + steps;
    if (alpha > m_highest) {
        // At the top a bouncing pulse turns round, while the other kind jumps back to the lowest
        // value and climbs again.
        if (m_bounce) {
            m_rate = -m_rate;
            alpha = m_highest;
        } else {
            alpha = m_lowest;
        }
    } else if (alpha < m_lowest) {
        if (m_bounce) {
            m_rate = -m_rate;
        }
        alpha = m_lowest;
    }
    // The vertex buffer is locked only when the value really changed.
    if (alpha != m_alpha) {
        m_alpha = static_cast<uint8_t>(alpha);
        WriteBaseColor(gfx::MakeArgb(m_alpha, m_red, m_green, m_blue));
    }
    return gfx::kOk;
}
