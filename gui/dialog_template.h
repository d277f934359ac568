#pragma once
// Dialogs described in code: a description lists controls by type word on a grid of cells, and
// is laid out into the standard in-memory dialog template (the DLGTEMPLATE layout: a header,
// then one DWORD-aligned item per control, all text in UTF-16). The level chooser is built this
// way; platform/dialog_presenter shows such a template.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Control ids with a meaning of their own.
constexpr int kDialogIdOk = 1;
constexpr int kDialogIdCancel = 2;
// Asks for an automatic id: 777 plus a counter that starts at 1.
constexpr int kDialogAutoId = 777;

// "IDOK" is 1, "IDCANCEL" 2, anything else its decimal value (0 when it has none).
int DialogControlId(std::string_view name);

struct S_DIALOG_ITEM {
    std::string type;  // the type word as given
    int id = 0;
    std::string text;   // used when resource is negative
    int resource = -1;  // 0 ... 8192: the text is this resource number
    // Below 100: cells; 100 ... 8191: dialog units plus 100.
    int column = 0;
    int row = 0;
    int width = 1;
    int height = 1;
    uint32_t style = 0;    // the type's own, the extra style and child | visible
    uint32_t exStyle = 0;  // the type's own and the extra extended style
    intptr_t values[2] = {0, 0};
};

class C_DIALOG_DESCRIPTION {
public:
    void SetTitle(std::string title) { m_title = std::move(title); }

    struct S_ADD {
        int width = 1;
        int height = 1;
        uint32_t style = 0;
        uint32_t exStyle = 0;
        // The row advances and the column returns to the row start instead of the column
        // advancing by the width.
        bool lastInRow = false;
        intptr_t values[2] = {0, 0};
    };
    // Adds an item at the insertion point. False, with nothing added, for a type word outside
    // the table (compared without regard to case) or a resource number above 8192.
    bool Add(std::string_view type, int id, std::string_view text, const S_ADD& how);
    bool AddResource(std::string_view type, int id, int resource, const S_ADD& how);
    void NextRow(int rows = 1);
    void SkipColumns(int columns = 1) { m_column += columns; }

    // The template bytes.
    std::vector<uint8_t> Build() const;

    const std::vector<S_DIALOG_ITEM>& Items() const { return m_items; }
    int UsedColumns() const { return m_usedColumns; }
    int UsedRows() const { return m_usedRows; }

    std::string m_title;
    uint32_t m_style = 0x80C80880;  // pop-up, caption, system menu, modal frame, centred
    uint32_t m_exStyle = 0;
    int m_cellWidth = 50;
    int m_cellHeight = 14;
    int m_marginX = 7;
    int m_marginY = 7;
    int m_spacingX = 5;
    int m_spacingY = 3;

private:
    bool AddItem(std::string_view type, int id, std::string text, int resource, const S_ADD& how);

    int m_column = 0;
    int m_row = 0;
    int m_rowStart = 0;
    int m_usedColumns = 0;
    int m_usedRows = 0;
    int m_autoIds = 0;
    std::vector<S_DIALOG_ITEM> m_items;
};
