// Walks over small road networks: the time a walk and a run take, the ground followed on the
// way, the passages that ask for an action, and closed passages.

#include <gtest/gtest.h>

#include "tests/characters/murl_test_support.h"

namespace {

using namespace murl_test;

// Frames until the walk command of C is over: the time from the frame its track was built to
// the frame it ended (0 when it did not).
uint32_t WalkTime(C_GAME& game, C_VORN_MURL& c) {
    const uint32_t started = game.RunUntil(2000, [&] { return c.WalkTrack() != nullptr; });
    if (started == 0) {
        return 0;
    }
    const uint32_t arrived = game.RunUntil(20000, [&] { return c.Commands().Count() == 1; });
    return arrived == 0 ? 0 : arrived - started;
}

TEST(MurlWalk, WalkAndRunReachTheTargetAtTheirSpeeds) {
    C_GAME game({{1, "A", {0, 0, 0}}, {2, "B", {220, 0, 0}}}, {{1, 2}});
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    z.Go({220, 0, 0}, false);
    const uint32_t walk = WalkTime(game, z);
    // 220 units at 1/22 unit per ms, ended in the first frame past it.
    EXPECT_GT(walk, 4840u);
    EXPECT_LE(walk, 4850u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{220, 0, 0}));
    EXPECT_EQ(z.WalkTrack(), nullptr);
    game.Frame();
    EXPECT_EQ(z.CurrentSlot(), kSlotHold);

    z.Go({0, 0, 0}, true);
    game.Frame();
    ASSERT_NE(z.WalkTrack(), nullptr);
    EXPECT_EQ(z.CurrentSlot(), kSlotRun);
    game.Run(1100);
    // Half-way, running towards -x: its forward axis (local -z) is -x.
    EXPECT_NEAR(z.Position().x, 110.0f, 1.5f);
    EXPECT_NEAR(z.Node()->LocalMatrix().m[2][0], 1.0f, 1e-5f);
    const uint32_t arrived = game.RunUntil(2000, [&] { return z.Commands().Count() == 1; });
    ASSERT_NE(arrived, 0u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{0, 0, 0}));
    // A click where the character stands ends the walk at once.
    z.Go({0.3f, 0, 0.5f}, true);
    game.Frame();
    EXPECT_EQ(z.Commands().Count(), 1);
    EXPECT_EQ(z.Position(), (C_VECTOR3{0.3f, 0, 0}));
}

TEST(MurlWalk, TheHeightFollowsTheGroundOnTheWay) {
    C_GAME game({{1, "A", {0, 0, 0}}, {2, "B", {300, 0, 0}}}, {{1, 2}});
    // A floor and a step 20 high from x = 100 to 200.
    C_GRO3D ground;
    for (const auto& [half, centre] : {std::pair{C_VECTOR3{400, 5, 100}, C_VECTOR3{150, -5, 0}},
                                       std::pair{C_VECTOR3{50, 10, 100}, C_VECTOR3{150, 10, 0}}}) {
        auto* part = new C_GRO3D();
        part->Attach(&ground);
        ground.AddOwnedChild(part);
        AttachOwnedMesh(part, NewBoxMesh(half, centre));
    }
    game.level.Grounds().SetGround(&ground);
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    z.Go({300, 0, 0}, true);
    game.RunUntil(5000, [&] { return z.Position().x > 150; });
    EXPECT_FLOAT_EQ(z.Position().y, 20.0f);
    game.RunUntil(5000, [&] { return z.Commands().Count() == 1; });
    EXPECT_FLOAT_EQ(z.Position().y, 0.0f);
    game.level.Grounds().SetGround(nullptr);
}

