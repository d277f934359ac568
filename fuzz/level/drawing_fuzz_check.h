#pragma once
// What must hold for any drawing the reader gives back, whatever the bytes were: shapes
// numbered in order with a known type, and a coded copy that reads back to the same drawing.

#include <cstring>
#include <vector>

#include "level/drawing_file.h"

inline bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameShape(const C_DRAWING_SHAPE& a, const C_DRAWING_SHAPE& b) {
    return a.type == b.type && a.number == b.number &&
           std::memcmp(a.ints, b.ints, sizeof a.ints) == 0 && SameBits(a.floats[0], b.floats[0]) &&
           SameBits(a.floats[1], b.floats[1]) &&
           std::memcmp(a.extra, b.extra, sizeof a.extra) == 0 && a.caption == b.caption;
}

inline void CheckDrawing(const C_DRAWING& drawing) {
    for (size_t i = 0; i < drawing.shapes.size(); ++i) {
        const C_DRAWING_SHAPE& shape = drawing.shapes[i];
        if (shape.number != static_cast<int32_t>(i) || ShapeValueCount(shape.type) == 0) {
            __builtin_trap();
        }
    }
    std::vector<uint8_t> coded;
    WriteCodedDrawing(drawing, &coded);
    C_DRAWING again;
    if (!ReadDrawing(coded.data(), coded.size(), &again) ||
        again.shapes.size() != drawing.shapes.size() ||
        again.layers.size() != drawing.layers.size() ||
        again.scales.size() != drawing.scales.size() || again.background != drawing.background) {
        __builtin_trap();
    }
    for (size_t i = 0; i < drawing.shapes.size(); ++i) {
        if (!SameShape(drawing.shapes[i], again.shapes[i])) {
            __builtin_trap();
        }
    }
}
