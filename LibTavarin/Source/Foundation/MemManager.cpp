// Guarded block pool. Each block is one heap allocation of size + 16 bytes: eight guard bytes,
// the caller's bytes, eight guard bytes, all 0xCC when made (the caller's bytes are left unfilled
// for a caller that overwrites them all). The checks read only the guards.
#include "Foundation/MemManager.h"

#include "Foundation/DebugLog.h"
#include "Foundation/LargePages.h"
#include "Platform/Os/DebugOutput.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr uint8_t kGuardByte = 0xCC;
// The caller's pointer lies this far into the heap allocation, so where the heap aligns to 16 the
// block starts 8 past a multiple of 16. A caller that needs stricter alignment has to find an
// aligned start inside its block.
constexpr size_t kGuardSize = 8;
constexpr const char* kMemManagerSource = "Source/memman";
} // namespace

MemManager::MemManager() : MemManager("Unknown") {}

// A null name leaves the pool's name empty.
MemManager::MemManager(const char* name) {
    std::memset(m_name, 0, sizeof m_name);
    if (name != nullptr) {
        // At most 29 characters are copied into the 30-byte array, and the zero fill above leaves
        // the terminator in place for a longer name.
        std::strncpy(m_name, name, sizeof m_name - 1);
    }
}

// The guards are checked before anything is released, because the check reads every live block.
// Blocks that Free kept for their damaged guards are still in the list, so they are counted in the
// report and released here too.
MemManager::~MemManager() {
    if (CheckMemoryIntegrity() == 0) {
        DebugError("Memory integrity lost on memory system %s", m_name);
    }
    if (m_blocks != nullptr) {
        uint64_t total = 0;
        for (BlockRecord* r = m_blocks; r != nullptr; r = r->next) {
            if (r->size != 0 && r->line != 0) {
                DebugMessage("Unallocated Mem: %d bytes of memory from line %d of %s", static_cast<int>(r->size),
                             static_cast<int>(r->line), r->file ? r->file : "");
            }
            total += r->size;
        }
        DebugMessage("Not all memory has been freed from memory system %s.", m_name);
        DebugMessage("   %d bytes of memory still allocated.", static_cast<int>(total));
    }
    // The report is written; the blocks go back to the heap with the pool so that nothing is
    // left for the process to lose.
    while (m_blocks != nullptr) {
        BlockRecord* r = m_blocks;
        m_blocks = r->next;
        // The heap needs the raw start and the full length back: a block of 100 bytes was made as
        // 116, starting 8 bytes before the caller's pointer.
        HeapFree(r->start - kGuardSize, static_cast<size_t>(r->size) + 2 * kGuardSize);
        std::free(r);
    }
}

void* MemManager::HeapAllocate(size_t bytes) {
    // A forced failure uses up one count and ends the request that asked, so a count of 2 fails
    // two pool allocations, not the block and the record of one.
    if (m_failAllocations > 0) {
        --m_failAllocations;
        return nullptr;
    }
    // The size compared here includes the guards. HeapFree makes the same comparison, so it must
    // be given the same byte count, or the block would go back to the wrong allocator.
    if (bytes >= largepages::kLargePage) {
        // A block of megabytes (a saved game's image) comes in large pages, the last one freed
        // taken again when it is large enough.
        return largepages::Allocate(bytes);
    }
    return std::malloc(bytes);
}

void MemManager::HeapFree(void* raw, size_t bytes) {
    if (bytes >= largepages::kLargePage) {
        largepages::Release(raw, bytes);
        return;
    }
    std::free(raw);
}

void MemManager::ReportOutOfMemory() {
    os::ShowMessageBox("Out of Memory.", "Error", os::MessageBoxIcon::Error);
}

ERRORSTATUS MemManager::Allocate(void** out, uint32_t size, const char* file, uint32_t line) {
    return AllocateBlock(out, size, file, line, true);
}

