// The interface of the process-wide resource cache through which the library and its hosts get
// device resources made from files (textures, surfaces, volume textures, textures the program
// carries, effects, meshes, frame hierarchies and their animations), and the one place that holds
// the cache for the whole process. Scenes keep a reference to it. The operations keep their slots:
// new ones are only ever appended.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/AnimationController.h"
#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Effect.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureIO.h"

struct D3DXFRAME_EX;
class IAnimationCollection;

class RENDRA_API IResManager : public ICoreUnknown {
public:
    // QueryInterface, AddRef and Release come from ICoreUnknown.
    // Device reset: device resources are made again from the files they came from.
    virtual gfx::Result RestoreDeviceObjects(gfx::Device* device) = 0;
    // Device loss: device resources are released.
    virtual gfx::Result InvalidateDeviceObjects(gfx::Device* device) = 0;
    // Size and kind of an image file, tried with the alternate extension when the file is missing.
    virtual gfx::Result GetImageInfo(gfx::ImageInfo* out, const char* folder, const char* file,
                                     const char* alternateExtension) = 0;
    // Enters a texture the caller made under a folder and file, so later lookups find it.
    virtual gfx::Result AddTexture(gfx::Device* device, const char* folder, const char* file,
                                   const char* alternateExtension, gfx::Texture* texture) = 0;
    // The cached texture of a folder and file, loaded on a miss when load is nonzero (with the
    // alternate extension when the file is missing); one reference for the caller, or null.
    virtual gfx::Texture* GetTexture(gfx::Device* device, const char* folder, const char* file,
                                     const char* alternateExtension, int load) = 0;
    // A system-memory surface of the size and format holding the image at the path (as given).
    virtual gfx::Surface* GetSurface(gfx::Device* device, const char* path, uint32_t width, uint32_t height,
                                     gfx::Format format, int load) = 0;
    virtual gfx::VolumeTexture* GetVolumeTexture(gfx::Device* device, const char* folder, const char* file,
                                                 const char* alternateExtension, int load) = 0;
    // A texture from an image the program carries.
    virtual gfx::Texture* GetTextureFromResource(gfx::Device* device, const gfx::ModuleResources* module,
                                                 const char* name, int load) = 0;
    // The shared effect of a file, its parameters given the textures their annotations name.
    virtual gfx::Effect* GetEffect(gfx::Device* device, const char* folder, const char* file, int load) = 0;
    // A new effect of the caller's own on every call.
    virtual gfx::Effect* GetEffectInstance(gfx::Device* device, const char* folder, const char* file) = 0;
    virtual gfx::Mesh* GetMesh(gfx::Device* device, const char* folder, const char* file, int load,
                               uint32_t* materialCount) = 0;
    // The cached hierarchy (the same frames for every caller, no reference: clone to change it).
    // Each frame's saved matrix holds its transformation as loaded, the rest pose that animating the
    // shared frames leaves alone.
    virtual D3DXFRAME_EX* GetFrameHierarchy(gfx::Device* device, const char* folder, const char* file,
                                            const char* textureFolder, const char* alternateExtension, int load) = 0;
    virtual gfx::Result CloneAnimationController(gfx::AnimationController** out, const char* folder,
                                                 const char* file) = 0;
    virtual gfx::Result GetAnimationCollection(IAnimationCollection** out, const char* folder, const char* file) = 0;

protected:
    ~IResManager() = default;
};

namespace rendra {

// The process-wide manager, or null; no reference is added.
RENDRA_API IResManager* GlobalResourceManager();
// Makes a manager the process-wide one: it takes a reference to the new one and releases the old
// one's (null clears it).
RENDRA_API void SetGlobalResourceManager(IResManager* manager);
// The process-wide manager with a reference added for the caller, or null while there is none.
IResManager* AcquireGlobalResourceManager();

} // namespace rendra
