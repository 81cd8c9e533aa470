// The route ribbon of the galaxy map.
#include "Graphics/AutoPilotGraphic.h"

#include "Graphics/PolylineTools.h"

#include "Galaxy/SectorMapper.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void SetAlpha(LITCOLOREDVERTEX& v, float alpha) {
    // Clamped and rounded to the nearest step, so 0.6 becomes 153 and 0.1 becomes 26; values
    // outside 0 to 1 can't spill into the colour bits.
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    v.color = (v.color & 0x00FFFFFFu) | (a << 24);
}

// The clock brought into (0, period].
float IntoPeriod(float clock, float period) {
    float into = std::fmod(clock, period);
    if (into <= 0.0f) {
        into += period;
    }
    return into;
}

} // namespace

CAutoPilotGraphic::CAutoPilotGraphic() {
    SetTransparent(true);
}

// Turns the route into a strip of vertex pairs: the line is simplified, its corners are rounded,
// it is sampled at nearly even steps and then offset to both sides by half the width. The order
// matters, since the sampling has to follow the final curve. The clock isn't reset, so a rebuilt
// ribbon carries on with its animation.
void CAutoPilotGraphic::Build(const Polyline& points, uint32_t colour, float width, int32_t pointsPerTile,
                              int32_t mode) {
    m_width = width;
    m_mode = mode;
    // Counted before simplifying, so the length of the animation follows the route as given and
    // not the number of corners left.
    m_waypoints = static_cast<int32_t>(points.size());
    const gfx::Color c(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                       static_cast<float>(colour >> 24) / 255.0f);
    Polyline line = points;
    SimplifyPolyline(line, 2.0f);
    RoundPolylineCorners(line);
    // A map tile is 100 units wide: 4 points per tile give a spacing of 25. Zero or a negative
    // number counts as 1, which avoids a division by zero.
    const float spacing = 100.0f / static_cast<float>(std::max(pointsPerTile, 1));
    Polyline sampled;
    for (const PolylinePoint& p : line) {
        if (sampled.empty()) {
            sampled.push_back(p);
            continue;
        }
        // A copy, not a reference, because push_back below may move the vector's contents.
        const PolylinePoint from = sampled.back();
        const float d = std::hypot(p.x - from.x, p.y - from.y);
        if (d <= spacing) {
            sampled.push_back(p);
            continue;
        }
        // Rounds to whole steps so that the last one lands exactly on p: 90 units at a spacing of
        // 25 are 3.6, so 4 steps of 22.5 each.
        const int steps = std::max(1, static_cast<int>(std::lround(d / spacing)));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            sampled.push_back({from.x + (p.x - from.x) * t, from.y + (p.y - from.y) * t});
        }
    }
    Polyline left, right;
    OffsetPolyline(sampled, left, width / 2.0f);
    OffsetPolyline(sampled, right, -width / 2.0f);
    // The shorter side decides, so every pair has both its edges.
    m_points = static_cast<int32_t>(std::min(left.size(), right.size()));
    // Pair i takes vertex 2i on the left and 2i + 1 on the right. The triangle strip needs this
    // order, and FrameMove relies on it to set both edges alike.
    m_vertices.assign(static_cast<size_t>(m_points) * 2, LITCOLOREDVERTEX());
    CBoundBox bounds;
    for (int32_t i = 0; i < m_points; ++i) {
        const auto at = static_cast<size_t>(i);
        m_vertices[2 * at].Set(gfx::Vec3(left[at].x, 0.1f, left[at].y), c);
        m_vertices[2 * at + 1].Set(gfx::Vec3(right[at].x, 0.1f, right[at].y), c);
        bounds.Union(gfx::Vec3(left[at].x, 0.1f, left[at].y));
    }
    if (m_points > 0) {
        SetLocalBounds(&bounds);
    }
    // Fewer than two points make no ribbon.
    m_primitives = m_points >= 2 ? 2 * m_points - 2 : 0;
    char name[48];
    std::snprintf(name, sizeof(name), "AutoPilot%d", m_primitives);
    SetName(name);
    m_material = gfx::Material();
    m_material.ambient = c;
    // Mode 3 doesn't move: FrameMove leaves it alone, so its alpha is set once here, 0x1A of 0xFF
    // or about 0.1.
    if (m_mode == 3) {
        for (LITCOLOREDVERTEX& v : m_vertices) {
            v.color = (v.color & 0x00FFFFFFu) | 0x1A000000u;
        }
    }
    // Sets the alphas of the mode at once without advancing the clock, so the first draw doesn't
    // show those of the plain colour.
    FrameMove(0.0f);
}

