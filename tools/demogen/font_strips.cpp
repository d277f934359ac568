#include "tools/demogen/font_strips.h"

#include <iconv.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/bitmap_font.h"

namespace {

constexpr const char* kFontFile = VORN_DEMOGEN_FONT_FILE;  // set by the build
// Pixel size of the strips: lines of the HUD are 32 pixels apart.
constexpr uint32_t kStripPixels = 21;
constexpr uint32_t kGlyphColor = 0xFFFFFFFFu;
constexpr uint32_t kShadowColor = 0xB0000000u;
// A pixel that the glyph cutter counts as ink but nobody sees: it keeps every glyph one run
// of columns (a '"' would otherwise be cut in two) and fixes the rows of the ink box.
constexpr uint32_t kMarker = 0x01FFFFFFu;

// The FreeType library and one face, released together.
class C_FONT_FACE {
public:
    C_FONT_FACE() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
        } else if (FT_New_Face(m_library, kFontFile, 0, &m_face) != 0) {
            m_face = nullptr;
        }
    }
    ~C_FONT_FACE() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
    }
    C_FONT_FACE(const C_FONT_FACE&) = delete;
    C_FONT_FACE& operator=(const C_FONT_FACE&) = delete;

    FT_Face Face() const { return m_face; }

    // Renders CODE at SIZE; null when the face lacks it or cannot render.
    const FT_GlyphSlotRec* Render(uint32_t code, uint32_t size) const {
        if (m_face == nullptr || FT_Set_Pixel_Sizes(m_face, 0, size) != 0 ||
            FT_Load_Char(m_face, code, FT_LOAD_RENDER) != 0) {
            return nullptr;
        }
        return m_face->glyph;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The Unicode character of each byte of CODE_PAGE; 0 where the page has none.
std::vector<uint32_t> CodePage(const char* codePage) {
    std::vector<uint32_t> table(256, 0);
    iconv_t convert = iconv_open("UTF-32LE", codePage);
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    for (uint32_t byte = 1; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        uint32_t code = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&code);
        size_t inLeft = 1, outLeft = sizeof code;
        if (iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
            outLeft == 0) {
            table[byte] = code;
        }
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(convert);
    return table;
}

// Lays the glyph's coverage into IMAGE with its pen at (PEN_X, BASE_Y).
void Stamp(C_DEMO_IMAGE* image, const FT_GlyphSlotRec& glyph, int32_t penX, int32_t baseY,
           uint32_t argb, int32_t dx, int32_t dy) {
    const FT_Bitmap& bitmap = glyph.bitmap;
    for (uint32_t row = 0; row < bitmap.rows; ++row) {
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (uint32_t column = 0; column < bitmap.width; ++column) {
            if (line[column] != 0) {
                image->Blend(penX + glyph.bitmap_left + static_cast<int32_t>(column) + dx,
                             baseY - glyph.bitmap_top + static_cast<int32_t>(row) + dy, argb,
                             line[column]);
            }
        }
    }
}

struct C_CELL {
    uint32_t code;
    int32_t left;   // of the ink relative to the pen, may be negative
    int32_t width;  // columns of the cell
};

// The strip of EDITION: every byte of its ranges, as its code page reads it.
bool BuildStrip(const C_FONT_FACE& font, const C_FONT_EDITION& edition, std::vector<uint8_t>* tga) {
    const std::vector<uint32_t> page = CodePage(edition.edition == 5 ? "CP1251" : "CP1252");
    if (page.empty() || font.Face() == nullptr) {
        return false;
    }
    std::vector<C_CELL> cells;
    int32_t total = 1;
    for (const C_FONT_RANGE& range : edition.ranges) {
        for (uint32_t byte = range.first; byte <= range.last; ++byte) {
            // A byte the page leaves empty still takes its glyph place: a box stands for it.
            const uint32_t code = page[byte] != 0 ? page[byte] : 0x25A1;
            const FT_GlyphSlotRec* glyph = font.Render(code, kStripPixels);
            if (glyph == nullptr) {
                return false;
            }
            const int32_t advance = static_cast<int32_t>(glyph->advance.x >> 6);
            const int32_t left = std::min(0, glyph->bitmap_left);
            const int32_t right = std::max(
                advance - 1, glyph->bitmap_left + static_cast<int32_t>(glyph->bitmap.width) + 1);
            cells.push_back({code, left, std::max(1, right - left)});
            total += cells.back().width + 1;
        }
    }
    const FT_Size_Metrics& metrics = font.Face()->size->metrics;
    const int32_t ascent = static_cast<int32_t>(metrics.ascender >> 6);
    const int32_t height = ascent + static_cast<int32_t>(-metrics.descender >> 6) + 2;
    const int32_t baseY = ascent;
    C_DEMO_IMAGE strip(static_cast<uint32_t>(total), static_cast<uint32_t>(height), 0);
    int32_t x = 1;
    for (const C_CELL& cell : cells) {
        const FT_GlyphSlotRec* glyph = font.Render(cell.code, kStripPixels);
        if (glyph == nullptr) {
            return false;
        }
        const int32_t pen = x - cell.left;
        Stamp(&strip, *glyph, pen, baseY, kShadowColor, 1, 1);
        Stamp(&strip, *glyph, pen, baseY, kGlyphColor, 0, 0);
        strip.Set(x, 0, strip.At(x, 0) == 0 ? kMarker : strip.At(x, 0));
        for (int32_t column = x; column < x + cell.width; ++column) {
            if (strip.At(column, height - 1) == 0) {
                strip.Set(column, height - 1, kMarker);
            }
        }
        x += cell.width + 1;
    }
    *tga = EncodeTga32(strip);
    return !tga->empty();
}

// The Unicode characters of UTF8 (a broken sequence stands for itself, byte by byte).
std::vector<uint32_t> DecodeUtf8(std::string_view utf8) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<uint8_t>(utf8[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (length == 1 || i + length > utf8.size()) {
            codes.push_back(c);
            ++i;
            continue;
        }
        uint32_t code = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            code = code << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        }
        codes.push_back(code);
        i += length;
    }
    return codes;
}

}  // namespace

