// The demo's three characters as the game loads them (every slot, morph and sound found,
// the skeleton root, Quimbel's staff), and entering the demo's level 1 at their arrival
// dummies, with a walk, its sounds, picking and the staff's sparkles there. Read from the
// generated run-time folder, with the program folder as the working directory as in the game.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_facts.h"
#include "engine/render/particles.h"
#include "engine/render/state_words.h"
#include "tests/characters/murl_test_support.h"

namespace {

using namespace murl_test;

constexpr const char* kArrivals[3] = {"DUMMY_ZIMPET_ARRIVEE", "DUMMY_RAVOSH_ARRIVEE",
                                      "DUMMY_QUIMBEL_ARRIVEE"};

class DemoCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = fs::current_path();
        fs::current_path(fs::path(VORN_BINARY_DIR) / "dist" / "Program");
        platform::ForgetResolvedFolders();
        for (int32_t i = 0; i < 3; ++i) {
            characters[i] = std::make_unique<C_VORN_MURL>(kCharacters[i].name, i, random, &audio);
            ASSERT_TRUE(characters[i]->LoadGR(context)) << kCharacters[i].name;
        }
    }
    void TearDown() override {
        for (auto& c : characters) {
            c.reset();
        }
        fs::current_path(m_previous);
    }

    C_RENDER_CONTEXT context;  // without a view: no textures, which the test does not need
    C_RANDOM15 random{3};
    C_TEST_AUDIO audio;
    std::array<std::unique_ptr<C_VORN_MURL>, 3> characters;

private:
    fs::path m_previous;
};

TEST_F(DemoCharacters, LoadGRFindsEverything) {
    for (int32_t i = 0; i < 3; ++i) {
        const C_VORN_MURL& c = *characters[i];
        SCOPED_TRACE(c.Name());
        ASSERT_NE(c.Node(), nullptr);
        EXPECT_EQ(std::string(c.Node()->Name()), c.Name());
        ASSERT_NE(c.SkeletonRoot(), nullptr);
        EXPECT_EQ(std::string(c.SkeletonRoot()->Name()), SkeletonRootName(c.Name()));
        // The skeleton is drawn before the body it poses.
        EXPECT_EQ(c.Node()->Children().At(0)->AsNode(), c.SkeletonRoot());
        EXPECT_NE(c.HeadMesh(), nullptr);
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            ASSERT_NE(c.SlotAnimation(slot), nullptr) << slot;
            EXPECT_FALSE(c.SlotAnimation(slot)->Entries().empty()) << slot;
        }
        // TALKO01 is another instance of TALK01's tracks.
        EXPECT_NE(c.SlotAnimation(kSlotTalkO01), c.SlotAnimation(kSlotTalk01));
        EXPECT_EQ(c.SlotAnimation(kSlotTalkO01)->Entries()[0].track,
                  c.SlotAnimation(kSlotTalk01)->Entries()[0].track);
        EXPECT_FLOAT_EQ(c.SlotAnimation(kSlotWalk)->KeyDuration(), 22.0f);
        EXPECT_FLOAT_EQ(c.SlotAnimation(kSlotRun)->KeyDuration(), 25.0f);
        EXPECT_EQ(c.SlotAnimation(kSlotHold)->Entries()[0].track->repeat, 1);
        EXPECT_EQ(c.SlotAnimation(kSlotReady)->Entries()[0].track->repeat, 1);
        EXPECT_EQ(c.SlotAnimation(kSlotWalk)->Entries()[0].track->repeat, 1);
        EXPECT_EQ(c.SlotAnimation(kSlotAction)->Entries()[0].track->repeat, 0);
        // The demo's walk and run have no facial morph, the others have.
        EXPECT_EQ(c.SlotMorph(kSlotWalk), nullptr);
        EXPECT_NE(c.SlotMorph(kSlotHold), nullptr);
        EXPECT_EQ(c.SlotMorph(kSlotTalkO02), c.SlotMorph(kSlotTalk02));
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            EXPECT_FALSE(c.SoundPath(slot).empty()) << slot;
        }
        EXPECT_EQ(c.SoundPath(kSlotTalkO01), c.SoundPath(kSlotTalk01));
        EXPECT_EQ(c.CurrentSlot(), kSlotHold);
        EXPECT_EQ(c.Node()->RenderStateOverride().stencil,
                  state_word::MakeStencil(true, static_cast<uint32_t>(3 - i)));
        EXPECT_EQ(c.StaffEmitter() != nullptr, i == 2);
    }
    const C_VORN_MURL& q = *characters[2];
    ASSERT_NE(q.StaffTip(), nullptr);
    EXPECT_EQ(std::string(q.StaffTip()->Parent()->Name()), "QuimbelStick");
    EXPECT_EQ(q.StaffEmitter()->Capacity(), 128u);
    EXPECT_EQ(q.StaffEmitter()->rate, 20u);
}

