/*
 * Turns a sound file held in memory into interleaved floats at the caller's rate and channel
 * count. FFmpeg pulls the bytes through ReadBytes and SeekBytes; Read calls DecodeMore, which
 * feeds packets to the codec and passes its frames through Resampler and Convert into pending,
 * from where Read copies them out. C_STATE is one pass over the file and is replaced whole by
 * SeekToStart, while the bytes stay in C_SOUND_DECODER. When the codec has given its last frame,
 * FlushResampler brings out the tail and trims it.
 */
#include "audio/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kIoBufferSize = 16 * 1024;

// FFmpeg's own messages would break a tool's one-line errors; every failure is told by us.
void QuietFfmpeg() {
    static std::once_flag once;
    // The log level is one setting for the whole process, so it is set once, whichever thread
    // opens the first decoder.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

// One opening of the file: demuxer, decoder and resampler, and the converted frames not yet
// read.
struct C_SOUND_DECODER::C_STATE {
    // Borrowed from the C_SOUND_DECODER that owns this state. The vector must not change while the
    // state lives, as FFmpeg reads from it throughout decoding.
    const std::vector<uint8_t>* bytes = nullptr;
    size_t offset = 0;
    C_SOUND_FORMAT out;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // What the resampler was set up for (a stream may change its layout between frames).
    int inRate = 0;
    int inFormat = -1;
    AVChannelLayout inLayout{};
    // Frames the input so far makes at the output rate, and frames made.
    double expected = 0.0;
    uint64_t produced = 0;
    std::vector<float> pending;
    // Counts floats, not frames: after 100 stereo frames are read it stands at 200.
    size_t pendingOffset = 0;
    // Set when the file has no more packets and the codec has been told so; frames it held back
    // may still come. Only ended stops DecodeMore.
    bool draining = false;
    bool ended = false;

    // Also runs on a state that Open left half made, which works because these FFmpeg calls accept
    // null pointers. The demuxer goes before io, since it reads through it. The buffer is freed
    // through io->buffer because FFmpeg may have replaced the one Open allocated.
    ~C_STATE() {
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    static int ReadBytes(void* opaque, uint8_t* buffer, int size) {
        C_STATE& state = *static_cast<C_STATE*>(opaque);
        const size_t left = state.bytes->size() - state.offset;
        if (left == 0) {
            return AVERROR_EOF;
        }
        const size_t count = std::min(left, static_cast<size_t>(size));
        std::memcpy(buffer, state.bytes->data() + state.offset, count);
        state.offset += count;
        return static_cast<int>(count);
    }

    // AVSEEK_SIZE asks for the file's size and must not move the offset. A target equal to the
    // size is allowed, and the next read then reports the end; a target outside the file fails and
    // leaves the offset where it was.
    static int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
        C_STATE& state = *static_cast<C_STATE*>(opaque);
        const int64_t size = static_cast<int64_t>(state.bytes->size());
        if ((whence & AVSEEK_SIZE) != 0) {
            return size;
        }
        int64_t target = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                target = static_cast<int64_t>(state.offset) + offset;
                break;
            case SEEK_END:
                target = size + offset;
                break;
            default:
                return -1;
        }
        if (target < 0 || target > size) {
            return -1;
        }
        state.offset = static_cast<size_t>(target);
        return target;
    }

    bool Open() {
        void* buffer = av_malloc(kIoBufferSize);
        if (buffer == nullptr) {
            return false;
        }
        io = avio_alloc_context(static_cast<unsigned char*>(buffer), kIoBufferSize, 0, this,
                                &ReadBytes, nullptr, &SeekBytes);
        if (io == nullptr) {
            // No context took the buffer over, so the destructor could not reach it.
            av_free(buffer);
            return false;
        }
        format = avformat_alloc_context();
        if (format == nullptr) {
            return false;
        }
        format->pb = io;
        // Tells FFmpeg that io is ours, so that closing the demuxer leaves it for the destructor
        // to free.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
            // avformat_open_input frees the context on failure.
            return false;
        }
        if (avformat_find_stream_info(format, nullptr) < 0) {
            return false;
        }
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || decoder == nullptr) {
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        if (codec == nullptr ||
            avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0) {
            return false;
        }
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet != nullptr && frame != nullptr;
    }

    uint64_t Duration() const {
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
            // FFmpeg counts the container's duration in microseconds: 2.5 s is 2,500,000 there and
            // 25,000,000 here. The stream's own duration, in its time base, is used only when the
            // container gives none.
            return static_cast<uint64_t>(format->duration) * 10;
        }
        const AVStream* s = format->streams[stream];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0 && s->time_base.den > 0 &&
            s->time_base.num > 0) {
            return static_cast<uint64_t>(
                av_rescale_q(s->duration, s->time_base, AVRational{1, 10'000'000}));
        }
        return 0;
    }

    // The resampler for FRAME's layout, rate and sample format; false when it cannot be had.
    bool Resampler(const AVFrame& in) {
        // A frame that compares equal in rate, sample format and layout keeps the resampler and
        // the samples its filter holds; otherwise a new one is built.
        if (swr != nullptr && in.sample_rate == inRate && in.format == inFormat &&
            av_channel_layout_compare(&in.ch_layout, &inLayout) == 0) {
            return true;
        }
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
        // The rate becomes the divisor in Convert, so zero must be turned away here.
        if (in.sample_rate <= 0 || in.ch_layout.nb_channels <= 0 || in.ch_layout.nb_channels > 64) {
            return false;
        }
        // The frame tells how many channels it has but not which speakers they are for, so the
        // usual layout for that count is taken.
        if (in.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&inLayout, in.ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&inLayout, &in.ch_layout) < 0) {
            return false;
        }
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, out.channels);
        // AV_SAMPLE_FMT_FLT is the interleaved float format, which is why Convert can pass a
        // single target pointer whatever the channel count.
        const int made =
            swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, out.rate, &inLayout,
                                static_cast<AVSampleFormat>(in.format), in.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        // A mono sound is heard at its own level on every speaker (the default spreads it at
        // -3 dB).
        if (made >= 0 && inLayout.nb_channels == 1) {
            // One gain for each output channel, with one input each, hence the stride of 1. The
            // matrix must be set before swr_init, which would otherwise build its own.
            const std::vector<double> everywhere(static_cast<size_t>(out.channels), 1.0);
            swr_set_matrix(swr, everywhere.data(), 1);
        }
        if (made < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        inRate = in.sample_rate;
        inFormat = in.format;
        return true;
    }

    // Converts IN (null: what the resampler still holds) onto the pending frames.
    void Convert(const AVFrame* in) {
        const int inCount = in != nullptr ? in->nb_samples : 0;
        // An upper bound in frames, not the exact count. Pending grows by it and is cut back to
        // what was made: with stereo output, room for 1100 frames adds 2200 floats, and 1058
        // frames made leave 2116.
        const int room = swr_get_out_samples(swr, inCount);
        if (room <= 0) {
            return;
        }
        const size_t start = pending.size();
        pending.resize(start + static_cast<size_t>(room) * static_cast<size_t>(out.channels));
        uint8_t* target = reinterpret_cast<uint8_t*>(pending.data() + start);
        const int made = swr_convert(
            swr, &target, room,
            in != nullptr ? const_cast<const uint8_t**>(in->extended_data) : nullptr, inCount);
        pending.resize(start +
                       static_cast<size_t>(std::max(made, 0)) * static_cast<size_t>(out.channels));
        produced += static_cast<uint64_t>(std::max(made, 0));
        if (in != nullptr) {
            // Kept as a fraction so that rounding does not add up over many frames: 1152 samples
            // at 48000 Hz make 1058.4 frames at 44100 Hz.
            expected += static_cast<double>(inCount) * out.rate / inRate;
        }
    }

    // The resampler keeps the last input samples for its filter and gives nothing for them
    // when flushed: silence pushes them through, and what the silence itself makes is cut, so
    // that the sound keeps its length.
    void FlushResampler() {
        const int64_t delay = swr_get_delay(swr, inRate);
        AVFrame* silence = av_frame_alloc();
        if (delay >= 0 && silence != nullptr) {
            silence->format = inFormat;
            silence->sample_rate = inRate;
            // Enough silence to cover the delay, a twentieth of a second and 64 samples more,
            // capped at 65536. A delay of 16 at 22050 Hz gives 16 + 1102 + 64 = 1182.
            silence->nb_samples =
                static_cast<int>(std::min<int64_t>(delay + inRate / 20 + 64, 1 << 16));
            if (av_channel_layout_copy(&silence->ch_layout, &inLayout) == 0 &&
                av_frame_get_buffer(silence, 0) == 0) {
                av_samples_set_silence(silence->extended_data, 0, silence->nb_samples,
                                       inLayout.nb_channels, static_cast<AVSampleFormat>(inFormat));
                // Convert counts the silence as input too; putting the old value back leaves only
                // the sound itself in expected.
                const double before = expected;
                Convert(silence);
                expected = before;
            }
        }
        av_frame_free(&silence);
        Convert(nullptr);
        const uint64_t wanted = static_cast<uint64_t>(std::llround(expected));
        const size_t channels = static_cast<size_t>(out.channels);
        // With 22050 frames wanted and 22130 produced, 80 frames are cut, or 160 floats in stereo.
        // The cut stops at the read position, so frames already handed out are not counted as
        // removable.
        const size_t extra = static_cast<size_t>(produced > wanted ? produced - wanted : 0);
        const size_t unread = (pending.size() - pendingOffset) / channels;
        pending.resize(pending.size() - std::min(extra, unread) * channels);
    }

    // Decodes until some frames are pending or the sound ends.
    void DecodeMore() {
        while (!ended && pendingOffset >= pending.size()) {
            pending.clear();
            pendingOffset = 0;
            // The codec is asked for frames before it is fed, so a packet is sent only once it has
            // said that it needs one.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                if (Resampler(*frame)) {
                    Convert(frame);
                }
                av_frame_unref(frame);
                continue;
            }
            if (received == AVERROR_EOF) {
                // Without a resampler no frame was converted, and there is nothing to flush.
                if (swr != nullptr) {
                    FlushResampler();
                }
                ended = true;
                break;
            }
            if (received != AVERROR(EAGAIN)) {
                ended = true;
                break;
            }
            // The codec wants input but none is left; going on would loop without end.
            if (draining) {
                ended = true;
                break;
            }
            if (av_read_frame(format, packet) < 0) {
                // The end of the file and a read error are treated alike. The null packet makes
                // the codec give up its delayed frames and then report AVERROR_EOF.
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                // A packet that does not decode is skipped.
                avcodec_send_packet(codec, packet);
            }
            // Packets of other streams hold data too, so each one is released whether it was sent
            // or not.
            av_packet_unref(packet);
        }
    }
};

