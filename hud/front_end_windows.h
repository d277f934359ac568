#pragma once
// C_FRONT_END_WINDOWS: the front end's windows drawn with the toolkit's skinned windows, in the
// border's root window: the menu and the open pop-up, each a framed top window (panel and skin)
// with its labels, text buttons and edit as the front end lays them out, the focus and the
// active edit shown, and the password window's selection bar. The front end keeps the layout;
// each window is made again only when it opens or its layout changes, and between times the
// toolkit keeps its focus and its edit's text, which the border's dispatcher changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hud/border.h"

class C_BITMAP_FONT;
class C_GRO3D;
class C_NODE;
class C_ROOT_WINDOW;
class C_TOP_WINDOW;
class C_WINDOW_DECORATOR;

// One element of a front-end window; its rectangle is in the window, centring applied.
struct C_FRONT_ITEM {
    enum class E_KIND { kLabel, kButton, kEdit };
    E_KIND kind = E_KIND::kLabel;
    // What the item stands for: its text key ("OUI", "VALIDER" ...), "PROFILE0" .. "PROFILE5",
    // "LANGUAGE0" .. for the language buttons, "EDIT" for the edit, "TEXT" for a label of a
    // given text.
    std::string id;
    std::string text;
    C_BORDER_RECT rect;
    bool centred = false;
    // Edits: typed letters become capitals; whether it takes typed characters when the window
    // opens.
    bool upperCase = false;
    bool active = false;

    bool Focusable() const { return kind != E_KIND::kLabel; }
};

struct C_FRONT_WINDOW {
    std::string name;
    C_BORDER_RECT rect;  // on the screen
    std::vector<C_FRONT_ITEM> items;
    int32_t focus = -1;  // the item focused when the window opens, or -1
    bool disabled = false;
    // Tells each opening from the one before, so that a window opened again starts afresh.
    uint32_t serial = 0;

    const C_FRONT_ITEM* Item(std::string_view id) const;
};

// The password window's selection bar, on the screen.
struct C_FRONT_BAR {
    static constexpr uint32_t kColour = 0x408080FFu;
    static constexpr int32_t kWidth = 896;
    static constexpr int32_t kHeight = 32;

    bool shown = false;
    int32_t x = 0;
    int32_t y = 0;
};

class C_FRONT_END_WINDOWS {
public:
    // The windows go into ROOT with FONT (may be null: no texts) and the PANEL under their
    // frames; ROOT outlives them.
    C_FRONT_END_WINDOWS(C_ROOT_WINDOW& root, C_BITMAP_FONT* font, C_WINDOW_DECORATOR* panel);
    ~C_FRONT_END_WINDOWS();
    C_FRONT_END_WINDOWS(const C_FRONT_END_WINDOWS&) = delete;
    C_FRONT_END_WINDOWS& operator=(const C_FRONT_END_WINDOWS&) = delete;

    // Makes the MENU and the POPUP (each may be null: none) when they opened or changed, and
    // deletes those that closed; whether any was made or deleted.
    bool Show(const C_FRONT_WINDOW* menu, const C_FRONT_WINDOW* popup);
    // Shows BAR under PARENT (the overlay root).
    void ShowBar(const C_FRONT_BAR& bar, C_NODE& parent);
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
