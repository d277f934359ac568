/*
 * Checks the A* pathfinder on small hand-made road networks and then against two independent
 * searches. Fixed cases pin down ties, closed edges, unreachable goals and nodes that neighbour
 * themselves. On random networks a Dijkstra search confirms that each path is as cheap as
 * possible, and a plain list-based search confirms that the very same path is chosen among equals.
 * All searches over one graph share its neighbour walk, so they run one after another and never
 * interleaved. The last test covers the path container and who owns its points.
 */
#include "navigation/pathfinder_astar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <list>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "navigation/landmark_graph.h"
#include "tests/navigation/navigation_test_support.h"

namespace {

std::string Find(const C_TEST_ROADS& t, int32_t start, int32_t goal) {
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(t.graph.get());
    // The path is turned into text here because it belongs to the pathfinder, which is gone when
    // this function returns.
    return C_TEST_ROADS::Ids(pathfinder.FindPath(t.Id(start), t.Id(goal)));
}

TEST(PathfinderAstar, StartEqualToGoalGivesOneLandmark) {
    const C_TEST_ROADS t({"L 1 0 0 0 0", "L 2 5 0 0 0", "R 1 2 0"});
    EXPECT_EQ(Find(t, 1, 1), "1");
}

TEST(PathfinderAstar, EqualCostsGoTheWayOfTheNodeOpenedLast) {
    // Two mirror routes round a square: the neighbour enumerated last is expanded first, so
    // the road order decides.
    const std::vector<std::string> corners = {"L 1 0 0 0 0", "L 2 1 0 1 0", "L 3 1 0 -1 0",
                                              "L 4 2 0 0 0"};
    // In the first case landmark 1 opens 2 and then 3 at equal cost, so 3 is expanded first and
    // reaches 4; the equal route through 2 does not replace it. The third case swaps only the
    // roads into 4, which changes nothing: the order at the fork decides.
    struct {
        std::vector<std::string> roads;
        const char* path;
    } const cases[] = {
        {{"R 1 2 0", "R 1 3 0", "R 2 4 0", "R 3 4 0"}, "1 3 4"},
        {{"R 1 3 0", "R 1 2 0", "R 2 4 0", "R 3 4 0"}, "1 2 4"},
        {{"R 1 3 0", "R 1 2 0", "R 3 4 0", "R 2 4 0"}, "1 2 4"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = corners;
        lines.insert(lines.end(), c.roads.begin(), c.roads.end());
        EXPECT_EQ(Find(C_TEST_ROADS(lines), 1, 4), c.path) << c.roads[0] << ", " << c.roads[1];
    }
}

TEST(PathfinderAstar, ClosedEdgesAreRoutedAroundOrLeaveNoPath) {
    C_TEST_ROADS t(
        {"L 1 0 0 0 0", "L 2 10 0 0 0", "L 3 5 0 20 0", "R 1 2 0", "R 1 3 0", "R 3 2 0"});
    EXPECT_EQ(Find(t, 1, 2), "1 2");
    t.graph->SetEdgeOpen(false, t.Id(1), t.Id(2));
    // The detour costs about 41 against 10 for the direct road, so it is taken only because that
    // road is closed.
    EXPECT_EQ(Find(t, 1, 2), "1 3 2");
    // One-way: the other direction still takes the short road.
    EXPECT_EQ(Find(t, 2, 1), "2 1");
    // With 1-2 closed in this direction and 3-2 closed in both, landmark 1 still reaches 3 but
    // nothing beyond it.
    t.graph->SetEdgesOpen(false, t.Id(3), t.Id(2));
    EXPECT_EQ(Find(t, 1, 2), "none");
    t.graph->SetEdgesOpen(true, t.Id(1), t.Id(2));
    EXPECT_EQ(Find(t, 1, 2), "1 2");
}

TEST(PathfinderAstar, UnreachableGoalGivesNoneAndDropsTheLastPath) {
    const C_TEST_ROADS t({"L 1 0 0 0 0", "L 2 5 0 0 0", "L 3 9 0 9 0", "R 1 2 0"});
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(t.graph.get());
    ASSERT_NE(pathfinder.FindPath(t.Id(1), t.Id(2)), nullptr);
    EXPECT_EQ(pathfinder.LastPath()->Count(), 2u);
    // Landmark 3 has no road. The failed search must also discard the path found before, or
    // LastPath would return an answer to an older question.
    EXPECT_EQ(pathfinder.FindPath(t.Id(1), t.Id(3)), nullptr);
    EXPECT_EQ(pathfinder.LastPath(), nullptr);
    // The pool and lists are ready for the next search.
    EXPECT_EQ(C_TEST_ROADS::Ids(pathfinder.FindPath(t.Id(2), t.Id(1))), "2 1");
}

// Nodes 0..N-1 on a line, each joined to its neighbours and to itself at no cost.
class C_LINE_GRAPH : public TM_SEARCH_GRAPH<int> {
public:
    explicit C_LINE_GRAPH(int count) : m_count(count) {}
    // The exact remaining cost on a line with unit steps, so it never overestimates, as A* needs
    // to find shortest paths.
    float Heuristic(int a, int b) const override { return std::fabs(float(a - b)); }
    void BeginNeighbours(int node) override {
        m_node = node;
        m_step = 0;
    }
    bool NextNeighbour(int* neighbour, float* cost) override {
        // The node itself comes first and last, so the search meets the free self-edge both before
        // and after the real neighbours.
        const int offsets[] = {0, -1, 1, 0};
        // Offsets that leave the line are skipped within one call: node 0 yields 0, 1 and 0 again.
        while (m_step < 4) {
            const int next = m_node + offsets[m_step++];
            if (next >= 0 && next < m_count) {
                *neighbour = next;
                *cost = next == m_node ? 0.0f : 1.0f;
                return true;
            }
        }
        return false;
    }
    C_VECTOR3 GetPosition(int node) const override { return {float(node), 0, 0}; }

private:
    int m_count;
    int m_node = 0;
    int m_step = 0;
};

TEST(PathfinderAstar, ANodeThatIsItsOwnNeighbourEndsTheSearch) {
    C_LINE_GRAPH graph(6);
    TM_PATHFINDER_ASTAR<int> pathfinder(&graph);
    const TM_SEARCH_PATH<int>* path = pathfinder.FindPath(1, 5);
    ASSERT_NE(path, nullptr);
    // Each node appears once, although each was offered as its own successor at no cost.
    EXPECT_EQ(path->Nodes(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Node 9 is off the line of 0 to 5, so the search has to run out of nodes instead of circling
    // on the free self-edges.
    EXPECT_EQ(pathfinder.FindPath(0, 9), nullptr);
}

// Dijkstra over the open edges, in double, as the reference for path costs.
double ShortestCost(const C_LANDMARK_GRAPH& graph, const C_LANDMARK* start,
                    const C_LANDMARK* goal) {
    std::unordered_map<const C_LANDMARK*, double> best;
    using ITEM = std::pair<double, const C_LANDMARK*>;
    // With std::greater the top of the queue is the smallest cost; the default order would give
    // the largest.
    std::priority_queue<ITEM, std::vector<ITEM>, std::greater<>> queue;
    queue.push({0.0, start});
    best[start] = 0.0;
    while (!queue.empty()) {
        const auto [d, n] = queue.top();
        queue.pop();
        // Edge costs are lengths and not negative, so the first time the goal is taken from the
        // queue its cost is final.
        if (n == goal) {
            return d;
        }
        // A landmark is queued again whenever a cheaper way to it turns up, and the older entry
        // stays behind. If it was queued at 9 and later at 7, the entry with 9 arrives when best
        // says 7 and is skipped.
        if (d > best[n]) {
            continue;
        }
        for (const C_LANDMARK_EDGE& edge : n->edges) {
            if (edge.open == 0) {
                continue;
            }
            const double next = d + edge.cost;
            const auto found = best.find(edge.target);
            if (found == best.end() || next < found->second) {
                best[edge.target] = next;
                queue.push({next, edge.target});
            }
        }
    }
    (void)graph;
    // Infinity stands for no path; the caller matches it with a null result from the pathfinder.
    return std::numeric_limits<double>::infinity();
}

TEST(PathfinderAstar, PathsAreAsShortAsDijkstrasOverOpenEdges) {
    // A fixed seed, so that a failing network comes up again on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> lines;
        const int count = 80;
        for (int i = 1; i <= count; ++i) {
            lines.push_back("L " + std::to_string(i) + " " + std::to_string(random() % 1000) + " " +
                            std::to_string(random() % 30) + " " + std::to_string(random() % 1000) +
                            " 0");
        }
        for (int i = 1; i <= count; ++i) {
            for (int k = 0; k < 2; ++k) {
                // The other end may be the landmark itself; the reader drops such a road, so some
                // landmarks get fewer than two here.
                lines.push_back("R " + std::to_string(i) + " " +
                                std::to_string(1 + random() % count) + " 0");
            }
        }
        C_TEST_ROADS t(lines);
        for (const auto& landmark : t.graph->Landmarks()) {
            for (C_LANDMARK_EDGE& edge : landmark->edges) {
                // Each direction is closed on its own with a chance of one in six, so many roads
                // become one-way.
                if (random() % 6 == 0) {
                    edge.open = 0;
                }
            }
        }
        TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(t.graph.get());
        for (int pair = 0; pair < 40; ++pair) {
            C_LANDMARK* const start = t.Id(1 + random() % count);
            C_LANDMARK* const goal = t.Id(1 + random() % count);
            const double expected = ShortestCost(*t.graph, start, goal);
            const C_LANDMARK_PATH* path = pathfinder.FindPath(start, goal);
            if (std::isinf(expected)) {
                EXPECT_EQ(path, nullptr);
                continue;
            }
            ASSERT_NE(path, nullptr);
            ASSERT_EQ(path->At(0), start);
            ASSERT_EQ(path->At(path->Count() - 1), goal);
            double cost = 0.0;
            for (size_t i = 1; i < path->Count(); ++i) {
                const C_LANDMARK_EDGE* step = nullptr;
                // Walks the path again over the graph's own edges, which proves each step is real
                // and open and gives the cost without asking the pathfinder for it.
                for (const C_LANDMARK_EDGE& edge : path->At(i - 1)->edges) {
                    if (edge.target == path->At(i) && edge.open != 0) {
                        step = &edge;
                    }
                }
                ASSERT_NE(step, nullptr) << "the path takes a closed or missing edge";
                cost += step->cost;
            }
            // The tolerance grows with the cost because edge costs are floats: about 0.1 at a cost
            // of 1000, and 0.0001 when start and goal are the same.
            EXPECT_NEAR(cost, expected, 1e-4 * (1.0 + expected));
        }
    }
}

// The search as the game describes it, step by step: sorted linked open list with linear
// insertion, linear membership scans of both lists.
std::vector<C_LANDMARK*> ListSearch(C_LANDMARK_GRAPH& graph, C_LANDMARK* start, C_LANDMARK* goal) {
    struct C_NODE {
        C_LANDMARK* landmark;
        float g, f;
        const C_NODE* parent;
    };
    // A deque keeps its elements in place when it grows. The lists and the parent links point into
    // it, and a vector would leave them dangling.
    std::deque<C_NODE> pool;
    // The open list is sorted by falling f, so the cheapest node is at the back.
    std::list<C_NODE*> open, closed;
    pool.push_back({start, 0.0f, graph.Heuristic(start, goal), nullptr});
    open.push_back(&pool.back());
    while (!open.empty()) {
        C_NODE* const n = open.back();
        open.pop_back();
        if (n->landmark == goal) {
            std::vector<C_LANDMARK*> path;
            // The parents lead from the goal back to the start, so each landmark goes in at the
            // front.
            for (const C_NODE* p = n; p != nullptr; p = p->parent) {
                path.insert(path.begin(), p->landmark);
            }
            return path;
        }
        graph.BeginNeighbours(n->landmark);
        C_LANDMARK* m = nullptr;
        float cost = 0.0f;
        while (graph.NextNeighbour(&m, &cost)) {
            const float g = n->g + cost;
            auto same = [m](const C_NODE* x) { return x->landmark == m; };
            const auto inOpen = std::find_if(open.begin(), open.end(), same);
            // An equal cost does not replace the open entry, so the first parent found is kept on
            // a tie.
            if (inOpen != open.end() && (*inOpen)->g <= g) {
                continue;
            }
            const auto inClosed = std::find_if(closed.begin(), closed.end(), same);
            if (inClosed != closed.end()) {
                // A closed landmark reached more cheaply only leaves the closed list. It is not
                // opened on this visit, but a later neighbour can open it again.
                if ((*inClosed)->g > g) {
                    closed.erase(inClosed);
                }
                continue;
            }
            pool.push_back({m, g, g + graph.Heuristic(m, goal), n});
            C_NODE* const node = &pool.back();
            if (inOpen != open.end()) {
                open.erase(inOpen);
            }
            // The new node goes before the first smaller f, which puts it behind its equals.
            // Adding 7 to 9, 7, 5 gives 9, 7, 7, 5 with the new 7 next to the 5, so among equals
            // the newest is taken first.
            open.insert(std::find_if(open.begin(), open.end(),
                                     [node](const C_NODE* x) { return x->f < node->f; }),
                        node);
        }
        // Closed only after its neighbours were handled; during the loop above the node is in
        // neither list.
        closed.push_back(n);
    }
    return {};
}

TEST(PathfinderAstar, TakesTheSamePathsAsTheSortedListSearch) {
    // A grid with whole-number spacing and a few diagonals is full of equal costs, so any
    // difference in the open order shows as a different path.
    std::mt19937 random(11);
    const int side = 12;
    std::vector<std::string> lines;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            lines.push_back("L " + std::to_string(1 + z * side + x) + " " + std::to_string(x * 2) +
                            " 0 " + std::to_string(z * 2) + " 0");
        }
    }
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            // Ids run row by row from 1: x 3 in row 2 is 1 + 2 * 12 + 3 = 28, its right neighbour
            // is 29 and the one in the next row is 40. Each cell adds roads only towards higher
            // ids, so no road is written twice.
            const int id = 1 + z * side + x;
            if (x + 1 < side) {
                lines.push_back("R " + std::to_string(id) + " " + std::to_string(id + 1) + " 0");
            }
            if (z + 1 < side) {
                lines.push_back("R " + std::to_string(id) + " " + std::to_string(id + side) + " 0");
            }
            if (x + 1 < side && z + 1 < side && random() % 4 == 0) {
                lines.push_back("R " + std::to_string(id) + " " + std::to_string(id + side + 1) +
                                " 0");
            }
        }
    }
    C_TEST_ROADS t(lines);
    for (const auto& landmark : t.graph->Landmarks()) {
        for (C_LANDMARK_EDGE& edge : landmark->edges) {
            edge.open = random() % 7 == 0 ? 0 : 1;
        }
    }
    // One pathfinder serves all 150 searches, so anything left over from an earlier search would
    // show as a wrong path.
    TM_PATHFINDER_ASTAR<C_LANDMARK*> pathfinder(t.graph.get());
    const int count = side * side;
    for (int pair = 0; pair < 150; ++pair) {
        C_LANDMARK* const start = t.Id(1 + random() % count);
        C_LANDMARK* const goal = t.Id(1 + random() % count);
        const std::vector<C_LANDMARK*> expected = ListSearch(*t.graph, start, goal);
        const C_LANDMARK_PATH* path = pathfinder.FindPath(start, goal);
        // A null path becomes an empty list, which is what ListSearch returns when it finds
        // nothing.
        EXPECT_EQ(path ? path->Nodes() : std::vector<C_LANDMARK*>{}, expected) << pair;
    }
}

