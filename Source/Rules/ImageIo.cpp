// Saved-image helpers of the definitions.
#include "Rules/ImageIo.h"

#include "Foundation/MemPools.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Moves text and numbers between byte images and fixed-width fields. The reader keeps one position
// in its attached buffer, and the typed reads go through Bytes, so calls must follow the order in
// which the image holds its fields. WriteFixedText is the writing side, and FixedText takes its
// blocks back when given the same width.
void CopyTextField(char* field, size_t capacity, const char* text) {
    if (field == nullptr || capacity == 0) {
        return;
    }
    std::memset(field, 0, capacity);
    if (text == nullptr) {
        return;
    }
    // One byte is held back for the terminator: a capacity of 5 keeps "abcd" of "abcdef", and the
    // zero fill ends it.
    size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(field, text, length);
}

ImageReader::ImageReader(const void* data, uint32_t length) : m_buffer(&GetMemPool(MemPool::UIGame)) {
    m_buffer.Attach(data, data ? length : 0, false);
}

ImageReader::~ImageReader() {
    m_buffer.Detach();
}

uint32_t ImageReader::Remaining() const {
    // The comparison comes first because the unsigned subtraction would wrap if the position
    // passed the size.
    return m_buffer.GetSize() > m_buffer.GetPosition() ? m_buffer.GetSize() - m_buffer.GetPosition() : 0;
}

uint32_t ImageReader::Consumed() const {
    return m_buffer.GetPosition();
}

bool ImageReader::Bytes(void* target, uint32_t n) {
    if (n == 0) {
        return true;
    }
    if (Remaining() < n) {
        // A short read leaves the position alone: with 3 bytes left Int gives 0, and those 3 bytes
        // can still be read.
        std::memset(target, 0, n);
        return false;
    }
    m_buffer.Read(target, n);
    return true;
}

bool ImageReader::Skip(uint32_t n) {
    if (Remaining() < n) {
        return false;
    }
    m_buffer.SetPosition(m_buffer.GetPosition() + n);
    return true;
}

bool ImageReader::Int(int32_t& value) {
    return Bytes(&value, sizeof value);
}

bool ImageReader::Float(float& value) {
    return Bytes(&value, sizeof value);
}

bool ImageReader::Text(std::string& text) {
    text.clear();
    int32_t count = 0;
    // The count is checked against the bytes left before the vector is sized by it, so a damaged
    // count cannot ask for a huge allocation.
    if (!Int(count) || count < 0 || Remaining() < static_cast<uint32_t>(count)) {
        return false;
    }
    std::vector<char> chars(static_cast<size_t>(count));
    Bytes(chars.data(), static_cast<uint32_t>(count));
    auto zero = std::find(chars.begin(), chars.end(), '\0');
    text.assign(chars.begin(), zero);
    return true;
}

bool ImageReader::TextField(char* field, size_t capacity) {
    std::string text;
    bool ok = Text(text);
    CopyTextField(field, capacity, text);
    return ok;
}

bool ImageReader::FixedText(std::string& text, uint32_t width) {
    text.clear();
    if (Remaining() < width) {
        return false;
    }
    std::vector<char> chars(width);
    Bytes(chars.data(), width);
    auto zero = std::find(chars.begin(), chars.end(), '\0');
    text.assign(chars.begin(), zero);
    return true;
}

bool ImageReader::FixedText(char* field, size_t capacity, uint32_t width) {
    std::string text;
    bool ok = FixedText(text, width);
    CopyTextField(field, capacity, text);
    return ok;
}

void WriteFixedText(MemBufferChunk& chunk, const char* text, uint32_t width) {
    std::vector<char> block(width, '\0');
    if (text != nullptr && width > 0) {
        // A text that fills the width is stored without a zero byte; the reader relies on the
        // width then.
        size_t length = std::min<size_t>(std::strlen(text), width);
        std::memcpy(block.data(), text, length);
    }
    chunk.Write(block.data(), width);
}

uint32_t ImageReader::Width() {
    int32_t n = 0;
    Int(n);
    return n > 0 ? static_cast<uint32_t>(n) : 0u;
}
