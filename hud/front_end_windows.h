#pragma once
// C_FRONT_END_WINDOWS: the front end's windows drawn with the toolkit's skinned windows, in the
// border's root window: the menu and the open pop-up, each a framed top window (panel and skin)
// with its labels, text buttons and edit as the front end lays them out, the focus and the
// active edit shown, and the password window's selection bar. The front end keeps the state;
// each window is made again only when what it shows has changed.

#include <memory>
#include <string>

class C_BITMAP_FONT;
class C_FRONT_END;
class C_GRO3D;
class C_NODE;
class C_ROOT_WINDOW;
class C_TOP_WINDOW;
class C_WINDOW_DECORATOR;
struct C_FRONT_WINDOW;

class C_FRONT_END_WINDOWS {
public:
    C_FRONT_END_WINDOWS();
    ~C_FRONT_END_WINDOWS();
    C_FRONT_END_WINDOWS(const C_FRONT_END_WINDOWS&) = delete;
    C_FRONT_END_WINDOWS& operator=(const C_FRONT_END_WINDOWS&) = delete;

    // Shows FRONT's windows in ROOT with FONT (may be null: no texts) and the PANEL under
    // their frames, and the selection bar under PARENT (the overlay root). Clear (or the
    // destructor) must come while ROOT still holds the windows.
    void Update(const C_FRONT_END& front, C_ROOT_WINDOW& root, C_BITMAP_FONT* font,
                C_WINDOW_DECORATOR* panel, C_NODE& parent);
    // Deletes the windows and the bar.
    void Clear();

    C_TOP_WINDOW* Menu() const { return m_menu.window; }
    C_TOP_WINDOW* Popup() const { return m_popup.window; }
    const C_GRO3D* SelectionBar() const { return m_bar.get(); }

private:
    struct C_PART {
        std::string signature;
        C_TOP_WINDOW* window = nullptr;  // owned by the root window
    };
    void Show(C_PART& part, const C_FRONT_WINDOW* window, C_ROOT_WINDOW& root, C_BITMAP_FONT* font,
              C_WINDOW_DECORATOR* panel);

    C_PART m_menu;
    C_PART m_popup;
    C_ROOT_WINDOW* m_root = nullptr;
    std::unique_ptr<C_GRO3D> m_bar;
};
