#pragma once
// C_RANDOM15: a seeded source of uniform 15-bit values (0 to 32767). The running game owns one
// and hands it to what needs chance, so that a seed repeats a game.

#include <cstdint>

class C_RANDOM15 {
public:
    explicit C_RANDOM15(uint32_t seed = 1) : m_state(seed) {}

    void Seed(uint32_t seed) { m_state = seed; }
    uint32_t Next() {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) & 0x7FFFu;
    }

private:
    uint32_t m_state;
};
