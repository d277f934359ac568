#pragma once
// C_LANDMARK_GRAPH: the pathfinding graph of a level, built from its road network once the
// landmarks are in place. The level owns it; A* searches it and passages open and close its
// edges during play. Landmarks and their edges are owned by the graph.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "navigation/pathfinder_astar.h"

class C_LANDMARK;
class C_ROAD_LANDMARK;
class C_ROAD_NETWORK;

struct C_LANDMARK_EDGE {
    C_LANDMARK* target = nullptr;
    uint8_t open = 1;   // 0: closed by a passage, not walked
    uint8_t rail = 0;   // made from a rail road
    float cost = 0.0f;  // the 3D distance between the two landmarks
};

// A node of the graph, or a plain point of a walk (no edges, no source).
class C_LANDMARK {
public:
    explicit C_LANDMARK(const C_VECTOR3& where, const C_ROAD_LANDMARK* from = nullptr)
        : position(where), source(from) {}

    // The rail flag of the first edge to OTHER; false when there is none.
    bool IsRail(const C_LANDMARK* other) const;
    bool HasRailEdge() const;

    C_VECTOR3 position;
    std::vector<C_LANDMARK_EDGE> edges;
    // The road landmark this one was made from (owned by the network), or null.
    const C_ROAD_LANDMARK* source;
};

// A found or planned path: graph landmarks and the walk's own plain points.
using C_LANDMARK_PATH = TM_SEARCH_PATH<C_LANDMARK*>;

class C_LANDMARK_GRAPH : public TM_SEARCH_GRAPH<C_LANDMARK*> {
public:
    C_LANDMARK_GRAPH() = default;
    C_LANDMARK_GRAPH(const C_LANDMARK_GRAPH&) = delete;
    C_LANDMARK_GRAPH& operator=(const C_LANDMARK_GRAPH&) = delete;

    // The 3D distance.
    float Heuristic(C_LANDMARK* a, C_LANDMARK* b) const override;
    // Enumerates the edges of LANDMARK in order, leaving out closed ones while closures are
    // respected.
    void BeginNeighbours(C_LANDMARK* landmark) override;
    bool NextNeighbour(C_LANDMARK** neighbour, float* cost) override;
    C_VECTOR3 GetPosition(C_LANDMARK* landmark) const override { return landmark->position; }

    // The landmark horizontally nearest to POINT among those whose height is within
    // HEIGHT_TOLERANCE of it; the first in array order on equal distances; null when none is
    // in that height band.
    C_LANDMARK* NearestLandmark(const C_VECTOR3& point, float heightTolerance = 10.0f) const;
    // Opens or closes every edge A -> B (parallel roads give more than one); false when there
    // is none.
    bool SetEdgeOpen(bool open, C_LANDMARK* a, C_LANDMARK* b);
    // The same for A -> B and B -> A; false when neither direction has an edge.
    bool SetEdgesOpen(bool open, C_LANDMARK* a, C_LANDMARK* b);

    bool RespectsClosures() const { return m_respectClosures; }
    void SetRespectClosures(bool respect) { m_respectClosures = respect; }

    const std::vector<std::unique_ptr<C_LANDMARK>>& Landmarks() const { return m_landmarks; }
    // The graph landmark made for the road landmark id ID (the last one in file order), or
    // null.
    C_LANDMARK* FindById(int32_t id) const;
    // The first graph landmark made from SOURCE, or null (always null for a graph built
    // without sources).
    C_LANDMARK* FindBySource(const C_ROAD_LANDMARK* source) const;

private:
    friend std::unique_ptr<C_LANDMARK_GRAPH> BuildLandmarkGraph(const C_ROAD_NETWORK& network,
                                                                bool keepSource);

    std::vector<std::unique_ptr<C_LANDMARK>> m_landmarks;
    std::unordered_map<int32_t, C_LANDMARK*> m_byId;
    const C_LANDMARK* m_current = nullptr;
    std::size_t m_edgeCursor = 0;
    bool m_respectClosures = true;
};

// The graph of NETWORK: a landmark for each road landmark of user type 0 or 2, and two edges
// (one each way) for each road that is not a wall and joins two of them; rail roads give rail
// edges. KEEP_SOURCE links each landmark to its road landmark. Never null.
std::unique_ptr<C_LANDMARK_GRAPH> BuildLandmarkGraph(const C_ROAD_NETWORK& network,
                                                     bool keepSource = true);
