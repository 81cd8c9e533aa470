// Textures and surfaces from image files and back, through the null device.
#include "Platform/Gfx/DdsCodec.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Gfx/TextureIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace gfx {
namespace {

namespace fs = std::filesystem;

// Encodes an image to PNG bytes in memory, so the loading tests need no image files beside them. A
// failed encode is reported and the bytes are returned anyway, because a function with a result
// cannot use ASSERT.
std::vector<uint8_t> Png(const ArgbImage& img, bool alpha = true) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(EncodeImage(ImageFileFormat::Png, img, alpha, &bytes), kOk);
    return bytes;
}

// Returns one level as tightly packed ARGB, whatever its stored format, so tests can compare whole
// levels with plain vectors. The level must not be locked already, since it takes its own
// read-only lock.
std::vector<uint32_t> ReadLevel(Texture* t, uint32_t level) {
    Surface* s = t->Level(level);
    // Widened before multiplying, so the product is computed as size_t.
    std::vector<uint32_t> px(static_cast<size_t>(s->Width()) * s->Height());
    LockedRect locked;
    EXPECT_EQ(s->LockRect(&locked, nullptr, lock::ReadOnly), kOk);
    for (uint32_t y = 0; y < s->Height(); ++y) {
        // Source rows are a pitch apart and may be padded, while the output rows are exactly one
        // width apart.
        DecodeRow(s->GetFormat(), static_cast<const uint8_t*>(locked.bits) + y * locked.pitch,
                  px.data() + y * s->Width(), s->Width());
    }
    s->UnlockRect();
    return px;
}

// Gives each test a null device and an empty temporary folder of its own, so files written by one
// test cannot be found by another. The folder and its contents are removed after the test, also
// when an assertion in it failed.
class TextureIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        PresentParams p;
        ASSERT_EQ(NullDevice::Create(p, device.Out()), kOk);
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it chose.
        char pattern[] = "/tmp/gfxioXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    Ref<NullDevice> device;
    std::string folder;
};

