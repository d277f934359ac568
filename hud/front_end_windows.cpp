/*
 * Turns the front end's plain window descriptions into toolkit windows under the root window, and
 * rebuilds one only when its description differs from the one last shown. Each description is
 * reduced to a signature string: if it matches the stored one, the window on screen is left alone;
 * otherwise that window is deleted and made again with its items. The selection bar is kept apart
 * from this: one coloured quad, made on first use, then only moved, given another parent or
 * hidden.
 */
#include "hud/front_end_windows.h"

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/scene/gro3d.h"
#include "gui/decorator.h"
#include "gui/widgets.h"
#include "gui/window.h"

namespace {

// What tells one picture of a window from another.
std::string Signature(const C_FRONT_WINDOW& window) {
    // The id and upperCase of an item are left out, so a change to those alone does not rebuild an
    // open window. The result is never empty, which leaves the empty string free to mean no
    // window.
    std::string s = window.name;
    const auto add = [&s](int32_t value) {
        s += ',';
        s += std::to_string(value);
    };
    for (const int32_t value :
         {window.rect.x1, window.rect.y1, window.rect.x2, window.rect.y2, window.focus,
          window.disabled ? 1 : 0, static_cast<int32_t>(window.serial)}) {
        add(value);
    }
    for (const C_FRONT_ITEM& item : window.items) {
        add(static_cast<int32_t>(item.kind));
        // The length ahead of the text marks where it ends, so digits and commas inside a text
        // cannot pass for fields: a label reading OK adds ",0,2OK".
        add(static_cast<int32_t>(item.text.size()));
        s += item.text;
        for (const int32_t value : {item.rect.x1, item.rect.y1, item.rect.x2, item.rect.y2,
                                    item.centred ? 1 : 0, item.active ? 1 : 0}) {
            add(value);
        }
    }
    return s;
}

float F(int32_t value) {
    return static_cast<float>(value);
}

// The front end's edits: letters typed into a capitals-only edit become capitals whatever the
// font.
class C_FRONT_EDIT final : public C_EDIT {
public:
    C_FRONT_EDIT(C_WINDOW* owner, const C_FRONT_ITEM& item, C_BITMAP_FONT* font, int32_t index)
        : C_EDIT(owner, item.text, F(item.rect.x1), F(item.rect.y1), F(item.rect.x2),
                 F(item.rect.y2), font, 0, index),
          m_upperCase(item.upperCase) {}

    void OnChar(uint8_t character) override {
        // Only the bytes a to z change, and other letters pass as typed: 'e' (101) becomes 101 -
        // 97 + 65 = 69, 'E'.
        if (m_upperCase && character >= 'a' && character <= 'z') {
            character = static_cast<uint8_t>(character - 'a' + 'A');
        }
        C_EDIT::OnChar(character);
    }

private:
    bool m_upperCase;
};

}  // namespace

const C_FRONT_ITEM* C_FRONT_WINDOW::Item(std::string_view id) const {
    // The first match wins when several items share an id. The pointer lasts only until items is
    // changed.
    for (const C_FRONT_ITEM& item : items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

C_FRONT_END_WINDOWS::C_FRONT_END_WINDOWS(C_ROOT_WINDOW& root, C_BITMAP_FONT* font,
                                         C_WINDOW_DECORATOR* panel)
    : m_root(root), m_font(font), m_panel(panel) {}

C_FRONT_END_WINDOWS::~C_FRONT_END_WINDOWS() {
    Clear();
}

void C_FRONT_END_WINDOWS::Clear() {
    delete m_popup.window;
    delete m_menu.window;
    // The signature must go with the pointer: if it stayed, the next Show of the same description
    // would return early with nothing on screen.
    m_popup = {};
    m_menu = {};
    m_bar.reset();
}

bool C_FRONT_END_WINDOWS::Show(const C_FRONT_WINDOW* menu, const C_FRONT_WINDOW* popup) {
    // Both calls run before their results are joined; a direct || would skip the pop-up whenever
    // the menu had changed.
    const bool menuChanged = Show(m_menu, menu);
    const bool popupChanged = Show(m_popup, popup);
    return menuChanged || popupChanged;
}

void C_FRONT_END_WINDOWS::ShowBar(const C_FRONT_BAR& bar, C_NODE& parent) {
    if (!m_bar) {
        m_bar = std::make_unique<C_GRO3D>();
        m_bar->SetName("Selection bar");
        C_QUAD_MESH* quad = C_QUAD_MESH::New();
        quad->SetSize(C_FRONT_BAR::kWidth, C_FRONT_BAR::kHeight);
        quad->SetColor(C_FRONT_BAR::kColour);
        m_bar->SetMesh(quad);
        m_bar->AddOwnedResource(new C_MESH_HOLDER(quad));
    }
    if (m_bar->Parent() != &parent) {
        m_bar->Attach(&parent);
    }
    m_bar->LocalMatrix().SetTranslation({F(bar.x), F(bar.y), 0.0f});
    m_bar->SetHidden(!bar.shown);
}

bool C_FRONT_END_WINDOWS::Show(C_PART& part, const C_FRONT_WINDOW* window) {
    std::string signature = window != nullptr ? Signature(*window) : std::string();
    // A null window gives the empty signature, which is also that of a fresh part, so closing what
    // is not open counts as no change.
    if (signature == part.signature) {
        return false;
    }
    part.signature = std::move(signature);
    delete part.window;
    part.window = nullptr;
    if (window == nullptr) {
        return true;
    }
    C_BITMAP_FONT* font = m_font;
    const C_BORDER_RECT& r = window->rect;
    // The panel is set only while the frame is constructed and cleared before the items are made.
    SetDecorators(m_panel);
    part.window =
        new C_TOP_WINDOW(&m_root, window->name, F(r.x1), F(r.y1), F(r.x2), F(r.y2), font, 0, 0);
    SetDecorators(nullptr);
    C_WINDOW* focused = nullptr;
    for (size_t i = 0; i < window->items.size(); ++i) {
        const C_FRONT_ITEM& item = window->items[i];
        const C_BORDER_RECT& at = item.rect;
        C_WINDOW* made = nullptr;
        switch (item.kind) {
            case C_FRONT_ITEM::E_KIND::kLabel:
                // The text is centred in the window by its own width.
                // No item of its own: a click on it is nobody's, and the focus passes it by.
                made = new C_LABEL(part.window, item.text, item.centred ? 0.0f : F(at.x1), F(at.y1),
                                   font, item.centred ? uint32_t{kStyleCentre} : 0u, -1);
                made->SetFocusable(false);
                break;
            case C_FRONT_ITEM::E_KIND::kButton:
                // The item's index goes in as the button's number, as it does for edits, so the
                // order of items decides the numbers.
                made = new C_TEXT_BUTTON(part.window, item.text, F(at.x1), F(at.y1), F(at.x2),
                                         F(at.y2), font, 0, static_cast<int32_t>(i));
                break;
            case C_FRONT_ITEM::E_KIND::kEdit:
                made = new C_FRONT_EDIT(part.window, item, font, static_cast<int32_t>(i));
                break;
        }
        if (static_cast<int32_t>(i) == window->focus) {
            focused = made;
        }
    }
    // A focus of -1 or past the end matches no item and leaves this null, so the index used below
    // is in range.
    if (focused != nullptr) {
        part.window->SetFocus(focused);
        if (C_EDIT* edit = focused->AsEdit(); edit != nullptr) {
            edit->SetActive(window->items[static_cast<size_t>(window->focus)].active);
        }
    }
    part.window->SetDisabled(window->disabled);
    return true;
}
