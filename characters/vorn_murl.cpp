/*
 * Runs one playable character: it loads the model with its slot animations, facial morphs and
 * sounds, ties it to a level, and moves and animates it frame by frame. Calls from outside largely
 * push commands or set flags; Manage advances the animation and the node's controller, then
 * ProcessCommands starts and updates the top command, which chooses the next animation or
 * movement. PlayAnimationObject keeps sound, face and turn to the camera in step with the
 * animation. One controller at a time moves the node, a walk or a placement. The model comes
 * first, then InitOnEnteringLevel, the frames, and LeaveLevel before the level goes.
 */
#include "characters/vorn_murl.h"

#include <cmath>
#include <utility>

#include "characters/character_audio.h"
#include "characters/character_facts.h"
#include "engine/animation/animation.h"
#include "engine/animation/morph.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "io/stdio_file.h"
#include "level/grounds.h"
#include "level/vorn_level.h"
#include "scenario/random15.h"
#include "scenario/scenario_records.h"
#include "scenario/scenario_runtime.h"

namespace {

// The texture of the sparkles of Quimbel's staff.
constexpr const char* kStaffParticle = "..\\DATA\\Base\\Particles\\P1.tga";
// A quarter turn, pi/2 radians, about Z. LoadGR applies it to the skeleton root in Walk.x and
// Run.x, not to the other slot files.
constexpr float kWalkRootTurn = 1.5707964f;
constexpr float kWalkKeyDuration = 22.0f;
constexpr float kRunKeyDuration = 25.0f;
// Cross-fades to the idle animations and the moves.
constexpr float kBlendToWalk = 82.0f;
constexpr float kBlendToRun = 93.0f;
constexpr float kBlendWalkToIdle = 165.0f;
constexpr float kBlendRunToIdle = 93.0f;
constexpr float kBlendOther = 250.0f;
// The soft cross-fade snaps this many entries (the skeleton root) to their rest pose.
constexpr int32_t kSoftSnapEntries = 1;
// The annoy threshold: 42 s plus up to 57 s more.
constexpr uint32_t kAnnoyBase = 42000;
constexpr uint32_t kAnnoyRange = 57000;
// A start that changes the stack starts the new top in turn; a command kind that kept doing so
// would never end the frame.
constexpr int32_t kMaxStartsPerFrame = 64;

// The annoy slots must keep consecutive numbers, 2 to 6, for this range test and for the random
// choice in UpdateCommand.
bool IsAnnoy(int32_t slot) {
    return slot >= kSlotAnnoy01 && slot <= kSlotAnnoy05;
}

// The slots whose sound stops when another animation starts.
bool IsMovement(int32_t slot) {
    return slot == kSlotWalk || slot == kSlotRun || IsAnnoy(slot);
}

float DistanceSq(const C_VECTOR3& a, const C_VECTOR3& b) {
    return Vec3LengthSq(a - b);
}

}  // namespace

C_VORN_MURL::C_VORN_MURL(std::string_view name, int32_t index, C_RANDOM15& random,
                         C_CHARACTER_AUDIO* audio)
    : m_name(name), m_index(index), m_displayName(name), m_random(random), m_audio(audio) {
    for (int32_t slot = 0; slot < kSlotFileCount; ++slot) {
        const std::string path =
            std::string(kCharacterBaseFolder) + m_name + "\\Sounds\\" + kSlotNames[slot] + ".wav";
        // Only a file that exists has its path kept; an empty path marks a silent slot for
        // StartSlotSound and StopSlotSound.
        if (FileExists(path.c_str())) {
            m_sounds[static_cast<size_t>(slot)] = path;
        }
    }
    m_sounds[kSlotTalkO01] = m_sounds[kSlotTalk01];
    m_sounds[kSlotTalkO02] = m_sounds[kSlotTalk02];
}

C_VORN_MURL::~C_VORN_MURL() {
    // The model drops its current animation while the slot references still exist.
    if (m_model) {
        SetAnimation(m_model.Get(), nullptr);
    }
}

// ---- resources --------------------------------------------------------------------------------

