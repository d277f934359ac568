// C_VIDEO_SOURCE on small files made by FFmpeg's encoders: both decoders, what they measure,
// the frames they give and the files they refuse.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/video/video_test_support.h"
#include "video/video_source.h"

namespace {

TEST(VideoDecoder, IsChosenByTheTextAfterTheLastDot) {
    const struct {
        const char* name;
        bool known;
        E_VIDEO_DECODER decoder;
    } cases[] = {
        {"Intro.wmv", true, E_VIDEO_DECODER::kWmv},
        {"..\\Data\\Levels\\Level01\\Videos\\INTRO.WmV", true, E_VIDEO_DECODER::kWmv},
        {"Clip.avi", true, E_VIDEO_DECODER::kOther},
        {"Clip.mpg", true, E_VIDEO_DECODER::kOther},
        {"Clip.wmv.avi", true, E_VIDEO_DECODER::kOther},
        {"..\\Data\\Videos\\Clip", true, E_VIDEO_DECODER::kOther},
        {"Clip", false, E_VIDEO_DECODER::kOther},
    };
    for (const auto& c : cases) {
        E_VIDEO_DECODER decoder = E_VIDEO_DECODER::kOther;
        EXPECT_EQ(VideoDecoderFor(c.name, &decoder), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(decoder, c.decoder) << c.name;
        }
    }
}

// What each decoder measures of its file, and frames read forward, again, and back.
TEST_F(VideoFilesTest, BothDecodersMeasureTheirFilesAndGiveEachFrameUpright) {
    const struct {
        const char* name;
        C_TEST_VIDEO_SHAPE shape;
        E_VIDEO_DECODER decoder;
        uint32_t frames;
        uint32_t durationMs;
        float frameMs;
    } cases[] = {
        // WMV: the header's duration over the first interval; the duration is the header's.
        {"Clip.wmv", {E_TEST_VIDEO::kWmv, 64, 48, 25, 25}, E_VIDEO_DECODER::kWmv, 25, 1000, 40.0f},
        {"Clip10.WMV",
         {E_TEST_VIDEO::kWmv, 96, 64, 12, 10},
         E_VIDEO_DECODER::kWmv,
         12,
         1200,
         100.0f},
        // Other: the samples' count and times; the duration ends where the last frame starts.
        {"Clip.avi",
         {E_TEST_VIDEO::kAvi, 64, 48, 100, 25},
         E_VIDEO_DECODER::kOther,
         100,
         3960,
         40.0f},
        {"Motion.avi",
         {E_TEST_VIDEO::kMjpeg, 80, 32, 7, 20},
         E_VIDEO_DECODER::kOther,
         7,
         300,
         50.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.name, c.shape);
        std::string error;
        std::unique_ptr<C_VIDEO_SOURCE> source = C_VIDEO_SOURCE::Open(path, &error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Decoder(), c.decoder);
        EXPECT_EQ(source->Width(), c.shape.width);
        EXPECT_EQ(source->Height(), c.shape.height);
        EXPECT_EQ(source->FrameCount(), c.frames);
        EXPECT_EQ(source->DurationMs(), c.durationMs);
        EXPECT_FLOAT_EQ(source->FrameDurationMs(), c.frameMs);
        EXPECT_EQ(source->CurrentIndex(), -1);
        const int32_t last = static_cast<int32_t>(c.frames) - 1;
        for (const int32_t index : {0, 1, 5, 5, last, 2, 0}) {
            const uint8_t* rows = source->GetFrame(index);
            ASSERT_NE(rows, nullptr) << index;
            EXPECT_EQ(source->CurrentIndex(), index);
            EXPECT_EQ(ReadFrameIndex(rows, c.shape.width, c.shape.height), index);
            EXPECT_TRUE(NearColour(
                BottomUpPixel(rows, c.shape.width, c.shape.height, 4, c.shape.height - 2),
                FrameColour(static_cast<uint32_t>(index))))
                << index;
        }
        EXPECT_EQ(source->GetFrame(static_cast<int32_t>(c.frames)), nullptr);
        EXPECT_EQ(source->GetFrame(-1), nullptr);
        EXPECT_TRUE(source->CheckWhole());
        // After the check, playing starts from the start again.
        ASSERT_NE(source->GetFrame(3), nullptr);
        EXPECT_EQ(ReadFrameIndex(source->GetFrame(3), c.shape.width, c.shape.height), 3);
    }
}

TEST_F(VideoFilesTest, FilesThatAreNotVideosOrAreCutShortAreRefused) {
    const std::string wmv = Make("Whole.wmv", {E_TEST_VIDEO::kWmv, 64, 48, 25, 25});
    const std::string avi = Make("Whole.avi", {E_TEST_VIDEO::kAvi, 64, 48, 25, 25});
    const std::string wmvBytes = ReadBytes(wmv);
    const std::string aviBytes = ReadBytes(avi);
    WriteBytes(Path("Garbage.avi"), std::string(4096, 'x'));
    WriteBytes(Path("Garbage.wmv"), "RIFF" + std::string(4000, '\0'));
    WriteBytes(Path("Empty.wmv"), "");
    // An AVI under a WMV's name is not a Windows Media file.
    WriteBytes(Path("Avi.wmv"), aviBytes);
    const char* cannotOpen[] = {"Missing.avi", "Garbage.avi", "Garbage.wmv", "Empty.wmv",
                                "Avi.wmv"};
    for (const char* name : cannotOpen) {
        std::string error;
        EXPECT_EQ(C_VIDEO_SOURCE::Open(Path(name), &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    std::string error;
    EXPECT_EQ(C_VIDEO_SOURCE::Open(Path("NoDot"), &error), nullptr);
    EXPECT_EQ(error, "the file name has no extension");

    // Cut short: either refused at once or found out by the whole check, never a crash.
    for (const auto& [name, bytes] : {std::pair{"Cut.wmv", wmvBytes}, {"Cut.avi", aviBytes}}) {
        for (const double part : {0.2, 0.5, 0.8}) {
            const std::string cut = bytes.substr(0, static_cast<size_t>(bytes.size() * part));
            std::unique_ptr<C_VIDEO_SOURCE> source = C_VIDEO_SOURCE::FromMemory(name, cut);
            if (source != nullptr) {
                EXPECT_FALSE(source->CheckWhole()) << name << " " << part;
                for (int32_t i = 0; i < static_cast<int32_t>(source->FrameCount()); ++i) {
                    source->GetFrame(i);
                }
            }
        }
    }
}

}  // namespace
