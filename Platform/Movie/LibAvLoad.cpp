// The libav functions the movie layer calls, defined here under their own names: each forwards to
// the function LoadLibAv found in the libraries it opened. The definitions are hidden inside this
// library, so only the layer's own calls come here; libav's calls among its libraries, and a
// program's that links libav itself, go straight to the libraries.
#include "Platform/Movie/LibAvLoad.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

// Every function the layer calls: X(name, return type, parameters, arguments). The compiler checks
// each definition below against libav's own declaration.
// clang-format off
#define HALVANE_LIBAV_FUNCTIONS(X)                                                                                     \
    X(av_channel_layout_compare, int, (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))                    \
    X(av_channel_layout_copy, int, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))                     \
    X(av_channel_layout_default, void, (AVChannelLayout* layout, int channels), (layout, channels))                    \
    X(av_channel_layout_uninit, void, (AVChannelLayout* layout), (layout))                                             \
    X(av_find_best_stream, int,                                                                                        \
      (AVFormatContext* ic, enum AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),       \
      (ic, type, wanted, related, decoder, flags))                                                                     \
    X(av_frame_alloc, AVFrame*, (void), ())                                                                            \
    X(av_frame_free, void, (AVFrame** frame), (frame))                                                                 \
    X(av_frame_unref, void, (AVFrame* frame), (frame))                                                                 \
    X(av_free, void, (void* ptr), (ptr))                                                                               \
    X(av_freep, void, (void* ptr), (ptr))                                                                              \
    X(av_log_format_line2, int,                                                                                        \
      (void* ptr, int level, const char* fmt, va_list vl, char* line, int lineSize, int* printPrefix),                 \
      (ptr, level, fmt, vl, line, lineSize, printPrefix))                                                              \
    X(av_log_set_callback, void, (void (*callback)(void*, int, const char*, va_list)), (callback))                     \
    X(av_malloc, void*, (size_t size), (size))                                                                         \
    X(av_packet_alloc, AVPacket*, (void), ())                                                                          \
    X(av_packet_free, void, (AVPacket** packet), (packet))                                                             \
    X(av_packet_unref, void, (AVPacket* packet), (packet))                                                             \
    X(av_read_frame, int, (AVFormatContext* s, AVPacket* packet), (s, packet))                                         \
    X(av_seek_frame, int, (AVFormatContext* s, int stream, int64_t timestamp, int flags),                              \
      (s, stream, timestamp, flags))                                                                                   \
    X(av_strerror, int, (int errnum, char* buffer, size_t size), (errnum, buffer, size))                               \
    X(avcodec_alloc_context3, AVCodecContext*, (const AVCodec* codec), (codec))                                        \
    X(avcodec_find_decoder, const AVCodec*, (enum AVCodecID id), (id))                                                 \
    X(avcodec_flush_buffers, void, (AVCodecContext* context), (context))                                               \
    X(avcodec_free_context, void, (AVCodecContext** context), (context))                                               \
    X(avcodec_get_name, const char*, (enum AVCodecID id), (id))                                                        \
    X(avcodec_open2, int, (AVCodecContext* context, const AVCodec* codec, AVDictionary** options),                     \
      (context, codec, options))                                                                                       \
    X(avcodec_parameters_to_context, int, (AVCodecContext* context, const AVCodecParameters* parameters),              \
      (context, parameters))                                                                                           \
    X(avcodec_receive_frame, int, (AVCodecContext* context, AVFrame* frame), (context, frame))                         \
    X(avcodec_send_packet, int, (AVCodecContext* context, const AVPacket* packet), (context, packet))                  \
    X(avformat_alloc_context, AVFormatContext*, (void), ())                                                            \
    X(avformat_close_input, void, (AVFormatContext** s), (s))                                                          \
    X(avformat_find_stream_info, int, (AVFormatContext* s, AVDictionary** options), (s, options))                      \
    X(avformat_open_input, int,                                                                                        \
      (AVFormatContext** s, const char* url, const AVInputFormat* format, AVDictionary** options),                     \
      (s, url, format, options))                                                                                       \
    X(avio_alloc_context, AVIOContext*,                                                                                \
      (unsigned char* buffer, int size, int writeFlag, void* opaque, int (*read)(void*, uint8_t*, int),                \
       int (*write)(void*, uint8_t*, int), int64_t (*seek)(void*, int64_t, int)),                                      \
      (buffer, size, writeFlag, opaque, read, write, seek))                                                            \
    X(avio_context_free, void, (AVIOContext** s), (s))                                                                 \
    X(swr_alloc_set_opts2, int,                                                                                        \
      (struct SwrContext** s, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,                  \
       AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset, void* logContext),          \
      (s, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))                           \
    X(swr_convert, int, (struct SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount),          \
      (s, out, outCount, in, inCount))                                                                                 \
    X(swr_free, void, (struct SwrContext** s), (s))                                                                    \
    X(swr_get_out_samples, int, (struct SwrContext* s, int inSamples), (s, inSamples))                                 \
    X(swr_init, int, (struct SwrContext* s), (s))                                                                      \
    X(swr_set_matrix, int, (struct SwrContext* s, const double* matrix, int stride), (s, matrix, stride))              \
    X(sws_freeContext, void, (struct SwsContext* context), (context))                                                  \
    X(sws_getCachedContext, struct SwsContext*,                                                                        \
      (struct SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,               \
       enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),      \
      (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))                     \
    X(sws_scale, int,                                                                                                  \
      (struct SwsContext* context, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,              \
       int srcSliceH, uint8_t* const dst[], const int dstStride[]),                                                    \
      (context, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
// clang-format on

namespace movie {

namespace {

// One pointer for each row of the list above. That list is expanded three times: here for the
// members, in Load for the lookups, and at the end of the file for the forwarding definitions.
// Adding a function therefore means adding one row, and the three places cannot drift apart.
struct LibAvFunctions {
// The member has the same name as the libav function, so the leading :: is needed to reach the
// global declaration. decltype only takes its type and never evaluates it, so no symbol is needed
// at this point.
#define HALVANE_LIBAV_POINTER(name, result, parameters, arguments) decltype(&::name) name = nullptr;
    HALVANE_LIBAV_FUNCTIONS(HALVANE_LIBAV_POINTER)
#undef HALVANE_LIBAV_POINTER
};

// What the whole process shares. The flag guards the other members: Load writes them inside
// call_once, and they are read only after call_once has returned, which makes the writes visible
// to the reading thread without a lock.
struct LibAvLibraries {
    std::once_flag once;
    // Becomes true only after every function has been found. While it is false, some of the
    // pointers may be set and others still null, so none of them may be used.
    bool loaded = false;
    // The reason for the first failure, or empty if loading succeeded.
    std::string error;
    LibAvFunctions functions;
};

// The language makes the first run of a local static's initializer safe among threads, so callers
// may race to get here. A reference is returned because the once_flag inside cannot be copied.
LibAvLibraries& Libraries() {
    // Never destroyed: a movie may still be closing while the program ends.
    static auto* libraries = new LibAvLibraries();
    return *libraries;
}

// The libraries by the sonames of the major versions built against; libavformat brings
// libavcodec and libavutil, each searched in turn for a function.
constexpr const char* kLibraryNames[] = {
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
};

// Works in two stages: open all the libraries, then look up all the functions. The first failure
// stores its reason and returns with loaded still false. Since this runs under call_once, such a
// failure stands for the rest of the process, and installing the libraries later does not help
// until a restart.
void Load(LibAvLibraries& libraries) {
    // Libraries opened stay open for the process: the functions found in them are kept.
    std::vector<void*> handles;
    for (const char* name : kLibraryNames) {
        // RTLD_NOW resolves the library's own function references at once, so a broken
        // installation fails here with a message and not in the middle of playback. RTLD_LOCAL
        // keeps its names out of the global scope, where libraries loaded later could otherwise
        // bind to them.
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when it is read, so it is called once and the pointer
            // kept. It may return null, in which case the library's name stands in for the reason.
            const char* why = dlerror();
            libraries.error = std::string("cannot load the movie decoder: ") + (why != nullptr ? why : name);
            return;
        }
        handles.push_back(handle);
    }
    // Returns the first match in the order the libraries were opened, or null if no library has
    // the name. dlsym on a handle also searches the libraries that one depends on, so a libavutil
    // function may already turn up through the libavformat handle.
    const auto find = [&handles](const char* name) -> void* {
        for (void* handle : handles) {
            if (void* found = dlsym(handle, name)) {
                return found;
            }
        }
        return nullptr;
    };
    LibAvFunctions& f = libraries.functions;
// Expanded once for each row as plain statements in the body of Load, so its return leaves Load
// itself. #name turns the row's name into the string to look up: for av_free it searches for
// "av_free" and, failing that, reports that the libraries have no av_free. The cast is needed
// because dlsym answers with a void pointer, which C++ does not convert to a function pointer by
// itself.
#define HALVANE_LIBAV_FIND(name, result, parameters, arguments)                                                        \
    f.name = reinterpret_cast<decltype(&::name)>(find(#name));                                                         \
    if (f.name == nullptr) {                                                                                           \
        libraries.error = "the movie decoder's libraries have no " #name;                                              \
        return;                                                                                                        \
    }
    // The flag below may be set only after this line, since reaching it means no lookup has
    // returned early.
    HALVANE_LIBAV_FUNCTIONS(HALVANE_LIBAV_FIND)
#undef HALVANE_LIBAV_FIND
    libraries.loaded = true;
}

} // namespace

// May be called from several threads and as often as wanted. The first call does the loading,
// calls that arrive meanwhile wait for it, and later ones get the same answer without trying
// again.
bool LoadLibAv(std::string* error) {
    LibAvLibraries& libraries = Libraries();
    // If Load ends by an exception, such as a failed allocation, the flag stays unset and the next
    // call tries once more. An ordinary failure returns normally and is therefore final.
    std::call_once(libraries.once, [&libraries] { Load(libraries); });
    // The text is written only on failure, so a caller's string is left as it was on success.
    // Callers who need no reason pass null.
    if (!libraries.loaded && error != nullptr) {
        *error = libraries.error;
    }
    return libraries.loaded;
}

namespace {

// The functions for a call: the layer calls none before LoadLibAv has answered true, so a call
// without them is a fault of the layer's.
const LibAvFunctions& Loaded() {
    // Every forwarded call passes through here, and after the first load this costs little more
    // than a check of the flag. Null is passed because the message below reads the stored reason
    // directly.
    if (!LoadLibAv(nullptr)) {
        std::fprintf(stderr, "A libav function was called without the libraries: %s\n", Libraries().error.c_str());
        // The forwarding functions return integers, pointers or nothing at all, so they share no
        // value that could tell a caller the libraries are absent. Going on would mean a call
        // through a null pointer.
        std::abort();
    }
    // The reference stays good for the life of the process, as the object behind it is never
    // freed.
    return Libraries().functions;
}

} // namespace

} // namespace movie

// Stands outside the namespace because these definitions have to be the global C functions that
// libav's headers declare. The call goes through the stored pointer and not by name, so a function
// does not end up calling itself. Returning the result of a void function is allowed in C++, so
// one macro fits every row. The parameters and arguments come with their own parentheses, which
// keeps their commas from splitting the macro's arguments.
#define HALVANE_LIBAV_FORWARD(name, result, parameters, arguments)                                                     \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {                                          \
        return movie::Loaded().name arguments;                                                                         \
    }
// Each row must have a fixed parameter list, as variable arguments cannot be passed on this way.
// The log formatter fits because it takes a va_list.
HALVANE_LIBAV_FUNCTIONS(HALVANE_LIBAV_FORWARD)
#undef HALVANE_LIBAV_FORWARD
