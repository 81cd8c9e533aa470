// Image files in memory: block decompression worked by hand, DDS layouts both ways, the other file
// kinds round trip, and damaged files refused without harm.
#include "Platform/Gfx/DdsCodec.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/ImageResample.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Os/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace gfx {
namespace {

// Builds image bytes in memory, runs them through the codec and compares result codes and ARGB
// pixels with values worked out here. Input is either a header written field by field or the
// output of EncodeImage and EncodeDds, which some tests then cut short or patch at known offsets.
// Block decoders and the resampler are called directly, with no file around them. The tests share
// only the little-endian writer and header builder below, plus the process's debug output sink,
// which one test replaces and must clear again. The writer indexes without a check, so the vector
// must already hold four bytes from the given offset.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// A DDS header for a block-compressed image.
std::vector<uint8_t> CompressedHeader(uint32_t w, uint32_t h, uint32_t fourCc, uint32_t mips = 0) {
    // Four bytes of magic and a 124-byte header; every offset below counts from the magic. Callers
    // append the block data themselves.
    std::vector<uint8_t> b(128, 0);
    Put32(b, 0, 0x20534444);
    Put32(b, 4, 124);
    // Caps, height, width and pixel format are always flagged as present; the mip count flag is
    // set only for a non-zero count.
    Put32(b, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (mips ? 0x20000 : 0));
    Put32(b, 12, h);
    Put32(b, 16, w);
    Put32(b, 28, mips);
    // The pixel format record has its own size field, and flag 0x4 says that the four-character
    // code identifies the format.
    Put32(b, 76, 32);
    Put32(b, 80, 0x4);
    Put32(b, 84, fourCc);
    Put32(b, 108, 0x1000);
    return b;
}

TEST(DxtBlocks, DecodeAsWorkedByHand) {
    // Red and blue end points in four-colour mode; row 0 uses indices 0, 1, 2, 3.
    const uint8_t fourColour[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    uint32_t out[16];
    // End points are little-endian 5-6-5 values: red is 0xF800 and blue 0x001F, and the first
    // being larger selects four colours. The index byte 0xE4 is 11 10 01 00 in binary and is read
    // from the low bits up.
    DecodeDxt1Block(fourColour, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[2], 0xFFAA0055u); // (2 red + blue) / 3
    EXPECT_EQ(out[3], 0xFF5500AAu);
    // The last three index bytes are zero, so every texel after row 0 takes the first end point.
    EXPECT_EQ(out[15], 0xFFFF0000u);
    // Blue below red: three colours and transparent black.
    const uint8_t threeColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0x0B, 0, 0, 0}; // indices 3, 2, 0, 0
    DecodeDxt1Block(threeColour, out);
    EXPECT_EQ(out[0], 0x00000000u);
    // The halfway colour truncates: (0 + 255) / 2 gives 127, or 0x7F, for both red and blue.
    EXPECT_EQ(out[1], 0xFF7F007Fu);
    EXPECT_EQ(out[2], 0xFF0000FFu);
    // Explicit alpha: nibbles F, 0, 4, 8 over a red block (always four-colour).
    const uint8_t dxt3[16] = {0x0F, 0x84, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // The low nibble of each byte comes first, so 0x0F, 0x84 reads F, 0, 4, 8. A nibble widens by
    // repeating itself: 4 becomes 0x44.
    DecodeDxt3Block(dxt3, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0x00FF0000u);
    EXPECT_EQ(out[2], 0x44FF0000u);
    EXPECT_EQ(out[3], 0x88FF0000u);
    // Interpolated alpha with eight steps (255 down to 0): indices 0, 1, 2, 7.
    const uint8_t dxt5[16] = {255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // Alpha indices are three bits each, packed from the low end across byte borders: 0x88, 0x0E
    // gives 000, 001, 010, 111. The third index takes two bits from the first byte and one from
    // the second.
    DecodeDxt5Block(dxt5, out);
    EXPECT_EQ(out[0] >> 24, 255u);
    EXPECT_EQ(out[1] >> 24, 0u);
    EXPECT_EQ(out[2] >> 24, 218u); // (6 * 255) / 7
    EXPECT_EQ(out[3] >> 24, 36u);  // 255 / 7
    // Six steps with explicit 0 and 255 when the first end point is not above the second.
    const uint8_t dxt5six[16] = {0, 200, 0xFE, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // 0xFE followed by 0 unpacks to 6, 7, 3, which covers both fixed values and one blend.
    DecodeDxt5Block(dxt5six, out);
    EXPECT_EQ(out[0] >> 24, 0u);   // index 6
    EXPECT_EQ(out[1] >> 24, 255u); // index 7
    EXPECT_EQ(out[2] >> 24, 80u);  // index 3: (3 * 0 + 2 * 200) / 5
}

TEST(DdsCodec, CompressedImagesClipTheirEdgeBlocks) {
    // 6 x 5 pixels take 2 x 2 blocks; block (1, 1) is blue, the others red.
    std::vector<uint8_t> file = CompressedHeader(6, 5, static_cast<uint32_t>(Format::Dxt1));
    const uint8_t red[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, blue[8] = {0x1F, 0, 0x1F, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Both iterators must come from the same array, so the choice is made twice. Blocks are
        // stored row by row, which makes the fourth one block (1, 1).
        file.insert(file.end(), i == 3 ? blue : red, (i == 3 ? blue : red) + 8);
    }
    DecodedImage img;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), kOk);
    EXPECT_EQ(img.info.fileFormat, ImageFileFormat::Dds);
    EXPECT_EQ(img.info.format, Format::A8R8G8B8);
    ASSERT_EQ(img.levels.size(), 1u);
    EXPECT_EQ(img.levels[0].width, 6u);
    // Pixel (5, 4) is the last of the image and lies in the blue block, of which only two texels
    // are inside the image. Pixel (5, 3), one row up, still belongs to the red block above.
    EXPECT_EQ(img.levels[0].pixels[4 * 6 + 5], 0xFF0000FFu);
    EXPECT_EQ(img.levels[0].pixels[3 * 6 + 5], 0xFFFF0000u);
}

TEST(DdsCodec, UncompressedFormatsRoundTripWithTheirLevels) {
    const Format formats[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5, Format::A1R5G5B5,
                              Format::X1R5G5B5, Format::A4R4G4B4, Format::L8,     Format::A8};
    const uint32_t colours[] = {0xFF000000u, 0x80FF8040u, 0xFFFFFFFFu, 0x00336699u};
    for (Format f : formats) {
        SCOPED_TRACE(FormatName(f));
        uint32_t bpp = BytesPerPixel(f);
        // Level 0 is 4 x 2, level 1 is 2 x 1.
        std::vector<uint8_t> l0(4 * 2 * bpp), l1(2 * 1 * bpp);
        // Eight texels over four colours put every colour in each row of level 0.
        for (uint32_t i = 0; i < 8; ++i) {
            EncodePixel(f, colours[i % 4], l0.data() + i * bpp);
        }
        EncodePixel(f, colours[1], l1.data());
        EncodePixel(f, colours[2], l1.data() + bpp);
        std::vector<uint8_t> file;
        // Each level is given as width, height, bytes per row and data; rows are tightly packed,
        // so level 0 has a pitch of 16 bytes at four bytes per pixel and 8 at two.
        ASSERT_EQ(EncodeDds(f, {{4, 2, 4 * bpp, l0.data()}, {2, 1, 2 * bpp, l1.data()}}, &file), kOk);
        DecodedImage img;
        ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), kOk);
        EXPECT_EQ(img.info.format, f);
        EXPECT_EQ(img.info.mipLevels, 2u);
        ASSERT_EQ(img.levels.size(), 2u);
        for (uint32_t i = 0; i < 8; ++i) {
            // The expected value is decoded from the stored bytes, not taken from the source
            // colour, because the narrower formats cannot hold all its bits.
            EXPECT_EQ(img.levels[0].pixels[i], DecodePixel(f, l0.data() + i * bpp)) << i;
        }
        EXPECT_EQ(img.levels[1].pixels[1], DecodePixel(f, l1.data() + bpp));
    }
}

TEST(DdsCodec, ShortMipChainKeepsTheWholeLevels) {
    // Three levels announced (4x4, 2x2, 1x1) but the data stops inside the third.
    std::vector<uint8_t> l0(4 * 4 * 4, 0x11), l1(2 * 2 * 4, 0x22), l2(4, 0x33);
    std::vector<uint8_t> file;
    ASSERT_EQ(EncodeDds(Format::A8R8G8B8, {{4, 4, 16, l0.data()}, {2, 2, 8, l1.data()}, {1, 1, 4, l2.data()}}, &file),
              kOk);
    // The levels take 64, 16 and 4 bytes; losing two leaves half of the 1x1 level, so only the
    // first two are complete.
    file.resize(file.size() - 2);
    DecodedImage img;
    ASSERT_EQ(DecodeImage(file.data(), file.size(), &img), kOk);
    EXPECT_EQ(img.levels.size(), 2u);
    // The reported count follows the levels kept, not the three in the header.
    EXPECT_EQ(img.info.mipLevels, 2u);
    EXPECT_EQ(img.levels[1].pixels[0], 0x22222222u);
}

TEST(ImageCodec, DamagedOrUnsupportedFilesAreRefused) {
    std::vector<uint8_t> cube = CompressedHeader(4, 4, static_cast<uint32_t>(Format::Dxt1));
    // Offset 112 is the second caps word, where 0x200 marks a cube map.
    Put32(cube, 112, 0x200);
    std::vector<uint8_t> wideDds = CompressedHeader(100000, 4, static_cast<uint32_t>(Format::Dxt1));
    std::vector<uint8_t> otherBlocks = CompressedHeader(4, 4, 0x32495441); // "ATI2"
    // One full 16-byte block for 4 x 4 pixels, so that missing data cannot be the reason for the
    // refusal.
    otherBlocks.resize(otherBlocks.size() + 16);
    // 8 x 8 pixels need four blocks of 16 bytes, and none follow the header.
    std::vector<uint8_t> noData = CompressedHeader(8, 8, static_cast<uint32_t>(Format::Dxt5));
    std::vector<uint8_t> png;
    ArgbImage img{4, 4, std::vector<uint32_t>(16, 0xFF00FF00u)};
    ASSERT_EQ(EncodeImage(ImageFileFormat::Png, img, false, &png), kOk);
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> badPng = png;
    // The PNG signature and header chunk fill the first 33 bytes (8 + 25) and stay intact; the
    // damage falls on what comes after.
    for (size_t i = 40; i < badPng.size(); ++i) {
        badPng[i] ^= 0x5A;
    }
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"magic only", {'D', 'D', 'S', ' '}},
        {"cube map", cube},
        {"too wide", wideDds},
        {"unknown block layout", otherBlocks},
        {"blocks missing", noData},
        {"cut png", cutPng},
        {"scrambled png", badPng},
        {"gif", gif},
        {"noise", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        DecodedImage out;
        // The empty case passes a size of 0 with a pointer that may be null.
        EXPECT_EQ(DecodeImage(c.bytes.data(), c.bytes.size(), &out), kInvalidData) << c.name;
    }
}

