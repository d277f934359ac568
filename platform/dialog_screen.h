#pragma once
// A dialog template made into a screen of our own: its controls laid out in pixels with their
// state (texts, list items and selection, check marks), the input a window gives it (clicks,
// keys, the wheel, closing), and its picture drawn into 32-bit pixels. The dialog procedure is
// told about initialisation, commands and closing as a dialog box would tell it;
// dialog_window.h shows a screen in an SDL2 window. Texts are UTF-8.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template_reader.h"

namespace platform {

class C_DIALOG_SCREEN;

class C_DIALOG_PROCEDURE {
public:
    virtual ~C_DIALOG_PROCEDURE() = default;
    virtual void OnInit(C_DIALOG_SCREEN& dialog) = 0;
    // A button pressed (ids 1 "OK" and 2 "Cancel" too: Return presses the default button,
    // Escape is 2), a check mark changed, a list's selection changed.
    virtual void OnCommand(C_DIALOG_SCREEN& dialog, int id) = 0;
    // The window was closed.
    virtual void OnClose(C_DIALOG_SCREEN& dialog) = 0;
};

enum class E_DIALOG_CONTROL {
    None,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    ListBox,
    Other
};
enum class E_DIALOG_KEY { Return, Escape, Up, Down, Home, End, Backspace, Tab };

class C_DIALOG_SCREEN {
public:
    // Dialog units to pixels: a horizontal unit is 7/4 pixels, a vertical one 15/8.
    static int PixelsX(int units) { return (units * 7 + 2) / 4; }
    static int PixelsY(int units) { return (units * 15 + 4) / 8; }

    C_DIALOG_SCREEN(S_DIALOG_TEMPLATE dialog, C_DIALOG_PROCEDURE& procedure);
    ~C_DIALOG_SCREEN();
    C_DIALOG_SCREEN(const C_DIALOG_SCREEN&) = delete;
    C_DIALOG_SCREEN& operator=(const C_DIALOG_SCREEN&) = delete;

    // Tells the procedure the dialog is initialised.
    void Start();
    const std::string& Title() const { return m_dialog.title; }
    // The screen's size in pixels, at least 1 and at most kMaxPixels each way.
    static constexpr int kMaxPixels = 4096;
    int Width() const;
    int Height() const;

    // Input, in pixels of the screen.
    void Click(int x, int y);
    void Key(E_DIALOG_KEY key);
    void Wheel(int x, int y, int steps);  // positive: up
    void Type(std::string_view text);
    void Close();

    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    // Ends the dialog with RESULT; the window closes.
    void End(int result);

    // What the procedure binds to, by control id. An id that no control has is ignored and
    // reads as nothing.
    E_DIALOG_CONTROL Kind(int id) const;
    uint32_t Style(int id) const;
    std::string Text(int id) const;
    void SetText(int id, std::string_view text);
    void AddListItem(int id, std::string_view text);
    int ListCount(int id) const;
    int ListSelection(int id) const;  // -1: none
    void SetListSelection(int id, int index);
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    // The control at a pixel, 0 when none (for tests and the window).
    int ControlAt(int x, int y) const;
    // The centre of a control in pixels.
    void CentreOf(int id, int* x, int* y) const;

    // Draws the screen into PIXELS (Width() x Height(), 0xAARRGGBB, rows top-down).
    void Draw(std::vector<uint32_t>& pixels) const;

private:
    struct S_CONTROL;
    class C_FONT;
    S_CONTROL* Find(int id);
    const S_CONTROL* Find(int id) const;
    S_CONTROL* FocusedList();
    int ListRows(const S_CONTROL& control) const;
    void Select(S_CONTROL& control, int index);

    S_DIALOG_TEMPLATE m_dialog;
    C_DIALOG_PROCEDURE& m_procedure;
    std::vector<S_CONTROL> m_controls;
    std::unique_ptr<C_FONT> m_font;
    int m_focus = -1;  // index into m_controls
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace platform
