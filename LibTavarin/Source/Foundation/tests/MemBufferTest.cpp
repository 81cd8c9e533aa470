/*
 * Checks a byte buffer that grows in blocks from a MemManager pool or reads in place from attached
 * bytes, and the chunks that frame part of it with a four-byte length. Writing and reading share
 * one position, so a test either rewinds or attaches a copy of the written bytes to a second
 * buffer. Failures show in the return value, the status and the position together. The pool is
 * declared before its buffers because they hand their blocks back when they are destroyed, and a
 * LogCapture comes before the pool so that it outlives both.
 */
#include "Foundation/MemBuffer.h"

#include "Foundation/MemManager.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {
// Copies the bytes up to the position, not the whole block: 4097 bytes in a block of 4608 give a
// vector of 4097. Being a copy, the result stays good when the buffer grows or is cleared.
std::vector<uint8_t> Written(const MemBuffer& buffer) {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    buffer.GetData(&data, &length);
    return std::vector<uint8_t>(data, data + length);
}
} // namespace

// A buffer made without sizes starts at 1024 bytes and goes to 2048 for byte 1025. One made with
// 4096 and 512 goes to 4096 + 512 = 4608 for byte 4097.
TEST(MemBuffer, GrowsByItsInitialSizeAndStep) {
    MemManager pool("Buffers");
    MemBuffer small(&pool);
    uint8_t byte = 1;
    small.Write(&byte, 1);
    EXPECT_EQ(small.GetSize(), 1024u);

    MemBuffer large(&pool);
    std::vector<uint8_t> bytes(1025, 7);
    // Write returns the position at which the bytes begin, not how many there were: 0 here, and
    // 1025 for the next write.
    EXPECT_EQ(large.Write(bytes.data(), 1025), 0u);
    EXPECT_EQ(large.GetSize(), 2048u);
    EXPECT_EQ(large.Write(nullptr, 3), 1025u) << "a null source reserves and advances";
    EXPECT_EQ(large.GetPosition(), 1028u);

    MemBuffer preset(4096, 512, &pool);
    EXPECT_EQ(preset.GetSize(), 4096u);
    std::vector<uint8_t> more(4097, 1);
    preset.Write(more.data(), 4097);
    EXPECT_EQ(preset.GetSize(), 4608u);
    EXPECT_EQ(Written(preset), more) << "growing keeps the written bytes";
}

TEST(MemBuffer, BytesNotWrittenReadAsFreshMemoryAfterEveryGrowth) {
    MemManager pool("Buffers");
    MemBuffer buffer(8, 8, &pool);
    const uint8_t head[6] = {1, 2, 3, 4, 5, 6};
    buffer.Write(head, sizeof head);
    // 6 + 4 = 10 passes the size of 8, so one step of 8 makes it 16. Bytes 6 and 7 lie in the old
    // part and 8 to 15 in the new, and both parts must read as 0xCC.
    buffer.Write(nullptr, 4); // reserved across the first growth
    ASSERT_EQ(buffer.GetSize(), 16u);
    const uint8_t* data = buffer.GetDataPointer();
    EXPECT_EQ(std::memcmp(data, head, sizeof head), 0);
    for (uint32_t i = sizeof head; i < buffer.GetSize(); ++i) {
        EXPECT_EQ(data[i], 0xCC) << "byte " << i;
    }
    EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
}

