// A surface: one level of a texture (sharing the texture's reference count) or a standalone image
// such as a back buffer, render target, depth buffer or system-memory surface.
#pragma once

#include "Platform/Gfx/Resource.h"

#include <memory>

namespace gfx {

class BaseTexture;

class Surface : public Resource {
public:
    // A standalone surface; depth formats get no CPU bytes.
    static Result CreateStandalone(uint32_t width, uint32_t height, Format format, uint32_t usage, Pool pool,
                                   std::shared_ptr<ResourceHub> hub, Surface** out);

    // A level surface counts on its texture: the texture lives while either is referenced.
    uint32_t AddRef() override;
    uint32_t Release() override;

    Result GetDesc(SurfaceDesc* out) const;
    Result LockRect(LockedRect* out, const Rect* rect, uint32_t flags);
    Result UnlockRect();
    // The texture this surface is a level (or face level) of, or null; no reference is added.
    BaseTexture* GetContainer() const { return m_container; }

    uint32_t Width() const { return m_store->Level(m_level).width; }
    uint32_t Height() const { return m_store->Level(m_level).height; }
    Format GetFormat() const { return m_store->GetFormat(); }
    TexelStore& Store() const { return *m_store; }
    uint32_t LevelIndex() const { return m_level; }

private:
    friend class CubeTexture;
    friend class Texture;
    Surface(BaseTexture* container, TexelStore* store, uint32_t level, Pool pool, uint32_t usage);
    Surface(std::unique_ptr<TexelStore> own, Pool pool, uint32_t usage);
    ~Surface() override;

    BaseTexture* m_container = nullptr;
    std::unique_ptr<TexelStore> m_own;
    TexelStore* m_store = nullptr;
    uint32_t m_level = 0;
};

} // namespace gfx
