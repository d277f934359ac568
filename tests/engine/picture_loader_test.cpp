// The picture loader: the reader chosen by the letter after the last '.', the files read
// through the file layer, and the picture type itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/pictures/png_writer.h"
#include "io/file_stream.h"

namespace {

// The folder ends in a slash, so a bare fixture name can be appended. The macro must expand to a
// string literal, because it is joined to the next one at compile time.
const std::string kFolder = VORN_FIXTURES_DIR "/engine/pictures/";

// Goes through the same file layer as the loader. EXPECT is used because ASSERT needs a function
// returning void; a missing fixture is therefore reported by name and the caller carries on with
// an empty vector.
std::vector<uint8_t> FixtureBytes(const char* name) {
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile((kFolder + name).c_str());
    EXPECT_TRUE(block) << name;
    // The bytes are copied out because the block is released when this function returns.
    return block ? std::vector<uint8_t>(block->Data(), block->Data() + block->Size())
                 : std::vector<uint8_t>{};
}

TEST(PictureFromFile, ReadsEachKindAndKeepsTheName) {
    const std::string bmpName = kFolder + "rgb_3x2.bmp";
    const auto bmp = PictureFromFile(bmpName.c_str());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->FileName(), bmpName);
    EXPECT_EQ(bmp->BitsPerPixel(), 24u);
    // A 24-bit picture has no alpha of its own, so GetArgb reports it as opaque, 0xFF.
    EXPECT_EQ(bmp->GetArgb(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bmp->GetArgb(1, 1), 0xFF808080u);

    const auto tga = PictureFromFile((kFolder + "alpha_2x2.tga").c_str());
    ASSERT_TRUE(tga);
    EXPECT_EQ(tga->BitsPerPixel(), 32u);
    EXPECT_EQ(tga->GetArgb(1, 0), 0x8000FF00u);
    // The alpha is 0, yet the blue must survive: colour is not cleared for transparent pixels.
    EXPECT_EQ(tga->GetArgb(0, 1), 0x000000FFu);

    // JPEG and PNG come as 24-bit pixels, the PNG's alpha dropped.
    const auto png = PictureFromFile((kFolder + "alpha_2x1.png").c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->BitsPerPixel(), 24u);
    EXPECT_EQ(png->GetArgb(1, 0), 0xFF00FFFFu);

    const auto jpg = PictureFromFile((kFolder + "grey_8x8.jpg").c_str());
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->Width(), 8u);
    EXPECT_EQ(jpg->BitsPerPixel(), 24u);
    // JPEG is lossy, so the grey may be off by up to 3 from 0x60; one channel is enough for a grey
    // picture.
    EXPECT_NEAR(static_cast<int>(jpg->GetArgb(4, 4) & 0xFF), 0x60, 3);
}

TEST(PictureFromFile, GamePathsResolveWithoutRegardToCase) {
    // The fixture is stored in lower case, so on a case-sensitive file system this passes only if
    // the loader itself matches names loosely.
    EXPECT_TRUE(PictureFromFile((kFolder + "RGB_3X2.BMP").c_str()));
}

TEST(PictureFromFile, MissingFileOrNameGivesNull) {
    EXPECT_FALSE(PictureFromFile((kFolder + "missing.bmp").c_str()));
    EXPECT_FALSE(PictureFromFile(nullptr));
}

// The reader follows the name, not the bytes, for B and T; other letters decode by content.
struct C_CHOICE_CASE {
    // The name handed to the loader. It need not exist on disk, because the bytes come from the
    // fixture.
    const char* name;
    const char* fixture;
    bool loads;
};

class PictureChoice : public testing::TestWithParam<C_CHOICE_CASE> {};

TEST_P(PictureChoice, ByLetterAfterLastDot) {
    const C_CHOICE_CASE& c = GetParam();
    const std::vector<uint8_t> bytes = FixtureBytes(c.fixture);
    const auto picture = PictureFromMemory(c.name, bytes.data(), bytes.size());
    EXPECT_EQ(picture != nullptr, c.loads);
    if (picture) {
        // The name is kept exactly as passed, with its case and backslashes.
        EXPECT_EQ(picture->FileName(), c.name);
    }
}

