// The firing rules of the periodic records.

#include "scenario/scenario_records.h"

#include "level/vorn_level.h"

// The time is tested before DELTA is added, and the call that fires drops its DELTA. With period
// 1000, extra 0 and steps of 400 the sum reaches 1200 after three calls, and the fourth fires.
void C_RANDOM_TIMER::UpdateTimer(uint32_t delta, C_PERIODIC_HOST& host) {
    if (paused) {
        return;
    }
    // Compared in 64 bits so that a period near the top of the range cannot wrap.
    if (static_cast<uint64_t>(period) + extra < accumulated) {
        Fire(host);
        accumulated = 0;
        if (periodRange != 0) {
            // Scales the roll to 0 .. periodRange - 1: a roll of 16384 with a range of 1000 gives
            // 500.
            extra =
                static_cast<uint32_t>((static_cast<uint64_t>(host.Random15()) * periodRange) >> 15);
        }
    } else {
        accumulated += delta;
    }
}

void C_TIMED_ANIMATION::PlayEntry(int32_t i, C_PERIODIC_HOST& host) {
    if (i < 0 || i >= animationCount) {
        return;
    }
    animationFinished = false;
    if (node && animations[i]) {
        host.PlayNodeAnimation(node.target, animations[i].target);
    }
    if (sounds[i]) {
        host.PlaySound(*sounds[i].target);
    }
}

void C_TIMED_ANIMATION::Fire(C_PERIODIC_HOST& host) {
    if (animationCount <= 0) {
        return;
    }
    PlayEntry(static_cast<int32_t>((host.Random15() * static_cast<uint32_t>(animationCount)) >> 15),
              host);
}

void C_PERIODIC_ACTION::Fire(C_PERIODIC_HOST& host) {
    const uint32_t total = static_cast<uint32_t>(animationCount + actionCount);
    if (total == 0) {
        return;
    }
    // With 2 animations and 3 actions, 0 and 1 go to the animations, where a second roll picks the
    // entry; 2, 3 and 4 launch actionNames[2], [1] and [0].
    const uint32_t r = (host.Random15() * total) >> 15;
    if (r < static_cast<uint32_t>(animationCount)) {
        C_TIMED_ANIMATION::Fire(host);
        return;
    }
    host.LaunchActorless(actionNames[total - r - 1]);
}
