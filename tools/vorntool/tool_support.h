#pragma once
// What every vorntool command shares: error lines, whole-file reading and atomic output.

#include <string>
#include <string_view>

// Prints "vorntool: MESSAGE" as one line on stderr and returns the failure exit status 1.
[[gnu::format(printf, 1, 2)]] int ToolFail(const char* format, ...);

// The failure line for a file that a reader gave up on: "PATH: cannot be read" when it cannot
// be opened, else "PATH: not WHAT" (WHAT as in "a model the engine reads"). Returns 1. When the
// reader has already refused PATH on stderr with a warning about the whole file (an empty
// file, a header that is not its format's), that warning is the one line and nothing more is
// printed.
int ToolFailReading(const char* path, const char* what);

// Runs the command BODY(ARGC, ARGV) with what the readers tell printed on stderr as it comes
// (each fault once, as C_STDERR_WARNINGS prints them) while stdout keeps the command's output
// alone. A file refused as a whole (a warning about the whole file: empty, or not of its kind)
// makes a run that would have succeeded end with status 1; so does any warning with
// "--strict" among the arguments, which is taken out before BODY sees them.
int RunReportingWarnings(int argc, char** argv, int (*body)(int, char**));

// Prints a usage error for COMMAND ("vorntool COMMAND: MESSAGE; see vorntool COMMAND --help")
// and returns the usage exit status 2.
int ToolUsage(const char* command, const char* message);

// Reads the whole file at PATH (a path of this file system or a game path, resolved without
// regard to letter case). False when it cannot be opened or read.
bool ReadInputFile(const std::string& path, std::string& out);

// Writes the file at PATH through a temporary file and a rename, so a failed run never leaves a
// partial or clobbered output file. False (and the old file untouched) on failure.
bool WriteOutputFile(const std::string& path, std::string_view data);

// Writes TEXT and a line end to stdout.
void PrintLine(const std::string& text);
