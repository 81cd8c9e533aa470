// MemBuffer and MemBufferChunk.
#include "Foundation/MemBuffer.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Platform/Os/Paths.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {
constexpr const char* kMemBufferSource = "Source/memman";
// Bit of m_flags: the bytes belong to the caller, so they are neither freed nor written here.
constexpr uint32_t kBorrowed = 1;
// What a fresh block of the memory pools reads as.
constexpr uint8_t kGuardFill = 0xCC;

// The sum of 255 - b over the bytes (modulo 2^32, as a byte-by-byte sum in 32 bits wraps): the
// bytes are summed eight at a time in four 16-bit lanes, which a save's megabytes need.
uint32_t ComplementSum(const uint8_t* data, uint32_t n) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    // Each word adds at most 2 x 255 to a lane: 128 words stay below 65536.
    constexpr uint32_t kWordsPerFlush = 128;
    uint64_t total = 0;
    uint32_t i = 0;
    while (n - i >= 8) {
        uint64_t lanes = 0;
        for (uint32_t w = 0; w < kWordsPerFlush && n - i >= 8; ++w, i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, data + i, sizeof word);
            // The mask takes bytes 0, 2, 4 and 6 of the word, the shift brings 1, 3, 5 and 7 into
            // the same lanes. Byte order does not matter to a sum.
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        total += (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
    for (; i < n; ++i) {
        total += data[i];
    }
    // Bytes 1, 2 and 3 give 765 - 6 = 759, the same as 254 + 253 + 252.
    return 255u * n - static_cast<uint32_t>(total);
}
} // namespace

MemBuffer::MemBuffer(MemManager* manager) : m_manager(manager) {}

// An alignment that is zero or no power of two becomes 1: 12 & 11 is 8, so 12 is refused, while 16
// & 15 is 0. A failed first allocation shows in the status.
MemBuffer::MemBuffer(uint32_t initialSize, uint32_t growthStep, MemManager* manager, uint32_t alignment)
    : m_manager(manager), m_alignment(alignment != 0 && (alignment & (alignment - 1)) == 0 ? alignment : 1),
      m_initialSize(initialSize), m_growthStep(growthStep) {
    Grow(initialSize);
}

MemBuffer::~MemBuffer() {
    Clear();
}

// m_block is null for borrowed bytes, which are therefore left alone. m_data is not reset, so the
// caller must point it elsewhere next.
void MemBuffer::ReleaseData() {
    if (m_block != nullptr) {
        m_manager->Free(&m_block);
    }
}

