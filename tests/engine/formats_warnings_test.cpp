// What the text readers of the engine tell on the warning channel about a malformed file of
// theirs, with the line: the .x reader, the ASE lights reader, the morph file reader and the
// resource script. Each reads on as before; the warnings are all that is new.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/animation/morph.h"
#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/formats/resource_script.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/warnings.h"
#include "tests/io/broken_file_case.h"

namespace {

// Feeds malformed text to the readers and compares the whole warning text they give, so a warning
// that is extra, absent or out of order fails a test. The short ASE texts sit in a table: each row
// has a lambda that turns a reading into a summary string, and beside it the summary and warnings
// expected. The other tests read a fixture or a script while a C_WARNING_SCOPE gathers into a
// C_WARNING_LIST. They also check what the reader still delivered, since a warning must not cost
// the sound parts.
const std::string kX = VORN_FIXTURES_DIR "/engine/x/";

// A point as "(x, y, z)" to a tenth.
std::string Point(const C_VECTOR3& p) {
    char text[96];
    // Adding 0.0f turns a negative zero into a positive one, so a coordinate that comes out as
    // -0.0 prints as 0.0 and matches the expected text.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x + 0.0f),
                  static_cast<double>(p.y + 0.0f), static_cast<double>(p.z + 0.0f));
    return text;
}

// What the ASE camera reader gives for TEXT: "KIND camera at POINT", or "null".
std::string AseCamera(const std::string& text) {
    // The name given here is the one the warnings carry: the expected texts begin with "F.ase:".
    C_ASE_CAMERA_READER reader("F.ase");
    const std::unique_ptr<C_CAMERA> camera =
        reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    if (!camera) {
        return "null";
    }
    // The kind is asked of the reader, not of the camera, so the reader has to live until the
    // string is built.
    return std::string(reader.Kind() == E_ASE_CAMERA_KIND::kTarget ? "target" : "free") +
           " camera at " + Point(camera->Position());
}

// What the ASE lights reader gives for TEXT: each light's position and shadow flag.
std::string AseLights(const std::string& text) {
    C_ASE_LIGHTS_READER reader("F.ase");
    reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
    // A text without lights gives just "lights"; each light adds its part in the order the reader
    // holds them.
    std::string out = "lights";
    for (const C_ASE_LIGHT& light : reader.Lights()) {
        out += " " + Point(light.data.position) + " shadows " + std::to_string(light.shadows);
    }
    return out;
}

class BrokenAse : public testing::TestWithParam<broken_file::C_CASE> {};

TEST_P(BrokenAse, TellsWhatItSkipsAndKeepsWhatIsSound) {
    broken_file::ExpectCase(GetParam());
}

