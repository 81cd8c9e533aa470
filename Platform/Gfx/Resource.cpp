// The CPU copy of an image and its locking.
#include "Platform/Gfx/Resource.h"

#include "Platform/Gfx/PixelFormat.h"

#include <algorithm>
#include <utility>

namespace gfx {

namespace {
std::atomic<size_t> g_liveTexelBytes{0};
std::atomic<size_t> g_liveBufferBytes{0};
} // namespace

size_t LiveTexelBytes() {
    return g_liveTexelBytes.load(std::memory_order_relaxed);
}

size_t LiveBufferBytes() {
    return g_liveBufferBytes.load(std::memory_order_relaxed);
}

uint32_t FullMipCount(uint32_t width, uint32_t height) {
    uint32_t size = std::max(width, height), count = 1;
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

CpuCopy CpuCopyFor(uint32_t usage, Pool pool) {
    if ((usage & usage::RenderTarget) != 0) {
        return CpuCopy::WhenRead;
    }
    // Scratch and system-memory images live on the CPU; a dynamic image is written again and again.
    if ((pool == Pool::Managed || pool == Pool::Default) && (usage & usage::Dynamic) == 0) {
        return CpuCopy::UntilUploaded;
    }
    return CpuCopy::Kept;
}

TexelStore::TexelStore(Format format, uint32_t width, uint32_t height, uint32_t levels,
                       std::shared_ptr<ResourceHub> hub, CpuCopy copy)
    : m_format(format), m_hub(std::move(hub)), m_cpuCopy(copy) {
    uint32_t bpp = IsColorFormat(format) ? BytesPerPixel(format) : 0;
    m_levels.resize(levels);
    for (uint32_t i = 0; i < levels; ++i) {
        TexelLevel& l = m_levels[i];
        l.width = std::max(1u, width >> i);
        l.height = std::max(1u, height >> i);
        l.pitch = l.width * bpp;
    }
    m_locked.assign(levels, 0);
    m_lockFlags.assign(levels, 0);
    // A render target's first picture is the device's; the others start as zeroed memory.
    if (copy != CpuCopy::WhenRead) {
        MakeCpuCopy();
    }
}

TexelStore::~TexelStore() {
    if (m_hub) {
        m_hub->Dispose(*this);
    }
    LetCpuCopyGoNow();
}

void TexelStore::MakeCpuCopy() {
    if (m_cpuHeld) {
        return;
    }
    size_t total = 0;
    for (TexelLevel& l : m_levels) {
        l.bytes.assign(static_cast<size_t>(l.pitch) * l.height, 0);
        total += l.bytes.size();
    }
    g_liveTexelBytes.fetch_add(total, std::memory_order_relaxed);
    m_cpuHeld = true;
}

void TexelStore::LetCpuCopyGo() {
    if (!m_cpuHeld || m_cpuCopy == CpuCopy::Kept || cpuDirty || gpuName == 0 ||
        std::find(m_locked.begin(), m_locked.end(), 1) != m_locked.end()) {
        return;
    }
    LetCpuCopyGoNow();
}

void TexelStore::LetCpuCopyGoNow() {
    if (!m_cpuHeld) {
        return;
    }
    size_t total = 0;
    for (TexelLevel& l : m_levels) {
        total += l.bytes.size();
        std::vector<uint8_t>().swap(l.bytes);
    }
    g_liveTexelBytes.fetch_sub(total, std::memory_order_relaxed);
    m_cpuHeld = false;
}

Result TexelStore::Lock(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    if (level >= m_levels.size() || m_locked[level] || !IsColorFormat(m_format)) {
        return kInvalidCall;
    }
    TexelLevel& l = m_levels[level];
    Rect r{0, 0, static_cast<int32_t>(l.width), static_cast<int32_t>(l.height)};
    if (rect != nullptr) {
        r = *rect;
        if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
            r.right > static_cast<int32_t>(l.width) || r.bottom > static_cast<int32_t>(l.height)) {
            return kInvalidCall;
        }
    }
    if (m_hub) {
        // Drawing still to come is carried out first: it may use (and let go of) this very copy.
        if ((flags & lock::ReadOnly) == 0) {
            m_hub->BeforeCpuWrite(*this);
        }
        // A copy that went is read back whole, discarded or not: the other levels and the rest of
        // the level keep what they held.
        if ((flags & lock::Discard) == 0 || !m_cpuHeld) {
            m_hub->BeforeCpuRead(*this);
        }
    }
    if (!m_cpuHeld) {
        // Nothing to read back (never uploaded, or no device to ask): the zeroed image it started as.
        MakeCpuCopy();
    }
    if (m_cpuCopy == CpuCopy::UntilUploaded && gpuName != 0) {
        // Locked again after its upload: an image the CPU goes back to keeps its copy.
        m_cpuCopy = CpuCopy::Kept;
    }
    m_locked[level] = 1;
    m_lockFlags[level] = flags;
    out->pitch = static_cast<int32_t>(l.pitch);
    out->bits =
        l.bytes.data() + static_cast<size_t>(r.top) * l.pitch + static_cast<size_t>(r.left) * BytesPerPixel(m_format);
    return kOk;
}

Result TexelStore::Unlock(uint32_t level) {
    if (level >= m_levels.size() || !m_locked[level]) {
        return kInvalidCall;
    }
    m_locked[level] = 0;
    if ((m_lockFlags[level] & lock::ReadOnly) == 0) {
        // Whatever the device drew is now in the CPU copy (read before the lock), which is the newer one.
        gpuNewer = false;
        cpuDirty = true;
    }
    return kOk;
}

} // namespace gfx

