/*
 * Turns the time between successive AfterFrame calls into CSV rows. The constructor samples the
 * clocks without an application; each AfterFrame samples again, appends the difference from m_last
 * to m_text and keeps the new sample as the start of the next frame. Device counters are running
 * totals, so a row holds their growth. A row is marked as loading when a load was seen at either
 * end of its frame.
 */
#include "tools/vorntool/frame_times.h"

#include <time.h>

#include <chrono>
#include <cstdio>

#include "app/vorn_app.h"
#include "engine/render/view.h"
#include "game/vorn_rlgame.h"

namespace {

double Ms(uint64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

C_FRAME_TIMES::C_FRAME_TIMES() : m_text(std::string(kHeader) + "\n"), m_last(Sample(nullptr)) {}

C_FRAME_TIMES::C_SAMPLE C_FRAME_TIMES::Sample(C_VORN_APP* app) {
    C_SAMPLE sample;
    sample.wallNs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    // This clock counts the calling thread alone, so the samples must all be taken on one thread
    // for their differences to mean anything.
    timespec cpu{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0) {
        sample.cpuNs =
            static_cast<uint64_t>(cpu.tv_sec) * 1000000000u + static_cast<uint64_t>(cpu.tv_nsec);
    }
    if (app != nullptr && app->MainView() != nullptr) {
        sample.device = app->MainView()->Device().Counters();
    }
    return sample;
}

void C_FRAME_TIMES::AfterFrame(C_VORN_APP& app) {
    const C_SAMPLE now = Sample(&app);
    // A device that came (or went) since the last frame counts from zero.
    const bool sameDevice = now.device.draws >= m_last.device.draws &&
                            now.device.stateChanges >= m_last.device.stateChanges &&
                            now.device.finishWaitNs >= m_last.device.finishWaitNs;
    const C_DEVICE_COUNTERS before = sameDevice ? m_last.device : C_DEVICE_COUNTERS{};
    const auto* game = dynamic_cast<const C_VORN_RLGAME*>(app.RunningGame());
    // Without a running C_VORN_RLGAME the frame counts as loading, so it does not pass for a frame
    // of play.
    const bool loading = game == nullptr || game->IsBetweenLevels();
    char row[160];
    std::snprintf(row, sizeof row, "%u,%.3f,%.3f,%.3f,%llu,%llu,%d\n", app.GameTimeMs(),
                  Ms(now.wallNs - m_last.wallNs), Ms(now.cpuNs - m_last.cpuNs),
                  Ms(now.device.finishWaitNs - before.finishWaitNs),
                  static_cast<unsigned long long>(now.device.draws - before.draws),
                  static_cast<unsigned long long>(now.device.stateChanges - before.stateChanges),
                  loading || m_lastLoading ? 1 : 0);
    m_text += row;
    m_last = now;
    m_lastLoading = loading;
    // A count that differs from m_loadsTold marks a newly ended load, so it is told once however
    // many frames follow.
    if (game != nullptr && game->LastLevelLoad().count != m_loadsTold) {
        m_loadsTold = game->LastLevelLoad().count;
        std::fprintf(stderr, "level %d loaded in %.1f ms\n", game->LastLevelLoad().level,
                     game->LastLevelLoad().ms);
    }
}
