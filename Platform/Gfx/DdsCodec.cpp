// DDS reading and writing, with our own block decompression.
#include "Platform/Gfx/DdsCodec.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Os/DebugOutput.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace gfx {
namespace {

// Turns DDS files into ARGB images and writes uncompressed texture levels back out as DDS. Every
// reader first goes through Parse, which checks the header and settles the layout, level count and
// target format. The readers then walk the data from the end of the header, sizing each image with
// LevelBytes and decoding it either texel by texel through channel masks or in 4 x 4 blocks.
// Nothing in the file stores offsets, so images must be visited in file order, each moving the
// offset past itself. Writing builds the same header in a zeroed buffer and appends the rows.
constexpr uint32_t kMagic = 0x20534444; // "DDS "
// The 4-byte magic plus the 124-byte header; image data begins here.
constexpr size_t kHeaderEnd = 128;

// Header flags, pixel-format flags and capability bits of the container.
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8;
constexpr uint32_t kFlagPixelFormat = 0x1000, kFlagMipCount = 0x20000;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCc = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;
constexpr uint32_t kCaps2Cubemap = 0x200, kCaps2Volume = 0x200000, kCaps2AllFaces = 0xFC00;

// Assembles the value byte by byte, so it needs neither an aligned pointer nor a little-endian
// host. The caller must have checked that 4 bytes are there.
uint32_t Rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
// Overwrites bytes in place and does not grow the vector, which must already reach at + 4.
void Wr32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

struct Header {
    uint32_t flags, height, width, depth, mipCount, pfFlags, fourCc, bitCount, rMask, gMask, bMask, aMask, caps, caps2;
};

enum class Layout { Dxt1, Dxt3, Dxt5, Masked };

// Layout says how the file's bytes are decoded, while format is the texture format suggested for
// the result. The two differ for compressed images, which decode to A8R8G8B8.
struct Parsed {
    Header h{};
    Layout layout = Layout::Masked;
    uint32_t levels = 1;
    Format format = Format::Unknown;
};

// Logs the reason and returns the error code, so that a caller can report and leave in one
// statement.
Result Fail(const char* why) {
    os::DebugOutput(std::string("DDS image: ") + why + "\n");
    return kInvalidData;
}

// The texture format a masked layout maps onto without loss, or A8R8G8B8 / X8R8G8B8.
Format MaskedFormat(const Header& h) {
    // Alpha counts only when a flag announces it and the mask has bits; a flag with an empty mask
    // is treated as opaque.
    bool alpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0 && h.aMask != 0;
    if (h.pfFlags & kPfLuminance) {
        return h.bitCount == 8 && !alpha ? Format::L8 : Format::A8R8G8B8;
    }
    if ((h.pfFlags & kPfAlpha) && !(h.pfFlags & kPfRgb)) {
        return h.bitCount == 8 ? Format::A8 : Format::A8R8G8B8;
    }
    // A 16-bit layout keeps its compact format only if its masks match exactly. Others fall
    // through to a 32-bit format, for example 5-6-5 masks combined with an alpha mask.
    if (h.bitCount == 16) {
        if (h.rMask == 0xF800 && h.gMask == 0x07E0 && h.bMask == 0x001F && !alpha) {
            return Format::R5G6B5;
        }
        if (h.rMask == 0x7C00 && h.gMask == 0x03E0 && h.bMask == 0x001F) {
            return alpha && h.aMask == 0x8000 ? Format::A1R5G5B5 : alpha ? Format::A8R8G8B8 : Format::X1R5G5B5;
        }
        if (h.rMask == 0x0F00 && h.gMask == 0x00F0 && h.bMask == 0x000F && alpha && h.aMask == 0xF000) {
            return Format::A4R4G4B4;
        }
    }
    return alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
}

// Fills out from the header alone and does not check that the image data is present; the decoders
// do that level by level. The length test comes first, as all later reads lie below offset 128.
Result Parse(const void* data, size_t size, Parsed* out) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (p == nullptr || size < kHeaderEnd || Rd32(p) != kMagic) {
        return Fail("not a DDS file or header cut short");
    }
    if (Rd32(p + 4) != 124 || Rd32(p + 76) != 32) {
        return Fail("header sizes are wrong");
    }
    Header& h = out->h;
    h.flags = Rd32(p + 8);
    h.height = Rd32(p + 12);
    h.width = Rd32(p + 16);
    h.depth = Rd32(p + 24);
    h.mipCount = Rd32(p + 28);
    h.pfFlags = Rd32(p + 80);
    h.fourCc = Rd32(p + 84);
    h.bitCount = Rd32(p + 88);
    h.rMask = Rd32(p + 92);
    h.gMask = Rd32(p + 96);
    h.bMask = Rd32(p + 100);
    h.aMask = Rd32(p + 104);
    h.caps = Rd32(p + 108);
    h.caps2 = Rd32(p + 112);
    // These limits come before any allocation, since the decoders size their pixel arrays from
    // these fields.
    if (h.width == 0 || h.height == 0 || h.width > kMaxImageSize || h.height > kMaxImageSize) {
        return Fail("size out of range");
    }
    if ((h.caps2 & kCaps2Volume) && (h.depth == 0 || h.depth > kMaxImageSize)) {
        return Fail("volume depth out of range");
    }
    // DecodeDdsLayers reads six faces using the width as the edge, so a partial or non-square cube
    // map cannot be represented.
    if ((h.caps2 & kCaps2Cubemap) && ((h.caps2 & kCaps2AllFaces) != kCaps2AllFaces || h.width != h.height)) {
        return Fail("cube map without all six square faces");
    }
    if (h.pfFlags & kPfFourCc) {
        if (h.fourCc == static_cast<uint32_t>(Format::Dxt1)) {
            out->layout = Layout::Dxt1;
        } else if (h.fourCc == static_cast<uint32_t>(Format::Dxt3)) {
            out->layout = Layout::Dxt3;
        } else if (h.fourCc == static_cast<uint32_t>(Format::Dxt5)) {
            out->layout = Layout::Dxt5;
        } else {
            return Fail("unsupported compressed layout");
        }
        out->format = Format::A8R8G8B8;
    } else {
        if (h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32) {
            return Fail("unsupported bits per pixel");
        }
        // With no masks at all, no channel could be extracted. One mask is enough, as in luminance
        // images that fill in red alone.
        if ((h.rMask | h.gMask | h.bMask | h.aMask) == 0) {
            return Fail("pixel format has no channel masks");
        }
        out->layout = Layout::Masked;
        out->format = MaskedFormat(h);
    }
    uint32_t full = 1;
    // Depth counts towards the chain only for volumes; in other files the field is ignored
    // whatever it holds.
    uint32_t depth = (h.caps2 & kCaps2Volume) ? h.depth : 1;
    for (uint32_t s = std::max({h.width, h.height, depth}); s > 1; s >>= 1) {
        ++full;
    }
    // The file's count is used only when its flag is set and it is not zero, otherwise there is
    // one level. It is cut to the full chain: 256 x 64 allows 9 levels, so a claim of 20 becomes
    // 9.
    out->levels = (h.flags & kFlagMipCount) && h.mipCount > 0 ? std::min(h.mipCount, full) : 1;
    return kOk;
}

