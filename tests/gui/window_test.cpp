// Skinned windows: frame composition, alignment, hit testing, the panel decorator, the widgets'
// visuals and what deleting windows leaves behind.

#include <gtest/gtest.h>

#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "gui/dispatcher.h"
#include "gui/panel_decorator.h"
#include "gui/widgets.h"
#include "platform/keys.h"
#include "tests/gui/gui_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Each case compares the whole list, so the order of the tiles counts as much as their places:
// corners, then top and bottom per column, left and right per row, and last the inside. Tile
// positions are relative to the window, which is why the lists start at 0,0 though the window
// stands at 100,50.
TEST_F(GuiTest, FramesAreComposedOfTilesInDrawingOrder) {
    constexpr float t = kTile;
    struct Case {
        const char* name;
        float cols, rows;
        uint32_t style;
        Names tiles;
    };
    // In the 5 x 4 case the inside is 3 columns by 2 rows: the upper row takes ShadowTopLeft and
    // two ShadowTop, the lower one ShadowLeft and two Background. With bottom arrows, 4 columns
    // leave two inner ones, whose Bottom tiles the arrows replace; 3 columns leave a single inner
    // one, which keeps its Bottom.
    const Case cases[] = {
        {"4 x 3 with shadows",
         4,
         3,
         0,
         {"TopLeft@0,0", "TopRight@48,0", "BottomLeft@0,32", "BottomRight@48,32", "Top@16,0",
          "Bottom@16,32", "Top@32,0", "Bottom@32,32", "Left@0,16", "Right@48,16",
          "ShadowTopLeft@16,16", "ShadowTop@32,16"}},
        {"5 x 4: shadow left and background",
         5,
         4,
         0,
         {"TopLeft@0,0",       "TopRight@64,0",   "BottomLeft@0,48",
          "BottomRight@64,48", "Top@16,0",        "Bottom@16,48",
          "Top@32,0",          "Bottom@32,48",    "Top@48,0",
          "Bottom@48,48",      "Left@0,16",       "Right@64,16",
          "Left@0,32",         "Right@64,32",     "ShadowTopLeft@16,16",
          "ShadowTop@32,16",   "ShadowTop@48,16", "ShadowLeft@16,32",
          "Background@32,32",  "Background@48,32"}},
        {"3 wide with bottom arrows has none",
         3,
         2,
         kStyleArrowsBottom,
         {"TopLeft@0,0", "TopRight@32,0", "BottomLeft@0,16", "BottomRight@32,16", "Top@16,0",
          "Bottom@16,16", "ShadowTopLeft@16,16"}},
        {"4 wide with bottom arrows",
         4,
         2,
         kStyleArrowsBottom,
         {"TopLeft@0,0", "TopRight@48,0", "BottomLeft@0,16", "BottomRight@48,16", "Top@16,0",
          "ArrowLeft@16,16", "Top@32,0", "ArrowRight@32,16", "ShadowTopLeft@16,16",
          "ShadowTop@32,16"}},
        {"4 high with right arrows",
         2,
         4,
         kStyleArrowsRight,
         {"TopLeft@0,0", "TopRight@16,0", "BottomLeft@0,48", "BottomRight@16,48", "Left@0,16",
          "ArrowTop@16,16", "Left@0,32", "ArrowBottom@16,32", "ShadowLeft@16,32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes edges rather than a size, so right and bottom are the origin plus
        // the tiles: 4 columns from 100 end at 164. The window dies with the iteration, before the
        // next case builds its own under the same root.
        C_TOP_WINDOW window(m_root.get(), "w", 100, 50, 100 + c.cols * t, 50 + c.rows * t,
                            m_font.get(), c.style, 0);
        EXPECT_EQ(TileNames(window), c.tiles);
        EXPECT_EQ(At(window).x, 100);
        EXPECT_EQ(At(window).y, 50);
        EXPECT_EQ(window.ScreenRect(), (C_WINDOW_RECT{100, 50, 100 + c.cols * t, 50 + c.rows * t}));
    }
}

// Takes three tiles away from the skin to show what a frame draws in their place.
class GuiWithoutShadows : public GuiTest {
    std::set<uint32_t> Missing() const override {
        return {kSkinShadowTopLeft, kSkinArrowRight, kSkinBpOk};
    }
};

// Losing ShadowTopLeft alone switches off the whole shadow: 32,16 expects Background although
// ShadowTop is not among the missing tiles. Arrows fall back one by one instead, so ArrowLeft
// stays and only the right one becomes a plain Bottom.
TEST_F(GuiWithoutShadows, BackgroundFillsTheInsideAndMissingArrowsFallBack) {
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 4 * kTile, 3 * kTile, m_font.get(),
                        kStyleArrowsBottom, 0);
    EXPECT_EQ(TileNames(window),
              (Names{"TopLeft@0,0", "TopRight@48,0", "BottomLeft@0,32", "BottomRight@48,32",
                     "Top@16,0", "ArrowLeft@16,32", "Top@32,0", "Bottom@32,32", "Left@0,16",
                     "Right@48,16", "Background@16,16", "Background@32,16"}));
    // Every tile is sized to TopLeft and shares the skin's quad.
    const C_GRO3D* corner = window.Children().At(0)->AsGRO3D();
    // Pointer equality is meant here: the tile node refers to the skin's own quad and not to a
    // copy, so changing that quad would change the other frames drawn with it.
    EXPECT_EQ(corner->Mesh(), m_skin.Quad(kSkinTopLeft));
    EXPECT_EQ(m_skin.Quad(kSkinTop)->Width(), kTile);
}

class GuiWithoutTopLeft : public GuiTest {
    std::set<uint32_t> Missing() const override { return {kSkinTopLeft}; }
};

// TopLeft gives the tile size, so without it the tile width is 0 and no frame can be laid out.
// Placement and hit testing must work from the window's rectangle alone.
TEST_F(GuiWithoutTopLeft, WindowsWithoutTileSizeAreStillPlacedAndHit) {
    EXPECT_EQ(m_skin.TileWidth(), 0u);
    C_TOP_WINDOW window(m_root.get(), "w", 10, 10, 200, 100, m_font.get(), kStyleCentre, 0);
    auto* edit = new C_EDIT(&window, "ab", 10, 10, 100, 40, m_font.get(), 0, 0);
    EXPECT_TRUE(TileNames(window).empty());
    // The window is 190 wide, so centring gives (1024 - 190) / 2 = 417. The edit then begins at
    // 427,20 on the screen, which puts 430,30 inside it.
    EXPECT_EQ(At(window).x, 417);
    EXPECT_EQ(WindowAt(*m_root, 430, 30), edit);
}

// The offset from the alignment must reach both the node and the rectangle, and be applied a
// single time to each; otherwise a window would be drawn in one place and hit in another.
TEST_F(GuiTest, AlignmentMovesNodeAndScreenRectangleOnce) {
    struct Case {
        uint32_t style;
        float left;
        float expected;
    };
    // A 3-tile-wide window in a 1024 wide root, and a label of 3 glyphs (20 px) in it.
    const Case cases[] = {
        {0, 40, 40},
        {kStyleCentre, 40, 488},                // trunc((1024 - 48) / 2)
        {kStyleRight, 40, 936},                 // 1024 - 48 - 40
        {kStyleCentre | kStyleRight, 40, 488},  // centring wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        C_TOP_WINDOW window(m_root.get(), "w", c.left, 8, c.left + 3 * kTile, 8 + 2 * kTile,
                            m_font.get(), c.style, 0);
        EXPECT_EQ(At(window).x, c.expected);
        EXPECT_EQ(window.ScreenRect().left, c.expected);
        EXPECT_EQ(window.ScreenRect().right, c.expected + 3 * kTile);
        C_LABEL label(&window, "abc", 5, 3, m_font.get(), c.style, 0);
        // The label follows the same rules inside the 48 wide window: centred (48 - 20) / 2 = 14,
        // right 48 - 20 - 5 = 23, and centring is tested first because it wins when both styles
        // are set.
        const float labelX = c.style & kStyleCentre ? 14 : c.style & kStyleRight ? 23 : 5;
        EXPECT_EQ(At(label).x, labelX);
        // The label's rectangle is counted from its parent, not from the screen: it stays at 14
        // even when the window itself has moved to 488.
        EXPECT_EQ(label.ScreenRect(), (C_WINDOW_RECT{labelX, 3, labelX + 20, 18}));
    }
}

