/*
 * Keeps a table of numbered game states and a stack of the numbers in use. A state enters the
 * table when constructed and leaves it when destroyed. Pushing starts a state, popping stops it,
 * and managing runs the top one; each looks the number up in the table. The free functions work on
 * the shared g_gameStates.
 */
#include "game/game_state.h"

C_GAME_STATES g_gameStates;

bool PushState(int number) {
    return g_gameStates.PushState(number);
}

bool PopState() {
    return g_gameStates.PopState();
}

void ManageTopState() {
    g_gameStates.ManageTopState();
}

C_GAME_STATE::C_GAME_STATE(int number) : C_GAME_STATE(number, g_gameStates) {}

C_GAME_STATE::C_GAME_STATE(int number, C_GAME_STATES& states) : m_states(states), m_number(number) {
    m_registered = m_states.Register(number, this);
}

C_GAME_STATE::~C_GAME_STATE() {
    if (m_registered) {
        m_states.Unregister(this);
    }
}

bool C_GAME_STATES::Register(int number, C_GAME_STATE* state) {
    // A taken number is refused, so the first state to claim it keeps it.
    if (number < 0 || number >= kSlots || state == nullptr || m_slots[number] != nullptr) {
        return false;
    }
    m_slots[number] = state;
    return true;
}

void C_GAME_STATES::Unregister(const C_GAME_STATE* state) {
    for (int number = 0; number < kSlots; ++number) {
        if (m_slots[number] != state) {
            continue;
        }
        m_slots[number] = nullptr;
        // Closes the gaps in place and keeps the order: removing 2 from 2, 5, 2, 7 leaves 5, 7.
        // Stop is not called here.
        size_t kept = 0;
        for (size_t i = 0; i < m_depth; ++i) {
            if (m_stack[i] != number) {
                m_stack[kept++] = m_stack[i];
            }
        }
        m_depth = kept;
    }
}

C_GAME_STATE* C_GAME_STATES::State(int number) const {
    return number >= 0 && number < kSlots ? m_slots[number] : nullptr;
}

bool C_GAME_STATES::PushState(int number) {
    C_GAME_STATE* const state = State(number);
    if (state == nullptr || m_depth == size_t(kSlots)) {
        return false;
    }
    // Stacked before Start runs, so a state pushed from within Start lands above this one.
    m_stack[m_depth++] = number;
    state->Start();
    return true;
}

bool C_GAME_STATES::PopState() {
    if (m_depth == 0) {
        return false;
    }
    // The depth drops before Stop runs, so Stop already sees the stack without this entry.
    C_GAME_STATE* const state = State(m_stack[--m_depth]);
    if (state != nullptr) {
        state->Stop();
    }
    return true;
}

void C_GAME_STATES::ManageTopState() {
    if (C_GAME_STATE* const state = State(TopState())) {
        state->Manage();
    }
}
