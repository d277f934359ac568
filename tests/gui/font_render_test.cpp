// The bitmap font drawn for real: a label of pixel-art glyphs rendered headless through the
// OpenGL back end, checked pixel by pixel (ink where the glyphs have it, the clear colour
// through their transparent background, glyphs upright and at their pen positions).
// With VORN_FONT_PNG set to a file name the frame is also written there, to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/pictures/png_writer.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "gui/bitmap_font.h"
#include "tests/engine/golden.h"
#include "tests/gui/font_strip.h"

namespace {

// Five by seven cells per glyph, drawn two pixels to the cell.
constexpr uint32_t kCell = 2;
const char* const kGlyphs[][7] = {
    {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."},  // V
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."},  // O
    {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"},  // R
    {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"},  // N
};
constexpr uint32_t kInk = 0xFFF0C040;
constexpr uint32_t kClear = 0xFF203060;

std::unique_ptr<C_PICTURE> PixelArtStrip() {
    const uint32_t glyphWidth = 5 * kCell;
    const uint32_t width = 2 + 4 * (glyphWidth + 2);
    auto strip = C_PICTURE::Create(width, 7 * kCell + 4, E_PICTURE_LAYOUT::Bgr);
    for (uint32_t g = 0; g < 4; ++g) {
        const uint32_t left = 2 + g * (glyphWidth + 2);
        for (uint32_t row = 0; row < 7 * kCell; ++row) {
            for (uint32_t column = 0; column < glyphWidth; ++column) {
                if (kGlyphs[g][row / kCell][column / kCell] == 'X') {
                    PutArgb(*strip, left + column, 2 + row, kInk);
                }
            }
        }
    }
    return strip;
}

TEST(FontRender, LabelShowsUprightGlyphsAtTheirPenPositions) {
    std::string error;
    auto renderer = C_GOLDEN_RENDERER::Create(96, 32, &error, false);
    ASSERT_NE(renderer, nullptr) << error;
    C_RENDER_CONTEXT context;
    C_VIEW* view = renderer->TakeView(context);
    ASSERT_NE(view, nullptr);
    view->SetClearColor(kClear);
    C_CAMERA screen;
    screen.SetScreenProjection(96, 32);
    {
        C_BITMAP_FONT font;
        ASSERT_TRUE(font.BuildGlyphs(context, *PixelArtStrip()));
        font.BeginMapping();
        font.MapRange('V', 'V');
        font.MapRange('O', 'O');
        font.MapRange('R', 'R');
        font.MapRange('N', 'N');
        font.CommitMapping();

        C_GRO3D label;
        // V O R, a space, N: advances 10 + 1 each, the space 12.
        const int32_t width = font.Draw(&label, "VOR N", 4, 6);
        EXPECT_EQ(width, 3 * 11 + 12 + 10);
        view->AddPair(&screen, &label);
        view->DrawFrame();
        C_RGBA_IMAGE image;
        ASSERT_TRUE(renderer->Capture(&image));
        view->RemoveAllPairs();

        if (const char* png = std::getenv("VORN_FONT_PNG")) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(EncodePngRgba(image.width, image.height, image.pixels.data(), 0, bytes));
            std::ofstream(png, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }

        const int32_t pens[] = {0, 11, 22, 45};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            for (uint32_t row = 0; row < 7; ++row) {
                for (uint32_t column = 0; column < 5; ++column) {
                    const bool ink = kGlyphs[i][row][column] == 'X';
                    for (uint32_t d = 0; d < kCell; ++d) {
                        const uint32_t x = 4 + pens[i] + column * kCell + d;
                        const uint32_t y = 6 + row * kCell + d;
                        EXPECT_EQ(image.Argb(x, y) & 0xFFFFFF, (ink ? kInk : kClear) & 0xFFFFFF)
                            << "cell " << column << "," << row;
                    }
                }
            }
        }
        // Nothing of the 16 x 16 glyph quads shows beyond the ink.
        EXPECT_EQ(image.Argb(4 + 45 + 12, 6 + 14) & 0xFFFFFF, kClear & 0xFFFFFF);
        EXPECT_EQ(image.Argb(2, 2) & 0xFFFFFF, kClear & 0xFFFFFF);
    }
    context.DestroyView();
}

}  // namespace
