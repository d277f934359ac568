#pragma once
// The languages the language program offers: Lang.txt of the program folder, one language a
// line ("English ee 1": its name in its own language, in the game's single-byte code page,
// its code, and a word the game keeps), or the demo's two languages when the file gives none.

#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct S_LANGUAGE {
    std::string name;  // UTF-8
    std::string code;
};

std::vector<S_LANGUAGE> ParseLanguages(std::string_view data);
// Lang.txt in the working directory, or English and French.
std::vector<S_LANGUAGE> OfferedLanguages();

}  // namespace setup
