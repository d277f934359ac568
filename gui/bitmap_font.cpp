/*
 * Cuts a picture strip into glyph nodes and lays text out by cloning them under a target node.
 * BuildGlyphs finds the ink box, splits it at separator columns and stores the nodes in m_strip,
 * which owns them; the active and staged tables only point into it. LoadEdition then replaces the
 * strip-order mapping by staging byte ranges and committing them. Measuring and drawing share one
 * walk, Layout, so their widths agree.
 */
#include "gui/bitmap_font.h"

#include <cstring>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"

namespace {

// Ranges take strip glyphs in order, so their order must match the picture: here bytes 33 .. 122
// take glyphs 0 .. 89, byte 161 takes glyph 90 and byte 191 takes glyph 91.
constexpr C_FONT_RANGE kEdition1Ranges[] = {
    {33, 122},  {161, 161}, {191, 191}, {193, 193}, {196, 196}, {200, 200}, {201, 201},
    {211, 211}, {214, 214}, {218, 218}, {220, 220}, {223, 223}, {224, 252},
};
constexpr C_FONT_RANGE kEdition2Ranges[] = {{33, 122}, {161, 255}};
constexpr C_FONT_RANGE kEdition5Ranges[] = {{33, 126}, {128, 151}, {153, 255}};

constexpr C_FONT_EDITION kEditions[] = {
    {1, "..\\DATA\\Base\\Fonts\\Big-1.tga", kEdition1Ranges},
    {2, "..\\DATA\\Base\\Fonts\\Big-2.tga", kEdition2Ranges},
    {5, "..\\DATA\\Base\\Fonts\\Big-5.tga", kEdition5Ranges},
};

// The ink box of a strip: first and last column and row holding a non-background pixel.
struct C_INK_BOX {
    uint32_t left, right, top, bottom;
};

// Reads a strip's pixels as raw bytes, which is all glyph cutting compares.
class C_STRIP_READER {
public:
    explicit C_STRIP_READER(const C_PICTURE& picture)
        : m_picture(picture), m_bytes(picture.BytesPerPixel()) {
        // The top left pixel defines the background. The picture needs at least one pixel and at
        // most 4 bytes per pixel, which BuildGlyphs checks before it makes a reader.
        std::memcpy(m_background, picture.Row(0), m_bytes);
    }

    bool IsBackground(uint32_t x, uint32_t y) const {
        // All bytes of the pixel count, so in a 32-bit strip a pixel that differs from the
        // background only in alpha is ink.
        return std::memcmp(m_picture.Row(y) + size_t{x} * m_bytes, m_background, m_bytes) == 0;
    }

    // A column with no ink in rows TOP .. BOTTOM.
    bool IsSeparator(uint32_t x, uint32_t top, uint32_t bottom) const {
        for (uint32_t y = top; y <= bottom; ++y) {
            if (!IsBackground(x, y)) {
                return false;
            }
        }
        return true;
    }

    bool FindInkBox(C_INK_BOX* box) const {
        bool found = false;
        for (uint32_t y = 0; y < m_picture.Height(); ++y) {
            for (uint32_t x = 0; x < m_picture.Width(); ++x) {
                if (IsBackground(x, y)) {
                    continue;
                }
                // Rows are scanned from the top, so the first ink pixel fixes the top row for good
                // and the bottom is simply the latest row with ink.
                if (!found) {
                    *box = {x, x, y, y};
                    found = true;
                }
                box->left = x < box->left ? x : box->left;
                box->right = x > box->right ? x : box->right;
                box->bottom = y;
            }
        }
        return found;
    }

    // Pixel (X, Y) as the glyph texture takes it (0xAARRGGBB): 24-bit strips have no alpha, so
    // their background becomes transparent and everything else opaque.
    uint32_t TexturePixel(uint32_t x, uint32_t y) const {
        const uint32_t argb = m_picture.GetArgb(x, y);
        if (m_bytes == 4) {
            return argb;
        }
        return IsBackground(x, y) ? (argb & 0x00FFFFFF) : (argb | 0xFF000000);
    }

private:
    const C_PICTURE& m_picture;
    const uint32_t m_bytes;
    uint8_t m_background[4] = {};
};

void PutArgb(uint8_t* out, uint32_t argb) {
    // A8R8G8B8 texels are little-endian words: blue first.
    out[0] = static_cast<uint8_t>(argb);
    out[1] = static_cast<uint8_t>(argb >> 8);
    out[2] = static_cast<uint8_t>(argb >> 16);
    out[3] = static_cast<uint8_t>(argb >> 24);
}

// A node whose quad shows columns [LEFT, LEFT + WIDTH) of the ink rows in a SIDE x SIDE
// texture filled with the background. The caller owns it.
std::unique_ptr<C_GRO3D> MakeGlyphNode(C_RENDER_CONTEXT& context, const C_STRIP_READER& strip,
                                       const C_INK_BOX& ink, uint32_t left, uint32_t width,
                                       uint32_t side) {
    // Fills the area right of and below the glyph. In a 24-bit strip this value has alpha 0, so
    // that area is transparent.
    const uint32_t background = strip.TexturePixel(0, 0);
    std::vector<uint8_t> texels(size_t{side} * side * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        PutArgb(&texels[i], background);
    }
    // A glyph wider than the texture loses its right part, though its advance stays the full
    // width: with side 32 and width 40, columns 32 .. 39 are not copied.
    const uint32_t columns = width < side ? width : side;
    for (uint32_t row = 0; row <= ink.bottom - ink.top; ++row) {
        uint8_t* out = &texels[size_t{row} * side * 4];
        for (uint32_t column = 0; column < columns; ++column) {
            PutArgb(out + size_t{column} * 4, strip.TexturePixel(left + column, ink.top + row));
        }
    }
    C_QUAD_MESH* quad = C_QUAD_MESH::New();
    quad->SetSize(side, side);
    // Without a texture the node is still made, so the glyph keeps its place in the strip and its
    // advance.
    if (const TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Create(context, side, side, texels.data(), C_TEXTURE::FormatA8R8G8B8))) {
        texture->SetAlpha(true);
        quad->SetQuadTexture(texture.Get(), true, 0);  // the quad takes its own reference
    }
    auto node = std::make_unique<C_GRO3D>();
    node->SetMesh(quad);
    node->AddOwnedResource(new C_MESH_HOLDER(quad));
    return node;
}

}  // namespace

