/*
 * Blends a mesh between key meshes on a clock counted in frames. Attach resets the clock and
 * chooses the first pair; Advance then moves it, finds the surrounding keys and derives the
 * factor. Both pass pair and factor to the attached mesh through Apply.
 */
#include "engine/animation/morph.h"

#include <algorithm>

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"

C_MESH* FirstMesh(C_NODE* node) {
    if (C_GRO3D* gro = node->AsGRO3D()) {
        if (gro->Mesh() != nullptr) {
            return gro->Mesh();
        }
        if (gro->ExtraMeshes() != nullptr && gro->ExtraMeshes()->Count() > 0) {
            return gro->ExtraMeshes()->At(0);
        }
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child->AsNode()) {
            if (C_MESH* mesh = FirstMesh(n)) {
                return mesh;
            }
        }
    }
    return nullptr;
}

std::unique_ptr<C_MORPH> C_MORPH::Make(std::vector<std::unique_ptr<C_GRO3D>> models,
                                       std::vector<C_MESH*> targets, std::vector<C_KEY> keys,
                                       float endTime, int32_t vertexCount) {
    std::unique_ptr<C_MORPH> morph(new C_MORPH());
    morph->m_models = std::move(models);
    morph->m_targets = std::move(targets);
    morph->m_keys = std::move(keys);
    morph->m_endTime = endTime;
    morph->m_vertexCount = vertexCount;
    return morph;
}

C_MORPH::~C_MORPH() {
    if (m_mesh != nullptr) {
        m_mesh->AttachMorph(nullptr, nullptr, 0.0f);
    }
    // The target models go with the morph (m_models), after the mesh no longer blends them.
}

C_MESH* C_MORPH::KeyMesh(size_t key) const {
    return key < m_keys.size() ? m_keys[key].mesh : nullptr;
}

void C_MORPH::Attach(C_MESH* mesh) {
    m_mesh = mesh;
    if (mesh != nullptr) {
        mesh->SetTweenDrawing(true);
    }
    m_time = 0.0f;
    m_key = 0;
    m_factor = 0.0f;
    m_finished = 0;
    m_meshA = nullptr;
    // With a single key there is no key 1, so that key itself is the target.
    m_meshB = KeyMesh(m_keys.size() > 1 ? 1 : 0);
    Apply();
}

void C_MORPH::Apply() {
    if (m_mesh == nullptr) {
        return;
    }
    C_MESH* a = m_meshA != nullptr ? m_meshA : m_mesh;
    C_MESH* b = m_meshB != nullptr ? m_meshB : m_mesh;
    m_mesh->AttachMorph(a, b, m_factor);
}

void C_MORPH::Advance(float seconds) {
    if (m_finished || m_keys.empty()) {
        return;
    }
    m_time += kRate * seconds;
    size_t i = m_key + 1;
    if (m_time > m_endTime) {
        if (!m_repeat) {
            m_finished = 1;
            m_meshA = m_meshB = m_keys.back().mesh;
            m_factor = 0.0f;
            m_key = m_keys.size() - 1;
            Apply();
            return;
        }
        if (m_endTime > 0.0f) {
            // Takes off whole cycles, so a long step lands right: time 65 with end 30 gives 5.
            while (m_time > m_endTime) {
                m_time -= m_endTime;
            }
        } else {
            m_time = 0.0f;
        }
        // Key 0 may remain current after the wrap, and the check below would then see no change,
        // so the pair is set here.
        i = 1;
        m_key = 0;
        m_meshA = KeyMesh(0);
        m_meshB = KeyMesh(m_keys.size() > 1 ? 1 : 0);
    }
    // Steps over every key already reached, so one long advance can skip several.
    while (i < m_keys.size() && m_time >= m_keys[i].time) {
        ++i;
    }
    if (i - 1 != m_key) {
        m_key = i - 1;
        m_meshA = KeyMesh(i - 1);
        m_meshB = KeyMesh(i < m_keys.size() ? i : 0);
    }
    // Past the last key the blend runs towards key 0, reached at the end time.
    const float t0 = m_keys[i - 1].time;
    const float t1 = i < m_keys.size() ? m_keys[i].time : m_endTime;
    // Keys at 0 and 10 with end 20: time 15 lies past the last key, giving (15 - 10) / (20 - 10) =
    // 0.5. An interval of no length gives 0 and avoids the division.
    m_factor = t1 > t0 ? std::clamp((m_time - t0) / (t1 - t0), 0.0f, 1.0f) : 0.0f;
    Apply();
}
