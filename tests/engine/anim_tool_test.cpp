// vorntool model, sample and morph, run in-process on the fixtures: the JSON they print and
// the failure line and status for a file that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/golden.h"
#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/model_commands.h"
#include "tools/vorntool/tool_command.h"

// The commands are defined with the tool. A const at namespace scope is local to its source file
// by default, so the extern is needed to reach them.
extern const C_TOOL_COMMAND kModelCommand;
extern const C_TOOL_COMMAND kSampleCommand;
extern const C_TOOL_COMMAND kMorphCommand;
extern const C_TOOL_COMMAND kViewCommand;

namespace {

const std::string kDir = VORN_FIXTURES_DIR "/engine/x/";

using C_RUN = C_TOOL_RUN;
constexpr auto& RunTool = RunToolCommand;

TEST(AnimTool, ModelPrintsTheTreeWithBonesMeshesAndTracks) {
    const C_RUN r = RunTool(kModelCommand, {kDir + "character.x", "--anim"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"name\":\"Hips\",\"kind\":\"bone\""), std::string::npos) << r.out;
    // Four faces with three corners each give 12 texture coordinates, while the normals follow the
    // 6 vertices.
    EXPECT_NE(r.out.find("\"vertices\":6,\"faces\":4,\"normals\":6,\"texcoords\":12,"
                         "\"skinned\":true,\"bones\":2"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"last_key\":160"), std::string::npos) << r.out;
    const C_RUN plain = RunTool(kModelCommand, {kDir + "hierarchy.x"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("\"name\":\"<unnamed>\""), std::string::npos);
    EXPECT_EQ(plain.out.find("\"track\":{"), std::string::npos);
    // The texture as resolved beside the file (the path's backslash escaped in JSON).
    EXPECT_NE(plain.out.find("x/tex\\\\blue.png\""), std::string::npos) << plain.out;
}

// Damage inside a model is not a failure: the status stays 0, the JSON goes to stdout and each
// skipped piece gets a line on stderr with its file and line number.
TEST(AnimTool, ModelPrintsWhatTheReaderSkippedOnStderr) {
    const std::string file = kDir + "malformed.x";
    const C_RUN r = RunTool(kModelCommand, {file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, file + ":3: unknown block 'Gizmo' ignored\n" + file +
                         ":15: Mesh: '}' read as a number: a count is larger than what follows\n" +
                         file + ":20: the file ends inside a Mesh block\n");
    // The JSON alone on stdout, one line.
    EXPECT_EQ(r.out.rfind("{\"name\":", 0), 0u) << r.out;
    // The first line break is also the last character, so there is exactly one.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    EXPECT_EQ(RunTool(kModelCommand, {kDir + "hierarchy.x"}).err, "");
}

// Entry I of the printed "matrix" array.
double MatrixEntry(const std::string& json, int i) {
    size_t at = json.find("\"matrix\":[");
    if (at == std::string::npos) {
        // Far from any value the tests expect, so output without a matrix fails their comparison.
        return -1e30;
    }
    // The length of the text just found, which puts the position on the first number.
    at += 10;
    for (int k = 0; k < i; ++k) {
        at = json.find(',', at) + 1;
    }
    return std::atof(json.c_str() + at);
}

TEST(AnimTool, SamplePrintsTheNodeMatrixAtATime) {
    const std::string model = kDir + "character.x";
    // 2000 ms is key 60, which makes z 0.6.
    C_RUN r = RunTool(kSampleCommand, {model, model, "Hips", "2000"});
    ASSERT_EQ(r.status, 0) << r.err;
    // z runs from 0 to 1.6 over 160 keys of 33.333336 ms.
    EXPECT_NEAR(MatrixEntry(r.out, 14), 2000.0 / 33.333336 * 0.01, 1e-4) << r.out;
    EXPECT_NE(r.out.find("\"finished\":false}"), std::string::npos) << r.out;
    // 9000 ms is past the 5333 ms of the track. With --once it holds its last key and reports that
    // it finished.
    r = RunTool(kSampleCommand, {model, model, "Hips", "9000", "--once"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(MatrixEntry(r.out, 14), 1.6, 1e-6) << r.out;
    EXPECT_NE(r.out.find("\"finished\":true}"), std::string::npos) << r.out;
}

// The time is given in seconds here, while the sample command takes milliseconds. The first target
// has no mesh of its own and is printed as null.
TEST(AnimTool, MorphPrintsKeysAndTheBlendAtATime) {
    const C_RUN r = RunTool(kMorphCommand, {kDir + "face.vmh", "--time", "0.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"targets\":[{\"vertices\":null},{\"vertices\":3}]"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"mesh_a\":0,\"mesh_b\":1,\"factor\":0.5"), std::string::npos) << r.out;
}

// Whatever the reason, the outcome has one form: status 1, nothing on stdout and a single line on
// stderr naming the file. The sample command reads two files, so each of them is missing in turn.
TEST(AnimTool, UnreadableFilesFailWithOneLine) {
    struct {
        const C_TOOL_COMMAND* command;
        std::vector<std::string> args;
        const char* says;
    } const cases[] = {
        {&kModelCommand, {kDir + "missing.x"}, "missing.x: cannot be read"},
        {&kSampleCommand,
         {kDir + "missing.x", kDir + "character.x", "Hips", "10"},
         "missing.x: cannot be read"},
        {&kSampleCommand,
         {kDir + "character.x", kDir + "missing.x", "Hips", "10"},
         "missing.x: cannot be read"},
        {&kMorphCommand, {kDir + "missing.vmh"}, "missing.vmh: cannot be read"},
        // Files that are there but are not what the command reads.
        {&kMorphCommand, {kDir + "character.x"}, "character.x: not a morph file"},
        {&kModelCommand, {VORN_FIXTURES_DIR "/io/table_mixed.vcs"}, "table_mixed.vcs: not a model"},
        {&kModelCommand,
         {kDir + "exporters/binary.x"},
         "binary.x: a binary .x file; only the text form is read"},
        {&kModelCommand,
         {kDir + "exporters/compressed.x"},
         "compressed.x: a compressed .x file (tzip); only the text form is read"},
        {&kModelCommand,
         {kDir + "exporters/empty.x"},
         "empty.x: not a text .x file: it does not begin with 'xof '"},
    };
    for (const auto& c : cases) {
        const C_RUN r = RunTool(*c.command, c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// The pictures of vorntool view, compared with tests/golden/.
C_RGBA_IMAGE Draw(const C_MODEL_VIEW& request) {
    C_RGBA_IMAGE image;
    std::string error;
    EXPECT_TRUE(RenderModelView(request, &image.pixels, &error)) << error;
    image.width = request.width;
    image.height = request.height;
    return image;
}

TEST(AnimTool, ViewWritesAPictureOfTheAskedSize) {
    const std::string out = VORN_BINARY_DIR "/anim_tool_view.png";
    // Removes the picture of an earlier run, which would otherwise hide a command that wrote
    // nothing.
    std::remove(out.c_str());
    const C_RUN r =
        RunTool(kViewCommand, {kDir + "character.x", out, "--anim", kDir + "character.x", "--time",
                               "500", "--size", "64x48"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::FILE* f = std::fopen(out.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Enough of a PNG to reach its size: 8 bytes of signature, 4 of length, 4 of chunk type, then
    // width and height at 4 bytes each. Both sizes are below 256, so their last bytes, 19 and 23,
    // hold the whole value.
    unsigned char header[24] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    EXPECT_EQ(header[19], 64);  // IHDR width and height, big-endian
    EXPECT_EQ(header[23], 48);
    EXPECT_EQ(RunTool(kViewCommand, {kDir + "missing.x", out}).status, 1);
    // A size with a zero in it is a wrong argument and gives status 2; a file that cannot be read
    // gives 1.
    EXPECT_EQ(RunTool(kViewCommand, {kDir + "character.x", out, "--size", "0x5"}).status, 2);
}

// Model and animation come from the same file, so the picture depends on skin, bones and keys
// together.
TEST(AnimGolden, SkinnedCharacterMidWalk) {
    C_MODEL_VIEW request;
    request.model = kDir + "character.x";
    request.animation = kDir + "character.x";
    request.timeMs = 2666.0;  // key 80 of 160: the spine turned by 45 degrees
    request.width = 160;
    request.height = 120;
    EXPECT_TRUE(MatchesGolden("anim_skinned_midwalk", Draw(request)));
}

TEST(AnimGolden, MorphHalfWay) {
    C_MODEL_VIEW request;
    request.model = kDir + "base.x";
    request.morph = kDir + "face.vmh";
    // The view takes milliseconds for morphs too, although the morph itself counts in seconds.
    request.timeMs = 500.0;  // factor 0.5: the top corner half-way up, at y = 1.2
    request.width = 160;
    request.height = 120;
    EXPECT_TRUE(MatchesGolden("anim_morph_halfway", Draw(request)));
}

}  // namespace