// Each row pairs a name with bytes that may not suit it. In "..\\Data\\Splash" the last '.' is
// followed by a backslash, which is neither B nor T, so the content decides and the JPEG loads. In
// "..\\Data.b\\Splash" the letter is b, so the BMP reader is used. Names with nothing after the
// last '.', or with no '.', do not load the BMP.
const C_CHOICE_CASE kChoiceCases[] = {
    {"a.bmp", "rgb_3x2.bmp", true},
    {"A.BMP", "rgb_3x2.bmp", true},
    {"a.b", "rgb_3x2.bmp", true},
    {"a.tga.bmp", "rgb_3x2.bmp", true},
    {"a.TgA", "alpha_2x2.tga", true},
    {"a.tga", "rgb_3x2.bmp", false},
    {"a.bmp", "alpha_2x2.tga", false},
    {"a.jpg", "alpha_2x1.png", true},
    {"a.png", "grey_8x8.jpg", true},
    {"a.gif", "grey_8x8.jpg", true},
    // Neither JPEG nor PNG: the content decoders know no BMP.
    {"a.jpg", "rgb_3x2.bmp", false},
    // The last '.' of the whole name counts, even in a folder's part.
    {"..\\Data\\Splash", "grey_8x8.jpg", true},
    {"..\\Data.b\\Splash", "rgb_3x2.bmp", true},
    {"a.bmp.", "rgb_3x2.bmp", false},
    {"bmp", "rgb_3x2.bmp", false},
    {"", "rgb_3x2.bmp", false},
};

// Test names may hold only letters, digits and underscores, which rules out the file names
// themselves. The index follows the table's order, so a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Names, PictureChoice, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<C_CHOICE_CASE>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(PictureFromMemory, KeepsPngAlphaOnlyWhenAsked) {
    const std::vector<uint8_t> bytes = FixtureBytes("alpha_2x1.png");
    const auto kept = PictureFromMemory("a.png", bytes.data(), bytes.size(), true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Layout(), E_PICTURE_LAYOUT::Bgra);
    EXPECT_EQ(kept->GetArgb(0, 0), 0xFFFFFF00u);
    // Alpha 0 is kept here, while the default load of the same pixel gives 0xFF00FFFF.
    EXPECT_EQ(kept->GetArgb(1, 0), 0x0000FFFFu);
    // The BMP and TGA readers are not changed by the flag.
    const std::vector<uint8_t> bmp = FixtureBytes("rgb_3x2.bmp");
    EXPECT_EQ(PictureFromMemory("a.bmp", bmp.data(), bmp.size(), true)->BitsPerPixel(), 24u);
}

TEST(Picture, CreateChecksSizesAndRows) {
    EXPECT_FALSE(C_PICTURE::Create(0, 1, E_PICTURE_LAYOUT::Bgr));
    EXPECT_FALSE(C_PICTURE::Create(1, 0, E_PICTURE_LAYOUT::Bgr));
    EXPECT_FALSE(C_PICTURE::Create(kMaxPictureSide + 1, 1, E_PICTURE_LAYOUT::Bgr));
    // Neither side is over kMaxPictureSide, so it is the two together that must be refused.
    EXPECT_FALSE(C_PICTURE::Create(kMaxPictureSide, kMaxPictureSide, E_PICTURE_LAYOUT::Bgr));
    // Four Bgra pixels need 16 bytes; a row of 15 is one short.
    EXPECT_FALSE(C_PICTURE::Create(4, 1, E_PICTURE_LAYOUT::Bgra, 15));

    // Three Bgr pixels fill 9 bytes, so a 12-byte row leaves 3 of padding, and two rows make 24.
    const auto picture = C_PICTURE::Create(3, 2, E_PICTURE_LAYOUT::Bgr, 12);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->TotalSize(), 24u);
    EXPECT_EQ(picture->Row(1) - picture->Row(0), 12);
    // Byte 6 is the first byte of pixel 2 (2 * 3). GetPixel puts the first byte highest, giving
    // 0xAB0000; the zeros below it show that Create hands out cleared pixels.
    picture->Row(1)[6] = 0xAB;
    EXPECT_EQ(picture->GetPixel(2, 1), 0xAB0000u);
    // Outside the picture reads as 0 rather than past its bytes.
    EXPECT_EQ(picture->GetPixel(3, 0), 0u);
    EXPECT_EQ(picture->GetArgb(0, 2), 0u);
}

TEST(PngWriter, EncodesAPictureAsTheLoaderGaveIt) {
    const auto tga = PictureFromFile((kFolder + "alpha_2x2.tga").c_str());
    ASSERT_TRUE(tga);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePicturePng(*tga, png));
    // Without the last argument the alpha would be dropped and the comparison below would fail.
    const auto back = PictureFromMemory("back.png", png.data(), png.size(), true);
    ASSERT_TRUE(back);
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 2; ++x) {
            EXPECT_EQ(back->GetArgb(x, y), tga->GetArgb(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
