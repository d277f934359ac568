/*
 * Keeps a dialog's controls as pixel rectangles with their state, turns input into state changes
 * and procedure calls, and paints the result in software. The constructor lays out the controls
 * from the template and calls nothing back; Start then lets the procedure fill them in. Click and
 * Key change the control hit or focused and report through OnCommand, and the procedure answers by
 * control id through the getters and setters, or finishes with End. The list of controls is not
 * resized after construction, so m_focus and the pointers that Find returns stay valid through
 * those callbacks. Draw only reads this state and paints a whole new picture each time.
 */
#include "platform/dialog_screen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace platform {
namespace {

constexpr uint32_t kFace = 0xFFF0F0F0;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kFrame = 0xFF7A7A7A;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kSelected = 0xFF0078D7;
constexpr uint32_t kButton = 0xFFE1E1E1;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kFontPixels = 12;
constexpr int kRowPixels = 16;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The code points of a UTF-8 text; a broken sequence gives U+FFFD and goes on.
std::vector<uint32_t> CodePoints(std::string_view text) {
    // A sequence is accepted only if it fits in the text and each following byte has the form
    // 10xxxxxx. After a failure only one byte is passed over, so the bytes behind it get their own
    // chance: C3 41 gives U+FFFD and then "A". A stray continuation byte has length 0 and fails at
    // once.
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80    ? 1
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC0 ? 2
                                          : 0;
        uint32_t code = length == 1 ? lead : lead & (0x3F >> length);
        bool good = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            good = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        codes.push_back(good ? code : 0xFFFD);
        i += good ? size_t(length) : 1;
    }
    return codes;
}

// Left and top belong to the area, right and bottom lie just outside it.
struct S_CLIP {
    int left, top, right, bottom;
};

// Draws into a pixel vector owned by the caller, which must already hold width x height entries
// and must outlive the canvas. Coordinates may lie anywhere: Fill and Blend cut them to the
// picture before indexing.
class C_CANVAS {
public:
    C_CANVAS(std::vector<uint32_t>& pixels, int width, int height)
        : m_pixels(pixels), m_width(width), m_height(height) {}
    void Fill(int x, int y, int width, int height, uint32_t colour) {
        // The loops run over the overlap of the rectangle and the picture, so a control partly
        // outside the dialog is cut off, and a zero or negative size paints nothing.
        for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row) {
            for (int column = std::max(x, 0); column < std::min(x + width, m_width); ++column) {
                m_pixels[size_t(row) * size_t(m_width) + size_t(column)] = colour;
            }
        }
    }
    void Frame(int x, int y, int width, int height, uint32_t colour) {
        Fill(x, y, width, 1, colour);
        Fill(x, y + height - 1, width, 1, colour);
        Fill(x, y, 1, height, colour);
        Fill(x + width - 1, y, 1, height, colour);
    }
    // Blends COLOUR over the pixel by COVER (0 ... 255) inside CLIP.
    void Blend(int x, int y, uint32_t colour, int cover, const S_CLIP& clip) {
        // The picture's own bounds are tested along with the clip, because a control's clip
        // rectangle may itself reach outside the picture.
        if (x < std::max(clip.left, 0) || y < std::max(clip.top, 0) ||
            x >= std::min(clip.right, m_width) || y >= std::min(clip.bottom, m_height)) {
            return;
        }
        uint32_t& pixel = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
        uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const int under = int(pixel >> shift) & 0xFF;
            const int over = int(colour >> shift) & 0xFF;
            // Adding 127 before the division rounds to the nearest value. Black over white with
            // cover 128 gives (255 * 127 + 0 + 127) / 255 = 127, and cover 255 gives exactly the
            // new colour. The loop handles the three colour bytes; the top byte stays at FF,
            // opaque.
            out |= uint32_t((under * (255 - cover) + over * cover + 127) / 255) << shift;
        }
        pixel = out;
    }

