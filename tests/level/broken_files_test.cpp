// Every reader of a level's files over small broken copies made here (cut short, emptied,
// header zeroed, counts raised): the warning each must give and what must still come through.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "io/text_table.h"
#include "io/vz_codec.h"
#include "io/warnings.h"
#include "io/word_list.h"
#include "level/click_map.h"
#include "level/drawing_file.h"
#include "level/passages.h"
#include "level/vorn_level.h"
#include "navigation/road_network.h"
#include "tests/io/broken_file_case.h"

namespace {

// The readers take this as the file's name, so the expected warnings start with a short, fixed "F"
// instead of a path.
constexpr const char* kFile = "F";
using broken_file::Cut;
using broken_file::ZeroedFrom;

const uint8_t* Bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Two rectangles written by the program's own coder, so a case starts from a sound file and
// whatever a reader complains of comes from the damage done to it. They read back as "5:ZONE0
// 5:ZONE1 ".
std::string CodedDrawing() {
    C_DRAWING drawing;
    for (int32_t i = 0; i < 2; ++i) {
        C_DRAWING_SHAPE shape;
        shape.type = kShapeRectangle;
        shape.number = i;
        shape.ints[2] = 10 + i;
        shape.caption = "ZONE" + std::to_string(i);
        drawing.shapes.push_back(shape);
    }
    std::vector<uint8_t> coded;
    WriteCodedDrawing(drawing, &coded);
    return std::string(coded.begin(), coded.end());
}

std::string Packed(const std::string& plain) {
    std::vector<uint8_t> packed;
    Compress(Bytes(plain), static_cast<uint32_t>(plain.size()), &packed);
    return std::string(packed.begin(), packed.end());
}

// The shapes that come through, as "TYPE:CAPTION" each.
std::string Shapes(const std::string& bytes) {
    C_DRAWING drawing;
    // A drawing that breaks off still hands over the shapes read before the break, so the list is
    // compared whatever became of the reading.
    ReadDrawing(Bytes(bytes), bytes.size(), &drawing, kFile);
    std::string out;
    for (const C_DRAWING_SHAPE& shape : drawing.shapes) {
        out += std::to_string(shape.type) + ":" + shape.caption + " ";
    }
    return out;
}

// The ids of the landmarks kept, then the number of roads: "2 roads 0" is landmark 2 and no road.
std::string Landmarks(const std::string& text) {
    C_ROAD_NETWORK roads;
    roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), kFile);
    std::string out;
    for (const auto& landmark : roads.Landmarks()) {
        out += std::to_string(landmark->uniqueId) + " ";
    }
    return out + "roads " + std::to_string(roads.Roads().size());
}

std::string Words(const std::string& text) {
    C_WORD_LIST list;
    // Has to come before the loading. With the ending null counted, 8 leaves room for words of 7
    // characters.
    list.SetMaxWordLength(8);
    list.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), 0, kFile);
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        out += std::string(list.GetItem(i)) + " ";
    }
    return out;
}

std::string Table(const std::string& text) {
    C_TEXT_TABLE table;
    table.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), kFile);
    std::string out;
    for (uint32_t i = 0; i < table.Count(); ++i) {
        out += std::string(table.KeyAt(i)) + "=" + table.ValueAt(i) + " ";
    }
    return out;
}

std::string Expanded(const std::string& bytes) {
    const auto block = DecompressFile(Bytes(bytes), static_cast<uint32_t>(bytes.size()), kFile);
    // The word "null" tells a refused file from one that expands to nothing, which would give an
    // empty string.
    return block ? std::string(reinterpret_cast<const char*>(block->Data()), block->Size())
                 : "null";
}

std::string ClickMap(const std::string& bytes) {
    const auto map = C_CLICK_MAP::CreateFromVz(Bytes(bytes), bytes.size(), kFile);
    return map ? "map" : "null";
}

