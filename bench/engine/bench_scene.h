#pragma once
// The scene both frame benchmarks draw: 500 meshes of 400 triangles (200 000 in all) in 8
// material groups, each with its own material and texture, some groups alpha-blended as scenery
// with glass or foliage is, lit by one light, laid out 25 x 20 so a camera at kEye looking along
// +z sees them all.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"

class C_BENCH_SCENE_CONTENT {
public:
    static constexpr int kMeshes = 500;
    static constexpr int kGroups = 8;

    // INTERLEAVED: consecutive meshes belong to different groups (the state cache's worst
    // case); otherwise each group's meshes are drawn one after another.
    // Lights and textures are made in CONTEXT.
    C_BENCH_SCENE_CONTENT(C_RENDER_CONTEXT& context, bool interleaved) {
        m_light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(context));
        m_root.SetLightBit(*m_light);
        for (int g = 0; g < kGroups; ++g) {
            m_materials[g] = TM_REF<C_MATERIAL>::Adopt(new C_MATERIAL);
            const float shade = static_cast<float>(g + 1) / kGroups;
            m_materials[g]->SetDiffuse({shade, 1.0f - shade, 0.5f, 1.0f});
            std::vector<std::uint32_t> pixels(16 * 16, 0xFF000000u | (g * 0x1F1F1Fu));
            m_textures[g] = TM_REF<C_TEXTURE>::Adopt(
                C_TEXTURE::Create(context, 16, 16, pixels.data(), C_TEXTURE::FormatX8R8G8B8));
        }
        for (int i = 0; i < kMeshes; ++i) {
            const int group = interleaved ? i % kGroups : i * kGroups / kMeshes;
            C_MESH* mesh = MakeGrid();
            mesh->SetMaterial(m_materials[group].Get());
            mesh->SetTexture(0, m_textures[group].Get());
            mesh->SetKeepBuffers(true);
            if (group % 4 == 3) {
                mesh->States().blend |= state_word::kBlendAlphaBlend;
            }
            auto node = std::make_unique<C_GRO3D>();
            node->SetLocalMatrix(
                MatrixTranslation(static_cast<float>(i % 25), static_cast<float>(i / 25), 10.0f));
            node->SetMesh(mesh);
            node->AddOwnedResource(new C_MESH_HOLDER(mesh));
            node->Attach(&m_root);
            m_nodes.push_back(std::move(node));
        }
    }

    ~C_BENCH_SCENE_CONTENT() {
        m_nodes.clear();
        for (int g = 0; g < kGroups; ++g) {
            m_materials[g].Reset();
            m_textures[g].Reset();
        }
        m_light.Reset();
    }
    C_BENCH_SCENE_CONTENT(const C_BENCH_SCENE_CONTENT&) = delete;
    C_BENCH_SCENE_CONTENT& operator=(const C_BENCH_SCENE_CONTENT&) = delete;

    C_GRO3D& Root() { return m_root; }
    const std::vector<std::unique_ptr<C_GRO3D>>& Nodes() const { return m_nodes; }

private:
    // 20 x 10 quads: 400 triangles.
    static C_MESH* MakeGrid() {
        constexpr int kQuadsX = 20;
        constexpr int kQuadsY = 10;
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

    TM_REF<C_LIGHT> m_light;
    C_GRO3D m_root;
    std::vector<std::unique_ptr<C_GRO3D>> m_nodes;
    std::array<TM_REF<C_MATERIAL>, kGroups> m_materials;
    std::array<TM_REF<C_TEXTURE>, kGroups> m_textures;
};
