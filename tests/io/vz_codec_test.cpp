/*
 * Checks the .vz codec in both directions and the opening of a plain file or its .vz counterpart.
 * The format is a dictionary coder: each code after the first adds the previous expansion plus one
 * byte as an entry, until the dictionary is full. Image builds streams by hand, so that Decompress
 * can be tested on exact codes and malformed input without relying on Compress; the round trips
 * then join the two. Failures are told by a null block and an E_VZ_FAULT, which the tests often
 * preset to another value to prove that it was written.
 */
#include "io/vz_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "io/byte_cursor.h"
#include "tests/io/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A .vz image: header with SIZE, then the code bytes.
Bytes Image(uint32_t size, const Bytes& codes) {
    Bytes image(8 + codes.size(), 0);
    // The stated size stands at offset 4 in the 8-byte header; the four bytes before it stay zero.
    WriteLe32(image.data(), 4, size);
    for (size_t i = 0; i < codes.size(); ++i) {
        image[8 + i] = codes[i];
    }
    return image;
}

std::string Text(const C_MEMORY_BLOCK& block) {
    return std::string(reinterpret_cast<const char*>(block.Data()), block.Size());
}

// 'a' and 'b' as one-byte codes; 256 and 258 as two-byte codes.
const Bytes kAbababa = {0x80 | 'a', 0x80 | 'b', 0x00, 0x80, 0x00, 0x82};

// The codes expand to "a", "b", "ab" and "aba". After three codes the entries are 256 = "ab" and
// 257 = "ba", so 258 is named before it exists. It must then be the previous expansion plus its
// own first byte, "ab" + "a", which brings the output to 7 bytes.
TEST(VzDecompress, CodeForTheEntryNotYetDefinedRepeatsThePreviousExpansion) {
    const Bytes image = Image(7, kAbababa);
    E_VZ_FAULT fault = E_VZ_FAULT::kOutOfMemory;
    const std::unique_ptr<C_MEMORY_BLOCK> block =
        Decompress(image.data(), uint32_t(image.size()), &fault);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(fault, E_VZ_FAULT::kNone);
    EXPECT_EQ(Text(*block), "abababa");
}

// An empty result is a block of size 0, so null remains the mark of a failure.
TEST(VzDecompress, EmptyImageGivesAnEmptyBlock) {
    const Bytes image = Image(0, {});
    const std::unique_ptr<C_MEMORY_BLOCK> block = Decompress(image.data(), 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Size(), 0u);
}

struct C_FAULT_CASE {
    const char* what;
    Bytes image;
    E_VZ_FAULT fault;
};

TEST(VzDecompress, EveryMalformedImageIsRefusedWithItsFault) {
    // A two-byte code is stored high byte first, less 128: 0x00 0x81 is 129, code 257. After a
    // single code the next entry is 256, so 257 is already beyond it. A size of exactly 256 MiB
    // passes the size check and fails later for want of codes. In the case of an entry past the
    // size, "abab" fits in 5 bytes but the following "aba" does not.
    const C_FAULT_CASE cases[] = {
        {"no bytes", {}, E_VZ_FAULT::kShortHeader},
        {"seven bytes", {0, 0, 0, 0, 1, 0, 0}, E_VZ_FAULT::kShortHeader},
        {"size above 256 MiB", Image(kVzMaxSize + 1, {0x80 | 'a'}), E_VZ_FAULT::kSizeTooLarge},
        {"size of 256 MiB that two codes cannot fill", Image(kVzMaxSize, {0xE1, 0xE1}),
         E_VZ_FAULT::kEndsEarly},
        {"first code names an entry", Image(2, {0x00, 0x80}), E_VZ_FAULT::kFirstNotLiteral},
        {"first code cut off", Image(1, {0x00}), E_VZ_FAULT::kCutCode},
        {"code beyond the next entry", Image(3, {0xE1, 0x00, 0x81}), E_VZ_FAULT::kCodeBeyondNext},
        {"highest code", Image(3, {0xE1, 0x7F, 0xFF}), E_VZ_FAULT::kCodeBeyondNext},
        {"two-byte code cut off", Image(3, {0xE1, 0x01}), E_VZ_FAULT::kCutCode},
        {"codes end early", Image(5, {0xE1, 0xE2}), E_VZ_FAULT::kEndsEarly},
        {"no codes for a non-empty size", Image(1, {}), E_VZ_FAULT::kEndsEarly},
        {"literal past the size", Image(1, {0xE1, 0xE2}), E_VZ_FAULT::kTooLong},
        {"entry past the size", Image(5, kAbababa), E_VZ_FAULT::kTooLong},
        {"code for an empty size", Image(0, {0xE1}), E_VZ_FAULT::kTooLong},
    };
    for (const C_FAULT_CASE& c : cases) {
        E_VZ_FAULT fault = E_VZ_FAULT::kNone;
        EXPECT_EQ(Decompress(c.image.data(), uint32_t(c.image.size()), &fault), nullptr) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what << ": " << VzFaultText(fault);
    }
}