// The passages that come through, as "NAME:LANDMARK1-LANDMARK2" each.
std::string Passages(const std::string& text) {
    C_PASSAGE_TABLE table;
    table.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), kFile);
    std::string out;
    // A passage that the file's end cuts short stays in the table with its missing landmark empty:
    // "Gap:A- ".
    for (int32_t i = 0; i < table.PassageCount(); ++i) {
        const C_PASSAGE& p = *table.PassageAt(i);
        out += p.name + ":" + p.landmark1 + "-" + p.landmark2 + " ";
    }
    return out;
}

// The sounds that come through, as "FILE=NAME" each.
std::string Sounds(const std::string& text) {
    std::string out;
    // An entry without both file and name yields nothing, and an overlong word arrives shortened
    // to 255 characters.
    for (const C_LEVEL_SOUND& sound :
         ReadSoundList(text.data(), static_cast<uint32_t>(text.size()), "", kFile)) {
        out += sound.file + "=" + sound.name + " ";
    }
    return out;
}

class BrokenFile : public testing::TestWithParam<broken_file::C_CASE> {};

TEST_P(BrokenFile, TellsWhatItSkipsAndKeepsWhatIsSound) {
    broken_file::ExpectCase(GetParam());
}

// Kept at namespace scope so that the cases' lambdas can use it without capturing. It is const:
// they damage copies, and other cases need it whole.
const std::string kCoded = CodedDrawing();

// The stated size of a .vz file raised to SIZE.
std::string RaisedSize(std::string bytes, uint8_t size) {
    // Byte 4 is the low byte of the size, enough for a size under 256. In the case that uses this,
    // 9 becomes 12, so the codes run out three bytes early. BYTES is a copy, and the caller's
    // string stays as it was.
    bytes[4] = static_cast<char>(size);
    return bytes;
}

