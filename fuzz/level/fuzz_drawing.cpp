// The drawing reader over arbitrary file bytes, either form (the first four bytes decide), and
// the zone table built from them.

#include <cstddef>
#include <cstdint>

#include "fuzz/level/drawing_fuzz_check.h"
#include "level/zone_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    C_DRAWING drawing;
    if (ReadDrawing(data, size, &drawing)) {
        CheckDrawing(drawing);
    } else if (!drawing.shapes.empty()) {
        __builtin_trap();
    }
    C_ZONE_TABLE zones;
    zones.LoadZonesFromMemory(data, size);
    if (zones.ZoneCount() != static_cast<int32_t>(drawing.shapes.size())) {
        __builtin_trap();
    }
    for (const int32_t x : {-1, 0, 100, 1023}) {
        const int32_t zone = zones.ZoneAt(x, x);
        if (zone >= zones.ZoneCount() ||
            (zone >= 0 && zones.ZoneNumber(zones.ZoneName(zone)) < zone)) {
            __builtin_trap();
        }
    }
    return 0;
}
