// Loading textures and surfaces from image files, and saving them.
#include "Platform/Gfx/TextureIO.h"

#include "Platform/Gfx/CubeTexture.h"
#include "Platform/Gfx/DdsCodec.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageResample.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Resource.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace gfx {
namespace {

// Moves images between files, memory and textures, with 32-bit ARGB pixels as the common form in
// between. Loading decodes the bytes, applies the crop and colour key, resizes, and encodes into a
// locked level; saving runs the other way, except that a texture saved as DDS hands over its level
// bytes without conversion to ARGB. The file variants wrap reading or writing around the work done
// in memory. Loaded textures are handed out after their levels have been written, so a failed load
// gives the caller no half-filled one. Cube and volume files take a separate path that keeps the
// stored size and levels.
constexpr long kMaxFileBytes = 1L << 30;

// Powers of two come back unchanged, other sizes go up to the next: 256 stays 256, 300 becomes
// 512, and 0 gives 1.
uint32_t NextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// The resampler for a filter argument; none is set for a plain copy.
Result FilterKind(uint32_t filter, bool forMips, ResampleFilter* kind, bool* none) {
    uint32_t k = filter & imagefilter::KindMask;
    // The default is recognised by the whole argument, not by its masked bits. It depends on the
    // use, box for mip levels and triangle for resizing, though both end in the same box resampler
    // below.
    if (filter == kDefault) {
        k = forMips ? imagefilter::Box : imagefilter::Triangle;
    }
    *none = false;
    switch (k) {
    // A kind is set here too, so the caller never holds an unset value.
    case imagefilter::None:
        *none = true, *kind = ResampleFilter::Point;
        return kOk;
    case imagefilter::Point:
        *kind = ResampleFilter::Point;
        return kOk;
    case imagefilter::Linear:
        *kind = ResampleFilter::Linear;
        return kOk;
    case imagefilter::Triangle:
    case imagefilter::Box:
        *kind = ResampleFilter::Box;
        return kOk;
    default:
        return kInvalidCall;
    }
}

// Right and bottom are exclusive, so (0, 0, 4, 4) just fits a 4 x 4 image. Empty and inverted
// rectangles fail, which lets callers cast the differences to unsigned sizes.
bool RectInside(const Rect& r, uint32_t width, uint32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<int32_t>(width) && r.bottom <= static_cast<int32_t>(height);
}

// The rectangle must have passed RectInside for this image, as nothing is checked here.
ArgbImage Crop(const ArgbImage& src, const Rect& r) {
    ArgbImage out;
    out.width = static_cast<uint32_t>(r.right - r.left);
    out.height = static_cast<uint32_t>(r.bottom - r.top);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (uint32_t y = 0; y < out.height; ++y) {
        // In an image 8 pixels wide, a rectangle with left 2 and top 1 starts at pixel 1 * 8 + 2 =
        // 10.
        const uint32_t* s = src.pixels.data() + static_cast<size_t>(r.top + y) * src.width + r.left;
        std::copy(s, s + out.width, out.pixels.begin() + static_cast<size_t>(y) * out.width);
    }
    return out;
}

// A key of 0 switches the step off. The comparison covers all 32 bits, alpha included, so
// 0xFF000000 matches opaque black alone; a match becomes transparent black. Callers run this
// before resizing, since blended pixels would no longer equal the key.
void ApplyColorKey(ArgbImage& img, uint32_t key) {
    if (key == 0) {
        return;
    }
    for (uint32_t& p : img.pixels) {
        if (p == key) {
            p = 0;
        }
    }
}

// The image at a new size: scaled, or with filter None copied into the top-left corner.
ArgbImage Fit(const ArgbImage& src, uint32_t width, uint32_t height, ResampleFilter kind, bool none) {
    if (!none) {
        return Resample(src, width, height, kind);
    }
    ArgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    // The copy covers what both sizes share: a 4 x 4 image put into 8 x 2 fills four columns of
    // both rows, and the rest keeps the zeros assigned above.
    uint32_t w = std::min(width, src.width), h = std::min(height, src.height);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.pixels.data() + static_cast<size_t>(y) * src.width;
        std::copy(s, s + w, out.pixels.begin() + static_cast<size_t>(y) * width);
    }
    return out;
}

