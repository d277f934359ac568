// One frame of a scene of 500 drawn meshes and 200 000 triangles in 8 material groups, drawn
// through C_VIEW on the OpenGL back end into a 1024 x 768 offscreen back buffer and waited for
// (glFinish), so the time is what the driver takes: llvmpipe when run headless with
//     SDL_VIDEODRIVER=offscreen ./build/bench/gl_frame_bench
// The scene is the one of frame_bench (the engine's own time on the recording device), seen
// through a camera so that every mesh lands on screen.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/engine/bench_scene.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_context.h"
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

class C_GL_BENCH_SCENE {
public:
    bool Start(std::string* error) {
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
        m_content = std::make_unique<C_BENCH_SCENE_CONTENT>(m_context, false);
        m_view->AddPair(&m_camera, &m_content->Root());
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
    C_BENCH_CAMERA m_camera;
    std::unique_ptr<C_BENCH_SCENE_CONTENT> m_content;
};

void BM_FrameOnOpenGl(benchmark::State& state) {
    C_GL_BENCH_SCENE scene;
    std::string error;
    if (!scene.Start(&error)) {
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

}  // namespace

BENCHMARK_MAIN();