C_SOUND_DECODER::C_SOUND_DECODER(std::vector<uint8_t> bytes, C_SOUND_FORMAT format)
    : m_bytes(std::move(bytes)), m_format(format) {}

// Defined here because the unique_ptr needs the complete C_STATE to delete it.
C_SOUND_DECODER::~C_SOUND_DECODER() = default;

std::unique_ptr<C_SOUND_DECODER> C_SOUND_DECODER::Open(std::vector<uint8_t> bytes,
                                                       C_SOUND_FORMAT format) {
    if (!format.IsSound() || bytes.empty()) {
        return nullptr;
    }
    QuietFfmpeg();
    std::unique_ptr<C_SOUND_DECODER> decoder(new C_SOUND_DECODER(std::move(bytes), format));
    if (!decoder->SeekToStart()) {
        return nullptr;
    }
    // Stored once, so that Duration still answers if a later SeekToStart leaves no state.
    decoder->m_duration = decoder->m_state->Duration();
    return decoder;
}

bool C_SOUND_DECODER::SeekToStart() {
    // Opening again is the one way back to the start that every format and codec keeps exact.
    m_state.reset();
    // FFmpeg keeps the state's address for its callbacks, so the state lives on the heap and only
    // its pointer moves. If opening fails, m_state stays null and Read returns 0.
    auto state = std::make_unique<C_STATE>();
    state->bytes = &m_bytes;
    state->out = m_format;
    if (!state->Open()) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

size_t C_SOUND_DECODER::Read(float* out, size_t frames) {
    if (m_state == nullptr) {
        return 0;
    }
    C_STATE& state = *m_state;
    const size_t channels = static_cast<size_t>(m_format.channels);
    size_t done = 0;
    // One call may span several decoded blocks: with 512 frames asked and 200 pending, it copies
    // 200, decodes again and goes on for the other 312.
    while (done < frames) {
        state.DecodeMore();
        const size_t available = (state.pending.size() - state.pendingOffset) / channels;
        if (available == 0) {
            break;
        }
        const size_t count = std::min(available, frames - done);
        std::memcpy(out + done * channels, state.pending.data() + state.pendingOffset,
                    count * channels * sizeof(float));
        state.pendingOffset += count * channels;
        done += count;
    }
    return done;
}

bool DecodeSoundBytes(const uint8_t* data, size_t size, C_SOUND_FORMAT format,
                      std::vector<float>* frames) {
    frames->clear();
    if (data == nullptr || size == 0) {
        return false;
    }
    std::unique_ptr<C_SOUND_DECODER> decoder =
        C_SOUND_DECODER::Open(std::vector<uint8_t>(data, data + size), format);
    if (decoder == nullptr) {
        return false;
    }
    const size_t channels = static_cast<size_t>(format.channels);
    const size_t longest = static_cast<size_t>(format.rate) * kLongestEffectSeconds;
    constexpr size_t kBlock = 4096;
    size_t total = 0;
    // At 44100 Hz the limit is 13,230,000 frames, so the last block of a longer sound asks for
    // 4016 frames instead of 4096.
    while (total < longest) {
        frames->resize((total + kBlock) * channels);
        const size_t got =
            decoder->Read(frames->data() + total * channels, std::min(kBlock, longest - total));
        total += got;
        if (got == 0) {
            break;
        }
    }
    frames->resize(total * channels);
    // The blocks grew the buffer ahead of the sound; an effect is kept for the level's length.
    frames->shrink_to_fit();
    return total != 0;
}

bool DecodeSoundBytes(const uint8_t* data, size_t size) {
    std::vector<float> frames;
    return DecodeSoundBytes(data, size, C_SOUND_FORMAT{}, &frames);
}
