// The application frame without a window: game states, input receivers, replays and the game
// clock.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/event_source.h"
#include "app/replay.h"
#include "game/game_clock.h"
#include "game/game_state.h"
#include "platform/input_receiver.h"
#include "platform/keys.h"
#include "platform/time_source.h"

namespace {

// ---- game states ---------------------------------------------------------------------------

struct C_LOGGED_STATE : C_GAME_STATE {
    // Registers in the set it is given, not in a shared one, so each test starts with an empty
    // stack and free numbers.
    C_LOGGED_STATE(int number, C_GAME_STATES& states, std::string* log)
        : C_GAME_STATE(number, states), m_log(log) {}
    void Start() override { *m_log += "start" + std::to_string(Number()) + " "; }
    void Stop() override { *m_log += "stop" + std::to_string(Number()) + " "; }
    void Manage() override { *m_log += "manage" + std::to_string(Number()) + " "; }
    // Borrowed; several states write to one string, which is how the order between them becomes
    // visible.
    std::string* m_log;
};

// Pushing state 2 does not stop state 1, and popping it does not start state 1 again: the log has
// "start2" without "stop1" before it, then "manage1" directly after "stop2".
TEST(GameStates, StackRunsTheTopStateOnly) {
    C_GAME_STATES states;
    std::string log;
    states.ManageTopState();  // empty stack: nothing
    C_LOGGED_STATE one(1, states, &log);
    C_LOGGED_STATE two(2, states, &log);
    EXPECT_TRUE(one.Registered());
    EXPECT_TRUE(states.PushState(1));
    states.ManageTopState();
    EXPECT_TRUE(states.PushState(2));
    states.ManageTopState();
    EXPECT_TRUE(states.PopState());
    states.ManageTopState();
    EXPECT_TRUE(states.PopState());
    // Popping an empty stack returns false and calls nothing, so the log ends with "stop1".
    EXPECT_FALSE(states.PopState());
    EXPECT_EQ(log, "start1 manage1 start2 manage2 stop2 manage1 stop1 ");
}

// Number 31 is the highest accepted; -1 and 32 are refused. A number already taken stays with its
// first owner, and the refused object can tell by Registered().
TEST(GameStates, RegistrationRefusesBadAndTakenNumbers) {
    C_GAME_STATES states;
    std::string log;
    C_LOGGED_STATE first(1, states, &log);
    C_LOGGED_STATE again(1, states, &log);
    C_LOGGED_STATE negative(-1, states, &log);
    C_LOGGED_STATE beyond(32, states, &log);
    C_LOGGED_STATE last(31, states, &log);
    EXPECT_FALSE(again.Registered());
    EXPECT_FALSE(negative.Registered());
    EXPECT_FALSE(beyond.Registered());
    EXPECT_TRUE(last.Registered());
    EXPECT_EQ(states.State(1), &first);
    // 5 is a valid number, but no state holds it, so the push fails and the stack stays empty.
    EXPECT_FALSE(states.PushState(5));
    EXPECT_EQ(states.Depth(), 0u);
}

// A state destroyed while on the stack has to vanish from both the stack and the number table, or
// the next frame would call a dead object.
TEST(GameStates, DestroyedStateLeavesTheStack) {
    C_GAME_STATES states;
    std::string log;
    {
        C_LOGGED_STATE one(1, states, &log);
        states.PushState(1);
    }
    EXPECT_EQ(states.Depth(), 0u);
    EXPECT_EQ(states.State(1), nullptr);
    states.ManageTopState();
    // Destruction does not call Stop: only "start1" is logged.
    EXPECT_EQ(log, "start1 ");
}

// ---- input receivers -----------------------------------------------------------------------

struct C_LOGGING_RECEIVER : C_INPUT_RECEIVER {
    // The flag decides whether keys and characters are delivered; pointer messages and commands
    // come either way.
    C_LOGGING_RECEIVER(char name, bool keyboard, std::string* log)
        : C_INPUT_RECEIVER(keyboard), m_name(name), m_log(log) {}
    // Writes "name:what " so that one string shows both who received a message and in which order.
    void Log(const char* what) { *m_log += std::string(1, m_name) + ":" + what + " "; }
    // Logged as a number, 0xE9 becoming "char233"; the unsigned type keeps bytes above 127 from
    // turning negative.
    void OnChar(unsigned char c) override { Log(("char" + std::to_string(c)).c_str()); }
    void OnKeyDown(int key) override { Log(("kd" + std::to_string(key)).c_str()); }
    void OnKeyUp(int key) override { Log(("ku" + std::to_string(key)).c_str()); }
    // Logs first and runs the hook afterwards, so the move is on record even when the hook takes
    // this receiver off the list.
    void OnMouseMove(int x, int y, unsigned b) override {
        Log(("move" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(b))
                .c_str());
        if (m_onMove) {
            m_onMove();
        }
    }
    void OnButtonDown(int x, int y) override {
        Log(("down" + std::to_string(x) + "," + std::to_string(y)).c_str());
    }
    void OnButtonUp(int, int) override { Log("up"); }
    void OnRightButtonDown(int, int) override { Log("rdown"); }
    void OnRightButtonUp(int, int) override { Log("rup"); }
    void OnMiddleButtonDown(int, int) override { Log("mdown"); }
    void OnMiddleButtonUp(int, int) override { Log("mup"); }
    void OnWheelBack(int, int) override { Log("wback"); }
    void OnWheelForward(int, int) override { Log("wfwd"); }
    void OnDoubleClick(int, int) override { Log("dbl"); }
    void OnCommand(int c) override { Log(("cmd" + std::to_string(c)).c_str()); }
    char m_name;
    std::string* m_log;
    // Lets a test change the receiver list in the middle of forwarding; empty means a move is only
    // logged.
    std::function<void()> m_onMove;
};

// The list holds eight. Removing 'c' from position 2 moves 'd' there and shifts the rest down,
// which leaves position 7 empty until the refused ninth receiver 'i' takes it.
TEST(InputReceivers, NinthIsRefusedAndRemovalClosesTheGap) {
    C_INPUT_RECEIVERS list;
    std::string log;
    std::vector<std::unique_ptr<C_LOGGING_RECEIVER>> receivers;
    for (int i = 0; i < 9; ++i) {
        receivers.push_back(std::make_unique<C_LOGGING_RECEIVER>(char('a' + i), false, &log));
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(list.Add(receivers[i].get()));
    }
    EXPECT_FALSE(list.Add(receivers[8].get()));
    EXPECT_EQ(list.Count(), 8u);
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Remove(receivers[2].get()));
    // Removing a receiver that is not on the list returns false and changes nothing.
    EXPECT_FALSE(list.Remove(receivers[2].get()));
    EXPECT_EQ(list.At(2), receivers[3].get());
    // A position past the last receiver reads as null.
    EXPECT_EQ(list.At(7), nullptr);
    EXPECT_FALSE(list.Add(receivers[0].get()));  // already there
    EXPECT_TRUE(list.Add(receivers[8].get()));
    EXPECT_EQ(list.At(7), receivers[8].get());
}

