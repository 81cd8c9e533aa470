// Vertex and index buffers: bytes kept in memory (so they survive device loss and can be made on
// any thread) and mirrored on the device, where static buffers stay between frames.
#pragma once

#include "Platform/Gfx/Resource.h"

#include <array>
#include <memory>

namespace gfx {

struct VertexBufferDesc {
    Format format = Format::Unknown; // always Unknown: a vertex buffer holds vertices, not texels
    ResourceType type = ResourceType::VertexBuffer;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0;
    uint32_t fvf = 0;
};

struct IndexBufferDesc {
    Format format = Format::Index16;
    ResourceType type = ResourceType::IndexBuffer;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t size = 0;
};

// What vertex and index buffers share: a resource whose contents a buffer store keeps.
class StoredBuffer : public Resource {
public:
    // size 0 locks from the offset to the end.
    Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
        return m_store.Lock(offset, size, out, flags);
    }
    Result Unlock() { return m_store.Unlock(); }
    uint32_t Length() const { return m_store.Length(); }
    BufferStore& Store() { return m_store; }
    const BufferStore& Store() const { return m_store; }

protected:
    StoredBuffer(ResourceType type, uint32_t length, uint32_t usage, Pool pool, std::shared_ptr<ResourceHub> hub)
        : Resource(type, pool, usage), m_store(length, std::move(hub)) {}
    // A length of 1 byte to 256 MB in any pool but the scratch one.
    static bool Accepted(uint32_t length, Pool pool);

    BufferStore m_store;
};

class VertexBuffer : public StoredBuffer {
public:
    // kInvalidCall for a zero length, a length beyond 256 MB or a scratch pool.
    static Result Create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, std::shared_ptr<ResourceHub> hub,
                         VertexBuffer** out);

    Result GetDesc(VertexBufferDesc* out) const;
    uint32_t Fvf() const { return m_fvf; }

private:
    VertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, std::shared_ptr<ResourceHub> hub);
    uint32_t m_fvf;
};

class IndexBuffer : public StoredBuffer {
public:
    // The format is Index16 or Index32; kInvalidCall otherwise, for a zero length or one beyond
    // 256 MB.
    static Result Create(uint32_t length, uint32_t usage, Format format, Pool pool, std::shared_ptr<ResourceHub> hub,
                         IndexBuffer** out);

    Result GetDesc(IndexBufferDesc* out) const;
    Format GetFormat() const { return m_format; }
    uint32_t IndexSize() const { return m_format == Format::Index32 ? 4 : 2; }
    uint32_t IndexCount() const { return Length() / IndexSize(); }
    // The index at a position (no range check: the caller keeps within IndexCount).
    uint32_t IndexAt(uint32_t position) const;
    // The smallest and largest index of count indices from first on; false when the range does
    // not lie within the buffer. Answers for ranges asked about before are kept while the contents
    // stay the same, so that drawing the same range every frame costs no scan.
    bool IndexRange(uint32_t first, uint32_t count, uint32_t* low, uint32_t* high);

private:
    IndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, std::shared_ptr<ResourceHub> hub);

    struct RangeMemo {
        uint64_t version = ~0ull;
        uint32_t first = 0, count = 0, low = 0, high = 0;
    };
    Format m_format;
    std::array<RangeMemo, 8> m_ranges;
    uint32_t m_nextRange = 0;
};

} // namespace gfx
