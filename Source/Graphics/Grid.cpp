// The sector grid and its shared buffers.
#include "Graphics/Grid.h"

#include "Graphics/BatchedDrawGroup.h"

#include "Rendra/VertexRecords.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// One layout, one colour, one line mode and one pair of buffers serve all grid nodes; a node adds
// only its own transform and its share in the buffers. A change made through one grid therefore
// affects the others. The default 15 x 15 cells need 16 * 16 = 256 vertices and 15 + 15 + 2 = 32
// lines.
struct GridShared {
    int32_t cellWidth = 100;
    int32_t cellDepth = 100;
    int32_t columns = 15;
    int32_t rows = 15;
    int32_t vertexCount = 16 * 16;
    int32_t lineCount = 15 + 15 + 2;
    gfx::Color colour;
    bool allLines = false;
    bool borderOnly = false;
    // One reference each while any node holds them; the device may hold more while they are set.
    gfx::VertexBuffer* vertices = nullptr;
    gfx::IndexBuffer* indices = nullptr;
    // These count nodes, not device references. They are separate because one buffer may be made
    // while the other fails.
    int32_t vertexHolders = 0;
    int32_t indexHolders = 0;
    // Every grid node: the first drawn in a frame draws them all.
    CBatchedDrawGroup group;
    std::vector<CBatchedDrawGroup::Drawn> drawn;
};

GridShared& Shared() {
    static GridShared shared;
    return shared;
}

// Vertices are stored row by row along x. With 15 columns a row holds 16, so (2, 1) is 1 * 16 + 2
// = 18. The cast is exact only for layouts that pass GridLayoutFitsIndices.
uint16_t GridVertexIndex(int32_t x, int32_t z) {
    return static_cast<uint16_t>(z * (Shared().columns + 1) + x);
}

// Only the four corner vertices carry the full colour. Border lines run from corner to corner and
// so show it along their whole length, while inner lines end on other edge vertices and appear at
// 0.67 of it.
void FillGridVertices(LITCOLOREDVERTEX* out) {
    const GridShared& g = Shared();
    gfx::Color inner(g.colour.r * 0.67f, g.colour.g * 0.67f, g.colour.b * 0.67f, 1.0f);
    for (int32_t z = 0; z <= g.rows; ++z) {
        for (int32_t x = 0; x <= g.columns; ++x) {
            bool corner = (x == 0 || x == g.columns) && (z == 0 || z == g.rows);
            out[GridVertexIndex(x, z)].Set(
                gfx::Vec3(static_cast<float>(x * g.cellWidth), 0.0f, static_cast<float>(z * g.cellDepth)),
                corner ? g.colour : inner);
        }
    }
}

// The four border lines must come first, because border-only mode simply draws the first 4 lines
// of this buffer. The inner lines add columns - 1 and rows - 1, which makes columns + rows + 2 in
// all and matches lineCount; for 15 x 15 that is 4 + 14 + 14 = 32.
void FillGridIndices(uint16_t* out) {
    const GridShared& g = Shared();
    auto line = [&out](uint16_t a, uint16_t b) {
        *out++ = a;
        *out++ = b;
    };
    line(GridVertexIndex(0, 0), GridVertexIndex(0, g.rows));
    line(GridVertexIndex(0, g.rows), GridVertexIndex(g.columns, g.rows));
    line(GridVertexIndex(g.columns, g.rows), GridVertexIndex(g.columns, 0));
    line(GridVertexIndex(g.columns, 0), GridVertexIndex(0, 0));
    for (int32_t x = 1; x < g.columns; ++x) {
        line(GridVertexIndex(x, 0), GridVertexIndex(x, g.rows));
    }
    for (int32_t z = 1; z < g.rows; ++z) {
        line(GridVertexIndex(0, z), GridVertexIndex(g.columns, z));
    }
}

// A layout the 16-bit indices reach: at least one cell each way and at most 65,536 vertices.
bool GridLayoutFitsIndices() {
    // The product is taken in 64 bits so that huge layouts cannot wrap into range. 255 x 255 cells
    // give exactly 65,536 vertices and pass; 256 x 255 do not.
    const GridShared& g = Shared();
    return g.columns >= 1 && g.rows >= 1 &&
           (static_cast<int64_t>(g.columns) + 1) * (static_cast<int64_t>(g.rows) + 1) <= 65536;
}

