/*
 * Implements the label, button, picture and edit windows, leaving their look to the current skin.
 * Each constructor ends by asking the skin to create the visible parts, and each destructor asks
 * it to remove them, so a skin must be current at both times. The edit keeps its text in a
 * C_TEXT_BUFFER: keys and characters change the buffer first, then the skin is told and may turn a
 * typed character down.
 */
#include "gui/widgets.h"

#include <cstring>

#include "engine/render/texture.h"
#include "gui/bitmap_font.h"
#include "gui/decorator.h"
#include "platform/keys.h"

namespace {

// The pressed or released look of a button or picture, shown when it changes.
void ShowPressedOnce(C_WINDOW& window, bool pressed) {
    // Repeated calls stop here, so the skin shows each look once per change. The flag is set
    // before the skin is called, which therefore already finds the new state.
    if (window.IsPressed() == pressed) {
        return;
    }
    window.SetPressedFlag(pressed);
    if (pressed) {
        CurrentSkin().ShowPressed(window);
    } else {
        CurrentSkin().ShowReleased(window);
    }
}

}  // namespace

// ---- label ------------------------------------------------------------------------------------

C_LABEL::C_LABEL(C_WINDOW* owner, std::string_view text, float x, float y, C_BITMAP_FONT* font,
                 uint32_t style, int32_t userValue)
    : C_WINDOW(owner, text, x, y, x, y, font, style, userValue) {
    CurrentSkin().CreateLabel(*this);
}

C_LABEL::~C_LABEL() {
    // Must happen here, while the label's own members still exist; the base destructor runs
    // afterwards.
    CurrentSkin().DestroyLabel(*this);
}

void C_LABEL::SetText(std::string_view text) {
    C_WINDOW_DECORATOR& skin = CurrentSkin();
    // The order matters: the skin clears the label while it still has the old text, and builds it
    // again only once the new text is set.
    skin.ClearLabel(*this);
    SetWindowText(text);
    skin.CreateLabel(*this);
}

// ---- text button ------------------------------------------------------------------------------

C_TEXT_BUTTON::C_TEXT_BUTTON(C_WINDOW* owner, std::string_view caption, float left, float top,
                             float right, float bottom, C_BITMAP_FONT* font, uint32_t style,
                             int32_t userValue)
    : C_WINDOW(owner, caption, left, top, right, bottom, font, style, userValue) {
    CurrentSkin().CreateButton(*this);
}

C_TEXT_BUTTON::~C_TEXT_BUTTON() {
    CurrentSkin().DestroyButton(*this);
}

void C_TEXT_BUTTON::Press() {
    ShowPressedOnce(*this, true);
}

void C_TEXT_BUTTON::Release() {
    ShowPressedOnce(*this, false);
}

void C_TEXT_BUTTON::Hover() {
    CurrentSkin().ShowHover(*this);
}

void C_TEXT_BUTTON::OnChildGone(C_WINDOW* child) {
    // Forgets the caption when that child goes, so the button is not left with a dangling pointer;
    // the base is told in either case.
    if (child == m_caption) {
        m_caption = nullptr;
    }
    C_WINDOW::OnChildGone(child);
}

// ---- picture ----------------------------------------------------------------------------------

C_PICTURE_WINDOW::C_PICTURE_WINDOW(C_TEXTURE* texture, C_WINDOW* owner, float x, float y,
                                   uint32_t style, int32_t userValue)
    : C_WINDOW(owner, "", x, y, x, y, nullptr, style, userValue), m_texture(texture) {
    // The texture is already stored by the initialiser list, so the skin can read it from the
    // picture during this call.
    CurrentSkin().CreatePicture(*this);
}

C_PICTURE_WINDOW::~C_PICTURE_WINDOW() {
    CurrentSkin().DestroyPicture(*this);
}

void C_PICTURE_WINDOW::Press() {
    ShowPressedOnce(*this, true);
}

void C_PICTURE_WINDOW::Release() {
    ShowPressedOnce(*this, false);
}

void C_PICTURE_WINDOW::Hover() {
    CurrentSkin().ShowHover(*this);
}

// ---- edit -------------------------------------------------------------------------------------

