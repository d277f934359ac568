#include "engine/pictures/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it names the message codes.
#include <jerror.h>
#include <png.h>

#include "io/warnings.h"

// libjpeg and libpng report errors by calling back into us; we leave their code with longjmp.
// The jumps only cross frames of the libraries and of the Run* functions below, which hold no
// object with a destructor: everything that must be freed lives in the C_*_DECODE objects of
// the callers, which release it whatever way the decoding ended.

namespace {

// Headers claiming more than the file's bytes can hold are refused before anything is
// allocated. A JPEG of one flat colour takes about a byte per 64 pixels; deflate packs at most
// 1032 bytes in one, so a PNG's filtered rows are at most that many times the file's size.
constexpr uint64_t kMaxJpegPixelsPerByte = 1024;
constexpr uint64_t kMaxDeflateRatio = 1032;
// Progressive JPEGs have a dozen scans; a file with many more only makes the decoder work.
constexpr int kMaxJpegScans = 256;
// The largest ancillary chunk libpng may expand (text, colour profiles), and their number.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxPngChunkCount = 256;

bool FitsPictureLimits(uint64_t width, uint64_t height) {
    return width != 0 && height != 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// A size that FitsPictureLimits refuses or that SIZE bytes cannot hold.
void WarnSizeNotRead(std::string_view fileName, uint64_t width, uint64_t height, size_t size) {
    WarnAtLine(fileName, 0,
               "a size of %llu x %llu is not read (empty, over the picture limits or more than "
               "%zu bytes can hold)",
               static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
               size);
}

// ---- JPEG ----

struct C_JPEG_ERROR {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    std::string_view fileName;
    size_t size = 0;  // the file's
};

// How far into the file libjpeg has read.
uint64_t JpegOffset(j_common_ptr info) {
    const C_JPEG_ERROR* error = reinterpret_cast<const C_JPEG_ERROR*>(info->err);
    if (!info->is_decompressor) {
        return 0;
    }
    const jpeg_source_mgr* source = reinterpret_cast<j_decompress_ptr>(info)->src;
    return source ? error->size - source->bytes_in_buffer : 0;
}

// Tells libjpeg's message for the fault it met, WHAT_FOLLOWS saying what became of it.
[[gnu::cold]] void TellJpegMessage(j_common_ptr info, const char* whatFollows) {
    if (!WarningsWanted()) {
        return;
    }
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    WarnAtOffset(reinterpret_cast<const C_JPEG_ERROR*>(info->err)->fileName, JpegOffset(info),
                 "%s%s", message, whatFollows);
}

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    TellJpegMessage(info, ": not read");
    std::longjmp(reinterpret_cast<C_JPEG_ERROR*>(info->err)->jump, 1);
}

// Leaves the decoding without a message of libjpeg's (the reason has been told).
[[noreturn]] void JpegStop(j_common_ptr info) {
    std::longjmp(reinterpret_cast<C_JPEG_ERROR*>(info->err)->jump, 1);
}

// Warnings are tolerated (the decoder repairs what it can), except running out of data: a
// truncated file is refused rather than padded with grey.
void JpegEmitMessage(j_common_ptr info, int level) {
    if (level >= 0) {
        return;
    }
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        WarnAtOffset(reinterpret_cast<const C_JPEG_ERROR*>(info->err)->fileName, JpegOffset(info),
                     "the file ends inside the compressed picture: not read");
        JpegStop(info);
    }
    TellJpegMessage(info, "; repaired");
}

void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) {
        return;
    }
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
        WarnAtOffset(reinterpret_cast<const C_JPEG_ERROR*>(info->err)->fileName, JpegOffset(info),
                     "more than %d scans: not read", kMaxJpegScans);
        JpegStop(info);
    }
}

struct C_JPEG_DECODE {
    jpeg_decompress_struct info{};
    C_JPEG_ERROR error{};
    jpeg_progress_mgr progress{};
    std::unique_ptr<C_PICTURE> picture;

    ~C_JPEG_DECODE() { jpeg_destroy_decompress(&info); }
};

bool RunJpegDecode(C_JPEG_DECODE* decode, const uint8_t* data, size_t size) {
    jpeg_decompress_struct* info = &decode->info;
    if (setjmp(decode->error.jump)) {
        return false;
    }
    jpeg_create_decompress(info);
    info->progress = &decode->progress;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        WarnAtLine(decode->error.fileName, 0, "not a JPEG picture: it holds no image");
        return false;
    }
    if (!FitsPictureLimits(info->image_width, info->image_height) ||
        uint64_t{info->image_width} * info->image_height > size * kMaxJpegPixelsPerByte) {
        WarnSizeNotRead(decode->error.fileName, info->image_width, info->image_height, size);
        return false;
    }
    info->out_color_space = JCS_EXT_BGR;
    if (!jpeg_start_decompress(info) || info->output_components != 3) {
        WarnAtLine(decode->error.fileName, 0, "%d colour components are not read",
                   info->output_components);
        return false;
    }
    decode->picture =
        C_PICTURE::Create(info->output_width, info->output_height, E_PICTURE_LAYOUT::Bgr);
    if (!decode->picture) {
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = decode->picture->Row(info->output_scanline);
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            return false;
        }
    }
    // jpeg_finish_decompress is left out: whatever follows the last scan does not change the
    // picture, and a damaged trailer should not lose it.
    return true;
}

// ---- PNG ----

