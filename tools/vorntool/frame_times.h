#pragma once
// vorntool play --frame-times FILE.csv: one row per frame the game ran, with the game time, the
// frame's wall time, the main thread's processor time in it (the game, the engine and what the
// driver does on that thread), the time the device waited for the driver to finish the frame,
// the draws and state changes the device was sent, and 1 when a level load or a loading screen
// ran in that frame. The frames of play are the rows with loading 0. Each level load's real time
// (C_VORN_RLGAME::LastLevelLoad) goes to stderr as one line when it ends.

#include <cstdint>
#include <string>

#include "engine/render/render_device.h"

class C_VORN_APP;

class C_FRAME_TIMES {
public:
    static constexpr const char* kHeader =
        "game_ms,frame_ms,cpu_ms,gpu_wait_ms,draws,state_changes,loading";

    // The first frame is measured from here.
    C_FRAME_TIMES();

    // The application's after-frame hook: adds the row of the frame that just ended.
    void AfterFrame(C_VORN_APP& app);
    // The header and every row, each with its line end.
    const std::string& Text() const { return m_text; }

private:
    struct C_SAMPLE {
        uint64_t wallNs = 0;
        uint64_t cpuNs = 0;
        C_DEVICE_COUNTERS device;
    };
    static C_SAMPLE Sample(C_VORN_APP* app);

    std::string m_text;
    C_SAMPLE m_last;
    // A load that the last frame was in the middle of goes on into the next one.
    bool m_lastLoading = true;
    uint32_t m_loadsTold = 0;
};