TEST(ImageCodec, ImagesLargerThanTheirFileCanHoldAreRefused) {
    // Headers that claim millions of pixels over a few bytes of data: decoding them would fill
    // the missing data with zeros and allocate for the whole claimed size.
    std::vector<uint8_t> tga = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x10, 8, 0x20};
    // Image type 11 is run-length grey. FF 7F is a run of 128 pixels and 00 00 one literal pixel,
    // so the file holds 129 of the 4096 x 4096 it claims.
    tga.insert(tga.end(), {0xFF, 0x7F, 0x00, 0x00});
    ArgbImage small{8, 8, std::vector<uint32_t>(64, 0xFF336699u)};
    std::vector<uint8_t> bmp, jpg;
    ASSERT_EQ(EncodeImage(ImageFileFormat::Bmp, small, false, &bmp), kOk);
    ASSERT_EQ(EncodeImage(ImageFileFormat::Jpg, small, false, &jpg), kOk);
    // Offsets 18 and 22 are the width and height in the BMP header; the pixel data stays that of
    // an 8 x 8 image.
    Put32(bmp, 18, 2048);
    Put32(bmp, 22, 2048);
    // The frame header's height and width, big-endian after the marker FF C0 and its length.
    for (size_t i = 0; i + 9 < jpg.size(); ++i) {
        // Two length bytes and a precision byte follow the marker, so height starts at i + 5 and
        // width at i + 7. If no such marker were found, nothing would be patched and the size
        // checks below would fail.
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            jpg[i + 5] = jpg[i + 7] = 0x10;
            jpg[i + 6] = jpg[i + 8] = 0x00;
            break;
        }
    }
    struct Case {
        const char* name;
        // A reference to the vectors above, which must outlive the table.
        const std::vector<uint8_t>& bytes;
        uint32_t width, height;
    };
    const Case cases[] = {{"tga", tga, 4096, 4096}, {"bmp", bmp, 2048, 2048}, {"jpg", jpg, 4096, 4096}};
    for (const Case& c : cases) {
        ImageInfo info;
        ASSERT_EQ(ReadImageInfo(c.bytes.data(), c.bytes.size(), &info), kOk) << c.name << ": the header reads";
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        DecodedImage out;
        EXPECT_EQ(DecodeImage(c.bytes.data(), c.bytes.size(), &out), kInvalidData) << c.name;
        // A refused image must leave no levels behind.
        EXPECT_TRUE(out.levels.empty()) << c.name;
    }
    // A PNG chunk that claims more bytes than follow is refused before the decoder sizes its
    // buffer by the claim.
    std::vector<uint8_t> png;
    ASSERT_EQ(EncodeImage(ImageFileFormat::Png, small, false, &png), kOk);
    for (size_t i = 8; i + 8 < png.size(); ++i) {
        // The chunk's length sits in the four bytes before its type, so i is the top byte of the
        // length. Setting it to 0x7F claims over two billion bytes.
        if (std::memcmp(png.data() + i + 4, "IDAT", 4) == 0) {
            png[i] = 0x7F;
            break;
        }
    }
    std::string output;
    os::SetDebugOutputSink([&](std::string_view text) { output += text; });
    DecodedImage cut;
    // EXPECT rather than ASSERT matters here: a failure carries on to the call that clears the
    // sink, which would otherwise keep a reference to a dead local string.
    EXPECT_EQ(DecodeImage(png.data(), png.size(), &cut), kInvalidData);
    os::SetDebugOutputSink({});
    // The exact text shows that the chunk length check refused the file, not a later decoding
    // step.
    EXPECT_EQ(output, "Image file: PNG chunk cut short\n");

    // A large image its file really holds still decodes.
    ArgbImage flat{512, 512, std::vector<uint32_t>(512 * 512, 0xFF000000u)};
    std::vector<uint8_t> large;
    // Equal pixels compress to a tiny part of their raw size, so a limit that compared file size
    // with raw size would wrongly refuse this file.
    ASSERT_EQ(EncodeImage(ImageFileFormat::Png, flat, false, &large), kOk);
    DecodedImage out;
    EXPECT_EQ(DecodeImage(large.data(), large.size(), &out), kOk);
}

