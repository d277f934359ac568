// One frame of a scene of 500 drawn meshes and 200 000 triangles in 8 material groups, drawn
// on the recording device with its log off: what is measured is the engine's own work (the
// traversal, the matrix stack, light switching and the state cache), with no driver behind it.
// Counters: seconds per drawn node, device calls and state calls per frame, and the state
// transitions between consecutive meshes that the state calls are to be compared with.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/engine/bench_scene.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"

namespace {

// The device state a draw leaves behind, to count how many values change between meshes.
struct C_STATE_SNAPSHOT {
    std::array<std::uint32_t, d3d::kRenderStateCount> render{};
    std::array<std::array<std::uint32_t, d3d::kStageStateCount>, d3d::kMaxTextureStages> stage{};
    std::array<const C_DEVICE_TEXTURE*, d3d::kMaxTextureStages> textures{};
    C_DEVICE_MATERIAL material;
    std::uint32_t vertexShader = 0;
    std::uint32_t lights = 0;

    static C_STATE_SNAPSHOT Take(const C_RECORDING_DEVICE& device) {
        C_STATE_SNAPSHOT s;
        for (std::uint32_t i = 0; i < d3d::kRenderStateCount; ++i) {
            s.render[i] = device.RenderState(static_cast<d3d::E_RENDER_STATE>(i));
        }
        for (std::uint32_t t = 0; t < d3d::kMaxTextureStages; ++t) {
            for (std::uint32_t i = 0; i < d3d::kStageStateCount; ++i) {
                s.stage[t][i] = device.StageState(t, static_cast<d3d::E_STAGE_STATE>(i));
            }
            s.textures[t] = device.Texture(t);
        }
        s.material = device.Material();
        s.vertexShader = device.VertexShader();
        for (std::uint32_t i = 0; i < d3d::kMaxLights; ++i) {
            s.lights |= device.LightEnabled(i) ? 1u << i : 0u;
        }
        return s;
    }

    // The number of single device values that differ.
    int Differences(const C_STATE_SNAPSHOT& o) const {
        int n = 0;
        for (std::uint32_t i = 0; i < d3d::kRenderStateCount; ++i) {
            n += render[i] != o.render[i];
        }
        for (std::uint32_t t = 0; t < d3d::kMaxTextureStages; ++t) {
            for (std::uint32_t i = 0; i < d3d::kStageStateCount; ++i) {
                n += stage[t][i] != o.stage[t][i];
            }
            n += textures[t] != o.textures[t];
        }
        n += !(material == o.material);
        n += vertexShader != o.vertexShader;
        n += __builtin_popcount(lights ^ o.lights);
        return n;
    }
};

// Filled while the transitions are counted: the pre-render test of each mesh node takes a
// snapshot of what the previous mesh left behind.
struct C_TRANSITION_COUNTER {
    const C_RECORDING_DEVICE* device = nullptr;
    C_STATE_SNAPSHOT previous;
    bool started = false;
    int transitions = 0;

    void Note() {
        const C_STATE_SNAPSHOT now = C_STATE_SNAPSHOT::Take(*device);
        if (started) {
            transitions += now.Differences(previous);
        }
        previous = now;
        started = true;
    }
};
C_TRANSITION_COUNTER* g_counter = nullptr;

bool NoteStates(C_GRO3D*) {
    if (g_counter != nullptr) {
        g_counter->Note();
    }
    return false;
}

class C_BENCH_SCENE {
public:
    explicit C_BENCH_SCENE(bool interleaved) {
        auto device = std::make_unique<C_RECORDING_DEVICE>();
        device->SetLogging(false);
        m_device = device.get();
        m_view = m_context.CreateView(std::move(device), C_VIEW_SETTINGS{});
        m_view->SetReady(true);
        m_content = std::make_unique<C_BENCH_SCENE_CONTENT>(m_context, interleaved);
        m_view->AddPair(nullptr, &m_content->Root());
        m_view->DrawFrame();  // builds every buffer once
    }

    void Frame() { m_view->DrawFrame(); }
    C_RECORDING_DEVICE& Device() { return *m_device; }
    C_VIEW& View() { return *m_view; }

    // The device values that change in one frame, observed between consecutive meshes (and
    // from the previous frame's end to the first mesh, and from the last mesh to the frame's
    // end): no filter could send fewer state calls.
    int CountTransitions() {
        C_TRANSITION_COUNTER counter;
        counter.device = m_device;
        g_counter = &counter;
        for (const auto& node : m_content->Nodes()) {
            node->SetPreRenderTest(NoteStates);
        }
        counter.Note();  // what the previous frame left
        m_view->DrawFrame();
        for (const auto& node : m_content->Nodes()) {
            node->SetPreRenderTest(nullptr);
        }
        counter.Note();  // after the last mesh and the root's light switching
        g_counter = nullptr;
        return counter.transitions;
    }

private:
    // The content comes after the context and its view and goes before them: lights and
    // textures need the device, and the meshes' buffers must not outlive it.
    C_RECORDING_DEVICE* m_device = nullptr;
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
    std::unique_ptr<C_BENCH_SCENE_CONTENT> m_content;
};

void BM_FrameOnRecordingDevice(benchmark::State& state) {
    C_BENCH_SCENE scene(state.range(0) != 0);
    const int transitions = scene.CountTransitions();
    scene.Device().ResetCounters();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    const double nodes = scene.View().NodesDrawn();
    state.counters["nodes"] = nodes;
    state.counters["triangles"] = scene.View().TrianglesDrawn();
    // Seconds per drawn node (printed with an SI prefix: "250n" is 250 ns).
    state.counters["s_per_node"] =
        benchmark::Counter(nodes * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["calls_per_frame"] =
        static_cast<double>(scene.Device().CallCount()) / static_cast<double>(frames);
    state.counters["state_calls_per_frame"] =
        static_cast<double>(scene.Device().StateCallCount()) / static_cast<double>(frames);
    state.counters["state_transitions"] = transitions;
}
BENCHMARK(BM_FrameOnRecordingDevice)
    ->ArgName("interleaved")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