struct C_PNG_SOURCE {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    std::string_view fileName;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    C_PNG_SOURCE* source = static_cast<C_PNG_SOURCE*>(png_get_io_ptr(png));
    if (count > source->size - source->position) {
        png_error(png, "the file ends inside the picture");
    }
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// libpng's MESSAGE at the place it has read up to, WHAT_FOLLOWS saying what became of it. The
// error pointer is the source, set before anything is read.
[[gnu::cold]] void TellPngMessage(png_structp png, png_const_charp message,
                                  const char* whatFollows) {
    const auto* source = static_cast<const C_PNG_SOURCE*>(png_get_error_ptr(png));
    if (source != nullptr) {
        WarnAtOffset(source->fileName, source->position, "%s%s", message, whatFollows);
    }
}

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    TellPngMessage(png, message, ": not read");
    png_longjmp(png, 1);
}

void PngWarning(png_structp png, png_const_charp message) {
    TellPngMessage(png, message, "; read on");
}

// libpng allocates a chunk's buffer from the length in its header before reading it, so every
// chunk up to the image's end is checked against the bytes that follow first. A file that ends
// inside a chunk's length and type is left to libpng, which then fails reading them. The first
// chunk that does not fit is told as a fault of FILE_NAME.
bool PngChunksFitFile(const uint8_t* data, size_t size, std::string_view fileName) {
    constexpr size_t kChunkHeader = 8;  // length and type
    constexpr size_t kChunkCrc = 4;
    size_t offset = 8;
    while (size - offset >= kChunkHeader) {
        const uint32_t length = (uint32_t{data[offset]} << 24) |
                                (uint32_t{data[offset + 1]} << 16) |
                                (uint32_t{data[offset + 2]} << 8) | data[offset + 3];
        const size_t remaining = size - offset - kChunkHeader;
        if (remaining < kChunkCrc || length > remaining - kChunkCrc) {
            WarnAtOffset(fileName, offset,
                         "chunk %.4s of %u bytes runs past the end of the file: not read",
                         reinterpret_cast<const char*>(data + offset + 4), length);
            return false;
        }
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0) {
            break;
        }
        offset += kChunkHeader + length + kChunkCrc;
    }
    return true;
}

struct C_PNG_DECODE {
    png_structp png = nullptr;
    png_infop info = nullptr;
    C_PNG_SOURCE source;
    std::vector<png_bytep> rows;
    std::unique_ptr<C_PICTURE> picture;

    ~C_PNG_DECODE() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool RunPngDecode(C_PNG_DECODE* decode, bool keepAlpha) {
    png_structp png = decode->png;
    png_infop info = decode->info;
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &decode->source, PngRead);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxPngChunkCount);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // A filter byte and the packed samples of each row.
    const uint64_t filteredRow =
        (uint64_t{width} * png_get_channels(png, info) * bitDepth + 7) / 8 + 1;
    if (!FitsPictureLimits(width, height) ||
        filteredRow * height > decode->source.size * kMaxDeflateRatio) {
        WarnSizeNotRead(decode->source.fileName, width, height, decode->source.size);
        return false;
    }
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = keepAlpha && ((colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency);
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        if (bitDepth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        png_set_gray_to_rgb(png);
    }
    if (alpha && transparency) {
        png_set_tRNS_to_alpha(png);
    }
    if (!alpha) {
        png_set_strip_alpha(png);
    }
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const uint32_t channels = alpha ? 4 : 3;
    if (png_get_channels(png, info) != channels || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != size_t{width} * channels) {
        WarnAtLine(decode->source.fileName, 0,
                   "colour type %d of depth %d does not become %u-byte pixels: not read", colorType,
                   bitDepth, channels);
        return false;
    }
    decode->picture =
        C_PICTURE::Create(width, height, alpha ? E_PICTURE_LAYOUT::Bgra : E_PICTURE_LAYOUT::Bgr);
    if (!decode->picture) {
        return false;
    }
    decode->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        decode->rows[y] = decode->picture->Row(y);
    }
    png_read_image(png, decode->rows.data());
    // png_read_end is left out: the chunks after the image data do not change the picture.
    return true;
}

}  // namespace

bool IsJpegData(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool IsPngData(const uint8_t* data, size_t size) {
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

std::unique_ptr<C_PICTURE> DecodeJpegPicture(const uint8_t* data, size_t size,
                                             std::string_view fileName) {
    if (!IsJpegData(data, size)) {
        WarnAtLine(fileName, 0, "not a JPEG picture: it does not begin with FF D8 FF");
        return nullptr;
    }
    C_JPEG_DECODE decode;
    decode.info.err = jpeg_std_error(&decode.error.manager);
    decode.error.manager.error_exit = JpegErrorExit;
    decode.error.manager.emit_message = JpegEmitMessage;
    decode.error.manager.output_message = JpegOutputMessage;
    decode.error.fileName = fileName;
    decode.error.size = size;
    decode.progress.progress_monitor = JpegProgress;
    if (!RunJpegDecode(&decode, data, size)) {
        return nullptr;
    }
    return std::move(decode.picture);
}

std::unique_ptr<C_PICTURE> DecodePngPicture(const uint8_t* data, size_t size, bool keepAlpha,
                                            std::string_view fileName) {
    if (!IsPngData(data, size)) {
        WarnAtLine(fileName, 0, "not a PNG picture: it does not begin with the PNG signature");
        return nullptr;
    }
    if (!PngChunksFitFile(data, size, fileName)) {
        return nullptr;
    }
    C_PNG_DECODE decode;
    decode.source.data = data;
    decode.source.size = size;
    decode.source.fileName = fileName;
    decode.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode.source, PngError, PngWarning);
    if (!decode.png) {
        return nullptr;
    }
    decode.info = png_create_info_struct(decode.png);
    if (!decode.info || !RunPngDecode(&decode, keepAlpha)) {
        return nullptr;
    }
    return std::move(decode.picture);
}
