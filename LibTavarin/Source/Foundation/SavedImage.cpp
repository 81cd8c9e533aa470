// The saved-image reader and writer.
#include "Foundation/SavedImage.h"

#include "Foundation/MemPools.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Reads and writes saved images field by field through a MemBuffer. In ImageReader the position
// moves only in Bytes, Skip and Fail, and the other reads are built on these. Fail sets m_failed
// and moves to the end, so Remaining becomes 0 and the size checks turn down later reads of one
// byte or more. ImageWriter writes at its buffer's position, and a BeginBlock needs its EndBlock
// to fill in the length.
void CopyTextField(char* field, size_t capacity, const char* text) {
    if (field == nullptr || capacity == 0) {
        return;
    }
    // The zero fill also supplies the terminator, since the copy below leaves at least the last
    // byte alone.
    std::memset(field, 0, capacity);
    if (text == nullptr) {
        return;
    }
    size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(field, text, length);
}

ImageReader::ImageReader(const void* bytes, uint32_t count)
    : m_buffer(&GetMemPool(MemPool::UIGame)), m_count(bytes ? count : 0) {
    m_buffer.Attach(bytes, m_count, false);
}

ImageReader::~ImageReader() {
    m_buffer.Detach();
}

uint32_t ImageReader::Position() const {
    // Clamped so that the subtraction in Remaining cannot wrap below zero.
    return std::min(m_buffer.GetPosition(), m_count);
}

uint32_t ImageReader::Remaining() const {
    return m_count - Position();
}

bool ImageReader::Fail() {
    m_failed = true;
    if (m_count > 0) {
        m_buffer.SetPosition(m_count);
    }
    return false;
}

bool ImageReader::Fits(uint64_t count, uint64_t itemBytes) const {
    // Both factors are 64-bit, so a large 32-bit count cannot wrap into a product that seems to
    // fit.
    return count * itemBytes <= Remaining();
}

bool ImageReader::Bytes(void* target, uint32_t n) {
    // A read of no bytes succeeds even after a failure and does not touch the target.
    if (n == 0) {
        return true;
    }
    if (m_failed || Remaining() < n) {
        std::memset(target, 0, n);
        return Fail();
    }
    m_buffer.Read(target, n);
    return true;
}

bool ImageReader::Skip(uint32_t n) {
    if (n == 0) {
        return true;
    }
    if (m_failed || Remaining() < n) {
        return Fail();
    }
    m_buffer.SetPosition(m_buffer.GetPosition() + n);
    return true;
}

int32_t ImageReader::ReadInt() {
    int32_t value = 0;
    Int(value);
    return value;
}

uint32_t ImageReader::ReadUInt() {
    uint32_t value = 0;
    UInt(value);
    return value;
}

float ImageReader::ReadFloat() {
    float value = 0.0f;
    Float(value);
    return value;
}

uint8_t ImageReader::ReadByte() {
    uint8_t value = 0;
    Byte(value);
    return value;
}

bool ImageReader::TryInt(int32_t& value) {
    // Tested ahead of Int, which would stop the reader through Fail if the bytes were missing.
    if (m_failed || Remaining() < sizeof value) {
        return false;
    }
    return Int(value);
}

namespace {
// The text of a field of the given width: up to its first zero byte, or the whole field. An empty
// field may stand in an image without any bytes, whose data pointer is null.
std::string TextBefore(const uint8_t* chars, uint32_t width) {
    if (width == 0) {
        return {};
    }
    const void* zero = std::memchr(chars, 0, width);
    const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - chars) : width;
    return std::string(reinterpret_cast<const char*>(chars), length);
}
} // namespace

bool ImageReader::Text(std::string& text) {
    text.clear();
    uint32_t count = 0;
    if (!ReadCount(count, 1)) {
        return false;
    }
    text = TextBefore(m_buffer.GetDataPointer() + m_buffer.GetPosition(), count);
    // The whole count is skipped even when the text was cut, so that the next field starts in the
    // right place: a count of 8 holding "abc" and five zeros gives 3 characters and moves 8 bytes.
    return Skip(count);
}

bool ImageReader::TextField(char* field, size_t capacity) {
    std::string text;
    bool ok = Text(text);
    CopyTextField(field, capacity, text);
    return ok;
}

bool ImageReader::TerminatedText(std::string& text) {
    text.clear();
    if (m_failed) {
        return false;
    }
    const uint8_t* start = m_buffer.GetDataPointer() + Position();
    const void* zero = std::memchr(start, 0, Remaining());
    if (zero == nullptr) {
        return Fail();
    }
    const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start);
    text.assign(reinterpret_cast<const char*>(start), length);
    // The zero byte is not part of length, so "abc" moves the position by 4.
    return Skip(length + 1);
}

