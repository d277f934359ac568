// Textures on the recording device: the cache, the alpha rule, colour keys, textures from
// pictures and raw pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/pictures/picture.h"
#include "engine/render/mesh.h"
#include "engine/render/state_words.h"
#include "engine/render/texture.h"
#include "io/byte_cursor.h"
#include "platform/ascii.h"
#include "platform/path_resolver.h"
#include "tests/engine/device_test_support.h"
#include "tests/io/temp_folder.h"

namespace {

// A bottom-up 24-bit BMP of W x H; pixel (x, y) (y from the top) is ARGB(x, y) without alpha.
std::vector<uint8_t> Bmp24(uint32_t w, uint32_t h, uint32_t (*argb)(uint32_t, uint32_t)) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes rounded up to
    // 12, a width of 2 gives 6 rounded up to 8.
    const uint32_t row = (w * 3 + 3) & ~3u;
    // 54 is the 14-byte file header plus the 40-byte info header. The vector starts zeroed, so
    // fields not written below are 0, among them the compression field, which means uncompressed.
    std::vector<uint8_t> b(54 + size_t{row} * h);
    b[0] = 'B';
    b[1] = 'M';
    WriteLe32(b.data(), 2, static_cast<uint32_t>(b.size()));
    WriteLe32(b.data(), 10, 54);
    WriteLe32(b.data(), 14, 40);
    WriteLe32(b.data(), 18, w);
    // A positive height marks the rows as stored bottom-up, which the row placement below has to
    // match.
    WriteLe32(b.data(), 22, h);
    WriteLe16(b.data(), 26, 1);
    WriteLe16(b.data(), 28, 24);
    WriteLe32(b.data(), 34, row * h);
    for (uint32_t y = 0; y < h; ++y) {
        // The top row goes last: for h = 2, y = 0 lands in stored row 1 and y = 1 in stored row 0.
        uint8_t* p = b.data() + 54 + size_t{h - 1 - y} * row;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t c = argb(x, y);
            // Stored as blue, green, red; the top byte of the ARGB value has no place in 24 bits
            // and is dropped.
            p[3 * x] = static_cast<uint8_t>(c);
            p[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            p[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return b;
}

// An uncompressed bottom-up 32-bit TGA of W x H with ARGB(x, y) per pixel.
std::vector<uint8_t> Tga32(uint32_t w, uint32_t h, uint32_t (*argb)(uint32_t, uint32_t)) {
    std::vector<uint8_t> b(18 + size_t{w} * h * 4);
    // Image type 2 is uncompressed true colour. The header is 18 bytes and the fields left at zero
    // mean no identification text and no colour map.
    b[2] = 2;
    WriteLe16(b.data(), 12, static_cast<uint16_t>(w));
    WriteLe16(b.data(), 14, static_cast<uint16_t>(h));
    b[16] = 32;
    // The low four bits give the number of alpha bits, 8. Bit 5 stays clear, which puts the origin
    // at the bottom left, so rows are written last to first as in the BMP.
    b[17] = 8;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Writing the ARGB value low byte first gives the blue, green, red, alpha order that a
            // 32-bit TGA uses.
            WriteLe32(b.data(), 18 + (size_t{h - 1 - y} * w + x) * 4, argb(x, y));
        }
    }
    return b;
}

uint32_t Gradient(uint32_t x, uint32_t y) {
    // The position is coded into the colour, x in red and y in green, so a texel read from the
    // wrong place is noticed: (2, 1) is 0xFF020140.
    return 0xFF000000u | (x << 16) | (y << 8) | 0x40;
}
uint32_t HalfAlpha(uint32_t x, uint32_t y) {
    return 0x80000000u | (x << 16) | (y << 8);
}
uint32_t Keyed(uint32_t x, uint32_t) {
    // Column 1 is the key colour in every row; the other columns share one colour that must come
    // through unchanged.
    return x == 1 ? 0xFFFF00FFu : 0xFF123456u;
}

// The texel (x, y) of a 32-bit texture as ARGB.
uint32_t Texel(const C_TEXTURE& texture, uint32_t x, uint32_t y) {
    // Works only for formats of four bytes per texel whose rows follow each other without padding.
    // A 16-bit texture such as the R5G6B5 one below has to be compared by its bytes instead.
    const std::vector<uint8_t>& bytes = C_RECORDING_DEVICE::Bytes(*texture.DeviceTexture());
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + (size_t{y} * texture.Width() + x) * 4, 4);
    return v;
}

class DeviceTextureTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A folder of the test's own under the temporary folder: names are read by the letter
        // after their last dot, so a dot in the build folder's path must not reach them.
        m_folder = m_temp.Path("");
        platform::ForgetResolvedFolders();
    }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = m_folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Folders remembered before this point may not know the new file, so they are forgotten
        // each time one is written.
        platform::ForgetResolvedFolders();
        return path.string();
    }
    C_TEMP_FOLDER m_temp;
    std::filesystem::path m_folder;
};

TEST_F(DeviceTextureTest, GetLoadsOnceAndFindsTheNameWhateverItsCase) {
    const std::string path = Write("Wall.bmp", Bmp24(3, 2, Gradient));
    // Counts are compared with this starting value, so the test does not depend on the context
    // being empty at first.
    const size_t before = m_context.TextureCount();
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Get(m_context, path));
    ASSERT_NE(texture, nullptr);
    // The counts are what is tested: the cache hands out one more reference per Get.
    EXPECT_EQ(texture->RefCount(), 1);
    EXPECT_EQ(texture->Width(), 3u);
    EXPECT_EQ(texture->Height(), 2u);
    EXPECT_EQ(texture->FormatCode(), uint32_t{C_TEXTURE::FormatX8R8G8B8});
    EXPECT_EQ(texture->BytesPerPixel(), 4u);
    EXPECT_EQ(texture->Name(), path);
    // The top byte is masked off because it carries no meaning in an X8R8G8B8 texture.
    EXPECT_EQ(Texel(*texture, 2, 1) & 0xFFFFFF, Gradient(2, 1) & 0xFFFFFF);
    EXPECT_EQ(m_device->CountLines("CreateTexture"), 1u);

    // The upper-cased path reaches the same object: no second device texture is created and the
    // count of textures does not grow.
    TM_REF<C_TEXTURE> again =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Get(m_context, platform::AsciiUppered(path)));
    EXPECT_EQ(again.Get(), texture.Get());
    EXPECT_EQ(texture->RefCount(), 2);
    EXPECT_EQ(m_device->CountLines("CreateTexture"), 1u);
    EXPECT_EQ(m_context.TextureCount(), before + 1);
    again.Reset();
    // Find returns a plain pointer and adds no reference. If it added one, the texture would
    // outlive the Reset below and the next lookup would still succeed.
    EXPECT_EQ(C_TEXTURE::Find(m_context, path), texture.Get());
    texture.Reset();
    // The cache holds no reference of its own, so releasing the last one outside removes the entry
    // and frees the device texture.
    EXPECT_EQ(C_TEXTURE::Find(m_context, path), nullptr);
    EXPECT_EQ(m_context.TextureCount(), before);
    EXPECT_EQ(m_device->LiveTextures(), 0u);
}

TEST_F(DeviceTextureTest, MissingOrUndecodableFilesGiveNoTexture) {
    EXPECT_EQ(C_TEXTURE::Get(m_context, (m_folder / "missing.bmp").string()), nullptr);
    // Starts with the BMP signature but ends within the file header, so it must fail in decoding
    // and not by its name.
    EXPECT_EQ(C_TEXTURE::Get(m_context, Write("noise.bmp", {'B', 'M', 1, 2, 3})), nullptr);
    // The bytes are a valid BMP; only the missing extension makes this fail.
    EXPECT_EQ(C_TEXTURE::Get(m_context, Write("noextension", Bmp24(2, 2, Gradient))), nullptr);
    EXPECT_EQ(C_TEXTURE::Get(m_context, ""), nullptr);
    EXPECT_EQ(m_device->LiveTextures(), 0u);
}