private:
    std::vector<uint32_t>& m_pixels;
    int m_width;
    int m_height;
};

}  // namespace

// DejaVu Sans through FreeType; without the font file texts are not drawn.
class C_DIALOG_SCREEN::C_FONT {
public:
    // A failure leaves the pointer concerned null instead of throwing. Width then returns 0 and
    // Draw does nothing, so the dialog still works without its texts.
    C_FONT() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, kFontFile, 0, &m_face) != 0 ||
            FT_Set_Pixel_Sizes(m_face, 0, kFontPixels) != 0) {
            m_face = nullptr;
        }
    }
    // The face belongs to the library, so it has to be released first.
    ~C_FONT() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    int Width(std::string_view text) const {
        int width = 0;
        for (const uint32_t code : CodePoints(text)) {
            if (m_face != nullptr && FT_Load_Char(m_face, code, FT_LOAD_DEFAULT) == 0) {
                // FreeType gives advances in 1/64 pixel, so the shift yields whole pixels: 448
                // becomes 7. Draw moves on by the same rounding, which keeps the measured width in
                // step with the text drawn.
                width += int(m_face->glyph->advance.x >> 6);
            }
        }
        return width;
    }
    // Draws TEXT with its line's top at Y.
    void Draw(C_CANVAS& canvas, int x, int y, std::string_view text, uint32_t colour,
              const S_CLIP& clip) const {
        if (m_face == nullptr) {
            return;
        }
        // Glyphs are placed relative to the baseline, which lies the font's ascender below the
        // line's top. bitmap_top counts upwards from there: with the baseline at 20 and bitmap_top
        // 9, the glyph's first row lands on 11.
        const int baseline = y + int(m_face->size->metrics.ascender >> 6);
        for (const uint32_t code : CodePoints(text)) {
            if (FT_Load_Char(m_face, code, FT_LOAD_RENDER) != 0) {
                // A glyph that cannot be loaded takes no space, just as in Width.
                continue;
            }
            const FT_GlyphSlot glyph = m_face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    // FT_LOAD_RENDER gives one byte of coverage per pixel; rows are pitch bytes
                    // apart, which can be more than the bitmap's width.
                    const int cover = bitmap.buffer[row * unsigned(bitmap.pitch) + column];
                    if (cover > 0) {
                        canvas.Blend(x + glyph->bitmap_left + int(column),
                                     baseline - glyph->bitmap_top + int(row), colour, cover, clip);
                    }
                }
            }
            x += int(glyph->advance.x >> 6);
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// A template control with its live state. It has the same index in m_controls as in the template,
// and that order serves for drawing, hit tests, radio groups and Tab. Items, selection and top
// matter only for list boxes; selection is -1 or a valid index into items.
struct C_DIALOG_SCREEN::S_CONTROL {
    S_TEMPLATE_CONTROL source;
    E_DIALOG_CONTROL kind = E_DIALOG_CONTROL::Other;
    int x = 0, y = 0, width = 0, height = 0;  // pixels
    std::string text;
    std::vector<std::string> items;
    int selection = -1;
    int top = 0;  // first list row shown
    bool checked = false;
};

namespace {

E_DIALOG_CONTROL KindOf(const S_TEMPLATE_CONTROL& control) {
    switch (control.classAtom) {
        case kDialogButton:
            // The low four bits of a button's style are a number, not flags, so they are compared
            // as a whole. Values not listed, 0 and the default button's 1 among them, become push
            // buttons.
            switch (control.style & 0xF) {
                case 2:
                case 3:
                case 5:
                case 6:
                    return E_DIALOG_CONTROL::CheckBox;
                case 4:
                case 9:
                    return E_DIALOG_CONTROL::RadioButton;
                case 7:
                    return E_DIALOG_CONTROL::GroupBox;
                default:
                    return E_DIALOG_CONTROL::PushButton;
            }
        case kDialogEdit:
            return E_DIALOG_CONTROL::Edit;
        case kDialogStatic:
            return E_DIALOG_CONTROL::Static;
        case kDialogListBox:
            return E_DIALOG_CONTROL::ListBox;
        default:
            return E_DIALOG_CONTROL::Other;
    }
}

bool IsDefaultButton(uint32_t style) {
    return (style & 0xF) == 1;
}

}  // namespace

