#pragma once
// The engine's value types as JSON arrays of floats, as every vorntool command prints them:
// vectors [x,y,z], colours [r,g,b,a], matrices as their 16 values row by row.

#include <initializer_list>

#include "engine/math/math.h"
#include "engine/render/render_device.h"
#include "io/json_writer.h"

inline void WriteFloats(C_JSON_WRITER& json, std::initializer_list<float> values) {
    json.BeginArray();
    for (const float value : values) {
        json.Float(value);
    }
    json.EndArray();
}

inline void WriteVector(C_JSON_WRITER& json, const C_VECTOR3& v) {
    WriteFloats(json, {v.x, v.y, v.z});
}

inline void WriteColor(C_JSON_WRITER& json, const C_COLOR_VALUE& c) {
    WriteFloats(json, {c.r, c.g, c.b, c.a});
}

inline void WriteMatrix(C_JSON_WRITER& json, const C_MATRIX& m) {
    json.BeginArray();
    for (const auto& row : m.m) {
        for (const float value : row) {
            json.Float(value);
        }
    }
    json.EndArray();
}
