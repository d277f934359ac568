/*
 * Feeds ReadDrawing both forms of a drawing, text and coded, and checks what it keeps, skips and
 * refuses. The two Read helpers pass no hint of the form, so the reader has to tell it from the
 * bytes. Coded input is put together by C_RECORDS, which writes the unpacked words, and by Coded,
 * which packs and scrambles them behind a plain header. ExpectSameDrawing ties the forms together:
 * the text fixture is checked field by field, the coded fixture against the text one, and the
 * writer by reading its output back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/byte_cursor.h"
#include "level/drawing_codec.h"
#include "level/drawing_file.h"

namespace {

using C_BYTES = std::vector<uint8_t>;

// In little endian kGtm is the bytes G, T, M and zero, so a coded file opens with the same three
// letters as a text one.
constexpr uint32_t kGtm = 5067847, kT = 7, kEnd = 15, kCaption = 12, kBackground = 11;
constexpr uint32_t kLayer = 131072, kLayerId = 131073, kRectangle = 65541, kCircle = 65540;

// Binary mode keeps line ends and coded bytes as stored, and stream-buffer iterators skip no
// blanks. A file that cannot be opened gives an empty vector, which the reader refuses.
C_BYTES ReadFixture(const char* name) {
    std::ifstream file(std::string(VORN_FIXTURES_DIR) + "/level/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The length is the string's own, without a terminating zero. READ may be null for tests that look
// at the drawing alone; otherwise it is overwritten, whatever the caller put in.
C_DRAWING Read(const std::string& text, bool* read = nullptr) {
    C_DRAWING drawing;
    const bool ok =
        ReadDrawing(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &drawing);
    if (read != nullptr) {
        *read = ok;
    }
    return drawing;
}

C_DRAWING Read(const C_BYTES& bytes, bool* read = nullptr) {
    C_DRAWING drawing;
    const bool ok = ReadDrawing(bytes.data(), bytes.size(), &drawing);
    if (read != nullptr) {
        *read = ok;
    }
    return drawing;
}

// The unpacked records of a coded drawing, written value by value.
class C_RECORDS {
public:
    // Each writer returns the object itself, so a record is one chain in file order:
    // Code(kCaption).Text("zone") gives 4 + 4 + 4 bytes.
    C_RECORDS& Code(uint32_t value) {
        AppendLe32(&m_bytes, value);
        return *this;
    }
    C_RECORDS& Float(float value) { return Code(std::bit_cast<uint32_t>(value)); }
    // The stated length goes in front and need not match the text, which gets no terminating zero:
    // Text("abc", 1000) claims 1000 bytes and supplies 3.
    C_RECORDS& Text(const std::string& text, uint32_t statedLength) {
        Code(statedLength);
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    C_RECORDS& Text(const std::string& text) {
        return Text(text, static_cast<uint32_t>(text.size()));
    }
    // Writes four given values and three zeros for the trailing integers, but not the record's
    // code: Code(kRectangle) has to come first, and together they make eight words, 32 bytes.
    C_RECORDS& Rectangle(int32_t a, int32_t b, int32_t c, int32_t d) {
        for (const int32_t v : {a, b, c, d, 0, 0, 0}) {
            Code(static_cast<uint32_t>(v));
        }
        return *this;
    }
    // Refers into this object. A chain that starts from a temporary C_RECORDS must have its bytes
    // copied within the same statement; keeping a reference needs a named C_RECORDS that lives
    // longer.
    const C_BYTES& Bytes() const { return m_bytes; }

private:
    C_BYTES m_bytes;
};

// A whole coded file around RECORDS, packed and scrambled as the writer does.
C_BYTES Coded(const C_BYTES& records,
              C_RECORDS header = C_RECORDS().Code(kGtm).Code(kT).Code(1).Text("")) {
    // Packing comes first, so that scrambling also covers the signature and the size word. The
    // header stays plain: four words, 16 bytes, when its text is empty.
    C_BYTES packed;
    PackZeroRuns(records.data(), records.size(), &packed);
    ScrambleWords(packed.data(), packed.size());
    C_BYTES file = header.Bytes();
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

// Everything the reader keeps, so two drawings can be compared as a whole.
void ExpectSameDrawing(const C_DRAWING& a, const C_DRAWING& b) {
    EXPECT_EQ(a.background, b.background);
    // List lengths are asserted before each loop, because the loop reads b at the indices of a. A
    // failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(a.scales.size(), b.scales.size());
    for (size_t i = 0; i < a.scales.size(); ++i) {
        EXPECT_EQ(a.scales[i].ratio, b.scales[i].ratio);
        EXPECT_EQ(a.scales[i].caption, b.scales[i].caption);
    }
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i) {
        EXPECT_EQ(a.layers[i].id, b.layers[i].id);
        EXPECT_EQ(a.layers[i].visible, b.layers[i].visible);
        EXPECT_EQ(a.layers[i].forceColor, b.layers[i].forceColor);
        EXPECT_EQ(a.layers[i].colorForced, b.layers[i].colorForced);
        EXPECT_EQ(a.layers[i].caption, b.layers[i].caption);
    }
    ASSERT_EQ(a.shapes.size(), b.shapes.size());
    for (size_t i = 0; i < a.shapes.size(); ++i) {
        const C_DRAWING_SHAPE& s = a.shapes[i];
        const C_DRAWING_SHAPE& t = b.shapes[i];
        EXPECT_EQ(s.type, t.type);
        EXPECT_EQ(s.number, t.number);
        EXPECT_EQ(std::vector<int32_t>(s.ints, s.ints + 4),
                  std::vector<int32_t>(t.ints, t.ints + 4));
        // Compared without a tolerance: a float has to come through the coded form unchanged, and
        // the fixture's 0.5 and -1.25 are exact in binary, so its text form gives the very same
        // values.
        EXPECT_EQ(s.floats[0], t.floats[0]);
        EXPECT_EQ(s.floats[1], t.floats[1]);
        EXPECT_EQ(std::vector<int32_t>(s.extra, s.extra + 3),
                  std::vector<int32_t>(t.extra, t.extra + 3));
        EXPECT_EQ(s.caption, t.caption);
    }
    for (const auto& [x, y] :
         {std::pair{a.activeRatio, b.activeRatio}, std::pair{a.activeLayer, b.activeLayer},
          std::pair{a.activeLayerViewMode, b.activeLayerViewMode}}) {
        EXPECT_EQ(x.present, y.present);
        EXPECT_EQ(x.value, y.value);
    }
}

// ---- the text form -----------------------------------------------------------------------

TEST(DrawingText, ReadsEveryRecordOfTheFixture) {
    bool read = false;
    const C_DRAWING d = Read(ReadFixture("zones_text.gtm"), &read);
    ASSERT_TRUE(read);
    EXPECT_EQ(d.background, "Screen.bmp");
    ASSERT_EQ(d.scales.size(), 1u);
    EXPECT_EQ(d.scales[0].ratio, 2.5f);
    EXPECT_EQ(d.scales[0].caption, "metres");
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].id, 0);  // -1: the number of layers before it
    EXPECT_EQ(d.layers[0].visible, 0);
    EXPECT_EQ(d.layers[0].forceColor, 0);
    EXPECT_EQ(d.layers[0].caption, "doors");

    ASSERT_EQ(d.shapes.size(), 4u);
    const C_DRAWING_SHAPE& exit = d.shapes[0];
    EXPECT_EQ(exit.type, kShapeRectangle);
    EXPECT_EQ(exit.number, 0);
    EXPECT_EQ(std::vector<int32_t>(exit.ints, exit.ints + 4),
              (std::vector<int32_t>{100, 200, 10, 20}));
    // Trailing 7 8 9 are stored as second, first, third.
    EXPECT_EQ(std::vector<int32_t>(exit.extra, exit.extra + 3), (std::vector<int32_t>{8, 7, 9}));
    // A backslash and a t, two characters: the reader does not turn them into a tab.
    EXPECT_EQ(exit.caption, "exit\\t");

    // Keyword in lower case, trailing integers on the next line.
    const C_DRAWING_SHAPE& circle = d.shapes[1];
    EXPECT_EQ(circle.type, kShapeCircle);
    EXPECT_EQ(std::vector<int32_t>(circle.ints, circle.ints + 3),
              (std::vector<int32_t>{50, 60, 5}));
    EXPECT_EQ(std::vector<int32_t>(circle.extra, circle.extra + 3),
              (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(circle.caption, "");

    const C_DRAWING_SHAPE& line = d.shapes[2];
    EXPECT_EQ(line.type, kShapeLinePv);
    EXPECT_EQ(line.ints[0], 1);
    EXPECT_EQ(line.ints[1], 2);
    EXPECT_EQ(line.floats[0], 0.5f);
    EXPECT_EQ(line.floats[1], -1.25f);
    EXPECT_EQ(line.caption, "not a zone");
    // The first shape has number 0 and this fourth one 3, so the circle and the line between them
    // are counted as well.
    EXPECT_EQ(d.shapes[3].number, 3);
    EXPECT_EQ(d.shapes[3].caption, "floor");

    EXPECT_TRUE(d.activeRatio.present);
    EXPECT_EQ(d.activeRatio.value, 0);
    EXPECT_EQ(d.activeLayer.value, 1);
    EXPECT_EQ(d.activeLayerViewMode.value, 2);
}

TEST(DrawingText, RefusesAWrongHeader) {
    // One wrong word, or an end before the third word, refuses the whole file, and no shape gets
    // through even where a complete one follows.
    for (const char* text : {"", "GTX t 1\nRECTANGLE 0 0 1 1 0 0 0\n",
                             "GTM x 1\nRECTANGLE 0 0 1 1 0 0 0\n", "GTM t", "GTM\0\0\0"}) {
        // Starts at the opposite of the expected result, so a value that was never written would
        // show.
        bool read = true;
        const C_DRAWING d = Read(std::string(text), &read);
        EXPECT_FALSE(read) << text;
        EXPECT_TRUE(d.shapes.empty()) << text;
    }
    bool read = false;
    // Case does not matter in the two header words, the third may be any word, and records may
    // start on the header's own line.
    EXPECT_EQ(Read(std::string("gtm T anything RECTANGLE 0 0 1 1 0 0 0"), &read).shapes.size(), 1u);
    EXPECT_TRUE(read);
}

TEST(DrawingText, BlocksEndAtTheFirstLineWithoutAWord) {
    struct C_CASE {
        const char* what;
        const char* text;
        const char* layerCaption;
        size_t shapes;
    };
    // The shape count shows where the block ended: 1 when RECTANGLE was read at the top level, 0
    // when the block swallowed it or the text has none. The fallback captions differ as well:
    // without a CAPTION line the layer is "<Noname Layer>", with a CAPTION that has no text it is
    // "New Layer".
    const C_CASE cases[] = {
        {"empty line", "GTM t 1\nLAYER x\nCAPTION = a\n\nRECTANGLE 0 0 1 1 0 0 0\n", "a", 1},
        {"blank line", "GTM t 1\r\nLAYER\r\nCAPTION = a\r\n  \t\r\nRECTANGLE 0 0 1 1 0 0 0\r\n",
         "a", 1},
        // A block shape line is a property line: unknown there, and its values go with it.
        {"no empty line", "GTM t 1\nLAYER\nCAPTION = a\nRECTANGLE 0 0 1 1 0 0 0\n", "a", 0},
        {"end of the file", "GTM t 1\nLAYER\nCAPTION = a", "a", 0},
        {"no properties", "GTM t 1\nLAYER\n\nRECTANGLE 0 0 1 1 0 0 0\n", "<Noname Layer>", 1},
        {"empty caption", "GTM t 1\nLAYER\nCAPTION = \n\n", "New Layer", 0},
        // The gap after CAPTION stops at the line end instead of eating the next line.
        {"short caption line", "GTM t 1\nLAYER\nCAPTION =\nLAYERID 4\n\n", "New Layer", 0},
    };
    for (const C_CASE& c : cases) {
        const C_DRAWING d = Read(std::string(c.text));
        ASSERT_EQ(d.layers.size(), 1u) << c.what;
        EXPECT_EQ(d.layers[0].caption, c.layerCaption) << c.what;
        EXPECT_EQ(d.shapes.size(), c.shapes) << c.what;
    }
    // The caption in the table does not prove that LAYERID was read as a line of its own; the id 4
    // does.
    EXPECT_EQ(Read(std::string("GTM t 1\nLAYER\nCAPTION =\nLAYERID 4\n\n")).layers[0].id, 4);
}

TEST(DrawingText, TopLevelRecordsAndTheirEdges) {
    struct C_CASE {
        const char* what;
        const char* text;
        std::vector<std::string> captions;  // one per shape read
    };
    // A caption goes to the last shape read, so the list checks both how many shapes survive and
    // which names they end up with. A rectangle takes seven integers and a circle six: RECTANGLE 1
    // 2 3 is four short, and the shape is dropped instead of being filled up with zeros.
    const C_CASE cases[] = {
        {"caption before any shape names nothing",
         "GTM t 1\nCAPTION = lost\nRECTANGLE 0 0 1 1 0 0 0\n",
         {""}},
        {"a later caption replaces",
         "GTM t 1\nSEGMENT 0 0 1 1 0 0 0\nCAPTION = a\nCAPTION = b\n",
         {"b"}},
        {"values across lines", "GTM t 1\nLINEP1P2\n1\n2\n3 4 5 6 7\nCAPTION = x\n", {"x"}},
        {"unknown words are skipped", "GTM t 1\nFOO 12 BAR\nCIRCLE 1 2 3 0 0 0 END\n", {""}},
        {"a shape cut by the end is dropped",
         "GTM t 1\nCIRCLE 1 2 3 0 0 0\nRECTANGLE 1 2 3\n",
         {""}},
        {"caption runs to the line end",
         "GTM t 1\nCIRCLE 1 2 3 0 0 0\nCAPTION = a = b\tc\n",
         {"a = b\tc"}},
        {"the caption gap stops at the line end",
         "GTM t 1\nCIRCLE 1 2 3 0 0 0\nCAPTION =\nRECTANGLE 0 0 1 1 0 0 0\n",
         {"", ""}},
        {"caption at the end of the file", "GTM t 1\nCIRCLE 1 2 3 0 0 0 CAPTION = last", {"last"}},
    };
    for (const C_CASE& c : cases) {
        const C_DRAWING d = Read(std::string(c.text));
        std::vector<std::string> captions;
        for (const C_DRAWING_SHAPE& shape : d.shapes) {
            captions.push_back(shape.caption);
        }
        EXPECT_EQ(captions, c.captions) << c.what;
    }
    // Line ends count as blanks inside a record: 1 2 3 4 fill ints, and 5 6 7 go to extra, where
    // the last one keeps the third place.
    const C_DRAWING d = Read(std::string("GTM t 1\nLINEP1P2\n1\n2\n3 4 5 6 7\n"));
    ASSERT_EQ(d.shapes.size(), 1u);
    EXPECT_EQ(d.shapes[0].ints[3], 4);
    EXPECT_EQ(d.shapes[0].extra[2], 7);
}

// ---- the coded form ----------------------------------------------------------------------

TEST(DrawingCoded, FixtureReadsAsTheTextFixture) {
    bool read = false;
    const C_DRAWING coded = Read(ReadFixture("zones_coded.gtm"), &read);
    ASSERT_TRUE(read);
    // The text result is pinned by its own test above, so comparing against it checks the coded
    // reader without repeating the values.
    ExpectSameDrawing(coded, Read(ReadFixture("zones_text.gtm")));
}

TEST(DrawingCoded, WriterRoundTrips) {
    C_DRAWING d;
    d.background = "Back.jpg";
    d.scales.push_back({0.25f, "cm"});
    d.layers.push_back({7, 0, 1, 0x123456, "top"});
    // A layer at its defaults except for the id, next to one whose fields are all given.
    d.layers.push_back({});
    d.layers.back().id = 1;
    C_DRAWING_SHAPE line{kShapeLinePv, 0, {-5, 6}, {1e-3f, -2e9f}, {1, 2, 3}, "a\\tb"};
    // These values strain the packing: -1 is four 0xFF bytes, 240 is the escape byte 0xF0 itself,
    // and the 300 bytes of the caption double to 600 once each is escaped. The two limits of
    // int32_t show that no sign or range is lost.
    C_DRAWING_SHAPE rectangle{
        kShapeRectangle,         1, {INT32_MIN, -1, 0, INT32_MAX}, {}, {-7, 0, 240},
        std::string(300, '\xF0')};
    d.shapes = {line, rectangle};
    d.activeLayer = {true, -3};
    C_BYTES coded;
    WriteCodedDrawing(d, &coded);
    bool read = false;
    ExpectSameDrawing(Read(coded, &read), d);
    EXPECT_TRUE(read);
}

TEST(DrawingCoded, RefusesAWrongHeaderOrPacking) {
    const C_BYTES records = C_RECORDS().Code(kRectangle).Rectangle(0, 0, 1, 1).Bytes();
    struct C_CASE {
        const char* what;
        C_BYTES file;
    };
    C_BYTES badSignature = Coded(records);
    // Offset 16 is the first packed byte, right after the four words of a header with empty text.
    // It is scrambled already, but scrambling is made of XORs, so a flipped bit still comes out as
    // a wrong signature.
    badSignature[16] ^= 1;
    const C_CASE cases[] = {
        {"second code", Coded(records, C_RECORDS().Code(kGtm).Code(8).Code(1).Text(""))},
        {"no version", C_RECORDS().Code(kGtm).Code(kT).Bytes()},
        {"header text longer than the file",
         Coded(records, C_RECORDS().Code(kGtm).Code(kT).Code(1).Text("ab", 1000))},
        {"packing signature", badSignature},
        {"no packed part", C_RECORDS().Code(kGtm).Code(kT).Code(1).Text("").Bytes()},
    };
    for (const C_CASE& c : cases) {
        bool read = true;
        EXPECT_TRUE(Read(c.file, &read).shapes.empty()) << c.what;
        EXPECT_FALSE(read) << c.what;
    }
    bool read = false;
    // The third code is free, 99 is as good as 1, and the header may carry a text. Its five
    // letters move the packed part from offset 16 to 21, so the reader has to find the start from
    // the text length.
    EXPECT_EQ(Read(Coded(records, C_RECORDS().Code(kGtm).Code(kT).Code(99).Text("title")), &read)
                  .shapes.size(),
              1u);
    EXPECT_TRUE(read);
}

TEST(DrawingCoded, ReadsRecordsAsFarAsTheyAreSound) {
    // Three rectangles with captions: every cut of the record stream keeps the shapes that are
    // whole before it, and the caption only when it is whole too.
    C_RECORDS records;
    for (int i = 0; i < 3; ++i) {
        records.Code(kRectangle).Rectangle(i, i, 10 + i, 10 + i).Code(kCaption).Text("zone");
    }
    const C_BYTES& full = records.Bytes();
    // A shape is its code and seven values, eight words; a caption is its code, its length and the
    // four letters of "zone".
    constexpr size_t kShapeBytes = 32, kCaptionBytes = 12,
                     kRecordBytes = kShapeBytes + kCaptionBytes;
    // The cut is made before packing, so signature and size word are in order in every round and
    // only the record reader meets the broken end.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        const C_DRAWING d = Read(Coded(C_BYTES(full.begin(), full.begin() + cut)));
        // With cut 76 one record of 44 bytes is whole and 32 bytes remain: two shapes, the second
        // without a caption because i = 1 is not below whole = 1. With cut 75 the second shape is
        // one byte short and does not count.
        const size_t whole = cut / kRecordBytes;
        const bool lastShapeWhole = cut % kRecordBytes >= kShapeBytes;
        ASSERT_EQ(d.shapes.size(), whole + (lastShapeWhole ? 1 : 0)) << cut;
        for (size_t i = 0; i < d.shapes.size(); ++i) {
            EXPECT_EQ(d.shapes[i].caption, i < whole ? "zone" : "") << cut;
        }
    }
}

TEST(DrawingCoded, CountedTextsAndBlocksThatDoNotFit) {
    struct C_CASE {
        const char* what;
        C_BYTES records;
        size_t shapes;
        size_t layers;
    };
    // A text that does not fit ends the reading, since nothing tells where the next record would
    // start: the rectangle behind it is lost, the one before it stays. With a length of
    // 0xFFFFFFFF, position plus length would wrap round in 32 bits and look small, so the bounds
    // check cannot rest on such a sum. A layer is kept even when END or a property's value is
    // missing. An unknown code is skipped as one word, at the top level (99) and in a block (98).
    const C_CASE cases[] = {
        {"caption longer than the data",
         C_RECORDS()
             .Code(kRectangle)
             .Rectangle(0, 0, 1, 1)
             .Code(kCaption)
             .Text("abc", 1000)
             .Code(kRectangle)
             .Rectangle(0, 0, 1, 1)
             .Bytes(),
         1, 0},
        {"caption length near 4 GiB",
         C_RECORDS()
             .Code(kRectangle)
             .Rectangle(0, 0, 1, 1)
             .Code(kCaption)
             .Text("", 0xFFFFFFFF)
             .Bytes(),
         1, 0},
        {"background longer than the data",
         C_RECORDS().Code(kBackground).Text("x", 5).Code(kRectangle).Rectangle(0, 0, 1, 1).Bytes(),
         0, 0},
        {"block without END", C_RECORDS().Code(kLayer).Code(kLayerId).Code(3).Bytes(), 0, 1},
        {"block property cut", C_RECORDS().Code(kLayer).Code(kLayerId).Bytes(), 0, 1},
        {"unknown codes are skipped",
         C_RECORDS()
             .Code(99)
             .Code(kLayer)
             .Code(98)
             .Code(kEnd)
             .Code(kCircle)
             .Code(1)
             .Code(2)
             .Code(3)
             .Code(0)
             .Code(0)
             .Code(0)
             .Bytes(),
         1, 1},
    };
    for (const C_CASE& c : cases) {
        const C_DRAWING d = Read(Coded(c.records));
        EXPECT_EQ(d.shapes.size(), c.shapes) << c.what;
        EXPECT_EQ(d.layers.size(), c.layers) << c.what;
    }
}

TEST(DrawingCoded, StopsAtTheStatedSize) {
    // Two shapes packed, but the size word says the records end inside the second one.
    C_RECORDS records;
    // Two records of 32 bytes, so the packer states a size of 64, which fits into the lowest byte
    // of the size word.
    records.Code(kRectangle).Rectangle(1, 2, 3, 4).Code(kRectangle).Rectangle(5, 6, 7, 8);
    C_BYTES packed;
    PackZeroRuns(records.Bytes().data(), records.Bytes().size(), &packed);
    // Byte 4 is that lowest byte, so this one write turns 64 into 40. It has to come before the
    // scrambling, after which the size no longer stands there in plain form.
    packed[4] = 40;  // the first shape and 8 bytes of the second
    ScrambleWords(packed.data(), packed.size());
    C_BYTES file = C_RECORDS().Code(kGtm).Code(kT).Code(1).Text("").Bytes();
    file.insert(file.end(), packed.begin(), packed.end());
    const C_DRAWING d = Read(file);
    ASSERT_EQ(d.shapes.size(), 1u);
    // The 4 belongs to the first rectangle; the second would give 8.
    EXPECT_EQ(d.shapes[0].ints[3], 4);
}

}  // namespace
