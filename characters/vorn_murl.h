#pragma once
// C_VORN_MURL: one of the three playable characters, 0 Zimpet, 1 Ravosh and 2 Quimbel. The
// running game creates them once per game, loads their model, animations, facial morphs and
// sounds (LoadGR), places them in each level (InitOnEnteringLevel), selects one, and calls
// Manage for every present character once per frame. Everything a character does is a command
// on its small command stack: standing idle, waiting, walking, performing an action, fidgeting
// when left alone, and showing that something is impossible.
//
// The character's part of an action (command kind 3) and the choice of actions are the scenario
// runtime's (C_SCENARIO_RUNTIME): the character calls it, and the runtime calls back through the
// game's C_SCENARIO_WORLD, which forwards each per-character call to the character
// (C_MURL_WORLD does that forwarding). Walk planning over the level's landmark graph is in
// walk_planning.cpp.
//
// Times are the game clock's milliseconds, given to Manage; the character never reads a clock.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "characters/animation_slots.h"
#include "characters/command_stack.h"
#include "engine/animation/animation_track.h"
#include "engine/core/ref_counted.h"
#include "engine/math/math.h"
#include "navigation/landmark_graph.h"
#include "navigation/pathfinder_astar.h"
#include "scenario/scenario_runtime.h"

class C_ANIMATION;
class C_CHARACTER_AUDIO;
class C_GRO3D;
class C_MESH;
class C_MORPH;
class C_NODE;
class C_PARTICLE_SYSTEM;
class C_RANDOM15;
class C_RENDER_CONTEXT;
class C_VORN_LEVEL;
class C_VORN_LEVELACTIONS;
struct C_ACTION_ACTOR_USE;
struct C_ANIMATION_REF;

using C_LANDMARK_PATHFINDER = TM_PATHFINDER_ASTAR<C_LANDMARK*>;

class C_VORN_MURL {
public:
    // Where the characters' folders lie: "..\DATA\Base\" + internal name + "\".
    static constexpr const char* kBaseFolder = "..\\DATA\\Base\\";
    // A walking order starts this late, so that a double click can make it a run.
    static constexpr uint32_t kWalkDelay = 300;
    // Units per millisecond.
    static constexpr float kWalkSpeed = 1.0f / 22.0f;
    static constexpr float kRunSpeed = 0.1f;
    // The turn of PlaceAtDummy and FaceCamera with blend.
    static constexpr float kPlacementTime = 100.0f;
    // The soft cross-fade of an idle animation while an action waits.
    static constexpr float kSoftBlendTime = 1000.0f;
    // The height band of the landmarks a walk starts and ends at.
    static constexpr float kLandmarkTolerance = 10.0f;

    // INDEX 0, 1 or 2; NAME "Zimpet", "Ravosh" or "Quimbel" (its folder under kCharacterBaseFolder
    // and its model's root node). RANDOM (the annoy threshold and the choice of a fidget) and AUDIO
    // (null: silent) outlive the character. Finds its 16 sounds (a missing file stays silent).
    C_VORN_MURL(std::string_view name, int32_t index, C_RANDOM15& random,
                C_CHARACTER_AUDIO* audio = nullptr);
    virtual ~C_VORN_MURL();
    C_VORN_MURL(const C_VORN_MURL&) = delete;
    C_VORN_MURL& operator=(const C_VORN_MURL&) = delete;

    // ---- identity ----
    const std::string& Name() const { return m_name; }
    int32_t Index() const { return m_index; }
    // The language text of "ZIMPET", "RAVOSH" or "QUIMBEL", set by the game; the internal name
    // until then.
    const std::string& DisplayName() const { return m_displayName; }
    void SetDisplayName(std::string_view name) { m_displayName = name; }
    void SetAudio(C_CHARACTER_AUDIO* audio) { m_audio = audio; }

    // ---- resources ----
    // Loads the model "Base.x" of the character's folder, its animations (Walk.x and Run.x,
    // then the slot-name files), its facial morphs and, for Quimbel, the staff emitter, all
    // made in CONTEXT; plays HOLD. False only when the model cannot be loaded (nothing else is
    // loaded then); missing animations and morphs leave their slots empty.
    bool LoadGR(C_RENDER_CONTEXT& context);
    // The model step of LoadGR on a model built elsewhere (LoadGR calls it; tests and tools
    // use it directly): the "orps" child swap, the root's name, the skeleton root, the head mesh
    // and the draw priority. Replaces any model and empties every slot.
    void SetModel(std::unique_ptr<C_GRO3D> model);
    // Puts ANIMATION (taking a reference; null empties the slot) in SLOT. It must drive the
    // model's nodes (bound to it).
    void SetSlotAnimation(int32_t slot, C_ANIMATION* animation);
    // The emitter step of LoadGR: for Quimbel, when the model has "QuimbelStick", hangs
    // "StickExtremity" under it and makes the staff emitter in CONTEXT.
    void MakeStaffEmitter(C_RENDER_CONTEXT& context);

