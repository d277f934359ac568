/*
 * Edits a string at a caret that each operation keeps within 0 .. length, so insertions and
 * erasures can index with it unchecked. Snapshot keeps text and caret together, and Restore puts
 * both back; the capacity is not part of it and only grows.
 */
#include "gui/text_buffer.h"

// The terminator is added before rounding: 62 bytes give 64, but 63 bytes give (64 | 63) + 1 =
// 128.
void C_TEXT_BUFFER::Reserve(size_t needed) {
    if (needed + 1 > static_cast<size_t>(m_capacity)) {
        // The zero terminator counts, as it does in the game's buffer.
        m_capacity = static_cast<int32_t>(((needed + 1) | 63) + 1);
        m_text.reserve(static_cast<size_t>(m_capacity));
    }
}

bool C_TEXT_BUFFER::SetText(std::string_view text) {
    Reserve(text.size());
    // Compared before the assignment; the same text still counts as a change when the caret was
    // not at its end.
    const bool changed = m_text != text || m_caret != static_cast<int32_t>(text.size());
    m_text.assign(text);
    m_caret = Length();
    return changed;
}

void C_TEXT_BUFFER::Snapshot() {
    m_snapshot = m_text;
    m_snapshotCaret = m_caret;
}

bool C_TEXT_BUFFER::Restore() {
    const bool changed = m_text != m_snapshot || m_caret != m_snapshotCaret;
    m_text = m_snapshot;
    m_caret = m_snapshotCaret;
    return changed;
}

bool C_TEXT_BUFFER::Insert(char c) {
    Reserve(m_text.size() + 1);
    m_text.insert(m_text.begin() + m_caret, c);
    ++m_caret;
    return true;
}

bool C_TEXT_BUFFER::DeleteAtCaret() {
    if (m_caret >= Length()) {
        return false;
    }
    m_text.erase(static_cast<size_t>(m_caret), 1);
    return true;
}

bool C_TEXT_BUFFER::DeleteBeforeCaret() {
    if (m_caret <= 0) {
        return false;
    }
    // Moving first makes the caret the index of the doomed byte: "ABC" with caret 2 becomes "AC"
    // with caret 1.
    --m_caret;
    m_text.erase(static_cast<size_t>(m_caret), 1);
    return true;
}

bool C_TEXT_BUFFER::CaretLeft() {
    if (m_caret <= 0) {
        return false;
    }
    --m_caret;
    return true;
}

bool C_TEXT_BUFFER::CaretRight() {
    if (m_caret >= Length()) {
        return false;
    }
    ++m_caret;
    return true;
}

bool C_TEXT_BUFFER::CaretHome() {
    if (m_caret == 0) {
        return false;
    }
    m_caret = 0;
    return true;
}

bool C_TEXT_BUFFER::CaretEnd() {
    if (m_caret == Length()) {
        return false;
    }
    m_caret = Length();
    return true;
}
