#pragma once
// Input replays: a session's input as text, one event per line, in game milliseconds and view
// pixels of the 1024 x 768 frame:
//
//   # a comment (from '#' to the end of any line); empty lines are ignored
//   TIME_MS move X Y      the pointer moves
//   TIME_MS down X Y      left button pressed      TIME_MS up X Y      left button released
//   TIME_MS click X Y     down then up             TIME_MS dclick X Y  left double click
//   TIME_MS rclick X Y    right button down then up
//   TIME_MS key NAME      key down then up (names: platform/keys.h, any case)
//   TIME_MS char C        a typed character: one byte as it stands, or three decimal digits
//                         for its code in the game's code page ("032" is a space)
//
// Times never go backwards; X is 0 to 1023 and Y 0 to 767. A pointer event also moves the
// pointer to its place first. A UTF-8 byte-order mark at the start of the file is skipped.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_event.h"

enum class E_REPLAY_KIND : uint8_t { Move, Down, Up, Click, DoubleClick, RightClick, Key, Char };

struct C_REPLAY_EVENT {
    uint32_t timeMs = 0;
    E_REPLAY_KIND kind = E_REPLAY_KIND::Move;
    int x = 0;
    int y = 0;
    int key = 0;  // Key: virtual key; Char: the byte

    bool operator==(const C_REPLAY_EVENT&) const = default;
};

// Reads TEXT, the replay file FILE_NAME (named in errors). False at the first bad line, with
// *error (when given) as "FILE:LINE: reason", the reason quoting at most 80 characters of the
// line; *events then holds the lines before it.
bool ParseReplay(std::string_view text, std::string_view fileName,
                 std::vector<C_REPLAY_EVENT>* events, std::string* error = nullptr);
// Reads the file PATH (a native path).
bool ReadReplayFile(const std::string& path, std::vector<C_REPLAY_EVENT>* events,
                    std::string* error = nullptr);

// The line of EVENT, without its end of line.
std::string FormatReplayEvent(const C_REPLAY_EVENT& event);

// The input messages EVENT stands for.
void ExpandReplayEvent(const C_REPLAY_EVENT& event, std::vector<C_INPUT_EVENT>* out);

// Writes replay lines to a file, each flushed at once so that a session that crashes keeps
// what was recorded until then.
class C_REPLAY_WRITER {
public:
    C_REPLAY_WRITER() = default;
    ~C_REPLAY_WRITER();
    C_REPLAY_WRITER(const C_REPLAY_WRITER&) = delete;
    C_REPLAY_WRITER& operator=(const C_REPLAY_WRITER&) = delete;

    // Creates PATH (a native path) with a comment line saying what it is. False when it cannot.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file != nullptr; }
    // False when the line could not be written.
    bool Write(const C_REPLAY_EVENT& event);
    void Close();

private:
    std::FILE* m_file = nullptr;
};
