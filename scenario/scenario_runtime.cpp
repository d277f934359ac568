/*
 * Runs the scripted actions of a level frame by frame, along two paths that share the same begin,
 * advance and end phases. An action with a character is chosen by name, pushed as a command,
 * started, updated until its animations and delays are over, then finished; an actorless one goes
 * straight into a running list that is walked once per update. Either kind can launch further
 * named actions when it begins and when it ends, which is how scripts chain. The frame's time must
 * be set before the updates, because clocks, morphs and periodic timers read it. Zone occupancy is
 * a snapshot that the start checks and the periodic records read until it is next computed.
 */
#include "scenario/scenario_runtime.h"

#include <algorithm>

#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/lexicon.h"
#include "scenario/random15.h"
#include "scenario/scenario_world.h"

namespace {

// Reads the node's own local matrix, so transforms of its parents do not enter. The node must not
// be null.
C_VECTOR3 TranslationOf(const C_NODE* node) {
    return node->LocalMatrix().Translation();
}

// Left squared because callers only compare two distances, which needs no square root.
float DistanceSquared(const C_VECTOR3& a, const C_VECTOR3& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// Removes the element at I by moving the last one into its place.
template <class T>
void SwapRemove(std::vector<T>& list, size_t i) {
    list[i] = list.back();
    list.pop_back();
}

}  // namespace

// The activity table gets one entry per zone here and is not resized later. A negative zone count
// is clamped to 0 first, since casting it to size_t would ask for a huge table.
C_SCENARIO_RUNTIME::C_SCENARIO_RUNTIME(C_VORN_LEVELACTIONS& actions, C_SCENARIO_WORLD& world,
                                       C_INVENTORY& inventory, C_RANDOM15& random)
    : m_actions(actions),
      m_world(world),
      m_inventory(inventory),
      m_random(random),
      m_zoneActivity(static_cast<size_t>(std::max(0, actions.ZoneCount())), 0) {}

// Action clocks use differences of the absolute time, while morphs and periodic timers use the
// delta, so both must describe the same frame.
void C_SCENARIO_RUNTIME::SetTime(uint32_t now, uint32_t delta) {
    m_now = now;
    m_delta = delta;
}

// ---- launching ----

bool C_SCENARIO_RUNTIME::LaunchActionUse(const C_ACTION_ACTOR_USE& action) const {
    return m_actions.ConditionsHold(action);
}

// While the running list is being walked, new records wait in a second list, so they get their
// first update in the next walk instead of later in this one. The caller runs the begin phase,
// which resets the clock.
void C_SCENARIO_RUNTIME::AddRunning(C_ACTION_ACTOR_USE* action) {
    // A record runs once: launching it again while it runs restarts its clock in the begin
    // phase. Appending it a second time would end it twice, and an action that launches its
    // own name at its end would double the list at every end.
    if (IsRunning(*action)) {
        return;
    }
    (m_walkingRunning ? m_launchedDuringWalk : m_running).push_back(action);
}

// Both lists are searched, otherwise a record launched twice during one walk would be appended
// twice.
bool C_SCENARIO_RUNTIME::IsRunning(const C_ACTION_ACTOR_USE& action) const {
    return std::find(m_running.begin(), m_running.end(), &action) != m_running.end() ||
           std::find(m_launchedDuringWalk.begin(), m_launchedDuringWalk.end(), &action) !=
               m_launchedDuringWalk.end();
}

// Launches the actions of this name for each present character in the mask, then the actorless
// ones if the mask has the kActorNone bit. RESERVEZONE is handed on to the launched records, and
// CHARACTER is the one on whose behalf the launch happens, or -1.
void C_SCENARIO_RUNTIME::LaunchNamedActions(std::string_view name, uint32_t mask,
                                            int32_t reserveZone, int32_t character) {
    // An action can launch others from its begin phase, so two that name each other would recurse
    // without end; past this depth a launch does nothing.
    if (m_launchDepth >= kMaxLaunchDepth) {
        return;
    }
    ++m_launchDepth;
    // The relative masks need a launching character: for character 1, kActorOthers becomes 0x0700
    // without 0x0200, which is 0x0500. With CHARACTER -1 they stay as they are, contain neither a
    // character bit nor kActorNone, and launch nothing.
    if (IsCharacter(character)) {
        if (mask == kActorCurrent) {
            mask = CharacterBit(character);
        } else if (mask == kActorOthers) {
            mask = kActorAnyone & ~CharacterBit(character);
        }
    }
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if ((mask & CharacterBit(i)) != 0 && m_world.IsCharacterPresent(i)) {
            // The held object is dropped first, so the search below looks for actions with object
            // -1. With checkCanAct, a character that cannot act now only gets actions marked
            // canAlwaysAct.
            m_world.SetHeldObject(i, -1);
            PerformNamedAction(i, name, false, reserveZone, {.checkCanAct = true});
        }
    }
    if ((mask & kActorNone) != 0) {
        m_actions.ResetActionCursor();
        while (C_ACTION_ACTOR_USE* action = m_actions.FindNextAction(kActorNone, name)) {
            if (!LaunchActionUse(*action)) {
                continue;
            }
            // Written even when it is -1, so the record does not keep a zone from an earlier
            // launch.
            action->reserveZone = reserveZone;
            // The search position is shared state in m_actions. CanStart and the begin phase may
            // run searches of their own, so it is saved before them and restored after, or this
            // loop would continue from the wrong place.
            const size_t cursor = m_actions.ActionCursor();
            AddRunning(action);
            if (CanStart(*action)) {
                BeginPhase(*action, nullptr, -1);
            }
            m_actions.SetActionCursor(cursor);
        }
    }
    --m_launchDepth;
}