bool GenerateFontStrips(C_DEMO_OUTPUT& out) {
    const C_FONT_FACE font;
    if (font.Face() == nullptr) {
        std::fprintf(stderr, "demogen: %s cannot be opened\n", kFontFile);
        return false;
    }
    for (const int edition : {1, 2, 5}) {
        const C_FONT_EDITION* entry = FontEdition(edition);
        std::vector<uint8_t> tga;
        if (entry == nullptr || !BuildStrip(font, *entry, &tga) ||
            !out.Write("Data/Base/Fonts/Big-" + std::to_string(edition) + ".tga", tga)) {
            std::fprintf(stderr, "demogen: the font strip of edition %d cannot be made\n", edition);
            return false;
        }
    }
    return true;
}

bool DrawTitleText(C_DEMO_IMAGE* image, std::string_view utf8, float centerX, float baseY,
                   uint32_t pixelSize, uint32_t argb, bool shadow) {
    const C_FONT_FACE font;
    if (font.Face() == nullptr) {
        return false;
    }
    const std::vector<uint32_t> codes = DecodeUtf8(utf8);
    int32_t width = 0;
    for (const uint32_t code : codes) {
        if (const FT_GlyphSlotRec* glyph = font.Render(code, pixelSize)) {
            width += static_cast<int32_t>(glyph->advance.x >> 6);
        }
    }
    const int32_t offset = std::max<int32_t>(1, static_cast<int32_t>(pixelSize) / 24);
    for (const int pass : {0, 1}) {
        if (pass == 0 && !shadow) {
            continue;
        }
        int32_t pen = static_cast<int32_t>(centerX) - width / 2;
        for (const uint32_t code : codes) {
            const FT_GlyphSlotRec* glyph = font.Render(code, pixelSize);
            if (glyph == nullptr) {
                continue;
            }
            if (pass == 0) {
                Stamp(image, *glyph, pen, static_cast<int32_t>(baseY), 0x90000000u, offset, offset);
            } else {
                Stamp(image, *glyph, pen, static_cast<int32_t>(baseY), argb, 0, 0);
            }
            pen += static_cast<int32_t>(glyph->advance.x >> 6);
        }
    }
    return true;
}
