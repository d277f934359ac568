#pragma once
// One input message of the main window, in the terms the receivers use: view pixels of the
// 1024 x 768 frame, Windows virtual-key numbers, characters as bytes of the game's code page.
// Platform events (SDL) and replays are both turned into these before anything sees them.

#include <cstdint>

enum class E_INPUT_KIND : uint8_t {
    Char,
    KeyDown,
    KeyUp,
    MouseMove,
    ButtonDown,  // left
    ButtonUp,
    RightButtonDown,
    RightButtonUp,
    MiddleButtonDown,
    MiddleButtonUp,
    WheelBack,
    WheelForward,
    DoubleClick,  // left
    Command,
    // For the window, never forwarded to receivers:
    Close,
    Activate,
    Deactivate,
    ToggleFullScreen,
};

// The button-state bits of a mouse move, as Windows gives them.
constexpr uint32_t kMouseLeftButton = 0x0001;
constexpr uint32_t kMouseRightButton = 0x0002;
constexpr uint32_t kMouseShift = 0x0004;
constexpr uint32_t kMouseControl = 0x0008;
constexpr uint32_t kMouseMiddleButton = 0x0010;

struct C_INPUT_EVENT {
    E_INPUT_KIND kind = E_INPUT_KIND::MouseMove;
    int x = 0;  // pointer messages: view pixels
    int y = 0;
    uint32_t buttons = 0;  // mouse move: kMouse* bits
    int key = 0;           // key messages: virtual key; Char: the byte; Command: its identifier

    bool operator==(const C_INPUT_EVENT&) const = default;
};
