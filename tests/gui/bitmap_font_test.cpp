// The bitmap font: cutting glyphs from a strip, their textures, mapping byte ranges, widths,
// drawing glyph copies under a target, and the edition strips.

#include "gui/bitmap_font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "io/byte_cursor.h"
#include "platform/path_resolver.h"
#include "tests/gui/font_strip.h"

namespace {

// A render context with its view on the recording device, so that glyphs get textures.
class FontWithView : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = m_context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{});
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override {
        m_font.FreeGlyphs();
        m_context.DestroyView();
    }

    // The texel at (X, Y) of BYTE's glyph texture, as 0xAARRGGBB.
    uint32_t Texel(uint8_t byte, uint32_t x, uint32_t y) const {
        const C_TEXTURE* texture = m_font.Glyph(byte)->Mesh()->Texture(0);
        const std::vector<uint8_t>& bytes = C_RECORDING_DEVICE::Bytes(*texture->DeviceTexture());
        return ReadLe32(bytes.data(), (size_t{y} * texture->Width() + x) * 4);
    }

    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    C_BITMAP_FONT m_font;
};

TEST(BitmapFont, CutsGlyphsAtSeparatorColumns) {
    C_RENDER_CONTEXT context;
    struct Case {
        const char* name;
        std::vector<uint32_t> widths;
        uint32_t gap;
        std::vector<int32_t> advances;
    };
    const Case cases[] = {
        {"one column apart", {3, 1, 5}, 1, {3, 1, 5}},
        {"wide gaps", {2, 4}, 6, {2, 4}},
        {"touching glyphs make one", {3, 4, 2}, 0, {9}},
        {"a single glyph", {7}, 1, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_STRIP_DESIGN design;
        design.widths = c.widths;
        design.gap = c.gap;
        C_BITMAP_FONT font;
        ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
        ASSERT_EQ(font.StripGlyphCount(), c.advances.size());
        for (size_t i = 0; i < c.advances.size(); ++i) {
            const auto byte = static_cast<uint8_t>(i);
            EXPECT_TRUE(font.HasGlyph(byte));
            EXPECT_EQ(font.Advance(byte), c.advances[i]) << "glyph " << i;
        }
        EXPECT_FALSE(font.HasGlyph(static_cast<uint8_t>(c.advances.size())));
    }
}

TEST(BitmapFont, GlyphSideAndLineHeightFollowTheInkRows) {
    C_RENDER_CONTEXT context;
    struct Case {
        uint32_t inkRows;
        bool accepted;
        uint32_t side;
    };
    const Case cases[] = {
        {1, false, 0},  {2, true, 2},   {3, true, 4},     {16, true, 16},
        {17, true, 32}, {33, true, 64}, {512, true, 512}, {513, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inkRows);
        C_STRIP_DESIGN design;
        design.widths = {2, 2};
        design.inkRows = c.inkRows;
        design.margin = 1;
        C_BITMAP_FONT font;
        EXPECT_EQ(font.BuildGlyphs(context, *MakeStrip(design)), c.accepted);
        EXPECT_EQ(font.GlyphSide(), c.side);
        EXPECT_EQ(font.StripGlyphCount(), c.accepted ? 2u : 0u);
        EXPECT_FLOAT_EQ(font.LineHeight(), c.accepted ? float(c.inkRows - 1) : 0.0f);
    }
}

TEST(BitmapFont, RefusesAStripWithoutInkAndDropsOldGlyphs) {
    C_RENDER_CONTEXT context;
    C_BITMAP_FONT font;
    C_STRIP_DESIGN design;
    design.widths = {3};
    ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
    design.ink = design.background;
    EXPECT_FALSE(font.BuildGlyphs(context, *MakeStrip(design)));
    EXPECT_FALSE(font.HasGlyph(0));
    EXPECT_EQ(font.StripGlyphCount(), 0u);
}

// Ink that lies only in the bottom row of the ink box (an underscore) is a glyph of its own;
// later glyphs keep their places.
TEST(BitmapFont, GlyphInkedOnlyInTheBottomRowKeepsItsPlace) {
    C_RENDER_CONTEXT context;
    C_STRIP_DESIGN design;
    design.widths = {3, 5, 2};
    auto strip = MakeStrip(design);
    const uint32_t bottom = design.margin + design.inkRows - 1;
    const uint32_t left = GlyphLeft(design, 1);
    for (uint32_t y = design.margin; y < bottom; ++y) {
        for (uint32_t x = left; x < left + 5; ++x) {
            PutArgb(*strip, x, y, design.background);
        }
    }
    C_BITMAP_FONT font;
    ASSERT_TRUE(font.BuildGlyphs(context, *strip));
    ASSERT_EQ(font.StripGlyphCount(), 3u);
    EXPECT_EQ(font.Advance(1), 5);
    EXPECT_EQ(font.Advance(2), 2);
}

TEST(BitmapFont, KeepsAtMost256Glyphs) {
    C_RENDER_CONTEXT context;
    C_STRIP_DESIGN design;
    design.widths.assign(300, 1);
    design.inkRows = 2;
    C_BITMAP_FONT font;
    ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
    EXPECT_EQ(font.StripGlyphCount(), 256u);
    EXPECT_TRUE(font.HasGlyph(255));
}

TEST_F(FontWithView, TwentyFourBitStripGetsTransparentBackgroundAndOpaqueInk) {
    C_STRIP_DESIGN design;
    design.widths = {3, 20};
    design.inkRows = 10;  // side 16: the second glyph is wider than its texture
    ASSERT_TRUE(m_font.BuildGlyphs(m_context, *MakeStrip(design)));
    ASSERT_EQ(m_font.GlyphSide(), 16u);
    const C_TEXTURE* texture = m_font.Glyph(0)->Mesh()->Texture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 16u);
    EXPECT_EQ(texture->Height(), 16u);
    EXPECT_TRUE(texture->HasAlpha());
    const auto* quad = static_cast<const C_QUAD_MESH*>(m_font.Glyph(0)->Mesh());
    EXPECT_EQ(quad->Width(), 16u);
    EXPECT_EQ(quad->Height(), 16u);

    const uint32_t ink = 0xFF000000 | (design.ink & 0xFFFFFF);
    const uint32_t clear = design.background & 0xFFFFFF;
    EXPECT_EQ(Texel(0, 0, 0), ink);
    EXPECT_EQ(Texel(0, 2, 9), ink);
    EXPECT_EQ(Texel(0, 3, 0), clear);   // past the glyph's columns
    EXPECT_EQ(Texel(0, 0, 10), clear);  // past the ink rows
    EXPECT_EQ(Texel(0, 15, 15), clear);
    // Only 16 of the 20 columns fit; the advance stays the glyph's width.
    EXPECT_EQ(Texel(1, 15, 0), ink);
    EXPECT_EQ(m_font.Advance(1), 20);
}

