#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"
#include "level/click_target.h"
#include "tests/level/click_map_bitmap.h"

namespace {

// A level seen from straight above: view pixel (x, y) looks down onto world (x, z = y). The
// ground is the plane y = 0; click-ground node A covers x and z 0..4 at height 10, B x and z
// 10..14 at height 20.
class ClickTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ground = Node(Floor(-1000, 1000, 0));
        m_a = Node(Floor(0, 4, 10));
        m_b = Node(Floor(10, 14, 20));
        // All white but for black in column 5 of rows 0 to 2 and another colour below it.
        std::vector<std::string> art(16, std::string(22, 'W'));
        art[0][5] = art[1][5] = art[2][5] = 'K';
        art[5][5] = 'X';
        m_map = ClickMapFromArt(art);
        ASSERT_NE(m_map, nullptr);
        m_ray = [this](int32_t x, int32_t y, C_VECTOR3* origin, C_VECTOR3* direction) {
            m_rays.push_back({x, y});
            *origin = {static_cast<float>(x), m_eyeHeight, static_cast<float>(y)};
            *direction = {0, -1, 0};
            return true;
        };
        m_grounds.ground = m_ground;
        m_grounds.heightBelow = [this](float x, float z, float start) {
            m_heightQueries.push_back({x, start, z});
            return 3.0f;
        };
    }
    void TearDown() override {
        m_nodes.clear();
        m_meshes.clear();
    }

    // A square in the plane at HEIGHT, from LOW to HIGH in x and z.
    C_MESH* Floor(float low, float high, float height) {
        m_meshes.push_back(TM_REF<C_MESH>::Adopt(C_MESH::New()));
        C_MESH* mesh = m_meshes.back().Get();
        mesh->SetPositions(
            {{low, height, low}, {low, height, high}, {high, height, high}, {high, height, low}});
        mesh->SetFaces({{{0, 1, 2}}, {{0, 2, 3}}});
        return mesh;
    }
    C_GRO3D* Node(C_MESH* mesh) {
        m_nodes.push_back(std::make_unique<C_GRO3D>());
        m_nodes.back()->SetMesh(mesh);
        return m_nodes.back().get();
    }
    bool Target(int32_t x, int32_t y, C_VECTOR3* target) {
        return FindClickTarget(m_map.get(), x, y, false, m_ray, m_grounds, target);
    }

    std::vector<std::unique_ptr<C_GRO3D>> m_nodes;
    std::vector<TM_REF<C_MESH>> m_meshes;
    C_GRO3D* m_ground = nullptr;
    C_GRO3D* m_a = nullptr;
    C_GRO3D* m_b = nullptr;
    std::unique_ptr<C_CLICK_MAP> m_map;
    float m_eyeHeight = 100.0f;
    F_SCREEN_RAY m_ray;
    C_CLICK_GROUNDS m_grounds;
    std::vector<std::pair<int32_t, int32_t>> m_rays;
    std::vector<C_VECTOR3> m_heightQueries;  // (x, start height, z)
};

TEST_F(ClickTargetTest, ThePickFollowsTheGroundLists) {
    struct C_CASE {
        const char* what;
        std::vector<C_GRO3D*> clickGrounds;
        std::vector<C_GRO3D*> heightGrounds;
        int32_t x, y;
        C_VECTOR3 target;
        std::vector<C_VECTOR3> heightQueries;
    };
    const C_CASE cases[] = {
        {"no click ground: the ground node", {}, {}, 2, 2, {2, 0, 2}, {}},
        {"a click ground misses: the ground node", {m_a, m_b}, {}, 20, 2, {20, 0, 2}, {}},
        {"a click ground hit takes the height below it", {m_a}, {}, 2, 2, {2, 3, 2}, {{2, 15, 2}}},
        {"a height ground keeps its own height", {m_a}, {m_a}, 2, 2, {2, 10, 2}, {}},
        {"the first node hit in list order", {m_a, m_b}, {}, 12, 12, {12, 3, 12}, {{12, 25, 12}}},
        {"only the first hit is used",
         {m_b, m_a, m_ground},
         {m_ground},
         3,
         3,
         {3, 3, 3},
         {{3, 15, 3}}},
    };
    for (const C_CASE& c : cases) {
        m_heightQueries.clear();
        m_grounds.clickGrounds = c.clickGrounds;
        m_grounds.heightGrounds = c.heightGrounds;
        C_VECTOR3 target{-1, -1, -1};
        ASSERT_TRUE(Target(c.x, c.y, &target)) << c.what;
        EXPECT_EQ(target, c.target) << c.what;
        ASSERT_EQ(m_heightQueries.size(), c.heightQueries.size()) << c.what;
        for (size_t i = 0; i < c.heightQueries.size(); ++i) {
            EXPECT_EQ(m_heightQueries[i], c.heightQueries[i]) << c.what;
        }
    }
}

TEST_F(ClickTargetTest, TheRayGoesThroughThePixelWhereTheWalkEnded) {
    C_VECTOR3 target;
    ASSERT_TRUE(Target(5, 0, &target));
    ASSERT_EQ(m_rays.size(), 1u);
    EXPECT_EQ(m_rays[0], std::make_pair(5, 4));  // black rows 0 to 2, white from row 3
    EXPECT_EQ(target, (C_VECTOR3{5, 0, 4}));
}

TEST_F(ClickTargetTest, NoTarget) {
    C_VECTOR3 target{7, 7, 7};
    // The walk meets a colour outside the six: no ray is even asked for.
    EXPECT_FALSE(Target(5, 5, &target));
    EXPECT_TRUE(m_rays.empty());
    EXPECT_FALSE(FindClickTarget(nullptr, 1, 1, false, m_ray, m_grounds, &target));
    EXPECT_FALSE(FindClickTarget(m_map.get(), 1, 1, false, F_SCREEN_RAY(), m_grounds, &target));
    const F_SCREEN_RAY noCamera = [](int32_t, int32_t, C_VECTOR3*, C_VECTOR3*) { return false; };
    EXPECT_FALSE(FindClickTarget(m_map.get(), 1, 1, false, noCamera, m_grounds, &target));

    m_grounds.ground = nullptr;
    m_grounds.clickGrounds = std::span<C_GRO3D* const>(&m_a, 1);
    EXPECT_FALSE(Target(20, 2, &target));
    // Hits so far away that the pick gives no point are no target either.
    m_grounds.ground = m_ground;
    m_eyeHeight = 20000.0f;
    EXPECT_FALSE(Target(20, 2, &target));
    EXPECT_EQ(target, (C_VECTOR3{7, 7, 7}));
}

}  // namespace
