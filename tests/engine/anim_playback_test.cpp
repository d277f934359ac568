// Key tracks and their sampling, animations bound to a model, cross-fades, the default table,
// expansion, tween and path tracks, and the bone render step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_track.h"
#include "engine/animation/bone.h"
#include "engine/formats/model_loader.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"

namespace {

const std::string kDir = VORN_FIXTURES_DIR "/engine/x/";
constexpr float kKey = C_ANIM_TRACK::kFileKeyDuration;

// A track moving z from 0 at key 0 to LAST at key LAST.
std::unique_ptr<C_ANIM_TRACK> LinearTrack(int32_t last) {
    auto t = std::make_unique<C_ANIM_TRACK>();
    t->positionKeys = {{0, {0, 0, 0}}, {last, {0, 0, static_cast<float>(last)}}};
    // Must follow the keys: the track's duration, which the tests below read, is worked out here.
    t->FinishKeys(kKey);
    return t;
}

// 350 ms at 33.333 ms a key is key 10.5, and z equals the key number on this track.
TEST(AnimTrack, LoopingTrackIsAtKeyTenAndAHalfAfter350Ms) {
    auto t = LinearTrack(160);
    C_MATRIX m = C_MATRIX::Identity();
    t->Sample(350.0f, 33.333f, &m);
    EXPECT_NEAR(m.m[3][2], 10.5f, 1e-3f);
    EXPECT_FALSE(t->finished);
    // Past the end it loops.
    t->Sample(160 * 33.333f + 350.0f, 33.333f, &m);
    // 160 keys of 33.333 ms are one round; the 350 ms left over land on key 10.5 again.
    EXPECT_NEAR(m.m[3][2], 10.5f, 1e-2f);
}

TEST(AnimTrack, PlayOnceHoldsTheLastKeyAndFinishes) {
    auto t = LinearTrack(10);
    // 0 means play once; a track made by LinearTrack loops unless this is changed.
    t->repeat = 0;
    C_MATRIX m = C_MATRIX::Identity();
    t->Sample(5 * kKey, kKey, &m);
    EXPECT_NEAR(m.m[3][2], 5.0f, 1e-3f);
    t->Sample(t->duration + 100.0f, kKey, &m);
    EXPECT_TRUE(t->finished);
    EXPECT_FLOAT_EQ(m.m[3][2], 10.0f);
    // A finished track writes nothing more.
    m.m[3][2] = -1.0f;
    // Time 0 lies inside the track, yet it does not start again: once finished is set, sampling
    // leaves the matrix alone.
    t->Sample(0.0f, kKey, &m);
    EXPECT_FLOAT_EQ(m.m[3][2], -1.0f);
}

TEST(AnimTrack, LastKeyToFirstUsesTheWrapLength) {
    auto t = LinearTrack(10);
    C_MATRIX m = C_MATRIX::Identity();
    // The arguments are a whole key and the fraction towards the next. The wrap length is 11, one
    // more than the last key, so key 10 to key 0 is a single step and half of it gives 10 + (0 -
    // 10) * 0.5 = 5.
    t->SampleAt(10, 0.5f, &m);
    EXPECT_NEAR(m.m[3][2], 5.0f, 1e-4f);  // halfway from 10 back to 0 over one key step
}

TEST(AnimTrack, RotationAndScaleKeysAndExactKeys) {
    C_ANIM_TRACK t;
    const C_QUATERNION quarter = QuaternionRotationAxis({0, 0, 1}, 1.5707964f);
    t.rotationKeys = {{0, {}}, {10, quarter}};
    t.scaleKeys = {{0, {2, 2, 2}}, {10, {2, 2, 2}}};
    t.FinishKeys(kKey);
    C_MATRIX m = C_MATRIX::Identity();
    t.SampleAt(10, 0.0f, &m);
    const C_MATRIX r = MatrixRotationQuaternion(quarter);
    // Scale and rotation are combined, so the entry is the rotation's own one times 2.
    EXPECT_NEAR(m.m[0][1], 2.0f * r.m[0][1], 1e-5f);
    // Sampled twice, the scale does not compound.
    t.SampleAt(10, 0.0f, &m);
    // The first row's length is the x scale. If the second call had multiplied onto the result of
    // the first, it would be 4.
    EXPECT_NEAR(Vec3Length({m.m[0][0], m.m[0][1], m.m[0][2]}), 2.0f, 1e-5f);
    C_MATRIX e = C_MATRIX::Identity();
    // With exactKey set, a key counts only when its time is the one asked for; there is no
    // blending between keys 0 and 10.
    t.exactKey = 1;
    t.SampleAt(5, 0.5f, &e);  // no key at 5: nothing changes
    EXPECT_EQ(e, C_MATRIX::Identity());
}

// Key 1 is halfway between keys 0 and 2. Translation goes from 0 to 4 and scale from 1 to 3, each
// blended on its own, so both come out as 2.
TEST(AnimTrack, MatrixKeysInterpolateDecomposed) {
    C_ANIM_TRACK t;
    t.AddMatrixKey(0, MatrixTranslation(0, 0, 0));
    C_MATRIX end = MatrixScaling(3, 3, 3);
    end.SetTranslation({4, 0, 0});
    t.AddMatrixKey(2, end);
    t.FinishKeys(kKey);
    C_MATRIX m;
    t.SampleAt(1, 0.0f, &m);
    EXPECT_NEAR(m.m[3][0], 2.0f, 1e-5f);
    EXPECT_NEAR(m.m[0][0], 2.0f, 1e-5f);
}

// Loads one file twice: the geometry as the model to move, the animations as a source tree. Bind
// then pairs the source's tracks with the model's nodes, and the tests play that bound animation.
class AnimModel : public ::testing::Test {
protected:
    void SetUp() override {
        model = LoadModel(context, (kDir + "character.x").c_str(), {.geometry = true});
        // A fatal failure in SetUp keeps the test body from running, so the tests may use model
        // without checking it.
        ASSERT_TRUE(model);
        source = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(
            LoadModel(context, (kDir + "character.x").c_str(), {.animations = true})));
        bound = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
        hips = model->FindByName("Hips");
    }
    // The bound animation was made from the source and goes first.
    void TearDown() override {
        bound.Reset();
        source.Reset();
    }
    C_RENDER_CONTEXT context;  // without a view: no textures
    std::unique_ptr<C_GRO3D> model;
    TM_REF<C_ANIMATION> source;
    TM_REF<C_ANIMATION> bound;
    C_NODE* hips = nullptr;
};

