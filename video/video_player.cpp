#include "video/video_player.h"

#include <atomic>
#include <cstdio>

namespace {

// Said once per process, however many players are made.
std::atomic<bool> g_unavailableTold{false};

class C_UNAVAILABLE_VIDEO final : public C_VIDEO_PLAYER {
public:
    bool IsAvailable() const override { return false; }
    bool StartVideo(const C_VIDEO_REQUEST& request) override {
        if (request.path.empty()) {
            return false;
        }
        if (!g_unavailableTold.exchange(true)) {
            std::fputs("VornGame: video playback is not available; videos are skipped\n", stderr);
        }
        return false;
    }
    void UpdateVideos(uint32_t, uint32_t, uint64_t) override {}
    void LeaveLevel() override {}
    void StopAll() override {}
    std::vector<C_VIDEO_ENTRY_STATE> Entries() const override { return {}; }
    bool IsPlaying() const override { return false; }
};

}  // namespace

std::unique_ptr<C_VIDEO_PLAYER> MakeVideoPlayer() {
    return std::make_unique<C_UNAVAILABLE_VIDEO>();
}