// The full grid wins when both modes are set, and with neither set nothing is drawn, which is the
// state until SetLineMode is called.
int32_t GridLinesDrawn() {
    const GridShared& g = Shared();
    if (!GridLayoutFitsIndices()) {
        return 0;
    }
    return g.allLines ? g.lineCount : g.borderOnly ? 4 : 0;
}

// Makes one shared buffer and fills it whole: the creation's failure leaves it null; a failed lock
// leaves it made and empty. Either failure is returned.
template <typename Buffer, typename Create, typename Fill>
gfx::Result MakeSharedGridBuffer(Buffer*& buffer, Create create, Fill fill) {
    gfx::Result r = create(&buffer);
    if (gfx::Failed(r)) {
        // A null pointer here lets the next grid's CreateBuffers try again.
        buffer = nullptr;
        return r;
    }
    void* bits = nullptr;
    r = buffer->Lock(0, 0, &bits, 0);
    if (gfx::Succeeded(r)) {
        fill(bits);
    }
    buffer->Unlock();
    return r;
}

} // namespace

CGrid::CGrid() {
    SetName("Grid");
    GridShared& g = Shared();
    // Joining the group lets whichever grid renders first draw this one too; the destructor takes
    // it out again.
    g.group.Add(this);
    g.cellWidth = 100;
    g.cellDepth = 100;
    g.columns = 15;
    g.rows = 15;
}

// Leaves the group first so that no later gathering can reach a destroyed node, then gives up its
// share of the buffers.
CGrid::~CGrid() {
    Shared().group.Remove(this);
    ReleaseBuffers();
}

// Call this before CreateBuffers, which sizes and fills the buffers from the shared layout. The
// bounds, unlike the layout, belong to this node alone: 15 cells of 100 each way give a flat box
// from the origin to (1500, 0, 1500).
void CGrid::SetGeometry(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellDepth, float red, float green,
                        float blue, float alpha) {
    GridShared& g = Shared();
    g.columns = columns;
    g.rows = rows;
    g.cellWidth = cellWidth;
    g.cellDepth = cellDepth;
    // Sizes the indices cannot reach keep counts that do not overflow; such a grid draws nothing.
    g.vertexCount = static_cast<int32_t>(
        std::min<int64_t>((static_cast<int64_t>(rows) + 1) * (static_cast<int64_t>(columns) + 1), INT32_MAX));
    g.lineCount = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(columns) + rows + 2, INT32_MAX));
    g.colour = gfx::Color(red, green, blue, alpha);
    CBoundBox box;
    box.Set(gfx::Vec3(0, 0, 0),
            gfx::Vec3(static_cast<float>(g.cellWidth * g.columns), 0.0f, static_cast<float>(g.cellDepth * g.rows)));
    SetLocalBounds(&box);
}

// Needs no new buffers, since the mode only decides how many lines of the same index buffer are
// drawn.
void CGrid::SetLineMode(bool allLines, bool borderOnly) {
    Shared().allLines = allLines;
    Shared().borderOnly = borderOnly;
}

int32_t CGrid::GetVertexCount() {
    return Shared().vertexCount;
}

int32_t CGrid::GetLineCount() {
    return Shared().lineCount;
}

// Hands out the shared pointer without adding a reference; it is null until a grid has made the
// buffer and again after the last holder lets go.
gfx::VertexBuffer* CGrid::SharedVertexBuffer() {
    return Shared().vertices;
}

gfx::IndexBuffer* CGrid::SharedIndexBuffer() {
    return Shared().indices;
}

int32_t CGrid::SharedBufferHolders() {
    return Shared().vertexHolders;
}

