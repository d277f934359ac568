#pragma once
// The characters under test: a small model built in code (a skeleton root with a box to pick,
// a head) with an animation in every slot, and a level put together in a temporary folder
// (roads, passages, a camera, dummies) with its scenario, runtime and a world that forwards to
// the characters, as the running game wires them.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_audio.h"
#include "characters/character_facts.h"
#include "characters/murl_world.h"
#include "characters/vorn_murl.h"
#include "engine/animation/animation.h"
#include "engine/render/quad.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "level/vorn_level.h"
#include "platform/path_resolver.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "scenario/random15.h"
#include "scenario/scenario_runtime.h"

namespace murl_test {

namespace fs = std::filesystem;

// Keys of each slot's animation at 33.33 ms per key: 30 keys last 1 s.
inline constexpr int32_t kKeys = 30;

// A model NAME: the skeleton root "Bip" + NAME with a 40 x 100 x 40 box standing on the ground
// (what picking hits) and the head NAME + "Tete" with its own small box.
inline std::unique_ptr<C_GRO3D> MakeModel(const std::string& name) {
    auto model = std::make_unique<C_GRO3D>();
    auto* skeleton = new C_GRO3D();
    skeleton->SetName(SkeletonRootName(name));
    skeleton->Attach(model.get());
    model->AddOwnedChild(skeleton);
    AttachOwnedMesh(skeleton, NewBoxMesh({20, 50, 20}, {0, 50, 0}));
    auto* head = new C_GRO3D();
    head->SetName(HeadNodeName(name));
    head->Attach(skeleton);
    skeleton->AddOwnedChild(head);
    AttachOwnedMesh(head, NewBoxMesh({10, 10, 10}, {0, 110, 0}));
    return model;
}

// An animation (not bound) driving "Bip" + NAME for KEYS keys.
inline TM_REF<C_ANIMATION> MakeSource(const std::string& name, int32_t keys) {
    auto root = std::make_unique<C_GRO3D>();
    auto* bip = new C_GRO3D();
    bip->SetName(SkeletonRootName(name));
    bip->Attach(root.get());
    root->AddOwnedChild(bip);
    auto* track = new C_ANIM_TRACK();
    track->positionKeys = {{0, {0, 0, 0}}, {keys, {0, 0, 0}}};
    track->FinishKeys(C_ANIMATION::kKeyDuration);
    bip->AddOwnedResource(track);
    bip->Animation().track = track;
    return TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(root)));
}

// A character with the model above and an animation in each of the 18 slots: HOLD, READY,
// WALK and RUN repeat, the others play once in kKeys keys; TALKO01 and TALKO02 are second
// instances of TALK01 and TALK02.
inline void GiveModel(C_VORN_MURL& murl) {
    murl.SetModel(MakeModel(murl.Name()));
    std::array<TM_REF<C_ANIMATION>, kSlotCount> sources;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const int32_t from = slot == kSlotTalkO01   ? kSlotTalk01
                             : slot == kSlotTalkO02 ? kSlotTalk02
                                                    : slot;
        if (!sources[from]) {
            sources[from] = MakeSource(murl.Name(), kKeys);
        }
        TM_REF<C_ANIMATION> bound = TM_REF<C_ANIMATION>::Adopt(
            C_ANIMATION::Bind(murl.Node(), sources[from].Get(), nullptr));
        const bool repeat =
            slot == kSlotHold || slot == kSlotReady || slot == kSlotWalk || slot == kSlotRun;
        bound->SetRepeat(repeat);
        murl.SetSlotAnimation(slot, bound.Get());
    }
}

// A landmark, a road or a wall of the test level's roads.
struct C_MARK {
    int32_t id;
    std::string name;
    C_VECTOR3 at;
};
struct C_ROAD_LINE {
    int32_t a, b;
    int32_t type = 0;  // 1: wall
};

