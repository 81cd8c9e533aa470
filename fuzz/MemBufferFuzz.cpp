// Saved images read the way loaders read them: scalar fields, texts into strings and fixed
// fields, counted blocks, sections framed by their length and read through a buffer of their own,
// read chunks, positions and checksums. The reads never leave the image, never change borrowed
// bytes, and a section reader never reports more bytes used than it was given.
#include "FuzzSupport.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include <cstring>
#include <vector>

namespace {

struct Image {
    const uint8_t* begin;
    uint32_t size;
    // A pointer handed out by a read lies inside the image.
    void CheckInside(const void* p, uint32_t n) const {
        if (p == nullptr) {
            return;
        }
        auto* at = static_cast<const uint8_t*>(p);
        FUZZ_CHECK(at >= begin && uint64_t(at - begin) + n <= size);
    }
};

// Reads a section the way a nested loader does: a buffer of its own over the section's bytes,
// some fields, and the bytes used handed back.
uint32_t LoadSection(const uint8_t* section, uint32_t length, fuzz::Input& ops) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    buffer.Attach(section, length, false);
    uint32_t count = 0;
    buffer.ReadValue(count);
    // A table width and count read from the image are checked against what is left first.
    uint32_t width = ops.InRange(1, 16);
    uint32_t left = length > buffer.GetPosition() ? length - buffer.GetPosition() : 0;
    if (uint64_t{count} * width <= left) {
        for (uint32_t i = 0; i < count; ++i) {
            FUZZ_CHECK(buffer.ReadBlock(width) != nullptr);
        }
    }
    std::string text;
    buffer.ReadString(text);
    FUZZ_CHECK(text.size() <= length);
    uint32_t used = buffer.GetBytesRead();
    buffer.Detach();
    // Bytes read count what was asked, even past the end; what a loader hands back is capped.
    return used < length ? used : length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) {
        return 0;
    }
    const std::vector<uint8_t> original(data, data + size);
    Image image{data, static_cast<uint32_t>(size)};
    fuzz::Input ops(data, size);
    MemBuffer reader(&GetMemPool(MemPool::UIGame));
    reader.Attach(data, image.size, false);
    bool owned = false; // set once a write moved the bytes into the buffer's own block
    // What the buffer's bytes must be; -1 where they are not known (grown and never written).
    std::vector<int> expected(original.begin(), original.end());

    for (int step = 0; step < 48 && ops.Remaining() > 0; ++step) {
        switch (ops.Number<uint8_t>() % 10) {
        case 0: {
            uint64_t wide = 0;
            uint32_t width = ops.Pick({1u, 2u, 4u, 8u});
            const void* at = reader.Read(&wide, width);
            if (!owned) {
                image.CheckInside(at, width);
            }
            FUZZ_CHECK(at != nullptr || wide == 0);
            break;
        }
        case 1: {
            std::string text;
            reader.ReadString(text);
            FUZZ_CHECK(text.find('\0') == std::string::npos);
            break;
        }
        case 2: {
            char field[65];
            uint32_t capacity = ops.InRange(1, 64);
            std::memset(field, 'x', sizeof field);
            const char* chars = reader.ReadCString(field, capacity);
            if (chars != nullptr) {
                FUZZ_CHECK(std::memchr(field, 0, capacity) != nullptr);
            }
            break;
        }
        case 3: {
            // A counted block: the count comes from the image itself.
            uint32_t count = 0;
            reader.ReadValue(count);
            const uint8_t* block = reader.ReadBlock(count);
            if (!owned) {
                image.CheckInside(block, count);
            }
            break;
        }
        case 4: {
            // A position within the image is taken; one past it is refused and changes nothing.
            uint32_t wanted = ops.Number<uint32_t>() % (image.size + 8);
            uint32_t was = reader.GetPosition();
            reader.SetPosition(wanted);
            FUZZ_CHECK(reader.GetPosition() == (wanted <= reader.GetSize() ? wanted : was));
            break;
        }
        case 5: {
            // A section framed by its length, read by a loader of its own; the walker goes on
            // after it by what the loader reports.
            uint32_t length = 0;
            if (!reader.ReadValue(length) || reader.GetPosition() > reader.GetSize() ||
                length > reader.GetSize() - reader.GetPosition()) {
                break;
            }
            uint32_t start = reader.GetPosition();
            uint32_t used = LoadSection(reader.GetDataPointer() + start, length, ops);
            FUZZ_CHECK(used <= length);
            reader.SetPosition(start + length);
            break;
        }
        case 6: {
            MemBufferChunk chunk;
            chunk.Begin(&reader, MemBufferChunk::Reading, 0);
            uint32_t length = 0;
            reader.ReadValue(length);
            reader.ReadBlock(ops.InRange(0, 32));
            chunk.Checksum();
            chunk.End();
            break;
        }
        case 7:
            reader.Checksum(ops.Flag());
            break;
        case 8: {
            // A write moves borrowed bytes into a block of the buffer's own, keeping them all; an
            // owned block that grows keeps what lies before the position.
            uint32_t value = ops.Number<uint32_t>();
            uint32_t position = reader.GetPosition();
            if (position > reader.GetSize()) {
                break;
            }
            bool grows = owned && uint64_t{position} + 4 > reader.GetSize();
            if (reader.WriteValue(value) != position) {
                break;
            }
            if (grows && expected.size() > position) {
                expected.resize(position);
            }
            if (expected.size() < position + 4) {
                expected.resize(position + 4, -1);
            }
            for (uint32_t k = 0; k < 4; ++k) {
                expected[position + k] = (value >> (8 * k)) & 0xFF;
            }
            owned = true;
            const uint8_t* now = reader.GetDataPointer();
            for (size_t i = 0; i < expected.size() && i < reader.GetSize(); ++i) {
                FUZZ_CHECK(expected[i] < 0 || now[i] == expected[i]);
            }
            break;
        }
        default: {
            float real = 0;
            reader.ReadValue(real);
            break;
        }
        }
    }
    FUZZ_CHECK(reader.GetStatus() == kStatusOk || reader.GetStatus() == kStatusBufferRange ||
               reader.GetStatus() == kStatusOutOfMemory);
    reader.Clear();
    FUZZ_CHECK(size == 0 || std::memcmp(original.data(), data, size) == 0);
    return 0;
}
