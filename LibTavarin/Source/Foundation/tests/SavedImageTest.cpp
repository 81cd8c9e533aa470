/*
 * Checks the reader and writer of saved images and the field tables that describe a struct once
 * for both directions. Images are built by hand from 32-bit words or through ImageWriter on a
 * MemBuffer, then given to an ImageReader with an explicit length, often shorter than the data.
 * The reader carries a position and a failed state: a refused read uses up the remaining bytes,
 * and what is read afterwards comes back as zero. ReadFields adds an image version to this, which
 * decides which entries of the table are expected in the bytes.
 */
#include "Foundation/ImageFields.h"
#include "Foundation/MemPools.h"
#include "Foundation/SavedImage.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Lays each word out with its low byte first, so 8 becomes 08 00 00 00. Results are whole
// multiples of four bytes; the case that needs a broken word gives its bytes directly.
std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
        }
    }
    return bytes;
}

// Holds one member for each kind of field the table can describe, plus two whose presence depends
// on the image's version.
struct Sample {
    int32_t id = 0;
    std::string name;
    char code[8] = {};
    float weight = 0.0f;
    std::array<int32_t, 3> table{};
    int32_t addedLater = 0;
    int32_t droppedLater = 0;
    int32_t trailing = 0;
};

// Versions on either side of these two numbers give the two layouts tested: version 19 has
// droppedLater but no addedLater, version 30 has addedLater but no droppedLater.
constexpr int32_t kAdded = 20;
constexpr int32_t kDropped = 30;

// The order of the entries is the order of the bytes in the image, so moving one changes the
// layout. The trailing field stands last because a short image may end before it.
constexpr ImageField<Sample> kSampleFields[] = {
    Field<&Sample::id>(),
    Field<&Sample::name>(),
    Field<&Sample::code>(),
    Field<&Sample::weight>(),
    TableField<&Sample::table>(),
    Field<&Sample::addedLater>(kAdded),
    Field<&Sample::droppedLater>(kFirstImageVersion, kDropped),
    TrailingField<&Sample::trailing>(),
};

} // namespace

// Counts and widths read from an image are refused before anything is sized by them.
TEST(SavedImage, CountsAndWidthsAreCheckedAgainstTheBytesLeft) {
    // A count is accepted when count * itemBytes fits in what follows it. Three items of 4 bytes
    // need 12 with 8 left and are refused; the count near the limit would ask for about 16 GiB
    // from 4 bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t itemBytes;
        bool accepted;
        uint32_t count;
    };
    const Case cases[] = {
        {"count that fits", Bytes({2, 7, 8}), 4, true, 2},
        {"count of zero", Bytes({0}), 4, true, 0},
        {"count one item too many", Bytes({3, 7, 8}), 4, false, 0},
        {"count near the 32-bit limit", Bytes({0xFFFFFFFFu, 1}), 4, false, 0},
        {"count of one-byte items", Bytes({4, 0x61626364}), 1, true, 4},
        {"missing count", {1, 2}, 4, false, 0},
    };
    for (const Case& c : cases) {
        ImageReader in(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        // Starts at a value no case expects, so a refused count must have been set to 0 by the
        // reader.
        uint32_t count = 99;
        EXPECT_EQ(in.ReadCount(count, c.itemBytes), c.accepted) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(in.Failed()) << c.what;
            EXPECT_EQ(in.Remaining(), 0u) << c.what;
        }
    }
}

