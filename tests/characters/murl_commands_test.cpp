// The character's command stack and commands: the stack's limits, the delayed walk, the blend
// table, turning to the camera, the impossible reactions, the arrival placement and fidgeting.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/state_words.h"
#include "tests/characters/murl_test_support.h"

namespace {

using namespace murl_test;

// Two landmarks 220 units apart on the x axis.
C_GAME TwoLandmarks() {
    return C_GAME({{1, "A", {0, 0, 0}}, {2, "B", {220, 0, 0}}}, {{1, 2}});
}

TEST(MurlCommandStack, SixteenAtMostAndTheIdleCommandStays) {
    C_MURL_COMMAND_STACK stack;
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.TopKind(), kCommandIdle);
    EXPECT_TRUE(stack.TakeChanged());
    for (int32_t i = 1; i < C_MURL_COMMAND_STACK::kCapacity; ++i) {
        EXPECT_TRUE(stack.Push(C_MURL_COMMAND::Wait(static_cast<uint32_t>(i))));
    }
    EXPECT_EQ(stack.Count(), 16);
    EXPECT_TRUE(stack.TakeChanged());
    // A push onto the full stack is ignored and changes nothing.
    EXPECT_FALSE(stack.Push(C_MURL_COMMAND::Walk({1, 2, 3}, true)));
    EXPECT_FALSE(stack.Changed());
    EXPECT_EQ(stack.Top().duration, 15u);
    stack.Pop();
    EXPECT_EQ(stack.Count(), 15);
    EXPECT_TRUE(stack.TakeChanged());
    stack.CutToBase();
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(stack.TakeChanged());
    // The base is never popped.
    stack.Pop();
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.TopKind(), kCommandIdle);
    EXPECT_FALSE(stack.Changed());
}

TEST(MurlGo, AWalkStartsThreeHundredMsAfterTheOrder) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    z.Go({200, 0, 0}, false);
    ASSERT_EQ(z.Commands().Count(), 3);
    EXPECT_EQ(z.Commands().At(1).kind, kCommandWalk);
    EXPECT_EQ(z.Commands().TopKind(), kCommandWait);
    const uint32_t ordered = game.now;
    const uint32_t started = game.RunUntil(1000, [&] { return z.WalkTrack() != nullptr; });
    // The wait counts from its start in the next frame and ends in the frame past 300 ms;
    // the walk starts in the frame after.
    EXPECT_GT(started - ordered, C_VORN_MURL::kWalkDelay);
    EXPECT_LE(started - ordered, C_VORN_MURL::kWalkDelay + 30);
    EXPECT_EQ(z.CurrentSlot(), kSlotWalk);
}

// A double click within the 300 ms: the game cuts the stack and orders a run; the walk never
// starts.
TEST(MurlGo, ASecondClickWithinTheWaitReplacesTheWalkByARun) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    z.Go({200, 0, 0}, false);
    game.Run(200);
    EXPECT_EQ(z.Commands().TopKind(), kCommandWait);
    EXPECT_EQ(z.WalkTrack(), nullptr);
    z.CutToBase();
    z.Go({200, 0, 0}, true);
    EXPECT_EQ(z.Commands().Count(), 2);
    game.Frame();
    ASSERT_NE(z.WalkTrack(), nullptr);
    EXPECT_EQ(z.CurrentSlot(), kSlotRun);
    EXPECT_NEAR(z.WalkTrack()->Duration(), 200.0f / C_VORN_MURL::kRunSpeed, 1e-2f);
}

TEST(MurlAnimation, BlendTimesFollowTheTable) {
    struct C_ROW {
        int32_t from, to;
        float ms;
    };
    for (const C_ROW& row : std::vector<C_ROW>{{kSlotWalk, kSlotHold, 165},
                                               {kSlotWalk, kSlotReady, 165},
                                               {kSlotRun, kSlotHold, 93},
                                               {kSlotRun, kSlotReady, 93},
                                               {kSlotGlad, kSlotTalk01, 250},
                                               {kSlotAction, kSlotHold, 250},
                                               {kNoSlot, kSlotHold, 250},
                                               {kSlotHold, kSlotWalk, 82},
                                               {kSlotRun, kSlotWalk, 82},
                                               {kSlotHold, kSlotRun, 93},
                                               {kSlotWalk, kSlotRun, 93}}) {
        EXPECT_FLOAT_EQ(C_VORN_MURL::BlendTime(row.from, row.to), row.ms)
            << row.from << " -> " << row.to;
    }
    // And that is the fade the model gets.
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    z.PlaySlot(kSlotWalk, false);
    z.PlayIdle(true);
    const C_ANIM_CONTROLLER& skeleton = z.SkeletonRoot()->Animation();
    EXPECT_TRUE(skeleton.blending);
    EXPECT_FLOAT_EQ(skeleton.blendDuration, 165.0f);
    EXPECT_TRUE(z.IsInTransition());
    z.PlaySlot(kSlotGlad, false);
    z.PlaySlot(kSlotTalk01, true);
    EXPECT_FLOAT_EQ(skeleton.blendDuration, 250.0f);
}