void C_SCENARIO_RUNTIME::EnterLevel() {
    // kActorAll is 0x1700, the three character bits plus kActorNone, so actorless entering actions
    // are launched too.
    LaunchNamedActions("ENTERING", kActorAll, -1, -1);
}

bool C_SCENARIO_RUNTIME::CanAct(int32_t character) const {
    return !m_characters[static_cast<size_t>(character)].busy &&
           !m_world.IsPlayingCantDo(character);
}

// Finds the first action of this name that has a place to walk to, ignoring conditions and the
// held object. It serves only as a destination for a failed attempt and is not launched. It moves
// the shared search cursor.
C_ACTION_ACTOR_USE* C_SCENARIO_RUNTIME::FindFallback(int32_t character, std::string_view name) {
    m_actions.ResetActionCursor();
    while (C_ACTION_ACTOR_USE* action = m_actions.FindNextAction(CharacterBit(character), name)) {
        if (action->actorDummy) {
            return action;
        }
    }
    return nullptr;
}

// Tries the matching actions in search order and stops at the first that launches. If none does,
// the reaction mode of the name decides whether the character shows that it is impossible and
// whether it walks somewhere first.
void C_SCENARIO_RUNTIME::PerformNamedAction(int32_t character, std::string_view name, bool run,
                                            int32_t reserveZone, C_PERFORM_CHOICE choice) {
    if (!IsCharacter(character)) {
        return;
    }
    const bool canAct = !choice.checkCanAct || CanAct(character);
    // Leaving through an exit must work whatever the character holds, so EXIT is searched without
    // an object, as is a caller's request to ignore it.
    const int32_t object = choice.ignoreHeldObject || platform::AsciiEqualNoCase(name, "EXIT")
                               ? -1
                               : m_world.HeldObject(character);
    const int32_t mode = m_actions.ReactionMode(name);
    C_ACTION_ACTOR_USE* fallback = nullptr;
    int32_t candidates = 0;
    bool failed = false;

    m_actions.ResetActionCursor();
    while (C_ACTION_ACTOR_USE* action =
               m_actions.FindNextActionWithObject(CharacterBit(character), name, object)) {
        if (!canAct && !action->canAlwaysAct) {
            continue;
        }
        ++candidates;
        if (LaunchAction(character, *action, run)) {
            if (reserveZone != -1) {
                action->reserveZone = reserveZone;
            }
            return;
        }
        // Only the first refused candidate with a dummy is remembered, so the character walks to
        // the place of the earliest match.
        if (mode == kReactionManifest && fallback == nullptr && action->actorDummy) {
            fallback = action;
        }
        failed = true;
    }
    // A character that could not act shows no reaction either, so its current action is left
    // undisturbed.
    if (!canAct || mode == kReactionDontManifest) {
        return;
    }
    // Nothing matched the name with this object, so any action of that name may supply the
    // destination: the character's own first, then the others in order. For character 1 that is 1,
    // 0, 2. The mode that forbids moving keeps the fallback null.
    if (candidates == 0) {
        failed = true;
        if (mode != kReactionManifestButDontMove) {
            fallback = FindFallback(character, name);
            for (int32_t other = 0; other < kCharacterCount && fallback == nullptr; ++other) {
                if (other != character) {
                    fallback = FindFallback(other, name);
                }
            }
        }
    }
    if (!failed) {
        return;
    }
    m_world.PushImpossibleReaction(character, fallback);
    if (fallback != nullptr) {
        m_world.Go(character, TranslationOf(fallback->actorDummy.target), run);
    }
}

