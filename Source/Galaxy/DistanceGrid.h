// How far every tile lies from the territory of each civilization slot 0-13: per layer the
// Euclidean distance in tiles to the nearest zone-of-control source of that civilization, kept by
// the sector map and rebuilt for the layers flagged dirty.
#pragma once

#include "Galaxy/ZeroedCells.h"
#include "Galaxy/ZocMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Layers of the distance grid: one per civilization slot 0-13.
constexpr int32_t kDistanceLayers = 14;
// A cell that no source of its civilization reaches.
constexpr float kNoDistance = 999999.0f;
// The smallest reach of a rebuild, in tiles, whatever the layer's radius limit says.
constexpr int32_t kMinDistanceReach = 100;

class CDistanceGrid {
public:
    CDistanceGrid();

    // Releases the old cells and sizes the grid with every value kNoDistance.
    void Resize(int32_t tilesAcross, int32_t tilesDown);
    // Layer -1: every layer's limit; 0-13: one; any other layer is ignored.
    void SetRadius(int32_t value, int32_t layer);
    int32_t GetRadius(int32_t layer) const;
    // Layer 0-13: that layer back to kNoDistance; 14 or more: every layer.
    void ClearLayer(int32_t layer);
    // Clears the layer, then spreads the distances from each of its sources in the zone-of-control
    // map (nothing more for a null map or a layer outside 0-13).
    void RebuildLayer(const CZocMap* zoc, int32_t layer);
    // Rebuilds layers 0-13 whose flag is set and clears those flags.
    void RebuildDirtyLayers(const CZocMap* zoc, uint8_t* flags);

    // kNoDistance for a tile outside the grid or a layer outside 0-13.
    float GetDistance(int32_t column, int32_t row, int32_t layer) const;
    bool IsWithinDistance(int32_t column, int32_t row, int32_t layer, float limit) const;
    // Appends the tiles whose value is at most the limit (with ringOnly, also at least limit - 1),
    // row by row, packed as column (low 16 bits) and row (high 16 bits).
    void CollectTilesWithin(int32_t layer, float limit, std::vector<uint32_t>& out, bool ringOnly) const;

    int32_t GetTilesAcross() const { return m_tilesAcross; }
    int32_t GetTilesDown() const { return m_tilesDown; }

private:
    bool InGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_tilesAcross && row < m_tilesDown;
    }
    size_t CellIndex(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + static_cast<size_t>(row);
    }
    float ValueAt(size_t layer, size_t index) const;

    // One plane of cells per layer, each addressed column first. A cell keeps the bits of its
    // distance exclusive-or those of kNoDistance, so that a cell of zero bytes is out of reach: a
    // fresh plane needs no filling, and the parts of the map no source reaches are never touched.
    std::array<ZeroedCells<uint32_t>, kDistanceLayers> m_layers;
    // Per layer the cells written since the layer was last cleared: clearing a layer empties
    // only those.
    std::array<WrittenColumnRows, kDistanceLayers> m_written;
    // Per layer the sources and reach it was last built from, while it holds that build.
    struct Built {
        bool valid = false;
        int32_t reach = 0;
        std::vector<ZocSourceTile> sources;
    };
    std::array<Built, kDistanceLayers> m_built;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    std::array<int32_t, kDistanceLayers> m_radius{};
};