// TALK01 turns the character to the camera; TALKO01, the same animation, does not.
TEST(MurlAnimation, Talk01FacesTheCameraAndTalkO01DoesNot) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    // Standing at (300, 0, 0), turned away from the camera, which stands at (0, 400, -600).
    C_MATRIX away = MatrixRotationY(2.0f);
    away.SetTranslation({300, 0, 0});
    z.Node()->SetLocalMatrix(away);
    z.PlaySlot(kSlotTalkO01, true);
    EXPECT_FALSE(z.IsPlacing());
    game.Run(200);
    EXPECT_EQ(z.Node()->LocalMatrix(), away);
    EXPECT_EQ(z.CurrentSlot(), kSlotTalkO01);

    z.PlaySlot(kSlotTalk01, true);
    EXPECT_TRUE(z.IsPlacing());
    game.Run(200);
    EXPECT_FALSE(z.IsPlacing());
    // Its forward axis (local -z) points at the camera in the x/z plane.
    const C_MATRIX& m = z.Node()->LocalMatrix();
    const C_VECTOR3 forward = Vec3Normalize({-m.m[2][0], 0, -m.m[2][2]});
    const C_VECTOR3 toCamera = Vec3Normalize({0 - 300.0f, 0, -600.0f});
    EXPECT_NEAR(forward.x, toCamera.x, 1e-4f);
    EXPECT_NEAR(forward.z, toCamera.z, 1e-4f);
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-5f);
    EXPECT_EQ(m.Translation(), (C_VECTOR3{300, 0, 0}));

    // Placed at a dummy with blend (an action's place dummy) and then talking: it ends at the
    // dummy, turned to the camera from there.
    C_NODE dummy;
    dummy.SetLocalMatrix(MatrixTranslation(0, 0, 100));
    z.PlaceAtDummy(&dummy, true);
    z.PlaySlot(kSlotTalk01, true);
    game.Run(200);
    EXPECT_EQ(z.Position(), (C_VECTOR3{0, 0, 100}));
    EXPECT_NEAR(z.Node()->LocalMatrix().m[2][2], 1.0f, 1e-5f);  // forward is -z, the camera's way
}

// Quimbel's impossible reaction is his ACTION animation at the fallback's place dummy; the
// others play CANTDO where they stand. Either way the held object is dropped and the stack
// is cut back when the animation is over.
TEST(MurlReaction, QuimbelActsTheOthersCannot) {
    C_GAME game = TwoLandmarks();
    C_NODE place;
    place.SetLocalMatrix(MatrixTranslation(50, 0, 30));
    C_ACTION_ACTOR_USE fallback;
    fallback.actorPlaceDummy.target = &place;
    game.Frame();
    for (auto& c : game.characters) {
        c->SetHeldObject(1);
        c->PushImpossibleReaction(&fallback);
    }
    game.Frame();
    C_VORN_MURL& q = game.Quimbel();
    EXPECT_EQ(q.CurrentSlot(), kSlotAction);
    EXPECT_TRUE(q.IsPlacing());
    EXPECT_EQ(game.Zimpet().CurrentSlot(), kSlotCantDo);
    EXPECT_EQ(game.characters[1]->CurrentSlot(), kSlotCantDo);
    EXPECT_FALSE(game.Zimpet().CanAct());
    for (auto& c : game.characters) {
        EXPECT_EQ(c->HeldObject(), -1);
        EXPECT_EQ(c->Commands().TopKind(), kCommandImpossibleChoice);
    }
    game.Run(200);
    EXPECT_EQ(q.Position(), (C_VECTOR3{50, 0, 30}));
    EXPECT_EQ(game.Zimpet().Position(), (C_VECTOR3{0, 0, 0}));
    game.RunUntil(3000, [&] { return q.Commands().Count() == 1; });
    for (auto& c : game.characters) {
        EXPECT_EQ(c->Commands().Count(), 1) << c->Name();
    }
    game.Frame();
    EXPECT_EQ(game.Zimpet().CurrentSlot(), kSlotHold);
    EXPECT_TRUE(game.Zimpet().CanAct());
}

