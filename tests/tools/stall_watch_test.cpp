// The random player's stall check: how long a state that does not change may last.

#include <gtest/gtest.h>

#include "tools/vorntool/stall_watch.h"

namespace {

TEST(StallWatch, FailsOnceTheSameStateLastsTheLimitAndForgivesAnyChange) {
    struct C_STEP {
        uint32_t ms;
        const char* state;
        bool sound;
    };
    const C_STEP steps[] = {
        {0, "a", true},
        {999, "a", true},
        {1000, "b", true},
        {1999, "b", true},
        {2000, "b", false},
        {2020, "b", false},
        // A change ends the stall at once and starts the limit again.
        {2040, "a", true},
        {3039, "a", true},
        {3040, "a", false},
    };
    C_STALL_WATCH watch(1000);
    for (const C_STEP& step : steps) {
        EXPECT_EQ(watch.Observe(step.ms, step.state), step.sound) << step.ms;
    }
    EXPECT_EQ(watch.SinceMs(), 2040u);
}

}  // namespace
