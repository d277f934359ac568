// The demo generator's base part: the picture and sound writers read back by the engine's own
// readers, and the generated program files, texts, catalogue, fonts, skin and pictures.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/bmp_reader.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/pictures/tga_reader.h"
#include "engine/render/render_context.h"
#include "gui/bitmap_font.h"
#include "io/byte_cursor.h"
#include "io/text_table.h"
#include "io/word_list.h"
#include "platform/path_resolver.h"
#include "platform/profile.h"
#include "text/object_catalogue.h"
#include "tools/demogen/audio_writers.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/image_writers.h"
#include "tools/demogen/video_writers.h"
#include "video/video_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace {

// The tree written by the build's own generator run. The fixture below works inside it and the
// determinism test compares fresh output with it.
const fs::path kDist = fs::path(VORN_BINARY_DIR) / "dist";

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
    // string rather than an error, so a comparison with expected bytes is what reveals a missing
    // file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small image whose every pixel differs, with alpha, and an odd width so that BMP rows pad.
C_DEMO_IMAGE Pattern(uint32_t width, uint32_t height) {
    C_DEMO_IMAGE image(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // The factors keep each channel within a byte for the sizes used here: at x = 6 the
            // first is 40 * 6 + 10 = 250, and a width of 8 would already pass 255. Alpha is 0
            // along the first row and column and grows away from them.
            image.Set(static_cast<int32_t>(x), static_cast<int32_t>(y),
                      Argb(40 * x + 10, 17 * x + 3 * y, 200 - 9 * y, 11 * x * y));
        }
    }
    return image;
}

TEST(DemoImageWriters, BmpAndTgaReadBackThroughTheEngineReaders) {
    // Row lengths of 3, 15, 18 and 21 bytes need 1, 1, 2 and 3 bytes of padding to reach a
    // multiple of four, so each possible non-zero padding occurs.
    for (const auto& [w, h] : {std::pair{1u, 1u}, {5u, 3u}, {6u, 4u}, {7u, 2u}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const C_DEMO_IMAGE image = Pattern(w, h);
        const std::vector<uint8_t> bmp = EncodeBmp24(image);
        const std::vector<uint8_t> tga = EncodeTga32(image);
        const auto fromBmp = ReadBmpPicture(bmp.data(), bmp.size());
        const auto fromTga = ReadTgaPicture(tga.data(), tga.size());
        ASSERT_TRUE(fromBmp && fromTga);
        ASSERT_EQ(fromBmp->Width(), w);
        ASSERT_EQ(fromBmp->Height(), h);
        EXPECT_EQ(fromBmp->BitsPerPixel(), 24u);
        EXPECT_EQ(fromTga->BitsPerPixel(), 32u);
        // The 54 bytes are the two BMP headers; each row is rounded up to four bytes. For 5 x 3
        // that is 54 + 16 * 3 = 102.
        EXPECT_EQ(bmp.size(), 54 + ((w * 3 + 3) & ~3u) * h);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t argb = image.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
                // A 24-bit picture stores no alpha and reads back opaque, so the expected value
                // gets full alpha. The targa keeps the alpha and must match exactly.
                EXPECT_EQ(fromBmp->GetArgb(x, y), argb | 0xFF000000u) << x << "," << y;
                EXPECT_EQ(fromTga->GetArgb(x, y), argb) << x << "," << y;
            }
        }
    }
}

// Either side being zero is enough for an encoder to return an empty vector instead of a header
// without pixels.
TEST(DemoImageWriters, EmptyImagesGiveNoFile) {
    EXPECT_TRUE(EncodeBmp24(C_DEMO_IMAGE()).empty());
    EXPECT_TRUE(EncodeTga32(C_DEMO_IMAGE(0, 4)).empty());
    EXPECT_TRUE(EncodeJpeg(C_DEMO_IMAGE(3, 0)).empty());
}