const C_FONT_EDITION* FontEdition(int edition) {
    for (const C_FONT_EDITION& entry : kEditions) {
        if (entry.edition == edition) {
            return &entry;
        }
    }
    return nullptr;
}

C_BITMAP_FONT::C_BITMAP_FONT(int32_t spacing, float scale, int32_t spaceWidth, float nominalSize)
    : m_spacing(spacing), m_scale(scale), m_spaceWidth(spaceWidth), m_nominalSize(nominalSize) {}

C_BITMAP_FONT::~C_BITMAP_FONT() = default;

bool C_BITMAP_FONT::LoadStrip(C_RENDER_CONTEXT& context, const char* strip) {
    const std::unique_ptr<C_PICTURE> picture = PictureFromFile(strip);
    if (!picture) {
        // A failed load also drops the glyphs of the strip loaded before.
        FreeGlyphs();
        return false;
    }
    return BuildGlyphs(context, *picture);
}

bool C_BITMAP_FONT::BuildGlyphs(C_RENDER_CONTEXT& context, const C_PICTURE& picture) {
    // Comes before the checks so that every refusal below leaves the font empty, with side and
    // line height 0.
    FreeGlyphs();
    if ((picture.BitsPerPixel() != 24 && picture.BitsPerPixel() != 32) || picture.Width() == 0 ||
        picture.Height() == 0) {
        return false;
    }
    const C_STRIP_READER strip(picture);
    C_INK_BOX ink{};
    if (!strip.FindInkBox(&ink)) {
        return false;
    }
    // One less than the number of ink rows; the limits are therefore tested on span + 1, and a
    // span that passes is 1 .. 511.
    const uint32_t span = ink.bottom - ink.top;
    if (span + 1 < kMinInkRows || span + 1 > kMaxInkRows) {
        return false;
    }
    // Finds the smallest power of two above the span, so that rows 0 .. span fit: span 20 has
    // highest bit 4 and gives 2 << 4 = 32, span 32 gives 64. Bit 8 is enough for the largest span,
    // 511.
    uint32_t highBit = 0;
    for (uint32_t bit = 0; bit <= 8; ++bit) {
        if (span & (1u << bit)) {
            highBit = bit;
        }
    }
    m_glyphSide = 2u << highBit;
    m_lineHeight = static_cast<float>(span);

    // The separator test covers every ink row, the bottom one included: a glyph whose ink
    // lies only in the bottom row (an underscore) must not vanish and shift every later glyph.
    uint32_t x = ink.left;
    while (x <= ink.right && m_strip.size() < kByteCount) {
        // Column x holds ink at the start of each round, so the search for the glyph's end starts
        // one further. With ink in columns 3 .. 5 and 8, the first glyph has x = 3, end = 6 and
        // width 3, and the next starts at 8.
        uint32_t end = x + 1;
        while (end <= ink.right && !strip.IsSeparator(end, ink.top, ink.bottom)) {
            ++end;
        }
        const uint32_t width = end - x;
        m_strip.push_back({MakeGlyphNode(context, strip, ink, x, width, m_glyphSide),
                           static_cast<int32_t>(width)});
        // Skips the whole gap, so its width does not matter and no empty glyph arises.
        x = end;
        while (x <= ink.right && strip.IsSeparator(x, ink.top, ink.bottom)) {
            ++x;
        }
    }
    // The cutting loop stops at kByteCount glyphs, which keeps this index inside the tables.
    for (uint32_t i = 0; i < m_strip.size(); ++i) {
        m_glyphs[i] = m_strip[i].node.get();
        m_advances[i] = m_strip[i].advance;
    }
    return true;
}