// Moves the bytes into a new block with room for extra more. The old block is released after the
// copy, so when the allocation fails the data, size and position are as before. The sum is made in
// 64 bits so that passing 4 GiB is noticed.
ERRORSTATUS MemBuffer::Grow(uint32_t extra) {
    uint64_t wanted = static_cast<uint64_t>(m_size) + extra;
    // Room to move the start of the bytes up to the alignment.
    const uint64_t padding = m_alignment - 1u;
    uint8_t* block = nullptr;
    if (wanted + padding > std::numeric_limits<uint32_t>::max() ||
        m_manager->AllocateForOverwrite(&block, static_cast<uint32_t>(wanted + padding), kMemBufferSource, __LINE__) !=
            kStatusOk) {
        m_status = kStatusOutOfMemory;
        _AssertMsg(kMemBufferSource, __LINE__);
        return kStatusFailed;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    // With alignment 16, an address 8 past a boundary moves on by 8. An aligned one gives 16,
    // which the second modulo turns into 0.
    uint8_t* data = block + ((m_alignment - address % m_alignment) % m_alignment);
    uint32_t kept = 0;
    if (m_data != nullptr) {
        // An owned block keeps what was written; borrowed bytes are kept whole, since the bytes
        // past the position are data still to be read.
        uint32_t keep = (m_flags & kBorrowed) ? m_size : (m_position < m_size ? m_position : m_size);
        kept = keep < wanted ? keep : static_cast<uint32_t>(wanted);
        std::memcpy(data, m_data, kept);
        ReleaseData();
    }
    // The bytes not copied read as a fresh block's: the guard byte.
    std::memset(data + kept, kGuardFill, static_cast<size_t>(wanted - kept));
    // Two pointers are kept: m_block is what the manager frees, m_data the aligned start of the
    // bytes inside it.
    m_block = block;
    m_data = data;
    m_flags &= ~kBorrowed;
    m_size = static_cast<uint32_t>(wanted);
    return kStatusOk;
}

// Makes sure that n bytes can be written at the position, growing in whole steps. With size and
// step 1024 and position 1000, a write of 2000 needs 3000: the capacity goes to 2048, then 3072.
bool MemBuffer::Reserve(uint32_t n) {
    uint64_t needed = static_cast<uint64_t>(m_position) + n;
    if (needed <= m_size && !(m_flags & kBorrowed)) {
        return true;
    }
    if (needed > std::numeric_limits<uint32_t>::max()) {
        // No block of 4 GiB or more can be addressed: the same answer as a failed allocation, so
        // that a writer checking the status sees it.
        m_status = kStatusOutOfMemory;
        _AssertMsg(kMemBufferSource, __LINE__);
        return false;
    }
    // Borrowed bytes are never written: a write after Attach moves them into a block of our own.
    uint64_t capacity = m_size;
    while (capacity < needed) {
        uint64_t next = capacity == 0 ? m_initialSize : capacity + m_growthStep;
        if (next <= capacity) {
            capacity = needed; // no growth configured: take exactly what is needed
            break;
        }
        capacity = next;
    }
    // The last step may pass 4 GiB although the bytes needed do not.
    if (capacity > std::numeric_limits<uint32_t>::max()) {
        capacity = needed;
    }
    // For borrowed bytes with room enough this is Grow(0), which just moves them into an owned
    // block.
    return Grow(static_cast<uint32_t>(capacity - m_size)) == kStatusOk;
}

// Returns the offset at which the bytes start, which stays right when a later write moves the
// block. A failed write returns 0 and leaves the position alone.
uint32_t MemBuffer::Write(const void* source, uint32_t n) {
    if (n == 0) {
        return m_position;
    }
    if (!Reserve(n)) {
        _AssertMsg(kMemBufferSource, __LINE__);
        return 0;
    }
    uint32_t offset = m_position;
    // A null source still takes up the n bytes, leaving their contents as they were.
    if (source != nullptr) {
        std::memcpy(m_data + offset, source, n);
    }
    m_position += n;
    return offset;
}

// A null text writes nothing, not even a count, while an empty one writes a count of 0. No
// terminator is written. The result is the offset of the characters, or of the count when there
// are none.
uint32_t MemBuffer::WriteCString(const char* text) {
    if (text == nullptr) {
        return m_position;
    }
    size_t length = std::strlen(text);
    uint32_t count = static_cast<uint32_t>(length);
    uint32_t offset = WriteValue(count);
    if (count == 0) {
        return offset;
    }
    return Write(text, count);
}

uint32_t MemBuffer::WriteString(const std::string& text) {
    uint32_t count = static_cast<uint32_t>(text.size());
    uint32_t offset = WriteValue(count);
    if (count != 0) {
        offset = Write(text.data(), count);
    }
    return offset;
}

// Hands out a pointer into the buffer without copying, good until the block is replaced or freed.
// Asking for 0 bytes gives null without an error.
const uint8_t* MemBuffer::ReadBlock(uint32_t n) {
    if (n == 0) {
        return nullptr;
    }
    if (m_position >= m_size) {
        m_status = kStatusBufferRange;
        return nullptr;
    }
    uint32_t start = m_position;
    uint64_t end = static_cast<uint64_t>(m_position) + n;
    uint64_t read = static_cast<uint64_t>(m_bytesRead) + n;
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    m_bytesRead = static_cast<uint32_t>(read > kMax ? kMax : read);
    // The position moves even when the read overruns: at 8 of 10 bytes, a read of 4 leaves it at
    // 12, so the next read fails at once. Both counters stop at the 32-bit maximum instead of
    // wrapping.
    m_position = static_cast<uint32_t>(end > kMax ? kMax : end);
    if (end <= m_size) {
        return m_data + start;
    }
    DebugMessage("Overran end of MemBuffer.");
    _AssertMsg(kMemBufferSource, __LINE__);
    m_status = kStatusBufferRange;
    return nullptr;
}

const void* MemBuffer::Read(void* target, uint32_t n) {
    const uint8_t* block = ReadBlock(n);
    if (block == nullptr) {
        if (target != nullptr && n != 0) {
            // A failed read leaves zeros in the target, not what it held before.
            std::memset(target, 0, n);
        }
        return nullptr;
    }
    if (target != nullptr) {
        std::memcpy(target, block, n);
    }
    return block;
}

void MemBuffer::ReadString(std::string& text) {
    uint32_t count = 0;
    ReadValue(count);
    if (count == 0) {
        text.clear();
        return;
    }
    const uint8_t* chars = ReadBlock(count);
    if (chars == nullptr) {
        text.clear();
        return;
    }
    // The text ends at its first zero byte: a count of 8 over "abc" and five zeros gives "abc",
    // with the position past all 8.
    const void* zero = std::memchr(chars, 0, count);
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - chars) : count;
    text.assign(reinterpret_cast<const char*>(chars), length);
}