// Each row is a name, the reading to run, its expected summary and its expected warnings. The
// lambda runs only when its test calls it, not when the table is built.
const broken_file::C_CASE kAseCases[] = {
    {"camera_unknown_block_and_near_plane",
     [] {
         return AseCamera(
             "*CAMERAOBJECT {\n *CAMERA_TYPE Target\n *NODE_TM { *TM_POS 0 -100 50 }\n"
             " *NODE_TM { *TM_POS 0 0 0 }\n *CAMERA_ANIMATION { *CAMERA_NEAR 5 }\n"
             " *CAMERA_SETTINGS { *CAMERA_NEAR -2 }\n}\n");
     },
     "target camera at (0.0, 50.0, -100.0)",
     "F.ase:5: unknown block *CAMERA_ANIMATION skipped\n"
     "F.ase:6: *CAMERA_NEAR: -2 is closer than 0.0001; 1 is used\n"},
    {"camera_braces_missing",
     [] {
         return AseCamera(
             "*CAMERAOBJECT\n *NODE_TM { *TM_POS 1 2 3 }\n *CAMERA_TYPE Free\n"
             " *CAMERA_SETTINGS\n *CAMERA_FOV 1.0\n}\n");
     },
     "free camera at (0.0, 0.0, 0.0)",
     "F.ase:2: *CAMERAOBJECT: '*NODE_TM' where its opening brace should be; its entries are "
     "read all the same\n"
     "F.ase:2: *NODE_TM before *CAMERA_TYPE is not used\n"
     "F.ase:5: *CAMERA_SETTINGS: '*CAMERA_FOV' where its opening brace should be; the block is "
     "not read\n"
     "F.ase:6: *CAMERAOBJECT: its *NODE_TM gives the free camera no view; it keeps the default "
     "one\n"},
    {"lights_brace_and_shadows_missing",
     [] {
         // The first light keeps its position, 1 2 3 turned into (1, 3, 2), although its brace and
         // its shadow value are wrong. In the second, the closing brace is taken as the shadow
         // value, and the light is still kept, at the origin.
         return AseLights(
             "*LIGHTOBJECT\n *LIGHT_TYPE Omni\n *LIGHT_SHADOWS Soft\n"
             " *NODE_TM { *TM_POS 1 2 3 }\n}\n*LIGHTOBJECT {\n *LIGHT_TYPE Directional\n"
             " *LIGHT_SHADOWS }\n");
     },
     "lights (1.0, 3.0, 2.0) shadows 0 (0.0, 0.0, 0.0) shadows 0",
     "F.ase:2: *LIGHTOBJECT: '*LIGHT_TYPE' where its opening brace should be; its entries are "
     "read all the same\n"
     "F.ase:3: *LIGHT_SHADOWS: 'Soft' is neither Mapped nor Off; the value is dropped\n"
     "F.ase:8: *LIGHT_SHADOWS: '}' is neither Mapped nor Off; the value is dropped\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenAse, testing::ValuesIn(kAseCases), broken_file::CaseName);

TEST(ReaderWarnings, XFileTellsUnknownBlocksShortListsAndACutEnd) {
    const std::string file = kX + "malformed.x";
    C_RENDER_CONTEXT context;
    C_WARNING_LIST list;
    std::unique_ptr<C_GRO3D> root;
    {
        // The list receives warnings only while this scope lives; the inner block ends it before
        // the checks, and the model is declared outside to outlast it.
        const C_WARNING_SCOPE scope(&list);
        root = LoadModel(context, file.c_str(), {.geometry = true});
    }
    ASSERT_NE(root, nullptr);
    // Both frames are in the tree even though the file ends inside a Mesh block.
    EXPECT_NE(root->FindByName("Box"), nullptr);
    EXPECT_NE(root->FindByName("Cut"), nullptr);
    EXPECT_EQ(list.Text(), file + ":3: unknown block 'Gizmo' ignored\n" + file +
                               ":15: Mesh: '}' read as a number: a count is larger than what "
                               "follows\n" +
                               file + ":20: the file ends inside a Mesh block\n");
}

TEST(ReaderWarnings, AseLightsTellDroppedValuesAndTheTypeThatEndsTheReading) {
    const std::string file = VORN_FIXTURES_DIR "/engine/ase/malformed_lights.ase";
    C_WARNING_LIST list;
    C_RENDER_CONTEXT context;
    C_LIGHT_GROUP lights(context);
    {
        const C_WARNING_SCOPE scope(&list);
        EXPECT_EQ(lights.LoadFromFile(file.c_str()), 1);
    }
    EXPECT_EQ(list.Text(),
              file + ":6: *TM_POS: 'oops' is no number; the value is dropped\n" + file +
                  ":10: *LIGHT_INTENS: 'high' is no number; the value is dropped\n" + file +
                  ":15: *LIGHT_TYPE: type 'Target' ends the reading; the light is dropped\n");
}

TEST(ReaderWarnings, MorphFileTellsUnknownWordsAndTheKeyThatStopsIt) {
    const std::string file = kX + "malformed.vmh";
    C_RENDER_CONTEXT context;
    C_WARNING_LIST list;
    std::unique_ptr<C_MORPH> morph;
    {
        const C_WARNING_SCOPE scope(&list);
        morph = ReadMorphFile(context, file.c_str());
    }
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->Keys().size(), 1u);
    EXPECT_EQ(list.Text(), file + ":6: unknown word Loop skipped\n" + file +
                               ":7: MorphKey: target 7 is not among the 2 read; the reading "
                               "stops\n");
}

TEST(ReaderWarnings, ResourceScriptTellsCommandsThatCouldNotDoTheirWork) {
    const std::string folder = VORN_FIXTURES_DIR "/engine/resources/";
    const std::string script =
        "REM names that resolve to nothing\n"
        "GRNEW A\n"
        "GRHIDE B\n"
        "FLY A\n"
        "GRROTATE A X45\n"
        "GRCHILDNAMEDFROMGR A \"Nope\" C\n"
        "GRFROMFILE missing.x GONE\n"
        "MORPHFROMFILE\n";
    C_RENDER_CONTEXT context;
    C_RESOURCE_REGISTRY registry(context);
    // The folder is set before the script runs because the warnings name the script as a file in
    // it, even though its text comes from memory.
    registry.SetLevelFolder(folder);
    C_WARNING_LIST list;
    {
        const C_WARNING_SCOPE scope(&list);
        registry.RunResourceScriptText(script.data(), static_cast<uint32_t>(script.size()));
    }
    // The name is registered although its file cannot be loaded; the warning tells that it
    // resolves to nothing.
    EXPECT_TRUE(registry.HasGR("GONE"));
    const std::string file = folder + "AAE.grL";
    // The word after the unknown command is read as one too, but only a line's first is told.
    EXPECT_EQ(list.Text(),
              file + ":3: GRHIDE: no resource B\n" + file + ":4: unknown command FLY skipped\n" +
                  file + ":5: GRROTATE: unknown angle X45\n" + file +
                  ":6: resource C resolves to nothing: GRCHILDNAMEDFROMGR finds no child Nope "
                  "in A\n" +
                  file +
                  ":7: resource GONE resolves to nothing: GRFROMFILE missing.x cannot be "
                  "loaded\n" +
                  file + ":8: MORPHFROMFILE: the file ends before its arguments\n");
}

}  // namespace
