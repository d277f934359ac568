#pragma once
// C_TEXT_SCANNER: a cursor that walks a caller's character buffer word by word or line by line,
// with a caller-chosen set of separator characters. It never owns, copies or allocates, and no
// operation reads before the start or past start + length.
//
// A "word" is a run of characters that are neither separators nor the first line-end
// character. NUL always counts as a separator. Out-buffers of SIZE bytes always receive a
// NUL-terminated text (an empty one on failure) when SIZE is at least 1.

#include <cstdint>

class C_TEXT_SCANNER {
public:
    // Scans LENGTH bytes at BUFFER, which must outlive the scanner. The line-end convention is
    // taken from the first '\r' or '\n' in the buffer and the separator set starts empty.
    C_TEXT_SCANNER(const char* buffer, uint32_t length);

    // Replaces the separator set with the characters of the NUL-terminated SET (at most 255;
    // null empties it).
    void SetSeparators(const char* set);
    const char* Separators() const { return m_separatorText; }
    bool IsSeparator(char c) const { return m_isSeparator[static_cast<uint8_t>(c)]; }

    // Advances over separators; true when the cursor is then before the end.
    bool SkipSeparators();
    // As SkipSeparators, but also stops on a double quote even when it is a separator.
    bool SkipSeparatorsToQuote();

    // Reads the next word (after SkipSeparators unless NO_SKIP; with NO_SKIP it starts at the
    // cursor and may be empty). The cursor stops on the character that ended the word. False at
    // the end of the buffer, or when the word and its NUL do not fit in SIZE bytes; the cursor
    // has then passed the word.
    bool ReadWord(char* buffer, uint32_t size, bool noSkip = false);
    // Reads a double-quoted text that may span lines; \" stands for a quote, any other
    // backslash is kept. Unless NO_SKIP, the cursor must stand on the quote after
    // SkipSeparatorsToQuote; with NO_SKIP it is taken to stand on it. On success the cursor is
    // after the closing quote. False when the closing quote is missing (cursor at the end) or
    // the text and its NUL do not fit in SIZE bytes (cursor after the closing quote).
    bool ReadQuoted(char* buffer, uint32_t size, bool noSkip = false);

    // The next word (at most 255 characters) as atoi reads it: digits after optional blanks
    // and sign, 0 without digits, clamped to the int range. False at the end or for a longer
    // word.
    bool ReadInt(int32_t* value);
    // The same for a number as atof reads it.
    bool ReadFloat(float* value);
    // The same for "true" or "false" in any letter case; any other word fails and VALUE keeps
    // what it held.
    bool ReadBool(bool* value);

    // Moves past the next line end; true when the cursor is then before the end.
    bool NextLine();
    // Copies the whole line around the cursor (at most SIZE - 1 characters) without moving the
    // cursor; the text is empty when the cursor stands on a line end. False only at the end of
    // the buffer (or for SIZE 0).
    bool ReadLine(char* buffer, uint32_t size);
    // Copies from the cursor to the line end or the end of the buffer and leaves the cursor on
    // that line end. False at the end, or when the text and its NUL do not fit (the cursor has
    // then moved all the same).
    bool ReadRestOfLine(char* buffer, uint32_t size);
    // The number of lines: successful NextLine steps from the start, plus one. Leaves the
    // cursor at the start.
    uint32_t CountLines();

    // The line (counted from 1) that holds the byte at POSITION (a position past the end counts
    // as the end): the line ends before it, plus one. It counts from the start on every call, so
    // it is for reports (a warning's line), not for reading.
    uint32_t LineAt(uint32_t position) const;
    // The line of the cursor.
    uint32_t Line() const { return LineAt(Position()); }
    // Whether the text from POSITION on holds only separators and line-end characters: after a
    // ReadWord from POSITION failed, true says the text ended and false that the word was too
    // long for its buffer.
    bool OnlySeparatorsFrom(uint32_t position) const;

    const char* Start() const { return m_start; }
    const char* End() const { return m_end; }
    uint32_t Length() const { return m_length; }
    const char* Cursor() const { return m_cursor; }
    uint32_t Position() const { return static_cast<uint32_t>(m_cursor - m_start); }
    // Puts the cursor POSITION bytes after the start (at the end when that is further).
    void SetPosition(uint32_t position);
    bool AtEnd() const { return m_cursor >= m_end; }

    char LineEndFirst() const { return m_lineEndFirst; }
    // The second line-end character; meaningful only when LineEndLength() is 2.
    char LineEndSecond() const { return m_lineEndSecond; }
    uint32_t LineEndLength() const { return m_lineEndLength; }

private:
    // Copies [BEGIN, BEGIN + COUNT) and a NUL into BUFFER when it fits; else stores an empty
    // text (when SIZE allows) and returns false.
    static bool CopyOut(const char* begin, uint32_t count, char* buffer, uint32_t size);
    // Finds, in the 16 bytes at the cursor, the word after the separators there: true with
    // BEGIN and END set when the whole word lies inside them.
    bool FindShortWord(const char*& begin, const char*& end) const;
    // The first line-end character at or after FROM, or the end.
    const char* FindLineEnd(const char* from) const;
    // Reads the next word into a 256-byte buffer for the number and bool readers.
    bool ReadShortWord(char (&word)[256]);

    const char* m_start;
    uint32_t m_length;
    const char* m_end;
    const char* m_cursor;
    char m_lineEndFirst = '\r';
    char m_lineEndSecond = '\n';
    uint32_t m_lineEndLength = 2;
    char m_separatorText[256];
    bool m_isSeparator[256];
    // Separators plus the first line-end character: what ends a word.
    bool m_endsWord[256];
    // The separators other than NUL, each repeated over 16 bytes, and the first line-end
    // character likewise: with at most kMaxQuickSeparators separators, ReadWord finds a short
    // word and the separators before it from one 16-byte load.
    static constexpr uint32_t kMaxQuickSeparators = 6;
    bool m_quickSeparators = false;
    uint32_t m_separatorRowCount = 0;
    alignas(16) char m_separatorRows[kMaxQuickSeparators][16];
    alignas(16) char m_lineEndRow[16];
};
