/*
 * Stands in for the level and the world so that a scenario can be run with no engine behind it.
 * The level answers name lookups from fixed tables filled in its constructor, and the world keeps
 * plain state for characters, zones and node animations, which its queries read back. Calls that
 * change something mostly also add a line of text to a log, and each class has its own. No time
 * passes here: a test sets the public finished flags itself, lets the scenario run, and compares
 * the text from Take(). The world holds a reference to the level, so the level has to be created
 * first and outlive it.
 */
#pragma once
// A small scripted level and world for the scenario tests: named zones, passages, nodes,
// animations, morphs, sounds and objects, and a world that records what the scenario asks of
// it as lines of text and lets a test say when animations finish.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/node.h"
#include "level/vorn_level.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/random15.h"
#include "scenario/scenario_level.h"
#include "scenario/scenario_runtime.h"
#include "scenario/scenario_world.h"

class C_TEST_LEVEL : public C_SCENARIO_LEVEL {
public:
    // The order of the names is part of what tests see, because indices are positions in these
    // lists and go into the log as numbers. DOOR is zone 0, KEY 1, LAMP 2, CURTAIN 3 and TABLE 4,
    // so disabling LAMP reads "disable 2". A new zone belongs at the end, and the world's
    // constructor must then enable one more.
    C_TEST_LEVEL() {
        m_root.SetName("ROOT");
        for (const char* zone : {"DOOR", "KEY", "LAMP", "CURTAIN", "TABLE"}) {
            m_zones.push_back(zone);
        }
        m_passages = {"P_DOOR", "P_HALL"};
        for (const char* node : {"D_DOOR", "D_KEY", "D_FAR", "D_NEAR", "KEYOBJ", "LAMPOBJ",
                                 "CURTAINOBJ", "HOLDER", "SCREEN", "HIDDEN"}) {
            auto n = std::make_unique<C_NODE>();
            n->SetName(node);
            // All nodes hang directly below the root; there is no deeper tree to search. The map
            // owns them and the root is only their parent.
            n->Attach(&m_root);
            m_nodes[node] = std::move(n);
        }
        for (const char* animation : {"OPEN", "SWING", "FLICKER", "IDLE_LAMP"}) {
            m_animations[animation] = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(nullptr));
        }
        m_objects = {"KEY", "COIN", "SCROLL"};
        m_sounds = {{"creak.wav", "CREAK"}, {"hum.wav", "HUM"}};
        m_texts = {"T_HELLO", "T_KEY", "T_DOOR", "T_LATE"};
    }

    int32_t ZoneCount() const override { return static_cast<int32_t>(m_zones.size()); }
    // An unknown name gives -1, here and in the passage and object lookups.
    int32_t ZoneIndex(std::string_view name) const override { return IndexIn(m_zones, name); }
    int32_t PassageIndex(std::string_view name) const override { return IndexIn(m_passages, name); }
    // The pointer stays owned by the level. Building a std::string is needed because the map is
    // keyed by std::string and has no transparent comparison.
    C_NODE* FindNode(std::string_view name) const override {
        const auto it = m_nodes.find(std::string(name));
        return it == m_nodes.end() ? nullptr : it->second.get();
    }
    C_ANIMATION* FindAnimation(std::string_view name) const override {
        const auto it = m_animations.find(std::string(name));
        return it == m_animations.end() ? nullptr : it->second.Get();
    }
    C_MORPH* FindMorph(std::string_view name) const override {
        // Morphs are only handed on to the world, never looked into: a token stands for one.
        return name == "SMILE" ? reinterpret_cast<C_MORPH*>(const_cast<int*>(&m_morphToken))
                               : nullptr;
    }
    // The pointer leads into m_sounds and stays good because that vector is not changed after
    // construction.
    const C_LEVEL_SOUND* FindSound(std::string_view name) const override {
        for (const C_LEVEL_SOUND& sound : m_sounds) {
            if (sound.name == name) {
                return &sound;
            }
        }
        return nullptr;
    }
    // Objects are matched without regard to case, so "coin" and "COIN" both give 1. The other
    // lookups compare exactly.
    int32_t ObjectIndex(std::string_view name) const override {
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (platform::AsciiEqualNoCase(m_objects[i], name)) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    bool HasTextKey(std::string_view key) const override { return IndexIn(m_texts, key) >= 0; }
    std::string LevelFolder() const override { return "..\\Data\\Levels\\Level01\\"; }
    int32_t AdvanceToMainLevel() const override { return -1; }
    // Goes to the level's own log and does not touch the world's zoneEnabled. A zone disabled here
    // still counts as enabled when the world is asked.
    void DisableZone(int32_t zone) override { log.push_back("disable " + std::to_string(zone)); }
    void SetAnimationLoop(C_ANIMATION*) override { log.push_back("loop"); }
    // The world has a method of the same name whose line leaves out the " now", and it writes to
    // the other log.
    void SetBackgroundAnimation(C_NODE* node, C_ANIMATION*, bool startNow) override {
        log.push_back(std::string("background ") + node->Name() + (startNow ? " now" : ""));
    }
    void DeclareGround(C_NODE* node, bool clickable, bool height) override {
        log.push_back(std::string("ground ") + node->Name() + (clickable ? " click" : "") +
                      (height ? " height" : ""));
    }
    // Hands the same animation back for whichever node is asked, so pointer comparisons in a test
    // still hold.
    C_ANIMATION* AnimationForNode(C_ANIMATION* animation, C_NODE*) override { return animation; }
    C_MESH* FirstMeshOf(C_NODE* node) override {
        // Only SCREEN and LAMPOBJ have a mesh; like morphs, meshes are opaque tokens here.
        const std::string name = node->Name();
        return name == "SCREEN" || name == "LAMPOBJ"
                   ? reinterpret_cast<C_MESH*>(&m_meshTokens[name == "SCREEN" ? 0 : 1])
                   : nullptr;
    }
    void PrepareForMorph(C_MESH*) override { log.push_back("prepare morph"); }
    void SetConstantTextKey(std::string_view key) override {
        log.push_back("constant " + std::string(key));
    }

    C_NODE* Node(const char* name) const { return FindNode(name); }
    C_NODE& Root() { return m_root; }

    // Separate from the world's log and not emptied by the world's Take(); a test reads or clears
    // it directly.
    std::vector<std::string> log;

private:
    static int32_t IndexIn(const std::vector<std::string>& list, std::string_view name) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == name) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // Declared before m_nodes, so it is destroyed after the nodes attached to it.
    C_NODE m_root;
    std::vector<std::string> m_zones, m_passages, m_objects, m_texts;
    std::map<std::string, std::unique_ptr<C_NODE>> m_nodes;
    std::map<std::string, TM_REF<C_ANIMATION>> m_animations;
    std::vector<C_LEVEL_SOUND> m_sounds;
    int m_morphToken = 0;
    // Two elements, so that SCREEN and LAMPOBJ get different addresses and can be told apart.
    int m_meshTokens[2] = {};
};

