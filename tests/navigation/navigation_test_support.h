#pragma once
// Small road networks for the navigation tests, written as compact lines and turned into the
// text of a Roads.VRD: "L id x y z usertype" for a landmark, "R a b usertype" for a road.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"

inline std::string RoadsText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        int a = 0, b = 0, type = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "L %d %f %f %f %d", &a, &x, &y, &z, &type) == 5) {
            text += "LANDMARK\nPOSITION " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(z) + "\nUNIQUEID " + std::to_string(a) + "\nUSERTYPE " +
                    std::to_string(type) + "\n\n";
        } else if (std::sscanf(line.c_str(), "R %d %d %d", &a, &b, &type) == 3) {
            text += "ROAD\nLANDMARK1 " + std::to_string(a) + "\nLANDMARK2 " + std::to_string(b) +
                    "\nUSERTYPE " + std::to_string(type) + "\n\n";
        }
    }
    return text;
}

// A network and its graph, built from compact lines.
class C_TEST_ROADS {
public:
    explicit C_TEST_ROADS(const std::vector<std::string>& lines, bool keepSource = true) {
        const std::string text = RoadsText(lines);
        roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
        graph = BuildLandmarkGraph(roads, keepSource);
    }
    C_LANDMARK* Id(int32_t id) const { return graph->FindById(id); }
    // The unique ids of PATH's graph landmarks and "p" for its plain points.
    static std::string Ids(const C_LANDMARK_PATH* path) {
        if (path == nullptr) {
            return "none";
        }
        std::string out;
        for (const C_LANDMARK* landmark : path->Nodes()) {
            out += (out.empty() ? "" : " ") +
                   (landmark->source ? std::to_string(landmark->source->uniqueId) : "p");
        }
        return out;
    }

    C_ROAD_NETWORK roads;
    std::unique_ptr<C_LANDMARK_GRAPH> graph;
};
