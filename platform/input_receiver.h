#pragma once
// Input receivers: the objects the main window forwards its input messages to (the running
// game's own receiver, the HUD border). At most 8 are registered, in registration order. Key
// and character messages reach only receivers whose keyboard flag is set; pointer messages
// reach all. A receiver added or removed while a message is being forwarded stops the
// forwarding of that message, since the list it was walking has changed.
// They live with the window's input messages, below everything that registers one (the GUI's
// dispatcher and the border as well as the running game).

#include <cstddef>

#include "platform/input_event.h"

class C_INPUT_RECEIVER {
public:
    explicit C_INPUT_RECEIVER(bool keyboard = false) : m_keyboard(keyboard) {}
    virtual ~C_INPUT_RECEIVER() = default;

    bool KeyboardEnabled() const { return m_keyboard; }
    void SetKeyboardEnabled(bool enabled) { m_keyboard = enabled; }

    // CHARACTER: a byte of the game's code page.
    virtual void OnChar(unsigned char character) { (void)character; }
    virtual void OnKeyDown(int virtualKey) { (void)virtualKey; }
    virtual void OnKeyUp(int virtualKey) { (void)virtualKey; }
    // Pointer positions are view pixels of the 1024 x 768 frame; BUTTONS are kMouse* bits.
    virtual void OnMouseMove(int x, int y, unsigned buttons) { (void)x, (void)y, (void)buttons; }
    virtual void OnButtonDown(int x, int y) { (void)x, (void)y; }
    virtual void OnButtonUp(int x, int y) { (void)x, (void)y; }
    virtual void OnRightButtonDown(int x, int y) { (void)x, (void)y; }
    virtual void OnRightButtonUp(int x, int y) { (void)x, (void)y; }
    virtual void OnMiddleButtonDown(int x, int y) { (void)x, (void)y; }
    virtual void OnMiddleButtonUp(int x, int y) { (void)x, (void)y; }
    virtual void OnWheelBack(int x, int y) { (void)x, (void)y; }
    virtual void OnWheelForward(int x, int y) { (void)x, (void)y; }
    virtual void OnDoubleClick(int x, int y) { (void)x, (void)y; }
    virtual void OnCommand(int command) { (void)command; }

private:
    bool m_keyboard;
};

class C_INPUT_RECEIVERS {
public:
    static constexpr size_t kMaxReceivers = 8;

    // Appends RECEIVER (not owned). False, and nothing changes, when it is null, already
    // registered or the list is full.
    bool Add(C_INPUT_RECEIVER* receiver);
    // Removes RECEIVER and closes the gap; false when it was not registered.
    bool Remove(C_INPUT_RECEIVER* receiver);
    size_t Count() const { return m_count; }
    C_INPUT_RECEIVER* At(size_t index) const { return index < m_count ? m_list[index] : nullptr; }

    // Forwards EVENT to the receivers in order, as the window procedure does. Window events
    // (Close, Activate ...) are not for receivers and are ignored.
    void Forward(const C_INPUT_EVENT& event);

private:
    C_INPUT_RECEIVER* m_list[kMaxReceivers] = {};
    size_t m_count = 0;
    bool m_changed = false;
};

// The main window's receivers.
extern C_INPUT_RECEIVERS g_inputReceivers;

// Registers RECEIVER with the main window; false when refused (see C_INPUT_RECEIVERS::Add).
bool AddInputReceiver(C_INPUT_RECEIVER* receiver);
bool RemoveInputReceiver(C_INPUT_RECEIVER* receiver);
