// The demo levels as the game reads them: every file of a level folder through the reader that
// owns its format (scene, camera, lights, ground, roads, passages, recalage, zones, click map,
// resource script, texts), the click map leading every pixel to ground the camera sees, and the
// same bytes on every run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/morph_path.h"
#include "audio/sound_decoder.h"
#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/resource_script.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/text_table.h"
#include "level/click_map.h"
#include "level/click_target.h"
#include "level/drawing_file.h"
#include "level/grounds.h"
#include "level/passages.h"
#include "level/recalage.h"
#include "level/vorn_level.h"
#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "platform/path_resolver.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/level_render.h"
#include "video/video_source.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path());
        }
    }
    return files;
}

class DemoLevels : public ::testing::Test {
protected:
    // A file of a level of the build's demo game.
    static std::string Level(int number, const char* file) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "Level%02d", number);
        return (fs::path(VORN_BINARY_DIR) / "dist" / "Data" / "Levels" / folder / file).string();
    }
};

using C_TREE = std::unique_ptr<C_GRO3D>;

// A run of the generator gives the bytes the build's own run gave.
TEST(DemoLevelsGenerator, SameBytesOnEveryRun) {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "determinism is checked by the plain build; here the build's own run of the "
                    "generator under the sanitizers covers its memory safety";
#endif
    const fs::path root =
        fs::temp_directory_path() / ("demogen_levels_" + std::to_string(getpid()));
    fs::remove_all(root);
    C_DEMO_OUTPUT again(root.string());
    ASSERT_TRUE(GenerateLevels(again));
    const auto first = ReadTree(fs::path(VORN_BINARY_DIR) / "dist" / "Data" / "Levels");
    const auto second = ReadTree(root / "Data" / "Levels");
    fs::remove_all(root);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
}

TEST_F(DemoLevels, EachLevelHasSceneCameraLightsAndScreen) {
    C_RENDER_CONTEXT context;
    for (const int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        const C_TREE scene(LoadModel(context, Level(level, "Level.x").c_str(),
                                     {.geometry = true, .animations = true}));
        ASSERT_NE(scene, nullptr);
        C_ASE_CAMERA_READER cameraReader;
        EXPECT_NE(cameraReader.LoadFromFile(Level(level, "Cam.ASE").c_str()), nullptr);
        EXPECT_EQ(cameraReader.Kind(), E_ASE_CAMERA_KIND::kTarget);
        C_LIGHT_GROUP lights(context);
        EXPECT_GE(lights.LoadFromFile(Level(level, "Lights.ASE").c_str()), 3);
        const std::string screen = ReadFile(Level(level, "Screen.bmp"));
        ASSERT_GE(screen.size(), 54u);
        EXPECT_EQ(screen.substr(0, 2), "BM");
        int32_t size[2] = {};
        std::memcpy(size, screen.data() + 18, sizeof size);
        EXPECT_EQ(size[0], 1024);
        EXPECT_EQ(size[1], 768);
        for (const char* language : {"lang/ee.vcs", "lang/ff.vcs"}) {
            C_TEXT_TABLE texts;
            ASSERT_TRUE(texts.LoadFromFile(Level(level, language).c_str())) << language;
            EXPECT_TRUE(texts.Has("LOADING")) << language;
        }
    }
}

