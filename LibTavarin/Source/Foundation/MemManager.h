// A named pool of guarded heap blocks: every block is framed by guard bytes checked when it is
// freed, recorded with the source file and line that made it, and reported if still live when the
// pool is destroyed.
#pragma once

#include "Foundation/ErrorStatus.h"

#include <cstdint>
#include <map>
#include <mutex>

class MemManager {
public:
    MemManager();
    explicit MemManager(const char* name);
    ~MemManager();
    MemManager(const MemManager&) = delete;
    MemManager& operator=(const MemManager&) = delete;

    // On success the caller's pointer holds a block of size bytes, each 0xCC.
    ERRORSTATUS Allocate(void** out, uint32_t size, const char* file, uint32_t line);
    // The same block with its guards set and its own bytes as the heap gives them, for a caller
    // that writes every byte itself (a copy, a grown buffer): filling a large block first costs as
    // much as writing it.
    ERRORSTATUS AllocateForOverwrite(void** out, uint32_t size, const char* file, uint32_t line);
    // Frees the block after checking its guards and nulls the caller's pointer. A block whose
    // guards were damaged is reported and kept.
    void Free(void** ref);
    // Moves the block to a new one of the given size; bytes beyond the old size are zero.
    ERRORSTATUS Resize(void** ref, uint32_t size);
    // The target receives a new copy of the source block.
    ERRORSTATUS Duplicate(void** source, void** target);
    // True when p is the start of a live block of this pool.
    bool ValidPointer(const void* p);
    // 1 when every live block's guards are intact, else 0.
    int CheckMemoryIntegrity();

    template <class T> ERRORSTATUS Allocate(T** out, uint32_t size, const char* file, uint32_t line) {
        void* p = out ? static_cast<void*>(*out) : nullptr;
        ERRORSTATUS result = Allocate(out ? &p : nullptr, size, file, line);
        if (out && result == kStatusOk) {
            *out = static_cast<T*>(p);
        }
        return result;
    }
    template <class T> ERRORSTATUS AllocateForOverwrite(T** out, uint32_t size, const char* file, uint32_t line) {
        void* p = out ? static_cast<void*>(*out) : nullptr;
        ERRORSTATUS result = AllocateForOverwrite(out ? &p : nullptr, size, file, line);
        if (out && result == kStatusOk) {
            *out = static_cast<T*>(p);
        }
        return result;
    }
    template <class T> void Free(T** ref) {
        if (ref == nullptr) {
            Free(static_cast<void**>(nullptr));
            return;
        }
        void* p = const_cast<void*>(static_cast<const void*>(*ref));
        Free(&p);
        *ref = static_cast<T*>(p);
    }
    template <class T> ERRORSTATUS Resize(T** ref, uint32_t size) {
        if (ref == nullptr) {
            return Resize(static_cast<void**>(nullptr), size);
        }
        void* p = *ref;
        ERRORSTATUS result = Resize(&p, size);
        *ref = static_cast<T*>(p);
        return result;
    }

    const char* GetName() const { return m_name; }
    ERRORSTATUS GetStatus() const { return m_status; }
    // The number of live blocks and their total size.
    uint32_t GetLiveBlockCount() const;
    uint64_t GetLiveBytes() const;
    // The size of the live block that starts at p, 0 when none does.
    uint32_t GetBlockSize(const void* p) const;

    // Makes the next count allocations fail as if the heap were exhausted (for tests).
    void FailNextAllocations(uint32_t count) { m_failAllocations = count; }

private:
    struct BlockRecord {
        BlockRecord* next;
        BlockRecord* prev;
        uint8_t* start;
        uint32_t size;
        uint32_t line;
        const char* file;
    };

    ERRORSTATUS AllocateBlock(void** out, uint32_t size, const char* file, uint32_t line, bool fill);
    BlockRecord* GetBlockInfo(const void* p);
    BlockRecord* FindBlock(const void* p) const;
    void RemoveRecord(BlockRecord* record);
    void* HeapAllocate(size_t bytes);
    // Frees a block of HeapAllocate of that many bytes.
    void HeapFree(void* raw, size_t bytes);
    void ReportOutOfMemory();
    void ReleaseBlock(BlockRecord* record);

    char m_name[30];
    ERRORSTATUS m_status = kStatusOk;
    BlockRecord* m_blocks = nullptr; // newest first
    // Blocks of non-zero size by their start, so that a pointer's block is found without a walk.
    std::map<uintptr_t, BlockRecord*> m_byStart;
    uint32_t m_failAllocations = 0;
    mutable std::recursive_mutex m_mutex;
};
