/*
 * Plays a movie's pictures one at a time through libavformat and libavcodec, with position,
 * decoder and clock held in one State. Opening runs in order: reader, stream choice, size check,
 * packet index, picture decoder, buffer, sound; a failure in any but the last refuses the movie.
 * NextFrame and Goto then only change which frame is wanted, and DoFrame does the seeking, reading
 * and decoding to reach it. Reading for pictures also hands sound packets to the track, so sound
 * is fed only while pictures are decoded. Nothing locks a State, so a movie must not be used from
 * two threads at once.
 */
#include "Platform/Movie/Movie.h"

#include "Platform/Movie/LibAvLoad.h"
#include "Platform/Movie/MovieAudio.h"
#include "Platform/Movie/MovieIo.h"
#include "Platform/Os/DebugOutput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <mutex>

namespace movie {

namespace {

constexpr double kDefaultFrameRate = 30.0;
// Rates above this, from the file or the caller, are passed over as if none had been given.
constexpr double kMaxFrameRate = 1000.0;
// A movie this far behind its clock stops catching up and plays on from where it is.
constexpr int64_t kMaxLagMicroseconds = 250000;

// libav's own complaints go to our debugger output, and only the fatal ones: a damaged movie is
// reported once by the code that refuses or stops it, not frame by frame.
void ForwardLibraryLog(void*, int level, const char* format, va_list args) {
    // libav's level numbers grow as severity falls, so this drops errors, warnings and everything
    // milder.
    if (level > AV_LOG_FATAL) {
        return;
    }
    char line[512];
    int prefix = 1;
    av_log_format_line2(nullptr, level, format, args, line, sizeof(line), &prefix);
    os::DebugOutput(std::string("Movie decoder: ") + line);
}

// The callback is one setting for the whole process, so it is set once however many movies open.
// Start runs after LoadLibAv has succeeded, which this needs because av_log_set_callback is itself
// a libav function.
void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&ForwardLibraryLog); });
}

// A steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between readings mean anything.
int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Log(const std::string& name, const std::string& text) {
    os::DebugOutput("Movie \"" + name + "\": " + text + "\n");
}

// The decoder's libraries, opened with the first movie; a movie is refused without them.
bool DecoderLoaded(const std::string& name, std::string* error) {
    std::string why;
    if (LoadLibAv(&why)) {
        return true;
    }
    Log(name, "refused: " + why);
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

// One picture packet seen by the index scan; time is in the stream's time base, or AV_NOPTS_VALUE
// when the packet carries none.
struct IndexEntry {
    int64_t time = 0;
    bool key = false;
};

} // namespace

struct Movie::State {
    std::string name;
    // Makes a fresh reader over the same source. It is kept because the source is opened more than
    // once: for playing, for the index scan, and again when a container cannot seek.
    std::function<std::unique_ptr<MovieIo>(std::string*)> makeIo;
    // The format context reads through this, so format must be closed before io is replaced or
    // destroyed.
    std::unique_ptr<MovieIo> io;
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    double videoTimeBase = 0.0;
    AVCodecContext* video = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> picture;
    MovieSummary summary;

    // Presentation times of frames 1..N, when every picture packet carries one; otherwise frames
    // are numbered in the order they come out of the decoder.
    std::vector<int64_t> times;
    bool timed = false;
    // Numbers of the key frames in ascending order, which the binary searches rely on.
    std::vector<uint32_t> keys;

    uint32_t current = 1;
    bool atEnd = false;
    // Number of the last picture taken from the decoder, or one less than the key frame after a
    // seek. It differs from shown while DoFrame passes over pictures on the way to its target.
    uint32_t decoded = 0;
    uint32_t shown = 0;
    // Set by Goto and acted on by the next DoFrame, so several Gotos in a row cost one seek.
    bool needSeek = false;
    // demuxDone means the reader has no more packets; draining means the decoder has been told so
    // and is giving up the pictures it still holds. A seek clears both.
    bool demuxDone = false;
    bool draining = false;
    bool failureLogged = false;

