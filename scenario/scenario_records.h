#pragma once
// The records a level's scenario script builds: one scripted action (C_ACTION_ACTOR_USE), the
// periodic ambient records (C_RANDOM_TIMER, C_TIMED_ANIMATION, C_PERIODIC_ACTION), the actor
// masks and the animation references. References point into the level and are not owned; each
// keeps the name the script gave it so that tools can tell what was written.

#include <array>
#include <cstdint>
#include <string>

class C_ANIMATION;
class C_MESH;
class C_MORPH;
class C_NODE;
struct C_LEVEL_SOUND;

// ---- actor masks ----
inline constexpr uint32_t kActorNone = 0x1000;
inline constexpr uint32_t kActorAll = 0x1700;
inline constexpr uint32_t kActorZimpet = 0x0100;
inline constexpr uint32_t kActorRavosh = 0x0200;
inline constexpr uint32_t kActorQuimbel = 0x0400;
inline constexpr uint32_t kActorAnyone = 0x0700;
inline constexpr uint32_t kActorCurrent = 0x2000;
inline constexpr uint32_t kActorOthers = 0x4000;
inline constexpr uint32_t kActorLot = 0x9000;
inline constexpr int32_t kCharacterCount = 3;

// The mask bit of character number CHARACTER (0 Zimpet, 1 Ravosh, 2 Quimbel).
constexpr uint32_t CharacterBit(int32_t character) {
    return 1u << (character + 8);
}

// A reference into the level: what NAME named there, null when it named nothing.
template <class T>
struct TM_LEVEL_REF {
    T* target = nullptr;
    std::string name;

    explicit operator bool() const { return target != nullptr; }
    T* operator->() const { return target; }
};

using C_NODE_REF = TM_LEVEL_REF<C_NODE>;
using C_ANIMATION_LEVEL_REF = TM_LEVEL_REF<C_ANIMATION>;
using C_MORPH_REF = TM_LEVEL_REF<C_MORPH>;
// A mesh, named by the node whose subtree gave it.
using C_MESH_REF = TM_LEVEL_REF<C_MESH>;
using C_SOUND_REF = TM_LEVEL_REF<const C_LEVEL_SOUND>;

// An animation reference: a character animation slot (1 to 17) or a level animation.
struct C_ANIMATION_REF {
    static constexpr int32_t kFirstSlot = 1;
    static constexpr int32_t kLastSlot = 17;

    int32_t slot = 0;
    C_ANIMATION* animation = nullptr;
    std::string name;

    bool IsSlot() const { return slot >= kFirstSlot && slot <= kLastSlot; }
    bool IsSet() const { return IsSlot() || animation != nullptr; }
};

// The inventory effects of an action at its end.
enum : int32_t {
    kEffectNone = 0,
    kEffectTake = 1,
    kEffectUseAndLet = 2,
    kEffectUseAndHide = 3,
    kEffectKeepAndHide = 4,
    kEffectMute = 5,
};

// The operators of instructions.
enum : int32_t {
    kOpNop = 0,
    kOpSet = 1,
    kOpInc = 2,
    kOpAdd = 3,
    kOpMod = 4,
    kOpDec = 5,
};

// The character states an action's end gives its character.
enum : int32_t {
    kStateUnchanged = 0,
    kStateOut = 1,
    kStateUnselectable = 2,
    kStateSelectable = 3,
    kStateOutAndHidden = 4,
    kStateFrozen = 5,
};

// One scripted action. Fields, in the order and with the defaults of the scenario's record.
struct C_ACTION_ACTOR_USE {
    static constexpr int32_t kMaxConditions = 4;
    static constexpr int32_t kMaxInstructions = 4;
    static constexpr int32_t kMaxExtras = 8;
    static constexpr int32_t kMaxEnableZones = 4;
    static constexpr int32_t kMaxDisableZones = 6;

