// The engine trail of a moving ship in a battle.
#include "Graphics/EngineTrailGraphic.h"

#include "Graphics/GraphicsUtilities.h"

#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <new>

// Records a ship's latest positions in fixed-size arrays and turns them into four triangle strips
// that form a square tube. Initialize stores the capacity and look, and Init sizes the arrays from
// them, so Init has to follow. AddPoint only records and marks the trail dirty; the next FrameMove
// of a visible trail rebuilds the vertices, and Render draws what was last built. While the trail
// is fading, FrameMove rebuilds it with falling alpha until it hides itself.
CEngineTrailGraphic::CEngineTrailGraphic() {
    SetTransparent(true);
}

bool CEngineTrailGraphic::QueryInterface(const CoreGuid& iid, void** out) {
    if (iid == IID_IEngineTrailGraphic) {
        return AnswerGraphicsInterface(this, static_cast<IEngineTrailGraphic*>(this), out);
    }
    return CSceneNode::QueryInterface(iid, out);
}

void CEngineTrailGraphic::Initialize(int32_t capacity, float width, const gfx::Color& colour) {
    // AddPoint indexes the arrays by this value, so changing it on a trail in use calls for
    // another Init before more points are added.
    m_capacity = capacity;
    m_width = width;
    m_colour = colour;
    m_material = gfx::Material();
    m_material.ambient = colour;
}

gfx::Result CEngineTrailGraphic::Init(IScene* /*scene*/) {
    m_vertices.clear();
    m_positions.clear();
    m_acrossA.clear();
    m_acrossB.clear();
    // With a smaller capacity the arrays stay empty, which AddPoint and Rebuild test for, so such
    // a trail takes no points and draws nothing.
    if (m_capacity > 1) {
        const size_t n = static_cast<size_t>(m_capacity);
        // Two vertices per point in each of four strips: a capacity of 20 makes 160.
        m_vertices.assign(n * 8, LITCOLOREDVERTEX());
        m_positions.assign(n, gfx::Vec3());
        m_acrossA.assign(n, gfx::Vec3());
        m_acrossB.assign(n, gfx::Vec3());
    }
    m_count = 0;
    m_builtCount = 0;
    return gfx::kOk;
}

void CEngineTrailGraphic::AddPoint(const gfx::Vec3& position, const gfx::Vec3& acrossA, const gfx::Vec3& acrossB) {
    if (m_positions.empty() || m_acrossA.empty() || m_acrossB.empty()) {
        return;
    }
    // Points are stored oldest first, so the newest is at m_count - 1; Rebuild relies on this
    // order for its taper and fade.
    if (m_count < m_capacity) {
        m_positions[m_count] = position;
        m_acrossA[m_count] = acrossA;
        m_acrossB[m_count] = acrossB;
        ++m_count;
    } else {
        // Full: the oldest point drops out. The newest point's second direction is the first
        // turned a quarter about z.
        std::move(m_positions.begin() + 1, m_positions.end(), m_positions.begin());
        // With a capacity of 20, entries 1 to 19 move to 0 to 18 and the new point takes 19, while
        // m_count stays at 20.
        std::move(m_acrossA.begin() + 1, m_acrossA.end(), m_acrossA.begin());
        std::move(m_acrossB.begin() + 1, m_acrossB.end(), m_acrossB.begin());
        gfx::Matrix quarter;
        gfx::MatrixRotationZ(&quarter, gfx::kPi / 2.0f);
        gfx::Vec3 turned;
        gfx::Vec3TransformNormal(&turned, &acrossA, &quarter);
        m_positions.back() = position;
        m_acrossA.back() = acrossA;
        m_acrossB.back() = turned;
    }
    m_dirty = true;
}

void CEngineTrailGraphic::Reset() {
    m_count = 0;
    // With both counts at zero Render draws nothing at once, without waiting for a rebuild.
    m_builtCount = 0;
    std::fill(m_positions.begin(), m_positions.end(), gfx::Vec3());
    std::fill(m_acrossA.begin(), m_acrossA.end(), gfx::Vec3());
    std::fill(m_acrossB.begin(), m_acrossB.end(), gfx::Vec3());
    std::fill(m_vertices.begin(), m_vertices.end(), LITCOLOREDVERTEX());
    // A finished fade leaves the node hidden, so it is shown again here; a trail hidden for
    // another reason while not fading stays hidden. m_fading starts out true, so a new trail also
    // needs this call to reach its steady state.
    if (m_fading) {
        m_peakAlpha = kPeakAlpha;
        m_fading = false;
        SetHidden(false);
    }
}

// A second call during a fade starts it over. It does not show a trail that is already hidden;
// Reset does that.
void CEngineTrailGraphic::StartFade() {
    m_fading = true;
    m_peakAlpha = kPeakAlpha;
    m_fadeTime = 0.0f;
}

gfx::Result CEngineTrailGraphic::FrameMove(float elapsedSeconds) {
    // A hidden trail still collects points, and m_dirty stays set, so it is rebuilt once it is
    // shown.
    if (IsHidden() || !(m_dirty || m_fading)) {
        return gfx::kOk;
    }
    Rebuild(elapsedSeconds);
    return gfx::kOk;
}

