// Picking as the game does it for a click and as the click-map generator does it for every
// pixel: a ray from the eye through the scene of the frame benchmarks (500 meshes of 400
// triangles), and a ray against one ground mesh of 20 000 triangles, the size of a level's floor.
// Counters: seconds per ray, and for the ground per triangle tested.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/engine/bench_scene.h"

namespace {

void BM_PickScene(benchmark::State& state) {
    C_RENDER_CONTEXT context;  // without a view: picking needs no device
    C_BENCH_SCENE_CONTENT content(context, false);
    content.Root().ComputeBounds(false);  // as a level does after loading
    int64_t hits = 0;
    int ray = 0;
    for (auto _ : state) {
        // Rays spread over the 25 x 20 layout, from a point in front of it.
        const float x = static_cast<float>(ray % 97) / 97.0f * 25.0f;
        const float y = static_cast<float>(ray % 89) / 89.0f * 20.0f;
        ++ray;
        const C_VECTOR3 origin{12.5f, 10.0f, -20.0f};
        const C_VECTOR3 direction = C_VECTOR3{x, y, 10.0f} - origin;
        C_VECTOR3 point;
        hits += content.Root().Pick(origin, direction, &point, nullptr, true, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PickScene);

void BM_PickGround(benchmark::State& state) {
    // 100 x 100 quads over 20 m, indexed, turned and moved as a level's ground node is.
    constexpr int kQuads = 100;
    std::vector<C_VECTOR3> positions;
    for (int z = 0; z <= kQuads; ++z) {
        for (int x = 0; x <= kQuads; ++x) {
            positions.push_back({x * 20.0f, 0.0f, z * 20.0f});
        }
    }
    std::vector<C_FACE> faces;
    for (int z = 0; z < kQuads; ++z) {
        for (int x = 0; x < kQuads; ++x) {
            const auto v = static_cast<uint16_t>(z * (kQuads + 1) + x);
            const auto up = static_cast<uint16_t>(v + kQuads + 1);
            faces.push_back({{v, up, static_cast<uint16_t>(up + 1)}});
            faces.push_back({{v, static_cast<uint16_t>(up + 1), static_cast<uint16_t>(v + 1)}});
        }
    }
    const size_t faceCount = faces.size();
    C_MESH* mesh = C_MESH::New();
    mesh->SetPositions(std::move(positions));
    mesh->SetFaces(std::move(faces));
    C_GRO3D root;
    auto ground = std::make_unique<C_GRO3D>();
    ground->SetLocalMatrix(MatrixRotationY(0.3f) * MatrixTranslation(-1000.0f, -150.0f, 500.0f));
    ground->SetMesh(mesh);
    ground->AddOwnedResource(new C_MESH_HOLDER(mesh));
    ground->Attach(&root);
    root.ComputeBounds(false);

    int64_t hits = 0;
    int ray = 0;
    for (auto _ : state) {
        const float u = static_cast<float>(ray % 101) / 101.0f - 0.5f;
        const float v = static_cast<float>(ray % 83) / 83.0f - 0.5f;
        ++ray;
        const C_VECTOR3 origin{0.0f, 300.0f, -600.0f};
        const C_VECTOR3 direction{u, -0.4f + 0.3f * v, 1.0f};
        C_VECTOR3 point;
        hits += root.Pick(origin, direction, &point, nullptr, true, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_triangle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(faceCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickGround);

}  // namespace

BENCHMARK_MAIN();