// The image must have exactly the size of the rectangle, or of the level when there is none: the
// loops follow the image's size and check nothing.
Result WriteLevel(Surface* dest, const Rect* rect, const ArgbImage& img) {
    bool whole =
        rect == nullptr || (rect->left == 0 && rect->top == 0 && rect->right == static_cast<int32_t>(dest->Width()) &&
                            rect->bottom == static_cast<int32_t>(dest->Height()));
    LockedRect locked;
    // Old texels may be dropped only when the whole level is replaced; a partial write must leave
    // those around the rectangle intact.
    uint32_t flags = whole ? static_cast<uint32_t>(lock::Discard) : 0u;
    Result r = dest->LockRect(&locked, rect, flags);
    if (Failed(r)) {
        return r;
    }
    for (uint32_t y = 0; y < img.height; ++y) {
        EncodeRow(dest->GetFormat(), img.pixels.data() + static_cast<size_t>(y) * img.width,
                  static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch, img.width);
    }
    return dest->UnlockRect();
}

Result ReadLevel(Surface* src, const Rect* rect, ArgbImage* out) {
    Rect all{0, 0, static_cast<int32_t>(src->Width()), static_cast<int32_t>(src->Height())};
    Rect r = rect != nullptr ? *rect : all;
    if (!RectInside(r, src->Width(), src->Height())) {
        return kInvalidCall;
    }
    LockedRect locked;
    // The lock is taken on the rectangle itself, so the rows below are read from the locked
    // pointer without adding the rectangle's offset.
    Result res = src->LockRect(&locked, &r, lock::ReadOnly);
    if (Failed(res)) {
        return res;
    }
    out->width = static_cast<uint32_t>(r.right - r.left);
    out->height = static_cast<uint32_t>(r.bottom - r.top);
    out->pixels.resize(static_cast<size_t>(out->width) * out->height);
    for (uint32_t y = 0; y < out->height; ++y) {
        DecodeRow(src->GetFormat(), static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                  out->pixels.data() + static_cast<size_t>(y) * out->width, out->width);
    }
    return src->UnlockRect();
}

// Puts an ARGB image (already cut to the source rectangle) into a rectangle of a surface.
Result LoadIntoSurface(Surface* dest, const Rect* destRect, const ArgbImage& src, uint32_t filter) {
    if (dest == nullptr) {
        return kInvalidCall;
    }
    Rect all{0, 0, static_cast<int32_t>(dest->Width()), static_cast<int32_t>(dest->Height())};
    Rect r = destRect != nullptr ? *destRect : all;
    // This has to come before the sizes are cast to unsigned further down, where an inverted
    // rectangle would turn into a huge image.
    if (!RectInside(r, dest->Width(), dest->Height())) {
        return kInvalidCall;
    }
    ResampleFilter kind;
    bool none;
    Result res = FilterKind(filter, false, &kind, &none);
    if (Failed(res)) {
        return res;
    }
    ArgbImage fitted =
        Fit(src, static_cast<uint32_t>(r.right - r.left), static_cast<uint32_t>(r.bottom - r.top), kind, none);
    return WriteLevel(dest, &r, fitted);
}

// A message is printed when the bytes cannot be decoded, but not when they cannot be read; the
// caller learns of that from the result alone.
Result DecodeFile(std::string_view path, DecodedImage* out) {
    std::vector<uint8_t> bytes;
    Result r = ReadFileBytes(path, &bytes);
    if (Failed(r)) {
        return r;
    }
    r = DecodeImage(bytes.data(), bytes.size(), out);
    if (Failed(r)) {
        os::DebugOutput("Image file '" + std::string(path) + "' could not be decoded\n");
    }
    return r;
}

Result LoadDecodedIntoSurface(Surface* dest, const Rect* destRect, DecodedImage& img, const Rect* srcRect,
                              uint32_t filter, uint32_t colorKey, ImageInfo* srcInfo) {
    // The info is copied before cropping, so it describes the image as stored, and it is filled in
    // even when the source rectangle is then refused.
    if (srcInfo != nullptr) {
        *srcInfo = img.info;
    }
    ArgbImage& top = img.levels[0];
    if (srcRect != nullptr) {
        if (!RectInside(*srcRect, top.width, top.height)) {
            return kInvalidCall;
        }
        // The decoded image is replaced in place. Cropping comes before the colour key, so that
        // only the pixels that are kept get compared.
        top = Crop(top, *srcRect);
    }
    ApplyColorKey(top, colorKey);
    return LoadIntoSurface(dest, destRect, top, filter);
}

