#pragma once
// The drawing file (".gtm") of a level: screen-space shapes with captions, plus the layers,
// scales and settings of the drawing tool that made it. ReadDrawing takes either form of the
// file from memory (the text form, or the coded form: packed records behind a short header);
// WriteCodedDrawing writes the coded form for the tools.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Shape types, as stored in C_DRAWING_SHAPE::type.
enum : int32_t {
    kShapeLinePv = 1,     // "LINEPV": x, y, then dx, dy as floats
    kShapeLineP1P2 = 2,   // "LINEP1P2": x1, y1, x2, y2
    kShapeCircle = 3,     // "CIRCLE": x, y, radius
    kShapeSegment = 4,    // "SEGMENT": x1, y1, x2, y2
    kShapeRectangle = 5,  // "RECTANGLE": x1, y1, x2, y2
};

// One shape. Its values are kept in file order in `ints`, except that a LINEPV keeps its
// third and fourth values (the direction) in `floats`.
struct C_DRAWING_SHAPE {
    int32_t type = 0;
    int32_t number = 0;  // sequence number in the file, from 0: the zone number
    int32_t ints[4] = {};
    float floats[2] = {};
    // The three integers after every shape, stored as the file has them ordered: the first
    // read goes to extra[1], the second to extra[0], the third to extra[2].
    int32_t extra[3] = {};
    std::string caption;  // as written in the file, escapes not expanded
};

struct C_DRAWING_SCALE {
    float ratio = 1.0f;
    std::string caption = "<Noname Length>";
};

struct C_DRAWING_LAYER {
    int32_t id = -1;  // after reading: -1 has become the number of layers before this one
    int32_t visible = 1;
    int32_t forceColor = 0;
    int32_t colorForced = 0;
    std::string caption = "<Noname Layer>";
};

// A top-level setting that may be absent.
struct C_DRAWING_SETTING {
    bool present = false;
    int32_t value = 0;
};

struct C_DRAWING {
    std::string background;
    std::vector<C_DRAWING_SCALE> scales;
    std::vector<C_DRAWING_LAYER> layers;
    std::vector<C_DRAWING_SHAPE> shapes;  // in sequence-number order
    C_DRAWING_SETTING activeRatio;
    C_DRAWING_SETTING activeLayer;
    C_DRAWING_SETTING activeLayerViewMode;
};

// How many values a shape of TYPE has before its three trailing integers (0 for no type).
int32_t ShapeValueCount(int32_t type);
// Whether value INDEX of a shape of TYPE is a float (the direction of a LINEPV).
bool ShapeValueIsFloat(int32_t type, int32_t index);

// Reads the drawing in SIZE bytes at DATA (not kept) into OUT, which is emptied first. The
// first four bytes "GTM\0" choose the coded form, anything else the text form. Reading stops
// where the data stops being sound, keeping what was read before. False when the header does
// not match (or, in the coded form, the packed part is not a packed stream): OUT then holds
// nothing. What is skipped or cut short is told on the warning channel under FILE: at a line
// of the text form, at an offset of the coded form (counted in its unpacked records, past
// the header and the packing), and a data that is no drawing file as one line about the
// whole file.
bool ReadDrawing(const uint8_t* data, size_t size, C_DRAWING* out, std::string_view file = {});

// Writes DRAWING in the coded form into OUT (replacing its contents). Layers are written with
// their ids as they are; a shape's caption follows it as a top-level caption when not empty.
void WriteCodedDrawing(const C_DRAWING& drawing, std::vector<uint8_t>* out);
