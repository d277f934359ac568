#pragma once
// C_PANEL_DECORATOR: a frame decorator that puts one quad with four corner colours inside the
// window's margins; with the skin after it in the decorator list (SetDecorators) the skin's
// frame is drawn over it. The border uses it around the main menu: margins 16, a vertical
// gradient from 0x23283E to 0x8CA0FA.

#include <cstdint>

#include "gui/decorator.h"

// A quad with four corner colours inside the window's margins.
class C_PANEL_DECORATOR : public C_WINDOW_DECORATOR {
public:
    static constexpr uint32_t kDefaultColour = 0x808080;

    void CreateFrame(C_TOP_WINDOW& window) override;
    void DestroyFrame(C_TOP_WINDOW& window) override;

    // Left := A; top := B if B > 0 else A; right := C if C > 0 else A; bottom := D if D > 0
    // else the top.
    void SetMargins(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
    // With C = -1: top corners A, bottom corners B (A when B is -1); otherwise A, B, C and D
    // (A when D is -1), top-left, top-right, bottom-left, bottom-right. 0xAARRGGBB.
    void SetColours(int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1);

    const int32_t (&Margins() const)[4] { return m_margins; }
    const uint32_t (&Colours() const)[4] { return m_colours; }

private:
    int32_t m_margins[4] = {0, 0, 0, 0};  // left, top, right, bottom
    uint32_t m_colours[4] = {kDefaultColour, kDefaultColour, kDefaultColour, kDefaultColour};
};
