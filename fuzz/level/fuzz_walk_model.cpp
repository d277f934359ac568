// The passages, grounds and recalage readers over the same bytes, against a small scene and a
// small road network, with the passages linked and switched afterwards.

#include <cstddef>
#include <cstdint>

#include "engine/render/quad.h"
#include "engine/scene/gro3d.h"
#include "level/grounds.h"
#include "level/passages.h"
#include "level/recalage.h"
#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"

namespace {

// The road names its ends by UNIQUEID, so the 1 and 2 in its lines must match the two landmarks
// above it.
const char kRoads[] =
    "LANDMARK\nPOSITION 0 0 0\nUNIQUEID 1\nPROPERTIES \"A\"\n"
    "LANDMARK\nPOSITION 10 0 0\nUNIQUEID 2\nPROPERTIES \"B\"\n"
    "ROAD\nLANDMARK1 1\nLANDMARK2 2\n";

// Builds a node with its own box mesh under PARENT. The node is handed over through AddOwnedChild,
// so callers keep the returned pointer only for use while the parent lives.
C_GRO3D* NewPart(const char* name, C_GRO3D* parent) {
    auto* node = new C_GRO3D();
    node->SetName(name);
    C_MESH* mesh = NewBoxMesh({1, 1, 1}, {0, 0, 0});
    node->SetMesh(mesh);
    node->AddOwnedResource(new C_MESH_HOLDER(mesh));
    node->Attach(parent);
    parent->AddOwnedChild(node);
    return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);

    C_ROAD_NETWORK roads;
    // sizeof counts the closing zero of the literal; taking one off passes the text alone.
    roads.LoadFromMemory(kRoads, sizeof kRoads - 1);
    C_GRO3D scene;
    scene.SetName("Scene");
    C_GRO3D* floor = NewPart("Floor", &scene);
    NewPart("Chair", floor);

    LoadRecalageFromMemory(text, length, roads, [&scene](const char* name) -> C_NODE* {
        return scene.FindByName(name);
    });
    std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);

    C_PASSAGE_TABLE passages;
    passages.LoadFromMemory(text, length);
    passages.LinkPassages(roads, *graph);
    passages.CloseBlockedPassages();
    // Runs one index past each end of the table: two passages give -1, 0, 1 and 2. Even indices
    // are opened and odd ones closed, -1 among them since -1 % 2 is -1.
    for (int32_t i = -1; i <= passages.PassageCount(); ++i) {
        passages.SetPassageOpen(i, i % 2 == 0);
        // Where there is no passage, an empty name is looked up instead.
        passages.PassageIndex(passages.PassageAt(i) ? passages.PassageAt(i)->name.c_str() : "");
    }

    C_LEVEL_GROUNDS grounds;
    grounds.LoadGroundsFromMemory(text, length, &scene);
    // Added after the load, so the height query follows at least one added ground whatever the
    // bytes held.
    grounds.AddGround(floor, /*clickable=*/true, /*height=*/true);
    grounds.GroundHeightBelow(0.0f, 0.0f, 10.0f);
    return 0;
}