ERRORSTATUS MemManager::AllocateForOverwrite(void** out, uint32_t size, const char* file, uint32_t line) {
    return AllocateBlock(out, size, file, line, false);
}

// Makes the block and then its record, and links the record into the list and the map. On failure
// the caller's pointer is left as it was; the return value is kStatusFailed, while m_status keeps
// kStatusOutOfMemory. The mutex is recursive because Resize and Duplicate already hold it when
// they get here.
ERRORSTATUS MemManager::AllocateBlock(void** out, uint32_t size, const char* file, uint32_t line, bool fill) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (out == nullptr) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    // A request for 0 bytes is reported but still served: it gets a block made of its two guards
    // alone.
    if (size == 0) {
        DebugMessage("Trying to allocate memory of size 0");
        _AssertMsg(kMemManagerSource, __LINE__);
    }
    // Widened before the sum: with a 64-bit size_t, a size of 4294967295 gives 4294967311, where
    // 32-bit arithmetic would wrap to 15.
    size_t total = static_cast<size_t>(size) + 2 * kGuardSize;
    auto* raw = static_cast<uint8_t*>(HeapAllocate(total));
    if (raw == nullptr) {
        DebugMessage("Error allocating memory.");
        ReportOutOfMemory();
        m_status = kStatusOutOfMemory;
        return kStatusFailed;
    }
    if (fill) {
        std::memset(raw, kGuardByte, total);
    } else {
        std::memset(raw, kGuardByte, kGuardSize);
        std::memset(raw + kGuardSize + size, kGuardByte, kGuardSize);
    }
    if (size == 0) {
        _AssertMsg(kMemManagerSource, __LINE__);
    }
    auto* record = static_cast<BlockRecord*>(HeapAllocate(sizeof(BlockRecord)));
    if (record == nullptr) {
        // Nothing is linked yet, so giving back the raw bytes undoes the whole request.
        HeapFree(raw, total);
        ReportOutOfMemory();
        m_status = kStatusOutOfMemory;
        DebugMessage("Error allocating memory.");
        return kStatusFailed;
    }
    record->start = raw + kGuardSize;
    record->size = size;
    record->line = line;
    // The pointer is stored, not the text, so the file name must outlive the block; the destructor
    // may still print it. String literals meet this.
    record->file = file;
    record->prev = nullptr;
    // The new record becomes the head. A null prev marks the head, and RemoveRecord relies on
    // that.
    record->next = m_blocks;
    if (m_blocks != nullptr) {
        m_blocks->prev = record;
    }
    m_blocks = record;
    // No address lies inside an empty block, so FindBlock could not match one. Such a block is
    // kept in the list alone, and RemoveRecord makes the same distinction.
    if (size != 0) {
        m_byStart[reinterpret_cast<uintptr_t>(record->start)] = record;
    }
    *out = record->start;
    return kStatusOk;
}

// Finds the block that holds p, which may point into its middle. The caller must hold the mutex.
// Null comes before every key and so gives null.
MemManager::BlockRecord* MemManager::FindBlock(const void* p) const {
    auto address = reinterpret_cast<uintptr_t>(p);
    // The first start above p is found, and the one before it is the sole candidate. With a block
    // of 100 bytes at 1000, address 1099 is offset 99 and matches, while 1100 is offset 100 and
    // does not.
    auto it = m_byStart.upper_bound(address);
    if (it == m_byStart.begin()) {
        return nullptr;
    }
    --it;
    BlockRecord* record = it->second;
    uintptr_t start = reinterpret_cast<uintptr_t>(record->start);
    return address - start < record->size ? record : nullptr;
}

// FindBlock for callers that expect a hit: a miss is logged and asserted, and null is still
// returned for them to handle.
MemManager::BlockRecord* MemManager::GetBlockInfo(const void* p) {
    BlockRecord* record = FindBlock(p);
    if (record == nullptr) {
        DebugMessage("MemMan: Unable to find pointer in GetBlockInfo.  Memory system: %s", m_name);
        _AssertMsg(kMemManagerSource, __LINE__);
    }
    return record;
}

