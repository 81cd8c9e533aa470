/*
 * Decodes one sound track and queues it on a driver voice as interleaved floats at the driver's
 * rate and channel count. A packet accepted by Decode yields frames for Push, which has Convert
 * prepare a matching resampler and then queues the result. StartAt and switching off through SetOn
 * empty that queue, so sound from an old position or from before a mute is not heard later.
 */
#include "Platform/Movie/MovieAudio.h"

#include "Platform/Audio/DigitalDriver.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace movie {

namespace {

// Seconds of sound a movie may queue ahead of what is heard.
constexpr uint32_t kQueueSeconds = 2;

} // namespace

// A failure destroys the half-built track, whose destructor accepts members that are still null.
// Index, time base and codec parameters are copied, so the track goes on working when the movie's
// reader is closed and reopened.
std::unique_ptr<MovieAudio> MovieAudio::Open(const AVStream* stream, audio::DigitalDriver* driver, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        return fail(std::string("no decoder for the sound codec ") + avcodec_get_name(stream->codecpar->codec_id));
    }
    std::unique_ptr<MovieAudio> track(new MovieAudio());
    track->m_streamIndex = stream->index;
    track->m_timeBase = av_q2d(stream->time_base);
    track->m_codec = avcodec_alloc_context3(decoder);
    track->m_frame = av_frame_alloc();
    if (!track->m_codec || !track->m_frame || avcodec_parameters_to_context(track->m_codec, stream->codecpar) < 0 ||
        avcodec_open2(track->m_codec, decoder, nullptr) < 0) {
        return fail("cannot open the sound decoder");
    }
    track->m_outRate = driver->Rate();
    track->m_outChannels = driver->Channels();
    // At a driver rate of 44,100 this asks for 88,200.
    track->m_voice = driver->OpenStream(static_cast<size_t>(track->m_outRate) * kQueueSeconds);
    if (!track->m_voice || !track->m_voice->SetPlaying(true)) {
        return fail("the sound system has no channel for the movie");
    }
    return track;
}

MovieAudio::~MovieAudio() {
    swr_free(&m_resampler);
    av_channel_layout_uninit(&m_inLayout);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
}

// While sound is off, packets are dropped undecoded. After StartAt(2.0), with a time base of
// 1/1000, a packet at 1950 lasting 40 ends at 1.99 seconds and is dropped; one at 1980 ends at
// 2.02 and is played whole. Packets without a time or duration cannot be judged, so they are
// decoded.
void MovieAudio::Decode(const AVPacket* packet) {
    if (!m_on) {
        return;
    }
    if (packet->pts != AV_NOPTS_VALUE && packet->duration > 0 &&
        static_cast<double>(packet->pts + packet->duration) * m_timeBase <= m_startAt) {
        return;
    }
    if (avcodec_send_packet(m_codec, packet) < 0) {
        return;
    }
    while (avcodec_receive_frame(m_codec, m_frame) == 0) {
        Push(m_frame);
        av_frame_unref(m_frame);
    }
}

bool MovieAudio::Convert(const AVFrame* frame) {
    // The converter follows the decoded frames: some decoders tell their format only with the
    // first frame, and a damaged track may change it midway.
    if (m_resampler && frame->sample_rate == m_inRate && frame->format == m_inFormat &&
        av_channel_layout_compare(&frame->ch_layout, &m_inLayout) == 0) {
        return true;
    }
    // A failure from here on leaves no resampler, so the next frame tries the setup again.
    swr_free(&m_resampler);
    av_channel_layout_uninit(&m_inLayout);
    if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0 ||
        av_channel_layout_copy(&m_inLayout, &frame->ch_layout) < 0) {
        return false;
    }
    m_inRate = frame->sample_rate;
    m_inFormat = frame->format;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, static_cast<int>(m_outChannels));
    if (swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_FLT, static_cast<int>(m_outRate), &m_inLayout,
                            static_cast<AVSampleFormat>(m_inFormat), m_inRate, 0, nullptr) < 0) {
        return false;
    }
    // A mono track sounds at its full level on both sides, as mono sounds do in the mixer.
    if (m_inLayout.nb_channels == 1 && m_outChannels == 2) {
        // One input feeds two outputs, each at 1.0, so a sample of 0.5 stays 0.5 on both sides.
        // The matrix must be set before swr_init, which otherwise builds its own.
        const double both[2] = {1.0, 1.0};
        swr_set_matrix(m_resampler, both, 1);
    }
    if (swr_init(m_resampler) < 0) {
        swr_free(&m_resampler);
        return false;
    }
    return true;
}

void MovieAudio::Push(const AVFrame* frame) {
    if (!Convert(frame)) {
        return;
    }
    // An upper bound per channel that also counts samples the resampler still holds. The converted
    // count can be smaller, and just that many are queued.
    const int room = swr_get_out_samples(m_resampler, frame->nb_samples);
    if (room <= 0) {
        return;
    }
    m_converted.resize(static_cast<size_t>(room) * m_outChannels);
    auto* out = reinterpret_cast<uint8_t*>(m_converted.data());
    const int made =
        swr_convert(m_resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (made > 0) {
        m_voice->Stream().Push(m_converted.data(), static_cast<size_t>(made));
    }
}

void MovieAudio::StartAt(double seconds) {
    m_startAt = seconds;
    avcodec_flush_buffers(m_codec);
    // What the converter holds belongs before the seek; the next frame sets up a fresh one.
    swr_free(&m_resampler);
    m_voice->Stream().Clear();
}

void MovieAudio::SetOn(bool on) {
    if (on == m_on) {
        return;
    }
    m_on = on;
    if (!on) {
        m_voice->Stream().Clear();
    }
    m_voice->SetPlaying(on);
}

} // namespace movie
