/*
 * Parses the language list into a vector sorted by name, with one entry for each name. Load
 * fetches the file and hands its bytes to Parse, which cuts them into lines, takes three words
 * from each through NextWord and finds each entry's place by binary search.
 */
#include "hud/languages.h"

#include <algorithm>

#include "io/file_stream.h"

namespace {

constexpr std::string_view kSeparators = " ,\t\r";

// The next word of LINE from *AT, or empty when none is left.
std::string_view NextWord(std::string_view line, size_t* at) {
    const size_t start = line.find_first_not_of(kSeparators, *at);
    if (start == std::string_view::npos) {
        *at = line.size();
        return {};
    }
    // A word that runs to the end of the line gives npos, which min turns into the line's size.
    // For "Deutsch, de x", three calls leave *at at 7, 11 and 13.
    const size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
    *at = end;
    return line.substr(start, end - start);
}

}  // namespace

bool C_LANGUAGES::Load(const char* name) {
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(name);
    if (!file) {
        return false;
    }
    Parse({reinterpret_cast<const char*>(file->Data()), file->Size()});
    return true;
}

void C_LANGUAGES::Parse(std::string_view data) {
    m_list.clear();
    while (!data.empty()) {
        const size_t end = std::min(data.find('\n'), data.size());
        const std::string_view line = data.substr(0, end);
        // Without a final newline, end is already the size, and end + 1 would run past the data.
        data.remove_prefix(std::min(end + 1, data.size()));

        C_LANGUAGE language;
        size_t at = 0;
        std::string* const words[] = {&language.name, &language.code, &language.extra};
        for (std::string* word : words) {
            word->assign(NextWord(line, &at).substr(0, kMaxWord));
        }
        // Words are filled in order, so testing the third covers every shorter line, blank ones
        // included.
        if (language.extra.empty()) {
            break;
        }
        const auto place = std::lower_bound(
            m_list.begin(), m_list.end(), language.name,
            [](const C_LANGUAGE& entry, const std::string& name) { return entry.name < name; });
        if (place != m_list.end() && place->name == language.name) {
            *place = std::move(language);
        } else {
            m_list.insert(place, std::move(language));
        }
    }
}
