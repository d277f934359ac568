/*
 * Parses a binary Win32 dialog template into an S_DIALOG_TEMPLATE, turning its UTF-16 texts into
 * UTF-8. A cursor reads the fields strictly in the order they are stored and checks each read
 * against the size, and ReadDialogTemplate stops at the first one that fails. As fields have no
 * fixed offsets after the first text, a field left out or read twice would shift everything behind
 * it.
 */
#include "platform/dialog_template_reader.h"

namespace platform {
namespace {

// Reads forward through bytes it does not own, which must outlive it. The read methods return
// false when the data runs out; the position may have moved by then, so parsing cannot simply go
// on after a failure.
class C_TEMPLATE_CURSOR {
public:
    C_TEMPLATE_CURSOR(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Word(uint16_t* value) {
        if (m_pos + 2 > m_size) {
            return false;
        }
        *value = static_cast<uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        // The value is put together byte by byte, low byte first, so neither the alignment of the
        // data nor the byte order of the machine matters.
        m_pos += 2;
        return true;
    }
    bool Dword(uint32_t* value) {
        uint16_t low = 0;
        uint16_t high = 0;
        if (!Word(&low) || !Word(&high)) {
            return false;
        }
        *value = uint32_t(low) | uint32_t(high) << 16;
        return true;
    }
    bool Short(int* value) {
        uint16_t word = 0;
        if (!Word(&word)) {
            return false;
        }
        *value = static_cast<int16_t>(word);
        return true;
    }
    // A zero-terminated UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
    bool Text(std::string* text) {
        text->clear();
        for (uint16_t unit = 0; Word(&unit);) {
            if (unit == 0) {
                return true;
            }
            uint32_t code = unit;
            if (unit >= 0xD800 && unit < 0xDC00) {
                uint16_t low = 0;
                // The unit after a high surrogate is taken only if it completes the pair;
                // otherwise the position goes back, so that it is read again as a character or as
                // the terminator. D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hex.
                const size_t before = m_pos;
                if (Word(&low) && low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((unit - 0xD800u) << 10) + (low - 0xDC00u);
                } else {
                    m_pos = before;
                    code = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                code = 0xFFFD;
            }
            AppendUtf8(text, code);
        }
        return false;
    }
    // A class or text field: 0xFFFF and a number, or a text.
    bool NumberOrText(int* number, std::string* text) {
        uint16_t first = 0;
        if (!Word(&first)) {
            return false;
        }
        if (first == 0xFFFF) {
            uint16_t value = 0;
            if (!Word(&value)) {
                return false;
            }
            *number = value;
            return true;
        }
        // The word was already the first character of a text, or its terminating zero, so it is
        // given back for Text to read. The number is -1 in that case, which tells the two forms
        // apart.
        m_pos -= 2;
        *number = -1;
        return Text(text);
    }
    // Rounds up to a multiple of 4 counted from the start of the template, so 29 becomes 32. This
    // may pass the end; the next read then fails its size check.
    void AlignDword() { m_pos = (m_pos + 3) & ~size_t(3); }
    // Creation data: its first word counts the bytes of the data with itself.
    bool Skip(size_t bytes) {
        if (m_pos + bytes > m_size) {
            return false;
        }
        m_pos += bytes;
        return true;
    }

private:
    static void AppendUtf8(std::string* text, uint32_t code) {
        if (code < 0x80) {
            *text += static_cast<char>(code);
        } else if (code < 0x800) {
            *text += static_cast<char>(0xC0 | code >> 6);
            *text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *text += static_cast<char>(0xE0 | code >> 12);
            *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *text += static_cast<char>(0xF0 | code >> 18);
            *text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
};

constexpr uint32_t kSetFont = 0x40;

}  // namespace

// The result is reset first, but after a failure it can hold the fields read so far, so callers
// must look at the return value.
bool ReadDialogTemplate(const uint8_t* bytes, size_t size, S_DIALOG_TEMPLATE* out) {
    *out = S_DIALOG_TEMPLATE();
    if (bytes == nullptr) {
        return false;
    }
    C_TEMPLATE_CURSOR in(bytes, size);
    uint16_t count = 0;
    int menu = -1;
    int windowClass = -1;
    std::string menuName;
    std::string className;
    if (!in.Dword(&out->style) || !in.Dword(&out->exStyle) || !in.Word(&count) ||
        !in.Short(&out->x) || !in.Short(&out->y) || !in.Short(&out->width) ||
        !in.Short(&out->height) || !in.NumberOrText(&menu, &menuName) ||
        !in.NumberOrText(&windowClass, &className) || !in.Text(&out->title)) {
        return false;
    }
    // A plain 0 word is an empty name: no menu, the default class.
    if (!menuName.empty() || menu > 0 || !className.empty() || windowClass > 0) {
        return false;
    }
    // The font fields are present only with this style bit; reading them without it would take the
    // first control's bytes for a font.
    if (out->style & kSetFont) {
        uint16_t points = 0;
        if (!in.Word(&points) || !in.Text(&out->face)) {
            return false;
        }
        out->pointSize = points;
    }
    for (uint16_t i = 0; i < count; ++i) {
        // A new control for each pass: when a field holds a number, NumberOrText leaves the text
        // untouched, and an old one would remain.
        S_TEMPLATE_CONTROL control;
        uint16_t id = 0;
        uint16_t extra = 0;
        int atom = -1;
        // Each control starts on a 4-byte boundary. Aligning before the control, not after it,
        // means that the last one needs no padding behind it.
        in.AlignDword();
        if (!in.Dword(&control.style) || !in.Dword(&control.exStyle) || !in.Short(&control.x) ||
            !in.Short(&control.y) || !in.Short(&control.width) || !in.Short(&control.height) ||
            !in.Word(&id) || !in.NumberOrText(&atom, &control.className) ||
            !in.NumberOrText(&control.resource, &control.text) || !in.Word(&extra) ||
            !in.Skip(extra)) {
            return false;
        }
        control.id = id;
        // A class given by name leaves atom at -1, which is stored as 0; the name itself is in
        // className.
        control.classAtom = atom > 0 ? static_cast<uint16_t>(atom) : 0;
        out->controls.push_back(std::move(control));
    }
    return true;
}

}  // namespace platform
