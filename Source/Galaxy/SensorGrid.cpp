// The current player's fog of war.
#include "Galaxy/SensorGrid.h"

#include <algorithm>
#include <cmath>

// Keeps the fog of war on two levels: tiles, each with a count of covering sources and a lasting
// explored mark, and coarser sector tables filled from them. Adding or removing a source goes
// through StampSensorRange, which walks the disc and raises or lowers the counts; the source list
// remembers each radius so that a removal undoes the disc that was added. The yes-or-no queries
// answer false off the grid unless reveal-all is set. Init comes before real use, since the
// constructor leaves a single tile.
CSensorGrid::CSensorGrid() {
    Init(1, 1, 1);
}

// Negative sizes become 0, which gives an empty grid where InGrid refuses every tile. Reveal-all
// is cleared too, so a caller who wants it must set it after Init.
void CSensorGrid::Init(int32_t tilesAcross, int32_t tilesDown, int32_t sectorSize) {
    m_tilesAcross = std::max(tilesAcross, 0);
    m_tilesDown = std::max(tilesDown, 0);
    m_sources.clear();
    const size_t cells = static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown);
    // Only the cell total matters for reuse: 10 x 20 and 20 x 10 both need 200 cells, and zeroing
    // them makes the changed shape harmless.
    if (m_cells.size() == cells) {
        m_cells.ZeroRange(0, cells);
    } else {
        m_cells.Assign(cells);
    }
    m_sectorSize = std::max(sectorSize, 1);
    // Whole division drops a partial sector: 10 tiles with sector size 4 give 2 sectors, and tiles
    // 8 and 9 belong to none.
    m_sectorsAcross = m_tilesAcross / m_sectorSize;
    m_sectorsDown = m_tilesDown / m_sectorSize;
    m_sectorExplored.assign(static_cast<size_t>(m_sectorsAcross) * m_sectorsDown, 0);
    m_sectorExploredCount.assign(static_cast<size_t>(m_sectorsAcross) * m_sectorsDown, 0);
    m_revealAll = 0;
}

bool CSensorGrid::AddSensorSource(int32_t x, int32_t y, float radius) {
    if (!InGrid(x, y)) {
        return false;
    }
    m_sources.push_back(Source{x, y, radius});
    StampSensorRange(x, y, true, radius);
    return true;
}

bool CSensorGrid::RemoveSensorSource(int32_t x, int32_t y) {
    // With several sources on one tile, the earliest added goes first, whatever its radius.
    auto found = std::find_if(m_sources.begin(), m_sources.end(),
                              [&](const Source& source) { return source.x == x && source.y == y; });
    if (found == m_sources.end()) {
        return false;
    }
    // Copied before the erase, which invalidates the iterator.
    float radius = found->radius;
    m_sources.erase(found);
    StampSensorRange(x, y, false, radius);
    return true;
}

bool CSensorGrid::StampSensorRange(int32_t x, int32_t y, bool add, float radius) {
    // NaN cannot be converted to an integer reach. Such a source covers nothing, both when added
    // and when removed, so the counts stay balanced.
    if (std::isnan(radius)) {
        return true;
    }
    // Only the part of the square inside the grid is walked: a reach beyond the grid walks the same
    // tiles as one across it, and stays a small integer.
    const int32_t reach =
        static_cast<int32_t>(std::ceil(std::clamp(radius, -1.0f, static_cast<float>(m_tilesAcross + m_tilesDown))));
    // Squares are compared to avoid a root. Radius 1.5 gives reach 2 and r2 2.25: offset (1,1) has
    // 2 and is covered, (2,0) has 4 and is not.
    const float r2 = radius * radius;
    // These two cut the offsets to the grid: centre 2, reach 5 and 6 tiles across walk dx from -2
    // to 3.
    const auto first = [reach](int32_t centre) {
        return static_cast<int32_t>(std::max<int64_t>(-reach, -int64_t{centre}));
    };
    const auto last = [reach](int32_t centre, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(reach, int64_t{size} - 1 - centre));
    };
    for (int32_t dx = first(x); dx <= last(x, m_tilesAcross); ++dx) {
        for (int32_t dy = first(y); dy <= last(y, m_tilesDown); ++dy) {
            const int32_t tx = x + dx;
            const int32_t ty = y + dy;
            if (!InGrid(tx, ty) || static_cast<float>(dx * dx + dy * dy) > r2) {
                continue;
            }
            Cell& cell = m_cells[CellIndex(tx, ty)];
            const int32_t sx = tx / m_sectorSize;
            const int32_t sy = ty / m_sectorSize;
            // Tiles beyond the last whole sector (a size that is no multiple of the sector size)
            // have no sector entry to update.
            const bool hasSector = InSectors(sx, sy);
            if (add) {
                // This test must precede the write to explored below; otherwise no tile would look
                // new and the sector count would stay at 0.
                if (cell.explored == 0 && hasSector) {
                    ++m_sectorExploredCount[SectorIndex(sx, sy)];
                }
                ++cell.sensorCount;
            } else {
                // Only the live count drops; the tile stays explored after its last source has
                // gone.
                --cell.sensorCount;
            }
            cell.explored = 1;
            if (hasSector) {
                m_sectorExplored[SectorIndex(sx, sy)] = 1;
            }
        }
    }
    return true;
}