// A buffer asked for aligned bytes keeps them aligned through every growth, reads as any other
// and gives its blocks back to the pool whole (through their own starts, not the aligned ones).
TEST(MemBuffer, AlignedBytesStayAlignedThroughGrowthAndGoBackToThePool) {
    MemManager pool("Buffers");
    constexpr uint32_t kAlignment = 4096;
    std::vector<uint8_t> expected;
    {
        MemBuffer buffer(8, 8, &pool, kAlignment);
        // Writing one byte at a time visits every growth: the size goes from 8 to 16, 24, 32 and
        // 40. One live block after each byte shows that the old block goes back to the pool as
        // soon as the new one replaces it.
        for (uint32_t i = 0; i < 40; ++i) {
            const auto byte = static_cast<uint8_t>(i * 7 + 1);
            buffer.Write(&byte, 1);
            expected.push_back(byte);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(buffer.GetDataPointer()) % kAlignment, 0u) << "after " << i + 1;
            ASSERT_EQ(pool.GetLiveBlockCount(), 1u);
        }
        EXPECT_EQ(buffer.GetSize(), 40u);
        EXPECT_EQ(Written(buffer), expected);
        // 40 + 4 passes the full block, so it grows to 48; the four reserved bytes and the four
        // behind them must all read as fresh memory.
        buffer.Write(nullptr, 4);
        for (uint32_t i = 40; i < buffer.GetSize(); ++i) {
            EXPECT_EQ(buffer.GetDataPointer()[i], 0xCC) << "byte " << i;
        }
        // Read starts at the position, which stands behind the reserved bytes, so it has to go
        // back to 0 first.
        buffer.SetPosition(0);
        std::vector<uint8_t> read(40);
        buffer.Read(read.data(), 40);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(pool.CheckMemoryIntegrity(), 1);
        buffer.Clear();
        EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
        // Clear gives up the block but keeps the alignment asked for, so the block made by this
        // write is aligned again.
        buffer.WriteValue<uint32_t>(9);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetDataPointer()) % kAlignment, 0u) << "after a clear";
    }
    EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
    EXPECT_EQ(pool.GetLiveBytes(), 0u);

    // An alignment that is no power of two is no alignment.
    MemBuffer odd(16, 16, &pool, 3000);
    odd.WriteValue<uint32_t>(5);
    EXPECT_EQ(Written(odd), (std::vector<uint8_t>{5, 0, 0, 0}));
}