    uint32_t actors = 0;
    std::string name;
    int32_t zone = -1;
    int32_t requiredObject = -1;
    int32_t conditionCount = 0;
    std::array<int32_t, kMaxConditions> conditionVar{};
    std::array<int32_t, kMaxConditions> conditionValue{};
    C_NODE_REF nearDummy, farDummy;
    C_NODE_REF actorDummy, actorPlaceDummy;
    C_ANIMATION_REF actorAnimation;
    C_MORPH_REF facialMorph;
    C_NODE_REF endDummy;
    int32_t objectEffect = kEffectNone;
    C_NODE_REF object;
    C_ANIMATION_LEVEL_REF objectAnimation;
    bool objectLinked = false;
    C_NODE_REF linkNode;
    uint32_t objectDelay = 0;
    C_NODE_REF letAtEndNode;
    int32_t extraCount = 0;
    std::array<C_NODE_REF, kMaxExtras> extraNode{};
    std::array<C_ANIMATION_LEVEL_REF, kMaxExtras> extraAnimation{};
    int32_t instructionCount = 0;
    std::array<int32_t, kMaxInstructions> instructionVar{};
    std::array<int32_t, kMaxInstructions> instructionValue{};
    std::array<int32_t, kMaxInstructions> instructionOp{};
    std::array<int32_t, kMaxInstructions> instructionValueVar{};
    std::string textKey;
    uint32_t textDelay = 0;
    int32_t usedObject = -1;
    int32_t resultObject = -1;
    int32_t passageToOpen = -1;
    int32_t passageToClose = -1;
    C_NODE_REF unhideMeshNode, unhideNode, hideNode;
    bool annihilation = false;
    std::string beginLaunchName, endLaunchName;
    uint32_t beginLaunchActors = kActorNone;
    uint32_t endLaunchActors = kActorNone;
    std::string cancelName;
    uint32_t cancelActors = kActorNone;
    int32_t enableCount = 0;
    std::array<int32_t, kMaxEnableZones> enableZone{};
    int32_t disableCount = 0;
    std::array<int32_t, kMaxDisableZones> disableZone{};
    uint32_t elapsed = 0;
    uint32_t lastTime = 0;
    uint32_t previousElapsed = 0;
    bool blend = true;
    std::string videoPath;
    uint32_t videoDelay = 0;
    bool videoFlag = true;
    C_MESH_REF videoMesh;
    bool videoFullScreen = false;
    int32_t actorState = kStateUnchanged;
    C_SOUND_REF sound;
    bool musicAtEnd = false;
    bool noHoldAnimation = false;
    bool canAlwaysAct = false;
    float fakeDistance = 0.0f;
    C_NODE_REF defaultAnimationNode;
    C_ANIMATION_LEVEL_REF defaultAnimation;
    C_MORPH_REF morph;
    C_MESH_REF morphMesh;
    int32_t levelAdvance = 0;
    bool clickGreyAsWhite = false;
    std::string waitForAction;
    int32_t reserveZone = -1;
    // The script line of the ACTION that opened the record (from 1).
    uint32_t line = 0;
};

// What a firing periodic record asks of the running game.
class C_PERIODIC_HOST {
public:
    virtual ~C_PERIODIC_HOST() = default;
    // A uniform value in 0..32767.
    virtual uint32_t Random15() = 0;
    virtual void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) = 0;
    virtual void PlaySound(const C_LEVEL_SOUND& sound) = 0;
    // Launches the actorless actions named NAME.
    virtual void LaunchActorless(const std::string& name) = 0;
};

// A timer that fires after a period plus a random extra below its range; it stands still while
// paused.
class C_RANDOM_TIMER {
public:
    static constexpr uint32_t kDefaultPeriod = 216000000;

    virtual ~C_RANDOM_TIMER() = default;
    virtual void Fire(C_PERIODIC_HOST& host) = 0;
    // One frame of DELTA ms: fires once the accumulated time passes the period and its extra.
    void UpdateTimer(uint32_t delta, C_PERIODIC_HOST& host);

    bool paused = false;
    uint32_t period = kDefaultPeriod;
    uint32_t periodRange = kDefaultPeriod;
    uint32_t extra = 0;
    uint32_t accumulated = 0;
};

// A timer that plays one of its animations (and its sound) on its node.
class C_TIMED_ANIMATION : public C_RANDOM_TIMER {
public:
    static constexpr int32_t kMaxAnimations = 8;

    void Fire(C_PERIODIC_HOST& host) override;
    // Plays entry I on the node.
    void PlayEntry(int32_t i, C_PERIODIC_HOST& host);

    C_NODE_REF node;
    std::array<C_ANIMATION_LEVEL_REF, kMaxAnimations> animations{};
    std::array<C_SOUND_REF, kMaxAnimations> sounds{};
    int32_t animationCount = 0;
    bool animationFinished = false;
};

// The record PERIODIC makes: fires one of its animations or launches one of its actions.
class C_PERIODIC_ACTION : public C_TIMED_ANIMATION {
public:
    static constexpr int32_t kMaxActions = 8;
    static constexpr int32_t kMaxConnectedZones = 8;

    void Fire(C_PERIODIC_HOST& host) override;

    std::array<std::string, kMaxActions> actionNames{};
    int32_t actionCount = 0;
    std::array<int32_t, kMaxConnectedZones> connectedZones{};
    int32_t connectedCount = 0;
    uint32_t line = 0;
};
