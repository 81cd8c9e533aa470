// The galaxy's territory map: every owned planet and starbase of a living major civilization is an
// influence source spreading influence with a falloff over the tiles of its radius; per tile the
// layer (civilization slot) of greatest influence controls it. The map also marks each tile's
// border edges and traces per layer the border polylines the map view draws; its source lists
// feed the distance grid.
#pragma once

#include "Galaxy/Polyline.h"
#include "Galaxy/ZeroedCells.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

// Layers of the zone-of-control map: civilization slots 0-14.
constexpr int32_t kZocLayers = 15;
// Below this greatest influence a tile has no owner.
constexpr float kZocMinOwnerInfluence = 0.03f;

// Border bits of a cell: the neighbour in the next row, next column, previous row, previous
// column has another owner (a neighbour outside the map counts as owner -1).
constexpr int32_t kBorderNextRow = 1;
constexpr int32_t kBorderNextColumn = 2;
constexpr int32_t kBorderPreviousRow = 4;
constexpr int32_t kBorderPreviousColumn = 8;

struct ZocSourceTile {
    int16_t column = 0;
    int16_t row = 0;
};

class CZocMap {
public:
    // Empty lists and a grid of 1 x 1 tiles.
    CZocMap();

    // Releases the cells; with 0 columns or rows only the counts are kept. Lists stay as they are.
    // Every cell is empty afterwards (a map of the same size with no cell written since it was
    // last emptied is left as it is).
    void Resize(int32_t tilesAcross, int32_t tilesDown);
    // Every cell back to no influence, no owner and no source; the source lists emptied.
    void Clear();
    // Places a source (replacing one of another layer on the tile); false and nothing changed for
    // a tile outside the grid or a layer outside 0-14.
    bool AddSource(int32_t column, int32_t row, int32_t layer, float strength, float radius);
    // Adds strength x f x f with f = 2 (R² - q) / R² over the tiles within the radius (never
    // letting a layer go below 0); with updateOwner each touched cell chooses its owner again.
    void AddInfluence(int32_t column, int32_t row, int32_t layer, float strength, float radius, bool updateOwner);
    // The layer of greatest influence (the lowest on a tie); -1 below kZocMinOwnerInfluence.
    static int32_t OwnerOfInfluence(const std::array<float, kZocLayers>& influence);
    void ComputeBorders();
    void BuildAllOutlines();
    void BuildOutline(int32_t layer);

    // -1 outside the grid.
    int32_t GetOwner(int32_t column, int32_t row) const;
    // 0 outside the grid or for a layer outside 0-14.
    float GetInfluence(int32_t column, int32_t row, int32_t layer) const;
    float GetSourceRadius(int32_t column, int32_t row) const;
    float GetSourceStrength(int32_t column, int32_t row) const;
    int32_t GetBorderBits(int32_t column, int32_t row) const;
    int32_t GetTilesAcross() const { return m_tilesAcross; }
    int32_t GetTilesDown() const { return m_tilesDown; }
    // The tiles each layer owns, by layer; counted once after the owners last changed (every turn
    // asks, the owners change only when the territory is rebuilt).
    std::array<int64_t, kZocLayers> CountOwnedTiles() const;
    // Empty for a layer outside 0-14.
    const std::list<Polyline>& GetOutlines(int32_t layer) const;
    const std::vector<ZocSourceTile>& GetSources(int32_t layer) const;
    // Appends the tiles of the rectangle (both corners included, rows outer) owned by the owner,
    // packed as column (low 16 bits) and row (high 16 bits).
    void CollectOwnedTiles(std::vector<uint32_t>& out, int32_t owner, int32_t firstColumn, int32_t firstRow,
                           int32_t lastColumn, int32_t lastRow) const;

private:
    using Influence = std::array<float, kZocLayers>;
    // A tile's influence source; an empty cell is all zero bytes.
    struct SourceCell {
        float strength;
        float radius;
        // The source's layer plus one: 0 for no source.
        int32_t layerPlusOne;
    };

    bool InGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_tilesAcross && row < m_tilesDown && !m_owners.empty();
    }
    size_t CellIndex(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + static_cast<size_t>(row);
    }
    void RemoveFromSources(int32_t layer, int32_t column, int32_t row);
    void AppendToSources(int32_t layer, int32_t column, int32_t row);
    static void AppendBorderPoints(int32_t bits, int32_t column, int32_t row, Polyline& queue);
    static void ChainBorderPoints(Polyline& queue, std::list<Polyline>& outlines);
    // A cell is about to be written: the map is no longer known empty, the owner counts are stale.
    void CellsWritten() {
        m_cellsEmpty = false;
        m_ownedCountsValid = false;
    }
    // Every cell empty again, in the memory the grid has.
    void EmptyCells();

    // The cells, column-major, in parallel grids: the owners and border bits are read over the
    // whole map (borders, outlines, counts), the influence and the sources only around sources,
    // so their grids (most of the memory) are touched only where a source reaches.
    std::vector<int8_t> m_owners;
    std::vector<uint8_t> m_borderBits;
    ZeroedCells<Influence> m_influence;
    ZeroedCells<SourceCell> m_sourceCells;
    // The cells of m_influence and m_sourceCells written since the cells were last emptied.
    WrittenColumnRows m_written;
    // No cell written since the cells were last emptied: emptying them again has nothing to do.
    bool m_cellsEmpty = false;
    mutable std::mutex m_ownedCountsLock;
    mutable std::atomic<bool> m_ownedCountsValid{false};
    mutable std::array<int64_t, kZocLayers> m_ownedCounts{};
    std::array<std::list<Polyline>, kZocLayers> m_outlines;
    std::array<std::vector<ZocSourceTile>, kZocLayers> m_sources;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
};
