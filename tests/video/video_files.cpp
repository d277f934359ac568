/*
 * Makes small test videos whose frames can be told apart by their picture. WriteTestVideo picks a
 * codec and container, then for each frame calls Paint to fill one reused YUV frame and Drain to
 * encode it and move the finished packets to the muxer. The FFmpeg objects these steps share sit
 * in one C_ENCODING, which frees them on every way out. The order is fixed: open the encoder,
 * write the header, send the frames, flush, write the trailer.
 */
#include "tests/video/video_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

// Owns what one encoding allocates. It may be destroyed half filled, since the FFmpeg free calls
// accept null; the output file is closed before the format context that holds its handle goes.
struct C_ENCODING {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~C_ENCODING() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Rounds before limiting: full-range pure blue gives u = 128 + 127.5 = 255.5, which rounds to 256
// and would wrap to 0 in a byte without the clamp.
uint8_t Clamp(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The frame's picture in the codec's YUV 4:2:0: limited range, or full range for JPEG.
// A busy ground, as a rendered scene has: rings and gradients that move with the frame.
uint32_t BusyGround(uint32_t index, int x, int y) {
    const double dx = x - 200.0 - 4.0 * index;
    const double dy = y - 150.0;
    // The low byte of four times the distance repeats every 64 pixels; the centre moves 4 pixels
    // right per frame.
    const auto ring = static_cast<uint32_t>(std::sqrt(dx * dx + dy * dy) * 4.0);
    const auto u = static_cast<uint32_t>(x);
    const auto v = static_cast<uint32_t>(y) + index * 2;
    return ((ring & 0xFF) << 16) | (((u + ring / 4) & 0xFF) << 8) | ((v + u / 2) & 0xFF);
}

void Paint(AVFrame* frame, uint32_t index, bool fullRange, bool busy) {
    const uint32_t ground = FrameColour(index);
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const auto block = static_cast<uint32_t>(x) / kTestBlock;
            // The marker takes the top 8 rows and the first 64 columns. Index 5 is 00000101, so
            // blocks 5 and 7 are white; only the low eight bits fit, so frame 256 reads as 0.
            const bool marker = static_cast<uint32_t>(y) < kTestBlock && block < 8;
            const uint32_t rgb = marker ? ((index >> (7 - block)) & 1u ? 0xFFFFFFu : 0x000000u)
                                 : busy ? BusyGround(index, x, y)
                                        : ground;
            const double r = (rgb >> 16) & 0xFF;
            const double g = (rgb >> 8) & 0xFF;
            const double b = rgb & 0xFF;
            double luma;
            double u;
            double v;
            // White becomes luma 255 in full range but 235 in limited range, so the choice must
            // agree with the codec's pixel format.
            if (fullRange) {
                luma = 0.299 * r + 0.587 * g + 0.114 * b;
                u = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
                v = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
            } else {
                luma = 16 + 0.257 * r + 0.504 * g + 0.098 * b;
                u = 128 - 0.148 * r - 0.291 * g + 0.439 * b;
                v = 128 + 0.439 * r - 0.368 * g - 0.071 * b;
            }
            frame->data[0][y * frame->linesize[0] + x] = Clamp(luma);
            // Chroma has one sample per 2x2 pixels, taken from the top left one rather than
            // averaged.
            if (y % 2 == 0 && x % 2 == 0) {
                frame->data[1][(y / 2) * frame->linesize[1] + x / 2] = Clamp(u);
                frame->data[2][(y / 2) * frame->linesize[2] + x / 2] = Clamp(v);
            }
        }
    }
}

