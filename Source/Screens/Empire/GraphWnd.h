// The line-graph control of the statistics screens: up to ten data sets of coloured lines, one
// shown at a time. A data set is drawn only on request, once, into an off-screen canvas the size
// of the control; the canvas is copied into a grid of power-of-two tiles of at most 256 x 256, and
// every frame draws only those tiles. Layouts place it through the custom type "GraphWnd".
#pragma once

#include "Window/EditFieldWin.h"

#include "Platform/Gfx/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class LayeredCanvas;
class MWinEditFields;
class MemManager;
struct EditFieldDesc;

struct GraphPoint {
    uint32_t x = 0;
    uint32_t y = 0;
};

struct GraphLine {
    uint32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    uint32_t colour = 0;
    std::vector<GraphPoint> points;
};

class CGraphWnd : public classEditFieldWin {
public:
    static constexpr uint32_t kLayoutType = 12350;
    static constexpr int32_t kDataSets = 10;
    static constexpr uint32_t kLargestTile = 256;

    explicit CGraphWnd(MWin* parent);
    ~CGraphWnd() override;

    int32_t Create() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;

    // A data set index outside 0-9 is refused: nothing changes, AddLine answers -1.
    void ClearDataSet(int32_t index);
    int32_t AddLine(int32_t index, uint32_t colour, const std::vector<GraphPoint>& points);
    // Stores the bounds in every line the set holds now; a maximum of 0 is stored as 1.
    void SetDataSetRanges(int32_t index, uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax);
    // Redraws the control's picture from the data set.
    void DrawDataSet(int32_t index);

    const std::vector<GraphLine>* GetDataSet(int32_t index) const;
    struct Tile {
        gfx::Ref<gfx::Texture> texture;
        WindowRect rect{}; // relative to the control
        float u = 0.0f, v = 0.0f;
    };
    const std::vector<Tile>& GetTiles() const { return m_tiles; }
    uint32_t GetTileWidth() const { return m_tileWidth; }
    uint32_t GetTileHeight() const { return m_tileHeight; }
    int32_t GetTileRows() const { return m_tileRows; }
    int32_t GetTileColumns() const { return m_tileColumns; }
    LayeredCanvas* GetCanvas() const { return m_canvas.get(); }
    // The colour of a pixel of the drawn picture (relative to the control), read from its tile;
    // 0 outside the control or without a tile.
    uint32_t ReadPixel(int32_t x, int32_t y);

    // The layout type's factory.
    static MWin* CreateFromLayout(MWin* parent, MemManager* pool, uint32_t id, EditFieldDesc* desc,
                                  uint32_t* layoutWindowId, gfx::Device* device);
    static int32_t RegisterLayoutType(MWinEditFields& controls);

private:
    struct TileVertex {
        float x, y, z, rhw;
        uint32_t diffuse;
        float u, v;
    };
    bool IsDataSet(int32_t index) const { return index >= 0 && index < kDataSets; }
    void CreateCanvas(gfx::Device* device);
    void CreateTiles(gfx::Device* device);

    std::unique_ptr<LayeredCanvas> m_canvas;
    std::array<std::vector<GraphLine>, kDataSets> m_dataSets;
    std::vector<Tile> m_tiles;
    std::vector<TileVertex> m_vertices;
    int32_t m_tileRows = 0, m_tileColumns = 0;
    uint32_t m_tileWidth = 0, m_tileHeight = 0;
    gfx::Format m_textureFormat = gfx::Format::X8R8G8B8;
};