bool C_VORN_MURL::LoadGR(C_RENDER_CONTEXT& context) {
    const std::string folder = std::string(kCharacterBaseFolder) + m_name + "\\";
    std::unique_ptr<C_GRO3D> model =
        LoadModelOrCompressed(context, (folder + "Base.x").c_str(), {.geometry = true});
    if (!model) {
        // Only a missing base model fails the load; a missing animation, morph or sound file just
        // leaves its slot empty.
        return false;
    }
    // SetModel empties the slots and morphs and finds the skeleton and head, so it has to run
    // before anything is bound or read below.
    SetModel(std::move(model));

    // Animations: built from their own files, then bound to the model. The sources stay alive
    // through the bound animations; slots 16 and 17 are second bindings of those of 11 and 12.
    std::array<TM_REF<C_ANIMATION>, kSlotFileCount> sources{};
    const auto load = [&](int32_t slot, const std::string& file) {
        std::unique_ptr<C_GRO3D> tree =
            LoadModelOrCompressed(context, (folder + file).c_str(), {.animations = true});
        if (!tree) {
            return false;
        }
        sources[static_cast<size_t>(slot)] =
            TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(tree)));
        return true;
    };
    const auto bind = [&](int32_t sourceSlot) {
        return TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(
            m_model.Get(), sources[static_cast<size_t>(sourceSlot)].Get(), nullptr));
    };
    const std::string skeleton = SkeletonRootName(m_name);
    for (const auto& [slot, file, keyDuration] :
         {std::tuple{kSlotWalk, kWalkFile, kWalkKeyDuration},
          std::tuple{kSlotRun, kRunFile, kRunKeyDuration}}) {
        if (!load(slot, file)) {
            continue;
        }
        sources[static_cast<size_t>(slot)]->RotateAboutZ(skeleton.c_str(), kWalkRootTurn);
        TM_REF<C_ANIMATION> bound = bind(slot);
        if (bound) {
            bound->SetKeyDuration(keyDuration);
            SetSlotAnimation(slot, bound.Get());
        }
    }
    for (int32_t slot = 0; slot < kSlotFileCount; ++slot) {
        // A slot already filled from Walk.x or Run.x is skipped. When that file was missing or
        // drove nothing of the model, the slot is still empty here and is tried again under its
        // slot name.
        if (SlotAnimation(slot) != nullptr || !load(slot, std::string(kSlotNames[slot]) + ".x")) {
            continue;
        }
        TM_REF<C_ANIMATION> bound = bind(slot);
        if (bound) {
            // The walk and the run keep their tracks' default: they repeat.
            if (slot != kSlotWalk && slot != kSlotRun) {
                // Playing once lets AnimationFinished turn true, which is how UpdateCommand ends a
                // fidget or an impossible reaction.
                bound->SetRepeat(false);
            }
            SetSlotAnimation(slot, bound.Get());
        }
    }
    for (const int32_t slot : {kSlotHold, kSlotReady}) {
        // The idle poses run until something replaces them, so the repeat switched off above is
        // put back on.
        if (C_ANIMATION* animation = SlotAnimation(slot)) {
            animation->SetRepeat(true);
        }
    }
    for (const auto& [instance, slot] :
         {std::pair{kSlotTalkO01, kSlotTalk01}, std::pair{kSlotTalkO02, kSlotTalk02}}) {
        if (SlotAnimation(slot) != nullptr) {
            // A second binding rather than the same object: SlotOf finds slots by pointer, so a
            // shared object would be reported as slot 11 and never as 16. The test above also
            // makes sure that the source was loaded.
            SetSlotAnimation(instance, bind(slot).Get());
        }
    }

    // Facial morphs: one file per slot; 16 and 17 share those of 11 and 12.
    for (int32_t slot = 0; slot < kSlotFileCount; ++slot) {
        const std::string path = folder + kSlotNames[slot] + ".vmh";
        if (FileExists(path.c_str())) {
            m_morphs[static_cast<size_t>(slot)] = ReadMorphFile(context, path.c_str());
        }
    }
    m_morphs[kSlotTalkO01] = m_morphs[kSlotTalk01];
    m_morphs[kSlotTalkO02] = m_morphs[kSlotTalk02];
    if (m_head != nullptr) {
        m_head->SetTweenDrawing(true);
    }

    PlaySlot(kSlotHold, true);
    MakeStaffEmitter(context);
    return true;
}

void C_VORN_MURL::SetModel(std::unique_ptr<C_GRO3D> model) {
    // Whatever belongs to the old model is let go before the new one arrives: current animation,
    // slot bindings, morphs, emitter, staff tip, skeleton and head. The slots are empty afterwards
    // and have to be filled again.
    if (m_model) {
        SetAnimation(m_model.Get(), nullptr);
    }
    m_slots = {};
    m_facialMorph = nullptr;
    m_morphs = {};
    m_emitter.Reset();
    m_staffTip = nullptr;
    m_staffOn = false;
    m_skeleton = nullptr;
    m_head = nullptr;
    m_model = TM_REF<C_GRO3D>(model.release());
    if (!m_model) {
        return;
    }
    // The body before the skeleton would be drawn before its bones are posed: swapped.
    const TM_OBJECT_ARRAY<C_OBJECT>& children = m_model->Children();
    if (children.Count() >= 2) {
        // Both pointers are read before any detaching, because CHILDREN refers to the model's own
        // list, which the swap reorders.
        C_NODE* first = children.At(0)->AsNode();
        C_NODE* second = children.At(1)->AsNode();
        if (first != nullptr && second != nullptr &&
            std::string_view(first->Name()).find("orps") != std::string_view::npos) {
            first->Detach();
            second->Detach();
            second->Attach(m_model.Get());
            first->Attach(m_model.Get());
        }
    }
    m_model->SetName(m_name);
    // The device skins the body over its palette and morphs the face between kept shapes:
    // the vertices never change, so the buffers stay from one draw to the next.
    SetKeepBuffers(m_model.Get(), true);
    m_skeleton = m_model->FindByName(SkeletonRootName(m_name));
    if (C_NODE* head = m_model->FindByName(HeadNodeName(m_name))) {
        m_head = FirstMesh(head);
    }
    // Gives each character its own reference: 3 for Zimpet, 2 for Ravosh, 1 for Quimbel.
    SetDrawPriority(static_cast<uint32_t>(3 - m_index));
}

void C_VORN_MURL::SetSlotAnimation(int32_t slot, C_ANIMATION* animation) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    // An animation that drives nothing of the model is no animation.
    if (animation != nullptr && animation->Entries().empty()) {
        animation = nullptr;
    }
    m_slots[static_cast<size_t>(slot)] = TM_REF<C_ANIMATION>(animation);
}

