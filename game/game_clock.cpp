#include "game/game_clock.h"

#include <cmath>

#include "platform/time_source.h"

uint32_t C_TIMER::Tick() {
    return Advance(false);
}

uint32_t C_TIMER::ScaledTick() {
    return Advance(true);
}

uint32_t C_TIMER::Advance(bool scaled) {
    platform::C_TIME_SOURCE& source = m_source != nullptr ? *m_source : platform::TimeSource();
    if (m_paused) {
        m_delta = 0;
        return m_total;
    }
    const uint32_t now = source.NowMs();
    if (m_restartPending) {
        m_restartPending = false;
        m_start = now;
        m_total = 0;
        m_previousTotal = 0;
    }
    m_last = now;
    // Unsigned difference: right across the wrap of the 32-bit clock.
    const uint32_t elapsed = now - m_start;
    if (scaled) {
        const double value = std::trunc(double(m_speed) * double(elapsed));
        // A negative or huge speed cannot make a total the clock can hold.
        m_total = value <= 0.0 ? 0u : value >= 4294967295.0 ? UINT32_MAX : uint32_t(value);
    } else {
        m_total = elapsed;
    }
    // A speed lowered between two ticks moves the total back; time never runs backwards.
    m_delta = m_total >= m_previousTotal ? m_total - m_previousTotal : 0;
    m_previousTotal = m_total;
    return m_total;
}