Result CreateFromDecoded(Device* device, DecodedImage& img, uint32_t width, uint32_t height, uint32_t mipLevels,
                         uint32_t usage, Format format, Pool pool, uint32_t filter, uint32_t mipFilter,
                         uint32_t colorKey, ImageInfo* srcInfo, Texture** out) {
    const ImageInfo& info = img.info;
    if (srcInfo != nullptr) {
        *srcInfo = info;
    }
    // For a file 300 wide, 0 or kDefault gives 512, kDefaultNonPow2 and kFromFile give 300, and
    // any other number is taken as it stands.
    auto size = [](uint32_t asked, uint32_t file) {
        if (asked == 0 || asked == kDefault) {
            return NextPow2(file);
        }
        return asked == kDefaultNonPow2 || asked == kFromFile ? file : asked;
    };
    uint32_t w = size(width, info.width), h = size(height, info.height);
    // A count of 0 stands for the full chain when the texture is made, so kDefault is turned into
    // it.
    uint32_t levels = mipLevels == kDefault ? 0 : mipLevels == kFromFile ? info.mipLevels : mipLevels;
    // Texture::Create refuses more levels than the size has, so a count that is too long, such as
    // one from a file loaded at a smaller size, is shortened here.
    if (levels > FullMipCount(w, h)) {
        levels = FullMipCount(w, h);
    }
    Format fmt = format == Format::Unknown ? info.format : format;
    ResampleFilter kind, mipKind;
    bool none, mipNone;
    // Both filters are checked before the texture is created, so a bad argument costs no device
    // work.
    if (Failed(FilterKind(filter, false, &kind, &none)) || Failed(FilterKind(mipFilter, true, &mipKind, &mipNone))) {
        return kInvalidCall;
    }
    // This reference owns the texture until Detach, so each early return below releases it.
    Ref<Texture> tex;
    Result r = device->CreateTexture(w, h, levels, usage, fmt, pool, tex.Out());
    if (Failed(r)) {
        return r;
    }
    // The key goes over the stored levels as well as the first, because they may be copied into
    // the texture directly.
    for (ArgbImage& level : img.levels) {
        ApplyColorKey(level, colorKey);
    }
    bool sameSize = w == info.width && h == info.height;
    ArgbImage current = Fit(img.levels[0], w, h, kind, none);
    for (uint32_t i = 0; i < tex->GetLevelCount(); ++i) {
        if (i > 0) {
            Surface* s = tex->Level(i);
            // Stored levels fit only if the size was not changed. Once they run out, each level is
            // scaled from the one before: with 3 stored and 9 wanted, levels 0 to 2 come from the
            // file and level 3 is made from level 2.
            if (sameSize && i < img.levels.size()) {
                current = img.levels[i];
            } else {
                // A level has to shrink whatever the filter, so None falls back to picking points
                // here instead of copying a corner.
                current = Resample(current, s->Width(), s->Height(), mipNone ? ResampleFilter::Point : mipKind);
            }
        }
        r = WriteLevel(tex->Level(i), nullptr, current);
        if (Failed(r)) {
            return r;
        }
    }
    *out = tex.Detach();
    return kOk;
}

} // namespace

Result ReadFileBytes(std::string_view path, std::vector<uint8_t>* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    FILE* f = os::OpenFile(path, "rb");
    if (f == nullptr) {
        return kNotFound;
    }
    Result r = kOk;
    long size = -1;
    // The length is found by seeking to the end, and the position must be put back before reading.
    // A failed seek leaves size at -1, which the next check refuses.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        size = std::ftell(f);
    }
    // The whole file goes into memory, so its length is capped: exactly 1 GiB still passes. An
    // empty file is no error here and gives an empty vector.
    if (size < 0 || size > kMaxFileBytes || std::fseek(f, 0, SEEK_SET) != 0) {
        r = kInvalidData;
    } else {
        out->resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(out->data(), 1, out->size(), f) != out->size()) {
            r = kInvalidData;
        }
    }
    std::fclose(f);
    return r;
}

