// Level loading: the file set of a level folder, each file optional, and the background
// animations.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animation.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "level/vorn_level.h"

namespace {

namespace fs = std::filesystem;

// The slash at the end counts as a finished folder: RoomLoadsEveryPart finds the sound path joined
// to it without a further separator.
std::string LevelFolder(const char* name) {
    return std::string(VORN_FIXTURES_DIR) + "/level/levels/" + name + "/";
}

// A ready view of WIDTH x HEIGHT on the recording device, as CONTEXT's view.
C_VIEW* MakeView(C_RENDER_CONTEXT& context, uint32_t width, uint32_t height) {
    C_VIEW_SETTINGS settings;
    settings.width = width;
    settings.height = height;
    C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), settings);
    // Without a view there is nothing to make ready, and null goes back to the caller. The tests
    // only borrow the pointer and do not delete it.
    if (view) {
        view->SetReady(true);
    }
    return view;
}

// Minus one keeps a missing node apart from a node without children, which gives 0.
int32_t ChildCount(const C_NODE* node) {
    return node ? node->Children().Count() : -1;
}

// Holds the context and its view, while each test makes its level as a local variable. The level
// is therefore destroyed first, before the context it was built on.
class LevelLoadingTest : public testing::Test {
protected:
    void SetUp() override { m_view = MakeView(m_context, 1024, 768); }
    C_RENDER_CONTEXT m_context;
    C_VIEW* m_view = nullptr;
};

TEST_F(LevelLoadingTest, RoomLoadsEveryPart) {
    C_VORN_LEVEL level(m_context);
    // Each reported name is followed by a blank, so the expected text ends in one too. The
    // observer has to be set before Load, because the steps are reported while it runs.
    std::string order;
    level.SetStepObserver([&order](const char* file) { order += std::string(file) + " "; });
    ASSERT_TRUE(level.Load(m_view, LevelFolder("room")));
    // The whole sequence is compared, so a step that moves, drops out or is added fails here.
    // gLevel.x is not reported, as Grounds.vni already gave the ground.
    EXPECT_EQ(order,
              "Screen.bmp Roads.VRD Level.x Cam.vz Lights.vz Grounds.vni cLevel.x AAE.grL "
              "recalage.vni graph passages.vni zones&p.gtm Click.vz Sounds.arL ");

    // Screen picture: 130 x 70 in one 256-pixel tile on a 1024-wide view.
    ASSERT_NE(level.ScreenPicture(), nullptr);
    EXPECT_EQ(level.ScreenTileSize(), 256u);
    EXPECT_EQ(ChildCount(level.ScreenPicture()), 1);

    ASSERT_NE(level.SceneLevel(), nullptr);
    ASSERT_NE(level.SceneGame(), nullptr);
    EXPECT_STREQ(level.SceneLevel()->Name(), "Scene Level");
    EXPECT_STREQ(level.SceneGame()->Name(), "Scene Game");
    ASSERT_NE(level.SceneMesh(), nullptr);
    EXPECT_EQ(level.SceneMesh()->Parent(), level.SceneLevel());
    ASSERT_NE(level.Camera(), nullptr);
    // The camera is part of the scene tree: a search from the scene mesh must find the very object
    // that the level hands out.
    EXPECT_EQ(FindCamera(level.SceneMesh()), level.Camera());
    EXPECT_EQ(level.Lights().Count(), 3);

    // Grounds.vni wins over gLevel.x: the ground holds the scene's FLOOR.
    C_GRO3D* ground = level.Grounds().Ground();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Parent(), level.SceneMesh());
    EXPECT_NE(ground->FindByName("FLOOR"), nullptr);
    EXPECT_EQ(ground->FindByName("OTHER_GROUND"), nullptr);
    ASSERT_EQ(level.Grounds().ClickGrounds().size(), 1u);
    EXPECT_NE(level.Grounds().ClickGrounds()[0]->FindByName("CLICK_PLATE"), nullptr);
    EXPECT_TRUE(level.Grounds().HeightGrounds().empty());

    // Roads, recalage onto the resource MARKER, the graph and the passages.
    ASSERT_EQ(level.Roads().Landmarks().size(), 3u);
    EXPECT_NE(level.Resources().FindGR("MARKER"), nullptr);
    const C_ROAD_LANDMARK* table = level.FindLandmark("TABLE");
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->position.x, 20.0f);
    EXPECT_FLOAT_EQ(table->position.z, 10.0f);
    ASSERT_NE(level.Graph(), nullptr);
    EXPECT_EQ(level.Graph()->Landmarks().size(), 3u);
    ASSERT_EQ(level.Passages().PassageCount(), 2);
    EXPECT_FALSE(level.Passages().PassageAt(0)->open);
    EXPECT_TRUE(level.Passages().PassageAt(1)->open);
    EXPECT_NE(level.Passages().PassageAt(0)->node1, nullptr);

    EXPECT_EQ(level.Zones().ZoneCount(), 4);
    EXPECT_STREQ(level.ZoneNameAt(50, 100), "EXIT");
    ASSERT_NE(level.ClickMap(), nullptr);
    EXPECT_EQ(level.ClickMap()->Width(), 1024);

    ASSERT_EQ(level.Sounds().size(), 2u);
    EXPECT_EQ(level.Sounds()[0].name, "DOOR_CREAK");
    // The stored file is the whole path, level folder first, so it can be opened without knowing
    // the level.
    EXPECT_EQ(level.Sounds()[0].file, LevelFolder("room") + "Sounds\\door.wav");
    EXPECT_NE(level.FindSound("steps"), nullptr);
    EXPECT_EQ(level.FindSound("PLAY"), nullptr);
}