bool CSensorGrid::IsExplored(int32_t x, int32_t y) const {
    if (m_revealAll) {
        return true;
    }
    return InGrid(x, y) && m_cells[CellIndex(x, y)].explored != 0;
}

bool CSensorGrid::IsInSensorRange(int32_t x, int32_t y) const {
    if (m_revealAll) {
        return true;
    }
    return InGrid(x, y) && m_cells[CellIndex(x, y)].sensorCount > 0;
}

CSensorGrid::Cell CSensorGrid::GetCell(int32_t x, int32_t y) const {
    return InGrid(x, y) ? m_cells[CellIndex(x, y)] : Cell{};
}

// Writes the tile alone: the sector's count and mark and the source list do not follow.
void CSensorGrid::SetCell(int32_t x, int32_t y, int32_t sensorCount, uint8_t explored) {
    if (InGrid(x, y)) {
        m_cells[CellIndex(x, y)] = Cell{sensorCount, explored};
    }
}

int32_t CSensorGrid::GetSectorExploredCount(int32_t sx, int32_t sy) const {
    return InSectors(sx, sy) ? m_sectorExploredCount[SectorIndex(sx, sy)] : 0;
}

void CSensorGrid::SetSectorExploredCount(int32_t sx, int32_t sy, int32_t n) {
    if (InSectors(sx, sy)) {
        m_sectorExploredCount[SectorIndex(sx, sy)] = n;
    }
}

bool CSensorGrid::IsSectorExplored(int32_t sx, int32_t sy) const {
    if (m_revealAll) {
        return true;
    }
    return InSectors(sx, sy) && m_sectorExplored[SectorIndex(sx, sy)] != 0;
}

void CSensorGrid::SetSectorExplored(int32_t sx, int32_t sy, bool flag) {
    if (InSectors(sx, sy)) {
        m_sectorExplored[SectorIndex(sx, sy)] = flag ? 1 : 0;
    }
}

int32_t CSensorGrid::CollectUnexploredTiles(std::vector<uint32_t>& out, int32_t x0, int32_t y0, int32_t x1,
                                            int32_t y1) const {
    out.clear();
    if (m_revealAll) {
        return 0;
    }
    // The corners may lie outside the grid, as such tiles are skipped; a rectangle with x1 below
    // x0 or y1 below y0 yields nothing.
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            if (!InGrid(x, y) || m_cells[CellIndex(x, y)].explored != 0) {
                continue;
            }
            // Tile x 2, y 3 becomes 0x00030002.
            out.push_back((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu));
        }
    }
    // By row, then column, each half taken as a signed 16-bit value.
    std::sort(out.begin(), out.end(), [](uint32_t a, uint32_t b) {
        const int16_t ay = static_cast<int16_t>(a >> 16);
        const int16_t by = static_cast<int16_t>(b >> 16);
        if (ay != by) {
            return ay < by;
        }
        return static_cast<int16_t>(a & 0xFFFFu) < static_cast<int16_t>(b & 0xFFFFu);
    });
    return static_cast<int32_t>(out.size());
}