TEST_F(DemoLevels, GroundRoadsPassagesAndRecalageFitTogether) {
    C_RENDER_CONTEXT context;
    const C_TREE scene(
        LoadModel(context, Level(1, "Level.x").c_str(), {.geometry = true, .animations = true}));
    ASSERT_NE(scene, nullptr);
    C_LEVEL_GROUNDS grounds;
    ASSERT_TRUE(grounds.LoadGrounds(Level(1, "Grounds.vni").c_str(), scene.get()));
    ASSERT_NE(grounds.Ground(), nullptr);
    grounds.Ground()->ComputeBounds(false);
    // The lower floor, the ramp half-way and the platform.
    EXPECT_NEAR(grounds.GroundHeightBelow(-100.0f, 0.0f, 500.0f), 0.6f, 1.0f);
    EXPECT_NEAR(grounds.GroundHeightBelow(220.0f, 290.0f, 500.0f), 30.3f, 1.0f);
    EXPECT_NEAR(grounds.GroundHeightBelow(0.0f, 420.0f, 500.0f), 60.0f, 0.5f);

    C_ROAD_NETWORK roads;
    ASSERT_TRUE(roads.LoadFromFile(Level(1, "Roads.VRD").c_str()));
    for (const char* name :
         {"L_CENTRE", "L_TABLE", "L_DOOR", "L_BEYOND", "L_RAMPLOW", "L_RAMPHIGH"}) {
        EXPECT_NE(roads.FindLandmarkByName(name), nullptr) << name;
    }
    EXPECT_EQ(roads.Walls().size(), 6u);
    int rails = 0;
    for (const auto& road : roads.Roads()) {
        rails += road->userType == kRoadUserTypeRail ? 1 : 0;
    }
    EXPECT_EQ(rails, 1);

    // The resource script names what recalage moves the table's landmark onto.
    C_RESOURCE_REGISTRY registry(context);
    const C_TREE resourceRoot(new C_GRO3D());
    registry.SetLevelFolder(Level(1, ""));
    registry.SetResourceRoot(resourceRoot.get());
    ASSERT_TRUE(registry.RunResourceScript());
    EXPECT_NE(registry.FindGR("KEY"), nullptr);
    EXPECT_NE(registry.FindGR("DUMMY_TABLE"), nullptr);
    EXPECT_NE(registry.FindAnimation("KEY_TURN"), nullptr);
    EXPECT_NE(registry.FindGR("CURTAIN"), nullptr);
    EXPECT_NE(registry.FindMorph("CURTAIN_SWAY"), nullptr);
    const C_ROAD_LANDMARK* table = roads.FindLandmarkByName("L_TABLE");
    const C_VECTOR3 before = table->position;
    ASSERT_TRUE(LoadRecalage(Level(1, "recalage.vni").c_str(), roads,
                             [&](const char* name) { return registry.FindGR(name); }));
    EXPECT_NE(table->position.z, before.z);
    EXPECT_EQ(table->position.z, registry.FindGR("DUMMY_TABLE")->LocalMatrix().m[3][2]);

    C_PASSAGE_TABLE passages;
    ASSERT_TRUE(passages.LoadPassages(Level(1, "passages.vni").c_str()));
    const std::unique_ptr<C_LANDMARK_GRAPH> graph = BuildLandmarkGraph(roads, true);
    ASSERT_NE(graph, nullptr);
    passages.LinkPassages(roads, *graph);
    passages.CloseBlockedPassages();
    const int32_t door = passages.PassageIndex("DoorPassage");
    ASSERT_GE(door, 0);
    const C_PASSAGE* passage = passages.PassageAt(door);
    EXPECT_FALSE(passage->open);
    EXPECT_NE(passage->node1, nullptr);
    EXPECT_NE(passage->node2, nullptr);
    const int32_t ramp = passages.PassageIndex("RampPassage");
    ASSERT_GE(ramp, 0);
    EXPECT_TRUE(passages.PassageAt(ramp)->open);
}

TEST_F(DemoLevels, ZonesAreNamedRectanglesOnTheScreen) {
    const std::string bytes = ReadFile(Level(1, "zones&p.gtm"));
    C_DRAWING drawing;
    ASSERT_TRUE(
        ReadDrawing(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &drawing));
    std::vector<std::string> names;
    for (const C_DRAWING_SHAPE& shape : drawing.shapes) {
        EXPECT_EQ(shape.type, kShapeRectangle);
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(shape.ints[i], 0);
            EXPECT_LT(shape.ints[i], (i % 2) ? 768 : 1024);
        }
        EXPECT_LT(shape.ints[0], shape.ints[2]);
        EXPECT_LT(shape.ints[1], shape.ints[3]);
        names.push_back(shape.caption);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"KEY", "DOOR", "SHELF", "LAMP", "CHEST", "WINDOW"}));
}

