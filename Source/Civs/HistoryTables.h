// A civilization's history series: kHistoryTypes tables of kHistoryTurns turns each, indexed
// [type][turn] (about half a megabyte).
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The tables live in zeroed pages from the system: a page is backed only once a turn on it is
// written, so a new civilization writes no zeros, and clearing tables hands their pages back
// instead of writing zeros over them. A game reaches a few hundred of the 10,000 turns.
class HistoryTables {
public:
    using Table = std::array<int32_t, kHistoryTurns>;

    HistoryTables();
    HistoryTables(const HistoryTables& other);
    HistoryTables& operator=(const HistoryTables& other);
    ~HistoryTables();

    Table& operator[](size_t type) { return m_tables[type]; }
    const Table& operator[](size_t type) const { return m_tables[type]; }
    static constexpr size_t size() { return static_cast<size_t>(kHistoryTypes); }
    // The tables first to last - 1 back to zero.
    void Clear(size_t first, size_t last);

    friend bool operator==(const HistoryTables& a, const HistoryTables& b);

private:
    static constexpr size_t kBytes = sizeof(Table) * static_cast<size_t>(kHistoryTypes);
    Table* m_tables = nullptr;
};