bool C_SCENARIO_RUNTIME::LaunchAction(int32_t character, C_ACTION_ACTOR_USE& action, bool run) {
    // With both dummies set, the action is open only to a character strictly nearer to the near
    // one; equal distances refuse it. This lets two actions of the same name serve the two sides
    // of one place.
    if (action.nearDummy && action.farDummy) {
        const C_VECTOR3 at = m_world.CharacterPosition(character);
        if (DistanceSquared(at, TranslationOf(action.farDummy.target)) <=
            DistanceSquared(at, TranslationOf(action.nearDummy.target))) {
            return false;
        }
    }
    if (!LaunchActionUse(action)) {
        return false;
    }
    // Launching only pushes the command. The character becomes busy and the action's phases run
    // later, from StartActionCommand on.
    m_world.PushActionCommand(character, &action);
    if (action.actorDummy) {
        m_world.Go(character, TranslationOf(action.actorDummy.target), run);
    }
    return true;
}

// ---- the character's action command ----

bool C_SCENARIO_RUNTIME::IsBusy(int32_t character) const {
    return IsCharacter(character) && m_characters[static_cast<size_t>(character)].busy;
}

// The pointer stays set after the action has finished, since finishing clears only the busy flag.
// Use IsBusy to learn whether the action is still being performed.
C_ACTION_ACTOR_USE* C_SCENARIO_RUNTIME::CurrentAction(int32_t character) const {
    return IsCharacter(character) ? m_characters[static_cast<size_t>(character)].action : nullptr;
}

void C_SCENARIO_RUNTIME::StartActionCommand(int32_t character, C_ACTION_ACTOR_USE& action) {
    if (!IsCharacter(character)) {
        return;
    }
    C_CHARACTER& state = m_characters[static_cast<size_t>(character)];
    state.action = &action;
    state.begun = false;
    // The inventory closes only for character 0. This and the release of the held object happen
    // even if the start is refused just below.
    if (character == 0) {
        m_world.CloseInventory();
    }
    m_world.SetHeldObject(character, -1);
    // The occupancy test comes first because CanStart has side effects, which must not happen for
    // an action that is turned away by an occupied zone. A refused command is popped without the
    // character ever becoming busy.
    if ((action.zone >= 0 && IsZoneOccupied(action.zone)) || !CanStart(action)) {
        m_world.PopCommand(character);
        return;
    }
    state.busy = true;
    const C_ANIMATION_REF& animation = action.actorAnimation;
    bool blend = action.blend;
    if (!blend) {
        m_world.CutMovement(character);
    }
    if (action.actorPlaceDummy) {
        // The character walked to one dummy but must play from another, so it jumps there and its
        // animation is cut in rather than blended.
        if (action.actorDummy && action.actorDummy.target != action.actorPlaceDummy.target) {
            blend = false;
        }
        m_world.PlaceAtDummy(character, action.actorPlaceDummy.target, blend);
    }
    if (animation.IsSet()) {
        m_world.PlayCharacterAnimation(character, animation, blend);
    } else if (!action.noHoldAnimation) {
        m_world.PlayIdle(character, blend ? kIdleBlend : kIdleCut);
    }
    // Without a fade into an animation there is nothing to wait for and the action begins at once.
    // Otherwise UpdateActionCommand begins it when the transition is over.
    if (!blend || !animation.IsSet()) {
        OnActionBegin(character);
    }
}

