// Height fields: generation and its determinism, access at and beyond the edges, raw height map
// files (read bottom-up, checked against their size, shared by every field of one file) and the
// saved images.
#include "Galaxy/HeightField.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
std::vector<float> AllValues(const CHeightField& field) {
    std::vector<float> values;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            values.push_back(field.GetValue(x, y));
        }
    }
    return values;
}

std::vector<uint8_t> HeightFieldBytes(const MemBuffer& buffer) {
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}
} // namespace

TEST(HeightField, GenerationRepeatsForOneSeedAndSpansZeroToOne) {
    CMidpointDisplacementHF first;
    CMidpointDisplacementHF second;
    ASSERT_EQ(first.Generate(512, 256, 0.67f, 1234, true, true), 1);
    ASSERT_EQ(second.Generate(512, 256, 0.67f, 1234, true, true), 1);
    const std::vector<float> values = AllValues(first);
    EXPECT_EQ(values, AllValues(second));
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_EQ(*low, 0.0f);
    EXPECT_EQ(*high, 1.0f);

    CMidpointDisplacementHF other;
    other.Generate(512, 256, 0.67f, 1235, true, true);
    EXPECT_NE(values, AllValues(other));
}

namespace {
// The values row by row folded into one 64-bit FNV-1a value of their bits.
uint64_t HeightHash(const CHeightField& field) {
    uint64_t hash = 14695981039346656037ull;
    for (float value : AllValues(field)) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}
} // namespace

TEST(HeightField, GeneratedFieldsKeepTheirValues) {
    // Fixed fields from fixed seeds: wide, tall and square shapes, the smallest ones, rough and
    // smooth, with and without zeroed seed points, and a second field made by the same generator
    // (continuing its draws, over the values of the first).
    struct Case {
        int32_t width;
        int32_t height;
        float roughness;
        uint32_t seed;
        bool zeroSeeds;
        int32_t secondWidth; // 0: one field only
        int32_t secondHeight;
        uint64_t hash;
    };
    const Case cases[] = {
        {512, 256, 0.67f, 1234u, true, 0, 0, 0x60605ee5d326c173ull},
        {512, 256, 0.91f, 77u, false, 0, 0, 0x6ce83b2ad7063b0eull},
        {256, 512, 0.55f, 5u, true, 0, 0, 0x815c1c69425370f1ull},
        {64, 64, 0.8f, 31337u, true, 0, 0, 0xf2ddc2b132107c3dull},
        {16, 8, 0.55f, 99u, true, 0, 0, 0x3afb1ec71570e29full},
        {1, 1, 0.6f, 3u, true, 0, 0, 0xaf63bd4c8601b7dfull},
        {2, 8, 0.6f, 4u, false, 0, 0, 0x9a61aa182f31a09bull},
        {64, 32, 0.7f, 12u, false, 32, 16, 0xea34c84574aabb48ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " seed " + std::to_string(c.seed));
        CMidpointDisplacementHF field;
        ASSERT_EQ(field.Generate(c.width, c.height, c.roughness, c.seed, c.zeroSeeds, true), 1);
        if (c.secondWidth > 0) {
            ASSERT_EQ(field.Generate(c.secondWidth, c.secondHeight, c.roughness, 0u, false, false), 1);
        }
        EXPECT_EQ(HeightHash(field), c.hash) << std::hex << "0x" << HeightHash(field);
    }
}

TEST(HeightField, AnArrayLeftByAFieldGoneServesTheNextAsIfNew) {
    // Fields that go leave their arrays, values and all, to the next fields of their size: a field
    // resized or generated (without zeroed seed points, so the seed points are read) into one
    // must be the field new memory gives.
    const auto leaveArray = [](float value) {
        CHeightField gone;
        gone.Resize(64, 32);
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                gone.SetValue(x, y, value + static_cast<float>(x));
            }
        }
    };
    std::vector<float> generated;
    {
        CMidpointDisplacementHF field;
        ASSERT_EQ(field.Generate(64, 32, 0.7f, 12u, false, true), 1);
        generated = AllValues(field);
    }
    for (float left : {5.0f, -3.0f}) {
        SCOPED_TRACE(left);
        leaveArray(left);
        CMidpointDisplacementHF field;
        ASSERT_EQ(field.Generate(64, 32, 0.7f, 12u, false, true), 1);
        EXPECT_EQ(AllValues(field), generated);
        leaveArray(left);
        CHeightField plain;
        plain.Resize(64, 32);
        EXPECT_EQ(AllValues(plain), std::vector<float>(64 * 32, 0.0f));
    }
}