TEST(SavedImage, AFailedReadStopsTheReaderAndZeroesItsTarget) {
    std::vector<uint8_t> bytes = Bytes({5, 0x41424344, 7});
    ImageReader in(bytes.data(), 8); // the count and four of the five characters
    std::string text = "old";
    EXPECT_FALSE(in.Text(text)) << "a text of 5 characters with 4 left";
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Position(), 8u) << "a failed read consumes the rest";
    int32_t value = 7;
    EXPECT_FALSE(in.Int(value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(in.TryInt(value)) << "a trailing field is not read after a failure";

    // Begins at byte 8, so this reader sees just the last word, 7. Unlike Int, TryInt at the end
    // returns false without marking the reader as failed.
    ImageReader trailing(bytes.data() + 8, 4);
    EXPECT_TRUE(trailing.TryInt(value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(trailing.TryInt(value)) << "the end of a short image is no failure";
    EXPECT_FALSE(trailing.Failed());
}

TEST(SavedImage, TablesAndBlocksRefuseWidthsThatDoNotFit) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    // The leading word is a width in bytes, not a count: 12 for three integers. Width 6 would fit
    // both the table and the 8 bytes left, so it is refused solely for not being a multiple of
    // four.
    const Case cases[] = {
        {"full table", Bytes({12, 1, 2, 3}), true},
        {"narrower table of an older image", Bytes({8, 1, 2}), true},
        {"wider than the table", Bytes({16, 1, 2, 3, 4}), false},
        {"not a multiple of four", Bytes({6, 1, 2}), false},
        {"past the end", Bytes({12, 1}), false},
    };
    for (const Case& c : cases) {
        ImageReader in(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        int32_t table[3] = {};
        EXPECT_EQ(in.ReadTable(table), c.accepted) << c.what;
    }
    std::vector<uint8_t> block = Bytes({8, 1});
    ImageReader in(block.data(), static_cast<uint32_t>(block.size()));
    const uint8_t* start = nullptr;
    uint32_t length = 0;
    EXPECT_FALSE(in.ReadBlock(start, length)) << "an 8-byte block with 4 bytes left";
    EXPECT_EQ(start, nullptr);
}

TEST(SavedImage, WriterFramesBlocksAndFixedTexts) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    ImageWriter out(buffer);
    // The value from BeginBlock must be handed back to EndBlock, which answers the length of the
    // contents. Here that is 4 for the integer and 4 for each fixed text, 12 in all, as fixed
    // texts carry no length of their own.
    const uint32_t start = out.BeginBlock();
    out.Int(-2);
    out.FixedText("abcdef", 4);
    out.FixedText("ab", 4);
    EXPECT_EQ(out.EndBlock(start), 12u);

    ImageReader in(buffer.GetDataPointer(), buffer.GetPosition());
    const uint8_t* block = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(in.ReadBlock(block, length));
    // A reader over the block alone cannot run past the block's end into whatever follows it.
    ImageReader inner(block, length);
    EXPECT_EQ(inner.ReadInt(), -2);
    std::string first;
    std::string second;
    EXPECT_TRUE(inner.FixedText(first, 4));
    EXPECT_TRUE(inner.FixedText(second, 4));
    EXPECT_EQ(first, "abcd");
    EXPECT_EQ(second, "ab");
    EXPECT_EQ(inner.Remaining(), 0u);
}

// One table of fields writes today's layout and reads every version's.
TEST(SavedImage, FieldTableReadsEachVersionsLayout) {
    Sample saved;
    saved.id = 41;
    saved.name = "Vodadoda Republic";
    // The field holds 8 bytes, 7 characters and a terminator, so the 11-character text is cut to
    // "VOD-123".
    CopyTextField(saved.code, "VOD-1234567");
    saved.weight = 2.5f;
    saved.table = {4, 5, 6};
    saved.addedLater = 9;
    saved.trailing = 77;
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    ImageWriter out(buffer);
    WriteFields(out, saved, kSampleFields);
    // id, name (4 + 17), code (4 + 7), weight, table (4 + 12), addedLater, trailing.
    ASSERT_EQ(buffer.GetPosition(), 4u + 21u + 11u + 4u + 16u + 4u + 4u);

    Sample loaded;
    // Set to a non-zero value so that the zero expected after loading must come from ReadFields.
    loaded.droppedLater = 5;
    ImageReader in(buffer.GetDataPointer(), buffer.GetPosition());
    ASSERT_TRUE(ReadFields(in, loaded, kSampleFields, kDropped));
    EXPECT_EQ(loaded.id, 41);
    EXPECT_EQ(loaded.name, "Vodadoda Republic");
    EXPECT_STREQ(loaded.code, "VOD-123");
    EXPECT_EQ(loaded.weight, 2.5f);
    EXPECT_EQ(loaded.table, (std::array<int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(loaded.addedLater, 9);
    EXPECT_EQ(loaded.droppedLater, 0) << "a field the version lacks starts as zero";
    EXPECT_EQ(loaded.trailing, 77);
    EXPECT_EQ(in.Remaining(), 0u);

    // An older image: no addedLater, but droppedLater, and cut before its trailing field.
    MemBuffer old(&GetMemPool(MemPool::UIGame));
    // WriteFields takes no version, so the older layout is written call by call in the table's
    // order, with droppedLater (12) where addedLater would otherwise stand.
    ImageWriter oldOut(old);
    oldOut.Int(3);
    oldOut.Text("Zerar");
    oldOut.TextField("Z");
    oldOut.Float(1.0f);
    // Two entries for a table of three: the missing one must read as 0.
    const int32_t narrow[2] = {1, 2};
    oldOut.Table(narrow);
    oldOut.Int(12);
    Sample older;
    older.addedLater = 8;
    older.trailing = 8;
    ImageReader oldIn(old.GetDataPointer(), old.GetPosition());
    ASSERT_TRUE(ReadFields(oldIn, older, kSampleFields, kAdded - 1));
    EXPECT_EQ(older.name, "Zerar");
    EXPECT_EQ(older.table, (std::array<int32_t, 3>{1, 2, 0}));
    EXPECT_EQ(older.addedLater, 0);
    EXPECT_EQ(older.droppedLater, 12);
    EXPECT_EQ(older.trailing, 0) << "a trailing field a short image leaves out starts as zero";

    // A cut inside a field that every image has fails the read.
    ImageReader cut(buffer.GetDataPointer(), 10);
    Sample partial;
    // Ten bytes hold the id, the name's length and two of its 17 characters. Fields read before
    // the cut keep their values, so the caller must go by the result and not by the struct's
    // contents.
    EXPECT_FALSE(ReadFields(cut, partial, kSampleFields, kDropped));
    EXPECT_EQ(partial.id, 41);
    EXPECT_TRUE(partial.name.empty());
}

TEST(SavedImage, AnEmptyFixedTextReadsFromAnImageWithoutBytes) {
    // An image of no bytes has no data pointer; a field of width 0 reads as empty text from it.
    ImageReader reader(nullptr, 0);
    std::string text = "old";
    EXPECT_TRUE(reader.FixedText(text, 0));
    EXPECT_EQ(text, "");
    char field[8] = "old";
    EXPECT_TRUE(reader.FixedText(field, sizeof field, 0));
    EXPECT_STREQ(field, "");
    EXPECT_FALSE(reader.FixedText(text, 1));
    // A failure moves the position to the end, which for an image of no bytes is still 0.
    EXPECT_EQ(reader.Position(), 0u);
}