TEST(VzDecompress, FaultsHaveTexts) {
    EXPECT_STREQ(VzFaultText(E_VZ_FAULT::kShortHeader), "shorter than its 8-byte header");
    EXPECT_STREQ(VzFaultText(E_VZ_FAULT::kEndsEarly), "code stream ends before the stated size");
}

// The match is exact, not just a round trip. After "a", "b" and "ab" the entry 258 = "aba" has
// just been made, and the compressor must use it at once for the last three bytes.
TEST(VzCompress, WritesTheLongestKnownPrefixCodes) {
    const std::string text = "abababa";
    Bytes packed;
    ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>(text.data()), 7, &packed));
    EXPECT_EQ(packed, Image(7, kAbababa));
}

// The stated size is far larger than the one byte behind the pointer, so the refusal has to come
// before the data is read. Old content of the output is cleared on failure too.
TEST(VzCompress, RefusesWhatNoReaderWouldTake) {
    const uint8_t byte = 0;
    Bytes packed = {1, 2, 3};
    EXPECT_FALSE(Compress(&byte, kVzMaxSize + 1, &packed));
    EXPECT_TRUE(packed.empty());
}

// How many codes the stream of a .vz image holds.
size_t CodeCount(const Bytes& image) {
    size_t count = 0;
    // A set top bit marks a one-byte code, a clear one the first of two bytes. The six bytes of
    // kAbababa thus count as 1 + 1 + 2 + 2 bytes, four codes.
    for (size_t i = 8; i < image.size(); i += (image[i] & 0x80) ? 1 : 2) {
        ++count;
    }
    return count;
}

// The same seed gives the same bytes on each run. Values lie below alphabet, so 3 gives the bytes
// 0 to 2 and 256 gives the full range.
Bytes RandomBytes(size_t size, uint32_t seed, int alphabet) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random() % alphabet);
    }
    return bytes;
}

Bytes TextLike(size_t size) {
    const char* words[] = {"the ", "door ",        "opens ", "Zimpet ", "takes ", "key\r\n",
                           "a ",   "\"Quimbel\" ", "walks ", "to ",     "12.5 ",  "GRFROMFILE "};
    std::mt19937 random(7);
    Bytes text;
    while (text.size() < size) {
        const char* word = words[random() % 12];
        text.insert(text.end(), word, word + std::char_traits<char>::length(word));
    }
    // The loop stops at or past the size, so the last word may be cut here.
    text.resize(size);
    return text;
}

// The repeated byte leans on the code for the entry not yet defined: after one 'z' the next code
// is already 256 = "zz". The case with all 256 values covers bytes from 128 up, which do not fit a
// one-byte code.
TEST(VzCodec, RoundTrips) {
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0xFF}},
        {"one repeated byte", Bytes(100000, 'z')},
        {"random bytes", RandomBytes(300000, 1, 256)},
        {"few symbols", RandomBytes(300000, 2, 3)},
        {"text-like", TextLike(1 << 20)},
        {"every byte value",
         [] {
             Bytes all(256);
             for (int i = 0; i < 256; ++i) {
                 all[i] = uint8_t(255 - i);
             }
             return all;
         }()},
    };
    for (const auto& c : cases) {
        Bytes packed;
        ASSERT_TRUE(Compress(c.data.data(), uint32_t(c.data.size()), &packed)) << c.what;
        E_VZ_FAULT fault = E_VZ_FAULT::kOutOfMemory;
        const std::unique_ptr<C_MEMORY_BLOCK> block =
            Decompress(packed.data(), uint32_t(packed.size()), &fault);
        ASSERT_NE(block, nullptr) << c.what << ": " << VzFaultText(fault);
        // Must be fatal and come before the comparison, because std::equal reads as many bytes
        // from the block as the original data has.
        ASSERT_EQ(block->Size(), c.data.size()) << c.what;
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), block->Data())) << c.what;
    }
}

// Random bytes seldom repeat in long runs, so they need enough codes to go well past the full
// dictionary. Both sides must stop adding entries at the same code; otherwise later codes would
// name different texts.
TEST(VzCodec, RoundTripsPastAFullDictionary) {
    const Bytes data = RandomBytes(400000, 3, 256);
    Bytes packed;
    ASSERT_TRUE(Compress(data.data(), uint32_t(data.size()), &packed));
    // Each code after the first defines an entry until the dictionary is full.
    ASSERT_GT(CodeCount(packed), size_t{kVzMaxEntries} + 10000);
    const std::unique_ptr<C_MEMORY_BLOCK> block =
        Decompress(packed.data(), uint32_t(packed.size()));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), block->Data()));
}