void MemManager::RemoveRecord(BlockRecord* record) {
    if (record->prev != nullptr) {
        record->prev->next = record->next;
    } else {
        m_blocks = record->next;
    }
    if (record->next != nullptr) {
        record->next->prev = record->prev;
    }
    if (record->size != 0) {
        m_byStart.erase(reinterpret_cast<uintptr_t>(record->start));
    }
}

// Expects the guards to have been checked and the mutex to be held. The raw start and total are
// worked out first, since the record is overwritten before the block itself is freed.
void MemManager::ReleaseBlock(BlockRecord* record) {
    uint8_t* raw = record->start - kGuardSize;
    const size_t total = static_cast<size_t>(record->size) + 2 * kGuardSize;
    // The guards are cleared to the guard byte again; the caller's bytes go back to the heap as
    // they are: no check reads a freed block, and filling a large one costs as much as writing it.
    std::memset(raw, kGuardByte, kGuardSize);
    std::memset(record->start + record->size, kGuardByte, kGuardSize);
    // Must come before the record is overwritten, because unlinking reads its neighbours, size and
    // start.
    RemoveRecord(record);
    std::memset(static_cast<void*>(record), kGuardByte, sizeof(BlockRecord));
    std::free(record);
    HeapFree(raw, total);
}

// On every early return the block stays live and the caller's pointer is unchanged; it becomes
// null only after a real release. A null *ref is reported as an unknown pointer.
void MemManager::Free(void** ref) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (ref == nullptr) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return;
    }
    BlockRecord* record = GetBlockInfo(*ref);
    if (record == nullptr) {
        return;
    }
    if (record->start != *ref) {
        // Never release a block through a pointer into its middle.
        _AssertMsg(kMemManagerSource, __LINE__);
        return;
    }
    const uint8_t* lead = record->start - kGuardSize;
    const uint8_t* trail = record->start + record->size;
    // Remembered rather than returned at once, so that a block damaged on both sides has both
    // reported.
    bool underflow = false;
    for (size_t i = 0; i < kGuardSize; ++i) {
        if (lead[i] != kGuardByte) {
            DebugMessage("Memory underflow detected in memory system %s", m_name);
            underflow = true;
            break;
        }
    }
    for (size_t i = 0; i < kGuardSize; ++i) {
        if (trail[i] != kGuardByte) {
            DebugMessage("Memory overflow detected in memory system %s", m_name);
            return;
        }
    }
    if (underflow) {
        return;
    }
    ReleaseBlock(record);
    *ref = nullptr;
}

// The block always moves, even when it shrinks, so other pointers into the old one become stale. A
// null *ref acts as a zero-filled allocation. On failure the old block and the caller's pointer
// stay as they were.
ERRORSTATUS MemManager::Resize(void** ref, uint32_t size) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (ref == nullptr) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    if (*ref == nullptr) {
        void* block = nullptr;
        if (AllocateForOverwrite(&block, size, kMemManagerSource, __LINE__) != kStatusOk) {
            _AssertMsg(kMemManagerSource, __LINE__);
            return kStatusFailed;
        }
        std::memset(block, 0, size);
        *ref = block;
        return kStatusOk;
    }
    BlockRecord* old = GetBlockInfo(*ref);
    if (old == nullptr) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    if (old->start != *ref) {
        // Neither copied nor released through a pointer into the middle of a block.
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    void* block = nullptr;
    // Every byte is written below: the kept ones copied, the rest zero.
    if (AllocateForOverwrite(&block, size, kMemManagerSource, __LINE__) != kStatusOk) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    // Growing 100 bytes to 160 copies 100 and zeroes 60; shrinking to 40 copies 40 and zeroes
    // nothing.
    uint32_t keep = old->size < size ? old->size : size;
    std::memcpy(block, old->start, keep);
    if (size > keep) {
        std::memset(static_cast<uint8_t*>(block) + keep, 0, size - keep);
    }
    // A separate copy of the pointer, because Free nulls what it is given and wipes the record
    // that holds start.
    void* oldStart = old->start;
    Free(&oldStart);
    *ref = block;
    return kStatusOk;
}

