#pragma once
// Reading an in-memory dialog template (the DLGTEMPLATE layout: header, then DWORD-aligned
// items; texts in UTF-16) back into its parts, so that a presenter of our own can show it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The predefined window classes, by their numbers in a template.
enum E_DIALOG_CLASS : uint16_t {
    kDialogButton = 0x80,
    kDialogEdit = 0x81,
    kDialogStatic = 0x82,
    kDialogListBox = 0x83,
};

struct S_TEMPLATE_CONTROL {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    int id = 0;
    uint16_t classAtom = 0;  // 0: the class goes by className
    std::string className;   // UTF-8
    std::string text;        // UTF-8
    int resource = -1;       // the text is this resource number instead
};

struct S_DIALOG_TEMPLATE {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string title;  // UTF-8
    int pointSize = 0;  // with the set-font style only
    std::string face;
    std::vector<S_TEMPLATE_CONTROL> controls;
};

// False when BYTES end before the template does or it names a menu or a class (which a
// presenter of ours cannot show); *OUT is then unspecified.
bool ReadDialogTemplate(const uint8_t* bytes, size_t size, S_DIALOG_TEMPLATE* out);

}  // namespace platform