// The result points at the characters in the buffer, which need not end in a zero; the target
// holds the terminated copy. An empty text returns null and leaves the target untouched.
const char* MemBuffer::ReadCString(char* target, uint32_t capacity) {
    uint32_t count = 0;
    if (!ReadValue(count) || count == 0) {
        return nullptr;
    }
    const uint8_t* chars = ReadBlock(count);
    if (chars == nullptr) {
        if (target != nullptr && capacity != 0) {
            target[0] = '\0';
        }
        return nullptr;
    }
    if (target != nullptr && capacity != 0) {
        std::memset(target, 0, capacity);
        // One byte stays for the terminator: 10 characters into a target of 8 are cut to 7, though
        // the position passes all 10.
        uint32_t limit = count < capacity - 1 ? count : capacity - 1;
        for (uint32_t i = 0; i < limit && chars[i] != 0; ++i) {
            target[i] = static_cast<char>(chars[i]);
        }
    }
    return reinterpret_cast<const char*>(chars);
}

void MemBuffer::SetPosition(uint32_t position) {
    // A position equal to the size is allowed: it is the end, where writing goes on. A refused one
    // leaves the old position.
    if (position > m_size) {
        DebugMessage("Trying to set position %d in a %d sized buffer.", static_cast<int>(position),
                     static_cast<int>(m_size));
        _AssertMsg(kMemBufferSource, __LINE__);
        m_status = kStatusBufferRange;
        return;
    }
    m_position = position;
}

// The length is the position, so it tells how much was written and is 0 right after Attach.
void MemBuffer::GetData(const uint8_t** data, uint32_t* length) const {
    if (data != nullptr) {
        *data = m_data;
    }
    if (length != nullptr) {
        *length = m_position;
    }
}

// Frees the block held before and starts reading at 0. Borrowed data must stay alive while the
// buffer uses it; owned data must come from this buffer's manager, which will free it.
void MemBuffer::Attach(const void* data, uint32_t size, bool owned) {
    ReleaseData();
    m_data = static_cast<uint8_t*>(const_cast<void*>(data));
    // Owned data is a block of the buffer's pool, freed through its start.
    m_block = owned ? m_data : nullptr;
    m_size = size;
    m_position = 0;
    m_bytesRead = 0;
    if (owned) {
        m_flags &= ~kBorrowed;
    } else {
        m_flags |= kBorrowed;
    }
}

// Lets go of the bytes without freeing them; an owned block is then for whoever took its pointer
// to free.
void MemBuffer::Detach() {
    m_block = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_bytesRead = 0;
    m_flags &= ~kBorrowed;
}

// Borrowed bytes are not freed. Their flag stays set, and with the size at 0 the next write takes
// a block of its own. The status is not reset.
void MemBuffer::Clear() {
    if (m_block != nullptr) {
        m_manager->Free(&m_block);
        m_block = nullptr;
        m_data = nullptr;
        m_flags &= ~kBorrowed;
    }
    m_size = 0;
    m_position = 0;
    m_bytesRead = 0;
}

uint32_t MemBuffer::Checksum(bool upToPosition) const {
    uint32_t n = m_size;
    if (upToPosition && m_position < m_size) {
        n = m_position;
    }
    if (m_data == nullptr) {
        return 0;
    }
    const uint32_t sum = ComplementSum(m_data, n);
    // The low byte is added to the rest of the sum: 759 is 2 x 256 + 247 and gives 249.
    return (sum % 256u) + (sum / 256u);
}

