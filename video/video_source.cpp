#include "video/video_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "platform/ascii.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"

namespace {

// The containers a level's video may come in. Demuxers that follow references to other files
// (playlists, concatenation lists) are not among them, and any that tries is refused anyway.
constexpr const char* kOtherFormats = "avi,mpeg,mpegts,mov,matroska,ogg,asf";
// Packets indexed at most, so a garbled file cannot make the index grow without end.
constexpr size_t kMaxPackets = 1u << 20;
constexpr int kIoBufferSize = 1 << 16;
constexpr int64_t kUnitsPerSecond = 10'000'000;  // the 100-ns units of WMV times

struct C_FORMAT_DELETER {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct C_CODEC_DELETER {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct C_IO_DELETER {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct C_PACKET_DELETER {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct C_FRAME_DELETER {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct C_SWS_DELETER {
    void operator()(SwsContext* sws) const { sws_freeContext(sws); }
};

int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

void Fail(std::string* error, const char* reason) {
    if (error != nullptr) {
        *error = reason;
    }
}

// A time of TIME_BASE in milliseconds, kept inside what a uint32_t holds.
double Milliseconds(int64_t time, AVRational timeBase) {
    if (timeBase.den == 0) {
        return 0.0;
    }
    const double ms = static_cast<double>(time) * timeBase.num * 1000.0 / timeBase.den;
    return std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<uint32_t>::max()));
}

}  // namespace

// One pass of FFmpeg over the file's bytes: demuxer, decoder and converter of one video stream.
// Open again to read from the start.
class C_VIDEO_SOURCE::C_DECODER {
public:
    C_DECODER(std::string bytes, bool lastVideoStream)
        : m_bytes(std::move(bytes)), m_lastVideoStream(lastVideoStream) {}

    bool Open(std::string* error);
    const AVStream* Stream() const { return m_format->streams[m_streamIndex]; }
    AVFormatContext* Format() const { return m_format.get(); }
    // The next packet of the video stream into PACKET (the caller unrefs it); false at the end.
    bool ReadPacket(AVPacket* packet);
    // The next decoded frame in presentation order, null at the end.
    const AVFrame* NextFrame();
    // Whether a packet was refused by the decoder since the last Open.
    bool Damaged() const { return m_damaged; }
    // FRAME as WIDTH x HEIGHT bottom-up BGR rows into PIXELS; false when it cannot be.
    bool Convert(const AVFrame& frame, uint32_t width, uint32_t height,
                 std::vector<uint8_t>* pixels);

private:
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    std::string m_bytes;
    size_t m_position = 0;
    bool m_lastVideoStream;
    // The format goes before the I/O context it reads through.
    std::unique_ptr<AVIOContext, C_IO_DELETER> m_io;
    std::unique_ptr<AVFormatContext, C_FORMAT_DELETER> m_format;
    std::unique_ptr<AVCodecContext, C_CODEC_DELETER> m_codec;
    std::unique_ptr<AVPacket, C_PACKET_DELETER> m_packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, C_FRAME_DELETER> m_frame{av_frame_alloc()};
    std::unique_ptr<SwsContext, C_SWS_DELETER> m_sws;
    int m_streamIndex = -1;
    bool m_draining = false;
    bool m_damaged = false;
};

int C_VIDEO_SOURCE::C_DECODER::Read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<C_DECODER*>(opaque);
    const size_t left = self->m_bytes.size() - self->m_position;
    const size_t count = std::min(left, static_cast<size_t>(std::max(size, 0)));
    if (count == 0) {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, self->m_bytes.data() + self->m_position, count);
    self->m_position += count;
    return static_cast<int>(count);
}

int64_t C_VIDEO_SOURCE::C_DECODER::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<C_DECODER*>(opaque);
    const auto size = static_cast<int64_t>(self->m_bytes.size());
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<int64_t>(self->m_position);
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    if (offset < -base || offset > size - base) {
        return AVERROR(EINVAL);
    }
    self->m_position = static_cast<size_t>(base + offset);
    return base + offset;
}

bool C_VIDEO_SOURCE::C_DECODER::Open(std::string* error) {
    m_codec.reset();
    m_format.reset();
    m_io.reset();
    m_position = 0;
    m_streamIndex = -1;
    m_draining = false;
    m_damaged = false;
    if (!m_packet || !m_frame) {
        Fail(error, "no memory for the decoder");
        return false;
    }
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    AVIOContext* io =
        buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, this, Read, nullptr, Seek) : nullptr;
    if (io == nullptr) {
        av_free(buffer);
        Fail(error, "no memory for the decoder");
        return false;
    }
    m_io.reset(io);
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
        Fail(error, "no memory for the decoder");
        return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseOpen;
    format->format_whitelist = av_strdup(m_lastVideoStream ? "asf" : kOtherFormats);
    const AVInputFormat* forced = m_lastVideoStream ? av_find_input_format("asf") : nullptr;
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&format, nullptr, forced, nullptr) < 0) {
        Fail(error, m_lastVideoStream ? "not a Windows Media file" : "not a video file");
        return false;
    }
    m_format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        Fail(error, "the file's streams cannot be read");
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const bool video = format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (video && (m_lastVideoStream || m_streamIndex < 0)) {
            m_streamIndex = static_cast<int>(i);
        }
        format->streams[i]->discard = AVDISCARD_ALL;
    }
    if (m_streamIndex < 0) {
        Fail(error, "the file has no video stream");
        return false;
    }
    AVStream* stream = format->streams[m_streamIndex];
    stream->discard = AVDISCARD_DEFAULT;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        Fail(error, "no decoder for the file's video codec");
        return false;
    }
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec || avcodec_parameters_to_context(m_codec.get(), stream->codecpar) < 0) {
        Fail(error, "no memory for the decoder");
        return false;
    }
    // One thread: each frame is there when its packets are. The processor's fastest transforms
    // may round a little differently from machine to machine, which the pictures' tolerance
    // takes; the exact ones cost a quarter of a WMV frame's decoding.
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec.get(), codec, nullptr) < 0) {
        Fail(error, "the video decoder refuses the stream");
        return false;
    }
    return true;
}