// Every pixel's walk ends on white, and the ground pick there finds a point on the ground.
TEST_F(DemoLevels, ClickMapLeadsEveryPixelToGroundTheCameraSees) {
    C_RENDER_CONTEXT context;
    const std::unique_ptr<C_CLICK_MAP> map =
        C_CLICK_MAP::CreateFromFile(Level(1, "Click.vz").c_str());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Width(), 1024);
    ASSERT_EQ(map->Height(), 768);
    const C_TREE scene(
        LoadModel(context, Level(1, "Level.x").c_str(), {.geometry = true, .animations = true}));
    ASSERT_NE(scene, nullptr);
    C_LEVEL_GROUNDS grounds;
    ASSERT_TRUE(grounds.LoadGrounds(Level(1, "Grounds.vni").c_str(), scene.get()));
    scene->ComputeBounds(false);
    C_ASE_CAMERA_READER cameraReader;
    const std::unique_ptr<C_CAMERA> camera = cameraReader.LoadFromFile(Level(1, "Cam.ASE").c_str());
    ASSERT_NE(camera, nullptr);
    const F_SCREEN_RAY ray = [&](int32_t x, int32_t y, C_VECTOR3* origin, C_VECTOR3* direction) {
        return camera->ScreenRay(static_cast<float>(x), static_cast<float>(y), 1024.0f, 768.0f,
                                 origin, direction);
    };
    C_CLICK_GROUNDS clickGrounds;
    clickGrounds.ground = grounds.Ground();
    int32_t white = 0, missed = 0, total = 0;
    for (int32_t y = 3; y < 768; y += 23) {
        for (int32_t x = 5; x < 1024; x += 29) {
            ++total;
            int32_t ex = 0, ey = 0;
            ASSERT_TRUE(map->Walk(x, y, false, &ex, &ey)) << x << "," << y;
            white += map->Value(x, y) == kClickWhite ? 1 : 0;
            C_VECTOR3 target;
            if (!FindClickTarget(map.get(), x, y, false, ray, clickGrounds, &target)) {
                ++missed;
                ADD_FAILURE() << "no ground for " << x << "," << y;
            } else {
                EXPECT_LT(target.y, 61.0f);
                EXPECT_GT(target.y, -1.0f);
            }
        }
    }
    EXPECT_GT(white, total / 3);
    EXPECT_EQ(missed, 0) << "of " << total;
}

// The whole folder through the game's own level loader.
TEST_F(DemoLevels, LevelOneLoadsWhole) {
    C_RENDER_CONTEXT context;
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(nullptr, Level(1, "")));
    EXPECT_NE(level.ScreenPicture(), nullptr);
    EXPECT_NE(level.SceneMesh(), nullptr);
    EXPECT_NE(level.Camera(), nullptr);
    EXPECT_EQ(level.Lights().Count(), 4);
    EXPECT_NE(level.Grounds().Ground(), nullptr);
    EXPECT_NE(level.Graph(), nullptr);
    EXPECT_EQ(level.Passages().PassageCount(), 2);
    ASSERT_NE(level.ClickMap(), nullptr);
    EXPECT_NE(level.Resources().FindGR("KEY"), nullptr);
    EXPECT_NE(level.Resources().FindMorph("CURTAIN_SWAY"), nullptr);
    // The effects the scenario plays: the knock, the chime of the key, the creak, the door,
    // the steps and the lantern.
    for (const char* name :
         {"DOORKNOCK", "KEYTAKEN", "CHESTCREAK", "DOOROPEN", "STEPS", "LANTERN"}) {
        EXPECT_NE(level.FindSound(name), nullptr) << name;
    }
    EXPECT_EQ(level.Sounds().size(), 6u);
    // A click in the middle of the rug lands on the lower floor.
    C_VECTOR3 point;
    ASSERT_TRUE(level.GroundPointAt(560, 480, false, &point));
    EXPECT_NEAR(point.y, 0.6f, 1.0f);
    for (const auto& sound : level.Sounds()) {
        EXPECT_TRUE(fs::exists(platform::ResolvePath(sound.file))) << sound.file;
    }
    for (const char* stream : {"Sounds/Ambience/Ambience.wma", "Sounds/Music/Music.wma"}) {
        EXPECT_GT(fs::file_size(Level(1, stream)), 1000u) << stream;
    }
}

