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
#include "engine/gl/gl_device.h"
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
        window_ = platform::C_GL_WINDOW::Create(settings, error);
        if (window_ == nullptr) {
            return false;
        }
        std::unique_ptr<C_GL_DEVICE> device = C_GL_DEVICE::Create(window_.get(), true, error);
        if (device == nullptr) {
            return false;
        }
        device_ = device.get();
        view_ = C_VIEW::Create(std::move(device), C_VIEW_SETTINGS{});
        if (view_ == nullptr) {
            *error = "the view refused the device";
            return false;
        }
        view_->SetReady(true);
        content_ = std::make_unique<C_BENCH_SCENE_CONTENT>(false);
        view_->AddPair(&camera_, &content_->Root());
        Frame();  // builds every buffer and program once
        return true;
    }

    ~C_GL_BENCH_SCENE() {
        content_.reset();  // before the view: the meshes' buffers must not outlive the device
        view_.reset();
    }

    void Frame() {
        view_->DrawFrame();
        device_->Gl().Finish();
    }
    C_VIEW& View() { return *view_; }
    C_GL_DEVICE& Device() { return *device_; }

private:
    std::unique_ptr<platform::C_GL_WINDOW> window_;
    C_GL_DEVICE* device_ = nullptr;
    std::unique_ptr<C_VIEW> view_;
    C_BENCH_CAMERA camera_;
    std::unique_ptr<C_BENCH_SCENE_CONTENT> content_;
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
