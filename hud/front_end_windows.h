#pragma once
// C_FRONT_END_WINDOWS: the front end's windows drawn with the toolkit's skinned windows, in the
// border's root window: the menu and the open pop-up, each a framed top window (panel and skin)
// with its labels, text buttons and edit as the front end lays them out, the focus and the
// active edit shown, and the password window's selection bar. The front end keeps the layout;
// each window is made again only when it opens or its layout changes, and between times the
// toolkit keeps its focus and its edit's text, which the border's dispatcher changes.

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
    // The windows go into ROOT with FONT (may be null: no texts) and the PANEL under their
    // frames; ROOT outlives them.
    C_FRONT_END_WINDOWS(C_ROOT_WINDOW& root, C_BITMAP_FONT* font, C_WINDOW_DECORATOR* panel);
    ~C_FRONT_END_WINDOWS();
    C_FRONT_END_WINDOWS(const C_FRONT_END_WINDOWS&) = delete;
    C_FRONT_END_WINDOWS& operator=(const C_FRONT_END_WINDOWS&) = delete;

    // Makes FRONT's windows that opened or changed, and deletes those that closed; whether
    // any was made or deleted.
    bool Show(const C_FRONT_END& front);
    // Shows the selection bar under PARENT (the overlay root).
    void Update(const C_FRONT_END& front, C_NODE& parent);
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
    bool Show(C_PART& part, const C_FRONT_WINDOW* window);

    C_ROOT_WINDOW& m_root;
    C_BITMAP_FONT* m_font = nullptr;
    C_WINDOW_DECORATOR* m_panel = nullptr;
    C_PART m_menu;
    C_PART m_popup;
    std::unique_ptr<C_GRO3D> m_bar;
};
