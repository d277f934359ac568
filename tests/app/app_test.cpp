// The game's application: start-up values over temporary program folders, the morph target
// rule, the shutdown order, and whole headless runs over a virtual clock and a replay.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/level_chooser.h"
#include "app/morph_path.h"
#include "app/startup.h"
#include "app/vorn_app.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"
#include "game/game_clock.h"
#include "game/process_values.h"
#include "platform/file_io.h"
#include "platform/input_receiver.h"
#include "platform/message_box.h"
#include "platform/path_resolver.h"
#include "platform/time_source.h"
#include "text/interface_texts.h"

namespace {

// A fresh program folder as the working directory, with its own registry store.
class C_PROGRAM_FOLDER {
public:
    // Builds the folder, enters its Program subfolder and points VORN_REGISTRY at a file inside
    // it. The resolved folders are forgotten last, once the directory and the variable have
    // changed, so that nothing found for an earlier test is used here.
    C_PROGRAM_FOLDER() {
        std::string pattern = std::filesystem::temp_directory_path() / "vorn_app_XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and afterwards pattern holds the real path.
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_root = pattern;
        }
        // Must be read before the working directory changes below, because the destructor returns
        // to it.
        m_before = std::filesystem::current_path();
        std::filesystem::create_directories(m_root + "/Program");
        std::filesystem::current_path(m_root + "/Program");
        m_registry = m_root + "/registry.ini";
        setenv("VORN_REGISTRY", m_registry.c_str(), 1);
        platform::ForgetResolvedFolders();
    }
    // Leaves the folder before deleting it, so the process does not stay in a directory that no
    // longer exists. The error_code form of remove_all reports a failed removal without throwing
    // from the destructor.
    ~C_PROGRAM_FOLDER() {
        std::filesystem::current_path(m_before);
        unsetenv("VORN_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        platform::ForgetResolvedFolders();
    }
    // The path is relative to Program. Binary mode keeps each "\r\n" as given, and the temporary
    // stream closes at the end of the statement, so the text is in the file before the tested code
    // reads it.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(m_root + "/Program/" + relative, std::ios::binary) << text;
    }
    // The constructor only chooses this path and creates no file there; a test that wants stored
    // values writes them itself.
    const std::string& Registry() const { return m_registry; }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
    std::string m_registry;
    std::filesystem::path m_before;
};