Result WriteFileBytes(std::string_view path, const std::vector<uint8_t>& bytes) {
    std::string target = os::ResolvePath(path);
    // The bytes go to a second name beside the target and are renamed once they are complete, so a
    // write that fails midway leaves no half-written file under the real name.
    std::string temp = target + ".tmp";
    FILE* f = os::OpenFile(temp, "wb");
    if (f == nullptr) {
        return kFail;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    // The call stands before ok in the condition so that the file is closed even after a failed
    // write; the other way round, a false ok would skip it. Closing can also report a late write
    // error, so its result counts.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !os::RenameFile(temp, target)) {
        os::DeleteFile(temp);
        return kFail;
    }
    return kOk;
}

Result GetImageInfoFromFile(std::string_view path, ImageInfo* out) {
    std::vector<uint8_t> bytes;
    Result r = ReadFileBytes(path, &bytes);
    return Failed(r) ? r : ReadImageInfo(bytes.data(), bytes.size(), out);
}

Result GetImageInfoFromFileInMemory(const void* data, size_t size, ImageInfo* out) {
    return ReadImageInfo(data, size, out);
}

// The defaults mean sizes rounded up to powers of two, a full chain, the file's own format and no
// colour key: an image of 300 x 200 becomes a texture of 512 x 256.
Result CreateTextureFromFile(Device* device, std::string_view path, Texture** out) {
    return CreateTextureFromFileEx(device, path, kDefault, kDefault, kDefault, 0, Format::Unknown, Pool::Managed,
                                   kDefault, kDefault, 0, nullptr, out);
}

Result CreateTextureFromFileInMemory(Device* device, const void* data, size_t size, Texture** out) {
    return CreateTextureFromFileInMemoryEx(device, data, size, kDefault, kDefault, kDefault, 0, Format::Unknown,
                                           Pool::Managed, kDefault, kDefault, 0, nullptr, out);
}

Result CreateTextureFromFileEx(Device* device, std::string_view path, uint32_t width, uint32_t height,
                               uint32_t mipLevels, uint32_t usage, Format format, Pool pool, uint32_t filter,
                               uint32_t mipFilter, uint32_t colorKey, ImageInfo* srcInfo, Texture** out) {
    // The arguments are checked before the file is opened, and the output is cleared next, so a
    // load that fails later leaves null there.
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    DecodedImage img;
    Result r = DecodeFile(path, &img);
    if (Failed(r)) {
        return r;
    }
    return CreateFromDecoded(device, img, width, height, mipLevels, usage, format, pool, filter, mipFilter, colorKey,
                             srcInfo, out);
}

Result CreateTextureFromFileInMemoryEx(Device* device, const void* data, size_t size, uint32_t width, uint32_t height,
                                       uint32_t mipLevels, uint32_t usage, Format format, Pool pool, uint32_t filter,
                                       uint32_t mipFilter, uint32_t colorKey, ImageInfo* srcInfo, Texture** out) {
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    DecodedImage img;
    Result r = DecodeImage(data, size, &img);
    if (Failed(r)) {
        return r;
    }
    return CreateFromDecoded(device, img, width, height, mipLevels, usage, format, pool, filter, mipFilter, colorKey,
                             srcInfo, out);
}

Result CreateTextureChecked(Device* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                            Format format, Pool pool, Texture** out) {
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    // Zero and the values from kFromFile upwards carry no size, and there is no file to take one
    // from, so 256 is used. Unlike loading, this does not round other sizes to a power of two.
    auto size = [](uint32_t v) { return v == 0 || v >= kFromFile ? 256u : v; };
    uint32_t levels = mipLevels == kDefault ? 0 : mipLevels;
    Format fmt = format == Format::Unknown ? Format::A8R8G8B8 : format;
    return device->CreateTexture(size(width), size(height), levels, usage, fmt, pool, out);
}