    double rate = kDefaultFrameRate;
    std::function<int64_t()> clock = SteadyMicroseconds;
    // The clock reading at which frame clockBase was due; later frames are timed from this pair.
    int64_t clockStart = 0;
    uint32_t clockBase = 1;

    std::unique_ptr<MovieAudio> sound;

    // Runs before the members are destroyed, so format is closed while io still exists. These
    // calls accept null pointers, so a State that failed partway through opening is released the
    // same way.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avformat_close_input(&format);
    }

    bool OpenFormat(std::string* error);
    bool BuildIndex(std::string* error);
    bool OpenVideo(std::string* error);
    void OpenSound(const MovieOptions& options);
    uint32_t FrameOf(const AVFrame* f);
    bool DecodeNext(uint32_t* number);
    bool RewindToStart();
    void SeekFor(uint32_t target);
    bool Show(const AVFrame* f);
    double SecondsOf(uint32_t frame) const;
    void RestartClock();
    uint32_t KeyAtOrBefore(uint32_t frame) const;
};

// Serves the first opening and RewindToStart's reopening. The old context goes first because
// assigning io destroys the reader it uses. The picture decoder can stay open across this, as it
// holds its own copy of the stream's parameters.
bool Movie::State::OpenFormat(std::string* error) {
    avformat_close_input(&format);
    io = makeIo(error);
    if (!io) {
        return false;
    }
    format = io->OpenFormat(error);
    if (!format) {
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        *error = "cannot read the movie's streams";
        return false;
    }
    return true;
}

// Numbers frames in presentation order, though packets are stored in decoding order. Packets timed
// 0, 3, 1, 2 give times 0, 1, 2, 3; if those timed 0 and 3 are key frames, keys becomes 1 and 4.
// The separate reader leaves the playing one's position undisturbed.
bool Movie::State::BuildIndex(std::string* error) {
    // A second reader walks every packet once: the frame count, each frame's time and the key
    // frames come from the file itself, whatever the container says in its header.
    std::string why;
    std::unique_ptr<MovieIo> scanIo = makeIo(&why);
    AVFormatContext* scan = scanIo ? scanIo->OpenFormat(&why) : nullptr;
    if (!scan) {
        *error = why;
        return false;
    }
    // Some containers make their streams only as they read them; the stream numbers then match
    // those of the playing reader.
    avformat_find_stream_info(scan, nullptr);
    std::vector<IndexEntry> entries;
    bool allTimed = true;
    if (videoIndex < static_cast<int>(scan->nb_streams) &&
        scan->streams[videoIndex]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        AVPacket* p = av_packet_alloc();
        while (av_read_frame(scan, p) >= 0) {
            if (p->stream_index == videoIndex) {
                // The decoding time stands in for a missing presentation time; a single packet
                // with neither makes the whole movie untimed.
                const int64_t t = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
                allTimed = allTimed && t != AV_NOPTS_VALUE;
                entries.push_back({t, (p->flags & AV_PKT_FLAG_KEY) != 0});
            }
            av_packet_unref(p);
        }
        av_packet_free(&p);
    }
    // Closed while scanIo is still in scope, since the context reads through it.
    avformat_close_input(&scan);
    if (entries.empty()) {
        *error = "holds no picture frames";
        return false;
    }
    if (allTimed) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const IndexEntry& a, const IndexEntry& b) { return a.time < b.time; });
        // Two pictures with one time could not be told apart by FrameOf, so a duplicate also makes
        // the movie untimed.
        timed = std::adjacent_find(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
                    return a.time == b.time;
                }) == entries.end();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (timed) {
            times.push_back(entries[i].time);
        }
        if (entries[i].key) {
            keys.push_back(static_cast<uint32_t>(i + 1));
        }
    }
    summary.frameCount = static_cast<uint32_t>(entries.size());
    return true;
}