TEST_F(TextureIOTest, SizesLevelsAndFormatFollowTheArguments) {
    ArgbImage img{5, 3, std::vector<uint32_t>(15, 0x80FF0000u)};
    auto bytes = Png(img);
    struct Case {
        const char* name;
        uint32_t width, mips;
        Format format;
        uint32_t expectW, expectH, expectLevels;
        Format expectFormat;
    };
    // The level counts follow from the final size. 5 by 3 rounds up to 8 by 4, giving 8x4, 4x2,
    // 2x1, 1x1: four levels. Kept exact it gives 5x3, 2x1, 1x1: three. A PNG holds a single image,
    // so taking the levels from the file gives one.
    const Case cases[] = {
        {"defaults round up to powers of two", kDefault, kDefault, Format::Unknown, 8, 4, 4, Format::A8R8G8B8},
        {"exact size", kDefaultNonPow2, kDefault, Format::Unknown, 5, 3, 3, Format::A8R8G8B8},
        {"levels from the file", kDefaultNonPow2, kFromFile, Format::Unknown, 5, 3, 1, Format::A8R8G8B8},
        {"size and format asked for", 16, 2, Format::R5G6B5, 16, 3, 2, Format::R5G6B5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> tex;
        ImageInfo info;
        // The table has no height column. The default markers serve for both sides, and the row
        // with width 16 keeps the file's height of 3.
        uint32_t height = c.width == 16 ? kDefaultNonPow2 : c.width;
        ASSERT_EQ(CreateTextureFromFileInMemoryEx(device.Get(), bytes.data(), bytes.size(), c.width, height, c.mips, 0,
                                                  c.format, Pool::Managed, kDefault, kDefault, 0, &info, tex.Out()),
                  kOk);
        // The info describes the file, so it stays 5 by 3 even when the texture is scaled.
        EXPECT_EQ(info.width, 5u);
        EXPECT_EQ(info.height, 3u);
        EXPECT_EQ(tex->Width(), c.expectW);
        EXPECT_EQ(tex->Height(), c.expectH);
        EXPECT_EQ(tex->GetLevelCount(), c.expectLevels);
        EXPECT_EQ(tex->GetFormat(), c.expectFormat);
        // A uniform image stays uniform whatever the scaling.
        uint32_t expected = c.expectFormat == Format::R5G6B5 ? 0xFFFF0000u : 0x80FF0000u;
        // R5G6B5 stores no alpha, so the 0x80 is lost and reads back as 0xFF. Full red survives
        // the trip through 5 bits.
        EXPECT_EQ(ReadLevel(tex.Get(), 0)[0], expected);
    }
}

TEST_F(TextureIOTest, FiltersColourKeyAndMipLevels) {
    ArgbImage two{2, 1, {0xFFFF0000u, 0xFF0000FFu}};
    auto bytes = Png(two);
    struct Case {
        const char* name;
        uint32_t filter, colorKey;
        std::vector<uint32_t> row;
    };
    // Two texels are loaded into a row of four. Point sampling doubles each one, no filter copies
    // them unscaled and leaves the rest zero, and a colour key turns matching texels into
    // transparent black. A key of 0 switches that off.
    const Case cases[] = {
        {"point", imagefilter::Point, 0, {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}},
        {"none copies into the corner", imagefilter::None, 0, {0xFFFF0000u, 0xFF0000FFu, 0, 0}},
        {"colour key", imagefilter::Point, 0xFFFF0000u, {0, 0, 0xFF0000FFu, 0xFF0000FFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> tex;
        ASSERT_EQ(CreateTextureFromFileInMemoryEx(device.Get(), bytes.data(), bytes.size(), 4, 1, 1, 0,
                                                  Format::A8R8G8B8, Pool::Managed, c.filter, kDefault, c.colorKey,
                                                  nullptr, tex.Out()),
                  kOk);
        EXPECT_EQ(ReadLevel(tex.Get(), 0), c.row);
    }
    // The default chain averages each level from the one above.
    ArgbImage square{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}};
    auto sq = Png(square);
    Ref<Texture> tex;
    ASSERT_EQ(CreateTextureFromFileInMemory(device.Get(), sq.data(), sq.size(), tex.Out()), kOk);
    ASSERT_EQ(tex->GetLevelCount(), 2u);
    // Each channel is 255 in two of the four texels, so the average is 510 / 4 = 127.5, rounded up
    // to 128 or 0x80. Alpha is 255 throughout.
    EXPECT_EQ(ReadLevel(tex.Get(), 1)[0], 0xFF808080u);
    // Changing level 0 and filtering again rebuilds the rest.
    LockedRect locked;
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, 0), kOk);
    for (int i = 0; i < 4; ++i) {
        // Row i / 2 and column i % 2 visit the four texels of the 2 by 2 level.
        EncodePixel(Format::A8R8G8B8, 0xFF204060u,
                    static_cast<uint8_t*>(locked.bits) + (i / 2) * locked.pitch + (i % 2) * 4);
    }
    tex->UnlockRect(0);
    // The source is level 0. Averaging one colour gives the same colour, so a level 1 that was not
    // rebuilt would still show the old grey.
    ASSERT_EQ(FilterTexture(tex.Get(), 0, kDefault), kOk);
    EXPECT_EQ(ReadLevel(tex.Get(), 1)[0], 0xFF204060u);
}

