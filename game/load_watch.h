#pragma once
// C_LOAD_WATCH: the real time a level load costs. It runs while the game takes a level down and
// builds the next one, and stands still while the loading screen fades or waits for the
// player, so that what it reads is the work alone, the same on a fast click and a slow one.
// It reads the machine's monotonic clock, never the game clock, which replays make virtual.

#include <chrono>
#include <cstdint>

// One finished level load: the level it loaded and its real time.
struct C_LEVEL_LOAD_TIME {
    int32_t level = -1;
    double ms = 0.0;
    // Loads of the run so far, this one included (0: none yet).
    uint32_t count = 0;
};

class C_LOAD_WATCH {
public:
    using C_CLOCK = std::chrono::steady_clock;

    // From zero, running; a watch that runs already goes on.
    void Start() {
        if (!m_started) {
            m_started = true;
            m_paused = 0;
            m_total = {};
            m_since = C_CLOCK::now();
        }
    }
    bool Started() const { return m_started; }
    // Stops the watch and counts a load of LEVEL with its time; nothing when it was not started.
    void Finish(int32_t level) {
        if (!m_started) {
            return;
        }
        if (m_paused == 0) {
            m_total += C_CLOCK::now() - m_since;
        }
        m_started = false;
        m_last.level = level;
        m_last.ms = std::chrono::duration<double, std::milli>(m_total).count();
        ++m_last.count;
    }
    const C_LEVEL_LOAD_TIME& Last() const { return m_last; }

    // Stands the watch still for as long as it lives (nested waits count once).
    class C_WAIT {
    public:
        explicit C_WAIT(C_LOAD_WATCH& watch) : m_watch(watch) {
            if (m_watch.m_started && m_watch.m_paused++ == 0) {
                m_watch.m_total += C_CLOCK::now() - m_watch.m_since;
            }
        }
        ~C_WAIT() {
            if (m_watch.m_started && m_watch.m_paused > 0 && --m_watch.m_paused == 0) {
                m_watch.m_since = C_CLOCK::now();
            }
        }
        C_WAIT(const C_WAIT&) = delete;
        C_WAIT& operator=(const C_WAIT&) = delete;

    private:
        C_LOAD_WATCH& m_watch;
    };

private:
    bool m_started = false;
    int32_t m_paused = 0;
    C_CLOCK::duration m_total{};
    C_CLOCK::time_point m_since{};
    C_LEVEL_LOAD_TIME m_last;
};
