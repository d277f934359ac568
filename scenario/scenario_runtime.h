#pragma once
// C_SCENARIO_RUNTIME: the scenario of the current level while it is played. It launches actions
// by name for the characters and for the game itself, chooses which of a character's actions
// to perform, runs every action through its phases (start check, begin, timing, completion,
// end) and the character's action command, keeps the running actorless actions, the pending
// cancellations and the zone activity, and fires the periodic records.
//
// The running game owns it beside the level's C_VORN_LEVELACTIONS and calls, each frame:
// SetTime, ComputeOccupancy, then each character's commands (StartActionCommand,
// UpdateActionCommand, DriveCharacterAction), then UpdateRunningActions and UpdatePeriodics.
// Scene nodes are changed directly; everything else goes through C_SCENARIO_WORLD.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "scenario/scenario_records.h"

class C_INVENTORY;
class C_NODE;
class C_RANDOM15;
class C_SCENARIO_WORLD;
class C_VORN_LEVELACTIONS;

class C_SCENARIO_RUNTIME : private C_PERIODIC_HOST {
public:
    // Nested launches (an action's begin launching an action whose begin launches ...) deeper
    // than this are dropped, so a cycle of begin launches cannot exhaust the stack.
    static constexpr int32_t kMaxLaunchDepth = 16;
    // The node of a character's model an object it takes is hung under.
    static constexpr const char* kHandNode = "BipZimpet_R_Hand";

    // Everything given outlives the runtime.
    C_SCENARIO_RUNTIME(C_VORN_LEVELACTIONS& actions, C_SCENARIO_WORLD& world,
                       C_INVENTORY& inventory, C_RANDOM15& random);

    // The game clock of this frame: NOW and the frame's DELTA, in ms.
    void SetTime(uint32_t now, uint32_t delta);
    uint32_t Now() const { return m_now; }

    // ---- launching ----
    // Whether every condition of ACTION holds.
    bool LaunchActionUse(const C_ACTION_ACTOR_USE& action) const;
    // Launches the actions NAME for the characters of MASK (each performs its own) and, when
    // MASK holds the actorless bit, every actorless action of NAME whose conditions hold.
    // CHARACTER (-1: none) resolves ACTOR_CURRENT and ACTOR_OTHERS.
    void LaunchNamedActions(std::string_view name, uint32_t mask, int32_t reserveZone,
                            int32_t character);
    // "ENTERING" for every present character and the actorless actions.
    void EnterLevel();
    // How PerformNamedAction chooses.
    struct C_PERFORM_CHOICE {
        // Matches the actions without an object, whatever the character holds.
        bool ignoreHeldObject = false;
        // A busy character, or one playing CANTDO, takes only actions that can always act.
        bool checkCanAct = false;
    };
    // CHARACTER chooses one of its actions NAME and launches it, or shows its impossible
    // reaction.
    void PerformNamedAction(int32_t character, std::string_view name, bool run, int32_t reserveZone,
                            C_PERFORM_CHOICE choice);
    // Tries one action for CHARACTER: the nearest-dummy test, the conditions, then the action
    // command under a walk to its dummy.
    bool LaunchAction(int32_t character, C_ACTION_ACTOR_USE& action, bool run);

    // ---- the character's action command ----
    // The command for ACTION reached the top of CHARACTER's stack.
    void StartActionCommand(int32_t character, C_ACTION_ACTOR_USE& action);
    // Every frame while the action command is on top.
    void UpdateActionCommand(int32_t character);
    // The action's own animations, from the character's frame (not while the character fades
    // into the action's animation).
    void DriveCharacterAction(int32_t character);
    bool IsBusy(int32_t character) const;
    // The action the character performs or performed last, or null.
    C_ACTION_ACTOR_USE* CurrentAction(int32_t character) const;

    // ---- phases ----
    bool CanStart(C_ACTION_ACTOR_USE& action);
    void BeginPhase(C_ACTION_ACTOR_USE& action, C_NODE* characterNode, int32_t character);
    void StartObjectAnimation(C_ACTION_ACTOR_USE& action, C_NODE* characterNode);
    bool AdvanceActionTime(C_ACTION_ACTOR_USE& action, uint32_t now, C_NODE* characterNode);
    // Shows the delayed text when its time came in the last step of the clock.
    void ShowTextWhenDue(const C_ACTION_ACTOR_USE& action);
    bool IsActionFinished(const C_ACTION_ACTOR_USE& action) const;
    void DriveActionAnimations(C_ACTION_ACTOR_USE& action, uint32_t now);
    void EndPhase(C_ACTION_ACTOR_USE& action, int32_t character);

    // ---- per frame ----
    void ComputeOccupancy();
    bool IsZoneOccupied(int32_t zone) const;
    void UpdateRunningActions();
    void UpdatePeriodics();

    const std::vector<C_ACTION_ACTOR_USE*>& RunningActions() const { return m_running; }
    const std::vector<C_ACTION_ACTOR_USE*>& CancelList() const { return m_cancels; }
    bool IsRunning(const C_ACTION_ACTOR_USE& action) const;

private:
    struct C_CHARACTER {
        bool busy = false;
        // Whether the begin phase of the current action ran.
        bool begun = false;
        C_ACTION_ACTOR_USE* action = nullptr;
    };

    // C_PERIODIC_HOST
    uint32_t Random15() override;
    void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) override;
    void PlaySound(const C_LEVEL_SOUND& sound) override;
    void LaunchActorless(const std::string& name) override;

    bool IsCharacter(int32_t character) const {
        return character >= 0 && character < kCharacterCount;
    }
    bool CanAct(int32_t character) const;
    void ShowText(const C_ACTION_ACTOR_USE& action);
    void OnActionBegin(int32_t character);
    void FinishActionCommand(int32_t character);
    void AddRunning(C_ACTION_ACTOR_USE* action);
    // The first action NAME of CHARACTER's bit that has an actor dummy, or null.
    C_ACTION_ACTOR_USE* FindFallback(int32_t character, std::string_view name);

    C_VORN_LEVELACTIONS& m_actions;
    C_SCENARIO_WORLD& m_world;
    C_INVENTORY& m_inventory;
    C_RANDOM15& m_random;
    uint32_t m_now = 0;
    uint32_t m_delta = 0;
    std::array<C_CHARACTER, kCharacterCount> m_characters{};
    std::vector<C_ACTION_ACTOR_USE*> m_running;
    // Launched while the running list is walked: they join it at the end of the walk.
    std::vector<C_ACTION_ACTOR_USE*> m_launchedDuringWalk;
    bool m_walkingRunning = false;
    std::vector<C_ACTION_ACTOR_USE*> m_cancels;
    std::vector<uint8_t> m_zoneActivity;
    int32_t m_launchDepth = 0;
};
