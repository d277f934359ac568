/*
 * Checks how a road network becomes a graph of landmarks and edges, and how that graph answers
 * lookups, closures and neighbour walks. Build turns compact lines into road text, loads them into
 * the network and derives the graph from it, so it has to run before Id or Edges. Edges then
 * writes a landmark's edges as one string, which lets a test compare their order, rail mark and
 * open state at once. Closures are stored per direction, and the neighbour walk either heeds or
 * ignores them.
 */
#include "navigation/landmark_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/road_network.h"
#include "tests/navigation/navigation_test_support.h"

namespace {

class LandmarkGraphTest : public testing::Test {
protected:
    void Build(const std::vector<std::string>& lines, bool keepSource = true) {
        const std::string text = RoadsText(lines);
        m_roads.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
        m_graph = BuildLandmarkGraph(m_roads, keepSource);
    }
    // Gives null for an id that the graph left out, so tests pass the result on only for ids they
    // know to be in it.
    C_LANDMARK* Id(int32_t id) const { return m_graph->FindById(id); }
    // "to:rail:open" per edge of landmark ID.
    std::string Edges(int32_t id) const {
        // Reads the target's id through its source, so it works only on a graph built with
        // keepSource.
        std::string out;
        for (const C_LANDMARK_EDGE& edge : Id(id)->edges) {
            out += std::to_string(edge.target->source->uniqueId) + ":" + std::to_string(edge.rail) +
                   ":" + std::to_string(edge.open) + " ";
        }
        return out;
    }