// Makes the shared buffers if they do not exist yet and takes this node's share in them. The first
// grid does the filling; later ones find the buffers and only raise the counts. Calling it again
// on a node that holds both changes nothing.
gfx::Result CGrid::CreateBuffers(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr) {
        return gfx::kInvalidCall;
    }
    GridShared& g = Shared();
    if (!GridLayoutFitsIndices()) {
        os::DebugOutput("CGrid: " + std::to_string(g.columns) + " x " + std::to_string(g.rows) +
                        " cells are beyond 16-bit indices; the grid is not drawn\n");
        return gfx::kInvalidArg;
    }
    // Each buffer is made on its own: a vertex buffer the device refuses does not keep the index
    // buffer from being made. The last failure is returned; a buffer that cannot be locked stays
    // empty and held, and its lock's error is returned.
    gfx::Result result = gfx::kOk;
    if (!m_holdsVertices) {
        if (g.vertices == nullptr) {
            const gfx::Result r = MakeSharedGridBuffer(
                g.vertices,
                [&](gfx::VertexBuffer** out) {
                    // A vertex takes 16 bytes, the stride Render also uses, so 256 vertices need
                    // 4,096 bytes.
                    return device->CreateVertexBuffer(static_cast<uint32_t>(g.vertexCount) * 16, 0,
                                                      LITCOLOREDVERTEX::FVF, gfx::Pool::Managed, out);
                },
                [](void* bits) { FillGridVertices(static_cast<LITCOLOREDVERTEX*>(bits)); });
            result = gfx::Failed(r) ? r : result;
        }
        if (g.vertices != nullptr) {
            ++g.vertexHolders;
            // The flag ties this node to exactly one count, which ReleaseBuffers later takes back.
            m_holdsVertices = true;
        }
    }
    if (!m_holdsIndices) {
        if (g.indices == nullptr) {
            const gfx::Result r = MakeSharedGridBuffer(
                g.indices,
                [&](gfx::IndexBuffer** out) {
                    // A line is two 16-bit indices, hence 4 bytes; 32 lines need 128.
                    return device->CreateIndexBuffer(static_cast<uint32_t>(g.lineCount) * 4, 0, gfx::Format::Index16,
                                                     gfx::Pool::Managed, out);
                },
                [](void* bits) { FillGridIndices(static_cast<uint16_t*>(bits)); });
            result = gfx::Failed(r) ? r : result;
        }
        if (g.indices != nullptr) {
            ++g.indexHolders;
            m_holdsIndices = true;
        }
    }
    return result;
}

void CGrid::ReleaseBuffers() {
    GridShared& g = Shared();
    // The flag is tested before the count is lowered, so a node without a share cannot take away
    // another's. The last holder releases the buffer and nulls the pointer, which lets a later
    // CreateBuffers start afresh. A repeated call does nothing, because the flags are cleared
    // below.
    if (m_holdsVertices && --g.vertexHolders == 0 && g.vertices != nullptr) {
        g.vertices->Release();
        g.vertices = nullptr;
    }
    if (m_holdsIndices && --g.indexHolders == 0 && g.indices != nullptr) {
        g.indices->Release();
        g.indices = nullptr;
    }
    m_holdsVertices = m_holdsIndices = false;
}

// Drops only this node's share; the buffers themselves go once the other holders have let go too.
// CreateBuffers must run again before the grid can draw from new ones.
gfx::Result CGrid::InvalidateDeviceObjects(IScene*) {
    ReleaseBuffers();
    return gfx::kOk;
}

gfx::Result CGrid::PreRender(IScene* scene) {
    if (scene == nullptr || scene->GetRenderStateManager() == nullptr) {
        return gfx::kPointer;
    }
    // The vertices bring their own colours, so lighting is off while the grid draws. PostRender
    // pops this state, so the two calls must stay paired.
    scene->GetRenderStateManager()->PushRenderState(gfx::RenderState::Lighting, 0);
    return CSceneNode::PreRender(scene);
}

gfx::Result CGrid::PostRender(IScene* scene) {
    if (scene == nullptr || scene->GetRenderStateManager() == nullptr) {
        return gfx::kPointer;
    }
    scene->GetRenderStateManager()->PopRenderState(gfx::RenderState::Lighting);
    return CSceneNode::PostRender(scene);
}

