// The two setup dialogs on Qt's offscreen platform: what "OK" writes, what "Cancel" leaves,
// broken and missing files, the sliders' tips; a picture of each for looking at the layout; the
// programs themselves without a display.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "setup/ini_file.h"
#include "setup/lang_dialog.h"
#include "setup/registry_store.h"
#include "setup/setup_dialog.h"
#include "setup/setup_settings.h"

namespace {

namespace fs = std::filesystem;
using setup::S_DISPLAY_MODE;

// One application for all the tests, on the offscreen platform, gone before the program ends
// so that what Qt holds is given back.
QApplication& Application() {
    // Static because QApplication keeps references to argc and argv for as long as it lives. The
    // name is a writable array since argv takes char*, and the list ends in a null pointer as for
    // a real program.
    static int argc = 1;
    static char name[] = "test_setup";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> application;
    if (!application) {
        // Must come before the application is constructed, because Qt picks its platform plugin
        // there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        struct C_QUIT : ::testing::Environment {
            // Runs after the last test but before main returns. Left to static destruction, the
            // application would go at a point where Qt's own statics may be gone already.
            void TearDown() override { application.reset(); }
        };
        ::testing::AddGlobalTestEnvironment(new C_QUIT);
    }
    return *application;
}

std::string Read(const std::string& path) {
    std::string bytes;
    // A failed read gives "(missing)" and not an empty text, so a comparison tells it apart from a
    // file with nothing in it.
    return setup::ReadFileBytes(path, bytes) ? bytes : std::string("(missing)");
}

class SetupDialogTest : public ::testing::Test {
protected:
    SetupDialogTest() {
        // Widgets need a living application, so it is made before any test body can build a
        // dialog.
        Application();
        std::string pattern = fs::temp_directory_path() / "vorn_setupdlg_XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and holds
        // the real path afterwards. Each test gets a folder of its own.
        m_root = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
        files.store = m_root + "/registry.ini";
        files.options = m_root + "/Options.ini";
    }
    ~SetupDialogTest() override {
        // With an error code remove_all reports failure instead of throwing, which matters in a
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // file before a dialog loads them. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Runs the dialog over the files and MODES; ACT plays the player, then the dialog is
    // accepted (OK) or rejected (Cancel) by clicking the button.
    bool Run(const std::vector<S_DISPLAY_MODE>& modes,
             const std::function<void(setup::C_VORN_SETUP_DLG&)>& act, bool ok,
             const char* picture = nullptr) {
        // The dialog puts the player's changes into this object, and saving reads them from it
        // below. It is declared first so that it outlives the dialog.
        setup::S_SETUP_CHOICES choices = setup::LoadSetupChoices(files, modes);
        setup::C_VORN_SETUP_DLG dialog(choices);
        dialog.show();
        act(dialog);
        if (picture != nullptr) {
            // Taken after ACT, so the picture shows the changed state and not the one first
            // loaded.
            dialog.grab().save(QString(VORN_BINARY_DIR "/") + picture);
        }
        // Buttons are found by object name, "1" for OK and "2" for Cancel. The click is handled
        // before it returns, so the result can be read without an event loop.
        dialog.findChild<QPushButton*>(ok ? "1" : "2")->click();
        if (dialog.result() != QDialog::Accepted) {
            // Saving happens outside the dialog, so leaving here is what keeps a cancelled run
            // from writing.
            return false;
        }
        std::string error;
        EXPECT_TRUE(setup::SaveSetupChoices(choices, files, &error)) << error;
        return true;
    }
    std::string m_root;
    setup::S_SETUP_FILES files;
};

// Each entry is bits, width, height and refresh rate. The dialog does not list 1920 x 1080, which
// leaves three rows in this order: row 0 is 32 bits at 60 Hz, row 1 is 16 bits, row 2 is 32 bits
// at 75 Hz.
const std::vector<S_DISPLAY_MODE> kModes = {
    {32, 1024, 768, 60}, {32, 1920, 1080, 60}, {16, 1024, 768, 60}, {32, 1024, 768, 75}};

TEST_F(SetupDialogTest, NothingStoredShowsTheTopLevelsAndOkWritesThemAndTheMode) {
    Run(
        kModes,
        [](setup::C_VORN_SETUP_DLG& dialog) {
            auto* modes = dialog.findChild<QListWidget*>("1002");
            // A failing ASSERT leaves only this lambda. Run still clicks the button afterwards, so
            // the checks after it are made as well.
            ASSERT_EQ(modes->count(), 3);
            EXPECT_EQ(modes->item(0)->text(), "1024 x 768, 32 bits 60 Hz");
            EXPECT_TRUE(modes->selectedItems().isEmpty());
            // Level 5 is the top of the slider and is written as VOLUME=0. Slider 1004 belongs to
            // [Sound] and 1005 to [Music], as the next test shows with two different values.
            EXPECT_EQ(dialog.findChild<QSlider*>("1004")->value(), 5);
            EXPECT_EQ(dialog.findChild<QSlider*>("1005")->value(), 5);
            EXPECT_TRUE(dialog.findChild<QRadioButton*>("1011")->isChecked());  // FULLSCREEN 0
            EXPECT_EQ(dialog.windowTitle(), "Vornalis 4 setup");
            // The 75 Hz row, which is where the FPS of 75 in the store comes from.
            modes->setCurrentRow(2);
        },
        true, "setup_dialog.png");
    EXPECT_EQ(Read(files.options), "[Music]\nVOLUME=0\n[Sound]\nVOLUME=0\n");
    setup::C_REGISTRY_STORE_FILE store;
    store.Load(files.store);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "BPP"), 32);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "FPS"), 75);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "X"), 1024);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "Y"), 768);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "FULLSCREEN"), 0);
    // D3DF is written to go with the colour depth: in these tests 32 bits give 22, 16 bits give 23
    // and 24 bits give 20.
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "D3DF"), 22);
}