// The garden through the game's own level loader: its grounds at their heights, the footbridge a
// resource that is ground only once declared so, the one-way stepping stones, the landmarks that
// recalage sets on their dummies, Quimbel kept out, and the effects its scenario plays.
TEST_F(DemoLevels, TheGardenLoadsWhole) {
    C_RENDER_CONTEXT context;
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(nullptr, Level(2, "")));
    EXPECT_NE(level.ScreenPicture(), nullptr);
    EXPECT_NE(level.Camera(), nullptr);
    ASSERT_NE(level.ClickMap(), nullptr);
    ASSERT_NE(level.Graph(), nullptr);
    C_LEVEL_GROUNDS& grounds = level.Grounds();
    ASSERT_NE(grounds.Ground(), nullptr);
    // The lawn, the terrace beyond the brook, a stepping stone; the brook itself is no ground.
    EXPECT_NEAR(grounds.GroundHeightBelow(0.0f, 0.0f, 500.0f), 0.0f, 0.5f);
    EXPECT_NEAR(grounds.GroundHeightBelow(0.0f, 420.0f, 500.0f), 30.0f, 0.5f);
    EXPECT_NEAR(grounds.GroundHeightBelow(224.0f, 262.0f, 500.0f), 3.0f, 0.5f);
    EXPECT_EQ(grounds.GroundHeightBelow(0.0f, 285.0f, 500.0f), C_LEVEL_GROUNDS::kNoGround);
    // Past the middle of the brook the bridge's planks are more than half-way up to the
    // terrace, once the bridge counts as ground.
    C_NODE* bridge = level.Resources().FindGR("BRIDGE");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->AsGRO3D(), nullptr);
    EXPECT_EQ(grounds.GroundHeightBelow(-200.0f, 290.0f, 500.0f), C_LEVEL_GROUNDS::kNoGround);
    ASSERT_TRUE(grounds.AddGround(bridge->AsGRO3D(), true, true));
    EXPECT_NEAR(grounds.GroundHeightBelow(-200.0f, 290.0f, 500.0f), 19.2f, 1.0f);

    // The banks, the well, the tree, the bench and the back wall are walls; the bridge a rail.
    EXPECT_EQ(level.Roads().Walls().size(), 17u);
    int rails = 0;
    for (const auto& road : level.Roads().Roads()) {
        rails += road->userType == kRoadUserTypeRail ? 1 : 0;
    }
    EXPECT_EQ(rails, 1);
    for (const auto& [landmark, dummy] : {std::pair{"L_WELL", "DUMMY_WELL"},
                                          {"L_CRANK", "DUMMY_CRANK"},
                                          {"L_LATCH", "DUMMY_LATCH"}}) {
        const C_ROAD_LANDMARK* at = level.FindLandmark(landmark);
        const C_NODE* node = level.Resources().FindGR(dummy);
        ASSERT_NE(at, nullptr) << landmark;
        ASSERT_NE(node, nullptr) << dummy;
        EXPECT_EQ(at->position.x, node->LocalMatrix().m[3][0]) << landmark;
        EXPECT_EQ(at->position.z, node->LocalMatrix().m[3][2]) << landmark;
    }

    // The stones lead down from the terrace only; the gate stays shut both ways until opened;
    // the study's door is open until the scenario shuts it.
    const auto edgeOpen = [](const C_LANDMARK* from, const C_LANDMARK* to) {
        for (const C_LANDMARK_EDGE& edge : from->edges) {
            if (edge.target == to) {
                return edge.open != 0;
            }
        }
        return false;
    };
    const C_PASSAGE_TABLE& passages = level.Passages();
    ASSERT_EQ(passages.PassageCount(), 3);
    const C_PASSAGE* stones = passages.PassageAt(passages.PassageIndex("SteppingStones"));
    ASSERT_NE(stones, nullptr);
    ASSERT_NE(stones->node1, nullptr);
    ASSERT_NE(stones->node2, nullptr);
    EXPECT_TRUE(stones->oriented);
    EXPECT_FALSE(edgeOpen(stones->node1, stones->node2));
    EXPECT_TRUE(edgeOpen(stones->node2, stones->node1));
    const C_PASSAGE* gate = passages.PassageAt(passages.PassageIndex("GatePassage"));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->node1, nullptr);
    EXPECT_FALSE(edgeOpen(gate->node1, gate->node2));
    EXPECT_FALSE(edgeOpen(gate->node2, gate->node1));
    EXPECT_TRUE(passages.PassageAt(passages.PassageIndex("HouseDoor"))->open);

    EXPECT_EQ(ReadFile(Level(2, "Absents.ini")), "QUIMBEL\n");
    for (const char* name : {"ROPE", "COIN", "WINCH_AXLE", "BUCKET", "MAGPIE", "GATE", "FROG",
                             "DUMMY_WINCH", "DUMMY_OUT"}) {
        EXPECT_NE(level.Resources().FindGR(name), nullptr) << name;
    }
    for (const char* name : {"WINCH_TURN", "BUCKET_UP", "GATE_OPEN", "MAGPIE_HOP", "MAGPIE_PECK",
                             "MAGPIE_FLY", "FROG_JUMP"}) {
        EXPECT_NE(level.Resources().FindAnimation(name), nullptr) << name;
    }
    for (const char* name : {"DOORSHUT", "DOORKNOCK", "ROPE", "CRANK", "COIN", "CHATTER", "CROAK",
                             "LATCH", "GATEOPEN"}) {
        const C_LEVEL_SOUND* sound = level.FindSound(name);
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_TRUE(fs::exists(platform::ResolvePath(sound->file))) << name;
    }
    for (const char* stream : {"Sounds/Ambience/Ambience.wma", "Sounds/Music/Music.wma"}) {
        EXPECT_GT(fs::file_size(Level(2, stream)), 1000u) << stream;
    }
}

