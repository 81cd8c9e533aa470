// The zone-of-control band: built from an outline, masked by the fog of war, drawn as a strip.
#include "Graphics/ZOCGraphic.h"

#include "Graphics/PolylineTools.h"

#include "Graphics/GraphicsUtilities.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SensorGrid.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Rendra/BoundBox.h"
#include "Rendra/RenderStateManager.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// How far inside the border the band fades out.
constexpr float kZocBandDepth = 40.0f;
// Both edges of the band sit at this height, just above the y 0 plane that the bounds are measured
// on.
constexpr float kZocBandHeight = 0.1f;

} // namespace

// The band is one triangle strip of vertex pairs: even indices lie on the outline in the band
// colour, odd ones on the inset copy with no colour. UpdateVisibility relies on that even and odd
// order. The caller's points stay untouched because the reshaping works on a copy.
gfx::Result CZOCGraphic::Build(const Polyline& points, uint32_t rgb, bool fogMasked) {
    m_fogMasked = fogMasked;
    // Each byte of the colour becomes a fraction of 255: 0xFF8000 gives red 1.0, green about 0.5
    // and blue 0.
    const gfx::Color outer{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                           0.5f};
    // The same colour packed for UpdateVisibility to write back, with alpha byte 0x80 for the 0.5
    // above: 0xFF8000 becomes 0x80FF8000.
    m_bandColour = 0x80000000u | (rgb & 0x00FFFFFFu);
    Polyline outline = points;
    // The winding is settled before the offset, since the sign of the distance can only mean
    // inward for a known winding. Rounding also comes first, so that the inner edge follows the
    // rounded corners.
    OrientPolygon(outline);
    RoundPolygonCorners(outline);
    Polyline inner;
    OffsetPolygon(outline, inner, -kZocBandDepth);
    // A strip doesn't join its ends by itself, so the first point is repeated on both edges unless
    // the outline already ends where it began. A square of 4 points becomes 5 pairs.
    if (!outline.empty() && (outline.front().x != outline.back().x || outline.front().y != outline.back().y)) {
        outline.push_back(outline.front());
        if (!inner.empty()) {
            inner.push_back(inner.front());
        }
    }
    // Points pair up by index, so the shorter edge sets the count and surplus points of the longer
    // one are left out.
    const size_t n = std::min(outline.size(), inner.size());
    m_vertices.assign(2 * n, LITCOLOREDVERTEX{});
    CBoundBox bounds;
    for (size_t i = 0; i < n; ++i) {
        m_vertices[2 * i].Set({outline[i].x, kZocBandHeight, outline[i].y}, outer);
        m_vertices[2 * i + 1].Set({inner[i].x, kZocBandHeight, inner[i].y}, {0.0f, 0.0f, 0.0f, 0.0f});
        // The first point seeds the box so that the starting contents of the box can't widen it.
        // The outline alone is measured, as the inner edge lies within it.
        if (i == 0) {
            bounds.Set({outline[i].x, 0.0f, outline[i].y}, {outline[i].x, 0.0f, outline[i].y});
        } else {
            bounds.Lo().x = std::min(bounds.Lo().x, outline[i].x);
            bounds.Lo().z = std::min(bounds.Lo().z, outline[i].y);
            bounds.Hi().x = std::max(bounds.Hi().x, outline[i].x);
            bounds.Hi().z = std::max(bounds.Hi().z, outline[i].y);
        }
    }
    SetLocalBounds(&bounds);
    // A strip of V vertices holds V - 2 triangles: 5 pairs make 10 vertices and 8 triangles. With
    // no pairs this is -2, which Render takes as nothing to draw.
    m_primitives = static_cast<int32_t>(2 * n) - 2;
    char name[96];
    std::snprintf(name, sizeof(name), "ZOC %0.2f,%0.2f -> %0.2f,%0.2f", static_cast<double>(bounds.Lo().x),
                  static_cast<double>(bounds.Lo().z), static_cast<double>(bounds.Hi().x),
                  static_cast<double>(bounds.Hi().z));
    SetName(name);
    return gfx::kOk;
}

