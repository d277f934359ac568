/*
 * Pins the reading rules of C_TEXT_SCANNER: how it settles on a line end, splits words, quoted
 * texts, numbers and lines, and where a call leaves the cursor. Apart from two tests that
 * construct the scanner directly, the texts go through C_SCANNER_ON, which copies them to an
 * exact-size buffer and then sets the separators. The calls on one scanner share its cursor, so
 * their order within a test matters. The readers return false at the end of the buffer, and an
 * oversized word or quoted text is refused but passed, so that the next read goes on behind it.
 * WordsByDefinition is a plain model of ReadWord for comparison on random texts.
 */
#include "io/text_scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text in a heap buffer of exactly its length, with no NUL after it, so that the address
// sanitizer catches any read past the end.
class C_EXACT_TEXT {
public:
    // An empty text still allocates one byte, while size() reports 0. string_view::copy writes no
    // terminator, so the last byte of a non-empty buffer is the last character of the text.
    explicit C_EXACT_TEXT(std::string_view text)
        : m_bytes(new char[text.size() == 0 ? 1 : text.size()]), m_size(text.size()) {
        text.copy(m_bytes.get(), text.size());
    }
    const char* data() const { return m_bytes.get(); }
    uint32_t size() const { return static_cast<uint32_t>(m_size); }

private:
    std::unique_ptr<char[]> m_bytes;
    size_t m_size;
};

// Members are initialized in the order of their declaration, so bytes must stay above scanner: the
// scanner's constructor is given the address and size of that buffer. The scanner member goes
// first on destruction, before the buffer is freed.
struct C_SCANNER_ON {
    explicit C_SCANNER_ON(std::string_view text, const char* separators = " \t\r\n")
        : bytes(text), scanner(bytes.data(), bytes.size()) {
        scanner.SetSeparators(separators);
    }
    C_EXACT_TEXT bytes;
    C_TEXT_SCANNER scanner;
};

// The first line end in the text decides for the whole buffer: "a\rb\r\n" has length 1, because
// the first '\r' is followed by 'b', and the later pair changes nothing. Either order of the two
// characters counts as one two-character line end. A text without a line end reports "\r\n".
TEST(TextScanner, LineEndConventionComesFromTheFirstLineEnd) {
    struct C_CASE {
        const char* text;
        char first;
        uint32_t length;
        char second;  // checked only for length 2
    };
    const C_CASE cases[] = {
        {"a\r\nb\nc", '\r', 2, '\n'}, {"a\rb\r\n", '\r', 1, 0}, {"a\n\rb", '\n', 2, '\r'},
        {"a\nb\r\n", '\n', 1, 0},     {"abc", '\r', 2, '\n'},   {"", '\r', 2, '\n'},
        {"ab\r", '\r', 1, 0},         {"\n", '\n', 1, 0},
    };
    for (const C_CASE& c : cases) {
        C_SCANNER_ON on(c.text);
        EXPECT_EQ(on.scanner.LineEndFirst(), c.first) << c.text;
        EXPECT_EQ(on.scanner.LineEndLength(), c.length) << c.text;
        if (c.length == 2) {
            EXPECT_EQ(on.scanner.LineEndSecond(), c.second) << c.text;
        }
    }
}

// Position 13 is the length of the text, so the loop covers the start, the middle, the last
// character and the end itself. NextLine fails on each but still moves the cursor to the end.
TEST(TextScanner, BufferWithoutLineEndIsOneLine) {
    C_SCANNER_ON on("one two three");
    EXPECT_EQ(on.scanner.CountLines(), 1u);
    for (uint32_t position : {0u, 4u, 12u, 13u}) {
        on.scanner.SetPosition(position);
        EXPECT_FALSE(on.scanner.NextLine()) << position;
        EXPECT_TRUE(on.scanner.AtEnd());
    }
    // With no line end on either side, ReadLine from the middle of "two" runs back to the start of
    // the buffer and on to its end.
    on.scanner.SetPosition(5);
    char line[32];
    ASSERT_TRUE(on.scanner.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "one two three");
}