TEST(VzDecompress, FullDictionaryTakesNoNewEntries) {
    // 32512 literal codes fill the dictionary; code 256 + 32511 would be the next entry but
    // none is made any more, and the code after it names nothing.
    Bytes codes;
    // The bound is inclusive because the first code defines nothing: kVzMaxEntries + 1 codes make
    // kVzMaxEntries entries. Masking with 0x7F keeps each literal in one byte.
    for (uint32_t i = 0; i <= kVzMaxEntries; ++i) {
        codes.push_back(0x80 | (i & 0x7F));
    }
    const uint32_t literals = kVzMaxEntries + 1;
    // With 32511 entries this is 32638, written as 0x7F 0x7E. The high byte stays below 0x80, as a
    // two-byte code requires.
    const uint32_t last = 256 + kVzMaxEntries - 1 - 128;  // the last entry, two literals long
    Bytes good = codes;
    good.push_back(uint8_t(last >> 8));
    good.push_back(uint8_t(last));
    Bytes image = Image(literals + 2, good);
    std::unique_ptr<C_MEMORY_BLOCK> block = Decompress(image.data(), uint32_t(image.size()));
    ASSERT_NE(block, nullptr);

    // The code that would name the next entry still repeats the previous expansion.
    const uint32_t next = 256 + kVzMaxEntries - 128;
    Bytes repeat = codes;
    repeat.push_back(uint8_t(next >> 8));
    repeat.push_back(uint8_t(next));
    image = Image(literals + 2, repeat);
    block = Decompress(image.data(), uint32_t(image.size()));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Data()[literals], block->Data()[literals - 1]);
    EXPECT_EQ(block->Data()[literals + 1], block->Data()[literals - 1]);

    // One higher again. Even with a full dictionary the limit stays at the next entry, so this
    // code is refused.
    const uint32_t beyond = 256 + kVzMaxEntries + 1 - 128;
    Bytes bad = codes;
    bad.push_back(uint8_t(beyond >> 8));
    bad.push_back(uint8_t(beyond));
    image = Image(literals + 2, bad);
    E_VZ_FAULT fault = E_VZ_FAULT::kNone;
    EXPECT_EQ(Decompress(image.data(), uint32_t(image.size()), &fault), nullptr);
    EXPECT_EQ(fault, E_VZ_FAULT::kCodeBeyondNext);
}

// With no scene.ase in the folder, the extension is replaced and scene.vz is unpacked. Once the
// plain file exists it is taken instead, and it is found under a name in different case.
TEST(OpenPlainOrCompressed, PlainFileWinsOverTheCompressedOne) {
    C_TEMP_FOLDER folder;
    Bytes packed;
    ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>("packed"), 6, &packed));
    folder.Write("scene.vz", std::string(packed.begin(), packed.end()));

    E_VZ_FAULT fault = E_VZ_FAULT::kOutOfMemory;
    std::unique_ptr<C_MEMORY_BLOCK> block =
        OpenPlainOrCompressed(folder.Path("scene.ase").c_str(), &fault);
    ASSERT_NE(block, nullptr) << VzFaultText(fault);
    EXPECT_EQ(Text(*block), "packed");

    // Write also calls ForgetResolvedFolders, so that the lookup below can see a file added after
    // the folder was first searched.
    folder.Write("scene.ase", "plain");
    block = OpenPlainOrCompressed(folder.Path("SCENE.ase").c_str(), &fault);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Text(*block), "plain");
    EXPECT_EQ(fault, E_VZ_FAULT::kNone);
}

// The dot in level.01 must not be taken for an extension, with either kind of slash. A name
// without an extension gets .vz added, and of scene.tar.gz just the last part is replaced, giving
// scene.tar.vz.
TEST(OpenPlainOrCompressed, ExtensionIsTheLastComponentsOnly) {
    C_TEMP_FOLDER folder;
    // Made by hand because Write opens a file but creates no folder for it.
    std::filesystem::create_directory(folder.Path("level.01"));
    Bytes packed;
    ASSERT_TRUE(Compress(reinterpret_cast<const uint8_t*>("x"), 1, &packed));
    folder.Write("level.01/scene.vz", std::string(packed.begin(), packed.end()));
    folder.Write("level.01/scene.tar.vz", std::string(packed.begin(), packed.end()));
    folder.Write("level.01/noext.vz", std::string(packed.begin(), packed.end()));
    for (const char* name :
         {"level.01/scene", "level.01\\scene.x", "level.01/scene.tar.gz", "level.01/noext"}) {
        EXPECT_NE(OpenPlainOrCompressed(folder.Path(name).c_str()), nullptr) << name;
    }
}

TEST(OpenPlainOrCompressed, MissingAndBrokenFilesSayWhy) {
    C_TEMP_FOLDER folder;
    E_VZ_FAULT fault = E_VZ_FAULT::kNone;
    EXPECT_EQ(OpenPlainOrCompressed(folder.Path("none.txt").c_str(), &fault), nullptr);
    EXPECT_EQ(fault, E_VZ_FAULT::kNoFile);
    // The five bytes are fewer than the header needs. The fault of the .vz file is handed on, so a
    // broken file can be told from a missing one.
    folder.Write("broken.vz", "short");
    EXPECT_EQ(OpenPlainOrCompressed(folder.Path("broken.txt").c_str(), &fault), nullptr);
    EXPECT_EQ(fault, E_VZ_FAULT::kShortHeader);
    EXPECT_EQ(OpenPlainOrCompressed(nullptr, &fault), nullptr);
}

}  // namespace
