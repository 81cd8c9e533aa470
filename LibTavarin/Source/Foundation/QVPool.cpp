// QVPool: blocks from the "Helper" memory pool, each element behind its own link word.
#include "Foundation/QVPool.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include <cstring>
#include <limits>

namespace {
// Hands out equal-sized elements from a free list threaded through the blocks it allocates. Alloc
// pops the head and calls Grow when the list is empty; Grow records its block so that FreeAll can
// return it. The element size must be set before the first Alloc, and the template after the size,
// since SetElementSize drops the template along with the blocks.
constexpr const char* kQVPoolSource = "Source/helpers";

MemManager& Helper() {
    return GetMemPool(MemPool::Helper);
}

uint8_t*& LinkOf(uint8_t* element) {
    return *reinterpret_cast<uint8_t**>(element - QVPool::kLinkBytes);
}
} // namespace

QVPool::~QVPool() {
    Clear();
}

void QVPool::SetElementSize(uint32_t size) {
    m_elementSize = size;
    FreeTemplate();
    // Elements handed out earlier are invalid from here on: their blocks were laid out with the
    // old stride.
    FreeAll();
}

void QVPool::SetTemplate(const void* bytes) {
    FreeTemplate();
    if (bytes == nullptr || m_elementSize == 0) {
        return;
    }
    if (Helper().Allocate(&m_template, m_elementSize, kQVPoolSource, __LINE__) != 0) {
        _AssertMsg(kQVPoolSource, __LINE__);
        m_template = nullptr;
        return;
    }
    std::memcpy(m_template, bytes, m_elementSize);
}

void* QVPool::Alloc() {
    if (m_freeList == nullptr && Grow() != 0) {
        return nullptr;
    }
    // Only Grow fills elements, so a recycled one comes back with the bytes it held when it was
    // freed.
    uint8_t* element = m_freeList;
    m_freeList = LinkOf(element);
    return element;
}

void QVPool::Free(void* element) {
    if (element == nullptr) {
        return;
    }
    auto* e = static_cast<uint8_t*>(element);
    LinkOf(e) = m_freeList;
    m_freeList = e;
}

int32_t QVPool::Grow() {
    if (m_elementSize == 0 || m_elementsPerGrowth == 0) {
        _AssertMsg(kQVPoolSource, __LINE__);
        return 1;
    }
    // Multiplied in 64 bits so that the size check below sees the full product. With 8-byte
    // pointers an element size of 10 gives a stride of 24, so 50 elements take 1200 bytes.
    uint64_t blockBytes = static_cast<uint64_t>(m_elementsPerGrowth) * GetStride();
    if (blockBytes > std::numeric_limits<uint32_t>::max() - sizeof(BlockRecord)) {
        _AssertMsg(kQVPoolSource, __LINE__);
        return 1;
    }
    uint8_t* block = nullptr;
    if (Helper().Allocate(&block, static_cast<uint32_t>(blockBytes), kQVPoolSource, __LINE__) != 0) {
        _AssertMsg(kQVPoolSource, __LINE__);
        DebugError("Memory allocation #1 failed in QVPool::Grow");
        return 1;
    }
    BlockRecord* record = nullptr;
    if (Helper().Allocate(&record, sizeof(BlockRecord), kQVPoolSource, __LINE__) != 0) {
        _AssertMsg(kQVPoolSource, __LINE__);
        DebugError("Memory allocation #2 failed in QVPool::Grow");
        // The block is not on m_blocks yet, so FreeAll would not find it; it has to be returned
        // here.
        Helper().Free(&block);
        return 1;
    }
    record->start = block;
    record->next = m_blocks;
    m_blocks = record;
    // Elements go on the free list in address order, so the block's last element is handed out first.
    for (uint32_t k = 0; k < m_elementsPerGrowth; ++k) {
        uint8_t* element = block + static_cast<size_t>(k) * GetStride() + kLinkBytes;
        LinkOf(element) = m_freeList;
        m_freeList = element;
        if (m_template != nullptr) {
            std::memcpy(element, m_template, m_elementSize);
        } else {
            std::memset(element, 0, m_elementSize);
        }
    }
    m_totalBytes += static_cast<uint32_t>(blockBytes + sizeof(BlockRecord));
    return 0;
}

void QVPool::FreeAll() {
    while (m_blocks != nullptr) {
        BlockRecord* record = m_blocks;
        // The list moves on before the record that holds the next pointer is freed.
        m_blocks = record->next;
        Helper().Free(&record->start);
        Helper().Free(&record);
    }
    m_freeList = nullptr;
    m_totalBytes = 0;
}

void QVPool::Clear() {
    FreeTemplate();
    FreeAll();
}

uint32_t QVPool::GetBlockCount() const {
    uint32_t count = 0;
    for (const BlockRecord* r = m_blocks; r != nullptr; r = r->next) {
        ++count;
    }
    return count;
}

void QVPool::FreeTemplate() {
    if (m_template != nullptr) {
        Helper().Free(&m_template);
        m_template = nullptr;
    }
}
