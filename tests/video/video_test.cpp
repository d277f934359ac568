// The video player of a build without a decoder: starts are refused and the game goes on.

#include <gtest/gtest.h>

#include <string>

#include "video/video_player.h"

namespace {

// The search resumes one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
size_t CountLines(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// One test, since the refusal is told once per process.
TEST(UnavailableVideo, RefusesEveryStartTellsItOnceAndKeepsNoEntry) {
    ::testing::internal::CaptureStderr();
    const std::unique_ptr<C_VIDEO_PLAYER> player = MakeVideoPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsAvailable());

    EXPECT_FALSE(player->StartVideo(C_VIDEO_REQUEST{}));
    C_VIDEO_REQUEST windowed{"..\\Data\\Levels\\Level01\\Videos\\Intro.wmv", 0, nullptr, false};
    C_VIDEO_REQUEST fullScreen{"..\\Data\\Levels\\Level01\\Videos\\End.avi", 500, nullptr, true};
    EXPECT_FALSE(player->StartVideo(windowed));
    EXPECT_FALSE(player->StartVideo(fullScreen));
    // A second player in the same process must stay silent too, so the state that limits the
    // message cannot belong to one player.
    const std::unique_ptr<C_VIDEO_PLAYER> second = MakeVideoPlayer();
    EXPECT_FALSE(second->StartVideo(windowed));

    // Runs 125 updates, t = 0 to 1984, over a player that holds nothing but refused starts.
    for (uint32_t t = 0; t < 2000; t += 16) {
        player->UpdateVideos(t, 16, 0);
    }
    player->LeaveLevel();
    player->StopAll();
    EXPECT_TRUE(player->Entries().empty());
    EXPECT_FALSE(player->IsPlaying());

    const std::string told = ::testing::internal::GetCapturedStderr();
    // Four starts were refused above; one line feed and one match together prove that a single
    // line was written for them.
    EXPECT_EQ(CountLines(told, "\n"), 1u) << told;
    EXPECT_EQ(CountLines(told, "not available"), 1u) << told;
}

}  // namespace