C_EDIT::C_EDIT(C_WINDOW* owner, std::string_view initialText, float left, float top, float right,
               float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue)
    : C_WINDOW(owner, kWindowText, left, top, right, bottom, font, style, userValue) {
    // The text goes to the buffer, not to the window text, with the caret at its end. Buffer and
    // case flag are both set before CreateEdit, so the skin finds a complete edit.
    m_buffer.SetText(initialText);
    // Judged by four glyphs: 'A' and 'Z' present, 'a' and 'z' absent. Without a font it is false
    // and letters keep their case.
    m_upperCaseOnly = font && !font->HasGlyph('a') && !font->HasGlyph('z') && font->HasGlyph('A') &&
                      font->HasGlyph('Z');
    CurrentSkin().CreateEdit(*this);
}

C_EDIT::~C_EDIT() {
    CurrentSkin().DestroyEdit(*this);
}

void C_EDIT::SetActive(bool active) {
    if (m_active == active) {
        return;
    }
    // Set before the skin is told, so EditActivated sees the new state.
    m_active = active;
    CurrentSkin().EditActivated(*this);
}

void C_EDIT::OnChar(uint8_t character) {
    if (!m_active) {
        return;
    }
    C_WINDOW_DECORATOR& skin = CurrentSkin();
    // Folded before the glyph test; otherwise every small letter would be refused with such a
    // font. 'q' (113) becomes 'Q' (81).
    if (m_upperCaseOnly && character >= 'a' && character <= 'z') {
        character = static_cast<uint8_t>(character - 'a' + 'A');
    }
    // The space (32) passes without a glyph. With no font every character above it is refused.
    if (character > 32 && !(Font() && Font()->HasGlyph(character))) {
        skin.EditRefused(*this);
        return;
    }
    // Taken before the insertion, so that Restore can undo both the text and the caret move if the
    // skin turns the new text down.
    m_buffer.Snapshot();
    // Codes below 32 insert nothing but still go through EditTextChanged and PlaceCaret.
    if (character >= 32) {
        m_buffer.Insert(static_cast<char>(character));
    }
    if (skin.EditTextChanged(*this)) {
        skin.PlaceCaret(*this);
    } else {
        m_buffer.Restore();
    }
}

// Shared end of both delete keys. Nothing to delete, such as Backspace at caret 0, counts as
// refused. Unlike in OnChar no snapshot is taken and the answer of EditTextChanged is not used, so
// a deletion stands.
void C_EDIT::AfterDelete(bool changed) {
    C_WINDOW_DECORATOR& skin = CurrentSkin();
    if (!changed) {
        skin.EditRefused(*this);
        return;
    }
    skin.EditTextChanged(*this);
    skin.PlaceCaret(*this);
}

bool C_EDIT::OnKeyDown(int key) {
    if (!m_active) {
        return false;
    }
    C_WINDOW_DECORATOR& skin = CurrentSkin();
    switch (key) {
        case keys::kBackspace:
            AfterDelete(m_buffer.DeleteBeforeCaret());
            return true;
        case keys::kDelete:
            AfterDelete(m_buffer.DeleteAtCaret());
            return true;
        case keys::kHome:
        case keys::kEnd:
        case keys::kLeft:
        case keys::kRight: {
            const bool moved = key == keys::kHome   ? m_buffer.CaretHome()
                               : key == keys::kEnd  ? m_buffer.CaretEnd()
                               : key == keys::kLeft ? m_buffer.CaretLeft()
                                                    : m_buffer.CaretRight();
            // At either end of the text the caret stays put; the key is still answered with true,
            // and EditRefused is not called.
            if (moved) {
                skin.PlaceCaret(*this);
            }
            return true;
        }
        // Answered with true but without effect here; the space itself is inserted by OnChar.
        case keys::kSpace:
        case keys::kUp:
        case keys::kDown:
            return true;
        default:
            return false;
    }
}

void C_EDIT::OnChildGone(C_WINDOW* child) {
    // The same rule as for the button's caption: the pointer must not outlive the child.
    if (child == m_label) {
        m_label = nullptr;
    }
    C_WINDOW::OnChildGone(child);
}

bool C_EDIT::OnKeyUp(int key) {
    if (!m_active) {
        return false;
    }
    // A smaller set than in OnKeyDown: releasing Backspace, Delete, Home or End gives false.
    return key == keys::kSpace || key == keys::kLeft || key == keys::kUp || key == keys::kRight ||
           key == keys::kDown;
}
