#pragma once
// C_BORDER_VIEW: the border drawn plainly until its skinned windows exist: the text window as a
// dark panel with its lines in the game's font, the inventory window with each object's icon
// and count, the level title and the captions. The border keeps the state; this only shows it,
// rebuilding its nodes under the border's root when what the border shows has changed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref_counted.h"
#include "gui/bitmap_font.h"

class C_GRO3D;
class C_NODE;
class C_RENDER_CONTEXT;
class C_TEXTURE;
class C_VORN_BORDER;

class C_BORDER_VIEW {
public:
    // The panels' colours: ARGB, translucent.
    static constexpr uint32_t kTextPanelColour = 0xC8141020u;
    static constexpr uint32_t kInventoryPanelColour = 0xD0201810u;
    static constexpr uint32_t kSlotColour = 0xFF5A4630u;
    static constexpr int32_t kSlotInset = 4;
    // The selection icons' pictures, in character order; each is drawn at half its size with
    // its right and bottom edges 32 pixels inside the screen.
    static constexpr int32_t kIconCount = 3;
    static constexpr const char* kSelectionIcons[kIconCount] = {
        "..\\DATA\\Base\\Zimpet\\SelectionZimpet.tga",
        "..\\DATA\\Base\\Ravosh\\SelectionRavosh.tga",
        "..\\DATA\\Base\\Quimbel\\SelectionQuimbel.tga"};

    // The font of EDITION is made in CONTEXT, which outlives the view. Without the font the
    // panels still show, without their texts.
    C_BORDER_VIEW(C_RENDER_CONTEXT& context, int edition);
    ~C_BORDER_VIEW();
    C_BORDER_VIEW(const C_BORDER_VIEW&) = delete;
    C_BORDER_VIEW& operator=(const C_BORDER_VIEW&) = delete;

    // Shows what BORDER shows under ROOT (the border's root node, drawn with the overlay
    // camera). Cheap while nothing changed.
    void Update(const C_VORN_BORDER& border, C_NODE& root);
    // Takes the nodes away (the root is about to go).
    void Clear();

    bool HasFont() const { return m_hasFont; }
    // Whether character INDEX's selection icon could be loaded.
    bool HasSelectionIcon(int32_t index) const {
        return index >= 0 && index < kIconCount && m_icons[index];
    }
    // The node the view's panels and texts hang under, or null before the first Update.
    const C_GRO3D* Node() const { return m_node.get(); }

private:
    // Everything of BORDER that the view shows, as one text: equal texts draw the same.
    static std::string Signature(const C_VORN_BORDER& border);
    void Build(const C_VORN_BORDER& border);
    C_GRO3D* AddPanel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                      C_TEXTURE* texture = nullptr);
    // TEXT at (X, Y), or centred on X when CENTRE.
    void AddText(const std::string& text, int32_t x, int32_t y, bool centre = false);

    C_RENDER_CONTEXT& m_context;
    C_BITMAP_FONT m_font;
    TM_REF<C_TEXTURE> m_icons[kIconCount];
    bool m_hasFont = false;
    std::unique_ptr<C_GRO3D> m_node;
    C_NODE* m_root = nullptr;
    std::string m_signature;
    bool m_built = false;
};