TEST_F(LevelLoadingTest, ClicksFindTheGroundThroughTheClickMap) {
    C_VORN_LEVEL level(m_context);
    ASSERT_TRUE(level.Load(m_view, LevelFolder("room")));
    // The left half is walkable; the raised click plate (y 20) covers x < 0 and takes its
    // height from the ground below.
    C_VECTOR3 point;
    ASSERT_TRUE(level.GroundPointAt(200, 500, false, &point));
    EXPECT_LT(point.x, 0.0f);
    EXPECT_NEAR(point.y, 0.0f, 1e-3f);
    // The right half is red: the walk goes left to the first white column.
    C_VECTOR3 walked;
    ASSERT_TRUE(level.GroundPointAt(900, 500, false, &walked));
    C_VECTOR3 edge;
    // The view is 1024 wide, so 511 is the last column of the left half. The click at 900 has to
    // walk 389 columns to get there, and both points must then agree to within one unit.
    ASSERT_TRUE(level.GroundPointAt(511, 500, false, &edge));
    EXPECT_NEAR(walked.x, edge.x, 1.0f);
    // A column left of the picture is refused, not moved to the nearest edge.
    EXPECT_FALSE(level.GroundPointAt(-5, 500, false, &point));
}

TEST_F(LevelLoadingTest, SceneComesFromZLevelWhenLevelIsMissing) {
    C_VORN_LEVEL level(m_context);
    // Load succeeds without a screen picture or a ground; those parts just stay null or empty, so
    // callers have to test for them.
    ASSERT_TRUE(level.Load(m_view, LevelFolder("zlevel_only")));
    ASSERT_NE(level.SceneMesh(), nullptr);
    EXPECT_NE(level.SceneMesh()->FindByName("FLOOR"), nullptr);
    EXPECT_EQ(level.ScreenPicture(), nullptr);
    EXPECT_EQ(level.Grounds().Ground(), nullptr);
    EXPECT_TRUE(level.Grounds().ClickGrounds().empty());
}

TEST_F(LevelLoadingTest, PlainCameraFileIsNeverRead) {
    C_VORN_LEVEL level(m_context);
    ASSERT_TRUE(level.Load(m_view, LevelFolder("plain_camera")));
    ASSERT_NE(level.SceneMesh(), nullptr);
    EXPECT_EQ(level.Camera(), nullptr);
    EXPECT_EQ(level.Lights().Count(), 0);
    // Without a camera there is no ray. The call only has to return false here, so one variable
    // can serve as both outputs.
    C_VECTOR3 point;
    EXPECT_FALSE(level.ScreenRay(10, 10, &point, &point));
}

TEST(LevelLoading, NarrowViewCutsTheScreenInto64PixelTiles) {
    C_RENDER_CONTEXT context;
    C_VIEW* view = MakeView(context, 800, 600);
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(view, LevelFolder("room")));
    EXPECT_EQ(level.ScreenTileSize(), 64u);
    // 130 x 70: three columns of two rows, row by row (a picture read as 70 x 130 would also
    // make six tiles, so the places tell).
    const C_GRO3D* screen = level.ScreenPicture();
    ASSERT_EQ(ChildCount(screen), 3 * 2);
    // A tile's place is read from its local matrix, so it is relative to the picture node.
    const auto place = [screen](int32_t i) {
        return screen->Children().At(i)->AsNode()->LocalMatrix().Translation();
    };
    // With three columns, tile 2 ends the first row at x = 2 * 64, and tile 5 lies below it in the
    // second row at y = 64. A picture read as 70 x 130 would have two columns and put tile 2 at x
    // = 0, y = 64.
    EXPECT_FLOAT_EQ(place(2).x, 128.0f);
    EXPECT_FLOAT_EQ(place(2).y, 0.0f);
    EXPECT_FLOAT_EQ(place(5).x, 128.0f);
    EXPECT_FLOAT_EQ(place(5).y, 64.0f);
}

