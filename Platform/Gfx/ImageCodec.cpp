// Image files through the system's stb image readers and writers, and our own DDS code.
#include "Platform/Gfx/ImageCodec.h"

#include "Platform/Gfx/DdsCodec.h"
#include "Platform/Os/DebugOutput.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <string>

namespace gfx {
namespace {

Result Refuse(const char* why) {
    os::DebugOutput(std::string("Image file: ") + why + "\n");
    return kInvalidData;
}

bool StartsWith(const uint8_t* p, size_t size, const char* magic, size_t n) {
    return size >= n && std::memcmp(p, magic, n) == 0;
}

// The kind of an image by its first bytes; TGA has no signature and is what remains.
Result Classify(const uint8_t* p, size_t size, ImageFileFormat* kind) {
    if (p == nullptr || size < 4) {
        return Refuse("empty or cut short");
    }
    if (IsDdsData(p, size)) {
        *kind = ImageFileFormat::Dds;
    } else if (StartsWith(p, size, "\x89PNG", 4)) {
        *kind = ImageFileFormat::Png;
    } else if (p[0] == 0xFF && p[1] == 0xD8) {
        *kind = ImageFileFormat::Jpg;
    } else if (p[0] == 'B' && p[1] == 'M') {
        *kind = ImageFileFormat::Bmp;
    } else if (StartsWith(p, size, "GIF8", 4) || StartsWith(p, size, "8BPS", 4) || StartsWith(p, size, "#?", 2) ||
               (p[0] == 'P' && p[1] >= '1' && p[1] <= '7')) {
        return Refuse("unsupported image kind");
    } else {
        *kind = ImageFileFormat::Tga;
    }
    return kOk;
}

Result StbInfo(const uint8_t* p, size_t size, ImageFileFormat kind, ImageInfo* out) {
    if (size > static_cast<size_t>(INT_MAX)) {
        return Refuse("file too large");
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(p, static_cast<int>(size), &w, &h, &comp)) {
        return Refuse(stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot be read");
    }
    if (w <= 0 || h <= 0 || static_cast<uint32_t>(w) > kMaxImageSize || static_cast<uint32_t>(h) > kMaxImageSize) {
        return Refuse("size out of range");
    }
    bool alpha = comp == 2 || comp == 4;
    *out = ImageInfo{static_cast<uint32_t>(w),
                     static_cast<uint32_t>(h),
                     1,
                     1,
                     alpha ? Format::A8R8G8B8 : Format::X8R8G8B8,
                     ResourceType::Texture,
                     kind};
    return kOk;
}

// The most pixels one byte of a whole file of the kind can stand for: 1-bit PNG rows deflated at
// the best ratio deflate reaches (1032 to 1), one bit per 8 x 8 block in a JPEG's first scan, a run
// of 128 one-byte pixels in a two-byte TGA packet, 1-bit BMP rows. A header that claims more
// pixels than its file could hold belongs to a cut or forged file, which the decoder would fill
// with zeros after allocating for the whole claimed size.
uint64_t MaxPixelsPerByte(ImageFileFormat kind) {
    switch (kind) {
    case ImageFileFormat::Png:
        return 8 * 1032;
    case ImageFileFormat::Jpg:
        return 8 * 64;
    case ImageFileFormat::Tga:
        return 64;
    default:
        return 8;
    }
}

// Whether every chunk of a PNG file lies within it, up to its end chunk. The decoder sizes its
// buffer for the compressed data by the lengths the chunks claim before it reads them.
bool PngChunksFit(const uint8_t* p, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        uint64_t length =
            (uint64_t{p[at]} << 24) | (uint64_t{p[at + 1]} << 16) | (uint64_t{p[at + 2]} << 8) | p[at + 3];
        if (length > size - at - 12) {
            return false;
        }
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    // No end chunk: the decoder stops where the data does.
    return true;
}

// Images this small are never refused for their file's size.
constexpr uint64_t kAlwaysAllowedPixels = 64 * 64;

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void PutPngChunk(std::vector<uint8_t>* out, const char* kind, const uint8_t* data, size_t size) {
    const size_t start = out->size();
    const uint32_t length = static_cast<uint32_t>(size);
    const uint8_t header[8] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 8),  static_cast<uint8_t>(length),
                               static_cast<uint8_t>(kind[0]),      static_cast<uint8_t>(kind[1]),
                               static_cast<uint8_t>(kind[2]),      static_cast<uint8_t>(kind[3])};
    out->insert(out->end(), header, header + 8);
    if (size > 0) {
        out->insert(out->end(), data, data + size);
    }
    // The checksum covers the kind and the data.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, out->data() + start + 4, static_cast<uInt>(size + 4)));
    const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                             static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    out->insert(out->end(), tail, tail + 4);
}

// PNG through zlib: rows unfiltered, deflated at zlib's default level. Several times faster than the
// image library's own writer (whose per-row filter search and deflate dominate a screenshot's cost)
// and no larger for the interface's flat colours.
bool EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, int comp, std::vector<uint8_t>* out) {
    const size_t rowBytes = static_cast<size_t>(width) * comp;
    std::vector<uint8_t> rows((rowBytes + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + y * (rowBytes + 1);
        row[0] = 0; // filter: none
        std::memcpy(row + 1, pixels + y * rowBytes, rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out->assign(kSignature, kSignature + 8);
    const uint8_t header[13] = {static_cast<uint8_t>(width >> 24),
                                static_cast<uint8_t>(width >> 16),
                                static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(width),
                                static_cast<uint8_t>(height >> 24),
                                static_cast<uint8_t>(height >> 16),
                                static_cast<uint8_t>(height >> 8),
                                static_cast<uint8_t>(height),
                                8,                                       // bits per channel
                                static_cast<uint8_t>(comp == 4 ? 6 : 2), // RGBA or RGB
                                0,
                                0,
                                0}; // deflate, adaptive filters, not interlaced
    PutPngChunk(out, "IHDR", header, sizeof header);
    PutPngChunk(out, "IDAT", packed.data(), packedSize);
    PutPngChunk(out, "IEND", nullptr, 0);
    return true;
}

} // namespace

Result ReadImageInfo(const void* data, size_t size, ImageInfo* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    ImageFileFormat kind;
    Result r = Classify(p, size, &kind);
    if (Failed(r)) {
        return r;
    }
    return kind == ImageFileFormat::Dds ? ReadDdsInfo(p, size, out) : StbInfo(p, size, kind, out);
}

Result DecodeImage(const void* data, size_t size, DecodedImage* out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    ImageFileFormat kind;
    Result r = Classify(p, size, &kind);
    if (Failed(r)) {
        return r;
    }
    if (kind == ImageFileFormat::Dds) {
        return DecodeDds(p, size, out);
    }
    ImageInfo info;
    r = StbInfo(p, size, kind, &info);
    if (Failed(r)) {
        return r;
    }
    if (kind == ImageFileFormat::Png && !PngChunksFit(p, size)) {
        return Refuse("PNG chunk cut short");
    }
    uint64_t pixels = uint64_t{info.width} * info.height;
    if (pixels > kAlwaysAllowedPixels && pixels / MaxPixelsPerByte(kind) > size) {
        return Refuse("image data cut short: the file is too small for the size its header gives");
    }
    int w = 0, h = 0, comp = 0;
    stbi_uc* rgba = stbi_load_from_memory(p, static_cast<int>(size), &w, &h, &comp, 4);
    if (rgba == nullptr) {
        return Refuse(stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot be decoded");
    }
    ArgbImage img;
    img.width = static_cast<uint32_t>(w);
    img.height = static_cast<uint32_t>(h);
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const stbi_uc* t = rgba + i * 4;
        img.pixels[i] = MakeArgb(t[3], t[0], t[1], t[2]);
    }
    stbi_image_free(rgba);
    out->info = info;
    out->levels.clear();
    out->levels.push_back(std::move(img));
    return kOk;
}

Result EncodeImage(ImageFileFormat format, const ArgbImage& image, bool withAlpha, std::vector<uint8_t>* out) {
    if (out == nullptr || image.width == 0 || image.height == 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height || image.width > kMaxImageSize ||
        image.height > kMaxImageSize) {
        return kInvalidCall;
    }
    out->clear();
    if (format == ImageFileFormat::Dds) {
        DdsLevel level{image.width, image.height, image.width * 4,
                       reinterpret_cast<const uint8_t*>(image.pixels.data())};
        return EncodeDds(withAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8, {level}, out);
    }
    bool alpha = withAlpha && format != ImageFileFormat::Jpg;
    int comp = alpha ? 4 : 3;
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * comp);
    for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i) {
        uint32_t v = image.pixels[i];
        uint8_t* t = bytes.data() + i * comp;
        t[0] = static_cast<uint8_t>(v >> 16);
        t[1] = static_cast<uint8_t>(v >> 8);
        t[2] = static_cast<uint8_t>(v);
        if (alpha) {
            t[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    int w = static_cast<int>(image.width), h = static_cast<int>(image.height), ok = 0;
    switch (format) {
    case ImageFileFormat::Png:
        ok = EncodePng(bytes.data(), image.width, image.height, comp, out) ? 1 : 0;
        break;
    case ImageFileFormat::Jpg:
        ok = stbi_write_jpg_to_func(AppendBytes, out, w, h, comp, bytes.data(), 90);
        break;
    case ImageFileFormat::Bmp:
        ok = stbi_write_bmp_to_func(AppendBytes, out, w, h, comp, bytes.data());
        break;
    case ImageFileFormat::Tga:
        ok = stbi_write_tga_to_func(AppendBytes, out, w, h, comp, bytes.data());
        break;
    default:
        return kInvalidCall;
    }
    return ok != 0 && !out->empty() ? kOk : kFail;
}

} // namespace gfx
