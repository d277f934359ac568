/*
 * Turns RGB pictures into a complete video file in memory, and shrinks RGBA pictures into RGB ones
 * laid out like a clip's frames. EncodeVideo checks the clip, opens an FFmpeg encoder, starts the
 * container with it, then converts picture after picture into one reused YUV frame and hands it to
 * the muxer, whose Finish delivers the bytes. The order matters: the settings must be in place
 * before the encoder is opened, and the muxer is started with the opened encoder.
 */
#include "tools/demogen/video_writers.h"

#include <algorithm>
#include <cstdio>

#include "tools/demogen/media_muxer.h"

namespace {

// Returns false every time, so a caller can report and leave in one statement.
bool Fail(const char* what) {
    std::fprintf(stderr, "demogen: video: %s\n", what);
    return false;
}

uint8_t Clamp8(int32_t v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The frame's RGB pixels as the encoder's 4:2:0 YUV planes (BT.601, studio range), in whole
// numbers so that every machine gives the same planes.
void FillYuv(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height, AVFrame* frame) {
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are reached through linesize, which may be larger than the width because FFmpeg
        // pads rows for alignment.
        uint8_t* row = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The weights are in 256ths and the 128 rounds to nearest. White gives (220 * 255 +
            // 128) >> 8 = 219, plus 16 is 235; black gives 16.
            row[x] = Clamp8(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    }
    for (uint32_t y = 0; y < height / 2; ++y) {
        uint8_t* u = frame->data[1] + static_cast<size_t>(y) * frame->linesize[1];
        uint8_t* v = frame->data[2] + static_cast<size_t>(y) * frame->linesize[2];
        for (uint32_t x = 0; x < width / 2; ++x) {
            int32_t r = 0, g = 0, b = 0;
            // The four values of k walk a 2 x 2 block: k / 2 picks the row and k % 2 the column.
            for (uint32_t k = 0; k < 4; ++k) {
                const uint8_t* p =
                    &rgb[((static_cast<size_t>(y) * 2 + k / 2) * width + x * 2 + k % 2) * 3];
                r += p[0];
                g += p[1];
                b += p[2];
            }
            // The sums hold four pixels, so the shift is 10 (256 * 4) and the rounding term 512.
            // Each row of weights adds up to zero, so any grey gives 128; pure blue gives 112 +
            // 128 = 240 in U.
            u[x] = Clamp8(((-38 * r - 74 * g + 112 * b + 512) >> 10) + 128);
            v[x] = Clamp8(((112 * r - 94 * g - 18 * b + 512) >> 10) + 128);
        }
    }
}

}  // namespace

bool EncodeVideo(const C_VIDEO_CLIP& clip, E_VIDEO_FILE kind, std::vector<uint8_t>* out) {
    // Emptied before the first check, so that a refused clip does not leave an earlier result
    // behind.
    out->clear();
    const size_t frameBytes = static_cast<size_t>(clip.width) * clip.height * 3;
    // The chroma planes have half the width and height, hence the even sizes. FillYuv indexes the
    // pixels without a check of its own and relies on each frame having exactly this many bytes.
    if (clip.frames.empty() || clip.width == 0 || clip.height == 0 || clip.width % 2 != 0 ||
        clip.height % 2 != 0 || clip.framesPerSecond == 0 ||
        std::any_of(clip.frames.begin(), clip.frames.end(),
                    [&](const std::vector<uint8_t>& f) { return f.size() != frameBytes; })) {
        return Fail("the clip has no frames, or frames not of its size");
    }
    const AVCodecID id = kind == E_VIDEO_FILE::kWmv ? AV_CODEC_ID_WMV2 : AV_CODEC_ID_MPEG4;
    const AVCodec* encoder = avcodec_find_encoder(id);
    if (encoder == nullptr) {
        return Fail("FFmpeg lacks the wmv2 or mpeg4 encoder");
    }
    C_CODEC_PTR codec(avcodec_alloc_context3(encoder));
    if (!codec) {
        return Fail("no codec context");
    }
    codec->width = static_cast<int>(clip.width);
    codec->height = static_cast<int>(clip.height);
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a frame's index serves as its pts: at 10 frames per second, frame
    // 25 is shown at 2.5 seconds.
    codec->time_base = AVRational{1, static_cast<int>(clip.framesPerSecond)};
    codec->framerate = AVRational{static_cast<int>(clip.framesPerSecond), 1};
    // A key frame each second keeps going back in a video cheap for the decoders.
    codec->gop_size = static_cast<int>(clip.framesPerSecond);
    codec->max_b_frames = 0;
    codec->thread_count = 1;
    // QSCALE makes the encoder work at a constant quantiser taken from the quality value instead
    // of aiming at a bit rate. FF_QP2LAMBDA converts quantiser 6 to FFmpeg's lambda units; a lower
    // number gives finer pictures and larger files.
    codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 6;
    if (kind == E_VIDEO_FILE::kAvi) {
        // The AVI's own four-character code, as AVIFile players know it.
        codec->codec_tag = MKTAG('F', 'M', 'P', '4');
    }
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) {
        return Fail("the encoder refuses the clip's size or rate");
    }
    // Declared after codec, so it is destroyed first on every return and the encoder outlives it.
    C_MEMORY_MUXER muxer;
    if (!muxer.Open(kind == E_VIDEO_FILE::kWmv ? "asf" : "avi", codec.get())) {
        return Fail("the video file cannot be started");
    }
    C_FRAME_PTR frame(av_frame_alloc());
    if (!frame) {
        return Fail("no memory for frames");
    }
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        return Fail("no memory for frames");
    }
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        // The encoder may still hold a reference to the buffers of the last picture. This call
        // gives the frame buffers of its own in that case; without it FillYuv could overwrite
        // pixels still in use.
        if (av_frame_make_writable(frame.get()) < 0) {
            return Fail("no memory for frames");
        }
        FillYuv(clip.frames[i], clip.width, clip.height, frame.get());
        frame->pts = static_cast<int64_t>(i);
        // The encoder takes a fixed quantiser from each frame.
        frame->quality = codec->global_quality;
        if (!muxer.Encode(frame.get())) {
            return Fail("encoding failed");
        }
    }
    return muxer.Finish(out) || Fail("encoding failed");
}

