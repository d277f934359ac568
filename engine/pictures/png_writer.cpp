/*
 * Compresses pixels into an in-memory PNG. EncodePicturePng converts a picture to packed RGBA and
 * hands it to EncodePngRgba, which sets up the libpng structs and lets RunPngEncode drive them.
 * libpng passes its output to PngWrite, which appends it to the caller's vector.
 */
#include "engine/pictures/png_writer.h"

#include <csetjmp>

#include <png.h>

#include "engine/pictures/picture.h"

// As in the decoders, libpng's errors leave through longjmp, which crosses only libpng and
// RunPngEncode; the write struct is freed by C_PNG_ENCODE whatever way encoding ended.

namespace {

struct C_PNG_ENCODE {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t>* out = nullptr;

    // Also runs when creating either struct failed, hence the test of info.
    ~C_PNG_ENCODE() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void PngWrite(png_structp png, png_bytep data, png_size_t count) {
    std::vector<uint8_t>* out = static_cast<C_PNG_ENCODE*>(png_get_io_ptr(png))->out;
    out->insert(out->end(), data, data + count);
}

// Nothing is buffered here, but libpng would use its own stdio flush if given null.
void PngFlush(png_structp) {}

[[noreturn]] void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool RunPngEncode(C_PNG_ENCODE* encode, uint32_t width, uint32_t height, const uint8_t* rgba,
                  size_t stride) {
    png_structp png = encode->png;
    // Set before the calls below, since PngError jumps back here; the second return is nonzero and
    // ends the encoding.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, encode, PngWrite, PngFlush);
    png_set_IHDR(png, encode->info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header must be set before this, and the rows must follow it from top to bottom.
    png_write_info(png, encode->info);
    for (uint32_t y = 0; y < height; ++y) {
        png_write_row(png, rgba + y * stride);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool EncodePngRgba(uint32_t width, uint32_t height, const uint8_t* rgba, size_t stride,
                   std::vector<uint8_t>& out) {
    out.clear();
    if (width == 0 || height == 0 || !rgba) {
        return false;
    }
    C_PNG_ENCODE encode;
    encode.out = &out;
    encode.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!encode.png) {
        return false;
    }
    encode.info = png_create_info_struct(encode.png);
    if (!encode.info ||
        !RunPngEncode(&encode, width, height, rgba, stride == 0 ? size_t{width} * 4 : stride)) {
        // A failure midway may already have appended part of the file.
        out.clear();
        return false;
    }
    return true;
}

bool EncodePicturePng(const C_PICTURE& picture, std::vector<uint8_t>& out) {
    const uint32_t width = picture.Width();
    const uint32_t height = picture.Height();
    std::vector<uint8_t> rgba(size_t{width} * height * 4);
    uint8_t* pixel = rgba.data();
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x, pixel += 4) {
            const uint32_t argb = picture.GetArgb(x, y);
            // 0x80112233 becomes the bytes 11 22 33 80 (hex): alpha moves from the top of the
            // number to the last byte.
            pixel[0] = static_cast<uint8_t>(argb >> 16);
            pixel[1] = static_cast<uint8_t>(argb >> 8);
            pixel[2] = static_cast<uint8_t>(argb);
            pixel[3] = static_cast<uint8_t>(argb >> 24);
        }
    }
    // The rows were built without padding, so stride 0 fits.
    return EncodePngRgba(width, height, rgba.data(), 0, out);
}
