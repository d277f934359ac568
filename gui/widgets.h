#pragma once
// The window kinds that fill dialogs and panels: labels, text buttons, pictures and one-line
// edit fields. Each is a C_WINDOW (gui/window.h) whose constructor has the current skin build
// its visuals and whose destructor has it remove them. All take the owner first and are owned
// by it; create them with new under a C_TOP_WINDOW:
//     new C_LABEL(box, "Nom :", 32, 40, &font, 0, 0);
//     auto* ok = new C_TEXT_BUTTON(box, "OK", 160, 96, 288, 128, &font, 0, kOk);
//     auto* name = new C_EDIT(box, "", 32, 64, 352, 96, &font, 0, 0);
//     box->SetFocus(name);
// A click on a button reaches the dispatcher's OnClick hook with the button (its UserValue
// tells which); Enter over an active edit does too, with the edit.

#include <cstdint>
#include <string_view>

#include "gui/text_buffer.h"
#include "gui/window.h"

class C_TEXTURE;

// A line of text at (X, Y) in the owner's font; its screen rectangle is the text's box.
class C_LABEL : public C_WINDOW {
public:
    C_LABEL(C_WINDOW* owner, std::string_view text, float x, float y, C_BITMAP_FONT* font,
            uint32_t style, int32_t userValue);
    ~C_LABEL() override;

    // Replaces the text (at most 255 bytes) and draws it again.
    void SetText(std::string_view text);
};

// A button with a centred caption (a label, transparent to the pointer); pressed it shifts its
// visuals two pixels right and down, or swaps images for the image styles.
class C_TEXT_BUTTON : public C_WINDOW {
public:
    C_TEXT_BUTTON(C_WINDOW* owner, std::string_view caption, float left, float top, float right,
                  float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue);
    ~C_TEXT_BUTTON() override;

    void Press() override;
    void Release() override;
    void Hover() override;
    void OnChildGone(C_WINDOW* child) override;

    // The caption label (owned by the button), or null for an empty caption.
    C_LABEL* Caption() const { return m_caption; }
    void SetCaption(C_LABEL* caption) { m_caption = caption; }
    // The state an image check shows when released (the image styles 0x050).
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }

private:
    C_LABEL* m_caption = nullptr;
    bool m_checked = false;
};

// A texture shown at its own size at (X, Y); it takes one reference on the texture. Pressing
// behaves as for a button.
class C_PICTURE_WINDOW : public C_WINDOW {
public:
    C_PICTURE_WINDOW(C_TEXTURE* texture, C_WINDOW* owner, float x, float y, uint32_t style,
                     int32_t userValue);
    ~C_PICTURE_WINDOW() override;

    void Press() override;
    void Release() override;
    void Hover() override;

    C_TEXTURE* Texture() const { return m_texture.Get(); }

private:
    TM_REF<C_TEXTURE> m_texture;
};

// A one-line edit field. It becomes active when activated (a click, or Enter or Space while it
// has the focus) and inactive when it loses the focus; only an active edit takes characters and
// editing keys. Text that would not fit the field (width - 4) is refused.
class C_EDIT : public C_WINDOW {
public:
    // The window text of every edit.
    static constexpr const char* kWindowText = "edit";

    C_EDIT(C_WINDOW* owner, std::string_view initialText, float left, float top, float right,
           float bottom, C_BITMAP_FONT* font, uint32_t style, int32_t userValue);
    ~C_EDIT() override;

    C_EDIT* AsEdit() override { return this; }
    void Activate() override { SetActive(true); }
    void OnFocusLost() override { SetActive(false); }
    void OnChar(uint8_t character) override;
    bool OnKeyDown(int key) override;
    bool OnKeyUp(int key) override;
    void OnChildGone(C_WINDOW* child) override;

    bool IsActive() const { return m_active; }
    // Each change tells the skin (EditActivated), which shows or hides the caret.
    void SetActive(bool active);
    // The font has capitals but no small letters: typed a-z become A-Z.
    bool IsUpperCaseOnly() const { return m_upperCaseOnly; }
    std::string_view EditText() const { return m_buffer.Text(); }
    C_TEXT_BUFFER& Buffer() { return m_buffer; }
    const C_TEXT_BUFFER& Buffer() const { return m_buffer; }

    // The visuals the skin made: the text label and the caret node (both owned by the edit).
    C_LABEL* TextLabel() const { return m_label; }
    C_GRO3D* CaretNode() const { return m_caret; }
    void SetVisuals(C_LABEL* label, C_GRO3D* caret) {
        m_label = label;
        m_caret = caret;
    }

private:
    // After a deletion: show it, or refuse when nothing changed.
    void AfterDelete(bool changed);

    C_TEXT_BUFFER m_buffer;
    C_LABEL* m_label = nullptr;
    C_GRO3D* m_caret = nullptr;
    bool m_active = false;
    bool m_upperCaseOnly = false;
};