ERRORSTATUS MemManager::Duplicate(void** source, void** target) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (source == nullptr || target == nullptr) {
        _AssertMsg(kMemManagerSource, __LINE__);
        return kStatusFailed;
    }
    // Stays 0 when the source is unknown to this pool; the target then receives an empty block.
    uint32_t size = 0;
    BlockRecord* record = GetBlockInfo(*source);
    if (record != nullptr) {
        // From a pointer inside a block only the bytes up to the block's end are copied.
        if (record->start != *source) {
            _AssertMsg(kMemManagerSource, __LINE__);
        }
        // With a block of 100 bytes at 1000 and a source of 1030, the offset is 30 and 70 bytes
        // are copied.
        size = record->size - static_cast<uint32_t>(static_cast<uint8_t*>(*source) - record->start);
    }
    void* copy = nullptr;
    if (AllocateForOverwrite(&copy, size, nullptr, 0) != kStatusOk) {
        *target = nullptr;
        m_status = kStatusOutOfMemory;
        ReportOutOfMemory();
        return kStatusFailed;
    }
    if (size != 0) {
        std::memcpy(copy, *source, size);
    }
    *target = copy;
    return kStatusOk;
}

// An address outside the pool's blocks is logged and asserted by GetBlockInfo as well as answered
// with false; a pointer into a block's middle just gives false.
bool MemManager::ValidPointer(const void* p) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    BlockRecord* record = GetBlockInfo(p);
    return record != nullptr && record->start == p;
}

// Walks from the newest block and stops at the first damaged guard, logging its eight bytes in
// hex, so one call describes one damaged side at most.
int MemManager::CheckMemoryIntegrity() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (BlockRecord* r = m_blocks; r != nullptr; r = r->next) {
        const uint8_t* guards[2] = {r->start - kGuardSize, r->start + r->size};
        const char* labels[2] = {"Memory underflow: ", "Memory overflow: "};
        for (int side = 0; side < 2; ++side) {
            bool damaged = false;
            for (size_t i = 0; i < kGuardSize; ++i) {
                damaged |= guards[side][i] != kGuardByte;
            }
            if (!damaged) {
                continue;
            }
            if (side == 0) {
                _AssertMsg(kMemManagerSource, __LINE__);
            }
            std::string bytes = labels[side];
            char hex[8];
            for (size_t i = 0; i < kGuardSize; ++i) {
                std::snprintf(hex, sizeof hex, "%x ", guards[side][i]);
                bytes += hex;
            }
            DebugMessage("%s", bytes.c_str());
            DebugMessage("Memory integrity lost on memory system %s", m_name);
            return 0;
        }
    }
    return 1;
}

// Counts by walking the list, not the map, so that empty blocks are included.
uint32_t MemManager::GetLiveBlockCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint32_t count = 0;
    for (BlockRecord* r = m_blocks; r != nullptr; r = r->next) {
        ++count;
    }
    return count;
}

uint64_t MemManager::GetLiveBytes() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Block sizes are 32-bit, so their sum needs 64. Guard bytes and records are not counted.
    uint64_t total = 0;
    for (BlockRecord* r = m_blocks; r != nullptr; r = r->next) {
        total += r->size;
    }
    return total;
}

uint32_t MemManager::GetBlockSize(const void* p) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Uses FindBlock directly so that asking about a foreign pointer stays silent, unlike
    // ValidPointer. The result 0 also covers a pointer into a block's middle.
    BlockRecord* record = FindBlock(p);
    return record != nullptr && record->start == p ? record->size : 0;
}
