#pragma once
// The game clock's time source: milliseconds of a monotonic clock, as an unsigned 32-bit
// count that wraps after about 49.7 days. Differences of two readings, taken as uint32_t,
// stay right across the wrap.

#include <cstdint>

namespace platform {

uint32_t TimeMs();

}  // namespace platform
