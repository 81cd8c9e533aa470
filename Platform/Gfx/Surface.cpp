// Surfaces: texture levels and standalone images.
#include "Platform/Gfx/Surface.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Texture.h"

#include <new>

namespace gfx {

// Gives one image level a size, a format and lock access, in two shapes picked by the constructor:
// a view that borrows a texture's store and forwards its reference count to that texture, or a
// standalone image that owns a store of one level. Describing, locking and unlocking run the same
// way for both, through the store pointer and the level index.
Surface::Surface(BaseTexture* container, TexelStore* store, uint32_t level, Pool pool, uint32_t usage)
    : Resource(ResourceType::Surface, pool, usage), m_container(container), m_store(store), m_level(level) {}

// m_store reads m_own after the move, which works because m_own is declared first. The container
// stays null, so the count is the surface's own.
Surface::Surface(std::unique_ptr<TexelStore> own, Pool pool, uint32_t usage)
    : Resource(ResourceType::Surface, pool, usage), m_own(std::move(own)), m_store(m_own.get()) {}

Surface::~Surface() = default;

Result Surface::CreateStandalone(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool,
                                 std::shared_ptr<ResourceHub> hub, Surface** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        (!IsColorFormat(format) && !IsDepthFormat(format))) {
        return kInvalidCall;
    }
    // A standalone surface other than a render target is an image for the CPU (an off-screen plain
    // surface): it keeps its copy.
    const CpuCopy copy = (usage & usage::RenderTarget) != 0 ? CpuCopy::WhenRead : CpuCopy::Kept;
    auto store = std::make_unique<TexelStore>(format, width, height, 1, std::move(hub), copy);
    *out = new (std::nothrow) Surface(std::move(store), pool, usage);
    return *out != nullptr ? kOk : kOutOfMemory;
}

uint32_t Surface::AddRef() {
    return m_container != nullptr ? m_container->AddRef() : Resource::AddRef();
}

// When the count of a level's texture runs out, the texture's destructor deletes this surface too,
// so the pointer is dead after the last release.
uint32_t Surface::Release() {
    return m_container != nullptr ? m_container->Release() : Resource::Release();
}

Result Surface::GetDesc(SurfaceDesc* out) const {
    if (out == nullptr) {
        return kInvalidCall;
    }
    out->format = GetFormat();
    out->type = ResourceType::Surface;
    out->usage = GetUsage();
    out->pool = GetPool();
    out->width = Width();
    out->height = Height();
    return kOk;
}

Result Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t flags) {
    return m_store->Lock(m_level, out, rect, flags);
}

Result Surface::UnlockRect() {
    return m_store->Unlock(m_level);
}

} // namespace gfx
