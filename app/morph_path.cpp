#include "app/morph_path.h"

#include "characters/character_facts.h"
#include "platform/ascii.h"

namespace {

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
        const auto inFolder = [&](const C_CHARACTER_FACTS& character) {
            return root + kCharacterBaseSubfolder + character.name + "\\" + std::string(name);
        };
        for (const C_CHARACTER_FACTS& character : kCharacters) {
            if (StartsWithNoCase(name, character.morphTargetPrefix)) {
                return inFolder(character);
            }
        }
        for (const C_CHARACTER_FACTS& character : kCharacters) {
            if (morphPath.find(character.morphPathFragment) != std::string_view::npos) {
                return inFolder(character);
            }
        }
    }
    return std::string(folder) + std::string(name);
}
