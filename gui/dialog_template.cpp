/*
 * Turns a list of controls placed on a grid of cells into the binary dialog template that Windows
 * defines. AddItem gives each item the current cell, merges its styles and moves the cell on,
 * while tracking how many columns and rows are used. Build converts cells to dialog units and
 * writes the header, title and font, then each item on a 4-byte boundary. The order of the fields
 * is fixed by the format.
 */
#include "gui/dialog_template.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>

#include "io/byte_cursor.h"

namespace {

constexpr uint32_t kChildVisible = 0x50000000;
constexpr uint32_t kSetFont = 0x40;
constexpr uint32_t kControlParent = 0x10000;
// Positions and sizes below this count cells; from here on they are dialog units offset by 100, so
// 150 means 50. Values are capped at kAbsoluteEnd, which makes 8091 the largest.
constexpr int kAbsolute = 100;
constexpr int kAbsoluteEnd = 8191;
constexpr int kMaxResource = 8192;
// The up-down control beside an "editspinint" edit: as wide as a vertical scroll bar.
constexpr int kScrollBarWidth = 10;
constexpr uint32_t kUpDownStyle = 0x16;  // buddy integer, align right, auto buddy

// Numbers of the predefined window classes, which an item can carry in place of a class name.
enum E_CLASS : uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83 };

struct S_TYPE {
    const char* word;
    uint16_t atom;          // 0: the class goes by name
    const char* className;  // for the common controls
    uint32_t style;
    uint32_t exStyle;
};

constexpr S_TYPE kTypes[] = {
    {"button", kButton, nullptr, 0x10000, 0},
    {"static", kStatic, nullptr, 0, 0},
    {"edit", kEdit, nullptr, 0x810080, 0x200},
    {"editlimited", kEdit, nullptr, 0x810000, 0x200},
    {"listbox", kListBox, nullptr, 0xA10001, 0},
    {"list", kListBox, nullptr, 0xA10001, 0},
    {"check", kButton, nullptr, 0x10003, 0},
    {"radio", kButton, nullptr, 0x10009, 0},
    {"progress", 0, "msctls_progress32", 0x1, 0},
    {"richedit", 0, "Richedit", 0xB000C4, 0x200},
    {"listview", 0, "SysListView32", 0x1, 0x200},
    {"groupbox", kButton, nullptr, 0x7, 0},
    {"editspinint", kEdit, nullptr, 0x812080, 0x200},
    {"spin", 0, "msctls_updown32", 0x10, 0},
    {"tabcontrol", 0, "SysTabControl32", 0, 0},
    {"sliderh", 0, "msctls_trackbar32", 0x10000, 0},
    {"sliderv", 0, "msctls_trackbar32", 0x10002, 0},
    {"checkbutton", kButton, nullptr, 0x11003, 0},
    {"radiobutton", kButton, nullptr, 0x11009, 0},
    {"tree", 0, "SysTreeView32", 0x10000, 0x200},
};

const S_TYPE* TypeOf(std::string_view word) {
    for (const S_TYPE& type : kTypes) {
        // The lengths must agree first, or "list" would also match as the beginning of a longer
        // word; the view need not end in a zero either.
        if (word.size() == std::char_traits<char>::length(type.word) &&
            ::strncasecmp(word.data(), type.word, word.size()) == 0) {
            return &type;
        }
    }
    return nullptr;
}

bool InCells(int value) {
    return value < kAbsolute;
}

