// The fog of war over one sector of the galaxy map: a grid of coloured vertices, one per tile
// corner, whose alpha is the fog density, drawn over the sector without depth test; an unexplored
// sector is one opaque quad. It can also outline the tiles within a distance of the current
// player's territory (the reach of the selected ship).
// Every fog node's fogged tiles are kept in one shared mesh, each sector's part rebuilt only when its
// colours or its exploration change; the first fog node the render walk reaches in a frame draws the
// parts of every fog node that walk reaches, in one batch, then their border lines in another.
#pragma once

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"
#include "Rendra/VertexRecords.h"

#include <cstdint>
#include <vector>

class CDistanceGrid;
class CSensorGrid;

class CFOWGraphic : public CSceneNode {
public:
    // Edge bits of GetBorderEdges: the neighbour on that side lies outside the border.
    enum : uint32_t { kEdgeNorth = 2, kEdgeEast = 8, kEdgeSouth = 32, kEdgeWest = 128 };

    CFOWGraphic();
    ~CFOWGraphic() override;

    void SetGrid(int32_t columns, int32_t rows, int32_t cellSize, int32_t tilesPerSector);
    void SetTileRange(int32_t firstX, int32_t firstY, int32_t lastX, int32_t lastY);
    void SetSensorGrid(const CSensorGrid* grid) { m_sensorGrid = grid; }
    void SetDistanceGrid(const CDistanceGrid* grid) { m_distanceGrid = grid; }
    // The border colour is 0.4 of the given one, opaque; alpha is not used.
    void SetRangeBorder(bool show, int32_t layer, float red, float green, float blue, float alpha, float threshold);
    // Refreshes the fog of the galaxy tiles x0-x1, y0-y1 (a negative bound: the sector's own).
    gfx::Result UpdateColors(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Makes the buffers; kFail for a grid without tiles.
    gfx::Result Init(IScene* scene);
    uint32_t GetBorderEdges(int32_t x, int32_t y) const;

    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    int GetPolyCount() override { return 2; }

    // For tests and the map's checks.
    const std::vector<LITCOLOREDVERTEX>& BorderVertices() const { return m_border; }
    int32_t BorderLineCount() const { return static_cast<int32_t>(m_border.size() / 2); }
    bool IsBorderShown() const { return m_showBorder; }
    gfx::VertexBuffer* GetVertexBuffer() const { return m_vertices; }
    bool IsExplored() const;
    // Triangles of this sector in the shared mesh as last built (uniform runs of tiles merged, clear
    // tiles left out); -1 before it is built.
    int32_t BatchedTriangleCount() const { return m_batchBuilt ? static_cast<int32_t>(m_batchIndexCount / 3) : -1; }

    // The fog colour (0.33, 0.25, 0.25): the alpha of each vertex is the fog density.
    static constexpr gfx::Color kFogColour{0.33f, 0.25f, 0.25f, 1.0f};

private:
    void ReleaseBuffers();
    void BuildBatchPart();
    void DrawBorder(gfx::Device* device, const gfx::Matrix& world);
    static void LayOutBatch(gfx::Device* device);
    float FogValue(int32_t x, int32_t y) const;
    bool IsWithinBorder(int32_t x, int32_t y) const;
    void RebuildBorder();

    int32_t m_columns = 0, m_rows = 0, m_cellSize = 0;
    int32_t m_vertexColumns = 0, m_vertexRows = 0;
    int32_t m_tilesPerSector = 1;
    int32_t m_firstX = 0, m_firstY = 0, m_lastX = 0, m_lastY = 0;
    const CSensorGrid* m_sensorGrid = nullptr;
    const CDistanceGrid* m_distanceGrid = nullptr;
    bool m_showBorder = false;
    float m_borderThreshold = 0.0f;
    int32_t m_borderLayer = 0;
    gfx::Color m_borderColour;
    gfx::VertexBuffer* m_vertices = nullptr;
    // Every tile of the sector as two triangles, split as a strip per tile row would split them,
    // so the explored sector draws in one call.
    gfx::IndexBuffer* m_tileIndices = nullptr;
    gfx::IndexBuffer* m_quadIndices = nullptr;
    // Pairs of line end points; grows with the sector's border.
    std::vector<LITCOLOREDVERTEX> m_border;
    // This sector's part of the shared mesh: where its vertices and indices start, how many indices
    // it draws, and what it was built from.
    int32_t m_batchVertexBase = -1;
    uint32_t m_batchIndexBase = 0;
    uint32_t m_batchIndexCount = 0;
    bool m_batchBuilt = false;
    bool m_batchStale = true;
    bool m_batchExplored = false;
};
