// Theme folders: the transparency and hot-point texts, every rule for a missing, unreadable,
// unknown or malformed entry, and the skin loaded from bitmaps with a colour key.

#include "gui/theme.h"

#include <gtest/gtest.h>

#include "engine/render/quad.h"
#include "engine/render/texture.h"
#include "io/byte_cursor.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Tests theme reading from the smallest part up: the two text parsers on strings, ReadTheme on
// whole scratch folders, and a C_SKIN loaded from bitmap files down to the texels on the recording
// device. Tables of cases drive the first three tests, with SCOPED_TRACE naming the case that
// fails. Folder cases start from the complete theme WriteTheme makes, then drop or overwrite
// files. Findings turns the reported faults into comparable lines, and Bmp supplies the pictures
// for the last test.
TEST(Theme, TransparencyTextGivesTheColourKey) {
    struct Case {
        const char* text;
        bool keyed;
        uint32_t key;
        bool problem;
    };
    // The three numbers are red, green and blue, packed as 0xRRGGBB, so octal 010, 8 and 0x10 give
    // 0x080810. Each has to lie in 0 to 255, and text after the third is ignored. ALPHA and a
    // malformed text both give no key; what tells them apart is the problem message.
    const Case cases[] = {
        {"255 0 255", true, 0xFF00FF, false},
        {"0xFF 0x0 0xff\r\n", true, 0xFF00FF, false},
        {"  010 8 0x10", true, 0x080810, false},  // octal, decimal, hexadecimal
        {"ALPHA\r\n", false, 0, false},
        {"A", false, 0, false},
        {"alpha", false, 0, true},  // only a capital A means no key
        {"255 0", false, 0, true},
        {"", false, 0, true},
        {"256 0 0", false, 0, true},
        {"-1 0 0", false, 0, true},
        {"12 x 3", false, 0, true},
        {"1 2 3 garbage after", true, 0x010203, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t key = 0;
        std::string problem;
        EXPECT_EQ(ParseColourKey(c.text, &key, &problem), c.keyed);
        // The key is compared only where one was parsed; the other cases make no demand on its
        // value.
        if (c.keyed) {
            EXPECT_EQ(key, c.key);
        }
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
}

TEST(Theme, HotPointIsTwoSignedBytes) {
    struct Case {
        const char* text;
        int32_t x, y;
        bool problem;
    };
    // Values outside -128 to 127 are reported but still stored, wrapped to a signed byte: 200 -
    // 256 = -56 and -129 + 256 = 127. With fewer than two numbers both coordinates become 0, even
    // if the first was readable, as with 5.
    const Case cases[] = {
        {"1 0", 1, 0, false},
        {"-3 127\n", -3, 127, false},
        {"0x10 -128", 16, -128, false},
        {"200 -129", -56, 127, true},
        {"5", 0, 0, true},
        {"", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from 99 shows that the parser writes both coordinates on a malformed text too.
        int32_t x = 99, y = 99;
        std::string problem;
        ParseHotPoint(c.text, &x, &y, &problem);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
}

// The findings of a theme folder as "file: message" lines.
std::vector<std::string> Findings(const C_THEME& theme) {
    // The order of the findings is kept, so the comparisons also fix the order in which faults are
    // reported.
    std::vector<std::string> lines;
    for (const C_THEME_FINDING& f : theme.findings) {
        lines.push_back(f.file + ": " + f.message);
    }
    return lines;
}

TEST(Theme, FindingsNameEveryFaultOfAFolder) {
    struct Case {
        const char* name;
        std::set<uint32_t> missing;
        std::vector<std::pair<std::string, std::string>> extra;  // files written after
        std::vector<std::string> findings;
    };
    // The corner decides whether shadows are wanted: without ShadowTopLeft the other shadow
    // pictures may be absent unreported, but with it a missing ShadowLeft is a fault. TopLeft has
    // its own message because the tile size comes from it. A .bmp entry counts as unknown here,
    // since these themes are made of .tga pictures.
    const Case cases[] = {
        {"a sound theme", {}, {}, {}},
        {"no shadows at all", {kSkinShadowTopLeft, kSkinShadowTop, kSkinShadowLeft}, {}, {}},
        {"a shadow without its corner is not needed",
         {kSkinShadowTopLeft, kSkinShadowLeft},
         {},
         {}},
        {"shadows half there", {kSkinShadowLeft}, {}, {"ShadowLeft.tga: missing picture"}},
        {"no TopLeft",
         {kSkinTopLeft},
         {},
         {"TopLeft.tga: missing picture; it gives the tile size, frames and edits have no tiles"}},
        {"a missing edge",
         {kSkinBottom, kSkinEditMiddle},
         {},
         {"Bottom.tga: missing picture", "EditH1Middle.tga: missing picture"}},
        {"an unreadable picture",
         {},
         {{"Top.tga", "not a picture"}},
         {"Top.tga: unreadable picture"}},
        {"unknown entries",
         {},
         {{"Topleft.bmp", "x"}, {"notes.txt", "x"}},
         {"Topleft.bmp: unknown entry; the skin does not read it",
          "notes.txt: unknown entry; the skin does not read it"}},
        {"a malformed colour key",
         {},
         {{"TRANSP.VNI", "255 0"}},
         {"TRANSP.VNI: malformed value: expected ALPHA or three numbers (red green blue); no "
          "colour key"}},
        {"a malformed hot point",
         {},
         {{"EditCursorHotPoint.TXT", "one two"}},
         {"EditCursorHotPoint.TXT: malformed value: expected two numbers (x y)"}},
        {"names in any letter case", {}, {{"transp.vni", "ALPHA"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of one out of the findings of the next.
        C_SCRATCH_FOLDER folder;
        WriteTheme(folder, 8, c.missing);
        for (const auto& [file, bytes] : c.extra) {
            // On a file system that tells letter case apart, both spellings would otherwise lie
            // side by side, and the case would not show that the small-letter name is the one
            // read.
            if (file == "transp.vni") {
                folder.Remove("TRANSP.VNI");
            }
            folder.Write(file, bytes);
        }
        const C_THEME theme = ReadTheme(folder.Path().c_str(), true);
        EXPECT_EQ(Findings(theme), c.findings);
        EXPECT_FALSE(theme.bitmaps);
        // Holds in each case: the text is ALPHA or, in one case, malformed, and neither turns a
        // key on.
        EXPECT_FALSE(theme.colourKeyOn);
        for (uint32_t i = 0; i < kSkinImageCount; ++i) {
            // A picture counts as present unless the case left it out or, in the unreadable case,
            // it is Top, whose file exists but holds no picture.
            EXPECT_EQ(theme.HasImage(i),
                      !c.missing.count(i) &&
                          !(c.extra.size() == 1 && c.extra[0].first == "Top.tga" && i == kSkinTop))
                << SkinImageName(i);
        }
    }
    // A missing folder gives one finding for the folder itself, not one for each picture it lacks.
    const C_THEME none = ReadTheme("/nonexistent/vorn/theme", true);
    EXPECT_EQ(Findings(none), std::vector<std::string>{".: no such folder"});
}

// A 24-bit BMP of W x H pixels of RGB, with pixel (0, 0) set to CORNER.
std::string Bmp(uint32_t w, uint32_t h, uint32_t rgb, uint32_t corner) {
    // BMP rows are padded to a multiple of 4 bytes: 8 pixels take 24 with no padding, 2 pixels
    // take 6 and are padded to 8.
    const uint32_t stride = (w * 3 + 3) & ~3u;
    // 14 bytes of file header and 40 of info header, zeroed so that only the fields that matter
    // need setting.
    std::string bytes(54, '\0');
    const auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(v >> (8 * i));
        }
    };
    bytes[0] = 'B', bytes[1] = 'M';
    // The whole file size; for 8 x 6 pixels it is 54 + 24 * 6 = 198.
    put32(2, 54 + stride * h);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    bytes[26] = 1;
    bytes[28] = 24;
    // Row 0, the top one, is written last, so the corner colour ends up in the top left pixel once
    // the picture is read. Testing before the decrement lets the unsigned counter stop at 0.
    for (uint32_t row = h; row-- > 0;) {  // bottom-up
        std::string line(stride, '\0');
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t c = x == 0 && row == 0 ? corner : rgb;
            // Bytes go blue, green, red: 0x336699 is stored as 99 66 33.
            line[x * 3] = static_cast<char>(c), line[x * 3 + 1] = static_cast<char>(c >> 8);
            line[x * 3 + 2] = static_cast<char>(c >> 16);
        }
        bytes += line;
    }
    return bytes;
}

TEST(Theme, BitmapThemesAreKeyedByTheirTransparencyColour) {
    for (const char* transparency : {"255 0 255", "0xFF 0x00 0xFF", "ALPHA"}) {
        SCOPED_TRACE(transparency);
        C_SCRATCH_FOLDER folder;
        for (uint32_t i = 0; i < kSkinImageCount; ++i) {
            // Sides of 8 and 6 would expose a swapped tile width and height below. The one corner
            // pixel in the key colour is what the key should act on.
            folder.Write(std::string(SkinImageName(i)) + ".bmp", Bmp(8, 6, 0x336699, 0xFF00FF));
        }
        folder.Write("TRANSP.VNI", transparency);
        folder.Write("EditCursor.bmp", Bmp(2, 10, 0xFFFFFF, 0xFF00FF));
        // No hot point file: (0, 0).
        C_RENDER_CONTEXT context;
        ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        {
            // The skin lives in its own block so that it is gone before the view is destroyed, and
            // so that the checks after the block see what its destruction leaves.
            C_SKIN skin;
            ASSERT_TRUE(skin.LoadSkin(context, folder.Path().c_str()));
            EXPECT_TRUE(skin.Theme().bitmaps);
            EXPECT_TRUE(skin.Theme().findings.empty());
            EXPECT_EQ(skin.TileWidth(), 8u);
            EXPECT_EQ(skin.TileHeight(), 6u);
            EXPECT_EQ(skin.HotX(), 0);
            ASSERT_NE(skin.CaretQuad(), nullptr);
            EXPECT_EQ(skin.CaretQuad()->Width(), 2u);
            EXPECT_EQ(skin.CaretQuad()->Height(), 10u);
            const bool keyed = transparency[0] != 'A';
            const C_TEXTURE* corner = skin.Texture(kSkinTopLeft);
            const std::vector<uint8_t>& texels =
                C_RECORDING_DEVICE::Bytes(*corner->DeviceTexture());
            // Texels are 4 bytes each, so offsets 0 and 4 are the corner pixel and its right
            // neighbour.
            const uint32_t first = ReadLe32(texels.data(), 0);
            const uint32_t second = ReadLe32(texels.data(), 4);
            // With a key the corner's colour becomes 0; with ALPHA it stays 0xFF00FF. The mask
            // drops the top byte, so alpha is not checked here.
            EXPECT_EQ(first & 0xFFFFFF, keyed ? 0u : 0xFF00FFu);
            EXPECT_EQ(second & 0xFFFFFF, 0x336699u);
            // Installed as current on purpose, so that the skin is destroyed while still in use.
            SetCurrentSkin(&skin);
            SetDecorators(nullptr);
        }
        // A skin that goes leaves neither the current skin nor the decorator list.
        EXPECT_EQ(dynamic_cast<C_SKIN*>(&CurrentSkin()), nullptr);
        // Has to hold before element 0 is read; the one decorator left is the object that now
        // stands in as current skin.
        ASSERT_EQ(Decorators().size(), 1u);
        EXPECT_EQ(Decorators()[0], &CurrentSkin());
        context.DestroyView();
    }
}

}  // namespace
