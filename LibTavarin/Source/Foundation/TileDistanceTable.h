// The Euclidean distance between map tiles for every offset inside the map, taken by lookup
// instead of a square root; and the small position record of a map object whose value can be
// latched into a saved copy.
#pragma once

#include <cstdint>
#include <vector>

class CTileDistanceTable {
public:
    CTileDistanceTable() = default;

    // Forgets the table (the state of a new table).
    void Reset();
    // Entry [i][j] = sqrt(i*i + j*j) for offsets below n and m; (0, 0) leaves no table.
    void Build(uint32_t n, uint32_t m);
    void Free() { Build(0, 0); }
    // From the table inside it, computed on the spot outside it (the sum of squares taken as an
    // unsigned 32-bit value).
    float Get(uint32_t dx, uint32_t dy) const;
    // The distance between two tiles.
    float Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    uint32_t GetRowCount() const { return m_rowCount; }
    uint32_t GetColumnCount() const { return m_columnCount; }

    // The largest table built; a larger request leaves the table empty (every distance computed).
    static constexpr uint64_t kMaxEntries = 1u << 24;

private:
    std::vector<float> m_entries; // row by row
    uint32_t m_rowCount = 0;
    uint32_t m_columnCount = 0;
};

struct PointLatch {
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
    };

    // Copies the current values into the saved copy and answers them.
    Point Latch() {
        saved = current;
        return current;
    }

    Point current;
    Point saved;
};