// The media of the study as the game decodes it: every effect of its list and both streams
// decode, the videos through both of the player's decoders, each frame of them, and the vision
// (timed by the music) ends before the music does, so that it is not left standing.
TEST_F(DemoLevels, StudyMediaDecode) {
    for (const char* file : {"Sounds/DoorKnock.wav", "Sounds/KeyTaken.wav", "Sounds/ChestCreak.wav",
                             "Sounds/DoorOpen.wav", "Sounds/Steps.wav", "Sounds/Lantern.wav",
                             "Sounds/Ambience/Ambience.wma", "Sounds/Music/Music.wma"}) {
        const std::string bytes = ReadFile(Level(1, file));
        std::vector<float> frames;
        EXPECT_TRUE(DecodeSoundBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     C_SOUND_FORMAT{}, &frames))
            << file;
    }
    const std::string music = ReadFile(Level(1, "Sounds/Music/Music.wma"));
    const std::unique_ptr<C_SOUND_DECODER> musicDecoder =
        C_SOUND_DECODER::Open({music.begin(), music.end()}, C_SOUND_FORMAT{});
    ASSERT_NE(musicDecoder, nullptr);
    const struct {
        const char* file;
        E_VIDEO_DECODER decoder;
        uint32_t width, height, frames;
    } kVideos[] = {
        {"Videos/Lantern.wmv", E_VIDEO_DECODER::kWmv, 256, 192, 30},
        {"Videos/Towers.avi", E_VIDEO_DECODER::kOther, 256, 256, 40},
        {"Videos/Vision.avi", E_VIDEO_DECODER::kOther, 512, 512, 100},
    };
    for (const auto& video : kVideos) {
        SCOPED_TRACE(video.file);
        std::string error;
        const std::unique_ptr<C_VIDEO_SOURCE> source =
            C_VIDEO_SOURCE::Open(Level(1, video.file), &error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Decoder(), video.decoder);
        EXPECT_EQ(source->Width(), video.width);
        EXPECT_EQ(source->Height(), video.height);
        EXPECT_EQ(source->FrameCount(), video.frames);
        EXPECT_NEAR(source->FrameDurationMs(), 100.0f, 0.5f);
        EXPECT_TRUE(source->CheckWhole());
    }
    const std::unique_ptr<C_VIDEO_SOURCE> vision =
        C_VIDEO_SOURCE::Open(Level(1, "Videos/Vision.avi"));
    ASSERT_NE(vision, nullptr);
    EXPECT_LT(uint64_t{vision->DurationMs()} * 10000 + 1000000, musicDecoder->Duration());
}

