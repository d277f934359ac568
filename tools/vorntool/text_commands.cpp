// vorntool text-table FILE and vorntool word-list FILE: the game's two text formats as JSON.

#include "io/text_table.h"
#include "io/word_list.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// argc counts the command's own name, so 2 means exactly one file. The table is loaded whole
// before any JSON is made, and the text is printed in one go at the end, so a failed read prints
// no partial object.
int RunTextTable(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("text-table", "expects one file");
    }
    C_TEXT_TABLE table;
    if (!table.LoadFromFile(argv[1])) {
        return ToolFail("%s: cannot be read", argv[1]);
    }
    C_JSON_WRITER json;
    json.BeginObject();
    // Keys and values share an index, and walking it upwards keeps the table's own order in the
    // object.
    for (uint32_t i = 0; i < table.Count(); ++i) {
        json.Key(table.KeyAt(i));
        json.String(table.ValueAt(i));
    }
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// Works as RunTextTable does, but the words have no keys and so go into an array. An empty list
// that loads is a success and prints an empty array.
int RunWordList(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("word-list", "expects one file");
    }
    C_WORD_LIST list;
    if (!list.LoadFromFile(argv[1])) {
        return ToolFail("%s: cannot be read", argv[1]);
    }
    C_JSON_WRITER json;
    json.BeginArray();
    for (int32_t i = 0; i < list.Count(); ++i) {
        json.String(list.GetItem(i));
    }
    json.EndArray();
    PrintLine(json.Text());
    return 0;
}

}  // namespace

// Run through RunReportingWarnings, which is where this command's warnings are handled;
// RunTextTable itself knows nothing of them.
extern const C_TOOL_COMMAND kTextTableCommand = {
    "text-table",
    "print a text table (.vcs) as a JSON object",
    "usage: vorntool text-table FILE\n"
    "\n"
    "Reads FILE as the game reads its text tables (one KEY \"value\" or KEY = \"value\" per\n"
    "line; \\\" stands for a quote; a value may span lines) and prints the table as one JSON\n"
    "object, keys in the order they first appear. Bytes 0x80 to 0xFF are written as the\n"
    "Unicode code points of the same numbers. Exit status 1 when FILE cannot be read.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunTextTable); },
};

// Calls RunWordList directly, without the warning wrapper of text-table, so the exit status
// depends only on the argument count and the load.
extern const C_TOOL_COMMAND kWordListCommand = {
    "word-list",
    "print a word list (.vni) as a JSON array",
    "usage: vorntool word-list FILE\n"
    "\n"
    "Reads FILE as the game reads its word lists (every run of characters between blanks and\n"
    "line ends is one word) and prints the words as a JSON array in file order. Bytes 0x80 to\n"
    "0xFF are written as the Unicode code points of the same numbers. Exit status 1 when FILE\n"
    "cannot be read.\n",
    RunWordList,
};
