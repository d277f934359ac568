/*
 * Keeps the ordered list of input receivers and hands each message to them in turn. Forward skips
 * receivers without the keyboard flag for key messages and lets Deliver pick the matching handler.
 * Handlers may call Add or Remove themselves; both set m_changed, which Forward checks after every
 * delivery.
 */
#include "platform/input_receiver.h"

// The members have constant initial values, so the empty list is ready even for registrations made
// by static constructors in other source files.
C_INPUT_RECEIVERS g_inputReceivers;

bool AddInputReceiver(C_INPUT_RECEIVER* receiver) {
    return g_inputReceivers.Add(receiver);
}

bool RemoveInputReceiver(C_INPUT_RECEIVER* receiver) {
    return g_inputReceivers.Remove(receiver);
}

bool C_INPUT_RECEIVERS::Add(C_INPUT_RECEIVER* receiver) {
    if (receiver == nullptr || m_count == kMaxReceivers) {
        return false;
    }
    for (size_t i = 0; i < m_count; ++i) {
        if (m_list[i] == receiver) {
            return false;
        }
    }
    m_list[m_count++] = receiver;
    m_changed = true;
    return true;
}

bool C_INPUT_RECEIVERS::Remove(C_INPUT_RECEIVER* receiver) {
    for (size_t i = 0; i < m_count; ++i) {
        if (m_list[i] == receiver) {
            // Shifting keeps the registration order, which is also the delivery order. If the
            // first of three receivers is removed, the second moves to index 0, and a walk going
            // on to index 1 would miss it; hence the flag below.
            for (size_t j = i + 1; j < m_count; ++j) {
                m_list[j - 1] = m_list[j];
            }
            m_list[--m_count] = nullptr;
            m_changed = true;
            return true;
        }
    }
    return false;
}

namespace {

bool IsKeyboardMessage(E_INPUT_KIND kind) {
    return kind == E_INPUT_KIND::Char || kind == E_INPUT_KIND::KeyDown ||
           kind == E_INPUT_KIND::KeyUp;
}

// False for the window's own events, which no receiver takes.
bool Deliver(C_INPUT_RECEIVER& r, const C_INPUT_EVENT& e) {
    switch (e.kind) {
        case E_INPUT_KIND::Char:
            // The cast keeps the low eight bits, so a byte stored as the negative value -28
            // arrives as 228.
            r.OnChar(static_cast<unsigned char>(e.key));
            return true;
        case E_INPUT_KIND::KeyDown:
            r.OnKeyDown(e.key);
            return true;
        case E_INPUT_KIND::KeyUp:
            r.OnKeyUp(e.key);
            return true;
        case E_INPUT_KIND::MouseMove:
            r.OnMouseMove(e.x, e.y, e.buttons);
            return true;
        case E_INPUT_KIND::ButtonDown:
            r.OnButtonDown(e.x, e.y);
            return true;
        case E_INPUT_KIND::ButtonUp:
            r.OnButtonUp(e.x, e.y);
            return true;
        case E_INPUT_KIND::RightButtonDown:
            r.OnRightButtonDown(e.x, e.y);
            return true;
        case E_INPUT_KIND::RightButtonUp:
            r.OnRightButtonUp(e.x, e.y);
            return true;
        case E_INPUT_KIND::MiddleButtonDown:
            r.OnMiddleButtonDown(e.x, e.y);
            return true;
        case E_INPUT_KIND::MiddleButtonUp:
            r.OnMiddleButtonUp(e.x, e.y);
            return true;
        case E_INPUT_KIND::WheelBack:
            r.OnWheelBack(e.x, e.y);
            return true;
        case E_INPUT_KIND::WheelForward:
            r.OnWheelForward(e.x, e.y);
            return true;
        case E_INPUT_KIND::DoubleClick:
            r.OnDoubleClick(e.x, e.y);
            return true;
        case E_INPUT_KIND::Command:
            r.OnCommand(e.key);
            return true;
        // These kinds end in the false below, which makes Forward stop at the first receiver it
        // tries.
        case E_INPUT_KIND::Close:
        case E_INPUT_KIND::Activate:
        case E_INPUT_KIND::Deactivate:
        case E_INPUT_KIND::ToggleFullScreen:
            break;
    }
    return false;
}

}  // namespace

void C_INPUT_RECEIVERS::Forward(const C_INPUT_EVENT& event) {
    const bool keyboard = IsKeyboardMessage(event.kind);
    // Changes made between messages must not cut this one short, so the flag starts out clear.
    m_changed = false;
    for (size_t i = 0; i < m_count; ++i) {
        C_INPUT_RECEIVER* const receiver = m_list[i];
        if (keyboard && !receiver->KeyboardEnabled()) {
            continue;
        }
        if (!Deliver(*receiver, event)) {
            return;
        }
        // The handler may have removed or even destroyed its receiver, so neither the pointer nor
        // the index is used again after a change.
        if (m_changed) {
            m_changed = false;
            return;
        }
    }
}