// Blocks cover 4 x 4 texels and partial ones are stored whole. A 5 x 5 DXT1 image takes 2 x 2
// blocks of 8 bytes, 32 in all, and a 1 x 1 level still takes 8. Masked rows are counted without
// padding. The products are 64-bit so that large sizes do not wrap.
uint64_t LevelBytes(const Parsed& parsed, uint32_t w, uint32_t h) {
    switch (parsed.layout) {
    case Layout::Dxt1:
        return uint64_t{(w + 3) / 4} * ((h + 3) / 4) * 8;
    case Layout::Dxt3:
    case Layout::Dxt5:
        return uint64_t{(w + 3) / 4} * ((h + 3) / 4) * 16;
    case Layout::Masked:
        return uint64_t{w} * h * (parsed.h.bitCount / 8);
    }
    return 0;
}

// Scales a masked field to 0..255 with rounding. A 5-bit value of 16 gives (16 * 255 + 15) / 31 =
// 132. An absent channel returns the fallback, which also avoids dividing by zero.
uint32_t Channel(uint32_t v, uint32_t mask, uint32_t fallback) {
    if (mask == 0) {
        return fallback;
    }
    uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
    uint32_t bits = static_cast<uint32_t>(std::popcount(mask));
    // Shifting a 32-bit value by 32 is undefined, so a mask of all 32 bits gets its maximum
    // directly.
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Held in 64 bits because a wide channel times 255 would overflow 32.
    uint64_t c = (v & mask) >> shift;
    return static_cast<uint32_t>((c * 255 + max / 2) / max);
}

