#include "tools/vorntool/monkey.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "hud/level_code.h"
#include "platform/keys.h"

namespace {

using E_POPUP = C_FRONT_END::E_POPUP;

constexpr uint32_t kMinShareMs = 10000;
constexpr uint32_t kMaxShareMs = 150000;
// The main level holds the player for a quarter of a level's share.
constexpr uint32_t kMenuShareDivisor = 4;
// Going on that has not arrived by then is given up, and tried again a share later.
constexpr uint32_t kGoingOnLimitMs = 60000;
constexpr uint32_t kTypingGapMs = 60;
constexpr uint32_t kFrameMs = 20;
// How long an order may keep the character busy before the player gives another anyway.
constexpr uint32_t kPatienceMs = 15000;
// From the move to a place to the click there: the next frames see the pointer there.
constexpr uint32_t kAimMs = 40;

const C_MONKEY_SCENE::C_TARGET* FindTarget(const std::vector<C_MONKEY_SCENE::C_TARGET>& targets,
                                           std::string_view id) {
    for (const C_MONKEY_SCENE::C_TARGET& target : targets) {
        if (target.id == id) {
            return &target;
        }
    }
    return nullptr;
}

}  // namespace

C_MONKEY_EVENT_SOURCE::C_MONKEY_EVENT_SOURCE(uint32_t seed, uint32_t runMs,
                                             std::vector<int32_t> levels, F_LOOK look)
    : m_random(seed),
      m_shareMs(std::clamp(runMs / 8, kMinShareMs, kMaxShareMs)),
      m_levels(std::move(levels)),
      m_look(std::move(look)) {}

void C_MONKEY_EVENT_SOURCE::Poll(uint32_t nowMs, std::vector<C_INPUT_EVENT>* out) {
    C_MONKEY_SCENE scene;
    if (!m_look || !m_look(&scene)) {
        scene = C_MONKEY_SCENE{};
    }
    Observe(scene, nowMs);
    if (nowMs < m_nextMs) {
        return;
    }
    if (m_steps.empty()) {
        const uint32_t wait = Decide(scene, nowMs);
        if (m_steps.empty()) {
            m_nextMs = nowMs + std::max<uint32_t>(wait, kFrameMs);
            return;
        }
        m_steps.back().gapMs = wait;
    }
    C_STEP step = m_steps.front();
    m_steps.pop_front();
    step.event.timeMs = nowMs;
    ExpandReplayEvent(step.event, out);
    m_nextMs = nowMs + std::max<uint32_t>(step.gapMs, kFrameMs);
}

void C_MONKEY_EVENT_SOURCE::Observe(const C_MONKEY_SCENE& scene, uint32_t nowMs) {
    if (scene.level >= 0 && nowMs > m_lastMs) {
        m_timeMs[scene.level] += nowMs - m_lastMs;
    }
    m_lastMs = nowMs;
    if (scene.levelSolved && !m_solvedSeen && m_level >= 0) {
        ++m_solved[m_level];
    }
    m_solvedSeen = scene.levelSolved;
    if (scene.level < 0 || scene.level == m_level) {
        return;
    }
    if (m_level >= 0 && m_level != scene.mainLevel) {
        m_leftLevel = m_level;
    }
    ++m_visits[scene.level];
    m_level = scene.level;
    m_enteredMs = nowMs;
    m_useStep = 0;
    m_steps.clear();
    m_tries.clear();
    // Going on ends where it meant to go, or wherever the game took the player instead; the
    // main level is only on its way.
    if (m_level != scene.mainLevel || m_target == scene.mainLevel) {
        m_target = -1;
    }
}

int32_t C_MONKEY_EVENT_SOURCE::NextLevel(int32_t mainLevel) const {
    for (const int32_t level : m_levels) {
        if (m_visits.count(level) == 0) {
            return level;
        }
    }
    if (m_levels.empty()) {
        return mainLevel;
    }
    // Every level has been played: the one after the last left, round again.
    for (const int32_t level : m_levels) {
        if (level > m_leftLevel) {
            return level;
        }
    }
    return m_levels.front();
}

