// The video texture (its size, upload and run through the frames) and the player's entries in
// their three places: on a mesh, in the framed window, full screen. Textures are made on a
// recording device, whose texture bytes the tests read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "tests/video/video_test_support.h"
#include "video/video_player.h"
#include "video/video_texture.h"

namespace {

// Pixel (X, Y) of a recorded X8R8G8B8 texture as 0x00RRGGBB.
uint32_t TexturePixel(const C_TEXTURE& texture, uint32_t x, uint32_t y) {
    const std::vector<uint8_t>& bytes = C_RECORDING_DEVICE::Bytes(*texture.DeviceTexture());
    const uint8_t* p = bytes.data() + (size_t{y} * texture.Width() + x) * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

int32_t TextureFrameIndex(const C_TEXTURE& texture) {
    return ReadMarker([&](uint32_t x, uint32_t y) { return TexturePixel(texture, x, y); });
}

// The running game's part, as the player sees it.
class C_TEST_SCREEN final : public C_VIDEO_SCREEN {
public:
    explicit C_TEST_SCREEN(C_RENDER_CONTEXT& context) : m_context(context) {}
    C_RENDER_CONTEXT& RenderContext() override { return m_context; }
    C_GRO3D& OverlayRoot() override { return root; }
    int32_t ScreenHeight() const override { return 768; }
    void OpenVideoWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        window = {left, top, right, bottom};
        windowOpen = true;
    }
    void CloseVideoWindow() override { windowOpen = false; }

    // The picture node under the root (the first when there are several), or null.
    C_GRO3D* Picture() const {
        return root.Children().Count() > 0
                   ? static_cast<C_OBJECT*>(root.Children().At(0))->AsNode()->AsGRO3D()
                   : nullptr;
    }

    C_GRO3D root;
    struct {
        int32_t left, top, right, bottom;
    } window{};
    bool windowOpen = false;

private:
    C_RENDER_CONTEXT& m_context;
};

class VideoPlayerTest : public VideoFilesTest {
protected:
    void SetUp() override {
        VideoFilesTest::SetUp();
        m_view = m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
        ASSERT_NE(m_view, nullptr);
        m_player->SetScreen(&m_screen);
    }
    void TearDown() override {
        m_player->StopAll();
        m_player.reset();
        m_context.DestroyView();
        VideoFilesTest::TearDown();
    }
    // Game time goes on by STEPS frames of 20 ms, the music standing at MUSIC (100-ns units).
    void Run(int steps, uint64_t music = 0) {
        for (int i = 0; i < steps; ++i) {
            m_total += 20;
            m_player->UpdateVideos(m_total, 20, music);
        }
    }
    C_VIDEO_ENTRY_STATE Only() const {
        const std::vector<C_VIDEO_ENTRY_STATE> entries = m_player->Entries();
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? C_VIDEO_ENTRY_STATE{} : entries.front();
    }

    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    C_TEST_SCREEN m_screen{m_context};
    std::unique_ptr<C_VIDEO_PLAYER> m_player = MakeVideoPlayer();
    uint32_t m_total = 1000;
};

TEST(VideoTexture, TheSideIsTheSmallestPowerOfTwoThatHoldsTheFrame) {
    const struct {
        uint32_t width, height, side;
    } cases[] = {{320, 240, 512}, {640, 480, 1024}, {64, 48, 64},
                 {1, 1, 1},       {513, 2, 1024},   {100, 600, 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(C_VIDEO_TEXTURE::SideFor(c.width, c.height), c.side)
            << c.width << "x" << c.height;
    }
}

// The frame goes upright into the corner, the rest stays black, and a frame asked for again is
// neither decoded nor uploaded again.
TEST_F(VideoPlayerTest, AFrameIsUploadedUprightIntoTheCornerOnlyWhenItsIndexChanges) {
    const std::string path = Make("Corner.avi", {E_TEST_VIDEO::kMjpeg, 320, 240, 6, 25});
    std::unique_ptr<C_VIDEO_TEXTURE> video = C_VIDEO_TEXTURE::Open(m_context, path);
    ASSERT_NE(video, nullptr);
    const C_TEXTURE& texture = *video->Texture();
    EXPECT_EQ(video->Side(), 512u);
    EXPECT_EQ(texture.Width(), 512u);
    EXPECT_EQ(texture.Height(), 512u);
    EXPECT_FLOAT_EQ(video->SecondsPerFrame(), 0.04f);
    EXPECT_EQ(video->ShownFrame(), -1);

    video->ShowFrame(5);
    EXPECT_EQ(video->ShownFrame(), 5);
    EXPECT_EQ(TextureFrameIndex(texture), 5);
    EXPECT_TRUE(NearColour(TexturePixel(texture, 160, 200), FrameColour(5)));
    EXPECT_TRUE(NearColour(TexturePixel(texture, 319, 239), FrameColour(5)));
    EXPECT_EQ(TexturePixel(texture, 320, 100), 0u);
    EXPECT_EQ(TexturePixel(texture, 100, 240), 0u);
    EXPECT_EQ(TexturePixel(texture, 511, 511), 0u);

    // A mark in the texture stays while the same frame is shown, and goes with the next one.
    C_DEVICE_TEXTURE& device = *video->Texture()->DeviceTexture();
    uint32_t pitch = 0;
    device.LockRect(&pitch)[size_t{100} * pitch + 400] = 0x77;
    device.UnlockRect();
    video->ShowFrame(5);
    EXPECT_EQ(TexturePixel(texture, 100, 100) & 0xFF, 0x77u);
    video->ShowFrame(2);
    EXPECT_EQ(TextureFrameIndex(texture), 2);
    EXPECT_TRUE(NearColour(TexturePixel(texture, 100, 100), FrameColour(2)));
    // No such frame: the picture stays.
    video->ShowFrame(9);
    EXPECT_EQ(video->ShownFrame(), 2);
    EXPECT_EQ(TextureFrameIndex(texture), 2);
}

// 100 frames of 40 ms: the run ends when the time reaches the start of frame 99, leaving the
// picture of the frame before.
TEST_F(VideoPlayerTest, ARunEndsAtTheStartOfTheLastFrame) {
    const std::string path = Make("Hundred.avi", {E_TEST_VIDEO::kMjpeg, 64, 48, 100, 25});
    std::unique_ptr<C_VIDEO_TEXTURE> video = C_VIDEO_TEXTURE::Open(m_context, path);
    ASSERT_NE(video, nullptr);
    EXPECT_FLOAT_EQ(video->DurationSeconds(), 3.96f);
    const struct {
        double t;
        int32_t frame;
        bool ended;
    } steps[] = {{0.0, 0, false},  {0.039, 0, false}, {0.04, 1, false}, {1.0, 25, false},
                 {0.5, 12, false}, {3.95, 98, false}, {3.96, 98, true}, {1.0, 98, true}};
    for (const auto& step : steps) {
        video->PlayAt(step.t);
        EXPECT_EQ(video->ShownFrame(), step.frame) << step.t;
        EXPECT_EQ(video->Ended(), step.ended) << step.t;
    }
    EXPECT_EQ(TextureFrameIndex(*video->Texture()), 98);

    // The game clock counts from its first reading; going back adds nothing.
    const struct {
        uint32_t total;
        double seconds;
    } clock[] = {{5000, 0.0}, {5020, 0.02}, {6000, 1.0}, {100, 1.0}, {140, 1.04}};
    for (const auto& reading : clock) {
        EXPECT_DOUBLE_EQ(video->ClockSeconds(reading.total), reading.seconds) << reading.total;
    }
}

// A 320 x 240 video in the window at the lower left of a 768-pixel-high screen, timed by the
// game clock from its first update, taken down when it ends.
TEST_F(VideoPlayerTest, AFramedVideoPlaysInTheWindowAtTheLowerLeftByTheClock) {
    const std::string path = Make("Framed.avi", {E_TEST_VIDEO::kMjpeg, 320, 240, 30, 25});
    ASSERT_TRUE(m_player->StartVideo({path, 0, nullptr, false}));
    ASSERT_TRUE(m_screen.windowOpen);
    EXPECT_EQ(m_screen.window.left, 32);
    EXPECT_EQ(m_screen.window.top, 160);
    EXPECT_EQ(m_screen.window.right, 608);
    EXPECT_EQ(m_screen.window.bottom, 736);
    C_GRO3D* picture = m_screen.Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->LocalMatrix().Translation(), (C_VECTOR3{64, 192, 0}));
    auto* quad = dynamic_cast<C_QUAD_MESH*>(picture->Mesh());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Width(), 512u);
    EXPECT_EQ(quad->Height(), 512u);
    EXPECT_EQ(quad->CoordinateSet(), 0);
    ASSERT_NE(quad->Texture(0), nullptr);
    EXPECT_TRUE(m_player->IsPlaying());