bool ImageReader::FixedText(std::string& text, uint32_t width) {
    text.clear();
    // After a failure nothing remains, so this also turns down any nonzero width on a stopped
    // reader.
    if (!Fits(width, 1)) {
        return Fail();
    }
    text = TextBefore(m_buffer.GetDataPointer() + m_buffer.GetPosition(), width);
    return Skip(width);
}

bool ImageReader::FixedText(char* field, size_t capacity, uint32_t width) {
    std::string text;
    bool ok = FixedText(text, width);
    CopyTextField(field, capacity, text);
    return ok;
}

bool ImageReader::ReadBlock(const uint8_t*& block, uint32_t& length) {
    block = nullptr;
    return ReadCount(length, 1) && Take(block, length);
}

bool ImageReader::Take(const uint8_t*& bytes, uint32_t n) {
    bytes = nullptr;
    if (m_failed || !Fits(n, 1)) {
        return Fail();
    }
    bytes = m_buffer.GetDataPointer() + Position();
    return Skip(n);
}

bool ImageReader::ReadCount(uint32_t& count, uint32_t minItemBytes) {
    if (!UInt(count)) {
        return false;
    }
    if (!Fits(count, minItemBytes)) {
        count = 0;
        return Fail();
    }
    return true;
}

bool ImageReader::ReadTable(int32_t* table, size_t entries) {
    uint32_t width = 0;
    if (!UInt(width)) {
        return false;
    }
    // A table of 10 entries accepts widths of 0 to 40 in steps of 4. A narrower width leaves the
    // entries past it as the caller set them.
    if (width % 4 != 0 || width / 4 > entries || width > Remaining()) {
        m_refusedWidth = width;
        return Fail();
    }
    for (uint32_t i = 0; i < width / 4; ++i) {
        Int(table[i]);
    }
    return true;
}

template <class T> bool ImageReader::ReadValuesOf(T* table, size_t entries, uint32_t width) {
    const uint32_t count = width / 4;
    if (!Fits(count, 4)) {
        // After an earlier failure nothing fits, so the width is recorded only when it is itself
        // the cause.
        if (!m_failed) {
            m_refusedWidth = width;
        }
        return Fail();
    }
    for (uint32_t i = 0; i < count; ++i) {
        T value{};
        Value(value);
        // Values past the table are still read, to leave the position behind them all: a width of
        // 16 with 3 entries stores three and drops the fourth.
        if (i < entries) {
            table[i] = value;
        }
    }
    // A count of 0 passes the check above even on a stopped reader, so the earlier failure is
    // reported here.
    return !m_failed;
}

bool ImageReader::ReadValues(int32_t* table, size_t entries, uint32_t width) {
    return ReadValuesOf(table, entries, width);
}

bool ImageReader::ReadValues(float* table, size_t entries, uint32_t width) {
    return ReadValuesOf(table, entries, width);
}

uint32_t ImageReader::Width() {
    int32_t width = 0;
    Int(width);
    // Without the test a width of -1 would become 4294967295.
    return width > 0 ? static_cast<uint32_t>(width) : 0u;
}

void ImageWriter::FixedText(const char* text, uint32_t width) {
    std::vector<char> block(width, '\0');
    if (text != nullptr && width > 0) {
        // A text of width characters or more leaves no terminator in the block; TextBefore then
        // takes the full width when it is read back.
        std::memcpy(block.data(), text, std::min<size_t>(std::strlen(text), width));
    }
    m_buffer.Write(block.data(), width);
}

void ImageWriter::Table(const int32_t* table, size_t entries) {
    // The width is in bytes, as ReadTable expects: 3 entries write 12.
    m_buffer.WriteValue(static_cast<uint32_t>(entries * 4));
    for (size_t i = 0; i < entries; ++i) {
        m_buffer.WriteValue(table[i]);
    }
}

uint32_t ImageWriter::BeginBlock() {
    const uint32_t start = m_buffer.GetPosition();
    // Holds the place of the length; the returned start is the position of this word, not of the
    // content.
    m_buffer.WriteValue<uint32_t>(0);
    return start;
}

uint32_t ImageWriter::EndBlock(uint32_t start) {
    const uint32_t end = m_buffer.GetPosition();
    // The length word itself is not counted: a start of 100 and an end of 120 give 16.
    const uint32_t length = end - start - 4;
    m_buffer.SetPosition(start);
    m_buffer.WriteValue(length);
    // Back to the end, so that later writes follow the block instead of overwriting its content.
    m_buffer.SetPosition(end);
    return length;
}
