/*
 * Turns the shapes of a drawing into named zones and answers which one lies under a pixel. Loading
 * fills three arrays that run in step, shape, cleaned name and enabled flag, all indexed by zone
 * number, plus a map from name back to number. Pointer look-ups go from pixel to number to name,
 * and the bounds check on the number lets a miss of -1 pass through as null.
 */
#include "level/zone_table.h"

#include <algorithm>

#include "io/file_stream.h"
#include "platform/ascii.h"

// Works in two passes, so an escape that expands to a control character is removed again by the
// second: a caption typed as door\n1 becomes DOOR1, while door\q1 becomes DOOR\1.
std::string CleanZoneName(std::string_view caption) {
    std::string expanded;
    expanded.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        // A backslash that ends the caption has no character after it to read, so it is kept as it
        // stands.
        if (c != '\\' || i + 1 == caption.size()) {
            expanded.push_back(c);
            continue;
        }
        switch (caption[++i]) {
            case 'r':
                expanded.push_back('\r');
                break;
            case 'n':
                expanded.push_back('\n');
                break;
            case 't':
                expanded.push_back('\t');
                break;
            default:
                // Two backslashes give one; before any other character the backslash stays
                // and that character is dropped.
                expanded.push_back('\\');
                break;
        }
    }
    std::string name;
    name.reserve(expanded.size());
    for (const char c : expanded) {
        // The cast matters where char is signed: bytes from 128 up would be negative there and be
        // dropped as control characters.
        if (static_cast<unsigned char>(c) < 32) {
            continue;
        }
        name.push_back(platform::AsciiUpper(c));
    }
    return name;
}

bool C_ZONE_TABLE::LoadZones(const char* file) {
    Clear();
    const std::unique_ptr<C_MEMORY_BLOCK> block = LoadWholeFile(file);
    return block != nullptr && LoadZonesFromMemory(block->Data(), block->Size(), file);
}

bool C_ZONE_TABLE::LoadZonesFromMemory(const uint8_t* data, size_t size, std::string_view file) {
    Clear();
    C_DRAWING drawing;
    const bool read = ReadDrawing(data, size, &drawing, file);
    m_shapes = std::move(drawing.shapes);
    // Every zone starts enabled, whatever was switched off before the load.
    m_enabled.assign(m_shapes.size(), 1);
    m_names.reserve(m_shapes.size());
    for (const C_DRAWING_SHAPE& shape : m_shapes) {
        m_names.push_back(CleanZoneName(shape.caption));
        // Later zones overwrite earlier ones: the highest number wins a shared name.
        m_numbers[m_names.back()] = shape.number;
    }
    return read;
}

void C_ZONE_TABLE::Clear() {
    m_shapes.clear();
    m_names.clear();
    m_enabled.clear();
    m_numbers.clear();
}

const C_DRAWING_SHAPE* C_ZONE_TABLE::Zone(int32_t number) const {
    return Contains(number) ? &m_shapes[static_cast<size_t>(number)] : nullptr;
}

const char* C_ZONE_TABLE::ZoneName(int32_t number) const {
    return Contains(number) ? m_names[static_cast<size_t>(number)].c_str() : nullptr;
}

int32_t C_ZONE_TABLE::ZoneAt(int32_t x, int32_t y) const {
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        const C_DRAWING_SHAPE& shape = m_shapes[i];
        if (m_enabled[i] == 0 || shape.type != kShapeRectangle) {
            continue;
        }
        const int32_t* v = shape.ints;
        // The two corners may come in either order: corners (50, 10) and (20, 40) hold x from 20
        // to 50 and y from 10 to 40.
        if (x >= std::min(v[0], v[2]) && x <= std::max(v[0], v[2]) && y >= std::min(v[1], v[3]) &&
            y <= std::max(v[1], v[3])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const char* C_ZONE_TABLE::ZoneNameAt(int32_t x, int32_t y) const {
    // The returned text lives in the table, so it must not be kept across a Clear or another load.
    return ZoneName(ZoneAt(x, y));
}

int32_t C_ZONE_TABLE::ZoneNumber(std::string_view name) const {
    const auto found = m_numbers.find(std::string(name));
    return found == m_numbers.end() ? -1 : found->second;
}

void C_ZONE_TABLE::SetZoneEnabled(int32_t number, bool enabled) {
    if (Contains(number)) {
        m_enabled[static_cast<size_t>(number)] = enabled ? 1 : 0;
    }
}

bool C_ZONE_TABLE::IsZoneEnabled(int32_t number) const {
    return Contains(number) && m_enabled[static_cast<size_t>(number)] != 0;
}
