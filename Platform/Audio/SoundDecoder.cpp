/*
 * Decodes sound files held in memory by giving libsndfile a set of callbacks that act on a byte
 * string and an offset. Opening checks the format against the source limits before a decoder is
 * handed out; reading and seeking then go through the library handle, which calls back into the
 * same Memory. That Memory lives inside the decoder, so the decoder must stay at one address while
 * the handle is open.
 */
#include "Platform/Audio/SoundDecoder.h"

#include "Platform/Os/FileIo.h"

#include <sndfile.h>

#include <algorithm>
#include <limits>

namespace audio {

namespace {

using Memory = SoundDecoder::Memory;

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size());
}

// With 100 bytes and the offset at 90, SEEK_CUR by 20 gives a target of 110 and lands on 100. A
// target before the start fails and leaves the offset alone.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* memory = static_cast<Memory*>(user);
    const auto size = static_cast<sf_count_t>(memory->bytes->size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = memory->offset;
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Positions stay inside the bytes (a seek past the end reads nothing), never wrap around.
    if (offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset) {
        return -1;
    }
    const sf_count_t target = base + offset;
    if (target < 0) {
        return -1;
    }
    memory->offset = std::min(target, size);
    return memory->offset;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    auto* memory = static_cast<Memory*>(user);
    const auto size = static_cast<sf_count_t>(memory->bytes->size());
    // A negative count becomes 0, and near the end only the remaining bytes are copied, so 0 tells
    // the library that the data has ended.
    const sf_count_t take = std::clamp<sf_count_t>(size - memory->offset, 0, std::max<sf_count_t>(count, 0));
    std::copy_n(memory->bytes->data() + memory->offset, take, static_cast<char*>(out));
    memory->offset += take;
    return take;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<Memory*>(user)->offset;
}

SF_VIRTUAL_IO g_memoryIo = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};

} // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::Open(std::shared_ptr<const std::string> bytes, std::string* error) {
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    // Null bytes become an empty string, since the callbacks dereference the pointer unchecked.
    decoder->m_memory.bytes = bytes ? std::move(bytes) : std::make_shared<const std::string>();
    SF_INFO info{};
    decoder->m_file = sf_open_virtual(&g_memoryIo, SFM_READ, &info, &decoder->m_memory);
    std::string why;
    if (!decoder->m_file) {
        // Without a handle, libsndfile reports the reason for a failed open through a null
        // argument.
        why = sf_strerror(nullptr);
    } else if (info.channels < 1 || static_cast<uint32_t>(info.channels) > kMaxSourceChannels) {
        why = "unsupported channel count " + std::to_string(info.channels);
    } else if (info.samplerate < static_cast<int>(kMinSourceRate) ||
               info.samplerate > static_cast<int>(kMaxSourceRate)) {
        why = "unsupported sample rate " + std::to_string(info.samplerate);
    }
    if (!why.empty()) {
        if (error) {
            *error = why;
        }
        // Dropping the decoder here also closes a handle that opened but broke the limits.
        return nullptr;
    }
    decoder->m_rate = static_cast<uint32_t>(info.samplerate);
    decoder->m_channels = static_cast<uint32_t>(info.channels);
    // Some formats cannot tell their length without decoding; they report an unbounded count.
    decoder->m_length = info.frames > 0 && info.frames != SF_COUNT_MAX ? static_cast<uint64_t>(info.frames) : 0;
    return decoder;
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenFile(std::string_view path, std::string* error) {
    auto bytes = std::make_shared<std::string>();
    if (!os::ReadWholeFile(path, *bytes)) {
        if (error) {
            *error = "cannot read the file";
        }
        return nullptr;
    }
    return Open(std::move(bytes), error);
}

// The handle closes before the members are destroyed, so m_memory outlives it.
SoundDecoder::~SoundDecoder() {
    if (m_file) {
        sf_close(m_file);
    }
}

size_t SoundDecoder::Read(float* out, size_t frames) {
    if (frames == 0) {
        return 0;
    }
    const sf_count_t got = sf_readf_float(m_file, out, static_cast<sf_count_t>(frames));
    // A short read alone is just the end of the sound; only a library error sets m_error, which
    // stays until the next Seek.
    if (got < static_cast<sf_count_t>(frames) && sf_error(m_file) != SF_ERR_NO_ERROR) {
        m_error = sf_strerror(m_file);
    }
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool SoundDecoder::Seek(uint64_t frame) {
    // With an unknown length (0) there is nothing to clamp to, so the library decides whether the
    // frame can be reached.
    if (m_length > 0) {
        frame = std::min(frame, m_length);
    }
    if (frame > static_cast<uint64_t>(std::numeric_limits<sf_count_t>::max())) {
        return false;
    }
    m_error.clear();
    return sf_seek(m_file, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

} // namespace audio