void C_VORN_MURL::MakeStaffEmitter(C_RENDER_CONTEXT& context) {
    if (m_index != kQuimbel || !m_model) {
        return;
    }
    C_NODE* stick = m_model->FindByName(kStaffNode);
    if (stick == nullptr) {
        return;
    }
    // The tip sits 10 units along the staff's own Y axis and follows the staff as its child.
    // AddOwnedChild hands it to the model, so m_staffTip is a plain pointer that SetModel only
    // clears.
    auto* tip = new C_NODE();
    tip->SetName(kStaffTipNode);
    tip->SetLocalMatrix(MatrixTranslation(0.0f, 10.0f, 0.0f));
    tip->Attach(stick);
    m_model->AddOwnedChild(tip);
    m_staffTip = tip;

    m_emitter = TM_REF<C_PARTICLE_SYSTEM>::Adopt(C_PARTICLE_SYSTEM::New(context, 128));
    const TM_REF<C_TEXTURE> texture =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Get(context, kStaffParticle));
    if (texture) {
        m_emitter->SetTexture(0, texture.Get());
    }
    m_emitter->rate = 20;
    m_emitter->spread = {1.0f, 1.0f, 1.0f};
    m_emitter->lifetime = 1.0f;
    m_emitter->emissionDuration = 300000.0f;
    m_emitter->startSize = 10.0f;
    m_emitter->endSize = 1.0f;
    m_emitter->startAlpha = 1.0f;
    m_emitter->endAlpha = 0.0f;
    m_emitter->startColor = 0xFFFFFF;
    m_emitter->endColor = 0x0000FF;
}

// Null for an empty slot and for one out of range, so kNoSlot can be passed without a test.
C_ANIMATION* C_VORN_MURL::SlotAnimation(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slots[static_cast<size_t>(slot)].Get() : nullptr;
}

C_MORPH* C_VORN_MURL::SlotMorph(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_morphs[static_cast<size_t>(slot)].get() : nullptr;
}

const std::string& C_VORN_MURL::SoundPath(int32_t slot) const {
    static const std::string kNone;
    return slot >= 0 && slot < kSlotCount ? m_sounds[static_cast<size_t>(slot)] : kNone;
}

// ---- the level --------------------------------------------------------------------------------

void C_VORN_MURL::InitOnEnteringLevel(C_NODE* sceneRoot, C_VORN_LEVEL* level,
                                      C_LANDMARK_PATHFINDER* pathfinder,
                                      C_VORN_LEVELACTIONS* actions, C_SCENARIO_RUNTIME* runtime) {
    m_sceneRoot = sceneRoot;
    m_level = level;
    m_pathfinder = pathfinder;
    m_actions = actions;
    m_runtime = runtime;
    if (m_model) {
        if (sceneRoot != nullptr) {
            m_model->Attach(sceneRoot);
        }
        m_model->SetHidden(false);
    }

    // Reset also marks the stack changed, so the first Manage starts the idle command. As the
    // animation is cleared further down, PlayIdle finds nothing playing and brings in HOLD.
    m_stack.Reset();
    m_annoyAccumulated = 0;
    m_annoyLast = 0;
    m_heldObject = -1;
    DropWalk();
    m_selected = false;
    m_currentAction = nullptr;
    m_reaction = nullptr;
    m_rememberedHeight = Position().y;

    C_NODE* dummy = nullptr;
    if (level != nullptr && m_index >= 0 && m_index < kCharacterCount) {
        dummy = level->Resources().FindGR(kCharacters[m_index].arrivalDummy);
    }
    if (dummy != nullptr) {
        PlaceAtDummy(dummy, false);
    } else if (m_model) {
        // With no arrival node, or no level, the character starts at the origin of its parent.
        m_model->LocalMatrix().SetTranslation({0.0f, 0.0f, 0.0f});
    }

    m_controller = E_CONTROLLER::kNone;
    SetFacialMorph(nullptr);
    m_out = false;
    m_selectable = true;
    m_inTransition = m_wasInTransition = m_transitionEnded = false;
    m_followGround = false;
    NewAnnoyThreshold();
    m_staffOn = m_emitter != nullptr;
    // Makes ManageStaff start the emitter on the first managed frame, with that frame's time, even
    // if it was running before.
    m_staffStartPending = m_staffOn;
    if (m_emitter) {
        m_emitter->camera = level != nullptr ? level->Camera() : nullptr;
    }
    if (m_model) {
        SetAnimation(m_model.Get(), nullptr);
    }
    m_frozen = false;
    m_drawOffset = 0.0f;
}

void C_VORN_MURL::LeaveLevel() {
    const int32_t slot = CurrentSlot();
    if (IsMovement(slot)) {
        StopSlotSound(slot);
    }
    if (m_model) {
        m_model->Detach();
        // A level animation goes with the level: the model must not keep it as its current one.
        if (CurrentAnimation() != nullptr && slot == kNoSlot) {
            SetAnimation(m_model.Get(), SlotAnimation(kSlotHold));
        }
    }
    bool ownMorph = false;
    // A morph that is not one of the character's own came from outside and may go with the level,
    // so the face lets go of it; an own morph stays.
    for (const auto& morph : m_morphs) {
        ownMorph = ownMorph || (morph.get() == m_facialMorph);
    }
    if (m_facialMorph != nullptr && !ownMorph) {
        SetFacialMorph(nullptr);
    }
    m_stack.Reset();
    DropWalk();
    m_controller = E_CONTROLLER::kNone;
    m_currentAction = nullptr;
    m_reaction = nullptr;
    m_heldObject = -1;
    m_followGround = false;
    m_drawOffset = 0.0f;
    if (m_emitter) {
        m_emitter->camera = nullptr;
    }
    m_sceneRoot = nullptr;
    m_level = nullptr;
    m_pathfinder = nullptr;
    m_actions = nullptr;
    m_runtime = nullptr;
}

