/*
 * Turns raw pointer and key events into hover, press, release and click calls on the windows of
 * one tree. Mouse buttons and the Enter and Space keys meet in PressWindow and ReleaseWindow,
 * which share one capture pointer, so both kinds of click follow the same path. Handlers may open
 * or close windows, so the mouse paths look up the hovered window again afterwards and the key
 * loops check that a window is still listed before using it. The kept window pointers are not
 * owned; the watcher link made in SetRoot lets Forget clear them.
 */
#include "gui/dispatcher.h"

#include "gui/decorator.h"
#include "platform/keys.h"

C_GUI_DISPATCHER::C_GUI_DISPATCHER(C_ROOT_WINDOW* root) : C_INPUT_RECEIVER(true) {
    SetRoot(root);
}

C_GUI_DISPATCHER::~C_GUI_DISPATCHER() {
    SetRoot(nullptr);
}

void C_GUI_DISPATCHER::SetRoot(C_ROOT_WINDOW* root) {
    // The old root is detached only while this dispatcher is still its watcher, so another watcher
    // set on it later stays in place.
    if (m_root && m_root->Watcher() == this) {
        m_root->SetWatcher(nullptr);
    }
    m_root = root;
    // Both pointers refer to windows of the old tree and must not outlive the change.
    m_captured = nullptr;
    m_hovered = nullptr;
    if (m_root) {
        m_root->SetWatcher(this);
    }
}

// Compares addresses only, so it can take a window that is already being destroyed. Clearing
// m_root keeps the destructor from calling into a root that is gone.
void C_GUI_DISPATCHER::Forget(const C_WINDOW* window) {
    if (window == m_root) {
        m_root = nullptr;
    }
    if (m_captured == window) {
        m_captured = nullptr;
    }
    if (m_hovered == window) {
        m_hovered = nullptr;
    }
}

void C_GUI_DISPATCHER::Refresh() {
    // Cleared before the move, so the move presses or releases no window.
    m_captured = nullptr;
    OnMouseMove(m_lastX, m_lastY, 0);
}

C_WINDOW* C_GUI_DISPATCHER::Under(int x, int y) const {
    return m_root ? WindowAt(*m_root, static_cast<float>(x), static_cast<float>(y)) : nullptr;
}

// ---- pointer ----------------------------------------------------------------------------------

void C_GUI_DISPATCHER::OnMouseMove(int x, int y, unsigned buttons) {
    (void)buttons;
    m_lastX = x;
    m_lastY = y;
    m_hovered = Under(x, y);
    if (m_hovered) {
        m_hovered->Hover();
    }
    if (m_captured) {
        // Over a transparent window the captured one keeps its present look, and the return also
        // skips OnHoverChanged.
        if (m_hovered && (m_hovered->Style() & kStyleTransparent)) {
            return;
        }
        // Runs on each move while something is captured, not just when the pointer crosses the
        // window's edge.
        if (m_captured != m_hovered) {
            m_captured->Release();
        } else {
            m_captured->Press();
        }
    }
    OnHoverChanged(m_hovered);
}

// A null window, from a press on empty space, clears the capture and is still reported to
// OnPressed.
void C_GUI_DISPATCHER::PressWindow(C_WINDOW* window) {
    m_captured = window;
    if (window) {
        window->Press();
    }
    OnPressed(window);
}

void C_GUI_DISPATCHER::ReleaseWindow(C_WINDOW* window) {
    // Taken before the calls below, since any of them may end in Forget and clear the capture. The
    // window must not be null.
    const bool same = window == m_captured;
    if (same) {
        window->Activate();
    }
    window->Release();
    OnClick(window);
    // The click may have closed the window (a pop-up's button): its going cleared the capture.
    if (same && m_captured == window) {
        OnReleasedOnSame(window);
    }
    m_captured = nullptr;
}

void C_GUI_DISPATCHER::OnButtonDown(int x, int y) {
    if (x != m_lastX || y != m_lastY) {
        OnMouseMove(x, y, 0);
    }
    // The window is already held, for instance by a key press, so it is not pressed a second time.
    if (m_hovered && m_hovered == m_captured) {
        return;
    }
    PressWindow(m_hovered);
    m_hovered = Under(m_lastX, m_lastY);
}

void C_GUI_DISPATCHER::OnButtonUp(int x, int y) {
    if (x != m_lastX || y != m_lastY) {
        OnMouseMove(x, y, 0);
    }
    if (!m_hovered) {
        return;
    }
    ReleaseWindow(m_hovered);
    m_hovered = Under(m_lastX, m_lastY);
}

// ---- keys -------------------------------------------------------------------------------------

namespace {

// The keyboard windows that take keys now; a copy, since a hook may open or close windows.
std::vector<C_TOP_WINDOW*> KeyboardTargets() {
    std::vector<C_TOP_WINDOW*> targets;
    for (C_TOP_WINDOW* window : KeyboardWindows()) {
        if (!window->IsDisabled()) {
            targets.push_back(window);
        }
    }
    return targets;
}

// Only compares pointers and never follows them, so a window deleted since the copy was made can
// be passed in.
bool StillKeyboardWindow(const C_TOP_WINDOW* window) {
    for (const C_TOP_WINDOW* w : KeyboardWindows()) {
        if (w == window) {
            return true;
        }
    }
    return false;
}

}  // namespace

void C_GUI_DISPATCHER::OnKeyDown(int key) {
    for (C_TOP_WINDOW* window : KeyboardTargets()) {
        if (!StillKeyboardWindow(window)) {
            continue;
        }
        C_WINDOW* focused = window->FocusedChild();
        if (!focused || focused->IsDisabled()) {
            continue;
        }
        if (!focused->OnKeyDown(key) && (key == keys::kReturn || key == keys::kSpace)) {
            PressWindow(focused);
        }
    }
}

void C_GUI_DISPATCHER::OnKeyUp(int key) {
    for (C_TOP_WINDOW* window : KeyboardTargets()) {
        if (!StillKeyboardWindow(window)) {
            continue;
        }
        C_WINDOW* focused = window->FocusedChild();
        if (focused && focused->IsDisabled()) {
            focused = nullptr;
        }
        // A consumed key neither clicks nor moves the focus in this window.
        if (focused && focused->OnKeyUp(key)) {
            continue;
        }
        if (focused && (key == keys::kReturn || key == keys::kSpace)) {
            ReleaseWindow(focused);
            // The click may have closed the window.
            if (!StillKeyboardWindow(window)) {
                continue;
            }
        }
        // Reached without a usable focused child too, so Tab can still move the focus. With
        // kStyleNoHorizontalFocus set, Left and Right do nothing while Tab, Up and Down still
        // work.
        const uint32_t style = window->Style();
        const bool horizontal = !(style & kStyleNoHorizontalFocus);
        const bool vertical = !(style & kStyleNoVerticalFocus);
        if (key == keys::kTab || (key == keys::kDown && vertical) ||
            (key == keys::kRight && horizontal)) {
            window->MoveFocus(true);
        } else if ((key == keys::kUp && vertical) || (key == keys::kLeft && horizontal)) {
            window->MoveFocus(false);
        }
    }
}

void C_GUI_DISPATCHER::OnChar(unsigned char character) {
    for (C_TOP_WINDOW* window : KeyboardTargets()) {
        if (!StillKeyboardWindow(window)) {
            continue;
        }
        C_WINDOW* focused = window->FocusedChild();
        if (focused && !focused->IsDisabled() && focused->AsEdit()) {
            focused->OnChar(character);
            OnCharTyped(focused, character);
        }
    }
}