// The image must already have its size, as the length of pixels drives the loop. The caller must
// also have checked that src holds that many texels, packed without row padding.
void DecodeMasked(const Header& h, const uint8_t* src, ArgbImage& img) {
    uint32_t bpp = h.bitCount / 8;
    bool alpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) != 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const uint8_t* t = src + i * bpp;
        uint32_t v = 0;
        for (uint32_t b = 0; b < bpp; ++b) {
            // Builds the texel from its lowest byte up, so the masks apply alike to 1, 2, 3 and 4
            // bytes per texel.
            v |= static_cast<uint32_t>(t[b]) << (8 * b);
        }
        uint32_t a = alpha ? Channel(v, h.aMask, 255) : 255;
        // Luminance is read through the red mask and copied to all three colours, giving grey.
        if (h.pfFlags & kPfLuminance) {
            uint32_t l = Channel(v, h.rMask, 0);
            img.pixels[i] = MakeArgb(a, l, l, l);
        } else {
            img.pixels[i] = MakeArgb(a, Channel(v, h.rMask, 0), Channel(v, h.gMask, 0), Channel(v, h.bMask, 0));
        }
    }
}

void DecodeBlocks(Layout layout, const uint8_t* src, ArgbImage& img) {
    uint32_t blockBytes = layout == Layout::Dxt1 ? 8 : 16;
    uint32_t bw = (img.width + 3) / 4, bh = (img.height + 3) / 4;
    uint32_t texels[16];
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            // Blocks are stored row by row, so block (1, 2) in an image 3 blocks wide is number 2
            // * 3 + 1 = 7.
            const uint8_t* block = src + (static_cast<size_t>(by) * bw + bx) * blockBytes;
            if (layout == Layout::Dxt1) {
                DecodeDxt1Block(block, texels);
            } else if (layout == Layout::Dxt3) {
                DecodeDxt3Block(block, texels);
            } else {
                DecodeDxt5Block(block, texels);
            }
            // A block always decodes to 16 texels, but those past the right or bottom edge are
            // dropped. In a 5 x 5 image the last block contributes one texel.
            for (uint32_t y = 0; y < 4 && by * 4 + y < img.height; ++y) {
                for (uint32_t x = 0; x < 4 && bx * 4 + x < img.width; ++x) {
                    img.pixels[static_cast<size_t>(by * 4 + y) * img.width + bx * 4 + x] = texels[y * 4 + x];
                }
            }
        }
    }
}

// Repeats the top bits in the low ones so that full intensity reaches 255: a 5-bit 31 becomes 248
// | 7 = 255, and 16 becomes 128 | 4 = 132. The separate channels are returned for blending the
// palette.
uint32_t Expand565(uint32_t c, uint32_t& r, uint32_t& g, uint32_t& b) {
    r = ((c >> 11) & 0x1F) << 3 | ((c >> 11) & 0x1F) >> 2;
    g = ((c >> 5) & 0x3F) << 2 | ((c >> 5) & 0x3F) >> 4;
    b = (c & 0x1F) << 3 | (c & 0x1F) >> 2;
    return MakeArgb(255, r, g, b);
}

