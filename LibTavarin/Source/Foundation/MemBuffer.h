// The growable byte buffer every saved image is written into and read back from, and the
// chunk that frames a section of it with its length. Everything is little-endian; texts are a
// 4-byte count followed by the characters, without terminator.
#pragma once

#include "Foundation/ErrorStatus.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

class MemManager;

static_assert(std::endian::native == std::endian::little, "saved images are written as the host lays them out");

class MemBuffer {
public:
    // An empty buffer that allocates 1024 bytes on the first write and grows by 1024.
    explicit MemBuffer(MemManager* manager);
    // Allocates the initial size at once and grows by the given step. With an alignment (a power
    // of two) every block's bytes start at a multiple of it, for a writer that hands the bytes to
    // the disk directly.
    MemBuffer(uint32_t initialSize, uint32_t growthStep, MemManager* manager, uint32_t alignment = 1);
    ~MemBuffer();
    MemBuffer(const MemBuffer&) = delete;
    MemBuffer& operator=(const MemBuffer&) = delete;

    // Appends n bytes and answers where they start. A null source reserves the bytes unfilled.
    uint32_t Write(const void* source, uint32_t n);
    uint32_t WriteCString(const char* text);
    uint32_t WriteString(const std::string& text);
    // A scalar field (integer, float, enum) in its little-endian bytes.
    template <class T> uint32_t WriteValue(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Write(&value, sizeof(T));
    }

    // A pointer to the next n bytes inside the buffer, or null past the end.
    const uint8_t* ReadBlock(uint32_t n);
    // Copies the next n bytes into target; on failure the target is zero-filled and null returned.
    const void* Read(void* target, uint32_t n);
    template <class T> bool ReadValue(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Read(&value, sizeof(T)) != nullptr;
    }
    void ReadString(std::string& text);
    // Reads a text into target (zero-filled, at most capacity - 1 characters, terminated) and
    // answers the characters in the buffer; null for an empty text or a failed read.
    const char* ReadCString(char* target, uint32_t capacity);

    void SetPosition(uint32_t position);
    void GetData(const uint8_t** data, uint32_t* length) const;
    const uint8_t* GetDataPointer() const { return m_data; }
    uint32_t GetPosition() const { return m_position; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetBytesRead() const { return m_bytesRead; }
    ERRORSTATUS GetStatus() const { return m_status; }
    MemManager* GetManager() const { return m_manager; }

    // Reads from the given bytes; borrowed bytes (owned false) are never freed or written by the buffer.
    void Attach(const void* data, uint32_t size, bool owned);
    // Forgets the data without freeing it.
    void Detach();
    // Frees owned data and empties the buffer.
    void Clear();

    // (s mod 256) + (s div 256), s the 32-bit sum of 255 - b over the bytes (up to the position
    // when asked and the position is short of the size).
    uint32_t Checksum(bool upToPosition) const;

    // Reads a whole file into a new array (one zero byte beyond its end); 0 success, 1 failure
    // (missing, unreadable or empty). With attach the buffer borrows the array, which the caller keeps.
    int LoadFile(const char* path, std::unique_ptr<uint8_t[]>& array, uint32_t& length, bool attach);

private:
    bool Reserve(uint32_t n);
    ERRORSTATUS Grow(uint32_t extra);
    void ReleaseData();

    MemManager* m_manager;
    // The pool block the buffer owns (null when it owns none); m_data is its aligned start.
    uint8_t* m_block = nullptr;
    uint8_t* m_data = nullptr;
    uint32_t m_alignment = 1;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    uint32_t m_initialSize = 1024;
    uint32_t m_growthStep = 1024;
    uint32_t m_bytesRead = 0;
    ERRORSTATUS m_status = kStatusOk;
    uint32_t m_flags = 0;
};

// A section of a buffer that begins with its own 4-byte length, patched in when it ends.
class MemBufferChunk {
public:
    enum Mode : int32_t { Writing = 0, Reading = 1, NotBegun = 2 };

    MemBufferChunk() = default;
    ~MemBufferChunk();
    MemBufferChunk(const MemBufferChunk&) = delete;
    MemBufferChunk& operator=(const MemBufferChunk&) = delete;

    // Binds the chunk to a buffer (a null buffer makes one the chunk owns, without length field)
    // and, when writing, writes the length placeholder.
    void Begin(MemBuffer* buffer, int32_t mode, uint32_t end);
    uint32_t Write(const void* source, uint32_t n);
    uint32_t WriteString(const std::string& text);
    uint32_t WriteCString(const char* text);
    template <class T> uint32_t WriteValue(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Write(&value, sizeof(T));
    }
    // Answers the content length; a chunk being written also patches it into its length field.
    uint32_t End();
    // The buffer checksum over the chunk's bytes so far (length field included), never past the
    // buffer's bytes.
    uint32_t Checksum();
    MemBuffer* GetBuffer() const { return m_buffer; }

private:
    void CheckWritable();

    int32_t m_mode = NotBegun;
    MemBuffer* m_buffer = nullptr;
    std::unique_ptr<MemBuffer> m_ownBuffer;
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    bool m_lengthField = true;
};
