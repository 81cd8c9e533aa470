// The distance grid: per civilization slot 0-13 the distance of every tile from the nearest source
// of that civilization's zone of control.
#include "Galaxy/DistanceGrid.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/ZocMap.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {
constexpr uint32_t kNoDistanceBits = std::bit_cast<uint32_t>(kNoDistance);
} // namespace

CDistanceGrid::CDistanceGrid() {
    m_radius.fill(kMinDistanceReach);
}

void CDistanceGrid::Resize(int32_t tilesAcross, int32_t tilesDown) {
    const int32_t across = std::max(tilesAcross, 0);
    const int32_t down = std::max(tilesDown, 0);
    const size_t cells = static_cast<size_t>(across) * static_cast<size_t>(down);
    if (across == m_tilesAcross && down == m_tilesDown && m_layers[0].size() == cells) {
        // The same size keeps its memory: only what was written is emptied.
        ClearLayer(kDistanceLayers);
        return;
    }
    m_tilesAcross = across;
    m_tilesDown = down;
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        m_layers[layer].Assign(cells);
        m_written[layer].Reset(m_tilesAcross);
        m_built[layer].valid = false;
    }
}

float CDistanceGrid::ValueAt(size_t layer, size_t index) const {
    return std::bit_cast<float>(m_layers[layer][index] ^ kNoDistanceBits);
}

void CDistanceGrid::SetRadius(int32_t value, int32_t layer) {
    if (layer == -1) {
        m_radius.fill(value);
    } else if (layer >= 0 && layer < kDistanceLayers) {
        m_radius[static_cast<size_t>(layer)] = value;
    }
}

int32_t CDistanceGrid::GetRadius(int32_t layer) const {
    return layer >= 0 && layer < kDistanceLayers ? m_radius[static_cast<size_t>(layer)] : 0;
}

void CDistanceGrid::ClearLayer(int32_t layer) {
    const auto clear = [this](size_t index) {
        m_built[index].valid = false;
        m_written[index].ZeroWritten([this, index](int32_t column, int32_t firstRow, int32_t rows) {
            m_layers[index].ZeroRange(CellIndex(column, firstRow), static_cast<size_t>(rows));
        });
    };
    if (layer >= 0 && layer < kDistanceLayers) {
        clear(static_cast<size_t>(layer));
        return;
    }
    if (layer >= kDistanceLayers) {
        for (size_t index = 0; index < m_layers.size(); ++index) {
            clear(index);
        }
    }
}

void CDistanceGrid::RebuildLayer(const CZocMap* zoc, int32_t layer) {
    const int32_t reach =
        layer >= 0 && layer < kDistanceLayers ? std::max(m_radius[static_cast<size_t>(layer)], kMinDistanceReach) : 0;
    if (zoc != nullptr && layer >= 0 && layer < kDistanceLayers) {
        // A layer holds what its sources and reach alone decide: built from the same ones, it is
        // left as it is (a new game rebuilds the territory twice, a turn often with no change).
        Built& built = m_built[static_cast<size_t>(layer)];
        if (built.valid && built.reach == reach && built.sources.size() == zoc->GetSources(layer).size() &&
            std::equal(built.sources.begin(), built.sources.end(), zoc->GetSources(layer).begin(),
                       [](const ZocSourceTile& a, const ZocSourceTile& b) {
                           return a.column == b.column && a.row == b.row;
                       })) {
            return;
        }
    }
    ClearLayer(layer);
    if (zoc == nullptr || layer < 0 || layer >= kDistanceLayers) {
        return;
    }
    Built& built = m_built[static_cast<size_t>(layer)];
    built.valid = true;
    built.reach = reach;
    built.sources = zoc->GetSources(layer);
    const classGalaxy* galaxy = GetGalaxy();
    ZeroedCells<uint32_t>& plane = m_layers[static_cast<size_t>(layer)];
    for (const ZocSourceTile& source : zoc->GetSources(layer)) {
        const int32_t x = source.column;
        const int32_t y = source.row;
        const int32_t firstColumn = std::max(x - reach, 0);
        const int32_t lastColumn = std::min(x + reach, m_tilesAcross - 1);
        const int32_t firstRow = std::max(y - reach, 0);
        const int32_t lastRow = std::min(y + reach, m_tilesDown - 1);
        if (firstColumn > lastColumn || firstRow > lastRow) {
            continue;
        }
        m_written[static_cast<size_t>(layer)].Mark(firstColumn, lastColumn, firstRow, lastRow);
        // One call for the stretch of the plane from the first to the last column of the square: a
        // column of the largest map is a third of a page, so the stretch holds few pages more.
        plane.PrepareWrite(CellIndex(firstColumn, firstRow),
                           CellIndex(lastColumn, lastRow) - CellIndex(firstColumn, firstRow) + 1);
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            for (int32_t r = firstRow; r <= lastRow; ++r) {
                const float d = galaxy ? galaxy->GetTileDistance(c, r, x, y)
                                       : std::sqrt(static_cast<float>((c - x) * (c - x) + (r - y) * (r - y)));
                uint32_t& cell = plane[CellIndex(c, r)];
                if (d < std::bit_cast<float>(cell ^ kNoDistanceBits)) {
                    cell = std::bit_cast<uint32_t>(d) ^ kNoDistanceBits;
                }
            }
        }
    }
}

void CDistanceGrid::RebuildDirtyLayers(const CZocMap* zoc, uint8_t* flags) {
    for (int32_t layer = 0; layer < kDistanceLayers; ++layer) {
        if (flags[layer]) {
            RebuildLayer(zoc, layer);
            flags[layer] = 0;
        }
    }
}

float CDistanceGrid::GetDistance(int32_t column, int32_t row, int32_t layer) const {
    // Only the civilizations of slots 0-13 have a layer; every other slot lies out of reach.
    if (!InGrid(column, row) || layer < 0 || layer >= kDistanceLayers) {
        return kNoDistance;
    }
    return ValueAt(static_cast<size_t>(layer), CellIndex(column, row));
}

bool CDistanceGrid::IsWithinDistance(int32_t column, int32_t row, int32_t layer, float limit) const {
    return InGrid(column, row) && layer >= 0 && layer < kDistanceLayers && GetDistance(column, row, layer) <= limit;
}

void CDistanceGrid::CollectTilesWithin(int32_t layer, float limit, std::vector<uint32_t>& out, bool ringOnly) const {
    if (layer < 0 || layer >= kDistanceLayers) {
        return;
    }
    for (int32_t r = 0; r < m_tilesDown; ++r) {
        for (int32_t c = 0; c < m_tilesAcross; ++c) {
            const float v = ValueAt(static_cast<size_t>(layer), CellIndex(c, r));
            if (v <= limit && (!ringOnly || limit - 1.0f <= v)) {
                out.push_back((static_cast<uint32_t>(static_cast<uint16_t>(r)) << 16) |
                              static_cast<uint32_t>(static_cast<uint16_t>(c)));
            }
        }
    }
}
