// Cube and volume textures.
#include "Platform/Gfx/CubeTexture.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"

#include <algorithm>
#include <new>

namespace gfx {

// Makes cube and volume textures whose texels live in ordinary memory, with a hub told about CPU
// writes and about device names to dispose of. Both Create methods check the size and format,
// settle the level count and fill the object before handing it out. A cube gives each face its own
// store and wraps every level of it in a surface. A volume keeps its levels itself and records
// each lock, so that unlocking after a write marks the device mirror as out of date. A full chain
// counts the halvings of the longest side: 16 x 4 x 40 gives 40, 20, 10, 5, 2, 1, so 6 levels.
uint32_t FullVolumeMipCount(uint32_t width, uint32_t height, uint32_t depth) {
    uint32_t size = std::max({width, height, depth}), count = 1;
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

CubeTexture::CubeTexture(Pool pool, uint32_t usage) : BaseTexture(ResourceType::CubeTexture, pool, usage) {}

// The surfaces hold raw pointers to the face stores. They are deleted in the body, before the
// member destructors free those stores.
CubeTexture::~CubeTexture() {
    for (Surface* s : m_surfaces) {
        delete s;
    }
    if (m_hub) {
        m_hub->DisposeTextureName(gpuName);
    }
}

Result CubeTexture::Create(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                           std::shared_ptr<ResourceHub> hub, CubeTexture** out, uint32_t maxSize) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (edge == 0 || edge > maxSize || !IsColorFormat(format)) {
        return kInvalidCall;
    }
    uint32_t full = FullMipCount(edge, edge);
    // AutoGenMipMap overrides the caller's level count, so even a request for 1 level yields the
    // full chain.
    if (levels == 0 || (usage & usage::AutoGenMipMap) != 0) {
        levels = full;
    }
    if (levels > full) {
        return kInvalidCall;
    }
    auto* cube = new (std::nothrow) CubeTexture(pool, usage);
    if (cube == nullptr) {
        return kOutOfMemory;
    }
    cube->m_hub = hub;
    for (uint32_t f = 0; f < kCubeFaces; ++f) {
        // The faces' own stores are plain memory: the cube's mirror is one device object.
        cube->m_faces[f] = std::make_unique<TexelStore>(format, edge, edge, levels, nullptr);
        // Surfaces are appended face by face, then level by level. GetLevelDesc and
        // GetCubeMapSurface index the vector by that order.
        for (uint32_t l = 0; l < levels; ++l) {
            cube->m_surfaces.push_back(new Surface(cube, cube->m_faces[f].get(), l, pool, usage));
        }
    }
    *out = cube;
    return kOk;
}

// Indexes the surfaces by level alone, which lands on face 0. That answers for every face, as all
// six are created with the same edge, format and level count.
Result CubeTexture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const {
    if (level >= GetLevelCount()) {
        return kInvalidCall;
    }
    return m_surfaces[level]->GetDesc(out);
}

// The surface belongs to the cube and is deleted with it, so the reference goes to the cube to
// keep the pointer valid. With 4 levels, face 2 level 1 is entry 2 * 4 + 1 = 9.
Result CubeTexture::GetCubeMapSurface(CubeFace face, uint32_t level, Surface** out) {
    auto f = static_cast<uint32_t>(face);
    if (out == nullptr || f >= kCubeFaces || level >= GetLevelCount()) {
        return kInvalidCall;
    }
    *out = m_surfaces[f * GetLevelCount() + level];
    AddRef();
    return kOk;
}

Result CubeTexture::LockRect(CubeFace face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
    auto f = static_cast<uint32_t>(face);
    if (f >= kCubeFaces) {
        return kInvalidCall;
    }
    // The hub hears of a write before the store hands out its memory. Read-only locks skip this
    // call.
    if (m_hub && (flags & lock::ReadOnly) == 0) {
        m_hub->BeforeCpuWrite(*m_faces[f]);
    }
    return m_faces[f]->Lock(level, out, rect, flags);
}

Result CubeTexture::UnlockRect(CubeFace face, uint32_t level) {
    auto f = static_cast<uint32_t>(face);
    if (f >= kCubeFaces) {
        return kInvalidCall;
    }
    return m_faces[f]->Unlock(level);
}

VolumeTexture::VolumeTexture(Format format, Pool pool, uint32_t usage, std::shared_ptr<ResourceHub> hub)
    : BaseTexture(ResourceType::VolumeTexture, pool, usage), m_format(format), m_hub(std::move(hub)) {}

VolumeTexture::~VolumeTexture() {
    if (m_hub) {
        m_hub->DisposeTextureName(gpuName);
    }
}

Result VolumeTexture::Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                             Format format, Pool pool, std::shared_ptr<ResourceHub> hub, VolumeTexture** out,
                             uint32_t maxSize) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (width == 0 || height == 0 || depth == 0 || width > maxSize || height > maxSize || depth > maxSize ||
        !IsColorFormat(format)) {
        return kInvalidCall;
    }
    uint32_t full = FullVolumeMipCount(width, height, depth);
    // Unlike the cube, a volume takes the full chain only when asked for 0 levels; the usage flags
    // do not change the count.
    if (levels == 0) {
        levels = full;
    }
    if (levels > full) {
        return kInvalidCall;
    }
    auto* volume = new (std::nothrow) VolumeTexture(format, pool, usage, std::move(hub));
    if (volume == nullptr) {
        return kOutOfMemory;
    }
    uint32_t bpp = BytesPerPixel(format);
    for (uint32_t i = 0; i < levels; ++i) {
        Level l;
        // Each side halves on its own and stops at 1, so level 3 of 16 x 4 x 40 is 2 x 1 x 5.
        l.width = std::max(1u, width >> i);
        l.height = std::max(1u, height >> i);
        l.depth = std::max(1u, depth >> i);
        l.rowPitch = l.width * bpp;
        l.slicePitch = l.rowPitch * l.height;
        l.bytes.assign(static_cast<size_t>(l.slicePitch) * l.depth, 0);
        volume->m_levels.push_back(std::move(l));
    }
    // One lock state per level: 0 is unlocked, 1 locked for reading, 2 locked for writing.
    volume->m_locked.assign(levels, 0);
    *out = volume;
    return kOk;
}