TEST_F(FontWithView, ThirtyTwoBitStripKeepsItsAlpha) {
    for (const E_PICTURE_LAYOUT layout : {E_PICTURE_LAYOUT::Bgra, E_PICTURE_LAYOUT::Abgr}) {
        SCOPED_TRACE(static_cast<int>(layout));
        C_STRIP_DESIGN design;
        design.widths = {2};
        design.layout = layout;
        design.background = 0x00000000;
        design.ink = 0x80FF4020;
        ASSERT_TRUE(m_font.BuildGlyphs(m_context, *MakeStrip(design)));
        EXPECT_EQ(Texel(0, 0, 0), 0x80FF4020u);
        EXPECT_EQ(Texel(0, 2, 0), 0x00000000u);
    }
}

TEST(BitmapFont, WithoutAViewGlyphsMeasureButHaveNoTexture) {
    C_RENDER_CONTEXT context;
    C_STRIP_DESIGN design;
    design.widths = {4};
    C_BITMAP_FONT font;
    ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
    ASSERT_NE(font.Glyph(0), nullptr);
    EXPECT_EQ(font.Glyph(0)->Mesh()->Texture(0), nullptr);
    EXPECT_EQ(font.Advance(0), 4);
}

TEST(BitmapFont, MapsRangesToTheNextGlyphsInStripOrder) {
    C_RENDER_CONTEXT context;
    C_STRIP_DESIGN design;
    design.widths = {1, 2, 3, 4};
    C_BITMAP_FONT font;
    ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
    // Before any mapping glyph i is byte i.
    EXPECT_EQ(font.Advance(3), 4);

    font.BeginMapping();
    font.MapRange('A', 'B');
    font.MapRange('z', 'y');  // empty: takes nothing
    font.MapRange('a', 'c');  // only two glyphs are left
    // Nothing changes until the mapping is committed.
    EXPECT_TRUE(font.HasGlyph(0));
    EXPECT_FALSE(font.HasGlyph('A'));
    font.CommitMapping();

    EXPECT_FALSE(font.HasGlyph(0));
    EXPECT_EQ(font.Advance('A'), 1);
    EXPECT_EQ(font.Advance('B'), 2);
    EXPECT_EQ(font.Advance('a'), 3);
    EXPECT_EQ(font.Advance('b'), 4);
    EXPECT_FALSE(font.HasGlyph('c'));
    EXPECT_FALSE(font.HasGlyph('y'));
    EXPECT_EQ(font.Glyph('A'), font.Glyph('A'));
    EXPECT_NE(font.Glyph('A'), font.Glyph('B'));

    // A new mapping starts again at the first glyph.
    font.BeginMapping();
    font.MapRange('0', '0');
    font.CommitMapping();
    EXPECT_EQ(font.Advance('0'), 1);
    EXPECT_FALSE(font.HasGlyph('A'));
}