TEST(MurlLevel, ArrivalDummyPlacesAndItsAbsenceLeavesTheOriginAndTheOrientation) {
    C_MATRIX arrival = MatrixRotationY(0.5f);
    arrival.SetTranslation({10, 0, 20});
    C_GAME game({{1, "A", {0, 0, 0}}}, {}, "", "", {{"DUMMY_RAVOSH_ARRIVEE", arrival}});
    EXPECT_EQ(game.characters[1]->Node()->LocalMatrix(), arrival);
    // Zimpet has no dummy: entering a level again puts him at the origin turned as he was.
    C_VORN_MURL& z = game.Zimpet();
    C_MATRIX turned = MatrixRotationY(1.25f);
    turned.SetTranslation({70, 5, -30});
    z.Node()->SetLocalMatrix(turned);
    z.LeaveLevel();
    z.InitOnEnteringLevel(game.level.SceneGame(), &game.level, game.pathfinder.get(),
                          game.actions.get(), game.runtime.get());
    C_MATRIX expected = turned;
    expected.SetTranslation({0, 0, 0});
    EXPECT_EQ(z.Node()->LocalMatrix(), expected);
    EXPECT_EQ(z.Node()->Parent(), game.level.SceneGame());
    EXPECT_EQ(z.Commands().Count(), 1);
    // The draw priorities of the characters: Zimpet over Ravosh over Quimbel.
    for (int32_t i = 0; i < 3; ++i) {
        const C_RENDER_STATE_OVERRIDE& o = game.characters[i]->Node()->RenderStateOverride();
        EXPECT_EQ(o.off, 0);
        EXPECT_EQ(o.stencil, state_word::MakeStencil(true, static_cast<uint32_t>(3 - i)));
    }
}

// Left alone, an unselected character fidgets after its threshold (42 to 99 s), then returns to
// HOLD; the selected one stays READY.
TEST(MurlIdle, OnlyTheUnselectedFidgetThenHoldAgain) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    C_VORN_MURL& r = *game.characters[1];
    z.Select();
    const uint32_t threshold = r.AnnoyThreshold();
    EXPECT_GE(threshold, 42000u);
    EXPECT_LT(threshold, 99000u);
    const uint32_t entered = game.now;
    bool zimpetFidgeted = false;
    const uint32_t fidget = game.RunUntil(
        100000,
        [&] {
            zimpetFidgeted = zimpetFidgeted || z.Commands().TopKind() == kCommandAnnoy;
            return r.Commands().TopKind() == kCommandAnnoy;
        },
        100);
    ASSERT_NE(fidget, 0u);
    // The idle command counts from its start, in the first frame.
    EXPECT_GT(fidget - entered, threshold);
    EXPECT_LE(fidget - entered, threshold + 200);
    game.Frame(100);
    EXPECT_GE(r.CurrentSlot(), kSlotAnnoy01);
    EXPECT_LE(r.CurrentSlot(), kSlotAnnoy05);
    EXPECT_NE(r.AnnoyThreshold(), threshold);  // a new one for the next time
    const uint32_t back = game.RunUntil(
        3000, [&] { return r.CurrentSlot() == kSlotHold; }, 100);
    EXPECT_NE(back, 0u);
    EXPECT_EQ(r.Commands().TopKind(), kCommandIdle);
    // Past the longest threshold Zimpet has still not fidgeted.
    game.RunUntil(
        entered + 100000 - game.now,
        [&] {
            zimpetFidgeted = zimpetFidgeted || z.Commands().TopKind() == kCommandAnnoy;
            return false;
        },
        100);
    EXPECT_FALSE(zimpetFidgeted);
    EXPECT_EQ(z.Commands().TopKind(), kCommandIdle);
    EXPECT_EQ(z.CurrentSlot(), kSlotReady);
}

TEST(MurlPick, TheNearestHitOnTheCharactersMeshes) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    z.Node()->LocalMatrix().SetTranslation({100, 0, 0});
    const std::optional<float> hit = z.Pick({100, 50, -300}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(*hit, 280.0f * 280.0f, 1.0f);  // the box's front face, squared
    EXPECT_FALSE(z.Pick({0, 50, -300}, {0, 0, 1}).has_value());
    z.SetOut(true);
    EXPECT_FALSE(z.Pick({100, 50, -300}, {0, 0, 1}).has_value());
}

TEST(MurlDrawOrder, KeysFromTheCameraWithTheOffsetAndTheCurrentBonus) {
    C_GAME game = TwoLandmarks();
    C_VORN_MURL& z = game.Zimpet();
    z.Node()->LocalMatrix().SetTranslation({0, 0, 100});
    const C_VECTOR3 camera{0, 0, -100};
    EXPECT_FLOAT_EQ(z.DrawOrderKey(camera, false), 40000.0f);
    EXPECT_FLOAT_EQ(z.DrawOrderKey(camera, true), 40000.0f - 750.0f);
    z.SetDrawOffset(500.0f);
    EXPECT_FLOAT_EQ(z.DrawOrderKey(camera, true), 40500.0f);
    z.SetDrawOffset(0.0f);
    // A skeleton well ahead of its root counts by its own distance...
    z.SkeletonRoot()->LocalMatrix().SetTranslation({0, 0, 30});
    EXPECT_FLOAT_EQ(z.DrawOrderKey(camera, true), 230.0f * 230.0f);
    // ... and one a little forward (seen from the side) by its forward offset.
    z.SkeletonRoot()->LocalMatrix().SetTranslation({0, 0, 25});
    EXPECT_FLOAT_EQ(z.DrawOrderKey({1000, 0, 100}, true), 1000000.0f + 25 * 20);
}

}  // namespace
