// The word wrapping of level texts, measured with a font whose glyphs are all 9 pixels wide:
// with spacing 1 and space width 12 a word of n letters is 10n - 1 pixels wide.

#include "text/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/bitmap_font.h"
#include "tests/gui/font_strip.h"

namespace {

std::string Letters(size_t count, char letter = 'a') {
    return std::string(count, letter);
}

// Ten-letter words: seven fill 7 x 112 - 13 = 771 pixels, an eighth would make 883.
std::string TenLetterWords(size_t first, size_t count, char separator = ' ') {
    std::string text;
    for (size_t i = first; i < first + count; ++i) {
        if (!text.empty()) {
            text += separator;
        }
        // The letter depends on the word's number in the whole text, so pieces fit together: words
        // 0 to 6 followed by 7 to 13 are the same words as 0 to 13. That lets the expected lines
        // be built from parts.
        text += Letters(10, static_cast<char>('a' + i % 26));
    }
    return text;
}

class TextWrap : public ::testing::Test {
protected:
    void SetUp() override {
        m_font = MakeUniformFont(m_context, 9);
        ASSERT_NE(m_font, nullptr);
    }
    C_RENDER_CONTEXT m_context;  // without a view: the glyphs only measure
    std::unique_ptr<C_BITMAP_FONT> m_font;
};

TEST_F(TextWrap, BreaksLinesWhereTheyWouldPass799Pixels) {
    struct Case {
        const char* name;
        std::string text;
        std::string wrapped;
    };
    // Eighty letters are 799 pixels wide and fit, 81 are 809 and do not. Words are not split: a
    // wide one gets a line of its own, and as the very first word it still gets the break before
    // it, which leaves an empty line. At 256 letters the text ends, without a blank after the last
    // word kept.
    const Case cases[] = {
        {"a few words stay on one line", "The cellar is dark.", "The cellar is dark."},
        {"a long text breaks into lines", TenLetterWords(0, 16),
         TenLetterWords(0, 7) + "\n" + TenLetterWords(7, 7) + "\n" + TenLetterWords(14, 2)},
        {"blanks, tabs and carriage returns separate words", "  one\ttwo\r three  ",
         "one two three"},
        {"a line exactly 799 pixels wide fits", Letters(80), Letters(80)},
        {"a first word too wide by itself follows an empty line", Letters(81) + " ab",
         "\n" + Letters(81) + "\nab"},
        {"a later word too wide stands alone", "ab " + Letters(81) + " cd",
         "ab\n" + Letters(81) + "\ncd"},
        {"a word of 255 letters is still a word", "ab " + Letters(255), "ab\n" + Letters(255)},
        {"a word of 256 letters drops itself and the rest",
         "one two " + Letters(256) + " three four", "one two"},
        {"a long text cut by a long word keeps its lines",
         TenLetterWords(0, 9) + " " + Letters(300) + " tail",
         TenLetterWords(0, 7) + "\n" + TenLetterWords(7, 2)},
        {"a first word of 256 letters leaves nothing", Letters(256) + " one", ""},
        {"an empty text", "", ""},
        {"only blanks", " \t ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(c.text, *m_font), c.wrapped) << c.name;
    }
}

TEST_F(TextWrap, TextWithLineFeedsIsKeptAsWritten) {
    // The double blank would shrink to one and the twelve words, 12 x 112 - 13 = 1331 pixels,
    // would be broken if this text were wrapped.
    const std::string poem = "Roses  are red,\nviolets are blue, " + TenLetterWords(0, 12);
    EXPECT_EQ(WrapText(poem, *m_font), poem);
    EXPECT_EQ(WrapText("\n", *m_font), "\n");
}

TEST_F(TextWrap, NoLineIsWiderThanAllowed) {
    std::string text;
    for (size_t i = 0; i < 200; ++i) {
        // Lengths run through 1 to 13 letters, at most 129 pixels, so no single word can pass the
        // limit by itself.
        text += Letters(1 + (i * 7) % 13, static_cast<char>('a' + i % 26));
        // Each third word is followed by two blanks, which wrapping must reduce to one.
        text += (i % 3) ? " " : "  ";
    }
    const std::string wrapped = WrapText(text, *m_font);
    size_t start = 0;
    size_t lines = 0;
    std::string rejoined;
    while (start <= wrapped.size()) {
        size_t end = wrapped.find('\n', start);
        if (end == std::string::npos) {
            end = wrapped.size();
        }
        const std::string line = wrapped.substr(start, end - start);
        EXPECT_LE(m_font->TextWidth(line), kLevelTextWidth) << line;
        // Puts one blank back where each line was broken.
        rejoined += (rejoined.empty() ? "" : " ") + line;
        ++lines;
        start = end + 1;
    }
    // Makes sure the text really was broken, so that the width check above has seen several lines.
    EXPECT_GT(lines, 5u);
    // Every word is kept, in order.
    EXPECT_EQ(rejoined, WrapText(text, *m_font, 1 << 30));
}

}  // namespace