inline std::string RoadsFile(const std::vector<C_MARK>& marks,
                             const std::vector<C_ROAD_LINE>& roads) {
    std::string text;
    for (const C_MARK& m : marks) {
        text += "LANDMARK\nPOSITION " + std::to_string(m.at.x) + " " + std::to_string(m.at.y) +
                " " + std::to_string(m.at.z) + "\nUNIQUEID " + std::to_string(m.id) +
                (m.name.empty() ? std::string("\nUSERTYPE 1") : "\nPROPERTIES \"" + m.name + "\"") +
                "\n\n";
    }
    for (const C_ROAD_LINE& r : roads) {
        text += "ROAD\nLANDMARK1 " + std::to_string(r.a) + "\nLANDMARK2 " + std::to_string(r.b) +
                "\nUSERTYPE " + std::to_string(r.type) + "\n\n";
    }
    return text;
}

// Records what the characters ask of the audio system.
class C_TEST_AUDIO : public C_CHARACTER_AUDIO {
public:
    void StartSound(int32_t character, int32_t slot, const std::string& path, bool loop) override {
        log.push_back("start " + std::to_string(character) + " " + std::to_string(slot) +
                      (loop ? " loop " : " ") + path.substr(path.find_last_of("\\/") + 1));
    }
    void StopSound(int32_t character, int32_t slot) override {
        log.push_back("stop " + std::to_string(character) + " " + std::to_string(slot));
    }
    std::vector<std::string> log;
};

// The world of the running game, reduced to what these tests need: the characters through
// C_MURL_WORLD, the passages of the level, node animations played and driven for real.
class C_TEST_WORLD : public C_MURL_WORLD {
public:
    explicit C_TEST_WORLD(C_VORN_LEVEL& level) : m_level(level) {}

    void QueueText(std::string_view key) override { texts.emplace_back(key); }
    void CloseInventory() override {}
    void PlaySound(const C_LEVEL_SOUND&) override {}
    void StartVideo(const C_VIDEO_REQUEST&) override {}
    void StartMusic() override {}
    void SetLevelAdvance(int32_t) override {}
    void SetClickGreyAsWhite() override {}
    C_NODE* LevelRoot() const override { return m_level.SceneGame(); }
    bool IsZoneEnabled(int32_t) const override { return true; }
    void SetZoneEnabled(int32_t, bool) override {}
    void SetPassageOpen(int32_t passage, bool open) override {
        m_level.Passages().SetPassageOpen(passage, open);
    }
    void PlayNodeAnimation(C_NODE* node, C_ANIMATION* animation) override {
        SetAnimation(node, animation);
    }
    C_ANIMATION* NodeAnimation(C_NODE* node) const override { return node->Animation().current; }
    bool NodeAnimationFinished(C_NODE* node) const override {
        return node->Animation().current == nullptr || node->Animation().current->Finished();
    }
    void DriveNodeAnimation(C_NODE* node, uint32_t now) override { UpdateAnimation(node, now); }
    void StartMorph(C_MESH*, C_MORPH*) override {}
    void AdvanceMorph(C_MORPH*, float) override {}
    bool MorphFinished(C_MORPH*) const override { return true; }
    void SetBackgroundAnimation(C_NODE*, C_ANIMATION*, bool) override {}

    int32_t selections = 0;
    std::vector<std::string> texts;

protected:
    void SelectFirstAvailable() override { ++selections; }

private:
    C_VORN_LEVEL& m_level;
};

