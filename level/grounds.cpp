/*
 * Builds a ground node from named parts of the scene mesh and measures the height of the ground by
 * casting rays straight down. Loading first collects the parts by name, then creates the node,
 * hangs it in the scene and moves the parts, so the name lookups run over the mesh before anything
 * has moved. A height query combines the height-ground list, where the first node hit ends the
 * search, with the ground node, which is tested as well whenever there is one. The pointers kept
 * here are borrowed.
 */
#include "level/grounds.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/scene/gro3d.h"
#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"

namespace {

constexpr uint32_t kWordSize = 256;

// The point where the downward ray from ORIGIN first meets NODE's subtree, if it does near
// enough for the pick to place it.
std::optional<C_VECTOR3> HitBelow(C_GRO3D* node, const C_VECTOR3& origin) {
    const C_VECTOR3 down{0.0f, -1.0f, 0.0f};
    C_VECTOR3 point{};
    float distance = 1e8f;
    // A hit at 1e8 or farther counts as no hit. Since the distance also starts at that value, a
    // pick that reports success without setting it is rejected too.
    if (!node->Pick(origin, down, &point, &distance, true, nullptr, nullptr) || distance >= 1e8f) {
        return std::nullopt;
    }
    return point;
}

}  // namespace

bool C_LEVEL_GROUNDS::LoadGrounds(const char* name, C_GRO3D* sceneMesh) {
    bool found = false;
    if (!ParseWholeFile(name, "a ground list", [&](const char* data, uint32_t size) {
            // The result leaves the callback through `found`, because the outer result tells only
            // whether the file could be opened.
            found = LoadGroundsFromMemory(data, size, sceneMesh, name);
        })) {
        // No file still gives the level its (empty) ground node.
        return LoadGroundsFromMemory(nullptr, 0, sceneMesh);
    }
    return found;
}

bool C_LEVEL_GROUNDS::LoadGroundsFromMemory(const char* data, uint32_t size, C_GRO3D* sceneMesh,
                                            std::string_view fileName) {
    if (sceneMesh == nullptr) {
        return false;
    }
    std::vector<C_NODE*> parts;
    if (data != nullptr) {
        C_TEXT_SCANNER scanner(data, size);
        scanner.SetSeparators(" ,\t\r\n");
        char word[kWordSize];
        while (ReadWordOrWarn(scanner, word, kWordSize, fileName)) {
            // A remark is recognised only when "//" stands as a word of its own: "// roof" skips
            // the rest of the line, while "//roof" is looked up as a part name.
            if (std::strcmp(word, "//") == 0) {
                if (!scanner.NextLine()) {
                    break;
                }
                continue;
            }
            C_NODE* part = sceneMesh->FindByName(word);
            // The scene mesh itself cannot move under its own ground node, and a part named
            // twice moves once.
            if (part == nullptr) {
                WarnInText(fileName, scanner, scanner.Position(), "no scene part %s", word);
            } else if (part == sceneMesh) {
                WarnInText(fileName, scanner, scanner.Position(),
                           "%s is the scene mesh itself; not moved", word);
            } else if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
                parts.push_back(part);
            }
        }
    }

    auto* ground = new C_GRO3D();
    ground->SetName("Ground");
    ground->Attach(sceneMesh);
    sceneMesh->AddOwnedChild(ground);
    for (C_NODE* part : parts) {
        part->AttachKeepWorld(ground);
    }
    m_ground = ground;
    return !parts.empty();
}

bool C_LEVEL_GROUNDS::AddGround(C_GRO3D* node, bool clickable, bool height) {
    if (node == nullptr) {
        return false;
    }
    if (clickable) {
        m_clickGrounds.push_back(node);
    }
    if (height) {
        m_heightGrounds.push_back(node);
    }
    return true;
}

float C_LEVEL_GROUNDS::GroundHeightBelow(float x, float z, float startHeight) const {
    const C_VECTOR3 origin{x, startHeight, z};
    std::optional<C_VECTOR3> listHit;
    // List order decides, not height: with hits at 1.0 in the first node and 3.0 in the second,
    // the search stops at 1.0.
    for (C_GRO3D* node : m_heightGrounds) {
        listHit = HitBelow(node, origin);
        if (listHit) {
            break;
        }
    }
    const std::optional<C_VECTOR3> groundHit =
        m_ground != nullptr ? HitBelow(m_ground, origin) : std::nullopt;
    if (listHit && groundHit) {
        return std::max(listHit->y, groundHit->y);
    }
    if (listHit) {
        return listHit->y;
    }
    return groundHit ? groundHit->y : kNoGround;
}

void C_LEVEL_GROUNDS::Clear() {
    m_ground = nullptr;
    m_clickGrounds.clear();
    m_heightGrounds.clear();
}
