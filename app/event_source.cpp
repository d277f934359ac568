/*
 * Supplies the loop's input from SDL, from a stored replay, or from another source while writing
 * it down. Each Poll() appends to the caller's list. Record() narrows a message to a replay event,
 * and ExpandReplayEvent() widens one back into messages during playback.
 */
#include "app/event_source.h"

#include "app/presentation.h"
#include "platform/keys.h"

void C_SDL_EVENT_SOURCE::Poll(uint32_t /*nowMs*/, std::vector<C_INPUT_EVENT>* out) {
    m_input.Poll(
        m_presentation != nullptr ? m_presentation->PointerMap() : platform::C_POINTER_MAP{}, out);
}

// Relies on events sorted by time, as ParseReplay() enforces, and stops at the first one still
// ahead. With events at 100, 100 and 250, a poll at 120 delivers the first two.
void C_REPLAY_EVENT_SOURCE::Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) {
    while (m_next < m_events.size() && m_events[m_next].timeMs <= nowMs) {
        ExpandReplayEvent(m_events[m_next++], out);
    }
}

// *event is partly filled even when the result is false, so test the result before using it.
bool C_RECORDING_EVENT_SOURCE::Record(const C_INPUT_EVENT& message, uint32_t nowMs,
                                      C_REPLAY_EVENT* event) {
    event->timeMs = nowMs;
    event->x = message.x;
    event->y = message.y;
    event->key = message.key;
    switch (message.kind) {
        case E_INPUT_KIND::MouseMove:
            event->kind = E_REPLAY_KIND::Move;
            return true;
        case E_INPUT_KIND::ButtonDown:
            event->kind = E_REPLAY_KIND::Down;
            return true;
        case E_INPUT_KIND::ButtonUp:
            event->kind = E_REPLAY_KIND::Up;
            return true;
        case E_INPUT_KIND::DoubleClick:
            event->kind = E_REPLAY_KIND::DoubleClick;
            return true;
        // The press goes unrecorded because replaying RightClick gives both press and release.
        case E_INPUT_KIND::RightButtonUp:
            event->kind = E_REPLAY_KIND::RightClick;
            return true;
        case E_INPUT_KIND::KeyUp:
            event->kind = E_REPLAY_KIND::Key;
            return keys::Name(message.key) != nullptr;
        case E_INPUT_KIND::Char:
            event->kind = E_REPLAY_KIND::Char;
            return !keys::GivesCharacter(message.key);
        default:
            return false;
    }
}

void C_RECORDING_EVENT_SOURCE::Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) {
    const size_t first = out->size();
    m_inner.Poll(nowMs, out);
    for (size_t i = first; i < out->size(); ++i) {
        C_REPLAY_EVENT event;
        if (Record((*out)[i], nowMs, &event)) {
            m_writer.Write(event);
        }
    }
}
