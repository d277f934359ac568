#pragma once
// The word wrapping of level texts: a text without line feeds is broken into lines no wider
// than the text window allows, measured with the HUD's bitmap font.

#include <cstdint>
#include <string>
#include <string_view>

class C_BITMAP_FONT;

// The widest line of a wrapped level text, in pixels.
inline constexpr int32_t kLevelTextWidth = 799;
// Words longer than this end the wrapping of their text.
inline constexpr uint32_t kMaxWrappedWordLength = 255;

// TEXT with its words (split at blanks, tabs and line ends) joined by one blank, and a line
// feed instead wherever the line would get wider than MAX_WIDTH. A word too wide by itself
// stands alone on its line (after an empty line when it comes first). A word longer than 255
// characters drops itself and everything after it. A text that holds a line feed is returned
// as it is.
std::string WrapText(std::string_view text, const C_BITMAP_FONT& font,
                     int32_t maxWidth = kLevelTextWidth);