TEST_F(DeviceTextureTest, AlphaRule) {
    const std::vector<uint8_t> tga = Tga32(2, 2, HalfAlpha);
    const std::vector<uint8_t> bmp = Bmp24(2, 2, Gradient);
    // With flags 0 the extension decides, in either case of letters: TGA has alpha and BMP has
    // none. kFlagAlpha makes a BMP count as having alpha while its format stays X8R8G8B8, so
    // HasAlpha and the format code are separate answers.
    struct C_CASE {
        const char* name;
        const std::vector<uint8_t>* bytes;
        uint32_t flags;
        bool alpha;
        uint32_t code;
    } const cases[] = {
        {"sky.TGA", &tga, 0, true, C_TEXTURE::FormatA8R8G8B8},
        {"sky2.tga", &tga, 0, true, C_TEXTURE::FormatA8R8G8B8},
        {"wall.bmp", &bmp, 0, false, C_TEXTURE::FormatX8R8G8B8},
        {"glass.bmp", &bmp, C_TEXTURE::kFlagAlpha, true, C_TEXTURE::FormatX8R8G8B8},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::FromMemory(m_context, c.name, c.bytes->data(), c.bytes->size(), 0, c.flags));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->HasAlpha(), c.alpha);
        EXPECT_EQ(texture->FormatCode(), c.code);
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        // Setting the texture passes its alpha answer on to the mesh's state words: blending and
        // alpha test go on together, and the sampler changes from linear to point.
        mesh->SetTexture(0, texture.Get());
        const C_STATE_WORDS& w = mesh->States();
        EXPECT_EQ((w.blend & state_word::kBlendAlphaBlend) != 0, c.alpha);
        EXPECT_EQ((w.blend & state_word::kBlendAlphaTest) != 0, c.alpha);
        EXPECT_EQ(state_word::SamplerMin(w.stageSampler[0]),
                  c.alpha ? uint32_t{d3d::TEXF_POINT} : uint32_t{d3d::TEXF_LINEAR});
    }
    // The TGA keeps its alpha: 0x80 in every texel.
    TM_REF<C_TEXTURE> texture =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::FromMemory(m_context, "a.tga", tga.data(), tga.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Texel(*texture, 1, 0), HalfAlpha(1, 0));
}

TEST_F(DeviceTextureTest, ColorKeyMakesItsPixelsTransparentBlack) {
    // Three pixels in one row, with the key colour only in the middle, so its neighbours show that
    // nothing else is cleared.
    const std::vector<uint8_t> bmp = Bmp24(3, 1, Keyed);
    TM_REF<C_TEXTURE> keyed = TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::FromMemory(
        m_context, "keyed.bmp", bmp.data(), bmp.size(), C_TEXTURE::kColorKeyOn, 0, 0x00FF00FF));
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->FormatCode(), uint32_t{C_TEXTURE::FormatA8R8G8B8});
    EXPECT_EQ(Texel(*keyed, 0, 0), 0xFF123456u);
    // The whole texel becomes 0, colour included and not just its alpha. The format therefore has
    // to be one with alpha, though the BMP has none.
    EXPECT_EQ(Texel(*keyed, 1, 0), 0u);
    keyed.Reset();
    // A mode without bit 0 uses no key.
    TM_REF<C_TEXTURE> plain = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromMemory(m_context, "plain.bmp", bmp.data(), bmp.size(), 2, 0, 0xFF00FF));
    ASSERT_NE(plain, nullptr);
    // The key colour is passed here too, yet the pixel keeps its magenta.
    EXPECT_EQ(Texel(*plain, 1, 0) & 0xFFFFFF, 0xFF00FFu);
}