TEST_F(AnimModel, BindFindsNodesByNameAndPlays) {
    ASSERT_EQ(source->Entries().size(), 2u);
    ASSERT_EQ(bound->Entries().size(), 2u);
    EXPECT_EQ(bound->Entries()[0].target, hips);
    SetAnimation(model.get(), bound.Get());
    EXPECT_EQ(hips->Animation().track, bound->Entries()[0].track);
    // The first update only notes the time. The second, 1650 ms later, moves the track to key
    // 49.5, and at 0.01 a key z is about 0.495.
    UpdateAnimation(model.get(), 1000);
    UpdateAnimation(model.get(), 1000 + 50 * 33);
    EXPECT_NEAR(hips->LocalMatrix().m[3][2], 50 * 33 / kKey * 0.01f, 1e-3f);
}

// The characters play their walk at 22 ms per key whatever the file said.
TEST_F(AnimModel, KeyDurationSetOnAnimationIsTheOneItsTracksPlayAt) {
    bound->SetKeyDuration(22.0f);
    SetAnimation(model.get(), bound.Get());
    EXPECT_FLOAT_EQ(hips->Animation().keyDuration, 22.0f);
    UpdateAnimation(model.get(), 1000);
    // 1100 ms at 22 ms a key is key 50, so z is 0.5. At the file's own rate it would be key 33 and
    // z 0.33.
    UpdateAnimation(model.get(), 1000 + 50 * 22);
    EXPECT_NEAR(hips->LocalMatrix().m[3][2], 50 * 0.01f, 1e-3f);
    SetAnimation(model.get(), nullptr);
}

