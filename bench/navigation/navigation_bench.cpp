// A* over a generated grid of 2 500 landmarks with some closed edges, and the straightening
// of its paths against a few hundred walls.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "navigation/walk_geometry.h"

namespace {

constexpr int kSide = 50;  // kSide x kSide landmarks, 10 units apart
constexpr int kWalls = 300;

// Ids run row by row from 1: Id(0, 0) is 1, Id(0, 1) is 51 and Id(49, 49) is 2500, well below the
// wall ids, which start at 100000.
int Id(int x, int z) {
    return 1 + z * kSide + x;
}

// The Roads.VRD text of the grid: four-way roads between neighbours, and short walls
// (outside the graph) scattered between the landmarks.
std::string GridText(int walls) {
    // The fixed seed gives the same text on each call, so BM_ReadRoads parses the very text that
    // Grid() loads.
    std::mt19937 random(1234);
    std::string text;
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            text += "LANDMARK\nPOSITION " + std::to_string(x * 10) + " " +
                    std::to_string(random() % 3) + " " + std::to_string(z * 10) + "\nUNIQUEID " +
                    std::to_string(Id(x, z)) + "\n\n";
        }
    }
    // Roads follow the grid's landmarks, so both ids of a road have already appeared. Linking just
    // the next landmark in x and in z names each pair once: 2 * 50 * 49 = 4900 roads.
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            // Without this test the last column would link into the next row: Id(50, 0) is 51, the
            // same as Id(0, 1).
            if (x + 1 < kSide) {
                text += "ROAD\nLANDMARK1 " + std::to_string(Id(x, z)) + "\nLANDMARK2 " +
                        std::to_string(Id(x + 1, z)) + "\n\n";
            }
            if (z + 1 < kSide) {
                text += "ROAD\nLANDMARK1 " + std::to_string(Id(x, z)) + "\nLANDMARK2 " +
                        std::to_string(Id(x, z + 1)) + "\n\n";
            }
        }
    }
    for (int i = 0; i < walls; ++i) {
        // A wall of 4 units across the middle of a random cell, so that it hides some
        // diagonals but never a road.
        const float cx = 5.0f + 10.0f * static_cast<float>(random() % (kSide - 1));
        // With cell 0 drawn on both axes the wall runs from x 3 to x 7 at z 5, clear of the roads
        // along x 0, x 10, z 0 and z 10.
        const float cz = 5.0f + 10.0f * static_cast<float>(random() % (kSide - 1));
        const int a = 100000 + 2 * i;
        text += "LANDMARK\nPOSITION " + std::to_string(cx - 2) + " 0 " + std::to_string(cz) +
                "\nUNIQUEID " + std::to_string(a) + "\nLIMIT 1\n\n";
        text += "LANDMARK\nPOSITION " + std::to_string(cx + 2) + " 0 " + std::to_string(cz) +
                "\nUNIQUEID " + std::to_string(a + 1) + "\nLIMIT 1\n\n";
        text += "ROAD\nLANDMARK1 " + std::to_string(a) + "\nLANDMARK2 " + std::to_string(a + 1) +
                "\nLIMIT 1\n\n";
    }
    return text;
}

// The pairs in searches point at landmarks held by graph, so they are valid no longer than it is.
struct C_GRID {
    C_ROAD_NETWORK roads;
    std::unique_ptr<C_LANDMARK_GRAPH> graph;
    std::vector<std::pair<C_LANDMARK*, C_LANDMARK*>> searches;
};

// Built on the first call and then kept, so the path benchmarks share one set of closed edges and
// searches. The const stops at the unique_ptr: graph.get() still gives a pointer to a mutable
// graph.
const C_GRID& Grid() {
    static const std::unique_ptr<C_GRID> grid = [] {
        auto g = std::make_unique<C_GRID>();
        const std::string text = GridText(kWalls);
        g->roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
        g->graph = BuildLandmarkGraph(g->roads);
        std::mt19937 random(99);
        // About one edge in twelve closed, one way or both.
        for (const auto& landmark : g->graph->Landmarks()) {
            for (C_LANDMARK_EDGE& edge : landmark->edges) {
                if (random() % 12 == 0) {
                    edge.open = 0;
                }
            }
        }
        const auto& all = g->graph->Landmarks();
        // Pairs are drawn with replacement, so start and goal may be the same landmark. The braces
        // fix the order of the two draws, start first, which keeps the pairs the same under any
        // compiler.
        for (int i = 0; i < 64; ++i) {
            g->searches.push_back(
                {all[random() % all.size()].get(), all[random() % all.size()].get()});
        }
        // This must stay the last entry, since BM_FindPathCornerToCorner takes it with back().
        g->searches.push_back({all.front().get(), all.back().get()});
        return g;
    }();
    return *grid;
}

void BM_FindPath(benchmark::State& state) {
    const C_GRID& grid = Grid();
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(grid.graph.get());
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const auto& [start, goal] = grid.searches[next++ % grid.searches.size()];
        found += pathfinder.FindPath(start, goal) != nullptr;
    }
    // Dividing by the iterations gives the share of searches that found a path: 60 hits in 65
    // iterations show as about 0.92.
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_FindPathCornerToCorner(benchmark::State& state) {
    const C_GRID& grid = Grid();
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(grid.graph.get());
    const auto& [start, goal] = grid.searches.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pathfinder.FindPath(start, goal));
    }
}
BENCHMARK(BM_FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_StraightenPath(benchmark::State& state) {
    const C_GRID& grid = Grid();
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(grid.graph.get());
    // The walk planner's paths: the found landmarks between a start and a target point.
    std::vector<std::unique_ptr<C_LANDMARK_PATH>> paths;
    size_t points = 0;
    for (const auto& [start, goal] : grid.searches) {
        C_LANDMARK_PATH* found = pathfinder.FindPath(start, goal);
        // Searches without a route are left out. At least one must succeed, because the timed loop
        // and the points counter divide by paths.size().
        if (found == nullptr) {
            continue;
        }
        auto path = std::make_unique<C_LANDMARK_PATH>(grid.graph.get());
        // The ends lie off the landmarks: a start landmark at x 20, z 30 gives a first point at x
        // 21, z 33.
        path->AppendPoint(start->position + C_VECTOR3{1, 0, 3});
        for (C_LANDMARK* landmark : found->Nodes()) {
            path->Append(landmark);
        }
        path->AppendPoint(goal->position + C_VECTOR3{-2, 0, 1});
        points += path->Count();
        paths.push_back(std::move(path));
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StraightenPath(grid.roads, *paths[next++ % paths.size()]));
    }
    state.counters["points"] = static_cast<double>(points) / static_cast<double>(paths.size());
    state.counters["walls"] = static_cast<double>(grid.roads.Walls().size());
}
BENCHMARK(BM_StraightenPath)->Unit(benchmark::kMicrosecond);

void BM_ReadRoads(benchmark::State& state) {
    const std::string text = GridText(kWalls);
    // The text is made before the timing starts, while building and destroying the network counts
    // towards each pass.
    for (auto _ : state) {
        C_ROAD_NETWORK roads;
        roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
        benchmark::DoNotOptimize(roads.Roads().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRoads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
