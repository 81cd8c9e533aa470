// The distance grid: per civilization slot 0-13 the distance of every tile from the nearest source
// of that civilization's zone of control.
#include "Galaxy/DistanceGrid.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/ZocMap.h"

#include <algorithm>
#include <cmath>

CDistanceGrid::CDistanceGrid() {
    m_radius.fill(kMinDistanceReach);
}

void CDistanceGrid::Resize(int32_t tilesAcross, int32_t tilesDown) {
    m_tilesAcross = std::max(tilesAcross, 0);
    m_tilesDown = std::max(tilesDown, 0);
    const size_t cells = static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown);
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
        if (m_layerClear[layer] && m_layers[layer].size() == cells) {
            continue;
        }
        m_layers[layer].assign(cells, kNoDistance);
        m_layers[layer].shrink_to_fit();
        m_layerClear[layer] = true;
    }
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
        if (!m_layerClear[index]) {
            std::fill(m_layers[index].begin(), m_layers[index].end(), kNoDistance);
            m_layerClear[index] = true;
        }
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
    ClearLayer(layer);
    if (zoc == nullptr || layer < 0 || layer >= kDistanceLayers) {
        return;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const int32_t reach = std::max(m_radius[static_cast<size_t>(layer)], kMinDistanceReach);
    std::vector<float>& plane = m_layers[static_cast<size_t>(layer)];
    if (!zoc->GetSources(layer).empty()) {
        m_layerClear[static_cast<size_t>(layer)] = false;
    }
    for (const ZocSourceTile& source : zoc->GetSources(layer)) {
        const int32_t x = source.column;
        const int32_t y = source.row;
        const int32_t firstColumn = std::max(x - reach, 0);
        const int32_t lastColumn = std::min(x + reach, m_tilesAcross - 1);
        const int32_t firstRow = std::max(y - reach, 0);
        const int32_t lastRow = std::min(y + reach, m_tilesDown - 1);
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            for (int32_t r = firstRow; r <= lastRow; ++r) {
                const float d = galaxy ? galaxy->GetTileDistance(c, r, x, y)
                                       : std::sqrt(static_cast<float>((c - x) * (c - x) + (r - y) * (r - y)));
                float& cell = plane[CellIndex(c, r)];
                if (d < cell) {
                    cell = d;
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
    return m_layers[static_cast<size_t>(layer)][CellIndex(column, row)];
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
            const float v = m_layers[static_cast<size_t>(layer)][CellIndex(c, r)];
            if (v <= limit && (!ringOnly || limit - 1.0f <= v)) {
                out.push_back((static_cast<uint32_t>(static_cast<uint16_t>(r)) << 16) |
                              static_cast<uint32_t>(static_cast<uint16_t>(c)));
            }
        }
    }
}
