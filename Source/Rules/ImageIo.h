// Small helpers for the saved images of the definitions: a reader over an image's bytes that
// never reads past their end (it answers false instead), fixed-width text fields, and the
// writing of the same fields into a chunk.
#pragma once

#include "Foundation/MemBuffer.h"

#include <cstdint>
#include <string>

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
    ImageReader(const void* data, uint32_t length);
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Each answers false, leaving the target zero or empty, when the image has too few bytes.
    bool Int(int32_t& value);
    bool Float(float& value);
    // A 4-byte count and the characters (cut at a zero byte).
    bool Text(std::string& text);
    // A 4-byte count and the characters into a field of the given capacity (at most capacity - 1
    // characters kept, zero-filled).
    bool TextField(char* field, size_t capacity);
    // A block of width bytes taken as text up to its first zero byte, at most capacity - 1 kept.
    bool FixedText(char* field, size_t capacity, uint32_t width);
    bool FixedText(std::string& text, uint32_t width);
    // n bytes into the target (which must hold them).
    bool Bytes(void* target, uint32_t n);
    bool Skip(uint32_t n);
    // A 4-byte block width of an older image; 0 for a negative or missing one.
    uint32_t Width();

    uint32_t Remaining() const;
    uint32_t Consumed() const;

private:
    MemBuffer m_buffer;
};

// Writes the text as a block of exactly width bytes (cut, zero-padded).
void WriteFixedText(MemBufferChunk& chunk, const char* text, uint32_t width);