bool C_VIDEO_SOURCE::C_DECODER::ReadPacket(AVPacket* packet) {
    while (av_read_frame(m_format.get(), packet) >= 0) {
        if (packet->stream_index == m_streamIndex) {
            return true;
        }
        av_packet_unref(packet);
    }
    return false;
}

const AVFrame* C_VIDEO_SOURCE::C_DECODER::NextFrame() {
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            return m_frame.get();
        }
        if (received != AVERROR(EAGAIN) || m_draining) {
            return nullptr;
        }
        if (!ReadPacket(m_packet.get())) {
            // The end: what the decoder still holds comes out.
            m_draining = true;
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        const int sent = avcodec_send_packet(m_codec.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (sent < 0) {
            m_damaged = true;
        }
    }
}

bool C_VIDEO_SOURCE::C_DECODER::Convert(const AVFrame& frame, uint32_t width, uint32_t height,
                                        std::vector<uint8_t>* pixels) {
    if (frame.width <= 0 || frame.height <= 0 || frame.format < 0) {
        return false;
    }
    // The fast conversion, for the same reason as the decoder's transforms: the exact one costs
    // about a millisecond a frame.
    m_sws.reset(sws_getCachedContext(m_sws.release(), frame.width, frame.height,
                                     static_cast<AVPixelFormat>(frame.format),
                                     static_cast<int>(width), static_cast<int>(height),
                                     AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_sws) {
        return false;
    }
    const size_t row = size_t{width} * 3;
    pixels->resize(row * height);
    // Written from the last row up, so the lowest row of the picture comes first.
    uint8_t* planes[4] = {pixels->data() + row * (height - 1), nullptr, nullptr, nullptr};
    const int strides[4] = {-static_cast<int>(row), 0, 0, 0};
    return sws_scale(m_sws.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) ==
           static_cast<int>(height);
}

// ---- the source ---------------------------------------------------------------------------------

bool VideoDecoderFor(std::string_view name, E_VIDEO_DECODER* decoder) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    *decoder = platform::AsciiEqualNoCase(name.substr(dot + 1), "wmv") ? E_VIDEO_DECODER::kWmv
                                                                       : E_VIDEO_DECODER::kOther;
    return true;
}

