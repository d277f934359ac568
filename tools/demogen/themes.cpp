// The demo's theme folders under Data/Base/Themes: the skin images, the transparency file and
// the edit caret with its hot point, as the toolkit's skin reads them.

#include "tools/demogen/themes.h"

#include <string>

#include "tools/demogen/image_writers.h"

namespace {

constexpr int32_t kTile = 32;
constexpr uint32_t kPanel = 0xFF182038u;  // deep blue
constexpr uint32_t kGold = 0xFFD8B25Au;
constexpr uint32_t kGoldDark = 0xFF7A5A22u;

// A tile of the panel's inside.
C_DEMO_IMAGE Background() {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    tile.FillRect(0, 0, kTile, kTile, kPanel);
    // A faint diamond pattern that tiles seamlessly.
    tile.DrawLine(0, 16, 16, 0, 1, 0x10FFFFFF);
    tile.DrawLine(16, 32, 32, 16, 1, 0x10FFFFFF);
    return tile;
}

// The frame's top-left corner; the other corners and the edges are its mirrors and slices.
C_DEMO_IMAGE CornerTopLeft() {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    tile.FillRoundRect(2, 2, 60, 60, 12, kGoldDark);
    tile.FillRoundRect(4, 4, 56, 56, 10, kGold);
    tile.FillRoundRect(8, 8, 48, 48, 7, kGoldDark);
    tile.FillRoundRect(9, 9, 46, 46, 6, kPanel);
    tile.FillCircle(8, 8, 3, 0xFFFFF0B0);
    return tile;
}

C_DEMO_IMAGE EdgeTop() {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    tile.FillRect(0, 2, kTile, 2, kGoldDark);
    tile.FillRect(0, 4, kTile, 4, kGold);
    tile.FillRect(0, 8, kTile, 1, kGoldDark);
    tile.FillRect(0, 9, kTile, kTile - 9, kPanel);
    return tile;
}

enum class E_FLIP : uint8_t { kNone, kX, kY, kXY, kDiagonal, kDiagonalX };

// SOURCE mirrored or turned (kDiagonal swaps x and y: a top edge becomes a left edge;
// kDiagonalX then mirrors it: a right edge).
C_DEMO_IMAGE Flip(const C_DEMO_IMAGE& source, E_FLIP flip) {
    C_DEMO_IMAGE out(source.Width(), source.Height(), 0);
    const int32_t w = static_cast<int32_t>(source.Width()),
                  h = static_cast<int32_t>(source.Height());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = x, sy = y;
            switch (flip) {
                case E_FLIP::kNone:
                    break;
                case E_FLIP::kX:
                    sx = w - 1 - x;
                    break;
                case E_FLIP::kY:
                    sy = h - 1 - y;
                    break;
                case E_FLIP::kXY:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case E_FLIP::kDiagonal:
                    sx = y;
                    sy = x;
                    break;
                case E_FLIP::kDiagonalX:
                    sx = y;
                    sy = w - 1 - x;
                    break;
            }
            out.Set(x, y, source.At(sx, sy));
        }
    }
    return out;
}

// Where the inner shadow falls: in the top left corner, under the top edge, beside the left one.
enum class E_SHADOW : uint8_t { kTopLeft, kTop, kLeft };

// A shadow tile stands in place of a background tile, so it is the background darkened, as
// opaque as the background: a shadow of its own would let the scene show through.
C_DEMO_IMAGE Shadow(E_SHADOW where) {
    C_DEMO_IMAGE tile = Background();
    for (int32_t y = 0; y < kTile; ++y) {
        for (int32_t x = 0; x < kTile; ++x) {
            const int32_t d = where == E_SHADOW::kTopLeft ? std::min(x, y)
                              : where == E_SHADOW::kTop   ? y
                                                          : x;
            const uint32_t keep = 256u - static_cast<uint32_t>(std::max(0, 110 - d * 14));
            const uint32_t pixel = tile.At(x, y);
            uint32_t out = pixel & 0xFF000000u;
            for (const uint32_t shift : {0u, 8u, 16u}) {
                out |= ((((pixel >> shift) & 0xFFu) * keep) >> 8) << shift;
            }
            tile.Set(x, y, out);
        }
    }
    return tile;
}

C_DEMO_IMAGE Button(bool pressed) {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    const float sink = pressed ? 1.0f : 0.0f;
    tile.FillRoundRect(1, 2, 30, 29, 7, 0x80000000);
    tile.FillRoundRect(1 + sink, 1 + sink, 29, 28, 7, kGoldDark);
    tile.FillRoundRect(2 + sink, 2 + sink, 27, 26, 6, pressed ? 0xFFB08A3A : kGold);
    tile.FillRoundRect(5 + sink, 4 + sink, 21, 8, 4, pressed ? 0x30FFFFFF : 0x60FFFFFF);
    // A check mark: the button says OK.
    tile.DrawLine(10 + sink, 16 + sink, 14 + sink, 21 + sink, 3, 0xFF2A1C08);
    tile.DrawLine(14 + sink, 21 + sink, 22 + sink, 10 + sink, 3, 0xFF2A1C08);
    return tile;
}