void C_SCENARIO_RUNTIME::OnActionBegin(int32_t character) {
    C_CHARACTER& state = m_characters[static_cast<size_t>(character)];
    C_ACTION_ACTOR_USE& action = *state.action;
    state.begun = true;
    // The begin phase resets the clock, so time spent fading does not count towards the action's
    // delays.
    BeginPhase(action, m_world.CharacterNode(character), character);
    if (action.facialMorph) {
        m_world.SetFacialMorph(character, action.facialMorph.target);
    }
    // Lasts until FinishActionCommand sets the offset back to 0.
    if (action.fakeDistance > 0.01f) {
        m_world.SetDrawOffset(character, action.fakeDistance);
    }
}

void C_SCENARIO_RUNTIME::UpdateActionCommand(int32_t character) {
    if (!IsCharacter(character)) {
        return;
    }
    C_CHARACTER& state = m_characters[static_cast<size_t>(character)];
    if (state.action == nullptr || !state.busy || m_world.IsInTransition(character)) {
        return;
    }
    C_ACTION_ACTOR_USE& action = *state.action;
    // The fade into the character's animation is over: the action begins now (once, even
    // when the world never reported the end of the fade).
    if (!state.begun) {
        OnActionBegin(character);
        return;
    }
    // An action without a character animation, or whose animation has been replaced by another,
    // counts as done on the character's side, so it cannot hang on an animation that no longer
    // plays.
    bool characterDone = true;
    if (action.actorAnimation.IsSet() &&
        m_world.IsCurrentCharacterAnimation(character, action.actorAnimation)) {
        characterDone = m_world.CharacterAnimationFinished(character);
    }
    // Holds the action while another present, busy character performs the named one. The clock is
    // not advanced meanwhile, so the next advance adds the whole wait at once: held from 1000 to
    // 3000 ms, it grows by 2000.
    if (!action.waitForAction.empty()) {
        for (int32_t i = 0; i < kCharacterCount; ++i) {
            const C_ACTION_ACTOR_USE* other = m_characters[static_cast<size_t>(i)].action;
            if (i != character && m_world.IsCharacterPresent(i) && other != nullptr &&
                m_characters[static_cast<size_t>(i)].busy && other->name == action.waitForAction) {
                return;
            }
        }
    }
    if (!AdvanceActionTime(action, m_now, m_world.CharacterNode(character))) {
        return;
    }
    ShowTextWhenDue(action);
    const bool finished = IsActionFinished(action);
    if (!characterDone) {
        return;
    }
    if (finished) {
        FinishActionCommand(character);
        return;
    }
    // The character is done before the objects, morph or delays are. It waits at the end dummy in
    // its idle, and this is repeated each update until the rest has finished.
    if (action.endDummy) {
        m_world.PlaceAtDummy(character, action.endDummy.target, false);
    }
    if (!action.noHoldAnimation) {
        m_world.PlayIdle(character, kIdleSoftBlend);
    }
}

void C_SCENARIO_RUNTIME::DriveCharacterAction(int32_t character) {
    if (!IsCharacter(character)) {
        return;
    }
    const C_CHARACTER& state = m_characters[static_cast<size_t>(character)];
    // Nothing is driven during the opening fade, because the action's object animations are
    // started only by the begin phase or later.
    if (state.action != nullptr && state.busy && state.begun) {
        DriveActionAnimations(*state.action, m_now);
    }
}

