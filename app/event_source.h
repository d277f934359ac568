#pragma once
// Where the main window's input messages come from: SDL's events for the game, a replay for a
// tool that plays a session again, and a recorder that writes a replay of what another source
// gives. Times are game milliseconds: the application's time source since its loop began.

#include <cstdint>
#include <vector>

#include "app/replay.h"
#include "platform/input_event.h"
#include "platform/sdl_input.h"

class C_PRESENTATION;

class C_EVENT_SOURCE {
public:
    virtual ~C_EVENT_SOURCE() = default;
    // Appends the messages waiting at game time NOW_MS; must not wait for new ones.
    virtual void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) = 0;
    // True once the source will give nothing more.
    virtual bool Finished() const { return false; }
};

// SDL's event queue, with pointer positions mapped through PRESENTATION's window (not owned;
// null maps them one to one).
class C_SDL_EVENT_SOURCE final : public C_EVENT_SOURCE {
public:
    C_SDL_EVENT_SOURCE(const C_PRESENTATION* presentation, const char* codePage)
        : m_presentation(presentation), m_input(codePage) {}
    void SetPresentation(const C_PRESENTATION* presentation) { m_presentation = presentation; }
    void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) override;

private:
    const C_PRESENTATION* m_presentation;
    platform::C_SDL_INPUT m_input;
};

// A replay's events, each delivered at the first poll whose time has reached its own.
class C_REPLAY_EVENT_SOURCE final : public C_EVENT_SOURCE {
public:
    explicit C_REPLAY_EVENT_SOURCE(std::vector<C_REPLAY_EVENT> events)
        : m_events(std::move(events)) {}
    void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) override;
    bool Finished() const override { return m_next == m_events.size(); }

private:
    std::vector<C_REPLAY_EVENT> m_events;
    size_t m_next = 0;
};

// Passes on what INNER gives and writes it to WRITER (neither owned) as replay lines. The
// replay format has no middle button and no wheel; those pass unrecorded, and so do the
// window's own events. A key is written when it is released; the character messages of
// Backspace, Tab, Return and Escape are not written, since replaying the key gives them.
class C_RECORDING_EVENT_SOURCE final : public C_EVENT_SOURCE {
public:
    C_RECORDING_EVENT_SOURCE(C_EVENT_SOURCE& inner, C_REPLAY_WRITER& writer)
        : m_inner(inner), m_writer(writer) {}
    void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) override;
    bool Finished() const override { return m_inner.Finished(); }

    // The replay event that records MESSAGE at NOW_MS; false for one that is not recorded.
    static bool Record(const C_INPUT_EVENT& message, uint32_t nowMs, C_REPLAY_EVENT* event);

private:
    C_EVENT_SOURCE& m_inner;
    C_REPLAY_WRITER& m_writer;
};
