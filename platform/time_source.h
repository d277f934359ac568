#pragma once
// Where every game time comes from. The game reads the platform's millisecond clock; a tool
// that replays a session installs a virtual clock that moves a fixed step per frame, so the
// same replay gives the same frames on every machine. The application tells the installed
// source when a frame begins.

#include <cstdint>

namespace platform {

class C_TIME_SOURCE {
public:
    virtual ~C_TIME_SOURCE() = default;
    // Milliseconds, unsigned 32-bit and wrapping like TimeMs.
    virtual uint32_t NowMs() = 0;
    // Called once at the start of every frame of the application.
    virtual void NextFrame() {}
};

// TimeMs (platform/clock.h).
class C_PLATFORM_TIME_SOURCE final : public C_TIME_SOURCE {
public:
    uint32_t NowMs() override;
};

// Starts at START_MS and moves STEP_MS at every NextFrame, so the first frame reads START_MS +
// STEP_MS.
class C_VIRTUAL_TIME_SOURCE final : public C_TIME_SOURCE {
public:
    explicit C_VIRTUAL_TIME_SOURCE(uint32_t stepMs = 20, uint32_t startMs = 0)
        : m_step(stepMs), m_now(startMs) {}
    uint32_t NowMs() override { return m_now; }
    void NextFrame() override { m_now += m_step; }
    uint32_t StepMs() const { return m_step; }

private:
    uint32_t m_step;
    uint32_t m_now;
};

// Installs SOURCE (not owned; it must outlive its installation) as the one every game clock
// reads; null restores the platform clock. Returns the source installed before (null for the
// platform clock).
C_TIME_SOURCE* SetTimeSource(C_TIME_SOURCE* source);
// The installed source (the platform clock when none is).
C_TIME_SOURCE& TimeSource();

}  // namespace platform
