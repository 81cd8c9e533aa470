// Textures and their levels.
#include "Platform/Gfx/Texture.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"

#include <new>

namespace gfx {

// Holds one texel store for a whole chain of levels and one surface per level that points into it.
// The surfaces are made once, in the constructor, and pass their reference counting back to the
// texture, so they last as long as it does. Locks go straight to the store by level number,
// descriptions through the level's surface.
Texture::Texture(std::unique_ptr<TexelStore> store, Pool pool, uint32_t usage)
    : BaseTexture(ResourceType::Texture, pool, usage), m_store(std::move(store)) {
    for (uint32_t i = 0; i < m_store->LevelCount(); ++i) {
        m_levels.push_back(new Surface(this, m_store.get(), i, pool, usage));
    }
}

// The surfaces are deleted directly, because their Release would count on the texture that is
// being destroyed.
Texture::~Texture() {
    for (Surface* s : m_levels) {
        delete s;
    }
}

Result Texture::Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       std::shared_ptr<ResourceHub> hub, Texture** out, uint32_t maxSize) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (width == 0 || height == 0 || width > maxSize || height > maxSize || !IsColorFormat(format)) {
        return kInvalidCall;
    }
    uint32_t full = FullMipCount(width, height);
    // Automatic generation overrides the asked count with the full chain.
    if (levels == 0 || (usage & usage::AutoGenMipMap) != 0) {
        levels = full;
    }
    if (levels > full) {
        return kInvalidCall;
    }
    if ((usage & usage::RenderTarget) != 0 && pool != Pool::Default) {
        return kInvalidCall;
    }
    auto store = std::make_unique<TexelStore>(format, width, height, levels, std::move(hub), CpuCopyFor(usage, pool));
    *out = new (std::nothrow) Texture(std::move(store), pool, usage);
    return *out != nullptr ? kOk : kOutOfMemory;
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const {
    if (level >= m_levels.size()) {
        return kInvalidCall;
    }
    return m_levels[level]->GetDesc(out);
}

Result Texture::GetSurfaceLevel(uint32_t level, Surface** out) {
    if (out == nullptr || level >= m_levels.size()) {
        return kInvalidCall;
    }
    *out = m_levels[level];
    // The reference is taken on the texture, which is also where the surface's Release gives it
    // back.
    AddRef();
    return kOk;
}

Result Texture::LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
    return m_store->Lock(level, out, rect, flags);
}

Result Texture::UnlockRect(uint32_t level) {
    return m_store->Unlock(level);
}

} // namespace gfx
