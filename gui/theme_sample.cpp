/*
 * Builds two sample windows whose positions are multiples of the tile size, so the layout follows
 * the skin. The skin is made current first because the widget constructors call it at once, and
 * the decorator list is set before each top window.
 */
#include "gui/theme_sample.h"

#include "gui/decorator.h"
#include "gui/skin.h"
#include "gui/widgets.h"

void BuildThemeSample(C_ROOT_WINDOW& root, C_SKIN& skin, C_BITMAP_FONT* font,
                      C_WINDOW_DECORATOR* panel) {
    SetCurrentSkin(&skin);
    // Laid out in tiles, as windows are, with a 32-pixel tile when the skin has none.
    const float t = skin.TileWidth() > 0 ? static_cast<float>(skin.TileWidth()) : 32.0f;
    // Width and height fall back separately. With 32-pixel tiles the "OUI" button spans (64, 96)
    // to (160, 128).
    const float u = skin.TileHeight() > 0 ? static_cast<float>(skin.TileHeight()) : 32.0f;

    SetDecorators(panel);
    auto* menu = new C_TOP_WINDOW(&root, "Menu", 0, 2 * u, 12 * t, 12 * u, font, kStyleCentre, 0);
    new C_LABEL(menu, "Nouvelle partie", 0, u, font, kStyleCentre, 0);
    auto* yes = new C_TEXT_BUTTON(menu, "OUI", 2 * t, 3 * u, 5 * t, 4 * u, font, 0, 1);
    new C_TEXT_BUTTON(menu, "NON", 7 * t, 3 * u, 10 * t, 4 * u, font, 0, 2);
    auto* edit = new C_EDIT(menu, "ZIMPET", 2 * t, 5 * u, 10 * t, 6 * u, font, 0, 3);
    // Skipped when the skin has no such texture, so the number of windows depends on the theme.
    if (C_TEXTURE* picture = skin.Texture(kSkinBpOk)) {
        new C_PICTURE_WINDOW(picture, menu, t, 7 * u, kStyleRight, 4);
    }
    menu->SetFocus(yes);
    (void)edit;

    // Cleared before the second window is created, so the panel goes with the menu only.
    SetDecorators(nullptr);
    auto* list =
        new C_TOP_WINDOW(&root, "List", t, 13 * u, 7 * t, 19 * u, font,
                         kStyleArrowsBottom | kStyleArrowsRight | kStyleNoHorizontalFocus, 0);
    new C_TEXT_BUTTON(list, "OK", t, u, 5 * t, 2 * u, font, kStyleImage | kStyleImageOk, 5);
    new C_TEXT_BUTTON(list, "Son", t, 3 * u, 5 * t, 4 * u, font, kStyleImage | kStyleImageCheck, 6);
}
