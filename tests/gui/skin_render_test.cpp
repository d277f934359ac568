// Skinned windows drawn for real with the demo's theme and fonts, headless through the OpenGL
// back end: a menu-like window on the gradient panel with a pressed and a released button, a
// label in code page 1252, an active edit with its caret and a picture; beside it a plain frame
// with arrows and a label in code page 1251. Compared with tests/golden/gui_skinned_windows.png.
// Beside it, the demo's strips and the bytes of their code pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/recording_device.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "gui/bitmap_font.h"
#include "gui/decorator.h"
#include "gui/dispatcher.h"
#include "gui/panel_decorator.h"
#include "gui/skin.h"
#include "gui/widgets.h"
#include "platform/keys.h"
#include "platform/path_resolver.h"
#include "tests/engine/golden.h"

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 352;

// The demo's strips give each edition's code page its glyphs: accented Latin letters in
// edition 1 (code page 1252, only the bytes of its ranges), Cyrillic in edition 5 (1251).
TEST(SkinRender, DemoStripsMapTheBytesOfTheirCodePages) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(VORN_BINARY_DIR) / "dist" / "Program");
    platform::ForgetResolvedFolders();
    C_RENDER_CONTEXT context;
    ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
              nullptr);
    struct Case {
        int edition;
        std::vector<uint8_t> with, without;
    };
    const Case cases[] = {
        {1, {'A', 'z', 0xE9, 0xC1, 0xDF, 0xFC}, {' ', '{', 0xC0, 0xFD, 0x80}},
        {2, {'A', 0xE9, 0xC0, 0xFF}, {'{', 0x80, 0xA0}},
        {5, {'A', '~', 0xC2, 0xFB, 0xFF, 0x80}, {0x98, 0x7F, ' '}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        C_BITMAP_FONT font;
        ASSERT_TRUE(font.LoadEdition(context, c.edition));
        for (const uint8_t b : c.with) {
            EXPECT_TRUE(font.HasGlyph(b)) << int(b);
            EXPECT_GT(font.Advance(b), 0) << int(b);
        }
        for (const uint8_t b : c.without) {
            EXPECT_FALSE(font.HasGlyph(b)) << int(b);
        }
        EXPECT_GT(font.LineHeight(), 10.0f);
    }
    context.DestroyView();
    fs::current_path(previous);
    platform::ForgetResolvedFolders();
}

TEST(SkinRender, SkinnedWindowsWithWidgetsMatchTheGoldenPicture) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(VORN_BINARY_DIR) / "dist" / "Program");
    platform::ForgetResolvedFolders();
    std::string error;
    auto renderer = C_GOLDEN_RENDERER::Create(kWidth, kHeight, &error, false);
    ASSERT_NE(renderer, nullptr) << error;
    C_RENDER_CONTEXT context;
    C_VIEW* view = renderer->TakeView(context);
    ASSERT_NE(view, nullptr);
    view->SetClearColor(0xFF304050);
    C_CAMERA screen;
    screen.SetScreenProjection(kWidth, kHeight);
    {
        C_BITMAP_FONT western;
        C_BITMAP_FONT cyrillic;
        ASSERT_TRUE(western.LoadEdition(context, 1));
        ASSERT_TRUE(cyrillic.LoadEdition(context, 5));
        C_SKIN skin;
        ASSERT_TRUE(skin.LoadSkin(context, C_SKIN::kIngameFolder));
        EXPECT_TRUE(skin.Theme().findings.empty());
        SetCurrentSkin(&skin);
        C_PANEL_DECORATOR panel;
        panel.SetMargins(16);
        panel.SetColours(0x23283E, 0x8CA0FA);
        {
            C_ROOT_WINDOW root(kWidth, kHeight);
            C_GUI_DISPATCHER dispatcher(&root);
            SetDecorators(&panel);
            auto* menu =
                new C_TOP_WINDOW(&root, "Menu", 16, 16, 16 + 12 * 32, 16 + 10 * 32, &western, 0, 0);
            new C_LABEL(menu, "Reprendre la partie \xE9t\xE9 ?", 0, 40, &western, kStyleCentre, 0);
            auto* yes = new C_TEXT_BUTTON(menu, "OUI", 48, 96, 176, 128, &western, 0, 1);
            new C_TEXT_BUTTON(menu, "NON", 208, 96, 336, 128, &western, 0, 2);
            auto* edit = new C_EDIT(menu, "Zimpet", 48, 160, 336, 192, &western, 0, 0);
            const TM_REF<C_TEXTURE> picture = TM_REF<C_TEXTURE>::Adopt(
                C_TEXTURE::Get(context, "..\\Data\\Base\\Themes\\Ingame\\BpOk.tga"));
            ASSERT_TRUE(picture);
            new C_PICTURE_WINDOW(picture.Get(), menu, 48, 224, kStyleRight, 0);
            // OUI pressed (the pointer holds it), the edit active with its caret shown.
            dispatcher.OnMouseMove(16 + 48 + 20, 16 + 96 + 10, 0);
            dispatcher.OnButtonDown(16 + 48 + 20, 16 + 96 + 10);
            EXPECT_TRUE(yes->IsPressed());
            menu->SetFocus(edit);
            edit->Activate();
            skin.Tick(256);

            SetDecorators(nullptr);
            auto* plain = new C_TOP_WINDOW(&root, "Plain", 416, 16, 416 + 6 * 32, 16 + 6 * 32,
                                           &cyrillic, kStyleArrowsBottom | kStyleArrowsRight, 0);
            new C_LABEL(plain, "\xC2\xFB\xF5\xEE\xE4", 0, 80, &cyrillic, kStyleCentre, 0);

            view->AddPair(&screen, &root);
            view->DrawFrame();
            C_RGBA_IMAGE image;
            ASSERT_TRUE(renderer->Capture(&image));
            view->RemoveAllPairs();
            EXPECT_TRUE(MatchesGolden("gui_skinned_windows", image));
        }
        SetDecorators(nullptr);
        SetCurrentSkin(nullptr);
    }
    context.DestroyView();
    fs::current_path(previous);
    platform::ForgetResolvedFolders();
}

}  // namespace