// ---- the frame --------------------------------------------------------------------------------

void C_VORN_MURL::Manage(uint32_t now, uint32_t delta) {
    // Kept for StartController, which is reached through calls that carry no time.
    m_now = now;
    // 1. An action whose command left the top is no longer performed.
    if (m_currentAction != nullptr && !IsActionCommandOnTop()) {
        m_currentAction = nullptr;
    }
    // 2.
    if (m_out || !m_model) {
        // An out character stops here: its animation, movement and commands stand still until
        // InitOnEnteringLevel clears m_out.
        return;
    }
    // 3. A finished placement lets go of the node.
    if (m_controller == E_CONTROLLER::kPlacement && m_placement.Finished()) {
        m_controller = E_CONTROLLER::kNone;
    }
    // 4. The model's animations and the node's controller.
    UpdateAnimation(m_model.Get(), now);
    // Writes the model's local matrix for this frame. FollowGround must come later, or the
    // controller's height would overwrite the ground height.
    AdvanceController(now);
    // 5.
    UpdateTransition();
    // 6.
    if (!m_inTransition && m_facialMorph != nullptr) {
        // The face waits for the body: the morph stands still during a fade. DELTA is in ms and
        // Advance gets seconds, so 40 becomes 0.04.
        m_facialMorph->Advance(static_cast<float>(delta) / 1000.0f);
    }
    // 7. The action's own animations, unless the character fades into the action's one.
    if (m_currentAction != nullptr && m_runtime != nullptr &&
        !(m_inTransition && IsCurrentAnimation(m_currentAction->actorAnimation))) {
        m_runtime->DriveCharacterAction(m_index);
    }
    // 8.
    if (m_followGround) {
        FollowGround();
    }
    // 9.
    ProcessCommands(now);
    // 10.
    ManageStaff(now);
    // 11. The sound of an animation starts once the fade into it is over.
    if (m_transitionEnded) {
        const int32_t slot = CurrentSlot();
        // An animation outside the slots has no sound here, and one that ended during its own fade
        // gets none.
        if (slot != kNoSlot && !AnimationFinished()) {
            StartSlotSound(slot);
        }
    }
}

void C_VORN_MURL::ProcessCommands(uint32_t now) {
    // Starting a command may push or pop, which sets the mark again and brings the loop round to
    // the new top. A pop counts as much as a push, so a walk uncovered by a popped command is
    // started afresh and planned again.
    for (int32_t starts = 0; m_stack.TakeChanged() && starts < kMaxStartsPerFrame; ++starts) {
        // A copy, not a reference: starting the command can pop it or push another into its place
        // in the array.
        const C_MURL_COMMAND top = m_stack.Top();
        StartCommand(top, now);
    }
    const C_MURL_COMMAND top = m_stack.Top();
    // The top left after the starts is updated in the same frame. What this update pushes or
    // uncovers is started on the next one.
    UpdateCommand(top, now);
}

bool C_VORN_MURL::IsInTransition() const {
    const C_ANIMATION* current = CurrentAnimation();
    if (current == nullptr) {
        return false;
    }
    // One node still blending is enough for the whole character to count as fading.
    for (const C_ANIMATION::C_ENTRY& entry : current->Entries()) {
        if (entry.target->Animation().blending != 0) {
            return true;
        }
    }
    return false;
}

void C_VORN_MURL::UpdateTransition() {
    // The old value is saved before the new one is taken. m_transitionEnded is then true for a
    // single update, the first without a fade after one with a fade.
    m_wasInTransition = m_inTransition;
    m_inTransition = IsInTransition();
    m_transitionEnded = !m_inTransition && m_wasInTransition;
}

void C_VORN_MURL::FollowGround() {
    if (m_level == nullptr) {
        return;
    }
    C_MATRIX& local = m_model->LocalMatrix();
    // The search begins 40 units above the feet, so rising ground is still found: at height 100 it
    // begins at 140. A result below kNoGround is a real height; otherwise the last known one is
    // kept, so a gap in the ground does not drop the character.
    const float height =
        m_level->Grounds().GroundHeightBelow(local.m[3][0], local.m[3][2], local.m[3][1] + 40.0f);
    if (height < C_LEVEL_GROUNDS::kNoGround) {
        local.m[3][1] = height;
        m_rememberedHeight = height;
    } else {
        local.m[3][1] = m_rememberedHeight;
    }
}

void C_VORN_MURL::ManageStaff(uint32_t now) {
    if (!m_emitter || !m_staffOn) {
        return;
    }
    if (m_staffStartPending || !m_emitter->IsStarted()) {
        m_emitter->Start(now);
        m_staffStartPending = false;
    }
    if (m_staffTip != nullptr) {
        m_emitter->position = m_staffTip->GetWorldMatrix().Translation();
    }
    m_emitter->Update(now);
}

// ---- commands ---------------------------------------------------------------------------------

void C_VORN_MURL::Go(const C_VECTOR3& target, bool run) {
    PushCommand(C_MURL_COMMAND::Walk(target, run));
    // The wait lies above the walk and therefore runs first; the walk is started and planned only
    // once the wait is popped. A run has no wait and starts at the next ProcessCommands.
    if (!run) {
        PushCommand(C_MURL_COMMAND::Wait(kWalkDelay));
    }
}

