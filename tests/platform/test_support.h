#pragma once
// Helpers of the platform tests: a fresh folder per test, file reading, and a way to make
// writes fail part-way as a full disk or a crash would.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

namespace platform_test {

class C_TEMP_FOLDER {
public:
    C_TEMP_FOLDER() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn_platform_XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
        // A folder of the same name may have been listed by an earlier test.
        platform::ForgetResolvedFolders();
    }
    ~C_TEMP_FOLDER() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    C_TEMP_FOLDER(const C_TEMP_FOLDER&) = delete;
    C_TEMP_FOLDER& operator=(const C_TEMP_FOLDER&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view relative) const {
        return m_path + "/" + std::string(relative);
    }

    // Writes CONTENTS to RELATIVE, creating its folders.
    void Write(std::string_view relative, std::string_view contents) const {
        const std::filesystem::path file = *this / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }

private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many entries FOLDER holds, for checking that no temporary file was left behind.
inline size_t CountEntries(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// The id of a process that has ended (a child that exited at once and was reaped).
inline long EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

// Runs WORK in a child process whose files may not grow beyond LIMIT bytes, so that a write
// fails part-way through. Returns the child's exit code (WORK's result: 1 for true, 0 for
// false), or -1 when the child could not run or died.
template <typename F>
int RunWithFileSizeLimit(rlim_t limit, F work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
            ::_exit(2);
        }
        ::_exit(work() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace platform_test