// Name, reader call, what must come through, and the warnings in full and in order. How much
// survives depends on the fault: an unknown word costs its own line and the CIRCLE after it is
// read, a shape short of values stops the drawing there, and a .vz stream that ends early yields
// nothing at all. The two cuts of the coded drawing are told differently because 10 bytes end
// inside the header and 20 reach past it into the packed records.
const broken_file::C_CASE kCases[] = {
    {"text_drawing_intact",
     [] { return Shapes("GTM t 3\nRECTANGLE 1 2 3 4 0 0 0\nCAPTION = A\n"); }, "5:A ", ""},
    {"text_drawing_cut_in_a_shape",
     [] { return Shapes("GTM t 3\nRECTANGLE 1 2 3 4 0 0 0\nCIRCLE 1 2\n"); },
     "5: ", "F:3: CIRCLE without all its values: reading stops here\n"},
    {"text_drawing_unknown_word", [] { return Shapes("GTM t 3\nSQUARE 1\nCIRCLE 1 2 3 0 0 0\n"); },
     "3: ", "F:2: unknown word 'SQUARE' skipped\n"},
    {"text_drawing_block_value_missing", [] { return Shapes("GTM t 3\nLAYER\nLAYERID\n\n"); }, "",
     "F:3: LAYERID without its value: kept at its default\n"},
    {"drawing_empty", [] { return Shapes(""); }, "", "F: empty file; expected a drawing file\n"},
    {"drawing_header_zeroed", [] { return Shapes(ZeroedFrom(kCoded, 0, 16)); }, "",
     "F: header is neither \"GTM t VERSION\" nor coded \"GTM\"; expected a drawing file\n"},
    {"coded_drawing_intact", [] { return Shapes(kCoded); }, "5:ZONE0 5:ZONE1 ", ""},
    {"coded_drawing_header_after_gtm_zeroed", [] { return Shapes(ZeroedFrom(kCoded, 4, 4)); }, "",
     "F: coded header after \"GTM\" cut short or not \"t\"; expected a drawing file\n"},
    {"coded_drawing_cut_in_its_header", [] { return Shapes(Cut(kCoded, 10)); }, "",
     "F: coded header after \"GTM\" cut short or not \"t\"; expected a drawing file\n"},
    {"coded_drawing_cut_in_the_packing", [] { return Shapes(Cut(kCoded, 20)); }, "",
     "F: coded records without the zero-run signature; expected a drawing file\n"},
    {"text_roads_cut_and_unresolved",
     [] {
         // The first landmark has two of its three position values, so the rest of its block goes,
         // and then the landmark itself for want of a position. Landmark 2 stands. The first road
         // names 9, an id no landmark before it has; the second lacks its other end. One landmark
         // and no road remain.
         return Landmarks(
             "LANDMARK\nPOSITION 1 2\nUNIQUEID 1\n\nLANDMARK\nPOSITION 0 0 0\nUNIQUEID 2\n\n"
             "ROAD\nLANDMARK1 2\nLANDMARK2 9\n\nROAD\nLANDMARK1 2\n");
     },
     "2 roads 0",
     "F:2: POSITION without its values: the rest of the block is skipped\n"
     "F:1: LANDMARK without a POSITION: skipped\n"
     "F:9: ROAD to landmark 9, which no LANDMARK before it has: skipped\n"
     "F:13: ROAD without a LANDMARK2: skipped\n"},
    {"word_list_word_too_long", [] { return Words("one two averyverylongword three"); }, "one two ",
     "F:1: a word of 8 characters or more ends the file\n"},
    {"text_table_unclosed_quote", [] { return Table("A \"one\"\nB \"two\n"); }, "A=one ",
     "F:2: the value of B has no closing quote: skipped\n"},
    {"vz_intact", [] { return Expanded(Packed("abcabcabc")); }, "abcabcabc", ""},
    {"vz_empty", [] { return Expanded(""); }, "null", "F: empty file; expected a .vz file\n"},
    {"vz_cut_in_its_header", [] { return Expanded(Cut(Packed("abc"), 5)); }, "null",
     "F: shorter than its 8-byte header; expected a .vz file\n"},
    {"vz_size_raised", [] { return Expanded(RaisedSize(Packed("abcabcabc"), 12)); }, "null",
     "F: code stream ends before the stated size: nothing of it is read\n"},
    {"passages_cut_inside_an_entry",
     [] { return Passages("NAME Door LANDMARK1 A LANDMARK2 B\nNAME Gap LANDMARK1 A\n"); },
     "Door:A-B Gap:A- ", "F:3: the file ends inside passage Gap, before its LANDMARK2\n"},
    {"sounds_cut_inside_an_entry",
     [] { return Sounds("ARFROMFILE(\"door.wav\", DOOR);\nARFROMFILE(\"steps.wav\""); },
     "door.wav=DOOR ", "F:2: ARFROMFILE without a file and a name where the file ends: skipped\n"},
    {"sounds_word_too_long", [] { return Sounds("ARFROMFILE " + std::string(300, 'w') + " S\n"); },
     std::string(255, 'w') + "=S ", "F:1: a word of more than 255 characters: the rest is cut\n"},
    {"click_map_not_a_bitmap", [] { return ClickMap(Packed("no bitmap here")); }, "null",
     "F: its bitmap cannot be read; expected a 24-bit bitmap in the .vz form\n"},
};

// GoogleTest accepts parameter names of letters, digits and underscores, no two alike, so the
// names in the table keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFile, testing::ValuesIn(kCases), broken_file::CaseName);

TEST(BrokenFile, AnEmptyTextFileIsToldAndReadsAsNothing) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(testing::TempDir()) / ("empty_" + std::to_string(getpid()));
    // Opening for writing and closing at once leaves a file of no bytes.
    std::ofstream(path).close();
    C_WARNING_LIST warnings;
    {
        const C_WARNING_SCOPE scope(&warnings);
        C_WORD_LIST words;
        EXPECT_TRUE(words.LoadFromFile(path.c_str()));
        EXPECT_EQ(words.Count(), 0);
        C_PASSAGE_TABLE passages;
        passages.LoadPassages(path.c_str());
        EXPECT_EQ(passages.PassageCount(), 0);
    }
    // Both loads are told, in the order they ran, each with the kind of file it expected.
    EXPECT_EQ(warnings.Text(), path.string() + ": empty file; expected a word list\n" +
                                   path.string() + ": empty file; expected a passage list\n");
    fs::remove(path);
}

}  // namespace
