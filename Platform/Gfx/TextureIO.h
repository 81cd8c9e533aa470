// Textures and surfaces from image files and back, in the shape the scene and window libraries call:
// sizes taken from the file (rounded up to a power of two unless asked not to), mip levels made or
// taken from the file, a format of the file's or the caller's choosing, source and destination
// rectangles, scaling filters and a colour key. Paths may use backslashes and any letter case.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/ImageCodec.h"

#include <string_view>
#include <vector>

namespace gfx {

class CubeTexture;
class Device;
class Surface;
class Texture;
class VolumeTexture;

// Size and level arguments: the file's size rounded up to a power of two (levels: the full chain),
// the file's exact size, or what the file holds.
constexpr uint32_t kDefault = 0xFFFFFFFFu;
constexpr uint32_t kDefaultNonPow2 = 0xFFFFFFFEu;
constexpr uint32_t kFromFile = 0xFFFFFFFDu;

// Filter arguments; kDefault is Triangle for images and Box for mip levels. Flags above the low
// byte (dithering, mirroring) are accepted and ignored.
namespace imagefilter {
enum : uint32_t { None = 1, Point = 2, Linear = 3, Triangle = 4, Box = 5, KindMask = 0xFF, Dither = 0x80000 };
}

Result GetImageInfoFromFile(std::string_view path, ImageInfo* out);
Result GetImageInfoFromFileInMemory(const void* data, size_t size, ImageInfo* out);

// Every argument at its default: sizes rounded to powers of two, full chain, the file's format,
// managed pool.
Result CreateTextureFromFile(Device* device, std::string_view path, Texture** out);
Result CreateTextureFromFileInMemory(Device* device, const void* data, size_t size, Texture** out);
// colorKey: texels of exactly this ARGB value become transparent black (0 turns the key off).
Result CreateTextureFromFileEx(Device* device, std::string_view path, uint32_t width, uint32_t height,
                               uint32_t mipLevels, uint32_t usage, Format format, Pool pool, uint32_t filter,
                               uint32_t mipFilter, uint32_t colorKey, ImageInfo* srcInfo, Texture** out);
Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, uint32_t width, uint32_t height,
                                       uint32_t mipLevels, uint32_t usage, Format format, Pool pool, uint32_t filter,
                                       uint32_t mipFilter, uint32_t colorKey, ImageInfo* srcInfo, Texture** out);
// A texture whose arguments are first made acceptable: default sizes become 256, an unknown format
// A8R8G8B8, default levels the full chain.
Result CreateTextureChecked(Device* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                            Format format, Pool pool, Texture** out);

// The images a program carries inside itself, by name: what it hands to the functions that load
// "module resources".
struct ModuleResource {
    const char* name;
    const void* data;
    size_t size;
};
struct ModuleResources {
    const ModuleResource* entries = nullptr;
    size_t count = 0;
    // The resource of a name (matched without regard to case), or null.
    const ModuleResource* Find(std::string_view name) const;
};
// A texture from a program's own image of that name, as CreateTextureFromFileInMemory makes it;
// kNotFound when the program carries no such image.
Result CreateTextureFromResource(Device* device, const ModuleResources* module, std::string_view name, Texture** out);

// A volume texture (A8R8G8B8) from a DDS volume file with the levels it holds, or from any other
// image as a volume one slice deep with one level; a cube texture (A8R8G8B8) from a DDS cube map.
Result CreateVolumeTextureFromFile(Device* device, std::string_view path, VolumeTexture** out);
Result CreateCubeTextureFromFile(Device* device, std::string_view path, CubeTexture** out);

// Loads the source rectangle of an image (null: all of it) into the destination rectangle of a
// surface (null: all of it), scaled with the filter; with filter None a size mismatch copies the
// overlap and leaves the rest transparent black.
Result LoadSurfaceFromFile(Surface* dest, const Rect* destRect, std::string_view path, const Rect* srcRect,
                           uint32_t filter, uint32_t colorKey, ImageInfo* srcInfo);
Result LoadSurfaceFromFileInMemory(Surface* dest, const Rect* destRect, const void* data, size_t size,
                                   const Rect* srcRect, uint32_t filter, uint32_t colorKey, ImageInfo* srcInfo);
Result LoadSurfaceFromSurface(Surface* dest, const Rect* destRect, Surface* src, const Rect* srcRect, uint32_t filter,
                              uint32_t colorKey);
// Texels laid out in a format in the caller's memory, rows pitch bytes apart.
Result LoadSurfaceFromMemory(Surface* dest, const Rect* destRect, const void* bits, Format format, uint32_t pitch,
                             const Rect* srcRect, uint32_t filter, uint32_t colorKey);

// Writes a surface (or a rectangle of it) or a texture's top level; alpha is kept when the format has
// it. DDS keeps the texture's format and all its levels. Files are written whole or not at all.
Result SaveSurfaceToFile(std::string_view path, ImageFileFormat format, Surface* surface, const Rect* srcRect);
Result SaveSurfaceToFileInMemory(std::vector<uint8_t>* out, ImageFileFormat format, Surface* surface,
                                 const Rect* srcRect);
Result SaveTextureToFile(std::string_view path, ImageFileFormat format, Texture* texture);
Result SaveTextureToFileInMemory(std::vector<uint8_t>* out, ImageFileFormat format, Texture* texture);

// Rebuilds every level below srcLevel from the one above it (filter kDefault: Box).
Result FilterTexture(Texture* texture, uint32_t srcLevel, uint32_t filter);

// Reads and writes whole files through the game's path resolution; writing goes to a temporary file
// renamed over the target once complete.
Result ReadFileBytes(std::string_view path, std::vector<uint8_t>* out);
Result WriteFileBytes(std::string_view path, const std::vector<uint8_t>& bytes);

} // namespace gfx
