// The history tables in zeroed pages from the system.
#include "Civs/HistoryTables.h"

#include "Platform/Os/Memory.h"

#include <cstring>
#include <new>

namespace {
HistoryTables::Table* AllocateHistoryTables(size_t bytes) {
    // The zeroed pages hold the tables as they are: arrays of integers need no construction. A
    // load frees every civilization and makes it again: the pages the freed tables had written
    // are taken again rather than faulted in afresh.
    void* block = os::AcquireReusablePages(bytes);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<HistoryTables::Table*>(block);
}
} // namespace

HistoryTables::HistoryTables() : m_tables(AllocateHistoryTables(kBytes)) {}

HistoryTables::HistoryTables(const HistoryTables& other) : m_tables(AllocateHistoryTables(kBytes)) {
    std::memcpy(m_tables, other.m_tables, kBytes);
}

HistoryTables& HistoryTables::operator=(const HistoryTables& other) {
    if (this != &other) {
        std::memcpy(m_tables, other.m_tables, kBytes);
    }
    return *this;
}

HistoryTables::~HistoryTables() {
    os::ReleaseReusablePages(m_tables, kBytes);
}

void HistoryTables::Clear(size_t first, size_t last) {
    if (first < last && last <= size()) {
        os::ZeroPages(m_tables, first * sizeof(Table), (last - first) * sizeof(Table));
    }
}

bool operator==(const HistoryTables& a, const HistoryTables& b) {
    return std::memcmp(a.m_tables, b.m_tables, HistoryTables::kBytes) == 0;
}
