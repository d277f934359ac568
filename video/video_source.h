#pragma once
// C_VIDEO_SOURCE: one opened video file, its frames decoded by FFmpeg one after another. Two
// decoders stand behind it, chosen by the file name's extension: "wmv" files (ASF) are measured
// by their header's duration over the interval between their first two frames, every other file
// by the times of its samples. Frames come as 24-bit rows of blue, green, red, packed back to
// back, the lowest row of the picture first, as the video texture uploads them.
//
// The source reads from its own copy of the file's bytes, so a file on disk and bytes in memory
// (tests, the fuzzer) take the same way; a demuxer never opens another file or a network address
// named inside the data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class E_VIDEO_DECODER : uint8_t { kWmv, kOther };

// The decoder for NAME (a file name or path): kWmv for an extension "wmv" in any case, kOther
// for any other extension; false when the name has no "." at all.
bool VideoDecoderFor(std::string_view name, E_VIDEO_DECODER* decoder);
const char* VideoDecoderName(E_VIDEO_DECODER decoder);

class C_VIDEO_SOURCE {
public:
    // Frames wider or higher than this are refused at open (the texture would be too large).
    static constexpr uint32_t kMaxSide = 2048;

    // The video of the game path PATH, or null (with the reason in *ERROR when given): no "."
    // in the name, a file that cannot be read, no video stream, no decoder, or (WMV) fewer than
    // two frames or a zero interval between them.
    static std::unique_ptr<C_VIDEO_SOURCE> Open(const std::string& path,
                                                std::string* error = nullptr);
    // The same from BYTES; NAME chooses the decoder.
    static std::unique_ptr<C_VIDEO_SOURCE> FromMemory(std::string_view name, std::string bytes,
                                                      std::string* error = nullptr);
    ~C_VIDEO_SOURCE();
    C_VIDEO_SOURCE(const C_VIDEO_SOURCE&) = delete;
    C_VIDEO_SOURCE& operator=(const C_VIDEO_SOURCE&) = delete;

    E_VIDEO_DECODER Decoder() const { return m_decoder; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t FrameCount() const { return m_frameCount; }
    // WMV: the header's duration; other: the start of the last frame.
    uint32_t DurationMs() const { return m_durationMs; }
    // WMV: the interval between the first two frames; other: the end of the last frame over
    // the frame count.
    float FrameDurationMs() const { return m_frameDurationMs; }

    // The pixels of frame INDEX (Width() x 3 bytes a row, Height() rows, bottom row first),
    // valid until the next call; null when INDEX is outside the video or its frame cannot be
    // decoded. Frames are decoded forward from the last one; an earlier index reads again from
    // the start.
    const uint8_t* GetFrame(int32_t index);
    // The index of the frame GetFrame gave last, -1 before the first.
    int32_t CurrentIndex() const { return m_cachedIndex; }

    // Decodes every frame from the start: false when there are none, fewer decode than
    // FrameCount says, fewer are there than the container declares, or a packet is damaged (a
    // file cut short or garbled). For tools; the game plays what
    // there is.
    bool CheckWhole();

private:
    class C_DECODER;
    C_VIDEO_SOURCE(E_VIDEO_DECODER decoder, std::unique_ptr<C_DECODER> stream);
    bool MeasureWmv(std::string* error);
    bool MeasureOther(std::string* error);
    // Decodes forward until the decoder stands on frame INDEX; false when it ends first.
    bool DecodeTo(int32_t index);

    E_VIDEO_DECODER m_decoder;
    std::unique_ptr<C_DECODER> m_stream;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_durationMs = 0;
    float m_frameDurationMs = 0.0f;
    // The frame the decoder stands on (-1 before the first), and what GetFrame gave last.
    int32_t m_decodedIndex = -1;
    int32_t m_cachedIndex = -1;
    const uint8_t* m_cached = nullptr;
    std::vector<uint8_t> m_pixels;
};