// The colour half of a block; fourColours forces the four-colour mode of DXT3 and DXT5.
void DecodeColours(const uint8_t* block, bool fourColours, uint32_t out[16]) {
    uint32_t c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    uint32_t r0, g0, b0, r1, g1, b1;
    uint32_t palette[4];
    palette[0] = Expand565(c0, r0, g0, b0);
    palette[1] = Expand565(c1, r1, g1, b1);
    // In DXT1 the order of the two endpoints selects the mode. If the first is greater, two
    // colours are blended at thirds; otherwise there is one midpoint, and index 3 means
    // transparent black.
    if (fourColours || c0 > c1) {
        palette[2] = MakeArgb(255, (2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3);
        palette[3] = MakeArgb(255, (r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3);
    } else {
        palette[2] = MakeArgb(255, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
        palette[3] = 0;
    }
    // Two bits per texel, lowest first: texel 5 uses bits 10 and 11.
    uint32_t bits = Rd32(block + 4);
    for (int i = 0; i < 16; ++i) {
        out[i] = palette[(bits >> (2 * i)) & 3];
    }
}

} // namespace

void DecodeDxt1Block(const uint8_t* block, uint32_t out[16]) {
    DecodeColours(block, false, out);
}

// The first 8 bytes hold alpha and the last 8 hold colour. Colour is decoded first because it
// writes opaque texels, whose alpha byte is then replaced.
void DecodeDxt3Block(const uint8_t* block, uint32_t out[16]) {
    DecodeColours(block + 8, true, out);
    for (int i = 0; i < 16; ++i) {
        // Two texels share a byte, the even one in the low half: texel 5 is the high half of byte
        // 2. Multiplying by 17 spreads 0..15 over 0..255, so 8 becomes 136.
        uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
        out[i] = (out[i] & 0x00FFFFFFu) | ((nibble * 17) << 24);
    }
}

void DecodeDxt5Block(const uint8_t* block, uint32_t out[16]) {
    DecodeColours(block + 8, true, out);
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t alphas[8] = {a0, a1};
    // The endpoint order selects the ramp here too. With 255 and 0, six steps are blended in
    // sevenths and entry 2 is 6 * 255 / 7 = 218. With 0 and 255, four steps are blended in fifths,
    // entry 2 is 51, and the last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 2; i < 8; ++i) {
            alphas[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
        }
    } else {
        for (uint32_t i = 2; i < 6; ++i) {
            alphas[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The sixteen 3-bit indices fill 48 bits and some straddle byte boundaries, so the six bytes
    // are joined before any index is taken.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        out[i] = (out[i] & 0x00FFFFFFu) | (alphas[(bits >> (3 * i)) & 7] << 24);
    }
}

// Looks at the magic alone, so a true answer does not mean the header will pass Parse.
bool IsDdsData(const void* data, size_t size) {
    return data != nullptr && size >= 4 && Rd32(static_cast<const uint8_t*>(data)) == kMagic;
}

// Reports the level count the header claims, cut to the full chain; DecodeDds may deliver fewer if
// the data ends early. On failure out is left untouched.
Result ReadDdsInfo(const void* data, size_t size, ImageInfo* out) {
    Parsed parsed;
    Result r = Parse(data, size, &parsed);
    if (Failed(r)) {
        return r;
    }
    bool volume = (parsed.h.caps2 & kCaps2Volume) != 0, cube = (parsed.h.caps2 & kCaps2Cubemap) != 0;
    *out = ImageInfo{parsed.h.width,
                     parsed.h.height,
                     volume ? parsed.h.depth : 1,
                     parsed.levels,
                     parsed.format,
                     volume ? ResourceType::VolumeTexture
                     : cube ? ResourceType::CubeTexture
                            : ResourceType::Texture,
                     ImageFileFormat::Dds};
    return kOk;
}

namespace {

// Decodes one image of w x h from an offset, moving the offset past it; false when cut short.
bool DecodeOne(const Parsed& parsed, const uint8_t* p, size_t size, size_t* offset, uint32_t w, uint32_t h,
               ArgbImage* out) {
    uint64_t bytes = LevelBytes(parsed, w, h);
    // The offset stays put on failure, and nothing is decoded from a partial image.
    if (*offset + bytes > size) {
        return false;
    }
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w) * h, 0);
    if (parsed.layout == Layout::Masked) {
        DecodeMasked(parsed.h, p + *offset, *out);
    } else {
        DecodeBlocks(parsed.layout, p + *offset, *out);
    }
    *offset += static_cast<size_t>(bytes);
    return true;
}

} // namespace

Result DecodeDdsLayers(const void* data, size_t size, DecodedLayers* out) {
    Parsed parsed;
    Result r = Parse(data, size, &parsed);
    if (Failed(r)) {
        return r;
    }
    // Parses the same bytes a second time; the result can be ignored because Parse has just
    // accepted them.
    ReadDdsInfo(data, size, &out->info);
    const auto* p = static_cast<const uint8_t*>(data);
    bool cube = (parsed.h.caps2 & kCaps2Cubemap) != 0, volume = (parsed.h.caps2 & kCaps2Volume) != 0;
    size_t offset = kHeaderEnd;
    out->layers.clear();
    if (cube) {
        // Each face with its whole chain, in the order +x, -x, +y, -y, +z, -z.
        out->layers.resize(6);
        for (auto& face : out->layers) {
            for (uint32_t level = 0; level < parsed.levels; ++level) {
                uint32_t e = std::max(1u, parsed.h.width >> level);
                ArgbImage img;
                if (!DecodeOne(parsed, p, size, &offset, e, e, &img)) {
                    return Fail("cube map data cut short");
                }
                face.push_back(std::move(img));
            }
        }
        return kOk;
    }
    // A volume's levels, each its slices front to back; a plain image is a volume of one slice.
    out->layers.resize(1);
    for (uint32_t level = 0; level < parsed.levels; ++level) {
        uint32_t w = std::max(1u, parsed.h.width >> level), h = std::max(1u, parsed.h.height >> level);
        // Depth halves along with width and height, so a volume 4 deep has 4 slices, then 2, then
        // 1, all appended to the single layer. A reader must recompute these counts to find where
        // a level starts.
        uint32_t d = volume ? std::max(1u, parsed.h.depth >> level) : 1;
        for (uint32_t z = 0; z < d; ++z) {
            ArgbImage img;
            if (!DecodeOne(parsed, p, size, &offset, w, h, &img)) {
                return Fail("volume data cut short");
            }
            out->layers[0].push_back(std::move(img));
        }
    }
    return kOk;
}

Result DecodeDds(const void* data, size_t size, DecodedImage* out) {
    Parsed parsed;
    Result r = Parse(data, size, &parsed);
    if (Failed(r)) {
        return r;
    }
    // Their extra faces or slices would be taken for mip levels by the loop below, so they are
    // refused here.
    if (parsed.h.caps2 & (kCaps2Cubemap | kCaps2Volume)) {
        return Fail("a cube or volume image is not a 2D texture");
    }
    const auto* p = static_cast<const uint8_t*>(data);
    out->info = ImageInfo{parsed.h.width,        parsed.h.height,     1, parsed.levels, parsed.format,
                          ResourceType::Texture, ImageFileFormat::Dds};
    out->levels.clear();
    size_t offset = kHeaderEnd;
    for (uint32_t level = 0; level < parsed.levels; ++level) {
        uint32_t w = std::max(1u, parsed.h.width >> level), h = std::max(1u, parsed.h.height >> level);
        uint64_t bytes = LevelBytes(parsed, w, h);
        // Only a missing top level is an error. Stopping at a later one keeps mipLevels equal to
        // the number of images in levels, whereas DecodeDdsLayers fails on any missing image.
        if (offset + bytes > size) {
            if (level == 0) {
                return Fail("image data cut short");
            }
            // A short mip chain keeps the levels that are whole.
            out->info.mipLevels = level;
            break;
        }
        ArgbImage img;
        img.width = w;
        img.height = h;
        img.pixels.assign(static_cast<size_t>(w) * h, 0);
        if (parsed.layout == Layout::Masked) {
            DecodeMasked(parsed.h, p + offset, img);
        } else {
            DecodeBlocks(parsed.layout, p + offset, img);
        }
        out->levels.push_back(std::move(img));
        offset += static_cast<size_t>(bytes);
    }
    return kOk;
}

// Levels must be in chain order with the largest first, since the header describes levels[0]
// alone. Each must supply readable rows for its full height. Formats without a case in the switch
// are refused before out is touched.
Result EncodeDds(Format format, const std::vector<DdsLevel>& levels, std::vector<uint8_t>* out) {
    if (out == nullptr || levels.empty() || !IsColorFormat(format)) {
        return kInvalidCall;
    }
    // The masks left at 0 are written as they are, and MaskedFormat maps each of these sets back
    // to the same format when the file is read.
    uint32_t pf = 0, r = 0, g = 0, b = 0, a = 0;
    switch (format) {
    case Format::A8R8G8B8:
        pf = kPfRgb | kPfAlphaPixels, r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0xFF000000;
        break;
    case Format::X8R8G8B8:
        pf = kPfRgb, r = 0xFF0000, g = 0xFF00, b = 0xFF;
        break;
    case Format::R5G6B5:
        pf = kPfRgb, r = 0xF800, g = 0x07E0, b = 0x001F;
        break;
    case Format::X1R5G5B5:
        pf = kPfRgb, r = 0x7C00, g = 0x03E0, b = 0x001F;
        break;
    case Format::A1R5G5B5:
        pf = kPfRgb | kPfAlphaPixels, r = 0x7C00, g = 0x03E0, b = 0x001F, a = 0x8000;
        break;
    case Format::A4R4G4B4:
        pf = kPfRgb | kPfAlphaPixels, r = 0x0F00, g = 0x00F0, b = 0x000F, a = 0xF000;
        break;
    case Format::A8:
        pf = kPfAlpha, a = 0xFF;
        break;
    case Format::L8:
        pf = kPfLuminance, r = 0xFF;
        break;
    default:
        return kInvalidCall;
    }
    uint32_t bpp = BytesPerPixel(format);
    const DdsLevel& top = levels[0];
    // Zeroing the whole header lets the fields not written below, such as the compression code and
    // the cube and volume bits, read as absent.
    out->assign(kHeaderEnd, 0);
    Wr32(*out, 0, kMagic);
    Wr32(*out, 4, 124);
    uint32_t flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPitch | kFlagPixelFormat;
    // The flag is set only for a real chain. Parse takes a missing flag as one level, so a single
    // image still reads back correctly.
    if (levels.size() > 1) {
        flags |= kFlagMipCount;
    }
    Wr32(*out, 8, flags);
    Wr32(*out, 12, top.height);
    Wr32(*out, 16, top.width);
    Wr32(*out, 20, top.width * bpp);
    Wr32(*out, 28, static_cast<uint32_t>(levels.size()));
    Wr32(*out, 76, 32);
    Wr32(*out, 80, pf);
    Wr32(*out, 88, bpp * 8);
    Wr32(*out, 92, r);
    Wr32(*out, 96, g);
    Wr32(*out, 100, b);
    Wr32(*out, 104, a);
    Wr32(*out, 108, kCapsTexture | (levels.size() > 1 ? kCapsComplex | kCapsMipMap : 0));
    for (const DdsLevel& l : levels) {
        // Copies just the texels of each row, dropping any padding up to the source pitch, because
        // LevelBytes expects tightly packed rows. With 3 texels of 2 bytes and a pitch of 8, 6
        // bytes are written per row.
        size_t row = static_cast<size_t>(l.width) * bpp;
        for (uint32_t y = 0; y < l.height; ++y) {
            const uint8_t* src = l.bytes + static_cast<size_t>(y) * l.pitch;
            out->insert(out->end(), src, src + row);
        }
    }
    return kOk;
}

} // namespace gfx