bool C_VORN_MURL::PushCommand(const C_MURL_COMMAND& command) {
    return m_stack.Push(command);
}

void C_VORN_MURL::PopCommand() {
    m_stack.Pop();
}

void C_VORN_MURL::CutToBase() {
    m_stack.CutToBase();
    // Without this the controller would go on moving the model along a walk whose command is gone.
    // PopCommand leaves the walk alone, so UpdateCommand drops a finished one itself.
    DropWalk();
}

void C_VORN_MURL::PushActionCommand(C_ACTION_ACTOR_USE* action) {
    PushCommand(C_MURL_COMMAND::Action(action));
}

void C_VORN_MURL::PushImpossibleReaction(const C_ACTION_ACTOR_USE* fallback) {
    // The command keeps the fallback to read its place dummy; it changes nothing of it.
    PushCommand(
        C_MURL_COMMAND::Of(kCommandImpossibleChoice, const_cast<C_ACTION_ACTOR_USE*>(fallback)));
}

void C_VORN_MURL::PerformNamedAction(std::string_view name, bool run, int32_t reserveZone,
                                     C_SCENARIO_RUNTIME::C_PERFORM_CHOICE choice) {
    if (m_runtime != nullptr) {
        m_runtime->PerformNamedAction(m_index, name, run, reserveZone, choice);
    }
}

bool C_VORN_MURL::LaunchAction(C_ACTION_ACTOR_USE& action, bool run) {
    return m_runtime != nullptr && m_runtime->LaunchAction(m_index, action, run);
}

void C_VORN_MURL::NewAnnoyThreshold() {
    // For a 15-bit draw, 0 to 32767, the product stays below 2^32 and does not wrap. A draw of
    // 16384 adds 28500, for a threshold of 70500 ms; the highest draw adds 56998.
    m_annoyThreshold = kAnnoyBase + (m_random.Next() * kAnnoyRange) / 32768u;
}

void C_VORN_MURL::StartCommand(const C_MURL_COMMAND& command, uint32_t now) {
    // The walk alone turns this back on; under other commands the model keeps the height it was
    // placed at.
    m_followGround = false;
    switch (command.kind) {
        case kCommandIdle:
            PlayIdle(true);
            m_annoyAccumulated = 0;
            m_annoyLast = now;
            break;
        case kCommandWalk:
            m_followGround = true;
            PlanWalk(command.target, command.run);
            // FollowGround falls back on this height until it first finds ground during the walk.
            m_rememberedHeight = Position().y;
            break;
        case kCommandAction:
            // Set before the runtime is called, so the action is already the current one while
            // StartActionCommand runs. Without a runtime or an action there is nothing to start,
            // and the command is popped at once.
            m_currentAction = command.action;
            if (m_runtime != nullptr && command.action != nullptr) {
                m_runtime->StartActionCommand(m_index, *command.action);
            } else {
                PopCommand();
            }
            break;
        case kCommandAnnoy:
            m_annoyAccumulated = 0;
            NewAnnoyThreshold();
            break;
        case kCommandWait:
            m_waitAccumulated = 0;
            m_waitLast = now;
            break;
        case kCommandImpossibleChoice:
            // Quimbel reacts with ACTION at the fallback action's place, if it has one; the others
            // fall through to CANTDO where they stand. m_reaction records the animation so that
            // UpdateCommand can tell when it is over or was replaced. Either way the held object
            // is given up.
            if (m_index == kQuimbel) {
                if (command.action != nullptr && command.action->actorPlaceDummy) {
                    PlaceAtDummy(command.action->actorPlaceDummy.target, true);
                }
                m_reaction = SlotAnimation(kSlotAction);
                PlaySlot(kSlotAction, true);
                m_heldObject = -1;
                break;
            }
            [[fallthrough]];
        case kCommandImpossibleWalk:
            m_reaction = SlotAnimation(kSlotCantDo);
            PlaySlot(kSlotCantDo, true);
            m_heldObject = -1;
            break;
        default:
            break;
    }
}

void C_VORN_MURL::UpdateCommand(const C_MURL_COMMAND& command, uint32_t now) {
    if (command.kind != kCommandIdle) {
        m_annoyAccumulated = 0;
    }
    switch (command.kind) {
        case kCommandIdle:
            if (!m_selected && m_selectable) {
                m_annoyAccumulated += now - m_annoyLast;
                if (m_annoyAccumulated > m_annoyThreshold) {
                    PushCommand(C_MURL_COMMAND::Of(kCommandAnnoy));
                }
            }
            // Brought up to date even when no time was counted, so that the period spent selected
            // is not added in one lump after Deselect.
            m_annoyLast = now;
            break;
        case kCommandWalk:
            if (!m_walk) {
                // With no walk to follow, nothing would ever finish this command, so the character
                // goes back to idle.
                CutToBase();
            } else if (m_walk->Finished()) {
                // The walk goes first, so that its controller no longer holds the node when the
                // command below starts.
                DropWalk();
                PopCommand();
            }
            break;
        case kCommandAction:
            if (m_runtime != nullptr) {
                m_runtime->UpdateActionCommand(m_index);
            }
            break;
        case kCommandAnnoy:
            if (!IsAnnoy(CurrentSlot())) {
                // The first update finds no fidget playing and picks one; later updates wait for
                // its end. The product maps a 15-bit draw to 0 to 4: 16384 * 5 = 81920, shifted
                // right by 15, gives 2, so ANNOY03 plays.
                const int32_t slot =
                    kSlotAnnoy01 + static_cast<int32_t>((m_random.Next() * 5u) >> 15);
                if (SlotAnimation(slot) == nullptr) {
                    PopCommand();  // nothing to fidget with
                } else {
                    PlaySlot(slot, true);
                }
            } else if (AnimationFinished()) {
                PopCommand();
            }
            break;
        case kCommandWait:
            m_waitAccumulated += now - m_waitLast;
            // Strictly more than the duration: a wait of 500 ms is still on at 500 and over at
            // 501.
            if (m_waitAccumulated > command.duration) {
                PopCommand();
            }
            m_waitLast = now;
            break;
        case kCommandImpossibleChoice:
        case kCommandImpossibleWalk:
            // Also when the reaction had no animation to play, or another one replaced it.
            if (m_reaction == nullptr || CurrentAnimation() != m_reaction || AnimationFinished()) {
                CutToBase();
            }
            break;
        default:
            break;
    }
}