// Draws the gathered grids in one go with shared buffers and states, changing only the world
// matrix between them. Hidden grids, a line count of zero and missing buffers count as success,
// not as errors.
gfx::Result CGrid::Render(IScene* scene) {
    gfx::Device* device = scene != nullptr ? scene->GetDevice() : nullptr;
    if (device == nullptr || (scene->GetRenderFlags() & kSceneFlagHideGrids) != 0) {
        return gfx::kOk;
    }
    GridShared& g = Shared();
    int32_t lines = GridLinesDrawn();
    if (lines == 0 || g.vertices == nullptr || g.indices == nullptr) {
        return gfx::kOk;
    }
    // Gathering comes after the early exits, so it is only done when there is something to draw.
    g.group.Gather(scene, this, g.drawn);
    if (g.drawn.empty()) {
        return gfx::kOk; // drawn with the first grid of this frame
    }
    device->SetShaderProgram(nullptr);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, g.vertices, 0, 16);
    device->SetIndices(g.indices);
    device->SetFVF(LITCOLOREDVERTEX::FVF);
    // The same lines under one world matrix after another: the device sends them as one draw.
    gfx::Result result = gfx::kOk;
    for (const CBatchedDrawGroup::Drawn& grid : g.drawn) {
        device->SetTransform(gfx::TransformState::World, &grid.world);
        gfx::Result r = device->DrawIndexedPrimitive(
            gfx::PrimitiveType::LineList, 0, 0, static_cast<uint32_t>(g.vertexCount), 0, static_cast<uint32_t>(lines));
        // A failed draw does not stop the loop: the remaining grids are still tried and the last
        // failure is returned.
        result = gfx::Failed(r) ? r : result;
    }
    // The loop set world matrices directly on the device, so the state manager's own matrix is put
    // back for whatever is drawn next.
    if (IRenderStateManager* states = scene->GetRenderStateManager()) {
        device->SetTransform(gfx::TransformState::World, states->GetWorldMatrix());
    }
    return result;
}

// Counts lines, not triangles, from the layout and mode alone; the scene's hide flag does not
// lower it.
int CGrid::GetPolyCount() {
    return GridLinesDrawn();
}

// Fills the table as table[across][down], one grid per sector. The old grids are cleared before
// the arguments are checked, so a refused call leaves the table empty.
gfx::Result CreateSectorGrids(IScene* scene, int32_t sectorsAcross, int32_t sectorsDown, int32_t tilesPerSector,
                              int32_t tileSize, SectorGridTable& table) {
    ClearSectorGrids(table);
    if (scene == nullptr || sectorsAcross < 0 || sectorsDown < 0) {
        return gfx::kInvalidArg;
    }
    table.resize(static_cast<size_t>(sectorsAcross));
    for (int32_t i = 0; i < sectorsAcross; ++i) {
        table[i].resize(static_cast<size_t>(sectorsDown), nullptr);
        for (int32_t k = 0; k < sectorsDown; ++k) {
            auto* grid = new CGrid();
            // This reference belongs to the table and is given back in ClearSectorGrids.
            grid->AddRef();
            // Set anew for every grid because the constructor puts the shared layout back to 15 x
            // 15 cells of 100; it must come before CreateBuffers reads that layout.
            grid->SetGeometry(tilesPerSector, tilesPerSector, tileSize, tileSize, 0.09f, 0.23f, 0.43f, 1.0f);
            gfx::Matrix place;
            float span = static_cast<float>(tilesPerSector * tileSize);
            // With 15 tiles of 100 the span is 1500, so sector (2, 1) starts at (3000, 0, 1500)
            // and neighbouring grids meet edge to edge.
            gfx::MatrixTranslation(&place, static_cast<float>(i) * span, 0.0f, static_cast<float>(k) * span);
            grid->SetLocalTransform(&place);
            char name[48];
            std::snprintf(name, sizeof name, "Grid_%d_%d", i, k);
            grid->SetName(name);
            // A buffer the device could not make leaves this grid blank; the next one tries again.
            grid->CreateBuffers(scene);
            scene->AddNode(grid);
            table[i][k] = grid;
        }
    }
    return gfx::kOk;
}

void ClearSectorGrids(SectorGridTable& table) {
    for (std::vector<CGrid*>& column : table) {
        for (CGrid* grid : column) {
            if (grid == nullptr) {
                continue;
            }
            // The grid is detached while the table's reference still keeps it alive; releasing
            // first could leave a dangling pointer for RemoveChild.
            if (ISceneNode* parent = grid->GetParent()) {
                parent->RemoveChild(grid);
            }
            grid->Release();
        }
    }
    // Emptying the table drops the pointers just released, so a second call finds nothing to
    // release.
    table.clear();
}