void C_MONKEY_EVENT_SOURCE::PlanGoingOn(const C_MONKEY_SCENE& scene) {
    if (scene.level != scene.mainLevel) {
        m_leftLevel = scene.level;
    }
    m_carried = scene.objectZeroCount;
    m_target = NextLevel(scene.mainLevel);
    m_enteredMs = m_lastMs;
}

uint32_t C_MONKEY_EVENT_SOURCE::Decide(const C_MONKEY_SCENE& scene, uint32_t nowMs) {
    if (GoingOn() && nowMs - m_enteredMs > kGoingOnLimitMs) {
        m_target = -1;
        m_enteredMs = nowMs;
    }
    if (scene.introWait) {
        // The level code or the loading text is read, then the player goes on.
        if (Next(2) == 0) {
            Key(keys::kReturn);
        } else {
            Point(static_cast<int32_t>(Next(1024)), static_cast<int32_t>(Next(768)),
                  E_REPLAY_KIND::Click);
        }
        return 300 + Next(1200);
    }
    if (!scene.playing) {
        return 100;
    }
    const bool inMenu = scene.level == scene.mainLevel;
    const uint32_t share = inMenu ? m_shareMs / kMenuShareDivisor : m_shareMs;
    if (!GoingOn() && nowMs - m_enteredMs > share && scene.popup == E_POPUP::kNone) {
        PlanGoingOn(scene);
    }
    if (scene.textWaiting && scene.popup == E_POPUP::kNone) {
        Point(static_cast<int32_t>(Next(1024)), static_cast<int32_t>(Next(768)),
              Next(4) == 0 ? E_REPLAY_KIND::RightClick : E_REPLAY_KIND::Click);
        return 300 + Next(1500);
    }
    if (scene.popup != E_POPUP::kNone || inMenu) {
        return DecideInWindow(scene);
    }
    return DecideInLevel(scene, nowMs);
}

uint32_t C_MONKEY_EVENT_SOURCE::DecideInWindow(const C_MONKEY_SCENE& scene) {
    const auto press = [&](std::string_view id) {
        if (const C_MONKEY_SCENE::C_TARGET* button = FindTarget(scene.buttons, id)) {
            Click(button->rect);
            return true;
        }
        return false;
    };
    const auto pressAny = [&]() {
        if (!scene.buttons.empty()) {
            Click(scene.buttons[Next(static_cast<uint32_t>(scene.buttons.size()))].rect);
        }
    };
    switch (scene.popup) {
        case E_POPUP::kQuit:
            // The program is never quit: the run would end before its time.
            if (scene.quitLeavesLevel && (GoingOn() || Next(8) == 0)) {
                press("OUI");
            } else if (!press("NON")) {
                Key(keys::kEscape);
            }
            return 400 + Next(800);
        case E_POPUP::kPassword:
            if (GoingOn() && m_target != scene.mainLevel) {
                Type(MakeLevelCode(level_code::kGame, m_target, m_carried, Next(32768)));
                return 500 + Next(500);
            }
            switch (Next(4)) {
                case 0: {
                    std::string letters;
                    for (int i = 0; i < 10; ++i) {
                        letters.push_back(static_cast<char>('a' + Next(26)));
                    }
                    Type(letters);
                    break;
                }
                case 1:
                    pressAny();
                    break;
                default:
                    press("RETOUR");
                    break;
            }
            return 300 + Next(900);
        case E_POPUP::kNewProfile:
            if (!GoingOn() && Next(2) == 0) {
                Type("monkey" + std::to_string(Next(10)));
            } else {
                press("RETOUR");
            }
            return 300 + Next(900);
        case E_POPUP::kMessageBox:
        case E_POPUP::kCodeResult:
            // A code that was accepted keeps its window until the level changes.
            if (!press("OKVUSUITERETOUR")) {
                return 200;
            }
            return 300 + Next(900);
        case E_POPUP::kLanguages:
            pressAny();
            return 300 + Next(900);
        case E_POPUP::kNone:
            break;
    }
    // The menu.
    if (GoingOn()) {
        press("REPRENDREPARTIE");
        return 500 + Next(500);
    }
    switch (Next(10)) {
        case 0:
            press("QUITTER");
            break;
        case 1:
            Key(keys::kEscape);
            break;
        case 2:
        case 3:
            Key(Next(2) == 0 ? keys::kTab : keys::kDown);
            break;
        default: {
            std::vector<const C_MONKEY_SCENE::C_TARGET*> items;
            for (const C_MONKEY_SCENE::C_TARGET& button : scene.buttons) {
                if (button.id != "QUITTER") {
                    items.push_back(&button);
                }
            }
            if (!items.empty()) {
                Click(items[Next(static_cast<uint32_t>(items.size()))]->rect);
            }
            break;
        }
    }
    return 400 + Next(1200);
}

