// The render traversal must not allocate once the scene's buffers exist: this program counts
// every operator new while a frame is drawn.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Replaces the global allocator for the whole program, so allocations by the engine and the
// standard containers are counted too.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here; operator new must return a
    // real pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete have to hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

C_MESH* Triangle() {
    C_MESH* m = C_MESH::New();
    m->SetPositions({{0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->SetFaces({{{0, 1, 2}}});
    m->SetKeepBuffers(true);
    return m;
}

TEST(SceneRenderAllocation, AFrameAfterTheFirstAllocatesNothing) {
    auto device = std::make_unique<C_RECORDING_DEVICE>();
    device->SetLogging(false);
    C_RENDER_CONTEXT context;
    C_VIEW* view = context.CreateView(std::move(device), C_VIEW_SETTINGS{});
    ASSERT_NE(view, nullptr);
    view->SetReady(true);
    TM_REF<C_LIGHT> light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(context));

    C_GRO3D root;
    std::vector<std::unique_ptr<C_GRO3D>> nodes;
    C_NODE* parent = &root;
    for (int depth = 0; depth < 6; ++depth) {  // a chain with a side branch at every level
        for (int side = 0; side < 2; ++side) {
            nodes.push_back(std::make_unique<C_GRO3D>());
            C_GRO3D* n = nodes.back().get();
            n->Attach(parent);
            C_MESH* mesh = Triangle();
            n->SetMesh(mesh);
            n->AddOwnedResource(new C_MESH_HOLDER(mesh));
            n->SetLocalMatrix(MatrixTranslation(0.1f, 0, 0));
            // Only side branches carry a light bit and a state override, so the traversal meets
            // both plain and overridden nodes.
            if (side == 1) {
                n->SetLightBit(*light);
                n->RenderStateOverride().off = 0;
            }
        }
        // The last two nodes are sides 0 and 1 of this depth; size() - 2 picks side 0, so the
        // chain goes on through it and side 1 stays a leaf.
        parent = nodes[nodes.size() - 2].get();
    }
    view->AddPair(nullptr, &root);
    view->DrawFrame();  // builds buffers, grows the matrix and override stacks

    const long before = g_allocations.load();
    view->DrawFrame();
    view->DrawFrame();
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Six depths of two nodes make 12, and the root, which has no mesh, counts as the 13th.
    EXPECT_EQ(view->NodesDrawn(), 13u);

    // The nodes go before the light that half of them refer to, while the context still exists.
    nodes.clear();
    light.Reset();
}

}  // namespace
