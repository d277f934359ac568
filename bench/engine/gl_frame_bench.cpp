// One frame of a scene of 500 drawn meshes and 200 000 triangles in 8 material groups, drawn
// through C_VIEW on the OpenGL back end into a 1024 x 768 offscreen back buffer and waited for
// (glFinish), so the time is what the driver takes: llvmpipe when run headless with
//     SDL_VIDEODRIVER=offscreen ./build/bench/gl_frame_bench
// The scene is the one of frame_bench (the engine's own time on the recording device), seen
// through a camera so that every mesh lands on screen.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_device.h"
#include "engine/gro3d.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/texture.h"
#include "engine/view.h"
#include "platform/window.h"

namespace {

constexpr int kMeshes = 500;
constexpr int kGroups = 8;
constexpr int kQuadsX = 20;  // 20 x 10 quads: 400 triangles per mesh
constexpr int kQuadsY = 10;

class C_BENCH_CAMERA : public C_VIEW_CAMERA {
public:
    C_MATRIX ViewMatrix() const override {
        return MatrixLookAtLH({12.5f, 10.0f, -12.0f}, {12.5f, 10.0f, 10.0f}, {0, 1, 0});
    }
    C_MATRIX ProjectionMatrix() const override {
        return MatrixPerspectiveFovLH(1.2f, 1024.0f / 768.0f, 1.0f, 100.0f);
    }
};

C_MESH* MakeGrid() {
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
            const auto v = static_cast<uint16_t>(y * (kQuadsX + 1) + x);
            const auto up = static_cast<uint16_t>(v + kQuadsX + 1);
            faces.push_back({{v, up, static_cast<uint16_t>(up + 1)}});
            faces.push_back({{v, static_cast<uint16_t>(up + 1), static_cast<uint16_t>(v + 1)}});
        }
    }
    C_MESH* mesh = C_MESH::New();
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetTexCoords(0, std::move(uvs));
    mesh->SetFaces(std::move(faces));
    mesh->SetKeepBuffers(true);
    return mesh;
}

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
        light_ = C_LIGHT::New();
        root_.SetLightBit(*light_);
        for (int g = 0; g < kGroups; ++g) {
            materials_[g] = new C_MATERIAL;
            const float shade = static_cast<float>(g + 1) / kGroups;
            materials_[g]->SetDiffuse({shade, 1.0f - shade, 0.5f, 1.0f});
            std::vector<uint32_t> pixels(16 * 16, 0xFF000000u | (g * 0x1F1F1Fu));
            textures_[g] = C_TEXTURE::Create(16, 16, pixels.data(), C_TEXTURE::FormatX8R8G8B8);
        }
        for (int i = 0; i < kMeshes; ++i) {
            const int group = i * kGroups / kMeshes;
            C_MESH* mesh = MakeGrid();
            mesh->SetMaterial(materials_[group]);
            mesh->SetTexture(0, textures_[group]);
            if (group % 4 == 3) {
                mesh->States().blend |= state_word::kBlendAlphaBlend;
            }
            auto node = std::make_unique<C_GRO3D>();
            node->SetLocalMatrix(MatrixTranslation(float(i % 25), float(i / 25), 10.0f));
            node->SetMesh(mesh);
            node->AddOwnedResource(new C_MESH_HOLDER(mesh));
            node->Attach(&root_);
            nodes_.push_back(std::move(node));
        }
        view_->AddPair(&camera_, &root_);
        Frame();  // builds every buffer and program once
        return true;
    }

    ~C_GL_BENCH_SCENE() {
        nodes_.clear();
        for (int g = 0; g < kGroups; ++g) {
            if (materials_[g] != nullptr) {
                materials_[g]->Release();
            }
            if (textures_[g] != nullptr) {
                textures_[g]->Release();
            }
        }
        if (light_ != nullptr) {
            light_->Release();
        }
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
    C_LIGHT* light_ = nullptr;
    C_GRO3D root_;
    std::vector<std::unique_ptr<C_GRO3D>> nodes_;
    std::array<C_MATERIAL*, kGroups> materials_{};
    std::array<C_TEXTURE*, kGroups> textures_{};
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