TEST(LevelLoading, ScreenRaysUseTheViewsWidthAndHeight) {
    C_RENDER_CONTEXT context;
    C_VIEW* view = MakeView(context, 800, 600);
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(view, LevelFolder("room")));
    ASSERT_NE(level.Camera(), nullptr);
    // Two opposite corners and a point off the centre. As width and height differ, rays worked out
    // with the two swapped, or with some fixed size, would point elsewhere.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 599}, std::pair{700, 100}}) {
        C_VECTOR3 origin, direction, expectedOrigin, expectedDirection;
        ASSERT_TRUE(level.ScreenRay(x, y, &origin, &direction));
        ASSERT_TRUE(level.Camera()->ScreenRay(static_cast<float>(x), static_cast<float>(y), 800.0f,
                                              600.0f, &expectedOrigin, &expectedDirection));
        EXPECT_NEAR(direction.x, expectedDirection.x, 1e-5f) << x << "," << y;
        EXPECT_NEAR(direction.y, expectedDirection.y, 1e-5f) << x << "," << y;
        EXPECT_NEAR(direction.z, expectedDirection.z, 1e-5f) << x << "," << y;
    }
}

TEST(LevelLoading, EmptyFolderGivesAnEmptyLevel) {
    C_RENDER_CONTEXT context;
    const fs::path folder = fs::path(testing::TempDir()) / "vorn_level_empty";
    // Succeeds as well when the folder already exists.
    fs::create_directories(folder);
    C_VORN_LEVEL level(context);
    // No separator at the end: the level adds one.
    EXPECT_TRUE(level.Load(nullptr, folder.string()));
    EXPECT_EQ(level.Folder().back(), '\\');
    EXPECT_EQ(level.ScreenPicture(), nullptr);
    EXPECT_EQ(level.SceneMesh(), nullptr);
    EXPECT_NE(level.SceneLevel(), nullptr);  // LoadScene made the roots before failing
    EXPECT_EQ(level.Camera(), nullptr);
    EXPECT_EQ(level.Grounds().Ground(), nullptr);
    EXPECT_TRUE(level.Roads().Landmarks().empty());
    // The graph is made even when there are no landmarks, so callers get an empty one and not
    // null.
    ASSERT_NE(level.Graph(), nullptr);
    EXPECT_TRUE(level.Graph()->Landmarks().empty());
    EXPECT_EQ(level.Passages().PassageCount(), 0);
    EXPECT_EQ(level.Zones().ZoneCount(), 0);
    EXPECT_EQ(level.ClickMap(), nullptr);
    EXPECT_TRUE(level.Sounds().empty());
    C_VECTOR3 point;
    // With no click map, no ground and no camera, a click has nothing to land on.
    EXPECT_FALSE(level.GroundPointAt(10, 10, false, &point));
    fs::remove_all(folder);
}

TEST(LevelSoundList, ReadsTheThreeWordsOfEachEntry) {
    struct C_CASE {
        const char* text;
        const char* file;  // null: no entry
        const char* name;
    };
    // An entry is the keyword in either case, a file and a name. Brackets, quotes, commas and
    // semicolons part the words just as blanks do, so "b c.wav" in quotes is two words: b becomes
    // the file, c.wav the name, and B is left over. With fewer than three words before a comment
    // there is no entry. The folder is put in front of the file only.
    const C_CASE cases[] = {
        {"ARFROMFILE a.wav A", "S\\a.wav", "A"},
        {"ARFROMFILE(\"b c.wav\",B);", "S\\b", "c.wav"},  // blanks separate even in quotes
        {"arFromFile(\"d.wav\", D);", "S\\d.wav", "D"},
        {"ARFROMFILE e.wav // E", nullptr, nullptr},  // the comment cuts the name off
        {"// ARFROMFILE f.wav F", nullptr, nullptr},
        {"PLAY g.wav G", nullptr, nullptr},
        {"ARFROMFILE h.wav", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const auto sounds =
            ReadSoundList(c.text, static_cast<uint32_t>(std::strlen(c.text)), "S\\");
        if (c.file == nullptr) {
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].file, c.file);
        EXPECT_EQ(sounds[0].name, c.name);
    }
    // Entries may be parted by carriage returns and empty lines, and the last one needs no line
    // end. sizeof counts the terminating zero, so one is taken off.
    const char lines[] = "ARFROMFILE a A\r\n\r\nARFROMFILE b B";
    EXPECT_EQ(ReadSoundList(lines, sizeof lines - 1, "").size(), 2u);
    // A word is held to 255 characters: the 300 are cut, but the entry stays. The folder is empty
    // here, so the size measured is that of the word alone.
    const std::string longWord = "ARFROMFILE " + std::string(300, 'w') + " N";
    const auto cut = ReadSoundList(longWord.data(), static_cast<uint32_t>(longWord.size()), "");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].file.size(), 255u);
    // Null text gives an empty list even with a length of 10, so the pointer has to be checked
    // before the length is used.
    EXPECT_TRUE(ReadSoundList(nullptr, 10, "").empty());
}