bool Movie::State::OpenVideo(std::string* error) {
    const AVStream* stream = format->streams[videoIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        *error = std::string("no decoder for the picture codec ") + avcodec_get_name(stream->codecpar->codec_id);
        return false;
    }
    video = avcodec_alloc_context3(decoder);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    // Nothing is freed here on failure: what was allocated stays in State for its destructor.
    if (!video || !packet || !frame || avcodec_parameters_to_context(video, stream->codecpar) < 0 ||
        avcodec_open2(video, decoder, nullptr) < 0) {
        *error = "cannot open the picture decoder";
        return false;
    }
    summary.codec = decoder->name;
    return true;
}

// Failures here leave sound null and the movie still opens. hasSound reports a track in the file
// even when there is no driver or the track cannot be played. Passing videoIndex to the search
// favours a track that belongs with the chosen pictures.
void Movie::State::OpenSound(const MovieOptions& options) {
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    summary.hasSound = index >= 0;
    if (index < 0 || !options.driver) {
        return;
    }
    std::string why;
    sound = MovieAudio::Open(format->streams[index], options.driver, &why);
    if (!sound) {
        Log(name, "playing without sound: " + why);
        return;
    }
    sound->SetOn(options.sound);
}

// Finds a picture's number from its timestamp. With times 0, 40, 80 and a picture at 50,
// upper_bound stops at the third entry, giving frame 2. Without usable times it counts on from
// decoded, so DoFrame must store each number there before asking for the next picture.
uint32_t Movie::State::FrameOf(const AVFrame* f) {
    if (!timed) {
        return decoded + 1;
    }
    int64_t t = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (t == AV_NOPTS_VALUE) {
        return decoded + 1;
    }
    // The last frame whose time is at or before the picture's.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 1 : static_cast<uint32_t>(it - times.begin());
}

// Takes a picture if one is ready, otherwise feeds one packet and asks again, since a decoder may
// need several packets before it gives a picture. At the end of the file a null packet starts the
// drain, which brings out pictures held back for reordering. Sound packets met on the way are
// decoded here too.
bool Movie::State::DecodeNext(uint32_t* number) {
    for (;;) {
        const int got = avcodec_receive_frame(video, frame);
        if (got == 0) {
            *number = FrameOf(frame);
            return true;
        }
        // EAGAIN asks for more input; any other code is the end of the drain or a decoding error.
        if (got != AVERROR(EAGAIN)) {
            return false;
        }
        if (demuxDone) {
            if (draining) {
                return false;
            }
            avcodec_send_packet(video, nullptr);
            draining = true;
            continue;
        }
        if (av_read_frame(format, packet) < 0) {
            demuxDone = true;
            continue;
        }
        if (packet->stream_index == videoIndex) {
            // A packet the decoder refuses is damaged: it is passed over and the next one tried.
            avcodec_send_packet(video, packet);
        } else if (sound && packet->stream_index == sound->StreamIndex()) {
            sound->Decode(packet);
        }
        av_packet_unref(packet);
    }
}

// Flushing drops pictures and references from the old position, which must not mix with the new
// one. decoded returns to 0 so that an untimed movie counts its next picture as frame 1.
bool Movie::State::RewindToStart() {
    avcodec_flush_buffers(video);
    demuxDone = draining = false;
    decoded = 0;
    const int64_t first = timed ? times.front() : 0;
    if (av_seek_frame(format, videoIndex, first, AVSEEK_FLAG_BACKWARD) >= 0) {
        return true;
    }
    // A container that cannot seek is read again from its first byte.
    std::string why;
    if (!OpenFormat(&why)) {
        Log(name, "cannot go back to the start: " + why);
        // The failed reopening may have left format null. With both flags set, DecodeNext returns
        // false before it would read from it.
        demuxDone = draining = true;
        return false;
    }
    return true;
}

