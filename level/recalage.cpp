#include "level/recalage.h"

#include "engine/scene/node.h"
#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "navigation/road_network.h"

namespace {
constexpr uint32_t kWordSize = 256;
}  // namespace

bool LoadRecalage(const char* name, C_ROAD_NETWORK& roads, const F_RESOURCE_LOOKUP& lookup) {
    return ParseWholeFile(name, [&roads, &lookup](const char* data, uint32_t size) {
        LoadRecalageFromMemory(data, size, roads, lookup);
    });
}

void LoadRecalageFromMemory(const char* data, uint32_t size, C_ROAD_NETWORK& roads,
                            const F_RESOURCE_LOOKUP& lookup) {
    C_TEXT_SCANNER scanner(data, size);
    scanner.SetSeparators(" \t\r\n=");
    char landmarkName[kWordSize];
    char resourceName[kWordSize];
    // A word too long for its buffer ends the file; the landmarks moved before it stay moved.
    for (;;) {
        if (!scanner.ReadWord(landmarkName, kWordSize)) {
            return;
        }
        // A section header: the landmark name is the word after it.
        if (landmarkName[0] == '[' && !scanner.ReadWord(landmarkName, kWordSize)) {
            return;
        }
        if (!scanner.ReadWord(resourceName, kWordSize)) {
            return;
        }
        C_NODE* resource = lookup ? lookup(resourceName) : nullptr;
        C_ROAD_LANDMARK* landmark = roads.FindLandmarkByName(landmarkName);
        if (resource != nullptr && landmark != nullptr) {
            const C_VECTOR3 at = resource->LocalMatrix().Translation();
            roads.SetLandmarkPosition(landmark, at.x, at.y, at.z);
        }
        if (!scanner.NextLine()) {
            return;
        }
    }
}
