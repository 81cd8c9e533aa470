// The zone-of-control map: influence sources and their spread, tile owners, border bits and the
// border outlines of each layer.
#include "Galaxy/ZocMap.h"

#include <algorithm>
#include <cmath>

namespace {
// Border points of a cell by its border bits, as fractions of the tile.
struct BorderPoint {
    // Fractions stop at 0.01 and 0.99, so a point stays inside its own tile and never falls on a
    // neighbour's: column 3 with 0.99 gives 399, column 4 with 0.01 gives 401.
    float x;
    float y;
};
struct BorderPoints {
    int32_t count;
    BorderPoint points[8];
};
// The index is the sum of a cell's border bits, so the order of the rows must follow the kBorder
// constants. Index 3 is next row (1) plus next column (2) and holds the point of each of those
// edges. With three borders the line bends through the tile's centre and its ends lean towards the
// open side: index 7 leaves the previous column open, hence x = 0.2. Index 15, a tile with no
// neighbour of its owner, gets a ring of eight points. The order inside a row also counts, because
// ChainBorderPoints settles ties by place in the queue.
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

// The root is left out because callers only compare distances with each other or with a limit that
// is squared as well.
float DistanceSquared(const PolylinePoint& a, const PolylinePoint& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// GetOutlines and GetSources return references, so the empty answer for a layer out of range needs
// an object that outlives the call.
const std::list<Polyline> kNoOutlines;
const std::vector<ZocSourceTile> kNoSources;
} // namespace

// The counts start at 0, so this Resize can't take the same-size shortcut and really allocates the
// single cell.
CZocMap::CZocMap() {
    Resize(1, 1);
}

void CZocMap::Resize(int32_t tilesAcross, int32_t tilesDown) {
    // A negative count becomes 0 before the product is formed, since it would turn into a huge
    // size_t otherwise.
    const int32_t across = std::max(tilesAcross, 0);
    const int32_t down = std::max(tilesDown, 0);
    const size_t cells = static_cast<size_t>(across) * static_cast<size_t>(down);
    // Every cell starts empty; a map of the same size keeps its memory (rebuilt every update). A
    // new game or a load sizes the map and then empties it again: the second pass is skipped when
    // nothing was written in between.
    if (cells != 0 && across == m_tilesAcross && down == m_tilesDown && m_owners.size() == cells) {
        EmptyCells();
        return;
    }
    m_tilesAcross = across;
    m_tilesDown = down;
    m_owners.assign(cells, -1);
    // Assigning fewer cells keeps the old capacity; this asks for the surplus memory back when the
    // map shrinks.
    m_owners.shrink_to_fit();
    m_borderBits.assign(cells, 0);
    m_borderBits.shrink_to_fit();
    m_influence.Assign(cells);
    m_sourceCells.Assign(cells);
    m_written.Reset(m_tilesAcross);
    m_cellsEmpty = true;
    m_ownedCountsValid = false;
}

// The early return holds only as long as every method that writes a cell calls CellsWritten first.
void CZocMap::EmptyCells() {
    if (m_cellsEmpty) {
        return;
    }
    // Owners and border bits are filled over the whole grid: an empty owner is -1 rather than a
    // zero byte, and ComputeBorders writes every cell without marking it in m_written.
    std::fill(m_owners.begin(), m_owners.end(), static_cast<int8_t>(-1));
    std::fill(m_borderBits.begin(), m_borderBits.end(), static_cast<uint8_t>(0));
    // Only the cells written hold anything: the rest of the grid stays untouched.
    m_written.ZeroWritten([this](int32_t column, int32_t firstRow, int32_t rows) {
        m_influence.ZeroRange(CellIndex(column, firstRow), static_cast<size_t>(rows));
        m_sourceCells.ZeroRange(CellIndex(column, firstRow), static_cast<size_t>(rows));
    });
    m_cellsEmpty = true;
    m_ownedCountsValid = false;
}

// The outlines are left as they were; they change only when BuildOutline or BuildAllOutlines runs.
void CZocMap::Clear() {
    EmptyCells();
    for (auto& sources : m_sources) {
        sources.clear();
    }
}

// The layer is used as an index unchecked, so the caller must have tested it, as AddSource does.
// The remaining sources keep their order.
void CZocMap::RemoveFromSources(int32_t layer, int32_t column, int32_t row) {
    auto& sources = m_sources[static_cast<size_t>(layer)];
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [column, row](const ZocSourceTile& t) { return t.column == column && t.row == row; }),
                  sources.end());
}

