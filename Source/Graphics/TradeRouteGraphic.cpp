// The trade route ribbon and the tile path it follows.
#include "Graphics/TradeRouteGraphic.h"

#include "Graphics/PolylineTools.h"

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/SectorMapper.h"
#include "Rendra/BoundBox.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Texture.h"

#include <algorithm>
#include <cstdio>

namespace {

// Distance from the centre line to each edge, so the ribbon is twice this wide.
constexpr float kRouteHalfWidth = 5.0f;
constexpr float kRouteAlpha = 0.1f;
constexpr float kRouteSimplifyTolerance = 2.0f;

} // namespace

CTradeRouteGraphic::~CTradeRouteGraphic() {
    if (m_texture != nullptr) {
        m_texture->Release();
    }
}

// Also runs on every RestoreDeviceObjects, so the texture held so far is released first, otherwise
// its reference would leak. The vertices live in ordinary memory and need no rebuilding here. A
// null scene leaves the node without a texture and still returns kOk.
gfx::Result CTradeRouteGraphic::Init(IScene* scene) {
    if (m_texture != nullptr) {
        m_texture->Release();
        m_texture = nullptr;
    }
    m_scene = scene;
    if (scene != nullptr) {
        m_texture = GetTextureFromFile(scene, "./gfx/models/", "traderoute.png", ".dds", 1);
    }
    return gfx::kOk;
}

// Builds the ribbon as a triangle strip: the path is simplified, its corners are rounded, and two
// parallel edges are offset from it and interleaved. The alpha byte of argb is ignored in favour
// of kRouteAlpha.
gfx::Result CTradeRouteGraphic::SetRoute(const Polyline& points, uint32_t argb) {
    const gfx::Color colour{static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                            static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                            kRouteAlpha};
    Polyline copy = points;
    // Simplifying comes first, so the tolerance is not applied to the points that the rounding
    // adds.
    SimplifyPolyline(copy, kRouteSimplifyTolerance);
    RoundPolylineCorners(copy);
    Polyline left, right;
    OffsetPolyline(copy, left, kRouteHalfWidth);
    OffsetPolyline(copy, right, -kRouteHalfWidth);
    // The edges are paired point by point, so the shorter one sets the count and neither is read
    // past its end.
    const size_t n = std::min(left.size(), right.size());
    m_vertices.assign(2 * n, LITCOLOREDVERTEX{});
    CBoundBox bounds;
    for (size_t i = 0; i < n; ++i) {
        // Left points take the even places and right points the odd ones, the zigzag a strip
        // needs. The polyline's y becomes world z and the ribbon lies at height 0.
        m_vertices[2 * i].Set({left[i].x, 0.0f, left[i].y}, colour);
        m_vertices[2 * i + 1].Set({right[i].x, 0.0f, right[i].y}, colour);
        // The first point seeds the box, so the minimum and maximum below start from a real
        // position.
        if (i == 0) {
            bounds.Set({left[i].x, 0.0f, left[i].y}, {left[i].x, 0.0f, left[i].y});
        } else {
            bounds.Lo().x = std::min(bounds.Lo().x, left[i].x);
            bounds.Lo().z = std::min(bounds.Lo().z, left[i].y);
            bounds.Hi().x = std::max(bounds.Hi().x, left[i].x);
            bounds.Hi().z = std::max(bounds.Hi().z, left[i].y);
        }
    }
    SetLocalBounds(&bounds);
    // A strip has two triangles fewer than vertices: 4 pairs give 8 vertices and 6 triangles. With
    // no pairs or one the count is -2 or 0, which Render skips.
    m_primitives = static_cast<int32_t>(2 * n) - 2;
    char name[40];
    std::snprintf(name, sizeof(name), "TradeRoute %d", m_primitives);
    SetName(name);
    return gfx::kOk;
}

// Both failure checks come before the first push, so a failed call leaves the state stacks alone.
// After success PostRender must run to undo the pushes.
gfx::Result CTradeRouteGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushMatrix(nullptr);
    gfx::Matrix local;
    GetLocalTransform(&local);
    // Remembered so that PostRender pops exactly as many matrices as were pushed here, even if the
    // local transform changes in between.
    m_pushedLocal = !gfx::MatrixIsIdentity(&local);
    if (m_pushedLocal) {
        states->PushMatrix(&local);
    }
    return gfx::kOk;
}

gfx::Result CTradeRouteGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || m_primitives <= 0) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, m_texture);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    // The ribbon is translucent: its vertex alpha blends it over the map.
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    // Without culling the strip shows whichever way its triangles wind, which depends on the
    // route's direction.
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    // Drawn straight from the vector, so there is no vertex buffer to restore after a device loss.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(m_primitives), m_vertices.data(),
                            sizeof(LITCOLOREDVERTEX));
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    return gfx::kOk;
}

gfx::Result CTradeRouteGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    // Popped in the reverse order of the pushes, so the stack is left as it was found.
    if (m_pushedLocal) {
        states->PopMatrix();
        m_pushedLocal = false;
    }
    states->PopMatrix();
    states->PopRenderState(gfx::RenderState::Lighting);
    return gfx::kOk;
}

// A missing mapper also gives -1. The output is cleared only after the path finder has succeeded,
// so a failure keeps the caller's old points.
int32_t BuildRoutePolyline(Polyline& out, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || (fromX == toX && fromY == toY)) {
        return -1;
    }
    TilePath path;
    const int32_t result = mapper->FindTilePath(fromX, fromY, toX, toY, path);
    if (result < 0) {
        return result;
    }
    out.clear();
    for (const PathTile& tile : path) {
        // A tile is 100 units wide and the half moves the point to its centre: column 3, row 2
        // gives (350, 250).
        out.push_back(
            {(static_cast<float>(tile.column) + 0.5f) * 100.0f, (static_cast<float>(tile.row) + 0.5f) * 100.0f});
    }
    return result;
}