TEST_F(TextureIOTest, DdsLevelsComeFromTheFile) {
    // A file whose second level is not the average of the first: it must be kept as it is.
    std::vector<uint8_t> l0(2 * 2 * 4), l1(4);
    for (int i = 0; i < 4; ++i) {
        // R5G6B5 texels are 2 bytes, so the 2 by 2 level fills 8 bytes in rows of 4.
        EncodePixel(Format::R5G6B5, 0xFFFF0000u, l0.data() + i * 2);
    }
    EncodePixel(Format::R5G6B5, 0xFF0000FFu, l1.data());
    std::vector<uint8_t> file;
    // Each entry gives width, height, bytes per row and the texels, largest level first.
    ASSERT_EQ(EncodeDds(Format::R5G6B5, {{2, 2, 4, l0.data()}, {1, 1, 2, l1.data()}}, &file), kOk);
    Ref<Texture> tex;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device.Get(), file.data(), file.size(), kDefaultNonPow2, kDefaultNonPow2,
                                              kFromFile, 0, Format::Unknown, Pool::Managed, imagefilter::None,
                                              imagefilter::None, 0, nullptr, tex.Out()),
              kOk);
    EXPECT_EQ(tex->GetFormat(), Format::R5G6B5);
    ASSERT_EQ(tex->GetLevelCount(), 2u);
    // Averaging the red first level would give red, so blue proves the level came from the file.
    EXPECT_EQ(ReadLevel(tex.Get(), 1)[0], 0xFF0000FFu);
    // Saved as DDS the texture keeps its format and levels.
    std::vector<uint8_t> saved;
    ASSERT_EQ(SaveTextureToFileInMemory(&saved, ImageFileFormat::Dds, tex.Get()), kOk);
    // Compares every byte, header included, so the writer must produce the same file from a
    // texture as from the raw levels.
    EXPECT_EQ(saved, file);
}

TEST_F(TextureIOTest, SurfacesLoadRectanglesFromFilesSurfacesAndMemory) {
    ArgbImage strip{4, 1, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u}};
    auto bytes = Png(strip);
    Ref<Surface> s;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, Format::A8R8G8B8, Pool::SystemMem, s.Out()), kOk);
    // Rectangles are left, top, right, bottom, with right and bottom excluded. Texels 1 and 2 of
    // the strip go to columns 2 and 3 of row 1.
    Rect src{1, 0, 3, 1}, dest{2, 1, 4, 2};
    ImageInfo info;
    ASSERT_EQ(
        LoadSurfaceFromFileInMemory(s.Get(), &dest, bytes.data(), bytes.size(), &src, imagefilter::None, 0, &info),
        kOk);
    // The width of the whole file, not the 2 texels that were asked for.
    EXPECT_EQ(info.width, 4u);
    LockedRect locked;
    s->LockRect(&locked, nullptr, lock::ReadOnly);
    auto at = [&](int x, int y) {
        return DecodePixel(Format::A8R8G8B8, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4);
    };
    EXPECT_EQ(at(2, 1), 0xFF000002u);
    EXPECT_EQ(at(3, 1), 0xFF000003u);
    EXPECT_EQ(at(1, 1), 0u); // outside the destination rectangle
    s->UnlockRect();
    // Its right edge of 5 is past the 4 texels of the file. The load is refused and not clipped.
    Rect outside{3, 0, 5, 1};
    EXPECT_EQ(LoadSurfaceFromFileInMemory(s.Get(), nullptr, bytes.data(), bytes.size(), &outside, imagefilter::None, 0,
                                          nullptr),
              kInvalidCall);
    // Surface to surface converts the format.
    Ref<Surface> small;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, Format::R5G6B5, Pool::SystemMem, small.Out()), kOk);
    // Picks out the two texels loaded above, matching the 2 by 1 destination exactly so no scaling
    // is needed.
    Rect row{2, 1, 4, 2};
    ASSERT_EQ(LoadSurfaceFromSurface(small.Get(), nullptr, s.Get(), &row, imagefilter::None, 0), kOk);
    // Memory in one format into a surface of another.
    const uint16_t texels[2] = {0xF800, 0x001F};
    Rect all{0, 0, 2, 1};
    // The 4 is the bytes per source row: two texels of 2 bytes.
    ASSERT_EQ(LoadSurfaceFromMemory(small.Get(), nullptr, texels, Format::R5G6B5, 4, &all, imagefilter::None, 0), kOk);
    small->LockRect(&locked, nullptr, lock::ReadOnly);
    // Two bytes in is the second texel. Its blue of 31 expands to 255, and alpha reads as opaque
    // because none is stored.
    EXPECT_EQ(DecodePixel(Format::R5G6B5, static_cast<uint8_t*>(locked.bits) + 2), 0xFF0000FFu);
    small->UnlockRect();
}