// The hall of Vorn, the last level, through the game's own loader: what its scenario names,
// the one-way gate, the lever's landmark moved onto its dummy, the landing that a click reaches
// only once grey counts as white, Zimpet's face taken from his folder, and the ending, timed
// by the music, ending before it.
TEST_F(DemoLevels, HallOfVornLoadsWhole) {
    C_RENDER_CONTEXT context;
    context.SetMorphTargetPathRule(&ResolveMorphTargetPath);
    C_VORN_LEVEL level(context);
    ASSERT_TRUE(level.Load(nullptr, Level(3, "")));
    for (const char* name : {"COIN", "CRYSTAL", "CRYSTAL_GLOW", "LEVER", "PORTCULLIS",
                             "DUMMY_LEVER", "DUMMY_BEYOND", "DUMMY_ZIMPET_ARRIVEE"}) {
        EXPECT_NE(level.Resources().FindGR(name), nullptr) << name;
    }
    EXPECT_TRUE(level.Resources().FindGR("CRYSTAL_GLOW")->IsHidden());
    for (const char* name : {"COIN_SPIN", "CRYSTAL_TURN", "LEVER_PULL", "PORTCULLIS_RISE"}) {
        EXPECT_NE(level.Resources().FindAnimation(name), nullptr) << name;
    }
    EXPECT_NE(level.Resources().FindMorph("ZIMPET_AWE"), nullptr);
    for (const char* name :
         {"COINRING", "SPLASH", "CRYSTALWAKE", "LEVERCLANK", "RUMBLE", "STEPSLIGHT", "BELL"}) {
        EXPECT_NE(level.FindSound(name), nullptr) << name;
    }
    const int32_t gate = level.Passages().PassageIndex("GatePassage");
    ASSERT_GE(gate, 0);
    EXPECT_FALSE(level.Passages().PassageAt(gate)->open);
    EXPECT_TRUE(level.Passages().PassageAt(gate)->oriented);
    const C_ROAD_LANDMARK* lever = level.Roads().FindLandmarkByName("L_LEVER");
    ASSERT_NE(lever, nullptr);
    const C_MATRIX& approach = level.Resources().FindGR("DUMMY_LEVER_APPROACH")->LocalMatrix();
    EXPECT_EQ(lever->position.x, approach.m[3][0]);
    EXPECT_EQ(lever->position.z, approach.m[3][2]);

    // The landing, on the screen above the floor's back edge.
    ASSERT_NE(level.ClickMap(), nullptr);
    EXPECT_EQ(level.ClickMap()->Value(480, 300), kClickGrey);
    C_VECTOR3 dark, lit;
    ASSERT_TRUE(level.GroundPointAt(480, 300, false, &dark));
    ASSERT_TRUE(level.GroundPointAt(480, 300, true, &lit));
    EXPECT_NEAR(dark.y, 0.0f, 1.0f);
    EXPECT_NEAR(lit.y, 60.0f, 1.0f);
    EXPECT_GT(lit.z, dark.z);

    std::string error;
    const std::unique_ptr<C_VIDEO_SOURCE> ending =
        C_VIDEO_SOURCE::Open(Level(3, "Videos/Ending.avi"), &error);
    ASSERT_NE(ending, nullptr) << error;
    EXPECT_EQ(ending->Width(), 512u);
    EXPECT_EQ(ending->Height(), 512u);
    EXPECT_TRUE(ending->CheckWhole());
    const std::string music = ReadFile(Level(3, "Sounds/Music/Music.wma"));
    const std::unique_ptr<C_SOUND_DECODER> musicDecoder =
        C_SOUND_DECODER::Open({music.begin(), music.end()}, C_SOUND_FORMAT{});
    ASSERT_NE(musicDecoder, nullptr);
    EXPECT_LT(uint64_t{ending->DurationMs()} * 10000 + 1000000, musicDecoder->Duration());
}

