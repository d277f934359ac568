/*
 * Splits a character buffer into words, quoted texts, numbers and lines by moving one cursor
 * between its start and end. The constructor finds the line-end convention first, since
 * SetSeparators builds the word-end table from it. ReadWord tries a 16-byte search and falls back
 * to a table-driven walk with the same result. The number and bool readers parse a NUL-terminated
 * copy of a word made by ReadShortWord. A reader that fails may still have moved the cursor, so a
 * caller that wants to go back must save the position.
 */
#include "io/text_scanner.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// atoi's reading, with overflow clamped instead of undefined.
int32_t ParseInt(const char* text) {
    while (IsBlank(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Clamping at 2147483648 after each digit keeps the next multiplication far inside 64
        // bits. The limit is one more than INT_MAX so that a minus sign still gives exactly
        // INT_MIN; without one the return clamps it to INT_MAX.
        if (value > int64_t{INT_MAX} + 1) {
            value = int64_t{INT_MAX} + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int32_t>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

// atof's reading. from_chars ignores the process locale, so a decimal point is a point even
// when someone has set a locale that uses commas; strtod is left for what from_chars does not
// cover (hexadecimal, values out of double range).
float ParseFloat(const char* text) {
    while (IsBlank(*text)) {
        ++text;
    }
    // from_chars accepts a leading minus but not a plus, so a plus is stepped over here: +5 parses
    // as 5, while +- is turned down below and gives 0.
    const char* number = *text == '+' ? text + 1 : text;
    if (number != text && (*number == '+' || *number == '-')) {
        return 0.0f;  // one sign only
    }
    const char* digits = *number == '-' ? number + 1 : number;
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    double value = 0.0;
    // from_chars in its default format would stop at the x of 0x10 and report 0 as a success, so
    // hexadecimal goes straight to strtod.
    if (!hex) {
        const std::from_chars_result result =
            std::from_chars(number, number + std::strlen(number), value);
        if (result.ec == std::errc()) {
            return static_cast<float>(value);
        }
        if (result.ec != std::errc::result_out_of_range) {
            return 0.0f;
        }
    }
    return static_cast<float>(std::strtod(text, nullptr));
}

// The first byte in [P, END) marked in STOPS. Eight bytes are looked up at a time without a
// branch on each, so the loop does not mispredict at the end of every word.
[[gnu::always_inline]] inline const char* FindStop(const bool* stops, const char* p,
                                                   const char* end) {
    while (end - p >= 8) {
        const auto stop = [&](int i) { return uint32_t{stops[static_cast<uint8_t>(p[i])]} << i; };
        // Bit i is set when byte i is a stop, so the lowest set bit is the first stop: stops at
        // bytes 3 and 6 give 0x48, whose three trailing zeros lead to p + 3.
        const uint32_t found =
            stop(0) | stop(1) | stop(2) | stop(3) | stop(4) | stop(5) | stop(6) | stop(7);
        if (found != 0) {
            return p + __builtin_ctz(found);
        }
        p += 8;
    }
    while (p < end && !stops[static_cast<uint8_t>(*p)]) {
        ++p;
    }
    return p;
}

}  // namespace

C_TEXT_SCANNER::C_TEXT_SCANNER(const char* buffer, uint32_t length)
    : m_start(buffer), m_length(buffer ? length : 0), m_end(nullptr), m_cursor(buffer) {
    m_end = m_start + m_length;
    for (const char* p = m_start; p < m_end; ++p) {
        if (*p == '\r' || *p == '\n') {
            m_lineEndFirst = *p;
            m_lineEndSecond = *p == '\r' ? '\n' : '\r';
            // A lone '\n' gives length 1 and "\r\n" gives 2. A buffer without any line end keeps
            // the member defaults.
            m_lineEndLength = p + 1 < m_end && p[1] == m_lineEndSecond ? 2 : 1;
            break;
        }
    }
    std::memset(m_lineEndRow, m_lineEndFirst, sizeof(m_lineEndRow));
    SetSeparators(nullptr);
}

void C_TEXT_SCANNER::SetSeparators(const char* set) {
    std::memset(m_isSeparator, 0, sizeof(m_isSeparator));
    m_isSeparator[0] = true;
    m_separatorRowCount = 0;
    m_quickSeparators = true;
    uint32_t n = 0;
    if (set) {
        for (; n < sizeof(m_separatorText) - 1 && set[n] != '\0'; ++n) {
            const uint8_t c = static_cast<uint8_t>(set[n]);
            m_separatorText[n] = set[n];
            if (!m_isSeparator[c]) {
                m_isSeparator[c] = true;
                // A repeated character takes one row only. The seventh distinct one finds no row
                // left, so the 16-byte search is switched off, as it would miss that separator.
                if (m_separatorRowCount < kMaxQuickSeparators) {
                    std::memset(m_separatorRows[m_separatorRowCount++], c, 16);
                } else {
                    m_quickSeparators = false;
                }
            }
        }
    }
    m_separatorText[n] = '\0';
    std::memcpy(m_endsWord, m_isSeparator, sizeof(m_endsWord));
    // The line end must end a word even when it is not a separator, or the word would run on into
    // the next line.
    m_endsWord[static_cast<uint8_t>(m_lineEndFirst)] = true;
}

void C_TEXT_SCANNER::SetPosition(uint32_t position) {
    m_cursor = m_start + (position < m_length ? position : m_length);
}

bool C_TEXT_SCANNER::CopyOut(const char* begin, uint32_t count, char* buffer, uint32_t size) {
    if (count >= size) {
        if (size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    if (count != 0) {
        std::memcpy(buffer, begin, count);
    }
    buffer[count] = '\0';
    return true;
}

const char* C_TEXT_SCANNER::FindLineEnd(const char* from) const {
    // This also keeps memchr from being called with a null pointer when the scanner was given no
    // buffer.
    if (from >= m_end) {
        return m_end;
    }
    const void* found = std::memchr(from, m_lineEndFirst, static_cast<size_t>(m_end - from));
    return found ? static_cast<const char*>(found) : m_end;
}

[[gnu::always_inline]] inline bool C_TEXT_SCANNER::FindShortWord(const char*& begin,
                                                                 const char*& end) const {
#if defined(__SSE2__)
    // The separators and the word are found together from one load, so the next word's
    // search does not wait on a chain of byte-by-byte decisions.
    if (!m_quickSeparators || m_end - m_cursor < 16) {
        return false;
    }
    const auto row = [](const char* bytes) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    };
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_cursor));
    __m128i separators = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
    for (uint32_t i = 0; i < m_separatorRowCount; ++i) {
        separators = _mm_or_si128(separators, _mm_cmpeq_epi8(bytes, row(m_separatorRows[i])));
    }
    // The line end is added to the stops but not to the separators. When it is the first
    // non-separator, begin equals end and the word is empty, just as in the slower walk.
    const __m128i stops = _mm_or_si128(separators, _mm_cmpeq_epi8(bytes, row(m_lineEndRow)));
    const uint32_t words = ~static_cast<uint32_t>(_mm_movemask_epi8(separators)) & 0xFFFF;
    if (words == 0) {
        return false;
    }
    const uint32_t start = static_cast<uint32_t>(__builtin_ctz(words));
    // Shifting down and up clears the stops before the word. With space and = as separators, two
    // spaces followed by "key=" give stops at bits 0, 1 and 5; the word starts at bit 2 and the
    // lowest stop left is bit 5, so it covers bytes 2 to 4.
    const uint32_t after = static_cast<uint32_t>(_mm_movemask_epi8(stops)) >> start << start;
    // Without a stop after its start the word may go on past the 16 bytes loaded, so the slower
    // walk has to find its end.
    if (after == 0) {
        return false;
    }
    begin = m_cursor + start;
    end = m_cursor + __builtin_ctz(after);
    return true;
#else
    (void)begin;
    (void)end;
    return false;
#endif
}

bool C_TEXT_SCANNER::SkipSeparators() {
    const char* p = m_cursor;
    while (p < m_end && m_isSeparator[static_cast<uint8_t>(*p)]) {
        ++p;
    }
    m_cursor = p;
    return p < m_end;
}

bool C_TEXT_SCANNER::SkipSeparatorsToQuote() {
    const char* p = m_cursor;
    while (p < m_end && *p != '"' && m_isSeparator[static_cast<uint8_t>(*p)]) {
        ++p;
    }
    m_cursor = p;
    return p < m_end;
}

bool C_TEXT_SCANNER::ReadWord(char* buffer, uint32_t size, bool noSkip) {
    const char* shortBegin;
    const char* shortEnd;
    if (!noSkip && size >= 16 && FindShortWord(shortBegin, shortEnd)) {
        const uint32_t count = static_cast<uint32_t>(shortEnd - shortBegin);
        m_cursor = shortEnd;
        // With fewer than 16 bytes left from the word's start, a fixed copy would read past the
        // buffer, so CopyOut takes just the word. The fixed copy below also brings in text that
        // follows the word; the NUL cuts it off.
        if (m_end - shortBegin < 16) {
            return CopyOut(shortBegin, count, buffer, size);
        }
        std::memcpy(buffer, shortBegin, 16);
        buffer[count] = '\0';
        return true;
    }
    if (noSkip ? m_cursor >= m_end : !SkipSeparators()) {
        if (size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    const char* begin = m_cursor;
    m_cursor = FindStop(m_endsWord, begin, m_end);
    const uint32_t count = static_cast<uint32_t>(m_cursor - begin);
    if (count < 16 && size >= 16 && m_end - begin >= 16) {
        // Most words are short: one fixed-size copy is cheaper than a call to memcpy.
        std::memcpy(buffer, begin, 16);
        buffer[count] = '\0';
        return true;
    }
    return CopyOut(begin, count, buffer, size);
}

bool C_TEXT_SCANNER::ReadQuoted(char* buffer, uint32_t size, bool noSkip) {
    if (size != 0) {
        buffer[0] = '\0';
    }
    if (!noSkip && (!SkipSeparatorsToQuote() || *m_cursor != '"')) {
        return false;
    }
    if (m_cursor >= m_end) {
        return false;
    }
    uint32_t n = 0;
    // Once a character does not fit, this stays false but the loop goes on, so the cursor still
    // ends up after the closing quote. With size 4, abc fits with its NUL and abcd fails at the d.
    bool fits = size != 0;
    for (const char* p = m_cursor + 1; p < m_end; ++p) {
        char c = *p;
        if (c == '"') {
            m_cursor = p + 1;
            if (fits) {
                buffer[n] = '\0';
            } else if (size != 0) {
                buffer[0] = '\0';
            }
            return fits;
        }
        if (c == '\\' && p + 1 < m_end && p[1] == '"') {
            c = '"';
            ++p;
        }
        if (fits && n + 1 < size) {
            buffer[n++] = c;
        } else {
            fits = false;
        }
    }
    m_cursor = m_end;
    if (size != 0) {
        buffer[0] = '\0';
    }
    return false;
}

bool C_TEXT_SCANNER::ReadShortWord(char (&word)[256]) {
    // Separators are skipped here, so a false from ReadWord can only mean a word of more than 255
    // characters.
    return SkipSeparators() && ReadWord(word, sizeof(word), true);
}

bool C_TEXT_SCANNER::ReadInt(int32_t* value) {
    char word[256];
    if (!ReadShortWord(word)) {
        return false;
    }
    *value = ParseInt(word);
    return true;
}

bool C_TEXT_SCANNER::ReadFloat(float* value) {
    char word[256];
    if (!ReadShortWord(word)) {
        return false;
    }
    *value = ParseFloat(word);
    return true;
}

bool C_TEXT_SCANNER::ReadBool(bool* value) {
    char word[256];
    if (!ReadShortWord(word)) {
        return false;
    }
    if (platform::AsciiEqualNoCase(word, "true")) {
        *value = true;
    } else if (platform::AsciiEqualNoCase(word, "false")) {
        *value = false;
    } else {
        return false;
    }
    return true;
}

bool C_TEXT_SCANNER::NextLine() {
    const char* p = FindLineEnd(m_cursor);
    if (p >= m_end) {
        m_cursor = m_end;
        return false;
    }
    const size_t left = static_cast<size_t>(m_end - p);
    // The first line-end character can be the last byte of the buffer; stepping over no more than
    // what is left keeps the cursor from passing the end.
    m_cursor = p + (m_lineEndLength < left ? m_lineEndLength : left);
    return m_cursor < m_end;
}

bool C_TEXT_SCANNER::ReadLine(char* buffer, uint32_t size) {
    if (size == 0 || m_cursor >= m_end) {
        if (size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    buffer[0] = '\0';
    if (*m_cursor == m_lineEndFirst) {
        return true;
    }
    // The line starts after the previous line end; a cursor inside a two-character line end
    // stands on that line end.
    const char* lineStart = m_start;
    for (const char* p = m_cursor; p > m_start; --p) {
        if (p[-1] == m_lineEndFirst) {
            // In "ab\r\ncd" with the cursor on the d at 5, the walk back meets '\r' at 2, and 2 +
            // 2 puts the line start at 4.
            lineStart = p - 1 + m_lineEndLength;
            break;
        }
    }
    // On the '\n' of "\r\n" the computed start is one past the cursor, and going on would copy
    // from the next line.
    if (lineStart > m_cursor) {
        return true;
    }
    const char* lineEnd = FindLineEnd(m_cursor);
    uint32_t count = static_cast<uint32_t>(lineEnd - lineStart);
    if (count > size - 1) {
        count = size - 1;
    }
    std::memcpy(buffer, lineStart, count);
    buffer[count] = '\0';
    return true;
}

bool C_TEXT_SCANNER::ReadRestOfLine(char* buffer, uint32_t size) {
    if (m_cursor >= m_end) {
        if (size != 0) {
            buffer[0] = '\0';
        }
        return false;
    }
    const char* begin = m_cursor;
    m_cursor = FindLineEnd(begin);
    return CopyOut(begin, static_cast<uint32_t>(m_cursor - begin), buffer, size);
}

uint32_t C_TEXT_SCANNER::CountLines() {
    m_cursor = m_start;
    uint32_t count = 1;
    // A line end that closes the buffer starts no further line: "a\nb\n" gives 2.
    while (NextLine()) {
        ++count;
    }
    m_cursor = m_start;
    return count;
}

uint32_t C_TEXT_SCANNER::LineAt(uint32_t position) const {
    const char* const stop = m_start + (position < m_length ? position : m_length);
    uint32_t line = 1;
    for (const char* p = m_start; p < stop; ++p) {
        line += *p == m_lineEndFirst ? 1 : 0;
    }
    return line;
}

bool C_TEXT_SCANNER::OnlySeparatorsFrom(uint32_t position) const {
    for (const char* p = m_start + (position < m_length ? position : m_length); p < m_end; ++p) {
        // Both characters are accepted whatever the convention, since neither is in the separator
        // table unless the caller chose it.
        if (!m_isSeparator[static_cast<uint8_t>(*p)] && *p != '\r' && *p != '\n') {
            return false;
        }
    }
    return true;
}
