// The bytes of a movie handed to libavformat through our own reader, over a file or over memory.
// The demuxer can read these bytes and nothing else: a container that names other files or
// addresses (playlists, references) is refused instead of reaching out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct AVFormatContext;
struct AVIOContext;

namespace movie {

class MovieIo {
public:
    static std::unique_ptr<MovieIo> FromFile(std::string_view path, std::string* error);
    static std::unique_ptr<MovieIo> FromMemory(std::shared_ptr<const std::string> bytes);
    ~MovieIo();
    MovieIo(const MovieIo&) = delete;
    MovieIo& operator=(const MovieIo&) = delete;

    // Opens the container over these bytes; null with the reason when libavformat cannot.
    AVFormatContext* OpenFormat(std::string* error);

private:
    MovieIo() = default;
    static int Read(void* user, uint8_t* buffer, int size);
    static int64_t Seek(void* user, int64_t offset, int whence);

    FILE* m_file = nullptr;
    int64_t m_fileSize = 0;
    std::shared_ptr<const std::string> m_bytes;
    int64_t m_offset = 0;
    AVIOContext* m_io = nullptr;
};

} // namespace movie
