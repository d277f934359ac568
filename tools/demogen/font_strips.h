#pragma once
// Text drawn from a real font (DejaVu, through FreeType): the three glyph strips of the game's
// bitmap font (gui/bitmap_font.h) and titles drawn into the generator's pictures.

#include <cstdint>
#include <string_view>

#include "tools/demogen/demo_output.h"
#include "tools/demogen/image_writers.h"

// The strips "Data/Base/Fonts/Big-1.tga", "Big-2.tga" and "Big-5.tga": one glyph for every byte
// of the edition's ranges, in range order, each a run of ink columns between empty columns.
bool GenerateFontStrips(C_DEMO_OUTPUT& out);

// Draws UTF8 with its baseline at BASE_Y, centred on CENTER_X, at PIXEL_SIZE in ARGB (with a
// soft dark shadow when SHADOW). False when the font cannot be opened.
bool DrawTitleText(C_DEMO_IMAGE* image, std::string_view utf8, float centerX, float baseY,
                   uint32_t pixelSize, uint32_t argb, bool shadow = true);
