// What the fuzz targets share: the input taken apart into choices and the bytes a reader gets,
// a scratch folder for readers that only read files, and a check that stops the run with a message
// when a reader broke one of its promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fuzz {

// The input taken apart: numbers (choices, sizes, flags) are read from its back, and what is left
// in front of them is the file the reader gets, so a seed file with a few bytes of choices
// appended keeps its shape. A used-up input answers zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_back(size) {}

    template <class T> T Number() {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        U value = 0;
        for (size_t i = 0; i < sizeof(T) && m_back > 0; ++i) {
            value = static_cast<U>((value << 8) | m_data[--m_back]);
        }
        return static_cast<T>(value);
    }
    // A number in [low, high].
    uint32_t InRange(uint32_t low, uint32_t high) {
        uint64_t span = uint64_t{high} - low + 1;
        return static_cast<uint32_t>(low + Number<uint32_t>() % span);
    }
    bool Flag() { return (Number<uint8_t>() & 1) != 0; }
    // One of the given values.
    template <class T, size_t N> T Pick(const T (&values)[N]) { return values[Number<uint8_t>() % N]; }

    // Everything not yet read as numbers.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(m_data), m_back);
        m_back = 0;
        return rest;
    }
    std::vector<uint8_t> RestBytes() {
        std::vector<uint8_t> rest(m_data, m_data + m_back);
        m_back = 0;
        return rest;
    }
    size_t Remaining() const { return m_back; }

private:
    const uint8_t* m_data;
    size_t m_back;
};

// The lines of a text, without their line ends (CR, LF or both).
std::vector<std::string> Lines(std::string_view text);

// A file of the given name in a folder of this process's own, removed when the process ends.
std::string ScratchPath(std::string_view name);
// Writes the bytes to the file whole; false when it could not be written.
bool WriteScratchFile(const std::string& path, const void* data, size_t size);
std::string ReadScratchFile(const std::string& path);

// Stops the run with the message: the fuzzer keeps the input that did it.
[[noreturn]] void Fail(const char* file, int line, const char* what);

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::fuzz::Fail(__FILE__, __LINE__, #condition);                                                              \
        }                                                                                                              \
    } while (0)

// Every target defines this: one input, answer 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
