/*
 * Turns a named file, or bytes already in memory, into a picture. PictureFromFile loads the bytes
 * and passes them to PictureFromMemory, which picks a reader from one letter of the name, or from
 * the data's signature when that letter is not B or T. The reader's result, null included, goes
 * back to the caller.
 */
#include "engine/pictures/picture_loader.h"

#include "engine/pictures/bmp_reader.h"
#include "engine/pictures/image_codecs.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/tga_reader.h"
#include "io/file_stream.h"
#include "io/warnings.h"

namespace {

// The letter after the last '.', or 0 when there is none.
char ExtensionLetter(std::string_view name) {
    const size_t dot = name.rfind('.');
    // A name ending in its dot, such as "icon.", counts as having no extension.
    if (dot == std::string_view::npos || dot + 1 >= name.size()) {
        return 0;
    }
    return name[dot + 1];
}

}  // namespace

std::unique_ptr<C_PICTURE> PictureFromMemory(std::string_view name, const uint8_t* data,
                                             size_t size, bool keepPngAlpha) {
    std::unique_ptr<C_PICTURE> picture;
    switch (ExtensionLetter(name)) {
        case 0:
            WarnAtLine(name, 0, "not a picture: its name has no extension to choose a reader by");
            return nullptr;
        case 'B':
        case 'b':
            picture = ReadBmpPicture(data, size, name);
            break;
        case 'T':
        case 't':
            picture = ReadTgaPicture(data, size, name);
            break;
        // A PNG named "a.jpg" therefore still decodes as a PNG.
        default:
            // Any other name is decoded by what the bytes are, whatever it is called.
            if (IsJpegData(data, size)) {
                picture = DecodeJpegPicture(data, size, name);
            } else if (IsPngData(data, size)) {
                picture = DecodePngPicture(data, size, keepPngAlpha, name);
            } else if (size == 0) {
                WarnAtLine(name, 0, "empty file; expected a JPEG or PNG picture");
            } else {
                WarnAtLine(name, 0,
                           "not a JPEG or PNG picture: it begins with neither FF D8 FF nor the "
                           "PNG signature");
            }
            break;
    }
    if (picture) {
        picture->SetFileName(name);
    }
    return picture;
}

std::unique_ptr<C_PICTURE> PictureFromFile(const char* name) {
    // Tested before loading, so a name that no reader would take costs no file read.
    if (!name || ExtensionLetter(name) == 0) {
        return nullptr;
    }
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(name);
    if (!file) {
        return nullptr;
    }
    // The block is freed on return, after decoding has finished with its bytes. PNG alpha is
    // dropped here, as keepPngAlpha stays false.
    return PictureFromMemory(name, file->Data(), file->Size());
}