TEST_F(DeviceTextureTest, CreateCopiesRowsAndRefusesBadRequests) {
    // Full red, green and blue and then white in 5-6-5 bits, so each texel differs and a swapped
    // row or column would show.
    const uint16_t pixels[2 * 2] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 2, 2, pixels, C_TEXTURE::FormatR5G6B5));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->BytesPerPixel(), 2u);
    EXPECT_EQ(texture->Name(), "");
    const std::vector<uint8_t>& bytes = C_RECORDING_DEVICE::Bytes(*texture->DeviceTexture());
    ASSERT_EQ(bytes.size(), 8u);
    // Two rows of two 2-byte texels arrive byte for byte: the source rows are read as tightly
    // packed and nothing is converted.
    EXPECT_EQ(std::memcmp(bytes.data(), pixels, 8), 0);
    texture.Reset();

    EXPECT_EQ(C_TEXTURE::Create(m_context, 0, 4, nullptr, 0), nullptr);
    EXPECT_EQ(C_TEXTURE::Create(m_context, 4, 0, nullptr, 0), nullptr);
    // Format codes run from 0 to kFormatCodeCount - 1, so the count itself is the first one
    // refused.
    EXPECT_EQ(C_TEXTURE::Create(m_context, 4, 4, nullptr, C_TEXTURE::kFormatCodeCount), nullptr);
    EXPECT_EQ(C_TEXTURE::Create(m_context, kMaxPictureSide + 1, 1, nullptr, 0), nullptr);
    m_device->FailCreation(true);
    // A failure in the device comes back as null, and the check after it confirms that no device
    // texture is left behind.
    EXPECT_EQ(C_TEXTURE::Create(m_context, 4, 4, nullptr, 0), nullptr);
    m_device->FailCreation(false);
    EXPECT_EQ(m_device->LiveTextures(), 0u);
}

TEST_F(DeviceTextureTest, FormatCodeTable) {
    // The position in this array is the format code, and `bytes` runs parallel to it. A new code
    // needs an entry in both, since the loop goes up to kFormatCodeCount.
    const uint32_t formats[] = {d3d::FMT_X8R8G8B8, d3d::FMT_R8G8B8,   d3d::FMT_A8R8G8B8,
                                d3d::FMT_V8U8,     d3d::FMT_X1R5G5B5, d3d::FMT_R5G6B5,
                                d3d::FMT_X4R4G4B4, d3d::FMT_A8};
    const uint32_t bytes[] = {4, 3, 4, 2, 2, 2, 2, 1};
    for (uint32_t code = 0; code < C_TEXTURE::kFormatCodeCount; ++code) {
        EXPECT_EQ(C_TEXTURE::DeviceFormat(code), formats[code]);
        // Checked in both directions, so no two codes may share a device format.
        EXPECT_EQ(C_TEXTURE::FormatCode(formats[code]), static_cast<int32_t>(code));
        EXPECT_EQ(d3d::FormatBytesPerPixel(formats[code]), bytes[code]);
    }
    EXPECT_EQ(C_TEXTURE::DeviceFormat(8), uint32_t{d3d::FMT_UNKNOWN});
}