TEST(MemBuffer, EncodesTextsAndChunks) {
    MemManager pool("Buffers");
    MemBuffer buffer(&pool);
    MemBufferChunk chunk;
    // Begin sets aside four bytes for the length, and End fills in the number of bytes written
    // after them, which it also returns: 4 for the one integer.
    chunk.Begin(&buffer, MemBufferChunk::Writing, 0);
    chunk.WriteValue<int32_t>(-2);
    EXPECT_EQ(chunk.End(), 4u);
    buffer.WriteCString("abc");
    buffer.WriteString("");
    // A null text writes nothing and returns the position unchanged. The empty text before it does
    // write its count, the four zero bytes after "abc".
    EXPECT_EQ(buffer.WriteCString(nullptr), buffer.GetPosition());
    buffer.WriteValue(1.5f);

    std::vector<uint8_t> expected = {0x04, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00,
                                     'a',  'b',  'c',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(Written(buffer), expected);

    // Nested chunks back-patch their own lengths.
    MemBuffer nested(&pool);
    MemBufferChunk outer, inner;
    outer.Begin(&nested, MemBufferChunk::Writing, 0);
    nested.WriteValue<uint8_t>(9);
    inner.Begin(&nested, MemBufferChunk::Writing, 0);
    nested.WriteString("xy");
    EXPECT_EQ(inner.End(), 6u);
    // The outer length covers everything behind its own field: 1 byte for the 9, 4 for the inner
    // length and 6 for the counted "xy", which makes 11.
    EXPECT_EQ(outer.End(), 11u);
    std::vector<uint8_t> nestedBytes = {11, 0, 0, 0, 9, 6, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'};
    EXPECT_EQ(Written(nested), nestedBytes);
}

TEST(MemBuffer, ReadsBackWhatWasWritten) {
    MemManager pool("Buffers");
    MemBuffer writer(&pool);
    writer.WriteValue<uint32_t>(0xDEADBEEF);
    writer.WriteString("Halvane");
    writer.WriteCString("a longer name");
    writer.WriteValue<int16_t>(-5);
    auto image = Written(writer);

    MemBuffer reader(&pool);
    reader.Attach(image.data(), static_cast<uint32_t>(image.size()), false);
    uint32_t word = 0;
    std::string text;
    char name[8];
    int16_t small = 0;
    EXPECT_TRUE(reader.ReadValue(word));
    reader.ReadString(text);
    // The copy is cut to fit, but the position moves past all 13 characters, so the next value is
    // read from the right place. The returned pointer leads to the whole text inside the buffer,
    // where no terminator follows it; hence the explicit length of 13 below.
    const char* inBuffer = reader.ReadCString(name, sizeof name);
    EXPECT_TRUE(reader.ReadValue(small));
    EXPECT_EQ(word, 0xDEADBEEFu);
    EXPECT_EQ(text, "Halvane");
    EXPECT_STREQ(name, "a longe") << "capacity 8 keeps 7 characters and a terminator";
    EXPECT_EQ(std::string(inBuffer, 13), "a longer name");
    EXPECT_EQ(small, -5);
    EXPECT_EQ(reader.GetBytesRead(), static_cast<uint32_t>(image.size()));
    EXPECT_EQ(reader.GetStatus(), kStatusOk);
    reader.Detach();
}

TEST(MemBuffer, ReadingPastTheEndFailsOnceLoudlyThenSilently) {
    LogCapture log;
    MemManager pool("Buffers");
    const uint8_t section[6] = {1, 2, 3, 4, 5, 6};
    MemBuffer reader(&pool);
    reader.Attach(section, sizeof section, false);
    // Starting from a value other than zero makes the zero fill of the failed read visible.
    uint32_t value = 0xFFFFFFFF;
    EXPECT_TRUE(reader.ReadValue(value));
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_FALSE(reader.ReadValue(value));
    EXPECT_EQ(value, 0u) << "a failed read zero-fills its target";
    EXPECT_EQ(reader.GetStatus(), kStatusBufferRange);
    // The failed read still moves the position by its four bytes, from 4 to 8 in a section of 6,
    // so the reads after it fail as well.
    EXPECT_EQ(reader.GetPosition(), 8u);
    EXPECT_FALSE(reader.ReadValue(value));
    reader.Detach();

    auto lines = log.Lines();
    // Both lines come from the first failed read; the second one adds nothing to the log.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Debug Message:  Overran end of MemBuffer.");
    EXPECT_EQ(lines[1].rfind("ASSERT ERROR in file Source/memman at line ", 0), 0u);
}

TEST(MemBuffer, HugeCountsInCorruptImagesNeverReadOutOfBounds) {
    LogCapture log;
    MemManager pool("Buffers");
    // A text count near 4 GiB: the position must not wrap back into the buffer.
    const uint8_t section[8] = {0xFC, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'};
    MemBuffer reader(&pool);
    reader.Attach(section, sizeof section, false);
    std::string text = "old";
    reader.ReadString(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(reader.GetStatus(), kStatusBufferRange);
    EXPECT_EQ(reader.ReadBlock(1), nullptr);

    reader.Attach(section, sizeof section, false);
    char target[4] = {'x', 'x', 'x', 0};
    EXPECT_EQ(reader.ReadCString(target, sizeof target), nullptr);
    // On failure the target becomes an empty text, so a caller who overlooks the null result does
    // not use old characters.
    EXPECT_EQ(target[0], '\0');
    reader.Detach();
}

TEST(MemBuffer, WritingAfterAttachNeverTouchesBorrowedBytes) {
    MemManager pool("Buffers");
    uint8_t section[4] = {1, 2, 3, 4};
    MemBuffer buffer(&pool);
    buffer.Attach(section, sizeof section, false);
    // The position is 0 after Attach, so written in place this byte would land on section[0]. It
    // goes into a block from the pool, which Clear then returns.
    buffer.WriteValue<uint8_t>(0xAA);
    EXPECT_EQ(section[0], 1);
    EXPECT_EQ(buffer.GetDataPointer()[0], 0xAA);
    buffer.Clear();
    EXPECT_EQ(pool.GetLiveBlockCount(), 0u);
}

TEST(MemBuffer, SetPositionPastTheSizeIsRefused) {
    LogCapture log;
    MemManager pool("Buffers");
    MemBuffer buffer(16, 16, &pool);
    // The position equal to the size is allowed, as it is where the next byte goes; 17 is the
    // first one refused, and the position stays at 16.
    buffer.SetPosition(16);
    EXPECT_EQ(buffer.GetPosition(), 16u);
    buffer.SetPosition(17);
    EXPECT_EQ(buffer.GetPosition(), 16u);
    EXPECT_EQ(buffer.GetStatus(), kStatusBufferRange);
    EXPECT_TRUE(log.Contains("Debug Message:  Trying to set position 17 in a 16 sized buffer."));
}

TEST(MemBuffer, Checksum) {
    MemManager pool("Buffers");
    MemBuffer buffer(&pool);
    EXPECT_EQ(buffer.Checksum(true), 0u);
    buffer.Write("abc", 3);
    // Each byte adds 255 minus its value: 158 + 157 + 156 = 471. The result is the remainder and
    // the quotient by 256 added together, 215 + 1 = 216.
    EXPECT_EQ(buffer.Checksum(true), 216u);
    // Without the limit the whole 1024-byte block counts: 1021 bytes of 0xCC add 51 each.
    uint32_t sum = 471 + 1021 * 51;
    EXPECT_EQ(buffer.Checksum(false), sum % 256 + sum / 256);

    MemBuffer framed(&pool);
    // These two bytes lie before the chunk and must not enter its sum.
    framed.Write("zz", 2);
    MemBufferChunk chunk;
    chunk.Begin(&framed, MemBufferChunk::Writing, 0);
    framed.Write("abc", 3);
    // The length field (still zero) is covered: four bytes of 255 each.
    uint32_t chunkSum = 4 * 255 + 471;
    EXPECT_EQ(chunk.Checksum(), chunkSum % 256 + chunkSum / 256);
}

// The sum taken a word at a time matches the byte-by-byte sum of 255 - b in 32 bits: every
// length up to a few words past a flush of the lanes, starting at each offset within a word, and a
// buffer long enough (over 16.8 MB of zero bytes) for the 32-bit sum to wrap.
TEST(MemBuffer, ChecksumOfEveryLengthAndOffsetMatchesTheByteSum) {
    auto expected = [](const uint8_t* data, uint32_t n) {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < n; ++i) {
            sum += 255u - data[i];
        }
        return sum % 256u + sum / 256u;
    };
    std::vector<uint8_t> bytes(8 * 128 + 40);
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    bytes[5] = 255;
    bytes[6] = 0;
    MemManager pool("Buffers");
    int32_t wrong = 0;
    for (uint32_t offset = 0; offset < 8; ++offset) {
        // Lengths go up one at a time to 40 and then in steps of 37, which still reaches many
        // remainders within a word without trying every length.
        for (uint32_t n = 0; offset + n <= bytes.size(); n += n < 40 ? 1 : 37) {
            MemBuffer buffer(&pool);
            buffer.Write(bytes.data() + offset, n);
            wrong += buffer.Checksum(true) != expected(bytes.data() + offset, n) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);

    // 17825795 zero bytes add 255 each, 4545577725 in all, which passes 4294967296 and leaves
    // 250610429 in 32 bits. The reference sum wraps in the same way.
    const std::vector<uint8_t> zeros(17u * 1024u * 1024u + 3u, 0);
    MemBuffer large(&pool);
    large.Write(zeros.data(), static_cast<uint32_t>(zeros.size()));
    EXPECT_EQ(large.Checksum(true), expected(zeros.data(), static_cast<uint32_t>(zeros.size())));
}

TEST(MemBuffer, ChecksumOfAReadChunkStopsAtTheBytesAfterAnOverrun) {
    LogCapture log;
    MemManager pool("Buffers");
    // A section whose text count claims more than the section holds.
    const uint8_t section[6] = {0x4E, 0, 0, 0, 0x4E, 0x1A};
    MemBuffer reader(&pool);
    reader.Attach(section, sizeof section, false);
    MemBufferChunk chunk;
    // Begin for reading leaves the position where it is, so ReadString takes the first four bytes
    // as its count: 0x4E, or 78, with only two bytes behind it.
    chunk.Begin(&reader, MemBufferChunk::Reading, 0);
    std::string text;
    reader.ReadString(text);
    EXPECT_EQ(reader.GetStatus(), kStatusBufferRange);
    EXPECT_GT(reader.GetPosition(), reader.GetSize()) << "the position stays past the end";
    uint32_t sum = 6 * 255 - (0x4E + 0x4E + 0x1A);
    EXPECT_EQ(chunk.Checksum(), sum % 256 + sum / 256) << "the six bytes there are, no more";
    reader.Detach();
}

TEST(MemBuffer, LoadFile) {
    TempFolder folder;
    folder.Write("image.bin", std::string("\x01\x00\x00\x00", 4));
    folder.Write("empty.bin", "");
    MemManager pool("Buffers");
    MemBuffer buffer(&pool);
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 99;

    // The file was written as image.bin, so the name is matched without regard to case. The buffer
    // reads from the memory that bytes owns, which is why it is detached before bytes is filled
    // again.
    EXPECT_EQ(buffer.LoadFile(folder.File("IMAGE.BIN").c_str(), bytes, length, true), 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(bytes[4], 0) << "one zero byte beyond the end";
    int32_t value = 0;
    EXPECT_TRUE(buffer.ReadValue(value));
    EXPECT_EQ(value, 1);
    buffer.Detach();

    // A failed load returns 1, empties the pointer and sets the length to 0, so nothing of the
    // earlier load is left in the caller's variables.
    EXPECT_EQ(buffer.LoadFile(folder.File("empty.bin").c_str(), bytes, length, true), 1);
    EXPECT_FALSE(bytes);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(buffer.LoadFile(folder.File("missing.bin").c_str(), bytes, length, false), 1);
    EXPECT_EQ(buffer.LoadFile(folder.Path().c_str(), bytes, length, false), 1) << "a folder is no file";
}

TEST(MemBuffer, FailedGrowthLeavesTheBufferIntact) {
    LogCapture log;
    MemManager pool("Buffers");
    MemBuffer buffer(&pool);
    buffer.WriteValue<uint32_t>(7);
    std::vector<uint8_t> big(2000, 1);
    pool.FailNextAllocations(1);
    // 4 + 2000 does not fit into 1024, so a new block is needed and refused. The 0 returned is
    // also what a good write at position 0 returns; only the status tells them apart.
    EXPECT_EQ(buffer.Write(big.data(), 2000), 0u);
    EXPECT_EQ(buffer.GetStatus(), kStatusOutOfMemory);
    EXPECT_EQ(buffer.GetPosition(), 4u);
    EXPECT_EQ(Written(buffer), (std::vector<uint8_t>{7, 0, 0, 0}));
}

TEST(MemBuffer, AWriteBeyondFourGibibytesFailsAsOutOfMemory) {
    LogCapture log;
    MemManager pool("Buffers");
    // A size near the 32-bit limit, without allocating it: the buffer borrows a small block and
    // is told it is large; the write is refused before any byte is touched.
    uint8_t small[16] = {};
    MemBuffer buffer(&pool);
    buffer.Attach(small, 0xFFFFFFF8u, false);
    buffer.SetPosition(0xFFFFFFF8u);
    // 0xFFFFFFF8 + 8 is 0 in 32 bits, so a plain comparison with the size would find room for
    // these eight bytes.
    EXPECT_EQ(buffer.WriteValue<uint64_t>(2), 0u);
    EXPECT_EQ(buffer.GetStatus(), kStatusOutOfMemory) << "the status the save writer checks";
    EXPECT_EQ(buffer.GetPosition(), 0xFFFFFFF8u);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/memman"));
    buffer.Detach();
}

TEST(MemBuffer, EndingAReadChunkKeepsTheBorrowedBytes) {
    MemManager pool("Buffers");
    MemBuffer writer(&pool);
    MemBufferChunk written;
    written.Begin(&writer, MemBufferChunk::Writing, 0);
    writer.WriteValue<uint32_t>(0x11223344);
    written.End();
    writer.WriteValue<uint32_t>(0x55667788);
    std::vector<uint8_t> image = Written(writer);

    // A reader frames the chunk, ends it, and reads on past it.
    MemBuffer reader(&pool);
    reader.Attach(image.data(), static_cast<uint32_t>(image.size()), false);
    MemBufferChunk chunk;
    chunk.Begin(&reader, MemBufferChunk::Reading, 0);
    uint32_t length = 0, inside = 0, after = 0;
    // A chunk opened for reading does not skip its length field; the reader takes it as an
    // ordinary value. End then returns the 4 bytes read behind it.
    EXPECT_TRUE(reader.ReadValue(length));
    EXPECT_TRUE(reader.ReadValue(inside));
    EXPECT_EQ(chunk.End(), 4u);
    EXPECT_TRUE(reader.ReadValue(after));
    EXPECT_EQ(inside, 0x11223344u);
    EXPECT_EQ(after, 0x55667788u) << "the bytes past the chunk are still the image's";
    EXPECT_EQ(reader.GetStatus(), kStatusOk);
    EXPECT_EQ(reader.GetDataPointer(), image.data()) << "the borrowed bytes are read in place";
    EXPECT_EQ(image, Written(writer)) << "and never written";
    reader.Detach();

    // A write into borrowed bytes moves them into a block of the buffer's own, whole.
    reader.Attach(image.data(), static_cast<uint32_t>(image.size()), false);
    // This overwrites the length and leaves the position at 4. The two reads that follow succeed
    // only if the rest of the image was copied into the new block as well.
    reader.WriteValue<uint32_t>(4);
    EXPECT_TRUE(reader.ReadValue(inside));
    EXPECT_TRUE(reader.ReadValue(after));
    EXPECT_EQ(inside, 0x11223344u);
    EXPECT_EQ(after, 0x55667788u);
    EXPECT_EQ(reader.GetStatus(), kStatusOk);
    reader.Clear();
    EXPECT_EQ(pool.GetLiveBlockCount(), 1u) << "the writer's block alone";
}
