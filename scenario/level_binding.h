#pragma once
// C_LEVEL_SCENARIO_BINDING: the scenario reader's view of a loaded C_VORN_LEVEL: its zones,
// passages, graphic resources, sounds and texts, and the object list of the game.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref_counted.h"
#include "scenario/scenario_level.h"

class C_TEXT_TABLE;
class C_VORN_LEVEL;
class C_WORD_LIST;

class C_LEVEL_SCENARIO_BINDING : public C_SCENARIO_LEVEL {
public:
    // LEVEL and OBJECTS (the object list; null: no objects) outlive the binding, which must
    // outlive the scenario read over it (it keeps the animations it bound). MAIN_ADVANCE is
    // the level advance from this level to the main level.
    C_LEVEL_SCENARIO_BINDING(C_VORN_LEVEL& level, const C_WORD_LIST* objects, int32_t mainAdvance);
    ~C_LEVEL_SCENARIO_BINDING() override;

    // Text keys are looked for in every table given here (the level's primary table when none
    // is given).
    void AddTextTable(const C_TEXT_TABLE* table) { m_textTables.push_back(table); }

    int32_t ZoneCount() const override;
    int32_t ZoneIndex(std::string_view name) const override;
    int32_t PassageIndex(std::string_view name) const override;
    C_NODE* FindNode(std::string_view name) const override;
    C_ANIMATION* FindAnimation(std::string_view name) const override;
    C_MORPH* FindMorph(std::string_view name) const override;
    const C_LEVEL_SOUND* FindSound(std::string_view name) const override;
    int32_t ObjectIndex(std::string_view name) const override;
    bool HasTextKey(std::string_view key) const override;
    std::string LevelFolder() const override;
    int32_t AdvanceToMainLevel() const override { return m_mainAdvance; }
    void DisableZone(int32_t zone) override;
    void SetAnimationLoop(C_ANIMATION* animation) override;
    void SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) override;
    void DeclareGround(C_NODE* node, bool clickable, bool height) override;
    C_ANIMATION* AnimationForNode(C_ANIMATION* animation, C_NODE* node) override;
    C_MESH* FirstMeshOf(C_NODE* node) override;
    void PrepareForMorph(C_MESH* mesh) override;
    void SetConstantTextKey(std::string_view key) override;

private:
    C_VORN_LEVEL& m_level;
    const C_WORD_LIST* m_objects;
    int32_t m_mainAdvance;
    std::vector<const C_TEXT_TABLE*> m_textTables;
    std::vector<TM_REF<C_ANIMATION>> m_bound;
};