// Stands in for the message box display while it lives and collects the boxes in order, so a test
// can compare both their text and their number. The previous presenter comes back in the
// destructor, so nested instances must end in reverse order.
class C_COUNTING_PRESENTER : public platform::C_MESSAGE_BOX_PRESENTER {
public:
    C_COUNTING_PRESENTER() { m_before = platform::SetMessageBoxPresenter(this); }
    ~C_COUNTING_PRESENTER() override { platform::SetMessageBoxPresenter(m_before); }
    void Show(std::string_view text, std::string_view caption,
              platform::E_MESSAGE_BOX_KIND) override {
        // Joined as "caption: text"; a box captioned "Warning" is thus compared as "Warning:
        // Unknown version - Switch to version 1".
        shown.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> shown;

private:
    platform::C_MESSAGE_BOX_PRESENTER* m_before = nullptr;
};

// Editions 1, 2 and 5 are accepted, also with a line end, a leading space or trailing text.
// Numbers such as 3 and 0, plain words and a missing file all give edition 1 and one warning box.
TEST(Startup, EditionFromVersionFile) {
    const struct {
        const char* contents;  // null: no file
        int edition;
        bool warned;
    } cases[] = {
        {"1\r\n", 1, false}, {"2", 2, false},  {"5\n", 5, false},  {"3", 1, true},
        {"0", 1, true},      {"abc", 1, true}, {nullptr, 1, true}, {" 5 trailing", 5, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so the null case finds no version.txt left over from the
        // case before.
        C_PROGRAM_FOLDER folder;
        if (c.contents != nullptr) {
            folder.Write("version.txt", c.contents);
        }
        C_COUNTING_PRESENTER boxes;
        EXPECT_EQ(ReadEdition(), c.edition) << (c.contents ? c.contents : "(none)");
        const std::vector<std::string> warning = {"Warning: Unknown version - Switch to version 1"};
        // Comparing the whole list also proves that an accepted edition shows no box and a refused
        // one shows exactly one.
        EXPECT_EQ(boxes.shown, c.warned ? warning : std::vector<std::string>{})
            << (c.contents ? c.contents : "(none)");
    }
}

// Editions 5 and 2 have a fixed language, while edition 1 takes it from the store and falls back
// to the default when nothing is there.
TEST(Startup, LanguageOfEachEdition) {
    {
        C_PROGRAM_FOLDER folder;
        EXPECT_EQ(ReadLanguageCode(5), "ru");
        EXPECT_EQ(ReadLanguageCode(2), "ee");
        // Those editions never touch the registry: not even to create it.
        EXPECT_FALSE(std::filesystem::exists(folder.Registry()));
    }
    {
        C_PROGRAM_FOLDER folder;
        // "sz:" marks a string value and is not part of it: "ffLongerCode" is what gets cut to
        // "ffLonge".
        std::ofstream(folder.Registry()) << "[SOFTWARE\\Talmeck\\Vorn4]\nLang=sz:ffLongerCode\n";
        EXPECT_EQ(ReadLanguageCode(1), "ffLonge");  // at most 7 characters
    }
    {
        // No language stored and no language program beside the tests: the default, said once.
        C_PROGRAM_FOLDER folder;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadLanguageCode(1), kDefaultLanguage);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("VornSetupLang.exe cannot be started"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Only Choice=1 asks for the chooser. Without a display that request ends the start with one error
// line, whereas "0" or no Setup.ini lets the game go on silently.
TEST(Startup, LevelChooserWithoutADisplayEndsAsCancelled) {
    // The tests run on the offscreen video driver, where nobody could ever choose.
    for (const char* choice :
         {static_cast<const char*>("1"), "0", static_cast<const char*>(nullptr)}) {
        C_PROGRAM_FOLDER folder;
        if (choice != nullptr) {
            folder.Write("Setup.ini", std::string("[Config]\r\nChoice=") + choice + "\r\n");
        }
        testing::internal::CaptureStderr();
        const bool goOn = RunLevelChooserWhenAsked();
        const std::string err = testing::internal::GetCapturedStderr();
        const bool asked = choice != nullptr && std::string(choice) == "1";
        EXPECT_EQ(goOn, !asked) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), asked ? 1 : 0) << err;
        // rfind with position 0 is a starts-with test. With the empty prefix it holds for any
        // text, so for the cases that were not asked the line count above is what checks the
        // silence.
        EXPECT_EQ(err.rfind(asked ? "Error: no display" : "", 0), 0u) << err;
    }
}

TEST(Startup, VolumesAndDisplaySettings) {
    {
        C_PROGRAM_FOLDER folder;
        // No Options.ini exists yet, so these are the defaults: -1500 for music and 0 for sound.
        const C_VOLUMES volumes = ReadVolumes();
        EXPECT_EQ(volumes.music, -1500);
        EXPECT_EQ(volumes.sound, 0);
        // The second key is in lower case on purpose: key names match regardless of case.
        folder.Write("Options.ini", "[Music]\r\nVOLUME=-3000\r\n[Sound]\r\nvolume=-200\r\n");
        platform::ForgetResolvedFolders();
        EXPECT_EQ(ReadVolumes().music, -3000);
        EXPECT_EQ(ReadVolumes().sound, -200);
    }
    {
        // Nothing stored and no setup program: a window, said once.
        C_PROGRAM_FOLDER folder;
        testing::internal::CaptureStderr();
        const C_DISPLAY_SETTINGS settings = ReadDisplaySettings();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(settings.fullScreen);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    {
        // What the setup program writes is enough without "D3DF".
        C_PROGRAM_FOLDER folder;
        // Every value is stored as a string, numbers included, and has to come back as a number.
        std::ofstream(folder.Registry()) << "[SOFTWARE\\Talmeck\\Vorn4]\nFULLSCREEN=sz:1\n"
                                            "X=sz:1280\nY=sz:720\nFPS=sz:60\nBPP=sz:32\n";
        testing::internal::CaptureStderr();
        const C_DISPLAY_SETTINGS settings = ReadDisplaySettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(settings.fullScreen);
        EXPECT_EQ(settings.width, 1280);
        EXPECT_EQ(settings.height, 720);
        EXPECT_EQ(settings.refreshRate, 60);
        EXPECT_EQ(settings.bitsPerPixel, 32);
        // A missing "D3DF" leaves the format at 0; it is not worked out from the 32 bits stored as
        // BPP.
        EXPECT_EQ(settings.format, 0u);
    }
}

// Inside a level folder, a name or morph path that mentions a character leads to that character's
// folder under Base; otherwise the target stays beside the morph file. For the first row,
// "..\Data\" is kept from the folder, then "Base\Quimbel\" and the file name are appended.
TEST(MorphTargetPath, CharactersComeFromTheirBaseFolders) {
    const struct {
        const char* name;
        const char* folder;
        const char* morphPath;
        const char* expected;
    } cases[] = {
        {"m_QUIMBEL_head.x", "..\\Data\\Levels\\Level03\\", "..\\Data\\Levels\\Level03\\face.vmo",
         "..\\Data\\Base\\Quimbel\\m_QUIMBEL_head.x"},
        {"M_Zimpet01.x", "..\\Data\\Levels\\Level01\\", "..\\Data\\Levels\\Level01\\a.vmo",
         "..\\Data\\Base\\Zimpet\\M_Zimpet01.x"},
        // The morph file's own path names the character.
        {"Mouth.x", "..\\Data\\Levels\\Level01\\", "..\\Data\\Levels\\Level01\\Zimpet.vmo",
         "..\\Data\\Base\\Zimpet\\Mouth.x"},
        {"Mouth.x", "..\\Data\\Levels\\Level01\\", "..\\Data\\Levels\\Level01\\ravosh_face.vmo",
         "..\\Data\\Base\\Ravosh\\Mouth.x"},
        // Case-sensitive fragments: "IMPET" does not count.
        {"Mouth.x", "..\\Data\\Levels\\Level01\\", "..\\Data\\Levels\\Level01\\ZIMPET.vmo",
         "..\\Data\\Levels\\Level01\\Mouth.x"},
        // Not a level folder, or no data root: the morph folder.
        {"M_Quimbel.x", "..\\Data\\Base\\Quimbel\\", "..\\Data\\Base\\Quimbel\\q.vmo",
         "..\\Data\\Base\\Quimbel\\M_Quimbel.x"},
        {"M_Quimbel.x", "Levels\\", "Levels\\q.vmo", "Levels\\M_Quimbel.x"},
        {"M_Quimbel.x", "..\\DATA\\LEVELS\\", "..\\DATA\\LEVELS\\q.vmo",
         "..\\DATA\\LEVELS\\M_Quimbel.x"},
        // The data root is cut after the character that follows "ata".
        {"M_Ravosh.x", "../Data/Levels/Level02/", "../Data/Levels/Level02/r.vmo",
         "../Data/Base\\Ravosh\\M_Ravosh.x"},
        {"plain.x", "", "plain.vmo", "plain.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveMorphTargetPath(c.name, c.folder, c.morphPath), c.expected)
            << c.name << " in " << c.folder;
    }
}

// ---- whole runs, headless ------------------------------------------------------------------

// A running game for the tests: draws the demo's splash picture, counts its clicks and reads
// a game clock over the virtual time.
class C_TEST_GAME : public C_GAME_STATE, public C_INPUT_RECEIVER {
public:
    // Registers itself as state number 1. The app and the log are borrowed and must outlive the
    // state, since the destructor still uses both.
    C_TEST_GAME(C_VORN_APP& app, std::string* log) : C_GAME_STATE(1), m_app(app), m_log(log) {
        // The same 1024 x 768 space that the replay's click positions use.
        m_overlay.SetScreenProjection(1024, 768);
        *m_log += "made ";
    }
    // Logs whether the view and the camera still exist at this moment, which is how the shutdown
    // test sees the order of destruction. The receiver is removed here as well, so the list keeps
    // no pointer to a state that is deleted without Stop.
    ~C_TEST_GAME() override {
        RemoveInputReceiver(this);
        *m_log += std::string("deleted(view ") + (m_app.MainView() ? "kept" : "gone") +
                  ", camera " + (m_app.MainCamera() ? "kept" : "gone") + ") ";
    }
    void Start() override {
        *m_log += std::string("start(view ") + (m_app.MainView() ? "yes" : "no") + ") ";
        // Taken from the build folder by a full path, because the working directory is the
        // temporary Program folder.
        m_picture = PictureToNode(m_app.RenderContext(),
                                  VORN_BINARY_DIR "/dist/Data/Base/Splash/Quenth.jpg", 256);
        if (m_picture) {
            // The view gets plain pointers to members of this state, so the pair has to leave the
            // view before the picture is freed.
            m_app.MainView()->AddPair(&m_overlay, m_picture.get());
        }
        AddInputReceiver(this);
    }
    // Undoes Start: input first, then the view's pairs, and the picture last, because the view
    // holds a plain pointer to it. RemoveAllPairs empties the whole view, not just this state's
    // pair.
    void Stop() override {
        *m_log += std::string("stop(texts ") +
                  (g_interfaceTexts.Table().Count() > 0 ? "loaded" : "empty") + ") ";
        RemoveInputReceiver(this);
        m_app.MainView()->RemoveAllPairs();
        m_picture.reset();
    }
    // Ticks once per frame. The first tick starts the clock, so the first entry is 0 and the
    // others count from there.
    void Manage() override { times.push_back(m_clock.ScaledTick()); }
    // Stamps the click with the game clock's total at delivery, not with the replay's time. A
    // click due at 40 ms on a clock started at 20 ms gives "20@100,200".
    void OnButtonDown(int x, int y) override {
        clicks.push_back(std::to_string(m_clock.Total()) + "@" + std::to_string(x) + "," +
                         std::to_string(y));
    }

    std::vector<uint32_t> times;
    std::vector<std::string> clicks;

private:
    C_VORN_APP& m_app;
    std::string* m_log;
    C_CAMERA m_overlay;
    // Built without a source, so it reads the installed one, which during a run is the virtual
    // clock.
    C_TIMER m_clock;
    std::unique_ptr<C_GRO3D> m_picture;
};

// Holds copies of what the run produced, because the game and the application are gone by the time
// a test looks at it.
struct C_RUN {
    std::string log;
    std::vector<uint32_t> times;
    std::vector<std::string> clicks;
    std::vector<uint8_t> frame;
};

// Runs the whole application over a 20 ms virtual clock and a fixed replay, then collects the
// results in the afterFrame hook of the last frame. The count of frames must be at least 1, or the
// hook never matches and never asks to quit.
C_RUN RunHeadless(const std::string& commandLine, int frames) {
    C_RUN run;
    platform::C_VIRTUAL_TIME_SOURCE clock(20);
    // With 20 ms per frame the click at 500 ms lies beyond these short runs, so it must not show
    // up among the clicks.
    C_REPLAY_EVENT_SOURCE replay(
        {{40, E_REPLAY_KIND::Click, 100, 200, 0}, {500, E_REPLAY_KIND::Click, 1, 1, 0}});
    // Set by the factory below and not owned; usable only while the application keeps the state
    // alive.
    C_TEST_GAME* game = nullptr;
    C_APP_SEAMS seams;
    seams.time = &clock;
    seams.events = &replay;
    seams.headless = true;
    seams.afterFrame = [&](C_APPLICATION& app) {
        // Everything is copied before the quit request, since the shutdown that follows deletes
        // the game and may take the presentation with it.
        if (app.FrameCount() == uint64_t(frames)) {
            app.Presentation()->ReadFrame(&run.frame);
            run.times = game->times;
            run.clicks = game->clicks;
            app.RequestQuit();
        }
    };
    {
        // Lives in an inner block, so it is destroyed before run is returned and before the clock,
        // replay and locals it refers to.
        C_VORN_APP app(
            commandLine,
            [&](C_VORN_APP& a) -> std::unique_ptr<C_GAME_STATE> {
                auto made = std::make_unique<C_TEST_GAME>(a, &run.log);
                game = made.get();
                return made;
            },
            seams);
        app.Run();
        // Added after Run returns but before the application is destroyed; a "deleted" ahead of it
        // in the log shows that the state was deleted inside Run.
        run.log += "ran ";
    }
    return run;
}

// googletest builds a new fixture for each test, so each one gets its own program folder and
// registry store.
class HeadlessApp : public testing::Test {
protected:
    void SetUp() override {
        // A stored FULLSCREEN of 0 answers the window question, so the run does not depend on a
        // setup program.
        std::ofstream(m_folder.Registry()) << "[SOFTWARE\\Talmeck\\Vorn4]\nFULLSCREEN=sz:0\n";
        m_folder.Write("Games.ini", "[GAMES]\r\nLIST=1\r\n[1]\r\nBGN=2\r\nEND=3\r\nMAIN=0\r\n");
        // g_process is shared by the whole test program, so it is set afresh instead of keeping
        // what an earlier test left.
        g_process.edition = 1;
        g_process.languageCode = "ee";
    }
    C_PROGRAM_FOLDER m_folder;
};

TEST_F(HeadlessApp, RunsFramesOnTheVirtualClockAndReadsBackTheFrame) {
    const C_RUN run = RunHeadless("", 5);
    // The first frame reads 20 ms; the click due at 40 ms arrives before the second frame's
    // state frame, whose clock reads 20 ms since its own start.
    EXPECT_EQ(run.times, (std::vector<uint32_t>{0, 20, 40, 60, 80}));
    EXPECT_EQ(run.clicks, (std::vector<std::string>{"20@100,200"}));
    EXPECT_EQ(g_process.newGameFirstLevel, 2);  // the games list was read
    // Four bytes per pixel, 3,145,728 in all. It must be an ASSERT, because the pixel read below
    // would run outside a shorter buffer.
    ASSERT_EQ(run.frame.size(), size_t{1024} * 768 * 4);
    // The splash picture covers the frame: not a black pixel in its middle.
    const uint8_t* centre = run.frame.data() + (384 * 1024 + 512) * 4;
    EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 0);
    // The fourth byte is alpha, expected to be fully opaque.
    EXPECT_EQ(centre[3], 255);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePngRgba(1024, 768, run.frame.data(), 0, png));
    platform::WriteFileAtomically(
        VORN_BINARY_DIR "/tests/app/headless_frame.png",
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// A "/S" keeps the view and camera alive until after the state is deleted, even behind another
// option and with text attached. Lower-case "/s" does not count. In all three runs the texts are
// already empty when Stop is called.
TEST_F(HeadlessApp, ShutdownOrderWithAndWithoutKeepFlag) {
    const C_RUN plain = RunHeadless("", 2);
    EXPECT_EQ(plain.log,
              "made start(view yes) stop(texts empty) deleted(view gone, camera gone) ran ");
    const C_RUN kept = RunHeadless("-x /Sfoo", 2);
    EXPECT_EQ(kept.log,
              "made start(view yes) stop(texts empty) deleted(view kept, camera kept) ran ");
    const C_RUN lower = RunHeadless("/s", 2);
    EXPECT_EQ(lower.log,
              "made start(view yes) stop(texts empty) deleted(view gone, camera gone) ran ");
}

}  // namespace