namespace gfx {

BufferStore::BufferStore(uint32_t length, std::shared_ptr<ResourceHub> hub)
    : m_bytes(length, 0), m_hub(std::move(hub)) {
    g_liveBufferBytes.fetch_add(m_bytes.size(), std::memory_order_relaxed);
}

BufferStore::~BufferStore() {
    if (m_hub) {
        m_hub->Dispose(*this);
    }
    g_liveBufferBytes.fetch_sub(m_bytes.size(), std::memory_order_relaxed);
}

Result BufferStore::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    uint32_t length = Length();
    if (m_locked || offset > length || (size != 0 && size > length - offset)) {
        return kInvalidCall;
    }
    if (size == 0) {
        size = length - offset;
    }
    // Drawing still to come may read what the caller is about to change, unless the caller
    // promises to leave the bytes in use alone.
    if (m_hub && (flags & lock::ReadOnly) == 0 && (flags & lock::NoOverwrite) == 0) {
        m_hub->BeforeCpuWrite(*this);
    }
    m_locked = true;
    m_lockBegin = offset;
    m_lockEnd = offset + size;
    m_lockFlags = flags;
    *out = m_bytes.data() + offset;
    return kOk;
}

Result BufferStore::Unlock() {
    if (!m_locked) {
        return kInvalidCall;
    }
    m_locked = false;
    if ((m_lockFlags & lock::ReadOnly) == 0 && m_lockEnd > m_lockBegin) {
        if (dirtyEnd <= dirtyBegin) {
            dirtyBegin = m_lockBegin;
            dirtyEnd = m_lockEnd;
        } else {
            dirtyBegin = std::min(dirtyBegin, m_lockBegin);
            dirtyEnd = std::max(dirtyEnd, m_lockEnd);
        }
        ++m_version;
    }
    return kOk;
}

Resource::~Resource() {
    ReleasePrivateData();
}

void Resource::ReleasePrivateData() {
    std::vector<std::pair<Guid, PrivateData*>> attached;
    attached.swap(m_private);
    for (auto& [id, object] : attached) {
        object->Release();
    }
}

Result Resource::SetPrivateData(const Guid& id, PrivateData* object) {
    auto it = std::find_if(m_private.begin(), m_private.end(), [&](const auto& p) { return p.first == id; });
    if (object == nullptr) {
        return it == m_private.end() ? kInvalidCall : FreePrivateData(id);
    }
    object->AddRef();
    if (it != m_private.end()) {
        PrivateData* old = std::exchange(it->second, object);
        old->Release();
    } else {
        m_private.emplace_back(id, object);
    }
    return kOk;
}

Result Resource::GetPrivateData(const Guid& id, PrivateData** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    for (auto& [key, object] : m_private) {
        if (key == id) {
            object->AddRef();
            *out = object;
            return kOk;
        }
    }
    return kNotFound;
}

Result Resource::FreePrivateData(const Guid& id) {
    auto it = std::find_if(m_private.begin(), m_private.end(), [&](const auto& p) { return p.first == id; });
    if (it == m_private.end()) {
        return kNotFound;
    }
    PrivateData* object = it->second;
    m_private.erase(it);
    object->Release();
    return kOk;
}

} // namespace gfx