// A passage that is not an open SIMPLEGO one asks for its action: the character performs the
// USE1TO2 action (which walks it to its dummy and leaves it beyond) instead of walking on, then
// the walk is planned again from there. Crossed backwards, the oriented passage asks nothing.
TEST(MurlWalk, APassageAsksForItsActionButNotBackwardsWhenOriented) {
    C_GAME game(
        {{1, "A", {0, 0, 0}}, {2, "B", {100, 0, 0}}, {3, "C", {200, 0, 0}}}, {{1, 2}, {2, 3}},
        "NAME Gate\nLANDMARK1 B\nLANDMARK2 C\nORIENTED TRUE\nUSE1TO2 CROSSGATE\n"
        "USE2TO1 BACKGATE\n",
        "ACTION\n{\nSetAction(CROSSGATE, ACTOR_ZIMPET)\n"
        "SetActorAnimation(D_GATE, ANM_ACTION)\nSetDummyForEnd(D_BEYOND)\n}\n",
        {{"D_GATE", MatrixTranslation(95, 0, 0)}, {"D_BEYOND", MatrixTranslation(160, 0, 0)}});
    C_VORN_MURL& z = game.Zimpet();
    C_ACTION_ACTOR_USE* cross = game.Action("CROSSGATE");
    ASSERT_NE(cross, nullptr);
    game.Frame();
    z.Go({200, 0, 0}, true);
    game.Frame();
    // The walk to C waits under the passage's action, itself under the walk to its dummy.
    ASSERT_EQ(z.Commands().Count(), 4);
    EXPECT_EQ(z.Commands().At(1).kind, kCommandWalk);
    EXPECT_EQ(z.Commands().At(2).kind, kCommandAction);
    EXPECT_EQ(z.Commands().At(2).action, cross);
    EXPECT_EQ(z.Commands().TopKind(), kCommandWalk);
    ASSERT_NE(z.WalkTrack(), nullptr);
    EXPECT_FLOAT_EQ(z.WalkTrack()->Points().back().x, 95.0f);

    ASSERT_NE(game.RunUntil(3000, [&] { return game.runtime->IsBusy(0); }), 0u);
    EXPECT_EQ(z.CurrentAction(), cross);
    EXPECT_EQ(z.CurrentSlot(), kSlotAction);
    EXPECT_EQ(z.Position(), (C_VECTOR3{95, 0, 0}));
    EXPECT_FALSE(z.CanAct());
    // Its end leaves Zimpet beyond the gate, and the walk to C goes on from there.
    ASSERT_NE(game.RunUntil(3000, [&] { return !game.runtime->IsBusy(0); }), 0u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{160, 0, 0}));
    ASSERT_NE(game.RunUntil(3000, [&] { return z.Commands().Count() == 1; }), 0u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{200, 0, 0}));

    // Back from C to A through the gate from landmark 2 to landmark 1: a plain walk.
    z.Go({0, 0, 0}, true);
    game.Frame();
    EXPECT_EQ(z.Commands().Count(), 2);
    ASSERT_NE(z.WalkTrack(), nullptr);
    EXPECT_FLOAT_EQ(z.WalkTrack()->TotalLength(), 200.0f);
    EXPECT_NE(game.RunUntil(3000, [&] { return z.Commands().Count() == 1; }), 0u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{0, 0, 0}));
}

// Around a square whose short side is a closed passage, and with a wall in the middle so that
// the straightened walk keeps the corners; with the long way closed too the walk fails.
TEST(MurlWalk, AClosedPassageIsWalkedAroundOrTheWalkFails) {
    C_GAME game({{1, "A", {0, 0, 0}},
                 {2, "B", {100, 0, 0}},
                 {3, "C", {100, 0, 100}},
                 {4, "D", {0, 0, 100}},
                 {5, "", {50, 0, -50}},
                 {6, "", {50, 0, 60}}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6, 1}},
                "NAME Short\nLANDMARK1 A\nLANDMARK2 B\nBEGINNING BLOCKED\nSIMPLEGO TRUE\n\n"
                "NAME Long\nLANDMARK1 D\nLANDMARK2 C\nSIMPLEGO TRUE\n");
    C_VORN_MURL& z = game.Zimpet();
    game.Frame();
    z.Go({100, 0, 0}, true);
    game.Frame();
    ASSERT_NE(z.WalkTrack(), nullptr);
    std::vector<std::pair<float, float>> points;
    for (const C_PATH_TRACK::C_POINT& p : z.WalkTrack()->Points()) {
        points.emplace_back(p.x, p.y);
    }
    EXPECT_EQ(points,
              (std::vector<std::pair<float, float>>{{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    EXPECT_NE(game.RunUntil(4000, [&] { return z.Commands().Count() == 1; }), 0u);
    EXPECT_EQ(z.Position(), (C_VECTOR3{100, 0, 0}));

    game.level.Passages().SetPassageOpen(game.level.Passages().PassageIndex("Long"), false);
    z.Go({0, 0, 0}, true);
    game.Frame();
    EXPECT_EQ(z.WalkTrack(), nullptr);
    EXPECT_EQ(z.Commands().Count(), 2);
    EXPECT_EQ(z.Commands().TopKind(), kCommandImpossibleWalk);
    EXPECT_EQ(z.CurrentSlot(), kSlotCantDo);
    EXPECT_EQ(z.Position(), (C_VECTOR3{100, 0, 0}));
    // A click far from every landmark's height fails the same way.
    game.RunUntil(3000, [&] { return z.Commands().Count() == 1; });
    z.Go({0, 50, 0}, true);
    game.Frame();
    EXPECT_EQ(z.Commands().TopKind(), kCommandImpossibleWalk);
}

}  // namespace