const char* VideoDecoderName(E_VIDEO_DECODER decoder) {
    return decoder == E_VIDEO_DECODER::kWmv ? "wmv" : "other";
}

C_VIDEO_SOURCE::C_VIDEO_SOURCE(E_VIDEO_DECODER decoder, std::unique_ptr<C_DECODER> stream)
    : m_decoder(decoder), m_stream(std::move(stream)) {}

C_VIDEO_SOURCE::~C_VIDEO_SOURCE() = default;

std::unique_ptr<C_VIDEO_SOURCE> C_VIDEO_SOURCE::Open(const std::string& path, std::string* error) {
    E_VIDEO_DECODER decoder;
    if (!VideoDecoderFor(path, &decoder)) {
        Fail(error, "the file name has no extension");
        return nullptr;
    }
    std::string bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(path), bytes)) {
        Fail(error, "cannot be read");
        return nullptr;
    }
    return FromMemory(path, std::move(bytes), error);
}

std::unique_ptr<C_VIDEO_SOURCE> C_VIDEO_SOURCE::FromMemory(std::string_view name, std::string bytes,
                                                           std::string* error) {
    E_VIDEO_DECODER decoder;
    if (!VideoDecoderFor(name, &decoder)) {
        Fail(error, "the file name has no extension");
        return nullptr;
    }
    // Damaged files are told by our own one line, not by FFmpeg's.
    av_log_set_level(AV_LOG_QUIET);
    const bool wmv = decoder == E_VIDEO_DECODER::kWmv;
    std::unique_ptr<C_VIDEO_SOURCE> source(
        new C_VIDEO_SOURCE(decoder, std::make_unique<C_DECODER>(std::move(bytes), wmv)));
    if (!source->m_stream->Open(error)) {
        return nullptr;
    }
    const AVCodecParameters& parameters = *source->m_stream->Stream()->codecpar;
    if (parameters.width <= 0 || parameters.height <= 0 ||
        parameters.width > static_cast<int>(kMaxSide) ||
        parameters.height > static_cast<int>(kMaxSide)) {
        Fail(error, "the frame size is outside 1 to 2048 pixels");
        return nullptr;
    }
    source->m_width = static_cast<uint32_t>(parameters.width);
    source->m_height = static_cast<uint32_t>(parameters.height);
    const bool measured = wmv ? source->MeasureWmv(error) : source->MeasureOther(error);
    // Measuring read ahead: playing starts from the first frame again.
    if (!measured || !source->m_stream->Open(error)) {
        return nullptr;
    }
    return source;
}

bool C_VIDEO_SOURCE::MeasureWmv(std::string* error) {
    const AVRational timeBase = m_stream->Stream()->time_base;
    const AVRational units{1, static_cast<int>(kUnitsPerSecond)};
    int64_t times[2] = {0, 0};
    for (int64_t& time : times) {
        const AVFrame* frame = m_stream->NextFrame();
        if (frame == nullptr || frame->best_effort_timestamp == AV_NOPTS_VALUE) {
            Fail(error, "fewer than two frames can be read");
            return false;
        }
        time = av_rescale_q(frame->best_effort_timestamp, timeBase, units);
    }
    const int64_t interval = times[1] - times[0];
    if (interval <= 0) {
        Fail(error, "the first two frames have the same time");
        return false;
    }
    // The header's play duration, in microseconds here; none counts as 0.
    const int64_t headerDuration = m_stream->Format()->duration;
    const int64_t duration =
        headerDuration > 0 && headerDuration < std::numeric_limits<int64_t>::max() / 10
            ? headerDuration * 10
            : 0;
    m_frameCount = static_cast<uint32_t>(
        std::min<int64_t>(duration / interval, std::numeric_limits<int32_t>::max()));
    m_durationMs = static_cast<uint32_t>(
        std::min<int64_t>(duration / 10000, std::numeric_limits<uint32_t>::max()));
    m_frameDurationMs = static_cast<float>(static_cast<double>(interval) / 10000.0);
    return true;
}

