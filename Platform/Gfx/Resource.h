// What textures and surfaces share: the resource base, the CPU copy of an image's levels (which
// survives device loss and lets resources be made on any thread) and the device companion that
// mirrors such a copy on the device.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/RefCounted.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

class BufferStore;
class TexelStore;

// The part of a device that resources call back into. A device that mirrors images and buffers
// (the OpenGL one) brings its copy up to date before the CPU reads, finishes pending drawing before
// the CPU writes, and frees its mirror when the image or buffer goes away.
class ResourceHub {
public:
    virtual ~ResourceHub() = default;
    virtual void BeforeCpuRead(TexelStore&) {}
    virtual void BeforeCpuWrite(TexelStore&) {}
    virtual void Dispose(TexelStore&) {}
    virtual void BeforeCpuWrite(BufferStore&) {}
    virtual void Dispose(BufferStore&) {}
    // Drawing already asked for is carried out before memory it may read changes.
    virtual void FlushPending() {}
    // A device texture name held outside a texel store (cube and volume textures) is freed.
    virtual void DisposeTextureName(uint32_t) {}
    // A shader program's device object is freed.
    virtual void DisposeProgramName(uint32_t) {}
};

struct TexelLevel {
    uint32_t width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> bytes;
};

// How long an image keeps its CPU copy. Kept: always (images the CPU reads and writes). Until
// uploaded: once a device that mirrors it holds the image, the copy goes and a lock makes it again
// from the mirror (pictures loaded or painted once and then only drawn); a store the CPU locks
// again after that keeps its copy from then on. When read: the device draws the image, so the copy
// is made only when the CPU locks it and goes again when the device next uses the image (render
// targets).
enum class CpuCopy : uint8_t { Kept, UntilUploaded, WhenRead };

// The CPU copy a texture or surface of that usage and pool keeps.
CpuCopy CpuCopyFor(uint32_t usage, Pool pool);

// An image of one or more levels held in memory, as its format lays the texels out (rows from the
// top, pitch bytes apart). Depth formats hold no bytes.
class TexelStore {
public:
    TexelStore(Format format, uint32_t width, uint32_t height, uint32_t levels, std::shared_ptr<ResourceHub> hub,
               CpuCopy copy = CpuCopy::Kept);
    ~TexelStore();
    TexelStore(const TexelStore&) = delete;
    TexelStore& operator=(const TexelStore&) = delete;

    Format GetFormat() const { return m_format; }
    uint32_t LevelCount() const { return static_cast<uint32_t>(m_levels.size()); }
    TexelLevel& Level(uint32_t i) { return m_levels[i]; }
    const TexelLevel& Level(uint32_t i) const { return m_levels[i]; }
    ResourceHub* Hub() const { return m_hub.get(); }

    Result Lock(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags);
    Result Unlock(uint32_t level);
    bool IsLocked(uint32_t level) const { return level < m_locked.size() && m_locked[level]; }

    // Whether the levels' bytes are in memory (a store whose copy went holds none until a lock).
    bool HoldsCpuCopy() const { return m_cpuHeld; }
    CpuCopy GetCpuCopy() const { return m_cpuCopy; }
    // Makes the levels' bytes again (zeroed) for the device to read its mirror back into.
    void MakeCpuCopy();
    // Lets the bytes go when the store's kind allows it and the device's mirror holds everything
    // they say (the copy unchanged since the upload, no level locked). Called by the device.
    void LetCpuCopyGo();

    // Device mirror, used only by the device that made the store, on its thread.
    uint32_t gpuName = 0;
    // The CPU copy changed since the mirror was made.
    std::atomic<bool> cpuDirty{true};
    // The device drew into the mirror since the CPU copy was last brought up to date.
    std::atomic<bool> gpuNewer{false};

private:
    Format m_format;
    std::vector<TexelLevel> m_levels;
    std::vector<uint8_t> m_locked;
    std::vector<uint32_t> m_lockFlags;
    std::shared_ptr<ResourceHub> m_hub;
    void LetCpuCopyGoNow();

    CpuCopy m_cpuCopy;
    bool m_cpuHeld = false;
};

// The bytes of a vertex or index buffer held in memory, and the device's mirror of them.
class BufferStore {
public:
    BufferStore(uint32_t length, std::shared_ptr<ResourceHub> hub);
    ~BufferStore();
    BufferStore(const BufferStore&) = delete;
    BufferStore& operator=(const BufferStore&) = delete;

    uint32_t Length() const { return static_cast<uint32_t>(m_bytes.size()); }
    const uint8_t* Data() const { return m_bytes.data(); }
    ResourceHub* Hub() const { return m_hub.get(); }

    // size 0 locks from the offset to the end. Locks do not nest.
    Result Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags);
    Result Unlock();
    bool IsLocked() const { return m_locked; }
    // Counts the writes: a cached fact about the contents holds while it is unchanged.
    uint64_t Version() const { return m_version; }

    // Device mirror, used only by the device that made the store, on its thread.
    uint32_t gpuName = 0;
    // The bytes [dirtyBegin, dirtyEnd) changed since the mirror was last brought up to date.
    uint32_t dirtyBegin = 0, dirtyEnd = 0;

private:
    std::vector<uint8_t> m_bytes;
    std::shared_ptr<ResourceHub> m_hub;
    uint32_t m_lockBegin = 0, m_lockEnd = 0, m_lockFlags = 0;
    uint64_t m_version = 0;
    bool m_locked = false;
};

// An object attached to a resource under an identifier: the resource holds one reference to it
// and gives it back when the attachment is replaced or removed or the resource is destroyed.
class PrivateData {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~PrivateData() = default;
};

class Resource : public RefCounted {
public:
    ResourceType GetType() const { return m_type; }
    Pool GetPool() const { return m_pool; }
    uint32_t GetUsage() const { return m_usage; }

    // Attaches the object under the identifier (replacing and releasing what was there); a null
    // object removes the attachment. kInvalidCall without an object to remove.
    virtual Result SetPrivateData(const Guid& id, PrivateData* object);
    // The attached object with a reference added; kNotFound when nothing is attached.
    virtual Result GetPrivateData(const Guid& id, PrivateData** out);
    virtual Result FreePrivateData(const Guid& id);

protected:
    Resource(ResourceType type, Pool pool, uint32_t usage) : m_type(type), m_pool(pool), m_usage(usage) {}
    ~Resource() override;
    // Gives back every attached object.
    void ReleasePrivateData();

private:
    ResourceType m_type;
    Pool m_pool;
    uint32_t m_usage;
    std::vector<std::pair<Guid, PrivateData*>> m_private;
};

// Number of levels of a full chain down to 1 x 1.
uint32_t FullMipCount(uint32_t width, uint32_t height);

// The bytes every live texel store and buffer store of the process holds on the CPU side (what a
// memory figure attributes to images and buffers).
size_t LiveTexelBytes();
size_t LiveBufferBytes();

} // namespace gfx
