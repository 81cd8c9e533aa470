// The fog of war graphic of one sector.
#include "Graphics/FOWGraphic.h"

#include "Graphics/BatchedDrawGroup.h"
#include "Graphics/ReleaseDeviceObject.h"

#include "Galaxy/DistanceGrid.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SensorGrid.h"

#include "Platform/Gfx/Buffers.h"

#include <cstring>
#include <vector>

namespace {

constexpr float kBorderHeight = 0.1f;
// These densities become vertex alpha. At 0 the map shows unchanged, at 0.75 a quarter of it still
// comes through, and at 1 it is hidden. BuildBatchPart leaves out a tile only when its packed
// alpha is exactly 0, so the value for tiles seen now has to stay at 0 for them to cost no
// triangles.
constexpr float kFogSeenNow = 0.0f;
constexpr float kFogExplored = 0.75f;
constexpr float kFogUnexplored = 1.0f;

// The mesh every fog node's fogged tiles share, and the group that draws them together.
struct FogShared {
    CBatchedDrawGroup group;
    std::vector<CBatchedDrawGroup::Drawn> drawn;
    // Made on this device; laid out anew when a node joins, leaves or changes its grid.
    gfx::Ref<gfx::Device> device;
    gfx::VertexBuffer* vertices = nullptr;
    gfx::IndexBuffer* indices = nullptr;
    // Starts true so the first Render lays the mesh out. Anything that alters the set of nodes or
    // the size of a part must set it, because every part's base offsets depend on the parts placed
    // before it.
    bool layoutStale = true;
    // Index list of the part being built. BuildBatchPart clears it on entry, and clearing a vector
    // keeps its capacity for the next part.
    std::vector<uint32_t> scratch;
};

FogShared& SharedFog() {
    // Constructed on the first call. A fog node's constructor comes through here, so even a node
    // with static storage finishes constructing after this object and is destroyed before it.
    static FogShared shared;
    return shared;
}

void ReleaseSharedMesh() {
    FogShared& f = SharedFog();
    ReleaseDeviceObject(f.vertices);
    ReleaseDeviceObject(f.indices);
    // Dropping the device reference too means the shared state does not hold on to a device once
    // the last node is gone. LayOutBatch takes a new reference.
    f.device = nullptr;
    f.layoutStale = true;
}

uint8_t AlphaOf(uint32_t colour) {
    // The packed colour carries alpha in its top byte: 0xBF402010 gives 0xBF, which is 191.
    return static_cast<uint8_t>(colour >> 24);
}

// The two triangles of the rectangle from vertex (c0, r) to (c1, r + 1), split as a strip along the
// row splits them.
void AppendQuad(std::vector<uint32_t>& out, uint32_t vertexColumns, uint32_t c0, uint32_t c1, uint32_t r) {
    // Vertices are numbered row by row. With 5 vertex columns, c0 = 1, c1 = 3 and r = 2, the
    // corners are a = 11, b = 16, d = 13 and e = 18, listed as 11, 16, 13 and 13, 16, 18. Both
    // triangles keep the same winding.
    uint32_t a = r * vertexColumns + c0, b = a + vertexColumns;
    uint32_t d = r * vertexColumns + c1, e = d + vertexColumns;
    out.insert(out.end(), {a, b, d, d, b, e});
}

} // namespace

CFOWGraphic::CFOWGraphic() {
    SharedFog().group.Add(this);
}

CFOWGraphic::~CFOWGraphic() {
    FogShared& f = SharedFog();
    // Removal comes before the size test, so the last node to go sees an empty group and releases
    // the shared buffers. With nodes remaining, the stale flag makes the next Render close the gap
    // this part leaves.
    f.group.Remove(this);
    f.layoutStale = true;
    if (f.group.Size() == 0) {
        ReleaseSharedMesh();
    }
    ReleaseBuffers();
}

void CFOWGraphic::ReleaseBuffers() {
    ReleaseDeviceObject(m_vertices);
    ReleaseDeviceObject(m_tileIndices);
    ReleaseDeviceObject(m_quadIndices);
    // The next Render must lay the parts out again before drawing: that pass gives a node without
    // vertices the base -1, which keeps BuildBatchPart from locking a buffer that is gone.
    SharedFog().layoutStale = true;
}