C_DEMO_IMAGE Check(bool on) {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    tile.FillRoundRect(5, 5, 22, 22, 4, kGoldDark);
    tile.FillRoundRect(7, 7, 18, 18, 3, 0xFF0C1020);
    if (on) {
        tile.DrawLine(10, 16, 14, 21, 3.5f, kGold);
        tile.DrawLine(14, 21, 23, 9, 3.5f, kGold);
    }
    return tile;
}

// An arrow pointing along (DX, DY) on the edge tile.
C_DEMO_IMAGE Arrow(float dx, float dy, const C_DEMO_IMAGE& edge) {
    C_DEMO_IMAGE tile = edge;
    const float cx = 16, cy = 16, px = -dy, py = dx;
    tile.FillCircle(cx, cy, 11, kGoldDark);
    tile.FillCircle(cx, cy, 9.5f, kGold);
    tile.FillTriangle(cx + dx * 6, cy + dy * 6, cx - dx * 4 + px * 5, cy - dy * 4 + py * 5,
                      cx - dx * 4 - px * 5, cy - dy * 4 - py * 5, 0xFF2A1C08);
    return tile;
}

C_DEMO_IMAGE EditPart(int part) {
    C_DEMO_IMAGE tile(kTile, kTile, 0);
    const float left = part == 0 ? 2.0f : -10.0f;
    const float right = part == 2 ? 30.0f : 42.0f;
    tile.FillRoundRect(left, 3, right - left, 26, 6, kGoldDark);
    tile.FillRoundRect(left + 1.5f, 4.5f, right - left - 3, 23, 5, 0xFF0A0E1C);
    tile.FillRect(0, 5, kTile, 3, 0x30000000);
    return tile;
}

// The in-game theme: every skin image as a 32-bit targa, whose alpha gives the transparency.
bool WriteIngameTheme(C_DEMO_OUTPUT& out) {
    const C_DEMO_IMAGE corner = CornerTopLeft();
    const C_DEMO_IMAGE top = EdgeTop();
    const C_DEMO_IMAGE bottom = Flip(top, E_FLIP::kY);
    const C_DEMO_IMAGE right = Flip(top, E_FLIP::kDiagonalX);
    const struct {
        const char* name;
        C_DEMO_IMAGE image;
    } kImages[] = {
        {"TopLeft", corner},
        {"TopRight", Flip(corner, E_FLIP::kX)},
        {"BottomLeft", Flip(corner, E_FLIP::kY)},
        {"BottomRight", Flip(corner, E_FLIP::kXY)},
        {"Top", top},
        {"Left", Flip(top, E_FLIP::kDiagonal)},
        {"Right", right},
        {"Bottom", bottom},
        {"Background", Background()},
        {"ShadowTopLeft", Shadow(E_SHADOW::kTopLeft)},
        {"ShadowTop", Shadow(E_SHADOW::kTop)},
        {"ShadowLeft", Shadow(E_SHADOW::kLeft)},
        {"BpOk", Button(false)},
        {"BpOkDown", Button(true)},
        {"CheckOn", Check(true)},
        {"CheckOff", Check(false)},
        {"ArrowLeft", Arrow(-1, 0, bottom)},
        {"ArrowRight", Arrow(1, 0, bottom)},
        {"ArrowTop", Arrow(0, -1, right)},
        {"ArrowBottom", Arrow(0, 1, right)},
        {"EditH1Left", EditPart(0)},
        {"EditH1Middle", EditPart(1)},
        {"EditH1Right", EditPart(2)},
    };
    const std::string folder = "Data/Base/Themes/Ingame/";
    for (const auto& entry : kImages) {
        if (!out.Write(folder + entry.name + ".tga", EncodeTga32(entry.image))) {
            return false;
        }
    }
    // The caret: a thin gold bar. Its hot point is the pixel that goes on the text's insertion
    // point at the foot of the line: the skin puts the image's top at the label's top plus the
    // line height, less the hot point's y, less 2, so a bar of 24 with hot y 22 stands on the
    // line and rises over it.
    C_DEMO_IMAGE caret(4, 24, 0);
    caret.FillRect(1, 0, 2, 24, kGold);
    caret.FillRect(0, 0, 4, 2, kGold);
    caret.FillRect(0, 22, 4, 2, kGold);
    // The targa alpha gives the transparency: no colour key.
    return out.Write(folder + "TRANSP.VNI", "ALPHA\r\n") &&
           out.Write(folder + "EditCursor.tga", EncodeTga32(caret)) &&
           out.Write(folder + "EditCursorHotPoint.TXT", "1 22\r\n");
}

}  // namespace

bool GenerateThemes(C_DEMO_OUTPUT& out) {
    return WriteIngameTheme(out);
}
