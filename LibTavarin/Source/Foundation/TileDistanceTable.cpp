// The tile distance table.
#include "Foundation/TileDistanceTable.h"

#include "Foundation/DebugLog.h"

#include <cmath>

namespace {
// Answers Euclidean tile distances from a prebuilt table, or by square root for offsets outside
// it. Build fills the table through ComputedDistance and Get falls back on the same function, so
// both ways agree. Distance reduces two points to absolute offsets and asks Get.
float ComputedDistance(uint32_t dx, uint32_t dy) {
    uint32_t sum = dx * dx + dy * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}
} // namespace

void CTileDistanceTable::Reset() {
    m_entries.clear();
    m_rowCount = 0;
    m_columnCount = 0;
}

void CTileDistanceTable::Build(uint32_t n, uint32_t m) {
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_rowCount = n;
    m_columnCount = m;
    if (n == 0 || m == 0) {
        return;
    }
    // Multiplied in 64 bits so that the product cannot wrap past the limit; 4096 by 4096 is
    // exactly 16,777,216 and still fits.
    if (static_cast<uint64_t>(n) * m > kMaxEntries) {
        DebugError("Tile distance table of %lu by %lu is too large; distances will be computed",
                   static_cast<unsigned long>(n), static_cast<unsigned long>(m));
        m_rowCount = 0;
        m_columnCount = 0;
        return;
    }
    m_entries.resize(static_cast<size_t>(n) * m);
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < m; ++j) {
            m_entries[static_cast<size_t>(i) * m + j] = ComputedDistance(i, j);
        }
    }
}

float CTileDistanceTable::Get(uint32_t dx, uint32_t dy) const {
    if (dx < m_rowCount && dy < m_columnCount && !m_entries.empty()) {
        return m_entries[static_cast<size_t>(dx) * m_columnCount + dy];
    }
    return ComputedDistance(dx, dy);
}

float CTileDistanceTable::Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    auto absDiff = [](int32_t a, int32_t b) {
        // Converting before subtracting avoids signed overflow for points far apart; 3 and -2
        // still give 5.
        return a > b ? static_cast<uint32_t>(a) - static_cast<uint32_t>(b)
                     : static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
    };
    return Get(absDiff(x1, x2), absDiff(y1, y2));
}
