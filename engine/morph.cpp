/*
 * Reads key-framed mesh blends from text and plays them on an attached mesh. ReadFile passes the
 * file's bytes to ReadText, which loads a model for each target after target 0 and records keys
 * that point at the models' meshes. Attach picks the first pair; Advance then moves the time,
 * chooses the keys around it and lets Apply hand both meshes and the factor to the attached mesh.
 * The path rule is a shared global consulted while targets load, so it has to be set before
 * reading.
 */
#include "engine/morph.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/gro3d.h"
#include "engine/mesh.h"
#include "engine/model_loader.h"
#include "io/file_stream.h"
#include "io/stream.h"
#include "io/text_scanner.h"
#include "platform/ascii.h"

namespace {

F_MORPH_TARGET_PATH g_targetPathRule = nullptr;

constexpr uint32_t kMaxToken = 260;

}  // namespace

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

namespace {

bool ReadNumber(C_TEXT_SCANNER& scanner, float* value) {
    char word[kMaxToken];
    if (!scanner.ReadWord(word, sizeof word)) {
        return false;
    }
    // from_chars takes no leading plus sign, so it is stepped over. Text that is not a number
    // becomes 0 and still counts as read; false means the words ran out.
    const char* p = word[0] == '+' ? word + 1 : word;
    float v = 0.0f;
    const auto r = std::from_chars(p, p + std::strlen(p), v);
    *value = r.ec == std::errc() ? v : 0.0f;
    return true;
}

// Goes through float, so "2.7" gives 2. A value beyond 1e9 either way, or NaN, becomes -1 rather
// than an undefined conversion, and -1 is refused as a target number.
bool ReadIndex(C_TEXT_SCANNER& scanner, int64_t* value) {
    float f = 0.0f;
    if (!ReadNumber(scanner, &f)) {
        return false;
    }
    *value = f >= -1e9f && f <= 1e9f ? static_cast<int64_t>(f) : -1;
    return true;
}

}  // namespace

void SetMorphTargetPathRule(F_MORPH_TARGET_PATH rule) {
    g_targetPathRule = rule;
}

std::string MorphTargetPath(std::string_view name, std::string_view folder,
                            std::string_view morphPath) {
    if (g_targetPathRule != nullptr) {
        return g_targetPathRule(name, folder, morphPath);
    }
    std::string path(folder);
    path.append(name);
    return path;
}

std::unique_ptr<C_MORPH> C_MORPH::ReadFile(const char* path) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    if (!file) {
        return nullptr;
    }
    return ReadText(path, reinterpret_cast<const char*>(file->Data()), file->Size());
}