TEST(DemoImageWriters, DrawingStaysInsideTheImage) {
    C_DEMO_IMAGE image(8, 8, 0);
    // The centre lies far outside, but the radius of 150 reaches past (0, 0), about 141 away, so
    // the clipped circle still has pixels to draw. The later shapes paint over it, which is why
    // the checks below depend on this order.
    image.FillCircle(-100, -100, 150, 0xFFFF0000u);
    image.FillRect(-5, 6, 100, 100, 0xFF00FF00u);
    image.DrawLine(-50, 3, 50, 3, 2, 0xFF0000FFu);
    // With corners (-10, -10), (4, -10) and (-10, 4), the triangle stays where x + y is at most
    // -6, so no part of it touches the image.
    image.FillTriangle(-10, -10, 4, -10, -10, 4, 0x80FFFFFFu);
    // One past the right edge: in rows of 8 pixels, an unchecked index would land on (0, 1).
    // Reading such a place gives 0, as the check on At(8, 0) expects.
    image.Set(8, 0, 0xFFFFFFFFu);
    image.Set(-1, 0, 0xFFFFFFFFu);
    EXPECT_EQ(image.At(7, 7), 0xFF00FF00u);
    EXPECT_EQ(image.At(7, 3), 0xFF0000FFu);
    EXPECT_EQ(image.At(8, 0), 0u);
    EXPECT_EQ(image.Pixels().size(), 64u);
}

