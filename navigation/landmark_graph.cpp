/*
 * Builds the walkable graph from the road network and serves it to the path search. Landmarks are
 * made first and then joined by edges, since a road finds its two ends by id. A search calls
 * BeginNeighbours and then NextNeighbour until it returns false; both share one cursor in the
 * graph, so only one enumeration can run at a time. Closing an edge changes just its flag, and the
 * next enumeration to reach it sees the change.
 */
#include "navigation/landmark_graph.h"

#include <cmath>

#include "navigation/road_network.h"

bool C_LANDMARK::IsRail(const C_LANDMARK* other) const {
    for (const C_LANDMARK_EDGE& edge : edges) {
        // The first match decides: where a normal road and a rail road join the same pair, the one
        // listed earlier in the network gives the answer.
        if (edge.target == other) {
            return edge.rail != 0;
        }
    }
    return false;
}

bool C_LANDMARK::HasRailEdge() const {
    for (const C_LANDMARK_EDGE& edge : edges) {
        if (edge.rail != 0) {
            return true;
        }
    }
    return false;
}

// Edge costs are straight-line distances too, so this estimate cannot exceed the length of a real
// path, apart from rounding. The search relies on that when it leaves closed nodes closed.
float C_LANDMARK_GRAPH::Heuristic(C_LANDMARK* a, C_LANDMARK* b) const {
    return Vec3Length(a->position - b->position);
}

void C_LANDMARK_GRAPH::BeginNeighbours(C_LANDMARK* landmark) {
    m_current = landmark;
    m_edgeCursor = 0;
}

bool C_LANDMARK_GRAPH::NextNeighbour(C_LANDMARK** neighbour, float* cost) {
    if (m_current == nullptr) {
        return false;
    }
    while (m_edgeCursor < m_current->edges.size()) {
        // The cursor moves on before the closure test, so a skipped edge is not looked at again.
        const C_LANDMARK_EDGE& edge = m_current->edges[m_edgeCursor++];
        if (edge.open == 0 && m_respectClosures) {
            continue;
        }
        *neighbour = edge.target;
        *cost = edge.cost;
        return true;
    }
    return false;
}

C_LANDMARK* C_LANDMARK_GRAPH::NearestLandmark(const C_VECTOR3& point, float heightTolerance) const {
    C_LANDMARK* nearest = nullptr;
    float best = 1e9f;
    for (const auto& landmark : m_landmarks) {
        const C_VECTOR3& p = landmark->position;
        // Written as a negated test so that a height that is not a number is skipped as well. With
        // a tolerance of 10 and a point at height 0, a landmark at 10 still counts and one at 10.5
        // does not.
        if (!(std::fabs(p.y - point.y) <= heightTolerance)) {
            continue;
        }
        const float dx = p.x - point.x;
        const float dz = p.z - point.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance < best) {
            best = distance;
            nearest = landmark.get();
        }
    }
    return nearest;
}

bool C_LANDMARK_GRAPH::SetEdgeOpen(bool open, C_LANDMARK* a, C_LANDMARK* b) {
    if (a == nullptr) {
        return false;
    }
    bool found = false;
    for (C_LANDMARK_EDGE& edge : a->edges) {
        if (edge.target == b) {
            edge.open = open ? 1 : 0;
            found = true;
        }
    }
    return found;
}

bool C_LANDMARK_GRAPH::SetEdgesOpen(bool open, C_LANDMARK* a, C_LANDMARK* b) {
    // Both directions are set before the results are combined; calling them inside the || would
    // leave B -> A untouched whenever A -> B was found.
    const bool forward = SetEdgeOpen(open, a, b);
    const bool backward = SetEdgeOpen(open, b, a);
    return forward || backward;
}

C_LANDMARK* C_LANDMARK_GRAPH::FindById(int32_t id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

C_LANDMARK* C_LANDMARK_GRAPH::FindBySource(const C_ROAD_LANDMARK* source) const {
    if (source == nullptr) {
        return nullptr;
    }
    for (const auto& landmark : m_landmarks) {
        if (landmark->source == source) {
            return landmark.get();
        }
    }
    return nullptr;
}

std::unique_ptr<C_LANDMARK_GRAPH> BuildLandmarkGraph(const C_ROAD_NETWORK& network,
                                                     bool keepSource) {
    auto graph = std::make_unique<C_LANDMARK_GRAPH>();
    graph->m_landmarks.reserve(network.Landmarks().size());
    for (const auto& road : network.Landmarks()) {
        if (road->userType != kRoadUserTypeNormal && road->userType != kRoadUserTypeRail) {
            continue;
        }
        graph->m_landmarks.push_back(
            std::make_unique<C_LANDMARK>(road->position, keepSource ? road.get() : nullptr));
        // On a repeated id the later landmark takes the entry; the earlier one stays in the list
        // but gets no edges, because roads are resolved through this map.
        graph->m_byId[road->uniqueId] = graph->m_landmarks.back().get();
    }
    for (const auto& road : network.Roads()) {
        if (road->userType == kRoadUserTypeWall) {
            continue;
        }
        C_LANDMARK* const a = graph->FindById(road->a->uniqueId);
        C_LANDMARK* const b = graph->FindById(road->b->uniqueId);
        // An end is missing when its landmark was of a type left out above, so the road is
        // dropped.
        if (a == nullptr || b == nullptr) {
            continue;
        }
        // Ends at (0, 0, 0) and (3, 0, 4) give a cost of 5 in both directions.
        const float cost = Vec3Length(a->position - b->position);
        const uint8_t rail = road->userType == kRoadUserTypeRail ? 1 : 0;
        a->edges.push_back({b, 1, rail, cost});
        b->edges.push_back({a, 1, rail, cost});
    }
    return graph;
}
