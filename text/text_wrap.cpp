/*
 * Fills lines greedily: each word is tried on the open line and the whole candidate measured, so
 * the width includes the joining blanks. A candidate that is too wide closes the line and its last
 * word opens the next.
 */
#include "text/text_wrap.h"

#include <limits>

#include "gui/bitmap_font.h"
#include "io/text_scanner.h"

std::string WrapText(std::string_view text, const C_BITMAP_FONT& font, int32_t maxWidth) {
    // Longer texts are returned unwrapped because the scanner takes a 32-bit length.
    if (text.find('\n') != std::string_view::npos ||
        text.size() > std::numeric_limits<uint32_t>::max()) {
        return std::string(text);
    }
    C_TEXT_SCANNER scanner(text.data(), static_cast<uint32_t>(text.size()));
    scanner.SetSeparators(" \n\r\t");
    char word[kMaxWrappedWordLength + 1];
    std::string result;
    std::string line;
    std::string candidate;
    // ReadWord fails on a word that does not fit: that word ends the wrapping.
    while (scanner.SkipSeparators() && scanner.ReadWord(word, sizeof word)) {
        if (line.empty()) {
            candidate = word;
        } else {
            candidate = line;
            candidate += ' ';
            candidate += word;
        }
        if (font.TextWidth(candidate) > maxWidth) {
            result += line;
            result += '\n';
            line = word;
        } else {
            line.swap(candidate);
        }
    }
    // The last line is still open here and gets no line feed.
    result += line;
    return result;
}