// Click colours on small screens: '#' walkable, '+' walkable once grey counts as white, then
// the expected colour of each pixel (W white, D black/down, U blue/up, R green/right, L
// red/left, G grey).
struct C_CLICK_CASE {
    const char* what;
    int32_t width;
    std::vector<std::string> walkable;  // rows
    std::vector<std::string> colours;
};

class ClickColoursTest : public ::testing::TestWithParam<C_CLICK_CASE> {};

TEST_P(ClickColoursTest, GivesTheWayToSolidGround) {
    const C_CLICK_CASE& c = GetParam();
    const int32_t height = static_cast<int32_t>(c.walkable.size());
    std::vector<uint8_t> walkable;
    for (const std::string& row : c.walkable) {
        for (const char p : row) {
            walkable.push_back(p == '#' ? kWalkable : p == '+' ? kWalkableWhenGrey : kNotWalkable);
        }
    }
    const std::vector<uint8_t> bgr = ClickColours(walkable, c.width, height);
    ASSERT_EQ(bgr.size(), walkable.size() * 3);
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < c.width; ++x) {
            const uint8_t* p = &bgr[(static_cast<size_t>(y) * c.width + x) * 3];
            const uint32_t v = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            row += v == kClickWhite   ? 'W'
                   : v == kClickBlack ? 'D'
                   : v == kClickBlue  ? 'U'
                   : v == kClickGreen ? 'R'
                   : v == kClickRed   ? 'L'
                   : v == kClickGrey  ? 'G'
                                      : '?';
        }
        EXPECT_EQ(row, c.colours[y]) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickColoursTest,
    ::testing::Values(
        C_CLICK_CASE{"ground_below_and_above",
                     5,
                     {".....", "#####", "#####", "#####", "....."},
                     {"DDDDD", "WWWWW", "WWWWW", "WWWWW", "UUUUU"}},
        C_CLICK_CASE{"columns_without_ground_point_sideways",
                     7,
                     {"..###..", "..###..", "..###.."},
                     {"RRWWWLL", "RRWWWLL", "RRWWWLL"}},
        // A one-pixel line of ground would stop a walk beside the ground: it is left out.
        C_CLICK_CASE{"thin_slivers_are_not_targets",
                     4,
                     {"....", "####", "....", "####", "####", "####"},
                     {"DDDD", "DDDD", "DDDD", "WWWW", "WWWW", "WWWW"}},
        C_CLICK_CASE{"nearest_of_two_areas_in_a_column",
                     3,
                     {"###", "###", "###", "...", "...", "...", "...", "###", "###", "###"},
                     {"WWW", "WWW", "WWW", "UUU", "UUU", "DDD", "DDD", "WWW", "WWW", "WWW"}},
        C_CLICK_CASE{"no_ground_at_all_goes_down", 2, {"..", ".."}, {"DD", "DD"}},
        // Grey leads down to the ground below until it counts as white; the way from above
        // it passes over it to that ground.
        C_CLICK_CASE{"grey_ground_stays_grey",
                     3,
                     {"...", "+++", "+++", "###", "###", "###"},
                     {"DDD", "GGG", "GGG", "WWW", "WWW", "WWW"}}),
    [](const ::testing::TestParamInfo<C_CLICK_CASE>& info) { return info.param.what; });

}  // namespace
