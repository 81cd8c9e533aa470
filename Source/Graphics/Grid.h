// The tile grid of one sector of the galaxy map, drawn as lines. Every grid node shares one vertex
// buffer, one index buffer and one set of geometry settings; the line mode (every line, the border
// only, or nothing) holds for all of them at once. The border lines come first in the index buffer,
// so the border mode draws the first four. The first grid the render walk reaches in a frame draws
// every grid that walk reaches, one after another, which the device sends as one instanced draw.
#pragma once

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include <cstdint>
#include <vector>

// A render flag of the scene that hides every grid.
constexpr uint32_t kSceneFlagHideGrids = 0x1000;

class CGrid : public CSceneNode {
public:
    // Sets the shared geometry back to 15 x 15 tiles of 100 units.
    CGrid();
    ~CGrid() override;

    // Sets the shared geometry and colour, and the node's own bounds to the sector's flat box.
    void SetGeometry(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellDepth, float red, float green,
                     float blue, float alpha);
    static void SetLineMode(bool allLines, bool borderOnly);
    // Takes a reference to the shared buffers, making them first when there are none.
    gfx::Result CreateBuffers(IScene* scene);

    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override { return CreateBuffers(scene); }
    int GetPolyCount() override;

    static int32_t GetVertexCount();
    static int32_t GetLineCount();
    // The shared buffers, null when no node holds them.
    static gfx::VertexBuffer* SharedVertexBuffer();
    static gfx::IndexBuffer* SharedIndexBuffer();
    // Grid nodes holding the shared vertex buffer.
    static int32_t SharedBufferHolders();

private:
    void ReleaseBuffers();

    bool m_holdsVertices = false;
    bool m_holdsIndices = false;
};

// A table of grid nodes by sector column, then row.
using SectorGridTable = std::vector<std::vector<CGrid*>>;

// One grid per sector, named "Grid_i_k", placed at its sector and added under the scene's root.
gfx::Result CreateSectorGrids(IScene* scene, int32_t sectorsAcross, int32_t sectorsDown, int32_t tilesPerSector,
                              int32_t tileSize, SectorGridTable& table);
// Takes every grid out of its parent and releases it; the table ends empty.
void ClearSectorGrids(SectorGridTable& table);
