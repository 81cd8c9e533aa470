// The current player's fog of war: per tile, how many of the player's sensor sources reach it
// now and whether any ever did, with per-sector explored bits and counts.
#pragma once

#include "Galaxy/ZeroedCells.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSensorGrid {
public:
    struct Cell {
        int32_t sensorCount = 0; // sources whose disc covers the tile now
        uint8_t explored = 0;    // 1 once any source covered the tile
    };
    struct Source {
        int32_t x = 0;
        int32_t y = 0;
        float radius = 0.0f;
    };

    // A grid of 1 x 1 tiles with sector size 1.
    CSensorGrid();

    // Forgets every cell and source and sizes the grid; a sector size below 1 becomes 1.
    void Init(int32_t tilesAcross, int32_t tilesDown, int32_t sectorSize);
    void SetRevealAll(int32_t flag) { m_revealAll = flag; }
    int32_t GetRevealAll() const { return m_revealAll; }

    // Adds a source and stamps its disc; false (nothing changes) when its tile is outside.
    bool AddSensorSource(int32_t x, int32_t y, float radius);
    // Unstamps and removes the first source at exactly (x, y); false when there is none.
    bool RemoveSensorSource(int32_t x, int32_t y);
    // Adds or removes one disc of the radius around (x, y); always true.
    bool StampSensorRange(int32_t x, int32_t y, bool add, float radius);

    bool IsExplored(int32_t x, int32_t y) const;
    bool IsInSensorRange(int32_t x, int32_t y) const;
    // The cell of a tile; a tile outside the grid answers an empty cell.
    Cell GetCell(int32_t x, int32_t y) const;
    void SetCell(int32_t x, int32_t y, int32_t sensorCount, uint8_t explored);

    int32_t GetSectorExploredCount(int32_t sx, int32_t sy) const;
    void SetSectorExploredCount(int32_t sx, int32_t sy, int32_t n);
    bool IsSectorExplored(int32_t sx, int32_t sy) const;
    void SetSectorExplored(int32_t sx, int32_t sy, bool flag);

    // The unexplored tiles of the rectangle (both corners included) as packed pairs (x low,
    // y high 16 bits), sorted by row and then column; answers their number.
    int32_t CollectUnexploredTiles(std::vector<uint32_t>& out, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    int32_t GetTilesAcross() const { return m_tilesAcross; }
    int32_t GetTilesDown() const { return m_tilesDown; }
    int32_t GetSectorSize() const { return m_sectorSize; }
    int32_t GetSectorsAcross() const { return m_sectorsAcross; }
    int32_t GetSectorsDown() const { return m_sectorsDown; }
    const std::vector<Source>& GetSources() const { return m_sources; }

private:
    bool InGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_tilesAcross && y < m_tilesDown; }
    bool InSectors(int32_t sx, int32_t sy) const {
        return sx >= 0 && sy >= 0 && sx < m_sectorsAcross && sy < m_sectorsDown;
    }
    size_t CellIndex(int32_t x, int32_t y) const { return static_cast<size_t>(x) * m_tilesDown + y; }
    size_t SectorIndex(int32_t sx, int32_t sy) const { return static_cast<size_t>(sx) * m_sectorsDown + sy; }

    // x-major: all rows of column 0, then column 1, ...; an empty cell is all zero bytes, so a
    // fresh grid is touched only where a sensor reaches.
    ZeroedCells<Cell> m_cells;
    std::vector<Source> m_sources;
    std::vector<uint8_t> m_sectorExplored;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    int32_t m_sectorSize = 1;
    int32_t m_revealAll = 0;
    int32_t m_sectorsAcross = 0;
    int32_t m_sectorsDown = 0;
    std::vector<int32_t> m_sectorExploredCount;
};