void C_SCENARIO_RUNTIME::FinishActionCommand(int32_t character) {
    C_CHARACTER& state = m_characters[static_cast<size_t>(character)];
    C_ACTION_ACTOR_USE& action = *state.action;
    // Busy is cleared and the command popped before the end phase. That phase may launch a new
    // action for this same character, which would otherwise be refused as busy or have its own
    // command popped.
    state.busy = false;
    m_world.PopCommand(character);
    if (action.endDummy) {
        m_world.PlaceAtDummy(character, action.endDummy.target, false);
        m_world.PlayIdle(character, kIdleSoftBlend);
    }
    C_NODE* object = action.object.target;
    if (action.usedObject >= 0) {
        // These effects need a used object; with usedObject -1 the inventory is left alone.
        switch (action.objectEffect) {
            case kEffectTake:
                m_inventory.Add(action.usedObject);
                if (object != nullptr) {
                    object->SetHidden(true);
                }
                break;
            case kEffectUseAndLet:
                if (action.letAtEndNode && object != nullptr) {
                    // The object is left in the scene at its current world place. One that was
                    // linked to the character without a node to leave it at goes back to the level
                    // root, so it stops following the character.
                    object->AttachKeepWorld(action.letAtEndNode.target);
                } else if (object != nullptr && action.objectLinked) {
                    object->AttachKeepWorld(m_world.LevelRoot());
                }
                m_inventory.Remove(action.usedObject);
                break;
            case kEffectUseAndHide:
                if (object != nullptr) {
                    object->SetHidden(true);
                }
                m_inventory.Remove(action.usedObject);
                break;
            case kEffectMute:
                // The used object is exchanged for the result object.
                m_inventory.Remove(action.usedObject);
                m_inventory.Add(action.resultObject);
                break;
            default:
                break;
        }
    }
    // Kept outside the switch because it touches no inventory and so works without a used object.
    if (action.objectEffect == kEffectKeepAndHide && object != nullptr) {
        object->SetHidden(true);
    }
    if (action.annihilation) {
        m_world.CutToBase(character);
    }
    m_world.SetDrawOffset(character, 0.0f);
    EndPhase(action, character);
}

// ---- phases ----

bool C_SCENARIO_RUNTIME::CanStart(C_ACTION_ACTOR_USE& action) {
    // More than a test: on success it also queues the cancellation and sets the background
    // animation, so call it once per start. A disabled zone refuses before either happens.
    if (action.zone >= 0 && !m_world.IsZoneEnabled(action.zone)) {
        return false;
    }
    if (!action.cancelName.empty()) {
        // Cancelling is deferred because this may run while the running list is being walked. The
        // entry stays in m_cancels until a walk meets that record, and the search moves the shared
        // action cursor.
        m_actions.ResetActionCursor();
        if (C_ACTION_ACTOR_USE* cancel =
                m_actions.FindNextActionWithObject(action.cancelActors, action.cancelName, -1)) {
            m_cancels.push_back(cancel);
        }
    }
    if (action.defaultAnimationNode) {
        m_world.SetBackgroundAnimation(action.defaultAnimationNode.target,
                                       action.defaultAnimation.target, false);
    }
    return true;
}

void C_SCENARIO_RUNTIME::ShowText(const C_ACTION_ACTOR_USE& action) {
    m_world.QueueText(action.textKey);
}

// Starts everything that has no delay and resets the clock for what has one. CHARACTERNODE is null
// and CHARACTER is -1 for actorless actions.
void C_SCENARIO_RUNTIME::BeginPhase(C_ACTION_ACTOR_USE& action, C_NODE* characterNode,
                                    int32_t character) {
    if (!action.textKey.empty() && action.textDelay == 0) {
        ShowText(action);
    }
    // Reset before the launches below, so the record's clock is already valid if one of them
    // reaches this same action.
    action.elapsed = 0;
    action.previousElapsed = 0;
    action.lastTime = m_now;
    if (action.objectDelay == 0) {
        StartObjectAnimation(action, characterNode);
    }
    if (!action.beginLaunchName.empty()) {
        LaunchNamedActions(action.beginLaunchName, action.beginLaunchActors, action.reserveZone,
                           character);
    }
    if (!action.videoPath.empty()) {
        m_world.StartVideo(
            {action.videoPath, action.videoDelay, action.videoMesh.target, action.videoFullScreen});
    }
    // The sound shares the object's delay; with a delay it is played from AdvanceActionTime
    // instead.
    if (action.objectDelay == 0 && action.sound) {
        m_world.PlaySound(*action.sound.target);
    }
}