TEST(BitmapFont, WidthsFollowTheDrawingRule) {
    C_RENDER_CONTEXT context;
    // 'A' 10 wide, 'B' 7 wide, spacing 1, space 12; '#' has no glyph.
    C_STRIP_DESIGN design;
    design.widths = {10, 7};
    C_BITMAP_FONT font;
    ASSERT_TRUE(font.BuildGlyphs(context, *MakeStrip(design)));
    font.BeginMapping();
    font.MapRange('A', 'B');
    font.CommitMapping();
    struct Case {
        const char* text;
        int32_t width;
    };
    const Case cases[] = {
        {"", 0},      {"A", 10}, {"AB", 18}, {"A B", 30},  // 10 + 1 + 12 + 7
        {" ", 12},     // no glyph at all: no spacing to take back
        {"A ", 22},    // the last byte with a glyph was A: its spacing goes
        {"A#", 11},    // the last non-space byte had no glyph: the spacing stays
        {"#A#B", 18},  // bytes without glyph take no room
        {"\n", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.TextWidth(c.text), c.width) << '"' << c.text << '"';
    }
    EXPECT_EQ(font.TextWidth("A B", 1), 10);
    EXPECT_EQ(font.TextWidth("A B", 2), 22);
    EXPECT_EQ(font.TextWidth("A B", 99), 30);
    EXPECT_EQ(font.TextWidth("A B", 0), 0);
}

TEST_F(FontWithView, DrawPlacesGlyphCopiesUnderTheTarget) {
    C_STRIP_DESIGN design;
    design.widths = {10, 7};
    ASSERT_TRUE(m_font.BuildGlyphs(m_context, *MakeStrip(design)));
    m_font.BeginMapping();
    m_font.MapRange('A', 'B');
    m_font.CommitMapping();

    C_GRO3D label;
    EXPECT_EQ(m_font.Draw(&label, "A B", 40, 50), 23 + 7);
    EXPECT_EQ(m_font.Target(), &label);
    const C_VECTOR3 at = label.LocalMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 50.0f);
    ASSERT_EQ(label.Children().Count(), 2);
    C_GRO3D* a = label.Children().At(0)->AsGRO3D();
    C_GRO3D* b = label.Children().At(1)->AsGRO3D();
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->LocalMatrix().Translation().x, 0.0f);
    EXPECT_FLOAT_EQ(b->LocalMatrix().Translation().x, 23.0f);
    EXPECT_FLOAT_EQ(b->LocalMatrix().Translation().y, 0.0f);
    EXPECT_EQ(a->Parent(), &label);
    EXPECT_EQ(a->Owner(), &label);
    // Copies share the glyph's texture.
    EXPECT_EQ(a->Mesh()->Texture(0), m_font.Glyph('A')->Mesh()->Texture(0));
    EXPECT_NE(a->Mesh(), m_font.Glyph('A')->Mesh());

    // Bytes without glyph are skipped without advancing; drawing again adds to the target.
    EXPECT_EQ(m_font.Draw("#B", 0, 0), 7);
    EXPECT_EQ(label.Children().Count(), 3);

    m_font.ClearTarget();
    EXPECT_EQ(label.Children().Count(), 0);
    EXPECT_EQ(label.OwnedChildren()->Count(), 0);
}

