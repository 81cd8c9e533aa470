// The fog of war graphic of one sector.
#include "Graphics/FOWGraphic.h"

#include "Graphics/ReleaseDeviceObject.h"

#include "Galaxy/DistanceGrid.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SensorGrid.h"

#include "Platform/Gfx/Buffers.h"

namespace {

constexpr float kBorderHeight = 0.1f;
constexpr float kFogSeenNow = 0.0f;
constexpr float kFogExplored = 0.75f;
constexpr float kFogUnexplored = 1.0f;

} // namespace

CFOWGraphic::~CFOWGraphic() {
    ReleaseBuffers();
}

void CFOWGraphic::ReleaseBuffers() {
    ReleaseDeviceObject(m_vertices);
    ReleaseDeviceObject(m_tileIndices);
    ReleaseDeviceObject(m_quadIndices);
}

void CFOWGraphic::SetGrid(int32_t columns, int32_t rows, int32_t cellSize, int32_t tilesPerSector) {
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_tilesPerSector = tilesPerSector;
    m_vertexColumns = columns + 1;
    m_vertexRows = rows + 1;
}

void CFOWGraphic::SetTileRange(int32_t firstX, int32_t firstY, int32_t lastX, int32_t lastY) {
    m_firstX = firstX;
    m_firstY = firstY;
    m_lastX = lastX;
    m_lastY = lastY;
}

void CFOWGraphic::SetRangeBorder(bool show, int32_t layer, float red, float green, float blue, float, float threshold) {
    m_showBorder = show;
    m_borderLayer = layer;
    m_borderThreshold = threshold;
    m_borderColour = gfx::Color(0.4f * red, 0.4f * green, 0.4f * blue, 1.0f);
}

float CFOWGraphic::FogValue(int32_t x, int32_t y) const {
    if (m_sensorGrid == nullptr) {
        return kFogUnexplored;
    }
    if (m_sensorGrid->GetRevealAll() != 0) {
        return kFogSeenNow;
    }
    if (x < 0 || y < 0 || x >= m_sensorGrid->GetTilesAcross() || y >= m_sensorGrid->GetTilesDown()) {
        return kFogUnexplored;
    }
    CSensorGrid::Cell cell = m_sensorGrid->GetCell(x, y);
    if (cell.explored == 0) {
        return kFogUnexplored;
    }
    return cell.sensorCount > 0 ? kFogSeenNow : kFogExplored;
}

bool CFOWGraphic::IsExplored() const {
    if (m_sensorGrid == nullptr || m_tilesPerSector < 1) {
        return false;
    }
    return m_sensorGrid->GetRevealAll() != 0 ||
           m_sensorGrid->IsSectorExplored(m_firstX / m_tilesPerSector, m_firstY / m_tilesPerSector);
}