void C_SCENARIO_RUNTIME::StartObjectAnimation(C_ACTION_ACTOR_USE& action, C_NODE* characterNode) {
    if (C_NODE* object = action.object.target) {
        object->SetHidden(false);
        if (action.objectLinked) {
            object->Detach();
            // An identity matrix puts the object exactly at the origin of whatever it is attached
            // to next. With neither a link node nor a hand to be found, it stays detached.
            object->SetLocalMatrix(C_MATRIX::Identity());
            if (C_NODE* link = action.linkNode.target) {
                object->Attach(link);
                link->SetHidden(false);
                if (link->Parent() != nullptr) {
                    link->Parent()->SetHidden(false);
                }
            } else if (characterNode != nullptr) {
                if (C_NODE* hand = characterNode->FindByName(kHandNode)) {
                    object->Attach(hand);
                }
            }
        } else if (C_NODE* root = m_world.LevelRoot();
                   root != nullptr && object->Parent() != root) {
            object->Attach(root);
        }
        if (action.objectAnimation) {
            m_world.PlayNodeAnimation(object, action.objectAnimation.target);
        }
        if (action.morphMesh && action.morph) {
            m_world.StartMorph(action.morphMesh.target, action.morph.target);
        }
    }
    for (int32_t i = 0; i < action.extraCount; ++i) {
        C_NODE* node = action.extraNode[i].target;
        if (node == nullptr) {
            continue;
        }
        node->SetHidden(false);
        // An extra node without an animation is only made visible and keeps its parent.
        if (C_ANIMATION* animation = action.extraAnimation[i].target) {
            C_NODE* root = m_world.LevelRoot();
            if (root != nullptr && node->Parent() != root) {
                node->Attach(root);
            }
            m_world.PlayNodeAnimation(node, animation);
        }
    }
}

// Adds the time since the last call and returns whether the object delay is over, which the
// callers require before they show text or test for the end. The object is started in the one
// frame that crosses the delay: with a delay of 500, going from 490 to 510 starts it, and the next
// frame, with 510 as previous time, does not.
bool C_SCENARIO_RUNTIME::AdvanceActionTime(C_ACTION_ACTOR_USE& action, uint32_t now,
                                           C_NODE* characterNode) {
    if (now != action.lastTime) {
        action.previousElapsed = action.elapsed;
        action.elapsed += now - action.lastTime;
        action.lastTime = now;
        if (action.objectDelay != 0) {
            if (action.elapsed < action.objectDelay) {
                return false;
            }
            if (action.previousElapsed < action.objectDelay && action.object) {
                StartObjectAnimation(action, characterNode);
                if (action.sound) {
                    m_world.PlaySound(*action.sound.target);
                }
            }
        }
        return true;
    }
    // No time has passed, as in the frame where the action began. A delayed action reports not
    // ready, so it is not handled again in the same frame.
    return action.objectDelay == 0;
}

void C_SCENARIO_RUNTIME::ShowTextWhenDue(const C_ACTION_ACTOR_USE& action) {
    // Only in the frame that reaches the delay: one that lands on it exactly would otherwise
    // show the text again in the next frame, whose previous time is the delay itself.
    if (action.textDelay != 0 && !action.textKey.empty() &&
        action.previousElapsed < action.textDelay && action.textDelay <= action.elapsed) {
        ShowText(action);
    }
}

// True when both delays have passed and none of the action's own animations or its morph is still
// running.
bool C_SCENARIO_RUNTIME::IsActionFinished(const C_ACTION_ACTOR_USE& action) const {
    // Landing exactly on the delay does not count as finished, since the object was started in
    // that very frame: with a delay of 500, elapsed 500 waits and 501 goes on to the tests below.
    if (action.objectDelay != 0 && action.elapsed <= action.objectDelay) {
        return false;
    }
    if (action.textDelay != 0 && action.elapsed < action.textDelay) {
        return false;
    }
    bool finished = true;
    if (action.objectAnimation && action.object) {
        // If the object now plays something else, this action's animation is over; waiting for it
        // would keep the action alive for good. The extra nodes follow the same rule.
        finished = m_world.NodeAnimation(action.object.target) != action.objectAnimation.target ||
                   m_world.NodeAnimationFinished(action.object.target);
    }
    if (action.morph) {
        finished = finished && m_world.MorphFinished(action.morph.target);
    }
    for (int32_t i = 0; i < action.extraCount; ++i) {
        C_NODE* node = action.extraNode[i].target;
        C_ANIMATION* animation = action.extraAnimation[i].target;
        if (node != nullptr && animation != nullptr && m_world.NodeAnimation(node) == animation &&
            !m_world.NodeAnimationFinished(node)) {
            finished = false;
        }
    }
    return finished;
}

