#pragma once
// C_VIDEO_PLAYER: the videos the running game shows (on a mesh of the level, in a framed HUD
// window or full screen), started by actions and driven once per frame. The running game's host
// owns one for the run and hands it to the game; its list of entries goes on across level
// changes, except the entries on a level's meshes, which go with the level.
//
// Videos are decoded by FFmpeg (C_VIDEO_SOURCE) into textures (C_VIDEO_TEXTURE). A video that
// cannot be opened is skipped with one line on stderr and the game goes on without it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "video/video_request.h"

class C_GRO3D;
class C_RENDER_CONTEXT;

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
    // The frame its texture holds, -1 before the first.
    int32_t frame = -1;
};

// What the running game lends the player while it runs: the render context the video textures
// are made in, the root the framed and full-screen pictures hang under (drawn through the
// overlay camera, in pixels of the screen) and the border's framed video window.
class C_VIDEO_SCREEN {
public:
    virtual ~C_VIDEO_SCREEN() = default;
    virtual C_RENDER_CONTEXT& RenderContext() = 0;
    virtual C_GRO3D& OverlayRoot() = 0;
    virtual int32_t ScreenHeight() const = 0;
    virtual void OpenVideoWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void CloseVideoWindow() = 0;
};

class C_VIDEO_PLAYER {
public:
    virtual ~C_VIDEO_PLAYER() = default;

    // SCREEN (null: none) is where the videos are shown from now on; it outlives its use. Set
    // it with no entry running (StopAll first).
    virtual void SetScreen(C_VIDEO_SCREEN* screen) = 0;
    // Queues REQUEST: it replaces the first entry when that one plays, and starts after the
    // request's delay (at once, opened in this call, for no delay). False when the request is
    // refused (an empty path, or no screen); nothing changes then.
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
