// The road network reader over arbitrary Roads.VRD bytes, and everything a level builds and
// runs on what it read: the landmark graph, A*, straightening and the rail projection.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "navigation/walk_geometry.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Compares addresses, so a road's end must be one of the network's own landmark objects and not an
// equal copy.
bool InNetwork(const C_ROAD_NETWORK& roads, const C_ROAD_LANDMARK* landmark) {
    for (const auto& each : roads.Landmarks()) {
        if (each.get() == landmark) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Anything above 1 MiB (1048576 bytes) is skipped, which also keeps the length within 32 bits
    // below.
    if (size > (1u << 20)) {
        return 0;
    }
    C_ROAD_NETWORK roads;
    roads.LoadFromMemory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));

    // Starting at -1 makes a network without landmarks or roads ask for 0 user types in the check
    // below.
    int32_t highest = -1;
    for (const auto& landmark : roads.Landmarks()) {
        Check(landmark->properties.size() <= 255);
        highest = landmark->userType > highest ? landmark->userType : highest;
    }
    for (const auto& road : roads.Roads()) {
        Check(road->a != road->b && InNetwork(roads, road->a) && InNetwork(roads, road->b));
        highest = road->userType > highest ? road->userType : highest;
    }
    // The highest type used must have an entry, so 4 needs at least 5 of them, unless the table
    // has reached its padding cap. The sum is done in 64 bits because adding 1 to INT32_MAX would
    // overflow.
    Check(static_cast<int64_t>(roads.UserTypes().size()) >= int64_t{highest} + 1 ||
          roads.UserTypes().size() >= C_ROAD_NETWORK::kMaxPaddedUserTypes);

    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);
    if (graph->Landmarks().empty()) {
        return 0;
    }
    C_LANDMARK* const first = graph->Landmarks().front().get();
    C_LANDMARK* const last = graph->Landmarks().back().get();
    // Closed before the search, so that a path has to avoid this edge; the step check below would
    // catch its use.
    if (!first->edges.empty()) {
        graph->SetEdgeOpen(false, first, first->edges.front().target);
    }
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(graph.get());
    C_LANDMARK_PATH* const path = pathfinder.FindPath(first, last);
    if (path != nullptr) {
        Check(path->At(0) == first && path->At(path->Count() - 1) == last);
        // Two landmarks may be joined by several edges; a step is good when at least one of them
        // is open. A path of one point has no step to check.
        for (size_t i = 1; i < path->Count(); ++i) {
            bool open = false;
            for (const C_LANDMARK_EDGE& edge : path->At(i - 1)->edges) {
                open = open || (edge.target == path->At(i) && edge.open != 0);
            }
            Check(open);
        }
        // The extra end points lie off the landmarks, so they go in only after the checks that
        // compare the path with the graph. Straightening may drop points but not add any, and must
        // keep the last position.
        path->InsertPoint(0, first->position + C_VECTOR3{3, 0, -7});
        path->AppendPoint(last->position + C_VECTOR3{-5, 1, 2});
        const std::unique_ptr<C_LANDMARK_PATH> straight = StraightenPath(roads, *path);
        Check(straight->Count() >= 1 && straight->Count() <= path->Count());
        Check(straight->PositionAt(straight->Count() - 1) == path->PositionAt(path->Count() - 1));
    }
    const C_LANDMARK* const nearest = graph->NearestLandmark(last->position + C_VECTOR3{1, 2, 3});
    Check(nearest != nullptr);
    ProjectOnRail(*nearest, {0, 500, -500}, last->position);
    return 0;
}
