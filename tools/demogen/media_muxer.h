#pragma once
// The FFmpeg side every media writer of the demo game shares: an encoder's output muxed into a
// file in memory, with FFmpeg's bit-exact flags so that the same frames give the same bytes on
// every run, and owners for FFmpeg's codec contexts, frames and packets.

#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct C_CODEC_DELETER {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct C_FRAME_DELETER {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct C_PACKET_DELETER {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using C_CODEC_PTR = std::unique_ptr<AVCodecContext, C_CODEC_DELETER>;
using C_FRAME_PTR = std::unique_ptr<AVFrame, C_FRAME_DELETER>;

// One stream of an open encoder muxed into a container that grows in memory (the muxers seek
// back to complete their headers).
class C_MEMORY_MUXER {
public:
    C_MEMORY_MUXER() = default;
    ~C_MEMORY_MUXER();
    C_MEMORY_MUXER(const C_MEMORY_MUXER&) = delete;
    C_MEMORY_MUXER& operator=(const C_MEMORY_MUXER&) = delete;

    // Starts a file of FFmpeg's muxer FORMAT ("asf", "avi") with one stream of CODEC (opened,
    // not owned; it must outlive this muxer) and writes its header. False when FFmpeg lacks
    // the muxer or refuses the stream.
    bool Open(const char* format, AVCodecContext* codec);
    // Sends FRAME (null: the end of the stream) to the encoder and writes every packet it
    // gives back. False when the encoder or the muxer fails.
    bool Encode(AVFrame* frame);
    // Writes the trailer and hands over the whole file. False when it cannot be written.
    bool Finish(std::vector<uint8_t>* out);

    // The file as it grows; the I/O callbacks reach it through FFmpeg's opaque pointer.
    struct C_SINK {
        std::vector<uint8_t> bytes;
        size_t position = 0;
    };

private:
    C_SINK m_sink;
    AVCodecContext* m_codec = nullptr;
    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    AVStream* m_stream = nullptr;
    std::unique_ptr<AVPacket, C_PACKET_DELETER> m_packet;
};
