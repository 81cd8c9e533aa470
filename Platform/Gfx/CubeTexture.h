// Cube and volume textures: six square faces, or a stack of slices, each with a chain of levels,
// kept in memory and mirrored on the device when a shader program reads them.
#pragma once

#include "Platform/Gfx/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace gfx {

class CubeTexture : public BaseTexture {
public:
    // Levels 0 makes the full chain. kInvalidCall for an edge outside 1..maxSize or a format that
    // cannot be stored.
    static Result Create(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         std::shared_ptr<ResourceHub> hub, CubeTexture** out, uint32_t maxSize = 16384);

    uint32_t GetLevelCount() const override { return m_faces[0]->LevelCount(); }
    Format GetFormat() const override { return m_faces[0]->GetFormat(); }
    ResourceHub* OwnerHub() const override { return m_hub.get(); }
    uint32_t Edge() const { return m_faces[0]->Level(0).width; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* out) const;
    // The surface of one face's level, with a reference added (to the cube).
    Result GetCubeMapSurface(CubeFace face, uint32_t level, Surface** out);
    Result LockRect(CubeFace face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags);
    Result UnlockRect(CubeFace face, uint32_t level);
    TexelStore& FaceStore(uint32_t face) const { return *m_faces[face]; }

    // The device mirror: made when first read, refreshed when a face changed.
    uint32_t gpuName = 0;

private:
    CubeTexture(Pool pool, uint32_t usage);
    ~CubeTexture() override;

    std::array<std::unique_ptr<TexelStore>, kCubeFaces> m_faces;
    std::vector<Surface*> m_surfaces; // face * levels + level
    std::shared_ptr<ResourceHub> m_hub;
};

struct VolumeDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Volume;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0, height = 0, depth = 0;
};

class VolumeTexture : public BaseTexture {
public:
    // Levels 0 makes the full chain (down to 1 x 1 x 1). kInvalidCall for a size outside
    // 1..maxSize (each side) or a format that cannot be stored.
    static Result Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                         Format format, Pool pool, std::shared_ptr<ResourceHub> hub, VolumeTexture** out,
                         uint32_t maxSize = 2048);

    struct Level {
        uint32_t width = 0, height = 0, depth = 0, rowPitch = 0, slicePitch = 0;
        std::vector<uint8_t> bytes;
    };

    uint32_t GetLevelCount() const override { return static_cast<uint32_t>(m_levels.size()); }
    Format GetFormat() const override { return m_format; }
    ResourceHub* OwnerHub() const override { return m_hub.get(); }
    Result GetLevelDesc(uint32_t level, VolumeDesc* out) const;
    // A box of a level (null: all of it); locks do not nest.
    Result LockBox(uint32_t level, LockedBox* out, const Box* box, uint32_t flags);
    Result UnlockBox(uint32_t level);
    const Level& LevelData(uint32_t level) const { return m_levels[level]; }

    // The device mirror and whether the levels changed since it was made.
    uint32_t gpuName = 0;
    bool cpuDirty = true;

private:
    VolumeTexture(Format format, Pool pool, uint32_t usage, std::shared_ptr<ResourceHub> hub);
    ~VolumeTexture() override;

    Format m_format;
    std::vector<Level> m_levels;
    std::vector<uint8_t> m_locked;
    std::shared_ptr<ResourceHub> m_hub;
};

// Number of levels of a full chain of a volume down to 1 x 1 x 1.
uint32_t FullVolumeMipCount(uint32_t width, uint32_t height, uint32_t depth);

} // namespace gfx
