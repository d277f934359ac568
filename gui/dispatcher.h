#pragma once
// C_GUI_DISPATCHER: routes the main window's input to a window tree. Register it (or the class
// derived from it, as the border is) as an input receiver with the keyboard flag; pointer
// events go to the deepest window under the pointer (WindowAt), with capture by the pressed
// window; keys go to the focused child of each keyboard window (the newest top window):
// - a press captures the window under the pointer and shows its pressed look; moving off it
//   shows the released look until the pointer comes back; the release calls OnClick with the
//   window under the pointer (also when the press began elsewhere) and Activate only on the
//   captured one;
// - Enter or Space on the focused child press and release it like the mouse button unless the
//   child consumes them (an active edit consumes Space, so Enter in an edit is a click);
// - Tab, Down and Right move the focus forward, Up and Left back (the top window's styles
//   0x200 and 0x400 turn off the arrows), without wrapping;
// - characters go to a focused edit, then to OnCharTyped.
// Subclasses act through the hooks. Windows deleted while captured or hovered are forgotten
// (the root tells its dispatcher); call Refresh after a teardown to find the hovered window.

#include <cstdint>

#include "gui/window.h"
#include "platform/input_receiver.h"

class C_GUI_DISPATCHER : public C_INPUT_RECEIVER, public C_WINDOW_WATCHER {
public:
    // ROOT (not owned) must outlive the dispatcher or be taken away with SetRoot(nullptr).
    explicit C_GUI_DISPATCHER(C_ROOT_WINDOW* root = nullptr);
    ~C_GUI_DISPATCHER() override;
    C_GUI_DISPATCHER(const C_GUI_DISPATCHER&) = delete;
    C_GUI_DISPATCHER& operator=(const C_GUI_DISPATCHER&) = delete;

    void SetRoot(C_ROOT_WINDOW* root);
    C_ROOT_WINDOW* Root() const { return m_root; }

    // ---- entry points (C_INPUT_RECEIVER) ----
    void OnChar(unsigned char character) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnMouseMove(int x, int y, unsigned buttons) override;
    // A press or release away from the last pointer position first moves the pointer there.
    void OnButtonDown(int x, int y) override;
    void OnButtonUp(int x, int y) override;

    C_WINDOW* Captured() const { return m_captured; }
    C_WINDOW* Hovered() const { return m_hovered; }
    int LastX() const { return m_lastX; }
    int LastY() const { return m_lastY; }
    // Drops the capture and finds the hovered window again at the last pointer position (after
    // windows were closed or opened).
    void Refresh();
    // Called by the root window when WINDOW is being deleted.
    void Forget(const C_WINDOW* window) override;

protected:
    // ---- hooks for subclasses; the base does nothing ----
    virtual void OnPressed(C_WINDOW* window) { (void)window; }
    // On every pointer move, with the hovered window.
    virtual void OnHoverChanged(C_WINDOW* window) { (void)window; }
    virtual void OnClick(C_WINDOW* window) { (void)window; }
    virtual void OnCharTyped(C_WINDOW* window, unsigned char character) {
        (void)window, (void)character;
    }
    virtual void OnReleasedOnSame(C_WINDOW* window) { (void)window; }

private:
    C_WINDOW* Under(int x, int y) const;
    void PressWindow(C_WINDOW* window);
    void ReleaseWindow(C_WINDOW* window);

    C_ROOT_WINDOW* m_root = nullptr;
    C_WINDOW* m_captured = nullptr;
    C_WINDOW* m_hovered = nullptr;
    int m_lastX = 0;
    int m_lastY = 0;
};
