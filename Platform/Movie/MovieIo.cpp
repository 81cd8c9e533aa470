/*
 * Feeds libavformat from an open file or from bytes in memory through the Read and Seek callbacks.
 * FromFile or FromMemory makes the reader, then OpenFormat builds a libav context on top of it.
 * That context points back at this object, so its owner must close it before the MovieIo is
 * destroyed. A MovieIo serves one OpenFormat; reading again from scratch takes a new one.
 */
#include "Platform/Movie/MovieIo.h"

#include "Platform/Os/Paths.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace movie {

namespace {

constexpr int kIoBufferSize = 64 * 1024;

// Some formats name further files to read; refusing them keeps a movie to the one source it was
// opened from.
int RefuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

std::unique_ptr<MovieIo> MovieIo::FromFile(std::string_view path, std::string* error) {
    std::unique_ptr<MovieIo> io(new MovieIo());
    io->m_file = os::OpenFile(path, "rb");
    if (!io->m_file) {
        if (error) {
            *error = "cannot open the file";
        }
        return nullptr;
    }
    if (std::fseek(io->m_file, 0, SEEK_END) == 0) {
        io->m_fileSize = ftello(io->m_file);
    }
    std::fseek(io->m_file, 0, SEEK_SET);
    return io;
}

std::unique_ptr<MovieIo> MovieIo::FromMemory(std::shared_ptr<const std::string> bytes) {
    std::unique_ptr<MovieIo> io(new MovieIo());
    // A null pointer becomes an empty string, so Read and Seek need no test for it and the first
    // read reports the end.
    io->m_bytes = bytes ? std::move(bytes) : std::make_shared<const std::string>();
    return io;
}

MovieIo::~MovieIo() {
    if (m_io) {
        // avio_context_free leaves the buffer to its owner. libav may have replaced the one
        // OpenFormat allocated, so the context's present pointer is the one to free.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_file) {
        std::fclose(m_file);
    }
}

int MovieIo::Read(void* user, uint8_t* buffer, int size) {
    auto* self = static_cast<MovieIo*>(user);
    if (size <= 0) {
        return 0;
    }
    size_t got = 0;
    if (self->m_file) {
        got = std::fread(buffer, 1, static_cast<size_t>(size), self->m_file);
    } else {
        const auto total = static_cast<int64_t>(self->m_bytes->size());
        // With 100 bytes, 90 already read and 64 asked for, this gives 10. The next call gets 0,
        // which must be reported as AVERROR_EOF.
        got = static_cast<size_t>(std::clamp<int64_t>(total - self->m_offset, 0, size));
        std::memcpy(buffer, self->m_bytes->data() + self->m_offset, got);
        self->m_offset += static_cast<int64_t>(got);
    }
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int64_t MovieIo::Seek(void* user, int64_t offset, int whence) {
    auto* self = static_cast<MovieIo*>(user);
    const int64_t size = self->m_file ? self->m_fileSize : static_cast<int64_t>(self->m_bytes->size());
    // This asks for the size and must not move the position.
    if (whence & AVSEEK_SIZE) {
        return size;
    }
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = self->m_file ? ftello(self->m_file) : self->m_offset;
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    // The overflow test comes before the addition, because signed overflow is undefined.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) {
        return AVERROR(EINVAL);
    }
    // In 100 bytes, SEEK_END with -10 gives 90, and SEEK_SET with 150 stops at 100. This keeps
    // m_offset inside the bytes Read copies from.
    const int64_t target = std::min(base + offset, size);
    if (self->m_file) {
        if (fseeko(self->m_file, target, SEEK_SET) != 0) {
            return AVERROR(EIO);
        }
    } else {
        self->m_offset = target;
    }
    return target;
}

AVFormatContext* MovieIo::OpenFormat(std::string* error) {
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    m_io = avio_alloc_context(buffer, kIoBufferSize, 0, this, &MovieIo::Read, nullptr, &MovieIo::Seek);
    if (!m_io) {
        av_free(buffer);
        if (error) {
            *error = "out of memory";
        }
        return nullptr;
    }
    AVFormatContext* format = avformat_alloc_context();
    format->pb = m_io;
    // Makes avformat_close_input leave pb alone, as the destructor frees it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &RefuseOtherFiles;
    const int result = avformat_open_input(&format, nullptr, nullptr, nullptr);
    if (result < 0) {
        // avformat_open_input frees the context on failure.
        if (error) {
            char text[AV_ERROR_MAX_STRING_SIZE] = {};
            av_strerror(result, text, sizeof(text));
            *error = std::string("not a movie this program reads (") + text + ")";
        }
        return nullptr;
    }
    return format;
}

} // namespace movie
