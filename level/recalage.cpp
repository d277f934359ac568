/*
 * Reads pairs of a landmark and a resource name and moves each landmark to its resource's
 * position, one pair to a line. The file version only opens the file and hands its bytes to the
 * memory version. Positions are written straight into the road network, so a landmark graph that
 * should reflect them has to be built afterwards.
 */
#include "level/recalage.h"

#include "engine/scene/node.h"
#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "navigation/road_network.h"

namespace {
constexpr uint32_t kWordSize = 256;
}  // namespace

bool LoadRecalage(const char* name, C_ROAD_NETWORK& roads, const F_RESOURCE_LOOKUP& lookup) {
    return ParseWholeFile(name, "a re-positioning list",
                          [&roads, &lookup, name](const char* data, uint32_t size) {
                              LoadRecalageFromMemory(data, size, roads, lookup, name);
                          });
}

void LoadRecalageFromMemory(const char* data, uint32_t size, C_ROAD_NETWORK& roads,
                            const F_RESOURCE_LOOKUP& lookup, std::string_view fileName) {
    C_TEXT_SCANNER scanner(data, size);
    scanner.SetSeparators(" \t\r\n=");
    char landmarkName[kWordSize];
    char resourceName[kWordSize];
    // A word too long for its buffer ends the file; the landmarks moved before it stay moved.
    for (;;) {
        if (!ReadWordOrWarn(scanner, landmarkName, kWordSize, fileName)) {
            return;
        }
        // A section header: the landmark name is the word after it.
        if (landmarkName[0] == '[' && !ReadWordOrWarn(scanner, landmarkName, kWordSize, fileName)) {
            return;
        }
        if (!ReadWordOrWarn(scanner, resourceName, kWordSize, fileName, landmarkName)) {
            return;
        }
        // An empty lookup finds nothing and moves nothing; the missing resource is then not warned
        // about, as the check below shows.
        C_NODE* resource = lookup ? lookup(resourceName) : nullptr;
        C_ROAD_LANDMARK* landmark = roads.FindLandmarkByName(landmarkName);
        if (landmark == nullptr) {
            WarnInText(fileName, scanner, scanner.Position(), "no landmark %s", landmarkName);
        }
        if (resource == nullptr && lookup) {
            WarnInText(fileName, scanner, scanner.Position(), "no resource %s", resourceName);
        }
        if (resource != nullptr && landmark != nullptr) {
            // The local matrix leaves out the transforms of the resource's parents, so the
            // landmark gets the position relative to its parent.
            const C_VECTOR3 at = resource->LocalMatrix().Translation();
            roads.SetLandmarkPosition(landmark, at.x, at.y, at.z);
        }
        // Whatever follows the pair on its line is ignored.
        if (!scanner.NextLine()) {
            return;
        }
    }
}
