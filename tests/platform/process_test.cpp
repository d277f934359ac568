/*
 * Checks the process-level services: finding the program folder, changing the working directory,
 * starting a child program, reading the millisecond clock and showing message boxes. The child
 * tests run a helper program, platform_test_child, whose exit status and output file reveal what
 * it was given. The working directory and the message box presenter are shared by the whole
 * process, so the tests that change them put them back.
 */
#include "platform/process.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "test_support.h"

namespace {

using platform_test::C_TEMP_FOLDER;
using platform_test::ReadFile;

TEST(ProgramFolderTest, IsTheFolderOfThisExecutable) {
    const std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The trailing slash is part of the result, which lets callers append a file name directly, as
    // the next check does.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
}

TEST(ProgramFolderTest, SetWorkingDirectory) {
    const std::string saved = std::filesystem::current_path();
    const C_TEMP_FOLDER folder;
    std::filesystem::create_directories(folder / "Program");
    EXPECT_FALSE(platform::SetWorkingDirectory(folder / "Missing"));
    EXPECT_FALSE(platform::SetWorkingDirectory(""));
    // Neither failed call may move the process, not even partway.
    EXPECT_EQ(std::filesystem::current_path(), saved);
    ASSERT_TRUE(platform::SetWorkingDirectory(folder.Path() + "\\PROGRAM"));
    // EXPECT rather than ASSERT, so that a mismatch still reaches the line that restores the
    // directory for later tests.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "Program"));
    ASSERT_TRUE(platform::SetWorkingDirectory(saved));
}

// A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL is 9, which
// gives 137.
TEST(RunProgramTest, RunsAProgramOfTheProgramFolderAndGivesItsExitStatus) {
    struct S_CASE {
        const char* name;
        const char* code;
        int expected;
    };
    const S_CASE cases[] = {
        {"platform_test_child", "0", 0},
        {"platform_test_child.exe", "7", 7},        // the game's Windows name
        {"PLATFORM_TEST_CHILD.EXE", nullptr, 100},  // any case; no arguments gives 100
        {"platform_test_child", "kill", 128 + 9},
    };
    for (const S_CASE& c : cases) {
        std::vector<std::string> args;
        if (c.code != nullptr) {
            args.push_back(c.code);
        }
        // -100 matches no expected status, so a status that was not written shows up.
        int status = -100;
        EXPECT_EQ(platform::RunProgramAndWait(c.name, args, &status), c.expected >= 0) << c.name;
        if (c.expected >= 0) {
            EXPECT_EQ(status, c.expected) << c.name << " " << c.code;
        }
    }
}

// The child exits with its first argument and writes those after the second, one per line, to the
// file named by the second. The empty argument must arrive as an empty line, and the blank and the
// quotes must survive unsplit.
TEST(RunProgramTest, PassesArgumentsAsTheyAre) {
    const C_TEMP_FOLDER folder;
    const std::vector<std::string> args = {"3", folder / "args.txt", "two words", "", "\"q\""};
    int status = -1;
    ASSERT_TRUE(platform::RunProgramAndWait("platform_test_child", args, &status));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ReadFile(folder / "args.txt"), "two words\n\n\"q\"\n");
}

TEST(RunProgramTest, AMissingProgramCannotBeStarted) {
    int status = -100;
    EXPECT_FALSE(platform::RunProgramAndWait("VornSetupLang.exe", {}, &status));
    EXPECT_FALSE(platform::RunProgramAndWait("/nonexistent/VornSetup", {}, &status));
    EXPECT_FALSE(platform::RunProgramAndWait("", {}, &status));
    // A failed start leaves the caller's status alone, so it still holds the initial value.
    EXPECT_EQ(status, -100);
    // A native path runs as it is.
    EXPECT_TRUE(platform::RunProgramAndWait("/bin/true", {}, &status));
    EXPECT_EQ(status, 0);
}

TEST(ClockTest, RunsForwardInMilliseconds) {
    const uint32_t first = platform::TimeMs();
    ::usleep(20000);
    // Unsigned subtraction works modulo 2^32: from 4294967286 to 10 it gives 20.
    const uint32_t elapsed = platform::TimeMs() - first;  // right across the wrap too
    EXPECT_GE(elapsed, 19u);
    // A clock that stepped backwards would give a difference near 2^32 and fail here.
    EXPECT_LT(elapsed, 60000u);
}

// Records each call as "caption|text|kind;" in one string, so a missing, repeated or reordered
// call changes the result. The views are copied, since they need not outlive the call.
class C_RECORDING_PRESENTER : public platform::C_MESSAGE_BOX_PRESENTER {
public:
    void Show(std::string_view text, std::string_view caption,
              platform::E_MESSAGE_BOX_KIND kind) override {
        shown += std::string(caption) + "|" + std::string(text) + "|" +
                 std::to_string(static_cast<int>(kind)) + ";";
    }
    std::string shown;
};

// The first box is shown before a presenter is installed and reaches stderr alone; the second must
// reach both.
TEST(MessageBoxTest, WritesToStderrAndToTheInstalledPresenter) {
    testing::internal::CaptureStderr();
    platform::ShowMessageBox("Unknown version - Switch to version 1", "Warning",
                             platform::E_MESSAGE_BOX_KIND::Warning);
    C_RECORDING_PRESENTER presenter;
    EXPECT_EQ(platform::SetMessageBoxPresenter(&presenter), nullptr);
    platform::ShowMessageBox("No device", "Error", platform::E_MESSAGE_BOX_KIND::Error);
    // The presenter is a local object and must be removed before it goes out of scope.
    EXPECT_EQ(platform::SetMessageBoxPresenter(nullptr), &presenter);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Unknown version - Switch to version 1\nError: No device\n");
    EXPECT_EQ(presenter.shown, "Error|No device|2;");
}

}  // namespace