Result LoadSurfaceFromFile(Surface* dest, const Rect* destRect, std::string_view path, const Rect* srcRect,
                           uint32_t filter, uint32_t colorKey, ImageInfo* srcInfo) {
    // Checked here as well as in LoadIntoSurface, to avoid reading and decoding a file that has
    // nowhere to go.
    if (dest == nullptr) {
        return kInvalidCall;
    }
    DecodedImage img;
    Result r = DecodeFile(path, &img);
    return Failed(r) ? r : LoadDecodedIntoSurface(dest, destRect, img, srcRect, filter, colorKey, srcInfo);
}

Result LoadSurfaceFromFileInMemory(Surface* dest, const Rect* destRect, const void* data, size_t size,
                                   const Rect* srcRect, uint32_t filter, uint32_t colorKey, ImageInfo* srcInfo) {
    if (dest == nullptr) {
        return kInvalidCall;
    }
    DecodedImage img;
    Result r = DecodeImage(data, size, &img);
    return Failed(r) ? r : LoadDecodedIntoSurface(dest, destRect, img, srcRect, filter, colorKey, srcInfo);
}

Result LoadSurfaceFromSurface(Surface* dest, const Rect* destRect, Surface* src, const Rect* srcRect, uint32_t filter,
                              uint32_t colorKey) {
    if (dest == nullptr || src == nullptr) {
        return kInvalidCall;
    }
    ArgbImage img;
    // The source is copied out and unlocked before the destination is locked, so the two locks
    // never overlap, even if both are the same surface.
    Result r = ReadLevel(src, srcRect, &img);
    if (Failed(r)) {
        return r;
    }
    ApplyColorKey(img, colorKey);
    return LoadIntoSurface(dest, destRect, img, filter);
}

Result LoadSurfaceFromMemory(Surface* dest, const Rect* destRect, const void* bits, Format format, uint32_t pitch,
                             const Rect* srcRect, uint32_t filter, uint32_t colorKey) {
    // Bare memory has no size of its own, so the rectangle is required and the pitch must reach
    // its right edge: at 4 bytes a pixel, a right edge of 10 needs at least 40. The height cannot
    // be checked; the caller must supply memory down to the rectangle's last row.
    if (dest == nullptr || bits == nullptr || srcRect == nullptr || !IsColorFormat(format) || srcRect->left < 0 ||
        srcRect->top < 0 || srcRect->left >= srcRect->right || srcRect->top >= srcRect->bottom ||
        pitch < static_cast<uint32_t>(srcRect->right) * BytesPerPixel(format)) {
        return kInvalidCall;
    }
    ArgbImage img;
    img.width = static_cast<uint32_t>(srcRect->right - srcRect->left);
    img.height = static_cast<uint32_t>(srcRect->bottom - srcRect->top);
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    const auto* base = static_cast<const uint8_t*>(bits);
    for (uint32_t y = 0; y < img.height; ++y) {
        // Here the rectangle's offset is added by hand, as there is no lock to apply it.
        const uint8_t* row = base + static_cast<size_t>(srcRect->top + y) * pitch +
                             static_cast<size_t>(srcRect->left) * BytesPerPixel(format);
        DecodeRow(format, row, img.pixels.data() + static_cast<size_t>(y) * img.width, img.width);
    }
    ApplyColorKey(img, colorKey);
    return LoadIntoSurface(dest, destRect, img, filter);
}

Result SaveSurfaceToFileInMemory(std::vector<uint8_t>* out, ImageFileFormat format, Surface* surface,
                                 const Rect* srcRect) {
    if (out == nullptr || surface == nullptr) {
        return kInvalidCall;
    }
    ArgbImage img;
    Result r = ReadLevel(surface, srcRect, &img);
    if (Failed(r)) {
        return r;
    }
    // The ARGB pixels have an alpha byte whatever they came from, so the encoder is told from the
    // surface's format whether it means anything.
    return EncodeImage(format, img, FormatHasAlpha(surface->GetFormat()), out);
}

Result SaveSurfaceToFile(std::string_view path, ImageFileFormat format, Surface* surface, const Rect* srcRect) {
    std::vector<uint8_t> bytes;
    // Encoding finishes in memory before the file is touched, so a surface that cannot be saved
    // leaves an existing file alone.
    Result r = SaveSurfaceToFileInMemory(&bytes, format, surface, srcRect);
    return Failed(r) ? r : WriteFileBytes(path, bytes);
}

