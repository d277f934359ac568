/*
 * Builds, links and tears down window trees, moves the focus among a top window's children and
 * finds the window under a point. A new window joins its owner's child and owned lists; a dying
 * one deletes its child windows first, then reports itself to its owner and to the root's watcher,
 * which may hold plain pointers to it. Screen rectangles are relative to the owner's, so
 * AbsoluteScreenRect adds origins on the way up and Visit subtracts them on the way down.
 */
#include "gui/window.h"

#include <algorithm>
#include <cstring>

#include "gui/decorator.h"

// The root is copied from the owner here, so the owner must already belong to a rooted tree for
// this window and its descendants to reach the watcher.
C_WINDOW::C_WINDOW(C_WINDOW* owner, std::string_view text, float left, float top, float right,
                   float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue)
    : m_ownerWindow(owner),
      m_root(owner ? owner->m_root : nullptr),
      m_left(left),
      m_top(top),
      m_right(right),
      m_bottom(bottom),
      m_style(style),
      m_userValue(userValue),
      m_width(right - left),
      m_height(bottom - top),
      m_font(font) {
    SetWindowText(text);
    if (owner) {
        Attach(owner);
        owner->AddOwnedChild(this);
    }
}

C_WINDOW::~C_WINDOW() {
    // Child windows go first, while this is still a window they can tell of their going.
    DeleteChildWindows();
    if (m_ownerWindow) {
        m_ownerWindow->OnChildGone(this);
    }
    // A root skips this: its C_ROOT_WINDOW part, and m_watcher with it, is already destroyed here,
    // so its own destructor reports it.
    if (m_root && m_root != this) {
        if (C_WINDOW_WATCHER* watcher = m_root->Watcher()) {
            watcher->Forget(this);
        }
    }
}

void C_WINDOW::SetWindowText(std::string_view text) {
    const size_t length = std::min(text.size(), kTextCapacity - 1);
    std::memmove(m_text, text.data(), length);
    m_text[length] = '\0';
    SetName(std::string_view(m_text, length));
}

void C_WINDOW::OnChildGone(C_WINDOW* child) {
    if (m_focused == child) {
        m_focused = nullptr;
    }
}

// Searches the list afresh each round, since a deletion changes it. The last window found goes
// first, so later siblings die before earlier ones.
void C_WINDOW::DeleteChildWindows() {
    for (;;) {
        C_WINDOW* child = nullptr;
        for (C_OBJECT* object : Children()) {
            if (C_WINDOW* window = object ? object->AsWindow() : nullptr) {
                child = window;
            }
        }
        if (!child) {
            return;
        }
        delete child;  // leaves the child and owned lists on the way
    }
}

void C_WINDOW::DeleteVisualChildren() {
    for (;;) {
        C_NODE* visual = nullptr;
        for (C_OBJECT* object : Children()) {
            if (object && !object->AsWindow() && object->AsNode()) {
                visual = object->AsNode();
            }
        }
        if (!visual) {
            return;
        }
        // Detached even when another object owns it; left in the list, it would be found again and
        // the loop would not end.
        visual->Detach();
        if (visual->Owner() == this) {
            delete visual;
        }
    }
}

C_WINDOW_RECT C_WINDOW::AbsoluteScreenRect() const {
    C_WINDOW_RECT rect = m_screen;
    for (const C_WINDOW* owner = m_ownerWindow; owner; owner = owner->m_ownerWindow) {
        rect.left += owner->m_screen.left;
        rect.right += owner->m_screen.left;
        rect.top += owner->m_screen.top;
        rect.bottom += owner->m_screen.top;
    }
    return rect;
}

void C_WINDOW::PlaceNode(float x, float y) {
    LocalMatrix().SetTranslation({x, y, 0.0f});
}

// Needs the node placed and the screen rectangle set. With an owner 512 wide and visuals 101 wide,
// the span is 411: centring gives trunc(205.5) = 205, a right margin of 32 gives 379. Right
// alignment reads the current x as the margin, so run it once per placement.
void C_WINDOW::ApplyAlignment() {
    if (!m_ownerWindow || (m_style & (kStyleCentre | kStyleRight)) == 0) {
        return;
    }
    const C_VECTOR3 at = LocalMatrix().Translation();
    // The width shown, not the constructed one: labels and pictures are made with a zero-wide
    // rectangle and only their visuals know how wide they are.
    const float width = m_screen.right - m_screen.left;
    const float span = m_ownerWindow->m_width - width;
    const float x = TruncTowardZero((m_style & kStyleCentre) ? span * 0.5f : span - at.x);
    const float dx = x - at.x;
    PlaceNode(x, at.y);
    m_screen.left += dx;
    m_screen.right += dx;
}

