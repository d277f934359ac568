/*
 * Holds the one installed clock as a plain pointer, with null standing for the built-in platform
 * clock.
 */
#include "platform/time_source.h"

#include "platform/clock.h"

namespace platform {

namespace {

C_PLATFORM_TIME_SOURCE g_platformTime;
C_TIME_SOURCE* g_installed = nullptr;

}  // namespace

uint32_t C_PLATFORM_TIME_SOURCE::NowMs() {
    return TimeMs();
}

C_TIME_SOURCE* SetTimeSource(C_TIME_SOURCE* source) {
    // Saved before the overwrite so the caller can reinstall it later.
    C_TIME_SOURCE* const before = g_installed;
    g_installed = source;
    return before;
}

C_TIME_SOURCE& TimeSource() {
    return g_installed != nullptr ? *g_installed : g_platformTime;
}

}  // namespace platform