// An animation without tracks: always finished, enough to see which one a node plays.
TM_REF<C_ANIMATION> EmptyAnimation() {
    return TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(nullptr));
}

class BackgroundAnimationTest : public testing::Test {
protected:
    // Two separate objects, so the pointer that the node plays tells which animation was set last.
    void SetUp() override {
        m_background = EmptyAnimation();
        m_other = EmptyAnimation();
    }
    // The node is taken off its animation first, so it plays nothing by the time the fixture gives
    // up its own references.
    void TearDown() override {
        SetAnimation(&m_node, nullptr);
        m_background.Reset();
        m_other.Reset();
    }
    // Has to stand before m_level, which takes it in its constructor: members are built in this
    // order and destroyed in reverse.
    C_RENDER_CONTEXT m_context;
    C_VORN_LEVEL m_level{m_context};
    C_NODE m_node;
    TM_REF<C_ANIMATION> m_background;
    TM_REF<C_ANIMATION> m_other;
};

TEST_F(BackgroundAnimationTest, RestartsOnlyAfterTheDelay) {
    // Seen idle first at time 0: a zero time must not count as "not seen yet".
    for (const uint32_t start : {0u, 1000u}) {
        SCOPED_TRACE(start);
        // The round before left the background animation playing, so the other one is set again.
        // If the idle time 0 of that round were still held, the call at 1000 would restart at once
        // and the check at 1250 would fail.
        SetAnimation(&m_node, m_other.Get());
        m_level.SetBackgroundAnimation(&m_node, m_background.Get(), false);
        EXPECT_EQ(m_node.Animation().current, m_other.Get());
        m_level.ManageBackground(start);  // notes the idle time
        // The delay has to be exceeded, not just reached: 250 after the noted time nothing
        // changes, at 251 the background animation starts.
        m_level.ManageBackground(start + 250);
        EXPECT_EQ(m_node.Animation().current, m_other.Get());
        m_level.ManageBackground(start + 251);
        EXPECT_EQ(m_node.Animation().current, m_background.Get());
    }
}

TEST_F(BackgroundAnimationTest, StartNowAndHiddenNodes) {
    // The true flag starts the animation at once, without a delay or a ManageBackground call.
    m_level.SetBackgroundAnimation(&m_node, m_background.Get(), true);
    EXPECT_EQ(m_node.Animation().current, m_background.Get());
    SetAnimation(&m_node, m_other.Get());
    m_node.SetHidden(true);
    // 990 pass between the two calls, well over the delay, yet a hidden node keeps what it plays.
    m_level.ManageBackground(10);
    m_level.ManageBackground(1000);
    EXPECT_EQ(m_node.Animation().current, m_other.Get());
    m_level.SetBackgroundAnimation(nullptr, m_background.Get(), true);  // ignored
    // A null animation starts nothing, even with the flag set, and does not stop the one that
    // plays.
    m_level.SetBackgroundAnimation(&m_node, nullptr, true);
    EXPECT_EQ(m_node.Animation().current, m_other.Get());
}

TEST(LevelLifetime, BackgroundEntriesGoWithTheirLevel) {
    C_RENDER_CONTEXT context;
    TM_REF<C_ANIMATION> animation = EmptyAnimation();
    // Made in the outer scope, so that it is still there after the loaded level and its scene are
    // gone.
    C_VORN_LEVEL next(context);
    {
        C_VORN_LEVEL level(context);
        // The scene does not depend on a view: FLOOR is found although none is given.
        ASSERT_TRUE(level.Load(nullptr, LevelFolder("room")));
        C_NODE* floor = level.SceneMesh()->FindByName("FLOOR");
        ASSERT_NE(floor, nullptr);
        level.SetBackgroundAnimation(floor, animation.Get(), true);
        // The entry lies in the resources of the level it was given to and goes with them. A table
        // shared between levels would show a count of 1 in NEXT.
        EXPECT_EQ(level.Resources().DefaultAnimations().Find(floor), animation.Get());
        EXPECT_EQ(next.Resources().DefaultAnimations().Count(), 0u);
        // FLOOR is freed with LEVEL at the end of this block, so it is taken off the animation
        // while it still exists.
        SetAnimation(floor, nullptr);
    }
    next.ManageBackground(5000);  // no entry points into the freed scene
}

}  // namespace
