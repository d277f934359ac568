#pragma once
// C_ZONE_TABLE: a level's zones, read from its drawing file. Every shape of the drawing is a
// zone, numbered in file order; only enabled rectangles are found under the pointer. The table
// owns the shapes, their cleaned names and the enabled flags; the level owns the table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "level/drawing_file.h"

// The name a caption gives its zone: escapes expanded (\r, \n, \t; two backslashes make one; a
// backslash before any other character stays and drops that character), then every character
// below 32 removed, then ASCII letters upper-cased.
std::string CleanZoneName(std::string_view caption);

class C_ZONE_TABLE {
public:
    // Replaces the zones with those of the drawing file FILE (a game path). False when the file
    // cannot be read or is not a drawing: the table is then empty.
    bool LoadZones(const char* file);
    // The same over a drawing file's bytes (not kept); what is skipped is told under FILE.
    bool LoadZonesFromMemory(const uint8_t* data, size_t size, std::string_view file = {});
    // Forgets every zone.
    void Clear();

    // The number of zones Z.
    int32_t ZoneCount() const { return static_cast<int32_t>(m_shapes.size()); }
    // The shape of zone NUMBER, or null.
    const C_DRAWING_SHAPE* Zone(int32_t number) const;
    // The cleaned name of zone NUMBER (empty for a zone without caption), or null.
    const char* ZoneName(int32_t number) const;

    // The first enabled rectangle, in zone-number order, that holds the pixel (X, Y), edges
    // included; -1 when there is none.
    int32_t ZoneAt(int32_t x, int32_t y) const;
    // The name of ZoneAt (owned by the table), or null when no zone is there.
    const char* ZoneNameAt(int32_t x, int32_t y) const;
    // The zone with exactly this name (letter case counts); of several, the highest numbered.
    // -1 when none has it.
    int32_t ZoneNumber(std::string_view name) const;

    // Numbers outside the table are ignored (and never enabled).
    void SetZoneEnabled(int32_t number, bool enabled);
    bool IsZoneEnabled(int32_t number) const;

private:
    bool Contains(int32_t number) const { return number >= 0 && number < ZoneCount(); }

    std::vector<C_DRAWING_SHAPE> m_shapes;
    std::vector<std::string> m_names;
    std::vector<uint8_t> m_enabled;
    std::unordered_map<std::string, int32_t> m_numbers;
};