    Run(1);
    EXPECT_EQ(Only().frame, 0);
    Run(25);  // 0.5 s after the first update
    EXPECT_EQ(Only().frame, 12);
    EXPECT_EQ(TextureFrameIndex(*quad->Texture(0)), 12);
    EXPECT_TRUE(Only().opened);
    EXPECT_FALSE(Only().fullScreen);

    Run(40);  // past 1.16 s, the start of the last frame
    EXPECT_TRUE(m_player->Entries().empty());
    EXPECT_FALSE(m_screen.windowOpen);
    EXPECT_EQ(m_screen.root.Children().Count(), 0);
    EXPECT_FALSE(m_player->IsPlaying());
}

// Full screen: centred, and timed by the music position alone.
TEST_F(VideoPlayerTest, AFullScreenVideoIsCentredAndFollowsTheMusicOnly) {
    const std::string path = Make("Full.wmv", {E_TEST_VIDEO::kWmv, 640, 480, 20, 25});
    ASSERT_TRUE(m_player->StartVideo({path, 0, nullptr, true}));
    EXPECT_FALSE(m_screen.windowOpen);
    C_GRO3D* picture = m_screen.Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->LocalMatrix().Translation(), (C_VECTOR3{192, 144, 0}));
    EXPECT_EQ(dynamic_cast<C_QUAD_MESH*>(picture->Mesh())->Width(), 1024u);
    EXPECT_TRUE(Only().fullScreen);

    // No music: the picture does not move, however long the game runs.
    Run(50, 0);
    EXPECT_EQ(Only().frame, -1);
    const struct {
        uint64_t music;
        int32_t frame;
    } positions[] = {{1, 0}, {2'000'000, 5}, {1'000'000, 2}, {2'000'000, 5}};
    for (const auto& at : positions) {
        Run(1, at.music);
        EXPECT_EQ(Only().frame, at.frame) << at.music;
    }
    Run(1, 8'000'000);  // the video lasts 0.8 s
    EXPECT_TRUE(m_player->Entries().empty());
    EXPECT_EQ(m_screen.root.Children().Count(), 0);
}