// With keys 1, 31, 61 and frame 45, upper_bound stops at 61 and the entry before it, 31, is the
// answer.
uint32_t Movie::State::KeyAtOrBefore(uint32_t f) const {
    auto it = std::upper_bound(keys.begin(), keys.end(), f);
    return it == keys.begin() ? 1 : *(it - 1);
}

// An untimed movie numbers its pictures by counting, so it is read from the start whatever the
// target. Otherwise the seek goes to the key frame's own time: for key frame 31 that is times[30],
// with decoded set to 30 so that a picture without a timestamp counts as 31. DoFrame then decodes
// on to the target.
void Movie::State::SeekFor(uint32_t target) {
    const uint32_t key = KeyAtOrBefore(target);
    if (!timed || key <= 1) {
        RewindToStart();
        return;
    }
    avcodec_flush_buffers(video);
    demuxDone = draining = false;
    decoded = key - 1;
    if (av_seek_frame(format, videoIndex, times[key - 1], AVSEEK_FLAG_BACKWARD) < 0) {
        RewindToStart();
    }
}

// Converts a decoded picture straight into the picture buffer. The converter is reused while size
// and pixel format stay the same. An empty size or a missing converter is refused before anything
// is written, so the earlier picture remains.
bool Movie::State::Show(const AVFrame* f) {
    if (f->width <= 0 || f->height <= 0) {
        return false;
    }
    // A picture of another size than the movie's (a damaged stream) is scaled to it.
    scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                  static_cast<int>(summary.width), static_cast<int>(summary.height), AV_PIX_FMT_BGRA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) {
        return false;
    }
    uint8_t* planes[4] = {picture.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(summary.width * 4), 0, 0, 0};
    return sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides) > 0;
}

// Gives the time at which sound resumes for a frame. Without stored times, frame 31 at 30 frames a
// second gives 30 / 30 = 1 second. The file's rate comes before the playing rate because the sound
// is not stretched to match the latter.
double Movie::State::SecondsOf(uint32_t f) const {
    if (timed && f >= 1 && f <= times.size()) {
        return static_cast<double>(times[f - 1]) * videoTimeBase;
    }
    return static_cast<double>(f - 1) / (summary.fileFrameRate > 0 ? summary.fileFrameRate : rate);
}

// Makes the current frame due at this moment. Needed whenever the position jumps, the rate changes
// or the clock is replaced, because the old pair would then give wrong due times.
void Movie::State::RestartClock() {
    clockStart = clock();
    clockBase = current;
}

std::unique_ptr<Movie> Movie::Open(std::string_view path, const MovieOptions& options, std::string* error) {
    if (!DecoderLoaded(std::string(path), error)) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->name = std::string(path);
    // The path is copied because this function is called again after Open returns, when the
    // caller's view may be gone.
    state->makeIo = [file = std::string(path)](std::string* why) { return MovieIo::FromFile(file, why); };
    return Start(std::move(state), options, error);
}

std::unique_ptr<Movie> Movie::OpenMemory(std::shared_ptr<const std::string> bytes, const MovieOptions& options,
                                         std::string* error) {
    if (!DecoderLoaded("(memory)", error)) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->name = "(memory)";
    // The captured pointer shares ownership, so the bytes last as long as a new reader may be
    // wanted.
    state->makeIo = [bytes](std::string*) { return MovieIo::FromMemory(bytes); };
    return Start(std::move(state), options, error);
}