// Only b was built with the keyboard flag, so Tab (9) and the character reach b alone, while the
// click and the command reach a and then b, in the order they were added.
TEST(InputReceivers, KeysReachOnlyKeyboardReceiversAndPointerAll) {
    C_INPUT_RECEIVERS list;
    std::string log;
    C_LOGGING_RECEIVER a('a', false, &log);
    C_LOGGING_RECEIVER b('b', true, &log);
    list.Add(&a);
    list.Add(&b);
    // The last field carries the key, the character or the command number, depending on the kind.
    list.Forward({E_INPUT_KIND::KeyDown, 0, 0, 0, keys::kTab});
    list.Forward({E_INPUT_KIND::Char, 0, 0, 0, 0xE9});
    list.Forward({E_INPUT_KIND::ButtonDown, 3, 4, 0, 0});
    list.Forward({E_INPUT_KIND::Command, 0, 0, 0, 7});
    list.Forward({E_INPUT_KIND::Close, 0, 0, 0, 0});  // the window's own: nobody
    EXPECT_EQ(log, "b:kd9 b:char233 a:down3,4 b:down3,4 a:cmd7 b:cmd7 ");
}

// The first move ends at a, because a changed the list during its own call. Neither b nor the
// newly added c gets that move; the second one reaches b and then c, since c was added at the end.
TEST(InputReceivers, ListChangeStopsForwardingOfTheCurrentMessage) {
    C_INPUT_RECEIVERS list;
    std::string log;
    C_LOGGING_RECEIVER a('a', false, &log);
    C_LOGGING_RECEIVER b('b', false, &log);
    C_LOGGING_RECEIVER c('c', false, &log);
    list.Add(&a);
    list.Add(&b);
    // a removes itself on the first move: b must not see that move, but sees the next one.
    a.m_onMove = [&] {
        list.Remove(&a);
        list.Add(&c);
    };
    list.Forward({E_INPUT_KIND::MouseMove, 1, 2, 0, 0});
    a.m_onMove = nullptr;
    list.Forward({E_INPUT_KIND::MouseMove, 5, 6, 0, 0});
    EXPECT_EQ(log, "a:move1,2,0 b:move5,6,0 c:move5,6,0 ");
}