uint32_t C_MONKEY_EVENT_SOURCE::DecideInLevel(const C_MONKEY_SCENE& scene, uint32_t nowMs) {
    const auto anywhere = [&](E_REPLAY_KIND kind) {
        Point(static_cast<int32_t>(Next(1024)), static_cast<int32_t>(Next(768)), kind);
    };
    // The zone the current character tried least often in this visit with what it holds (ties
    // drawn at random), or now and then any zone: the search goes round every zone and every
    // object on every zone with each character, and still repeats a way that needs an action
    // twice.
    const auto clickZone = [&]() {
        if (scene.zones.empty()) {
            anywhere(E_REPLAY_KIND::Click);
            return;
        }
        const std::string held = std::to_string(scene.currentCharacter) + ":" +
                                 (scene.holding ? std::to_string(scene.heldObject) + "@" : "");
        std::vector<const C_MONKEY_SCENE::C_TARGET*> least;
        uint32_t fewest = UINT32_MAX;
        for (const C_MONKEY_SCENE::C_TARGET& zone : scene.zones) {
            const uint32_t tries = m_tries[held + zone.id];
            if (tries < fewest) {
                fewest = tries;
                least.clear();
            }
            if (tries == fewest) {
                least.push_back(&zone);
            }
        }
        const C_MONKEY_SCENE::C_TARGET& zone =
            Next(4) == 0 ? scene.zones[Next(static_cast<uint32_t>(scene.zones.size()))]
                         : *least[Next(static_cast<uint32_t>(least.size()))];
        ++m_tries[held + zone.id];
        Click(zone.rect, Next(6) == 0 ? E_REPLAY_KIND::DoubleClick : E_REPLAY_KIND::Click);
    };
    if (GoingOn()) {
        // Escape asks whether to leave the level; the window's answer goes on.
        if (scene.inventoryOpen) {
            anywhere(E_REPLAY_KIND::RightClick);
        } else {
            Key(keys::kEscape);
        }
        return 500 + Next(500);
    }
    // Using an object: the inventory opened, an object is taken, then a zone gets it.
    if (m_useStep == 1) {
        m_useStep = 0;
        if (scene.inventoryOpen && !scene.inventorySlots.empty()) {
            Click(scene.inventorySlots[Next(static_cast<uint32_t>(scene.inventorySlots.size()))]);
            m_useStep = 2;
            return 300 + Next(500);
        }
    } else if (m_useStep == 2) {
        m_useStep = 0;
        if (scene.holding) {
            clickZone();
            return 1500 + Next(2500);
        }
    }
    // A walk or an action runs its course, unless it seems never to end.
    if (scene.characterBusy && nowMs - m_orderMs < kPatienceMs) {
        return 200 + Next(300);
    }
    m_orderMs = nowMs;
    const uint32_t choice = Next(100);
    if (choice < 45) {
        clickZone();
        return 1000 + Next(2500);
    }
    if (choice < 68) {
        // Only the first character opens the inventory; the others give way to him.
        if (scene.currentCharacter == 0 && scene.inventoryObjects > 0 && !scene.holding) {
            anywhere(E_REPLAY_KIND::RightClick);
            m_useStep = 1;
            return 300 + Next(500);
        }
        if (scene.holding) {
            clickZone();
            return 1000 + Next(2500);
        }
        Key(keys::kTab);
    } else if (choice < 75) {
        anywhere(Next(4) == 0 ? E_REPLAY_KIND::DoubleClick : E_REPLAY_KIND::Click);
    } else if (choice < 80) {
        Key(Next(2) == 0 ? keys::kTab : keys::kSpace);
    } else if (choice < 85) {
        anywhere(E_REPLAY_KIND::RightClick);
    } else if (choice < 88) {
        Key(keys::kReturn);
    } else if (choice < 90) {
        Key(keys::kEscape);
    } else {
        anywhere(E_REPLAY_KIND::Move);
    }
    return 200 + Next(800);
}