// Takes ownership of the State, which is destroyed on a refusal. The steps write their reason to
// the local why, because they need a non-null pointer while the caller's error may be null.
std::unique_ptr<Movie> Movie::Start(std::unique_ptr<State> s, const MovieOptions& options, std::string* error) {
    QuietLibraryLog();
    std::string why;
    auto fail = [&]() -> std::unique_ptr<Movie> {
        Log(s->name, "refused: " + why);
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    if (!s->OpenFormat(&why)) {
        return fail();
    }
    s->videoIndex = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s->videoIndex < 0) {
        why = "holds no pictures";
        return fail();
    }
    const AVStream* stream = s->format->streams[s->videoIndex];
    const int width = stream->codecpar->width, height = stream->codecpar->height;
    // Checked before a buffer is sized from it: at the limit, 8192 x 8192 x 4 is 268,435,456
    // bytes.
    if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxMovieSide) ||
        height > static_cast<int>(kMaxMovieSide)) {
        why = "unsupported picture size " + std::to_string(width) + " x " + std::to_string(height);
        return fail();
    }
    s->summary.width = static_cast<uint32_t>(width);
    s->summary.height = static_cast<uint32_t>(height);
    s->videoTimeBase = av_q2d(stream->time_base);
    // The average rate is tried first, then the stream's base rate. A zero denominator counts as
    // no rate, and if neither is usable fileFrameRate stays 0.
    for (AVRational r : {stream->avg_frame_rate, stream->r_frame_rate}) {
        const double fps = r.den > 0 ? av_q2d(r) : 0.0;
        if (fps > 0.0 && fps <= kMaxFrameRate) {
            s->summary.fileFrameRate = fps;
            break;
        }
    }
    if (!s->BuildIndex(&why) || !s->OpenVideo(&why)) {
        return fail();
    }
    s->picture.assign(static_cast<size_t>(s->summary.width) * s->summary.height * 4, 0);
    s->OpenSound(options);
    std::unique_ptr<Movie> movie(new Movie(std::move(s)));
    // This also starts the clock, with frame 1 due at once.
    movie->SetFrameRate(options.frameRate);
    return movie;
}