// Works on the vertices in place, so it has to run again after each Build, which writes them anew
// without the mask. Colours blend between vertices, so the band fades out across the segment where
// explored land ends.
void CZOCGraphic::UpdateVisibility(const CSensorGrid* grid) {
    if (!m_fogMasked) {
        return;
    }
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        LITCOLOREDVERTEX& v = m_vertices[i];
        // A tile is 100 units wide, so x 250 falls on tile 2.
        const auto x = static_cast<int32_t>(std::trunc(v.x / 100.0f));
        const auto z = static_cast<int32_t>(std::trunc(v.z / 100.0f));
        // Negative coordinates truncate towards 0 onto a real tile: they are outside the grid and
        // count as unexplored, as does any tile without a grid.
        const bool explored = grid != nullptr && v.x >= 0.0f && v.z >= 0.0f && x < grid->GetTilesAcross() &&
                              z < grid->GetTilesDown() && grid->IsExplored(x, z);
        if (!explored) {
            // Zero is black, and black adds nothing under the colour blend set in PreRender, so
            // the band vanishes here.
            v.color = 0;
        } else if (i % 2 == 0) {
            // Reached for outer vertices only. Inner ones hold 0 from Build on and must keep it,
            // or the band would lose its fade.
            v.color = m_bandColour;
        }
    }
}

gfx::Result CZOCGraphic::Init(IScene* scene) {
    m_scene = scene;
    return gfx::kOk;
}

// Pushes five states that PostRender pops without checking, so PostRender may only follow a call
// that got past both early returns. Those returns come before the first push and leave the state
// stacks as they were.
gfx::Result CZOCGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    // With depth writes off, the see-through band can't hide things drawn after it.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // The source colour is its own weight: a channel at 1.0 replaces what is behind it, one at 0
    // leaves the background as it was, and 0.5 gives 0.25 plus half the background.
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcColor);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcColor);
    return CSceneNode::PreRender(scene);
}

gfx::Result CZOCGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || m_primitives <= 0) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    // The band must show whichever way its triangles wind. This push belongs to Render alone and
    // is popped right after the draw.
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    // The vertices are read from memory at each draw, so colours changed by UpdateVisibility show
    // up without any buffer to refresh.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(m_primitives), m_vertices.data(),
                            sizeof(LITCOLOREDVERTEX));
    states->PopRenderState(gfx::RenderState::CullMode);
    return gfx::kOk;
}

gfx::Result CZOCGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    const gfx::Result result = CSceneNode::PostRender(scene);
    // Popped in the reverse of the order in which PreRender pushed them.
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return result;
}

namespace {

// The reach of a ship without a starbase record, and the disc's angle step (6 degrees).
constexpr float kHighlightDefaultRadius = 850.0f;
// Sixty of these steps make a full circle.
constexpr float kHighlightStep = 0.10471976f;
constexpr float kHighlightTurnsPerSecond = 0.01f;

} // namespace

CZOCHighlightGraphic::CZOCHighlightGraphic() {
    SetTransparent(true);
}