    // The model's root node (the character's node), or null before a model is set.
    C_GRO3D* Node() const { return m_model.Get(); }
    // The skeleton root "Bip" + name, or null.
    C_NODE* SkeletonRoot() const { return m_skeleton; }
    // The first mesh under the node name + "Tete", or null.
    C_MESH* HeadMesh() const { return m_head; }
    C_ANIMATION* SlotAnimation(int32_t slot) const;
    C_MORPH* SlotMorph(int32_t slot) const;
    // The sound file of SLOT (0..17), empty when the file is missing.
    const std::string& SoundPath(int32_t slot) const;
    // Quimbel's staff: the emitter (null for the others and without "QuimbelStick"), the tip
    // node it follows, and whether it emits. The game hangs the emitter on a node drawn after
    // the game scene (its particles are in world space).
    C_PARTICLE_SYSTEM* StaffEmitter() const { return m_emitter.Get(); }
    C_NODE* StaffTip() const { return m_staffTip; }
    bool StaffEmitterOn() const { return m_staffOn; }

    // ---- the level ----
    // Places the character for a new level: remembers LEVEL, PATHFINDER, ACTIONS and RUNTIME
    // (all of them may be null; they outlive the character's stay in the level), attaches the
    // node under SCENE_ROOT and shows it, resets the command stack and the states, and puts
    // the character at its arrival dummy "DUMMY_<NAME>_ARRIVEE" of the level (at the origin,
    // with its orientation kept, without one).
    void InitOnEnteringLevel(C_NODE* sceneRoot, C_VORN_LEVEL* level,
                             C_LANDMARK_PATHFINDER* pathfinder, C_VORN_LEVELACTIONS* actions,
                             C_SCENARIO_RUNTIME* runtime);
    // What the running game's UnloadLevel needs before the level goes: the node leaves the
    // scene root, the walk and the node's controller are dropped, the command stack is back to
    // idle, a level animation or morph in use is let go (HOLD is set at once in its place) and
    // every pointer into the level is forgotten.
    void LeaveLevel();

    // ---- the frame ----
    // One frame at game time NOW, DELTA ms after the previous one.
    void Manage(uint32_t now, uint32_t delta);

    // ---- commands ----
    // Walks (or runs) to TARGET: a walk command, and for a walk a wait of kWalkDelay above it.
    void Go(const C_VECTOR3& target, bool run);
    // False, and nothing pushed, when the stack is full.
    bool PushCommand(const C_MURL_COMMAND& command);
    void PopCommand();
    // Keeps only the idle command and drops the walk track (the node loses its controller).
    void CutToBase();
    void PushActionCommand(C_ACTION_ACTOR_USE* action);
    // The impossible reaction after a failed choice; FALLBACK (may be null) gives Quimbel's
    // place dummy.
    void PushImpossibleReaction(const C_ACTION_ACTOR_USE* fallback);
    const C_MURL_COMMAND_STACK& Commands() const { return m_stack; }
    bool IsActionCommandOnTop() const { return m_stack.TopKind() == kCommandAction; }
    // Choosing and launching one of the character's actions NAME, through the level's
    // scenario runtime (nothing without one).
    void PerformNamedAction(std::string_view name, bool run, int32_t reserveZone,
                            C_SCENARIO_RUNTIME::C_PERFORM_CHOICE choice);
    bool LaunchAction(C_ACTION_ACTOR_USE& action, bool run);

    // The command handlers, called by Manage for the top command: StartCommand when it became
    // the top, then UpdateCommand once per frame.
    virtual void UpdateCommand(const C_MURL_COMMAND& command, uint32_t now);
    virtual void StartCommand(const C_MURL_COMMAND& command, uint32_t now);