C_DIALOG_SCREEN::C_DIALOG_SCREEN(S_DIALOG_TEMPLATE dialog, C_DIALOG_PROCEDURE& procedure)
    : m_dialog(std::move(dialog)), m_procedure(procedure), m_font(std::make_unique<C_FONT>()) {
    for (const S_TEMPLATE_CONTROL& source : m_dialog.controls) {
        S_CONTROL control;
        control.source = source;
        control.kind = KindOf(source);
        // Sizes are converted separately from positions, each with its own rounding: a button of
        // 50 by 14 dialog units becomes 88 by 26 pixels.
        control.x = PixelsX(source.x);
        control.y = PixelsY(source.y);
        control.width = PixelsX(source.width);
        control.height = PixelsY(source.height);
        // A control whose text field holds a resource number has no text of its own to show, so it
        // starts empty.
        control.text = source.resource >= 0 ? std::string() : source.text;
        // The first list box takes the focus, so the arrow keys work before any click. Without a
        // list, m_focus stays -1 until a click or Tab sets it.
        if (m_focus < 0 && control.kind == E_DIALOG_CONTROL::ListBox) {
            m_focus = int(m_controls.size());
        }
        m_controls.push_back(std::move(control));
    }
}

// Defined here, where C_FONT and S_CONTROL are complete; the header only declares them, and the
// unique_ptr and the vector need the full types to destroy them.
C_DIALOG_SCREEN::~C_DIALOG_SCREEN() = default;

int C_DIALOG_SCREEN::Width() const {
    // The upper limit bounds the picture that Draw allocates, whatever size the template claims;
    // the lower one turns a zero or negative size into one pixel.
    return std::clamp(PixelsX(m_dialog.width), 1, kMaxPixels);
}

int C_DIALOG_SCREEN::Height() const {
    return std::clamp(PixelsY(m_dialog.height), 1, kMaxPixels);
}

// Kept apart from the constructor so that OnInit gets a fully built screen. It has to run before
// input is passed on if the procedure fills its controls there.
void C_DIALOG_SCREEN::Start() {
    m_procedure.OnInit(*this);
}

// Returns the first match in template order, so when several controls share an id, only the first
// can be reached by it.
C_DIALOG_SCREEN::S_CONTROL* C_DIALOG_SCREEN::Find(int id) {
    for (S_CONTROL& control : m_controls) {
        if (control.source.id == id) {
            return &control;
        }
    }
    return nullptr;
}

const C_DIALOG_SCREEN::S_CONTROL* C_DIALOG_SCREEN::Find(int id) const {
    // Reuses the search above; the cast is harmless because Find writes nothing and the result is
    // const again.
    return const_cast<C_DIALOG_SCREEN*>(this)->Find(id);
}

// The focus can be on any kind of control after a click, so the kind is tested here, and the
// result is null unless it is a list box.
C_DIALOG_SCREEN::S_CONTROL* C_DIALOG_SCREEN::FocusedList() {
    return m_focus >= 0 && m_controls[size_t(m_focus)].kind == E_DIALOG_CONTROL::ListBox
               ? &m_controls[size_t(m_focus)]
               : nullptr;
}

int C_DIALOG_SCREEN::ListRows(const S_CONTROL& control) const {
    // Two pixels go to the frame, and only rows that fit completely count: a height of 82 gives 80
    // / 16 = 5. Even a very low list counts as one row, so scrolling always has a row to work
    // with.
    return std::max((control.height - 2) / kRowPixels, 1);
}