// Fills the disc and rim around the local origin. A null ship is refused before anything changes,
// so an earlier disc survives.
gfx::Result CZOCHighlightGraphic::Build(const classStarShip* ship, bool constructor) {
    if (ship == nullptr) {
        return gfx::kInvalidCall;
    }
    m_radius = kHighlightDefaultRadius;
    if (ship->IsStarbase() && ship->GetStarbase() != nullptr) {
        // A range of 3 gives 350 units: three tiles of 100 and the half tile from the centre of
        // the ship's own tile to its edge.
        m_radius = (ship->GetStarbase()->GetRange() + 0.5f) * 100.0f;
    }
    // The owner's colour tints the white disc (the colour the material would give it).
    const gfx::Color owner = CivilizationColour(ship->GetOwner());
    auto tinted = [&](float alpha) { return gfx::Color{owner.r, owner.g, owner.b, alpha}; };
    // A constructor's disc is evenly faint, while the other kind fades from 0.25 in the middle to
    // 0.18 at the edge.
    const gfx::Color centre = tinted(constructor ? 0.05f : 0.25f);
    const gfx::Color edge = tinted(constructor ? 0.05f : 0.18f);
    const gfx::Color rim = tinted(1.0f);
    CBoundBox bounds;
    bounds.Set({-m_radius, -m_radius, -m_radius}, {m_radius, m_radius, m_radius});
    SetLocalBounds(&bounds);
    m_disc.assign(kFanVertices, LITCOLOREDVERTEX{});
    m_disc[0].Set({0.0f, 0.0f, 0.0f}, centre);
    for (int32_t i = 1; i < kFanVertices - 1; ++i) {
        const float a = static_cast<float>(i - 1) * kHighlightStep;
        m_disc[static_cast<size_t>(i)].Set({std::cos(a) * m_radius, 0.1f, std::sin(a) * m_radius}, edge);
    }
    // Repeats the first edge point with exact numbers instead of a computed angle, so the fan
    // closes without a gap.
    m_disc[kFanVertices - 1].Set({m_radius, 0.1f, 0.0f}, edge);
    m_rim.assign(kRimVertices, LITCOLOREDVERTEX{});
    // The rim is drawn as separate lines, each taking two vertices: points 0 and 1 make a dash, 1
    // to 2 stays open, 2 and 3 make the next. Dashes and gaps are 6 degrees each.
    for (int32_t i = 0; i < kRimVertices; ++i) {
        const float a = static_cast<float>(i) * kHighlightStep;
        m_rim[static_cast<size_t>(i)].Set({std::cos(a) * m_radius, 0.2f, std::sin(a) * m_radius}, rim);
    }
    char name[96];
    std::snprintf(name, sizeof(name), "ZOC %0.2f,%0.2f -> %0.2f,%0.2f", static_cast<double>(-m_radius),
                  static_cast<double>(-m_radius), static_cast<double>(m_radius), static_cast<double>(m_radius));
    SetName(name);
    return gfx::kOk;
}

gfx::Result CZOCHighlightGraphic::Init(IScene* scene) {
    m_scene = scene;
    // Up to 10 seconds is up to a tenth of a turn, so discs don't all start at the same angle. A
    // device restore runs Init again and picks a new start.
    m_clock = RandomRange(0.0f, 10.0f);
    return gfx::kOk;
}

gfx::Result CZOCHighlightGraphic::FrameMove(float elapsedSeconds) {
    m_clock += elapsedSeconds;
    return gfx::kOk;
}

gfx::Result CZOCHighlightGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    if (m_disc.empty()) {
        return gfx::kFail;
    }
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // Alpha is the weight here, unlike in the band above: a centre alpha of 0.25 mixes a quarter
    // of the owner's colour with three quarters of the background.
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    return CSceneNode::PreRender(scene);
}

gfx::Result CZOCHighlightGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || m_disc.empty()) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    gfx::Matrix spin;
    // One turn takes 100 seconds, so a clock of 25 gives a quarter turn.
    gfx::MatrixRotationY(&spin, m_clock * kHighlightTurnsPerSecond * 6.2831853f);
    // Stays pushed over both draws so that disc and rim turn together, and must be popped before
    // returning.
    states->PushMatrix(&spin);
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    // A fan of 61 vertices holds 59 triangles; the 30 lines below read two rim vertices each.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 59, m_disc.data(), sizeof(LITCOLOREDVERTEX));
    device->DrawPrimitiveUP(gfx::PrimitiveType::LineList, 30, m_rim.data(), sizeof(LITCOLOREDVERTEX));
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopMatrix();
    return gfx::kOk;
}

gfx::Result CZOCHighlightGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    const gfx::Result result = CSceneNode::PostRender(scene);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return result;
}
