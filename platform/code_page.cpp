/*
 * Converts UTF-8 text to a Windows code page through iconv, one character per call, on a
 * descriptor that lives only as long as one Utf8ToCodePage call. A code page that iconv cannot
 * open gives an empty string.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>

namespace platform {

const char* GameCodePage(int edition) {
    return edition == 5 ? "CP1251" : "CP1252";
}

std::string Utf8ToCodePage(std::string_view utf8, const char* codePage) {
    std::string out;
    const iconv_t cd = iconv_open(codePage, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return out;
    }
    // One character at a time, so that one the code page lacks is skipped alone.
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        // A character cut off at the end of the text must not be read past it; iconv then reports
        // the short piece as incomplete and it is dropped.
        length = std::min(length, utf8.size() - i);
        std::string one(utf8.substr(i, length));
        char* in = one.data();
        size_t inLeft = one.size();
        char byte[8];
        char* outPtr = byte;
        size_t outLeft = sizeof(byte);
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1)) {
            out.append(byte, size_t(outPtr - byte));
        }
        // Puts the descriptor back into its initial state, so that a failed character cannot
        // affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        i += length;
    }
    iconv_close(cd);
    return out;
}

}  // namespace platform
