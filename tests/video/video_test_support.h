#pragma once
// What the video tests share: a folder of their own for the files they make, and readers of
// the frames the source gives (bottom-up BGR rows).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/path_resolver.h"
#include "tests/video/video_files.h"

// Pixel (X, Y_FROM_TOP) of bottom-up BGR ROWS as 0x00RRGGBB.
inline uint32_t BottomUpPixel(const uint8_t* rows, uint32_t width, uint32_t height, uint32_t x,
                              uint32_t yFromTop) {
    const uint8_t* p = rows + (size_t{height - 1 - yFromTop} * width + x) * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Each channel within TOLERANCE: the encoders are lossy.
inline bool NearColour(uint32_t a, uint32_t b, int tolerance = 40) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

// The index a test frame carries along its top, read from PIXEL(x, y) of a picture.
template <class F>
int32_t ReadMarker(F&& pixel) {
    int32_t index = 0;
    for (uint32_t block = 0; block < 8; ++block) {
        const uint32_t rgb = pixel(block * kTestBlock + kTestBlock / 2, kTestBlock / 2);
        index = index * 2 + (((rgb >> 8) & 0xFF) > 128 ? 1 : 0);
    }
    return index;
}

inline int32_t ReadFrameIndex(const uint8_t* rows, uint32_t width, uint32_t height) {
    return ReadMarker(
        [&](uint32_t x, uint32_t y) { return BottomUpPixel(rows, width, height, x, y); });
}

class VideoFilesTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(testing::TempDir()) / "vorn_video" /
                (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        platform::ForgetResolvedFolders();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The video of SHAPE as the file NAME of the test's folder.
    std::string Make(const std::string& name, const C_TEST_VIDEO_SHAPE& shape) const {
        const std::string path = Path(name);
        EXPECT_TRUE(WriteTestVideo(path, shape)) << name;
        platform::ForgetResolvedFolders();
        return path;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        platform::ForgetResolvedFolders();
    }

    std::filesystem::path m_dir;
};