TEST_F(SetupDialogTest, StoredChoicesShowAndComeBackThroughOk) {
    Write(files.options, "; the player's\n[Music]\nVOLUME=-1500\n[Sound]\nVOLUME=-10000\n");
    // Values carry an "sz:" prefix and may be hexadecimal: 0x400 is 1024. Together they name the
    // 16-bit 1024 x 768 mode at 60 Hz, so row 1 must come up selected.
    Write(files.store,
          "[SOFTWARE\\Talmeck\\Vorn4]\nBPP=sz:16\nFPS=sz:60\nX=sz:0x400\nY=sz:768\n"
          "FULLSCREEN=sz:1\nLang=sz:ff\nPF00Name=sz:Anna\n");
    Run(
        kModes,
        [](setup::C_VORN_SETUP_DLG& dialog) {
            auto* modes = dialog.findChild<QListWidget*>("1002");
            ASSERT_EQ(modes->selectedItems().size(), 1);
            EXPECT_EQ(modes->row(modes->selectedItems().front()), 1);  // X in hexadecimal
            EXPECT_EQ(dialog.findChild<QSlider*>("1005")->value(), 3);
            EXPECT_EQ(dialog.findChild<QSlider*>("1004")->value(), 0);
            EXPECT_TRUE(dialog.findChild<QRadioButton*>("1012")->isChecked());
        },
        true);
    // -1500 shows as 3 and is written back as -2000; the comment is gone.
    EXPECT_EQ(Read(files.options), "[Music]\nVOLUME=-2000\n[Sound]\nVOLUME=-10000\n");
    setup::C_REGISTRY_STORE_FILE store;
    store.Load(files.store);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "BPP"), 16);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "X"), 1024);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "D3DF"), 23);
    EXPECT_EQ(setup::StoredLanguage(files.store), "ff");  // the game's values stay
    // Saving changes its own values inside the loaded store and does not write a fresh one, so
    // keys the dialog knows nothing of survive.
    EXPECT_NE(store.Find(setup::kSetupRegistryKey, "PF00Name"), nullptr);
}

TEST_F(SetupDialogTest, AModeNoLongerOfferedKeepsTheStoredValuesAndWindowedWritesZero) {
    Write(files.store,
          "[SOFTWARE\\Talmeck\\Vorn4]\nBPP=sz:24\nFPS=sz:50\nX=sz:1024\nY=sz:768\n"
          "FULLSCREEN=sz:1\n");
    // With no modes offered the list is empty and nothing can be picked, so the stored mode has to
    // pass through to the save untouched.
    Run(
        {},
        [](setup::C_VORN_SETUP_DLG& dialog) {
            EXPECT_EQ(dialog.findChild<QListWidget*>("1002")->count(), 0);
            dialog.findChild<QRadioButton*>("1011")->click();
            dialog.findChild<QSlider*>("1004")->setValue(9);  // clamped to the range
        },
        true);
    setup::C_REGISTRY_STORE_FILE store;
    store.Load(files.store);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "BPP"), 24);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "FPS"), 50);
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "FULLSCREEN"), 0);
    // The store held no D3DF before; it is written to match the 24 bits that were kept.
    EXPECT_EQ(store.ReadInt(setup::kSetupRegistryKey, "D3DF"), 20);
    EXPECT_EQ(Read(files.options), "[Music]\nVOLUME=0\n[Sound]\nVOLUME=0\n");
}