TEST(HeightField, GenerationNeedsPowersOfTwo) {
    CMidpointDisplacementHF field;
    EXPECT_EQ(field.Generate(384, 256, 0.6f, 1, true, true), 0);
    EXPECT_EQ(field.Generate(256, 0, 0.6f, 1, true, true), 0);
    EXPECT_EQ(field.GetWidth(), 0);
    EXPECT_EQ(field.Generate(32, 32, 0.6f, 1, true, true), 1);
}

TEST(HeightField, ReadsAndWritesOutsideTheFieldAreRefused) {
    CHeightField field;
    field.Resize(4, 3);
    for (int32_t x = 0; x < 4; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            field.SetValue(x, y, static_cast<float>(10 * x + y));
        }
    }
    EXPECT_EQ(field.GetValue(3, 2), 32.0f);
    struct Case {
        int32_t x, y;
    };
    // (5, 0) lies inside the array's length but outside the field's columns.
    for (const Case& c : {Case{4, 0}, Case{5, 0}, Case{-1, 1}, Case{0, 3}, Case{0, -1}}) {
        EXPECT_EQ(field.GetValue(c.x, c.y), 0.0f) << c.x << "," << c.y;
        field.SetValue(c.x, c.y, 99.0f);
    }
    EXPECT_EQ(field.GetValue(1, 1), 11.0f);
    EXPECT_EQ(field.GetValue(0, 2), 2.0f);
}

TEST(HeightField, SampleSteps) {
    CHeightField field;
    field.Resize(65, 33);
    float sx = 0, sy = 0;
    field.GetSampleSteps(sx, sy, 65, 33);
    EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(1.0f, 1.0f));
    field.GetSampleSteps(sx, sy, 15, 7);
    EXPECT_FLOAT_EQ(sx, 4.0f);
    EXPECT_FLOAT_EQ(sy, 4.0f);
}

