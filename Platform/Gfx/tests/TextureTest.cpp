// Textures, surfaces and the texel formats they store.
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

// Runs each set of arguments through Texture::Create with no device, and checks that the output is
// filled on success and left empty on refusal. The two render target rows differ only in their
// pool, which decides the result.
TEST(Texture, CreationChecksItsArguments) {
    struct Case {
        const char* name;
        uint32_t w, h, levels, usage;
        Format format;
        Pool pool;
        Result result;
    };
    const Case cases[] = {
        {"plain", 8, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, kOk},
        {"zero width", 0, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, kInvalidCall},
        {"too large", 20000, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, kInvalidCall},
        {"compressed", 8, 8, 1, 0, Format::Dxt1, Pool::Managed, kInvalidCall},
        {"depth", 8, 8, 1, 0, Format::D24S8, Pool::Managed, kInvalidCall},
        {"levels past the chain", 8, 2, 5, 0, Format::R5G6B5, Pool::Managed, kInvalidCall},
        {"render target managed", 8, 8, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Managed, kInvalidCall},
        {"render target", 8, 8, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, kOk},
    };
    for (const Case& c : cases) {
        Ref<Texture> t;
        EXPECT_EQ(Texture::Create(c.w, c.h, c.levels, c.usage, c.format, c.pool, nullptr, t.Out()), c.result) << c.name;
        EXPECT_EQ(t.Get() != nullptr, c.result == kOk) << c.name;
    }
}

TEST(Texture, FullChainHalvesDownToOneTexel) {
    Ref<Texture> t;
    // A level count of 0 asks for the full chain.
    ASSERT_EQ(Texture::Create(8, 2, 0, 0, Format::R5G6B5, Pool::Managed, nullptr, t.Out()), kOk);
    ASSERT_EQ(t->GetLevelCount(), 4u);
    // A side that reaches 1 stays there while the other keeps halving, so the longer side sets the
    // number of levels.
    const uint32_t sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
        SurfaceDesc d;
        ASSERT_EQ(t->GetLevelDesc(i, &d), kOk);
        EXPECT_EQ(d.width, sizes[i][0]);
        EXPECT_EQ(d.height, sizes[i][1]);
        EXPECT_EQ(d.format, Format::R5G6B5);
    }
    SurfaceDesc d;
    // Levels are numbered from 0, so 4 is the first one past the end.
    EXPECT_EQ(t->GetLevelDesc(4, &d), kInvalidCall);
}

TEST(Texture, LockingGuardsItsLevelsAndRectangles) {
    Ref<Texture> t;
    ASSERT_EQ(Texture::Create(4, 4, 2, 0, Format::A8R8G8B8, Pool::Managed, nullptr, t.Out()), kOk);
    LockedRect whole, part;
    ASSERT_EQ(t->LockRect(0, &whole, nullptr, 0), kOk);
    // Four texels of 4 bytes per row.
    EXPECT_EQ(whole.pitch, 16);
    EXPECT_EQ(t->LockRect(0, &part, nullptr, 0), kInvalidCall); // already locked
    EXPECT_EQ(t->LockRect(1, &part, nullptr, 0), kOk);          // other levels are separate
    t->UnlockRect(1);
    EXPECT_EQ(t->UnlockRect(0), kOk);
    // The level is no longer locked, and an unlock without a matching lock is refused.
    EXPECT_EQ(t->UnlockRect(0), kInvalidCall);
    Rect r{1, 2, 3, 4};
    ASSERT_EQ(t->LockRect(0, &part, &r, 0), kOk);
    // Bits points at the rectangle's top left texel: 2 rows of 16 bytes plus 1 texel of 4 is 36
    // bytes in. Comparing with the earlier lock also requires the storage to stay at one address
    // between locks.
    EXPECT_EQ(static_cast<uint8_t*>(part.bits) - static_cast<uint8_t*>(whole.bits), 2 * 16 + 1 * 4);
    t->UnlockRect(0);
    // In order: right edge past the width, negative left edge, no width, and bottom above top.
    const Rect bad[] = {{0, 0, 5, 1}, {-1, 0, 1, 1}, {2, 2, 2, 3}, {0, 3, 1, 2}};
    for (const Rect& b : bad) {
        EXPECT_EQ(t->LockRect(0, &part, &b, 0), kInvalidCall);
    }
}

TEST(Texture, LevelSurfacesShareTheTexturesCount) {
    Ref<Texture> t;
    ASSERT_EQ(Texture::Create(4, 4, 0, 0, Format::A8R8G8B8, Pool::Managed, nullptr, t.Out()), kOk);
    Surface* level = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(1, &level), kOk);
    // Taking a level raises the count of the texture itself, so holding either one keeps both
    // alive.
    EXPECT_EQ(t->RefCount(), 2u);
    EXPECT_EQ(level->GetContainer(), t.Get());
    EXPECT_EQ(level->Width(), 2u);
    // Dropping the texture's own reference leaves it alive through its level.
    Texture* raw = t.Detach();
    EXPECT_EQ(raw->Release(), 1u);
    LockedRect locked;
    EXPECT_EQ(level->LockRect(&locked, nullptr, 0), kOk);
    level->UnlockRect();
    // This was the last reference, so the texture and its levels are gone and neither pointer may
    // be used any more.
    EXPECT_EQ(level->Release(), 0u);
}

TEST(PixelFormat, ConvertsToAndFromArgb) {
    struct Case {
        Format format;
        uint32_t argb;
        uint32_t texel; // as stored, little-endian
        uint32_t back;  // read back as ARGB
    };
    // For the R5G6B5 row, green 0x80 becomes 128 * 63 / 255 = 31.6, rounded to 32, and 32 expands
    // back to 130 or 0x82. One bit of alpha rounds the same way: 128 gives 1 and 127 gives 0.
    // Formats with an unused X part store it as ones.
    const Case cases[] = {
        {Format::A8R8G8B8, 0x80112233u, 0x80112233u, 0x80112233u},
        {Format::X8R8G8B8, 0x00112233u, 0xFF112233u, 0xFF112233u},
        {Format::R5G6B5, 0xFFFF8000u, 0xFC00u, 0xFFFF8200u},   // 31, 32, 0
        {Format::A1R5G5B5, 0x80FF0000u, 0xFC00u, 0xFFFF0000u}, // alpha 128 rounds up to 1
        {Format::A1R5G5B5, 0x7F00FF00u, 0x03E0u, 0x0000FF00u},
        {Format::X1R5G5B5, 0x000000FFu, 0x801Fu, 0xFF0000FFu},
        {Format::A4R4G4B4, 0x88FF4400u, 0x8F40u, 0x88FF4400u},
        {Format::A8, 0x7F123456u, 0x7Fu, 0x7F000000u},
        {Format::L8, 0xFF808080u, 0x80u, 0xFF808080u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        // Cleared first, so formats of one or two bytes leave zeros in the upper part of the word
        // compared below.
        uint8_t texel[4] = {};
        EncodePixel(c.format, c.argb, texel);
        // The top byte is cast before the shift, because a value of 0x80 or more moved up by 24
        // would not fit a signed int.
        uint32_t stored = texel[0] | texel[1] << 8 | texel[2] << 16 | static_cast<uint32_t>(texel[3]) << 24;
        EXPECT_EQ(stored, c.texel);
        EXPECT_EQ(DecodePixel(c.format, texel), c.back);
    }
}

} // namespace
} // namespace gfx