void CFOWGraphic::SetGrid(int32_t columns, int32_t rows, int32_t cellSize, int32_t tilesPerSector) {
    SharedFog().layoutStale = true;
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_tilesPerSector = tilesPerSector;
    // Vertices sit on tile corners, so there is one more per direction than tiles: 4 by 3 tiles
    // need 5 by 4, or 20 vertices. The existing buffers are not resized here; Init has to follow.
    m_vertexColumns = columns + 1;
    m_vertexRows = rows + 1;
}

void CFOWGraphic::SetTileRange(int32_t firstX, int32_t firstY, int32_t lastX, int32_t lastY) {
    // Galaxy tile coordinates, with the last tile included. The first tile is the offset from this
    // sector's rows and columns to the galaxy grid. Colours already in the vertices stay until
    // UpdateColors runs.
    m_firstX = firstX;
    m_firstY = firstY;
    m_lastX = lastX;
    m_lastY = lastY;
}

void CFOWGraphic::SetRangeBorder(bool show, int32_t layer, float red, float green, float blue, float, float threshold) {
    // Hiding takes effect at the next draw, but a new layer, threshold or colour shows only after
    // UpdateColors, which rebuilds the lines while this flag is set.
    m_showBorder = show;
    m_borderLayer = layer;
    m_borderThreshold = threshold;
    m_borderColour = gfx::Color(0.4f * red, 0.4f * green, 0.4f * blue, 1.0f);
}

float CFOWGraphic::FogValue(int32_t x, int32_t y) const {
    if (m_sensorGrid == nullptr) {
        return kFogUnexplored;
    }
    // Tested before the bounds, so with everything revealed even tiles beyond the galaxy count as
    // clear and no fog gathers along its rim. Otherwise they count as unexplored: the corner at
    // (0, 0) of a tile seen now averages (1 + 1 + 0 + 1) / 4 = 0.75.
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
    // The second test also guards the division below. With 15 tiles per sector, a first tile of 30
    // gives sector 2.
    if (m_sensorGrid == nullptr || m_tilesPerSector < 1) {
        return false;
    }
    return m_sensorGrid->GetRevealAll() != 0 ||
           m_sensorGrid->IsSectorExplored(m_firstX / m_tilesPerSector, m_firstY / m_tilesPerSector);
}

gfx::Result CFOWGraphic::Init(IScene* scene) {
    // Both refusals come before ReleaseBuffers, so a rejected call leaves the present buffers as
    // they were. Past that point a repeated Init starts from nothing.
    if (m_columns < 1 || m_rows < 1) {
        return gfx::kFail;
    }
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr) {
        return gfx::kInvalidCall;
    }
    ReleaseBuffers();
    // One vertex takes 16 bytes: three floats of position and a packed colour. The same stride is
    // used for the shared mesh and its stream source.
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
        // Cleared first, so ReleaseBuffers does not act on whatever a failed creation left in the
        // pointer. It then frees the buffers made before this one, leaving either the full set or
        // none.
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
        // Columns run along x and rows along z in the sector's own space: with a cell size of 10,
        // column 2 of row 1 lies at (20, 0, 10). Each vertex starts as opaque fog until
        // UpdateColors sets its density.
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
            // A tile touches the corners on both its sides, hence the extra one at the upper
            // bound: refreshing tile 5 alone rewrites corners 5 and 6. A sector that starts at
            // tile 6 also refreshes its first corner column for that range, which keeps both sides
            // of the seam equal.
            if (y < y0 || y > y1 + 1) {
                continue;
            }
            for (int32_t column = 0; column < m_vertexColumns; ++column) {
                const int32_t x = m_firstX + column;
                if (x < x0 || x > x1 + 1) {
                    continue;
                }
                // The density of a corner is the mean of the four tiles meeting there; two seen
                // now and two merely explored give (0 + 0 + 0.75 + 0.75) / 4 = 0.375. Tiles of
                // adjoining sectors are read as well, so both sectors reach the same value along
                // their common edge.
                float alpha =
                    (FogValue(x - 1, y) + FogValue(x - 1, y - 1) + FogValue(x, y) + FogValue(x, y - 1)) / 4.0f;
                out[row * m_vertexColumns + column].color =
                    PackColor(gfx::Color(kFogColour.r, kFogColour.g, kFogColour.b, alpha));
            }
        }
    } else {
        // An unexplored sector is drawn as one quad, so only its four corner vertices matter. The
        // others keep the colours they had.
        const int32_t bottom = m_vertexColumns * m_rows;
        const uint32_t opaque = PackColor(kFogColour);
        for (int32_t index : {0, bottom, m_columns, bottom + m_columns}) {
            out[index].color = opaque;
        }
    }
    m_vertices->Unlock();
    // Only this node's own buffer has changed so far; the flag makes the next Render copy it into
    // the shared mesh.
    m_batchStale = true;
    if (m_showBorder) {
        RebuildBorder();
    }
    return gfx::kOk;
}