Result SaveTextureToFileInMemory(std::vector<uint8_t>* out, ImageFileFormat format, Texture* texture) {
    if (out == nullptr || texture == nullptr) {
        return kInvalidCall;
    }
    // Formats other than DDS get the top level alone, by way of the surface path.
    if (format != ImageFileFormat::Dds) {
        return SaveSurfaceToFileInMemory(out, format, texture->Level(0), nullptr);
    }
    std::vector<DdsLevel> levels;
    // Remembers which levels were really locked, so that after a failure halfway exactly those are
    // unlocked again.
    std::vector<uint32_t> locked;
    Result r = kOk;
    for (uint32_t i = 0; i < texture->GetLevelCount() && Succeeded(r); ++i) {
        LockedRect rect;
        r = texture->LockRect(i, &rect, nullptr, lock::ReadOnly);
        if (Succeeded(r)) {
            locked.push_back(i);
            Surface* s = texture->Level(i);
            // The entry points into the locked memory instead of copying it, so the levels must
            // stay locked until EncodeDds has returned.
            levels.push_back(DdsLevel{s->Width(), s->Height(), static_cast<uint32_t>(rect.pitch),
                                      static_cast<const uint8_t*>(rect.bits)});
        }
    }
    if (Succeeded(r)) {
        r = EncodeDds(texture->GetFormat(), levels, out);
    }
    for (uint32_t i : locked) {
        texture->UnlockRect(i);
    }
    return r;
}

Result SaveTextureToFile(std::string_view path, ImageFileFormat format, Texture* texture) {
    std::vector<uint8_t> bytes;
    Result r = SaveTextureToFileInMemory(&bytes, format, texture);
    return Failed(r) ? r : WriteFileBytes(path, bytes);
}

// Rebuilds the levels below srcLevel and leaves that level and the larger ones as they are: with
// source level 1 in a chain of 4, levels 2 and 3 are rewritten. If the source is the last level,
// nothing changes and the call succeeds.
Result FilterTexture(Texture* texture, uint32_t srcLevel, uint32_t filter) {
    if (texture == nullptr) {
        return kInvalidCall;
    }
    if (srcLevel == kDefault) {
        srcLevel = 0;
    }
    if (srcLevel >= texture->GetLevelCount()) {
        return kInvalidCall;
    }
    ResampleFilter kind;
    bool none;
    Result r = FilterKind(filter, true, &kind, &none);
    if (Failed(r)) {
        return r;
    }
    ArgbImage current;
    r = ReadLevel(texture->Level(srcLevel), nullptr, &current);
    for (uint32_t i = srcLevel + 1; i < texture->GetLevelCount() && Succeeded(r); ++i) {
        Surface* s = texture->Level(i);
        // Each level is made from the one just written, not from the source level again, so
        // current always holds the level above.
        current = Resample(current, s->Width(), s->Height(), none ? ResampleFilter::Point : kind);
        r = WriteLevel(s, nullptr, current);
    }
    return r;
}

namespace {

// The ARGB images of a file as layers, for a texture that the call makes: DDS cube and volume files
// as they are, any other image as one layer of one level.
template <class T> Result DecodeLayers(Device* device, std::string_view path, T** texture, DecodedLayers* out) {
    if (device == nullptr || texture == nullptr) {
        return kInvalidCall;
    }
    *texture = nullptr;
    std::vector<uint8_t> bytes;
    Result r = ReadFileBytes(path, &bytes);
    if (Failed(r)) {
        return r;
    }
    // DDS data is tested for first, because the general decoder's result is used as a single flat
    // image, while this one can return separate faces and slices.
    if (IsDdsData(bytes.data(), bytes.size())) {
        return DecodeDdsLayers(bytes.data(), bytes.size(), out);
    }
    DecodedImage img;
    r = DecodeImage(bytes.data(), bytes.size(), &img);
    if (Failed(r)) {
        return r;
    }
    out->info = img.info;
    // One level is moved out below, whatever the file held, so the count is set to match; the
    // callers size their textures by it.
    out->info.mipLevels = 1;
    out->layers.assign(1, {std::move(img.levels[0])});
    return kOk;
}

// The format is fixed because both callers create their textures as A8R8G8B8; a change there has
// to be made here as well.
Result WriteArgb(uint8_t* dest, uint32_t pitch, const ArgbImage& img) {
    for (uint32_t y = 0; y < img.height; ++y) {
        EncodeRow(Format::A8R8G8B8, img.pixels.data() + static_cast<size_t>(y) * img.width,
                  dest + static_cast<size_t>(y) * pitch, img.width);
    }
    return kOk;
}

} // namespace

