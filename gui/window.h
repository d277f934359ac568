#pragma once
// C_WINDOW: the base of every skinned window (menus, dialogs, HUD panels). A window is a scene
// node (C_GRO3D), so a window tree is a node tree drawn by the view through the overlay camera:
// translations are relative to the owner, children draw in list order (later ones on top) and
// hiding a node hides its subtree. Its look is made of child nodes built by the current skin
// (gui/skin.h) when the window is created, and removed when it is destroyed.
//
// Ownership: a window is owned by its owner window (deleted with it); the creator may delete
// one earlier with plain `delete`, which also takes it out of its owner's focus, the keyboard
// list and its dispatcher's capture and hover. The root window is owned by whoever made it.
//
// Usage, as the border does it:
//     C_ROOT_WINDOW root(1024, 768);                 // under the overlay camera's scene root
//     root.Attach(borderRootNode);                     // or add the pair (camera, &root) itself
//     SetDecorators(nullptr);                          // frames from the current skin alone
//     auto* box = new C_TOP_WINDOW(&root, "Quit", 256, 300, 768, 428, &font, kStyleCentre, 0);
//     auto* yes = new C_TEXT_BUTTON(box, "OUI", 64, 64, 192, 96, &font, 0, 1);
//     new C_TEXT_BUTTON(box, "NON", 320, 64, 448, 96, &font, 0, 2);
//     box->SetFocus(yes);
//     ... input reaches the windows through a C_GUI_DISPATCHER on &root (gui/dispatcher.h);
//     delete box;                                      // closes it with its buttons
// The new top window is the only keyboard window; the dispatcher sends keys to its focused
// child and pointer events to the deepest window under the pointer (WindowAt).

#include <cstdint>
#include <string_view>

#include "engine/scene/gro3d.h"

class C_BITMAP_FONT;
class C_EDIT;
class C_ROOT_WINDOW;
class C_TOP_WINDOW;

// Style bits of a window's style word.
enum : uint32_t {
    // Centred horizontally in the owner: x := trunc((owner width - width) / 2).
    kStyleCentre = 0x001,
    // Right-aligned (without kStyleCentre): the given x is the right margin.
    kStyleRight = 0x004,
    // Hit testing ignores the window and its subtree.
    kStyleTransparent = 0x008,
    // An image button: pressing swaps images (with 0x020: BpOk/BpOkDown; with 0x040: the check).
    kStyleImage = 0x010,
    kStyleImageOk = 0x020,
    kStyleImageCheck = 0x040,
    // Frames with arrows in the bottom edge / the right edge.
    kStyleArrowsBottom = 0x080,
    kStyleArrowsRight = 0x100,
    // In a top window, Left and Right / Up and Down do not move the focus.
    kStyleNoHorizontalFocus = 0x200,
    kStyleNoVerticalFocus = 0x400,
};

// A rectangle in pixels (left, top, right, bottom).
struct C_WINDOW_RECT {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool operator==(const C_WINDOW_RECT&) const = default;
};

class C_WINDOW : public C_GRO3D {
public:
    // Texts hold at most this many bytes including the terminating zero.
    static constexpr size_t kTextCapacity = 256;

    // Copies TEXT (at most 255 bytes), keeps the rectangle (in the owner's coordinates) and
    // becomes the last child of OWNER, owned by it (null: a root). Builds no visuals: each kind's
    // constructor asks the skin for them.
    C_WINDOW(C_WINDOW* owner, std::string_view text, float left, float top, float right,
             float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue);
    ~C_WINDOW() override;

    // ---- type queries and kind operations (the base does nothing, consumes nothing) ----
    C_WINDOW* AsWindow() override { return this; }
    virtual C_EDIT* AsEdit() { return nullptr; }
    virtual C_TOP_WINDOW* AsTopWindow() { return nullptr; }
    // Shows the pressed and the released look.
    virtual void Press() {}
    virtual void Release() {}
    virtual void Hover() {}
    // A press and release on the same window (or Enter/Space on the focused one).
    virtual void Activate() {}
    virtual void OnChar(uint8_t character) { (void)character; }
    // Virtual keys (platform/keys.h); true when the window consumed the key.
    virtual bool OnKeyDown(int key) { return (void)key, false; }
    virtual bool OnKeyUp(int key) { return (void)key, false; }
    // The owner's focus moved away from this window (an edit becomes inactive).
    virtual void OnFocusLost() {}

