// The picture and model readers over small broken copies made here (cut short, emptied, header
// zeroed, counts raised): the warning each must give and what must still come through.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/morph.h"
#include "engine/formats/model_md2.h"
#include "engine/formats/model_xml.h"
#include "engine/formats/morph_file.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "io/warnings.h"
#include "tests/engine/models_test_support.h"
#include "tests/io/broken_file_case.h"

namespace {

using namespace models_test;
using broken_file::Cut;
using broken_file::ZeroedFrom;

// What the loader gives for BYTES read as the file NAME: "W x H, B bits" or "null".
std::string Picture(const char* name, const std::string& bytes) {
    // The name matters as much as the bytes: for the same empty input F.bmp must be told to be a
    // BMP and F.tga a TGA, so the ending picks the reader. The names in the warnings come from
    // here too.
    const std::unique_ptr<C_PICTURE> picture = PictureFromMemory(name, Bytes(bytes), bytes.size());
    return picture ? std::to_string(picture->Width()) + " x " + std::to_string(picture->Height()) +
                         ", " + std::to_string(picture->BitsPerPixel()) + " bits"
                   : "null";
}

// A 2 x 2 BMP of BITS bits per pixel with COLOURS palette entries (the rows all zero, palette
// index 0 everywhere).
std::string Bmp(uint16_t bits, uint32_t colours = 0, uint32_t compression = 0) {
    // BMP rows are padded to a multiple of 4 bytes. At 24 bits two pixels take 48 bits, (48 + 31)
    // / 32 * 4 = 8 bytes, so the two rows make the 16 bytes named in bmp_cut_in_the_rows; at 4
    // bits a row is 4 bytes.
    const uint32_t rowSize = (2 * bits + 31) / 32 * 4;
    // A palette entry takes 4 bytes, so one colour moves the pixel rows from offset 54 to 58.
    const std::string palette(colours * 4, '\x7F');
    const std::string pixels(rowSize * 2, '\0');
    // These fields add up to 40 bytes and follow the 14-byte file header, which puts the depth at
    // offset 28, the compression at 30 and the palette count at 46. The cases patch or expect
    // those offsets, so the order and widths must stay.
    const std::string info = U32(40) + U32(2) + U32(2) + U16(1) + U16(bits) + U32(compression) +
                             U32(0) + U32(0) + U32(0) + U32(colours) + U32(0);
    const uint32_t offset = static_cast<uint32_t>(14 + info.size() + palette.size());
    return "BM" + U32(offset + static_cast<uint32_t>(pixels.size())) + U32(0) + U32(offset) + info +
           palette + pixels;
}

// A 2 x 1 true-colour TGA of 24 bits, plain (type 2) or packed in one run (type 10).
std::string Tga(uint8_t type) {
    // A zeroed header leaves the colour map type, the image origin and the high bytes of width and
    // height at 0, so setting the low bytes 12 and 14 is enough for 2 x 1.
    std::string header(18, '\0');
    header[2] = static_cast<char>(type);
    header[12] = 2;
    header[14] = 1;
    header[16] = 24;
    // In the packed form the first byte has its high bit set for a run, and its low 7 bits hold
    // the count less one: 0x81 is a run of 2 pixels sharing the 3 colour bytes after it. The plain
    // form is 2 pixels of 3 bytes each.
    return header + (type == 10 ? std::string("\x81\x01\x02\x03", 4) : std::string(6, '\x05'));
}

// A 2 x 1 packed TGA of 24 bits whose pixels are PACKETS.
std::string TgaPacked(const std::string& packets) {
    // The first 18 bytes are the header, so the run that Tga adds is dropped and PACKETS begins at
    // offset 18. There 0x02 opens a raw packet of 3 pixels and 0x82 a run of 3, one more than the
    // image holds.
    return broken_file::Cut(Tga(10), 18) + packets;
}

// A 3 x 2 picture encoded by the engine's own writer, so the PNG cases depend on that writer as
// well as on the loader. The pixels are not set here, as the cases look at size, depth and
// warnings alone.
std::string Png() {
    const std::unique_ptr<C_PICTURE> picture = C_PICTURE::Create(3, 2, E_PICTURE_LAYOUT::Bgr);
    std::vector<uint8_t> png;
    EncodePicturePng(*picture, png);
    return std::string(png.begin(), png.end());
}

// Takes its own copy, so the caller's bytes stay intact. AT must lie inside them, as the index is
// not checked.
std::string WithByte(std::string bytes, size_t at, uint8_t value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

// What the MD2 reader gives: "frames F, faces N" of the first frame, or "null".
std::string Md2(const std::string& bytes) {
    // Declared before the root, so it is destroyed after it.
    C_RENDER_CONTEXT context;
    const C_ROOT root(
        ReadMd2Model(context, Bytes(bytes), static_cast<uint32_t>(bytes.size()), "F.md2"));
    if (!root) {
        return "null";
    }
    const std::vector<C_MESH*> frames = Md2FrameMeshes(*root);
    // A model without frames reports 0 faces instead of reaching for frames[0].
    return "frames " + std::to_string(frames.size()) + ", faces " +
           std::to_string(frames.empty() ? 0 : frames[0]->Faces().size());
}

// Header field I of an MD2 file set to VALUE (triangles 8, frames 10).
std::string WithField(std::string file, size_t i, int32_t value) {
    // Header fields are 4 bytes each, so field 8 covers bytes 32 to 35. Four bytes replace four,
    // which keeps every later offset in the file where it was.
    file.replace(i * 4, 4, U32(static_cast<uint32_t>(value)));
    return file;
}

// What the XML reader gives: the face count of each submesh, or "null".
std::string Xml(const std::string& text) {
    const C_ROOT root(ReadXmlMesh(text.data(), static_cast<uint32_t>(text.size()), "F.xml"));
    if (!root) {
        return "null";
    }
    std::string out = "faces";
    // With no extra meshes the result is the bare word "faces"; two submeshes of 1 and 2 faces
    // would give "faces 1 2".
    if (const auto* meshes = root->ExtraMeshes()) {
        for (const C_MESH* mesh : *meshes) {
            out += " " + std::to_string(mesh->Faces().size());
        }
    }
    return out;
}

// What the morph reader gives: "keys N", or "null".
std::string Morph(const std::string& text) {
    C_RENDER_CONTEXT context;
    const std::unique_ptr<C_MORPH> morph =
        ReadMorphText(context, "F.vmh", text.data(), static_cast<uint32_t>(text.size()));
    return morph ? "keys " + std::to_string(morph->Keys().size()) : "null";
}

constexpr const char* kXmlSubmesh =
    "<submesh><geometry vertexcount=\"3\"><vertexbuffer positions=\"true\">"
    "<vertex><position x=\"0\" y=\"0\" z=\"0\" /></vertex>\n"
    "<vertex><position x=\"1\" y=\"0\" z=\"0\" /></vertex>\n"
    "<vertex><position x=\"0\" y=\"1\" z=\"0\" /></vertex>\n"
    "</vertexbuffer></geometry><faces count=\"2\">\n"
    "<face v1=\"0\" v2=\"1\" v3=\"2\" />\n";

// Holds no state of its own: what a test needs comes in its case.
class BrokenPictureOrModel : public testing::TestWithParam<broken_file::C_CASE> {};

TEST_P(BrokenPictureOrModel, TellsWhatItSkipsAndKeepsWhatIsSound) {
    broken_file::ExpectCase(GetParam());
}

// Must stay above kCases: the expected text of png_cut_in_a_chunk calls kPng.size() while the
// table is being built, and variables in one file are initialised in order of definition.
const std::string kPng = Png();
// The triangles start at offset 148 and take 12 bytes each, so the frames start at 148 + 2 * 12 =
// 172. With the count raised to 3 the reader looks for them at 184, and the last frame no longer
// fits. Another fixture would need new offsets in the md2 cases.
const std::string kMd2 = ReadFixture("two_frames.md2");

// Each row gives the test name, the call, the text it must return and the exact warnings, empty
// when none are due. For PNG, the 8-byte signature and 25-byte IHDR chunk put IDAT at 33: a cut at
// 40 leaves 7 of its 8 header bytes, a cut at 45 leaves the header and 4 bytes of data. The IDAT
// length is the file size less 57: those 33 bytes, 12 around the IDAT data and 12 for IEND.
const broken_file::C_CASE kCases[] = {
    {"bmp_intact", [] { return Picture("F.bmp", Bmp(24)); }, "2 x 2, 24 bits", ""},
    {"bmp_empty", [] { return Picture("F.bmp", ""); }, "null",
     "F.bmp: empty file; expected a BMP picture\n"},
    {"bmp_header_zeroed", [] { return Picture("F.bmp", ZeroedFrom(Bmp(24), 0, 2)); }, "null",
     "F.bmp: not a BMP picture: it does not begin with \"BM\"\n"},
    {"bmp_cut_in_its_headers", [] { return Picture("F.bmp", Cut(Bmp(24), 30)); }, "null",
     "F.bmp: offset 30: the file ends inside its 54 bytes of headers\n"},
    {"bmp_cut_in_the_rows", [] { return Picture("F.bmp", Cut(Bmp(24), 60)); }, "null",
     "F.bmp: offset 54: the file ends inside the pixel rows: 16 bytes of rows, 6 in the file\n"},
    {"bmp_compressed", [] { return Picture("F.bmp", Bmp(8, 2, 1)); }, "null",
     "F.bmp: offset 30: compression 1 of a 8-bit picture is not read\n"},
    {"bmp_depth_not_read", [] { return Picture("F.bmp", Bmp(2)); }, "null",
     "F.bmp: offset 28: a depth of 2 bits per pixel is not read\n"},
    {"bmp_palette_count_raised", [] { return Picture("F.bmp", WithByte(Bmp(1, 2), 46, 3)); },
     "null", "F.bmp: offset 46: a palette of 3 colours is more than 1 bits name\n"},
    {"bmp_index_past_the_palette",
     // Two colours for 4 bits, and pixels of index 0 but the row padding: all within it.
     [] { return Picture("F.bmp", WithByte(Bmp(4, 1), 62, 0x11)); }, "2 x 2, 24 bits",
     "F.bmp: offset 58: 2 pixels name a colour past the palette's 1: drawn black\n"},
    {"tga_intact", [] { return Picture("F.tga", Tga(2)); }, "2 x 1, 24 bits", ""},
    {"tga_packed_intact", [] { return Picture("F.tga", Tga(10)); }, "2 x 1, 24 bits", ""},
    {"tga_empty", [] { return Picture("F.tga", ""); }, "null",
     "F.tga: empty file; expected a TGA picture\n"},
    {"tga_not_a_tga", [] { return Picture("F.tga", WithByte(Tga(2), 2, 77)); }, "null",
     "F.tga: not a TGA picture: image type 77, colour map type 0\n"},
    {"tga_grey_not_read", [] { return Picture("F.tga", WithByte(Tga(2), 2, 3)); }, "null",
     "F.tga: offset 2: image type 3 is not read (only true colour, plain or packed)\n"},
    {"tga_cut_in_the_rows", [] { return Picture("F.tga", Cut(Tga(2), 20)); }, "null",
     "F.tga: offset 18: the file ends inside the pixel rows: 6 bytes of rows, 2 in the file\n"},
    {"tga_cut_in_the_packets", [] { return Picture("F.tga", Cut(Tga(10), 20)); }, "null",
     "F.tga: offset 20: the file ends inside the packed pixels of a 2 x 1 picture\n"},
    // The last packet names more pixels than the image has left: they are not read.
    {"tga_raw_packet_past_the_image",
     [] { return Picture("F.tga", TgaPacked(std::string("\x02", 1) + std::string(9, '\x05'))); },
     "2 x 1, 24 bits",
     "F.tga: offset 18: a raw packet of 3 pixels is cut to 2 by the end of the image\n"},
    {"tga_raw_packet_past_the_image_and_file",
     [] { return Picture("F.tga", TgaPacked(std::string("\x02", 1) + std::string(6, '\x05'))); },
     "2 x 1, 24 bits",
     "F.tga: offset 18: a raw packet of 3 pixels is cut to 2 by the end of the image and of the "
     "file\n"},
    {"tga_run_packet_past_the_image",
     [] { return Picture("F.tga", TgaPacked(std::string("\x82\x01\x02\x03", 4))); },
     "2 x 1, 24 bits",
     "F.tga: offset 18: a run-length packet of 3 pixels is cut to 2 by the end of the image\n"},
    {"png_intact", [] { return Picture("F.png", kPng); }, "3 x 2, 24 bits", ""},
    {"png_empty", [] { return Picture("F.png", ""); }, "null",
     "F.png: empty file; expected a JPEG or PNG picture\n"},
    {"png_signature_zeroed", [] { return Picture("F.png", ZeroedFrom(kPng, 0, 8)); }, "null",
     "F.png: not a JPEG or PNG picture: it begins with neither FF D8 FF nor the PNG "
     "signature\n"},
    {"png_cut_in_a_chunk_header", [] { return Picture("F.png", Cut(kPng, 40)); }, "null",
     "F.png: offset 33: the file ends inside the picture: not read\n"},
    {"png_cut_in_a_chunk", [] { return Picture("F.png", Cut(kPng, 45)); }, "null",
     "F.png: offset 33: chunk IDAT of " + std::to_string(kPng.size() - 57) +
         " bytes runs past the end of the file: not read\n"},
    {"md2_intact", [] { return Md2(kMd2); }, "frames 2, faces 2", ""},
    {"md2_empty", [] { return Md2(""); }, "null", "F.md2: empty file; expected an MD2 model\n"},
    {"md2_cut_in_its_header", [] { return Md2(Cut(kMd2, 40)); }, "null",
     "F.md2: not an MD2 model: shorter than its 68-byte header\n"},
    // A header of another kind is told in one line, and the file read as before.
    {"md2_header_zeroed", [] { return Md2(ZeroedFrom(kMd2, 0, 8)); }, "frames 2, faces 2",
     "F.md2: offset 0: the header does not begin with \"IDP2\" and version 8; read as an MD2 "
     "model all the same\n"},
    // The third triangle is read from the first frame's bytes.
    {"md2_triangle_count_raised", [] { return Md2(WithField(kMd2, 8, 3)); }, "frames 1, faces 2",
     "F.md2: offset 148: 1 of 3 triangles name a vertex past the 4 vertices: dropped\n"
     "F.md2: offset 184: the file ends inside the frames: 1 of 2 whole; the later parts are "
     "not there\n"},
    {"md2_cut_in_the_frames", [] { return Md2(Cut(kMd2, kMd2.size() - 10)); }, "frames 1, faces 2",
     "F.md2: offset 172: the file ends inside the frames: 1 of 2 whole; the later parts are "
     "not there\n"},
    {"morph_empty", [] { return Morph(""); }, "null", "F.vmh: empty file; expected a morph file\n"},
    {"morph_not_a_morph_file", [] { return Morph("Hello there\n"); }, "null",
     "F.vmh:1: unknown word Hello skipped\nF.vmh:1: unknown word there skipped\n"
     "F.vmh: not a morph file: it has no MorphKeyNumber\n"},
    {"xml_intact",
     [] {
         // The std::string is needed because two plain character pointers cannot be joined with +.
         return Xml(std::string("<mesh><submeshes>") + kXmlSubmesh +
                    "</faces></submesh></submeshes></mesh>\n");
     },
     "faces 1", ""},
    {"xml_empty", [] { return Xml(""); }, "null", "F.xml: empty file; expected an XML mesh\n"},
    {"xml_no_mesh", [] { return Xml("<?xml version=\"1.0\"?>\n<scene></scene>\n"); }, "null",
     "F.xml: not an XML mesh: it has no mesh element\n"},
    {"xml_cut_in_the_mesh",
     [] { return Xml(std::string("<mesh><submeshes>") + kXmlSubmesh + "<face v1=\"0\""); },
     "faces 1",
     "F.xml:6: face without its 3 numbers: the element is dropped\n"
     "F.xml: the file ends inside the mesh element; what was read is kept\n"},
    // The third position is beyond the two vertices declared, so the face naming it goes too.
    {"xml_positions_beyond_the_vertex_count",
     [] {
         std::string submesh = kXmlSubmesh;
         // 15 is the length of the replaced attribute with its quotes. If kXmlSubmesh is reworded
         // and find misses, replace throws std::out_of_range. The face 0 1 2 then names vertex 2
         // of a geometry that has just 0 and 1.
         submesh.replace(submesh.find("vertexcount=\"3\""), 15, "vertexcount=\"2\"");
         return Xml("<mesh><submeshes>" + submesh + "</faces></submesh></submeshes></mesh>\n");
     },
     "faces 0",
     "F.xml:3: positions beyond the 2 vertices the geometry declares: dropped\n"
     "F.xml: submesh 0: 1 faces name a vertex past its 2: dropped\n"},
    {"xml_vertex_count_raised",
     [] {
         std::string submesh = kXmlSubmesh;
         // The opposite mismatch: 4 vertices declared and 3 positions given. The face uses 0 to 2,
         // so it is kept.
         submesh.replace(submesh.find("vertexcount=\"3\""), 15, "vertexcount=\"4\"");
         // Puts a texture coordinate declaration in front of the positions attribute, which is
         // written back. No vertex carries such coordinates, hence the count of 0 in the second
         // warning.
         submesh.replace(submesh.find("positions="), 10, "texture_coords=\"1\" positions=");
         return Xml("<mesh><submeshes>" + submesh + "</faces></submesh></submeshes></mesh>\n");
     },
     "faces 1",
     "F.xml:1: submesh 0: vertexcount declares 4 vertices, but 3 positions follow\n"
     "F.xml:1: submesh 0: vertexcount declares 4 vertices, but 0 texture coordinates follow\n"},
    {"xml_unknown_element_and_bad_faces",
     [] {
         return Xml(std::string("<mesh>\n<skeletonlink name=\"s\" />\n<submeshes>") + kXmlSubmesh +
                    "<face v1=\"0\" v2=\"1\" v3=\"7\" />\n" +
                    "</faces></submesh></submeshes></mesh>\n");
     },
     "faces 1",
     "F.xml:2: unknown element skeletonlink skipped\n"
     "F.xml: submesh 0: 1 faces name a vertex past its 3: dropped\n"},
};

// GoogleTest needs the names from CaseName to be unique and made of letters, digits and
// underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenPictureOrModel, testing::ValuesIn(kCases),
                         broken_file::CaseName);

}  // namespace