TEST(HeightField, RawFileIsReadBottomUpAndNormalised) {
    TempFolder folder;
    folder.Write("map_w003_h002.raw", std::string("\x01\x02\x03\x04\x05\x06", 6));
    CPregeneratedFileHF field;
    ASSERT_EQ(field.LoadFile(folder.File("map_w003_h002.raw"), 3, 2), 1);
    // The file's first row (1 2 3) is the field's last row.
    EXPECT_FLOAT_EQ(field.GetValue(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(field.GetValue(2, 1), 0.4f);
    EXPECT_FLOAT_EQ(field.GetValue(0, 0), 0.6f);
    EXPECT_FLOAT_EQ(field.GetValue(2, 0), 1.0f);
    EXPECT_EQ(field.IsWritable(), 0);
    field.SetValue(1, 1, 0.5f);
    EXPECT_FLOAT_EQ(field.GetValue(1, 1), 0.2f);
}

TEST(HeightField, ConstantFileIsNotNormalised) {
    TempFolder folder;
    folder.Write("flat.raw", std::string(8, '\x40'));
    CPregeneratedFileHF field;
    ASSERT_EQ(field.LoadFile(folder.File("flat.raw"), 4, 2), 1);
    EXPECT_EQ(AllValues(field), std::vector<float>(8, 64.0f));
}

TEST(HeightField, RawFileOfTheWrongSizeIsRejected) {
    TempFolder folder;
    LogCapture log;
    folder.Write("short.raw", std::string(10, '\x10'));
    for (auto [width, height] : {std::pair{4, 3}, std::pair{3, 3}, std::pair{0, 10}}) {
        CPregeneratedFileHF field;
        EXPECT_EQ(field.LoadFile(folder.File("short.raw"), width, height), 0) << width << "x" << height;
        EXPECT_EQ(field.GetWidth(), 0);
    }
    EXPECT_TRUE(log.Contains("Debug Error:  Height map"));
    CPregeneratedFileHF missing;
    EXPECT_EQ(missing.LoadFile(folder.File("none.raw"), 2, 2), 0);
    EXPECT_EQ(missing.LoadFile("", 2, 2), 0);
}

TEST(HeightField, FieldsOfOneFileShareItsValuesUntilTheLastIsGone) {
    TempFolder folder;
    folder.Write("shared.raw", std::string("\x00\x10\x20\x30", 4));
    ASSERT_EQ(CPregeneratedFileHF::GetInstanceCount(), 0);
    auto first = std::make_unique<CPregeneratedFileHF>();
    auto second = std::make_unique<CPregeneratedFileHF>();
    ASSERT_EQ(first->LoadFile(folder.File("shared.raw"), 2, 2), 1);
    // The second field takes the cached copy, even after the file is gone.
    std::filesystem::remove(folder.File("shared.raw"));
    folder.Write("shared.raw", "");
    ASSERT_EQ(second->LoadFile(folder.File("shared.raw"), 2, 2), 1);
    EXPECT_EQ(AllValues(*first), AllValues(*second));
    EXPECT_EQ(CPregeneratedFileHF::GetCachedFileCount(), 1u);
    first.reset();
    EXPECT_FLOAT_EQ(second->GetValue(1, 0), 1.0f);
    EXPECT_EQ(CPregeneratedFileHF::GetCachedFileCount(), 1u);
    second.reset();
    EXPECT_EQ(CPregeneratedFileHF::GetInstanceCount(), 0);
    EXPECT_EQ(CPregeneratedFileHF::GetCachedFileCount(), 0u);
}

TEST(HeightField, SavedImagesRoundTripByteForByte) {
    CMidpointDisplacementHF generated;
    generated.Generate(16, 8, 0.55f, 99, true, true);
    MemBuffer first(&GetMemPool(MemPool::UIGame));
    const uint32_t length = generated.Save(first);
    EXPECT_EQ(length, 12u + 16u * 8u * 4u);
    CHeightField loaded;
    uint32_t consumed = 0;
    ASSERT_TRUE(loaded.Load(first.GetDataPointer() + 4, length, consumed, 72));
    EXPECT_EQ(consumed, length);
    EXPECT_EQ(AllValues(loaded), AllValues(generated));
    MemBuffer second(&GetMemPool(MemPool::UIGame));
    loaded.Save(second);
    EXPECT_EQ(HeightFieldBytes(first), HeightFieldBytes(second));

    // An image that claims more values than it holds is refused.
    LogCapture log;
    CHeightField refused;
    EXPECT_FALSE(refused.Load(first.GetDataPointer() + 4, length - 4, consumed, 72));
    EXPECT_TRUE(log.Contains("Height field image"));

    TempFolder folder;
    folder.Write("terrain.raw", std::string("\x00\x40\x80\xff", 4));
    CPregeneratedFileHF file;
    ASSERT_EQ(file.LoadFile(folder.File("terrain.raw"), 2, 2), 1);
    MemBuffer fileImage(&GetMemPool(MemPool::UIGame));
    const uint32_t fileLength = file.Save(fileImage);
    CPregeneratedFileHF reloaded;
    ASSERT_TRUE(reloaded.Load(fileImage.GetDataPointer() + 4, fileLength, consumed, 72));
    EXPECT_EQ(reloaded.GetFileName(), file.GetFileName());
    EXPECT_EQ(AllValues(reloaded), AllValues(file));
    MemBuffer fileAgain(&GetMemPool(MemPool::UIGame));
    reloaded.Save(fileAgain);
    EXPECT_EQ(HeightFieldBytes(fileImage), HeightFieldBytes(fileAgain));
}

TEST(HeightField, AnImageWithoutValuesLoadsAsAnEmptyField) {
    // A side of 2^31 - 1 beside a side of 0 holds no values, but walking its columns took 2^31
    // empty steps in the load and again in every later save.
    struct Case {
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {{2147483647, 0}, {0, 2147483647}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        MemBuffer image(&GetMemPool(MemPool::UIGame));
        for (int32_t value : {c.width, c.height, 1}) {
            image.WriteValue(value);
        }
        CHeightField field;
        uint32_t consumed = 0;
        ASSERT_TRUE(field.Load(image.GetDataPointer(), image.GetPosition(), consumed, 72));
        EXPECT_EQ(consumed, 12u);
        EXPECT_EQ(field.GetWidth(), 0);
        EXPECT_EQ(field.GetHeight(), 0);
        EXPECT_EQ(field.IsWritable(), 1);
        MemBuffer saved(&GetMemPool(MemPool::UIGame));
        EXPECT_EQ(field.Save(saved), 12u);
    }
}