// CRC-32 as PNG chunks carry it (bit by bit: a reference, not a fast one).
uint32_t ReferenceCrc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

TEST(ImageCodec, PngFilesAreWellFormedChunkByChunk) {
    // Decoders that check chunk checksums (other programs, not ours) refuse a file with a wrong one.
    ArgbImage img{5, 3, std::vector<uint32_t>(15, 0xFF204060u)};
    // A single translucent white texel among opaque ones shows whether alpha was kept.
    img.pixels[7] = 0x80FFFFFFu;
    for (bool alpha : {false, true}) {
        std::vector<uint8_t> png;
        ASSERT_EQ(EncodeImage(ImageFileFormat::Png, img, alpha, &png), kOk);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1A\n", 8), 0);
        std::string kinds;
        size_t at = 8;
        // Length, type and checksum take 12 bytes, so even an empty chunk such as IEND needs that
        // many.
        while (at + 12 <= png.size()) {
            const uint32_t length =
                (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) | png[at + 3];
            // Must stop the test on failure, because the checksum reads below would run past the
            // buffer.
            ASSERT_LE(at + 12 + length, png.size());
            const uint8_t* crcAt = png.data() + at + 8 + length;
            const uint32_t stored =
                (uint32_t{crcAt[0]} << 24) | (uint32_t{crcAt[1]} << 16) | (uint32_t{crcAt[2]} << 8) | crcAt[3];
            kinds += std::string(reinterpret_cast<const char*>(png.data() + at + 4), 4) + " ";
            // The checksum covers the type and the data but not the length field, hence length + 4
            // bytes from at + 4.
            EXPECT_EQ(stored, ReferenceCrc32(png.data() + at + 4, length + 4)) << kinds;
            at += 12 + length;
        }
        EXPECT_EQ(at, png.size());
        EXPECT_EQ(kinds, "IHDR IDAT IEND ");
        // After the 8-byte signature and the chunk's length and type come width, height and bit
        // depth (9 bytes), which puts the colour type at byte 25: 6 with alpha, 2 without.
        EXPECT_EQ(png[8 + 8 + 9], alpha ? 6 : 2) << "colour type";
        DecodedImage out;
        ASSERT_EQ(DecodeImage(png.data(), png.size(), &out), kOk);
        EXPECT_EQ(out.levels[0].pixels[7] | (alpha ? 0u : 0xFF000000u), alpha ? 0x80FFFFFFu : 0xFFFFFFFFu);
    }
}

