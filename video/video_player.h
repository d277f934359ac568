#pragma once
// C_VIDEO_PLAYER: the videos the running game shows (on a mesh of the level, in a framed HUD
// window or full screen), started by actions and driven once per frame. The running game's host
// owns one for the run and hands it to the game; its list of entries goes on across level
// changes, except the entries on a level's meshes, which go with the level.
//
// MakeVideoPlayer is the one place that chooses the player: the decoder back end when the build
// has one, else one that refuses every start. No decoder back end exists yet, so the game goes
// on without the video, and the first refusal of the process says so once on stderr.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "video/video_request.h"

// One entry of the running list, for state dumps.
struct C_VIDEO_ENTRY_STATE {
    std::string path;
    // Still waiting: the ms left before it starts.
    uint32_t remainingDelay = 0;
    bool started = false;
    // Its file was opened and its frames are shown.
    bool opened = false;
    bool onMesh = false;
    bool fullScreen = false;
};

class C_VIDEO_PLAYER {
public:
    virtual ~C_VIDEO_PLAYER() = default;

    // Whether this player can show videos at all.
    virtual bool IsAvailable() const = 0;
    // Queues REQUEST: it replaces the first entry when that one plays, and starts after the
    // request's delay. False when the request is refused (an empty path, or no video
    // playback); nothing changes then.
    virtual bool StartVideo(const C_VIDEO_REQUEST& request) = 0;
    // Once per frame: the game clock's total and delta (ms), and the music position (100-ns
    // units), the time source of full-screen videos.
    virtual void UpdateVideos(uint32_t total, uint32_t delta, uint64_t musicPosition) = 0;
    // Stops the entries shown on a mesh of the level being left: the mesh goes with the level.
    virtual void LeaveLevel() = 0;
    // Stops and removes every entry.
    virtual void StopAll() = 0;

    virtual std::vector<C_VIDEO_ENTRY_STATE> Entries() const = 0;
    // Whether any entry is opened and playing.
    virtual bool IsPlaying() const = 0;
};

std::unique_ptr<C_VIDEO_PLAYER> MakeVideoPlayer();