void CZocMap::AppendToSources(int32_t layer, int32_t column, int32_t row) {
    auto& sources = m_sources[static_cast<size_t>(layer)];
    // A tile may appear once in a layer's list even if its source is strengthened several times,
    // so the list is searched before adding.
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
    // This comes before the first write, so that a later EmptyCells doesn't take the map for empty
    // and skip its work.
    CellsWritten();
    m_written.Mark(column, column, row, row);
    m_sourceCells.PrepareWrite(CellIndex(column, row), 1);
    // The reference stays in use across the AddInfluence calls below, which write the influence
    // and the owners but not the source cells.
    SourceCell& cell = m_sourceCells[CellIndex(column, row)];
    const int32_t sourceLayer = cell.layerPlusOne - 1;
    if (sourceLayer == -1 || sourceLayer == layer) {
        // On the same layer only the difference is spread: a source going from strength 10 to 15
        // adds 5. A cell without a source holds strength 0, so a new source spreads its full
        // strength through the same line.
        const float change = strength - cell.strength;
        AddInfluence(column, row, layer, change, radius, true);
        if (change <= 0.0f) {
            RemoveFromSources(layer, column, row);
        } else {
            AppendToSources(layer, column, row);
        }
    } else {
        const int32_t previous = sourceLayer;
        // The other layer's spread is taken back by adding it with the strength negated and the
        // radius stored when it was placed.
        AddInfluence(column, row, previous, -cell.strength, cell.radius, false);
        AddInfluence(column, row, layer, strength, radius, true);
        RemoveFromSources(previous, column, row);
        AppendToSources(layer, column, row);
    }
    // The cell is overwritten last because the steps above still need the old layer, strength and
    // radius.
    cell.layerPlusOne = layer + 1;
    cell.radius = radius;
    cell.strength = strength;
    return true;
}

// The falloff is greatest at the centre and reaches 0 at the radius. With strength 1 and radius 2
// the centre has f = 2 and gains 4, a tile one step away has f = 1.5 and gains 2.25, and a tile
// two steps away gains 0.
void CZocMap::AddInfluence(int32_t column, int32_t row, int32_t layer, float strength, float radius, bool updateOwner) {
    // NaN has to be stopped here: clamp would pass it on, and converting it to an integer is
    // undefined.
    if (layer < 0 || layer >= kZocLayers || m_owners.empty() || std::isnan(radius)) {
        return;
    }
    // A reach beyond the grid walks the same tiles as one across it, and stays a small integer.
    const int32_t reach =
        static_cast<int32_t>(std::ceil(std::clamp(radius, -1.0f, static_cast<float>(m_tilesAcross + m_tilesDown))));
    const float radiusSquared = radius * radius;
    // A squared radius of 0 would be the divisor of the falloff below.
    if (reach < 0 || radiusSquared <= 0.0f) {
        return;
    }
    CellsWritten();
    // Only the part of the square inside the grid is walked.
    const int32_t firstColumn = std::max(column - reach, 0);
    const int32_t lastColumn = std::min(column + reach, m_tilesAcross - 1);
    const int32_t firstRow = std::max(row - reach, 0);
    const int32_t lastRow = std::min(row + reach, m_tilesDown - 1);
    // The centre is not checked against the grid, so a distant one can leave no column or row to
    // walk.
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return;
    }
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
        // The rows of the column inside the radius: only those are touched.
        const int32_t dx = c - column;
        int32_t first = firstRow;
        // The circle's rows in one column form a single run, found by moving in from both ends.
        // With radius 2.5 and a column offset of 2, 4 + dy² must not exceed 6.25, which leaves the
        // rows from -1 to +1.
        while (first <= lastRow && static_cast<float>(dx * dx + (first - row) * (first - row)) > radiusSquared) {
            ++first;
        }
        int32_t last = lastRow;
        while (last >= first && static_cast<float>(dx * dx + (last - row) * (last - row)) > radiusSquared) {
            --last;
        }
        // Outer columns can miss the circle altogether: radius 2.5 gives a reach of 3, but 9
        // already exceeds 6.25.
        if (first > last) {
            continue;
        }
        // The run is marked so that EmptyCells can find it again; influence written outside a
        // marked run would survive the emptying.
        m_written.Mark(c, c, first, last);
        m_influence.PrepareWrite(CellIndex(c, first), static_cast<size_t>(last - first + 1));
        for (int32_t r = first; r <= last; ++r) {
            const int32_t dy = r - row;
            const float q = static_cast<float>(dx * dx + dy * dy);
            if (q > radiusSquared) {
                continue;
            }
            const float f = ((radiusSquared - q) / radiusSquared) * 2.0f;
            const size_t index = CellIndex(c, r);
            Influence& influence = m_influence[index];
            float& value = influence[static_cast<size_t>(layer)];
            value = value + strength * f * f;
            // Taking influence back can leave a small negative remainder from float rounding, so
            // the value is held at 0.
            if (value < 0.0f) {
                value = 0.0f;
            }
            if (updateOwner) {
                m_owners[index] = static_cast<int8_t>(OwnerOfInfluence(influence));
            }
        }
    }
}

