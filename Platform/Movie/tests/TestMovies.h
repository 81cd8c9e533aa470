// Movies made by the tests with libavcodec's MPEG-4 encoder: every frame a flat grey a little
// brighter than the one before, with a red square in its top-left corner, and optionally a sound
// track of one constant level.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <string>

namespace movie::testing {

// The defaults give under a second of video, 24 frames at 25 a second. Width and height should
// stay even, because the chroma planes are filled at half size in both directions.
struct TestMovieSpec {
    const char* container = "avi";
    int width = 80, height = 48;
    int frames = 24;
    int fps = 25;
    // A key frame every gop frames: frames 1, 1 + gop, 1 + 2 gop, ...
    int gop = 6;
    // Busy pictures (a moving pattern with noise) in place of flat grey, for timing the decoder on
    // something like real footage.
    bool detailed = false;
    bool sound = false;
    // Best a multiple of fps, since each picture gets soundRate / fps samples in whole numbers:
    // 22050 / 25 = 882. A remainder would be dropped and the sound would end before the pictures.
    int soundRate = 22050;
    int16_t soundLevel = 8192; // 0.25 of full scale
};

// The luma of frame n (from 1).
inline int LumaOf(int frame) {
    // Frame 1 gets 32 and frame 24 gets 216. Frame 26, at 232, is the last below the video white
    // of 235, and from frame 29 on the value no longer fits a byte, so longer flat movies lose the
    // steady rise.
    return 24 + 8 * frame;
}
// The red square's side in pixels, from the top-left corner.
constexpr int kRedSide = 16;

namespace detail {

// Hands one frame to the encoder and writes out the packets it has ready; there may be none. A
// null frame tells the encoder that no more will come and brings out what it still holds, after
// which it takes no further frames.
inline std::string Drain(AVCodecContext* enc, AVStream* stream, AVFormatContext* out, const AVFrame* frame) {
    if (avcodec_send_frame(enc, frame) < 0) {
        return "the encoder refused a frame";
    }
    AVPacket* packet = av_packet_alloc();
    // The loop ends on the first nonzero answer, which normally means that the encoder wants more
    // input or has been emptied.
    while (avcodec_receive_packet(enc, packet) == 0) {
        // The muxer may have replaced the stream's time base when the header was written. With a
        // base of 1/1000, for example, time 1 in units of 1/25 becomes 40.
        av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        av_interleaved_write_frame(out, packet);
    }
    av_packet_free(&packet);
    return {};
}

inline void FillDetailed(AVFrame* f, int frame) {
    // The seed depends on the frame number alone, so a movie comes out the same each time it is
    // made.
    uint32_t noise = 12345u + static_cast<uint32_t>(frame);
    for (int y = 0; y < f->height; ++y) {
        for (int x = 0; x < f->width; ++x) {
            noise = noise * 214013u + 2531011u;
            // The top four bits of the noise add 0 to 15 to a slope that shifts by 5 with each
            // frame; the cast lets the sum wrap.
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(x * 3 + y * 2 + frame * 5 + (noise >> 28));
        }
    }
    for (int y = 0; y < f->height / 2; ++y) {
        for (int x = 0; x < f->width / 2; ++x) {
            f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(x + frame);
            f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(y * 2 - frame);
        }
    }
}

// Rows are addressed through linesize, which can be larger than the width because of alignment.
inline void FillPicture(AVFrame* f, int frame) {
    for (int y = 0; y < f->height; ++y) {
        for (int x = 0; x < f->width; ++x) {
            const bool red = x < kRedSide && y < kRedSide;
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(red ? 81 : LumaOf(frame));
        }
    }
    for (int y = 0; y < f->height / 2; ++y) {
        for (int x = 0; x < f->width / 2; ++x) {
            // The chroma planes have half the size, so the 16-pixel square covers 8 x 8 samples
            // here. A value of 128 in both planes means no colour, which leaves the rest of the
            // picture grey.
            const bool red = x < kRedSide / 2 && y < kRedSide / 2;
            f->data[1][y * f->linesize[1] + x] = static_cast<uint8_t>(red ? 90 : 128);
            f->data[2][y * f->linesize[2] + x] = static_cast<uint8_t>(red ? 240 : 128);
        }
    }
}

} // namespace detail

// Writes the movie; answers why it could not, empty on success.
inline std::string WriteTestMovie(const std::string& path, const TestMovieSpec& movieShape) {
    // The order of the steps matters: encoders are opened before their parameters are copied to
    // the streams, both streams exist before the header is written, packets follow the header, and
    // the trailer comes after the encoders have been emptied.
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, movieShape.container, path.c_str()) < 0) {
        return std::string("no muxer ") + movieShape.container;
    }
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* video = avcodec_alloc_context3(videoCodec);
    video->width = movieShape.width;
    video->height = movieShape.height;
    // One tick is one frame, so a picture's pts is simply its index.
    video->time_base = {1, movieShape.fps};
    video->framerate = {movieShape.fps, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->gop_size = movieShape.gop;
    // Without B-frames the packets leave the encoder in the order the pictures are shown.
    video->max_b_frames = 0;
    // A fixed quantiser of 2 in place of a target bit rate keeps the loss small, so the greys stay
    // distinct from frame to frame.
    video->flags |= AV_CODEC_FLAG_QSCALE;
    video->global_quality = FF_QP2LAMBDA * 2;
    // Key frames only where the group of pictures says, never at a change of picture.
    av_opt_set_int(video, "sc_threshold", 1000000000, AV_OPT_SEARCH_CHILDREN);
    // Such containers keep the codec's headers once in their own header. The flag has to be set
    // before the encoder is opened, as that is when those headers are produced.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) {
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(video, videoCodec, nullptr) < 0) {
        return "cannot open the MPEG-4 encoder";
    }
    AVStream* videoStream = avformat_new_stream(out, nullptr);
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = {movieShape.fps, 1};

    AVCodecContext* sound = nullptr;
    AVStream* soundStream = nullptr;
    if (movieShape.sound) {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        sound = avcodec_alloc_context3(pcm);
        sound->sample_fmt = AV_SAMPLE_FMT_S16;
        sound->sample_rate = movieShape.soundRate;
        av_channel_layout_default(&sound->ch_layout, 1);
        sound->time_base = {1, movieShape.soundRate};
        if (avcodec_open2(sound, pcm, nullptr) < 0) {
            return "cannot open the PCM encoder";
        }
        soundStream = avformat_new_stream(out, nullptr);
        avcodec_parameters_from_context(soundStream->codecpar, sound);
        soundStream->time_base = sound->time_base;
    }

    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
        return "cannot write " + path;
    }
    std::string error;
    AVFrame* picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = movieShape.width;
    picture->height = movieShape.height;
    av_frame_get_buffer(picture, 0);
    // The sound is cut into one block for each picture.
    const int samplesPerFrame = movieShape.soundRate / movieShape.fps;
    AVFrame* samples = av_frame_alloc();
    // Without sound this frame stays empty, and freeing it at the end still works.
    if (sound) {
        samples->format = sound->sample_fmt;
        samples->sample_rate = sound->sample_rate;
        samples->nb_samples = samplesPerFrame;
        av_channel_layout_copy(&samples->ch_layout, &sound->ch_layout);
        av_frame_get_buffer(samples, 0);
    }
    for (int i = 0; i < movieShape.frames && error.empty(); ++i) {
        // The encoder may still hold a reference to the buffer from the last round; this call
        // copies it in that case, so that refilling does not change a frame already sent.
        av_frame_make_writable(picture);
        if (movieShape.detailed) {
            detail::FillDetailed(picture, i + 1);
        } else {
            detail::FillPicture(picture, i + 1);
        }
        // Times start at 0 although pictures are numbered from 1.
        picture->pts = i;
        error = detail::Drain(video, videoStream, out, picture);
        if (sound && error.empty()) {
            av_frame_make_writable(samples);
            auto* s = reinterpret_cast<int16_t*>(samples->data[0]);
            std::fill(s, s + samplesPerFrame, movieShape.soundLevel);
            // Sound times count samples: the third block starts at 2 * 882 = 1764.
            samples->pts = static_cast<int64_t>(i) * samplesPerFrame;
            error = detail::Drain(sound, soundStream, out, samples);
        }
    }
    if (error.empty()) {
        // Both encoders are emptied before the trailer, or their last packets would be missing
        // from the file.
        error = detail::Drain(video, videoStream, out, nullptr);
    }
    if (error.empty() && sound) {
        error = detail::Drain(sound, soundStream, out, nullptr);
    }
    av_write_trailer(out);
    av_frame_free(&picture);
    av_frame_free(&samples);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return error;
}

} // namespace movie::testing