// ---- replays -------------------------------------------------------------------------------

TEST(Replay, GoodLinesRead) {
    // Mixes what a line may contain: a comment of its own or behind an event, "\r\n", blank lines
    // and leading spaces. Equal times on neighbouring lines are allowed, as at 20 and 100.
    const char* text =
        "# a session\n"
        "0 move 10 20\r\n"
        "\n"
        "   20   click 1023 767   # bottom-right\n"
        "20 dclick 0 0\n"
        "40 rclick 5 6\n"
        "60 down 1 2\n"
        "80 up 1 2\n"
        "100 key escape\n"
        "100 key F12\n"
        "120 char a\n"
        "140 char 035\n";
    std::vector<C_REPLAY_EVENT> events;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, "s.replay", &events, &error)) << error;
    using R = E_REPLAY_KIND;
    // Key names ignore neither kind of key: "escape" becomes 27 and "F12" 0x7B. "035" is the
    // decimal code of '#', which as a plain character would begin a comment.
    const std::vector<C_REPLAY_EVENT> expected = {
        {0, R::Move, 10, 20, 0},      {20, R::Click, 1023, 767, 0}, {20, R::DoubleClick, 0, 0, 0},
        {40, R::RightClick, 5, 6, 0}, {60, R::Down, 1, 2, 0},       {80, R::Up, 1, 2, 0},
        {100, R::Key, 0, 0, 27},      {100, R::Key, 0, 0, 0x7B},    {120, R::Char, 0, 0, 'a'},
        {140, R::Char, 0, 0, '#'},
    };
    EXPECT_EQ(events, expected);
    // Written back, each line reads as the same event.
    for (const C_REPLAY_EVENT& event : expected) {
        std::vector<C_REPLAY_EVENT> again;
        ASSERT_TRUE(ParseReplay(FormatReplayEvent(event), "x", &again, &error)) << error;
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0], event) << FormatReplayEvent(event);
    }
    // A space would be lost between the separators, so it is written as its three-digit decimal
    // code.
    EXPECT_EQ(FormatReplayEvent({5, R::Char, 0, 0, ' '}), "5 char 032");
    EXPECT_EQ(FormatReplayEvent({5, R::Key, 0, 0, keys::kReturn}), "5 key Return");
}

