#include "app/morph_path.h"

#include "platform/ascii.h"

namespace {

struct C_CHARACTER_FOLDER {
    const char* prefix;    // of a target name, any case
    const char* fragment;  // of a morph file path, case-sensitive
    const char* folder;    // under the data root
};

constexpr C_CHARACTER_FOLDER kCharacters[] = {
    {"M_Zimpet", "impet", "Base\\Zimpet\\"},
    {"M_Ravosh", "avosh", "Base\\Ravosh\\"},
    {"M_Quimbel", "uimbel", "Base\\Quimbel\\"},
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string ResolveMorphTargetPath(std::string_view name, std::string_view folder,
                                   std::string_view morphPath) {
    const size_t data = folder.find("ata");
    // The data root runs up to and including the character after "ata" (the separator of
    // "..\Data\"); a folder ending right at "ata" has no root to take.
    if (folder.find("evel") != std::string_view::npos && data != std::string_view::npos &&
        data + 3 < folder.size()) {
        const std::string root(folder.substr(0, data + 4));
        for (const C_CHARACTER_FOLDER& character : kCharacters) {
            if (StartsWithNoCase(name, character.prefix)) {
                return root + character.folder + std::string(name);
            }
        }
        for (const C_CHARACTER_FOLDER& character : kCharacters) {
            if (morphPath.find(character.fragment) != std::string_view::npos) {
                return root + character.folder + std::string(name);
            }
        }
    }
    return std::string(folder) + std::string(name);
}
