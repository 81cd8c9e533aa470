// A 2D texture with a chain of levels, each kept in memory so it can be locked, read and restored
// after a device reset; the device mirrors it when it is drawn with.
#pragma once

#include "Platform/Gfx/Resource.h"

#include <vector>

namespace gfx {

class Surface;

// What every kind of texture shares: levels and a texel format. 2D textures draw through the fixed
// pipeline's stages; every kind can be read by shader programs.
class BaseTexture : public Resource {
public:
    virtual uint32_t GetLevelCount() const = 0;
    virtual Format GetFormat() const = 0;
    // The device side the texture belongs to.
    virtual ResourceHub* OwnerHub() const = 0;

protected:
    using Resource::Resource;
};

class Texture : public BaseTexture {
public:
    // Levels 0 makes the full chain. kInvalidCall for sizes outside 1..maxSize, a format that cannot
    // be stored, or more levels than the chain has.
    static Result Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         std::shared_ptr<ResourceHub> hub, Texture** out, uint32_t maxSize = 16384);

    uint32_t GetLevelCount() const override { return m_store->LevelCount(); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* out) const;
    // The level's surface with a reference added.
    Result GetSurfaceLevel(uint32_t level, Surface** out);
    Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags);
    Result UnlockRect(uint32_t level);

    uint32_t Width() const { return m_store->Level(0).width; }
    uint32_t Height() const { return m_store->Level(0).height; }
    Format GetFormat() const override { return m_store->GetFormat(); }
    ResourceHub* OwnerHub() const override { return m_store->Hub(); }
    TexelStore& Store() const { return *m_store; }
    // The level's surface without a reference added.
    Surface* Level(uint32_t level) const { return m_levels[level]; }

private:
    Texture(std::unique_ptr<TexelStore> store, Pool pool, uint32_t usage);
    ~Texture() override;

    std::unique_ptr<TexelStore> m_store;
    std::vector<Surface*> m_levels;
};

} // namespace gfx