// Returns 0 on success and 1 on failure, with the array then empty and the length 0. The array's
// earlier bytes are freed first, so a buffer still attached to them must not be read after a
// failure.
int MemBuffer::LoadFile(const char* path, std::unique_ptr<uint8_t[]>& array, uint32_t& length, bool attach) {
    array.reset();
    length = 0;
    FILE* file = path ? os::OpenFile(path, "rb") : nullptr;
    if (file == nullptr) {
        return 1;
    }
    if (std::ferror(file) || std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return 1;
    }
    long fileLength = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (fileLength <= 0 || static_cast<uint64_t>(fileLength) >= std::numeric_limits<uint32_t>::max()) {
        std::fclose(file);
        return 1;
    }
    // One byte more than the file, set to zero, and not counted in the length.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(fileLength) + 1]);
    if (!bytes) {
        std::fclose(file);
        return 1;
    }
    bytes[static_cast<size_t>(fileLength)] = 0;
    size_t got = std::fread(bytes.get(), 1, static_cast<size_t>(fileLength), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || got == 0) {
        return 1;
    }
    length = static_cast<uint32_t>(got);
    array = std::move(bytes);
    if (attach) {
        // The buffer only borrows the bytes: the array owns them and must outlive their use.
        Attach(array.get(), length, false);
    }
    return 0;
}

MemBufferChunk::~MemBufferChunk() = default;

// Without a buffer the chunk makes one of its own and has no length field. The start is kept as an
// offset, since the block may move while the chunk is written.
void MemBufferChunk::Begin(MemBuffer* buffer, int32_t mode, uint32_t end) {
    m_buffer = buffer;
    if (m_buffer == nullptr) {
        m_ownBuffer = std::make_unique<MemBuffer>(1024, 1024, &GetMemPool(MemPool::UIGame));
        m_buffer = m_ownBuffer.get();
        m_lengthField = false;
    }
    m_mode = mode;
    m_end = end;
    m_start = m_buffer->GetPosition();
    if (m_mode == Writing && m_lengthField) {
        // Holds the place of the length until End knows it.
        m_buffer->WriteValue<uint32_t>(0);
    }
}

// Asserts only; the write that follows is still carried out.
void MemBufferChunk::CheckWritable() {
    if (m_mode == Reading) {
        _AssertMsg(kMemBufferSource, __LINE__);
    }
}

uint32_t MemBufferChunk::Write(const void* source, uint32_t n) {
    CheckWritable();
    return m_buffer ? m_buffer->Write(source, n) : 0;
}

uint32_t MemBufferChunk::WriteString(const std::string& text) {
    CheckWritable();
    return m_buffer ? m_buffer->WriteString(text) : 0;
}

uint32_t MemBufferChunk::WriteCString(const char* text) {
    CheckWritable();
    return m_buffer ? m_buffer->WriteCString(text) : 0;
}

// Ends the chunk at the current position and returns the length of its content. A chunk with a
// length field from 100 to 130 gives 26, the four bytes of the field not counted.
uint32_t MemBufferChunk::End() {
    if (m_buffer == nullptr) {
        return 0;
    }
    m_end = m_buffer->GetPosition();
    // Without a length field the chunk's content starts at its start.
    uint32_t header = m_lengthField ? 4 : 0;
    // A position set back before the content gives 0 here instead of wrapping round.
    uint32_t length = uint64_t{m_end} >= uint64_t{m_start} + header ? m_end - m_start - header : 0;
    // A chunk being read already holds its length: writing it again would turn borrowed bytes
    // into a copy of the bytes read so far.
    if (m_lengthField && m_mode != Reading) {
        // The length goes over the placeholder, and the position then returns to the end so that
        // later writes follow the chunk.
        m_buffer->SetPosition(m_start);
        m_buffer->WriteValue(length);
        m_buffer->SetPosition(m_end);
    }
    return length;
}

// Sums from the chunk's start, length field included, so a written chunk gives one value while the
// placeholder stands and may give another after End.
uint32_t MemBufferChunk::Checksum() {
    if (m_buffer == nullptr) {
        return 0;
    }
    m_end = m_buffer->GetPosition();
    // After a read overran the buffer its position lies past the bytes: the sum stops at them.
    uint32_t last = m_end < m_buffer->GetSize() ? m_end : m_buffer->GetSize();
    if (last <= m_start) {
        return 0;
    }
    const uint8_t* data = m_buffer->GetDataPointer();
    const uint32_t sum = ComplementSum(data + m_start, last - m_start);
    return (sum % 256u) + (sum / 256u);
}