// Children are placed relative to the window at 100,100, so on the screen lower covers x 110 to
// 210 and upper 160 to 260, both from y 110 to 150. They overlap between x 160 and 210.
TEST_F(GuiTest, HitTestingFindsTheDeepestUpperWindowInsideStrictBorders) {
    C_TOP_WINDOW window(m_root.get(), "w", 100, 100, 300, 200, m_font.get(), 0, 0);
    auto* lower = new C_TEXT_BUTTON(&window, "", 10, 10, 110, 50, m_font.get(), 0, 1);
    auto* upper = new C_TEXT_BUTTON(&window, "", 60, 10, 160, 50, m_font.get(), 0, 2);
    auto* glass =
        new C_TEXT_BUTTON(&window, "", 10, 60, 110, 90, m_font.get(), kStyleTransparent, 3);
    auto* off = new C_TEXT_BUTTON(&window, "", 120, 60, 190, 90, m_font.get(), 0, 4);
    off->SetDisabled(true);
    struct Case {
        float x, y;
        C_WINDOW* expected;
    };
    // A point exactly on an edge counts as outside, and a miss falls back to the parent that
    // contains it, ending at the root, so the answer is never null in these cases.
    const Case cases[] = {
        {100, 150, m_root.get()},  // on the left border: outside
        {101, 101, &window},      {111, 130, lower},
        {170, 130, upper},    // both cover it: the later sibling wins
        {110, 110, &window},  // on the button's top-left corner
        {150, 180, &window},  // transparent
        {250, 180, &window},  // disabled
        {500, 500, m_root.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(WindowAt(*m_root, c.x, c.y), c.expected);
        // The skin's own entry point must agree with the free function for every point.
        EXPECT_EQ(m_skin.WindowAt(*m_root, c.x, c.y), c.expected);
    }
    // The descent reaches the lower button too, though the upper one is the answer.
    EXPECT_TRUE(ContainsPoint(*lower, *m_root, 170, 130));
    EXPECT_TRUE(m_skin.ContainsPoint(window, *m_root, 170, 130));
    // The point lies within the rectangle of glass, which covers 110 to 210 by 160 to 190; the
    // transparent style alone makes it fail.
    EXPECT_FALSE(ContainsPoint(*glass, *m_root, 150, 180));
    EXPECT_FALSE(ContainsPoint(*upper, *m_root, 111, 130));
}

// Covers how omitted values are filled in, which differs between margins and colours: the two
// setters must not be made to share one rule.
TEST(PanelDecorator, MarginsAndColoursFollowTheirDefaultsRules) {
    struct Margins {
        int32_t a, b, c, d;
        int32_t expected[4];
    };
    // Zero and negative values both count as not given. The second margin then falls back to the
    // first, the third to the first and the fourth to the second: 4, 8, 12, 0 becomes 4, 8, 12, 8.
    const Margins margins[] = {
        {16, 0, 0, 0, {16, 16, 16, 16}}, {4, 8, 0, 0, {4, 8, 4, 8}},
        {4, 8, 12, 0, {4, 8, 12, 8}},    {4, 8, 12, 20, {4, 8, 12, 20}},
        {4, -1, -1, -1, {4, 4, 4, 4}},
    };
    for (const Margins& m : margins) {
        C_PANEL_DECORATOR panel;
        panel.SetMargins(m.a, m.b, m.c, m.d);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(panel.Margins()[i], m.expected[i]) << m.a << m.b << m.c << m.d << " " << i;
        }
    }
    struct Colours {
        int32_t a, b, c, d;
        uint32_t expected[4];
    };
    // Two colours are not taken by position: the first fills entries 0 and 1, the second entries 2
    // and 3. With three given, the fourth repeats the first, so 1, 2, 3, -1 ends in 1. Here -1
    // marks a colour as not given.
    const Colours colours[] = {
        {0x23283E, 0x8CA0FA, -1, -1, {0x23283E, 0x23283E, 0x8CA0FA, 0x8CA0FA}},
        {0x111111, -1, -1, -1, {0x111111, 0x111111, 0x111111, 0x111111}},
        {1, 2, 3, 4, {1, 2, 3, 4}},
        {1, 2, 3, -1, {1, 2, 3, 1}},
    };
    for (const Colours& c : colours) {
        C_PANEL_DECORATOR panel;
        panel.SetColours(c.a, c.b, c.c, c.d);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(panel.Colours()[i], c.expected[i]) << c.a << " " << i;
        }
    }
    // A panel whose colours were never set has a grey default.
    EXPECT_EQ(C_PANEL_DECORATOR().Colours()[3], 0x808080u);
}