    // Declared before the graph so that it is destroyed after it: graph landmarks hold pointers
    // into this network.
    C_ROAD_NETWORK m_roads;
    std::unique_ptr<C_LANDMARK_GRAPH> m_graph;
};

TEST_F(LandmarkGraphTest, NodesAreUserTypes0And2AndEdgesComeFromNonWallRoads) {
    // Landmarks 3 and 4 have user types 1 and 3 and stay out. Of the seven roads, 2-3 and 1-4 lose
    // an end that way and the first 1-5 is a wall, which leaves four roads with an edge in each
    // direction.
    Build({"L 1 0 0 0 0", "L 2 3 0 4 2", "L 3 0 0 9 1", "L 4 9 0 9 3", "L 5 9 0 0 0", "R 1 2 0",
           "R 2 3 0", "R 1 4 0", "R 2 5 2", "R 1 5 1", "R 1 5 7", "R 1 2 0"});
    ASSERT_EQ(m_graph->Landmarks().size(), 3u);
    EXPECT_EQ(Id(3), nullptr);
    EXPECT_EQ(Id(4), nullptr);
    // Roads to landmarks outside the graph give nothing, walls give nothing, other user types
    // give ordinary edges, parallel roads parallel edges.
    EXPECT_EQ(Edges(1), "2:0:1 5:0:1 2:0:1 ");
    EXPECT_EQ(Edges(2), "1:0:1 5:1:1 1:0:1 ");
    EXPECT_EQ(Edges(5), "2:1:1 1:0:1 ");
    // From (0,0,0) to (3,0,4) the length is the root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(Id(1)->edges[0].cost, 5.0f);
    EXPECT_TRUE(Id(2)->IsRail(Id(5)));
    EXPECT_TRUE(Id(5)->IsRail(Id(2)));
    EXPECT_FALSE(Id(1)->IsRail(Id(5)));
    EXPECT_FALSE(Id(1)->IsRail(Id(1)));
    EXPECT_TRUE(Id(5)->HasRailEdge());
    EXPECT_FALSE(Id(1)->HasRailEdge());
    EXPECT_EQ(Id(2)->source, m_roads.FindLandmarkById(2));
    EXPECT_EQ(m_graph->FindBySource(m_roads.FindLandmarkById(5)), Id(5));
}

TEST_F(LandmarkGraphTest, WithoutSourcesTheLandmarksHaveNone) {
    Build({"L 1 0 0 0 0", "L 2 3 0 4 0", "R 1 2 0"}, false);
    EXPECT_EQ(Id(1)->source, nullptr);
    EXPECT_EQ(m_graph->FindBySource(m_roads.FindLandmarkById(1)), nullptr);
    EXPECT_EQ(Id(1)->edges.size(), 1u);
}

TEST_F(LandmarkGraphTest, ADuplicateIdJoinsTheRoadsToTheLaterGraphLandmark) {
    // The later landmark 1 is outside the graph, so the graph keeps the earlier one; the
    // network's road ends at the later one but the graph looks the edge up by id.
    Build({"L 1 0 0 0 0", "L 2 3 0 4 0", "L 1 6 0 8 1", "R 1 2 0"});
    EXPECT_EQ(Edges(2), "1:0:1 ");
    // The origin shows that the earlier landmark 1 was kept and not the one at (6,0,8).
    EXPECT_EQ(Id(1)->position, (C_VECTOR3{0, 0, 0}));
}

TEST_F(LandmarkGraphTest, EdgesCloseOneWayOrBothWaysAndClosedOnesAreNotNeighbours) {
    Build({"L 1 0 0 0 0", "L 2 3 0 4 0", "L 3 0 0 5 0", "R 1 2 0", "R 1 3 0", "R 1 2 0"});
    // Closes the direction from 1 to 2 on both parallel roads; the edges from 2 back to 1 stay
    // open.
    EXPECT_TRUE(m_graph->SetEdgeOpen(false, Id(1), Id(2)));
    EXPECT_EQ(Edges(1), "2:0:0 3:0:1 2:0:0 ");
    EXPECT_EQ(Edges(2), "1:0:1 1:0:1 ");
    EXPECT_TRUE(m_graph->SetEdgesOpen(false, Id(3), Id(1)));
    EXPECT_EQ(Edges(1), "2:0:0 3:0:0 2:0:0 ");
    // No road joins 2 and 3, so there is no edge to change and the result is false.
    EXPECT_FALSE(m_graph->SetEdgeOpen(false, Id(2), Id(3)));

    // The graph itself remembers where the walk stands between the two calls, so one walk has to
    // end before the next begins.
    auto neighbours = [&](C_LANDMARK* of) {
        std::string out;
        m_graph->BeginNeighbours(of);
        C_LANDMARK* n = nullptr;
        float cost = 0;
        while (m_graph->NextNeighbour(&n, &cost)) {
            out += std::to_string(n->source->uniqueId) + " ";
        }
        return out;
    };
    EXPECT_EQ(neighbours(Id(1)), "");
    EXPECT_EQ(neighbours(Id(2)), "1 1 ");
    m_graph->SetRespectClosures(false);
    EXPECT_EQ(neighbours(Id(1)), "2 3 2 ");
    m_graph->SetRespectClosures(true);
    EXPECT_TRUE(m_graph->SetEdgesOpen(true, Id(1), Id(2)));
    // Only the edges between 1 and 2 were opened again; the one to 3 is still closed.
    EXPECT_EQ(neighbours(Id(1)), "2 2 ");
}

TEST_F(LandmarkGraphTest, NearestLandmarkLooksWithinTheHeightBandOnly) {
    // Distance is measured in x and z, while height only decides who is in the band. From (0,0,26)
    // landmark 4 is 4 away and landmark 2 is 6 away, so 4 wins although its height difference of
    // 10 would make it the farther one in space. Landmark 5 lies close to the origin but has user
    // type 1 and is not in the graph.
    Build({"L 1 10 12 0 0", "L 2 0 0 20 0", "L 3 0 0 -20 0", "L 4 0 -10 30 0", "L 5 1 0 1 1"});
    struct {
        C_VECTOR3 point;
        float tolerance;
        int32_t id;  // 0: none
    } const cases[] = {
        {{0, 0, 0}, 10, 2},   // 1 is nearer but 12 units above; 2 and 3 tie: the first wins
        {{0, 2, 0}, 10, 1},   // 10 above is still within the band
        {{0, 0, 26}, 10, 4},  // 10 below
        {{0, 40, 0}, 10, 0},  // nothing in the band
        {{0, 0, 0}, 100, 1},
    };
    for (const auto& c : cases) {
        const C_LANDMARK* found = m_graph->NearestLandmark(c.point, c.tolerance);
        EXPECT_EQ(found ? found->source->uniqueId : 0, c.id)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(LandmarkGraph, AnEmptyNetworkGivesAnEmptyGraph) {
    C_ROAD_NETWORK roads;
    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads);
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->Landmarks().empty());
    EXPECT_EQ(graph->NearestLandmark({0, 0, 0}), nullptr);
}

}  // namespace
