// The cells of a large map grid in memory that reads as zero until written. A grid of several
// megabytes takes its pages straight from the system, which maps each page only when a cell on it
// is first touched: a grid whose empty cell is all zero bytes costs nothing for the parts of the
// map nothing is written to (filling a fresh grid with its empty value would touch every page,
// and on a virtual machine every first touch of a page costs microseconds).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/mman.h>

template <class T> class ZeroedCells {
    static_assert(std::is_trivially_copyable_v<T>, "cells are zeroed and copied as bytes");

public:
    ZeroedCells() = default;
    ~ZeroedCells() { Release(); }
    ZeroedCells(const ZeroedCells&) = delete;
    ZeroedCells& operator=(const ZeroedCells&) = delete;
    ZeroedCells(ZeroedCells&& other) noexcept { Take(other); }
    ZeroedCells& operator=(ZeroedCells&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }

    // Fresh memory of count cells, every byte zero (the old cells are released).
    void Assign(size_t count) {
        Release();
        if (count == 0) {
            return;
        }
        const size_t bytes = count * sizeof(T);
        if (bytes >= kMappedBytes) {
            void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages != MAP_FAILED) {
                m_cells = static_cast<T*>(pages);
                m_mapped = true;
                m_pageMade.assign((bytes + kPageBytes - 1) / kPageBytes, false);
            }
        }
        if (m_cells == nullptr) {
            m_cells = static_cast<T*>(std::calloc(count, sizeof(T)));
            if (m_cells == nullptr) {
                throw std::bad_alloc();
            }
        }
        m_count = count;
    }
    // The cells [first, first + count) back to zero bytes. Of mapped cells only the pages made
    // (PrepareWrite) can hold anything: the others still read as the system's zeros, and writing
    // zeros into them would make each one, a fault apiece.
    void ZeroRange(size_t first, size_t count) {
        if (count == 0) {
            return;
        }
        if (!m_mapped) {
            std::memset(static_cast<void*>(m_cells + first), 0, count * sizeof(T));
            return;
        }
        const uintptr_t base = reinterpret_cast<uintptr_t>(m_cells);
        const uintptr_t end = reinterpret_cast<uintptr_t>(m_cells + first + count);
        for (uintptr_t from = reinterpret_cast<uintptr_t>(m_cells + first); from < end;) {
            const size_t page = (from - base) / kPageBytes;
            const uintptr_t pageEnd = std::min(end, base + (page + 1) * kPageBytes);
            if (m_pageMade[page]) {
                std::memset(reinterpret_cast<void*>(from), 0, pageEnd - from);
            }
            from = pageEnd;
        }
    }

    // The cells [first, first + count) are about to be read and written: the pages not made yet
    // are made at once, in one call (a first read of a fresh page would map a shared page of zeros
    // and the write after it take a second fault, each a trap of its own). Pages made before are
    // remembered, so a grid used again costs no call. Every write into mapped cells comes after
    // this call for them: ZeroRange empties only the pages made.
    void PrepareWrite(size_t first, size_t count) {
        if (!m_mapped || count == 0) {
            return;
        }
        const uintptr_t base = reinterpret_cast<uintptr_t>(m_cells);
        const size_t firstPage = (reinterpret_cast<uintptr_t>(m_cells + first) - base) / kPageBytes;
        const size_t lastPage = (reinterpret_cast<uintptr_t>(m_cells + first + count) - 1 - base) / kPageBytes;
        size_t from = firstPage;
        while (from <= lastPage && m_pageMade[from]) {
            ++from;
        }
        if (from > lastPage) {
            return;
        }
        size_t to = lastPage;
        while (m_pageMade[to]) {
            --to;
        }
        // Only a hint: where the system cannot, the pages come as they are touched.
        (void)madvise(reinterpret_cast<void*>(base + from * kPageBytes), (to - from + 1) * kPageBytes,
                      MADV_POPULATE_WRITE);
        for (size_t page = from; page <= to; ++page) {
            m_pageMade[page] = true;
        }
    }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](size_t index) { return m_cells[index]; }
    const T& operator[](size_t index) const { return m_cells[index]; }

private:
    // Smaller grids come from the heap, whose calloc zeroes them.
    static constexpr size_t kMappedBytes = 64 * 1024;
    static constexpr uintptr_t kPageBytes = 4096;

    void Release() {
        if (m_cells != nullptr) {
            if (m_mapped) {
                munmap(m_cells, m_count * sizeof(T));
            } else {
                std::free(m_cells);
            }
        }
        m_cells = nullptr;
        m_count = 0;
        m_mapped = false;
        m_pageMade.clear();
    }
    void Take(ZeroedCells& other) {
        m_cells = std::exchange(other.m_cells, nullptr);
        m_count = std::exchange(other.m_count, 0);
        m_mapped = std::exchange(other.m_mapped, false);
        m_pageMade = std::move(other.m_pageMade);
        other.m_pageMade.clear();
    }

    T* m_cells = nullptr;
    size_t m_count = 0;
    bool m_mapped = false;
    // Of mapped cells, the pages PrepareWrite has made.
    std::vector<bool> m_pageMade;
};

// Which cells of a column-major grid were written since it was last emptied: per column the
// first and last row written, so that emptying the grid again touches only those rows.
class WrittenColumnRows {
public:
    // A grid of the columns, nothing written.
    void Reset(int32_t columns) { m_rows.assign(static_cast<size_t>(std::max(columns, 0)), Span{}); }
    // The rectangle of columns and rows (both ends included, inside the grid) was written.
    void Mark(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            Span& span = m_rows[static_cast<size_t>(column)];
            if (span.last < span.first) {
                span = Span{firstRow, lastRow};
            } else {
                span.first = std::min(span.first, firstRow);
                span.last = std::max(span.last, lastRow);
            }
        }
    }
    // Calls zero(column, firstRow, rowCount) for each column written, then forgets them all.
    template <class Zero> void ZeroWritten(Zero&& zero) {
        for (size_t column = 0; column < m_rows.size(); ++column) {
            Span& span = m_rows[column];
            if (span.last >= span.first) {
                zero(static_cast<int32_t>(column), span.first, span.last - span.first + 1);
                span = Span{};
            }
        }
    }

private:
    struct Span {
        int32_t first = 0;
        int32_t last = -1;
    };
    std::vector<Span> m_rows;
};