float TruncTowardZero(float value) {
    if (!(value == value)) {
        return 0.0f;
    }
    // Limits the value to what an int32_t can hold; the cast below is undefined outside that
    // range.
    if (value >= 1e9f || value <= -1e9f) {
        return value < 0 ? -1e9f : 1e9f;
    }
    return static_cast<float>(static_cast<int32_t>(value));
}

// ---- root and top windows ---------------------------------------------------------------------

C_ROOT_WINDOW::C_ROOT_WINDOW(float width, float height)
    : C_WINDOW(nullptr, "Root window", 0.0f, 0.0f, width, height, nullptr, 0, 0) {
    m_root = this;
    SetScreenRect({0.0f, 0.0f, width, height});
}

C_ROOT_WINDOW::~C_ROOT_WINDOW() {
    // Done here and not left to ~C_WINDOW, because each child's destructor reads m_watcher through
    // its root pointer.
    DeleteChildWindows();
    if (m_watcher) {
        m_watcher->Forget(this);
    }
}

C_TOP_WINDOW::C_TOP_WINDOW(C_WINDOW* owner, std::string_view name, float left, float top,
                           float right, float bottom, C_BITMAP_FONT* font, uint32_t style,
                           int32_t userValue)
    : C_WINDOW(owner, name, left, top, right, bottom, font, style, userValue) {
    PlaceNode(left, top);
    if (owner) {
        SetScreenRect({left, top, right, bottom});
    }
    for (C_WINDOW_DECORATOR* decorator : Decorators()) {
        decorator->CreateFrame(*this);
    }
    SetKeyboardWindow(this);
}

C_TOP_WINDOW::~C_TOP_WINDOW() {
    RemoveKeyboardWindow(this);
    DeleteChildWindows();
    for (C_WINDOW_DECORATOR* decorator : Decorators()) {
        decorator->DestroyFrame(*this);
    }
}

bool C_TOP_WINDOW::SetFocus(C_WINDOW* child) {
    if (child && (!child->IsFocusable() || child->OwnerWindow() != this)) {
        return false;
    }
    ChangeFocus(child);
    return true;
}

void C_TOP_WINDOW::MoveFocus(bool forward) {
    C_WINDOW* first = nullptr;
    C_WINDOW* before = nullptr;
    C_WINDOW* after = nullptr;
    bool passed = false;
    for (C_OBJECT* object : Children()) {
        C_WINDOW* window = object ? object->AsWindow() : nullptr;
        if (!window) {
            continue;
        }
        if (window == m_focused) {
            passed = true;
            continue;
        }
        if (!window->IsFocusable()) {
            continue;
        }
        if (!first) {
            first = window;
        }
        if (!passed) {
            before = window;
        } else if (!after) {
            after = window;
        }
    }
    // With A, B, C focusable and B focused, the loop leaves before = A and after = C. No focus, or
    // a focused window that is not among the children, selects the first in either direction.
    C_WINDOW* next = !m_focused || !passed ? first : forward ? after : before;
    if (next) {
        ChangeFocus(next);
    }
}

void C_TOP_WINDOW::ChangeFocus(C_WINDOW* child) {
    if (child == m_focused) {
        return;
    }
    C_WINDOW* before = m_focused;
    // Set before the calls below, so that code they run sees the new focus.
    m_focused = child;
    if (before) {
        before->OnFocusLost();
    }
    CurrentSkin().FocusMoved(child, before);
}

// ---- hit testing ------------------------------------------------------------------------------

namespace {

// The descent of hit testing: every window it reaches is passed to REACHED; the last one is
// the deepest under the point.
template <class F>
void Visit(C_WINDOW& window, float x, float y, F&& reached) {
    const C_WINDOW_RECT& r = window.ScreenRect();
    if ((window.Style() & kStyleTransparent) || window.IsDisabled() ||
        !(r.left < x && x < r.right) || !(r.top < y && y < r.bottom)) {
        return;
    }
    reached(window);
    // Every child window is tried, not just the first hit, so where siblings overlap the later one
    // reports last and wins in WindowAt.
    for (C_OBJECT* object : window.Children()) {
        if (C_WINDOW* child = object ? object->AsWindow() : nullptr) {
            Visit(*child, x - r.left, y - r.top, reached);
        }
    }
}

}  // namespace

C_WINDOW* WindowAt(C_WINDOW& root, float x, float y) {
    C_WINDOW* result = &root;
    Visit(root, x, y, [&result](C_WINDOW& w) { result = &w; });
    return result;
}

bool ContainsPoint(const C_WINDOW& window, C_WINDOW& root, float x, float y) {
    bool found = false;
    // True for the ancestors on the way and for windows covered by a later sibling, not only for
    // the one WindowAt returns.
    Visit(root, x, y, [&](C_WINDOW& w) { found = found || &w == &window; });
    return found;
}