// The path for selections made by the user. Any index may be passed: it is cut to the first or
// last item, or becomes -1 in an empty list. OnCommand follows only if the selection really
// changes, so clicking the selected row again or pressing Up on the first one is silent.
void C_DIALOG_SCREEN::Select(S_CONTROL& control, int index) {
    const int count = int(control.items.size());
    index = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (index == control.selection) {
        return;
    }
    control.selection = index;
    // Scrolls just far enough to show the selected row. With 5 rows, top 0 and index 7, top
    // becomes 3 and rows 3 to 7 are shown.
    const int rows = ListRows(control);
    if (index >= 0 && index < control.top) {
        control.top = index;
    } else if (index >= control.top + rows) {
        control.top = index - rows + 1;
    }
    // Comes last, so the procedure already sees the new selection and scroll position.
    m_procedure.OnCommand(*this, control.source.id);
}

void C_DIALOG_SCREEN::Click(int x, int y) {
    const int id = ControlAt(x, y);
    S_CONTROL* control = Find(id);
    if (m_ended || control == nullptr || (control->source.style & 0x08000000) != 0) {
        return;  // nothing there, or a disabled control
    }
    // Any enabled control that is hit takes the focus, even a button or a static text. Keys meant
    // for a list or an edit field then do nothing until the focus returns to one.
    m_focus = int(control - m_controls.data());
    switch (control->kind) {
        case E_DIALOG_CONTROL::ListBox:
            // The 1 skips the frame. In a list at y 100 with top 3, a click at y 135 gives 3 + 34
            // / 16 = 5. A click below the last item selects the last one, through the clamp in
            // Select.
            Select(*control, control->top + (y - control->y - 1) / kRowPixels);
            return;
        case E_DIALOG_CONTROL::CheckBox:
            // Only the automatic styles change their own mark. The others just report the click,
            // and the procedure sets the mark with SetChecked if it wants to.
            if ((control->source.style & 0xF) == 3 || (control->source.style & 0xF) == 6) {
                control->checked = !control->checked;
            }
            break;
        case E_DIALOG_CONTROL::RadioButton:
            if ((control->source.style & 0xF) == 9) {
                // The group runs from a control with the group style to the next one.
                size_t first = size_t(m_focus);
                // Walks back to the start of the group, or to the first control if none has the
                // group style. If controls 3 and 6 have it, a click on 5 covers 3 to 5: radio
                // buttons 3 and 4 are cleared and 5 is checked.
                while (first > 0 && (m_controls[first].source.style & 0x00020000) == 0) {
                    --first;
                }
                for (size_t i = first; i < m_controls.size(); ++i) {
                    if (i > first && (m_controls[i].source.style & 0x00020000) != 0) {
                        break;
                    }
                    if (m_controls[i].kind == E_DIALOG_CONTROL::RadioButton) {
                        m_controls[i].checked = &m_controls[i] == control;
                    }
                }
            }
            break;
        case E_DIALOG_CONTROL::PushButton:
            break;
        default:
            return;
    }
    // Check boxes, radio buttons and push buttons get here after their marks have changed, so the
    // procedure reads the new state. Lists have already reported through Select.
    m_procedure.OnCommand(*this, id);
}