// Sends one frame and writes every packet that is ready. A null frame starts the flush, after
// which the encoder gives up what it still holds and ends with EOF instead of EAGAIN.
bool Drain(C_ENCODING& e, const AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(e.codec, frame) < 0) {
        return false;
    }
    for (;;) {
        const int got = avcodec_receive_packet(e.codec, e.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        // Each frame lasts one tick: the muxer's duration then covers the last frame too.
        if (e.packet->duration == 0) {
            e.packet->duration = 1;
        }
        // Must follow the duration default, which counts in codec ticks. With a stream base of
        // 1/1000, one tick at 25 frames per second becomes 40.
        av_packet_rescale_ts(e.packet, e.codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so the loop can reuse it
        // without an unref.
        if (av_interleaved_write_frame(e.format, e.packet) < 0) {
            return false;
        }
    }
}

}  // namespace

uint32_t FrameColour(uint32_t index) {
    // Colours repeat every six frames, so the ground alone does not identify a frame; the marker
    // does.
    static constexpr uint32_t kColours[] = {0xE02020, 0x20E020, 0x2020E0,
                                            0xE0E020, 0x20E0E0, 0xE020E0};
    return kColours[index % std::size(kColours)];
}

bool WriteTestVideo(const std::string& path, const C_TEST_VIDEO_SHAPE& shape) {
    // The encoders' remarks on their own work are of no interest here.
    av_log_set_level(AV_LOG_ERROR);
    const bool wmv = shape.kind == E_TEST_VIDEO::kWmv;
    const bool mjpeg = shape.kind == E_TEST_VIDEO::kMjpeg;
    const AVCodecID id = wmv ? AV_CODEC_ID_WMV2 : (mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    const AVCodec* encoder = avcodec_find_encoder(id);
    C_ENCODING e;
    if (encoder == nullptr ||
        avformat_alloc_output_context2(&e.format, nullptr, wmv ? "asf" : "avi", path.c_str()) < 0) {
        ADD_FAILURE() << "FFmpeg has no encoder or muxer for " << path;
        return false;
    }
    e.codec = avcodec_alloc_context3(encoder);
    e.codec->width = static_cast<int>(shape.width);
    e.codec->height = static_cast<int>(shape.height);
    e.codec->time_base = AVRational{1, static_cast<int>(shape.rate)};
    e.codec->framerate = AVRational{static_cast<int>(shape.rate), 1};
    e.codec->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    e.codec->gop_size = 4;
    // Without B-frames, packets leave the encoder in display order.
    e.codec->max_b_frames = 0;
    // Near-lossless, so the colours come back close to what was painted.
    e.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    e.codec->global_quality = FF_QP2LAMBDA * (shape.busy ? 4 : 2);
    // Such containers keep the codec's headers in their own header; the encoder has to know this
    // before it is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) {
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVStream* stream = avformat_new_stream(e.format, nullptr);
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (avcodec_open2(e.codec, encoder, nullptr) < 0 || stream == nullptr ||
        avcodec_parameters_from_context(stream->codecpar, e.codec) < 0 || !e.frame || !e.packet) {
        ADD_FAILURE() << "the encoder refuses " << path;
        return false;
    }
    // Only a request: writing the header may change it, which is why Drain rescales to the
    // stream's value.
    stream->time_base = e.codec->time_base;
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    e.frame->format = e.codec->pix_fmt;
    e.frame->width = e.codec->width;
    e.frame->height = e.codec->height;
    if (av_frame_get_buffer(e.frame, 0) < 0 ||
        avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(e.format, nullptr) < 0) {
        ADD_FAILURE() << "cannot write " << path;
        return false;
    }
    for (uint32_t i = 0; i < shape.frames; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame its own
        // buffer before Paint overwrites it.
        if (av_frame_make_writable(e.frame) < 0) {
            return false;
        }
        Paint(e.frame, i, mjpeg, shape.busy);
        e.frame->pts = i;
        if (!Drain(e, stream, e.frame)) {
            ADD_FAILURE() << "encoding " << path << " failed at frame " << i;
            return false;
        }
    }
    if (!Drain(e, stream, nullptr) || av_write_trailer(e.format) < 0) {
        ADD_FAILURE() << "cannot finish " << path;
        return false;
    }
    return true;
}