class C_TEMPLATE_WRITER {
public:
    void Word(uint32_t value) { AppendLe16(&m_bytes, static_cast<uint16_t>(value)); }
    void Dword(uint32_t value) { AppendLe32(&m_bytes, value); }
    // The text as UTF-16 with its terminating zero. The description's texts are in the game's
    // single-byte code page, whose letters keep their numbers.
    void Text(std::string_view text) {
        for (const char c : text) {
            // Without the unsigned cast a letter such as 0xE4 could be widened with its sign and
            // come out as 0xFFE4.
            Word(static_cast<unsigned char>(c));
        }
        Word(0);
    }
    void AlignDword() {
        // Padding counts from the start of the template, which is also the start of this buffer:
        // 70 bytes grow to 72.
        while (m_bytes.size() % 4 != 0) {
            m_bytes.push_back(0);
        }
    }
    void Item(uint32_t style, uint32_t exStyle, int x, int y, int width, int height, int id,
              const S_TYPE& type, const S_DIALOG_ITEM& item, bool withText) {
        AlignDword();
        Dword(style);
        Dword(exStyle);
        // Each value is cut to 16 bits, the id included.
        for (const int value : {x, y, width, height, id}) {
            Word(static_cast<uint16_t>(value));
        }
        if (type.atom != 0) {
            // 0xFFFF announces that a number follows instead of a string; the same marker serves
            // for the resource below.
            Word(0xFFFF);
            Word(type.atom);
        } else {
            Text(type.className);
        }
        // A resource of -1 means the item has a text. Without withText an empty title is written
        // whatever the item holds.
        if (withText && item.resource >= 0) {
            Word(0xFFFF);
            Word(static_cast<uint16_t>(item.resource));
        } else {
            Text(withText ? std::string_view(item.text) : std::string_view());
        }
        Word(0);  // no creation data
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace

int DialogControlId(std::string_view name) {
    if (name == "IDOK") {
        return kDialogIdOk;
    }
    if (name == "IDCANCEL") {
        return kDialogIdCancel;
    }
    // Other names are taken as decimal numbers, and one without leading digits gives 0. The copy
    // supplies the terminating zero atoi needs.
    return std::atoi(std::string(name).c_str());
}

bool C_DIALOG_DESCRIPTION::Add(std::string_view type, int id, std::string_view text,
                               const S_ADD& how) {
    return AddItem(type, id, std::string(text), -1, how);
}

bool C_DIALOG_DESCRIPTION::AddResource(std::string_view type, int id, int resource,
                                       const S_ADD& how) {
    // A negative number is refused because AddItem uses -1 to mark an item with text.
    return resource >= 0 && resource <= kMaxResource && AddItem(type, id, {}, resource, how);
}

bool C_DIALOG_DESCRIPTION::AddItem(std::string_view type, int id, std::string text, int resource,
                                   const S_ADD& how) {
    const S_TYPE* kind = TypeOf(type);
    if (kind == nullptr) {
        return false;
    }
    S_DIALOG_ITEM item;
    item.type = type;
    // The counter is raised first, so the first automatic id is kDialogAutoId + 1 and each later
    // one is one higher.
    item.id = id == kDialogAutoId ? kDialogAutoId + ++m_autoIds : id;
    item.text = std::move(text);
    item.resource = resource;
    item.column = m_column;
    item.row = m_row;
    item.width = how.width;
    item.height = how.height;
    // Styles are only combined, so a caller can add bits to the type's defaults but not remove
    // them.
    item.style = kind->style | how.style | kChildVisible;
    // A static showing a resource number shows that bitmap.
    if (kind->atom == kStatic && resource >= 0) {
        item.style |= 0x80E;
    }
    item.exStyle = kind->exStyle | how.exStyle;
    item.values[0] = how.values[0];
    item.values[1] = how.values[1];
    // Only items measured in cells enlarge the dialog: column 2 with width 3 makes 5 used columns.
    // Absolute ones leave its size alone.
    if (InCells(item.column) && InCells(item.width)) {
        m_usedColumns = std::max(m_usedColumns, item.column + item.width);
    }
    if (InCells(item.row) && InCells(item.height)) {
        m_usedRows = std::max(m_usedRows, item.row + item.height);
    }
    m_items.push_back(std::move(item));
    if (how.lastInRow) {
        NextRow(1);
    } else {
        // An item of absolute width still takes up one column.
        m_column += InCells(how.width) ? how.width : 1;
    }
    return true;
}

void C_DIALOG_DESCRIPTION::NextRow(int rows) {
    m_row += rows;
    m_column = m_rowStart;
}

std::vector<uint8_t> C_DIALOG_DESCRIPTION::Build() const {
    // Cells, the gaps between them and both margins: 3 cells of 50 with spacing 4 and margin 7
    // give 150 + 8 + 14 = 172.
    const auto extent = [](int cells, int cell, int spacing, int margin) {
        return cells * cell + (cells - 1) * spacing + 2 * margin;
    };
    // With the same numbers column 2 starts at 7 + 2 * 54 = 115.
    const auto place = [](int value, int cell, int spacing, int margin) {
        return InCells(value) ? margin + value * (cell + spacing)
                              : std::min(value, kAbsoluteEnd) - kAbsolute;
    };
    // A size takes in the gaps it spans, so 3 cells are 150 + 8 = 158 wide.
    const auto size = [](int value, int cell, int spacing) {
        return InCells(value) ? value * cell + (value - 1) * spacing
                              : std::min(value, kAbsoluteEnd) - kAbsolute;
    };
    // The header must state the number of items written, and each "editspinint" writes two.
    size_t count = m_items.size();
    for (const S_DIALOG_ITEM& item : m_items) {
        count += ::strcasecmp(item.type.c_str(), "editspinint") == 0 ? 1 : 0;
    }

    C_TEMPLATE_WRITER out;
    out.Dword(m_style | kSetFont);
    out.Dword(m_exStyle | kControlParent);
    out.Word(static_cast<uint16_t>(count));
    out.Word(0);
    out.Word(0);
    out.Word(static_cast<uint16_t>(extent(m_usedColumns, m_cellWidth, m_spacingX, m_marginX)));
    out.Word(static_cast<uint16_t>(extent(m_usedRows, m_cellHeight, m_spacingY, m_marginY)));
    out.Word(0);  // no menu
    out.Word(0);  // the default class
    out.Text(m_title);
    // The point size and face name are present because kSetFont is set in the style; the two must
    // go together, or a reader would misplace the items that follow.
    out.Word(8);
    out.Text("MS Sans Serif");
    for (const S_DIALOG_ITEM& item : m_items) {
        // AddItem refuses unknown types, so the lookup finds an entry.
        const S_TYPE& type = *TypeOf(item.type);
        const int x = place(item.column, m_cellWidth, m_spacingX, m_marginX);
        const int y = place(item.row, m_cellHeight, m_spacingY, m_marginY);
        const int width = size(item.width, m_cellWidth, m_spacingX);
        const int height = size(item.height, m_cellHeight, m_spacingY);
        out.Item(item.style, item.exStyle, x, y, width, height, item.id, type, item, true);
        if (::strcasecmp(item.type.c_str(), "editspinint") == 0) {
            static constexpr S_TYPE kUpDown = {"spin", 0, "msctls_updown32", 0, 0};
            // Must directly follow its edit, since an auto buddy control attaches to the window
            // before it. It covers the edit's right end: x 20 and width 60 put it at 70. Its id is
            // the edit's plus one, so that id should be left free.
            out.Item(kUpDownStyle | kChildVisible, 0, x + width - kScrollBarWidth, y,
                     kScrollBarWidth, height, item.id + 1, kUpDown, item, false);
        }
    }
    return out.Take();
}
