/*
 * Checks how a tree of scene nodes is drawn, measured, picked, cloned and released. The drawing
 * tests build a tree, hang probe meshes on it and push it through the view with Frame; each probe
 * notes the state of the recording device at the moment it is drawn, and the test then reads those
 * notes in order. The bounds and picking tests use real triangles instead and need no frame.
 * Nodes, meshes and lights made through the fixture's helpers belong to the fixture, which frees
 * them before the base class takes down the view and the device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "tests/engine/device_test_support.h"

namespace {

// The default tolerance suits coordinates of the size used here, up to about a hundred; a test
// with much larger values should pass its own.
void ExpectNear(const C_VECTOR3& actual, const C_VECTOR3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// What a probe mesh saw when it was drawn.
struct C_DRAW {
    std::string name;
    // Read back from the device and not from the node, so it shows what the traversal really set
    // before this draw.
    C_MATRIX world;
    std::uint32_t lightsOn = 0;  // bit i: device light i enabled
    std::uint32_t stencilRef = 0;
    std::uint32_t zWrite = 0;
};

// A mesh that notes its draws instead of sending geometry.
class C_PROBE_MESH : public C_MESH {
public:
    // The list and the device are borrowed, so both must outlive the mesh. The fixture ensures
    // this by dropping its meshes in TearDown, while its list of draws and the device still exist.
    C_PROBE_MESH(std::string name, std::vector<C_DRAW>* draws, C_RECORDING_DEVICE* device)
        : m_name(std::move(name)), m_draws(draws), m_device(device) {}

    void Draw(C_VIEW& view) override {
        // Comes before any reading: the stencil and depth values noted below are meant to include
        // what the view sends for this mesh, overrides from the tree among them.
        view.ApplyStates(States());
        C_DRAW d{m_name, m_device->Transform(d3d::TS_WORLD)};
        for (std::uint32_t i = 0; i < d3d::kMaxLights; ++i) {
            // Packs the enabled lights into one number: lights 0 and 2 on and the rest off give
            // 0b101.
            d.lightsOn |= m_device->LightEnabled(i) ? 1u << i : 0u;
        }
        d.stencilRef = m_device->RenderState(d3d::RS_STENCILREF);
        d.zWrite = m_device->RenderState(d3d::RS_ZWRITEENABLE);
        m_draws->push_back(d);
    }

private:
    std::string m_name;
    std::vector<C_DRAW>* m_draws;
    C_RECORDING_DEVICE* m_device;
};

// A view on the recording device with nodes and meshes that all go at the end of the test.
class SceneGro3dTest : public RecordingViewTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function. This macro makes the
        // derived one return as well, before it uses a view that may not exist.
        ASSERT_NO_FATAL_FAILURE(RecordingViewTest::SetUp());
        m_view->SetReady(true);
    }
    void TearDown() override {
        // Nodes go first because they point at the meshes. All three lists must be empty before
        // the base TearDown, since lights and meshes were made for its context and device.
        m_nodes.clear();
        m_meshes.clear();
        m_lights.clear();
        RecordingViewTest::TearDown();
    }

    // The returned pointer stays valid until TearDown: the vector holds owning pointers, so its
    // growth does not move the nodes. Without a parent the node is the root of a tree of its own.
    C_GRO3D* Node(const char* name, C_NODE* parent = nullptr) {
        m_nodes.push_back(std::make_unique<C_GRO3D>());
        C_GRO3D* n = m_nodes.back().get();
        n->SetName(name);
        if (parent != nullptr) {
            n->Attach(parent);
        }
        return n;
    }
    C_MESH* Probe(const char* name) {
        // Adopt takes over the reference the new object starts with, so the fixture holds exactly
        // one. CloneCopiesTheGro3dSubtreeWithSharedGeometry depends on that when it checks counts.
        m_meshes.push_back(TM_REF<C_MESH>::Adopt(new C_PROBE_MESH(name, &m_draws, m_device)));
        return m_meshes.back().Get();
    }
    // A mesh of one or more triangles given by their corners.
    C_MESH* Triangles(std::vector<C_VECTOR3> corners) {
        m_meshes.push_back(TM_REF<C_MESH>::Adopt(C_MESH::New()));
        C_MESH* m = m_meshes.back().Get();
        std::vector<C_FACE> faces;
        // Corners are not shared between faces: six corners give the faces {0, 1, 2} and {3, 4,
        // 5}. One or two corners left over at the end make no face. The indices are 16 bits wide,
        // which limits a mesh to 65536 corners.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            const auto first = static_cast<std::uint16_t>(i);
            faces.push_back({{first, static_cast<std::uint16_t>(first + 1),
                              static_cast<std::uint16_t>(first + 2)}});
        }
        // Moves the corners away, so the loop above, which needs their count, has to run first.
        m->SetPositions(std::move(corners));
        m->SetFaces(std::move(faces));
        return m;
    }
    // The unit square at depth z (two faces), facing -z.
    C_MESH* Square(float z, float size = 1.0f) {
        // The size is half the edge length: with 1 the corners lie at -1 and 1 in x and y.
        return Triangles({{-size, -size, z},
                          {-size, size, z},
                          {size, size, z},
                          {-size, -size, z},
                          {size, size, z},
                          {size, -size, z}});
    }
    // Lights take device slots in the order they are made, as the mask tests check, so the order
    // of calls decides which bit a light gets.
    C_LIGHT* Light() {
        m_lights.push_back(TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context)));
        return m_lights.back().Get();
    }
    std::vector<std::string> DrawNames() const {
        std::vector<std::string> names;
        for (const C_DRAW& d : m_draws) {
            names.push_back(d.name);
        }
        return names;
    }
    // Drops the draws and pairs of the previous frame, so a test may change the tree and call this
    // again. The lines recorded by the device are not cleared here, so counting them covers more
    // than the latest frame.
    void Frame(C_GRO3D* root) {
        m_draws.clear();
        m_view->RemoveAllPairs();
        m_view->AddPair(nullptr, root);
        m_view->DrawFrame();
    }

    std::vector<C_DRAW> m_draws;

private:
    std::vector<std::unique_ptr<C_GRO3D>> m_nodes;
    std::vector<TM_REF<C_MESH>> m_meshes;
    std::vector<TM_REF<C_LIGHT>> m_lights;
};

// ---- the render traversal ------------------------------------------------------------------

TEST_F(SceneGro3dTest, ChildrenAreDrawnBeforeOwnMeshesInChildOrder) {
    // Depth first, with a node's meshes after its children: A1 comes before A, then B, and Root
    // last with its extra mesh after its main one. That makes five draws from four nodes.
    C_GRO3D* root = Node("Root");
    root->SetMesh(Probe("root"));
    root->AddExtraMesh(Probe("root extra"));
    C_GRO3D* a = Node("A", root);
    a->SetMesh(Probe("a"));
    Node("B", root)->SetMesh(Probe("b"));
    Node("A1", a)->SetMesh(Probe("a1"));
    Frame(root);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"a1", "a", "b", "root", "root extra"}));
    EXPECT_EQ(m_view->NodesDrawn(), 4u);  // nodes, not meshes
}

TEST_F(SceneGro3dTest, WorldTransformIsTheStackedLocalMatrices) {
    C_GRO3D* root = Node("Root");
    root->SetLocalMatrix(MatrixTranslation(0, 0, 100));
    root->SetMesh(Probe("root"));
    C_GRO3D* child = Node("Child", root);
    // Vectors are multiplied from the left, so the child is turned first and then moved. Its world
    // matrix is this one times the root's.
    child->SetLocalMatrix(MatrixRotationY(0.5f) * MatrixTranslation(1, 2, 3));
    child->SetMesh(Probe("child"));
    Frame(root);
    ASSERT_EQ(m_draws.size(), 2u);
    // Compared exactly, without a tolerance: the traversal has to multiply the same matrices in
    // the same order as GetWorldMatrix.
    EXPECT_EQ(m_draws[0].world, child->GetWorldMatrix());
    // The root's world transform is set again after its children changed it.
    EXPECT_EQ(m_draws[1].world, root->LocalMatrix());
}

// Three ways to keep something off the screen, with different reach. Hiding a node drops its whole
// subtree, hiding its meshes drops only its own, and a pre-render test that returns true drops the
// node and its children. Only "kid" is left in the first frame.
TEST_F(SceneGro3dTest, HidingAndSkipping) {
    C_GRO3D* root = Node("Root");
    C_GRO3D* hidden = Node("Hidden", root);
    hidden->SetMesh(Probe("hidden"));
    C_GRO3D* shownUnderHidden = Node("Shown", hidden);
    shownUnderHidden->SetMesh(Probe("under hidden"));
    C_GRO3D* noMeshes = Node("NoMeshes", root);
    noMeshes->SetMesh(Probe("own mesh"));
    noMeshes->SetHideMeshes(true);
    Node("Kid", noMeshes)->SetMesh(Probe("kid"));
    C_GRO3D* skipped = Node("Skipped", root);
    skipped->SetMesh(Probe("skipped"));
    Node("SkippedKid", skipped)->SetMesh(Probe("skipped kid"));
    skipped->SetPreRenderTest([](C_GRO3D*) { return true; });

    hidden->SetHidden(true);
    // The child's own flag is clear, which shows that a hidden ancestor is enough to keep it from
    // being drawn.
    shownUnderHidden->SetHidden(false);
    Frame(root);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"kid"}));

    hidden->SetHidden(false);
    // A null test means no test, so the node is drawn again.
    skipped->SetPreRenderTest(nullptr);
    Frame(root);
    EXPECT_EQ(DrawNames(), (std::vector<std::string>{"under hidden", "hidden", "kid", "skipped kid",
                                                     "skipped"}));
}

TEST_F(SceneGro3dTest, PlainNodesCarryTheirMatrixToTheirChildren) {
    C_GRO3D* root = Node("Root");
    // A plain node has no meshes of its own, but its matrix and its hidden flag must still reach
    // the nodes below it.
    auto frame = std::make_unique<C_NODE>();
    frame->Attach(root);
    frame->SetLocalMatrix(MatrixTranslation(7, 0, 0));
    C_GRO3D* leaf = Node("Leaf", frame.get());
    leaf->SetMesh(Probe("leaf"));
    Frame(root);
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].world, MatrixTranslation(7, 0, 0));
    frame->SetHidden(true);
    Frame(root);
    EXPECT_TRUE(m_draws.empty());
}

TEST_F(SceneGro3dTest, LightMasksAddUpDownTheTreeAndAreRestored) {
    C_LIGHT* l0 = Light();
    // Made only to take slot 1. No node refers to it, so the device must never be told to enable
    // it.
    Light();
    C_LIGHT* l2 = Light();
    ASSERT_EQ(l0->DeviceIndex(), 0);
    ASSERT_EQ(l2->DeviceIndex(), 2);
    C_GRO3D* root = Node("Root");
    root->SetLightBit(*l0);
    C_GRO3D* lit = Node("Lit", root);
    lit->SetLightBit(*l2);
    lit->SetMesh(Probe("lit"));
    Node("Sibling", root)->SetMesh(Probe("sibling"));
    root->SetMesh(Probe("root"));
    Frame(root);
    ASSERT_EQ(m_draws.size(), 3u);
    // The root's bit 0 joined with the node's own bit 2. The sibling drawn next is back to bit 0
    // alone, so the added bit does not leak sideways.
    EXPECT_EQ(m_draws[0].lightsOn, 0b101u);
    EXPECT_EQ(m_draws[1].lightsOn, 0b001u);
    EXPECT_EQ(m_draws[2].lightsOn, 0b001u);
    EXPECT_EQ(m_view->LightMask(), 0u);  // back to what the pair started with
    // Light 2 is switched on once, for the one node that asks for it, and nothing at all is sent
    // for the unused light 1.
    EXPECT_EQ(m_device->CountLines("LightEnable 2 1"), 1u);
    EXPECT_EQ(m_device->CountLines("LightEnable 1"), 0u);
}

TEST_F(SceneGro3dTest, RenderStateOverridesApplyToTheirSubtreeOnly) {
    C_GRO3D* root = Node("Root");
    C_GRO3D* marked = Node("Marked", root);
    marked->RenderStateOverride() = {0, 0, 37, 0x0301};  // stencil on, reference 3, no z write
    marked->SetMesh(Probe("marked"));
    Node("Inside", marked)->SetMesh(Probe("inside"));
    Node("Outside", root)->SetMesh(Probe("outside"));
    Frame(root);
    ASSERT_EQ(m_draws.size(), 3u);
    // The child is drawn before the marked node's own mesh and already has the override, so it
    // must be in force before the children are visited.
    EXPECT_EQ(m_draws[0].name, "inside");
    EXPECT_EQ(m_draws[0].stencilRef, 3u);
    EXPECT_EQ(m_draws[0].zWrite, 0u);
    EXPECT_EQ(m_draws[1].stencilRef, 3u);
    EXPECT_EQ(m_draws[2].name, "outside");
    // The node drawn after the marked subtree writes depth again, and stencil is off once the
    // frame ends, so the old states are put back.
    EXPECT_EQ(m_draws[2].zWrite, 1u);
    EXPECT_EQ(m_device->RenderState(d3d::RS_STENCILENABLE), 0u);
}

// ---- bounds --------------------------------------------------------------------------------

TEST_F(SceneGro3dTest, BoundsMergeOwnMeshesAndPlacedChildren) {
    C_GRO3D* root = Node("Root");
    root->SetMesh(Triangles({{-1, -1, 0}, {1, 1, 0}, {0, 0, 2}}));
    C_GRO3D* child = Node("Child", root);
    child->SetLocalMatrix(MatrixTranslation(10, 0, 0));
    child->AddExtraMesh(Triangles({{-1, -1, -1}, {1, 1, 1}, {0, 0, 0}}));
    Node("Empty", root);  // nothing below it: contributes nothing
    root->ComputeBounds(false);
    EXPECT_EQ(child->Bounds().valid, 1);
    // A node's bounds are in its own space: the child's box is centred on 0, and its shift by 10
    // counts only when the root merges it.
    ExpectNear(child->Bounds().boxCentre, {0, 0, 0});
    EXPECT_EQ(root->Bounds().valid, 1);
    // The root's mesh spans x -1 to 1 and z 0 to 2; the placed child spans x 9 to 11 and z -1 to
    // 1. Together that is x -1 to 11 and z -1 to 2, so the centre is (5, 0, 0.5) and the half
    // extents are (6, 1, 1.5). The radius is the length of that half diagonal.
    ExpectNear(root->Bounds().boxCentre, {5, 0, 0.5f});
    ExpectNear(root->Bounds().halfExtents, {6, 1, 1.5f});
    ExpectNear(root->Bounds().centre, {5, 0, 0.5f});
    EXPECT_NEAR(root->Bounds().radius, std::sqrt(36.0f + 1.0f + 2.25f), 1e-4f);
}

TEST_F(SceneGro3dTest, BoundsWithNothingToMeasureStayAsTheyWere) {
    C_GRO3D* lonely = Node("Lonely");
    lonely->Bounds().boxCentre = {1, 2, 3};
    lonely->Bounds().radius = 9;
    lonely->ComputeBounds(false);
    // Only the valid flag tells that nothing was measured. The other fields keep old values, so
    // callers must look at the flag before using them.
    EXPECT_EQ(lonely->Bounds().valid, 0);
    ExpectNear(lonely->Bounds().boxCentre, {1, 2, 3});
    EXPECT_EQ(lonely->Bounds().radius, 9);
}

TEST_F(SceneGro3dTest, KeepMeshBoundsUsesTheStoredOnes) {
    C_GRO3D* root = Node("Root");
    C_MESH* mesh = Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    root->SetMesh(mesh);
    C_BOUNDS stored;
    stored.boxCentre = {100, 0, 0};
    stored.halfExtents = {1, 1, 1};
    stored.valid = 1;
    mesh->SetBounds(stored);
    root->ComputeBounds(true);
    ExpectNear(root->Bounds().boxCentre, {100, 0, 0});
    // With false the vertices are measured again and the stored box is ignored: corners from 0 to
    // 2 in x and y give the centre (1, 1, 0).
    root->ComputeBounds(false);
    ExpectNear(root->Bounds().boxCentre, {1, 1, 0});
}

// ---- picking -------------------------------------------------------------------------------

TEST_F(SceneGro3dTest, PickFindsTheNearestHitInTheSubtree) {
    C_GRO3D* root = Node("Root");
    root->SetMesh(Square(10));
    C_GRO3D* near = Node("Near", root);
    near->SetLocalMatrix(MatrixTranslation(0, 0, -5));  // its square ends up at z = 5
    near->SetMesh(Square(10));
    C_GRO3D* far = Node("Far", root);
    far->SetMesh(Square(20));
    // Called after the last mesh and matrix change, so the bounds used for picking match the tree.
    root->ComputeBounds(false);

    C_VECTOR3 point;
    float distance = -1;
    C_GRO3D* hitNode = nullptr;
    ASSERT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &hitNode));
    ExpectNear(point, {0, 0, 5});
    EXPECT_NEAR(distance, 25.0f, 1e-3f);  // squared
    EXPECT_EQ(hitNode, near);  // the node of the nearest hit, though a farther one came last

    // Not recursive: only the node's own meshes.
    hitNode = nullptr;
    ASSERT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, false, nullptr, &hitNode));
    ExpectNear(point, {0, 0, 10});
    EXPECT_EQ(hitNode, root);

    // Missing everything.
    EXPECT_FALSE(root->Pick({5, 5, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &hitNode));
    EXPECT_FALSE(root->Pick({0, 0, 0}, {0, 0, -1}, &point, &distance, true, nullptr, &hitNode));
}

// The sixth argument ends the climb through the ancestors. The point comes out in the space of
// that ancestor, or in world space when it is null, and the ray has to be given in the same space.
TEST_F(SceneGro3dTest, PickPlacesTheNodeUpToTheStopAncestor) {
    C_GRO3D* world = Node("World");
    world->SetLocalMatrix(MatrixTranslation(100, 0, 0));
    C_GRO3D* holder = Node("Holder", world);
    holder->SetLocalMatrix(MatrixTranslation(0, 0, 5));
    C_GRO3D* target = Node("Target", holder);
    target->SetMesh(Square(0));
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    // Up to the root: the square is at x = 100.
    EXPECT_FALSE(target->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    ASSERT_TRUE(target->Pick({100, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    ExpectNear(point, {100, 0, 5});
    // Stopping below the world node leaves its translation out.
    ASSERT_TRUE(target->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, world, &node));
    ExpectNear(point, {0, 0, 5});
    // The stop ancestor's own matrix is not included, the ones below it are.
    ASSERT_TRUE(target->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, holder, &node));
    // The square now lies at the ray's origin, and a hit at distance 0 still counts.
    ExpectNear(point, {0, 0, 0});
}

TEST_F(SceneGro3dTest, PickMeasuresInWorldSpaceUnderScaleAndRotation) {
    C_GRO3D* root = Node("Root");
    root->SetLocalMatrix(MatrixScaling(2, 2, 2));
    C_GRO3D* turned = Node("Turned", root);
    turned->SetLocalMatrix(MatrixRotationY(1.5707964f));  // its square ends up at x = 5
    turned->SetMesh(Square(5));
    root->ComputeBounds(false);
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    // World: the square spans y and z in [-2, 2] at x = 10.
    ASSERT_TRUE(root->Pick({0, 1.5f, 1.5f}, {1, 0, 0}, &point, &distance, true, nullptr, &node));
    ExpectNear(point, {10, 1.5f, 1.5f});
    EXPECT_NEAR(distance, 100.0f, 1e-3f);
    EXPECT_EQ(node, turned);
    EXPECT_FALSE(root->Pick({0, 2.5f, 0}, {1, 0, 0}, &point, &distance, true, nullptr, &node));
    EXPECT_FALSE(root->Pick({0, 1.5f, 1.5f}, {-1, 0, 0}, &point, &distance, true, nullptr, &node));
}

TEST_F(SceneGro3dTest, PickSkipsWhatIsNotPickable) {
    C_GRO3D* root = Node("Root");
    C_GRO3D* child = Node("Child", root);
    child->SetMesh(Square(3));
    C_MESH* mesh = Square(6);
    root->SetMesh(mesh);
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    // The nearer square at z = 3 is left out, so the one at z = 6 is found. The flag exists on
    // nodes and on meshes, and either one is enough to exclude a mesh.
    child->SetPickable(false);
    ASSERT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    ExpectNear(point, {0, 0, 6});
    mesh->SetPickable(false);
    EXPECT_FALSE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    root->SetPickable(false);
    // The child could be hit again at z = 3, but the root above it is switched off, and that shuts
    // out the whole subtree.
    child->SetPickable(true);
    EXPECT_FALSE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
}

TEST_F(SceneGro3dTest, AFarHitReportsTrueWithoutAPoint) {
    C_GRO3D* root = Node("Root");
    root->SetMesh(Square(10000, 100));  // squared distance 1e8: not below the limit
    C_VECTOR3 point{7, 7, 7};
    float distance = -1;
    C_GRO3D* node = nullptr;
    // The return value and the node report the hit, while the point and distance keep what the
    // caller put there. Code that uses the point after a true result should set a recognisable
    // start value first, as the 7s and the -1 do here.
    EXPECT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    ExpectNear(point, {7, 7, 7});
    EXPECT_EQ(distance, -1);
    EXPECT_EQ(node, root);
}

TEST_F(SceneGro3dTest, PickRejectsByTheBoundingSphereFirst) {
    C_GRO3D* root = Node("Root");
    C_MESH* mesh = Square(10);
    root->SetMesh(mesh);
    C_BOUNDS elsewhere;  // deliberately wrong bounds: the faces are never looked at
    elsewhere.boxCentre = {50, 50, 50};
    elsewhere.halfExtents = {1, 1, 1};
    elsewhere.valid = 1;
    // The ray runs along the z axis and passes far from a sphere around (50, 50, 50), so it is
    // rejected although it crosses the real faces. Bounds left stale after a geometry change would
    // therefore make a mesh impossible to pick.
    mesh->SetBounds(elsewhere);
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    EXPECT_FALSE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    mesh->ComputeBounds();
    EXPECT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
}

TEST_F(SceneGro3dTest, FacesNamingMissingVerticesAreIgnored) {
    C_GRO3D* root = Node("Root");
    C_MESH* mesh = Square(10);
    std::vector<C_FACE> faces = mesh->Faces();
    // The square has vertices 0 to 5, so 999 names none. Only this face is passed over; the two
    // proper ones are still tested.
    faces.push_back({{0, 1, 999}});
    mesh->SetFaces(std::move(faces));
    root->SetMesh(mesh);
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    EXPECT_TRUE(root->Pick({0, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    EXPECT_FALSE(root->Pick({50, 0, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
}

// ---- clone, ownership ---------------------------------------------------------------------

TEST_F(SceneGro3dTest, CloneCopiesTheGro3dSubtreeWithSharedGeometry) {
    C_GRO3D* root = Node("Model");
    root->SetLocalMatrix(MatrixTranslation(1, 2, 3));
    C_MESH* body = Square(5);
    root->SetMesh(body);
    root->AddExtraMesh(Square(6));
    C_GRO3D* arm = Node("Arm", root);
    arm->SetMesh(Square(7));
    auto frame = std::make_unique<C_NODE>();  // not AsGRO3D: not cloned
    frame->Attach(root);

    // The caller owns the copy. Deleting it also releases the copied children and mesh instances,
    // which the copy lists as its own.
    std::unique_ptr<C_GRO3D> copy(root->Clone());
    EXPECT_TRUE(copy->IsClone());
    EXPECT_FALSE(root->IsClone());
    EXPECT_STREQ(copy->Name(), "Model");
    EXPECT_EQ(copy->LocalMatrix(), root->LocalMatrix());
    EXPECT_EQ(copy->Parent(), nullptr);
    ASSERT_NE(copy->Mesh(), nullptr);
    EXPECT_NE(copy->Mesh(), body);
    EXPECT_TRUE(copy->Mesh()->IsInstance());
    EXPECT_EQ(copy->Mesh()->GeometryMesh(), body);
    ASSERT_NE(copy->ExtraMeshes(), nullptr);
    EXPECT_EQ(copy->ExtraMeshes()->Count(), 1);
    // One instance for the main mesh and one for the extra mesh. The arm's instance is not counted
    // here.
    EXPECT_EQ(copy->OwnedResources()->Count(), 2);
    ASSERT_EQ(copy->Children().Count(), 1);
    C_GRO3D* armCopy = copy->Children().At(0)->AsGRO3D();
    ASSERT_NE(armCopy, nullptr);
    EXPECT_EQ(armCopy->Parent(), copy.get());
    EXPECT_TRUE(armCopy->IsClone());
    // Find gives a position, not a yes or no: 0 means that the arm is the first owned child.
    EXPECT_EQ(copy->OwnedChildren()->Find(armCopy), 0);
    EXPECT_EQ(copy->FindByName("arm"), armCopy);

    // The copy picks like the original.
    C_VECTOR3 point;
    float distance = 0;
    C_GRO3D* node = nullptr;
    ASSERT_TRUE(copy->Pick({1, 2, 0}, {0, 0, 1}, &point, &distance, true, nullptr, &node));
    EXPECT_EQ(node, copy.get());
    // The copy's matrix moves the square from z = 5 to z = 8. The extra mesh lies at 9 and the arm
    // at 10, so the copy itself has the nearest hit.
    ExpectNear(point, {1, 2, 8});
    // The counts are what is tested: the instance holds its source.
    EXPECT_EQ(body->RefCount(), 2);
    copy.reset();
    // The one reference left is the fixture's. The original root still uses this mesh but holds no
    // count on it, so whoever calls SetMesh must keep the mesh alive as long as the node.
    EXPECT_EQ(body->RefCount(), 1);
}

TEST_F(SceneGro3dTest, OwnedMaterialsAndTexturesAreReleasedWithTheNode) {
    TM_REF<C_MATERIAL> material = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL);
    TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
        C_TEXTURE::Create(m_context, 4, 4, nullptr, C_TEXTURE::FormatX8R8G8B8));
    ASSERT_NE(texture, nullptr);
    {
        // The node takes over a reference of its own beside ours; the counts are what is tested.
        C_GRO3D node;
        // Copying the TM_REF adds a reference, and Detach gives it up without lowering the count,
        // so the node receives exactly one to release. Passing the bare pointer of our own
        // reference would have it released twice.
        node.AddOwnedMaterial(TM_REF<C_MATERIAL>(material).Detach());
        node.AddOwnedTexture(TM_REF<C_TEXTURE>(texture).Detach());
        EXPECT_EQ(material->RefCount(), 2);
        EXPECT_EQ(texture->RefCount(), 2);
    }
    EXPECT_EQ(material->RefCount(), 1);
    EXPECT_EQ(texture->RefCount(), 1);
}

TEST_F(SceneGro3dTest, AnUnregisteredLightSetsNoBit) {
    std::vector<C_LIGHT*> all;
    for (std::uint32_t i = 0; i < C_LIGHT::kSlots; ++i) {
        // Fills every slot, so the next light gets no device index.
        all.push_back(Light());
    }
    C_LIGHT* extra = Light();
    ASSERT_EQ(extra->DeviceIndex(), -1);
    C_GRO3D node;
    // An index of -1 cannot be turned into a bit, so the light has to be ignored and the mask
    // stays 0.
    node.SetLightBit(*extra);
    EXPECT_EQ(node.LightMask(), 0u);
    node.SetLightBit(*all[31]);
    // The highest bit of the 32-bit mask. The literal must be unsigned, as 1 << 31 does not fit a
    // signed int.
    EXPECT_EQ(node.LightMask(), 1u << 31);
}

}  // namespace