TEST(Replay, BadLinesNameFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x move 1 2", "r.txt:1: time \"x\" is not a number of milliseconds"},
        {"-5 move 1 2", "r.txt:1: time \"-5\" is not a number of milliseconds"},
        {"99999999999 move 1 2", "r.txt:1: time \"99999999999\" is not a number of milliseconds"},
        {"# c\n10 move 1 2\n5 move 1 2", "r.txt:3: time 5 comes before the line above"},
        {"10", "r.txt:1: an event is missing after the time"},
        {"10 jump 1 2", "r.txt:1: unknown event \"jump\""},
        {"10 click 1", "r.txt:1: click needs X and Y"},
        {"10 click 1 2 3", "r.txt:1: click needs X and Y"},
        {"10 move 1024 0", "r.txt:1: position 1024 0 is not within the 1024 x 768 view"},
        {"10 move 0 -1", "r.txt:1: position 0 -1 is not within the 1024 x 768 view"},
        {"10 key", "r.txt:1: key needs one argument"},
        {"\n\n10 key Hyper", "r.txt:3: unknown key \"Hyper\""},
        {"10 char ab", "r.txt:1: character \"ab\" is neither one byte nor a three-digit code"},
        {"10 char 256", "r.txt:1: character \"256\" is neither one byte nor a three-digit code"},
    };
    for (const auto& c : cases) {
        std::vector<C_REPLAY_EVENT> events;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, "r.txt", &events, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        // The message must stay on one line for whoever prints it.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::vector<C_REPLAY_EVENT> events;
    std::string error;
    EXPECT_FALSE(ReadReplayFile("/nonexistent/x.replay", &events, &error));
    // A file that cannot be opened has no line to name, so only its path is given.
    EXPECT_EQ(error, "/nonexistent/x.replay: cannot be read");
}

// Editors begin files with a byte-order mark; it is not part of the first line's time.
TEST(Replay, AByteOrderMarkAtTheStartIsSkipped) {
    std::vector<C_REPLAY_EVENT> events;
    std::string error;
    // The literal is split because a hex escape swallows every hex digit after it: written
    // together, "\xBF10" would be read as one oversized character.
    ASSERT_TRUE(
        ParseReplay("\xEF\xBB\xBF"
                    "10 click 1 2\n",
                    "b.replay", &events, &error))
        << error;
    EXPECT_EQ(events, (std::vector<C_REPLAY_EVENT>{{10, E_REPLAY_KIND::Click, 1, 2, 0}}));
    // events still holds the click from the parse above, so the empty result below also shows that
    // old events are not kept.
    ASSERT_TRUE(ParseReplay("\xEF\xBB\xBF# only a comment\n", "b.replay", &events, &error));
    EXPECT_TRUE(events.empty());
    // Anywhere else it is what it is: bytes that are not a time.
    EXPECT_FALSE(
        ParseReplay("10 click 1 2\n\xEF\xBB\xBF"
                    "20 click 1 2\n",
                    "b.replay", &events, &error));
    // Only the start is compared, since the refused bytes follow inside the quotes.
    EXPECT_EQ(error.rfind("b.replay:2: time \"", 0), 0u) << error;
}