// On a mesh the video takes the place of the mesh's texture and gives it back; leaving the
// level stops the videos on its meshes, waiting or playing, and keeps the others.
TEST_F(VideoPlayerTest, AVideoOnAMeshKeepsItsTextureAndLeavesWithTheLevel) {
    const std::string path = Make("Mesh.avi", {E_TEST_VIDEO::kMjpeg, 64, 64, 10, 25});
    const std::string framed = Make("Other.avi", {E_TEST_VIDEO::kMjpeg, 64, 48, 50, 25});
    TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
    TM_REF<C_TEXTURE> own = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 4, 4, nullptr, C_TEXTURE::FormatX8R8G8B8));
    mesh->SetTexture(0, own.Get());
    TM_REF<C_MESH> bare = TM_REF<C_MESH>::Adopt(C_MESH::New());

    ASSERT_TRUE(m_player->StartVideo({path, 0, mesh.Get(), false}));
    EXPECT_NE(mesh->Texture(0), own.Get());
    ASSERT_NE(mesh->Texture(0), nullptr);
    EXPECT_EQ(mesh->Texture(0)->Width(), 64u);
    EXPECT_EQ(m_screen.root.Children().Count(), 0);
    EXPECT_FALSE(m_screen.windowOpen);
    EXPECT_TRUE(Only().onMesh);
    Run(3);  // 40 ms after the first update
    EXPECT_EQ(TextureFrameIndex(*mesh->Texture(0)), 1);
    Run(30);
    EXPECT_TRUE(m_player->Entries().empty());
    EXPECT_EQ(mesh->Texture(0), own.Get());

    // A mesh without a texture has none again when its video is replaced; a waiting entry on
    // a mesh goes with the level too.
    ASSERT_TRUE(m_player->StartVideo({path, 0, bare.Get(), false}));
    ASSERT_NE(bare->Texture(0), nullptr);
    ASSERT_TRUE(m_player->StartVideo({path, 400, mesh.Get(), false}));
    EXPECT_EQ(bare->Texture(0), nullptr);
    ASSERT_TRUE(m_player->StartVideo({framed, 0, nullptr, false}));
    ASSERT_TRUE(m_player->StartVideo({path, 0, bare.Get(), false}));
    ASSERT_EQ(m_player->Entries().size(), 3u);
    ASSERT_NE(bare->Texture(0), nullptr);
    m_player->LeaveLevel();
    EXPECT_EQ(bare->Texture(0), nullptr);
    EXPECT_EQ(mesh->Texture(0), own.Get());
    const std::vector<C_VIDEO_ENTRY_STATE> left = m_player->Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, framed);
    EXPECT_TRUE(m_screen.windowOpen);
}

