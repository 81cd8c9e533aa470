// Vertex and index buffers.
#include "Platform/Gfx/Buffers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gfx {
namespace {

// Also keeps index arithmetic within 32 bits: at 2 bytes each, at most 134217728 indices fit.
constexpr uint32_t kMaxBufferLength = 256u << 20;

} // namespace

bool StoredBuffer::Accepted(uint32_t length, Pool pool) {
    return length != 0 && length <= kMaxBufferLength && pool != Pool::Scratch;
}

VertexBuffer::VertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, std::shared_ptr<ResourceHub> hub)
    : StoredBuffer(ResourceType::VertexBuffer, length, usage, pool, std::move(hub)), m_fvf(fvf) {}

Result VertexBuffer::Create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, std::shared_ptr<ResourceHub> hub,
                            VertexBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // Checked before construction, since a constructor could not return a Result. The output
    // pointer is already null here, so a refused call leaves no stale pointer behind.
    if (!Accepted(length, pool)) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) VertexBuffer(length, usage, fvf, pool, std::move(hub));
    return *out != nullptr ? kOk : kOutOfMemory;
}

Result VertexBuffer::GetDesc(VertexBufferDesc* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    // The format and type fields are not written; they keep whatever the caller's struct holds, by
    // default the values for a vertex buffer.
    out->usage = GetUsage();
    out->pool = GetPool();
    out->size = Length();
    out->fvf = m_fvf;
    return kOk;
}

IndexBuffer::IndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, std::shared_ptr<ResourceHub> hub)
    : StoredBuffer(ResourceType::IndexBuffer, length, usage, pool, std::move(hub)), m_format(format) {}

Result IndexBuffer::Create(uint32_t length, uint32_t usage, Format format, Pool pool, std::shared_ptr<ResourceHub> hub,
                           IndexBuffer** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // IndexSize treats everything but Index32 as 2 bytes wide, so other formats have to be stopped
    // here.
    if (!Accepted(length, pool) || (format != Format::Index16 && format != Format::Index32)) {
        return kInvalidCall;
    }
    *out = new (std::nothrow) IndexBuffer(length, usage, format, pool, std::move(hub));
    return *out != nullptr ? kOk : kOutOfMemory;
}

Result IndexBuffer::GetDesc(IndexBufferDesc* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    out->format = m_format;
    out->usage = GetUsage();
    out->pool = GetPool();
    out->size = Length();
    return kOk;
}

uint32_t IndexBuffer::IndexAt(uint32_t position) const {
    // Widened before multiplying so the byte offset is computed in size_t. Position 3 of a 16-bit
    // buffer starts at byte 6.
    const uint8_t* at = m_store.Data() + static_cast<size_t>(position) * IndexSize();
    if (m_format == Format::Index32) {
        uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

bool IndexBuffer::IndexRange(uint32_t first, uint32_t count, uint32_t* low, uint32_t* high) {
    // Compares by subtraction because first + count could wrap around. Of 100 indices, first 90
    // with count 20 fails as 20 > 10. On false, low and high are left untouched.
    if (count == 0 || first > IndexCount() || count > IndexCount() - first) {
        return false;
    }
    uint64_t version = m_store.Version();
    for (const RangeMemo& m : m_ranges) {
        // An unused memo has count 0, which was refused above, so it can never match. A changed
        // store version makes older answers miss.
        if (m.version == version && m.first == first && m.count == count) {
            *low = m.low;
            *high = m.high;
            return true;
        }
    }
    uint32_t lo = 0xFFFFFFFFu, hi = 0;
    for (uint32_t i = first; i < first + count; ++i) {
        uint32_t v = IndexAt(i);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The slots are refilled in turn, so a ninth scanned range replaces the oldest of the eight.
    m_ranges[m_nextRange] = RangeMemo{version, first, count, lo, hi};
    m_nextRange = (m_nextRange + 1) % m_ranges.size();
    *low = lo;
    *high = hi;
    return true;
}

} // namespace gfx
