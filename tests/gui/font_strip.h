#pragma once
// Glyph strips drawn in code for the font and text tests: solid blocks of ink on a plain
// background, one block per glyph.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/render/render_context.h"
#include "gui/bitmap_font.h"

struct C_STRIP_DESIGN {
    std::vector<uint32_t> widths;  // one glyph per entry, left to right
    uint32_t inkRows = 16;
    uint32_t gap = 1;     // background columns between glyphs
    uint32_t margin = 3;  // background around the ink box
    E_PICTURE_LAYOUT layout = E_PICTURE_LAYOUT::Bgr;
    uint32_t background = 0x00102030;  // ARGB
    uint32_t ink = 0xFFF0E0D0;         // ARGB
};

// Writes ARGB into pixel (X, Y) in the picture's byte order.
inline void PutArgb(C_PICTURE& picture, uint32_t x, uint32_t y, uint32_t argb) {
    uint8_t* p = picture.Row(y) + size_t{x} * picture.BytesPerPixel();
    const uint8_t a = argb >> 24, r = argb >> 16, g = argb >> 8, b = argb;
    switch (picture.Layout()) {
        case E_PICTURE_LAYOUT::Bgr:
            p[0] = b, p[1] = g, p[2] = r;
            break;
        case E_PICTURE_LAYOUT::Bgra:
            p[0] = b, p[1] = g, p[2] = r, p[3] = a;
            break;
        case E_PICTURE_LAYOUT::Abgr:
            p[0] = a, p[1] = b, p[2] = g, p[3] = r;
            break;
    }
}

// The left column of glyph I of DESIGN in the picture MakeStrip draws.
inline uint32_t GlyphLeft(const C_STRIP_DESIGN& design, size_t i) {
    uint32_t x = design.margin;
    for (size_t k = 0; k < i; ++k) {
        x += design.widths[k] + design.gap;
    }
    return x;
}

inline std::unique_ptr<C_PICTURE> MakeStrip(const C_STRIP_DESIGN& design) {
    uint32_t width = 2 * design.margin;
    for (const uint32_t w : design.widths) {
        width += w + design.gap;
    }
    auto picture = C_PICTURE::Create(width, design.inkRows + 2 * design.margin, design.layout);
    for (uint32_t y = 0; y < picture->Height(); ++y) {
        for (uint32_t x = 0; x < picture->Width(); ++x) {
            PutArgb(*picture, x, y, design.background);
        }
    }
    for (size_t i = 0; i < design.widths.size(); ++i) {
        const uint32_t left = GlyphLeft(design, i);
        for (uint32_t y = design.margin; y < design.margin + design.inkRows; ++y) {
            for (uint32_t x = left; x < left + design.widths[i]; ++x) {
                PutArgb(*picture, x, y, design.ink);
            }
        }
    }
    return picture;
}

// A font (spacing 1, space width 12) whose bytes FIRST .. LAST all have glyphs ADVANCE pixels
// wide, built in CONTEXT; null when the strip is refused.
inline std::unique_ptr<C_BITMAP_FONT> MakeUniformFont(C_RENDER_CONTEXT& context, uint32_t advance,
                                                      uint8_t first = 33, uint8_t last = 126) {
    C_STRIP_DESIGN design;
    design.widths.assign(size_t{last} - first + 1, advance);
    auto font = std::make_unique<C_BITMAP_FONT>();
    if (!font->BuildGlyphs(context, *MakeStrip(design))) {
        return nullptr;
    }
    font->BeginMapping();
    font->MapRange(first, last);
    font->CommitMapping();
    return font;
}

// A 32-bit TGA of PICTURE (which must be Abgr, as the TGA reader gives it back).
inline std::string TgaBytes(const C_PICTURE& picture) {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(picture.Width() & 0xFF);
    bytes[13] = static_cast<char>(picture.Width() >> 8);
    bytes[14] = static_cast<char>(picture.Height() & 0xFF);
    bytes[15] = static_cast<char>(picture.Height() >> 8);
    bytes[16] = 32;
    // The reader turns the rows top-down: the file holds them bottom-up.
    for (uint32_t row = picture.Height(); row-- > 0;) {
        for (uint32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t argb = picture.GetArgb(x, row);
            bytes.push_back(static_cast<char>(argb));
            bytes.push_back(static_cast<char>(argb >> 8));
            bytes.push_back(static_cast<char>(argb >> 16));
            bytes.push_back(static_cast<char>(argb >> 24));
        }
    }
    return bytes;
}