void C_DIALOG_SCREEN::Key(E_DIALOG_KEY key) {
    if (m_ended) {
        return;
    }
    S_CONTROL* list = FocusedList();
    switch (key) {
        case E_DIALOG_KEY::Return: {
            // The first push button with the default style wins; id 1 is used only if there is
            // none and some control has that id. With neither, Return does nothing.
            int id = Find(kIdOk) != nullptr ? kIdOk : 0;
            for (const S_CONTROL& control : m_controls) {
                if (control.kind == E_DIALOG_CONTROL::PushButton &&
                    IsDefaultButton(control.source.style)) {
                    id = control.source.id;
                    break;
                }
            }
            if (id != 0) {
                m_procedure.OnCommand(*this, id);
            }
            return;
        }
        case E_DIALOG_KEY::Escape:
            // Sent whether or not the dialog has a control with this id, so a procedure must be
            // ready for it without a Cancel button.
            m_procedure.OnCommand(*this, kIdCancel);
            return;
        case E_DIALOG_KEY::Up:
        case E_DIALOG_KEY::Down:
        case E_DIALOG_KEY::Home:
        case E_DIALOG_KEY::End:
            if (list != nullptr) {
                const int last = int(list->items.size()) - 1;
                const int at = list->selection;
                // Select corrects values that run over the ends. With nothing selected, at is -1,
                // so Down gives 0 and Up gives -2, which also becomes 0. In an empty list all four
                // keys end at -1 and change nothing.
                Select(*list, key == E_DIALOG_KEY::Up     ? at - 1
                              : key == E_DIALOG_KEY::Down ? at + 1
                              : key == E_DIALOG_KEY::Home ? 0
                                                          : last);
            }
            return;
        case E_DIALOG_KEY::Backspace:
            if (m_focus >= 0 && m_controls[size_t(m_focus)].kind == E_DIALOG_CONTROL::Edit) {
                std::string& text = m_controls[size_t(m_focus)].text;
                // Whole UTF-8 characters go.
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
                    text.pop_back();
                }
                // The loop has removed the continuation bytes; this takes the lead byte, or a
                // plain ASCII character. For C3 A9, A9 goes first and C3 here.
                if (!text.empty()) {
                    text.pop_back();
                }
            }
            return;
        case E_DIALOG_KEY::Tab:
            for (size_t step = 1; step <= m_controls.size(); ++step) {
                // Starts just behind the focus and wraps round: from 2 of 4 controls it tries 3,
                // 0, 1 and 2. A focus of -1 starts at 0. Without controls the loop does not run,
                // so there is no division by zero.
                const size_t next = (size_t(m_focus + 1) + step - 1) % m_controls.size();
                const E_DIALOG_CONTROL kind = m_controls[next].kind;
                if (kind == E_DIALOG_CONTROL::ListBox || kind == E_DIALOG_CONTROL::Edit) {
                    m_focus = int(next);
                    return;
                }
            }
            return;
    }
}

// Scrolls the list under the pointer, focused or not. The selection stays as it is, even if it
// moves out of view, and the procedure is not told.
void C_DIALOG_SCREEN::Wheel(int x, int y, int steps) {
    if (S_CONTROL* control = Find(ControlAt(x, y));
        control != nullptr && control->kind == E_DIALOG_CONTROL::ListBox) {
        // The last position that still fills the list: 20 items in 5 rows allow a top of up to 15,
        // and a list that fits entirely stays at 0.
        const int most = std::max(int(control->items.size()) - ListRows(*control), 0);
        control->top = std::clamp(control->top - steps, 0, most);
    }
}

// Appends at the end, as there is no caret position to insert at. The procedure is not told; it
// reads the field with Text when it needs it.
void C_DIALOG_SCREEN::Type(std::string_view text) {
    if (!m_ended && m_focus >= 0 && m_controls[size_t(m_focus)].kind == E_DIALOG_CONTROL::Edit) {
        m_controls[size_t(m_focus)].text += text;
    }
}

// Only asks the procedure; the dialog stays open unless OnClose calls End.
void C_DIALOG_SCREEN::Close() {
    if (!m_ended) {
        m_procedure.OnClose(*this);
    }
}

// Only records the outcome, so it may be called from inside a callback. From then on Click, Key,
// Type and Close do nothing.
void C_DIALOG_SCREEN::End(int result) {
    m_ended = true;
    m_result = result;
}

E_DIALOG_CONTROL C_DIALOG_SCREEN::Kind(int id) const {
    const S_CONTROL* control = Find(id);
    return control == nullptr ? E_DIALOG_CONTROL::None : control->kind;
}

uint32_t C_DIALOG_SCREEN::Style(int id) const {
    const S_CONTROL* control = Find(id);
    return control == nullptr ? 0 : control->source.style;
}

