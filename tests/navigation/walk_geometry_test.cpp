#include "navigation/walk_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/navigation/navigation_test_support.h"

namespace {

struct C_LINE_CASE {
    const char* what;
    C_VECTOR3 from, to;
    bool clear;
};

TEST(IsStraightLineClear, WallsBlockWithinTheirHeightBand) {
    // A wall along x from 0 to 10 at height 0 (band -10 to 10, open at both ends), and one
    // whose two ends share x and z.
    const C_TEST_ROADS t(
        {"L 1 0 0 0 1", "L 2 10 0 0 1", "R 1 2 1", "L 3 50 0 50 1", "L 4 50 5 50 1", "R 3 4 1"});
    const C_LINE_CASE cases[] = {
        {"crossing", {5, 0, -5}, {5, 0, 5}, false},
        {"through the wall's end", {10, 0, -5}, {10, 0, 5}, false},
        {"ending on the wall", {5, 0, -5}, {5, 0, 0}, false},
        {"ending short of it", {5, 0, -5}, {5, 0, -0.1f}, true},
        {"beyond its end", {11, 0, -5}, {11, 0, 5}, true},
        {"along its line, apart from it", {20, 0, 0}, {30, 0, 0}, false},
        {"along its line, overlapping it", {-5, 0, 0}, {5, 0, 0}, false},
        {"parallel beside it", {0, 0, 1}, {10, 0, 1}, true},
        {"parallel far away", {-500, 0, 1000}, {500, 0, 1000}, true},
        {"both ends above the band", {5, 20, -5}, {5, 20, 5}, true},
        {"one end inside the band", {5, 20, -5}, {5, 5, 5}, false},
        {"on the band's edge", {5, 10, -5}, {5, 10, 5}, true},
        {"just inside the band", {5, 9.9f, -5}, {5, 9.9f, 5}, false},
        {"through the point-like wall", {40, 0, 50}, {60, 0, 50}, false},
        {"beside the point-like wall", {40, 0, 51}, {60, 0, 51}, true},
        {"towards the point-like wall", {40, 0, 40}, {45, 0, 45}, true},
        {"a point on the wall", {5, 0, 0}, {5, 0, 0}, false},
        {"a point beside it", {5, 0, 5}, {5, 0, 5}, true},
    };
    for (const C_LINE_CASE& c : cases) {
        EXPECT_EQ(IsStraightLineClear(t.roads, c.from, c.to), c.clear) << c.what;
    }
}

TEST(IsStraightLineClear, OnlyWallsBlock) {
    const C_TEST_ROADS t({"L 1 0 0 0 0", "L 2 10 0 0 0", "L 3 0 0 0 1", "L 4 10 0 0 1", "R 1 2 0",
                          "R 1 2 2", "R 3 4 3"});
    EXPECT_TRUE(IsStraightLineClear(t.roads, {5, 0, -5}, {5, 0, 5}));
}

// The path: plain start point, the graph landmarks by id, plain target point.
std::unique_ptr<C_LANDMARK_PATH> Straighten(const C_TEST_ROADS& t, const C_VECTOR3& start,
                                            const std::vector<int32_t>& ids,
                                            const C_VECTOR3& target) {
    C_LANDMARK_PATH path(t.graph.get());
    path.AppendPoint(start);
    for (const int32_t id : ids) {
        path.Append(t.Id(id));
    }
    path.AppendPoint(target);
    return StraightenPath(t.roads, path);
}

struct C_STRAIGHTEN_CASE {
    const char* what;
    std::vector<std::string> walls;
    const char* result;
};

TEST(StraightenPath, KeepsALandmarkOnlyWhenTheNextPointIsHiddenFromTheAnchor) {
    // Start (0,0,-5), landmarks 1 (0,0,5) and 2 (10,0,5), target (10,0,10).
    const std::vector<std::string> base = {"L 1 0 0 5 0", "L 2 10 0 5 0", "R 1 2 0"};
    const C_STRAIGHTEN_CASE cases[] = {
        {"no walls: straight from the start to the target", {}, "p p"},
        {"start to target hidden, start to 2 clear: 1 is left out",
         {"L 20 5 0 7 1", "L 21 9 0 7 1", "R 20 21 1"},
         "p 2 p"},
        {"a wall hides even 1 from the start: 1 is passed over, 2 tried from the start",
         {"L 20 -5 0 0 1", "L 21 4 0 0 1", "R 20 21 1"},
         "p 2 p"},
        {"the target hidden from everything: it still ends the path",
         {"L 20 -20 0 8 1", "L 21 20 0 8 1", "R 20 21 1"},
         "p 2 p"},
    };
    for (const C_STRAIGHTEN_CASE& c : cases) {
        std::vector<std::string> lines = base;
        lines.insert(lines.end(), c.walls.begin(), c.walls.end());
        const C_TEST_ROADS t(lines);
        EXPECT_EQ(C_TEST_ROADS::Ids(Straighten(t, {0, 0, -5}, {1, 2}, {10, 0, 10}).get()), c.result)
            << c.what;
    }
}

TEST(StraightenPath, KeepsRailEdges) {
    const C_TEST_ROADS t({"L 1 0 0 5 2", "L 2 10 0 5 2", "L 3 20 0 5 0", "R 1 2 2", "R 2 3 0"});
    // Nothing hides anything, yet both ends of the rail stay.
    EXPECT_EQ(C_TEST_ROADS::Ids(Straighten(t, {0, 0, -5}, {1, 2, 3}, {30, 0, 10}).get()),
              "p 1 2 p");
}

TEST(StraightenPath, ShortPathsAndCopiedPoints) {
    const C_TEST_ROADS t({"L 1 0 0 5 0"});
    C_LANDMARK_PATH empty(t.graph.get());
    EXPECT_EQ(StraightenPath(t.roads, empty)->Count(), 0u);
    std::unique_ptr<C_LANDMARK_PATH> result;
    {
        C_LANDMARK_PATH one(t.graph.get());
        one.AppendPoint({1, 2, 3});
        result = StraightenPath(t.roads, one);
    }
    ASSERT_EQ(result->Count(), 1u);
    EXPECT_EQ(result->PositionAt(0), (C_VECTOR3{1, 2, 3}));
    EXPECT_EQ(result->Graph(), t.graph.get());
}

TEST(ProjectOnRail, MovesAClickBesideARailOntoItAlongTheLineOfSight) {
    // Goal landmark 1 at the origin, a rail to 2 along x (rising to height 10), an ordinary
    // road to 3 on the diagonal; camera at x 50, z -200.
    const C_VECTOR3 camera{50, 100, -200};
    const C_VECTOR3 click{30, 0, 20};
    const std::vector<std::string> lines = {"L 1 0 0 0 2", "L 2 100 10 0 2", "L 3 100 0 100 0",
                                            "L 4 -100 0 0 0"};
    auto project = [&](std::vector<std::string> roads, const C_VECTOR3& target,
                       const C_VECTOR3& eye) {
        std::vector<std::string> all = lines;
        all.insert(all.end(), roads.begin(), roads.end());
        const C_TEST_ROADS t(all);
        return ProjectOnRail(*t.Id(1), eye, target);
    };
    const C_VECTOR3 onRail = project({"R 1 2 2"}, click, camera);
    EXPECT_NEAR(onRail.x, 50.0f - 20.0f * 200.0f / 220.0f, 1e-3f);
    EXPECT_NEAR(onRail.z, 0.0f, 1e-4f);
    EXPECT_NEAR(onRail.y, 10.0f * onRail.x / 100.0f, 1e-3f);
    // The ordinary road crossed after the rail keeps the click; before it, the rail wins.
    EXPECT_EQ(project({"R 1 2 2", "R 1 3 0"}, click, camera), click);
    EXPECT_NEAR(project({"R 1 3 0", "R 1 2 2"}, click, camera).x, onRail.x, 1e-3f);
    // Without a rail the click stays; with a rail the line of sight misses, the goal itself.
    EXPECT_EQ(project({"R 1 3 0"}, click, camera), click);
    EXPECT_EQ(project({"R 1 2 2"}, {150, 0, 20}, {200, 0, 20}), (C_VECTOR3{0, 0, 0}));
    // A road that the line of sight meets beyond its end does not count.
    EXPECT_NEAR(project({"R 1 4 0", "R 1 2 2"}, click, camera).x, onRail.x, 1e-3f);
}

}  // namespace