// Half-transparent white on an empty pixel must keep alpha 0x80, neither becoming opaque nor
// fading further. A coverage of 0 leaves the pixel as it was.
TEST(DemoImageWriters, BlendingOnTransparencyKeepsTheShapesAlpha) {
    C_DEMO_IMAGE image(2, 1, 0);
    image.Blend(0, 0, 0x80FFFFFFu);
    image.Blend(1, 0, 0xFFFFFFFFu, 0);
    EXPECT_EQ(image.At(0, 0) >> 24, 0x80u);
    EXPECT_EQ(image.At(1, 0), 0u);
    // The weight runs from 0 to 256, so both ends are exact: 256 gives the second colour unchanged
    // and 0 gives the first, its zero alpha included.
    EXPECT_EQ(MixArgb(0xFF000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
    EXPECT_EQ(MixArgb(0x00102030u, 0xFFFFFFFFu, 0), 0x00102030u);
}

TEST(DemoAudioWriters, WaveHeaderAndClippedSamples) {
    // A silence of no length supplies just the rate and channel count; the six samples set next
    // are interleaved, three frames of two channels.
    C_PCM_SOUND sound = C_PCM_SOUND::Silence(0.0f, 11025, 2);
    sound.samples = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f};
    const std::vector<uint8_t> wav = EncodeWav(sound);
    // A 44-byte header and six samples of two bytes each. The RIFF size field leaves out its own
    // first 8 bytes, so it holds 56 - 8 = 48.
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(ReadLe32(wav.data(), 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(ReadLe16(wav.data(), 20), 1);  // PCM
    EXPECT_EQ(wav[22], 2);
    EXPECT_EQ(ReadLe32(wav.data(), 24), 11025u);
    // Bytes per second: two channels of two bytes make 4 bytes a frame, hence 11025 * 4 = 44100.
    EXPECT_EQ(ReadLe32(wav.data(), 28), 11025u * 4);
    EXPECT_EQ(wav[34], 16);
    EXPECT_EQ(ReadLe32(wav.data(), 40), 12u);
    const auto sample = [&](size_t i) {
        return static_cast<int16_t>(ReadLe16(wav.data(), 44 + 2 * i));
    };
    EXPECT_EQ(sample(0), 0);
    EXPECT_EQ(sample(1), 32767);
    // Full scale is 32767 on both sides, so -1.0 becomes -32767 and not -32768. Values beyond the
    // range stop at the same limits instead of wrapping round to the other sign.
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767);   // clipped
    EXPECT_EQ(sample(4), -32767);  // clipped
    // A rate of 0 in the first sound and three channels in the second, both without samples, give
    // an empty vector and not a bare header.
    EXPECT_TRUE(EncodeWav(C_PCM_SOUND{0, 1, {}}).empty());
    EXPECT_TRUE(EncodeWav(C_PCM_SOUND{22050, 3, {}}).empty());
}

// At 1000 frames a second the sound has 100 frames and the note begins at frame 50. Samples before
// that must remain exactly 0, and the ten-second length must be cut at the end without growing the
// sound.
TEST(DemoAudioWriters, NotesMixInsideTheSoundOnly) {
    C_PCM_SOUND sound = C_PCM_SOUND::Silence(0.1f, 1000, 1);
    ASSERT_EQ(sound.FrameCount(), 100u);
    C_NOTE note;
    note.start = 0.05f;
    note.duration = 10.0f;  // runs far past the end
    note.volume = 2.0f;
    AddNote(&sound, note);
    EXPECT_EQ(sound.samples[10], 0.0f);
    bool sounded = false;
    // Looks for one non-zero sample in the whole second half, since a wave may well start at or
    // pass through 0 at a given frame.
    for (size_t i = 50; i < 100; ++i) {
        sounded = sounded || sound.samples[i] != 0.0f;
    }
    EXPECT_TRUE(sounded);
    // The peak is measured by absolute value, so a negative half-wave counts as much as a positive
    // one.
    Normalize(&sound, 0.5f);
    float peak = 0.0f;
    for (const float s : sound.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-5f);
    // A sound without samples has no peak to divide by and no ends to fade; mixing, normalising
    // and fading must each leave it empty.
    C_PCM_SOUND empty;
    AddNote(&empty, note);
    Normalize(&empty);
    FadeEnds(&empty, 1.0f);
    EXPECT_TRUE(empty.samples.empty());
}

TEST(DemoAudioWriters, NoiseIsTheSameOnEveryRun) {
    // Each call builds the sound from nothing, so equal bytes show that the noise depends on the
    // note's seed alone and that neither generator nor filter state survives from one call to the
    // next.
    auto make = [] {
        C_PCM_SOUND sound = C_PCM_SOUND::Silence(0.05f);
        C_NOTE noise;
        noise.wave = E_WAVEFORM::kNoise;
        noise.seed = 7;
        noise.lowPass = 0.5f;
        AddNote(&sound, noise);
        return EncodeWav(sound);
    };
    EXPECT_EQ(make(), make());
}

TEST(DemoAudioWriters, WmaIsAsfAndBitExact) {
    C_PCM_SOUND sound = C_PCM_SOUND::Silence(1.0f, 22050, 2);
    C_NOTE tone;
    tone.duration = 1.0f;
    tone.frequency = 330.0f;
    tone.pan = -0.5f;
    AddNote(&sound, tone);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(EncodeWma(sound, 64000, &first));
    // The second encoding starts from the same sound and must match byte for byte, so nothing that
    // varies between runs, such as a time or a random identifier, may reach the file.
    ASSERT_TRUE(EncodeWma(sound, 64000, &second));
    const uint8_t kAsfHeader[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(std::memcmp(first.data(), kAsfHeader, sizeof kAsfHeader), 0);
    EXPECT_EQ(first, second);
    // The vector starts filled so that a refusal is seen to clear it; a caller never finds old
    // bytes after a false result.
    std::vector<uint8_t> none = {1, 2, 3};
    EXPECT_FALSE(EncodeWma(C_PCM_SOUND{}, 64000, &none));
    EXPECT_TRUE(none.empty());
}

// Reads WMA (an ASF file in memory) back with FFmpeg: its codec, channels and rate, and the
// sample frames it decodes to; -1 when it cannot be opened or decoded.
struct C_DECODED {
    int codec = 0;
    int channels = 0;
    int rate = 0;
    // Stays -1 until the decoder is open and is then set to 0, so a failure to open differs from a
    // stream that decodes to nothing. It counts frames, not samples: stereo does not double it.
    int64_t frames = -1;
};

struct C_MEMORY_SOURCE {
    // Borrowed: the vector and this struct must outlive the I/O context that reads through them.
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

int ReadSource(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<C_MEMORY_SOURCE*>(opaque);
    const size_t left = source->bytes->size() - source->at;
    const size_t n = std::min(left, static_cast<size_t>(size));
    // The end has to be reported as AVERROR_EOF; FFmpeg does not take a returned 0 as the end of
    // the data.
    if (n == 0) {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

C_DECODED DecodeWma(const std::vector<uint8_t>& bytes) {
    C_DECODED result;
    C_MEMORY_SOURCE source{&bytes};
    constexpr int kBuffer = 4096;
    // The buffer comes from av_malloc because FFmpeg may free it and put another in its place. The
    // flag 0 makes the context read-only, and without a seek callback the file is read strictly
    // forwards.
    AVIOContext* io = avio_alloc_context(static_cast<uint8_t*>(av_malloc(kBuffer)), kBuffer, 0,
                                         &source, ReadSource, nullptr, nullptr);
    AVFormatContext* format = avformat_alloc_context();
    // The context must be attached before opening, as it is what makes FFmpeg read from memory
    // when no file name is given.
    format->pb = io;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // When opening fails, FFmpeg frees the format context and sets the pointer to null. The
    // clean-up below accepts that, and also a codec that was never allocated, so each path ends in
    // the same lines.
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0 &&
        avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
        const AVCodecParameters* parameters = format->streams[0]->codecpar;
        result.codec = parameters->codec_id;
        result.channels = parameters->ch_layout.nb_channels;
        result.rate = parameters->sample_rate;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        codec = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
        // The stream's parameters are copied before opening because the WMA decoder needs the
        // extra data and block size stored in the file, not just the codec's id.
        if (codec != nullptr && avcodec_parameters_to_context(codec, parameters) >= 0 &&
            avcodec_open2(codec, decoder, nullptr) >= 0) {
            result.frames = 0;
            while (av_read_frame(format, packet) >= 0) {
                if (avcodec_send_packet(codec, packet) >= 0) {
                    // One packet can yield several frames or none, so frames are taken until the
                    // decoder has no more to give before the next packet is sent.
                    while (avcodec_receive_frame(codec, frame) >= 0) {
                        result.frames += frame->nb_samples;
                    }
                }
                av_packet_unref(packet);
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // Closing the input leaves a caller-supplied I/O context alone, so that is freed afterwards.
    // The buffer is reached through the context because it may no longer be the one allocated
    // above.
    avformat_close_input(&format);
    av_freep(&io->buffer);
    avio_context_free(&io);
    return result;
}

TEST(DemoAudioWriters, WmaDecodesToTheSoundsLength) {
    for (const uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        C_PCM_SOUND sound = C_PCM_SOUND::Silence(1.5f, 22050, channels);
        C_NOTE noise;
        noise.wave = E_WAVEFORM::kNoise;
        noise.duration = 1.5f;
        noise.lowPass = 0.8f;
        AddNote(&sound, noise);
        // For 1.5 s at 22050 Hz the sound has 33075 frames, so the decoded count may lie between
        // 31027 and 37171. A wrong rate or a halved channel count would fall far outside.
        std::vector<uint8_t> wma;
        ASSERT_TRUE(EncodeWma(sound, 48000, &wma));
        const C_DECODED decoded = DecodeWma(wma);
        EXPECT_EQ(decoded.codec, AV_CODEC_ID_WMAV2);
        EXPECT_EQ(decoded.channels, static_cast<int>(channels));
        EXPECT_EQ(decoded.rate, 22050);
        // Whole encoder frames: the sound's length, padded by less than two of them.
        EXPECT_GE(decoded.frames, static_cast<int64_t>(sound.FrameCount()) - 2048);
        EXPECT_LE(decoded.frames, static_cast<int64_t>(sound.FrameCount()) + 2 * 2048);
    }
}

// A clip of FRAMES frames of WIDTH x HEIGHT: a colour that changes from frame to frame.
C_VIDEO_CLIP ColourClip(uint32_t width, uint32_t height, uint32_t frames) {
    C_VIDEO_CLIP clip;
    clip.width = width;
    clip.height = height;
    for (uint32_t i = 0; i < frames; ++i) {
        // The width is widened to size_t first, so the whole product is computed in that type.
        std::vector<uint8_t> rgb(size_t{width} * height * 3);
        for (size_t p = 0; p < rgb.size(); p += 3) {
            // Red rises and blue falls by 20 a frame: 40 and 220 in frame 0, 180 and 80 in frame
            // 7. Both stay within a byte up to frame 10; at frame 11 red would be 260 and wrap.
            rgb[p] = static_cast<uint8_t>(40 + 20 * i);
            rgb[p + 1] = 128;
            rgb[p + 2] = static_cast<uint8_t>(220 - 20 * i);
        }
        clip.frames.push_back(std::move(rgb));
    }
    return clip;
}

// Both kinds of file, the same bytes from the same frames, read back by the game's own video
// source with the decoder of their kind, frame by frame in their colours.
TEST(DemoVideoWriters, BothKindsAreBitExactAndPlayBack) {
    const C_VIDEO_CLIP clip = ColourClip(64, 48, 8);
    const struct {
        E_VIDEO_FILE kind;
        const char* name;
        E_VIDEO_DECODER decoder;
    } kKinds[] = {{E_VIDEO_FILE::kWmv, "clip.wmv", E_VIDEO_DECODER::kWmv},
                  {E_VIDEO_FILE::kAvi, "clip.avi", E_VIDEO_DECODER::kOther}};
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::vector<uint8_t> first, second;
        ASSERT_TRUE(EncodeVideo(clip, kind.kind, &first));
        // Encoded twice before playback so that a difference between runs is reported apart from a
        // decoding fault.
        ASSERT_TRUE(EncodeVideo(clip, kind.kind, &second));
        EXPECT_EQ(first, second);
        std::string error;
        const std::unique_ptr<C_VIDEO_SOURCE> source =
            C_VIDEO_SOURCE::FromMemory(kind.name, std::string(first.begin(), first.end()), &error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Decoder(), kind.decoder);
        EXPECT_EQ(source->Width(), 64u);
        EXPECT_EQ(source->Height(), 48u);
        EXPECT_EQ(source->FrameCount(), 8u);
        // The clip sets no frame rate of its own, so 100 ms is the default of ten frames a second.
        EXPECT_NEAR(source->FrameDurationMs(), 100.0f, 0.5f);
        for (int32_t i = 0; i < 8; ++i) {
            const uint8_t* bgr = source->GetFrame(i);
            ASSERT_NE(bgr, nullptr) << i;
            // Row 24, column 32 of tightly packed rows of 64 pixels, byte 4704. The source gives
            // blue, green, red while the clip holds red, green, blue, hence the crossed indices
            // below.
            const uint8_t* centre = bgr + (24 * 64 + 32) * 3;
            // The codecs are lossy, so 12 levels of error are allowed. Neighbouring frames differ
            // by 20 in red and blue, so a frame shown one place early or late still fails.
            EXPECT_NEAR(centre[2], clip.frames[i][0], 12) << i;
            EXPECT_NEAR(centre[1], clip.frames[i][1], 12) << i;
            EXPECT_NEAR(centre[0], clip.frames[i][2], 12) << i;
        }
    }
}

TEST(DemoVideoWriters, RefusesWhatIsNoClip) {
    C_VIDEO_CLIP odd = ColourClip(64, 48, 2);
    // The width is now odd, and the frames no longer fit it either: they keep 9216 bytes where 63
    // x 48 needs 9072.
    odd.width = 63;
    C_VIDEO_CLIP shortFrame = ColourClip(64, 48, 2);
    // The missing byte is in the second frame, so checking the size of the first one alone would
    // not be enough.
    shortFrame.frames[1].pop_back();
    for (const C_VIDEO_CLIP& clip : {ColourClip(64, 48, 0), odd, shortFrame}) {
        // Filled beforehand to show that a refused clip clears the output.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(EncodeVideo(clip, E_VIDEO_FILE::kAvi, &out));
        EXPECT_TRUE(out.empty());
    }
}

// Each pixel of the smaller picture is the mean of the pixels of the area that fall in it.
TEST(DemoVideoWriters, ShrinkAveragesTheArea) {
    // Four by two pixels; only red matters here: 0, 40, 80, 120 / 20, 60, 100, 140.
    std::vector<uint8_t> source;
    for (const int red : {0, 40, 80, 120, 20, 60, 100, 140}) {
        // The source has four bytes a pixel and the result three, so the alpha of 255 must be
        // dropped and the stride changed.
        source.insert(source.end(), {static_cast<uint8_t>(red), 7, 9, 255});
    }
    // For the halves, (0 + 40 + 20 + 60) / 4 = 30 and (80 + 120 + 100 + 140) / 4 = 110. The
    // rectangle is x, y, width, height: {1, 1, 2, 1} picks 60 and 100 from the second row. The
    // last area starts at column 3 and needs a column 4 that does not exist; the result is black
    // as a whole, not a mean of the part inside.
    const struct {
        const char* what;
        C_PIXEL_RECT area;
        uint32_t width, height;
        std::vector<int> reds;
    } kCases[] = {
        {"halves", {0, 0, 4, 2}, 2, 1, {30, 110}},
        {"the right half alone", {2, 0, 2, 2}, 1, 1, {110}},
        {"unchanged size", {1, 1, 2, 1}, 2, 1, {60, 100}},
        {"an area past the source is black", {3, 0, 2, 2}, 1, 1, {0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> rgb = ShrinkRgba(source, 4, c.area, c.width, c.height);
        ASSERT_EQ(rgb.size(), size_t{c.width} * c.height * 3);
        for (size_t i = 0; i < c.reds.size(); ++i) {
            EXPECT_EQ(rgb[i * 3], c.reds[i]) << i;
        }
    }
}

// ---- the generated base data ------------------------------------------------------------------

// Runs with the program folder of the generated tree as the working directory, as the game does.
class DemoBaseData : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, and m_previous is still empty
        // then, which tells TearDown that there is nothing to restore.
        ASSERT_TRUE(fs::is_directory(kDist / "Program")) << "run the demo_data target first";
        m_previous = fs::current_path();
        fs::current_path(kDist / "Program");
        // Folders resolved under the old working directory would be wrong for the same relative
        // paths now, so they are dropped after each change of directory, here and in TearDown.
        platform::ForgetResolvedFolders();
    }
    // The working directory belongs to the whole process; left in Program, it would change what
    // relative paths mean in the tests that run afterwards.
    void TearDown() override {
        if (!m_previous.empty()) {
            fs::current_path(m_previous);
            platform::ForgetResolvedFolders();
        }
    }

private:
    fs::path m_previous;
};

TEST_F(DemoBaseData, ProgramFiles) {
    EXPECT_EQ(ReadBytes("version.txt").substr(0, 1), "1");
    // Each default passed in this test differs from the value expected, so a missing file or key
    // cannot pass for a right answer. The entry in LIST is also the name of the section read next.
    EXPECT_EQ(platform::ReadProfileString("Games.ini", "GAMES", "LIST", "0", 32), "1");
    EXPECT_EQ(platform::ReadProfileInt("Games.ini", "1", "BGN", 0), 1);
    EXPECT_EQ(platform::ReadProfileInt("Games.ini", "1", "END", 0), 3);
    EXPECT_EQ(platform::ReadProfileInt("Games.ini", "1", "MAIN", -1), 0);
    EXPECT_EQ(platform::ReadProfileInt("Setup.ini", "Config", "Choice", 7), 0);
    // Three words a line; each code has its interface texts.
    C_WORD_LIST words;
    ASSERT_TRUE(words.LoadFromFile("Lang.txt"));
    // Two lines of three words. Indices 1 and 4 are the middle word of each line, the code that
    // names the .vcs file.
    ASSERT_EQ(words.Count(), 6);
    for (const int32_t code : {1, 4}) {
        EXPECT_TRUE(fs::exists(std::string("../Data/Base/Lang/") + words.GetItem(code) + ".vcs"))
            << words.GetItem(code);
    }
}

TEST_F(DemoBaseData, InterfaceTextsHoldEveryKeyInBothLanguages) {
    const char* const kKeys[] = {
        "ZIMPET",      "RAVOSH",      "QUIMBEL",         "UTILISER",         "UTILISER_SUR",
        "CHARGEMENT",  "CLICK4SUITE", "NOUVELLEPARTIE",  "REPRENDREPARTIE",  "LANGUE",
        "CREDITS",     "CREDITS1",    "QUITTER",         "SURDEQUITTERGAME", "SURDEQUITTERLEVEL",
        "OUI",         "NON",         "RETOUR",          "VALIDER",          "OKVUSUITERETOUR",
        "RAPPELCODE",  "NOTEZCODE",   "CODECORRECT",     "MAUVAISCODE",      "CLIQUEZPROFIL",
        "PUISCLIQUEZ", "JEREPRENDS",  "SUPPRIMERPROFIL", "ENTREZPSEUDO",     "ENTREZPW",
        "PLUSPLACE1",  "PLUSPLACE2",  "PLUSPLACE3"};
    C_TEXT_TABLE english, french;
    // The engine's loaders take backslashes and DATA in capitals, as the game writes them, and
    // find the file through the path resolver. ReadBytes and fs::exists bypass it and need the
    // spelling on disk.
    ASSERT_TRUE(english.LoadFromFile("..\\DATA\\Base\\Lang\\ee.vcs"));
    ASSERT_TRUE(french.LoadFromFile("..\\DATA\\Base\\Lang\\ff.vcs"));
    for (const char* key : kKeys) {
        EXPECT_TRUE(english.Has(key) && french.Has(key)) << key;
        EXPECT_NE(std::strlen(english.Get(key)), 0u) << key;
    }
    // The text is a format string: a translation has to keep its two %s.
    EXPECT_STREQ(english.Get("UTILISER_SUR"), "Use %s on %s");
    // The texts are single-byte, with E9 for the accented e. The literal is split because a hex
    // escape takes in every hex digit after it, and the d of "dits" is one.
    EXPECT_STREQ(french.Get("CREDITS"),
                 "Cr\xE9"
                 "dits");
    // Credit pages are several lines each.
    EXPECT_NE(std::strchr(english.Get("CREDITS1"), '\n'), nullptr);
}

TEST_F(DemoBaseData, ObjectCatalogueWithTextsAndIcons) {
    C_RENDER_CONTEXT context;
    for (const char* code : {"ee", "ff"}) {
        SCOPED_TRACE(code);
        C_OBJECT_CATALOGUE catalogue;
        ASSERT_TRUE(catalogue.LoadObjectCatalogue(context, code));
        // At least one object is required, otherwise the loop over the catalogue would check
        // nothing and pass.
        ASSERT_GE(catalogue.Count(), 1);
        EXPECT_GE(catalogue.ObjectNumber("key"), 0);
        C_TEXT_TABLE icons;
        ASSERT_TRUE(icons.LoadFromFile("..\\DATA\\Base\\Objects\\Icons\\Icons.vni"));
        for (int32_t i = 0; i < catalogue.Count(); ++i) {
            const char* name = catalogue.ObjectName(i);
            // kUnknown is what stands in for a text that was not found, so both texts are compared
            // with it. They must also differ from each other, which catches one being copied into
            // the other's place.
            EXPECT_STRNE(catalogue.ObjectText(i), C_TEXT_TABLE::kUnknown) << name;
            EXPECT_STRNE(catalogue.ObjectText2(i), C_TEXT_TABLE::kUnknown) << name;
            EXPECT_STRNE(catalogue.ObjectText(i), catalogue.ObjectText2(i)) << name;
            // The icon's file name is looked up by the object's name, so an object added to the
            // catalogue needs a line in Icons.vni and a picture too.
            const std::string icon =
                std::string("..\\DATA\\Base\\Objects\\Icons\\") + icons.Get(name);
            const auto picture = PictureFromFile(icon.c_str());
            ASSERT_TRUE(picture) << icon;
            EXPECT_EQ(picture->BitsPerPixel(), 32u);
        }
    }
}

TEST_F(DemoBaseData, FontStripsGiveEveryMappedByteAGlyph) {
    C_RENDER_CONTEXT context;
    for (const int edition : {1, 2, 5}) {
        SCOPED_TRACE(edition);
        const C_FONT_EDITION* entry = FontEdition(edition);
        ASSERT_NE(entry, nullptr);
        uint32_t bytes = 0;
        for (const C_FONT_RANGE& range : entry->ranges) {
            // Both ends belong to the range, hence the + 1: bytes 32 to 126, for example, need 95
            // glyphs.
            bytes += range.last - range.first + 1u;
        }
        C_BITMAP_FONT font;
        ASSERT_TRUE(font.LoadEdition(context, edition));
        // Exactly one glyph per byte: one more or less would shift every byte after it.
        EXPECT_EQ(font.StripGlyphCount(), bytes);
        for (const C_FONT_RANGE& range : entry->ranges) {
            // The counter is wider than a byte on purpose: with a range ending at 255, a uint8_t
            // would wrap to 0 and the loop would never end.
            for (uint32_t b = range.first; b <= range.last; ++b) {
                EXPECT_TRUE(font.HasGlyph(static_cast<uint8_t>(b))) << b;
            }
        }
        EXPECT_GE(font.LineHeight(), 18.0f);
        EXPECT_LE(font.LineHeight(), 32.0f);
        // Letters of different shapes have different widths: the glyphs are a real font's.
        EXPECT_GT(font.Advance('W'), font.Advance('i'));
    }
}

TEST_F(DemoBaseData, InGameSkinHasEveryImageAndTheCaret) {
    const char* const kImages[] = {
        "TopLeft",  "TopRight",    "BottomLeft", "BottomRight",   "Top",         "Left",
        "Right",    "Bottom",      "Background", "ShadowTopLeft", "ShadowTop",   "ShadowLeft",
        "BpOk",     "BpOkDown",    "CheckOn",    "CheckOff",      "ArrowLeft",   "ArrowRight",
        "ArrowTop", "ArrowBottom", "EditH1Left", "EditH1Middle",  "EditH1Right", "EditCursor"};
    const std::string folder = "..\\Data\\Base\\Themes\\Ingame\\";
    // The targa form is the one loaded: there must be no "background.bmp".
    EXPECT_FALSE(fs::exists("../Data/Base/Themes/Ingame/background.bmp"));
    // Any tile could serve as the measure; the others must have its size. The caret is exempt
    // below because it has a size of its own.
    const auto tile = PictureFromFile((folder + "TopLeft.tga").c_str());
    ASSERT_TRUE(tile);
    for (const char* name : kImages) {
        const auto picture = PictureFromFile((folder + name + ".tga").c_str());
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->BitsPerPixel(), 32u) << name;
        if (std::strcmp(name, "EditCursor") != 0) {
            EXPECT_EQ(picture->Width(), tile->Width()) << name;
            EXPECT_EQ(picture->Height(), tile->Height()) << name;
        }
    }
    // No colour key (the text begins with "A"), and a hot point inside the caret.
    EXPECT_EQ(ReadBytes("../Data/Base/Themes/Ingame/TRANSP.VNI").substr(0, 1), "A");
    int hotX = -1, hotY = -1;
    ASSERT_EQ(std::sscanf(ReadBytes("../Data/Base/Themes/Ingame/EditCursorHotPoint.TXT").c_str(),
                          "%i%i", &hotX, &hotY),
              2);
    const auto caret = PictureFromFile((folder + "EditCursor.tga").c_str());
    ASSERT_TRUE(caret);
    // The cast turns a negative coordinate into a huge number (-1 becomes 4294967295), so one
    // comparison checks both ends of the range.
    EXPECT_LT(static_cast<uint32_t>(hotX), caret->Width());
    EXPECT_LT(static_cast<uint32_t>(hotY), caret->Height());
}

TEST_F(DemoBaseData, CursorsParticleAndSplash) {
    for (const char* name :
         {"..\\DATA\\Base\\Cursors\\Curseur01.tga", "..\\DATA\\Base\\Cursors\\Curseur02.tga",
          "..\\DATA\\Base\\Cursors\\Curseur03.tga", "..\\DATA\\Base\\Particles\\P1.tga"}) {
        const auto picture = PictureFromFile(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->BitsPerPixel(), 32u);
        // Transparent around the drawing: the corner away from the pointer's tip.
        EXPECT_EQ(picture->GetArgb(picture->Width() - 1, picture->Height() - 1) >> 24, 0u);
    }
    const auto splash = PictureFromFile("..\\Data\\Base\\Splash\\Quenth.jpg");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Width(), 1024u);
    EXPECT_EQ(splash->Height(), 768u);
}

// The same bytes on every run, and the same bytes as the generated tree.
TEST(DemoBaseDeterminism, TwoRunsWriteTheSameFiles) {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "determinism is checked by the plain build; here the build's own run of the "
                    "generator under the sanitizers covers its memory safety";
#endif
    std::vector<fs::path> roots;
    for (int run = 0; run < 2; ++run) {
        // mkdtemp replaces the six X in place and creates the folder, so it needs the string's own
        // writable buffer, and root holds the real path only after the call.
        std::string root = (fs::temp_directory_path() / "demobaseXXXXXX").string();
        ASSERT_NE(::mkdtemp(root.data()), nullptr);
        roots.push_back(root);
        C_DEMO_OUTPUT out(root);
        ASSERT_TRUE(GenerateProgramFiles(out));
        ASSERT_TRUE(GenerateBaseData(out));
    }
    // The setup program writes the options; the generator leaves them alone.
    EXPECT_FALSE(fs::exists(roots[0] / "Program" / "Options.ini"));
    size_t files = 0;
    // The first run's files lead the comparison and are looked up by relative path in the other
    // two trees. A file absent there reads as empty and so differs from one with content. The
    // build's tree may hold more than these files, since the generator has other parts.
    for (const auto& entry : fs::recursive_directory_iterator(roots[0])) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), roots[0]);
        const std::string bytes = ReadBytes(entry.path());
        EXPECT_EQ(bytes, ReadBytes(roots[1] / relative)) << relative;
        EXPECT_EQ(bytes, ReadBytes(kDist / relative)) << relative;
        ++files;
    }
    // Without a lower limit, a generator that wrote nothing would pass, as the loop would have
    // nothing to compare.
    EXPECT_GT(files, 40u);
    for (const fs::path& root : roots) {
        fs::remove_all(root);
    }
}

}  // namespace
