// vorntool video-info FILE and video-frame FILE N OUT.png: a level's video as the game's
// player measures and decodes it.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/png_writer.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"
#include "video/video_source.h"

namespace {

// The video of PATH, decoded through to its end; null (with the one line printed and the
// status 1 in STATUS) when it cannot be opened or is not whole.
std::unique_ptr<C_VIDEO_SOURCE> OpenWholeVideo(const char* path, int& status) {
    std::string bytes;
    if (!ReadInputFile(path, bytes)) {
        status = ToolFail("%s: cannot be read", path);
        return nullptr;
    }
    std::string error;
    // PATH goes along with the bytes because the decoder is picked by the file's name.
    std::unique_ptr<C_VIDEO_SOURCE> source = C_VIDEO_SOURCE::FromMemory(path, bytes, &error);
    if (!source) {
        status = ToolFail("%s: not a video the game plays: %s", path, error.c_str());
        return nullptr;
    }
    // Checked before a caller sees the source, so a damaged file ends the command before it prints
    // or writes a result.
    if (!source->CheckWhole()) {
        status = ToolFail("%s: the video is cut short or damaged", path);
        return nullptr;
    }
    return source;
}

int RunVideoInfo(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("video-info", "expects one file");
    }
    int status = 0;
    const std::unique_ptr<C_VIDEO_SOURCE> source = OpenWholeVideo(argv[1], status);
    if (!source) {
        return status;
    }
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("decoder");
    json.String(VideoDecoderName(source->Decoder()));
    json.Key("frames");
    json.Int(source->FrameCount());
    json.Key("width");
    json.Int(source->Width());
    json.Key("height");
    json.Int(source->Height());
    json.Key("durationMs");
    json.Int(source->DurationMs());
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// Tests run from cheap to costly: the arguments, then the whole video, then the index against the
// frame count, which is known only once the source is open. OUT is written last, so an earlier
// failure leaves it untouched.
int RunVideoFrame(int argc, char** argv) {
    if (argc != 4) {
        return ToolUsage("video-frame", "expects a file, a frame index and an output file");
    }
    char* end = nullptr;
    const long index = std::strtol(argv[2], &end, 10);
    // Refuses a text with no digits ("abc"), one with a tail ("12x"), a negative number and
    // whatever does not fit the int32_t that GetFrame takes. Where long has 64 bits, an
    // overflowing number is clamped to LONG_MAX and fails the last test.
    if (end == argv[2] || *end != '\0' || index < 0 || index > INT32_MAX) {
        return ToolUsage("video-frame", "the frame index is a number from 0");
    }
    int status = 0;
    const std::unique_ptr<C_VIDEO_SOURCE> source = OpenWholeVideo(argv[1], status);
    if (!source) {
        return status;
    }
    // The index is known to be 0 or more here, so the cast keeps its value; of 100 frames, 99 is
    // the last accepted.
    if (static_cast<uint32_t>(index) >= source->FrameCount()) {
        return ToolFail("%s: has %u frames, no frame %ld", argv[1], source->FrameCount(), index);
    }
    // Null rows leave the picture null as well, so the one test below covers a failed decode and a
    // failed creation.
    const uint8_t* rows = source->GetFrame(static_cast<int32_t>(index));
    std::unique_ptr<C_PICTURE> picture =
        rows ? C_PICTURE::Create(source->Width(), source->Height(), E_PICTURE_LAYOUT::Bgr)
             : nullptr;
    if (!picture) {
        return ToolFail("%s: frame %ld cannot be decoded", argv[1], index);
    }
    // The source's rows run from the bottom of the picture up.
    const size_t row = size_t{source->Width()} * 3;
    // For 480 such rows, y 0 copies from offset 479 * 1920 = 919680 and y 479 from offset 0. A
    // height of 0 skips the loop, so the subtraction cannot wrap.
    for (uint32_t y = 0; y < source->Height(); ++y) {
        std::copy_n(rows + (source->Height() - 1 - y) * row, row, picture->Row(y));
    }
    std::vector<uint8_t> png;
    if (!EncodePicturePng(*picture, png)) {
        return ToolFail("%s: frame %ld cannot be encoded as PNG", argv[1], index);
    }
    if (!WriteOutputFile(argv[3],
                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        return ToolFail("%s: cannot be written", argv[3]);
    }
    return 0;
}

}  // namespace

extern const C_TOOL_COMMAND kVideoInfoCommand = {
    "video-info",
    "print a video's decoder, frame count, size and duration as the game measures them",
    "usage: vorntool video-info FILE\n"
    "\n"
    "Opens FILE as the game's video player does: a name ending in .wmv (any case) goes\n"
    "through the Windows Media decoder, which counts the header's duration over the interval\n"
    "between the first two frames; any other name through the other decoder, which counts the\n"
    "samples and ends the duration where the last frame starts. Every frame is decoded once.\n"
    "Prints "
    "{\"decoder\":\"wmv\"|\"other\",\"frames\":N,\"width\":W,\"height\":H,\"durationMs\":D}.\n"
    "A file that is missing, not a video, cut short or damaged is exit 1 with one line.\n",
    RunVideoInfo,
};

// Runs without RunReportingWarnings, unlike zones, so --strict is not taken out: after the output
// file it makes argc 5 and gives the usage error.
extern const C_TOOL_COMMAND kVideoFrameCommand = {
    "video-frame",
    "write one frame of a video as a PNG",
    "usage: vorntool video-frame FILE N OUT.png\n"
    "\n"
    "Decodes frame N (from 0) of FILE as the game's video player does (see video-info) and\n"
    "writes it upright as an RGB PNG of the video's size. A file that is missing, not a video,\n"
    "cut short or damaged, or an N past the last frame, is exit 1 with one line and no output\n"
    "file.\n",
    RunVideoFrame,
};
