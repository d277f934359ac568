// One frame of a scene of 500 drawn meshes and 200 000 triangles in 8 material groups, drawn
// through C_VIEW on the OpenGL back end into a 1024 x 768 offscreen back buffer and waited for
// (glFinish), so the time is what the driver takes: llvmpipe when run headless with
//     SDL_VIDEODRIVER=offscreen ./build/bench/gl_frame_bench
// The scene is the one of frame_bench (the engine's own time on the recording device), seen
// through a camera so that every mesh lands on screen.
//
// BM_ScreenFill is the unit the game's frames are measured in: one frame that covers the
// 1024 x 768 back buffer once with a textured quad (no blending, no lighting, no depth), as a
// pre-rendered background does; a frame of the game can come close to it but not below.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/engine/bench_scene.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/quad.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "platform/window.h"

namespace {

class C_BENCH_CAMERA : public C_VIEW_CAMERA {
public:
    C_MATRIX ViewMatrix() const override {
        return MatrixLookAtLH({12.5f, 10.0f, -12.0f}, {12.5f, 10.0f, 10.0f}, {0, 1, 0});
    }
    C_MATRIX ProjectionMatrix() const override {
        return MatrixPerspectiveFovLH(1.2f, 1024.0f / 768.0f, 1.0f, 100.0f);
    }
};

// What a benchmark draws: its content, made in the context, adds its pairs to the view.
class C_BENCH_CONTENT {
public:
    virtual ~C_BENCH_CONTENT() = default;
};
using F_BENCH_CONTENT = std::unique_ptr<C_BENCH_CONTENT> (*)(C_RENDER_CONTEXT& context,
                                                             C_VIEW& view);

class C_GL_BENCH_SCENE {
public:
    bool Start(std::string* error, F_BENCH_CONTENT content) {
        platform::C_WINDOW_SETTINGS settings;
        settings.hidden = true;
        m_window = platform::C_GL_WINDOW::Create(settings, error);
        if (m_window == nullptr) {
            return false;
        }
        std::unique_ptr<C_GL_DEVICE> device = C_GL_DEVICE::Create(m_window.get(), true, error);
        if (device == nullptr) {
            return false;
        }
        m_device = device.get();
        m_view = m_context.CreateView(std::move(device), C_VIEW_SETTINGS{});
        if (m_view == nullptr) {
            *error = "the view refused the device";
            return false;
        }
        m_view->SetReady(true);
        m_content = content(m_context, *m_view);
        Frame();  // builds every buffer and program once
        return true;
    }

    ~C_GL_BENCH_SCENE() {
        m_content.reset();  // before the view: the meshes' buffers must not outlive the device
        m_context.DestroyView();
    }

    void Frame() {
        m_view->DrawFrame();
        m_device->Gl().Finish();
    }
    C_VIEW& View() { return *m_view; }
    C_GL_DEVICE& Device() { return *m_device; }

private:
    std::unique_ptr<platform::C_GL_WINDOW> m_window;
    C_GL_DEVICE* m_device = nullptr;
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    std::unique_ptr<C_BENCH_CONTENT> m_content;
};

// The 500 meshes of frame_bench seen through C_BENCH_CAMERA.
class C_MESH_SCENE : public C_BENCH_CONTENT {
public:
    explicit C_MESH_SCENE(C_RENDER_CONTEXT& context) : content(context, false) {}
    C_BENCH_CAMERA camera;
    C_BENCH_SCENE_CONTENT content;
};

std::unique_ptr<C_BENCH_CONTENT> AddMeshScene(C_RENDER_CONTEXT& context, C_VIEW& view) {
    auto scene = std::make_unique<C_MESH_SCENE>(context);
    view.AddPair(&scene->camera, &scene->content.Root());
    return scene;
}

// One opaque 1024 x 768 texture on one screen quad through the screen camera.
class C_FILL_SCENE : public C_BENCH_CONTENT {
public:
    explicit C_FILL_SCENE(C_RENDER_CONTEXT& context) {
        camera.SetScreenProjection(1024.0f, 768.0f);
        std::vector<uint32_t> pixels(1024 * 768);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        }
        const TM_REF<C_TEXTURE> texture = TM_REF<C_TEXTURE>::Adopt(
            C_TEXTURE::Create(context, 1024, 768, pixels.data(), C_TEXTURE::FormatX8R8G8B8));
        C_QUAD_MESH* quad = C_QUAD_MESH::New();
        quad->SetQuadTexture(texture.Get(), true, 0);
        quad->States().depth = state_word::MakeDepth(0, d3d::CMP_ALWAYS);
        quad->SetKeepBuffers(true);
        node.SetMesh(quad);
        node.AddOwnedResource(new C_MESH_HOLDER(quad));
    }
    C_CAMERA camera;
    C_GRO3D node;
};

std::unique_ptr<C_BENCH_CONTENT> AddFillScene(C_RENDER_CONTEXT& context, C_VIEW& view) {
    auto scene = std::make_unique<C_FILL_SCENE>(context);
    view.AddPair(&scene->camera, &scene->node);
    return scene;
}

// The fill scene as a kept background: every frame after the first copies it back.
std::unique_ptr<C_BENCH_CONTENT> AddKeptFillScene(C_RENDER_CONTEXT& context, C_VIEW& view) {
    std::unique_ptr<C_BENCH_CONTENT> scene = AddFillScene(context, view);
    view.SetBackgroundPairs(1);
    return scene;
}

void BM_FrameOnOpenGl(benchmark::State& state) {
    C_GL_BENCH_SCENE scene;
    std::string error;
    if (!scene.Start(&error, AddMeshScene)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["nodes"] = scene.View().NodesDrawn();
    state.counters["triangles"] = scene.View().TrianglesDrawn();
    state.counters["draw_calls"] = scene.Device().DrawCallCount();
}
BENCHMARK(BM_FrameOnOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFill(benchmark::State& state) {
    C_GL_BENCH_SCENE scene;
    std::string error;
    if (!scene.Start(&error, AddFillScene)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["draw_calls"] = scene.Device().DrawCallCount();
}
BENCHMARK(BM_ScreenFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a frame over an unchanged background costs in place of BM_ScreenFill's fill: the
// background's traversal held back from the device, and the copy of colour, depth and stencil.
void BM_KeptBackgroundCopy(benchmark::State& state) {
    C_GL_BENCH_SCENE scene;
    std::string error;
    if (!scene.Start(&error, AddKeptFillScene)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint64_t drawsBefore = scene.Device().Counters().draws;
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["draws_per_frame"] =
        double(scene.Device().Counters().draws - drawsBefore) / double(state.iterations());
}
BENCHMARK(BM_KeptBackgroundCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
