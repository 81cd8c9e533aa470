// A pool of equal-sized elements carved from large blocks of the "Helper" memory pool. Freed
// elements go back on a free list and are handed out again; blocks are returned only all at once.
// A pool is used by one thread at a time.
#pragma once

#include <cstdint>

class QVPool {
public:
    QVPool() = default;
    // Returns every block to the memory pool.
    ~QVPool();
    QVPool(const QVPool&) = delete;
    QVPool& operator=(const QVPool&) = delete;

    // Sets the element size and frees the template and every block.
    void SetElementSize(uint32_t size);
    // Elements added by each growth (50 unless changed).
    void SetElementsPerGrowth(uint32_t count) { m_elementsPerGrowth = count; }
    // Bytes that every new element starts with (element-size bytes are copied); null: zeros.
    // Takes effect for the blocks grown afterwards.
    void SetTemplate(const void* bytes);

    // An element, or null when the pool cannot grow.
    void* Alloc();
    // Puts the element back at the front of the free list (no checks).
    void Free(void* element);
    // Adds one block of elements to the free list; 0 success, 1 failure.
    int32_t Grow();
    // Frees every block; the free list is then empty.
    void FreeAll();
    // Frees the template, then every block.
    void Clear();

    uint32_t GetElementSize() const { return m_elementSize; }
    uint32_t GetElementsPerGrowth() const { return m_elementsPerGrowth; }
    // Bytes taken from the memory pool so far (blocks and their records).
    uint32_t GetTotalBytes() const { return m_totalBytes; }
    uint32_t GetBlockCount() const;

    // Each element is preceded by a link word that holds the next free element while it is free;
    // the stride keeps elements aligned for any member they hold.
    static constexpr uint32_t kLinkBytes = sizeof(void*);
    uint32_t GetStride() const { return (m_elementSize + kLinkBytes - 1) / kLinkBytes * kLinkBytes + kLinkBytes; }

private:
    struct BlockRecord {
        uint8_t* start;
        BlockRecord* next;
    };

    void FreeTemplate();

    uint32_t m_elementSize = 0;
    uint8_t* m_template = nullptr;
    BlockRecord* m_blocks = nullptr;
    uint32_t m_elementsPerGrowth = 50;
    uint8_t* m_freeList = nullptr;
    uint32_t m_totalBytes = 0;
};
