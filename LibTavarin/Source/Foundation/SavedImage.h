// The one reader and writer of saved images: little-endian fields over a MemBuffer, texts as a
// 4-byte count and the characters, blocks framed by their 4-byte length. The reader never reads
// past the end of its bytes: a read that does not fit answers false, leaves its target zero or
// empty and stops the reader at the end, so that every later read fails too. A width or count
// read from an image is checked against the bytes left before anything loops over it or
// allocates for it (ReadCount, ReadTable, ReadBlock, Text).
#pragma once

#include "Foundation/MemBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// Copies at most capacity - 1 characters of the text into a zero-filled field.
void CopyTextField(char* field, size_t capacity, const char* text);
inline void CopyTextField(char* field, size_t capacity, const std::string& text) {
    CopyTextField(field, capacity, text.c_str());
}
template <size_t N> void CopyTextField(char (&field)[N], const char* text) {
    CopyTextField(field, N, text);
}
template <size_t N> void CopyTextField(char (&field)[N], const std::string& text) {
    CopyTextField(field, N, text.c_str());
}

class ImageReader {
public:
    // Reads the bytes in place; they must outlive the reader. Null bytes read as an empty image.
    ImageReader(const void* bytes, uint32_t count);
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // --- scalars: false (target zero) when too few bytes are left
    template <class T> bool Value(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes(&value, sizeof(T));
    }
    bool Int(int32_t& value) { return Value(value); }
    bool UInt(uint32_t& value) { return Value(value); }
    bool Float(float& value) { return Value(value); }
    bool Byte(uint8_t& value) { return Value(value); }
    // The same as values, for layouts that read on whatever is missing (zero past the end).
    int32_t ReadInt();
    uint32_t ReadUInt();
    float ReadFloat();
    uint8_t ReadByte();
    // A 4-byte value when four bytes are left; false, with nothing read and the reader still
    // usable, at the end of the image. For the trailing fields that short images leave out.
    bool TryInt(int32_t& value);

    // --- texts
    // A 4-byte count and the characters, cut at a zero byte.
    bool Text(std::string& text);
    // The same into a field of the given capacity (at most capacity - 1 characters, zero-filled).
    bool TextField(char* field, size_t capacity);
    template <size_t N> bool TextField(char (&field)[N]) { return TextField(field, N); }
    // A text ended by a zero byte (the zero is read too); false when no zero is left.
    bool TerminatedText(std::string& text);
    // A block of width bytes taken as text up to its first zero byte.
    bool FixedText(std::string& text, uint32_t width);
    bool FixedText(char* field, size_t capacity, uint32_t width);

    // --- blocks, widths and counts
    // n bytes into the target (which must hold them).
    bool Bytes(void* target, uint32_t n);
    bool Skip(uint32_t n);
    // A block framed by its 4-byte length, answered in place; false when the length runs past
    // the end of the image.
    bool ReadBlock(const uint8_t*& block, uint32_t& length);
    // The next n bytes in place (not framed by a length); false when fewer are left.
    bool Take(const uint8_t*& bytes, uint32_t n);
    // A count of items that take at least minItemBytes each: false (count 0, reader stopped)
    // when that many items cannot fit the bytes left, so that no loop or allocation is sized by
    // a count the image cannot hold.
    bool ReadCount(uint32_t& count, uint32_t minItemBytes);
    // Whether count items of itemBytes each fit the bytes left (no reading).
    bool Fits(uint64_t count, uint64_t itemBytes) const;
    // A table of 4-byte values preceded by its width in bytes. A width that is not a multiple of
    // 4, is wider than the table or runs past the end is refused (false, nothing of the table
    // read, LastRefusedWidth answers it).
    bool ReadTable(int32_t* table, size_t entries);
    template <size_t N> bool ReadTable(int32_t (&table)[N]) { return ReadTable(table, N); }
    // The width / 4 values of a table whose width in bytes was read before (one width may serve
    // several tables): the first entries go into the table, those past them are read and dropped.
    // A width whose values run past the end is refused before anything is read (false,
    // LastRefusedWidth answers it), so that no loop walks a width the image cannot hold.
    bool ReadValues(int32_t* table, size_t entries, uint32_t width);
    bool ReadValues(float* table, size_t entries, uint32_t width);
    uint32_t LastRefusedWidth() const { return m_refusedWidth; }
    // A 4-byte width of an older layout; 0 for a negative or missing one. The read that uses it
    // (FixedText, Skip) checks it against the bytes left.
    uint32_t Width();

    uint32_t Position() const;
    uint32_t Remaining() const;
    // A read failed (and the reader stands at the end).
    bool Failed() const { return m_failed; }

private:
    bool Fail();
    template <class T> bool ReadValuesOf(T* table, size_t entries, uint32_t width);

    MemBuffer m_buffer;
    uint32_t m_count;
    uint32_t m_refusedWidth = 0;
    bool m_failed = false;
};

class ImageWriter {
public:
    // Appends to the buffer from its position.
    explicit ImageWriter(MemBuffer& buffer) : m_buffer(buffer) {}

    template <class T> void Value(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_buffer.WriteValue(value);
    }
    void Int(int32_t value) { Value(value); }
    void UInt(uint32_t value) { Value(value); }
    void Float(float value) { Value(value); }
    void Byte(uint8_t value) { Value(value); }
    // A 4-byte count and the characters, without terminator (an empty text is a zero count).
    void Text(const std::string& text) { m_buffer.WriteString(text); }
    // The text of a fixed field the same way, up to its first zero byte.
    void TextField(const char* text) { m_buffer.WriteCString(text); }
    // The text as a block of exactly width bytes (cut, zero-padded).
    void FixedText(const char* text, uint32_t width);
    void Bytes(const void* source, uint32_t n) { m_buffer.Write(source, n); }
    // A table of 4-byte values preceded by its width in bytes.
    void Table(const int32_t* table, size_t entries);
    template <size_t N> void Table(const int32_t (&table)[N]) { Table(table, N); }

    // Starts a block framed by its 4-byte length; EndBlock patches the length in and answers it.
    uint32_t BeginBlock();
    uint32_t EndBlock(uint32_t start);

    MemBuffer& Buffer() { return m_buffer; }

private:
    MemBuffer& m_buffer;
};