TEST_F(SetupDialogTest, CancelWritesNothing) {
    Write(files.store, "[SOFTWARE\\Talmeck\\Vorn4]\nX=sz:1024\n");
    // Comparing the whole text also catches a rewrite that keeps the values but changes the
    // layout.
    const std::string before = Read(files.store);
    EXPECT_FALSE(Run(
        kModes,
        [](setup::C_VORN_SETUP_DLG& dialog) {
            // Real changes are made first, so that Cancel has something to throw away.
            dialog.findChild<QListWidget*>("1002")->setCurrentRow(0);
            dialog.findChild<QSlider*>("1005")->setValue(1);
        },
        false));
    EXPECT_EQ(Read(files.store), before);
    EXPECT_FALSE(fs::exists(files.options));
}

TEST_F(SetupDialogTest, BrokenFilesAreReadAsFarAsTheyAreSoundAndNeverLost) {
    // A store that is a folder cannot be read: all 0, and OK writes no display values over it.
    fs::create_directories(files.store);
    Write(files.options, "VOLUME=-3000\n[Music]\nVOLUME=-3000\n");
    setup::S_SETUP_CHOICES choices = setup::LoadSetupChoices(files, kModes);
    EXPECT_EQ(choices.stored, S_DISPLAY_MODE{});
    // Level 5 is what a missing volume gives, so the -3000 under [Music] was not reached.
    EXPECT_EQ(choices.musicLevel, 5);  // the file breaks off at its first line
    std::string error;
    EXPECT_FALSE(setup::SaveSetupChoices(choices, files, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(files.store));
    // The options file is unchanged too: a save that fails on the store does not leave half of the
    // choices written.
    EXPECT_EQ(Read(files.options), "VOLUME=-3000\n[Music]\nVOLUME=-3000\n");
    // Garbage in a store: the sound lines count, the rest goes.
    fs::remove(files.store);
    // The length is given because the text holds a NUL; built from the pointer alone, the string
    // would end there.
    Write(files.store,
          std::string("\x01\xFF[\n[SOFTWARE\\Talmeck\\Vorn4]\nFPS=sz:60\0\nY=nonsense\n", 48));
    choices = setup::LoadSetupChoices(files, kModes);
    // The 60 stands before the NUL, yet the value is 0: the line is dropped as a whole and not cut
    // short.
    EXPECT_EQ(choices.stored.refreshRate, 0);  // its line holds a NUL
}

TEST_F(SetupDialogTest, TheSlidersTipsNameTheirEnds) {
    setup::S_SETUP_CHOICES choices = setup::LoadSetupChoices(files, kModes);
    setup::C_VORN_SETUP_DLG dialog(choices);
    dialog.show();
    auto* slider = dialog.findChild<QSlider*>("1004");
    const auto tipAt = [slider](int value, bool goes = false) {
        slider->setValue(value);
        // Sending the help event directly asks for the tip at once, with no mouse resting on the
        // slider.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), slider->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(slider, &help);
        // A tip that goes fades out first.
        QElapsedTimer waited;
        waited.start();
        // Fading runs on timers, so events must be processed for the tip to go. The two-second
        // limit turns a tip that stays into a failed check and not a hang.
        while (goes && QToolTip::isVisible() && waited.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(5), "Maximum");
    EXPECT_EQ(tipAt(0), "Disabled");
    // Between the ends there is no tip. This comes last on purpose: the tip for 0 is still
    // showing, so the check also covers that the old one is taken away.
    EXPECT_EQ(tipAt(2, true), "");
}

TEST_F(SetupDialogTest, TheLanguageDialogStoresTheChosenCodeOrNothing) {
    // The literal is split after \xE7 because a hex escape swallows every hex digit that follows,
    // and the "a" is one. The byte is a single-byte c with cedilla, which must come out as the two
    // UTF-8 bytes C3 A7. The empty line and the one with a single word are skipped, which leaves
    // two languages.
    const std::vector<setup::S_LANGUAGE> languages = setup::ParseLanguages(
        "English ee 1\r\nFran\xE7"
        "ais ff 1\r\n\r\nbroken\r\n");
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[1].name,
              "Fran\xC3\xA7"
              "ais");
    {
        setup::C_VORN_SETUP_LANG_DLG dialog(languages, "ff");
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>("languages");
        // The stored code "ff" decides which row is current when the dialog opens.
        EXPECT_EQ(list->currentRow(), 1);
        list->setCurrentRow(0);
        dialog.grab().save(VORN_BINARY_DIR "/setup_lang_dialog.png");
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(dialog.Chosen(), "ee");
    }
    {
        setup::C_VORN_SETUP_LANG_DLG dialog(languages, "");
        dialog.show();
        dialog.findChild<QPushButton*>("2")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Chosen(), "");
    }
    // Neither dialog was given the store's path, so no store exists yet and saving has to create
    // it.
    ASSERT_TRUE(setup::SaveLanguage(files.store, "ee"));
    EXPECT_EQ(setup::StoredLanguage(files.store), "ee");
}