// A level in a temporary folder with its roads and passages, a camera, named dummies, the
// scenario SCRIPT, and the three characters entered into it (each at its arrival dummy when
// one is given).
class C_GAME {
public:
    C_GAME(const std::vector<C_MARK>& marks, const std::vector<C_ROAD_LINE>& roads,
           const std::string& passages = "", const std::string& script = "",
           const std::map<std::string, C_MATRIX>& dummies = {})
        : m_folder(fs::temp_directory_path() /
                   ("vorn_murl_" + std::to_string(getpid()) + "_" + std::to_string(Count()++))) {
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "Roads.VRD") << RoadsFile(marks, roads);
        std::ofstream(m_folder / "passages.vni") << passages;
        platform::ForgetResolvedFolders();
        level.Load(nullptr, m_folder.string());
        // Seen from the front (-z) and above, looking at the origin.
        camera.SetView(MatrixLookAtLH({0, 400, -600}, {0, 0, 0}, {0, 1, 0}));
        level.SetCamera(&camera);
        for (const auto& [name, matrix] : dummies) {
            auto node = std::make_unique<C_NODE>();
            node->SetName(name);
            node->SetLocalMatrix(matrix);
            level.Resources().RegisterGR(name, node.get());
            m_dummies[name] = std::move(node);
        }
        pathfinder = std::make_unique<C_LANDMARK_PATHFINDER>(level.Graph());
        binding = std::make_unique<C_LEVEL_SCENARIO_BINDING>(level, nullptr, -1);
        actions = std::make_unique<C_VORN_LEVELACTIONS>(*binding, inventory);
        actions->LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
        runtime = std::make_unique<C_SCENARIO_RUNTIME>(*actions, world, inventory, random);
        for (int32_t i = 0; i < 3; ++i) {
            characters[i] = std::make_unique<C_VORN_MURL>(kCharacters[i].name, i, random, &audio);
            GiveModel(*characters[i]);
            world.SetCharacter(i, characters[i].get());
            characters[i]->InitOnEnteringLevel(level.SceneGame(), &level, pathfinder.get(),
                                               actions.get(), runtime.get());
        }
    }
    ~C_GAME() {
        for (auto& c : characters) {
            c->LeaveLevel();
        }
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    C_VORN_MURL& Zimpet() { return *characters[0]; }
    C_VORN_MURL& Quimbel() { return *characters[2]; }
    C_NODE* Dummy(const std::string& name) { return m_dummies.at(name).get(); }
    C_ACTION_ACTOR_USE* Action(const std::string& name) {
        for (const auto& action : actions->Actions()) {
            if (action->name == name) {
                return action.get();
            }
        }
        return nullptr;
    }

    // One frame DELTA ms after the last, in the running game's order.
    void Frame(uint32_t delta = 10) {
        now += delta;
        runtime->SetTime(now, delta);
        runtime->ComputeOccupancy();
        for (auto& c : characters) {
            c->Manage(now, delta);
        }
        runtime->UpdateRunningActions();
    }
    // Frames of STEP ms for MS ms, or until DONE holds after a frame; the time it held at, or
    // 0 when it never did.
    template <class F>
    uint32_t RunUntil(uint32_t ms, F done, uint32_t step = 10) {
        for (uint32_t t = 0; t < ms; t += step) {
            Frame(step);
            if (done()) {
                return now;
            }
        }
        return 0;
    }
    void Run(uint32_t ms, uint32_t step = 10) {
        RunUntil(
            ms, [] { return false; }, step);
    }

    C_RENDER_CONTEXT context;
    C_VORN_LEVEL level{context};
    C_CAMERA camera;
    C_RANDOM15 random{7};
    C_TEST_AUDIO audio;
    C_INVENTORY inventory;
    std::unique_ptr<C_LANDMARK_PATHFINDER> pathfinder;
    std::unique_ptr<C_LEVEL_SCENARIO_BINDING> binding;
    std::unique_ptr<C_VORN_LEVELACTIONS> actions;
    C_TEST_WORLD world{level};
    std::unique_ptr<C_SCENARIO_RUNTIME> runtime;
    std::array<std::unique_ptr<C_VORN_MURL>, 3> characters;
    uint32_t now = 1000;

private:
    static int& Count() {
        static int count = 0;
        return count;
    }

    fs::path m_folder;
    std::map<std::string, std::unique_ptr<C_NODE>> m_dummies;
};

}  // namespace murl_test
