/*
 * Muxes one encoder's packets into a byte vector instead of a file. FFmpeg writes and seeks
 * through two callbacks that work on a shared sink of bytes and a position. Open must succeed
 * first, then Encode takes the frames in order, and Finish drains the encoder and moves the bytes
 * out, after which the muxer is spent.
 */
#include "tools/demogen/media_muxer.h"

#include <cstdio>
#include <cstring>

namespace {

// FFmpeg 5 declares the data writable; later versions make it const.
int SinkWrite(void* opaque, uint8_t* data, int size) {
    auto* sink = static_cast<C_MEMORY_MUXER::C_SINK*>(opaque);
    if (size <= 0) {
        return 0;
    }
    const size_t end = sink->position + static_cast<size_t>(size);
    // The vector grows only when a write passes its end. After a seek back, 8 bytes at position 4
    // of a 100-byte file replace bytes 4 to 11 and the size stays 100.
    if (end > sink->bytes.size()) {
        sink->bytes.resize(end);
    }
    std::memcpy(sink->bytes.data() + sink->position, data, static_cast<size_t>(size));
    sink->position = end;
    return size;
}

int64_t SinkSeek(void* opaque, int64_t offset, int whence) {
    auto* sink = static_cast<C_MEMORY_MUXER::C_SINK*>(opaque);
    int64_t target;
    // FFmpeg may add AVSEEK_FORCE to the mode, so it is masked off first. AVSEEK_SIZE asks for the
    // length and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<int64_t>(sink->position) + offset;
            break;
        case SEEK_END:
            target = static_cast<int64_t>(sink->bytes.size()) + offset;
            break;
        case AVSEEK_SIZE:
            return static_cast<int64_t>(sink->bytes.size());
        default:
            return -1;
    }
    if (target < 0) {
        return -1;
    }
    sink->position = static_cast<size_t>(target);
    return target;
}

}  // namespace

// Freeing the format context does not free a custom I/O context, nor does freeing that one free
// its buffer. The buffer is reached through m_io because FFmpeg may have replaced the one first
// given.
C_MEMORY_MUXER::~C_MEMORY_MUXER() {
    avformat_free_context(m_format);
    if (m_io != nullptr) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

bool C_MEMORY_MUXER::Open(const char* format, AVCodecContext* codec) {
    const AVOutputFormat* muxer = av_guess_format(format, nullptr, nullptr);
    m_packet.reset(av_packet_alloc());
    if (muxer == nullptr || !m_packet ||
        avformat_alloc_output_context2(&m_format, muxer, nullptr, nullptr) < 0) {
        return false;
    }
    constexpr int kBufferSize = 1 << 16;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    m_io = buffer == nullptr
               ? nullptr
               : avio_alloc_context(buffer, kBufferSize, 1, &m_sink, nullptr, SinkWrite, SinkSeek);
    if (m_io == nullptr) {
        av_free(buffer);
        return false;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_BITEXACT | AVFMT_FLAG_CUSTOM_IO;
    m_stream = avformat_new_stream(m_format, nullptr);
    if (m_stream == nullptr || avcodec_parameters_from_context(m_stream->codecpar, codec) < 0) {
        return false;
    }
    // This is only a wish: writing the header may change the stream's time base, which is why
    // Encode rescales each packet to the stream's value.
    m_stream->time_base = codec->time_base;
    m_codec = codec;
    return avformat_write_header(m_format, nullptr) >= 0;
}

bool C_MEMORY_MUXER::Encode(AVFrame* frame) {
    if (m_codec == nullptr || avcodec_send_frame(m_codec, frame) < 0) {
        return false;
    }
    for (;;) {
        const int got = avcodec_receive_packet(m_codec, m_packet.get());
        // Both are normal ends: the encoder wants another frame, or it is fully drained.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        // A video's time base is one frame (the writers make it so), and each packet lasts
        // one: the container's stated length then takes in the last frame.
        if (m_packet->duration == 0 && m_codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            m_packet->duration = 1;
        }
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        if (av_interleaved_write_frame(m_format, m_packet.get()) < 0) {
            return false;
        }
    }
}

bool C_MEMORY_MUXER::Finish(std::vector<uint8_t>* out) {
    if (m_codec == nullptr || !Encode(nullptr) || av_write_trailer(m_format) < 0) {
        return false;
    }
    // The trailer may still sit in the I/O buffer; without the flush the moved bytes could lack
    // it.
    avio_flush(m_io);
    *out = std::move(m_sink.bytes);
    return true;
}
