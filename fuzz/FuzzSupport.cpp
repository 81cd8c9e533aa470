// Scratch files, failure reports, and logs silenced for the whole run: readers log every fault of
// a damaged input, and a fuzzing run feeds millions of them.
#include "FuzzSupport.h"

#include "Foundation/DebugLog.h"
#include "Platform/Os/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

// The scratch folder, made on first use and removed at exit.
class Scratch {
public:
    Scratch() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // /tmp stands in when the system names no temporary folder.
        std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "halvane-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    // Runs at a normal exit only: the abort in Fail skips static destructors, so the folder then
    // stays. The error_code overload keeps a failed removal from throwing here.
    ~Scratch() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

Scratch& ScratchFolder() {
    static Scratch scratch;
    return scratch;
}

// Initialized for its side effects; nothing reads the value.
const bool g_quiet = [] {
    SetDebugFile("/dev/null");
    os::SetDebugOutputSink([](std::string_view) {});
    return true;
}();

} // namespace

// Blank lines are kept, but a line end closing the text adds none: "a\r\n\r\nb" gives "a", "",
// "b", and "a\n" gives just "a".
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
        // Steps over the LF of a CR LF pair, which would otherwise count as a blank line; the
        // bound also covers the last line, where end is text.size().
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
            ++begin;
        }
    }
    return lines;
}

std::string ScratchPath(std::string_view name) {
    const std::string& folder = ScratchFolder().Path();
    // An empty path means mkdtemp failed.
    if (folder.empty()) {
        Fail(__FILE__, __LINE__, "no scratch folder could be made");
    }
    return folder + "/" + std::string(name);
}

bool WriteScratchFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // With size 0 the data is never touched, so it may be null, as an empty vector's can be.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors in flushing buffered bytes.
    return std::fclose(file) == 0 && ok;
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string ReadScratchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
