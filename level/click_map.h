#pragma once
// C_CLICK_MAP: the level's click map, a picture of the screen's size whose colours say for each
// pixel whether a click there lands on walkable ground or in which direction to look for it.
// It owns its picture; the level owns the map.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/pictures/picture.h"

// Click-map values: a pixel's three bytes in file order (blue, green, red) read as one number
// with the first byte highest.
inline constexpr uint32_t kClickWhite = 0xFFFFFF;  // walkable: the click lands here
inline constexpr uint32_t kClickBlack = 0x000000;  // look further down
inline constexpr uint32_t kClickBlue = 0xFF0000;   // look further up
inline constexpr uint32_t kClickGreen = 0x00FF00;  // look further right
inline constexpr uint32_t kClickRed = 0x0000FF;    // look further left
inline constexpr uint32_t kClickGrey = 0x808080;   // down, or walkable when grey counts as white
// What Value gives outside the picture: no colour at all.
inline constexpr uint32_t kClickOutside = 0xFFFFFFFF;

class C_CLICK_MAP {
public:
    // Reads the .vz-compressed bitmap FILE (a game path; the level's "Click.vz"). Null when the
    // file is missing, does not decompress, or is not a bitmap with 24-bit pixels; but for a
    // missing file, why is told on the warning channel as one line about FILE.
    static std::unique_ptr<C_CLICK_MAP> CreateFromFile(const char* file);
    // The same over the bytes of a .vz file (not kept), told under FILE.
    static std::unique_ptr<C_CLICK_MAP> CreateFromVz(const uint8_t* data, size_t size,
                                                     std::string_view file = {});
    // The same over the bytes of an uncompressed bitmap (not kept), told under FILE.
    static std::unique_ptr<C_CLICK_MAP> CreateFromBmp(const uint8_t* data, size_t size,
                                                      std::string_view file = {});

    int32_t Width() const { return static_cast<int32_t>(m_picture->Width()); }
    int32_t Height() const { return static_cast<int32_t>(m_picture->Height()); }
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < Width() && y < Height();
    }
    // The 24-bit value at view pixel (X, Y), kClickOutside off the picture.
    uint32_t Value(int32_t x, int32_t y) const;

    // Follows the colours from (X, Y) to walkable ground. Each coloured run reads pixels and
    // steps in its direction while they keep its colour and ends one step past the first pixel
    // that differs; grey ends the walk where it stands when GREY_AS_WHITE is set. True with
    // the end position in *OUT_X, *OUT_Y; false when the walk meets a value outside the six,
    // would leave the picture, or goes round in a circle.
    bool Walk(int32_t x, int32_t y, bool greyAsWhite, int32_t* outX, int32_t* outY) const;

private:
    explicit C_CLICK_MAP(std::unique_ptr<C_PICTURE> picture) : m_picture(std::move(picture)) {}

    std::unique_ptr<C_PICTURE> m_picture;
};