void CEngineTrailGraphic::Rebuild(float elapsedSeconds) {
    CBoundBox box;
    const int32_t n = m_count;
    // Below three points the vertices, m_builtCount and the fade clock stay as they are, and the
    // bounds are set from a box to which nothing was added.
    if (n > 2 && !m_vertices.empty()) {
        gfx::Color colour(m_colour.r * 0.75f, m_colour.g * 0.75f, m_colour.b * 0.75f, 0.0f);
        // Alpha starts at 0 on the oldest point and rises by this step. With 20 points and a peak
        // of 0.25 the step is 0.0125, and the newest point gets 19 steps, 0.2375.
        float step = kPeakAlpha / static_cast<float>(n);
        if (m_fading) {
            m_fadeTime += elapsedSeconds;
            // Falls in a straight line with time: 0.125 after 1.5 seconds and 0 after 2. The node
            // is hidden once the value drops below zero.
            m_peakAlpha = (kFadeSeconds - m_fadeTime) * kPeakAlpha;
            step = m_peakAlpha / static_cast<float>(n);
            if (m_peakAlpha < 0.0f) {
                SetHidden(true);
            }
        }
        std::fill(m_vertices.begin(), m_vertices.end(), LITCOLOREDVERTEX());
        // Strips are packed by the present point count, not the capacity: with 5 points they start
        // at 0, 10, 20 and 30. Their starts shift as the trail grows, so all four are written
        // again each time.
        const size_t stripLength = static_cast<size_t>(n) * 2;
        for (int32_t i = 0; i < n; ++i) {
            // The tube tapers to nothing at the oldest point. With width 10 and 20 points the
            // newest has a half-width of 4.75.
            const float half = static_cast<float>(i) / static_cast<float>(n) * m_width * 0.5f;
            const gfx::Vec3 a = m_acrossA[i] * half;
            const gfx::Vec3 b = m_acrossB[i] * half;
            const gfx::Vec3& p = m_positions[i];
            // Listed in order around the tube, so that strip k spans corners k and k + 1; the
            // modulo below lets the last strip close the tube at corner 0.
            const gfx::Vec3 corners[4] = {p - a, p + b, p + a, p - b};
            for (size_t k = 0; k < 4; ++k) {
                LITCOLOREDVERTEX* strip = &m_vertices[k * stripLength];
                strip[2 * i].Set(corners[k], colour);
                strip[2 * i + 1].Set(corners[(k + 1) % 4], colour);
            }
            box.Union(p);
            colour.a += step;
        }
        m_builtCount = n;
    }
    SetLocalBounds(&box);
    UpdateBounds();
    m_dirty = false;
}

gfx::Result CEngineTrailGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    // Drawn from the points the vertices were built for, so a point added since the last frame
    // move never makes a strip reach into the next one.
    const int32_t n = std::min(m_builtCount, m_count);
    if (device == nullptr || states == nullptr || n <= 1) {
        return gfx::kOk;
    }
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 1);
    states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::CounterClockwise);
    // The trail glows in its vertex colours, added over what lies behind it; with lighting on it
    // would take only the material's ambient times the scene's ambient, black in a dark scene.
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    // Alpha scales the light that is added, so the tail, at alpha 0, adds nothing to the picture.
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::One);
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetMaterial(&m_material);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    // No texture: the alpha comes from the vertices.
    uint32_t alphaOp = 0, alphaArg1 = 0;
    // Texture stage states are set on the device directly, not through the state manager's stack,
    // so the old values are saved here and put back by hand after the draws.
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaOp, &alphaOp);
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaArg1, &alphaArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::SelectArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Diffuse);
    gfx::Result r = gfx::kOk;
    // Must be the count the vertices were laid out with, not n, or strips 1 to 3 would be read
    // from the wrong place.
    const size_t stripLength = static_cast<size_t>(m_builtCount) * 2;
    for (size_t k = 0; k < 4; ++k) {
        // A strip of 2n vertices holds 2n - 2 triangles: 38 for 20 points, or 152 over the four
        // strips, as GetPolyCount reports.
        const gfx::Result drawn = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip,
                                                          static_cast<uint32_t>(2 * n - 2), &m_vertices[k * stripLength],
                                                          sizeof(LITCOLOREDVERTEX));
        // Keeps the first failure while the remaining strips are still drawn and the states
        // restored.
        r = gfx::Succeeded(r) ? drawn : r;
    }
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, alphaOp);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, alphaArg1);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::Lighting);
    states->PopRenderState(gfx::RenderState::CullMode);
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    return r;
}

CEngineTrailGraphic* CreateEngineTrailGraphic(IScene* scene, int32_t capacity, float width, const gfx::Color& colour) {
    auto* trail = new (std::nothrow) CEngineTrailGraphic();
    if (trail == nullptr) {
        return nullptr;
    }
    trail->AddRef();
    // Has to precede Init, which would otherwise size the arrays for the default capacity.
    trail->Initialize(capacity, width, colour);
    trail->Init(scene);
    return trail;
}