void C_MONKEY_EVENT_SOURCE::Click(const C_BORDER_RECT& rect, E_REPLAY_KIND kind) {
    // Somewhere inside, away from the edges when there is room.
    const int32_t width = std::max(1, rect.x2 - rect.x1);
    const int32_t height = std::max(1, rect.y2 - rect.y1);
    const int32_t x = rect.x1 + width / 4 + static_cast<int32_t>(Next(std::max(1, width / 2)));
    const int32_t y = rect.y1 + height / 4 + static_cast<int32_t>(Next(std::max(1, height / 2)));
    Point(x, y, kind);
}

void C_MONKEY_EVENT_SOURCE::Point(int32_t x, int32_t y, E_REPLAY_KIND kind) {
    C_REPLAY_EVENT event;
    event.x = std::clamp(x, 0, 1023);
    event.y = std::clamp(y, 0, 767);
    event.kind = E_REPLAY_KIND::Move;
    if (kind != E_REPLAY_KIND::Move) {
        Push(event, kAimMs);
        event.kind = kind;
    }
    Push(event, kFrameMs);
}

void C_MONKEY_EVENT_SOURCE::Key(int key) {
    C_REPLAY_EVENT event;
    event.kind = E_REPLAY_KIND::Key;
    event.key = key;
    Push(event, kFrameMs);
}

void C_MONKEY_EVENT_SOURCE::Char(char c) {
    C_REPLAY_EVENT event;
    event.kind = E_REPLAY_KIND::Char;
    event.key = static_cast<unsigned char>(c);
    Push(event, kTypingGapMs);
}

void C_MONKEY_EVENT_SOURCE::Type(const std::string& text) {
    for (const char c : text) {
        Char(c);
    }
    Key(keys::kReturn);
}

void C_MONKEY_EVENT_SOURCE::Push(const C_REPLAY_EVENT& event, uint32_t gapMs) {
    m_steps.push_back({event, gapMs});
}

std::string C_MONKEY_EVENT_SOURCE::Summary() const {
    std::string text = "levels visited:";
    if (m_visits.empty()) {
        text += " none";
    }
    for (const auto& [level, visits] : m_visits) {
        const auto time = m_timeMs.find(level);
        char part[96];
        std::snprintf(part, sizeof part, " %d (%.1f s, %u %s)", level,
                      (time == m_timeMs.end() ? 0 : time->second) / 1000.0, visits,
                      visits == 1 ? "visit" : "visits");
        text += part;
    }
    if (!m_solved.empty()) {
        text += "; solved:";
        for (const auto& [level, times] : m_solved) {
            text += " " + std::to_string(level) + " (" + std::to_string(times) + "x)";
        }
    }
    return text;
}
