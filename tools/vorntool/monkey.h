#pragma once
// C_MONKEY_EVENT_SOURCE: the seeded random player of vorntool play. It sees what a player sees
// (C_MONKEY_SCENE, which the tool reads from the running game whenever the player polls) and
// aims at what can be clicked: the zones of the level, the buttons of the open window, an object
// of the inventory and then a zone to use it on, the floor; keys now and then. After a share of
// the run in one level it goes on as a player would: back to the menu, "resume a game" and the
// level code of the next level it has not played. Only the raw output of a generator specified
// to the bit decides, so a seed plays the same on every machine.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/event_source.h"
#include "hud/border.h"
#include "hud/front_end.h"

// What the random player sees of the game at one moment.
struct C_MONKEY_SCENE {
    struct C_TARGET {
        std::string id;  // a button's text key, a zone's name
        C_BORDER_RECT rect;
    };

    // The level shown, -1 between levels (loading screens, the game's start and end).
    int32_t level = -1;
    // A level plays: no loading, intro, fade or level change under way.
    bool playing = false;
    bool introWait = false;
    int32_t mainLevel = -1;
    // The open front-end pop-up and whether its question is of leaving the level.
    C_FRONT_END::E_POPUP popup = C_FRONT_END::E_POPUP::kNone;
    bool quitLeavesLevel = false;
    // The buttons and edits of the window that takes the keys (pop-up or menu), on the screen.
    std::vector<C_TARGET> buttons;
    // A release shows the next text or closes a full-screen text.
    bool textWaiting = false;
    // The enabled zones of the level, and the open inventory window's slots.
    std::vector<C_TARGET> zones;
    bool inventoryOpen = false;
    std::vector<C_BORDER_RECT> inventorySlots;
    int32_t inventoryObjects = 0;
    // Pieces of object 0, which level codes count.
    int32_t objectZeroCount = 0;
    int32_t currentCharacter = -1;
    // The current character walks or acts: a new order would cut it short.
    bool characterBusy = false;
    bool holding = false;
    int32_t heldObject = -1;
    // An action finished the level: the next one's loading screen shows a code.
    bool levelSolved = false;
};

class C_MONKEY_EVENT_SOURCE final : public C_EVENT_SOURCE {
public:
    // Fills the scene; false while there is no running game to look at.
    using F_LOOK = std::function<bool(C_MONKEY_SCENE*)>;

    // SEED decides everything; RUN_MS is the game time the run lasts, of which each level gets
    // a share before the player goes on to the next of LEVELS (those of the game it can go to,
    // in order, the main level not among them).
    C_MONKEY_EVENT_SOURCE(uint32_t seed, uint32_t runMs, std::vector<int32_t> levels, F_LOOK look);

    void Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) override;

    // One line: the levels visited, in order of number, each with its game time and visits, and
    // those the player solved.
    std::string Summary() const;
    // How many times each level was entered.
    const std::map<int32_t, uint32_t>& Visits() const { return m_visits; }

private:
    void Observe(const C_MONKEY_SCENE& scene, uint32_t nowMs);
    // The next event (or events) for SCENE, and how long to wait after it.
    uint32_t Decide(const C_MONKEY_SCENE& scene, uint32_t nowMs);
    uint32_t DecideInLevel(const C_MONKEY_SCENE& scene, uint32_t nowMs);
    uint32_t DecideInWindow(const C_MONKEY_SCENE& scene);
    // Starts going on from the level shown to the next one.
    void PlanGoingOn(const C_MONKEY_SCENE& scene);
    int32_t NextLevel(int32_t mainLevel) const;
    bool GoingOn() const { return m_target >= 0; }

    void Click(const C_BORDER_RECT& rect, E_REPLAY_KIND kind = E_REPLAY_KIND::Click);
    void Point(int32_t x, int32_t y, E_REPLAY_KIND kind);
    void Key(int key);
    void Char(char c);
    // Types TEXT, then Return.
    void Type(const std::string& text);
    void Push(const C_REPLAY_EVENT& event, uint32_t gapMs);
    uint32_t Next(uint32_t bound) { return static_cast<uint32_t>(m_random() % bound); }

    std::mt19937 m_random;
    uint32_t m_shareMs;
    std::vector<int32_t> m_levels;
    F_LOOK m_look;
    uint32_t m_nextMs = 500;
    uint32_t m_lastMs = 0;
    // The events of the last decision still to give, each with the game time to wait after it:
    // a click comes a few frames after the move to its place (the game acts on what the pointer
    // was over in the frame before), a word one letter at a time.
    struct C_STEP {
        C_REPLAY_EVENT event;
        uint32_t gapMs = 0;
    };
    std::deque<C_STEP> m_steps;

    int32_t m_level = -1;
    uint32_t m_enteredMs = 0;
    // The level being gone to (-1: none), and the level left on the way.
    int32_t m_target = -1;
    int32_t m_leftLevel = -1;
    int32_t m_carried = 0;
    // Object use: 1 opened the inventory, 2 picked an object.
    int32_t m_useStep = 0;
    // When the character was last given an order in the level.
    uint32_t m_orderMs = 0;
    std::map<int32_t, uint32_t> m_visits;
    std::map<int32_t, uint32_t> m_timeMs;
    std::map<int32_t, uint32_t> m_solved;
    // How often each character clicked each zone in this visit of the level, with nothing held
    // ("0:DOOR") and with each object ("0:3@DOOR").
    std::map<std::string, uint32_t> m_tries;
    bool m_solvedSeen = false;
};