// Two seconds pass between the updates, but a hidden node neither moves nor counts the time, so it
// does not jump ahead by them when shown.
TEST_F(AnimModel, HiddenNodesDoNotAdvance) {
    SetAnimation(model.get(), bound.Get());
    hips->SetHidden(true);
    UpdateAnimation(model.get(), 1000);
    UpdateAnimation(model.get(), 3000);
    EXPECT_FLOAT_EQ(hips->LocalMatrix().m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(hips->Animation().elapsed, 0.0f);
}

// The blend starts from where the node stands, x = 5, and ends at its rest pose, x = 0. The update
// at 1000 starts the clock; 250 of 500 ms later x is 2.5, and at 1500 it is 0. Only the update
// after that ends the blend and starts the new track, from elapsed 0.
TEST_F(AnimModel, CrossFadeReachesTheRestPoseThenStartsTheNewTrack) {
    SetAnimation(model.get(), bound.Get());
    hips->LocalMatrix().SetTranslation({5, 0, 0});
    TM_REF<C_ANIMATION> other =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
    CrossFadeAnimation(model.get(), other.Get(), 500.0f, false);
    EXPECT_TRUE(hips->Animation().blending);
    UpdateAnimation(model.get(), 1000);
    UpdateAnimation(model.get(), 1250);
    EXPECT_NEAR(hips->LocalMatrix().m[3][0], 2.5f, 1e-4f);
    UpdateAnimation(model.get(), 1500);
    EXPECT_NEAR(hips->LocalMatrix().m[3][0], 0.0f, 1e-4f);
    UpdateAnimation(model.get(), 1501);
    EXPECT_FALSE(hips->Animation().blending);
    EXPECT_FLOAT_EQ(hips->Animation().elapsed, 0.0f);
    // The other animation ends with this test, before the fixture's model does, so it is taken off
    // the model first.
    SetAnimation(model.get(), nullptr);
}

// A pair in the table works in both directions, and the rest of the name must still match. Without
// a table the whole names are compared, ignoring case.
TEST_F(AnimModel, ReplacementTableMatchesOtherSkeletonNames) {
    const C_NAME_REPLACEMENTS table = {{"Bip01", "Bip02"}};
    EXPECT_TRUE(AnimationNamesMatch("Bip01 Spine", "bip02 spine", &table));
    EXPECT_TRUE(AnimationNamesMatch("Bip02 Spine", "Bip01 Spine", &table));
    EXPECT_FALSE(AnimationNamesMatch("Bip01 Spine", "Bip03 Spine", &table));
    EXPECT_FALSE(AnimationNamesMatch("Bip01 Spine", "Bip02 Spine", nullptr));
    EXPECT_TRUE(AnimationNamesMatch("HIPS", "hips", nullptr));
}

TEST_F(AnimModel, PlayOnceFinishesAndDefaultTableReturnsAfterTheDelay) {
    bound->SetRepeat(false);
    SetAnimation(model.get(), bound.Get());
    EXPECT_FALSE(bound->Finished());
    UpdateAnimation(model.get(), 1);
    // 9999 ms after the first update, well past the track's 5333 ms.
    UpdateAnimation(model.get(), 10000);
    EXPECT_TRUE(bound->Finished());

    TM_REF<C_ANIMATION> idle =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
    C_DEFAULT_ANIMATIONS table;
    table.Set(model.get(), idle.Get(), 250);
    // The wait begins at the first Manage call that finds the animation finished, not when it
    // finished. The delay must be exceeded: at 20250 exactly 250 ms have passed and nothing
    // changes, at 20251 the idle animation takes over.
    table.Manage(20000);  // notes the time
    EXPECT_EQ(model->Animation().current, bound.Get());
    table.Manage(20250);
    EXPECT_EQ(model->Animation().current, bound.Get());
    table.Manage(20251);
    EXPECT_EQ(model->Animation().current, idle.Get());
    SetAnimation(model.get(), nullptr);
}

TEST(AnimExpand, TwoCopiesOfAHundredKeysEndAtKey199) {
    auto root = std::make_unique<C_GRO3D>();
    auto track = LinearTrack(99);
    C_ANIM_TRACK* t = track.get();
    // The node now owns the track; the plain pointer t stays usable as long as the animation holds
    // the tree.
    root->AddOwnedResource(track.release());
    root->Animation().track = t;
    TM_REF<C_ANIMATION> a = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(root)));
    const float duration = t->duration;
    a->Expand(2);
    EXPECT_EQ(t->lastKey, 199);
    EXPECT_EQ(t->wrapLength, 200);
    // The two original keys and two copies of them, each copy shifted by another 100: times 0, 99,
    // 100, 199, 200 and 299.
    ASSERT_EQ(t->positionKeys.size(), 6u);
    EXPECT_EQ(t->positionKeys[2].time, 100);
    EXPECT_EQ(t->positionKeys[5].time, 299);
    EXPECT_FLOAT_EQ(t->duration, duration * 3);
}

