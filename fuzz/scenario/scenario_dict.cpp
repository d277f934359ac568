// Writes fuzz_scenario's dictionary from the scenario's command table: every command's name and
// the keywords its arguments are written with, so the dictionary cannot fall behind the reader.
//   scenario_dict OUTPUT

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "scenario/level_actions.h"
#include "scenario/lexicon.h"
#include "scenario/scenario_commands.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenario_dict OUTPUT\n");
        return 2;
    }
    std::vector<std::string> words;
    std::set<std::string> seen;
    const auto add = [&](const std::string& word) {
        if (seen.insert(word).second) {
            words.push_back(word);
        }
    };
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        add(command.name);
    }
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        for (size_t i = 0; i < command.ArgumentCount(); ++i) {
            const C_ARGUMENT& argument = command.arguments[i];
            for (const C_SCENARIO_KEYWORD& keyword : ScenarioKeywords(argument.type)) {
                add(keyword.word);
            }
            if (argument.form == kFormOptional) {
                add("NULL");
            } else if (argument.form == kFormFlag) {
                add("true");
                add("false");
            }
        }
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "scenario_dict: %s: cannot be written\n", argv[1]);
        return 1;
    }
    std::fprintf(file, "# The scenario script's commands and keywords, from its command table.\n");
    for (const std::string& word : words) {
        // No command or keyword holds a quote or a backslash, which would need escaping.
        std::fprintf(file, "\"%s\"\n", word.c_str());
    }
    const bool written = std::fclose(file) == 0;
    if (!written) {
        std::fprintf(stderr, "scenario_dict: %s: cannot be written\n", argv[1]);
    }
    return written ? 0 : 1;
}