TEST(ImageCodec, FileKindsRoundTrip) {
    // Six distinct texels, some translucent.
    ArgbImage img{3, 2, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF123456u, 0x40FFFFFFu, 0xFF000000u}};
    struct Case {
        ImageFileFormat kind;
        bool alpha;
        Format loads;
    };
    const Case cases[] = {
        {ImageFileFormat::Png, true, Format::A8R8G8B8}, {ImageFileFormat::Png, false, Format::X8R8G8B8},
        {ImageFileFormat::Tga, true, Format::A8R8G8B8}, {ImageFileFormat::Bmp, false, Format::X8R8G8B8},
        {ImageFileFormat::Dds, true, Format::A8R8G8B8}, {ImageFileFormat::Dds, false, Format::X8R8G8B8},
    };
    for (const Case& c : cases) {
        // Packs both case fields into one number: the last digit is the alpha flag, the rest the
        // file kind.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.alpha);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(EncodeImage(c.kind, img, c.alpha, &bytes), kOk);
        ImageInfo info;
        ASSERT_EQ(ReadImageInfo(bytes.data(), bytes.size(), &info), kOk);
        EXPECT_EQ(info.fileFormat, c.kind);
        EXPECT_EQ(info.width, 3u);
        EXPECT_EQ(info.height, 2u);
        EXPECT_EQ(info.format, c.loads);
        DecodedImage back;
        ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), &back), kOk);
        for (size_t i = 0; i < 6; ++i) {
            // Without alpha, texels come back opaque: 0x000000FF is expected as 0xFF0000FF. With
            // alpha, that fully transparent texel must still keep its blue.
            uint32_t expected = c.alpha ? img.pixels[i] : img.pixels[i] | 0xFF000000u;
            EXPECT_EQ(back.levels[0].pixels[i], expected) << i;
        }
    }
    // JPEG loses a little and never keeps alpha.
    ArgbImage flat{16, 16, std::vector<uint32_t>(256, 0x80336699u)};
    std::vector<uint8_t> jpg;
    // Alpha is requested on purpose; the result must still be opaque.
    ASSERT_EQ(EncodeImage(ImageFileFormat::Jpg, flat, true, &jpg), kOk);
    DecodedImage back;
    ASSERT_EQ(DecodeImage(jpg.data(), jpg.size(), &back), kOk);
    EXPECT_EQ(back.info.format, Format::X8R8G8B8);
    EXPECT_EQ(back.info.fileFormat, ImageFileFormat::Jpg);
    // The image is one flat colour, so any pixel would serve.
    uint32_t p = back.levels[0].pixels[100];
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x66, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x99, 3);
}

