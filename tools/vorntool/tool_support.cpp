#include "tools/vorntool/tool_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "platform/file_io.h"
#include "platform/path_resolver.h"

int ToolFail(const char* format, ...) {
    std::fputs("vorntool: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return 1;
}

int ToolFailReading(const char* path, const char* what) {
    const int fd = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ToolFail("%s: cannot be read", path);
    }
    ::close(fd);
    return ToolFail("%s: not %s", path, what);
}

int ToolUsage(const char* command, const char* message) {
    std::fprintf(stderr, "vorntool %s: %s; see vorntool %s --help\n", command, message, command);
    return 2;
}

bool ReadInputFile(const std::string& path, std::string& out) {
    return platform::ReadWholeFile(platform::ResolvePath(path), out);
}

bool WriteOutputFile(const std::string& path, std::string_view data) {
    return platform::WriteFileAtomically(platform::ResolvePath(path), data);
}

void PrintLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}