TEST_F(FontWithView, GlyphCopiesGoWithTheirTarget) {
    auto font = MakeUniformFont(m_context, 5);
    ASSERT_NE(font, nullptr);
    const size_t textures = m_context.TextureCount();
    auto* label = new C_GRO3D();
    EXPECT_EQ(font->Draw(label, "Hello", 0, 0), 5 * 5 + 4);
    EXPECT_EQ(label->Children().Count(), 5);
    delete label;  // deletes the copies (the sanitizer build checks for leaks)
    font->SetTarget(nullptr);
    EXPECT_EQ(m_context.TextureCount(), textures);
    // Without a target Draw only measures.
    EXPECT_EQ(font->Draw("Hi", 3, 4), 11);
    // Copies hold their own references: they outlive the font's glyphs.
    C_GRO3D other;
    font->Draw(&other, "Hi", 0, 0);
    font.reset();
    ASSERT_EQ(other.Children().Count(), 2);
    EXPECT_NE(other.Children().At(0)->AsGRO3D()->Mesh()->Texture(0), nullptr);
}

TEST(BitmapFont, EditionsNameTheirStripsAndRanges) {
    C_RENDER_CONTEXT context;
    struct Case {
        int edition;
        const char* strip;
        uint32_t glyphs;
    };
    const Case cases[] = {
        {1, "..\\DATA\\Base\\Fonts\\Big-1.tga", 130},
        {2, "..\\DATA\\Base\\Fonts\\Big-2.tga", 185},
        {5, "..\\DATA\\Base\\Fonts\\Big-5.tga", 221},
    };
    for (const Case& c : cases) {
        const C_FONT_EDITION* edition = FontEdition(c.edition);
        ASSERT_NE(edition, nullptr);
        EXPECT_STREQ(edition->strip, c.strip);
        uint32_t glyphs = 0;
        for (const C_FONT_RANGE& range : edition->ranges) {
            glyphs += range.last - range.first + 1u;
        }
        EXPECT_EQ(glyphs, c.glyphs) << "edition " << c.edition;
    }
    EXPECT_EQ(FontEdition(0), nullptr);
    EXPECT_EQ(FontEdition(3), nullptr);
    C_BITMAP_FONT font;
    EXPECT_FALSE(font.LoadEdition(context, 3));
}

// The edition strip is found from the program folder and its ranges mapped in strip order.
TEST(BitmapFont, LoadEditionMapsTheStripFromTheDataTree) {
    C_RENDER_CONTEXT context;
    namespace fs = std::filesystem;
    std::string root = (fs::temp_directory_path() / "vorn_font_XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    fs::create_directories(fs::path(root) / "Program");
    fs::create_directories(fs::path(root) / "data" / "base" / "fonts");
    // Glyph i is 1 + i % 5 wide, so the advance tells which glyph a byte got.
    C_STRIP_DESIGN design;
    for (uint32_t i = 0; i < 185; ++i) {
        design.widths.push_back(1 + i % 5);
    }
    design.layout = E_PICTURE_LAYOUT::Abgr;
    design.background = 0;
    const std::string tga = TgaBytes(*MakeStrip(design));
    std::ofstream(fs::path(root) / "data" / "base" / "fonts" / "BIG-2.TGA", std::ios::binary)
        .write(tga.data(), static_cast<std::streamsize>(tga.size()));
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(root) / "Program");
    platform::ForgetResolvedFolders();

    C_BITMAP_FONT font;
    const bool loaded = font.LoadEdition(context, 2);
    struct Mapped {
        uint8_t byte;
        int32_t advance;  // 0: no glyph
    };
    std::vector<Mapped> seen;
    for (const uint8_t byte : {32, 33, 65, 122, 123, 160, 161, 255}) {
        seen.push_back({byte, font.Advance(byte)});
    }
    // A strip that cannot be had leaves the font without glyphs.
    const bool missing = font.LoadEdition(context, 1);
    const bool anyLeft = font.HasGlyph('A');
    fs::current_path(previous);
    fs::remove_all(root);
    platform::ForgetResolvedFolders();

    ASSERT_TRUE(loaded);
    const Mapped expected[] = {{32, 0},  {33, 1},  {65, 3},  {122, 5},
                               {123, 0}, {160, 0}, {161, 1}, {255, 5}};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].advance, expected[i].advance) << "byte " << int(expected[i].byte);
    }
    EXPECT_FALSE(missing);
    EXPECT_FALSE(anyLeft);
}

}  // namespace
