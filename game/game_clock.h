#pragma once
// C_TIMER: the game clock, in milliseconds since its last restart. The running game ticks one
// per frame and publishes it so that characters and actions read the same time; loading and
// intro loops tick clocks of their own. It reads the installed time source
// (platform/time_source.h), so a replay on a virtual clock gives the same times everywhere.

#include <cstdint>

namespace platform {
class C_TIME_SOURCE;
}

class C_TIMER {
public:
    // SOURCE: not owned; null reads the installed source at every tick.
    explicit C_TIMER(platform::C_TIME_SOURCE* source = nullptr) : m_source(source) {}

    // The next tick starts the count again from 0.
    void Restart() { m_restartPending = true; }
    // Honours a pending restart, then total := now - start and delta := total - previous total.
    // Returns the total.
    uint32_t Tick();
    // The same with the total scaled by the speed factor (truncated).
    uint32_t ScaledTick();

    // A paused clock's ticks return its last total and leave the delta at 0.
    void SetPaused(bool paused) { m_paused = paused; }
    bool Paused() const { return m_paused; }
    void SetSpeed(float speed) { m_speed = speed; }
    float Speed() const { return m_speed; }

    uint32_t Total() const { return m_total; }
    uint32_t Delta() const { return m_delta; }

private:
    uint32_t Advance(bool scaled);

    platform::C_TIME_SOURCE* m_source;
    bool m_paused = false;
    bool m_restartPending = true;
    float m_speed = 1.0f;
    uint32_t m_start = 0;
    uint32_t m_last = 0;  // the last reading of the source
    uint32_t m_total = 0;
    uint32_t m_previousTotal = 0;
    uint32_t m_delta = 0;
};