std::unique_ptr<C_MORPH> C_MORPH::ReadText(std::string_view path, const char* text,
                                           uint32_t length) {
    C_TEXT_SCANNER scanner(text, text == nullptr ? 0 : length);
    scanner.SetSeparators(" \t,\r\n");
    const size_t slash = path.find_last_of("\\/");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);

    std::unique_ptr<C_MORPH> morph;
    // Targets read so far: the mesh of each (null for target 0) and the models loaded.
    std::vector<C_MESH*> targets;
    std::vector<C_GRO3D*> models;
    int32_t vertexCount = -1;
    char word[kMaxToken];
    while (scanner.ReadWord(word, sizeof word)) {
        if (platform::AsciiEqualNoCase(word, "MorphO3DNumber")) {
            float n = 0.0f;
            if (!ReadNumber(scanner, &n)) {
                break;
            }
        } else if (platform::AsciiEqualNoCase(word, "MorphO3D")) {
            int64_t index = 0;
            // Target numbers must run 0, 1, 2 without gaps, since keys use them to index the list.
            // A wrong one ends the reading, but keys gathered before it are kept.
            if (!ReadIndex(scanner, &index) || index != static_cast<int64_t>(targets.size())) {
                break;
            }
            if (!scanner.SkipSeparatorsToQuote() || !scanner.ReadQuoted(word, sizeof word)) {
                break;
            }
            // The name of target 0 was read just to move past it; no model is loaded.
            if (index == 0) {
                targets.push_back(nullptr);
                continue;
            }
            const std::string target = MorphTargetPath(word, folder, path);
            C_GRO3D* model = LoadModel(target.c_str(), true, false);
            C_MESH* mesh = model != nullptr ? FirstMesh(model) : nullptr;
            if (mesh == nullptr) {
                // The model is not in the list yet, so it has to be freed here.
                delete model;
                break;
            }
            mesh->SetTweenDrawing(true);
            if (vertexCount < 0) {
                vertexCount = static_cast<int32_t>(mesh->Positions().size());
            }
            models.push_back(model);
            targets.push_back(mesh);
        } else if (platform::AsciiEqualNoCase(word, "MorphKeyNumber")) {
            int64_t n = 0;
            if (!ReadIndex(scanner, &n)) {
                break;
            }
            if (!morph) {
                morph.reset(new C_MORPH());
            }
            // Room for the keys announced, as far as the rest of the text can hold them.
            const size_t room = (scanner.Length() - scanner.Position()) / 4 + 1;
            // With 40 characters left, room is 11, so an announced million reserves 11 keys. This
            // sets capacity alone; the MorphKey entries decide the count.
            morph->m_keys.reserve(
                static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(room))));
        } else if (platform::AsciiEqualNoCase(word, "MorphKey")) {
            float time = 0.0f;
            int64_t index = 0;
            // A key can name only targets already read, so their entries must stand earlier in the
            // text.
            if (!morph || !ReadNumber(scanner, &time) || !ReadIndex(scanner, &index) || index < 0 ||
                index >= static_cast<int64_t>(targets.size())) {
                break;
            }
            morph->m_keys.push_back({time, targets[index]});
        } else if (platform::AsciiEqualNoCase(word, "MorphEnd")) {
            float end = 0.0f;
            if (!morph || !ReadNumber(scanner, &end)) {
                break;
            }
            morph->m_endTime = end;
        }
    }
    if (!morph) {
        for (C_GRO3D* model : models) {
            delete model;
        }
        return nullptr;
    }
    morph->m_models = std::move(models);
    morph->m_targets = std::move(targets);
    morph->m_vertexCount = vertexCount;
    return morph;
}

C_MORPH::~C_MORPH() {
    if (m_mesh != nullptr) {
        // The mesh may still hold pointers into the models, so the blend is taken off before they
        // are deleted.
        m_mesh->AttachMorph(nullptr, nullptr, 0.0f);
    }
    for (C_GRO3D* model : m_models) {
        delete model;
    }
}

C_MESH* C_MORPH::KeyMesh(size_t key) const {
    // Null means either target 0 or no such key; Apply puts the attached mesh in its place.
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
            // The same mesh on both sides with factor 0 holds the last key's shape.
            m_meshA = m_meshB = m_keys.back().mesh;
            m_factor = 0.0f;
            m_key = m_keys.size() - 1;
            Apply();
            return;
        }
        // With an end of 20, a time of 25 wraps to 5. An end of zero or less would keep the loop
        // running forever.
        if (m_endTime > 0.0f) {
            while (m_time > m_endTime) {
                m_time -= m_endTime;
            }
        } else {
            m_time = 0.0f;
        }
        i = 1;
        m_key = 0;
        m_meshA = KeyMesh(0);
        m_meshB = KeyMesh(m_keys.size() > 1 ? 1 : 0);
    }
    // A long step may pass several keys at once. Key times are taken to be in ascending order.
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
    // With keys at 0 and 10 and an end of 20, half a second gives frame 15: the pair is key 1 and
    // key 0, and the factor is (15 - 10) / (20 - 10) = 0.5. Equal times give 0 instead of a
    // division by zero.
    m_factor = t1 > t0 ? std::clamp((m_time - t0) / (t1 - t0), 0.0f, 1.0f) : 0.0f;
    Apply();
}