gfx::Result CFOWGraphic::Init(IScene* scene) {
    if (m_columns < 1 || m_rows < 1) {
        return gfx::kFail;
    }
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr) {
        return gfx::kInvalidCall;
    }
    ReleaseBuffers();
    const uint32_t vertexCount = static_cast<uint32_t>(m_vertexColumns * m_vertexRows);
    gfx::Result r = device->CreateVertexBuffer(vertexCount * 16, gfx::usage::WriteOnly, LITCOLOREDVERTEX::FVF,
                                               gfx::Pool::Managed, &m_vertices);
    if (gfx::Failed(r)) {
        m_vertices = nullptr;
        return r;
    }
    // 32-bit indices: the device draws them everywhere, so no sector size wraps them.
    const uint32_t tileIndexCount = static_cast<uint32_t>(m_columns * m_rows) * 6;
    r = device->CreateIndexBuffer(tileIndexCount * 4, gfx::usage::WriteOnly, gfx::Format::Index32, gfx::Pool::Managed,
                                  &m_tileIndices);
    if (gfx::Failed(r)) {
        m_tileIndices = nullptr;
        ReleaseBuffers();
        return r;
    }
    r = device->CreateIndexBuffer(4 * 4, gfx::usage::WriteOnly, gfx::Format::Index32, gfx::Pool::Managed,
                                  &m_quadIndices);
    if (gfx::Failed(r)) {
        m_quadIndices = nullptr;
        ReleaseBuffers();
        return r;
    }

    void* bits = nullptr;
    if (gfx::Succeeded(m_vertices->Lock(0, 0, &bits, 0))) {
        auto* out = static_cast<LITCOLOREDVERTEX*>(bits);
        for (int32_t row = 0; row < m_vertexRows; ++row) {
            for (int32_t column = 0; column < m_vertexColumns; ++column) {
                out[row * m_vertexColumns + column].Set(
                    gfx::Vec3(static_cast<float>(column * m_cellSize), 0.0f, static_cast<float>(row * m_cellSize)),
                    kFogColour);
            }
        }
        m_vertices->Unlock();
    }
    if (gfx::Succeeded(m_tileIndices->Lock(0, 0, &bits, 0))) {
        auto* out = static_cast<uint32_t*>(bits);
        const uint32_t vc = static_cast<uint32_t>(m_vertexColumns);
        for (int32_t row = 0; row < m_rows; ++row) {
            for (int32_t column = 0; column < m_columns; ++column) {
                // The strip (c, r), (c, r + 1), (c + 1, r), (c + 1, r + 1) as two listed triangles.
                uint32_t a = static_cast<uint32_t>(row) * vc + static_cast<uint32_t>(column);
                uint32_t b = a + vc, d = a + 1, e = b + 1;
                *out++ = a;
                *out++ = b;
                *out++ = d;
                *out++ = d;
                *out++ = b;
                *out++ = e;
            }
        }
        m_tileIndices->Unlock();
    }
    if (gfx::Succeeded(m_quadIndices->Lock(0, 0, &bits, 0))) {
        auto* out = static_cast<uint32_t*>(bits);
        const uint32_t bottom = static_cast<uint32_t>(m_vertexColumns * m_rows);
        out[0] = 0;
        out[1] = bottom;
        out[2] = static_cast<uint32_t>(m_columns);
        out[3] = bottom + static_cast<uint32_t>(m_columns);
        m_quadIndices->Unlock();
    }
    return gfx::kOk;
}

