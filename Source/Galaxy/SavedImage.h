// Reading a map object's saved image: a borrowed byte block read field by field through a
// MemBuffer, with the checks the object readers share (a nested block must fit, a text fits its
// field, a table's width fits its table).
#pragma once

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"

#include <algorithm>
#include <cstdint>
#include <string>

class ImageReader {
public:
    ImageReader(const uint8_t* bytes, uint32_t count) : m_buffer(&GetMemPool(MemPool::UIGame)), m_count(count) {
        m_buffer.Attach(bytes, count, false);
    }
    ~ImageReader() { m_buffer.Detach(); }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Fields past the end come back zero.
    int32_t ReadInt() {
        int32_t value = 0;
        m_buffer.ReadValue(value);
        return value;
    }
    uint32_t ReadUInt() { return static_cast<uint32_t>(ReadInt()); }
    float ReadFloat() {
        float value = 0.0f;
        m_buffer.ReadValue(value);
        return value;
    }
    uint8_t ReadByte() {
        uint8_t value = 0;
        m_buffer.ReadValue(value);
        return value;
    }
    std::string ReadString() {
        std::string text;
        m_buffer.ReadString(text);
        return text;
    }
    // A text into a fixed field: at most capacity - 1 characters, always terminated.
    void ReadText(char* target, uint32_t capacity) {
        std::fill(target, target + capacity, '\0');
        m_buffer.ReadCString(target, capacity);
        target[capacity - 1] = '\0';
    }
    // A 4-byte value when four bytes are left; false (nothing read) at the end of the image.
    bool TryReadInt(int32_t& value) {
        if (Remaining() < 4) {
            return false;
        }
        value = ReadInt();
        return true;
    }
    // A block framed by its 4-byte length; false when the length runs past the end of the image.
    bool ReadBlock(const uint8_t*& block, uint32_t& length) {
        length = ReadUInt();
        if (length > Remaining()) {
            block = nullptr;
            return false;
        }
        block = m_buffer.GetDataPointer() + m_buffer.GetPosition();
        m_buffer.SetPosition(m_buffer.GetPosition() + length);
        return true;
    }
    // A table of int32 preceded by its width in bytes. A width that is not a multiple of 4 or is
    // wider than the table is refused (false) and nothing of the table is read.
    template <size_t N> bool ReadTable(int32_t (&table)[N]) { return ReadTable(table, N); }
    bool ReadTable(int32_t* table, size_t entries) {
        const uint32_t width = ReadUInt();
        if (width % 4 != 0 || width / 4 > entries) {
            m_lastWidth = width;
            return false;
        }
        for (uint32_t i = 0; i < width / 4; ++i) {
            table[i] = ReadInt();
        }
        return true;
    }
    uint32_t LastRefusedWidth() const { return m_lastWidth; }

    uint32_t Position() const { return std::min(m_buffer.GetPosition(), m_count); }
    uint32_t Remaining() const { return m_count - Position(); }

private:
    MemBuffer m_buffer;
    uint32_t m_count;
    uint32_t m_lastWidth = 0;
};