// The separator set is a lone space, so neither line-end character is skipped as a separator.
// NextLine has to step over both of them, from 3 to 5; stepping over '\n' alone would make the
// second word "\rtwo".
TEST(TextScanner, LineFeedCarriageReturnFileSplitsIntoItsLines) {
    C_SCANNER_ON on("one\n\rtwo\n\rthree", " ");
    EXPECT_EQ(on.scanner.CountLines(), 3u);
    char word[16];
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "one");
    ASSERT_TRUE(on.scanner.NextLine());
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "two");
    ASSERT_TRUE(on.scanner.NextLine());
    ASSERT_TRUE(on.scanner.ReadRestOfLine(word, sizeof(word)));
    EXPECT_STREQ(word, "three");
}

// A line end that closes the text starts no further line: "a\n" counts 1 and "a\nb" counts 2.
// Empty lines between others count, and an empty buffer is one line.
TEST(TextScanner, CountLines) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 1},           {"a", 1},      {"a\n", 1},           {"a\nb", 2},
        {"a\r\nb\r\n", 2}, {"a\n\nb", 3}, {"\r\n\r\n\r\nx", 4},
    };
    for (const auto& [text, lines] : cases) {
        C_SCANNER_ON on(text);
        // Moves off the start first, to show that CountLines leaves the cursor at 0 and not where
        // it was. A caller that needs its place must save it.
        on.scanner.SetPosition(1);
        EXPECT_EQ(on.scanner.CountLines(), lines) << text;
        EXPECT_EQ(on.scanner.Position(), 0u) << text;
    }
}

// The size includes the NUL, so 4 holds "abc" but not "abcd". A refused word empties the buffer
// and is passed whole, from 4 to 8, instead of being cut; the next call therefore reads "next" and
// not a leftover "d".
TEST(TextScanner, ReadWordOfSizeNTakesNMinusOneCharactersAndRefusesN) {
    C_SCANNER_ON on("abc abcd next");
    char word[4];
    ASSERT_TRUE(on.scanner.ReadWord(word, 4));
    EXPECT_STREQ(word, "abc");
    EXPECT_FALSE(on.scanner.ReadWord(word, 4));
    EXPECT_STREQ(word, "");
    EXPECT_EQ(on.scanner.Position(), 8u);  // past "abcd"
    char next[8];
    ASSERT_TRUE(on.scanner.ReadWord(next, sizeof(next)));
    EXPECT_STREQ(next, "next");
    EXPECT_FALSE(on.scanner.ReadWord(next, sizeof(next)));
}

TEST(TextScanner, WordsStopAtSeparatorsTheFirstLineEndAndNul) {
    // The explicit length of 8 keeps the embedded NUL and the 'd' after it in the text; a plain C
    // string would end at 'c'.
    C_SCANNER_ON on(std::string_view("a,b\r\nc\0d", 8), ",");
    char word[8];
    const char* expected[] = {"a", "b"};
    for (const char* e : expected) {
        ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
        EXPECT_STREQ(word, e);
    }
    // The line end is no separator here: the next word is empty and the cursor stays on it.
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "");
    EXPECT_EQ(*on.scanner.Cursor(), '\r');
    // ReadWord would return the same empty word at this line end again and again, so NextLine is
    // needed to get on.
    ASSERT_TRUE(on.scanner.NextLine());
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "c");
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));  // NUL is skipped as a separator
    EXPECT_STREQ(word, "d");
    EXPECT_FALSE(on.scanner.ReadWord(word, sizeof(word)));
}