TEST_F(DeviceTextureTest, FromPictureClipsTheRectangleAndConvertsPixels) {
    std::unique_ptr<C_PICTURE> rgb = C_PICTURE::Create(3, 2, E_PICTURE_LAYOUT::Bgr);
    std::unique_ptr<C_PICTURE> rgba = C_PICTURE::Create(3, 2, E_PICTURE_LAYOUT::Abgr);
    ASSERT_NE(rgb, nullptr);
    ASSERT_NE(rgba, nullptr);
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x) {
            // Each pixel carries its own column in blue and row in green, which tells the checks
            // below which picture pixel a texel came from.
            uint8_t* p = rgb->Row(y) + x * 3;
            p[0] = static_cast<uint8_t>(x);  // blue
            p[1] = static_cast<uint8_t>(y);  // green
            p[2] = 0x80;                     // red
            uint8_t* q = rgba->Row(y) + x * 4;
            // Abgr stores alpha first, so the colour bytes sit one place later than in the Bgr
            // picture.
            q[0] = 0x40;  // alpha
            q[1] = static_cast<uint8_t>(x);
            q[2] = static_cast<uint8_t>(y);
            q[3] = 0x80;
        }
    }
    // A 4 x 4 rectangle from (1, -1): only picture columns 1..2 and rows 0..1 land, at (0, 1).
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromPicture(m_context, *rgb, 1, -1, 4, 4, C_TEXTURE::FormatX8R8G8B8));
    ASSERT_NE(texture, nullptr);
    // Clipping limits what is copied, not the size: the texture keeps the requested 4 x 4 and the
    // uncovered texels are 0.
    EXPECT_EQ(texture->Width(), 4u);
    EXPECT_EQ(Texel(*texture, 0, 0), 0u);
    EXPECT_EQ(Texel(*texture, 0, 1), 0x00800001u);  // picture (1, 0), fourth byte 0
    EXPECT_EQ(Texel(*texture, 1, 2), 0x00800102u);  // picture (2, 1)
    // Column 2 of the rectangle is picture column 1 + 2 = 3, one past the last.
    EXPECT_EQ(Texel(*texture, 2, 1), 0u);
    EXPECT_EQ(Texel(*texture, 0, 3), 0u);

    texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::FromPicture(m_context, *rgba, 0, 0, 3, 2, C_TEXTURE::FormatA8R8G8B8));
    ASSERT_NE(texture, nullptr);
    // Picture pixel (2, 1): alpha 0x40, red 0x80, green 1, blue 2, reordered from the picture's
    // bytes into ARGB.
    EXPECT_EQ(Texel(*texture, 2, 1), 0x40800102u);

    // Entirely outside, or far enough to overflow 32 bits: an empty texture, no fault.
    for (int32_t x : {-100, 100, INT32_MAX, INT32_MIN}) {
        texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::FromPicture(m_context, *rgb, x, 0, 2, 2, C_TEXTURE::FormatX8R8G8B8));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Texel(*texture, 0, 0), 0u);
    }
}

TEST_F(DeviceTextureTest, TexturesNeedAViewInTheirContext) {
    // The view owned the device, so m_view and m_device must not be used after this. TearDown
    // calls DestroyView once more, on a context that has no view by then.
    m_context.DestroyView();
    EXPECT_EQ(C_TEXTURE::Create(m_context, 2, 2, nullptr, 0), nullptr);
    // A picture that decodes elsewhere in these tests, so the null result comes from the absent
    // view.
    const std::vector<uint8_t> bmp = Bmp24(2, 2, Gradient);
    EXPECT_EQ(C_TEXTURE::FromMemory(m_context, "a.bmp", bmp.data(), bmp.size()), nullptr);
}

TEST_F(DeviceTextureTest, ADestroyedTextureIsForgottenByTheViewCache) {
    TM_REF<C_TEXTURE> first =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Create(m_context, 2, 2, nullptr, 0));
    m_view->SetTexture(0, first->DeviceTexture());
    first.Reset();
    // Destroying the texture also takes it off the device's stage, so the device is not left with
    // a pointer to a freed one.
    EXPECT_EQ(m_device->Texture(0), nullptr);
    // The new texture may be given the address of the old one. A view that still remembered the
    // old pointer would take the next SetTexture for a repeat and skip it; the single logged call
    // shows that it does not.
    TM_REF<C_TEXTURE> second =
        TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Create(m_context, 2, 2, nullptr, 0));
    m_device->ClearLog();
    m_view->SetTexture(0, second->DeviceTexture());
    EXPECT_EQ(m_device->Texture(0), second->DeviceTexture());
    EXPECT_EQ(m_device->CountLines("SetTexture 0 #"), 1u);
}

}  // namespace
