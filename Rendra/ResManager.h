// The interface of the process-wide resource cache through which the library's nodes get their
// textures, and the one place that holds the cache for the whole process. Scenes keep a reference
// to it; nodes ask it for textures by folder and file.
#pragma once

#include "Rendra/InterfaceIds.h"
#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Texture.h"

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

protected:
    ~IResManager() = default;
};

namespace rendra {

// The process-wide manager, or null; no reference is added.
RENDRA_API IResManager* GlobalResourceManager();
// Makes a manager the process-wide one: it takes a reference to the new one and releases the old
// one's (null clears it).
RENDRA_API void SetGlobalResourceManager(IResManager* manager);
// What a new scene holds on to: the process-wide manager with a reference added for the caller,
// or null while there is none.
IResManager* AcquireGlobalResourceManager();

} // namespace rendra
