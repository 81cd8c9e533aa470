// The zone-of-control map: influence sources and their spread, tile owners, border bits and the
// border outlines of each layer.
#include "Galaxy/ZocMap.h"

#include <algorithm>
#include <cmath>

namespace {
// Border points of a cell by its border bits, as fractions of the tile.
struct BorderPoint {
    float x;
    float y;
};
struct BorderPoints {
    int32_t count;
    BorderPoint points[8];
};
constexpr BorderPoints kBorderPoints[16] = {
    {0, {}},
    {1, {{0.5f, 0.99f}}},
    {1, {{0.99f, 0.5f}}},
    {2, {{0.5f, 0.99f}, {0.99f, 0.5f}}},
    {1, {{0.5f, 0.01f}}},
    {2, {{0.5f, 0.99f}, {0.5f, 0.01f}}},
    {2, {{0.99f, 0.5f}, {0.5f, 0.01f}}},
    {3, {{0.2f, 0.99f}, {0.5f, 0.5f}, {0.2f, 0.01f}}},
    {1, {{0.01f, 0.5f}}},
    {2, {{0.5f, 0.99f}, {0.01f, 0.5f}}},
    {2, {{0.99f, 0.5f}, {0.01f, 0.5f}}},
    {3, {{0.99f, 0.2f}, {0.5f, 0.5f}, {0.01f, 0.2f}}},
    {2, {{0.5f, 0.01f}, {0.01f, 0.5f}}},
    {3, {{0.8f, 0.01f}, {0.5f, 0.5f}, {0.8f, 0.99f}}},
    {3, {{0.99f, 0.8f}, {0.5f, 0.5f}, {0.01f, 0.8f}}},
    {8,
     {{0.2f, 0.99f},
      {0.8f, 0.99f},
      {0.99f, 0.8f},
      {0.99f, 0.2f},
      {0.8f, 0.01f},
      {0.2f, 0.01f},
      {0.01f, 0.2f},
      {0.01f, 0.8f}}},
};

// Two border points farther apart than this (squared world units) start a new polyline.
constexpr float kOutlineGapSquared = 90000.0f;
constexpr float kOutlineTolerance = 5.0f;

float DistanceSquared(const PolylinePoint& a, const PolylinePoint& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

const std::list<Polyline> kNoOutlines;
const std::vector<ZocSourceTile> kNoSources;
} // namespace

CZocMap::CZocMap() {
    Resize(1, 1);
}

void CZocMap::Resize(int32_t tilesAcross, int32_t tilesDown) {
    m_tilesAcross = std::max(tilesAcross, 0);
    m_tilesDown = std::max(tilesDown, 0);
    if (m_tilesAcross == 0 || m_tilesDown == 0) {
        m_cells.clear();
        m_cells.shrink_to_fit();
        m_cellsEmpty = true;
        m_ownedCountsValid = false;
        return;
    }
    // Every cell starts empty; a map of the same size keeps its memory (rebuilt every update). A
    // new game or a load sizes the map and then empties it again: the second pass over several
    // megabytes of cells is skipped when nothing was written in between.
    const size_t cells = static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown);
    if (m_cellsEmpty && m_cells.size() == cells) {
        return;
    }
    m_cells.assign(cells, Cell{});
    m_cellsEmpty = true;
    m_ownedCountsValid = false;
}

void CZocMap::Clear() {
    if (!m_cellsEmpty) {
        std::fill(m_cells.begin(), m_cells.end(), Cell{});
        m_cellsEmpty = true;
        m_ownedCountsValid = false;
    }
    for (auto& sources : m_sources) {
        sources.clear();
    }
}

void CZocMap::RemoveFromSources(int32_t layer, int32_t column, int32_t row) {
    auto& sources = m_sources[static_cast<size_t>(layer)];
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [column, row](const ZocSourceTile& t) { return t.column == column && t.row == row; }),
                  sources.end());
}

void CZocMap::AppendToSources(int32_t layer, int32_t column, int32_t row) {
    auto& sources = m_sources[static_cast<size_t>(layer)];
    const bool listed = std::any_of(sources.begin(), sources.end(), [column, row](const ZocSourceTile& t) {
        return t.column == column && t.row == row;
    });
    if (!listed) {
        sources.push_back(ZocSourceTile{static_cast<int16_t>(column), static_cast<int16_t>(row)});
    }
}

