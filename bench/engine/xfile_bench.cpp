// Loading a generated text .x file of about 30 MB: four skinned meshes of 50 000 vertices
// with normals, texture coordinates and two bone influences per vertex, under a two-bone
// skeleton. Our reader (XFileLoad) and Assimp's X importer (AssimpXLoad) read the same text
// from memory; bytes_per_second is the reading speed. PeakMemory reports, once, how far our
// load raised the process's peak resident size over the text alone, beside the file size and
// the size of the mesh data the reader builds. The peak is counted by this program's own
// operator new (live bytes at their highest during the load), since the resident peak is
// already set by generating the text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "engine/formats/model_loader.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

namespace {

size_t g_liveBytes = 0;
size_t g_peakBytes = 0;

}  // namespace

// Counting allocator: each block carries its size in front of it.
void* operator new(size_t size) {
    void* block = std::malloc(size + 16);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<size_t*>(block) = size;
    g_liveBytes += size;
    g_peakBytes = std::max(g_peakBytes, g_liveBytes);
    return static_cast<char*>(block) + 16;
}
// The block freed is the one malloc gave operator new, which the compiler cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        void* block = static_cast<char*>(p) - 16;
        g_liveBytes -= *static_cast<size_t*>(block);
        std::free(block);
    }
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int kMeshes = 4;
constexpr int kVerticesPerMesh = 50000;

// Appends the numbers in the file's form ("%.6f", each followed by ';').
void AppendNumbers(std::string* s, const char* indent, std::initializer_list<double> values) {
    s->append(indent);
    for (const double v : values) {
        char number[32];
        const int n = std::snprintf(number, sizeof number, "%.6f;", v);
        s->append(number, static_cast<size_t>(n));
    }
}

const std::string& GeneratedFile() {
    static const std::string text = [] {
        std::string s = "xof 0303txt 0032\n";
        s += "Frame Root {\n FrameTransformMatrix { "
             "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }\n";
        s += " Frame Hips {\n  FrameTransformMatrix { "
             "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }\n";
        s += "  Frame Spine {\n   FrameTransformMatrix { "
             "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,1.0,0.0,1.0;; }\n";
        s += "  }\n }\n";
        const int n = kVerticesPerMesh;
        for (int m = 0; m < kMeshes; ++m) {
            s +=
                " Frame Part" + std::to_string(m) + " {\n  Mesh {\n   " + std::to_string(n) + ";\n";
            for (int v = 0; v < n; ++v) {
                AppendNumbers(&s, "   ", {(v % 250) * 0.01 - 1.25, (v / 250) * 0.01, m * 0.5});
                s += v + 1 < n ? ",\n" : ";\n";
            }
            const int faces = n - 2;
            s += "   " + std::to_string(faces) + ";\n";
            for (int f = 0; f < faces; ++f) {
                s += "   3;" + std::to_string(f) + "," + std::to_string(f + 1) + "," +
                     std::to_string(f + 2) + (f + 1 < faces ? ";,\n" : ";;\n");
            }
            s += "   MeshNormals {\n    " + std::to_string(n) + ";\n";
            for (int v = 0; v < n; ++v) {
                AppendNumbers(&s, "    ", {0.0, (v % 7) * 0.1, -0.994987});
                s += v + 1 < n ? ",\n" : ";\n";
            }
            s += "    " + std::to_string(faces) + ";\n";
            for (int f = 0; f < faces; ++f) {
                s += "    3;" + std::to_string(f) + "," + std::to_string(f + 1) + "," +
                     std::to_string(f + 2) + (f + 1 < faces ? ";,\n" : ";;\n");
            }
            s += "   }\n   MeshTextureCoords {\n    " + std::to_string(n) + ";\n";
            for (int v = 0; v < n; ++v) {
                AppendNumbers(&s, "    ", {(v % 250) / 250.0, (v / 250) / 200.0});
                s += v + 1 < n ? ",\n" : ";\n";
            }
            s += "   }\n";
            const char* bones[2] = {"Hips", "Spine"};
            for (int b = 0; b < 2; ++b) {
                s += std::string("   SkinWeights {\n    \"") + bones[b] + "\";\n    " +
                     std::to_string(n) + ";\n";
                for (int v = 0; v < n; ++v) {
                    s += "    " + std::to_string(v) + (v + 1 < n ? ",\n" : ";\n");
                }
                for (int v = 0; v < n; ++v) {
                    const double w = b == 0 ? (v % 100) / 100.0 : 1.0 - (v % 100) / 100.0;
                    AppendNumbers(&s, "    ", {w});
                    s.pop_back();
                    s += v + 1 < n ? ",\n" : ";\n";
                }
                s +=
                    b == 0
                        ? "    1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n "
                          "  }\n"
                        : "    "
                          "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,-1.0,0.0,1.0;;\n   "
                          "}\n";
            }
            s += "  }\n }\n";
        }
        s += "}\n";
        return s;
    }();
    return text;
}

size_t MeshBytes(C_NODE* node) {
    size_t bytes = 0;
    if (C_GRO3D* gro = node->AsGRO3D()) {
        if (const C_MESH* m = gro->Mesh()) {
            bytes += m->Positions().size() * sizeof(C_VECTOR3) +
                     m->Normals().size() * sizeof(C_VECTOR3) + m->Faces().size() * sizeof(C_FACE) +
                     m->TexCoords(0).size() * sizeof(C_VECTOR2) +
                     m->BoneWeights().size() * sizeof(float) + m->BoneIndices().size();
        }
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child->AsNode()) {
            bytes += MeshBytes(n);
        }
    }
    return bytes;
}

// Reads TEXT in a context without a view (no textures are made).
std::unique_ptr<C_GRO3D> LoadOurs(const std::string& text) {
    C_RENDER_CONTEXT noView;
    return std::unique_ptr<C_GRO3D>(ParseXText(noView, "bench\\generated.x", text.data(),
                                               static_cast<uint32_t>(text.size()),
                                               {.geometry = true}));
}

// One iteration: the live bytes the load needs at most, beyond the text.
void PeakMemory(benchmark::State& state) {
    const std::string& text = GeneratedFile();
    g_peakBytes = g_liveBytes;
    const size_t before = g_liveBytes;
    size_t mesh = 0;
    for (auto _ : state) {
        std::unique_ptr<C_GRO3D> root = LoadOurs(text);
        mesh = MeshBytes(root.get());
        benchmark::DoNotOptimize(root.get());
    }
    const size_t peak = g_peakBytes;
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["mesh_MB"] = static_cast<double>(mesh) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak - before) / 1e6;
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void XFileLoad(benchmark::State& state) {
    const std::string& text = GeneratedFile();
    for (auto _ : state) {
        std::unique_ptr<C_GRO3D> root = LoadOurs(text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(XFileLoad)->Unit(benchmark::kMillisecond);

void AssimpXLoad(benchmark::State& state) {
    const std::string& text = GeneratedFile();
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, "x");
        if (scene == nullptr || scene->mNumMeshes == 0) {
            // The message quotes the rest of the text: only its start is worth showing.
            state.SkipWithError(std::string(importer.GetErrorString()).substr(0, 200).c_str());
            break;
        }
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AssimpXLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
