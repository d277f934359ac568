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

#include "engine/gro3d.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/recording_device.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace {

constexpr int kMeshes = 500;
constexpr int kGroups = 8;
// 20 x 10 quads: 400 triangles per mesh, 200 000 in all.
constexpr int kQuadsX = 20;
constexpr int kQuadsY = 10;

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
    // interleaved: consecutive meshes belong to different groups (the cache's worst case);
    // otherwise each group's meshes are drawn one after another.
    explicit C_BENCH_SCENE(bool interleaved) {
        auto device = std::make_unique<C_RECORDING_DEVICE>();
        device->SetLogging(false);
        device_ = device.get();
        view_ = C_VIEW::Create(std::move(device), C_VIEW_SETTINGS{});
        view_->SetReady(true);
        light_ = C_LIGHT::New();
        root_.SetLightBit(*light_);
        for (int g = 0; g < kGroups; ++g) {
            materials_[g] = new C_MATERIAL;
            const float shade = static_cast<float>(g + 1) / kGroups;
            materials_[g]->SetDiffuse({shade, 1.0f - shade, 0.5f, 1.0f});
            std::vector<std::uint32_t> pixels(16 * 16, 0xFF000000u | (g * 0x1F1F1Fu));
            textures_[g] = C_TEXTURE::Create(16, 16, pixels.data(), C_TEXTURE::FormatX8R8G8B8);
        }
        for (int i = 0; i < kMeshes; ++i) {
            const int group = interleaved ? i % kGroups : i * kGroups / kMeshes;
            C_MESH* mesh = MakeGrid();
            mesh->SetMaterial(materials_[group]);
            mesh->SetTexture(0, textures_[group]);
            mesh->SetKeepBuffers(true);
            if (group % 4 == 3) {  // some groups blend, as scenery with glass or foliage does
                mesh->States().blend |= state_word::kBlendAlphaBlend;
            }
            auto node = std::make_unique<C_GRO3D>();
            node->SetLocalMatrix(
                MatrixTranslation(static_cast<float>(i % 25), static_cast<float>(i / 25), 10.0f));
            node->SetMesh(mesh);
            node->AddOwnedResource(new C_MESH_HOLDER(mesh));
            node->Attach(&root_);
            nodes_.push_back(std::move(node));
        }
        view_->AddPair(nullptr, &root_);
        view_->DrawFrame();  // builds every buffer once
    }

    ~C_BENCH_SCENE() {
        nodes_.clear();
        for (int g = 0; g < kGroups; ++g) {
            materials_[g]->Release();
            if (textures_[g] != nullptr) {
                textures_[g]->Release();
            }
        }
        light_->Release();
        view_.reset();
    }

    void Frame() { view_->DrawFrame(); }
    C_RECORDING_DEVICE& Device() { return *device_; }
    C_VIEW& View() { return *view_; }

    // The device values that change in one frame, observed between consecutive meshes (and
    // from the previous frame's end to the first mesh, and from the last mesh to the frame's
    // end): no filter could send fewer state calls.
    int CountTransitions() {
        C_TRANSITION_COUNTER counter;
        counter.device = device_;
        g_counter = &counter;
        for (auto& node : nodes_) {
            node->SetPreRenderTest(NoteStates);
        }
        counter.Note();  // what the previous frame left
        view_->DrawFrame();
        for (auto& node : nodes_) {
            node->SetPreRenderTest(nullptr);
        }
        counter.Note();  // after the last mesh and the root's light switching
        g_counter = nullptr;
        return counter.transitions;
    }

private:
    static C_MESH* MakeGrid() {
        std::vector<C_VECTOR3> positions;
        std::vector<C_VECTOR3> normals;
        std::vector<C_VECTOR2> uvs;
        for (int y = 0; y <= kQuadsY; ++y) {
            for (int x = 0; x <= kQuadsX; ++x) {
                positions.push_back({x / float(kQuadsX), y / float(kQuadsY), 0.0f});
                normals.push_back({0.0f, 0.0f, -1.0f});
                uvs.push_back({x / float(kQuadsX), y / float(kQuadsY)});
            }
        }
        std::vector<C_FACE> faces;
        for (int y = 0; y < kQuadsY; ++y) {
            for (int x = 0; x < kQuadsX; ++x) {
                const auto v = static_cast<std::uint16_t>(y * (kQuadsX + 1) + x);
                const auto up = static_cast<std::uint16_t>(v + kQuadsX + 1);
                faces.push_back({{v, up, static_cast<std::uint16_t>(up + 1)}});
                faces.push_back(
                    {{v, static_cast<std::uint16_t>(up + 1), static_cast<std::uint16_t>(v + 1)}});
            }
        }
        C_MESH* mesh = C_MESH::New();
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetTexCoords(0, std::move(uvs));
        mesh->SetFaces(std::move(faces));
        return mesh;
    }

    C_RECORDING_DEVICE* device_ = nullptr;
    std::unique_ptr<C_VIEW> view_;
    C_LIGHT* light_ = nullptr;
    C_GRO3D root_;
    std::vector<std::unique_ptr<C_GRO3D>> nodes_;
    std::array<C_MATERIAL*, kGroups> materials_{};
    std::array<C_TEXTURE*, kGroups> textures_{};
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
