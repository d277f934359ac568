/*
 * Runs the built vorntool as a child process and judges it by its exit status, its two output
 * streams and the files it leaves. VorntoolTest gives a test its own work folder, whose files feed
 * the tool and receive its output; Run starts the tool there and returns a C_RUN. VorntoolPlayTest
 * adds a private registry file, which reaches the game through the environment the child inherits.
 * The tests lean on one code of statuses: 0 for success, 1 for input that is refused or has
 * findings, 2 for a malformed command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. Run hands it to the child, so a variable set with
// setenv, such as VORN_REGISTRY, is seen by the tool.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The result of one run. A status of -1 means the process could not be started, and 128 that it
// did not exit by itself, for instance because a signal ended it.
struct C_RUN {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps CR LF and zero bytes as they are. A file that cannot be opened reads as an
// empty string, so a test that must tell the two apart also asks fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the next Run starts.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class VorntoolTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name together keep tests that run at the same time in
        // separate processes out of each other's folder.
        m_folder = fs::temp_directory_path() /
                   ("vorntool_" + std::to_string(getpid()) + "_" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path Path(const char* name) const { return m_folder / name; }

    // Runs vorntool with ARGS; stdout and stderr go through files so that nothing can block.
    C_RUN Run(std::vector<std::string> args) const {
        // ARGS is a copy because the program's own path must go in front as argv[0]. This has to
        // happen before the pointers below are taken, since inserting moves the strings.
        args.insert(args.begin(), VORNTOOL_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // The argument array of a new process ends with a null pointer.
        argv.push_back(nullptr);
        const fs::path out = m_folder / ".stdout", err = m_folder / ".stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 are the child's stdout and stderr. They are opened in the child
        // alone, so the test program's own output stays where it was.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        C_RUN run;
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno, and 0 means the child was
        // started. On failure there is nothing to wait for and the status stays -1.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // A signal may interrupt the wait before the child has ended; without the retry its
            // output would be read too early and the child left unreaped.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // The tests expect 0, 1 or 2, so 128 makes a crash of the tool fail a test that
            // expects a refusal.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Read only now that the child has ended and its output is complete. Both files are then
        // removed so that Listing shows just what the test and the tool made.
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Files of the work folder, apart from the captured output.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order, and the callers compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

TEST_F(VorntoolTest, HelpForTheToolAndEachCommand) {
    const C_RUN tool = Run({"--help"});
    EXPECT_EQ(tool.status, 0);
    for (const char* command : {"vz", "games", "text-table", "word-list"}) {
        EXPECT_NE(tool.out.find(command), std::string::npos) << command;
        const C_RUN help = Run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the output begins with the usage line. The same idiom serves for the other
        // prefixes below.
        EXPECT_EQ(help.out.rfind("usage: vorntool " + std::string(command), 0), 0u) << help.out;
    }
    // An unknown command, no command at all and a missing operand are all usage errors, told apart
    // from bad input by status 2.
    EXPECT_EQ(Run({"frobnicate"}).status, 2);
    EXPECT_EQ(Run({}).status, 2);
    EXPECT_EQ(Run({"vz", "pack", "only-one"}).status, 2);
}

TEST_F(VorntoolTest, VzPackAndUnpackRoundTrip) {
    std::string text;
    // The lines repeat after every 37, which gives the packer something to save; the bound of a
    // quarter below would fail for a packer that merely stores its input.
    for (int i = 0; i < 2000; ++i) {
        text += "*3DSMAX_ASCIIEXPORT 200 line " + std::to_string(i % 37) + "\r\n";
    }
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once. These bytes show that the round trip is not limited to text.
    text += std::string("\x00\xff\x80", 3);
    WriteFile(Path("scene.ase"), text);

    ASSERT_EQ(Run({"vz", "pack", Path("scene.ase"), Path("scene.vz")}).status, 0);
    const std::string packed = ReadFile(Path("scene.vz"));
    EXPECT_LT(packed.size(), text.size() / 4);
    ASSERT_EQ(Run({"vz", "unpack", Path("scene.vz"), Path("back.ase")}).status, 0);
    EXPECT_EQ(ReadFile(Path("back.ase")), text);

    // An empty file packs to a header alone and comes back empty.
    WriteFile(Path("empty"), "");
    ASSERT_EQ(Run({"vz", "pack", Path("empty"), Path("empty.vz")}).status, 0);
    ASSERT_EQ(Run({"vz", "unpack", Path("empty.vz"), Path("empty.out")}).status, 0);
    EXPECT_EQ(ReadFile(Path("empty.out")), "");
}

// The eight bytes in front of a packed stream: four zeros, then the unpacked size with its low
// byte first. Header(5) ends in 05 00 00 00, and Header(0x10000001) in 01 00 00 10.
std::string Header(uint32_t size) {
    std::string header(8, '\0');
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    return header;
}

TEST_F(VorntoolTest, VzUnpackRefusesMalformedFilesAndKeepsTheOutput) {
    struct C_CASE {
        const char* name;
        std::string bytes;
    };
    // Strings with a zero byte inside carry their length, or they would be cut there. The size
    // 0x10000001 is one byte more than 256 MiB, and the last case has five bytes where the header
    // alone takes eight.
    const C_CASE cases[] = {
        {"first code not a literal", Header(2) + std::string("\x00\x80", 2)},
        {"entry beyond the next", Header(3) + std::string("\xE1\x00\x81", 3)},
        {"two-byte code cut off", Header(3) + std::string("\xE1\x00", 2)},
        {"stream ends early", Header(5) + "\xE1"},
        {"size above 256 MiB", Header(0x10000001u) + "\xE1"},
        {"shorter than its header", std::string("\0\0\0\0\1", 5)},
    };
    for (const C_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("bad.vz"), c.bytes);
        // The output exists beforehand, so a tool that opened or emptied it before finding the
        // fault would be caught by the comparison below.
        WriteFile(Path("out"), "previous contents");
        const C_RUN run = Run({"vz", "unpack", Path("bad.vz"), Path("out")});
        EXPECT_EQ(run.status, 1);
        // One newline in stderr means exactly one line of message, which must also name the input
        // file.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(Path("bad.vz").string()), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(Path("out")), "previous contents");
        // The whole folder is compared, so a half-written temporary file left behind by the
        // refused run would show up here.
        EXPECT_EQ(Listing(), (std::vector<std::string>{"bad.vz", "out"}));
    }
    // A missing input is refused the same way, and no output appears.
    const C_RUN missing = Run({"vz", "unpack", Path("none.vz"), Path("new")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(Path("new")));
}

// A file that is not a picture of its kind is refused in the reader's one line, with no second
// line of the tool's; a picture that ends inside its rows is told and then refused.
TEST_F(VorntoolTest, PictureInfoRefusesAFileNotOfItsKindInOneLine) {
    WriteFile(Path("Screen.bmp"), "not a bitmap");
    const C_RUN refused = Run({"picture-info", Path("Screen.bmp")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              Path("Screen.bmp").string() + ": not a BMP picture: it does not begin with \"BM\"\n");
    // 54 bytes are the 14 of the file header and the 40 of the information header, with no pixels
    // after them. A row of two 24-bit pixels takes 6 bytes, padded to 8, so two rows need the 16
    // bytes that the message names.
    std::string cut = "BM" + std::string(52, '\0');
    cut[10] = 54;           // the pixels' offset
    cut[14] = 40;           // the information header's size
    cut[18] = cut[22] = 2;  // 2 x 2
    cut[26] = 1;
    cut[28] = 24;
    WriteFile(Path("Cut.bmp"), cut);
    const C_RUN told = Run({"picture-info", Path("Cut.bmp")});
    EXPECT_EQ(told.status, 1);
    // Two lines are right here: the reader tells where the picture breaks off, and the tool then
    // adds its refusal.
    EXPECT_EQ(told.err, Path("Cut.bmp").string() +
                            ": offset 54: the file ends inside the pixel rows: 16 bytes of rows, 0 "
                            "in the file\nvorntool: " +
                            Path("Cut.bmp").string() + ": not a picture the engine reads\n");
}

TEST_F(VorntoolTest, GamesAsJson) {
    // LIST sets the order of the games, not their numbers, and its first entry is the current one:
    // game 2, so a new game starts at its BGN, 4. A key that a section lacks, such as MAIN in [2]
    // or ENDSCREEN in [1], comes out as -1.
    WriteFile(Path("Games.ini"),
              "[GAMES]\r\nLIST=2, 1\r\n[1]\r\nBGN=1\r\nEND=3\r\nMAIN=0\r\n[2]\r\nBGN=4\r\nEND=6\r\n"
              "ENDSCREEN=9\r\n");
    const C_RUN run = Run({"games", Path("Games.ini")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"games\":[{\"number\":2,\"first\":4,\"last\":6,\"endscreen\":9,\"main\":-1},"
              "{\"number\":1,\"first\":1,\"last\":3,\"endscreen\":-1,\"main\":0}],"
              "\"current\":2,\"main_level\":-1,\"new_game_first_level\":4,\"current_level\":4}\n");

    // A list without games is no error. It gives a null current game, a first level of 1 and a
    // current level of 0, while a file that is not there is refused.
    WriteFile(Path("Empty.ini"), "; nothing\n");
    EXPECT_EQ(Run({"games", Path("Empty.ini")}).out,
              "{\"games\":[],\"current\":null,\"main_level\":-1,\"new_game_first_level\":1,"
              "\"current_level\":0}\n");
    EXPECT_EQ(Run({"games", Path("none.ini")}).status, 1);
}

TEST_F(VorntoolTest, LevelCodesAreMadeAndReadBack) {
    for (const char* salt : {"0", "7"}) {
        // The salt may change the code but not what it says: both salts must read back as level 17
        // and counter 13.
        const C_RUN made = Run({"level-code", "make", "17", "13", "--salt", salt});
        ASSERT_EQ(made.status, 0) << made.err;
        // Ten characters of code and the newline, which substr takes off before the code is
        // checked.
        ASSERT_EQ(made.out.size(), 11u) << made.out;
        const C_RUN checked = Run({"level-code", "check", made.out.substr(0, 10)});
        EXPECT_EQ(checked.status, 0);
        EXPECT_EQ(checked.out, "{\"valid\":true,\"game\":0,\"level\":17,\"counter\":13}\n");
    }
    // With no salt given the test presumes nothing about the code itself, only that the tool
    // accepts what it made.
    const C_RUN random = Run({"level-code", "make", "2", "0"});
    ASSERT_EQ(random.status, 0);
    EXPECT_EQ(Run({"level-code", "check", random.out.substr(0, 10)}).status, 0);

    // A code one character short is still answered in full on stdout, with -1 in each field; the
    // status alone marks it as invalid.
    const C_RUN nine = Run({"level-code", "check", random.out.substr(0, 9)});
    EXPECT_EQ(nine.status, 1);
    EXPECT_EQ(nine.out, "{\"valid\":false,\"game\":-1,\"level\":-1,\"counter\":-1}\n");
    // Places a code cannot hold are refused in one line; a malformed command is a usage error.
    struct C_CASE {
        std::vector<std::string> args;
        int status;
    };
    // Level 17 and counter 13 were accepted above, so 18 and 14 lie just past the limits. They are
    // refused with status 1, whereas a salt of 8, one past the accepted 7, counts as a usage
    // error.
    const C_CASE cases[] = {
        {{"level-code", "make", "18", "0"}, 1},
        {{"level-code", "make", "0", "14"}, 1},
        {{"level-code", "make", "-1", "0"}, 1},
        {{"level-code", "make", "1x", "0"}, 1},
        {{"level-code", "make", "1"}, 2},
        {{"level-code", "make", "1", "2", "--salt", "8"}, 2},
        {{"level-code", "check"}, 2},
        {{"level-code"}, 2},
        {{"level-code", "undo", "X"}, 2},
    };
    for (const C_CASE& c : cases) {
        const C_RUN run = Run(c.args);
        // Names the third argument in a failure. The remainder keeps the index in range for short
        // lists: with one or two arguments it falls back to the first.
        EXPECT_EQ(run.status, c.status) << c.args[2 % c.args.size()];
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(VorntoolTest, TextTableAndWordListAsJson) {
    // Covers a key with and without an equals sign, escaped quotes, a key without a value, a
    // Latin-1 byte and a key given twice. The second ZIMPET replaces the value but keeps the first
    // one's place, and byte E9 becomes C3 A9 in UTF-8.
    WriteFile(Path("ee.vcs"),
              "ZIMPET = \"Zimpet\"\r\nQUIT \"Quitter \\\"vite\\\"\"\r\nONLYKEY\r\n"
              "ACCENT=\"caf\xE9\"\r\nZIMPET=\"again\"\r\n");
    const C_RUN table = Run({"text-table", Path("ee.vcs")});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "{\"ZIMPET\":\"again\",\"QUIT\":\"Quitter \\\"vite\\\"\",\"ONLYKEY\":\"\","
              "\"ACCENT\":\"caf\xC3\xA9\"}\n");

    // Words are split at spaces as well as at line ends, and neither the double space nor the
    // blank line gives an empty word. Byte FF becomes C3 BF.
    WriteFile(Path("Objects.vni"), "Key\r\nLamp  Rope\r\n\r\nMap\xFF\r\n");
    const C_RUN words = Run({"word-list", Path("Objects.vni")});
    EXPECT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(words.out, "[\"Key\",\"Lamp\",\"Rope\",\"Map\xC3\xBF\"]\n");

    EXPECT_EQ(Run({"text-table", Path("none.vcs")}).status, 1);
    EXPECT_EQ(Run({"word-list", Path("none.vni")}).status, 1);
}

}  // namespace

TEST_F(VorntoolTest, AseOfLightsAloneIsQuietAndAseOfNothingIsTold) {
    // An export of lights alone gives a null camera without a word, even under --strict.
    const C_RUN lights =
        Run({"ase", "--strict", std::string(VORN_FIXTURES_DIR) + "/engine/ase/lights.ase"});
    EXPECT_EQ(lights.status, 0) << lights.err;
    EXPECT_EQ(lights.err, "");
    EXPECT_EQ(lights.out.rfind("{\"camera\":null,\"lights\":[{", 0), 0u) << lights.out;
    // What the camera reader skips is still told, with the file's name.
    WriteFile(Path("odd.ase"), "*CAMERAOBJECT {\n*CAMERA_TYPE Free\n*CAMERA_ANIMATION { }\n}\n");
    // The animation block is on the third line of the file, hence the 3 in the message. Without
    // --strict such a message leaves the status at 0.
    const C_RUN odd = Run({"ase", Path("odd.ase").string()});
    EXPECT_EQ(odd.status, 0);
    EXPECT_NE(odd.err.find(Path("odd.ase").string() + ":3: "), std::string::npos) << odd.err;
}

// ---- vorntool play: the game itself, headless on the virtual clock --------------------------

class VorntoolPlayTest : public VorntoolTest {
protected:
    // The base class goes first because Path needs the work folder it makes.
    void SetUp() override {
        VorntoolTest::SetUp();
        // A registry of the test's own, so nothing of the user's settings changes what the game
        // does (or is changed by it).
        setenv("VORN_REGISTRY", Path("registry.ini").c_str(), 1);
    }
    // The variable belongs to the whole test process. Left set, it would point later tests at a
    // file in a folder that is removed here.
    void TearDown() override {
        unsetenv("VORN_REGISTRY");
        VorntoolTest::TearDown();
    }
};

TEST_F(VorntoolPlayTest, UsageErrorsAreRefusedBeforeAnythingRuns) {
    // A valid replay, so that the case using it fails for joining --replay with --monkey and not
    // for the file's contents.
    WriteFile(Path("good.replay"), "100 key Return\n");
    // Level 100 is refused here as a malformed argument, unlike level 7 further down, which is
    // well formed but in no game. A bare --headless is an error too: the headless runs that
    // succeed below all say when to stop or what to replay.
    const std::vector<std::vector<std::string>> cases = {
        {"play", "--dump", "1000"}, {"play", "--dump", "x:out.json"},
        {"play", "--shot", "100:"}, {"play", "--level", "abc"},
        {"play", "--level", "100"}, {"play", "--until"},
        {"play", "--frobnicate"},   {"play", "one", "two"},
        {"play", "--headless"},     {"play", "--replay", Path("good.replay"), "--monkey", "1"},
        {"play", "--frame-times"},  {"play", "--audio-out", Path("sound.wav")},
    };
    for (const auto& args : cases) {
        const C_RUN run = Run(args);
        EXPECT_EQ(run.status, 2) << args.back() << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(VorntoolPlayTest, ABadReplayLineIsToldWithItsFileAndLineAndNothingRuns) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"# a comment\n100 click 10 10\n200 jump 3 4\n", 3},
        {"100 click 10 10\n50 click 10 10\n", 2},
        {"100 click 1024 10\n", 1},
        {"100 key NoSuchKey\n", 1},
        {"100 move 10\n", 1},
    };
    for (const auto& c : cases) {
        WriteFile(Path("bad.replay"), c.text);
        const C_RUN run = Run({"play", "--headless", "--replay", Path("bad.replay"), "--dump",
                               "1000:" + Path("out.json").string()});
        EXPECT_EQ(run.status, 1) << c.text;
        // A second line is allowed beside the one that names the file and line.
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("bad.replay:" + std::to_string(c.line) + ":"), std::string::npos)
            << run.err;
        // The dump was due at 1000, so its absence shows that the game did not get that far.
        EXPECT_FALSE(fs::exists(Path("out.json")));
    }
}

TEST_F(VorntoolPlayTest, AReplayGivesTheSameStateAndPictureOnEveryRun) {
    // The title level's menu by keys alone: its first item, a name and Return start a new game.
    WriteFile(Path("title.replay"),
              "# start a new game\n5000 key Tab\n5000 key Return\n5100 char Z\n5200 key Return\n");
    std::string dumps[2], shots[2], sounds[2];
    // Both runs write to the same three files, so their contents are kept before the next run
    // replaces them. A failed run stops the test at once, or the first run's files could be read
    // again and pass as equal.
    for (int i = 0; i < 2; ++i) {
        const C_RUN run =
            Run({"play", "--headless", "--replay", Path("title.replay"), "--dump",
                 "6000:" + Path("state.json").string(), "--shot",
                 "6000:" + Path("frame.png").string(), "--audio-out", Path("sound.wav").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        dumps[i] = ReadFile(Path("state.json"));
        shots[i] = ReadFile(Path("frame.png"));
        sounds[i] = ReadFile(Path("sound.wav"));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_EQ(sounds[0], sounds[1]);
    // The title's chime and ambience are heard: the mix is not all silence.
    ASSERT_GT(sounds[0].size(), 44u);
    EXPECT_NE(sounds[0].find_first_not_of('\0', 44), std::string::npos);
    EXPECT_NE(dumps[0].find("\"sound\":{\"effectsStarted\":["), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("\"level\":0,"), std::string::npos) << dumps[0];
    // At 6000 the title level is still the current one, and the advance that the menu asked for is
    // pending.
    EXPECT_NE(dumps[0].find("\"pendingLevelAdvance\":1,"), std::string::npos) << dumps[0];
    EXPECT_EQ(shots[0].rfind("\x89PNG", 0), 0u);
}

TEST_F(VorntoolPlayTest, FrameTimesHaveTheHeaderAndOneRowPerFrame) {
    const C_RUN run = Run(
        {"play", "--headless", "--until", "3000", "--frame-times", Path("frames.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream csv(ReadFile(Path("frames.csv")));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, "game_ms,frame_ms,cpu_ms,gpu_wait_ms,draws,state_changes,loading");
    // Game time never runs back (a level load's last frame and the one after it share theirs).
    int64_t lastMs = -1;
    size_t rows = 0;
    size_t loadingRows = 0;
    uint64_t draws = 0;
    while (std::getline(csv, line)) {
        ++rows;
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) {
            fields.push_back(field);
        }
        // This must stop the test, since fields 4 and 6 are read by index below.
        ASSERT_EQ(fields.size(), 7u) << line;
        const int64_t ms = std::stoll(fields[0]);
        EXPECT_GE(ms, lastMs) << line;
        lastMs = ms;
        EXPECT_TRUE(fields[6] == "0" || fields[6] == "1") << line;
        // The comparison counts as 1 or 0, so this adds up the rows marked as loading.
        loadingRows += fields[6] == "1";
        draws += std::stoull(fields[4]);
    }
    EXPECT_GE(lastMs, 3000);
    // At most one frame for every 20 ms of game time with two to spare: 3000 / 20 + 2 = 152 rows.
    EXPECT_LE(rows, 3000u / 20u + 2u);
    // The game starts behind its loading screen and then plays the title level.
    EXPECT_GT(loadingRows, 0u);
    EXPECT_LT(loadingRows, rows);
    EXPECT_GT(draws, 0u);
    // The title level's load is told with its real time.
    EXPECT_NE(run.err.find("level 0 loaded in "), std::string::npos) << run.err;
}

TEST_F(VorntoolPlayTest, ARandomPlayerNeitherCrashesNorBreaksTheGame) {
    const C_RUN run = Run({"play", "--headless", "--monkey", "7", "--until", "30000", "--record",
                           Path("monkey.replay")});
    EXPECT_EQ(run.status, 0) << run.err;
    // What it did is a replay that plays again.
    const std::string recorded = ReadFile(Path("monkey.replay"));
    // An empty recording would replay without error as well, so it must hold at least one press.
    // The replay below covers only the first 2000 of the 30000 ms.
    EXPECT_NE(recorded.find(" down "), std::string::npos) << recorded;
    EXPECT_EQ(
        Run({"play", "--headless", "--replay", Path("monkey.replay"), "--until", "2000"}).status,
        0);
}

// A level that no game of the list plays would load nothing and wait on a black screen.
TEST_F(VorntoolPlayTest, ALevelNoGamePlaysIsRefusedInOneLine) {
    // The second case also asks for a dump, to show that the refusal comes before any output file
    // is made.
    const std::vector<std::vector<std::string>> cases = {
        {"play", "--headless", "--level", "7"},
        {"play", "--headless", "--level", "7", "--dump", "1000:" + Path("state.json").string()},
    };
    for (const auto& args : cases) {
        const C_RUN refused = Run(args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        EXPECT_NE(refused.err.find("level 7"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Games.ini"), std::string::npos) << refused.err;
    }
    EXPECT_FALSE(fs::exists(Path("state.json")));
    // The title level is the list's main level.
    const C_RUN title = Run({"play", "--headless", "--level", "0", "--until", "100"});
    EXPECT_EQ(title.status, 0) << title.err;
}

// Every path of the command line is the starting folder's, although the game runs in its
// program folder: what a run records and writes lands here and is read back from here.
TEST_F(VorntoolPlayTest, PathsAreTakenFromTheFolderItIsRunIn) {
    const fs::path programFolder = fs::path(VORNTOOL_PATH).parent_path();
    const fs::path started = fs::current_path();
    // The child starts in the current folder of the test process, so the bare file names below are
    // meant for the work folder.
    fs::current_path(m_folder);
    const C_RUN recorded =
        Run({"play", "--headless", "--monkey", "3", "--until", "3000", "--record", "paths.replay",
             "--dump", "3000:recorded.json", "--shot", "3000:recorded.png"});
    const C_RUN replayed = Run({"play", "--headless", "--replay", "paths.replay", "--dump",
                                "3000:replayed.json", "--until", "3000"});
    // Restored before anything is checked, because the current folder is shared by all tests of
    // the process and TearDown removes the work folder.
    fs::current_path(started);
    EXPECT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    for (const char* name : {"paths.replay", "recorded.json", "recorded.png", "replayed.json"}) {
        EXPECT_TRUE(fs::exists(Path(name))) << name;
        // A name resolved after the game has moved to its program folder would leave its file
        // there.
        EXPECT_FALSE(fs::exists(programFolder / name)) << name;
    }
    // The recorded session plays again to the same state.
    EXPECT_EQ(ReadFile(Path("recorded.json")), ReadFile(Path("replayed.json")));
}

// The volumes VornSetup writes beside the game change nothing of a replay, which mixes at the
// defaults; a file that --options names is read.
TEST_F(VorntoolPlayTest, AReplayMixesAtTheDefaultVolumesWhateverOptionsIniSays) {
    // A program folder of its own over the demo's data, holding VornSetup's file.
    const fs::path dist = fs::path(VORNTOOL_PATH).parent_path().parent_path();
    // Options.ini is the one entry not linked, so writing it later makes a real file here instead
    // of writing through a link into the demo.
    const fs::path program = Path("tree") / "Program";
    fs::create_directories(program);
    for (const fs::directory_entry& entry : fs::directory_iterator(dist / "Program")) {
        if (entry.path().filename() != "Options.ini") {
            fs::create_symlink(entry.path(), program / entry.path().filename());
        }
    }
    // Keeps the demo's layout, with Data beside Program. Removing the work folder deletes the
    // links and not what they point to.
    fs::create_directory_symlink(dist / "Data", Path("tree") / "Data");
    WriteFile(Path("title.replay"), "500 key Tab\n2500 key Tab\n");
    // The state and the sound of the replay played in FOLDER with EXTRA arguments.
    const auto play = [&](const fs::path& folder, std::vector<std::string> extra) {
        std::vector<std::string> args = {"play",
                                         folder.string(),
                                         "--headless",
                                         "--replay",
                                         Path("title.replay"),
                                         "--dump",
                                         "3000:" + Path("state.json").string(),
                                         "--audio-out",
                                         Path("sound.wav").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const C_RUN run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // State and sound are joined so that one comparison covers both.
        return ReadFile(Path("state.json")) + ReadFile(Path("sound.wav"));
    };
    const std::string without = play(program, {});
    WriteFile(program / "Options.ini", "[Music]\r\nVOLUME=-4000\r\n[Sound]\r\nVOLUME=-2500\r\n");
    // The file now lies in the program folder but is not named on the command line, so state and
    // sound must match the first run byte for byte.
    EXPECT_EQ(play(program, {}), without);
    const std::string named = play(program, {"--options", (program / "Options.ini").string()});
    EXPECT_NE(named, without);
    // -4000 is the music volume of the file just written, and -1500 is a volume the state shows
    // when no options file is named.
    EXPECT_NE(named.find("\"volume\":-4000"), std::string::npos);
    EXPECT_NE(without.find("\"volume\":-1500"), std::string::npos);
    // A file that is not there is refused in one line before anything runs.
    const C_RUN missing =
        Run({"play", "--headless", "--until", "100", "--options", Path("none.ini").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
}

namespace {

TEST_F(VorntoolTest, ThemeOfTheDemoIsCleanAndEachFindingIsOneLine) {
    const fs::path demo =
        fs::path(VORN_BINARY_DIR) / "dist" / "Data" / "Base" / "Themes" / "Ingame";
    const C_RUN clean = Run({"theme", demo.string()});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    EXPECT_NE(clean.out.find("\"tileWidth\":32"), std::string::npos);
    EXPECT_NE(clean.out.find("\"kind\":\"panel\",\"margins\":[16,16,16,16]"), std::string::npos);
    EXPECT_NE(clean.out.find("\"text\":\"Menu\""), std::string::npos);

    const fs::path broken = Path("Themes") / "Ingame";
    // Only the parent is made, because fs::copy creates the last folder itself when it does not
    // exist yet.
    fs::create_directories(broken.parent_path());
    fs::copy(demo, broken);
    // Four faults of different kinds: a picture gone, one that cannot be read, a colour key with
    // two numbers instead of three, and a file the skin does not know.
    fs::remove(broken / "Top.tga");
    WriteFile(broken / "Left.tga", "not a picture");
    WriteFile(broken / "TRANSP.VNI", "255 0");
    WriteFile(broken / "Notes.txt", "x");
    const C_RUN run = Run({"theme", broken.string()});
    EXPECT_EQ(run.status, 1);
    const std::string folder = broken.string() + "/";
    // The whole of stderr is compared, so the order counts too: the colour key first, then the
    // pictures, then the unknown entry.
    EXPECT_EQ(run.err, folder +
                           "TRANSP.VNI: malformed value: expected ALPHA or three numbers (red "
                           "green blue); no colour key\n" +
                           folder + "Top.tga: missing picture\n" + folder +
                           "Left.tga: unreadable picture\n" + folder +
                           "Notes.txt: unknown entry; the skin does not read it\n");
    // The findings also appear in the JSON, which is still printed although the status is 1.
    EXPECT_NE(run.out.find("\"findings\":["), std::string::npos);
    EXPECT_EQ(Run({"theme"}).status, 2);
}

}  // namespace