// ReadWord as the definition reads: skip separators (NUL among them), then take bytes up to a
// separator, the first line-end character or the end.
std::vector<std::pair<std::string, size_t>> WordsByDefinition(const std::string& text,
                                                              const std::string& separators,
                                                              char lineEnd) {
    // NUL is tested apart from the set, which holds no NUL when it comes from a C string.
    const auto isSeparator = [&](char c) {
        return c == '\0' || separators.find(c) != std::string::npos;
    };
    std::vector<std::pair<std::string, size_t>> words;
    size_t p = 0;
    for (;;) {
        while (p < text.size() && isSeparator(text[p])) {
            ++p;
        }
        if (p == text.size()) {
            return words;
        }
        const size_t begin = p;
        // At a line-end character that is no separator this loop takes nothing, so the word is
        // empty and p stays where it is.
        while (p < text.size() && !isSeparator(text[p]) && text[p] != lineEnd) {
            ++p;
        }
        words.emplace_back(text.substr(begin, p - begin), p);
        // A non-empty word uses up at least one byte, so a text of 5 bytes has at most 5 of them.
        // The list stops at 25 words there, which can only happen when p is stuck on a line end.
        if (words.size() > 4 * text.size() + 4) {
            return words;  // only empty words at a line end that is no separator are left
        }
    }
}

// The fixed seed gives the same texts on each run, and 300 rounds use each of the six separator
// sets 50 times. Both the word and the cursor after it are compared, since a wrong stopping place
// would otherwise show up only in a later word.
TEST(TextScanner, ReadWordAgreesWithTheByteByByteDefinition) {
    const char alphabet[] = {'a', 'b', 'Z', ' ', ' ', '\t', '\r', '\n', '\0', '=', '"', ','};
    const char* separatorSets[] = {" \t\r\n", " \t\r\n=", " ", ",", "", " \t\r\n=,\"ab"};
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 80, ' ');
        for (char& c : text) {
            // About one character in three comes from the alphabet of special characters and the
            // rest are letters from 'a' to 'e', which gives words of some length between
            // separators, quotes, NULs and line ends.
            c = random() % 3 == 0 ? alphabet[random() % sizeof(alphabet)] : 'a' + random() % 5;
        }
        const std::string separators = separatorSets[round % 6];
        C_SCANNER_ON on(text, separators.c_str());
        // The model takes the line-end character from the scanner, so this test compares the
        // splitting and leaves the detection of the line end to the first test.
        const auto expected = WordsByDefinition(text, separators, on.scanner.LineEndFirst());
        char word[64];
        for (const auto& [value, cursor] : expected) {
            ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word))) << round;
            ASSERT_EQ(word, value) << round;
            ASSERT_EQ(on.scanner.Position(), cursor) << round;
        }
        // At or below this limit the model stopped because the text ran out, so the scanner must
        // fail too. Above it the model gave up on endless empty words, and a further ReadWord
        // would succeed with one more.
        if (expected.size() <= 4 * text.size() + 4) {
            EXPECT_FALSE(on.scanner.ReadWord(word, sizeof(word))) << round;
        }
    }
}

// With true as the third argument leading separators are not skipped. At position 0 the word ends
// where it starts, which is a success with an empty text and an unmoved cursor; failure is kept
// for the end of the buffer.
TEST(TextScanner, NoSkipWordStartsAtTheCursorAndMayBeEmpty) {
    C_SCANNER_ON on("  ab");
    char word[8];
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word), true));
    EXPECT_STREQ(word, "");
    EXPECT_EQ(on.scanner.Position(), 0u);
    on.scanner.SetPosition(3);
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word), true));
    EXPECT_STREQ(word, "b");
    EXPECT_FALSE(on.scanner.ReadWord(word, sizeof(word), true));
}

// The literal goes on with "ef" behind the stated length of 5, so a scanner that looked for the
// NUL instead of the length would return "def" as the second word.
TEST(TextScanner, ScannerNeverLooksPastItsLength) {
    const char text[] = "abc def";
    C_TEXT_SCANNER scanner(text, 5);  // "abc d"
    scanner.SetSeparators(" ");
    char word[8];
    ASSERT_TRUE(scanner.ReadWord(word, sizeof(word)));
    ASSERT_TRUE(scanner.ReadWord(word, sizeof(word)));
    EXPECT_STREQ(word, "d");
    EXPECT_FALSE(scanner.SkipSeparators());
}

