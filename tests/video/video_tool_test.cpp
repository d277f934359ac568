// vorntool video-info and video-frame, run in-process on files the tests make.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "tests/tools/tool_command_runner.h"
#include "tests/video/video_test_support.h"

// Declared before the unnamed namespace, because inside it they would name separate objects with
// internal linkage and not the commands defined elsewhere.
extern const C_TOOL_COMMAND kVideoInfoCommand;
extern const C_TOOL_COMMAND kVideoFrameCommand;

namespace {

TEST_F(VideoFilesTest, VideoInfoPrintsWhatEachDecoderMeasures) {
    // The two decoders measure length differently. At 40 ms a frame, the wmv one counts all 30
    // frames, 30 * 40 = 1200, while the other ends at the start of its last frame, 99 * 40 = 3960.
    // The upper-case extension must still lead to the wmv decoder.
    const struct {
        const char* name;
        C_TEST_VIDEO_SHAPE shape;
        const char* json;
    } cases[] = {
        {"Intro.WMV",
         {E_TEST_VIDEO::kWmv, 160, 120, 30, 25},
         R"({"decoder":"wmv","frames":30,"width":160,"height":120,"durationMs":1200})"},
        {"Intro.avi",
         {E_TEST_VIDEO::kAvi, 64, 48, 100, 25},
         R"({"decoder":"other","frames":100,"width":64,"height":48,"durationMs":3960})"},
    };
    for (const auto& c : cases) {
        const C_TOOL_RUN run = RunToolCommand(kVideoInfoCommand, {Make(c.name, c.shape)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.json) + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(VideoFilesTest, VideoFrameWritesTheFrameUpright) {
    for (const char* name : {"Frames.wmv", "Frames.avi"}) {
        SCOPED_TRACE(name);
        // "Frames." takes indexes 0 to 6, so index 7 is the first letter of the extension.
        const E_TEST_VIDEO kind = name[7] == 'w' ? E_TEST_VIDEO::kWmv : E_TEST_VIDEO::kAvi;
        const std::string video = Make(name, {kind, 96, 64, 20, 25});
        // Asking for the later frame first shows that the result does not depend on rising order.
        // As eight marker bits they are 00001101 and 00000100, which read differently when
        // mirrored.
        for (const int frame : {13, 4}) {
            const std::string out = Path("frame" + std::to_string(frame) + ".png");
            const C_TOOL_RUN run =
                RunToolCommand(kVideoFrameCommand, {video, std::to_string(frame), out});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::unique_ptr<C_PICTURE> picture = PictureFromFile(out.c_str());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->Width(), 96u);
            EXPECT_EQ(picture->Height(), 64u);
            // The marker runs along the top edge, so a picture written upside down would be
            // sampled at the wrong edge. The mask drops alpha, which the marker and the colour
            // check do not use.
            EXPECT_EQ(ReadMarker([&](uint32_t x, uint32_t y) {
                          return picture->GetArgb(x, y) & 0xFFFFFFu;
                      }),
                      frame);
            EXPECT_TRUE(NearColour(picture->GetArgb(48, 50) & 0xFFFFFFu, FrameColour(frame)));
        }
    }
}

// Missing, garbled, cut short or asked for a frame it lacks: one line, exit 1, no output.
TEST_F(VideoFilesTest, BrokenVideosAreRefusedInOneLineWithoutOutput) {
    const std::string whole = ReadBytes(Make("Whole.avi", {E_TEST_VIDEO::kAvi, 64, 48, 25, 25}));
    const std::string wmv = ReadBytes(Make("Whole.wmv", {E_TEST_VIDEO::kWmv, 64, 48, 25, 25}));
    // Only the tail is removed, so the start still identifies the format and the tool has to
    // notice the missing data itself, not answer that it is no video.
    WriteBytes(Path("Cut.avi"), whole.substr(0, whole.size() / 2));
    WriteBytes(Path("Cut.wmv"), wmv.substr(0, wmv.size() * 2 / 3));
    WriteBytes(Path("Garbage.avi"), std::string(3000, '\x5a'));
    const std::string out = Path("out.png");
    const struct {
        const char* file;
        const char* told;
    } files[] = {
        {"Missing.avi", "cannot be read"},
        {"Garbage.avi", "not a video the game plays"},
        {"Cut.avi", "cut short"},
        {"Cut.wmv", "cut short"},
    };
    // Each run is kept beside the text its error must contain: four files through two commands,
    // plus the frame out of range, make nine runs.
    std::vector<std::pair<C_TOOL_RUN, const char*>> runs;
    for (const auto& f : files) {
        runs.emplace_back(RunToolCommand(kVideoInfoCommand, {Path(f.file)}), f.told);
        runs.emplace_back(RunToolCommand(kVideoFrameCommand, {Path(f.file), "0", out}), f.told);
    }
    // Frames count from 0, so 24 is the last of 25 and 25 is the first number to be refused.
    runs.emplace_back(RunToolCommand(kVideoFrameCommand, {Path("Whole.avi"), "25", out}),
                      "has 25 frames, no frame 25");
    for (const auto& [run, told] : runs) {
        EXPECT_EQ(run.status, 1) << told;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
        // All runs have finished by now and share one output path, so a picture written by any of
        // them fails this check in every round.
        EXPECT_FALSE(std::filesystem::exists(out)) << told;
    }
    // A frame that is not a number is a usage error, status 2, kept apart from the status 1 of a
    // video that fails.
    const C_TOOL_RUN usage = RunToolCommand(kVideoFrameCommand, {Path("Whole.avi"), "x", "o.png"});
    EXPECT_EQ(usage.status, 2);
}

}  // namespace