std::string C_DIALOG_SCREEN::Text(int id) const {
    const S_CONTROL* control = Find(id);
    return control == nullptr ? std::string() : control->text;
}

void C_DIALOG_SCREEN::SetText(int id, std::string_view text) {
    if (S_CONTROL* control = Find(id)) {
        control->text = text;
    }
}

void C_DIALOG_SCREEN::AddListItem(int id, std::string_view text) {
    if (S_CONTROL* control = Find(id);
        control != nullptr && control->kind == E_DIALOG_CONTROL::ListBox) {
        control->items.emplace_back(text);
    }
}

int C_DIALOG_SCREEN::ListCount(int id) const {
    const S_CONTROL* control = Find(id);
    return control == nullptr ? 0 : int(control->items.size());
}

int C_DIALOG_SCREEN::ListSelection(int id) const {
    const S_CONTROL* control = Find(id);
    return control == nullptr ? -1 : control->selection;
}

// For the procedure's own use: unlike Select it does not call OnCommand, so it can be called from
// a callback without setting off another. An index out of range clears the selection instead of
// being cut to the nearest item.
void C_DIALOG_SCREEN::SetListSelection(int id, int index) {
    S_CONTROL* control = Find(id);
    if (control == nullptr || control->kind != E_DIALOG_CONTROL::ListBox) {
        return;
    }
    control->selection = index >= 0 && index < int(control->items.size()) ? index : -1;
    // Keeps the first row shown from lying below the selected one; with no selection the list goes
    // back to its start.
    control->top = std::clamp(control->top, 0, std::max(control->selection, 0));
}

bool C_DIALOG_SCREEN::Checked(int id) const {
    const S_CONTROL* control = Find(id);
    return control != nullptr && control->checked;
}

void C_DIALOG_SCREEN::SetChecked(int id, bool checked) {
    if (S_CONTROL* control = Find(id)) {
        control->checked = checked;
    }
}

int C_DIALOG_SCREEN::ControlAt(int x, int y) const {
    // The last control drawn lies on top; group boxes only frame others.
    for (auto control = m_controls.rbegin(); control != m_controls.rend(); ++control) {
        if (control->kind != E_DIALOG_CONTROL::GroupBox && x >= control->x && y >= control->y &&
            x < control->x + control->width && y < control->y + control->height) {
            return control->source.id;
        }
    }
    return 0;
}

// Gives -1 for both coordinates if no control has the id.
void C_DIALOG_SCREEN::CentreOf(int id, int* x, int* y) const {
    const S_CONTROL* control = Find(id);
    *x = control == nullptr ? -1 : control->x + control->width / 2;
    *y = control == nullptr ? -1 : control->y + control->height / 2;
}

