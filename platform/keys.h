#pragma once
// The keys the game knows, by Windows virtual-key number, with their names in replay files
// and their SDL key codes. One table serves the SDL translation, the replay reader and the
// replay writer, so a key recorded is the key replayed.

#include <cstdint>
#include <string_view>

namespace keys {

constexpr int kBackspace = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kAlt = 0x12;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPageUp = 0x21;
constexpr int kPageDown = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kF1 = 0x70;  // F1 to F12 follow

struct C_KEY {
    int virtualKey;
    const char* name;  // as written in replays; letters and digits are upper case
    int32_t sdlKey;    // SDL_Keycode
};

// Whether VIRTUAL_KEY also gives a character message of its own number when pressed, as
// Windows gives one for Backspace, Tab, Return and Escape.
bool GivesCharacter(int virtualKey);

// Every key of the table, in virtual-key order.
const C_KEY* Table(size_t* count);
// The virtual key named NAME without regard to case ("Return", "F10", "a"), or 0.
int FromName(std::string_view name);
// The name of VIRTUAL_KEY, or null when the table lacks it.
const char* Name(int virtualKey);
// The virtual key of an SDL key code, or 0.
int FromSdl(int32_t sdlKey);

}  // namespace keys
