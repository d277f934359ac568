/*
 * The command makers set only the fields their kind needs and leave the rest at defaults. The
 * stack keeps idle at index 0, so its count stays at least 1 and Top() has an entry to return;
 * each change also sets the mark TakeChanged() reads.
 */
#include "characters/command_stack.h"

C_MURL_COMMAND C_MURL_COMMAND::Walk(const C_VECTOR3& target, bool run) {
    C_MURL_COMMAND command;
    command.kind = kCommandWalk;
    command.target = target;
    command.run = run;
    return command;
}

C_MURL_COMMAND C_MURL_COMMAND::Wait(uint32_t ms) {
    C_MURL_COMMAND command;
    command.kind = kCommandWait;
    command.duration = ms;
    return command;
}

C_MURL_COMMAND C_MURL_COMMAND::Action(C_ACTION_ACTOR_USE* action) {
    return Of(kCommandAction, action);
}

C_MURL_COMMAND C_MURL_COMMAND::Of(int32_t kind, C_ACTION_ACTOR_USE* action) {
    C_MURL_COMMAND command;
    command.kind = kind;
    command.action = action;
    return command;
}

void C_MURL_COMMAND_STACK::Reset() {
    m_commands[0] = C_MURL_COMMAND::Idle();
    m_count = 1;
    m_changed = true;
}

bool C_MURL_COMMAND_STACK::Push(const C_MURL_COMMAND& command) {
    if (m_count >= kCapacity) {
        return false;
    }
    m_commands[static_cast<size_t>(m_count++)] = command;
    m_changed = true;
    return true;
}

void C_MURL_COMMAND_STACK::Pop() {
    if (m_count > 1) {
        --m_count;
        m_changed = true;
    }
}

void C_MURL_COMMAND_STACK::CutToBase() {
    // The dropped entries stay in the array until later pushes overwrite them.
    m_count = 1;
    m_changed = true;
}