// ---- animation --------------------------------------------------------------------------------

float C_VORN_MURL::BlendTime(int32_t from, int32_t to) {
    // The target decides first, then the source: anything to WALK takes 82, WALK to HOLD 165, RUN
    // to READY 93 and TALK01 to HOLD 250.
    if (to == kSlotWalk) {
        return kBlendToWalk;
    }
    if (to == kSlotRun) {
        return kBlendToRun;
    }
    if (to == kSlotHold || to == kSlotReady) {
        if (from == kSlotWalk) {
            return kBlendWalkToIdle;
        }
        if (from == kSlotRun) {
            return kBlendRunToIdle;
        }
    }
    return kBlendOther;
}

void C_VORN_MURL::PlayAnimation(const C_ANIMATION_REF& animation, bool blend, bool soft) {
    if (animation.IsSlot()) {
        PlaySlot(animation.slot, blend, soft);
    } else if (animation.animation != nullptr) {
        // SlotOf recognises a slot animation passed by pointer, so it gets the same face, sound
        // and camera handling as one named by slot. Any other animation goes on with kNoSlot.
        PlayAnimationObject(animation.animation, SlotOf(animation.animation), blend, soft);
    }
}

void C_VORN_MURL::PlaySlot(int32_t slot, bool blend, bool soft) {
    // An empty slot changes nothing: the current animation plays on.
    if (C_ANIMATION* animation = SlotAnimation(slot)) {
        PlayAnimationObject(animation, slot, blend, soft);
    }
}

void C_VORN_MURL::PlayAnimationObject(C_ANIMATION* animation, int32_t slot, bool blend, bool soft) {
    if (animation == nullptr || !m_model) {
        return;
    }
    // Taken before the switch, because the sound to stop and the fade time both depend on what was
    // playing.
    const int32_t current = CurrentSlot();
    // A fidget's sound plays on into HOLD.
    if (IsMovement(current) && !(slot == kSlotHold && IsAnnoy(current))) {
        StopSlotSound(current);
    }
    if (slot != kNoSlot) {
        if (slot >= kSlotCantDo && slot <= kSlotGlad) {
            FaceCamera();
        }
        // A slot without a morph passes null, which clears the previous face. An animation outside
        // the slots skips this and leaves the face as it is.
        SetFacialMorph(SlotMorph(slot));
    }
    C_GRO3D* model = m_model.Get();
    if (!blend) {
        SetAnimation(model, animation);
    } else if (soft) {
        PartialCrossFadeAnimation(
            model, animation, kSoftBlendTime,
            {.count = kSoftSnapEntries, .blendFirst = true, .jumpTranslation = true});
        PartialCrossFadeAnimation(model, animation, kSoftBlendTime,
                                  {.count = kSoftSnapEntries, .jumpTranslation = true});
    } else {
        CrossFadeAnimation(model, animation, BlendTime(current, slot), false);
    }
}

void C_VORN_MURL::PlayIdle(bool blend, bool soft) {
    // A frozen character keeps its last animation, whether it is selected, deselected or back at
    // its idle command.
    if (m_frozen) {
        return;
    }
    const int32_t slot = m_selected ? kSlotReady : kSlotHold;
    C_ANIMATION* idle = SlotAnimation(slot);
    if (idle != nullptr && CurrentAnimation() != idle) {
        PlayAnimationObject(idle, slot, blend, soft);
    }
}

C_ANIMATION* C_VORN_MURL::CurrentAnimation() const {
    return m_model ? m_model->Animation().current : nullptr;
}

int32_t C_VORN_MURL::SlotOf(const C_ANIMATION* animation) const {
    if (animation == nullptr) {
        return kNoSlot;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (m_slots[static_cast<size_t>(slot)].Get() == animation) {
            return slot;
        }
    }
    return kNoSlot;
}

int32_t C_VORN_MURL::CurrentSlot() const {
    return SlotOf(CurrentAnimation());
}

bool C_VORN_MURL::IsCurrentAnimation(const C_ANIMATION_REF& animation) const {
    const C_ANIMATION* current = CurrentAnimation();
    // Needed before the slot test: an empty slot gives null and would otherwise match a model that
    // plays nothing.
    if (current == nullptr) {
        return false;
    }
    if (animation.IsSlot()) {
        return current == SlotAnimation(animation.slot);
    }
    return current == animation.animation;
}