TEST_F(GuiTest, PanelGoesUnderTheSkinFrameOfNewTopWindowsOnly) {
    C_PANEL_DECORATOR panel;
    panel.SetMargins(16);
    panel.SetColours(0x23283E, 0x8CA0FA);
    // The decorator is handed over by address and applies to top windows built from now on. It is
    // a local object, so it has to be taken out again before this test ends.
    SetDecorators(&panel);
    auto* menu = new C_TOP_WINDOW(m_root.get(), "menu", 0, 0, 10 * kTile, 6 * kTile, m_font.get(),
                                  kStyleCentre, 0);
    const Names tiles = TileNames(*menu);
    ASSERT_FALSE(tiles.empty());
    // First in the list means drawn first, hence behind the frame. The position 16,16 comes from
    // the left and top margins.
    EXPECT_EQ(tiles[0], "Panel@16,16");
    EXPECT_EQ(tiles[1], "TopLeft@0,0");
    // Relies on the panel being child 0, as just checked by name; the static_cast itself verifies
    // nothing. The quad is the window less both margins: 160 - 32 = 128 wide and 96 - 32 = 64
    // high.
    const C_QUAD_MESH* quad = static_cast<C_QUAD_MESH*>(menu->Children().At(0)->AsGRO3D()->Mesh());
    EXPECT_EQ(quad->Width(), 10 * kTile - 32);
    EXPECT_EQ(quad->Height(), 6 * kTile - 32);
    EXPECT_EQ(At(*menu).x, (1024 - 160) / 2);  // the skin after the panel aligns
    SetDecorators(nullptr);
    C_TOP_WINDOW plain(m_root.get(), "plain", 0, 0, 4 * kTile, 3 * kTile, m_font.get(), 0, 0);
    EXPECT_EQ(TileNames(plain)[0], "TopLeft@0,0");
    delete menu;
    // Deleting the menu takes it out of the root's children; the one left is plain, which is still
    // in scope.
    EXPECT_EQ(m_root->Children().Count(), 1u);
}

