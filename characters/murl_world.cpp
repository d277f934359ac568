/*
 * Passes the scenario's per-character calls on to the character objects, held as borrowed pointers
 * in a three-entry array. Each method finds its character through Character(), so an order for a
 * missing one does nothing and a question gets a neutral answer: false, -1, a zero vector or null,
 * but true for a finished animation. PlayIdle also turns the scenario's entry mode into two flags,
 * and SetCharacterState may go on to SelectFirstAvailable.
 */
#include "characters/murl_world.h"

#include "characters/vorn_murl.h"
#include "engine/scene/gro3d.h"

void C_MURL_WORLD::SetCharacter(int32_t index, C_VORN_MURL* character) {
    // An index outside 0 to 2 is ignored. Passing null empties the entry, and the character then
    // counts as missing.
    if (index >= 0 && index < 3) {
        m_characters[static_cast<size_t>(index)] = character;
    }
}

C_VORN_MURL* C_MURL_WORLD::Character(int32_t index) const {
    return index >= 0 && index < 3 ? m_characters[static_cast<size_t>(index)] : nullptr;
}

bool C_MURL_WORLD::IsCharacterPresent(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && !c->IsAbsent();
}

int32_t C_MURL_WORLD::HeldObject(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr ? c->HeldObject() : -1;
}

void C_MURL_WORLD::SetHeldObject(int32_t character, int32_t object) {
    if (C_VORN_MURL* c = Character(character)) {
        c->SetHeldObject(object);
    }
}

bool C_MURL_WORLD::IsPlayingCantDo(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && c->IsPlayingCantDo();
}

C_VECTOR3 C_MURL_WORLD::CharacterPosition(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr ? c->Position() : C_VECTOR3{};
}

C_NODE* C_MURL_WORLD::CharacterNode(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr ? c->Node() : nullptr;
}

bool C_MURL_WORLD::IsActionCommandOnTop(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && c->IsActionCommandOnTop();
}

void C_MURL_WORLD::PushActionCommand(int32_t character, C_ACTION_ACTOR_USE* action) {
    if (C_VORN_MURL* c = Character(character)) {
        c->PushActionCommand(action);
    }
}

void C_MURL_WORLD::PushImpossibleReaction(int32_t character, const C_ACTION_ACTOR_USE* fallback) {
    if (C_VORN_MURL* c = Character(character)) {
        c->PushImpossibleReaction(fallback);
    }
}

void C_MURL_WORLD::Go(int32_t character, const C_VECTOR3& target, bool run) {
    if (C_VORN_MURL* c = Character(character)) {
        c->Go(target, run);
    }
}

void C_MURL_WORLD::PopCommand(int32_t character) {
    if (C_VORN_MURL* c = Character(character)) {
        c->PopCommand();
    }
}

void C_MURL_WORLD::CutToBase(int32_t character) {
    if (C_VORN_MURL* c = Character(character)) {
        c->CutToBase();
    }
}

bool C_MURL_WORLD::IsInTransition(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && c->IsInTransition();
}

bool C_MURL_WORLD::TransitionEndedThisFrame(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && c->TransitionEndedThisFrame();
}

void C_MURL_WORLD::CutMovement(int32_t character) {
    if (C_VORN_MURL* c = Character(character)) {
        c->CutMovement();
    }
}

void C_MURL_WORLD::PlaceAtDummy(int32_t character, C_NODE* dummy, bool blend) {
    if (C_VORN_MURL* c = Character(character)) {
        c->PlaceAtDummy(dummy, blend);
    }
}

void C_MURL_WORLD::PlayCharacterAnimation(int32_t character, const C_ANIMATION_REF& animation,
                                          bool blend) {
    if (C_VORN_MURL* c = Character(character)) {
        // The last flag is the soft cross-fade, which this path does not offer; PlayIdle is the
        // one that can ask for it.
        c->PlayAnimation(animation, blend, false);
    }
}

bool C_MURL_WORLD::IsCurrentCharacterAnimation(int32_t character,
                                               const C_ANIMATION_REF& animation) const {
    const C_VORN_MURL* c = Character(character);
    return c != nullptr && c->IsCurrentAnimation(animation);
}

bool C_MURL_WORLD::CharacterAnimationFinished(int32_t character) const {
    const C_VORN_MURL* c = Character(character);
    // A missing character counts as finished, so code that waits for the animation's end is not
    // held up by it.
    return c == nullptr || c->AnimationFinished();
}

void C_MURL_WORLD::PlayIdle(int32_t character, C_IDLE_ENTRY entry) {
    if (C_VORN_MURL* c = Character(character)) {
        // A cut gives no blend at all, the soft entry gives blend and soft together, and any other
        // entry gives the normal blend.
        c->PlayIdle(entry != kIdleCut, entry == kIdleSoftBlend);
    }
}

void C_MURL_WORLD::SetFacialMorph(int32_t character, C_MORPH* morph) {
    if (C_VORN_MURL* c = Character(character)) {
        c->SetFacialMorph(morph);
    }
}

void C_MURL_WORLD::SetDrawOffset(int32_t character, float offset) {
    if (C_VORN_MURL* c = Character(character)) {
        c->SetDrawOffset(offset);
    }
}

void C_MURL_WORLD::SetCharacterState(int32_t character, int32_t state) {
    C_VORN_MURL* c = Character(character);
    // ApplyActorState returns true for the states that take a character out of the choice: out,
    // out and hidden, unselectable and frozen. Becoming selectable again returns false, so it does
    // not change the current character here.
    if (c != nullptr && c->ApplyActorState(state)) {
        SelectFirstAvailable();
    }
}
