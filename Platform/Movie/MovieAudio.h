// The sound track of a movie: its packets decoded and converted to the driver's rate and channels,
// then pushed into a stream voice of the sound layer as the pictures advance.
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace audio {
class DigitalDriver;
class StreamVoice;
} // namespace audio

namespace movie {

class MovieAudio {
public:
    // Null when the track has no decoder or the driver cannot take a stream; the movie then plays
    // without sound and logs why.
    static std::unique_ptr<MovieAudio> Open(const AVStream* stream, audio::DigitalDriver* driver, std::string* error);
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    int StreamIndex() const { return m_streamIndex; }
    // Decodes a packet of the track and queues its samples; packets that end before the time set
    // by StartAt are passed over.
    void Decode(const AVPacket* packet);
    // After a seek: what is queued is dropped and sound resumes from the given time in seconds.
    void StartAt(double seconds);
    void SetOn(bool on);
    bool IsOn() const { return m_on; }

private:
    MovieAudio() = default;
    bool Convert(const AVFrame* frame);
    void Push(const AVFrame* frame);

    int m_streamIndex = -1;
    double m_timeBase = 0.0;
    double m_startAt = 0.0;
    bool m_on = true;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_resampler = nullptr;
    AVChannelLayout m_inLayout{};
    int m_inRate = 0;
    int m_inFormat = -1;
    uint32_t m_outRate = 0;
    uint32_t m_outChannels = 0;
    std::unique_ptr<audio::StreamVoice> m_voice;
    std::vector<float> m_converted;
};

} // namespace movie