    // ---- walk planning (the start of the walk command) ----
    // Plans and starts the walk to TARGET, or ends the walk command at once when the character
    // is there; a walk that cannot be planned ends in the CANTDO reaction.
    void PlanWalk(const C_VECTOR3& target, bool run);
    // Follows the path from START to GOAL: performs the action a passage on it asks for, or
    // builds the walk to WALK_TARGET. False when there is no path.
    bool FollowPlan(const C_VECTOR3& walkTarget, C_LANDMARK* start, C_LANDMARK* goal, bool run);
    // Puts the walk along PATH (straightened, from the character's position to TARGET) on the
    // node and plays WALK or RUN.
    void BuildWalk(const C_LANDMARK_PATH& path, const C_VECTOR3& target, bool run);
    // The walk being followed, or null.
    const C_PATH_TRACK* WalkTrack() const { return m_walk.get(); }

    // ---- animation ----
    // Plays a slot or a level animation: BLEND cross-fades (by the blend table), SOFT makes it
    // the soft cross-fade. Talking and reacting slots turn the character to the camera; a slot
    // brings its facial morph. An empty slot does nothing.
    void PlayAnimation(const C_ANIMATION_REF& animation, bool blend, bool soft = false);
    void PlaySlot(int32_t slot, bool blend, bool soft = false);
    // READY when selected, else HOLD; nothing when frozen or when that animation plays.
    void PlayIdle(bool blend, bool soft = false);
    // The cross-fade time in ms from slot FROM to slot TO (kNoSlot: not a slot).
    static float BlendTime(int32_t from, int32_t to);
    C_ANIMATION* CurrentAnimation() const;
    // The slot of the current animation, or kNoSlot.
    int32_t CurrentSlot() const;
    bool IsCurrentAnimation(const C_ANIMATION_REF& animation) const;
    // Whether the current animation has finished (true without one).
    bool AnimationFinished() const;
    bool IsPlayingCantDo() const { return CurrentSlot() == kSlotCantDo; }
    // Stops the looping sound of a walk, run or fidget and cuts the current animation.
    void CutMovement();
    // Whether the model cross-fades now (from the moment a blended animation is played), and
    // whether a cross-fade ended in this frame.
    bool IsInTransition() const;
    bool TransitionEndedThisFrame() const { return m_transitionEnded; }
    // MORPH (null: none) restarts on the head mesh and advances with the frames.
    void SetFacialMorph(C_MORPH* morph);
    C_MORPH* FacialMorph() const { return m_facialMorph; }

    // ---- placement ----
    // Puts the node where the model's first child stands at DUMMY: over kPlacementTime ms when
    // BLEND, else at once.
    void PlaceAtDummy(C_NODE* dummy, bool blend);
    // Turns to the level camera over kPlacementTime ms, where the character stands or, while
    // a placement moves it, where that placement ends.
    void FaceCamera();
    // The translation of the node's local matrix.
    C_VECTOR3 Position() const;
    // Whether the node's controller is the placement interpolation.
    bool IsPlacing() const { return m_controller == E_CONTROLLER::kPlacement; }

    // ---- states ----
    void Select();
    void Deselect(bool keepPose);
    // Out of the game (Manage does nothing); HIDDEN also hides the node and switches the staff
    // emitter off.
    void SetOut(bool hidden);
    bool IsOut() const { return m_out; }
    bool IsAbsent() const { return m_absent; }
    void SetAbsent(bool absent) { m_absent = absent; }
    bool IsSelectable() const { return m_selectable; }
    void SetSelectable(bool selectable) { m_selectable = selectable; }
    bool IsSelected() const { return m_selected; }
    bool IsFrozen() const { return m_frozen; }
    void SetFrozen(bool frozen) { m_frozen = frozen; }
    // Performing an action (the runtime's busy flag).
    bool IsBusy() const;
    // False while busy or while the current animation is CANTDO.
    bool CanAct() const;
    // The state an action's end gives its character (the actor states 1 to 5); true when
    // the game must then select the first available character.
    bool ApplyActorState(int32_t state);
    int32_t HeldObject() const { return m_heldObject; }
    void SetHeldObject(int32_t object) { m_heldObject = object; }
    // The action being performed (the top command is its action command), or null.
    C_ACTION_ACTOR_USE* CurrentAction() const { return m_currentAction; }
    // The zone the current action reserves while its command is on top, else -1.
    int32_t OccupiedZone() const;
    uint32_t AnnoyThreshold() const { return m_annoyThreshold; }
    uint32_t AnnoyAccumulated() const { return m_annoyAccumulated; }

