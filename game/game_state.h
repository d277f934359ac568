#pragma once
// Game states: the objects the application runs, one frame at a time, from a stack of state
// numbers. A state registers itself under its number when it is made (32 numbers, 0 to 31);
// the running game is state 1.

#include <cstddef>

class C_GAME_STATES;

class C_GAME_STATE {
public:
    // Registers the state as NUMBER in STATES (the application's by default). A number out of
    // range, or taken, leaves the state unregistered (Registered() is false).
    explicit C_GAME_STATE(int number);
    C_GAME_STATE(int number, C_GAME_STATES& states);
    // Unregisters it, and takes it off the stack, so no stale state is ever run.
    virtual ~C_GAME_STATE();
    C_GAME_STATE(const C_GAME_STATE&) = delete;
    C_GAME_STATE& operator=(const C_GAME_STATE&) = delete;

    virtual void Start() {}
    virtual void Stop() {}
    // One frame.
    virtual void Manage() {}

    int Number() const { return m_number; }
    bool Registered() const { return m_registered; }

private:
    C_GAME_STATES& m_states;
    int m_number;
    bool m_registered = false;
};

class C_GAME_STATES {
public:
    static constexpr int kSlots = 32;

    // False when NUMBER is out of range, STATE is null or the slot is taken.
    bool Register(int number, C_GAME_STATE* state);
    void Unregister(const C_GAME_STATE* state);
    C_GAME_STATE* State(int number) const;

    // Pushes NUMBER and starts its state. False (nothing pushed) when no state has that number
    // or the stack is full.
    bool PushState(int number);
    // Pops the top number and stops its state; false when the stack is empty.
    bool PopState();
    // One frame of the top state; nothing when the stack is empty.
    void ManageTopState();
    // The top number, or -1.
    int TopState() const { return m_depth > 0 ? m_stack[m_depth - 1] : -1; }
    size_t Depth() const { return m_depth; }

private:
    C_GAME_STATE* m_slots[kSlots] = {};
    int m_stack[kSlots] = {};
    size_t m_depth = 0;
};

// The application's states.
extern C_GAME_STATES g_gameStates;

bool PushState(int number);
bool PopState();
void ManageTopState();