void C_BITMAP_FONT::ClearActive() {
    // The staged tables point into m_strip as well, so they are emptied with the active ones;
    // otherwise a later CommitMapping could bring back deleted nodes.
    for (uint32_t i = 0; i < kByteCount; ++i) {
        m_glyphs[i] = nullptr;
        m_advances[i] = 0;
        m_stagedGlyphs[i] = nullptr;
        m_stagedAdvances[i] = 0;
    }
    m_stagingCounter = 0;
}

void C_BITMAP_FONT::FreeGlyphs() {
    // The tables go first, so none of them points at a node that clearing m_strip deletes.
    ClearActive();
    m_strip.clear();
    m_glyphSide = 0;
    m_lineHeight = 0.0f;
}

bool C_BITMAP_FONT::LoadEdition(C_RENDER_CONTEXT& context, int edition) {
    const C_FONT_EDITION* entry = FontEdition(edition);
    // An unknown edition leaves the present glyphs untouched, while a strip that fails to load
    // leaves the font empty.
    if (!entry || !LoadStrip(context, entry->strip)) {
        return false;
    }
    BeginMapping();
    for (const C_FONT_RANGE& range : entry->ranges) {
        MapRange(range.first, range.last);
    }
    CommitMapping();
    return true;
}

void C_BITMAP_FONT::BeginMapping() {
    for (uint32_t i = 0; i < kByteCount; ++i) {
        m_stagedGlyphs[i] = nullptr;
        m_stagedAdvances[i] = 0;
    }
    m_stagingCounter = 0;
}

void C_BITMAP_FONT::MapRange(uint8_t first, uint8_t last) {
    // The counter is wider than a byte so that the loop ends when last is 255; a uint8_t would
    // wrap to 0 and never pass it.
    for (uint32_t byte = first; byte <= last; ++byte) {
        if (m_stagingCounter < m_strip.size()) {
            const C_STRIP_GLYPH& glyph = m_strip[m_stagingCounter];
            m_stagedGlyphs[byte] = glyph.node.get();
            m_stagedAdvances[byte] = glyph.advance;
        }
        // Counts on past the strip's end, so later ranges get no glyphs either.
        ++m_stagingCounter;
    }
}

void C_BITMAP_FONT::CommitMapping() {
    // Null entries are copied too, which takes away the strip-order glyphs BuildGlyphs gave to
    // bytes outside the ranges.
    for (uint32_t i = 0; i < kByteCount; ++i) {
        m_glyphs[i] = m_stagedGlyphs[i];
        m_advances[i] = m_stagedAdvances[i];
    }
}

template <class F>
int32_t C_BITMAP_FONT::Layout(std::string_view text, F&& place) const {
    int32_t pen = 0;
    bool lastHadGlyph = false;
    for (const char c : text) {
        // char may be signed, and a byte from 128 up would then give a negative index.
        const auto byte = static_cast<uint8_t>(c);
        // A space never uses the glyph table and leaves lastHadGlyph as it was. With advance 10,
        // spacing 1 and space width 12, a glyph and a space give 11 + 12 - 1 = 22.
        if (byte == ' ') {
            pen += m_spaceWidth;
            continue;
        }
        lastHadGlyph = m_glyphs[byte] != nullptr;
        if (!lastHadGlyph) {
            continue;
        }
        place(byte, pen);
        pen += m_advances[byte] + m_spacing;
    }
    return lastHadGlyph ? pen - m_spacing : pen;
}

int32_t C_BITMAP_FONT::TextWidth(std::string_view text, size_t count) const {
    return Layout(text.substr(0, count), [](uint8_t, int32_t) {});
}

int32_t C_BITMAP_FONT::Draw(std::string_view text, int32_t x, int32_t y) {
    C_GRO3D* target = m_target;
    if (!target) {
        return TextWidth(text);
    }
    // The position goes on the target, and the copies are placed relative to it. Copies from an
    // earlier Draw are not removed here; ClearTarget does that.
    target->LocalMatrix().SetTranslation({static_cast<float>(x), static_cast<float>(y), 0.0f});
    return Layout(text, [this, target](uint8_t byte, int32_t pen) {
        // Layout calls this only for bytes that have a glyph, so the pointer is not null.
        std::unique_ptr<C_GRO3D> copy = m_glyphs[byte]->Clone();
        copy->LocalMatrix().SetTranslation({static_cast<float>(pen), 0.0f, 0.0f});
        copy->Attach(target);
        target->AddOwnedChild(copy.release());
    });
}

int32_t C_BITMAP_FONT::Draw(C_GRO3D* target, std::string_view text, int32_t x, int32_t y) {
    SetTarget(target);
    return Draw(text, x, y);
}

void C_BITMAP_FONT::ClearTarget() {
    if (!m_target) {
        return;
    }
    // A reference to the target's own list, so Count is read afresh after each removal.
    const TM_OBJECT_ARRAY<C_OBJECT>& children = m_target->Children();
    while (children.Count() > 0) {
        C_OBJECT* child = children.At(children.Count() - 1);
        // The child is unlinked on both sides before it is deleted, so the target keeps no pointer
        // to it.
        m_target->RemoveChild(child);
        if (C_NODE* node = child->AsNode()) {
            node->SetParent(nullptr);
        }
        delete child;
    }
}