// Drives only nodes that still play this action's animation, so one taken over by another action
// is not driven twice.
void C_SCENARIO_RUNTIME::DriveActionAnimations(C_ACTION_ACTOR_USE& action, uint32_t now) {
    if (C_NODE* object = action.object.target) {
        if (action.objectAnimation &&
            m_world.NodeAnimation(object) == action.objectAnimation.target) {
            m_world.DriveNodeAnimation(object, now);
        }
        if (action.morph) {
            // Morphs advance by a step in seconds, 16 ms giving 0.016, while node animations get
            // the absolute time. A second call in the same frame would therefore advance the morph
            // twice.
            m_world.AdvanceMorph(action.morph.target, static_cast<float>(m_delta) / 1000.0f);
        }
    }
    for (int32_t i = 0; i < action.extraCount; ++i) {
        C_NODE* node = action.extraNode[i].target;
        C_ANIMATION* animation = action.extraAnimation[i].target;
        if (node != nullptr && animation != nullptr && m_world.NodeAnimation(node) == animation) {
            m_world.DriveNodeAnimation(node, now);
        }
    }
}

void C_SCENARIO_RUNTIME::EndPhase(C_ACTION_ACTOR_USE& action, int32_t character) {
    // Variables change first, and passages and zones before the end launch, so the launched
    // actions are tested against the state this action leaves behind.
    m_actions.ApplyInstructions(action);
    if (action.passageToOpen >= 0) {
        m_world.SetPassageOpen(action.passageToOpen, true);
    }
    if (action.passageToClose >= 0) {
        m_world.SetPassageOpen(action.passageToClose, false);
    }
    if (C_NODE* node = action.unhideMeshNode.target) {
        if (C_GRO3D* gro = node->AsGRO3D()) {
            gro->SetHideMeshes(false);
        }
    }
    if (action.unhideNode) {
        action.unhideNode->SetHidden(false);
    }
    if (action.hideNode) {
        action.hideNode->SetHidden(true);
    }
    for (int32_t i = 0; i < action.disableCount; ++i) {
        if (action.disableZone[i] >= 0) {
            m_world.SetZoneEnabled(action.disableZone[i], false);
        }
    }
    // Enabling comes after disabling, so a zone in both lists ends up enabled.
    for (int32_t i = 0; i < action.enableCount; ++i) {
        if (action.enableZone[i] >= 0) {
            m_world.SetZoneEnabled(action.enableZone[i], true);
        }
    }
    // Hides the object for the cases FinishActionCommand does not reach: actorless actions and
    // records without a used object.
    if (action.objectEffect == kEffectUseAndHide && action.object) {
        action.object->SetHidden(true);
    }
    if (!action.endLaunchName.empty()) {
        LaunchNamedActions(action.endLaunchName, action.endLaunchActors, action.reserveZone,
                           character);
    }
    if (IsCharacter(character) && action.actorState != kStateUnchanged) {
        m_world.SetCharacterState(character, action.actorState);
    }
    if (action.musicAtEnd) {
        m_world.StartMusic();
    }
    if (action.levelAdvance != 0) {
        m_world.SetLevelAdvance(action.levelAdvance);
    }
    if (action.clickGreyAsWhite) {
        m_world.SetClickGreyAsWhite();
    }
}

// ---- per frame ----

void C_SCENARIO_RUNTIME::ComputeOccupancy() {
    // Rebuilt from nothing at each call; launches made afterwards show up only at the next one.
    std::fill(m_zoneActivity.begin(), m_zoneActivity.end(), 0);
    const auto mark = [this](int32_t zone) {
        if (zone >= 0 && static_cast<size_t>(zone) < m_zoneActivity.size()) {
            m_zoneActivity[static_cast<size_t>(zone)] = 1;
        }
    };
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        const C_ACTION_ACTOR_USE* action = m_characters[static_cast<size_t>(i)].action;
        // The action pointer outlives the action, so the command must also be on top for its
        // reserved zone to count.
        if (action != nullptr && m_world.IsCharacterPresent(i) && m_world.IsActionCommandOnTop(i)) {
            mark(action->reserveZone);
        }
    }
    for (const C_ACTION_ACTOR_USE* action : m_running) {
        mark(action->reserveZone);
    }
}

