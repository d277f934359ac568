/*
 * Translates between virtual-key numbers, key names and SDL key codes by linear search in one
 * shared table. The table is built at first use and not changed afterwards, so pointers to its
 * entries and names stay valid while the program runs. Lookups that find nothing give 0 or null;
 * no entry has virtual key 0.
 */
#include "platform/keys.h"

#include <SDL_keycode.h>

#include <vector>

#include "platform/ascii.h"

namespace keys {

namespace {

const char* const kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                    "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                    "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kFunctionNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                      "F7", "F8", "F9", "F10", "F11", "F12"};

std::vector<C_KEY> BuildTable() {
    std::vector<C_KEY> table = {
        {kBackspace, "Backspace", SDLK_BACKSPACE},
        {kTab, "Tab", SDLK_TAB},
        {kReturn, "Return", SDLK_RETURN},
        {kShift, "Shift", SDLK_LSHIFT},
        {kControl, "Control", SDLK_LCTRL},
        {kAlt, "Alt", SDLK_LALT},
        {kEscape, "Escape", SDLK_ESCAPE},
        {kSpace, "Space", SDLK_SPACE},
        {kPageUp, "PageUp", SDLK_PAGEUP},
        {kPageDown, "PageDown", SDLK_PAGEDOWN},
        {kEnd, "End", SDLK_END},
        {kHome, "Home", SDLK_HOME},
        {kLeft, "Left", SDLK_LEFT},
        {kUp, "Up", SDLK_UP},
        {kRight, "Right", SDLK_RIGHT},
        {kDown, "Down", SDLK_DOWN},
        {kInsert, "Insert", SDLK_INSERT},
        {kDelete, "Delete", SDLK_DELETE},
    };
    // The three loops rely on consecutive codes on both sides. Letters differ in case: i = 2 pairs
    // virtual key 'C' with the name "C" and SDLK_c, since SDL numbers letter keys by their
    // lower-case characters.
    for (int i = 0; i < 10; ++i) {
        table.push_back({'0' + i, kDigitNames[i], SDLK_0 + i});
    }
    for (int i = 0; i < 26; ++i) {
        table.push_back({'A' + i, kLetterNames[i], SDLK_a + i});
    }
    // For example, i = 9 gives virtual key 0x79, "F10" and SDLK_F10. The keys after F12 do not
    // continue SDL's run of codes, so this loop cannot simply be lengthened.
    for (int i = 0; i < 12; ++i) {
        table.push_back({kF1 + i, kFunctionNames[i], SDLK_F1 + i});
    }
    return table;
}

const std::vector<C_KEY>& TheTable() {
    static const std::vector<C_KEY> table = BuildTable();
    return table;
}

}  // namespace

// Space, letters and digits give false here, although they type characters too.
bool GivesCharacter(int virtualKey) {
    return virtualKey == kBackspace || virtualKey == kTab || virtualKey == kReturn ||
           virtualKey == kEscape;
}

// COUNT must not be null; it receives the number of entries behind the returned pointer.
const C_KEY* Table(size_t* count) {
    *count = TheTable().size();
    return TheTable().data();
}

int FromName(std::string_view name) {
    for (const C_KEY& key : TheTable()) {
        if (platform::AsciiEqualNoCase(name, key.name)) {
            return key.virtualKey;
        }
    }
    return 0;
}

const char* Name(int virtualKey) {
    for (const C_KEY& key : TheTable()) {
        if (key.virtualKey == virtualKey) {
            return key.name;
        }
    }
    return nullptr;
}

int FromSdl(int32_t sdlKey) {
    // The right-hand modifiers are the same keys to the game.
    if (sdlKey == SDLK_RSHIFT) {
        return kShift;
    }
    if (sdlKey == SDLK_RCTRL) {
        return kControl;
    }
    if (sdlKey == SDLK_RALT) {
        return kAlt;
    }
    // The keypad's Enter shares Return's number. Like the right-hand modifiers it has no table
    // entry, so the table leads from kReturn back to the main key only.
    if (sdlKey == SDLK_KP_ENTER) {
        return kReturn;
    }
    for (const C_KEY& key : TheTable()) {
        if (key.sdlKey == sdlKey) {
            return key.virtualKey;
        }
    }
    return 0;
}

}  // namespace keys