// The scripted world. Each character has a command stack of ("walk" | "action" | "reaction",
// action) entries; node animations run until the test finishes them.
class C_TEST_WORLD : public C_SCENARIO_WORLD {
public:
    struct C_COMMAND {
        std::string kind;
        // Set for "action" entries only and null for the other kinds. The command does not own it.
        C_ACTION_ACTOR_USE* action = nullptr;
    };
    struct C_CHARACTER {
        bool present = true;
        // -1 matches no object, since the indices from ObjectIndex start at 0.
        int32_t held = -1;
        bool cantDo = false;
        C_VECTOR3 position{};
        // The back of the vector is the top of the stack.
        std::vector<C_COMMAND> stack;
        std::string animation;
        bool animationFinished = false;
        int32_t state = 0;
    };

    // Five entries, one for each zone of the level, all enabled at the start. Zone calls index
    // this vector without a check, so the count must keep up with the level's list.
    explicit C_TEST_WORLD(C_TEST_LEVEL& level) : m_level(level) {
        for (int32_t i = 0; i < 5; ++i) {
            zoneEnabled.push_back(true);
        }
    }

    bool IsCharacterPresent(int32_t c) const override { return characters[c].present; }
    int32_t HeldObject(int32_t c) const override { return characters[c].held; }
    void SetHeldObject(int32_t c, int32_t object) override { characters[c].held = object; }
    bool IsPlayingCantDo(int32_t c) const override { return characters[c].cantDo; }
    C_VECTOR3 CharacterPosition(int32_t c) const override { return characters[c].position; }
    C_NODE* CharacterNode(int32_t) const override { return nullptr; }
    // Looks at the top entry only: an action with a walk pushed over it does not count until the
    // walk is popped.
    bool IsActionCommandOnTop(int32_t c) const override {
        return !characters[c].stack.empty() && characters[c].stack.back().kind == "action";
    }
    // The action must not be null, because its name goes into the log line.
    void PushActionCommand(int32_t c, C_ACTION_ACTOR_USE* action) override {
        characters[c].stack.push_back({"action", action});
        Log(c, "push " + action->name);
    }
    // The fallback may be null. With one, the line ends in the name of its place dummy, otherwise
    // it is just "reaction".
    void PushImpossibleReaction(int32_t c, const C_ACTION_ACTOR_USE* fallback) override {
        characters[c].stack.push_back({"reaction", nullptr});
        Log(c, "reaction" + (fallback ? " at " + fallback->actorPlaceDummy.name : std::string()));
    }
    void Go(int32_t c, const C_VECTOR3& target, bool run) override {
        characters[c].stack.push_back({"walk", nullptr});
        // The character is at the target at once, while the "walk" entry stays on the stack until
        // it is popped or cut. Arrival by position and the end of the command can therefore be
        // tested apart.
        characters[c].position = target;
        Log(c, std::string(run ? "run" : "walk"));
    }
    // The call is logged even when the stack is empty, so a surplus pop shows up in the text.
    void PopCommand(int32_t c) override {
        if (!characters[c].stack.empty()) {
            characters[c].stack.pop_back();
        }
        Log(c, "pop");
    }
    void CutToBase(int32_t c) override {
        characters[c].stack.clear();
        Log(c, "cut");
    }
    bool IsInTransition(int32_t) const override { return false; }
    bool TransitionEndedThisFrame(int32_t) const override { return false; }
    void CutMovement(int32_t c) override { Log(c, "cut movement"); }
    void PlaceAtDummy(int32_t c, C_NODE* dummy, bool blend) override {
        Log(c, std::string("place ") + dummy->Name() + (blend ? " blend" : ""));
    }
    void PlayCharacterAnimation(int32_t c, const C_ANIMATION_REF& animation, bool blend) override {
        characters[c].animation = animation.name;
        // Each start clears the flag, so a test has to set animationFinished after the play call,
        // not before it.
        characters[c].animationFinished = false;
        Log(c, "play " + animation.name + (blend ? " blend" : ""));
    }
    bool IsCurrentCharacterAnimation(int32_t c, const C_ANIMATION_REF& a) const override {
        return characters[c].animation == a.name;
    }
    bool CharacterAnimationFinished(int32_t c) const override {
        return characters[c].animationFinished;
    }
    // Only the change into idle is logged. Repeated calls while already idle add nothing, so the
    // text does not depend on how often the scenario asks.
    void PlayIdle(int32_t c, C_IDLE_ENTRY) override {
        if (characters[c].animation != "IDLE") {
            characters[c].animation = "IDLE";
            Log(c, "idle");
        }
    }
    void SetFacialMorph(int32_t c, C_MORPH*) override { Log(c, "facial"); }
    void SetDrawOffset(int32_t c, float offset) override {
        // Setting the offset back to zero leaves no line.
        if (offset != 0.0f) {
            Log(c, "offset");
        }
    }
    void SetCharacterState(int32_t c, int32_t state) override {
        characters[c].state = state;
        Log(c, "state " + std::to_string(state));
    }
    void QueueText(std::string_view key) override { log.push_back("text " + std::string(key)); }
    void CloseInventory() override { log.push_back("close inventory"); }
    void PlaySound(const C_LEVEL_SOUND& sound) override { log.push_back("sound " + sound.name); }
    void StartVideo(const C_VIDEO_REQUEST& request) override {
        log.push_back("video " + request.path + (request.fullScreen ? " full" : ""));
    }
    void StartMusic() override { log.push_back("music"); }
    void SetLevelAdvance(int32_t advance) override {
        log.push_back("advance " + std::to_string(advance));
    }
    void SetClickGreyAsWhite() override { log.push_back("grey as white"); }
    C_NODE* LevelRoot() const override { return &m_level.Root(); }
    bool IsZoneEnabled(int32_t zone) const override { return zoneEnabled[zone]; }
    void SetZoneEnabled(int32_t zone, bool enabled) override {
        zoneEnabled[zone] = enabled;
        log.push_back((enabled ? "enable " : "disable ") + std::to_string(zone));
    }
    void SetPassageOpen(int32_t passage, bool open) override {
        log.push_back((open ? "open " : "close ") + std::to_string(passage));
    }
    void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) override {
        nodeAnimations[node] = animation;
        // Playing again on a finished node makes it unfinished, so a test must insert the node
        // into finishedNodes anew for every run.
        finishedNodes.erase(node);
        log.push_back(std::string("animate ") + node->Name());
    }
    // Still returns the animation after it has finished, since finishing does not remove the
    // entry. Null means that nothing was played on this node.
    C_ANIMATION* NodeAnimation(C_NODE* node) const override {
        const auto it = nodeAnimations.find(node);
        return it == nodeAnimations.end() ? nullptr : it->second;
    }
    bool NodeAnimationFinished(C_NODE* node) const override {
        return finishedNodes.count(node) != 0;
    }
    // Counts the calls and moves nothing on; driving a node, however often, does not finish its
    // animation.
    void DriveNodeAnimation(C_NODE*, uint32_t) override { ++drives; }
    void StartMorph(C_MESH*, C_MORPH*) override { log.push_back("morph"); }
    void AdvanceMorph(C_MORPH*, float) override {}
    // One flag serves all morphs, and StartMorph does not reset it.
    bool MorphFinished(C_MORPH*) const override { return morphFinished; }
    void SetBackgroundAnimation(C_NODE* node, C_ANIMATION*, bool) override {
        log.push_back(std::string("background ") + node->Name());
    }

    // The log since the last call, as one text.
    std::string Take() {
        // Lines are joined with "; ", so "0 walk" and "sound HUM" become "0 walk; sound HUM".
        // Emptying the log afterwards lets each check cover only its own step, and a step that
        // logged nothing gives an empty text.
        std::string text;
        for (const std::string& line : log) {
            text += (text.empty() ? "" : "; ") + line;
        }
        log.clear();
        return text;
    }

    // Indexed directly by the character number, which must be 0 to 2.
    std::array<C_CHARACTER, 3> characters{};
    std::vector<bool> zoneEnabled;
    std::map<C_NODE*, C_ANIMATION*> nodeAnimations;
    std::set<C_NODE*> finishedNodes;
    bool morphFinished = false;
    int32_t drives = 0;
    std::vector<std::string> log;

private:
    // Puts the character number in front, as in "1 pop"; lines about the level or its nodes carry
    // no such prefix.
    void Log(int32_t c, const std::string& what) { log.push_back(std::to_string(c) + " " + what); }

    C_TEST_LEVEL& m_level;
};