// SetSeparators replaces the old set, so the space no longer separates after ";" is set. NUL
// remains a separator although it is not in the set, and a null set is taken as an empty one.
TEST(TextScanner, SeparatorSetIsReplacedAndHoldsAtMost255Characters) {
    C_SCANNER_ON on("a;b c");
    on.scanner.SetSeparators(";");
    EXPECT_STREQ(on.scanner.Separators(), ";");
    EXPECT_TRUE(on.scanner.IsSeparator(';'));
    EXPECT_FALSE(on.scanner.IsSeparator(' '));
    EXPECT_TRUE(on.scanner.IsSeparator('\0'));
    std::string many;
    // Collects the 255 non-zero byte values, then doubles them to 510 characters, of which the
    // scanner keeps 255.
    for (int c = 1; c < 256; ++c) {
        many += static_cast<char>(c);
    }
    many += many;
    on.scanner.SetSeparators(many.c_str());
    EXPECT_EQ(std::string(on.scanner.Separators()).size(), 255u);
    on.scanner.SetSeparators(nullptr);
    EXPECT_STREQ(on.scanner.Separators(), "");
}

struct C_QUOTED_CASE {
    std::string_view text;
    bool ok;
    const char* value;
    uint32_t cursor;  // position after the call
};

// The quote is in the separator set here, yet skipping must still stop at the opening one. A
// backslash escapes a quote and is kept before other characters, so "a\b" keeps it. Line ends may
// stand inside the quotes. A missing closing quote takes the cursor to the end, while a text that
// does not start with a quote leaves it at that character: 0 for x "a".
TEST(TextScanner, ReadQuoted) {
    const C_QUOTED_CASE cases[] = {
        {R"("a\"b")", true, "a\"b", 6},
        {R"("a\b")", true, "a\\b", 5},
        {R"(  "plain" rest)", true, "plain", 9},
        {"\"two\r\nlines\"", true, "two\r\nlines", 12},
        {R"("")", true, "", 2},
        {R"("a\")", false, "", 4},
        {R"("unterminated)", false, "", 13},
        {R"(x "a")", false, "", 0},
        {R"("ends with \)", false, "", 12},
        {"", false, "", 0},
    };
    for (const C_QUOTED_CASE& c : cases) {
        C_SCANNER_ON on(c.text, " \"");
        // The old content shows that a refused read empties the buffer.
        char value[16] = "junk";
        EXPECT_EQ(on.scanner.ReadQuoted(value, sizeof(value)), c.ok) << c.text;
        EXPECT_STREQ(value, c.value) << c.text;
        EXPECT_EQ(on.scanner.Position(), c.cursor) << c.text;
    }
}

// The text abcd needs 5 bytes with its NUL. The refusal still moves the cursor past the closing
// quote, 6 characters on, so the second text can be read.
TEST(TextScanner, ReadQuotedRefusesATextThatDoesNotFitAndPassesIt) {
    C_SCANNER_ON on(R"("abcd" "abc")");
    char value[4];
    EXPECT_FALSE(on.scanner.ReadQuoted(value, 4));
    EXPECT_EQ(on.scanner.Position(), 6u);
    ASSERT_TRUE(on.scanner.ReadQuoted(value, 4));
    EXPECT_STREQ(value, "abc");
}

// Position 1 is the quote itself; with true as the third argument the space before it would not be
// skipped.
TEST(TextScanner, ReadQuotedWithoutSkipTakesTheCursorAsTheOpeningQuote) {
    C_SCANNER_ON on(R"( "x")");
    char value[8];
    on.scanner.SetPosition(1);
    ASSERT_TRUE(on.scanner.ReadQuoted(value, sizeof(value), true));
    EXPECT_STREQ(value, "x");
    EXPECT_TRUE(on.scanner.AtEnd());
}

