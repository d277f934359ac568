#pragma once
// C_TEXT_BUFFER: the text of an edit field with its caret (the insertion point, 0 .. length)
// and a snapshot that a refused keystroke is rolled back to. Every operation answers whether it
// changed anything.

#include <cstdint>
#include <string>
#include <string_view>

class C_TEXT_BUFFER {
public:
    // Sets the text; the caret goes to its end.
    bool SetText(std::string_view text);
    std::string_view Text() const { return m_text; }
    int32_t Caret() const { return m_caret; }
    int32_t Length() const { return static_cast<int32_t>(m_text.size()); }
    // Grows in steps of 64 bytes: (needed | 63) + 1.
    int32_t Capacity() const { return m_capacity; }

    void Snapshot();
    bool Restore();

    // Inserts C at the caret, which moves after it.
    bool Insert(char c);
    // Deletes the byte at the caret / before it (the caret moves back).
    bool DeleteAtCaret();
    bool DeleteBeforeCaret();
    bool CaretLeft();
    bool CaretRight();
    bool CaretHome();
    bool CaretEnd();

private:
    void Reserve(size_t needed);

    std::string m_text;
    int32_t m_caret = 0;
    int32_t m_capacity = 0;
    std::string m_snapshot;
    int32_t m_snapshotCaret = 0;
};