bool CFOWGraphic::IsWithinBorder(int32_t x, int32_t y) const {
    // Without a distance grid no tile counts as inside, so RebuildBorder produces no lines.
    return m_distanceGrid != nullptr && m_distanceGrid->IsWithinDistance(x, y, m_borderLayer, m_borderThreshold);
}

uint32_t CFOWGraphic::GetBorderEdges(int32_t x, int32_t y) const {
    uint32_t edges = 0;
    // Neighbours are looked up in the galaxy grid, past the sector's own tiles, so a region that
    // continues into the next sector gets no line at the seam. A tile with all four neighbours
    // outside gives 2 + 8 + 32 + 128 = 170.
    edges |= IsWithinBorder(x, y + 1) ? 0u : kEdgeNorth;
    edges |= IsWithinBorder(x + 1, y) ? 0u : kEdgeEast;
    edges |= IsWithinBorder(x, y - 1) ? 0u : kEdgeSouth;
    edges |= IsWithinBorder(x - 1, y) ? 0u : kEdgeWest;
    return edges;
}

void CFOWGraphic::RebuildBorder() {
    m_border.clear();
    const float cell = static_cast<float>(m_cellSize);
    // Both end points are pushed together, so the vector's size stays even; the draw and the line
    // count rely on halving it.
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
            // Corners are in sector space. For cell size 10, column 2 and row 1, x runs from 20 to
            // 30 and z from 10 to 20. The north neighbour is y + 1, so the north line lies on the
            // far side.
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
    // Depth stays off through Render and must be restored by the matching pops in PostRender. With
    // no state manager both methods return before touching a state, which keeps pushes and pops
    // balanced.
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

void CFOWGraphic::LayOutBatch(gfx::Device* device) {
    FogShared& f = SharedFog();
    // The old buffers go first, because the offsets assigned below fit only the new ones. This
    // pass just reserves ranges; marking every node stale leaves the contents to BuildBatchPart.
    ReleaseSharedMesh();
    uint32_t vertexTotal = 0, indexTotal = 0;
    for (ISceneNode* node : f.group.Members()) {
        auto* fog = static_cast<CFOWGraphic*>(node);
        fog->m_batchStale = true;
        fog->m_batchBuilt = false;
        fog->m_batchIndexCount = 0;
        // A base of -1 marks a node without a part. Render skips it before its vertex buffer is
        // used.
        fog->m_batchVertexBase = -1;
        // A node whose grid changed since its Init has no part until it is made again.
        if (fog->m_vertices == nullptr ||
            fog->m_vertices->Length() != static_cast<uint32_t>(fog->m_vertexColumns * fog->m_vertexRows) * 16) {
            continue;
        }
        // Two sectors of 4 by 4 tiles need 25 vertices and up to 96 indices each. The second part
        // then starts at vertex 25 and index 96, and the buffers take 800 and 768 bytes.
        fog->m_batchVertexBase = static_cast<int32_t>(vertexTotal);
        fog->m_batchIndexBase = indexTotal;
        vertexTotal += static_cast<uint32_t>(fog->m_vertexColumns * fog->m_vertexRows);
        // At worst every tile on its own: two triangles each.
        indexTotal += static_cast<uint32_t>(fog->m_columns * fog->m_rows) * 6;
    }
    // Cleared even when no node has vertices, so an empty layout is not repeated every frame. If a
    // buffer cannot be made, ReleaseSharedMesh sets it again.
    f.layoutStale = false;
    f.device = gfx::Ref<gfx::Device>::Share(device);
    if (vertexTotal == 0) {
        return;
    }
    if (gfx::Failed(
            device->CreateVertexBuffer(vertexTotal * 16, 0, LITCOLOREDVERTEX::FVF, gfx::Pool::Managed, &f.vertices)) ||
        gfx::Failed(
            device->CreateIndexBuffer(indexTotal * 4, 0, gfx::Format::Index32, gfx::Pool::Managed, &f.indices))) {
        // Without the shared mesh the fog is not drawn; the next layout tries again.
        ReleaseSharedMesh();
    }
}

void CFOWGraphic::BuildBatchPart() {
    FogShared& f = SharedFog();
    const uint32_t vertexCount = static_cast<uint32_t>(m_vertexColumns * m_vertexRows);
    void* from = nullptr;
    void* to = nullptr;
    // Returning here leaves m_batchStale set, so the next Render tries this part again.
    if (gfx::Failed(m_vertices->Lock(0, 0, &from, gfx::lock::ReadOnly))) {
        return;
    }
    std::vector<uint32_t>& indices = f.scratch;
    indices.clear();
    const auto* v = static_cast<const LITCOLOREDVERTEX*>(from);
    const uint32_t vc = static_cast<uint32_t>(m_vertexColumns);
    // Remembered because the sensor grid can change without UpdateColors being called. Render
    // compares it with the current state and rebuilds when they differ, switching between the
    // single quad and the tiles.
    m_batchExplored = IsExplored();
    if (m_batchExplored) {
        auto colour = [&](int32_t c, int32_t r) { return v[r * m_vertexColumns + c].color; };
        for (int32_t r = 0; r < m_rows; ++r) {
            for (int32_t c = 0; c < m_columns;) {
                const uint32_t corner = colour(c, r);
                // Whole packed colours are compared. A tile with differing corners has a gradient
                // that stretching over several tiles would change, so it always gets its own quad.
                const bool uniform =
                    colour(c + 1, r) == corner && colour(c, r + 1) == corner && colour(c + 1, r + 1) == corner;
                if (uniform && AlphaOf(corner) == 0) {
                    ++c; // blending no fog leaves the map as it is
                    continue;
                }
                // Take a row of six tiles where 0 and 1 are clear, 2 is mixed and 3 to 5 are
                // opaque. The clear ones are skipped, tile 2 becomes the quad 2 to 3, and the run
                // becomes the quad 3 to 6: four triangles instead of twelve.
                int32_t end = c + 1;
                if (uniform) {
                    // A run of tiles of one colour is one rectangle: the same colour on every pixel.
                    while (end < m_columns && colour(end + 1, r) == corner && colour(end + 1, r + 1) == corner) {
                        ++end;
                    }
                }
                AppendQuad(indices, vc, static_cast<uint32_t>(c), static_cast<uint32_t>(end), static_cast<uint32_t>(r));
                c = end;
            }
        }
    } else {
        // One quad over the sector's four corners.
        const uint32_t bottom = vc * static_cast<uint32_t>(m_rows), right = static_cast<uint32_t>(m_columns);
        // Indices count from this sector's first vertex, here as in AppendQuad. The draw call adds
        // m_batchVertexBase, so a part's indices need not know where it lies in the shared buffer.
        indices.insert(indices.end(), {0, bottom, right, right, bottom, bottom + right});
    }
    const uint32_t vertexBytes = vertexCount * 16;
    if (gfx::Succeeded(f.vertices->Lock(static_cast<uint32_t>(m_batchVertexBase) * 16, vertexBytes, &to, 0))) {
        std::memcpy(to, from, vertexBytes);
        f.vertices->Unlock();
    }
    m_vertices->Unlock();
    // Each quad covers at least one tile, so the list fits the six indices per tile reserved by
    // LayOutBatch. The empty case must not reach Lock, since a size of 0 is how Init asks for a
    // whole buffer.
    if (!indices.empty() &&
        gfx::Succeeded(f.indices->Lock(m_batchIndexBase * 4, static_cast<uint32_t>(indices.size()) * 4, &to, 0))) {
        std::memcpy(to, indices.data(), indices.size() * 4);
        f.indices->Unlock();
    }
    m_batchIndexCount = static_cast<uint32_t>(indices.size());
    m_batchBuilt = true;
    m_batchStale = false;
}

void CFOWGraphic::DrawBorder(gfx::Device* device, const gfx::Matrix& world) {
    if (GetGalaxy() != nullptr && GetGalaxy()->IsRangeDisabled() != 0) {
        // This switches the border off until SetRangeBorder shows it again, not just for the
        // current frame.
        m_showBorder = false;
    }
    if (m_showBorder && !m_border.empty()) {
        device->SetTransform(gfx::TransformState::World, &world);
        device->DrawPrimitiveUP(gfx::PrimitiveType::LineList, static_cast<uint32_t>(m_border.size() / 2),
                                m_border.data(), 16);
    }
}

gfx::Result CFOWGraphic::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || m_vertices == nullptr) {
        return gfx::kOk;
    }
    FogShared& f = SharedFog();
    f.group.Gather(scene, this, f.drawn);
    if (f.drawn.empty()) {
        return gfx::kOk; // drawn with the first fog node of this frame
    }
    if (f.layoutStale || f.device.Get() != device) {
        // Must come before the buffer test and the draw loop, since it replaces the shared buffers
        // and the base offsets both depend on.
        LayOutBatch(device);
    }
    if (f.vertices == nullptr || f.indices == nullptr) {
        return gfx::kOk;
    }
    IRenderStateManager* states = scene->GetRenderStateManager();
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    device->SetStreamSource(0, f.vertices, 0, 16);
    device->SetIndices(f.indices);
    // The vertex alpha is the fog density: blended over the sector.
    states->PushRenderState(gfx::RenderState::Lighting, 0);
    states->PushRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    // The result is fog times alpha plus map times (1 - alpha), so a density of 0.75 leaves a
    // quarter of the map's colour.
    states->PushRenderState(gfx::RenderState::SrcBlend, gfx::blend::SrcAlpha);
    states->PushRenderState(gfx::RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    // No texture: the alpha comes from the vertices.
    uint32_t alphaOp = 0, alphaArg1 = 0;
    // These two stage states are set directly on the device rather than through the state manager,
    // so their old values are kept here and written back at the end.
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaOp, &alphaOp);
    device->GetTextureStageState(0, gfx::TextureStageState::AlphaArg1, &alphaArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, gfx::texop::SelectArg1);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::texarg::Diffuse);
    // Each sector's part under its own world matrix, one after another: one batch for the device.
    for (const CBatchedDrawGroup::Drawn& part : f.drawn) {
        auto* fog = static_cast<CFOWGraphic*>(part.node);
        if (fog->m_batchVertexBase < 0) {
            continue;
        }
        // Parts are rebuilt only here, just before they are drawn, so several UpdateColors calls
        // between two frames cost a single rebuild.
        if (fog->m_batchStale || fog->m_batchExplored != fog->IsExplored()) {
            fog->BuildBatchPart();
        }
        if (fog->m_batchIndexCount == 0) {
            continue;
        }
        device->SetTransform(gfx::TransformState::World, &part.world);
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, fog->m_batchVertexBase, 0,
                                     static_cast<uint32_t>(fog->m_vertexColumns * fog->m_vertexRows),
                                     fog->m_batchIndexBase, fog->m_batchIndexCount / 3);
    }
    // Lines wait until all the fog is down: without a depth test the later draw wins, and a
    // neighbour's fog could otherwise blend over them.
    for (const CBatchedDrawGroup::Drawn& part : f.drawn) {
        static_cast<CFOWGraphic*>(part.node)->DrawBorder(device, part.world);
    }
    // The loops set the world matrix on the device directly, so the manager's own matrix is put
    // back for whatever draws next.
    device->SetTransform(gfx::TransformState::World, states->GetWorldMatrix());
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaOp, alphaOp);
    device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, alphaArg1);
    states->PopRenderState(gfx::RenderState::DestBlend);
    states->PopRenderState(gfx::RenderState::SrcBlend);
    states->PopRenderState(gfx::RenderState::AlphaBlendEnable);
    states->PopRenderState(gfx::RenderState::Lighting);
    return gfx::kOk;
}