// A request replaces the first entry when that one plays, at once or after its own delay; a
// first entry still waiting runs on beside it.
TEST_F(VideoPlayerTest, ASecondRequestReplacesTheVideoThatPlays) {
    const std::string first = Make("First.avi", {E_TEST_VIDEO::kMjpeg, 64, 48, 50, 25});
    const std::string second = Make("Second.avi", {E_TEST_VIDEO::kMjpeg, 64, 48, 50, 25});
    ASSERT_TRUE(m_player->StartVideo({first, 0, nullptr, false}));
    Run(5);
    ASSERT_TRUE(m_player->StartVideo({second, 0, nullptr, true}));
    EXPECT_EQ(Only().path, second);
    EXPECT_FALSE(m_screen.windowOpen);
    EXPECT_EQ(m_screen.root.Children().Count(), 1);

    ASSERT_TRUE(m_player->StartVideo({first, 300, nullptr, false}));
    C_VIDEO_ENTRY_STATE waiting = Only();
    EXPECT_EQ(waiting.path, first);
    EXPECT_FALSE(waiting.started);
    EXPECT_EQ(waiting.remainingDelay, 300u);
    EXPECT_EQ(m_screen.root.Children().Count(), 0);
    Run(10);
    EXPECT_EQ(Only().remainingDelay, 100u);
    EXPECT_FALSE(m_screen.windowOpen);
    Run(5);
    EXPECT_TRUE(Only().started);
    EXPECT_TRUE(Only().opened);
    EXPECT_TRUE(m_screen.windowOpen);

    // A first entry that waits is not replaced.
    m_player->StopAll();
    ASSERT_TRUE(m_player->StartVideo({first, 1000, nullptr, false}));
    ASSERT_TRUE(m_player->StartVideo({second, 0, nullptr, false}));
    EXPECT_EQ(m_player->Entries().size(), 2u);
    EXPECT_EQ(m_player->Entries()[0].path, first);
}

// A video that cannot be opened is told once and dropped at the next update; the game goes on.
TEST_F(VideoPlayerTest, AVideoThatCannotBeOpenedIsSkippedWithOneLine) {
    WriteBytes(Path("Broken.wmv"), "not a video");
    const struct {
        const char* name;
        uint32_t delay;
    } cases[] = {{"Missing.avi", 0}, {"Broken.wmv", 0}, {"Missing.avi", 100}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(m_player->StartVideo({Path(c.name), c.delay, nullptr, false})) << c.name;
        EXPECT_EQ(m_player->Entries().size(), 1u);
        Run(10);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(m_player->Entries().empty()) << c.name;
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find(c.name), std::string::npos) << told;
        EXPECT_FALSE(m_screen.windowOpen);
    }
    EXPECT_FALSE(m_player->StartVideo({"", 0, nullptr, false}));
    m_player->SetScreen(nullptr);
    EXPECT_FALSE(m_player->StartVideo({Path("Missing.avi"), 0, nullptr, false}));
    EXPECT_TRUE(m_player->Entries().empty());
}

}  // namespace