bool C_VORN_MURL::AnimationFinished() const {
    const C_ANIMATION* current = CurrentAnimation();
    // Nothing playing counts as finished, so a command that waits for the end does not hang.
    return current == nullptr || current->Finished();
}

void C_VORN_MURL::CutMovement() {
    // Takes away the animation and its sound only; the command stack and the controller stay as
    // they are.
    const int32_t slot = CurrentSlot();
    if (IsMovement(slot)) {
        StopSlotSound(slot);
    }
    if (m_model) {
        SetAnimation(m_model.Get(), nullptr);
    }
}

void C_VORN_MURL::SetFacialMorph(C_MORPH* morph) {
    if (m_head == nullptr) {
        m_facialMorph = nullptr;
        return;
    }
    m_facialMorph = morph;
    if (morph != nullptr) {
        morph->Attach(m_head);
    } else {
        m_head->AttachMorph(nullptr, nullptr, 0.0f);
    }
}

// The audio side knows slots 0 to 15, so 16 is played as 11 and 17 as 12. Start and stop both have
// to use this mapping, or a sound started for TALKO01 could not be stopped.
int32_t C_VORN_MURL::SoundSlot(int32_t slot) {
    if (slot == kSlotTalkO01) {
        return kSlotTalk01;
    }
    if (slot == kSlotTalkO02) {
        return kSlotTalk02;
    }
    return slot;
}

void C_VORN_MURL::StartSlotSound(int32_t slot) {
    const std::string& path = SoundPath(slot);
    if (m_audio != nullptr && !path.empty()) {
        m_audio->StartSound(m_index, SoundSlot(slot), path, slot == kSlotWalk || slot == kSlotRun);
    }
}

void C_VORN_MURL::StopSlotSound(int32_t slot) {
    if (m_audio != nullptr && !SoundPath(slot).empty()) {
        m_audio->StopSound(m_index, SoundSlot(slot));
    }
}

// ---- placement --------------------------------------------------------------------------------

C_VECTOR3 C_VORN_MURL::Position() const {
    return m_model ? m_model->LocalMatrix().Translation() : C_VECTOR3{};
}

bool C_VORN_MURL::CameraPosition(C_VECTOR3* position) const {
    const C_CAMERA* camera = m_level != nullptr ? m_level->Camera() : nullptr;
    // *POSITION is not written without a level or a camera, so the result has to be tested.
    if (camera == nullptr) {
        return false;
    }
    *position = camera->Position();
    return true;
}

void C_VORN_MURL::StartController(E_CONTROLLER kind) {
    m_controller = kind;
    m_controllerElapsed = 0.0f;
    // The time of the latest Manage, so the next AdvanceController counts from there.
    m_controllerTime = m_now;
}

void C_VORN_MURL::AdvanceController(uint32_t now) {
    if (m_controller == E_CONTROLLER::kNone || m_model->IsHidden()) {
        return;
    }
    // Guards the unsigned subtraction: if the clock went back from 1000 to 990, it would wrap to
    // about 4.29 billion ms.
    if (now > m_controllerTime) {
        m_controllerElapsed += static_cast<float>(now - m_controllerTime);
    }
    m_controllerTime = now;
    C_MATRIX& local = m_model->LocalMatrix();
    if (m_controller == E_CONTROLLER::kWalk && m_walk) {
        m_walk->Sample(m_controllerElapsed, &local);
    } else if (m_controller == E_CONTROLLER::kPlacement) {
        m_placement.Sample(m_controllerElapsed, &local);
    }
}

void C_VORN_MURL::DropWalk() {
    m_walk.reset();
    if (m_controller == E_CONTROLLER::kWalk) {
        m_controller = E_CONTROLLER::kNone;
    }
}

void C_VORN_MURL::MoveNodeTo(const C_MATRIX& target, bool blend) {
    if (!blend) {
        m_model->SetLocalMatrix(target);
        // A running placement would overwrite the new matrix on the next frame, so it ends here. A
        // walk is not stopped.
        if (m_controller == E_CONTROLLER::kPlacement) {
            m_controller = E_CONTROLLER::kNone;
        }
        return;
    }
    m_placement.Set(m_model->LocalMatrix(), target, kPlacementTime, false);
    // Kept for FaceCamera, which may be called while this placement is still under way.
    m_placementTarget = target;
    StartController(E_CONTROLLER::kPlacement);
}

void C_VORN_MURL::PlaceAtDummy(C_NODE* dummy, bool blend) {
    if (!m_model || dummy == nullptr) {
        return;
    }
    C_MATRIX child = C_MATRIX::Identity();
    if (m_model->Children().Count() > 0) {
        if (const C_NODE* first = m_model->Children().At(0)->AsNode()) {
            child = first->LocalMatrix();
        }
    }
    // A child's place is child * model, so this matrix puts the first child, not the model's
    // origin, on the dummy. With pure shifts, a child at (0, 90, 0) and a dummy at (100, 90, 50)
    // put the model at (100, 0, 50). The dummy's local matrix is used, not its world matrix.
    MoveNodeTo(MatrixInverse(child) * dummy->LocalMatrix(), blend);
}