TEST(ImageResample, FiltersWorkedByHand) {
    ArgbImage row{4, 1, {0xFF000000u, 0xFF0000FFu, 0xFFFF0000u, 0xFFFFFFFFu}};
    // Halving averages neighbours: (0 + 255) / 2 rounds to 128.
    ArgbImage half = Resample(row, 2, 1, ResampleFilter::Box);
    EXPECT_EQ(half.pixels, (std::vector<uint32_t>{0xFF000080u, 0xFFFF8080u}));
    ArgbImage nearest = Resample(row, 2, 1, ResampleFilter::Point);
    // Each output centre maps to (i + 0.5) * 2, that is 1 and 3, so the second pixel of each pair
    // is taken.
    EXPECT_EQ(nearest.pixels, (std::vector<uint32_t>{0xFF0000FFu, 0xFFFFFFFFu}));
    // Doubling linearly puts a quarter and three quarters between neighbours.
    ArgbImage two{2, 1, {0xFF000000u, 0xFF0000FFu}};
    ArgbImage doubled = Resample(two, 4, 1, ResampleFilter::Linear);
    // Output centres fall at -0.25, 0.25, 0.75 and 1.25 in the source. The outer two clamp to the
    // edge pixels; the inner two give 63.75 and 191.25, rounded to 0x40 and 0xBF.
    EXPECT_EQ(doubled.pixels, (std::vector<uint32_t>{0xFF000000u, 0xFF000040u, 0xFF0000BFu, 0xFF0000FFu}));
    ArgbImage square{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}};
    // Each channel is 255 in two of the four pixels, so the mean of 127.5 rounds up to 0x80.
    EXPECT_EQ(NextMipLevel(square, ResampleFilter::Box).pixels, (std::vector<uint32_t>{0xFF808080u}));
}

} // namespace
} // namespace gfx