// A press moves only the node, by 2 in each direction. The rectangle stays put, so the area that
// takes the mouse does not slide away under the pointer while the button is down.
TEST_F(GuiTest, ButtonsCentreTheirCaptionAndShiftWhenPressed) {
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    C_TEXT_BUTTON button(&window, "OUI", 32, 48, 160, 80, m_font.get(), 0, 7);
    ASSERT_NE(button.Caption(), nullptr);
    EXPECT_EQ(At(*button.Caption()).x, (128 - 20) / 2);  // three glyphs: 20 px
    EXPECT_EQ(button.Caption()->Style(), kStyleCentre | kStyleTransparent);
    EXPECT_EQ(WindowAt(*m_root, 100, 52), &button);  // the caption is glass
    // Emptied so that the final comparison sees nothing but the sounds of the presses and releases
    // below.
    m_skin.sounds.clear();
    button.Press();
    // Repeated calls must have no effect: a second shift would give x 36, and a second Release
    // would give 30. Each pair also plays a single sound.
    button.Press();
    EXPECT_EQ(At(button).x, 34);
    EXPECT_EQ(At(button).y, 50);
    EXPECT_EQ(button.ScreenRect(), (C_WINDOW_RECT{32, 48, 160, 80}));
    button.Release();
    button.Release();
    EXPECT_EQ(At(button).x, 32);
    EXPECT_EQ(m_skin.sounds, (std::vector<E_SKIN_SOUND>{kSoundPressed, kSoundReleased}));

    // A window captioned OK shows BpOkDown when hovered; others keep their look.
    C_TEXT_BUTTON ok(&window, "ok", 0, 0, 64, 32, m_font.get(), 0, 0);
    ok.Hover();
    EXPECT_EQ(ok.Mesh(), m_skin.Quad(kSkinBpOkDown));
    button.Hover();
    EXPECT_EQ(button.Mesh(), nullptr);
}