bool C_VIDEO_SOURCE::MeasureOther(std::string* error) {
    // The sample times, from the packets alone (nothing decoded): a packet without a time of
    // its own follows the one before it.
    std::vector<int64_t> times;
    int64_t lastDuration = 0;
    int64_t latest = std::numeric_limits<int64_t>::min();
    AVPacket* packet = av_packet_alloc();
    if (packet == nullptr) {
        Fail(error, "no memory for the decoder");
        return false;
    }
    while (times.size() < kMaxPackets && m_stream->ReadPacket(packet)) {
        int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (time == AV_NOPTS_VALUE) {
            time = times.empty() ? 0 : times.back() + std::max<int64_t>(packet->duration, 1);
        }
        times.push_back(time);
        if (time >= latest) {
            latest = time;
            lastDuration = packet->duration;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (times.empty()) {
        Fail(error, "the video stream has no frames");
        return false;
    }
    std::sort(times.begin(), times.end());
    const AVRational timeBase = m_stream->Stream()->time_base;
    const int64_t first = times.front();
    const int64_t last = times.back();
    const auto count = static_cast<int64_t>(times.size());
    // The end of the last sample: its own duration, else the mean step, else the stream's rate.
    int64_t step = lastDuration;
    if (step <= 0 && count > 1) {
        step = (last - first) / (count - 1);
    }
    const AVRational rate = m_stream->Stream()->avg_frame_rate;
    if (step <= 0 && rate.num > 0 && rate.den > 0) {
        step = av_rescale_q(1, av_inv_q(rate), timeBase);
    }
    m_frameCount = static_cast<uint32_t>(count);
    m_durationMs = static_cast<uint32_t>(std::floor(Milliseconds(last - first, timeBase) + 1e-6));
    m_frameDurationMs =
        static_cast<float>(Milliseconds(last - first + std::max<int64_t>(step, 0), timeBase) /
                           static_cast<double>(count));
    return true;
}

bool C_VIDEO_SOURCE::DecodeTo(int32_t index) {
    if (index <= m_decodedIndex) {
        m_decodedIndex = -1;
        if (!m_stream->Open(nullptr)) {
            return false;
        }
    }
    while (m_decodedIndex < index) {
        const AVFrame* frame = m_stream->NextFrame();
        if (frame == nullptr) {
            return false;
        }
        if (++m_decodedIndex == index) {
            return m_stream->Convert(*frame, m_width, m_height, &m_pixels);
        }
    }
    return false;
}

const uint8_t* C_VIDEO_SOURCE::GetFrame(int32_t index) {
    if (index == m_cachedIndex) {
        return m_cached;
    }
    if (index < 0 || static_cast<uint32_t>(index) >= m_frameCount) {
        return nullptr;
    }
    m_cachedIndex = index;
    m_cached = DecodeTo(index) ? m_pixels.data() : nullptr;
    return m_cached;
}

bool C_VIDEO_SOURCE::CheckWhole() {
    m_cachedIndex = -1;
    m_cached = nullptr;
    m_decodedIndex = -1;
    if (!m_stream->Open(nullptr)) {
        return false;
    }
    uint32_t decoded = 0;
    while (m_stream->NextFrame() != nullptr) {
        ++decoded;
    }
    // A container that tells its length (AVI does) and holds fewer packets was cut short.
    const int64_t declared = m_stream->Stream()->nb_frames;
    const bool whole = m_frameCount > 0 && decoded >= m_frameCount && !m_stream->Damaged() &&
                       (m_decoder == E_VIDEO_DECODER::kWmv || declared <= m_frameCount);
    return m_stream->Open(nullptr) && whole;
}