std::vector<uint8_t> ShrinkRgba(const std::vector<uint8_t>& source, uint32_t sourceWidth,
                                C_PIXEL_RECT area, uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Counts whole rows only; a source width of zero gives height zero instead of a division by
    // zero.
    const size_t sourceHeight = sourceWidth == 0 ? 0 : source.size() / 4 / sourceWidth;
    if (width == 0 || height == 0 || area.left + area.width > sourceWidth ||
        area.top + area.height > sourceHeight) {
        return rgb;
    }
    // The source pixels s with s * size / area size = t lie in target pixel t.
    const auto span = [](uint32_t t, uint32_t size, uint32_t areaSize, uint32_t* first,
                         uint32_t* end) {
        *first = static_cast<uint32_t>((uint64_t{t} * areaSize + size - 1) / size);
        *end = static_cast<uint32_t>((uint64_t{t + 1} * areaSize + size - 1) / size);
        *end = std::max(*end, std::min(*first + 1, areaSize));
    };
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t y0, y1;
        // Each target pixel covers the source pixels from first up to, not including, end, both
        // rounded up. Shrinking 5 rows to 2 gives 0 to 3 and 3 to 5, so neighbours meet without
        // gap or overlap.
        span(y, height, area.height, &y0, &y1);
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t x0, x1;
            span(x, width, area.width, &x0, &x1);
            uint32_t sum[3] = {};
            uint32_t count = 0;
            for (uint32_t sy = area.top + y0; sy < area.top + y1; ++sy) {
                for (uint32_t sx = area.left + x0; sx < area.left + x1; ++sx) {
                    const uint8_t* p = &source[(static_cast<size_t>(sy) * sourceWidth + sx) * 4];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++count;
                }
            }
            uint8_t* q = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) {
                // Adding half the count rounds the mean to nearest: a sum of 7 over 2 pixels gives
                // 4. The count is zero when the area has no width or height, and the test then
                // avoids dividing by it.
                q[c] = count == 0 ? 0 : static_cast<uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return rgb;
}