void C_VORN_MURL::FaceCamera() {
    C_VECTOR3 camera;
    if (!m_model || !CameraPosition(&camera)) {
        return;
    }
    // An action placed at its dummy with blend and then turned to the camera still ends at its
    // dummy.
    const C_VECTOR3 at =
        m_controller == E_CONTROLLER::kPlacement ? m_placementTarget.Translation() : Position();
    // Only x and z count, so the character turns about the vertical and stays upright.
    float dx = camera.x - at.x;
    float dz = camera.z - at.z;
    if (std::fabs(dx) < 0.0001f) {
        dx = 0.0f;
    }
    if (std::fabs(dz) < 0.0001f) {
        dz = 0.0f;
    }
    const float length = std::sqrt(dx * dx + dz * dz);
    // A camera straight above or below gives no direction, and the division would have a zero
    // divisor.
    if (length <= 0.0f) {
        return;
    }
    const float nx = dx / length;
    const float nz = dz / length;
    C_MATRIX target = C_MATRIX::Identity();
    // Rows 0 and 2 are the character's X and Z axes, with Z pointing away from the camera. A
    // camera toward -z gives nx 0 and nz -1, hence the identity; one toward +z gives X (-1, 0, 0)
    // and Z (0, 0, -1), a half turn.
    target.m[0][0] = -nz;
    target.m[0][2] = nx;
    target.m[2][0] = -nx;
    target.m[2][2] = -nz;
    target.SetTranslation(at);
    MoveNodeTo(target, true);
}

// ---- states -----------------------------------------------------------------------------------

void C_VORN_MURL::Select() {
    m_selected = true;
    if (m_stack.TopKind() == kCommandIdle) {
        PlayIdle(true);
    } else if (m_stack.TopKind() == kCommandAnnoy) {
        // The pop uncovers the idle command, which the next ProcessCommands starts with READY.
        PopCommand();
    }
}

void C_VORN_MURL::Deselect(bool keepPose) {
    m_selected = false;
    if (m_stack.TopKind() == kCommandAnnoy) {
        PopCommand();
    } else if (m_stack.TopKind() == kCommandIdle && !keepPose) {
        PlayIdle(true);
    }
}

void C_VORN_MURL::SetOut(bool hidden) {
    // Out without hiding leaves the model in the scene in its last pose, since Manage no longer
    // updates it.
    m_out = true;
    if (hidden) {
        if (m_model) {
            m_model->SetHidden(true);
        }
        m_staffOn = false;
    }
}

bool C_VORN_MURL::IsBusy() const {
    return m_runtime != nullptr && m_runtime->IsBusy(m_index);
}

bool C_VORN_MURL::CanAct() const {
    return !IsBusy() && !IsPlayingCantDo();
}

// True tells the caller that this character can no longer be the current one and a replacement is
// to be found, as C_MURL_WORLD::SetCharacterState does.
bool C_VORN_MURL::ApplyActorState(int32_t state) {
    switch (state) {
        case kStateOut:
            SetOut(false);
            return true;
        case kStateUnselectable:
            m_selectable = false;
            return true;
        case kStateSelectable:
            m_selectable = true;
            return false;
        case kStateOutAndHidden:
            SetOut(true);
            return true;
        case kStateFrozen:
            m_frozen = true;
            m_selectable = false;
            return true;
        default:
            return false;
    }
}

int32_t C_VORN_MURL::OccupiedZone() const {
    // An action command that was pushed but not yet started may have no current action; the answer
    // is then -1, no zone.
    return IsActionCommandOnTop() && m_currentAction != nullptr ? m_currentAction->reserveZone : -1;
}

// ---- drawing and picking ----------------------------------------------------------------------

float C_VORN_MURL::DrawOrderKey(const C_VECTOR3& camera, bool current) const {
    if (!m_model) {
        return 0.0f;
    }
    // Keys are squared distances, so the limits and offsets below are in squared units too. An
    // explicit draw offset comes before the other cases.
    const float distance = DistanceSq(camera, m_model->GetWorldMatrix().Translation());
    if (m_drawOffset > 0.01f) {
        return distance + m_drawOffset;
    }
    if (m_skeleton != nullptr) {
        const float skeleton = DistanceSq(camera, m_skeleton->GetWorldMatrix().Translation());
        const float z = m_skeleton->LocalMatrix().m[3][2];
        // The animation can carry the skeleton away from the model's origin; once it is clearly
        // farther from the camera, its own distance counts. With the origin 300 units away and the
        // skeleton 310, 96100 - 90000 = 6100 exceeds 5000, so 96100 is returned.
        if (skeleton - distance > 5000.0f) {
            return skeleton;
        }
        // A skeleton moved along the model's z raises the key in proportion: z = 30 adds 600.
        if (z > 20.0f) {
            return distance + z * 20.0f;
        }
    }
    // Reached only when no case above applied; the current character then sorts as slightly nearer
    // than it is.
    return current ? distance - 750.0f : distance;
}

void C_VORN_MURL::SetDrawPriority(uint32_t reference) {
    if (!m_model) {
        return;
    }
    C_RENDER_STATE_OVERRIDE& override = m_model->RenderStateOverride();
    override.off = 0;
    override.stencil = static_cast<uint16_t>(state_word::MakeStencil(true, reference));
}

std::optional<float> C_VORN_MURL::Pick(const C_VECTOR3& origin, const C_VECTOR3& direction) const {
    if (!m_model || m_model->IsHidden()) {
        return std::nullopt;
    }
    // The starting value doubles as the bound: a hit has to come in below it to count.
    float distance = 1e8f;
    if (m_model->Pick(origin, direction, nullptr, &distance, true, nullptr, nullptr) &&
        distance < 1e8f) {
        return distance;
    }
    return std::nullopt;
}