    // ---- drawing and picking ----
    float DrawOffset() const { return m_drawOffset; }
    void SetDrawOffset(float offset) { m_drawOffset = offset; }
    // The key the characters are ordered by for drawing, seen from CAMERA (the level camera's
    // position); CURRENT when this is the current character. Smaller keys are drawn last, on top.
    float DrawOrderKey(const C_VECTOR3& camera, bool current) const;
    // The stencil reference of the node's render-state override: 3 wins over 2 over 1.
    void SetDrawPriority(uint32_t reference);
    // Tests the world ray against the character's meshes: the squared distance of the nearest
    // hit closer than 1e8, or none (always none while the node is hidden; the game leaves out the
    // characters that are out or unselectable).
    std::optional<float> Pick(const C_VECTOR3& origin, const C_VECTOR3& direction) const;

private:
    enum class E_CONTROLLER : uint8_t { kNone, kWalk, kPlacement };

    void ProcessCommands(uint32_t now);
    void NewAnnoyThreshold();
    void DropWalk();
    void AdvanceController(uint32_t now);
    // Starts the node's controller KIND at the present time.
    void StartController(E_CONTROLLER kind);
    void MoveNodeTo(const C_MATRIX& target, bool blend);
    void PlayAnimationObject(C_ANIMATION* animation, int32_t slot, bool blend, bool soft);
    int32_t SlotOf(const C_ANIMATION* animation) const;
    static int32_t SoundSlot(int32_t slot);
    void StartSlotSound(int32_t slot);
    void StopSlotSound(int32_t slot);
    void UpdateTransition();
    void FollowGround();
    void ManageStaff(uint32_t now);
    bool CameraPosition(C_VECTOR3* position) const;

    std::string m_name;
    int32_t m_index;
    std::string m_displayName;
    C_RANDOM15& m_random;
    C_CHARACTER_AUDIO* m_audio;

    // Declared before what points into it (animations, morphs, emitter), so it goes last.
    TM_REF<C_GRO3D> m_model;
    C_NODE* m_skeleton = nullptr;
    C_MESH* m_head = nullptr;
    std::array<TM_REF<C_ANIMATION>, kSlotCount> m_slots;
    std::array<std::shared_ptr<C_MORPH>, kSlotCount> m_morphs;
    std::array<std::string, kSlotCount> m_sounds;
    C_MORPH* m_facialMorph = nullptr;
    TM_REF<C_PARTICLE_SYSTEM> m_emitter;
    C_NODE* m_staffTip = nullptr;
    bool m_staffOn = false;
    bool m_staffStartPending = false;

    C_MURL_COMMAND_STACK m_stack;
    bool m_out = false;
    bool m_absent = false;
    bool m_selectable = true;
    bool m_selected = false;
    bool m_frozen = false;
    bool m_followGround = false;
    uint32_t m_annoyAccumulated = 0;
    uint32_t m_annoyLast = 0;
    uint32_t m_annoyThreshold = 0;
    uint32_t m_waitAccumulated = 0;
    uint32_t m_waitLast = 0;
    int32_t m_heldObject = -1;
    C_ACTION_ACTOR_USE* m_currentAction = nullptr;
    // The animation the impossible reaction plays (null: none could be played).
    C_ANIMATION* m_reaction = nullptr;

    // The level's parts (not owned).
    C_NODE* m_sceneRoot = nullptr;
    C_VORN_LEVEL* m_level = nullptr;
    C_LANDMARK_PATHFINDER* m_pathfinder = nullptr;
    C_VORN_LEVELACTIONS* m_actions = nullptr;
    C_SCENARIO_RUNTIME* m_runtime = nullptr;

    // The node's controller: the walk track or the placement interpolation, with the time
    // it has run and the time of its last advance.
    std::unique_ptr<C_PATH_TRACK> m_walk;
    C_TWEEN_TRACK m_placement;
    // Where the placement interpolation ends.
    C_MATRIX m_placementTarget = C_MATRIX::Identity();
    E_CONTROLLER m_controller = E_CONTROLLER::kNone;
    float m_controllerElapsed = 0.0f;
    uint32_t m_controllerTime = 0;

    float m_rememberedHeight = 0.0f;
    bool m_inTransition = false;
    bool m_wasInTransition = false;
    bool m_transitionEnded = false;
    float m_drawOffset = 0.0f;
    uint32_t m_now = 0;
};