gfx::Result CAutoPilotGraphic::FrameMove(float seconds) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    m_clock += seconds;
    const int32_t pairs = m_points;
    switch (m_mode) {
    case 0:
        for (int32_t i = 0; i < pairs; ++i) {
            // A sine wave between 0 and 0.2 that runs towards the higher pairs at 4 pairs a
            // second; its crests lie about 6.3 pairs apart.
            const float alpha = (std::sin(4.0f * m_clock - static_cast<float>(i)) + 1.0f) * 0.1f;
            SetAlpha(m_vertices[2 * static_cast<size_t>(i)], alpha);
            SetAlpha(m_vertices[2 * static_cast<size_t>(i) + 1], alpha);
        }
        break;
    case 1:
    case 2: {
        // The time of one run grows with the route: 8 waypoints take 2 seconds in mode 1 and 24 in
        // mode 2.
        const float period = static_cast<float>(m_waypoints) * (m_mode == 1 ? 0.25f : 3.0f);
        if (period < 0.00001f) {
            break;
        }
        m_clock = IntoPeriod(m_clock, period);
        // The clock on the period itself is the last pair, not one past it.
        int32_t k = std::min(static_cast<int32_t>(m_clock / period * static_cast<float>(pairs)), pairs - 1);
        // Mode 2 repeats its pattern every ten pairs. With 40 pairs and a clock of 6 out of 24, k
        // is 10 and becomes 0, so pairs 0, 1, 10, 11, 20 and so on are raised.
        if (m_mode == 2) {
            k %= 10;
        }
        for (int32_t i = 0; i < pairs; ++i) {
            float alpha;
            if (m_mode == 1) {
                // A single raised pair travels along the route: with 40 pairs and a clock of 0.5
                // out of 2, it is pair 10.
                alpha = i == k ? 0.6f : 0.1f;
            } else {
                // The second remainder joins the ends of the pattern: at k = 9 the raised pairs
                // are those ending in 9 and 0.
                alpha = (i % 10 == k || i % 10 == (k + 1) % 10) ? 0.2f : 0.1f;
            }
            SetAlpha(m_vertices[2 * static_cast<size_t>(i)], alpha);
            SetAlpha(m_vertices[2 * static_cast<size_t>(i) + 1], alpha);
        }
        break;
    }
    default:
        break;
    }
    return gfx::kOk;
}

gfx::Result CAutoPilotGraphic::PreRender(IScene* scene) {
    if (m_vertices.empty()) {
        return gfx::kFail;
    }
    return CSceneNode::PreRender(scene);
}

gfx::Result CAutoPilotGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (device == nullptr || states == nullptr || m_primitives <= 0) {
        return gfx::kOk;
    }
    // The states go with the drawing: the scene draws a transparent node in its own pass, after
    // the node's PreRender and PostRender have run.
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcColor);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcColor);
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    // A flat ribbon has no back: it shows whichever way the route runs.
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetMaterial(&m_material);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    // The vertices go to the device straight from memory, so the alphas FrameMove wrote last are
    // the ones used. The result is held back so that the states below are restored even when the
    // draw fails.
    const gfx::Result r =
        device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(m_primitives),
                                m_vertices.data(), sizeof(LITCOLOREDVERTEX));
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    return r;
}

int32_t BuildRoutePoints(CSectorMapper& mapper, Polyline& out, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    TilePath path;
    const int32_t r = mapper.FindTilePath(fromX, fromY, toX, toY, path);
    // On failure the mapper's code is passed on and out keeps its old points; it is cleared only
    // once a path is there.
    if (r < 0) {
        return r;
    }
    out.clear();
    for (const PathTile& tile : path) {
        // The half moves each point to the middle of its tile: column 3, row 2 becomes (350, 250).
        // The 100 must match the tile width that Build uses for its spacing.
        out.push_back(
            {(static_cast<float>(tile.column) + 0.5f) * 100.0f, (static_cast<float>(tile.row) + 0.5f) * 100.0f});
    }
    return r;
}