gfx::Result CFOWGraphic::UpdateColors(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (m_vertices == nullptr) {
        return gfx::kInvalidCall;
    }
    void* bits = nullptr;
    gfx::Result r = m_vertices->Lock(0, 0, &bits, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    auto* out = static_cast<LITCOLOREDVERTEX*>(bits);
    if (IsExplored()) {
        x0 = x0 < 0 ? m_firstX : x0;
        y0 = y0 < 0 ? m_firstY : y0;
        x1 = x1 < 0 ? m_lastX : x1;
        y1 = y1 < 0 ? m_lastY : y1;
        for (int32_t row = 0; row < m_vertexRows; ++row) {
            const int32_t y = m_firstY + row;
            if (y < y0 || y > y1 + 1) {
                continue;
            }
            for (int32_t column = 0; column < m_vertexColumns; ++column) {
                const int32_t x = m_firstX + column;
                if (x < x0 || x > x1 + 1) {
                    continue;
                }
                float alpha =
                    (FogValue(x - 1, y) + FogValue(x - 1, y - 1) + FogValue(x, y) + FogValue(x, y - 1)) / 4.0f;
                out[row * m_vertexColumns + column].color =
                    PackColor(gfx::Color(kFogColour.r, kFogColour.g, kFogColour.b, alpha));
            }
        }
    } else {
        const int32_t bottom = m_vertexColumns * m_rows;
        const uint32_t opaque = PackColor(kFogColour);
        for (int32_t index : {0, bottom, m_columns, bottom + m_columns}) {
            out[index].color = opaque;
        }
    }
    m_vertices->Unlock();
    if (m_showBorder) {
        RebuildBorder();
    }
    return gfx::kOk;
}

bool CFOWGraphic::IsWithinBorder(int32_t x, int32_t y) const {
    return m_distanceGrid != nullptr && m_distanceGrid->IsWithinDistance(x, y, m_borderLayer, m_borderThreshold);
}

uint32_t CFOWGraphic::GetBorderEdges(int32_t x, int32_t y) const {
    uint32_t edges = 0;
    edges |= IsWithinBorder(x, y + 1) ? 0u : kEdgeNorth;
    edges |= IsWithinBorder(x + 1, y) ? 0u : kEdgeEast;
    edges |= IsWithinBorder(x, y - 1) ? 0u : kEdgeSouth;
    edges |= IsWithinBorder(x - 1, y) ? 0u : kEdgeWest;
    return edges;
}

void CFOWGraphic::RebuildBorder() {
    m_border.clear();
    const float cell = static_cast<float>(m_cellSize);
    auto segment = [this](const gfx::Vec3& from, const gfx::Vec3& to) {
        LITCOLOREDVERTEX a, b;
        a.Set(from, m_borderColour);
        b.Set(to, m_borderColour);
        m_border.push_back(a);
        m_border.push_back(b);
    };
    for (int32_t i = 0; i < m_rows; ++i) {
        for (int32_t j = 0; j < m_columns; ++j) {
            const int32_t x = m_firstX + j, y = m_firstY + i;
            if (!IsWithinBorder(x, y)) {
                continue;
            }
            uint32_t edges = GetBorderEdges(x, y);
            if (edges == 0) {
                continue;
            }
            const float left = static_cast<float>(j) * cell, right = static_cast<float>(j + 1) * cell;
            const float near = static_cast<float>(i) * cell, far = static_cast<float>(i + 1) * cell;
            const gfx::Vec3 a(left, kBorderHeight, far), b(right, kBorderHeight, far);
            const gfx::Vec3 c(left, kBorderHeight, near), d(right, kBorderHeight, near);
            if (edges & kEdgeNorth) {
                segment(a, b);
            }
            if (edges & kEdgeEast) {
                segment(b, d);
            }
            if (edges & kEdgeSouth) {
                segment(d, c);
            }
            if (edges & kEdgeWest) {
                segment(c, a);
            }
        }
    }
}

gfx::Result CFOWGraphic::PreRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    states->PushRenderState(gfx::RenderState::ZEnable, 0);
    return CSceneNode::PreRender(scene);
}

gfx::Result CFOWGraphic::PostRender(IScene* scene) {
    IRenderStateManager* states = scene != nullptr ? scene->GetRenderStateManager() : nullptr;
    if (states == nullptr) {
        return gfx::kPointer;
    }
    states->PopRenderState(gfx::RenderState::ZWriteEnable);
    states->PopRenderState(gfx::RenderState::ZEnable);
    return CSceneNode::PostRender(scene);
}

gfx::Result CFOWGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || m_vertices == nullptr) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    device->SetStreamSource(0, m_vertices, 0, 16);
    // The vertex alpha is the fog density: blended over the sector.
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    // No texture: the alpha comes from the vertices.
    uint32_t alphaOp = 0, alphaArg1 = 0;
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaOp, &alphaOp);
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaArg1, &alphaArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::SelectArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Diffuse);
    const uint32_t vertexCount = static_cast<uint32_t>(m_vertexColumns * m_vertexRows);
    if (IsExplored()) {
        device->SetIndices(m_tileIndices);
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, vertexCount, 0,
                                     static_cast<uint32_t>(m_columns * m_rows * 2));
    } else {
        device->SetIndices(m_quadIndices);
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 0, vertexCount, 0, 2);
    }
    if (GetGalaxy() != nullptr && GetGalaxy()->IsRangeDisabled() != 0) {
        m_showBorder = false;
    }
    if (m_showBorder && !m_border.empty()) {
        device->DrawPrimitiveUP(gfx::PrimitiveType::LineList, static_cast<uint32_t>(m_border.size() / 2),
                                m_border.data(), 16);
    }
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, alphaOp);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, alphaArg1);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return gfx::kOk;
}