// The comparison is strict, so a later layer must exceed the best one to replace it. An untouched
// cell ends with layer 0 at influence 0, which is under the minimum and gives -1.
int32_t CZocMap::OwnerOfInfluence(const Influence& influence) {
    int32_t best = 0;
    for (int32_t layer = 1; layer < kZocLayers; ++layer) {
        if (influence[static_cast<size_t>(layer)] > influence[static_cast<size_t>(best)]) {
            best = layer;
        }
    }
    return influence[static_cast<size_t>(best)] < kZocMinOwnerInfluence ? -1 : best;
}

// This reads the final owners, so it belongs after the last AddSource or AddInfluence and before
// the outlines are built from the bits.
void CZocMap::ComputeBorders() {
    CellsWritten();
    for (int32_t c = 0; c < m_tilesAcross && !m_owners.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            const int32_t owner = m_owners[CellIndex(c, r)];
            int32_t bits = 0;
            // GetOwner may be asked one step beyond the grid, where it answers -1. An owned tile
            // at the map's edge therefore gets a border there, while an unowned tile doesn't. The
            // only tile of an owned 1 x 1 map gets all four bits, 15.
            if (GetOwner(c, r + 1) != owner) {
                bits |= kBorderNextRow;
            }
            if (GetOwner(c + 1, r) != owner) {
                bits |= kBorderNextColumn;
            }
            if (GetOwner(c, r - 1) != owner) {
                bits |= kBorderPreviousRow;
            }
            if (GetOwner(c - 1, r) != owner) {
                bits |= kBorderPreviousColumn;
            }
            m_borderBits[CellIndex(c, r)] = static_cast<uint8_t>(bits);
        }
    }
}

void CZocMap::AppendBorderPoints(int32_t bits, int32_t column, int32_t row, Polyline& queue) {
    // The mask keeps the index inside the 16 rows of the table.
    const BorderPoints& points = kBorderPoints[bits & 15];
    for (int32_t i = 0; i < points.count; ++i) {
        // A tile is 100 world units wide, so column 3, row 4 with bits 2 gives the point (399,
        // 450).
        queue.push_back(PolylinePoint{(static_cast<float>(column) + points.points[i].x) * 100.0f,
                                      (static_cast<float>(row) + points.points[i].y) * 100.0f});
    }
}

// The queue must hold at least one point, since its front starts the first polyline; both callers
// check this.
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
        // Each pass keeps only the candidates nearest to one taken point, from the latest back to
        // the first, and stops once a single one is left. If two points are equally near the last
        // point taken, the one before it decides.
        for (size_t j = taken.size(); j-- > 0 && candidates.size() > 1;) {
            float nearest = DistanceSquared(queue[candidates.front()], taken[j]);
            for (size_t index : candidates) {
                nearest = std::min(nearest, DistanceSquared(queue[index], taken[j]));
            }
            // Comparing floats for equality works here because nearest came from the same function
            // with the same arguments.
            candidates.erase(
                std::remove_if(candidates.begin(), candidates.end(),
                               [&](size_t index) { return DistanceSquared(queue[index], taken[j]) != nearest; }),
                candidates.end());
        }
        // Candidates still tied after all the passes are settled by the lowest index, which is the
        // earliest place in the queue.
        const size_t chosen = *std::min_element(candidates.begin(), candidates.end());
        remaining.erase(std::find(remaining.begin(), remaining.end(), chosen));
        const PolylinePoint point = queue[chosen];
        // The limit of 90000 is a distance of 300, or three tiles. A point exactly that far still
        // joins the current polyline.
        if (!current.empty() && DistanceSquared(current.back(), point) > kOutlineGapSquared) {
            SimplifyPolyline(current, kOutlineTolerance);
            outlines.push_back(std::move(current));
            // A moved-from container has an unspecified content, so it is cleared before the next
            // polyline starts in it.
            current.clear();
        }
        current.push_back(point);
        taken.push_back(point);
    }
    // The loop stores a polyline only when it meets a gap, so the last one is still open here.
    if (current.size() >= 2) {
        SimplifyPolyline(current, kOutlineTolerance);
        outlines.push_back(std::move(current));
    }
}

