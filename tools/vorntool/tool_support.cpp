/*
 * Gives the commands their error lines, exit statuses and file access. RunReportingWarnings makes
 * a sink current while the command's body runs; the sink prints each warning, counts it and
 * remembers files refused as a whole. ToolFailReading looks at the current sink so as not to
 * report such a file a second time, and the same memory turns a status of 0 into 1 at the end.
 * Reading and writing resolve the path first.
 */
#include "tools/vorntool/tool_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "io/warnings.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"

namespace {

// The sink of a command run: prints through C_STDERR_WARNINGS, counts what it was told and
// keeps the files that were told about as a whole.
class C_TOOL_WARNINGS : public C_WARNING_SINK {
public:
    void Warn(const C_WARNING& warning) override {
        ++m_count;
        // No line and no offset means the warning concerns the file as a whole.
        if (warning.line == 0 && !warning.hasOffset) {
            m_refused.insert(warning.file);
        }
        m_printer.Warn(warning);
    }
    uint32_t Count() const { return m_count; }
    bool Refused(const char* file) const { return m_refused.count(file) != 0; }
    bool AnyRefused() const { return !m_refused.empty(); }

private:
    C_STDERR_WARNINGS m_printer;
    uint32_t m_count = 0;
    std::set<std::string, std::less<>> m_refused;
};

}  // namespace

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
    // Outside RunReportingWarnings the cast gives null, and one of the lines below is printed
    // after all.
    if (const auto* told = dynamic_cast<const C_TOOL_WARNINGS*>(CurrentWarningSink())) {
        if (told->Refused(path)) {
            return 1;
        }
    }
    // Opened just to choose between the two messages; nothing is read.
    const int fd = ::open(platform::ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ToolFail("%s: cannot be read", path);
    }
    ::close(fd);
    return ToolFail("%s: not %s", path, what);
}

int RunReportingWarnings(int argc, char** argv, int (*body)(int, char**)) {
    bool strict = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--strict") == 0) {
            strict = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    // The closing null keeps the argv convention and is left out of the count passed to BODY.
    args.push_back(nullptr);
    C_TOOL_WARNINGS warnings;
    int status = 0;
    {
        const C_WARNING_SCOPE scope(&warnings);
        status = body(static_cast<int>(args.size() - 1), args.data());
    }
    // A failure status from BODY stays as it is, so a usage error remains 2.
    if (status == 0 && (warnings.AnyRefused() || (strict && warnings.Count() != 0))) {
        return 1;
    }
    return status;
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
