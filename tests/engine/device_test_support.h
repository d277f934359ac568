#pragma once
// The main view on a recording device for the engine tests, and small scene helpers for the
// device tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"

// A camera with fixed matrices.
class C_FIXED_CAMERA : public C_VIEW_CAMERA {
public:
    C_MATRIX view = C_MATRIX::Identity();
    C_MATRIX projection = C_MATRIX::Identity();
    C_MATRIX ViewMatrix() const override { return view; }
    C_MATRIX ProjectionMatrix() const override { return projection; }
};

// The render context of the test with its view on a new recording device. The view goes
// after the test; the context goes with the fixture, after whatever the test made in it. A
// fixture that sets up more calls this SetUp first and stops when it failed.
class RecordingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto device = std::make_unique<C_RECORDING_DEVICE>();
        m_device = device.get();
        m_view = m_context.CreateView(std::move(device), C_VIEW_SETTINGS{});
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override { m_context.DestroyView(); }

    C_RENDER_CONTEXT m_context;
    C_RECORDING_DEVICE* m_device = nullptr;
    C_VIEW* m_view = nullptr;
};

// The test's view, ready to draw and never pausing, with an empty log, and the roots it draws.
class DeviceTest : public RecordingViewTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RecordingViewTest::SetUp());
        m_view->SetReady(true);
        m_view->SetPause([](uint32_t) {});
        m_device->ClearLog();
    }
    void TearDown() override {
        m_roots.clear();
        RecordingViewTest::TearDown();
    }

    // A root node owned by the test.
    C_GRO3D* Root() {
        m_roots.push_back(std::make_unique<C_GRO3D>());
        return m_roots.back().get();
    }
    // A child of PARENT owned by it, holding MESH (taken over) when given.
    static C_GRO3D* Child(C_GRO3D* parent, C_MESH* mesh = nullptr) {
        C_GRO3D* child = new C_GRO3D();
        parent->AddChild(child);
        child->SetParent(parent);
        parent->AddOwnedChild(child);
        if (mesh) {
            AttachOwnedMesh(child, mesh);
        }
        return child;
    }
    // A mesh of FACES triangles over a fan of vertices (indexed).
    static C_MESH* FanMesh(uint16_t faces) {
        C_MESH* mesh = C_MESH::New();
        std::vector<C_VECTOR3> positions{{0, 0, 0}};
        std::vector<C_FACE> list;
        for (uint16_t i = 0; i <= faces; ++i) {
            positions.push_back({static_cast<float>(i), 1.0f, 0.0f});
        }
        for (uint16_t i = 0; i < faces; ++i) {
            list.push_back(C_FACE{{0, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)}});
        }
        mesh->SetPositions(std::move(positions));
        mesh->SetFaces(std::move(list));
        return mesh;
    }

    // Log lines (from FIRST on) that start with one of PREFIXES.
    std::vector<std::string> Lines(std::initializer_list<std::string_view> prefixes,
                                   size_t first = 0) const {
        std::vector<std::string> out;
        const auto& log = m_device->Log();
        for (size_t i = first; i < log.size(); ++i) {
            for (std::string_view prefix : prefixes) {
                if (std::string_view(log[i]).substr(0, prefix.size()) == prefix) {
                    out.push_back(log[i]);
                    break;
                }
            }
        }
        return out;
    }
    // Index of the Nth (0-based) line starting with PREFIX, or the log size.
    size_t IndexOf(std::string_view prefix, size_t nth = 0) const {
        const auto& log = m_device->Log();
        for (size_t i = 0; i < log.size(); ++i) {
            if (std::string_view(log[i]).substr(0, prefix.size()) == prefix && nth-- == 0) {
                return i;
            }
        }
        return log.size();
    }

    std::vector<std::unique_ptr<C_GRO3D>> m_roots;
};

// The device state calls of the log.
inline const std::initializer_list<std::string_view> kStateCalls = {
    "SetRenderState", "SetTextureStageState", "SetTexture ",
    "SetMaterial",    "SetVertexShader",      "LightEnable"};
