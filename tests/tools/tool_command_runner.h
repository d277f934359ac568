#pragma once
// Runs one vorntool command inside the test program, as `vorntool NAME ARGS...` would, and
// captures what it prints, so command tests need no separate process.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/vorntool/tool_command.h"

struct C_TOOL_RUN {
    int status = -1;
    std::string out;
    std::string err;
};

inline C_TOOL_RUN RunToolCommand(const C_TOOL_COMMAND& command, std::vector<std::string> args) {
    args.insert(args.begin(), command.name);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    C_TOOL_RUN run;
    run.status = command.run(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}