std::string RunCommand(const std::string& command, int* exitCode) {
    // popen hands over standard output only, so standard error is joined to it to catch the
    // programs' messages.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        // exitCode is not touched here, so a caller should start it with a value that its own
        // check refuses.
        return out;
    }
    char buffer[256];
    // Longer lines arrive in pieces of up to 255 characters and are put together again in out.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    // Reading to the end comes first, so the command cannot block on a full pipe while pclose
    // waits for it. A shell that did not exit normally is reported as -1.
    const int status = ::pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Without a display, and with nobody's settings.
const std::string kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM SDL_VIDEODRIVER=offscreen "
    "SDL_AUDIODRIVER=dummy ";
const std::string kProgramDir = VORN_BINARY_DIR "/dist/Program/";

// The programs themselves: without a display each ends at once, in one line, non-zero.
TEST(SetupPrograms, WithoutADisplayTheyEndAtOnce) {
    for (const char* program : {"VornSetup", "VornSetupLang"}) {
        // Starts at 0, the value the check refuses, so a command that could not be started fails
        // the test.
        int code = 0;
        // kNoDisplay also unsets QT_QPA_PLATFORM, because the dialog tests set it to "offscreen"
        // in this process and children inherit it. With it set, the programs would have a platform
        // to show their window on.
        const std::string out = RunCommand(kNoDisplay + kProgramDir + program, &code);
        EXPECT_NE(code, 0) << program;
        EXPECT_EQ(out, std::string(program) + ": no display to show its window on\n");
    }
}

// The game starts both from its program folder while nothing is stored, and goes on when they
// end without a word stored; headless it never starts them.
TEST(SetupPrograms, TheGameStartsThemAndGoesOnHeadlessNever) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::string folder =
        fs::temp_directory_path() / ("vorn_setup_start_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder + "/title.replay") << "100 key Return\n";
    // kNoDisplay ends in a space inside an env command, so VORN_REGISTRY becomes one more variable
    // for the game. It points into the new folder, where nothing is stored yet.
    const std::string play = kNoDisplay + "VORN_REGISTRY=" + folder + "/registry.ini " +
                             kProgramDir + "vorntool play --replay " + folder +
                             "/title.replay --until 500";
    // Starts at -1 because here 0 is the value wanted.
    int code = -1;
    const std::string windowed = RunCommand(play, &code);
    // Both setup programs fail with status 1, yet the game itself must end with 0.
    EXPECT_EQ(code, 0) << windowed;
    for (const char* line :
         {"VornSetupLang: no display to show its window on\n",
          "VornGame: VornSetupLang.exe failed (exit status 1); playing in the default language",
          "VornSetup: no display to show its window on\n",
          "VornGame: VornSetup.exe failed (exit status 1); playing in a 1024 x 768 window"}) {
        // Each line is looked for on its own, so other output may stand between them and their
        // order is not checked.
        EXPECT_NE(windowed.find(line), std::string::npos) << line << " in:\n" << windowed;
    }
    const std::string headless = RunCommand(play + " --headless", &code);
    EXPECT_EQ(code, 0) << headless;
    // All four messages above begin with "Vorn", so this one search rules out the setup programs
    // and the game's remarks about them.
    EXPECT_EQ(headless.find("Vorn"), std::string::npos) << headless;
    EXPECT_FALSE(fs::exists(folder + "/Options.ini"));
    // This test has no fixture, so it clears its folder itself.
    fs::remove_all(folder);
}

}  // namespace