// With an image style the button draws a mesh of its own, and pressing exchanges that mesh while
// the node stays at x 16.
TEST_F(GuiTest, ImageButtonsSwapImagesInsteadOfShifting) {
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    C_TEXT_BUTTON image(&window, "Go", 16, 16, 96, 48, m_font.get(), kStyleImage | kStyleImageOk,
                        0);
    EXPECT_EQ(image.Mesh(), m_skin.Quad(kSkinBpOk));
    // The caption is not centred here but starts a tile and a quarter in, 16 + 4 = 20, leaving
    // room for the image on its left.
    EXPECT_EQ(At(*image.Caption()).x, kTile + kTile / 4);
    image.Press();
    EXPECT_EQ(image.Mesh(), m_skin.Quad(kSkinBpOkDown));
    EXPECT_EQ(At(image).x, 16);
    image.Release();
    EXPECT_EQ(image.Mesh(), m_skin.Quad(kSkinBpOk));
    C_TEXT_BUTTON check(&window, "", 16, 64, 48, 96, m_font.get(), kStyleImage | kStyleImageCheck,
                        0);
    // The checked state has to survive a press and release: releasing must return to the image for
    // that state and not to the unchecked one.
    check.SetChecked(true);
    check.Press();
    check.Release();
    EXPECT_EQ(check.Mesh(), m_skin.Quad(kSkinCheckOn));
}

TEST_F(GuiTest, PicturesShowTheirTextureAtItsSize) {
    const TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 40, 24, nullptr, C_TEXTURE::FormatA8R8G8B8));
    // Ends the test on failure, so the lines below never use a missing texture.
    ASSERT_TRUE(texture);
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    auto* picture = new C_PICTURE_WINDOW(texture.Get(), &window, 10, 20, kStyleRight, 5);
    // With the right style, 10 is the distance from the window's right edge: 320 - 40 - 10 = 270
    // to 310. Width and height come from the texture, so the bottom is 20 + 24 = 44.
    EXPECT_EQ(picture->ScreenRect(), (C_WINDOW_RECT{320 - 40 - 10, 20, 320 - 10, 44}));
    const auto* quad = static_cast<const C_QUAD_MESH*>(picture->Mesh());
    // A null mesh stays null through the static_cast, so checking after it is enough.
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Texture(0), texture.Get());
    EXPECT_EQ(quad->Width(), 40u);
    picture->Press();
    // Pictures have no second image for the pressed state, so they shift by 2 as plain buttons do.
    EXPECT_EQ(At(*picture).y, 22);
}