void C_DIALOG_SCREEN::Draw(std::vector<uint32_t>& pixels) const {
    // Repaints the whole background, so the caller may pass the same vector again, whatever its
    // size or content. The controls follow in template order, later ones over earlier ones, which
    // is the order ControlAt relies on.
    pixels.assign(size_t(Width()) * size_t(Height()), kFace);
    C_CANVAS canvas(pixels, Width(), Height());
    const int lineTop = (kRowPixels - kFontPixels) / 2 - 1;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const S_CONTROL& c = m_controls[i];
        const S_CLIP clip{c.x, c.y, c.x + c.width, c.y + c.height};
        // Centres a 16-pixel row in the control and adds the text's offset of 1 within the row: in
        // a button 26 pixels high the text starts 5 + 1 = 6 pixels down.
        const int textY = c.y + (c.height - kRowPixels) / 2 + lineTop;
        switch (c.kind) {
            case E_DIALOG_CONTROL::PushButton: {
                canvas.Fill(c.x, c.y, c.width, c.height, kButton);
                // Id 1 is highlighted too, because Return falls back to it when no button has the
                // default style.
                const bool isDefault = IsDefaultButton(c.source.style) || c.source.id == kIdOk;
                canvas.Frame(c.x, c.y, c.width, c.height, isDefault ? kSelected : kFrame);
                const int textX = c.x + (c.width - m_font->Width(c.text)) / 2;
                m_font->Draw(canvas, textX, textY, c.text, kInk, clip);
                break;
            }
            case E_DIALOG_CONTROL::CheckBox:
            case E_DIALOG_CONTROL::RadioButton: {
                const int box = 12;
                const int boxY = c.y + (c.height - box) / 2;
                canvas.Fill(c.x, boxY, box, box, kWhite);
                canvas.Frame(c.x, boxY, box, box, kFrame);
                if (c.checked) {
                    canvas.Fill(c.x + 3, boxY + 3, box - 6, box - 6, kInk);
                }
                m_font->Draw(canvas, c.x + box + 4, textY, c.text, kInk, clip);
                break;
            }
            case E_DIALOG_CONTROL::GroupBox:
                // The top edge runs through the middle of the caption's height. The fill then has
                // to come after the frame, to open a gap in that edge, and before the text, which
                // it would otherwise cover.
                canvas.Frame(c.x, c.y + kFontPixels / 2, c.width, c.height - kFontPixels / 2,
                             kFrame);
                canvas.Fill(c.x + 6, c.y, m_font->Width(c.text) + 4, kFontPixels, kFace);
                m_font->Draw(canvas, c.x + 8, c.y - 2, c.text, kInk, clip);
                break;
            case E_DIALOG_CONTROL::Static:
                m_font->Draw(canvas, c.x, c.y, c.text, kInk, clip);
                break;
            case E_DIALOG_CONTROL::Edit:
                canvas.Fill(c.x, c.y, c.width, c.height, kWhite);
                canvas.Frame(c.x, c.y, c.width, c.height, int(i) == m_focus ? kSelected : kFrame);
                m_font->Draw(canvas, c.x + 3, textY, c.text, kInk, clip);
                break;
            case E_DIALOG_CONTROL::ListBox: {
                canvas.Fill(c.x, c.y, c.width, c.height, kWhite);
                canvas.Frame(c.x, c.y, c.width, c.height, int(i) == m_focus ? kSelected : kFrame);
                const int rows = ListRows(c);
                // Items are clipped inside the frame, so that a long text does not run over the
                // border.
                const S_CLIP inside{c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 1};
                for (int row = 0; row < rows && c.top + row < int(c.items.size()); ++row) {
                    const int index = c.top + row;
                    const int rowY = c.y + 1 + row * kRowPixels;
                    const bool selected = index == c.selection;
                    if (selected) {
                        canvas.Fill(c.x + 1, rowY, c.width - 2, kRowPixels, kSelected);
                    }
                    m_font->Draw(canvas, c.x + 4, rowY + lineTop, c.items[size_t(index)],
                                 selected ? kWhite : kInk, inside);
                }
                // A thumb shows where the rows shown lie among all of them.
                const int count = int(c.items.size());
                if (count > rows) {
                    const int track = c.height - 2;
                    // With a track of 80, 5 rows and 20 items the thumb is 80 * 5 / 20 = 20 high.
                    // At the last top, 15, it lies at 60 * 15 / 15 = 60 and so ends with the
                    // track. The minimum of 8 keeps it visible in very long lists.
                    const int thumb = std::max(track * rows / count, 8);
                    const int at = (track - thumb) * c.top / std::max(count - rows, 1);
                    canvas.Fill(c.x + c.width - 7, c.y + 1, 6, track, kFace);
                    canvas.Fill(c.x + c.width - 6, c.y + 1 + at, 4, thumb, kFrame);
                }
                break;
            }
            case E_DIALOG_CONTROL::Other:
            case E_DIALOG_CONTROL::None:
                canvas.Frame(c.x, c.y, c.width, c.height, kFrame);
                break;
        }
    }
}

}  // namespace platform