// A word without leading digits still succeeds and gives 0, so the return value does not tell
// whether a number was there. Values beyond the range are clamped to the nearest limit, and
// leading zeros do not make a number octal.
TEST(TextScanner, ReadInt) {
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-99999999999", INT32_MIN},
        {"007", 7},
    };
    for (const auto& [text, expected] : cases) {
        C_SCANNER_ON on(text);
        // The start value matches none of the expected ones, so a result of 0 proves that the
        // reader wrote it.
        int32_t value = -1;
        ASSERT_TRUE(on.scanner.ReadInt(&value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

// As with ReadInt, a word that is no number succeeds with 0 and trailing characters are ignored.
// Hexadecimal is accepted, so "0x10" is 16; a value too small for a float becomes 0 and one too
// large becomes infinity.
TEST(TextScanner, ReadFloat) {
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {"+2", 2.0f}, {"3e2", 300.0f}, {".5x", 0.5f},
        {"abc", 0.0f}, {"+-5", 0.0f},     {"7.", 7.0f}, {"0x10", 16.0f}, {"1e-400", 0.0f},
    };
    for (const auto& [text, expected] : cases) {
        C_SCANNER_ON on(text);
        float value = -1.0f;
        ASSERT_TRUE(on.scanner.ReadFloat(&value)) << text;
        EXPECT_FLOAT_EQ(value, expected) << text;
    }
    C_SCANNER_ON huge("1e999");
    float value = 0.0f;
    ASSERT_TRUE(huge.scanner.ReadFloat(&value));
    EXPECT_TRUE(std::isinf(value));
}

// Expected is 1 for true, 0 for false and -1 for a refused word. Case is ignored, but the whole
// word must match: "truex" is refused, where ReadInt would accept "12abc".
TEST(TextScanner, ReadBool) {
    const std::pair<const char*, int> cases[] = {
        {"true", 1}, {"TRUE", 1}, {"False", 0}, {"yes", -1}, {"1", -1}, {"truex", -1},
    };
    for (const auto& [text, expected] : cases) {
        C_SCANNER_ON on(text);
        bool value = true;
        EXPECT_EQ(on.scanner.ReadBool(&value), expected >= 0) << text;
        EXPECT_EQ(value, expected != 0) << text;  // a refused word leaves the value as it was
    }
}

TEST(TextScanner, NumberReadersFailAtTheEndAndOnWordsOver255Characters) {
    C_SCANNER_ON blank("   ");
    int32_t i = 3;
    float f = 3.0f;
    bool b = true;
    EXPECT_FALSE(blank.scanner.ReadInt(&i));
    EXPECT_FALSE(blank.scanner.ReadFloat(&f));
    EXPECT_FALSE(blank.scanner.ReadBool(&b));
    EXPECT_EQ(i, 3);

    // 255 digits are still read and clamped, while 256 are refused before any conversion result is
    // given. The refused word is passed, so the next call reads 8.
    const std::string ok(255, '1');
    const std::string tooLong(256, '1');
    C_SCANNER_ON on(ok + " " + tooLong + " 8");
    ASSERT_TRUE(on.scanner.ReadInt(&i));
    EXPECT_EQ(i, INT32_MAX);
    EXPECT_FALSE(on.scanner.ReadInt(&i));
    ASSERT_TRUE(on.scanner.ReadInt(&i));
    EXPECT_EQ(i, 8);
}

// Both calls skip the two spaces, but SkipSeparatorsToQuote stops on the quote at 2, where
// SkipSeparators goes on to the 'x' at 3.
TEST(TextScanner, SkipSeparatorsToQuoteStopsOnAQuoteThatIsASeparator) {
    C_SCANNER_ON on(R"(  "x)", " \"");
    ASSERT_TRUE(on.scanner.SkipSeparatorsToQuote());
    EXPECT_EQ(on.scanner.Position(), 2u);
    ASSERT_TRUE(on.scanner.SkipSeparators());
    EXPECT_EQ(on.scanner.Position(), 3u);
    C_SCANNER_ON blanks("   ");
    EXPECT_FALSE(blanks.scanner.SkipSeparatorsToQuote());
}

TEST(TextScanner, ReadLineCopiesTheWholeLineAroundTheCursorWithoutMovingIt) {
    C_SCANNER_ON on("first line\r\nsecond line\r\n\r\nlast");
    char line[32];
    struct C_CASE {
        uint32_t position;
        const char* line;
    };
    // A cursor on either character of a line end gives an empty line, not the line before it: 10
    // and 11 are the "\r\n" after "first line". Position 25 is the empty third line, and 27 to 30
    // are "last".
    const C_CASE cases[] = {
        {0, "first line"},   {6, "first line"}, {10, ""},     {11, ""},     {12, "second line"},
        {18, "second line"}, {25, ""},          {27, "last"}, {30, "last"},
    };
    for (const C_CASE& c : cases) {
        on.scanner.SetPosition(c.position);
        ASSERT_TRUE(on.scanner.ReadLine(line, sizeof(line))) << c.position;
        EXPECT_STREQ(line, c.line) << c.position;
        EXPECT_EQ(on.scanner.Position(), c.position);
    }
    // 31 is the length of the text; at the end there is no line to read, even though the last one
    // has no line end.
    on.scanner.SetPosition(31);
    EXPECT_FALSE(on.scanner.ReadLine(line, sizeof(line)));
}

// Unlike ReadWord and ReadRestOfLine, ReadLine succeeds with a shortened text. A size of 0 leaves
// no room even for the NUL and fails.
TEST(TextScanner, ReadLineCutsTheLineToTheBuffer) {
    C_SCANNER_ON on("abcdef\nx");
    char line[4];
    ASSERT_TRUE(on.scanner.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "abc");
    EXPECT_FALSE(on.scanner.ReadLine(line, 0));
}

// The rest keeps its leading space and stops on the line end without passing it. A second call
// therefore succeeds with an empty text, and NextLine is needed to reach the next line. A rest
// that does not fit fails but is passed all the same.
TEST(TextScanner, ReadRestOfLine) {
    C_SCANNER_ON on("key some value\nnext");
    char word[8];
    ASSERT_TRUE(on.scanner.ReadWord(word, sizeof(word)));
    char rest[16];
    ASSERT_TRUE(on.scanner.ReadRestOfLine(rest, sizeof(rest)));
    EXPECT_STREQ(rest, " some value");
    EXPECT_EQ(*on.scanner.Cursor(), '\n');
    ASSERT_TRUE(on.scanner.ReadRestOfLine(rest, sizeof(rest)));
    EXPECT_STREQ(rest, "");
    ASSERT_TRUE(on.scanner.NextLine());
    EXPECT_FALSE(on.scanner.ReadRestOfLine(rest, 4));  // "next" and its NUL need 5
    EXPECT_TRUE(on.scanner.AtEnd());
    EXPECT_FALSE(on.scanner.ReadRestOfLine(rest, sizeof(rest)));
}

TEST(TextScanner, NextLineSkipsTheWholeLineEnd) {
    C_SCANNER_ON on("a\r\nb\r\n");
    ASSERT_TRUE(on.scanner.NextLine());
    EXPECT_EQ(on.scanner.Position(), 3u);
    // The second line end is the last thing in the buffer, so passing it leads to no further line
    // and the call reports false.
    EXPECT_FALSE(on.scanner.NextLine());
    EXPECT_TRUE(on.scanner.AtEnd());
    // A line end cut off by the end of the buffer does not take the cursor past it.
    C_SCANNER_ON cut("a\r\nb\r");
    cut.scanner.SetPosition(3);
    EXPECT_FALSE(cut.scanner.NextLine());
    EXPECT_EQ(cut.scanner.Position(), 5u);
}

// A null pointer overrides the stated length of 10, so the scanner acts as on an empty text and
// the readers fail without touching memory.
TEST(TextScanner, EmptyAndNullBuffersAreAtTheEnd) {
    C_TEXT_SCANNER null(nullptr, 10);
    EXPECT_EQ(null.Length(), 0u);
    EXPECT_TRUE(null.AtEnd());
    char word[4];
    EXPECT_FALSE(null.ReadWord(word, sizeof(word)));
    EXPECT_FALSE(null.ReadQuoted(word, sizeof(word)));
    EXPECT_FALSE(null.ReadLine(word, sizeof(word)));
    EXPECT_FALSE(null.NextLine());
    EXPECT_EQ(null.CountLines(), 1u);
}

}  // namespace