// A zone is also occupied when it is linked to an active one. Zones outside the table, including
// -1, are free.
bool C_SCENARIO_RUNTIME::IsZoneOccupied(int32_t zone) const {
    if (zone < 0 || static_cast<size_t>(zone) >= m_zoneActivity.size()) {
        return false;
    }
    if (m_zoneActivity[static_cast<size_t>(zone)] != 0) {
        return true;
    }
    for (size_t j = 0; j < m_zoneActivity.size(); ++j) {
        if (m_zoneActivity[j] != 0 && m_actions.ZoneLink(zone, static_cast<int32_t>(j))) {
            return true;
        }
    }
    return false;
}

// Walks by index and advances only when the current record stays. Removing A from A, B, C leaves
// C, B, so the same index must be visited again or C would miss its update.
void C_SCENARIO_RUNTIME::UpdateRunningActions() {
    m_walkingRunning = true;
    size_t i = 0;
    while (i < m_running.size()) {
        C_ACTION_ACTOR_USE* action = m_running[i];
        // A cancelled record leaves without its end phase, so its instructions and end launches do
        // not happen. One cancel entry is used up by this.
        const auto cancel = std::find(m_cancels.begin(), m_cancels.end(), action);
        if (cancel != m_cancels.end()) {
            SwapRemove(m_running, i);
            SwapRemove(m_cancels, static_cast<size_t>(cancel - m_cancels.begin()));
            continue;
        }
        if (!AdvanceActionTime(*action, m_now, nullptr)) {
            ++i;
            continue;
        }
        ShowTextWhenDue(*action);
        if (IsActionFinished(*action)) {
            // Removed before its end phase, which may launch more.
            SwapRemove(m_running, i);
            // The record is no longer listed, so an end launch of its own name is accepted as a
            // new run.
            EndPhase(*action, -1);
            continue;
        }
        DriveActionAnimations(*action, m_now);
        ++i;
    }
    // Cleared only after the walk; the records launched meanwhile then join the list and are first
    // advanced in the next walk.
    m_walkingRunning = false;
    m_running.insert(m_running.end(), m_launchedDuringWalk.begin(), m_launchedDuringWalk.end());
    m_launchedDuringWalk.clear();
}

void C_SCENARIO_RUNTIME::UpdatePeriodics() {
    for (C_PERIODIC_ACTION& periodic : m_actions.Periodics()) {
        // Recomputed each time from the current occupancy, so a timer resumes as soon as none of
        // its connected zones is occupied.
        periodic.paused = false;
        for (int32_t i = 0; i < periodic.connectedCount; ++i) {
            if (periodic.connectedZones[i] >= 0 && IsZoneOccupied(periodic.connectedZones[i])) {
                periodic.paused = true;
            }
        }
        // The node is driven only while it plays one of this record's animations. This happens
        // before the timer, so an animation the timer starts is first driven in the next update.
        if (C_NODE* node = periodic.node.target; node != nullptr && !periodic.animationFinished) {
            C_ANIMATION* current = m_world.NodeAnimation(node);
            for (int32_t i = 0; i < periodic.animationCount; ++i) {
                if (current != nullptr && current == periodic.animations[i].target) {
                    m_world.DriveNodeAnimation(node, m_now);
                    periodic.animationFinished = m_world.NodeAnimationFinished(node);
                    break;
                }
            }
        }
        periodic.UpdateTimer(m_delta, *this);
    }
}

// ---- C_PERIODIC_HOST ----

uint32_t C_SCENARIO_RUNTIME::Random15() {
    return m_random.Next();
}

void C_SCENARIO_RUNTIME::PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) {
    m_world.PlayNodeAnimation(node, animation);
}

void C_SCENARIO_RUNTIME::PlaySound(const C_LEVEL_SOUND& sound) {
    m_world.PlaySound(sound);
}

void C_SCENARIO_RUNTIME::LaunchActorless(const std::string& name) {
    // With no launching character and no zone to reserve, only actorless records are considered.
    LaunchNamedActions(name, kActorNone, -1, -1);
}