TEST_F(DemoCharacters, EnterLevelOneWalkAndSparkle) {
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(nullptr, "..\\Data\\Levels\\Level01\\"));
    ASSERT_NE(level.Camera(), nullptr);
    C_LANDMARK_PATHFINDER pathfinder(level.Graph());
    for (int32_t i = 0; i < 3; ++i) {
        C_VORN_MURL& c = *characters[i];
        c.InitOnEnteringLevel(level.SceneGame(), &level, &pathfinder, nullptr, nullptr);
        const C_NODE* dummy = level.Resources().FindGR(kArrivals[i]);
        ASSERT_NE(dummy, nullptr) << kArrivals[i];
        const C_MATRIX& at = c.Node()->LocalMatrix();
        for (int32_t r = 0; r < 4; ++r) {
            for (int32_t k = 0; k < 3; ++k) {
                EXPECT_NEAR(at.m[r][k], dummy->LocalMatrix().m[r][k], 1e-3f) << c.Name();
            }
        }
        EXPECT_EQ(c.Node()->Parent(), level.SceneGame());
        EXPECT_FALSE(c.Node()->IsHidden());
    }
    C_VORN_MURL& z = *characters[0];
    z.Select();
    uint32_t now = 20;
    const auto frame = [&] {
        now += 20;
        for (auto& c : characters) {
            c->Manage(now, 20);
        }
    };

    // Picked along the line from the camera to his chest.
    const C_VECTOR3 eye = level.Camera()->Position();
    const C_VECTOR3 chest = z.Position() + C_VECTOR3{0, 80, 0};
    ASSERT_TRUE(z.Pick(eye, chest - eye).has_value());
    EXPECT_FALSE(z.Pick(eye, C_VECTOR3{0, 1, 0}).has_value());

    // To the centre of the room: the walk's sound loops from the end of the fade into it.
    const C_ROAD_LANDMARK* centre = level.Roads().FindLandmarkByName("L_CENTRE");
    ASSERT_NE(centre, nullptr);
    audio.log.clear();
    z.Go(centre->position, false);
    for (int32_t i = 0; i < 500 && !(z.Commands().Count() == 1 && z.WalkTrack() == nullptr &&
                                     z.Commands().TopKind() == kCommandIdle && i > 20);
         ++i) {
        frame();
    }
    EXPECT_NEAR(z.Position().x, centre->position.x, 1e-3f);
    EXPECT_NEAR(z.Position().z, centre->position.z, 1e-3f);
    // On the ground there (the rug lies a little above the floor).
    EXPECT_FLOAT_EQ(z.Position().y,
                    level.Grounds().GroundHeightBelow(centre->position.x, centre->position.z, 40));
    EXPECT_LT(z.Position().y, 2.0f);
    for (int32_t i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_EQ(z.CurrentSlot(), kSlotReady);
    EXPECT_EQ(audio.log, (std::vector<std::string>{"start 0 0 loop WALK.wav", "stop 0 0",
                                                   "start 0 8 READY.wav"}));

    // Quimbel's staff sparkles at its tip.
    const C_PARTICLE_SYSTEM* sparks = characters[2]->StaffEmitter();
    EXPECT_TRUE(sparks->IsStarted());
    EXPECT_GT(sparks->LiveCount(), 5u);
    EXPECT_EQ(sparks->camera, level.Camera());
    const C_VECTOR3 tip = characters[2]->StaffTip()->GetWorldMatrix().Translation();
    EXPECT_NEAR(Vec3Length(sparks->position - tip), 0.0f, 1e-3f);
    EXPECT_GT(tip.y, 100.0f);  // held up in his hand

    for (auto& c : characters) {
        c->LeaveLevel();
        EXPECT_EQ(c->Node()->Parent(), nullptr);
    }
    EXPECT_EQ(sparks->camera, nullptr);
}

}  // namespace