bool CZocMap::AddSource(int32_t column, int32_t row, int32_t layer, float strength, float radius) {
    if (!InGrid(column, row) || layer < 0 || layer >= kZocLayers) {
        return false;
    }
    CellsWritten();
    Cell& cell = CellAt(column, row);
    if (cell.sourceLayer == -1 || cell.sourceLayer == layer) {
        const float change = strength - cell.sourceStrength;
        AddInfluence(column, row, layer, change, radius, true);
        if (change <= 0.0f) {
            RemoveFromSources(layer, column, row);
        } else {
            AppendToSources(layer, column, row);
        }
    } else {
        const int32_t previous = cell.sourceLayer;
        AddInfluence(column, row, previous, -cell.sourceStrength, cell.sourceRadius, false);
        AddInfluence(column, row, layer, strength, radius, true);
        RemoveFromSources(previous, column, row);
        AppendToSources(layer, column, row);
    }
    cell.sourceLayer = layer;
    cell.sourceRadius = radius;
    cell.sourceStrength = strength;
    return true;
}

void CZocMap::AddInfluence(int32_t column, int32_t row, int32_t layer, float strength, float radius, bool updateOwner) {
    if (layer < 0 || layer >= kZocLayers || m_cells.empty() || std::isnan(radius)) {
        return;
    }
    // A reach beyond the grid walks the same tiles as one across it, and stays a small integer.
    const int32_t reach =
        static_cast<int32_t>(std::ceil(std::clamp(radius, -1.0f, static_cast<float>(m_tilesAcross + m_tilesDown))));
    const float radiusSquared = radius * radius;
    if (reach < 0 || radiusSquared <= 0.0f) {
        return;
    }
    CellsWritten();
    // Only the part of the square inside the grid is walked.
    const int32_t firstColumn = std::max(column - reach, 0);
    const int32_t lastColumn = std::min(column + reach, m_tilesAcross - 1);
    const int32_t firstRow = std::max(row - reach, 0);
    const int32_t lastRow = std::min(row + reach, m_tilesDown - 1);
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const int32_t dx = c - column;
            const int32_t dy = r - row;
            const float q = static_cast<float>(dx * dx + dy * dy);
            if (q > radiusSquared) {
                continue;
            }
            const float f = ((radiusSquared - q) / radiusSquared) * 2.0f;
            Cell& cell = CellAt(c, r);
            float& value = cell.influence[static_cast<size_t>(layer)];
            value = value + strength * f * f;
            if (value < 0.0f) {
                value = 0.0f;
            }
            if (updateOwner) {
                UpdateTileOwner(cell);
            }
        }
    }
}

void CZocMap::UpdateTileOwner(Cell& cell) {
    int32_t best = 0;
    for (int32_t layer = 1; layer < kZocLayers; ++layer) {
        if (cell.influence[static_cast<size_t>(layer)] > cell.influence[static_cast<size_t>(best)]) {
            best = layer;
        }
    }
    cell.owner = cell.influence[static_cast<size_t>(best)] < kZocMinOwnerInfluence ? -1 : best;
}

void CZocMap::ComputeBorders() {
    CellsWritten();
    for (int32_t c = 0; c < m_tilesAcross && !m_cells.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            Cell& cell = CellAt(c, r);
            int32_t bits = 0;
            if (GetOwner(c, r + 1) != cell.owner) {
                bits |= kBorderNextRow;
            }
            if (GetOwner(c + 1, r) != cell.owner) {
                bits |= kBorderNextColumn;
            }
            if (GetOwner(c, r - 1) != cell.owner) {
                bits |= kBorderPreviousRow;
            }
            if (GetOwner(c - 1, r) != cell.owner) {
                bits |= kBorderPreviousColumn;
            }
            cell.borderBits = bits;
        }
    }
}

void CZocMap::AppendBorderPoints(int32_t bits, int32_t column, int32_t row, Polyline& queue) {
    const BorderPoints& points = kBorderPoints[bits & 15];
    for (int32_t i = 0; i < points.count; ++i) {
        queue.push_back(PolylinePoint{(static_cast<float>(column) + points.points[i].x) * 100.0f,
                                      (static_cast<float>(row) + points.points[i].y) * 100.0f});
    }
}

void CZocMap::ChainBorderPoints(Polyline& queue, std::list<Polyline>& outlines) {
    // The points are taken nearest first from the last point taken, the queue being re-sorted
    // (stably) by distance from each point taken. Stable sorts compose, so the next point is the
    // remaining one that is least by its distance from the last point taken, then from the one
    // before, and so on back to the first, then by its place in the queue: found by narrowing
    // the nearest candidates instead of sorting the whole queue again for every point.
    std::vector<size_t> remaining;
    remaining.reserve(queue.size());
    for (size_t i = 1; i < queue.size(); ++i) {
        remaining.push_back(i);
    }
    std::vector<PolylinePoint> taken{queue.front()};
    std::vector<size_t> candidates;
    Polyline current{queue.front()};
    while (!remaining.empty()) {
        candidates.assign(remaining.begin(), remaining.end());
        for (size_t j = taken.size(); j-- > 0 && candidates.size() > 1;) {
            float nearest = DistanceSquared(queue[candidates.front()], taken[j]);
            for (size_t index : candidates) {
                nearest = std::min(nearest, DistanceSquared(queue[index], taken[j]));
            }
            candidates.erase(
                std::remove_if(candidates.begin(), candidates.end(),
                               [&](size_t index) { return DistanceSquared(queue[index], taken[j]) != nearest; }),
                candidates.end());
        }
        const size_t chosen = *std::min_element(candidates.begin(), candidates.end());
        remaining.erase(std::find(remaining.begin(), remaining.end(), chosen));
        const PolylinePoint point = queue[chosen];
        if (!current.empty() && DistanceSquared(current.back(), point) > kOutlineGapSquared) {
            SimplifyPolyline(current, kOutlineTolerance);
            outlines.push_back(std::move(current));
            current.clear();
        }
        current.push_back(point);
        taken.push_back(point);
    }
    if (current.size() >= 2) {
        SimplifyPolyline(current, kOutlineTolerance);
        outlines.push_back(std::move(current));
    }
}

