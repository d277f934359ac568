#include "setup/languages.h"

#include "setup/registry_store.h"

namespace setup {
namespace {

// The game's texts are Latin-1 in the range the demo's names use.
std::string Utf8OfLatin1(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | byte >> 6);
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::vector<S_LANGUAGE> ParseLanguages(std::string_view data) {
    std::vector<S_LANGUAGE> languages;
    while (!data.empty()) {
        const size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        std::vector<std::string_view> words;
        while (!line.empty()) {
            const size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string_view::npos) {
                break;
            }
            line.remove_prefix(start);
            const size_t stop = line.find_first_of(" \t\r");
            words.push_back(line.substr(0, stop));
            line.remove_prefix(stop == std::string_view::npos ? line.size() : stop);
        }
        // A name of several words keeps them; the code is the word before the last one, or the
        // last one of a line of two words.
        if (words.size() < 2) {
            continue;
        }
        const size_t codeAt = words.size() == 2 ? 1 : words.size() - 2;
        std::string name;
        for (size_t i = 0; i < codeAt; ++i) {
            name += (i > 0 ? " " : "") + Utf8OfLatin1(words[i]);
        }
        languages.push_back(S_LANGUAGE{name, std::string(words[codeAt])});
    }
    return languages;
}

std::vector<S_LANGUAGE> OfferedLanguages() {
    std::string bytes;
    std::vector<S_LANGUAGE> languages;
    if (ReadFileBytes("Lang.txt", bytes)) {
        languages = ParseLanguages(bytes);
    }
    if (languages.empty()) {
        languages = {{"English", "ee"},
                     {"Fran\xC3\xA7"
                      "ais",
                      "ff"}};
    }
    return languages;
}

}  // namespace setup
