/*
 * Answers the questions the scenario reader puts to a level by passing them on to the loaded
 * level's own tables, or to the game's object list for object names. The look-ups leave the level
 * as it is, while the setters act on it at once, so a script's changes are in place while the rest
 * of it is still being read. The binding has state of its own in two places: the text tables,
 * which only the text key check consults and which must therefore be added before reading starts,
 * and the animations it had to bind to another node.
 */
#include "scenario/level_binding.h"

#include "engine/animation/animation.h"
#include "engine/animation/morph.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "io/text_table.h"
#include "io/word_list.h"
#include "level/vorn_level.h"

C_LEVEL_SCENARIO_BINDING::C_LEVEL_SCENARIO_BINDING(C_VORN_LEVEL& level, const C_WORD_LIST* objects,
                                                   int32_t mainAdvance)
    : m_level(level), m_objects(objects), m_mainAdvance(mainAdvance) {}

C_LEVEL_SCENARIO_BINDING::~C_LEVEL_SCENARIO_BINDING() = default;

int32_t C_LEVEL_SCENARIO_BINDING::ZoneCount() const {
    return m_level.Zones().ZoneCount();
}

int32_t C_LEVEL_SCENARIO_BINDING::ZoneIndex(std::string_view name) const {
    return m_level.Zones().ZoneNumber(name);
}

int32_t C_LEVEL_SCENARIO_BINDING::PassageIndex(std::string_view name) const {
    // A string_view need not end in a NUL, so the name is copied before it is passed on as a C
    // string.
    return m_level.Passages().PassageIndex(std::string(name).c_str());
}

C_NODE* C_LEVEL_SCENARIO_BINDING::FindNode(std::string_view name) const {
    return m_level.Resources().FindGR(name);
}

C_ANIMATION* C_LEVEL_SCENARIO_BINDING::FindAnimation(std::string_view name) const {
    return m_level.Resources().FindAnimation(name);
}

C_MORPH* C_LEVEL_SCENARIO_BINDING::FindMorph(std::string_view name) const {
    return m_level.Resources().FindMorph(name);
}

// Compares names exactly, letter case included. When two sounds share a name the first one wins,
// and the result points at the entry itself, not at a copy.
const C_LEVEL_SOUND* C_LEVEL_SCENARIO_BINDING::FindSound(std::string_view name) const {
    for (const C_LEVEL_SOUND& sound : m_level.Sounds()) {
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

int32_t C_LEVEL_SCENARIO_BINDING::ObjectIndex(std::string_view name) const {
    return m_objects != nullptr ? m_objects->Find(std::string(name).c_str()) : -1;
}

// A key counts as known only when all the added tables hold it: with two tables, a key found in
// just one of them gives false.
bool C_LEVEL_SCENARIO_BINDING::HasTextKey(std::string_view key) const {
    const std::string k(key);
    if (m_textTables.empty()) {
        return m_level.Texts().HasLevelText(k.c_str());
    }
    for (const C_TEXT_TABLE* table : m_textTables) {
        if (!table->Has(k.c_str())) {
            return false;
        }
    }
    return true;
}

std::string C_LEVEL_SCENARIO_BINDING::LevelFolder() const {
    return m_level.Folder();
}

void C_LEVEL_SCENARIO_BINDING::DisableZone(int32_t zone) {
    m_level.Zones().SetZoneEnabled(zone, false);
}

void C_LEVEL_SCENARIO_BINDING::SetAnimationLoop(C_ANIMATION* animation) {
    if (animation != nullptr) {
        animation->SetRepeat(true);
    }
}

void C_LEVEL_SCENARIO_BINDING::SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation,
                                                      bool startNow) {
    m_level.SetBackgroundAnimation(node, animation, startNow);
}

void C_LEVEL_SCENARIO_BINDING::DeclareGround(C_NODE* node, bool clickable, bool height) {
    // A null node, or one that is not a C_GRO3D, is passed over without a word.
    if (C_GRO3D* gro = node != nullptr ? node->AsGRO3D() : nullptr) {
        m_level.Grounds().AddGround(gro, clickable, height);
    }
}

C_ANIMATION* C_LEVEL_SCENARIO_BINDING::AnimationForNode(C_ANIMATION* animation, C_NODE* node) {
    if (animation == nullptr || node == nullptr) {
        return nullptr;
    }
    // One entry whose target passes the subtree test is enough to use the animation as it is;
    // entries without a target are skipped.
    for (const C_ANIMATION::C_ENTRY& entry : animation->Entries()) {
        if (entry.target != nullptr && node->IsInSubtree(entry.target)) {
            return animation;
        }
    }
    TM_REF<C_ANIMATION> bound =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(node, animation, nullptr));
    if (!bound) {
        return nullptr;
    }
    // The caller gets a raw pointer, so the reference kept here is what holds the new instance
    // alive. Earlier bindings are not searched, so asking twice for the same pair adds two
    // entries.
    m_bound.push_back(bound);
    return bound.Get();
}

C_MESH* C_LEVEL_SCENARIO_BINDING::FirstMeshOf(C_NODE* node) {
    return node != nullptr ? FirstMesh(node) : nullptr;
}

void C_LEVEL_SCENARIO_BINDING::PrepareForMorph(C_MESH*) {
    // Meshes are drawn morphed once a morph is attached; nothing to prepare beforehand.
}

void C_LEVEL_SCENARIO_BINDING::SetConstantTextKey(std::string_view key) {
    m_level.Texts().SetConstantTextKey(key);
}