TEST_F(GuiTest, EditsAreTiledAcrossTheirWidth) {
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 40 * kTile, 10 * kTile, m_font.get(), 0, 0);
    struct Case {
        float tiles;
        Names expected;
    };
    // The left end is placed first, then the right end if a second tile fits, and the middle fills
    // what remains: 5 tiles give three middles, 2 give none, 1 gives just the left end. The caret
    // entries hold a place only and are overwritten in the loop.
    const Case cases[] = {
        {5,
         {"EditH1Left@0,0", "EditH1Middle@16,0", "EditH1Middle@32,0", "EditH1Middle@48,0",
          "EditH1Right@64,0", "Caret@1,-1"}},
        {2, {"EditH1Left@0,0", "EditH1Right@16,0", "Caret@1,-1"}},
        {1, {"EditH1Left@0,0", "Caret@1,-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        // 16 high: the text sits at y = max(0, 16 - 2 - 15) = 0; the caret at 0 + 15 - 2 - 2.
        C_EDIT edit(&window, "", 0, 0, c.tiles * kTile, kTile, m_font.get(), 0, 0);
        Names expected = c.expected;
        // The caret has to be the last entry of every case, because this line replaces whatever
        // stands there.
        expected.back() = "Caret@1,11";  // x: label x 2 - hot x 1
        EXPECT_EQ(TileNames(edit), expected);
        EXPECT_STREQ(edit.Text(), "edit");
        ASSERT_NE(edit.TextLabel(), nullptr);
        // Transparent, so that a click on the text reaches the edit and not its label.
        EXPECT_EQ(edit.TextLabel()->Style(), kStyleTransparent);
        // The caret appears in the list of names even while hidden.
        EXPECT_TRUE(edit.CaretNode()->IsHidden());
    }
}

// Windows are deleted here while others still point at them: first a button that is focused,
// hovered and captured at once, then its top window, then the root. Each deletion must clear the
// pointers before the next event is sent.
TEST_F(GuiTest, DeletedWindowsLeaveNoDanglingFocusCaptureOrKeyboardWindow) {
    C_GUI_DISPATCHER dispatcher(m_root.get());
    auto* window =
        new C_TOP_WINDOW(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    auto* button = new C_TEXT_BUTTON(window, "A", 16, 16, 96, 48, m_font.get(), 0, 0);
    ASSERT_TRUE(window->SetFocus(button));
    // The move comes first so that the button is hovered when the press captures it; 50,30 lies
    // inside its 16 to 96 by 16 to 48.
    dispatcher.OnMouseMove(50, 30, 0);
    dispatcher.OnButtonDown(50, 30);
    EXPECT_EQ(dispatcher.Captured(), button);
    delete button;
    EXPECT_EQ(window->FocusedChild(), nullptr);
    EXPECT_EQ(dispatcher.Captured(), nullptr);
    EXPECT_EQ(dispatcher.Hovered(), nullptr);
    dispatcher.OnButtonUp(50, 30);  // nothing hovered: nothing happens, nothing dangles
    EXPECT_EQ(KeyboardWindows(), std::vector<C_TOP_WINDOW*>{window});
    delete window;
    EXPECT_TRUE(KeyboardWindows().empty());
    // No window is left to take the key, so this must simply do nothing.
    dispatcher.OnKeyDown(keys::kReturn);
    // The dispatcher outlives its root. It must notice that the root is gone and accept further
    // mouse events without one.
    m_root.reset();
    EXPECT_EQ(dispatcher.Root(), nullptr);
    dispatcher.OnMouseMove(1, 1, 0);
    EXPECT_EQ(dispatcher.Hovered(), nullptr);
}

// Focus follows the order in which the children were created: a, label, b. The label is in the
// middle so that a move has to step over it.
TEST_F(GuiTest, FocusMovesAmongFocusableChildrenWithoutWrapping) {
    C_TOP_WINDOW window(m_root.get(), "w", 0, 0, 20 * kTile, 10 * kTile, m_font.get(), 0, 0);
    auto* a = new C_TEXT_BUTTON(&window, "A", 0, 0, 10, 10, m_font.get(), 0, 0);
    auto* label = new C_LABEL(&window, "x", 0, 0, m_font.get(), 0, 0);
    label->SetFocusable(false);
    auto* b = new C_TEXT_BUTTON(&window, "B", 0, 0, 10, 10, m_font.get(), 0, 0);
    EXPECT_FALSE(window.SetFocus(label));
    // Only a child of the window can take its focus; the root is refused for that reason, the
    // label for not being focusable.
    EXPECT_FALSE(window.SetFocus(m_root.get()));
    window.MoveFocus(false);  // nothing focused: the first either way
    EXPECT_EQ(window.FocusedChild(), a);
    m_skin.sounds.clear();
    window.MoveFocus(true);
    EXPECT_EQ(window.FocusedChild(), b);  // past the label
    window.MoveFocus(true);
    EXPECT_EQ(window.FocusedChild(), b);
    EXPECT_TRUE(window.SetFocus(b));  // already focused: no sound
    // Three calls were made since the log was emptied, but only the move from a to b changed the
    // focus, so exactly one sound is expected.
    EXPECT_EQ(m_skin.sounds, std::vector<E_SKIN_SOUND>{kSoundFocusMoved});
    window.MoveFocus(false);
    // The first move goes back to a; the second finds nothing before it and stays, as there is no
    // wrapping at this end either.
    window.MoveFocus(false);
    EXPECT_EQ(window.FocusedChild(), a);
    // Null is a valid request that clears the focus, and it reports success.
    EXPECT_TRUE(window.SetFocus(nullptr));
    EXPECT_EQ(window.FocusedChild(), nullptr);
}

}  // namespace
