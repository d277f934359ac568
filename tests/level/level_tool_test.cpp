// vorntool level, click, check and render over hand-made level folders, run in-process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "io/vz_codec.h"
#include "tests/engine/golden.h"
#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/tool_command.h"

// These tests run the tool's commands through RunTool and compare exit status, stdout and stderr
// with literal text. The expected status is 0 for success, 1 when a level is refused or has
// findings, and 2 for arguments the command does not take. Tests that only read use the fixture
// folders directly, while those that damage a level work on the copy SpoiltRoom makes for each
// test. The render tests go one step further and read the written PNG back to look at its pixels.
// The last render test needs generated demo data and skips itself without it.
extern const C_TOOL_COMMAND kLevelCommand;
extern const C_TOOL_COMMAND kClickCommand;
extern const C_TOOL_COMMAND kCheckCommand;
extern const C_TOOL_COMMAND kRenderCommand;

namespace {

namespace fs = std::filesystem;

using C_RUN = C_TOOL_RUN;
// A reference to the function itself, so a call through it is the same as calling RunToolCommand.
// It binds only while that name has a single overload.
constexpr auto& RunTool = RunToolCommand;

// VORN_FIXTURES_DIR comes from the build. The path is only put together, not checked, so a
// mistyped name first shows as a failing command or copy.
std::string Level(const char* name) {
    return std::string(VORN_FIXTURES_DIR) + "/level/levels/" + name;
}

// A copy of the room fixture that a test may spoil.
class SpoiltRoom : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path and must run one after the other.
        m_folder = fs::path(testing::TempDir()) / ("level_tool_" + std::to_string(getpid()));
        // Leftovers of an aborted run have to go first: without an overwrite option, fs::copy
        // throws on a file that already exists. It also lets a test call SetUp again to get an
        // intact room back.
        fs::remove_all(m_folder);
        fs::copy(Level("room"), m_folder, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    // Replaces the whole file, in binary mode so that line ends and zero bytes reach the disk
    // unchanged. The temporary stream closes at the end of the statement, so the tool sees the
    // complete text. Folders are not created: a name such as Sounds/DOOR.WAV needs its folder
    // beforehand.
    void Write(const char* name, const std::string& text) {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    fs::path m_folder;
};

// Looks for fragments instead of the whole output, so fields may be added to the summary without
// breaking the test.
TEST(LevelCommand, SummarisesTheRoom) {
    const C_RUN run = RunTool(kLevelCommand, {Level("room")});
    ASSERT_EQ(run.status, 0);
    const std::string& out = run.out;
    EXPECT_NE(out.find("\"screen\":{\"width\":130,\"height\":70,\"tile\":256}"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"camera\":true"), std::string::npos);
    EXPECT_NE(out.find("\"lights\":3"), std::string::npos);
    // The nameless zone is expected as an empty string and not dropped from the list.
    EXPECT_NE(out.find("\"zones\":[\"EXIT\",\"\",\"NOT A ZONE\",\"FLOOR\"]"), std::string::npos);
    EXPECT_NE(out.find("{\"name\":\"Door\",\"landmarks\":[\"DOOR\",\"TABLE\"],\"open\":false}"),
              std::string::npos);
    EXPECT_NE(out.find("\"ground\":[\"FLOOR\"]"), std::string::npos);
    EXPECT_NE(out.find("\"name\":\"TABLE\",\"position\":[20,6,10]"), std::string::npos);
    EXPECT_NE(out.find("\"resources\":[\"MARK\",\"MARKER\"],\"animations\":[],\"morphs\":[]"),
              std::string::npos);
    EXPECT_NE(out.find("\"sounds\":[\"DOOR_CREAK\",\"STEPS\"]"), std::string::npos);
    // The click map has the size of the game's 1024 x 768 screen, not of the 130 x 70 picture
    // above.
    EXPECT_NE(out.find("\"clickMap\":[1024,768]"), std::string::npos);
    EXPECT_NE(out.find("\"language\":\"ee\",\"texts\":[\"ROOM_TITLE\",\"ROOM_EXIT\"]"),
              std::string::npos);
}

// Separates the two failures: a well-formed call whose path is a file and not a folder gives 1,
// while a missing argument or a coordinate that is no number gives 2.
TEST(LevelCommand, RefusesWhatIsNotAFolder) {
    EXPECT_EQ(RunTool(kLevelCommand, {Level("room") + "/Level.x"}).status, 1);
    EXPECT_EQ(RunTool(kLevelCommand, {}).status, 2);
    EXPECT_EQ(RunTool(kClickCommand, {Level("room"), "x", "1"}).status, 2);
}

TEST(ClickCommand, ZoneAndGround) {
    struct C_CASE {
        const char* x;
        const char* y;
        const char* zone;  // expected start of the output
        bool ground;
    };
    // The third point lies right of the 1024 pixel wide screen. Its answer is null for both parts,
    // yet the status stays 0: a click that hits nothing is an answer, not an error.
    const C_CASE cases[] = {
        {"50", "100", "{\"zone\":\"EXIT\",\"ground\":[", true},
        {"900", "500", "{\"zone\":\"FLOOR\",\"ground\":[", true},
        {"2000", "500", "{\"zone\":null,\"ground\":null}", false},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.x);
        const C_RUN run = RunTool(kClickCommand, {Level("room"), c.x, c.y});
        ASSERT_EQ(run.status, 0);
        // rfind with position 0 can only match at the very start, so this tests for a prefix. What
        // follows the opening of the ground list is left unchecked.
        EXPECT_EQ(run.out.rfind(c.zone, 0), 0u) << run.out;
    }
}

TEST(CheckCommand, CleanRoomPasses) {
    const C_RUN run = RunTool(kCheckCommand, {Level("room")});
    EXPECT_EQ(run.status, 0) << run.out;
    // A level without findings prints nothing at all, not even a closing line, so scripts can rely
    // on empty output.
    EXPECT_EQ(run.out, "");
}

TEST(CheckCommand, ReportsMissingFiles) {
    const C_RUN run = RunTool(kCheckCommand, {Level("zlevel_only")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("missing: Screen.bmp\n"), std::string::npos) << run.out;
    // Either file would do, so the two names share one finding instead of giving one each.
    EXPECT_NE(run.out.find("missing: Grounds.vni or gLevel.x\n"), std::string::npos);
    EXPECT_EQ(run.out.find("missing: Level.x"), std::string::npos);  // zLevel.x stands for it
}

TEST_F(SpoiltRoom, ReportsEveryBrokenName) {
    Write("recalage.vni", "[Recalage]\nTABLE = MARKER\nNOWHERE = MARKER\nDOOR = NOTHING\n");
    Write("passages.vni", "NAME Gap LANDMARK1 DOOR LANDMARK2 ATTIC BEGINNING open\n");
    Write("Grounds.vni", "FLOOR\nCEILING\n");
    Write("AAE.grL",
          "GRFROMFILE marker.x MARK\nGRCHILDNAMEDFROMGR MARK Marker MARKER\n"
          "GRFROMFILE gone.x GONE\n"
          "ANIMATIONFROMFILE gone.x NOANIM\nMORPHFROMFILE gone.vmh NOMORPH\n");
    // The rectangle starts inside the 1024 x 768 screen, at 1000, 700, and runs past its edge;
    // that already counts as outside. The caption is written in small letters and reported as OFF.
    Write("zones&p.gtm", "GTM t 3\nRECTANGLE 1000 700 1100 800 0 0 0\nCAPTION = off\n");
    // A landmark without roads cannot be reached.
    std::ofstream(m_folder / "Roads.VRD", std::ios::app)
        << "\nLANDMARK\nPOSITION 5 0 5\nUNIQUEID 9\nPROPERTIES \"ISLAND\"\n";
    const C_RUN run = RunTool(kCheckCommand, {m_folder.string()});
    EXPECT_EQ(run.status, 1);
    // What the loader tells comes with the line it read it from.
    for (const char* line : {
             "recalage.vni:3: no landmark NOWHERE\n",
             "recalage.vni:4: no resource NOTHING\n",
             "passages.vni: Gap: no landmark ATTIC\n",
             "Grounds.vni:2: no scene part CEILING\n",
             "AAE.grL:3: resource GONE resolves to nothing: GRFROMFILE gone.x cannot be loaded\n",
             "AAE.grL:4: animation NOANIM resolves to nothing: ANIMATIONFROMFILE gone.x cannot be "
             "loaded\n",
             "AAE.grL:5: morph NOMORPH resolves to nothing: MORPHFROMFILE gone.vmh cannot be "
             "loaded\n",
             "zones&p.gtm: zone 0 OFF lies outside the screen\n",
             "Roads.VRD: landmark 9 ISLAND cannot be reached from the first one\n",
         }) {
        // Each finding is searched for by itself, so their order is left open here.
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in:\n" << run.out;
    }
    // The valid names written beside the broken ones must not turn up in a finding. The search is
    // case-sensitive, so the file name marker.x would not trip it.
    EXPECT_EQ(run.out.find("MARKER"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("FLOOR"), std::string::npos) << run.out;
}

// A level's morph of a character's face names the face targets of the character's own folder,
// which the check finds as the game does.
TEST(CheckCommand, FindsACharactersFaceForALevelsMorph) {
    // The level lies two folders below Data and the character's folder under Data/Base, the layout
    // in which the check has to find the face.
    const fs::path data =
        fs::path(testing::TempDir()) / ("face_" + std::to_string(getpid())) / "Data";
    const fs::path folder = data / "Levels" / "Level09";
    fs::remove_all(data.parent_path());
    fs::create_directories(data / "Base" / "Zimpet");
    // Only the parent is made here: fs::copy creates the last folder itself, but not the ones
    // above it.
    fs::create_directories(folder.parent_path());
    fs::copy(Level("room"), folder, fs::copy_options::recursive);
    fs::copy_file(folder / "Level.x", data / "Base" / "Zimpet" / "M_Open.x");
    // The second morph object names M_Open.x, which this test puts into Base/Zimpet and not into
    // the level. The run can only stay silent if the check looks there as well.
    std::ofstream(folder / "AAE" / "ZimpetFace.vmh")
        << "MorphO3DNumber 2\nMorphO3D 0 \"ZimpetTete\"\nMorphO3D 1 \"M_Open.x\"\n"
           "MorphKeyNumber 2\nMorphKey 0 0\nMorphKey 10 1\nMorphEnd 10\n";
    // Appended, so that the room's own resources stay defined and only the morph is new.
    std::ofstream(folder / "AAE.grL", std::ios::app) << "MORPHFROMFILE ZimpetFace.vmh FACE\n";
    const C_RUN run = RunTool(kCheckCommand, {folder.string()});
    fs::remove_all(data.parent_path());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST_F(SpoiltRoom, ReportsWhatTheReadersSkipped) {
    // A resource model with an unknown block, a passage file with a stray word, a sound entry
    // without its name: each reader tells it while the level loads.
    Write("AAE/marker.x", "xof 0303txt 0032\nFrame Marker {\n Gizmo {\n 1;\n }\n}\n");
    Write("passages.vni", "NAME Door LANDMARK1 DOOR LANDMARK2 TABLE\nBEGINNING blocked\nWIDE 3\n");
    Write("Sounds.arL", "ARFROMFILE(\"door.wav\", DOOR_CREAK);\nARFROMFILE(\"steps.wav\");\n");
    const C_RUN run = RunTool(kCheckCommand, {m_folder.string()});
    EXPECT_EQ(run.status, 1);
    // Comparing the whole output also fixes the order of the files, and shows that a path is
    // printed with a backslash although the file was written with a slash.
    EXPECT_EQ(run.out,
              "AAE\\marker.x:3: unknown block 'Gizmo' ignored\n"
              "passages.vni:3: unknown word WIDE skipped\n"
              "passages.vni:3: unknown word 3 skipped\n"
              "Sounds.arL:2: ARFROMFILE without a file and a name: skipped\n");
    // The intact room stays clean in the same run of the tool.
    EXPECT_EQ(RunTool(kCheckCommand, {Level("room")}).out, "");
}

// The bytes of a 24-bit bitmap of WIDTH x HEIGHT white pixels.
std::vector<uint8_t> WhiteBitmap(uint32_t width, uint32_t height) {
    // Bitmap rows are padded to a multiple of four bytes. A width of 64 gives 192, which needs
    // none; a width of 130 would give 390, rounded up to 392.
    const uint32_t row = (width * 3 + 3) & ~3u;
    // The 54 bytes are the 14 of the file header and the 40 of the info header. For 64 x 48 the
    // size is 54 + 192 * 48 = 9270.
    const uint32_t size = 54 + row * height;
    std::vector<uint8_t> bmp(size, 0xFF);
    // Writes the low byte first, as the format demands on any host: 9270 is 0x2436 and becomes 36
    // 24 00 00.
    auto put = [&bmp](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    // The buffer was filled with 0xFF for the white pixels, so the header has to be cleared before
    // its fields are set. Fields not set below, such as the compression, must read as 0.
    std::fill(bmp.begin(), bmp.begin() + 54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, row * height, 4);
    return bmp;
}

TEST_F(SpoiltRoom, ReportsABadClickMap) {
    std::vector<uint8_t> packed;
    const std::vector<uint8_t> small = WhiteBitmap(64, 48);
    ASSERT_TRUE(Compress(small.data(), static_cast<uint32_t>(small.size()), &packed));
    // Built from iterators because the packed bytes may contain zeros, at which a C string would
    // end.
    Write("Click.vz", std::string(packed.begin(), packed.end()));
    EXPECT_EQ(RunTool(kCheckCommand, {m_folder.string()}).out,
              "Click.vz: 64 x 48, the screen is 1024 x 768\n");
    // A packed file that is no bitmap.
    fs::copy_file(fs::path(Level("room")) / "Cam.vz", m_folder / "Click.vz",
                  fs::copy_options::overwrite_existing);
    // Cam.vz unpacks, so it gets past the first step and fails only as a bitmap. Overwriting must
    // be asked for above, since Click.vz already exists.
    EXPECT_EQ(RunTool(kCheckCommand, {m_folder.string()}).out,
              "Click.vz: its bitmap cannot be read; expected a 24-bit bitmap in the .vz form\n");
}

// The media a scenario plays and shows: a sound the list lacks, a sound whose file is missing
// and a video the folder lacks each give a finding, which goes once the file is there; a video
// file the player cannot open gives one of its own.
TEST_F(SpoiltRoom, ReportsTheMediaTheScenarioNamesAndTheLevelLacks) {
    Write("rscenar.vra",
          "ACTION\n{\n    SetAction(FLOOR, ACTOR_ANYONE)\n    SetSound(\"DOOR_CREAK\")\n"
          "    LaunchVideo(\"intro.wmv\")\n}\n"
          "ACTION\n{\n    SetAction(EXIT, ACTOR_ANYONE)\n    SetSound(\"BELL\")\n}\n");
    // Expected in all three cases, as none of them adds BELL to the sound list.
    const std::string noBell = "rscenar.vra:10: SetSound: no sound BELL\n";
    // The cases build on each other, since a file written for one stays for the next: the third no
    // longer reports the sound because the second supplied it. The names differ in case from those
    // in the findings, so the lookup has to ignore case.
    const struct {
        const char* present;  // files written before the run
        std::string findings;
    } cases[] = {
        {"", noBell + "rscenar.vra:1: action FLOOR: sound DOOR_CREAK has no file Sounds\\door.wav\n"
                      "rscenar.vra:1: action FLOOR: no video file Videos\\intro.wmv\n"},
        {"Sounds/DOOR.WAV",
         noBell + "rscenar.vra:1: action FLOOR: no video file Videos\\intro.wmv\n"},
        {"Videos/Intro.wmv",
         noBell + "rscenar.vra:1: action FLOOR: video Videos\\intro.wmv cannot be played: not a "
                  "Windows Media file\n"},
    };
    // Write cannot create folders, and creating one that exists already is no error.
    fs::create_directories(m_folder / "Sounds");
    fs::create_directories(m_folder / "Videos");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present);
        // The first case adds no file and so sees both missing. The bytes written later are
        // neither sound nor video, yet only the video gets a finding for its content.
        if (c.present[0] != '\0') {
            Write(c.present, "any bytes");
        }
        const C_RUN run = RunTool(kCheckCommand, {m_folder.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.findings);
    }
}

// Files emptied, cut or of another kind: each gives its one finding, and what the level then
// lacks is told once.
TEST_F(SpoiltRoom, ReportsFilesCutEmptiedOrOfAnotherKind) {
    struct C_CASE {
        const char* file;
        // A std::string and not a C string, because one case consists of twelve zero bytes.
        std::string text;
        std::string findings;
    };
    const C_CASE cases[] = {
        {"zones&p.gtm", "", "zones&p.gtm: empty file; expected a drawing file\n"},
        {"zones&p.gtm", "GTM t 3\n", "zones&p.gtm: a drawing with no zones\n"},
        {"zones&p.gtm", "GTM t 3\nRECTANGLE 0 0 10",
         "zones&p.gtm: a drawing with no zones\n"
         "zones&p.gtm:2: RECTANGLE without all its values: reading stops here\n"},
        {"Cam.vz", "", "Cam.vz: empty file; expected a .vz file\n"},
        {"Cam.vz", std::string(12, '\0'),
         "Cam.vz: code stream expands past the stated size: nothing of it is read\n"},
        {"Sounds.arL", "", "Sounds.arL: empty file; expected a sound list\n"},
        {"Sounds.arL", "ARFROMFILE(\"door.wav\"",
         "Sounds.arL:1: ARFROMFILE without a file and a name where the file ends: skipped\n"},
        {"passages.vni", "NAME Gap LANDMARK1 DOOR",
         "passages.vni:1: the file ends inside passage Gap, before its LANDMARK2\n"},
        {"recalage.vni", "[RECALAGE]\nTABLE", "recalage.vni:2: the file ends after TABLE\n"},
        {"Grounds.vni", "// no part of the scene\nNOTHING\n",
         "Grounds.vni: a scene with no nodes the ground list names: the ground is empty\n"
         "Grounds.vni:2: no scene part NOTHING\n"},
        {"Screen.bmp", "xx", "Screen.bmp: not a BMP picture: it does not begin with \"BM\"\n"},
    };
    for (const C_CASE& c : cases) {
        // Brings the intact room back for each case; otherwise the damage of earlier cases would
        // add its findings to the exact comparison below.
        SetUp();
        Write(c.file, c.text);
        const C_RUN run = RunTool(kCheckCommand, {m_folder.string()});
        EXPECT_EQ(run.status, 1) << c.findings;
        EXPECT_EQ(run.out, c.findings);
    }
}

// The other commands print what the readers told on stderr and keep their output; --strict
// makes a warning fail the run, and a file refused whole fails it anyway.
TEST_F(SpoiltRoom, LevelPrintsTheWarningsOnStderr) {
    const C_RUN intact = RunTool(kLevelCommand, {m_folder.string()});
    EXPECT_EQ(intact.err, "");
    // The first entry does without brackets and comma and is still accepted. Only the second,
    // which lacks its name, is skipped with a warning.
    Write("Sounds.arL", "ARFROMFILE door.wav DOOR_CREAK\nARFROMFILE steps.wav\n");
    const C_RUN warned = RunTool(kLevelCommand, {m_folder.string()});
    EXPECT_EQ(warned.status, 0);
    // This command puts the full path before the line number, where check names the file relative
    // to the level.
    EXPECT_EQ(warned.err, (m_folder / "Sounds.arL").string() +
                              ":2: ARFROMFILE without a file and a name: skipped\n");
    // Only the beginning is compared, because the skipped entry is missing from the sound list
    // further on.
    EXPECT_EQ(warned.out.substr(0, 40), intact.out.substr(0, 40));
    const C_RUN strict = RunTool(kLevelCommand, {m_folder.string(), "--strict"});
    EXPECT_EQ(strict.status, 1);
    // The option changes the exit status alone; the summary is the same as without it.
    EXPECT_EQ(strict.out, warned.out);
    Write("zones&p.gtm", "");
    // No --strict here: the emptied zone file is enough to fail the run.
    EXPECT_EQ(RunTool(kLevelCommand, {m_folder.string()}).status, 1);
}

TEST_F(SpoiltRoom, RenderDrawsThePictureAndTheOverlays) {
    const std::string plain = (m_folder / "plain.png").string();
    const std::string marked = (m_folder / "marked.png").string();
    ASSERT_EQ(RunTool(kRenderCommand, {m_folder.string(), plain}).status, 0);
    ASSERT_EQ(
        RunTool(kRenderCommand, {m_folder.string(), marked, "--overlay", "zones,roads,clickmap"})
            .status,
        0);
    const std::unique_ptr<C_PICTURE> a = PictureFromFile(plain.c_str());
    const std::unique_ptr<C_PICTURE> b = PictureFromFile(marked.c_str());
    // Both pictures are dereferenced below, so a PNG that cannot be read has to end the test here.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Width(), 1024u);
    EXPECT_EQ(a->Height(), 768u);
    // The screen picture's pixel (10, 20) was written as red 120, green 80, blue 50.
    EXPECT_EQ(a->GetArgb(10, 20) & 0xFFFFFF, 0x785032u);
    // Outside the 130 x 70 picture the frame is the clear colour.
    EXPECT_EQ(a->GetArgb(600, 600) & 0xFFFFFF, 0u);
    // The click map tints the right half red; the zone EXIT's outline is yellow.
    EXPECT_GT((b->GetArgb(900, 600) >> 16) & 0xFF, 100u);
    // The outline is compared exactly because it covers what lies beneath, while for the tint a
    // lower bound on red is enough.
    EXPECT_EQ(b->GetArgb(10, 150) & 0xFFFFFF, 0xFFE040u);
    // An unknown overlay name counts as a wrong argument, hence 2 and not 1.
    EXPECT_EQ(RunTool(kRenderCommand, {m_folder.string(), marked, "--overlay", "walls"}).status, 2);
}
// The generated demo level 1 as vorntool render draws it, compared at half size (2 x 2
// averages) so that the golden stays small and single edge pixels do not count.
TEST(LevelRenderGolden, GeneratedLevelOne) {
    const fs::path level = fs::path(VORN_BINARY_DIR) / "dist/Data/Levels/Level01";
    // The data comes from a separate build step, so its absence skips the test instead of failing
    // it.
    if (!fs::is_directory(level)) {
        GTEST_SKIP() << "the demo data has not been generated into " << level;
    }
    const fs::path out =
        fs::path(testing::TempDir()) / ("m_level01" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(RunTool(kRenderCommand, {level.string(), out.string()}).status, 0);
    const std::unique_ptr<C_PICTURE> frame = PictureFromFile(out.string().c_str());
    // The picture is decoded by now. Removing the file before the assertion leaves nothing behind
    // when that fails.
    fs::remove(out);
    ASSERT_NE(frame, nullptr);
    C_RGBA_IMAGE half;
    // The division drops an odd last column or row, so 2 * x + 1 and 2 * y + 1 below stay within
    // the frame.
    half.width = frame->Width() / 2;
    half.height = frame->Height() / 2;
    half.pixels.resize(size_t{half.width} * half.height * 4);
    for (uint32_t y = 0; y < half.height; ++y) {
        for (uint32_t x = 0; x < half.width; ++x) {
            uint32_t sum[3] = {};
            for (uint32_t j = 0; j < 2; ++j) {
                for (uint32_t i = 0; i < 2; ++i) {
                    const uint32_t argb = frame->GetArgb(2 * x + i, 2 * y + j);
                    sum[0] += (argb >> 16) & 0xFF;
                    sum[1] += (argb >> 8) & 0xFF;
                    sum[2] += argb & 0xFF;
                }
            }
            uint8_t* p = &half.pixels[(size_t{y} * half.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Adding 2 rounds to the nearest value instead of down: a sum of 10 gives 3, not
                // 2. The largest sum, 4 * 255 = 1020, gives 255 and still fits the byte.
                p[c] = static_cast<uint8_t>((sum[c] + 2) / 4);
            }
            // Alpha is fixed, so the frame's own alpha takes no part in the comparison.
            p[3] = 255;
        }
    }
    EXPECT_TRUE(MatchesGolden("level01_render", half));
}

}  // namespace

namespace {

// The theme folders of the data tree the level lies in are linted with it.
TEST(CheckCommand, ReportsTheThemeFoldersBesideTheLevel) {
    const fs::path tree =
        fs::path(testing::TempDir()) / ("check_themes_" + std::to_string(getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree / "Data" / "Levels");
    fs::copy(Level("room"), tree / "Data" / "Levels" / "Room", fs::copy_options::recursive);
    const fs::path theme = tree / "Data" / "Base" / "Themes" / "Broken";
    fs::create_directories(theme);
    std::ofstream(theme / "TRANSP.VNI", std::ios::binary) << "255 0";
    // Only the level's path is passed; the check has to find Base/Themes from there by itself.
    const C_RUN run = RunTool(kCheckCommand, {(tree / "Data" / "Levels" / "Room").string()});
    EXPECT_EQ(run.status, 1);
    // Findings about a theme carry its full path, since the folder lies outside the level.
    const std::string folder = (tree / "Data" / "Base" / "Themes" / "Broken").string() + "/";
    EXPECT_NE(run.out.find(folder + "TRANSP.VNI: malformed value"), std::string::npos) << run.out;
    // The theme folder holds nothing but TRANSP.VNI, so its pictures are reported missing as well.
    EXPECT_NE(run.out.find(folder + "TopLeft.tga: missing picture"), std::string::npos);
    fs::remove_all(tree);
}

}  // namespace
