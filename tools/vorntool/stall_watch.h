#pragma once
// C_STALL_WATCH: tells when a random player's input has changed nothing in the game for too
// long. It is given the game's state (its dump without the clock) after every frame; a run
// whose state stays the same for the limit of game time is stalled: a window that takes every
// click and key and answers none, a wait nothing ends.

#include <cstdint>
#include <string>
#include <utility>

class C_STALL_WATCH {
public:
    static constexpr uint32_t kDefaultLimitMs = 30000;

    explicit C_STALL_WATCH(uint32_t limitMs = kDefaultLimitMs) : m_limitMs(limitMs) {}

    // The state STATE at game time NOW_MS; false once it has been the same since LIMIT ms
    // before NOW_MS (and for every later frame of the same state).
    bool Observe(uint32_t nowMs, std::string state) {
        if (!m_seen || state != m_state) {
            m_state = std::move(state);
            m_sinceMs = nowMs;
            m_seen = true;
        }
        return nowMs - m_sinceMs < m_limitMs;
    }
    // The game time since which the state has not changed.
    uint32_t SinceMs() const { return m_sinceMs; }

private:
    uint32_t m_limitMs;
    bool m_seen = false;
    uint32_t m_sinceMs = 0;
    std::string m_state;
};