// The border bits are taken as they stand, so ComputeBorders has to run first after a change of
// owners.
void CZocMap::BuildOutline(int32_t layer) {
    if (layer < 0 || layer >= kZocLayers) {
        return;
    }
    std::list<Polyline>& outlines = m_outlines[static_cast<size_t>(layer)];
    // Clearing comes before the walk, so a layer that has lost its last tile ends with no
    // outlines.
    outlines.clear();
    Polyline queue;
    for (int32_t c = 0; c < m_tilesAcross && !m_owners.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            const size_t index = CellIndex(c, r);
            if (m_owners[index] == layer) {
                AppendBorderPoints(m_borderBits[index], c, r, queue);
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
    for (int32_t c = 0; c < m_tilesAcross && !m_owners.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            const size_t index = CellIndex(c, r);
            const int32_t owner = m_owners[index];
            // Unowned tiles carry border bits too where they touch a territory, but they belong to
            // no layer and are left out.
            if (owner >= 0 && owner < kZocLayers) {
                AppendBorderPoints(m_borderBits[index], c, r, queues[static_cast<size_t>(owner)]);
            }
        }
    }
    // Layers without a tile are visited as well, so that their old outlines go.
    for (int32_t layer = 0; layer < kZocLayers; ++layer) {
        std::list<Polyline>& outlines = m_outlines[static_cast<size_t>(layer)];
        outlines.clear();
        Polyline& queue = queues[static_cast<size_t>(layer)];
        if (!queue.empty()) {
            ChainBorderPoints(queue, outlines);
        }
    }
}

// The method is const but fills a cache, hence the mutable members. The lock makes threads asking
// at the same time wait for one count; the methods that change owners don't take it and only reset
// the flag.
std::array<int64_t, kZocLayers> CZocMap::CountOwnedTiles() const {
    std::lock_guard<std::mutex> lock(m_ownedCountsLock);
    if (!m_ownedCountsValid) {
        m_ownedCounts.fill(0);
        for (const int8_t owner : m_owners) {
            if (owner >= 0 && owner < kZocLayers) {
                ++m_ownedCounts[static_cast<size_t>(owner)];
            }
        }
        m_ownedCountsValid = true;
    }
    return m_ownedCounts;
}

int32_t CZocMap::GetOwner(int32_t column, int32_t row) const {
    return InGrid(column, row) ? m_owners[CellIndex(column, row)] : -1;
}

float CZocMap::GetInfluence(int32_t column, int32_t row, int32_t layer) const {
    if (!InGrid(column, row) || layer < 0 || layer >= kZocLayers) {
        return 0.0f;
    }
    return m_influence[CellIndex(column, row)][static_cast<size_t>(layer)];
}

float CZocMap::GetSourceRadius(int32_t column, int32_t row) const {
    // A cell without a source is all zero bytes, so it gives 0 just like a tile outside the grid.
    return InGrid(column, row) ? m_sourceCells[CellIndex(column, row)].radius : 0.0f;
}

float CZocMap::GetSourceStrength(int32_t column, int32_t row) const {
    return InGrid(column, row) ? m_sourceCells[CellIndex(column, row)].strength : 0.0f;
}

int32_t CZocMap::GetBorderBits(int32_t column, int32_t row) const {
    return InGrid(column, row) ? m_borderBits[CellIndex(column, row)] : 0;
}

const std::list<Polyline>& CZocMap::GetOutlines(int32_t layer) const {
    return layer >= 0 && layer < kZocLayers ? m_outlines[static_cast<size_t>(layer)] : kNoOutlines;
}

const std::vector<ZocSourceTile>& CZocMap::GetSources(int32_t layer) const {
    return layer >= 0 && layer < kZocLayers ? m_sources[static_cast<size_t>(layer)] : kNoSources;
}

// The rectangle isn't cut to the grid. Tiles beyond the edge have owner -1, so they add nothing
// when a layer from 0 up is asked for.
void CZocMap::CollectOwnedTiles(std::vector<uint32_t>& out, int32_t owner, int32_t firstColumn, int32_t firstRow,
                                int32_t lastColumn, int32_t lastRow) const {
    // One factor is widened first, so the product is formed in 64 bits.
    const int64_t area = static_cast<int64_t>(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (area > 0) {
        // Half the area is only a starting capacity; the vector grows if the owner holds more.
        out.reserve(out.size() + static_cast<size_t>(area / 2));
    }
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            if (GetOwner(c, r) == owner) {
                // Column 5, row 2 is packed as 2 * 65536 + 5 = 131077.
                out.push_back((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(c) & 0xFFFFu));
            }
        }
    }
}