void CZocMap::BuildOutline(int32_t layer) {
    if (layer < 0 || layer >= kZocLayers) {
        return;
    }
    std::list<Polyline>& outlines = m_outlines[static_cast<size_t>(layer)];
    outlines.clear();
    Polyline queue;
    for (int32_t c = 0; c < m_tilesAcross && !m_cells.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            const Cell& cell = CellAt(c, r);
            if (cell.owner == layer) {
                AppendBorderPoints(cell.borderBits, c, r, queue);
            }
        }
    }
    if (!queue.empty()) {
        ChainBorderPoints(queue, outlines);
    }
}

void CZocMap::BuildAllOutlines() {
    // One walk over the cells fills every layer's border points in the order BuildOutline takes
    // them (column by column), instead of a walk per layer.
    std::vector<Polyline> queues(static_cast<size_t>(kZocLayers));
    for (int32_t c = 0; c < m_tilesAcross && !m_cells.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            const Cell& cell = CellAt(c, r);
            if (cell.owner >= 0 && cell.owner < kZocLayers) {
                AppendBorderPoints(cell.borderBits, c, r, queues[static_cast<size_t>(cell.owner)]);
            }
        }
    }
    for (int32_t layer = 0; layer < kZocLayers; ++layer) {
        std::list<Polyline>& outlines = m_outlines[static_cast<size_t>(layer)];
        outlines.clear();
        Polyline& queue = queues[static_cast<size_t>(layer)];
        if (!queue.empty()) {
            ChainBorderPoints(queue, outlines);
        }
    }
}

std::array<int64_t, kZocLayers> CZocMap::CountOwnedTiles() const {
    std::lock_guard<std::mutex> lock(m_ownedCountsLock);
    if (!m_ownedCountsValid) {
        m_ownedCounts.fill(0);
        for (const Cell& cell : m_cells) {
            if (cell.owner >= 0 && cell.owner < kZocLayers) {
                ++m_ownedCounts[static_cast<size_t>(cell.owner)];
            }
        }
        m_ownedCountsValid = true;
    }
    return m_ownedCounts;
}

int32_t CZocMap::GetOwner(int32_t column, int32_t row) const {
    return InGrid(column, row) ? CellAt(column, row).owner : -1;
}

float CZocMap::GetInfluence(int32_t column, int32_t row, int32_t layer) const {
    if (!InGrid(column, row) || layer < 0 || layer >= kZocLayers) {
        return 0.0f;
    }
    return CellAt(column, row).influence[static_cast<size_t>(layer)];
}

float CZocMap::GetSourceRadius(int32_t column, int32_t row) const {
    return InGrid(column, row) ? CellAt(column, row).sourceRadius : 0.0f;
}

float CZocMap::GetSourceStrength(int32_t column, int32_t row) const {
    return InGrid(column, row) ? CellAt(column, row).sourceStrength : 0.0f;
}

int32_t CZocMap::GetBorderBits(int32_t column, int32_t row) const {
    return InGrid(column, row) ? CellAt(column, row).borderBits : 0;
}

const std::list<Polyline>& CZocMap::GetOutlines(int32_t layer) const {
    return layer >= 0 && layer < kZocLayers ? m_outlines[static_cast<size_t>(layer)] : kNoOutlines;
}

const std::vector<ZocSourceTile>& CZocMap::GetSources(int32_t layer) const {
    return layer >= 0 && layer < kZocLayers ? m_sources[static_cast<size_t>(layer)] : kNoSources;
}

void CZocMap::CollectOwnedTiles(std::vector<uint32_t>& out, int32_t owner, int32_t firstColumn, int32_t firstRow,
                                int32_t lastColumn, int32_t lastRow) const {
    const int64_t area = static_cast<int64_t>(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (area > 0) {
        out.reserve(out.size() + static_cast<size_t>(area / 2));
    }
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            if (GetOwner(c, r) == owner) {
                out.push_back((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(c) & 0xFFFFu));
            }
        }
    }
}