TEST_F(AnimModel, RotateAboutZTurnsTheNamedTarget) {
    EXPECT_FALSE(bound->RotateAboutZ("Nobody", 1.0f));
    hips->LocalMatrix().SetTranslation({1, 0, 0});
    // The name is matched without regard to case. A quarter turn carries the point (1, 0, 0) to
    // (0, 1, 0).
    EXPECT_TRUE(bound->RotateAboutZ("hips", 1.5707964f));
    EXPECT_NEAR(hips->LocalMatrix().m[3][1], 1.0f, 1e-5f);
}

TEST(AnimTween, MovesFromStartToEndThenFinishes) {
    C_TWEEN_TRACK t;
    C_MATRIX end = MatrixRotationY(1.0f);
    end.SetTranslation({10, 0, 0});
    t.Set(C_MATRIX::Identity(), end, 1000.0f, false);
    C_MATRIX m;
    t.Sample(500.0f, &m);
    EXPECT_NEAR(m.m[3][0], 5.0f, 1e-4f);
    t.Sample(1500.0f, &m);
    EXPECT_TRUE(t.Finished());
    // Compared exactly: past the end the tween gives the end matrix itself, not a blend that comes
    // close to it.
    EXPECT_EQ(m, end);
}

// The points are x and z. The segments are 10 and 30 long, so at 0.01 units per ms the way takes
// 4000 ms. After 500 ms it is 5 along the first segment; after 2500 ms it is 25 along, which is 15
// into the second.
TEST(AnimPath, EvenSpeedAlongSegmentsAndFacesTheWay) {
    C_PATH_TRACK p({.orient = true});
    p.AddPoint(0, 0);
    p.AddPoint(10, 0);
    p.AddPoint(10, 30);
    EXPECT_FLOAT_EQ(p.TotalLength(), 40.0f);
    p.SetSpeed(0.01f);
    EXPECT_FLOAT_EQ(p.Duration(), 4000.0f);
    C_MATRIX m = C_MATRIX::Identity();
    p.Sample(500.0f, &m);
    EXPECT_NEAR(m.m[3][0], 5.0f, 1e-4f);
    EXPECT_NEAR(m.m[2][0], -1.0f, 1e-5f);  // local -z (forward) along +x
    // Determinant 1 means a plain rotation: building the axes from the direction must not mirror
    // the model.
    EXPECT_NEAR(MatrixDeterminant(m), 1.0f, 1e-5f);
    p.Sample(2500.0f, &m);
    EXPECT_NEAR(m.m[3][2], 15.0f, 1e-3f);
    EXPECT_NEAR(m.m[2][2], -1.0f, 1e-5f);
    // Facing +z is half a turn about y, so the local x axis points along -x as well.
    EXPECT_NEAR(m.m[0][0], -1.0f, 1e-5f);
    p.Sample(5000.0f, &m);
    EXPECT_TRUE(p.Finished());
    // It ends on the last point, still facing along the last segment (+z), not turned back
    // towards the first point.
    EXPECT_NEAR(m.m[3][0], 10.0f, 1e-4f);
    EXPECT_NEAR(m.m[3][2], 30.0f, 1e-4f);
    EXPECT_NEAR(m.m[2][2], -1.0f, 1e-5f);
}

}  // namespace
