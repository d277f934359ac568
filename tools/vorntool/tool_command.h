#pragma once
// One command of vorntool. Commands are listed once, in the table of main.cpp.

struct C_TOOL_COMMAND {
    const char* name;     // first word on the command line, e.g. "vz"
    const char* summary;  // one line for `vorntool --help`
    const char* help;     // the whole `vorntool NAME --help` text: usage and behaviour
    // Runs the command with argv[0] = NAME; returns the process exit status. `--help` is
    // handled before this is called.
    int (*run)(int argc, char** argv);
};
