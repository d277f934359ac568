#pragma once
// C_BORDER_WINDOWS: the border drawn with the toolkit's skinned windows. It makes the toolkit's
// shared objects the border uses (the game's font, the in-game skin installed as the current
// one, the panel decorator, the root window), the status node and the three selection icons,
// and keeps a window tree that shows what the border's state holds: the text window "WINDOW"
// with its lines and click-for-next caption, the inventory window "INVENTORY" with its pictures
// and counts, the loading, click-for-next and level-code captions, the level title, the video
// frame "VIDEOW". The border keeps the state; each part here is rebuilt only when what it shows
// has changed, and the border's dispatcher routes the pointer to these windows.
//
// One C_BORDER_WINDOWS exists at a time (it installs the current skin); it lives while the
// running game runs, under the render context it was made in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref_counted.h"
#include "gui/bitmap_font.h"
#include "gui/panel_decorator.h"
#include "gui/skin.h"

class C_GRO3D;
class C_NODE;
class C_RENDER_CONTEXT;
class C_ROOT_WINDOW;
class C_TEXTURE;
class C_TOP_WINDOW;
class C_VORN_BORDER;
class C_WINDOW;

class C_BORDER_WINDOWS {
public:
    static constexpr int32_t kIconCount = 3;
    // The selection icons' pictures, in character order; each is drawn at half its size with
    // its right and bottom edges 32 pixels inside the screen.
    static constexpr const char* kSelectionIcons[kIconCount] = {
        "..\\DATA\\Base\\Zimpet\\SelectionZimpet.tga",
        "..\\DATA\\Base\\Ravosh\\SelectionRavosh.tga",
        "..\\DATA\\Base\\Quimbel\\SelectionQuimbel.tga"};
    // The panel behind framed windows made with panel and skin.
    static constexpr int32_t kPanelMargin = 16;
    static constexpr int32_t kPanelTop = 0x23283E;
    static constexpr int32_t kPanelBottom = 0x8CA0FA;

    // The font of EDITION and the in-game skin are made in CONTEXT, which outlives the windows.
    // Without the font the windows still show, without their texts.
    C_BORDER_WINDOWS(C_RENDER_CONTEXT& context, int edition, int32_t width = 1024,
                     int32_t height = 768);
    ~C_BORDER_WINDOWS();
    C_BORDER_WINDOWS(const C_BORDER_WINDOWS&) = delete;
    C_BORDER_WINDOWS& operator=(const C_BORDER_WINDOWS&) = delete;

    // Shows what BORDER holds under PARENT (the border's root node, drawn with the overlay
    // camera) and makes the root window the one BORDER routes the pointer to. Cheap while
    // nothing changed.
    void Update(C_VORN_BORDER& border, C_NODE& parent);
    // Lets the skin's timed parts (the caret) follow the game time T.
    void Tick(uint32_t t) { m_skin.Tick(t); }

    bool HasFont() const { return m_hasFont; }
    // The game's font (null when it could not be loaded) and the panel, for the front end's
    // windows in the same root.
    C_BITMAP_FONT* Font() { return m_hasFont ? &m_font : nullptr; }
    C_PANEL_DECORATOR& Panel() { return m_panel; }
    bool HasSkin() const { return m_hasSkin; }
    bool HasSelectionIcon(int32_t index) const {
        return index >= 0 && index < kIconCount && m_icons[index];
    }
    C_ROOT_WINDOW& Root() const { return *m_root; }
    // The node everything hangs under (attached to the parent given to Update).
    const C_GRO3D& Node() const { return *m_node; }
    // The top window named NAME ("WINDOW", "INVENTORY", "VIDEOW"), or null.
    C_TOP_WINDOW* Window(const char* name) const;
    // The status line's node (its glyphs) and the selection icons' nodes.
    const C_GRO3D& StatusNode() const { return *m_status; }
    const C_GRO3D* SelectionNode(int32_t index) const {
        return index >= 0 && index < kIconCount ? m_selection[index] : nullptr;
    }

private:
    struct C_PART {
        std::string signature;
        C_TOP_WINDOW* window = nullptr;  // owned by the root window
    };

    // Makes the top window NAME with the decorators BORDER asks for, or null for an empty
    // rectangle.
    C_TOP_WINDOW* MakeTopWindow(const C_VORN_BORDER& border, const char* name, int32_t x1,
                                int32_t y1, int32_t x2, int32_t y2, bool withFont);
    void ShowText(C_VORN_BORDER& border);
    void ShowInventory(C_VORN_BORDER& border);
    void ShowVideo(C_VORN_BORDER& border);
    void ShowCaptions(C_VORN_BORDER& border);
    void ShowStatus(const C_VORN_BORDER& border);
    void ShowSelection(const C_VORN_BORDER& border);

    C_BITMAP_FONT m_font;
    bool m_hasFont = false;
    C_SKIN m_skin;
    bool m_hasSkin = false;
    C_PANEL_DECORATOR m_panel;
    // Under the node, in drawing order: the status line and the selection icons (owned by
    // it), then the root window.
    std::unique_ptr<C_GRO3D> m_node;
    C_GRO3D* m_status = nullptr;
    std::unique_ptr<C_ROOT_WINDOW> m_root;
    TM_REF<C_TEXTURE> m_icons[kIconCount];
    C_GRO3D* m_selection[kIconCount] = {};
    int32_t m_selectionShown = -1;

    C_PART m_text;
    // The text window's click-for-next caption (owned by it), or null.
    C_WINDOW* m_nextLabel = nullptr;
    C_PART m_inventory;
    C_PART m_video;
    // The captions and the title: labels in the root window, rebuilt together.
    std::string m_captionSignature;
    std::vector<C_WINDOW*> m_captions;
    std::string m_statusText;
    bool m_statusDrawn = false;
};