// A refused line may be megabytes long; its error line quotes no more than 80 characters of it,
// and never half of a UTF-8 character.
TEST(Replay, ALongRefusedLineIsQuotedShort) {
    // Ten million digits, so an error that copied the line whole would be caught by the size limit
    // below.
    const std::string huge(10'000'000, '7');
    std::string accents;
    for (int i = 0; i < 100; ++i) {
        // One accented letter in UTF-8, two bytes long, so a cut at a fixed number of bytes could
        // fall inside a letter.
        accents += "\xC3\xA9";
    }
    const struct {
        std::string text;
        std::string start;
    } cases[] = {
        {"x" + huge + " move 1 2", "r.txt:1: time \"x777"},
        {"10 " + huge + " 1 2", "r.txt:1: unknown event \"777"},
        {"10 move 1 " + huge, "r.txt:1: position 1 777"},
        {"10 key " + accents, "r.txt:1: unknown key \"\xC3\xA9"},
        {"10 char " + huge, "r.txt:1: character \"777"},
    };
    for (const auto& c : cases) {
        std::vector<C_REPLAY_EVENT> events;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, "r.txt", &events, &error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error.substr(0, 200);
        // The dots mark a shortened quotation; each text here is well over the limit.
        EXPECT_NE(error.find("..."), std::string::npos) << error.substr(0, 200);
        // The file and line, the reason's own words and at most 80 quoted characters.
        EXPECT_LE(error.size(), std::string("r.txt:1: character \"\" is neither one byte nor a "
                                            "three-digit code")
                                        .size() +
                                    80)
            << error.substr(0, 200);
        // Each letter is one C3 byte followed by one A9 byte, so equal counts show that no letter
        // was cut in half. For the rows of digits both counts are 0.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\xC3'),
                  std::count(error.begin(), error.end(), '\xA9'))
            << error;
    }
    // At the limit nothing is cut.
    std::vector<C_REPLAY_EVENT> events;
    std::string error;
    EXPECT_FALSE(ParseReplay("10 key " + std::string(80, 'k'), "r.txt", &events, &error));
    // Exactly 80 characters appear in full, without the dots.
    EXPECT_EQ(error, "r.txt:1: unknown key \"" + std::string(80, 'k') + "\"");
}

// A poll delivers whatever is due by its time, in order, with compound events spelled out: a click
// becomes move, down and up, and Return becomes key down, character 13 and key up. The recorder
// goes the other way and reduces messages to replay lines.
TEST(Replay, EventsArriveAtTheirTimeAndRecordingGivesThemBack) {
    using R = E_REPLAY_KIND;
    using K = E_INPUT_KIND;
    C_REPLAY_EVENT_SOURCE source({{20, R::Click, 5, 6, 0},
                                  {40, R::Key, 0, 0, keys::kReturn},
                                  {60, R::Char, 0, 0, 'z'},
                                  {60, R::RightClick, 7, 8, 0}});
    std::vector<C_INPUT_EVENT> out;
    // One millisecond before the first event is due.
    source.Poll(19, &out);
    EXPECT_TRUE(out.empty());
    // Covers both the event at 20 and the one at 40, so a late poll loses nothing.
    source.Poll(45, &out);
    const std::vector<C_INPUT_EVENT> expected = {
        {K::MouseMove, 5, 6, 0, 0}, {K::ButtonDown, 5, 6, 0, 0}, {K::ButtonUp, 5, 6, 0, 0},
        {K::KeyDown, 0, 0, 0, 13},  {K::Char, 0, 0, 0, 13},      {K::KeyUp, 0, 0, 0, 13},
    };
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(source.Finished());
    out.clear();
    source.Poll(60, &out);
    // One message for the character 'z' and three for the right click: move, down and up.
    EXPECT_EQ(out.size(), 4u);
    EXPECT_TRUE(source.Finished());

    // What a recorder writes of those messages replays as the same events.
    const std::vector<C_INPUT_EVENT> session = {
        {K::MouseMove, 5, 6, 0, 0},       {K::ButtonDown, 5, 6, 0, 0},
        {K::ButtonUp, 5, 6, 0, 0},        {K::KeyDown, 0, 0, 0, 13},
        {K::Char, 0, 0, 0, 13},           {K::KeyUp, 0, 0, 0, 13},
        {K::RightButtonDown, 7, 8, 0, 0}, {K::RightButtonUp, 7, 8, 0, 0},
        {K::WheelBack, 1, 1, 0, 0},       {K::Activate},
    };
    std::vector<std::string> lines;
    for (const C_INPUT_EVENT& message : session) {
        C_REPLAY_EVENT event;
        // False means the message gets no line of its own. The three messages of the Return key
        // shrink to one "key Return" and the two of the right button to one "rclick", while the
        // wheel and Activate leave nothing.
        if (C_RECORDING_EVENT_SOURCE::Record(message, 100, &event)) {
            lines.push_back(FormatReplayEvent(event));
        }
    }
    const std::vector<std::string> expectedLines = {"100 move 5 6", "100 down 5 6", "100 up 5 6",
                                                    "100 key Return", "100 rclick 7 8"};
    EXPECT_EQ(lines, expectedLines);
}