Movie::Movie(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Movie::~Movie() = default;

const MovieSummary& Movie::Summary() const {
    return m_state->summary;
}

uint32_t Movie::CurrentFrame() const {
    return m_state->current;
}

bool Movie::AtEnd() const {
    return m_state->atEnd;
}

double Movie::FrameRate() const {
    return m_state->rate;
}

// Zero, a negative number, a value above 1000 or NaN selects the file's rate, then 30. Restarting
// the clock keeps time already played from being measured again at the new rate.
void Movie::SetFrameRate(double framesPerSecond) {
    State& s = *m_state;
    if (framesPerSecond > 0.0 && framesPerSecond <= kMaxFrameRate) {
        s.rate = framesPerSecond;
    } else {
        s.rate = s.summary.fileFrameRate > 0.0 ? s.summary.fileFrameRate : kDefaultFrameRate;
    }
    s.RestartClock();
}

// An empty function brings back the steady clock. Two clocks need not share a zero point, so
// timing starts afresh.
void Movie::SetClock(std::function<int64_t()> microseconds) {
    m_state->clock = microseconds ? std::move(microseconds) : SteadyMicroseconds;
    m_state->RestartClock();
}

// At 25 frames a second, with clockBase 1 and current 6, the frame is due 5 * 1,000,000 / 25 =
// 200,000 microseconds after clockStart. The unsigned difference cannot wrap: NextFrame only
// raises current, and Goto resets the base.
bool Movie::ShouldWait() {
    State& s = *m_state;
    const int64_t now = s.clock();
    const auto due = s.clockStart + static_cast<int64_t>(static_cast<double>(s.current - s.clockBase) * 1e6 / s.rate);
    if (now < due) {
        return true;
    }
    // A smaller lag keeps the old base, so the following frames are due early enough to catch up.
    if (now - due > kMaxLagMicroseconds) {
        s.clockStart = now;
        s.clockBase = s.current;
    }
    return false;
}

// Works towards current from where the decoder stands, decoding and dropping pictures until one
// with that number or a later one comes out. The dropped ones must still be decoded, as later
// pictures may be built from them. A repeated call for the frame already shown returns at once.
bool Movie::DoFrame() {
    State& s = *m_state;
    if (s.atEnd) {
        return false;
    }
    if (s.shown == s.current) {
        return true;
    }
    bool retried = false;
    bool seeked = s.needSeek;
    if (s.needSeek) {
        s.SeekFor(s.current);
        s.needSeek = false;
    }
    for (;;) {
        uint32_t number = 0;
        if (!s.DecodeNext(&number)) {
            if (!s.failureLogged) {
                Log(s.name, "frame " + std::to_string(s.current) + " of " + std::to_string(s.summary.frameCount) +
                                " cannot be decoded");
                s.failureLogged = true;
            }
            return false;
        }
        // Only the first picture after a seek is tested, and retried allows a single rewind, so
        // this cannot loop for ever.
        if (seeked && number > s.current && !retried) {
            // The container's seek landed beyond the frame: read it from the start instead.
            retried = true;
            s.RewindToStart();
            continue;
        }
        seeked = false;
        s.decoded = number;
        if (number < s.current) {
            continue;
        }
        if (s.Show(s.frame)) {
            s.shown = s.current;
        }
        av_frame_unref(s.frame);
        return s.shown == s.current;
    }
}

// current stays on the last frame; atEnd then makes DoFrame return false until a Goto clears it.
void Movie::NextFrame() {
    State& s = *m_state;
    if (s.current >= s.summary.frameCount) {
        s.atEnd = true;
        return;
    }
    ++s.current;
}

void Movie::Goto(uint32_t frame) {
    State& s = *m_state;
    frame = std::clamp<uint32_t>(frame, 1, s.summary.frameCount);
    s.current = frame;
    s.atEnd = false;
    s.RestartClock();
    if (frame == s.shown) {
        return;
    }
    // Straight on when no key frame lies between what the decoder has and the frame; otherwise
    // from the key frame at or before it.
    const bool straightOn = !s.needSeek && frame > s.decoded && s.KeyAtOrBefore(frame) <= s.decoded + 1;
    // With keys 1, 31, 61 and decoded at 40, frame 45 goes straight on (31 <= 41), while 65 seeks
    // (61 > 41) and so does 35, which lies behind. A seek still pending stays pending, since the
    // decoder has not moved yet.
    s.needSeek = !straightOn;
    // Going straight on reads the packets in sequence, so queued sound still fits and is left
    // alone.
    if (s.needSeek && s.sound) {
        s.sound->StartAt(s.SecondsOf(frame));
    }
}

// With keys 1, 31, 61, asking from 31 gives 31, or 61 when strictly after; strictly after 61 gives
// 0.
uint32_t Movie::NextKeyFrame(uint32_t frame, bool strictlyAfter) const {
    const auto& keys = m_state->keys;
    auto it = strictlyAfter ? std::upper_bound(keys.begin(), keys.end(), frame)
                            : std::lower_bound(keys.begin(), keys.end(), frame);
    return it == keys.end() ? 0 : *it;
}

uint32_t Movie::KeyFrameAtOrBefore(uint32_t frame) const {
    return m_state->KeyAtOrBefore(frame);
}

void Movie::SetSoundOn(bool on) {
    if (m_state->sound) {
        m_state->sound->SetOn(on);
    }
}

bool Movie::IsSoundOn() const {
    return m_state->sound && m_state->sound->IsOn();
}

// Hands out the address of the buffer DoFrame writes into, so the pixels change with the next
// decoded frame and must not be used after the Movie is gone.
BgraImage Movie::Picture() const {
    const State& s = *m_state;
    return {s.picture.data(), s.summary.width, s.summary.height, s.summary.width * 4};
}

uint32_t Movie::PictureFrame() const {
    return m_state->shown;
}

uint32_t Movie::CopyToBuffer(void* dest, uint32_t destPitch, uint32_t destHeight, uint32_t destX, uint32_t destY,
                             const FrameRect& src, PixelLayout layout) const {
    return CopyFrameRect(Picture(), src, dest, destPitch, destHeight, destX, destY, layout);
}

} // namespace movie