TEST(SearchPath, OwnsItsPlainPointsAndCopiesThemFromAnother) {
    const C_TEST_ROADS t({"L 1 0 0 0 0", "L 2 5 0 0 0", "R 1 2 0"});
    // Outlives the inner block on purpose: its points are read after the path they came from is
    // destroyed.
    C_LANDMARK_PATH copy(t.graph.get());
    {
        C_LANDMARK_PATH path(t.graph.get());
        path.Append(t.Id(2));
        path.InsertPoint(0, {1, 2, 3});
        path.AppendPoint({4, 5, 6});
        // An index past the end appends. The path grows from 2 to p 2, then p 2 p, then p 2 p 1.
        path.Insert(99, t.Id(1));
        EXPECT_EQ(C_TEST_ROADS::Ids(&path), "p 2 p 1");
        EXPECT_TRUE(path.IsPoint(path.At(0)));
        EXPECT_FALSE(path.IsPoint(path.At(1)));
        for (size_t i = 0; i < path.Count(); ++i) {
            copy.AppendFrom(path, i);
        }
        // A plain point is duplicated, so each path owns its own; a graph landmark is shared, so
        // the pointer stays the same.
        EXPECT_NE(copy.At(0), path.At(0));
        EXPECT_EQ(copy.At(1), path.At(1));
    }
    EXPECT_EQ(copy.PositionAt(0), (C_VECTOR3{1, 2, 3}));
    EXPECT_EQ(copy.PositionAt(2), (C_VECTOR3{4, 5, 6}));
    copy.Truncate(2);
    EXPECT_EQ(C_TEST_ROADS::Ids(&copy), "p 2");
    C_LANDMARK* node = nullptr;
    std::string read;
    copy.Rewind();
    while (copy.Next(&node)) {
        read += node == t.Id(2) ? "2" : "p";
    }
    EXPECT_EQ(read, "p2");
}

}  // namespace