    // ---- fields ----
    C_WINDOW* OwnerWindow() const { return m_ownerWindow; }
    // The root window of the tree (itself for a root).
    C_ROOT_WINDOW* RootWindow() const { return m_root; }
    const char* Text() const { return m_text; }
    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Right() const { return m_right; }
    float Bottom() const { return m_bottom; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    uint32_t Style() const { return m_style; }
    int32_t UserValue() const { return m_userValue; }
    void SetUserValue(int32_t value) { m_userValue = value; }
    bool IsPressed() const { return m_pressed != 0; }
    void SetPressedFlag(bool pressed) { m_pressed = pressed ? 1 : 0; }
    C_BITMAP_FONT* Font() const { return m_font; }
    // The rectangle hit testing uses, relative to the owner's screen-rectangle origin; set by
    // the visuals builders.
    const C_WINDOW_RECT& ScreenRect() const { return m_screen; }
    void SetScreenRect(const C_WINDOW_RECT& rect) { m_screen = rect; }
    // The screen rectangle in root (view) coordinates, adding the owners' origins.
    C_WINDOW_RECT AbsoluteScreenRect() const;
    bool IsFocusable() const { return m_focusable != 0; }
    void SetFocusable(bool focusable) { m_focusable = focusable ? 1 : 0; }
    // A disabled window and its subtree are skipped by hit testing and keyboard routing.
    bool IsDisabled() const { return m_disabled != 0; }
    void SetDisabled(bool disabled) { m_disabled = disabled ? 1 : 0; }

    // Replaces the window text (at most 255 bytes); the visuals are the kind's business.
    void SetWindowText(std::string_view text);
    // Places the node at (X, Y) of its owner (z 0).
    void PlaceNode(float x, float y);
    // Applies the style's horizontal alignment to the node's x and the screen rectangle, by the
    // screen rectangle's width.
    void ApplyAlignment();
    // Deletes every child node that is not a window (the visuals of a frame).
    void DeleteVisualChildren();

protected:
    // Deletes every child window (each tells the owner and dispatcher of its going).
    void DeleteChildWindows();

    // A top window's focused child (kept here so that a child deleted first can clear it).
    C_WINDOW* m_focused = nullptr;

    // A child window is being deleted: forget every pointer to it. Kinds that keep one of their
    // child windows (a button's caption, an edit's label) override it and call the base.
    virtual void OnChildGone(C_WINDOW* child);

private:
    friend class C_ROOT_WINDOW;
    friend class C_TOP_WINDOW;

    C_WINDOW* m_ownerWindow;
    C_ROOT_WINDOW* m_root;
    char m_text[kTextCapacity] = {};
    float m_left, m_top, m_right, m_bottom;
    uint32_t m_style;
    int32_t m_userValue;
    uint8_t m_pressed = 0;
    float m_width, m_height;
    C_BITMAP_FONT* m_font;
    C_WINDOW_RECT m_screen;
    uint8_t m_focusable = 1;
    uint8_t m_disabled = 0;
};

// Told of every window of a tree that is being deleted (the dispatcher, which keeps plain
// pointers to the captured and hovered windows).
class C_WINDOW_WATCHER {
public:
    virtual void Forget(const C_WINDOW* window) = 0;

protected:
    ~C_WINDOW_WATCHER() = default;
};

// The window at the top of a tree: no owner, rectangle and screen rectangle (0, 0, W, H).
// Every top window is its child. A dispatcher made on it is told of windows going away.
class C_ROOT_WINDOW : public C_WINDOW {
public:
    C_ROOT_WINDOW(float width, float height);
    ~C_ROOT_WINDOW() override;

    // The dispatcher routing input to this tree (not owned; null: none).
    C_WINDOW_WATCHER* Watcher() const { return m_watcher; }
    void SetWatcher(C_WINDOW_WATCHER* watcher) { m_watcher = watcher; }

private:
    C_WINDOW_WATCHER* m_watcher = nullptr;
};

// A framed window holding the widgets of one dialog or panel. Creating one runs every decorator
// of the decorator list (CreateFrame) and makes it the only keyboard window; destroying it
// takes it off the keyboard list and runs every decorator's DestroyFrame.
class C_TOP_WINDOW : public C_WINDOW {
public:
    C_TOP_WINDOW(C_WINDOW* owner, std::string_view name, float left, float top, float right,
                 float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue);
    ~C_TOP_WINDOW() override;

    C_TOP_WINDOW* AsTopWindow() override { return this; }

    // The child that receives keys, or null.
    C_WINDOW* FocusedChild() const { return m_focused; }
    // Moves the focus to CHILD (null clears it). False for a child that is not focusable or
    // not a direct child of this window.
    bool SetFocus(C_WINDOW* child);
    // The next focusable child after the focused one (FORWARD) or the nearest before it; with
    // no focused child, the first. No wrap-around: at either end nothing moves.
    void MoveFocus(bool forward);

private:
    void ChangeFocus(C_WINDOW* child);
};

// VALUE truncated toward zero, defined for every float (NaN gives 0, far values +-1e9):
// rectangles may come from anywhere.
float TruncTowardZero(float value);

// The deepest window of ROOT's tree under (X, Y) in ROOT's coordinates, ROOT itself when none
// deeper: strict comparisons, transparent and disabled windows skipped with their subtrees,
// later siblings winning.
C_WINDOW* WindowAt(C_WINDOW& root, float x, float y);
// Whether the same descent reaches WINDOW.
bool ContainsPoint(const C_WINDOW& window, C_WINDOW& root, float x, float y);