// ---- the game clock ------------------------------------------------------------------------

TEST(GameClock, StartsAtZeroAndRestartsOnTheNextTick) {
    // Steps of 20 ms from 5000; the start value must not show in the timer.
    platform::C_VIRTUAL_TIME_SOURCE time(20, 5000);
    C_TIMER timer(&time);
    // The first tick fixes the start, whatever the platform clock reads.
    EXPECT_EQ(timer.Tick(), 0u);
    time.NextFrame();
    EXPECT_EQ(timer.Tick(), 20u);
    EXPECT_EQ(timer.Delta(), 20u);
    time.NextFrame();
    time.NextFrame();
    EXPECT_EQ(timer.ScaledTick(), 60u);
    // Two frames passed since the last tick, so the delta is 60 - 20 = 40.
    EXPECT_EQ(timer.Delta(), 40u);
    timer.Restart();
    EXPECT_EQ(timer.Total(), 60u);  // only the next tick restarts
    time.NextFrame();
    // The restarting tick sets a new start and gives 0, with a delta of 0 as well and not the 20
    // ms that have passed.
    EXPECT_EQ(timer.Tick(), 0u);
    EXPECT_EQ(timer.Delta(), 0u);
    time.NextFrame();
    EXPECT_EQ(timer.Tick(), 20u);
}

// The speed multiplies the whole total rather than the time since the last tick, so changing it
// also rescales time already counted.
TEST(GameClock, SpeedScalesTheTotalAndPauseHoldsIt) {
    platform::C_VIRTUAL_TIME_SOURCE time(15, 0);
    C_TIMER timer(&time);
    timer.SetSpeed(0.5f);
    timer.ScaledTick();
    time.NextFrame();
    EXPECT_EQ(timer.ScaledTick(), 7u);  // 7.5 truncated
    time.NextFrame();
    EXPECT_EQ(timer.ScaledTick(), 15u);
    // The delta is the difference of the truncated totals, 15 - 7, not half of 15 ms.
    EXPECT_EQ(timer.Delta(), 8u);
    // Slowing down moves the total back; the delta stays 0 rather than wrapping.
    timer.SetSpeed(0.1f);
    time.NextFrame();
    // 45 ms at 0.1 gives 4.5, truncated to 4, which is below the previous total of 15.
    EXPECT_EQ(timer.ScaledTick(), 4u);
    EXPECT_EQ(timer.Delta(), 0u);
    timer.SetPaused(true);
    time.NextFrame();
    // The source has moved on to 60 ms, yet the paused total stays at 4.
    EXPECT_EQ(timer.ScaledTick(), 4u);
    EXPECT_EQ(timer.Delta(), 0u);
}

// The source starts 50 steps before its 32-bit wrap, so after 100 ms it reads 50. Unsigned
// subtraction of the start still gives 100.
TEST(GameClock, WrapOfThePlatformClockKeepsTheTotal) {
    platform::C_VIRTUAL_TIME_SOURCE time(100, UINT32_MAX - 49);
    C_TIMER timer(&time);
    timer.Tick();
    time.NextFrame();
    EXPECT_EQ(timer.Tick(), 100u);
    // Without a source of its own the clock reads the installed one.
    platform::SetTimeSource(&time);
    C_TIMER installed;
    // Its own start is taken at this tick, so it reads 0 although the source has already run.
    EXPECT_EQ(installed.Tick(), 0u);
    time.NextFrame();
    EXPECT_EQ(installed.Tick(), 100u);
    // The installed source is a local of this test; it must be taken out before it is destroyed,
    // or later timers would read through a dangling pointer.
    platform::SetTimeSource(nullptr);
}

}  // namespace
