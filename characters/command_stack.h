#pragma once
// C_MURL_COMMAND_STACK: a character's small stack of commands. The bottom command is the idle
// command and stays there; everything the character does is pushed above it and popped when
// done. The stack remembers that it changed, so that the character starts its new top command.

#include <array>
#include <cstdint>

#include "engine/math/math.h"

struct C_ACTION_ACTOR_USE;

// The command kinds (there is no kind 2).
enum : int32_t {
    kCommandIdle = 0,
    kCommandWalk = 1,
    kCommandAction = 3,
    kCommandAnnoy = 4,
    kCommandWait = 5,
    // The impossible reaction after a failed choice of action (with its fallback action).
    kCommandImpossibleChoice = 6,
    // The impossible reaction after a walk that could not be planned.
    kCommandImpossibleWalk = 7,
};

struct C_MURL_COMMAND {
    int32_t kind = kCommandIdle;
    // Walk: the target and whether to run.
    C_VECTOR3 target{};
    bool run = false;
    // Wait: how long, in ms.
    uint32_t duration = 0;
    // Action: the action performed; impossible reaction after a choice: its fallback (may be
    // null). Not owned.
    C_ACTION_ACTOR_USE* action = nullptr;

    static C_MURL_COMMAND Idle() { return {}; }
    static C_MURL_COMMAND Walk(const C_VECTOR3& target, bool run);
    static C_MURL_COMMAND Wait(uint32_t ms);
    static C_MURL_COMMAND Action(C_ACTION_ACTOR_USE* action);
    static C_MURL_COMMAND Of(int32_t kind, C_ACTION_ACTOR_USE* action = nullptr);
};

class C_MURL_COMMAND_STACK {
public:
    static constexpr int32_t kCapacity = 16;

    // Holds the idle command alone, marked changed.
    C_MURL_COMMAND_STACK() { Reset(); }

    // Back to the idle command alone, marked changed.
    void Reset();
    // Puts COMMAND on top and marks the stack changed; false, and nothing changes, when the
    // stack is full.
    bool Push(const C_MURL_COMMAND& command);
    // Removes the top command and marks the stack changed; the idle command at the bottom is
    // never removed (nothing changes then).
    void Pop();
    // Keeps only the bottom command, marked changed.
    void CutToBase();

    int32_t Count() const { return m_count; }
    const C_MURL_COMMAND& Top() const { return m_commands[static_cast<size_t>(m_count - 1)]; }
    int32_t TopKind() const { return Top().kind; }
    // Index 0 is the bottom.
    const C_MURL_COMMAND& At(int32_t index) const { return m_commands[static_cast<size_t>(index)]; }

    bool Changed() const { return m_changed; }
    // Whether the stack changed since the last call, clearing the mark.
    bool TakeChanged() {
        const bool changed = m_changed;
        m_changed = false;
        return changed;
    }

private:
    std::array<C_MURL_COMMAND, kCapacity> m_commands{};
    int32_t m_count = 1;
    bool m_changed = true;
};