Result VolumeTexture::GetLevelDesc(uint32_t level, VolumeDesc* out) const {
    if (out == nullptr || level >= m_levels.size()) {
        return kInvalidCall;
    }
    const Level& l = m_levels[level];
    out->format = m_format;
    out->usage = GetUsage();
    out->pool = GetPool();
    out->width = l.width;
    out->height = l.height;
    out->depth = l.depth;
    return kOk;
}

Result VolumeTexture::LockBox(uint32_t level, LockedBox* out, const Box* box, uint32_t flags) {
    if (out == nullptr || level >= m_levels.size() || m_locked[level]) {
        return kInvalidCall;
    }
    if (m_hub && (flags & lock::ReadOnly) == 0) {
        m_hub->FlushPending();
    }
    // The box's right, bottom and back are exclusive, so they may equal the level's size. An empty
    // or inverted box is refused before the lock state changes, leaving the level unlocked.
    Level& l = m_levels[level];
    Box b{0, 0, l.width, l.height, 0, l.depth};
    if (box != nullptr) {
        b = *box;
        if (b.left >= b.right || b.top >= b.bottom || b.front >= b.back || b.right > l.width || b.bottom > l.height ||
            b.back > l.depth) {
            return kInvalidCall;
        }
    }
    m_locked[level] = (flags & lock::ReadOnly) != 0 ? 1 : 2;
    out->rowPitch = static_cast<int32_t>(l.rowPitch);
    out->slicePitch = static_cast<int32_t>(l.slicePitch);
    // Whole slices, then rows, then texels are skipped. In a 16 x 4 level of 4-byte texels (row
    // pitch 64, slice pitch 256), front 3, top 1, left 2 gives 768 + 64 + 8 = 840.
    out->bits = l.bytes.data() + static_cast<size_t>(b.front) * l.slicePitch + static_cast<size_t>(b.top) * l.rowPitch +
                static_cast<size_t>(b.left) * BytesPerPixel(m_format);
    return kOk;
}

Result VolumeTexture::UnlockBox(uint32_t level) {
    if (level >= m_levels.size() || !m_locked[level]) {
        return kInvalidCall;
    }
    // The mirror is marked out of date when the write ends, as the caller may change bytes until
    // then. A read-only lock leaves the flag as it was.
    if (m_locked[level] == 2) {
        cpuDirty = true;
    }
    m_locked[level] = 0;
    return kOk;
}

} // namespace gfx
