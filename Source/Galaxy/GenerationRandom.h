// The draws of galaxy generation, all from the calling thread's runtime stream: a value 0-k, a
// random index of a list, the shuffle of a list and the tile rectangle around a tile clipped to
// its sector.
#pragma once

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/SectorMapper.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// One value 0 to k, one draw also for k = 0 (value 0) so the stream stays in step; 0 without a draw for
// a negative k.
inline int32_t DrawUpTo(int32_t k) {
    return k >= 0 ? RuntimeRand() % (k + 1) : 0;
}

// A random index of a list of n entries (0 for an empty list).
inline size_t DrawIndex(size_t n) {
    return n > 0 ? static_cast<size_t>(RuntimeRand()) % n : 0;
}

// For k = 1 to n - 1 in turn, element k changes place with the element at a draw 0-k.
template <class List> void ShuffleWithRuntimeRand(List& list) {
    for (size_t k = 1; k < list.size(); ++k) {
        std::swap(list[k], list[static_cast<size_t>(RuntimeRand()) % (k + 1)]);
    }
}

// The tile's square grown by margin tiles in each direction, clipped to the tile's sector.
inline TileRect SectorClippedRect(const CSectorMapper& mapper, int32_t column, int32_t row, int32_t margin) {
    const auto across = static_cast<int32_t>(mapper.GetTilesPerSectorAcross());
    const auto down = static_cast<int32_t>(mapper.GetTilesPerSectorDown());
    const int32_t firstColumn = column / across * across;
    const int32_t firstRow = row / down * down;
    return TileRect{std::max(column - margin, firstColumn), std::max(row - margin, firstRow),
                    std::min(column + margin, firstColumn + across - 1), std::min(row + margin, firstRow + down - 1)};
}
