#include "platform/clock.h"

#include <time.h>

namespace platform {

uint32_t TimeMs() {
    timespec now{};
    // CLOCK_MONOTONIC cannot fail with a valid pointer; it never jumps with the wall clock.
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

}  // namespace platform