// The first match wins, and entries without a name are skipped. The result points into the table,
// so it is valid only as long as the table is.
const ModuleResource* ModuleResources::Find(std::string_view name) const {
    for (size_t i = 0; i < count && entries != nullptr; ++i) {
        if (entries[i].name != nullptr && os::EqualNoCase(entries[i].name, name)) {
            return &entries[i];
        }
    }
    return nullptr;
}

Result CreateTextureFromResource(Device* device, const ModuleResources* module, std::string_view name, Texture** out) {
    if (device == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    // A missing module and an unknown name end the same way, in kNotFound.
    const ModuleResource* found = module != nullptr ? module->Find(name) : nullptr;
    if (found == nullptr) {
        return kNotFound;
    }
    return CreateTextureFromFileInMemory(device, found->data, found->size, out);
}

Result CreateVolumeTextureFromFile(Device* device, std::string_view path, VolumeTexture** out) {
    DecodedLayers layers;
    Result r = DecodeLayers(device, path, out, &layers);
    if (Failed(r)) {
        return r;
    }
    // Only the first layer is copied below, so a cube map would lose its other faces without
    // notice; it is refused instead.
    if (layers.info.resourceType == ResourceType::CubeTexture) {
        os::DebugOutput("Image file '" + std::string(path) + "' is a cube map, not a volume\n");
        return kInvalidData;
    }
    Ref<VolumeTexture> volume;
    r = device->CreateVolumeTexture(layers.info.width, layers.info.height, layers.info.depth, layers.info.mipLevels, 0,
                                    Format::A8R8G8B8, Pool::Managed, volume.Out());
    if (Failed(r)) {
        return r;
    }
    // The counter runs on across levels, since the slices lie in one list, level after level: a
    // volume 4 deep takes slices 0 to 3 for level 0, and level 1, being 2 deep, takes 4 and 5. The
    // loop also stops when the list ends.
    size_t slice = 0;
    for (uint32_t level = 0; level < volume->GetLevelCount(); ++level) {
        LockedBox box;
        volume->LockBox(level, &box, nullptr, 0);
        for (uint32_t z = 0; z < volume->LevelData(level).depth && slice < layers.layers[0].size(); ++z, ++slice) {
            WriteArgb(static_cast<uint8_t*>(box.bits) + static_cast<size_t>(z) * box.slicePitch,
                      static_cast<uint32_t>(box.rowPitch), layers.layers[0][slice]);
        }
        volume->UnlockBox(level);
    }
    *out = volume.Detach();
    return kOk;
}

Result CreateCubeTextureFromFile(Device* device, std::string_view path, CubeTexture** out) {
    DecodedLayers layers;
    Result r = DecodeLayers(device, path, out, &layers);
    if (Failed(r)) {
        return r;
    }
    // An ordinary image decodes to a single layer, so this check turns it away along with volumes.
    if (layers.layers.size() != kCubeFaces) {
        os::DebugOutput("Image file '" + std::string(path) + "' is not a cube map\n");
        return kInvalidData;
    }
    Ref<CubeTexture> cube;
    // The width alone sets the size, as the faces of a cube are square.
    r = device->CreateCubeTexture(layers.info.width, layers.info.mipLevels, 0, Format::A8R8G8B8, Pool::Managed,
                                  cube.Out());
    if (Failed(r)) {
        return r;
    }
    for (uint32_t face = 0; face < kCubeFaces; ++face) {
        for (uint32_t level = 0; level < cube->GetLevelCount(); ++level) {
            LockedRect locked;
            cube->LockRect(static_cast<CubeFace>(face), level, &locked, nullptr, 0);
            WriteArgb(static_cast<uint8_t*>(locked.bits), static_cast<uint32_t>(locked.pitch),
                      layers.layers[face][level]);
            cube->UnlockRect(static_cast<CubeFace>(face), level);
        }
    }
    *out = cube.Detach();
    return kOk;
}

} // namespace gfx