TEST_F(TextureIOTest, FilesResolveGamePathsAndAreWrittenWhole) {
    fs::create_directories(folder + "/Gfx/Icons");
    // Four different alphas, among them 0 with a colour still present, so a step that multiplied
    // colour by alpha or cleared invisible texels would show up.
    ArgbImage img{2, 2, {0xFF102030u, 0x80405060u, 0xFF708090u, 0x00A0B0C0u}};
    Ref<Surface> s;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 2, Format::A8R8G8B8, Pool::SystemMem, s.Out()), kOk);
    Rect all{0, 0, 2, 2};
    ASSERT_EQ(
        LoadSurfaceFromMemory(s.Get(), nullptr, img.pixels.data(), Format::A8R8G8B8, 8, &all, imagefilter::None, 0),
        kOk);
    // Written under one spelling, read under another with backslashes and other letter case.
    ASSERT_EQ(SaveSurfaceToFile(folder + "/Gfx/Icons/Star.png", ImageFileFormat::Png, s.Get(), nullptr), kOk);
    // No temporary file may remain beside the finished one after a successful save.
    EXPECT_FALSE(fs::exists(folder + "/Gfx/Icons/Star.png.tmp"));
    // Only the part after the temporary folder changes its spelling. On a file system that
    // respects letter case, the loader has to find the real names itself.
    std::string gamePath = folder + "\\gfx\\ICONS\\star.PNG";
    ImageInfo info;
    ASSERT_EQ(GetImageInfoFromFile(gamePath, &info), kOk);
    EXPECT_EQ(info.fileFormat, ImageFileFormat::Png);
    Ref<Texture> tex;
    ASSERT_EQ(CreateTextureFromFileEx(device.Get(), gamePath, kDefaultNonPow2, kDefaultNonPow2, 1, 0, Format::Unknown,
                                      Pool::Managed, imagefilter::None, imagefilter::None, 0, nullptr, tex.Out()),
              kOk);
    // The exact size, one level and no filter leave nothing to alter the texels, so they must
    // match the source exactly.
    EXPECT_EQ(ReadLevel(tex.Get(), 0), img.pixels);
    // The same bytes as the in-memory form; a missing folder writes nothing.
    std::vector<uint8_t> disk, memory;
    ASSERT_EQ(ReadFileBytes(gamePath, &disk), kOk);
    ASSERT_EQ(SaveSurfaceToFileInMemory(&memory, ImageFileFormat::Png, s.Get(), nullptr), kOk);
    EXPECT_EQ(disk, memory);
    // Saving does not create folders, which is why the icon folder had to be made at the start.
    EXPECT_EQ(SaveTextureToFile(folder + "/Nowhere/x.bmp", ImageFileFormat::Bmp, tex.Get()), kFail);
    EXPECT_FALSE(fs::exists(folder + "/Nowhere"));
    // Missing and damaged files give no texture.
    Ref<Texture> none;
    EXPECT_EQ(CreateTextureFromFile(device.Get(), folder + "/missing.png", none.Out()), kNotFound);
    // The repeated byte cannot match the "DDS " signature that such files begin with, so the data
    // is refused despite the file name.
    std::vector<uint8_t> junk(64, 0x42);
    ASSERT_EQ(WriteFileBytes(folder + "/junk.dds", junk), kOk);
    EXPECT_EQ(CreateTextureFromFile(device.Get(), folder + "/junk.dds", none.Out()), kInvalidData);
    // Neither failed load may leave anything in the output reference.
    EXPECT_FALSE(none);
}

TEST_F(TextureIOTest, CheckedCreationFillsInDefaults) {
    Ref<Texture> tex;
    // Both the default marker and a height of 0 become 256. As 256 is 2 to the power 8, the full
    // chain has 8 halvings plus the first level, 9 in all.
    ASSERT_EQ(CreateTextureChecked(device.Get(), kDefault, 0, kDefault, 0, Format::Unknown, Pool::Managed, tex.Out()),
              kOk);
    EXPECT_EQ(tex->Width(), 256u);
    EXPECT_EQ(tex->Height(), 256u);
    EXPECT_EQ(tex->GetLevelCount(), 9u);
    EXPECT_EQ(tex->GetFormat(), Format::A8R8G8B8);
}

} // namespace
} // namespace gfx
